#pragma once
// The project's side data: what belongs to a project without being part of its installation,
// namely the ID clipboard, the result infos of the last repairs and checks, the objects index
// (stored element orders of the devices' object vectors) and the resource files.
#include <cstdint>
#include <memory>
#include <vector>

#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class THexUintIDs;
class TQRBResultInfos;
}  // namespace Bo_ns

namespace Mpd_ns {

class TMPFileManager;

// {E6112BFB-9B6D-4901-921B-958565E68A64}
inline constexpr Bo_ns::TQRBClassID CLSID_TExtraData = Bo_ns::MakeClassID(
    0xE6112BFB, 0x9B6D, 0x4901, {0x92, 0x1B, 0x95, 0x85, 0x65, 0xE6, 0x8A, 0x64});

// The result-info list, a member record of its own.
struct TExtraDataData;

class TExtraData : public TMPObject, public IExtraData {
 public:
  TExtraData(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~TExtraData() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TExtraData"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  Bo_ns::IBlockObject* AsBO() override { return this; }
  IMPObject* AsMPO() override { return this; }
  IClipboard* GetClipboard() override { return &clipboard_; }
  IMPFileManager* GetFileManager() override;
  Bo_ns::IQRBResultInfos* GetResultInfos() override;
  Bo_ns::IBVBaseVector* GetObjectsIndex(std::uint16_t vector, std::uint8_t device,
                                        std::uint8_t index) override;
  std::uint32_t UpdateObjectsIndex(std::uint16_t vector, std::uint8_t device, std::uint16_t kind,
                                   std::uint32_t element) override;
  std::uint32_t ValidateObjectsIndex(std::uint16_t vector, std::uint8_t device) override;
  std::uint32_t CopyObjectsIndex(std::uint8_t from, std::uint8_t to) override;
  Bo_ns::IBlockObject* GetObjectsIndexVector() override { return &objectsIndex_; }

  void AddResultInfo(std::uint8_t level, std::int32_t kind, const std::wstring& text) override;
  std::uint32_t GetResultInfoCount() override;
  void DuplicateObjectsIndex(std::uint32_t sourceDeviceID, std::uint32_t addedDeviceID) override;
  Bo_ns::IUIntIDsTagged* GetTaggedIDList(std::uint32_t kind, std::uint32_t deviceID,
                                         std::uint32_t mode) override;

  TClipboard& Clipboard() { return clipboard_; }
  TMPFileManager* FileManager() { return fileManager_.get(); }
  TMPObjectVec& ObjectsIndex() { return objectsIndex_; }

 private:
  // The entry of that key, null when there is none.
  Bo_ns::THexUintIDs* FindEntry(std::uint32_t blockID, std::uint32_t tag);
  // Every entry of the vector and device, whatever its index number.
  std::vector<Bo_ns::THexUintIDs*> EntriesOf(std::uint16_t vector, std::uint8_t device);
  // The device's child of that block ID when it is an object vector.
  Bo_ns::IBOBaseVector* FindVector(std::uint16_t vector, std::uint8_t device);
  Bo_ns::THexUintIDs* GetEntry(std::uint16_t vector, std::uint8_t device, std::uint8_t index);

  TClipboard clipboard_;
  std::unique_ptr<TExtraDataData> data_;
  TMPObjectVec objectsIndex_;
  std::unique_ptr<TMPFileManager> fileManager_;
};

Bo_ns::IQRBClass* CreateExtraData(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
// The project's factory of its side-data child.
Bo_ns::IBlockObject* MakeProjectExtraData(Bo_ns::IBlockObject* project, std::uint32_t id);

}  // namespace Mpd_ns

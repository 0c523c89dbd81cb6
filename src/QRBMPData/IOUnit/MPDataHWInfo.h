#pragma once
// The hardware-database link of a project: the data-set version the project is planned with,
// the newest version the user declined, and a copy of the data set kept in the project file so
// that the project opens with its own database where the program has another.
#include <cstdint>
#include <string>

#include "QRBData/BlockStream.h"
#include "QRBMPData/IOUnit/MPDataHWInfoIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Hwinfo_ns {
class IHWInfoDB;
class IHWInfoRoot;
}  // namespace Hwinfo_ns

namespace Mpd_ns {

// The block of the stored data set within the link.
constexpr std::uint32_t HWINFO_DATASET_BLOCK_ID = 2;

class TMPDataHWInfo : public TMPObject, public IMPDataHWInfo {
 public:
  TMPDataHWInfo(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~TMPDataHWInfo() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPDataHWInfo"; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetDescription(int) override { return L"HWInfoDataBase"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  // IMPDataHWInfo
  IMPObject* AsMPO() override { return this; }
  Bo_ns::TBlockStream* GetDataSetStream() override { return &dataSet_; }
  std::uint32_t GetProjectHWInfoVersion() override { return projectVersion_; }
  bool SetProjectHWInfoVersion(std::uint32_t version) override;

  std::uint32_t GetDeclinedHWInfoVersion() const { return declinedVersion_; }

 private:
  void ReadDataSet(Bo_ns::TBlockFilter* filter);
  void WriteDataSet(Bo_ns::TBlockFilter* filter);
  // Loads the stored data set into the database; false (with the message shown and the data
  // set removed again) when it cannot be read.
  bool LoadStoredDataSet(Hwinfo_ns::IHWInfoDB* database, Bo_ns::TBlockFilter* filter);
  void SelectForProject(Hwinfo_ns::IHWInfoDB* database);
  void RefillDataSet(Hwinfo_ns::IHWInfoRoot* root);

  // What the data set's bytes were last filled from. While the database reports no change, the
  // data set is the same object with the same identity and the bytes are as they were left, a
  // save writes them again rather than streaming the whole data set anew.
  struct TFilledFrom {
    std::uint64_t contentStamp = 0;  // 0: nothing to reuse
    const void* root = nullptr;
    std::uint32_t version = 0;
    std::uint32_t timestamp = 0;
    std::uint32_t dataSource = 0;
    std::wstring comment;
    std::int64_t size = 0;
    std::uint32_t crc = 0;
  };
  static TFilledFrom Describe(std::uint64_t contentStamp, Hwinfo_ns::IHWInfoRoot* root,
                              Bo_ns::TQRBMemoryStream* bytes);
  bool StillFilledFrom(Hwinfo_ns::IHWInfoDB* database, Hwinfo_ns::IHWInfoRoot* root);

  std::uint32_t projectVersion_ = 0;
  std::uint32_t declinedVersion_ = 0;
  std::uint8_t changed_ = 0;
  Bo_ns::TBlockStream dataSet_;
  TFilledFrom filledFrom_;
};

Bo_ns::IQRBClass* CreateMPDataHWInfo(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns

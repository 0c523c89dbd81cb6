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

  std::uint32_t projectVersion_ = 0;
  std::uint32_t declinedVersion_ = 0;
  std::uint8_t changed_ = 0;
  Bo_ns::TBlockStream dataSet_;
};

Bo_ns::IQRBClass* CreateMPDataHWInfo(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns

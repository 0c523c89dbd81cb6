#pragma once
// The carrier of a TFT view transfer: copies of everything the TFT views of one device need
// outside it (the scheme, the project's resource files, colour palettes and fonts, and the
// hardware-database version they were made with), collected from the device and written to or
// read from a TFT view file (".qv9").
#include <cstdint>
#include <string>

#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

class IBaseDevice;
class IColorPalettes;
class IMPDataHWInfo;
class IMPFileManager;
class ITFTImportExportControl;
class ITFTScheme;

// The fixed IDs of the export data and its children: the file names child blocks by them.
constexpr std::uint32_t TFT_EXPORT_ID = 2;
constexpr std::uint32_t TFT_EXPORT_HWINFO_ID = 2;
constexpr std::uint32_t TFT_EXPORT_FILES_ID = 3;
constexpr std::uint32_t TFT_EXPORT_VIEWS_ID = 4;
constexpr std::uint32_t TFT_EXPORT_COLORS_ID = 5;
constexpr std::uint32_t TFT_EXPORT_FONTS_ID = 6;
// The version key of the hardware-database update after loading: only the top bit set, so
// that it runs after every conversion of the loaded data.
constexpr std::uint32_t TFT_EXPORT_UPDATE_VERSION = 0x80000000u;
// The write and read modes of a TFT view file: text encoding and CRC-32 trailer.
constexpr std::uint32_t TFT_EXPORT_FILE_MODE = 0x42;

class ITFTExportData {
 public:
  virtual ~ITFTExportData() = default;
  virtual IMPObject* GetObject() = 0;
  virtual void Preset(int kind, ITFTImportExportControl* control) = 0;
  virtual bool SaveToFile(const std::wstring& fileName) = 0;
  virtual bool LoadFromFile(const std::wstring& fileName) = 0;
  virtual bool Collect() = 0;
  virtual std::int32_t Analyse(ITFTImportExportControl* control, int* count) = 0;
  virtual int Import(ITFTImportExportControl* control) = 0;
};

class TTFTExportData : public TMPObject, public ITFTExportData, public TALProcTarget {
 public:
  // Owned by the device's project, which it does not join; the device may be null.
  explicit TTFTExportData(IBaseDevice* device);
  ~TTFTExportData() override;
  TTFTExportData(const TTFTExportData&) = delete;
  TTFTExportData& operator=(const TTFTExportData&) = delete;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TTFTExportData"; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // ITFTExportData
  IMPObject* GetObject() override { return this; }
  // Without a device there is nothing to import into (1).
  void Preset(int kind, ITFTImportExportControl* control) override;
  bool SaveToFile(const std::wstring& fileName) override;
  bool LoadFromFile(const std::wstring& fileName) override;
  bool Collect() override;
  std::int32_t Analyse(ITFTImportExportControl* control, int* count) override;
  int Import(ITFTImportExportControl* control) override;

  IBaseDevice* GetExportDevice() const { return device_; }
  IMPDataHWInfo* GetHWInfo() const { return hwInfo_; }
  IMPFileManager* GetFiles() const { return files_; }
  ITFTScheme* GetViews() const { return views_; }
  IColorPalettes* GetColors() const { return colors_; }
  TMPObjectVec* GetFonts() { return &fonts_; }
  // The hardware-database version the data was made with; 0 when it has none.
  std::uint32_t GetStoredHWInfoVersion();
  // Brings loaded data to the running database's version; see the after-load procedure.
  void UpdateToRunningHWInfo();

  // The import's repair steps after the areas made the new objects: item-ID references inside
  // the imported views, the container elements' combined IDs, and the buttons' logic sources.
  void FixReferences(ITFTImportExportControl* control);
  void FixContainerIDProviders(ITFTImportExportControl* control);
  void FixButtonLogics(ITFTImportExportControl* control);

 private:
  static void HWInfoUpdateProc(TALProcTarget* target);
  IMPProject* TargetProject();
  void ResetChildIDs();
  Bo_ns::IBlockObject* MakeExportChild(const Bo_ns::TQRBClassID* classID, std::uint32_t id);

  IBaseDevice* device_;
  IMPDataHWInfo* hwInfo_ = nullptr;
  IMPFileManager* files_ = nullptr;
  ITFTScheme* views_ = nullptr;
  IColorPalettes* colors_ = nullptr;
  TMPObjectVec fonts_;
  bool updateRegistered_ = false;
};

}  // namespace Mpd_ns

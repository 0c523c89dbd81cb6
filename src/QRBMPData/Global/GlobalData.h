#pragma once
// The project's global data node: the network settings every device receives (multicast address,
// cloud service), the TFT preview palette and view group, and the project-wide lists and
// singletons (global logics, resources, snapshot types, pots, fonts, categories, global labels,
// talkback system, device links, administration, hardware-database link, colour palettes).
// Members whose classes the class broker does not know are absent: their blocks are written
// empty and skipped on reading.
#include <cstdint>
#include <string>

#include "QRBData/TreeObject.h"
#include "QRBMPData/Global/GlobalDeviceUse.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/TFTView/TFTImportExportControlIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

class TLogicProviderID;
class TPotProviderID;

// {82931791-1DB0-48C5-9C9C-7642586EF745}
inline constexpr Bo_ns::TQRBClassID CLSID_TGlobalData = Bo_ns::MakeClassID(
    0x82931791, 0x1DB0, 0x48C5, {0x9C, 0x9C, 0x76, 0x42, 0x58, 0x6E, 0xF7, 0x45});
// The element classes of the node's vectors.
inline constexpr Bo_ns::TQRBClassID CLSID_TGlobalLogic = Bo_ns::MakeClassID(
    0xD4FCD6D0, 0x0B22, 0x4B1B, {0xB1, 0xFF, 0x7F, 0xAC, 0x6E, 0x5F, 0x12, 0xD3});
inline constexpr Bo_ns::TQRBClassID CLSID_TGlobalResource = Bo_ns::MakeClassID(
    0xC47E0F74, 0x110D, 0x4AC3, {0x8B, 0xE4, 0x2C, 0xD8, 0x25, 0x2D, 0x1C, 0x72});
inline constexpr Bo_ns::TQRBClassID CLSID_TSnapshotType = Bo_ns::MakeClassID(
    0x30836087, 0x8DCB, 0x4DA0, {0x95, 0xDB, 0xB2, 0xAF, 0x38, 0xF8, 0x4C, 0x09});
inline constexpr Bo_ns::TQRBClassID CLSID_TGlobalPot = Bo_ns::MakeClassID(
    0xDE7A72AA, 0xBF10, 0x4D2E, {0x9E, 0xE6, 0x00, 0x7B, 0x2E, 0xA4, 0x14, 0x3C});
inline constexpr Bo_ns::TQRBClassID CLSID_TFontInfo = Bo_ns::MakeClassID(
    0x9C8CE8F0, 0x97F6, 0x4BE5, {0xA2, 0x60, 0x7B, 0xE5, 0xBD, 0xDA, 0x19, 0xB9});
inline constexpr Bo_ns::TQRBClassID CLSID_TGlobalLabel = Bo_ns::MakeClassID(
    0x67D892FE, 0xC824, 0x4ECC, {0x83, 0xEF, 0x3A, 0x54, 0x80, 0x25, 0x0E, 0xB8});

// Bits of the options word.
constexpr std::uint32_t GLOBAL_OPTION_CLOUD = 1u << 29;
constexpr std::uint32_t GLOBAL_OPTION_MULTICAST = 1u << 30;
// The font numbers: the built-in fonts, where user fonts on built-in numbers move, and the
// temporary numbers of built-in fonts found at the wrong number.
constexpr std::uint32_t GLOBAL_BUILTIN_FONT_COUNT = 13;
constexpr std::uint32_t GLOBAL_USER_FONT_FIRST = 20;
constexpr std::uint32_t GLOBAL_USER_FONT_LAST = 236;
constexpr std::uint32_t GLOBAL_TEMP_FONT_FIRST = 237;
// Files older than this get their fonts initialised after loading.
constexpr std::uint32_t GLOBAL_VERSION_FONTS = 0x09000800;
// Hardware databases older than this referenced TFT views from keys directly.
constexpr std::uint32_t GLOBAL_HWDB_VERSION_VIEW_CONTAINERS = 0x08630000;

// Where the default cloud address is kept in the settings store; empty unless set.
inline constexpr const wchar_t* GLOBAL_CLOUD_SETTINGS_KEY = L"Software\\QRB\\Mixplan\\Global";
inline constexpr const wchar_t* GLOBAL_CLOUD_SETTINGS_VALUE = L"CloudAddress";

class TGlobalData : public TMPObject,
                    public Bo_ns::TTreeObject,
                    public IGlobalData,
                    public IGlobalDeviceUse,
                    public TALProcTarget {
 public:
  TGlobalData(Bo_ns::IBlockObject* owner, std::uint32_t id);
  ~TGlobalData() override;
  TGlobalData(const TGlobalData&) = delete;
  TGlobalData& operator=(const TGlobalData&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalData"; }
  std::wstring GetDescriptionText() override { return L"Global Control"; }

  // Block object and model object
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;

  // The project tree: administration, device links, talkback system.
  unsigned GetTreeChildCount() override { return 3; }
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  // IGlobalData
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IQRBPropertyManager* AsPM() override { return this; }
  void InitNewProject() override { Init(); }
  // Kept by the hardware-database link, where there is one.
  std::uint32_t GetHWInfoVersion() override;
  void SetHWInfoVersion(std::uint32_t version) override;
  ITalkbackSystem* GetTalkbackSystem() override;
  Bo_ns::IBOBaseVector* GetEncoders() override { return &globalPots_; }
  void ImportGlobalLogics(IGlobalData* other, std::wstring& text) override;
  IGlobalLogic* GetGlobalLogic(std::uint32_t number) override;
  bool CanDeleteGlobalLogic(std::uint32_t number) override;
  bool DeleteGlobalLogic(std::uint32_t number) override;
  IEncoder* GetGlobalPot(std::uint32_t number) override;
  bool CanDeleteGlobalPot(std::uint32_t number) override;
  bool DeleteGlobalPot(std::uint32_t number) override;
  ILogicProviderID* GetLogicProviderID() override;
  IPotProviderID* GetPotProviderID() override;
  IGlobalLabel* GetGlobalLabel(std::uint32_t number) override;
  bool DeleteGlobalLabel(std::uint32_t number) override;
  bool CanDeleteGlobalLabel(std::uint32_t number) override;
  std::uint32_t GetFreeSubscriberID(std::uint32_t lowest, std::uint32_t highest) override;
  void InitSnapshotTypes() override;
  Bo_ns::IBlockObject* GetGlobalResource(std::uint32_t id) override;

  // IGlobalDeviceUse
  bool IsResourceMaster(IBaseDevice* device) override;
  // The highest global logic whose "Source" names the device.
  std::uint32_t GetHighestGlobalLogicID(IBaseDevice* device) override;
  Bo_ns::IBOBaseVector* GetColorPalettes() override;
  Bo_ns::IBOBaseVector* GetSnapshotTypes() override { return &snapshotTypes_; }
  Bo_ns::IBOBaseVector* GetGlobalLabels() override { return &globalLabels_; }
  void TakeOverCategories(IGlobalData* other) override;
  Bo_ns::IBOBaseVector* GetCategories() override { return &categories_; }
  Bo_ns::IBOBaseVector* GetFonts() override { return &fonts_; }
  Bo_ns::IBOBaseVector* GetGlobalLogics() override { return &globalLogics_; }
  Bo_ns::IBOBaseVector* GetGlobalResources() override { return &globalResources_; }
  Bo_ns::IBOBaseVector* GetGlobalPots() override { return &globalPots_; }
  Bo_ns::IBlockObject* GetDeviceLinks() override { return deviceLinks_; }
  Bo_ns::IBlockObject* GetAdministration() override { return administration_; }
  IMPDataHWInfo* GetMPDataHWInfo() override;
  void ImportFonts(Bo_ns::IBOBaseVector* source, ITFTImportExportControl* control) override;
  // "TFTPreviewPalette": the palette that colour codes resolve to.
  Bo_ns::IBlockObject* FindChildByName(const std::wstring& name) override;
  IColorPalettes* GetPalettes();

  // Brings the administration, palettes, fonts, talkback system, automation logics, snapshot
  // types and the preview references up; the project calls it once after construction.
  void Init();
  // Drops the owned sub-objects and initialises again.
  void ReInit();

  std::uint32_t GetOptions() const { return options_; }
  // The font initialisation that old files get after loading (finalising phase).
  static void InitFontsProc(TALProcTarget* target);

 protected:
  // The 13 built-in fonts at 1-13, duplicates merged and user fonts off the built-in numbers.
  virtual void InitFonts();
  // Global logics 1 to "AUTOMATION_GLOBALLOGIC_RANGE", unlabelled ones named after the playout
  // system.
  virtual void InitAutomationGlobalLogics();
  // Every subscriber's logic block in its master's address space.
  void RehomeSubscribers(bool keepAddresses);
  // The TFT view references of keys from before view containers (scripted views).
  void UpgradeKeyViewReferences();

 private:
  void RegisterProperties();
  Bo_ns::IBlockObject* MakeMember(const Bo_ns::TQRBClassID* classID);
  static void MulticastAddrBefore(void* object, Bo_ns::IQRBProperty* property,
                                  const Bo_ns::TQRBPropertyData& oldValue,
                                  Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void PreviewPaletteAfter(void* object, Bo_ns::IQRBProperty* property,
                                  const Bo_ns::TQRBPropertyData& oldValue,
                                  Bo_ns::TQRBPropertyData& newValue, int eventKind);
  // Records a named step on the vector while the node belongs to a project.
  void SaveVectorUndo(Bo_ns::IBlockObject* vector, const wchar_t* caption);
  static void MulticastEnableAfter(void* object, Bo_ns::IQRBProperty* property,
                                   const Bo_ns::TQRBPropertyData& oldValue,
                                   Bo_ns::TQRBPropertyData& newValue, int eventKind);

  TMPObjectVec globalLogics_;
  Bo_ns::IBlockObject* talkback_ = nullptr;
  TMPObjectVec globalResources_;
  TMPObjectVec snapshotTypes_;
  TMPObjectVec globalPots_;
  TMPObjectVec fonts_;
  TMPObjectVec categories_;
  std::uint32_t options_ = 0;
  TPotProviderID* potProvider_ = nullptr;
  TLogicProviderID* logicProvider_ = nullptr;
  Bo_ns::IBlockObject* deviceLinks_ = nullptr;
  Bo_ns::IBlockObject* administration_ = nullptr;
  Bo_ns::IBlockObject* hwInfo_ = nullptr;
  Bo_ns::IBlockObject* colorPalettes_ = nullptr;
  TMPObjectVec globalLabels_;
  // Kept in memory only: there is no hardware-database link to store it in.
  std::uint32_t hwInfoVersion_ = 0;
};

// The factory the project makes its global data node with.
Bo_ns::IBlockObject* MakeProjectGlobalData(Bo_ns::IBlockObject* project, std::uint32_t id);

}  // namespace Mpd_ns

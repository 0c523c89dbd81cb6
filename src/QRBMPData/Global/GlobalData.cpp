#include "QRBMPData/Global/GlobalData.h"

#include <cwchar>
#include <iterator>
#include <optional>
#include <vector>

#include "Platform/Format.h"
#include "Platform/SettingsStore.h"
#include "QRBData/BString.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/Category.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/FontInfo.h"
#include "QRBMPData/IOUnit/MPDataHWInfoIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The device links' class, which the class factory registers; the node makes its links
// through the broker like every member whose class lives in another subsystem.
constexpr TQRBClassID kGlobalDeviceLinksClassID =
    MakeClassID(0xA43E0F97, 0x1B62, 0x4C58, {0x8D, 0x0E, 0x6F, 0x7A, 0x8B, 0x9C, 0x0D, 0x12});

constexpr std::uint32_t kTalkbackBlockID = 3;
constexpr std::uint32_t kDeviceLinksBlockID = 7;
constexpr std::uint32_t kAdministrationBlockID = 10;
constexpr std::uint32_t kHWInfoBlockID = 13;
constexpr std::uint32_t kColorPalettesBlockID = 16;
constexpr std::uint16_t kGlobalPotCount = 20;
constexpr std::uint16_t kGlobalLogicCount = 200;

std::wstring GlobalAddressText(std::uint32_t address) {
  return Platform::FormatW(
      L"%d.%d.%d.%d", static_cast<int>(address >> 24), static_cast<int>((address >> 16) & 0xFF),
      static_cast<int>((address >> 8) & 0xFF), static_cast<int>(address & 0xFF));
}

bool ParseGlobalAddress(const std::wstring& text, std::uint32_t& address) {
  unsigned parts[4] = {0, 0, 0, 0};
  wchar_t rest = 0;
  if (std::swscanf(text.c_str(), L"%u.%u.%u.%u%lc", &parts[0], &parts[1], &parts[2], &parts[3],
                   &rest) != 4)
    return false;
  std::uint32_t value = 0;
  for (unsigned part : parts) {
    if (part > 255) return false;
    value = (value << 8) | part;
  }
  address = value;
  return true;
}

void ShowGlobalAddress(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                       const TQRBVarParam&) {
  text = GlobalAddressText(static_cast<std::uint32_t>(number));
}

bool ReadGlobalAddress(IQRBPropertyManager*, const TQRBPropertyData& in, TQRBPropertyData& out) {
  std::wstring text;
  if (in.GetType() == VT_LPWSTR) {
    text = in.GetText();
  } else if (in.GetType() == VT_USERDEFINED) {
    auto* string = dynamic_cast<TBBaseStringIntf*>(in.GetObject());
    if (!string) return false;
    text = string->GetText();
  } else {
    out.Assign(in, false);
    return true;
  }
  std::uint32_t address = 0;
  if (!ParseGlobalAddress(text, address)) return false;
  out = TQRBPropertyData(address);
  return true;
}

TQRBPropertyData GlobalFunctionParam(void* function) {
  return TQRBPropertyData(function);
}

tpres& GlobalAddressPresentation() {
  static tpres presentation(2, TQRBVarParam(GlobalFunctionParam(reinterpret_cast<void*>(
                                   &ShowGlobalAddress))),
                            2,
                            TQRBVarParam(GlobalFunctionParam(
                                reinterpret_cast<void*>(&ReadGlobalAddress))));
  return presentation;
}

ttyp& CloudIntervalType() {
  static ttyp type(VT_UI4, std::uint32_t{1}, std::uint32_t{1}, std::uint32_t{3600});
  return type;
}
ttyp& MulticastAddrType() {
  static ttyp type(VT_UI4, std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0xFFFFFFFF});
  return type;
}

std::wstring DefaultCloudAddress() {
  std::optional<Platform::SettingsValue> value =
      Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
          .ReadValue(GLOBAL_CLOUD_SETTINGS_KEY, GLOBAL_CLOUD_SETTINGS_VALUE);
  if (!value || value->kind != Platform::SettingsValueKind::String) return {};
  return value->text.substr(0, 127);
}

// Every key below the object, in tree order.
void CollectGlobalKeys(IBlockObject* object, std::vector<IBlockObject*>& keys, int depth) {
  if (!object || depth > 16) return;
  if (dynamic_cast<IKey*>(object)) keys.push_back(object);
  TBoPtrQueue* children = object->GetChildList();
  if (!children) return;
  for (IBlockObject* child : *children) CollectGlobalKeys(child, keys, depth + 1);
}

// Item-ID references follow their provider's number.
void SetGlobalReference(IQRBPropertyManager* manager, const wchar_t* name,
                        IItemIDProvider* provider) {
  if (manager && provider && manager->GetProperty(name, false))
    manager->SetPropertyUInt32(name, provider->GetID());
}

}  // namespace

TGlobalData::TGlobalData(IBlockObject* owner, std::uint32_t id)
    : TMPObject(owner, id, 0, 0),
      globalLogics_(&CLSID_TGlobalLogic, this, 2, L"GlobalLogics", 0x80),
      globalResources_(&CLSID_TGlobalResource, this, 6, L"GlobalResource", 0x80),
      snapshotTypes_(&CLSID_TSnapshotType, this, 11, L"ChannelSnapshotType", 0x80),
      globalPots_(&CLSID_TGlobalPot, this, 12, L"GlobalPot", 0x80),
      fonts_(&CLSID_TFontInfo, this, 15, L"Font", 0),
      categories_(&CLSID_TCategory, this, 19, L"Category", 0x80),
      globalLabels_(&CLSID_TGlobalLabel, this, 17, L"GlobalLabel", 0x80) {
  auto* self = static_cast<IMPObject*>(this);
  potProvider_ = new TPotProviderID(self, POT_KIND_GLOBAL, kGlobalPotCount, 0, nullptr);
  logicProvider_ = new TLogicProviderID(self, LOGIC_TYPE_GLOBAL_LOGIC, kGlobalLogicCount, 0, nullptr);
  deviceLinks_ = MakeMember(&kGlobalDeviceLinksClassID);
  talkback_ = MakeMember(&CLSID_TTalkbackSystem);
  if (talkback_) talkback_->SetID(kTalkbackBlockID, 0);
  administration_ = MakeMember(&CLSID_TAdministration);
  if (administration_) administration_->SetID(kAdministrationBlockID, 0);
  hwInfo_ = MakeMember(&CLSID_TMPDataHWInfo);
  if (hwInfo_) hwInfo_->SetID(kHWInfoBlockID, 0);
  colorPalettes_ = new TColorPalettes(this, kColorPalettesBlockID, L"ColorPalette");
  SetClassInfo(&CLSID_TGlobalData, TQRBVarParam());
  RegisterProperties();
  SetUniqueNamePrefix(L"Global");
  SetPropertyText(L"multicast_addr", L"0.0.0.0");
  SetPropertyText(L"cloud_addr", DefaultCloudAddress());
}

TGlobalData::~TGlobalData() {
  // The singletons in their order, then the vectors go with the members.
  for (IBlockObject** member : {&talkback_, &administration_, &deviceLinks_, &hwInfo_,
                                &colorPalettes_}) {
    IBlockObject* object = *member;
    *member = nullptr;
    if (!object) continue;
    AnnounceDelete(object);
    delete object;
  }
  delete potProvider_;
  potProvider_ = nullptr;
  delete logicProvider_;
  logicProvider_ = nullptr;
}

IMPDataHWInfo* TGlobalData::GetMPDataHWInfo() { return dynamic_cast<IMPDataHWInfo*>(hwInfo_); }

std::uint32_t TGlobalData::GetHWInfoVersion() {
  IMPDataHWInfo* link = GetMPDataHWInfo();
  return link ? link->GetProjectHWInfoVersion() : hwInfoVersion_;
}

void TGlobalData::SetHWInfoVersion(std::uint32_t version) {
  if (IMPDataHWInfo* link = GetMPDataHWInfo()) link->SetProjectHWInfoVersion(version);
  else hwInfoVersion_ = version;
}

IBlockObject* TGlobalData::MakeMember(const TQRBClassID* classID) {
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (!broker || !broker->IsRegistered(classID)) return nullptr;
  TQRBClassInfo* info = nullptr;
  IQRBClass* made = broker->Create(classID, this, info, false);
  auto* object = dynamic_cast<IBlockObject*>(made);
  if (!object) delete made;
  return object;
}

void TGlobalData::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  tstor multicastBit(&options_, 30, 1);
  tstor cloudBit(&options_, 29, 1);
  tacc multicastAddrAccess(1, 1, TQRBChangeCallback{&TGlobalData::MulticastAddrBefore, this}, {});
  tacc multicastEnableAccess(1, 1, {}, TQRBChangeCallback{&TGlobalData::MulticastEnableAfter, this});
  tacc previewPaletteAccess(1, 1, {}, TQRBChangeCallback{&TGlobalData::PreviewPaletteAfter, this});
  TQRBPropertyInfoTypesEx descriptions[] = {
      // The palette filter refuses "none", which is all a node without colour palettes can
      // name; the unfiltered type of the same schema stores the same value.
      {L"TFTPreviewPalette", ttyp(colorPalettes_ ? L"MP5_PALETTE2" : L"MP5_PALETTE", self, manager),
       &tstorValue, previewPaletteAccess, &tpresPlain},
      {L"multicast_addr", MulticastAddrType(), tstorValue, multicastAddrAccess,
       GlobalAddressPresentation()},
      {L"multicast_enable", ttypBool, multicastBit, multicastEnableAccess, PresOffOn},
      {L"cloud_enable", ttypBool, cloudBit, taccReadWrite, PresOffOn},
      {L"cloud_interval", CloudIntervalType(), tstorValue, taccReadWrite, tpresPlain},
      {L"cloud_addr", ttypString127, tstorValue, taccReadWrite, tpresPlain},
      {L"TFTPreviewGroup", ttyp(L"MP5_TFT_VIEWGROUP_PREVIEW", self, manager), &tstorValue,
       &taccReadWrite, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

void TGlobalData::MulticastAddrBefore(void*, IQRBProperty*, const TQRBPropertyData&,
                                      TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE || newValue.GetType() != VT_UI4) return;
  const std::uint32_t address = newValue.ToUInt32();
  const std::uint32_t high = address >> 24;
  if (address != 0 && (high < 224 || high > 239)) newValue = TQRBPropertyData(0xE0000000u);
}

void TGlobalData::MulticastEnableAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                                       TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* node = static_cast<TGlobalData*>(object);
  node->SetPropertyText(L"multicast_addr", newValue.ToBool() ? L"224.0.0.1" : L"0.0.0.0");
}

void TGlobalData::PreviewPaletteAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                                      TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* node = static_cast<TGlobalData*>(object);
  if (IColorPalettes* palettes = node->GetPalettes())
    palettes->SetPreviewPalette(node->GetReferencedProvider(L"TFTPreviewPalette"));
}

IColorPalettes* TGlobalData::GetPalettes() { return dynamic_cast<IColorPalettes*>(colorPalettes_); }

IBlockObject* TGlobalData::FindChildByName(const std::wstring& name) {
  auto* palettes = dynamic_cast<TColorPalettes*>(colorPalettes_);
  return palettes && name == L"TFTPreviewPalette" ? palettes->GetPreviewPalette() : nullptr;
}

ITalkbackSystem* TGlobalData::GetTalkbackSystem() {
  return dynamic_cast<ITalkbackSystem*>(talkback_);
}

IBOBaseVector* TGlobalData::GetColorPalettes() {
  return dynamic_cast<IBOBaseVector*>(colorPalettes_);
}

IBlockObject* TGlobalData::GetTreeChild(unsigned index) {
  switch (index) {
    case 0: return administration_;
    case 1: return deviceLinks_;
    case 2: return talkback_;
    default: return nullptr;
  }
}

// ---- initialisation

void TGlobalData::Init() {
  if (auto* administration = dynamic_cast<IAdministration*>(administration_))
    administration->Init();
  if (IColorPalettes* palettes = GetPalettes()) palettes->Init();
  InitFonts();
  InitAutomationGlobalLogics();
  InitSnapshotTypes();
  IItemRegister* reg = GetProject() ? GetProject()->AsIR() : nullptr;
  if (!reg) return;
  std::uint32_t number = 1;
  IItemIDProvider* palette = reg->FindProviderByTypeName(L"MP5_PALETTE2", &number);
  if (!palette) {
    number = 0;
    palette = reg->FindProviderByTypeName(L"MP5_PALETTE2", &number);
  }
  if (palette) SetPropertyUInt32(L"TFTPreviewPalette", palette->GetID());
  number = 255;
  if (IItemIDProvider* group = reg->FindProviderByTypeName(L"MP5_TFT_VIEWGROUP_PREVIEW", &number))
    SetPropertyUInt32(L"TFTPreviewGroup", group->GetID());
}

void TGlobalData::ReInit() {
  ReleaseOwnedObjects();
  Init();
}

void TGlobalData::InitFontsProc(TALProcTarget* target) {
  if (auto* node = dynamic_cast<TGlobalData*>(target)) node->InitFonts();
}

// ---- streaming

void TGlobalData::DoIOObject(TBlockFilter* filter) {
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Always written as 0; files that carry a base hand it to the pot provider.
  THexNum<std::uint16_t> potBase(0);
  values->DoIOValue(L"PreDOIOPotProviderID", &potBase);
  if (reading && potBase.GetValue() != 0 && potProvider_)
    *potProvider_->GetBasePointer() = potBase.GetValue();
  for (const wchar_t* name : {L"TFTPreviewPalette", L"multicast_addr"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  values->DoIOUInt32(L"Options", &options_);
  for (const wchar_t* name : {L"cloud_interval", L"cloud_addr", L"TFTPreviewGroup"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);

  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    DoIOOwnedBO(filter, L"TalkbackSystem", talkback_, kTalkbackBlockID);
    DoIOOwnedBO(filter, L"&GlobalLogics", &globalLogics_, 2);
    DoIOOwnedBO(filter, L"&GlobalResources", &globalResources_, 6);
    DoIOOwnedBO(filter, L"DeviceLinks", deviceLinks_, kDeviceLinksBlockID);
    DoIOOwnedBO(filter, L"Administration", administration_, kAdministrationBlockID);
    DoIOOwnedBO(filter, L"&SnapshotTypes", &snapshotTypes_, 11);
    DoIOOwnedBO(filter, L"&GlobalPots", &globalPots_, 12);
    // A project read without snapshot types gets the default one.
    if (reading) InitSnapshotTypes();
    // Read by its own ID only: files from before the link, and a stream whose next block is
    // another, go on without it (the text formats find it by name).
    DoIOOwnedBO(filter, L"MPDataHWInfo", hwInfo_, kHWInfoBlockID);
    DoIOOwnedBO(filter, L"&Fonts", &fonts_, 15);
    if (reading)
      for (IBlockObject* font : VectorElements(fonts_))
        if (auto* read = dynamic_cast<TFontInfo*>(font)) read->ApplyTextID();
    DoIOOwnedBO(filter, L"ColorPalettes", colorPalettes_, kColorPalettesBlockID);
    if (auto* palettes = dynamic_cast<TColorPalettes*>(colorPalettes_); palettes && reading)
      palettes->ApplyTextIDs();
    DoIOOwnedBO(filter, L"&GlobalLabels", &globalLabels_, 17);
    DoIOOwnedBO(filter, L"&Categories", &categories_, 19);
  }
  if (reading && filter->IsFileVersionLower(GLOBAL_VERSION_FONTS)) {
    if (IMPProject* project = GetProject()) {
      TALProcInfo info;
      info.Version = GLOBAL_VERSION_FONTS;
      info.Proc = &TGlobalData::InitFontsProc;
      info.Obj = this;
      info.PhaseMask = plsFinalize;
      project->AddAfterLoadProc(info);
    }
  }
}

void TGlobalData::AfterRead(TBlockFilter*) {
  InitAutomationGlobalLogics();
  // Reading runs no InitAfterInsert, and "Master" is read before the subscribers.
  RehomeSubscribers(true);
  if (IColorPalettes* palettes = GetPalettes()) {
    palettes->Init();
    // The palettes read are new objects whose numbers the register does not count yet: the
    // preview is found by the number read.
    auto* read = dynamic_cast<TColorPalettes*>(colorPalettes_);
    TColorPalette* preview =
        read ? read->PaletteByID(GetPropertyUInt32(L"TFTPreviewPalette")) : nullptr;
    palettes->SetPreviewPalette(preview ? preview->GetItemIDProvider() : nullptr);
  }
}

// ---- hardware-database update

bool TGlobalData::DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) {
  HWInfoUpdateChilds(oldVersion, newVersion);
  if (oldVersion < GLOBAL_HWDB_VERSION_VIEW_CONTAINERS) UpgradeKeyViewReferences();
  return true;
}

void TGlobalData::UpgradeKeyViewReferences() {
  IMPProject* project = GetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  if (!reg || !project->AsMPO()) return;
  std::uint32_t none = IDSchemeDeviceTFTContainer.noneID;
  IItemIDProvider* container = reg->FindProviderByTypeName(L"MP5_TFT_CONTAINER", &none);
  // The keys live with their carriers all over the tree; the project keeps no list of them.
  std::vector<IBlockObject*> keys;
  CollectGlobalKeys(project->AsMPO()->AsBO(), keys, 0);
  for (IBlockObject* found : keys) {
    auto* key = dynamic_cast<IKey*>(found);
    auto* object = dynamic_cast<IMPObject*>(found);
    if (!key || !object || !object->AsPM()) continue;
    IQRBPropertyManager* pm = object->AsPM();
    const std::uint16_t code = key->GetFunctionID();
    if (code == 0xA001) {
      IItemIDProvider* views = object->GetReferencedProvider(L"CentralViews");
      IBlockObject* view = views ? views->GetOwner() : nullptr;
      if (!dynamic_cast<ITFTView*>(view)) continue;
      SetGlobalReference(pm, L"ViewContainer", container);
      SetGlobalReference(pm, L"CentralViews", views);
    } else if (code == 0xA003 || code == 0xA007) {
      const wchar_t* name = code == 0xA003 ? L"View" : L"FaderViews";
      IItemIDProvider* views = object->GetReferencedProvider(name);
      auto* view = dynamic_cast<IMPObject*>(views ? views->GetOwner() : nullptr);
      if (!view || !dynamic_cast<ITFTView*>(view)) continue;
      SetGlobalReference(pm, L"ContainerTypeID", view->GetReferencedProvider(L"ViewType"));
      SetGlobalReference(pm, name, views);
    }
  }
}

// ---- categories

void TGlobalData::TakeOverCategories(IGlobalData* other) {
  IBOBaseVector* from = other ? other->GetCategories() : nullptr;
  if (!from || from == &categories_ || categories_.Size() != 0 || from->Size() == 0) return;
  for (std::uint32_t i = 0; i < from->Size(); ++i) {
    auto* source = dynamic_cast<IMPObject*>(from->GetByIndex(i));
    IMPObject* copy = source ? categories_.InsertNewObject(-1) : nullptr;
    if (copy && copy->AsEO()) copy->AsEO()->AssignFrom(source->AsEO());
  }
}

IBlockObject* MakeProjectGlobalData(IBlockObject* project, std::uint32_t id) {
  return static_cast<TMPObject*>(new TGlobalData(project, id));
}

}  // namespace Mpd_ns

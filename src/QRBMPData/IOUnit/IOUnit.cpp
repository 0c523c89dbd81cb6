#include "QRBMPData/IOUnit/IOUnit.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyAtPosition.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnitCarried.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/IOUnitRouting.h"
#include "QRBMPData/IOUnit/UnitExchange.h"
#include "QRBMPData/IOUnit/UnitPorts.h"
#include "QRBMPData/IOUnit/UnitTexts.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBUtil/GuardedLock.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {
template class TBOVector<Mpd_ns::TIOUnitInterfaceName, 0, 0>;
}

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// {C3E556BA-06F5-49B8-85BD-89FF20684E65}: the unit's channels.
constexpr TQRBClassID kChannelClassID =
    MakeClassID(0xC3E556BA, 0x06F5, 0x49B8, {0x85, 0xBD, 0x89, 0xFF, 0x20, 0x68, 0x4E, 0x65});
// {337EE1C0-2E4D-4063-ABAF-C401B0B74BB4}: the unit's displays.
constexpr TQRBClassID kDisplayClassID =
    MakeClassID(0x337EE1C0, 0x2E4D, 0x4063, {0xAB, 0xAF, 0xC4, 0x01, 0xB0, 0xB7, 0x4B, 0xB4});

constexpr std::int32_t kUndefinedConst = 0x7FFFFFFA;
// Block IDs of the key carrier's block: the current one, and the one of older files.
constexpr std::uint32_t kKeyCarrierBlockID = 18;
constexpr std::uint32_t kKeyCarrierOldBlockID = 17;

Qrbinfo_ns::TQRBInfoFormatter& UnitLog() { return Qrbinfo_ns::InfoFormatter(); }

TIOUnit* Self(void* self) { return static_cast<TIOUnit*>(self); }

// A part constant as a property value: absent constants give no value.
bool constOf(TIOUnit* unit, const wchar_t* key, TQRBPropertyData& out, bool boolean) {
  const std::int32_t value = unit->GetConst(key);
  if (value == kUndefinedConst) return false;
  if (boolean) out = TQRBPropertyData(value != 0);
  else out = TQRBPropertyData(value);
  return true;
}

}  // namespace

IQRBClass* CreateIOUnit(IBlockObject* parent, TQRBClassInfo*&) { return new TIOUnit(parent); }

// ---- construction

TIOUnit::TIOUnit(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, L"TIOUnit"),
      location_(this, 255, L"", 0, nullptr),
      signals_(std::make_unique<TSignalProvidingObject>(this, nullptr, 0)),
      channels_(&kChannelClassID, this, 4, L"Channel", 0),
      aciPots_(this),
      ports_(std::make_unique<TUnitPorts>(*this)),
      routings_(&CLSID_TIOUnitRouting, this, 7, L"Routing", 0),
      routingAddrs_(&CLSID_TIOUnitRoutingAddr, this, 8, L"RoutingAddr", 0),
      displays_(&kDisplayClassID, this, 9, L"Display", 0),
      faderEncoders_(&CLSID_TFaderEncoder, this, 10, L"FaderEncoder", 0),
      gpis_(&CLSID_TInputLogic, this, 11, L"GPI", 0),
      gpos_(&CLSID_TOutputLogic, this, 12, L"GPO", 0),
      subUnits_(this, 5, L"Subunit", 0),
      components_(this, 15, L"Components", 0),
      texts_(std::make_unique<TUnitTexts>(*this)),
      propertyWords_(this, 14, L"Properties", 0),
      exchange_(std::make_unique<TUnitExchange>(*this)) {
  SetClassInfo(&CLSID_TIOUnit);
  SetUniqueNamePrefix(L"IOUNIT");
  RegisterProperties();
  // Every unit carries its keys from the start, so that a unit read back saves as it was read.
  InitKeyCarrier(0, 8);
}

ITFTView* TIOUnit::GetDefaultView() {
  if (GetKeyCarrierKind() == KEYCARRIER_KIND_ASSISTANT) return nullptr;
  IBaseDevice* device = GetDevice();
  const std::uint32_t view = GetPropertyUInt32(L"DefaultView");
  return device && view != 0 ? device->GetTFTView(view) : nullptr;
}

IBOBaseVector* TIOUnit::GetConnections() { return &ports_->GetConnects(); }

IBOBaseVector& TIOUnit::GetInterfaceNames() { return texts_->GetInterfaceNames(); }

std::vector<std::pair<std::uint32_t, std::uint32_t>>& TIOUnit::GetUserConnectionOptions() {
  return exchange_->GetUserConnectionOptions();
}

TIOUnit::~TIOUnit() {
  // The key carrier leaves its unit while the unit's locks still work.
  carried_.reset();
  // XML-defined properties call back into their set while they go.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TIOUnit::MakeNamedDescriptions(std::vector<TQRBPropertyInfoTypesEx>& out) {
  auto named = [this](const wchar_t* name) {
    return ttyp(name, static_cast<IBlockObject*>(this), static_cast<IQRBPropertyManager*>(this));
  };
  const tacc pFaderAccess(1, 1, TQRBChangeCallback{&TIOUnit::BeforePFaderChange, this},
                          TQRBChangeCallback{&TIOUnit::AfterPFaderChange, this});
  const tacc accessGroupAccess(1, 1, TQRBChangeCallback{},
                               TQRBChangeCallback{&TIOUnit::AfterAccessGroupChange, this});
  TQRBPropertyInfoTypesEx d[] = {
      {L"MixerID", named(L"MP5_MIXER"), tstor(&mixer_, 0, 8), taccReadWrite, &tpresPlain},
      {L"LocationID", named(L"MP5_LOCATION"), tstorValue, taccReadWrite, &tpresPlain},
      {L"PFader", named(L"MP5_FADERCONTROL"), tstor(&pFader_, 0, 8), pFaderAccess, &tpresPlain},
      {L"DefaultView", named(L"MP5_TFT_VIEW_MASTER_DFLT"), tstorValue, taccReadWrite, &tpresPlain},
      {L"AccessView", named(L"MP5_TFT_VIEW_MASTER"), tstorValue, taccReadWrite, &tpresPlain},
      {L"TFTGroup", named(L"MP5_TFT_VIEWGROUP"), tstorValue, taccReadWrite, &tpresPlain},
      {L"AccessGroup", named(L"MP5_ACCESS_GROUP"), tstorValue, accessGroupAccess, &tpresPlain},
  };
  out.reserve(std::size(d));
  for (TQRBPropertyInfoTypesEx& description : d) out.push_back(std::move(description));
}

void TIOUnit::MakeDescriptions(std::vector<TQRBPropertyInfoTypesEx>& out) {
  using Getter = TQRBGetterFunction;
  auto getter = [this](Getter function) {
    return tacc(TQRBGetter{function, this}, TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  };
  // The types of the database's named lists are made for each unit.
  std::vector<TQRBPropertyInfoTypesEx> named;
  MakeNamedDescriptions(named);
  const ttyp level(VT_I1, std::int8_t{-9}, std::int8_t{-128}, std::int8_t{127});
  const tacc labelAccess(
      TQRBGetter{+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
                   out = TQRBPropertyData(Self(self)->GetDescriptionText(false));
                   return true;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* self, const TQRBPropertyData& in, const TQRBVarParam&) {
                   return Self(self)->SetLabel(in.GetText());
                 },
                 this},
      TQRBVarParam(), TQRBChangeCallback{&TIOUnit::BeforeLabelChange, this},
      TQRBChangeCallback{&TIOUnit::AfterLabelChange, this});
  const tacc diffAssoc = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    return constOf(Self(self), L"RESOURCE.PORTID_DIFF_PFADER_ASSOC", out, false);
  });
  const tacc hasGaps = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    return constOf(Self(self), L"RESOURCE.HasGaps", out, true);
  });
  const tacc hasFader = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    return constOf(Self(self), L"RESOURCE.HasFader", out, true);
  });
  // The start and range of the unit's audio-ID providers, as the device's audio system keeps
  // them.
  const tacc audioBaseIn = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(Self(self)->AudioBuilder().GetProviderBase(Self(self), false));
    return true;
  });
  const tacc audioBaseOut = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(Self(self)->AudioBuilder().GetProviderBase(Self(self), true));
    return true;
  });
  const tacc audioRangeIn = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(Self(self)->AudioBuilder().GetProviderRange(Self(self), false));
    return true;
  });
  const tacc audioRangeOut = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(Self(self)->AudioBuilder().GetProviderRange(Self(self), true));
    return true;
  });
  const tacc encPerStrip = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    Hwinfo_ns::IHWPartInfo* part = Self(self)->GetPartInfo();
    out = TQRBPropertyData(part ? part->GetMetaEncCount() : std::uint32_t{0});
    return true;
  });
  const tacc typeText = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    Hwinfo_ns::IHWPartInfo* part = Self(self)->GetPartInfo();
    Hwinfo_ns::IHWInfo* info = part ? part->GetHWInfo() : nullptr;
    out = TQRBPropertyData(info ? info->GetClassName() : std::wstring(L"(unknown"));
    return true;
  });
  const tacc modeBits = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(Self(self)->GetModeBits());
    return true;
  });
  const tacc typeID = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(Self(self)->GetTypeID());
    return true;
  });
  const tacc unitID = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(Platform::FormatW(L"ModID %03u", Self(self)->GetID()));
    return true;
  });
  const tacc metaType = getter(+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    IIOUnit* top = Self(self)->GetTopUnit();
    out = TQRBPropertyData(top ? top->GetTypeID() : Self(self)->GetTypeID());
    return true;
  });
  TQRBPropertyInfoTypesEx head[] = {
      {L"Description", ttypString127, tstor(static_cast<IQRBClass*>(TMPObject::GetLabel())),
       taccReadWrite, &tpresPlain},
  };
  TQRBPropertyInfoTypesEx levels[] = {
      {L"MaxLevelIn", level, tstor(&maxLevels_, 0, 8),
       tacc(1, 1, TQRBChangeCallback{}, TQRBChangeCallback{&TIOUnit::AfterMaxLevelInChange, this}),
       &tpresPlain},
      {L"MaxLevelOut", level, tstor(&maxLevels_, 8, 8), taccReadWrite, &tpresPlain},
  };
  TQRBPropertyInfoTypesEx middle[] = {
      {L"ComponentID", ttypUInt16, tstor(&componentID_, 0, 16), taccReadWrite, &tpresPlain},
      {L"PackageID", ttypUInt16, tstor(&packageID_, 0, 16), taccReadWrite, &tpresPlain},
      {L"ChildId", ttypUInt16, tstor(&childId_, 0, 16), taccReadWrite, &tpresPlain},
      {L"DefaultUnitId", ttypUInt16, tstor(&defaultUnitId_, 0, 16), taccReadWrite, &tpresPlain},
      {L"DiffPFaderAssoc", ttypInt32, tstorNone, diffAssoc, &tpresPlain},
      {L"HasGaps", ttypBool, tstorNone, hasGaps, &tpresPlain},
      {L"HasFader", ttypBool, tstorNone, hasFader, &tpresPlain},
      {L"InvertFader", ttypUInt8, tstorNone, MirroredFaderAccess(this, 0), &tpresPlain},
      {L"ZerodbTop", ttypUInt8, tstorNone, MirroredFaderAccess(this, 1), &tpresPlain},
      {L"FaderSpeed", ttypUInt8, tstorNone, MirroredFaderAccess(this, 2), &tpresPlain},
      {L"FEBInternal", ttypUInt8, tstorValue, taccReadWrite, &tpresPlain},
      {L"FaderEncoderBus", ttypUInt8, tstorNone, FaderEncoderBusAccess(this), &tpresPlain},
      {L"KeyCarrierMode", ttypUInt8, tstor(&keyCarrierMode_, 0, 8), KeyCarrierModeAccess(this),
       &tpresPlain},
      {L"AudioBaseInput", ttypUInt32, tstorNone, audioBaseIn, &tpresPlain},
      {L"AudioBaseOutput", ttypUInt32, tstorNone, audioBaseOut, &tpresPlain},
      {L"AudioRangeInput", ttypUInt32, tstorNone, audioRangeIn, &tpresPlain},
      {L"AudioRangeOutput", ttypUInt32, tstorNone, audioRangeOut, &tpresPlain},
      {L"Label", ttypString127, tstorNone, labelAccess, &tpresPlain},
      {L"EncPerStrip", ttypUInt32, tstorNone, encPerStrip, &tpresPlain},
      {L"Type", ttypString127, tstorNone, typeText, &tpresPlain},
      {L"ModeBits", ttypUInt32, tstorNone, modeBits, &tpresPlain},
      {L"TypeID", ttypUInt32, tstorNone, typeID, &tpresPlain},
      {L"UnitID", ttypString127, tstorNone, unitID, &tpresPlain},
  };
  TQRBPropertyInfoTypesEx tail[] = {
      {L"MetaTypeID", ttypUInt32, tstorNone, metaType, &tpresPlain},
      {L"AssistantInfo", ttypString127, tstorNone, AssistantInfoAccess(this), &tpresPlain},
  };
  // In the table's order: the named lists' properties among the others.
  auto take = [&out](TQRBPropertyInfoTypesEx* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.push_back(std::move(from[i]));
  };
  out.reserve(out.size() + 35);
  take(head, std::size(head));
  take(&named[0], 1);
  take(levels, std::size(levels));
  take(&named[1], 5);
  take(middle, std::size(middle));
  take(&named[6], 1);
  take(tail, std::size(tail));
}

void TIOUnit::RegisterProperties() {
  // What a unit registers is the same for every unit but the object it is for, apart from the
  // named lists' types, which each unit makes for itself.
  static const TQRBClassDescriptions table(
      this, this,
      +[](void* unit) {
        std::vector<TQRBPropertyInfoTypesEx> made;
        static_cast<TIOUnit*>(unit)->MakeDescriptions(made);
        return made;
      },
      +[](void* unit) {
        std::vector<TQRBPropertyInfoTypesEx> made;
        static_cast<TIOUnit*>(unit)->MakeNamedDescriptions(made);
        return made;
      });
  table.AddTo(*this, this, PROP_GROUP_FIXED_NAME);
  // A new property writes its type's default into its place: the initial values come after.
  mixer_ = MIXER_NONE;
  maxLevels_ = 0;
  pFader_ = PFADER_NEW;
  componentID_ = packageID_ = childId_ = defaultUnitId_ = 0;
  keyCarrierMode_ = 0;
  // The fields' cached values are refreshed once the unit has its key carrier (InitKeyCarrier),
  // which the constructor makes next: nothing they show changes between the two.
}

// ---- locks

Qrbutil_ns::IQRBSyncObject* TIOUnit::ListLock() {
  Bo_ns::IBlockObject* list = GetParent();
  return list ? list->GetLockObject() : nullptr;
}

void TIOUnit::TakeLocks(bool write, const char* label) {
  Qrbutil_ns::IQRBSyncObject* outer = ListLock();
  if (outer) write ? outer->WriteLock(label) : outer->ReadLock(label);
  // Every lock of a unit in a list comes after the list's: the unit's own never waits.
  if (outer && Qrbutil_ns::LockOrder::Checking()) Qrbutil_ns::LockOrder::NextUnderGuard();
  if (write) TMPXMLObject::WriteLock(label);
  else TMPXMLObject::ReadLock(label);
  outerLocks_.push_back(outer);
}

void TIOUnit::ReleaseLocks(bool write) {
  Qrbutil_ns::IQRBSyncObject* outer = nullptr;
  if (!outerLocks_.empty()) {
    outer = outerLocks_.back();
    outerLocks_.pop_back();
  }
  if (write) TMPXMLObject::WriteUnlock();
  else TMPXMLObject::ReadUnlock();
  if (outer) write ? outer->WriteUnlock() : outer->ReadUnlock();
}

// ---- queries

Hwinfo_ns::IHWPartInfo* TIOUnit::GetPartInfo() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  return database && typeID_ != 0 ? database->GetPartInfo(typeID_) : nullptr;
}

Hwinfo_ns::IHWPartMode* TIOUnit::GetPartMode() {
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  return part ? part->FindModeByBits(modeBits_) : nullptr;
}

std::uint32_t TIOUnit::GetModeID() {
  Hwinfo_ns::IHWPartMode* mode = GetPartMode();
  Hwinfo_ns::IHWInfo* info = mode ? mode->GetHWInfo() : nullptr;
  return info && info->GetBlockObject() ? info->GetBlockObject()->GetID() : 0;
}

bool TIOUnit::HasGaps() { return GetPropertyBool(L"HasGaps"); }

bool TIOUnit::HasFader() { return GetPropertyBool(L"HasFader"); }

std::int32_t TIOUnit::GetResourceValue(const std::wstring& name) {
  return GetConst(name, static_cast<IMPObject*>(nullptr), 0, 0);
}

bool TIOUnit::GetBusy() { return busy_; }

std::wstring TIOUnit::GetName() {
  std::wstring text = TMPObject::GetLabel()->GetText();
  return text.empty() ? Platform::FormatW(L"(UNIT %u)", GetID()) : text;
}

TIOUnit* TIOUnit::FindUnitByID(std::uint32_t id) {
  IBlockObject* parent = GetParent();
  IBlockObject* object = nullptr;
  // The device's unit list answers through its ID index, at the same cost for any number of
  // units; the untyped look-up walks the list.
  if (auto* units = dynamic_cast<TMPObjectVec*>(parent)) {
    IMPObject* found = units->GetByID(id);
    object = found ? found->AsBO() : nullptr;
  } else if (auto* vector = dynamic_cast<IBOBaseVector*>(parent)) {
    object = vector->GetByID(id);
  }
  return object && IBlockObject::IsBlockObject(object, "TIOUnit::FindUnitByID")
             ? dynamic_cast<TIOUnit*>(object)
             : nullptr;
}

std::vector<TIOUnit*> TIOUnit::ListUnits(TBVVector<std::uint32_t>& ids) {
  std::vector<TIOUnit*> units;
  std::set<std::uint32_t> seen;
  for (std::uint32_t i = 0; i < ids.Size(); ++i) {
    const std::uint32_t id = ids.GetValueAt(i);
    if (id == GetID() || !seen.insert(id).second) continue;
    if (TIOUnit* unit = FindUnitByID(id)) units.push_back(unit);
  }
  return units;
}

std::vector<TIOUnit*> TIOUnit::ListSubUnits() { return ListUnits(subUnits_); }

std::vector<TIOUnit*> TIOUnit::ListComponents() { return ListUnits(components_); }

void TIOUnit::CleanIDList(TBVVector<std::uint32_t>& ids, const wchar_t* name) {
  std::set<std::uint32_t> seen;
  bool dropped = false;
  for (std::uint32_t i = 0; i < ids.Size();) {
    const std::uint32_t id = ids.GetValueAt(i);
    if (id == GetID() || !seen.insert(id).second) {
      ids.Delete(static_cast<int>(i));
      dropped = true;
    } else {
      ++i;
    }
  }
  if (dropped)
    UnitLog().PrintMessage(
        0x2003,
        L"TIOUnit::DoIOObject - unit %u: its own ID or repeated IDs dropped from "
        L"the list \"%s\"",
        GetID(), name);
}

bool TIOUnit::AddSubUnitID(std::uint32_t unitID) {
  if (unitID == GetID()) return false;
  subUnits_.Insert(subUnits_.Size(), &unitID);
  return true;
}

bool TIOUnit::AddComponentID(std::uint32_t unitID) {
  if (unitID == GetID()) return false;
  components_.Insert(components_.Size(), &unitID);
  return true;
}

IIOUnit* TIOUnit::GetParentUnit() {
  if (childId_ == 0) return nullptr;
  auto* vector = Qrbutil_ns::InterfaceCast<IBOBaseVector>(GetParent());
  if (!vector) return nullptr;
  for (std::uint32_t i = 0; i < vector->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(vector->GetByIndex(i));
    if (!unit || unit == this) continue;
    TBVVector<std::uint32_t>& ids = unit->GetSubUnitList();
    for (std::uint32_t j = 0; j < ids.Size(); ++j)
      if (ids.GetValueAt(j) == GetID()) return unit;
  }
  return nullptr;
}

std::uint16_t TIOUnit::GetPackageUnitID() {
  IIOUnit* package = GetPackageUnit();
  return package ? static_cast<std::uint16_t>(package->AsMPO()->AsBO()->GetID()) : 0;
}

IIOUnit* TIOUnit::GetPackageUnit() {
  if (componentID_ == 0) return nullptr;
  auto* vector = Qrbutil_ns::InterfaceCast<IBOBaseVector>(GetParent());
  if (!vector) return nullptr;
  for (std::uint32_t i = 0; i < vector->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(vector->GetByIndex(i));
    if (!unit || unit == this) continue;
    TBVVector<std::uint32_t>& ids = unit->GetComponentList();
    for (std::uint32_t j = 0; j < ids.Size(); ++j)
      if (ids.GetValueAt(j) == GetID()) return unit;
  }
  return nullptr;
}

IIOUnit* TIOUnit::GetTopUnit() {
  if (IIOUnit* parent = GetParentUnit()) return parent;
  if (IIOUnit* package = GetPackageUnit()) return package;
  return this;
}

TIOUnit* TIOUnit::FindSubUnitOrComponent(std::uint16_t number) {
  if (number == 0) return this;
  for (TIOUnit* unit : ListSubUnits())
    if (unit->GetChildId() == number) return unit;
  for (TIOUnit* unit : ListComponents())
    if (unit->GetComponentID() == number) return unit;
  return nullptr;
}

Hwinfo_ns::IHWPartCombi* TIOUnit::GetSubPartCombi() {
  IIOUnit* parent = GetParentUnit();
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!parent || !database) return nullptr;
  return database->GetSubPart(parent->GetPartInfo(), childId_, parent->GetModeBits());
}

std::wstring TIOUnit::GetDescriptionText(bool withPath) {
  const std::wstring label = TMPObject::GetLabelText();
  if (!withPath) return label;
  IIOUnit* top = GetTopUnit();
  if (!top || top == static_cast<IIOUnit*>(this)) return label;
  auto* topUnit = dynamic_cast<TIOUnit*>(top);
  const std::wstring topText = topUnit ? topUnit->GetDescriptionText(false) : std::wstring();
  if (!label.empty()) return Platform::FormatW(L"%s.%s", topText.c_str(), label.c_str());
  return Platform::FormatW(L"%s.%d-%d", topText.c_str(), static_cast<int>(typeID_),
                           static_cast<int>(GetID()));
}

// ---- stored form

void TIOUnit::PrefetchChildLists() {
  // The head of each list (its interfaces, lock, block option and element list) lies in the
  // first three lines of the list; the lists lie far into the unit, beyond what the unit list
  // fetched ahead. Asked for before the unit's own values are written, they arrive meanwhile.
  constexpr std::size_t kHead = 192;
  for (const void* list :
       {static_cast<const void*>(&channels_), static_cast<const void*>(&routings_),
        static_cast<const void*>(&routingAddrs_), static_cast<const void*>(&displays_),
        static_cast<const void*>(&faderEncoders_), static_cast<const void*>(&gpis_),
        static_cast<const void*>(&gpos_), static_cast<const void*>(&subUnits_),
        static_cast<const void*>(&components_), static_cast<const void*>(&propertyWords_)})
    PrefetchObjectLines(list, kHead);
}

void TIOUnit::DoIOObject(TBlockFilter* filter) {
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  const bool writing = filter->GetDirection() == BF_DIR_WRITE;
  const std::uint32_t mode = filter->GetFlags();
  if (writing) PrefetchChildLists();
  std::uint16_t keysPerStrip = 0;
  std::uint16_t displaysPerStrip = 0;
  std::uint16_t encodersPerStrip = 0;
  if (writing && !(mode & 0xC00))
    if (Hwinfo_ns::IHWPartInfo* part = GetPartInfo()) {
      keysPerStrip = static_cast<std::uint16_t>(part->GetMetaKeyCount());
      displaysPerStrip = static_cast<std::uint16_t>(part->GetMetaDisplayCount());
      encodersPerStrip = static_cast<std::uint16_t>(part->GetMetaEncCount());
    }
  // Each streamed property where the units before found it (the units of a few parts hold their
  // tables in a few orders), by name where none of those places holds it.
  static constexpr const wchar_t* kNamed[] = {
      L"Description", L"MixerID",    L"AccessGroup", L"FEBInternal", L"TFTGroup",
      L"AccessView",  L"DefaultView", L"LocationID", L"ModeBits",    L"KeyCarrierMode"};
  static TLearntPositions positions[std::size(kNamed)];
  // A write changes no table: its properties are all found under one hold of the table's lock,
  // which is let go before any is streamed. A read looks each up when it comes, after what the
  // values before it changed.
  IQRBProperty* found[std::size(kNamed)] = {};
  if (writing) {
    TQRBPropertyManager::TLock lock(*this, false, QRB_LOCK_SITE("TIOUnit::DoIOObject"));
    // The unit's property objects are out of the caches: each one where the units before found
    // it is asked for first, so that the look-ups wait for them together rather than in turn.
    const std::uint32_t count = GetPropertyCount();
    for (TLearntPositions& learnt : positions) {
      const std::uint32_t at = learnt.at[0].load(std::memory_order_relaxed);
      if (at < count) PrefetchObjectLines(GetPropertyAt(at), 64);
    }
    for (std::size_t i = 0; i < std::size(kNamed); ++i)
      found[i] = PropertyAtLearntPositionHeld(*this, positions[i], kNamed[i]);
  }
  std::uint32_t streamed = 0;
  auto property = [this, writing, &streamed, &found](TBlockFilter* values, const wchar_t* name) {
    const std::uint32_t i = streamed++;
    IQRBProperty* p = writing ? found[i] : PropertyAtLearntPosition(*this, positions[i], name);
    if (p) values->DoIOProperty(p);
  };

  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // The device, its consoles and the other units name a unit by its number (the core is 1).
  StreamJSONBlockNumber(values, this);
  values->DoIOUInt32(L"TypeID", &typeID_);
  values->DoIOUInt32(L"ModeBits", &modeBits_);
  values->DoIOUInt16(L"ChildId", &childId_);
  property(values, kNamed[0]);
  values->DoIOValue(L"Location", &location_);
  property(values, kNamed[1]);
  values->DoIOUInt16(L"DefaultUnitId", &defaultUnitId_);
  values->DoIOUInt8(L"PFaderOffset", &pFader_);
  property(values, kNamed[2]);
  values->DoIOUInt16(L"MetaUnitId", &metaUnitId_);
  TKeyCarrierUnit* keys = carried_ ? carried_->keyCarrier.get() : nullptr;
  static TLearntPositions keysProviderAt;
  if (IQRBProperty* block =
          keys ? PropertyAtLearntPosition(*keys, keysProviderAt, L"KeysProviderID") : nullptr) {
    // The carrier's property carries the block as the other logic blocks travel.
    values->DoIOProperty(block);
  } else {
    // A unit without carrier still keeps the field's place.
    TLogicProviderID spare(static_cast<IMPObject*>(this), std::uint8_t{1}, std::uint16_t{0},
                           std::uint8_t{0}, nullptr);
    values->DoIOValue(L"KeysProviderID", &spare, nullptr);
  }
  values->DoIOValue(L"EncodersProviderID", &Carried().encoders, nullptr);
  values->DoIOUInt16(L"KeysPerStrip", &keysPerStrip);
  values->DoIOUInt16(L"DisplaysPerStrip", &displaysPerStrip);
  values->DoIOUInt16(L"EncodersPerStrip", &encodersPerStrip);
  values->DoIOUInt16(L"MetaKeyOffset", &metaKeyOffset_);
  values->DoIOUInt16(L"MetaDisplayOffset", &metaDisplayOffset_);
  values->DoIOUInt16(L"MetaEncoderOffset", &metaEncoderOffset_);
  property(values, kNamed[3]);
  values->DoIOUInt16(L"FMaxLevels", &maxLevels_);
  values->DoIOUInt16(L"ComponentID", &componentID_);
  values->DoIOUInt16(L"PackageID", &packageID_);
  values->DoIOUInt8(L"Options", &options_);
  for (std::size_t i = 4; i < std::size(kNamed); ++i) property(values, kNamed[i]);
  EndIO(values);

  // The key carrier's own block. Older files carry it under ID 17; a block of any other ID is
  // not the carrier's, and a unit's block that ends here has no block to look at.
  TKeyCarrierUnit* carrier = carried_ ? carried_->keyCarrier.get() : nullptr;
  if (writing && carrier && !(mode & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* object = carrier;
    filter->DoIONamedBO(L"FKeyCarrier", &object, 0);
  } else if (reading) {
    const std::uint32_t next = filter->GetResult() == BF_END_OF_BLOCK ? 0 : filter->PeekBlockID();
    // The text forms name their blocks and have no IDs to look at.
    const std::int32_t type = filter->GetFilterType();
    const bool named = type == BF_TYPE_XML || type == BF_TYPE_JSON;
    if (next == kKeyCarrierOldBlockID || next == kKeyCarrierBlockID || (named && carrier)) {
      IBlockObject* object = carrier;
      filter->DoIONamedBO(L"FKeyCarrier", &object, 0);
      // The carrier is the unit's child under its own ID, whatever ID its block carried.
      if (carrier && (next == kKeyCarrierOldBlockID || named))
        carrier->SetID(kKeyCarrierBlockID, 0);
    }
  }

  if (reading) {
    RefreshCachedValues();
    SetClassDefName(Platform::FormatW(L"PartType.%d", static_cast<int>(typeID_)));
    if (Hwinfo_ns::IHWPartInfo* part = GetPartInfo()) {
      if (modeBits_ == 0) modeBits_ = 1;
      UpdateKeysProvider();
      InitEncoders(part, true);
    }
  }

  if (!(mode & BF_MODE_SKIP_NAMED_CHILDREN)) {
    struct Child {
      const wchar_t* name;
      IBlockObject* object;
      std::uint32_t id;
    };
    const Child children[] = {
        {L"&APIDs", signals_->GetProviderList(), AUDIOID_PROVIDERS_CHILD_ID},
        {L"&Channels", &channels_, 4},
        {L"&SubUnits", &subUnits_, 5},
        {L"&Connects", &ports_->GetConnects(), 6},
        {L"Keys", carrier ? Qrbutil_ns::InterfaceCast<IBlockObject>(carrier->GetKeys()) : nullptr,
         2},
        {L"&Routings", &routings_, 7},
        {L"&RoutingAddrs", &routingAddrs_, 8},
        {L"&Displays", &displays_, 9},
        {L"&FaderEncoders", &faderEncoders_, 10},
        {L"&GPIs", &gpis_, 11},
        {L"&GPOs", &gpos_, 12},
        {L"&InterfaceNames", &texts_->GetInterfaceNames(), 13},
        {L"&PropertyData", &propertyWords_, 14},
        {L"&Components", &components_, 15},
    };
    // A unit without key carrier has no "Keys": nothing is written for it, and a block of it
    // is read past by its own ID.
    for (const Child& child : children) DoIOOwnedBO(filter, child.name, child.object, child.id);
    if (reading) {
      CleanIDList(subUnits_, L"Subunit");
      CleanIDList(components_, L"Components");
    }
  }

  if (reading) ReloadClassDef();
  if (GetClassDef()) DoIOProperties(filter, this);
  // A unit whose type the database lacks keeps what it holds: its child blocks were read all
  // the same, so that the next save writes them back; only the steps that need the part are
  // left out.
  if (reading && !GetPartInfo()) filter->AddMessage(BF_HWDB_MISSING_DESCRIPTION, L"");
}

}  // namespace Mpd_ns

// The unit's lifecycle (insertion, numbering, deletion), its mixer, the handlers of "PFader"
// and "AccessGroup", and the fader numbers of its sub-units.
#include <algorithm>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/UnitConsolesIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/IOUnit/UnitExchange.h"
#include "QRBMPData/IOUnit/UnitTexts.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& LifecycleLog() { return Qrbinfo_ns::InfoFormatter(); }

constexpr std::uint32_t kSubUnitPFaderType = 7851;
constexpr std::uint8_t kLastFader = 251;
constexpr std::int32_t kUnsetPartConst = 0x7FFFFFFA;
// Unit kinds: a console unit, and a unit that finds its console through its mount ports.
constexpr std::uint32_t kConsoleUnitKind = 5;
constexpr std::uint32_t kMountedConsoleKind = 11;
// The block ID of a device's unit vector, the key of its stored unit orders.
constexpr std::uint16_t kUnitVectorID = 23;


void TakeOverList(TMPObjectVec& target, TMPObjectVec& source) {
  target.Clear();
  for (std::uint32_t i = 0; i < source.Size(); ++i) {
    auto* from = dynamic_cast<IMPObject*>(source.GetByIndex(i));
    if (!from) continue;
    IMPObject* to = target.InsertNewObject(-1);
    if (!to) continue;
    to->AsBO()->SetID(from->AsBO()->GetID(), 0);
    if (auto* model = dynamic_cast<TMPObject*>(to)) model->CopyFrom(from, nullptr);
  }
}

void MapInterfacesAfterRead(TIOUnit* unit) {
  Hwinfo_ns::IHWInfoDB* database = unit->GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  if (!database || !part) return;
  TObjectsList interfaces;
  database->ListInterfaces(part, unit->GetModeBits(), interfaces, unit);
  unit->MapInterfaces(interfaces);
  unit->InitInterfaceStates(interfaces);
}
}  // namespace

void TIOUnit::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  if (IBaseDevice* device = GetDevice()) device->ResetFittingState();
  SetPropertyUInt8(L"MixerID", MIXER_NONE);
}

void TIOUnit::AfterIDChange(std::uint32_t oldID, std::uint32_t newID) {
  TMPXMLObject::AfterIDChange(oldID, newID);
  // A unit's first number joins the stored unit orders of its device; a renumbering does not.
  if (oldID == 0) TellUnitOrders(1, newID);
}

void TIOUnit::TellUnitOrders(std::uint16_t kind, std::uint32_t unitID) {
  IBaseDevice* device = GetDevice();
  IMPProject* project = GetProject();
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  const std::uint32_t deviceID = device ? device->AsMPO()->AsBO()->GetID() : 0x100;
  if (extra && deviceID <= 0xFF)
    extra->UpdateObjectsIndex(kUnitVectorID, static_cast<std::uint8_t>(deviceID), kind, unitID);
}

void TIOUnit::BeforeDelete() {
  busy_ = true;
  const TPrevTypeInfo previous{typeID_, modeBits_, 0xFFFFFFFF};
  LifecycleLog().PrintMessage(0x2005, L"IOUnit::BefDelete  - unit-id(%u) unit-type(%u)", GetID(),
                              typeID_);
  RemoveSubUnits();
  if (IBaseDevice* device = GetDevice()) device->DeleteUnitLinks(this);
  // A deleted unit takes its related units with it: compared with its own type the
  // exchange rule would keep every one of them.
  RemoveRelatedParts(previous, false);
  DeleteComponents();
  // A console unit takes its console and the modules mounted on it along.
  if (IBaseDevice* device = GetDevice())
    device->DeleteUnitConsole(this);
  DeinitAudio(previous);
  gpis_.Clear();
  gpos_.Clear();
  // The unit's pot addresses go back to the device.
  FixEncoderIDs();
  RemoveConnects();
  SetMixer(MIXER_NONE);
  IBaseDevice* device = GetDevice();
  if (device) device->ResetFittingState();
  // The stored unit orders of the device lose the unit.
  TellUnitOrders(2, GetID());
  // The device's web remote shows no view or console of a unit that is gone.
  if (IWebConfig* web = device ? device->GetWebConfig() : nullptr) web->DeleteWebConfig(GetID());
  busy_ = false;
  TMPXMLObject::BeforeDelete();
}

IVirtualMixer* TIOUnit::GetVirtualMixer() {
  IBaseDevice* device = GetDevice();
  return device ? device->GetVirtualMixer(mixer_) : nullptr;
}

bool TIOUnit::SetMixer(std::uint8_t mixer) {
  if (mixer_ == mixer) return false;
  ReleaseMixerFaders();
  // The mixer it leaves keeps the default unit only while another of its units uses it.
  ReleaseDefaultUnit();
  mixer_ = mixer;
  RefreshCachedValues();
  // A unit can name itself or another unit twice in its lists: each unit is visited once,
  // and a unit that is already on the new mixer stops the walk there.
  for (TIOUnit* unit : ListSubUnits()) unit->SetMixer(mixer);
  for (TIOUnit* unit : ListComponents()) unit->SetMixer(mixer);
  InsertMixerFaders();
  // The console of a console unit shows the unit's mixer.
  if (IBaseDevice* device = GetDevice()) device->SetUnitConsoleMixer(this, mixer);
  return true;
}

std::uint8_t TIOUnit::GetSubUnitPFader(std::uint16_t childNumber, std::uint8_t parentValue) {
  if (parentValue >= PFADER_NEW) return parentValue;
  std::uint32_t count = 0;
  if (typeID_ == kSubUnitPFaderType) {
    if (mixer_ == MIXER_NONE) return parentValue;
    count = static_cast<std::uint32_t>(ListSubUnits().size());
  } else {
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    count = part ? part->GetStripCount() : 0;
  }
  // A part without strips gives its sub-units the parent's fader.
  if (count == 0) return parentValue;
  const std::uint32_t child = childNumber == 0 ? 0 : childNumber - 1u;
  const std::uint32_t value = parentValue + child % count;
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(value, kLastFader));
}

bool TIOUnit::CanAssignFader(IIOUnit* unit) {
  if (!unit) return false;
  IIOUnit* parent = unit->GetParentUnit();
  return !(parent && parent->GetTypeID() == kSubUnitPFaderType);
}

void TIOUnit::BeforePFaderChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                                 TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  IQRBClass* object = newValue.GetObject();
  const std::uint8_t proposed = object ? static_cast<std::uint8_t>(newValue.ToInt32())
                                       : static_cast<std::uint8_t>(newValue.ToUInt32() & 0xFF);
  if (proposed != PFADER_MASTER) return;
  // A master unit takes the part's whole logic block: refused when the device has no room.
  auto* unit = static_cast<TIOUnit*>(self);
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  const std::int32_t count = part ? part->GetKeyAddressCount() : 0;
  if (count <= 0 || unit->CanAllocate(1, static_cast<std::uint32_t>(count), false)) return;
  unit->exchange_->ShowRefusal(kNoLogicAddressesMessage);
  newValue = oldValue;
}

void TIOUnit::AfterPFaderChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                                TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* unit = static_cast<TIOUnit*>(self);
  const std::uint8_t v = newValue.ToUInt8();
  const std::uint8_t o = oldValue.ToUInt8();
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  if (unit->HasReservedID()) {
    unit->InitDisplays(part);
  } else {
    if (v < PFADER_NEW) {
      const std::uint32_t kind = unit->GetUnitKind();
      IIOUnit* defaultUnit = kind == 1 || kind == 14 ? unit->GetDefaultUnit(false) : nullptr;
      unit->defaultUnitId_ =
          defaultUnit ? static_cast<std::uint16_t>(defaultUnit->AsMPO()->AsBO()->GetID()) : 0;
      unit->RefreshCachedValues();
      if (o == PFADER_MASTER) {
        const std::int32_t bus = unit->GetConst(L"RESOURCE.DefaultEncoderBus");
        if (bus != kUnsetPartConst)
          unit->SetPropertyUInt8(L"FaderEncoderBus", static_cast<std::uint8_t>(bus));
        unit->ResetKeysToPart(L"PFader Changed from Master to Fader");
      }
    } else if (v == PFADER_MASTER) {
      unit->ReleaseMixerFaders();
      if (o < 253) unit->ResetKeysToPart(L"PFader Changed from Fader to Master");
    }
    if (v < PFADER_NEW || v == PFADER_MASTER) {
      unit->UpdateKeysProvider();
      unit->InitEncoders(part, false);
      unit->InitDisplays(part);
    }
    if (v == PFADER_MASTER) {
      unit->defaultUnitId_ = 0;
      unit->RefreshCachedValues();
    }
  }
  for (TIOUnit* sub : unit->ListSubUnits())
    sub->SetPropertyUInt8(L"PFader", unit->GetSubUnitPFader(sub->GetChildId(), v));
  LifecycleLog().PrintMessage(0x2005, L"Unit %d (Type=%d) PFader is now %d",
                              static_cast<int>(unit->GetID()), static_cast<int>(unit->typeID_),
                              static_cast<int>(v));
}

void TIOUnit::ResetKeysToPart(const wchar_t* undoLabel) {
  IKeyCarrier* carrier = GetKeyCarrier();
  auto* keys = carrier ? dynamic_cast<IBlockObject*>(carrier->GetKeys()) : nullptr;
  if (!keys) return;
  SaveUndo(undoLabel, L"", L"", keys);
  // The part's definitions alone decide: keys it does not define go, the others take its
  // function or configuration whatever the user gave them.
  carrier->GetKeys()->Clear();
  InitKeys();
}

bool TIOUnit::UpdatePFaderFromMount() {
  const std::int32_t diff = GetConst(L"RESOURCE.PORTID_DIFF_PFADER_ASSOC");
  if (HasFader() || pFader_ != PFADER_FROM_MOUNT || diff == 0 || diff == kUnsetPartConst)
    return false;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (!database || !part) return false;
  TObjectsList mounts;
  database->ListInterfaces(part, 0xFFFFFFFF, L"RESOURCE.MOUNT", mounts, this);
  for (std::uint32_t i = 0; i < mounts.Count(); ++i) {
    const auto port = static_cast<std::uint32_t>(mounts.GetItem(i).GetValue());
    if (TIOUnit* mount = GetUnitAtPort(port)) {
      const std::int64_t assoc = static_cast<std::int64_t>(mount->GetPortOf(this)) - diff;
      const auto assocPort = static_cast<std::uint32_t>(assoc);
      TIOUnit* source = assoc > 0 && mount->GetInterfaceAtPort(assocPort)
                            ? mount->GetUnitAtPort(assocPort)
                            : nullptr;
      if (source) return SetPropertyUInt8(L"PFader", source->GetPFader()) == 1;
    }
    SetPropertyUInt8(L"PFader", PFADER_MASTER);
  }
  return false;
}

IConsoleNet* TIOUnit::GetConsoleNet(TObjectsList* list) {
  IBaseDevice* device = GetDevice();
  if (!device) return nullptr;
  for (IConsoleNet* console : ListDeviceConsoles(device)) {
    TObjectsList mounted;
    if (ListConsoleMountedUnits(console, &mounted) == 0) continue;
    for (std::uint32_t i = 0; i < mounted.Count(); ++i)
      if (mounted.GetItem(i).GetMPObject<IMPObject>() == static_cast<IMPObject*>(this))
        return console;
  }
  if (IConsoleNet* own = FindDeviceConsole(device, this)) return own;
  if (GetUnitKind() != kMountedConsoleKind) return nullptr;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (!database || !part) return nullptr;
  TObjectsList mounts;
  database->ListInterfaces(part, 0xFFFFFFFF, L"RESOURCE.MOUNT", mounts, this);
  IConsoleNet* first = nullptr;
  for (std::uint32_t i = 0; i < mounts.Count(); ++i) {
    TIOUnit* mount = GetUnitAtPort(static_cast<std::uint32_t>(mounts.GetItem(i).GetValue()));
    if (!mount || mount->GetUnitKind() != kConsoleUnitKind) continue;
    IConsoleNet* console = FindDeviceConsole(device, mount);
    if (!console) continue;
    if (!first) first = console;
    if (!list) break;
    IMPObject* entry = ConsoleAsMPO(console);
    list->Add(TListObject(entry, static_cast<std::int32_t>(entry->AsBO()->GetID()), L""));
  }
  return first;
}

void TIOUnit::AfterAccessGroupChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                     TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* unit = static_cast<TIOUnit*>(self);
  if (!unit->GetDevice()) return;
  for (TIOUnit* component : unit->ListComponents())
    component->SetPropertyValue(L"AccessGroup", newValue);
}

IBlockObject* TIOUnit::SaveUndo(const wchar_t* label, const std::wstring& name,
                                const std::wstring& text, IBlockObject* object) {
  IBlockObject* target = object ? object : this;
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(target, label, name, text);
  return target;
}

// ---- copy and read

bool TIOUnit::AssignFrom(IQRBEditObject* object) {
  auto* source = dynamic_cast<TIOUnit*>(object);
  if (!source || source == this) return false;
  TakeOverKeysFrom(source);
  TakeOverList(channels_, source->channels_);
  TakeOverList(gpis_, source->gpis_);
  TakeOverList(gpos_, source->gpos_);
  TakeOverList(displays_, source->displays_);
  TakeOverList(faderEncoders_, source->faderEncoders_);
  texts_->CopyInterfaceNames(*source->texts_);
  TObjectsList names;
  for (const wchar_t* name :
       {L"DefaultView", L"AccessView", L"TFTGroup", L"LocationID", L"MaxLevelIn", L"MaxLevelOut"})
    names.Add(TListObject(name));
  CopyValuesByName(source, names, true, false);
  if (source->pFader_ == PFADER_MASTER) {
    TObjectsList pFader;
    pFader.Add(TListObject(L"PFader"));
    CopyValuesByName(source, pFader, true, false);
  } else {
    SetPropertyUInt8(L"PFader", PFADER_FROM_MOUNT);
    SetMixer(0);
  }
  return true;
}

void TIOUnit::AfterRead(TBlockFilter* filter) {
  TMPXMLObject::AfterRead(filter);
  MapInterfacesAfterRead(this);
  if (typeID_ == UNIT_TYPE_CHECKED_CHANNELS) PurgeChannels();
  IBaseDevice* device = GetDevice();
  if (device) {
    device->NoteUnitConsole(this);
    device->ResetFittingState();
  }
  AudioBuilder().StoreSignalSignature(this, GetSignalSignature());
}

}  // namespace Mpd_ns

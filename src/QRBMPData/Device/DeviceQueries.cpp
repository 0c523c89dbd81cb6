// The remaining queries of a device that other subsystems call: encoder bus names, fader
// encoders by ID, the send-logic limit, the wizard data and its refresh, wide-screen units,
// use of resource files, function-block findings, the unit list and override values.
#include "QRBMPData/Device/DeviceQueries.h"

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BVVector.h"
#include "QRBData/IBString.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBUtil/Crc32.h"

namespace Bo_ns {
template class TBVBaseVector<TIBString<std::uint32_t, 16>>;
template class TBVVector<TIBString<std::uint32_t, 16>>;
}  // namespace Bo_ns

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Marks wideScreen_ as not worked out yet; once IsWidescreen has run, the field holds 0 or 1.
constexpr std::int32_t kWideUnknown = 0x7FFFFFFA;
// The resource-file value that stands for a logo in use by every device.
constexpr std::int32_t kFileItemUsedEverywhere = 1000;
// The project's own provider of file items.
constexpr std::uint32_t kProjectFileProviderID = 127;

using TBusName = TIBString<std::uint32_t, 16>;

// The bare name of a bus entry (its text form is "0x<number> <name>").
std::wstring BusName(TBusName& entry) {
  const std::wstring text = entry.GetText();
  // Everything after the first space is the name, further spaces included; an entry text without a
  // space counts as nameless.
  const std::size_t space = text.find(L' ');
  return space == std::wstring::npos ? std::wstring() : text.substr(space + 1);
}

TBusName MakeBusName(std::uint32_t bus, const std::wstring& name) {
  TBusName entry;
  entry.SetText(Platform::FormatW(L"0x%08X %s", bus, name.c_str()));
  return entry;
}

bool BelongsTo(IBlockObject* object, IBlockObject* device) {
  // The walk starts at the object itself, so a device belongs to itself, and a null object belongs
  // to nothing.
  for (IBlockObject* at = object; at; at = at->GetParent())
    if (at == device) return true;
  return false;
}

}  // namespace

// ---- encoder buses

std::wstring TBaseDevice::GetEncoderBusText(std::uint32_t bus) {
  if (bus == 0) return L"(not selected)";
  for (TBusName& entry : *encBusNames_)
    if (entry.GetID() == bus) return BusName(entry);
  return Platform::FormatW(L"Encoder bus %d", static_cast<int>(bus));
}

bool TBaseDevice::SetEncoderBusName(std::uint32_t bus, const std::wstring& name) {
  // The names are saved for undo before the search, since each way of changing them below,
  // replacing, deleting or adding, must be reversible.
  if (IQRBUndoRecorder* undo = GetUndoManager())
    undo->SaveObject(encBusNames_.get(), L"Edit Encoder Bus Name", L"", L"");
  for (auto it = encBusNames_->begin(); it != encBusNames_->end(); ++it) {
    if (it->GetID() != bus) continue;
    // Deleting leaves the loop through the return below, so the iterator is not advanced past a
    // removed entry.
    if (name.empty()) encBusNames_->Delete(it);
    else *it = MakeBusName(bus, name);
    return true;
  }
  if (!name.empty()) {
    const TBusName entry = MakeBusName(bus, name);
    encBusNames_->Insert(encBusNames_->Size(), &entry);
  }
  return true;
}

// ---- fader encoders

IFaderEncoder* TBaseDevice::GetFaderEncoder(std::uint32_t id) {
  // 0 stands for no encoder and must not reach the creation below. For any other ID a miss adds an
  // element to the device, so asking twice for ID 5 creates it once and finds it the second time.
  if (id == 0) return nullptr;
  IBlockObject* found = ElementByID(faderEncoders_, id);
  if (!found) {
    IMPObject* made = NewElement(faderEncoders_);
    if (!made) return nullptr;
    made->AsBO()->SetID(id, 0);
    found = made->AsBO();
  }
  return dynamic_cast<IFaderEncoder*>(found);
}

// ---- send-logic limit

void TBaseDevice::SetSendLogicControl(void* object, IQRBProperty*, const TQRBPropertyData& oldValue,
                                      TQRBPropertyData& newValue, int) {
  auto* device = static_cast<TBaseDevice*>(object);
  // The limit applies only when the control goes from zero to non-zero; in that case the old value
  // written back is zero, which cancels the change. Without a project there is no limit to ask
  // for.
  if (!device || newValue.ToInt32() == 0 || oldValue.ToInt32() != 0) return;
  IMPProject* project = device->GetProject();
  // A project written under a higher limit can have fewer than no free senders.
  if (project && project->GetFreeLogicSenders() <= 0) newValue = oldValue;
}

// ---- wizard data

IWizardData* TBaseDevice::GetWizardData() { return wizardData_; }

// The data is made once and kept, while the checks run on each call. They either all succeed or
// leave the data as it was before them.
void TBaseDevice::RefreshWizardData() {
  if (!wizardData_) {
    auto* data = new TWizardData(this);
    data->Init();
    wizardData_ = data;
    // The helper is tied to the data object it was built with, so an old one is replaced together
    // with the data. Deleting a null pointer does nothing.
    delete wizardConfig_;
    wizardConfig_ = new TWizardsConfigHelper(data, GetHWInfoDB(), this);
  }
  auto* data = dynamic_cast<TWizardData*>(wizardData_);
  auto* config = dynamic_cast<TWizardsConfigHelper*>(wizardConfig_);
  if (!data || !config) return;
  // The copy has to be taken before the first check, because it is what a failed run is put back
  // to.
  const TWizardData snapshot(*data);
  const std::uint32_t version = GetPropertyUInt8(L"WizardsConfigVersion", false);
  const std::uint32_t mode = GetPropertyUInt8(L"WizMode", false);
  // The steps run from left to right and stop at the first failure, so Apply is reached only when
  // both checks passed.
  const bool done = config->CheckConfig(version, mode) && config->CheckWizardMode(version, mode) &&
                    config->Apply(version);
  if (!done) data->RestoreFrom(snapshot);
}

void TBaseDevice::RefreshWizardDataProc(TALProcTarget* target) {
  // The cast is unchecked: this procedure may only be registered with a TAfterLoadTarget. A null
  // target or one without a device is ignored.
  auto* own = static_cast<TAfterLoadTarget*>(target);
  if (own && own->device) own->device->RefreshWizardData();
}

// ---- unit queries

bool TBaseDevice::IsWidescreen() {
  // The answer is worked out once and then kept, so a change of units shows only after wideScreen_
  // is set back to kWideUnknown. One matching unit is enough and ends the loop; a device without
  // units gives false.
  if (wideScreen_ == kWideUnknown) {
    wideScreen_ = 0;
    for (std::uint32_t i = 0; i < ioUnits_.Size() && wideScreen_ == 0; ++i) {
      auto* unit = dynamic_cast<IIOUnit*>(ioUnits_.GetByIndex(i));
      Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
      if (part && GetConst(L"RESOURCE.WIDESCREEN", unit->AsMPO()) == 1) wideScreen_ = 1;
    }
  }
  return wideScreen_ == 1;
}

bool TBaseDevice::UsesResourceLO() {
  IMPProject* project = GetProject();
  IItemRegister* items = project ? project->AsIR() : nullptr;
  if (!items) return false;
  TObjectsList providers;
  items->ListProviders(&IDSchemeFileItem, providers);
  // This pass over all providers comes first because a single such value settles the answer
  // without collecting any references.
  for (std::uint32_t i = 0; i < providers.Count(); ++i)
    if (providers.GetItemConst(i).GetValue() == kFileItemUsedEverywhere) return true;
  // The conversion to the base type gives BelongsTo the same kind of pointer as the parent chain
  // it is compared with.
  IBlockObject* self = this;
  for (std::uint32_t i = 0; i < providers.Count(); ++i) {
    auto* provider =
        dynamic_cast<IItemIDProvider*>(providers.GetItemConst(i).GetObject<IQRBClass>());
    if (!provider || provider->GetID() == kProjectFileProviderID) continue;
    TRegisteredValues references;
    items->GetProviderReferences(provider, references);
    // A reference counts when its owner is this device or sits anywhere below it, for example in
    // one of its units.
    for (IRegisteredValue* reference : references)
      if (reference && BelongsTo(reference->GetOwner(), self)) return true;
  }
  return false;
}

std::uint32_t TBaseDevice::SumUnitValues(std::uint32_t selector, TObjectsList* list) {
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i)
    sum += UnitFunctionBlockChecks(ioUnits_.GetByIndex(i), selector, list);
  return sum;
}

// The function-block checks of a unit come with the unit's checks.
std::uint32_t TBaseDevice::UnitFunctionBlockChecks(IBlockObject*, std::uint32_t, TObjectsList*) {
  return 0;
}

// Entries are appended and the list is not cleared, so the caller decides whether it starts empty.
// Elements that are not I/O units are passed over, which means list positions need not match unit
// indexes.
void ListDeviceUnits(IBaseDevice* device, TObjectsList* list) {
  if (!device || !list) return;
  TMPObjectVec* units = device->GetIOUnits();
  if (!units) return;
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    if (!unit) continue;
    IMPObject* object = unit->AsMPO();
    std::uint32_t part = 0;
    std::uint32_t modeBits = 0;
    // The call fills both numbers together; only the part number goes into the item, as its
    // sub-value beside the unit's ID as value.
    unit->GetHWPartNumbers(part, modeBits);
    TListObject item(object->AsEO());
    item.SetValue(static_cast<std::int32_t>(object->AsBO()->GetID()));
    item.SetCaption(unit->GetUnitName().c_str());
    item.SetSubValue(static_cast<std::int32_t>(part));
    list->Add(item);
  }
}

bool TBaseDevice::GetOverrideValue(const std::wstring& name, std::int32_t& value) {
  // Override values are stored under the checksum of their name, not the name itself. Fixing the
  // bytes to UTF-16LE makes the ID independent of the platform's wchar_t size; "Gain" is hashed as
  // 8 bytes. Spelling and case must match exactly.
  const std::string bytes = Platform::ToUtf16LE(name);
  const std::uint32_t id = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  auto* element = dynamic_cast<IMPObject*>(ElementByID(overrideValues_, id));
  // On false the caller's value is left as it was, so a default can be put there beforehand.
  if (!element || !element->AsPM()) return false;
  value = element->AsPM()->GetPropertyInt32(L"Value", false);
  return true;
}

}  // namespace Mpd_ns

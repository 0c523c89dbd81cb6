/*
 * Presents a unit's logic inputs and outputs as objects with properties and maps each one to its
 * entry in the hardware database. A port stores no number of its own: FindPosition derives
 * direction and index from the unit vector that holds it, GetHWLogic turns that pair into a
 * database logic, and GetHWLabel reads the label found there. The constructors attach class-wide
 * property tables plus one description made per object, for the provider or the source. DoIOObject
 * streams that property, the label and the options, and a read ends by refreshing the cached
 * values.
 */
#include "QRBMPData/IOUnit/IOLogic.h"

#include <vector>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyAtPosition.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Built on first use and shared by the PullUp and SendTrap descriptions.
const ttyp& LogicBit() {
  static const ttyp type(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1});
  return type;
}

// A class table's own part when it is the one description the object makes for itself.
template <typename Logic, TQRBPropertyInfoTypesEx (Logic::*Own)()>
std::vector<TQRBPropertyInfoTypesEx> OwnDescription(void* logic) {
  // The void pointer must stem from a Logic pointer, because the static_cast cannot adjust one
  // that was made from another base.
  std::vector<TQRBPropertyInfoTypesEx> made;
  made.push_back((static_cast<Logic*>(logic)->*Own)());
  return made;
}

}  // namespace

// The class info parameter stays unset here; the constructor sets the class itself through
// SetClassInfo.
IQRBClass* CreateInputLogic(IBlockObject* parent, TQRBClassInfo*&) {
  return new TInputLogic(parent);
}

IQRBClass* CreateOutputLogic(IBlockObject* parent, TQRBClassInfo*&) {
  return new TOutputLogic(parent);
}

// ---- TIOLogic

TIOLogic::TIOLogic(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetUniqueNamePrefix(L"IOLOGIC");
  // Every port shows its label through one description of the class, on which each takes a
  // place.
  static const TQRBClassDescriptions table(this, this, +[](void* logic) {
    std::vector<TQRBPropertyInfoTypesEx> made;
    // Label has neither storage nor a setter: GetLabelValue supplies its text, and the stream
    // carries the label separately as "ObjectLabel".
    const tacc label(TQRBGetter{&TIOLogic::GetLabelValue, logic}, TQRBVarParam(), TQRBSetter{},
                     TQRBVarParam());
    made.emplace_back(L"Label", ttypString127, tstorNone, label, &tpresPlain);
    return made;
  });
  table.AddTo(*this, this, PROP_GROUP_FIXED_NAME);
}

TIOLogic::~TIOLogic() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

bool TIOLogic::GetLabelValue(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  out = TQRBPropertyData(static_cast<TIOLogic*>(self)->GetLabel()->GetText());
  return true;
}

// Returns 0 for an input, 1 for an output and -1 when the port has no unit, no parent or no place
// in either vector; index is written only on success. The position is worked out at every call, so
// it follows changes in the order of the vector.
int TIOLogic::FindPosition(std::uint32_t& index) {
  IIOUnit* unit = GetIOUnit();
  IBlockObject* parent = GetParent();
  if (!unit || !parent) return -1;
  int direction = -1;
  auto* vector = dynamic_cast<IBOBaseVector*>(parent);
  // The null test keeps a failed cast from matching a unit vector that is itself null.
  if (vector && vector == unit->GetGPIs()) direction = 0;
  else if (vector && vector == unit->GetGPOs()) direction = 1;
  if (direction < 0) return -1;
  const int position = GetIndexInParent();
  if (position < 0) return -1;
  index = static_cast<std::uint32_t>(position);
  return direction;
}

Hwinfo_ns::IHWLogic* TIOLogic::GetHWLogic() {
  std::uint32_t index = 0;
  const int direction = FindPosition(index);
  IIOUnit* unit = GetIOUnit();
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  if (direction < 0 || !database || !part) return nullptr;
  // The list is asked for with the unit's mode bits, so a port's logic can differ from one mode to
  // another.
  TObjectsList logics;
  database->ListLogics(part, unit->GetModeBits(), logics);
  // Counts only the logics of the port's own direction. With directions 0, 1, 0, 1 in the list,
  // the output at index 1 skips entry 0, passes entry 1 while seen goes from 0 to 1, skips entry 2
  // and gets entry 3. An index beyond the matching logics ends in null.
  std::uint32_t seen = 0;
  for (std::uint32_t i = 0; i < logics.Count(); ++i) {
    Hwinfo_ns::IHWInfo* info = logics.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    TQRBPropertyManager* properties = info ? info->GetPropertyManager() : nullptr;
    if (!properties) continue;
    // A logic without a Direction property counts as an input.
    const std::uint32_t elementDirection = properties->HasProperty(L"Direction", false)
                                               ? properties->GetPropertyUInt32(L"Direction")
                                               : 0;
    if (elementDirection != static_cast<std::uint32_t>(direction)) continue;
    if (seen++ == index) return dynamic_cast<Hwinfo_ns::IHWLogic*>(info);
  }
  return nullptr;
}

// The text is "?" when no logic is found, but empty when one is found without a Label property.
// With the path, the unit's description and a dot come first, so a port without a unit gives ".?".
std::wstring TIOLogic::GetHWLabel(bool withPath) {
  std::wstring text = L"?";
  if (Hwinfo_ns::IHWLogic* logic = GetHWLogic()) {
    Hwinfo_ns::IHWInfo* info = logic->GetInfo();
    TQRBPropertyManager* properties = info ? info->GetPropertyManager() : nullptr;
    text.clear();
    if (properties && properties->HasProperty(L"Label", false))
      properties->GetPropertyText(L"Label", text, nullptr);
  }
  if (!withPath) return text;
  // The unit's description text with its path, without the kind word of its description.
  auto* unit = dynamic_cast<TIOUnit*>(GetIOUnit());
  return (unit ? unit->GetDescriptionText(true) : std::wstring()) + L"." + text;
}

// Ends with the port's own label, where GetHWLabel takes the one from the hardware database.
// Without a unit the result starts with the dot.
std::wstring TIOLogic::GetDescription(int flags) {
  IIOUnit* unit = GetIOUnit();
  IMPObject* unitObject = unit ? unit->AsMPO() : nullptr;
  return (unitObject ? unitObject->GetDescription(flags) : std::wstring()) + L"." +
         GetLabel()->GetText();
}

// ---- TInputLogic

TInputLogic::TInputLogic(IBlockObject* parent) : TIOLogic(parent) {
  SetClassInfo(&CLSID_TInputLogic);
  // The provider must exist before the table is used, because ProviderDescription hands its raw
  // pointer to the property.
  provider_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this), kGPIProviderType,
                                                 std::uint16_t{1}, std::uint8_t{1}, nullptr);
  // The pull-up bit is described once for the class; the provider's property is the input's own.
  static const TQRBClassDescriptions table(
      this, this,
      +[](void* logic) {
        std::vector<TQRBPropertyInfoTypesEx> made;
        made.emplace_back(L"PullUp", LogicBit(),
                          tstor(&static_cast<TInputLogic*>(logic)->options_, 0, 1),
                          taccReadWrite, &tpresPlain);
        made.push_back(static_cast<TInputLogic*>(logic)->ProviderDescription());
        return made;
      },
      &OwnDescription<TInputLogic, &TInputLogic::ProviderDescription>);
  table.AddTo(*this, this, PROP_GROUP_FIXED_NAME);
  // PullUp refers to options_ by address, so clearing the byte after the table is attached clears
  // the bit as well.
  options_ = 0;
  RefreshCachedValues();
}

TQRBPropertyInfoTypesEx TInputLogic::ProviderDescription() {
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  return TQRBPropertyInfoTypesEx(L"GPIProviderID", providerType,
                                 tstor(static_cast<IQRBClass*>(provider_.get())), readOnly,
                                 &tpresPlain);
}

TInputLogic::~TInputLogic() {
  // The provider leaves its lists before the property table that shows it goes.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // Reset only once the property list is empty, so that no GPIProviderID description still holds
  // the raw pointer.
  provider_.reset();
}

// Must agree with GetLogicProvider, which answers index 0 alone; both ignore the type argument.
std::uint32_t TInputLogic::GetLogicProviderCount(std::uint8_t) { return 1; }

ILogicProviderID* TInputLogic::GetLogicProvider(std::uint32_t index, std::uint8_t) {
  return index == 0 ? provider_.get() : nullptr;
}

// Relies on provider_ being set, which holds from the constructor until the destructor resets it.
ILogicID* TInputLogic::GetLogicID() { return provider_->GetFirstLogicID(); }

void TInputLogic::DoIOObject(TBlockFilter* filter) {
  // The label's text lies apart: asked for now, it arrives while the property is written.
  if (filter->GetDirection() == BF_DIR_WRITE) __builtin_prefetch(GetLabel()->TextRef().data());
  // BeginIO and EndIO work on this copy, while filter stays as it was for the direction test after
  // EndIO.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Where the inputs before found it, by name where it stands elsewhere.
  static TLearntPositions providerAt;
  if (IQRBProperty* provider = PropertyAtLearntPosition(*this, providerAt, L"GPIProviderID"))
    values->DoIOProperty(provider);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  // PullUp is stored in this byte and travels with it, so it has no entry of its own in the
  // stream.
  values->DoIOUInt8(L"Options", &options_);
  EndIO(values);
  // A read can change the label, options and provider, so the refresh waits until the whole record
  // is in.
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

// ---- TOutputLogic

TOutputLogic::TOutputLogic(IBlockObject* parent) : TIOLogic(parent) {
  SetClassInfo(&CLSID_TOutputLogic);
  // "Options" and "SendTrap" are described once for the class; "Source", whose type holds the
  // project's register, is the output's own.
  static const TQRBClassDescriptions table(
      this, this,
      +[](void* logic) {
        std::vector<TQRBPropertyInfoTypesEx> made;
        made.push_back(static_cast<TOutputLogic*>(logic)->SourceDescription());
        made.emplace_back(L"Options", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain);
        made.emplace_back(L"SendTrap", LogicBit(),
                          tstor(&static_cast<TOutputLogic*>(logic)->options_, 0, 1),
                          taccReadWrite, &tpresPlain);
        return made;
      },
      &OwnDescription<TOutputLogic, &TOutputLogic::SourceDescription>);
  table.AddTo(*this, this, PROP_GROUP_FIXED_NAME);
  options_ = 0;
  RefreshCachedValues();
}

TQRBPropertyInfoTypesEx TOutputLogic::SourceDescription() {
  // The register of kind 1, the label and the flags, in the order the logic ID reads them.
  IMPProject* project = GetProject();
  // The parameters are positional, so their order must not change. An output without a project
  // passes a null register.
  const TQRBVarParam params(
      TQRBPropertyData(static_cast<void*>(project ? project->GetValueRegistry(1) : nullptr)),
      TQRBPropertyData(std::wstring(L"Source")), TQRBPropertyData(std::int32_t{4}));
  const ttyp source(L"MP5_LOGICID", static_cast<IBlockObject*>(this), params);
  return TQRBPropertyInfoTypesEx(L"Source", source, tstorValue, taccReadWrite, &tpresPlain);
}

bool TOutputLogic::GetSearchProperties(TObjectsList& list) {
  list.Add(TListObject(L"Source"));
  return true;
}

void TOutputLogic::DoIOObject(TBlockFilter* filter) {
  // The label's text lies apart: asked for now, it arrives while the property is written.
  if (filter->GetDirection() == BF_DIR_WRITE) __builtin_prefetch(GetLabel()->TextRef().data());
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Kept apart from the position learnt for inputs, since the two classes attach different
  // property tables.
  static TLearntPositions sourceAt;
  if (IQRBProperty* source = PropertyAtLearntPosition(*this, sourceAt, L"Source"))
    values->DoIOProperty(source);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  // Streamed as 32 bits where an input streams 8, under the same name; SendTrap is stored in this
  // word and travels with it.
  values->DoIOUInt32(L"Options", &options_);
  EndIO(values);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

}  // namespace Mpd_ns

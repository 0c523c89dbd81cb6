/*
 * Defines control links and their conditions as property-based objects that can be stored and
 * copied. A link owns a vector of conditions; storing a link passes its own values to the filter
 * and then the vector, and copying it replaces that vector with newly made conditions filled one
 * by one. A condition keeps its remote address as a 32-bit number but shows and accepts it as
 * dotted text, through a pair of conversion functions attached to the property.
 */
#include "QRBMPData/Device/ControlLink.h"

#include <cwchar>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TControlLink =
    MakeClassID(0x81E5F9CF, 0xEA68, 0x4AF1, {0x91, 0x30, 0xE9, 0x61, 0xD1, 0xB4, 0xCA, 0x5E});
const TQRBClassID CLSID_TControlLinkCondition =
    MakeClassID(0x5C0A3E11, 0x8B42, 0x4D6F, {0x9E, 0x21, 0x47, 0xC3, 0x0B, 0x5A, 0x61, 0x02});

namespace {

void FormatAddress(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                   const TQRBVarParam&) {
  text = TControlLinkCondition::AddressText(static_cast<std::uint32_t>(number));
}

// A value that is not text passes through unchanged. Text that is no address is refused with
// false, and the output value is then left as it was.
bool ReadAddress(IQRBPropertyManager*, const TQRBPropertyData& in, TQRBPropertyData& out) {
  if (in.GetType() != VT_LPWSTR) {
    out.Assign(in, false);
    return true;
  }
  std::uint32_t address = 0;
  if (!TControlLinkCondition::ParseAddress(in.GetText(), address)) return false;
  out = TQRBPropertyData(address);
  return true;
}

TQRBVarParam FunctionParam(void* function) { return TQRBVarParam(TQRBPropertyData(function)); }

// One presentation object, made on first use, serves the conditions. The two functions pass
// through void*, so the compiler does not check their signatures: a change to their parameters
// must match what tpres calls.
tpres& AddressPresentation() {
  static tpres presentation(2, FunctionParam(reinterpret_cast<void*>(&FormatAddress)), 2,
                            FunctionParam(reinterpret_cast<void*>(&ReadAddress)));
  return presentation;
}

// Passes the properties on in the order of the names given and skips a name the object does not
// have. BeginIO and EndIO must stay paired around the loop.
void WriteValues(TMPObject& object, TBlockFilter* filter,
                 std::initializer_list<const wchar_t*> names) {
  TBlockFilter* values = filter;
  object.BeginIO(values, object.GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : names)
    if (IQRBProperty* property = object.GetProperty(name, false)) values->DoIOProperty(property);
  object.EndIO(values);
}

// The target keeps its old value when it lacks the property or the source yields no value.
void CopyProperty(IQRBPropertyManager& to, IQRBPropertyManager& from, const wchar_t* name) {
  TQRBPropertyData value;
  if (to.GetProperty(name, false) && from.GetPropertyValue(name, value))
    to.SetPropertyValue(name, value);
}

}  // namespace

// ---- condition

TControlLinkCondition::TControlLinkCondition(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, BO_OPT_UNIQUE_NAMING, L"TControlLinkCondition") {
  SetClassInfo(&CLSID_TControlLinkCondition, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // The address lives in the member remoteAddress_, whereas Trigger and RemoteModuleID use the
  // general value storage.
  tstor address(&remoteAddress_, 0, 32);
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Trigger", ttyp(L"MP5_LOGICID", self, manager), &tstorValue, &taccReadWrite, &tpresPlain},
      {L"RemoteAddress", &ttypUInt32, address, &taccReadWrite, &AddressPresentation()},
      {L"RemoteModuleID", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<int>(std::size(descriptions)), PROP_GROUP_FIXED_NAME);
  SetUniqueNamePrefix(L"CTLC");
}

// The highest byte comes first: 0x01020304 gives the parts 1, 2, 3 and 4.
std::wstring TControlLinkCondition::AddressText(std::uint32_t address) {
  return Platform::FormatW(
      L"%d.%d.%d.%d", static_cast<int>(address >> 24), static_cast<int>((address >> 16) & 0xFF),
      static_cast<int>((address >> 8) & 0xFF), static_cast<int>(address & 0xFF));
}

bool TControlLinkCondition::ParseAddress(const std::wstring& text, std::uint32_t& address) {
  unsigned parts[4] = {0, 0, 0, 0};
  wchar_t rest = 0;
  // The extra %lc detects trailing characters: exactly four numbers give 4, a missing part gives
  // less, and anything after the last number, even a space, gives 5 and is refused.
  if (std::swscanf(text.c_str(), L"%u.%u.%u.%u%lc", &parts[0], &parts[1], &parts[2], &parts[3],
                   &rest) != 4)
    return false;
  std::uint32_t value = 0;
  for (unsigned part : parts) {
    if (part > 255) return false;
    // Each part moves the earlier ones up a byte: parts 1, 2, 3, 4 build 0x01, 0x0102, 0x010203
    // and finally 0x01020304. The limit of 255 keeps a part from spilling into its neighbour.
    value = (value << 8) | part;
  }
  // Written only after all four parts have passed, so a failed parse leaves the caller's value
  // untouched.
  address = value;
  return true;
}

void TControlLinkCondition::DoIOObject(TBlockFilter* filter) {
  WriteValues(*this, filter, {L"Trigger", L"RemoteAddress", L"RemoteModuleID"});
}

std::wstring TControlLinkCondition::GetDescription(int flags) {
  // The direct parent is the vector of conditions, so the link is two steps up. Without a link the
  // text starts with the dot.
  IBlockObject* vector = TBlockObject::GetParent();
  auto* link = vector ? dynamic_cast<IMPObject*>(vector->GetParent()) : nullptr;
  const std::wstring linkText = link ? link->GetDescription(flags) : std::wstring();
  const std::wstring ip =
      GetProperty(L"RemoteIP", false) ? GetPropertyText(L"RemoteIP", nullptr, L"") : L"";
  return linkText + L"." + ip;
}

// Refuses null, an object of another class and the condition itself. The address is copied in its
// text form, the other two as property values.
bool TControlLinkCondition::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TControlLinkCondition*>(source);
  if (!other || other == this) return false;
  SetPropertyText(L"RemoteAddress", other->GetPropertyText(L"RemoteAddress", nullptr, L""));
  CopyProperty(*this, *other, L"Trigger");
  CopyProperty(*this, *other, L"RemoteModuleID");
  return true;
}

// ---- link

TControlLink::TControlLink(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, BO_OPT_UNIQUE_NAMING, L"TControlLink"),
      conditions_(&CLSID_TControlLinkCondition, this, 2, L"ControlLinkCondition", 0) {
  SetClassInfo(&CLSID_TControlLink, TQRBVarParam());
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"LocalModuleID", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<int>(std::size(descriptions)), PROP_GROUP_FIXED_NAME);
  SetUniqueNamePrefix(L"CTL");
}

void TControlLink::DoIOObject(TBlockFilter* filter) {
  WriteValues(*this, filter, {L"Label", L"LocalModuleID"});
  // The link's own values come first; the filter can ask to leave out named children, and the
  // conditions are then not passed on.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    // The call takes the address of a pointer, so it gets a local one; the vector itself is a
    // member and stays owned by the link.
    IBlockObject* conditions = &conditions_;
    filter->DoIONamedBO(L"&Conditions", &conditions, 2);
  }
}

bool TControlLink::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TControlLink*>(source);
  // A copy onto itself would copy the conditions it is appending to.
  if (!other || other == this) return false;
  SetPropertyText(L"Label", other->GetPropertyText(L"Label", nullptr, L""));
  CopyProperty(*this, *other, L"LocalModuleID");
  // The copy holds the source's conditions, not those it had before.
  conditions_.Clear();
  for (std::uint32_t i = 0; i < other->conditions_.Size(); ++i) {
    auto* from = dynamic_cast<TControlLinkCondition*>(other->conditions_.GetByIndex(i));
    if (!from) continue;
    auto* made = dynamic_cast<TControlLinkCondition*>(conditions_.InsertNewObject(-1));
    if (!made) continue;
    // IDs follow the position in the source, not the source's own IDs: three conditions get 1, 2
    // and 3. If the second one is skipped, the others still get 1 and 3, and the copy as a whole
    // still answers true.
    made->SetID(i + 1, 0);
    made->AssignFrom(from);
  }
  return true;
}

IQRBClass* CreateControlLink(IBlockObject* parent, TQRBClassInfo*&) {
  return new TControlLink(parent);
}
IQRBClass* CreateControlLinkCondition(IBlockObject* parent, TQRBClassInfo*&) {
  return new TControlLinkCondition(parent);
}

}  // namespace Mpd_ns

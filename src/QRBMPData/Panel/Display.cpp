/*
 * Keeps the settings of a unit's panel display together with one object per text line, and fills
 * both from the hardware database. InitAfterInsert sets the display's ID first, because
 * GetDefinition looks the definition up by that ID; the defaults follow, and
 * CreateLinesFromHardware then sizes and fills the line vector. Both classes register their values
 * as properties, which share the helpers for streaming and for copying by name.
 */
#include "QRBMPData/Panel/Display.h"

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// A value that the definition lacks counts as 1.
std::uint32_t DisplayDefinitionValue(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  // A null info ends here too, so a line without hardware info gets mode 1 and parameter 1, not 0.
  IQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
  if (!values || !values->HasProperty(name, false)) return 1;
  return values->GetPropertyUInt32(name);
}

// Every registered property of the object, in registration order, in one "Values" group.
void DisplayValuesIO(TMPObject& object, TBlockFilter* filter) {
  TBlockFilter* values = filter;
  object.BeginIO(values, object.GetValuesTag(), 1, 0, -1, false);
  for (std::uint32_t i = 0; i < object.GetPropertyCount(); ++i)
    if (IQRBProperty* property = object.GetPropertyAt(i)) values->DoIOProperty(property);
  object.EndIO(values);
}

// The names are set in the order given, which matters when the change of one property touches
// another. A value the source cannot supply is skipped, and the target keeps its own.
void DisplayCopyValues(TMPObject& to, TMPObject& from, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names) {
    TQRBPropertyData value;
    if (from.GetPropertyValue(name, value)) to.SetPropertyValue(name, value);
  }
}

}  // namespace

IQRBClass* CreateDisplay(IBlockObject* parent, TQRBClassInfo*&) { return new TDisplay(parent); }

IQRBClass* CreateDisplayLine(IBlockObject* parent, TQRBClassInfo*&) {
  return new TDisplayLine(parent);
}

// ---- TDisplayLine

TDisplayLine::TDisplayLine(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TDisplayLine);
  SetUniqueNamePrefix(L"LINE");
  // LineModeChanged is static, so the line hands itself over as the context that the callback
  // casts back.
  const tacc lineModeAccess(1, 1, TQRBChangeCallback{},
                            TQRBChangeCallback{&TDisplayLine::LineModeChanged, this});
  TQRBPropertyInfoTypesEx d[] = {
      {L"LineMode", ttyp(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255}),
       tstorValue, lineModeAccess, const_cast<tpres*>(&PresDisplayLineModesEnc)},
      {L"LineParm", ttyp(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535}),
       tstorValue, taccReadWrite, const_cast<tpres*>(&PresDisplayEncoders)},
      {L"LineLayer", ttypUInt32, tstor(&layer_, 0, 1), taccReadWrite,
       const_cast<tpres*>(&PresDisplayLayerTextList)},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// The properties go while the line is still whole: LineLayer points at layer_, and LineMode's
// callback holds the line itself.
TDisplayLine::~TDisplayLine() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// Acts only after the change, once the new mode stands, so code that sets both values must set the
// mode first. Setting LineParm to 7 and then changing LineMode from 1 to 2 leaves the parameter at
// 0.
void TDisplayLine::LineModeChanged(void* self, IQRBProperty*, const TQRBPropertyData&,
                                   TQRBPropertyData&, int eventKind) {
  // A new mode starts with no parameter: the old one named something of the old mode.
  if (eventKind == PROP_EVENT_AFTER_CHANGE)
    static_cast<TDisplayLine*>(self)->SetPropertyUInt16(L"LineParm", 0);
}

void TDisplayLine::DoIOObject(TBlockFilter* filter) { DisplayValuesIO(*this, filter); }

bool TDisplayLine::AssignFrom(IQRBEditObject* other) {
  auto* line = dynamic_cast<TDisplayLine*>(other);
  if (!line || line == this) return false;
  // The mode first, as its change clears the parameter.
  DisplayCopyValues(*this, *line, {L"LineMode", L"LineParm", L"LineLayer"});
  return true;
}

// Two steps up: the line's parent is the vector, and the vector's parent is the display. A line
// held in any other way gives null.
IDisplay* TDisplayLine::GetDisplay() {
  IBlockObject* vector = GetParent();
  return dynamic_cast<IDisplay*>(vector ? vector->GetParent() : nullptr);
}

// ---- TDisplay

TDisplay::TDisplay(IBlockObject* parent)
    : TMPObject(parent, 0, 0, 0), lines_(&CLSID_TDisplayLine, this, 1, L"DisplayLine", 0) {
  SetClassInfo(&CLSID_TDisplay);
  SetUniqueNamePrefix(L"DISPLAY");
  // FollowsMenu is bound to followsMenu_, so a direct write to the member, as in InitAfterInsert
  // and ResetModeFromHardware, is what the property reads next.
  TQRBPropertyInfoTypesEx d[] = {
      {L"DisplayMode", ttyp(VT_UI1, std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{255}),
       tstorValue, taccReadWrite, &tpresPlain},
      {L"FollowsMenu", ttypUInt8, tstor(&followsMenu_, 0, 1), taccReadWrite, &tpresPlain},
      {L"DisplayWidth", ttyp(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255}),
       tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TDisplay::~TDisplay() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  lines_.Clear();
}

void TDisplay::DoIOObject(TBlockFilter* filter) {
  DisplayValuesIO(*this, filter);
  // With this flag only the display's own values pass through the filter, and the lines are left
  // out.
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* lines = &lines_;
  filter->DoIONamedBO(L"&DisplayLines", &lines, 2);
}

bool TDisplay::AssignFrom(IQRBEditObject* other) {
  auto* display = dynamic_cast<TDisplay*>(other);
  if (!display || display == this) return false;
  DisplayCopyValues(*this, *display, {L"DisplayMode", L"FollowsMenu", L"DisplayWidth"});
  // Equal counts let the lines pair up by index: a display of four lines that takes over one of
  // two ends with two.
  lines_.Resize(display->lines_.Size());
  for (std::uint32_t i = 0; i < lines_.Size(); ++i) {
    auto* to = dynamic_cast<TDisplayLine*>(lines_.GetByIndex(i));
    auto* from = dynamic_cast<TDisplayLine*>(display->lines_.GetByIndex(i));
    if (!to || !from) continue;
    // The line's AssignFrom copies property values only, so the ID has to be carried over here.
    to->SetID(from->GetID(), 0);
    to->AssignFrom(from);
  }
  return true;
}

std::wstring TDisplay::GetDescription(int flags) {
  const std::wstring own = Platform::FormatW(L"Display %d", static_cast<int>(GetID()) + 1);
  if (flags == 0) return own;
  IIOUnit* unit = GetIOUnit();
  return unit ? unit->AsMPO()->GetDescription(flags) + own : own;
}

// Nothing is cached: each call uses the unit's part, the display's ID and the unit's mode bits as
// they are now, so a definition fetched before one of them changed may no longer fit.
Hwinfo_ns::IHWDisplay* TDisplay::GetDefinition() {
  IIOUnit* unit = GetIOUnit();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!part || !database) return nullptr;
  return database->GetDisplayInfo(part, GetID(), unit->GetModeBits());
}

void TDisplay::InitAfterInsert() {
  if (auto* vector = dynamic_cast<IBOBaseVector*>(GetParent())) {
    const int index = vector->GetIndexOf(this);
    // A display its vector does not list has a negative index and keeps the ID it had.
    if (index >= 0) SetID(static_cast<std::uint32_t>(index), 0);
  }
  Hwinfo_ns::IHWDisplay* definition = GetDefinition();
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  // Without a definition the mode, option, width and lines stay as they were; only the ID may have
  // changed.
  if (!info) return;
  SetPropertyUInt8(L"DisplayMode",
                   static_cast<std::uint8_t>(DisplayDefinitionValue(info, L"DefaultMode")));
  followsMenu_ = static_cast<std::uint8_t>(DisplayDefinitionValue(info, L"DefaultOptions"));
  SetPropertyUInt8(L"DisplayWidth",
                   static_cast<std::uint8_t>(DisplayDefinitionValue(info, L"Width")));
  CreateLinesFromHardware();
}

// Restores just the mode and the follows-menu option; the width and the lines keep their current
// values.
void TDisplay::ResetModeFromHardware() {
  Hwinfo_ns::IHWDisplay* definition = GetDefinition();
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  if (!info) return;
  SetPropertyUInt8(L"DisplayMode",
                   static_cast<std::uint8_t>(DisplayDefinitionValue(info, L"DefaultMode")));
  followsMenu_ = static_cast<std::uint8_t>(DisplayDefinitionValue(info, L"DefaultOptions"));
}

// Without a unit the lines stay untouched, while a unit without a part clears them. A part without
// a display definition leaves the list of definitions empty, so the vector is resized to 0.
void TDisplay::CreateLinesFromHardware() {
  IIOUnit* unit = GetIOUnit();
  if (!unit) return;
  // A unit without part has no lines to give.
  if (!unit->GetPartInfo()) {
    lines_.Clear();
    return;
  }
  Hwinfo_ns::IHWDisplay* definition = GetDefinition();
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  TObjectsList definitions(nullptr, L"DisplayLines");
  if (definition && database) database->ListDisplayLines(definition, definitions);
  lines_.Resize(definitions.Count());
  lines_.RecalcIDs(0);
  // The second bound keeps the loop inside the vector should it hold fewer lines than there are
  // definitions.
  for (std::uint32_t i = 0; i < definitions.Count() && i < lines_.Size(); ++i) {
    auto* line = dynamic_cast<TDisplayLine*>(lines_.GetByIndex(i));
    Hwinfo_ns::IHWInfo* info = definitions.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    if (!line) continue;
    // The mode is set before the parameter, since a mode change resets LineParm to 0 and would
    // wipe out the default parameter if it came second.
    line->SetPropertyUInt8(L"LineMode",
                           static_cast<std::uint8_t>(DisplayDefinitionValue(info, L"DefaultMode")));
    line->SetPropertyUInt16(
        L"LineParm", static_cast<std::uint16_t>(DisplayDefinitionValue(info, L"DefaultParams")));
  }
}

// The line count stands in only when there is no definition. A definition that lacks "Height"
// gives 1, however many lines the display has.
std::int32_t TDisplay::GetHeight() {
  Hwinfo_ns::IHWDisplay* definition = GetDefinition();
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  return static_cast<std::int32_t>(info ? DisplayDefinitionValue(info, L"Height")
                                        : lines_.Size());
}

std::uint32_t TDisplay::GetDisplayKind() {
  Hwinfo_ns::IHWDisplay* definition = GetDefinition();
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  // Read directly and not through DisplayDefinitionValue, so the fallback of 1 for a missing value
  // does not apply to the type.
  return info ? info->GetPropertyManager()->GetPropertyUInt32(L"Type") : 0;
}

// IDs appear as stored, so the display that GetDescription calls "Display 1" is 0 here. With two
// lines the text can read "Display: 0 Lines: 2|L0: 1,0|L1: 3,5".
std::wstring TDisplay::GetSummaryText() {
  std::wstring text = Platform::FormatW(L"Display: %d Lines: %d", static_cast<int>(GetID()),
                                        static_cast<int>(lines_.Size()));
  for (std::uint32_t i = 0; i < lines_.Size(); ++i)
    if (auto* line = dynamic_cast<TDisplayLine*>(lines_.GetByIndex(i)))
      text += Platform::FormatW(L"|L%d: %d,%d", static_cast<int>(line->GetID()),
                                static_cast<int>(line->GetPropertyUInt32(L"LineMode")),
                                static_cast<int>(line->GetPropertyUInt32(L"LineParm")));
  return text;
}

}  // namespace Mpd_ns

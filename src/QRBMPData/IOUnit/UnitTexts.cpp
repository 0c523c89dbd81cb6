// The texts of a unit: the words that name it, the user's names of its interfaces, its default
// label and the rules for a new one.
#include <iterator>

#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitTexts.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageTable.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// These two numbers link the rows of kTextMessages with the ShowMessageID calls in
// CheckLabelChange, so a number must stay the same in both places.
constexpr std::uint32_t kLabelInUse = 2701262918u;
constexpr std::uint32_t kAskAES67Rename = 1627521096u;
constexpr int kAnswerYes = 6;
constexpr int kRenameLevel = 2;
// Maximum depth of the walk from a unit to its top unit's texts: a broken file can make two
// units each other's parent.
constexpr int kMaxTopDepth = 8;

const Qrbinfo_ns::MessageTableEntry kTextMessages[] = {
    {kLabelInUse, L"This label is already used. Choose another unique label."},
    {kAskAES67Rename,
     L"Changing this label will change the announcement of provided AES67 streams. Existing "
     L"subscriptions will break and audio of that streams will be interrupted.\n\nDo you really "
     L"want to change the unit name?"},
};

// The static local registers the messages on the first call and not again. Messages shown by ID
// have to go through this function, so that their texts are registered before they are needed.
Qrbinfo_ns::TQRBInfoFormatter& TextLog() {
  static const bool registered = Qrbinfo_ns::InfoFormatter().RegisterMessages(
      kTextMessages, static_cast<int>(std::size(kTextMessages)));
  (void)registered;
  return Qrbinfo_ns::InfoFormatter();
}

// ---- what other parts of the model answer for the unit's texts

std::uint32_t UnitKindOf(TIOUnit* unit) { return unit->GetUnitKind(); }
std::wstring FaderAssignmentTextOf(TIOUnit* unit) { return unit->GetFaderAssignmentText(); }
// The console of the device that the unit belongs to.
IMPObject* ConsoleOf(TIOUnit* unit) {
  IBaseDevice* device = unit->GetDevice();
  return device ? device->FindUnitConsole(unit) : nullptr;
}
// Whether the unit's ports provide AES67 streams (signals of filter 0x80000011).
bool ProvidesAES67Streams(TIOUnit* unit) {
  TObjectsList streams;
  return unit->ListPortSignals(0, 0x80000011u, streams) != 0;
}

// A value of another type counts as an empty label, which CheckLabelChange accepts without a test
// for uniqueness.
std::wstring LabelTextOf(const TQRBPropertyData& value) {
  return value.GetType() == VT_LPWSTR ? value.GetText() : std::wstring();
}

// A unit of kind 7 takes the name of its top unit: below a unit of kind 3 it is a "Core". Without
// another top unit, or once depth reaches kMaxTopDepth, it is a "Module".
std::wstring TypeNameAt(TIOUnit* unit, int depth) {
  switch (UnitKindOf(unit)) {
    case 3:
    case 8: return L"Core";
    case 4: return L"I/O";
    case 5: return L"Console";
    case 7: {
      auto* top = dynamic_cast<TIOUnit*>(unit->GetTopUnit());
      if (top && top != unit && depth < kMaxTopDepth) return TypeNameAt(top, depth + 1);
      return L"Module";
    }
    default: return L"Module";
  }
}

// Puts a prefix chosen by kind in front of the unit's own description text. For kind 7 the prefix
// is the full description of the top unit: a top unit of kind 4 with text "A" and a unit with text
// "B" give "I/O A B".
std::wstring DescriptionAt(TIOUnit* unit, int flags, int depth) {
  std::wstring text;
  switch (UnitKindOf(unit)) {
    case 1:
    case 2:
    case 5:
    case 14:
      text = FaderAssignmentTextOf(unit) + L" ";
      // The console is optional: without one the text goes straight from the fader assignment to
      // the unit's own description.
      if (IMPObject* console = ConsoleOf(unit)) text += console->GetDescription(flags) + L".";
      break;
    case 3:
    case 8: text = L"Core "; break;
    case 4: text = L"I/O "; break;
    case 7: {
      auto* top = dynamic_cast<TIOUnit*>(unit->GetTopUnit());
      // A unit can be its own top unit, and the comparison ends the walk there; the depth limit
      // ends it for longer circles. In both cases the unit's own text remains.
      if (top && top != unit && depth < kMaxTopDepth)
        text = DescriptionAt(top, flags, depth + 1) + L" ";
      break;
    }
    default: break;
  }
  return text + unit->GetDescriptionText(false);
}

}  // namespace

// ---- one name text of an interface

TIOUnitInterfaceName::TIOUnitInterfaceName(IBlockObject* parent, std::uint32_t id)
    : TBlockObject(parent, id, false, 0), text_(this, 16, L"", 0, nullptr) {}

// Between BeginIO and EndIO this class handles the text alone. The port that the name belongs to
// is the object's ID and is not a value of its own here.
void TIOUnitInterfaceName::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"Text", &text_);
  EndIO(values);
}

// ---- the texts

TUnitTexts::TUnitTexts(TIOUnit& unit)
    : unit_(unit), interfaceNames_(static_cast<IBlockObject*>(&unit), 13, L"InterfaceNames", 0) {}

std::wstring TUnitTexts::GetTypeName() { return TypeNameAt(&unit_, 0); }

std::wstring TUnitTexts::GetDescription(int flags) { return DescriptionAt(&unit_, flags, 0); }

// Looks for the user's name first, then for the class name of the interface in the hardware
// database. The fixed text remains for a port with neither, and port 0 has no name at all.
std::wstring TUnitTexts::GetInterfaceName(std::uint32_t port) {
  if (port == 0) return std::wstring();
  if (auto* entry = dynamic_cast<TIOUnitInterfaceName*>(interfaceNames_.GetByID(port)))
    return entry->GetText().GetText();
  Hwinfo_ns::IHWInterface* interface = unit_.GetInterfaceAtPort(port);
  if (interface && interface->GetInfo()) return interface->GetInfo()->GetClassName();
  return L"(unknown ifc)";
}

// Returns whether the stored names have changed. An entry exists only for a name that differs from
// the interface's class name, which GetInterfaceName supplies by itself.
bool TUnitTexts::SetInterfaceName(std::uint32_t port, const std::wstring& name) {
  // The undo state has to be taken before the first change to the list, or it would already
  // contain the new name.
  unit_.SaveUndo(L"Set interface label", L"", L"", &interfaceNames_);
  std::wstring text = name;
  Hwinfo_ns::IHWInterface* interface = unit_.GetInterfaceAtPort(port);
  // Typing the default name is treated like clearing the name: for an interface of class "ABC",
  // the name "ABC" removes the entry, and GetInterfaceName still answers "ABC".
  if (interface && interface->GetInfo() && interface->GetInfo()->GetClassName() == text)
    text.clear();
  auto* entry = dynamic_cast<TIOUnitInterfaceName*>(interfaceNames_.GetByID(port));
  if (text.empty()) {
    if (!entry) return false;
    interfaceNames_.DeleteObject(entry);
    return true;
  }
  if (entry) {
    if (entry->GetText().GetText() == text) return false;
    entry->GetText().SetText(text);
    return true;
  }
  IBlockObject* added = interfaceNames_.InsertNew(-1);
  auto* fresh = dynamic_cast<TIOUnitInterfaceName*>(added);
  if (!fresh) return false;
  // The ID must be set to the port, because GetByID finds the entry through it the next time.
  fresh->SetID(port, 0);
  fresh->GetText().SetText(text);
  return true;
}

// Does nothing for a port without a name of its own. Unlike SetInterfaceName it saves no undo
// state.
void TUnitTexts::RemoveInterfaceName(std::uint32_t port) {
  if (IBlockObject* name = interfaceNames_.GetByID(port)) interfaceNames_.DeleteObject(name);
}

// Makes new entries in this unit's list, so later changes on one side do not reach the other. The
// source must be another unit's texts, since the own list is emptied before the source is read.
void TUnitTexts::CopyInterfaceNames(TUnitTexts& source) {
  interfaceNames_.Clear();
  for (std::uint32_t i = 0; i < source.interfaceNames_.Size(); ++i) {
    auto* from = dynamic_cast<TIOUnitInterfaceName*>(source.interfaceNames_.GetByIndex(i));
    auto* to = from ? dynamic_cast<TIOUnitInterfaceName*>(interfaceNames_.InsertNew(-1)) : nullptr;
    if (!to) continue;
    to->SetID(from->GetID(), 0);
    to->GetText().SetText(from->GetText().GetText());
  }
}

// Leaves an existing label alone. Otherwise the label is the part's class name with the unit's
// number in the device: class "ABC" and number 3 give "ABC-3". Number 0, or no device, leaves the
// bare class name.
void TUnitTexts::InitDefaultLabel() {
  if (!unit_.TMPObject::GetLabel()->GetText().empty()) return;
  Hwinfo_ns::IHWPartInfo* part = unit_.GetPartInfo();
  Hwinfo_ns::IHWInfo* info = part ? part->GetHWInfo() : nullptr;
  std::wstring text = info ? info->GetClassName() : std::wstring();
  if (!text.empty())
    if (IBaseDevice* device = unit_.GetDevice()) {
      std::uint32_t count = 0;
      const std::uint32_t number = device->GetUnitOrdinal(&unit_, MIXER_NONE, &count);
      if (number != 0) text += Platform::FormatW(L"-%d", static_cast<int>(number));
    }
  unit_.SetLabel(text);
}

// ---- label rules

void TUnitTexts::CheckLabelChange(TQRBPropertyData& newValue) {
  TIOUnit* unit = &unit_;
  const std::wstring text = LabelTextOf(newValue);
  const std::wstring old = unit->TMPObject::GetLabelText();
  auto* vector = dynamic_cast<IBOBaseVector*>(unit->GetParent());
  bool unique = true;
  // Compares with the other units in the same parent vector, by exact text. The unit itself is
  // left out, so setting its current label again is no conflict, and an empty label may occur more
  // than once.
  for (std::uint32_t i = 0; vector && !text.empty() && i < vector->Size(); ++i) {
    auto* other = dynamic_cast<TIOUnit*>(vector->GetByIndex(i));
    if (other && other != unit && other->TMPObject::GetLabelText() == text) unique = false;
  }
  if (!unique) {
    TextLog().ShowMessageID(kLabelInUse, L"O");
    newValue = TQRBPropertyData(old);
    return;
  }
  // The question stands last in the condition, so the user is asked only if a non-empty label
  // really changes and the unit provides streams. Any answer but yes restores the old label.
  if (!text.empty() && old != text && ProvidesAES67Streams(unit) &&
      TextLog().ShowMessageID(kAskAES67Rename, L"YN") != kAnswerYes)
    newValue = TQRBPropertyData(old);
}

// Runs once the new label is in place, so the current text comes from the unit and the old one
// from the event. The project's stream names are renamed only if the two differ.
void TUnitTexts::LabelChanged(const TQRBPropertyData& oldValue) {
  const std::wstring old = LabelTextOf(oldValue);
  const std::wstring current = unit_.TMPObject::GetLabelText();
  if (IMPProject* project = unit_.GetProject())
    if (old != current) project->RenameStreamNames(old, current, kRenameLevel);
}

// ---- the unit's text operations

std::wstring TIOUnit::GetTypeName() { return texts_->GetTypeName(); }

std::wstring TIOUnit::GetDescription(int flags) { return texts_->GetDescription(flags); }

bool TIOUnit::GetSearchProperties(TObjectsList& list) {
  // Units with a reserved ID offer no search properties; false tells the caller that nothing was
  // added to the list.
  if (HasReservedID()) return false;
  list.Add(TListObject(L"Type, LocationID"));
  return true;
}

std::wstring TIOUnit::GetInterfaceName(std::uint32_t port) { return texts_->GetInterfaceName(port); }

bool TIOUnit::SetInterfaceName(std::uint32_t port, const std::wstring& text) {
  return texts_->SetInterfaceName(port, text);
}

void TIOUnit::InitDefaultLabel() { texts_->InitDefaultLabel(); }

// Static, so that it can serve as a plain callback. The self pointer is cast straight from void*,
// so it must have been registered as a TIOUnit pointer and not as one to a base class.
void TIOUnit::BeforeLabelChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                TQRBPropertyData& newValue, int eventKind) {
  if (eventKind == PROP_EVENT_BEFORE_CHANGE)
    static_cast<TIOUnit*>(self)->texts_->CheckLabelChange(newValue);
}

void TIOUnit::AfterLabelChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                               TQRBPropertyData&, int eventKind) {
  // Other event kinds are ignored: before the change the unit would still return the old label,
  // and LabelChanged would see no difference.
  if (eventKind == PROP_EVENT_AFTER_CHANGE)
    static_cast<TIOUnit*>(self)->texts_->LabelChanged(oldValue);
}

}  // namespace Mpd_ns

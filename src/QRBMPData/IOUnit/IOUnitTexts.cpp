// What the editor, the device and the fitter ask of a unit beyond its stored form: the texts
// that name it and its interfaces, the rules for its label, copying and the steps after
// reading, level texts and headroom, its answers as a DSP module, channel groups, the fitter's
// words and the function-block checks.
#include <iterator>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Parts/FunctionBlockChecker.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageTable.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Stands for a constant that has no value. It is a large positive number, so a test for negative
// values does not catch it, and adding it to another value can overflow. Callers of GetConst
// compare with it before they calculate.
constexpr std::int32_t kUnitConstUndefined = 0x7FFFFFFA;
// This ID and the next one tie the entries of kTextMessages to the ShowMessageID calls in
// BeforeLabelChange, so both places have to use the same constant.
constexpr std::uint32_t kLabelInUse = 2701262918u;
constexpr std::uint32_t kAskAES67Rename = 1627521096u;
// The rename goes ahead on this answer alone; another result of the question, whatever it is,
// keeps the old label.
constexpr int kAnswerYes = 6;
constexpr int kRenameLevel = 2;
constexpr std::int8_t kHeadroomUnset = -127;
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

Qrbinfo_ns::TQRBInfoFormatter& TextLog() {
  // A function-local static runs its initialiser once, on the first call, so the texts are
  // registered before the first message is shown and are not registered again later.
  static const bool registered = Qrbinfo_ns::InfoFormatter().RegisterMessages(
      kTextMessages, static_cast<int>(std::size(kTextMessages)));
  (void)registered;
  return Qrbinfo_ns::InfoFormatter();
}

// ---- what other parts of the model answer for the unit's texts and copies

std::uint32_t UnitKindOf(TIOUnit* unit) { return unit->GetUnitKind(); }
std::wstring FaderAssignmentTextOf(TIOUnit* unit) { return unit->GetFaderAssignmentText(); }
// The console of the device that the unit belongs to.
IMPObject* ConsoleOf(TIOUnit* unit) {
  IBaseDevice* device = unit->GetDevice();
  return device ? device->FindUnitConsole(unit) : nullptr;
}
// Whether the unit's ports provide AES67 streams (signals of filter 0x80000011).
bool ProvidesAES67Streams(TIOUnit* unit) {
  // The signals themselves are not used; the list exists to receive them, and a nonzero result of
  // the call is the answer.
  TObjectsList streams;
  return unit->ListPortSignals(0, 0x80000011u, streams) != 0;
}
// The interface mapping and states of the unit's part for its mode.
void MapInterfacesAfterRead(TIOUnit* unit) {
  Hwinfo_ns::IHWInfoDB* database = unit->GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  // Without a database or a part there is nothing to list, and the unit keeps the interface
  // mapping it had.
  if (!database || !part) return;
  TObjectsList interfaces;
  database->ListInterfaces(part, unit->GetModeBits(), interfaces, unit);
  // Both calls work on the same list, mapping first and states second.
  unit->MapInterfaces(interfaces);
  unit->InitInterfaceStates(interfaces);
}
// Whether the channel's first audio ID is an output.
bool ChannelIsOutput(TIOUnit* unit, IMPObject* channel) {
  return unit->AudioBuilder().IsOutputChannel(channel);
}

// ---- helpers

std::wstring LabelTextOf(const TQRBPropertyData& value) {
  // A value that is not text reads as an empty label, which the label rules let through without a
  // uniqueness test or a question.
  return value.GetType() == VT_LPWSTR ? value.GetText() : std::wstring();
}

// Kind 7 has no name of its own and borrows the one of its top unit, so a kind 7 unit below a core
// reads "Core". If two such units name each other as top, depth rises from 0 to 8 and the ninth
// call falls back to "Module".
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

// Builds a prefix that depends on the kind and appends the unit's own description text. For kind 7
// the prefix is the whole description of the top unit: with the texts "X" for a core and "Y" for
// the unit below it, the result is "Core X Y".
std::wstring DescriptionAt(TIOUnit* unit, int flags, int depth) {
  std::wstring text;
  switch (UnitKindOf(unit)) {
    case 1:
    case 2:
    case 5:
    case 14:
      text = FaderAssignmentTextOf(unit) + L" ";
      // A unit without a console still gets the fader assignment text and the space, just not the
      // console's part.
      if (IMPObject* console = ConsoleOf(unit)) text += console->GetDescription(flags) + L".";
      break;
    case 3:
    case 8: text = L"Core "; break;
    case 4: text = L"I/O "; break;
    case 7: {
      // The cast gives null when the top is not a TIOUnit. That case, a unit that is its own top,
      // and a walk that has reached the depth limit leave the prefix empty.
      auto* top = dynamic_cast<TIOUnit*>(unit->GetTopUnit());
      if (top && top != unit && depth < kMaxTopDepth)
        text = DescriptionAt(top, flags, depth + 1) + L" ";
      break;
    }
    default: break;
  }
  return text + unit->GetDescriptionText(false);
}

// Replaces the elements of target by copies of source's, with the same IDs.
void TakeOverList(TMPObjectVec& target, TMPObjectVec& source) {
  // The old elements go before the first copy is made, so target and source must be different
  // lists. AssignFrom ensures this by refusing to copy a unit onto itself.
  target.Clear();
  for (std::uint32_t i = 0; i < source.Size(); ++i) {
    auto* from = dynamic_cast<IMPObject*>(source.GetByIndex(i));
    if (!from) continue;
    IMPObject* to = target.InsertNewObject(-1);
    if (!to) continue;
    // The copy gets its source's ID explicitly, because an ID given at insertion need not match
    // and lookups by ID would then miss the element.
    to->AsBO()->SetID(from->AsBO()->GetID(), 0);
    if (auto* model = dynamic_cast<TMPObject*>(to)) model->CopyFrom(from, nullptr);
  }
}

// What a subtree of block objects adds up to in the model's subtree count.
std::uint32_t SubtreeCount(IBlockObject* object) {
  // Adds up the children but not the object itself. Model objects answer through GetSubtreeWeight,
  // which for a unit covers its descendants too; other block objects, such as plain containers,
  // add nothing themselves and are walked through. A container with three children of weight 1
  // therefore gives 3.
  std::uint32_t count = 0;
  TBoPtrQueue* children = object ? object->GetChildList() : nullptr;
  if (!children) return 0;
  for (IBlockObject* child : *children) {
    if (!child) continue;
    if (auto* model = dynamic_cast<TMPObject*>(child)) count += model->GetSubtreeWeight();
    else count += SubtreeCount(child);
  }
  return count;
}

}  // namespace

// ---- texts

std::wstring TIOUnit::GetTypeName() { return TypeNameAt(this, 0); }

std::wstring TIOUnit::GetDescription(int flags) { return DescriptionAt(this, flags, 0); }

bool TIOUnit::GetSearchProperties(TObjectsList& list) {
  // Units with a reserved ID offer no search properties, and the list stays as it was.
  if (HasReservedID()) return false;
  list.Add(TListObject(L"Type, LocationID"));
  return true;
}

// Looks for a name in three steps: the label stored for the port, then the class name of the
// interface at that port, then a fixed placeholder. Port 0 gives an empty text before the search
// starts.
std::wstring TIOUnit::GetInterfaceName(std::uint32_t port) {
  if (port == 0) return std::wstring();
  if (auto* entry = dynamic_cast<TIOUnitInterfaceName*>(interfaceNames_.GetByID(port)))
    return entry->GetText().GetText();
  Hwinfo_ns::IHWInterface* interface = GetInterfaceAtPort(port);
  if (interface && interface->GetInfo()) return interface->GetInfo()->GetClassName();
  return L"(unknown ifc)";
}

// Stores labels that differ from the default and nothing else, and returns whether the stored
// names changed. If the class name is "Line", setting "Line" or an empty text removes the entry,
// and GetInterfaceName then answers "Line" from the interface itself.
bool TIOUnit::SetInterfaceName(std::uint32_t port, const std::wstring& name) {
  // The undo state has to be taken before the list is touched. It is also taken when the call
  // later finds nothing to change and returns false.
  SaveUndo(L"Set interface label", L"", L"", &interfaceNames_);
  std::wstring text = name;
  Hwinfo_ns::IHWInterface* interface = GetInterfaceAtPort(port);
  // A label equal to the class name is treated like an empty one, so the default is not frozen
  // into the stored data.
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
  // The port number serves as the entry's ID; this is what lets GetByID(port) find the label again
  // here and in GetInterfaceName.
  fresh->SetID(port, 0);
  fresh->GetText().SetText(text);
  return true;
}

void TIOUnit::InitDefaultLabel() {
  // A label that is already there is kept, so calling this again does not overwrite a user's
  // choice.
  if (!TMPObject::GetLabel()->GetText().empty()) return;
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  Hwinfo_ns::IHWInfo* info = part ? part->GetHWInfo() : nullptr;
  std::wstring text = info ? info->GetClassName() : std::wstring();
  if (!text.empty())
    if (IBaseDevice* device = GetDevice()) {
      std::uint32_t count = 0;
      const std::uint32_t number = device->GetUnitOrdinal(this, MIXER_NONE, &count);
      // An ordinal of 0 adds no suffix. A class name "Mic" with ordinal 3 becomes "Mic-3".
      if (number != 0) text += Platform::FormatW(L"-%d", static_cast<int>(number));
    }
  SetLabel(text);
}

// ---- label rules

void TIOUnit::BeforeLabelChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                TQRBPropertyData& newValue, int eventKind) {
  // Runs before the new label is stored and can veto it by writing the old text back into
  // newValue. Other event kinds are ignored.
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  auto* unit = static_cast<TIOUnit*>(self);
  const std::wstring text = LabelTextOf(newValue);
  // At this point the unit still holds its previous label, which is the text a veto restores.
  const std::wstring old = unit->TMPObject::GetLabel()->GetText();
  auto* vector = dynamic_cast<IBOBaseVector*>(unit->GetParent());
  bool unique = true;
  // Compares with the other units in the same parent vector. Empty labels may repeat, and a unit
  // whose parent is not such a vector has no siblings to clash with. The unit itself is skipped,
  // so setting its own label again is no duplicate.
  for (std::uint32_t i = 0; vector && !text.empty() && i < vector->Size(); ++i) {
    auto* other = dynamic_cast<TIOUnit*>(vector->GetByIndex(i));
    if (other && other != unit && other->TMPObject::GetLabel()->GetText() == text) unique = false;
  }
  // A duplicate ends the check here, so the user does not get the stream question for a label that
  // is refused anyway.
  if (!unique) {
    TextLog().ShowMessageID(kLabelInUse, L"O");
    newValue = TQRBPropertyData(old);
    return;
  }
  // The order of the conditions matters: the signals are listed just for a real change to a
  // non-empty label, and the question appears just when streams exist.
  if (!text.empty() && old != text && ProvidesAES67Streams(unit) &&
      TextLog().ShowMessageID(kAskAES67Rename, L"YN") != kAnswerYes)
    newValue = TQRBPropertyData(old);
}

void TIOUnit::AfterLabelChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                               TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* unit = static_cast<TIOUnit*>(self);
  const std::wstring old = LabelTextOf(oldValue);
  // Reads the label as stored after the change. If BeforeLabelChange put the old text back, both
  // texts are equal and no stream name is touched.
  const std::wstring current = unit->TMPObject::GetLabel()->GetText();
  (void)newValue;
  if (IMPProject* project = unit->GetProject())
    if (old != current) project->RenameStreamNames(old, current, kRenameLevel);
}

// ---- copy and read

bool TIOUnit::AssignFrom(IQRBEditObject* object) {
  auto* source = dynamic_cast<TIOUnit*>(object);
  // Copying a unit onto itself would clear its lists before their elements could be read.
  if (!source || source == this) return false;
  TakeOverKeysFrom(source);
  TakeOverList(channels_, source->channels_);
  TakeOverList(gpis_, source->gpis_);
  TakeOverList(gpos_, source->gpos_);
  TakeOverList(displays_, source->displays_);
  TakeOverList(faderEncoders_, source->faderEncoders_);
  // Interface names are not copied through TakeOverList: ID and text are taken over by hand, and
  // the ID must survive because it is the port number.
  interfaceNames_.Clear();
  for (std::uint32_t i = 0; i < source->interfaceNames_.Size(); ++i) {
    auto* from = dynamic_cast<TIOUnitInterfaceName*>(source->interfaceNames_.GetByIndex(i));
    auto* to = from ? dynamic_cast<TIOUnitInterfaceName*>(interfaceNames_.InsertNew(-1)) : nullptr;
    if (!to) continue;
    to->SetID(from->GetID(), 0);
    to->GetText().SetText(from->GetText().GetText());
  }
  TObjectsList names;
  for (const wchar_t* name :
       {L"DefaultView", L"AccessView", L"TFTGroup", L"LocationID", L"MaxLevelIn", L"MaxLevelOut"})
    names.Add(TListObject(name));
  CopyValuesByName(source, names, true, false);
  // A master fader setting is taken over as it stands. With another source setting the copy falls
  // back to PFADER_FROM_MOUNT and mixer 0 instead of inheriting the source's assignment.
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
  // The base class finishes its own reading first; the steps below then work on the unit it leaves
  // behind.
  TMPXMLObject::AfterRead(filter);
  MapInterfacesAfterRead(this);
  if (typeID_ == UNIT_TYPE_CHECKED_CHANNELS) PurgeChannels();
  IBaseDevice* device = GetDevice();
  if (device) {
    device->NoteUnitConsole(this);
    device->ResetFittingState();
  }
  // The signature is stored as the last step, so it describes the unit after interface mapping and
  // the possible channel purge.
  AudioBuilder().StoreSignalSignature(this, GetSignalSignature());
}

// ---- levels

void TIOUnit::AfterMaxLevelInChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                    TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* unit = static_cast<TIOUnit*>(self);
  // The headroom limit applies to this one unit type; others keep their channel values when the
  // level changes.
  if (unit->typeID_ != 581) return;
  const std::int32_t maxDBu = unit->GetConst(L"RESOURCE.MAX_DBU");
  if (maxDBu == kUnitConstUndefined) return;
  // The value is narrowed to a signed byte, the width in which MaxLevelIn is read elsewhere, so
  // negative levels keep their sign.
  const std::int32_t level = static_cast<std::int8_t>(newValue.ToInt32());
  for (IMPObject* channel : unit->ListAllChannels()) {
    if (ChannelIsOutput(unit, channel)) continue;
    IQRBPropertyManager* properties = channel->AsPM();
    const std::int32_t headroom = properties->GetPropertyInt8(L"Headroom");
    // Headroom and input level together may not exceed the unit's maximum. With a maximum of 24, a
    // level of 10 and a headroom of 20, the sum 30 is too high and the headroom drops to 14. Lower
    // values stay, so reducing the level later does not raise the headroom again.
    if (headroom + level > maxDBu)
      properties->SetPropertyInt8(L"Headroom", static_cast<std::int8_t>(maxDBu - level));
  }
}

std::wstring TIOUnit::GetLevelText(IMPObject* channel, std::int32_t value) {
  if (!channel) return L"(unknown)";
  IQRBPropertyManager* properties = channel->AsPM();
  return FormatLevelText(this, properties->GetPropertyUInt32(L"IOType"),
                         properties->GetPropertyInt8(L"MaxLevel"), ChannelIsOutput(this, channel),
                         value);
}

// Chooses the wording by I/O type t. The direction decides the order in which the levels are
// named: outputs start from the internal level, inputs end with it. The unit is needed for type 17
// alone and may be null.
std::wstring TIOUnit::FormatLevelText(TIOUnit* unit, std::uint32_t t, std::int32_t max, bool out,
                                      std::int32_t v) {
  switch (t) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 38:
      // These types also show dBu, derived as max plus v. With max 20 and v -10 an output reads
      // "0dBint=-10dBFS=10dBu" and an input "10dBu=-10dBFS=0dBint".
      return out ? Platform::FormatW(L"0dBint=%ddBFS=%ddBu", v, max + v)
                 : Platform::FormatW(L"%ddBu=%ddBFS=0dBint", max + v, v);
    // Here v is the dBu figure itself and the dBFS figure comes from the unit's MaxLevelIn: v 4
    // and a maximum of 18 give "4dBu=-18dBFS=0dBint". Without a unit, -1 stands in for the
    // maximum.
    case 17: {
      const std::int32_t maxIn = unit ? unit->GetPropertyInt8(L"MaxLevelIn") : -1;
      return Platform::FormatW(L"%ddBu=%ddBFS=0dBint", v, -maxIn);
    }
    // These types use one wording for both directions, so out has no effect.
    case 24:
    case 25:
    case 27:
    case 28: return Platform::FormatW(L"%ddBFS = 0dBint", v);
    default: break;
  }
  const bool plain = t == 1 || t == 2 || (t >= 12 && t <= 16) || (t >= 18 && t <= 23) || t == 26 ||
                     (t >= 29 && t <= 37);
  if (plain)
    return out ? Platform::FormatW(L"0dBint=%ddBFS", v) : Platform::FormatW(L"%ddBFS=0dBint", v);
  return Platform::FormatW(L"(TODO type=%d, see %s, %d )", static_cast<int>(t), L"IOUnit", 4273);
}

std::vector<IMPObject*> TIOUnit::ListAllChannels() {
  // Every audio channel of every port, in the unit's channel order.
  std::vector<IMPObject*> channels;
  for (std::uint32_t i = 0; i < channels_.Size(); ++i) {
    IBlockObject* element = channels_.GetByIndex(i);
    // The element is checked before the cast, because dynamic_cast reads the object's type
    // information. Elements that fail are left out, so positions in the result can differ from
    // positions in channels_.
    if (!element || !IBlockObject::IsBlockObject(element, "TIOUnit::ListAllChannels")) continue;
    if (auto* channel = dynamic_cast<IMPObject*>(element)) channels.push_back(channel);
  }
  // The pointers refer to the elements of channels_ and are not copies, so the result must not be
  // used after that list is cleared or rebuilt.
  return channels;
}

// Takes the first set headroom among channels of the given types as reference and stops at the
// first later channel that differs: 3, 3, 5 gives true at the third. With no matching channel, or
// just one, the answer is false.
bool TIOUnit::HasMixedHeadroom(const std::set<std::uint32_t>& ioTypes) {
  bool haveReference = false;
  std::int32_t reference = 0;
  for (IMPObject* channel : ListAllChannels()) {
    IQRBPropertyManager* properties = channel->AsPM();
    if (!ioTypes.count(properties->GetPropertyUInt32(L"IOType"))) continue;
    const std::int32_t headroom = properties->GetPropertyInt8(L"Headroom");
    if (!haveReference) {
      // An unset headroom cannot become the reference, so the search for one goes on with the next
      // channel.
      if (headroom != kHeadroomUnset) {
        reference = headroom;
        haveReference = true;
      }
    } else if (headroom != reference) {
      return true;
    }
  }
  return false;
}

// ---- DSP module

std::int32_t TIOUnit::GetDSPCount() {
  // An undefined or negative count would make every caller loop over 2^31 slots.
  const std::int32_t count = GetConst(L"RESOURCE.DSP_COUNT");
  return count == kUnitConstUndefined || count < 0 ? 0 : count;
}

TDSPModuleChannels TIOUnit::GetDSPModuleChannels() {
  TDSPModuleChannels channels;
  const std::int32_t count = GetDSPCount();
  // The constants are numbered from 1, so the loop includes count itself. An undefined limit adds
  // nothing to its sum, and a count of 0 returns the record as constructed.
  for (std::int32_t n = 1; n <= count; ++n) {
    const std::int32_t in = GetConst(Platform::FormatW(L"RESOURCE.DSP%d_MAX_CH_IN", n),
                                     static_cast<IMPObject*>(nullptr), 0, 0);
    const std::int32_t out = GetConst(Platform::FormatW(L"RESOURCE.DSP%d_MAX_CH_OUT", n),
                                      static_cast<IMPObject*>(nullptr), 0, 0);
    if (in != kUnitConstUndefined) channels.inputs += in;
    if (out != kUnitConstUndefined) channels.outputs += out;
  }
  return channels;
}

// The slot counts from 0 while the constant names count from 1, so slot 0 reads the DSP1
// constants.
TDSPResource TIOUnit::GetDSPResources(std::uint32_t slot) {
  // The position of a key here is the index its value gets in the record, so the order must match
  // the value indices of TDSPResource.
  static const wchar_t* const kKeys[TDSPResource::VALUE_COUNT] = {
      L"RESOURCE.DSP%d_MAX_PMEM",  L"RESOURCE.DSP%d_MAX_DMEM",  L"RESOURCE.DSP%d_MAX_SDRAM",
      L"RESOURCE.DSP%d_MAX_TICKS", L"RESOURCE.DSP%d_MAX_COUNT", L"RESOURCE.DSP%d_IGNORE",
      L"RESOURCE.DSP%d_MAX_CH_IN", L"RESOURCE.DSP%d_MAX_CH_OUT"};
  TDSPResource record;
  for (int i = 0; i < TDSPResource::VALUE_COUNT; ++i) {
    const std::int32_t value = GetConst(Platform::FormatW(kKeys[i], static_cast<int>(slot + 1)),
                                        static_cast<IMPObject*>(nullptr), 0, 0);
    // An undefined constant leaves the record's initial value in place.
    if (value != kUnitConstUndefined) record.values[i] = value;
  }
  return record;
}

// ---- channel groups

bool TIOUnit::SetChGroupSRC(std::uint32_t group, std::uint8_t value) {
  bool changed = false;
  // Goes through the whole channel list without stopping at the first success, so the full group
  // gets the value. A result of PROP_SET_UNCHANGED also counts, so true does not prove that a
  // stored value differs from before.
  for (IMPObject* channel : ListAllChannels())
    if (channel->AsPM()->GetPropertyUInt32(L"ChGroup") == group)
      changed |= channel->AsPM()->SetPropertyUInt8(L"SRC", value) >= PROP_SET_UNCHANGED;
  return changed;
}

bool TIOUnit::SetChGroupAudioGroup(std::uint32_t group, std::uint8_t value) {
  bool changed = false;
  for (IMPObject* channel : ListAllChannels())
    if (channel->AsPM()->GetPropertyUInt32(L"ChGroup") == group)
      changed |= channel->AsPM()->SetPropertyUInt8(L"AudioGroup", value) >= PROP_SET_UNCHANGED;
  return changed;
}

// Condenses a group into 0 for no channel with SRC, 1 for all of them and 2 for a mixture. This
// reading relies on SRC being 0 or 1: the values 1, 1, 0 give sum 2 and count 3, hence 2.
std::uint8_t TIOUnit::GetChGroupSRCState(std::uint32_t group) {
  std::uint32_t sum = 0;
  std::uint32_t count = 0;
  for (IMPObject* channel : ListAllChannels())
    if (channel->AsPM()->GetPropertyUInt32(L"ChGroup") == group) {
      sum += channel->AsPM()->GetPropertyUInt8(L"SRC");
      ++count;
    }
  // Also covers a group without channels, where sum and count are both 0 and would otherwise
  // compare as equal.
  if (sum == 0) return 0;
  return sum == count ? 1 : 2;
}

// ---- fitter answers

std::int32_t TIOUnit::GetChannelBalance(std::uint32_t direction) {
  // These two types answer with fixed numbers, 32 for direction 0 and 0 for others. The remaining
  // types report the number of audio IDs they provide as a negative value.
  if (typeID_ == 403 || typeID_ == 404) return direction == 0 ? 32 : 0;
  return -AudioBuilder().CountProvidedAudioIDs(this, direction);
}

std::uint32_t TIOUnit::GetSubtreeWeight() {
  // A unit with a child ID weighs nothing, and its descendants are left out with it.
  if (childId_ != 0) return 0;
  // The 1 is the unit itself. SubtreeCount calls this method again for units further down, so the
  // two recurse through the tree together.
  return 1 + SubtreeCount(this);
}

// Succeeds when both a and c are found. The outputs are written along the way, so after a false
// result b may already be set, and one of the other two as well; callers must check the result
// before using them.
bool TIOUnit::Get48VLogicIDs(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  IBaseDevice* device = GetDevice();
  // Logic IDs are taken from a completed fitting, so another state ends the call before the
  // outputs are touched.
  if (!device || device->UpdateHWFitting(false) != FITSTATE_FITTED) return false;
  Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter();
  if (!fitter) return false;
  const std::wstring name = L"RESOURCE.POWER48V";
  b = fitter->GetLogicID(GetID(), name, Hwinfo_ns::HWFIT_LOGIC_48V_STATE);
  TObjectsList cloud;
  device->GetResourceCloud(GetID(), &cloud, name, false);
  bool haveA = false;
  bool haveC = false;
  // The first matching unit wins for each role, one unit can fill both, and the loop ends as soon
  // as both are found.
  for (std::uint32_t i = 0; i < cloud.Count() && !(haveA && haveC); ++i) {
    const auto unit = static_cast<std::uint32_t>(cloud.GetItem(i).GetValue());
    if (!haveC && fitter->Test48VFirst(unit, name)) {
      c = fitter->GetLogicID(unit, name, Hwinfo_ns::HWFIT_LOGIC_48V_SUPPLY);
      haveC = true;
    }
    if (!haveA && fitter->Test48VSecond(unit, name)) {
      a = fitter->GetLogicID(unit, name, Hwinfo_ns::HWFIT_LOGIC_48V_SWITCH);
      haveA = true;
    }
  }
  return haveA && haveC;
}

// ---- checks

std::vector<Hwinfo_ns::TFunctionBlockFinding> TIOUnit::RunFunctionBlockChecks(std::int32_t a,
                                                                              std::int32_t b,
                                                                              std::int32_t c) {
  std::vector<Hwinfo_ns::TFunctionBlockFinding> findings;
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  // Units with a reserved ID or without a part have no findings.
  if (HasReservedID() || !part) return findings;
  Hwinfo_ns::IFunctionBlockChecker& checker = Hwinfo_ns::FunctionBlockCheckerOf(GetHWInfoDB());
  const std::wstring name = GetName();
  for (std::uint32_t bit = 0; bit < 32; ++bit) {
    // Runs the checks once per mode bit that is set: modeBits_ 5 leads to runs for bits 0 and 2.
    // The unsigned 1u keeps the shift valid for bit 31.
    if ((modeBits_ & (1u << bit)) == 0) continue;
    for (Hwinfo_ns::TFunctionBlockFinding& finding :
         checker.RunFunctionBlockChecks(part, bit, a, b, c)) {
      // The finding's text serves as the format pattern and the unit's name as its argument, so
      // the text must be formatted before it is handed on.
      finding.text = Platform::FormatW(finding.text.c_str(), name.c_str());
      findings.push_back(std::move(finding));
    }
  }
  return findings;
}

void TIOUnit::ReportFunctionBlockChecks(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::vector<Hwinfo_ns::TFunctionBlockFinding> findings = RunFunctionBlockChecks(a, b, c);
  if (findings.empty()) return;
  IMPProject* project = GetProject();
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  // Without a project or its extra data the findings have nowhere to go and are dropped.
  if (!extra) return;
  for (const Hwinfo_ns::TFunctionBlockFinding& finding : findings)
    extra->AddResultInfo(finding.level, finding.kind, finding.text);
}

std::uint32_t TIOUnit::ListFunctionBlockChecks(std::int32_t a, std::int32_t b, std::int32_t c,
                                               TObjectsList* list) {
  const std::vector<Hwinfo_ns::TFunctionBlockFinding> findings = RunFunctionBlockChecks(a, b, c);
  // The list is optional: with null the checks still run and the caller gets just the number of
  // findings.
  if (list)
    for (const Hwinfo_ns::TFunctionBlockFinding& finding : findings)
      list->Add(TListObject(static_cast<std::int32_t>(GetID()), finding.text, finding.value));
  return static_cast<std::uint32_t>(findings.size());
}

}  // namespace Mpd_ns

// The unit's channels as levels and converters see them: level texts and headroom, its
// answers as a DSP module, and the switches of its channel groups.
#include <set>

#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/IOUnit/IOUnit.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// GetConst results are compared with this marker before any arithmetic, because a missing constant
// would otherwise act as a limit or size of about two billion.
constexpr std::int32_t kLevelConstUndefined = 0x7FFFFFFA;
constexpr std::int8_t kHeadroomUnset = -127;

// Whether the channel's first audio ID is an output.
bool ChannelIsOutput(TIOUnit* unit, IMPObject* channel) {
  return unit->AudioBuilder().IsOutputChannel(channel);
}

}  // namespace

// ---- levels

void TIOUnit::AfterMaxLevelInChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                    TQRBPropertyData& newValue, int eventKind) {
  // Inputs of a type 581 unit keep headroom plus input level within RESOURCE.MAX_DBU. Only
  // headrooms that break the limit are lowered, and a lower level later does not raise them again.
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* unit = static_cast<TIOUnit*>(self);
  if (unit->typeID_ != 581) return;
  const std::int32_t maxDBu = unit->GetConst(L"RESOURCE.MAX_DBU");
  if (maxDBu == kLevelConstUndefined) return;
  // Only the low byte counts, read as signed, so a stored 250 means -6.
  const std::int32_t level = static_cast<std::int8_t>(newValue.ToInt32());
  for (IMPObject* channel : unit->ListAllChannels()) {
    if (ChannelIsOutput(unit, channel)) continue;
    IQRBPropertyManager* properties = channel->AsPM();
    const std::int32_t headroom = properties->GetPropertyInt8(L"Headroom");
    // With a maximum of 24 and a level of 18, a headroom of 10 makes 28 and is cut to 6, while a
    // headroom of 6 stays.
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

// The IOType picks the wording, and outputs read from the internal level outwards, inputs the
// other way round. The unit is needed for type 17 alone and may be null.
std::wstring TIOUnit::FormatLevelText(TIOUnit* unit, std::uint32_t t, std::int32_t max, bool out,
                                      std::int32_t v) {
  switch (t) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 38:
      // With max 18 and v -9, an output reads "0dBint=-9dBFS=9dBu".
      return out ? Platform::FormatW(L"0dBint=%ddBFS=%ddBu", v, max + v)
                 : Platform::FormatW(L"%ddBu=%ddBFS=0dBint", max + v, v);
    // Here v is already the dBu figure, and the dBFS figure is the unit's negated MaxLevelIn: 15
    // gives -15dBFS. Both max and the direction are ignored.
    case 17: {
      const std::int32_t maxIn = unit ? unit->GetPropertyInt8(L"MaxLevelIn") : -1;
      return Platform::FormatW(L"%ddBu=%ddBFS=0dBint", v, -maxIn);
    }
    case 24:
    case 25:
    case 27:
    case 28: return Platform::FormatW(L"%ddBFS = 0dBint", v);
    default: break;
  }
  // Types 0, 8 to 11 and above 38 match neither the switch nor these ranges and reach the last
  // return.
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
    if (!element || !IBlockObject::IsBlockObject(element, "TIOUnit::ListAllChannels")) continue;
    // Elements that fail either test are dropped, so callers can use each returned pointer without
    // a null check.
    if (auto* channel = dynamic_cast<IMPObject*>(element)) channels.push_back(channel);
  }
  return channels;
}

bool TIOUnit::HasMixedHeadroom(const std::set<std::uint32_t>& ioTypes) {
  bool haveReference = false;
  std::int32_t reference = 0;
  for (IMPObject* channel : ListAllChannels()) {
    IQRBPropertyManager* properties = channel->AsPM();
    if (!ioTypes.count(properties->GetPropertyUInt32(L"IOType"))) continue;
    const std::int32_t headroom = properties->GetPropertyInt8(L"Headroom");
    // The first matching channel with a set headroom gives the reference: 6, 6, 3 returns true at
    // the 3. If no channel matches, or all are unset, the result is false.
    if (!haveReference) {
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
  return count == kLevelConstUndefined || count < 0 ? 0 : count;
}

TDSPModuleChannels TIOUnit::GetChannelCapacity() {
  TDSPModuleChannels channels;
  const std::int32_t count = GetDSPCount();
  for (std::int32_t n = 1; n <= count; ++n) {
    const std::int32_t in = GetConst(Platform::FormatW(L"RESOURCE.DSP%d_MAX_CH_IN", n),
                                     static_cast<IMPObject*>(nullptr), 0, 0);
    const std::int32_t out = GetConst(Platform::FormatW(L"RESOURCE.DSP%d_MAX_CH_OUT", n),
                                      static_cast<IMPObject*>(nullptr), 0, 0);
    // An undefined constant adds nothing, so one DSP without a limit cannot swamp the sum.
    if (in != kLevelConstUndefined) channels.inputs += in;
    if (out != kLevelConstUndefined) channels.outputs += out;
  }
  return channels;
}

TDSPResource TIOUnit::GetDSPResources(std::uint32_t slot) {
  // The order of the keys is the index order of record.values, so both must change together.
  static const wchar_t* const kKeys[TDSPResource::VALUE_COUNT] = {
      L"RESOURCE.DSP%d_MAX_PMEM",  L"RESOURCE.DSP%d_MAX_DMEM",  L"RESOURCE.DSP%d_MAX_SDRAM",
      L"RESOURCE.DSP%d_MAX_TICKS", L"RESOURCE.DSP%d_MAX_COUNT", L"RESOURCE.DSP%d_IGNORE",
      L"RESOURCE.DSP%d_MAX_CH_IN", L"RESOURCE.DSP%d_MAX_CH_OUT"};
  TDSPResource record;
  for (int i = 0; i < TDSPResource::VALUE_COUNT; ++i) {
    // Slots count from 0 but the part's keys from 1: slot 0 reads RESOURCE.DSP1_MAX_PMEM.
    const std::int32_t value = GetConst(Platform::FormatW(kKeys[i], static_cast<int>(slot + 1)),
                                        static_cast<IMPObject*>(nullptr), 0, 0);
    // An undefined constant leaves the record's initial value in place.
    if (value != kLevelConstUndefined) record.values[i] = value;
  }
  return record;
}

// ---- channel groups

bool TIOUnit::SetChGroupSRC(std::uint32_t group, std::uint8_t value) {
  // The |= does not short-circuit, so every channel of the group is written even after one write
  // has succeeded. A group without channels returns false.
  bool changed = false;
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

// Returns 0 when no channel of the group has SRC set or the group is empty, 1 when all have it,
// and 2 when they differ.
std::uint8_t TIOUnit::GetChGroupSRCState(std::uint32_t group) {
  std::uint32_t sum = 0;
  std::uint32_t count = 0;
  for (IMPObject* channel : ListAllChannels())
    if (channel->AsPM()->GetPropertyUInt32(L"ChGroup") == group) {
      sum += channel->AsPM()->GetPropertyUInt8(L"SRC");
      ++count;
    }
  if (sum == 0) return 0;
  // This relies on SRC being 0 or 1: values 1, 1, 0 give sum 2 against count 3, hence 2.
  return sum == count ? 1 : 2;
}

}  // namespace Mpd_ns

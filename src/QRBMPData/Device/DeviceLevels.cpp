// The device's reference levels and the headroom they give the I/O channels of its units.
#include <algorithm>

#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::int8_t kDefaultLevelDigital = -9;
constexpr std::int8_t kDefaultLevelR128 = -9;
constexpr std::int8_t kDefaultLevelAnalogue = 6;
constexpr std::uint32_t kIOTypeAnalogueInputMax = 17;
// The floor for type 17 only; other types can go lower.
constexpr std::int32_t kLowestHeadroomType17 = -6;
constexpr std::uint8_t kLevelDetectLoudness = 2;

// Together with IsAnalogue this decides which device level applies to a channel. No number is in
// both tables; type 17 is in neither and has its own rule, and types such as 0 or 8 get no
// headroom at all.
bool IsDigital(std::uint32_t type) {
  static const std::uint32_t types[] = {1,  2,  12, 13, 14, 15, 16, 18,
                                        19, 20, 21, 22, 23, 26, 36, 37};
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool IsAnalogue(std::uint32_t type) {
  static const std::uint32_t types[] = {3, 4, 5, 6, 7, 24, 25, 27, 28, 38};
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// Null at any step of the chain gives null, which callers take as a channel that can't hold a
// headroom.
IQRBPropertyManager* ChannelValues(IMPChannel* channel) {
  IMPObject* object = channel ? channel->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

// The channel's answer is its "IOType" property's value without the look-up of the property by
// name and the run of its getter.
std::uint32_t IOTypeOf(IMPChannel* channel) {
  // The 0 for a channel without values is in neither type table, so such a channel is passed over
  // without a further test.
  return ChannelValues(channel) ? static_cast<std::uint8_t>(channel->GetIOType()) : 0;
}

// The headroom of a channel of the I/O type, whose values the caller found.
bool SetHeadroomOf(IMPChannel* channel, IQRBPropertyManager* values, std::uint32_t type,
                   std::int8_t level, IIOUnit* unit) {
  if (!unit) unit = channel->AsMPO()->GetIOUnit();
  if (!unit) return false;
  // A channel being made keeps its table unmade: its fields are read and written directly.
  auto* made = dynamic_cast<TIOChannel*>(channel);
  // Going through the property manager would build the table, so the direct path is used where the
  // channel allows it, and the properties only if a field can't be reached.
  const bool direct = made && made->TakesFieldsDirectly();
  std::int32_t maxLevel = 0;
  if (!direct || !made->GetPlainField(L"MaxLevel", maxLevel))
    maxLevel = values->GetPropertyInt8(L"MaxLevel");
  std::int32_t headroom = 0;
  if (IsAnalogue(type)) {
    // The level's distance below the channel's maximum, never above 0: level 6 with maximum 15
    // gives -9, with maximum 4 it gives 0.
    headroom = level < maxLevel ? level - maxLevel : 0;
  } else if (type == kIOTypeAnalogueInputMax) {
    IMPObject* unitObject = unit->AsMPO();
    const std::int32_t inputMax = unitObject->AsPM()->GetPropertyInt8(L"MaxLevelIn");
    const std::int32_t maxDBU = unitObject->GetConst(L"RESOURCE.MAX_DBU");
    // The level is used whole while input maximum plus level stays within the unit's limit. With
    // input maximum 15, level 6 and limit 18 the sum is 21, so 3 is left; with input maximum 30
    // the -12 is raised to -6.
    headroom = inputMax + level > maxDBU ? maxDBU - inputMax : level;
    headroom = std::max(headroom, kLowestHeadroomType17);
  } else if (IsDigital(type)) {
    headroom = level;
  } else {
    return false;
  }
  // Computed at full width: a difference beyond 8 bits would otherwise wrap.
  headroom = std::clamp(headroom, -128, 127);
  if (direct) {
    std::int32_t before = 0;
    // Reports whether the value changed. If the field can't be read or written, the property below
    // takes over.
    if (made->GetPlainField(L"Headroom", before) && made->SetPlainField(L"Headroom", headroom))
      return before != headroom;
  }
  return values->SetPropertyInt8(L"Headroom", static_cast<std::int8_t>(headroom)) == 1;
}

}  // namespace

void TBaseDevice::SetDefaultLevels() {
  SetPropertyInt8(L"LevelDigt", kDefaultLevelDigital);
  SetPropertyInt8(L"LevelR128", kDefaultLevelR128);
  SetPropertyInt8(L"LevelAnlg", kDefaultLevelAnalogue);
}

// Takes the level from the caller instead of the device's properties, so a change handler can pass
// on the new value. The level must suit the channel's type, since it is not checked here.
bool TBaseDevice::SetChannelHeadroom(IMPChannel* channel, std::int8_t level, IIOUnit* unit) {
  IQRBPropertyManager* values = ChannelValues(channel);
  if (!values) return false;
  if (!unit) unit = channel->AsMPO()->GetIOUnit();
  if (!unit) return false;
  return SetHeadroomOf(channel, values, IOTypeOf(channel), level, unit);
}

// Picks the device level that belongs to the channel's type and applies it; channels of other
// types are left alone and give false.
bool TBaseDevice::ApplyLevelToChannel(IMPChannel* channel, IIOUnit* unit) {
  // The channel's type is asked once, here, and handed on.
  IQRBPropertyManager* values = ChannelValues(channel);
  // Without values the type is 0 and no branch below is taken, so SetHeadroomOf doesn't get a null
  // manager.
  const std::uint32_t type = values ? static_cast<std::uint8_t>(channel->GetIOType()) : 0;
  if (IsAnalogue(type) || type == kIOTypeAnalogueInputMax)
    return SetHeadroomOf(channel, values, type, GetPropertyInt8(L"LevelAnlg"), unit);
  if (IsDigital(type))
    return SetHeadroomOf(channel, values, type, GetPropertyInt8(L"LevelDigt"), unit);
  return false;
}

// The object must be the device itself, as it is cast without a check. Events other than the one
// after a change are ignored.
void TBaseDevice::AfterLevelChange(void* object, IQRBProperty* property, const TQRBPropertyData&,
                                   TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE || !property) return;
  auto* device = static_cast<TBaseDevice*>(object);
  // Property names are kept in upper case.
  const std::wstring name = Platform::ToUpper(property->GetName());
  const auto level = static_cast<std::int8_t>(newValue.ToInt8());
  // The loudness level doesn't touch channel headroom: it goes to the "Correlation" of the level
  // detectors in mode 2, and the handler ends there.
  if (name == L"LEVELR128") {
    ILogic* logic = device->GetLogic();
    IBOBaseVector* detectors = logic ? logic->GetLevelDetects() : nullptr;
    if (!detectors) return;
    for (std::uint32_t i = 0; i < detectors->Size(); ++i) {
      auto* detector = dynamic_cast<ILevelDetect*>(detectors->GetByIndex(i));
      auto* values = dynamic_cast<IQRBPropertyManager*>(detector);
      if (detector && values && detector->GetMode() == kLevelDetectLoudness)
        values->SetPropertyInt8(L"Correlation", level);
    }
    return;
  }
  // Every name other than the two tested counts as the analogue level, so the handler may be
  // attached to the three level properties only.
  const bool digital = name == L"LEVELDIGT";
  TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t c = 0; channels && c < channels->Size(); ++c) {
      auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(c));
      const std::uint32_t type = IOTypeOf(channel);
      // SetChannelHeadroom would apply the level to either kind, so without this test a new
      // digital level would also overwrite the headroom of analogue channels.
      const bool takes =
          digital ? IsDigital(type) : IsAnalogue(type) || type == kIOTypeAnalogueInputMax;
      if (takes) device->SetChannelHeadroom(channel, level, unit);
    }
  }
}

}  // namespace Mpd_ns

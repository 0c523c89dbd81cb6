// The texts of an audio ID, which say where its signal comes from, and its validation with the
// "(Cleared)" repairs.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/ValidateData.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr const wchar_t* kUnknownSignal = L"(unknown)";
constexpr std::uint8_t kRepairSeverity = 3;
constexpr std::uint32_t kRepairLogLevel = 0x2002;

// Short names of the channels of a multichannel range, in channel order.
constexpr const wchar_t* kSurroundShortNames[] = {L"L", L"R", L"C", L"LFE", L"Ls", L"Rs", L"Lc", L"Rc"};

// Falls back to the unknown text both for a null model and for a model without an edit object, so
// callers can pass lookup results unchecked.
std::wstring SignalDisplayName(IMPObject* model) {
  IQRBEditObject* edit = model ? model->AsEO() : nullptr;
  return edit ? edit->GetName() : std::wstring(kUnknownSignal);
}

// A null device or a device without a mixer list counts as 0 mixers, which leaves out the prefixes
// that depend on the count.
std::uint32_t SignalMixerCount(IBaseDevice* device) {
  TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  return mixers ? mixers->Size() : 0;
}

// I/O types whose unit-level names carry the hardware label after the association text.
bool NamesHardwareLabel(std::int32_t ioType) {
  switch (ioType) {
    case 13: case 14: case 15: case 16: case 20: case 21: case 29: case 30: case 36: case 37:
      return true;
    default:
      return false;
  }
}

// GetName sends these types to BusName, which accepts only a provider object that is an ISumBus.
bool IsBusType(std::uint8_t type) { return type == 1 || type == 2 || type == 3 || type == 8; }

// For these types the description text of the provider object is the whole name; no mixer prefix
// is added.
bool IsModelObjectType(std::uint8_t type) {
  switch (type) {
    case 7: case 9: case 13: case 16: case 17: case 18: case 20: return true;
    default: return false;
  }
}

}  // namespace

std::wstring TAudioID::BusName(IBaseDevice* device, std::uint8_t d) {
  if (!dynamic_cast<ISumBus*>(providingObject_)) return kUnknownSignal;
  std::wstring prefix;
  // A count of 1 can only come from a non-null device, so device is used below without another
  // test.
  if (d && SignalMixerCount(device) == 1) {
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(providingObject_);
    IVirtualMixer* mixer = child ? device->GetVirtualMixer(child->GetMixerNumber()) : nullptr;
    if (mixer) prefix = mixer->GetMixerName() + L".";
  }
  auto* model = dynamic_cast<IMPObject*>(providingObject_);
  return prefix + (model ? model->GetDescriptionText() : std::wstring(kUnknownSignal));
}

// Names a signal by its position in one of the audio system's ranges, counted from 1. With a range
// that starts at 100, address 104 of type 10 becomes "MIDI 5". GetName calls this for types 10,
// 11, 12 and 19 only, so the last branch of each selection stands for type 19.
std::wstring TAudioID::AudioSystemSignalName(IBaseDevice*, std::uint8_t type) {
  auto* system = dynamic_cast<ISignalProvidingObject*>(providingObject_);
  if (!system || !dynamic_cast<IAudio*>(providingObject_)) return kUnknownSignal;
  // The range index does not follow the type order: 10 takes range 0, 19 range 1, 11 range 2 and
  // 12 range 3. This choice and the format below must stay in step.
  const std::uint32_t index = type == 10 ? 0 : type == 11 ? 2 : type == 12 ? 3 : 1;
  IAudioIDProvider* provider = system->GetAudioIDProvider(index);
  if (!provider) return kUnknownSignal;
  const int number = static_cast<int>(GetAddress()) - static_cast<int>(provider->GetStartAddress()) + 1;
  const wchar_t* format = type == 10   ? L"MIDI %d"
                          : type == 11 ? L"Master PGM %d"
                          : type == 12 ? L"Master AUX %d"
                                       : L"VCA %d";
  return Platform::FormatW(format, number);
}

// Builds "PreFader", the fader's place in its mixer counted from 1, and the layer letter: fader
// index 4 with layer ID 1 gives "PreFader 5 B". The caller must pass a non-null device.
std::wstring TAudioID::LayerSignalName(IBaseDevice* device, std::uint8_t d) {
  auto* layer = dynamic_cast<ILayer*>(providingObject_);
  IBlockObject* block = layer ? layer->AsBO() : nullptr;
  if (!block) return kUnknownSignal;
  IBlockObject* above = block->GetParent();
  // The fader sits two parents above the layer. A missing parent ends as a null fader, since
  // dynamic_cast of null gives null.
  auto* fader = dynamic_cast<IFader*>(above ? above->GetParent() : nullptr);
  IVirtualMixer* mixer = fader ? device->GetVirtualMixer(fader->GetMixerNumber()) : nullptr;
  std::wstring prefix;
  if (mixer && (d || SignalMixerCount(device) > 1)) prefix = mixer->GetMixerName() + L".";
  // Without a fader or mixer the index is -1, so the text shows number 0 instead of failing.
  const std::int32_t index = mixer && fader ? mixer->GetFaderIndex(fader) : -1;
  const wchar_t letter = static_cast<wchar_t>(L'A' + block->GetID());
  return prefix + Platform::FormatW(L"%s %d %c", L"PreFader", index + 1, letter);
}

// Handles two kinds of provider object: a whole unit, named with direction and optional
// sub-channel number, or a single channel of a unit. Setting unitLevel tells GetName not to append
// a channel short name to the finished text.
std::wstring TAudioID::UnitSignalName(IBaseDevice* device, std::uint8_t a, std::uint8_t b,
                                      bool& unitLevel) {
  const wchar_t* direction = IsOutput() ? L"OUT" : L"IN";
  if (auto* unit = dynamic_cast<TIOUnit*>(providingObject_)) {
    unitLevel = true;
    std::wstring text = unit->GetDescriptionText(true) + L" " + direction;
    if (b) text += Platform::FormatW(L" %d", static_cast<int>(GetSubChannel()));
    return text;
  }
  auto* channel = dynamic_cast<IMPChannel*>(providingObject_);
  IMPObject* model = channel ? channel->AsMPO() : nullptr;
  if (!model) return kUnknownSignal;
  const std::wstring label = model->GetDescriptionText();
  const std::wstring hwLabel = model->GetHWLabel();
  // A channel without a label of its own is shown by its hardware label.
  const std::wstring shown = label.empty() ? hwLabel : label;
  const std::int32_t ioType = channel->GetIOType();
  IIOUnit* unit = model->GetIOUnit();
  if (ioType == 37) {
    unitLevel = true;
    IMPObject* project = project_ ? project_->AsMPO() : nullptr;
    IQRBPropertyManager* values = project ? project->AsPM() : nullptr;
    return Platform::FormatW(L"%s@%s.%s.%s", shown.c_str(),
                             SignalDisplayName(unit ? unit->AsMPO() : nullptr).c_str(),
                             SignalDisplayName(device->AsMPO()).c_str(),
                             values ? values->GetPropertyText(L"ProjectID", nullptr, L"").c_str() : L"");
  }
  std::wstring text;
  // A set a shortens the text to the label alone, but only if there is one; an unlabelled channel
  // keeps its interface part so that it can still be told apart.
  if (!a || label.empty()) {
    const std::int32_t assoc = model->AsPM()->GetPropertyInt32(L"Assoc");
    text = (unit ? unit->GetInterfaceName(static_cast<std::uint32_t>(assoc)) : std::wstring()) + L" " +
           direction;
    if (NamesHardwareLabel(ioType)) text += L"." + hwLabel;
    // Only sub-channel 1 is marked R; any other sub-channel of a non-mono ID is marked L.
    if (b && GetFormat() != AUDIOFMT_MONO) text += GetSubChannel() == 1 ? L" R" : L" L";
    text += L" : ";
  }
  return text + shown;
}

// Chooses a helper by provider type and then decorates its text. Flag a shortens labelled unit
// channels, b adds sub-channel details, c puts the device in front, and d asks for the mixer name
// on buses and layers.
std::wstring TAudioID::GetName(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  // The empty test comes first because an empty ID has its own text whatever its device. Without a
  // database the text key itself is returned.
  if (IsEmpty()) {
    Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
    return database ? database->GetText(L"STR_UNASSIGNED") : std::wstring(L"STR_UNASSIGNED");
  }
  IBaseDevice* device = GetDevice();
  // Past this line device is not null, which the helpers rely on when they use it directly.
  if (deviceKind_ != DEVKIND_NET || !device) return kUnknownSignal;
  const std::uint8_t type = GetProviderType();
  bool unitLevel = false;
  std::wstring text = kUnknownSignal;
  if (IsBusType(type)) {
    text = BusName(device, d);
  } else if (IsModelObjectType(type)) {
    if (auto* model = dynamic_cast<IMPObject*>(providingObject_)) text = model->GetDescriptionText();
  } else if (type == 10 || type == 11 || type == 12 || type == 19) {
    text = AudioSystemSignalName(device, type);
  } else if (type == 15) {
    text = LayerSignalName(device, d);
  } else if (type == AUDIO_PROVIDER_CARD_IO) {
    text = UnitSignalName(device, a, b, unitLevel);
  }
  const std::uint32_t count = providerInfo_ & 0xFFFF;
  const std::uint8_t format = GetFormat();
  // The count must not be 0 because it is the divisor below.
  if (b && !unitLevel && count != 0 && (format == AUDIOFMT_STEREO || format == AUDIOFMT_SURROUND51)) {
    // The distance from the range's base picks the channel: base 0x100, address 0x103 and count 6
    // give index 3, "LFE". An index beyond the table adds no suffix.
    const std::uint32_t index = ((GetValue() & AUDIOID_ADDRESS_MASK) -
                                 (providerBase_ & AUDIOID_ADDRESS_MASK)) % count;
    if (index < sizeof(kSurroundShortNames) / sizeof(kSurroundShortNames[0]))
      text += std::wstring(L" ") + kSurroundShortNames[index];
  }
  // The device goes on last so that it stands before any mixer prefix, as in device.mixer.bus.
  if (c) {
    IMPObject* model = device->AsMPO();
    text = (model ? model->GetDescriptionText() : std::wstring(kUnknownSignal)) + L"." + text;
  }
  return text;
}

// Names both channels of a pair. Here b asks for the device prefix and is also handed on to
// GetName in some branches; c is passed as 0 throughout, so the device appears at most once.
std::wstring TAudioID::GetPairText(std::uint8_t a, std::uint8_t b, std::uint8_t d) {
  const std::uint8_t type = GetProviderType();
  const bool netDevice = deviceKind_ == DEVKIND_NET;
  std::wstring text;
  // A stereo ID already covers both channels, so this test precedes the provider types that would
  // look for a second ID.
  if (GetFormat() == AUDIOFMT_STEREO && !IsEmpty()) {
    text = GetName(a, 0, 0, d) + L" (Stereo)";
  } else if (netDevice && (type == 7 || type == 9 || type == AUDIO_PROVIDER_CARD_IO)) {
    TAudioID partner(project_, 0u);
    if (GetPartner(partner)) {
      text = GetName(a, b, 0, 0) + L" + " + partner.GetName(a, b, 0, 0);
    } else {
      text = GetName(a, b, 0, 0) + L" + (unknown)";
    }
  } else if (netDevice && type == 13) {
    auto* fixed = dynamic_cast<IFixedProc*>(providingObject_);
    auto* providing = dynamic_cast<ISignalProvidingObject*>(providingObject_);
    // The first ID of the first range speaks for the whole processing, whichever of its signals
    // this ID names.
    IAudioID* first = fixed && providing ? providing->GetAudioID(0, 0) : nullptr;
    text = first ? first->GetName(a, b, 0, 0) : std::wstring(kUnknownSignal);
  } else if (type == 7 || type == 9 || type == 13 || type == AUDIO_PROVIDER_CARD_IO) {
    TAudioID next(project_, GetValue() + 1);
    text = GetName(a, 0, 0, 0) + L" + " + next.GetName(a, 0, 0, 0);
  } else if (IsEmpty()) {
    text = GetName(a, 0, 0, 0);
  } else {
    // Works on copies so that this ID keeps its value. Only the 15 address bits are replaced:
    // value 0x02000105 with base 0x104 gives 0x02000104 on the left and 0x02000105 on the right.
    // Masking after the addition keeps a carry out of the output bit.
    TAudioID left(*this);
    TAudioID right(*this);
    left.StoreRaw((GetValue() & ~AUDIOID_ADDRESS_MASK) | (providerBase_ & AUDIOID_ADDRESS_MASK));
    right.StoreRaw((GetValue() & ~AUDIOID_ADDRESS_MASK) |
                   ((providerBase_ + 1) & AUDIOID_ADDRESS_MASK));
    text = left.GetName(a, 0, 0, d) + L" + " + right.GetName(a, 0, 0, d);
  }
  IBaseDevice* device = GetDevice();
  if (b && device && device->AsMPO()) text = device->AsMPO()->GetDescriptionText() + L"." + text;
  return text;
}

// ---- validation

int TAudioID::IsDataValid() {
  // An empty ID is valid. Otherwise the checks run from device to provider to acceptance, and the
  // first failure decides the code that FixDataValue turns into a message.
  if (IsEmpty()) return VALIDATE_OK;
  if (IBaseDevice* device = GetDevice()) {
    if (device->GetDeviceKind() == DEVKIND_PLACEHOLDER) return -1;
    if (!GetProvider()) return VALIDATE_NO_PROVIDER;
    if (!IsAcceptedFrom(this)) return VALIDATE_REFUSED;
    return VALIDATE_OK;
  }
  // Without a device, only a nonzero device number is an error.
  return GetDeviceID() != 0 ? -4 : VALIDATE_OK;
}

// Code 0 makes the method validate by itself; another code is taken as the result of an earlier
// check. Codes without a case leave the ID untouched.
int TAudioID::FixDataValue(IQRBResultInfo* info, int code) {
  if (code == 0) code = IsDataValid();
  // The name is taken before Clear, after which only the unassigned text would be left.
  const std::wstring name = code >= -4 && code <= -1 ? GetName(0, 0, 0, 0) : std::wstring();
  std::wstring text;
  switch (code) {
    case -4:
      text = Platform::FormatW(L"AudioID %s (%08x) refers to an unknown device with ID %d (Cleared)",
                               name.c_str(), GetValue(), static_cast<int>(GetDeviceID()));
      break;
    case VALIDATE_REFUSED:
      text = Platform::FormatW(L"AudioID %s (%08x) is not accepted here (Cleared)", name.c_str(),
                               GetValue());
      break;
    case VALIDATE_NO_PROVIDER:
      text = Platform::FormatW(L"AudioID %s (%08x) does not exist (Cleared)", name.c_str(), GetValue());
      break;
    // This case is only logged: info gets no message and the result is FIX_SILENT, though the ID
    // is cleared as in the other cases.
    case -1: {
      IBaseDevice* device = GetDevice();
      const std::wstring provider = device ? SignalDisplayName(device->AsMPO()) : kUnknownSignal;
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          kRepairLogLevel, L"AudioID %s (%08x) was provided by %s and is not longer valid (Cleared)",
          name.c_str(), GetValue(), provider.c_str());
      Clear();
      return FIX_SILENT;
    }
    default:
      return FIX_NOTHING;
  }
  if (info) info->SetMessage(kRepairSeverity, text);
  // Logs the message as info holds it, if there is one. The text goes in as an argument, so a
  // percent sign in a name is not read as a format.
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kRepairLogLevel, L"%s", info ? info->GetMessage(nullptr).c_str() : text.c_str());
  Clear();
  return FIX_REPAIRED;
}

}  // namespace Mpd_ns

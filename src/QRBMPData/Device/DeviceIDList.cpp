// The ID lists of a device as INI-like lines: logic, audio and pot blocks and, in the long
// form, the fader channels of every mixer.
#include <algorithm>
#include <vector>

#include "Platform/Format.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/MixerIntf.h"

namespace Mpd_ns {

namespace {

// The short names of logic provider types in the long list.
const wchar_t* ListLogicTypeName(std::uint32_t type) {
  // The provider type is the index, so the order of the entries is fixed and a new type goes at
  // its own number. Types 2 and 27 both read "GPI".
  static const wchar_t* const kNames[31] = {
      L"Unassigned",   L"Key",         L"GPI",        L"FS (Ch)", L"FF (Ch)", L"PFL (Ch)",
      L"LF",           L"PFL (Fader)", L"FF (Fader)", L"Sys Fct", L"MX Fct",  L"LC",
      L"LD",           L"LV",          L"CFPrep",     L"CFTalk",  L"CFOff",   L"CF Out Sel",
      L"RotSelSource", L"FS (Fader)",  L"TB Src",     L"TB Dest", L"GR Sub",  L"FF2 (Ch)",
      L"GL",           L"FaderChOff",  L"SL ",        L"GPI",     L"CL",      L"State",
      L"(unknown)"};
  // Types from 31 up would read past the table, so they get the same text as entry 30.
  return type < 31 ? kNames[type] : L"(unknown)";
}

const wchar_t* ListAudioTypeName(std::uint32_t type) {
  // Indexed by audio provider type, 0 to 20; a type beyond that gives an empty text. The long list
  // drops types 10, 11, 12 and 19 before it asks for a name, so their entries don't show there.
  static const wchar_t* const kNames[21] = {
      L"",           L"PFL",      L"PGM", L"AUX",  L"(obsolete)", L"(obsolete)", L"(obsolete)",
      L"OF",         L"CF",       L"SOF", L"MIDI", L"Master Pgm", L"Master Aux", L"FP",
      L"(obsolete)", L"PreFader", L"SEL", L"TALK", L"SI",         L"VCA",        L"DMX"};
  return type < 21 ? kNames[type] : L"";
}

const wchar_t* AudioFormatName(std::uint32_t format) {
  static const wchar_t* const kNames[4] = {L"Mono", L"Stereo", L"Surround 5.1", L"BaseAddrRange"};
  return format < 4 ? kNames[format] : L"";
}

// The first logic ID of every logic block, by ascending first address.
std::vector<ILogicID*> LogicEntries(TLogicProviderIDs& providers) {
  // The sort works on the list passed in, without a copy, so the list the device hands out is
  // itself left in the new order.
  TLogicProviderID::Sort(providers);
  std::vector<ILogicID*> ids;
  for (ILogicProviderID* provider : providers)
    if (ILogicID* id = provider ? provider->GetFirstLogicID() : nullptr) ids.push_back(id);
  // Providers that are null or have no first logic ID leave no gap; the pointers still belong to
  // their providers.
  return ids;
}

// The first audio ID of every provider of the device, by ascending unsigned value.
std::vector<IAudioID*> AudioEntries(TAudioIDProviderRegister& providers) {
  std::vector<IAudioID*> ids;
  // The device's two roots (type 0) stand for no signal.
  for (IAudioIDProvider* provider : providers)
    if (IAudioID* id = provider && provider->GetProviderType() != 0 ? provider->GetAudioID(0)
                                                                    : nullptr)
      ids.push_back(id);
  // Sorts the collected pointers and leaves the register's order alone. IDs of equal value keep
  // the register's order, so repeated exports give the same lines.
  std::stable_sort(ids.begin(), ids.end(),
                   [](IAudioID* a, IAudioID* b) { return a->GetValue() < b->GetValue(); });
  return ids;
}

std::wstring AudioName(IAudioID* id) { return id->GetName(1, 0, 0, 1); }

}  // namespace

// Appends to the caller's lines without clearing them, and does nothing for null. This short form
// lists the audio IDs of every non-root provider, including the types the long form leaves out.
void TBaseDevice::ExportIDList(std::vector<std::wstring>* lines) {
  if (!lines) return;
  const std::wstring name = GetName();
  lines->push_back(L"[Logic." + name + L"]");
  for (ILogicID* id : LogicEntries(GetLogicProviderIDs()))
    lines->push_back(
        Platform::FormatW(L"0x%08x=%s", id->GetValue(), id->GetDisplayName(0, 1).c_str()));
  // The leading line break puts an empty line before the section; the first header of the short
  // form has none.
  lines->push_back(L"\n[Audio." + name + L"]");
  for (IAudioID* id : AudioEntries(providerRegister_))
    lines->push_back(Platform::FormatW(L"0x%08x=%s", id->GetValue(), AudioName(id).c_str()));
  lines->push_back(L"\n[Potentiometer." + name + L"]");
  // Pots come in the order of their collection; unlike logic and audio IDs they are not sorted.
  for (IPotProviderID* provider : GetPotProviderIDs()) {
    IPotID* id = provider ? provider->GetFirstPotID() : nullptr;
    if (id)
      lines->push_back(Platform::FormatW(L"0x%08x=%s", id->GetValue(), id->GetDisplayName(0, false).c_str()));
  }
}

// Follows the same order of sections as the short form, but adds a ";" line naming the columns of
// each section. A column added to a format string needs its name there too.
void TBaseDevice::ExportIDListLong(std::vector<std::wstring>* lines) {
  if (!lines) return;
  const std::wstring name = GetName();
  lines->push_back(L"\n\n[Logic." + name + L"]");
  lines->push_back(L"; ID = Name;Type");
  for (ILogicID* id : LogicEntries(GetLogicProviderIDs()))
    lines->push_back(Platform::FormatW(L"0x%08x=%s;%s", id->GetValue(),
                                       id->GetDisplayName(0, 1).c_str(),
                                       ListLogicTypeName(id->GetProviderType())));
  lines->push_back(L"\n\n[Audio." + name + L"]");
  lines->push_back(L"; ID = Name;Type;Format");
  for (IAudioID* id : AudioEntries(providerRegister_)) {
    const std::uint8_t type = id->GetProviderType();
    // Leaves out the MIDI, master and VCA types and every ID of format 3, the address ranges, so
    // "BaseAddrRange" is not printed here.
    if (type == 10 || type == 11 || type == 12 || type == 19 || id->GetFormat() == 3) continue;
    const wchar_t* direction = id->IsOutput() ? L"OUT" : L"IN";
    // A card I/O is described by its direction alone, as "IN"; other types put their name first,
    // so an output of type 2 reads "PGM OUT".
    const std::wstring typeText =
        type == AUDIO_PROVIDER_CARD_IO
            ? std::wstring(direction)
            : Platform::FormatW(L"%s %s", ListAudioTypeName(type), direction);
    lines->push_back(Platform::FormatW(L"0x%08x=%s;%s;%s", id->GetValue(), AudioName(id).c_str(),
                                       typeText.c_str(), AudioFormatName(id->GetFormat())));
  }
  lines->push_back(L"\n\n[Potentiometer." + name + L"]");
  lines->push_back(L"; ID = Name");
  for (IPotProviderID* provider : GetPotProviderIDs()) {
    IPotID* id = provider ? provider->GetFirstPotID() : nullptr;
    if (id)
      lines->push_back(Platform::FormatW(L"0x%08x=%s", id->GetValue(), id->GetDisplayName(0, false).c_str()));
  }
  for (std::uint32_t m = 0; m < virtualMixers_.Size(); ++m) {
    // An empty slot or an object that is no virtual mixer gives null here and gets no section.
    auto* mixer = dynamic_cast<IVirtualMixer*>(virtualMixers_.GetByIndex(m));
    if (!mixer) continue;
    lines->push_back(L"\n\n[Channels." + name + L"." + mixer->GetMixerName() + L"]");
    lines->push_back(L"; ID = Name; FaderStartLogic; PFL Logic; Input AudioID");
    for (std::uint32_t c = 0; c < mixer->GetFaderChannelCount(); ++c) {
      IFaderCh* channel = mixer->GetFaderChannel(c);
      if (!channel) continue;
      // The values follow the column line above: block logic 0 is the fader start, block logic 1
      // the PFL. The channel ID is padded to four hex digits, the other IDs to eight, so channel
      // 18 starts its line with "0x0012=".
      lines->push_back(Platform::FormatW(L"0x%04x=%s;0x%08x;0x%08x;0x%08x", channel->GetFaderChID(),
                                         channel->GetFaderChName().c_str(),
                                         channel->GetBlockLogicID(0), channel->GetBlockLogicID(1),
                                         channel->GetSourceAudioID()));
    }
  }
}

}  // namespace Mpd_ns

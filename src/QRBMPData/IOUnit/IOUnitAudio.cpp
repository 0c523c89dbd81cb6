// The unit's audio as its part describes it: the signature of the part's signals, by which a
// rebuild tells whether the channels must be made again.
#include <string>

#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitCarried.h"
#include "QRBUtil/Crc32.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {
// Every signal of the part, inputs and outputs.
constexpr std::uint32_t kAllSignals = 0xC0000000;
}  // namespace

std::uint32_t TIOUnit::GetSignalSignature() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  std::wstring text;
  if (database && part) {
    TObjectsList signals(nullptr, L"Signals");
    database->ListSignals(part, modeBits_, signals, kAllSignals);
    for (std::uint32_t i = 0; i < signals.Count(); ++i) {
      Hwinfo_ns::IHWInfo* signal = signals.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      if (!signal || !signal->GetBlockObject()) continue;
      TQRBPropertyManager* values = signal->GetPropertyManager();
      text += Platform::FormatW(L"Sig%u(", signal->GetBlockObject()->GetID());
      text += values->GetPropertyUInt32(L"IOFlag") != 0 ? L'O' : L'I';
      text += Platform::FormatW(L"T%u_R%u)_", values->GetPropertyUInt32(L"Type"),
                                values->GetPropertyUInt32(L"Range"));
    }
  }
  // Two bytes per character, whatever the width of wchar_t here.
  const std::string bytes = Platform::ToUtf16LE(text);
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

std::int32_t TIOUnit::GetChannelIndex(IMPObject* channel) {
  return channel ? channels_.GetIndexOf(channel->AsBO()) : -1;
}

void TIOUnit::InvalidateChannelList() {
  TUnitCarried& carried = Carried();
  carried.channelListStale = true;
  carried.channelFilterStale = true;
}

}  // namespace Mpd_ns

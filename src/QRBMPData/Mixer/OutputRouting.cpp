/*
 * Models one output routing as an audio source and a set of mute logic bits, both kept as
 * properties that the accessors look up by name. The description does not come from the source
 * itself but from the channel that the device's audio system finds for this routing.
 */
#include "QRBMPData/Mixer/OutputRouting.h"

#include <iterator>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/OutputFct.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateOutputRouting(IBlockObject* parent, TQRBClassInfo*&) {
  return new TOutputRouting(parent);
}

TOutputRouting::TOutputRouting(IBlockObject* parent)
    : TMPObject(parent, 0, BO_FLAG_NOTIFY_PARENT, 0) {
  SetClassInfo(&CLSID_TOutputRouting);
  IBlockObject* self = this;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Source", AudioIDPropertyType(this, L"Source", 255), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"MuteLogics", ttyp(L"MP5_MUTELOGICBITS", self, this), &tstorValue, &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TOutputRouting::~TOutputRouting() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TOutputRouting::DoIOObject(TBlockFilter* filter) {
  // The properties go straight to the filter in this fixed order, and one that is not found is
  // skipped.
  for (const wchar_t* name : {L"Source", L"MuteLogics"})
    if (IQRBProperty* property = GetProperty(name, false)) filter->DoIOProperty(property);
}

IAudioID* TOutputRouting::GetSource() {
  return dynamic_cast<IAudioID*>(GetPropertyObject(L"Source"));
}

std::uint8_t TOutputRouting::GetMuteLogics() {
  // Only the low eight bits of the stored value are returned: 0x103 would come back as 3.
  return static_cast<std::uint8_t>(GetPropertyUInt32(L"MuteLogics"));
}

void TOutputRouting::SetMuteLogics(std::uint8_t bits) { SetPropertyUInt32(L"MuteLogics", bits); }

std::wstring TOutputRouting::GetDescription(int) {
  IBaseDevice* device = GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  IMPChannel* channel = audio ? audio->GetOutputRoutingChannel(this) : nullptr;
  // Also reached without a device or audio system; the source value is then shown as eight hex
  // digits, 00000000 if there is no source.
  if (!channel) {
    IAudioID* source = GetSource();
    return Platform::FormatW(L"Unknown: %08X", source ? source->GetValue() : 0u);
  }
  std::wstring text = channel->AsMPO()->GetDescription(0);
  // The side follows from the routing's own ID: even is left and odd is right, so 4 gets L and 5
  // gets R. Other formats get no suffix.
  if (channel->GetAudioID(0).GetFormat() == AUDIOFMT_STEREO) text += (GetID() % 2 == 0) ? L" L" : L" R";
  return text;
}

}  // namespace Mpd_ns

// What the audio system answers about its outputs: the I/O channel that serves an output
// routing, and the budget that the output functions take.
#include <cstdint>

#include "QRBData/BOVector.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

IMPChannel* TAudio::GetOutputRoutingChannel(IBlockObject* routing) {
  IBaseDevice* device = GetDevice();
  if (!routing || !device || device->GetDeviceKind() != DEVKIND_NET) return nullptr;
  if (outputRoutings_.GetIndexOf(routing) < 0) return nullptr;
  TMPObjectVec* units = device->GetIOUnits();
  if (!units) return nullptr;
  for (std::uint32_t u = 0; u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    if (!channels) continue;
    for (std::uint32_t c = 0; c < channels->Size(); ++c) {
      auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(c));
      if (!channel) continue;
      TAudioID first = channel->GetAudioID(0);
      if (!first.IsOutput()) continue;
      const std::uint32_t width = AudioFormatChannels(first.GetFormat());
      for (std::uint32_t n = 0; n < width; ++n) {
        IOutputRouting* served = channel->GetSubChannelOutputRouting(n, -1);
        if (served && served->AsBO() == routing) return channel;
      }
    }
  }
  return nullptr;
}

void TAudio::GetOutputFctBudget(std::int32_t& maximum, std::int32_t& used, bool& allowed,
                                bool& anyLow) {
  IBaseDevice* device = GetDevice();
  IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  allowed = (deviceObject ? deviceObject->GetConst(L"RESOURCE.ALLOW_OF_PRIORIZATION")
                          : GetConst(L"RESOURCE.ALLOW_OF_PRIORIZATION")) != 0;
  maximum = GetConst(allowed ? L"RESOURCE.MAX_OUTPUT_FCTS_ENH" : L"RESOURCE.MAX_OUTPUT_FCTS");
  used = 0;
  for (std::uint32_t i = 0; i < outputFcts_.Size(); ++i) {
    auto* function = dynamic_cast<IMPObject*>(outputFcts_.GetByIndex(i));
    if (!function) continue;
    const bool low = (function->AsPM()->GetPropertyUInt32(L"Priority") & 1) != 0;
    anyLow = anyLow || low;
    used += !allowed ? 1 : (low ? 1 : 2);
  }
}

}  // namespace Mpd_ns

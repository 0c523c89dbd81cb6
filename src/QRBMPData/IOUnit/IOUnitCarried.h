#pragma once
// What a unit carries beside its stored lists: its key carrier, its encoder block with the
// encoder entries on it, and the values it keeps across a database update. Internal to the
// unit's own source files.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotProviderID.h"

namespace Mpd_ns {

class TIOUnit;

struct TUnitCarried {
  explicit TUnitCarried(TIOUnit* unit);
  ~TUnitCarried();
  std::unique_ptr<TKeyCarrierUnit> keyCarrier;
  // "EncodersProviderID": one pot address per encoder of the part; the entries lie over its base
  // at the encoder's index.
  TPotProviderID encoders;
  std::vector<std::unique_ptr<TPotProviderID>> encoderEntries;
  std::map<std::wstring, std::unique_ptr<Bo_ns::TObjectsList>> kept;
  // The cached channel audio-ID list must be built again.
  bool channelListStale = true;
  // The first audio IDs of the channels under the filter of the last list.
  std::vector<std::uint32_t> channelAudioIDs;
  std::set<std::uint8_t> channelListFilter;
  // The positions in the channel vector of the channels under the filter of the last channel
  // list, with the vector's size when it was made.
  bool channelFilterStale = true;
  std::vector<std::uint32_t> channelFilterIndices;
  std::set<std::uint8_t> channelFilterSet;
  std::uint32_t channelFilterSize = 0;
  // The signature of the part's signals that the channels were built from.
  std::uint32_t signalSignature = 0;
  bool hasSignalSignature = false;
};

// The accesses of the unit properties that mirror the mixer or the default unit, or that
// stand for the key carrier.
Bo_ns::tacc MirroredFaderAccess(TIOUnit* unit, int which);
Bo_ns::tacc FaderEncoderBusAccess(TIOUnit* unit);
Bo_ns::tacc KeyCarrierModeAccess(TIOUnit* unit);
Bo_ns::tacc AssistantInfoAccess(TIOUnit* unit);

}  // namespace Mpd_ns

#pragma once
// A unit as the DSP side sees it: a module with DSP slots, each slot with its resource record,
// and the input and output channel amounts that the module adds up over its slots.
#include <cstdint>

namespace Mpd_ns {

// The eight amounts of one DSP slot, in the order the unit reads them.
struct TDSPResource {
  enum Index { PMEM, DMEM, SDRAM, TICKS, COUNT, IGNORE, CH_IN, CH_OUT, VALUE_COUNT };
  std::int32_t values[VALUE_COUNT] = {};
};

struct TDSPModuleChannels {
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
};

class TDSPModule {
 public:
  // The number of DSP slots; 0 when the module defines none.
  virtual std::int32_t GetDSPCount() = 0;
  virtual TDSPModuleChannels GetDSPModuleChannels() = 0;
  // The record of a slot, counted from 0.
  virtual TDSPResource GetDSPResources(std::uint32_t slot) = 0;
  virtual std::uint32_t GetModuleID() = 0;

 protected:
  ~TDSPModule() = default;
};

}  // namespace Mpd_ns

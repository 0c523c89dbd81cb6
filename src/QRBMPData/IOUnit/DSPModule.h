#pragma once
// A unit as the DSP side sees it: a module with DSP slots, each slot with its resource record,
// and the input and output channel amounts that the module adds up over its slots. The same
// eight amounts are the costs, capacities, used and free resources of the whole DSP fitting.
#include <cstdint>
#include <string>

#include "Platform/Format.h"

namespace Mpd_ns {

class IDSP;

// The eight amounts of one DSP slot or one DSP function, in the order the unit and the cost table
// read them. Amount 5 (cache-miss ticks) takes part in no comparison.
struct TDSPResource {
  enum Index { PMEM, DMEM, SDRAM, TICKS, COUNT, IGNORE, CH_IN, CH_OUT, VALUE_COUNT };
  std::int32_t values[VALUE_COUNT] = {};

  std::int32_t Get(int index) const { return index >= 0 && index < VALUE_COUNT ? values[index] : 0; }
  void Set(int index, std::int32_t value) {
    if (index >= 0 && index < VALUE_COUNT) values[index] = value;
  }
  void Clear() {
    for (std::int32_t& v : values) v = 0;
  }
  TDSPResource& operator+=(const TDSPResource& b) {
    for (int i = 0; i < VALUE_COUNT; ++i)
      values[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(values[i]) +
                                            static_cast<std::uint32_t>(b.values[i]));
    return *this;
  }
  friend TDSPResource operator+(TDSPResource a, const TDSPResource& b) { return a += b; }
  // The free amounts: capacity - used.
  friend TDSPResource operator-(const TDSPResource& capacity, const TDSPResource& used) {
    TDSPResource r;
    for (int i = 0; i < VALUE_COUNT; ++i)
      r.values[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(capacity.values[i]) -
                                              static_cast<std::uint32_t>(used.values[i]));
    return r;
  }
  bool AllLess(const TDSPResource& other) const {
    for (int i = 0; i < VALUE_COUNT; ++i)
      if (i != IGNORE && values[i] >= other.values[i]) return false;
    return true;
  }
  bool FitsIn(const TDSPResource& capacity) const {
    for (int i = 0; i < VALUE_COUNT; ++i)
      if (i != IGNORE && values[i] > capacity.values[i]) return false;
    return true;
  }
  // 1 + the ratio of each of amounts 0 to 5 to its capacity (1 for a capacity of 0).
  double GetFigure(const TDSPResource& capacity) const {
    double figure = 1.0;
    for (int i = 0; i <= IGNORE; ++i)
      figure += capacity.values[i] != 0
                    ? static_cast<double>(values[i]) / static_cast<double>(capacity.values[i])
                    : 1.0;
    return figure;
  }
  // On the free amounts before a placement: what the placement takes, weighted by how free the
  // DSP still is; an amount without capacity adds nothing.
  double GetFitWeight(const TDSPResource& after, const TDSPResource& capacity,
                      bool withChannels) const {
    const int last = withChannels ? CH_OUT : IGNORE;
    double weight = 0.0;
    for (int i = 0; i <= last; ++i) {
      if (capacity.values[i] == 0) continue;
      weight += (static_cast<double>(values[i]) - static_cast<double>(after.values[i])) *
                (static_cast<double>(values[i]) / static_cast<double>(capacity.values[i]));
    }
    return weight;
  }
  std::wstring Format() const {
    return Platform::FormatW(L"#%3d MCPI:%5d MDPI:%5d MPlug:%5d Ticks:%5d(%d) CIn:%3d COut:%3d",
                             values[COUNT], values[PMEM], values[DMEM], values[SDRAM],
                             values[TICKS], values[IGNORE], values[CH_IN], values[CH_OUT]);
  }
  bool operator==(const TDSPResource& other) const {
    for (int i = 0; i < VALUE_COUNT; ++i)
      if (values[i] != other.values[i]) return false;
    return true;
  }
};

// The input and output channel amounts of a module (index 0 inputs, 1 outputs).
struct TDSPModuleChannels {
  static constexpr int kCount = 2;
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;

  TDSPModuleChannels() = default;
  TDSPModuleChannels(std::int32_t in, std::int32_t out) : inputs(in), outputs(out) {}
  // The free amounts: capacity - used.
  TDSPModuleChannels(const TDSPModuleChannels& capacity, const TDSPModuleChannels& used)
      : inputs(capacity.inputs - used.inputs), outputs(capacity.outputs - used.outputs) {}
  TDSPModuleChannels(const TDSPModuleChannels&) = default;
  TDSPModuleChannels& operator=(const TDSPModuleChannels&) = default;

  std::int32_t Get(int index) const { return index == 0 ? inputs : index == 1 ? outputs : 0; }
  void Set(int index, std::int32_t value) {
    if (index == 0) inputs = value;
    else if (index == 1) outputs = value;
  }
  // The amount after the addition; 0 and nothing changed for an index past the count.
  std::int32_t Add(int index, std::int32_t amount) {
    if (index < 0 || index >= kCount) return 0;
    Set(index, Get(index) + amount);
    return Get(index);
  }
  bool AllLess(const TDSPModuleChannels& other) const {
    return inputs < other.inputs && outputs < other.outputs;
  }
  double GetFigure(TDSPModuleChannels capacity) const {
    double figure = 1.0;
    for (int i = 0; i < kCount; ++i)
      figure += capacity.Get(i) != 0
                    ? static_cast<double>(Get(i)) / static_cast<double>(capacity.Get(i))
                    : 1.0;
    return figure;
  }
  // 0 as soon as a need exceeds its capacity; an amount without capacity adds nothing.
  double GetFitWeight(const TDSPModuleChannels& need, TDSPModuleChannels capacity) const {
    double weight = 0.0;
    for (int i = 0; i < kCount; ++i) {
      if (need.Get(i) > capacity.Get(i)) return 0.0;
      if (capacity.Get(i) == 0) continue;
      weight += (static_cast<double>(Get(i)) - static_cast<double>(need.Get(i))) *
                (static_cast<double>(Get(i)) / static_cast<double>(capacity.Get(i)));
    }
    return weight;
  }
};

class TDSPModule {
 public:
  // The block ID of the module's own object.
  virtual std::uint32_t GetModuleNumber();
  virtual std::uint32_t GetModuleID() = 0;
  // The number of DSP slots; 0 when the module defines none.
  virtual std::int32_t GetDSPCount() = 0;
  // The module's input and output channels, summed over its slots.
  virtual TDSPModuleChannels GetChannelCapacity() = 0;
  // Gives the DSP the capacity of the slot in the low byte of its ID.
  virtual void InitDSP(IDSP* dsp);
  // The record of a slot, counted from 0.
  virtual TDSPResource GetDSPResources(std::uint32_t slot) = 0;

 protected:
  ~TDSPModule() = default;
};

}  // namespace Mpd_ns

namespace Dspfunctions_ns {
using Mpd_ns::TDSPResource;
}

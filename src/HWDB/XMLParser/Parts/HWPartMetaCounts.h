#pragma once
// The counters of a part's keys, displays and encoders that the part computes after its import
// and that the unit painter and the console controllers sum up in the same form.
#include <cstdint>

namespace Hwinfo_ns {

struct THWPartMetaCounts {
  std::uint32_t Keys = 0;
  std::uint32_t Encoders = 0;
  std::uint32_t Displays = 0;
  // Counters the part's own computation leaves at 0.
  std::uint32_t Unused[4] = {};
};

}  // namespace Hwinfo_ns

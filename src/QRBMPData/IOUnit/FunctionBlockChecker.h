#pragma once
// A unit's checks of its function blocks, which the device sums over its units. A unit that
// checks nothing reports no finding.
#include <cstdint>

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {

// The second and third checker arguments with which the device asks every unit for its findings.
constexpr std::int32_t FBCHECK_DEVICE_SUM_B = 0;
constexpr std::int32_t FBCHECK_DEVICE_SUM_C = 3;

class IFunctionBlockChecker {
 public:
  // The number of findings; with a list, one entry (unit ID, text, value) each.
  virtual std::uint32_t ListFunctionBlockChecks(std::int32_t /*a*/, std::int32_t /*b*/,
                                                std::int32_t /*c*/, Bo_ns::TObjectsList* /*list*/) {
    return 0;
  }

 protected:
  ~IFunctionBlockChecker() = default;
};

}  // namespace Mpd_ns

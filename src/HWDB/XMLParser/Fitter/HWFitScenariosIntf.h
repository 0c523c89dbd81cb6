#pragma once
// The fitting of a fitter's parts and connections onto the hardware's resources, one scenario
// at a time: each redundancy scenario switches one connection of every redundant pair off. A
// fitting that overrides nothing knows no redundant pair and no resource condition, so its one
// scenario fits.
#include <cstdint>

namespace Hwinfo_ns {

// The scenario number of the run without redundancy scenarios.
constexpr std::int32_t HWFIT_NO_SCENARIO = -1;

class IHWFitScenarios {
 public:
  virtual ~IHWFitScenarios() = default;
  // The number of redundancy scenarios: twice the number of redundant pairs.
  virtual std::int32_t CountScenarios() { return 0; }
  // True when the scenario (HWFIT_NO_SCENARIO: the run without scenarios) fits.
  virtual bool FitScenario(std::int32_t /*scenario*/) { return true; }
};

}  // namespace Hwinfo_ns

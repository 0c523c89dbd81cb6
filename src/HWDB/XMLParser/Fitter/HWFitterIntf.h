#pragma once
// The hardware fitter of a device, as the model's named constants ask it.
#include <cstdint>
#include <string>

namespace Hwinfo_ns {

struct TConstValue;

// The flag word with which model objects ask the fitter for a unit's resource value.
constexpr std::uint32_t HWFIT_RESOURCE_FLAGS = 0x10000000;

class IHWFitter {
 public:
  virtual TConstValue GetResourceValue(std::uint32_t unitID, const std::wstring& name,
                                       std::uint32_t flags) = 0;
  virtual TConstValue GetGlobalConst(std::uint32_t nameID) = 0;

 protected:
  ~IHWFitter() = default;
};

}  // namespace Hwinfo_ns

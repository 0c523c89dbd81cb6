#pragma once
// The hardware fitter of a device: what the database sets when it hands one out, and what the
// model's named constants ask of it.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"

namespace Hwinfo_ns {

class IHWInfo;
class IHWInfoRoot;

// The flag word with which model objects ask the fitter for a unit's resource value.
constexpr std::uint32_t HWFIT_RESOURCE_FLAGS = 0x10000000;

class IHWFitter {
 public:
  virtual IHWInfo* GetInfo() = 0;
  virtual TConstValue GetResourceValue(std::uint32_t unitID, const std::wstring& name,
                                       std::uint32_t flags) = 0;
  virtual TConstValue GetGlobalConst(std::uint32_t nameID) = 0;
  virtual void SetDSRoot(IHWInfoRoot* root) = 0;
  virtual void SetName(const std::wstring& name) = 0;
  virtual std::wstring GetName() = 0;
  // Stores the progress callback; false, and nothing changes, when that one is set already.
  virtual bool SetEventHandler(THWFittingCallback callback, void* data) = 0;
  // The amount of a resource on one port of a unit (its part ID); empty when the fitter knows
  // neither.
  virtual TConstValue GetPortResource(std::uint32_t, std::uint32_t, const std::wstring&) {
    return TConstValue();
  }

 protected:
  ~IHWFitter() = default;
};

}  // namespace Hwinfo_ns

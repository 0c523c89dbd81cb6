#pragma once
// The process's DSP cost table as the model's texts use it: the entries of the DSP functions by
// function ID and plug-in ID. A table that overrides nothing holds no entry.
#include <cstdint>
#include <string>

namespace Dspfunctions_ns {

class IDSPFunctionsInfo {
 public:
  virtual ~IDSPFunctionsInfo() = default;
  // The entry's label; false, and label unchanged, when the table has no such entry.
  virtual bool GetFunctionLabel(std::uint32_t /*functionID*/, std::uint32_t /*pluginID*/,
                                std::wstring& /*label*/) {
    return false;
  }
};

// The process-wide table.
inline IDSPFunctionsInfo& GetDSPFunctionsInfo() {
  static IDSPFunctionsInfo table;
  return table;
}

}  // namespace Dspfunctions_ns

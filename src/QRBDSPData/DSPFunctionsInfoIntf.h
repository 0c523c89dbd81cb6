#pragma once
// The process's DSP cost table as the model's texts and the project manager use it: read once,
// emptied when the model's types go, and the labels of the DSP functions by function ID and DSP
// mask. Until the model installs its table, the table holds no entry.
#include <cstdint>
#include <string>

namespace Dspfunctions_ns {

class IDSPFunctionsInfo {
 public:
  virtual ~IDSPFunctionsInfo() = default;
  virtual void ReadIniFile() {}
  virtual void Clear() {}
  // The entry's label; false, and label unchanged, when the table has no such entry.
  virtual bool GetFunctionLabel(std::uint32_t /*functionID*/, std::uint32_t /*dspMask*/,
                                std::wstring& /*label*/) {
    return false;
  }
  // The entry's section name; false, and name unchanged, when the table has no such entry.
  virtual bool GetFunctionSectionName(std::uint32_t /*functionID*/, std::uint32_t /*dspMask*/,
                                      std::wstring& /*section*/) {
    return false;
  }
};

inline IDSPFunctionsInfo*& InstalledDSPFunctionsInfo() {
  static IDSPFunctionsInfo* installed = nullptr;
  return installed;
}

// The model's table is installed when its types are registered; null removes it.
inline void InstallDSPFunctionsInfo(IDSPFunctionsInfo* table) { InstalledDSPFunctionsInfo() = table; }

// The process-wide table.
inline IDSPFunctionsInfo& GetDSPFunctionsInfo() {
  static IDSPFunctionsInfo none;
  IDSPFunctionsInfo* installed = InstalledDSPFunctionsInfo();
  return installed ? *installed : none;
}

}  // namespace Dspfunctions_ns

// Feeds arbitrary bytes to the DSP cost table's reader as the file "DSPResource.ini" of its
// working folder: the reader never crashes or hangs, keeps at most 32 default processes an
// entry, stores every entry under its function ID and mask, and reads the same table again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Text.h"
#include "QRBMPData/DSP/DSPFunctions.h"

namespace {

std::vector<std::wstring> TableText(const Dspfunctions_ns::TDSPFunctionsInfo& table) {
  std::vector<std::wstring> text;
  for (const auto& [key, f] : table.GetFunctions()) {
    FuzzCheck(key == f.FunctionID + f.DSPMask * 0x10000u);
    FuzzCheck(f.DefaultProcCount >= 0 && f.DefaultProcCount <= Dspfunctions_ns::kDSPMaxDefaultProcs);
    text.push_back(f.SectionName + L"|" + f.Label + L"|" + f.Resources.Format());
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool inFolder = (std::filesystem::current_path(FuzzTempFolder()), true);
  (void)inFolder;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream("DSPResource.ini", std::ios::binary | std::ios::trunc) << bytes;
  Dspfunctions_ns::TDSPFunctionsInfo table;
  table.ReadIniFile();
  const std::vector<std::wstring> first = TableText(table);
  for (const auto& [key, f] : table.GetFunctions()) {
    FuzzCheck(table.FindFunction(f.FunctionID, f.DSPMask) == &f);
    (void)table.FindFunctionID(f.SectionName, f.DSPMask);
    (void)table.CountFunctions(f.GroupID, f.DSPMask);
    (void)table.GetFunctionByIndex(f.GroupID, 0, f.DSPMask);
  }
  table.ReadIniFile();
  FuzzCheck(TableText(table) == first);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  std::string builtIn;
  for (const std::wstring& line : Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText())
    builtIn += Platform::ToUtf8(line) + "\r\n";
  return {
      {"seed-built-in", builtIn},
      {"seed-words", "[EQ]\nFunctionID=10\nDSPMask=4\nParamWords=12\nMaxPerProc=100000\n"
                     "ParamWord0ID3=0x10\nParamWord11=5\n[B]\nDefaultProc0=eq\nDefaultProc31=EQ\n"},
      {"seed-odd", "no section=1\n[\n[]\nFunctionID=0xFFFFFFFF\nDSPMask=-1\nHeapJ=x\n[A]\n[A]\n"},
  };
}

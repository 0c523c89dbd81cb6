#include "QRBMPData/DSP/DSPFunctions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Platform/MemIniFile.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/StringIniFile.h"

namespace Dspfunctions_ns {

namespace {

constexpr std::uint32_t kCostTableLogDebug = 0x2006;
const wchar_t kCostTableFileName[] = L"DSPResource.ini";

// The default of word w from the plug-in's parameter descriptions: every parameter of that word
// with its default (a value-list parameter: the list entry its default index selects), cut to
// its bit width and shifted into place.
std::uint32_t DescribedDefaultWord(std::uint32_t functionID, std::int32_t word) {
  const Qrbdspinfo_ns::TDSPPluginInfo* plugin =
      Qrbdspinfo_ns::FindDSPParamInfo(static_cast<std::int32_t>(functionID));
  if (!plugin || !plugin->Params) return 0;
  std::uint32_t d = 0;
  for (std::int32_t p = 0; p < plugin->ParamCount; ++p) {
    const Qrbdspinfo_ns::TDSPParamInfo& param = plugin->Params[p];
    if (param.Word != word) continue;
    std::int32_t value = param.Default;
    if (param.Values) {
      if (param.Default < 0 || param.Default >= param.ValueCount) continue;
      value = param.Values[param.Default];
    }
    if (param.Width <= 0 || param.Shift < 0 || param.Shift >= 32) continue;
    const std::uint32_t mask = param.Width >= 32 ? 0xFFFFFFFFu : ((1u << param.Width) - 1u);
    d |= (static_cast<std::uint32_t>(value) & mask) << param.Shift;
  }
  return d;
}

std::uint32_t ReadUInt(const Platform::MemIniFile& ini, const std::wstring& section,
                       const wchar_t* key, std::int32_t defaultValue) {
  return static_cast<std::uint32_t>(ini.ReadInteger(section, key, defaultValue));
}

}  // namespace

void TDSPFunctionsInfo::ReadIniFile() {
  std::error_code error;
  const std::filesystem::path file(kCostTableFileName);
  if (std::filesystem::is_regular_file(file, error)) {
    Qrbutil_ns::TStringIniFile ini("", 0, false);
    try {
      ini.LoadText(kCostTableFileName, true);
      ini.SetCaseSensitive(false);
      ReadIni(ini);
      return;
    } catch (const Platform::StreamError&) {
      // A file that cannot be read counts as none.
    }
  }
  ReadLines(GetBuiltInText());
}

void TDSPFunctionsInfo::ReadLines(const std::vector<std::wstring>& lines) {
  Platform::MemIniFile ini;
  ini.SetStrings(lines);
  ini.SetCaseSensitive(false);
  ReadIni(ini);
}

void TDSPFunctionsInfo::ReadIni(const Platform::MemIniFile& ini) {
  Clear();
  Platform::StringList sections;
  ini.ReadSections(sections);
  auto& log = Qrbinfo_ns::InfoFormatter();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const std::wstring& s = sections[i];
    TDSPFunction f;
    f.SectionName = s;
    f.Label = ini.ReadString(s, L"Label", L"(unknown)");
    f.PluginGroup = ini.ReadString(s, L"PluginGroup", L"");
    f.FunctionID = ReadUInt(ini, s, L"FunctionID", 0);
    f.PluginID = ReadUInt(ini, s, L"PlugInID", 0);
    f.GroupID = ReadUInt(ini, s, L"GroupID", 0);
    TDSPResource& r = f.Resources;
    r.values[TDSPResource::PMEM] = ini.ReadInteger(s, L"MemCode", 0);
    r.values[TDSPResource::DMEM] = ini.ReadInteger(s, L"MemData", 0);
    r.values[TDSPResource::SDRAM] = ini.ReadInteger(s, L"MemPlugIn", 0);
    // The heap and SDRAM keys of newer files win over the memory keys of the same section.
    if (ini.ValueExists(s, L"HeapJ"))
      r.values[TDSPResource::PMEM] = ini.ReadInteger(s, L"HeapJ", r.values[TDSPResource::PMEM]);
    if (ini.ValueExists(s, L"HeapK"))
      r.values[TDSPResource::DMEM] = ini.ReadInteger(s, L"HeapK", r.values[TDSPResource::DMEM]);
    if (ini.ValueExists(s, L"SDRAM"))
      r.values[TDSPResource::SDRAM] = ini.ReadInteger(s, L"SDRAM", r.values[TDSPResource::SDRAM]);
    r.values[TDSPResource::TICKS] = ini.ReadInteger(s, L"Ticks", 0);
    r.values[TDSPResource::IGNORE] = ini.ReadInteger(s, L"CacheMissTicks", 0);
    r.values[TDSPResource::COUNT] = ini.ReadInteger(s, L"Count", 1);
    r.values[TDSPResource::CH_IN] = ini.ReadInteger(s, L"ChIn", 0);
    r.values[TDSPResource::CH_OUT] = ini.ReadInteger(s, L"ChOut", 0);
    f.MaxPerProc = ini.ReadInteger(s, L"MaxPerProc", 0);
    f.MaxPerDSP = ini.ReadInteger(s, L"MaxPerDSP", 0);
    f.MaxPerDevice = ini.ReadInteger(s, L"MaxPerDevice", 0);
    f.ParamWords = ini.ReadInteger(s, L"ParamWords", 0);
    f.DSPMask = ReadUInt(ini, s, L"DSPMask", 0);
    f.Icon = ini.ReadInteger(s, L"Icon", 0);

    // Words past index 9 and instance IDs from 256 on have no place in the table.
    const std::int32_t words = std::min(f.ParamWords, kDSPMaxParamWords);
    const std::int32_t instances = std::min(f.MaxPerProc, kDSPMaxInstanceIDs);
    for (std::int32_t w = 0; w < words; ++w) {
      const std::int32_t d = static_cast<std::int32_t>(DescribedDefaultWord(f.FunctionID, w));
      const std::wstring plain = L"ParamWord" + std::to_wstring(w);
      for (std::int32_t m = 0; m < instances; ++m) {
        if (ini.ValueExists(s, plain))
          f.SetParamWord(0, static_cast<std::uint32_t>(w),
                         static_cast<std::uint32_t>(ini.ReadInteger(s, plain, d)));
        const std::wstring byID = plain + L"ID" + std::to_wstring(m);
        if (ini.ValueExists(s, byID))
          f.SetParamWord(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(w),
                         static_cast<std::uint32_t>(ini.ReadInteger(s, byID, d)));
      }
    }

    // Default processes name sections read before this one.
    for (int k = 0; k < kDSPMaxDefaultProcs; ++k) {
      const std::wstring key = L"DefaultProc" + std::to_wstring(k);
      if (!ini.ValueExists(s, key)) continue;
      const std::wstring name = Platform::ToUpper(ini.ReadString(s, key, L""));
      for (const auto& [entryKey, entry] : functions_) {
        if (f.DefaultProcCount >= kDSPMaxDefaultProcs) break;
        if (Platform::ToUpper(entry.SectionName) == name)
          f.DefaultProcs[f.DefaultProcCount++] = entry.FunctionID;
      }
    }

    const std::uint32_t key = f.FunctionID + f.DSPMask * 0x10000u;
    if (log.GetMessageLevel() >= 6)
      log.PrintMessage(kCostTableLogDebug,
                       L"DSPFct:ReadIni index(%i) name(%s) id(%i) dspmask(0x%08X) "
                       L"groupmask(0x%08X)",
                       static_cast<int>(i), f.Label.c_str(), static_cast<int>(f.FunctionID),
                       f.DSPMask, f.GroupID);
    functions_[key] = std::move(f);
  }
}

void TDSPFunctionsInfo::Clear() { functions_.clear(); }

bool TDSPFunctionsInfo::GetFunction(std::uint32_t functionID, std::uint32_t dspMask,
                                    TDSPFunction& record) const {
  const TDSPFunction* found = FindFunction(functionID, dspMask);
  if (!found) return false;
  record = *found;
  return true;
}

const TDSPFunction* TDSPFunctionsInfo::FindFunction(std::uint32_t functionID,
                                                    std::uint32_t dspMask) const {
  auto it = functions_.find(functionID + dspMask * 0x10000u);
  return it == functions_.end() ? nullptr : &it->second;
}

std::wstring TDSPFunctionsInfo::GetFunctionLabel(std::uint32_t functionID) const {
  for (std::uint32_t m = 0; m < 8; ++m)
    if (const TDSPFunction* f = FindFunction(functionID, m)) return f->Label;
  return L"(unknown)";
}

bool TDSPFunctionsInfo::GetFunctionLabel(std::uint32_t functionID, std::uint32_t dspMask,
                                         std::wstring& label) {
  const TDSPFunction* f = FindFunction(functionID, dspMask);
  if (!f) return false;
  label = f->Label;
  return true;
}

bool TDSPFunctionsInfo::GetFunctionSectionName(std::uint32_t functionID, std::uint32_t dspMask,
                                               std::wstring& section) {
  const TDSPFunction* found = FindFunction(functionID, dspMask);
  if (!found) return false;
  section = found->SectionName;
  return true;
}

std::uint32_t TDSPFunctionsInfo::FindFunctionID(const std::wstring& name,
                                                std::uint32_t dspMask) const {
  const std::wstring upper = Platform::ToUpper(name);
  for (const auto& [key, f] : functions_)
    if ((f.DSPMask & dspMask) == dspMask && Platform::ToUpper(f.SectionName) == upper)
      return f.FunctionID;
  return 0;
}

std::int32_t TDSPFunctionsInfo::CountFunctions(std::uint32_t groupMask,
                                               std::uint32_t dspMask) const {
  std::int32_t count = 0;
  for (const auto& [key, f] : functions_)
    if ((f.DSPMask & dspMask) == dspMask && (f.GroupID & groupMask) != 0) ++count;
  return count;
}

const TDSPFunction* TDSPFunctionsInfo::GetFunctionByIndex(std::uint32_t groupMask,
                                                          std::int32_t index,
                                                          std::uint32_t dspMask) const {
  if (index < 0) return nullptr;
  for (const auto& [key, f] : functions_)
    if ((f.DSPMask & dspMask) == dspMask && (f.GroupID & groupMask) != 0 && index-- == 0)
      return &f;
  return nullptr;
}

TDSPFunctionsInfo& DSPFunctionsInfo() {
  static TDSPFunctionsInfo table;
  return table;
}

}  // namespace Dspfunctions_ns

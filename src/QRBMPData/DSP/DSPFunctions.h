#pragma once
// The DSP cost table: for every DSP function and DSP family what one instance costs, how often it
// may be used, its default parameter words and the functions it contains from the start. One
// process-wide table, read once from "DSPResource.ini" in the working folder or from the
// built-in text of the same form. Classes: TDSPFunction, TDSPFunctionsInfo.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QRBDSPData/DSPFunctionsInfoIntf.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/IOUnit/DSPModule.h"

namespace Platform {
class MemIniFile;
}

namespace Dspfunctions_ns {

constexpr int kDSPMaxDefaultProcs = 32;
constexpr int kDSPMaxInstanceIDs = 256;
constexpr int kDSPMaxParamWords = 10;

// One entry of the table; as an edit object it answers its label.
class TDSPFunction : public Bo_ns::TQRBEditObject {
 public:
  TDSPFunction() = default;
  TDSPFunction(const TDSPFunction&) = default;
  TDSPFunction& operator=(const TDSPFunction&) = default;

  std::wstring GetName() override { return Label; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

  std::uint32_t FunctionID = 0;
  // Bit 0x1000 a complex plug-in that holds others, 0x2000 one that users do not see.
  std::uint32_t PluginID = 0;
  // 0x01 hidden internal, 0x02 standard fixed processing, 0x04 enhanced fixed processing,
  // 0x08 channel processing, 0x10 macro that only the fitting creates.
  std::uint32_t GroupID = 0;
  std::wstring Label;
  std::wstring SectionName;
  TDSPResource Resources;
  std::int32_t Icon = 0;
  std::int32_t MaxPerProc = 0;
  std::int32_t MaxPerDSP = 0;
  std::int32_t MaxPerDevice = 0;
  std::int32_t ParamWords = 0;
  std::int32_t DefaultProcCount = 0;
  std::uint32_t DefaultProcs[kDSPMaxDefaultProcs] = {};
  // 0x01 the "171" cards, 0x02 the "977x" cards, 0x04 the DSPs of the CA, PB and PV devices.
  std::uint32_t DSPMask = 0;
  std::wstring PluginGroup;
  // Default parameter words by instance ID (0 to 255) and word index (0 to 9), all 0 unless the
  // file sets them; held only once a word is set, so that an entry without words stays small.
  std::vector<std::uint32_t> ParamWordTable;

  std::uint32_t GetParamWord(std::uint32_t instance, std::uint32_t word) const {
    const std::size_t at = static_cast<std::size_t>(instance) * kDSPMaxParamWords + word;
    return instance < kDSPMaxInstanceIDs && word < kDSPMaxParamWords && at < ParamWordTable.size()
               ? ParamWordTable[at]
               : 0u;
  }
  void SetParamWord(std::uint32_t instance, std::uint32_t word, std::uint32_t value) {
    if (instance >= kDSPMaxInstanceIDs || word >= kDSPMaxParamWords) return;
    if (ParamWordTable.empty()) ParamWordTable.assign(kDSPMaxInstanceIDs * kDSPMaxParamWords, 0u);
    ParamWordTable[static_cast<std::size_t>(instance) * kDSPMaxParamWords + word] = value;
  }
};

using TDSPFunctions = std::map<std::uint32_t, TDSPFunction>;

class TDSPFunctionsInfo : public IDSPFunctionsInfo {
 public:
  // Fills the table from "DSPResource.ini" in the working folder, else from the built-in text.
  void ReadIniFile() override;
  // Fills the table from the lines of an ini text.
  void ReadLines(const std::vector<std::wstring>& lines);
  void Clear() override;

  bool GetFunction(std::uint32_t functionID, std::uint32_t dspMask, TDSPFunction& record) const;
  // A pointer into the table, valid until the table is read again; null when there is none.
  const TDSPFunction* FindFunction(std::uint32_t functionID, std::uint32_t dspMask) const;
  bool HasFunction(std::uint32_t key) const { return functions_.count(key) != 0; }
  // The label of the entry with the lowest DSP mask (0 to 7); "(unknown)" when none exists.
  std::wstring GetFunctionLabel(std::uint32_t functionID) const;
  // The entry's label for the DSP mask; false, label unchanged, when there is none.
  bool GetFunctionLabel(std::uint32_t functionID, std::uint32_t dspMask,
                        std::wstring& label) override;
  bool GetFunctionSectionName(std::uint32_t functionID, std::uint32_t dspMask,
                              std::wstring& section) override;
  // By section name (any case), among entries whose mask holds every bit of dspMask; 0: none.
  std::uint32_t FindFunctionID(const std::wstring& name, std::uint32_t dspMask) const;
  std::int32_t CountFunctions(std::uint32_t groupMask, std::uint32_t dspMask) const;
  const TDSPFunction* GetFunctionByIndex(std::uint32_t groupMask, std::int32_t index,
                                         std::uint32_t dspMask) const;
  std::size_t Size() const { return functions_.size(); }
  const TDSPFunctions& GetFunctions() const { return functions_; }

  // The text read when there is no "DSPResource.ini".
  static const std::vector<std::wstring>& GetBuiltInText();

 private:
  void ReadIni(const Platform::MemIniFile& ini);

  TDSPFunctions functions_;
};

// The process-wide table.
TDSPFunctionsInfo& DSPFunctionsInfo();

}  // namespace Dspfunctions_ns

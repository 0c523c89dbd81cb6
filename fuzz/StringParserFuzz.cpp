// Feeds arbitrary text to the string evaluator: evaluated with and without a context and a
// namespace, expanded, and cut into bracket texts. Nothing may crash, hang or trap.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTarget.h"
#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Text.h"
#include "QRBUtil/InfoFormatter.h"

namespace {

using namespace Hwinfo_ns;

// A database with one data set of a few defines and a relation, the context of the inputs.
THWInfoRoot* Context() {
  static THWInfoRoot* root = [] {
    *Qrbinfo_ns::InfoFormatter().GetMessageMask() = 0;
    THWDBSources none = 0;
    auto* db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(none, L""));
    auto* set = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    THWInfoRootInfo info;
    info.Version = 5;
    set->SetRootInfo(info);
    db->SelectDataSet(5);
    for (const wchar_t* name : {L"PARTTYPE.ZEPHYR8", L"MAX_FADERS", L"RESOURCE.MOUNT"}) {
      auto* define = dynamic_cast<THWDefine*>(set->GetConsts().InsertNewInfo(-1));
      define->ValName.SetText(name);
      define->Value = 7;
      define->SetID(HWNameID(name), 0);
    }
    set->GetRelations().AddTerms(L"OPT", L"PARTTYPE", L"ZEPHYR8,2~3");
    return set;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::wstring text =
      Platform::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  THWInfoRoot* root = Context();
  TStringParser::Evaluate(nullptr, text, L"", 0);
  TStringParser::Evaluate(root, text, L"", 0);
  TStringParser::Evaluate(root, text, L"PARTTYPE", 0);
  TStringParser::ExpandString(root, text, L"", 0);
  std::int32_t value = 0;
  Bo_ns::IQRBClass* context = root;
  TStringParser::GetIdentifierValue(text, value, context, 1, 0);
  std::size_t position = 1;
  TStringParser::GetBracketText(text, position, L'(', L')');
  FuzzCheck(position >= 1 && position <= text.size() + 1);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {{"seed-arith", "2*3+4 EQ 10 AND (8-2-1) MAX 3"},
          {"seed-names", "$PartType.Zephyr8 + $MAX_FADERS ALIGNUP 4"},
          {"seed-functions", "$IMPORTED($ABS(0-5)) , $STRTOID(abc) BAND 0xFF"},
          {"seed-expand", "[$CALC(1+1)] ^^ $IDTOSTR(0x9F8FF41A) $X : 5"},
          {"seed-zero", "7/0 + 7 MOD 0 + 1^2 + SQR 17 + 2 POW 31"}};
}

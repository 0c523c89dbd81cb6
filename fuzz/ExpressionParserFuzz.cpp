// Feeds arbitrary text to the expression parser (scripts of the hardware database and item-ID
// texts come from files) and evaluates, renders and searches the tree against a model object
// whose properties the text may read and assign.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

#include "FuzzTarget.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "services/ParserTestModel.h"
#include "services/QRBParser.h"

namespace {

// Longer texts only repeat what these reach; long enough for chains far past the nesting bound.
constexpr std::size_t kMaxInput = 8192;

std::wstring TextOf(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  return Platform::IsValidUtf8(bytes) ? Platform::FromUtf8(bytes) : Platform::FromCp1252(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  const std::wstring text = TextOf(data, size);
  ParserTest::Model model;
  Qrbparser::TQRBParser parser(text.c_str());
  Bo_ns::TQRBPropertyData value;
  parser.Evaluate(value, &model, nullptr, 0);
  parser.Evaluate(value, &model, nullptr, Qrbparser::PARSER_FLAG_TEXT_CONTEXT);
  parser.EvaluateInt(&model, L"$CONTEXT", 0);
  const wchar_t* rendered = parser.RenderToBuffer(&model, nullptr, 0);
  FuzzCheck(std::wcslen(rendered) < Qrbparser::PARSER_RENDER_BUFFER);
  parser.RenderToBuffer(&model, nullptr,
                        Qrbparser::PARSER_FLAG_RENDER_NAMES | Qrbparser::PARSER_FLAG_RENDER_CALLS);
  Bo_ns::TObjectsList items;
  const std::int32_t count = parser.CollectItems(&items, 0x3FE);
  FuzzCheck(count == static_cast<std::int32_t>(items.Count()));
  return 0;
}

// The examples of the language: values, operators, statements, rendering and parse errors.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  const char* texts[] = {
      "(2+3)*4",
      "2*3+4",
      "10-3-2",
      "5 MAX 9 MIN 2",
      "-7 MOD 2",
      "7 / 0",
      "2 POW 8",
      "SQR 17",
      "13 ALIGNDOWN 4",
      "0 AND 1",
      "3 OR 0",
      "0X1F 12AB $DEFINED $undefined",
      "$A = 5",
      "$gain eq 5",
      "($CONTEXT.MODE BAND 0X02) EQ 0X02",
      "$RESOURCE.POWER EQ $UNDEFINED",
      "$Gain:5;$Mode:0x10",
      "5 $A:1",
      "Channel $CALC(3+1)",
      "$ABS(3) $UPCASE(abc) $IMPORTED(x)",
      "$CONTEXT.CHANNEL[0].OBJECTEXISTS $OBJECTID",
      "${braced.name} 'quoted, text' a\\,b;c",
      "(1+2",
      "$ 5",
      "0x80000000 / (0-1)",
      "=;=;=;=;",
  };
  std::vector<std::pair<std::string, std::string>> seeds;
  int index = 0;
  for (const char* text : texts) seeds.emplace_back("seed-" + std::to_string(index++), text);
  return seeds;
}

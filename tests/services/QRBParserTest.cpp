#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ParserTestModel.h"
#include "Platform/Dispatcher.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/ParserMsgs.h"
#include "services/QRBParser.h"
#include "support/LogCapture.h"

using namespace Qrbparser;
using ParserTest::Model;

namespace {

constexpr std::int32_t kNone = 0x7FFFFFFF;

struct Outcome {
  std::uint8_t status;
  std::int32_t value;  // what EvaluateInt answers
};

Outcome EvaluateOnce(const wchar_t* text, Bo_ns::IQRBClass* context, std::uint32_t flags = 0) {
  TQRBParser parser(text);
  Bo_ns::TQRBPropertyData result;
  const std::uint8_t status = parser.Evaluate(result, context, nullptr, flags);
  return {status, parser.EvaluateInt(context, nullptr, flags)};
}

// Every box the protocol is asked for, answered at once.
class BoxRecorder : public Qrbinfo_ns::IMessageBoxPresenter {
 public:
  BoxRecorder() : previous_(Qrbinfo_ns::SetMessageBoxPresenter(this)) {}
  ~BoxRecorder() override { Qrbinfo_ns::SetMessageBoxPresenter(previous_); }
  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
    codes.push_back(request.code);
    texts.push_back(request.text);
    return Qrbinfo_ns::kAnswerOk;
  }
  std::vector<std::uint32_t> codes;
  std::vector<std::wstring> texts;

 private:
  Qrbinfo_ns::IMessageBoxPresenter* previous_;
};

// The protocol's lines of every level while it lives.
class LogLines {
 public:
  LogLines() : mask_(*Qrbinfo_ns::InfoFormatter().GetMessageMask()), saved_(mask_) {
    mask_ = 0xFFFFFF0F;
  }
  ~LogLines() { mask_ = saved_; }
  bool Contains(const std::wstring& part) { return capture_.Contains(part); }

 private:
  std::uint32_t& mask_;
  std::uint32_t saved_;
  QrbTest::LogCapture capture_;
};

}  // namespace

// The examples of the language, with the status of Evaluate and the value of EvaluateInt. The
// context has A = 5, B = 2, Gain = 5, Mode = 3, ObjectID = 9 and the block ID 77.
TEST(QRBParser, ExamplesEvaluateToTheirValueAndStatus) {
  struct Case {
    const wchar_t* text;
    std::uint8_t status;
    std::int32_t value;
  };
  const Case cases[] = {
      // precedence: a higher level binds more loosely, within a level the rightmost splits
      {L"(2+3)*4", 1, 20},
      {L"2*3+4", 1, 10},
      {L"10-3-2", 1, 5},
      {L"5 MAX 9 MIN 2", 1, 2},
      {L"-7 / 2", 1, -3},
      {L"-7 MOD 2", 1, -1},
      {L"7 / 0", 1, 7},
      {L"2 POW 8", 1, 256},
      {L"SQR 17", 1, 4},
      {L"100 SQR 17", 1, 4},
      {L"13 ALIGNDOWN 4", 1, 12},
      {L"13 ALIGNUP 4", 1, 16},
      {L"12 ALIGNUP 4", 1, 12},
      {L"6 BAND 3", 1, 2},
      {L"4 BOR 1", 1, 5},
      {L"3 GT 2", 1, 1},
      {L"3 LE 2", 1, 0},
      {L"(0-1) LT 0", 1, 1},
      // AND and OR
      {L"0 AND 1", 251, kNone},
      {L"1 AND 0", 1, 0},
      {L"0 OR 5", 1, 5},
      {L"3 OR 0", 1, 3},
      // literals and marker words
      {L"0X1F", 1, 31},
      {L"0x7fffffff", 1, 0x7FFFFFFF},
      {L"12AB", 1, static_cast<std::int32_t>(0xABE5DEAD)},
      {L"$DEFINED", 1, 0x7FFFFFFE},
      {L"$undefined", 1, 0x7FFFFFFA},
      {L"5 $A", 1, 5},
      {L"5 $Missing", 1, 5},
      // identifiers and operator words
      {L"$A", 1, 5},
      {L"$A EQ 5", 1, 1},
      {L"$A = 5", 1, 1},
      {L"$A = 4", 1, 0},
      {L"$A=5", 1, 1},
      {L"1 EQ 1 EQ 0", 1, 0},
      {L"$gain eq 5", 1, 1},
      {L"$A EQUAL 7", 1, 7},
      {L"($CONTEXT.MODE BAND 0X02) EQ 0X02", 1, 1},
      {L"$CONTEXT.Gain + $B", 1, 7},
      {L"$OBJECTEXISTS", 1, 1},
      {L"$CONTEXT.CHANNEL[0].OBJECTEXISTS", 1, 1},
      {L"$OBJECTID", 1, 77},
      {L"$objectid", 1, 9},
      {L"$Missing", 255, kNone},
      {L"$Missing + 1", 251, kNone},
      {L"1 + $Missing", 251, kNone},
      // functions in an evaluation work on the value reached so far
      {L"$A $UPCASE(x)", 1, 5},
      {L"$A $ABS(3)", 1, 5},
      {L"$A $IMPORTED(x)", 250, kNone},
      {L"$A $STRTOID(x)", 1, kNone},
      // values without a trap: division, remainder and alignment by 0, INT_MIN / -1, POW overflow
      {L"7 MOD 0", 251, kNone},
      {L"7 ALIGNDOWN 0", 251, kNone},
      {L"7 ALIGNUP 0", 251, kNone},
      {L"0x80000000 / (0-1)", 251, kNone},
      {L"0x80000000 MOD (0-1)", 1, 0},
      {L"0x80000000 ALIGNDOWN (0-1)", 1, static_cast<std::int32_t>(0x80000000)},
      {L"0x7FFFFFFF ALIGNUP 16", 251, kNone},
      {L"2 POW 31", 251, kNone},
      {L"2 POW 30", 1, 0x40000000},
      {L"(0-2) POW 31", 1, static_cast<std::int32_t>(0x80000000)},
      {L"0 POW (0-1)", 251, kNone},
      {L"10 POW 400", 251, kNone},
      {L"2 POW (0-1)", 1, 0},
      {L"SQR (0-4)", 251, kNone},
      {L"0x7FFFFFFF + 1", 1, static_cast<std::int32_t>(0x80000000)},
      {L"0x10000 * 0x10000", 1, 0},
      // statements
      {L"$A:1;$B:2", 1, kNone},
      {L"   ", 1, kNone},
      {L"", 1, kNone},
  };
  for (const Case& c : cases) {
    Model model;
    const Outcome outcome = EvaluateOnce(c.text, &model);
    EXPECT_EQ(outcome.status, c.status) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(outcome.value, c.value) << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(QRBParser, OperatorsSplitTheTreeAtTheRightmostLoosestOperator) {
  TQRBParser parser(L"(a+b)*c");
  IQRBParserBase* root = parser.GetChild(0, 0);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->CountChildren(0x3FE), 2);
  EXPECT_EQ(root->GetChild(0, 0x3FE)->GetKind(), PARSER_KIND_GROUP);
  IQRBParserBase* times = root->GetChild(1, 0x3FE);
  ASSERT_EQ(times->GetKind(), PARSER_KIND_OPERATOR);
  // Its left operand stands for the group before it.
  IQRBParserBase* left = times->GetChild(0, 0x3FE);
  ASSERT_EQ(left->GetKind(), PARSER_KIND_REFERENCE);
  EXPECT_EQ(std::wstring(left->GetText()).substr(0, 3), L"a+b");

  // "=" is an operator only where a scan starts: the scan from "$" does not split at it.
  TQRBParser equal(L"$A = 5");
  IQRBParserBase* top = equal.GetChild(0, 0);
  ASSERT_EQ(top->CountChildren(1u << PARSER_KIND_OPERATOR), 1);
  EXPECT_EQ(top->GetChild(0, 0x3FE)->GetKind(), PARSER_KIND_IDENTIFIER);
  IQRBParserBase* reference = top->GetChild(0, 1u << PARSER_KIND_OPERATOR)->GetChild(0, 0x3FE);
  EXPECT_EQ(reference->GetKind(), PARSER_KIND_REFERENCE);
  EXPECT_STREQ(reference->GetText(), L"A");

  // An escaped comma stays in its statement, which ends at ";".
  TQRBParser escaped(L"a\\,b;c");
  Bo_ns::TObjectsList words;
  EXPECT_EQ(escaped.CollectItems(&words, PARSER_COLLECT_STRING_LITERALS), 2);
  EXPECT_EQ(std::wstring(words.GetItem(0).GetCaption()).substr(0, 4), L"a\\,b");
  EXPECT_STREQ(words.GetItem(1).GetCaption(), L"c");
}

TEST(QRBParser, AssignmentsWriteThroughThePropertyManagerAndOnlyLogTheirFaults) {
  LogLines log;
  Model model;
  EXPECT_EQ(EvaluateOnce(L"$Gain:7;$Mode:0x10", &model).status, PARSER_OK);
  EXPECT_EQ(model.GetPropertyInt32(L"Gain"), 7);
  EXPECT_EQ(model.GetPropertyUInt32(L"Mode"), 0x10u);
  EXPECT_TRUE(log.Contains(L"Set: Value = 16 (0x00000010) (Identifier: Mode)"));

  // A literal before the target belongs to the same statement.
  EXPECT_EQ(EvaluateOnce(L"5 $A:1", &model).status, PARSER_OK);
  EXPECT_EQ(model.GetPropertyInt32(L"A"), 1);
  // The right side is evaluated, in a text context.
  EXPECT_EQ(EvaluateOnce(L"$B:$Gain+1", &model).status, PARSER_OK);
  EXPECT_EQ(model.GetPropertyInt32(L"B"), 8);
  EXPECT_EQ(EvaluateOnce(L"$Name:Console", &model).status, PARSER_OK);
  EXPECT_EQ(model.GetPropertyText(L"Name", nullptr, L""), L"Console");

  EXPECT_EQ(EvaluateOnce(L"$Locked:3", &model).status, PARSER_OK);
  EXPECT_EQ(model.GetPropertyInt32(L"Locked"), 0);
  EXPECT_TRUE(
      log.Contains(L"Error: Cannot assign (3) to (Mixer 1.Locked). Property is read only!"));

  EXPECT_EQ(EvaluateOnce(L"$Small:9", &model).status, PARSER_OK);
  EXPECT_EQ(model.smallByte, 0);
  EXPECT_TRUE(log.Contains(L"Error: 9 is out of range for 'Small' in 'Mixer 1'"));

  EXPECT_EQ(EvaluateOnce(L"$Volume:1", &model).status, PARSER_OK);
  EXPECT_TRUE(log.Contains(
      L"Error: 'Volume' is not a field of 'Mixer 1'. Fields are: A, B, GAIN, MODE, OBJECTID"));

  // No identifier on the left: nothing happens.
  EXPECT_EQ(EvaluateOnce(L"Gain:9", &model).status, PARSER_OK);
  EXPECT_EQ(model.GetPropertyInt32(L"Gain"), 7);
  // A failing right side writes nothing and does not fail the script.
  EXPECT_EQ(EvaluateOnce(L"$Gain:$Missing", &model).status, PARSER_OK);
  EXPECT_EQ(model.GetPropertyInt32(L"Gain"), 7);
}

TEST(QRBParser, RenderingFillsInValuesAndExpandsCalc) {
  struct Case {
    const wchar_t* text;
    std::uint32_t flags;
    const wchar_t* rendered;
  };
  const Case cases[] = {
      {L"Channel $CALC(3+1)", 0, L"Channel 4"},
      {L"$CALC(3+1) left", 0, L"4 left"},
      {L"$CALC($Gain*2)", 0, L"10"},
      {L"$ABS(3)", 0, L"$ABS(3)"},
      {L"$CALC(3+1)", PARSER_FLAG_RENDER_CALLS, L"$CALC(3+1)"},
      {L"$UPCASE(abc) $LOCASE(DeF)", 0, L"ABC def"},
      {L"Gain $Gain of $Name", 0, L"Gain 5 of Desk"},
      {L"$Missing dB", 0, L"$Missing dB"},
      {L"$Gain:5;$Mode:0x10", 0, L"$Gain:5;$Mode:0x10"},
      {L"$A eq 5", 0, L"5 EQ 5"},
      {L"(1+2)", 0, L"(1+2)"},
  };
  for (const Case& c : cases) {
    Model model;
    TQRBParser parser(c.text);
    EXPECT_STREQ(parser.RenderToBuffer(&model, nullptr, c.flags), c.rendered)
        << testing::PrintToString(std::wstring(c.text));
  }
  TQRBParser empty(nullptr);
  EXPECT_STREQ(empty.RenderToBuffer(nullptr, nullptr, 0), L"<empty>");
  EXPECT_EQ(empty.EvaluateInt(nullptr, nullptr, 0), kNone);
  EXPECT_EQ(RenderExpression(L"Out $CALC(2*8)", nullptr, nullptr, 0), L"Out 16");

  // The buffer holds 4,095 characters.
  TQRBParser longText(std::wstring(5000, L'x').c_str());
  EXPECT_EQ(std::wcslen(longText.RenderToBuffer(nullptr, nullptr, 0)), PARSER_RENDER_BUFFER - 1);
}

TEST(QRBParser, TextContextGivesTextsAndSeparatorsLeaveTheValue) {
  Model model;
  Bo_ns::TQRBPropertyData value(std::int32_t{42});
  EXPECT_TRUE(EvaluateText(L"  ", value, &model, nullptr, 0));
  EXPECT_EQ(value.ToInt32(), 42);
  EXPECT_TRUE(EvaluateText(L"$Name", value, &model, nullptr, PARSER_FLAG_TEXT_CONTEXT));
  EXPECT_EQ(value.GetText(), L"Desk");
  EXPECT_TRUE(EvaluateText(L"'quoted text'", value, &model, nullptr, PARSER_FLAG_TEXT_CONTEXT));
  EXPECT_EQ(value.GetText(), L"'quoted text'");
}

TEST(QRBParser, ParseErrorsAreShownAndTheTreeStillBuilds) {
  Platform::Dispatcher::Instance().SetMainThread();
  BoxRecorder boxes;
  {
    TQRBParser parser(L"(1+2");
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0xA1130010u);
    EXPECT_EQ(boxes.texts[0], L"  Bracket never closed, at (1+2");
    EXPECT_EQ(parser.GetChild(0, 0)->CountChildren(1u << PARSER_KIND_STRING_LITERAL), 1);
    EXPECT_EQ(parser.EvaluateInt(nullptr, nullptr, 0), 2);
  }
  boxes.codes.clear();
  TQRBParser dollar(L"$ 5");
  ASSERT_EQ(boxes.codes.size(), 1u);
  EXPECT_EQ(boxes.codes[0], 0xA1130020u);
  EXPECT_EQ(dollar.EvaluateInt(nullptr, nullptr, 0), 5);
}

TEST(QRBParser, CollectingListsNamesAndNumbers) {
  TQRBParser parser(L"$Gain:0x10;$CONTEXT.Mode EQ 3 label");
  Bo_ns::TObjectsList names;
  EXPECT_EQ(parser.CollectItems(&names, PARSER_COLLECT_IDENTIFIERS), 2);
  EXPECT_STREQ(names.GetItem(0).GetCaption(), L"Gain");
  EXPECT_STREQ(names.GetItem(1).GetCaption(), L"CONTEXT.Mode");
  EXPECT_EQ(names.GetItem(1).GetSubValue(), PARSER_KIND_IDENTIFIER);
  Bo_ns::TObjectsList numbers;
  EXPECT_EQ(parser.CollectItems(&numbers, PARSER_COLLECT_LITERALS), 2);
  EXPECT_EQ(numbers.GetItem(0).GetValue(), 16);
  EXPECT_STREQ(numbers.GetItem(0).GetCaption(), L"0x10");
  EXPECT_STREQ(numbers.GetItem(1).GetCaption(), L"3");
  EXPECT_EQ(parser.CollectItems(nullptr, PARSER_COLLECT_LITERALS), 0);
}

TEST(QRBParser, HardwareResourcesStandInForMissingProperties) {
  ParserTest::FakeHardware hardware;
  ParserTest::HardwareObject part;
  hardware.Define(L"RESOURCE.POWER", 12);
  hardware.Define(L"CONTEXT.SLOTS", 4);
  hardware.known[L"SLOTS"] = true;
  hardware.strings[hardware.GetStringHash(L"LABEL")] = L"Main out";
  EXPECT_EQ(EvaluateOnce(L"$POWER", &part).value, 12);
  EXPECT_EQ(EvaluateOnce(L"$RESOURCE.POWER EQ $UNDEFINED", &part).value, 0);
  EXPECT_EQ(EvaluateOnce(L"$CONTEXT.SLOTS * 2", &part).value, 8);
  // Known names are asked as they stand; unknown ones as "RESOURCE." + name.
  const Outcome unknown = EvaluateOnce(L"$VOLTAGE", &part);
  EXPECT_EQ(unknown.status, PARSER_NO_VALUE);
  EXPECT_EQ(hardware.askedDefines.back(), hardware.GetStringHash(L"RESOURCE.VOLTAGE"));
  EvaluateOnce(L"$SLOTS", &part);
  EXPECT_EQ(hardware.askedDefines.back(), hardware.GetStringHash(L"SLOTS"));
  // In a text context a language string comes first.
  EXPECT_EQ(RenderExpression(L"To $LABEL", &part, nullptr, 0), L"To Main out");
}

TEST(QRBParser, NestingAndReferencesAreBounded) {
  Model model;
  const auto start = std::chrono::steady_clock::now();
  // Parentheses far beyond the bound.
  const std::wstring deep = std::wstring(5000, L'(') + L"1" + std::wstring(5000, L')');
  TQRBParser parens(deep.c_str());
  EXPECT_TRUE(parens.IsTooDeep());
  Bo_ns::TQRBPropertyData value;
  EXPECT_EQ(parens.Evaluate(value, &model, nullptr, 0), PARSER_TOO_DEEP);
  EXPECT_EQ(parens.EvaluateInt(&model, nullptr, 0), kNone);
  parens.RenderToBuffer(&model, nullptr, 0);
  // Calls inside calls.
  std::wstring calls;
  for (int i = 0; i < 3000; ++i) calls += L"$CALC(";
  calls += L"1" + std::wstring(3000, L')');
  EXPECT_NO_FATAL_FAILURE(RenderExpression(calls.c_str(), &model, nullptr, 0));
  // Unary operators nest: each one's operand is the rest of the chain.
  const std::wstring unary = std::wstring(3000, L'-') + L"1";
  EXPECT_EQ(EvaluateOnce(unary.c_str(), &model).status, PARSER_TOO_DEEP);
  // Statements that each refer to the one before twice would double the work each time.
  std::wstring doubling;
  for (int i = 0; i < 80; ++i) doubling += L"=;";
  EXPECT_EQ(EvaluateOnce(doubling.c_str(), &model).status, PARSER_TOO_DEEP);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // Within the bound everything still counts.
  std::wstring shorter = L"1";
  for (int i = 0; i < 150; ++i) shorter += L"+1";
  EXPECT_EQ(EvaluateOnce(shorter.c_str(), &model).value, 151);
}

// A chain of operands nests nothing: any length is accepted and evaluates left to right, while
// real nesting keeps its bound and its message.
TEST(QRBParser, FlatChainsOfAnyLengthAreAcceptedAndNestingStaysBounded) {
  Platform::Dispatcher::Instance().SetMainThread();
  Model model;  // Gain = 5
  for (int tokens : {2001, 10000, 100001}) {
    SCOPED_TRACE(tokens);
    std::wstring text = L"$Gain";
    std::int64_t expected = 5;
    for (int i = 1; i + 1 < tokens; i += 2) {
      const bool plus = i % 4 == 1;
      const bool gain = i % 3 == 0;
      const std::int64_t operand = gain ? 5 : i % 100;
      text += plus ? L"+" : L"-";
      text += gain ? L"$Gain" : std::to_wstring(operand);
      expected += plus ? operand : -operand;
    }
    TQRBParser parser(text.c_str());
    EXPECT_FALSE(parser.IsTooDeep());
    EXPECT_EQ(parser.EvaluateInt(&model, nullptr, 0), expected);
    // Spaced word operators of one level chain the same way.
    std::wstring words = L"1";
    for (int i = 1; i + 1 < tokens; i += 2) words += L" MAX " + std::to_wstring(i % 1000);
    EXPECT_EQ(EvaluateOnce(words.c_str(), &model).value, 999);
  }
  // Nesting inside a long chain counts once, not once per link.
  std::wstring grouped = L"0";
  for (int i = 0; i < 3000; ++i) grouped += L"+((1))";
  EXPECT_EQ(EvaluateOnce(grouped.c_str(), &model).value, 3000);

  BoxRecorder boxes;
  const std::wstring deep = std::wstring(401, L'(') + L"1" + std::wstring(401, L')');
  TQRBParser parens(deep.c_str());
  EXPECT_TRUE(parens.IsTooDeep());
  ASSERT_EQ(boxes.codes.size(), 1u);
  EXPECT_EQ(boxes.codes[0], 0xA1130050u);
  EXPECT_NE(boxes.texts[0].find(L"Expression nested too deeply at (1)"), std::wstring::npos);
  const std::wstring within = std::wstring(390, L'(') + L"1" + std::wstring(390, L')');
  EXPECT_EQ(EvaluateOnce((L"2+" + within + L"+3").c_str(), &model).value, 6);
}

TEST(QRBParser, ExecuteAndTheFreeOperationsParseTheirOwnText) {
  Model model;
  TQRBParser parser(nullptr);
  EXPECT_EQ(parser.Execute(L"$Gain:9", &model), PARSER_OK);
  EXPECT_EQ(model.GetPropertyInt32(L"Gain"), 9);
  EXPECT_EQ(parser.Execute(nullptr, &model), PARSER_NO_VALUE);
  EXPECT_TRUE(ExecuteText(L"$A:3", &model));
  EXPECT_EQ(model.GetPropertyInt32(L"A"), 3);
  EXPECT_FALSE(ExecuteText(L"$Nothing", &model));
  EXPECT_EQ(EvaluateIntText(L"$A * 2", &model, nullptr, 0), 6);
  EXPECT_EQ(EvaluateIntExpression(L"$A * 3", &model, nullptr, 0), 9);
  // One parse, many evaluations against different objects.
  Model other(78);
  TQRBParser id(L"$OBJECTID");
  EXPECT_EQ(id.EvaluateInt(&model, nullptr, 0), 77);
  EXPECT_EQ(id.EvaluateInt(&other, nullptr, 0), 78);
  // A path text given replaces the object part; one that names "$CONTEXT" resolves to none.
  EXPECT_EQ(TQRBParser(L"$X.OBJECTEXISTS").EvaluateInt(&model, L"$CONTEXT", 0), 0);
  EXPECT_EQ(TQRBParser(L"$X.OBJECTEXISTS").EvaluateInt(&model, nullptr, 0), 1);
}

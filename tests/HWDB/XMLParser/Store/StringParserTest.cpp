// The string evaluator: precedence, quirks, names, assignment and expansion.
#include <gtest/gtest.h>

#include <limits>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "QRBData/PropertyDescription.h"
#include "support/ProtocolLog.h"
#include "support/ValueBytes.h"

using namespace Hwinfo_ns;

namespace {

// Evaluates expression strings with the static functions of TStringParser and compares the results
// with fixed values. Names that start with $ are looked up in an optional context object, and an
// assignment writes to that object; names can also come from the defines of a data set. Many
// failures return kInvalid, the largest 32-bit integer, so a sum that really reaches this number
// looks the same as a failure. Expansion uses the same names but gives text back.
constexpr std::int32_t kInvalid = 0x7FFFFFFF;

// Ignores the object and the parameter, so a read of RO gives 77 and reports success without any
// stored value.
bool GetFixed(void*, Bo_ns::TQRBPropertyData& out, const Bo_ns::TQRBVarParam&) {
  out = std::int32_t{77};
  return true;
}

// A hardware-database object with a few properties, as the context of expressions.
class Context : public THWInfo {
 public:
  Context() : THWInfo(nullptr, 0) {
    // X, PA and PB are stored and can be written. RO has no storage, only a getter and an empty
    // setter, which is what makes an assignment to it fail.
    Bo_ns::TQRBPropertyInfoTypesEx d[] = {
        {L"X", &Bo_ns::ttypInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
        {L"PA", &Bo_ns::ttypInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
        {L"PB", &Bo_ns::ttypInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain},
        {L"RO", &Bo_ns::ttypInt32, &Bo_ns::tstorNone,
         Bo_ns::tacc(Bo_ns::TQRBGetter{&GetFixed, nullptr}, Bo_ns::TQRBVarParam(), {},
                     Bo_ns::TQRBVarParam()),
         &Bo_ns::tpresPlain}};
    // The 4 is the number of entries in d and has to grow with it. PA and PB get their values
    // afterwards, as the properties are created here.
    AddProperties(d, 4, Bo_ns::PROP_GROUP_FIXED_NAME);
    SetPropertyInt32(L"PA", 11);
    SetPropertyInt32(L"PB", 22);
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::Context"; }
};

}  // namespace

TEST(StringParser, ExpressionTable) {
  QrbTest::ScopedHWDB db;
  Context context;
  struct Case {
    const wchar_t* expression;
    std::int32_t value;
    // Chooses between the Context object and a null pointer, so rows without $ names also show
    // that no context is needed.
    bool withContext;
  };
  // Some rows by hand: 1+2 EQ 3 compares 2 with 3 first, which is 0, and 1+0 is 1. 5 MAX 3 MIN 1
  // goes from left to right: 5, then 1. $A + $B is 10+11. -2147483647 - 2 wraps round to
  // 0x7FFFFFFF, so there the number is a result and not a failure.
  const Case cases[] = {
      {L"2*3+4", 10, false},
      {L"2+3*4", 14, false},
      {L"8-2-1", 5, false},
      {L"1+2 EQ 3", 1, false},  // the comparison binds first
      {L"(1+2) EQ 3", 1, false},
      {L"5 MAX 3 MIN 1", 1, false},
      {L"10 ALIGNUP 4", 12, false},
      {L"8 ALIGNUP 4", 12, false},  // a multiple moves up as well
      {L"10 ALIGNDOWN 4", 8, false},
      {L"SQR 17", 4, false},
      {L"2 POW 8", 256, false},
      {L"7 MOD 3", 1, false},
      {L"-7 MOD 3", -1, false},
      {L"5*-1", 5, false},  // "*-" is no operator
      {L"", 0, false},
      {L"   12", 12, false},
      {L"0x10", 16, false},
      {L"ABC", kInvalid, false},
      {L"1 + ABC", kInvalid, false},
      {L"1 AND 2", 1, false},
      {L"1 and 0", 0, false},
      {L"2 And 0", 2, false},  // mixed case is no operator: the first number
      {L"3 BAND 6", 2, false},
      {L"3 BOR 4", 7, false},
      {L"3 GE 3", 1, false},
      {L"2 LE 1", 0, false},
      {L"1 NE 2", 1, false},
      {L"1, 2", 2, false},
      {L"2147483647 + 1", kInvalid, false},  // the operand is the invalid marker
      {L"-2147483647 - 2", 0x7FFFFFFF, false},
      {L"((2))*((3))", 6, false},
      {L"7/0", kInvalid, false},
      {L"7 MOD 0", kInvalid, false},
      {L"7 ALIGNUP 0", kInvalid, false},
      {L"7 ALIGNDOWN 0", kInvalid, false},
      {L"1^2", kInvalid, false},
      {L"2 POW 40", kInvalid, false},
      {L"$PA + $PB", 33, true},
      {L"$pa * 2", 22, true},
      {L"$A + $B", 21, true},       // '$' and hexadecimal digits are a number
      {L"$P.MAX", kInvalid, true},  // split at the operator word
      {L"$IMPORTED(3)+4", 3, true},
      {L"$ABS(0-5) + 1", 6, true},
      {L"$NOPE", kInvalid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Platform::ToUtf8(c.expression));
    EXPECT_EQ(TStringParser::Evaluate(c.withContext ? &context : nullptr, c.expression, L"", 0),
              c.value);
  }
}

// With a colon the return value is a status instead of a number: 0 after a successful write, -3
// for a read-only property, -1 for a name the context does not have.
TEST(StringParser, AssignmentSetsTheContextsProperty) {
  Context context;
  EXPECT_EQ(TStringParser::Evaluate(&context, L"$X : 5", L"", 0), 0);
  EXPECT_EQ(context.GetPropertyInt32(L"X"), 5);
  std::int32_t result = 0;
  const auto log =
      QrbTest::CaptureLog([&] { result = TStringParser::Evaluate(&context, L"$RO : 5", L"", 0); });
  EXPECT_EQ(result, -3);
  EXPECT_TRUE(QrbTest::AnyContains(log, L"Property is read only!"));
  EXPECT_EQ(TStringParser::Evaluate(&context, L"$NOFIELD : 1", L"", 0), -1);
  // The smallest number divided by -1 wraps instead of trapping.
  context.SetPropertyInt32(L"PA", std::numeric_limits<std::int32_t>::min());
  context.SetPropertyInt32(L"PB", -1);
  // The exact quotient is 2147483648, one more than an int32_t can hold, and plain C++ division
  // leaves that case undefined.
  EXPECT_EQ(TStringParser::Evaluate(&context, L"$PA / $PB", L"", 0),
            std::numeric_limits<std::int32_t>::min());
  // C++ leaves this remainder undefined too, although its mathematical value is 0, so it needs its
  // own check.
  EXPECT_EQ(TStringParser::Evaluate(&context, L"$PA MOD $PB", L"", 0), 0);
}

TEST(StringParser, NamesResolveDefinesAlternativesAndNamespaces) {
  QrbTest::ScopedHWDB db;
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 0x10, L"a");
  QrbTest::AddDefine(*root, L"PARTTYPE.ZEPHYR8", 4711);
  QrbTest::AddDefine(*root, L"MAX_FADERS", 24);
  db->SelectDataSet(0x10);
  EXPECT_EQ(TStringParser::Evaluate(root, L"$PartType.Zephyr8 + 1", L"", 0), 4712);
  // The bare name is found because the third argument supplies the namespace, which completes it
  // to PARTTYPE.ZEPHYR8.
  EXPECT_EQ(TStringParser::Evaluate(root, L"$ZEPHYR8", L"PARTTYPE", 0), 4711);
  // MAX at the start of a longer name does not split it, unlike the MAX after the dot in $P.MAX
  // above.
  EXPECT_EQ(TStringParser::Evaluate(root, L"$MAX_FADERS", L"", 0), 24);
  Context context;
  std::int32_t value = 0;
  Bo_ns::IQRBClass* ctx = &context;
  // The fourth argument selects one of the names separated by ~, counted from 0: 0 reads PA, 1
  // reads PB, and 2 is past the last one and fails.
  EXPECT_TRUE(TStringParser::GetIdentifierValue(L"$PA~$PB", value, ctx, 0, 0));
  EXPECT_EQ(value, 11);
  EXPECT_TRUE(TStringParser::GetIdentifierValue(L"$PA~$PB", value, ctx, 1, 0));
  EXPECT_EQ(value, 22);
  EXPECT_FALSE(TStringParser::GetIdentifierValue(L"$PA~$PB", value, ctx, 2, 0));
  EXPECT_TRUE(TStringParser::GetIdentifierValue(L"$1F", value, ctx, 0, 0));
  EXPECT_EQ(value, 0x1F);
}

TEST(StringParser, ExpandString) {
  QrbTest::ScopedHWDB db;
  Context context;
  // A ^ takes the special meaning from the character after it: ^^ becomes a single ^, and ^$PA
  // stays the text $PA.
  EXPECT_EQ(TStringParser::ExpandString(nullptr, L"A^^B", L"", 0), L"A^B");
  EXPECT_EQ(TStringParser::ExpandString(&context, L"[$CALC(1+1)]", L"", 0), L"[2]");
  EXPECT_EQ(TStringParser::ExpandString(&context, L"$CALC(1+1)", L"", SP_FLAG_NO_FUNCTIONS),
            L"$CALC(1+1)");
  EXPECT_EQ(TStringParser::ExpandString(&context, L"v=$PA;", L"", 0), L"v=11;");
  EXPECT_EQ(TStringParser::ExpandString(&context, L"^$PA", L"", 0), L"$PA");
  const std::wstring id = TStringParser::ExpandString(&context, L"$STRTOID(abc)", L"", 0);
  EXPECT_EQ(id, L"0x9F8FF41A");
  EXPECT_EQ(TStringParser::ExpandString(&context, L"$IDTOSTR(0x9F8FF41A)", L"", 0), L"ABC");
  // The position goes in just behind the opening bracket and comes out just behind its partner.
  // Here the brackets are at 2 and 8, so 3 becomes 9; the inner pair is skipped by counting depth.
  std::size_t position = 3;
  EXPECT_EQ(TStringParser::GetBracketText(L"ab(c(d)e)f", position, L'(', L')'), L"c(d)e");
  EXPECT_EQ(position, 9u);
  position = 1;
  // With no closing bracket the whole text comes back, opening bracket included, and the position
  // stays where it was.
  EXPECT_EQ(TStringParser::GetBracketText(L"(open", position, L'(', L')'), L"(open");
  EXPECT_EQ(position, 1u);
}

TEST(StringParser, HostileInputEndsInTheInvalidMarker) {
  // This string and the chain below are well formed and would come to 1 and 2001, so kInvalid
  // shows that both nesting and length have a limit.
  std::wstring deep(2000, L'(');
  deep += L"1";
  deep += std::wstring(2000, L')');
  EXPECT_EQ(TStringParser::Evaluate(nullptr, deep, L"", 0), kInvalid);
  std::wstring chain = L"1";
  for (int i = 0; i < 2000; ++i) chain += L"+1";
  EXPECT_EQ(TStringParser::Evaluate(nullptr, chain, L"", 0), kInvalid);
  EXPECT_EQ(TStringParser::Evaluate(nullptr, L"(((", L"", 0), 0);
  TStringParser::FreeOperatorTable();
  // Evaluation after the table was freed must still know the plus sign, so freeing it may not be
  // final.
  EXPECT_EQ(TStringParser::Evaluate(nullptr, L"1+1", L"", 0), 2);
}

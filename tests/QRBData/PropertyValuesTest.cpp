// Every number type keeps its value on every path: set, get, text, undo and each block filter.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLFilter.h"
#include "support/PropertyTestModel.h"

using namespace Bo_ns;
using QrbTest::FakeUndo;

namespace {

// A model object whose block holds its described properties.
class StreamedModel : public TBlockObject, public TQRBPropertyManager {
 public:
  StreamedModel() : TBlockObject(nullptr, 0, false, 0), TQRBPropertyManager(nullptr) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::StreamedModel"; }
  // One call serves both directions: the filter decides whether it reads or writes, and the model
  // passes itself as the property manager.
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOProperties(this); }
  IQRBUndoRecorder* GetUndoManager() override { return undo; }
  // Not owned. A test that wants undo records sets it to a recorder living in the test; otherwise
  // it stays null.
  IQRBUndoRecorder* undo = nullptr;
};

// One row per number type: the value to set, its text, and the text expected before any set. The
// type is kept as a pointer, so later tests can pick out the bool row by comparing addresses.
struct NumberCase {
  const wchar_t* name;
  ttyp* type;
  TQRBPropertyData value;
  const wchar_t* text;
  const wchar_t* defaultText;
};

// Built once and shared by the tests. The values sit away from the defaults and use the upper
// range or the sign of their type, so a wrong width or a lost sign shows. 1.5 and -2.25 are exact
// in binary, so they can be compared for equality.
const std::vector<NumberCase>& Cases() {
  static const std::vector<NumberCase> cases = {
      {L"U8", &ttypUInt8, TQRBPropertyData(std::uint8_t{200}), L"200", L"0"},
      {L"I8", &ttypInt8, TQRBPropertyData(std::int8_t{-5}), L"-5", L"0"},
      {L"FLAG", &ttypBool, TQRBPropertyData(true), L"1", L"0"},
      {L"U16", &ttypUInt16, TQRBPropertyData(std::uint16_t{60000}), L"60000", L"0"},
      {L"I16", &ttypInt16, TQRBPropertyData(std::int16_t{-300}), L"-300", L"0"},
      {L"U32", &ttypUInt32, TQRBPropertyData(std::uint32_t{4000000000u}), L"4000000000", L"0"},
      {L"I32", &ttypInt32, TQRBPropertyData(std::int32_t{-70000}), L"-70000", L"0"},
      {L"F", &ttypFloat, TQRBPropertyData(1.5f), L"1.500", L"0.000"},
      {L"D", &ttypDouble, TQRBPropertyData(-2.25), L"-2.250", L"0.000"},
  };
  return cases;
}

// Registers one property per row, with the value held by the manager rather than in a field. A
// model that writes and one that reads both go through here, so their descriptions match.
void Describe(StreamedModel& model) {
  std::vector<TQRBPropertyInfoTypesEx> d;
  for (const auto& c : Cases())
    d.emplace_back(c.name, c.type, &tstorValue, &taccReadWrite, &tpresPlain);
  model.AddProperties(d.data(), static_cast<std::uint32_t>(d.size()), PROP_GROUP_FIXED_NAME);
}

// The value read back in the property's own type code, for comparison with the set value.
TQRBPropertyData Read(StreamedModel& model, const NumberCase& c) {
  TQRBPropertyData data;
  EXPECT_TRUE(model.GetPropertyValue(c.name, data));
  return data;
}

// Holds a factory instead of a filter, because writing and reading each need a new filter on the
// same stream.
struct ValueFilterKind {
  const char* name;
  std::function<std::unique_ptr<TBlockFilter>(Platform::Stream*)> make;
};

}  // namespace

TEST(PropertyValues, EveryNumberTypeThroughSetGetTextAndUndo) {
  StreamedModel model;
  FakeUndo undo;
  model.undo = &undo;
  Describe(model);
  for (const auto& c : Cases()) {
    SCOPED_TRACE(testing::Message() << "property " << Platform::ToUtf8(c.name));
    undo.entries.clear();
    // The fallback "?" differs from every default text, so a property that is not found cannot
    // pass as one holding its default.
    EXPECT_EQ(model.GetPropertyText(c.name, nullptr, L"?"), c.defaultText);
    EXPECT_EQ(model.SetPropertyValue(c.name, c.value), 1);
    // Setting the same value again must answer 0 and add no undo record, which the count of one
    // below confirms.
    EXPECT_EQ(model.SetPropertyValue(c.name, c.value), 0);
    EXPECT_EQ(Read(model, c), c.value);
    EXPECT_EQ(model.GetPropertyText(c.name, nullptr, L"?"), c.text);
    EXPECT_EQ(model.GetPropertyValueText(c.name, 0, L"?"), c.text);
    ASSERT_EQ(undo.entries.size(), 1u);
    EXPECT_EQ(undo.entries[0].label, L"Set");
    // The rows spell their names in upper case, as the undo record does, so the two can be
    // compared directly.
    EXPECT_EQ(undo.entries[0].name, c.name);
    // The record holds the text from before the change, which is what an undo has to bring back.
    EXPECT_EQ(undo.entries[0].text, c.defaultText);
  }
  EXPECT_EQ(model.GetPropertyValueText(L"MISSING", 0, L"none"), L"none");
}

TEST(PropertyValues, FloatPropertiesTakeEveryKindOfNumber) {
  StreamedModel model;
  TQRBPropertyInfoTypesEx d[] = {
      {L"F", &ttypFloat, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"WithDefault", ttyp(VT_R4, 2.5), &tstorValue, &taccReadWrite, &tpresPlain},
      {L"Whole", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 3, PROP_GROUP_FIXED_NAME);
  EXPECT_DOUBLE_EQ(model.GetPropertyDouble(L"WITHDEFAULT"), 2.5);
  EXPECT_EQ(model.GetPropertyText(L"WITHDEFAULT", nullptr, L""), L"2.500");
  EXPECT_EQ(model.SetPropertyDouble(L"F", 1.5), 1);
  EXPECT_DOUBLE_EQ(model.GetPropertyDouble(L"F"), 1.5);
  EXPECT_EQ(model.GetPropertyText(L"F", nullptr, L""), L"1.500");
  // The property already holds 1.5, set as a double; the same number given as a float counts as no
  // change.
  EXPECT_EQ(model.SetPropertyValue(L"F", TQRBPropertyData(1.5f)), 0);
  EXPECT_EQ(model.SetPropertyInt32(L"F", -3), 1);
  EXPECT_DOUBLE_EQ(model.GetPropertyDouble(L"F"), -3.0);
  EXPECT_EQ(model.SetPropertyDouble(L"WHOLE", -7.75), 1);
  // The fraction is cut off toward zero: -7.75 becomes -7, where rounding or flooring would give
  // -8.
  EXPECT_EQ(model.GetPropertyInt32(L"WHOLE"), -7);
}

TEST(PropertyValues, EveryNumberTypeThroughEachBlockFilter) {
  const ValueFilterKind kinds[] = {
      {"TBinaryFilter",
       [](Platform::Stream* s) { return std::make_unique<TBinaryFilter>(s, 0, nullptr); }},
      {"TBinaryFilter32",
       [](Platform::Stream* s) { return std::make_unique<TBinaryFilter32>(s, 0, nullptr); }},
      {"TBigBinaryFilter",
       [](Platform::Stream* s) { return std::make_unique<TBigBinaryFilter>(s, 0, nullptr); }},
      {"TXMLFilter",
       [](Platform::Stream* s) { return std::make_unique<TXMLFilter>(s, 0, nullptr); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    StreamedModel written;
    Describe(written);
    for (const auto& c : Cases()) ASSERT_EQ(written.SetPropertyValue(c.name, c.value), 1);
    Platform::MemoryStream stream;
    // The filter is a temporary that is destroyed at the end of this statement, so its work on the
    // stream is over before the stream is read. The stream itself must outlive both filters.
    ASSERT_LT(kind.make(&stream)->Write(L"NUM", &written), 999);
    // A second model starts from the defaults, so a matching value can have come from the stream
    // alone.
    StreamedModel read;
    Describe(read);
    // Writing leaves the position behind the data; reading has to start at the beginning.
    stream.SetPosition(0);
    ASSERT_LT(kind.make(&stream)->Read(L"NUM", &read), 999);
    for (const auto& c : Cases()) {
      // A bool is stored in a bit field of a word; a bool in the cache is not streamed.
      if (c.type == &ttypBool) continue;
      EXPECT_EQ(Read(read, c), c.value) << Platform::ToUtf8(c.name);
      EXPECT_EQ(read.GetPropertyText(c.name, nullptr, L"?"), c.text) << Platform::ToUtf8(c.name);
    }
  }
}

TEST(PropertyValues, AnEditWithUndoWhileAnotherThreadSavesTheObjectNeverDeadlocks) {
  // The edit's undo snapshot saves the object too: both threads must take the object's lock
  // before its property lock, or each ends up holding the lock the other waits for.
  StreamedModel model;
  // The two refer to each other: the undo manager works on the model, and the model hands the
  // manager out through GetUndoManager.
  TUndoManager undo(&model);
  model.undo = &undo;
  Describe(model);
  std::atomic<bool> editing{true};
  std::atomic<int> failedSaves{0};
  // Saves over and over while the main thread edits. Each save has its own stream and filter, so
  // the model is what the threads contend for.
  std::thread saver([&] {
    while (editing) {
      Platform::MemoryStream stream;
      if (TBinaryFilter32(&stream, 0x42, nullptr).Write(L"QPV", &model) >= BF_FIRST_ERROR)
        ++failedSaves;
    }
  });
  // Counting starts at 1 because U32 begins at 0, and setting 0 would answer 0 instead of 1. Each
  // later number also differs from the one before it.
  for (std::uint32_t i = 1; i <= 100; ++i) {
    undo.BeginEdit();
    EXPECT_EQ(model.SetPropertyValue(L"U32", TQRBPropertyData(i)), 1);
    undo.EndEdit(L"Set");
  }
  // The flag must be cleared before the join, or the saver would loop on and the join would never
  // return. A deadlock therefore shows as a test that hangs, not as a failed check.
  editing = false;
  saver.join();
  EXPECT_EQ(failedSaves, 0);
  EXPECT_EQ(model.GetPropertyText(L"U32", nullptr, L"?"), L"100");
}

TEST(PropertyValues, UndoRestoresEveryStreamedNumberType) {
  StreamedModel model;
  TUndoManager undo(&model);
  model.undo = &undo;
  Describe(model);
  for (const auto& c : Cases()) {
    if (c.type == &ttypBool) continue;  // not streamed from the cache, see above
    SCOPED_TRACE(Platform::ToUtf8(c.name));
    undo.BeginEdit();
    ASSERT_EQ(model.SetPropertyValue(c.name, c.value), 1);
    undo.EndEdit(L"Set");
    // Each edit is undone before the next row, so the shared model is back at its defaults every
    // time.
    undo.Undo();
    EXPECT_EQ(model.GetPropertyText(c.name, nullptr, L"?"), c.defaultText);
  }
}

// Every integer type, held by the manager and in a field of a word: a number set at any width
// reads back as itself at every width and as text; a field refuses a number outside its type's
// range (-2) and keeps what it held.
TEST(PropertyValues, IntegersKeepTheirNumberAtEveryWidthAndFieldsTheirRange) {
  QrbTest::PropModel model;
  std::uint8_t byte = 0;
  std::uint16_t half = 0;
  // FU8 lies in bits 0-3 and FU16 in bits 16-31 of the same word, so a set of one that spilled
  // over could disturb the other.
  std::uint32_t shared = 0, whole = 0, wholeUnsigned = 0;
  // These ranges are narrower than the bits that hold them, so a refusal must come from the range:
  // -128 fits a signed byte but not -127 to 127, and 12 fits four bits but not 0 to 9.
  static ttyp headroom(VT_I1, std::int8_t{0}, std::int8_t{-127}, std::int8_t{127});
  static ttyp nine(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{9});
  static ttyp thousand(VT_I2, std::int16_t{0}, std::int16_t{-1000}, std::int16_t{1000});
  TQRBPropertyInfoTypesEx d[] = {
      {L"HI8", &ttypInt8, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HU8", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HI16", &ttypInt16, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HU16", &ttypUInt16, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HI32", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HU32", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"FI8", &headroom, tstor(&byte, 0, 8), &taccReadWrite, &tpresPlain},
      {L"FU8", &nine, tstor(&shared, 0, 4), &taccReadWrite, &tpresPlain},
      {L"FI16", &thousand, tstor(&half, 0, 16), &taccReadWrite, &tpresPlain},
      {L"FU16", &ttypUInt16, tstor(&shared, 16, 16), &taccReadWrite, &tpresPlain},
      {L"FI32", &ttypInt32, tstor(&whole, 0, 32), &taccReadWrite, &tpresPlain},
      {L"FU32", &ttypUInt32, tstor(&wholeUnsigned, 0, 32), &taccReadWrite, &tpresPlain},
  };
  model.AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  struct Case {
    const wchar_t* name;
    std::int64_t number;
    int width;  // of the setter: 8, 16 or 32; signed for a negative number or a signed name
    int answer;
    // What the getters must give after the set. For a refused row this is the number left by an
    // earlier row.
    std::int64_t reads;
  };
  // The order matters, since the rows for one name build on each other. HI8 takes -9 at width 8
  // and answers 1; the same -9 at widths 16 and 32 answers 0. FI8 then refuses 200 and -128, still
  // reads -9, and finally accepts its upper limit 127.
  const Case cases[] = {
      {L"HI8", -9, 8, 1, -9},      {L"HI8", -9, 16, 0, -9},      {L"HI8", -9, 32, 0, -9},
      {L"HI16", -300, 16, 1, -300}, {L"HI16", -300, 32, 0, -300}, {L"HI32", -9, 8, 1, -9},
      {L"HI32", -70000, 32, 1, -70000}, {L"HU8", 200, 8, 1, 200}, {L"HU16", 60000, 16, 1, 60000},
      {L"HU32", 4000000000, 32, 1, 4000000000},
      {L"FI8", -9, 8, 1, -9},       {L"FI8", -9, 32, 0, -9},      {L"FI8", 200, 32, -2, -9},
      {L"FI8", -128, 8, -2, -9},    {L"FI8", 127, 16, 1, 127},    {L"FU8", 9, 8, 1, 9},
      {L"FU8", 12, 8, -2, 9},       {L"FI16", -1000, 16, 1, -1000}, {L"FI16", 1001, 32, -2, -1000},
      {L"FI16", -1001, 16, -2, -1000}, {L"FU16", 60000, 16, 1, 60000}, {L"FI32", -5, 8, 1, -5},
      {L"FI32", -5, 32, 0, -5},     {L"FU32", 4000000000, 32, 1, 4000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Platform::ToUtf8(c.name) << " = " << c.number << " at "
                                    << c.width);
    // The second letter of the name tells the signedness of the property, so a positive number for
    // a signed one also goes through a signed setter: FI8 = 200 at width 32 uses SetPropertyInt32.
    const bool isSigned = c.number < 0 || c.name[1] == L'I';
    int answer = 0;
    // Each row's number fits its setter's width, so the casts lose nothing and a refusal comes
    // from the property. A new row has to keep to this.
    switch (c.width) {
      case 8:
        answer = isSigned ? model.SetPropertyInt8(c.name, static_cast<std::int8_t>(c.number))
                          : model.SetPropertyUInt8(c.name, static_cast<std::uint8_t>(c.number));
        break;
      case 16:
        answer = isSigned ? model.SetPropertyInt16(c.name, static_cast<std::int16_t>(c.number))
                          : model.SetPropertyUInt16(c.name, static_cast<std::uint16_t>(c.number));
        break;
      default:
        answer = isSigned ? model.SetPropertyInt32(c.name, static_cast<std::int32_t>(c.number))
                          : model.SetPropertyUInt32(c.name, static_cast<std::uint32_t>(c.number));
        break;
    }
    EXPECT_EQ(answer, c.answer);
    // Getters narrower than the number keep its low bits, just as the casts do: -70000 reads as
    // -112 through the signed 8-bit getter, as 144 through the unsigned one and as -4464 through
    // the signed 16-bit one.
    EXPECT_EQ(model.GetPropertyInt8(c.name), static_cast<std::int8_t>(c.reads));
    EXPECT_EQ(model.GetPropertyUInt8(c.name), static_cast<std::uint8_t>(c.reads));
    EXPECT_EQ(model.GetPropertyInt16(c.name), static_cast<std::int16_t>(c.reads));
    EXPECT_EQ(model.GetPropertyUInt16(c.name), static_cast<std::uint16_t>(c.reads));
    EXPECT_EQ(model.GetPropertyInt32(c.name), static_cast<std::int32_t>(c.reads));
    EXPECT_EQ(model.GetPropertyUInt32(c.name), static_cast<std::uint32_t>(c.reads));
    // The text shows the number with its own sign and full width, whichever setter width stored
    // it.
    EXPECT_EQ(model.GetPropertyValueText(c.name, 0, L"?"), std::to_wstring(c.reads));
  }
}

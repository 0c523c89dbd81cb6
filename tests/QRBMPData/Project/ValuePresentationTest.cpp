/*
 * Checks the presentation objects that turn property values into display text, and for versions
 * also turn text back into a value. Most cases go through Show, which formats one value with an
 * optional owner. Level texts also depend on the owner's Mode, and key terms on the installed
 * hardware database, so those tests change that state between calls and compare the texts.
 */
#include <gtest/gtest.h>

#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "support/FakeHWInfoDB.h"
#include "support/TestModel.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

std::wstring Show(const tpres& presentation, const TQRBPropertyData& value,
                  IQRBPropertyManager* owner = nullptr) {
  std::wstring text;
  presentation.FormatValue(owner, value, text);
  return text;
}

// A model object with a "Mode" property, the owner the level presentation asks.
class TLevelOwner : public QrbTest::TTestModel {
 public:
  TLevelOwner() : TTestModel(nullptr, 0u) {
    TQRBPropertyInfoTypesEx description(L"Mode", &ttypUInt8, &tstorValue, &taccReadWrite,
                                        &tpresPlain);
    AddProperty(description, PROP_GROUP_FIXED_NAME);
  }
};

TEST(ValuePresentation, VersionsShowAndReadAsFourNumbers) {
  // Each byte is one number, the highest first: 09 02 03 00 reads as 9.2.3.0.
  EXPECT_EQ(Show(PresVersion, TQRBPropertyData(std::uint32_t{0x09020300})), L"9.2.3.0");
  EXPECT_EQ(Show(PresVersionEdit, TQRBPropertyData(std::uint32_t{0x01020304})), L"1.2.3.4");
  struct Case {
    const wchar_t* text;
    bool accepted;
    std::uint32_t value;
  } cases[] = {{L"9.2.3.0", true, 0x09020300},
               {L"9.2.3", false, 0},
               {L"9.256.3.0", false, 0},
               {L"255.255.255.255", true, 0xFFFFFFFF},
               {L"a.b.c.d", false, 0}};
  for (const Case& c : cases) {
    TQRBPropertyData out(std::uint32_t{77});
    EXPECT_EQ(PresVersionEdit.ConvertInput(nullptr, TQRBPropertyData(c.text), out), c.accepted)
        << c.text;
    EXPECT_EQ(out.ToUInt32(), c.accepted ? c.value : 77u) << c.text;
  }
  TQRBPropertyData out;
  EXPECT_FALSE(PresVersionEdit.ConvertInput(nullptr, TQRBPropertyData(std::uint32_t{1}), out))
      << "numbers are refused";
}

TEST(ValuePresentation, LevelsCarryTheUnitOfTheOwnersMode) {
  QrbTest::TFrameworkScope scope;
  TLevelOwner owner;
  // Mode has not been set yet, and the unit is "dB int". The number shown is the value less 40,
  // padded to three characters: 20 gives -20 and 45 gives "  5".
  EXPECT_EQ(Show(PresLevel, TQRBPropertyData(std::int32_t{20}), &owner), L"-20 dB int");
  owner.SetPropertyUInt8(L"Mode", 2);
  EXPECT_EQ(Show(PresLevel, TQRBPropertyData(std::int32_t{20}), &owner), L"-20 LU");
  EXPECT_EQ(Show(PresLevel, TQRBPropertyData(std::int32_t{45}), &owner), L"  5 LU");
}

// Scaled values divide the stored integer, so 25 tenths give 2.5 s and -7 halves give -3.5 dB.
// Tables differ outside their entries: attenuation 7 falls back to the bare number, while plugin 3
// shows "(unknown)".
TEST(ValuePresentation, ScaledNumbersTablesAndTimestamps) {
  struct Case {
    const tpres* presentation;
    std::int32_t value;
    const wchar_t* text;
  } cases[] = {
      {&PresSeconds01, 25, L"2.5 s"},
      {&PresHalfDB, -7, L"-3.5 dB"},
      {&PresSeconds001, 125, L"1.25 s"},
      {&PresMilliseconds, 40, L" 40 ms"},
      {&PresTenths, 3, L"0.3"},
      {&PresOffOn, 1, L"On"},
      {&PresLowHigh, 0, L"Low"},
      {&PresLowHigh, 15, L"High"},
      {&PresAttenuation, 6, L"-10 dB"},
      {&PresAttenuation, 7, L"7"},
      {&PresTimestamp, 0, L"(no timestamp)"},
      {&PresUnitDB, 6, L"6dB"},
      {&PresDSPPlugin, 3, L"(unknown)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(*c.presentation, TQRBPropertyData(c.value)), c.text) << c.text;
  const std::wstring stamp = Show(PresTimestamp, TQRBPropertyData(std::int32_t{86400 * 365}));
  // Only the shape is compared: 24 characters of date and time and a line feed, as the C library's
  // asctime writes them.
  EXPECT_EQ(stamp.size(), 25u);
  EXPECT_EQ(stamp.back(), L'\n');
}

TEST(ValuePresentation, DateTimesAndKeyTerms) {
  QrbTest::TFrameworkScope scope;
  // The fourteen digits split as 2026 12 15 13 45 01. The value is made from a pointer to this
  // object, which lives until the test ends.
  TBVarString2 digits(nullptr, 14, L"20261215134501", 0, nullptr);
  EXPECT_EQ(Show(PresDateTime, TQRBPropertyData(static_cast<IQRBClass*>(&digits))),
            L"2026-12-15 13:45:01");
  EXPECT_EQ(Show(PresDisplayLineModesEnc, TQRBPropertyData(std::int32_t{3})), L"3")
      << "no database";
  QrbTest::TFakeHWInfoDB database;
  SetModelHWInfoDB(&database);
  EXPECT_EQ(Show(PresDisplayLineModesEnc, TQRBPropertyData(std::int32_t{3})), L"3")
      << "empty term list";
  // The number 3 is matched to the term "Level", and that name then leads to the text "Pegel". 4
  // has no term, so the number itself is shown.
  database.keyTerms[L"Level"] = 3;
  database.texts[L"Level"] = L"Pegel";
  EXPECT_EQ(Show(PresDisplayLineModesEnc, TQRBPropertyData(std::int32_t{3})), L"Pegel");
  EXPECT_EQ(Show(PresDisplayLineModesEnc, TQRBPropertyData(std::int32_t{4})), L"4");
  // The database is a local object, so the global pointer must be cleared before it goes out of
  // scope.
  SetModelHWInfoDB(nullptr);
}

}  // namespace

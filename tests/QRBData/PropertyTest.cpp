/*
 * Drives single properties through the set and get path and compares the answer code with what
 * happened to the storage, the callbacks and the undo records. A set answers 1 when the value
 * changed, 0 when it was already held, -2 when it does not fit and -3 when the access forbids
 * writing. Most storage is a bit field in a local variable, so a test can look at the raw bits or
 * change them behind the property.
 */
#include <gtest/gtest.h>

#include "QRBData/Property.h"
#include "support/PropertyTestModel.h"

using namespace Bo_ns;
using QrbTest::CallbackLog;
using QrbTest::FakeUndo;
using QrbTest::PropModel;

TEST(Property, BoolInBitThreeChangesOnlyThatBitWithOneUndoRecord) {
  PropModel model;
  FakeUndo undo;
  model.undo = &undo;
  CallbackLog log;
  std::uint8_t byte = 0xA1;  // bit 3 clear, the others must survive
  TQRBPropertyInfoTypesEx d(L"Muted", &ttypBool, tstor(&byte, 3, 1), log.Access(), &tpresPlain);
  model.AddProperties(&d, 1, PROP_GROUP_FIXED_NAME);
  // Cleared so that the counts below cover the sets alone and nothing from registering.
  undo.entries.clear();

  EXPECT_EQ(model.SetPropertyBool(L"muted", true), 1);
  // 0xA1 with bit 3 (0x08) added is 0xA9.
  EXPECT_EQ(byte, 0xA9);
  ASSERT_EQ(undo.entries.size(), 1u);
  EXPECT_EQ(undo.entries[0].label, L"Set");
  // The record carries the name in upper case, whichever spelling was used to describe or set the
  // property.
  EXPECT_EQ(undo.entries[0].name, L"MUTED");
  EXPECT_EQ(log.before, 1);
  EXPECT_EQ(log.after, 1);

  EXPECT_EQ(model.SetPropertyBool(L"MUTED", true), 0);
  EXPECT_EQ(byte, 0xA9);
  EXPECT_EQ(undo.entries.size(), 1u);
  EXPECT_EQ(log.before, 2);  // the before-change callback runs for every attempt
  EXPECT_EQ(log.after, 1);
  EXPECT_TRUE(model.GetPropertyBool(L"Muted"));
}

TEST(Property, SignedFieldsReadWithTheirSign) {
  PropModel model;
  std::uint8_t byte = 0;
  std::uint32_t word = 0;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Nib", &ttypInt8, tstor(&byte, 4, 4), &taccReadWrite, &tpresPlain},
      {L"Full", &ttypInt32, tstor(&word, 0, 32), &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 2, PROP_GROUP_FIXED_NAME);
  // Written straight to the storage, so the reads below must take the current bits. Bits 4-7 are
  // 1111, which is -1 as a signed four-bit number.
  byte = 0xF0;
  word = static_cast<std::uint32_t>(-5);
  EXPECT_EQ(model.GetPropertyInt8(L"NIB"), -1);
  EXPECT_EQ(model.GetPropertyInt32(L"FULL"), -5);
  // A negative number that the field gives back is stored as its field bits.
  EXPECT_EQ(model.SetPropertyInt8(L"NIB", -3), 1);
  // -3 is 0xFD as a byte; its low four bits, 0xD, land in the upper half.
  EXPECT_EQ(byte, 0xD0);
  EXPECT_EQ(model.GetPropertyInt8(L"NIB"), -3);
  // Four signed bits hold -8 to 7. The low bits of -9 would read back as 7, so the set is refused
  // and the byte stays.
  EXPECT_EQ(model.SetPropertyInt8(L"NIB", -9), -2);
  EXPECT_EQ(byte, 0xD0);
}

TEST(Property, ValuesThatDoNotFitAreRefusedBeforeAnythingIsStored) {
  PropModel model;
  FakeUndo undo;
  model.undo = &undo;
  CallbackLog log;
  std::uint8_t byte = 0;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Three", &ttypUInt8, tstor(&byte, 0, 3), log.Access(), &tpresPlain},
      {L"Whole", &ttypUInt8, tstor(&byte, 0, 8), &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 2, PROP_GROUP_FIXED_NAME);
  undo.entries.clear();
  struct Case {
    const wchar_t* name;
    TQRBPropertyData value;
    int answer;
    std::uint8_t byte;
  };
  // The rows run in order on one shared byte, so the last column is also the state the next row
  // starts from. 0x101 is refused although its low byte alone would fit.
  const Case cases[] = {
      {L"THREE", TQRBPropertyData(std::uint8_t{9}), -2, 0},  // wider than the field
      {L"THREE", TQRBPropertyData(std::uint8_t{7}), 1, 7},
      {L"WHOLE", TQRBPropertyData(std::uint32_t{0x101}), -2, 7},  // all 32 bits count
      {L"THREE", TQRBPropertyData(1.0f), -2, 7},                  // a float cannot be a field
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model.SetPropertyValue(c.name, c.value), c.answer) << c.name;
    EXPECT_EQ(byte, c.byte);
  }
  // One row of the four stores through THREE, so one record and one after-change call remain;
  // refused sets leave neither.
  EXPECT_EQ(undo.entries.size(), 1u);
  EXPECT_EQ(log.after, 1);
}

TEST(Property, WriteModesAndSilentValues) {
  PropModel model;
  CallbackLog log;
  std::uint16_t word = 0;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Fixed", &ttypUInt16, tstor(&word, 0, 16), tacc(1, 0), &tpresPlain},
      {L"Level", ttyp(VT_UI2, std::uint16_t{42}, std::uint16_t{0}, std::uint16_t{100}), &tstorValue,
       log.Access(), &tpresPlain}};
  model.AddProperties(d, 2, PROP_GROUP_FIXED_NAME);
  EXPECT_EQ(model.GetPropertyUInt16(L"LEVEL"), 42);
  EXPECT_EQ(model.SetPropertyUInt16(L"FIXED", 5), -3);
  EXPECT_EQ(word, 0);
  TQRBPropertyData silent(std::uint16_t{7});
  // A silent value is still stored and answers 1, but neither the before-change nor the
  // after-change callback runs.
  silent.SetFlag(PD_FLAG_SILENT, true);
  EXPECT_EQ(model.SetPropertyValue(L"LEVEL", silent), 1);
  EXPECT_EQ(model.GetPropertyUInt16(L"LEVEL"), 7);
  EXPECT_EQ(log.before + log.after, 0);
}

TEST(Property, RegisteringAFieldWritesTheDefault) {
  PropModel model;
  std::uint16_t word = 0xFFFF;
  TQRBPropertyInfoTypesEx d(
      L"Gain", ttyp(VT_UI2, std::uint16_t{0x12}, std::uint16_t{0}, std::uint16_t{0xFF}),
      tstor(&word, 4, 8), &taccReadWrite, &tpresPlain);
  model.AddProperties(&d, 1, PROP_GROUP_FIXED_NAME);
  // The default 0x12 goes into bits 4-11 as 0x120, and the bits outside the field keep their ones:
  // 0xF00F + 0x120 = 0xF12F.
  EXPECT_EQ(word, 0xF12F);
}

TEST(Property, GetterAndSetterAccess) {
  // Holds the value outside the property. Both functions get the object back through the untyped
  // self pointer that was registered beside them.
  struct Backing {
    std::int32_t value = 5;
    static bool Get(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
      out = static_cast<Backing*>(self)->value;
      return true;
    }
    static bool Put(void* self, const TQRBPropertyData& in, const TQRBVarParam&) {
      static_cast<Backing*>(self)->value = in.ToInt32();
      return true;
    }
  } backing;
  PropModel model;
  // Without storage of its own, the property has to reach the value through the getter and setter;
  // 5 comes from the backing object, not from a type default.
  TQRBPropertyInfoTypesEx d(L"Computed", &ttypInt32, &tstorNone,
                            tacc(TQRBGetter{&Backing::Get, &backing}, TQRBVarParam(),
                                 TQRBSetter{&Backing::Put, &backing}, TQRBVarParam()),
                            &tpresPlain);
  model.AddProperties(&d, 1, PROP_GROUP_FIXED_NAME);
  EXPECT_EQ(model.GetPropertyInt32(L"COMPUTED"), 5);
  EXPECT_EQ(model.SetPropertyInt32(L"COMPUTED", 9), 1);
  EXPECT_EQ(backing.value, 9);
  EXPECT_EQ(model.SetPropertyInt32(L"COMPUTED", 9), 0);
}

TEST(Property, HashOfNameAndType) {
  PropModel model;
  TQRBPropertyInfoTypesEx d(L"Abc", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  IQRBProperty* p = model.AddProperty(d, PROP_GROUP_FIXED_NAME);
  ASSERT_NE(p, nullptr);
  // CRC-32 of "ABC_17".
  EXPECT_EQ(p->GetHash(1), 0xC7544FA0u);
  EXPECT_EQ(p->GetHash(3), 0xC7544FA0u);  // kept once computed
}

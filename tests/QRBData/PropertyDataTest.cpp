/*
 * Exercises the typed value that carries property data, from plain numbers and texts to object
 * pointers, together with the short parameter list built from such values. A value remembers its
 * type code beside its content, and assignment, equality and conversion all depend on that code.
 * Copies share an object but have a text of their own, so ownership of an object stays with the
 * value that carries the owning flag. CountedObject makes that visible by counting live instances.
 */
#include <gtest/gtest.h>

#include "QRBData/BString.h"
#include "QRBData/PropertyData.h"
#include "QRBData/QrbClassBroker.h"

using namespace Bo_ns;

namespace {

// A class part that counts its live instances, to see who owns it.
struct CountedObject : IQRBClass {
  static int alive;
  CountedObject() : IQRBClass(static_cast<TQRBClassInfo*>(nullptr)) { ++alive; }
  ~CountedObject() override { --alive; }
};
int CountedObject::alive = 0;

// The number sits in a second base class beside IQRBClass, so a value that holds just the
// IQRBClass pointer must find its way to that part before it can convert.
struct HexObject : IQRBClass, THexNum<std::uint32_t> {
  explicit HexObject(std::uint32_t v)
      : IQRBClass(static_cast<TQRBClassInfo*>(nullptr)), THexNum<std::uint32_t>(v) {}
};

}  // namespace

TEST(PropertyData, TypeLockGuardsOneAssignmentOfATypedValue) {
  TQRBPropertyData empty;
  empty.SetFlag(PD_FLAG_TYPE_LOCK, true);
  empty = true;  // an empty value takes any type
  EXPECT_EQ(empty.GetType(), VT_BOOL);

  TQRBPropertyData locked(std::uint8_t{7});
  locked.SetFlag(PD_FLAG_TYPE_LOCK, true);
  try {
    // The value holds VT_UI1 and is locked, so a VT_BOOL is refused before anything changes: the 7
    // and the lock are both still there afterwards.
    locked = true;
    FAIL() << "no exception";
  } catch (const EQRBPropDataTypeErr& error) {
    EXPECT_EQ(error.Message(),
              L"operator TQRBPropertyData::= - invalid sourcetype(VT_BOOL), expected(VT_UI1)");
  }
  EXPECT_EQ(locked.GetType(), VT_UI1);
  EXPECT_EQ(locked.ToUInt8(), 7);
  EXPECT_TRUE(locked.GetFlags() & PD_FLAG_TYPE_LOCK);
  // An assignment of the matching type succeeds and uses up the lock, which is why the bool two
  // lines further on is accepted.
  locked = std::uint8_t{8};
  EXPECT_FALSE(locked.GetFlags() & PD_FLAG_TYPE_LOCK);
  locked = true;
  EXPECT_EQ(locked.GetType(), VT_BOOL);
}

TEST(PropertyData, CopiesShareObjectsAndOwnTexts) {
  {
    auto* object = new CountedObject;
    auto* owner = new TQRBPropertyData(static_cast<IQRBClass*>(object));
    owner->SetFlag(PD_FLAG_OWNS_OBJECT, true);
    {
      // The copy points to the same object but does not take over the owning flag. If it did, the
      // end of this scope would delete the object and deleting the owner would free it a second
      // time.
      TQRBPropertyData copy(*owner);
      EXPECT_EQ(copy.GetObject(), object);
      EXPECT_FALSE(copy.GetFlags() & PD_FLAG_OWNS_OBJECT);
    }
    EXPECT_EQ(CountedObject::alive, 1);
    delete owner;
    EXPECT_EQ(CountedObject::alive, 0);
  }
  auto* source = new TQRBPropertyData(L"Stage Left");
  TQRBPropertyData copy(*source);
  // Deleting the source first shows that the copy does not point into the source's text.
  delete source;
  EXPECT_STREQ(copy.GetTextChars(), L"Stage Left");
}

TEST(PropertyData, EqualityAndConversions) {
  EXPECT_NE(TQRBPropertyData(L"Mic"), TQRBPropertyData(L"MIC"));
  EXPECT_EQ(TQRBPropertyData(L"Mic"), TQRBPropertyData(L"Mic"));
  // The type code is part of equality: 1 as VT_UI1 and 1 as a signed byte differ although the
  // numbers agree.
  EXPECT_NE(TQRBPropertyData(std::uint8_t{1}), TQRBPropertyData(std::int8_t{1}));
  EXPECT_EQ(TQRBPropertyData(true).GetRawValue(), 1u);

  HexObject hex(0x1234);
  TQRBPropertyData holder(static_cast<IQRBClass*>(&hex));
  // A narrower conversion keeps the low bits: 0x1234 as one byte is 0x34.
  EXPECT_EQ(holder.ToUInt8(), 0x34);
  EXPECT_EQ(holder.ToUInt32(), 0x1234u);

  // Decided: the full width counts, so 65536 is true.
  EXPECT_TRUE(TQRBPropertyData(std::uint32_t{65536}).ToBool());
  // Together with the check above: 65536 is 0x10000, whose low 16 bits are all zero, so a test of
  // those bits alone would call it false.
  EXPECT_FALSE(TQRBPropertyData(std::uint32_t{0}).ToBool());
  EXPECT_DOUBLE_EQ(TQRBPropertyData(1.5f).ToDouble(), 1.5);
  EXPECT_DOUBLE_EQ(TQRBPropertyData(2.25).ToDouble(), 2.25);
  int target = 0;
  EXPECT_EQ(TQRBPropertyData(static_cast<void*>(&target)).GetPointer(), &target);
}

TEST(PropertyData, TypeNames) {
  const std::pair<std::uint16_t, const wchar_t*> cases[] = {
      {0, L"VT_EMPTY"},          {15, L"!!NOT USED!!"},    {17, L"VT_UI1"},
      {29, L"VT_USERDEFINED"},   {0xFFF, L"VT_BSTR_BLOB"}, {72, L"VT_CLSID"},
      {100, L"Unknown Datatype"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(GetPropertyTypeName(code), name) << code;
}

TEST(PropertyData, ParamListAnswersEmptyBeyondItsCount) {
  TQRBVarParam params(TQRBPropertyData(std::int32_t{1}), TQRBPropertyData(L"dB"));
  EXPECT_EQ(params.GetCount(), 2);
  // Reading past the count is allowed and answers an empty value, so callers can ask for optional
  // parameters without checking first.
  EXPECT_EQ(params[5].GetType(), VT_EMPTY);
  TQRBVarParam moved(std::move(params));
  EXPECT_EQ(moved.GetCount(), 2);
  // Moving takes the entries along and leaves the source with a count of 0.
  EXPECT_EQ(params.GetCount(), 0);
  EXPECT_STREQ(moved[1].GetTextChars(), L"dB");
}

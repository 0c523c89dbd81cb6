/*
 * Tests the value vectors and the value set: what a filter writes for them and reads back, how
 * elements are moved, inserted, resized and deleted, and which sources Assign and the generic
 * interface accept. The round trips go through a RecordingFilter, whose recorded operations are
 * handed to a second one for reading; two tests play in a list of operations made by hand.
 * Contents are compared as plain 32-bit numbers taken out through GetValueAt, so one helper serves
 * the various element types. The TFrameworkScope is made before the vectors, so it is destroyed
 * after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QRBData/BVVector.h"
#include "QRBData/ObjectRegistry.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;

namespace {

// Integral types go through a cast, which cuts a number too wide for T: 0x1FF as an 8-bit element
// would become 0xFF. Class types such as THexUint are built by their constructor.
template <typename T>
T Make(std::uint32_t v) {
  if constexpr (std::is_integral_v<T>) return static_cast<T>(v);
  else return T(v);
}

// Widens the elements to 32 bits, so vectors of different widths compare with one expected type.
// An empty vector gives an empty list.
template <typename V>
std::vector<std::uint32_t> ValuesOf(V& v) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i < v.Size(); ++i) out.push_back(v.GetValueAt(i));
  return out;
}

// Writes the values, checks that one operation of the given kind came out for each of them, then
// plays the recording into a second vector. A failed ASSERT_EQ leaves only this helper, so the
// calling test still goes on to its next element type.
template <typename T>
void ExpectRoundTrip(const std::vector<std::uint32_t>& values, OpKind kind) {
  QrbTest::TFrameworkScope scope;
  TBVVector<T> source(nullptr, 0, L"Item", 0);
  for (std::uint32_t x : values) {
    T value = Make<T>(x);
    // The index with all bits set appends, so the elements keep the order of the given values.
    source.Insert(static_cast<std::uint32_t>(-1), &value);
  }
  RecordingFilter writer;
  writer.Write(L"&Items", &source);
  auto ops = writer.OpsOfKind(kind);
  ASSERT_EQ(ops.size(), values.size());
  for (const auto& op : ops) EXPECT_EQ(op.name, L"Item");

  TBVVector<T> target(nullptr, 0, L"Item", 0);
  // Two old elements lie in the target before the read, so a read that appended instead of
  // replacing would show in the comparison below.
  T stale = Make<T>(0x55);
  target.Insert(static_cast<std::uint32_t>(-1), &stale);
  target.Insert(static_cast<std::uint32_t>(-1), &stale);
  RecordingFilter reader(writer.Ops());
  EXPECT_LT(reader.Read(L"&Items", &target), BF_FIRST_ERROR);
  EXPECT_EQ(ValuesOf(target), values);
}

}  // namespace

TEST(ValueVector, NumbersRoundTripUnderTheElementName) {
  ExpectRoundTrip<std::uint8_t>({1, 0xFF, 0}, OpKind::UInt8);
  ExpectRoundTrip<std::uint16_t>({0xFFFF, 2, 300}, OpKind::UInt16);
  ExpectRoundTrip<std::uint32_t>({0xFFFFFFFFu, 7, 65536}, OpKind::UInt32);
  ExpectRoundTrip<THexUint>({0xDEADBEEFu, 0, 0x10}, OpKind::Value);
  // Without elements no UInt16 operation may be recorded, and the read must still remove the two
  // stale elements from the target.
  ExpectRoundTrip<std::uint16_t>({}, OpKind::UInt16);
}

TEST(ValueVector, StatusOfOneOnTheFirstValueGivesOneElement) {
  QrbTest::TFrameworkScope scope;
  TBVVector<std::uint16_t> v(nullptr, 0, L"Item", 0);
  // A block with a single value between its begin and its end, the shortest list that has an
  // element. The status that Read returns is not checked, only the one element 42.
  std::vector<QrbTest::RecordedOp> script = {QrbTest::MakeOp(OpKind::BeginBO, L"&Items"),
                                             QrbTest::MakeOp(OpKind::UInt16, L"Item", L"42"),
                                             QrbTest::MakeOp(OpKind::EndBO, L"&Items")};
  RecordingFilter reader(script);
  reader.Read(L"&Items", &v);
  EXPECT_EQ(ValuesOf(v), (std::vector<std::uint32_t>{42}));
}

TEST(ValueVector, MoveInsertDeleteResize) {
  struct Case {
    std::uint32_t from, to, count;
    bool result;
    std::vector<std::uint32_t> expected;
  };
  // Each case starts from {0, 1, 2, 3, 4, 5}. Moving down, the run begins at the target index: 3
  // and 4 land at 1 and 2. Moving up, it ends there: 1 and 2, moved to 3, land at 2 and 3 with the
  // 3 now before them. Equal indexes give false and a count of 0 gives true, both without a
  // change.
  const Case cases[] = {
      {3, 1, 2, true, {0, 3, 4, 1, 2, 5}},           {1, 3, 2, true, {0, 3, 1, 2, 4, 5}},
      {2, 2, 3, false, {0, 1, 2, 3, 4, 5}},          {1, 4, 0, true, {0, 1, 2, 3, 4, 5}},
      {4, 5, 0xFFFFFFFFu, true, {0, 1, 2, 3, 4, 5}},  // a run as long as what is there, not endless
  };
  for (const Case& c : cases) {
    QrbTest::TFrameworkScope scope;
    TBVVector<std::uint32_t> v;
    for (std::uint32_t x = 0; x < 6; ++x) v.Insert(static_cast<std::uint32_t>(-1), &x);
    EXPECT_EQ(v.Move(c.from, c.to, c.count), c.result);
    EXPECT_EQ(ValuesOf(v), c.expected) << c.from << "->" << c.to;
  }
  QrbTest::TFrameworkScope scope;
  TBVVector<std::uint8_t> v;
  std::uint8_t one = 1, fill = 9;
  EXPECT_EQ(*v.Insert(static_cast<std::uint32_t>(-1), &one), 1);
  v.Insert(0, &fill);
  EXPECT_EQ(ValuesOf(v), (std::vector<std::uint32_t>{9, 1}));
  // Growing from 2 to 5 elements puts the fill value into the three new places only; the 9 and 1
  // already there stay.
  v.Resize(5, &fill);
  EXPECT_EQ(ValuesOf(v), (std::vector<std::uint32_t>{9, 1, 9, 9, 9}));
  v.Resize(1, &fill);
  // After the shrink only the 9 is left, so index 1 is the end of the vector and the 1 goes behind
  // it. Delete with -1 takes the last element away again.
  v.Insert(1, &one);
  v.Delete(-1);
  EXPECT_EQ(ValuesOf(v), (std::vector<std::uint32_t>{9}));
  // The two ways in differ on a bad index: GetValueAt throws, while the subscript still gives an
  // element. With a single 9 stored, the check does not tell which element it falls back to.
  EXPECT_THROW(v.GetValueAt(3), std::out_of_range);
  EXPECT_EQ(v[7], 9);
}

TEST(ValueVector, AssignCopiesTheValuesOrChangesNothing) {
  QrbTest::TFrameworkScope scope;
  TBVVector<std::uint16_t> source, target;
  for (std::uint16_t x : {4, 5, 6}) source.Insert(static_cast<std::uint32_t>(-1), &x);
  std::uint16_t old = 1;
  target.Insert(static_cast<std::uint32_t>(-1), &old);
  EXPECT_TRUE(target.Assign(&source));
  EXPECT_EQ(ValuesOf(target), (std::vector<std::uint32_t>{4, 5, 6}));
  // Assigning a vector to itself must keep the three values, which clearing the target before
  // copying would lose.
  EXPECT_TRUE(target.Assign(&target));
  EXPECT_EQ(target.Size(), 3u);

  // A vector of another width, or no value vector at all: false and untouched.
  TBVVector<std::uint32_t> wide;
  std::uint32_t big = 70000;
  wide.Insert(static_cast<std::uint32_t>(-1), &big);
  EXPECT_FALSE(target.Assign(&wide));
  // The element type decides, not its width: THexUint also holds a 32-bit number, yet a vector of
  // uint32_t is refused.
  TBVVector<THexUint> hex;
  EXPECT_FALSE(hex.Assign(&wide));
  EXPECT_EQ(ValuesOf(target), (std::vector<std::uint32_t>{4, 5, 6}));
  EXPECT_FALSE(target.Assign(static_cast<IQRBClass*>(nullptr)));

  THexUint h1(0xA), h2(0xB);
  TBVVector<THexUint> hexSource;
  hexSource.Insert(static_cast<std::uint32_t>(-1), &h1);
  hexSource.Insert(static_cast<std::uint32_t>(-1), &h2);
  EXPECT_TRUE(hex.Assign(&hexSource));
  EXPECT_EQ(ValuesOf(hex), (std::vector<std::uint32_t>{0xA, 0xB}));

  TBVVector<std::uint16_t> copy;
  copy.CopyFrom(&source);
  // A null source leaves the copy as it was instead of emptying it.
  copy.CopyFrom(static_cast<const TBVVector<std::uint16_t>*>(nullptr));
  EXPECT_EQ(ValuesOf(copy), (std::vector<std::uint32_t>{4, 5, 6}));
}

TEST(ValueVector, GenericValueAccessWorksOnlyForValueObjects) {
  QrbTest::TFrameworkScope scope;
  TBVVector<THexUint> hex(nullptr, 0, L"Hex", 0);
  IBVBaseVector& generic = hex;
  IBlockValue* added = generic.InsertNewValue(static_cast<std::uint32_t>(-1));
  ASSERT_NE(added, nullptr);
  // A THexUint made outside the vector is refused for deletion; the pointer returned by
  // InsertNewValue names an element and is accepted.
  THexUint lookalike(0);
  EXPECT_FALSE(generic.DeleteValue(&lookalike));
  EXPECT_TRUE(generic.DeleteValue(added));
  EXPECT_EQ(generic.Size(), 0u);
  THexUint seven(7);
  EXPECT_NE(generic.InsertValue(0, &seven), nullptr);
  EXPECT_EQ(generic.GetValueAt(0), 7u);

  // Plain integers are not value objects, so the generic inserts give null and leave the vector
  // empty.
  TBVVector<std::uint32_t> plain;
  IBVBaseVector& p = plain;
  EXPECT_EQ(p.InsertNewValue(0), nullptr);
  EXPECT_EQ(p.InsertValue(0, &seven), nullptr);
  EXPECT_EQ(p.Size(), 0u);
  EXPECT_EQ(p.GetByID(1), nullptr);
}

TEST(ValueVector, ClassText) {
  QrbTest::TFrameworkScope scope;
  struct Case {
    std::wstring actual, expected;
  };
  TBVVector<std::uint8_t> groups(nullptr, 0, L"OBJECT_TAG_GROUPIDS", 0);
  TBVVector<std::uint32_t> unnamed(nullptr, 0, nullptr, 0);
  TBVVector<THexUint> hex;
  TBVSet<std::uint32_t> set(nullptr, 0, L"S", 0);
  // The text joins the class, the element's C++ type and, after the slash, the element name. A
  // null name leaves that last part empty, while a default-made vector shows BVVector.
  const Case cases[] = {
      {groups.GetClassName(), L"TBVVector<unsigned char/OBJECT_TAG_GROUPIDS>"},
      {unnamed.GetClassName(), L"TBVVector<unsigned int/>"},
      {hex.GetClassName(), L"TBVVector<Bo_ns::THexNum<unsigned int>/BVVector>"},
      {set.GetClassName(), L"TBVSet<unsigned int/S>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(ValueVector, AVectorMadeFromAClassInfoTakesIDOptionsAndElementNameFromIt) {
  QrbTest::TFrameworkScope scope;
  // The parameters go by position: first the ID, then the options, then the element name. The
  // second vector below has none of them and falls back to ID 0 and the name BVVector.
  auto* info = new TQRBClassInfo(
      &EmptyClassID, TQRBVarParam(TQRBPropertyData(std::uint32_t{7}),
                                  TQRBPropertyData(std::int32_t{0x40}), TQRBPropertyData(L"Ch")));
  TBVVector<std::uint16_t> made(nullptr, info);  // takes the info over
  EXPECT_EQ(made.GetID(), 7u);
  EXPECT_EQ(made.GetOptions(), 0x40);
  EXPECT_EQ(made.GetClassName(), L"TBVVector<unsigned short/Ch>");

  TBVVector<std::uint16_t> bare(nullptr, new TQRBClassInfo(&EmptyClassID));
  EXPECT_EQ(bare.GetID(), 0u);
  EXPECT_EQ(bare.GetClassName(), L"TBVVector<unsigned short/BVVector>");
}

TEST(ValueSet, StreamsAscendingAndStoresARepeatedValueOnce) {
  QrbTest::TFrameworkScope scope;
  TBVSet<std::uint32_t> set(nullptr, 0, L"Id", 0);
  for (std::uint32_t x : {9u, 2u, 5u}) set.Insert(x);
  EXPECT_FALSE(set.Insert(5));
  RecordingFilter writer;
  writer.Write(L"&Set", &set);
  std::vector<std::wstring> written;
  for (const auto& op : writer.OpsOfKind(OpKind::UInt32)) written.push_back(op.value);
  EXPECT_EQ(written, (std::vector<std::wstring>{L"2", L"5", L"9"}));

  // This list breaks both rules of the set, with 4 given twice and 1 after it. The read must drop
  // the old 2, 5 and 9, store one 4 and accept the 1.
  std::vector<QrbTest::RecordedOp> script = {
      QrbTest::MakeOp(OpKind::BeginBO, L"&Set"), QrbTest::MakeOp(OpKind::UInt32, L"Id", L"4"),
      QrbTest::MakeOp(OpKind::UInt32, L"Id", L"4"), QrbTest::MakeOp(OpKind::UInt32, L"Id", L"1"),
      QrbTest::MakeOp(OpKind::EndBO, L"&Set")};
  RecordingFilter reader(script);
  reader.Read(L"&Set", &set);
  EXPECT_EQ(set.Values(), (std::set<std::uint32_t>{1, 4}));
}

/*
 * Checks the ID path as a value: ordering, prefix tests, text forms, bounds of copying and
 * deleting, storage, cloning and hashing. Paths are built from literal lists with UIDPath and
 * turned back into plain vectors by IDs, so a failure shows the numbers. The tests share no state,
 * and those with many inputs run through a table of cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UID.h"
#include "support/TestObjects.h"
#include "support/UIDPath.h"

using Bo_ns::TUID;
using QrbTest::UIDPath;

namespace {

// Reads the path through Count and At, so the comparisons depend on its public view and not on how
// it stores the IDs.
std::vector<std::uint32_t> IDs(const TUID& uid) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < uid.Count(); ++i) ids.push_back(uid.At(i));
  return ids;
}

TEST(UID, CompareOrdersPathsBeforeTheirDescendantsAndByUnsignedIDs) {
  struct Case {
    TUID a, b;
    int expected;
  };
  // The first differing ID decides, whatever the lengths: {1, 2} comes after {1, 1, 9} because 2
  // is above 1. If one path runs out first, it is the smaller. 0xFFFFFFFF would be -1 as a signed
  // number and sort before 1, so that case fixes the unsigned comparison.
  const Case cases[] = {
      {UIDPath({}), UIDPath({}), 0},
      {UIDPath({}), UIDPath({0}), -1},
      {UIDPath({1, 2}), UIDPath({1, 2, 0}), -1},
      {UIDPath({1, 2}), UIDPath({1, 1, 9}), 1},
      {UIDPath({0xFFFFFFFFu}), UIDPath({1}), 1},
      {UIDPath({3, 4}), UIDPath({3, 4}), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TUID::Compare(c.a, c.b), c.expected) << c.a.GetAsName() << " vs " << c.b.GetAsName();
    // The operators must agree with Compare, or sorted containers and direct comparisons would
    // order paths differently.
    EXPECT_EQ(c.a < c.b, c.expected == -1);
    EXPECT_EQ(c.a == c.b, c.expected == 0);
  }
}

TEST(UID, PrefixAndRelation) {
  TUID empty, a = UIDPath({1, 2}), b = UIDPath({1, 2, 3}), c = UIDPath({1, 3});
  EXPECT_TRUE(empty.IsPrefixOf(&b));
  EXPECT_TRUE(a.IsPrefixOf(&a));
  EXPECT_TRUE(a.IsPrefixOf(&b));
  EXPECT_FALSE(b.IsPrefixOf(&a));
  // A null path is no descendant of anything; the cast gives the null pointer the type of a path.
  EXPECT_FALSE(a.IsPrefixOf(static_cast<const TUID*>(nullptr)));
  EXPECT_TRUE(b.IsRelated(&a));
  EXPECT_FALSE(c.IsRelated(&b));
  // An object that is not a path is accepted as an argument and answered with false.
  QrbTest::TPlainNode notAUID(nullptr);
  EXPECT_FALSE(a.IsRelated(&notAUID));
}

TEST(UID, TextForms) {
  // Each ID is right-aligned to five places and followed by a space; an empty path leaves just the
  // brackets.
  EXPECT_EQ(UIDPath({1, 22}).GetAsText(), L"<    1    22 >");
  EXPECT_EQ(UIDPath({}).GetAsText(), L"<>");
  EXPECT_EQ(UIDPath({1, 5, 3}).GetAsName(), L"UID_1_5_3");
  EXPECT_EQ(UIDPath({}).GetAsName(), L"UID");

  struct Case {
    const wchar_t* text;
    bool ok;
    std::vector<std::uint32_t> ids;
  };
  // A part that is no number is skipped, so UID_1_x_3 gives {1, 3}. Hexadecimal parts may start
  // with $ or 0x: $10 is 16 and 0x20 is 32. A wrong first word fails.
  const Case cases[] = {
      {L"UID_1_x_3", true, {1, 3}}, {L"ID_1", false, {}}, {L"UID_1_x", true, {1}},
      {L"UID", true, {}},           {L"UID_", true, {}},  {L"UID_$10_0x20", true, {16, 32}},
  };
  for (const Case& c : cases) {
    // The path starts as {9} to show that the old IDs are dropped in every case, also when the
    // name is refused.
    TUID uid = UIDPath({9});
    EXPECT_EQ(uid.SetFromName(c.text), c.ok) << c.text;
    EXPECT_EQ(IDs(uid), c.ids) << c.text;
  }
}

TEST(UID, CopyAtWritesOnlyWithinThePath) {
  TUID target = UIDPath({1, 2});
  // Two IDs from position 1 would end at 3, past the length of 2, so nothing is written, not even
  // the 7 that would fit. With three IDs the same copy just fits.
  EXPECT_EQ(target.CopyAt(1, UIDPath({7, 8})), 0u);
  EXPECT_EQ(IDs(target), (std::vector<std::uint32_t>{1, 2}));
  TUID longer = UIDPath({1, 2, 3});
  EXPECT_EQ(longer.CopyAt(1, UIDPath({7, 8})), 2u);
  EXPECT_EQ(IDs(longer), (std::vector<std::uint32_t>{1, 7, 8}));
}

TEST(UID, CopyAtAndDeleteCheckEveryIndexAndCount) {
  TUID target = UIDPath({1, 2, 3});
  // A position near the top of the range must not wrap around into the path.
  EXPECT_EQ(target.CopyAt(0xFFFFFFFFu, UIDPath({7})), 0u);
  // In 32 bits 0xFFFFFFFE plus 2 wraps to 0, so a check of the sum alone would accept this
  // position.
  EXPECT_EQ(target.CopyAt(0xFFFFFFFEu, UIDPath({7, 8})), 0u);
  EXPECT_EQ(target.CopyAt(3, UIDPath({})), 0u);
  EXPECT_EQ(IDs(target), (std::vector<std::uint32_t>{1, 2, 3}));
  // Positions at or beyond the end are ignored, while -1 stands for the last ID.
  target.Delete(3);
  target.Delete(0x7FFFFFFF);
  EXPECT_EQ(IDs(target), (std::vector<std::uint32_t>{1, 2, 3}));
  target.Delete(-1);
  EXPECT_EQ(IDs(target), (std::vector<std::uint32_t>{1, 2}));
  TUID empty;
  // With no last ID to remove, -1 must do nothing too, and the size must not drop below zero.
  empty.Delete(-1);
  empty.Delete(0);
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_EQ(empty.GetAsName(), L"UID");
}

TEST(UID, StoredFormKeepsSixteenBitsButCopiesKeepTheWholeID) {
  // 70000 does not fit into 16 bits: the stored form keeps 70000 - 65536 = 4464.
  TUID uid = UIDPath({1, 70000});
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter32 writer(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  ASSERT_LT(writer.Write(L"UID", &uid), 999);
  // The writer leaves the stream at its end, so it is rewound before the reader starts.
  stream.Seek(0, Platform::SeekOrigin::Begin);
  TUID read;
  Bo_ns::TBinaryFilter32 reader(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  ASSERT_LT(reader.Read(L"UID", &read), 999);
  EXPECT_EQ(IDs(read), (std::vector<std::uint32_t>{1, 4464}));

  TUID assigned;
  assigned = uid;
  EXPECT_EQ(IDs(assigned), (std::vector<std::uint32_t>{1, 70000}));
  // Clone hands over a new object that the caller has to delete.
  auto* clone = dynamic_cast<TUID*>(uid.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(IDs(*clone), (std::vector<std::uint32_t>{1, 70000}));
  delete clone;
}

TEST(UID, OneMadeFromTheUIDDescriptionIsNamedUID) {
  QrbTest::TFrameworkScope scope;
  // The description passed to the broker decides the name in the class text: UID here, against
  // IDPath for a path constructed directly.
  Bo_ns::TQRBClassInfo* info = Bo_ns::UIDClassInfo();
  std::unique_ptr<Bo_ns::IQRBClass> made(
      Bo_ns::FindQRBClassBroker()->Create(&Bo_ns::ClassID_TUID, nullptr, info, false));
  auto* uid = dynamic_cast<TUID*>(made.get());
  ASSERT_NE(uid, nullptr);
  EXPECT_EQ(uid->GetClassName(), L"TBVVector<unsigned int/UID>");
  EXPECT_EQ(uid->GetID(), 0u);
  TUID plain;
  EXPECT_EQ(plain.GetClassName(), L"TBVVector<unsigned int/IDPath>");
}

TEST(UID, HashFollowsTheName) {
  EXPECT_EQ(UIDPath({1, 2}).GetHash(), UIDPath({1, 2}).GetHash());
  // The same IDs in another order must give another hash for these two paths, so their order
  // enters into it.
  EXPECT_NE(UIDPath({1, 2}).GetHash(), UIDPath({2, 1}).GetHash());
}

}  // namespace

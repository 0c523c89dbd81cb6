/*
 * Tests an object that pairs a numeric tag with a list of hex numbers, and the empty defaults of a
 * tree object. Streaming writes the tag as a plain value and the list as a named child, so a
 * filter flag can drop the list and keep the tag. The recorded operations of the writer feed the
 * reader, which must rebuild both parts in the same order.
 */
#include <gtest/gtest.h>

#include "QRBData/HexUintIDs.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/TreeObject.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;

TEST(HexUintIDs, StreamsTagThenIDsAsNamedChild) {
  QrbTest::TFrameworkScope scope;
  THexUintIDs ids(nullptr, 0, L"Index", 0);
  ids.SetTag(0x42);
  for (std::uint32_t x : {0x10u, 0xABCDu}) {
    THexUint v(x);
    // The largest index means append: 0xABCD, inserted second, is later found at index 1.
    ids.IDs().Insert(static_cast<std::uint32_t>(-1), &v);
  }
  RecordingFilter writer;
  writer.Write(L"IDs", &ids);
  auto tags = writer.OpsOfKind(OpKind::UInt32);
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].name, L"FTag");
  auto children = writer.OpsOfKind(OpKind::BeginBO);
  // The first entry is the object itself, the second its list.
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[1].name, L"&FIDs");
  EXPECT_EQ(children[1].id, 2u);
  EXPECT_EQ(writer.OpsOfKind(OpKind::Value).size(), 2u);

  THexUintIDs copy(nullptr, 0, L"Index", 0);
  RecordingFilter reader(writer.Ops());
  // Accepts any result below the first error code, so a mere status does not fail the test.
  EXPECT_LT(reader.Read(L"IDs", &copy), BF_FIRST_ERROR);
  EXPECT_EQ(copy.GetTag(), 0x42u);
  ASSERT_EQ(copy.GetIDs()->Size(), 2u);
  EXPECT_EQ(copy.GetIDs()->GetValueAt(1), 0xABCDu);
}

TEST(HexUintIDs, SkippingNamedChildrenKeepsTheTagOnly) {
  QrbTest::TFrameworkScope scope;
  THexUintIDs ids(nullptr, 0, L"Index", 0);
  THexUint v(5);
  ids.IDs().Insert(static_cast<std::uint32_t>(-1), &v);
  // With this flag the list of one element is left out entirely, without even an empty value.
  RecordingFilter writer(BF_DIR_WRITE, BF_MODE_SKIP_NAMED_CHILDREN);
  writer.Write(L"IDs", &ids);
  EXPECT_EQ(writer.OpsOfKind(OpKind::UInt32).size(), 1u);
  EXPECT_TRUE(writer.OpsOfKind(OpKind::Value).empty());
}

TEST(HexUintIDs, SetTagReportsAChange) {
  QrbTest::TFrameworkScope scope;
  THexUintIDs ids(nullptr, 0, L"Index", 0);
  EXPECT_EQ(ids.GetTag(), 0u);
  // The tag is already 0, so nothing changes and the result is false.
  EXPECT_FALSE(ids.SetTag(0));
  EXPECT_TRUE(ids.SetTag(3));
  EXPECT_EQ(ids.GetTag(), 3u);
  EXPECT_EQ(ids.GetIDs()->GetElemName(), std::wstring(L"Index"));
}

TEST(HexUintIDs, CreatedByClassIDAsAVectorElement) {
  QrbTest::TFrameworkScope scope;
  // Registration must come first, because the broker is asked by class ID alone.
  RegisterHexUintIDsClass(*GetQRBClassBroker());
  TQRBClassInfo* info = nullptr;
  IQRBClass* created = GetQRBClassBroker()->Create(&ClassID_THexUintIDs, nullptr, info, false);
  auto* ids = dynamic_cast<THexUintIDs*>(created);
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(*ids->GetClassInfo()->GetClassID(), ClassID_THexUintIDs);
  // No element name can be passed this way, so the list gets the class's own default instead of
  // L"Index".
  EXPECT_EQ(ids->GetIDs()->GetElemName(), std::wstring(L"HexUIntIndexID"));
  // The caller owns what the broker creates.
  delete ids;
}

TEST(TreeObject, HasNoTreeChildren) {
  TTreeObject tree;
  EXPECT_EQ(tree.GetTreeChildCount(), 0u);
  // With a count of 0 even index 0 is out of range; the answer is null.
  EXPECT_EQ(tree.GetTreeChild(0), nullptr);
  EXPECT_EQ(tree.GetTreeFlag(), 0);
}

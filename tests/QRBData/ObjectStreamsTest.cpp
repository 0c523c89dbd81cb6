/*
 * Checks how block objects are copied, compared, streamed, looked up by UID and dumped as text,
 * and how edit objects are collected from a tree. The copy and stream tests fill a source root,
 * pass it through CopyFrom or a memory stream into a second root built with the same ID, and let
 * IsEqualTo judge the result. Tests that build objects open a framework scope as their first
 * local, so it is still there when the objects declared after it are destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/TreeObject.h"
#include "QRBData/UID.h"
#include "support/ProtocolLog.h"
#include "support/TestObjects.h"
#include "support/UIDTestTree.h"

using QrbTest::TUIDTestRoot;

namespace {

// Gives a root the content the tests look for later: its own value and two nodes with IDs 1 and 2.
// The second argument of Add ends up in dwordValue, and only node 1 gets an explicit wordValue.
void Fill(TUIDTestRoot& root) {
  root.value = 77;
  root.Add(1, 100)->wordValue = 5;
  root.Add(2, 200);
}

TEST(ObjectStreams, CopyComparesEqualUntilOneValueChanges) {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot source(1), copy(1);
  Fill(source);
  copy.CopyFrom(&source);
  ASSERT_EQ(copy.nodes.Size(), 2u);
  EXPECT_EQ(copy.nodes.GetByID(2)->dwordValue, 200u);
  EXPECT_TRUE(copy.IsEqualTo(&source));
  // Raising one node's value from 100 to 101 must be enough to break equality, so the comparison
  // has to reach into the child nodes.
  copy.nodes.GetByID(1)->dwordValue = 101;
  EXPECT_FALSE(copy.IsEqualTo(&source));
  // The flag is tested on the source, not the copy: no copy-in-progress mark may stay behind once
  // CopyFrom has returned.
  EXPECT_EQ(source.GetOptions() & Bo_ns::BO_OPT_COPY_IN_PROGRESS, 0);
}

TEST(ObjectStreams, CopyFromNothingChangesNothing) {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot target(1);
  Fill(target);
  // A null source must leave the target as it was, not empty it first.
  target.CopyFrom(nullptr);
  EXPECT_EQ(target.nodes.Size(), 2u);
  EXPECT_EQ(target.value, 77u);
}

TEST(ObjectStreams, RoundTripInEachBinaryFormat) {
  QrbTest::TFrameworkScope framework;
  for (std::uint8_t format : {0, 1, 2}) {
    TUIDTestRoot source(1), read(1);
    Fill(source);
    // Both roots get the same format before any streaming, since the reader goes by its own
    // setting. The results are labelled with int(format) because a std::uint8_t would be printed
    // as a character.
    source.SetBinaryFormat(format);
    read.SetBinaryFormat(format);
    Platform::MemoryStream stream;
    ASSERT_TRUE(source.ToBinaryStream(&stream, false, nullptr)) << int(format);
    // Writing leaves the position behind the last byte, so the stream is rewound before reading.
    stream.Seek(0, Platform::SeekOrigin::Begin);
    ASSERT_TRUE(read.FromBinaryStream(&stream, false, nullptr, 0)) << int(format);
    EXPECT_EQ(read.value, 77u) << int(format);
    ASSERT_EQ(read.nodes.Size(), 2u) << int(format);
    EXPECT_EQ(read.nodes.GetByID(1)->wordValue, 5u) << int(format);
    EXPECT_TRUE(read.IsEqualTo(&source)) << int(format);
  }
}

TEST(ObjectStreams, UnknownBinaryFormatReadsNothing) {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot root(1);
  root.SetBinaryFormat(7);
  Platform::MemoryStream stream(std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_FALSE(root.FromBinaryStream(&stream, false, nullptr, 0));
  // The format is rejected before a single byte is consumed, so the caller's stream position is
  // unchanged.
  EXPECT_EQ(stream.Position(), 0);
}

TEST(ObjectStreams, ValidateChildIDsReportsDuplicatesOtherThanZero) {
  QrbTest::TFrameworkScope framework;
  struct Case {
    std::vector<std::uint32_t> ids;
    bool valid;
  };
  // ID 0 may repeat among siblings, as in 0, 0, 1, while the second 2 in 1, 2, 2 makes the parent
  // invalid.
  const Case cases[] = {{{1, 2, 2}, false}, {{0, 0, 1}, true}, {{1, 2, 3}, true}};
  for (const Case& c : cases) {
    QrbTest::TTestNode parent(nullptr, 1);
    for (std::uint32_t id : c.ids) parent.AddOwned(id);
    EXPECT_EQ(parent.ValidateChildIDs(), c.valid);
  }
}

TEST(ObjectStreams, IDSetText) {
  // The IDs come out in ascending order whatever the order given, and each is followed by a dash,
  // the last one too.
  EXPECT_EQ(Bo_ns::IDSetToText({3, 1}), L"[1-3-]");
  EXPECT_EQ(Bo_ns::IDSetToText({}), L"[]");
}

}  // namespace

namespace {

// A block object that is also an edit object, as the project tree's items are.
class TEditNode : public Bo_ns::TBlockObject, public Bo_ns::TQRBEditObject {
 public:
  explicit TEditNode(std::uint32_t id) : TBlockObject(nullptr, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TEditNode"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  std::wstring GetName() override { return L"edit"; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
};

// A tree node that hands out the pointers in its public vector. It doesn't own them and doesn't
// check the index, so callers must stay below GetTreeChildCount.
class TTreeNode : public Bo_ns::TTreeObject {
 public:
  unsigned GetTreeChildCount() override { return static_cast<unsigned>(children.size()); }
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override { return children[index]; }
  std::vector<Bo_ns::IBlockObject*> children;
};

}  // namespace

TEST(ObjectStreams, OperationsAreReachedThroughTheInterface) {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot source(1), copy(1);
  Fill(source);
  Bo_ns::IBlockObject* target = &copy;
  target->CopyFrom(&source);
  EXPECT_TRUE(target->IsEqualTo(&source));
  Bo_ns::TUID uid;
  // The path 1, 2, 2 must lead to an object that reports the very same path, which checks lookup
  // and GetUIDAsTUID against each other.
  uid.Append(1);
  uid.Append(2);
  uid.Append(2);
  Bo_ns::IBlockObject* found = target->GetByUID(&uid);
  ASSERT_NE(found, nullptr);
  Bo_ns::TUID back;
  EXPECT_TRUE(found->GetUIDAsTUID(&back));
  EXPECT_EQ(back, uid);
  Platform::MemoryStream stream;
  Bo_ns::IBlockObject* original = &source;
  ASSERT_TRUE(original->ToBinaryStream(&stream, false, nullptr));
  TUIDTestRoot read(1);
  stream.Seek(0, Platform::SeekOrigin::Begin);
  Bo_ns::IBlockObject* reader = &read;
  EXPECT_TRUE(reader->FromBinaryStream(&stream, false, nullptr, 0));
  EXPECT_TRUE(reader->IsEqualTo(&source));
  EXPECT_TRUE(reader->ValidateChildIDs());
}

TEST(ObjectStreams, DebugDumpsAreXMLWithOneDebugObjectElement) {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot root(1);
  Fill(root);
  Bo_ns::IBlockObject* object = &root;
  const std::wstring text = object->GetDebugText();
  ASSERT_FALSE(text.empty());
  // The returned text carries no byte order mark, whereas the file written below starts with the
  // bytes FF FE, the mark of little-endian UTF-16.
  EXPECT_NE(text.front(), L'\xFEFF');
  // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
  EXPECT_EQ(text.rfind(L"<?xml", 0), 0u);
  EXPECT_NE(text.find(L"<DebugObject>"), std::wstring::npos);

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "qrb-debug-object.xml";
  object->DebugToFile(file.wstring());
  Platform::MemoryStream written;
  written.LoadFromFile(file);
  ASSERT_GE(written.Size(), 2);
  EXPECT_EQ(written.Bytes()[0], 0xFF);
  EXPECT_EQ(written.Bytes()[1], 0xFE);
  std::filesystem::remove(file);
  // A file that cannot be created is reported, not thrown.
  auto log = QrbTest::CaptureLog([&] { object->DebugToFile(L"/nonexistent-folder/x/debug.xml"); });
  EXPECT_TRUE(QrbTest::AnyContains(log, L"Error: "));
}

TEST(ObjectStreams, FillListWithEditObjectsListsOnlyTreeChildrenThatAreEditObjects) {
  QrbTest::TFrameworkScope framework;
  TEditNode first(1), second(2);
  QrbTest::TTestNode plain(nullptr, 3);
  TTreeNode tree;
  tree.children = {&first, &plain, &second};
  Bo_ns::TObjectsList list;
  list.Add(Bo_ns::TListObject(5, L"kept"));
  // The result counts only the items added by this call: 2, while the list grows from 1 to 3
  // because the item already there is kept.
  EXPECT_EQ(Bo_ns::FillListWithEditObjects(&tree, &list), 2u);
  ASSERT_EQ(list.Count(), 3u);
  // An item holds the edit object part of the node, whose address can differ from that of the node
  // itself, hence the cast.
  EXPECT_EQ(list.GetItem(1).GetEditObject(), static_cast<Bo_ns::IQRBEditObject*>(&first));
  EXPECT_EQ(list.GetItem(2).GetEditObject(), static_cast<Bo_ns::IQRBEditObject*>(&second));
  EXPECT_FALSE(list.GetItem(1).IsOwned());
  TTreeNode empty;
  // A tree without children and a null tree both add nothing and return 0.
  EXPECT_EQ(Bo_ns::FillListWithEditObjects(&empty, &list), 0u);
  EXPECT_EQ(Bo_ns::FillListWithEditObjects(nullptr, &list), 0u);
}

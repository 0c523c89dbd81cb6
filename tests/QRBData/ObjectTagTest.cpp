/*
 * Checks object tags, which attach a description and a list of group IDs to an object, together
 * with the groups and the manager that holds both. The fixture's manager creates tags for nodes of
 * a test root and finds them again by object or by group. Its insertions and deletions are
 * recorded in the fixture's undo manager. The later tests send the manager through a binary
 * filter, record the order in which it streams its parts, and copy tags from one subtree to
 * another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Dispatcher.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "support/ProviderScope.h"
#include "support/RecordingFilter.h"
#include "support/UIDTestTree.h"

using namespace Bo_ns;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;
using QrbTest::TTestNode;

namespace {

// A project stand-in: its nodes are the tagged objects, the manager is its child with ID 3.
// Tags resolve their objects through the registered root.
struct TagFixture : ::testing::Test {
  // The order of the members matters: the provider is built first and destroyed last, and the root
  // has to exist before the undo manager that is given its address.
  QrbTest::TProviderScope provider;
  QrbTest::TUIDTestRoot root{1};
  TUndoManager undo{&root};
  TObjectTagManager* manager = nullptr;
  // The classes and the root are registered first, so both are in place when the manager's
  // constructor makes its default groups.
  void SetUp() override {
    RegisterObjectTagClasses(*GetQRBClassBroker());
    FindQRBDataObjectsProvider()->RegisterRoot(&root, true);
    manager = new TObjectTagManager(&root, 3, &undo);
  }
  // The manager goes first, while the root and the undo manager it was given still exist; these
  // members are destroyed only after TearDown.
  void TearDown() override {
    delete manager;
    FindQRBDataObjectsProvider()->RegisterRoot(&root, false);
  }
  // Takes a tag by its position, not by its ID. The cast yields null if the entry is of another
  // type.
  TObjectTag* Tag(std::uint32_t index) {
    return dynamic_cast<TObjectTag*>(manager->Tags().GetByIndex(index));
  }
  TObjectGroup* Group(std::uint32_t index) {
    return dynamic_cast<TObjectGroup*>(manager->Groups().GetByIndex(index));
  }
};

TEST_F(TagFixture, ANewManagerHoldsTheFiveDefaultGroupsAndNoTags) {
  struct Case {
    std::uint32_t id;
    const wchar_t* label;
    std::int32_t color;
  } cases[] = {{1, L"Speakers", 0x0080FFFF},
               {2, L"Headphones", 0x00FFD2FF},
               {3, L"DJ", 0x008CC8FF},
               {4, L"Guests", 0x00FFE793},
               {5, L"Technician", 0x008080FF}};
  ASSERT_EQ(manager->Groups().Size(), 5u);
  for (std::uint32_t i = 0; i < 5; ++i) {
    // Positions start at 0 and IDs at 1, so Group(0) is the group with ID 1.
    TObjectGroup* group = Group(i);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetID(), cases[i].id);
    EXPECT_EQ(group->GetName(), cases[i].label);
    EXPECT_EQ(group->GetColor(), cases[i].color);
    EXPECT_EQ(*group->GetClassInfo()->GetClassID(), ClassID_TObjectGroup);
  }
  EXPECT_EQ(manager->Tags().Size(), 0u);
}

TEST(ObjectGroup, NameFallsBackToTheNumberedDefaultAndColorReportsChanges) {
  TObjectGroup group(nullptr, 2);
  EXPECT_EQ(group.GetColor(), 0xFFFF);
  // The default name shows the ID plus one, so the group with ID 2 is called "(Tag 3)" as long as
  // it has no label.
  EXPECT_EQ(group.GetName(), L"(Tag 3)");
  EXPECT_EQ(group.GetDefaultName(), L"(Tag 3)");
  EXPECT_TRUE(group.SetLabel(L"Band"));
  // The setters return true only when the value really changes; setting the same label or color
  // again returns false.
  EXPECT_FALSE(group.SetLabel(L"Band"));
  EXPECT_EQ(group.GetName(), L"Band");
  group.SetLabel(std::wstring(100, L'x'));
  // A label is cut at 64 characters, here from 100.
  EXPECT_EQ(group.GetLabel()->Length(), 64);
  EXPECT_TRUE(group.SetColor(0x123456));
  EXPECT_FALSE(group.SetColor(0x123456));
  EXPECT_FALSE(group.AssignFrom(&group));
}

TEST_F(TagFixture, TagGroupsAreKeptOnceInInsertionOrder) {
  TTestNode* node = root.Add(4, 0);
  IObjectTag* tag = manager->AddTag(node);
  ASSERT_NE(tag, nullptr);
  EXPECT_TRUE(tag->IsEmpty());
  struct Step {
    char op;  // '+' add, '-' remove
    std::uint8_t id;
    // The list grows to 3, then 3 1; the second 3 is refused and 2 isn't there to remove. Adding 5
    // gives 3 1 5, removing 1 leaves 3 5, and removing 1 again returns false.
    bool result;
  } steps[] = {{'+', 3, true}, {'+', 1, true}, {'+', 3, false}, {'-', 2, false},
               {'+', 5, true}, {'-', 1, true}, {'-', 1, false}};
  for (const Step& s : steps) {
    const bool result = s.op == '+' ? tag->AddGroup(s.id) : tag->RemoveGroup(s.id);
    EXPECT_EQ(result, s.result) << s.op << int(s.id);
  }
  auto& ids = Tag(0)->GroupIDs();
  ASSERT_EQ(ids.Size(), 2u);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], 5);
  EXPECT_FALSE(tag->IsEmpty());
  EXPECT_TRUE(tag->HasGroup(5));
  EXPECT_FALSE(tag->HasGroup(1));
}

TEST_F(TagFixture, ATagWithOnlyADescriptionIsNotEmpty) {
  IObjectTag* tag = manager->AddTag(root.Add(4, 0));
  tag->GetDescription()->SetText(L"left wedge");
  EXPECT_FALSE(tag->IsEmpty());
  EXPECT_EQ(tag->GetTagManager(), manager);
  // A tag without a parent has no manager to look up group colors in, so the color list stays
  // empty although the tag has a group.
  TObjectTag loose(nullptr, 1);
  EXPECT_EQ(loose.GetTagManager(), nullptr);
  TObjectTagColors colors;
  loose.AddGroup(1);
  loose.GetGroupColors(colors);
  EXPECT_TRUE(colors.empty());
}

TEST_F(TagFixture, ColorsFollowTheGroupOrderAndTagsAreFoundByGroup) {
  TTestNode* a = root.Add(4, 0);
  TTestNode* b = root.Add(5, 0);
  IObjectTag* tagA = manager->AddTag(a);
  IObjectTag* tagB = manager->AddTag(b);
  tagA->AddGroup(4);
  tagA->AddGroup(1);
  tagB->AddGroup(1);
  TObjectTagColors colors;
  tagA->GetGroupColors(colors);
  // The colors follow the order of the manager's groups, not that of the tag: group 4 was added
  // first, yet the color of group 1 comes first.
  EXPECT_EQ(colors, (TObjectTagColors{0x0080FFFF, 0x00FFE793}));

  TObjectsList list;
  list.Add(TListObject(L"before"));
  EXPECT_EQ(manager->GetTagsOfGroup(1, list), 3u);  // items already there count too
  EXPECT_EQ(list.GetItem(1).GetObject<IBlockObject>(), tagA->AsBO());
  EXPECT_EQ(list.GetItem(2).GetObject<IBlockObject>(), tagB->AsBO());
  TObjectsList byHighBits;
  // The low byte of 0x104 is 4, a group that only tagA has.
  EXPECT_EQ(manager->GetTagsOfGroup(0x104, byHighBits), 1u);  // compared as 8 bits
}

TEST_F(TagFixture, TagIDsStartAtOneAndFollowTheHighest) {
  TTestNode* node = root.Add(4, 0);
  IObjectTag* first = manager->AddTag(node);
  IObjectTag* second = manager->AddTag(node);
  EXPECT_EQ(first->AsBO()->GetID(), 1u);
  EXPECT_EQ(second->AsBO()->GetID(), 2u);
  EXPECT_EQ(manager->FindTag(node), first);  // two tags for one object: the earlier wins
  // The next ID is one above the highest in use, not the number of tags plus one: with IDs 1 and 5
  // the new tag gets 6, not 3.
  second->AsBO()->SetID(5, 0);
  EXPECT_EQ(manager->AddTag(node)->AsBO()->GetID(), 6u);
  EXPECT_EQ(*Tag(0)->GetClassInfo()->GetClassID(), ClassID_TObjectTag);
}

TEST_F(TagFixture, UndoOfAnInsertionRemovesTheTagAndUndoOfADeletionBringsItBack) {
  TTestNode* node = root.Add(4, 0);
  TTestNode* other = root.Add(6, 0);
  EXPECT_FALSE(manager->DeleteTag(other));
  EXPECT_EQ(undo.GetStepCount(), 0u);  // nothing to delete: no step

  IObjectTag* tag = manager->AddTag(node);
  tag->AddGroup(2);
  // Adding the group made no step of its own; the one step is the insertion.
  ASSERT_EQ(undo.GetStepCount(), 1u);
  EXPECT_TRUE(manager->DeleteTag(node));
  EXPECT_EQ(manager->FindTag(node), nullptr);
  ASSERT_EQ(undo.GetStepCount(), 2u);

  // The first Undo takes back the deletion. The tag is looked up again instead of using the old
  // pointer, and it must come back with its group.
  undo.Undo();
  IObjectTag* back = manager->FindTag(node);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->HasGroup(2));
  // The second Undo takes back the insertion, so no tag is left.
  undo.Undo();
  EXPECT_EQ(manager->Tags().Size(), 0u);
  EXPECT_EQ(manager->FindTag(node), nullptr);
}

TEST_F(TagFixture, RoundTripThroughTheBinaryFilterComparesEqual) {
  IObjectTag* a = manager->AddTag(root.Add(4, 0));
  a->GetDescription()->SetText(L"stage left");
  a->AddGroup(2);
  a->AddGroup(5);
  manager->AddTag(root.Add(7, 0))->AddGroup(1);
  // Position 2 is the group with ID 3, "DJ" by default. Changing its label means that a reader
  // which merely kept its own defaults would not compare equal.
  Group(2)->SetLabel(L"Band");

  Platform::MemoryStream stream;
  // Write and Read return 0 on success. The filters are temporaries, so each is gone before the
  // next stream is used.
  ASSERT_EQ(TBinaryFilter32(&stream, 0x01, nullptr).Write(L"TagManager", manager), 0);
  TObjectTagManager read(nullptr, 3, nullptr);
  // A second stream made from the written bytes starts at position 0, so no rewinding is needed.
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_EQ(TBinaryFilter32(&in, 0x01, nullptr).Read(L"TagManager", &read), 0);
  ASSERT_EQ(read.Groups().Size(), 5u);  // the stored groups replace the defaults
  ASSERT_EQ(read.Tags().Size(), 2u);
  EXPECT_TRUE(read.IsEqualTo(manager));
  auto* tag = dynamic_cast<TObjectTag*>(read.Tags().GetByIndex(0));
  EXPECT_EQ(tag->GetDescription()->GetText(), L"stage left");
  // The references are compared by the text of their paths, which works without resolving the
  // object from the read manager, which has no parent.
  EXPECT_EQ(tag->ObjectRef().Path().GetAsText(), Tag(0)->ObjectRef().Path().GetAsText());
  EXPECT_TRUE(tag->HasGroup(5));
  // One more group on one tag must make the managers differ, so the comparison goes down to the
  // tags' group IDs.
  tag->AddGroup(3);
  EXPECT_FALSE(read.IsEqualTo(manager));
}

TEST_F(TagFixture, ATagStreamsItsDescriptionAndItsChildrenOnlyWithoutTheNoChildrenFlag) {
  IObjectTag* tag = manager->AddTag(root.Add(4, 0));
  tag->AddGroup(1);
  // 0x800 is the flag that leaves out the children. Both passes must still write the description
  // as the first value.
  for (std::uint32_t flags : {0u, 0x800u}) {
    RecordingFilter filter(BF_DIR_WRITE, flags);
    Tag(0)->DoIOObject(&filter);
    std::vector<std::wstring> children;
    // Depth 0 keeps only the direct children; objects opened inside them are recorded at a greater
    // depth.
    for (const auto& op : filter.OpsOfKind(OpKind::BeginBO))
      if (op.depth == 0) children.push_back(op.name);
    EXPECT_EQ(children, flags == 0 ? (std::vector<std::wstring>{L"&UID", L"&Groups"})
                                   : std::vector<std::wstring>{});
    const auto values = filter.OpsOfKind(OpKind::Value);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values[0].name, L"Description");
  }
  RecordingFilter filter(BF_DIR_WRITE, 0);
  manager->DoIOObject(&filter);
  std::vector<std::wstring> children;
  for (const auto& op : filter.OpsOfKind(OpKind::BeginBO))
    if (op.depth == 0) children.push_back(op.name);
  // The manager streams its groups before its tags.
  EXPECT_EQ(children, (std::vector<std::wstring>{L"&Groups", L"&Tags"}));
}

TEST_F(TagFixture, DuplicateTagsCopiesGroupsToTheCopiedSubtree) {
  // Source device 4 with child 8 below it; its copy is device 5 with the same child.
  TTestNode* source = root.Add(4, 0);
  TTestNode* copy = root.Add(5, 0);
  TUID sourceRoot, targetRoot;
  source->GetUID(&sourceRoot);
  copy->GetUID(&targetRoot);
  // Keeps the target's path for the last case, where its final ID is replaced to get a path that
  // leads to no object.
  TUID otherRoot = targetRoot;
  EXPECT_EQ(manager->DuplicateTags(sourceRoot, targetRoot), 0u);  // no tags below the source
  EXPECT_EQ(manager->Tags().Size(), 0u);

  IObjectTag* tag = manager->AddTag(source);
  tag->AddGroup(3);
  tag->GetDescription()->SetText(L"not copied");
  manager->AddTag(root.Add(9, 0));  // outside the source
  // Only the tag on the source itself is duplicated. The tag on node 9 lies outside the source
  // path, so two tags become three.
  EXPECT_EQ(manager->DuplicateTags(sourceRoot, targetRoot), 1u);
  ASSERT_EQ(manager->Tags().Size(), 3u);
  IObjectTag* copied = manager->FindTag(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->AsBO()->GetID(), 3u);
  EXPECT_TRUE(copied->HasGroup(3));
  // A duplicate takes over the groups but not the description.
  EXPECT_EQ(copied->GetDescription()->Length(), 0);

  TUID missing = otherRoot;
  missing.SetAt(missing.Count() - 1, 77);  // a target that does not exist still counts
  // The result counts the tags found below the source, not those created: it is 1 although the
  // number of tags stays at 3.
  EXPECT_EQ(manager->DuplicateTags(sourceRoot, missing), 1u);
  EXPECT_EQ(manager->Tags().Size(), 3u);
}

}  // namespace

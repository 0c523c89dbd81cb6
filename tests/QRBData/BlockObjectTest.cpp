/*
 * Exercises block objects arranged in trees: IDs, child lists, change notifications, streaming,
 * deletion announcements and the pass after loading. Small node classes record what reaches them,
 * while observers and shared logs record what the library reports, so the tests can compare order
 * as well as results. Tests on the fixture run inside a framework scope, in which objects enter
 * the instance registry. The last two tests run without that scope and show what still works then:
 * parents keep their child lists, but nothing is registered. Most nodes live on the stack with the
 * parent declared first, so children are destroyed before the parent they point to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectRegistry.h"
#include "support/LogCapture.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using QrbTest::TFrameworkScope;
using QrbTest::TPlainNode;
using QrbTest::TRecordingObserver;
using QrbTest::TTestNode;
using QrbTest::TTestVector;

namespace {

// Records the notifications that reach it and, when told to, stops them.
class TNotifyRoot : public TTestNode {
 public:
  TNotifyRoot() : TTestNode(nullptr, 0) {}
  bool NotifyChanged(IBlockObject* changed) override {
    // Recorded before the base call, so the entry exists whatever the base class answers. The
    // tests compare the stored pointer by address.
    changed_.push_back(changed);
    return TTestNode::NotifyChanged(changed);
  }
  bool NotifyChanging(IBlockObject* changed) override {
    changing_.push_back(changed);
    return TTestNode::NotifyChanging(changed);
  }
  std::vector<IBlockObject*> changed_, changing_;
};

// Records the order of the after-loading pass.
class TLoadNode : public TTestNode {
 public:
  // The log is borrowed, not owned. It must outlive the node, so the tests declare the vector
  // before the nodes that write to it.
  TLoadNode(IBlockObject* parent, std::uint32_t id, std::vector<std::wstring>* log,
            std::wstring name)
      : TTestNode(parent, id), log_(log), name_(std::move(name)) {}
  void DoDataUpgrade(TBlockFilter*) override { log_->push_back(L"upgrade " + name_); }
  void DoAfterLoading(TBlockFilter* filter) override {
    // Written before the base call because the base runs this node's upgrade and then walks the
    // children. That is why "load a" comes ahead of "upgrade a" in the expected lists, although
    // the upgrade still precedes the children.
    log_->push_back(L"load " + name_);
    TTestNode::DoAfterLoading(filter);
  }

 private:
  std::vector<std::wstring>* log_;
  std::wstring name_;
};

class BlockObjectTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test and destroys it after the test body returns.
  // Objects local to a test therefore die while the framework is still up and can leave the
  // registry normally.
  TFrameworkScope framework;
};

TEST_F(BlockObjectTest, ANewObjectWithIDZeroHasNoValidIDUntilSetIDGivesIt) {
  TTestNode node(nullptr, 0, BO_OPT_UNIQUE_NAMING);
  EXPECT_FALSE(node.IsIDValid());
  EXPECT_TRUE(node.GetUniqueName().empty());
  EXPECT_TRUE(node.GetNotifyParent());
  EXPECT_EQ(node.GetFlags() & BO_FLAG_MARK, 0);

  // The number is 0 before and after, yet the call returns true because the ID goes from invalid
  // to valid. The repeated call changes neither number nor validity and returns false.
  EXPECT_TRUE(node.SetID(0, 0));
  EXPECT_TRUE(node.IsIDValid());
  EXPECT_FALSE(node.SetID(0, 0));

  // GetID answers 0 here for an invalid ID as well as for a valid ID of 0, so IsIDValid is needed
  // to tell the two apart.
  node.InvalidateID();
  EXPECT_FALSE(node.IsIDValid());
  EXPECT_EQ(node.GetID(), 0u);
}

TEST_F(BlockObjectTest, SetIDRunsHooksObserverAndContainerAsTheModeSays) {
  TRecordingObserver observer;
  TTestVector vector(nullptr, 0, L"Channel");
  TTestNode node(&vector, 4);
  // Building the node under the vector may already have left records. Clearing them lets the
  // counts below start from zero; beforeIDChangeCalls needs no reset, as construction with an ID
  // does not run that hook.
  vector.reserved.clear();
  node.idChanges.clear();
  observer.events.clear();

  // Same ID: nothing happens.
  EXPECT_FALSE(node.SetID(4, 0));
  EXPECT_TRUE(vector.reserved.empty());
  EXPECT_EQ(node.beforeIDChangeCalls, 0);

  // Mode 0: both hooks and the observer, and the container re-indexes with the old ID.
  EXPECT_TRUE(node.SetID(9, 0));
  EXPECT_EQ(node.beforeIDChangeCalls, 1);
  ASSERT_EQ(node.idChanges.size(), 1u);
  EXPECT_EQ(node.idChanges[0], std::make_pair(4u, 9u));
  ASSERT_EQ(observer.events.size(), 1u);
  EXPECT_EQ(observer.events[0].kind, L"idchanged");
  EXPECT_EQ(observer.events[0].oldID, 4u);
  EXPECT_EQ(observer.events[0].newID, 9u);
  ASSERT_EQ(vector.reserved.size(), 1u);
  EXPECT_EQ(vector.reserved[0].first, static_cast<IBlockObject*>(&node));
  EXPECT_EQ(vector.reserved[0].second, 4u);

  // Mode 1 is silent, but the container is still told.
  EXPECT_TRUE(node.SetID(11, 1));
  EXPECT_EQ(node.beforeIDChangeCalls, 1);
  EXPECT_EQ(node.idChanges.size(), 1u);
  EXPECT_EQ(observer.events.size(), 1u);
  ASSERT_EQ(vector.reserved.size(), 2u);
  // The container gets the ID being replaced, which is 9 from the previous step, even though the
  // hooks and the observer heard nothing of this change.
  EXPECT_EQ(vector.reserved[1].second, 9u);

  // The hook before the change may choose another ID.
  node.forcedNewID = 42;
  EXPECT_TRUE(node.SetID(12, 0));
  EXPECT_EQ(node.GetID(), 42u);
  // The requested 12 appears nowhere: the hook after the change sees the pair 11 and 42, where 11
  // is the ID that was set silently before.
  EXPECT_EQ(node.idChanges.back(), std::make_pair(11u, 42u));
}

TEST_F(BlockObjectTest, ChildrenAreFoundByIDUnlessDetached) {
  TTestNode root(nullptr, 0);
  TTestNode a(&root, 1), b(&root, 2), detached(&root, 3, BO_OPT_DETACHED);
  EXPECT_EQ(root.GetChildByID(1), &a);
  EXPECT_EQ(root.GetChildByID(2), &b);
  EXPECT_EQ(root.GetChildByID(3), nullptr);
  EXPECT_EQ(detached.GetParent(), &root);
  // Three objects name root as their parent but the list holds two, since the detached one knows
  // its parent without being listed by it.
  EXPECT_EQ(root.GetChildList()->size(), 2u);
  EXPECT_EQ(a.GetRoot(), &root);
  EXPECT_EQ(root.GetRoot(), &root);

  TTestNode childless(nullptr, 0);
  EXPECT_EQ(childless.GetChildByID(0), nullptr);
  EXPECT_FALSE(childless.HasChilds());
}

TEST_F(BlockObjectTest, SetParentMovesTheObjectBetweenChildLists) {
  TTestNode first(nullptr, 0), second(nullptr, 0);
  TTestNode child(&first, 5);
  // Setting the parent it already has reports no change and must not list the child a second time.
  EXPECT_FALSE(child.SetParent(&first));
  EXPECT_EQ(first.GetChildList()->size(), 1u);

  EXPECT_TRUE(child.SetParent(&second));
  EXPECT_EQ(first.GetChildByID(5), nullptr);
  EXPECT_EQ(second.GetChildByID(5), &child);
  // The list stays, emptied.
  EXPECT_TRUE(first.HasChilds());
  EXPECT_TRUE(first.GetChildList()->empty());

  TTestNode detached(&first, 6, BO_OPT_DETACHED);
  // The detached option survives the move: the parent changes, but the new parent's list does not
  // take the object in.
  EXPECT_TRUE(detached.SetParent(&second));
  EXPECT_EQ(second.GetChildByID(6), nullptr);
}

TEST_F(BlockObjectTest, RelationIsAskedFromTheDescendantsSide) {
  TTestNode root(nullptr, 0);
  TTestNode child(&root, 1);
  TTestNode grandchild(&child, 2);
  TTestNode stranger(nullptr, 0);
  TTestNode cousin(&root, 3);
  // The rows show the relation is not symmetric. Upwards it reaches the grandparent (grandchild to
  // root is true). Downwards a direct child counts (child to grandchild is true), but a grandchild
  // does not (root to grandchild is false). An object is related to itself, and null is related to
  // nothing.
  struct Row {
    IBlockObject* self;
    IBlockObject* other;
    bool related;
  } rows[] = {
      {&root, &grandchild, false}, {&grandchild, &root, true},    {&child, &grandchild, true},
      {&grandchild, &child, true}, {&root, &root, true},          {&root, nullptr, false},
      {&child, &stranger, false},  {&grandchild, &cousin, false},
  };
  // A failing row prints the two IDs, with 99 in place of null. Root and stranger both print as 0,
  // so the partner's ID is needed to identify the row.
  for (const Row& row : rows)
    EXPECT_EQ(row.self->IsRelatedTo(row.other), row.related)
        << row.self->GetID() << " to " << (row.other ? row.other->GetID() : 99);
  EXPECT_TRUE(grandchild.IsSelfOrAncestor(&root));
  EXPECT_FALSE(root.IsSelfOrAncestor(&grandchild));
}

TEST_F(BlockObjectTest, BinaryFormatSpreadsOverTheSubtreeAndToNewChildren) {
  TTestNode root(nullptr, 0);
  TTestNode child(&root, 1);
  TTestNode grandchild(&child, 2);
  root.SetBinaryFormat(2);
  EXPECT_EQ(child.GetBinaryFormat(), 2);
  EXPECT_EQ(grandchild.GetBinaryFormat(), 2);
  // Built after the format was set, this node takes it from its parent at construction, with no
  // second call on the root.
  TTestNode late(&grandchild, 3);
  EXPECT_EQ(late.GetBinaryFormat(), 2);
  // The format serves as an index into the table of largest IDs; format 2 allows the full 32-bit
  // range.
  EXPECT_EQ(BO_MAX_ID_BY_FORMAT[late.GetBinaryFormat()], 0xFFFFFFFFu);
}

TEST_F(BlockObjectTest, ChangesTravelUpUntilAnObjectStopsThem) {
  TNotifyRoot root;
  TTestNode child(&root, 1);
  TTestNode grandchild(&child, 2);

  EXPECT_TRUE(grandchild.NotifyChanged(&grandchild));
  ASSERT_EQ(root.changed_.size(), 1u);
  EXPECT_EQ(root.changed_[0], &grandchild);

  // A pointer that is no live block object travels up as the object that passed it on.
  int notAnObject = 0;
  // The root then answers for the object that passed it on, which is live.
  EXPECT_TRUE(grandchild.NotifyChanging(reinterpret_cast<IBlockObject*>(&notAnObject)));
  ASSERT_EQ(root.changing_.size(), 1u);
  // Grandchild replaces the unknown pointer with itself before passing the call on, so child and
  // root deal with a live object.
  EXPECT_EQ(root.changing_[0], &grandchild);

  // A cleared flag stops the change and answers whether the argument is live.
  EXPECT_TRUE(child.SetNotifyParent(false));
  EXPECT_FALSE(child.SetNotifyParent(false));
  EXPECT_TRUE(grandchild.NotifyChanged(&grandchild));
  EXPECT_FALSE(child.NotifyChanged(reinterpret_cast<IBlockObject*>(&notAnObject)));
  // The one entry dates from the first call of this test; both later calls ended at child.
  EXPECT_EQ(root.changed_.size(), 1u);
}

TEST_F(BlockObjectTest, ClassNamesComeFromTheStatedNames) {
  TTestNode node(nullptr, 0);
  TPlainNode plain(nullptr);
  EXPECT_EQ(node.GetClassName(), L"TTestNode");
  EXPECT_EQ(plain.GetClassName(), L"TPlainNode");
  EXPECT_EQ(node.GetValuesTag(), std::wstring(L"Values"));
}

TEST_F(BlockObjectTest, ChildVectorsAreFoundByElementNameIgnoringCase) {
  TTestNode owner(nullptr, 0);
  TTestNode plainChild(&owner, 1);
  TTestVector channels(&owner, 2, L"Channel");
  TTestVector keys(&owner, 3, L"Key");
  EXPECT_EQ(owner.GetChildByElemName(L"CHANNEL"), static_cast<IBOBaseVector*>(&channels));
  EXPECT_EQ(owner.GetChildByElemName(L"key"), static_cast<IBOBaseVector*>(&keys));
  EXPECT_EQ(owner.GetChildByElemName(L"Fader"), nullptr);
  EXPECT_EQ(plainChild.GetChildByElemName(L"Channel"), nullptr);

  TTestNode element(&channels, 7);
  TTestNode second(&channels, 8);
  // The index is the zero-based position in the vector, not the ID: the element with ID 8 stands
  // at 1. A parent that is not a vector, or no parent, gives -1.
  EXPECT_EQ(second.GetIndexInParent(), 1);
  EXPECT_EQ(plainChild.GetIndexInParent(), -1);
  EXPECT_EQ(owner.GetIndexInParent(), -1);
}

TEST_F(BlockObjectTest, DestructionLeavesTheParentAndTheRegistry) {
  TRecordingObserver observer;
  TTestNode root(nullptr, 0);
  const unsigned before = IBlockObject::GetInstancesCount();
  // Keeps the bare address after the child is gone. It may be compared and looked up in the
  // registry, but not dereferenced.
  IBlockObject* gone = nullptr;
  {
    TTestNode child(&root, 1);
    gone = &child;
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before + 1);
    EXPECT_TRUE(IBlockObject::IsBlockObject(gone, "test"));
  }
  EXPECT_EQ(root.GetChildByID(1), nullptr);
  EXPECT_EQ(IBlockObject::GetInstancesCount(), before);
  EXPECT_FALSE(IBlockObject::IsBlockObject(gone, "test"));
  EXPECT_FALSE(IBlockObject::IsBlockObject(nullptr, "test"));
  ASSERT_FALSE(observer.events.empty());
  EXPECT_EQ(observer.events.back().kind, L"destroyed");
  EXPECT_EQ(observer.events.back().object, gone);
}

TEST_F(BlockObjectTest, TheCopyIsRegisteredButNotAChildAndHasNoUniqueName) {
  TTestNode root(nullptr, 0);
  TTestNode original(&root, 7, BO_OPT_UNIQUE_NAMING);
  original.SetUniqueNamePrefix(L"Key");
  TTestNode grandchild(&original, 1);
  // The name joins prefix and ID in upper case: "Key" with ID 7 becomes "KEY7".
  ASSERT_EQ(original.GetUniqueName(), L"KEY7");
  const unsigned before = IBlockObject::GetInstancesCount();
  {
    TTestNode copy(original);
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before + 1);
    EXPECT_EQ(copy.GetID(), 7u);
    EXPECT_EQ(copy.GetParent(), &root);
    EXPECT_TRUE(copy.GetUniqueName().empty());
    // The copy points to root as its parent, but root still lists the original alone, so its
    // destruction has no list entry to remove.
    EXPECT_EQ(root.GetChildList()->size(), 1u);
    // Same child pointers; the children keep their parent.
    EXPECT_EQ(copy.GetChildByID(1), &grandchild);
    EXPECT_EQ(grandchild.GetParent(), &original);
  }
  // The copy's end took nothing of the original's.
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY7"), &original);
  EXPECT_EQ(original.GetChildByID(1), &grandchild);
}

TEST_F(BlockObjectTest, AnnounceDeleteRunsTheHookThenTellsTheObserver) {
  TTestNode node(nullptr, 3, 0, L"node");
  // Declared after the node, so it hears neither the node's construction nor its destruction, and
  // the single event below comes from the announcement.
  TRecordingObserver observer;
  // The log is shared between tests, so entries from earlier ones have to go first.
  QrbTest::BeforeDeleteLog().clear();
  AnnounceDelete(&node);
  // Null is accepted and adds neither a log entry nor an event, as the counts below confirm.
  AnnounceDelete(nullptr);
  EXPECT_EQ(QrbTest::BeforeDeleteLog(), std::vector<std::wstring>{L"node"});
  ASSERT_EQ(observer.events.size(), 1u);
  EXPECT_EQ(observer.events[0].kind, L"deleted");
  EXPECT_EQ(observer.events[0].object, &node);
}

TEST_F(BlockObjectTest, DoIOObjectDescribesValuesThenNamedChildren) {
  TTestNode node(nullptr, 1);
  node.wordValue = 0x1234;
  node.AddOwned(5)->dwordValue = 77;
  using QrbTest::OpKind;

  QrbTest::RecordingFilter writer;
  writer.Write(L"Node", &node);
  std::vector<std::pair<OpKind, std::wstring>> seen;
  for (const auto& op : writer.Ops()) seen.emplace_back(op.kind, op.name);
  // The node's own values form a closed block before the first child begins, and each child
  // repeats the same pattern inside its parent's begin and end.
  std::vector<std::pair<OpKind, std::wstring>> expected = {
      {OpKind::BeginBO, L"Node"},   {OpKind::BeginSubBlock, L"Values"}, {OpKind::UInt8, L"Byte"},
      {OpKind::UInt16, L"Word"},    {OpKind::UInt32, L"DWord"},         {OpKind::Int32, L"Int"},
      {OpKind::Bool, L"Bool"},      {OpKind::Double, L"Double"},        {OpKind::EndSubBlock, L""},
      {OpKind::BeginBO, L"&Child"}, {OpKind::BeginSubBlock, L"Values"}, {OpKind::UInt8, L"Byte"},
      {OpKind::UInt16, L"Word"},    {OpKind::UInt32, L"DWord"},         {OpKind::Int32, L"Int"},
      {OpKind::Bool, L"Bool"},      {OpKind::Double, L"Double"},        {OpKind::EndSubBlock, L""},
      {OpKind::EndBO, L"&Child"},   {OpKind::EndBO, L"Node"},
  };
  EXPECT_EQ(seen, expected) << writer.Dump();
  auto blocks = writer.OpsOfKind(OpKind::BeginSubBlock);
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks[0].id, 1u);
  EXPECT_EQ(blocks[0].option, 0u);
  // Between its calls the object forgets the filter it streamed through.
  EXPECT_EQ(node.GetCurrentFilter(), nullptr);

  // The same description reads the values back.
  TTestNode copy(nullptr, 1);
  // The target gets the same shape as the written tree before reading, so the recorded operations
  // for the child have an object to land in.
  copy.AddOwned(5);
  QrbTest::RecordingFilter reader(writer.Ops());
  reader.Read(L"Node", &copy);
  EXPECT_EQ(copy.wordValue, 0x1234);
  EXPECT_EQ(copy.owned[0]->dwordValue, 77u);

  // With mode flag 0x800 the named children are skipped.
  QrbTest::RecordingFilter skipping(BF_DIR_WRITE, BF_MODE_SKIP_NAMED_CHILDREN);
  skipping.Write(L"Node", &node);
  // The full write gave two BeginBO operations, node and child; here the node's own remains.
  EXPECT_TRUE(skipping.OpsOfKind(OpKind::BeginBO).size() == 1u) << skipping.Dump();
}

TEST_F(BlockObjectTest, ClearValuesZeroesOwnValuesOnly) {
  TTestNode node(nullptr, 1);
  node.byteValue = 7;
  node.wordValue = 0x1234;
  node.dwordValue = 99;
  node.intValue = -5;
  node.boolValue = true;
  node.doubleValue = 2.5;
  TTestNode* child = node.AddOwned(2);
  child->wordValue = 0x4321;

  node.ClearValues();
  EXPECT_EQ(node.byteValue, 0);
  EXPECT_EQ(node.wordValue, 0);
  EXPECT_EQ(node.dwordValue, 0u);
  EXPECT_EQ(node.intValue, 0);
  EXPECT_FALSE(node.boolValue);
  EXPECT_EQ(node.doubleValue, 0.0);
  EXPECT_EQ(child->wordValue, 0x4321);
  EXPECT_EQ(node.owned.size(), 1u);
}

TEST_F(BlockObjectTest, BeforeDeleteAnnouncesOwnedChildrenDepthFirstInStreamOrder) {
  TRecordingObserver observer;
  QrbTest::BeforeDeleteLog().clear();
  TTestNode root(nullptr, 1, 0, L"root");
  TTestNode* a = root.AddOwned(2, 0, L"a");
  a->AddOwned(3, 0, L"a.1");
  TTestNode* b = root.AddOwned(4, 0, L"b");
  b->wordValue = 0x55;

  AnnounceDelete(&root);
  // The hooks run parent first, and a's whole subtree comes before its sibling b.
  std::vector<std::wstring> expected = {L"root", L"a", L"a.1", L"b"};
  EXPECT_EQ(QrbTest::BeforeDeleteLog(), expected);
  // Each child is announced after its own subtree was released.
  std::vector<IBlockObject*> deleted;
  // The observer also receives other kinds of event, such as construction or ID changes, so the
  // deletions are picked out before comparing.
  for (const auto& event : observer.events)
    if (event.kind == L"deleted") deleted.push_back(event.object);
  // The observer's order is the reverse nesting of the hooks: a.1, a, b, root. Reading a->owned[0]
  // is possible because the announcement itself destroys nothing.
  std::vector<IBlockObject*> expectedDeleted = {a->owned[0].get(), a, b, &root};
  EXPECT_EQ(deleted, expectedDeleted);
  // Releasing changes no value.
  EXPECT_EQ(b->wordValue, 0x55);
}

TEST_F(BlockObjectTest, AfterLoadingUpgradesFirstThenWalksTheChildrenInOrder) {
  std::vector<std::wstring> log;
  TLoadNode root(nullptr, 0, &log, L"root");
  TLoadNode a(&root, 1, &log, L"a");
  TLoadNode a1(&a, 1, &log, L"a1");
  TLoadNode b(&root, 2, &log, L"b");
  root.DoAfterLoading(nullptr);
  // A depth-first walk: a1 is finished before b starts, and each node is upgraded before its
  // children are loaded.
  std::vector<std::wstring> expected = {L"load root", L"upgrade root", L"load a", L"upgrade a",
                                        L"load a1",   L"upgrade a1",   L"load b", L"upgrade b"};
  EXPECT_EQ(log, expected);
}

// A child whose after-load step adds siblings, enough to move its parent's list, or destroys
// one sibling that comes later.
class TSiblingMaker : public TLoadNode {
 public:
  // Either pointer may be null, which turns that effect off. The doomed pointer refers to the
  // caller's unique_ptr, not the node, so it can be filled after this object is built.
  TSiblingMaker(IBlockObject* parent, std::vector<std::wstring>* log,
                std::vector<std::unique_ptr<TLoadNode>>* made, std::unique_ptr<TLoadNode>* doomed)
      : TLoadNode(parent, 2, log, L"maker"), log_(log), made_(made), doomed_(doomed) {}
  void DoAfterLoading(TBlockFilter* filter) override {
    TLoadNode::DoAfterLoading(filter);
    // The 64 new nodes join the very list the parent is walking. Growth on that scale would
    // invalidate iterators or references a walk kept into the list's storage.
    if (made_)
      for (std::uint32_t id = 100; id < 164; ++id)
        made_->push_back(std::make_unique<TLoadNode>(GetParent(), id, log_, L"made"));
    // Destroying the sibling takes it out of the parent's list in mid-walk, so the walk must
    // neither call it nor skip the node that follows.
    if (doomed_) doomed_->reset();
  }

 private:
  std::vector<std::wstring>* log_;
  std::vector<std::unique_ptr<TLoadNode>>* made_;
  std::unique_ptr<TLoadNode>* doomed_;
};

TEST_F(BlockObjectTest, AChildsAfterLoadingMayAddOrRemoveSiblingsOfTheWalkedList) {
  // Both halves expect the same log, because the added nodes and the destroyed one must leave no
  // entry.
  const std::vector<std::wstring> loaded = {
      L"load root",  L"upgrade root",  L"load first", L"upgrade first",
      L"load maker", L"upgrade maker", L"load last",  L"upgrade last"};
  {
    // The siblings added on the way are not loaded; the list keeps its order.
    std::vector<std::wstring> log;
    TLoadNode root(nullptr, 0, &log, L"root");
    TLoadNode first(&root, 1, &log, L"first");
    std::vector<std::unique_ptr<TLoadNode>> made;
    TSiblingMaker maker(&root, &log, &made, nullptr);
    TLoadNode last(&root, 4, &log, L"last");
    root.DoAfterLoading(nullptr);
    EXPECT_EQ(log, loaded);
    const TBoPtrQueue* children = root.GetChildList();
    ASSERT_NE(children, nullptr);
    // Three original children plus 64 added ones make 67, with the new ones at the end.
    ASSERT_EQ(children->size(), 3u + made.size());
    EXPECT_EQ((*children)[0], &first);
    EXPECT_EQ((*children)[1], &maker);
    EXPECT_EQ((*children)[2], &last);
    for (std::size_t i = 0; i < made.size(); ++i)
      EXPECT_EQ((*children)[3 + i], made[i].get()) << i;
  }
  {
    // A sibling destroyed on the way is passed over, the one after it is loaded.
    std::vector<std::wstring> log;
    TLoadNode root(nullptr, 0, &log, L"root");
    TLoadNode first(&root, 1, &log, L"first");
    std::unique_ptr<TLoadNode> doomed;
    TSiblingMaker maker(&root, &log, nullptr, &doomed);
    // Built after maker and before last, because construction order sets list order: first, maker,
    // doomed, last. Made any earlier, it would already be loaded when maker destroys it.
    doomed = std::make_unique<TLoadNode>(&root, 3, &log, L"doomed");
    TLoadNode last(&root, 4, &log, L"last");
    root.DoAfterLoading(nullptr);
    EXPECT_EQ(log, loaded);
    ASSERT_EQ(root.GetChildList()->size(), 3u);
    EXPECT_EQ(root.GetChildList()->back(), &last);
  }
}

// Uses TEST instead of the fixture, so no framework scope exists while the node is built.
TEST(BlockObjectWithoutFramework, IsBuiltButNotRegistered) {
  QrbTest::LogCapture log;
  {
    TTestNode node(nullptr, 1);
    EXPECT_FALSE(IBlockObject::IsBlockObject(&node, "test"));
    EXPECT_EQ(IBlockObject::GetInstancesCount(), 0u);
  }
  // Recording stops after the node's block has closed, so the log covers its destruction as well
  // as its construction.
  log.Stop();
  const std::vector<std::wstring> captured = log.Texts();
  ASSERT_FALSE(captured.empty());
  const std::wstring header = L"QRB BO-Assert - AllInstances:\n";
  EXPECT_EQ(captured[0].rfind(header, 0), 0u);
  // The stack of the constructing thread follows.
  EXPECT_GT(captured[0].size(), header.size());
}

TEST(BlockObjectWithoutFramework, ADestroyedChildLeavesItsParentsList) {
  // A framework still running from elsewhere would make this test prove nothing, so it ends at
  // once in that case.
  ASSERT_FALSE(IsQRBDataInitialized());
  TTestNode root(nullptr, 0);
  // Held by pointer so that it can be destroyed while its sibling and parent are still alive.
  auto child = std::make_unique<TTestNode>(&root, 1);
  TTestNode sibling(&root, 2);
  EXPECT_EQ(root.GetChildList()->size(), 2u);
  child.reset();
  EXPECT_EQ(root.GetChildList()->size(), 1u);
  EXPECT_EQ(root.GetChildByID(1), nullptr);
  EXPECT_EQ(root.GetChildByID(2), &sibling);
}

}  // namespace

/*
 * Exercises the owning object vectors: streaming, ID look-up, moving, sorting, deleting and
 * listing. A vector keeps its elements in index order beside an index from ID to element, and when
 * that index does not cover all elements the look-up searches instead; many tests therefore
 * compare IDMapEntry or CompleteIDIndex with GetByID. Ownership follows the parent: a vector
 * destroys the elements whose parent it is and leaves others alone. Most tests open a
 * TFrameworkScope first and build their vectors inside it, so the vectors are gone before the
 * framework is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QRBData/BOVector.h"
#include "QRBData/BVVector.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/UndoManager.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"
#include "support/UIDTestTree.h"

using namespace Bo_ns;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;
using QrbTest::TTestNode;
using Bo_ns::TUndoManager;

namespace {

using TNodeVector = TBOVector<TTestNode>;

// Gives the IDs by position, not sorted, so comparing the result checks the order of the elements
// too.
std::vector<std::uint32_t> IDsOf(TBOBaseVector& v) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < v.Size(); ++i) ids.push_back(v.GetByIndex(i)->GetID());
  return ids;
}

// Appends a node whose parent is the vector, which thereby owns it. The ID is set after the
// insertion, so it reaches the vector as a change to an element it already holds. With an id of 0
// no SetID call is made.
TTestNode* AddNode(TBOBaseVector& v, std::uint32_t id, const std::wstring& tag = L"") {
  auto* node = new TTestNode(&v, 0, 0, tag);
  v.InsertElem(static_cast<std::uint32_t>(-1), node, false);
  if (id != 0) node->SetID(id, 0);
  return node;
}

// Joins the tags in index order, which lets a test state an expected order as one string. The
// static cast requires that the vector holds nothing but TTestNode elements.
std::wstring TagsOf(TBOBaseVector& v) {
  std::wstring out;
  for (std::uint32_t i = 0; i < v.Size(); ++i)
    out += static_cast<TTestNode*>(v.GetByIndex(i))->Tag();
  return out;
}

}  // namespace

TEST(BOVector, WritesElementsAsChildBlocksAndReadsThemBackInOrderWithTheirIDs) {
  QrbTest::TFrameworkScope scope;
  TNodeVector source(nullptr, 0, L"Node", 0);
  // The value is derived from the ID so that the read can be checked for pairing: the element with
  // ID 3 must come back with 300.
  for (std::uint32_t id : {7u, 3u, 9u}) AddNode(source, id)->dwordValue = id * 100;

  RecordingFilter writer;
  writer.Write(L"&Nodes", &source);
  std::vector<std::uint32_t> blockIDs;
  // The vector opens a block of its own as well, named "&Nodes"; the name filter leaves just the
  // elements' blocks.
  for (const auto& op : writer.OpsOfKind(OpKind::BeginBO))
    if (op.name == L"Node") blockIDs.push_back(op.id);
  EXPECT_EQ(blockIDs, (std::vector<std::uint32_t>{7, 3, 9}));

  TNodeVector target(nullptr, 0, L"Node", 0);
  // Old content with IDs that are not in the stream. After the read the index must hold three
  // entries and ID 1 must find nothing, so the old entries have to go along with their elements.
  AddNode(target, 1);
  AddNode(target, 2);
  RecordingFilter reader(writer.Ops());
  EXPECT_LT(reader.Read(L"&Nodes", &target), BF_FIRST_ERROR);
  EXPECT_EQ(IDsOf(target), (std::vector<std::uint32_t>{7, 3, 9}));
  EXPECT_EQ(target.GetByID(3u)->dwordValue, 300u);
  EXPECT_EQ(target.IDMapSize(), 3u);
  EXPECT_EQ(target.GetByID(1u), nullptr);
}

namespace {

// A recording filter that reports the JSON type, whose reads carry no block IDs.
class TJsonTypedRecordingFilter : public RecordingFilter {
 public:
  explicit TJsonTypedRecordingFilter(std::vector<QrbTest::RecordedOp> script)
      : RecordingFilter(std::move(script)) {
    SetFilterType(BF_TYPE_JSON);
  }
};

}  // namespace

TEST(BOVector, AJSONReadGivesEachElementAfterTheFirstOfAnIDAFreeIDAndKeepsSoundOnes) {
  struct Case {
    const char* what;
    bool json;
    std::vector<std::uint32_t> written, read;
  };
  // The first element with an ID keeps it, 0 included; a later one with the same ID gets a free
  // one. For 0, 4, 4, 0 the second 4 becomes 5 and the last 0 becomes 6. In 4, 4, 1 the repeated 4
  // becomes 5 although 2 is free as well.
  const Case cases[] = {
      {"sound IDs", true, {7, 3, 9}, {7, 3, 9}},
      {"no IDs (the JSON form)", true, {0, 0, 0}, {0, 1, 2}},
      {"one at 0", true, {5, 0, 2}, {5, 0, 2}},
      {"a repeated ID", true, {4, 4, 1}, {4, 5, 1}},
      {"both", true, {0, 4, 4, 0}, {0, 4, 5, 6}},
      // The other forms keep what they read: the hardware database holds elements without IDs.
      {"another form, sound IDs", false, {7, 3, 9}, {7, 3, 9}},
      {"another form, no ID and a repeated one", false, {4, 0, 4}, {4, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QrbTest::TFrameworkScope scope;
    TNodeVector source(nullptr, 0, L"Node", 0);
    std::uint32_t value = 0;
    for (std::uint32_t id : c.written) {
      TTestNode* node = AddNode(source, 0);
      // SetID for 0 too: the element then carries the ID as a read from the file gives it.
      node->SetID(id, 1);
      // Numbers the elements by position, from 1. The IDs may change in the read, so this value is
      // what shows that an ID still belongs to the right element.
      node->dwordValue = ++value;
    }
    RecordingFilter writer;
    writer.Write(L"&Nodes", &source);
    TNodeVector target(nullptr, 0, L"Node", 0);
    // Both readers replay the same recorded operations; the filter type they report is the one
    // difference.
    std::unique_ptr<RecordingFilter> reader =
        c.json ? std::make_unique<TJsonTypedRecordingFilter>(writer.Ops())
               : std::make_unique<RecordingFilter>(writer.Ops());
    EXPECT_LT(reader->Read(L"&Nodes", &target), BF_FIRST_ERROR);
    EXPECT_EQ(IDsOf(target), c.read);
    if (!c.json) continue;
    // ID 0 is never indexed.
    const auto zeros = static_cast<std::size_t>(std::count(c.read.begin(), c.read.end(), 0u));
    // For 0, 4, 5, 6 this means 4 - 1 = 3 entries. It is fatal because the look-ups below depend
    // on it.
    ASSERT_EQ(target.IDMapSize(), c.read.size() - zeros);
    for (std::uint32_t i = 0; i < c.read.size(); ++i) {
      if (c.read[i] == 0) continue;
      ASSERT_NE(target.GetByID(c.read[i]), nullptr) << "ID " << c.read[i];
      EXPECT_EQ(target.GetByID(c.read[i])->dwordValue, i + 1);
    }
    // A second pass finds nothing to mend.
    EXPECT_EQ(target.AssignMissingIDs(), 0u);
  }
}

TEST(BOVector, EmptyVectorReadsBackEmpty) {
  QrbTest::TFrameworkScope scope;
  TNodeVector source(nullptr, 0, L"Node", 0);
  RecordingFilter writer;
  writer.Write(L"&Nodes", &source);

  TNodeVector target(nullptr, 0, L"Node", 0);
  AddNode(target, 4);
  // Taken while the old element of the target is alive, so the expected count afterwards is one
  // lower, and an element left over from the read would show.
  const unsigned before = IBlockObject::GetInstancesCount();
  RecordingFilter reader(writer.Ops());
  reader.Read(L"&Nodes", &target);
  EXPECT_EQ(target.Size(), 0u);
  // The old element and the one made for the attempt are both gone.
  EXPECT_EQ(IBlockObject::GetInstancesCount(), before - 1);
}

TEST(BOVector, MoveKeepsTheRunInOrder) {
  struct Case {
    std::uint32_t from, to, count;
    bool result;
    const wchar_t* expected;
  };
  // Moving forward, the target index is where the last element of the run ends up: A and B moved
  // to 3 stand at 2 and 3. Moving back, it is where the first one lands: D and E moved to 1 stand
  // at 1 and 2. A move onto itself answers false, a run of length 0 answers true, and neither
  // changes the order.
  const Case cases[] = {
      {0, 3, 2, true, L"CDABE"},
      {3, 1, 2, true, L"ADEBC"},
      {2, 2, 3, false, L"ABCDE"},
      {1, 4, 0, true, L"ABCDE"},
  };
  for (const Case& c : cases) {
    QrbTest::TFrameworkScope scope;
    TNodeVector v(nullptr, 0, L"Node", 0);
    for (const wchar_t* tag : {L"A", L"B", L"C", L"D", L"E"}) AddNode(v, 0, tag);
    EXPECT_EQ(v.Move(c.from, c.to, c.count), c.result) << c.from << "->" << c.to;
    EXPECT_EQ(TagsOf(v), c.expected) << c.from << "->" << c.to;
  }
}

TEST(BOVector, RecalcIDsRenumbersInIndexOrderAndKeepsLookUpWorking) {
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, L"Node", 0);
  for (std::uint32_t id : {7u, 3u, 9u}) AddNode(v, id);
  v.RecalcIDs(1);
  EXPECT_EQ(IDsOf(v), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(v.IDMapSize(), 3u);
  EXPECT_EQ(v.GetByID(2u), v[1]);

  TNodeVector w(nullptr, 0, L"Node", 0);
  TTestNode* first = AddNode(w, 2);
  TTestNode* second = AddNode(w, 1);
  // Numbering 2, 1 anew passes through a clash: the first element takes 1 while the second still
  // has it, and then the second takes 2, which the first has just left. Dropping an old entry
  // without checking whose it is would lose an element here.
  w.RecalcIDs(1);
  EXPECT_EQ(IDsOf(w), (std::vector<std::uint32_t>{1, 2}));
  // The IDs shifted through each other; the index still holds both, each under its new ID.
  EXPECT_EQ(w.IDMapSize(), 2u);
  EXPECT_EQ(w.IDMapEntry(2), second);
  EXPECT_EQ(w.IDMapEntry(1), first);
  EXPECT_EQ(w.GetByID(1u), first);
}

TEST(BOVector, IDChangeMovesTheIndexEntry) {
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, L"Node", 0);
  TTestNode* a = AddNode(v, 5);
  AddNode(v, 6);
  // The entry has to leave 5 and appear under 8. The size staying at 2 shows that it was moved and
  // not added a second time.
  a->SetID(8, 0);
  EXPECT_EQ(v.GetByID(5u), nullptr);
  EXPECT_EQ(v.GetByID(8u), a);
  EXPECT_EQ(v.IDMapSize(), 2u);
}

// True when the vector's index holds every element and names each under its present ID only.
bool IndexIsExact(TBOBaseVector& v) {
  // CompleteIDIndex answers null when the index does not cover all elements, and then there is
  // nothing exact to confirm.
  const TBoIDIndex* index = v.CompleteIDIndex();
  if (!index) return false;
  bool exact = true;
  std::size_t entries = 0;
  // An element has one present ID, so it can pass this check under one key at most. If all entries
  // pass and there are as many as elements, none is missing.
  index->ForEach([&](std::uint32_t id, IBlockObject* element) {
    ++entries;
    exact = exact && element->GetID() == id && v.GetIndexOf(element) >= 0;
  });
  return exact && entries == v.Size();
}

// Each way an ID changes outside the vector's own edits: the index names only the vector's
// elements, each under its present ID, or lets go of an element so that the look-up searches.
TEST(BOVector, TheIndexNamesOnlyItsElementsUnderThePresentIDs) {
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, L"Node", 0);
  TTestNode* a = AddNode(v, 1);
  TTestNode* b = AddNode(v, 2);
  TTestNode* c = AddNode(v, 3);
  ASSERT_TRUE(IndexIsExact(v));

  // A copy keeps the vector as parent but is none of its elements.
  {
    TTestNode copy(*a);
    // The copy reports its new ID to the vector, its parent. Taking that ID into the index would
    // leave an entry pointing at an object that dies at the end of this block.
    copy.SetID(20, 0);
    EXPECT_EQ(v.GetByID(1u), a);
    EXPECT_EQ(v.GetByID(20u), nullptr);
    EXPECT_TRUE(IndexIsExact(v));
  }
  // Nor is an object built with the vector as parent and an ID, and not inserted.
  {
    TTestNode loose(&v, 30);
    EXPECT_EQ(v.GetByID(30u), nullptr);
    EXPECT_TRUE(IndexIsExact(v));
  }
  // An element taken out and numbered anew stays out.
  v.Remove(c);
  c->SetID(40, 0);
  EXPECT_EQ(v.GetByID(40u), nullptr);
  EXPECT_TRUE(IndexIsExact(v));
  delete c;

  // An element owned by another object tells that owner of its ID changes: this vector does not
  // index it and searches for it.
  TNodeVector owner(nullptr, 0, L"Node", 0);
  TTestNode* foreign = AddNode(owner, 7);
  // The element keeps its first owner as parent, so this vector hears nothing of the change from 7
  // to 8. An entry made under 7 would have gone stale.
  v.InsertElem(static_cast<std::uint32_t>(-1), foreign, false);
  foreign->SetID(8, 0);
  EXPECT_EQ(v.GetByID(7u), nullptr);
  EXPECT_EQ(v.GetByID(8u), foreign);
  // With an element that it does not index the vector has no complete index to offer; once that
  // element is taken out it has one again.
  EXPECT_EQ(v.CompleteIDIndex(), nullptr);
  v.RemoveAt(static_cast<int>(v.Size()) - 1);
  EXPECT_TRUE(IndexIsExact(v));

  // An assignment takes over the other's ID: the entry follows, and the look-up finds an element
  // that carries each ID.
  a->TBlockObject::operator=(*b);
  EXPECT_EQ(v.GetByID(1u), nullptr);
  ASSERT_NE(v.GetByID(2u), nullptr);
  EXPECT_EQ(v.GetByID(2u)->GetID(), 2u);
  a->SetID(5, 0);
  EXPECT_EQ(v.GetByID(5u), a);
  EXPECT_EQ(v.GetByID(2u), b);

  // Numbering anew shifts the IDs through each other; the index holds them all after.
  v.RecalcIDs(2);
  EXPECT_EQ(IDsOf(v), (std::vector<std::uint32_t>{2, 3}));
  EXPECT_TRUE(IndexIsExact(v));
  EXPECT_EQ(v.GetByID(3u), b);
}

// Each way an element's ID changes, on a vector of 1, 2, 3: the look-up by ID finds every element
// and none under an ID that left, and the index, when it holds every element, names each under
// its present ID. With unique IDs other than 0 it holds every element again.
TEST(BOVector, EveryWayAnIDChangesLeavesTheIndexExact) {
  // The change runs on a tree of the IDs 1, 2 and 3; complete states whether the index must cover
  // all elements afterwards.
  struct Case {
    std::string name;
    std::function<void(QrbTest::TUIDTestRoot&, TUndoManager&)> change;
    bool complete;
  };
  std::vector<Case> cases = {
      {"set", [](QrbTest::TUIDTestRoot& r, TUndoManager&) { r.nodes.GetByID(2u)->SetID(9, 0); },
       true},
      {"undo of a number",
       [](QrbTest::TUIDTestRoot& r, TUndoManager& undo) {
         TTestNode* two = r.nodes.GetByID(2u);
         undo.BeginEdit();
         // The state has to be saved before the ID changes, since Undo restores what was saved
         // here.
         undo.SaveObject(two, L"Number", L"", L"");
         two->SetID(9, 0);
         undo.EndEdit(L"Number");
         undo.Undo();
       },
       true},
      {"undo of a deletion",
       [](QrbTest::TUIDTestRoot& r, TUndoManager& undo) {
         undo.BeginEdit();
         undo.SaveObject(&r.nodes, L"Delete", L"", L"");
         r.nodes.Delete(0);
         // Gives the freed ID 1 to another element. The undo then has to bring back the deleted
         // element under 1 and return this one to 3.
         r.nodes.GetByID(3u)->SetID(1, 0);
         undo.EndEdit(L"Delete");
         undo.Undo();
       },
       true},
      {"paste",
       [](QrbTest::TUIDTestRoot& r, TUndoManager&) {
         QrbTest::TUIDTestRoot other(6);
         other.Add(2, 0);
         other.Add(7, 0);
         // Brings in copies with the IDs 2 and 7. The 2 is then there twice, and the index holds
         // one element per ID, so it cannot be complete.
         r.nodes.Append(&other.nodes);
       },
       false},
      {"renumber", [](QrbTest::TUIDTestRoot& r, TUndoManager&) { r.nodes.RecalcIDs(2); }, true},
  };
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    // Adds one case per block format. The format is captured by value, because the function runs
    // after this loop has ended.
    cases.push_back({"read " + std::to_string(static_cast<int>(format)),
                     [format](QrbTest::TUIDTestRoot& r, TUndoManager&) {
                       Platform::MemoryStream stream;
                       QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"Nodes", &r.nodes);
                       // Added after the write, so the read has to drop it: 40 is one of the IDs
                       // that must find nothing later.
                       r.Add(40, 0);
                       stream.SetPosition(0);
                       QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"Nodes", &r.nodes);
                     },
                     // A JSON read leaves the first element at ID 0, which is never indexed.
                     format != QrbTest::BlockFormat::JSON});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QrbTest::TFrameworkScope framework;
    QrbTest::TUIDTestRoot root(5);
    TUndoManager undo(&root);
    for (std::uint32_t id : {1u, 2u, 3u}) root.Add(id, id * 10);
    c.change(root, undo);
    const std::vector<std::uint32_t> ids = IDsOf(root.nodes);
    for (std::uint32_t i = 0; i < root.nodes.Size(); ++i) {
      TTestNode* found = root.nodes.GetByID(ids[i]);
      // Where an ID is shared, any element that carries it will do, so the ID is compared and not
      // the address.
      ASSERT_NE(found, nullptr) << ids[i];
      EXPECT_EQ(found->GetID(), ids[i]);
    }
    // The IDs the tree started with and those that single cases bring in: 4 by numbering from 2, 9
    // by setting, 40 before a read. Whichever of them no element has now must find nothing.
    for (std::uint32_t gone : {1u, 2u, 3u, 4u, 9u, 40u}) {
      if (gone != 0 && std::find(ids.begin(), ids.end(), gone) == ids.end()) {
        EXPECT_EQ(root.nodes.GetByID(gone), nullptr) << gone;
      }
    }
    if (root.nodes.CompleteIDIndex()) {
      EXPECT_TRUE(IndexIsExact(root.nodes));
    }
    EXPECT_EQ(root.nodes.CompleteIDIndex() != nullptr, c.complete);
  }
}

TEST(BOVector, SharedIDsActOnTheFirstInIndexOrder) {
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, L"Node", 0);
  TTestNode* first = AddNode(v, 4, L"first");
  TTestNode* second = AddNode(v, 4, L"second");
  EXPECT_EQ(v.Count(4, false), 2u);
  // The look-up and the index differ here on purpose: the look-up goes by index order and finds
  // the first element, while the index entry belongs to the second, which took the ID last.
  EXPECT_EQ(v.TBOBaseVector::GetByID(4), first);
  EXPECT_EQ(v.GetIndexByID(4), 0);
  EXPECT_EQ(v.IDMapEntry(4), second);
  // Removes the first of the two. The entry under 4 names the other element, so it must not be
  // deleted along with the ID.
  v.DeleteSubBO(4);
  EXPECT_EQ(v.Size(), 1u);
  EXPECT_EQ(v.GetByIndex(0), second);
  // Removing the first leaves the second's entry: the index is complete again.
  EXPECT_EQ(v.IDMapSize(), 1u);
  EXPECT_EQ(v.IDMapEntry(4), second);
  EXPECT_EQ(v.GetByID(4u), second);
}

TEST(BOVector, IDSpaceQueries) {
  struct Case {
    std::vector<std::uint32_t> ids;
    std::uint32_t lower, upper;
    std::uint32_t highest;
  };
  // The answer is one above the highest ID: 1, 2, 5 gives 6. With the upper limit taken, as in 1,
  // 2, 4, 0xFF, it is the first gap, 3. An empty vector gives the lower limit, and with a lower
  // limit of 0 a free 0 is the answer even when higher IDs are in use.
  const Case cases[] = {
      {{}, 1, 0xFF, 1},     {{1, 2, 5}, 1, 0xFF, 6}, {{1, 2, 4, 0xFF}, 1, 0xFF, 3},
      {{2, 3}, 0, 0xFF, 0}, {{0, 1, 2}, 0, 0xFF, 3},
  };
  for (const Case& c : cases) {
    QrbTest::TFrameworkScope scope;
    TNodeVector v(nullptr, 0, L"Node", 0);
    for (std::uint32_t id : c.ids) {
      TTestNode* node = AddNode(v, 0);
      node->SetID(id, 0);
    }
    EXPECT_EQ(v.GetHighestUniqueID(c.lower, c.upper), c.highest) << c.ids.size();
  }
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, L"Node", 0);
  AddNode(v, 2);
  AddNode(v, 3);
  TTestNode* invalid = AddNode(v, 0);
  invalid->SetID(1, 0);
  // An element with an invalidated ID no longer occupies it, so 1 is free again. From 2 upwards 2
  // and 3 are taken, which gives 4.
  invalid->InvalidateID();
  EXPECT_EQ(v.GetLowestUniqueID(1), 1u);
  EXPECT_EQ(v.GetLowestUniqueID(2), 4u);
  EXPECT_TRUE(v.ExistsID(3));
  EXPECT_FALSE(v.ExistsID(4));
  // The results fit upper minus lower minus the number of elements: 10 - 1 - 3 = 6 and 2 - 1 - 3 =
  // -2. All three elements count, the invalidated one and those outside the range too, so the
  // answer can be negative.
  EXPECT_EQ(v.GetFreeIDCount(1, 10), 6);
  EXPECT_EQ(v.GetFreeIDCount(1, 2), -2);
  TObjectIDSchema wide(L"Wide", 0, 1, 10, 0, L"", 0, 0, nullptr, nullptr);
  TObjectIDSchema narrow(L"Narrow", 0, 1, 2, 0, L"", 0, 0, nullptr, nullptr);
  IIDSpace* space = v.GetIDSpace();
  EXPECT_EQ(space->GetFreeIDCount(wide), 6);
  EXPECT_EQ(space->GetFreeIDCount(narrow), -2);
}

TEST(BOVector, InsertBeyondSizeAppendsAndDeleteAnnouncesFirst) {
  QrbTest::TFrameworkScope scope;
  // The log is shared between tests, so entries from earlier ones have to go first.
  QrbTest::BeforeDeleteLog().clear();
  TNodeVector v(nullptr, 0, L"Node", 0);
  AddNode(v, 1, L"A");
  auto* b = new TTestNode(&v, 0, 0, L"B");
  // Index 9 with one element in the vector, and index 2 with two below: both mean the end. Index 0
  // puts the new element in front, which gives ZABC.
  v.InsertElem(9, b, false);
  auto* c = new TTestNode(&v, 0, 0, L"C");
  v.InsertElem(2, c, false);
  auto* z = new TTestNode(&v, 0, 0, L"Z");
  v.InsertElem(0, z, false);
  EXPECT_EQ(TagsOf(v), L"ZABC");
  // Shrinking deletes from the back, so C is announced before B.
  v.Resize(2);
  EXPECT_EQ(TagsOf(v), L"ZA");
  EXPECT_EQ(QrbTest::BeforeDeleteLog(), (std::vector<std::wstring>{L"C", L"B"}));
  // -1 stands for the last element, here A.
  v.Delete(-1);
  EXPECT_EQ(TagsOf(v), L"Z");
  v.Resize(3);
  EXPECT_EQ(v.Size(), 3u);
}

// A save asks each child list whether it is empty without taking the list's lock: the answer
// must follow every way an element enters or leaves, down to empty and back.
TEST(BOVector, TheEmptinessASaveAsksFollowsEveryInsertionAndRemoval) {
  struct Case {
    const char* name;
    int elementsBefore;
    std::function<void(TNodeVector&)> change;
  };
  const Case cases[] = {
      {"insert into an empty list", 0, [](TNodeVector& v) { AddNode(v, 7); }},
      {"insert at the front", 1,
       [](TNodeVector& v) { v.InsertElem(0, new TTestNode(&v, 0), false); }},
      {"new element", 0, [](TNodeVector& v) { v.InsertNew(-1); }},
      {"resize up", 0, [](TNodeVector& v) { v.Resize(2); }},
      {"resize down", 2, [](TNodeVector& v) { v.Resize(0); }},
      {"delete by index", 1, [](TNodeVector& v) { v.Delete(0); }},
      {"delete the last by -1", 1, [](TNodeVector& v) { v.Delete(-1); }},
      {"delete by position", 1, [](TNodeVector& v) { v.Delete(v.Begin()); }},
      {"delete by ID", 1, [](TNodeVector& v) { v.DeleteSubBO(1); }},
      {"delete the object", 1, [](TNodeVector& v) { v.DeleteObject(v.GetByIndex(0)); }},
      {"take out without destroying", 1,
       [](TNodeVector& v) {
         IBlockObject* element = v.GetByIndex(0);
         // Takes the element out without destroying it, which leaves the lambda to delete it.
         v.Remove(element);
         delete element;
       }},
      {"clear", 2, [](TNodeVector& v) { v.Clear(); }},
      {"clear without notice", 2, [](TNodeVector& v) { v.ClearWithoutNotify(); }},
      {"move", 2, [](TNodeVector& v) { v.Move(0, 1, 1); }},
      {"read back empty", 2,
       [](TNodeVector& v) {
         TNodeVector empty(nullptr, 0, L"Node", 0);
         Platform::MemoryStream stream;
         QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, 0)->Write(L"N", &empty);
         stream.SetPosition(0);
         QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, 0)->Read(L"N", &v);
       }},
      {"read back two", 0,
       [](TNodeVector& v) {
         TNodeVector two(nullptr, 0, L"Node", 0);
         AddNode(two, 1);
         AddNode(two, 2);
         Platform::MemoryStream stream;
         QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, 0)->Write(L"N", &two);
         stream.SetPosition(0);
         QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, 0)->Read(L"N", &v);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QrbTest::TFrameworkScope scope;
    TNodeVector v(nullptr, 0, L"Node", 0);
    // The IDs start at 1, which the case that deletes by ID relies on.
    for (int i = 0; i < c.elementsBefore; ++i) AddNode(v, static_cast<std::uint32_t>(i + 1));
    // Asked before the change as well, so an answer stored from this first call would be caught by
    // the second.
    EXPECT_EQ(v.IsEmptyContainer(), c.elementsBefore == 0);
    c.change(v);
    EXPECT_EQ(v.IsEmptyContainer(), v.Size() == 0) << v.Size();
  }
}

TEST(BOVector, ClearDestroysOnlyOwnedElements) {
  QrbTest::TFrameworkScope scope;
  TTestNode foreignOwner(nullptr, 0);
  auto* foreign = new TTestNode(&foreignOwner, 0, 0, L"foreign");
  {
    TNodeVector v(nullptr, 0, L"Node", 0);
    AddNode(v, 1);
    // The element's parent is another object, so Clear must take it out of the vector without
    // destroying it. The check after the block proves that it is alive, and the test then deletes
    // it before its owner goes out of scope.
    v.InsertElem(static_cast<std::uint32_t>(-1), foreign, false);
    v.Clear();
    EXPECT_EQ(v.Size(), 0u);
  }
  EXPECT_TRUE(IBlockObject::IsBlockObject(foreign, "test"));
  delete foreign;
}

TEST(BOVector, ClearWithoutNotifyReportsEachDestroyedElementOnce) {
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, L"Node", 0);
  TTestNode* a = AddNode(v, 1);
  TTestNode* b = AddNode(v, 2);
  QrbTest::TRecordingObserver observer;
  // Both elements are gone after this call; the pointers a and b serve below as addresses to
  // compare and must not be followed.
  v.ClearWithoutNotify();
  EXPECT_EQ(v.Size(), 0u);
  int destroyedA = 0, destroyedB = 0, deleted = 0;
  for (const auto& e : observer.events) {
    if (e.kind == L"destroyed" && e.object == a) ++destroyedA;
    if (e.kind == L"destroyed" && e.object == b) ++destroyedB;
    // Deletion is a separate event from destruction, and it is the one this way of clearing leaves
    // out.
    if (e.kind == L"deleted") ++deleted;
  }
  EXPECT_EQ(destroyedA, 1);
  EXPECT_EQ(destroyedB, 1);
  EXPECT_EQ(deleted, 0);
}

TEST(BOVector, SortByIDAndOtherKinds) {
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, L"Node", 0);
  for (std::uint32_t id : {5u, 2u, 9u}) AddNode(v, id);
  // A kind the vector has no order for leaves the elements as they are; kind 1 sorts by ascending
  // ID.
  v.Sort(7);
  EXPECT_EQ(IDsOf(v), (std::vector<std::uint32_t>{5, 2, 9}));
  v.Sort(1);
  EXPECT_EQ(IDsOf(v), (std::vector<std::uint32_t>{2, 5, 9}));
}

TEST(BOVector, ClassNameAndTypedIndexAccess) {
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, nullptr, 0);
  EXPECT_EQ(v.GetClassName(), L"TBOVector<QrbTest::TTestNode,0,0><>");
  TNodeVector named(nullptr, 0, L"Node", 0);
  EXPECT_EQ(named.GetClassName(), L"TBOVector<QrbTest::TTestNode,0,0><Node>");
  // An index past the end gives null and not an error, through the operator as well as through
  // GetByIndex.
  EXPECT_EQ(named[0], nullptr);
  EXPECT_EQ(named.GetByIndex(0), nullptr);
}

// ---- vectors whose elements come from the class broker ----

namespace {

// An element with a name that the vector can read through its edit-object interface, which sorting
// by name and listing need. DoIOObject is empty, so the name is not streamed and does not survive
// a read.
class TNamedNode : public TBlockObject, public IQRBClass, public TQRBEditObject {
 public:
  explicit TNamedNode(IBlockObject* parent)
      : TBlockObject(parent, 0, false, 0), IQRBClass(&EmptyClassID) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TNamedNode"; }
  void DoIOObject(TBlockFilter*) override {}
  std::wstring GetName() override { return name; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(IQRBEditObject*) override { return false; }
  std::wstring name;
};

// Has a class ID but no edit-object interface, so the vector finds no name to sort it by and no
// edit object to list.
class TUnnamedNode : public TBlockObject, public IQRBClass {
 public:
  explicit TUnnamedNode(IBlockObject* parent)
      : TBlockObject(parent, 0, false, 0), IQRBClass(&EmptyClassID) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TUnnamedNode"; }
  void DoIOObject(TBlockFilter*) override {}
};

constexpr TQRBClassID kNamedNodeID =
    MakeClassID(0x1B2C3D4E, 0x0001, 0x0002, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80});
constexpr TQRBClassID kUnknownID =
    MakeClassID(0x1B2C3D4E, 0x0001, 0x0003, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x81});

IQRBClass* CreateNamedNode(IBlockObject* parent, TQRBClassInfo*&) { return new TNamedNode(parent); }

// Needs the vector's class to be registered with CreateNamedNode beforehand: the static cast takes
// for granted that the new element is a TNamedNode.
TNamedNode* AddNamed(TBaseObjectVector<IBlockObject>& v, const std::wstring& name) {
  auto* node = static_cast<TNamedNode*>(v.InsertNew(-1));
  node->name = name;
  return node;
}

std::wstring NamesOf(TBaseObjectVector<IBlockObject>& v) {
  std::wstring out;
  for (std::uint32_t i = 0; i < v.Size(); ++i) {
    auto* named = dynamic_cast<TNamedNode*>(v.GetByIndex(i));
    // A dash marks an element that is not a TNamedNode, so its position stays visible in the
    // string.
    out += named ? named->name : L"-";
  }
  return out;
}

}  // namespace

TEST(BaseObjectVector, CreatesElementsThroughTheBrokerAndReadsThemBack) {
  QrbTest::TFrameworkScope scope;
  GetQRBClassBroker()->Register(&kNamedNodeID, &CreateNamedNode, "QrbTest::TNamedNode");
  TBaseObjectVector<IBlockObject> v(&kNamedNodeID, nullptr, 0, L"Named", 0);
  // Compares addresses: the vector hands back the very pointer it was given.
  EXPECT_EQ(v.GetClassID(), &kNamedNodeID);
  IBlockObject* e = v.InsertNew(-1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetParent(), static_cast<IBlockObject*>(&v));
  e->SetID(12, 0);
  v.InsertNew(-1)->SetID(4, 0);

  RecordingFilter writer;
  writer.Write(L"&Named", &v);
  TBaseObjectVector<IBlockObject> target(&kNamedNodeID, nullptr, 0, L"Named", 0);
  RecordingFilter reader(writer.Ops());
  reader.Read(L"&Named", &target);
  EXPECT_EQ(IDsOf(target), (std::vector<std::uint32_t>{12, 4}));
  // The vector is typed for the general interface, so the dynamic cast is what proves that the
  // read made its elements through the registered function.
  EXPECT_NE(dynamic_cast<TNamedNode*>(target.GetByIndex(0)), nullptr);
}

// A class the reader cannot create costs its elements, never the read.
TEST(BaseObjectVector, ReadingWithAnUnregisteredClassPassesItsElementsOver) {
  QrbTest::TFrameworkScope scope;
  TBaseObjectVector<IBlockObject> v(&kUnknownID, nullptr, 0, L"Named", 0);
  // Written by hand: the vector's block around a single element block with ID 3, whose class is
  // not registered at this point.
  std::vector<QrbTest::RecordedOp> script = {QrbTest::MakeOp(OpKind::BeginBO, L"&Named"),
                                             QrbTest::MakeOp(OpKind::BeginBO, L"Named", L"", 3),
                                             QrbTest::MakeOp(OpKind::EndBO, L"Named"),
                                             QrbTest::MakeOp(OpKind::EndBO, L"&Named")};
  RecordingFilter reader(script);
  EXPECT_NO_THROW(reader.Read(L"&Named", &v));
  EXPECT_LT(reader.GetResult(), BF_FIRST_ERROR);
  EXPECT_EQ(v.Size(), 0u);
  // Sorting is possible again afterwards.
  GetQRBClassBroker()->Register(&kUnknownID, &CreateNamedNode, "QrbTest::TNamedNode");
  AddNamed(v, L"b");
  AddNamed(v, L"a");
  v.Sort(2);
  EXPECT_EQ(NamesOf(v), L"ab");
}

TEST(BaseObjectVector, SortsByNameOrdinallyWithUnnamedElementsLast) {
  QrbTest::TFrameworkScope scope;
  GetQRBClassBroker()->Register(&kNamedNodeID, &CreateNamedNode, "QrbTest::TNamedNode");
  struct Case {
    int kind;
    const wchar_t* expected;
  };
  // Ordinal order puts capitals first, B (0x42) before a (0x61) before b, and kind 3 reverses it.
  // Elements without a name come last in both directions.
  for (const Case& c : {Case{2, L"Bab--"}, Case{3, L"baB--"}}) {
    TBaseObjectVector<IBlockObject> v(&kNamedNodeID, nullptr, 0, L"Named", 0);
    AddNamed(v, L"b");
    v.InsertElem(static_cast<std::uint32_t>(-1), new TUnnamedNode(&v), false);
    AddNamed(v, L"B");
    v.InsertElem(static_cast<std::uint32_t>(-1), new TUnnamedNode(&v), false);
    AddNamed(v, L"a");
    // Remembered before sorting. The two unnamed elements must keep their order, so the one at
    // index 1 has to end up at index 3.
    IBlockObject* firstUnnamed = v.GetByIndex(1);
    v.Sort(c.kind);
    EXPECT_EQ(NamesOf(v), c.expected) << c.kind;
    EXPECT_EQ(v.GetByIndex(3), firstUnnamed);
  }
}

TEST(BOVector, ElementsLeaveNoIndexEntryAndAreFreedAlsoWithoutTheFramework) {
  {
    QrbTest::TFrameworkScope scope;
    TNodeVector v(nullptr, 0, L"Node", 0);
    AddNode(v, 3);
    // Built with the vector as parent and an ID, but never inserted.
    delete new TTestNode(&v, 5);
    EXPECT_EQ(v.IDMapEntry(5), nullptr);
    EXPECT_EQ(v.IDMapSize(), 1u);
    EXPECT_EQ(v.GetByID(5u), nullptr);
  }
  // Without the framework no registry can vouch for an element; the vector still frees its own.
  ASSERT_FALSE(IsQRBDataInitialized());
  std::vector<std::wstring>& log = QrbTest::BeforeDeleteLog();
  log.clear();
  bool destroyed = false;
  // Reports its destruction through a flag outside the vector, since the object cannot be asked
  // once it is gone.
  struct TWatched : TTestNode {
    explicit TWatched(IBlockObject* parent, bool* flag) : TTestNode(parent, 1), flag(flag) {}
    ~TWatched() override { *flag = true; }
    bool* flag;
  };
  {
    // In a block of its own, so that the vector's destructor has run before the flag is checked.
    TNodeVector v(nullptr, 0, L"Node", 0);
    v.InsertElem(static_cast<std::uint32_t>(-1), new TWatched(&v, &destroyed), false);
    EXPECT_EQ(v.Size(), 1u);
  }
  EXPECT_TRUE(destroyed);
  // No notification: the elements were not announced.
  EXPECT_TRUE(log.empty());
}

TEST(BOVector, FillsObjectsListsWithItsElements) {
  QrbTest::TFrameworkScope scope;
  TNodeVector v(nullptr, 0, L"Node", 0);
  for (std::uint32_t id : {4u, 7u, 9u}) AddNode(v, id);
  TObjectsList list;
  list.Add(TListObject(99, L"kept"));
  // Adds to the list without clearing it: the entry with 99 stays at index 0, so list item 2 is
  // the vector's element 1, with ID 7.
  v.FillObjectsList(&list);
  ASSERT_EQ(list.Count(), 4u);
  EXPECT_EQ(list.GetItem(0).GetValue(), 99);
  EXPECT_EQ(list.GetItem(2).GetValue(), 7);
  EXPECT_EQ(list.GetItem(2).GetBlockObject(), v.GetByIndex(1));
  EXPECT_STREQ(list.GetItem(2).GetCaption(), v.GetByIndex(1)->GetUniqueName().c_str());
  EXPECT_EQ(list.GetItem(2).GetSubValue(), 0);
  v.FillObjectsList(nullptr);

  TObjectsList odd;
  // Captures nothing and gets its counter through the untyped last argument. It is called for all
  // three elements and rejects 4, which leaves 7 and 9 in the list.
  auto acceptOdd = [](IBlockObject* element, int, void* seen) {
    ++*static_cast<int*>(seen);
    return element->GetID() % 2 == 1;
  };
  int seen = 0;
  v.FillObjectsListIf(&odd, acceptOdd, &seen);
  EXPECT_EQ(seen, 3);
  ASSERT_EQ(odd.Count(), 2u);
  EXPECT_EQ(odd.GetItem(0).GetValue(), 7);
  EXPECT_EQ(odd.GetItem(1).GetValue(), 9);

  TObjectsList one;
  // Index 2 is the last element. An index past the end and a null list both answer false and add
  // nothing.
  EXPECT_TRUE(v.AddToObjectsList(&one, 2));
  EXPECT_FALSE(v.AddToObjectsList(&one, 3));
  EXPECT_FALSE(v.AddToObjectsList(nullptr, 0));
  ASSERT_EQ(one.Count(), 1u);
  EXPECT_EQ(one.GetItem(0).GetValue(), 9);
}

TEST(BOVector, AppendCopiesTheOthersElementsAndNotItself) {
  QrbTest::TFrameworkScope scope;
  TNodeVector source(nullptr, 0, L"Node", 0);
  AddNode(source, 3)->dwordValue = 30;
  AddNode(source, 8)->dwordValue = 80;
  TNodeVector target(nullptr, 0, L"Node", 0);
  AddNode(target, 1)->dwordValue = 10;
  target.Append(&source);
  EXPECT_EQ(IDsOf(target), (std::vector<std::uint32_t>{1, 3, 8}));
  EXPECT_EQ(target[2]->dwordValue, 80u);
  // The appended elements are new objects that keep the ID and the value; the source still owns
  // its own.
  EXPECT_NE(target.GetByIndex(2), source.GetByIndex(1));
  // Appending a vector to itself or appending null changes nothing, hence the unchanged size of 3.
  target.Append(&target);
  target.Append(nullptr);
  EXPECT_EQ(target.Size(), 3u);
}

TEST(BOVector, ListsTheVectorRegisteredUnderAUniqueName) {
  QrbTest::TFrameworkScope scope;
  TTestNode root(nullptr, 1, BO_OPT_UNIQUE_NAMING);
  root.SetUniqueNamePrefix(L"Root");
  TNodeVector nodes(&root, 2, L"Node", BO_OPT_UNIQUE_NAMING);
  nodes.SetUniqueNamePrefix(L"Nodes");
  for (std::uint32_t id : {5u, 6u}) AddNode(nodes, id);
  const std::wstring name = nodes.GetUniquePath();
  ASSERT_FALSE(name.empty());
  TObjectsList list;
  list.Add(TListObject(1, L"kept"));
  // With a list given, the answer is the number of entries in it afterwards, the kept one plus two
  // elements. Without a list it is the number of elements, 2. A leading $ in the name is accepted.
  EXPECT_EQ(FillObjectsListByUniqueName(&root, &list, L"$" + name), 3u);
  EXPECT_EQ(FillObjectsListByUniqueName(&root, nullptr, name), 2u);
  // The empty name means the root, which is no vector; an unknown name finds nothing.
  EXPECT_EQ(FillObjectsListByUniqueName(&root, &list, L""), 0u);
  // After the $ nothing is left, which means the object passed in. Here that is the vector itself,
  // so its two elements are counted.
  EXPECT_EQ(FillObjectsListByUniqueName(&nodes, nullptr, L"$"), 2u);
  EXPECT_EQ(FillObjectsListByUniqueName(&root, &list, L"NoSuchName"), 0u);
}

TEST(BVVector, EmptyVectorAnswersADefaultValueAndCopiesGenerically) {
  QrbTest::TFrameworkScope scope;
  TBVVector<std::uint32_t> empty(nullptr, 0, L"Value", 0);
  EXPECT_NO_THROW(EXPECT_EQ(empty[3], 0u));
  // Indexing an empty vector answers a stand-by value. Writing to it adds no element, and the next
  // access reads 0 again.
  empty[0] = 17;
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_EQ(empty[0], 0u);
  // Binding the temporary to a constant reference keeps it alive to the end of the test.
  const TBVVector<THexUint>& constEmpty = TBVVector<THexUint>(nullptr, 0, L"Hex", 0);
  EXPECT_EQ(const_cast<THexUint&>(constEmpty[0]).GetValue(), 0u);

  TBVVector<std::uint32_t> source(nullptr, 0, L"Value", 0);
  for (std::uint32_t value : {5u, 6u}) source.Insert(static_cast<std::uint32_t>(-1), &value);
  TBVVector<std::uint32_t> viaStream(nullptr, 0, L"Value", 0);
  // The pointer to the base interface selects the general CopyFrom with two arguments; the typed
  // pointer further down selects the other one. Both must copy the two values.
  IBlockObject* asObject = &source;
  viaStream.CopyFrom(asObject, nullptr);
  ASSERT_EQ(viaStream.Size(), 2u);
  EXPECT_EQ(viaStream[1], 6u);
  TBVVector<std::uint32_t> viaValues(nullptr, 0, L"Value", 0);
  viaValues.CopyFrom(&source);
  EXPECT_EQ(viaValues.Size(), 2u);
}

TEST(BaseObjectVector, ListsElementsAsEditObjectsAndAddsElementsFromALists) {
  QrbTest::TFrameworkScope scope;
  GetQRBClassBroker()->Register(&kNamedNodeID, &CreateNamedNode, "QrbTest::TNamedNode");
  TBaseObjectVector<IBlockObject> v(&kNamedNodeID, nullptr, 0, L"Named", 0);
  EXPECT_EQ(v.GetClassName(), L"TBaseObjectVector<Bo_ns::IBlockObject><Named>");
  TNamedNode* named = AddNamed(v, L"a");
  named->SetID(4, 0);
  v.InsertElem(static_cast<std::uint32_t>(-1), new TUnnamedNode(&v), false);
  TObjectsList list;
  v.FillObjectsList(&list);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_TRUE(list.GetItem(0).IsAddedAs(typeid(IQRBEditObject)));
  // The cast matters: the node has several bases, so its edit-object address may differ from that
  // of the node.
  EXPECT_EQ(list.GetItem(0).GetEditObject(), static_cast<IQRBEditObject*>(named));
  EXPECT_EQ(list.GetItem(0).GetValue(), 4);
  EXPECT_EQ(list.GetItem(1).GetEditObject(), nullptr);

  TObjectsList ids;
  for (std::int32_t id : {11, 12, 13}) ids.Add(TListObject(id, L""));
  // Makes one new element per list entry and gives it the entry's value as ID, behind the two
  // already there. The 0 in the result is the unnamed element, which was given no ID.
  v.AddFromObjectsList(&ids);
  v.AddFromObjectsList(nullptr);
  EXPECT_EQ(IDsOf(v), (std::vector<std::uint32_t>{4, 0, 11, 12, 13}));
}

// Deleting by ID finds the element near where its ID says it stands, and in the child list near
// where it stood in the vector; elements out of ID order, moved or sorted, are found all the same.
TEST(BOVector, DeleteByIDFindsElementsInEveryOrderAndLeavesTheChildListInStep) {
  QrbTest::TFrameworkScope scope;
  for (int layout = 0; layout < 3; ++layout) {
    TNodeVector v(nullptr, 0, L"Node", 0);
    // The first eight IDs run on without a gap, each standing at index ID - 5; the last four are
    // out of order, so a guess from the ID misses them.
    const std::vector<std::uint32_t> ids = {5, 6, 7, 8, 9, 10, 11, 12, 40, 2, 30, 1};
    for (std::uint32_t id : ids) AddNode(v, id);
    // Moves 5, 6 and 7 so that they stand at indexes 7 to 9, which shifts the rest of the run to
    // the front. The other layouts are the order of insertion and ascending IDs.
    if (layout == 1) v.Move(0, 9, 3);
    if (layout == 2) v.Sort(1);
    // Takes elements from the front, the middle and the end in mixed order. 99 belongs to no
    // element and must leave the size alone, so seven of the twelve go and five remain.
    for (std::uint32_t id : {9u, 1u, 40u, 5u, 12u, 2u, 99u, 7u}) {
      const std::uint32_t before = v.Size();
      v.DeleteSubBO(id);
      EXPECT_EQ(v.GetByID(id), nullptr) << layout << " " << id;
      EXPECT_EQ(v.Size(), id == 99 ? before : before - 1) << layout << " " << id;
      // The child list holds exactly the remaining elements.
      ASSERT_NE(v.GetChildList(), nullptr);
      std::vector<IBlockObject*> children(v.GetChildList()->begin(), v.GetChildList()->end());
      std::vector<IBlockObject*> elements(v.Begin(), v.End());
      // Both lists are sorted by address first, since they have to hold the same elements but not
      // in the same order.
      std::sort(children.begin(), children.end());
      std::sort(elements.begin(), elements.end());
      EXPECT_EQ(children, elements) << layout << " " << id;
    }
    EXPECT_EQ(v.Size(), 5u);
    for (std::uint32_t id : {6u, 8u, 10u, 11u, 30u}) EXPECT_NE(v.GetByID(id), nullptr) << id;
  }
}

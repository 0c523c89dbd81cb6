/*
 * Checks that edits recorded by the undo manager can be taken back, and that its callback and the
 * rollback watchers hear about them. An edit runs from BeginEdit through SaveObject, which must
 * come before the change since it records the old state, to EndEdit, which closes the step. Undo
 * then puts the newest step back, and CancelEdit does so for an edit still open. The fixture's
 * tree, its manager and the list of reported kinds are shared by the tests that derive from it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Clock.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "QRBData/UndoRollbackWatch.h"
#include "support/UIDTestTree.h"

using Bo_ns::TUndoManager;
using QrbTest::TUIDTestRoot;

namespace {

// Members are destroyed in reverse order: the manager goes first, while the list its callback
// writes to, the root it points to and the framework still exist.
struct UndoFixture : ::testing::Test {
  QrbTest::TFrameworkScope framework;
  TUIDTestRoot root{5};
  // Before the manager: its destruction still reports to the callback.
  std::vector<int> kinds;
  TUndoManager undo{&root};
  void SetUp() override {
    // Collects the kind numbers in the order they are reported. As the tests show, 1 follows a
    // finished step and 2 an empty edit, 3 and 4 open an undo and a cancel, 5 and 6 end them with
    // success or failure, and 7 and 8 come from clearing the history.
    undo.SetProgressCallback([this](Bo_ns::IUndoManager*, const std::wstring&, std::int16_t kind) {
      kinds.push_back(kind);
    });
  }
};

TEST_F(UndoFixture, UndoRestoresAChangedValue) {
  QrbTest::TTestNode* node = root.Add(1, 10);
  undo.BeginEdit();
  // Saving comes before the assignment, so the record holds 10. The L"20" is text for the label
  // and not the value that Undo restores.
  undo.SaveObject(node, L"Set", L"DWORD", L"20");
  node->dwordValue = 20;
  undo.EndEdit(L"Set");
  ASSERT_EQ(undo.GetStepCount(), 1u);
  EXPECT_GT(undo.GetTotalMemory(), 0);
  undo.Undo();
  EXPECT_EQ(node->dwordValue, 10u);
  EXPECT_EQ(undo.GetStepCount(), 0u);
  // The memory total must return to exactly zero, so what the step added is taken off in full when
  // the step goes.
  EXPECT_EQ(undo.GetTotalMemory(), 0);
  EXPECT_EQ(kinds, (std::vector<int>{1, 3, 5}));
}

TEST_F(UndoFixture, UndoRemovesAnInsertedObjectAndBringsADeletedOneBack) {
  root.Add(1, 11);
  root.Add(2, 22);
  undo.BeginEdit();
  // Saving the vector records which elements it has, which lets Undo remove an inserted element
  // and bring back a deleted one.
  undo.SaveObject(&root.nodes, L"Insert Node", L"", L"");
  root.Add(3, 33);
  undo.EndEdit(L"Insert Node");
  undo.BeginEdit();
  undo.SaveObject(&root.nodes, L"Delete Node", L"", L"");
  // Deletes by position: the element at 0 is the one with ID 1.
  root.nodes.Delete(0);
  undo.EndEdit(L"Delete Node");
  ASSERT_EQ(root.nodes.Size(), 2u);

  // Steps come back newest first: this call restores element 1 and gives three elements, and the
  // next one removes element 3.
  undo.Undo();
  ASSERT_EQ(root.nodes.Size(), 3u);
  ASSERT_NE(root.nodes.GetByID(1), nullptr);
  EXPECT_EQ(root.nodes.GetByID(1)->dwordValue, 11u);
  undo.Undo();
  EXPECT_EQ(root.nodes.Size(), 2u);
  EXPECT_EQ(root.nodes.GetByID(3), nullptr);
}

TEST_F(UndoFixture, NestedEditsMakeOneStepNamedByTheOutermostCaption) {
  QrbTest::TTestNode* node = root.Add(1, 0);
  // Three levels are opened, so it takes three EndEdit calls to finish the step.
  undo.BeginEdit();
  undo.BeginEdit();
  undo.BeginEdit();
  undo.SaveObject(node, L"Set", L"DWORD", L"");
  undo.SaveObject(node, L"Set", L"DWORD", L"3");
  // Saving the same object twice makes two records; they are not merged.
  EXPECT_EQ(undo.CountObjectSaved(node), 2);
  // Both records lie below the root, so it counts 2 with children included and 0 for itself.
  EXPECT_EQ(undo.GetLastUndoStep()->CountObjectOrChildSaved(&root), 2);
  EXPECT_EQ(undo.GetLastUndoStep()->CountObjectSaved(&root), 0);
  // A label stays the bare caption when the value text is empty. With a value, the property and
  // the value are added in quotes.
  EXPECT_EQ(undo.GetLastUndoStep()->records[0]->label, L"Set");
  EXPECT_EQ(undo.GetLastUndoStep()->records[1]->label, L"Set.'DWORD'='3'");
  undo.EndEdit(L"A");
  undo.DiscardSaved();  // the record belongs to a deeper level that has closed
  EXPECT_EQ(undo.GetSavedObjectCount(false), 2);
  undo.EndEdit(L"B");
  undo.EndEdit(L"C");
  ASSERT_EQ(undo.GetStepCount(), 1u);
  // The captions A and B of the inner levels are dropped in favour of the last one.
  EXPECT_EQ(undo.GetLastUndoStep()->GetName(), L"C");
  EXPECT_TRUE(undo.IsIdle());
}

TEST_F(UndoFixture, AnEmptyEditLeavesNoStep) {
  undo.BeginEdit();
  undo.EndEdit(L"Nothing");
  EXPECT_EQ(undo.GetStepCount(), 0u);
  // An edit without saved objects reports kind 2 in place of 1 and adds no step.
  EXPECT_EQ(kinds, std::vector<int>{2});
}

TEST_F(UndoFixture, RollbackWithoutAStepReportsTheError) {
  undo.Undo();
  EXPECT_EQ(undo.GetLastError(), L"Invalid UndoStep");
  EXPECT_FALSE(undo.CancelEdit(L"x"));
  // Each failed call reports its own start before the failure: 3 and 6 for Undo, 4 and 6 for
  // CancelEdit.
  EXPECT_EQ(kinds, (std::vector<int>{3, 6, 4, 6}));
}

TEST_F(UndoFixture, CancelEditRestoresAndLeavesTheManagerIdle) {
  QrbTest::TTestNode* node = root.Add(1, 10);
  undo.BeginEdit();
  undo.SaveObject(node, L"Set", L"", L"");
  node->dwordValue = 99;
  EXPECT_TRUE(undo.CancelEdit(L"Set"));
  EXPECT_EQ(node->dwordValue, 10u);
  EXPECT_TRUE(undo.IsIdle());
  // CancelEdit has already closed the edit, so this EndEdit has no open level to close and must
  // not create a step.
  undo.EndEdit(L"late");
  EXPECT_EQ(undo.GetStepCount(), 0u);
}

TEST_F(UndoFixture, HistoryAndStatusTexts) {
  QrbTest::TTestNode* node = root.Add(1, 10);
  undo.BeginEdit();
  undo.SaveObject(node, L"Set", L"", L"");
  undo.EndEdit(L"Set");
  std::wstring text = L"x";
  undo.GetHistoryText(text, 0);
  // The second call shows that the text is appended: the x stays in front and the step's line is
  // found twice, at different positions.
  undo.GetHistoryText(text, 0);
  EXPECT_EQ(text.find(L"x"), 0u);
  EXPECT_NE(text.find(L"\n Set: (1 Objects, "), std::wstring::npos);
  EXPECT_NE(text.rfind(L"\n Set: (1 Objects, "), text.find(L"\n Set: (1 Objects, "));
  // The list starts with an old entry so that an empty result proves it was emptied, and that the
  // large argument let no step in.
  Bo_ns::TUndoStepList list{{L"old", nullptr}};
  undo.FillStepList(&list, 0x7FFFFFFF);
  EXPECT_TRUE(list.empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(undo.GetStatusText().rfind(L"Undo: 1 Steps, ", 0), 0u);
  undo.ClearHistory();
  EXPECT_EQ(kinds, (std::vector<int>{1, 7, 8}));
}

TEST_F(UndoFixture, UndoOfAContainerKeepsTheElementsThatStillExist) {
  QrbTest::TTestNode* first = root.Add(1, 11);
  QrbTest::TTestNode* second = root.Add(2, 22);
  undo.BeginEdit();
  // The saved state has the elements 1 and 2 with the values 11 and 22. The edit then deletes one,
  // adds one and changes one, so Undo has to handle all three at once.
  undo.SaveObject(&root.nodes, L"Delete Node", L"", L"");
  root.nodes.DeleteObject(first);
  root.Add(3, 33);
  second->dwordValue = 23;
  undo.EndEdit(L"Delete Node");

  undo.Undo();
  EXPECT_EQ(undo.GetLastError(), L"no undo error");
  ASSERT_EQ(root.nodes.Size(), 2u);
  // The untouched sibling is the same object, put back as it was; the deleted one is back.
  EXPECT_EQ(root.nodes.GetByID(2), second);
  EXPECT_EQ(second->dwordValue, 22u);
  EXPECT_EQ(root.nodes.GetByIndex(1), second);
  ASSERT_NE(root.nodes.GetByID(1), nullptr);
  // The restored element must return to its old position in front, not just to the vector.
  EXPECT_EQ(root.nodes.GetByIndex(0), root.nodes.GetByID(1));
  EXPECT_EQ(dynamic_cast<QrbTest::TTestNode*>(root.nodes.GetByID(1))->dwordValue, 11u);
  EXPECT_EQ(root.nodes.GetByID(3), nullptr);
}

// An element the step left as it was is not read back, however long after its state was saved
// the undo runs: the saved states carry no write time.
TEST_F(UndoFixture, AnElementLeftAsItWasIsNotReadBackAfterTheClockMovesOn) {
  // Counts how often the element is read from a filter. Saving writes it, which does not count, so
  // reads stays at 0 unless Undo loads it back.
  struct TCountingNode : QrbTest::TTestNode {
    using TTestNode::TTestNode;
    void DoIOObject(Bo_ns::TBlockFilter* filter) override {
      if (filter->GetDirection() == Bo_ns::BF_DIR_READ) ++reads;
      TTestNode::DoIOObject(filter);
    }
    int reads = 0;
  };
  // The counting element is built here and inserted directly, because Add takes just an ID and a
  // value and has no way to choose another class.
  auto* kept = new TCountingNode(&root.nodes, 2);
  root.nodes.InsertElem(-1, kept, false);
  QrbTest::TTestNode* changed = root.Add(1, 11);
  undo.BeginEdit();
  undo.SaveObject(&root.nodes, L"Set", L"", L"");
  changed->dwordValue = 12;
  undo.EndEdit(L"Set");
  // The next second of the wall clock, which a file header would record.
  const std::int64_t second = Platform::NowUnixMicroseconds() / 1000000;
  // Waits until the whole second changes, about one second at most. A write time kept in the saved
  // states would then differ for unchanged elements and cause them to be read back.
  while (Platform::NowUnixMicroseconds() / 1000000 == second)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  undo.Undo();
  EXPECT_EQ(undo.GetLastError(), L"no undo error");
  EXPECT_EQ(changed->dwordValue, 11u);
  EXPECT_EQ(root.nodes.GetByID(2), kept);
  EXPECT_EQ(kept->reads, 0);
}

TEST_F(UndoFixture, UndoOfAnIdChangeGivesTheObjectItsIdBack) {
  root.Add(1, 11);
  QrbTest::TTestNode* node = root.Add(2, 22);
  undo.BeginEdit();
  // The record is made while the ID is 2, but at the undo the object answers to 9. Undo must find
  // this same object and renumber it, not create a second one.
  undo.SaveObject(node, L"Set ID", L"ID", L"9");
  node->SetID(9, 1);
  undo.EndEdit(L"Set ID");
  ASSERT_EQ(node->GetID(), 9u);
  undo.Undo();
  EXPECT_EQ(node->GetID(), 2u);
  EXPECT_EQ(root.nodes.GetByID(2), node);
  EXPECT_EQ(kinds.back(), 5);
}

TEST_F(UndoFixture, AnObjectThatCannotBePutBackFailsTheUndo) {
  QrbTest::TTestNode* node = root.Add(1, 10);
  undo.BeginEdit();
  undo.SaveObject(node, L"Set", L"", L"");
  // A saved object is enough for a step, even if its value never changed.
  undo.EndEdit(L"Set");
  root.nodes.Clear();  // gone outside the journal
  undo.Undo();
  EXPECT_NE(undo.GetLastError(), L"no undo error");
  EXPECT_EQ(kinds.back(), 6);
  // The step is used up although it failed, so another Undo would not try it again.
  EXPECT_EQ(undo.GetStepCount(), 0u);
}

// Records what it hears, and whether the inserted node still lived at each call.
class RollbackWatchRecorder final : public Bo_ns::IUndoRollbackWatcher {
 public:
  // Watchers are registered without naming a manager, so the recorder keeps the one it cares about
  // and its callbacks ignore calls for others.
  RollbackWatchRecorder(Bo_ns::IUndoManager* manager, TUIDTestRoot& root) : manager_(manager), root_(root) {
    Bo_ns::AddUndoRollbackWatcher(this);
  }
  // Some tests remove the recorder themselves beforehand, so removing it a second time has to be
  // harmless.
  ~RollbackWatchRecorder() { Bo_ns::RemoveUndoRollbackWatcher(this); }
  void UndoRollbackBegins(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override {
    if (manager != manager_) return;
    // The test inserts an element with ID 3, so looking it up during the call shows whether the
    // rollback has already removed it.
    calls.push_back(root_.nodes.GetByID(3) ? "begins, node 3 lives" : "begins");
    owners.push_back(owner);
  }
  void UndoRollbackEnded(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override {
    if (manager != manager_) return;
    calls.push_back(root_.nodes.GetByID(3) ? "ended, node 3 lives" : "ended");
    owners.push_back(owner);
  }
  // Kept apart from calls, so that finished steps and rollbacks can be checked independently.
  void UndoStepCompleted(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override {
    if (manager != manager_) return;
    steps.push_back(owner);
  }
  std::vector<Bo_ns::IBlockObject*> steps;
  std::vector<std::string> calls;
  std::vector<Bo_ns::IBlockObject*> owners;

 private:
  Bo_ns::IUndoManager* manager_;
  TUIDTestRoot& root_;
};

TEST_F(UndoFixture, WatchersHearOfEachRollbackBeforeItsObjectsGoAndAfterAlsoWhenItFails) {
  RollbackWatchRecorder watcher(&undo, root);
  root.Add(1, 11);
  undo.BeginEdit();
  undo.SaveObject(&root.nodes, L"Insert Node", L"", L"");
  root.Add(3, 33);
  undo.EndEdit(L"Insert Node");
  EXPECT_TRUE(watcher.calls.empty()) << "an edit is no rollback";
  undo.Undo();
  // At the beginning the inserted element must still exist, so that a watcher can let go of it in
  // time; at the end it is gone.
  EXPECT_EQ(watcher.calls, (std::vector<std::string>{"begins, node 3 lives", "ended"}));
  EXPECT_EQ(watcher.owners, (std::vector<Bo_ns::IBlockObject*>{&root, &root}));

  // A step that cannot be put back ends for the watchers too; a removed watcher hears nothing.
  QrbTest::TTestNode* node = root.nodes.GetByID(1);
  ASSERT_NE(node, nullptr);
  undo.BeginEdit();
  undo.SaveObject(node, L"Set", L"", L"");
  undo.EndEdit(L"Set");
  root.nodes.Clear();
  // Empties the list so that the next comparison sees just the failing rollback.
  watcher.calls.clear();
  undo.Undo();
  EXPECT_EQ(kinds.back(), 6);
  // The end is reported even though kind 6 says the undo failed, so a watcher that paused
  // something at the beginning can resume.
  EXPECT_EQ(watcher.calls, (std::vector<std::string>{"begins", "ended"}));
  RollbackWatchRecorder removed(&undo, root);
  // Removed before any edit, so its list must stay empty through a whole edit and undo.
  Bo_ns::RemoveUndoRollbackWatcher(&removed);
  undo.BeginEdit();
  undo.SaveObject(&root.nodes, L"Insert Node", L"", L"");
  root.Add(3, 33);
  undo.EndEdit(L"Insert Node");
  undo.Undo();
  EXPECT_TRUE(removed.calls.empty());
}

TEST_F(UndoFixture, WatchersHearOfEachOutermostStepThatRecordedObjects) {
  RollbackWatchRecorder watcher(&undo, root);
  QrbTest::TTestNode* node = root.Add(1, 11);
  // A nested edit is heard once, when the outermost ends.
  undo.BeginEdit();
  undo.BeginEdit();
  undo.SaveObject(node, L"Set", L"", L"");
  // Two levels are open, so this call closes the inner one and the watcher must still have heard
  // nothing.
  undo.EndEdit(L"Inner");
  EXPECT_TRUE(watcher.steps.empty()) << "the inner end is no step";
  undo.EndEdit(L"Outer");
  EXPECT_EQ(watcher.steps, (std::vector<Bo_ns::IBlockObject*>{&root}));
  // An edit that recorded nothing, and a rollback, are no completed steps.
  undo.BeginEdit();
  undo.EndEdit(L"Nothing");
  // The empty edit left no step, so this takes back the edit named Outer. The watcher gets a begin
  // and an end, but no further completed step.
  undo.Undo();
  EXPECT_EQ(watcher.steps.size(), 1u);
  EXPECT_EQ(watcher.calls, (std::vector<std::string>{"begins", "ended"}));
  // A removed watcher hears no more steps.
  Bo_ns::RemoveUndoRollbackWatcher(&watcher);
  undo.BeginEdit();
  undo.SaveObject(node, L"Set", L"", L"");
  undo.EndEdit(L"Set");
  EXPECT_EQ(watcher.steps.size(), 1u);
}

// Appends to the caller's path in place, so the caller hands in an empty one.
void FillUndoTestPath(Bo_ns::TUID& uid, const std::vector<std::uint32_t>& ids) {
  for (std::uint32_t id : ids) uid.Append(id);
}

TEST(UndoPaths, APathBeginsWithItsPrefixBelowTheRootWhateverTheRootsID) {
  struct Case {
    std::vector<std::uint32_t> prefix;
    std::vector<std::uint32_t> path;
    bool begins;
  };
  // The first ID, the root's, is left out of the comparison: {2, 13} covers {3, 13, 66} because 13
  // matches. From the second ID on all must agree, so 65 against 66 fails, and a prefix longer
  // than the path fails too.
  const Case cases[] = {
      {{2, 13}, {2, 13, 65, 23}, true},
      {{2, 13, 65}, {2, 13, 65}, true},
      // The root lent its ID to a temporary project between the two saves.
      {{2, 13}, {3, 13, 66}, true},
      {{2, 13, 65}, {2, 13, 66, 23}, false},
      {{2, 13, 65}, {2, 13}, false},
      // An empty path names no object: it would cover every record of the step.
      {{}, {2, 13}, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Bo_ns::TUID prefix;
    Bo_ns::TUID path;
    FillUndoTestPath(prefix, cases[i].prefix);
    FillUndoTestPath(path, cases[i].path);
    EXPECT_EQ(TUndoManager::UndoPathIsPrefix(prefix, path), cases[i].begins) << "case " << i;
  }
}

TEST_F(UndoFixture, AnObjectGoneWithAContainerOfTheStepComesBackWithIt) {
  QrbTest::TTestNode* node = root.Add(1, 10);
  root.Add(2, 20);
  undo.BeginEdit();
  // Record 0 is the vector and record 1 the element. The path of the element begins with that of
  // the vector, so record 1 is covered within the step, while nothing covers record 0.
  undo.SaveObject(&root.nodes, L"Delete Node", L"", L"");
  undo.SaveObject(node, L"Set", L"", L"");
  node->dwordValue = 11;
  root.nodes.DeleteObject(node);
  undo.EndEdit(L"Delete Node");
  // The reference is used before Undo runs, since Undo removes the step it refers to.
  const Bo_ns::TUndoStep& step = *undo.GetLastUndoStep();
  EXPECT_TRUE(TUndoManager::UndoCoveredWithinStep(step, 1));
  EXPECT_FALSE(TUndoManager::UndoCoveredWithinStep(step, 0));

  undo.Undo();
  EXPECT_EQ(undo.GetLastError(), L"no undo error");
  ASSERT_NE(root.nodes.GetByID(1), nullptr);
  // Both records were taken before the change to 11, so the element returns with 10.
  EXPECT_EQ(dynamic_cast<QrbTest::TTestNode*>(root.nodes.GetByID(1))->dwordValue, 10u);
  EXPECT_EQ(kinds.back(), 5);
}

TEST_F(UndoFixture, AnObjectOfAnotherTreeIsNotRecordedAndTheRootsIDMayChange) {
  QrbTest::TTestNode* node = root.Add(1, 10);
  undo.BeginEdit();
  {
    // This tree is gone before Undo runs. A record of its element would name an object that no
    // longer exists, so SaveObject leaves it out and the count stays 0.
    TUIDTestRoot other{6};
    undo.SaveObject(other.Add(1, 99), L"Set", L"", L"");
  }
  EXPECT_EQ(undo.GetSavedObjectCount(false), 0);
  // Saved while the root carries another ID, undone after it got its own back.
  root.SetID(3, 0);
  // The root has ID 3 at this moment, giving the path {3, 2, 1}, but Undo meets {5, 2, 1}. It
  // works because the root's own ID does not decide the match.
  undo.SaveObject(node, L"Set", L"", L"");
  node->dwordValue = 12;
  root.SetID(5, 0);
  undo.EndEdit(L"Set");
  undo.Undo();
  EXPECT_EQ(undo.GetLastError(), L"no undo error");
  EXPECT_EQ(node->dwordValue, 10u);
}

}  // namespace

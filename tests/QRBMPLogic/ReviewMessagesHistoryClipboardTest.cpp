// The message list, history and ID clipboard controllers on real sample devices: archiving
// every marked finding at once, plain and note-made history entries, and clipboard removals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlClipboard.h"
#include "QRBMPLogic/CtrlHistory.h"
#include "QRBMPLogic/CtrlMessages.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Reached anew from the project on each call, so no caller holds on to a vector pointer across an
// undo.
Bo_ns::IBOBaseVector* ReviewMsgStore(Mpd_ns::IMPProject* project) {
  return project->GetExtraData()->GetResultInfos()->GetVector()->GetBOBaseVector();
}

// Texts come out in item order, so two snapshots compare with == and new entries can be read off
// the end. An item of another type adds "?" and is not skipped, which keeps the vector's size
// equal to the item count.
std::vector<std::wstring> ReviewMsgHistoryTexts(Mpd_ns::IMPProject* project) {
  std::vector<std::wstring> texts;
  Bo_ns::IBOBaseVector* items = project->GetHistoryItems();
  for (std::uint32_t i = 0; i < items->Size(); ++i) {
    auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(items->GetByIndex(i));
    texts.push_back(entry ? entry->AsPM()->GetPropertyText(L"Message", nullptr, L"") : L"?");
  }
  return texts;
}

struct ReviewMsgScope {
  ReviewMsgScope() {
    app.AddNetDevice();
    app.AddNetDevice();
    // The store is changed here directly and not through a controller, so the undo step is opened
    // and closed by hand. SaveObject has to come before Clear and the adds, while the extra data
    // is still in its earlier state.
    app.Undo()->BeginEdit();
    app.Undo()->SaveObject(app.Project()->GetExtraData()->AsBO(), L"Add", L"", L"");
    // Whatever findings exist once the two devices are added would shift the rows. After the
    // Clear, rows 0, 1 and 2 are Alpha, Beta and Gamma, which the tests rely on.
    ReviewMsgStore(app.Project())->Clear();
    // The first arguments differ on purpose: Alpha (3) and Gamma (4) get archived together, and
    // their entries must show both a "WARN" and an "INFO" label.
    app.Project()->GetExtraData()->AddResultInfo(3, 1, L"Alpha finding");
    app.Project()->GetExtraData()->AddResultInfo(2, 1, L"Beta finding");
    app.Project()->GetExtraData()->AddResultInfo(4, 1, L"Gamma finding");
    app.Undo()->EndEdit(L"Findings");
    controller = std::make_unique<TEditControllerMessages>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    controller->SetContext(app.Project()->AsMPO()->AsBO(), true, nullptr);
    controller->UpdateObjectsList();
  }
  // Declared before the controller, so it is destroyed after it: the project and undo manager
  // handed to the controller outlive it.
  QrbTest::RunningApp app;
  std::unique_ptr<TEditControllerMessages> controller;
};

}  // namespace

// Two of three marked: both go into the diary in one step, the unmarked one stays; one undo
// brings both back and takes both entries out.
TEST(ReviewArchiveMarkedMessages, TwoMarkedOfThreeGoInOneStepAndOneUndoTakesAllBack) {
  ReviewMsgScope s;
  ASSERT_EQ(s.controller->GetMessageCount(false), 3u);
  // The comparison is against a snapshot, so entries already in the history do no harm.
  const std::vector<std::wstring> historyBefore = ReviewMsgHistoryTexts(s.app.Project());
  // SetCheckState works on the selected row, hence one row per turn. Clearing the selection in the
  // second turn must leave the mark on row 0, or the marked count below would be 1.
  for (std::uint32_t row : {0u, 2u}) {
    s.controller->ClearSelection(true);
    ASSERT_TRUE(s.controller->SelectByIndex(row));
    s.controller->SetCheckState(2);
  }
  EXPECT_EQ(s.controller->GetMessageCount(true), 2u);
  // The selection moves to the unmarked row: the marks decide.
  s.controller->ClearSelection(true);
  s.controller->SelectByIndex(1);
  TQRBEditCtrlDragObject* parameters =
      s.controller->CreateActionParams(kMessagesActionMoveToArchive, nullptr, true, true);
  ASSERT_TRUE(s.controller->IsActionEnabled(kMessagesActionMoveToArchive, parameters));
  ASSERT_TRUE(s.controller->ExecuteAction(kMessagesActionMoveToArchive, parameters));
  Bo_ns::IBOBaseVector* store = ReviewMsgStore(s.app.Project());
  // Read from the store itself, so a list that merely hides archived rows would not pass.
  ASSERT_EQ(store->Size(), 1u);
  auto* left = dynamic_cast<Bo_ns::IQRBResultInfo*>(store->GetByIndex(0));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->GetMessage(nullptr), L"Beta finding");
  const std::vector<std::wstring> after = ReviewMsgHistoryTexts(s.app.Project());
  ASSERT_EQ(after.size(), historyBefore.size() + 2);
  // Joining the two newest entries leaves open which finding was archived first. The "|" stops a
  // match from running over from one text into the other.
  std::wstring added = after[after.size() - 2] + L"|" + after[after.size() - 1];
  EXPECT_NE(added.find(L"Alpha finding"), std::wstring::npos) << added;
  EXPECT_NE(added.find(L"Gamma finding"), std::wstring::npos) << added;
  EXPECT_EQ(added.find(L"Beta finding"), std::wstring::npos) << added;
  // Both labels are searched with their two trailing blanks, so the padding is checked along with
  // the word.
  EXPECT_NE(added.find(L"WARN  "), std::wstring::npos) << added;
  EXPECT_NE(added.find(L"INFO  "), std::wstring::npos) << added;
  // No UpdateObjectsList call comes between the action and these counts: the action has to bring
  // the list up to date itself.
  EXPECT_EQ(s.controller->GetMessageCount(true), 0u);
  EXPECT_EQ(s.controller->GetMessageCount(false), 1u);
  // One finding is still listed, but without marks there is nothing to archive.
  EXPECT_FALSE(s.controller->IsActionEnabled(kMessagesActionMoveToArchive));

  // A step per finding would show here: a single undo would then bring the store from 1 to 2, not
  // to 3.
  s.app.Undo()->Undo();
  // The controller's count is read from its list, so that is rebuilt after the undo; store and
  // history are read directly.
  s.controller->UpdateObjectsList();
  EXPECT_EQ(ReviewMsgStore(s.app.Project())->Size(), 3u);
  EXPECT_EQ(ReviewMsgHistoryTexts(s.app.Project()), historyBefore);
  EXPECT_EQ(s.controller->GetMessageCount(false), 3u);
}

// MarkAllForArchive then archive: the store is empty and each finding has its own entry.
TEST(ReviewArchiveMarkedMessages, AllMarkedEmptyTheStoreWithOneEntryEach) {
  ReviewMsgScope s;
  const std::size_t before = ReviewMsgHistoryTexts(s.app.Project()).size();
  EXPECT_TRUE(s.controller->MarkAllForArchive(true));
  EXPECT_EQ(s.controller->GetMessageCount(true), 3u);
  // No row is selected in this test, so the marks alone decide what is archived.
  TQRBEditCtrlDragObject* parameters =
      s.controller->CreateActionParams(kMessagesActionMoveToArchive, nullptr, true, true);
  ASSERT_TRUE(s.controller->ExecuteAction(kMessagesActionMoveToArchive, parameters));
  EXPECT_EQ(ReviewMsgStore(s.app.Project())->Size(), 0u);
  EXPECT_EQ(ReviewMsgHistoryTexts(s.app.Project()).size(), before + 3);
  EXPECT_EQ(s.controller->GetMessageCount(false), 0u);
  EXPECT_EQ(s.controller->GetMessageCount(true), 0u);
}

namespace {

struct ReviewHistScope {
  ReviewHistScope() {
    // The vector interface is cast to IBlockObject first and from there to IMPHistory.
    // dynamic_cast passes null through, so a failure in either step ends as a null history, which
    // the tests assert on before going on.
    history = dynamic_cast<Mpd_ns::IMPHistory*>(
        dynamic_cast<Bo_ns::IBlockObject*>(app.Project()->GetHistoryItems()));
    controller = std::make_unique<TEditControllerHistoryEdit>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    controller->SetContext(history ? history->AsBO() : nullptr, true, nullptr);
    controller->UpdateObjectsList();
  }
  // Gives the newest entry, as new ones go to the end. The size check keeps an empty list from
  // being asked for index 0 - 1. Null also comes back for an item of another type; history itself
  // must not be null.
  Mpd_ns::IMPObject* Last() {
    Bo_ns::IBOBaseVector* items = history->GetItems();
    if (items->Size() == 0) return nullptr;
    return dynamic_cast<Mpd_ns::IMPObject*>(items->GetByIndex(items->Size() - 1));
  }
  QrbTest::RunningApp app;
  Mpd_ns::IMPHistory* history = nullptr;
  std::unique_ptr<TEditControllerHistoryEdit> controller;
};

}  // namespace

// A plain Add: version, not open, empty message, the note untouched; undo takes it out.
TEST(ReviewHistoryEntries, PlainAddSetsVersionOpenAndEmptyMessageAndKeepsTheNote) {
  ReviewHistScope s;
  ASSERT_NE(s.history, nullptr);
  // Set before the Add so that both the Add and its undo can be seen to leave the note alone.
  ASSERT_TRUE(s.controller->SetUserNote(L"Pending note"));
  const std::uint32_t before = s.history->GetItems()->Size();
  TQRBEditCtrlDragObject* parameters = s.controller->CreateActionParams(1, nullptr, true, true);
  ASSERT_TRUE(s.controller->ExecuteAction(1, parameters));
  ASSERT_EQ(s.history->GetItems()->Size(), before + 1);
  Mpd_ns::IMPObject* entry = s.Last();
  ASSERT_NE(entry, nullptr);
  // The third argument is "x" here and not "", so an empty result cannot be that argument handed
  // back.
  EXPECT_EQ(entry->AsPM()->GetPropertyText(L"Message", nullptr, L"x"), L"");
  EXPECT_EQ(entry->AsPM()->GetPropertyUInt8(L"Open"), 0);
  const std::wstring version = entry->AsPM()->GetPropertyText(L"MPVersion", nullptr, L"");
  EXPECT_FALSE(version.empty());
  EXPECT_NE(version, L"0");
  EXPECT_FALSE(entry->AsPM()->GetPropertyText(L"TimeStamp", nullptr, L"").empty());
  EXPECT_EQ(s.controller->GetUserNote(), L"Pending note");
  // Adding the entry and setting the note are separate steps: one undo drops the entry and keeps
  // "Pending note".
  s.app.Undo()->Undo();
  EXPECT_EQ(s.history->GetItems()->Size(), before);
  EXPECT_EQ(s.controller->GetUserNote(), L"Pending note");
}

// The note's text is trimmed of blanks and control characters on both ends; the note is empty
// afterwards; the undo of "Set User Note Text" restores the previous note.
TEST(ReviewHistoryEntries, NoteEntryIsTrimmedAndTheNoteStepUndoesToThePreviousNote) {
  ReviewHistScope s;
  ASSERT_NE(s.history, nullptr);
  struct Case {
    const wchar_t* note;
    const wchar_t* message;
  };
  // The third case guards the inside of the text: a line break between words must survive the
  // trimming.
  const Case cases[] = {
      {L"Word\n", L"Word"},
      {L" \t two words\r\n\n", L"two words"},
      {L"first\nsecond", L"first\nsecond"},
  };
  // The cases share one history, which grows by an entry per turn, so the size is taken afresh
  // each time.
  for (const Case& c : cases) {
    const std::uint32_t before = s.history->GetItems()->Size();
    ASSERT_TRUE(s.controller->SetUserNote(c.note)) << c.note;
    EXPECT_TRUE(s.controller->HasNote());
    EXPECT_TRUE(s.controller->AddMessageFromNote()) << c.note;
    ASSERT_EQ(s.history->GetItems()->Size(), before + 1) << c.note;
    EXPECT_EQ(s.Last()->AsPM()->GetPropertyText(L"Message", nullptr, L""), c.message);
    EXPECT_EQ(s.controller->GetUserNote(), L"");
    // The note is read from the history object as well as through the controller, so a copy left
    // behind in either would show.
    EXPECT_EQ(s.history->GetUserNote(), L"");
  }
  // Setting and undoing the note.
  ASSERT_TRUE(s.controller->SetUserNote(L"One"));
  // A second, different text gives the undo a previous note that is not empty: going back one step
  // yields "One", going back two would yield "".
  ASSERT_TRUE(s.controller->SetUserNote(L"Two"));
  EXPECT_EQ(s.history->GetUserNote(), L"Two");
  s.app.Undo()->Undo();
  EXPECT_EQ(s.controller->GetUserNote(), L"One");
  EXPECT_EQ(s.history->GetUserNote(), L"One");
  // Action 100 is the note entry too.
  const std::uint32_t before = s.history->GetItems()->Size();
  // The source is the note "One" that the undo has just restored.
  TQRBEditCtrlDragObject* parameters =
      s.controller->CreateActionParams(kHistoryActionFromNote, nullptr, true, true);
  ASSERT_TRUE(s.controller->ExecuteAction(kHistoryActionFromNote, parameters));
  ASSERT_EQ(s.history->GetItems()->Size(), before + 1);
  EXPECT_EQ(s.Last()->AsPM()->GetPropertyText(L"Message", nullptr, L""), L"One");
  EXPECT_EQ(s.controller->GetUserNote(), L"");
}

namespace {

struct ReviewClipScope {
  ReviewClipScope() {
    app.AddNetDevice();
    // The cast to the concrete class opens up the three ID vectors. It gives null for another
    // type, so the test checks the pointer before Total() is used.
    clipboard = dynamic_cast<Mpd_ns::TClipboard*>(app.Project()->GetExtraData()->GetClipboard());
    controller = std::make_unique<TEditControllerClipboardMPData>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    controller->SetContext(clipboard, true, nullptr);
  }
  // Counted on the clipboard itself, so it holds without a list refresh: two logic IDs, one audio
  // ID and no pot ID give 3.
  std::uint32_t Total() {
    return clipboard->LogicIDs().Size() + clipboard->AudioIDs().Size() + clipboard->PotIDs().Size();
  }
  QrbTest::RunningApp app;
  Mpd_ns::TClipboard* clipboard = nullptr;
  std::unique_ptr<TEditControllerClipboardMPData> controller;
};

}  // namespace

// Rows in list order logic, audio, pot; Remove of a row takes out the entry with an equal ID;
// "Remove All" is off on an empty clipboard and a named undo step otherwise.
TEST(ReviewClipboardIDs, RowsInListOrderRemoveByEqualIDAndRemoveAllUndoable) {
  ReviewClipScope s;
  ASSERT_NE(s.clipboard, nullptr);
  s.controller->UpdateObjectsList();
  EXPECT_EQ(s.controller->GetElementCount(nullptr, false, false), 0u);
  const Mpd_ns::TAudioID audio(0x00010203u, 1u);
  // The two values differ in the lowest bit alone, so a removal that hits the wrong one is caught
  // by the value check further down.
  const Mpd_ns::TLogicID a(0x01000020u, 0), b(0x01000021u, 0);
  s.app.Undo()->BeginEdit();
  s.app.Undo()->SaveObject(s.clipboard, L"Add", L"", L"");
  // The index -1 becomes the largest unsigned value and appends: a lands before b, which makes b
  // the second row.
  s.clipboard->AudioIDs().Insert(static_cast<std::uint32_t>(-1), &audio);
  s.clipboard->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &a);
  s.clipboard->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &b);
  s.app.Undo()->EndEdit(L"Add");
  s.controller->UpdateObjectsList();
  ASSERT_EQ(s.controller->GetElementCount(nullptr, false, false), 3u);
  // Logic first although the audio ID went in first.
  EXPECT_EQ(s.controller->GetImageIndex(s.controller->GetElementAt(nullptr, 0), 0), 1);
  EXPECT_EQ(s.controller->GetImageIndex(s.controller->GetElementAt(nullptr, 1), 0), 1);
  EXPECT_EQ(s.controller->GetImageIndex(s.controller->GetElementAt(nullptr, 2), 0), 0);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::wstring text = s.controller->GetElementText(s.controller->GetElementAt(nullptr, i), 0);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, L"Unknown Clipboard data!");
  }
  Bo_ns::IBlockValue* second = s.controller->IDOf(s.controller->GetElementAt(nullptr, 1));
  ASSERT_NE(second, nullptr);
  struct ActionCase {
    std::uint32_t id;
    const wchar_t* name;
    const wchar_t* caption;
  };
  for (const ActionCase& c : {ActionCase{7, L"ECA_DELETE_ITEM", L"Remove"},
                              ActionCase{kClipboardActionClear, L"ECA_CLIPBOARD_CLEAR", L"Remove All"}}) {
    // A missing action list counts as a missing action, so the assertion reports it and nothing is
    // called on null.
    TQRBECAction* action = s.controller->GetActionList() ? s.controller->GetActionList()->Find(c.id) : nullptr;
    ASSERT_NE(action, nullptr) << c.id;
    EXPECT_EQ(action->Name, c.name);
    EXPECT_EQ(action->Caption, c.caption);
  }
  // Remove the second logic row.
  s.controller->ClearSelection(true);
  // Row 1 is b, so 0x01000020 must be the logic ID that remains.
  s.controller->SelectByIndex(1);
  EXPECT_TRUE(s.controller->IsActionEnabled(7));
  ASSERT_TRUE(s.controller->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.clipboard->LogicIDs().Size(), 1u);
  EXPECT_EQ(s.clipboard->LogicIDs().At(0)->GetValue(), 0x01000020u);
  EXPECT_EQ(s.clipboard->AudioIDs().Size(), 1u);
  EXPECT_EQ(s.controller->GetElementCount(nullptr, false, false), 2u);
  // Remove All, then one undo restores the two left.
  EXPECT_TRUE(s.controller->IsActionEnabled(kClipboardActionClear));
  ASSERT_TRUE(s.controller->ExecuteAction(kClipboardActionClear, nullptr));
  EXPECT_EQ(s.Total(), 0u);
  EXPECT_EQ(s.controller->GetElementCount(nullptr, false, false), 0u);
  // The undos run backwards through the steps: the first takes back "Remove All" (0 to 2), the
  // second the single removal (2 to 3). The step that filled the clipboard stays in place.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Total(), 2u);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Total(), 3u);
}

// The message list, the history and the ID clipboard controllers on a project of real devices
// of the built-in sample database: archive marks and their count, archiving as one undo step
// with its diary entry, texts and row heights; the compact history, the note and copying; the
// clipboard's rows, drops and removals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlClipboard.h"
#include "QRBMPLogic/CtrlHistory.h"
#include "QRBMPLogic/CtrlMessages.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Records texts in drawing order with their y position and the bold state in force at that moment.
// Both ways of writing text end in the same list, so a test need not know which one a controller
// uses. The fixed text height of 14 makes the expected heights plain arithmetic.
class ToolListsCanvas final : public IElementCanvas, public IElementCanvasText {
 public:
  std::uint32_t GetPenColor() override { return 0; }
  void SetPenColor(std::uint32_t) override {}
  std::uint32_t GetBrushColor() override { return 0; }
  void SetBrushColor(std::uint32_t) override {}
  std::uint32_t GetFontColor() override { return 0; }
  void SetFontColor(std::uint32_t) override {}
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  std::int32_t TextHeight(const std::wstring&) override { return 14; }
  void TextOut(std::int32_t, std::int32_t y, const std::wstring& text) override { lines.push_back({y, text, bold}); }
  void SetFontItalic(bool) override {}
  void SetFontBold(bool on) override { bold = on; }
  void TextRect(const TECRect&, std::int32_t, std::int32_t y, const std::wstring& text) override {
    lines.push_back({y, text, bold});
  }
  void DrawImage(IElementImages*, std::int32_t, std::int32_t, std::int32_t, bool) override {}
  struct Line {
    std::int32_t y;
    std::wstring text;
    bool bold;
  };
  std::vector<Line> lines;
  bool bold = false;
};

// Looks for the caption as a part of the text at both ends of the step list, so it does not depend
// on which end holds the newest step. An empty list gives false.
bool LastStepNamed(Bo_ns::TUndoManager* undo, const std::wstring& caption) {
  Bo_ns::TUndoStepList steps;
  undo->FillStepList(&steps, 0);
  return !steps.empty() && (steps.back().first.find(caption) != std::wstring::npos ||
                            steps.front().first.find(caption) != std::wstring::npos);
}

// Follows the project's extra data down to the vector that holds the findings. No link is checked
// for null, so the project must have its extra data. The vector stays with the project and is not
// to be deleted.
Bo_ns::IBOBaseVector* StoreOf(Mpd_ns::IMPProject* project) {
  Bo_ns::IQRBResultInfos* infos = project->GetExtraData()->GetResultInfos();
  return infos->GetVector()->GetBOBaseVector();
}

// Sets up a project with exactly two findings, known by their texts, and a controller that already
// lists them. The controller is declared after the application and is therefore destroyed before
// it.
struct MessagesScope {
  MessagesScope() {
    devices[0] = app.AddNetDevice();
    devices[1] = app.AddNetDevice();
    app.Undo()->BeginEdit();
    // The extra data is saved before the store is cleared, so that the whole exchange of findings
    // belongs to one undo step.
    app.Undo()->SaveObject(app.Project()->GetExtraData()->AsBO(), L"Add", L"", L"");
    // The devices' own findings make way for two of the test's.
    StoreOf(app.Project())->Clear();
    app.Project()->GetExtraData()->AddResultInfo(3, 1, L"First finding");
    // The first argument is the severity: the 2 given here comes back as the "ERROR " at the start
    // of the archived text.
    app.Project()->GetExtraData()->AddResultInfo(2, 1, L"Second finding");
    app.Undo()->EndEdit(L"Findings");
    controller = std::make_unique<TEditControllerMessages>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    controller->SetContext(app.Project()->AsMPO()->AsBO(), true, nullptr);
    controller->UpdateObjectsList();
  }
  std::uint32_t HistoryCount() { return app.Project()->GetHistoryItems()->Size(); }
  // Reads the entry at Size() - 1, an unsigned index, so call it when the history has at least one
  // entry. An entry that is not a project object gives an empty text.
  std::wstring LastHistoryMessage() {
    Bo_ns::IBOBaseVector* items = app.Project()->GetHistoryItems();
    auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(items->GetByIndex(items->Size() - 1));
    return entry ? entry->AsPM()->GetPropertyText(L"Message", nullptr, L"") : std::wstring();
  }
  // A check state of 2 is a tick and 0 is none. The state is set through the selection, so the row
  // marked here stays selected and the former selection is lost; a test that needs another
  // selection must make it afterwards.
  void Mark(std::uint32_t row, bool on) {
    controller->ClearSelection(true);
    ASSERT_TRUE(controller->SelectByIndex(row));
    controller->SetCheckState(on ? 2 : 0);
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* devices[2] = {};
  std::unique_ptr<TEditControllerMessages> controller;
};

}  // namespace

// Controllers made this way go back through ReleaseController and are not deleted by the test. The
// kind is read back from the controller itself, so a swapped entry in the factory is noticed.
TEST(CtrlMessages, TheFactoryMakesTheThreeToolControllersUnderTheirKinds) {
  QrbTest::RunningApp app;
  for (std::uint32_t kind : {kCtrlTypeMessages, kCtrlTypeHistory, kCtrlTypeClipboardMPData}) {
    TMPCtrlFactory factory;
    IQRBEditController* made = factory.CreateController(nullptr, kind, nullptr);
    auto* base = dynamic_cast<TQRBEditControllerBase*>(made);
    ASSERT_NE(base, nullptr) << std::hex << kind;
    EXPECT_EQ(base->GetControllerTypeID(), kind);
    EXPECT_TRUE(factory.ReleaseController(nullptr, made));
  }
}

TEST(CtrlMessages, MarksCountOnlyChangedFlagsAndTheActionFollowsTheMarksNotTheSelection) {
  MessagesScope s;
  ASSERT_EQ(s.controller->GetMessageCount(false), 2u);
  Bo_ns::IQRBEditObject* first = s.controller->GetElementAt(nullptr, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(s.controller->GetElementCheckType(first), 2);
  EXPECT_EQ(s.controller->GetElementCheckState(first), 0);
  // Both rows selected, none marked: the action is off.
  s.controller->ClearSelection(true);
  s.controller->SelectByIndex(0);
  s.controller->SelectByIndex(1);
  TQRBEditCtrlDragObject* selected = s.controller->CreateActionParams(kMessagesActionMoveToArchive, nullptr, true, true);
  ASSERT_NE(selected, nullptr);
  // The rows are also handed over as source objects, so the action is refused even when its
  // parameters name both rows, and again without parameters below.
  for (std::uint32_t i = 0; i < 2; ++i) selected->AddSrcObject(s.controller->GetElementAt(nullptr, i));
  EXPECT_FALSE(s.controller->IsActionEnabled(kMessagesActionMoveToArchive, selected));
  EXPECT_FALSE(s.controller->IsActionEnabled(kMessagesActionMoveToArchive));
  // Ticking the same row twice counts once; clearing an unticked row does not go below.
  s.Mark(0, true);
  s.Mark(0, true);
  EXPECT_EQ(s.controller->GetMessageCount(true), 1u);
  // This moves the selection to the second row, while the mark on the first stays and the count
  // remains 1.
  s.Mark(1, false);
  EXPECT_EQ(s.controller->GetMessageCount(true), 1u);
  EXPECT_EQ(s.controller->GetElementCheckState(first), 2);
  EXPECT_TRUE(s.controller->IsActionEnabled(kMessagesActionMoveToArchive));
  EXPECT_TRUE(s.controller->MarkAllForArchive(true));
  EXPECT_EQ(s.controller->GetMessageCount(true), 2u);
  // The result tells whether a flag changed. With both rows already marked there is nothing to do
  // and it is false.
  EXPECT_FALSE(s.controller->MarkAllForArchive(true));
  EXPECT_TRUE(s.controller->MarkAllForArchive(false));
  EXPECT_EQ(s.controller->GetMessageCount(true), 0u);
  // A refill counts the marks again from the flags.
  s.Mark(1, true);
  // The refill must arrive at the same count from the rows' own flags; a counter that was just
  // added to would show 2 here.
  s.controller->UpdateObjectsList();
  EXPECT_EQ(s.controller->GetMessageCount(true), 1u);
}

// Sets the mark and the selection on different rows, so that an action working on the selection
// would archive the wrong finding.
TEST(CtrlMessages, ArchivingTheMarkedRowAddsOneEntryAndRemovesItAndOneUndoTakesBothBack) {
  MessagesScope s;
  // Creating the project and its devices may already have written history, so the count is
  // compared with this start value.
  const std::uint32_t entries = s.HistoryCount();
  s.Mark(1, true);
  // The first row is selected, the second marked: only the marked one goes.
  s.controller->ClearSelection(true);
  s.controller->SelectByIndex(0);
  TQRBEditCtrlDragObject* parameters =
      s.controller->CreateActionParams(kMessagesActionMoveToArchive, nullptr, true, true);
  ASSERT_TRUE(s.controller->ExecuteAction(kMessagesActionMoveToArchive, parameters));
  Bo_ns::IBOBaseVector* store = StoreOf(s.app.Project());
  ASSERT_EQ(store->Size(), 1u);
  auto* left = dynamic_cast<Bo_ns::IQRBResultInfo*>(store->GetByIndex(0));
  ASSERT_NE(left, nullptr);
  // The first finding survives, which shows that the marked row went and not the selected one.
  EXPECT_EQ(left->GetMessage(nullptr), L"First finding");
  EXPECT_EQ(s.HistoryCount(), entries + 1);
  const std::wstring archived = s.LastHistoryMessage();
  // A search backwards from position 0 can match just at the start, so this tests for a prefix.
  EXPECT_EQ(archived.rfind(L"ERROR ", 0), 0u) << archived;
  EXPECT_NE(archived.find(L"Second finding"), std::wstring::npos) << archived;
  // The time text of the C library ends in a line break; the archived entry must not carry it.
  EXPECT_EQ(archived.find(L'\n'), std::wstring::npos) << archived;
  EXPECT_EQ(s.controller->GetMessageCount(true), 0u);
  EXPECT_TRUE(LastStepNamed(s.app.Undo(), L"Move message to archive"));
  s.app.Undo()->Undo();
  // The undo changes the store and not the controller's rows, so they are filled again before the
  // next steps.
  s.controller->UpdateObjectsList();
  EXPECT_EQ(StoreOf(s.app.Project())->Size(), 2u);
  EXPECT_EQ(s.HistoryCount(), entries);
  // Nothing marked: nothing to do.
  s.controller->MarkAllForArchive(false);
  // New parameters are made for the second call. With no mark left the action returns false and
  // both findings stay in the store.
  parameters = s.controller->CreateActionParams(kMessagesActionMoveToArchive, nullptr, true, true);
  EXPECT_FALSE(s.controller->ExecuteAction(kMessagesActionMoveToArchive, parameters));
  EXPECT_EQ(StoreOf(s.app.Project())->Size(), 2u);
}

TEST(CtrlMessages, ArchivingSeveralMarkedRowsWritesLikeEntriesAndOneUndoTakesThemAllBack) {
  MessagesScope s;
  Bo_ns::IBOBaseVector* items = s.app.Project()->GetHistoryItems();
  const std::uint32_t entries = items->Size();
  ASSERT_TRUE(s.controller->MarkAllForArchive(true));
  TQRBEditCtrlDragObject* parameters =
      s.controller->CreateActionParams(kMessagesActionMoveToArchive, nullptr, true, true);
  ASSERT_TRUE(s.controller->ExecuteAction(kMessagesActionMoveToArchive, parameters));
  EXPECT_EQ(StoreOf(s.app.Project())->Size(), 0u);
  // The new entries are appended in row order, so the first finding is at the old size and the
  // second right behind it.
  ASSERT_EQ(items->Size(), entries + 2);
  auto* first = dynamic_cast<Mpd_ns::IMPObject*>(items->GetByIndex(entries));
  auto* second = dynamic_cast<Mpd_ns::IMPObject*>(items->GetByIndex(entries + 1));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->AsPM()->GetPropertyText(L"Message", nullptr, L"").find(L"First finding"), std::wstring::npos);
  EXPECT_NE(second->AsPM()->GetPropertyText(L"Message", nullptr, L"").find(L"Second finding"), std::wstring::npos);
  // Entries written by one run must agree in their version, which must also not be 0, and still
  // have IDs of their own.
  EXPECT_EQ(first->AsPM()->GetPropertyUInt32(L"MPVersion"), second->AsPM()->GetPropertyUInt32(L"MPVersion"));
  EXPECT_NE(first->AsPM()->GetPropertyUInt32(L"MPVersion"), 0u);
  EXPECT_FALSE(second->AsPM()->GetPropertyBool(L"Hidden"));
  EXPECT_NE(first->AsBO()->GetID(), second->AsBO()->GetID());
  s.app.Undo()->Undo();
  s.controller->UpdateObjectsList();
  EXPECT_EQ(StoreOf(s.app.Project())->Size(), 2u);
  // The history is fetched from the project again for the count after the undo.
  EXPECT_EQ(s.app.Project()->GetHistoryItems()->Size(), entries);
}

TEST(CtrlMessages, TextsNameTheSeverityAndRowHeightsFollowTheLines) {
  MessagesScope s;
  // Severity 9 lies beyond the named ones and reads like 5. Kind 2 has no object to name and
  // writes "<NO DataObject>" in place of looking for the message. The text with two line breaks is
  // the case for three lines.
  struct Case {
    std::uint8_t severity;
    std::int32_t kind;
    const wchar_t* message;
    const wchar_t* prefix;
    std::int32_t lines;
  };
  const Case cases[] = {
      {5, 1, L"Plain", L"DEBUG ", 1},
      {9, 1, L"Beyond the names", L"DEBUG ", 1},
      {0, 1, L"One\nTwo\nThree", L"COMMON", 3},
      {1, 2, L"No object", L"CRIT  ", 1},
  };
  for (const Case& c : cases) {
    Bo_ns::TQRBResultInfo info(nullptr);
    info.SetDataOpType(c.kind);
    info.SetMessage(c.severity, c.message);
    // 86400 * 365 is 31,536,000 seconds, the first moment of 1971 in UTC.
    info.GetTimeStamp() = 86400u * 365u;
    const std::wstring text = TEditControllerMessages::FormatMessageText(&info);
    EXPECT_EQ(text.rfind(c.prefix, 0), 0u) << text;
    // The ctime text's line break is a blank: "Www Mmm dd hh:mm:ss yyyy ".
    EXPECT_EQ(text.substr(6, 1), L" ") << text;
    // The prefix takes 6 characters and a blank the seventh. In the ctime layout the year begins
    // at offset 20, so it stands at 7 + 20 = 27.
    EXPECT_EQ(text.find(L"1971 "), 27u) << text;
    if (c.kind == 1) EXPECT_NE(text.find(c.message), std::wstring::npos) << text;
    else EXPECT_NE(text.find(L"<NO DataObject>"), std::wstring::npos) << text;
    ToolListsCanvas canvas;
    std::int32_t height = 0;
    s.controller->DoGetNodeHeight(&info, &canvas, height);
    // A line takes the text height and 4 more, and several lines add 5 once: one line is 18 high,
    // three are 3 * 18 + 5 = 59.
    EXPECT_EQ(height, c.lines * (14 + 4) + (c.lines > 1 ? 5 : 0)) << text;
    // The indicator is the least line height.
    s.controller->SetIndicatorHeight(20);
    // With an indicator of 20, above the text height of 14, one line becomes 24 and three become 3
    // * 24 + 5 = 77.
    s.controller->DoGetNodeHeight(&info, &canvas, height);
    EXPECT_EQ(height, c.lines * (20 + 4) + (c.lines > 1 ? 5 : 0));
    // Set back to 13, below the text height, so that the lines drawn next are 18 apart again.
    s.controller->SetIndicatorHeight(13);
    bool defaultDraw = true;
    s.controller->DoDrawElement(&info, &canvas, 1, L"", TECRect{0, 100, 300, 200}, defaultDraw);
    // The controller has drawn the cell itself and switches the default drawing off.
    EXPECT_FALSE(defaultDraw);
    ASSERT_EQ(canvas.lines.size(), static_cast<std::size_t>(c.lines));
    // The first line starts 2 below the cell's top of 100 and the others follow at 18: 102, 120,
    // 138.
    for (std::size_t i = 0; i < canvas.lines.size(); ++i)
      EXPECT_EQ(canvas.lines[i].y, 102 + static_cast<std::int32_t>(i) * 18);
  }
  // A null message has a text of its own in both ways of asking, so callers need no check before
  // them.
  EXPECT_EQ(TEditControllerMessages::FormatMessageText(nullptr), L"<NO message data>");
  EXPECT_EQ(s.controller->GetElementText(nullptr, 1), L"<NO message data>");
  // The text belongs to column 1; column 0, here of a real message, has none.
  EXPECT_EQ(s.controller->GetElementText(s.controller->GetElementAt(nullptr, 0), 0), L"");
}

// Ties an existing finding to a device and checks the path in its text, then sends the two project
// change messages that empty and refill the list.
TEST(CtrlMessages, AMessageOfADeviceObjectNamesTheDeviceAndAProjectChangeEmptiesAndRefills) {
  MessagesScope s;
  Bo_ns::IBOBaseVector* store = StoreOf(s.app.Project());
  auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(store->GetByIndex(0));
  ASSERT_NE(info, nullptr);
  auto* block = dynamic_cast<Bo_ns::TBlockObject*>(s.devices[0]->AsMPO()->AsBO());
  ASSERT_NE(block, nullptr);
  Bo_ns::SetResultInfoBlock(info, block);
  // Kind 0 makes the text name the object and the property instead of the message alone.
  info->SetDataOpType(0);
  info->SetPropertyName(L"Label", 0);
  const std::wstring name = s.devices[0]->AsMPO()->AsEO()->GetName();
  const std::wstring text = TEditControllerMessages::FormatMessageText(info);
  // The name comes twice because the object concerned is the device itself: once as the device,
  // once as the object in it, then the property and the message.
  EXPECT_NE(text.find(name + L"." + name + L".Label - First finding"), std::wstring::npos) << text;
  EXPECT_TRUE(s.controller->IsElementVisible(info->AsEO()));
  const std::uint32_t rows = s.controller->GetElementCount(nullptr, false, false);
  EXPECT_GE(rows, 2u);
  // The value 1 empties the rows and 3 fills them again. The findings themselves stay in the
  // store, which is why the same number of rows returns.
  s.controller->HandleECMsg(kMessagesMsgProjectChange, 1, 0);
  EXPECT_EQ(s.controller->GetElementCount(nullptr, false, false), 0u);
  s.controller->HandleECMsg(kMessagesMsgProjectChange, 3, 0);
  EXPECT_EQ(s.controller->GetElementCount(nullptr, false, false), rows);
}

namespace {

// Works on the project's own history, which may already hold entries, so tests clear it or count
// from its present size. The controller is declared last and goes before the application it refers
// to.
struct HistoryScope {
  HistoryScope() {
    // The cast takes two steps, from the vector to its block object and from there to the history.
    // A failure in either gives null, which the constructor passes on as an empty context.
    history = dynamic_cast<Mpd_ns::IMPHistory*>(dynamic_cast<Bo_ns::IBlockObject*>(app.Project()->GetHistoryItems()));
    controller = std::make_unique<TEditControllerHistoryEdit>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    controller->SetContext(history ? history->AsBO() : nullptr, true, nullptr);
  }
  // Entries with the stamps given, the hidden ones at level 1.
  void AddEntries(std::initializer_list<std::pair<const wchar_t*, bool>> entries) {
    app.Undo()->BeginEdit();
    // The history is saved before the first entry is added, so the whole batch is undone in one
    // step.
    app.Undo()->SaveObject(history->AsBO(), L"Add", L"", L"");
    for (auto [stamp, hidden] : entries) {
      Mpd_ns::IMPObject* entry = history->AddItem();
      entry->AsPM()->SetPropertyText(L"TimeStamp", stamp);
      // The message repeats the stamp, which tells the entries apart by their text as well.
      entry->AsPM()->SetPropertyText(L"Message", std::wstring(L"Entry ") + stamp);
      entry->AsPM()->SetPropertyBool(L"Hidden", hidden);
    }
    app.Undo()->EndEdit(L"Entries");
    // The rows are not taken as current after a direct change of the history, so they are filled
    // again here.
    controller->UpdateObjectsList();
  }
  // Walks the controller's root list and skips what is not visible, since the list can hold rows
  // the present view hides. A stamp set as "20260101000007" is read back as "2026-01-01,
  // 00:00:07", so expectations use the second form.
  std::vector<std::wstring> Stamps() {
    std::vector<std::wstring> stamps;
    Bo_ns::TObjectsList* rows = controller->GetRootList();
    for (std::uint32_t i = 0; rows && i < rows->Count(); ++i) {
      Bo_ns::IQRBEditObject* element = rows->GetItem(i).TryGetEditObject();
      if (!controller->IsElementVisible(element)) continue;
      auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(element);
      stamps.push_back(entry->AsPM()->GetPropertyText(L"TimeStamp", nullptr, L""));
    }
    return stamps;
  }

  QrbTest::RunningApp app;
  Mpd_ns::IMPHistory* history = nullptr;
  std::unique_ptr<TEditControllerHistoryEdit> controller;
};

}  // namespace

TEST(CtrlHistoryEdit, EntriesComeNewestFirstAndTheCompactViewSkipsHiddenOnes) {
  HistoryScope s;
  ASSERT_NE(s.history, nullptr);
  // Entries the project already has would upset the counts and the order.
  s.history->GetItems()->Clear();
  s.AddEntries({{L"20260101000001", false}, {L"20260101000002", false}, {L"20260101000003", false},
                {L"20260101000004", false}, {L"20260101000005", false}, {L"20260101000006", true},
                {L"20260101000007", false}});
  const std::vector<std::wstring> all = s.Stamps();
  // Seven entries were added and one is hidden, which leaves six at the starting level 0.
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all.front(), L"2026-01-01, 00:00:07");
  EXPECT_EQ(all.back(), L"2026-01-01, 00:00:01");
  TECOptions options = s.controller->GetOptions();
  options.Include(kHistoryOptionCompact);
  s.controller->SetOptions(options);
  s.controller->UpdateObjectsList();
  // The compact view keeps the newest five of the six visible entries, so the oldest, ending in
  // 01, drops out. The hidden entry ending in 06 takes no place among the five.
  EXPECT_EQ(s.Stamps(), (std::vector<std::wstring>{L"2026-01-01, 00:00:07", L"2026-01-01, 00:00:05", L"2026-01-01, 00:00:04",
                                                   L"2026-01-01, 00:00:03", L"2026-01-01, 00:00:02"}));
  s.controller->SetShowHiddenLevel(1);
  s.controller->UpdateObjectsList();
  // At level 1 the hidden entry appears in its place by time, second after the one ending in 07. A
  // list that is too short makes at() throw instead of reading past the end.
  EXPECT_EQ(s.Stamps().at(1), L"2026-01-01, 00:00:06");
  // Equal stamps: both listed.
  s.AddEntries({{L"20260101000007", false}});
  // The new entry shares its stamp with one already there; a list keyed by the stamp alone would
  // have lost one of them.
  EXPECT_EQ(s.Stamps().at(0), L"2026-01-01, 00:00:07");
  EXPECT_EQ(s.Stamps().at(1), L"2026-01-01, 00:00:07");
}

TEST(CtrlHistoryEdit, TextHeightDrawingAndCopyShowTheEntryAndItsHiddenMark) {
  HistoryScope s;
  s.history->GetItems()->Clear();
  s.AddEntries({{L"20260101000001", true}});
  // Without level 1 the single entry would be hidden and the view would have nothing to show.
  s.controller->SetShowHiddenLevel(1);
  s.controller->UpdateObjectsList();
  Bo_ns::IQRBEditObject* element = s.controller->GetElementAt(nullptr, 0);
  ASSERT_NE(element, nullptr);
  auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(element);
  // Blanks at the start and the blank and tab at the end are there to be trimmed; the line breaks
  // between the words must stay.
  entry->AsPM()->SetPropertyText(L"Message", L"  one\ntwo\nthree \t");
  entry->AsPM()->SetPropertyText(L"UserName", L"Ann");
  EXPECT_EQ(s.controller->GetElementText(element, 0), L"2026-01-01, 00:00:01 Ann (hidden entry)\none\ntwo\nthree");
  ToolListsCanvas canvas;
  std::int32_t height = 0;
  s.controller->DoGetNodeHeight(element, &canvas, height);
  // Three message lines and two more give 5 * 14 = 70. Four lines are drawn below, the heading and
  // the message, so one line height stays free.
  EXPECT_EQ(height, (3 + 2) * 14);
  bool defaultDraw = true;
  s.controller->DoDrawElement(element, &canvas, 0, L"", TECRect{0, 10, 200, 100}, defaultDraw);
  ASSERT_EQ(canvas.lines.size(), 4u);
  EXPECT_TRUE(canvas.lines[0].bold);
  EXPECT_FALSE(canvas.lines[1].bold);
  // The last message line is the fourth drawn, three text heights under the cell's top: 10 + 42 =
  // 52.
  EXPECT_EQ(canvas.lines[3].y, 10 + 3 * 14);
  // The later stamp puts this entry in row 0 and moves the hidden one to row 1, so both rows are
  // selected for the copy.
  s.AddEntries({{L"20260101000002", false}});
  s.controller->ClearSelection(true);
  s.controller->SelectByIndex(0);
  s.controller->SelectByIndex(1);
  const std::wstring copied = s.controller->CopyToClipboardText();
  const std::wstring stars = L"\r\n*******************************************\r\n";
  // 43 stars with a line break of two characters on either side make 47, which guards the literal
  // against a miscounted star.
  EXPECT_EQ(stars.size(), 47u);
  std::size_t blocks = 0;
  // The copy carries one line of stars for each of the two entries, so counting them counts the
  // entries.
  for (std::size_t at = copied.find(stars); at != std::wstring::npos; at = copied.find(stars, at + 1)) ++blocks;
  EXPECT_EQ(blocks, 2u) << copied;
  // At level 0 the hidden entry is not copied.
  s.controller->SetShowHiddenLevel(0);
  // The selection was made while the hidden entry was visible and is not changed here, so the copy
  // has to respect the level by itself.
  EXPECT_EQ(s.controller->CopyToClipboardText().find(L"hidden entry"), std::wstring::npos);
}

// Follows a note from typing to its entry in the history and back. SetUserNote returns whether the
// text differs from the present one, so setting an empty note at the start, or the same note
// twice, gives false.
TEST(CtrlHistoryEdit, TheNoteMakesOneEntryInOneUndoStepAndUnchangedNotesChangeNothing) {
  HistoryScope s;
  const std::uint32_t before = s.history->GetItems()->Size();
  EXPECT_FALSE(s.controller->SetUserNote(L""));
  EXPECT_TRUE(s.controller->SetUserNote(L"Rewired\n"));
  EXPECT_TRUE(LastStepNamed(s.app.Undo(), L"Set User Note Text"));
  EXPECT_FALSE(s.controller->SetUserNote(L"Rewired\n"));
  EXPECT_TRUE(s.controller->IsNoteModified());
  EXPECT_TRUE(s.controller->HasNote());
  s.controller->NewMessage();
  ASSERT_EQ(s.history->GetItems()->Size(), before + 1);
  auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(s.history->GetItems()->GetByIndex(before));
  // The entry has lost the note's trailing line break, while the note that the undo restores below
  // still has it.
  EXPECT_EQ(entry->AsPM()->GetPropertyText(L"Message", nullptr, L""), L"Rewired");
  EXPECT_EQ(entry->AsPM()->GetPropertyUInt8(L"Open"), 0);
  // Making the entry uses the note up: the text is empty and no longer counts as modified.
  EXPECT_EQ(s.controller->GetUserNote(), L"");
  EXPECT_FALSE(s.controller->IsNoteModified());
  // One undo: the entry goes and the note is back.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.history->GetItems()->Size(), before);
  EXPECT_EQ(s.controller->GetUserNote(), L"Rewired\n");
  // Takes the restored text as the saved one. This is what RevertNote returns to after "Other",
  // and the revert is an undo step too.
  s.controller->LoadSavedNote();
  s.controller->SetUserNote(L"Other");
  s.controller->RevertNote();
  EXPECT_EQ(s.controller->GetUserNote(), L"Rewired\n");
  EXPECT_TRUE(LastStepNamed(s.app.Undo(), L"Revert History Text"));
  s.controller->SetEditMode(cmSleep);
  // In the sleeping mode action 1 is off, whatever the note holds.
  EXPECT_FALSE(s.controller->IsActionEnabled(1));
}

namespace {

// The clipboard is null if the extra data has one of another type, so tests check it first. The
// controller is declared last and is destroyed before the application.
struct ClipboardScope {
  ClipboardScope() {
    device = app.AddNetDevice();
    clipboard = dynamic_cast<Mpd_ns::TClipboard*>(app.Project()->GetExtraData()->GetClipboard());
    controller = std::make_unique<TEditControllerClipboardMPData>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    controller->SetContext(clipboard, true, nullptr);
  }
  // Builds new parameters with the object as the one source and returns what the controller says
  // of the drop, which is false when the clipboard takes nothing from it.
  bool Drop(Bo_ns::IQRBEditObject* object) {
    TQRBEditCtrlDragObject* drag = controller->CreateActionParams(55, nullptr, true, true);
    drag->AddSrcObject(object);
    return controller->DoDropObject(drag);
  }
  // Reads column 0 of all rows in their order, so a comparison covers the order as well as the
  // content.
  std::vector<std::wstring> Texts() {
    std::vector<std::wstring> texts;
    for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i)
      texts.push_back(controller->GetElementText(controller->GetElementAt(nullptr, i), 0));
    return texts;
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TClipboard* clipboard = nullptr;
  std::unique_ptr<TEditControllerClipboardMPData> controller;
};

}  // namespace

TEST(CtrlClipboardMPData, DropsAddEachIDOnceAndRefuseObjectsWithoutIDs) {
  ClipboardScope s;
  ASSERT_NE(s.clipboard, nullptr);
  ASSERT_NE(s.device, nullptr);
  auto* signals = dynamic_cast<Mpd_ns::ISignalProvidingObject*>(s.device);
  // The device's own logic signals are offered as a drop.
  TQRBEditCtrlDragObject* drag = s.controller->CreateActionParams(55, nullptr, true, true);
  drag->AddSrcObject(s.device->AsMPO()->AsEO());
  // Set to the opposite of the expected answer, so that the check passes just when the controller
  // really writes the flag. The refusal below starts from true for the same reason.
  drag->Accept = false;
  EXPECT_TRUE(s.controller->CheckDragAccept(drag));
  EXPECT_TRUE(drag->Accept);
  // A result info carries no ID.
  Bo_ns::TQRBResultInfo refused(nullptr);
  drag = s.controller->CreateActionParams(55, nullptr, true, true);
  drag->AddSrcObject(refused.AsEO());
  drag->Accept = true;
  s.controller->CheckDragAccept(drag);
  EXPECT_FALSE(drag->Accept);
  EXPECT_FALSE(s.Drop(refused.AsEO()));
  // The same logic ID twice: one entry.
  Mpd_ns::TLogicID first(0x01020304u, 0), second(0x01020305u, 0);
  s.app.Undo()->BeginEdit();
  s.app.Undo()->SaveObject(s.clipboard, L"Add", L"", L"");
  // The largest unsigned value as the position appends the ID at the end.
  s.clipboard->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &first);
  s.app.Undo()->EndEdit(L"Add");
  s.controller->UpdateObjectsList();
  Bo_ns::IQRBEditObject* row = s.controller->GetElementAt(nullptr, 0);
  // The row is the clipboard's own entry, so dropping it back offers an ID that is already there:
  // nothing is added and the drop reports false.
  EXPECT_FALSE(s.Drop(row));
  EXPECT_EQ(s.clipboard->LogicIDs().Size(), 1u);
  // Logic IDs have image 1; the audio ID in the removal test has image 0.
  EXPECT_EQ(s.controller->GetImageIndex(row, 0), 1);
  // Whether the device offers audio IDs depends on the sample data, so this part runs where there
  // are some.
  if (signals && signals->GetAudioIDProviderCount() > 0) {
    const std::uint32_t audio = s.clipboard->AudioIDs().Size();
    s.Drop(s.device->AsMPO()->AsEO());
    const std::uint32_t once = s.clipboard->AudioIDs().Size();
    EXPECT_GE(once, audio);
    s.Drop(s.device->AsMPO()->AsEO());
    // The second drop of the same device offers the same IDs, and the count must not grow.
    EXPECT_EQ(s.clipboard->AudioIDs().Size(), once);
  }
  (void)second;
}

TEST(CtrlClipboardMPData, RemovingTwoInOneStepLeavesTheOtherAndRemoveAllIsAnUndoStep) {
  ClipboardScope s;
  ASSERT_NE(s.clipboard, nullptr);
  const Mpd_ns::TLogicID a(0x01000010u, 0), b(0x01000011u, 0);
  const Mpd_ns::TAudioID audio(0x00010203u, 1u);
  s.app.Undo()->BeginEdit();
  s.app.Undo()->SaveObject(s.clipboard, L"Add", L"", L"");
  s.clipboard->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &a);
  s.clipboard->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &b);
  s.clipboard->AudioIDs().Insert(static_cast<std::uint32_t>(-1), &audio);
  s.app.Undo()->EndEdit(L"Add");
  s.controller->UpdateObjectsList();
  // The rows list the logic IDs first and the audio ID after them, so the audio ID is row 2.
  ASSERT_EQ(s.controller->GetElementCount(nullptr, false, false), 3u);
  EXPECT_EQ(s.controller->GetImageIndex(s.controller->GetElementAt(nullptr, 2), 0), 0);
  const std::vector<std::wstring> texts = s.Texts();
  // The audio ID and the first logic ID, in that order, in one step.
  s.controller->ClearSelection(true);
  // Selected from the bottom up and across two lists, so removing one ID must not shift or lose
  // the other one.
  s.controller->SelectByIndex(2);
  s.controller->SelectByIndex(0);
  ASSERT_TRUE(s.controller->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.clipboard->LogicIDs().Size(), 1u);
  EXPECT_EQ(s.clipboard->AudioIDs().Size(), 0u);
  // The remaining ID is checked by its value: 0x01000011 is the second one, and its text is the
  // former second row.
  EXPECT_EQ(s.clipboard->LogicIDs().At(0)->GetValue(), 0x01000011u);
  EXPECT_EQ(s.Texts(), std::vector<std::wstring>{texts[1]});
  s.app.Undo()->Undo();
  // The context is set up again before the refill, and the rows then match the old texts in
  // content and order.
  s.controller->InitContext(nullptr);
  s.controller->UpdateObjectsList();
  EXPECT_EQ(s.Texts(), texts);
  ASSERT_TRUE(s.controller->ExecuteAction(kClipboardActionClear, nullptr));
  EXPECT_EQ(s.controller->GetElementCount(nullptr, false, false), 0u);
  // The sizes are unsigned, so a sum of 0 means that all three lists are empty.
  EXPECT_EQ(s.clipboard->LogicIDs().Size() + s.clipboard->AudioIDs().Size() + s.clipboard->PotIDs().Size(), 0u);
  s.app.Undo()->Undo();
  s.controller->InitContext(nullptr);
  s.controller->UpdateObjectsList();
  // Clearing is undone in one step, which brings back both logic IDs and the audio ID.
  EXPECT_EQ(s.controller->GetElementCount(nullptr, false, false), 3u);
}

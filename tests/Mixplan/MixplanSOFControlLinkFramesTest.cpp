// The super output functions frame and the control links frame in the running program, each
// reached through its row in the project tree of a project of sample devices. Super output
// functions: the source buttons wait for an input, a level action on two sources is one undo
// step, a source shown by itself selects its function and input, the label typed in "Label:"
// names the function; saved and reopened, the frame shows it all. Control links: a link and its
// conditions added through the frame's buttons, two links selected leave the conditions empty, a
// condition shown by itself selects its link, both editor panels show the selection; Ctrl+Z takes
// the last condition back; saved and reopened, the frame shows the rest.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QLabel>
#include <QTest>
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ControlLinkFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/SOFsFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

namespace SOFControlLinkFramesCase {

using Mixplan::TMPMainForm;

// Two tests drive the real main form from inside RunProgram: they click and type through the
// widgets, then read the result from the project's data model. The small accessors look up
// project, device, functions and links anew on every call, so they stay valid after the project is
// closed and loaded again. The mouse helpers pump the event loop after each action, because the
// frames and button states have to catch up before anything is checked. A fatal assertion leaves
// only the function or lambda it stands in, so each test sets a flag at the end of its lambda and
// checks it after the program has ended.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Works on the first net device only, the same one OpenRow looks under. An active project with at
// least one net device has to exist; an object of another type gives null.
Mpd_ns::IBaseDevice* Device(TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(Project(form)->GetNetDevices()->GetByIndex(0));
}

// Null when there is no device or the device has no audio system, so callers can chain on it
// without checking each level.
Bo_ns::IBOBaseVector* SuperFcts(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = Device(form);
  return device && device->GetAudio() ? device->GetAudio()->GetSuperOutputFcts() : nullptr;
}

// The bounds check comes before GetByIndex, so asking for index 0 of an empty list gives null.
// That lets a test assert on the pointer to learn whether "Add" really inserted a function.
Mpd_ns::ISuperOutputFct* SuperFct(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* functions = SuperFcts(form);
  return functions && index < functions->Size() ? dynamic_cast<Mpd_ns::ISuperOutputFct*>(functions->GetByIndex(index))
                                                : nullptr;
}

// An input is itself a vector of its sources: Size() on the result counts sources and GetByIndex()
// yields one. Null if the function or its first input does not exist.
Bo_ns::IBOBaseVector* FirstInput(TMPMainForm& form) {
  Mpd_ns::ISuperOutputFct* function = SuperFct(form, 0);
  Bo_ns::IBOBaseVector* inputs = function ? function->GetInputs() : nullptr;
  auto* input = inputs && inputs->Size() > 0 ? dynamic_cast<Mpd_ns::TMPObjectVec*>(inputs->GetByIndex(0)) : nullptr;
  return input;
}

Bo_ns::IBOBaseVector* Links(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = Device(form);
  return device && device->GetLogic() ? device->GetLogic()->GetControlLinks() : nullptr;
}

// Null for an index past the end as well as for a device without logic.
Mpd_ns::IControlLink* Link(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* links = Links(form);
  return links && index < links->Size() ? dynamic_cast<Mpd_ns::IControlLink*>(links->GetByIndex(index)) : nullptr;
}

// 1000 stands for "no source, or not a model object". It lies outside the range of an 8-bit
// integer (-128 to 127), so it cannot be mistaken for a level that was really read.
std::int32_t LevelOf(Bo_ns::IBlockObject* source) {
  auto* model = source ? dynamic_cast<Mpd_ns::IMPObject*>(source) : nullptr;
  return model ? model->AsPM()->GetPropertyInt8(L"Level") : 1000;
}

// Only differences between two calls are meaningful, since building the project and earlier edits
// may already have left steps.
std::size_t Steps(TMPMainForm& form) { return Project(form)->GetUndoManager()->GetStepCount(); }

// The page's button of the action's name, its state brought up to date as the idle update does.
QPushButton* NamedButton(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  // The update has to run before the button is used: caption and enabled state follow the action,
  // and Click refuses a disabled button. The search is limited to this page's widget, so two pages
  // may use the same button name.
  page.binder->Update();
  return page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Finds a button by its exact caption, dots and quotes included, and gives null if none matches.
// Captions are compared after the update, so a text set by the update is the one seen.
QPushButton* ButtonOf(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  page.binder->Update();
  for (QPushButton* button : page.widget->findChildren<QPushButton*>())
    if (button->text() == caption) return button;
  return nullptr;
}

// The assertions return from this helper only; the caller carries on with the failure recorded.
// The enabled check matters because Qt drops a click on a disabled button silently, and the cause
// would then surface only in a later check.
void Click(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Without modifiers the click selects the row alone; with Shift it extends the selection from the
// row clicked before. An invalid row fails here but does not stop the caller.
void ClickRow(QTreeView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = view->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  // Scrolling comes before visualRect, whose result depends on the scroll position and is in
  // viewport coordinates.
  view->scrollTo(index);
  QrbTest::Pump();
  // Within the row's part that the viewport shows.
  const QRect rect = view->visualRect(index);
  // A row can be wider than the viewport, and its centre would then lie outside. With a row 600
  // wide starting at 0 and a viewport 200 wide, the centre is 299 and the limit 100, so the click
  // lands at 100.
  const QPoint at(std::min(rect.center().x(), rect.left() + view->viewport()->width() / 2), rect.center().y());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
  QrbTest::Pump();
}

// Compares all direct children first, then searches below each in turn with depth reduced by one.
// Depth 0 looks at the direct children only; depth 2 reaches two levels further down. A match deep
// under an early sibling therefore wins over a shallower one under a later sibling. An invalid
// index means not found.
QModelIndex FindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  // Expanding is needed for more than the search: a row under a collapsed parent has an empty
  // visualRect, so OpenRow could not click it. Branches visited on the way stay expanded.
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 0)
    for (int row = 0; row < model.rowCount(parent); ++row)
      if (QModelIndex deeper = FindRow(tree, model.index(row, 0, parent), text, depth - 1); deeper.isValid())
        return deeper;
  return {};
}

// A click on the device's row of the caption in the project tree, as the user does.
template <class Frame>
Frame* OpenRow(TMPMainForm& form, const std::wstring& caption) {
  // Returns null in two cases: the caption has no row under the first device, or the click left a
  // frame of another type active. Callers assert on the result before using it.
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = FindRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), caption, 2);
  if (!row.isValid()) return nullptr;
  QTreeView& view = *tree.Tree();
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Frame*>(form.GetActiveFrame());
}

// Pointers to model objects taken before this call must not be used after it, because the project
// they belong to is replaced. The tests fetch everything again through the accessors and OpenRow.
void SaveAndReopen(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  // The file name has to be queued before the save, which asks for it through the scripted dialog.
  dialogs.names.push_back(file);
  ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
  // A new project in between makes sure that what is checked later comes from the file and not
  // from objects still in memory.
  form.FileNewExecute(nullptr);
  QrbTest::Pump();
  form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
  QrbTest::Pump();
  form.TreeFrame()->Refresh();
  QrbTest::Pump();
}

// The log names no missing definition and no exception.
void ExpectNoErrorLine(QrbTest::LogCapture& log) {
  // Checks each line separately, so a failure prints the full offending log line, and all such
  // lines are reported, not just the first.
  for (const std::wstring& line : log.Texts()) {
    EXPECT_EQ(line.find(L"NOT found"), std::wstring::npos) << Platform::ToUtf8(line);
    EXPECT_EQ(line.find(L"Exception"), std::wstring::npos) << Platform::ToUtf8(line);
  }
}

void Grab(TMPMainForm& form, const char* name) {
  // The name replaces %1 in the output path. A picture that cannot be saved fails the test but
  // lets it run on.
  EXPECT_TRUE(form.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// The steps build on each other: function, input, sources, level change, undo, then reload. Source
// counts are compared with the number found at the start, so the test does not depend on how many
// sources a new input brings.
TEST(MixplanSOFsFrame, SourcesWaitForAnInputAreLevelledUndoneShownByThemselvesSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("sofs.qp9").string());
  bool reopened = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1280, 800);
    form.show();
    // Keyboard focus takes effect only in the active window; the setFocus calls and key strokes
    // further down rely on this.
    QApplication::setActiveWindow(&form);
    QrbTest::Pump();
    auto* frame = OpenRow<Mixplan::TSOFsFrm>(form, L"Super Output Functions");
    ASSERT_NE(frame, nullptr) << "the row shows the super output functions frame";
    auto* list = frame->findChild<QTreeView*>(QStringLiteral("VSTSuperOutputFcts"));
    auto* inputList = frame->findChild<QTreeView*>(QStringLiteral("Inputs"));
    auto* sourceList = frame->findChild<QTreeView*>(QStringLiteral("Sources"));
    QWidget* detail = frame->findChild<QWidget*>(QStringLiteral("PanelSOFDetail"));
    // The functions' menu: Add, Remove, Copy, Paste and the right-channel commands, no Cut.
    {
      Mixplan::TListPagesFrm::TPage* page = frame->FunctionPage();
      ASSERT_TRUE(page && page->popup);
      QStringList items;
      // Separators have no text of their own and are skipped, so the joined string holds commands
      // only, in menu order.
      for (QAction* action : page->popup->actions())
        if (!action->isSeparator()) items << action->text();
      EXPECT_EQ(items.join(QLatin1Char('|')),
                QStringLiteral("Add|Remove|Copy|Paste|Make right Ch OF from previous|Add right Ch OF from this"));
      // The tree's own actions are checked too, since a command could be attached there without
      // showing in the popup menu.
      for (QAction* action : page->tree->actions()) EXPECT_NE(action->text(), QStringLiteral("Cut"));
    }
    QWidget* sourceButtons = frame->findChild<QWidget*>(QStringLiteral("PanelConditionButtons"));
    ASSERT_TRUE(list && inputList && sourceList && detail && sourceButtons);
    for (const QString& caption : {QStringLiteral("Super Output Functions"), QStringLiteral("Edit Super Output Function"),
                                   QStringLiteral("Inputs:"), QStringLiteral("Conditional Sources:")}) {
      bool found = false;
      // The title must match on a group box that is also visible; a hidden one with the right
      // title does not count.
      for (QGroupBox* group : frame->findChildren<QGroupBox*>()) found = found || (group->title() == caption && group->isVisible());
      EXPECT_TRUE(found) << caption.toStdString();
    }
    EXPECT_TRUE(inputList->isVisible() && sourceList->isVisible()) << "the three lists side by side";
    EXPECT_FALSE(detail->isEnabled()) << "no function yet";
    EXPECT_FALSE(sourceButtons->isEnabled()) << "no input yet";
    Mixplan::TListPagesFrm::TPage* functions = frame->FunctionPage();
    Mixplan::TListPagesFrm::TPage* inputs = frame->InputPage();
    Mixplan::TListPagesFrm::TPage* sources = frame->SourcePage();

    Click(ButtonOf(*functions, QStringLiteral("Add")));
    ASSERT_NE(SuperFct(form, 0), nullptr);
    ClickRow(list, 0);
    EXPECT_TRUE(detail->isEnabled());
    EXPECT_EQ(frame->GetFrameCaption(), functions->controller->GetCaption());
    ASSERT_NE(frame->Audio(), nullptr);
    // The two pointers may be of different interface types, so both are cast to the same base
    // before their identity is compared.
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(frame->Audio()), dynamic_cast<Bo_ns::IBlockObject*>(Device(form)->GetAudio()));
    ASSERT_GT(inputList->model()->rowCount(), 0);
    // The first input comes selected with the function: taken off, the source buttons wait.
    inputs->controller->ClearSelection(true);
    inputs->controller->UpdateGUI(true);
    QrbTest::Pump();
    ASSERT_EQ(inputs->controller->GetSelectedCount(), 0u);
    EXPECT_FALSE(sourceButtons->isEnabled()) << "the source buttons wait for an input";
    // The view's own selection is cleared as well. If row 0 were still selected there, clicking it
    // would change nothing, no selection signal would be sent and the controller would stay empty.
    inputList->selectionModel()->clear();
    ClickRow(inputList, 0);
    EXPECT_EQ(inputs->controller->GetSelectedCount(), 1u);
    EXPECT_TRUE(sourceButtons->isEnabled());

    // The label typed in "Label:" names the function.
    QLineEdit* label = functions->label;
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->maxLength(), 16);
    label->setFocus();
    // Selecting the whole text makes the typing replace a label already there instead of adding to
    // it.
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("Air Light"));
    // Return finishes the edit; the next check reads the label from the model, not from the field.
    QTest::keyClick(label, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(SuperFct(form, 0)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Air Light");

    // A second source through "Add...", then both set "Off" in one step and taken back.
    ASSERT_NE(FirstInput(form), nullptr);
    // The loop below reads sources 0 and 1, so the input must come with at least one source for
    // the added one to make two.
    const std::uint32_t before = FirstInput(form)->Size();
    Click(ButtonOf(*sources, QStringLiteral("Add...")));
    ASSERT_EQ(FirstInput(form)->Size(), before + 1);
    ClickRow(sourceList, 0);
    ClickRow(sourceList, 1, Qt::ShiftModifier);
    ASSERT_EQ(sources->controller->GetSelectedCount(), 2u);
    const std::int32_t level = LevelOf(FirstInput(form)->GetByIndex(1));
    // If the second source were already at -101, the level action would not change it and the undo
    // check would prove nothing.
    ASSERT_NE(level, -101);
    // Counted right before the action, so the difference belongs to it alone: with 5 steps before,
    // there must be 6 after for two changed sources, and 5 again after Ctrl+Z.
    std::size_t steps = Steps(form);
    EXPECT_NE(ButtonOf(*sources, QStringLiteral("Set Level to 0 dB")), nullptr);
    Click(ButtonOf(*sources, QStringLiteral("Set Level to \"Off\"")));
    for (std::uint32_t i = 0; i < 2; ++i) EXPECT_EQ(LevelOf(FirstInput(form)->GetByIndex(i)), -101) << i;
    EXPECT_EQ(Steps(form), steps + 1) << "one step for both";
    Grab(form, "mixplan-sofs-frame");
    // The key must reach the list: a line edit with the focus would handle Ctrl+Z itself and undo
    // its own text.
    sourceList->setFocus();
    QTest::keyClick(sourceList, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(Steps(form), steps);
    EXPECT_EQ(LevelOf(FirstInput(form)->GetByIndex(1)), level) << "Ctrl+Z took the level back";
    EXPECT_EQ(FirstInput(form)->Size(), before + 1) << "the added source stays";

    // A source shown by itself: its function, its input and the source selected.
    Bo_ns::IBlockObject* source = FirstInput(form)->GetByIndex(1);
    ClickRow(list, 0);
    frame->SelectObject(source);
    QrbTest::Pump();
    EXPECT_EQ(functions->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(SuperFct(form, 0)));
    EXPECT_EQ(inputs->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(FirstInput(form)));
    // Two sources were selected for the level action, so a count of one shows that SelectObject
    // replaces the selection rather than adding to it.
    ASSERT_EQ(sources->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(sources->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(source));
    EXPECT_TRUE(sourceButtons->isEnabled());

    SaveAndReopen(form, dialogs, file);
    // Frame and lists are looked up again after the reload instead of reusing the earlier
    // pointers.
    frame = OpenRow<Mixplan::TSOFsFrm>(form, L"Super Output Functions");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->findChild<QTreeView*>(QStringLiteral("VSTSuperOutputFcts"))->model()->rowCount(), 1);
    ClickRow(frame->findChild<QTreeView*>(QStringLiteral("VSTSuperOutputFcts")), 0);
    EXPECT_EQ(frame->FunctionPage()->label->text(), QStringLiteral("Air Light"));
    ClickRow(frame->findChild<QTreeView*>(QStringLiteral("Inputs")), 0);
    ASSERT_NE(FirstInput(form), nullptr);
    EXPECT_EQ(FirstInput(form)->Size(), before + 1);
    // A lower bound, because the view may show rows beyond the sources held by the model.
    EXPECT_GE(frame->findChild<QTreeView*>(QStringLiteral("Sources"))->model()->rowCount(), static_cast<int>(before + 1));
    // Left, the frame forgets its audio system and empties its lists; shown again, it finds them.
    auto* functionList = frame->findChild<QTreeView*>(QStringLiteral("VSTSuperOutputFcts"));
    // Must be set before leaving, or the null found after ExitFrame would say nothing.
    ASSERT_NE(frame->Audio(), nullptr);
    frame->ExitFrame();
    QrbTest::Pump();
    EXPECT_EQ(frame->Audio(), nullptr);
    EXPECT_EQ(functionList->model()->rowCount(), 0);
    frame->InitFrame();
    QrbTest::Pump();
    EXPECT_NE(frame->Audio(), nullptr);
    EXPECT_EQ(functionList->model()->rowCount(), 1);
    // The same through the tree: another row, then this one again.
    ASSERT_NE(OpenRow<Mixplan::TControlLinkFrm>(form, L"Control Links"), nullptr);
    frame = OpenRow<Mixplan::TSOFsFrm>(form, L"Super Output Functions");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->Audio(), nullptr);
    EXPECT_EQ(frame->findChild<QTreeView*>(QStringLiteral("VSTSuperOutputFcts"))->model()->rowCount(), 1);
    // Reached only if no fatal assertion in the lambda returned early.
    reopened = true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(reopened);
  // Read after the program has ended, so lines logged during start and shutdown are covered as
  // well.
  ExpectNoErrorLine(log);
}

// Follows the same course as the test above, with links in place of functions and conditions in
// place of sources. Both pages name their add button "BtnECA_ADD"; the page passed to NamedButton
// decides which one is clicked.
TEST(MixplanControlLinkFrame, LinksAndConditionsAddedSelectedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("controllinks.qp9").string());
  bool reopened = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    // A MADI unit and a master fader unit, whose keys the conditions trigger on.
    Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
    // Both insertions and the property change lie between BeginEdit and EndEdit, so they are
    // closed together under one name.
    undo->BeginEdit();
    auto* madi = QrbTest::InsertSampleUnit(Device(form), QrbTest::kSampleMADI64, 30, L"MADI A");
    auto* faders = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(Device(form), QrbTest::kSampleFader4, 41, L"Desk faders"));
    // The operands are checked from left to right, so faders is known to be valid before its
    // property is set. The property must actually change: a unit already holding 255 would fail
    // here.
    ASSERT_TRUE(madi && faders && faders->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED);
    undo->EndEdit(L"Insert Units");
    form.TreeFrame()->Refresh();
    form.resize(1280, 800);
    form.show();
    QApplication::setActiveWindow(&form);
    QrbTest::Pump();
    auto* frame = OpenRow<Mixplan::TControlLinkFrm>(form, L"Control Links");
    ASSERT_NE(frame, nullptr) << "the row shows the control links frame";
    EXPECT_EQ(frame->GetFrameCaption(), frame->LinkPage()->controller->GetCaption());
    EXPECT_TRUE(QString::fromStdWString(frame->GetFrameCaption()).endsWith(QStringLiteral("Control Links")));
    ASSERT_NE(frame->Logic(), nullptr);
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(frame->Logic()), dynamic_cast<Bo_ns::IBlockObject*>(Device(form)->GetLogic()));
    auto* list = frame->findChild<QTreeView*>(QStringLiteral("VSTCLs"));
    auto* conditionList = frame->findChild<QTreeView*>(QStringLiteral("Conditions"));
    ASSERT_TRUE(list && conditionList);
    EXPECT_TRUE(conditionList->isVisible());
    for (const char* name : {"GroupBoxCL", "GroupBoxCLDetail", "PanelCLEdit", "Panel2"}) {
      QWidget* shown = frame->findChild<QWidget*>(QString::fromLatin1(name));
      EXPECT_TRUE(shown && shown->isVisible()) << name;
    }
    Mixplan::TListPagesFrm::TPage* links = frame->LinkPage();
    Mixplan::TListPagesFrm::TPage* conditions = frame->ConditionPage();
    EXPECT_EQ(NamedButton(*conditions, "BtnECA_ADD")->text(), QStringLiteral("Add Source"));
    EXPECT_EQ(NamedButton(*conditions, "BtnECA_DEL")->text(), QStringLiteral("Remove Source"));

    // Two links; two conditions on the first through the conditions' "Add".
    for (int i = 0; i < 2; ++i) Click(NamedButton(*links, "BtnECA_ADD"));
    ASSERT_EQ(Links(form)->Size(), 2u);
    // Conditions are added to the selected link, so the first one is chosen before the condition
    // buttons are used.
    ClickRow(list, 0);
    for (int i = 0; i < 2; ++i) {
      Click(NamedButton(*conditions, "BtnECA_ADD"));
      // The logic sources window, if there is one, is hidden after each addition so that clicks
      // and focus stay with the main form.
      if (Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources()) window->hide();
      QrbTest::Pump();
    }
    ASSERT_EQ(Link(form, 0)->GetConditions()->Size(), 2u);
    EXPECT_EQ(NamedButton(*conditions, "BtnECA_ADD")->text(), QStringLiteral("Add Source")) << "kept after updates";
    // The list has one row more than the model has conditions: 2 conditions give 3 rows, and after
    // the undo and reload 1 condition gives 2.
    EXPECT_EQ(conditionList->model()->rowCount(), 3) << "two conditions and the drop row";
    EXPECT_TRUE(frame->LinkEditors()->IsActive());
    EXPECT_TRUE(frame->ConditionEditors()->IsActive());
    EXPECT_EQ(frame->LinkEditors()->GetDataSource(), links->controller);
    EXPECT_EQ(frame->ConditionEditors()->GetDataSource(), conditions->controller);

    // Two links selected: no conditions.
    ClickRow(list, 0);
    ClickRow(list, 1, Qt::ShiftModifier);
    ASSERT_EQ(links->controller->GetSelectedCount(), 2u);
    EXPECT_EQ(conditions->controller->GetContext(), nullptr) << "no conditions for two links";

    // A condition shown by itself selects its link.
    Bo_ns::IBlockObject* condition = Link(form, 0)->GetConditions()->GetByIndex(1);
    frame->SelectObject(condition);
    QrbTest::Pump();
    ASSERT_EQ(links->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(links->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(Link(form, 0)));
    ASSERT_EQ(conditions->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(conditions->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(condition));
    // The link's and the condition's editors come from the sample's frames of their classes.
    const auto labelled = [](QWidget* panel, const QString& text) {
      if (!panel) return false;
      for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(text)) return true;
      return false;
    };
    EXPECT_TRUE(labelled(frame->findChild<QWidget*>(QStringLiteral("PanelCLEdit")), QStringLiteral("Remote IP address")));
    EXPECT_TRUE(labelled(frame->findChild<QWidget*>(QStringLiteral("Panel2")), QStringLiteral("Condition")));
    Grab(form, "mixplan-control-link-frame");

    // Ctrl+Z takes the second condition back.
    const std::size_t steps = Steps(form);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(Steps(form), steps - 1);
    ASSERT_EQ(Link(form, 0)->GetConditions()->Size(), 1u);

    SaveAndReopen(form, dialogs, file);
    frame = OpenRow<Mixplan::TControlLinkFrm>(form, L"Control Links");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(Links(form)->Size(), 2u);
    ClickRow(frame->findChild<QTreeView*>(QStringLiteral("VSTCLs")), 0);
    EXPECT_EQ(frame->findChild<QTreeView*>(QStringLiteral("Conditions"))->model()->rowCount(), 2)
        << "the condition and the drop row";
    auto* linkList = frame->findChild<QTreeView*>(QStringLiteral("VSTCLs"));
    // Kept as the reference for the checks after leaving and returning. It may be larger than the
    // two links, so the later comparisons use this number and not 2.
    const int linkRows = linkList->model()->rowCount();
    ASSERT_GE(linkRows, 2);
    ASSERT_NE(frame->Logic(), nullptr);
    frame->ExitFrame();
    QrbTest::Pump();
    // Both editor panels must let go when the frame is left, along with the logic and the rows.
    EXPECT_FALSE(frame->LinkEditors()->IsActive());
    EXPECT_FALSE(frame->ConditionEditors()->IsActive());
    // Left, the frame forgets the device logic and empties its lists; shown again, it finds them.
    EXPECT_EQ(frame->Logic(), nullptr);
    EXPECT_EQ(linkList->model()->rowCount(), 0);
    frame->InitFrame();
    QrbTest::Pump();
    EXPECT_NE(frame->Logic(), nullptr);
    EXPECT_EQ(linkList->model()->rowCount(), linkRows);
    EXPECT_TRUE(frame->LinkEditors()->IsActive());
    // The same through the tree: another row, then this one again.
    ASSERT_NE(OpenRow<Mixplan::TSOFsFrm>(form, L"Super Output Functions"), nullptr);
    frame = OpenRow<Mixplan::TControlLinkFrm>(form, L"Control Links");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->Logic(), nullptr);
    EXPECT_EQ(frame->findChild<QTreeView*>(QStringLiteral("VSTCLs"))->model()->rowCount(), linkRows);
    reopened = true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(reopened);
  ExpectNoErrorLine(log);
}

}  // namespace SOFControlLinkFramesCase

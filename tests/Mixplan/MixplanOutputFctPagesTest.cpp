// The output functions of a device as a user reaches them from the project tree: the device's
// "Output Functions" row shows the functions and, on the next tab, the conditions of the selected
// one with their editors below. Two functions added with the page's button, the right-channel
// twin of the first inserted below it, two conditions added and a source chosen for one (as the
// audio source window answers a pick), Level2 set to 0 dB over the three conditions as one step,
// undone with Ctrl+Z; saved, reopened and shown again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "support/LogCapture.h"

namespace outputfctpages {

// Looked up again on each call instead of being kept, because the test replaces the active project
// with New and Open. Null without a main form, which the helpers below pass on.
Mpd_ns::IMPProject* ActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

Mpd_ns::IBaseDevice* FirstDevice() {
  Mpd_ns::IMPProject* project = ActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Yields null as soon as one link is missing: no project, no device at index 0, or a device
// without audio. The vector belongs to the current project, so the test fetches it anew after
// reopening.
Bo_ns::IBOBaseVector* Functions() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  return device && device->GetAudio() ? device->GetAudio()->GetOutputFcts() : nullptr;
}

// An index at or past the end gives null instead of reaching into the vector. The test
// dereferences the result directly, so it asserts the size first.
Mpd_ns::IOutputFct* Function(std::uint32_t index) {
  Bo_ns::IBOBaseVector* functions = Functions();
  return functions && index < functions->Size() ? dynamic_cast<Mpd_ns::IOutputFct*>(functions->GetByIndex(index))
                                                : nullptr;
}

// Depth-first search: a row's caption is compared, then its whole subtree is searched before the
// next sibling. Starting at depth 0 and descending while depth is below 4, it compares captions
// down to five levels under the starting parent. An invalid index means no match.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanded and pumped before the rows are counted, so that rows which appear on expansion are
  // seen. The branches stay open, and they have to: visualRect() is empty for a row under a
  // collapsed parent, and OpenRow clicks at that rectangle.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 4) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The search covers what lies below the tree's first top-level row; the caption of that row itself
// is not compared. Null means either that no row has the caption or that the click brought up a
// frame of another type.
Mixplan::TListPagesFrm* OpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect() is in viewport coordinates, so a row scrolled out of view would have its centre
  // outside the area that takes the click.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

void ClickListRow(Mixplan::TListPagesFrm::TPage& page, int row, Qt::KeyboardModifiers modifiers = {}) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  // A failed assertion here returns from this helper and not from the test, which goes on with the
  // old selection. The tests' own assertions after a click have to catch that.
  ASSERT_TRUE(index.isValid()) << row;
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Captions are compared whole and without their mnemonic mark, so "Add" matches "&Add" but not
// "Add Source". text() returns a copy, so removing the mark leaves the button as it is. Without a
// match the captions at hand are reported and null is returned, which Click turns into a failure
// of its own.
QPushButton* ButtonOf(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  for (QPushButton* button : page.buttons)
    if (button->text().remove(QLatin1Char('&')) == caption) return button;
  QStringList captions;
  for (QPushButton* button : page.buttons) captions << button->text();
  ADD_FAILURE() << "no \"" << caption.toStdString() << "\" among: " << captions.join(QStringLiteral(", ")).toStdString();
  return nullptr;
}

void Click(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  // The buttons follow the controllers in the idle update, four times a second.
  if (!button->isEnabled()) QrbTest::Pump(300);
  // A disabled button ignores the click, and the test would then fail later on a count that did
  // not change. Checked here, the failure names the button.
  ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// An input of the device's stage box.
Mpd_ns::TAudioID StageInput() {
  Mpd_ns::TAudioID found(ActiveProject(), 0u);
  Mpd_ns::IBaseDevice* device = FirstDevice();
  // Probes the unit numbers 2 to 63 and passes over those without a unit or channels. Both loops
  // also test IsAssigned(), so the first hit ends the search in both.
  for (std::uint32_t id = 2; device && id < 64 && !found.IsAssigned(); ++id) {
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(id);
    Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t i = 0; channels && i < channels->Size() && !found.IsAssigned(); ++i) {
      auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels->GetByIndex(i));
      if (!channel) continue;
      Mpd_ns::TAudioID first = channel->GetAudioID(0);
      // Takes the first channel whose ID at index 0 is assigned and not an output. If there is
      // none, the ID is returned as constructed, so the caller asserts IsAssigned() before using
      // it.
      if (!first.IsOutput() && first.IsAssigned()) found.AssignFrom(&first);
    }
  }
  return found;
}

void SaveGrabOf(QWidget& window, const char* name) {
  // The adjacent literals join at compile time and %1 takes the name: "mixplan-sof-sources" ends
  // up as "/mixplan-sof-sources.png" in the output folder. save() picks the format from the suffix
  // and returns false when it cannot write.
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

std::int32_t Level2(Mpd_ns::IOutputFct* function, std::uint32_t index) {
  auto* condition = dynamic_cast<Mpd_ns::IMPObject*>(function->GetConditions()->GetByIndex(index));
  // 999 lies outside the range of an Int8, so it cannot be mistaken for a stored level: a
  // condition of the wrong type fails the comparison with 0 or -101.
  return condition ? condition->AsPM()->GetPropertyInt8(L"Level2") : 999;
}

TEST(MixplanOutputFctPages, OutputFunctionsAndConditionsAreEditedOnTheirPagesUndoneSavedAndReopened) {
  // These helpers are declared ahead of RunProgram so that they outlive the form and everything
  // the lambda does; the log is still read after the program has ended.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("outputfcts.qp9").string());
  // An ASSERT inside the lambda leaves the lambda alone, so the checks on the exit code and the
  // log still run after a failure.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 2));
    ASSERT_NE(Functions(), nullptr);
    // The exact counts further down, 2 after two clicks and 3 with the twin, rest on this empty
    // start.
    ASSERT_EQ(Functions()->Size(), 0u);
    form.TreeFrame()->Refresh();
    form.resize(1280, 820);
    form.show();
    form.activateWindow();
    // setFocus() takes effect only in an active window, and the Ctrl+Z further down is sent to the
    // focused list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Bo_ns::IUndoManager* undo = ActiveProject()->GetUndoManager();

    Mixplan::TListPagesFrm* frame = OpenRow(form, QStringLiteral("Output Functions"));
    ASSERT_NE(frame, nullptr) << "the device's output functions row shows a list page";
    ASSERT_EQ(frame->PageCount(), 2u);
    Mixplan::TListPagesFrm::TPage& list = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& grid = frame->Page(1);
    ASSERT_NE(list.controller, nullptr);
    ASSERT_NE(grid.controller, nullptr);
    EXPECT_EQ(QString::fromStdWString(list.controller->GetCaption()).endsWith(QStringLiteral(", Output Functions")), true);

    // Two functions, then the right-channel twin of the first below it.
    Click(ButtonOf(list, QStringLiteral("Add")));
    Click(ButtonOf(list, QStringLiteral("Add")));
    ASSERT_EQ(Functions()->Size(), 2u);
    ASSERT_EQ(list.tree->model()->rowCount(), 2);
    // Labelled before the twin is made, because the twin's label is derived from it: "Mic L"
    // becomes "Mic R".
    Function(0)->AsMPO()->AsEO()->SetLabel(L"Mic L");
    ClickListRow(list, 0);
    Bo_ns::IUndoStep* beforeTwin = undo->GetLastStep();
    Click(ButtonOf(list, QStringLiteral("Add right Ch OF from this")));
    ASSERT_EQ(Functions()->Size(), 3u);
    EXPECT_NE(undo->GetLastStep(), beforeTwin);
    // Index 1 is the twin, directly below its source; the function added second has moved on to
    // index 2.
    EXPECT_EQ(Function(1)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Mic R");
    EXPECT_EQ(list.tree->model()->rowCount(), 3);
    EXPECT_EQ(list.tree->model()->data(list.tree->model()->index(1, 1)).toString(), QStringLiteral("Mic R"));

    // The conditions of the first function: two added; a source chosen for the second as the
    // audio source window answers a pick.
    ClickListRow(list, 0);
    // The conditions below the function's edit group, beside the list.
    ASSERT_TRUE(grid.tree->isVisible());
    auto* conditions = dynamic_cast<Qrbobjedit::TEditControllerOutputFctConds*>(grid.controller);
    ASSERT_NE(conditions, nullptr);
    // Shows that the conditions page has followed the click in the function list. What is added
    // next would otherwise go to another function.
    ASSERT_EQ(conditions->GetOutputFct(), Function(0));
    ASSERT_EQ(grid.tree->model()->data(grid.tree->model()->index(0, 1)).toString(), QStringLiteral("(Default)"));
    Click(ButtonOf(grid, QStringLiteral("Add Source")));
    Click(ButtonOf(grid, QStringLiteral("Add Source")));
    Mpd_ns::IOutputFct* first = Function(0);
    // A new function already has its "(Default)" condition, so two added sources make three.
    ASSERT_EQ(first->GetConditions()->Size(), 3u);
    // The chosen source's ID lives only as long as the project it belongs to.
    QString sourceText;
    {
      Mpd_ns::TAudioID input = StageInput();
      ASSERT_TRUE(input.IsAssigned());
      ClickListRow(grid, 1);
      // Stands in for the source window without opening it: the parameters and the source object
      // are filled in by hand, then go through the controller's usual two stages. QueryDropHandler
      // sets Accept, and DoDragDrop carries the assignment out.
      Qrbobjedit::TQRBEditCtrlDragObject* answer = conditions->CreateActionParams(0, nullptr, false, true);
      ASSERT_NE(answer, nullptr);
      answer->SetParam(L"AssignDirect", true);
      answer->SetParam(L"DropProperty", std::wstring(L"Source1"));
      // The ID is passed by address, so it has to stay alive while the action is in use; Reset()
      // runs before the block ends.
      answer->AddSrcObject(&input, false, nullptr);
      conditions->QueryDropHandler(answer);
      ASSERT_TRUE(answer->Accept);
      EXPECT_TRUE(conditions->DoDragDrop(answer, -1, -1));
      answer->Reset();
      QrbTest::Pump();
      // The expected text comes from the ID itself, not from a fixed name. It is kept as a string
      // outside the block because it is compared again after reopening, when this ID is gone.
      sourceText = QString::fromStdWString(input.GetEditText());
      EXPECT_EQ(grid.tree->model()->data(grid.tree->model()->index(1, 2)).toString(), sourceText);
    }

    // Level2 to 0 dB over the three conditions, one step; Ctrl+Z takes it back.
    for (std::uint32_t i = 0; i < 3; ++i)
      dynamic_cast<Mpd_ns::IMPObject*>(first->GetConditions()->GetByIndex(i))->AsPM()->SetPropertyInt8(L"Level2", -101);
    // The levels were written straight to the objects, past the controller, so the list is told to
    // update. Starting all three at -101, shown as "Off", makes the step to 0 a real change for
    // each and gives the undo a known value to return to.
    grid.controller->UpdateObjectsList();
    QrbTest::Pump();
    ClickListRow(grid, 0);
    ClickListRow(grid, 2, Qt::ShiftModifier);
    ASSERT_EQ(grid.controller->GetSelectedCount(), 3u);
    // Taken after the direct writes above, so that the comparison concerns the button's action
    // alone.
    Bo_ns::IUndoStep* beforeLevel = undo->GetLastStep();
    Click(ButtonOf(grid, QStringLiteral("Set Level2 to \"0dB\"")));
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Level2(first, i), 0) << i;
    Bo_ns::IUndoStep* levelStep = undo->GetLastStep();
    EXPECT_NE(levelStep, beforeLevel);
    EXPECT_EQ(grid.tree->model()->data(grid.tree->model()->index(2, 7)).toString(), QStringLiteral("0 dB"));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    SaveGrabOf(form, "mixplan-outputfct-conditions");
    grid.tree->setFocus();
    QTest::keyClick(grid.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Level2(first, i), -101) << "undone " << i;
    // With a step for each condition, one Ctrl+Z would have left two of them on top of this one.
    EXPECT_EQ(undo->GetLastStep(), beforeLevel) << "one step";
    EXPECT_EQ(grid.tree->model()->data(grid.tree->model()->index(2, 7)).toString(), QStringLiteral("Off"));

    // The super output functions: one added; its inputs on the next tab, the conditional
    // sources of its first input on the last.
    Mixplan::TListPagesFrm* supers = OpenRow(form, QStringLiteral("Super Output Functions"));
    ASSERT_NE(supers, nullptr) << "the device's super output functions row shows a list page";
    ASSERT_EQ(supers->PageCount(), 3u);
    Click(ButtonOf(supers->Page(0), QStringLiteral("Add")));
    ASSERT_EQ(supers->Page(0).tree->model()->rowCount(), 1);
    // The three pages form a chain: the selected function fills the inputs, the selected input
    // fills the sources. Each tab is brought to the front before a row on it is clicked, since the
    // click needs a visible row.
    ClickListRow(supers->Page(0), 0);
    supers->Tabs()->setCurrentIndex(1);
    QrbTest::Pump();
    ASSERT_GT(supers->Page(1).tree->model()->rowCount(), 0) << "the new function's inputs";
    ClickListRow(supers->Page(1), 0);
    supers->Tabs()->setCurrentIndex(2);
    QrbTest::Pump();
    ASSERT_GT(supers->Page(2).tree->model()->rowCount(), 0);
    EXPECT_EQ(supers->Page(2).tree->model()->data(supers->Page(2).tree->model()->index(0, 1)).toString(),
              QStringLiteral("(Default)"));
    // The frame is named by its function list, whatever list was used last.
    EXPECT_EQ(supers->GetFrameCaption(), supers->Page(0).controller->GetCaption());
    EXPECT_TRUE(QString::fromStdWString(supers->GetFrameCaption()).endsWith(QStringLiteral("Super Output Functions")));
    // The button states are refreshed about every 250 ms, so 300 ms lets one refresh pass before
    // isEnabled() is read.
    QrbTest::Pump(300);
    QPushButton* addSource = ButtonOf(supers->Page(2), QStringLiteral("Add..."));
    ASSERT_NE(addSource, nullptr);
    EXPECT_TRUE(addSource->isEnabled()) << "a source can be added below the limit";
    SaveGrabOf(form, "mixplan-sof-sources");

    // Saved, reopened, shown again.
    dialogs.names.push_back(file);
    // trigger() runs the connected handlers at once, so the file name has to be queued before it;
    // the same holds for opening.
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // An empty project in between ensures that the functions found afterwards come from the file.
    // Pointers into the old project, such as first and undo, are not used from here on.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Waits for the three functions to appear, for at most 100 rounds of 20 ms, about two seconds.
    // Running out is no failure in itself; the assertions below report it.
    for (int i = 0; i < 100 && !(Functions() && Functions()->Size() == 3); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(Functions(), nullptr);
    ASSERT_EQ(Functions()->Size(), 3u);
    EXPECT_EQ(Function(0)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Mic L");
    EXPECT_EQ(Function(1)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Mic R");
    ASSERT_EQ(Function(0)->GetConditions()->Size(), 3u);
    // The undone value and not the 0 dB in between: the file holds the state after Ctrl+Z.
    EXPECT_EQ(Level2(Function(0), 2), -101);
    frame = OpenRow(form, QStringLiteral("Output Functions"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Page(0).tree->model()->rowCount(), 3);
    ClickListRow(frame->Page(0), 0);
    ASSERT_EQ(frame->Page(1).tree->model()->rowCount(), 4) << "three conditions and the drop row";
    EXPECT_EQ(frame->Page(1).tree->model()->data(frame->Page(1).tree->model()->index(1, 2)).toString(),
              sourceText);
    SaveGrabOf(form, "mixplan-outputfct-reopened");
  });
  EXPECT_EQ(exitCode, 0);
  // The capture began before the program started, so this covers the whole run, saving and
  // reopening included.
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace outputfctpages

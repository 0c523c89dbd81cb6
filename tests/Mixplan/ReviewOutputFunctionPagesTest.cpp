// The output functions of a device as a user reaches them: the device's "Output Functions" row in
// the project tree, the page's buttons, its popup menu and the list's keys. At the device's limit
// Add is off and the twin insert tells the user; a removal frees a place that Ctrl+C and Ctrl+V
// fill again, Ctrl+Z takes the paste back; the popup's "Make right Ch OF from previous" makes the
// second function the first one's twin; saved, reopened and shown again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "support/LogCapture.h"

namespace reviewofpages {

// Looks the project up again on each call instead of keeping a pointer, so the helpers built on it
// follow a project that FileNew or FileOpen has replaced. Gives null when there is no main form.
Mpd_ns::IMPProject* ReviewProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

Mpd_ns::IBaseDevice* ReviewDevice() {
  Mpd_ns::IMPProject* project = ReviewProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Null at any link of the chain, be it project, device or audio, comes back as null. The wait
// after FileOpen relies on this, because it calls the helper while there may be no loaded device
// yet. The vector is borrowed from the device and must not be kept across a reopen.
Bo_ns::IBOBaseVector* ReviewFunctions() {
  Mpd_ns::IBaseDevice* device = ReviewDevice();
  return device && device->GetAudio() ? device->GetAudio()->GetOutputFcts() : nullptr;
}

// An index past the end or an object of another type gives "(none)", so a wrong count shows up as
// a readable text mismatch instead of a null dereference.
std::wstring ReviewFunctionLabel(std::uint32_t index) {
  Bo_ns::IBOBaseVector* functions = ReviewFunctions();
  auto* function = functions && index < functions->Size()
                       ? dynamic_cast<Mpd_ns::IOutputFct*>(functions->GetByIndex(index))
                       : nullptr;
  return function ? function->AsMPO()->AsEO()->GetLabel()->GetText() : L"(none)";
}

// Depth-first search for an exact caption, where the first match from the top wins. Each visited
// parent is expanded first, because a row under a collapsed parent has no rectangle to click.
// Depth 0 looks at the children of the start row and recursion stops at depth 4, so five levels
// are covered. The result is a plain QModelIndex and has to be used before the model changes.
QModelIndex ReviewFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 4) {
      const QModelIndex found = ReviewFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The search starts below the first top-level row, so that row's own caption is not compared. Null
// means either that no row has the caption or that the click brought up a frame of another type.
Mixplan::TListPagesFrm* ReviewOpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = ReviewFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect is in viewport coordinates, so a row scrolled out of sight would put the click
  // outside the viewport.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

void ReviewClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  // A fatal assertion leaves just this helper; the calling test records the failure and carries on
  // with the row not clicked.
  ASSERT_TRUE(index.isValid()) << row;
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Captions are compared without the mnemonic mark, so "&Add" matches "Add". text() returns a copy,
// which means remove() leaves the button's own caption as it is.
QPushButton* ReviewButton(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  for (QPushButton* button : page.buttons)
    if (button->text().remove(QLatin1Char('&')) == caption) return button;
  ADD_FAILURE() << "no button \"" << caption.toStdString() << "\"";
  return nullptr;
}

// A page without a popup gives null with no failure recorded here, while a missing entry records
// one. Callers assert on the pointer and so catch both cases.
QAction* ReviewMenuEntry(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  if (!page.popup) return nullptr;
  for (QAction* action : page.popup->actions())
    if (action->text().remove(QLatin1Char('&')) == caption) return action;
  ADD_FAILURE() << "no menu entry \"" << caption.toStdString() << "\"";
  return nullptr;
}

// The idle update brings buttons and entries up to date four times a second.
void ReviewSettle() { QrbTest::Pump(300); }

QString ReviewCell(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  return page.tree->model()->data(page.tree->model()->index(row, column)).toString();
}

}  // namespace reviewofpages

using namespace reviewofpages;

TEST(ReviewOutputFunctionPagesProgram, TheLimitButtonsMenuAndKeysUndoSaveAndReopen) {
  // These objects are declared outside the program run because the lambda captures them by
  // reference, and the log is still read after the program has ended.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("review-outputfcts.qp9").string());
  // An ASSERT inside the lambda ends the lambda, not the test, so the exit code and the log are
  // checked even after an early stop.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 2));
    Mpd_ns::IBaseDevice* device = ReviewDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_NE(ReviewFunctions(), nullptr);
    // The device's own limit: three output functions, no prioritisation.
    for (auto [name, value] : {std::pair{L"RESOURCE.ALLOW_OF_PRIORIZATION", 0}, std::pair{L"RESOURCE.MAX_OUTPUT_FCTS", 3},
                               std::pair{L"RESOURCE.MAX_OUTPUT_FCTS_ENH", 3}}) {
      // The overrides go in before the list is opened, so the page meets the device with its limit
      // already in force. A limit of three is small enough to reach with three clicks.
      Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
      item->AsPM()->SetPropertyText(L"Label", name);
      item->AsPM()->SetPropertyInt32(L"Value", value);
    }
    form.TreeFrame()->Refresh();
    form.resize(1280, 820);
    form.show();
    form.activateWindow();
    // Qt matches keyboard shortcuts against the active window, which the Ctrl+C, Ctrl+V and Ctrl+Z
    // steps below depend on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    Mixplan::TListPagesFrm* frame = ReviewOpenRow(form, QStringLiteral("Output Functions"));
    ASSERT_NE(frame, nullptr) << "the device's Output Functions row shows the list";
    Mixplan::TListPagesFrm::TPage& list = frame->Page(0);
    ASSERT_NE(list.controller, nullptr);
    QPushButton* add = ReviewButton(list, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    for (int i = 0; i < 3; ++i) {
      // The idle update comes every 250 ms and the wait lasts 300 ms, so at least one update falls
      // between two clicks. Without it the button could still show the state from before the last
      // insert. The clicks start at 0, 1 and 2 functions, and the check after the loop finds Add
      // off at 3.
      ReviewSettle();
      ASSERT_TRUE(add->isEnabled()) << i;
      QTest::mouseClick(add, Qt::LeftButton);
      QrbTest::Pump();
    }
    ASSERT_EQ(ReviewFunctions()->Size(), 3u);
    ReviewSettle();
    EXPECT_FALSE(add->isEnabled()) << "the limit of three is reached";
    EXPECT_EQ(list.tree->model()->rowCount(), 3);

    // The twin insert at the limit: the message and nothing else.
    dynamic_cast<Mpd_ns::IOutputFct*>(ReviewFunctions()->GetByIndex(0))->AsMPO()->AsEO()->SetLabel(L"Talk L");
    dynamic_cast<Mpd_ns::IOutputFct*>(ReviewFunctions()->GetByIndex(1))->AsMPO()->AsEO()->SetLabel(L"Spare");
    // The labels were set straight on the data objects, so the controller is told to refresh its
    // list before rows are clicked.
    list.controller->UpdateObjectsList();
    ReviewClickRow(list, 0);
    QAction* insertTwin = ReviewMenuEntry(list, QStringLiteral("Add right Ch OF from this"));
    ASSERT_NE(insertTwin, nullptr);
    ReviewSettle();
    ASSERT_TRUE(insertTwin->isEnabled()) << "109 stays enabled at the limit";
    // Empties the record of boxes, so that the single code and text checked below can come from
    // nothing but this trigger.
    boxes.Clear();
    insertTwin->trigger();
    QrbTest::Pump();
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], Qrbobjedit::kMsgMaxOutputFcts);
    EXPECT_EQ(boxes.texts[0], L"Maximum of Output Functions count reached.");
    EXPECT_EQ(ReviewFunctions()->Size(), 3u);

    // Remove the third, then copy the first with Ctrl+C and paste it with Ctrl+V.
    ReviewClickRow(list, 2);
    QPushButton* remove = ReviewButton(list, QStringLiteral("Remove"));
    ASSERT_NE(remove, nullptr);
    ReviewSettle();
    QTest::mouseClick(remove, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(ReviewFunctions()->Size(), 2u);
    ReviewClickRow(list, 0);
    list.tree->setFocus();
    QTest::keyClick(list.tree, Qt::Key_C, Qt::ControlModifier);
    QrbTest::Pump();
    ReviewSettle();
    Bo_ns::IUndoManager* undo = ReviewProject()->GetUndoManager();
    // Taken after Ctrl+C and before Ctrl+V, so the paste is what lies between this step and the
    // comparison after Ctrl+Z.
    Bo_ns::IUndoStep* beforePaste = undo->GetLastStep();
    QTest::keyClick(list.tree, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(ReviewFunctions()->Size(), 3u) << "Ctrl+V pastes the copied function";
    EXPECT_EQ(ReviewFunctionLabel(2), L"Talk L");
    // IDs count from zero and the list's number column from one: the pasted function sits at index
    // 2, takes ID 2, which the removal had freed, and is shown as "3".
    EXPECT_EQ(ReviewFunctions()->GetByIndex(2)->GetID(), 2u);
    EXPECT_EQ(list.tree->model()->rowCount(), 3);
    EXPECT_EQ(ReviewCell(list, 2, 0), QStringLiteral("3"));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    ReviewSettle();
    EXPECT_FALSE(add->isEnabled()) << "the paste filled the limit";
    list.tree->setFocus();
    QTest::keyClick(list.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(ReviewFunctions()->Size(), 2u) << "Ctrl+Z takes the paste back";
    // The same step object is last again, so the undo has moved the history back and not just
    // shortened the vector.
    EXPECT_EQ(undo->GetLastStep(), beforePaste);
    EXPECT_EQ(list.tree->model()->rowCount(), 2);
    ReviewSettle();
    EXPECT_TRUE(add->isEnabled()) << "a place is free again";

    // The popup's twin from the previous function.
    ReviewClickRow(list, 1);
    QAction* makeTwin = ReviewMenuEntry(list, QStringLiteral("Make right Ch OF from previous"));
    ASSERT_NE(makeTwin, nullptr);
    ReviewSettle();
    ASSERT_TRUE(makeTwin->isEnabled());
    makeTwin->trigger();
    QrbTest::Pump();
    // The twin's label is derived from the row above: "Talk L" in row 0 turns "Spare" in row 1
    // into "Talk R".
    EXPECT_EQ(ReviewFunctionLabel(1), L"Talk R");
    // Reads the cell with no UpdateObjectsList call in between, so the menu action itself has to
    // refresh the list.
    EXPECT_EQ(ReviewCell(list, 1, 1), QStringLiteral("Talk R"));
    ReviewClickRow(list, 0);
    ReviewSettle();
    EXPECT_FALSE(makeTwin->isEnabled()) << "no function above the first";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-outputfct-list.png")));

    // Saved, reopened, shown again.
    dialogs.names.push_back(file);
    // The file name is queued before the action is triggered, as the dialog takes its answer from
    // that queue.
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // Replaces the project before opening the file, so the functions found afterwards come from
    // disk. The page, button and undo pointers fetched earlier belong to the old project and are
    // not used from here on.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Polls up to 100 times for 20 ms, about two seconds, and stops as soon as two functions are
    // there. If time runs out, the assertions below report it.
    for (int i = 0; i < 100 && !(ReviewFunctions() && ReviewFunctions()->Size() == 2); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(ReviewFunctions(), nullptr);
    ASSERT_EQ(ReviewFunctions()->Size(), 2u);
    EXPECT_EQ(ReviewFunctionLabel(0), L"Talk L");
    EXPECT_EQ(ReviewFunctionLabel(1), L"Talk R");
    frame = ReviewOpenRow(form, QStringLiteral("Output Functions"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Page(0).tree->model()->rowCount(), 2);
    EXPECT_EQ(ReviewCell(frame->Page(0), 1, 1), QStringLiteral("Talk R"));
    // The page is newly opened, so its buttons need one idle update before their state means
    // anything.
    ReviewSettle();
    EXPECT_TRUE(ReviewButton(frame->Page(0), QStringLiteral("Add"))->isEnabled())
        << "the reopened device keeps its limit of three with two functions";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-outputfct-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
  for (const std::wstring& line : log.Texts())
    EXPECT_EQ(line.find(L"ERROR"), std::wstring::npos) << Platform::ToUtf8(line);
}

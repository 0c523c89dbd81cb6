// The output functions frame in the running program, on a project of a network device where two
// output functions of two conditions each are added through the frame's buttons: the priority panel follows the shown function's
// "Priority" and the device's allowance, "Low" and "High" each store in one step; two functions
// selected leave the conditions empty; a condition shown by itself selects its function; a level
// action on two conditions is one undo step; saved and reopened, the frame shows the priority.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/OutputFctsFrame.h"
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
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "support/MainThreadPump.h"

namespace OutputFctsFrameCase {

using Mixplan::TMPMainForm;

// Expects an active project and is called once BuildProject has succeeded. The lookup is repeated
// on each call because New and Open replace the project.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Bo_ns::IBOBaseVector* Functions(TMPMainForm& form) {
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(Project(form)->GetNetDevices()->GetByIndex(0));
  return device && device->GetAudio() ? device->GetAudio()->GetOutputFcts() : nullptr;
}

// The index must be below the vector's size; the test adds the functions and checks the count
// before it asks for one.
Mpd_ns::IOutputFct* Function(TMPMainForm& form, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IOutputFct*>(Functions(form)->GetByIndex(index));
}

Bo_ns::IQRBPropertyManager* PropertiesOf(Bo_ns::IBlockObject* object) {
  auto* model = object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
  return model ? model->AsPM() : nullptr;
}

// Functions are kept in order of priority: the one of the label.
Bo_ns::IQRBPropertyManager* Labelled(TMPMainForm& form, const std::wstring& label) {
  // The first match wins, so the labels have to be unique, as "Mic A" and "Mic B" are. Searching
  // by label keeps the checks valid when a change of priority moves a function to another index.
  for (std::uint32_t i = 0; i < Functions(form)->Size(); ++i)
    if (Function(form, i)->AsMPO()->AsEO()->GetLabel()->GetText() == label) return Function(form, i)->AsMPO()->AsPM();
  return nullptr;
}

// The index in the vector serves as the row in the list, which holds as long as the list shows the
// functions in the vector's order. -1 stands for an unknown label and has to be ruled out before a
// click.
int RowOf(TMPMainForm& form, const std::wstring& label) {
  for (std::uint32_t i = 0; i < Functions(form)->Size(); ++i)
    if (Function(form, i)->AsMPO()->AsEO()->GetLabel()->GetText() == label) return static_cast<int>(i);
  return -1;
}

// Compared before and after an action: one more means a single step, and the old count after
// Ctrl+Z means that it was taken back.
std::size_t Steps(TMPMainForm& form) { return Project(form)->GetUndoManager()->GetStepCount(); }

bool BuildProject(TMPMainForm& form) { return QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1); }

QPushButton* ButtonOf(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  // Brings the enabled states up to date with the current selection at once, without waiting for
  // the idle update. A disabled button is then returned as null like a missing one, so Click fails
  // in both cases.
  page.binder->Update();
  for (QPushButton* button : page.widget->findChildren<QPushButton*>())
    if (button->text() == caption) return button->isEnabled() ? button : nullptr;
  return nullptr;
}

void Click(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Compares all rows of one level before going deeper, so a match close to the parent wins over one
// further down in an earlier branch. With depth 2, as ShowFrame passes it, the children,
// grandchildren and great-grandchildren are compared.
QModelIndex FindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TProjectNavModel& model = *tree.Model();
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

// Starts at the row of the first device, so an equal caption elsewhere in the tree is not taken.
// The row is made current without a mouse click; the frame is read after the pump, and null also
// covers an active frame of another type.
Mixplan::TOutputFctsFrm* ShowFrame(TMPMainForm& form) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = FindRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), L"Output Functions", 2);
  if (!row.isValid()) return nullptr;
  tree.Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TOutputFctsFrm*>(form.GetActiveFrame());
}

void ClickRow(QTreeView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = view->model()->index(row, 0);
  // The click position comes from visualRect(), which is relative to the viewport, so the row is
  // scrolled into view first.
  view->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
  QrbTest::Pump();
}

TEST(MixplanOutputFctsFrame, PriorityConditionsAndLevelsEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("outputfcts.qp9").string());
  // Set by the last statement of the lambda. An ASSERT leaves just the lambda, so this flag tells
  // afterwards whether the run got to its end.
  bool reopened = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(BuildProject(form));
    form.TreeFrame()->Refresh();
    form.resize(1280, 800);
    form.show();
    QrbTest::Pump();
    Mixplan::TOutputFctsFrm* frame = ShowFrame(form);
    ASSERT_NE(frame, nullptr);
    // The widgets are found by object name, and findChild() gives null for an unknown one; the
    // assertion below covers all five before they are used.
    auto* list = frame->findChild<QTreeView*>(QStringLiteral("VSTOutputFcts"));
    auto* conditions = frame->findChild<QTreeView*>(QStringLiteral("Conditions"));
    auto* high = frame->findChild<QRadioButton*>(QStringLiteral("rbPrioHigh"));
    auto* low = frame->findChild<QRadioButton*>(QStringLiteral("rbPrioLow"));
    QWidget* prio = frame->findChild<QWidget*>(QStringLiteral("PanelOFPrio"));
    ASSERT_TRUE(list && conditions && high && low && prio);
    EXPECT_TRUE(conditions->isVisible()) << "the conditions beside the list";
    EXPECT_GE(conditions->minimumHeight(), 60);
    // Two functions through "Add", two conditions each through "Add Source".
    Mixplan::TListPagesFrm::TPage* functions = frame->FunctionPage();
    Mixplan::TListPagesFrm::TPage* conds = frame->ConditionPage();
    for (int i = 0; i < 2; ++i) {
      Click(ButtonOf(*functions, QStringLiteral("Add")));
      ASSERT_EQ(Functions(form)->Size(), static_cast<std::uint32_t>(i + 1));
      // Relies on the new function standing last: in the first round index 0 becomes "Mic A", in
      // the second index 1 becomes "Mic B". The row clicked next has the same index, so the
      // sources go to the function just added.
      Function(form, static_cast<std::uint32_t>(i))->AsMPO()->AsEO()->SetLabel(i == 0 ? L"Mic A" : L"Mic B");
      ClickRow(list, i);
      Click(ButtonOf(*conds, QStringLiteral("Add Source")));
      Click(ButtonOf(*conds, QStringLiteral("Add Source")));
    }
    // The labels were set on the objects directly, so the list is updated by hand.
    functions->controller->UpdateObjectsList();
    QrbTest::Pump();
    ASSERT_NE(frame->Audio(), nullptr);
    Mpd_ns::IMPObject* audio = frame->Audio()->AsMPO();
    // Read from the device's constants, so that the checks on the panel hold for devices with and
    // without priorities.
    const bool allowed = audio->GetConst(L"RESOURCE.ALLOW_OF_PRIORIZATION") != 0;

    // The priority panel: enabled for a low-priority function, for a high one only where the
    // device allows priorities.
    ClickRow(list, 0);
    // Priority 0 is "High" and 1 is "Low". The panel is enabled when the device allows priorities
    // or the shown function is low, so for this high function it depends on the device alone.
    EXPECT_TRUE(high->isChecked());
    EXPECT_FALSE(low->isChecked());
    EXPECT_EQ(prio->isEnabled(), allowed);
    // Made low as an edit of its own, as on a device that allowed priorities.
    ClickRow(list, 1);
    // Goes through the controller and not through the "Low" button, because the panel is disabled
    // for a high function where the device allows no priorities, and a click would have no effect.
    ASSERT_TRUE(frame->FunctionPage()->controller->SetProperty(std::uint8_t{1}, L"Priority", nullptr, L""));
    QrbTest::Pump();
    EXPECT_TRUE(low->isChecked());
    EXPECT_TRUE(prio->isEnabled()) << "a low-priority function can be set back";
    // Counted after the edit to low, so that the click on "High" is measured by itself.
    std::size_t steps = Steps(form);
    QTest::mouseClick(high, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(Labelled(form, L"Mic B")->GetPropertyUInt32(L"Priority"), 0u);
    EXPECT_EQ(Steps(form), steps + 1);
    EXPECT_TRUE(high->isChecked());
    // High again, the function no longer keeps the panel enabled by itself, and the device's
    // constant decides once more.
    EXPECT_EQ(prio->isEnabled(), allowed);
    // The key press needs an active window with the focus in the list; the click before it went to
    // the radio button.
    QApplication::setActiveWindow(&form);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(Steps(form), steps) << "Ctrl+Z took the step back";
    // Back to 1 and not to 0: Ctrl+Z undid the click on "High" alone, and the earlier edit to low
    // stays.
    EXPECT_EQ(Labelled(form, L"Mic B")->GetPropertyUInt32(L"Priority"), 1u);
    EXPECT_NE(Labelled(form, L"Mic A"), nullptr) << "the other function is as it was";

    // Two functions selected: no conditions, the first one's label.
    ClickRow(list, 0);
    ClickRow(list, 1, Qt::ShiftModifier);
    ASSERT_EQ(functions->controller->GetSelectedCount(), 2u);
    EXPECT_EQ(conds->controller->GetContext(), nullptr) << "no conditions for two functions";
    EXPECT_EQ(functions->label->text().toStdWString(), Function(form, 0)->AsMPO()->AsEO()->GetName());

    // A condition shown by itself selects its function.
    Bo_ns::IBlockObject* condition = Function(form, 1)->GetConditions()->GetByIndex(1);
    frame->SelectObject(condition);
    QrbTest::Pump();
    ASSERT_EQ(functions->controller->GetSelectedCount(), 1u);
    // Both sides are cast to the same interface, since the object is reached here through another
    // one and the pointers could not be compared directly.
    EXPECT_EQ(functions->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(Function(form, 1)));
    ASSERT_EQ(conds->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(conds->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(condition));

    // A level action on two conditions is one step.
    ClickRow(list, 0);
    ClickRow(conditions, 0);
    ClickRow(conditions, 1, Qt::ShiftModifier);
    ASSERT_EQ(conds->controller->GetSelectedCount(), 2u);
    steps = Steps(form);
    QPushButton* level = nullptr;
    for (QPushButton* button : conds->widget->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Set Level1 to \"Off\"")) level = button;
    ASSERT_NE(level, nullptr);
    // Enables the button for the two conditions just selected. A click on a disabled button would
    // change nothing, and the levels and the step count below would fail.
    conds->binder->Update();
    QTest::mouseClick(level, Qt::LeftButton);
    QrbTest::Pump();
    for (std::uint32_t i = 0; i < 2; ++i)
      EXPECT_EQ(PropertiesOf(Function(form, 0)->GetConditions()->GetByIndex(i))->GetPropertyInt8(L"Level1"), -101) << i;
    // A step for each condition would make it steps + 2.
    EXPECT_EQ(Steps(form), steps + 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-output-functions-frame.png")));

    // Queued ahead of the save, which is given no path; opening gets the path as an argument and
    // needs no queued name.
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // Replaces the project, so what is shown after opening comes from the file. The frame and its
    // widgets are looked up again below and the earlier pointers are left alone.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    frame = ShowFrame(form);
    ASSERT_NE(frame, nullptr);
    // RowOf gives -1 when the label did not survive the file; stopping here keeps the lookup and
    // the click below from working on a function that is not there.
    ASSERT_GE(RowOf(form, L"Mic B"), 0);
    // The value that Ctrl+Z restored is the one saved, so "Low" has to be checked once the
    // function is selected.
    EXPECT_EQ(Labelled(form, L"Mic B")->GetPropertyUInt32(L"Priority"), 1u);
    ClickRow(frame->findChild<QTreeView*>(QStringLiteral("VSTOutputFcts")), RowOf(form, L"Mic B"));
    EXPECT_TRUE(frame->findChild<QRadioButton*>(QStringLiteral("rbPrioLow"))->isChecked());
    reopened = true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(reopened);
}

}  // namespace OutputFctsFrameCase

// The pot lists in the running program on a saved project of two sample devices:
// "Potentiometer Control" (Add twice, "Select ..." opens the "Logic Sources" window on the first
// pot control's start condition) and the audio system's ("Audio") "Potentiometer" page (Add a soft pot,
// label it in the name field, Ctrl+Z of the label), saved, reopened and all still there; the
// grabbed windows are saved for a look.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPots.h"
#include "support/ListPageTabs.h"
#include "support/MainThreadPump.h"

namespace {

using Mixplan::TMPMainForm;

// Compares the direct children only, by their exact text, and returns an invalid index when none
// matches. The parent is expanded and events are pumped first, so that rows which appear on
// expanding are counted too.
QModelIndex PotsFindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// The row of the text below the parent, breadth first over three levels.
QModelIndex PotsFindBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text,
                          int depth = 3) {
  // All rows of this parent are compared before any of them is entered. Below that, one branch is
  // finished before the next begins, so a match among the grandchildren of the first row wins over
  // one among the children of the second.
  if (QModelIndex direct = PotsFindRow(tree, parent, text); direct.isValid()) return direct;
  // With the default of 3, the call looks at the parent's rows with depth 3, at their children
  // with 2 and at the grandchildren with 1, where the descent ends. Each parent visited on the way
  // stays expanded.
  if (depth <= 1) return {};
  Mixplan::TProjectNavModel& model = *tree.Model();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = PotsFindBelow(tree, model.index(row, 0, parent), text, depth - 1); deeper.isValid())
      return deeper;
  return {};
}

// Goes the way of a user: the current row of the tree changes, the main form follows while events
// are pumped, and the frame it then shows is searched for its list pages. Callers check the result
// for null.
Mixplan::TListPagesFrm* PotsShowRow(TMPMainForm& form, const QModelIndex& row) {
  form.TreeFrame()->Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// A failed ASSERT ends this helper and not the test that called it, so callers check afterwards
// that the click had its effect.
void PotsClick(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  // Brings the button's enabled state up to date with the current selection. A click on a disabled
  // button would do nothing.
  page.binder->Update();
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Takes a row of the top level. The controller's selection follows the current row of the view,
// and the test reads it from there after the pump.
void PotsSelectRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

// Needs an active project. It is called again after the project is reopened, because the device
// found before belongs to the project that was replaced.
Mpd_ns::IBaseDevice* PotsFirstDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// A device without logic counts as 0, the same as one with an empty list.
std::uint32_t PotControlCount(Mpd_ns::IBaseDevice* device) {
  return device->GetLogic() ? device->GetLogic()->GetPotControls()->Size() : 0;
}

// Hands out the device's own vector, so its size follows later edits without asking again. Null
// means the device has no audio.
Bo_ns::IBOBaseVector* SoftPotsOf(Mpd_ns::IBaseDevice* device) {
  return device->GetAudio() ? device->GetAudio()->GetSoftPots() : nullptr;
}

// The row of the first soft pot in the potentiometer list; -1 for none.
int SoftPotRow(Qrbobjedit::TQRBEditControllerBase& controller) {
  const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i)
    if (auto* pot = dynamic_cast<Mpd_ns::IEncoder*>(controller.GetElementAt(nullptr, i)); pot && pot->GetPotKind() == 6)
      return static_cast<int>(i);
  return -1;
}

TEST(MixplanPotLists, PotControlsAndSoftPotsAreEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("pots.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    // The project was built behind the tree's back, through the manager, so the tree has to be
    // told before its rows are looked up.
    tree->Refresh();
    form.resize(1100, 700);
    form.show();
    QrbTest::Pump();
    // The name waits in the queue for the file dialog that the next action opens. Each file dialog
    // in this test has its own name pushed first.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("pots.qp9")));
    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
    ASSERT_TRUE(device.isValid());
    Mpd_ns::IBaseDevice* first = PotsFirstDevice(form);
    ASSERT_NE(first, nullptr);

    // "Potentiometer Control": Add twice, "Select ..." on the first.
    const QModelIndex potControlRow = PotsFindBelow(*tree, device, L"Potentiometer Control");
    ASSERT_TRUE(potControlRow.isValid());
    Mixplan::TListPagesFrm* frame = PotsShowRow(form, potControlRow);
    ASSERT_NE(frame, nullptr) << form.PanelRightText().toStdString();
    Mixplan::TListPagesFrm::TPage& controls = frame->Page(0);
    ASSERT_NE(controls.controller, nullptr);
    EXPECT_EQ(controls.controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypePotCtrl);
    // The new controls are counted from here and not from zero. With 3 controls at the start, the
    // two clicks make 5, and the first new one is at row 3.
    const std::uint32_t start = PotControlCount(first);
    PotsClick(controls, "BtnECA_ADD");
    PotsClick(controls, "BtnECA_ADD");
    ASSERT_EQ(PotControlCount(first), start + 2);
    EXPECT_NE(frame->GetFrameCaption().find(L", Potentiometer Control"), std::wstring::npos);
    PotsSelectRow(controls, static_cast<int>(start));
    // Confirms that the view's row reached the controller before the selected control is used.
    ASSERT_EQ(controls.controller->GetSelectedIndex(), static_cast<std::int32_t>(start));
    auto* control = dynamic_cast<Mpd_ns::IPotControl*>(controls.controller->GetFirstSelected());
    ASSERT_NE(control, nullptr);
    // Kept to compare pointers: the window's destination has to be this very property of the
    // control and not a copy of it.
    auto* logicID = dynamic_cast<Mpd_ns::ILogicID*>(control->AsMPO()->AsPM()->GetPropertyObject(L"LogicID"));
    ASSERT_NE(logicID, nullptr);
    PotsClick(controls, "BtnECA_SOURCE_SELECT");
    // The window does not block. The click on "Select ..." has already returned while it stays
    // open, so the test can look into it and must hide it itself.
    Mixplan::TQRBLogicSources* sources = Mixplan::GetLogicSources();
    ASSERT_NE(sources, nullptr);
    EXPECT_TRUE(sources->isVisible()) << "the logic source window opens";
    EXPECT_EQ(sources->Frame()->GetDestination(), logicID);
    // The window's tree is laid out in the background.
    EXPECT_TRUE(QrbTest::PumpUntil([&] {
      QrbTest::Pump();
      return !sources->Frame()->IsBuilding();
    }));
    // Needed next to the wait above, because "not building" is also true of a tree whose build
    // never began.
    EXPECT_GT(sources->Frame()->GetRebuildCount(), 0);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-pot-controls.png")));
    EXPECT_TRUE(sources->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-pot-controls-logic.png")));
    sources->hide();
    QrbTest::Pump();

    // The audio system ("Audio"), page "Potentiometer": Add a soft pot, label it, Ctrl+Z of the label.
    const QModelIndex audioRow = PotsFindRow(*tree, device, L"Audio");
    ASSERT_TRUE(audioRow.isValid());
    Mixplan::TListPagesFrm* audioFrame = PotsShowRow(form, audioRow);
    ASSERT_NE(audioFrame, nullptr) << form.PanelRightText().toStdString();
    // Its "Potentiometer" tab shows the potentiometer frame.
    Mixplan::TListPagesFrm::TPage* pots =
        QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("Potentiometer"), Qrbobjedit::kCtrlTypePotentiometer);
    ASSERT_NE(pots, nullptr);
    ASSERT_NE(pots->controller, nullptr);
    EXPECT_EQ(pots->def.caption, L"Potentiometer");
    Bo_ns::IBOBaseVector* softPots = SoftPotsOf(first);
    ASSERT_NE(softPots, nullptr);
    // The number before the click. The pot that is added has this index in the vector, which is
    // used again after the undo.
    const std::uint32_t softStart = softPots->Size();
    PotsClick(*pots, "Button1");
    ASSERT_EQ(softPots->Size(), softStart + 1);
    // Looked up by kind, since the position in the shown list need not be the position in the soft
    // pot vector. A result of -1 is caught before it can be used as a row.
    const int row = SoftPotRow(*pots->controller);
    ASSERT_GE(row, 0);
    PotsSelectRow(*pots, row);
    Bo_ns::IQRBEditObject* soft = pots->controller->GetFirstSelected();
    ASSERT_NE(soft, nullptr);
    // Read before the typing, as the name that the undo has to bring back.
    const std::wstring before = soft->GetName();
    QApplication::setActiveWindow(&form);
    pots->label->setFocus();
    QrbTest::Pump();
    // Selecting everything makes the typed text replace the old name; otherwise the two would be
    // mixed. Return then commits the field.
    pots->label->selectAll();
    QTest::keyClicks(pots->label, QStringLiteral("Cue level"));
    QTest::keyClick(pots->label, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(soft->GetName(), L"Cue level");
    // The list has to show the new label too, not just the object behind it.
    EXPECT_EQ(pots->controller->GetElementText(soft, 4), L"Cue level");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-potentiometers.png")));
    // The focus leaves the name field first, because a line edit takes Ctrl+Z for its own text and
    // the project's undo would not see the key.
    pots->tree->setFocus();
    QTest::keyClick(pots->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(softPots->Size(), softStart + 1) << "only the label is undone";
    // Fetched from the vector again and not through the earlier pointer, so the check covers the
    // pot that the device holds after the undo.
    Bo_ns::IBlockObject* kept = softPots->GetByIndex(softStart);
    auto* keptPot = kept ? dynamic_cast<Bo_ns::IQRBEditObject*>(kept) : nullptr;
    ASSERT_NE(keptPot, nullptr);
    EXPECT_EQ(keptPot->GetName(), before);

    // Saved and reopened, all is there.
    const std::uint32_t controlCount = PotControlCount(first);
    const std::uint32_t softCount = softPots->Size();
    // Saved once more because the file on disk dates from before the edits.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // From here on everything is read from the reopened project. The device, control and vector
    // pointers from above belong to the old one and are not used again.
    Mpd_ns::IBaseDevice* reopened = PotsFirstDevice(form);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(PotControlCount(reopened), controlCount);
    ASSERT_NE(SoftPotsOf(reopened), nullptr);
    EXPECT_EQ(SoftPotsOf(reopened)->Size(), softCount);
    // The row is searched anew, since opening the file gives the tree another project to show.
    const QModelIndex again = PotsFindBelow(*tree, QrbTest::TreeDeviceIndex(model, 0), L"Potentiometer Control");
    ASSERT_TRUE(again.isValid());
    Mixplan::TListPagesFrm* shown = PotsShowRow(form, again);
    ASSERT_NE(shown, nullptr);
    // Compares the list on the page with the device's count, so the reopened controls must be
    // shown and not only loaded.
    EXPECT_EQ(shown->Page(0).controller->GetElementCount(nullptr, false, false), controlCount);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

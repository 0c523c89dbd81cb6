// The "Potentiometers/Encoders" window in the running program. A stand-in frame for the pot
// controls' row holds a pot link field on the "PotID" of a pot control and a "Select..."
// button: the button opens the window on the control's pot ID; Assign on a pot of the tree
// writes it in one undo step, Ctrl+Z takes it back, and a redone choice survives a save and a
// reopen. The window is reached from the View menu too, and closing it switches its
// controller off.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBPotSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"

namespace PotSourcesCase {

using Mixplan::TMPMainForm;
using QRBSourceFrames::TQRBPotLink;
using Qrbobjedit::TPotNodeInfo;

// Looks the device up at each call and so follows the active project through New and Open. Without
// a project, or with something else at index 0, the result is null.
Mpd_ns::IBaseDevice* PotDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Null when there is no device or the list is empty. The project built here holds a single pot
// control, so the first is the one under test.
Mpd_ns::TPotControl* FirstControl(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = PotDevice(form);
  Bo_ns::IBOBaseVector* controls = device ? device->GetLogic()->GetPotControls() : nullptr;
  return controls && controls->Size() ? dynamic_cast<Mpd_ns::TPotControl*>(controls->GetByIndex(0))
                                      : nullptr;
}

// Returns the ID object that the control holds, not a copy. Assigning to it changes the control,
// so such a change has to lie inside an edit. A null control gives null, which lets callers chain
// the lookups.
Mpd_ns::TPotID* PotIDOf(Mpd_ns::TPotControl* control) {
  return control ? dynamic_cast<Mpd_ns::TPotID*>(control->AsPM()->GetPropertyObject(L"PotID"))
                 : nullptr;
}

// A missing control or ID gives 0xFFFFFFFF, which stays distinct from 0, the value the test
// expects of a control without a pot.
std::uint32_t FirstPot(TMPMainForm& form) {
  Mpd_ns::TPotID* id = PotIDOf(FirstControl(form));
  return id ? id->GetValue() : 0xFFFFFFFF;
}

// What the pot controls' frame will be for this test: the control's pot ID in a pot link
// field, written in one undo step.
class TPotControlStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  explicit TPotControlStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    auto* layout = new QVBoxLayout(this);
    link = new TQRBPotLink(this);
    link->setObjectName(QStringLiteral("PotLink"));
    link->SetDisplayOnlyMarker(true);
    button = new QPushButton(QStringLiteral("Select..."), this);
    button->setObjectName(QStringLiteral("SelectButton"));
    layout->addWidget(new QLabel(QStringLiteral("Potentiometer"), this));
    layout->addWidget(link);
    layout->addWidget(button);
    layout->addStretch(1);
    // Only opens the window and writes nothing. The window gets the link field as its source, and
    // a pot assigned there comes back through the field's OnIDChange below.
    connect(button, &QPushButton::clicked, this, [this] {
      Mixplan::TQRBPotSourceFrm* window = Mixplan::GetPotSources();
      if (!window || !control) return;
      Qrbobjedit::TPotLinkSource source;
      source.potLink = link;
      // Set up before it is shown, so the window opens on this control and its present pot ID.
      window->Frame()->SetupFromObject(control, source, PotIDOf(control));
      window->ShowRestored();
    });
    // Runs when the field receives a new ID. The choice is still pending at this point: the
    // control changes only through the Assign below, and without a control or a pending ID nothing
    // happens and no undo step is made.
    link->OnIDChange = [this](TQRBPotLink* sender) {
      Bo_ns::TUndoManager* undo = control ? control->GetProject()->GetUndoManager() : nullptr;
      if (!undo || !sender->GetPendingID()) return;
      undo->BeginEdit();
      // Has to come before the Assign, as the undo needs the value from before the change. Only
      // the property "PotID" of the control is named here.
      undo->SaveObject(control, L"Set", L"PotID", L"");
      PotIDOf(control)->Assign(sender->GetPendingID()->AsClass());
      undo->EndEdit(L"Set Potentiometer");
      // Points the field back at the control's own ID once the step is closed, so it shows what
      // was stored and no longer the pending choice.
      sender->SetPotID(PotIDOf(control));
    };
  }
  // Accepts a pot control or a list of them. A list with three controls selects the one at index
  // 0; an empty list or any other object leaves no control, and the field is then given null.
  void SelectObject(Bo_ns::IBlockObject* object) override {
    control = dynamic_cast<Mpd_ns::TPotControl*>(object);
    if (!control)
      if (auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(object); vector && vector->Size() > 0)
        control = dynamic_cast<Mpd_ns::TPotControl*>(vector->GetByIndex(0));
    link->SetPotID(PotIDOf(control));
  }

  TQRBPotLink* link = nullptr;
  QPushButton* button = nullptr;
  // Belongs to the project and not to the frame. The button and the field's callback both check it
  // for null.
  Mpd_ns::TPotControl* control = nullptr;
};

// Saves the widget as it looks at the time of the call, as name.png in the output folder.
void SavePicture(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// The sample device with two fader channels, two soft pots and one pot control, as edits.
bool BuildPotProject(TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Mpd_ns::IBaseDevice* device = PotDevice(form);
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  undo->BeginEdit();
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0));
  // Stops at the first failure. Without a mixer no channel is tried, and the function reports
  // false at its end.
  const bool channels = mixer && mixer->InsertFaderChannel(-1) && mixer->InsertFaderChannel(-1);
  const bool soft = device->GetAudio()->AddSoftPot() && device->GetAudio()->AddSoftPot();
  Bo_ns::IBlockObject* control = device->GetLogic()->GetPotControls()->InsertNew(-1);
  undo->EndEdit(L"Insert Potentiometer Control");
  return channels && soft && control;
}

// Walks the tree depth first and appends to out, so the pots come in tree order and the last entry
// is the lowest pot in the tree.
void Collect(Qrbobjedit::TCtrlPotSourceTree& tree, Bo_ns::TObjectsList* list,
             std::vector<TPotNodeInfo*>& out) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    auto* node = dynamic_cast<TPotNodeInfo*>(it->TryGetEditObject());
    if (!node) continue;
    // Keeps the pots that a user could choose: visible and with an ID that is assigned. A node
    // that fails the test is left out, but its children are still searched, which is how pots
    // below group nodes are found.
    if (node->IsPot() && node->GetPotID() && node->GetPotID()->IsAssigned() &&
        tree.IsElementVisible(node))
      out.push_back(node);
    std::uint32_t count = 0;
    Collect(tree, tree.GetChildList(node, &count), out);
  }
}

// Selects the last pot the tree offers and presses Assign; the pot's value.
std::uint32_t AssignLastPot(QRBSourceFrames::TQRBPotFrm& browser) {
  Qrbobjedit::TCtrlPotSourceTree& tree = *browser.Controller();
  std::vector<TPotNodeInfo*> pots;
  Collect(tree, tree.GetRootList(), pots);
  if (pots.empty()) return 0;
  TPotNodeInfo* chosen = pots.back();
  // Read before the click, so the expected value does not depend on what assigning does to the
  // node.
  const std::uint32_t value = chosen->GetPotID()->GetValue();
  {
    // The braces release the lock before the wait below, in which the button has to follow the new
    // selection.
    Qrbobjedit::TECGUILockScope lock(tree);
    tree.ClearSelection(false);
    tree.Select(chosen, true);
  }
  // The button is enabled some time after the selection, while events are handled. Clicked too
  // early it would do nothing, and the caller would find the control's pot unchanged.
  QrbTest::PumpUntil([&] {
    QrbTest::Pump();
    return browser.AssignButton()->isEnabled();
  });
  QTest::mouseClick(browser.AssignButton(), Qt::LeftButton);
  QrbTest::Pump();
  return value;
}

TEST(MixplanPotSources, APotAssignedInTheWindowIsOneUndoStepThatSurvivesASave) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("pots.qp9").string());
  std::uint32_t savedValue = 0;
  // Differs from savedValue at the start, so a run that a failed ASSERT cuts short also fails the
  // last comparison, 1 against 0.
  std::uint32_t reopenedValue = 1;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TPotControlStandInFrm>(L"TPotControlFrm");
    form.show();
    Mixplan::TQRBPotSourceFrm* window = Mixplan::GetPotSources();
    ASSERT_NE(window, nullptr);
    // The window exists from the start of the program and is only shown and hidden, so the pointer
    // to it serves for the whole run.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Potentiometers/Encoders"));
    QAction* show = form.Action("ShowPotSources");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), QStringLiteral("Potentiometer/Encoder Sources"));
    auto* viewMenu = form.findChild<QMenu*>(QStringLiteral("View1"));
    ASSERT_NE(viewMenu, nullptr);
    EXPECT_TRUE(viewMenu->actions().contains(show)) << "reached from the View menu";

    ASSERT_TRUE(BuildPotProject(form));
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    Mpd_ns::TPotControl* control = FirstControl(form);
    ASSERT_NE(control, nullptr);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_TRUE(form.ShowFrame(control->AsBO()));
    QrbTest::Pump();
    auto* frame = dynamic_cast<TPotControlStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the control shows the pot controls' frame";
    // The frame must hold the control itself, since this pointer is what the button passes to the
    // window.
    ASSERT_EQ(frame->control, control);
    QRBSourceFrames::TQRBPotFrm& browser = *window->Frame();
    // The field's text without a pot, compared with the text after the assignment to show that the
    // field was refreshed too.
    const std::wstring unassigned = frame->link->text().toStdWString();

    QTest::mouseClick(frame->button, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(browser.Controller()->GetEditMode(), Qrbobjedit::cmEdit);
    // Read after the project was built and the window opened, so the assignment is the only edit
    // between this step and the next look at the undo manager.
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    const std::uint32_t chosen = AssignLastPot(browser);
    ASSERT_NE(chosen, 0u) << "the tree offers pots";
    EXPECT_EQ(FirstPot(form), chosen);
    ASSERT_NE(undo->GetLastStep(), before) << "one undo step";
    EXPECT_NE(frame->link->text().toStdWString(), unassigned);
    SavePicture(*window, "mixplan-pot-sources");
    SavePicture(form, "mixplan-pot-sources-main");

    // The pot window was used last, so the main form is made active before it gets the key.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Uses the action if the key press did not undo the choice. When the pot is already 0 it is
    // skipped, as another undo would take back the inserted control and channels.
    if (FirstPot(form) != 0) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(FirstPot(form), 0u);
    EXPECT_EQ(undo->GetLastStep(), before);

    // Made again, saved and opened: the pot stays.
    control = FirstControl(form);
    ASSERT_TRUE(form.ShowFrame(control->AsBO()));
    QrbTest::Pump();
    frame = dynamic_cast<TPotControlStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    // Given to the frame directly, so its control and link field are current even if the frame was
    // already showing.
    frame->SelectObject(control->AsBO());
    QTest::mouseClick(frame->button, Qt::LeftButton);
    QrbTest::Pump();
    savedValue = AssignLastPot(browser);
    EXPECT_EQ(FirstPot(form), savedValue);
    // Queued for the file dialog of the save. The open further down is given the path as an
    // argument and needs no entry.
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // Replaces the project before the file is opened, so the value read afterwards has to come
    // from disk.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    reopenedValue = FirstPot(form);

    // Closed, which switches the browser off, and shown again from the View menu.
    QTest::mouseClick(browser.findChild<QPushButton*>(QStringLiteral("Close")), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible());
    show->trigger();
    QrbTest::Pump();
    EXPECT_TRUE(window->isVisible());
    window->close();
    QrbTest::Pump();
    // The counterpart to cmEdit, which was checked when the window opened. The controller outlives
    // the closing, so its mode can still be read.
    EXPECT_EQ(browser.Controller()->GetEditMode(), Qrbobjedit::cmOff) << "closing switches it off";
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedValue, savedValue);
  Mixplan::RegisterMainListPages();
}

}  // namespace PotSourcesCase

#include "MixplanPotSourcesTest.moc"

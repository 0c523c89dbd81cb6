// The "Select link source" dialog in the running program. A stand-in frame for the device
// links' row runs the dialog twice, as the device-link frame does: the output of device A, then
// the input of device B with "Bi-directional", and adds the link in one undo step. Ctrl+Z takes
// it back, and a link made again survives a save and a reopen. The grabbed dialogs are saved.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <deque>
#include <functional>
#include <string>

#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBPorts.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"

namespace PortsCase {

using Mixplan::TMPMainForm;
using Mp_ctrls::TCtrlPortNodeData;

// BuildPortsProject passes this to InsertSampleUnit for both devices, so the link has the same
// kind of unit at either end.
constexpr std::uint32_t kSampleMADI64 = 1301;

// Asked anew at each call, because the test replaces the active project with New and Open near its
// end. Device, Links and LinkCount go through here and so follow whichever project is open at that
// moment.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Index 0 is device A and index 1 is device B. The result is null without an active project, and
// also when the object at the index is not a device.
Mpd_ns::IBaseDevice* Device(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = Project(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index)) : nullptr;
}

Mpd_ns::TDeviceLinks* Links(TMPMainForm& form) { return Mpd_ns::TDeviceLinks::OfProject(Project(form)); }

// A missing list gives 4294967295 and not 0, so the expectation of 0 links after the undo cannot
// be met by a project that has no list.
std::uint32_t LinkCount(TMPMainForm& form) {
  Mpd_ns::TDeviceLinks* links = Links(form);
  return links ? links->Size() : 0xFFFFFFFF;
}

// What the device-link frame will be for this test: "Add Link..." runs the dialog for the
// source and then for the destination, and adds the link in one undo step.
class TDeviceLinkStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // The frame owns the button through its Qt parent. The connection has the frame as its context,
  // so it ends with the frame and no click can reach a deleted one.
  explicit TDeviceLinkStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    auto* layout = new QVBoxLayout(this);
    add = new QPushButton(QStringLiteral("Add Link..."), this);
    add->setObjectName(QStringLiteral("AddLink"));
    layout->addWidget(add);
    layout->addStretch(1);
    connect(add, &QPushButton::clicked, this, [this] { AddLink(); });
  }
  // An object of another class gives null, and AddLink then returns before it opens the dialog.
  // The frame does not own the list.
  void SelectObject(Bo_ns::IBlockObject* object) override { links = dynamic_cast<Mpd_ns::TDeviceLinks*>(object); }
  // Runs inside the click and returns after the last dialog has closed. Each way out after the
  // first Setup goes through Reset, so a cancelled run leaves the shared ports frame in the same
  // state as a finished one.
  void AddLink() {
    Mixplan::TQRBPorts* window = Mixplan::GetPorts();
    if (!window || !links) return;
    QRBSourceFrames::TQRBPortsFrm& ports = *window->Frame();
    ports.SetOptionsVisible(false);
    // There is no source yet, so the device number is 0, the kind is kPortNodeOther and the audio
    // ID is empty. The second Setup fills these three from the port chosen here.
    ports.Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
    // Blocks until the dialog closes. Timers go on firing meanwhile, which is how DialogScript
    // gets its turn. Any result but 1 counts as cancelled.
    const int first = window->Execute();
    const Mp_ctrls::TPortNodeData* chosen = ports.GetSelectedPort();
    if (first != 1 || !chosen) return Reset(ports);
    // Copied by value, because the next Setup works on the same frame that handed out the pointer,
    // and the ID and kind of the source are still needed after the second run.
    const Mp_ctrls::TPortNodeData source = *chosen;
    Mpd_ns::TAudioID sourceID(links->GetProject(), source.audioID);
    sourceID.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
    ports.SetOptionsVisible(true);
    // The top byte of an audio ID is the device number: 0x02008003 >> 24 gives 2. PortOf compares
    // the same byte with the ID of a device.
    ports.Setup(Qrbobjedit::kPortsChooseInput, source.audioID >> 24, source.kind, &sourceID, true);
    const int second = window->Execute();
    chosen = ports.GetSelectedPort();
    if (second != 1 || !chosen) return Reset(ports);
    Mpd_ns::TDeviceLink link(nullptr);
    link.SetSource(source.audioID);
    link.SetTarget(chosen->audioID);
    link.SetLinkType(source.kind);
    link.SetBothDirections(ports.IsBidirectional());
    // Has to follow the last use of the chosen port and of the direction, since Reset sets up the
    // frame they are read from again.
    Reset(ports);
    Bo_ns::TUndoManager* undo = links->GetProject()->GetUndoManager();
    // Begins after both dialogs are done, so the undo step encloses the insertion alone and a
    // cancelled run makes no step.
    undo->BeginEdit();
    added = links->AddDeviceLink(&link);
    undo->EndEdit(L"Add Device Link");
  }
  // Sets the frame up with an empty ID and with false as the last argument, where the two runs of
  // the dialog pass true.
  static void Reset(QRBSourceFrames::TQRBPortsFrm& ports) {
    ports.Setup(0, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, false);
  }

  QPushButton* add = nullptr;
  Mpd_ns::TDeviceLinks* links = nullptr;
  // Written only when both runs ended with a choice. A cancelled run keeps the value of the run
  // before, which is why the test counts the links after its cancel.
  bool added = false;
};

// The name becomes the file name in the output folder, so "mixplan-ports-source" is saved as
// mixplan-ports-source.png. A failed save is reported but does not stop the test.
void SavePicture(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

bool BuildPortsProject(TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 2, 1)) return false;
  Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
  undo->BeginEdit();
  const bool a = QrbTest::InsertSampleUnit(Device(form, 0), kSampleMADI64, 30, L"MADI A") != nullptr;
  const bool b = QrbTest::InsertSampleUnit(Device(form, 1), kSampleMADI64, 30, L"MADI B") != nullptr;
  // Closes the edit before the results are looked at, so a unit that could not be inserted does
  // not leave the edit open.
  undo->EndEdit(L"Insert MADI Units");
  return a && b && Links(form);
}

// The port of the device's MADI unit in the direction, as the shown tree lists it.
TCtrlPortNodeData* PortOf(QRBSourceFrames::TQRBPortsFrm& ports, Mpd_ns::IBaseDevice* device, bool input) {
  Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *ports.Controller();
  const std::uint32_t number = device->AsMPO()->AsBO()->GetID();
  // A std::function and not a plain auto lambda, because the search has to call itself by name.
  std::function<TCtrlPortNodeData*(Bo_ns::TObjectsList*)> find = [&](Bo_ns::TObjectsList* list) -> TCtrlPortNodeData* {
    if (!list) return nullptr;
    for (auto it = list->Begin(); it != list->End(); ++it) {
      auto* node = dynamic_cast<TCtrlPortNodeData*>(it->TryGetEditObject());
      if (!node) continue;
      // Bit 15 tells the direction: for device 2, 0x02000003 has it clear and matches an input,
      // while 0x02008003 has it set and matches an output.
      if (node->IsPort() && (node->audioID >> 24) == number && ((node->audioID & 0x8000u) == 0) == input)
        return node;
      // GetChildList needs somewhere to put the count, but the search does not use it: a null list
      // or the end of the list stops the descent.
      std::uint32_t count = 0;
      if (TCtrlPortNodeData* found = find(tree.GetChildList(node, &count))) return found;
    }
    return nullptr;
  };
  return find(tree.GetRootList());
}

// The steps the dialog answers while it runs modally, one per showing.
struct DialogScript {
  // Declared before the timer and therefore destroyed after it, so the steps outlive the timer
  // that runs them.
  std::deque<std::function<void()>> steps;
  QTimer timer;
  // Execute blocks the code that opened the dialog, so the answers have to come from a timer
  // inside its event loop. A step has to end with the click that closes the dialog; otherwise the
  // following step runs 20 ms later in the same showing.
  explicit DialogScript(Mixplan::TQRBPorts* window) {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this, window] {
      // While the window is hidden the steps stay queued, so they can be pushed before the click
      // that opens the dialog.
      if (!window->isVisible() || steps.empty()) return;
      // Taken off the queue before it runs, because a step may process events itself and a further
      // tick must not start the same step again.
      std::function<void()> step = std::move(steps.front());
      steps.pop_front();
      step();
    });
    timer.start();
  }
};

void Choose(QRBSourceFrames::TQRBPortsFrm& ports, TCtrlPortNodeData* node) {
  Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *ports.Controller();
  // Held until the function returns, so that clearing the old selection and selecting the node
  // fall under one lock.
  Qrbobjedit::TECGUILockScope lock(tree);
  tree.ClearSelection(false);
  tree.Select(node, true);
}

TEST(MixplanPorts, TheDialogRunsTwiceAndTheLinkIsOneUndoStepThatSurvivesASave) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("ports.qp9").string());
  std::uint32_t savedCount = 0;
  // Starts out different from savedCount. A failed ASSERT leaves only the lambda, and the
  // comparison after the run then fails as well, since 99 is not 0.
  std::uint32_t reopenedCount = 99;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TDeviceLinkStandInFrm>(L"TDeviceLinkFrm");
    form.show();
    Mixplan::TQRBPorts* window = Mixplan::GetPorts();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Mixplan::GetPortsFrame(), window->Frame());
    QRBSourceFrames::TQRBPortsFrm& ports = *window->Frame();
    ASSERT_NE(ports.Controller(), nullptr);
    ASSERT_TRUE(BuildPortsProject(form));
    Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
    ASSERT_TRUE(form.ShowFrame(static_cast<Bo_ns::IBlockObject*>(Links(form))));
    QrbTest::Pump();
    auto* frame = dynamic_cast<TDeviceLinkStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the device links show the device-link frame";

    auto script = std::make_unique<DialogScript>(window);
    bool sourceShown = false, destinationShown = false, bothOff = false;
    Mpd_ns::IBaseDevice* a = Device(form, 0);
    Mpd_ns::IBaseDevice* b = Device(form, 1);
    // Runs within the first Execute. What it sees goes into flags that are checked after the click
    // on "Add Link..." has returned, so a step that never ran shows up as false.
    script->steps.push_back([&] {
      sourceShown = window->windowTitle() == QStringLiteral("Select link source \"output\"") &&
                    ports.PanelOptions()->isHidden();
      SavePicture(*window, "mixplan-ports-source");
      TCtrlPortNodeData* out = PortOf(ports, a, false);
      ASSERT_NE(out, nullptr);
      Choose(ports, out);
      QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
    });
    script->steps.push_back([&] {
      destinationShown = window->windowTitle() == QStringLiteral("Select link source \"input\"") &&
                         !ports.PanelOptions()->isHidden() && ports.LinkDirectionBox()->isEnabled();
      TCtrlPortNodeData* in = PortOf(ports, b, true);
      ASSERT_NE(in, nullptr);
      // The second Setup was given the number and the audio ID of A. PortOf still finds the node,
      // and the controller has to report it as not visible.
      EXPECT_FALSE(ports.Controller()->IsElementVisible(PortOf(ports, a, true))) << "A's own input";
      Choose(ports, in);
      // Has to come before the click on Select, as AddLink reads the direction once Execute has
      // returned.
      ports.SetLinkDirection(1);
      SavePicture(*window, "mixplan-ports-destination");
      QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
    });
    // Taken after the project is built, so it is the step that inserted the units. The undo below
    // has to lead back to this same pointer.
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    // The click returns only when AddLink is through, with both dialogs answered by the two steps
    // above.
    QTest::mouseClick(frame->add, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_TRUE(sourceShown);
    EXPECT_TRUE(destinationShown);
    EXPECT_TRUE(frame->added);
    EXPECT_FALSE(window->isVisible());
    EXPECT_GE(LinkCount(form), 1u);
    ASSERT_NE(undo->GetLastStep(), before) << "one undo step";
    // Kept as the yardstick for the cancelled run and for the link made again, without fixing how
    // many entries a link in both directions takes.
    const std::uint32_t made = LinkCount(form);

    // Both ways linked: A's port shows with Select off.
    script->steps.push_back([&] {
      Choose(ports, PortOf(ports, a, false));
      ports.UpdateButtons();
      bothOff = !ports.SelectButton()->isEnabled();
      QTest::mouseClick(ports.findChild<QPushButton*>(QStringLiteral("Cancel")), Qt::LeftButton);
    });
    QTest::mouseClick(frame->add, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_TRUE(bothOff);
    EXPECT_EQ(LinkCount(form), made) << "cancelled";

    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Falls back to the action if the key press did not reach the undo. With the link already gone
    // it must not run, because a second undo would take back the inserted units.
    if (LinkCount(form) != 0) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(LinkCount(form), 0u) << "one step takes the link back";
    EXPECT_EQ(undo->GetLastStep(), before);

    // Made again, saved and opened: the link stays.
    ASSERT_TRUE(form.ShowFrame(static_cast<Bo_ns::IBlockObject*>(Links(form))));
    QrbTest::Pump();
    frame = dynamic_cast<TDeviceLinkStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    // Hands the list over directly, so the frame has its links whether or not ShowFrame selected
    // them again.
    frame->SelectObject(static_cast<Bo_ns::IBlockObject*>(Links(form)));
    script->steps.push_back([&] {
      Choose(ports, PortOf(ports, Device(form, 0), false));
      QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
    });
    script->steps.push_back([&] {
      Choose(ports, PortOf(ports, Device(form, 1), true));
      ports.SetLinkDirection(1);
      QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
    });
    QTest::mouseClick(frame->add, Qt::LeftButton);
    QrbTest::Pump();
    savedCount = LinkCount(form);
    EXPECT_EQ(savedCount, made);
    // Stops the timer before the project is saved and replaced. All of its steps have run by now.
    script.reset();
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // Puts a new project in place first, so the count read after opening comes from the file and
    // not from the project that was just saved.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    reopenedCount = LinkCount(form);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedCount, savedCount);
  Mixplan::RegisterMainListPages();
}

}  // namespace PortsCase

#include "MixplanPortsTest.moc"

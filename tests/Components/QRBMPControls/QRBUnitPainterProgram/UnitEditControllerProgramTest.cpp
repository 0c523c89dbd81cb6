// The unit edit controller in the running program: a stand-in console frame binds its painter to
// the device's unit edit controller, whose undo query answers the project's manager. A Fader-4
// added and connected at the console's free slot 4 is drawn and is one undo step; deleting the
// other module is another; Ctrl+Z twice restores the console; the edits made again stay when
// the project is saved and reopened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <map>
#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;
using Unitpainter_ns::TQRBUnitPainter;
using Unitslink_ns::TQRBUnitDragCtrlObj;
using Unitslink_ns::TQRBUnitEditController;

// A console frame of the test's own: the painter on the console's desk unit, bound to the
// device's unit edit controller as the unit frames bind theirs.
class TUecConsoleStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  explicit TUecConsoleStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("ConsoleStandInFrm"));
    auto* layout = new QVBoxLayout(this);
    // The frame is the painter's Qt parent and deletes it in the QWidget base's destructor, after
    // the frame's own members are gone.
    painter = new TQRBUnitPainter(this);
    painter->setObjectName(QStringLiteral("UnitPainter"));
    layout->addWidget(painter, 1);
    painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
    // The program creates the frame itself from its registered class, so the test has no pointer
    // to it except through here.
    Instance() = this;
  }
  ~TUecConsoleStandInFrm() override {
    // Has to run in the destructor's body, where controller and painter both still exist: the
    // controller member goes next, the painter later still with the base class.
    controller.Shutdown();
    // A newer frame may have put itself here already; its pointer must not be cleared by an older
    // frame that goes away later.
    if (Instance() == this) Instance() = nullptr;
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    auto* consoles = dynamic_cast<Mpd_ns::IMPRedirector*>(object);
    // The program may hand over a redirector instead of the console itself; its first item is then
    // taken. If that gives no console either, desk stays null and the rest of the method runs with
    // null pointers.
    if (!console && consoles && consoles->GetCount() > 0)
      console = dynamic_cast<Mpd_ns::IConsoleNet*>(consoles->GetItem(0));
    Mpd_ns::IIOUnit* desk = console ? console->GetConsoleUnit() : nullptr;
    shown = painter->SetPartView(desk ? desk->AsMPO()->AsBO() : nullptr, nullptr, true, {}, 1.0f, 1);
    Mpd_ns::IBaseDevice* device = desk ? desk->AsMPO()->GetDevice() : nullptr;
    controller.SetDevice(device);
    Mpd_ns::IMPProject* project = desk ? desk->AsMPO()->GetProject() : nullptr;
    // The lambda holds the project of this selection by value, so every selection sets it anew.
    // Without a desk it answers null, and there is no undo manager.
    controller.OnGetUndoManager = [project](void*) -> Bo_ns::IUndoManager* {
      return project ? project->GetUndoManager() : nullptr;
    };
    // Bound last, when the controller already has its device and its undo query.
    painter->SetEditController(&controller);
  }
  static TUecConsoleStandInFrm*& Instance() {
    static TUecConsoleStandInFrm* instance = nullptr;
    return instance;
  }

  TQRBUnitEditController controller{L"Console"};
  TQRBUnitPainter* painter = nullptr;
  bool shown = false;
};

std::map<std::uint32_t, std::size_t> UecOwnerCounts(TQRBUnitPainter& painter) {
  std::map<std::uint32_t, std::size_t> counts;
  // The key without its low 16 bits is the unit's ID, which lets the test look up 21 or the new
  // unit directly. Owners that differ only in those low bits would share one entry, and the last
  // one read would stay.
  for (const auto& [key, group] : painter.GetStorage().ByOwner) counts[key >> 16] = group.Cmds.size();
  return counts;
}

Mpd_ns::IIOUnit* UecPeer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
  std::uint32_t peerPort = 0;
  // A null unit gives a null peer, so a missing unit shows up as a failed compare instead of a
  // crash. The peer's port is required by the call but not used.
  return unit ? unit->GetPeerAtPort(port, peerPort) : nullptr;
}

Mpd_ns::IBaseDevice* UecDeviceWithFrame(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  // The device is recognised by holding unit 20, the console's frame, among the indices 0 to 255.
  // The search is repeated in each run and after undo, since device pointers from before are not
  // relied on.
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20))
      return device;
  return nullptr;
}

// Kinds 3 and 4 with a Fader-4 at the console's slot 4: the new unit's ID, 0 when refused.
std::uint32_t UecAddFaderAtSlot4(TQRBUnitEditController& controller) {
  Hwinfo_ns::IHWPartInfo* fader = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(QrbTest::kSampleFader4);
  TQRBUnitDragCtrlObj edit(nullptr);
  edit.Part = fader;
  edit.Mode = static_cast<std::int32_t>(fader ? fader->GetDefaultModeBits() : 0);
  // The place to connect to goes in as the source: unit 20, port 4. The new unit comes back in the
  // destination.
  edit.GetSrcIdent() = Mpd_ns::TUnitItemIdent(0, 20, 4);
  edit.Kind = Unitslink_ns::uet_AddConnectPartAccept;
  // The first call only asks whether the edit is accepted. The same object then carries out the
  // edit with part, mode and source unchanged, and only the kind differs.
  controller.OnEditCB(&edit, nullptr);
  if (edit.Result != Unitslink_ns::uer_Accepted) return 0;
  edit.Kind = Unitslink_ns::uet_AddConnectPart;
  controller.OnEditCB(&edit, nullptr);
  // The destination is read on success alone, so 0 can stand for a refusal or a failure.
  return edit.Result == Unitslink_ns::uer_Success ? edit.GetDstIdent().unit : 0;
}

TEST(UnitEditControllerProgram, ConsoleFrameAddsAndDeletesModulesAsUndoSteps) {
  // Lives outside the three program runs, because they hand the project on through one file in
  // this folder.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("uec-console.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  // A failed ASSERT inside the lambda leaves only the lambda, not the test; the exit code is
  // compared separately out here. This run fills slots 1 and 3 and leaves 2 and 4 free.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
              auto* desk = dynamic_cast<Mpd_ns::TIOUnit*>(frame);
              ASSERT_NE(desk, nullptr);
              ASSERT_TRUE(desk->SetMixer(0));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  std::uint32_t addedID = 0;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TUecConsoleStandInFrm>(L"TConsoleNetFrm");
    form.resize(1100, 700);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mpd_ns::IBaseDevice* device = UecDeviceWithFrame(form);
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
    Mpd_ns::IConsoleNet* console = frame->GetConsoleNet();
    ASSERT_NE(console, nullptr);
    // The console's frame, as the mixer's "Console" row shows it.
    form.ShowFrame(console->AsMPO());
    QrbTest::Pump(50);
    TUecConsoleStandInFrm* shown = TUecConsoleStandInFrm::Instance();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->shown);
    TQRBUnitPainter& painter = *shown->painter;
    TQRBUnitEditController& controller = shown->controller;
    ASSERT_EQ(controller.GetViews().size(), 1u);
    // Showing the console has not changed the project, so the modified state seen later comes from
    // the edit.
    ASSERT_FALSE(manager->IsModified());
    QAction* undo = form.Action("ActnUndo");

    addedID = UecAddFaderAtSlot4(controller);
    ASSERT_NE(addedID, 0u);
    QrbTest::Pump(50);
    EXPECT_EQ(UecPeer(frame, 4), device->GetIOUnit(addedID));
    // The painter drew the console again: the new module has its commands.
    const auto counts = UecOwnerCounts(painter);
    EXPECT_EQ(counts.count(addedID), 1u);
    if (counts.count(addedID) && counts.count(21)) {
      // The new module is of the same type as unit 21, so both must draw the same number of
      // commands. The guard above keeps at() from throwing when one is missing.
      EXPECT_EQ(counts.at(addedID), counts.at(21));
    }
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Add + Connect IOUnit"));
    EXPECT_TRUE(manager->IsModified());
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    EXPECT_EQ(controller.DeleteUnit(device->GetIOUnit(22)), Unitslink_ns::uer_Success);
    QrbTest::Pump(50);
    EXPECT_EQ(device->GetIOUnit(22), nullptr);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Delete selected IOUnit"));
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/unit-edit-controller-console.png")));

    // Ctrl+Z twice: the console as it was.
    form.activateWindow();
    // Undo runs backwards: the first key press brings back unit 22, the second takes away the
    // added module.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    // Undo may have replaced the objects, so device and frame are looked up again before they are
    // used.
    device = UecDeviceWithFrame(form);
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    EXPECT_EQ(device->GetIOUnit(addedID), nullptr);
    EXPECT_EQ(UecPeer(frame, 4), nullptr);
    ASSERT_NE(device->GetIOUnit(22), nullptr);
    // The deleted unit must be back at its slot, not merely back in the device.
    EXPECT_EQ(UecPeer(frame, 3), device->GetIOUnit(22));
    EXPECT_EQ(UecPeer(frame, 1), device->GetIOUnit(21));
    // Two steps undone leave nothing to undo, so each edit was exactly one step.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: (not available)"));

    // Made again, saved.
    if (TUecConsoleStandInFrm::Instance() != shown) {
      // The frame from before is no longer the current one, so the console is opened again to get
      // a controller to work with.
      form.ShowFrame(frame->GetConsoleNet()->AsMPO());
      QrbTest::Pump(50);
    }
    TQRBUnitEditController& again = TUecConsoleStandInFrm::Instance()->controller;
    // The ID is taken anew, since the unit added now need not get the earlier number; the last run
    // looks for this one.
    addedID = UecAddFaderAtSlot4(again);
    ASSERT_NE(addedID, 0u);
    EXPECT_EQ(again.DeleteUnit(device->GetIOUnit(22)), Unitslink_ns::uer_Success);
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = UecDeviceWithFrame(form);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              // Only the number is carried over from the second run; the unit itself is read from
              // the reopened project.
              Mpd_ns::IIOUnit* added = device->GetIOUnit(addedID);
              ASSERT_NE(added, nullptr);
              EXPECT_EQ(added->GetTypeID(), QrbTest::kSampleFader4);
              EXPECT_EQ(UecPeer(frame, 4), added);
              EXPECT_EQ(device->GetIOUnit(22), nullptr);
              EXPECT_EQ(UecPeer(frame, 3), nullptr);
              EXPECT_EQ(UecPeer(frame, 1), device->GetIOUnit(21));
            }),
            0);
}

}  // namespace

#include "UnitEditControllerProgramTest.moc"

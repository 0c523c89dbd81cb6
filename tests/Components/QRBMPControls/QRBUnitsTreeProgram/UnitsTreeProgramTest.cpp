// The units tree in the running program: a stand-in console frame shows the frame unit of the
// device selected in the project tree in its painter and, below it, in the units tree in display
// kind 6, both bound to one unit edit controller. Slot 1's fader, dragged in the tree onto the
// free slot 2, moves there in one undo step that the painter shows; Ctrl+Z puts it back; the
// rewiring done again stays when the project is saved and reopened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "Components/QRBMPControls/QRBUnitsTree/QRBUnitsListTree.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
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
using Unitslink_ns::TQRBUnitEditController;
using Unitslink_ns::TQRBUnitsTree;
using VTControls::PVirtualNode;

constexpr std::uint32_t kUTPPorts = 0x400;

// A console frame of the test's own: the painter on the console's desk unit and the units tree
// over the desk unit's ports, both bound to the device's unit edit controller.
class TUnitsTreeConsoleStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  explicit TUnitsTreeConsoleStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("ConsoleStandInFrm"));
    auto* layout = new QVBoxLayout(this);
    painter = new TQRBUnitPainter(this);
    painter->setObjectName(QStringLiteral("UnitPainter"));
    layout->addWidget(painter, 2);
    units = new TQRBUnitsTree(this);
    layout->addWidget(units, 1);
    painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
    Instance() = this;
  }
  ~TUnitsTreeConsoleStandInFrm() override {
    controller.Shutdown();
    if (Instance() == this) Instance() = nullptr;
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  // An undo reads the objects again: the tree lets go of them until it is shown again.
  void ExitFrame() override {
    units->FEditController = nullptr;
    units->FRoot.Device = nullptr;
    units->SetDisplayKind(0, 0, true);
  }
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    auto* consoles = dynamic_cast<Mpd_ns::IMPRedirector*>(object);
    if (!console && consoles && consoles->GetCount() > 0)
      console = dynamic_cast<Mpd_ns::IConsoleNet*>(consoles->GetItem(0));
    Mpd_ns::IIOUnit* desk = console ? console->GetConsoleUnit() : nullptr;
    shown = painter->SetPartView(desk ? desk->AsMPO()->AsBO() : nullptr, nullptr, true, {}, 1.0f, 1);
    Mpd_ns::IBaseDevice* device = desk ? desk->AsMPO()->GetDevice() : nullptr;
    controller.SetDevice(device);
    Mpd_ns::IMPProject* project = desk ? desk->AsMPO()->GetProject() : nullptr;
    controller.OnGetUndoManager = [project](void*) -> Bo_ns::IUndoManager* {
      return project ? project->GetUndoManager() : nullptr;
    };
    painter->SetEditController(&controller);
    units->FDeviceSource = project;
    units->FRoot.Device = device;
    units->FEditController = &controller;
    const auto number = static_cast<std::uint8_t>(device ? device->AsMPO()->AsBO()->GetID() : 0);
    const auto unit = static_cast<std::uint16_t>(desk ? desk->AsMPO()->AsBO()->GetID() : 0);
    units->FSelIdent = Mpd_ns::TBUnitItemIdent(unit, 0, 1, nullptr, number);
    units->SetDisplayKind(6, kUTPPorts, true);
  }
  static TUnitsTreeConsoleStandInFrm*& Instance() {
    static TUnitsTreeConsoleStandInFrm* instance = nullptr;
    return instance;
  }

  TQRBUnitEditController controller{L"Console"};
  TQRBUnitPainter* painter = nullptr;
  TQRBUnitsTree* units = nullptr;
  bool shown = false;
};

Mpd_ns::IIOUnit* UTPPeer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
  std::uint32_t peerPort = 0;
  return unit ? unit->GetPeerAtPort(port, peerPort) : nullptr;
}

Mpd_ns::IBaseDevice* UTPDeviceWithFrame(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20))
      return device;
  return nullptr;
}

// The ports of the frame unit 20 under which the painter draws the unit's commands.
std::set<std::uint32_t> UTPEmbedPorts(TQRBUnitPainter& painter, std::uint16_t unit) {
  std::set<std::uint32_t> ports;
  for (const auto& [key, group] : painter.GetStorage().ByOwner)
    for (const Unitpainter_ns::TPaintCmd* command : group.Cmds)
      if (command && command->OwnerIdent.unit == unit && command->EmbedIdent.unit == 20)
        ports.insert(command->EmbedIdent.port);
  return ports;
}

// The lines of severity critical or error among the texts.
std::vector<std::wstring> UTPErrorLines(const std::vector<std::wstring>& texts) {
  std::vector<std::wstring> lines;
  for (const std::wstring& text : texts)
    if (text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos)
      lines.push_back(text);
  return lines;
}

std::vector<std::wstring> UTPRows(TQRBUnitsTree& units, int column) {
  std::vector<std::wstring> rows;
  for (auto& node : units.Tree()->RootNode()->Children)
    rows.push_back(units.Tree()->Text(node.get(), column));
  return rows;
}

// Shows the console of the device selected in the project tree; the frame that shows it.
TUnitsTreeConsoleStandInFrm* UTPShowConsoleOfSelectedDevice(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = UTPDeviceWithFrame(form);
  EXPECT_NE(device, nullptr);
  if (!device) return nullptr;
  form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  QrbTest::Pump(50);
  Mpd_ns::IMPObject* selected = form.TreeFrame()->GetSelectedObject();
  EXPECT_EQ(selected, device->AsMPO());
  auto* chosen = selected ? selected->GetDevice() : nullptr;
  Mpd_ns::IIOUnit* frame = chosen ? chosen->GetIOUnit(20) : nullptr;
  Mpd_ns::IConsoleNet* console = frame ? frame->GetConsoleNet() : nullptr;
  EXPECT_NE(console, nullptr);
  if (!console) return nullptr;
  form.ShowFrame(console->AsMPO());
  QrbTest::Pump(50);
  return TUnitsTreeConsoleStandInFrm::Instance();
}

// Drags slot 1 onto slot 2 in the tree as the user does: press on slot 1, then the tree's drag
// object over and dropped on slot 2. True when the drop was accepted.
bool UTPDragSlot1OntoSlot2(TQRBUnitsTree& units) {
  VTControls::TVTFilterableStringTree* tree = units.Tree();
  PVirtualNode slot1 = tree->RootNode()->Children[0].get();
  PVirtualNode slot2 = tree->RootNode()->Children[1].get();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->IndexOf(slot1)).center());
  bool allowed = false;
  units.VSTIOUnitsDragAllowed(slot1, 0, allowed);
  EXPECT_TRUE(allowed);
  Qrbobjedit::TQRBEditCtrlDragObject* drag = units.VSTIOUnitsStartDrag();
  const QPoint target = tree->visualRect(tree->IndexOf(slot2)).center();
  bool accept = false;
  units.VSTIOUnitsDragOver(drag, Unitslink_ns::utdsEnter, target, accept);
  if (!accept) return false;
  units.VSTIOUnitsDragDrop(drag, target);
  return units.GetEditObject()->Result == Unitslink_ns::uer_Success;
}

TEST(UnitsTreeProgram, ADropInTheTreeMovesTheFaderAsOneUndoStepThatSurvivesTheReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("units-tree.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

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

  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TUnitsTreeConsoleStandInFrm>(L"TConsoleNetFrm");
    form.resize(1100, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    TUnitsTreeConsoleStandInFrm* shown = UTPShowConsoleOfSelectedDevice(form);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->shown);
    TQRBUnitsTree& units = *shown->units;
    ASSERT_EQ(units.GetDisplayKind(), 6);
    ASSERT_TRUE(units.isVisible());
    EXPECT_TRUE(units.Tree()->HeaderVisible());
    ASSERT_GE(units.Tree()->RootNode()->Children.size(), 4u);
    EXPECT_EQ(UTPRows(units, 0)[0], L"Slot 1");
    EXPECT_EQ(UTPRows(units, 1)[0], L"Hall fader A.Slot");
    EXPECT_EQ(UTPRows(units, 1)[1], L"");
    EXPECT_EQ(UTPEmbedPorts(*shown->painter, 21), std::set<std::uint32_t>{1});
    ASSERT_FALSE(manager->IsModified());
    QAction* undo = form.Action("ActnUndo");

    QrbTest::LogCapture log;
    ASSERT_TRUE(UTPDragSlot1OntoSlot2(units));
    QrbTest::Pump(50);
    Mpd_ns::IBaseDevice* device = UTPDeviceWithFrame(form);
    Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
    EXPECT_EQ(UTPPeer(frame, 2), device->GetIOUnit(21));
    EXPECT_EQ(UTPPeer(frame, 1), nullptr);
    EXPECT_EQ(UTPRows(units, 1)[0], L"");
    EXPECT_EQ(UTPRows(units, 1)[1], L"Hall fader A.Slot");
    // The painter draws the fader at slot 2 now.
    EXPECT_EQ(UTPEmbedPorts(*shown->painter, 21), std::set<std::uint32_t>{2});
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Reconnect IOUnit"));
    EXPECT_TRUE(manager->IsModified());
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/units-tree-console.png")));

    // Ctrl+Z: the fader back at slot 1, in the model and in the tree shown again.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    device = UTPDeviceWithFrame(form);
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    EXPECT_EQ(UTPPeer(frame, 1), device->GetIOUnit(21));
    EXPECT_EQ(UTPPeer(frame, 2), nullptr);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: (not available)"));
    shown = UTPShowConsoleOfSelectedDevice(form);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(UTPRows(*shown->units, 1)[0], L"Hall fader A.Slot");
    EXPECT_EQ(UTPRows(*shown->units, 1)[1], L"");

    // Made again, saved.
    ASSERT_TRUE(UTPDragSlot1OntoSlot2(*shown->units));
    QrbTest::Pump(50);
    EXPECT_TRUE(manager->SaveProject(path, false, false));
    Qrbinfo_ns::InfoFormatter().Flush();
    EXPECT_EQ(UTPErrorLines(log.Texts()), std::vector<std::wstring>{});
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = UTPDeviceWithFrame(form);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              EXPECT_EQ(UTPPeer(frame, 2), device->GetIOUnit(21));
              EXPECT_EQ(UTPPeer(frame, 1), nullptr);
              EXPECT_EQ(UTPPeer(frame, 3), device->GetIOUnit(22));
            }),
            0);
}

}  // namespace

#include "UnitsTreeProgramTest.moc"

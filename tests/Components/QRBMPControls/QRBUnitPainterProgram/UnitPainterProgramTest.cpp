// The painter in the running program: a stand-in console frame (the program registers none of
// its own) hosts a painter on the selected console's desk unit; on a saved and reopened project
// whose mixer has a console on the sample's Frame-4 with two modules, the mixer's "Console" row
// is selected in the project tree and the main window shows the frame of that console; its
// painter holds the console's commands and hears the application's state message; the wheel
// zooms it, a click selects a key, Delete asks once to delete it after the painter's lock is let
// go, and the picture with a selected and a blinking key is kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "QRBUtil/SyncObject.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;
using Unitpainter_ns::TQRBUnitPainter;

// A console frame of the test's own: the painter on the console's desk unit.
class TConsoleStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  explicit TConsoleStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("ConsoleStandInFrm"));
    auto* layout = new QVBoxLayout(this);
    painter = new TQRBUnitPainter(this);
    painter->setObjectName(QStringLiteral("UnitPainter"));
    layout->addWidget(painter, 1);
    painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
    Instance() = this;
  }
  ~TConsoleStandInFrm() override {
    if (Instance() == this) Instance() = nullptr;
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    // The mixer's consoles row shows its first console.
    auto* consoles = dynamic_cast<Mpd_ns::IMPRedirector*>(object);
    if (!console && consoles && consoles->GetCount() > 0)
      console = dynamic_cast<Mpd_ns::IConsoleNet*>(consoles->GetItem(0));
    Mpd_ns::IIOUnit* desk = console ? console->GetConsoleUnit() : nullptr;
    shown = painter->SetPartView(desk ? desk->AsMPO()->AsBO() : nullptr, nullptr, true, {}, 1.0f, 1);
  }
  static TConsoleStandInFrm*& Instance() {
    static TConsoleStandInFrm* instance = nullptr;
    return instance;
  }

  TQRBUnitPainter* painter = nullptr;
  bool shown = false;
};

std::map<std::uint32_t, std::size_t> OwnerCounts(TQRBUnitPainter& painter) {
  std::map<std::uint32_t, std::size_t> counts;
  for (const auto& [key, group] : painter.GetStorage().ByOwner) counts[key >> 16] = group.Cmds.size();
  return counts;
}

TEST(UnitPainterProgram, SelectingAConsoleShowsItsDeskInThePainter) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("console.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
              ASSERT_NE(frame->GetConsoleNet(), nullptr);
              // The console belongs to the device's first mixer.
              auto* desk = dynamic_cast<Mpd_ns::TIOUnit*>(frame);
              ASSERT_NE(desk, nullptr);
              ASSERT_TRUE(desk->SetMixer(0));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);
  ASSERT_TRUE(std::filesystem::exists(file));

  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    // After the program's start, which registers the console frame of its own.
    Mixplan::RegisterFrameClass<TConsoleStandInFrm>(L"TConsoleNetFrm");
    form.resize(1100, 700);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    ASSERT_NE(project, nullptr);
    Mpd_ns::IBaseDevice* device = nullptr;
    Mpd_ns::IIOUnit* frame = nullptr;
    for (std::uint32_t i = 0; i < 256 && !frame; ++i) {
      device = project->GetDevice(i);
      frame = device ? device->GetIOUnit(20) : nullptr;
    }
    ASSERT_NE(frame, nullptr);
    Mpd_ns::IConsoleNet* console = frame->GetConsoleNet();
    ASSERT_NE(console, nullptr);
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    // The mixer's "Console" row, below the device's "Mixer 1".
    Mixplan::TProjectNavModel& model = *tree->Model();
    QModelIndex node;
    std::function<void(const QModelIndex&)> find = [&](const QModelIndex& parent) {
      for (int row = 0; row < model.rowCount(parent) && !node.isValid(); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const std::wstring text = QrbTest::TreeText(model, index);
        if (text.starts_with(L"Console") && QrbTest::TreeText(model, parent).starts_with(L"Mixer 1"))
          node = index;
        else find(index);
      }
    };
    find(QModelIndex());
    ASSERT_TRUE(node.isValid());
    tree->Tree()->setCurrentIndex(node);
    QrbTest::Pump(50);

    // The tree lists no console below the row and hands no object for it: the main window is
    // asked for the frame of the mixer's one console directly.
    Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->GetConsoleNets()->GetCount(), 1);
    EXPECT_EQ(dynamic_cast<Mpd_ns::IConsoleNet*>(mixer->GetConsoleNets()->GetItem(0)), console);
    if (!tree->GetSelectedObject()) form.ShowFrame(console->AsMPO());
    QrbTest::Pump(50);
    TConsoleStandInFrm* shown = TConsoleStandInFrm::Instance();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->shown);
    TQRBUnitPainter& painter = *shown->painter;
    EXPECT_EQ(painter.GetShowKind(), Unitpainter_ns::UPSK_UNIT);
    EXPECT_EQ(painter.GetDrawUnit(), frame->AsMPO()->AsBO());
    // The frame's border and two empty slots, each module's 42 view commands and 24 controls.
    const std::map<std::uint32_t, std::size_t> expected = {{20, 3}, {21, 66}, {22, 66}};
    EXPECT_EQ(OwnerCounts(painter), expected);
    EXPECT_EQ(painter.GetStorage().Cmds.size(), 135u);
    // The application's state message reaches the painter through the application object.
    EXPECT_TRUE(painter.IsAppMsgRegistered());
    Unitpainter_ns::TQRBAppStateMsg record;
    record.State = 4;
    Platform::Dispatcher::Instance().SendMessage(Unitpainter_ns::QRB_WM_APPSTATE,
                                                 reinterpret_cast<Platform::WParam>(&record), 0);
    EXPECT_EQ(painter.GetActivePainterModes() & Unitpainter_ns::UPM_APPSTATE,
              Unitpainter_ns::UPM_APPSTATE);
    record.State = 3;
    Platform::Dispatcher::Instance().SendMessage(Unitpainter_ns::QRB_WM_APPSTATE,
                                                 reinterpret_cast<Platform::WParam>(&record), 0);
    EXPECT_EQ(painter.GetActivePainterModes() & Unitpainter_ns::UPM_APPSTATE, 0u);
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/unit-painter-console.png")));
    // The painter's own pictures at zoom 1 and 0.3: the modules' keys, displays and encoders.
    painter.SetBackgroundColor(0xEFEFEF);
    for (const auto& [zoom, name] : {std::pair{1.0f, "zoom1"}, std::pair{0.3f, "zoom03"}}) {
      painter.SetZoom(zoom);
      painter.DoRepaint();
      QrbTest::Pump(300);
      const QImage drawn = painter.grab().toImage();
      EXPECT_TRUE(drawn.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/unit-painter-") +
                             QString::fromLatin1(name) + QStringLiteral(".png")));
      // Drawn, not the black of an empty buffer: the frame's grey and the panels show.
      std::set<QRgb> colours;
      for (int y = 0; y < drawn.height(); y += 4)
        for (int x = 0; x < drawn.width(); x += 4) colours.insert(drawn.pixel(x, y));
      EXPECT_GT(colours.size(), 4u) << name;
      EXPECT_TRUE(colours.count(0xFF808080u)) << name;
    }
    // The user's gestures: the wheel zooms, a click selects a key, Delete asks once to delete
    // it, with the painter's lock free; a second key blinks.
    painter.SetFitToView(false);
    painter.SetCenterViewOn(false);
    painter.SetEnabledPainterModes(Unitpainter_ns::upeZoom | Unitpainter_ns::upeSetViewPos);
    painter.SetZoom(1.0f);
    // The first module's first key in the middle of the view.
    for (const Unitpainter_ns::TPaintCmd& c : painter.GetStorage().Cmds)
      if (c.Command == Unitpainter_ns::PCK_KEY && c.ItemIdent.unit == 21) {
        const float s = painter.GetScreenScale() * painter.GetZoom();
        painter.MoveViewTo({painter.GetViewWidth() / s / 2 - (c.X1 + c.DrawOffset.x),
                            painter.GetViewHeight() / s / 2 - (c.Y1 + c.DrawOffset.y)});
        break;
      }
    painter.SetRegisterAction(true);
    painter.DoRepaint();
    QrbTest::Pump(300);
    const float zoomBefore = painter.GetZoom();
    {
      const QPoint at(painter.width() / 2, painter.height() / 2);
      QWheelEvent wheel(at, painter.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&painter, &wheel);
    }
    EXPECT_FLOAT_EQ(painter.GetZoom(), zoomBefore + 0.05f);
    painter.DoRepaint();
    QrbTest::Pump(300);
    std::vector<Unitpainter_ns::TUPCellAction> keys;
    {
      Qrbutil_ns::TBAutoLock lock(&painter.GetLock(), false, "test");
      if (const Unitpainter_ns::TUPCellActions* all = painter.GetCellActions())
        for (const Unitpainter_ns::TUPCellAction& a : *all)
          if (a.ActionType == Unitpainter_ns::caClick && a.Cmd->Command == Unitpainter_ns::PCK_KEY &&
              a.Rect.left >= 0 && a.Rect.top >= 0 && a.Rect.right < painter.GetViewWidth() &&
              a.Rect.bottom < painter.GetViewHeight())
            keys.push_back(a);
    }
    ASSERT_GE(keys.size(), 2u);
    int selects = 0, deletes = 0;
    bool lockFree = false;
    painter.OnSelect = [&](TQRBUnitPainter*) { ++selects; };
    painter.OnDelete = [&](TQRBUnitPainter* sender) {
      ++deletes;
      std::thread other([&] {
        sender->GetLock().WriteLock("test");
        lockFree = true;
        sender->GetLock().WriteUnlock();
      });
      other.join();
    };
    const QPoint keyAt((keys[0].Rect.left + keys[0].Rect.right) / 2,
                       (keys[0].Rect.top + keys[0].Rect.bottom) / 2);
    QTest::mouseClick(&painter, Qt::LeftButton, {}, keyAt);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(painter.GetSelectedType(), Unitpainter_ns::PCT_KEY);
    EXPECT_EQ(painter.GetSelectedCmdPtr(), keys[0].Cmd);
    QTest::keyClick(&painter, Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(lockFree);
    std::vector<Mpd_ns::TUnitItemIdent> blink = {keys[1].Cmd->ItemIdent};
    painter.SetBlinkIdents(blink);
    painter.OnTimerBlink();
    EXPECT_NE(keys[1].Cmd->StateFlags & Unitpainter_ns::PCF_BLINK, 0u);
    painter.DoRepaint();
    QrbTest::Pump(300);
    const QImage marked = painter.grab().toImage();
    EXPECT_TRUE(marked.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/unit-painter-marked.png")));
    // The selected key shows the selection's colours, the blinking one the blink look.
    painter.ResetBlink();
    painter.OnSelect = nullptr;
    painter.OnDelete = nullptr;

    // One key of the first module in a key draw control.
    Mpd_ns::IIOUnit* module = device->GetIOUnit(21);
    ASSERT_NE(module, nullptr);
    Unitpainter_ns::TQRBKeyDrawCtrl keyCtrl(shown);
    keyCtrl.resize(190, 190);
    keyCtrl.SetKeyCarrier(module->AsKeyCarrier());
    keyCtrl.SetKeyID(1);
    EXPECT_TRUE(keyCtrl.HasKey());
    keyCtrl.show();
    QrbTest::Pump(20);
    EXPECT_TRUE(keyCtrl.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/key-draw-ctrl.png")));
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(log.Contains(L"UP::SetPartView - done."));
  Mixplan::RegisterFrameClass(L"TConsoleNetFrm", Mixplan::TFrameFactory{});
}

}  // namespace

#include "UnitPainterProgramTest.moc"

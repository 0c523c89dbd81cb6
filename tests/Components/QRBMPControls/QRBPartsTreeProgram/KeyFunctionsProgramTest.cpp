// The key-function browser in the running program: "Key Functions" opens from the View menu; a
// stand-in console frame holds the key controller of the sample Fader-4's keys, and choosing
// its first key pops the window up for the fader's carrier; "Select" sets the chosen function
// on the key as one undo step, Ctrl+Z takes it back, and chosen again and saved, the function
// stays when the project is reopened. The grabbed window is saved for a look.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBPartsTreeGui/FunctionFrm.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlKeyFunctionTree.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBFctForm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "support/ProtocolLog.h"
#include "support/KeyPositionsRemote.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;

constexpr std::uint16_t kKFPPFL = 0x0600;
constexpr std::uint16_t kKFPFaderA = 21;

// The console frame of the test's own: the key controller of the shown console's fader keys.
class TKFPConsoleStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  explicit TKFPConsoleStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("ConsoleStandInFrm"));
    remote.SetEditMode(Qrbobjedit::cmEdit);
    keys.Initialize();
    keys.SetEditMode(Qrbobjedit::cmEdit);
    keys.SetContextMaster(&remote);
    Instance() = this;
  }
  ~TKFPConsoleStandInFrm() override {
    keys.SetContextMaster(nullptr);
    keys.SetEditMode(Qrbobjedit::cmOff);
    if (Instance() == this) Instance() = nullptr;
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    auto* consoles = dynamic_cast<Mpd_ns::IMPRedirector*>(object);
    if (!console && consoles && consoles->GetCount() > 0)
      console = dynamic_cast<Mpd_ns::IConsoleNet*>(consoles->GetItem(0));
    Mpd_ns::IIOUnit* desk = console ? console->GetConsoleUnit() : nullptr;
    device = desk ? desk->AsMPO()->GetDevice() : nullptr;
    Mpd_ns::IMPProject* project = desk ? desk->AsMPO()->GetProject() : nullptr;
    keys.SetUndoManager(project ? project->GetUndoManager() : nullptr);
  }
  // The user picks the fader's key at the position on the console.
  void ChooseKey(std::uint16_t index) {
    Mpd_ns::IIOUnit* fader = device ? device->GetIOUnit(kKFPFaderA) : nullptr;
    remote.SetContext(fader ? fader->AsMPO()->AsBO() : nullptr, true, nullptr);
    remote.List({index});
    keys.UpdateContext(&remote);
  }
  static TKFPConsoleStandInFrm*& Instance() {
    static TKFPConsoleStandInFrm* instance = nullptr;
    return instance;
  }

  Mpd_ns::IBaseDevice* device = nullptr;
  QrbTest::TKeyPositionsRemote remote{kKFPFaderA};
  Qrbobjedit::TEditControllerKeys keys{nullptr, nullptr};
};

Mpd_ns::IBaseDevice* KFPDeviceWithFrame(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

// The function of the fader's key 0 as the project holds it; -1 without the key.
std::int32_t KFPKeyFunction(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = KFPDeviceWithFrame(form);
  Mpd_ns::IIOUnit* unit = device ? device->GetIOUnit(kKFPFaderA) : nullptr;
  auto* fader = unit ? dynamic_cast<Mpd_ns::TIOUnit*>(unit) : nullptr;
  Mpd_ns::IKeyCarrier* carrier = fader ? fader->GetKeyCarrier() : nullptr;
  Mpd_ns::IKey* key = carrier ? carrier->GetKeyByID(0) : nullptr;
  return key ? key->GetFunctionID() : -1;
}

// Chooses the function's row in the window's tree and clicks "Select".
bool KFPSelectInWindow(Mixplan::TQRBFctForm& window, const QString& text) {
  VTControls::TVTFilterableStringTree* view = window.Frame()->TreeControl();
  const QModelIndexList rows =
      view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchRecursive | Qt::MatchExactly);
  if (rows.size() != 1) return false;
  view->setCurrentIndex(rows.front());
  view->selectionModel()->select(rows.front(), QItemSelectionModel::ClearAndSelect);
  QrbTest::Pump(300);
  QPushButton* select = window.Frame()->SelectButton();
  if (!select->isEnabled()) return false;
  QTest::mouseClick(select, Qt::LeftButton);
  QrbTest::Pump(50);
  return true;
}

TEST(KeyFunctionsProgram, TheWindowFromTheMenuSetsTheChosenFunctionOnTheKeyInOneUndoStepThatStays) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("key-functions-console.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              auto* fader = dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(kKFPFaderA));
              ASSERT_NE(fader, nullptr);
              ASSERT_TRUE(fader->SetMixer(0));
              ASSERT_TRUE(device->GetIOUnit(20)->ConnectPart(1, fader, 1, false));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TKFPConsoleStandInFrm>(L"TConsoleNetFrm");
    form.resize(1200, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mixplan::TQRBFctForm* window = Mixplan::GetFctForm();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Key Functions"));
    ASSERT_FALSE(window->isVisible());
    // View > ShowKeyFunctions.
    QAction* show = form.Action("ShowKeyFunctions");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), QStringLiteral("ShowKeyFunctions"));
    show->trigger();
    QrbTest::Pump(50);
    EXPECT_TRUE(window->isVisible());
    window->hide();

    Mpd_ns::IBaseDevice* device = KFPDeviceWithFrame(form);
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
    ASSERT_NE(frame->GetConsoleNet(), nullptr);
    form.ShowFrame(frame->GetConsoleNet()->AsMPO());
    QrbTest::Pump(50);
    TKFPConsoleStandInFrm* console = TKFPConsoleStandInFrm::Instance();
    ASSERT_NE(console, nullptr);
    console->ChooseKey(0);
    QrbTest::Pump(50);
    // The key edit started: the window came up for the fader's carrier.
    EXPECT_TRUE(window->isVisible());
    Qrbobjedit::TCtrlKeyFunctionTree* tree = window->Frame()->Tree();
    ASSERT_NE(tree->GetKey(), nullptr);
    EXPECT_EQ(tree->GetContextMaster(), &console->keys);
    EXPECT_NE(KFPKeyFunction(form), kKFPPFL);

    ASSERT_FALSE(manager->IsModified());
    QAction* undo = form.Action("ActnUndo");
    ASSERT_TRUE(KFPSelectInWindow(*window, QStringLiteral("PFL")));
    EXPECT_EQ(KFPKeyFunction(form), kKFPPFL);
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Set Key FunctionID"))) << undo->text().toStdString();
    EXPECT_TRUE(manager->IsModified());
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/key-functions-window.png")));

    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_NE(KFPKeyFunction(form), kKFPPFL);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: (not available)"));

    // Chosen again and saved.
    console = TKFPConsoleStandInFrm::Instance();
    ASSERT_NE(console, nullptr);
    console->ChooseKey(0);
    QrbTest::Pump(50);
    ASSERT_TRUE(KFPSelectInWindow(*window, QStringLiteral("PFL")));
    EXPECT_EQ(KFPKeyFunction(form), kKFPPFL);
    // "Re-Read Ini" reads the catalogue again; its events reach the tree through the application,
    // which lists it anew with the key's function selected.
    QTest::mouseClick(window->Frame()->ReloadButton(), Qt::LeftButton);
    QrbTest::Pump(50);
    EXPECT_EQ(tree->GetEditMode(), Qrbobjedit::cmEdit);
    const QModelIndexList selected = window->Frame()->TreeControl()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), QStringLiteral("PFL"));
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) { EXPECT_EQ(KFPKeyFunction(form), kKFPPFL); }),
            0);
}

}  // namespace

#include "KeyFunctionsProgramTest.moc"

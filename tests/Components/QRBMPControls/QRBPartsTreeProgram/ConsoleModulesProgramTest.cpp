// Working on a console in the running program: a stand-in console frame shows the console in
// the painter through the console unit controller, with its group and size boxes, its Copy and
// Paste buttons and an encoders controller beside it. A Fader-4 copied and pasted onto the free
// slot 2 ("Undo: Past Module") is taken back by Ctrl+Z; the size box switches a new console to a
// Frame-4 and undo takes it back; two encoders of the Fader-4 are made independent; pasted once
// more, saved and reopened, the pasted module and the independent encoders are there. The
// grabbed window is saved for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPVisualizer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/ConsUnitComboBox.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlEncoders.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;
using Unitpainter_ns::TQRBUnitPainter;

// The new console's unit carries this type id until a size is chosen for it; the test finds that
// unit by the id and recognises by it that undo has put the old state back.
constexpr std::uint32_t kCmpPlaceholder = 2999;

// Passes each setup call of the unit controller straight to the painter and keeps no state of its
// own, so the painter must outlive it.
class TCmpPainterSetup final : public Qrbobjedit::IConsUnitPainterSetup {
 public:
  explicit TCmpPainterSetup(TQRBUnitPainter* painter) : painter_(painter) {}
  void SetSelectableTypes(std::uint32_t types) override { painter_->SetSelectableTypes(types); }
  void SetEnabledModes(std::uint32_t modes) override { painter_->SetEnabledPainterModes(modes); }
  void SetActiveModes(std::uint32_t modes) override { painter_->SetActivePainterModes(modes); }
  void SetCmdFlagBrushColor(std::uint32_t flag, std::uint32_t color) override {
    painter_->SetCmdFlagBrushColor(flag, color);
  }
  void SetCmdFlagPenColor(std::uint32_t flag, std::uint32_t color) override {
    painter_->SetCmdFlagPenColor(flag, color);
  }
  std::int32_t SetFormatter(std::uint32_t pen, std::uint32_t brush) override {
    return painter_->SetFormatter(pen, brush);
  }
  void FitAndCenterView() override { painter_->FitAndCenterView(); }

 private:
  // Not owned: the painter is a child widget of the frame, and Qt deletes child widgets only after
  // the frame's own members, this adapter among them, are gone.
  TQRBUnitPainter* painter_;
};

// The console frame of the test's own: the group and size boxes above the painter, the Copy,
// Paste and "Make selected encoder independent" buttons below it.
class TCmpStandIn : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // The order of the steps matters: the boxes and the painter must exist before the adapters and
  // the setup that wrap them, those before the unit controller that is given them, and the
  // controller before the binder that ties its actions to the buttons.
  explicit TCmpStandIn(QWidget* owner)
      : TBaseFrame(owner), clipboard(&factory, nullptr) {
    setObjectName(QStringLiteral("ConsoleModulesStandInFrm"));
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    layout->addLayout(boxes);
    groupBox = new QComboBox(this);
    groupBox->setObjectName(QStringLiteral("ConsoleGroup"));
    groupBox->setMinimumWidth(200);
    sizeBox = new QComboBox(this);
    sizeBox->setObjectName(QStringLiteral("ConsoleSize"));
    sizeBox->setMinimumWidth(320);
    boxes->addWidget(groupBox);
    boxes->addWidget(sizeBox, 1);
    painter = new TQRBUnitPainter(this);
    painter->setObjectName(QStringLiteral("UnitPainter"));
    painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
    painter->SetFitToView(true);
    layout->addWidget(painter, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    copyButton = new QPushButton(QStringLiteral("Copy"), this);
    pasteButton = new QPushButton(QStringLiteral("Paste"), this);
    independentButton = new QPushButton(QStringLiteral("Make selected encoder independent"), this);
    buttons->addWidget(copyButton);
    buttons->addWidget(pasteButton);
    buttons->addWidget(independentButton);

    groupAdapter = std::make_unique<Mixplan::TConsUnitComboBox>(groupBox);
    sizeAdapter = std::make_unique<Mixplan::TConsUnitComboBox>(sizeBox);
    Unitpainter_ns::RegisterUnitPainterVisualizer();
    setup = std::make_unique<TCmpPainterSetup>(painter);
    // The init record is a local, but the adapters and the setup it points to are members declared
    // ahead of the controller, so they are still alive when the controller is destroyed.
    Qrbobjedit::TQRBEditCtrlInitConsUnit unitInit(static_cast<QWidget*>(painter), setup.get(), this, 47, 0,
                                                  groupAdapter.get(), sizeAdapter.get());
    unit = std::make_unique<Qrbobjedit::TEditControllerConsoleUnit>(nullptr, &unitInit);
    unit->Initialize();
    unit->SetEditClipboard(&clipboard);
    encoders = std::make_unique<Qrbobjedit::TEditControllerEncoders>(nullptr, nullptr);
    encoders->Initialize();
    binder = std::make_unique<Qrb_ctrls::TECActionBinder>(unit.get(), this);
    // Action 3 goes to Copy and action 4 to Paste. The binder carries the enabled state from the
    // controller to the buttons, which is why CmpPaste calls Update before it looks at isEnabled.
    binder->BindActionToButton(3, copyButton);
    binder->BindActionToButton(4, pasteButton);
    // The encoders controller has no action records: its button runs the action itself.
    connect(independentButton, &QPushButton::clicked, this, [this] { encoders->ExecuteAction(100, nullptr); });
    // The program creates the frame itself from the registered class, so the test gets no pointer
    // from it; the newest frame announces itself here.
    Instance() = this;
  }
  // Everything is detached while all parties are still alive: the painter lets go of the edit
  // controller, the encoders of their context master, and both controllers are switched off. Only
  // then are the objects freed, users before the used: the binder and the encoders both refer to
  // the unit controller, so it goes last. Instance is cleared only if it still names this frame,
  // because a newer one may have replaced it.
  ~TCmpStandIn() override {
    if (Instance() == this) Instance() = nullptr;
    painter->SetEditController(nullptr);
    encoders->SetContextMaster(nullptr);
    encoders->SetEditMode(Qrbobjedit::cmOff);
    unit->SetEditMode(Qrbobjedit::cmOff);
    unit->SetVisualControl(nullptr, false);
    binder.reset();
    encoders.reset();
    unit.reset();
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  // Objects that are not a console are ignored. For a console, both controllers get the edit mode
  // and the undo manager of the console's project before the context is set; without a project the
  // undo manager is null. Calling it again for the same console is fine, as CmpShow does after
  // ShowFrame.
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    if (!console) return;
    Mpd_ns::IMPProject* project = console->AsMPO()->GetProject();
    Bo_ns::IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    unit->SetEditMode(Qrbobjedit::cmEdit);
    unit->SetUndoManager(undo);
    encoders->SetEditMode(Qrbobjedit::cmEdit);
    encoders->SetUndoManager(undo);
    Mpd_ns::IIOUnit* desk = console->GetConsoleUnit();
    // The context is set only when the console's unit differs from the one already held, so
    // showing the same console again keeps the present context.
    if (unit->GetIOUnit() != desk) unit->SetContext(desk->AsMPO()->AsBO(), true, nullptr);
    // Asked for after the context is in place, since it belongs to the console now shown; if there
    // is none, the painter is left as it was.
    if (Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = unit->GetConsoleEditController()) {
      painter->SetEditController(edit);
      edit->UpdateAvailableConsoles(true);
    }
    // The encoders controller works on the selection of the unit controller, so it is tied to it
    // once the unit controller has its console.
    encoders->SetContextMaster(unit.get());
    painter->FitAndCenterView();
  }
  // A plain click on the painter's item: the controller's element of the ident alone selected.
  void ClickItem(std::uint16_t number, std::uint16_t port, std::uint16_t type) {
    ClickItems({Mpd_ns::TBUnitItemIdent(number, port, type, nullptr, 0)});
  }
  // Ctrl-clicks: the elements of the idents selected together.
  void ClickItems(const std::vector<Mpd_ns::TBUnitItemIdent>& idents) {
    // Each ident is compared with the controller's elements by unit, port and type. An ident
    // without a match adds nothing and raises no error, so the selection can be smaller than the
    // list asked for; the checks that follow print the selected count for that reason.
    Bo_ns::TObjectsList selection(nullptr, L"CMP_Sel");
    for (const Mpd_ns::TBUnitItemIdent& ident : idents)
      for (std::uint32_t i = 0; i < unit->GetElementCount(nullptr, false, false); ++i) {
        Mpd_ns::TBUnitItemIdent* listed = Qrbobjedit::UnitItemIdentOf(unit->GetElementAt(nullptr, i));
        if (listed && listed->GetUnit() == ident.GetUnit() && listed->GetPort() == ident.GetPort() &&
            listed->GetType() == ident.GetType())
          selection.Add(Bo_ns::TListObject(unit->GetElementAt(nullptr, i)));
      }
    // Action 52 is added to the supported set just for the selecting below and the saved set is
    // put back at the end, so the actions offered afterwards are the same as before.
    const Qrbobjedit::TECActionIDs supported = unit->GetSupportedActions();
    Qrbobjedit::TECActionIDs multi = supported;
    multi.Include(52);
    unit->SetSupportedActions(multi);
    // Cleared first, so the new selection replaces the old one instead of adding to it.
    unit->ClearSelection(true);
    // Selected as the painter's own click selects: without the round trip back to the painter.
    unit->Select(selection, false);
    unit->SetSupportedActions(supported);
  }
  // Returns a reference to a function-local static, so the constructor and destructor can assign
  // through it. It is null before a frame exists and after the current one is destroyed.
  static TCmpStandIn*& Instance() {
    static TCmpStandIn* instance = nullptr;
    return instance;
  }

  // Must stay declared before the clipboard, whose constructor takes its address; members are
  // built in this order and destroyed in reverse.
  Qrbobjedit::TMP5AppCtrlFactory factory;
  Qrbobjedit::TQRBEditClipboard clipboard;
  QComboBox* groupBox = nullptr;
  QComboBox* sizeBox = nullptr;
  TQRBUnitPainter* painter = nullptr;
  QPushButton* copyButton = nullptr;
  QPushButton* pasteButton = nullptr;
  QPushButton* independentButton = nullptr;
  // The widgets above are raw pointers because Qt's parent owns them. These helpers are owned
  // here, each declared after the ones it depends on.
  std::unique_ptr<Mixplan::TConsUnitComboBox> groupAdapter, sizeAdapter;
  std::unique_ptr<TCmpPainterSetup> setup;
  std::unique_ptr<Qrbobjedit::TEditControllerConsoleUnit> unit;
  std::unique_ptr<Qrbobjedit::TEditControllerEncoders> encoders;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder;
};

// Finds the first of the device indexes 0 to 255 that has a unit with ID 20, the sample's frame.
// Returns null without an active project or a matching device. The test calls it again after an
// undo rather than relying on an earlier pointer.
Mpd_ns::IBaseDevice* CmpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

// Gives the unit connected at the port, or null when the port is free or the unit itself is null.
// The peer's own port is returned by the call but not needed here.
Mpd_ns::IIOUnit* CmpPeer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
  std::uint32_t peerPort = 0;
  return unit ? unit->GetPeerAtPort(port, peerPort) : nullptr;
}

// Searches the unit records for the placeholder type and fetches the live unit by the record's ID.
// The first match wins, and the test has just one new console.
Mpd_ns::IIOUnit* CmpPlaceholder(Mpd_ns::IBaseDevice* device) {
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(device))
    if (record.type == kCmpPlaceholder) return device->GetIOUnit(record.id);
  return nullptr;
}

// Returns the undo action only if it sits directly in a menu of the menu bar; submenus are not
// searched. A null result therefore means that the user could not find it there.
QAction* CmpEditMenuUndo(TMPMainForm& form) {
  QAction* undo = form.Action("ActnUndo");
  for (QAction* menu : form.menuBar()->actions())
    if (menu->menu() && menu->menu()->actions().contains(undo)) return undo;
  return nullptr;
}

TCmpStandIn* CmpShow(TMPMainForm& form, Mpd_ns::IConsoleNet* console) {
  form.ShowFrame(console->AsMPO());
  QrbTest::Pump(50);
  TCmpStandIn* shown = TCmpStandIn::Instance();
  if (shown) shown->SelectObject(console->AsMPO()->AsBO());
  QrbTest::Pump(50);
  return shown;
}

// Copies module 21 onto slot 2 of the frame through the real buttons and returns the ID of the new
// unit, or 0 on failure. Slot 2 must be free beforehand. It uses EXPECT with an early return
// because gtest's ASSERT macros need a void function; callers assert that the ID is not 0.
std::uint32_t CmpPaste(TMPMainForm& form, TCmpStandIn& shown, Mpd_ns::IIOUnit* frame) {
  shown.ClickItem(21, 1, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT);
  shown.binder->Update();
  EXPECT_TRUE(shown.copyButton->isEnabled()) << "a module selected";
  if (!shown.copyButton->isEnabled()) return 0;
  QTest::mouseClick(shown.copyButton, Qt::LeftButton);
  EXPECT_EQ(shown.clipboard.GetCount(), 1u);
  // The source was named by its own unit, 21; the free slot has no module to name, so it is
  // addressed as port 2 of the frame, unit 20.
  shown.ClickItem(20, 2, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT);
  shown.binder->Update();
  EXPECT_TRUE(shown.pasteButton->isEnabled()) << "a free slot selected, selected " << shown.unit->GetSelectedCount();
  if (!shown.pasteButton->isEnabled()) return 0;
  QTest::mouseClick(shown.pasteButton, Qt::LeftButton);
  QrbTest::Pump(50);
  (void)form;
  // Read from the frame's port instead of the controller, so a non-zero ID also proves that the
  // module was mounted in the intended slot.
  Mpd_ns::IIOUnit* pasted = CmpPeer(frame, 2);
  return pasted ? pasted->AsMPO()->AsBO()->GetID() : 0;
}

// Runs the program three times on one project file: the first run builds and saves the project,
// the second edits and saves it, the third only reads it. Nothing but the file and the pasted ID
// passes between the runs.
TEST(ConsoleModulesProgram, AModulePastedTheSizeSwitchedEncodersMadeIndependentUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("console-modules.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  // An ASSERT inside the lambda leaves just the lambda, not the test, so the exit code is checked
  // separately out here.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              // Slots 1 and 3 are filled and slot 2 stays free for the paste. That gives the
              // mounted count of 2 checked after opening, and 3 after the paste.
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
              ASSERT_NE(device->GetVirtualMixer(0)->InsertConsole(), nullptr) << "a new console beside";
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  // Declared outside the run because the reopened project is searched by this ID; unit pointers do
  // not survive the end of a run.
  std::uint32_t pastedID = 0;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TCmpStandIn>(L"TConsoleNetFrm");
    form.resize(1400, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mpd_ns::IBaseDevice* device = CmpDevice(form);
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
    TCmpStandIn* shown = CmpShow(form, frame->GetConsoleNet());
    ASSERT_NE(shown, nullptr);
    QAction* undo = CmpEditMenuUndo(form);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(shown->unit->GetMountedModuleCount(), 2u);
    EXPECT_GT(shown->groupBox->count(), 0) << "the console groups";
    EXPECT_TRUE(shown->groupBox->isEnabled());
    EXPECT_GE(shown->sizeBox->currentIndex(), 0) << "the Frame-4's size";
    EXPECT_TRUE(shown->sizeBox->currentText().startsWith(QStringLiteral("ORX Frame-4")))
        << shown->sizeBox->currentText().toStdString();

    // Copy and Paste: the Fader-4 of slot 1 onto the free slot 2.
    ASSERT_FALSE(manager->IsModified());
    pastedID = CmpPaste(form, *shown, frame);
    ASSERT_NE(pastedID, 0u);
    EXPECT_EQ(device->GetIOUnit(pastedID)->GetTypeID(), QrbTest::kSampleFader4);
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Past Module"))) << undo->text().toStdString();
    EXPECT_EQ(shown->unit->GetMountedModuleCount(), 3u);
    shown->painter->FitAndCenterView();
    QrbTest::Pump(200);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-modules-pasted.png")));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    // Fetched again after the undo, so the checks below look at the project's present state.
    device = CmpDevice(form);
    frame = device->GetIOUnit(20);
    EXPECT_EQ(CmpPeer(frame, 2), nullptr) << "Ctrl+Z took the pasted module back";
    // The unit itself must be gone from the device, not merely disconnected from the slot.
    EXPECT_EQ(device->GetIOUnit(pastedID), nullptr);

    // The size box of the new console: the placeholder becomes a Frame-4, undo takes it back.
    Mpd_ns::IIOUnit* placeholder = CmpPlaceholder(device);
    ASSERT_NE(placeholder, nullptr);
    // The unit is followed by its ID, since switching the size changes its type while the ID
    // stays.
    const std::uint32_t placeholderID = placeholder->AsMPO()->AsBO()->GetID();
    shown = CmpShow(form, placeholder->GetConsoleNet());
    ASSERT_NE(shown, nullptr);
    // Stays at -1 if no entry fits, which the assertion below catches.
    std::int32_t frameSize = -1;
    for (int i = 0; i < shown->sizeBox->count(); ++i)
      if (shown->sizeBox->itemText(i).startsWith(QStringLiteral("ORX Frame-4"))) frameSize = i;
    ASSERT_GE(frameSize, 0) << "the sizes of the placeholder's group";
    ASSERT_TRUE(shown->sizeBox->isEnabled());
    // Setting the index in code does not emit Qt's activated signal, which is sent only when a
    // user picks an entry, so the signal is emitted by hand afterwards.
    shown->sizeBox->setCurrentIndex(frameSize);
    emit shown->sizeBox->activated(frameSize);
    QrbTest::Pump(50);
    EXPECT_EQ(device->GetIOUnit(placeholderID)->GetTypeID(), QrbTest::kSampleFrame4);
    shown->painter->FitAndCenterView();
    QrbTest::Pump(200);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-modules-size.png")));
    // Undoes until the placeholder type is back, with at most three key presses, so the test does
    // not rely on how many undo steps the switch takes. If one is enough, the second pass of the
    // condition ends the loop. A vanished unit ends it as well and is caught by the assertion that
    // follows.
    for (int i = 0; i < 3 && device->GetIOUnit(placeholderID) &&
                    device->GetIOUnit(placeholderID)->GetTypeID() != kCmpPlaceholder;
         ++i) {
      QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
      QrbTest::Pump(50);
      device = CmpDevice(form);
    }
    ASSERT_NE(device->GetIOUnit(placeholderID), nullptr);
    EXPECT_EQ(device->GetIOUnit(placeholderID)->GetTypeID(), kCmpPlaceholder) << "undo gave the placeholder back";

    // Two encoders of the Fader-4 made independent.
    frame = device->GetIOUnit(20);
    shown = CmpShow(form, frame->GetConsoleNet());
    ASSERT_NE(shown, nullptr);
    // Ports count from 1 and the fader encoders from 0: ports 1 and 3 of module 21 are the
    // encoders 0 and 2 checked further down.
    shown->ClickItems({Mpd_ns::TBUnitItemIdent(21, 1, 8, nullptr, 0), Mpd_ns::TBUnitItemIdent(21, 3, 8, nullptr, 0)});
    // ClickItems changes only the unit controller's selection, so the encoders controller is told
    // to take it over before its list is read.
    shown->encoders->UpdateContext(shown->unit.get());
    ASSERT_EQ(shown->encoders->GetEncoderList().Count(), 2u)
        << "selected " << shown->unit->GetSelectedCount();
    // Asked of the controller directly, because this button is not bound through the binder and
    // its enabled state says nothing about the action.
    ASSERT_TRUE(shown->encoders->IsActionEnabled(100));
    QTest::mouseClick(shown->independentButton, Qt::LeftButton);
    QrbTest::Pump(50);
    Mpd_ns::IIOUnit* fader = device->GetIOUnit(21);
    EXPECT_TRUE(fader->HasIndependentFaderEncoder(0));
    EXPECT_TRUE(fader->HasIndependentFaderEncoder(2));
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Make selected encoder independent")))
        << undo->text().toStdString();

    // Pasted once more, and saved.
    pastedID = CmpPaste(form, *shown, frame);
    // The ID of the first paste was undone and is overwritten here; this one is what the last run
    // looks for.
    ASSERT_NE(pastedID, 0u);
    EXPECT_TRUE(device->GetIOUnit(pastedID)->HasIndependentFaderEncoder(0)) << "the copy takes the settings";
    QrbTest::Pump(100);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-modules-saved.png")));
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  // Stops the test if the editing run ended badly, before the file is opened again.
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = CmpDevice(form);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* pasted = device->GetIOUnit(pastedID);
              ASSERT_NE(pasted, nullptr);
              EXPECT_EQ(pasted->GetTypeID(), QrbTest::kSampleFader4);
              // The unit found by ID must be the very one mounted in slot 2, and the next check
              // wants it in the same console as the frame.
              EXPECT_EQ(CmpPeer(device->GetIOUnit(20), 2), pasted);
              EXPECT_EQ(pasted->GetConsoleNet(), device->GetIOUnit(20)->GetConsoleNet());
              Mpd_ns::IIOUnit* fader = device->GetIOUnit(21);
              ASSERT_NE(fader, nullptr);
              EXPECT_TRUE(fader->HasIndependentFaderEncoder(0));
              EXPECT_TRUE(fader->HasIndependentFaderEncoder(2));
              // Encoder 1 was not selected, so it must still be dependent; this shows that the
              // action and the saved file touch just the chosen encoders.
              EXPECT_FALSE(fader->HasIndependentFaderEncoder(1));
            }),
            0);
}

}  // namespace

#include "ConsoleModulesProgramTest.moc"

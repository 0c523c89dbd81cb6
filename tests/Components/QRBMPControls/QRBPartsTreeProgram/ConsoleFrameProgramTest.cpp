// The console controllers in the running program: a stand-in console frame lists the mixer's
// consoles in a tree (the consoles controller), shows the selected console in the painter
// through the console unit controller and holds the parts tree as the console's parts browser.
// "Add Console" adds a console; a Fader-4 dropped from the parts tree on the free slot 4 of the
// Frame-4 mounts it ("Undo: Add + Connect IOUnit"); the Edit menu's undo takes it back; made
// again and saved, console and module stay when the project is reopened. The grabbed window is
// saved for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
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
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBPartsTreeGui/HWPartsTreeGui.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPVisualizer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Mixplan/BaseFrame.h"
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
#include "QRBMPLogic/CtrlConsoles.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;
using Qrbobjedit::TCtrlHWPartsTree;
using Unitpainter_ns::TQRBUnitPainter;
using Unitslink_ns::TQRBUnitDragCtrlObj;

// The painter settings of the console unit controller's init record, on the real painter.
class TConsFrmPainterSetup final : public Qrbobjedit::IConsUnitPainterSetup {
 public:
  // The painter is borrowed, not owned. The frame below creates it as a Qt child and keeps this
  // adapter in a member next to it, because the controller's init record takes a plain pointer to
  // the adapter.
  explicit TConsFrmPainterSetup(TQRBUnitPainter* painter) : painter_(painter) {}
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
  TQRBUnitPainter* painter_;
};

// The console frame of the test's own: the consoles tree with "Add Console", the painter of the
// selected console and the parts tree.
class TConsFrmStandIn : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // The widgets come first, then the three controllers that are bound to them: consoles, console
  // unit and parts tree. The contexts of the first two stay unset here and follow in SelectObject;
  // the parts tree gets its context at once, as its database link does not depend on the console
  // shown.
  explicit TConsFrmStandIn(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("ConsoleStandInFrm"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left);
    consolesView = new VTControls::TVTFilterableStringTree(this);
    consolesView->setObjectName(QStringLiteral("ConsolesTree"));
    consolesView->setMinimumWidth(180);
    left->addWidget(consolesView, 1);
    addButton = new QPushButton(QStringLiteral("Add Console"), this);
    addButton->setObjectName(QStringLiteral("AddConsole"));
    left->addWidget(addButton);
    painter = new TQRBUnitPainter(this);
    painter->setObjectName(QStringLiteral("UnitPainter"));
    painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
    // The whole console in the window.
    painter->SetFitToView(true);
    layout->addWidget(painter, 1);
    treeView = new VTControls::TVTFilterableStringTree(this);
    treeView->setObjectName(QStringLiteral("HWPartsTree"));
    treeView->setIconSize(QSize(Qrbobjedit::kHWPartsThumbWidth, Qrbobjedit::kHWPartsThumbHeight));
    treeView->setMinimumWidth(260);
    layout->addWidget(treeView);

    Qrbobjedit::TQRBEditCtrlBaseInit consolesInit;
    consolesInit.control = static_cast<QWidget*>(consolesView);
    consoles = std::make_unique<Qrbobjedit::TEditControllerConsoles>(nullptr, &consolesInit);
    consoles->Initialize();
    binder = std::make_unique<Qrb_ctrls::TECActionBinder>(consoles.get(), this);
    // Action 1 drives the button's enabled state as well as its click, so the tests call
    // binder->Update() before they read or press the button.
    binder->BindActionToButton(1, addButton);

    // The visualizer class has to be known before the console unit controller is set up, which is
    // to use the painter through a TUPVisualizer; the first test checks that it does.
    Unitpainter_ns::RegisterUnitPainterVisualizer();
    setup = std::make_unique<TConsFrmPainterSetup>(painter);
    Qrbobjedit::TQRBEditCtrlInitConsUnit unitInit(static_cast<QWidget*>(painter), setup.get(), this, 47, 0,
                                                  nullptr, nullptr);
    unit = std::make_unique<Qrbobjedit::TEditControllerConsoleUnit>(nullptr, &unitInit);
    unit->Initialize();

    link = std::make_unique<Qrbobjedit::THWInfoDBLinkBO>(nullptr, Mpd_ns::GetModelHWInfoDB());
    Qrbobjedit::TCtrlHWPartsTreeInit treeInit(static_cast<QWidget*>(treeView), L"UnitTreeRoot");
    tree = std::make_unique<TCtrlHWPartsTree>(nullptr, &treeInit);
    auto* thumbnails = dynamic_cast<Qrbobjedit::THWPartThumbnails*>(tree->GetThumbnails());
    if (auto* visualizer = dynamic_cast<Qrbobjedit::TVSTVisualizer*>(tree->GetVisualizer()); visualizer && thumbnails)
      visualizer->SetImageList([thumbnails](std::int32_t index) { return thumbnails->GetIcon(index); });
    tree->Initialize();
    tree->SetEditMode(Qrbobjedit::cmEdit);
    tree->SetContext(link.get(), true, nullptr);
    // The program creates the frame itself from its registered class, so the constructor leaves
    // its address here for the tests to find.
    Instance() = this;
  }
  ~TConsFrmStandIn() override {
    // A newer frame may have been built before this one is destroyed and then already stands in
    // Instance(); clearing it unconditionally would lose that one.
    if (Instance() == this) Instance() = nullptr;
    // The painter's edit controller was obtained from the unit controller, so the painter lets go
    // of it first. The unit controller then drops the parts tree and the consoles controller
    // before either is torn down.
    painter->SetEditController(nullptr);
    unit->SetPartsBrowser(nullptr);
    unit->SetContextMaster(nullptr);
    unit->SetEditMode(Qrbobjedit::cmOff);
    unit->SetVisualControl(nullptr, false);
    consoles->SetEditMode(Qrbobjedit::cmOff);
    binder.reset();
    consoles->SetVisualControl(nullptr, false);
    tree->SetEditMode(Qrbobjedit::cmOff);
    tree->SetVisualControl(nullptr, false);
    // The unit controller goes ahead of the two it was linked to. The widgets are still alive at
    // this point, since Qt deletes child widgets in the base class destructor, after this body and
    // after the members.
    unit.reset();
    consoles.reset();
    tree.reset();
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  void SelectObject(Bo_ns::IBlockObject* object) override {
    // An object that is no console, or a console without a mixer, runs through as null to the
    // check of the redirector, and the frame stays as it was.
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
    Mpd_ns::IMPRedirector* redirector = mixer ? mixer->GetConsoleNets() : nullptr;
    if (!redirector) return;
    Mpd_ns::IMPProject* project = console->AsMPO()->GetProject();
    // Both controllers below get the project's one undo manager, so adding a console and mounting
    // a module are steps of a single history. Without a project they get null.
    Bo_ns::IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    consoles->SetEditMode(Qrbobjedit::cmEdit);
    consoles->SetUndoManager(undo);
    consoles->SetContext(redirector->AsBO(), true, nullptr);
    unit->SetEditMode(Qrbobjedit::cmEdit);
    unit->SetUndoManager(undo);
    unit->SetContextMaster(consoles.get());
    ShowConsole(console);
  }
  // The console selected in the tree becomes the painter's console.
  void ShowConsole(Mpd_ns::IConsoleNet* console) {
    // A console the tree does not list leaves the selection untouched; the painter still switches
    // to it through the context set below.
    Bo_ns::IQRBEditObject* element = consoles->FindListObject(console->AsMPO()->AsBO(), nullptr, nullptr);
    if (element) {
      consoles->ClearSelection(false);
      consoles->Select(element, true);
    }
    Mpd_ns::IIOUnit* desk = console->GetConsoleUnit();
    // Selecting the row may already have moved the unit controller through its context master, so
    // the context is set here when it still shows another unit.
    if (unit->GetIOUnit() != desk) unit->SetContext(desk->AsMPO()->AsBO(), true, nullptr);
    if (Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = unit->GetConsoleEditController()) {
      painter->SetEditController(edit);
      edit->SetItemStatusMask(1);
    }
    unit->SetPartsBrowser(tree.get());
    painter->FitAndCenterView();
  }
  // Returning a reference to the function's static lets the constructor and destructor assign
  // through the call. The pointer outlives a single program run, so the destructor has to reset
  // it.
  static TConsFrmStandIn*& Instance() {
    static TConsFrmStandIn* instance = nullptr;
    return instance;
  }

  VTControls::TVTFilterableStringTree* consolesView = nullptr;
  QPushButton* addButton = nullptr;
  TQRBUnitPainter* painter = nullptr;
  VTControls::TVTFilterableStringTree* treeView = nullptr;
  std::unique_ptr<Qrbobjedit::TEditControllerConsoles> consoles;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder;
  std::unique_ptr<TConsFrmPainterSetup> setup;
  std::unique_ptr<Qrbobjedit::TEditControllerConsoleUnit> unit;
  // The tree's context object is declared ahead of the tree, and the destructor resets the tree in
  // its body, so the link outlives its user.
  std::unique_ptr<Qrbobjedit::THWInfoDBLinkBO> link;
  std::unique_ptr<TCtrlHWPartsTree> tree;
};

// The sample device is recognised by its unit 20, the frame, among device numbers 0 to 255; the
// first match wins and null means no project or no such device. The tests ask again after an undo
// instead of relying on the old pointers.
Mpd_ns::IBaseDevice* ConsFrmDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

Mpd_ns::IIOUnit* ConsFrmPeer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
  // GetPeerAtPort also reports the port on the other side, which is not needed here. A null unit
  // gives null, just like a port without a peer.
  std::uint32_t peerPort = 0;
  return unit ? unit->GetPeerAtPort(port, peerPort) : nullptr;
}

// Searches depth first: a row is checked before its children, and a null list ends that branch.
// Requiring partDef keeps a row without a part from matching by its number alone.
Mp_ctrls::TCtrlHWPartData* ConsFrmFind(TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, std::uint32_t partID) {
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    auto* element = dynamic_cast<Mp_ctrls::TCtrlHWPartData*>(list->GetItem(i).TryGetEditObject());
    if (!element) continue;
    if (element->partDef && element->partID == partID) return element;
    if (auto* below = ConsFrmFind(tree, tree.GetChildList(element, nullptr), partID)) return below;
  }
  return nullptr;
}

// The Fader-4 dragged from the parts tree and dropped on slot 4 of the frame, through the
// console edit controller: the new unit's ID, 0 when refused.
std::uint32_t ConsFrmDropFader(TConsFrmStandIn& frame) {
  TCtrlHWPartsTree& tree = *frame.tree;
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = frame.unit->GetConsoleEditController();
  Mp_ctrls::TCtrlHWPartData* fader = ConsFrmFind(tree, tree.GetRootList(), QrbTest::kSampleFader4);
  if (!fader || !edit) return 0;
  // The selection is what gets dragged, so it is reduced to the fader; the check of drag->Part
  // then confirms that the drag carries exactly that part.
  tree.ClearSelection(true);
  if (!tree.Select(fader, true)) return 0;
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(tree.OnDragStart());
  if (!drag || drag->Part != fader->partDef) return 0;
  tree.CanAcceptDrag(drag);
  // The target goes into the source ident, here unit 20 and slot 4, and the ID of the created unit
  // comes back in the destination ident.
  drag->GetSrcIdent() = Mpd_ns::TUnitItemIdent(0, 20, 4);
  // The same callback is used twice on one drag object, told apart by Kind: first a question
  // whether the part would be taken, then, after uer_Accepted, the mount itself. The ID is read
  // after uer_Success, so a refusal at either stage leaves 0.
  drag->Kind = Unitslink_ns::uet_AddConnectPartAccept;
  edit->OnEditCB(drag, nullptr);
  std::uint32_t added = 0;
  if (drag->Result == Unitslink_ns::uer_Accepted) {
    drag->Kind = Unitslink_ns::uet_AddConnectPart;
    edit->OnEditCB(drag, nullptr);
    if (drag->Result == Unitslink_ns::uer_Success) added = drag->GetDstIdent().unit;
  }
  tree.DoEndDrag(frame.painter);
  return added;
}

// The Fader-4 dragged from the parts tree onto a console: the drag's begin reaches the console
// edit controller through the console unit controller, the drop mounts it on the slot. The new
// unit's ID, 0 when refused.
std::uint32_t ConsFrmDropFaderOn(TConsFrmStandIn& frame, std::uint16_t console, std::uint16_t slot) {
  TCtrlHWPartsTree& tree = *frame.tree;
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = frame.unit->GetConsoleEditController();
  Mp_ctrls::TCtrlHWPartData* fader = ConsFrmFind(tree, tree.GetRootList(), QrbTest::kSampleFader4);
  if (!fader || !edit) return 0;
  tree.ClearSelection(true);
  if (!tree.Select(fader, true)) return 0;
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(tree.OnDragStart());
  if (!drag || drag->Part != fader->partDef) return 0;
  tree.CanAcceptDrag(drag);
  // Unlike in ConsFrmDropFader, the caller names the console and slot. When the console is still a
  // placeholder, this one callback pair leads to two undo steps, the type change and the mount.
  drag->GetSrcIdent() = Mpd_ns::TUnitItemIdent(0, console, slot);
  drag->Kind = Unitslink_ns::uet_AddConnectPartAccept;
  edit->OnEditCB(drag, nullptr);
  std::uint32_t added = 0;
  if (drag->Result == Unitslink_ns::uer_Accepted) {
    drag->Kind = Unitslink_ns::uet_AddConnectPart;
    edit->OnEditCB(drag, nullptr);
    if (drag->Result == Unitslink_ns::uer_Success) added = drag->GetDstIdent().unit;
  }
  tree.DoEndDrag(frame.painter);
  return added;
}

Mpd_ns::IIOUnit* ConsFrmPlaceholder(Mpd_ns::IBaseDevice* device) {
  // A console fresh from "Add Console" has type 2999 until a module is dropped on it. The first
  // such unit is returned, so the caller should have one placeholder at most.
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(device))
    if (record.type == 2999) return device->GetIOUnit(record.id);
  return nullptr;
}

// How many command groups of the painter draw the unit of the ID: 0 when the painter does not
// show it.
std::size_t ConsFrmDrawnGroups(TQRBUnitPainter& painter, std::uint32_t unitID) {
  std::size_t count = 0;
  // A group that is still stored but holds no commands does not count, so a removed module reads
  // as 0 even if its entry stays behind.
  for (const auto& [key, group] : painter.GetStorage().ByOwner)
    if (group.ElemID.unit == unitID && !group.Cmds.empty()) ++count;
  return count;
}

// The pixels two grabs of the painter differ in.
int ConsFrmChangedPixels(const QImage& a, const QImage& b) {
  // Grabs of different size count as changed in all pixels of the first one, for example 5000 for
  // 100 by 50 against 100 by 60. That keeps the loop inside both images and makes a resize fail
  // the test for 0 changes.
  if (a.size() != b.size()) return a.width() * a.height();
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
  return changed;
}

QAction* ConsFrmEditMenuUndo(TMPMainForm& form) {
  // The action alone could exist without being reachable, so it is returned when one of the menu
  // bar's menus holds it directly, and null otherwise.
  QAction* undo = form.Action("ActnUndo");
  for (QAction* menu : form.menuBar()->actions())
    if (menu->menu() && menu->menu()->actions().contains(undo)) return undo;
  return nullptr;
}

TEST(ConsoleFrameProgram, ConsolesListedAddedAndAFaderMountedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  // One project file links the three program runs: the first writes it, the second opens, edits
  // and saves it, the third reads it back. No model pointer can be carried from run to run, so the
  // unit's ID is what the last run searches by.
  const std::filesystem::path file = folders.File("console-frame.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  // A failed ASSERT inside the lambda leaves just the lambda, not the test; the exit code is
  // checked separately out here.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              // Ports 1 and 3 are taken and 2 and 4 stay free. The second run needs this: it
              // starts from two modules, drops on 4 and uses 2 as the picture of an empty slot.
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  std::uint32_t addedID = 0;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    // Registered under the name the program uses for a console's frame, so ShowFrame with a
    // console net builds the test's own frame. This has to come before the first ShowFrame.
    Mixplan::RegisterFrameClass<TConsFrmStandIn>(L"TConsoleNetFrm");
    form.resize(1400, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mpd_ns::IBaseDevice* device = ConsFrmDevice(form);
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
    ASSERT_NE(frame->GetConsoleNet(), nullptr);
    form.ShowFrame(frame->GetConsoleNet()->AsMPO());
    QrbTest::Pump(50);
    TConsFrmStandIn* shown = TConsFrmStandIn::Instance();
    ASSERT_NE(shown, nullptr);

    // The tree lists the mixer's one console by its label; the painter's console is it.
    QAbstractItemModel* model = shown->consolesView->model();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Hall frame"));
    EXPECT_EQ(shown->unit->GetConsole(), frame->GetConsoleNet());
    EXPECT_NE(dynamic_cast<Unitpainter_ns::TUPVisualizer*>(shown->unit->GetVisualizer()), nullptr)
        << "the painter is the console unit controller's view";
    EXPECT_EQ(shown->unit->GetMountedModuleCount(), 2u);
    Mpd_ns::TBUnitItemIdent* selected = Qrbobjedit::UnitItemIdentOf(shown->unit->GetFirstSelected());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetUnit(), 21) << "the first module is selected";

    // "Add Console": a second console, and the limit of two reached.
    ASSERT_FALSE(manager->IsModified());
    QAction* undo = ConsFrmEditMenuUndo(form);
    ASSERT_NE(undo, nullptr) << "the Edit menu holds the undo";
    shown->binder->Update();
    ASSERT_TRUE(shown->addButton->isEnabled());
    QTest::mouseClick(shown->addButton, Qt::LeftButton);
    QrbTest::Pump(50);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_TRUE(manager->IsModified());
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Add Console"))) << undo->text().toStdString();
    shown->binder->Update();
    EXPECT_FALSE(shown->addButton->isEnabled()) << "two consoles: the core's limit";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-frame-added.png")));
    undo->trigger();
    QrbTest::Pump(50);
    device = ConsFrmDevice(form);
    frame = device->GetIOUnit(20);
    // The frame is shown and looked up again because the undo may have replaced both the model
    // objects and the frame.
    form.ShowFrame(frame->GetConsoleNet()->AsMPO());
    QrbTest::Pump(50);
    shown = TConsFrmStandIn::Instance();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->consolesView->model()->rowCount(), 1);

    // A Fader-4 dropped from the parts tree on the free slot 4.
    QrbTest::Pump(50);
    // This grab is the reference for two comparisons: the picture must differ after the drop and
    // match it exactly after the undo.
    const QImage emptyPicture = shown->painter->grab().toImage();
    addedID = ConsFrmDropFader(*shown);
    ASSERT_NE(addedID, 0u);
    QrbTest::Pump(50);
    EXPECT_EQ(ConsFrmPeer(frame, 4), device->GetIOUnit(addedID));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Add + Connect IOUnit"));
    // The painter draws the new module at once, over the frame it is mounted on.
    EXPECT_EQ(ConsFrmDrawnGroups(*shown->painter, addedID), 1u);
    const QImage mountedPicture = shown->painter->grab().toImage();
    EXPECT_GT(ConsFrmChangedPixels(emptyPicture, mountedPicture), 2000) << "the mounted slot is drawn";
    // The whole 5000 wide frame fills the painter's width: the middle of slot 4 shows the
    // module, the middle of the free slot 2 the bare frame.
    const QPoint slot4(mountedPicture.width() * 4350 / 5000, mountedPicture.height() / 2);
    // For both points, multiplying before dividing matters in integer arithmetic, as 1850 / 5000
    // alone would be 0. On a painter 1000 pixels wide they lie at x 870 and 370, that is at 87 and
    // 37 percent of the frame.
    const QPoint slot2(mountedPicture.width() * 1850 / 5000, mountedPicture.height() / 2);
    EXPECT_EQ(emptyPicture.pixel(slot4), emptyPicture.pixel(slot2)) << "slot 4 is free before the drop";
    EXPECT_NE(mountedPicture.pixel(slot4), mountedPicture.pixel(slot2)) << "the module on slot 4 is drawn";
    shown->unit->UpdateObjectsList();
    EXPECT_EQ(shown->unit->GetMountedModuleCount(), 3u);
    shown->painter->FitAndCenterView();
    QrbTest::Pump(200);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-frame-mounted.png")));

    undo->trigger();
    QrbTest::Pump(50);
    device = ConsFrmDevice(form);
    frame = device->GetIOUnit(20);
    // Adding and connecting are one undo step: a single undo removes the unit itself, not just its
    // connection to port 4.
    EXPECT_EQ(device->GetIOUnit(addedID), nullptr);
    EXPECT_EQ(ConsFrmPeer(frame, 4), nullptr);
    // The undone module leaves the painter without another row chosen.
    EXPECT_EQ(ConsFrmDrawnGroups(*shown->painter, addedID), 0u);
    const QImage undonePicture = shown->painter->grab().toImage();
    // Not one pixel may differ, which also requires that FitAndCenterView above left zoom and
    // position as they were for the first grab.
    EXPECT_EQ(ConsFrmChangedPixels(emptyPicture, undonePicture), 0) << "the slot is empty again";
    EXPECT_EQ(undonePicture.pixel(slot4), undonePicture.pixel(slot2));

    form.ShowFrame(frame->GetConsoleNet()->AsMPO());
    QrbTest::Pump(50);
    shown = TConsFrmStandIn::Instance();
    ASSERT_NE(shown, nullptr);
    addedID = ConsFrmDropFader(*shown);
    ASSERT_NE(addedID, 0u);
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = ConsFrmDevice(form);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* added = device->GetIOUnit(addedID);
              ASSERT_NE(added, nullptr);
              EXPECT_EQ(added->GetTypeID(), QrbTest::kSampleFader4);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              EXPECT_EQ(ConsFrmPeer(frame, 4), added);
              ASSERT_NE(frame->GetConsoleNet(), nullptr);
              EXPECT_EQ(added->GetConsoleNet(), frame->GetConsoleNet()) << "mounted on the console";
            }),
            0);
}


// "Add Console" makes a placeholder console; chosen in the consoles tree, a Fader-4 dragged onto
// it from the parts tree switches it to a Frame-4 ("Undo: Change console type." below the
// mount's step) and is mounted on slot 1, whose controller-port offer is the standard one;
// Ctrl+Z twice gives the empty placeholder back; dropped again, saved and reopened, the type
// and the module stay. The grabbed window is saved for a look.
TEST(ConsoleFrameProgram, AFaderDroppedOnANewConsoleSwitchesItToAFrameUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("console-type.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  // Both IDs outlive the run. Within it consoleID also finds the placeholder again after the
  // undos, and in the last run it finds the saved console.
  std::uint32_t consoleID = 0, addedID = 0;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TConsFrmStandIn>(L"TConsoleNetFrm");
    form.resize(1400, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mpd_ns::IBaseDevice* device = ConsFrmDevice(form);
    ASSERT_NE(device, nullptr);
    form.ShowFrame(device->GetIOUnit(20)->GetConsoleNet()->AsMPO());
    QrbTest::Pump(50);
    TConsFrmStandIn* shown = TConsFrmStandIn::Instance();
    ASSERT_NE(shown, nullptr);
    QAction* undo = ConsFrmEditMenuUndo(form);
    ASSERT_NE(undo, nullptr);

    // "Add Console": the new console is the placeholder; chosen in the tree, it is the painter's.
    shown->binder->Update();
    QTest::mouseClick(shown->addButton, Qt::LeftButton);
    QrbTest::Pump(50);
    QAbstractItemModel* model = shown->consolesView->model();
    ASSERT_EQ(model->rowCount(), 2);
    Mpd_ns::IIOUnit* placeholder = ConsFrmPlaceholder(device);
    ASSERT_NE(placeholder, nullptr);
    consoleID = placeholder->AsMPO()->AsBO()->GetID();
    const QRect row = shown->consolesView->visualRect(model->index(1, 0));
    // The new console is row 1, below the existing one. The click selects it in the tree;
    // ShowConsole then also gives the painter the matching edit controller, which the frame does
    // not hook to a click.
    QTest::mouseClick(shown->consolesView->viewport(), Qt::LeftButton, {}, row.center());
    shown->ShowConsole(placeholder->GetConsoleNet());
    QrbTest::Pump(50);
    Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = shown->unit->GetConsoleEditController();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->GetConsoleUnit(), placeholder);
    EXPECT_TRUE(edit->GetACTSEnabled());
    EXPECT_EQ(edit->GetPrefilterName(), L"CONSOLEGROUP.CG_DESK4") << "the placeholder's own group";
    // Taken after the console was added and before the drop, so comparing with it after two undos
    // shows that neither the type change nor the mount left a unit record changed.
    const std::vector<QrbTest::TUnitRecord> empty = QrbTest::UnitRecords(device);

    // The Fader-4 from the parts tree: the placeholder becomes a Frame-4 and takes it on slot 1.
    addedID = ConsFrmDropFaderOn(*shown, static_cast<std::uint16_t>(consoleID), 1);
    ASSERT_NE(addedID, 0u);
    QrbTest::Pump(50);
    // The console keeps its unit and ID and changes its type in place, so the same pointer now
    // reports a Frame-4 with the fader on port 1.
    EXPECT_EQ(placeholder->GetTypeID(), QrbTest::kSampleFrame4);
    EXPECT_EQ(ConsFrmPeer(placeholder, 1), device->GetIOUnit(addedID));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Add + Connect IOUnit"));
    // The offer of controller ports refers to the selected console module, so the new fader is
    // selected by its ident first.
    edit->SetSelectedIdent(Mpd_ns::TBUnitItemIdent(static_cast<std::uint16_t>(addedID), 0,
                                                   Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0),
                           false);
    Bo_ns::TObjectsList offers(nullptr, L"CONSFRM_OFFERS");
    ASSERT_GE(edit->GetConsoleModuleControllerPorts(offers), 1u);
    const std::wstring standard = offers.GetItemConst(0).GetCaption();
    // The suffix " - standard" has 11 characters. Testing for more than 11 first keeps size() - 11
    // from wrapping around on a short caption and asks for some text before the suffix; a caption
    // of 30 characters is compared from index 19.
    EXPECT_TRUE(standard.size() > 11 && standard.compare(standard.size() - 11, 11, L" - standard") == 0)
        << Platform::ToUtf8(standard);
    EXPECT_NE(standard.find(L", Port 1"), std::wstring::npos) << Platform::ToUtf8(standard);
    shown->unit->UpdateObjectsList();
    shown->painter->FitAndCenterView();
    QrbTest::Pump(200);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-type-switched.png")));

    // Ctrl+Z: the mount goes, then the type change.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    // The type change surfaces as the next step, which shows that the drop made two steps with the
    // mount on top.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Change console type."));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    device = ConsFrmDevice(form);
    // Looked up by ID after the undo: the console has to survive both steps, since its creation is
    // an older step that is not undone.
    placeholder = device->GetIOUnit(consoleID);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetTypeID(), 2999u);
    EXPECT_EQ(device->GetIOUnit(addedID), nullptr);
    EXPECT_EQ(QrbTest::UnitRecords(device), empty);

    // Once more, and saved.
    form.ShowFrame(placeholder->GetConsoleNet()->AsMPO());
    QrbTest::Pump(50);
    shown = TConsFrmStandIn::Instance();
    ASSERT_NE(shown, nullptr);
    shown->ShowConsole(placeholder->GetConsoleNet());
    QrbTest::Pump(50);
    addedID = ConsFrmDropFaderOn(*shown, static_cast<std::uint16_t>(consoleID), 1);
    ASSERT_NE(addedID, 0u);
    EXPECT_EQ(placeholder->GetTypeID(), QrbTest::kSampleFrame4);
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = ConsFrmDevice(form);
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* console = device->GetIOUnit(consoleID);
              ASSERT_NE(console, nullptr);
              EXPECT_EQ(console->GetTypeID(), QrbTest::kSampleFrame4);
              Mpd_ns::IIOUnit* added = device->GetIOUnit(addedID);
              ASSERT_NE(added, nullptr);
              EXPECT_EQ(ConsFrmPeer(console, 1), added);
              ASSERT_NE(console->GetConsoleNet(), nullptr);
              EXPECT_EQ(added->GetConsoleNet(), console->GetConsoleNet()) << "mounted on the console";
            }),
            0);
}

}  // namespace

#include "ConsoleFrameProgramTest.moc"

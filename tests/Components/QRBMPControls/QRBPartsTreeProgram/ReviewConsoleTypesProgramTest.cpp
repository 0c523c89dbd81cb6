// The console type switch in the running program, on a stand-in console frame of this test's
// own (the consoles tree with "Add Console", the painter of the chosen console, the parts tree
// as its parts browser): the placeholder console made by "Add Console" shows its group's parts
// tree; a Fader-4 dragged onto its slot 2 makes it a Frame-4 whose module is served by the
// standard controller port of slot 2; Ctrl+Z twice gives the empty placeholder back; dropped
// again, saved and reopened, type, module and controller port stay. The window is grabbed.
#include <gtest/gtest.h>

#include <QApplication>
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
class RvCTFrmPainterSetup final : public Qrbobjedit::IConsUnitPainterSetup {
 public:
  // Keeps a plain pointer and does not own the painter, which must outlive this object. Every
  // method hands its values on unchanged, so the controller's settings act directly on the painter
  // that the frame shows.
  explicit RvCTFrmPainterSetup(TQRBUnitPainter* painter) : painter_(painter) {}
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
class RvCTFrmStandIn : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // Builds from the bottom up: first the widgets, then the controllers that work on them, and last
  // the parts tree with its context. The widgets are children of the frame, so Qt deletes them in
  // the base class destructor, after the controllers held by the unique_ptr members are gone.
  explicit RvCTFrmStandIn(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("ReviewConsoleStandInFrm"));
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
    // The painter and the parts tree's link below use the same hardware database, so a part
    // dragged from the tree is one that the painter can look up too.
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
    // The binder works on the consoles controller through a plain pointer, so it has to go before
    // that controller does. Action 1 is the one behind "Add Console".
    binder = std::make_unique<Qrb_ctrls::TECActionBinder>(consoles.get(), this);
    binder->BindActionToButton(1, addButton);

    Unitpainter_ns::RegisterUnitPainterVisualizer();
    setup = std::make_unique<RvCTFrmPainterSetup>(painter);
    // The controller receives the painter twice: as the control it works on, and through the setup
    // object for its settings. The setup object stays owned by the frame and is passed as a plain
    // pointer.
    Qrbobjedit::TQRBEditCtrlInitConsUnit unitInit(static_cast<QWidget*>(painter), setup.get(), this, 47, 0,
                                                  nullptr, nullptr);
    unit = std::make_unique<Qrbobjedit::TEditControllerConsoleUnit>(nullptr, &unitInit);
    unit->Initialize();

    link = std::make_unique<Qrbobjedit::THWInfoDBLinkBO>(nullptr, Mpd_ns::GetModelHWInfoDB());
    Qrbobjedit::TCtrlHWPartsTreeInit treeInit(static_cast<QWidget*>(treeView), L"UnitTreeRoot");
    tree = std::make_unique<TCtrlHWPartsTree>(nullptr, &treeInit);
    auto* thumbnails = dynamic_cast<Qrbobjedit::THWPartThumbnails*>(tree->GetThumbnails());
    // Pictures are set only when both casts succeed; otherwise the tree is built without them. The
    // lambda keeps a plain pointer to the thumbnails that came from the tree controller, so it
    // must not be called once they are gone.
    if (auto* visualizer = dynamic_cast<Qrbobjedit::TVSTVisualizer*>(tree->GetVisualizer()); visualizer && thumbnails)
      visualizer->SetImageList([thumbnails](std::int32_t index) { return thumbnails->GetIcon(index); });
    tree->Initialize();
    tree->SetEditMode(Qrbobjedit::cmEdit);
    // The link object is the tree's context and stays owned by the frame, which keeps it until
    // after the tree is destroyed.
    tree->SetContext(link.get(), true, nullptr);
    // Published last, so that whoever reads Instance() gets a frame with all its controllers in
    // place.
    Instance() = this;
  }
  ~RvCTFrmStandIn() override {
    // Cleared only while it still points here: if a newer frame has already taken the place, that
    // one must stay reachable.
    if (Instance() == this) Instance() = nullptr;
    // The edit controller was obtained from the console unit controller, so the painter drops it
    // before that controller is taken down. Next the links from the unit controller to the parts
    // tree and the consoles are cut, while both still exist.
    painter->SetEditController(nullptr);
    unit->SetPartsBrowser(nullptr);
    unit->SetContextMaster(nullptr);
    unit->SetEditMode(Qrbobjedit::cmOff);
    unit->SetVisualControl(nullptr, false);
    consoles->SetEditMode(Qrbobjedit::cmOff);
    // The binder refers to the consoles controller and is destroyed well before it.
    binder.reset();
    consoles->SetVisualControl(nullptr, false);
    tree->SetEditMode(Qrbobjedit::cmOff);
    tree->SetVisualControl(nullptr, false);
    // The unit controller goes first because it had the other two as its context master and parts
    // browser. The setup and link objects follow with the remaining members, and the widgets after
    // them.
    unit.reset();
    consoles.reset();
    tree.reset();
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    // Null, an object that is not a console and a console without a mixer all end in a null
    // redirector. The return below then leaves the frame as it was, and after it the console is
    // known to be set.
    Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
    Mpd_ns::IMPRedirector* redirector = mixer ? mixer->GetConsoleNets() : nullptr;
    if (!redirector) return;
    Mpd_ns::IMPProject* project = console->AsMPO()->GetProject();
    Bo_ns::IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    consoles->SetEditMode(Qrbobjedit::cmEdit);
    // The controllers get the undo manager before their context, so it is in place when the first
    // edit can happen. Without a project it is null.
    consoles->SetUndoManager(undo);
    consoles->SetContext(redirector->AsBO(), true, nullptr);
    unit->SetEditMode(Qrbobjedit::cmEdit);
    unit->SetUndoManager(undo);
    // From here on the unit controller has the consoles tree as its master. ShowConsole then
    // selects the console in that tree and makes sure that the unit controller holds it.
    unit->SetContextMaster(consoles.get());
    ShowConsole(console);
  }
  // The console selected in the tree becomes the painter's console.
  void ShowConsole(Mpd_ns::IConsoleNet* console) {
    // A console that the tree does not list gives null, and the selection stays as it was.
    // Otherwise the old selection is cleared first, so that only this console is selected.
    Bo_ns::IQRBEditObject* element = consoles->FindListObject(console->AsMPO()->AsBO(), nullptr, nullptr);
    if (element) {
      consoles->ClearSelection(false);
      consoles->Select(element, true);
    }
    Mpd_ns::IIOUnit* desk = console->GetConsoleUnit();
    // The context is set only when the unit controller does not hold this console already, for
    // example when the frame shows the same one again.
    if (unit->GetIOUnit() != desk) unit->SetContext(desk->AsMPO()->AsBO(), true, nullptr);
    // Asked for after the context is set, since the edit controller belongs to the console being
    // shown. The painter is given it at each call, so it does not keep one from the previous
    // console.
    if (Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = unit->GetConsoleEditController()) {
      painter->SetEditController(edit);
      edit->SetItemStatusMask(1);
    }
    unit->SetPartsBrowser(tree.get());
    painter->FitAndCenterView();
  }
  // Returns a reference to a static pointer, so the constructor and destructor can write it and
  // the test can read it. It holds the frame built last, or null.
  static RvCTFrmStandIn*& Instance() {
    static RvCTFrmStandIn* instance = nullptr;
    return instance;
  }

  VTControls::TVTFilterableStringTree* consolesView = nullptr;
  QPushButton* addButton = nullptr;
  TQRBUnitPainter* painter = nullptr;
  VTControls::TVTFilterableStringTree* treeView = nullptr;
  // Members are destroyed in reverse order, so the order here matters: the consoles come before
  // the binder, the setup before the unit controller and the link before the tree, each user after
  // what it uses.
  std::unique_ptr<Qrbobjedit::TEditControllerConsoles> consoles;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder;
  std::unique_ptr<RvCTFrmPainterSetup> setup;
  std::unique_ptr<Qrbobjedit::TEditControllerConsoleUnit> unit;
  std::unique_ptr<Qrbobjedit::THWInfoDBLinkBO> link;
  std::unique_ptr<TCtrlHWPartsTree> tree;
};

// Tries the device IDs 0 to 255 and takes the first device that has a unit 20, the sample's frame.
// Null when there is no active project or no such device.
Mpd_ns::IBaseDevice* RvCTFrmDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

// GetPeerAtPort also reports the port on the other side, which is dropped here, as the tests
// compare units only. A null unit gives null.
Mpd_ns::IIOUnit* RvCTFrmPeer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
  std::uint32_t peerPort = 0;
  return unit ? unit->GetPeerAtPort(port, peerPort) : nullptr;
}

// Searches depth first and returns the first row that matches. A row without a part definition
// never matches, even with an equal partID, but the rows below it are still searched. A null list
// ends the search on that branch.
Mp_ctrls::TCtrlHWPartData* RvCTFrmFind(TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, std::uint32_t partID) {
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    auto* element = dynamic_cast<Mp_ctrls::TCtrlHWPartData*>(list->GetItem(i).TryGetEditObject());
    if (!element) continue;
    if (element->partDef && element->partID == partID) return element;
    if (auto* below = RvCTFrmFind(tree, tree.GetChildList(element, nullptr), partID)) return below;
  }
  return nullptr;
}

// The Fader-4 dragged from the parts tree onto a console: the drag's begin reaches the console
// edit controller through the console unit controller, the drop mounts it on the slot. The new
// unit's ID, 0 when refused.
std::uint32_t RvCTFrmDropFaderOn(RvCTFrmStandIn& frame, std::uint16_t console, std::uint16_t slot) {
  TCtrlHWPartsTree& tree = *frame.tree;
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = frame.unit->GetConsoleEditController();
  Mp_ctrls::TCtrlHWPartData* fader = RvCTFrmFind(tree, tree.GetRootList(), QrbTest::kSampleFader4);
  if (!fader || !edit) return 0;
  tree.ClearSelection(true);
  if (!tree.Select(fader, true)) return 0;
  // The drag starts from the tree's selection, so the fader must be selected first. The comparison
  // after it makes sure that the drag carries this very part.
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(tree.OnDragStart());
  if (!drag || drag->Part != fader->partDef) return 0;
  tree.CanAcceptDrag(drag);
  // The source ident carries the target of the drop: the ID of the console and the slot, with 0 in
  // front. The ID of the new unit comes back in the destination ident.
  drag->GetSrcIdent() = Mpd_ns::TUnitItemIdent(0, console, slot);
  // The drop takes two calls with the same drag object. The first only asks whether the slot takes
  // the part; the second, sent only after a yes, adds and connects it. Result is read after each
  // call, because the next one reuses the object.
  drag->Kind = Unitslink_ns::uet_AddConnectPartAccept;
  edit->OnEditCB(drag, nullptr);
  std::uint32_t added = 0;
  if (drag->Result == Unitslink_ns::uer_Accepted) {
    drag->Kind = Unitslink_ns::uet_AddConnectPart;
    edit->OnEditCB(drag, nullptr);
    if (drag->Result == Unitslink_ns::uer_Success) added = drag->GetDstIdent().unit;
  }
  // Ends the drag after a refusal as well as after a success. The new ID has been copied out
  // before this, so the drag object is not needed afterwards.
  tree.DoEndDrag(frame.painter);
  return added;
}

// Takes the first record of type 2999, the type that the test expects on a new console, so it is
// clear only while the device has a single placeholder. Null when there is none.
Mpd_ns::IIOUnit* RvCTFrmPlaceholder(Mpd_ns::IBaseDevice* device) {
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(device))
    if (record.type == 2999) return device->GetIOUnit(record.id);
  return nullptr;
}

// Returns the action only if it stands directly in one of the menus of the menu bar; submenus are
// not searched. The caller's null check thus also tests that Undo is in a menu.
QAction* RvCTFrmEditMenuUndo(TMPMainForm& form) {
  QAction* undo = form.Action("ActnUndo");
  for (QAction* menu : form.menuBar()->actions())
    if (menu->menu() && menu->menu()->actions().contains(undo)) return undo;
  return nullptr;
}

// Three runs share one file: the first builds the sample, the second makes the console, drops the
// fader, undoes and drops again, and the third reads back what was saved. Between runs only the
// file and the two IDs are carried over, since object pointers end with their run.
TEST(ReviewConsoleTypesProgram, AFaderOnSlotTwoOfANewConsoleSwitchesItsTypeAndTakesItsStandardPort) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("review-console-types.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              // Connects unit 21, the fader, to port 1 of the frame, so the sample's own console
              // is already occupied before a second one is added.
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  std::uint32_t consoleID = 0, addedID = 0;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    // Registered under the class name of the console frame before ShowFrame is called, so that
    // showing a console creates this test's frame.
    Mixplan::RegisterFrameClass<RvCTFrmStandIn>(L"TConsoleNetFrm");
    form.resize(1400, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mpd_ns::IBaseDevice* device = RvCTFrmDevice(form);
    ASSERT_NE(device, nullptr);
    form.ShowFrame(device->GetIOUnit(20)->GetConsoleNet()->AsMPO());
    QrbTest::Pump(200);
    RvCTFrmStandIn* shown = RvCTFrmStandIn::Instance();
    ASSERT_NE(shown, nullptr);
    QAction* undo = RvCTFrmEditMenuUndo(form);
    ASSERT_NE(undo, nullptr);
    // The Frame-4 with its Fader-4 is in the group of frames; its parts tree is that group's.
    Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = shown->unit->GetConsoleEditController();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetPrefilterName(), L"CONSOLEGROUP.CG_FRAMES");
    ASSERT_NE(shown->treeView->model(), nullptr);
    // Without a parent index, rowCount counts the top-level rows only, not the parts below them.
    EXPECT_EQ(shown->treeView->model()->rowCount(), 2)
        << "fader and central modules, no Desk-12; the controller has a parts-browse view: "
        << (edit->GetPartsBrowseView() != nullptr);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-console-types-opened.png")));

    // Brings the button up to date with the controller's action before the click, as Qt ignores
    // clicks on a disabled button.
    shown->binder->Update();
    QTest::mouseClick(shown->addButton, Qt::LeftButton);
    QrbTest::Pump(50);
    QAbstractItemModel* model = shown->consolesView->model();
    // One row for the sample's console and one for the new one, which is expected last, at row 1.
    ASSERT_EQ(model->rowCount(), 2);
    Mpd_ns::IIOUnit* placeholder = RvCTFrmPlaceholder(device);
    ASSERT_NE(placeholder, nullptr);
    consoleID = placeholder->AsMPO()->AsBO()->GetID();
    const QRect row = shown->consolesView->visualRect(model->index(1, 0));
    // Item views receive their mouse events on the viewport, so the click goes there, in the
    // viewport's coordinates. ShowConsole then switches the painter explicitly.
    QTest::mouseClick(shown->consolesView->viewport(), Qt::LeftButton, {}, row.center());
    shown->ShowConsole(placeholder->GetConsoleNet());
    QrbTest::Pump(200);
    edit = shown->unit->GetConsoleEditController();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->GetConsoleUnit(), placeholder);
    // The parts tree has two top-level rows for this group as for the frames before, so the row
    // count alone could not show the change. The name of the prefilter does.
    EXPECT_EQ(edit->GetPrefilterName(), L"CONSOLEGROUP.CG_DESK4");
    EXPECT_EQ(shown->treeView->model()->rowCount(), 2) << "the four-fader desks' parts tree";
    // Taken with the placeholder present but before the drop: exactly the state that two undo
    // steps must bring back.
    const std::vector<QrbTest::TUnitRecord> empty = QrbTest::UnitRecords(device);

    addedID = RvCTFrmDropFaderOn(*shown, static_cast<std::uint16_t>(consoleID), 2);
    ASSERT_NE(addedID, 0u);
    QrbTest::Pump(200);
    Mpd_ns::IIOUnit* added = device->GetIOUnit(addedID);
    // The console is converted in place: the same object and ID now report the Frame-4 type
    // instead of 2999.
    EXPECT_EQ(placeholder->GetTypeID(), QrbTest::kSampleFrame4);
    EXPECT_EQ(RvCTFrmPeer(placeholder, 2), added);
    // The drop leaves two undo steps, the type change and on top of it the added module. The menu
    // names the upper one, which is undone first.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Add + Connect IOUnit"));
    // The module's net slot is served by the standard port of slot 2 (the console's port 12).
    // The console's port 12 (mapped to its controller's port 2) serves the module's net slot.
    EXPECT_EQ(placeholder->GetUnitAtPort(12), added) << "net slot served by the standard port";
    // The new module is selected before the controller is asked for its ports, so that the offers
    // are for this module.
    edit->SetSelectedIdent(Mpd_ns::TBUnitItemIdent(static_cast<std::uint16_t>(addedID), 0,
                                                   Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0),
                           false);
    Bo_ns::TObjectsList offers(nullptr, L"RVCTFRM_OFFERS");
    ASSERT_EQ(edit->GetConsoleModuleControllerPorts(offers), 1u);
    const std::wstring standard = offers.GetItemConst(0).GetCaption();
    const std::wstring tail = L", Port 2 - standard";
    // Only the end of the caption is compared, so the text in front of it is free. The size test
    // comes first because the subtraction is unsigned: the tail has 19 characters, and a caption
    // of 18 would wrap round to a huge start position. It also demands some text before the tail.
    EXPECT_TRUE(standard.size() > tail.size() &&
                standard.compare(standard.size() - tail.size(), tail.size(), tail) == 0)
        << Platform::ToUtf8(standard);
    EXPECT_EQ(offers.GetItemConst(0).GetSubValue(), 1) << "already connected";
    shown->unit->UpdateObjectsList();
    shown->painter->FitAndCenterView();
    QrbTest::Pump(200);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-console-types.png")));

    // Takes the module off again. The menu then names the next step to undo, the type change, and
    // the second Ctrl+Z reverts that one.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Change console type."));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    // Device and console are looked up again by ID instead of trusting pointers from before the
    // undo.
    device = RvCTFrmDevice(form);
    placeholder = device->GetIOUnit(consoleID);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetTypeID(), 2999u);
    EXPECT_EQ(device->GetIOUnit(addedID), nullptr);
    // Compares all unit records of the device, so a leftover or changed unit anywhere would show,
    // not just on this console.
    EXPECT_EQ(QrbTest::UnitRecords(device), empty);

    form.ShowFrame(placeholder->GetConsoleNet()->AsMPO());
    QrbTest::Pump(50);
    // Read again after ShowFrame, since the frame now shown may be another object than before.
    shown = RvCTFrmStandIn::Instance();
    ASSERT_NE(shown, nullptr);
    shown->ShowConsole(placeholder->GetConsoleNet());
    QrbTest::Pump(200);
    // Overwrites the earlier ID: the module may get a different one this time, and the last run
    // must look for the one that is saved.
    addedID = RvCTFrmDropFaderOn(*shown, static_cast<std::uint16_t>(consoleID), 2);
    ASSERT_NE(addedID, 0u);
    QrbTest::Pump(200);
    EXPECT_EQ(placeholder->GetTypeID(), QrbTest::kSampleFrame4);
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = RvCTFrmDevice(form);
              ASSERT_NE(device, nullptr);
              // Found by the ID kept from the second run, so this also checks that the console's
              // ID survives saving and loading.
              Mpd_ns::IIOUnit* console = device->GetIOUnit(consoleID);
              ASSERT_NE(console, nullptr);
              EXPECT_EQ(console->GetTypeID(), QrbTest::kSampleFrame4);
              Mpd_ns::IIOUnit* added = device->GetIOUnit(addedID);
              ASSERT_NE(added, nullptr);
              // The module must still be on slot 2, and the next check wants the same unit on the
              // console's port 12. Both connections have to come back from the file, not only the
              // two units.
              EXPECT_EQ(RvCTFrmPeer(console, 2), added);
              EXPECT_EQ(console->GetUnitAtPort(12), added) << "the controller port stays";
            }),
            0);
}

}  // namespace

#include "ReviewConsoleTypesProgramTest.moc"

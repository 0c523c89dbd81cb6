// The hardware parts tree in the running program: a stand-in console frame holds the tree beside
// the painter of the console's desk unit, the tree being the parts browser of the device's unit
// edit controller. With the Frame-4's free slot 4 selected, "Show only connectable to context"
// keeps the modules that fit; a Fader-4 dragged from the tree and dropped on slot 4 is added and
// connected as "Undo: Add + Connect IOUnit"; Ctrl+Z removes it; made again and saved, it stays
// when the project is reopened. The grabbed frame with the thumbnails is saved for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <filesystem>
#include <memory>

#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBPartsTreeGui/HWPartsTreeGui.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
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
using Qrbobjedit::TCtrlHWPartsTree;
using Unitpainter_ns::TQRBUnitPainter;
using Unitslink_ns::TQRBUnitDragCtrlObj;
using Unitslink_ns::TQRBUnitEditController;

// The console frame of the test's own: the parts tree and the painter of the desk unit.
class THWPTConsoleStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // Builds the parts tree over the hardware database and leaves the painter empty. The unit
  // controller learns of tree and device only in SelectObject.
  explicit THWPTConsoleStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("ConsoleStandInFrm"));
    auto* layout = new QHBoxLayout(this);
    treeView = new VTControls::TVTFilterableStringTree(this);
    treeView->setObjectName(QStringLiteral("HWPartsTree"));
    // Also decides the row height: the test expects the fader's row to be exactly as high as a
    // thumbnail.
    treeView->setIconSize(QSize(Qrbobjedit::kHWPartsThumbWidth, Qrbobjedit::kHWPartsThumbHeight));
    treeView->setMinimumWidth(260);
    layout->addWidget(treeView);
    painter = new TQRBUnitPainter(this);
    painter->setObjectName(QStringLiteral("UnitPainter"));
    layout->addWidget(painter, 1);
    painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
    link = std::make_unique<Qrbobjedit::THWInfoDBLinkBO>(nullptr, Mpd_ns::GetModelHWInfoDB());
    Qrbobjedit::TCtrlHWPartsTreeInit init(static_cast<QWidget*>(treeView), L"UnitTreeRoot");
    tree = std::make_unique<TCtrlHWPartsTree>(nullptr, &init);
    auto* thumbnails = dynamic_cast<Qrbobjedit::THWPartThumbnails*>(tree->GetThumbnails());
    // Both casts must succeed, or the tree stays without pictures. The lambda keeps a raw pointer
    // to thumbnails obtained from the tree controller, so it may be called only while that
    // controller lives.
    if (auto* visualizer = dynamic_cast<Qrbobjedit::TVSTVisualizer*>(tree->GetVisualizer()); visualizer && thumbnails)
      visualizer->SetImageList([thumbnails](std::int32_t index) { return thumbnails->GetIcon(index); });
    tree->Initialize();
    tree->SetEditMode(Qrbobjedit::cmEdit);
    // The context comes last, when visual control, pictures and edit mode are in place for the
    // parts it brings.
    tree->SetContext(link.get(), true, nullptr);
    Instance() = this;
  }
  // The unit controller first gives up its raw pointer to the tree, then the tree controller lets
  // go of the widget and is destroyed. The widget itself is still alive, as Qt deletes child
  // widgets later, in the base class destructor.
  ~THWPTConsoleStandInFrm() override {
    controller.SetPartsBrowseView(nullptr);
    controller.Shutdown();
    tree->SetEditMode(Qrbobjedit::cmOff);
    tree->SetVisualControl(nullptr, false);
    tree.reset();
    if (Instance() == this) Instance() = nullptr;
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  // Takes a console itself or a redirector, of which the first item is used. With anything else
  // the desk is null, and the painter, the device and the undo manager are all set to nothing, so
  // no earlier console stays on show.
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    auto* consoles = dynamic_cast<Mpd_ns::IMPRedirector*>(object);
    if (!console && consoles && consoles->GetCount() > 0)
      console = dynamic_cast<Mpd_ns::IConsoleNet*>(consoles->GetItem(0));
    Mpd_ns::IIOUnit* desk = console ? console->GetConsoleUnit() : nullptr;
    // Remembers whether the painter accepted the desk; the test asserts this before it goes on.
    shown = painter->SetPartView(desk ? desk->AsMPO()->AsBO() : nullptr, nullptr, true, {}, 1.0f, 1);
    Mpd_ns::IBaseDevice* device = desk ? desk->AsMPO()->GetDevice() : nullptr;
    controller.SetDevice(device);
    Mpd_ns::IMPProject* project = desk ? desk->AsMPO()->GetProject() : nullptr;
    // Captures the project pointer by value, and a new function replaces it on each selection. A
    // null project gives a null undo manager.
    controller.OnGetUndoManager = [project](void*) -> Bo_ns::IUndoManager* {
      return project ? project->GetUndoManager() : nullptr;
    };
    painter->SetEditController(&controller);
    // Parts of item status 0, the unit controllers' default filter.
    controller.SetItemStatusMask(1);
    // Connected once device, undo manager and status mask are set. From here on the slot selected
    // in the controller can filter the tree.
    controller.SetPartsBrowseView(tree.get());
  }
  // Lets the test find the frame that the program created; null while none is registered.
  static THWPTConsoleStandInFrm*& Instance() {
    static THWPTConsoleStandInFrm* instance = nullptr;
    return instance;
  }

  TQRBUnitEditController controller{L"Console"};
  TQRBUnitPainter* painter = nullptr;
  VTControls::TVTFilterableStringTree* treeView = nullptr;
  // Declared before tree and therefore destroyed after it, because the tree has its raw pointer as
  // context.
  std::unique_ptr<Qrbobjedit::THWInfoDBLinkBO> link;
  std::unique_ptr<TCtrlHWPartsTree> tree;
  bool shown = false;
};

// The unit at the other end of the port, or null if the unit is null or nothing is connected. The
// call needs somewhere to put the peer's port, which is not used here.
Mpd_ns::IIOUnit* HWPTProgPeer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
  std::uint32_t peerPort = 0;
  return unit ? unit->GetPeerAtPort(port, peerPort) : nullptr;
}

Mpd_ns::IBaseDevice* HWPTProgDeviceWithFrame(TMPMainForm& form) {
  // Searches device indices 0 to 255 for the first one with a unit 20. The test calls this again
  // after the undo and does not rely on its earlier pointer.
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

Mp_ctrls::TCtrlHWPartData* HWPTProgFind(TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, std::uint32_t partID) {
  // Searches depth first: each element is compared before its children are entered, and the first
  // match ends the search. A null list counts as empty, which ends the recursion at the leaves.
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    auto* element = dynamic_cast<Mp_ctrls::TCtrlHWPartData*>(list->GetItem(i).TryGetEditObject());
    if (!element) continue;
    // An element without a part definition is never a match itself, but its children are still
    // searched.
    if (element->partDef && element->partID == partID) return element;
    if (auto* below = HWPTProgFind(tree, tree.GetChildList(element, nullptr), partID)) return below;
  }
  return nullptr;
}

// The drag of the Fader-4 from the tree, dropped on slot 4 of the frame through the unit edit
// controller: the new unit's ID, 0 when refused.
std::uint32_t HWPTProgDropFader(THWPTConsoleStandInFrm& frame) {
  TCtrlHWPartsTree& tree = *frame.tree;
  Mp_ctrls::TCtrlHWPartData* fader = HWPTProgFind(tree, tree.GetRootList(), QrbTest::kSampleFader4);
  if (!fader) return 0;
  tree.ClearSelection(true);
  // Selected because the drag started below takes the tree's selection; the selection was cleared
  // first so that the fader is dragged alone.
  if (!tree.Select(fader, true)) return 0;
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(tree.OnDragStart());
  // Makes sure the drag carries the fader's own definition before it is dropped.
  if (!drag || drag->Part != fader->partDef) return 0;
  // Entering the tree begins the part drag.
  tree.CanAcceptDrag(drag);
  // The source ident names the target place, port 4 of unit 20; the new unit comes back in the
  // destination ident.
  drag->GetSrcIdent() = Mpd_ns::TUnitItemIdent(0, 20, 4);
  // The drop has two phases on the same drag object: first the controller is asked whether it
  // accepts, and only after uer_Accepted is the same request sent again to carry it out. A refusal
  // leaves added at 0.
  drag->Kind = Unitslink_ns::uet_AddConnectPartAccept;
  frame.controller.OnEditCB(drag, nullptr);
  std::uint32_t added = 0;
  if (drag->Result == Unitslink_ns::uer_Accepted) {
    drag->Kind = Unitslink_ns::uet_AddConnectPart;
    frame.controller.OnEditCB(drag, nullptr);
    if (drag->Result == Unitslink_ns::uer_Success) added = drag->GetDstIdent().unit;
  }
  // Ends the drag after a refusal too, and only once the new unit's ID has been copied out of the
  // drag object.
  tree.DoEndDrag(frame.painter);
  return added;
}

// Runs the program three times on one file: the first builds the console, the second filters,
// drops, undoes, drops again and saves, the third checks what was saved.
TEST(HWPartsTreeProgram, AFaderDraggedFromTheTreeOntoAFreeSlotIsOneUndoStepThatStays) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("parts-tree-console.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              // Units 21 and 22 go to ports 1 and 3, leaving port 4 free for the drop.
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
              ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
              auto* desk = dynamic_cast<Mpd_ns::TIOUnit*>(frame);
              ASSERT_NE(desk, nullptr);
              ASSERT_TRUE(desk->SetMixer(0));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  // Kept outside the runs, since the ID given in the second is looked up in the third.
  std::uint32_t addedID = 0;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<THWPTConsoleStandInFrm>(L"TConsoleNetFrm");
    form.resize(1200, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    Mpd_ns::IBaseDevice* device = HWPTProgDeviceWithFrame(form);
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
    ASSERT_NE(frame->GetConsoleNet(), nullptr);
    form.ShowFrame(frame->GetConsoleNet()->AsMPO());
    QrbTest::Pump(50);
    THWPTConsoleStandInFrm* shown = THWPTConsoleStandInFrm::Instance();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->shown);
    TCtrlHWPartsTree& tree = *shown->tree;
    // Counts the listed parts before a slot is selected, so the filter cannot be the reason for a
    // wrong number.
    ASSERT_EQ(tree.GetListedParts().size(), 5u);

    // Slot 4 of the frame selected: the compatible modules only.
    shown->controller.SetSelectedIdent(
        Mpd_ns::TBUnitItemIdent(20, 4, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, frame->AsMPO(), 0), false);
    QrbTest::Pump(50);
    // The test does not switch the filter on itself; it expects it to be on once the slot is
    // selected.
    ASSERT_TRUE(tree.GetShowCompatibleOnly());
    // A part that is not in the tree counts as not visible, just like one the filter hides.
    auto visible = [&](std::uint32_t partID) {
      Mp_ctrls::TCtrlHWPartData* element = HWPTProgFind(tree, tree.GetRootList(), partID);
      return element && tree.IsElementVisible(element);
    };
    EXPECT_TRUE(visible(QrbTest::kSampleFader4));
    EXPECT_TRUE(visible(QrbTest::kSampleCentral));
    EXPECT_FALSE(visible(2301)) << "the Strip-8 does not fit the slot";
    shown->treeView->FullExpand();
    // Pictures arrive while events are processed, so this waits up to 3000 ms for the pending
    // parts to run out; only then is the image index checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree.GetPartsData().PendingParts.empty(); }, 3000));
    QrbTest::Pump(150);
    QrbTest::Pump(50);
    EXPECT_FALSE(tree.GetPartsData().ImageIndexByPart.empty());
    // The rows that fit the slot are the ones the tree shows.
    const QModelIndexList rows = shown->treeView->model()->match(
        shown->treeView->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("ORX Fader-4"), 1,
        Qt::MatchRecursive | Qt::MatchExactly);
    ASSERT_FALSE(rows.isEmpty());
    // The match above searches the model, which can hold rows the view hides, so the view has to
    // be asked separately.
    EXPECT_FALSE(shown->treeView->isRowHidden(rows.front().row(), rows.front().parent()));
    EXPECT_EQ(shown->treeView->visualRect(rows.front()).height(), Qrbobjedit::kHWPartsThumbHeight);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/hw-parts-tree-console-slot4.png")));

    // Filtering, expanding and drawing must leave the project unmodified; otherwise the check
    // after the drop would prove nothing.
    ASSERT_FALSE(manager->IsModified());
    QAction* undo = form.Action("ActnUndo");
    addedID = HWPTProgDropFader(*shown);
    ASSERT_NE(addedID, 0u);
    QrbTest::Pump(50);
    // Compares pointers: the unit on port 4 must be the very unit that the returned ID names.
    EXPECT_EQ(HWPTProgPeer(frame, 4), device->GetIOUnit(addedID));
    EXPECT_EQ(device->GetIOUnit(addedID)->GetTypeID(), QrbTest::kSampleFader4);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Add + Connect IOUnit"));
    EXPECT_TRUE(manager->IsModified());
    // Slot 4 taken: nothing fits it any more, the filtered tree is empty.
    QrbTest::Pump(200);
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/hw-parts-tree-console-mounted.png")));

    // Makes the window active, as Qt matches a shortcut against the active window.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    // Device and frame are looked up again, so the checks after the undo do not use pointers from
    // before it.
    device = HWPTProgDeviceWithFrame(form);
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    EXPECT_EQ(device->GetIOUnit(addedID), nullptr);
    EXPECT_EQ(HWPTProgPeer(frame, 4), nullptr);
    // One Ctrl+Z has emptied the history, so adding and connecting were a single step.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: (not available)"));

    if (THWPTConsoleStandInFrm::Instance() != shown) {
      form.ShowFrame(frame->GetConsoleNet()->AsMPO());
      QrbTest::Pump(50);
    }
    THWPTConsoleStandInFrm* again = THWPTConsoleStandInFrm::Instance();
    ASSERT_NE(again, nullptr);
    again->controller.SetSelectedIdent(
        Mpd_ns::TBUnitItemIdent(20, 4, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, frame->AsMPO(), 0), false);
    // Replaces the first ID, since the second unit need not get the same one; the last run looks
    // for this one.
    addedID = HWPTProgDropFader(*again);
    ASSERT_NE(addedID, 0u);
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = HWPTProgDeviceWithFrame(form);
              ASSERT_NE(device, nullptr);
              // Looks the unit up by its ID in the reopened project, then checks type and
              // connection, so both the unit and its link must have been saved.
              Mpd_ns::IIOUnit* added = device->GetIOUnit(addedID);
              ASSERT_NE(added, nullptr);
              EXPECT_EQ(added->GetTypeID(), QrbTest::kSampleFader4);
              EXPECT_EQ(HWPTProgPeer(device->GetIOUnit(20), 4), added);
            }),
            0);
}

}  // namespace

#include "HWPartsTreeProgramTest.moc"

// The application's controller network in the running program: the project tree's controller
// is made by the tree frame and announced by its container at start and withdrawn once at the end; a
// copy in one controller followed by a delete in another empties the edit clipboard; a
// property set through a project controller is the Edit menu's next undo step, worded in the
// project's terms; the tree follows the controllers announced after it.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/MessageWindow.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TProjectNavModel;

// A frame's controller over one device's units, in the application's container.
class TUnitsController : public Qrbobjedit::TEditControllerMPBOBase {
 public:
  TUnitsController(Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init)
      : TEditControllerMPBOBase(container, init) {
    for (unsigned id : {1u, 3u, 4u, 5u, 7u}) SupportedActionsRef().Include(id);
    SetEditMode(Qrbobjedit::cmEdit);
  }
};

Bo_ns::IBlockObject* UnitsOf(Mpd_ns::IMPProject* project, std::uint32_t index) {
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index));
  return device ? dynamic_cast<Bo_ns::IBlockObject*>(device->GetIOUnits()) : nullptr;
}

// The last of a device's units: one the sample gave it, on which no other unit depends.
Bo_ns::IQRBEditObject* LastUnit(Mpd_ns::IMPProject* project, std::uint32_t index) {
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index));
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  auto* unit = units && units->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(units->GetByIndex(units->Size() - 1)) : nullptr;
  return unit ? unit->AsEO() : nullptr;
}

TEST(MixplanControllerNetwork, TheTreeControllerIsAnnouncedAndADeleteEmptiesTheClipboard) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  void* tree = nullptr;
  std::vector<std::pair<std::uint32_t, Platform::WParam>> announcements;
  Qrbapp::MessageWindow receiver(
      [&](std::uint32_t message, Platform::WParam wParam, Platform::LParam) -> Platform::LResult {
        announcements.emplace_back(message, wParam);
        return 0;
      });
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMP5App* app = form.App();
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    Mixplan::ProjectNavController* controller = frame->Controller();
    ASSERT_NE(controller, nullptr);
    tree = static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
    EXPECT_EQ(controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeMPProjectTree);
    const auto& registered = app->GetRegisteredControllers();
    EXPECT_NE(std::find(registered.begin(), registered.end(), controller), registered.end());
    // The root controller is the application's own and takes part like any other.
    ASSERT_NE(app->GetRootController(), nullptr);
    EXPECT_EQ(app->GetRootController()->GetEditMode(), Qrbobjedit::cmEdit);
    for (std::uint32_t message : {1226u, 1227u})
      ASSERT_TRUE(app->SetMessageDispatching(message, receiver.Handle(), true, false));

    ASSERT_TRUE(QrbTest::BuildSampleProject(*app->GetProjManager(), 2, 3));
    frame->Refresh();
    Mpd_ns::IMPProject* project = app->GetProjManager()->GetActiveProject();
    ASSERT_NE(project, nullptr);

    // Two frames' controllers, announced by the container they live in.
    Mpd_ns::TQRBMP5App_ECC& container = app->GetECContainer();
    Qrbobjedit::TQRBEditCtrlBaseInit init;
    auto copying = std::make_unique<TUnitsController>(&container, &init);
    auto deleting = std::make_unique<TUnitsController>(&container, &init);
    container.OnControllerCreated(nullptr);
    EXPECT_EQ(announcements.size(), 2u);
    for (TUnitsController* c : {copying.get(), deleting.get()}) {
      c->SetUndoManager(project->GetUndoManager());
      EXPECT_EQ(c->GetEditClipboard(), container.GetEditClipboard());
    }
    copying->SetContext(UnitsOf(project, 0), true, nullptr);
    deleting->SetContext(UnitsOf(project, 1), true, nullptr);
    copying->ClearSelection(false);
    copying->Select(LastUnit(project, 0), false);
    EXPECT_TRUE(copying->ExecuteAction(3, nullptr));
    Qrbobjedit::IQRBEditClipboard* clipboard = container.GetEditClipboard();
    EXPECT_EQ(clipboard->GetCount(), 1u);
    const std::uint32_t before = deleting->GetElementCount(nullptr, false, false);
    deleting->ClearSelection(false);
    deleting->Select(LastUnit(project, 1), false);
    EXPECT_TRUE(deleting->ExecuteAction(7, nullptr));
    EXPECT_EQ(deleting->GetElementCount(nullptr, false, false), before - 1);
    // A delete of other objects keeps the copy, so that it can be pasted where a delete made
    // room (a category list at its limit); a delete of a held object empties the clipboard.
    EXPECT_EQ(clipboard->GetCount(), 1u) << "another device's unit went";
    deleting->ClearSelection(false);
    deleting->Select(LastUnit(project, 1), false);
    EXPECT_TRUE(deleting->ExecuteAction(3, nullptr));
    EXPECT_EQ(clipboard->GetCount(), 1u);
    EXPECT_TRUE(deleting->ExecuteAction(7, nullptr));
    EXPECT_EQ(deleting->GetElementCount(nullptr, false, false), before - 2);
    EXPECT_EQ(clipboard->GetCount(), 0u) << "the copied unit went";

    // A controller that goes without its release is withdrawn all the same.
    announcements.clear();
    const auto gone = reinterpret_cast<Platform::WParam>(
        static_cast<Qrbobjedit::TQRBEditControllerBase*>(deleting.get()));
    deleting.reset();
    EXPECT_EQ(announcements, (std::vector<std::pair<std::uint32_t, Platform::WParam>>{{1227, gone}}));
    EXPECT_EQ(std::find(registered.begin(), registered.end(),
                        reinterpret_cast<Qrbobjedit::TQRBEditControllerBase*>(gone)),
              registered.end());
    // A property set on a real unit through a project controller: the Edit menu names the step.
    Bo_ns::IQRBEditObject* unit = LastUnit(project, 0);
    const std::wstring name = unit->GetName();
    copying->ClearSelection(false);
    copying->Select(unit, false);
    EXPECT_TRUE(copying->SetProperty(std::wstring(L"Desk A"), L"Label", nullptr));
    QrbTest::Pump();
    QAction* undo = form.Action("ActnUndo");
    // The caption is made when the step ends: the unit is named by its new label.
    EXPECT_NE(name, L"Desk A");
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Set Desk A TIOUnit::Label 'Desk A'"));
    copying.reset();
    announcements.clear();

    form.resize(900, 600);
    form.show();
    QrbTest::Pump();
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-controller-network.png")));
    // The Edit menu as the user opens it.
    QMenu* edit = nullptr;
    for (QObject* owner : undo->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(owner)) edit = menu;
    ASSERT_NE(edit, nullptr);
    edit->popup(form.mapToGlobal(QPoint(60, 20)));
    QrbTest::Pump();
    const QImage menuPicture = edit->grab().toImage();
    EXPECT_TRUE(menuPicture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-edit-menu.png")));
    edit->hide();
  });
  EXPECT_EQ(exitCode, 0);
  // The tree's controller was withdrawn once, at the end.
  int withdrawn = 0;
  for (auto [message, wParam] : announcements)
    if (message == 1227 && wParam == reinterpret_cast<Platform::WParam>(tree)) ++withdrawn;
  EXPECT_EQ(withdrawn, 1);
}

}  // namespace

namespace {

// A project tree controller that notes the announcements its window receives.
class TRecordingTree : public Qrbobjedit::TEditControllerMPBOBase {
 public:
  TRecordingTree() : TEditControllerMPBOBase(nullptr, nullptr) {}
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(0x1120065); }
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override {
    if (message == Qrbobjedit::kMsgControllerCreated) heard.push_back(wParam);
    return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
  }
  std::vector<Platform::WParam> heard;
};

TEST(MixplanControllerNetwork, TheTreeFollowsAnnouncedControllersAndALaterTreeIsAnOrdinaryOne) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMP5App* app = form.App();
    auto announce = [&](Qrbobjedit::TQRBEditControllerBase* c, std::uint32_t message) {
      Qrbapp::SendWindowMessage(app->GetHandle(), message, reinterpret_cast<Platform::WParam>(c), 0);
    };
    // The tree frame's controller is the application's tree controller from the start.
    Qrbobjedit::TQRBEditControllerBase* frameTree = form.TreeFrame()->Controller();
    EXPECT_EQ(app->GetTreeController(), frameTree);
    const std::vector<Qrbobjedit::TQRBEditControllerBase*> earlier = app->GetRegisteredControllers();
    TUnitsController other(nullptr, nullptr);
    announce(&other, Qrbobjedit::kMsgControllerCreated);
    // The tree follows a controller that deletes: it hears its actions begin and end.
    EXPECT_TRUE(frameTree->HasMasterReasons(&other, 0x140, false));
    // A later controller of the tree's type is an ordinary one.
    TRecordingTree tree;
    announce(&tree, Qrbobjedit::kMsgControllerCreated);
    EXPECT_EQ(app->GetTreeController(), frameTree);
    // Withdrawn, they are forgotten.
    for (Qrbobjedit::TQRBEditControllerBase* c :
         std::initializer_list<Qrbobjedit::TQRBEditControllerBase*>{&tree, &other})
      announce(c, Qrbobjedit::kMsgControllerReleased);
    EXPECT_EQ(app->GetTreeController(), frameTree);
    EXPECT_EQ(app->GetRegisteredControllers(), earlier);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

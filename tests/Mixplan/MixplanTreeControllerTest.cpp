// The project tree of the running program takes its rows from its controller in the
// application's controller container: one root with the project's data and devices, one
// rebuild per outermost GUI lock, the root selected after a project change, the container
// detached at the end.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <memory>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::ProjectNavController;
using Mixplan::TMPMainForm;
using Mixplan::TProjectNavModel;

TEST(MixplanTreeController, TheTreeFollowsItsControllerInTheApplicationsContainer) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  std::unique_ptr<ProjectNavController> leftOver;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    ProjectNavController* controller = frame->Controller();
    Mpd_ns::TQRBMP5App_ECC& container = form.App()->GetECContainer();
    EXPECT_EQ(controller->GetContainer(), &container);
    EXPECT_GE(container.GetControllerCount(), 1u);
    EXPECT_TRUE(controller->GetOptions().Contains(Qrbobjedit::eco_TreeList));
    EXPECT_EQ(controller->GetEditMode(), Qrbobjedit::cmEdit);

    // Devices made in the open project: the rows come with the next refresh, in one rebuild.
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 3, 2));
    TProjectNavModel& model = *frame->Model();
    int rebuilds = model.RebuildCount();
    frame->Refresh();
    EXPECT_EQ(model.RebuildCount(), rebuilds + 1);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 3);
    EXPECT_EQ(model.rowCount(model.index(0, 0)),
              static_cast<int>(controller->GetElementCount(
                  controller->GetListObjectAt(0, nullptr), false, false)));
    EXPECT_GE(controller->GetMaxObjectListLevel(), 2);

    // Nested locks: one rebuild, when the outermost one ends.
    rebuilds = model.RebuildCount();
    controller->LockGUI();
    controller->UpdateObjectsList();
    controller->UpdateObjectsList();
    EXPECT_EQ(model.RebuildCount(), rebuilds);
    controller->UnlockGUI();
    EXPECT_EQ(model.RebuildCount(), rebuilds + 1);

    // A project change (a new project, then the one saved) selects the first device.
    const std::filesystem::path path = folders.File("three-devices.qp9");
    ASSERT_TRUE(manager->SaveProject(Platform::FromUtf8(path.string()), false, false));
    ASSERT_TRUE(manager->NewProject(0));
    QrbTest::Pump();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 0);
    ASSERT_TRUE(manager->BeginOpenProject(Platform::FromUtf8(path.string()),
                                          Bo_ns::TBlockFilterProgress{}));
    manager->FinishOpenProject(0);
    QrbTest::Pump();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 3);
    Mpd_ns::IMPObject* first = model.ObjectOf(model.index(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(controller->GetFirstSelected(), first->AsEO());
    EXPECT_EQ(frame->GetSelectedObject(), first);
    const QImage picture = frame->grab().toImage();
    picture.save(QString::fromStdString(folders.File("tree.png").string()));
    EXPECT_FALSE(picture.isNull());

    // Choosing a row in the tree selects it in the controller.
    const QModelIndex device = QrbTest::TreeDeviceIndex(model, 2);
    frame->Tree()->setCurrentIndex(device);
    EXPECT_EQ(controller->GetFirstSelected(), model.ObjectOf(device)->AsEO());

    leftOver = std::make_unique<ProjectNavController>(&container, nullptr);
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_NE(leftOver, nullptr);
  // The end of the application detached what was still in its container.
  EXPECT_EQ(leftOver->GetContainer(), nullptr);
  leftOver.reset();
}

// Clicks on a row of the project tree as the user does, with or without Ctrl.
void ClickRow(Mixplan::TTreeFrm& frame, const QModelIndex& index, bool control) {
  QTreeView* view = frame.Tree();
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton,
                    control ? Qt::ControlModifier : Qt::KeyboardModifiers(),
                    view->visualRect(index).center());
}

TEST(MixplanTreeController, TheTreesSelectionIsTheControllers) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    ProjectNavController* controller = frame->Controller();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    frame->Refresh();
    frame->resize(300, 400);
    frame->show();
    TProjectNavModel& model = *frame->Model();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);
    const QModelIndex firstDevice = QrbTest::TreeDeviceIndex(model, 0);
    const QModelIndex secondDevice = QrbTest::TreeDeviceIndex(model, 1);
    const QModelIndex root = model.index(0, 0);
    ASSERT_TRUE(firstDevice.isValid() && secondDevice.isValid());
    auto selectedNames = [&] {
      std::vector<std::wstring> names;
      Bo_ns::TObjectsList& list = controller->GetCurrentSelectionList();
      for (auto it = list.BeginConst(); it != list.EndConst(); ++it)
        names.push_back(it->TryGetEditObject()->GetName());
      return names;
    };
    auto nameOf = [&](const QModelIndex& index) { return model.ObjectOf(index)->AsEO()->GetName(); };

    // A click selects the row alone; Ctrl+click replaces it while the tree selects one row.
    ClickRow(*frame, firstDevice, false);
    EXPECT_EQ(selectedNames(), (std::vector<std::wstring>{nameOf(firstDevice)}));
    ClickRow(*frame, secondDevice, true);
    EXPECT_EQ(selectedNames(), (std::vector<std::wstring>{nameOf(secondDevice)}));
    EXPECT_EQ(frame->Tree()->selectionModel()->selectedIndexes().size(), 1);

    // Where the controller selects several, Ctrl+click adds, in list order, and takes away.
    Qrbobjedit::TECActionIDs actions = controller->GetSupportedActions();
    actions.Include(0x34);
    controller->SetSupportedActions(actions);
    ClickRow(*frame, root, true);
    EXPECT_EQ(selectedNames(), (std::vector<std::wstring>{nameOf(root), nameOf(secondDevice)}));
    ClickRow(*frame, firstDevice, true);
    EXPECT_EQ(controller->GetSelectedCount(), 3u);
    EXPECT_EQ(frame->Tree()->selectionModel()->selectedIndexes().size(), 3);
    EXPECT_TRUE(frame->grab().toImage().save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tree-multi-selection.png")));
    ClickRow(*frame, root, true);
    EXPECT_EQ(selectedNames(),
              (std::vector<std::wstring>{nameOf(firstDevice), nameOf(secondDevice)}));
    // A plain click leaves the one row.
    ClickRow(*frame, secondDevice, false);
    EXPECT_EQ(selectedNames(), (std::vector<std::wstring>{nameOf(secondDevice)}));
    EXPECT_EQ(frame->GetSelectedObject(), model.ObjectOf(secondDevice));

    // A rebuild of the lists keeps the device selected, in the controller and in the view.
    Mpd_ns::IMPObject* unit = model.ObjectOf(secondDevice);
    const int rebuilds = model.RebuildCount();
    frame->Refresh();
    EXPECT_EQ(model.RebuildCount(), rebuilds + 1);
    EXPECT_EQ(controller->GetFirstSelected(), unit->AsEO());
    EXPECT_EQ(controller->GetSelectedCount(), 1u);
    EXPECT_EQ(model.ObjectOf(frame->Tree()->currentIndex()), unit);
    const QModelIndexList shown = frame->Tree()->selectionModel()->selectedIndexes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(model.ObjectOf(shown.front()), unit);
    const QImage picture = frame->grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tree-selection.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

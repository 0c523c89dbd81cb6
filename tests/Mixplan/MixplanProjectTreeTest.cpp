// The project tree frame in the running program: the sample project as one root with its two
// data nodes and its devices, each not connected; "Add ..." adds a device of kind 7 and selects
// it; Remove asks with the device's name and removes it on OK, Ctrl+Z brings it back; Duplicate
// shows its busy text and ends it; Clone asks first and a cancel clones nothing; a right click
// opens the tree's menu; a selected node's name stands above the editor area.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <string>
#include <utility>
#include <vector>

#include "Mixplan/CloneStartFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TProjectNavModel;

QAction* TreeMenuEntry(QMenu* menu, const char* name) {
  for (QAction* action : menu->actions())
    if (action->objectName() == QLatin1String(name)) return action;
  return nullptr;
}

std::vector<std::wstring> Captions(QMenu* menu) {
  std::vector<std::wstring> captions;
  for (QAction* action : menu->actions())
    captions.push_back(action->isSeparator() ? L"-" : action->text().toStdWString());
  return captions;
}

TEST(MixplanProjectTree, TheFrameAddsRemovesAndDuplicatesDevicesThroughTheTreeController) {
  QrbTest::ProgramFolders folders;
  // The changed project is not saved at the end.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    Mixplan::ProjectNavController* controller = frame->Controller();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 3));
    frame->Refresh();
    form.resize(900, 600);
    form.show();
    QrbTest::Pump();
    TProjectNavModel& model = *frame->Model();

    // The root, its general and global data, then the devices, each not connected.
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);
    for (int row : {0, 1})
      EXPECT_FALSE(QrbTest::TreeText(model, model.index(row, 0, model.index(0, 0))).empty()) << row;
    for (int device : {0, 1}) {
      const QModelIndex index = QrbTest::TreeDeviceIndex(model, device);
      EXPECT_TRUE(QrbTest::TreeText(model, index).ends_with(L", NO Connection"));
      EXPECT_FALSE(model.data(index, Qt::DecorationRole).isNull()) << "the no-configuration image";
    }
    EXPECT_EQ(controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeMPProjectTree);
    // The rows come through the tree visualizer of the filterable string tree.
    ASSERT_NE(frame->Visualizer(), nullptr);
    EXPECT_EQ(frame->Visualizer()->GetControl(),
              static_cast<void*>(form.findChild<QWidget*>(QStringLiteral("VST_ProjectNav"))));
    EXPECT_EQ(controller->GetTimer()->GetInterval(), 3000u);
    EXPECT_TRUE(controller->GetTimer()->IsEnabled());

    // The menus as the form has them.
    EXPECT_EQ(Captions(frame->PopupMenuTree()),
              (std::vector<std::wstring>{L"Add Q7/PB", L"Add Q7/PV", L"Add CW2 preconfigured",
                                         L"Add Q7/CC preconfigured", L"-", L"Duplicate",
                                         L"Clone ...", L"-", L"Add CA2 Config",
                                         L"Extended Feature Mode", L"-", L"Add Third Party Device",
                                         L"-", L"Remove"}));
    EXPECT_EQ(Captions(frame->PopupMenuAdd()),
              (std::vector<std::wstring>{L"Q7/PB", L"Q7/PV", L"CW2 preconfigured",
                                         L"Q7/CC preconfigured", L"-", L"Duplicate",
                                         L"Clone Devices", L"-", L"CA2 Wizard Config", L"-",
                                         L"Third Party Device"}));
    auto* addBtn = frame->findChild<QPushButton*>(QStringLiteral("AddBtn"));
    auto* removeBtn = frame->findChild<QPushButton*>(QStringLiteral("RemoveBtn"));
    ASSERT_TRUE(addBtn && removeBtn);
    EXPECT_EQ(addBtn->text(), QStringLiteral("Add ..."));
    EXPECT_EQ(removeBtn->toolTip(), QStringLiteral("Remove Selected Object"));

    // Busy notices as the main window receives them.
    std::vector<std::pair<bool, std::wstring>> busy;
    auto shown = form.App()->OnBusy;
    form.App()->OnBusy = [&](bool high, bool low, const std::wstring& text) {
      busy.emplace_back(high || low, text);
      if (shown) shown(high, low, text);
    };

    // "Add ..." opens its menu under the button; its Q7/PB adds a device of kind 7, selected.
    QTest::mouseClick(addBtn, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_TRUE(frame->PopupMenuAdd()->isVisible());
    EXPECT_FALSE(TreeMenuEntry(frame->PopupMenuTree(), "ExtendedFeatureMode")->isEnabled());
    QAction* addPB = TreeMenuEntry(frame->PopupMenuAdd(), "AddQ7PB");
    ASSERT_TRUE(addPB && addPB->isEnabled());
    frame->PopupMenuAdd()->hide();
    addPB->trigger();
    QrbTest::Pump();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 3);
    auto* added = dynamic_cast<Mpd_ns::IBaseDevice*>(controller->GetFirstSelected());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetDeviceKind(), 7);
    EXPECT_EQ(model.ObjectOf(frame->Tree()->currentIndex()), added->AsMPO());
    EXPECT_TRUE(busy.empty()) << "Add Q7/PB shows no busy text";

    // The selected device's frame caption, its type and its description with the name, stands
    // above the editor area.
    const QModelIndex first = QrbTest::TreeDeviceIndex(model, 0);
    frame->Tree()->setCurrentIndex(first);
    QrbTest::Pump();
    const std::wstring name = model.ObjectOf(first)->AsEO()->GetName();
    const std::wstring topic = form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->text().toStdWString();
    EXPECT_TRUE(topic.ends_with(L" " + name + L"\"")) << Platform::ToUtf8(topic);

    // Remove asks with the device's name: Cancel keeps it, OK removes it, Ctrl+Z restores it.
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerCancel);
    QTest::mouseClick(removeBtn, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0x60020029});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(L"\"" + name + L"\""), std::wstring::npos) << Platform::ToUtf8(boxes.texts[0]);
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 3);
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    QTest::mouseClick(removeBtn, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 2);
    QAction* undo = form.Action("ActnUndo");
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Delete Device"))) << undo->text().toStdString();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 3);
    EXPECT_EQ(model.ObjectOf(QrbTest::TreeDeviceIndex(model, 0))->AsEO()->GetName(), name);

    // Duplicate shows its busy text while it runs and ends it.
    frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 0));
    QrbTest::Pump();
    busy.clear();
    ASSERT_TRUE(controller->IsActionEnabled(107));
    frame->RunTreeAction(107);
    QrbTest::Pump();
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 4);
    using Notice = std::pair<bool, std::wstring>;
    EXPECT_EQ(busy, (std::vector<Notice>{{true, L"Duplicating Device ..."}, {false, L""}}));
    // Clone asks for the number of clones and their draft first: cancelled, nothing is cloned.
    auto* cancel = new QTimer(frame);
    QObject::connect(cancel, &QTimer::timeout, [cancel] {
      if (auto* dialog = dynamic_cast<Mixplan::TCloneStartFrm*>(QApplication::activeModalWidget())) {
        cancel->stop();
        dialog->done(Mixplan::TCloneStartFrm::kResultCancel);
      }
    });
    cancel->start(10);
    EXPECT_FALSE(frame->RunTreeAction(108));
    EXPECT_FALSE(cancel->isActive()) << "the dialog was shown";
    cancel->stop();
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 4);

    // A right click on a node opens the tree's menu.
    QTreeView* tree = frame->Tree();
    const QPoint at = tree->visualRect(QrbTest::TreeDeviceIndex(model, 1)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &click);
    QrbTest::Pump();
    EXPECT_TRUE(frame->PopupMenuTree()->isVisible());
    frame->PopupMenuTree()->hide();

    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-project-tree.png")));
    form.App()->OnBusy = shown;
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

// A device renamed through the project tree's controller, as its frame renames it: the rename
// is the controller's action 8 with its states and its undo step, only the device's row is
// drawn again, and Ctrl+Z on the main window takes it back.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeView>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TProjectNavModel;

std::wstring NameOf(TProjectNavModel& model, int device) {
  Mpd_ns::IMPObject* object = model.ObjectOf(QrbTest::TreeDeviceIndex(model, device));
  return object ? object->AsEO()->GetName() : std::wstring();
}

TEST(MixplanTreeRename, ARenameThroughTheTreeControllerRedrawsOnlyItsRowAndIsUndone) {
  QrbTest::ProgramFolders folders;
  // The changed project is not saved at the end.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    Mixplan::ProjectNavController* controller = frame->Controller();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 3));
    frame->Refresh();
    TProjectNavModel& model = *frame->Model();
    const std::wstring original = NameOf(model, 1);
    Mpd_ns::IMPObject* object = model.ObjectOf(QrbTest::TreeDeviceIndex(model, 1));
    ASSERT_NE(object, nullptr);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> states;
    controller->OnNotifyActionState = [&](Qrbobjedit::TQRBEditControllerBase*,
                                          Qrbobjedit::TQRBEditControllerBase*, std::uint32_t id,
                                          std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
      states.emplace_back(id, state);
    };

    frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 1));
    QrbTest::Pump();
    const int changed = model.ChangedRowCount();
    const QModelIndex before = QrbTest::TreeDeviceIndex(model, 1);
    const void* node = before.internalPointer();
    const int rows = model.rowCount(model.index(0, 0));
    ASSERT_TRUE(controller->RenameTo(L"Stage", nullptr));
    QrbTest::Pump();

    EXPECT_EQ(NameOf(model, 1), L"Stage");
    EXPECT_NE(QrbTest::TreeText(model, QrbTest::TreeDeviceIndex(model, 1)).find(L"Stage"), std::wstring::npos);
    // The one row is drawn again; the tree keeps its rows (a refill re-reads them in place).
    EXPECT_EQ(QrbTest::TreeDeviceIndex(model, 1).internalPointer(), node);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), rows);
    EXPECT_EQ(model.ChangedRowCount(), changed + 1);
    using State = std::pair<std::uint32_t, std::uint32_t>;
    EXPECT_EQ(states, (std::vector<State>{{8, 1}, {8, 2}, {8, 3}, {8, 6}}));
    QAction* undo = form.Action("ActnUndo");
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Rename "))) << undo->text().toStdString();
    // An undo can free what the edit clipboard holds: the application empties it.
    Qrbobjedit::IQRBEditClipboard* clipboard = form.App()->GetECContainer().GetEditClipboard();
    ASSERT_NE(clipboard, nullptr);
    clipboard->AddObject(controller, 3, object->AsEO());
    EXPECT_EQ(clipboard->GetCount(), 1u);
    // Ctrl+Z pressed on the main window: its Edit menu's undo shortcut restores the name.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(NameOf(model, 1), original);
    EXPECT_EQ(clipboard->GetCount(), 0u);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: (not available)"));
    controller->OnNotifyActionState = nullptr;
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

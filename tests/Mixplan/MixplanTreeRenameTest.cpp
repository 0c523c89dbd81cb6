// The project tree's in-place rename in the running program: the editor is the tree
// controller's label editor, so a rename is the controller's action 8 with its states and its
// undo step, which Ctrl+Z on the main window takes back; a character the unit's name refuses
// never reaches the editor.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/CharFilter.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TProjectNavModel;

std::wstring NameAt(TProjectNavModel& model, const QModelIndex& index) {
  return model.data(index, Qt::DisplayRole).toString().toStdWString();
}

TEST(MixplanTreeRename, TheInPlaceRenameIsTheControllersRenameActionAndRefusedCharactersStayOut) {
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
    const QModelIndex unit = model.index(2, 0, model.index(1, 0));
    const std::wstring original = NameAt(model, unit);
    Mpd_ns::IMPObject* object = model.ObjectOf(unit);
    ASSERT_NE(object, nullptr);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> states;
    controller->OnNotifyActionState = [&](Qrbobjedit::TQRBEditControllerBase*,
                                          Qrbobjedit::TQRBEditControllerBase*, std::uint32_t id,
                                          std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
      states.emplace_back(id, state);
    };

    QTreeView* tree = frame->Tree();
    tree->setCurrentIndex(unit);
    tree->edit(unit);
    QrbTest::Pump();
    auto* editor = tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Stage"));
    // The editor takes what device firmware shows, which has no grave accent: typed, it
    // changes nothing.
    const Bo_ns::ICharFilter* filter = controller->GetLabelEditGUIProvider()->GetCharFilter();
    ASSERT_NE(filter, nullptr);
    ASSERT_FALSE(filter->IsValidChar(L'`', Bo_ns::CF_PURPOSE_SET)) << filter->GetName();
    QTest::keyClick(editor, '`');
    EXPECT_EQ(editor->text(), QStringLiteral("Stage"));
    EXPECT_EQ(editor->palette().color(QPalette::Base), Qrb_ctrls::kLabelEditModifiedColor);
    const QImage picture = tree->grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-tree-rename.png")));
    QTest::keyClick(editor, Qt::Key_Return);
    QrbTest::Pump();

    EXPECT_EQ(NameAt(model, unit), L"Stage");
    using State = std::pair<std::uint32_t, std::uint32_t>;
    EXPECT_EQ(states, (std::vector<State>{{8, 1}, {8, 2}, {8, 3}, {8, 6}}));
    QAction* undo = form.Action("ActnUndo");
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: Rename IOUnit"));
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
    EXPECT_EQ(NameAt(model, model.index(2, 0, model.index(1, 0))), original);
    EXPECT_EQ(clipboard->GetCount(), 0u);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: (not available)"));

    // Esc in the editor leaves the name as it was and records nothing.
    states.clear();
    const QModelIndex again = model.index(2, 0, model.index(1, 0));
    tree->setCurrentIndex(again);
    tree->edit(again);
    QrbTest::Pump();
    editor = tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("X"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QrbTest::Pump();
    EXPECT_EQ(NameAt(model, again), original);
    EXPECT_TRUE(states.empty());
    controller->OnNotifyActionState = nullptr;

  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

// The "Input Pools" tab of the running program on a saved sample project: pools added with the
// "Add" button, one copied with Ctrl+C and pasted back with Ctrl+V, a cut not pasted back into
// its own list, Ctrl+Z taking the paste back; saved and opened again, the pools are there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

// Drives the main form with real mouse clicks and Ctrl keys, and checks the outcome on the input
// pool list of the project's first network device. The helpers find and click rows, press the add
// button and send keys, and each waits with Pump so that the effect has landed before the next
// check. RnlpPools looks the list up afresh on each call, since opening a file replaces the
// project, and gives null when the project, device or audio is missing. The test carries one
// project through all its steps, so each step relies on the counts left by the one before.
Bo_ns::IBOBaseVector* RnlpPools(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device && device->GetAudio() ? device->GetAudio()->GetInputPools() : nullptr;
}

// Searches depth first, so a match below an earlier row wins over a later sibling. The parent is
// expanded before its rows are counted, in case the model fills them on expansion. Depth runs from
// 0 to 3, which covers four levels below the starting parent; without a match the index is
// invalid.
QModelIndex RnlpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = RnlpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

Mixplan::TListPagesFrm* RnlpOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = RnlpFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect is in viewport coordinates, so a row scrolled out of sight would put the click
  // outside the viewport.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// Does not scroll, so the row must already be in view. A failed ASSERT leaves this helper only,
// which is why callers check the selected count afterwards.
void RnlpClickListRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

bool RnlpClickAdd(Mixplan::TListPagesFrm::TPage& page) {
  QPushButton* button = QrbTest::PageButtonOf(page, "ECA_ADD");
  if (!button || !button->isVisible()) return false;
  // Update comes before isEnabled is read, so that the button's state is current.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

void RnlpKey(TMPMainForm& form, Mixplan::TListPagesFrm::TPage& page, Qt::Key key) {
  QApplication::setActiveWindow(&form);
  page.tree->setFocus();
  QTest::keyClick(page.tree, key, Qt::ControlModifier);
  QrbTest::Pump();
}

}  // namespace

TEST(ReviewNumberedListsProgram, InputPoolsCopiedAndPastedByKeysACutNotPastedBackSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("review-pools.qp9").string());
  // A failed ASSERT in the lambda ends the lambda alone; the exit code is still checked after it.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The name is queued first because trigger() runs the action before it returns.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review-pools.qp9")));

    Mixplan::TListPagesFrm* frame = RnlpOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* pools =
        QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("Input Pools"), Qrbobjedit::kCtrlTypeInputPool);
    ASSERT_TRUE(pools && pools->controller);
    ASSERT_NE(RnlpPools(form), nullptr);
    // Later counts are relative to the sample's own pools. With 2 at the start, the two adds give
    // 4, the paste 5 and the undo 4, and row 2 is the first added pool.
    const std::uint32_t before = RnlpPools(form)->Size();
    ASSERT_TRUE(RnlpClickAdd(*pools));
    ASSERT_TRUE(RnlpClickAdd(*pools));
    ASSERT_EQ(RnlpPools(form)->Size(), before + 2);

    // Ctrl+C on a row, Ctrl+V: the copy goes into its own list.
    RnlpClickListRow(*pools, static_cast<int>(before));
    ASSERT_EQ(pools->controller->GetSelectedCount(), 1u);
    RnlpKey(form, *pools, Qt::Key_C);
    RnlpKey(form, *pools, Qt::Key_V);
    EXPECT_EQ(RnlpPools(form)->Size(), before + 3) << "a copy pasted into its own list";
    // The view's rows are counted as well as the data, so a list that was not refreshed is
    // noticed.
    EXPECT_EQ(pools->tree->model()->rowCount(), static_cast<int>(before + 3));
    // Ctrl+Z takes the paste back.
    RnlpKey(form, *pools, Qt::Key_Z);
    EXPECT_EQ(RnlpPools(form)->Size(), before + 2) << "Ctrl+Z took the paste back";

    // Ctrl+X on a row, Ctrl+V in the same list: nothing is pasted back.
    pools = QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("Input Pools"), Qrbobjedit::kCtrlTypeInputPool);
    ASSERT_TRUE(pools && pools->controller);
    RnlpClickListRow(*pools, static_cast<int>(before));
    ASSERT_EQ(pools->controller->GetSelectedCount(), 1u);
    RnlpKey(form, *pools, Qt::Key_X);
    // Taken rather than checked, so the test does not fix when a cut row leaves the list.
    const std::uint32_t afterCut = RnlpPools(form)->Size();
    EXPECT_FALSE(pools->controller->IsActionEnabled(4)) << "a cut from this list";
    RnlpKey(form, *pools, Qt::Key_V);
    EXPECT_EQ(RnlpPools(form)->Size(), afterCut) << "the cut is not pasted back";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-numbered-pools.png")));

    // The first save was made before any pool was added, so finding afterCut pools on reopening
    // shows that this save was written.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Stops as soon as the list is found; after 100 rounds the ASSERT below fails instead of the
    // test hanging.
    for (int i = 0; i < 100 && !RnlpPools(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(RnlpPools(form), nullptr);
    EXPECT_EQ(RnlpPools(form)->Size(), afterCut) << "reopened";
    // The capture began before the program started, so lines from the whole run are searched.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}

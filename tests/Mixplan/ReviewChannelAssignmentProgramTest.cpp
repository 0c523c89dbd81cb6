// Channel assignment in the running program, reached from the project tree: channels assigned
// by a double click on layers A and B, a double click on a fader that frees its channel (not on
// layer A while layer B holds it), Ctrl+Z, and the assignment through a save and a reopen. Also
// which actions of the fader list and of a layer's chain refresh the DSP fitting display.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <set>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerTypes.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlChAssign.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"

namespace ReviewChAssProgramCase {

using Mixplan::TMPMainForm;

// Compares all rows directly under the parent before going deeper, so the nearest match wins. The
// parent is expanded and events are pumped before its rows are counted, and searched branches stay
// expanded, which the later visualRect of a found row depends on. An invalid index means no row
// has the text.
QModelIndex ReviewFindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  // Called with depth 0, the search compares rows at depths 0, 1 and 2, so it reaches three levels
  // below the starting parent and then stops.
  if (depth >= 2) return {};
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = ReviewFindRow(tree, model.index(row, 0, parent), text, depth + 1); deeper.isValid())
      return deeper;
  return {};
}

// Goes from the active project to its first net device and that device's mixer 0. Without a
// project, or when the first entry is no IBaseDevice, the result is null, so callers test it.
Mpd_ns::IVirtualMixer* ReviewMixer(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetVirtualMixer(0) : nullptr;
}

// The ID of the channel that fader 0 shows on the layer; -1 for none.
long ReviewShown(TMPMainForm& form, std::uint8_t layer) {
  // The mixer is looked up again on each call, so the same function works after the reopen, when
  // pointers taken from the earlier project must no longer be used.
  Mpd_ns::IVirtualMixer* mixer = ReviewMixer(form);
  auto* fader = mixer ? dynamic_cast<Mpd_ns::IFader*>(mixer->GetFaders()->GetItem(0)) : nullptr;
  Mpd_ns::IFaderCh* channel = fader ? fader->GetFaderChannel(layer) : nullptr;
  return channel ? static_cast<long>(channel->AsMPO()->AsBO()->GetID()) : -1;
}

// Clicks a top-level row. visualRect gives viewport coordinates, hence the events go to the
// viewport and not to the tree. With twice set, a plain click comes before the double click, as
// from a user's mouse.
void ReviewClick(QTreeView* tree, int row, bool twice) {
  const QPoint at = tree->visualRect(tree->model()->index(row, 0)).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

void ReviewTab(QTabBar* tabs, int index) {
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  QrbTest::Pump();
}

TEST(ReviewChannelAssignmentProgram, ADoubleClickOnAFaderFreesItsLayerAndCtrlZAndAReopenKeepTheAssignment) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-channel-assignment.qp9").string());
  // The start values differ on purpose: a failed ASSERT only leaves the lambda, and then -1
  // against -2 still fails the comparisons after the run.
  long onA = -1, onB = -1, reopenedA = -2, reopenedB = -2;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    Mpd_ns::IVirtualMixer* mixer = ReviewMixer(form);
    ASSERT_NE(mixer, nullptr);
    // The three channels and two faders are put in between one BeginEdit and EndEdit, under a
    // single name, apart from the assignments made later by mouse.
    undo->BeginEdit();
    for (int i = 0; i < 3; ++i) ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    ASSERT_NE(mixer->InsertFaders(2), nullptr);
    undo->EndEdit(L"Channels and faders");
    // The clicks below are aimed with visual rectangles, so the form needs a real size and must be
    // shown first.
    form.resize(1400, 800);
    form.show();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();

    // The tree: the device, "Mixer 1", "Channel Assignment".
    Mixplan::TTreeFrm& tree = *form.TreeFrame();
    const QModelIndex mixerRow = ReviewFindRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    // The search starts at the mixer's row, so a row of the same name elsewhere in the tree cannot
    // be taken.
    const QModelIndex row = ReviewFindRow(tree, mixerRow, L"Channel Assignment");
    ASSERT_TRUE(row.isValid());
    // Scrolling comes before visualRect is read, because the rectangle depends on the scroll
    // position.
    tree.Tree()->scrollTo(row);
    QrbTest::Pump();
    QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
    QrbTest::Pump();
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* faders = frame->PageOfKind(Qrbobjedit::kCtrlTypeChAssFader);
    Mixplan::TListPagesFrm::TPage* sources = frame->PageOfKind(Qrbobjedit::kCtrlTypeChAssFCh);
    ASSERT_TRUE(faders && sources);
    auto* tabs = frame->findChild<QTabBar*>(QStringLiteral("LayerTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_GE(tabs->count(), 2);
    // The three new channels are all unassigned. This count is the measure for the steps below: 3,
    // then 2 and 1 as layers A and B take a channel, 2 after the freeing and 1 after the undo.
    ASSERT_EQ(sources->tree->model()->rowCount(), 3);

    // Layer A of fader 1, then layer B of fader 1.
    ReviewClick(faders->tree, 0, false);
    // The assigned channel leaves the source list, so row 0 is a different channel when layer B is
    // served.
    ReviewClick(sources->tree, 0, true);
    onA = ReviewShown(form, 0);
    EXPECT_GE(onA, 0);
    EXPECT_EQ(sources->tree->model()->rowCount(), 2);
    ReviewTab(tabs, 1);
    // The fader is clicked again after the change of tab, so that the assignment goes to fader 1
    // on the layer now shown.
    ReviewClick(faders->tree, 0, false);
    ReviewClick(sources->tree, 0, true);
    onB = ReviewShown(form, 1);
    EXPECT_GE(onB, 0) << "layer B of fader 1";
    EXPECT_NE(onB, onA);
    EXPECT_EQ(sources->tree->model()->rowCount(), 1);

    // On layer A the double click frees nothing while layer B holds a channel.
    ReviewTab(tabs, 0);
    ReviewClick(faders->tree, 0, true);
    EXPECT_EQ(ReviewShown(form, 0), onA) << "layer B holds layer A";
    // A freed channel would raise this to 2, so the count confirms that the refused double click
    // changed nothing.
    EXPECT_EQ(sources->tree->model()->rowCount(), 1);

    // On layer B it frees the channel, which comes back to the source list.
    ReviewTab(tabs, 1);
    ReviewClick(faders->tree, 0, true);
    EXPECT_EQ(ReviewShown(form, 1), -1);
    EXPECT_EQ(sources->tree->model()->rowCount(), 2) << "the freed channel is listed again";
    EXPECT_TRUE(form.grab().toImage().save(
        QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/review-channel-assignment-freed.png")));

    // Ctrl+Z gives layer B its channel back.
    QApplication::setActiveWindow(&form);
    // Shortcuts work only in the active window, and the key is sent to a widget inside it.
    form.activateWindow();
    faders->tree->setFocus();
    QTest::keyClick(faders->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(ReviewShown(form, 1), onB) << "Ctrl+Z";
    EXPECT_EQ(sources->tree->model()->rowCount(), 1) << "the source list follows the undo";
    EXPECT_TRUE(form.grab().toImage().save(
        QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/review-channel-assignment-undone.png")));

    // The name is queued before the action is triggered, because the save dialog asks for it while
    // the action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project takes the place of the old one, so the IDs read below can come only from the
    // file.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    reopenedA = ReviewShown(form, 0);
    reopenedB = ReviewShown(form, 1);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedA, onA);
  EXPECT_EQ(reopenedB, onB);
}

TEST(ReviewDSPRefreshSet, FaderAssignmentsAndChainEditsRefreshButAReorderDoesNot) {
  const std::set<std::uint32_t>& set = Mpd_ns::TMP5App::DSPUpdateFittingSet();
  // The key is made from control type and action number together, so the same number can be in the
  // set for one type and missing for another: 102 refreshes for the fader list but not for a
  // layer's chain.
  auto has = [&](std::uint32_t type, std::uint32_t action) {
    return set.count(Qrbobjedit::GetActionUID(type, action)) != 0;
  };
  for (std::uint32_t action : {100u, 101u, 102u}) EXPECT_TRUE(has(Qrbobjedit::kCtrlTypeChAssFader, action)) << action;
  EXPECT_TRUE(has(Qrbobjedit::kCtrlTypeDSPPluginsLayer, 100));
  EXPECT_TRUE(has(Qrbobjedit::kCtrlTypeDSPPluginsLayer, 101));
  EXPECT_FALSE(has(Qrbobjedit::kCtrlTypeDSPPluginsLayer, 102)) << "a reorder";
}

}  // namespace ReviewChAssProgramCase

// The layer tabs of the "Channel Assignment" row in the running program on the sample device,
// whose layer limits are 4 and 2: two tabs "Layer A" and "Layer B"; a fader that shows a channel
// on a third layer gives three tabs, the tab shown kept; with "Layer C" shown, Ctrl+Z takes the
// third layer back and the frame shows two tabs with the first one on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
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
#include "QRBUtil/MessageBoxPresenter.h"

namespace {

using Mixplan::TMPMainForm;

// Searches the children of parent first and goes deeper only when none of them matches, so the row
// nearest the top wins. Each parent is expanded before its rows are counted, and the branches stay
// open, which also makes the found row visible for a later click. An invalid index means the text
// was not found.
QModelIndex CalRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  // The first call has depth 0, so the calls at depths 0, 1 and 2 look at three levels of rows
  // below the starting parent and no further.
  if (depth >= 2) return {};
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = CalRow(tree, model.index(row, 0, parent), text, depth + 1); deeper.isValid()) return deeper;
  return {};
}

// Scrolls before asking for visualRect, because the click needs a point inside the viewport. The
// ancestors of the row must already be expanded, as CalRow leaves them.
void CalClickRow(Mixplan::TTreeFrm& tree, const QModelIndex& row) {
  tree.Tree()->scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
  QrbTest::Pump();
}

// Null without an active project, or when the first device is not an IBaseDevice; the test checks
// for null once before it builds on the mixer.
Mpd_ns::IVirtualMixer* CalMixer(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetVirtualMixer(0) : nullptr;
}

// A null tab bar gives an empty list, so a comparison fails instead of crashing.
QStringList CalTabs(QTabBar* tabs) {
  QStringList texts;
  for (int i = 0; tabs && i < tabs->count(); ++i) texts << tabs->tabText(i);
  return texts;
}

}  // namespace

TEST(MixplanChannelAssignmentLayers, TheTabsFollowTheDeviceLimitsAndTheLayersInUseAndFallBackToTheFirst) {
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  // An ASSERT that fails in here returns from the lambda only; the exit code is still checked
  // after the program ends.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    Mpd_ns::IVirtualMixer* mixer = CalMixer(form);
    ASSERT_NE(mixer, nullptr);
    // Channel and faders form one undo step of their own, apart from the later "Layer C" step, so
    // that a single Ctrl+Z removes the layer and leaves the faders.
    undo->BeginEdit();
    ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    ASSERT_NE(mixer->InsertFaders(2), nullptr);
    undo->EndEdit(L"Channel and faders");
    form.resize(1400, 800);
    form.show();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    Mixplan::TTreeFrm& tree = *form.TreeFrame();
    const QModelIndex mixerRow = CalRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    const QModelIndex row = CalRow(tree, mixerRow, L"Channel Assignment");
    ASSERT_TRUE(row.isValid());
    CalClickRow(tree, row);
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    auto* tabs = frame->findChild<QTabBar*>(QStringLiteral("LayerTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(CalTabs(tabs), (QStringList{QStringLiteral("Layer A"), QStringLiteral("Layer B")}))
        << "the smaller of the limits 4 and 2";
    // Moves to the second tab, because index 0 could not tell a kept tab from one that was reset.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QrbTest::Pump();

    // Fader 1 shows the channel on a third layer: three tabs, "Layer B" still shown.
    auto* fader = dynamic_cast<Mpd_ns::IFader*>(CalMixer(form)->GetFaders()->GetItem(0));
    auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(CalMixer(form)->GetFaderChannels()->GetItem(0));
    ASSERT_TRUE(fader && channel);
    undo->BeginEdit();
    // The fader is saved inside the open edit and before it changes, so that undo has the earlier
    // state to return to.
    undo->SaveObject(fader->AsMPO()->AsBO(), L"Layer C", std::wstring(), std::wstring());
    // Layers count from 0, so index 2 is "Layer C". The limits alone give min(4, 2) = 2 tabs,
    // while a used index of 2 needs 3.
    ASSERT_TRUE(fader->SetLayerChannel(2, channel, nullptr));
    undo->EndEdit(L"Layer C");
    // Leaving for the mixer's row and coming back makes the program show the assignment again with
    // the new layer. Frame and tabs are then looked up afresh instead of trusting the pointers
    // from before the switch.
    CalClickRow(tree, mixerRow);
    CalClickRow(tree, row);
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    tabs = frame->findChild<QTabBar*>(QStringLiteral("LayerTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(CalTabs(tabs), (QStringList{QStringLiteral("Layer A"), QStringLiteral("Layer B"), QStringLiteral("Layer C")}));
    EXPECT_EQ(tabs->currentIndex(), 1) << "the tab shown stays";
    Mixplan::TListPagesFrm::TPage* faders = frame->PageOfKind(Qrbobjedit::kCtrlTypeChAssFader);
    ASSERT_TRUE(faders && faders->controller);
    auto* assignment = dynamic_cast<Qrbobjedit::TEditControllerChAssFader*>(faders->controller);
    ASSERT_NE(assignment, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QrbTest::Pump();
    EXPECT_EQ(assignment->GetLayerIndex(), 2u);

    // Ctrl+Z takes the third layer back: two tabs, the first one shown.
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    // The key goes to the faders' tree in an active window, since Qt matches shortcuts against the
    // window that is active.
    faders->tree->setFocus();
    QTest::keyClick(faders->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    tabs = frame->findChild<QTabBar*>(QStringLiteral("LayerTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(CalTabs(tabs), (QStringList{QStringLiteral("Layer A"), QStringLiteral("Layer B")}));
    // Index 2 no longer exists; the expected fallback is 0, not the nearest remaining tab 1.
    EXPECT_EQ(tabs->currentIndex(), 0) << "no tab C any more: the first";
    faders = frame->PageOfKind(Qrbobjedit::kCtrlTypeChAssFader);
    // A missing page becomes a null assignment, which the next ASSERT reports.
    assignment = faders ? dynamic_cast<Qrbobjedit::TEditControllerChAssFader*>(faders->controller) : nullptr;
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->GetLayerIndex(), 0u);
  });
  EXPECT_EQ(exitCode, 0);
}

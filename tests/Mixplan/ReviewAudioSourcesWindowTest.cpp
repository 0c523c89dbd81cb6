// The "Audio Sources" window as a user meets it in the running program: hidden at the start,
// a tool window on top, opened from View > Audio Sources at its default place on fresh
// settings, hidden by Esc (once a running search has been ended), brought back where it stood,
// restored from minimised by the same command, and letting its destination go when closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace ReviewAudioSourcesWindowCase {

using Mixplan::TMPMainForm;

TEST(ReviewAudioSourcesWindow, OpensAtItsDefaultPlaceAndKeepsItThroughEscHideAndTheViewMenu) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible()) << "made hidden at the start";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Sources"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowFlags() & Qt::Tool, Qt::Tool);
    QRBSourceFrames::TQRBAudioFrm* frame = window->Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Mixplan::GetAudioSourceFrame(), frame);
    EXPECT_EQ(frame->minimumSize(), QSize(242, 300));

    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // The device selected in the project tree, as a user has it before opening the window.
    form.TreeFrame()->Tree()->setCurrentIndex(
        QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
    QrbTest::Pump();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(
        manager.GetActiveProject()->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);

    // View > Audio Sources opens it at the default place of fresh settings.
    QAction* show = form.Action("ShowAudioSources");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), QStringLiteral("Audio Sources"));
    auto* viewMenu = form.findChild<QMenu*>(QStringLiteral("View1"));
    ASSERT_NE(viewMenu, nullptr);
    EXPECT_TRUE(viewMenu->actions().contains(show));
    show->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), QRect(100, 100, 250, 450));
    EXPECT_EQ(frame->GetDevice(), device->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(frame->Tree()->RootNode()->Children.size(), 16u);
    EXPECT_TRUE(window->grab().toImage().save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-audio-sources-default.png")));


    // Moved and sized by the user, hidden by Esc, shown again by the command: where it stood.
    window->setGeometry(QRect(180, 140, 300, 500));
    QrbTest::Pump();
    const QRect place = window->geometry();
    VTControls::TVTFilterableStringTree* tree = frame->Tree();
    ASSERT_FALSE(tree->IsSearchModeActive());
    QTest::keyClick(tree, Qt::Key_Escape);
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible()) << "Esc without a search hides the window";
    window->setGeometry(QRect(10, 10, 260, 300));  // where a hidden window stands does not count
    show->trigger();
    QrbTest::Pump();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), place);

    // Esc ends a running search first and keeps the window; the next one hides it.
    tree->SetTextFilter(L"Input");
    ASSERT_TRUE(tree->IsSearchModeActive());
    QTest::keyClick(tree, Qt::Key_Escape);
    QrbTest::Pump();
    EXPECT_FALSE(tree->IsSearchModeActive());
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(tree, Qt::Key_Escape);
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible());

    // Minimised, the command brings it back restored.
    show->trigger();
    QrbTest::Pump();
    window->showMinimized();
    QrbTest::Pump();
    show->trigger();
    QrbTest::Pump();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());

    // Closing hides it and lets the frame's destination go.
    Mpd_ns::IFaderCh* channel = device->GetAudio()->AddFaderCh(-1);
    ASSERT_NE(channel, nullptr);
    auto* source =
        dynamic_cast<Mpd_ns::IAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source"));
    ASSERT_NE(source, nullptr);
    frame->Setup(device->AsMPO()->AsBO()->GetID(), nullptr, false, source);
    ASSERT_EQ(frame->GetDestination(), source);
    EXPECT_TRUE(window->close());
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(frame->GetDestination(), Mpd_ns::EmptyAudioID);
    EXPECT_EQ(Mixplan::GetAudioSources(), window) << "closed, not gone";
  });
  EXPECT_EQ(exitCode, 0);
}

// The window shows a device; a unit of it is deleted in the main window and brought back by
// Undo: the shown tree lists the unit again without the user having to touch the window.
TEST(ReviewAudioSourcesWindow, AUnitDeletedAndUndoneWhileTheWindowShowsIsListedAgain) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
    ASSERT_NE(window, nullptr);
    QRBSourceFrames::TQRBAudioFrm* frame = window->Frame();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    form.TreeFrame()->Tree()->setCurrentIndex(
        QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0));
    QrbTest::Pump();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(
        manager.GetActiveProject()->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    form.Action("ShowAudioSources")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    ASSERT_EQ(frame->GetDevice(), device->AsMPO()->AsBO()->GetID());

    const auto inputUnits = [&] {
      for (auto& child : frame->Tree()->RootNode()->Children)
        if (frame->NodeData(child.get())->text == L"Inputs") {
          frame->Tree()->SetExpanded(child.get(), true);
          return child->Children.size();
        }
      return std::size_t{0};
    };
    const std::size_t unitsBefore = inputUnits();
    ASSERT_EQ(unitsBefore, device->GetIOUnits()->Size());
    auto* lastUnit = device->GetIOUnits()->GetByIndex(device->GetIOUnits()->Size() - 1);
    ASSERT_NE(lastUnit, nullptr);
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    undo->BeginEdit();
    ASSERT_TRUE(device->DeleteIOUnit(lastUnit->GetID()));
    undo->EndEdit(L"Delete unit");
    QrbTest::Pump();
    EXPECT_EQ(inputUnits(), unitsBefore - 1) << "deleted";
    form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    ASSERT_EQ(device->GetIOUnits()->Size(), unitsBefore);
    EXPECT_EQ(inputUnits(), unitsBefore) << "undone";
    EXPECT_TRUE(window->grab().toImage().save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-audio-sources-undone.png")));
    // Once the user activates the window it is listed in any case.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QrbTest::Pump();
    EXPECT_EQ(inputUnits(), unitsBefore) << "after activation";
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace ReviewAudioSourcesWindowCase

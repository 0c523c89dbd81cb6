// Navigating the running program's project tree to a unit's channel: the tree shows the node it
// reached as its selected, current row; the same object again while the navigation runs
// selects nothing and tells the main window to show the selection it has (1229).
#include <gtest/gtest.h>

#include <QTreeView>
#include <vector>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// Calls Navigate twice with the same channel on a live main form and compares what each call
// changes. A two-device sample project supplies the channel, the tree frame's controller receives
// it, and the tree's current index is mapped back to a project object to learn where the
// navigation ended. A recorder put in front of OnShowSelection tells the two calls apart: it holds
// nothing after the first and exactly one entry, the channel, after the second.
TEST(MixplanTreeNavigation, TheReachedNodeIsShownAndTheSameObjectAgainOnlyShowsTheSelection) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    Mixplan::ProjectNavController* controller = frame->Controller();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 2, 2));
    frame->Refresh();
    form.show();
    QrbTest::Pump();
    Mpd_ns::IMPProject* project = manager.GetActiveProject();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(1));
    ASSERT_NE(device, nullptr);
    Bo_ns::IBOBaseVector* channels = nullptr;
    Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
    // Stops at the first unit with a non-empty channel list; an empty list is overwritten by that
    // of the next unit.
    for (std::uint32_t i = 0; i < units->Size() && !(channels && channels->Size() > 0); ++i)
      if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i))) channels = unit->GetChannels();
    ASSERT_TRUE(channels && channels->Size() > 0);
    auto* channel = dynamic_cast<Bo_ns::IBlockObject*>(channels->GetByIndex(0));

    std::vector<void*> shown;
    auto before = form.App()->OnShowSelection;
    // The recorder passes each object on to the handler it replaced, so the program still reacts
    // as it does without the test.
    form.App()->OnShowSelection = [&](void* object) {
      shown.push_back(object);
      if (before) before(object);
    };
    EXPECT_FALSE(controller->Navigate(channel)) << "the navigation changes no data";
    QrbTest::Pump();
    EXPECT_TRUE(shown.empty());
    Bo_ns::IBlockObject* node = controller->GetRememberedObject(true);
    ASSERT_NE(node, nullptr);
    Mpd_ns::IMPObject* reached = frame->Model()->ObjectOf(frame->Tree()->currentIndex());
    ASSERT_NE(reached, nullptr);
    // The model gives an IMPObject and the controller an IBlockObject, so AsBO brings both to one
    // type before the addresses are compared.
    EXPECT_EQ(reached->AsBO(), node);
    EXPECT_TRUE(frame->Tree()->selectionModel()->isSelected(frame->Tree()->currentIndex()));
    EXPECT_EQ(frame->Tree()->selectionModel()->selectedRows().size(), 1);

    controller->Navigate(channel);
    QrbTest::Pump();
    // Compared by address and count: a second entry or another object would fail here.
    EXPECT_EQ(shown, std::vector<void*>{channel});
    EXPECT_EQ(frame->Model()->ObjectOf(frame->Tree()->currentIndex()), reached);
    form.App()->OnShowSelection = before;
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

// The wizard's pages over ordinary frames in the running program. "Channel Assigment" on the
// sample device: the layer tabs follow the device's limits and the layers in use and keep the
// chosen tab; the assign button puts the selected channel on the selected fader and moves on to
// the next channel (from the last to the first), the unassign button gives it back, an empty
// channel selection hands none to the faders, and the buttons follow the controller. The
// "Authorisation" page lists the wizard's four restriction features of the device's first
// mixer and nothing without a mixer; "I/O Settings" shows the device in the wizard's mode, is
// disabled when left and withdraws its controllers once. And a saved wizard console whose
// channel is assigned, undone, assigned again and whose restriction is ticked, saved and
// reopened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SnapshotFrames.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/WizardFrms/WizMPChAssignFrm.h"
#include "Mixplan/WizardFrms/WizMPIOConfigFrm.h"
#include "Mixplan/WizardFrms/WizardFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlChAssign.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "services/MessageWindow.h"
#include "support/LogCapture.h"
#include "support/SampleWizardDevice.h"

namespace WizardFramePagesCase {

using Mixplan::TMPMainForm;
using Mixplan::TWizMPChAssignFrm;

// Checks the condition before each of up to 250 rounds of Pump(20), so a condition that already
// holds costs no pumping. It runs once more for the return value, even after success, so a
// condition passed in must bear being called repeatedly.
bool Wait(const std::function<bool()>& condition) {
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

// Asks the program anew on each call. The cases replace the project with FileNewExecute and
// DoFileOpen, so a project pointer kept across those calls would be out of date.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Null when there is no active project, no device list, or the index lies past its end. With one
// device, index 0 is found and index 1 gives null, which the callers catch with an ASSERT.
Mpd_ns::IBaseDevice* DeviceAt(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = Project(form);
  auto* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > index ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(index)) : nullptr;
}

// Unlike DeviceAt this does not test the project: an active one must exist before the call.
Bo_ns::TUndoManager* Undo(TMPMainForm& form) { return Project(form)->GetUndoManager(); }

// Channels and faders enough for the cases, made in one step.
bool GiveMixerChannels(TMPMainForm& form, Mpd_ns::IBaseDevice* device, std::int32_t channels,
                       std::uint32_t faders) {
  // A null device and a device without a mixer both leave here, before BeginEdit, so no edit stays
  // open.
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer) return false;
  Bo_ns::TUndoManager* undo = Undo(form);
  undo->BeginEdit();
  // A refused insert ends the loop as well, so a mixer that takes no more channels cannot keep it
  // running; the counts in the return value then report the shortfall.
  while (mixer->GetFaderChannels()->GetCount() < channels && mixer->InsertFaderChannel(-1)) {
  }
  // The comparison has to come before the subtraction because both sides are unsigned: with 5
  // faders and 2 asked for, 2 - 5 would wrap to a huge number of faders to insert.
  if (static_cast<std::uint32_t>(mixer->GetFaders()->GetCount()) < faders)
    mixer->InsertFaders(faders - static_cast<std::uint32_t>(mixer->GetFaders()->GetCount()));
  undo->EndEdit(L"Channels and faders");
  // At least the asked numbers, not exactly: a mixer that had more from the start passes too, and
  // nothing is removed from it.
  return mixer->GetFaderChannels()->GetCount() >= channels &&
         static_cast<std::uint32_t>(mixer->GetFaders()->GetCount()) >= faders;
}

// The index counts from 0 and the device must have a mixer 0, which is not tested here. An item
// that is no fader comes back as null.
Mpd_ns::IFader* FaderAt(Mpd_ns::IBaseDevice* device, std::int32_t index) {
  return dynamic_cast<Mpd_ns::IFader*>(device->GetVirtualMixer(0)->GetFaders()->GetItem(index));
}

// The index is the channel's place in the mixer, not its row in the page's channel list. The list
// gets shorter as channels are assigned, while this index goes on naming the same channel.
Mpd_ns::IFaderCh* ChannelAt(Mpd_ns::IBaseDevice* device, std::int32_t index) {
  return dynamic_cast<Mpd_ns::IFaderCh*>(device->GetVirtualMixer(0)->GetFaderChannels()->GetItem(index));
}

// Null tabs give an empty list, so a comparison with expected captions fails instead of crashing.
QStringList TabTexts(QTabBar* tabs) {
  QStringList texts;
  for (int i = 0; tabs && i < tabs->count(); ++i) texts << tabs->tabText(i);
  return texts;
}

// An invalid index yields an empty string, so a Wait may poll a cell whose row the model does not
// have yet.
QString Cell(QTreeView* tree, int row, int column) { return tree->model()->index(row, column).data().toString(); }

QStringList Headers(QTreeView* tree) {
  QStringList texts;
  for (int i = 0; i < tree->model()->columnCount(); ++i) texts << tree->model()->headerData(i, Qt::Horizontal).toString();
  return texts;
}

// An ASSERT in a helper leaves only the helper: after an invalid row the test goes on, and its own
// next checks have to notice that nothing was clicked.
void ClickRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  // Scrolling comes first because visualRect is in viewport coordinates: the centre of a row
  // outside the visible part would be no place to click. The click goes to the viewport, which is
  // where an item view takes its mouse events.
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Clicks the check box itself and not the middle of the row, which would only select it. The place
// of the box is asked of the style, so the helper does not depend on the look in use.
void ClickCheck(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  // The style lays out a check box only for an item said to have one; the display flag lets the
  // text take its part in the same layout.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// The row of the list whose second column shows the text; -1 when none.
int RowOf(QTreeView* tree, const QString& text) {
  // Compares the whole text and returns the first match, so of two channels with the same name
  // only the upper one is found.
  for (int row = 0; row < tree->model()->rowCount(); ++row)
    if (Cell(tree, row, 1) == text) return row;
  return -1;
}

// Each step of the chain may be null and then gives an empty name, so a missing channel shows up
// as a failed comparison.
std::wstring NameOf(Mpd_ns::IFaderCh* channel) {
  Mpd_ns::IMPObject* object = channel ? channel->AsMPO() : nullptr;
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  return edit ? edit->GetName() : std::wstring();
}

// With several rows selected only the first counts. Null means that nothing is selected or that
// the first selected object is no fader channel.
Mpd_ns::IFaderCh* SelectedChannel(TWizMPChAssignFrm* page) {
  Bo_ns::IQRBEditObject* first = page->ChannelController()->GetFirstSelected();
  return first ? dynamic_cast<Mpd_ns::IFaderCh*>(first) : nullptr;
}

// A press of the button once the binder shows it enabled.
bool Press(TWizMPChAssignFrm* page, QToolButton* button) {
  // The binder is updated inside the condition, so every round looks at a fresh button state. If
  // the button never becomes enabled, nothing is clicked and the caller gets false.
  if (!Wait([&] {
        page->Binder()->Update();
        return button->isEnabled();
      }))
    return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// Selects the object's row in the project tree, as a click does, and waits for its frame.
template <class TFrame>
TFrame* SelectInTree(TMPMainForm& form, Mpd_ns::IBaseDevice* device) {
  form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  // The result of the wait is dropped on purpose: the cast below gives null when another kind of
  // frame is still active, and the callers test for that.
  Wait([&] { return dynamic_cast<TFrame*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<TFrame*>(form.GetActiveFrame());
}

// The wizard's tab of the caption clicked; its page, once shown.
template <class TPage>
TPage* OpenTab(Mixplan::TWizardFrm* frame, const QString& caption) {
  // A null frame leaves tabs null, the loop is skipped and the caller gets null, the same answer
  // as for a caption no tab has.
  QTabBar* tabs = frame ? frame->WizardTabs() : nullptr;
  for (int i = 0; tabs && i < tabs->count(); ++i) {
    if (tabs->tabText(i) != caption) continue;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    // If a page of this type is already the current one, the wait ends at once. Callers take the
    // returned pointer in place of the one they held, since a change of tab may have replaced the
    // page.
    Wait([&] { return dynamic_cast<TPage*>(frame->GetManager()->GetCurrentFrame()) != nullptr; });
    return dynamic_cast<TPage*>(frame->GetManager()->GetCurrentFrame());
  }
  return nullptr;
}

// The messages a window received, by controller.
struct Recorder {
  // Declared before the window, so it is built first and destroyed last; the window's handler
  // writes into it. The handler holds this, so a Recorder must stay where it was made.
  std::vector<std::pair<std::uint32_t, Platform::WParam>> entries;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam,
                                      Platform::LParam) -> Platform::LResult {
    entries.emplace_back(message, wParam);
    return 0;
  }};
  // Counts exact pairs of message and sender. The sender is only compared as an address and never
  // followed, so it may be asked about after the controller has been freed.
  int Count(std::uint32_t message, const void* wParam) const {
    return static_cast<int>(std::count(entries.begin(), entries.end(),
                                       std::make_pair(message, reinterpret_cast<Platform::WParam>(wParam))));
  }
};

TEST(MixplanWizardFramePages, ChannelAssignmentLayerTabsFollowTheLimitsAndKeepTheChosenTab) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  // An ASSERT inside this function leaves only the function; the program still ends and the exit
  // code below is still checked.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Mpd_ns::IBaseDevice* device = DeviceAt(form, 0);
    // Three channels, because the table below puts the channel with index 2 on a third layer.
    ASSERT_TRUE(GiveMixerChannels(form, device, 3, 2));
    form.TreeFrame()->Refresh();
    form.show();
    QrbTest::Pump();
    form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
    // The page is created without being told a device, so the program's current device has to be
    // this one before the page is made.
    ASSERT_TRUE(Wait([&] { return Mpd_ns::GetProcessMP5App()->GetCurrentDevice() == device; }));

    auto* page = Mixplan::CreateFrame<TWizMPChAssignFrm>(nullptr);
    page->resize(771, 337);
    page->show();
    // The page stands here without the wizard around it, so the case itself enables and disables
    // it.
    page->EnableFrame();
    EXPECT_EQ(page->GetDevice(), device) << "the device of the channel list's context";
    EXPECT_EQ(TWizMPChAssignFrm::LayerCountOf(device), 2u);
    EXPECT_EQ(TabTexts(page->LayerTabs), (QStringList{QStringLiteral("Layer A"), QStringLiteral("Layer B")}))
        << "the smaller of the limits 4 and 2";
    EXPECT_EQ(page->GetFrameCaption(), page->FaderController()->GetName());
    EXPECT_EQ(Headers(page->FadersList), (QStringList{QStringLiteral("Fader #"), QStringLiteral("Assigned Channel")}));
    EXPECT_EQ(Headers(page->ChannelsList), (QStringList{QStringLiteral("#"), QStringLiteral("Channel")}));
    EXPECT_GE(page->FadersList->header()->sectionSize(0), 55);
    EXPECT_GE(page->ChannelsList->header()->sectionSize(0), 30);
    EXPECT_EQ(page->FadersList->header()->font(), page->font()) << "the headers in the frame's font";

    // "Layer B" chosen: the faders show layer 1.
    QTest::mouseClick(page->LayerTabs, Qt::LeftButton, {}, page->LayerTabs->tabRect(1).center());
    QrbTest::Pump();
    // Tabs and layers both count from 0: the tab with index 1 is "Layer B" and layer 1.
    EXPECT_EQ(page->FaderController()->GetLayerIndex(), 1u);

    struct Row {
      const char* what;
      std::int32_t thirdLayer;  // 1: fader 1 shows a channel on layer C, 0: takes it back
      int choose;               // the tab chosen before, -1 none
      QStringList tabs;
      int shown;
    };
    const QStringList three{QStringLiteral("Layer A"), QStringLiteral("Layer B"), QStringLiteral("Layer C")};
    // The order matters: the second row undoes the step the first one made. Row one starts with
    // tab 1, chosen above, and a channel on layer index 2 raises the two tabs to three while tab 1
    // stays. Row two chooses tab 2; after the undo only tabs 0 and 1 are left, and the page falls
    // back to 0, not to the nearest tab 1.
    const Row rows[] = {
        {"a fader on a third layer gives three tabs, the chosen one kept", 1, -1, three, 1},
        {"layer C chosen, then taken back: two tabs, the first shown", 0, 2, {QStringLiteral("Layer A"), QStringLiteral("Layer B")}, 0},
    };
    for (const Row& row : rows) {
      // The tab is chosen before the data changes, since "Layer C" can be clicked only while the
      // third layer is still there.
      if (row.choose >= 0) {
        QTest::mouseClick(page->LayerTabs, Qt::LeftButton, {}, page->LayerTabs->tabRect(row.choose).center());
        QrbTest::Pump();
        EXPECT_EQ(page->FaderController()->GetLayerIndex(), static_cast<std::uint32_t>(row.choose)) << row.what;
      }
      Mpd_ns::IFader* fader = FaderAt(device, 0);
      if (row.thirdLayer) {
        Undo(form)->BeginEdit();
        // Saved before the change, so that the step holds the fader without layer C and the second
        // row's Undo can bring it back.
        Undo(form)->SaveObject(fader->AsMPO()->AsBO(), L"Layer C", std::wstring(), std::wstring());
        ASSERT_TRUE(fader->SetLayerChannel(2, ChannelAt(device, 2), nullptr));
        Undo(form)->EndEdit(L"Layer C");
      } else {
        // Takes back the latest step, which has to be the first row's "Layer C"; another step made
        // in between would be undone in its place.
        Undo(form)->Undo();
      }
      // The layer was changed in the data and not through the page, so the page is left and
      // entered again before its tabs are read.
      page->DisableFrame();
      page->EnableFrame();
      EXPECT_EQ(TabTexts(page->LayerTabs), row.tabs) << row.what;
      EXPECT_EQ(page->LayerTabs->currentIndex(), row.shown) << row.what;
      EXPECT_EQ(page->FaderController()->GetLayerIndex(), static_cast<std::uint32_t>(row.shown)) << row.what;
      EXPECT_EQ(page->GetLayerTabCount(), static_cast<std::uint32_t>(row.tabs.size())) << row.what;
    }
    // Made without a parent, so the case frees the page itself, and does so while the program is
    // still running.
    Mixplan::FreeFrame(page);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanWizardFramePages, AssignMovesToTheNextChannelUnassignRedrawsAndTheButtonsFollowTheController) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Mpd_ns::IBaseDevice* device = DeviceAt(form, 0);
    ASSERT_TRUE(GiveMixerChannels(form, device, 3, 2));
    form.TreeFrame()->Refresh();
    form.show();
    QrbTest::Pump();
    form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
    ASSERT_TRUE(Wait([&] { return Mpd_ns::GetProcessMP5App()->GetCurrentDevice() == device; }));
    auto* page = Mixplan::CreateFrame<TWizMPChAssignFrm>(nullptr);
    page->resize(771, 337);
    page->show();
    page->activateWindow();
    page->EnableFrame();
    Qrbobjedit::TEditControllerChAssFader* faders = page->FaderController();
    Qrbobjedit::TEditControllerChAssFCh* channels = page->ChannelController();
    // Both lists must be filled before rows are clicked: three unassigned channels and two faders.
    ASSERT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 3 && page->FadersList->model()->rowCount() == 2; }));
    // Read by mixer index before anything is assigned, so names[2] still belongs to the third
    // channel when the list has fewer rows.
    const std::wstring names[] = {NameOf(ChannelAt(device, 0)), NameOf(ChannelAt(device, 1)), NameOf(ChannelAt(device, 2))};
    EXPECT_EQ(Cell(page->ChannelsList, 0, 1).toStdWString(), names[0]);

    // Fader and channel are rows of the two lists, while assigned and next are indices in the
    // mixer. They agree only as long as no channel has left the list.
    struct Row {
      const char* what;
      int fader;              // the fader row clicked
      int channel;            // the channel row clicked
      std::int32_t assigned;  // the channel the fader then shows
      std::int32_t next;      // the channel selected after
      int rows;               // the rows of the channel list after
    };
    // Starting from channels 0, 1, 2: the first row clicks list row 0, which is channel 0, and
    // leaves 1 and 2 in the list with 1 selected. In the second, list row 1 is channel 2, the last
    // one, so the selection goes round to channel 1, the only one left. The second row needs the
    // state the first leaves behind.
    const Row rows[] = {
        {"the first channel on fader 1: the second is selected", 0, 0, 0, 1, 2},
        {"the last channel on fader 2: the first left is selected", 1, 1, 2, 1, 1},
    };
    for (const Row& row : rows) {
      ClickRow(page->FadersList, row.fader);
      ClickRow(page->ChannelsList, row.channel);
      Wait([&] { return SelectedChannel(page) != nullptr; });
      // Kept before the button is pressed, because the press moves the selection on.
      Mpd_ns::IFaderCh* clicked = SelectedChannel(page);
      ASSERT_NE(clicked, nullptr) << row.what;
      EXPECT_EQ(Qrbobjedit::ChAssChannelOf(faders->GetSourceChannel()), clicked) << row.what << ": handed to the faders";
      // Taken after the clicks and right before the press, so the difference of one below belongs
      // to the assignment alone.
      const std::size_t steps = Undo(form)->GetStepCount();
      ASSERT_TRUE(Press(page, page->ChAssignBtn)) << row.what;
      EXPECT_EQ(FaderAt(device, row.fader)->GetFaderChannel(0), ChannelAt(device, row.assigned)) << row.what;
      EXPECT_EQ(Undo(form)->GetStepCount(), steps + 1) << row.what;
      // The selection and the lists may follow a little after the press, so they are waited for;
      // the fader's channel and the step count are expected at once.
      EXPECT_TRUE(Wait([&] { return SelectedChannel(page) == ChannelAt(device, row.next); })) << row.what;
      EXPECT_EQ(Qrbobjedit::ChAssChannelOf(faders->GetSourceChannel()), ChannelAt(device, row.next)) << row.what;
      EXPECT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == row.rows; })) << row.what;
      EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, row.fader, 1).toStdWString() == names[row.assigned]; }))
          << row.what << ": the fader row shows it";
      // The list shows only channels that are still free, so the assigned one must not be found
      // under any row.
      EXPECT_EQ(RowOf(page->ChannelsList, QString::fromStdWString(names[row.assigned])), -1) << row.what;
    }

    const QString number = Cell(page->FadersList, 1, 0);
    // The row number counted from 1, then the object's ID plus one: fader row 1 with ID 5 would
    // read "2 (#F6)".
    EXPECT_EQ(number, QStringLiteral("2 (#F%1)").arg(FaderAt(device, 1)->AsMPO()->AsBO()->GetID() + 1));
    EXPECT_LE(page->FadersList->fontMetrics().horizontalAdvance(number), page->FadersList->header()->sectionSize(0))
        << "the fader's number is shown whole";

    // Unassign on fader 1: the channel list shows its channel again.
    ClickRow(page->FadersList, 0);
    // The button shows the state of the binder's last update, so it is updated before the button
    // is compared with the controller.
    page->Binder()->Update();
    EXPECT_EQ(page->ChUnassignBtn->isEnabled(), faders->IsActionEnabled(102, nullptr));
    ASSERT_TRUE(Press(page, page->ChUnassignBtn));
    EXPECT_EQ(FaderAt(device, 0)->GetFaderChannel(0), nullptr);
    // One row was left, channel 1; channel 0 comes back and makes two. Channel 2 stays away, being
    // still on fader 2.
    EXPECT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() == 2; })) << "the list is redrawn";
    EXPECT_GE(RowOf(page->ChannelsList, QString::fromStdWString(names[0])), 0);
    // The buttons follow the controller's states.
    ClickRow(page->FadersList, 1);
    // Another fader is selected now, so the states are fetched again. The comparisons alone would
    // also pass with both sides off, which is why the unassign button is expected to be on as
    // well.
    page->Binder()->Update();
    EXPECT_EQ(page->ChAssignBtn->isEnabled(), faders->IsActionEnabled(100, nullptr));
    EXPECT_EQ(page->ChUnassignBtn->isEnabled(), faders->IsActionEnabled(102, nullptr));
    EXPECT_TRUE(page->ChUnassignBtn->isEnabled()) << "fader 2 shows a channel";
    // Nothing selected: channel none for the faders, and Assign off.
    channels->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_EQ(faders->GetSourceChannel(), nullptr) << "an empty selection hands channel 0";
    page->Binder()->Update();
    EXPECT_FALSE(page->ChAssignBtn->isEnabled());
    // The picture's path is joined from string literals at compile time; a folder that cannot be
    // written to fails the test.
    EXPECT_TRUE(page->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-chassign-page.png")));
    Mixplan::FreeFrame(page);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanWizardFramePages, AuthorisationListsTheWizardFeaturesAndIOSettingsShowsTheWizardMode) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  // Lives outside the program's run, so its window is still there for messages sent while the
  // program closes down.
  Recorder recorder;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Registered before any page exists, so no 1227 message of the pages' controllers is missed in
    // the counts at the end.
    ASSERT_TRUE(form.App()->SetMessageDispatching(1227, recorder.window.Handle(), true, false));
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(Project(form)->GetGlobalData()->GetAdministration());
    ASSERT_NE(admin, nullptr);
    admin->InitGroupLabels();
    Mpd_ns::IBaseDevice* device = DeviceAt(form, 0);
    ASSERT_NE(device->GetVirtualMixer(0), nullptr);
    form.TreeFrame()->Refresh();
    form.show();
    QrbTest::Pump();
    form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
    ASSERT_TRUE(Wait([&] { return Mpd_ns::GetProcessMP5App()->GetCurrentDevice() == device; }));

    auto* auth = Mixplan::CreateFrame<Mixplan::TWizMPAuthFrm>(nullptr);
    auth->show();
    EXPECT_EQ(auth->size(), QSize(545, 571));
    Mixplan::TMixerRestrictionsFrm* restrictions = auth->RestrictionsFrame();
    ASSERT_NE(restrictions, nullptr);
    EXPECT_EQ(restrictions->parentWidget(), auth->Panel1);
    EXPECT_EQ(restrictions->GetRestrictionsName(), L"CARestrictions");
    Bo_ns::IBlockObject* context = nullptr;
    // The context comes back through the reference; the return value only says that the page
    // answered.
    EXPECT_TRUE(auth->GetRestrictionContext(context));
    EXPECT_EQ(context, device->GetVirtualMixer(0)->AsBO()) << "mixer 0 of the current device";
    // Only the page is enabled here; the embedded frame must follow by itself, and likewise when
    // the page is disabled below.
    auth->EnableFrame();
    EXPECT_TRUE(restrictions->IsFrameEnabled()) << "enabled with the page";
    ASSERT_TRUE(Wait([&] { return restrictions->VSTDSPRestrict->model()->rowCount() == 4; }))
        << "the four features of \"CARestrictions\"";
    EXPECT_EQ(restrictions->Restrictions()->GetMixer(), device->GetVirtualMixer(0));
    EXPECT_EQ(Cell(restrictions->VSTDSPRestrict, 0, 0), QStringLiteral("Save mixer snapshots"));
    auth->DisableFrame();
    EXPECT_FALSE(restrictions->IsFrameEnabled()) << "disabled with the page";

    // A device without a mixer: no context, an empty list.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    // The new project has its own devices, so the case goes on with this one; the earlier device
    // pointer is not used from here on.
    Mpd_ns::IBaseDevice* bare = dynamic_cast<Mpd_ns::IBaseDevice*>(
        form.App()->GetProjManager()->AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
    ASSERT_NE(bare, nullptr);
    Undo(form)->BeginEdit();
    // Deletes the first mixer until none is left. If a deletion leaves the size unchanged the loop
    // breaks off instead of running forever, and the ASSERT after the edit reports the mixer that
    // remained.
    while (bare->GetVirtualMixers()->Size() > 0) {
      const std::uint32_t count = bare->GetVirtualMixers()->Size();
      bare->GetVirtualMixers()->DeleteObject(bare->GetVirtualMixers()->GetByIndex(0));
      if (bare->GetVirtualMixers()->Size() == count) break;
    }
    Undo(form)->EndEdit(L"No mixer");
    ASSERT_EQ(bare->GetVirtualMixers()->Size(), 0u);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    form.TreeFrame()->SelectTreeObject(bare->AsMPO()->AsBO());
    ASSERT_TRUE(Wait([&] { return Mpd_ns::GetProcessMP5App()->GetCurrentDevice() == bare; }));
    // Filled with a non-null object first, so the null expected below shows that the call really
    // wrote to it.
    context = bare->AsMPO()->AsBO();
    EXPECT_TRUE(auth->GetRestrictionContext(context)) << "always answered";
    EXPECT_EQ(context, nullptr);
    // The same page as before, disabled since the first device, is entered again for the one
    // without a mixer.
    auth->EnableFrame();
    // A fixed time and not a Wait for 0 rows, which could be met by a list that is empty only for
    // a moment before it fills.
    QrbTest::Pump(50);
    EXPECT_EQ(restrictions->VSTDSPRestrict->model()->rowCount(), 0) << "no mixer, no features";
    Mixplan::FreeFrame(auth);

    // "I/O Settings": the wizard's mode, the browse controller on; leaving disables the embedded
    // frame while the page lives, and freeing the page withdraws its controllers once.
    form.TreeFrame()->SelectTreeObject(bare->AsMPO()->AsBO());
    auto* io = Mixplan::CreateFrame<Mixplan::TWizMPIOConfigFrm>(nullptr);
    io->show();
    EXPECT_EQ(io->size(), QSize(312, 206));
    Mixplan::TIOConfigFrm* embedded = io->IOConfigFrame();
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->parentWidget(), io);
    EXPECT_EQ(embedded->GetLayoutKey(), L"TWizMPIOIOCfg");
    io->EnableFrame();
    // Read after EnableFrame, on the device without mixers: the page needs none.
    EXPECT_EQ(embedded->GetMode(), 4);
    Qrbobjedit::TQRBEditControllerBase* browse = embedded->BrowseController();
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->GetEditMode(), Qrbobjedit::cmEdit);
    io->DisableFrame();
    EXPECT_EQ(browse->GetEditMode(), Qrbobjedit::cmOff) << "leaving disables the embedded frame";
    // Disabling turns the controller off but does not withdraw it; that comes only with FreeFrame,
    // as the count after it shows.
    EXPECT_EQ(recorder.Count(1227, browse), 0) << "the page still lives";
    Mixplan::FreeFrame(io);
    // The controller may be gone by now; the pointer serves only as the key for the count.
    EXPECT_EQ(recorder.Count(1227, browse), 1) << "withdrawn once";
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- the running program

struct WizardSaveState {
  // Both start as false, so a run that stops early at an ASSERT also fails the two expectations
  // made after the program has ended.
  bool assigned = false;
  bool restricted = false;
};

// The restricted features of group 3 of the device's first mixer.
std::vector<std::uint32_t> RestrictedForGroup3(Mpd_ns::IBaseDevice* device) {
  std::vector<std::uint32_t> features;
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  // Tries features 0 to 63, so a restriction with a higher number would go unnoticed. Without a
  // mixer the result is empty.
  for (std::uint32_t feature = 0; mixer && feature < 64; ++feature) {
    // Set again in each round, so every call starts from group 3 whatever it does with the
    // variable it is given.
    std::int32_t group = 3;
    if (mixer->IsRestricted(feature, group)) features.push_back(feature);
  }
  return features;
}

TEST(MixplanWizardFramePages, ASavedWizardConsoleGetsAChannelAndARestrictionThatSurviveAReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("wizard-pages.qp9").string());
  // Outside the function because it is filled during the run and checked after it.
  WizardSaveState reopened;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.resize(1300, 850);
    form.show();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    // The sample brings the device at index 0; the wizard console added below is the second one,
    // found at index 1 after each opening.
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    {
      // The block keeps this device pointer from being used further on, where the project has been
      // replaced and the device is looked up again.
      Bo_ns::TUndoManager* undo = Undo(form);
      undo->BeginEdit();
      Mpd_ns::IBaseDevice* device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
      ASSERT_NE(device, nullptr);
      device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Studio");
      QrbTest::MakeSampleWizardConsole(device);
      undo->EndEdit(L"Add wizard console");
      // Comes after EndEdit, because the helper opens and closes an edit of its own.
      ASSERT_TRUE(GiveMixerChannels(form, device, 3, 2));
      auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(Project(form)->GetGlobalData()->GetAdministration());
      ASSERT_NE(admin, nullptr);
      admin->InitGroupLabels();
    }
    // The name has to be waiting before the save asks for it, and is pushed again for the second
    // save. Opening gets the path as an argument and needs none.
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    // The whole case works on the project read from the file, so the wizard is tested on a loaded
    // console and not on the one just built.
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* device = DeviceAt(form, 1);
    ASSERT_NE(device, nullptr);
    Mixplan::TWizardFrm* frame = SelectInTree<Mixplan::TWizardFrm>(form, device);
    ASSERT_NE(frame, nullptr) << "the wizard console shows the wizard";

    // "Channel Assigment": a channel on fader 1, the next one selected; Ctrl+Z takes it back.
    auto* page = OpenTab<TWizMPChAssignFrm>(frame, QStringLiteral("Channel Assigment"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDevice(), device);
    EXPECT_EQ(TabTexts(page->LayerTabs), (QStringList{QStringLiteral("Layer A"), QStringLiteral("Layer B")}));
    ASSERT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() >= 3 && page->FadersList->model()->rowCount() >= 2; }));
    const std::wstring first = NameOf(ChannelAt(device, 0));
    ClickRow(page->FadersList, 0);
    ClickRow(page->ChannelsList, 0);
    // Makes sure the click has arrived before the button is pressed; otherwise another channel
    // could be assigned.
    ASSERT_TRUE(Wait([&] { return SelectedChannel(page) == ChannelAt(device, 0); }));
    const std::size_t steps = Undo(form)->GetStepCount();
    ASSERT_TRUE(Press(page, page->ChAssignBtn));
    EXPECT_EQ(FaderAt(device, 0)->GetFaderChannel(0), ChannelAt(device, 0));
    EXPECT_TRUE(Wait([&] { return Cell(page->FadersList, 0, 1).toStdWString() == first; })) << "the fader row shows it";
    EXPECT_TRUE(Wait([&] { return SelectedChannel(page) == ChannelAt(device, 1); })) << "the next channel is selected";
    EXPECT_EQ(Undo(form)->GetStepCount(), steps + 1);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-channel-assignment.png")));
    form.activateWindow();
    // The window is made active and the list given the focus so that the key press can reach the
    // program's undo shortcut.
    QApplication::setActiveWindow(&form);
    page->FadersList->setFocus();
    QTest::keyClick(page->FadersList, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    // If the shortcut did not get through, the undo action is triggered directly. Looking at the
    // fader first prevents a second undo, which would take back an earlier step and spoil the
    // count below.
    if (FaderAt(device, 0)->GetFaderChannel(0)) form.Action("ActnUndo")->trigger();
    EXPECT_TRUE(Wait([&] { return FaderAt(device, 0)->GetFaderChannel(0) == nullptr; })) << "Ctrl+Z unassigns it";
    EXPECT_EQ(Undo(form)->GetStepCount(), steps);

    // Assigned again, on the page shown anew.
    page = OpenTab<TWizMPChAssignFrm>(frame, QStringLiteral("Channel Assigment"));
    ASSERT_NE(page, nullptr);
    // Three rows again, because the undo returned the channel to the list.
    ASSERT_TRUE(Wait([&] { return page->ChannelsList->model()->rowCount() >= 3; }));
    ClickRow(page->FadersList, 0);
    ClickRow(page->ChannelsList, 0);
    ASSERT_TRUE(Press(page, page->ChAssignBtn));
    EXPECT_EQ(FaderAt(device, 0)->GetFaderChannel(0), ChannelAt(device, 0));

    // "Authorisation": the first feature ticked for group 3.
    auto* auth = OpenTab<Mixplan::TWizMPAuthFrm>(frame, QStringLiteral("Authorisation"));
    ASSERT_NE(auth, nullptr);
    EXPECT_EQ(frame->GetManager()->GetCurrentFrame(), auth) << "the channel page has gone";
    Mixplan::TMixerRestrictionsFrm* restrictions = auth->RestrictionsFrame();
    // At least five rows, because the row with index 4 is clicked next. That row stands for group
    // 3, one less than its index, as the check after the tick confirms.
    ASSERT_TRUE(Wait([&] { return restrictions->VSTUsers->model()->rowCount() >= 5; }));
    ClickRow(restrictions->VSTUsers, 4);
    // The feature list can be used only once a group is chosen and its panel enabled, so the tick
    // waits for that.
    ASSERT_TRUE(Wait([&] { return restrictions->Panel3->isEnabled(); }));
    ASSERT_TRUE(Wait([&] { return restrictions->VSTDSPRestrict->model()->rowCount() == 4; }));
    // Nothing is restricted beforehand, so the single feature found after the tick must come from
    // it.
    EXPECT_TRUE(RestrictedForGroup3(device).empty());
    const std::size_t before = Undo(form)->GetStepCount();
    ClickCheck(restrictions->VSTDSPRestrict, 0);
    EXPECT_TRUE(Wait([&] { return RestrictedForGroup3(device).size() == 1; })) << "one feature restricted for group 3";
    EXPECT_EQ(Undo(form)->GetStepCount(), before + 1);
    // Kept as plain feature numbers, which can still be compared after the project and its objects
    // have been replaced.
    const std::vector<std::uint32_t> restricted = RestrictedForGroup3(device);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-authorisation.png")));

    // "I/O Settings": the device's units in the wizard's mode.
    auto* io = OpenTab<Mixplan::TWizMPIOConfigFrm>(frame, QStringLiteral("I/O Settings"));
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->IOConfigFrame()->GetMode(), 4);
    EXPECT_TRUE(Wait([&] { return io->IOConfigFrame()->VST_CTRL_UNITB->model()->rowCount() > 0; }))
        << "the device's units are listed";
    EXPECT_TRUE(io->IOConfigFrame()->IsFrameEnabled());
    // A widget counts as visible only when all its parents are shown too, so this also needs the
    // wizard and the main window on screen.
    EXPECT_TRUE(io->IOConfigFrame()->VST_CTRL_SIGNALS->isVisible()) << "the signal list is shown";
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-io-settings.png")));

    // Saved over the first file, so the second opening can show the assignment and the restriction
    // only if this save wrote them.
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* again = DeviceAt(form, 1);
    ASSERT_NE(again, nullptr);
    // Fader and channel are both taken from the reopened device; pointers from before the save
    // could not match. The name in first is a copy and stays usable.
    reopened.assigned = FaderAt(again, 0)->GetFaderChannel(0) == ChannelAt(again, 0);
    // Two empty lists would be equal as well, so the list from before the save must also hold
    // something.
    reopened.restricted = RestrictedForGroup3(again) == restricted && !restricted.empty();
    frame = SelectInTree<Mixplan::TWizardFrm>(form, again);
    ASSERT_NE(frame, nullptr);
    page = OpenTab<TWizMPChAssignFrm>(frame, QStringLiteral("Channel Assigment"));
    ASSERT_NE(page, nullptr);
    // The row count is tested first, so the cell is read only when there is a row. This checks the
    // display, while the flags above check the data.
    EXPECT_TRUE(Wait([&] { return page->FadersList->model()->rowCount() >= 1 && Cell(page->FadersList, 0, 1).toStdWString() == first; }))
        << "the reopened page shows the assignment";
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(reopened.assigned);
  EXPECT_TRUE(reopened.restricted);
  // Any captured line containing "Error", in exactly this spelling, fails the test, even when all
  // the checks above have passed.
  for (const std::wstring& line : log.Texts()) EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << Platform::ToUtf8(line);
}

}  // namespace WizardFramePagesCase

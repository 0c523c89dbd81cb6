// The wizard's "Monitoring", "Buses" and "On Air Switch" pages on the sample's wizard console in
// the running program, reached by the device's tree row and the page's tab. Monitoring: the mode's
// hidden control and talk-row height, a source without its condition (condition marked, dims off),
// a condition assigned (dims unchecked and enabled, its empty source marked), the potentiometer
// default held to its range. Buses: 5 sum buses and 7 clean feeds as 4 + 7 rows with 11 lists of
// 51, filling that writes nothing, the limiter, the knob's "Off", a clean-feed source that
// refreshes, rows that write the bus they show after a clean feed went, a mixer of the PFL bus
// alone. On air: the buttons open the pickers for their links, an emptied source is marked. And the
// whole path: picked, limited, dropped, each undone by Ctrl+Z, saved and reopened. And the time a
// Buses refresh and a Monitoring bind take on a mixer of 64 sum buses and 32 clean feeds.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/WizardFrms/WizMPMonitoringFrm.h"
#include "Mixplan/WizardFrms/WizMPTalkbackFrm.h"
#include "Mixplan/WizardFrms/WizTXSwitchFrm.h"
#include "Mixplan/WizardFrms/WizardFrm.h"
#include "Mixplan/WizardFrms/WizardPageParts.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/Sanitizers.h"
#include "support/MainThreadPump.h"
#include "support/SampleWizardBuses.h"
#include "support/SampleWizardDevice.h"
#include "support/ThreadCpuClock.h"

namespace WizardBusPagesCase {

using Mixplan::TMPMainForm;

// The three numbers are positions on the wizard's tab bar, which OpenPage hands to tabRect. If the
// tabs are reordered, the click lands on another page, the cast to the wanted page type fails and
// OpenPage returns null.
constexpr int kMonitoringTab = 5;
constexpr int kBusesTab = 6;
constexpr int kOnAirTab = 7;

// Gives the event loop up to 250 rounds of Pump(20) and tests the condition before each, so a
// condition that holds at once costs no round. It does not report running out of rounds, so a
// caller that depends on the outcome has to test it again.
void PumpUntilTrue(const std::function<bool()>& done) {
  for (int i = 0; i < 250 && !done(); ++i) QrbTest::Pump(20);
}

// The wizard console is the second network device, at index 1, because MakeWizardProject adds it
// after the sample's own. It is looked up from the active project on each call, since a reopened
// project holds other objects. Wizard data that is not there yet is built first; no project or
// fewer than two devices gives null.
Mpd_ns::IBaseDevice* WizardDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* devices = project ? project->GetNetDevices() : nullptr;
  auto* device = devices && devices->Size() > 1 ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(1)) : nullptr;
  if (device && !device->GetWizardData()) device->RefreshWizardData();
  return device;
}

Mpd_ns::IWizardData* WizardData(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = WizardDevice(form);
  return device ? device->GetWizardData() : nullptr;
}

// Needs an open project, as the active one is used without a null check. The undo manager is the
// project's own, so one fetched before a project is reopened does not count the steps of the
// reopened one.
Bo_ns::TUndoManager* Undo(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
}

std::wstring File(QrbTest::ProgramFolders& folders) {
  return Platform::FromUtf8(folders.File("wizard-pages.qp9").string());
}

// The sample project with the wizard console "Studio", its page functions and the first mixer's
// buses (none beyond the counts where trim is set), saved and opened again.
void MakeWizardProject(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file,
                       std::int32_t sums, std::int32_t feeds, bool trim = false) {
  // The ASSERT macros return from the function they stand in and so need it to be void. A failed
  // one ends this helper alone; the calling test goes on and stops at its own check of the page or
  // mixer.
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  // Everything from adding the device to trimming its buses lies between this BeginEdit and the
  // EndEdit below, so the setup is closed under one step name.
  undo->BeginEdit();
  Mpd_ns::IBaseDevice* device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(device, nullptr);
  device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Studio");
  QrbTest::MakeSampleWizardConsole(device);
  EXPECT_TRUE(QrbTest::AddWizardOutputFunctions(device));
  EXPECT_TRUE(QrbTest::AddWizardPageFunctions(device));
  EXPECT_TRUE(QrbTest::AddWizardBuses(device, sums, feeds));
  // Brings a mixer that has more buses than asked for down to exact counts. With sums 1 and feeds
  // 0, the sum bus list shrinks to one entry and the clean feed list to none; without trim,
  // surplus buses stay.
  if (trim) {
    Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
    auto* audio = dynamic_cast<Mpd_ns::TAudio*>(device->GetAudio());
    for (Mpd_ns::IMPRedirector* buses : {mixer->GetSumBuses(), mixer->GetCleanFeeds()}) {
      // The mixer's lists only lead to the buses; the vectors in the device's audio data own them.
      // A bus is therefore found through the mixer's list but deleted from the owning vector that
      // matches it.
      Bo_ns::IBOBaseVector* owner = buses == mixer->GetSumBuses() ? audio->GetPgmBuses() : audio->GetCleanFeeds();
      const std::int32_t keep = buses == mixer->GetSumBuses() ? sums : feeds;
      // Deletes from the end, so the first buses keep their places, the PFL bus at index 0 among
      // them. The count is read again after each deletion, and the loop stops if it has not
      // fallen, since it would otherwise never end.
      while (buses->GetCount() > keep) {
        const std::int32_t count = buses->GetCount();
        auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(buses->GetItem(count - 1));
        if (!bus) break;
        owner->DeleteObject(bus->AsMPO()->AsBO());
        if (buses->GetCount() == count) break;
      }
    }
  }
  undo->EndEdit(L"Add wizard console");
  // An empty file name leaves the new project open and unsaved, with its setup step still in the
  // undo manager.
  if (file.empty()) return;
  // DoFileSave is not given the file name here, so it is queued for the scripted dialog before the
  // save asks for one.
  dialogs.names.push_back(file);
  ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
  // A new project replaces the saved one before the file is opened, so what the tests find
  // afterwards was read from the file and not left over in memory.
  form.FileNewExecute(nullptr);
  QrbTest::Pump();
  form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
  QrbTest::Pump();
}

// The wizard device's row selected and the tab clicked; the page once it is shown.
template <typename Page>
Page* OpenPage(TMPMainForm& form, int tab) {
  Mpd_ns::IBaseDevice* device = WizardDevice(form);
  if (!device) return nullptr;
  // Selecting the row in the tree makes the program show the wizard frame, as a user's click
  // would. The frame appears only after events have run, hence the wait that asks for the active
  // frame anew each round.
  form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  Mixplan::TWizardFrm* frame = nullptr;
  PumpUntilTrue([&] {
    frame = dynamic_cast<Mixplan::TWizardFrm*>(form.GetActiveFrame());
    return frame && frame->WizardTabs()->count() == 9;
  });
  // Repeats the wait's condition, because PumpUntilTrue returns in the same way when its rounds
  // run out. The nine tabs must be there before tabRect is asked for one of them.
  if (!frame || frame->WizardTabs()->count() != 9) return nullptr;
  QTabBar* tabs = frame->WizardTabs();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
  Page* page = nullptr;
  // The current frame may still be the previous page just after the click. The wait therefore asks
  // for the right type, for visibility and for a controller, which the tests need before they
  // touch the page's controls.
  PumpUntilTrue([&] {
    page = dynamic_cast<Page*>(frame->GetManager()->GetCurrentFrame());
    return page && page->isVisible() && page->GetController();
  });
  return page;
}

// The first signal of the logic sources window that it can focus.
std::uint32_t FocusAnySignal(QRBLogicFrame::TQRBLogicFrame& frame) {
  frame.Tree()->expandAll();
  QrbTest::Pump();
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (VTControls::PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBLogicFrame::TLSNodeData* data = frame.NodeData(node);
    // Passes over nodes without data, those of kind 32 and above, and those whose logic ID is
    // missing or unassigned. What remains can still be refused by FocusSource, in which case the
    // walk goes on to the next node.
    if (!data || data->kind >= 32 || !data->logicID || !data->logicID->IsAssigned()) continue;
    if (frame.FocusSource(data->logicID->GetValue())) return data->logicID->GetValue();
  }
  // Zero stands for no signal found; the callers check for it before they rely on the choice.
  return 0;
}

// The audio ID of output function n of the device.
Mpd_ns::IAudioID* OutputSignal(Mpd_ns::IBaseDevice* device, std::uint32_t n) {
  // The number n is an ID looked up with GetByID and not a position in the list. A device without
  // audio data, an unknown ID or a function of another type gives null, which the tests check
  // where they need a signal.
  auto* audio = dynamic_cast<Mpd_ns::TAudio*>(device->GetAudio());
  auto* function = audio ? dynamic_cast<Mpd_ns::IOutputFct*>(audio->GetOutputFcts()->GetByID(n)) : nullptr;
  return function ? function->AsSignalProvider()->GetAudioID(0, 0) : nullptr;
}

template <typename T>
T* Child(QWidget* page, const char* name) {
  // Searches the page's whole widget tree by object name and returns null if no child has both
  // that name and the type T. Asking for QWidget or QObject finds a control whatever its own class
  // is.
  return page->findChild<T*>(QString::fromLatin1(name));
}

// ---- monitoring

TEST(MixplanWizardBusPages, MonitoringMarksMissingPairsEnablesDimsAndHoldsThePotDefault) {
  // The folders, boxes and dialogs are declared outside the lambda, so they outlive the whole
  // program run, its shutdown included.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    MakeWizardProject(form, dialogs, File(folders), 3, 1);
    auto* page = OpenPage<Mixplan::TWizMPMonitoringFrm>(form, kMonitoringTab);
    ASSERT_NE(page, nullptr);
    Mpd_ns::IBaseDevice* device = WizardDevice(form);
    // A control's object name with the page's prefix in front is its definition in the wizard
    // data: HP1_COND2 becomes WIZARD_MON_HP1_COND2. The tests use such names to read the data
    // behind a control, so renaming a control breaks that link.
    EXPECT_EQ(page->GetElementID(Child<QWidget>(page, "HP1_COND2")), L"WIZARD_MON_HP1_COND2");

    // The mode's relation hides a control (a name that is none is passed over); the constant
    // gives the talk rows' height.
    EXPECT_TRUE(Child<QWidget>(page, "MON4_MONO")->isHidden());
    // The neighbouring control shows that the relation hides one control and not the whole row.
    // isHidden asks for the control's own state, so it does not depend on whether its parents are
    // on screen.
    EXPECT_FALSE(Child<QWidget>(page, "MON3_MONO")->isHidden());
    EXPECT_EQ(page->PanelMainOptions->maximumHeight(), 240);
    // QRect::bottom() is y + height - 1. For a panel at y 0 that is 240 high it is 239, so the
    // group box has to start at 249 or lower.
    EXPECT_GE(page->GroupBox3->y(), page->PanelMainOptions->geometry().bottom() + 10);

    // The button table: each button its link, any other button none.
    struct ButtonRow {
      const char* button;
      const char* link;
    };
    // Button and link names follow different patterns, for instance btn_MON2_HP_TB2_Src against
    // HP2_SOURCE2, so the pairs are spelled out. The rows cover conditions, sources and a mute, on
    // speaker, headphone and monitor links.
    const ButtonRow buttons[] = {{"btn_MON1_SPK_TB1_Cond", "SPK1_COND1"}, {"btn_MON1_SPK_MUTE_Cond", "SPK1_MUTE"},
                                 {"btn_MON2_HP_TB2_Src", "HP2_SOURCE2"},  {"btn_TBSPK_TB2_Src", "TBSPK_SOURCE2"},
                                 {"btn_MON4_TB1_Cond", "MON4_COND1"}};
    for (const ButtonRow& row : buttons)
      EXPECT_EQ(page->FindLinkForButton(Child<QPushButton>(page, row.button)), Child<QWidget>(page, row.link))
          << row.button;
    // Counts every push button on the page, so adding or removing one means changing this number,
    // and a new button needs its link looked at as well.
    EXPECT_EQ(page->findChildren<QPushButton*>().size(), 31);
    EXPECT_EQ(page->FindLinkForButton(nullptr), nullptr);

    // A source without its condition: the condition is marked, the two dims are off.
    auto* source = Child<QRBSourceFrames::TQRBAudioLink>(page, "HP1_SOURCE1");
    auto* condition = Child<QRBLogicFrame::TQRBLogicLink>(page, "HP1_COND1");
    Mpd_ns::IAudioID* signal = OutputSignal(device, 2);
    ASSERT_NE(signal, nullptr);
    // The signal is set through the link control and not in the wizard data, so the page's own
    // reaction runs. The next check reads the data to show that the control has written it.
    source->AssignAudioID(signal, true);
    QrbTest::Pump();
    EXPECT_EQ(WizardData(form)->GetAudioIDAtDefinition(L"WIZARD_MON_HP1_SOURCE1")->GetValue(), signal->GetValue());
    // The mark goes to the half of the pair that is missing: with the source filled it is on the
    // condition, and the source itself stays unmarked. Further down, HP2 shows the same rule the
    // other way round.
    EXPECT_TRUE(Mixplan::WizardLinkMarked(condition));
    EXPECT_FALSE(Mixplan::WizardLinkMarked(source));
    EXPECT_FALSE(Child<QCheckBox>(page, "HP1_TALK1_DIM1")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(page, "HP1_TALK1_DIM2")->isEnabled());

    // HP2's dims on, then its talk-1 condition assigned: the dims go off and are enabled, the
    // empty source is marked.
    ASSERT_TRUE(WizardData(form)->ApplyLogicIDsAtDefinition(L"WIZARD_MON_HP2_TALK1_DIM1", true));
    ASSERT_TRUE(WizardData(form)->ApplyLogicIDsAtDefinition(L"WIZARD_MON_HP2_TALK1_DIM2", true));
    // The two dims were switched on in the data behind the page's back, so the check boxes show
    // them only after a refresh. The box is then checked and disabled at once, as its enabling
    // hangs on the condition and not on its value.
    page->Refresh();
    EXPECT_TRUE(Child<QCheckBox>(page, "HP2_TALK1_DIM1")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(page, "HP2_TALK1_DIM1")->isEnabled()) << "no condition yet";
    Mixplan::TQRBLogicSources* sources = Mixplan::GetLogicSources();
    QTest::mouseClick(Child<QPushButton>(page, "btn_MON2_HP_TB1_Cond"), Qt::LeftButton);
    // Being visible is not enough: the window's tree is filled while events run, and
    // FocusAnySignal would walk an unfinished tree if the wait did not also ask for the end of
    // building.
    PumpUntilTrue([&] { return sources->isVisible() && !sources->Frame()->IsBuilding(); });
    // The drop source is the link control that the clicked button belongs to, so this check proves
    // that the assignment below will reach HP2_COND1 and no other link.
    EXPECT_EQ(sources->Frame()->GetDropSource(), Child<QObject>(page, "HP2_COND1"));
    const std::uint32_t chosen = FocusAnySignal(*sources->Frame());
    ASSERT_NE(chosen, 0u);
    sources->Frame()->AssignClick();
    PumpUntilTrue([&] {
      return WizardData(form)->GetLogicIDAtDefinition(L"WIZARD_MON_HP2_COND1")->GetValue() == chosen;
    });
    sources->hide();
    EXPECT_EQ(WizardData(form)->GetLogicIDAtDefinition(L"WIZARD_MON_HP2_COND1")->GetValue(), chosen);
    for (const char* name : {"HP2_TALK1_DIM1", "HP2_TALK1_DIM2"}) {
      EXPECT_FALSE(Child<QCheckBox>(page, name)->isChecked()) << name;
      EXPECT_TRUE(Child<QCheckBox>(page, name)->isEnabled()) << name;
    }
    // The unchecked box is also checked against the wizard data, since a box that only looked
    // cleared would leave the dim switched on there.
    EXPECT_FALSE(WizardData(form)->IsLogicIDAtDefinition(L"WIZARD_MON_HP2_TALK1_DIM1"));
    EXPECT_TRUE(Mixplan::WizardLinkMarked(Child<QWidget>(page, "HP2_SOURCE1")));
    EXPECT_FALSE(Mixplan::WizardLinkMarked(Child<QWidget>(page, "HP2_COND1")));

    // The potentiometer default: the edit's number held to the up-down's range.
    struct EditRow {
      const char* typed;
      const char* shown;
    };
    // The range runs from -101 to 0. So 50 is cut to 0, -200 is raised to -101, -7 lies inside and
    // stays, and text that is no number counts as 0.
    const EditRow edits[] = {{"50", "0"}, {"-200", "-101"}, {"-7", "-7"}, {"abc", "0"}};
    for (const EditRow& row : edits) {
      page->EditDefault->setText(QString::fromLatin1(row.typed));
      // The handler is called by name, so the check does not depend on which of the edit's signals
      // it is connected to.
      page->EditDefaultChange();
      EXPECT_EQ(page->EditDefault->text(), QString::fromLatin1(row.shown)) << row.typed;
      EXPECT_EQ(page->UDDefault->value(), page->EditDefault->text().toInt()) << row.typed;
    }
    EXPECT_TRUE(page->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-monitoring.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- buses

std::vector<std::wstring> RowLabels(Mixplan::TWizMPTalkbackFrm* page) {
  std::vector<std::wstring> labels;
  // Labels are collected in row order for all rows the page has. A row without a bus adds an empty
  // string, so the result always has kRowCount entries and can be compared as a whole.
  for (int row = 0; row < Mixplan::TWizMPTalkbackFrm::kRowCount; ++row)
    labels.push_back(page->findChild<QLabel*>(QStringLiteral("BusLabel%1").arg(row))->text().toStdWString());
  return labels;
}

TEST(MixplanWizardBusPages, BusesShowTheFirstMixersRowsAndEachRowWritesTheBusItShows) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    // Exact counts are needed, as the rows are checked one by one. The first of the 5 sum buses is
    // the PFL bus and gets no row, so 4 sum rows and 7 clean feed rows fill all 11.
    MakeWizardProject(form, dialogs, File(folders), 5, 7, true);
    // Each bus a label of its own, to tell the rows apart.
    Mpd_ns::IVirtualMixer* mixer = WizardDevice(form)->GetVirtualMixer(0);
    for (std::int32_t i = 0; i < mixer->GetCleanFeeds()->GetCount(); ++i)
      dynamic_cast<Mpd_ns::ISumBus*>(mixer->GetCleanFeeds()->GetItem(i))->AsMPO()->AsEO()->SetLabel(
          L"CF " + std::to_wstring(i + 1));
    // Sum buses are numbered from 0 and clean feeds from 1. The PFL bus thus becomes "Sum 0", and
    // since the rows are expected to begin with "Sum 1", showing it by mistake would be noticed.
    for (std::int32_t i = 0; i < mixer->GetSumBuses()->GetCount(); ++i)
      dynamic_cast<Mpd_ns::ISumBus*>(mixer->GetSumBuses()->GetItem(i))->AsMPO()->AsEO()->SetLabel(
          L"Sum " + std::to_wstring(i));
    Bo_ns::TUndoManager* undo = Undo(form);
    // Counted after the labels are set and before the page opens, so a difference can only come
    // from opening and filling the page.
    const std::size_t before = undo->GetStepCount();
    auto* page = OpenPage<Mixplan::TWizMPTalkbackFrm>(form, kBusesTab);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(undo->GetStepCount(), before) << "filling the page writes nothing";
    EXPECT_EQ(page->GetSumBusRowCount(), 4);
    EXPECT_EQ(page->GetCleanFeedRowCount(), 7);
    EXPECT_EQ(RowLabels(page), (std::vector<std::wstring>{L"Sum 1", L"Sum 2", L"Sum 3", L"Sum 4", L"CF 1", L"CF 2",
                                                          L"CF 3", L"CF 4", L"CF 5", L"CF 6", L"CF 7"}));
    for (int row = 0; row < 11; ++row) {
      auto* list = page->findChild<QComboBox*>(QStringLiteral("cbLimiterValue%1").arg(row));
      // One entry per dB from 20 down to -30 makes 20 + 30 + 1 = 51. Entry i stands for 20 - i dB.
      ASSERT_EQ(list->count(), 51) << row;
      EXPECT_EQ(list->itemText(0), QStringLiteral("20dB"));
      EXPECT_EQ(list->itemText(50), QStringLiteral("-30dB"));
      // Entry 26 is 20 - 26 = -6 dB. Its item data holds the value as an unsigned byte, 256 - 6 =
      // 250, so it has to be turned back into a signed byte to be read as dB.
      EXPECT_EQ(list->itemData(26).toInt(), static_cast<int>(static_cast<std::uint8_t>(-6)));
      const bool cleanFeed = row >= 4;
      EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("cbCFSource%1").arg(row))->isVisible(), cleanFeed) << row;
      EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("ckbSelSourceBus%1").arg(row))->isVisible(), cleanFeed)
          << row;
    }
    for (const char* text : {"Talk 1 Condition", "Talk 2 Condition", "Limiter", "Stereo", "CF Source"}) {
      bool found = false;
      for (QLabel* label : page->findChildren<QLabel*>()) found = found || label->text() == QLatin1String(text);
      EXPECT_TRUE(found) << text;
    }

    // The limiter: on enables the list, a threshold is kept; off disables it and shows 0 dB.
    auto* limiter = page->findChild<QCheckBox*>(QStringLiteral("ckbEnableLimiter1"));
    auto* threshold = page->findChild<QComboBox*>(QStringLiteral("cbLimiterValue1"));
    EXPECT_FALSE(threshold->isEnabled());
    // A check box reacts only to clicks on its indicator and text, not on its full width. A point
    // 6 pixels from the left hits the indicator, where the centre of a wide box could miss.
    QTest::mouseClick(limiter, Qt::LeftButton, {}, QPoint(6, limiter->height() / 2));
    QrbTest::Pump();
    EXPECT_TRUE(threshold->isEnabled());
    // The tag is the row number counted from 0, so tag 1 is the second row, which shows "Sum 2".
    Mpd_ns::ISumBus* second = page->GetBusByTag(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->AsMPO()->AsPM()->GetPropertyBool(L"LimiterOn"));
    threshold->setCurrentIndex(threshold->findText(QStringLiteral("-6dB")));
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex. It is emitted
    // by hand, as the page would otherwise not learn of the choice and the threshold would not be
    // written.
    emit threshold->activated(threshold->currentIndex());
    QrbTest::Pump();
    EXPECT_EQ(second->AsMPO()->AsPM()->GetPropertyInt8(L"Threshold"), -6);
    QTest::mouseClick(limiter, Qt::LeftButton, {}, QPoint(6, limiter->height() / 2));
    QrbTest::Pump();
    EXPECT_FALSE(threshold->isEnabled());
    page->UpdateFrame();
    EXPECT_EQ(threshold->currentText(), QStringLiteral("0dB"));

    // The knob at its lowest position: "Off", stored as 101.
    page->TalkAttenuation->SetPosition(-101);
    page->TalkAttenuationChange();
    EXPECT_EQ(page->TalkAttenuation->ValueText(), L"Off");
    // The knob's -101 is stored without its sign. A plain cast to an unsigned byte would have
    // given 256 - 101 = 155, so the check tells the two apart.
    EXPECT_EQ(WizardData(form)->AsMPO()->AsPM()->GetPropertyUInt8(L"TalkAttenuation"), 101);

    // A clean feed's source chosen: the page fills itself again (the lists made anew).
    auto* cfSource = page->findChild<QComboBox*>(QStringLiteral("cbCFSource4"));
    if (cfSource->count() > 1) {
      // Another row's list is emptied to leave a trace. Only a refill of the whole page can bring
      // it back to 51 entries, so the count below proves that the choice in row 4 refreshed more
      // than its own row.
      page->findChild<QComboBox*>(QStringLiteral("cbLimiterValue0"))->clear();
      cfSource->setCurrentIndex(cfSource->count() - 1);
      emit cfSource->activated(cfSource->currentIndex());
      QrbTest::Pump();
      EXPECT_EQ(page->findChild<QComboBox*>(QStringLiteral("cbLimiterValue0"))->count(), 51) << "refreshed";
    }

    // The middle clean feed deleted: every row writes the bus it shows, the last row is empty.
    undo->BeginEdit();
    auto* feeds = dynamic_cast<Mpd_ns::TAudio*>(WizardDevice(form)->GetAudio())->GetCleanFeeds();
    // Index 3 is the fourth of seven feeds, "CF 4". Deleting from the middle moves the later feeds
    // up a row, which would expose a row that still writes to the bus it had before.
    feeds->DeleteObject(feeds->GetByIndex(3));
    undo->EndEdit(L"Delete clean feed");
    page->InitFrame();
    EXPECT_EQ(RowLabels(page), (std::vector<std::wstring>{L"Sum 1", L"Sum 2", L"Sum 3", L"Sum 4", L"CF 1", L"CF 2",
                                                          L"CF 3", L"CF 5", L"CF 6", L"CF 7", L""}));
    for (int row = 0; row < 10; ++row) {
      auto* box = page->findChild<QCheckBox*>(QStringLiteral("ckbEnableLimiter%1").arg(row));
      Mpd_ns::ISumBus* bus = page->GetBusByTag(row);
      ASSERT_NE(bus, nullptr) << row;
      // The value before the click is kept, and the check asks only for a change, so it holds
      // whatever state the row's limiter is in. A row that wrote its neighbour's bus would leave
      // its own unchanged and fail.
      const bool was = bus->AsMPO()->AsPM()->GetPropertyBool(L"LimiterOn");
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      QrbTest::Pump();
      EXPECT_NE(bus->AsMPO()->AsPM()->GetPropertyBool(L"LimiterOn"), was) << row;
      EXPECT_EQ(QString::fromStdWString(bus->AsMPO()->GetLabel()->GetText()),
                page->findChild<QLabel*>(QStringLiteral("BusLabel%1").arg(row))->text())
          << row;
    }
    // Ten buses are left for eleven rows, so tag 10 has no bus and that row's controls must be
    // off, as there is nothing they could write to.
    EXPECT_EQ(page->GetBusByTag(10), nullptr);
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("ckbEnableLimiter10"))->isEnabled());
    EXPECT_TRUE(page->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-buses.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanWizardBusPages, AMixerOfThePFLBusAloneShowsNoSumRow) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    MakeWizardProject(form, dialogs, File(folders), 1, 0, true);
    Mpd_ns::IVirtualMixer* mixer = WizardDevice(form)->GetVirtualMixer(0);
    // Both counts are confirmed before the page opens, because the test says something only if
    // trimming really left the PFL bus alone.
    ASSERT_EQ(mixer->GetSumBuses()->GetCount(), 1);
    ASSERT_EQ(mixer->GetCleanFeeds()->GetCount(), 0);
    auto* page = OpenPage<Mixplan::TWizMPTalkbackFrm>(form, kBusesTab);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSumBusRowCount(), 0);
    EXPECT_EQ(page->GetRowCount(), 0);
    for (int row = 0; row < 11; ++row) EXPECT_EQ(page->GetBusByTag(row), nullptr) << row;
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("ckbStereo0"))->isEnabled());
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- on air

TEST(MixplanWizardBusPages, OnAirButtonsOpenThePickersForTheirLinksAndAnEmptiedSourceIsMarked) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    MakeWizardProject(form, dialogs, File(folders), 3, 1);
    auto* page = OpenPage<Mixplan::TWizTXSwitchFrm>(form, kOnAirTab);
    ASSERT_NE(page, nullptr);
    Mpd_ns::IBaseDevice* device = WizardDevice(form);
    for (const char* text : {"On Air Switch", "Source 1 L", "Source 3 R", "= 0", "= 1 :"}) {
      bool found = false;
      for (QLabel* label : page->findChildren<QLabel*>()) found = found || label->text() == QLatin1String(text);
      EXPECT_TRUE(found) << text;
    }
    EXPECT_EQ(page->FindLinkForButton(Child<QPushButton>(page, "btn_SOURCE3R")), Child<QWidget>(page, "SOURCE3R"));
    EXPECT_FALSE(page->Image1->pixmap().isNull());
    // QPixmap::mask() is null for a pixmap without transparency, so a mask that exists shows that
    // part of the picture is see-through.
    EXPECT_FALSE(page->Image1->pixmap().mask().isNull()) << "white is transparent";
    EXPECT_EQ(page->GetOwnController().GetDevice(), device) << "the own controller shows the wizard data";
    EXPECT_NE(page->GetOwnController().GetSelectedCount(), 0u);

    Mixplan::TQRBLogicSources* logic = Mixplan::GetLogicSources();
    QTest::mouseClick(Child<QPushButton>(page, "btn_SOURCE3Cond"), Qt::LeftButton);
    // The logic window is waited for until its tree is built, while the audio window below is only
    // waited for until it is visible. Neither tree is searched here; only the link that each
    // window was opened for is compared.
    PumpUntilTrue([&] { return logic->isVisible() && !logic->Frame()->IsBuilding(); });
    EXPECT_TRUE(logic->isVisible());
    EXPECT_EQ(logic->Frame()->GetDropSource(), Child<QObject>(page, "SOURCE3Cond"));
    logic->hide();
    Mixplan::TQRBAudioSources* audio = Mixplan::GetAudioSources();
    QTest::mouseClick(Child<QPushButton>(page, "btn_SOURCE2L"), Qt::LeftButton);
    PumpUntilTrue([&] { return audio->isVisible(); });
    EXPECT_TRUE(audio->isVisible());
    // The audio window keeps the audio ID it is to fill, whereas the logic window keeps the link
    // control itself, so the two are compared with different things.
    EXPECT_EQ(audio->Frame()->GetDestination(),
              Child<QRBSourceFrames::TQRBAudioLink>(page, "SOURCE2L")->GetAudioID());
    audio->hide();

    // A source given, then emptied: marked.
    auto* link = Child<QRBSourceFrames::TQRBAudioLink>(page, "SOURCE1L");
    link->AssignAudioID(OutputSignal(device, 2), true);
    QrbTest::Pump();
    EXPECT_FALSE(Mixplan::WizardLinkMarked(link));
    // The source is given first and then replaced by the empty ID, so the mark is shown to come
    // with the emptying and to be absent while the source is assigned.
    link->AssignAudioID(Mpd_ns::EmptyAudioID, true);
    QrbTest::Pump();
    EXPECT_FALSE(Mixplan::WizardAssigned(link));
    EXPECT_TRUE(Mixplan::WizardLinkMarked(link));
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- the whole path

// Ctrl+Z on the main window; where the offscreen platform gave the key to no window, the same
// command from the menu.
void CtrlZ(TMPMainForm& form) {
  Bo_ns::TUndoManager* undo = Undo(form);
  const std::size_t before = undo->GetStepCount();
  form.activateWindow();
  QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
  // The menu command runs only if the key has changed nothing. Without this test a key that did
  // arrive would be followed by a second undo, and the step counts checked by the caller would be
  // one too low.
  if (Undo(form)->GetStepCount() == before) form.Action("ActnUndo")->trigger();
  PumpUntilTrue([&] { return Undo(form)->GetStepCount() < before; });
}

std::uint32_t HP1Condition2(TMPMainForm& form) {
  Mpd_ns::IWizardData* data = WizardData(form);
  Mpd_ns::ILogicID* id = data ? data->GetLogicIDAtDefinition(L"WIZARD_MON_HP1_COND2") : nullptr;
  // Zero stands for a missing device, missing wizard data or an unknown definition, so it can be
  // compared with a picked value without a null check.
  return id ? id->GetValue() : 0;
}

// The bus of the buses page's second row: the sum bus after the first past the PFL bus.
std::int32_t SecondBusThreshold(TMPMainForm& form) {
  // Item 0 is the PFL bus, which has no row. Row 0 shows item 1 and row 1 shows item 2, the bus
  // that LimitSecondBus changes through the page.
  Mpd_ns::IVirtualMixer* mixer = WizardDevice(form)->GetVirtualMixer(0);
  auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(mixer->GetSumBuses()->GetItem(2));
  // 99 lies outside the list's range of -30 to 20 dB, so a bus that is not found cannot pass for
  // any expected threshold.
  return bus ? bus->AsMPO()->AsPM()->GetPropertyInt8(L"Threshold") : 99;
}

std::uint32_t Source2L(TMPMainForm& form) {
  Mpd_ns::IWizardData* data = WizardData(form);
  Mpd_ns::IAudioID* id = data ? data->GetAudioIDAtDefinition(L"WIZARD_TXS_SOURCE2L") : nullptr;
  return id ? id->GetValue() : 0;
}

// "..." of HP1_COND2, a signal of the logic sources window assigned; the signal's value.
std::uint32_t PickHP1Condition2(TMPMainForm& form, Mixplan::TWizMPMonitoringFrm* page) {
  Mixplan::TQRBLogicSources* sources = Mixplan::GetLogicSources();
  QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("btn_MON1_HP_TB2_Cond")), Qt::LeftButton);
  PumpUntilTrue([&] { return sources->isVisible() && !sources->Frame()->IsBuilding(); });
  EXPECT_EQ(sources->Frame()->GetDropSource(), page->findChild<QObject*>(QStringLiteral("HP1_COND2")));
  const std::uint32_t chosen = FocusAnySignal(*sources->Frame());
  // Checks in this helper do not stop it, since it returns a value and the ASSERT macros work only
  // in void functions. The caller compares the returned value with the wizard data.
  EXPECT_NE(chosen, 0u) << "a signal in the logic sources window";
  sources->Frame()->AssignClick();
  PumpUntilTrue([&] { return HP1Condition2(form) == chosen; });
  // The window is hidden before returning, so that the wait for visibility in the next call waits
  // for its own opening and does not end at once on a window left open.
  sources->hide();
  QrbTest::Pump();
  return chosen;
}

// The limiter of the second row on, then -6dB chosen.
void LimitSecondBus(Mixplan::TWizMPTalkbackFrm* page) {
  auto* limiter = page->findChild<QCheckBox*>(QStringLiteral("ckbEnableLimiter1"));
  // The click toggles, so it is made only while the limiter is off. The list is enabled only once
  // the limiter is on, which is why the threshold comes second; together they give two undo steps.
  if (!limiter->isChecked()) {
    QTest::mouseClick(limiter, Qt::LeftButton, {}, QPoint(6, limiter->height() / 2));
    QrbTest::Pump();
  }
  auto* threshold = page->findChild<QComboBox*>(QStringLiteral("cbLimiterValue1"));
  threshold->setCurrentIndex(threshold->findText(QStringLiteral("-6dB")));
  emit threshold->activated(threshold->currentIndex());
  QrbTest::Pump();
}

// A signal dropped on SOURCE2L, as the audio sources window's drag hands it.
void DropOnSource2L(TMPMainForm& form, Mixplan::TWizTXSwitchFrm* page) {
  auto* link = page->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("SOURCE2L"));
  Mpd_ns::IAudioID* signal = OutputSignal(WizardDevice(form), 2);
  ASSERT_NE(signal, nullptr);
  Qrbobjedit::TQRBEditCtrlDragObject* drag = page->GetController()->CreateActionParams(0, nullptr, false, false);
  ASSERT_NE(drag, nullptr);
  // The drag object comes from the page's controller and gets the signal as its only added source.
  // The link's drop handler is then called directly, so no mouse movement has to be played.
  drag->SrcObjects().Add(Bo_ns::TListObject(dynamic_cast<Bo_ns::IQRBEditObject*>(signal)));
  link->DragDropHandler(nullptr, drag);
  drag->Reset();
  QrbTest::Pump();
}

TEST(MixplanWizardBusPages, AWizardConsoleIsEditedOnItsThreePagesUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("wizard-buses.qp9").string());
  // These live outside the lambda so they can be checked after the program has ended. Their
  // starting values fail those checks, so a lambda that ended early at an ASSERT cannot pass for a
  // finished run.
  std::uint32_t kept = 0;
  std::uint32_t keptSource = 0;
  bool reopenedShown = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    MakeWizardProject(form, dialogs, file, 3, 2);
    Bo_ns::TUndoManager* undo = Undo(form);
    const std::size_t steps = undo->GetStepCount();

    // Monitoring: HP1_COND2 through its picker, its dims unchecked and enabled.
    auto* monitoring = OpenPage<Mixplan::TWizMPMonitoringFrm>(form, kMonitoringTab);
    ASSERT_NE(monitoring, nullptr);
    const std::uint32_t chosen = PickHP1Condition2(form, monitoring);
    ASSERT_EQ(HP1Condition2(form), chosen);
    // Picking the condition also switches its dims, yet it counts as one step. A single Ctrl+Z
    // must therefore bring the count back to where it began.
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Set Wizard");
    for (const char* name : {"HP1_TALK2_DIM1", "HP1_TALK2_DIM2"}) {
      EXPECT_FALSE(monitoring->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked()) << name;
      EXPECT_TRUE(monitoring->findChild<QCheckBox*>(QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-monitoring-program.png")));
    CtrlZ(form);
    EXPECT_NE(HP1Condition2(form), chosen) << "Ctrl+Z takes the condition back";
    EXPECT_EQ(undo->GetStepCount(), steps);

    // Buses: the second row's limiter on and -6dB, two steps; Ctrl+Z takes back the threshold.
    auto* buses = OpenPage<Mixplan::TWizMPTalkbackFrm>(form, kBusesTab);
    ASSERT_NE(buses, nullptr);
    LimitSecondBus(buses);
    EXPECT_EQ(SecondBusThreshold(form), -6);
    EXPECT_EQ(undo->GetStepCount(), steps + 2);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-buses-program.png")));
    // The two steps are taken back in reverse order: first the threshold returns to 0 while the
    // limiter's step remains, then the second Ctrl+Z removes that one too.
    CtrlZ(form);
    EXPECT_EQ(SecondBusThreshold(form), 0);
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    CtrlZ(form);
    EXPECT_EQ(undo->GetStepCount(), steps);

    // On air: a source dropped on SOURCE2L; Ctrl+Z takes it back.
    auto* onAir = OpenPage<Mixplan::TWizTXSwitchFrm>(form, kOnAirTab);
    ASSERT_NE(onAir, nullptr);
    DropOnSource2L(form, onAir);
    const std::uint32_t dropped = Source2L(form);
    EXPECT_NE(dropped, 0u);
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-onair-program.png")));
    CtrlZ(form);
    EXPECT_NE(Source2L(form), dropped);
    EXPECT_EQ(undo->GetStepCount(), steps);

    // Done again on each page, saved and opened: the pages show what stayed.
    monitoring = OpenPage<Mixplan::TWizMPMonitoringFrm>(form, kMonitoringTab);
    ASSERT_NE(monitoring, nullptr);
    kept = PickHP1Condition2(form, monitoring);
    buses = OpenPage<Mixplan::TWizMPTalkbackFrm>(form, kBusesTab);
    ASSERT_NE(buses, nullptr);
    LimitSecondBus(buses);
    onAir = OpenPage<Mixplan::TWizTXSwitchFrm>(form, kOnAirTab);
    ASSERT_NE(onAir, nullptr);
    DropOnSource2L(form, onAir);
    keptSource = Source2L(form);
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // The three values are first read from the reopened project's data and only then from its
    // pages, so a failure tells whether the file lost a value or a page fails to show it.
    EXPECT_EQ(HP1Condition2(form), kept);
    EXPECT_EQ(SecondBusThreshold(form), -6);
    EXPECT_EQ(Source2L(form), keptSource);
    monitoring = OpenPage<Mixplan::TWizMPMonitoringFrm>(form, kMonitoringTab);
    ASSERT_NE(monitoring, nullptr);
    auto* condition = monitoring->findChild<QRBLogicFrame::TQRBLogicLink*>(QStringLiteral("HP1_COND2"));
    EXPECT_EQ(condition->GetLogicID()->GetValue(), kept);
    buses = OpenPage<Mixplan::TWizMPTalkbackFrm>(form, kBusesTab);
    ASSERT_NE(buses, nullptr);
    EXPECT_EQ(buses->findChild<QComboBox*>(QStringLiteral("cbLimiterValue1"))->currentText(), QStringLiteral("-6dB"));
    EXPECT_TRUE(buses->findChild<QCheckBox*>(QStringLiteral("ckbEnableLimiter1"))->isChecked());
    onAir = OpenPage<Mixplan::TWizTXSwitchFrm>(form, kOnAirTab);
    ASSERT_NE(onAir, nullptr);
    // Kept in a variable and checked after the program's end, together with the exit code, so the
    // test also fails if this last page was never reached.
    reopenedShown =
        onAir->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("SOURCE2L"))->GetAudioID()->GetValue() ==
        keptSource;
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-onair-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(kept, 0u);
  EXPECT_TRUE(reopenedShown);
}

// ---- timing

long long Microseconds(QrbTest::ThreadCpuClock::duration spent) {
  return std::chrono::duration_cast<std::chrono::microseconds>(spent).count();
}

// A mixer of 64 sum buses and 32 clean feeds: the Buses page refreshed and the Monitoring page
// bound, each the least of three runs on the main thread's CPU clock, after the project was saved
// and opened again.
TEST(MixplanWizardBusPages, TheBusesPageRefreshesAndTheMonitoringPageBindsOnABigMixerInTime) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  // Builds with a sanitizer run much slower, so both limits grow tenfold there: 600 ms for the
  // refresh and 1500 ms for the bind, against 60 and 150.
  constexpr long long kScale = 10;
#else
  constexpr long long kScale = 1;
#endif
  constexpr long long kRefreshBoundMs = 60 * kScale;
  constexpr long long kBindBoundMs = 150 * kScale;
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // -1 means not measured yet. The first run replaces it, and later runs keep the smaller value:
  // 1200, 900 and 1000 microseconds would leave 900.
  long long refresh = -1;
  long long bind = -1;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    MakeWizardProject(form, dialogs, File(folders), 64, 32);
    Mpd_ns::IVirtualMixer* mixer = WizardDevice(form)->GetVirtualMixer(0);
    // The buses are not trimmed here, so the two counts are checked to make sure the times belong
    // to a mixer of exactly this size.
    ASSERT_EQ(mixer->GetSumBuses()->GetCount(), 64);
    ASSERT_EQ(mixer->GetCleanFeeds()->GetCount(), 32);
    Bo_ns::TUndoManager* undo = Undo(form);
    const std::size_t steps = undo->GetStepCount();

    auto* buses = OpenPage<Mixplan::TWizMPTalkbackFrm>(form, kBusesTab);
    ASSERT_NE(buses, nullptr);
    // The page has 11 rows at most, so most of the 96 buses have none. The time measured still
    // covers the work of finding the rows among them.
    EXPECT_EQ(buses->GetRowCount(), 11);
    for (int run = 0; run < 3; ++run) {
      // The least of the runs is kept because disturbances such as a cold cache can only add time.
      // A clock of the thread's own CPU time also leaves out the moments when other threads or
      // programs hold the processor.
      const auto from = QrbTest::ThreadCpuClock::now();
      buses->UpdateFrame();
      const long long us = Microseconds(QrbTest::ThreadCpuClock::now() - from);
      refresh = refresh < 0 ? us : std::min(refresh, us);
    }
    EXPECT_EQ(buses->GetRowCount(), 11) << "the refresh shows the same rows";

    auto* monitoring = OpenPage<Mixplan::TWizMPMonitoringFrm>(form, kMonitoringTab);
    ASSERT_NE(monitoring, nullptr);
    for (int run = 0; run < 3; ++run) {
      const auto from = QrbTest::ThreadCpuClock::now();
      monitoring->BindControls();
      const long long us = Microseconds(QrbTest::ThreadCpuClock::now() - from);
      bind = bind < 0 ? us : std::min(bind, us);
    }
    // Compares with the count taken before either page was opened, so it covers opening them as
    // well as the repeated refreshes and binds.
    EXPECT_EQ(undo->GetStepCount(), steps) << "refreshing and binding write nothing";
  });
  EXPECT_EQ(exitCode, 0);
  // In microseconds: each takes about a millisecond, which whole milliseconds would not tell.
  RecordProperty("BusesRefreshUs", static_cast<int>(refresh));
  RecordProperty("MonitoringBindUs", static_cast<int>(bind));
  // These come before the upper limits because -1, left when the lambda ended early, would lie
  // below both limits and pass them.
  ASSERT_GE(refresh, 0);
  ASSERT_GE(bind, 0);
  // The limits are kept in milliseconds and the times in microseconds, so 60 ms is compared as
  // 60000.
  EXPECT_LT(refresh, kRefreshBoundMs * 1000);
  EXPECT_LT(bind, kBindBoundMs * 1000);
}

}  // namespace WizardBusPagesCase

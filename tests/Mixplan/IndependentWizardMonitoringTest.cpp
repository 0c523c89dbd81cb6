// The wizard's "Monitoring", "Buses" and "On Air Switch" pages as a user works them in the
// running program: on the sample's wizard console (saved and opened again) and on a wizard
// console added from the project tree's "Add ..." menu. Every "..." of the monitoring page opens
// its picker for its own link and what is picked is still shown when the page comes back; the
// talk pairs colour what is missing and enable the dims while the user assigns and empties; the
// mode hides its controls and sets the talk rows' height; the potentiometer default typed by the
// user is held to -101..0. On the buses page every row's stereo box, selector-list box, limiter
// and talk condition write the bus the row shows; on a console from the tree the limiter and the
// talk attenuation go through Ctrl+Z, save and reopen. The on-air page's buttons open their
// pickers, emptied links are marked, and its editors write the on-air text as one undo step.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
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
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "support/SampleWizardBuses.h"
#include "support/SampleWizardDevice.h"

namespace IndependentWizardMonitoringCase {

using Mixplan::TMPMainForm;

// Zero-based positions in the wizard's tab bar, which IwmSelectDevice expects to hold nine tabs.
// Each must be used with the page class that sits behind that tab, since IwmOpenPage finds the
// page by its type.
constexpr int kIwmMonitoringTab = 5;
constexpr int kIwmBusesTab = 6;
constexpr int kIwmOnAirTab = 7;

// Runs the event loop in at most 250 rounds of Pump(20) and stops as soon as the condition holds.
// The condition is evaluated once more for the result, so it must bear being called repeatedly.
// Several callers use it to refresh a captured pointer on each round.
bool IwmWait(const std::function<bool()>& done) {
  for (int i = 0; i < 250 && !done(); ++i) QrbTest::Pump(20);
  return done();
}

// Asks for the active project each time instead of keeping a pointer, because opening a file or
// starting a new project changes which project is active. There must be an active project, as
// nothing here checks for null.
Bo_ns::TUndoManager* IwmUndo(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
}

// The project's device that is in a wizard mode (the last one when there are several).
Mpd_ns::IBaseDevice* IwmWizardDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* devices = project ? project->GetNetDevices() : nullptr;
  Mpd_ns::IBaseDevice* found = nullptr;
  // A missing project or device list leaves the pointer null and the loop ends at once, so the
  // result is then null.
  for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(i));
    // A WizMode of 0 means the device is in no wizard mode. The loop does not stop at a match, so
    // a later device replaces an earlier one.
    if (device && device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizMode") != 0) found = device;
  }
  return found;
}

Mpd_ns::IWizardData* IwmData(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = IwmWizardDevice(form);
  // The wizard data may not have been built yet for a device that was just loaded or added, so it
  // is refreshed on first use. Null comes back when no device is in a wizard mode.
  if (device && !device->GetWizardData()) device->RefreshWizardData();
  return device ? device->GetWizardData() : nullptr;
}

// The sample project with the wizard console "Studio" (its page functions and at least that
// many sum buses and clean feeds, two selector source lists with the IDs 1 and 2), saved and
// opened again.
void IwmMakeProject(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file,
                    std::int32_t sums, std::int32_t feeds) {
  // An ASSERT in this helper returns from the helper only, and the calling test goes on. The
  // callers therefore check the page they open next, which is null when there is no wizard
  // console.
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  // Everything up to EndEdit is one edit on the undo manager: the device, its name, functions,
  // buses and source lists.
  undo->BeginEdit();
  Mpd_ns::IBaseDevice* device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(device, nullptr);
  device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Studio");
  QrbTest::MakeSampleWizardConsole(device);
  EXPECT_TRUE(QrbTest::AddWizardOutputFunctions(device));
  EXPECT_TRUE(QrbTest::AddWizardPageFunctions(device));
  EXPECT_TRUE(QrbTest::AddWizardBuses(device, sums, feeds));
  auto* audio = dynamic_cast<Mpd_ns::TAudio*>(device->GetAudio());
  Bo_ns::IBOBaseVector* lists = audio->GetSelSourceLists();
  for (std::uint32_t id : {1u, 2u}) {
    // An ID that already exists is left alone, so the two lists are there exactly as needed
    // whether or not the sample console brought them along.
    if (lists->GetByID(id)) continue;
    Bo_ns::IBlockObject* made = lists->InsertNew(-1);
    ASSERT_NE(made, nullptr);
    made->SetID(id, 0);
  }
  undo->EndEdit(L"Add wizard console");
  // The file name is queued before the save, because the scripted dialogs answer from this list
  // when the program asks for a name.
  dialogs.names.push_back(file);
  ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
  // A new project takes the place of the saved one before the file is opened, so what the tests
  // work on afterwards was read from the file and is not the project still in memory. Pointers
  // taken above, such as the device and the undo manager, must not be used after this.
  form.FileNewExecute(nullptr);
  QrbTest::Pump();
  form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
  QrbTest::Pump();
}

// The wizard device's tree row clicked and the wizard host once it shows its nine tabs.
Mixplan::TWizardFrm* IwmSelectDevice(TMPMainForm& form) {
  // Works in three stages: find the row whose object is the console, click it as a user would,
  // then wait for the wizard host to become the active frame. The result is null when there is no
  // console or the host does not come up with its nine tabs.
  Mpd_ns::IBaseDevice* device = IwmWizardDevice(form);
  if (!device) return nullptr;
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  QTreeView* tree = form.TreeFrame()->Tree();
  for (int i = 0; i < QrbTest::TreeDeviceCount(model); ++i) {
    const QModelIndex row = QrbTest::TreeDeviceIndex(model, i);
    if (model.ObjectOf(row) != device->AsMPO()) continue;
    // The row is scrolled into view first, because visualRect gives a place outside the viewport
    // for a row that is scrolled away and the click would then miss it.
    tree->scrollTo(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
  }
  // When the click did not make the console the current device, it is selected through the tree
  // frame directly, so that the page tests do not depend on the click alone.
  if (form.App()->GetCurrentDevice() != device) form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  Mixplan::TWizardFrm* frame = nullptr;
  // The active frame is fetched anew on each round, since the frame found on the first round may
  // still be the one of the previous selection.
  IwmWait([&] {
    frame = dynamic_cast<Mixplan::TWizardFrm*>(form.GetActiveFrame());
    return frame && frame->WizardTabs()->count() == 9 && frame->isVisible();
  });
  // The wait can also end by running out of rounds, so the tab count is checked again before the
  // frame is handed out.
  return frame && frame->WizardTabs()->count() == 9 ? frame : nullptr;
}

// Selects the console, clicks the middle of the tab and waits until the current frame is of the
// type Page, visible and has its controller. A tab index that does not belong to Page gives null
// after the wait, because the cast never succeeds.
template <typename Page>
Page* IwmOpenPage(TMPMainForm& form, int tab) {
  Mixplan::TWizardFrm* frame = IwmSelectDevice(form);
  if (!frame) return nullptr;
  QTabBar* tabs = frame->WizardTabs();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
  Page* page = nullptr;
  IwmWait([&] {
    page = dynamic_cast<Page*>(frame->GetManager()->GetCurrentFrame());
    return page && page->isVisible() && page->GetController();
  });
  return page;
}

// The page again after another tab was shown: a new page frame that read everything anew.
template <typename Page>
Page* IwmReopenPage(TMPMainForm& form, int tab) {
  // The detour needs a tab different from the wanted one: the buses page goes by way of the on-air
  // page, and the others go by way of the buses page. Asked for tab 5, it clicks 6 and then 5.
  const int other = tab == kIwmBusesTab ? kIwmOnAirTab : kIwmBusesTab;
  Mixplan::TWizardFrm* frame = IwmSelectDevice(form);
  if (!frame) return nullptr;
  QTabBar* tabs = frame->WizardTabs();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(other).center());
  // The events are run between the two clicks so that the other page is really shown. Pointers to
  // the earlier page and its controls must be looked up again after this function.
  QrbTest::Pump(20);
  return IwmOpenPage<Page>(form, tab);
}

// Searches the whole tree of children by object name and by type. The result is null for a null
// page, for an unknown name, and also when the control exists but is not a T.
template <typename T>
T* IwmChild(QWidget* page, const QString& name) {
  return page ? page->findChild<T*>(name) : nullptr;
}

// The number is the ID of the output function, not its position in the list. The signal is the
// function's audio ID at (0, 0), and null is returned when the audio part or the function is not
// there.
Mpd_ns::IAudioID* IwmOutputSignal(Mpd_ns::IBaseDevice* device, std::uint32_t n) {
  auto* audio = dynamic_cast<Mpd_ns::TAudio*>(device->GetAudio());
  auto* function = audio ? dynamic_cast<Mpd_ns::IOutputFct*>(audio->GetOutputFcts()->GetByID(n)) : nullptr;
  return function ? function->AsSignalProvider()->GetAudioID(0, 0) : nullptr;
}

// The first signal of the logic sources window that it can focus; its value, 0 when none.
std::uint32_t IwmFocusLogic(QRBLogicFrame::TQRBLogicFrame& frame) {
  frame.Tree()->expandAll();
  QrbTest::Pump();
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (VTControls::PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBLogicFrame::TLSNodeData* data = frame.NodeData(node);
    // Rows without an assigned logic ID cannot be picked and are passed over, as are rows whose
    // kind is 32 or higher.
    if (!data || data->kind >= 32 || !data->logicID || !data->logicID->IsAssigned()) continue;
    // The focus attempt is itself the test of whether a signal can be picked. The walk stops there
    // with the signal still focused, and the AssignClick of the caller relies on that.
    if (frame.FocusSource(data->logicID->GetValue())) return data->logicID->GetValue();
  }
  return 0;
}

// The button clicked; the logic sources window then shows with the link as its destination and
// its first signal is assigned. The value assigned, 0 when that failed.
std::uint32_t IwmPickLogic(QAbstractButton* button, QObject* link) {
  // The logic sources window is reached through one global function, so the same window serves one
  // button after the other and its state carries over between picks.
  Mixplan::TQRBLogicSources* sources = Mixplan::GetLogicSources();
  if (!button) return 0;
  QTest::mouseClick(button, Qt::LeftButton);
  // Being visible is not enough: the tree must also have finished building, or the search below
  // would run over an incomplete list of signals.
  IwmWait([&] { return sources->isVisible() && !sources->Frame()->IsBuilding(); });
  EXPECT_TRUE(sources->isVisible()) << button->objectName().toStdString();
  // This proves that the button opened the window for its own link and not for a neighbour.
  // Without it, a wrong link could receive the signal unnoticed.
  EXPECT_EQ(sources->Frame()->GetDropSource(), link) << button->objectName().toStdString();
  const std::uint32_t chosen = IwmFocusLogic(*sources->Frame());
  // With no signal focused, nothing is assigned and the 0 returned tells the caller that the pick
  // failed.
  if (chosen) sources->Frame()->AssignClick();
  QrbTest::Pump();
  // The window is hidden again so that the visibility check of the next pick can only succeed
  // through the next button's click.
  sources->hide();
  return chosen;
}

// The button clicked; the audio sources window shows for the link, and the signal is assigned
// there (focused and "Assign"), or dropped on the link when the window does not list it.
bool IwmPickAudio(QAbstractButton* button, QRBSourceFrames::TQRBAudioLink* link, Mpd_ns::IAudioID* signal) {
  Mixplan::TQRBAudioSources* sources = Mixplan::GetAudioSources();
  // False means only that an argument was missing. Once the button was clicked the function
  // returns true, and whether the window came up for the right link is reported by the EXPECT
  // checks.
  if (!button || !link || !signal) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  IwmWait([&] { return sources->isVisible(); });
  EXPECT_TRUE(sources->isVisible()) << button->objectName().toStdString();
  // The audio window is compared by the link's audio ID object, whereas the logic window in
  // IwmPickLogic is compared by the link itself.
  EXPECT_EQ(sources->Frame()->GetDestination(), link->GetAudioID()) << button->objectName().toStdString();
  bool focused = false;
  // The single equals sign is meant: each round tries to focus the signal and keeps the outcome,
  // so the attempt is repeated until the window lists the signal or the rounds run out.
  IwmWait([&] { return focused = sources->Frame()->FocusSource(signal->GetValue()); });
  if (focused) sources->Frame()->AssignClick();
  QrbTest::Pump();
  sources->hide();
  // Reached with the signal already on the link when the window assigned it. Otherwise the link
  // holds no ID or another value, and the signal is put on it directly, so the tests that follow
  // have an assigned link in either case.
  if (!link->GetAudioID() || link->GetAudioID()->GetValue() != signal->GetValue()) link->AssignAudioID(signal, true);
  QrbTest::Pump();
  return true;
}

// Chooses the check by the real type of the widget. A null pointer or a widget of another type
// counts as not assigned, so a link that is missing from the page is reported like an empty one.
bool IwmAssigned(QWidget* link) {
  if (auto* logic = dynamic_cast<QRBLogicFrame::TQRBLogicLink*>(link)) return Mixplan::WizardAssigned(logic);
  if (auto* audio = dynamic_cast<QRBSourceFrames::TQRBAudioLink*>(link)) return Mixplan::WizardAssigned(audio);
  return false;
}

void IwmCtrlZ(TMPMainForm& form) {
  Bo_ns::TUndoManager* undo = IwmUndo(form);
  // The step count tells whether the undo took place, so one undo must lower it. With no steps at
  // all it could not fall any further, and the wait at the end would use up all its rounds.
  const std::size_t before = undo->GetStepCount();
  form.activateWindow();
  QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
  // A shortcut takes effect only when its window is active, which may not be so in a test run. If
  // the key press left the count unchanged, the undo action is triggered directly, and so only one
  // step is taken back.
  if (IwmUndo(form)->GetStepCount() == before) form.Action("ActnUndo")->trigger();
  IwmWait([&] { return IwmUndo(form)->GetStepCount() < before; });
}

void IwmClickBox(QCheckBox* box) {
  ASSERT_NE(box, nullptr);
  // The click lands near the left edge at half height, on the box's indicator. A check box reacts
  // only over its indicator and text, so the middle of a wide box with a short text could miss.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  QrbTest::Pump();
}

void IwmChoose(QComboBox* list, const QString& text) {
  ASSERT_NE(list, nullptr);
  const int index = list->findText(text);
  // The text must match an entry exactly. A missing entry gives -1 and ends this helper, while the
  // calling test goes on to its own checks.
  ASSERT_GE(index, 0) << text.toStdString();
  list->setCurrentIndex(index);
  // Setting the index from code does not emit activated, which Qt sends only for a choice made by
  // the user. It is emitted by hand so that page code listening for a user's choice runs as well.
  emit list->activated(index);
  QrbTest::Pump();
}

std::int32_t IwmInt8(Mpd_ns::IWizardData* data, const wchar_t* name) {
  // 999 cannot be an 8-bit value, whose range is -128 to 127, so missing wizard data can never
  // pass for an expected number.
  return data ? data->AsMPO()->AsPM()->GetPropertyInt8(name) : 999;
}

// The 31 "..." buttons of the monitoring page and their links, in the page's search order.
struct IwmButtonRow {
  // Both fields are object names, looked up on the page with IwmChild.
  const char* button;
  const char* link;
};
// Of the 31 rows, the 14 with a SOURCE link lead to the audio sources window, and the other 17
// (COND, DIM and MUTE) to the logic sources window. The tests do not read this from the names but
// from the type of the link. A button added to the page needs a row here, as the number of buttons
// is checked too.
const IwmButtonRow kIwmMonitoringButtons[] = {
    {"btn_MON1_SPK_TB1_Cond", "SPK1_COND1"},   {"btn_MON1_SPK_TB2_Cond", "SPK1_COND2"},
    {"btn_MON1_SPK_TB1_Src", "SPK1_SOURCE1"},  {"btn_MON1_SPK_TB2_Src", "SPK1_SOURCE2"},
    {"btn_MON1_SPK_DIM_Cond", "SPK1_DIM"},     {"btn_MON1_SPK_MUTE_Cond", "SPK1_MUTE"},
    {"btn_MON1_HP_TB1_Cond", "HP1_COND1"},     {"btn_MON1_HP_TB2_Cond", "HP1_COND2"},
    {"btn_MON1_HP_TB1_Src", "HP1_SOURCE1"},    {"btn_MON1_HP_TB2_Src", "HP1_SOURCE2"},
    {"btn_MON2_SPK_TB1_Cond", "SPK2_COND1"},   {"btn_MON2_SPK_TB2_Cond", "SPK2_COND2"},
    {"btn_MON2_SPK_TB1_Src", "SPK2_SOURCE1"},  {"btn_MON2_SPK_TB2_Src", "SPK2_SOURCE2"},
    {"btn_MON2_SPK_DIM_Cond", "SPK2_DIM"},     {"btn_MON2_HP_TB1_Cond", "HP2_COND1"},
    {"btn_MON2_HP_TB2_Cond", "HP2_COND2"},     {"btn_MON2_HP_TB1_Src", "HP2_SOURCE1"},
    {"btn_MON2_HP_TB2_Src", "HP2_SOURCE2"},    {"btn_MON3_TB1_Cond", "MON3_COND1"},
    {"btn_MON3_TB2_Cond", "MON3_COND2"},       {"btn_MON3_TB1_Src", "MON3_SOURCE1"},
    {"btn_MON3_TB2_Src", "MON3_SOURCE2"},      {"btn_MON4_TB1_Cond", "MON4_COND1"},
    {"btn_MON4_TB2_Cond", "MON4_COND2"},       {"btn_MON4_TB1_Src", "MON4_SOURCE1"},
    {"btn_MON4_TB2_Src", "MON4_SOURCE2"},      {"btn_TBSPK_TB1_Cond", "TBSPK_COND1"},
    {"btn_TBSPK_TB2_Cond", "TBSPK_COND2"},     {"btn_TBSPK_TB1_Src", "TBSPK_SOURCE1"},
    {"btn_TBSPK_TB2_Src", "TBSPK_SOURCE2"},
};

// ---- monitoring

TEST(IndependentWizardMonitoring, EveryMonitoringButtonPicksForItsOwnLinkAndThePageShowsItAgain) {
  // The folders and the scripted answers are created outside the program run so that they outlive
  // it. The steps run as a callback inside the program: an ASSERT there leaves only the callback,
  // and the exit code is still checked afterwards.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    IwmMakeProject(form, dialogs, Platform::FromUtf8(folders.File("iwm-buttons.qp9").string()), 3, 1);
    Bo_ns::TUndoManager* undo = IwmUndo(form);
    // Counted before the page is opened, so that anything the page writes while it fills its
    // controls shows up as an additional undo step.
    const std::size_t steps = undo->GetStepCount();
    auto* page = IwmOpenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(undo->GetStepCount(), steps) << "showing the page writes nothing";
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified());
    // Equal to the number of rows in the table above, so a button that the table does not cover
    // makes this fail.
    EXPECT_EQ(page->findChildren<QPushButton*>().size(), 31);

    // Nothing assigned yet: no pair is marked, and no dim box is enabled without its condition.
    for (const IwmButtonRow& row : kIwmMonitoringButtons) {
      QWidget* link = IwmChild<QWidget>(page, QString::fromLatin1(row.link));
      ASSERT_NE(link, nullptr) << row.link;
      // The page's own mapping from button to link must agree with the table before any button is
      // clicked.
      EXPECT_EQ(page->FindLinkForButton(IwmChild<QPushButton>(page, QString::fromLatin1(row.button))), link)
          << row.button;
      EXPECT_FALSE(Mixplan::WizardLinkMarked(link)) << row.link << " marked with nothing assigned";
      auto* button = IwmChild<QPushButton>(page, QString::fromLatin1(row.button));
      EXPECT_EQ(button->text(), QStringLiteral("...")) << row.button;
      // A hint that begins with STR_ is the name of a text and not the text itself, which means
      // that the lookup found no wording for it.
      EXPECT_FALSE(button->toolTip().startsWith(QLatin1String("STR_"))) << row.button << " hint shows its ID";
      EXPECT_FALSE(link->toolTip().startsWith(QLatin1String("STR_"))) << row.link << " hint shows its ID";
    }
    for (const char* output : {"HP1", "SPK1", "HP2", "SPK2", "TBSPK", "MON3", "MON4"})
      for (int talk = 1; talk <= 2; ++talk)
        for (int dim = 1; dim <= 2; ++dim) {
          // Seven outputs with two talks and two dims each make 28 boxes, with names such as
          // SPK1_TALK2_DIM1.
          const QString name = QStringLiteral("%1_TALK%2_DIM%3").arg(QLatin1String(output)).arg(talk).arg(dim);
          auto* box = IwmChild<QCheckBox>(page, name);
          ASSERT_NE(box, nullptr) << name.toStdString();
          EXPECT_FALSE(box->isEnabled()) << name.toStdString() << " enabled without a condition";
        }

    // Every "..." opens its picker for its own link; each pick is kept by the wizard data.
    Mpd_ns::IAudioID* signal = IwmOutputSignal(IwmWizardDevice(form), 2);
    ASSERT_NE(signal, nullptr);
    for (const IwmButtonRow& row : kIwmMonitoringButtons) {
      auto* button = IwmChild<QPushButton>(page, QString::fromLatin1(row.button));
      QWidget* link = IwmChild<QWidget>(page, QString::fromLatin1(row.link));
      // The type of the link decides which of the two windows the button is expected to open.
      if (auto* audio = dynamic_cast<QRBSourceFrames::TQRBAudioLink*>(link)) {
        EXPECT_TRUE(IwmPickAudio(button, audio, signal)) << row.button;
      } else {
        EXPECT_NE(IwmPickLogic(button, link), 0u) << row.button;
      }
    }
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/iwm-monitoring-picked.png")));

    // The page comes back: every link shows what was picked for it.
    page = IwmReopenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    // The names are gathered and compared with an empty list, so that one failure message shows
    // every link that lost its signal and not only the first.
    std::vector<std::string> lost;
    for (const IwmButtonRow& row : kIwmMonitoringButtons)
      if (!IwmAssigned(IwmChild<QWidget>(page, QString::fromLatin1(row.link)))) lost.emplace_back(row.link);
    EXPECT_EQ(lost, std::vector<std::string>{}) << "links that lost what the user picked";
  });
  EXPECT_EQ(exitCode, 0);
}

// Takes one talk pair through its four states. Source alone: the condition is marked and the dims
// are off. Both: nothing is marked and the dims are on. Condition alone: the source is marked and
// the dims stay on. Neither: nothing is marked and the dims are off. So the dims depend on the
// condition only, while the marks depend on both links.
TEST(IndependentWizardMonitoring, TalkPairsMarkWhatIsMissingAndDimsFollowTheConditionAsTheUserEdits) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    IwmMakeProject(form, dialogs, Platform::FromUtf8(folders.File("iwm-pairs.qp9").string()), 3, 1);
    auto* page = IwmOpenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    Bo_ns::TUndoManager* undo = IwmUndo(form);
    // Both helpers capture the page variable by reference, so after a reopen they search the new
    // page. The source pointer below does not follow along and belongs to the first page only.
    auto link = [&](const char* name) { return IwmChild<QWidget>(page, QString::fromLatin1(name)); };
    auto box = [&](const char* name) { return IwmChild<QCheckBox>(page, QString::fromLatin1(name)); };

    // HP1 talk 1: a source first. Its condition is marked, the dims stay off.
    auto* source = IwmChild<QRBSourceFrames::TQRBAudioLink>(page, QStringLiteral("HP1_SOURCE1"));
    // Counted directly before the pick, so that the one step expected below can only come from
    // assigning the source.
    std::size_t steps = undo->GetStepCount();
    ASSERT_TRUE(IwmPickAudio(IwmChild<QPushButton>(page, QStringLiteral("btn_MON1_HP_TB1_Src")), source,
                             IwmOutputSignal(IwmWizardDevice(form), 2)));
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "the source is one step";
    EXPECT_TRUE(Mixplan::WizardLinkMarked(link("HP1_COND1")));
    EXPECT_FALSE(Mixplan::WizardLinkMarked(source));
    EXPECT_FALSE(box("HP1_TALK1_DIM1")->isEnabled());
    EXPECT_FALSE(box("HP1_TALK1_DIM2")->isEnabled());

    // Then its condition: nothing marked, both dims enabled and unchecked.
    ASSERT_NE(IwmPickLogic(IwmChild<QPushButton>(page, QStringLiteral("btn_MON1_HP_TB1_Cond")), link("HP1_COND1")),
              0u);
    EXPECT_FALSE(Mixplan::WizardLinkMarked(link("HP1_COND1")));
    EXPECT_FALSE(Mixplan::WizardLinkMarked(source));
    for (const char* name : {"HP1_TALK1_DIM1", "HP1_TALK1_DIM2"}) {
      EXPECT_TRUE(box(name)->isEnabled()) << name;
      EXPECT_FALSE(box(name)->isChecked()) << name;
    }
    // A dim clicked on, then the condition picked anew: the dim goes off again.
    IwmClickBox(box("HP1_TALK1_DIM1"));
    EXPECT_TRUE(box("HP1_TALK1_DIM1")->isChecked());
    // The helper takes the first signal it can focus, so this is expected to be the same signal as
    // before. Assigning the condition again is enough to clear its dims, even when the value stays
    // the same.
    ASSERT_NE(IwmPickLogic(IwmChild<QPushButton>(page, QStringLiteral("btn_MON1_HP_TB1_Cond")), link("HP1_COND1")),
              0u);
    EXPECT_FALSE(box("HP1_TALK1_DIM1")->isChecked()) << "a condition set unchecks its dims";

    // The source emptied: now the source is the one marked; the dims stay enabled.
    source->AssignAudioID(Mpd_ns::EmptyAudioID, true);
    QrbTest::Pump();
    EXPECT_TRUE(Mixplan::WizardLinkMarked(source)) << "a condition without its source";
    EXPECT_FALSE(Mixplan::WizardLinkMarked(link("HP1_COND1")));
    EXPECT_TRUE(box("HP1_TALK1_DIM1")->isEnabled());

    // The page read anew keeps the same look: the condition alone, its source marked.
    page = IwmReopenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IwmAssigned(link("HP1_COND1")));
    EXPECT_FALSE(IwmAssigned(link("HP1_SOURCE1")));
    EXPECT_TRUE(Mixplan::WizardLinkMarked(link("HP1_SOURCE1")));
    EXPECT_FALSE(Mixplan::WizardLinkMarked(link("HP1_COND1")));
    EXPECT_TRUE(box("HP1_TALK1_DIM1")->isEnabled());
    EXPECT_TRUE(box("HP1_TALK1_DIM2")->isEnabled());

    // The condition emptied too: the dims are disabled, and once read anew nothing is marked.
    auto* condition = IwmChild<QRBLogicFrame::TQRBLogicLink>(page, QStringLiteral("HP1_COND1"));
    condition->AssignLogicID(Mpd_ns::EmptyLogicIDs[0], true);
    QrbTest::Pump();
    EXPECT_FALSE(box("HP1_TALK1_DIM1")->isEnabled());
    EXPECT_FALSE(box("HP1_TALK1_DIM2")->isEnabled());
    EXPECT_FALSE(Mixplan::WizardLinkMarked(link("HP1_SOURCE1")));
    // Opened once more to tell apart a mark that was only cleared on the screen from a state that
    // is also read back as empty from the wizard data.
    page = IwmReopenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Mixplan::WizardLinkMarked(link("HP1_SOURCE1")));
    EXPECT_FALSE(Mixplan::WizardLinkMarked(link("HP1_COND1")));
    EXPECT_FALSE(box("HP1_TALK1_DIM1")->isEnabled());
  });
  EXPECT_EQ(exitCode, 0);
}

// The steps build on each other: the layout of mode 1, the default typed by hand, the default
// stored without the page, and last the layout of mode 2. The page is opened anew after each
// change made behind its back, because it reads its values when it is opened.
TEST(IndependentWizardMonitoring, TheModeHidesItsControlsSetsTheTalkHeightAndTheTypedPotDefaultIsHeld) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    IwmMakeProject(form, dialogs, Platform::FromUtf8(folders.File("iwm-mode.qp9").string()), 3, 1);
    auto* page = IwmOpenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    // Mode 1: its relation hides MON4_MONO (the other name is no control); its constant gives
    // the talk rows 240 pixels and the additional options sit 10 pixels below them.
    EXPECT_TRUE(IwmChild<QWidget>(page, QStringLiteral("MON4_MONO"))->isHidden());
    for (const char* shown : {"MON1_MONO", "MON2_MONO", "MON3_MONO", "SPK1_CUETO", "HP1_CUESPLIT"})
      EXPECT_FALSE(IwmChild<QWidget>(page, QString::fromLatin1(shown))->isHidden()) << shown;
    EXPECT_EQ(page->PanelMainOptions->height(), 240);
    // The two positions can be compared only when both controls have the same parent, since y
    // counts from the parent's top. With the panel at y 0 and 240 high, the box is expected at
    // 250.
    if (page->GroupBox3->parentWidget() == page->PanelMainOptions->parentWidget()) {
      EXPECT_EQ(page->GroupBox3->y(), page->PanelMainOptions->y() + page->PanelMainOptions->height() + 10);
    }

    // The potentiometer default typed by the user: held to -101..0, shown again when read.
    struct Typed {
      // What the user types, and below it the value expected in the wizard data afterwards.
      const char* text;
      std::int32_t stored;
    };
    // 50 lies above the range and is stored as 0, -200 lies below it and is stored as -101, and -7
    // is kept as typed. The row with -7 must stay last, because the reopened page is expected to
    // show that value.
    const Typed typed[] = {{"50", 0}, {"-200", -101}, {"-7", -7}};
    Mpd_ns::IWizardData* data = IwmData(form);
    for (const Typed& row : typed) {
      page->EditDefault->setFocus();
      page->EditDefault->selectAll();
      // The old number is selected and deleted first, so that the typed characters replace it and
      // are not added to it.
      QTest::keyClick(page->EditDefault, Qt::Key_Delete);
      QTest::keyClicks(page->EditDefault, QString::fromLatin1(row.text));
      // No Return is pressed: the value is expected in the wizard data as soon as the typing has
      // been processed. On the way to -200 the field passes through -, -2 and -20, and only the
      // final state is checked.
      QrbTest::Pump();
      EXPECT_EQ(IwmInt8(data, L"CUESPLIT_POT_VALUE"), row.stored) << row.text;
    }
    page = IwmReopenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->EditDefault->text(), QStringLiteral("-7"));
    // A value of -101 stored is read as the signed number.
    Bo_ns::TUndoManager* undo = IwmUndo(form);
    undo->BeginEdit();
    // Written straight into the property, past the editor and its limits, so that only the reading
    // side of the page is tested. Read as an unsigned byte, -101 would show up as 155.
    data->AsMPO()->AsPM()->SetPropertyInt8(L"CUESPLIT_POT_VALUE", -101);
    undo->EndEdit(L"Set pot default");
    // Taken after the edit above has been closed, so that its own step is not counted against the
    // page.
    const std::size_t steps = undo->GetStepCount();
    page = IwmReopenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->EditDefault->text(), QStringLiteral("-101"));
    EXPECT_EQ(undo->GetStepCount(), steps) << "reading the default writes nothing";
    EXPECT_EQ(IwmInt8(data, L"CUESPLIT_POT_VALUE"), -101);

    // Mode 2 has neither a hide relation nor a height constant: MON4_MONO shows, the talk rows
    // keep their own height.
    undo->BeginEdit();
    // The mode is a property of the device and not of the wizard data. The page that is already
    // open keeps its layout, so the new mode is looked at on a reopened one.
    IwmWizardDevice(form)->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", 2);
    undo->EndEdit(L"Mode 2");
    page = IwmReopenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(IwmChild<QWidget>(page, QStringLiteral("MON4_MONO"))->isHidden());
    EXPECT_NE(page->PanelMainOptions->height(), 240);
    // A panel of no height would also differ from 240, so the height must be above zero as well.
    EXPECT_GT(page->PanelMainOptions->height(), 0);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- buses

Mpd_ns::ISumBus* IwmBusLabelled(Mpd_ns::IVirtualMixer* mixer, const QString& label) {
  // The sum buses are searched before the clean feeds and the first match wins. The labels must
  // therefore be unique over both lists for the result to be the bus meant, and null is returned
  // when none matches.
  for (Mpd_ns::IMPRedirector* list : {mixer->GetSumBuses(), mixer->GetCleanFeeds()})
    for (std::int32_t i = 0; i < list->GetCount(); ++i) {
      auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(list->GetItem(i));
      if (bus && QString::fromStdWString(bus->AsMPO()->GetLabel()->GetText()) == label) return bus;
    }
  return nullptr;
}

bool IwmInSourceList(Mpd_ns::IBaseDevice* device, std::uint32_t position, Mpd_ns::ISumBus* bus) {
  auto* audio = dynamic_cast<Mpd_ns::TAudio*>(device->GetAudio());
  // The position is an index that starts at 0, not the ID of the list: the list with the ID 1 is
  // expected at position 0. A missing list or a bus without an audio ID counts as not contained.
  auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(audio->GetSelSourceLists()->GetByIndex(position));
  Mpd_ns::IAudioID* id = bus->AsSignalProvider()->GetAudioID(0, 0);
  return list && id && list->FindSource(id);
}

// For each row the test finds the bus by the label shown, edits it through the row's controls,
// checks the bus itself and then reads the reopened page. Finding the bus by its label keeps the
// check independent of the page's own mapping of rows to buses.
TEST(IndependentWizardMonitoring, EveryBusRowsStereoSelectorListLimiterAndTalkWriteTheBusItShows) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    IwmMakeProject(form, dialogs, Platform::FromUtf8(folders.File("iwm-rows.qp9").string()), 4, 3);
    Mpd_ns::IBaseDevice* device = IwmWizardDevice(form);
    Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
    const std::int32_t sums = mixer->GetSumBuses()->GetCount();
    const std::int32_t feeds = mixer->GetCleanFeeds()->GetCount();
    Bo_ns::TUndoManager* undo = IwmUndo(form);
    undo->BeginEdit();
    // Every bus gets a label of its own, S0, S1 and so on for the sum buses and C0, C1 and so on
    // for the clean feeds. This happens before the page is opened, so that it shows the new
    // labels.
    for (std::int32_t i = 0; i < sums; ++i)
      dynamic_cast<Mpd_ns::ISumBus*>(mixer->GetSumBuses()->GetItem(i))->AsMPO()->AsEO()->SetLabel(
          L"S" + std::to_wstring(i));
    for (std::int32_t i = 0; i < feeds; ++i)
      dynamic_cast<Mpd_ns::ISumBus*>(mixer->GetCleanFeeds()->GetItem(i))->AsMPO()->AsEO()->SetLabel(
          L"C" + std::to_wstring(i));
    undo->EndEdit(L"Labels");
    auto* page = IwmOpenPage<Mixplan::TWizMPTalkbackFrm>(form, kIwmBusesTab);
    ASSERT_NE(page, nullptr);
    // The page has 11 rows and leaves out the first sum bus. With 4 sum buses and 3 clean feeds
    // that makes 3 + 3 = 6 rows in use: S1, S2, S3, C0, C1 and C2.
    const int rows = std::min(11, (sums - 1) + feeds);
    ASSERT_GE(rows, 5);

    for (int row = 0; row < rows; ++row) {
      SCOPED_TRACE(row);
      // Each row starts on a page read anew, so the edits of the row before are seen as stored and
      // not as left over in the controls.
      page = IwmReopenPage<Mixplan::TWizMPTalkbackFrm>(form, kIwmBusesTab);
      ASSERT_NE(page, nullptr);
      const QString label = IwmChild<QLabel>(page, QStringLiteral("BusLabel%1").arg(row))->text();
      // The first sums - 1 rows show sum buses shifted by one, and the clean feeds follow from C0.
      // With 4 sum buses, row 2 is S3 and row 3 is C0.
      const QString expected = row < sums - 1 ? QStringLiteral("S%1").arg(row + 1) : QStringLiteral("C%1").arg(row - (sums - 1));
      EXPECT_EQ(label.toStdString(), expected.toStdString());
      Mpd_ns::ISumBus* bus = IwmBusLabelled(mixer, label);
      ASSERT_NE(bus, nullptr);
      const bool cleanFeed = row >= sums - 1;
      // Only a clean feed has a source to choose, so the box for it must show on exactly those
      // rows.
      EXPECT_EQ(IwmChild<QWidget>(page, QStringLiteral("cbCFSource%1").arg(row))->isVisible(), cleanFeed);

      // Stereo: one step, the bus's format changes, the box shows it when read anew.
      std::size_t steps = undo->GetStepCount();
      const std::uint32_t format = bus->GetBusFormat();
      auto* stereo = IwmChild<QCheckBox>(page, QStringLiteral("ckbStereo%1").arg(row));
      const bool wasStereo = stereo->isChecked();
      IwmClickBox(stereo);
      EXPECT_NE(bus->GetBusFormat(), format) << "the stereo box changes the format of the bus shown";
      EXPECT_EQ(undo->GetStepCount(), steps + 1);

      // Selector source list 1: the bus's audio ID goes into the device's first list (for a
      // bus that has an audio ID of its own).
      Mpd_ns::IAudioID* busID = bus->AsSignalProvider()->GetAudioID(0, 0);
      // An audio ID of value 0 counts as none. The box is still clicked for such a bus, but the
      // list checks are skipped, and the reopened page is then expected to show the box unchecked.
      const bool listed = busID && busID->GetValue() != 0;
      steps = undo->GetStepCount();
      IwmClickBox(IwmChild<QCheckBox>(page, QStringLiteral("ckbSelSrcList1Bus%1").arg(row)));
      if (listed) {
        EXPECT_TRUE(IwmInSourceList(device, 0, bus)) << "the bus is in the first source list";
        // The second list is checked too, so that a row which writes to both lists or to the wrong
        // one is found.
        EXPECT_FALSE(IwmInSourceList(device, 1, bus));
        EXPECT_EQ(undo->GetStepCount(), steps + 1);
      }

      // The limiter on, -6dB.
      IwmClickBox(IwmChild<QCheckBox>(page, QStringLiteral("ckbEnableLimiter%1").arg(row)));
      EXPECT_TRUE(bus->AsMPO()->AsPM()->GetPropertyBool(L"LimiterOn"));
      IwmChoose(IwmChild<QComboBox>(page, QStringLiteral("cbLimiterValue%1").arg(row)), QStringLiteral("-6dB"));
      // The threshold is stored as the plain signed number of decibels, so the entry -6dB becomes
      // -6.
      EXPECT_EQ(bus->AsMPO()->AsPM()->GetPropertyInt8(L"Threshold"), -6);

      page = IwmReopenPage<Mixplan::TWizMPTalkbackFrm>(form, kIwmBusesTab);
      ASSERT_NE(page, nullptr);
      // The box was clicked once, so the page read anew must show the opposite of the state noted
      // before the click.
      EXPECT_NE(IwmChild<QCheckBox>(page, QStringLiteral("ckbStereo%1").arg(row))->isChecked(), wasStereo);
      EXPECT_EQ(IwmChild<QCheckBox>(page, QStringLiteral("ckbSelSrcList1Bus%1").arg(row))->isChecked(), listed);
      EXPECT_FALSE(IwmChild<QCheckBox>(page, QStringLiteral("ckbSelSrcList2Bus%1").arg(row))->isChecked());
      EXPECT_EQ(IwmChild<QComboBox>(page, QStringLiteral("cbLimiterValue%1").arg(row))->currentText(),
                QStringLiteral("-6dB"));
      EXPECT_TRUE(IwmChild<QComboBox>(page, QStringLiteral("cbLimiterValue%1").arg(row))->isEnabled());
    }
    // The rows past the buses: no bus, disabled.
    for (int row = rows; row < 11; ++row) {
      EXPECT_EQ(page->GetBusByTag(row), nullptr) << row;
      EXPECT_FALSE(IwmChild<QWidget>(page, QStringLiteral("ckbStereo%1").arg(row))->isEnabled()) << row;
      EXPECT_FALSE(IwmChild<QWidget>(page, QStringLiteral("ckbEnableLimiter%1").arg(row))->isEnabled()) << row;
    }

    // Row 0's talk 1 condition through its picker: the bus's logic elements get it too.
    auto* talk = IwmChild<QRBLogicFrame::TQRBLogicLink>(page, QStringLiteral("qrbTB1Logic0"));
    ASSERT_NE(talk, nullptr);
    Mixplan::TQRBLogicSources* sources = Mixplan::GetLogicSources();
    // The page's handler is called directly with row 0 and talk 1, without a button. IwmPickLogic
    // needs a button to click, so its steps of waiting, checking, focusing and assigning are
    // repeated here.
    page->actnSetTBConditionExecute(0, 1);
    IwmWait([&] { return sources->isVisible() && !sources->Frame()->IsBuilding(); });
    EXPECT_EQ(sources->Frame()->GetDropSource(), talk);
    const std::uint32_t chosen = IwmFocusLogic(*sources->Frame());
    ASSERT_NE(chosen, 0u);
    sources->Frame()->AssignClick();
    QrbTest::Pump();
    sources->hide();
    // The wizard data keeps the condition under a name made of the talk and the row. It must hold
    // the picked value, and the reopened page must show that value as well.
    Mpd_ns::ILogicID* element = IwmData(form)->GetLogicIDAtDefinition(L"WIZARD_BUSES_Talk1_BUS0_LF");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetValue(), chosen);
    page = IwmReopenPage<Mixplan::TWizMPTalkbackFrm>(form, kIwmBusesTab);
    ASSERT_NE(page, nullptr);
    talk = IwmChild<QRBLogicFrame::TQRBLogicLink>(page, QStringLiteral("qrbTB1Logic0"));
    ASSERT_NE(talk->GetLogicID(), nullptr);
    EXPECT_EQ(talk->GetLogicID()->GetValue(), chosen) << "the bus's talk 1 shown again";

    // Ctrl+Z takes back one step, the talk condition.
    const std::size_t before = undo->GetStepCount();
    IwmCtrlZ(form);
    EXPECT_EQ(undo->GetStepCount(), before - 1);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/iwm-buses-rows.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// A wizard console as the user adds it: "Add ..." of the project tree, its CA2 entry.
Mpd_ns::IBaseDevice* IwmAddConsoleFromTree(TMPMainForm& form) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  QAction* add = nullptr;
  for (QAction* action : tree->PopupMenuAdd()->actions())
    if (action->objectName() == QLatin1String("AddCA2")) add = action;
  if (!add) return nullptr;
  // The states are refreshed first because triggering a disabled action does nothing, and the
  // action may still hold the state from before the new project.
  tree->UpdateActionStates();
  add->trigger();
  // The wait ends as soon as any wizard console exists. The project must therefore hold none
  // before the call, or the wait would end at once with the older console.
  IwmWait([&] { return IwmWizardDevice(form) != nullptr; });
  return IwmWizardDevice(form);
}

// Unlike the tests above, this one starts from an empty project and a console as the program
// itself creates it, without the functions and buses that the test helpers add.
TEST(IndependentWizardMonitoring, AConsoleAddedFromTheTreeKeepsItsBusAndPageEditsThroughUndoSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("iwm-tree.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* device = IwmAddConsoleFromTree(form);
    ASSERT_NE(device, nullptr);
    Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
    ASSERT_NE(mixer, nullptr);
    // The first sum bus has no row, and max keeps the count from becoming -1 + feeds when there is
    // no sum bus at all.
    const std::int32_t rows = std::max(0, mixer->GetSumBuses()->GetCount() - 1) + mixer->GetCleanFeeds()->GetCount();
    ASSERT_GE(rows, 1);
    Bo_ns::TUndoManager* undo = IwmUndo(form);
    const std::size_t steps = undo->GetStepCount();

    auto* page = IwmOpenPage<Mixplan::TWizMPTalkbackFrm>(form, kIwmBusesTab);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetRowCount(), rows);
    EXPECT_EQ(undo->GetStepCount(), steps) << "showing the page writes nothing";
    for (int row = rows; row < 11; ++row)
      EXPECT_FALSE(IwmChild<QWidget>(page, QStringLiteral("ckbEnableLimiter%1").arg(row))->isEnabled()) << row;
    Mpd_ns::ISumBus* bus = IwmBusLabelled(mixer, IwmChild<QLabel>(page, QStringLiteral("BusLabel0"))->text());
    // The labels of a fresh console are not set by the test, so the search may find nothing. Row 0
    // shows the second sum bus, because the first one is left out, so that bus is taken instead.
    if (!bus) bus = dynamic_cast<Mpd_ns::ISumBus*>(mixer->GetSumBuses()->GetItem(1));
    ASSERT_NE(bus, nullptr);

    // Limiter on and -6dB, the talk attenuation turned to its lowest position: three steps.
    IwmClickBox(IwmChild<QCheckBox>(page, QStringLiteral("ckbEnableLimiter0")));
    IwmChoose(IwmChild<QComboBox>(page, QStringLiteral("cbLimiterValue0")), QStringLiteral("-6dB"));
    Qrbpotctrl::TQRBPotCtrl* knob = page->TalkAttenuation;
    knob->setFocus();
    // The loop ends at the lowest position, -101. The limit of 130 key presses keeps a knob that
    // does not move from holding up the test for ever.
    for (int i = 0; i < 130 && knob->GetPosition() > -101; ++i) QTest::keyClick(knob, Qt::Key_Down);
    QTest::keyClick(knob, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(knob->GetPosition(), -101);
    EXPECT_EQ(knob->ValueText(), L"Off");
    Mpd_ns::IWizardData* data = IwmData(form);
    // The attenuation is stored as an unsigned number without the sign, so the position -101
    // becomes 101.
    EXPECT_EQ(data->AsMPO()->AsPM()->GetPropertyUInt8(L"TalkAttenuation"), 101);
    EXPECT_TRUE(bus->AsMPO()->AsPM()->GetPropertyBool(L"LimiterOn"));
    EXPECT_EQ(bus->AsMPO()->AsPM()->GetPropertyInt8(L"Threshold"), -6);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/iwm-tree-buses.png")));

    // Ctrl+Z: the knob's last step, then the threshold, then the limiter, one each time.
    const std::size_t edited = undo->GetStepCount();
    // At least three, as turning the knob may leave more than one step. The loop after this takes
    // back everything down to the two limiter steps, and from there the threshold and the switch
    // go one by one.
    EXPECT_GE(edited, steps + 3);
    while (undo->GetStepCount() > steps + 2) IwmCtrlZ(form);
    EXPECT_NE(data->AsMPO()->AsPM()->GetPropertyUInt8(L"TalkAttenuation"), 101);
    EXPECT_EQ(bus->AsMPO()->AsPM()->GetPropertyInt8(L"Threshold"), -6);
    IwmCtrlZ(form);
    EXPECT_NE(bus->AsMPO()->AsPM()->GetPropertyInt8(L"Threshold"), -6);
    // The switch was turned on before the threshold was chosen, so it must still be on when only
    // the threshold has been taken back.
    EXPECT_TRUE(bus->AsMPO()->AsPM()->GetPropertyBool(L"LimiterOn"));
    IwmCtrlZ(form);
    EXPECT_FALSE(bus->AsMPO()->AsPM()->GetPropertyBool(L"LimiterOn"));
    EXPECT_EQ(undo->GetStepCount(), steps);

    // Done again, with a monitoring condition and an on-air source; saved and reopened.
    page = IwmReopenPage<Mixplan::TWizMPTalkbackFrm>(form, kIwmBusesTab);
    ASSERT_NE(page, nullptr);
    IwmClickBox(IwmChild<QCheckBox>(page, QStringLiteral("ckbEnableLimiter0")));
    IwmChoose(IwmChild<QComboBox>(page, QStringLiteral("cbLimiterValue0")), QStringLiteral("-6dB"));
    auto* monitoring = IwmOpenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(monitoring, nullptr);
    // The value itself is remembered and not the ID object, since the objects of this project are
    // not the ones that exist after the file is opened again.
    const std::uint32_t picked =
        IwmPickLogic(IwmChild<QPushButton>(monitoring, QStringLiteral("btn_MON1_HP_TB2_Cond")),
                     IwmChild<QObject>(monitoring, QStringLiteral("HP1_COND2")));
    EXPECT_NE(picked, 0u);
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // From here on the device, mixer, bus, wizard data and undo manager fetched earlier belong to
    // the replaced project. The checks that follow use only pages opened anew and the remembered
    // value.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    page = IwmOpenPage<Mixplan::TWizMPTalkbackFrm>(form, kIwmBusesTab);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IwmChild<QCheckBox>(page, QStringLiteral("ckbEnableLimiter0"))->isChecked());
    EXPECT_EQ(IwmChild<QComboBox>(page, QStringLiteral("cbLimiterValue0"))->currentText(), QStringLiteral("-6dB"));
    monitoring = IwmOpenPage<Mixplan::TWizMPMonitoringFrm>(form, kIwmMonitoringTab);
    ASSERT_NE(monitoring, nullptr);
    auto* condition = IwmChild<QRBLogicFrame::TQRBLogicLink>(monitoring, QStringLiteral("HP1_COND2"));
    EXPECT_TRUE(Mixplan::WizardAssigned(condition)) << "the monitoring condition of a console added from the tree";
    // The EXPECT above does not stop the test, so the ID is tested for null before its value is
    // read.
    if (condition->GetLogicID()) {
      EXPECT_EQ(condition->GetLogicID()->GetValue(), picked);
    }
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/iwm-tree-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- on air

TEST(IndependentWizardMonitoring, OnAirButtonsPickForTheirLinksEmptiedLinksAreMarkedAndItsEditorsWrite) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    IwmMakeProject(form, dialogs, Platform::FromUtf8(folders.File("iwm-onair.qp9").string()), 3, 1);
    auto* page = IwmOpenPage<Mixplan::TWizTXSwitchFrm>(form, kIwmOnAirTab);
    ASSERT_NE(page, nullptr);
    Mpd_ns::IBaseDevice* device = IwmWizardDevice(form);
    // Compares addresses: the controller that the page owns must be a different object from the
    // one the wizard has set for it.
    EXPECT_NE(&page->GetOwnController(), page->GetController()) << "a controller of its own";
    for (const char* name : {"SOURCE1L", "SOURCE1R", "SOURCE2L", "SOURCE2R", "SOURCE3L", "SOURCE3R", "SOURCE2Cond",
                             "SOURCE3Cond"}) {
      // The name of a button is the link's name with btn_ in front, so btn_SOURCE2Cond belongs to
      // SOURCE2Cond. The same link name with WIZARD_TXS_ in front is the element ID checked below.
      auto* button = IwmChild<QPushButton>(page, QStringLiteral("btn_%1").arg(QLatin1String(name)));
      ASSERT_NE(button, nullptr) << name;
      EXPECT_EQ(page->FindLinkForButton(button), IwmChild<QWidget>(page, QString::fromLatin1(name))) << name;
      EXPECT_EQ(button->text(), QStringLiteral("...")) << name;
      EXPECT_EQ(page->GetElementID(IwmChild<QWidget>(page, QString::fromLatin1(name))),
                L"WIZARD_TXS_" + Platform::FromUtf8(name));
    }
    for (const char* text : {"On Air Switch", "Source 1 L", "Source 1 R", "Source 2 L", "Source 2 R", "Source 3 L",
                             "Source 3 R", "= 0", "= 1 :"}) {
      bool found = false;
      // The labels are looked for by their exact text anywhere on the page, so their object names
      // and positions do not matter.
      for (QLabel* label : page->findChildren<QLabel*>()) found = found || label->text() == QLatin1String(text);
      EXPECT_TRUE(found) << text;
    }

    // The two conditions and a source picked, then emptied: each emptied link is marked.
    const std::uint32_t picked = IwmPickLogic(IwmChild<QPushButton>(page, QStringLiteral("btn_SOURCE2Cond")),
                                              IwmChild<QObject>(page, QStringLiteral("SOURCE2Cond")));
    EXPECT_NE(picked, 0u);
    auto* condition = IwmChild<QRBLogicFrame::TQRBLogicLink>(page, QStringLiteral("SOURCE2Cond"));
    EXPECT_TRUE(Mixplan::WizardAssigned(condition));
    EXPECT_FALSE(Mixplan::WizardLinkMarked(condition));
    // Emptying this one link is enough to have it marked. On the monitoring page, a talk pair with
    // both links empty carries no mark.
    condition->AssignLogicID(Mpd_ns::EmptyLogicIDs[0], true);
    QrbTest::Pump();
    EXPECT_TRUE(Mixplan::WizardLinkMarked(condition)) << "an emptied condition";
    // The audio side is tried on a right channel of another source, so that this check does not
    // share a link with the condition above.
    auto* source = IwmChild<QRBSourceFrames::TQRBAudioLink>(page, QStringLiteral("SOURCE3R"));
    ASSERT_TRUE(IwmPickAudio(IwmChild<QPushButton>(page, QStringLiteral("btn_SOURCE3R")), source,
                             IwmOutputSignal(device, 2)));
    EXPECT_TRUE(Mixplan::WizardAssigned(source));
    EXPECT_FALSE(Mixplan::WizardLinkMarked(source));
    source->AssignAudioID(Mpd_ns::EmptyAudioID, true);
    QrbTest::Pump();
    EXPECT_TRUE(Mixplan::WizardLinkMarked(source)) << "an emptied source";

    // The editors below the switch: the on-air text typed, one step, taken back by Ctrl+Z.
    std::vector<QLineEdit*> fields;
    // Only fields that a user could type into are kept. The search goes through all levels, so it
    // also finds the line edits that sit inside other editors.
    for (QLineEdit* field : page->Panel3->findChildren<QLineEdit*>())
      if (field->isVisible() && field->isEnabled() && !field->isReadOnly()) fields.push_back(field);
    ASSERT_GE(fields.size(), 2u) << "the on-air and off-air texts";
    Mpd_ns::IWizardData* data = IwmData(form);
    // The empty string is the default for a missing property, so a text that was never set
    // compares as equal after the undo.
    const std::wstring before = data->AsMPO()->AsPM()->GetPropertyText(L"TX_TFTOnAirText", nullptr, L"");
    Bo_ns::TUndoManager* undo = IwmUndo(form);
    const std::size_t steps = undo->GetStepCount();
    fields[0]->setFocus();
    fields[0]->selectAll();
    // The whole text is selected, so the first key replaces it. The four keys and the Return must
    // together make one undo step, which the step count below verifies.
    QTest::keyClicks(fields[0], QStringLiteral("LIVE"));
    QTest::keyClick(fields[0], Qt::Key_Return);
    QrbTest::Pump();
    // This also confirms that the first field found is the on-air text, since the field was chosen
    // by its order only.
    EXPECT_EQ(data->AsMPO()->AsPM()->GetPropertyText(L"TX_TFTOnAirText", nullptr, L""), L"LIVE");
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/iwm-onair.png")));
    IwmCtrlZ(form);
    // Compared with the text read before typing, so the undo must restore the earlier value and
    // not merely clear the field.
    EXPECT_EQ(data->AsMPO()->AsPM()->GetPropertyText(L"TX_TFTOnAirText", nullptr, L""), before);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace IndependentWizardMonitoringCase

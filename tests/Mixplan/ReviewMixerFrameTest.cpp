// The virtual mixer frame reached from the "Mixer 1" row of a kind-7 sample device: every option
// box of "Operation Mode" (its caption, its group, the property a click writes and the undo of
// it), and the texts, columns and popup items of "Mixing Functions".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MixerOptionsFrm.h"
#include "Mixplan/MixingFrm.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleNetDevice.h"

namespace reviewmixerframetest {

using Mixplan::TMPMainForm;

// Tries the device numbers 0 to 255 and takes the first device that has a unit at 20, then returns
// its mixer with index 0. Numbers without a device are passed over, and null is returned when none
// fits or no project is active.
Mpd_ns::IVirtualMixer* RmfMixer(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20))
      return device->GetVirtualMixer(0);
  return nullptr;
}

// Depth-first search by exact caption in the first column, expanding the parents it enters. From
// depth 0 it compares four levels of rows below the parent. A row is compared before its children,
// and an invalid index means nothing matched.
QModelIndex RmfFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = RmfFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Starts the program on a saved sample project and clicks the "Mixer 1" row.
Mixplan::TVirtualMixerFrm* RmfOpenMixer(TMPMainForm& form) {
  form.resize(1100, 780);
  form.show();
  form.activateWindow();
  // The steps that follow use real mouse events, so the form must be active first. Null here, for
  // a missing row or for a frame of another kind looks the same to the caller, who checks once.
  if (!QTest::qWaitForWindowActive(&form)) return nullptr;
  QrbTest::Pump();
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = RmfFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
  if (!row.isValid()) return nullptr;
  // The row is scrolled into view first, since the click point is taken from its rectangle in the
  // viewport.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
}

// A click on the tab with the caption, as a user chooses a page.
bool RmfClickTab(Mixplan::TVirtualMixerFrm& frame, const QString& caption) {
  QTabBar* bar = frame.MixerTabControl;
  for (int i = 0; i < bar->count(); ++i)
    if (bar->tabText(i) == caption) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
      QrbTest::Pump();
      // The result tells whether the bar really changed to the tab, not just that the caption was
      // found, so a click without effect gives false.
      return bar->currentIndex() == i;
    }
  return false;
}

// Runs the program once to build the sample and save it. The tests then start a second run with
// this file as argument, so the mixer they see was loaded from disk and its project was not edited
// in the same run. EXPECT is used out here because the function returns a value, which ASSERT does
// not allow.
std::filesystem::path RmfSavedSample(QrbTest::ProgramFolders& folders) {
  const std::filesystem::path file = folders.File("review-mixer-frame.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);
  return file;
}

// Returns the title of the nearest group box around the widget. The search starts at the parent,
// so a group box passed in is not taken for its own group. A null widget or one outside a group
// gives an empty text.
QString RmfGroupOf(QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
  return {};
}

// One expected box. The box is held as a pointer to a member and not as a widget, so it can be
// read from whichever page object is current, also after an undo has replaced the page.
struct RmfOption {
  QCheckBox* Mixplan::TMixerOptionsFrm::*box;
  const char* group;
  const char* caption;
  const wchar_t* property;
};

// Each option box: its caption and group as spelt, a user's click toggles exactly its property
// in one undo step, and the undo puts the value and the tick back.
TEST(ReviewMixerOptionsPage, EveryBoxShowsItsCaptionAndWritesItsPropertyOnAClick) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = RmfSavedSample(folders);
  using F = Mixplan::TMixerOptionsFrm;
  // Captions such as "Mix", "Reset" and "AFL" occur in two groups, so the group is what tells
  // those rows apart. The captions are compared to the letter, including the two spaces in
  // "Channel  On Sets Fader to 0 dB".
  const RmfOption options[] = {
      {&F::ckbMix, "PFL1 Options", "Mix", L"PFL1Mix"},
      {&F::ckbCueReset, "PFL1 Options", "Reset", L"PFL1Reset"},
      {&F::ckbCueResetChannel, "PFL1 Options", "Reset Channel", L"PFL1ResetCh"},
      {&F::ckbCueReturn, "PFL1 Options", "Return", L"PFL1Return"},
      {&F::ckbAFLFaderOn, "PFL1 Options", "AFL when Fader On", L"AFL1FaderOn"},
      {&F::AFL1Box, "PFL1 Options", "AFL", L"PFL1_AFL"},
      {&F::ckbPrepReset, "Clean Feed Options", "On Preparation Reset", L"OptPrepReset"},
      {&F::PGM2FollowsBox, "Bus Options", "PGM2 follows PGM1", L"OptPGM2Follows"},
      {&F::BlockOffAirOffBox, "Off Air Options", "\"Fader Start On\" blocks \"Off Air\" switch off",
       L"FaderStartBlocksOffAirOff"},
      {&F::BoxOffAirOffFaderDown, "Off Air Options", "Switching \"Off Air\" off moves Fader to -oo dB",
       L"OffAirOffMovesFaderDown"},
      {&F::BoxOffAirIgnoreFS, "Off Air Options", "Ignore \"Faderstart ON\" when switching \"Off Air\" state",
       L"OffAirIgnoreFSOn"},
      {&F::PFL2MixBox, "PFL2 Options", "Mix", L"PFL2Mix"},
      {&F::PFL2ResetBox, "PFL2 Options", "Reset", L"PFL2Reset"},
      {&F::PFL2ResetChBox, "PFL2 Options", "Reset Channel", L"PFL2ResetCh"},
      {&F::PFL2ReturnBox, "PFL2 Options", "Return", L"PFL2Return"},
      {&F::AFL2Box, "PFL2 Options", "AFL", L"PFL2_AFL"},
      {&F::DJ_PFL, "PFL2 Options", "DJ PFL", L"DJ_PFL"},
      {&F::BoxSharedChannelsOn, "Channel Options", "Shared Channels On", L"SharedChannels"},
      {&F::BoxReadyFlash, "Channel Options", "Flash Channel Name when 'Ready' is 'On'", L"FlashOnReady"},
      {&F::ckChOnFader0dB, "Channel Options", "Channel  On Sets Fader to 0 dB", L"ChOnFader0dB"},
      {&F::ckEnableBackPress, "Motor Fader Options", "Enable Backpress function", L"EnableBackpress"},
      {&F::ckEnableZeroDBLatch, "Motor Fader Options", "Enable 0 dB Latch", L"EnableZerodBLatch"},
  };
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mixplan::TVirtualMixerFrm* frame = RmfOpenMixer(form);
              ASSERT_NE(frame, nullptr) << "the mixer's row shows the virtual mixer frame";
              ASSERT_TRUE(RmfClickTab(*frame, QStringLiteral("Operation Mode")));
              auto* page = dynamic_cast<F*>(frame->GetManager()->GetCurrentFrame());
              ASSERT_NE(page, nullptr);
              Mpd_ns::IVirtualMixer* mixer = RmfMixer(form);
              ASSERT_NE(mixer, nullptr);
              // The page must show the very mixer whose properties are read below; otherwise the
              // clicks would change one object and the checks look at another.
              ASSERT_EQ(page->ShownMixer(), mixer);
              Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
              QAction* undoAction = form.Action("ActnUndo");
              ASSERT_NE(undoAction, nullptr);
              // Backpress is only clickable with "InvertFader" off.
              const bool inverted = mixer->AsPM()->GetPropertyInt32(L"InvertFader") != 0;

              QStringList groups;
              // A missing group box gives an empty title, so the comparison fails with a readable
              // list instead of a null pointer being used.
              for (QGroupBox* group : page->GroupBoxes) groups << (group ? group->title() : QString());
              EXPECT_EQ(groups, (QStringList{"PFL1 Options", "Clean Feed Options", "Bus Options", "Off Air Options",
                                             "PFL2 Options", "Channel Options", "Access On Options",
                                             "Motor Fader Options"}));

              for (const RmfOption& option : options) {
                // The box is read from the current page in each round, because the page pointer is
                // fetched again after each undo.
                QCheckBox* box = page->*option.box;
                ASSERT_NE(box, nullptr) << option.caption;
                // Adds the property name to failure messages, which would otherwise not tell which
                // round of the loop they came from.
                SCOPED_TRACE(QString::fromWCharArray(option.property).toStdString());
                EXPECT_EQ(box->text(), QString::fromUtf8(option.caption));
                EXPECT_EQ(RmfGroupOf(box), QString::fromUtf8(option.group));
                // Checks the way back as well: looking up the property on the page must lead to
                // this same box.
                EXPECT_EQ(page->CheckBoxOf(option.property), box);
                // Caption, group and lookup have been checked by now; with inverted faders only
                // the click and its undo are left out for this box.
                if (option.box == &F::ckEnableBackPress && inverted) continue;

                // The value is kept as a number and not as a yes or no, so the check after the
                // undo can ask for exactly what was stored.
                const std::int32_t before = mixer->AsPM()->GetPropertyInt32(option.property);
                EXPECT_EQ(box->isChecked(), before != 0) << "the box shows the stored value";
                const std::size_t steps = undo->GetStepCount();
                // The options stand in a scrolling area, and a box outside the visible part could
                // not be hit by the click.
                page->ScrollBox->ensureWidgetVisible(box);
                QrbTest::Pump();
                // The click goes near the left edge, where the tick mark is. The box can be wider
                // than its caption, and in its middle there may be nothing that reacts to the
                // mouse.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
                QrbTest::Pump();
                // Compares on and off, not the number: with 0 before, the value must now be
                // non-zero, and with 1 before it must be 0.
                EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(option.property) != 0, before == 0) << "a click writes";
                // Exactly one step more: none would mean the click cannot be undone, and two would
                // leave half of it after a single undo.
                EXPECT_EQ(undo->GetStepCount(), steps + 1) << "one undo step per click";
                EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
                // Undoing here also resets the mixer for the next row of the table, so no option
                // is tested on top of another one's change.
                undoAction->trigger();
                QrbTest::Pump(20);
                EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(option.property), before) << "undone";
                // The undo may rebuild the page, so the pointer is taken from the frame again
                // before the box is read.
                page = dynamic_cast<F*>(frame->GetManager()->GetCurrentFrame());
                ASSERT_NE(page, nullptr) << "the page stays after the undo";
                EXPECT_EQ((page->*option.box)->isChecked(), before != 0) << "the box follows the undo";
              }
              EXPECT_TRUE(form.grab().toImage().save(
                  QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-mixer-operation-mode.png")));
              // Ends the program from within the callback; the run's exit code is then compared
              // with 0.
              form.FileExitExecute(nullptr);
            }),
            0);
}

// "Mixing Functions" as a user first sees it: the talk labels, the knob's caption, the list's
// columns and widths, the buttons and the popup menu, in order.
TEST(ReviewMixingPage, TextsColumnsButtonsAndPopupItemsAreAsSpelt) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = RmfSavedSample(folders);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mixplan::TVirtualMixerFrm* frame = RmfOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              // Away and back by the tab bar, as a user does.
              ASSERT_TRUE(RmfClickTab(*frame, QStringLiteral("Timers")));
              // Going to another page first makes this click a real change of page, whichever page
              // the frame opened with.
              ASSERT_TRUE(RmfClickTab(*frame, QStringLiteral("Mixing Functions")));
              auto* mixing = dynamic_cast<Mixplan::TMixingFrm*>(frame->GetManager()->GetCurrentFrame());
              ASSERT_NE(mixing, nullptr);

              QStringList labels;
              // The search covers labels at any depth below the page, and the four talk texts need
              // only be among them, in no set order.
              for (QLabel* label : mixing->findChildren<QLabel*>()) labels << label->text();
              for (const char* text : {"Talk 1 Source:", "Talk 2 Source:", "Talk 3 Source:", "Talk 4 Source:"})
                EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text << " in " << labels.join('|').toStdString();
              for (QPushButton* select : {mixing->Talk1SrcSelect, mixing->Talk2SrcSelect, mixing->Talk3SrcSelect,
                                          mixing->Talk4SrcSelect}) {
                ASSERT_NE(select, nullptr);
                EXPECT_EQ(select->text(), QStringLiteral("Select ..."));
              }
              // The knob paints its own caption.
              ASSERT_NE(mixing->TalkAttenuation, nullptr);
              // The caption is asked of the control itself, as it is not a label and would not
              // turn up in the list gathered above.
              EXPECT_EQ(mixing->TalkAttenuation->GetCaption(), L"Talk Attenuation:");
              EXPECT_EQ(mixing->TalkAttenuation->GetUnits(), L"dB");
              EXPECT_EQ(mixing->TalkAttenuation->GetMin(), -101);
              EXPECT_EQ(mixing->TalkAttenuation->GetMax(), 0);
              EXPECT_EQ(mixing->TalkAttenuation->GetScaling(), 2);
              EXPECT_EQ(mixing->GroupBox1->title(), QStringLiteral("Common Mixing Options"));
              EXPECT_EQ(mixing->BusListBox->title(), QStringLiteral("Available Buses"));

              QHeaderView* header = mixing->Buses->header();
              QAbstractItemModel* model = mixing->Buses->model();
              // This check is fatal because columns 0 to 3 are read below.
              ASSERT_GE(header->count(), 4);
              EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
              EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Type"));
              EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Bus"));
              // Just the presence of a caption is required here, while the first three columns are
              // compared by their text.
              EXPECT_FALSE(model->headerData(3, Qt::Horizontal).toString().isEmpty()) << "column 3 has a caption";
              // Widths are checked for columns 0, 2 and 3; the width of column 1 is left open.
              EXPECT_EQ(header->sectionSize(0), 30);
              EXPECT_EQ(header->sectionSize(2), 200);
              EXPECT_EQ(header->sectionSize(3), 120);

              QStringList buttons;
              // A missing button becomes an empty text, so it shows up in the compared list at its
              // place.
              for (QPushButton* button :
                   {mixing->btnAddPgm, mixing->btnAddPFL, mixing->btnAddAux, mixing->btnAddCF, mixing->btnDel})
                buttons << (button ? button->text() : QString());
              EXPECT_EQ(buttons, (QStringList{"+ PGM", "+ PFL", "+ AUX", "+ CF", "Remove"}));

              ASSERT_NE(mixing->PopupMenu1, nullptr);
              QStringList items;
              // Separators are written as "-", so the comparison covers the grouping of the items
              // as well as their order.
              for (QAction* action : mixing->PopupMenu1->actions())
                items << (action->isSeparator() ? QStringLiteral("-") : action->text());
              EXPECT_EQ(items, (QStringList{"Add PFL Bus", "Add PGM Bus", "Add AUX Bus", "Add Clean Feed", "-",
                                            "Remove", "-", "Cut", "Copy", "Paste"}));
              EXPECT_TRUE(form.grab().toImage().save(
                  QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-mixer-mixing-functions.png")));
              form.FileExitExecute(nullptr);
            }),
            0);
}

// The popup's items run the bus actions under their own captions and follow the actions'
// enabling; the talk rows line up, the list keeps its widths and the details show without a
// horizontal scroll bar at the program's own size.
TEST(ReviewMixingPage, PopupItemsRunTheBusActionsAndThePageLinesUp) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = RmfSavedSample(folders);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Mixplan::TVirtualMixerFrm* frame = RmfOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              // The form is made a little lower than the helper left it, from 780 to 750, and the
              // layout is given time to follow before positions are read.
              form.resize(1100, 750);
              QrbTest::Pump();
              // No tab is clicked in this test, so it relies on the frame opening with the mixing
              // page; with another page the cast gives null and the test stops.
              auto* mixing = dynamic_cast<Mixplan::TMixingFrm*>(frame->GetManager()->GetCurrentFrame());
              ASSERT_NE(mixing, nullptr);

              std::vector<int> lefts;
              // The left edges are converted to coordinates of the page, so they can be compared
              // even if the fields have different parents.
              for (QWidget* field : {static_cast<QWidget*>(mixing->Talk1Src), static_cast<QWidget*>(mixing->Talk2Src),
                                     static_cast<QWidget*>(mixing->Talk3Src), static_cast<QWidget*>(mixing->Talk4Src)})
                lefts.push_back(field->mapTo(mixing, QPoint(0, 0)).x());
              // The expected list is the first edge repeated four times, so the fields must agree
              // with each other and not with a fixed position.
              EXPECT_EQ(lefts, std::vector<int>(4, lefts[0])) << "the four talk fields start at one x";
              auto* details = mixing->findChild<QScrollArea*>(QStringLiteral("BusDetails"));
              ASSERT_NE(details, nullptr);
              EXPECT_FALSE(details->horizontalScrollBar()->isVisible()) << "the details fit their pane";
              EXPECT_EQ(mixing->Buses->header()->sectionSize(3), 120);

              QAbstractItemModel* buses = mixing->Buses->model();
              // The number of buses in the sample is not fixed here; adding and undoing are judged
              // against this count.
              const int rows = buses->rowCount();
              // The actions are updated after the selection is cleared, so the enabling read below
              // belongs to an empty selection.
              mixing->Buses->clearSelection();
              mixing->UpdateActions();
              QrbTest::Pump();
              EXPECT_FALSE(mixing->mnuDel->isEnabled()) << "nothing to remove without a selection";
              EXPECT_EQ(mixing->mnuDel->isEnabled(), mixing->btnDel->isEnabled());
              for (QAction* item : {mixing->mnuAddPGM, mixing->mnuAddPFL, mixing->mnuAddAux, mixing->mnuAddCF}) {
                SCOPED_TRACE(item->text().toStdString());
                // Pairs the menu item with the button for the same bus type; the last branch
                // serves the clean feed item.
                QPushButton* button = item == mixing->mnuAddPGM   ? mixing->btnAddPgm
                                      : item == mixing->mnuAddPFL ? mixing->btnAddPFL
                                      : item == mixing->mnuAddAux ? mixing->btnAddAux
                                                                  : mixing->btnAddCF;
                EXPECT_EQ(item->isEnabled(), button->isEnabled()) << "item and button share the enabling";
              }
              // Triggering a disabled action does nothing, so without this check a disabled item
              // would show up later as a missing row with no hint of the cause.
              ASSERT_TRUE(mixing->mnuAddPGM->isEnabled());
              mixing->mnuAddPGM->trigger();
              QrbTest::Pump();
              EXPECT_EQ(buses->rowCount(), rows + 1) << "the item adds a bus";
              // Running the item must not give it the button's short caption: the two share an
              // action's effect and enabling but keep different texts.
              EXPECT_EQ(mixing->mnuAddPGM->text(), QStringLiteral("Add PGM Bus")) << "the item keeps its caption";
              EXPECT_EQ(mixing->btnAddPgm->text(), QStringLiteral("+ PGM"));
              form.Action("ActnUndo")->trigger();
              QrbTest::Pump(20);
              // The page is fetched again after the undo, and the row count is read through its
              // own model instead of the earlier model pointer.
              mixing = dynamic_cast<Mixplan::TMixingFrm*>(frame->GetManager()->GetCurrentFrame());
              ASSERT_NE(mixing, nullptr);
              EXPECT_EQ(mixing->Buses->model()->rowCount(), rows) << "undone";
              // The first and last talk buttons stand for the four; their text must have survived
              // the updates made while adding and undoing.
              for (QPushButton* select : {mixing->Talk1SrcSelect, mixing->Talk4SrcSelect})
                EXPECT_EQ(select->text(), QStringLiteral("Select ...")) << "after the actions' updates";
              EXPECT_TRUE(form.grab().toImage().save(
                  QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-mixer-mixing-default-size.png")));
              form.FileExitExecute(nullptr);
            }),
            0);
}

}  // namespace reviewmixerframetest

// The I/O configuration frame checked from the outside: its controls' captions and the signal
// list's columns, the layout of the embedded modes, a repeated mode keeping its word, the
// second constructor's layout key; and in the running program, reached from a device's
// "I/O Overview" row: the option kinds that follow the browser's and the signal list's
// selection, the unit name taken when the edit is left, and the headroom and analog level
// choices of the unit options, each one undo step.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TIOConfigFrm;

// Builds the I/O configuration frame in two settings and compares what it shows and stores with
// fixed expectations. Two tests create the frame without a parent, drive it through its methods
// and release it with FreeFrame. The other two run the whole program, build a one-device project,
// insert a unit and reach the frame by clicking the tree, so selection and undo take the program's
// own path. The helpers find rows by displayed text or by signal and return an invalid index or
// null when nothing matches. Devices, units and channels are looked up again after undo and after
// edits instead of keeping the earlier pointers.
std::vector<QString> RIOCGroupTitles(QWidget* frame) {
  std::vector<QString> titles;
  for (QGroupBox* box : frame->findChildren<QGroupBox*>()) titles.push_back(box->title());
  return titles;
}

// The titles are collected anew on every call, so a caption changed by SetMode is seen. The search
// covers nested and hidden group boxes too, and the comparison is exact, including case.
bool RIOCHasTitle(QWidget* frame, const QString& title) {
  for (const QString& t : RIOCGroupTitles(frame))
    if (t == title) return true;
  return false;
}

TEST(ReviewIOConfigForm, ControlsAndSignalColumnsCarryTheirCaptions) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  // Created without a parent, so no other widget deletes the frame and the test ends with
  // FreeFrame.
  auto* frame = Mixplan::CreateFrame<TIOConfigFrm>(nullptr);
  frame->resize(900, 500);
  frame->show();
  QrbTest::Pump();

  struct TextCase {
    const char* what;
    QString actual;
    QString expected;
  };
  // The texts are read once, when this table is built, which is after the frame has been shown and
  // the events have run. mnuChange is a submenu, so its caption comes from title() and not from
  // text().
  const std::vector<TextCase> texts{
      {"LblOptionDialog", frame->LblOptionDialog->text(), QStringLiteral("Click here to see more modules")},
      {"Button1", frame->Button1->text(), QStringLiteral("Remove")},
      {"btnAdd", frame->btnAdd->text(), QStringLiteral("Add...")},
      {"AddActn", frame->AddActn->text(), QStringLiteral("Add...")},
      {"DelActn", frame->DelActn->text(), QStringLiteral("Remove")},
      {"PrintActn", frame->PrintActn->text(), QStringLiteral("Print")},
      {"mnuAdd", frame->mnuAdd->text(), QStringLiteral("Add...")},
      {"mnuChange", frame->mnuChange->title(), QStringLiteral("Change Type")},
      {"mnuDelete", frame->mnuDelete->text(), QStringLiteral("Remove")},
      {"sbFIn", frame->sbFIn->text(), QStringLiteral("Input")},
      {"sbFOut", frame->sbFOut->text(), QStringLiteral("Output")},
      {"sbFAudio", frame->sbFAudio->text(), QStringLiteral("Audio")},
      {"sbFLogic", frame->sbFLogic->text(), QStringLiteral("Logic")},
      {"sbFAllPorts", frame->sbFAllPorts->text(), QStringLiteral("Ports")},
      {"sbFUsedOnly", frame->sbFUsedOnly->text(), QStringLiteral("Used")},
      {"sbFUsedOnly hint", frame->sbFUsedOnly->toolTip(), QStringLiteral("Show used audio and logic signals only.")},
  };
  // EXPECT keeps the loop going after a mismatch, so one run reports every wrong caption by its
  // name. Both sides become std::string so that a failure prints readable text.
  for (const TextCase& c : texts) EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString()) << c.what;

  EXPECT_TRUE(RIOCHasTitle(frame, QStringLiteral("Select element")));
  EXPECT_TRUE(RIOCHasTitle(frame, QStringLiteral("Inputs/Outputs")));

  // The signal list's columns, in order.
  const std::vector<QString> columns{QStringLiteral("Tag"),    QStringLiteral("Original Label"),
                                     QStringLiteral("Label"),  QStringLiteral("Stereo"),
                                     QStringLiteral("Info"),   QStringLiteral("Source"),
                                     QStringLiteral("Mute")};
  QAbstractItemModel* signalModel = frame->VST_CTRL_SIGNALS->model();
  ASSERT_NE(signalModel, nullptr);
  // Further columns after the seven are allowed; only the first seven positions are fixed. The
  // check also keeps the headerData calls below inside the model's range.
  ASSERT_GE(signalModel->columnCount(), static_cast<int>(columns.size()));
  for (std::size_t i = 0; i < columns.size(); ++i)
    EXPECT_EQ(signalModel->headerData(static_cast<int>(i), Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
              columns[i].toStdString())
        << "column " << i;

  // No device: nothing to remove.
  EXPECT_FALSE(frame->IsDeleteEnabled());
  Mixplan::FreeFrame(frame);
}

// Mode 5 (in a unit's hardware frame) and mode 2 (the wizard's popup) lay the frame out as
// they are listed; a mode set again keeps the word the frame holds.
TEST(ReviewIOConfigForm, EmbeddedModesLayOutTheFrameAndARepeatedModeKeepsTheWord) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  // Made with new so that the layout key can be passed to the constructor; AfterConstruction is
  // then called by hand before anything else touches the frame.
  auto* frame = new TIOConfigFrm(nullptr, L"THWDefIOCfg");
  frame->AfterConstruction();
  EXPECT_EQ(frame->GetLayoutKey(), L"THWDefIOCfg");
  // Starting in mode 1 matters for the steps below: SetMode ignores the mode already set, so 5, 2
  // and finally 1 are each a real change.
  EXPECT_EQ(frame->GetMode(), 1);
  // Wider than the 700 expected later, so that width can only come from the mode and not from the
  // starting size.
  frame->resize(1000, 500);
  frame->show();
  QrbTest::Pump();

  frame->SetMode(5);
  QrbTest::Pump();
  EXPECT_TRUE(RIOCHasTitle(frame, QStringLiteral("Unit Ports"))) << "the browse group's caption in mode 5";
  EXPECT_EQ(frame->Panel3->width(), 320);
  EXPECT_EQ(frame->width(), 700);
  EXPECT_FALSE(frame->Panel4->isVisible());
  EXPECT_FALSE(frame->PanelButtons->isVisible());

  // Goes from mode 5 straight to mode 2 without passing through mode 1, so whatever mode 5 left
  // behind must not disturb the layout checked here.
  frame->SetMode(2);
  QrbTest::Pump();
  EXPECT_EQ(frame->width(), 700);
  EXPECT_FALSE(frame->Panel3->isVisible());
  const std::uint32_t fixed = Mixplan::kIOFilterAudio | Mixplan::kIOFilterLogic | Mixplan::kIOFilterIn | Mixplan::kIOFilterOut;
  // An exact comparison: the four bits are set and no other, so the tool bar's bit must be absent
  // in this mode.
  EXPECT_EQ(frame->GetFilterWord(), fixed);
  // A changed word, then mode 2 again: the mode is the current one, so nothing changes.
  frame->SetFilterWord(Mixplan::kIOFilterAudio | Mixplan::kIOFilterOut);
  // If the mode were applied again, the word would return to the four fixed bits and bring In and
  // Logic back. Audio and Out alone prove that the call did nothing.
  frame->SetMode(2);
  EXPECT_EQ(frame->GetFilterWord(), Mixplan::kIOFilterAudio | Mixplan::kIOFilterOut);
  // The signal list's controller keeps a filter of its own, which has to hold the same word as the
  // frame.
  EXPECT_EQ(frame->SignalsController()->GetSignalFilter(), Mixplan::kIOFilterAudio | Mixplan::kIOFilterOut);

  // Mode 1 takes that word with the tool bar's bit and shows the tool bar with Panel3 200 wide.
  frame->SetMode(1);
  QrbTest::Pump();
  EXPECT_EQ(frame->GetFilterWord(), Mixplan::kIOFilterAudio | Mixplan::kIOFilterOut | Mixplan::kIOFilterToolBar);
  EXPECT_TRUE(frame->ToolBar1->isVisible());
  EXPECT_TRUE(frame->PanelButtons->isVisible());
  EXPECT_EQ(frame->Panel3->width(), 200);
  // The buttons mirror the word carried over from mode 2: Audio and Out are set and thus checked,
  // In and Logic are clear and thus unchecked.
  EXPECT_TRUE(frame->sbFAudio->isChecked());
  EXPECT_TRUE(frame->sbFOut->isChecked());
  EXPECT_FALSE(frame->sbFIn->isChecked());
  EXPECT_FALSE(frame->sbFLogic->isChecked());
  Mixplan::FreeFrame(frame);
}

// ---- the running program

QModelIndex RIOCTreeRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text,
                             int depth = 2) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  // Expanded first, with the events run, so that any rows appearing on expansion are there before
  // they are counted.
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  // The direct children are compared before any of them is searched deeper, so a match on the
  // nearer level wins.
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  // Depth counts the levels still to search. With the default 2, the children are compared here
  // and the grandchildren in the call with depth 1, which goes no deeper.
  if (depth > 1)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = RIOCTreeRowBelow(tree, model.index(row, 0, parent), text, depth - 1);
      if (found.isValid()) return found;
    }
  return {};
}

// Searches depth first without a depth limit and returns the first row whose text in column 0
// matches. Rows passed on the way stay expanded, so the hit has a place on screen to click. A
// valid parent limits the search to the rows below it; the default one starts at the root, which
// is no row and is not expanded.
QModelIndex RIOCViewRow(QTreeView* view, const QString& text, const QModelIndex& parent = {}) {
  QAbstractItemModel* model = view->model();
  if (parent.isValid()) view->expand(parent);
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == text) return index;
    view->expand(index);
    const QModelIndex below = RIOCViewRow(view, text, index);
    if (below.isValid()) return below;
  }
  return {};
}

// Takes the first net device of the active project, so a project must already be built. Callers
// use it again after an undo to get the current object. The result is null if that entry is no
// IBaseDevice.
Mpd_ns::IBaseDevice* RIOCDevice(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// Sends a real mouse click to the middle of the cell. The row is scrolled into view first because
// visualRect is empty for a row that isn't visible, and the click goes to the viewport because the
// rectangle is in its coordinates. A failed assertion leaves this helper only, not the calling
// test.
void RIOCClickRow(QTreeView* view, const QModelIndex& index) {
  ASSERT_TRUE(index.isValid());
  view->scrollTo(index);
  QrbTest::Pump();
  const QRect rect = view->visualRect(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QrbTest::Pump();
}

// Reads the stored value from the channel, independent of what the combo box shows. 1000 stands
// for "no channel found": it lies outside the -30 to 0 the list offers, so it can't pass for a
// chosen level.
std::int32_t RIOCFirstAnalogInputHeadroom(Mpd_ns::IIOUnit* unit) {
  Bo_ns::TObjectsList inputs(nullptr, L"RIOCInputs");
  unit->ListPortSignals(0, 0x40000001u, inputs);
  if (!inputs.Count()) return 1000;
  auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(inputs.GetItem(0).GetMPObject());
  std::int32_t value = 1000;
  if (channel) channel->GetPlainField(L"Headroom", value);
  return value;
}

// The steps share one program run and build on each other. Each rename or headroom change is
// undone before the next step, which looks the unit up as "Rack A" again.
TEST(ReviewIOConfigProgram, OptionKindsFollowTheSelectionAndUnitOptionsAreEditedAndUndone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // An assertion that fails inside this function leaves only the function; RunProgram still
  // returns and the exit code is checked after it.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = RIOCDevice(form);
    ASSERT_NE(device, nullptr);
    // 40 is the number by which GetIOUnit finds this unit in all later steps.
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 40, L"Rack A"), nullptr);
    // The project and the unit were added by direct calls, so the tree is refreshed before its
    // rows are searched.
    tree->Refresh();
    form.resize(1300, 760);
    form.show();
    form.activateWindow();
    // The later steps depend on keyboard focus and on focus leaving an edit, and Qt delivers these
    // only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const QModelIndex deviceRow = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
    ASSERT_TRUE(deviceRow.isValid());
    const QModelIndex overview = RIOCTreeRowBelow(*tree, deviceRow, L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    RIOCClickRow(tree->Tree(), overview);
    auto* frame = dynamic_cast<TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TUnitOptionsFrm* options = frame->UnitOptions();
    QTreeView* units = frame->VST_CTRL_UNITB;

    // A unit: option kind 2, the unit options bound to the browser.
    const QModelIndex rack = RIOCViewRow(units, QStringLiteral("Rack A"));
    RIOCClickRow(units, rack);
    EXPECT_EQ(frame->GetOptionKind(), 2);
    EXPECT_TRUE(options->isVisible());
    // The browser's controller is cast to the base class first, so that two pointers of the same
    // type are compared.
    EXPECT_EQ(options->GetController(), static_cast<Qrbobjedit::TQRBEditCtrlOUnitBase*>(frame->BrowseController()));
    EXPECT_EQ(options->EditName->maxLength(), 16);
    EXPECT_EQ(options->LinkName->maxLength(), 16);

    // A port: option kind 3, the unit options hidden and unbound.
    RIOCClickRow(units, RIOCViewRow(units, QStringLiteral("XLR 1"), rack));
    EXPECT_EQ(frame->GetOptionKind(), 3);
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(options->GetController(), nullptr);

    // A signal clicked in the signal list: option kind 4, the unit options still hidden.
    RIOCClickRow(units, RIOCViewRow(units, QStringLiteral("Rack A")));
    // The port had been selected, so the unit is chosen again first; the signal click below then
    // has to change the kind from 2 to 4.
    EXPECT_EQ(frame->GetOptionKind(), 2);
    QTreeView* signalView = frame->VST_CTRL_SIGNALS;
    ASSERT_GT(signalView->model()->rowCount(), 0);
    // Column 2 is "Label" in the column order checked by the first test.
    RIOCClickRow(signalView, signalView->model()->index(0, 2));
    EXPECT_EQ(frame->GetOptionKind(), 4);
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(options->GetController(), nullptr);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-ioconfig-signal.png")));

    // Back to the unit; the name typed and the edit left (no Enter): renamed, one undo step.
    RIOCClickRow(units, RIOCViewRow(units, QStringLiteral("Rack A")));
    ASSERT_EQ(frame->GetOptionKind(), 2);
    ASSERT_TRUE(options->isVisible());
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(40);
    ASSERT_NE(unit, nullptr);
    options->EditName->setFocus();
    // With the old name selected, typing replaces it; otherwise the new text would be added to
    // "Rack A".
    options->EditName->selectAll();
    QTest::keyClicks(options->EditName, "Rack B");
    // Moving the focus to the browser is what leaves the edit; no Enter key is sent.
    units->setFocus();
    QrbTest::Pump();
    EXPECT_EQ(unit->AsMPO()->AsEO()->GetName(), L"Rack B") << "the name is taken when the edit is left";
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));
    QApplication::setActiveWindow(&form);
    // The focus is put on the browser because a line edit handles Ctrl+Z itself and would undo its
    // own typing instead of the program's step.
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The device and unit are fetched again, since the pointers from before the undo are not
    // relied on.
    device = RIOCDevice(form);
    unit = device->GetIOUnit(40);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->AsMPO()->AsEO()->GetName(), L"Rack A");

    // Headroom: "%d dB" items; the one chosen is the unit's and is selected when shown again.
    RIOCClickRow(units, RIOCViewRow(units, QStringLiteral("Rack A")));
    ASSERT_TRUE(options->isVisible());
    QComboBox* headroom = options->cbHeadroom250;
    ASSERT_GT(headroom->count(), 12);
    EXPECT_EQ(headroom->itemText(0), QStringLiteral("0 dB"));
    EXPECT_EQ(headroom->itemText(12), QStringLiteral("12 dB"));
    EXPECT_EQ(headroom->itemData(12).toInt(), 12);
    const int headroomBefore = headroom->currentIndex();
    // If 12 dB were already set, choosing it would change nothing and the undo check would prove
    // nothing.
    ASSERT_NE(headroomBefore, 12);
    headroom->setCurrentIndex(12);
    // setCurrentIndex doesn't emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    emit headroom->activated(12);
    QrbTest::Pump();
    // Loads the panel from the unit again, so the text checked next is the stored value and not
    // merely what was left in the combo box.
    options->UpdatePanels(device->GetIOUnit(40), true);
    EXPECT_EQ(options->cbHeadroom250->currentText(), QStringLiteral("12 dB"));
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));
    QApplication::setActiveWindow(&form);
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    device = RIOCDevice(form);
    options->UpdatePanels(device->GetIOUnit(40), true);
    EXPECT_EQ(options->cbHeadroom250->currentIndex(), headroomBefore) << "undo restores the headroom";

    // Analog level, when the part lists it: -30 .. 0 dB, the chosen value on the channels.
    QWidget* analogPanel = options->findChild<QWidget*>(QStringLiteral("UOP_AnalogLevel"));
    // A part without this panel, or with an empty level list, skips the checks and the test still
    // passes.
    if (analogPanel) {
      options->PanelShown(analogPanel);
      QComboBox* analog = options->cbAnalogLevel;
      if (analog->count() > 0) {
        // -30 to 0 inclusive makes 31 entries, and entry i holds i - 30. Index 20, chosen below,
        // is therefore -10 dB.
        EXPECT_EQ(analog->count(), 31) << "equal levels: no \"(various)\"";
        EXPECT_EQ(analog->itemData(0).toInt(), -30);
        EXPECT_EQ(analog->itemData(30).toInt(), 0);
        analog->setCurrentIndex(20);
        emit analog->activated(20);
        QrbTest::Pump();
        EXPECT_EQ(RIOCFirstAnalogInputHeadroom(RIOCDevice(form)->GetIOUnit(40)), -10)
            << form.Action("ActnUndo")->text().toStdString();
        // The level travels as an unsigned byte: -10 becomes 246 with the same bits. The channels
        // already hold -10 here, and the call must report success all the same.
        EXPECT_TRUE(frame->BrowseController()->SetAnalogLevel(static_cast<std::uint8_t>(static_cast<std::int8_t>(-10))))
            << "the browser's own level action";
        options->UpdatePanels(RIOCDevice(form)->GetIOUnit(40), true);
        options->PanelShown(analogPanel);
        EXPECT_EQ(options->cbAnalogLevel->currentData().toInt(), -10) << "the level chosen is the one shown again";
      }
    }
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- drops on the signal list of the frame

Bo_ns::IQRBEditObject* RIOCRowOf(Mp_ctrls::TQRBEditCtrlIOUnitSignals* signalList, Mpd_ns::IMPObject* signal) {
  // Rows are the list's own elements, so each one's signal is compared and not the row itself. A
  // signal that isn't listed gives null.
  for (std::uint32_t i = 0; i < signalList->GetElementCount(nullptr, false, false); ++i)
    if (Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(signalList->GetElementAt(nullptr, i)) == signal)
      return signalList->GetElementAt(nullptr, i);
  return nullptr;
}

// Lists the unit's signals for the filter and returns the one at the index. An index past the end,
// or an entry that is no TIOChannel, gives null.
Mpd_ns::TIOChannel* RIOCChannel(Mpd_ns::IIOUnit* unit, std::uint32_t filter, std::uint32_t index = 0) {
  Bo_ns::TObjectsList list(nullptr, L"RIOCChannels");
  unit->ListPortSignals(0, filter, list);
  return list.Count() > index ? dynamic_cast<Mpd_ns::TIOChannel*>(list.GetItem(index).GetMPObject()) : nullptr;
}

// The channel made stereo through the signal list's Stereo cell.
void RIOCMakeStereo(Mp_ctrls::TQRBEditCtrlIOUnitSignals* signalList, Mpd_ns::TIOChannel* channel) {
  Bo_ns::IQRBEditObject* row = RIOCRowOf(signalList, channel);
  ASSERT_NE(row, nullptr);
  // Columns count from 0, so 3 is "Stereo". A channel that is already stereo is left alone, which
  // lets the helper be used whatever format the unit starts with.
  if (signalList->GetFieldText(row, 3) == L"Stereo") return;
  ASSERT_TRUE(signalList->CanEditCell(row, 3)) << "the channel offers a format choice";
  signalList->ApplyCellEdit(row, 3, L"Stereo");
  QrbTest::Pump();
  // The row is looked up again because the edit may have rebuilt the list.
  row = RIOCRowOf(signalList, channel);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(signalList->GetFieldText(row, 3), L"Stereo");
}

// The frame drops a right sub-channel as a whole stereo pair, whatever side the drag names;
// a drag of two objects is refused and changes nothing.
TEST(ReviewIOConfigDrop, ARightSubChannelWithLeftSourceFillsBothSidesAndTwoObjectsAreRefused) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = RIOCDevice(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, 1201, 50, L"AES rack"), nullptr);
    tree->Refresh();
    form.resize(1300, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QModelIndex overview = RIOCTreeRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"I/O Overview");
    RIOCClickRow(tree->Tree(), overview);
    auto* frame = dynamic_cast<TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    RIOCClickRow(frame->VST_CTRL_UNITB, RIOCViewRow(frame->VST_CTRL_UNITB, QStringLiteral("AES rack")));
    Mp_ctrls::TQRBEditCtrlIOUnitSignals* signalList = frame->SignalsController();
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(50);
    ASSERT_NE(unit, nullptr);
    Mpd_ns::TIOChannel* input = RIOCChannel(unit, 0x40000001u);
    Mpd_ns::TIOChannel* output = RIOCChannel(unit, 0x80000001u);
    ASSERT_TRUE(input && output);
    RIOCMakeStereo(signalList, input);
    RIOCMakeStereo(signalList, output);
    // Both channels are fetched again after the format change, before their sub-channels are read.
    input = RIOCChannel(unit, 0x40000001u);
    output = RIOCChannel(unit, 0x80000001u);
    ASSERT_TRUE(input && output);
    Mpd_ns::TAudioID left = input->GetAudioID(0);
    Mpd_ns::TAudioID right = input->GetAudioID(1);
    ASSERT_TRUE(left.IsAssigned());
    ASSERT_TRUE(right.IsAssigned());
    ASSERT_FALSE(left == right) << "a stereo input has two sub-channels";

    // Two objects: refused, nothing assigned.
    Bo_ns::IQRBEditObject* outputRow = RIOCRowOf(signalList, output);
    ASSERT_NE(outputRow, nullptr);
    {
      Mpd_ns::TAudioID second = input->GetAudioID(0);
      Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
      // The source objects are local variables of this test, so the drag must not own and delete
      // them.
      drag.SetFlags(Qrbobjedit::edo_OwnedSrcObjects, false);
      drag.AddSrcObject(right.AsEditObject(), false, nullptr);
      drag.AddSrcObject(second.AsEditObject(), false, nullptr);
      drag.AddHitObject(outputRow, false, 0, nullptr);
      // Only the query runs for this drag; its answer is left in Accept and no drop follows.
      signalList->QueryDropHandler(&drag);
      EXPECT_FALSE(drag.Accept) << "a drag of two objects";
    }
    // Both sides being empty here also means that the sources found after the second drag can only
    // come from that drop.
    EXPECT_FALSE(output->GetSubChannelSource(0).IsAssigned());
    EXPECT_FALSE(output->GetSubChannelSource(1).IsAssigned());

    // The right sub-channel with "LEFTSOURCE": the frame drops it as the pair.
    {
      // A fresh drag object, so neither the two sources nor the answer of the refused drag carry
      // over.
      Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
      drag.SetFlags(Qrbobjedit::edo_OwnedSrcObjects, false);
      drag.AddSrcObject(right.AsEditObject(), false, nullptr);
      drag.AddHitObject(outputRow, false, 0, nullptr);
      drag.SetParam(L"LEFTSOURCE", true);
      signalList->QueryDropHandler(&drag);
      // The drop is carried out only after the query has accepted it, the same order a real drag
      // follows.
      ASSERT_TRUE(drag.Accept);
      signalList->DoDragDrop(&drag, 0, 0);
    }
    QrbTest::Pump();
    output = RIOCChannel(RIOCDevice(form)->GetIOUnit(50), 0x80000001u);
    ASSERT_NE(output, nullptr);
    // Only the right sub-channel was dragged, so finding the left one on side 0 shows that the
    // frame completed the pair, and the right one stays on side 1 despite "LEFTSOURCE".
    EXPECT_EQ(output->GetSubChannelSource(0).GetValue(), left.GetValue()) << "left: the pair's sub-channel 0";
    EXPECT_EQ(output->GetSubChannelSource(1).GetValue(), right.GetValue()) << "right: the pair's sub-channel 1";
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

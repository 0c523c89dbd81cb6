// The port and signal options of the I/O configuration frame in the running program, reached from
// a device's "I/O Overview" row: the DIO-8's network port lists its compatible ports, one is
// connected with the Connect button and Ctrl+Z takes it back; "AES in 1" shows its panels and a
// "Sample Rate Converter" choice is one undo step; saved and opened again, the connection stays.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/IOOptionsFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PortOptionsFrm.h"
#include "Mixplan/PropertyFrm.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "Mixplan/XMLGUIFrm.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "QRBData/BVVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlOUnitConnect.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;

// Both numbers go to InsertSampleUnit as the kind of unit to insert; the first test gives those
// units the labels "Wide" and "Digital" and finds the second one in the unit list by that label.
constexpr std::uint32_t kMOFAIO16 = 1102;
constexpr std::uint32_t kMOFDIO8 = 1201;

// Searches level by level: all direct children of the parent are compared first, and deeper rows
// only when none of them matches. The default depth of 2 covers children and grandchildren. The
// parent is expanded and events are pumped before rows are counted, so rows that the tree adds on
// expansion are seen. An invalid index means nothing was found; branches looked into stay
// expanded.
QModelIndex MOFRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 2) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  // A second pass, so that a nearer row wins over a deeper one with the same text. With depth 2
  // each child is searched with depth 1, which compares its children and goes no further.
  if (depth > 1)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = MOFRowBelow(tree, model.index(row, 0, parent), text, depth - 1);
      if (found.isValid()) return found;
    }
  return {};
}

// Depth-first search with no depth limit, comparing the display text of column 0. The first match
// from the top wins, even if it lies deeper than a later one. An invalid parent, which is also the
// default, means the whole view, so a caller who wants only one branch must pass a valid index.
// Returns an invalid index when no row matches.
QModelIndex MOFViewRow(QTreeView* view, const QString& text, const QModelIndex& parent = {}) {
  QAbstractItemModel* model = view->model();
  if (parent.isValid()) view->expand(parent);
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == text) return index;
    // Expanded before the search goes down, so that a row found below has open ancestors and thus
    // a place on screen that MOFClickRow can click.
    view->expand(index);
    const QModelIndex below = MOFViewRow(view, text, index);
    if (below.isValid()) return below;
  }
  return {};
}

// Sends a real mouse click to the middle of the cell, so the selection takes the same path as a
// user's. The click goes to the viewport, since that is the widget of an item view that receives
// mouse events. A failed assertion here leaves only this helper: the test is marked as failed, but
// the caller runs on.
void MOFClickRow(QTreeView* view, const QModelIndex& index) {
  ASSERT_TRUE(index.isValid());
  // visualRect is in viewport coordinates, so a row scrolled out of sight would give a point
  // outside the viewport and the click would miss it.
  view->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
  QrbTest::Pump();
}

// The first network device of the active project, or null if the entry is not a device. A project
// must be active, as its pointer is used unchecked. The first test asks again after an undo and
// after an open instead of relying on its earlier pointer.
Mpd_ns::IBaseDevice* MOFDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// Puts the far end of a port into one text that can be compared before and after a save: a peer
// with ID 12 connected at its port 1 gives "12:1". No device, no such unit and no peer all give
// "-", so a test that expects "-" can't tell these cases apart.
std::wstring MOFPeer(Mpd_ns::IBaseDevice* device, std::uint16_t unit, std::uint32_t port) {
  Mpd_ns::IIOUnit* holder = device ? device->GetIOUnit(unit) : nullptr;
  std::uint32_t peerPort = 0;
  Mpd_ns::IIOUnit* peer = holder ? holder->GetPeerAtPort(port, peerPort) : nullptr;
  return peer ? std::to_wstring(peer->AsMPO()->AsBO()->GetID()) + L":" + std::to_wstring(peerPort) : L"-";
}

// The key press needs an active window and a focused widget to reach the program's undo. The
// caller picks the widget: one that handles Ctrl+Z itself, such as a QLineEdit with its own text
// undo, would keep the key for itself, which is why the tests pass the unit list.
void MOFUndo(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

TEST(MixplanOptionFrames, APortIsConnectedAndASignalOptionChosenUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  // The scripted answers and file names are set up before the program starts and outlive the whole
  // run, because the lambda below refers to them while the main form is in use.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("options.qp9").string());
  // The steps run inside the lambda with the program's main form. An ASSERT that fails there
  // returns from the lambda only, so RunProgram still comes back and the exit code is checked in
  // any case.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = MOFDevice(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, kMOFAIO16, 31, L"Wide"), nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, kMOFDIO8, 32, L"Digital"), nullptr);
    // The units were inserted straight into the project's data, so the tree is refreshed before
    // its rows are searched.
    tree->Refresh();
    form.resize(1300, 760);
    form.show();
    form.activateWindow();
    // Focus and key presses depend on the window being active; without this wait the later Ctrl+Z
    // could go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // trigger() emits the action's signal at once, so the file name has to be in the list
    // beforehand. Saving at this point also means that a later "Project modified" comes from the
    // step under test and not from building the project.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    const QModelIndex deviceRow = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
    ASSERT_TRUE(deviceRow.isValid());
    const QModelIndex overview = MOFRowBelow(*tree, deviceRow, L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    MOFClickRow(tree->Tree(), overview);
    // The click must have brought up the I/O configuration frame; with another kind of frame
    // active the cast gives null and the test stops here.
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QTreeView* units = frame->VST_CTRL_UNITB;

    // The DIO-8's network port: its compatible ports listed under "Compatible Ports".
    const QModelIndex digital = MOFViewRow(units, QStringLiteral("Digital"));
    // Checked before it serves as a parent: an invalid index would widen the next search to the
    // whole view, where the "NET" row of another unit could be found.
    ASSERT_TRUE(digital.isValid());
    MOFClickRow(units, digital);
    MOFClickRow(units, MOFViewRow(units, QStringLiteral("NET"), digital));
    // The option kind tells which options the frame shows for the selection: 3 goes with the port
    // options here, 4 with the signal options further down.
    ASSERT_EQ(frame->GetOptionKind(), 3);
    Mixplan::TPortOptionsFrm* port = frame->PortOptions();
    ASSERT_TRUE(port->isVisible());
    // The whole list is compared, so the number of panels and their order matter too; a panel
    // added to the port options has to be added here.
    EXPECT_EQ(port->ShownPanelNames(), (std::vector<std::wstring>{L"UPO_Name", L"UPO_EditConnect"}));
    QTreeView* compatible = port->VSTCmpIdts;
    ASSERT_TRUE(compatible->isVisible());
    ASSERT_GT(compatible->model()->rowCount(), 1);
    // Kept before connecting, so that the label can be checked against the chosen entry whatever
    // the list holds afterwards.
    const QString first = compatible->model()->data(compatible->model()->index(0, 0)).toString();
    EXPECT_FALSE(first.isEmpty());

    // One chosen and connected with the button: one undo step, Ctrl+Z takes it back.
    MOFClickRow(compatible, compatible->model()->index(0, 0));
    // A disabled button ignores mouse clicks, so a failure here is told apart from a connection
    // that did not work.
    ASSERT_TRUE(port->sbtnCon->isEnabled());
    QTest::mouseClick(port->sbtnCon, Qt::LeftButton);
    QrbTest::Pump();
    // Unit 32 is the number "Digital" was inserted with. The text is kept for two later
    // comparisons: after connecting a second time and after the file is opened again.
    const std::wstring connected = MOFPeer(device, 32, 1);
    EXPECT_NE(connected, L"-");
    EXPECT_EQ(port->LblConnected->text(), QStringLiteral("Connected to: ") + first);
    EXPECT_TRUE(port->sbtnDCon->isEnabled());
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The window is also saved as a picture, and a picture that can't be written fails the test.
    // QRB_TEST_OUTPUT_DIR has to be a string literal, since it is joined with the file name when
    // compiled.
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-options-port.png")));
    MOFUndo(form, units);
    // Fetched again rather than kept across the undo, so the check reads the device that the
    // project holds now.
    device = MOFDevice(form);
    EXPECT_EQ(MOFPeer(device, 32, 1), L"-");
    EXPECT_EQ(port->LblConnected->text(), QStringLiteral("Connected to: (not connected)"));
    // Connected again for the save.
    MOFClickRow(units, MOFViewRow(units, QStringLiteral("NET"), MOFViewRow(units, QStringLiteral("Digital"))));
    ASSERT_EQ(frame->GetOptionKind(), 3);
    ASSERT_GT(compatible->model()->rowCount(), 0);
    MOFClickRow(compatible, compatible->model()->index(0, 0));
    QTest::mouseClick(port->sbtnCon, Qt::LeftButton);
    QrbTest::Pump();
    // The same first entry must lead to the same peer and port as before the undo.
    EXPECT_EQ(MOFPeer(device, 32, 1), connected);

    // "AES in 1": its panels; another converter choice is one undo step.
    MOFClickRow(units, MOFViewRow(units, QStringLiteral("Digital")));
    Mp_ctrls::TQRBEditCtrlIOUnitSignals* signalList = frame->SignalsController();
    // -1 stands for not found and also keeps the loop running; the first signal with the label
    // ends it. Elements without a signal give null and are passed over.
    std::int32_t aesRow = -1;
    for (std::uint32_t i = 0; i < signalList->GetElementCount(nullptr, false, false) && aesRow < 0; ++i) {
      Mpd_ns::IMPObject* signal = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(signalList->GetElementAt(nullptr, i));
      if (signal && signal->GetHWLabel() == L"AES in 1") aesRow = static_cast<std::int32_t>(i);
    }
    ASSERT_GE(aesRow, 0);
    QTreeView* signalView = frame->VST_CTRL_SIGNALS;
    // The element's position in the list is used as the row number in the view, so both must keep
    // the same order with no extra rows between them.
    MOFClickRow(signalView, signalView->model()->index(aesRow, 2));
    ASSERT_EQ(frame->GetOptionKind(), 4);
    Mixplan::TIOOptionsFrm* signalOptions = frame->IOOptions();
    ASSERT_TRUE(signalOptions->isVisible());
    EXPECT_EQ(signalOptions->ShownPanelNames(), (std::vector<std::wstring>{L"IOP_Info", L"IOP_Label", L"IOP_SRC",
                                                                           L"IOP_DigiMode", L"IOP_Dither",
                                                                           L"IOP_DigiOutMode"}));
    Mpd_ns::IMPObject* aes = signalOptions->GetCurrentObject();
    ASSERT_NE(aes, nullptr);
    // The new value is always unlike the old one: 0 becomes 1, and anything else, say 3, becomes
    // 0. The entry is looked up by its data and not by its position, as the two need not agree.
    const std::int32_t before = aes->AsPM()->GetPropertyInt32(L"SRC");
    QComboBox* src = signalOptions->cbSrc;
    const int other = src->findData(before == 0 ? 1 : 0);
    ASSERT_GE(other, 0);
    src->setCurrentIndex(other);
    // QComboBox emits activated only when a user picks an entry, not when setCurrentIndex is
    // called, so the signal is sent by hand to run what is connected to it.
    emit src->activated(other);
    QrbTest::Pump();
    EXPECT_EQ(aes->AsPM()->GetPropertyInt32(L"SRC"), before == 0 ? 1 : 0);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-options-signal.png")));
    MOFUndo(form, units);
    EXPECT_EQ(aes->AsPM()->GetPropertyInt32(L"SRC"), before);

    // Saved and opened again: the connection stays.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project takes the place of the saved one, so what is checked after the open comes from
    // the file and not from objects still in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    device = MOFDevice(form);
    ASSERT_NE(device, nullptr);
    // The text holds the peer's ID as well as its port, so both have to come through the file
    // unchanged.
    EXPECT_EQ(MOFPeer(device, 32, 1), connected);
  });
  EXPECT_EQ(exitCode, 0);
}

// The first of the unit's property words, in which the test looks for single bits. The device is
// looked up on each call, so the function can be used across undo and open. 0xDEADBEEF is returned
// when there is no device, no unit, no word list of the expected type or an empty one.
std::uint32_t MOFWord(TMPMainForm& form, std::uint16_t unit) {
  Mpd_ns::IBaseDevice* device = MOFDevice(form);
  Mpd_ns::IIOUnit* holder = device ? device->GetIOUnit(unit) : nullptr;
  auto* words = holder ? dynamic_cast<Bo_ns::TBVVector<unsigned int>*>(holder->GetPropertyWords()) : nullptr;
  return words && words->Size() > 0 ? (*words)[0] : 0xDEADBEEFu;
}

// The first control of that kind in the property group; null when the group is not shown.
template <class T>
T* MOFControl(Mixplan::TUnitOptionsFrm& options, const wchar_t* group) {
  // The groups are found by name. findChild searches all levels below the group's box and gives
  // null if it holds no such control, so null can mean a missing group or a missing control.
  const auto& groups = options.PropertyFrm->Groups();
  const auto found = groups.find(group);
  return found == groups.end() ? nullptr : found->second.box->findChild<T*>();
}

// The AIO-8's unit options show its bit-field properties: a tick of "Phantom power" marks the
// project modified and Ctrl+Z takes it back; a ticked power and a chosen "Rack position" stay
// through a save and an open.
TEST(MixplanOptionFrames, TheAIO8sPropertiesAreTickedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("properties.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = MOFDevice(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    tree->Refresh();
    form.resize(1300, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The starting point for the check after the tick: the save must have cleared the modified
    // state, or the later text would prove nothing.
    EXPECT_NE(form.StatusPanelText(1), QStringLiteral("Project modified"));

    const QModelIndex overview = MOFRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    MOFClickRow(tree->Tree(), overview);
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QTreeView* units = frame->VST_CTRL_UNITB;
    MOFClickRow(units, MOFViewRow(units, QStringLiteral("Stage")));
    Mixplan::TUnitOptionsFrm* options = frame->UnitOptions();
    ASSERT_TRUE(options->isVisible());
    const std::vector<std::wstring> shown = options->ShownPanelNames();
    EXPECT_NE(std::find(shown.begin(), shown.end(), L"UOP_Props"), shown.end());
    // In Line mode the phantom power, a property of the microphone block, is not offered; the
    // "Mic" operation mode offers it.
    EXPECT_EQ(MOFControl<QCheckBox>(*options, L"Inputs"), nullptr);
    QComboBox* modes = options->cbModes;
    ASSERT_TRUE(modes->isVisible());
    // Matched by part of the text, so the entry may hold more words than "Mic"; findText gives -1
    // when none fits.
    const int mic = modes->findText(QStringLiteral("Mic"), Qt::MatchContains);
    ASSERT_GE(mic, 0);
    modes->setCurrentIndex(mic);
    emit modes->activated(mic);
    QrbTest::Pump();
    ASSERT_EQ(device->GetIOUnit(30)->GetModeBits(), 0x5u);
    // The unit list reads the changed unit again and lets go of its row: the unit is chosen again.
    MOFClickRow(units, MOFViewRow(units, QStringLiteral("Stage")));
    auto* phantom = MOFControl<QCheckBox>(*options, L"Inputs");
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(phantom->text(), QStringLiteral("Phantom power"));
    EXPECT_TRUE(phantom->isVisible());
    EXPECT_FALSE(phantom->isChecked());
    auto* rack = MOFControl<Qrb_ctrls::TQRBComboBox>(*options, L"Mounting");
    ASSERT_NE(rack, nullptr);
    EXPECT_TRUE(rack->isVisible());
    EXPECT_EQ(rack->toolTip(), QStringLiteral("Rack position"));
    EXPECT_EQ(options->PropertyFrm->Groups().at(L"Mounting").box->title(), QStringLiteral("Mounting"));
    // Read after the change of mode, so the comparisons below cover only what the tick and the
    // rack choice do to the word.
    const std::uint32_t before = MOFWord(form, 30);

    // A tick: bit 0 set, the project modified; Ctrl+Z clears the bit and the tick.
    QTest::mouseClick(phantom, Qt::LeftButton, Qt::NoModifier, QPoint(8, phantom->height() / 2));
    QrbTest::Pump();
    EXPECT_EQ(MOFWord(form, 30), before | 1u);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-options-properties.png")));
    MOFUndo(form, units);
    EXPECT_EQ(MOFWord(form, 30), before);
    // The unit's options read again show the tick cleared.
    MOFClickRow(units, MOFViewRow(units, QStringLiteral("Stage")));
    // The control is looked up again after the unit is selected, because the options may have
    // built their groups anew and the earlier pointer may no longer be the one on screen.
    phantom = MOFControl<QCheckBox>(*options, L"Inputs");
    ASSERT_NE(phantom, nullptr);
    EXPECT_FALSE(phantom->isChecked());

    // Ticked again and "Bottom" chosen (2 at bit 4), then saved and opened again.
    QTest::mouseClick(phantom, Qt::LeftButton, Qt::NoModifier, QPoint(8, phantom->height() / 2));
    QrbTest::Pump();
    rack = MOFControl<Qrb_ctrls::TQRBComboBox>(*options, L"Mounting");
    ASSERT_NE(rack, nullptr);
    const int bottom = rack->findText(QStringLiteral("Bottom"));
    ASSERT_GE(bottom, 0);
    rack->setCurrentIndex(bottom);
    emit rack->activated(bottom);
    QrbTest::Pump();
    // 0x71 covers bit 0 and bits 4 to 6. Both fields are cleared and then set to 1 and 2, and all
    // other bits must stay as they were. For example, 0x90 becomes 0x80 after the mask and 0xA1
    // with the new values.
    const std::uint32_t chosen = (before & ~0x71u) | 1u | (2u << 4);
    EXPECT_EQ(MOFWord(form, 30), chosen);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(MOFWord(form, 30), chosen);
  });
  EXPECT_EQ(exitCode, 0);
}

// The fader channel of the unit's channel "Line 1" of unit 30; null without one.
Mpd_ns::IFaderCh* MOFFaderOfLine1(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = MOFDevice(form);
  Mpd_ns::IIOUnit* unit = device ? device->GetIOUnit(30) : nullptr;
  if (!unit) return nullptr;
  Bo_ns::TObjectsList channels(nullptr, L"MOFChannels");
  unit->ListPortSignals(0, 0x40000001u, channels);
  for (std::uint32_t i = 0; i < channels.Count(); ++i) {
    // The list can hold objects that are not channels; the cast gives null for them and they are
    // skipped.
    auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels.GetItem(i).GetMPObject());
    if (channel && channels.GetItem(i).GetMPObject()->GetHWLabel() == L"Line 1")
      return device->GetAudio()->FindFaderChOfChannel(channel);
  }
  return nullptr;
}

// The AIO-8's "Line 1" in the signal list: "Add to Mixer 1" adds its fader channel, marks the
// project modified and shows the channel's editors; Ctrl+Z takes it back; added again, it stays
// through a save and an open.
TEST(MixplanOptionFrames, AFaderChannelIsAddedFromTheSignalOptionsUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("fader.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = MOFDevice(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    tree->Refresh();
    // The window is not resized here, unlike in the other tests, because its own starting size is
    // checked below.
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_EQ(MOFFaderOfLine1(form), nullptr);

    const QModelIndex overview = MOFRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    MOFClickRow(tree->Tree(), overview);
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QTreeView* units = frame->VST_CTRL_UNITB;
    auto selectLine1 = [&] {
      MOFClickRow(units, MOFViewRow(units, QStringLiteral("Stage")));
      Mp_ctrls::TQRBEditCtrlIOUnitSignals* signalList = frame->SignalsController();
      std::int32_t row = -1;
      for (std::uint32_t i = 0; i < signalList->GetElementCount(nullptr, false, false) && row < 0; ++i) {
        Mpd_ns::IMPObject* signal = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(signalList->GetElementAt(nullptr, i));
        if (signal && signal->GetHWLabel() == L"Line 1") row = static_cast<std::int32_t>(i);
      }
      ASSERT_GE(row, 0);
      MOFClickRow(frame->VST_CTRL_SIGNALS, frame->VST_CTRL_SIGNALS->model()->index(row, 0));
      ASSERT_EQ(frame->GetOptionKind(), 4);
    };
    selectLine1();
    Mixplan::TIOOptionsFrm* options = frame->IOOptions();
    ASSERT_TRUE(options->isVisible());
    // At the program's own window size, with the signal options shown, the signal list keeps a
    // width its label columns can be read in.
    EXPECT_EQ(form.size(), QSize(1100, 750));
    EXPECT_GE(frame->GroupBox2->width(), 180);
    EXPECT_GE(frame->VST_CTRL_SIGNALS->viewport()->width(), 165);
    const std::vector<std::wstring> shown = options->ShownPanelNames();
    ASSERT_NE(std::find(shown.begin(), shown.end(), L"IOP_FaderChannel"), shown.end());
    QCheckBox* add = options->ckbAddInputPool;
    ASSERT_TRUE(add->isVisible());
    ASSERT_TRUE(add->isEnabled());
    EXPECT_EQ(add->text(), QStringLiteral("Add to Mixer 1"));
    EXPECT_FALSE(add->isChecked());

    QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, QPoint(8, add->height() / 2));
    QrbTest::Pump();
    Mpd_ns::IFaderCh* fader = MOFFaderOfLine1(form);
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(add->isChecked());
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The fader channel's own editors stand under the box.
    EXPECT_TRUE(options->PanelFaderCh->isVisible());
    // A widget can count as visible and still have no height, so the height is checked as well.
    EXPECT_GT(options->PanelFaderCh->height(), 0);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-options-faderchannel.png")));
    MOFUndo(form, units);
    EXPECT_EQ(MOFFaderOfLine1(form), nullptr);

    selectLine1();
    // The box must follow the undo: with the fader channel gone it has to be clear again,
    // otherwise the next click would untick it instead of adding the channel.
    add = frame->IOOptions()->ckbAddInputPool;
    EXPECT_FALSE(add->isChecked());
    QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, QPoint(8, add->height() / 2));
    QrbTest::Pump();
    ASSERT_NE(MOFFaderOfLine1(form), nullptr);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    EXPECT_NE(MOFFaderOfLine1(form), nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// The AIO-8's XML option page ("UOP_XMLOpt") builds the editors of its part's
// "GUI_FRAME_UNITOPTIONS": the unit's name typed there is one undo step and stays through a save
// and an open.
TEST(MixplanOptionFrames, TheAIO8sXMLOptionPageEditsTheUnitUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("xmlopt.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = MOFDevice(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    tree->Refresh();
    form.resize(1300, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    const QModelIndex overview = MOFRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    MOFClickRow(tree->Tree(), overview);
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QTreeView* units = frame->VST_CTRL_UNITB;
    MOFClickRow(units, MOFViewRow(units, QStringLiteral("Stage")));
    Mixplan::TUnitOptionsFrm* options = frame->UnitOptions();
    ASSERT_TRUE(options->isVisible());
    ASSERT_NE(options->XMLOptions, nullptr);
    QWidget* page = options->findChild<QWidget*>(QStringLiteral("UOP_XMLOpt"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    // The field is recognised by its content, the unit's present label, and hidden fields are left
    // out. The loop has no early end, so the last match counts if several fields show the same
    // text.
    QLineEdit* name = nullptr;
    for (QLineEdit* edit : options->XMLOptions->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->text() == QStringLiteral("Stage")) name = edit;
    ASSERT_NE(name, nullptr);
    // The page must be at least as high as the field, or the editor would be cut off.
    EXPECT_GE(page->height(), name->height());
    // Building and showing the page must not change the project by itself.
    EXPECT_NE(form.StatusPanelText(1), QStringLiteral("Project modified"));

    // A new name typed and entered: the unit's label, the project modified; Ctrl+Z takes it back.
    QApplication::setActiveWindow(&form);
    name->setFocus();
    // Selecting the old text makes the typed letters replace it; otherwise they would be added to
    // "Stage". Return then completes the entry, as a user would.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Front"));
    QTest::keyClick(name, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(MOFDevice(form)->GetIOUnit(30)->GetLabelText(), L"Front");
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-options-xmlopt.png")));
    // The focus moves from the name field to the unit list, so Ctrl+Z undoes the project step and
    // not the typing inside the field.
    MOFUndo(form, units);
    EXPECT_EQ(MOFDevice(form)->GetIOUnit(30)->GetLabelText(), L"Stage");

    // Typed again, saved and opened: the name stays.
    MOFClickRow(units, MOFViewRow(units, QStringLiteral("Stage")));
    // Searched for afresh, since selecting the unit again may have rebuilt the editors. That a
    // field with "Stage" is found also shows that the page follows the undo.
    name = nullptr;
    for (QLineEdit* edit : options->XMLOptions->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->text() == QStringLiteral("Stage")) name = edit;
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Front"));
    QTest::keyClick(name, Qt::Key_Return);
    QrbTest::Pump();
    ASSERT_EQ(MOFDevice(form)->GetIOUnit(30)->GetLabelText(), L"Front");
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // Stops here if the file brought back no device, because the next line uses the device without
    // a check.
    ASSERT_NE(MOFDevice(form), nullptr);
    EXPECT_EQ(MOFDevice(form)->GetIOUnit(30)->GetLabelText(), L"Front");
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

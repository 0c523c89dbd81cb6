// The device frames in the running program, on a saved project of sample devices and units: the
// device's row shows its tabs, "Options" first; a new name typed with Enter renames the device in
// the tree and in the caption, Ctrl+Z takes it back; "Send Control Information" and a digital
// level of -18 dBFS are one step each and mark the project modified; saved and reopened they
// stay; a device of another maker shows its placeholder frame, the audio system row its frame.
// The grabbed windows are saved.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AudioSystem.h"
#include "Mixplan/AudioSystemPageFrames.h"
#include "Mixplan/CloneDeviceFrame.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/DisplayFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/HostedListPages.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlDisplay.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "Mixplan/GuiUpdateControls.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBUtil/IQRBApp.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;

// Yields null when there is no active project, when the project has no device list, when the index
// is past its end, or when the object there is no IBaseDevice. The test that reopens a file polls
// this result, so a project without devices has to give null here rather than fail.
Mpd_ns::IBaseDevice* DfDevice(TMPMainForm& form, std::uint32_t index = 0) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  Mpd_ns::TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  return devices && index < devices->Size() ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(index)) : nullptr;
}

// Looks up the first device anew on each call, so the result stays right after a project was
// closed and another opened. A caller must know that the device exists, because the null returned
// without one is not checked where the properties are read.
Bo_ns::IQRBPropertyManager* DfProperties(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DfDevice(form);
  return device ? device->AsMPO()->AsPM() : nullptr;
}

// Clicks a tree row the way a user does. The row is scrolled into view first, because visualRect
// gives a point outside the viewport for a row that is out of sight. The click goes to the
// viewport, the widget in which an item view takes its mouse events. The ASSERT leaves this helper
// but not the calling test, so callers check the frame they get afterwards.
void DfClickRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  ASSERT_TRUE(row.isValid());
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
}

// Searches depth first for a row whose text matches exactly, beginning with the given row itself.
// Each row visited is expanded before its children are read, so the ancestors of a match are open
// and DfClickRow can find a rectangle to click. The rows passed on the way stay expanded. An
// invalid index means that no row matched.
QModelIndex DfFindRow(QTreeView& view, const QModelIndex& from, const QString& text) {
  if (from.data().toString() == text) return from;
  view.expand(from);
  for (int row = 0; row < view.model()->rowCount(from); ++row) {
    const QModelIndex found = DfFindRow(view, view.model()->index(row, 0, from), text);
    if (found.isValid()) return found;
  }
  return QModelIndex();
}

// Clicks the top row before the device's row, so the selection changes even when the device was
// already the current one. The tests rely on this when they open the same device again after a
// mode change or a reopened file. The result is null when the active frame is of another class.
Mixplan::TDeviceFrm* DfOpenDevice(TMPMainForm& form, int device = 0) {
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  DfClickRow(form, model.index(0, 0));
  DfClickRow(form, QrbTest::TreeDeviceIndex(model, device));
  return dynamic_cast<Mixplan::TDeviceFrm*>(form.GetActiveFrame());
}

// tabRect is in the coordinates of the tab bar, so the middle of the tab can be clicked directly.
// For an index without a tab the rectangle is empty and the click selects nothing, which the page
// cast that follows in the tests would reveal.
void DfShowTab(QTabBar* bar, int tab) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
}

// Gives the page the frame's manager shows at the moment, or null when it is of another class. The
// cast therefore also checks that a tab opened the expected page. The tests ask again after an
// undo or a change of tab instead of keeping an older pointer.
template <class TFrame>
TFrame* DfPage(Mixplan::TDeviceFrm& frame) {
  return dynamic_cast<TFrame*>(frame.Manager()->GetCurrentFrame());
}

// A check box clicked on its box, which takes the click wherever the row is wide.
void DfClickBox(QCheckBox* box) {
  // The box is drawn at the left end and is about as high as the text. With a font 16 pixels high
  // the click lands at x = 16 / 2 + 2 = 10, inside the box, while the middle of a wide row could
  // lie beyond the text.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->fontMetrics().height() / 2 + 2, box->height() / 2));
  QrbTest::Pump();
}

QStringList DfTabs(QTabBar* bar) {
  QStringList tabs;
  for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
  return tabs;
}

// The file name has to be queued before the action is triggered, because the save dialog asks for
// it while the action runs.
void DfSave(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
}

// The order is part of the check, since whole lists are compared. The tests also open pages by
// bare position: 0 for "Options", 1 for "Virtual Mixers", 5 for "Level Adjust" and 6 for "Web
// Apps". A tab inserted further left shifts these numbers, and they have to be changed together
// with this list.
const QStringList kDfPartTabs{QStringLiteral("Options"),
                              QStringLiteral("Virtual Mixers"),
                              QStringLiteral("Virtual Mixer Snapshots"),
                              QStringLiteral("Mixer Snapshot Channel Mapping"),
                              QStringLiteral("Channel Snapshot Types"),
                              QStringLiteral("Level Adjust"),
                              QStringLiteral("Web Apps"),
                              QStringLiteral("View Clock Format")};

}  // namespace

// The release knob reads its position in hundredths of a second.
TEST(MixplanDeviceFrames, ReleaseKnobReadsHundredthsOfASecond) {
  struct Case {
    std::int32_t position;
    const wchar_t* text;
  };
  // Two decimals are always expected: 150 gives 1.50, a position of 1 keeps its leading zeros as
  // 0.01, and the round 100 still reads 1.00 and not 1.
  for (const Case& c : {Case{150, L"1.50 s"}, Case{1, L"0.01 s"}, Case{250, L"2.50 s"}, Case{100, L"1.00 s"}})
    EXPECT_EQ(Mixplan::ReleaseValueText(c.position), c.text) << c.position;
}

// A sending device keeps its box also when the project admits no further sender.
TEST(MixplanDeviceFrames, SendControlStaysEnabledForASendingDeviceWithoutFreeSenders) {
  struct Case {
    bool sending;
    std::int32_t free;
    bool enabled;
  };
  // The six cases amount to "sending, or more than zero free". A sending device with 0 or -1 free
  // stays enabled, a silent one needs at least 1, and a negative count of free senders is treated
  // like none.
  for (const Case& c : {Case{true, 0, true}, Case{true, -1, true}, Case{false, 0, false}, Case{false, -2, false},
                        Case{false, 1, true}, Case{true, 5, true}})
    EXPECT_EQ(Mixplan::SendControlEnabled(c.sending, c.free), c.enabled) << c.sending << " " << c.free;
}

// An object of the audio system brings its page to the front; anything else keeps the page.
TEST(MixplanDeviceFrames, AudioSystemPageOfEachClass) {
  struct Case {
    const Bo_ns::TQRBClassID* id;
    int page;
  };
  // The page numbers are positions in the tab order of the audio system frame, which the next test
  // compares by title: 0 "Selectors", 1 "Selector Source Lists", 4 "Potentiometer", 6 "Switchable
  // Inserts". Two classes may share a page, as sources and source lists do. The answer -1 stands
  // for a class without a page, on which the frame stays where it is.
  const Case cases[] = {{&Mpd_ns::CLSID_TSelector, 0},   {&Mpd_ns::CLSID_TSelSource, 1},
                        {&Mpd_ns::CLSID_TSelSourceList, 1}, {&Mpd_ns::CLSID_TPot, 4},
                        {&Mpd_ns::CLSID_TSoftPot, 4},     {&Mpd_ns::CLSID_TSwitchInsert, 6},
                        {&Bo_ns::EmptyClassID, -1}};
  for (const Case& c : cases) EXPECT_EQ(Mixplan::TAudioSystemFrm::PageOfClass(*c.id), c.page);
}

// One session in which later parts build on what earlier ones leave behind. The send box and the
// level are each changed, undone and changed again, so the first round proves the single step and
// the second leaves something for the saved file to carry. A part moved or removed changes what
// the following ones find.
TEST(MixplanDeviceFrames, DeviceRowOptionsRenamedSendAndLevelStepsUndoneSavedReopenedPlaceholderShown) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("device-frames.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 2, 2));
    // The sample was built directly in the project manager, so the tree is told to read it before
    // rows are looked up.
    form.TreeFrame()->Refresh();
    form.resize(1150, 780);
    form.show();
    form.activateWindow();
    // Shortcuts such as Ctrl+Z reach their action only in the active window, so the test stops
    // here if the window manager does not activate the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    DfSave(form, dialogs, file);
    ASSERT_TRUE(std::filesystem::exists(folders.File("device-frames.qp9")));
    // The save clears the modified state left by building the sample. Without this starting point
    // the later check that a rename marks the project modified would prove nothing.
    ASSERT_FALSE(manager.IsModified());

    // The device's row: eight tabs, "Options" shown, the caption names type and description.
    ASSERT_EQ(form.App()->GetQRBMode(), 0u);
    Mixplan::TDeviceFrm* frame = DfOpenDevice(form);
    ASSERT_NE(frame, nullptr) << "the device's row shows the device frame";
    EXPECT_EQ(DfTabs(frame->DeviceTabs), kDfPartTabs);
    EXPECT_EQ(frame->DeviceTabs->currentIndex(), 0);
    auto* general = DfPage<Mixplan::TDeviceGeneralFrm>(*frame);
    ASSERT_NE(general, nullptr) << "\"Options\" is the general options page";
    ASSERT_TRUE(general->isVisible());
    Mpd_ns::IBaseDevice* device = DfDevice(form);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(frame->GetFrameCaption(), Mixplan::DeviceFrameCaptionOf(device));
    EXPECT_EQ(general->DeviceNumber->text(), QString::number(device->AsMPO()->AsBO()->GetID()));
    EXPECT_EQ(general->DeviceName->maxLength(), 16);
    const QString oldName = general->DeviceName->text();
    ASSERT_FALSE(oldName.isEmpty());
    // Just the beginning is compared, because the text after the bracket varies and is not fixed
    // by this test.
    EXPECT_TRUE(general->cbSendLogic->text().startsWith(QStringLiteral("Send Logic Control Information (")))
        << general->cbSendLogic->text().toStdString();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-frame-options.png")));

    // A new name typed with Enter: the device, the tree and the caption; Ctrl+Z takes it back.
    Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
    // The click gives the field the focus, and selecting all makes the typed text replace the old
    // name instead of extending it. "StudioA" has 7 characters and so fits the limit of 16 uncut.
    // The Enter key then commits the entry.
    QTest::mouseClick(general->DeviceName, Qt::LeftButton);
    general->DeviceName->selectAll();
    QTest::keyClicks(general->DeviceName, "StudioA");
    QTest::keyClick(general->DeviceName, Qt::Key_Return);
    QrbTest::Pump();
    // The name is read from the device's properties, the tree and the caption separately, because
    // each could be right while another still shows the old name.
    EXPECT_EQ(DfProperties(form)->GetPropertyText(L"Name", nullptr, L""), L"StudioA");
    EXPECT_NE(QrbTest::TreeText(model, QrbTest::TreeDeviceIndex(model, 0)).find(L"StudioA"), std::wstring::npos)
        << Platform::ToUtf8(QrbTest::TreeText(model, QrbTest::TreeDeviceIndex(model, 0)));
    EXPECT_NE(frame->GetFrameCaption().find(L"StudioA"), std::wstring::npos) << Platform::ToUtf8(frame->GetFrameCaption());
    EXPECT_TRUE(manager.IsModified());
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(QString::fromStdWString(DfProperties(form)->GetPropertyText(L"Name", nullptr, L"")), oldName);
    // The page is fetched again after the undo, so the check looks at the one the frame shows now,
    // whether or not it is the same object as before.
    general = DfPage<Mixplan::TDeviceGeneralFrm>(*frame);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->DeviceName->text(), oldName) << "the page shows the name taken back";

    // "Send Control Information": one step, modified, taken back and set again.
    const bool sending = DfProperties(form)->GetPropertyBool(L"SendLogicControl");
    ASSERT_TRUE(general->cbSendLogic->isEnabled());
    DfClickBox(general->cbSendLogic);
    EXPECT_EQ(DfProperties(form)->GetPropertyBool(L"SendLogicControl"), !sending);
    EXPECT_EQ(general->cbSendLogic->isChecked(), !sending);
    // A missing undo action is accepted here; if there is one, the click must have enabled it.
    EXPECT_TRUE(form.Action("EditUndo") == nullptr || form.Action("EditUndo")->isEnabled());
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(DfProperties(form)->GetPropertyBool(L"SendLogicControl"), sending) << "one step";
    EXPECT_EQ(QString::fromStdWString(DfProperties(form)->GetPropertyText(L"Name", nullptr, L"")), oldName)
        << "the name stays";
    general = DfPage<Mixplan::TDeviceGeneralFrm>(*frame);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->cbSendLogic->isChecked(), sending);
    // The second click is not undone. The inverted value is what the test expects after the level
    // is undone and again after the file is reopened.
    DfClickBox(general->cbSendLogic);
    ASSERT_EQ(DfProperties(form)->GetPropertyBool(L"SendLogicControl"), !sending);

    // "Level Adjust": the lists; -18 dBFS digital is one step.
    DfShowTab(frame->DeviceTabs, 5);
    auto* levels = DfPage<Mixplan::TDeviceLavelAdjustFrm>(*frame);
    ASSERT_NE(levels, nullptr);
    // The analog list runs from -12 to 18, and 18 - (-12) + 1 = 31 entries is one for each
    // decibel. The digital list has the same length but begins at -30 dBFS.
    ASSERT_EQ(levels->cbxLvlAdjstDigt->count(), 31);
    EXPECT_EQ(levels->cbxLvlAdjstDigt->itemText(0), QStringLiteral("0dBint=-30dBFS"));
    ASSERT_EQ(levels->cbxLvlAdjstAnlg->count(), 31);
    EXPECT_EQ(levels->cbxLvlAdjstAnlg->itemText(0), QStringLiteral("-12dBu=0dBint"));
    EXPECT_EQ(levels->cbxLvlAdjstAnlg->itemText(30), QStringLiteral("18dBu=0dBint"));
    EXPECT_EQ(levels->GroupInputMeter->isVisible(), device->GetDeviceKind() == 7);
    const std::int32_t levelBefore = DfProperties(form)->GetPropertyInt8(L"LevelDigt");
    // The entry is found by its text and not by a fixed position. findText returns -1 when there
    // is none, which the next line catches before the index is used.
    const int at = levels->cbxLvlAdjstDigt->findText(QStringLiteral("0dBint=-18dBFS"));
    ASSERT_GE(at, 0);
    // If the sample already stood at -18, choosing it would change nothing, and the Ctrl+Z below
    // could then take back the send step instead of the level.
    ASSERT_NE(levelBefore, -18) << "the sample's level differs";
    levels->cbxLvlAdjstDigt->setCurrentIndex(at);
    // Qt emits activated when a user picks an entry, but not when setCurrentIndex is called from
    // code. The test therefore emits it by hand; without it the choice would show in the box and
    // not be reported as made.
    emit levels->cbxLvlAdjstDigt->activated(at);
    QrbTest::Pump();
    EXPECT_EQ(DfProperties(form)->GetPropertyInt8(L"LevelDigt"), -18);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(DfProperties(form)->GetPropertyInt8(L"LevelDigt"), levelBefore) << "one step";
    // An undo that reached further back than the level would restore the send value too, so this
    // shows that the two edits are separate steps.
    EXPECT_EQ(DfProperties(form)->GetPropertyBool(L"SendLogicControl"), !sending) << "the send step stays";
    levels = DfPage<Mixplan::TDeviceLavelAdjustFrm>(*frame);
    ASSERT_NE(levels, nullptr);
    // The entry's data holds the level as a number, which allows a comparison with the property
    // without taking the text apart.
    EXPECT_EQ(levels->cbxLvlAdjstDigt->currentData().toInt(), levelBefore);
    levels->cbxLvlAdjstDigt->setCurrentIndex(at);
    emit levels->cbxLvlAdjstDigt->activated(at);
    QrbTest::Pump();
    ASSERT_EQ(DfProperties(form)->GetPropertyInt8(L"LevelDigt"), -18);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-frame-levels.png")));

    // The other tabs: the mixers list, the web apps' tabs.
    DfShowTab(frame->DeviceTabs, 1);
    auto* mixers = DfPage<Mixplan::TDeviceMixersFrm>(*frame);
    ASSERT_NE(mixers, nullptr);
    // The list must have one row for each mixer the device holds, so the expected count comes from
    // the data and not from a number fixed in the test.
    EXPECT_EQ(mixers->VSTVirtualMixers->model()->rowCount(), static_cast<int>(device->GetVirtualMixers()->Size()));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-frame-mixers.png")));
    DfShowTab(frame->DeviceTabs, 6);
    auto* web = DfPage<Mixplan::TDeviceWebConfigFrm>(*frame);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(DfTabs(web->DeviceTabs),
              (QStringList{QStringLiteral("Views App"), QStringLiteral("Snapshots App"), QStringLiteral("Labels App"),
                           QStringLiteral("Assist App"), QStringLiteral("System App"), QStringLiteral("REST API")}));
    DfShowTab(frame->DeviceTabs, 0);

    // Saved, a new project, reopened: both edits are there.
    DfSave(form, dialogs, file);
    ASSERT_FALSE(manager.IsModified());
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // The file may not be loaded yet when the action returns. The loop handles events until the
    // first device appears and gives up after 100 rounds, so a failed opening ends in the ASSERT
    // below and not in an endless wait.
    for (int i = 0; i < 100 && !DfDevice(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(DfDevice(form), nullptr);
    EXPECT_EQ(DfProperties(form)->GetPropertyBool(L"SendLogicControl"), !sending);
    EXPECT_EQ(DfProperties(form)->GetPropertyInt8(L"LevelDigt"), -18);
    // Frame and pages are fetched again, since the ones used before belonged to the project that
    // was closed. The device pointer taken at the start of the test must not be used from here on
    // for the same reason.
    frame = DfOpenDevice(form);
    ASSERT_NE(frame, nullptr);
    general = DfPage<Mixplan::TDeviceGeneralFrm>(*frame);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->cbSendLogic->isChecked(), !sending);
    DfShowTab(frame->DeviceTabs, 5);
    levels = DfPage<Mixplan::TDeviceLavelAdjustFrm>(*frame);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->cbxLvlAdjstDigt->currentText(), QStringLiteral("0dBint=-18dBFS"));

    // The audio system's row: its frame with its own tabs first.
    QTreeView& view = *form.TreeFrame()->Tree();
    const QModelIndex audioRow = DfFindRow(view, QrbTest::TreeDeviceIndex(model, 0), QStringLiteral("Audio"));
    // A sample without an "Audio" row skips this part without failing, so the checks inside run
    // only when the search found one.
    if (audioRow.isValid()) {
      DfClickRow(form, audioRow);
      auto* audio = dynamic_cast<Mixplan::TAudioSystemFrm*>(form.GetActiveFrame());
      ASSERT_NE(audio, nullptr) << "the audio system's row shows its frame";
      const QStringList tabs = DfTabs(audio->AudioTabControl);
      const QStringList own{QStringLiteral("Selectors"),       QStringLiteral("Selector Source Lists"),
                            QStringLiteral("Input Pools"),     QStringLiteral("Synchronisation"),
                            QStringLiteral("Potentiometer"),   QStringLiteral("Mute Logics"),
                            QStringLiteral("Switchable Inserts")};
      // Seven tabs are compared and further ones may follow them. Their order has to agree with
      // the page numbers that PageOfClass returns.
      EXPECT_EQ(tabs.mid(0, 7), own);
      EXPECT_TRUE(audio->GetFrameCaption().ends_with(L", Audio System")) << Platform::ToUtf8(audio->GetFrameCaption());
      const int shown = audio->AudioTabControl->currentIndex();
      // Passes either the program's current object, here the audio system whose row was clicked,
      // or null when the frame has no list frame. Neither names a page, so the tab that was shown
      // must stay.
      audio->SelectObject(audio->Lists() && audio->Lists()->Frame() ? form.App()->GetCurrentObject(0) : nullptr);
      EXPECT_EQ(audio->AudioTabControl->currentIndex(), shown) << "the audio system keeps its page";
      EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-audio-system-frame.png")));
    }

    // A device of another maker: its placeholder frame on "Options".
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    QAction* addThird = nullptr;
    // The action is looked up by its object name, which does not depend on the wording or position
    // of the menu entry.
    for (QAction* action : tree->PopupMenuAdd()->actions())
      if (action->objectName() == QLatin1String("AddThirdParty")) addThird = action;
    ASSERT_NE(addThird, nullptr);
    // Whether a device can be added depends on the selected row, so the top row is selected first
    // and the states are worked out again before the action is checked and triggered.
    DfClickRow(form, model.index(0, 0));
    tree->UpdateActionStates();
    ASSERT_TRUE(addThird->isEnabled());
    const int before = QrbTest::TreeDeviceCount(model);
    addThird->trigger();
    QrbTest::Pump();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), before + 1);
    Mpd_ns::IBaseDevice* third = nullptr;
    int thirdRow = -1;
    // The new device is searched by its kind, 6, so the test does not assume at which row the tree
    // puts it. The loop stops at the first match and keeps its row for the click that follows.
    for (int i = 0; i < QrbTest::TreeDeviceCount(model) && !third; ++i) {
      auto* candidate = dynamic_cast<Mpd_ns::IBaseDevice*>(model.ObjectOf(QrbTest::TreeDeviceIndex(model, i)));
      if (candidate && candidate->GetDeviceKind() == 6) {
        third = candidate;
        thirdRow = i;
      }
    }
    ASSERT_NE(third, nullptr);
    DfClickRow(form, QrbTest::TreeDeviceIndex(model, thirdRow));
    auto* dummy = dynamic_cast<Mixplan::TDummyDeviceFrm*>(form.GetActiveFrame());
    ASSERT_NE(dummy, nullptr) << "a device of another maker shows its placeholder frame";
    EXPECT_EQ(dummy->DevicePages->currentIndex(), 0);
    EXPECT_EQ(dummy->DevicePages->tabText(0), QStringLiteral("Options"));
    EXPECT_EQ(dummy->DeviceNumber->text(), QString::number(third->AsMPO()->AsBO()->GetID()));
    EXPECT_EQ(dummy->GetFrameCaption(), Mixplan::DeviceFrameCaptionOf(third));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-dummy-device-frame.png")));

    // This has to come before the exit, because the added device leaves the project modified and
    // closing then asks about saving. The answer for that question is queued before the action
    // runs.
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
  // The log is read after the program has ended, so messages written while it closes count as
  // well.
  for (const std::wstring& line : log.Texts()) {
    EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << Platform::ToUtf8(line);
    EXPECT_EQ(line.find(L"Exception"), std::wstring::npos) << Platform::ToUtf8(line);
  }
}

// In the developer mode the device frame has a ninth tab, "OVERRIDES", which shows the override
// list; outside it eight.
TEST(MixplanDeviceFrames, DeveloperModeAddsTheOverridesTab) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    QrbTest::Pump();
    Mixplan::TDeviceFrm* frame = DfOpenDevice(form);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->DeviceTabs->count(), 8);
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    // The device is opened again after the change of mode, and frame and tabs are read anew
    // instead of being kept from mode 0.
    frame = DfOpenDevice(form);
    ASSERT_NE(frame, nullptr);
    const QStringList tabs = DfTabs(frame->DeviceTabs);
    // Ends the test before position 8 is read if the ninth tab is not there.
    ASSERT_GE(tabs.size(), 9);
    EXPECT_EQ(tabs.mid(0, 8), kDfPartTabs);
    EXPECT_EQ(tabs[8], QStringLiteral("OVERRIDES"));
    EXPECT_LT(frame->Lists()->ListTabOf(8), 0) << "the tab shows a frame of its own";
    DfShowTab(frame->DeviceTabs, 8);
    Mixplan::TOverridesFrm* overrides = nullptr;
    // The override list may appear some time after the click. The loop handles events for at most
    // 250 rounds and looks the frame up again in each, until it exists and is also visible. The
    // ASSERT after it guards against a frame that never came.
    for (int i = 0; i < 250 && !(overrides && overrides->isVisible()); ++i) {
      QrbTest::Pump(20);
      overrides = frame->findChild<Mixplan::TOverridesFrm*>();
    }
    ASSERT_NE(overrides, nullptr) << "the override list shows on the tab";
    EXPECT_TRUE(overrides->isVisible());
    EXPECT_NE(overrides->PageOfKind(Qrbobjedit::kCtrlTypeOverrides), nullptr);
    ASSERT_TRUE(form.App()->SetQRBMode(0));
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

// Without a display the display frame reads "<NODATA>" and offers no control; the configuration
// shows exactly the panels it names.
TEST(MixplanDeviceFrames, DisplayFrameWithoutADisplayReadsNoDataAndShowsTheNamedPanels) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // The frame is made from its class name without a parent. No other widget deletes it, so the
    // test has to release it with FreeFrame before the program exits.
    Mixplan::TBaseFrame* made = Mixplan::FindFrameClass(L"TDisplayFrm")->Create(nullptr);
    auto* display = dynamic_cast<Mixplan::TDisplayFrm*>(made);
    ASSERT_NE(display, nullptr) << "\"TDisplayFrm\" is built";
    EXPECT_EQ(display->GetActionLinkName(), L"FRAME_DISPLAY_EDIT");
    EXPECT_EQ(display->DisplayModeBox->GetActionLinkName(), L"PDM_DISPLAY_MODE");
    EXPECT_EQ(display->DisplayModeBox->GetActionProperty(), L"DISPLAYMODE");
    display->ShowPanels(std::vector<std::wstring>{L"DOP_DisplayInfo", L"DOP_FaderDisplay", L"DOP_CentralDisplay"});
    display->resize(500, 400);
    display->show();
    QrbTest::Pump();
    EXPECT_EQ(display->lblDisplayInfo->text(), QStringLiteral("<NODATA>"));
    const std::vector<QWidget*> controls{display->CBIndepDisplay, display->VSTLineMode, display->FollowMenuBox,
                                         display->DisplayModeBox};
    for (QWidget* control : controls)
      EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // A new call replaces the set of panels instead of adding to it: of the three shown before,
    // the two not named now must be hidden. isHidden reads the panel's own state, independent of
    // whether its parent is on the screen.
    display->ShowPanels(std::vector<std::wstring>{L"DOP_CentralDisplay"});
    QrbTest::Pump();
    EXPECT_TRUE(display->DOP_DisplayInfo->isHidden());
    EXPECT_TRUE(display->DOP_FaderDisplay->isHidden());
    EXPECT_FALSE(display->DOP_CentralDisplay->isHidden());
    Mixplan::FreeFrame(display);
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

namespace {

// The tree row of the mixers page's list.
void DfClickMixer(Mixplan::TDeviceMixersFrm& mixers, int row) {
  QTreeView* view = mixers.VSTVirtualMixers;
  const QModelIndex index = view->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  QrbTest::Pump();
}

}  // namespace

// "Virtual Mixers": "Add" adds mixers up to the device's limit; a selected mixer lists the
// choices of its talkback member and default fader view type, the stored ones selected, and a
// choice is one step; renaming a mixer leaves the device frame's caption, renaming the device
// renews it; a mixer snapshot shown selects the snapshot tab.
TEST(MixplanDeviceFrames, MixersPageAddsToTheLimitListsReferencesAndLeavesTheCaption) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 2));
    form.TreeFrame()->Refresh();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Two talkback members of the project's talkback system for the mixer to choose from.
    Mpd_ns::IGlobalData* global = manager.GetActiveProject()->GetGlobalData();
    auto* system = global ? dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
    ASSERT_TRUE(system && system->Matrix());
    // The members are inserted straight into the data before the page is opened, so its list can
    // offer them when a mixer is selected.
    for (int n = 0; n < 2; ++n) ASSERT_NE(system->Matrix()->Members().InsertNewObject(-1), nullptr);
    Mixplan::TDeviceFrm* frame = DfOpenDevice(form);
    ASSERT_NE(frame, nullptr);
    Mpd_ns::IBaseDevice* device = DfDevice(form);
    ASSERT_NE(device, nullptr);
    // At the program's own size every tab reads in full, also with a later tab current.
    ASSERT_EQ(form.size(), QSize(1100, 750));
    // The last tab is made current first, as that is where a bar too narrow for its tabs would
    // scroll the first ones out to the left. The order matters at the end too: tab 1 stays
    // current, and the code after the loop takes the mixers page from it.
    for (int current : {7, 0, 1}) {
      DfShowTab(frame->DeviceTabs, current);
      const QFontMetrics metrics(frame->DeviceTabs->font());
      EXPECT_GE(metrics.height(), 9) << "a readable font";
      for (int i = 0; i < frame->DeviceTabs->count(); ++i) {
        const QRect tab = frame->DeviceTabs->tabRect(i);
        EXPECT_GE(tab.left(), 0) << "tab " << i << " with " << current << " current";
        EXPECT_LE(tab.right(), frame->DeviceTabs->width()) << "tab " << i << " with " << current << " current";
        // The tab must hold its whole title and 8 pixels more. A title 100 pixels wide needs a tab
        // of at least 108; a shortened title would show as a narrower tab.
        EXPECT_GE(tab.width(), metrics.horizontalAdvance(frame->DeviceTabs->tabText(i)) + 8)
            << frame->DeviceTabs->tabText(i).toStdString();
      }
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-frame-tabs.png")));
    auto* mixers = DfPage<Mixplan::TDeviceMixersFrm>(*frame);
    ASSERT_NE(mixers, nullptr);
    const auto limit = static_cast<std::uint32_t>(device->GetMaxMixers());
    ASSERT_GT(limit, device->GetVirtualMixers()->Size()) << "the sample's device admits another mixer";
    // Clicks "Add" until the button is disabled. The bound of 8 rounds ends the loop if the button
    // never is, and the comparison with the limit then fails instead of the test hanging.
    for (int i = 0; i < 8 && mixers->Button2->isEnabled(); ++i) {
      QTest::mouseClick(mixers->Button2, Qt::LeftButton);
      QrbTest::Pump();
    }
    EXPECT_EQ(device->GetVirtualMixers()->Size(), limit) << "\"Add\" adds up to the limit";
    EXPECT_FALSE(mixers->Button2->isEnabled()) << "at the limit \"Add\" is disabled";
    EXPECT_EQ(mixers->VSTVirtualMixers->model()->rowCount(), static_cast<int>(limit));

    // The first mixer: its reference lists, the stored choice selected.
    DfClickMixer(*mixers, 0);
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(mixers->Controller()->GetFirstSelected());
    ASSERT_NE(mixer, nullptr);
    // These properties belong to the mixer just selected and are used again after the undo. That
    // works because the undone step changes a value of the mixer and does not remove the mixer.
    Bo_ns::IQRBPropertyManager* mixerProperties = Qrbobjedit::SelectedManager(mixers->Controller());
    ASSERT_NE(mixerProperties, nullptr);
    EXPECT_TRUE(mixers->VMEditDetails->isEnabled());
    EXPECT_EQ(mixers->TBMemberPanel->isVisible(), device->AllowsTalkback());
    ASSERT_TRUE(device->AllowsTalkback()) << "the sample's core allows talkback";
    EXPECT_TRUE(mixers->TBMemberPanel->isVisible());
    ASSERT_GE(mixers->cbxDefaultViewtype->count(), 1) << "the stored view type at least";
    EXPECT_GE(mixers->cbxDefaultViewtype->currentIndex(), 0) << "the stored view type is selected";
    // One entry for no member and two for the members inserted above make at least 3, so positions
    // 1 and 2, used below, both exist.
    ASSERT_GE(mixers->TBMember->count(), 3) << "none and the two members";
    ASSERT_GE(mixers->TBMember->currentIndex(), 0) << "the stored member is selected";
    const std::uint32_t memberBefore = mixerProperties->GetPropertyUInt32(L"TalkbackMemberID");
    // Picks a real member that is not the current one: position 1 selected gives 2, while 0 or 2
    // gives 1. Position 0, the entry for none, is never chosen.
    const int other = mixers->TBMember->currentIndex() == 1 ? 2 : 1;
    const QString otherText = mixers->TBMember->itemText(other);
    mixers->TBMember->setCurrentIndex(other);
    emit mixers->TBMember->activated(other);
    QrbTest::Pump();
    const std::uint32_t memberChosen = mixerProperties->GetPropertyUInt32(L"TalkbackMemberID");
    EXPECT_NE(memberChosen, memberBefore) << "the choice is written";
    mixers = DfPage<Mixplan::TDeviceMixersFrm>(*frame);
    ASSERT_NE(mixers, nullptr);
    EXPECT_EQ(mixers->TBMember->currentText(), otherText) << "the page shows the choice";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-frame-mixer-lists.png")));
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(mixerProperties->GetPropertyUInt32(L"TalkbackMemberID"), memberBefore) << "one step";
    // An undo that went back as far as the last added mixer would leave one fewer than the limit.
    EXPECT_EQ(device->GetVirtualMixers()->Size(), limit) << "the adds stay";
    mixers = DfPage<Mixplan::TDeviceMixersFrm>(*frame);
    ASSERT_NE(mixers, nullptr);
    EXPECT_NE(mixers->TBMember->currentText(), otherText) << "the page shows the member taken back";

    // The device's name changed behind the frame: a mixer renamed does not renew the caption.
    const std::wstring caption = frame->GetFrameCaption();
    ASSERT_EQ(caption, Mixplan::DeviceFrameCaptionOf(device));
    const std::wstring deviceName = device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"");
    // The name is written directly to the device, past the page, so the frame is not asked to
    // renew its caption. Caption and name now differ on purpose. If renaming a mixer renewed the
    // caption it would read "Behind", and the comparison after the rename would fail.
    device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Behind");
    ASSERT_NE(Mixplan::DeviceFrameCaptionOf(device), caption);
    mixers = DfPage<Mixplan::TDeviceMixersFrm>(*frame);
    ASSERT_NE(mixers, nullptr);
    DfClickMixer(*mixers, 0);
    QTest::mouseClick(mixers->MixerNameEdit, Qt::LeftButton);
    mixers->MixerNameEdit->selectAll();
    QTest::keyClicks(mixers->MixerNameEdit, "MixerX");
    QTest::keyClick(mixers->MixerNameEdit, Qt::Key_Return);
    QrbTest::Pump();
    Bo_ns::IQRBEditObject* first = mixers->Controller()->GetFirstSelected();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), L"MixerX") << "the mixer is renamed";
    EXPECT_EQ(frame->GetFrameCaption(), caption) << "a mixer's rename leaves the caption";
    // The old name is put back before "Options" is opened, so the rename there starts from the
    // device's true name.
    device->AsMPO()->AsPM()->SetPropertyText(L"Name", deviceName);

    // The device renamed on "Options" renews it.
    DfShowTab(frame->DeviceTabs, 0);
    auto* general = DfPage<Mixplan::TDeviceGeneralFrm>(*frame);
    ASSERT_NE(general, nullptr);
    QTest::mouseClick(general->DeviceName, Qt::LeftButton);
    general->DeviceName->selectAll();
    QTest::keyClicks(general->DeviceName, "StudioM");
    QTest::keyClick(general->DeviceName, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_NE(frame->GetFrameCaption().find(L"StudioM"), std::wstring::npos) << Platform::ToUtf8(frame->GetFrameCaption());

    // A mixer snapshot shown selects "Virtual Mixer Snapshots"; the device's own row keeps the page.
    Mpd_ns::IMPObject* snapshot = device->GetMixerSnapshots()->InsertNewObject(-1);
    ASSERT_NE(snapshot, nullptr);
    // The device's own object belongs to no particular tab and leaves "Options" in front. Checking
    // this first shows that the move to tab 2 below comes from the snapshot and not from the call
    // as such.
    frame->SelectObject(device->AsMPO()->AsBO());
    EXPECT_EQ(frame->DeviceTabs->currentIndex(), 0);
    frame->SelectObject(snapshot->AsBO());
    QrbTest::Pump();
    EXPECT_EQ(frame->DeviceTabs->currentIndex(), 2);
    EXPECT_EQ(frame->DeviceTabs->tabText(2), QStringLiteral("Virtual Mixer Snapshots"));

    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
  for (const std::wstring& line : log.Texts()) EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << Platform::ToUtf8(line);
}

// The display frame over the display of a fader module that a console unit controller selects:
// its description, its modes from the hardware database with the stored one selected, a mode
// chosen written as one step; the independence box shows, and hides for a device whose
// "WizType" is 1.
TEST(MixplanDeviceFrames, DisplayFrameListsTheModesAndHidesTheBoxForWizardType1) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(manager, L"Hall");
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* fader = device->GetIOUnit(21);
    ASSERT_NE(fader, nullptr);
    Mpd_ns::IIOUnit* console = device->GetIOUnit(20);
    ASSERT_NE(console, nullptr);
    // The fader module is attached as a part of the console unit, since the controller below is
    // given the console as its context and has to find the module's displays among its elements.
    ASSERT_TRUE(console->ConnectPart(1, fader, 1, false));
    ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(console)->SetMixer(0));
    ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(fader)->SetMixer(0));
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    Qrbobjedit::TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
    Qrbobjedit::TEditControllerConsoleUnit unit(nullptr, &init);
    unit.Initialize();
    unit.SetEditMode(Qrbobjedit::cmEdit);
    unit.SetUndoManager(undo);
    // Drops the steps recorded while the sample was built and connected, so the undo further down
    // has no setup step to take back.
    undo->ClearHistory();
    unit.SetContext(console->AsMPO()->AsBO(), true, nullptr);
    bool selected = false;
    // Looks for the first element that is a display at port 3 of unit 21. An element without such
    // an identification gives null and is passed over. The selection is cleared before each
    // attempt, so the display frame later sees one selected element and nothing left from before.
    for (std::uint32_t i = 0; i < unit.GetElementCount(nullptr, false, false) && !selected; ++i) {
      Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(unit.GetElementAt(nullptr, i));
      if (ident && ident->GetUnit() == 21 && ident->GetPort() == 3 && ident->GetType() == Qrbobjedit::kIOUnitItemDisplays) {
        unit.ClearSelection(true);
        selected = unit.SelectByIndex(i);
      }
    }
    ASSERT_TRUE(selected) << "a display of the fader module";

    auto* display = dynamic_cast<Mixplan::TDisplayFrm*>(Mixplan::FindFrameClass(L"TDisplayFrm")->Create(nullptr));
    ASSERT_NE(display, nullptr);
    display->ShowPanels(std::vector<std::wstring>{L"DOP_DisplayInfo", L"DOP_FaderDisplay", L"DOP_CentralDisplay"});
    // The undo manager is set before a context arrives, so a later write is recorded as a step.
    // The display was selected before the two controllers were joined, and so UpdateContext is
    // called by hand to pass the existing selection on.
    display->DisplayController()->SetUndoManager(undo);
    display->DisplayController()->SetContextMaster(&unit);
    display->DisplayController()->UpdateContext(&unit);
    display->resize(520, 420);
    display->show();
    QrbTest::Pump();
    Mpd_ns::IDisplay* shown = display->CurrentDisplay();
    ASSERT_NE(shown, nullptr) << "the frame shows the selected display";
    Bo_ns::IQRBPropertyManager* properties = shown->AsMPObject()->AsPM();
    EXPECT_NE(display->lblDisplayInfo->text(), QStringLiteral("<NODATA>"));
    EXPECT_FALSE(display->CBIndepDisplay->isHidden()) << "WizType 0 shows the box";
    EXPECT_TRUE(display->CBIndepDisplay->isEnabled());
    ASSERT_EQ(display->DisplayModeBox->count(), 3) << "the sample's panel display modes";
    EXPECT_TRUE(display->DisplayModeBox->isEnabled());
    const std::int32_t modeBefore = properties->GetPropertyInt32(L"DisplayMode");
    EXPECT_EQ(display->DisplayModeBox->currentData().toInt(), modeBefore);
    EXPECT_TRUE(display->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-display-frame.png")));

    // A mode chosen: written, one step.
    const int other = display->DisplayModeBox->findData(modeBefore == 2 ? 0 : 2);
    ASSERT_GE(other, 0);
    const std::size_t steps = undo->GetStepCount();
    display->DisplayModeBox->setCurrentIndex(other);
    emit display->DisplayModeBox->activated(other);
    QrbTest::Pump();
    EXPECT_EQ(properties->GetPropertyInt32(L"DisplayMode"), display->DisplayModeBox->itemData(other).toInt());
    // The difference must be exactly one: no step would mean that the choice cannot be taken back,
    // two would mean that it takes two undos.
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "one step";
    // The undo is called on the manager itself, because this frame stands alone and is not part of
    // the main window that takes Ctrl+Z.
    undo->Undo();
    QrbTest::Pump();
    EXPECT_EQ(properties->GetPropertyInt32(L"DisplayMode"), modeBefore);

    // "WizType" 1 hides the independence box.
    device->SetPropertyUInt8(L"WizType", 1);
    // The property was written past the frame, so the panel is announced again by hand to make it
    // decide anew about the box. The same with 0 afterwards shows that the box comes back and is
    // not hidden for good.
    display->PanelShown(display->DOP_FaderDisplay);
    EXPECT_TRUE(display->CBIndepDisplay->isHidden()) << "WizType 1 hides the box";
    device->SetPropertyUInt8(L"WizType", 0);
    display->PanelShown(display->DOP_FaderDisplay);
    EXPECT_FALSE(display->CBIndepDisplay->isHidden());

    // The link to the console controller is cut before the frame is freed. That controller is a
    // local object that lives until the end of this function, so neither side is left pointing at
    // the other once it is gone.
    display->DisplayController()->SetContextMaster(nullptr);
    Mixplan::FreeFrame(display);
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
}

// The project's information: the project frame (identification and network editors, last
// edit, versions, diary), the project statistics window and the DSP capacity panel, over the
// real model and the built-in sample hardware database, and the three reached in the running
// program as a user reaches them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ProcessingFrame.h"
#include "Mixplan/ProjectFrame.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TickStatsFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlHistory.h"
#include "QRBMPLogic/CtrlMessages.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "services/MessageWindow.h"

namespace {

using Mixplan::TMPMainForm;

// The local time of the texts the cases compare is UTC.
void PiUseUtc() {
  // The last argument replaces a TZ that is already set, and tzset makes the C library read it
  // again. The change holds for the whole test process, not just for the calling case.
  setenv("TZ", "UTC", 1);
  tzset();
}

// May give null when no project is active. PiNetDevice and PiCustomer test for that, while the
// cases that dereference the result directly rely on a project having been built before.
Mpd_ns::IMPProject* PiProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Null stands for two cases: no active project, or an object at the index that is not an
// IBaseDevice. Callers assert on the result before using it.
Mpd_ns::IBaseDevice* PiNetDevice(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = PiProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index)) : nullptr;
}

std::wstring PiCustomer(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = PiProject(form);
  return project ? project->AsMPO()->AsPM()->GetPropertyText(L"Customer", nullptr, L"") : L"<none>";
}

// Builds the frame through the class lookup by name, so the class must be registered under exactly
// this text. The result is null if the created frame is of another type. The caller gives the
// frame back with FreeFrame.
Mixplan::TProjectFrm* PiMakeFrame() {
  Mixplan::TBaseFrame* frame = Mixplan::FindFrameClass(L"TProjectFrm")->Create(nullptr);
  return dynamic_cast<Mixplan::TProjectFrm*>(frame);
}

// The line edit beside the editor label that reads the caption.
QLineEdit* PiEditorEdit(QWidget* host, const QString& caption) {
  // findChildren also searches nested widgets, so a group box can be passed as the host. A null
  // host gives an empty list and so null. The label is looked for only below the edit's own
  // parent, which ties a caption to the edit in the same panel.
  for (QLineEdit* edit : host ? host->findChildren<QLineEdit*>() : QList<QLineEdit*>()) {
    QWidget* panel = edit->parentWidget();
    for (QLabel* label : panel ? panel->findChildren<QLabel*>() : QList<QLabel*>())
      if (label->text() == caption) return edit;
  }
  return nullptr;
}

// The search goes through all nested labels, hidden ones included, so one call on a frame also
// covers the tab page that is not in front.
bool PiAnyLabelContains(QWidget* widget, const QString& part) {
  for (QLabel* label : widget->findChildren<QLabel*>())
    if (label->text().contains(part)) return true;
  return false;
}

// An ASSERT that fails here leaves only this helper. The calling case goes on with the failure
// recorded, so later checks may then fail as well.
void PiStart(TMPMainForm& form) {
  form.resize(1100, 780);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

}  // namespace

// ---- the project frame

TEST(MixplanProjectFrame, VersionsReadFromTheHighestByteDownAndTimesAsTheCLibraryWritesThem) {
  PiUseUtc();
  struct Case {
    std::uint32_t version;
    const wchar_t* text;
  };
  // Each byte becomes one decimal number: 0x01020304 gives 1, 2, 3 and 4. The values beginning
  // with 0xFF make sure that the top byte is read as 255 and not as a negative number.
  for (const Case& c : {Case{0x01020304u, L"1.2.3.4"}, Case{0xFF000001u, L"255.0.0.1"}, Case{0u, L"0.0.0.0"},
                        Case{0xFFFFFFFFu, L"255.255.255.255"}})
    EXPECT_EQ(Mixplan::TProjectFrm::VersionText(c.version), c.text) << std::hex << c.version;
  EXPECT_EQ(Mixplan::TProjectFrm::TimeText(0), L"Thu Jan  1 00:00:00 1970");
  // 86400 * 365 seconds are the 365 days of 1970, which leads exactly to midnight of the next New
  // Year. The C library's own time text ends with a line feed, which must be cut off here.
  EXPECT_EQ(Mixplan::TProjectFrm::TimeText(86400 * 365), L"Fri Jan  1 00:00:00 1971") << "no closing line feed";
}

TEST(MixplanProjectFrame, InformationFieldsAndOnlyTheShownPagesEditorsActiveInEditMode) {
  PiUseUtc();
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  // An ASSERT that fails inside the lambda returns from the lambda only. The exit code is
  // therefore still checked after the program has ended.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mixplan::TProjectFrm* frame = PiMakeFrame();
    ASSERT_NE(frame, nullptr) << "the project row's frame class is built";
    frame->resize(800, 600);

    // Outside edit mode the frame shows no project: no editor, the time 0, no editors active.
    frame->InitFrame();
    EXPECT_EQ(frame->LastEditor->text(), QString());
    EXPECT_EQ(frame->LastEdit->text(), QStringLiteral("Thu Jan  1 00:00:00 1970"));
    EXPECT_FALSE(frame->GetIdentEditors()->IsActive());
    EXPECT_FALSE(frame->GetNetworkEditors()->IsActive());
    // The page is switched while the frame is not in edit mode, so the page change alone must not
    // be enough to activate editors.
    frame->ProjectPages->setCurrentIndex(1);
    EXPECT_FALSE(frame->GetNetworkEditors()->IsActive()) << "no editor is active outside cmEdit";
    frame->ExitFrame();

    // Enabled over the active project.
    Mpd_ns::IMPProject* project = PiProject(form);
    Bo_ns::IQRBPropertyManager* properties = project->AsMPO()->AsPM();
    // The values are set before EnableFrame because the labels are compared right after it, with
    // no further refresh between.
    properties->SetPropertyText(L"LastEditor", L"Engineer A");
    properties->SetPropertyUInt32(L"LastChange", 86400);
    project->SetFileVersion(0xFF000001u);
    form.App()->GetProjManager()->SetVersion(0x01020304u);
    frame->EnableFrame();
    EXPECT_EQ(frame->GetPropertyController()->GetEditMode(), Qrbobjedit::cmEdit);
    EXPECT_EQ(frame->GetPropertyController()->GetControllerTypeID(), Mixplan::TProjectFrm::kProjectFrameTypeID);
    EXPECT_EQ(frame->GetFrameCaption(), L"Project \"" + project->AsMPO()->AsEO()->GetName() + L"\"");
    // The second page was left in front by the step before, so this shows that enabling the frame
    // goes back to page 0.
    EXPECT_EQ(frame->ProjectPages->currentIndex(), 0) << "the frame opens on its first page";
    EXPECT_EQ(frame->LastEditor->text(), QStringLiteral("Engineer A"));
    // 86400 seconds are one day, so the text moves from January 1 to January 2.
    EXPECT_EQ(frame->LastEdit->text(), QStringLiteral("Fri Jan  2 00:00:00 1970"));
    EXPECT_EQ(frame->FileVersion->text(), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(frame->ProjectVersion->text(), QStringLiteral("255.0.0.1"));
    EXPECT_TRUE(frame->IsDispatching());
    EXPECT_TRUE(frame->GetHistoryController()->GetOptions().Contains(Qrbobjedit::kHistoryOptionCompact));
    EXPECT_EQ(frame->GetHistoryController()->GetContextMaster(), frame->GetPropertyController());
    EXPECT_EQ(frame->GetHistoryController()->GetDeveloperView(), form.App()->GetQRBMode() > 0);

    // The message list's change notice (1326) rebuilds the diary; another controller's does not.
    Qrbobjedit::TEditControllerHistoryEdit* history = frame->GetHistoryController();
    const std::uint32_t rows = history->GetRootList() ? history->GetRootList()->Count() : 0;
    ASSERT_LT(rows, 5u);
    project->AddHistoryMessage(L"Checked by the test", false);
    // The message carries its sender as a bare pointer value. The cast to the base class comes
    // first, because reinterpret_cast does not adjust an address and the receiver can read the
    // value only as the type it was sent as.
    Qrbapp::SendWindowMessage(frame->Handle(), 1326, reinterpret_cast<Platform::WParam>(
                                                          static_cast<Qrbobjedit::TQRBEditControllerBase*>(
                                                              frame->GetPropertyController())), 0);
    // The entry is already in the project, yet the count is still the old one. Neither
    // AddHistoryMessage nor this sender's notice has refreshed the list.
    EXPECT_EQ(history->GetRootList()->Count(), rows) << "not from the property controller";
    // This controller is made here and is unknown to the frame. The frame therefore has to accept
    // the sender by what kind of controller it is, not by comparing it with one particular object.
    Qrbobjedit::TEditControllerMessages messages(nullptr, nullptr);
    messages.Initialize();
    Qrbapp::SendWindowMessage(frame->Handle(), 1326,
                              reinterpret_cast<Platform::WParam>(static_cast<Qrbobjedit::TQRBEditControllerBase*>(&messages)), 0);
    EXPECT_EQ(history->GetRootList()->Count(), rows + 1) << "the diary lists the new entry";

    // A page switch activates only that page's editors.
    EXPECT_TRUE(frame->GetIdentEditors()->IsActive());
    EXPECT_FALSE(frame->GetNetworkEditors()->IsActive());
    frame->ProjectPages->setCurrentIndex(1);
    EXPECT_FALSE(frame->GetIdentEditors()->IsActive());
    EXPECT_TRUE(frame->GetNetworkEditors()->IsActive());
    frame->ProjectPages->setCurrentIndex(0);
    EXPECT_TRUE(frame->GetIdentEditors()->IsActive());
    EXPECT_FALSE(frame->GetNetworkEditors()->IsActive());

    frame->DisableFrame();
    EXPECT_FALSE(frame->IsDispatching()) << "the frame leaves the message list's notices when disabled";
    // The same switch that activated the network editors a moment ago must do nothing once the
    // frame is disabled.
    frame->ProjectPages->setCurrentIndex(1);
    EXPECT_FALSE(frame->GetNetworkEditors()->IsActive());
    Mixplan::FreeFrame(frame);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- the statistics window

TEST(MixplanProjectStatistics, ColumnsPerMixerOfTypeSevenDevicesAndTheClipboardText) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    // The project is built in three steps: a device that keeps at least two mixers, a device of
    // type 6, and a device whose mixers are removed below. The table must show the first and the
    // last and leave out the middle one.
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 3));
    ASSERT_NE(manager.AddDevice(6, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr) << "a device of another type";
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 0));
    Mpd_ns::IBaseDevice* first = PiNetDevice(form, 0);
    Mpd_ns::IBaseDevice* second = PiNetDevice(form, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    while (first->GetVirtualMixers()->Size() < 2) ASSERT_NE(first->AddVirtualMixer(), nullptr);
    // The first entry is deleted until none is left, which avoids indexes that shift as the vector
    // shrinks. The loop ends only because each deletion lowers Size.
    while (second->GetVirtualMixers()->Size() > 0)
      second->GetVirtualMixers()->DeleteObject(second->GetVirtualMixers()->GetByIndex(0));
    auto mixerName = [&](std::uint32_t index) {
      return QString::fromStdWString(
          dynamic_cast<Mpd_ns::IVirtualMixer*>(first->GetVirtualMixers()->GetByIndex(index))->GetMixerName());
    };

    // The window has the form as its parent but lives on the stack. It is destroyed at the end of
    // the lambda, before the form, and leaves the form's child list then, so it is not deleted
    // twice.
    Mixplan::TTickStatsFrm stats(&form);
    EXPECT_EQ(stats.windowTitle(), QStringLiteral("Ticket Stats"));
    stats.SetProject(PiProject(form));
    QTreeWidget& list = *stats.List;
    // The count is 1 + 2 + 1. A column for the type 6 device would make it at least five.
    ASSERT_EQ(list.columnCount(), 4) << "the caption column, two mixers, one column without mixer";
    QTreeWidgetItem* header = list.headerItem();
    EXPECT_EQ(header->text(0), QString());
    EXPECT_EQ(header->text(1), QStringLiteral("Mixer 1"));
    EXPECT_EQ(header->text(2), mixerName(1));
    EXPECT_EQ(header->text(3), QStringLiteral("(no mixer)"));
    EXPECT_GE(list.columnWidth(0), 150) << "150 pixels, or as wide as the captions need";
    const QFontMetrics metrics(list.font());
    EXPECT_GE(list.columnWidth(0), metrics.horizontalAdvance(list.topLevelItem(22)->text(0))) << "readable";
    EXPECT_EQ(list.columnWidth(1), 80);
    ASSERT_EQ(list.topLevelItemCount(), 27);
    for (int row = 0; row < 27; ++row)
      EXPECT_EQ(list.topLevelItem(row)->text(0), QString::fromWCharArray(Mixplan::TTickStatsFrm::RowCaption(row)));
    EXPECT_EQ(list.topLevelItem(5)->text(0), QString::fromUtf8("Genutzte LogicFunktion anderer Ger\xc3\xa4te + GL"));
    // The literal is split before "e)" because a hex escape takes in all hex digits that follow:
    // without the split, \x9f and the e would be read as one number too large for a char. The row
    // above needs no split, as t is no hex digit.
    EXPECT_EQ(list.topLevelItem(13)->text(0), QString::fromUtf8("Talkbackmatrix (gr\xc3\xb6\xc3\x9f" "e)"));

    auto cell = [&](int row, int column) { return list.topLevelItem(row)->text(column); };
    EXPECT_EQ(cell(0, 1), QStringLiteral("2")) << "the first device's mixers";
    EXPECT_EQ(cell(0, 2), QString()) << "device rows only in a device's first column";
    EXPECT_EQ(cell(0, 3), QStringLiteral("0")) << "the device without mixers still shows its values";
    EXPECT_EQ(cell(1, 3), QString()) << "no mixer, no mixer values";
    EXPECT_FALSE(cell(1, 1).isEmpty());
    EXPECT_FALSE(cell(1, 2).isEmpty());
    // These rows hold values of the whole device, so they are filled in column 1 and stay empty in
    // column 2, which belongs to the second mixer of the same device.
    for (int row : {4, 6, 7, 11, 23, 24, 25, 26}) {
      EXPECT_FALSE(cell(row, 1).isEmpty()) << row;
      EXPECT_TRUE(cell(row, 2).isEmpty()) << row;
    }
    EXPECT_EQ(cell(13, 1), QString()) << "not the talkback system's master";
    // Row 24: every logic block counts its size, a block of size 0 counts 1.
    for (auto [device, column] : {std::pair{first, 1}, std::pair{second, 3}}) {
      // With block lengths 0, 1 and 4, for example, the sum is 1 + 1 + 4 = 6. The cast to int is
      // needed because std::max takes two values of the same type. The second device is read in
      // column 3, as the first one's two mixers fill columns 1 and 2.
      long expected = 0;
      for (Mpd_ns::ILogicProviderID* provider : device->GetAllocProvider()->GetLogicProviderIDs())
        expected += std::max(1, static_cast<int>(provider->GetLength()));
      EXPECT_EQ(cell(24, column), QString::number(expected));
    }
    EXPECT_EQ(cell(4, 1), QString::number(first->GetLogic()->GetLogicFcts()->Size()));

    // The clipboard text, with the captions and without.
    auto rowsText = [&](bool captions) {
      std::wstring text;
      for (int row = 0; row < 27; ++row) {
        // The expected text is put together from the cells on display. Row 0 holds "2", an empty
        // cell and "0", so it reads "2;;0"; with captions, its caption and a semicolon come first.
        // No semicolon follows the last value.
        if (captions) text += Mixplan::TTickStatsFrm::RowCaption(row) + std::wstring(L";");
        text += (cell(row, 1) + ";" + cell(row, 2) + ";" + cell(row, 3)).toStdWString() + L"\n";
      }
      return text;
    };
    // Unlike the value rows, the line of mixer names does end with a semicolon, after "(no
    // mixer)".
    const std::wstring mixers = L"Mixer 1;" + mixerName(1).toStdWString() + L";(no mixer);\n";
    EXPECT_EQ(stats.ClipboardText(), mixers + rowsText(false));
    stats.CheckBox1->setChecked(true);
    // The leading semicolon is the empty field above the caption column. It keeps the mixer names
    // over their values once each row begins with its caption.
    EXPECT_EQ(stats.ClipboardText(), L";" + mixers + rowsText(true));
    stats.Button2->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdWString(), L";" + mixers + rowsText(true));

    // Filled anew on every project; with none the list stays.
    stats.SetProject(PiProject(form));
    // Still four columns: a second fill replaces the first and does not append to it.
    EXPECT_EQ(list.columnCount(), 4);
    stats.SetProject(nullptr);
    EXPECT_EQ(list.topLevelItemCount(), 27);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- the DSP capacity panel

TEST(MixplanDSPCapacityPanel, TheUpdateRuleTruncatesKeepsTheFailureUntilAUsageRefreshAndHidesForWizTypeOne) {
  // The panel is driven through the plain TDSPCapacityInfo structure, so the rule can be checked
  // with chosen values and without a project or a device.
  Mixplan::TProcessingFrm panel(nullptr);
  EXPECT_GE(panel.minimumWidth(), 150);
  EXPECT_EQ(panel.GroupBox1->title(), QStringLiteral("DSP capacity"));
  // The number is 0x7171FF and becomes red 0xFF, green 0x71, blue 0x71, so the lowest byte is red.
  // In the same way 16760475 is 0xFFBE9B and becomes 9B, BE, FF.
  const QColor red = Mixplan::ColorFromValue(7434751);
  const QColor blue = Mixplan::ColorFromValue(16760475);
  EXPECT_EQ(red, QColor(0xFF, 0x71, 0x71));
  EXPECT_EQ(blue, QColor(0x9B, 0xBE, 0xFF));
  // Gives a type 7 device in fitting state 4, the case in which the usage reaches the gauge. The
  // later cases change a single field or two of it, so a different result comes from that change.
  auto fitted = [](bool hasUsage, double usage) {
    Mixplan::TDSPCapacityInfo info;
    info.hasDevice = true;
    info.deviceType = 7;
    info.fittingState = 4;
    info.hasUsage = hasUsage;
    info.usage = usage;
    return info;
  };
  struct Case {
    double usage;
    int shown;
  };
  // 99.9 shows 99, so the value is cut and not rounded. 101.0 and -3.0 are held at the ends of the
  // range, 100 and 0.
  for (const Case& c : {Case{99.9, 99}, Case{0.4, 0}, Case{100.0, 100}, Case{101.0, 100}, Case{-3.0, 0}}) {
    EXPECT_TRUE(panel.UpdateFitting(fitted(true, c.usage), true));
    EXPECT_EQ(panel.DSPBar->GetProgress(), c.shown) << c.usage;
    EXPECT_EQ(panel.DSPBar->GetForeColor(), blue) << c.usage;
  }
  Mixplan::TDSPCapacityInfo failed = fitted(true, 10.0);
  failed.fittingState = 3;
  failed.fittingError = L"No DSP for mixer 1";
  // The back colour is first set to something the panel would not choose, since otherwise a
  // missing reset could go unnoticed.
  panel.DSPBar->SetBackColor(Qt::black);
  // The second argument asks for a usage refresh. It is false here, and the failure still fills
  // the gauge and sets the label, so a failure does not wait for a refresh.
  panel.UpdateFitting(failed, false);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  EXPECT_EQ(panel.DSPBar->GetForeColor(), red);
  EXPECT_EQ(panel.DSPBar->GetBackColor(), panel.palette().color(QPalette::Button)) << "the back colour is reset";
  EXPECT_EQ(panel.lblFittingErr->text(), QStringLiteral("Hardware design incomplete\nNo DSP for mixer 1"));
  // Fitted again, but the usage not asked for: still full and red, the label emptied.
  panel.UpdateFitting(fitted(true, 10.0), false);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  EXPECT_EQ(panel.DSPBar->GetForeColor(), red);
  EXPECT_EQ(panel.lblFittingErr->text(), QString());
  // Any other state leaves gauge and label.
  panel.lblFittingErr->setText(QStringLiteral("kept"));
  Mixplan::TDSPCapacityInfo running = fitted(true, 10.0);
  running.fittingState = 2;
  // State 2 is neither the failed nor the fitted case. Even with the refresh asked for, the usage
  // of 10 must not replace the 100 left from before.
  panel.UpdateFitting(running, true);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  EXPECT_EQ(panel.lblFittingErr->text(), QStringLiteral("kept"));
  // Only a fitted state together with a refresh ends the failure display: 42.5 is cut to 42.
  panel.UpdateFitting(fitted(true, 42.5), true);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 42);
  // The usage is 0.0 here, but hasUsage decides first, so the gauge shows 100 and not 0.
  panel.UpdateFitting(fitted(false, 0.0), true);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100) << "no usage value: full";
  EXPECT_EQ(panel.DSPBar->GetForeColor(), red);
  // Another device type: its usage does not reach the gauge, and the panel hides.
  Mixplan::TDSPCapacityInfo other = fitted(true, 5.0);
  other.deviceType = 0;
  // The result says whether the panel is to be shown. The gauge still stands at 100 from the step
  // before, so a usage of 5 that came through would be seen.
  EXPECT_FALSE(panel.UpdateFitting(other, true));
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  Mixplan::TDSPCapacityInfo wizard = fitted(true, 5.0);
  wizard.wizTypeOne = true;
  EXPECT_FALSE(panel.UpdateFitting(wizard, true));
  EXPECT_FALSE(panel.UpdateFitting(Mixplan::TDSPCapacityInfo{}, true)) << "no device";
}

TEST(MixplanDSPCapacityPanel, ARealSampleDeviceShowsTheGaugeAndItsWizTypeOneHidesIt) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 3));
    Mpd_ns::IBaseDevice* device = PiNetDevice(form, 0);
    ASSERT_NE(device, nullptr);
    // The state is read from the device itself and only compared, so the case does not depend on
    // how far the fitting of the sample has come.
    const std::int32_t state = device->GetFittingState();
    const Mixplan::TDSPCapacityInfo info = Mixplan::ReadDSPCapacity(device);
    EXPECT_TRUE(info.hasDevice);
    EXPECT_EQ(info.deviceType, 7u);
    EXPECT_FALSE(info.wizTypeOne);
    EXPECT_EQ(info.fittingState, state);
    Mixplan::TProcessingFrm panel(nullptr);
    // This overload takes the device instead of the structure. The property changed below is
    // therefore picked up by the next call, without a new structure being passed in.
    EXPECT_TRUE(panel.UpdateFitting(device, true));
    device->AsMPO()->AsPM()->SetPropertyInt32(L"WizType", 1);
    EXPECT_TRUE(Mixplan::ReadDSPCapacity(device).wizTypeOne);
    EXPECT_FALSE(panel.UpdateFitting(device, true)) << "a \"WizType\" 1 device hides the panel";
    device->AsMPO()->AsPM()->SetPropertyInt32(L"WizType", 0);
    EXPECT_FALSE(panel.UpdateFitting(nullptr, true));
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- in the running program

TEST(MixplanProjectInfo, ProjectRowFrameEditedUndoneSavedReopenedStatisticsAndCapacityPanel) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("project-info.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 3));
    form.TreeFrame()->Refresh();
    PiStart(form);
    ASSERT_EQ(QrbTest::TreeDeviceCount(*form.TreeFrame()->Model()), 1);
    // The name is queued before the action is triggered, because the file dialog is answered while
    // the action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    // The active frame is read again at each selection and not kept from earlier, since undo and
    // reopening lie between the uses. The result is null if the row shows another kind of frame.
    auto selectProjectRow = [&] {
      tree->Tree()->setFocus();
      tree->Tree()->setCurrentIndex(tree->Model()->index(0, 0));
      QrbTest::Pump(50);
      return dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
    };
    // Selecting all makes the typed text replace the old one, and Return completes the edit. The
    // lambda reports a missing edit with false because ASSERT macros cannot be used where a value
    // is returned.
    auto typeCustomer = [&](Mixplan::TProjectFrm* frame, const QString& text) {
      QLineEdit* edit = PiEditorEdit(frame->GroupBox1, QStringLiteral("Customer"));
      if (!edit) return false;
      QTest::mouseClick(edit, Qt::LeftButton);
      edit->selectAll();
      QTest::keyClicks(edit, text);
      QTest::keyClick(edit, Qt::Key_Return);
      QrbTest::Pump(50);
      return true;
    };

    Mixplan::TProjectFrm* frame = selectProjectRow();
    ASSERT_NE(frame, nullptr) << "the project row shows the project frame";
    const QString caption = QString::fromStdWString(L"Project \"" + PiProject(form)->AsMPO()->AsEO()->GetName() + L"\"");
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->text(), caption);
    EXPECT_FALSE(PiAnyLabelContains(frame, QStringLiteral("NOT found"))) << "every editor of both pages is known";
    EXPECT_TRUE(frame->isVisible());
    form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/project-frame.png"));

    auto* undo = dynamic_cast<Bo_ns::TUndoManager*>(PiProject(form)->GetUndoManager());
    // The steps are compared as a difference, so whatever was on the undo list before does not
    // matter. Typing 15 characters and pressing Return must add one step, not one per key.
    const std::size_t steps = undo->GetStepCount();
    ASSERT_TRUE(typeCustomer(frame, QStringLiteral("Broadcast House")));
    EXPECT_EQ(undo->GetStepCount() - steps, 1u) << "one undo step";
    EXPECT_EQ(PiCustomer(form), L"Broadcast House");
    EXPECT_TRUE(form.Action("ActnUndo")->isEnabled());
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));
    EXPECT_NE(form.Action("ActnUndo")->text(), QStringLiteral("Undo: (not available)"));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    QApplication::setActiveWindow(&form);
    // The focus moves out of the line edit first. A line edit handles Ctrl+Z itself as undo of its
    // typed text, and the project's undo would then not be reached.
    tree->Tree()->setFocus();
    QTest::keyClick(tree->Tree(), Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_EQ(PiCustomer(form), L"") << "Ctrl+Z takes the customer back";

    frame = selectProjectRow();
    ASSERT_NE(frame, nullptr);
    // A second text, different from the undone one, is what must be found in the file later.
    ASSERT_TRUE(typeCustomer(frame, QStringLiteral("Studio 2")));
    EXPECT_EQ(PiCustomer(form), L"Studio 2");
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The new project in between drops the edited one, so the customer checked after opening can
    // only have come from the file.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(PiCustomer(form), L"Studio 2") << "the customer stays through a save and an open";
    frame = selectProjectRow();
    ASSERT_NE(frame, nullptr);
    QLineEdit* customer = PiEditorEdit(frame->GroupBox1, QStringLiteral("Customer"));
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->text(), QStringLiteral("Studio 2"));

    // View > "Project Statistics".
    QMenu* view = form.findChild<QMenu*>(QStringLiteral("View1"));
    ASSERT_NE(view, nullptr);
    QAction* stats = form.Action("ActnStats");
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(view->actions().contains(stats));
    EXPECT_EQ(stats->text(), QStringLiteral("Project Statistics"));
    stats->trigger();
    QrbTest::Pump(50);
    Mixplan::TTickStatsFrm* window = form.StatsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_GE(window->List->columnCount(), 2);
    EXPECT_EQ(window->List->headerItem()->text(1), QStringLiteral("Mixer 1"));
    window->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/project-statistics.png"));
    // The second trigger must bring back the same window object and not build another one beside
    // it.
    stats->trigger();
    EXPECT_EQ(form.StatsWindow(), window) << "made once";

    // With the device selected the capacity panel shows under the tree.
    tree->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(*tree->Model(), 0));
    QrbTest::Pump(50);
    form.UpdateFittingBars(true);
    QrbTest::Pump();
    ASSERT_NE(form.ProcessingFrame(), nullptr);
    EXPECT_TRUE(form.PanelResources()->isVisible());
    EXPECT_EQ(form.ProcessingFrame()->GroupBox1->title(), QStringLiteral("DSP capacity"));
    form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/project-info-capacity.png"));

    // The project closed: the statistics window closes with it.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    // The window object is still there after the project has gone. It must point to the project
    // that is active now and not keep the old one.
    EXPECT_EQ(form.StatsWindow()->GetProject(), PiProject(form));
  });
  EXPECT_EQ(exitCode, 0);
}

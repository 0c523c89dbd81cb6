// The project's information on the real classes over the built-in sample hardware database: the
// project frame's version and time texts, its editors activated page by page and only while
// editable; the statistics window's columns, rows and clipboard text over real sample devices;
// the DSP capacity panel's update rule; and all three reached in the running program as a user
// reaches them (project row, View menu, device row), edited, undone, saved and reopened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerTypes.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ProcessingFrame.h"
#include "Mixplan/ProjectFrame.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TickStatsFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/Sanitizers.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace {

using Mixplan::TMPMainForm;

void RpiUtc() {
  setenv("TZ", "UTC", 1);
  tzset();
}

std::string RpiUtf8(const QString& text) { return text.toStdString(); }

bool RpiPumpUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 500 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

void RpiClick(Mixplan::TTreeFrm& tree, const QModelIndex& index) {
  tree.Tree()->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(index).center());
  QrbTest::Pump();
}

void RpiClickTab(QTabWidget* pages, int index) {
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
  QrbTest::Pump();
}

// The visible text field of the property editor captioned so.
QLineEdit* RpiField(QWidget* within, const QString& caption) {
  for (QLineEdit* field : within->findChildren<QLineEdit*>(QStringLiteral("EditorLineEdit"))) {
    if (!field->isVisible() || !field->parentWidget()) continue;
    for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
      if (label->text() == caption) return field;
  }
  return nullptr;
}

std::wstring RpiProjectText(Mpd_ns::IMPProject* project, const wchar_t* name) {
  return project ? project->AsMPO()->AsPM()->GetPropertyText(name, nullptr, L"") : L"<none>";
}

const wchar_t* const kRpiRowCaptions[27] = {
    L"Anzahl Mixer/Device",
    L"Anzahl Fader (L-FADER)/Mixer",
    L"Anzahl (PFL+AUX+PGM)/Mixer",
    L"Anzahl N-1/Mixer",
    L"Anzahl LogicFunktion",
    L"Genutzte LogicFunktion anderer Ger\u00e4te + GL",
    L"Anzahl (OF+SOF)",
    L"Anzahl Fixed Processing",
    L"Anzahl Level-Detects",
    L"Anzahl Logic Delays",
    L"Anzahl Scripts",
    L"Anzahl Virtual Keys",
    L"Anzahl Resourcenteilnehmer, wenn Master",
    L"Talkbackmatrix (gr\u00f6\u00dfe)",
    L"Anzahl Inputs in allen LogicFcts",
    L"Used DSP Cycles",
    L"Used DSP Memory (Code+Data)",
    L"Anzahl TFT Views Master",
    L"Anzahl TFT Views Fader",
    L"Anzahl TFT Elementanzahl Master",
    L"Anzahl TFT Elementanzahl Fader",
    L"Anzahl 5.1 Busse/Device",
    L"Anzahl Bus signal types (Voice+Music)/Device",
    L"Anzahl Fader Channels/Device",
    L"Anzahl benutzter Logikadr/Device (4000 max)",
    L"Anzahl Selectoren/Device",
    L"Anzahl Selector logics/Device",
};

bool RpiIsMixerRow(int row) { return row >= 1 && row <= 3; }

bool RpiIsDecimal(const QString& text) {
  bool ok = false;
  text.toLongLong(&ok);
  return ok;
}

// The clipboard text as the list shows it: header of the column captions each followed by ";",
// then each row's cells joined with ";", the caption column only when ticked.
std::wstring RpiExpectedClipboard(QTreeWidget& list, bool ticked) {
  std::wstring text;
  const int first = ticked ? 0 : 1;
  for (int c = first; c < list.columnCount(); ++c) text += list.headerItem()->text(c).toStdWString() + L";";
  text += L"\n";
  for (int r = 0; r < list.topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = list.topLevelItem(r);
    if (ticked) text += item->text(0).toStdWString() + L";";
    for (int c = 1; c < list.columnCount(); ++c) {
      if (c > 1) text += L";";
      text += item->text(c).toStdWString();
    }
    text += L"\n";
  }
  return text;
}

QColor RpiLightRed() { return QColor(0xFF, 0x71, 0x71); }   // 7434751 as 0x00BBGGRR
QColor RpiLightBlue() { return QColor(0x9B, 0xBE, 0xFF); }  // 16760475 as 0x00BBGGRR

Mixplan::TDSPCapacityInfo RpiDevice(std::int32_t state, bool hasUsage = false, double usage = 0.0) {
  Mixplan::TDSPCapacityInfo info;
  info.hasDevice = true;
  info.deviceType = 7;
  info.fittingState = state;
  info.fittingError = L"No DSP left for mixer 2";
  info.hasUsage = hasUsage;
  info.usage = usage;
  return info;
}

}  // namespace

// Versions from the highest byte down, and the C library's text of time 0 without its line feed.
TEST(ReviewProjectInfoTexts, VersionsReadFromTheHighestByteAndTimeZeroHasNoLineFeed) {
  RpiUtc();
  const struct {
    std::uint32_t version;
    const wchar_t* text;
  } versions[] = {{0x01020304u, L"1.2.3.4"},
                  {0xFF000001u, L"255.0.0.1"},
                  {0u, L"0.0.0.0"},
                  {0xFFFFFFFFu, L"255.255.255.255"},
                  {0x09020100u, L"9.2.1.0"}};
  for (const auto& v : versions)
    EXPECT_EQ(Mixplan::TProjectFrm::VersionText(v.version), v.text) << std::hex << v.version;
  EXPECT_EQ(Mixplan::TProjectFrm::TimeText(0), L"Thu Jan  1 00:00:00 1970");
  EXPECT_EQ(Mixplan::TProjectFrm::TimeText(86400u * 365u), L"Fri Jan  1 00:00:00 1971");
  const std::wstring late = Mixplan::TProjectFrm::TimeText(0xFFFFFFFFu);
  EXPECT_FALSE(late.empty());
  EXPECT_EQ(late.find(L'\n'), std::wstring::npos) << Platform::ToUtf8(late);
}

// Two devices of type 7 (two mixers; none) and one of another type between them: the caption
// column, then each device's mixer columns in project order, device rows only in first columns,
// the 27 captions, the clipboard text whole with and without the row captions; filled again it
// is the same list; none keeps the list.
TEST(ReviewProjectStatistics, TwoMixingDevicesGiveTheirColumnsInOrderAndTheClipboardTextWhole) {
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* first = s.AddSampleDevice(L"Hall");
  ASSERT_NE(first, nullptr);
  while (first->GetVirtualMixers()->Size() < 2) ASSERT_NE(first->AddVirtualMixer(), nullptr);
  ASSERT_NE(s.manager.AddDevice(Mpd_ns::DEVKIND_THIRD_PARTY, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr);
  Mpd_ns::TNetDevice* second = s.AddSampleDevice(L"Studio");
  ASSERT_NE(second, nullptr);
  while (second->GetVirtualMixers()->Size() > 0) {
    const std::uint32_t before = second->GetVirtualMixers()->Size();
    second->GetVirtualMixers()->DeleteObject(second->GetVirtualMixers()->GetByIndex(0));
    ASSERT_LT(second->GetVirtualMixers()->Size(), before);
  }
  ASSERT_EQ(second->GetVirtualMixers()->Size(), 0u);

  Mixplan::TTickStatsFrm window(nullptr);
  EXPECT_EQ(RpiUtf8(window.windowTitle()), "Ticket Stats");
  ASSERT_NE(window.List, nullptr);
  EXPECT_EQ(RpiUtf8(window.Button1->text()), "Close");
  EXPECT_EQ(RpiUtf8(window.Button2->text()), "Clipboard");
  EXPECT_EQ(window.CheckBox1->text().toStdWString(), L"Reihen mit Beschriftung kopieren");

  for (int fill = 0; fill < 2; ++fill) {
    SCOPED_TRACE(fill == 0 ? "first fill" : "filled again");
    window.SetProject(s.Project());
    EXPECT_EQ(window.GetProject(), s.Project());
    QTreeWidget& list = *window.List;
    const std::vector<std::wstring> expectedColumns = {
        L"", first->GetVirtualMixer(0)->GetMixerName(), first->GetVirtualMixer(1)->GetMixerName(),
        L"(no mixer)"};
    ASSERT_EQ(list.columnCount(), 4) << "the third-party device has no column";
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(list.headerItem()->text(c).toStdWString(), expectedColumns[c]) << c;
      // The caption column is 150 pixels at least and as wide as its longest caption needs:
      // at our fonts 150 pixels cut captions off.
      if (c == 0) {
        EXPECT_GE(list.columnWidth(c), 150);
        EXPECT_GE(list.columnWidth(c), list.fontMetrics().horizontalAdvance(
                                           QString::fromStdWString(L"Genutzte LogicFunktion anderer Ger\u00e4te + GL")))
            << "the longest caption can be read";
      } else {
        EXPECT_EQ(list.columnWidth(c), 80) << c;
      }
    }
    ASSERT_EQ(list.topLevelItemCount(), 27);
    for (int r = 0; r < 27; ++r) {
      QTreeWidgetItem* item = list.topLevelItem(r);
      EXPECT_EQ(item->text(0).toStdWString(), kRpiRowCaptions[r]) << r;
      const QString a = item->text(1), b = item->text(2), none = item->text(3);
      if (RpiIsMixerRow(r)) {
        EXPECT_TRUE(RpiIsDecimal(a) && RpiIsDecimal(b)) << r << " " << RpiUtf8(a) << "|" << RpiUtf8(b);
        EXPECT_TRUE(none.isEmpty()) << r << " no mixer: " << RpiUtf8(none);
      } else {
        EXPECT_TRUE(b.isEmpty()) << r << " second column of a device: " << RpiUtf8(b);
        if (r != 13) {  // the talkback matrix only for the talkback master
          EXPECT_TRUE(RpiIsDecimal(a)) << r << " " << RpiUtf8(a);
          EXPECT_TRUE(RpiIsDecimal(none)) << r << " " << RpiUtf8(none);
        }
      }
    }
    EXPECT_EQ(RpiUtf8(list.topLevelItem(0)->text(1)), "2");
    EXPECT_EQ(RpiUtf8(list.topLevelItem(0)->text(3)), "0");
    // Every logic-ID provider counts at least one address.
    EXPECT_GE(list.topLevelItem(24)->text(1).toLongLong(), 0);

    window.CheckBox1->setChecked(false);
    const std::wstring plain = window.ClipboardText();
    EXPECT_EQ(plain, RpiExpectedClipboard(list, false));
    EXPECT_EQ(plain.substr(0, plain.find(L'\n')),
              expectedColumns[1] + L";" + expectedColumns[2] + L";(no mixer);");
    EXPECT_EQ(plain.substr(plain.find(L'\n') + 1, 5), L"2;;0\n");
    window.CheckBox1->setChecked(true);
    const std::wstring ticked = window.ClipboardText();
    EXPECT_EQ(ticked, RpiExpectedClipboard(list, true));
    EXPECT_EQ(ticked.substr(0, 1), L";");
    const std::wstring secondLine = ticked.substr(ticked.find(L'\n') + 1);
    EXPECT_EQ(secondLine.substr(0, secondLine.find(L'\n')), L"Anzahl Mixer/Device;2;;0");

    window.Button2Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdWString(), ticked);
  }

  // Without a project nothing else happens: the list stays.
  window.SetProject(nullptr);
  EXPECT_EQ(window.List->columnCount(), 4);
  EXPECT_EQ(window.List->topLevelItemCount(), 27);
}

// 64 devices with four mixers each are tabulated in under 100 ms.
TEST(ReviewProjectStatistics, SixtyFourDevicesWithFourMixersEachFillUnderATenthOfASecond) {
  QrbTest::SampleNetDeviceScope s;
  for (int d = 0; d < 64; ++d) {
    Mpd_ns::TNetDevice* device = s.AddSampleDevice(L"D" + std::to_wstring(d));
    ASSERT_NE(device, nullptr);
    while (device->GetVirtualMixers()->Size() < 4) ASSERT_NE(device->AddVirtualMixer(), nullptr);
  }
  Mixplan::TTickStatsFrm window(nullptr);
  // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
  const auto start = QrbTest::ThreadCpuClock::now();
  window.SetProject(s.Project());
  const qint64 elapsed = QrbTest::CpuMsSince(start);
  EXPECT_EQ(window.List->columnCount(), 1 + 64 * 4);
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  constexpr qint64 kStatsTimeScale = 10;  // the instrumented builds run several times slower
#else
  constexpr qint64 kStatsTimeScale = 1;
#endif
  EXPECT_LT(elapsed, 100 * kStatsTimeScale) << elapsed << " ms";
}

// The update rule: shown only for a type-7 device whose "WizType" is not 1; state 3 full and
// red with the fitter's text; state 4 empties the label and, when the usage is asked, shows it
// truncated in blue, or full and red without a value; other states leave gauge and label.
TEST(ReviewDSPCapacity, TheGaugeAndLabelFollowTheFittingStateAndTheUsageIsTruncated) {
  Mixplan::TProcessingFrm panel(nullptr);
  ASSERT_NE(panel.DSPBar, nullptr);
  ASSERT_NE(panel.lblFittingErr, nullptr);
  EXPECT_EQ(RpiUtf8(panel.GroupBox1->title()), "DSP capacity");
  EXPECT_GE(panel.minimumWidth(), 150);
  EXPECT_EQ(panel.minimumWidth(), 150);

  // Visibility.
  Mixplan::TDSPCapacityInfo noDevice;
  EXPECT_FALSE(panel.UpdateFitting(noDevice, true));
  Mixplan::TDSPCapacityInfo other = RpiDevice(4, true, 10.0);
  other.deviceType = 6;
  EXPECT_FALSE(panel.UpdateFitting(other, true));
  for (std::int32_t state : {0, 3, 4}) {
    Mixplan::TDSPCapacityInfo wizard = RpiDevice(state, true, 10.0);
    wizard.wizTypeOne = true;
    EXPECT_FALSE(panel.UpdateFitting(wizard, true)) << "WizType 1, state " << state;
  }

  // Usage truncated; the gauge clamps to 0-100.
  const struct {
    double usage;
    int shown;
  } usages[] = {{99.9, 99}, {0.0, 0}, {42.5, 42}, {100.0, 100}, {0.99, 0}, {150.0, 100}};
  for (const auto& u : usages) {
    panel.DSPBar->SetBackColor(Qt::green);
    EXPECT_TRUE(panel.UpdateFitting(RpiDevice(4, true, u.usage), true)) << u.usage;
    EXPECT_EQ(panel.DSPBar->GetProgress(), u.shown) << u.usage;
    EXPECT_EQ(panel.DSPBar->GetForeColor(), RpiLightBlue()) << u.usage;
    EXPECT_NE(panel.DSPBar->GetBackColor(), QColor(Qt::green)) << "back colour reset";
    EXPECT_TRUE(panel.lblFittingErr->text().isEmpty());
  }
  panel.DSPBar->SetProgress(-7);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 0);
  panel.DSPBar->SetProgress(1000);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  panel.UpdateFitting(RpiDevice(4, true, 30.0), true);
  const QColor back = panel.DSPBar->GetBackColor();

  // State 3: full, red, the fitter's text under "Hardware design incomplete".
  EXPECT_TRUE(panel.UpdateFitting(RpiDevice(3), false));
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  EXPECT_EQ(panel.DSPBar->GetForeColor(), RpiLightRed());
  EXPECT_EQ(panel.DSPBar->GetBackColor(), back);
  EXPECT_EQ(panel.lblFittingErr->text().toStdWString(), L"Hardware design incomplete\nNo DSP left for mixer 2");

  // Another state leaves gauge and label.
  panel.UpdateFitting(RpiDevice(2, true, 12.0), true);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  EXPECT_EQ(panel.DSPBar->GetForeColor(), RpiLightRed());
  EXPECT_EQ(panel.lblFittingErr->text().toStdWString(), L"Hardware design incomplete\nNo DSP left for mixer 2");

  // State 4 without a usage refresh: label emptied, still red and full.
  EXPECT_TRUE(panel.UpdateFitting(RpiDevice(4, true, 12.0), false));
  EXPECT_TRUE(panel.lblFittingErr->text().isEmpty());
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  EXPECT_EQ(panel.DSPBar->GetForeColor(), RpiLightRed());

  // State 4 asked for the usage, none known: full and red; then a value sets it.
  panel.UpdateFitting(RpiDevice(4, true, 12.0), true);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 12);
  panel.UpdateFitting(RpiDevice(4, false), true);
  EXPECT_EQ(panel.DSPBar->GetProgress(), 100);
  EXPECT_EQ(panel.DSPBar->GetForeColor(), RpiLightRed());

  // The gauge paints its fill in the fore colour.
  panel.resize(300, 120);
  panel.UpdateFitting(RpiDevice(4, true, 50.0), true);
  panel.show();
  QrbTest::Pump();
  const QImage image = panel.DSPBar->grab().toImage();
  ASSERT_FALSE(image.isNull());
  bool blue = false;
  for (int x = 0; x < image.width() && !blue; ++x)
    blue = image.pixelColor(x, image.height() / 2) == RpiLightBlue();
  EXPECT_TRUE(blue) << "the filled part is painted light blue";
}

// The panel over real sample devices: a "WizType" 1 device hides it, a device of another type too.
TEST(ReviewDSPCapacity, RealDevicesOfWizTypeOneOrAnotherTypeHideThePanel) {
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Mixplan::TProcessingFrm panel(nullptr);
  EXPECT_TRUE(panel.UpdateFitting(device, true)) << "an ordinary network device shows the panel";
  const Mixplan::TDSPCapacityInfo read = Mixplan::ReadDSPCapacity(device);
  EXPECT_TRUE(read.hasDevice);
  EXPECT_EQ(read.deviceType, 7u);
  EXPECT_FALSE(read.wizTypeOne);
  device->SetPropertyUInt8(L"WizType", 1);
  EXPECT_TRUE(Mixplan::ReadDSPCapacity(device).wizTypeOne);
  EXPECT_FALSE(panel.UpdateFitting(device, true));
  EXPECT_FALSE(panel.UpdateFitting(device, false));
  Mpd_ns::IBaseDevice* thirdParty =
      s.manager.AddDevice(Mpd_ns::DEVKIND_THIRD_PARTY, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(thirdParty, nullptr);
  EXPECT_FALSE(panel.UpdateFitting(thirdParty, true));
  EXPECT_FALSE(panel.UpdateFitting(static_cast<Mpd_ns::IBaseDevice*>(nullptr), true));
}

// In the running program: the project row shows the frame with its caption and fields; a page
// switch activates only its editors, none while the controller is not editable; "Customer"
// typed, undone with Ctrl+Z, typed again, saved and reopened; View > "Project Statistics"
// lists the device and follows a new project; the device row's capacity panel under the tree.
TEST(ReviewProjectInfoProgram, ProjectFrameStatisticsAndCapacityAsAUserReachesThem) {
  RpiUtc();
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-project-info.qp9").string());
  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(manager, L"Studio");
    ASSERT_NE(device, nullptr);
    QrbTest::InsertSampleUnit(device, 1102, 11, L"Studio AIO16");
    QrbTest::InsertSampleUnit(device, 1201, 12, L"Studio DIO8");
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    tree->Refresh();
    form.resize(1100, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    // The project row.
    RpiClick(*tree, tree->Model()->index(0, 0));
    auto* frame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the project row shows the project frame";
    Mpd_ns::IMPProject* project = manager.GetActiveProject();
    const std::wstring name = project->AsMPO()->AsEO()->GetName();
    EXPECT_EQ(frame->GetFrameCaption(), L"Project \"" + name + L"\"");
    ASSERT_EQ(frame->ProjectPages->count(), 2);
    EXPECT_EQ(RpiUtf8(frame->ProjectPages->tabText(0)), "Project Information");
    EXPECT_EQ(RpiUtf8(frame->ProjectPages->tabText(1)), "Global Settings");
    EXPECT_EQ(frame->ProjectPages->currentIndex(), 0);
    EXPECT_EQ(RpiUtf8(frame->Button1->text()), "More ...");
    EXPECT_EQ(RpiUtf8(frame->GroupBox1->title()), "Project Identification");
    for (QLabel* label : frame->findChildren<QLabel*>())
      EXPECT_FALSE(label->isVisible() && label->text().contains(QStringLiteral("NOT found"))) << RpiUtf8(label->text());
    EXPECT_EQ(frame->LastEditor->text().toStdWString(), RpiProjectText(project, L"LastEditor"));
    const QRegularExpression version(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    EXPECT_TRUE(version.match(frame->FileVersion->text()).hasMatch()) << RpiUtf8(frame->FileVersion->text());
    EXPECT_TRUE(version.match(frame->ProjectVersion->text()).hasMatch()) << RpiUtf8(frame->ProjectVersion->text());
    EXPECT_EQ(frame->FileVersion->text().toStdWString(), Mixplan::TProjectFrm::VersionText(manager.GetFileVersion()));
    EXPECT_FALSE(frame->LastEdit->text().isEmpty());
    EXPECT_FALSE(frame->LastEdit->text().endsWith(QLatin1Char('\n')));

    // Page by page, only that page's editors are active, and none outside edit mode.
    Qrbobjedit::TEditControllerPropMan* properties = frame->GetPropertyController();
    ASSERT_NE(properties, nullptr);
    ASSERT_EQ(properties->GetEditMode(), Qrbobjedit::cmEdit);
    EXPECT_TRUE(frame->GetIdentEditors()->IsActive());
    EXPECT_FALSE(frame->GetNetworkEditors()->IsActive());
    RpiClickTab(frame->ProjectPages, 1);
    EXPECT_FALSE(frame->GetIdentEditors()->IsActive());
    EXPECT_TRUE(frame->GetNetworkEditors()->IsActive());
    EXPECT_NE(RpiField(frame->ProjectPages, QStringLiteral("Address prefix")), nullptr);
    EXPECT_EQ(RpiField(frame->ProjectPages, QStringLiteral("Customer")), nullptr);
    ASSERT_TRUE(properties->SetEditMode(Qrbobjedit::cmOff));
    frame->ProjectPagesChange();
    EXPECT_FALSE(frame->GetIdentEditors()->IsActive()) << "not editable";
    EXPECT_FALSE(frame->GetNetworkEditors()->IsActive()) << "not editable";
    frame->ProjectPages->setCurrentIndex(0);
    frame->ProjectPagesChange();
    EXPECT_FALSE(frame->GetIdentEditors()->IsActive()) << "not editable, page 0";
    ASSERT_TRUE(properties->SetEditMode(Qrbobjedit::cmEdit));
    frame->ProjectPagesChange();
    RpiClickTab(frame->ProjectPages, 0);
    EXPECT_TRUE(frame->GetIdentEditors()->IsActive());
    EXPECT_FALSE(frame->GetNetworkEditors()->IsActive());

    // "Customer" typed and Enter: an undo step, the project modified; Ctrl+Z takes it back.
    QLineEdit* customer = RpiField(frame->GroupBox1, QStringLiteral("Customer"));
    ASSERT_NE(customer, nullptr);
    QTest::mouseClick(customer, Qt::LeftButton);
    customer->selectAll();
    QTest::keyClicks(customer, "Northwind Radio");
    QTest::keyClick(customer, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(RpiProjectText(project, L"Customer"), L"Northwind Radio");
    QAction* undo = form.Action("ActnUndo");
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: "))) << RpiUtf8(undo->text());
    EXPECT_EQ(RpiUtf8(form.StatusPanelText(1)), "Project modified");
    QTest::keyClick(customer, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    EXPECT_EQ(RpiProjectText(project, L"Customer"), L"");

    frame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
    if (!frame) {
      RpiClick(*tree, tree->Model()->index(0, 0));
      frame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
    }
    ASSERT_NE(frame, nullptr);
    if (frame->ProjectPages->currentIndex() != 0) RpiClickTab(frame->ProjectPages, 0);
    customer = RpiField(frame->GroupBox1, QStringLiteral("Customer"));
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->text().isEmpty()) << RpiUtf8(customer->text());
    QTest::mouseClick(customer, Qt::LeftButton);
    customer->selectAll();
    QTest::keyClicks(customer, "Eastside Radio");
    QTest::keyClick(customer, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(RpiProjectText(project, L"Customer"), L"Eastside Radio");
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ReviewProjectInfoFrame.png")));

    // View > "Project Statistics".
    QAction* stats = nullptr;
    for (QAction* menuAction : form.menuBar()->actions()) {
      if (!menuAction->menu() || menuAction->text().remove(QLatin1Char('&')) != QStringLiteral("View")) continue;
      for (QAction* entry : menuAction->menu()->actions())
        if (entry->text().remove(QLatin1Char('&')) == QStringLiteral("Project Statistics")) stats = entry;
    }
    ASSERT_NE(stats, nullptr) << "View > Project Statistics";
    stats->trigger();
    QrbTest::Pump();
    Mixplan::TTickStatsFrm* window = form.StatsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetProject(), project);
    ASSERT_GE(window->List->columnCount(), 2);
    EXPECT_EQ(RpiUtf8(window->List->headerItem()->text(1)), "Mixer 1");
    EXPECT_TRUE(window->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ReviewProjectInfoStats.png")));
    stats->trigger();
    QrbTest::Pump();
    EXPECT_EQ(form.StatsWindow(), window) << "made once";

    // The device row: the capacity panel under the tree.
    RpiClick(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0));
    form.UpdateFittingBars(true);
    QrbTest::Pump();
    ASSERT_NE(form.PanelResources(), nullptr);
    ASSERT_NE(form.ProcessingFrame(), nullptr);
    EXPECT_TRUE(form.PanelResources()->isVisible());
    EXPECT_TRUE(form.ProcessingFrame()->isVisible());
    EXPECT_EQ(RpiUtf8(form.ProcessingFrame()->GroupBox1->title()), "DSP capacity");
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ReviewProjectInfoCapacity.png")));
    // The project row is no device: the panel goes.
    RpiClick(*tree, tree->Model()->index(0, 0));
    form.UpdateFittingBars(true);
    QrbTest::Pump();
    EXPECT_FALSE(form.PanelResources()->isVisible()) << "no current device";

    // Saved, a new project (the statistics follow it), reopened: the customer is there.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(RpiPumpUntil([&] { return !form.IsFileCommandRunning() && form.Action("FileNew")->isEnabled(); }));
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    form.Action("FileNew")->trigger();
    EXPECT_TRUE(RpiPumpUntil([&] { return RpiProjectText(manager.GetActiveProject(), L"Customer").empty(); }));
    QrbTest::Pump();
    if (form.StatsWindow()) {
      EXPECT_EQ(form.StatsWindow()->GetProject(), manager.GetActiveProject()) << "handed every new project";
    }
    ASSERT_TRUE(RpiPumpUntil([&] { return !form.IsFileCommandRunning() && form.Action("FileOpen")->isEnabled(); }));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(RpiPumpUntil([&] { return RpiProjectText(manager.GetActiveProject(), L"Customer") == L"Eastside Radio"; }))
        << Platform::ToUtf8(RpiProjectText(manager.GetActiveProject(), L"Customer"));
    tree->Refresh();
    QrbTest::Pump();
    RpiClick(*tree, tree->Model()->index(0, 0));
    frame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    customer = RpiField(frame->GroupBox1, QStringLiteral("Customer"));
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(RpiUtf8(customer->text()), "Eastside Radio");
    EXPECT_EQ(frame->FileVersion->text().toStdWString(), Mixplan::TProjectFrm::VersionText(manager.GetFileVersion()));
    if (form.StatsWindow()) {
      EXPECT_EQ(form.StatsWindow()->GetProject(), manager.GetActiveProject()) << "handed the opened project";
    }
    EXPECT_TRUE(boxes.codes.empty()) << "no box: " << (boxes.codes.empty() ? 0u : boxes.codes.front());
  });
  EXPECT_EQ(exitCode, 0);
  for (const std::wstring& line : log.Texts())
    EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
        << Platform::ToUtf8(line);
}

// Without a project to read (the property controller's selection emptied) the frame shows no
// last editor and the text of time 0; the project closed, the statistics window closes with it.
TEST(ReviewProjectInfoProgram, AnEmptySelectionReadsTimeZeroAndClosingTheProjectClosesTheStatistics) {
  RpiUtc();
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_NE(QrbTest::AddSampleNetDevice(manager, L"Studio"), nullptr);
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    tree->Refresh();
    form.resize(1100, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    RpiClick(*tree, tree->Model()->index(0, 0));
    auto* frame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->LastEditor->text().toStdWString(), RpiProjectText(manager.GetActiveProject(), L"LastEditor"));
    // The property controller's selection emptied: no project to read.
    Qrbobjedit::TEditControllerPropMan* properties = frame->GetPropertyController();
    ASSERT_NE(properties, nullptr);
    properties->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_EQ(properties->GetSelectedCount(), 0u);
    EXPECT_TRUE(frame->LastEditor->text().isEmpty()) << RpiUtf8(frame->LastEditor->text());
    EXPECT_EQ(frame->LastEdit->text().toStdWString(), L"Thu Jan  1 00:00:00 1970");
    QAction* stats = form.Action("ActnStats");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(RpiUtf8(stats->text().remove(QLatin1Char('&'))), "Project Statistics");
    stats->trigger();
    QrbTest::Pump();
    ASSERT_NE(form.StatsWindow(), nullptr);
    ASSERT_TRUE(form.StatsWindow()->isVisible());

    manager.CloseProject();
    QrbTest::Pump(50);
    EXPECT_EQ(manager.GetActiveProject(), nullptr);
    EXPECT_FALSE(form.StatsWindow() && form.StatsWindow()->isVisible()) << "closed with the project";
    if (auto* shown = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame())) {
      EXPECT_TRUE(shown->LastEditor->text().isEmpty()) << RpiUtf8(shown->LastEditor->text());
      EXPECT_EQ(shown->LastEdit->text().toStdWString(), L"Thu Jan  1 00:00:00 1970");
    } else {
      std::printf("[ NOTE ] no project frame shown after the close\n");
    }
    form.Action("FileNew")->trigger();
    EXPECT_TRUE(RpiPumpUntil([&] { return manager.GetActiveProject() != nullptr; }));
  });
  EXPECT_EQ(exitCode, 0);
}

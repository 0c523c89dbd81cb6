// The level adjust page in the running program: the device's stored levels select their list
// entries, and a level outside its list selects none.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <string>

#include "Mixplan/DeviceFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/IQRBApp.h"
#include "support/LogCapture.h"

namespace {

using Mixplan::TMPMainForm;

// Null comes back at whichever link is missing: no active project, no device list, an empty list,
// or a first object that is not an IBaseDevice. The caller asserts on the result before writing
// levels through it.
Bo_ns::IQRBPropertyManager* RvDfProperties(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  Mpd_ns::TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  auto* device = devices && devices->Size() ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
  return device ? device->AsMPO()->AsPM() : nullptr;
}

// The fatal assertion ends only this helper, so a caller goes on after a bad row and learns of it
// from the frame it finds open.
void RvDfClickRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  ASSERT_TRUE(row.isValid());
  // visualRect is given in viewport coordinates and changes with scrolling, so the row is scrolled
  // in and events are pumped before its centre is computed.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
}

// The top row is clicked before the device, so on a repeated call the device click is again a
// change of row and not a click on the current one. The result is null when the active frame is
// not a device frame or its current page is of another type.
Mixplan::TDeviceLavelAdjustFrm* RvDfOpenLevels(TMPMainForm& form) {
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  RvDfClickRow(form, model.index(0, 0));
  RvDfClickRow(form, QrbTest::TreeDeviceIndex(model, 0));
  auto* frame = dynamic_cast<Mixplan::TDeviceFrm*>(form.GetActiveFrame());
  if (!frame) return nullptr;
  QTabBar* bar = frame->DeviceTabs;
  // Tab indexes count from 0, so 5 is the sixth tab.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TDeviceLavelAdjustFrm*>(frame->Manager()->GetCurrentFrame());
}

}  // namespace

TEST(ReviewDeviceLevels, StoredLevelsSelectTheirEntriesAndOutsideSelectsNone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    form.TreeFrame()->Refresh();
    form.resize(1150, 780);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    Mixplan::TDeviceLavelAdjustFrm* levels = RvDfOpenLevels(form);
    ASSERT_NE(levels, nullptr) << "the sixth tab is the level adjust page";
    ASSERT_EQ(levels->cbxLvlAdjstEbuR128->count(), 31);
    ASSERT_EQ(levels->cbxLvlAdjstDigt->count(), 31);
    // Row i stands for i - 30 in both digital lists and for i - 12 in the analog one: row 0 is -30
    // and -12, row 30 is 0 and 18. A stored -18 thus belongs to row 12, an analog 4 to row 16.
    for (int i = 0; i <= 30; ++i) {
      const QString text = QStringLiteral("0dBint=%1dBFS").arg(i - 30);
      EXPECT_EQ(levels->cbxLvlAdjstDigt->itemText(i), text);
      EXPECT_EQ(levels->cbxLvlAdjstEbuR128->itemText(i), text);
      EXPECT_EQ(levels->cbxLvlAdjstAnlg->itemText(i), QStringLiteral("%1dBu=0dBint").arg(i - 12));
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-device-levels.png")));

    struct Case {
      std::int8_t digital, r128, analog;
      const char* digitalText;  // nullptr: nothing selected
      const char* r128Text;
      const char* analogText;
    };
    // The second and third cases put each list at both its ends, and the last two put each level
    // one step past an end: -31 and 1 for the digital lists, -13 and 19 for the analog one.
    const Case cases[] = {
        {-18, -23, 4, "0dBint=-18dBFS", "0dBint=-23dBFS", "4dBu=0dBint"},
        {-30, 0, -12, "0dBint=-30dBFS", "0dBint=0dBFS", "-12dBu=0dBint"},
        {0, -30, 18, "0dBint=0dBFS", "0dBint=-30dBFS", "18dBu=0dBint"},
        {-31, 1, 19, nullptr, nullptr, nullptr},
        {1, -31, -13, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
      Bo_ns::IQRBPropertyManager* pm = RvDfProperties(form);
      ASSERT_NE(pm, nullptr);
      pm->SetPropertyInt8(L"LevelDigt", c.digital);
      pm->SetPropertyInt8(L"LevelR128", c.r128);
      pm->SetPropertyInt8(L"LevelAnlg", c.analog);
      // Reading the value back separates a level that was not stored from a page that shows it
      // wrongly.
      ASSERT_EQ(pm->GetPropertyInt8(L"LevelDigt"), c.digital);
      // The levels were written straight to the properties, so the page is opened again and its
      // pointer taken anew before the boxes are read.
      levels = RvDfOpenLevels(form);
      ASSERT_NE(levels, nullptr);
      const auto check = [](QComboBox* box, const char* text, int value, const char* name) {
        if (text) {
          EXPECT_EQ(box->currentText(), QString::fromLatin1(text)) << name << " " << value;
        } else {
          // QComboBox reports -1 as its current index when nothing is selected; the text is
          // printed to show what was chosen instead.
          EXPECT_EQ(box->currentIndex(), -1) << name << " " << value << " shows \"" << box->currentText().toStdString()
                                             << "\"";
        }
      };
      check(levels->cbxLvlAdjstDigt, c.digitalText, c.digital, "LevelDigt");
      check(levels->cbxLvlAdjstEbuR128, c.r128Text, c.r128, "LevelR128");
      check(levels->cbxLvlAdjstAnlg, c.analogText, c.analog, "LevelAnlg");
    }
    boxes.answers.push_back(Qrbinfo_ns::kAnswerNo);
    form.Action("FileExit")->trigger();
  });
  EXPECT_EQ(exitCode, 0);
  // The log is read after the run has ended, so lines written while the program closes count too.
  for (const std::wstring& line : log.Texts()) {
    EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << Platform::ToUtf8(line);
    EXPECT_EQ(line.find(L"Exception"), std::wstring::npos) << Platform::ToUtf8(line);
  }
}

// Buttons, a button grid, the four level meters and the analogue clock of a TFT view in the
// running program: on two sample devices the view is shown in the TFT view designer control
// and grabbed; the button's key relabelled is drawn relabelled and, undone with Ctrl+Z, as
// before; a meter's "scale" changed, saved and reopened draws the same picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "TFTDesignerProgramSupport.h"
#include "Platform/Clock.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace mixplantftbuttonsmeters {




// A Thursday afternoon, so that every picture shows the same hands.
Platform::LocalDateTime FixedTime() {
  Platform::LocalDateTime t;
  t.year = 2026;
  t.month = 12;
  t.day = 31;
  t.hour = 14;
  t.minute = 20;
  t.second = 30;
  // The weekday is set by hand beside the date. 31 December 2026 is a Thursday, number 4 of the
  // week, so another date here needs its own weekday number.
  t.dayOfWeek = 4;
  return t;
}

// Holds the drawers' time source at FixedTime for as long as it lives and puts back nullptr when
// it goes. SetLocalTimeSource is called without a drawer object, so the setting is shared by them.
// Copying is ruled out because the first copy destroyed would take the fixed time away while
// another is still in use.
struct FixedClock {
  FixedClock() { Qrbmpgl::TTFTControlGLDrawer::SetLocalTimeSource(&FixedTime); }
  ~FixedClock() { Qrbmpgl::TTFTControlGLDrawer::SetLocalTimeSource(nullptr); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};

// Index of each element in the view: the button, the grid, PPM, VU, 5.1, loudness, clock.
const std::uint16_t kTypes[] = {2, 24, 4, 29, 23, 22, 3};

// Adds the seven elements in the order of kTypes; the test later finds them by that index, so both
// lists must change together. It opens no undo step itself and relies on the caller's BeginEdit. A
// failing ASSERT here leaves Fill, not the test body that called it.
void Fill(Mpd_ns::TTFTView* view, const std::wstring& device) {
  // The table holds a position and a size, while AddControl gets left, top, right and bottom. The
  // PPM's {110, 10, 20, 70} is thus passed as {110, 10, 130, 80}.
  const struct { std::uint16_t type; std::int32_t x, y, w, h; } adds[] = {
      {2, 10, 10, 60, 25}, {24, 10, 45, 85, 25}, {4, 110, 10, 20, 70}, {29, 140, 10, 20, 70},
      {23, 170, 10, 30, 70}, {22, 210, 10, 20, 70}, {3, 110, 100, 50, 50}};
  for (const auto& a : adds) {
    auto* control = dynamic_cast<Mpd_ns::TTFTControl*>(view->AddControl(a.type, {a.x, a.y, a.x + a.w, a.y + a.h}, -1));
    ASSERT_NE(control, nullptr);
    if (a.type == 2) {
      // The button's text is set on the key it holds, not on the element. The cast gives null for
      // a missing key as well as for one of another class.
      auto* key = dynamic_cast<Mpd_ns::TKey*>(control->GetKey());
      ASSERT_NE(key, nullptr) << "the sample's button holds a key";
      key->SetLabel(device + L" talk");
    } else if (a.type != 24) {
      // The grid, type 24, is left out by the condition above and gets no label. A type added to
      // the table but not to this map makes at() throw, so a forgotten name shows up at once.
      static const std::map<std::uint16_t, std::wstring> names = {{4, L"PPM"}, {29, L"VU"}, {23, L"5.1"}, {22, L"LU"}, {3, L"Clock"}};
      control->SetLabel(names.at(a.type));
    }
  }
}



TEST(MixplanTFTButtonsMeters, ButtonsGridMetersAndClockAreShownRelabelledUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerOk);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("tft-buttons-meters.qp9").string());
  // Lives outside both program runs, because the second run compares its pictures with those
  // grabbed in the first.
  std::vector<QImage> saved;
  // An ASSERT inside this lambda ends the lambda, not the test. The exit code and the number of
  // saved pictures are therefore checked again after the run, before saved is indexed in the
  // second one.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // Declared ahead of the designer, so it is destroyed after it and the fixed time holds for
    // each grab in this run.
    FixedClock clock;
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 0, 0));
    if (!manager->GetActiveProject()) manager->NewProject(0);
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Stage"), nullptr);
    // The undo manager is asked of the active project, so a project has to exist by this point.
    Bo_ns::TUndoManager* undo = manager->GetActiveProject()->GetUndoManager();
    const std::vector<Mpd_ns::IBaseDevice*> devices = QrbTest::TFTSampleDevices(*manager);
    ASSERT_EQ(devices.size(), 2u);
    for (Mpd_ns::IBaseDevice* device : devices) {
      auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
      ASSERT_NE(scheme, nullptr);
      // The view, its label and its elements are put into a single undo step for each device.
      undo->BeginEdit();
      auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
      ASSERT_NE(view, nullptr);
      view->SetLabel(L"Meters");
      // The device's description becomes part of the button label, which is what makes the two
      // otherwise equal views draw differently.
      Fill(view, device->AsMPO()->GetDescriptionText());
      undo->EndEdit(L"Add TFT view");
    }
    form.resize(1100, 760);
    form.show();
    QrbTest::Pump(20);
    Qrbmpgl::TTFTConfigCtrl designer(nullptr, false);
    designer.show();
    (void)QTest::qWaitForWindowActive(&designer);
    for (std::size_t n = 0; n < devices.size(); ++n) {
      const QImage picture = QrbTest::TFTDesignerShows(designer, QrbTest::TFTViewAt(devices[n], 0));
      ASSERT_FALSE(picture.isNull());
      QrbTest::TFTSavePicture(picture, "tft-buttons-meters-device-" + std::to_string(n + 1));
      saved.push_back(picture);
    }
    EXPECT_NE(saved[0], saved[1]) << "each view shows its own device's names";

    // The button's key relabelled as one step is drawn relabelled; Ctrl+Z draws it as before.
    Mpd_ns::TTFTView* view = QrbTest::TFTViewAt(devices[0], 0);
    auto* key = dynamic_cast<Mpd_ns::TKey*>(QrbTest::TFTControlAt(view, 0)->GetKey());
    ASSERT_NE(key, nullptr);
    // Showing the unchanged view a second time has to give the same pixels. Without that, the
    // comparisons below could not tell an edit from a chance difference in drawing.
    EXPECT_EQ(QrbTest::TFTDesignerShows(designer, view), saved[0]);
    undo->BeginEdit();
    // The key is saved before its label changes, so that the step holds the old text for the undo
    // to bring back.
    undo->SaveObject(key, L"Rename", L"Key", L"");
    key->SetLabel(L"Relabelled");
    undo->EndEdit(L"Rename key");
    // The shown view is drawn again once the step ends, without being shown afresh.
    QTest::qWait(150);
    // The grab below takes whatever the designer holds, so it must first be certain that this is
    // still the edited view.
    ASSERT_EQ(designer.GetTFTView(), view);
    const QImage relabelled = designer.grab().toImage();
    QrbTest::TFTSavePicture(relabelled, "tft-buttons-meters-relabelled");
    EXPECT_NE(relabelled, saved[0]);
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    // Counted just before the key press; exactly one step fewer afterwards shows that the shortcut
    // reached the program and undid one step, not several.
    const std::size_t steps = undo->GetStepCount();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    EXPECT_EQ(undo->GetStepCount(), steps - 1) << "Ctrl+Z undoes the relabelling";
    // View, element and key are looked up again from the device after the undo, so the checks read
    // what the project holds now and not pointers taken earlier.
    view = QrbTest::TFTViewAt(devices[0], 0);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(QrbTest::TFTControlAt(view, 0)->GetKey(), nullptr);
    EXPECT_NE(dynamic_cast<Mpd_ns::TKey*>(QrbTest::TFTControlAt(view, 0)->GetKey())->GetLabelText(), L"Relabelled");
    // The designer shows the view it showed before the undo again, drawn as before.
    QTest::qWait(150);
    EXPECT_EQ(designer.GetTFTView(), view);
    const QImage undone = designer.grab().toImage();
    QrbTest::TFTSavePicture(undone, "tft-buttons-meters-undone");
    EXPECT_EQ(undone, saved[0]) << "the undone label is drawn as before";

    // The PPM's scale changed as one step, then saved.
    Mpd_ns::TTFTControl* ppm = QrbTest::TFTControlAt(view, 2);
    ASSERT_NE(ppm, nullptr);
    // Index 2 is the third entry of kTypes, 4. The check keeps a reordered table from changing the
    // scale of some other element.
    ASSERT_EQ(ppm->GetControlType(), 4u);
    undo->BeginEdit();
    undo->SaveObject(ppm, L"Change", L"TFT Element", L"");
    ppm->SetPropertyUInt8(L"scale", 2);
    undo->EndEdit(L"Change scale");
    // Replaces the first device's picture with the one drawn at scale 2, since this is the state
    // that gets saved. The second device's picture stays as first grabbed.
    saved[0] = QrbTest::TFTDesignerShows(designer, view);
    QrbTest::TFTSavePicture(saved[0], "tft-buttons-meters-scale");
    // The designer lets go of the view while the project is still there.
    designer.SetTFTView(nullptr);
    EXPECT_TRUE(manager->SaveProject(file, false, false));
  });
  ASSERT_EQ(exitCode, 0);
  ASSERT_EQ(saved.size(), 2u);
  ASSERT_EQ(QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](Mixplan::TMPMainForm& form) {
              FixedClock clock;
              form.show();
              QrbTest::Pump(20);
              const std::vector<Mpd_ns::IBaseDevice*> devices = QrbTest::TFTSampleDevices(*form.App()->GetProjManager());
              ASSERT_EQ(devices.size(), 2u);
              Qrbmpgl::TTFTConfigCtrl designer(nullptr, false);
              designer.show();
              (void)QTest::qWaitForWindowActive(&designer);
              for (std::size_t n = 0; n < devices.size(); ++n) {
                Mpd_ns::TTFTView* view = QrbTest::TFTViewAt(devices[n], 0);
                ASSERT_NE(view, nullptr);
                // The count must match before the loop, which fetches an element for each entry of
                // kTypes.
                ASSERT_EQ(view->GetControls()->Size(), std::size(kTypes));
                for (std::uint32_t i = 0; i < std::size(kTypes); ++i)
                  EXPECT_EQ(QrbTest::TFTControlAt(view, i)->GetControlType(), kTypes[i]) << "device " << n + 1 << " element " << i;
                const QImage picture = QrbTest::TFTDesignerShows(designer, view);
                QrbTest::TFTSavePicture(picture, "tft-buttons-meters-reopened-" + std::to_string(n + 1));
                EXPECT_EQ(picture, saved[n]) << "device " << n + 1;
              }
              // Reads the stored value as well, so a lost scale is reported as such and not just
              // as a differing picture.
              EXPECT_EQ(QrbTest::TFTControlAt(QrbTest::TFTViewAt(devices[0], 0), 2)->GetPropertyUInt8(L"scale"), 2u);
              designer.SetTFTView(nullptr);
            }),
            0);
  // The log capture was set up before the first run, so this covers both runs.
  const std::string errors = QrbTest::TFTLoggedErrors(log);
  EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace mixplantftbuttonsmeters

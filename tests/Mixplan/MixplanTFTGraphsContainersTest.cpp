// Graphs, parameter displays, a compressor, encoders, an aux, a slider, a fader, a picture and a
// view container of a TFT view in the running program: on two sample devices the view is shown
// in the TFT view designer control and grabbed; the container's "ViewID" changed to a third
// view draws that view and, undone with Ctrl+Z, the second again; saved and reopened, both
// views keep their elements and the first device's view draws the same picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <iterator>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "TFTDesignerProgramSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace mixplantftgraphscontainers {




// The element types in the order in which Fill adds them to the main view. The reopened views are
// compared with this list entry by entry, so it must follow the table in Fill.
const std::uint16_t kMainTypes[] = {8, 9, 10, 13, 11, 12, 26, 25, 27, 28};
// The container, type 28, is the last of the ten elements and so has index 9. An element added
// after it leaves this right; one added before it shifts it.
constexpr std::uint32_t kContainerIndex = 9;

// The main view and two views for its container: a label each, named for the device.
void Fill(Mpd_ns::TTFTScheme* scheme, const std::wstring& device) {
  // The order of these three calls matters: the test later finds the main view at index 0 of its
  // device, the first inner view at 1 and the second at 2.
  auto* main = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  auto* first = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  auto* second = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  ASSERT_TRUE(main && first && second);
  main->SetLabel(L"Main");
  first->SetLabel(L"Inner A");
  second->SetLabel(L"Inner B");
  // Sizes are turned into right and bottom edges below: the container's {5, 125, 120, 60} is
  // passed as {5, 125, 125, 185}.
  const struct { std::uint16_t type; std::int32_t x, y, w, h; } adds[] = {
      {8, 5, 5, 50, 40},     {9, 60, 5, 40, 40},    {10, 105, 5, 40, 20},   {13, 150, 5, 40, 40},
      {11, 5, 55, 30, 45},   {12, 40, 55, 30, 45},  {26, 75, 55, 30, 45},   {25, 110, 55, 20, 60},
      {27, 140, 55, 50, 40}, {28, 5, 125, 120, 60}};
  for (const auto& a : adds) {
    auto* control = dynamic_cast<Mpd_ns::TTFTControl*>(main->AddControl(a.type, {a.x, a.y, a.x + a.w, a.y + a.h}, -1));
    ASSERT_NE(control, nullptr) << a.type;
  }
  // The label text carries both the device and the letter, \"Hall A\" or \"Stage B\" for instance,
  // so a picture of the main view shows which inner view its container drew.
  for (auto* view : {first, second}) {
    auto* label = dynamic_cast<Mpd_ns::TTFTControl*>(view->AddControl(1, {2, 2, 60, 14}, -1));
    ASSERT_NE(label, nullptr);
    label->SetLabel(device + (view == first ? L" A" : L" B"));
  }
  Mpd_ns::TTFTControl* container = QrbTest::TFTControlAt(main, kContainerIndex);
  ASSERT_NE(container, nullptr);
  // Checked before the value is set, so that an element without this property fails here and not
  // later as a puzzling picture.
  ASSERT_TRUE(container->HasProperty(L"ViewID", false));
  // The container refers to its view by ID and not by pointer. The inner view therefore has to
  // exist first, and the reference can be compared again after the project is reopened.
  container->SetPropertyUInt32(L"ViewID", first->GetID());
}



TEST(MixplanTFTGraphsContainers, ProcessingKnobsPictureAndContainerAreShownSwitchedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerOk);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("tft-graphs-containers.qp9").string());
  // Filled in the first run and read in the second, so it is kept outside both lambdas.
  std::vector<QImage> saved;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 0, 0));
    if (!manager->GetActiveProject()) manager->NewProject(0);
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Stage"), nullptr);
    Bo_ns::TUndoManager* undo = manager->GetActiveProject()->GetUndoManager();
    const std::vector<Mpd_ns::IBaseDevice*> devices = QrbTest::TFTSampleDevices(*manager);
    ASSERT_EQ(devices.size(), 2u);
    for (std::size_t n = 0; n < devices.size(); ++n) {
      auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(devices[n]->GetTFTScheme());
      ASSERT_NE(scheme, nullptr);
      // Three views with their elements and the container's reference form one undo step for each
      // device, so the later Ctrl+Z has just the switch on top to take back.
      undo->BeginEdit();
      Fill(scheme, n == 0 ? L"Hall" : L"Stage");
      undo->EndEdit(L"Add TFT views");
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
      QrbTest::TFTSavePicture(picture, "tft-graphs-containers-device-" + std::to_string(n + 1));
      saved.push_back(picture);
    }
    // Both devices get the same ten elements at the same places; the texts that Fill makes
    // different are those in the inner views. Equal pictures would mean that the container drew
    // nothing of its view or the wrong device's.
    EXPECT_NE(saved[0], saved[1]) << "each container shows its own device's view";
    for (std::size_t n = 0; n < devices.size(); ++n)
      ASSERT_EQ(QrbTest::TFTControlAt(QrbTest::TFTViewAt(devices[n], 0), kContainerIndex)->GetPropertyUInt32(L"ViewID"), QrbTest::TFTViewAt(devices[n], 1)->GetID());

    // The container switched to the third view as one step draws that view; Ctrl+Z the second.
    Mpd_ns::TTFTView* view = QrbTest::TFTViewAt(devices[0], 0);
    Mpd_ns::TTFTControl* container = QrbTest::TFTControlAt(view, kContainerIndex);
    ASSERT_NE(container, nullptr);
    undo->BeginEdit();
    // Saved ahead of the new value, so that the step keeps the reference to the first inner view.
    undo->SaveObject(container, L"Change", L"TFT Element", L"");
    container->SetPropertyUInt32(L"ViewID", QrbTest::TFTViewAt(devices[0], 2)->GetID());
    undo->EndEdit(L"Change view");
    // The main view is handed to the designer again for this grab. The reference changed, not the
    // view on show, so the picture must differ although the same view is passed.
    const QImage switched = QrbTest::TFTDesignerShows(designer, view);
    QrbTest::TFTSavePicture(switched, "tft-graphs-containers-switched");
    EXPECT_NE(switched, saved[0]);
    // The designer gives up the view before the undo changes the project beneath it; the view is
    // shown again once it has been looked up afresh.
    designer.SetTFTView(nullptr);
    // The shortcut is sent to the main window, which has to be active again after the designer's
    // window was in front.
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    const std::size_t steps = undo->GetStepCount();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    EXPECT_EQ(undo->GetStepCount(), steps - 1) << "Ctrl+Z undoes the switch";
    // Looked up again, so that nothing below depends on a pointer from before the undo.
    view = QrbTest::TFTViewAt(devices[0], 0);
    ASSERT_NE(view, nullptr);
    // The stored reference is checked apart from the picture: a failure here points to the undo,
    // while a failure of the picture alone points to the drawing.
    EXPECT_EQ(QrbTest::TFTControlAt(view, kContainerIndex)->GetPropertyUInt32(L"ViewID"), QrbTest::TFTViewAt(devices[0], 1)->GetID());
    const QImage undone = QrbTest::TFTDesignerShows(designer, view);
    QrbTest::TFTSavePicture(undone, "tft-graphs-containers-undone");
    EXPECT_EQ(undone, saved[0]) << "the undone switch draws the second view again";
    // Cleared before the file is written and the run ends, so the designer no longer holds a view
    // of the project.
    designer.SetTFTView(nullptr);
    EXPECT_TRUE(manager->SaveProject(file, false, false));
  });
  ASSERT_EQ(exitCode, 0);
  // The second run indexes saved by device, so two pictures must really be there, even if an
  // ASSERT ended the first run early.
  ASSERT_EQ(saved.size(), 2u);
  ASSERT_EQ(QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](Mixplan::TMPMainForm& form) {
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
                // Guards the loop below, which asks for an element at each of the ten indexes.
                ASSERT_EQ(view->GetControls()->Size(), std::size(kMainTypes));
                for (std::uint32_t i = 0; i < std::size(kMainTypes); ++i)
                  EXPECT_EQ(QrbTest::TFTControlAt(view, i)->GetControlType(), kMainTypes[i]) << "device " << n + 1 << " element " << i;
                const QImage picture = QrbTest::TFTDesignerShows(designer, view);
                QrbTest::TFTSavePicture(picture, "tft-graphs-containers-reopened-" + std::to_string(n + 1));
                // For the second device the check ends with the element types and a saved picture;
                // the reference and the drawing are compared for the first device.
                if (n != 0) continue;
                // The first device's container keeps its view and draws as before.
                EXPECT_EQ(QrbTest::TFTControlAt(view, kContainerIndex)->GetPropertyUInt32(L"ViewID"), QrbTest::TFTViewAt(devices[n], 1)->GetID());
                EXPECT_EQ(picture, saved[n]);
              }
              designer.SetTFTView(nullptr);
            }),
            0);
  // Read after both runs, so an error logged while saving or while loading fails the test too.
  const std::string errors = QrbTest::TFTLoggedErrors(log);
  EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace mixplantftgraphscontainers

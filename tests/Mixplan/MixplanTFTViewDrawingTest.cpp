// The TFT drawer in the running program: on two sample devices a view of labels, displays and
// an up-down is drawn into a 900 x 900 window of the program's OpenGL service, a label renamed
// and undone with Ctrl+Z is drawn each time, and the reopened project draws the same picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTDrawerTestSupport.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace mixplantftdrawing {

// Gives null when the device, its scheme or the view list is missing, when the list is empty, or
// when its first entry is of another type.
Mpd_ns::TTFTView* FirstView(Mpd_ns::IBaseDevice* device) {
  auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  return views && views->Size() > 0 ? dynamic_cast<Mpd_ns::TTFTView*>(views->GetByIndex(0)) : nullptr;
}

std::vector<Mpd_ns::IBaseDevice*> SampleDevices(Mpd_ns::TMPProjectManager& manager) {
  std::vector<Mpd_ns::IBaseDevice*> devices;
  Mpd_ns::TMPObjectVec* all = manager.GetActiveProject()->GetNetDevices();
  // A missing list gives an empty result, and entries that are not base devices are skipped, so an
  // index in the result need not match the index in the project's list.
  for (std::uint32_t i = 0; all && i < all->Size(); ++i)
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(all->GetByIndex(i))) devices.push_back(device);
  return devices;
}

// The view drawn by a GL drawer on a designer stand-in of the program, read back upright.
QImage DrawView(Mpd_ns::TTFTView* view) {
  // A new control and drawer are made for each call, so two pictures differ only by what the view
  // holds and can be compared as whole images.
  QrbTest::TTFTDrawerTestControl control;
  control.resize(900, 900);
  control.AfterConstruction();
  Qrbtft::ITFTRenderWindow* window = control.Window();
  // The null image tells the caller that no window could be had; the first run asserts against it.
  if (!window) return QImage();
  window->SetSize(900, 900);
  // Declared after the control, the drawer is destroyed before the control and renderer it was
  // given.
  Qrbmpgl::TTFTControlGLDrawer drawer(&control, control.GetRenderer());
  drawer.SetViewportSize(900, 900);
  // The project's first palette, as the designer takes it without a preview palette.
  Mpd_ns::IGlobalData* global = view->GetProject() ? view->GetProject()->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  // Without a project, global data or a palette this is skipped and the drawer keeps the palette
  // state it started with.
  if (palettes && palettes->Size() > 0) drawer.SetPalette(global, palettes->GetByIndex(0)->GetID());
  drawer.DrawView(view);
  return QrbTest::TFTWindowPicture(window);
}

// Fills a view with five controls in a fixed order that the test relies on: index 0 is the label
// that gets renamed and index 2 is a display of type 7. The device's name goes into the first
// label, which is what makes the two devices' pictures differ.
void Fill(Mpd_ns::TTFTView* view, const std::wstring& device) {
  auto add = [&](std::uint16_t type, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const std::wstring& label) {
    // AddControl takes edges, not a size: x 10, y 10, width 100 and height 30 become {10, 10, 110,
    // 40}.
    auto* control = dynamic_cast<Mpd_ns::TTFTControl*>(view->AddControl(type, {x, y, x + w, y + h}, -1));
    ASSERT_NE(control, nullptr);
    control->SetLabel(label);
  };
  add(1, 10, 10, 100, 30, device + L" label");
  add(1, 10, 50, 100, 30, L"Second");
  add(7, 130, 10, 100, 30, L"Display");
  add(7, 130, 50, 100, 30, L"");
  add(14, 10, 100, 40, 40, L"Gain");
}

std::string SavePicture(const QImage& picture, const std::string& name) {
  const std::string path = std::string(QRB_TEST_OUTPUT_DIR) + "/" + name + ".png";
  picture.save(QString::fromStdString(path));
  return path;
}

TEST(MixplanTFTViewDrawing, ViewsOfTwoSampleDevicesAreDrawnRenamedUndoneSavedAndReopened) {
  // Folders, boxes and log live outside both program runs, so the saved file outlasts the first
  // run and the closing checks cover the two together.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerOk);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("tft-views.qp9").string());
  std::vector<QImage> saved;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 0, 0));
    // The devices need an active project, so one is made if the sample builder left none.
    if (!manager->GetActiveProject()) manager->NewProject(0);
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Stage"), nullptr);
    Bo_ns::TUndoManager* undo = manager->GetActiveProject()->GetUndoManager();
    const std::vector<Mpd_ns::IBaseDevice*> devices = SampleDevices(*manager);
    ASSERT_EQ(devices.size(), 2u);
    for (Mpd_ns::IBaseDevice* device : devices) {
      auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
      ASSERT_NE(scheme, nullptr);
      // Adding the view and filling it form one undo step, separate from the later rename, so a
      // single Ctrl+Z takes back the rename alone.
      undo->BeginEdit();
      auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
      ASSERT_NE(view, nullptr);
      view->SetLabel(L"Main");
      Fill(view, device->AsMPO()->GetDescriptionText());
      undo->EndEdit(L"Add TFT view");
    }
    form.resize(1100, 760);
    form.show();
    QrbTest::Pump(20);
    for (std::size_t n = 0; n < devices.size(); ++n) {
      const QImage picture = DrawView(FirstView(devices[n]));
      ASSERT_FALSE(picture.isNull());
      SavePicture(picture, "tft-view-drawing-device-" + std::to_string(n + 1));
      saved.push_back(picture);
    }
    EXPECT_NE(saved[0], saved[1]) << "each view shows its own device's label";
    // The first label renamed as one step is drawn renamed; Ctrl+Z brings the picture back.
    Mpd_ns::TTFTView* view = FirstView(devices[0]);
    auto* label = dynamic_cast<Mpd_ns::TTFTControl*>(view->GetControls()->GetByIndex(0));
    ASSERT_NE(label, nullptr);
    const std::size_t steps = undo->GetStepCount();
    undo->BeginEdit();
    // The label is saved before it is changed, so that the step holds the old text; saved
    // afterwards, undo would bring back "Renamed".
    undo->SaveObject(label, L"Rename", L"TFT Element", L"");
    label->SetLabel(L"Renamed");
    undo->EndEdit(L"Rename TFT element");
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    const QImage renamed = DrawView(view);
    SavePicture(renamed, "tft-view-drawing-renamed");
    EXPECT_NE(renamed, saved[0]);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    // View and label are fetched again, so the checks do not depend on undo keeping the same
    // objects.
    view = FirstView(devices[0]);
    ASSERT_NE(view, nullptr);
    label = dynamic_cast<Mpd_ns::TTFTControl*>(view->GetControls()->GetByIndex(0));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetName(), L"Renamed");
    EXPECT_EQ(DrawView(view), saved[0]) << "the undone label is drawn as before";
    // Saving comes after the undo, so the file holds the original label and the reopened picture
    // can be compared with saved[0].
    EXPECT_TRUE(manager->SaveProject(file, false, false));
  });
  // A failure inside the lambda does not end the test by itself. Exit code and picture count are
  // checked here, before the second run opens the file and indexes the pictures.
  ASSERT_EQ(exitCode, 0);
  ASSERT_EQ(saved.size(), 2u);
  // The file goes in as a command-line argument, so the program opens it while starting and the
  // lambda finds the project in place.
  ASSERT_EQ(QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](Mixplan::TMPMainForm& form) {
              const std::vector<Mpd_ns::IBaseDevice*> devices = SampleDevices(*form.App()->GetProjManager());
              ASSERT_EQ(devices.size(), 2u);
              for (std::size_t n = 0; n < devices.size(); ++n) {
                const QImage picture = DrawView(FirstView(devices[n]));
                SavePicture(picture, "tft-view-drawing-reopened-" + std::to_string(n + 1));
                EXPECT_EQ(picture, saved[n]) << "device " << n + 1;
                Bo_ns::IBOBaseVector* controls = FirstView(devices[n])->GetControls();
                ASSERT_EQ(controls->Size(), 5u);
                // Checks that order and type survive the file: index 2 is the "Display" control
                // added with type 7.
                EXPECT_EQ(dynamic_cast<Mpd_ns::TTFTControl*>(controls->GetByIndex(2))->GetControlType(), 7u);
              }
            }),
            0);
  // The reopened views need no correction.
  for (std::size_t n = 0; n < boxes.codes.size(); ++n)
    EXPECT_NE(boxes.codes[n], 0x21020032u) << Platform::ToUtf8(boxes.texts[n]);
  // Critical and error lines of both runs are gathered into one text, so a failure shows them
  // together. The message about the external HWDB is left out, as it is tolerated here.
  std::string errors;
  for (const std::wstring& text : log.Texts())
    if ((text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos) &&
        text.find(L"Error locating external HWDB") == std::wstring::npos)
      errors += Platform::ToUtf8(text) + "\n";
  EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace mixplantftdrawing

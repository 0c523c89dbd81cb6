/*
 * Renders TFT windows through the program's OpenGL service, first on an application object alone
 * and then inside the running main window. The first test follows the service's loaded state: it
 * loads with the first window and unloads when the last user lets go. The second draws a preview
 * for two sample devices while software rendering is switched on, keeps the pictures, and checks
 * their pixels once the program has ended. TFTUser is what holds the service and a window in both
 * tests, while TFTServiceOf only looks at the service's state.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "HWDB/XMLParser/Store/ServiceHWDB.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"

namespace {

using Qrbmpgl::MakeElemID;

// A TFT user as the designer's controls are: it takes the service, asks for a window, and
// gives both back.
struct TFTUser {
  explicit TFTUser(Qrbapp::IQRBApp& app) : app_(app) {
    Qrbapp::IQRBAppService* found = app_.GetService(Qrbsvc_ogl::IID_IQRBServiceOpenGL, true);
    service = dynamic_cast<Qrbsvc_ogl::IQRBServiceOpenGL*>(found);
    // When the service is missing or the cast fails, the window stays null, which the tests assert
    // on before they draw.
    window = service ? service->CreateTFTOffscreen(900, 900) : nullptr;
  }
  ~TFTUser() {
    if (!service) return;
    // The window goes back before the service that made it, because releasing the last hold
    // unloads the service.
    service->DestroyTFTWindow(window);
    app_.ReleaseService(service->AsService(), Qrbsvc_ogl::IID_IQRBServiceOpenGL);
  }
  // A copy would destroy the same window and release the service a second time.
  TFTUser(const TFTUser&) = delete;
  TFTUser& operator=(const TFTUser&) = delete;

  Qrbapp::IQRBApp& app_;
  Qrbsvc_ogl::IQRBServiceOpenGL* service = nullptr;
  Qrbtft::ITFTRenderWindow* window = nullptr;
};

Qrbsvc_ogl::TQRBServiceOpenGL* TFTServiceOf(Qrbapp::IQRBApp& app) {
  Qrbapp::IQRBAppService* found = app.GetService(Mpd_ns::SID_QRBSvcOpenGL, false);
  auto* service = dynamic_cast<Qrbsvc_ogl::TQRBServiceOpenGL*>(found);
  // The hold is given back before returning, so a test that watches IsLoaded does not itself keep
  // the service loaded. The caller gets a pointer it does not own.
  if (found) app.ReleaseService(found, Mpd_ns::SID_QRBSvcOpenGL);
  return service;
}

// The designer's frame: a display root, a view area, a label with the device's name and a shape,
// drawn through the element registry into a 900 x 900 window, read back upright.
QImage TFTDrawDevicePreview(Qrbtft::ITFTRenderWindow* window, const std::string& name) {
  Qrbmpgl::TQRBMPGLElemManager registry(window);
  window->SetSize(900, 900);
  window->SetScale(1, 1);
  // The view box puts 250 units on 900 pixels, so one unit is 3.6 pixels. The pixel positions
  // checked later all follow from this.
  window->SetViewBox(0, 250, 0, 250);
  window->DefineColor(0xFF3050A0u, 1);
  window->CommitColors();
  // The root has no parent, the area hangs under the root, and the label and the shape hang under
  // the area. Positions count from the parent: the label at 10 inside the area at 10 starts at
  // unit 20, which is pixel 72.
  Qrbtft::ITFTRenderElement* root = registry.CreateElem(MakeElemID(4096, 0), nullptr, 1000, 0)->GetElement();
  root->SetSize(250, 250);
  root->GetColorFacet()->SetColor(0xFF000000u, 2);
  Qrbtft::ITFTRenderElement* area = registry.CreateElem(MakeElemID(4097, 0), root, 1000, 0)->GetElement();
  area->SetPos(10, 10);
  area->SetSize(230, 230);
  std::uint32_t areaColor = 0;
  // The area takes its colour from what the window holds under index 1, not from the literal, so
  // the pixel check also covers DefineColor and CommitColors.
  window->GetDefinedColor(1, &areaColor);
  area->GetColorFacet()->SetColor(areaColor, 2);
  Qrbtft::ITFTRenderElement* label = registry.CreateElem(MakeElemID(1, 0), area, 1, 0)->GetElement();
  label->SetPos(10, 10);
  label->SetSize(150, 30);
  label->GetColorFacet()->SetColor(0xFFFFFFFFu, 2);
  label->GetColorFacet()->SetColor(0xFF000000u, 4);
  label->GetShapeFacet()->SetRadius(1.2f);
  label->GetTextFacet()->SetFontSize(14);
  label->GetTextFacet()->SetText(name.c_str());
  Qrbtft::ITFTRenderElement* shape = registry.CreateElem(MakeElemID(2, 0), area, 1000, 0)->GetElement();
  shape->SetPos(140, 140);
  shape->SetSize(60, 60);
  shape->GetColorFacet()->SetColor(0xFFE08000u, 2);
  std::vector<std::uint32_t> pixels(900 * 900);
  EXPECT_EQ(window->ReadPixels(pixels.data(), 900 * 900 * 4), 0u);
  QImage picture(900, 900, QImage::Format_RGB32);
  // ReadPixels delivers the bottom row first, so picture row 0 is copied from row 899 and row 899
  // from row 0. A row is 900 pixels of 4 bytes, 3600 in all.
  for (int y = 0; y < 900; ++y)
    std::memcpy(picture.scanLine(y), pixels.data() + static_cast<std::size_t>(899 - y) * 900, 900 * 4);
  EXPECT_EQ(registry.GetCount(), 4u);
  return picture;
}

// The application object alone, started as the main window starts it.
struct TFTStartedApp {
  TFTStartedApp() {
    app.SetCommandLine({L"mixplan"});
    if (auto* hwdb = dynamic_cast<Qrbsvc_hwdb::TQRBServiceHWDB*>(app.GetService(Mpd_ns::SID_QRBHWDB, false)))
      for (int source : {3, 1, 2}) hwdb->SetSource(source, true);
    EXPECT_TRUE(app.StartUp());
  }
  // Shutdown runs before the member app is destroyed, also when a failed ASSERT leaves the test
  // early.
  ~TFTStartedApp() { app.Shutdown(); }
  Mpd_ns::TMP5App app;
};

TEST(MixplanTFTRenderer, TheApplicationsServiceStartsWithTheFirstWindowAndStopsWithTheLast) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TFTStartedApp started;
  Qrbsvc_ogl::TQRBServiceOpenGL* service = TFTServiceOf(started.app);
  ASSERT_NE(service, nullptr);
  // Starting the application and looking the service up do not load it; the first TFTUser does.
  EXPECT_FALSE(service->IsLoaded());
  {
    auto first = std::make_unique<TFTUser>(started.app);
    ASSERT_NE(first->window, nullptr);
    EXPECT_TRUE(service->IsLoaded());
    auto second = std::make_unique<TFTUser>(started.app);
    ASSERT_NE(second->window, nullptr);
    EXPECT_NE(first->window, second->window);
    // The second user still holds the service here, so it has to stay loaded.
    first.reset();
    EXPECT_TRUE(service->IsLoaded());
    second.reset();
    EXPECT_FALSE(service->IsLoaded());
  }
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"CreateTFTOffscreen Flags(0x00000000)"));
}

// In the program the main window holds the service from its first application of the settings
// to the shut-down, and hands it "RenderSoftware"; the TFT windows of the project's devices come
// and go while it runs.
TEST(MixplanTFTRenderer, TheRunningProgramDrawsATFTWindowPerSampleDevice) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  std::vector<QImage> pictures;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMP5App& app = *form.App();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*app.GetProjManager(), 2, 1));
    Mpd_ns::IMPProject* project = app.GetProjManager()->GetActiveProject();
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    // Drawing must leave the undo data alone; this count is compared again after both windows are
    // gone.
    const std::int32_t savedBefore = undo->GetSavedObjectCount(true);
    Qrbsvc_ogl::TQRBServiceOpenGL* service = TFTServiceOf(app);
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->IsLoaded());
    EXPECT_EQ(service->TestOptions(1), 0u);
    // The user switches software rendering on: the next windows ask for it.
    app.GetConfig().GetPropertyManager()->SetPropertyInt32(L"RenderSoftware", 1);
    // Setting the property is followed by this call, which carries the new value to the service.
    form.OnOptionsChanged(nullptr);
    EXPECT_EQ(service->TestOptions(1), 1u);
    form.TreeFrame()->Refresh();
    Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);
    {
      // The vector keeps the first device's window alive while the second is drawn, and gives both
      // back at the end of the block.
      std::vector<std::unique_ptr<TFTUser>> users;
      for (int device = 0; device < 2; ++device) {
        auto* shown = dynamic_cast<Mpd_ns::IBaseDevice*>(model.ObjectOf(QrbTest::TreeDeviceIndex(model, device)));
        ASSERT_NE(shown, nullptr);
        users.push_back(std::make_unique<TFTUser>(app));
        ASSERT_NE(users.back()->window, nullptr);
        EXPECT_EQ(users.back()->window->GetFlags(), 4u);
        pictures.push_back(TFTDrawDevicePreview(users.back()->window,
                                                Platform::ToUtf8(shown->AsMPO()->GetDescriptionText())));
      }
    }
    EXPECT_TRUE(service->IsLoaded());  // the main window still holds it
    EXPECT_EQ(undo->GetSavedObjectCount(true), savedBefore);
    app.GetConfig().GetPropertyManager()->SetPropertyInt32(L"RenderSoftware", 0);
    form.OnOptionsChanged(nullptr);
    EXPECT_EQ(service->TestOptions(1), 0u);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
  // A failed ASSERT inside the lambda leaves only the lambda, so the count is checked again before
  // the pictures are indexed.
  ASSERT_EQ(pictures.size(), 2u);
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    const QImage& picture = pictures[n];
    picture.save(QString::fromStdString(std::string(QRB_TEST_OUTPUT_DIR) + "/tft-device-" + std::to_string(n + 1) + ".png"));
    EXPECT_EQ(picture.pixel(5, 5), 0xFF000000u) << n;                  // the display root
    // Pixel (60, 850) is about unit (16.7, 236.1), inside the area's 10 to 240 and clear of the
    // label and the shape.
    EXPECT_EQ(picture.pixel(60, 850), 0xFF3050A0u) << n;               // the view area, committed colour 1
    EXPECT_EQ(picture.pixel(80, 80), 0xFFFFFFFFu) << n;                // the label's corner
    // The shape covers units 150 to 210 both ways, so its middle is 180, which is pixel 648.
    EXPECT_EQ(picture.pixel(int(180 * 3.6), int(180 * 3.6)), 0xFFE08000u) << n;  // the shape
    // The label spans pixels 72 to 612 across and 72 to 180 down. Within it, red below 100 can
    // only be the black text on white, so more than 100 such pixels show that the name was drawn.
    int ink = 0;
    for (int y = 80; y < 180; ++y)
      for (int x = 80; x < 600; ++x)
        if (qRed(picture.pixel(x, y)) < 100) ++ink;
    EXPECT_GT(ink, 100) << n;
  }
  EXPECT_NE(pictures[0], pictures[1]);  // each shows its own device's name
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"CreateTFTOffscreen Flags(0x00000004)"));
  EXPECT_TRUE(log.Contains(L"GLRender: Added elem 1000/0 ("));
}

}  // namespace

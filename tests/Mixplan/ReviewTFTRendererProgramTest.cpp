/*
 * Runs the program with a sample project and uses its OpenGL service as a client would: it changes
 * the option word, creates offscreen windows under each setting, tries fonts and draws a small
 * tree of elements. The drawn picture is read back inside the running program, but its pixels are
 * checked after the program has ended, as are the log lines. The service is held for the whole
 * callback, and each window is destroyed through it before it is given back.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"

namespace {

using Qrbmpgl::MakeElemID;

// The application's OpenGL service, taken and given back as a control of the designer does.
struct ReviewTFTServiceUser {
  // The constructor may leave service null, if the application returns nothing or an object of
  // another interface. The destructor releases only what was really obtained, and the user has to
  // check service before using it.
  explicit ReviewTFTServiceUser(Qrbapp::IQRBApp& app) : app_(app) {
    service = dynamic_cast<Qrbsvc_ogl::IQRBServiceOpenGL*>(app_.GetService(Qrbsvc_ogl::IID_IQRBServiceOpenGL, true));
  }
  ~ReviewTFTServiceUser() {
    if (service) app_.ReleaseService(service->AsService(), Qrbsvc_ogl::IID_IQRBServiceOpenGL);
  }
  // Not copyable, because a copy would release the same service a second time.
  ReviewTFTServiceUser(const ReviewTFTServiceUser&) = delete;
  ReviewTFTServiceUser& operator=(const ReviewTFTServiceUser&) = delete;
  Qrbapp::IQRBApp& app_;
  Qrbsvc_ogl::IQRBServiceOpenGL* service = nullptr;
};

// Pixels read back from a window, turned upright.
QImage ReviewTFTUpright(Qrbtft::ITFTRenderWindow* window) {
  // The size is fixed: the window must be 900 by 900, at 4 bytes a pixel.
  std::vector<std::uint32_t> pixels(900u * 900u);
  EXPECT_EQ(window->ReadPixels(pixels.data(), 900u * 900u * 4u), 0u);
  QImage picture(900, 900, QImage::Format_RGB32);
  // The rows arrive bottom first, so they are copied in reverse: picture row 0 takes row 899 of
  // the buffer, and row 899 takes row 0.
  for (int y = 0; y < 900; ++y)
    std::memcpy(picture.scanLine(y), pixels.data() + static_cast<std::size_t>(899 - y) * 900, 900 * 4);
  return picture;
}

TEST(ReviewTFTRendererProgram, OptionsWindowsFontsAndADrawnViewInTheRunningProgram) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  QImage picture;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMP5App& app = *form.App();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*app.GetProjManager(), 2, 1));
    form.TreeFrame()->Refresh();
    ASSERT_EQ(QrbTest::TreeDeviceCount(*form.TreeFrame()->Model()), 2);
    Bo_ns::TUndoManager* undo = app.GetProjManager()->GetActiveProject()->GetUndoManager();
    // Baseline for the comparison at the end, which shows that rendering leaves the project's data
    // alone.
    const std::int32_t savedBefore = undo->GetSavedObjectCount(true);

    ReviewTFTServiceUser user(app);
    ASSERT_NE(user.service, nullptr);
    Qrbsvc_ogl::IQRBServiceOpenGL& service = *user.service;
    // The main window applied RenderSoftware (0 by default) with mask 1.
    EXPECT_EQ(service.TestOptions(0xFFFFFFFFu), 0u);
    struct Case {
      std::uint32_t mask;
      std::uint32_t value;
      bool changed;
      std::uint32_t word;
      std::uint32_t windowFlags;
    };
    // options = (options AND NOT mask) OR value; the value is not masked.
    const Case cases[] = {
        {1, 1, true, 0x1, 4},       {1, 1, false, 0x1, 4},   {1, 0x10, true, 0x10, 0},
        {0, 0x10, false, 0x10, 0},  {0, 0x3, true, 0x13, 4}, {0xFFFFFFFFu, 0, true, 0, 0},
        {0xFFFFFFFFu, 0, false, 0, 0},
    };
    // Each case starts from the word the previous one left, so the order matters. After 0x10, mask
    // 0 with value 0x3 clears nothing and gives 0x13; repeating a case changes nothing and must
    // return false. A window takes flags 4 when bit 0x1 of the word is set, otherwise 0.
    for (const Case& c : cases) {
      EXPECT_EQ(service.SetOptions(c.mask, c.value), c.changed) << c.mask << "/" << c.value;
      EXPECT_EQ(service.TestOptions(0xFFFFFFFFu), c.word) << c.mask << "/" << c.value;
      Qrbtft::ITFTRenderWindow* window = service.CreateTFTOffscreen(64, 32);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->GetFlags(), c.windowFlags) << c.mask << "/" << c.value;
      EXPECT_EQ(window->GetWidth(), 64u);
      EXPECT_EQ(window->GetHeight(), 32u);
      service.DestroyTFTWindow(window);
    }

    Qrbtft::ITFTRenderWindow* window = service.CreateTFTOffscreen(900, 900);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetRendererName(), nullptr);
    EXPECT_GT(std::strlen(window->GetRendererName()), 0u);

    // Fonts: a real font file gives a handle, bytes the font database cannot load and an oversized
    // file give 0.
    QFile fontFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (fontFile.open(QIODevice::ReadOnly)) {
      const QByteArray font = fontFile.readAll();
      const std::uint32_t handle = window->AddFont(font.constData(), static_cast<std::uint32_t>(font.size()));
      EXPECT_NE(handle, 0u);
      window->RemoveFont(handle);
    }
    const char garbage[] = "this is no font at all";
    EXPECT_EQ(window->AddFont(garbage, sizeof garbage), 0u);
    EXPECT_EQ(window->AddFont(nullptr, 0), 0u);
    // One byte more than 16 MiB.
    const std::vector<char> huge(16u * 1024u * 1024u + 1u, '\0');
    EXPECT_EQ(window->AddFont(huge.data(), static_cast<std::uint32_t>(huge.size())), 0u);
    // Neither 0 nor 12345 came from AddFont here; removing them must simply have no ill effect on
    // the steps that follow.
    window->RemoveFont(0);
    window->RemoveFont(12345);

    {
      // The registry works on the window, so the block ends its life before the window is
      // destroyed.
      Qrbmpgl::TQRBMPGLElemManager registry(window);
      window->SetSize(900, 900);
      // 250 units across 900 pixels make 3.6 pixels a unit, the factor used in the pixel checks
      // below.
      window->SetViewBox(0, 250, 0, 250);
      window->SetScale(1, 1);
      Qrbtft::ITFTRenderElement* root = registry.CreateElem(MakeElemID(4096, 0), nullptr, 1000, 0)->GetElement();
      root->SetSize(250, 250);
      root->GetColorFacet()->SetColor(0xFF202020u, 2);
      Qrbtft::ITFTRenderElement* area = registry.CreateElem(MakeElemID(4097, 0), root, 1000, 0)->GetElement();
      area->SetPos(25, 25);
      area->SetSize(200, 200);
      area->GetColorFacet()->SetColor(0xFF406080u, 2);
      Qrbtft::ITFTRenderElement* label = registry.CreateElem(MakeElemID(1, 0), area, 1, 0)->GetElement();
      // Positions are relative to the parent: the area starts at 25, so the label covers 35 to 215
      // across and 35 to 75 down. The shape, at 100 in the same area, covers 125 to 175 both ways.
      label->SetPos(10, 10);
      label->SetSize(180, 40);
      label->GetColorFacet()->SetColor(0xFFFFFFFFu, 2);
      label->GetColorFacet()->SetColor(0xFF000000u, 4);
      label->GetTextFacet()->SetFontSize(16);
      label->GetTextFacet()->SetText("Studio A\\Desk 2");
      EXPECT_STREQ(label->GetTextFacet()->GetText(), "Studio A\\Desk 2");
      Qrbtft::ITFTRenderElement* shape = registry.CreateElem(MakeElemID(2, 0), area, 1000, 0)->GetElement();
      shape->SetPos(100, 100);
      shape->SetSize(50, 50);
      shape->GetColorFacet()->SetColor(0xFF20C040u, 2);
      // Has to be read before Clear removes the elements.
      picture = ReviewTFTUpright(window);
      EXPECT_EQ(registry.GetCount(), 4u);
      registry.Clear();
      EXPECT_EQ(registry.GetCount(), 0u);
      EXPECT_EQ(window->GetRootElement()->GetChildCount(), 0u);
    }
    service.DestroyTFTWindow(window);
    EXPECT_EQ(undo->GetSavedObjectCount(true), savedBefore);  // no project data changed
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
  // The picture stays null if an ASSERT left the callback before the drawing was read.
  ASSERT_FALSE(picture.isNull());
  picture.save(QString::fromStdString(std::string(QRB_TEST_OUTPUT_DIR) + "/review187-tft-view.png"));
  EXPECT_EQ(picture.pixel(10, 10), 0xFF202020u);                               // the root
  EXPECT_EQ(picture.pixel(100, 780), 0xFF406080u);                             // the view area
  EXPECT_EQ(picture.pixel(int(36 * 3.6), int(36 * 3.6)), 0xFFFFFFFFu);         // the label's corner
  EXPECT_EQ(picture.pixel(int(150 * 3.6), int(150 * 3.6)), 0xFF20C040u);       // the shape's middle
  // Counts dark pixels within the label, 126 to 773 across and 126 to 269 down. The background is
  // white with red 255 and the text black, so a red value under 100 can only come from the text.
  int ink = 0;
  for (int y = int(35 * 3.6); y < int(75 * 3.6); ++y)
    for (int x = int(35 * 3.6); x < int(215 * 3.6); ++x)
      if (qRed(picture.pixel(x, y)) < 100) ++ink;
  EXPECT_GT(ink, 200);  // the label's text
  // Flushed first so that pending lines reach the log before it is searched. The option cases
  // created windows with both flag values, so both lines must be there.
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"CreateTFTOffscreen Flags(0x00000004)"));
  EXPECT_TRUE(log.Contains(L"CreateTFTOffscreen Flags(0x00000000)"));
}

}  // namespace

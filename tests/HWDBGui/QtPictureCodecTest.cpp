// The Qt picture renderer: metafiles through SVG, image files through QImage, hostile data, and
// a picture of the sample database drawn through a paint command offscreen.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <cstring>
#include <filesystem>

#include "HWDB/XMLParser/DrawingTestSupport.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDBGui/QtPictureCodec.h"
#include "Platform/Streams.h"

using namespace Hwinfo_ns;
using Hwinfo_gui::QtBitmap;
using Hwinfo_gui::QtGraphics;

namespace {

namespace fs = std::filesystem;

const fs::path kSample = QRB_SAMPLE_HWDB_DIR;

QByteArray ReadFile(const fs::path& file) {
  QFile in(QString::fromStdString(file.string()));
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

std::unique_ptr<IHWImage> Decode(const QByteArray& bytes, bool metafile) {
  Platform::MemoryStream stream;
  stream.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  stream.SetPosition(0);
  Hwinfo_gui::QtPictureCodec codec;
  return std::unique_ptr<IHWImage>(metafile ? codec.CreateMetafileFromStream(stream)
                                            : codec.CreateBitmapFromStream(stream));
}

QImage Render(IHWImage& image, int width, int height) {
  QtBitmap bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
  EXPECT_TRUE(bitmap.DrawImage(image, 0, 0, width, height, true));
  return bitmap.Image();
}

}  // namespace

TEST(QtPictureCodec, TheSampleMeterMetafileDrawsItsPlateScaleAndNeedle) {
  const QByteArray wmf = ReadFile(kSample / "pics/orx_meter.wmf");
  ASSERT_FALSE(wmf.isEmpty());
  EXPECT_TRUE(Hwinfo_gui::MetafileToSvg(wmf).contains("<svg"));
  auto image = Decode(wmf, true);
  ASSERT_NE(image, nullptr);
  const QImage picture = Render(*image, 600, 300);
  // Plate inside its border: dark; the needle's pivot: light; a corner outside the rounding:
  // untouched.
  const QColor plate = picture.pixelColor(120, 250);
  EXPECT_LT(plate.lightness(), 60);
  EXPECT_EQ(plate.alpha(), 255);
  EXPECT_GT(picture.pixelColor(300, 280).lightness(), 200);
  EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0);
  EXPECT_TRUE(picture.save(QRB_RENDER_OUTPUT_DIR "/orx_meter.png"));
}

TEST(QtPictureCodec, AnEmfMetafileDrawsThroughTheSameRenderer) {
  auto image = Decode(QByteArray::fromStdString(QrbTest::RedRectangleEmf()), true);
  ASSERT_NE(image, nullptr);
  const QImage picture = Render(*image, 100, 50);
  const QColor centre = picture.pixelColor(50, 25);
  EXPECT_GT(centre.red(), 200);
  EXPECT_LT(centre.green(), 60);
}

TEST(QtPictureCodec, ImageFilesLoadWithQt) {
  auto image = Decode(ReadFile(kSample / "pics/orx_fader_cap.png"), false);
  ASSERT_NE(image, nullptr);
  const QImage picture = Render(*image, 12, 16);
  // The cap's white index line runs across rows 7 and 8.
  EXPECT_GT(picture.pixelColor(5, 7).lightness(), 240);
  EXPECT_LT(picture.pixelColor(5, 2).lightness(), 200);
}

TEST(QtPictureCodec, DataThatIsNoPictureGivesNothing) {
  const QByteArray wmf = ReadFile(kSample / "pics/orx_meter.wmf");
  const QByteArray cases[] = {QByteArray(),
                              QByteArray("not a picture"),
                              wmf.left(30),
                              wmf.left(wmf.size() / 2),
                              QByteArray::fromStdString(QrbTest::RedRectangleEmf()).left(60),
                              QByteArray(4096, '\xFF')};
  for (const QByteArray& bytes : cases) {
    auto metafile = Decode(bytes, true);
    auto bitmap = Decode(bytes, false);
    EXPECT_EQ(bitmap, nullptr) << bytes.size();
    // A cut metafile may still draw what it has; it must not crash or hang.
    if (metafile) Render(*metafile, 20, 10);
  }
  QtGraphics graphics;
  EXPECT_EQ(graphics.CreateCompatibleBitmap(0, 10), nullptr);
  EXPECT_EQ(graphics.CreateCompatibleBitmap(100000, 10), nullptr);
  EXPECT_FALSE(QtGraphics(QImage::Format_Invalid).IsOk());
}

// The sample's meter, entered by a paint command of a view and drawn at 1:1 on a 254 dpi
// target, so that one database unit (0.1 mm) is one pixel.
TEST(QtPictureCodec, ASamplePictureRendersOffscreenThroughItsPaintCommand) {
  QrbTest::ScopedHWDB db;
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 11, L"sample pictures");
  QrbTest::AddDefine(*root, L"PAINTCMD.Metafile", 100);
  QrbTest::AddDefine(*root, L"PAINTCMD.Image", 23);
  root->GetConsts().BuildNamespaces();
  db->SelectDataSet(11);
  fs::create_directories(db.Folder() / "xml/pics");
  for (const char* name : {"orx_meter.wmf", "orx_fader_cap.png"})
    fs::copy_file(kSample / "pics" / name, db.Folder() / "xml/pics" / name);
  THWDBObjectVector views(&ClassID_THWPartView, root, 77, L"View");
  auto* view = dynamic_cast<THWPartView*>(views.InsertNewInfo(-1));
  QrbTest::XmlText xml(
      "<VIEW><DRAW Type='$Metafile' X1='0' Y1='0' X2='600' Y2='300' "
      "text='xml/pics/orx_meter.wmf'/>"
      "<DRAW Type='$Image' X1='0' Y1='0' X2='80' Y2='100' text='xml/pics/orx_fader_cap.png'/>"
      "</VIEW>");
  xmlNode* first = xmlFirstElementChild(xml.Root());
  THWPaintCmd* meter = view->AddPaintCmd(first);
  THWPaintCmd* cap = view->AddPaintCmd(xmlNextElementSibling(first));
  QtGraphics graphics;
  THWRect target{0, 0, 600, 300};
  IHWBitmap* bitmap = meter->GetImage(&graphics, true, &target);
  ASSERT_NE(bitmap, nullptr);
  const QImage& image = dynamic_cast<QtBitmap*>(bitmap)->Image();
  EXPECT_EQ(image.size(), QSize(600, 300));
  EXPECT_LT(image.pixelColor(120, 250).lightness(), 60);
  EXPECT_TRUE(image.save(QRB_RENDER_OUTPUT_DIR "/sample_meter_view.png"));
  std::unique_ptr<IHWBitmap> capImage(cap->GetImage(&graphics, false, nullptr));
  ASSERT_NE(capImage, nullptr);
  EXPECT_EQ(capImage->GetWidth(), 80);
  EXPECT_GT(dynamic_cast<QtBitmap*>(capImage.get())->Image().pixelColor(40, 47).lightness(), 240);
  EXPECT_EQ(meter->UnlockImage(), 0);
  EXPECT_TRUE(meter->ReleaseImage());
  EXPECT_TRUE(root->GetMetafiles()->ClearCachedImages());
  views.ClearWithoutNotify();
}

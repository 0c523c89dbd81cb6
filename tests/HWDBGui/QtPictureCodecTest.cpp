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
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDBGui/QtPictureCodec.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"

using namespace Hwinfo_ns;
using Hwinfo_gui::QtBitmap;
using Hwinfo_gui::QtGraphics;

namespace {

namespace fs = std::filesystem;

const fs::path kSample = QRB_SAMPLE_HWDB_DIR;

// A file that cannot be opened gives an empty array and no error, so a missing sample shows up as
// empty data in the caller.
QByteArray ReadFile(const fs::path& file) {
  QFile in(QString::fromStdString(file.string()));
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The result is owned by the caller, and null means the bytes gave no image. Stream and codec end
// with this function, so an image must not need them afterwards.
std::unique_ptr<IHWImage> Decode(const QByteArray& bytes, bool metafile) {
  Platform::MemoryStream stream;
  stream.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Writing leaves the position at the end; without the rewind the codec would find nothing to
  // read.
  stream.SetPosition(0);
  Hwinfo_gui::QtPictureCodec codec;
  return std::unique_ptr<IHWImage>(metafile ? codec.CreateMetafileFromStream(stream)
                                            : codec.CreateBitmapFromStream(stream));
}

QImage Render(IHWImage& image, int width, int height) {
  QtBitmap bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
  // The ASSERT macros need a function that returns void, so a failed draw is recorded with EXPECT
  // and the caller's pixel checks still run.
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
  // Lightness runs from 0 to 255. Limits instead of exact colours leave room for small differences
  // in how the shapes are rasterised.
  EXPECT_LT(plate.lightness(), 60);
  EXPECT_EQ(plate.alpha(), 255);
  EXPECT_GT(picture.pixelColor(300, 280).lightness(), 200);
  EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0);
  // Saving fails if the output folder does not exist, so it has to be there before the test runs.
  EXPECT_TRUE(picture.save(QRB_RENDER_OUTPUT_DIR "/orx_meter.png"));
}

TEST(QtPictureCodec, AnEmfMetafileDrawsThroughTheSameRenderer) {
  auto image = Decode(QByteArray::fromStdString(QrbTest::RedRectangleEmf()), true);
  ASSERT_NE(image, nullptr);
  const QImage picture = Render(*image, 100, 50);
  const QColor centre = picture.pixelColor(50, 25);
  // Red and green are needed together: a white picture would pass the first check but not the
  // second, and an untouched one has no red at all.
  EXPECT_GT(centre.red(), 200);
  EXPECT_LT(centre.green(), 60);
}

TEST(QtPictureCodec, ImageFilesLoadWithQt) {
  auto image = Decode(ReadFile(kSample / "pics/orx_fader_cap.png"), false);
  ASSERT_NE(image, nullptr);
  const QImage picture = Render(*image, 12, 16);
  // The cap's white index line runs across rows 7 and 8.
  EXPECT_GT(picture.pixelColor(5, 7).lightness(), 240);
  // Row 2 lies off the line and is darker, which rules out a bitmap that is simply white.
  EXPECT_LT(picture.pixelColor(5, 2).lightness(), 200);
}

TEST(QtPictureCodec, DataThatIsNoPictureGivesNothing) {
  const QByteArray wmf = ReadFile(kSample / "pics/orx_meter.wmf");
  // Empty data, plain text, a WMF cut near its start and at half its size, a cut EMF and a block
  // of equal bytes. Both decoders get each of them.
  const QByteArray cases[] = {QByteArray(),
                              QByteArray("not a picture"),
                              wmf.left(30),
                              wmf.left(wmf.size() / 2),
                              QByteArray::fromStdString(QrbTest::RedRectangleEmf()).left(60),
                              QByteArray(4096, '\xFF')};
  for (const QByteArray& bytes : cases) {
    auto metafile = Decode(bytes, true);
    auto bitmap = Decode(bytes, false);
    // No case may load as a bitmap. Printing the size tells which case failed.
    EXPECT_EQ(bitmap, nullptr) << bytes.size();
    // A cut metafile may still draw what it has; it must not crash or hang.
    if (metafile) Render(*metafile, 20, 10);
  }
  QtGraphics graphics;
  // A size of zero and one far too large both give null and no bitmap.
  EXPECT_EQ(graphics.CreateCompatibleBitmap(0, 10), nullptr);
  EXPECT_EQ(graphics.CreateCompatibleBitmap(100000, 10), nullptr);
  EXPECT_FALSE(QtGraphics(QImage::Format_Invalid).IsOk());
}

// The sample's meter, entered by a paint command of a view and drawn at 1:1 on a 254 dpi
// target, so that one database unit (0.1 mm) is one pixel.
TEST(QtPictureCodec, ASamplePictureRendersOffscreenThroughItsPaintCommand) {
  QrbTest::ScopedHWDB db;
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 11, L"sample pictures");
  // The DRAW elements below name their type as $Metafile and $Image. These resolve to 100 and 23
  // through the PAINTCMD defines, so the defines and their index have to exist before AddPaintCmd
  // reads the elements.
  QrbTest::AddDefine(*root, L"PAINTCMD.Metafile", 100);
  QrbTest::AddDefine(*root, L"PAINTCMD.Image", 23);
  root->GetConsts().BuildNamespaces();
  db->SelectDataSet(11);
  // The text attributes give paths below the database folder, so the pictures are copied to
  // xml/pics there.
  fs::create_directories(db.Folder() / "xml/pics");
  for (const char* name : {"orx_meter.wmf", "orx_fader_cap.png"})
    fs::copy_file(kSample / "pics" / name, db.Folder() / "xml/pics" / name);
  THWDBObjectVector views(&ClassID_THWPartView, root, 77, L"View");
  auto* view = dynamic_cast<THWPartView*>(views.InsertNewInfo(-1));
  QrbTest::XMLElement xml(
      "<VIEW><DRAW Type='$Metafile' X1='0' Y1='0' X2='600' Y2='300' "
      "text='xml/pics/orx_meter.wmf'/>"
      "<DRAW Type='$Image' X1='0' Y1='0' X2='80' Y2='100' text='xml/pics/orx_fader_cap.png'/>"
      "</VIEW>");
  xmlNode* first = xmlFirstElementChild(xml.Get());
  THWPaintCmd* meter = view->AddPaintCmd(first);
  THWPaintCmd* cap = view->AddPaintCmd(xmlNextElementSibling(first));
  QtGraphics graphics;
  THWRect target{0, 0, 600, 300};
  // With true the bitmap stays with the command. It is therefore held by a plain pointer and
  // handed back through UnlockImage and ReleaseImage below.
  IHWBitmap* bitmap = meter->GetImage(&graphics, true, &target);
  ASSERT_NE(bitmap, nullptr);
  const QImage& image = dynamic_cast<QtBitmap*>(bitmap)->Image();
  EXPECT_EQ(image.size(), QSize(600, 300));
  EXPECT_LT(image.pixelColor(120, 250).lightness(), 60);
  EXPECT_TRUE(image.save(QRB_RENDER_OUTPUT_DIR "/sample_meter_view.png"));
  // With false the caller owns the bitmap, hence the unique_ptr. No target is given, so the size
  // comes from the element: X2 of 80 gives a width of 80.
  std::unique_ptr<IHWBitmap> capImage(cap->GetImage(&graphics, false, nullptr));
  ASSERT_NE(capImage, nullptr);
  EXPECT_EQ(capImage->GetWidth(), 80);
  // Rows 7 and 8 of the cap's 16 cover 43.75 to 56.25 of the 100 pixels here, so y = 47 lies on
  // the white line.
  EXPECT_GT(dynamic_cast<QtBitmap*>(capImage.get())->Image().pixelColor(40, 47).lightness(), 240);
  // Matches the one GetImage call with true. The reference image above belongs to that bitmap and
  // must not be used after the release.
  EXPECT_EQ(meter->UnlockImage(), 0);
  EXPECT_TRUE(meter->ReleaseImage());
  EXPECT_TRUE(root->GetMetafiles()->ClearCachedImages());
  views.ClearWithoutNotify();
}

// The sample database's defines and view assistant imported from its sources with a part whose
// panel carries the sample's meter (as the Central-T's does): the meter is a stored command of
// the data set, drawn offscreen at 1 pixel per 0.1 mm and left as a PNG for a look.
TEST(QtPictureCodec, TheImportedSampleDatabaseDrawsItsMeterPicture) {
  QrbTest::ScopedHWDB db;
  fs::copy(kSample, db.Folder() / "xml", fs::copy_options::recursive);
  // The sample's own master gives way to a small one that takes in two of its sources and adds a
  // single part. The includes stand ahead of the part, whose $ names need their defines loaded
  // first.
  fs::remove(db.Folder() / "xml/master.xml");
  QrbTest::WriteFile(db.Folder() / "xml/master.xml",
                     "<?xml version='1.0'?><XML><INFO Version='0x09010001'>ORX panel</INFO>"
                     "<include>defines.xml</include><include>viewassistant.xml</include>"
                     "<part typeid='$ORX_CENTRAL_T' name='ORX Central-T' class='$UCT_MUICENTRAL'>"
                     "<PARTMODE ID='0' NAME='Standard' ACTIVEFCTBLOCKS='0'/>"
                     "<VIEW ID='1' NAME='Panel' boundingbox='1200;3000'>"
                     "<DRAW Type='$Rect' X1='0' Y1='0' X2='1200' Y2='3000' bcolor='$CC_PANEL'/>"
                     "<DRAW Type='$Metafile' X1='300' Y1='2050' X2='600' Y2='300' "
                     "text='xml/pics/orx_meter.wmf'/></VIEW></part></XML>");
  // The result is kept and asserted later, so that the messages can be collected first and printed
  // with the failure.
  const bool imported = db->InitXML();
  // On failure the import's findings say why.
  Bo_ns::TObjectsList messages;
  db->GetMessages(messages);
  std::string findings;
  for (std::uint32_t i = 0; i < messages.Count(); ++i)
    findings += Platform::ToUtf8(messages.GetItemConst(i).GetCaption()) + "\n";
  ASSERT_TRUE(imported) << findings;
  THWInfoRoot* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  ASSERT_NE(root, nullptr);
  THWPaintCmd* meter = nullptr;
  for (std::uint32_t i = 0; i < root->GetParts().Size() && !meter; ++i) {
    IHWInfo* part = root->GetParts().GetInfoAt(i);
    if (part->GetClassName() != L"ORX Central-T") continue;
    // The argument 1 is the ID that the VIEW element has in the master above.
    auto* view =
        dynamic_cast<THWPartView*>(dynamic_cast<IHWPartInfo*>(part)->GetView(1)->GetInfo());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetOwnPaintCmds().Size(), 0u);  // moved to the store by the import
    // The view's list holds IDs, which are looked up in the root's store of paint commands. The
    // panel has a rectangle as well as the metafile, so the command type picks the meter.
    for (std::uint32_t k = 0; k < view->GetCmdList().Size(); ++k) {
      auto* cmd = dynamic_cast<THWPaintCmd*>(root->GetPaintCmds()->GetByID(view->GetCmdList()[k]));
      if (cmd && cmd->GetCommand() == HWPC_METAFILE) meter = cmd;
    }
  }
  // Also fails when no part has the expected name, since the loop then ends without a match.
  ASSERT_NE(meter, nullptr);
  // The sample's view assistant came in on the way.
  auto* assistant = dynamic_cast<THWViewAssistant*>(db->GetViewAssistant(1));
  ASSERT_NE(assistant, nullptr);
  EXPECT_EQ(assistant->GetTemplateList().Size(), 3u);
  EXPECT_EQ(assistant->GetKeyList().Size(), 4u);
  // The DRAW element's text attribute is stored as the command's MFName property.
  EXPECT_EQ(meter->GetPropertyText(L"MFName", nullptr, L""), L"xml/pics/orx_meter.wmf");
  QtGraphics graphics;
  THWRect target{0, 0, 600, 300};
  IHWBitmap* bitmap = meter->GetImage(&graphics, true, &target);
  ASSERT_NE(bitmap, nullptr);
  const QImage& image = dynamic_cast<QtBitmap*>(bitmap)->Image();
  EXPECT_EQ(image.size(), QSize(600, 300));
  EXPECT_LT(image.pixelColor(120, 250).lightness(), 60);
  EXPECT_TRUE(image.save(QRB_RENDER_OUTPUT_DIR "/sample_central_t_meter.png"));
  // The lock is given back before the database is asked to release its images. The pixel checks
  // and the save come earlier because image refers to the locked bitmap.
  meter->UnlockImage();
  EXPECT_TRUE(db->ReleaseImages());
}

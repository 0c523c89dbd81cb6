// Feeds arbitrary bytes to the picture decoders of the hardware database's Qt side: as a
// metafile (WMF or EMF through SVG) and as an image file, each drawn into a small bitmap when it
// decodes. Nothing may crash or hang; whatever decodes must draw.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>

#include "FuzzTarget.h"
#include "HWDB/XMLParser/DrawingTestSupport.h"
#include "HWDBGui/QtPictureCodec.h"
#include "Platform/Streams.h"

namespace {

// The application lives to the end of the process: destroying it from an exit handler, after
// Qt's own statics are gone, would crash.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "PictureCodecFuzz";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

void DecodeAndDraw(const std::uint8_t* data, std::size_t size, bool metafile) {
  Platform::MemoryStream stream;
  stream.Write(data, size);
  stream.SetPosition(0);
  Hwinfo_gui::QtPictureCodec codec;
  std::unique_ptr<Hwinfo_ns::IHWImage> image(metafile ? codec.CreateMetafileFromStream(stream)
                                                      : codec.CreateBitmapFromStream(stream));
  if (!image) return;
  Hwinfo_gui::QtGraphics graphics;
  std::unique_ptr<Hwinfo_ns::IHWBitmap> bitmap(graphics.CreateCompatibleBitmap(40, 20));
  FuzzCheck(bitmap != nullptr);
  bitmap->DrawImage(*image, 0, 0, 40, 20, metafile);
}

std::string ReadSample(const char* name) {
  std::ifstream in(std::string(QRB_SAMPLE_HWDB_DIR "/pics/") + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnsureApplication();
  DecodeAndDraw(data, size, true);
  DecodeAndDraw(data, size, false);
  return 0;
}

// The sample database's own pictures and a small EMF of ours.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {{"seed-meter-wmf", ReadSample("orx_meter.wmf")},
          {"seed-fader-cap-png", ReadSample("orx_fader_cap.png")},
          {"seed-red-rectangle-emf", QrbTest::RedRectangleEmf()}};
}

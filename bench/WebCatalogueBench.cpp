// The web service and the catalogue window against a loopback HTTP server of the bench's own:
// a catalogue of 1,000 items shown to its first screen with every picture on it, and 16 MiB
// downloaded. Goals: the first screen within 1 s, the download under 500 ms; "ofGoal" is the
// measured time over the goal (under 1 meets it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <chrono>
#include <string>

#include "Mixplan/CatalogFrm.h"
#include "QRBData/BlockStream.h"
#include "Platform/Text.h"
#include "services/QRBServiceWeb.h"
#include "support/LoopbackHttpServer.h"

namespace {

using WebClock = std::chrono::steady_clock;

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  // Has to come before the constructor below, which picks the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "WebCatalogueBench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Turns the summed seconds into a mean and relates it to the goal: 2.4 s over 3 runs is 800 ms,
// and against a goal of 1000 that gives 0.8. No runs give 0 instead of a division by zero. The
// goal itself must not be 0.
void WebGoal(benchmark::State& state, double seconds, std::int64_t runs, double goalMs) {
  const double ms = runs > 0 ? 1000.0 * seconds / static_cast<double>(runs) : 0;
  state.counters["ms"] = ms;
  state.counters["goalMs"] = goalMs;
  state.counters["ofGoal"] = ms / goalMs;
}

std::string Png(int shade) {
  QImage image(48, 48, QImage::Format_ARGB32);
  // The shade becomes the red part, so neighbouring items get different pictures; from item 256 on
  // the colours repeat.
  image.fill(QColor(shade % 256, 80, 160));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

void BM_CatalogueFirstScreen(benchmark::State& state) {
  EnsureApplication();
  qrbtest::TLoopbackHttpServer server;
  Qrbsvc_web::TQRBServiceWeb service(nullptr);
  service.Start(nullptr, Qrbsvc_web::IID_IQRBServiceWeb);
  std::string items;
  for (int i = 0; i < state.range(0); ++i) {
    const std::string path = "/pics/" + std::to_string(i) + ".png";
    server.Route(path, {200, Png(i)});
    // A comma goes before each item but the first, which keeps the list valid JSON.
    if (i) items += ",";
    items += "{\"type\":\"tftfont\",\"name\":\"Font " + std::to_string(i) +
             "\",\"description\":\"A font\",\"license\":\"Free\",\"image\":\"" + path +
             "\",\"url\":\"/f.ttf\",\"date\":\"1\",\"filesize\":1}";
  }
  // The items hold paths such as "/pics/3.png", and the base URL names the running server, so the
  // text can be put together only once the server exists.
  const std::wstring index = Platform::FromUtf8("{\"meta\":{\"baseURL\":\"" + server.Url("") + "\"},\"items\":[" +
                                                items + "]}");
  double seconds = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const auto start = WebClock::now();
    // Each run builds a new frame, so no run starts with rows already loaded. Its destruction
    // comes after the clock has been read and is not part of "ms".
    Mixplan::TCatalogFrm frame(&service);
    frame.LoadCatalog(index);
    frame.SetTypeFilter(L"tftfont");
    frame.resize(560, 480);
    frame.show();
    // The grab paints the frame into a pixmap before it returns, so drawing counts towards the
    // first screen.
    const QImage shot = frame.grab().toImage();
    benchmark::DoNotOptimize(shot.constBits());
    seconds += std::chrono::duration<double>(WebClock::now() - start).count();
    ++runs;
    if (!frame.RowPicture(0)) state.SkipWithError("the first row has no picture");
  }
  WebGoal(state, seconds, runs, 1000.0);
  service.Stop(nullptr, Qrbsvc_web::IID_IQRBServiceWeb);
}
BENCHMARK(BM_CatalogueFirstScreen)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Download16MiB(benchmark::State& state) {
  qrbtest::TLoopbackHttpServer server;
  server.Route("/big", {200, std::string(16u * 1024u * 1024u, 'q')});
  Qrbsvc_web::TQRBServiceWeb service(nullptr);
  service.Start(nullptr, Qrbsvc_web::IID_IQRBServiceWeb);
  const std::wstring url = server.WUrl("/big");
  double seconds = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    // A new stream for each run starts empty, so the size checked below is that of this download
    // alone.
    Bo_ns::TQRBMemoryStream stream;
    const auto start = WebClock::now();
    const std::uint32_t code = service.Download(url, stream);
    seconds += std::chrono::duration<double>(WebClock::now() - start).count();
    ++runs;
    // A zero code is not enough: the stream must also hold exactly 16,777,216 bytes, or a short
    // transfer would pass as a fast one.
    if (code != 0 || stream.Size() != 16 * 1024 * 1024) state.SkipWithError("the download is not whole");
  }
  WebGoal(state, seconds, runs, 500.0);
  service.Stop(nullptr, Qrbsvc_web::IID_IQRBServiceWeb);
}
BENCHMARK(BM_Download16MiB)->Unit(benchmark::kMillisecond);

}  // namespace

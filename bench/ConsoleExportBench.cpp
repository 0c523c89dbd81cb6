// The console export of a console of 24 modules of 40 keys each: the hardware-view writer's
// text, the document and the built-in style sheet's page written to a scratch folder.
// Goal: exported under 500 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "Mixplan/MPUtil/ConsoleExport.h"
#include "Mixplan/MPUtil/QrbHWViewVisiter.h"

namespace {

// Feeds the hardware-view writer with made-up visits instead of walking real hardware, and times
// the whole way from those visits to the exported files. The view stub answers null for its infos
// and paint commands, so the keys come from the commands built in the loop. Visits have to nest:
// the console's visit encloses those of the modules, and the key commands lie inside a module's
// visit. The writer's text is then wrapped into a document and handed to the transform.
struct CEBenchView : Hwinfo_ns::IHWPartView {
  Hwinfo_ns::IHWInfo* GetInfo() override { return nullptr; }
  const Hwinfo_ns::IHWInfo* GetInfoConst() const override { return nullptr; }
  bool IsSubPartHidden(int) override { return false; }
  Hwinfo_ns::IHWPartInfo* GetPartInfo() override { return nullptr; }
  Hwinfo_ns::IHWPaintCmd* GetPaintCmd(int) override { return nullptr; }
};

void BM_ExportConsoleOf24ModulesOf40Keys(benchmark::State& state) {
  // Has to outlive the loop, since its destructor deletes the directory together with the exported
  // files.
  QTemporaryDir folder;
  const std::filesystem::path out(folder.path().toStdString());
  CEBenchView view;
  for (auto _ : state) {
    // A new writer for each pass, so that the text of one pass is not added to that of the next.
    Mixplan::TQrbHWViewVisiter writer(false);
    writer.VisitView(nullptr, nullptr, nullptr, nullptr, 1, {0, 0});
    // Visits of the view with 1 are paired with visits with 4: this one with the visit after the
    // module loop, a module's with the one after its keys.
    writer.VisitView(&view, nullptr, nullptr, nullptr, 1, {0, 0});
    for (int module = 0; module < 24; ++module) {
      writer.VisitView(&view, nullptr, nullptr, nullptr, 1, {module * 800, 0});
      for (int key = 1; key <= 40; ++key) {
        Unitpainter_ns::TPaintCmd command(Unitpainter_ns::PCT_KEY);
        command.Command = 11;
        command.ItemIdent.port = static_cast<std::uint16_t>(key);
        // Keys lie 200 apart in four columns: key 1 of module 2 gets X 1800 and Y 0, key 4 wraps
        // to X 1600 and Y 200.
        command.X1 = static_cast<float>(module * 800 + (key % 4) * 200);
        command.Y1 = static_cast<float>((key / 4) * 200);
        command.KeyDrawInfo = new Unitpainter_ns::TKeyDrawInfo();
        command.KeyDrawInfo->Text.SetText(L"KEY\\" + std::to_wstring(key), L'\\');
        writer.VisitCmd(&view, nullptr, &command, nullptr, 0);
      }
      writer.VisitView(&view, nullptr, nullptr, nullptr, 4, {0, 0});
    }
    writer.VisitView(&view, nullptr, nullptr, nullptr, 4, {0, 0});
    const std::wstring document = Mixplan::ConsoleExportDocument(nullptr, {}, writer.GetText());
    const Mixplan::TConsoleExportResult result =
        Mixplan::ConsoleExportTransform(out, document, std::filesystem::path(), {});
    // An empty path is how the transform reports failure.
    if (result.Path.empty()) return state.SkipWithError("the export failed");
    benchmark::DoNotOptimize(result.Path);
  }
}
BENCHMARK(BM_ExportConsoleOf24ModulesOf40Keys)->Unit(benchmark::kMillisecond);

}  // namespace

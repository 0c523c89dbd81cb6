// The print-out engine writing PDF through Qt's printer: the talkback matrix of 64 members on
// one landscape page, and 100 framed pages in one job. Goal: each under a second.
// The audio table of a device of 250 and 500 AIO-16 units. Goal: 500 units under 3 s, and
// linear (250 units within 0.55 of that time). The key labels of 2,000 keys on 125 modules.
// Goal: under 3 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "Mixplan/Printout.h"
#include "Mixplan/TableDrawer.h"
#include "Mixplan/PrintoutTarget.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/SampleNetDevice.h"

namespace {

// Each benchmark builds a sample project once, before its timed loop, and then times print jobs
// that go through a real QPrinter into a PDF file in a temporary folder. A PdfScope comes first in
// every one, because it makes the Qt application that the printer needs. Three of them let the
// engine's Print run the whole job over a list of devices; the framed pages drive the engine page
// by page. After the loop the target's job files are looked at, so a run that wrote nothing is
// reported as an error and not as a fast time.
void PrintoutBenchApplication() {
  // Qt allows one application object per process, so the scopes of later benchmarks find the first
  // one here and leave it alone.
  if (QCoreApplication::instance()) return;
  // Qt chooses its platform plugin while QApplication is constructed, so this must come before it.
  // It also replaces a value already in the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
  // static and not locals that end with this call.
  static int argc = 1;
  static char name[] = "PrintoutBench";
  static char* argv[] = {name, nullptr};
  // Nothing deletes the application: it serves each later benchmark and lasts until the process
  // ends.
  new QApplication(argc, argv);
}

// The system printer's target, writing its PDF files into a scratch folder.
struct PdfScope {
  // The body runs after the members below are made, so the target can already be asked for its
  // printer. The output format and path are set once per scope, not per iteration.
  PdfScope() {
    if (QPrinter* printer = target.QtPrinter()) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(folder.filePath(QStringLiteral("bench.pdf")));
    }
  }
  // Members are initialised in the order they are declared. The comma expression makes the
  // application before the target with its printer is constructed; the stored true has no other
  // use. Moving this line below the target would break that order.
  bool application = (PrintoutBenchApplication(), true);
  // Declared before the target and so destroyed after it: the folder and its PDF are removed only
  // when the target is gone.
  QTemporaryDir folder;
  Mixplan::TQtPrintTarget target;
};

void BM_TalkbackMatrixOf64Members(benchmark::State& state) {
  PdfScope pdf;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  auto* system = dynamic_cast<Mpd_ns::TTalkbackSystem*>(scope.Project()->GetGlobalData()->GetTalkbackSystem());
  // A dynamic_cast of a null pointer gives null, so this one test covers both a missing system and
  // one of another class.
  if (!device || !system) return state.SkipWithError("no talkback system");
  system->SetPropertyUInt32(L"MatrixDeviceID", device->GetID());
  Mpd_ns::TTalkbackMatrix* matrix = system->Matrix();
  for (int i = 0; i < 64; ++i) {
    auto* member = dynamic_cast<Mpd_ns::TTalkbackMember*>(matrix->Members().InsertNewObject(-1));
    if (!member) return state.SkipWithError("no member made");
    member->SetLabel(L"Member " + std::to_wstring(i + 1));
  }
  // Row r starts at column r % 3 and takes every third column: row 0 has 0, 3 ... 63 (22 cells),
  // rows 1 and 2 have 21 each. Over 64 rows that is 1,366 of the 4,096 cells. No cell is visited
  // twice, so no toggle undoes an earlier one.
  for (std::uint32_t r = 0; r < 64; ++r)
    for (std::uint32_t c = r % 3; c < 64; c += 3) matrix->ToggleConnection(r, c);
  Mpd_ns::TMPObjectVec devices(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
  devices.InsertElem(static_cast<std::uint32_t>(-1), device, false);
  const Mixplan::TPrintoutDef matrixRecord = {L"Talkback Matrix", 12, 0, nullptr, 1, nullptr, 0, L""};
  for (auto _ : state) {
    // A new engine per iteration puts its construction and destruction inside the timing along
    // with Print; the target and its printer are reused.
    Mixplan::TPrintout engine(pdf.target, scope.Project(), &devices, {matrixRecord});
    engine.Print();
  }
  if (pdf.target.JobFiles().empty()) state.SkipWithError("no PDF written");
  // The list is emptied by hand after the last print, while the scope that made the device is
  // still alive.
  devices.Clear();
}
BENCHMARK(BM_TalkbackMatrixOf64Members)->Unit(benchmark::kMillisecond);

void BM_HundredFramedPagesInOnePDF(benchmark::State& state) {
  PdfScope pdf;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  const Mixplan::TPrintoutDef table = {L"DSP Core", 1, 1, nullptr, 0, nullptr, 3, L"PRINT_UNITS_NETWORK"};
  for (auto _ : state) {
    Mixplan::TPrintout engine(pdf.target, scope.Project(), {table});
    // BeginDoc and EndDoc enclose the page loop, so an iteration is one job of 100 pages and not
    // 100 jobs.
    engine.BeginDoc(false, std::wstring());
    for (int page = 0; page < 100; ++page) {
      // The first frame goes on the page the job starts with, so 100 frames take 99 page changes.
      if (page > 0) pdf.target.NewPage();
      engine.DrawPageFrame(L"Page " + std::to_wstring(page + 1));
    }
    engine.EndDoc();
  }
  if (pdf.target.JobFiles().empty()) state.SkipWithError("no PDF written");
}
BENCHMARK(BM_HundredFramedPagesInOnePDF)->Unit(benchmark::kMillisecond);

void BM_AudioTableOfAIO16Units(benchmark::State& state) {
  PdfScope pdf;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  const auto units = static_cast<std::uint32_t>(state.range(0));
  // The number 100 + i differs for each unit: 100 to 349 for 250 units, 100 to 599 for 500. The
  // insertion happens before the timed loop, so the two sizes are compared on printing alone.
  for (std::uint32_t i = 0; i < units; ++i)
    if (!QrbTest::InsertSampleUnit(device, 1102, 100 + i, L"AIO " + std::to_wstring(i + 1)))
      return state.SkipWithError("no unit made");
  const Mixplan::TPrintoutDef* audio = nullptr;
  const Mixplan::TPrintoutDef& root = Mixplan::PrintoutCatalogue();
  // In a catalogue node with children, kind is the number of children; in a leaf it is not a
  // count, as the hand-written records in this file show. The inner test on children therefore
  // keeps a leaf at group level from being indexed through a null pointer. Only the second level
  // is searched, and a later match would replace an earlier one.
  for (std::int32_t g = 0; g < root.kind; ++g)
    for (std::int32_t i = 0; i < root.children[g].kind && root.children[g].children; ++i)
      if (std::wstring(root.children[g].children[i].name) == L"Audio Configuration") audio = &root.children[g].children[i];
  if (!audio) return state.SkipWithError("no audio table");
  Mpd_ns::TMPObjectVec devices(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
  devices.InsertElem(static_cast<std::uint32_t>(-1), device, false);
  for (auto _ : state) {
    Mixplan::TPrintout engine(pdf.target, scope.Project(), &devices, {*audio});
    engine.Print();
  }
  if (pdf.target.JobFiles().empty()) state.SkipWithError("no PDF written");
  devices.Clear();
}
BENCHMARK(BM_AudioTableOfAIO16Units)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

// The key label sheet of a device of 125 fader modules carrying 2,000 labelled keys in all.
// Goal: under 3 s to PDF.
void BM_KeyLabelsOf2000Keys(benchmark::State& state) {
  PdfScope pdf;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  // Counts the keys made over all units and numbers their labels, K1 onwards.
  std::uint32_t keys = 0;
  for (std::uint32_t i = 0; i < 125; ++i) {
    Mpd_ns::IIOUnit* unit = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 100 + i,
                                                      L"Fader " + std::to_wstring(i + 1));
    // A failed insertion ends the building but not the benchmark: the sheet is printed with the
    // keys made so far, and the keys counter shows how many there were.
    if (!unit) break;
    // Keys belong to a mixer's units.
    dynamic_cast<Mpd_ns::TIOUnit*>(unit)->SetMixer(0);
    // Up to 20 key numbers are tried per unit, and a number for which no key comes back is skipped
    // without being counted. With 16 keys per unit, 125 units give exactly 2,000; with 20, the
    // limit is reached after 100 units and the rest get none.
    for (std::uint32_t k = 1; k <= 20 && keys < 2000; ++k)
      if (Mpd_ns::IKey* key = unit->AsKeyCarrier()->GetOrInsertKey(k, true)) {
        key->AsMPO()->AsPM()->SetPropertyText(L"Label", L"K" + std::to_wstring(++keys));
      }
  }
  state.counters["keys"] = keys;
  if (keys == 0) return state.SkipWithError("no keys made");
  Mpd_ns::TMPObjectVec devices(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
  devices.InsertElem(static_cast<std::uint32_t>(-1), device, false);
  for (auto _ : state) {
    Mixplan::TPrintout engine(pdf.target, scope.Project(), &devices, {{L"Key Labels", 8, 0, nullptr, 0, nullptr, 0, L""}});
    engine.Print();
  }
  if (pdf.target.JobFiles().empty()) state.SkipWithError("no PDF written");
  devices.Clear();
}
BENCHMARK(BM_KeyLabelsOf2000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

// A device's hardware in the running program, offscreen: the hardware definition frame of a
// device of 500 units shown for its "Hardware" row (goal 200 ms); the fitting report of eight
// DSPs running 500 processings refreshed and drawn (goal 200 ms), and its CSV made (goal 100 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Mixplan/FittingForm.h"
#include "Mixplan/HWDefFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// The benchmarks run from a hook that the program calls inside its message loop, so they time real
// widgets with their events processed. The hook stores the main form here, fills a device with
// units and only then starts the runs; the functions below reach project, tree and fitting window
// through this pointer, which is null until then. The hardware benchmark works on that device by
// moving the tree's selection. The two report benchmarks leave the project aside and hand the
// window a source built in memory with fixed amounts, which they take back before it is destroyed.
Mixplan::TMPMainForm* form = nullptr;

// Looks the device up anew at each call; null when there is no active project, no device, or a
// first object of another type.
Mpd_ns::IBaseDevice* BenchDevice() {
  Mpd_ns::IMPProject* project = form->App()->GetProjManager()->GetActiveProject();
  Mpd_ns::TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > 0 ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
}

// Expands the device and lets pending events run before searching its children by their shown
// text. Without a match the index returned is invalid.
QModelIndex HardwareRow() {
  Mixplan::TTreeFrm& tree = *form->TreeFrame();
  const QModelIndex device = QrbTest::TreeDeviceIndex(*tree.Model(), 0);
  tree.Tree()->expand(device);
  QApplication::processEvents();
  for (int row = 0; row < tree.Model()->rowCount(device); ++row) {
    const QModelIndex index = tree.Model()->index(row, 0, device);
    if (QrbTest::TreeText(*tree.Model(), index) == L"Hardware") return index;
  }
  return {};
}

// Each round makes the frame anew: the frames of the views go first, outside the timing.
void HardwareFrameOfADeviceOf500Units(benchmark::State& state) {
  const QModelIndex row = HardwareRow();
  if (!row.isValid()) {
    state.SkipWithError("no Hardware row");
    return;
  }
  QTreeView& view = *form->TreeFrame()->Tree();
  for (auto _ : state) {
    state.PauseTiming();
    form->FreeViews(false);
    // Moving to the device row makes the timed selection a real change: Qt reports no current
    // change for an index that is already current.
    view.setCurrentIndex(QrbTest::TreeDeviceIndex(*form->TreeFrame()->Model(), 0));
    QApplication::processEvents();
    state.ResumeTiming();
    // Looked up again because a plain model index must not be kept across changes of the model;
    // the expanding and the search therefore count in the time.
    view.setCurrentIndex(HardwareRow());
    QApplication::processEvents();
    if (!dynamic_cast<Mixplan::THWDefFrm*>(form->GetActiveFrame())) state.SkipWithError("no hardware frame");
  }
  state.counters["units"] = static_cast<double>(BenchDevice()->GetIOUnits()->Size());
}
BENCHMARK(HardwareFrameOfADeviceOf500Units)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- a fitting result of eight DSPs in four slots with 500 processings

Mpd_ns::TDSPResource BenchAmounts(std::int32_t scale) {
  Mpd_ns::TDSPResource r;
  // The amounts differ by kind but keep one ratio between scales: value 0 and value 1 are 100 and
  // 200 at scale 100, 63 and 126 at scale 63.
  for (int i = 0; i < Mpd_ns::TDSPResource::VALUE_COUNT; ++i) r.Set(i, scale * (i + 1));
  return r;
}

class TBenchBlock final : public Mpd_ns::TDSPProcessBlock {
 public:
  TBenchBlock(Bo_ns::IBlockObject* owner, std::int32_t n) : TDSPProcessBlock(owner), own_(BenchAmounts(1)) {
    function_.Label = L"Gain";
    name_ = L"Processing " + std::to_wstring(n);
  }
  Mpd_ns::TDSPResource GetResources() override { return own_; }
  // The set of message IDs is neither read nor filled, so the block reports its full amounts
  // however often it is counted.
  Mpd_ns::TDSPResource GetResourcesCounted(Mpd_ns::TMessageIDSet&) override { return own_; }
  const Dspfunctions_ns::TDSPFunction& GetFunction() override { return function_; }
  std::wstring GetName() override { return name_; }
  std::wstring GetDescription() override { return L"Fader01 Layer A"; }
  std::int32_t CountSubProcs(Mpd_ns::TDSPSubProcClass) override { return 0; }

 private:
  Dspfunctions_ns::TDSPFunction function_;
  std::wstring name_;
  Mpd_ns::TDSPResource own_;
};

// Reports fixed amounts instead of summing its blocks. Used and free must add up to the capacity
// in each value: 63 + 37 = 100.
class TBenchDSP final : public Mpd_ns::TDSP {
 public:
  explicit TBenchDSP(Bo_ns::IBlockObject* owner) : TDSP(owner) {}
  Mpd_ns::TDSPResource GetCapacity() override { return BenchAmounts(100); }
  Mpd_ns::TDSPResource GetResources() override { return BenchAmounts(63); }
  Mpd_ns::TDSPResource GetFree() override { return BenchAmounts(37); }
};

class TBenchModule final : public Mpd_ns::TDSPModule {
 public:
  explicit TBenchModule(std::uint32_t number) : number_(number) {}
  std::uint32_t GetModuleNumber() override { return number_; }
  std::uint32_t GetModuleID() override { return number_; }
  std::int32_t GetDSPCount() override { return 2; }
  Mpd_ns::TDSPModuleChannels GetChannelCapacity() override { return {64, 64}; }
  Mpd_ns::TDSPResource GetDSPResources(std::uint32_t) override { return BenchAmounts(100); }

 private:
  std::uint32_t number_;
};

class TBenchSource final : public Mpd_ns::TMPObject, public Mpd_ns::IFittingProcessor {
 public:
  TBenchSource()
      : TMPObject(nullptr, 16, 0, 0),
        unassigned(&Mpd_ns::CLSID_TDSPProcessBlock, this, 0, L"UnassignedProc", 0),
        dsps(&Mpd_ns::CLSID_TDSP, this, 2, L"DSP", 0) {
    for (std::uint32_t m = 1; m <= 4; ++m) {
      // One list owns the modules, the other holds the same pointers in the base type that
      // GetModules has to return.
      owned.push_back(std::make_unique<TBenchModule>(m));
      modules.push_back(owned.back().get());
      for (std::uint32_t d = 0; d < 2; ++d) {
        auto* dsp = new TBenchDSP(&dsps);
        dsps.InsertElem(static_cast<std::uint32_t>(-1), dsp, true);
        // The ID combines module and DSP number: module 1 gives 256 and 257, module 4 gives 1024
        // and 1025.
        dsp->SetID(m * 256 + d, 0);
      }
    }
    for (std::int32_t n = 0; n < 500; ++n) {
      // Deals the blocks out in turn: 500 = 8 * 62 + 4, so four DSPs get 63 blocks and four get
      // 62.
      auto* dsp = dynamic_cast<Mpd_ns::TDSP*>(dsps.GetByIndex(static_cast<std::uint32_t>(n % 8)));
      dsp->GetSubProcList().InsertElem(static_cast<std::uint32_t>(-1), new TBenchBlock(&dsp->GetSubProcList(), n), true);
    }
  }
  ~TBenchSource() override {
    // Both lists are emptied while this object, which they were given as owner, is still whole;
    // after this body its members and bases go.
    unassigned.Clear();
    dsps.Clear();
  }
  const wchar_t* GetQualifiedClassName() override { return L"TBenchSource"; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  bool UpdateFitting(bool) override { return true; }
  Mpd_ns::TDSPModule* GetModule(std::uint32_t number) override {
    // Numbers start at 1, so number 1 is element 0; 0 and numbers above 4 give null.
    return number >= 1 && number <= modules.size() ? modules[number - 1] : nullptr;
  }
  Mpd_ns::TMPObjectVec* GetDSPs() override { return &dsps; }
  Mpd_ns::TMPObjectVec* GetUnassigned() override { return &unassigned; }
  const std::vector<Mpd_ns::TDSPModule*>* GetModules() override { return &modules; }

  std::vector<std::unique_ptr<TBenchModule>> owned;
  std::vector<Mpd_ns::TDSPModule*> modules;
  Mpd_ns::TMPObjectVec unassigned;
  Mpd_ns::TMPObjectVec dsps;
};

void FittingReportOf8DSPsAnd500ProcessingsRefreshedAndDrawn(benchmark::State& state) {
  TBenchSource source;
  Mixplan::TFittingForm& window = *Mixplan::GetFittingForm(form);
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    window.Frame()->SetFittingProcessor(&source, 7);
    // Inside the timing, so that the painting posted by the refresh is counted with it.
    QApplication::processEvents();
  }
  state.counters["records"] = static_cast<double>(window.Frame()->DrawRecords().size());
  state.counters["imageHeight"] = window.Frame()->GraphImage().height();
  // The window outlives the source, which is a local here, so it must let go of it before the
  // function returns. The counters above are read first, while the report still has its data.
  window.Frame()->SetFittingProcessor(nullptr, 7);
  window.hide();
}
BENCHMARK(FittingReportOf8DSPsAnd500ProcessingsRefreshedAndDrawn)->Unit(benchmark::kMillisecond)->Iterations(10);

void FittingReportCSVOf500Processings(benchmark::State& state) {
  TBenchSource source;
  Mixplan::TFittingForm& window = *Mixplan::GetFittingForm(form);
  // Set once before the loop, so the rounds time the making of the CSV alone.
  window.Frame()->SetFittingProcessor(&source, 7);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = window.Frame()->CSVBytes().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  window.Frame()->SetFittingProcessor(nullptr, 7);
}
BENCHMARK(FittingReportCSVOf500Processings)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform already chosen in the environment. It has to be set before the Qt
  // application is created, which is when Qt reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    form = &started;
    Mpd_ns::TMPProjectManager& manager = *started.App()->GetProjManager();
    started.resize(1200, 800);
    started.show();
    if (QrbTest::BuildSampleProject(manager, 1, 1)) {
      Mpd_ns::IBaseDevice* device = BenchDevice();
      // The sample's analogue and digital I/O parts, alternately, as BuildSampleProject inserts them.
      constexpr std::uint32_t kBenchParts[] = {1101, 1102, 1201};
      bool inserted = device != nullptr;
      // Adds 499 units, starting with 1102, 1201, 1101, so a count of 500 includes one already in
      // the sample project. The first refused part ends the loop and no benchmark runs.
      for (int u = 1; inserted && u < 500; ++u) inserted = device->InsertIOUnit(kBenchParts[u % 3], 0, 0x3, 0xFFFFFFFF);
      started.TreeFrame()->Refresh();
      QApplication::processEvents();
      if (inserted) benchmark::RunSpecifiedBenchmarks();
    }
    manager.NewProject(0);
    // Reached whether or not the benchmarks ran, since the message loop would otherwise go on.
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}

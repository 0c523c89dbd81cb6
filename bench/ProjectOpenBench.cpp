// The open and save of a project of real sample units: 64 network devices of the sample's core
// with 100 and with 500 I/O units each (analogue and digital parts in turn), saved by the project
// manager and opened again through BeginOpenProject and FinishOpenProject over the project that
// is open. Each is set against its yardstick in the same run: the open against read() of the file
// plus inflating its compressed blocks, the save against write() of the bytes it wrote. The
// replaced project is freed when the main thread's loop runs next, outside the timing; the finish
// step alone is timed too. Also the heap a loaded unit takes, the cost of InsertIOUnit per
// unit into a new device of 10, 100, 500 and 1,000 units, and the build of the whole project of
// kDevices x 1,000 units with the process's peak resident memory while it runs. The figures and
// ratios, each with its goal, are printed after the runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "ZlibBlocks.h"
#include "support/SampleNetDevice.h"

namespace {

namespace fs = std::filesystem;

// QRB_OPEN_BENCH_DEVICES sets fewer devices, for a profiler's run.
const int kDevices = [] {
  const char* text = std::getenv("QRB_OPEN_BENCH_DEVICES");
  const int devices = text ? std::atoi(text) : 0;
  return devices > 0 ? devices : 64;
}();
constexpr int kSizes[] = {100, 500};
constexpr int kInsertSizes[] = {10, 100, 1000};
constexpr int kBuildUnits = 1000;
constexpr std::uint32_t kParts[] = {1101, 1102, 1201};

// The heap's bytes in use (its arenas and the blocks it mapped on their own) and those of the
// block objects' pool.
double HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd) +
         static_cast<double>(Bo_ns::BlockObjectPoolBytesInUse());
}

// The process's peak resident bytes since the last ResetPeakResident.
double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
  return -1;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

double ResidentBytes() {
  long pages = 0;
  long resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// One project of kDevices x units, saved once; only one lives at a time.
struct World {
  explicit World(int unitsPerDevice) : units(unitsPerDevice) {
    folder = fs::temp_directory_path() / ("qrb-open-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    file = Platform::FromUtf8((folder / "Sample.qp9").string());
    for (int d = 0; d < kDevices && ok; ++d) {
      Mpd_ns::IBaseDevice* device =
          scope.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
      ok = device != nullptr;
      for (int u = 0; ok && u < units; ++u)
        ok = device->InsertIOUnit(kParts[u % 3], 0, 0x3, 0xFFFFFFFF) != nullptr;
    }
    ok = ok && scope.manager.SaveProject(file, false, true);
    if (ok) ReadBytes();
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void ReadBytes() {
    std::ifstream in(fs::path(Platform::ToUtf8(file)), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    blocks = ZlibBlocks::FindBlocks(bytes.data(), bytes.size());
  }
  int Units() const { return kDevices * units; }

  int units;
  QrbTest::SampleNetDeviceScope scope;
  fs::path folder;
  std::wstring file;
  std::vector<std::uint8_t> bytes;
  std::vector<ZlibBlocks::TBlockAt> blocks;
  bool ok = true;
};

// Made on first use and taken down by main before the statics it started go.
std::unique_ptr<World>& WorldHolder() {
  static std::unique_ptr<World> world;
  return world;
}

World& TheWorld(int units) {
  if (WorldHolder() && WorldHolder()->units != units) {
    WorldHolder().reset();
    Platform::Dispatcher::Instance().ProcessPending();
  }
  if (!WorldHolder()) WorldHolder() = std::make_unique<World>(units);
  return *WorldHolder();
}

// Figures taken once per size rather than timed: bytes per loaded unit, the file's size.
std::map<std::string, double>& Figures() {
  static std::map<std::string, double> figures;
  return figures;
}

bool OpenOnce(World& w) {
  if (!w.scope.manager.BeginOpenProject(w.file, Bo_ns::TBlockFilterProgress{})) {
    w.scope.manager.DiscardOpenProject();
    return false;
  }
  // Its answer says whether the database changed, not whether the open succeeded.
  w.scope.manager.FinishOpenProject(0);
  return true;
}

void Open(benchmark::State& state, int units, bool finishOnly) {
  World& w = TheWorld(units);
  if (!w.ok) {
    state.SkipWithError("the sample project could not be built");
    return;
  }
  for (auto _ : state) {
    if (finishOnly) state.PauseTiming();
    const bool begun = w.scope.manager.BeginOpenProject(w.file, Bo_ns::TBlockFilterProgress{});
    if (finishOnly) state.ResumeTiming();
    if (!begun) {
      w.scope.manager.DiscardOpenProject();
      state.SkipWithError("open failed");
      break;
    }
    w.scope.manager.FinishOpenProject(0);
    state.PauseTiming();
    Platform::Dispatcher::Instance().ProcessPending();
    state.ResumeTiming();
  }
  state.counters["units"] = w.Units();
}

// What any reader of the file must do: read() its bytes and inflate its compressed blocks.
void ReadAndInflate(benchmark::State& state, int units) {
  World& w = TheWorld(units);
  const std::string path = Platform::ToUtf8(w.file);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<std::uint8_t> bytes(w.bytes.size());
    std::size_t got = 0;
    while (fd >= 0 && got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    for (const ZlibBlocks::TBlockAt& block : w.blocks) {
      std::vector<std::uint8_t> target(block.size);
      benchmark::DoNotOptimize(
          ZlibBlocks::Inflate(bytes.data() + block.offset, block.stored, target, nullptr));
      benchmark::DoNotOptimize(target.data());
    }
    if (got != bytes.size()) {
      state.SkipWithError("the file could not be read");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(w.bytes.size());
  state.counters["blocks"] = static_cast<double>(w.blocks.size());
  double inflated = 0;
  for (const ZlibBlocks::TBlockAt& block : w.blocks) inflated += block.size;
  state.counters["inflated"] = inflated;
}

void Save(benchmark::State& state, int units) {
  World& w = TheWorld(units);
  if (!w.ok) {
    state.SkipWithError("the sample project could not be built");
    return;
  }
  bool saved = true;
  for (auto _ : state) saved = w.scope.manager.SaveProject(w.file, false, true) && saved;
  if (!saved) state.SkipWithError("save failed");
  w.ReadBytes();
}

// What any writer of the file must do: write() its bytes into a new file.
void WriteBytes(benchmark::State& state, int units) {
  World& w = TheWorld(units);
  const std::string path = (w.folder / "Written.bin").string();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t put = 0;
    while (fd >= 0 && put < w.bytes.size()) {
      const ssize_t n = ::write(fd, w.bytes.data() + put, w.bytes.size() - put);
      if (n <= 0) break;
      put += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    if (put != w.bytes.size()) {
      state.SkipWithError("the bytes could not be written");
      break;
    }
  }
}

// The heap a loaded project takes over an empty one, per unit; timed only to run once.
void LoadedUnitMemory(benchmark::State& state, int units) {
  World& w = TheWorld(units);
  bool opened = w.ok;
  double heap = 0;
  double resident = 0;
  for (auto _ : state) {
    w.scope.manager.NewProject(0);
    Platform::Dispatcher::Instance().ProcessPending();
    malloc_trim(0);
    const double heapBefore = HeapBytesInUse();
    const double residentBefore = ResidentBytes();
    opened = OpenOnce(w) && opened;
    Platform::Dispatcher::Instance().ProcessPending();
    heap = HeapBytesInUse() - heapBefore;
    resident = ResidentBytes() - residentBefore;
  }
  if (!opened) state.SkipWithError("open failed");
  const std::string size = std::to_string(units);
  Figures()["heap/" + size] = heap / w.Units();
  Figures()["resident/" + size] = resident / w.Units();
  state.counters["heap_per_unit"] = heap / w.Units();
}

// Out of line, so that an instruction count can be limited to the insertions.
[[gnu::noinline]] bool TimedInserts(Mpd_ns::IBaseDevice* device, int units) {
  bool inserted = device != nullptr;
  for (int u = 0; device && u < units; ++u)
    inserted = device->InsertIOUnit(kParts[u % 3], 0, 0x3, 0xFFFFFFFF) != nullptr && inserted;
  return inserted;
}

// InsertIOUnit of units I/O units into a new device of an empty project, as the world was built.
// Any world's manager serves: the size is that of the new device alone.
void InsertUnits(benchmark::State& state, int units) {
  World& w = WorldHolder() ? *WorldHolder() : TheWorld(kSizes[0]);
  bool inserted = true;
  for (auto _ : state) {
    state.PauseTiming();
    w.scope.manager.NewProject(0);
    Platform::Dispatcher::Instance().ProcessPending();
    Mpd_ns::IBaseDevice* device =
        w.scope.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
    state.ResumeTiming();
    inserted = TimedInserts(device, units) && inserted;
  }
  if (!inserted) state.SkipWithError("a unit could not be inserted");
  state.counters["units"] = units;
}

// kDevices devices of units sample units each built into an empty project, as a user's import
// of a large installation does; the peak resident memory counts from the empty project on.
void BuildProject(benchmark::State& state, int units) {
  World& w = WorldHolder() ? *WorldHolder() : TheWorld(kSizes[0]);
  bool built = true;
  double peak = -1;
  for (auto _ : state) {
    state.PauseTiming();
    w.scope.manager.NewProject(0);
    Platform::Dispatcher::Instance().ProcessPending();
    malloc_trim(0);
    ResetPeakResident();
    state.ResumeTiming();
    for (int d = 0; d < kDevices && built; ++d)
      built = TimedInserts(w.scope.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}),
                           units);
    state.PauseTiming();
    peak = std::max(peak, PeakResidentBytes());
    w.scope.manager.NewProject(0);
    Platform::Dispatcher::Instance().ProcessPending();
    state.ResumeTiming();
  }
  if (!built) state.SkipWithError("a unit could not be inserted");
  Figures()["build_peak/" + std::to_string(units)] = peak;
  state.counters["units"] = kDevices * units;
  state.counters["peak_resident"] = peak;
}

std::string Name(const char* base, int units) { return std::string(base) + "/" + std::to_string(units); }

// Every run of one size after the other, so that each project is built once.
void Register() {
  for (int units : kSizes) {
    using Fn = void (*)(benchmark::State&, int);
    const std::pair<const char*, Fn> runs[] = {
        {"BM_OpenSampleProject", [](benchmark::State& s, int n) { Open(s, n, false); }},
        {"BM_FinishOpenSampleProject", [](benchmark::State& s, int n) { Open(s, n, true); }},
        {"BM_ReadAndInflateFile", ReadAndInflate},
        {"BM_SaveSampleProject", Save},
        {"BM_WriteFileBytes", WriteBytes},
        {"BM_LoadedUnitMemory", LoadedUnitMemory},
        {"BM_InsertIOUnits", InsertUnits},
    };
    for (const auto& [base, fn] : runs) {
      auto* bench = benchmark::RegisterBenchmark(Name(base, units).c_str(), fn, units)
                        ->Unit(benchmark::kMillisecond);
      // The slow ones once per repetition; the yardsticks as often as the library likes.
      if (fn != ReadAndInflate && fn != WriteBytes) bench->Iterations(1);
    }
  }
  // Insertion into a device of 10 and of 1,000 units, to set against 100: its cost per unit
  // stays flat only if no step grows with the units already in the device.
  for (int units : {kInsertSizes[0], kInsertSizes[2]})
    benchmark::RegisterBenchmark(Name("BM_InsertIOUnits", units).c_str(), InsertUnits, units)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark(Name("BM_BuildSampleProject", kBuildUnits).c_str(), BuildProject,
                               kBuildUnits)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

void PrintRatio(const BenchRatios::TReporter& reporter, const char* what, const std::string& run,
                const std::string& yardstick, const char* yardstickName, double goal,
                double units) {
  const double time = reporter.Time(run);
  const double base = reporter.Time(yardstick);
  if (time <= 0 || base <= 0) return;
  std::printf("  %-6s %10.1f ms, %8.1f us per unit; %s %8.3f ms; ratio %7.0fx (goal %.0fx)\n",
              what, time, time * 1000.0 / units, yardstickName, base, time / base, goal);
}

}  // namespace

int main(int argc, char** argv) {
  Platform::Dispatcher::Instance().SetMainThread();
  Register();
  const int result = BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    std::printf("\nCPU time, least of the repetitions:\n");
    for (int units : kSizes) {
      const double total = kDevices * units;
      std::printf("%d devices x %d sample units (%.0f units):\n", kDevices, units, total);
      PrintRatio(reporter, "open", Name("BM_OpenSampleProject", units),
                 Name("BM_ReadAndInflateFile", units), "read() + inflate", 80, total);
      const double finish = reporter.Time(Name("BM_FinishOpenSampleProject", units));
      if (finish > 0) std::printf("    of it the finish step %.1f ms\n", finish);
      PrintRatio(reporter, "save", Name("BM_SaveSampleProject", units),
                 Name("BM_WriteFileBytes", units), "write()", 250, total);
      const auto heap = Figures().find("heap/" + std::to_string(units));
      if (heap != Figures().end())
        std::printf("  memory per loaded unit: heap %.1f KB, resident %.1f KB (goal 40 KB)\n",
                    heap->second / 1024.0,
                    Figures()["resident/" + std::to_string(units)] / 1024.0);
      const double insert = reporter.Time(Name("BM_InsertIOUnits", units));
      if (insert > 0)
        std::printf("  InsertIOUnit into a new device: %.1f us per unit (goal 50 us)\n",
                    insert * 1000.0 / units);
    }
    BenchRatios::PrintPerItem(reporter,
                              "InsertIOUnit into a new device (ms), goal at 1000 within 1.5x of 100",
                              "BM_InsertIOUnits", {kInsertSizes[0], kInsertSizes[1], kInsertSizes[2]},
                              "unit");
    const double build = reporter.Time(Name("BM_BuildSampleProject", kBuildUnits));
    if (build > 0) {
      const auto peak = Figures().find("build_peak/" + std::to_string(kBuildUnits));
      std::printf("\nBuild of %d devices x %d sample units: %.1f s (goal under 60 s at 64 devices), "
                  "peak resident %.2f GB (goal under 3 GB)\n",
                  kDevices, kBuildUnits, build / 1000.0,
                  peak != Figures().end() ? peak->second / (1u << 30) : -1.0);
    }
  });
  WorldHolder().reset();
  Platform::Dispatcher::Instance().ProcessPending();
  return result;
}

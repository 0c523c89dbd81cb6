// Loading a database image: the built-in sample database against inflating its compressed
// block (what any reader of the file must do first), and an image of 10,000 defines against a
// CRC-32 pass over its bytes. After the runs the ratios are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "ZlibBlocks.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/HWStringList.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"

namespace {

using namespace Hwinfo_ns;

// An image of two data sets of 5,000 defines and 500 relations each, and 5,000 strings.
std::vector<std::uint8_t> MakeImage() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hwdb-bench";
  std::filesystem::create_directories(folder);
  SetHWDBDataFolder(folder);
  THWDBSources none = 0;
  auto* db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(none, L""));
  for (std::uint32_t set = 0; set < 2; ++set) {
    auto* root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
    THWInfoRootInfo info;
    info.Version = 0x00090000 + set;
    info.DataSource = 1;
    info.Comment = L"bench";
    root->SetRootInfo(info);
    for (int i = 0; i < 5000; ++i) {
      auto* define = dynamic_cast<THWDefine*>(root->GetConsts().InsertNewInfo(-1));
      const std::wstring name = L"PARTTYPE.BENCHPART" + std::to_wstring(i);
      define->ValName.SetText(name);
      define->Value = i;
      define->SetID(HWNameID(name), 0);
    }
    for (int i = 0; i < 500; ++i)
      root->GetRelations().AddTerms(L"KEY" + std::to_wstring(i), L"PARTTYPE",
                                    L"BENCHPART1,BENCHPART2,BENCHPART3");
  }
  auto* strings = dynamic_cast<THWStringList*>(db->GetStringLists().InsertNewInfo(-1));
  strings->SetID(1, 0);
  for (int i = 0; i < 5000; ++i)
    strings->SetString(L"TEXT" + std::to_wstring(i), L"A display text of the part");
  const std::filesystem::path file = folder / "bench.qhi";
  db->WriteHWDB(file.wstring(), true);
  DeleteHWDB();
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  return bytes;
}

const std::vector<std::uint8_t>& Image() {
  static const std::vector<std::uint8_t> image = MakeImage();
  return image;
}

void BM_LoadCompiledInImage(benchmark::State& state) {
  const auto& image = Image();
  SetCompiledInImage(image.data(), image.size());
  THWDBSources internal = 0;
  SetHWDBSource(internal, HWDB_SRC_INTERNAL, true);
  auto* db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(internal, L""));
  for (auto _ : state) benchmark::DoNotOptimize(db->InitInternal());
  if (db->CountDataSets(1) != 2) state.SkipWithError("the image did not load");
  DeleteHWDB();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

void BM_Crc32OfImage(benchmark::State& state) {
  const auto& image = Image();
  for (auto _ : state) benchmark::DoNotOptimize(Qrbutil_ns::CalcCrc32(image.data(), image.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

Hwinfo_ns::THWDBImage BuiltInImage() {
  SetCompiledInImage(nullptr, 0);
  return GetCompiledInImage();
}

// The heap keeps the small blocks a freed database gave back apart and merges them at the next
// larger request: without this, the first such request of the next load (its copy of the image)
// did that work of the free. A request of that size merges them here, outside the timing, and
// keeps the memory in the process as the free left it.
void SettleFreedHeap() {
  void* block = std::malloc(64 * 1024);
  benchmark::DoNotOptimize(block);
  std::free(block);
}

void BM_LoadBuiltInImage(benchmark::State& state) {
  const Hwinfo_ns::THWDBImage image = BuiltInImage();
  if (!image.data) {
    state.SkipWithError("the program carries no built-in image");
    return;
  }
  bool loaded = true;
  // Each load goes into a database of its own, as at the program's start: freeing the one loaded
  // before is not part of loading. The database is made with no source, since one made with a
  // source loads it already and the timed load then replaced that and freed it.
  for (auto _ : state) {
    state.PauseTiming();
    DeleteHWDB();
    SettleFreedHeap();
    THWDBSources none = 0;
    auto* db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(none, L""));
    state.ResumeTiming();
    loaded = db && db->InitInternal() && loaded;
  }
  DeleteHWDB();
  if (!loaded) state.SkipWithError("the built-in image did not load");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size));
}

// Loading again into the same database, which frees the data set loaded before.
void BM_ReloadBuiltInImage(benchmark::State& state) {
  const Hwinfo_ns::THWDBImage image = BuiltInImage();
  THWDBSources internal = 0;
  SetHWDBSource(internal, HWDB_SRC_INTERNAL, true);
  auto* db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(internal, L""));
  bool loaded = image.data && db;
  for (auto _ : state) loaded = db && db->InitInternal() && loaded;
  DeleteHWDB();
  if (!loaded) state.SkipWithError("the built-in image did not load");
}

void BM_InflateBuiltInImageBlock(benchmark::State& state) {
  const Hwinfo_ns::THWDBImage image = BuiltInImage();
  const ZlibBlocks::TBlockAt block =
      image.data ? ZlibBlocks::FindLargestBlock(image.data, image.size) : ZlibBlocks::TBlockAt{};
  if (block.size == 0) {
    state.SkipWithError("no compressed block in the built-in image");
    return;
  }
  for (auto _ : state) {
    // The reader's target is made and filled on every load too.
    std::vector<std::uint8_t> target(block.size);
    benchmark::DoNotOptimize(ZlibBlocks::Inflate(image.data + block.offset, block.stored, target, nullptr));
    benchmark::DoNotOptimize(target.data());
  }
  state.counters["inflated"] = block.size;
  state.counters["stored"] = static_cast<double>(block.stored);
}

BENCHMARK(BM_LoadBuiltInImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadBuiltInImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateBuiltInImageBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCompiledInImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32OfImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Loading logs each data set; the figures are about the loading, not the log.
  *Qrbinfo_ns::InfoFormatter().GetMessageMask() = 0;
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    const double load = reporter.Time("BM_LoadBuiltInImage");
    const double inflate = reporter.Time("BM_InflateBuiltInImageBlock");
    const double reload = reporter.Time("BM_ReloadBuiltInImage");
    if (load > 0 && inflate > 0)
      std::printf("\nBuilt-in image of %zu bytes: load %.3f ms, inflate of its block %.3f ms, "
                  "ratio %.1f\n",
                  BuiltInImage().size, load, inflate, load / inflate);
    if (reload > 0 && inflate > 0)
      std::printf("Loaded again into the same database: %.3f ms, ratio %.1f\n", reload,
                  reload / inflate);
    const double synthetic = reporter.Time("BM_LoadCompiledInImage");
    const double crc = reporter.Time("BM_Crc32OfImage");
    if (synthetic > 0 && crc > 0)
      std::printf("Image of %zu bytes: load %.3f ms, CRC-32 %.3f ms, ratio %.1f\n", Image().size(),
                  synthetic, crc, synthetic / crc);
  });
}

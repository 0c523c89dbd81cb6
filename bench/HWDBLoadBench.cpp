// Loading the compiled-in database image, against a CRC-32 pass over the image's bytes (the
// least any reader of the file must do). After the run the ratio is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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

BENCHMARK(BM_LoadCompiledInImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32OfImage)->Unit(benchmark::kMillisecond);

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  void PrintRatio() const {
    auto load = times_.find("BM_LoadCompiledInImage");
    auto crc = times_.find("BM_Crc32OfImage");
    if (load == times_.end() || crc == times_.end() || crc->second <= 0) return;
    std::printf("\nImage of %zu bytes: load %.3f ms, CRC-32 %.3f ms, ratio %.1f\n", Image().size(),
                load->second, crc->second, load->second / crc->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Loading logs each data set; the figures are about the loading, not the log.
  *Qrbinfo_ns::InfoFormatter().GetMessageMask() = 0;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}

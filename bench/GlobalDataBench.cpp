// The project-wide data written and read: a project's global data node with n categories and
// its history with n entries, through the 32-bit binary filter and the XML filter, on the sample
// hardware database (categories take their "Label" from it). Items are the categories and
// entries together, so that the rows of n and 10 n compare per object.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSampleDatabase.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

void Fill(Mpd_ns::TMPProject& project, int n) {
  Bo_ns::IBOBaseVector* categories = project.GetGlobalData()->GetCategories();
  auto* history = dynamic_cast<Mpd_ns::TMPHistory*>(project.GetHistoryItems());
  history->Clear();
  for (int i = 0; i < n; ++i) {
    if (auto* category = dynamic_cast<Mpd_ns::IMPObject*>(categories->InsertNew(-1)))
      category->AsPM()->SetPropertyText(L"Label", Platform::FormatW(L"Category %d", i));
    if (Mpd_ns::IMPObject* entry = history->InsertNewObject(-1))
      entry->AsPM()->SetPropertyText(L"Message", Platform::FormatW(L"Entry %d of the diary", i));
  }
}

// With the file header, as device files carry it: the values' layout follows the version read.
std::unique_ptr<Bo_ns::TBlockFilter> Filter(bool xml, Platform::Stream* stream) {
  if (xml) return std::make_unique<Bo_ns::TXMLFilter>(stream, 0, nullptr);
  return std::make_unique<Bo_ns::TBinaryFilter32>(stream, 0, nullptr);
}

struct TNodeBytes {
  std::vector<std::uint8_t> global, history;
};

void WriteNode(bool xml, Mpd_ns::TMPProject& project, Platform::MemoryStream& global,
               Platform::MemoryStream& history) {
  Filter(xml, &global)->Write(L"QG6", project.GetGlobalData()->AsBO());
  Filter(xml, &history)->Write(L"QH9", dynamic_cast<Bo_ns::IBlockObject*>(project.GetHistoryItems()));
}

TNodeBytes Write(bool xml, Mpd_ns::TMPProject& project) {
  Platform::MemoryStream global, history;
  WriteNode(xml, project, global, history);
  return {global.Bytes(), history.Bytes()};
}

void BM_WriteGlobalData(benchmark::State& state) {
  if (!Database().ok) return state.SkipWithError("the sample database did not import");
  const int n = static_cast<int>(state.range(0));
  const bool xml = state.range(1) != 0;
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Fill(project, n);
  // Each run writes into streams of its own, as a save does; their bytes are not copied out.
  for (auto _ : state) {
    Platform::MemoryStream global, history;
    WriteNode(xml, project, global, history);
    benchmark::DoNotOptimize(global.Memory());
    benchmark::DoNotOptimize(history.Memory());
  }
  const TNodeBytes bytes = Write(xml, project);
  state.counters["bytes"] = static_cast<double>(bytes.global.size() + bytes.history.size());
  state.SetItemsProcessed(state.iterations() * 2 * n);
}

void BM_ReadGlobalData(benchmark::State& state) {
  if (!Database().ok) return state.SkipWithError("the sample database did not import");
  const int n = static_cast<int>(state.range(0));
  const bool xml = state.range(1) != 0;
  TNodeBytes bytes;
  {
    Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    Fill(project, n);
    bytes = Write(xml, project);
  }
  std::size_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<Mpd_ns::TMPProject>(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    dynamic_cast<Bo_ns::IBOBaseVector*>(target->GetHistoryItems())->Clear();
    Platform::MemoryStream global(bytes.global), history(bytes.history);
    state.ResumeTiming();
    Filter(xml, &global)->Read(L"QG6", target->GetGlobalData()->AsBO());
    Filter(xml, &history)->Read(L"QH9", dynamic_cast<Bo_ns::IBlockObject*>(target->GetHistoryItems()));
    state.PauseTiming();
    read = target->GetGlobalData()->GetCategories()->Size() + target->GetHistoryItems()->Size();
    target.reset();
    state.ResumeTiming();
  }
  if (read != static_cast<std::size_t>(2 * n)) state.SkipWithError("the read lost objects");
  state.SetItemsProcessed(state.iterations() * 2 * n);
}

// 10 and 100 of each; 1,000 show how far past the 16 categories that take an item ID it goes.
BENCHMARK(BM_WriteGlobalData)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadGlobalData)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

// The XML and JSON forms of a tree of 100,000 objects: writing, reading, and next to them the
// libraries' own parse of the same text, which bounds what our reading can reach.
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/XMLFilter.h"

namespace {

// Builds a tree in memory, sends it through a filter into a stream and reads it back into an empty
// tree. The write and read benchmarks are templates over the filter, so XML and JSON run the same
// code on the same data. The bare parse benchmarks first write that text with our filter, then
// time only the library on it.
class TBenchItem : public Bo_ns::TBlockObject {
 public:
  explicit TBenchItem(Bo_ns::IBlockObject* parent) : TBlockObject(parent, 0, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Bench_ns::TBenchItem"; }
  // Serves both directions: the filter gets the addresses of the fields, so writing takes the
  // values from them and reading fills them. The fields have to stay between BeginIO and EndIO.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
    filter->DoIOUInt32(L"Address", &address);
    filter->DoIOInt32(L"Gain", &gain);
    filter->DoIOBool(L"Active", &active);
    filter->DoIODouble(L"Level", &level);
    EndIO(filter);
  }
  std::uint32_t address = 0;
  std::int32_t gain = 0;
  bool active = false;
  double level = 0;
};

using TBenchItems = Bo_ns::TBOVector<TBenchItem>;

class TBenchRoot : public Bo_ns::TBlockObject {
 public:
  TBenchRoot() : TBlockObject(nullptr, 1, false, 0), items(this, 0x20, L"Item", 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Bench_ns::TBenchRoot"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    // The call takes the address of an interface pointer, so a local one points at the member;
    // what it holds afterwards is not used.
    Bo_ns::IBlockObject* child = &items;
    filter->DoIONamedBO(L"&Items", &child, 0x20);
  }
  TBenchItems items;
};

constexpr int kObjects = 100000;

// The values follow from the index, so each run has the same tree: item 3 gets address 0x01000003,
// gain -3, active true and level 0.375. Multiples of 0.125 are exact in a double.
std::unique_ptr<TBenchRoot> MakeTree() {
  auto root = std::make_unique<TBenchRoot>();
  for (int i = 1; i <= kObjects; ++i) {
    auto* item = static_cast<TBenchItem*>(root->items.InsertNew(-1));
    item->SetID(static_cast<std::uint32_t>(i), 0);
    item->address = 0x01000000u + static_cast<std::uint32_t>(i);
    item->gain = -i;
    item->active = (i & 1) != 0;
    item->level = i * 0.125;
  }
  return root;
}

// Held as a function-local static, so the setup runs before the first tree is made. Each benchmark
// function and each template instance has its own static, so InitQRBData can run several times in
// one process.
struct Framework {
  Framework() { Bo_ns::InitQRBData(); }
};

template <typename Filter>
Platform::MemoryStream Written(TBenchRoot& tree) {
  Platform::MemoryStream stream;
  Filter filter(&stream, 0x01, nullptr);
  filter.Write(L"Bench", &tree);
  return stream;
}

// The tree is made once outside the loop; the timing includes the growth and release of a new
// stream in each round.
template <typename Filter>
void BM_Write(benchmark::State& state) {
  static Framework framework;
  auto tree = MakeTree();
  for (auto _ : state) {
    Platform::MemoryStream stream = Written<Filter>(*tree);
    benchmark::DoNotOptimize(stream.Size());
  }
}

template <typename Filter>
void BM_Read(benchmark::State& state) {
  static Framework framework;
  auto source = MakeTree();
  Platform::MemoryStream stream = Written<Filter>(*source);
  for (auto _ : state) {
    state.PauseTiming();
    // Each round needs an empty tree, or the items of the last round would upset the count check.
    // Making it and freeing its 100,000 items stay outside the timing.
    auto tree = std::make_unique<TBenchRoot>();
    state.ResumeTiming();
    Filter filter(&stream, 0x01, nullptr);
    // Status 0 alone is not enough: the count shows that the whole tree arrived, not a shorter and
    // faster part of it.
    if (filter.Read(L"Bench", tree.get()) != 0 || tree->items.Size() != kObjects)
      state.SkipWithError("read failed");
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(stream.Size());
}

void BM_XMLBareParse(benchmark::State& state) {
  static Framework framework;
  auto source = MakeTree();
  Platform::MemoryStream stream = Written<Bo_ns::TXMLFilter>(*source);
  for (auto _ : state) {
    // The huge option lifts the parser's built-in limits for large documents, and the other one
    // forbids network access. The length is an int, so the text must stay below 2 GB.
    xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(stream.Memory()),
                                static_cast<int>(stream.Size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_HUGE);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
}

void BM_JSONBareParse(benchmark::State& state) {
  static Framework framework;
  auto source = MakeTree();
  Platform::MemoryStream stream = Written<Bo_ns::TJSONFilter>(*source);
  const char* begin = reinterpret_cast<const char*>(stream.Memory());
  Json::CharReaderBuilder builder;
  // The reader is built once and reused, so its setup is not timed.
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (auto _ : state) {
    // Declared inside the loop, so each parse starts with an empty value and the release of the
    // parsed tree is timed, as xmlFreeDoc is for XML.
    Json::Value root;
    std::string errors;
    benchmark::DoNotOptimize(reader->parse(begin, begin + stream.Size(), &root, &errors));
  }
}

BENCHMARK_TEMPLATE(BM_Write, Bo_ns::TXMLFilter)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Read, Bo_ns::TXMLFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLBareParse)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Write, Bo_ns::TJSONFilter)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Read, Bo_ns::TJSONFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONBareParse)->Unit(benchmark::kMillisecond);

}  // namespace

// Writes and reads a tree of 100,000 small objects through each binary filter, and times
// zlib's crc32 over the same bytes as the yardstick for the reading cost.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BOVector.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"

namespace {

using namespace Bo_ns;

constexpr int kObjects = 100000;

class TSmallNode : public TBlockObject {
 public:
  TSmallNode(IBlockObject* parent, std::uint32_t id) : TBlockObject(parent, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Bench::TSmallNode"; }
  // One routine serves both writing and reading, so the order and the types of these calls define
  // the layout for both directions.
  void DoIOObject(TBlockFilter* filter) override {
    filter->DoIOUInt8(L"A", &a);
    filter->DoIOUInt16(L"B", &b);
    filter->DoIOUInt32(L"C", &c);
    filter->DoIOInt32(L"D", &d);
    filter->DoIODouble(L"E", &e);
  }
  std::uint8_t a = 1;
  std::uint16_t b = 2;
  std::uint32_t c = 3;
  std::int32_t d = -4;
  double e = 5.5;
};

class TBenchRoot : public TBlockObject {
 public:
  TBenchRoot() : TBlockObject(nullptr, 1, false, 0), nodes(this, 2, L"Node", 0) {
    // Large blocks, so that the 8-bit format's 16-bit sizes do not limit the tree.
    SetFlag8();
    // The vector is an object with flags of its own, so setting the flag on the root is not
    // enough.
    nodes.SetFlag8();
  }
  // Removes the nodes while the root, which is the vector's parent, is still complete, before
  // member destruction begins.
  ~TBenchRoot() override { nodes.Clear(); }
  const wchar_t* GetQualifiedClassName() override { return L"Bench::TBenchRoot"; }
  void DoIOObject(TBlockFilter* filter) override {
    // The filter takes the address of a pointer, so a local one is passed. The 2 is the ID the
    // vector was constructed with.
    IBlockObject* child = &nodes;
    filter->DoIONamedBO(L"&Nodes", &child, 2);
  }
  TBOVector<TSmallNode> nodes;
};

// The global instance initialises the data library before main runs, so no benchmark has to do it.
struct Setup {
  Setup() { InitQRBData(); }
} g_setup;

// Selects the format by the benchmark argument; values other than 0 and 1 give the 32-bit filter.
// KindName must keep the same order, or results get the wrong label.
std::unique_ptr<TBlockFilter> MakeFilter(int kind, Platform::Stream* stream, std::uint32_t flags) {
  switch (kind) {
    case 0: return std::make_unique<TBinaryFilter>(stream, flags, nullptr);
    case 1: return std::make_unique<TBigBinaryFilter>(stream, flags, nullptr);
    default: return std::make_unique<TBinaryFilter32>(stream, flags, nullptr);
  }
}

const char* KindName(int kind) {
  return kind == 0 ? "TBinaryFilter" : kind == 1 ? "TBigBinaryFilter" : "TBinaryFilter32";
}

// Built on first use and then shared by the benchmarks that write. It is never deleted, so it
// stays valid until the program ends.
TBenchRoot& Tree() {
  static TBenchRoot* root = [] {
    auto* r = new TBenchRoot();
    for (int i = 0; i < kObjects; ++i) {
      auto* node = static_cast<TSmallNode*>(r->nodes.InsertNew(-1));
      // IDs run from 1 to 100,000, while c holds the zero-based index, so the nodes do not all
      // carry the same data.
      node->SetID(static_cast<std::uint32_t>(i + 1), 1);
      node->c = static_cast<std::uint32_t>(i);
    }
    return r;
  }();
  return *root;
}

// Supplies the input for BM_Read and BM_Crc32. It uses the same flags as they and BM_Write do, so
// the figures of one kind refer to the same form of the data.
std::vector<std::uint8_t> Written(int kind) {
  Platform::MemoryStream stream;
  MakeFilter(kind, &stream, 0x42)->Write(L"QBN", &Tree());
  return stream.Bytes();
}

void BM_Write(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    Platform::MemoryStream stream;
    auto filter = MakeFilter(kind, &stream, 0x42);
    // Results from BF_FIRST_ERROR upwards count as failure; lower values are accepted.
    if (filter->Write(L"QBN", &Tree()) >= BF_FIRST_ERROR) state.SkipWithError("write failed");
    bytes = static_cast<std::size_t>(stream.Size());
  }
  state.SetLabel(KindName(kind));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Read(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> bytes = Written(kind);
  std::size_t count = 0;
  for (auto _ : state) {
    // A fresh target each time: the timing is the filter's and the new elements', not the
    // removal of a previous tree's elements.
    state.PauseTiming();
    auto target = std::make_unique<TBenchRoot>();
    Platform::MemoryStream stream(bytes);
    state.ResumeTiming();
    auto filter = MakeFilter(kind, &stream, 0x42);
    if (filter->Read(L"QBN", target.get()) >= BF_FIRST_ERROR) state.SkipWithError("read failed");
    // The filter is destroyed before the clock stops, so its clean-up counts as reading time. It
    // also goes before the target and the stream it worked on.
    filter.reset();
    state.PauseTiming();
    count = target->nodes.Size();
    target.reset();
    state.ResumeTiming();
  }
  // Checks the tree of the last iteration only, so a read that reports success but leaves out
  // nodes does not pass as a fast one.
  if (count != kObjects) state.SkipWithError("tree incomplete");
  state.SetLabel(KindName(kind));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Crc32(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  // The bytes come from the filter of the same kind, so this throughput can be set directly
  // against that of BM_Read with the same argument.
  const std::vector<std::uint8_t> bytes = Written(kind);
  for (auto _ : state) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    benchmark::DoNotOptimize(crc);
  }
  state.SetLabel(KindName(kind));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

// The range includes both ends, giving the arguments 0, 1 and 2, one for each filter.
BENCHMARK(BM_Write)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

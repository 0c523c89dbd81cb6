// Every block format in one run: each binary filter, the XML and the JSON filter write and read
// trees of 10,000, 100,000 and 1,000,000 small objects. Next to each read stand its yardsticks
// over the same bytes (zlib's crc32 for the binary formats, libxml2's and jsoncpp's own parse
// for the text formats); after the run a table of ratios is printed (see README.md). The memory
// per object of the 100,000-object tree is reported as well.
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/XMLFilter.h"

namespace {

using namespace Bo_ns;

// Binary elements: five plain fields, no block of their own.
class TSmallNode : public TBlockObject {
 public:
  explicit TSmallNode(IBlockObject* parent) : TBlockObject(parent, 0, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Bench::TSmallNode"; }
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

// Text elements: a values block with four fields, as the model's objects write them.
class TTextNode : public TBlockObject {
 public:
  explicit TTextNode(IBlockObject* parent) : TBlockObject(parent, 0, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Bench::TTextNode"; }
  void DoIOObject(TBlockFilter* filter) override {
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

// The elements lie in groups of at most 100,000, each an object vector of its own: one block of
// the 8-bit format holds no more than 16 MB.
constexpr std::int64_t kGroupSize = 100000;

template <typename Node>
class TBenchRoot : public TBlockObject {
 public:
  explicit TBenchRoot(std::int64_t objects) : TBlockObject(nullptr, 1, false, 0) {
    SetFlag8();
    const std::int64_t groups = std::max<std::int64_t>(1, (objects + kGroupSize - 1) / kGroupSize);
    for (std::int64_t g = 0; g < groups; ++g) {
      groups_.push_back(
          std::make_unique<TBOVector<Node>>(this, static_cast<std::uint32_t>(g + 2), L"Node", 0));
      // Each group under a name of its own: the text formats find a block by its name.
      names_.push_back(g == 0 ? L"&Nodes" : L"&Nodes" + std::to_wstring(g + 1));
      // Large blocks, so that the 8-bit format's 16-bit sizes do not limit a group.
      groups_.back()->SetFlag8();
    }
  }
  ~TBenchRoot() override {
    for (auto& group : groups_) group->Clear();
  }
  const wchar_t* GetQualifiedClassName() override { return L"Bench::TBenchRoot"; }
  void DoIOObject(TBlockFilter* filter) override {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      IBlockObject* child = groups_[g].get();
      filter->DoIONamedBO(names_[g].c_str(), &child, groups_[g]->GetID());
    }
  }
  // The next element, in the first group with room.
  Node* Append() {
    for (auto& group : groups_)
      if (group->Size() < kGroupSize) return static_cast<Node*>(group->InsertNew(-1));
    return nullptr;
  }
  std::uint32_t Size() {
    std::uint32_t n = 0;
    for (auto& group : groups_) n += group->Size();
    return n;
  }

 private:
  std::vector<std::unique_ptr<TBOVector<Node>>> groups_;
  std::vector<std::wstring> names_;
};

using TBinaryRoot = TBenchRoot<TSmallNode>;
using TTextRoot = TBenchRoot<TTextNode>;

// Minor page faults of the process so far: on a virtual machine a first touch of fresh memory
// can cost more than the work done in it, so the reads report their faults per object.
std::int64_t PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// By default every run starts warm: one untimed round of the same work first, and a heap that
// keeps what is freed, so a run of one iteration (the larger sizes) reuses memory as the many
// iterations of a smaller run do, and the sizes compare the work alone. With --cold_heap every
// timed write, read and parse starts from a heap handed back to the system, as a first load in a
// fresh process does: then every size pays the first touch of its memory.
bool g_coldHeap = false;

void ColdHeap() {
  if (g_coldHeap) malloc_trim(0);
}

// ColdHeap before a timed round, outside its time.
void ColdStart(benchmark::State& state) {
  if (!g_coldHeap) return;
  state.PauseTiming();
  ColdHeap();
  state.ResumeTiming();
}

void KeepFreedHeap() {
  mallopt(M_TRIM_THRESHOLD, -1);  // never trims
  mallopt(M_MMAP_MAX, 0);         // large blocks too come from the heap and stay there once freed
}

struct Setup {
  Setup() { InitQRBData(); }
} g_setup;

enum Format { kBinary, kBigBinary, kBinary32, kXML, kJSON, kFormatCount };
const char* const kFormatNames[] = {"Binary", "BigBinary", "Binary32", "XML", "JSON"};
const std::int64_t kSizes[] = {10000, 100000, 1000000};

std::unique_ptr<TBlockFilter> MakeFilter(int format, Platform::Stream* stream) {
  switch (format) {
    case kBinary: return std::make_unique<TBinaryFilter>(stream, 0x42, nullptr);
    case kBigBinary: return std::make_unique<TBigBinaryFilter>(stream, 0x42, nullptr);
    case kBinary32: return std::make_unique<TBinaryFilter32>(stream, 0x42, nullptr);
    case kXML: return std::make_unique<TXMLFilter>(stream, 0x01, nullptr);
    default: return std::make_unique<TJSONFilter>(stream, 0x01, nullptr);
  }
}

bool IsText(int format) { return format == kXML || format == kJSON; }

template <typename Root>
std::unique_ptr<Root> MakeTreeOf(std::int64_t n) {
  auto root = std::make_unique<Root>(n);
  for (std::int64_t i = 1; i <= n; ++i) {
    auto* node = root->Append();
    node->SetID(static_cast<std::uint32_t>(i), 1);
    if constexpr (std::is_same_v<Root, TBinaryRoot>) {
      node->c = static_cast<std::uint32_t>(i);
    } else {
      auto* t = node;
      t->address = 0x01000000u + static_cast<std::uint32_t>(i);
      t->gain = static_cast<std::int32_t>(-i);
      t->active = (i & 1) != 0;
      t->level = static_cast<double>(i) * 0.125;
    }
  }
  return root;
}

std::unique_ptr<TBlockObject> MakeTree(int format, std::int64_t n) {
  if (IsText(format)) return MakeTreeOf<TTextRoot>(n);
  return MakeTreeOf<TBinaryRoot>(n);
}

std::unique_ptr<TBlockObject> MakeEmptyTree(int format, std::int64_t n) {
  if (IsText(format)) return std::make_unique<TTextRoot>(n);
  return std::make_unique<TBinaryRoot>(n);
}

std::uint32_t NodeCount(int format, TBlockObject* root) {
  if (IsText(format)) return static_cast<TTextRoot*>(root)->Size();
  return static_cast<TBinaryRoot*>(root)->Size();
}

// The written bytes of a format and size; the runs of one format and size follow each other, so
// only the last is kept.
const std::vector<std::uint8_t>& Written(int format, std::int64_t n) {
  static std::pair<int, std::int64_t> key{-1, 0};
  static std::vector<std::uint8_t> bytes;
  if (key != std::pair<int, std::int64_t>{format, n}) {
    key = {format, n};
    auto tree = MakeTree(format, n);
    Platform::MemoryStream stream;
    MakeFilter(format, &stream)->Write(L"QBN", tree.get());
    bytes = stream.Bytes();
  }
  return bytes;
}

// Out of line for an instruction count of the writes alone (--toggle-collect='*TimedWrite*').
__attribute__((noinline)) std::int16_t TimedWrite(int format, Platform::Stream* stream,
                                                  TBlockObject* tree) {
  return MakeFilter(format, stream)->Write(L"QBN", tree);
}

void BM_Write(benchmark::State& state, int format) {
  const std::int64_t n = state.range(0);
  auto tree = MakeTree(format, n);
  std::size_t bytes = 0;
  std::int64_t faults = 0;
  if (!g_coldHeap) {
    Platform::MemoryStream warm;
    TimedWrite(format, &warm, tree.get());
  }
  for (auto _ : state) {
    ColdStart(state);
    const std::int64_t faultsBefore = PageFaults();
    Platform::MemoryStream stream;
    if (TimedWrite(format, &stream, tree.get()) >= BF_FIRST_ERROR) {
      state.SkipWithError("write failed");
      break;
    }
    faults += PageFaults() - faultsBefore;
    bytes = static_cast<std::size_t>(stream.Size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["faults_per_object"] = benchmark::Counter(
      static_cast<double>(faults) / static_cast<double>(n), benchmark::Counter::kAvgIterations);
}

// Kept out of line so that an instruction count can be limited to the read itself:
// valgrind --tool=callgrind --toggle-collect='*TimedRead*' build/bench/BlockFormatsBench ...
__attribute__((noinline)) std::int16_t TimedRead(int format, Platform::Stream* stream,
                                                 TBlockObject* target) {
  return MakeFilter(format, stream)->Read(L"QBN", target);
}

void BM_Read(benchmark::State& state, int format) {
  const std::int64_t n = state.range(0);
  const std::vector<std::uint8_t>& bytes = Written(format, n);
  std::uint32_t count = 0;
  std::int64_t faults = 0;
  if (!g_coldHeap) {
    auto warm = MakeEmptyTree(format, n);
    Platform::MemoryStream stream(bytes);
    TimedRead(format, &stream, warm.get());
  }
  for (auto _ : state) {
    // A fresh target each time: the timing is the filter's and the new elements', not the
    // removal of a previous tree's elements.
    state.PauseTiming();
    auto target = MakeEmptyTree(format, n);
    Platform::MemoryStream stream(bytes);
    ColdHeap();
    state.ResumeTiming();
    const std::int64_t faultsBefore = PageFaults();
    if (TimedRead(format, &stream, target.get()) >= BF_FIRST_ERROR) {
      state.SkipWithError("read failed");
      break;
    }
    faults += PageFaults() - faultsBefore;
    state.PauseTiming();
    count = NodeCount(format, target.get());
    target.reset();
    state.ResumeTiming();
  }
  if (count != n && !state.error_occurred()) state.SkipWithError("tree incomplete");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["faults_per_object"] = benchmark::Counter(
      static_cast<double>(faults) / static_cast<double>(n), benchmark::Counter::kAvgIterations);
}

void BM_Crc32(benchmark::State& state, int format) {
  const std::vector<std::uint8_t>& bytes = Written(format, state.range(0));
  for (auto _ : state) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The library's own parse of the text into its document, nothing more. The XML text is handed
// over as UTF-8: libxml2's decoding of UTF-16 input slows down more than linearly with the size.
void BM_Parse(benchmark::State& state, int format) {
  const std::vector<std::uint8_t>& bytes = Written(format, state.range(0));
  std::string utf8;
  if (format == kXML)
    utf8 = Platform::ToUtf8(Platform::FromUtf16LE(bytes.data() + 2, bytes.size() - 2));
  const char* begin = reinterpret_cast<const char*>(bytes.data());
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // The library's document, built and freed; false when the library refuses the text.
  auto parse = [&]() {
    if (format == kXML) {
      xmlDoc* doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC);
      if (!doc) return false;
      xmlFreeDoc(doc);
      return true;
    }
    Json::Value root;
    std::string errors;
    return reader->parse(begin, begin + bytes.size(), &root, &errors);
  };
  if (!g_coldHeap) parse();
  std::int64_t faults = 0;
  for (auto _ : state) {
    ColdStart(state);
    const std::int64_t faultsBefore = PageFaults();
    if (!parse()) {
      state.SkipWithError(format == kXML ? "libxml2 parse failed" : "jsoncpp parse failed");
      break;
    }
    faults += PageFaults() - faultsBefore;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["faults_per_object"] =
      benchmark::Counter(static_cast<double>(faults) / static_cast<double>(state.range(0)),
                         benchmark::Counter::kAvgIterations);
}

// The heap's bytes in use: its arenas' and those of the blocks it mapped on their own (large
// arrays such as an index of 100,000 IDs).
double HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

// Bytes per object of a 100,000-object tree, as the heap and the block objects' pool count them.
void BM_TreeMemory(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  double perObject = 0;
  for (auto _ : state) {
    malloc_trim(0);
    // The heap's bytes and those of the block objects' pool.
    const double before = HeapBytesInUse() + static_cast<double>(BlockObjectPoolBytesInUse());
    auto tree = MakeTreeOf<TBinaryRoot>(n);
    const double after = HeapBytesInUse() + static_cast<double>(BlockObjectPoolBytesInUse());
    perObject = (after - before) / static_cast<double>(n);
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_object"] = perObject;
}

// The 8-bit and 16-bit binary formats give a block at most 16 MB (24-bit sizes): the root block
// of a 1,000,000-object tree does not fit.
bool Fits(int format, std::int64_t n) {
  return n < 1000000 || (format != kBinary && format != kBigBinary);
}

void Register() {
  for (int f = 0; f < kFormatCount; ++f) {
    const std::string name = kFormatNames[f];
    for (std::int64_t n : kSizes) {
      if (!Fits(f, n)) continue;
      benchmark::RegisterBenchmark(("Write/" + name).c_str(), BM_Write, f)
          ->Arg(n)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("Read/" + name).c_str(), BM_Read, f)
          ->Arg(n)
          ->Unit(benchmark::kMillisecond);
      if (IsText(f))
        benchmark::RegisterBenchmark(("Parse/" + name).c_str(), BM_Parse, f)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
      else
        benchmark::RegisterBenchmark(("Crc32/" + name).c_str(), BM_Crc32, f)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark("TreeMemory", BM_TreeMemory)
      ->Arg(100000)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

// Collects the CPU time per iteration of every run (the least over repetitions), and the
// counters, for the ratio table.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double t = run.GetAdjustedCPUTime();
      auto [it, fresh] = times_.emplace(run.benchmark_name(), t);
      if (!fresh) it->second = std::min(it->second, t);
      for (const auto& [key, counter] : run.counters)
        counters_[run.benchmark_name() + ":" + key] = counter.value;
    }
  }

  void PrintRatios() const {
    std::printf("\nRatios (CPU time, least of the repetitions)\n");
    std::printf("%-10s %-6s %10s %10s %12s %12s\n", "format", "op", "objects", "ns/object",
                "x yardstick", "x own@10k");
    for (int f = 0; f < kFormatCount; ++f) {
      const std::string name = kFormatNames[f];
      const char* yard = IsText(f) ? "Parse/" : "Crc32/";
      for (const char* op : {"Read/", "Write/"}) {
        double perObject10k = 0;
        for (std::int64_t n : kSizes) {
          const std::string key = op + name + "/" + std::to_string(n);
          const double* t = Find(key);
          const double* y = Find(yard + name + "/" + std::to_string(n));
          if (!t && !Fits(f, n) && Find(op + name + "/" + std::to_string(kSizes[1]))) {
            std::printf(
                "%-10s %-6.*s %10lld   not run: a block of this format holds at most 16 MB\n",
                name.c_str(), static_cast<int>(std::string(op).size() - 1), op,
                static_cast<long long>(n));
            continue;
          }
          if (!t) continue;
          // The unit of every format run is the millisecond.
          const double perObject = *t * 1e6 / static_cast<double>(n);
          if (n == kSizes[0]) perObject10k = perObject;
          std::printf("%-10s %-6.*s %10lld %10.1f", name.c_str(),
                      static_cast<int>(std::string(op).size() - 1), op, static_cast<long long>(n),
                      perObject);
          if (y) std::printf(" %12.1f", *t / *y);
          else std::printf(" %12s", "-");
          if (perObject10k > 0) std::printf(" %12.2f", perObject / perObject10k);
          std::printf("\n");
        }
      }
    }
    auto it = counters_.find("TreeMemory/100000/iterations:1:bytes_per_object");
    if (it != counters_.end())
      std::printf("\nMemory of the 100,000-object tree: %.0f B per object\n", it->second);
  }

 private:
  const double* Find(const std::string& key) const {
    auto it = times_.find(key);
    return it == times_.end() ? nullptr : &it->second;
  }
  std::map<std::string, double> times_;
  std::map<std::string, double> counters_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--cold_heap") continue;
    g_coldHeap = true;
    for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    break;
  }
  if (!g_coldHeap) KeepFreedHeap();
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

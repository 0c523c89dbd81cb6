// Writing and reading a detached audio system of 100 and 1,000 downmixes and as many switch
// inserts in the 32-bit binary format, per element, beside a CRC-32 pass over the same bytes.
// The counters "ns/element" and "xCRC" give the cost per element and the ratio to the CRC pass,
// both in the thread's CPU time; the write also with the caches emptied before each one. Then
// the removal of one audio ID from 20 selector source lists of 500 entries, each holding it last
// or first ("ms/removal", thread CPU time).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <time.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/Downmix.h"
#include "QRBMPData/Audio/SwitchInsert.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPClassFactory.h"

namespace {

void StartAudioBench() {
  static const bool started = [] {
    Bo_ns::InitQRBData();
    Mpd_ns::RegisterMPTypes();
    Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
    return true;
  }();
  (void)started;
}

struct BenchAudio {
  explicit BenchAudio(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
      if (auto* downmix = dynamic_cast<Mpd_ns::TDownmix*>(audio.GetDownmixes()->InsertNew(-1)))
        downmix->SetID(static_cast<std::uint32_t>(i), 0);
      if (auto* insert = audio.GetSwitchInserts()->InsertNew(-1))
        insert->SetID(static_cast<std::uint32_t>(i), 0);
    }
  }
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TAudio audio{&owner, 8};
};

std::vector<std::uint8_t> WrittenAudio(Mpd_ns::TAudio& audio) {
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"Audio", &audio);
  return stream.Bytes();
}

// The time the thread ran, not the time that passed: the machines the benchmarks run on are
// shared, and a wall clock counts the other programs' turns into the cost per element.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A write as a save makes it, into a stream of its own; the bytes stay in the stream.
std::int64_t WriteAudio(Mpd_ns::TAudio& audio) {
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"Audio", &audio);
  return stream.Size();
}

double CrcSeconds(const std::vector<std::uint8_t>& bytes) {
  const double start = ThreadSeconds();
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
  benchmark::DoNotOptimize(crc);
  return ThreadSeconds() - start;
}

void Report(benchmark::State& state, double seconds, std::int64_t iterations, double crc) {
  const double elements = static_cast<double>(state.range(0)) * 2.0;
  const double each = seconds / static_cast<double>(iterations);
  state.counters["ns/element"] = each * 1e9 / elements;
  state.counters["xCRC"] = crc > 0 ? each / crc : 0.0;
}

// Writes as a save makes them; with emptyCaches the caches are emptied before each one, as a save
// meets objects it has not touched since they were read or edited: 100 elements written again
// and again stay in the core's own cache, 1,000 do not, and that form compares their costs per
// element on equal terms.
void WriteLoop(benchmark::State& state, bool emptyCaches) {
  StartAudioBench();
  BenchAudio held(state.range(0));
  const double crc = CrcSeconds(WrittenAudio(held.audio));
  // Larger than the last-level cache of the machines the benchmarks run on.
  std::vector<std::uint8_t> other(emptyCaches ? std::size_t{96} << 20 : 0, 1);
  double seconds = 0;
  for (auto _ : state) {
    if (emptyCaches) {
      state.PauseTiming();
      unsigned sum = 0;
      for (std::size_t i = 0; i < other.size(); i += 64) sum += other[i]++;
      benchmark::DoNotOptimize(sum);
      state.ResumeTiming();
    }
    const double start = ThreadSeconds();
    benchmark::DoNotOptimize(WriteAudio(held.audio));
    seconds += ThreadSeconds() - start;
  }
  Report(state, seconds, state.iterations(), crc);
}

void BM_WriteAudioSystem(benchmark::State& state) { WriteLoop(state, false); }
void BM_WriteAudioSystemCold(benchmark::State& state) { WriteLoop(state, true); }

void BM_ReadAudioSystem(benchmark::State& state) {
  StartAudioBench();
  BenchAudio held(state.range(0));
  const std::vector<std::uint8_t> bytes = WrittenAudio(held.audio);
  const double crc = CrcSeconds(bytes);
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<BenchAudio>(0);
    Platform::MemoryStream in(bytes);
    state.ResumeTiming();
    const double start = ThreadSeconds();
    Bo_ns::TBinaryFilter32(&in, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Read(L"Audio", &target->audio);
    seconds += ThreadSeconds() - start;
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  Report(state, seconds, state.iterations(), crc);
}

// Adds a source of the value to the list, last or first, numbered as a read leaves it.
void AppendSource(Mpd_ns::ISelSourceList* list, std::uint32_t value, bool first = false) {
  Bo_ns::IBOBaseVector* sources = list->GetSources();
  auto* source = dynamic_cast<Mpd_ns::TSelSource*>(sources->InsertNew(first ? 0 : -1));
  if (!source) return;
  if (first) sources->RecalcIDs(0);
  else source->SetID(sources->Size() - 1, 0);
  Mpd_ns::TAudioID id(value, 1u);
  source->GetLeft()->AssignFrom(&id);
  source->GetRight()->AssignFrom(&id);
}

void BM_RemoveAudioIDFromSelectorSourceLists(benchmark::State& state) {
  StartAudioBench();
  BenchAudio held(0);
  const std::uint32_t lists = 20;
  const auto entries = static_cast<std::uint32_t>(state.range(0));
  const std::uint32_t removed = 0x01000777u;
  std::vector<Mpd_ns::ISelSourceList*> all;
  for (std::uint32_t l = 0; l < lists; ++l) {
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(held.audio.GetSelSourceLists()->InsertNew(-1));
    if (!list) {
      state.SkipWithError("no selector source list class");
      return;
    }
    for (std::uint32_t e = 0; e + 1 < entries; ++e) AppendSource(list, 0x01000000u + e);
    all.push_back(list);
  }
  double seconds = 0;
  Mpd_ns::TAudioID id(removed, 1u);
  for (auto _ : state) {
    state.PauseTiming();
    for (Mpd_ns::ISelSourceList* list : all) AppendSource(list, removed, state.range(1) != 0);
    state.ResumeTiming();
    const double start = ThreadSeconds();
    held.audio.RemoveAudioIDFromAllSelectorSourceLists(&id);
    seconds += ThreadSeconds() - start;
  }
  state.counters["ms/removal"] = seconds * 1e3 / static_cast<double>(state.iterations());
}

}  // namespace

// The second argument: 0 the ID is held last in every list, 1 first (every other source is
// renumbered).
BENCHMARK(BM_RemoveAudioIDFromSelectorSourceLists)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAudioSystem)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAudioSystemCold)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAudioSystem)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The side data's objects index validated over a device vector of 1,000 and 10,000 elements
// (the stored list holds every element in reverse, a repeated and a stale ID per ten), and the
// resource container stream written and read with 70 MiB of resource bytes beside one CRC-32
// pass over those bytes: zlib's, the yardstick, and the program's own.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/HexUintIDs.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Global/ExtraData.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBUtil/Crc32.h"

namespace {

// Measures two separate things on objects made in memory, without the running program. The index
// benchmark builds a project with one device and validates a deliberately untidy list against the
// device's elements. The others share one large container and the bytes it was filled from, made
// on first use by Large, so checksum and stream times refer to the same data. Start has to run
// before any of these objects is made, as it registers their types.
constexpr std::uint16_t kOverrides = 33;
constexpr std::uint8_t kDevice = 64;

void Start() {
  // A function-local static is initialized once, so repeated calls cost next to nothing. The comma
  // operator fixes the order: the base data first, then the types.
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(), true);
  (void)started;
}

void BM_ValidateObjectsIndex(benchmark::State& state) {
  Start();
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  auto* device = new Mpd_ns::TBaseDevice(project.GetBaseDevices(), kDevice);
  project.GetBaseDevices()->InsertElem(static_cast<std::uint32_t>(-1), device, false);
  Mpd_ns::TMPObjectVec* vector = device->GetOverrideValues();
  const auto count = static_cast<std::uint32_t>(state.range(0));
  for (std::uint32_t i = 1; i <= count; ++i) {
    auto* item = new Mpd_ns::TOverrideValue(vector);
    vector->InsertElem(static_cast<std::uint32_t>(-1), item, false);
    // Set after the insertion, so the element ends up with this ID whatever the insertion gave it.
    // The IDs run from 1 to count without gaps.
    item->SetID(i, 0);
  }
  auto* extra = dynamic_cast<Mpd_ns::TExtraData*>(project.GetExtraData());
  auto* list = extra ? dynamic_cast<Bo_ns::TBVVector<Bo_ns::THexUint>*>(
                           extra->GetObjectsIndex(kOverrides, kDevice, 0))
                     : nullptr;
  if (!list) {
    state.SkipWithError("no objects index");
    return;
  }
  std::vector<std::uint32_t> stored;
  // For a count of 1,000 the list starts 1000, 1000, 2000, 999, 998: every tenth ID comes twice,
  // followed by count + i, which no element has. That makes 1,200 stored IDs for 1,000 elements.
  for (std::uint32_t i = count; i >= 1; --i) {
    stored.push_back(i);
    if (i % 10 == 0) {
      stored.push_back(i);
      stored.push_back(count + i);
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Refilled untimed in every iteration, so each validation meets the same untidy list and not
    // the result of the one before.
    list->Clear();
    for (std::uint32_t id : stored) {
      const Bo_ns::THexUint value(id);
      list->Insert(list->Size(), &value);
    }
    state.ResumeTiming();
    extra->ValidateObjectsIndex(kOverrides, kDevice);
  }
  state.SetComplexityN(state.range(0));
}

// One stream of 70 MiB in the container's set.
struct Container {
  Container() {
    bytes.resize(Mpd_ns::kMaxRessourceBytes);
    // A fixed start value gives the same bytes in every run. The multiplication wraps at 32 bits,
    // and the top byte is taken because the low bits of such a generator repeat after short
    // periods.
    std::uint32_t x = 0x12345678;
    for (std::uint8_t& b : bytes) {
      x = x * 1664525u + 1013904223u;
      b = static_cast<std::uint8_t>(x >> 24);
    }
    Platform::MemoryStream source(bytes);
    // The container is loaded from the same bytes that stay in the member for the checksum passes.
    container.GetMainSet()->GetOrAddStream(1)->LoadFromStream(&source);
  }
  std::vector<std::uint8_t> bytes;
  Mpd_ns::TMPFileRessourceContainer container{nullptr, 3};
};

// Start comes before the static, whose constructor already makes a container. Callers fetch it
// before their loops, so filling it is not timed.
Container& Large() {
  Start();
  static Container large;
  return large;
}

// The inner crc32 call with a null buffer returns zlib's initial value, from which the pass over
// the bytes goes on.
void BM_Crc32Pass(benchmark::State& state) {
  Container& c = Large();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        crc32(crc32(0L, Z_NULL, 0), c.bytes.data(), static_cast<uInt>(c.bytes.size())));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(c.bytes.size()));
}

// Runs over the same buffer as the zlib pass, so the two rates can be compared directly.
void BM_ProgramCrc32Pass(benchmark::State& state) {
  Container& c = Large();
  for (auto _ : state)
    benchmark::DoNotOptimize(Qrbutil_ns::CalcCrc32(c.bytes.data(), c.bytes.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(c.bytes.size()));
}

void BM_ContainerWriteAndRead(benchmark::State& state) {
  Container& c = Large();
  for (auto _ : state) {
    Platform::MemoryStream stream;
    if (!c.container.WriteToStream(&stream, 1)) state.SkipWithError("write failed");
    Mpd_ns::TMPFileRessourceContainer read(nullptr, 3);
    // Writing leaves the position at the end, so without this the read would find nothing.
    stream.SetPosition(0);
    if (!read.ReadFromStream(&stream)) state.SkipWithError("read failed");
  }
  // The bytes count once per iteration although they are both written and read, so the rate is
  // that of the pair.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(c.bytes.size()));
}

void BM_ContainerWrite(benchmark::State& state) {
  Container& c = Large();
  for (auto _ : state) {
    // A new stream per iteration, so the growth of its memory is part of the time.
    Platform::MemoryStream stream;
    if (!c.container.WriteToStream(&stream, 1)) state.SkipWithError("write failed");
  }
}

void BM_ContainerRead(benchmark::State& state) {
  Container& c = Large();
  Platform::MemoryStream stream;
  // Written once outside the loop; each iteration rewinds the stream and reads into a new
  // container, so nothing remains from the read before.
  c.container.WriteToStream(&stream, 1);
  for (auto _ : state) {
    Mpd_ns::TMPFileRessourceContainer read(nullptr, 3);
    stream.SetPosition(0);
    if (!read.ReadFromStream(&stream)) state.SkipWithError("read failed");
  }
}

BENCHMARK(BM_ContainerWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateObjectsIndex)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crc32Pass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramCrc32Pass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

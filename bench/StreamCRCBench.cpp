// The transfer's CRC of a stream, read in 256-byte pieces, against zlib's crc32 over the same
// 16 MiB in one buffer.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "Mixplan/DeviceTransferInfo.h"
#include "Platform/Streams.h"

namespace {

// Compares the throughput of CalcStreamCRC32 over a memory stream with that of zlib's crc32 over
// one buffer, both on the same 16 MiB.
constexpr std::size_t kSize = 16u * 1024u * 1024u;

// A xorshift generator with a fixed start value, so both benchmarks get identical bytes; the state
// must not start at 0, or it would stay 0.
std::vector<std::uint8_t> Data() {
  std::vector<std::uint8_t> bytes(kSize);
  std::uint32_t x = 2463534242u;
  for (auto& b : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<std::uint8_t>(x);
  }
  return bytes;
}

void BM_CalcStreamCRC32(benchmark::State& state) {
  Platform::MemoryStream stream(Data());
  for (auto _ : state) {
    // A pass reads the stream, so it is rewound first; otherwise the next pass would not cover the
    // same bytes.
    stream.SetPosition(0);
    benchmark::DoNotOptimize(Mixplan::CalcStreamCRC32(stream, 0));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}
BENCHMARK(BM_CalcStreamCRC32)->Unit(benchmark::kMillisecond);

void BM_ZlibCrc32OneBuffer(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = Data();
  for (auto _ : state)
    benchmark::DoNotOptimize(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}
BENCHMARK(BM_ZlibCrc32OneBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

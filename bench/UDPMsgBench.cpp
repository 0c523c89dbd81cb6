// A broadcast list of 1,000 and 10,000 device messages, as the client takes it from the server:
// the list read through the 32-bit binary format into messages, and each message's device
// decoded. Half the messages are device streams, half legacy announcements. Goal: the time per
// message at 10,000 within 1.2x of that at 1,000.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>
#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using namespace Qrbcslib_ns;

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::vector<std::uint8_t> Payload(std::uint32_t i) {
  std::vector<std::uint8_t> bytes;
  if (i % 2 == 0) {
    TBCDevice device(nullptr);
    device.MAC = i;
    device.DID = static_cast<std::uint8_t>(i);
    device.PID = 0x51524239;
    device.HardwareName.SetText(L"CORE-X");
    device.DeviceName.SetText(L"Studio");
    device.FirmwareVersion = 0x09020100;
    Platform::MemoryStream stream;
    Bo_ns::TBinaryFilter(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"BO", &device);
    PutU32(bytes, UDPID_DeviceStream);
    bytes.insert(bytes.end(), stream.Bytes().begin(), stream.Bytes().end());
  } else {
    for (std::uint32_t v : {UDPID_LegacyAnnouncement, i, i & 0xFF, 0x51524239u, 0u}) PutU32(bytes, v);
    const char name[10] = {'S', 't', 'u', 'd', 'i', 'o'};
    bytes.insert(bytes.end(), name, name + 10);
    bytes.push_back(0);
    bytes.push_back(0);
  }
  return bytes;
}

// The server's list of n messages in the 32-bit binary format.
const std::vector<std::uint8_t>& ServerList(std::int64_t n) {
  static std::map<std::int64_t, std::vector<std::uint8_t>> lists;
  auto& bytes = lists[n];
  if (!bytes.empty()) return bytes;
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  for (std::int64_t i = 0; i < n; ++i) {
    auto* message = dynamic_cast<TUDPMsgV6*>(list.InsertNew(-1));
    message->FromIP = 0x0A000000u + static_cast<std::uint32_t>(i);
    const std::vector<std::uint8_t> payload = Payload(static_cast<std::uint32_t>(i));
    message->GetDataStream()->Write(payload.data(), payload.size());
  }
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"BO", &list);
  bytes = stream.Bytes();
  return bytes;
}

void BM_DecodeBroadcastList(benchmark::State& state) {
  static const bool ready = [] {
    // A warm heap that keeps what is freed, so that no size pays the first touch of its memory.
    mallopt(M_TRIM_THRESHOLD, -1);
    mallopt(M_MMAP_MAX, 0);
    Bo_ns::InitQRBData();
    TUDPMsgV6::RegisterClass();
    return true;
  }();
  benchmark::DoNotOptimize(ready);
  const std::vector<std::uint8_t>& bytes = ServerList(state.range(0));
  // One untimed round first, as warm as the later ones.
  {
    TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
    Platform::MemoryStream stream(bytes);
    Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Read(L"BO", &list);
    for (std::uint32_t i = 0; i < list.Size(); ++i) list[i]->GetDevice();
  }
  for (auto _ : state) {
    auto list = std::make_unique<TUDPMsgsV6>(nullptr, 0, L"Vector", 0);
    Platform::MemoryStream stream(bytes);
    Bo_ns::TBinaryFilter32 filter(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
    filter.Read(L"BO", list.get());
    std::uint32_t devices = 0;
    for (std::uint32_t i = 0; i < list->Size(); ++i) devices += (*list)[i]->GetDevice() != nullptr;
    benchmark::DoNotOptimize(devices);
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_DecodeBroadcastList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

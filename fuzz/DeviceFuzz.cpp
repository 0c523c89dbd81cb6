// Feeds arbitrary bytes to the reader of a device block: the first byte picks the block format
// (binary, 32-bit binary, big binary, XML, JSON), the rest is the stream read into a new device.
// What reads is written again and must read back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/BlockFormats.h"

namespace {

bool RoundTrip(int format, Mpd_ns::TBaseDevice& from, Mpd_ns::TBaseDevice& to) {
  Platform::MemoryStream saved;
  if (MakeModelFilter(format, &saved)->Write(L"QX9", &from) >= 999) return false;
  saved.SetPosition(0);
  return MakeModelFilter(format, &saved)->Read(L"QX9", &to) < 999;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const int format = data[0];
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  Mpd_ns::TBaseDevice device(nullptr, 64);
  if (MakeModelFilter(format, &stream)->Read(L"QX9", &device) >= 999) return 0;
  // Characters the name filter refuses may be replaced on the first save; from then on the
  // device must stream unchanged.
  Mpd_ns::TBaseDevice again(nullptr, 64);
  FuzzCheck(RoundTrip(format, device, again));
  Mpd_ns::TBaseDevice third(nullptr, 64);
  FuzzCheck(RoundTrip(format, again, third));
  FuzzCheck(third.GetName() == again.GetName());
  FuzzCheck(third.GetLastChange() == again.GetLastChange());
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  const char* const names[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  for (int format = 0; format < kModelFormats; ++format) {
    Mpd_ns::TBaseDevice device(nullptr, 64);
    device.SetPropertyText(L"Name", L"Core_A");
    device.SetPropertyText(L"ProjectID", L"ABCD");
    device.SetPropertyUInt32(L"LastChange", 1234);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", &device);
    std::string bytes(1, static_cast<char>(format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-device-") + names[format], bytes);
  }
  return seeds;
}

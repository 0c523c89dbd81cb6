// Feeds arbitrary bytes to the reader of the project's device links: the first byte picks the
// block format (binary, 32-bit binary, big binary, XML, JSON), the rest is the links' block, read
// into a links vector. What reads is saved again and must read back, and every link read is
// checked (no unit answers, so each end resolves to nothing).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/BlockFormats.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

struct LinkList {
  Mpd_ns::TMPObject owner{nullptr, 2, 0, 0};
  Mpd_ns::TDeviceLinks links{&owner};
  ~LinkList() { links.Clear(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const int format = data[0] % kModelFormats;
  LinkList list;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  const std::int16_t status =
      MakeModelFilter(format, &stream, kFlags)->Read(L"DeviceLink", &list.links);
  for (std::uint32_t i = 0; i < list.links.Size(); ++i)
    if (auto* link = dynamic_cast<Mpd_ns::IDeviceLink*>(list.links.GetByIndex(i)))
      list.links.ResolveLink(link);
  if (status < 999) {
    const std::vector<std::uint8_t> saved =
        SaveModelBlock(format, L"DeviceLink", &list.links, kFlags);
    LinkList again;
    Platform::MemoryStream reread(saved);
    FuzzCheck(MakeModelFilter(format, &reread, kFlags)->Read(L"DeviceLink", &again.links) < 999);
    FuzzCheck(again.links.Size() == list.links.Size());
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  LinkList list;
  for (std::uint32_t type : {2u, 3u}) {
    auto* link = dynamic_cast<Mpd_ns::TDeviceLink*>(list.links.InsertNewObject(-1));
    if (!link) continue;
    link->SetSource(0x40008001u + type);
    link->SetTarget(0x41000001u + type);
    link->SetLinkType(static_cast<std::int32_t>(type));
    link->RefreshCachedValues();
  }
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> bytes =
        SaveModelBlock(format, L"DeviceLink", &list.links, kFlags);
    std::string input(1, static_cast<char>(format));
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}

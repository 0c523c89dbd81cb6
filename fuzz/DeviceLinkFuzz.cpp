// Feeds arbitrary bytes to the reader of the project's device links: the first byte picks the
// block format (binary, 32-bit binary, big binary, XML, JSON), the rest is the links' block, read
// into a links vector. What reads is saved again and must read back, and every link read is
// checked (no unit answers, so each end resolves to nothing).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/BlockFormats.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;
constexpr int kFormats = 5;

std::unique_ptr<Bo_ns::TBlockFilter> MakeFilter(int format, Platform::Stream* stream) {
  return QrbTest::MakeBlockFilter(QrbTest::kBlockFormats[format % kFormats], stream, kFlags);
}

struct LinkList {
  Mpd_ns::TMPObject owner{nullptr, 2, 0, 0};
  Mpd_ns::TDeviceLinks links{&owner};
  ~LinkList() { links.Clear(); }
};

std::vector<std::uint8_t> Save(int format, Mpd_ns::TDeviceLinks& links) {
  Platform::MemoryStream stream;
  MakeFilter(format, &stream)->Write(L"DeviceLink", &links);
  return stream.Bytes();
}

void Start() {
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(), true);
  (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Start();
  if (size == 0) return 0;
  const int format = data[0] % kFormats;
  LinkList list;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  const std::int16_t status = MakeFilter(format, &stream)->Read(L"DeviceLink", &list.links);
  for (std::uint32_t i = 0; i < list.links.Size(); ++i)
    if (auto* link = dynamic_cast<Mpd_ns::IDeviceLink*>(list.links.GetByIndex(i)))
      list.links.ResolveLink(link);
  if (status < 999) {
    const std::vector<std::uint8_t> saved = Save(format, list.links);
    LinkList again;
    Platform::MemoryStream reread(saved);
    FuzzCheck(MakeFilter(format, &reread)->Read(L"DeviceLink", &again.links) < 999);
    FuzzCheck(again.links.Size() == list.links.Size());
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Start();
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
  const char* const names[kFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary", "seed-xml",
                                       "seed-json"};
  for (int format = 0; format < kFormats; ++format) {
    const std::vector<std::uint8_t> bytes = Save(format, list.links);
    std::string input(1, static_cast<char>(format));
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}

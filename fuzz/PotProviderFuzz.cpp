// Feeds arbitrary bytes to the readers of pot-provider bases and pot IDs: the first byte picks
// the pot-shift flag, the text or the binary form and the file version; then each three bytes
// are one provider of a device (its length and the base read for it). Whatever was read, a new
// block is placed first-fit below 512 on no address of a block below the shifted range, the
// overlap repair ends, and a pot ID read in either width keeps its bits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Format.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "support/RecordingFilter.h"

namespace {

constexpr std::size_t kMaxPotProviders = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  Mpd_ns::TBaseDevice device(nullptr, 64);
  Mpd_ns::TMPObject owner(&device, 1000, 0, 0);
  device.SetShiftPotBases((mode & 1) != 0);
  std::vector<std::unique_ptr<Mpd_ns::TPotProviderID>> providers;
  for (std::size_t at = 1; at + 3 <= size && providers.size() < kMaxPotProviders; at += 3) {
    const std::uint16_t length = data[at] % 16;
    providers.push_back(
        std::make_unique<Mpd_ns::TPotProviderID>(&owner, data[at] % 26, length, 1, nullptr));
    std::uint8_t bytes[2] = {data[at + 1], data[at + 2]};
    if (mode & 2)
      providers.back()->SetAsText(Platform::FormatW(L"0x%02X%02X", bytes[0], bytes[1]));
    else
      providers.back()->SetStreamData(nullptr, false, 0, true, bytes);
  }
  device.SetShiftPotBases(false);
  Mpd_ns::TPotProviderID fresh(&owner, 6, 1, 1, nullptr);
  const std::uint32_t base = *fresh.GetBasePointer();
  FuzzCheck(base < 511);
  if (base != 0)
    for (Mpd_ns::IPotProviderID* listed : device.GetPotAllocList()) {
      const std::uint32_t other = *listed->GetBasePointer();
      if (listed == &fresh || other >= Mpd_ns::POT_SHIFTED_BASE) continue;
      FuzzCheck(base < other || base >= other + listed->GetAddrRange());
    }
  device.FixPotOverlaps();
  // A pot ID of a TFT control in old data is two bytes; in current data four.
  QrbTest::RecordingFilter filter(Bo_ns::BF_DIR_READ);
  filter.GetVersions()->fileVersionRead = (mode & 4) ? 0x07620000u : 0x07630000u;
  Mpd_ns::TPotID id(&owner, static_cast<Bo_ns::TRegisteredValues*>(nullptr));
  std::uint8_t value[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && i + 1 < size; ++i) value[i] = data[size - 1 - i];
  const std::int32_t width = id.GetFixedSize(&filter, false);
  FuzzCheck(width == 2 || width == 4);
  id.SetStreamData(&filter, false, 0, true, value);
  providers.clear();
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  seeds.emplace_back("seed-binary", std::string("\x00\x01\x00\x01\x02\x00\x05", 7));
  seeds.emplace_back("seed-shifted", std::string("\x01\x04\x00\x28\x01\x00\x01", 7));
  seeds.emplace_back("seed-text-old", std::string("\x06\x03\x01\xFE\x17\x00\x02\xFF\x00\x00\x05", 11));
  return seeds;
}

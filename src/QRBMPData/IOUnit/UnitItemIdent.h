#pragma once
// The key of a unit item: port (or item index), unit number and device number. Its word form
// (unit high, port low) is what a port connection stores.
#include <cstdint>

namespace Mpd_ns {

struct TUnitItemIdent {
  std::uint16_t port = 0;
  std::uint16_t unit = 0;
  std::uint8_t device = 0;

  TUnitItemIdent() = default;
  explicit TUnitItemIdent(std::uint32_t word)
      : port(static_cast<std::uint16_t>(word & 0xFFFF)),
        unit(static_cast<std::uint16_t>(word >> 16)) {}
  TUnitItemIdent(std::uint8_t deviceNumber, std::uint16_t unitNumber, std::uint16_t index)
      : port(index), unit(unitNumber), device(deviceNumber) {}

  std::uint32_t GetWord() const { return (static_cast<std::uint32_t>(unit) << 16) | port; }
  void SetWord(std::uint32_t word) {
    port = static_cast<std::uint16_t>(word & 0xFFFF);
    unit = static_cast<std::uint16_t>(word >> 16);
  }
  bool operator==(const TUnitItemIdent& other) const {
    return GetWord() == other.GetWord() && device == other.device;
  }
  // Ordered containers run from the greatest key to the smallest: the less-than answers true
  // when its right-hand key is the smaller one (device, then unit, then port).
  bool operator<(const TUnitItemIdent& other) const { return other.Key() < Key(); }

 private:
  std::uint64_t Key() const { return (static_cast<std::uint64_t>(device) << 32) | GetWord(); }
};

}  // namespace Mpd_ns

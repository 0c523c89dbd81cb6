#pragma once
// 16-byte GUID in the in-memory layout of the original platform (Data1 as little-endian 32-bit,
// Data2 and Data3 as little-endian 16-bit, then the 8 bytes of Data4), so that raw bytes in
// files keep their meaning. Text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  static Guid FromFields(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                         const std::array<std::uint8_t, 8>& data4);
  // Accepts the braced and the bare 36-character form, any case; nullopt on anything else.
  static std::optional<Guid> Parse(std::wstring_view text);
  // For literals known to be valid; aborts on a malformed text.
  static Guid FromString(std::wstring_view text);
  static Guid Null() { return Guid{}; }

  std::uint32_t Data1() const;
  std::uint16_t Data2() const;
  std::uint16_t Data3() const;
  bool IsNull() const;
  std::wstring ToString() const;

  friend bool operator==(const Guid&, const Guid&) = default;
  friend std::strong_ordering operator<=>(const Guid&, const Guid&) = default;
};

struct GuidHash {
  std::size_t operator()(const Guid& g) const noexcept;
};

}  // namespace Platform

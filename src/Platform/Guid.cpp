#include "Platform/Guid.h"

#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {

int HexValue(wchar_t ch) {
  if (ch >= L'0' && ch <= L'9') return ch - L'0';
  if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
  return -1;
}

// Positions of the dashes in the bare form "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".
bool IsDashPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

Guid Guid::FromFields(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                      const std::array<std::uint8_t, 8>& data4) {
  Guid g;
  for (int i = 0; i < 4; ++i) g.bytes[i] = static_cast<std::uint8_t>(data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) g.bytes[4 + i] = static_cast<std::uint8_t>(data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) g.bytes[6 + i] = static_cast<std::uint8_t>(data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) g.bytes[8 + i] = data4[i];
  return g;
}

std::optional<Guid> Guid::Parse(std::wstring_view text) {
  if (text.size() == 38) {
    if (text.front() != L'{' || text.back() != L'}') return std::nullopt;
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;

  // The 32 digits in text order: Data1 (8), Data2 (4), Data3 (4), then Data4 (16).
  std::array<std::uint8_t, 16> digits{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsDashPosition(i)) {
      if (text[i] != L'-') return std::nullopt;
      continue;
    }
    int hi = HexValue(text[i]);
    int lo = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    if (hi < 0 || lo < 0 || IsDashPosition(i + 1)) return std::nullopt;
    digits[n++] = static_cast<std::uint8_t>((hi << 4) | lo);
    ++i;
  }
  std::array<std::uint8_t, 8> data4{};
  for (int i = 0; i < 8; ++i) data4[i] = digits[8 + i];
  return FromFields((std::uint32_t{digits[0]} << 24) | (std::uint32_t{digits[1]} << 16) |
                        (std::uint32_t{digits[2]} << 8) | digits[3],
                    static_cast<std::uint16_t>((digits[4] << 8) | digits[5]),
                    static_cast<std::uint16_t>((digits[6] << 8) | digits[7]), data4);
}

Guid Guid::FromString(std::wstring_view text) {
  std::optional<Guid> g = Parse(text);
  if (!g) {
    std::fprintf(stderr, "Guid::FromString: malformed GUID literal\n");
    std::abort();
  }
  return *g;
}

std::uint32_t Guid::Data1() const {
  return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
         (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

std::uint16_t Guid::Data2() const { return static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8)); }

std::uint16_t Guid::Data3() const { return static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8)); }

bool Guid::IsNull() const {
  for (std::uint8_t b : bytes) {
    if (b != 0) return false;
  }
  return true;
}

std::wstring Guid::ToString() const {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(Data1()), static_cast<unsigned>(Data2()),
                static_cast<unsigned>(Data3()), bytes[8], bytes[9], bytes[10], bytes[11], bytes[12],
                bytes[13], bytes[14], bytes[15]);
  return std::wstring(buffer, buffer + 38);
}

std::size_t GuidHash::operator()(const Guid& g) const noexcept {
  // FNV-1a over all 16 bytes.
  std::uint64_t h = 1469598103934665603ULL;
  for (std::uint8_t b : g.bytes) {
    h ^= b;
    h *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(h);
}

}  // namespace Platform

/*
 * Turns names and keywords into 32-bit IDs by normalizing the text and hashing its UTF-16 bytes.
 * Empty text gives 0.
 */
#include "HWDB/XMLParser/Store/NameID.h"

#include "Platform/Text.h"
#include "QRBUtil/Crc32.h"

namespace Hwinfo_ns {

std::uint32_t HWTextCRC(const std::wstring& text) {
  if (text.empty()) return 0;
  const std::string bytes = Platform::ToUtf16LE(text);
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

std::wstring StripDollars(const std::wstring& text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == L'$') ++first;
  // A text of nothing but '$' becomes empty, so its name ID is 0.
  return text.substr(first);
}

std::wstring HWNameKey(const std::wstring& name) { return Platform::ToUpper(StripDollars(name)); }

std::uint32_t HWNameID(const std::wstring& name) { return HWTextCRC(HWNameKey(name)); }

// Keeps a leading '$', so "$abc" and "abc" differ here but not in HWNameID.
std::uint32_t HWKeyID(const std::wstring& keyword) { return HWTextCRC(Platform::ToUpper(keyword)); }

}  // namespace Hwinfo_ns

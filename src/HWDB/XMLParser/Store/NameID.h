#pragma once
// Name IDs: the 32-bit keys under which the database stores and compares names.
#include <cstdint>
#include <string>

namespace Hwinfo_ns {

// CRC-32 over the text's UTF-16 code units, low byte first, without terminator.
std::uint32_t HWTextCRC(const std::wstring& text);
// Every leading '$' removed.
std::wstring StripDollars(const std::wstring& text);
// The text a name ID is made of: leading '$' removed, upper-cased (fixed table).
std::wstring HWNameKey(const std::wstring& name);
// The name ID of a name: CRC-32 of its key ("abc", "ABC", "$abc" all give 0x9F8FF41A).
std::uint32_t HWNameID(const std::wstring& name);
// The key ID of a keyword: the CRC-32 of the keyword upper-cased, nothing removed.
std::uint32_t HWKeyID(const std::wstring& keyword);

}  // namespace Hwinfo_ns

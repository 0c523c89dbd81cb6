#pragma once
// Small functions shared by the file formats, the model and the GUI: byte order, character
// filters, hexadecimal text, dotted addresses, four-character codes, file copy, the user name.
#include <cstdint>
#include <string>

namespace Platform {
class Stream;
}

namespace Qrbutil_ns {

// Reverses the bytes in place; returns length / 2.
std::int32_t ReverseBytes(void* buffer, std::int32_t length);

// Copy of the text with only the letters A-Z, a-z and the digits 0-9.
std::wstring RemoveNonAlphanumeric(const std::wstring& text);
std::wstring RemoveNonAlphanumeric(const wchar_t* text);
// Copy in which each character not in allowed becomes replacement, or is removed when
// replacement is 0.
std::wstring FilterChars(const std::wstring& text, const std::wstring& allowed,
                         wchar_t replacement);

// Appends count bytes (all bytes for 0 or a count not below the size) from the stream's current
// position as upper-case hexadecimal pairs. Reading past the end throws Platform::StreamError.
void StreamToHexText(Platform::Stream* stream, std::wstring& text, std::uint32_t count);
// Writes the bytes of a hexadecimal text at the stream's position. The text is lower-cased
// first (the caller's string receives it); characters between apostrophes are written as
// one byte each; blanks are skipped; a final unpaired digit is dropped.
void HexTextToStream(std::wstring& text, Platform::Stream* stream);

// The dotted form "a.b.c.d", most significant byte first (addresses and packed versions).
std::wstring IPToString(std::uint32_t value);
// The same text in one static buffer each, overwritten by the next call.
const char* IPToCharBuffer(std::uint32_t value);
const wchar_t* IPToWideBuffer(std::uint32_t value);
bool IPToText(std::uint32_t value, std::wstring& result);
// Parses "a.b.c.d"; false, with value unchanged, when a part is missing or above 255.
// Text after the fourth number is ignored.
bool StringToIP(const std::wstring& text, std::uint32_t* value);
// "%d.%d.%d.%d", most significant byte first.
std::wstring FormatIPAddress(std::uint32_t address);
// Exactly four dotted decimal parts of 0 to 255 and nothing else, most significant first; 0 for
// any other text. Names are never looked up.
std::uint32_t ParseIPAddress(const std::wstring& text);

bool FileCopy(const std::wstring& source, const std::wstring& destination);

// Packs up to four 8-bit characters, the first into the highest byte.
std::int32_t FourCCToInt(const std::string& code);
// Unpacks four characters, highest byte first; zero bytes and outer spaces are dropped.
std::wstring IntToFourCC(std::int32_t code);

bool IsSingleBit(std::uint32_t value);

// What the account look-up found. The name is for information only (shown, handed to the
// communication server) and never decides access.
enum class UserNameStatus { Found, TooLong, NotAvailable, Failed };
struct UserNameLookupResult {
  UserNameStatus status = UserNameStatus::Failed;
  int error = 0;  // errno of a failed look-up; 0 when the account has no entry
  std::wstring name;
};
using UserNameLookup = UserNameLookupResult (*)();
// The display name from the account database (first field of the comment), else the login name.
UserNameLookupResult LookUpAccountUserName();

// The logged-on user's name; falls back to the environment variable "USERNAME", then "NO User".
std::wstring GetCurrentUserName();
std::wstring GetCurrentUserName(UserNameLookup lookup);

}  // namespace Qrbutil_ns

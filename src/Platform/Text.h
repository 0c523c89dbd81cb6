#pragma once
// Text conversions between the in-memory wide strings and the encodings that leave the process.
// wchar_t is 32-bit on Linux: one wchar_t holds one code point; UTF-16 counts are computed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// UTF-16LE bytes (no byte-order mark) <-> wide string. Unpaired surrogates decode to U+FFFD.
std::string ToUtf16LE(std::wstring_view text);
std::wstring FromUtf16LE(const void* data, std::size_t byteCount);
// UTF-16LE bytes straight to UTF-8, as ToUtf8(FromUtf16LE(...)) gives them, in one pass.
std::string Utf16LEToUtf8(const void* data, std::size_t byteCount);
// The same conversion a piece at a time: converts whole characters from the start of the bytes
// into out while they fit in outSize bytes; consumed tells how many input bytes were used.
std::size_t Utf16LEToUtf8Part(const void* data, std::size_t byteCount, char* out,
                              std::size_t outSize, std::size_t& consumed);
// UTF-16 code units <-> wide string (for APIs that work in code units rather than bytes).
std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view units);

// UTF-8 <-> wide string. Invalid UTF-8 sequences decode to U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Narrow text of unknown origin: UTF-8 when it is well-formed UTF-8, else code page 1252.
std::wstring FromNarrow(std::string_view bytes);

// Windows code page 1252 (0x80-0x9F included). Characters without a mapping become defaultChar.
std::string ToCp1252(std::wstring_view text, char defaultChar = '?');
std::wstring FromCp1252(std::string_view bytes);
bool IsCp1252Representable(wchar_t ch);

// Length in UTF-16 code units (characters above U+FFFF count twice).
std::size_t Utf16Length(std::wstring_view text);
// The longest prefix that fits in maxUnits UTF-16 code units; never splits a surrogate pair.
std::wstring CutToUtf16Units(std::wstring_view text, std::size_t maxUnits);

// Fixed, locale-independent case mapping (Latin-1, Latin Extended-A, Greek and Cyrillic basics).
// Identifiers derived from upper-cased names are stored in files, so this must never
// depend on the user's locale.
wchar_t ToUpperChar(wchar_t ch);
wchar_t ToLowerChar(wchar_t ch);
std::wstring ToUpper(std::wstring_view text);
std::wstring ToLower(std::wstring_view text);
// Case-insensitive comparison through the fixed mapping: <0, 0, >0.
int CompareNoCase(std::wstring_view a, std::wstring_view b);

// The classic text-to-integer conversion: leading blanks, an optional sign, then decimal digits
// in the signed range, or after "$", "x" or "0x" (either case) at most 8 (16) significant
// hexadecimal digits taken as the bit pattern. Nothing may follow. False, with value unchanged,
// when the text is no number.
bool TextToInt32(std::wstring_view text, std::int32_t& value);
bool TextToInt64(std::wstring_view text, std::int64_t& value);

// Splits a line as the classic delimited-text assignment of a string list: fields end at the
// delimiter and, outside quotes, at any character <= U+0020; a field may be enclosed in the
// quote character (doubled inside for one); a delimiter at the very end adds an empty field.
std::vector<std::wstring> SplitDelimitedText(std::wstring_view text, wchar_t delimiter,
                                             wchar_t quote = L'"');

// Trim as the classic Trim: removes leading and trailing characters <= U+0020.
std::wstring Trim(std::wstring_view text);

}  // namespace Platform

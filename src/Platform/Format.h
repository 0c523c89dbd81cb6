#pragma once
// printf-style formatting with the Windows wide-character convention that all of the
// system's message texts are written in: %s is a wide string (const wchar_t*), %S and %hs a
// narrow one (const char*), %ls a wide one, %c a wide character, %C and %hc a narrow one.
// Integer and floating conversions follow C (%d %i %u %x %X %o %lld %I64d %Li %hu %hhu %f %e %g
// %p), with flags, width, precision and '*'. Never pass these texts to glibc's swprintf directly:
// there %s means a narrow string.
#include <cstdarg>
#include <cstddef>
#include <string>

namespace Platform {

std::wstring FormatW(const wchar_t* format, ...);
std::wstring FormatWV(const wchar_t* format, va_list args);
// As FormatW, but the result keeps at most maxChars characters (the rest is cut), as a
// caller-provided buffer of maxChars + 1 characters would.
std::wstring FormatWN(std::size_t maxChars, const wchar_t* format, ...);
std::wstring FormatWNV(std::size_t maxChars, const wchar_t* format, va_list args);

}  // namespace Platform

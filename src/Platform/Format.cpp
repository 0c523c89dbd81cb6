/*
 * Expands printf-style wide format strings into std::wstring. FormatImpl copies plain text, has
 * ParseSpec turn each conversion into a Conversion record and picks a formatter by its letter.
 * Numbers go through snprintf with a rebuilt narrow spec, while texts and pointers are padded
 * here. All steps share one va_list through a pointer, so arguments must be read in format order
 * and with the type that the length prefix names.
 */
#include "Platform/Format.h"

#include <locale.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <vector>

#include "Platform/Text.h"

namespace Platform {

namespace {

enum class Length { None, HH, H, L, LL, LongDouble, Size, IntMax, PtrDiff, Wide };

// Filled by ParseSpec for one conversion. A width or precision of 0 differs from none: "%.0s"
// prints no characters, "%s" prints them all.
struct Conversion {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;      // -1: none
  int precision = -1;  // -1: none
  Length length = Length::None;
  wchar_t conversion = 0;
};

// Numbers are formatted in the C locale, whatever locale the GUI toolkit has set, so that files
// and logs always use '.' as decimal separator.
locale_t CLocale() {
  // Created once, on first use, and kept for the life of the process.
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Switches the calling thread alone, since uselocale is per thread, and puts the previous locale
// back on leaving the scope. If the C locale could not be created, previous_ stays null and
// nothing is changed or restored.
class ScopedCLocale {
 public:
  ScopedCLocale() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
  ~ScopedCLocale() {
    if (previous_) uselocale(previous_);
  }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t previous_;
};

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// Reads a decimal number; saturates instead of overflowing.
int ReadNumber(const wchar_t*& p) {
  long value = 0;
  while (IsDigit(*p)) {
    // At most nine digits count, so the result fits an int; the rest are skipped but still
    // consumed. "1234567890" gives 123456789.
    if (value < 100000000) value = value * 10 + (*p - L'0');
    ++p;
  }
  return static_cast<int>(value);
}

// Text longer than the width is kept whole. Left alignment wins over zero padding: "ab" with width
// 5 becomes "   ab", "000ab" with the zero flag, and "ab   " with the left flag.
void AppendPadded(std::wstring& out, std::wstring_view text, const Conversion& cs) {
  std::size_t width = cs.width > 0 ? static_cast<std::size_t>(cs.width) : 0;
  std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (!cs.left) out.append(pad, cs.zero ? L'0' : L' ');
  out.append(text);
  if (cs.left) out.append(pad, L' ');
}

std::wstring_view CutToPrecision(std::wstring_view text, const Conversion& cs) {
  if (cs.precision >= 0 && static_cast<std::size_t>(cs.precision) < text.size()) {
    return text.substr(0, static_cast<std::size_t>(cs.precision));
  }
  return text;
}

// Rebuilds the spec for snprintf with widths and precisions already resolved from '*', so the
// value is its only argument. Zero flag, width 8, precision 2, modifier "ll" and 'x' give
// "%08.2llx".
std::string NarrowSpec(const Conversion& cs, const char* lengthModifier, char conversion) {
  std::string s = "%";
  if (cs.left) s += '-';
  if (cs.plus) s += '+';
  if (cs.space) s += ' ';
  if (cs.alt) s += '#';
  if (cs.zero) s += '0';
  if (cs.width >= 0) s += std::to_string(cs.width);
  if (cs.precision >= 0) s += '.' + std::to_string(cs.precision);
  s += lengthModifier;
  s += conversion;
  return s;
}

// T must match the length modifier in narrowSpec exactly, as snprintf reads the value by that
// spec. A formatting failure appends nothing.
template <typename T>
void AppendNumber(std::wstring& out, const std::string& narrowSpec, T value) {
  char stackBuffer[128];
  int n = std::snprintf(stackBuffer, sizeof stackBuffer, narrowSpec.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof stackBuffer) {
    out.append(stackBuffer, stackBuffer + n);  // ASCII only: digits, signs, letters, '.'
    return;
  }
  // The first call returned the full length without the terminator, so one more char is needed:
  // 1.0 with "%.200f" takes 202 characters and a buffer of 203.
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
  std::snprintf(buffer.data(), buffer.size(), narrowSpec.c_str(), value);
  out.append(buffer.data(), buffer.data() + n);
}

// Reads the argument at the width its prefix names, then widens it to long long, so that a single
// "ll" spec serves all lengths.
void FormatInteger(std::wstring& out, const Conversion& cs, va_list* args) {
  const bool isSigned = cs.conversion == L'd' || cs.conversion == L'i';
  const char conv = static_cast<char>(cs.conversion);
  if (isSigned) {
    long long v = 0;
    switch (cs.length) {
      // Types narrower than int arrive promoted to int and are cut back here: 300 with "%hhd"
      // prints 44.
      case Length::HH: v = static_cast<signed char>(va_arg(*args, int)); break;
      case Length::H: v = static_cast<short>(va_arg(*args, int)); break;
      case Length::L: v = va_arg(*args, long); break;
      case Length::LL:
      case Length::LongDouble: v = va_arg(*args, long long); break;
      case Length::Size:
      case Length::PtrDiff: v = va_arg(*args, std::ptrdiff_t); break;
      case Length::IntMax: v = va_arg(*args, std::intmax_t); break;
      default: v = va_arg(*args, int); break;
    }
    AppendNumber(out, NarrowSpec(cs, "ll", conv), v);
  } else {
    unsigned long long v = 0;
    switch (cs.length) {
      case Length::HH: v = static_cast<unsigned char>(va_arg(*args, unsigned int)); break;
      case Length::H: v = static_cast<unsigned short>(va_arg(*args, unsigned int)); break;
      case Length::L: v = va_arg(*args, unsigned long); break;
      case Length::LL:
      case Length::LongDouble: v = va_arg(*args, unsigned long long); break;
      case Length::Size:
      case Length::PtrDiff: v = va_arg(*args, std::size_t); break;
      case Length::IntMax: v = va_arg(*args, std::uintmax_t); break;
      default: v = va_arg(*args, unsigned int); break;
    }
    AppendNumber(out, NarrowSpec(cs, "ll", conv), v);
  }
}

void FormatFloat(std::wstring& out, const Conversion& cs, va_list* args) {
  // Needed only for the decimal separator, and held until the number has been written.
  ScopedCLocale cLocale;
  const char conv = static_cast<char>(cs.conversion);
  if (cs.length == Length::LongDouble) {
    AppendNumber(out, NarrowSpec(cs, "L", conv), va_arg(*args, long double));
  } else {
    // Only the 'L' prefix changes the argument type; with any other, a double is read.
    AppendNumber(out, NarrowSpec(cs, "", conv), va_arg(*args, double));
  }
}

// Pointers print as the system prints them: upper-case hex digits, the full pointer width.
void FormatPointer(std::wstring& out, const Conversion& cs, va_list* args) {
  auto value = reinterpret_cast<std::uintptr_t>(va_arg(*args, void*));
  char digits[2 * sizeof(std::uintptr_t) + 1];
  // Zero-filled to two digits per byte: with 8-byte pointers, 0x1A2B prints as 0000000000001A2B.
  std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(std::uintptr_t)),
                static_cast<unsigned long long>(value));
  Conversion padSpec = cs;
  // The digits already have their full width, so any wider field is filled with spaces.
  padSpec.zero = false;
  AppendPadded(out, std::wstring(digits, digits + std::strlen(digits)), padSpec);
}

void FormatWideString(std::wstring& out, const Conversion& cs, const wchar_t* s) {
  if (s == nullptr) {
    AppendPadded(out, CutToPrecision(L"(null)", cs), cs);
    return;
  }
  // With a precision, no more than that many characters are examined, so the text need not be
  // terminated within them.
  std::size_t len =
      cs.precision >= 0 ? wcsnlen(s, static_cast<std::size_t>(cs.precision)) : std::wcslen(s);
  AppendPadded(out, std::wstring_view(s, len), cs);
}

// The bytes without a trailing UTF-8 sequence that was cut short, when the rest is valid UTF-8.
std::string_view DropCutUtf8Sequence(std::string_view bytes) {
  // Walks back over continuation bytes to the last lead byte, k bytes from the end. For 'a' E2 82
  // it stops at E2 with k = 2; that lead needs 3 bytes, so only 'a' is kept. A complete sequence
  // or an invalid lead leaves the bytes unchanged.
  for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
    const auto lead = static_cast<std::uint8_t>(bytes[bytes.size() - k]);
    if (lead >= 0x80 && lead < 0xC0) continue;
    const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (needed > k && IsValidUtf8(bytes.substr(0, bytes.size() - k))) {
      return bytes.substr(0, bytes.size() - k);
    }
    break;
  }
  return bytes;
}

void FormatNarrowString(std::wstring& out, const Conversion& cs, const char* s) {
  if (s == nullptr) {
    AppendPadded(out, CutToPrecision(L"(null)", cs), cs);
    return;
  }
  // As in C, a precision counts bytes of a narrow text, which need not be terminated within
  // them; a UTF-8 sequence cut by it is dropped rather than shown as code page 1252.
  std::size_t len =
      cs.precision >= 0 ? strnlen(s, static_cast<std::size_t>(cs.precision)) : std::strlen(s);
  std::string_view bytes(s, len);
  if (cs.precision >= 0 && !IsValidUtf8(bytes)) bytes = DropCutUtf8Sequence(bytes);
  // The width counts the converted wide characters, whereas the precision counted bytes.
  AppendPadded(out, FromNarrow(bytes), cs);
}

// Parses one conversion after '%'; on return p points past it. Returns false when the text is
// no valid conversion, in which case it is copied as it stands.
bool ParseSpec(const wchar_t*& p, Conversion& cs, va_list* args) {
  // Flags may come in any order and repeat. A leading 0 is taken here, so "%08d" means zero flag
  // and width 8.
  for (;; ++p) {
    if (*p == L'-') cs.left = true;
    else if (*p == L'+') cs.plus = true;
    else if (*p == L' ') cs.space = true;
    else if (*p == L'#') cs.alt = true;
    else if (*p == L'0') cs.zero = true;
    else break;
  }
  if (*p == L'*') {
    ++p;
    int w = va_arg(*args, int);
    // A negative width argument means left alignment: -6 acts like "%-6". INT32_MIN has no
    // positive counterpart in an int, hence the special case.
    if (w < 0) {
      cs.left = true;
      w = w == INT32_MIN ? INT32_MAX : -w;
    }
    cs.width = w;
  } else if (IsDigit(*p)) {
    cs.width = ReadNumber(p);
  }
  if (*p == L'.') {
    ++p;
    if (*p == L'*') {
      ++p;
      int prec = va_arg(*args, int);
      // A negative precision argument counts as none given, while a '.' without digits reads as 0
      // below.
      cs.precision = prec < 0 ? -1 : prec;
    } else {
      cs.precision = ReadNumber(p);
    }
  }
  switch (*p) {
    case L'h':
      ++p;
      if (*p == L'h') {
        ++p;
        cs.length = Length::HH;
      } else {
        cs.length = Length::H;
      }
      break;
    case L'l':
      ++p;
      if (*p == L'l') {
        ++p;
        cs.length = Length::LL;
      } else {
        cs.length = Length::L;
      }
      break;
    case L'L':
      ++p;
      cs.length = Length::LongDouble;
      break;
    case L'z':
      ++p;
      cs.length = Length::Size;
      break;
    case L'j':
      ++p;
      cs.length = Length::IntMax;
      break;
    case L't':
      ++p;
      cs.length = Length::PtrDiff;
      break;
    case L'w':
      ++p;
      cs.length = Length::Wide;
      break;
    case L'I':
      // "I64" and "I32" fix the size, a bare "I" means pointer-sized. The tests stop at the first
      // mismatch, so they never look past the terminator.
      if (p[1] == L'6' && p[2] == L'4') {
        p += 3;
        cs.length = Length::LL;
      } else if (p[1] == L'3' && p[2] == L'2') {
        p += 3;
        cs.length = Length::None;
      } else {
        ++p;
        cs.length = Length::Size;
      }
      break;
    default: break;
  }
  // The format ended inside the conversion, as in "%-5"; p stays on the terminator.
  if (*p == 0) return false;
  cs.conversion = *p++;
  return true;
}

// A null format gives an empty text. The argument list comes by pointer so that what one formatter
// consumes is gone for the next.
std::wstring FormatImpl(const wchar_t* format, va_list* args) {
  std::wstring out;
  if (format == nullptr) return out;
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      const wchar_t* start = p;
      while (*p && *p != L'%') ++p;
      out.append(start, p);
      continue;
    }
    const wchar_t* specStart = p++;
    if (*p == L'%') {
      out.push_back(L'%');
      ++p;
      continue;
    }
    Conversion cs;
    if (!ParseSpec(p, cs, args)) {
      out.append(specStart, p);
      // ParseSpec fails only at the end of the format, so nothing is left to read.
      break;
    }
    const bool narrow = cs.length == Length::H || cs.length == Length::HH;
    const bool wide = cs.length == Length::L || cs.length == Length::Wide;
    switch (cs.conversion) {
      case L'd':
      case L'i':
      case L'u':
      case L'x':
      case L'X':
      case L'o': FormatInteger(out, cs, args); break;
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A': FormatFloat(out, cs, args); break;
      case L'p': FormatPointer(out, cs, args); break;
      case L's':
        // "%s" takes a wide text unless prefixed with h; "%S" below takes a narrow one unless
        // prefixed with l or w.
        if (narrow) FormatNarrowString(out, cs, va_arg(*args, const char*));
        else FormatWideString(out, cs, va_arg(*args, const wchar_t*));
        break;
      case L'S':
        if (wide) FormatWideString(out, cs, va_arg(*args, const wchar_t*));
        else FormatNarrowString(out, cs, va_arg(*args, const char*));
        break;
      case L'c':
      case L'C': {
        const bool narrowChar = (cs.conversion == L'C' && !wide) || narrow;
        wchar_t ch;
        if (narrowChar) {
          char byte = static_cast<char>(va_arg(*args, int));
          ch = FromCp1252(std::string_view(&byte, 1))[0];
        } else {
          // The character is appended even when it is zero, because the view has a fixed length of
          // 1.
          ch = static_cast<wchar_t>(va_arg(*args, wint_t));
        }
        Conversion charSpec = cs;
        charSpec.precision = -1;
        AppendPadded(out, std::wstring_view(&ch, 1), charSpec);
        break;
      }
      case L'n':
        // Writing through a pointer taken from the argument list is refused; the argument is
        // consumed so that the ones after it stay in place.
        (void)va_arg(*args, void*);
        break;
      // An unknown letter is copied with its whole spec, so "%5q" prints as "%5q"; no value is
      // read for it.
      default: out.append(specStart, p); break;
    }
  }
  return out;
}

}  // namespace

std::wstring FormatWV(const wchar_t* format, va_list args) {
  va_list copy;
  // Works on a copy, so the caller's list is not advanced. It also gives a true va_list to point
  // to: where that type is an array, a parameter of it is just a pointer.
  va_copy(copy, args);
  std::wstring out = FormatImpl(format, &copy);
  va_end(copy);
  return out;
}

std::wstring FormatW(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring out = FormatWV(format, args);
  va_end(args);
  return out;
}

std::wstring FormatWNV(std::size_t maxChars, const wchar_t* format, va_list args) {
  std::wstring out = FormatWV(format, args);
  // Cut after complete formatting, so maxChars limits the result and not the work; it counts wide
  // characters without a terminator. 12345 with "%d" and a limit of 3 gives "123".
  if (out.size() > maxChars) out.resize(maxChars);
  return out;
}

std::wstring FormatWN(std::size_t maxChars, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring out = FormatWNV(maxChars, format, args);
  va_end(args);
  return out;
}

}  // namespace Platform

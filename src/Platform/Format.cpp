#include "Platform/Format.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <string_view>
#include <vector>

#include "Platform/Text.h"

namespace Platform {

namespace {

enum class Length { None, HH, H, L, LL, LongDouble, Size, IntMax, PtrDiff, Wide };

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
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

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
    if (value < 100000000) value = value * 10 + (*p - L'0');
    ++p;
  }
  return static_cast<int>(value);
}

void AppendPadded(std::wstring& out, std::wstring_view text, const Conversion& conv) {
  std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
  std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (!conv.left) out.append(pad, conv.zero ? L'0' : L' ');
  out.append(text);
  if (conv.left) out.append(pad, L' ');
}

std::wstring_view CutToPrecision(std::wstring_view text, const Conversion& conv) {
  if (conv.precision >= 0 && static_cast<std::size_t>(conv.precision) < text.size()) {
    return text.substr(0, static_cast<std::size_t>(conv.precision));
  }
  return text;
}

std::string NarrowSpec(const Conversion& conv, const char* lengthModifier, char conversion) {
  std::string s = "%";
  if (conv.left) s += '-';
  if (conv.plus) s += '+';
  if (conv.space) s += ' ';
  if (conv.alt) s += '#';
  if (conv.zero) s += '0';
  if (conv.width >= 0) s += std::to_string(conv.width);
  if (conv.precision >= 0) s += '.' + std::to_string(conv.precision);
  s += lengthModifier;
  s += conversion;
  return s;
}

template <typename T>
void AppendNumber(std::wstring& out, const std::string& narrowSpec, T value) {
  char stackBuffer[128];
  int n = std::snprintf(stackBuffer, sizeof stackBuffer, narrowSpec.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof stackBuffer) {
    out.append(stackBuffer, stackBuffer + n);  // ASCII only: digits, signs, letters, '.'
    return;
  }
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
  std::snprintf(buffer.data(), buffer.size(), narrowSpec.c_str(), value);
  out.append(buffer.data(), buffer.data() + n);
}

void FormatInteger(std::wstring& out, const Conversion& conv, va_list* args) {
  const bool isSigned = conv.conversion == L'd' || conv.conversion == L'i';
  const char conv = static_cast<char>(conv.conversion);
  if (isSigned) {
    long long v = 0;
    switch (conv.length) {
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
    AppendNumber(out, NarrowSpec(conv, "ll", conv), v);
  } else {
    unsigned long long v = 0;
    switch (conv.length) {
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
    AppendNumber(out, NarrowSpec(conv, "ll", conv), v);
  }
}

void FormatFloat(std::wstring& out, const Conversion& conv, va_list* args) {
  ScopedCLocale cLocale;
  const char conv = static_cast<char>(conv.conversion);
  if (conv.length == Length::LongDouble) {
    AppendNumber(out, NarrowSpec(conv, "L", conv), va_arg(*args, long double));
  } else {
    AppendNumber(out, NarrowSpec(conv, "", conv), va_arg(*args, double));
  }
}

// Pointers print as the system prints them: upper-case hex digits, the full pointer width.
void FormatPointer(std::wstring& out, const Conversion& conv, va_list* args) {
  auto value = reinterpret_cast<std::uintptr_t>(va_arg(*args, void*));
  char digits[2 * sizeof(std::uintptr_t) + 1];
  std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(std::uintptr_t)),
                static_cast<unsigned long long>(value));
  Conversion padSpec = conv;
  padSpec.zero = false;
  AppendPadded(out, std::wstring(digits, digits + std::strlen(digits)), padSpec);
}

void FormatWideString(std::wstring& out, const Conversion& conv, const wchar_t* s) {
  if (s == nullptr) {
    AppendPadded(out, CutToPrecision(L"(null)", conv), conv);
    return;
  }
  std::size_t len = conv.precision >= 0 ? wcsnlen(s, static_cast<std::size_t>(conv.precision))
                                        : std::wcslen(s);
  AppendPadded(out, std::wstring_view(s, len), conv);
}

// The bytes without a trailing UTF-8 sequence that was cut short, when the rest is valid UTF-8.
std::string_view DropCutUtf8Sequence(std::string_view bytes) {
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

void FormatNarrowString(std::wstring& out, const Conversion& conv, const char* s) {
  if (s == nullptr) {
    AppendPadded(out, CutToPrecision(L"(null)", conv), conv);
    return;
  }
  // As in C, a precision counts bytes of a narrow text, which need not be terminated within
  // them; a UTF-8 sequence cut by it is dropped rather than shown as code page 1252.
  std::size_t len = conv.precision >= 0 ? strnlen(s, static_cast<std::size_t>(conv.precision))
                                        : std::strlen(s);
  std::string_view bytes(s, len);
  if (conv.precision >= 0 && !IsValidUtf8(bytes)) bytes = DropCutUtf8Sequence(bytes);
  AppendPadded(out, FromNarrow(bytes), conv);
}

// Parses one conversion after '%'; on return p points past it. Returns false when the text is
// no valid conversion, in which case it is copied as it stands.
bool ParseSpec(const wchar_t*& p, Conversion& conv, va_list* args) {
  for (;; ++p) {
    if (*p == L'-') conv.left = true;
    else if (*p == L'+') conv.plus = true;
    else if (*p == L' ') conv.space = true;
    else if (*p == L'#') conv.alt = true;
    else if (*p == L'0') conv.zero = true;
    else break;
  }
  if (*p == L'*') {
    ++p;
    int w = va_arg(*args, int);
    if (w < 0) {
      conv.left = true;
      w = w == INT32_MIN ? INT32_MAX : -w;
    }
    conv.width = w;
  } else if (IsDigit(*p)) {
    conv.width = ReadNumber(p);
  }
  if (*p == L'.') {
    ++p;
    if (*p == L'*') {
      ++p;
      int prec = va_arg(*args, int);
      conv.precision = prec < 0 ? -1 : prec;
    } else {
      conv.precision = ReadNumber(p);
    }
  }
  switch (*p) {
    case L'h':
      ++p;
      if (*p == L'h') {
        ++p;
        conv.length = Length::HH;
      } else {
        conv.length = Length::H;
      }
      break;
    case L'l':
      ++p;
      if (*p == L'l') {
        ++p;
        conv.length = Length::LL;
      } else {
        conv.length = Length::L;
      }
      break;
    case L'L': ++p; conv.length = Length::LongDouble; break;
    case L'z': ++p; conv.length = Length::Size; break;
    case L'j': ++p; conv.length = Length::IntMax; break;
    case L't': ++p; conv.length = Length::PtrDiff; break;
    case L'w': ++p; conv.length = Length::Wide; break;
    case L'I':
      if (p[1] == L'6' && p[2] == L'4') {
        p += 3;
        conv.length = Length::LL;
      } else if (p[1] == L'3' && p[2] == L'2') {
        p += 3;
        conv.length = Length::None;
      } else {
        ++p;
        conv.length = Length::Size;
      }
      break;
    default: break;
  }
  if (*p == 0) return false;
  conv.conversion = *p++;
  return true;
}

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
    Conversion conv;
    if (!ParseSpec(p, conv, args)) {
      out.append(specStart, p);
      break;
    }
    const bool narrow = conv.length == Length::H || conv.length == Length::HH;
    const bool wide = conv.length == Length::L || conv.length == Length::Wide;
    switch (conv.conversion) {
      case L'd': case L'i': case L'u': case L'x': case L'X': case L'o':
        FormatInteger(out, conv, args);
        break;
      case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A':
        FormatFloat(out, conv, args);
        break;
      case L'p':
        FormatPointer(out, conv, args);
        break;
      case L's':
        if (narrow) FormatNarrowString(out, conv, va_arg(*args, const char*));
        else FormatWideString(out, conv, va_arg(*args, const wchar_t*));
        break;
      case L'S':
        if (wide) FormatWideString(out, conv, va_arg(*args, const wchar_t*));
        else FormatNarrowString(out, conv, va_arg(*args, const char*));
        break;
      case L'c':
      case L'C': {
        const bool narrowChar = (conv.conversion == L'C' && !wide) || narrow;
        wchar_t ch;
        if (narrowChar) {
          char byte = static_cast<char>(va_arg(*args, int));
          ch = FromCp1252(std::string_view(&byte, 1))[0];
        } else {
          ch = static_cast<wchar_t>(va_arg(*args, wint_t));
        }
        Conversion charSpec = conv;
        charSpec.precision = -1;
        AppendPadded(out, std::wstring_view(&ch, 1), charSpec);
        break;
      }
      case L'n':
        // Writing through a pointer taken from the argument list is refused; the argument is
        // consumed so that the ones after it stay in place.
        (void)va_arg(*args, void*);
        break;
      default:
        out.append(specStart, p);
        break;
    }
  }
  return out;
}

}  // namespace

std::wstring FormatWV(const wchar_t* format, va_list args) {
  va_list copy;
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

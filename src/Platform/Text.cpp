/*
 * Converts text between wide strings, in which one wchar_t carries a whole code point, and UTF-16,
 * UTF-8 and code page 1252 bytes, and adds case mapping, comparison, trimming, integer parsing and
 * field splitting. The Unicode encoders pass each character through ScalarOrReplacement and the
 * decoders put U+FFFD in place of malformed input, so bad text changes but does not fail a
 * conversion. Both UTF-8 readers rest on DecodeUtf8At, and CompareNoCase on ToUpperChar, so a
 * change there reaches all of their callers. There is no mutable shared state: results depend on
 * the arguments alone.
 */
#include "Platform/Text.h"

#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Goes through an unsigned 32-bit value so that a negative wchar_t, where the type is signed,
// becomes a huge number and fails the range checks instead of passing as a small one.
char32_t CodePoint(wchar_t ch) { return static_cast<char32_t>(static_cast<std::uint32_t>(ch)); }

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// A wide character that can leave the process as one Unicode scalar value; anything else is
// written as the replacement character.
char32_t ScalarOrReplacement(wchar_t ch) {
  char32_t cp = CodePoint(ch);
  return (cp > 0x10FFFF || IsSurrogate(cp)) ? kReplacement : cp;
}

// Hands the text to sink one code unit at a time, so that the byte and the char16_t outputs share
// one surrogate split.
template <typename Sink>
void EncodeUtf16(std::wstring_view text, Sink&& sink) {
  for (wchar_t ch : text) {
    char32_t cp = ScalarOrReplacement(ch);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give the high surrogate 0xD83D, and
      // the lower ten, 0x200, give the low surrogate 0xDE00.
      cp -= 0x10000;
      sink(static_cast<char16_t>(0xD800 + (cp >> 10)));
      sink(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      sink(static_cast<char16_t>(cp));
    }
  }
}

// unitAt(i) supplies code unit i and is asked only for indexes below count. Reading through it
// lets unaligned bytes and char16_t text share the pairing rules.
template <typename UnitAt>
std::wstring DecodeUtf16(std::size_t count, UnitAt&& unitAt) {
  std::wstring out;
  // An upper bound, since a surrogate pair shrinks to one character; the loop does not reallocate.
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t u = unitAt(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
      char32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The inverse of the split in EncodeUtf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    // A surrogate without its partner becomes one U+FFFD. Only its own unit is used up, so an
    // ordinary character after a lone high surrogate is still decoded.
    out.push_back(static_cast<wchar_t>(IsSurrogate(u) ? kReplacement : u));
  }
  return out;
}

// Code page 1252 in 0x80-0x9F; the five bytes without a character keep their own value, as the
// system's conversion does, so that they survive a round trip.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character in code page 1252, or -1.
int Cp1252Byte(wchar_t ch) {
  char32_t cp = CodePoint(ch);
  // Outside 0x80-0x9F the byte equals the code point. U+0080 itself is not in the table and so
  // yields -1, while U+0081 is found there and keeps its value.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

std::string ToUtf16LE(std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  EncodeUtf16(text, [&out](char16_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  });
  return out;
}

std::wstring FromUtf16LE(const void* data, std::size_t byteCount) {
  if (data == nullptr || byteCount == 0) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The halved count keeps the lambda within the data when byteCount is odd: it never reaches for
  // the second byte of the last, incomplete unit.
  std::wstring out = DecodeUtf16(byteCount / 2, [bytes](std::size_t i) {
    return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  });
  // A dangling odd byte is half a code unit: mark it rather than drop it silently.
  if (byteCount % 2 != 0) out.push_back(static_cast<wchar_t>(kReplacement));
  return out;
}

namespace {

// Encodes a scalar value; out has room for four bytes.
char* PutUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

// Converts as much as fits in outSize and returns the bytes written; consumed tells where the next
// call must resume. The output ends on a whole character, so the pieces can be joined. A call with
// less room than the next character needs writes nothing for it, so a buffer of at least four
// bytes is needed to be sure of progress. The input is taken as running to its real end: a high
// surrogate in the last unit is replaced, not held back for more data.
std::size_t Utf16LEToUtf8Part(const void* data, std::size_t byteCount, char* out,
                              std::size_t outSize, std::size_t& consumed) {
  consumed = 0;
  if (data == nullptr || byteCount == 0) return 0;
  // Little-endian pieces are assembled in registers below.
  static_assert(std::endian::native == std::endian::little);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const std::size_t count = byteCount / 2;
  char* at = out;
  char* const end = out + outSize;
  std::size_t i = 0;
  while (i < count) {
#ifdef __SSE2__
    // Eight ASCII units at a time: the bulk of a document's text.
    if (i + 8 <= count && end - at >= 8) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
      // A unit is ASCII exactly when none of the bits in 0xFF80 is set. All sixteen bytes of the
      // masked value must be zero, hence the full 0xFFFF from movemask.
      const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) == 0xFFFF) {
        // The pack narrows the eight units to bytes, and only the low half is stored, so eight
        // bytes of room are enough.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(units, units));
        at += 8;
        i += 8;
        continue;
      }
    }
#endif
    // Four ASCII units at a time.
    if (i + 4 <= count && end - at >= 4) {
      std::uint64_t four;
      std::memcpy(&four, bytes + 2 * i, sizeof four);
      if ((four & 0xFF80FF80FF80FF80ull) == 0) {
        // Unit k moves from bit 16k to bit 8k: "ABCD", loaded as 0x0044004300420041, packs to
        // 0x44434241, which little-endian storage writes back in text order.
        const auto packed =
            static_cast<std::uint32_t>((four & 0xFF) | ((four >> 8) & 0xFF00) |
                                       ((four >> 16) & 0xFF0000) | ((four >> 24) & 0xFF000000));
        std::memcpy(at, &packed, sizeof packed);
        at += 4;
        i += 4;
        continue;
      }
    }
    char32_t u = static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    std::size_t units = 1;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
      const auto low = static_cast<char32_t>(bytes[2 * i + 2] | (bytes[2 * i + 3] << 8));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        units = 2;
      }
    }
    // Must follow the pair check above: what is still a surrogate here has no partner.
    if (IsSurrogate(u)) u = kReplacement;
    const std::ptrdiff_t need = u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
    // Stops before the character that does not fit, with i still on its first unit, so that
    // neither a sequence nor a surrogate pair is split between two calls.
    if (end - at < need) break;
    at = PutUtf8(u, at);
    i += units;
  }
  consumed = 2 * i;
  // A dangling odd byte is half a code unit: marked as in the wide conversion.
  if (i == count && byteCount % 2 != 0 && end - at >= 3) {
    at = PutUtf8(kReplacement, at);
    consumed = byteCount;
  }
  return static_cast<std::size_t>(at - out);
}

std::string Utf16LEToUtf8(const void* data, std::size_t byteCount) {
  std::string out;
  if (data == nullptr || byteCount == 0) return out;
  // At most three bytes per unit (a pair of units gives four), and a replacement for an odd byte.
  out.resize(byteCount / 2 * 3 + 3);
  std::size_t consumed = 0;
  // The buffer was sized for the worst case, so a single call takes the whole input and consumed
  // needs no check. The resize then cuts the string to the bytes written.
  out.resize(Utf16LEToUtf8Part(data, byteCount, out.data(), out.size(), consumed));
  return out;
}

std::u16string ToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  EncodeUtf16(text, [&out](char16_t u) { out.push_back(u); });
  return out;
}

std::wstring FromUtf16(std::u16string_view units) {
  return DecodeUtf16(units.size(),
                     [units](std::size_t i) { return static_cast<char32_t>(units[i]); });
}

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t ch : text) {
    char32_t cp = ScalarOrReplacement(ch);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

// The result of one decoding step. The length is at least 1 even for a malformed sequence, which
// is what moves the callers' loops forward.
struct Utf8Step {
  char32_t cp;
  std::size_t length;  // bytes consumed
  // Not to be inferred from cp: a well-formed EF BF BD also decodes to U+FFFD.
  bool valid;
};

// Decodes one sequence at bytes[i]. Length and the valid range of the second byte exclude
// overlong forms, surrogates and values above U+10FFFF; an invalid sequence consumes its
// maximal valid prefix (at least one byte), so that it becomes one replacement character.
Utf8Step DecodeUtf8At(std::string_view bytes, std::size_t i) {
  const std::size_t n = bytes.size();
  const auto b0 = static_cast<std::uint8_t>(bytes[i]);
  if (b0 < 0x80) return {b0, 1, true};
  int length = 0;
  // Bounds for the second byte only; the later ones may be anything in 0x80-0xBF.
  std::uint8_t lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they fall to the invalid branch
  // along with stray continuation bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    // E0 A0 80 is U+0800, the first value that needs three bytes; a smaller second byte would be
    // overlong.
    if (b0 == 0xE0) lo = 0xA0;
    // ED 9F BF is U+D7FF, the last value before the surrogates.
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    // F0 90 80 80 is U+10000, and in the next line F4 8F BF BF is U+10FFFF, the two ends of the
    // four-byte range.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kReplacement, 1, false};
  }
  std::size_t j = i + 1;
  for (int k = 1; k < length; ++k, ++j) {
    if (j >= n) return {kReplacement, j - i, false};
    const auto b = static_cast<std::uint8_t>(bytes[j]);
    // The offending byte is not counted in the length: in E2 41 the E2 becomes one replacement and
    // 41 is then decoded as "A".
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return {kReplacement, j - i, false};
    // For E2 82 AC, cp runs from 0x2 through 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, j - i, true};
}

}  // namespace

std::wstring FromUtf8(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    Utf8Step step = DecodeUtf8At(bytes, i);
    out.push_back(static_cast<wchar_t>(step.cp));
    i += step.length;
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    Utf8Step step = DecodeUtf8At(bytes, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

// The choice is made for the whole text: one malformed sequence sends all of it through code page
// 1252. "caf" followed by a lone E9 is not valid UTF-8 and so reads as "café", while plain ASCII
// is the same either way.
std::wstring FromNarrow(std::string_view bytes) {
  return IsValidUtf8(bytes) ? FromUtf8(bytes) : FromCp1252(bytes);
}

// Writes exactly one byte per wide character, with defaultChar for those the code page lacks.
std::string ToCp1252(std::wstring_view text, char defaultChar) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t ch : text) {
    int b = Cp1252Byte(ch);
    out.push_back(b < 0 ? defaultChar : static_cast<char>(b));
  }
  return out;
}

std::wstring FromCp1252(std::string_view bytes) {
  // One character for each byte: the text is sized once and filled in place.
  std::wstring out(bytes.size(), L'\0');
  wchar_t* to = out.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    to[i] = static_cast<wchar_t>((b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : b);
  }
  return out;
}

bool IsCp1252Representable(wchar_t ch) { return Cp1252Byte(ch) >= 0; }

// Counts what ToUtf16 would produce, including one unit for each character that it replaces.
std::size_t Utf16Length(std::wstring_view text) {
  std::size_t units = 0;
  for (wchar_t ch : text) units += ScalarOrReplacement(ch) >= 0x10000 ? 2 : 1;
  return units;
}

// Keeps the longest prefix that fits in maxUnits without halving a surrogate pair. For "a",
// U+1F600, "b" and a limit of 2 the second character would bring the count to 3, so only "a"
// remains.
std::wstring CutToUtf16Units(std::wstring_view text, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t chars = 0;
  for (wchar_t ch : text) {
    std::size_t width = ScalarOrReplacement(ch) >= 0x10000 ? 2 : 1;
    if (units + width > maxUnits) break;
    units += width;
    ++chars;
  }
  return std::wstring(text.substr(0, chars));
}

// Maps one character to one character for Latin-1, Latin Extended-A and parts of Greek and
// Cyrillic; the rest comes back unchanged. Sharp s stays too, as its capital form would need two
// letters. The ranges here and in ToLowerChar mirror each other and have to be changed together.
wchar_t ToUpperChar(wchar_t ch) {
  const char32_t c = CodePoint(ch);
  char32_t u = c;
  if (c < 0x80) {
    if (c >= U'a' && c <= U'z') u = c - 0x20;
  } else if (c <= 0xFF) {
    // 0xF7 is the division sign amid the letters, and 0xFF has its capital outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) u = c - 0x20;
    else if (c == 0xFF) u = 0x178;
  } else if (c <= 0x17F) {
    // Latin Extended-A: upper/lower pairs; dotted/dotless i, kra, n-apostrophe and long s stay.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
      // In these ranges the capital is the even code, as in 0x100/0x101; in the ranges below it is
      // the odd one, as in 0x139/0x13A.
      if (c & 1) u = c - 1;
    } else if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
      if (!(c & 1)) u = c - 1;
    }
  } else if (c >= 0x370 && c <= 0x3FF) {
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) u = c - 0x20;
    else if (c == 0x3C2) u = 0x3A3;  // final sigma
    else if (c == 0x3AC) u = 0x386;
    else if (c >= 0x3AD && c <= 0x3AF) u = c - 0x25;
    else if (c == 0x3CC) u = 0x38C;
    else if (c == 0x3CD || c == 0x3CE) u = c - 0x3F;
  } else if (c >= 0x400 && c <= 0x4FF) {
    if (c >= 0x430 && c <= 0x44F) u = c - 0x20;
    else if (c >= 0x450 && c <= 0x45F) u = c - 0x50;
    else if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) {
      if (c & 1) u = c - 1;
    }
  }
  return static_cast<wchar_t>(u);
}

wchar_t ToLowerChar(wchar_t ch) {
  const char32_t c = CodePoint(ch);
  char32_t l = c;
  if (c < 0x80) {
    if (c >= U'A' && c <= U'Z') l = c + 0x20;
  } else if (c <= 0xFF) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) l = c + 0x20;
  } else if (c <= 0x17F) {
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
      if (!(c & 1)) l = c + 1;
    } else if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
      if (c & 1) l = c + 1;
    } else if (c == 0x178) {
      l = 0xFF;
    }
  } else if (c >= 0x370 && c <= 0x3FF) {
    // 0x3A2 is left out because it has no letter; its counterpart is the final sigma 0x3C2. That
    // one is raised to 0x3A3, which comes back as 0x3C3, so upper and then lower case does not
    // restore it.
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) l = c + 0x20;
    else if (c == 0x386) l = 0x3AC;
    else if (c >= 0x388 && c <= 0x38A) l = c + 0x25;
    else if (c == 0x38C) l = 0x3CC;
    else if (c == 0x38E || c == 0x38F) l = c + 0x3F;
  } else if (c >= 0x400 && c <= 0x4FF) {
    if (c >= 0x410 && c <= 0x42F) l = c + 0x20;
    else if (c >= 0x400 && c <= 0x40F) l = c + 0x50;
    else if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) {
      if (!(c & 1)) l = c + 1;
    }
  }
  return static_cast<wchar_t>(l);
}

std::wstring ToUpper(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& ch : out) ch = ToUpperChar(ch);
  return out;
}

std::wstring ToLower(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& ch : out) ch = ToLowerChar(ch);
  return out;
}

// Orders by the code points of the upper-case forms, not by any language's rules: "a" sorts before
// "_" because 0x41 is below 0x5F. When one text is a prefix of the other, the shorter comes first.
int CompareNoCase(std::wstring_view a, std::wstring_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t ca = CodePoint(ToUpperChar(a[i]));
    const char32_t cb = CodePoint(ToUpperChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Strips control characters, nulls included, along with spaces, but leaves wider blanks such as
// U+00A0.
std::wstring Trim(std::wstring_view text) {
  auto isSpace = [](wchar_t ch) { return CodePoint(ch) <= 0x20; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return std::wstring(text.substr(begin, end - begin));
}

namespace {

int HexDigit(wchar_t ch) {
  if (ch >= L'0' && ch <= L'9') return ch - L'0';
  if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
  return -1;
}

// hexDigits is the most significant hexadecimal digits allowed; decimal magnitudes must not
// pass maxPositive (one more for a negative value).
bool ParseInteger(std::wstring_view text, int hexDigits, std::uint64_t maxPositive,
                  std::uint64_t& pattern) {
  // Only leading spaces are skipped; anything after the digits, a space too, makes the parse fail.
  std::size_t i = 0;
  while (i < text.size() && text[i] == L' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == L'$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == L'0' &&
             (text[i + 1] == L'x' || text[i + 1] == L'X')) {
    hex = true;
    i += 2;
  } else if (i < text.size() && (text[i] == L'x' || text[i] == L'X')) {
    hex = true;
    ++i;
  }
  // Rejects empty text, a bare sign and a bare prefix such as "$" or "0x".
  if (i >= text.size()) return false;
  std::uint64_t value = 0;
  if (hex) {
    int significant = 0;
    for (; i < text.size(); ++i) {
      int digit = HexDigit(text[i]);
      if (digit < 0) return false;
      // Leading zeros do not count, so "$00000000FF" still fits in eight digits.
      if (significant > 0 || digit != 0) ++significant;
      if (significant > hexDigits) return false;
      value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    // Hexadecimal digits are a bit pattern, not a magnitude held to maxPositive: "$FFFFFFFF" is
    // accepted for 32 bits and becomes -1. A minus sign takes the two's complement.
    pattern = negative ? ~value + 1 : value;
    return true;
  }
  // The smallest value of the range has a magnitude one above the largest.
  const std::uint64_t limit = negative ? maxPositive + 1 : maxPositive;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    std::uint64_t digit = static_cast<std::uint64_t>(text[i] - L'0');
    // Tests before multiplying, so value cannot wrap. With the limit 2147483647 and value
    // 214748364, a digit 7 passes, but 8 gives (2147483647 - 8) / 10 = 214748363 and is refused.
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  pattern = negative ? ~value + 1 : value;
  return true;
}

}  // namespace

// On failure value keeps what it held, so a caller can preset a default.
bool TextToInt32(std::wstring_view text, std::int32_t& value) {
  std::uint64_t pattern = 0;
  if (!ParseInteger(text, 8, 0x7FFFFFFFull, pattern)) return false;
  // Keeps the low 32 bits: "-2147483648" arrives as 0xFFFFFFFF80000000 and leaves as 0x80000000,
  // the smallest value.
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
  return true;
}

bool TextToInt64(std::wstring_view text, std::int64_t& value) {
  std::uint64_t pattern = 0;
  if (!ParseInteger(text, 16, 0x7FFFFFFFFFFFFFFFull, pattern)) return false;
  value = static_cast<std::int64_t>(pattern);
  return true;
}

// Blanks outside quotes separate fields just as the delimiter does: with a comma and double
// quotes, the text a b,"c, ""d""" gives a, b and c, "d". A quote has its special meaning only at
// the start of a field.
std::vector<std::wstring> SplitDelimitedText(std::wstring_view text, wchar_t delimiter,
                                             wchar_t quote) {
  std::vector<std::wstring> fields;
  const std::size_t n = text.size();
  // A null character is no blank: outside quotes it ends the text.
  auto blank = [&](std::size_t i) { return i < n && text[i] >= 1 && text[i] <= L' '; };
  std::size_t i = 0;
  while (blank(i)) ++i;
  while (i < n && text[i] != 0) {
    std::wstring field;
    if (text[i] == quote) {
      // To the closing quote; a doubled quote stands for one, a missing close takes the rest.
      for (++i; i < n; ++i) {
        if (text[i] != quote) {
          field += text[i];
        } else if (i + 1 < n && text[i + 1] == quote) {
          field += quote;
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      const std::size_t start = i;
      while (i < n && text[i] > L' ' && text[i] != delimiter) ++i;
      field.assign(text.substr(start, i - start));
    }
    fields.push_back(std::move(field));
    while (blank(i)) ++i;
    if (i < n && text[i] == delimiter) {
      // A delimiter at the very end announces one more, empty field, which the outer loop would
      // not reach: "a," gives two fields. In "a,,b" the empty field comes from the loop itself,
      // which starts on the second comma.
      if (i + 1 >= n || text[i + 1] == 0) fields.emplace_back();
      do {
        ++i;
      } while (blank(i));
    }
  }
  return fields;
}

}  // namespace Platform

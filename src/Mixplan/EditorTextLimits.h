#pragma once
// What the text and number editors make of what a user types or pastes: a text cut to a
// string's limits, and a text read as a whole number. Qt-free, so that the fuzz target reads
// the same code.
#include <cstdint>
#include <limits>
#include <string>

#include "Platform/Text.h"

namespace Qrbobjedit {

// The text a field keeps: at most maxLength characters (counted as code points; below 0 no
// limit) and, with a byte limit above 0, at most that many UTF-8 bytes, cut from the end.
// Answers whether it cut.
inline bool CutToLimits(std::wstring& text, std::int32_t maxLength, std::int32_t byteLimit) {
  bool cut = false;
  if (maxLength >= 0 && text.size() > static_cast<std::size_t>(maxLength)) {
    text.resize(static_cast<std::size_t>(maxLength));
    cut = true;
  }
  if (byteLimit > 0) {
    const auto limit = static_cast<std::size_t>(byteLimit);
    std::size_t bytes = Platform::ToUtf8(text).size();
    while (!text.empty() && bytes > limit) {
      const std::size_t last = Platform::ToUtf8(std::wstring(1, text.back())).size();
      text.pop_back();
      cut = true;
      bytes = last > bytes ? 0 : bytes - last;
    }
    // A character the conversion writes otherwise alone than within the text is counted anew.
    while (!text.empty() && Platform::ToUtf8(text).size() > limit) {
      text.pop_back();
      cut = true;
    }
  }
  return cut;
}

// A text as a whole number: an optional sign and decimal digits only, within the 32-bit range
// of a signed or an unsigned value.
inline bool ParseWholeNumber(const std::wstring& text, std::int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i == text.size()) return false;
  std::int64_t number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    number = number * 10 + (text[i] - L'0');
    if (number > 0xFFFFFFFFLL) return false;
  }
  if (negative) number = -number;
  if (number < std::numeric_limits<std::int32_t>::min()) return false;
  value = number;
  return true;
}

}  // namespace Qrbobjedit

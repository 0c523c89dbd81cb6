#include "QRBUtil/StrUtils.h"

#include <algorithm>

#include "Platform/Text.h"

namespace Qrbutil_ns {

std::string& UnicodeToAnsi1252(std::string& result, const std::wstring& text) {
  result = Platform::ToCp1252(text, '?');
  return result;
}

bool StrContainsOnly(const std::wstring& text, const std::wstring& allowed) {
  return std::all_of(text.begin(), text.end(),
                     [&](wchar_t ch) { return allowed.find(ch) != std::wstring::npos; });
}

std::int32_t StrCountChar(const std::wstring& text, wchar_t character) {
  return static_cast<std::int32_t>(std::count(text.begin(), text.end(), character));
}

std::int32_t StrTokenCount(wchar_t separator, const std::wstring& text,
                           std::vector<std::uint32_t>* positions) {
  if (text.empty()) return 0;
  std::int32_t count = 1;
  for (std::size_t p = text.find(separator); p != std::wstring::npos;
       p = text.find(separator, p + 1)) {
    if (positions) positions->push_back(static_cast<std::uint32_t>(p + 1));
    ++count;
  }
  return count;
}

bool StrGetToken(wchar_t separator, const std::wstring& text, std::uint32_t index,
                 std::wstring& result) {
  std::vector<std::uint32_t> positions;
  const std::int32_t count = StrTokenCount(separator, text, &positions);
  if (index >= static_cast<std::uint32_t>(count)) return false;
  if (count == 1) {
    result = Platform::Trim(text);
    return true;
  }
  // 1-based start and length, as the separator positions are.
  const std::int64_t start = index == 0 ? 1 : std::int64_t{positions[index - 1]} + 1;
  std::int64_t length;
  if (index == 0) {
    length = std::int64_t{positions[0]} - 1;
  } else if (index + 1 < static_cast<std::uint32_t>(count)) {
    length = std::int64_t{positions[index]} - positions[index - 1] - 1;
  } else {
    length = static_cast<std::int64_t>(text.size()) - start + 1;
  }
  if (length < 1) {
    result.clear();
  } else {
    result = Platform::Trim(std::wstring_view(text).substr(static_cast<std::size_t>(start - 1),
                                                           static_cast<std::size_t>(length)));
  }
  return true;
}

}  // namespace Qrbutil_ns

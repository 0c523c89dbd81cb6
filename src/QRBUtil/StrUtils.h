#pragma once
// Small text functions shared by many subsystems. Positions are 1-based. Nothing here logs or
// throws.
#include <cstdint>
#include <string>
#include <vector>

namespace Qrbutil_ns {

// The text in code page 1252; characters without a mapping become '?'. Assigns and returns result.
std::string& UnicodeToAnsi1252(std::string& result, const std::wstring& text);
// True when every character of text occurs in allowed (case-sensitive); true for an empty text.
bool StrContainsOnly(const std::wstring& text, const std::wstring& allowed);
std::int32_t StrCountChar(const std::wstring& text, wchar_t character);
// Number of tokens (separators + 1; 0 for an empty text). When positions is given, the 1-based
// position of every separator is appended to it in ascending order.
std::int32_t StrTokenCount(wchar_t separator, const std::wstring& text,
                           std::vector<std::uint32_t>* positions);
// Token number index (0-based), trimmed. False, with result unchanged, beyond the last token.
bool StrGetToken(wchar_t separator, const std::wstring& text, std::uint32_t index,
                 std::wstring& result);

}  // namespace Qrbutil_ns

// Placeholder until the conversions land.
#include "Platform/Text.h"
namespace Platform {
std::string ToUtf8(std::wstring_view text) { std::string s; for (wchar_t c : text) s += static_cast<char>(c); return s; }
}

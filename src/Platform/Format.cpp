// Placeholder until the formatter lands.
#include "Platform/Format.h"
namespace Platform {
std::wstring FormatWNV(std::size_t, const wchar_t* format, va_list) { return format ? format : L""; }
}

#include "QRBData/CharFilter.h"

#include <cwchar>

namespace Bo_ns {

namespace {
// Printable ASCII without the grave accent, then the letters and signs of the device fonts.
constexpr wchar_t kFirmwareCharacters[] =
    L" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    L"abcdefghijklmnopqrstuvwxyz{|}~"
    L"\u00D8\u00F8\u007F\u00E0\u00F2\u00F9\u00EA\u00C9\u00E9\u00E8\u00C5\u00E5\u00C4\u00E4\u00D6"
    L"\u00F6\u00DC\u00FC\u00DF\u00A3\u00BF\u00C6\u00E6\u00A5\u00F1\u00E7";
}  // namespace

const wchar_t* const FirmwareCharacters = kFirmwareCharacters;

// Constant-initialised, in this order, before any code of the program runs.
constinit const TCharFilter CharsAllValid(L"CharsAllValid", 0, nullptr);
constinit const TCharFilter CharsHostName(
    L"CharsHostName", 3, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_+-");
constinit const TCharFilter CharsHexDigits(L"CharsHostName", 3, L"ABCDEFabcdef0123456789");
constinit const TCharFilter CharsNumbers(L"CharsNumbers", 3, L"0123456789");
constinit const TCharFilter CharsDottedNumbers(L"CharsNumbers", 3, L"0123456789.");
constinit const TCharFilter CharsFWCompliant(L"CharsFWCompliant", 2, kFirmwareCharacters);

bool TCharFilter::IsValidChar(wchar_t character, std::int32_t purpose) const {
  if ((purpose & purposeMask_) == 0 || !allowed_) return true;
  // wcschr finds the terminator for the zero character: it counts as allowed everywhere.
  return std::wcschr(allowed_, character) != nullptr;
}

bool TCharFilter::IsValidText(const wchar_t* text, std::int32_t purpose) const {
  if (!text) return true;
  for (; *text; ++text)
    if (!IsValidChar(*text, purpose)) return false;
  return true;
}

bool TCharFilter::ReplaceInvalid(std::wstring& text, wchar_t replacement) const {
  bool replaced = false;
  for (wchar_t& ch : text) {
    if (!IsValidChar(ch, CF_PURPOSE_SET)) {
      ch = replacement;
      replaced = true;
    }
  }
  return replaced;
}

}  // namespace Bo_ns

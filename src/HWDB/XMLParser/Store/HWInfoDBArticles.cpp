// The article data import: item status, 48 V power and weight of the parts of the active data
// set from an article data file, as constants and resources of the function blocks that carry
// the article numbers. The data set changes in memory only.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

constexpr std::size_t kArticleFields = 7;

std::int32_t ItemStatus(const std::wstring& word) {
  const wchar_t* const words[] = {L"standard", L"lieferzeit", L"anfrage"};
  for (std::int32_t i = 0; i < 3; ++i)
    if (Platform::CompareNoCase(word, words[i]) == 0) return i;
  return 3;
}

// A decimal number in the locale's format, scaled by 1000 and cut toward zero; false for text
// that is no plain decimal number and for values whose thousandths leave the 32-bit range.
bool ThousandthsOf(const std::wstring& field, std::int32_t& result) {
  const char point = *std::localeconv()->decimal_point;
  std::string text;
  for (wchar_t c : field) {
    const bool allowed = (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'e' ||
                         c == L'E' || c == static_cast<unsigned char>(point);
    if (!allowed) return false;
    text += static_cast<char>(c);
  }
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno == ERANGE) return false;
  const double scaled = std::trunc(value * 1000.0);
  if (!(scaled >= std::numeric_limits<std::int32_t>::min() &&
        scaled <= std::numeric_limits<std::int32_t>::max()))
    return false;
  result = static_cast<std::int32_t>(scaled);
  return true;
}

}  // namespace

bool THWInfoDBImpl::ImportEKS(const std::wstring& fileName) {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoDBImpl::ImportEKS");
  std::error_code error;
  const std::filesystem::path path =
      std::filesystem::absolute(std::filesystem::path(Platform::ToUtf8(fileName)), error);
  const std::wstring fullName = Platform::FromUtf8(path.string());
  if (fileName.empty() || error || !std::filesystem::is_regular_file(path, error)) {
    AddMessage(L"EKS import failed: data file does not exist: " + fullName, nullptr);
    return false;
  }
  IHWInfoRoot* root = GetDSRoot();
  if (!root) {
    AddMessage(L"EKS import failed: no HWINFO dataset selected/present", nullptr);
    return false;
  }
  std::vector<std::wstring> lines;
  if (!Qrbutil_ns::ReadTextFileLines(path, lines)) {
    AddMessage(L"EKS import failed: data file cannot be read: " + fullName, nullptr);
    return false;
  }
  for (const std::wstring& line : lines) {
    const std::vector<std::wstring> fields = Platform::SplitDelimitedText(line, L'|');
    if (fields.size() < kArticleFields) continue;
    std::int32_t articleNo = 0;
    if (!Platform::TextToInt32(fields[0], articleNo) || articleNo == HWI_UNDEFINED) continue;
    IHWFctBlock* found = root->GetFctBlockByArticleNo(articleNo);
    auto* block = found ? dynamic_cast<THWFctBlock*>(found->GetInfo()) : nullptr;
    if (!block) continue;
    block->SetConst(L"RESOURCE.ITEMSTATUS", ItemStatus(fields[5]));
    std::int32_t power = HWI_UNDEFINED;
    // Milliwatts, negative for consumption; a file read again replaces the value it gave.
    if (ThousandthsOf(fields[3], power)) {
      power = -power;
      block->SetResourceValue(L"RESOURCE.POWER48V", power);
    } else {
      power = HWI_UNDEFINED;
    }
    std::int32_t weight = HWI_UNDEFINED;
    if (ThousandthsOf(fields[6], weight)) block->SetConst(L"RESOURCE.WEIGHT", weight);
    else weight = HWI_UNDEFINED;
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2004, L"EKS Updated ArtNo %d \"%s\" Power = %5.0fmW Weight = %5.0fg State = %s",
        articleNo, fields[1].c_str(), static_cast<double>(power), static_cast<double>(weight),
        fields[5].c_str());
  }
  return true;
}

}  // namespace Hwinfo_ns

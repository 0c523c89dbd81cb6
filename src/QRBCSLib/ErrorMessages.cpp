#include "QRBCSLib/ErrorMessages.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/Text.h"
#include "QRBCSLib/CSPathToInstall.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbcslib_ns {

namespace {

// The longest line read at once; the rest of a longer line is read as a line of its own.
constexpr std::size_t kMaxLineChars = 79;
// A file this large is no error table.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

// The code of "<hex>:" at the start of a line (blanks before it allowed), as "%X:" reads it.
bool ReadCode(const std::string& line, std::uint32_t& code) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; i < line.size(); ++i, ++digits) {
    const char c = line[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    value = value << 4 | static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFull) return false;
  }
  if (digits == 0 || i >= line.size() || line[i] != ':') return false;
  code = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

ErrorMessages::ErrorMessages() { ReadMessageFile(); }

ErrorMessages::ErrorMessages(const std::filesystem::path& file) { ReadMessageFile(file); }

std::filesystem::path ErrorMessages::DefaultFile() {
  const std::filesystem::path program(Platform::ToUtf8(GetProgramFileName()));
  return program.parent_path() / "Err.Err";
}

void ErrorMessages::ReadMessageFile() { ReadMessageFile(DefaultFile()); }

void ErrorMessages::ReadMessageFile(const std::filesystem::path& file) {
  Qrbinfo_ns::TQRBFI trace(L"ErrorMessages::ReadMessageFile");
  auto& log = Qrbinfo_ns::InfoFormatter();
  data_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    log.PrintMessage(0x4003, L"No err.err file available!");
    return;
  }
  std::vector<std::uint8_t> bytes;
  if (!Qrbutil_ns::ReadRegularFile(file, bytes, kMaxFileBytes)) {
    const std::wstring name = Platform::FromUtf8(file.string());
    log.PrintMessage(0x4002, L"Failed to open err.err file from(%s)!", name.c_str());
    return;
  }
  // Text mode: a CR before the line end is no part of the line.
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(static_cast<char>(bytes[i]));
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && end - start < kMaxLineChars) {
      if (text[end++] == '\n') break;
    }
    const std::string line = text.substr(start, end - start);
    start = end;
    std::uint32_t code = 0;
    if (ReadCode(line, code)) data_[code] = Platform::FromCp1252(line);
  }
}

std::wstring ErrorMessages::GetErrorText(std::uint32_t code) const {
  auto found = data_.find(code);
  return found == data_.end() ? std::wstring() : found->second;
}

ErrorMessages& GetErrorMessages() {
  static ErrorMessages messages;
  return messages;
}

}  // namespace Qrbcslib_ns

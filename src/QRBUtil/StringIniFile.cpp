#include "QRBUtil/StringIniFile.h"

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBUtil/FileUtils.h"

namespace Qrbutil_ns {

namespace {

// Lines end at CR LF, CR or LF; a last line without an end counts.
Platform::StringList SplitLines(const std::wstring& text) {
  Platform::StringList lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\r' && text[i] != L'\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::wstring DecodeFileText(const std::vector<std::uint8_t>& bytes) {
  const char* data = reinterpret_cast<const char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return Platform::FromUtf8(std::string_view(data + 3, size - 3));
  }
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    return Platform::FromUtf16LE(data + 2, size - 2);
  }
  if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    std::string swapped(data + 2, size - 2);
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    return Platform::FromUtf16LE(swapped.data(), swapped.size());
  }
  return Platform::FromCp1252(std::string_view(data, size));
}

}  // namespace

TStringIniFile::TStringIniFile(const char* text, std::int32_t length, bool isFileName) {
  std::wstring converted;
  if (text && length > 0) {
    converted = Platform::FromCp1252(std::string_view(text, static_cast<std::size_t>(length)));
  }
  LoadText(converted, isFileName);
}

void TStringIniFile::LoadText(const std::wstring& text, bool isFileName) {
  if (!isFileName) {
    SetStrings(SplitLines(text));
    return;
  }
  // A file name ends at its first zero character.
  const std::wstring name = text.substr(0, text.find(L'\0'));
  const std::filesystem::path path(Platform::ToUtf8(name));
  // A folder or a pipe is as unreadable as a missing file.
  std::vector<std::uint8_t> content;
  if (!ReadRegularFile(path, content))
    throw Platform::StreamError("Cannot open file " + path.string());
  SetStrings(SplitLines(DecodeFileText(content)));
}

void TStringIniFile::ReadSections(const std::wstring& section,
                                  Platform::StringList& strings) const {
  Platform::MemIniFile::ReadSections(section, strings);
}

}  // namespace Qrbutil_ns

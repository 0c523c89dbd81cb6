#include "QRBUtil/StringIniFile.h"

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBUtil/FileUtils.h"

namespace Qrbutil_ns {

TStringIniFile::TStringIniFile(const char* text, std::int32_t length, bool isFileName) {
  std::wstring converted;
  if (text && length > 0) {
    converted = Platform::FromCp1252(std::string_view(text, static_cast<std::size_t>(length)));
  }
  LoadText(converted, isFileName);
}

void TStringIniFile::LoadText(const std::wstring& text, bool isFileName) {
  if (!isFileName) {
    SetStrings(SplitTextLines(text));
    return;
  }
  // A file name ends at its first zero character.
  const std::wstring name = text.substr(0, text.find(L'\0'));
  const std::filesystem::path path(Platform::ToUtf8(name));
  // A folder or a pipe is as unreadable as a missing file.
  std::vector<std::uint8_t> content;
  if (!ReadRegularFile(path, content))
    throw Platform::StreamError("Cannot open file " + path.string());
  SetStrings(SplitTextLines(DecodeTextFileBytes(content)));
}

void TStringIniFile::ReadSections(const std::wstring& section,
                                  Platform::StringList& strings) const {
  Platform::MemIniFile::ReadSections(section, strings);
}

}  // namespace Qrbutil_ns

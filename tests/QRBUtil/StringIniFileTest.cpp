#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "Platform/Streams.h"
#include "QRBUtil/StringIniFile.h"
#include "support/ScratchFolder.h"

using Platform::StringList;
using Qrbutil_ns::TStringIniFile;

namespace {

class IniFolder : public QrbTest::ScratchFolder {
 public:
  std::string Write(const std::string& name, const std::string& bytes) const {
    const auto file = Path() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
};

// As callers pass their built-in texts: the length counts the terminating zero.
TStringIniFile FromText(const std::string& text) {
  return TStringIniFile(text.c_str(), static_cast<std::int32_t>(text.size() + 1), false);
}

std::string Utf16LE(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace

TEST(StringIniFile, BuiltInTextWithItsTerminatingZero) {
  TStringIniFile ini = FromText("[A]\r\nx=1");
  EXPECT_EQ(ini.ReadInteger(L"A", L"x", 0), 1);
  EXPECT_EQ(ini.ReadString(L"A", L"x", L""), L"1");

  // Line ends of every kind; 8-bit characters are code page 1252.
  TStringIniFile mixed = FromText("[S]\ra=Caf\xE9\nb=\x80\r\n\r\n[T]\nc=3");
  EXPECT_EQ(mixed.ReadString(L"S", L"a", L""), L"Caf\u00E9");
  EXPECT_EQ(mixed.ReadString(L"S", L"b", L""), L"\u20AC");
  EXPECT_EQ(mixed.ReadInteger(L"T", L"c", 0), 3);

  TStringIniFile none(nullptr, 0, false);
  StringList sections = {L"stale"};
  none.ReadSections(sections);
  EXPECT_TRUE(sections.empty());
}

TEST(StringIniFile, FileIsDecodedByItsByteOrderMark) {
  IniFolder folder;
  const std::pair<const char*, std::string> files[] = {
      {"utf8.ini", "\xEF\xBB\xBF[Caf\xC3\xA9]\r\nk=\xE2\x82\xAC"},
      {"utf16le.ini", "\xFF\xFE" + Utf16LE(u"[Caf\u00E9]\r\nk=\u20AC")},
      {"cp1252.ini", "[Caf\xE9]\nk=\x80\n"},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = folder.Write(name, bytes);
    TStringIniFile ini(path.c_str(), static_cast<std::int32_t>(path.size() + 1), true);
    EXPECT_EQ(ini.ReadString(L"caf\u00C9", L"K", L""), L"\u20AC");
  }
}

TEST(StringIniFile, UnreadableFileThrowsAndKeepsTheSections) {
  IniFolder folder;
  TStringIniFile ini = FromText("[Kept]\nk=1");
  const std::wstring missing = (folder.Path() / "missing.ini").wstring();
  EXPECT_THROW(ini.LoadText(missing, true), Platform::StreamError);
  EXPECT_THROW(ini.LoadText(folder.Path().wstring(), true), Platform::StreamError);
  // A named pipe without a writer is no file: it fails at once instead of waiting.
  const std::filesystem::path pipe = folder.Path() / "pipe.ini";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(ini.LoadText(pipe.wstring(), true), Platform::StreamError);
  EXPECT_EQ(ini.ReadInteger(L"Kept", L"k", 0), 1);

  const std::string missingName = (folder.Path() / "missing.ini").string();
  EXPECT_THROW(
      TStringIniFile(missingName.c_str(), static_cast<std::int32_t>(missingName.size()), true),
      Platform::StreamError);
}

TEST(StringIniFile, LoadTextReplacesTheSections) {
  TStringIniFile ini = FromText("[Old]\nk=1");
  ini.LoadText(L"[New]\nk=2", false);
  EXPECT_FALSE(ini.SectionExists(L"Old"));
  EXPECT_EQ(ini.ReadInteger(L"New", L"k", 0), 2);
}

TEST(StringIniFile, BothSectionListsStayCallable) {
  TStringIniFile ini = FromText("[A]\n[A\\B]\n[C]");
  StringList list;
  ini.ReadSections(list);
  EXPECT_EQ(list, (StringList{L"A", L"A\\B", L"C"}));
  ini.ReadSections(L"A", list);
  EXPECT_EQ(list, StringList{L"A\\B"});
}

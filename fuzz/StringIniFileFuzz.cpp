// Feeds arbitrary bytes to the ini text reader as the text itself (never as a file name) and
// reads back every section and value it found.
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "QRBUtil/StringIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  Qrbutil_ns::TStringIniFile ini(reinterpret_cast<const char*>(data),
                                 static_cast<std::int32_t>(size), false);
  Platform::StringList sections;
  ini.ReadSections(sections);
  for (const std::wstring& section : sections) {
    FuzzCheck(ini.SectionExists(section));
    Platform::StringList idents;
    ini.ReadSection(section, idents);
    for (const std::wstring& ident : idents) ini.ReadString(section, ident, L"");
    Platform::StringList values;
    ini.ReadSectionValues(section, values);
    Platform::StringList subs;
    ini.ReadSections(section, subs);
  }
  return 0;
}

// The ini files of the program are written by hand; these are shaped like them.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {
      {"seed-plain",
       "[General]\r\nName=Mixplan\r\nCount=3\r\n\r\n[Paths]\r\nData=C:\\QRB\\Data\r\n"},
      {"seed-nested",
       "[Devices]\nA=1\n[Devices\\Sub]\nB=\n[Devices\\Sub\\Deeper]\n;comment\nC==x\n"},
      {"seed-odd",
       "no section=1\n[ spaced ]\n  key  =  value  \n[]\n=empty ident\n[unterminated\n"},
  };
}

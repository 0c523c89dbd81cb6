// Feeds arbitrary bytes to the constants reader as the file "Consts.ini" of its working folder
// and asks for every key the text seems to name: the answers never change between two asks,
// and reading the same file again gives the same answers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Text.h"
#include "QRBMPData/Global/Constants.h"

namespace {

// The texts before "=" of the first lines, and names the program asks for.
std::vector<std::wstring> NamesIn(const std::string& bytes) {
  std::vector<std::wstring> names = {L"MAX_USERS", L"RESOURCE.MAX_FADERS", L"", L"."};
  std::size_t start = 0;
  while (start < bytes.size() && names.size() < 64) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos)
      names.push_back(
          Platform::ToUpper(Platform::Trim(Platform::FromNarrow(line.substr(0, equals)))));
    start = end + 1;
  }
  return names;
}

std::vector<std::uint32_t> Answers(const std::vector<std::wstring>& names) {
  std::vector<std::uint32_t> answers;
  for (const std::wstring& name : names)
    answers.push_back(Mpd_ns::TConstants::Instance().GetConst(name, nullptr));
  return answers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool inFolder = (std::filesystem::current_path(FuzzTempFolder()), true);
  (void)inFolder;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream("Consts.ini", std::ios::binary | std::ios::trunc) << bytes;
  Mpd_ns::TConstants& constants = Mpd_ns::TConstants::Instance();
  constants.ReadIniFile();
  const std::vector<std::wstring> names = NamesIn(bytes);
  const std::vector<std::uint32_t> first = Answers(names);
  FuzzCheck(Answers(names) == first);
  constants.ReadIniFile();
  FuzzCheck(Answers(names) == first);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  std::string builtIn;
  for (const std::wstring& line : Mpd_ns::TConstants::GetBuiltInText())
    builtIn += Platform::ToUtf8(line) + "\r\n";
  const std::string utf16 = "\xFF\xFE" + Platform::ToUtf16LE(L"[Default]\r\nMAX_USERS=30\r\n");
  return {
      {"seed-built-in", builtIn},
      {"seed-default-last", "[186]\nMAX_FADERS=24\n[Default]\nmax_faders = 0x30\nX=12abc\n"},
      {"seed-utf16", utf16},
      {"seed-odd", "no section=1\n[Default\n[]\n=5\n[ 186 ]\n  A = -1 \n;c=2\n[Default]\n"},
  };
}

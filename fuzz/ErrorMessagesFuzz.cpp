// Feeds arbitrary bytes to the reader of "Err.Err". Every text it keeps is one line of the
// file, at most 79 characters, that starts with its code.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "QRBCSLib/ErrorMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = FuzzTempFolder() / "Err.Err";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Qrbcslib_ns::ErrorMessages messages(file);
  for (const auto& [code, text] : messages.GetData()) {
    FuzzCheck(!text.empty() && text.size() <= 79);
    FuzzCheck(text.find(L':') != std::wstring::npos);
    FuzzCheck(text.find(L'\n') == std::wstring::npos || text.find(L'\n') == text.size() - 1);
    FuzzCheck(messages.GetErrorText(code) == text);
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {{"sample", "1A: Fader module missing\r\nno code\nFF:first\nff:second\n" +
                         std::string(100, 'x') + "\n7:last"}};
}

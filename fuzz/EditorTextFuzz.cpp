// Feeds arbitrary text as what a user types or pastes into a text or number field: the text cut
// to a string's limits is a prefix of the input within those limits, and a text read as a whole
// number is one inside the 32-bit ranges that reads back the same. Nothing may crash or hang.
// The input: one byte of maximum length (255: none), one byte of UTF-8 byte limit, the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "Mixplan/EditorTextLimits.h"
#include "Platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::int32_t maxLength = data[0] == 255 ? -1 : data[0];
  const std::int32_t byteLimit = data[1];
  const std::wstring input =
      Platform::FromUtf8(std::string(reinterpret_cast<const char*>(data + 2), size - 2));

  std::wstring kept = input;
  const bool cut = Qrbobjedit::CutToLimits(kept, maxLength, byteLimit);
  FuzzCheck(input.compare(0, kept.size(), kept) == 0);
  FuzzCheck(cut == (kept.size() != input.size()));
  if (maxLength >= 0) FuzzCheck(kept.size() <= static_cast<std::size_t>(maxLength));
  if (byteLimit > 0) FuzzCheck(Platform::ToUtf8(kept).size() <= static_cast<std::size_t>(byteLimit));

  std::int64_t number = 0;
  if (Qrbobjedit::ParseWholeNumber(input, number)) {
    FuzzCheck(number >= -2147483648LL && number <= 0xFFFFFFFFLL);
    std::int64_t again = 0;
    FuzzCheck(Qrbobjedit::ParseWholeNumber(std::to_wstring(number), again) && again == number);
  }
  return 0;
}

// Letters that take two bytes in UTF-8, a number at the edge of the range, one beyond it, and a
// number with a comma.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  return {{"seed-umlauts", std::string("\x08\x04") + "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"},
          {"seed-edge", std::string("\xff\x00", 2) + "4294967295"},
          {"seed-beyond", std::string("\xff\x00", 2) + "-2147483649"},
          {"seed-comma", std::string("\x10\x00", 2) + "12,5"}};
}

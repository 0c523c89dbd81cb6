#pragma once
// The built-in constants text with lines of a test's own in its section "Default", which gives
// them to every controller type that does not set them itself.
#include <string>
#include <vector>

#include "QRBMPData/Global/Constants.h"

namespace QrbTest {

inline std::vector<std::wstring> ConstantsWithDefaults(const std::vector<std::wstring>& extra) {
  std::vector<std::wstring> lines = Mpd_ns::TConstants::GetBuiltInText();
  auto at = lines.begin();
  while (at != lines.end() && *at != L"[Default]") ++at;
  if (at != lines.end()) ++at;
  lines.insert(at, extra.begin(), extra.end());
  return lines;
}

}  // namespace QrbTest

#pragma once
// The console groups of the interchangeable-console task: a group of console part types that
// can take the place of one another.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Qrbconsoleeditctrlr_ns {

// One console type: part type ID and part mode ID.
struct TConsoleType {
  std::int32_t PartTypeID = 0;
  std::uint32_t ModeID = 0;
  bool operator==(const TConsoleType&) const = default;
};

struct TConsoleGroup {
  // The group number (a "CONSOLEGROUP.*" value) and its key.
  std::uint32_t Number = 0;
  std::uint32_t Kind = 0;
  std::wstring Name;
  std::vector<TConsoleType> Types;
};

using TConsoleGroups = std::deque<TConsoleGroup>;

}  // namespace Qrbconsoleeditctrlr_ns

#pragma once
// The targets a replay program holds: each target's two entry points under its own name, listed
// in a table the build generates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TReplayTarget {
  const char* name;
  int (*input)(const std::uint8_t* data, std::size_t size);
  std::vector<std::pair<std::string, std::string>> (*seeds)();
};

const std::vector<TReplayTarget>& ReplayTargets();

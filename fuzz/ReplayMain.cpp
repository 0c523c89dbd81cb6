// Runs fuzz targets as an ordinary program, where no libFuzzer is at hand. The first argument
// names the target; every file named after it, and every file of every folder named, is fed to
// that target once. With --seeds <folder> it writes the target's seed inputs there instead.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ReplayTargets.h"

namespace fs = std::filesystem;

namespace {

int RunFile(const TReplayTarget& target, const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  target.input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return 1;
}

const TReplayTarget* FindTarget(const char* name) {
  for (const TReplayTarget& target : ReplayTargets())
    if (std::strcmp(target.name, name) == 0) return &target;
  return nullptr;
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s <target> [--seeds <folder> | <file or folder>...]\ntargets:",
               program);
  for (const TReplayTarget& target : ReplayTargets()) std::fprintf(stderr, " %s", target.name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const TReplayTarget* target = argc >= 2 ? FindTarget(argv[1]) : nullptr;
  if (!target) return Usage(argv[0]);
  if (argc == 4 && std::string(argv[2]) == "--seeds") {
    fs::create_directories(argv[3]);
    for (const auto& [name, bytes] : target->seeds())
      std::ofstream(fs::path(argv[3]) / name, std::ios::binary) << bytes;
    return 0;
  }
  int count = 0;
  for (int i = 2; i < argc; ++i) {
    const fs::path path(argv[i]);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) count += RunFile(*target, file);
    } else if (fs::is_regular_file(path, ec)) {
      count += RunFile(*target, path);
    }
  }
  std::printf("%d inputs replayed without a fault\n", count);
  return 0;
}

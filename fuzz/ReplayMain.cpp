// Runs a fuzz target as an ordinary program, where no libFuzzer is at hand: every file named,
// and every file of every folder named, is fed to the target once. With --seeds <folder> it
// writes the target's seed inputs there instead.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

int RunFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--seeds") {
    fs::create_directories(argv[2]);
    for (const auto& [name, bytes] : FuzzSeeds())
      std::ofstream(fs::path(argv[2]) / name, std::ios::binary) << bytes;
    return 0;
  }
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path path(argv[i]);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) count += RunFile(file);
    } else if (fs::is_regular_file(path, ec)) {
      count += RunFile(path);
    }
  }
  std::printf("%d inputs replayed without a fault\n", count);
  return 0;
}

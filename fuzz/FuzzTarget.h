#pragma once
// What every fuzz target provides besides LLVMFuzzerTestOneInput: the seed inputs, made by our
// own writers, that start its corpus. A target aborts (through FuzzCheck) where an input breaks
// a promise of the reader, such as a save that does not read back.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Named seed inputs of the target.
std::vector<std::pair<std::string, std::string>> FuzzSeeds();

#define FuzzCheck(condition)                                                                  \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

// Splits the input at zero bytes into the named files of folder (a missing part removes its file).
template <std::size_t N>
inline void FuzzWriteParts(const std::filesystem::path& folder, const char* const (&names)[N],
                           const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  for (const char* name : names) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    std::error_code ec;
    std::filesystem::remove(folder / name, ec);
    if (start <= input.size())
      std::ofstream(folder / name, std::ios::binary) << input.substr(start, end - start);
    start = end + 1;
  }
}

// A folder of the process's own for the target's files, removed when the process ends.
inline const std::filesystem::path& FuzzTempFolder() {
  struct Folder {
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "qrb-fuzz-XXXXXX").string();
      if (!::mkdtemp(pattern.data())) std::abort();
      path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
  };
  static const Folder folder;
  return folder.path;
}

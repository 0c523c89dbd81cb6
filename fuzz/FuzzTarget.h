#pragma once
// What every fuzz target provides besides LLVMFuzzerTestOneInput: the seed inputs, made by our
// own writers, that start its corpus. A target aborts (through FuzzCheck) where an input breaks
// a promise of the reader, such as a save that does not read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Named seed inputs of the target.
std::vector<std::pair<std::string, std::string>> FuzzSeeds();

#define FuzzCheck(condition)                                                          \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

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

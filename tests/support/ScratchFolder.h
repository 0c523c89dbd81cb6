#pragma once
// A fresh folder under the temporary folder for one test, removed with everything in it when
// the test ends, and the whole content of a file as bytes. Needs only the standard library and
// Platform, so every test program can use it:
//   QrbTest::ScratchFolder scratch;
//   std::string bytes = QrbTest::ReadWholeFile(scratch.Path() / "out.log");
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/Text.h"

namespace QrbTest {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrblog-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::wstring WPath() const { return Platform::FromUtf8(path_.string()); }
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      files.push_back(entry.path());
    return files;
  }

 private:
  std::filesystem::path path_;
};

// Empty for a file that cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace QrbTest

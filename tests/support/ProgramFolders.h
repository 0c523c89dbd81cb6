#pragma once
// The folders a test program writes its settings, data and state to: one temporary folder of
// its own, made before the first test and removed after the last, named by every variable the
// system reads them from. A test that needs other folders sets its own variables over these; a
// test program that a test starts keeps the folders it was given, so that both share them.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace QrbTest {

class TestProgramFolders {
 public:
  TestProgramFolders() {
    if (const char* given = ::getenv(kGiven); given && *given) return;
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "qrb-test-program-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    root_ = pattern;
    ::setenv(kGiven, root_.c_str(), 1);
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},          {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "state"},
        {"XDG_CACHE_HOME", "cache"}, {"QRB_CONFIG_DIR", "config/qrb"},
        {"QRB_MACHINE_CONFIG_DIR", "machine"}};
    for (const auto& [variable, name] : folders) {
      const std::filesystem::path folder = root_ / name;
      std::filesystem::create_directories(folder, error);
      ::setenv(variable, folder.c_str(), 1);
    }
  }
  ~TestProgramFolders() {
    std::error_code error;
    if (!root_.empty()) std::filesystem::remove_all(root_, error);
  }
  TestProgramFolders(const TestProgramFolders&) = delete;
  TestProgramFolders& operator=(const TestProgramFolders&) = delete;

  const std::filesystem::path& Root() const { return root_; }

 private:
  static constexpr const char* kGiven = "QRB_TEST_PROGRAM_FOLDERS";
  std::filesystem::path root_;
};

}  // namespace QrbTest

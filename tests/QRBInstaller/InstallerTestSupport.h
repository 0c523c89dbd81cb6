#pragma once
// A private scratch folder per test (mkdtemp, mode 0700) that is also the user's data folder
// while it lives, so that support files land inside it; and small item builders.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QRBInstaller/InstallerDB.h"
#include "support/TestObjects.h"

namespace insttest {

class ScratchHome {
 public:
  ScratchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrb-inst-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) saved_ = old;
    hadOld_ = old != nullptr;
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  ~ScratchHome() {
    if (hadOld_) ::setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Support() const { return root_ / "data" / "qrb"; }

 private:
  std::filesystem::path root_;
  std::string saved_;
  bool hadOld_ = false;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads bytes into an item through a file of that name, as the configuration import does.
inline void LoadItem(Inst_ns::TQRBInstallItem* item, const std::filesystem::path& folder,
                     const std::string& name, const std::string& bytes) {
  WriteFile(folder / name, bytes);
  item->LoadFile((folder / name).wstring());
}

}  // namespace insttest

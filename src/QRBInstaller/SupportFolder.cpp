/*
 * Finds the user's support folder from the environment, makes it private and tests whether a path
 * lies in it. The functions share no state. SupportFolderPath only names the folder, so
 * EnsurePrivateFolder has to succeed before files go there.
 */
#include "QRBInstaller/SupportFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "Platform/Text.h"

namespace Inst_ns {

namespace fs = std::filesystem;

fs::path SupportFolderPath() {
  // A relative value is passed over, so "data" falls through to HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return fs::path(data) / "qrb";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "qrb";
  return fs::path("/nonexistent-home") / ".local" / "share" / "qrb";
}

bool EnsurePrivateFolder(const fs::path& folder, std::wstring& reason) {
  std::error_code ec;
  if (!folder.is_absolute()) {
    reason = L"the folder is no absolute path: " + folder.wstring();
    return false;
  }
  // symlink_status does not follow links: a dangling link counts as existing and is refused by
  // lstat below.
  if (!fs::exists(fs::symlink_status(folder, ec))) {
    fs::create_directories(folder.parent_path(), ec);
    // EEXIST passes because another process may have created it meanwhile; the checks below still
    // judge it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = L"cannot create " + folder.wstring();
      return false;
    }
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    reason = L"not a folder (or a link): " + folder.wstring();
    return false;
  }
  if (info.st_uid != ::geteuid()) {
    reason = L"the folder belongs to another user: " + folder.wstring();
    return false;
  }
  // Mode 0755 differs from 0700 and is tightened.
  if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
    reason = L"cannot make the folder private: " + folder.wstring();
    return false;
  }
  return true;
}

fs::path DestinationToPath(const std::wstring& destination) {
  std::wstring text = destination;
  for (wchar_t& ch : text)
    if (ch == L'\\') ch = L'/';
  return fs::path(text);
}

bool IsInsideFolder(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path target = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto b = base.begin();
  auto t = target.begin();
  // Comparing whole components keeps /a/qrb2 out of /a/qrb.
  for (; b != base.end(); ++b, ++t) {
    if (t == target.end() || *b != *t) return false;
  }
  // The folder itself does not count as inside.
  return t != target.end();
}

}  // namespace Inst_ns

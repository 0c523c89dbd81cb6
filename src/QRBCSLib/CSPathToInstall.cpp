/*
 * Works out the full path of the server program, either from the registered server in the settings
 * or from the folder of the running program. GetCSPathToInstall tries the requested method, then
 * at most one fallback, and checks the resulting path before returning it. Each method reports
 * failure as an empty path, and the steps are logged so that a wrong installation can be traced.
 */
#include "QRBCSLib/CSPathToInstall.h"

#include <filesystem>
#include <optional>

#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbcslib_ns {

namespace {

constexpr std::uint32_t kLogTry = 0x8003;
constexpr std::uint32_t kLogFound = 0x8005;

// Keeps the slash, so a file name can be appended directly: "/opt/a/prog" gives "/opt/a/". A path
// without a slash gives an empty text.
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The registered program, as the user's settings give it or else the machine's.
std::optional<Platform::SettingsValue> ReadRegisteredServer(bool& keyFound) {
  keyFound = false;
  for (Platform::SettingsScope scope : {Platform::SettingsScope::User, Platform::SettingsScope::Machine}) {
    Platform::SettingsStore& store = Platform::SettingsStore::ForScope(scope);
    // The existence of the key decides, not its value: a user key hides the machine's even when
    // its value turns out to be unusable. keyFound lets the caller tell a missing key from a
    // missing value.
    if (!store.KeyExists(kCSLocalServerKey)) continue;
    keyFound = true;
    return store.ReadValue(kCSLocalServerKey, L"");
  }
  return std::nullopt;
}

std::wstring FromRegistration() {
  auto& log = Qrbinfo_ns::InfoFormatter();
  log.PrintMessage(kLogTry,
                   L"QRBCC::GetCSPathToInstall -> try to read current install path from "
                   L"LocalServer-key(%s) ...",
                   kCSLocalServerKey);
  bool keyFound = false;
  std::optional<Platform::SettingsValue> value;
  // An exception from the settings store ends as an empty path here, so the caller can still go on
  // to its fallback.
  try {
    value = ReadRegisteredServer(keyFound);
  } catch (...) {
    log.PrintMessage(kLogTry,
                     L"QRBCC::GetCSPathToInstall -> failed to open LocalServer-key(%s) for read.",
                     kCSLocalServerKey);
    return {};
  }
  if (!keyFound) {
    log.PrintMessage(kLogTry,
                     L"QRBCC::GetCSPathToInstall -> failed to access LocalServer-key(%s) in registry",
                     kCSLocalServerKey);
    return {};
  }
  const bool isText = value && (value->kind == Platform::SettingsValueKind::String ||
                                value->kind == Platform::SettingsValueKind::ExpandString);
  // Only a full path names a place: a relative one would depend on the current folder.
  if (!isText || value->text.empty() || value->text.front() != L'/') {
    log.PrintMessage(kLogTry,
                     L"QRBCC::GetCSPathToInstall -> got no valid current install path from "
                     L"LocalServer-key(%s).",
                     kCSLocalServerKey);
    return {};
  }
  log.PrintMessage(kLogTry,
                   L"QRBCC::GetCSPathToInstall -> prepare current install path(%s) got from "
                   L"LocalServer-key(%s) ...",
                   value->text.c_str(), kCSLocalServerKey);
  // Just the folder of the registered program counts; its file name is replaced by
  // kCSExecutableName. A registered "/opt/a/other" therefore leads to the server program in
  // "/opt/a/".
  const std::wstring path = FolderOf(value->text) + kCSExecutableName;
  if (!Qrbutil_ns::CanWriteDirectory(path)) {
    const std::wstring folder = FolderOf(path);
    log.PrintMessage(kLogTry,
                     L"GetCSPathToInstall -> got invalid directory(%s) from LocalServer-key value(%s)",
                     folder.c_str(), path.c_str());
    return {};
  }
  log.PrintMessage(kLogFound, L"QRBCC::GetCSPathToInstall -> csi_RegLocalSeverV4(%s)", path.c_str());
  return path;
}

std::wstring FromProgramFolder() {
  const std::wstring program = GetProgramFileName();
  // Without this check an unknown program path would produce the bare executable name, a relative
  // path.
  if (program.empty()) return {};
  const std::wstring path = FolderOf(program) + kCSExecutableName;
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kLogFound, L"QRBCC::GetCSPathToInstall -> csi_AppDirectory(%s)", path.c_str());
  return path;
}

}  // namespace

std::wstring GetProgramFileName() {
  std::error_code ec;
  // The link /proc/self/exe names the running executable independently of the current folder and
  // of how it was started. The error_code overload reports a failure without throwing.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::wstring() : Platform::FromUtf8(program.string());
}

// Gives names for the log; a number outside the known kinds still gets a text, so callers need not
// check it first.
const wchar_t* CSPathToInstallTypeName(std::int32_t kind) {
  switch (kind) {
    case csi_RegLocalSeverV4: return L"csi_RegLocalSeverV4";
    case csi_AppDirectory: return L"csi_AppDirectory";
    case csi_EnvTempDir: return L"csi_EnvTempDir";
    default: return L"UNKOWN CSPathToInstallType";
  }
}

std::wstring GetCSPathToInstall(std::int32_t kind, std::int32_t fallback) {
  Qrbinfo_ns::TQRBFI trace(L"GetCSPathToInstall");
  auto& log = Qrbinfo_ns::InfoFormatter();
  std::int32_t current = kind;
  std::wstring path;
  // Runs at most twice. With csi_RegLocalSeverV4 and the fallback csi_AppDirectory, an empty first
  // result sets current to the fallback; if that is empty too, current equals fallback and the
  // loop ends.
  for (;;) {
    // The temporary folder is never a place for the server: anyone could put a program there.
    if (current == csi_RegLocalSeverV4) path = FromRegistration();
    else if (current == csi_AppDirectory) path = FromProgramFolder();
    else path.clear();
    if (!path.empty()) break;
    log.PrintMessage(kLogTry,
                     L"QRBCC::GetCSPathToInstall -> failed to calculate path through method(%s)",
                     CSPathToInstallTypeName(current));
    // A fallback of -1 means none, and one equal to the method just tried would only repeat the
    // failure.
    if (fallback == -1 || fallback == current) break;
    current = fallback;
    log.PrintMessage(kLogTry,
                     L"QRBCC::GetCSPathToInstall -> try calculate path through fallback method(%s)",
                     CSPathToInstallTypeName(current));
  }
  // The program folder's path has not been checked until here. The check stands after the loop, so
  // a path that fails it gives an empty result without a further fallback.
  if (path.empty() || !Qrbutil_ns::CanWriteDirectory(path)) return {};
  return path;
}

}  // namespace Qrbcslib_ns

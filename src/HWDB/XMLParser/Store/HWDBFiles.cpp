#include "HWDB/XMLParser/Store/HWDBFiles.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "Platform/Text.h"
#include "QRBUtil/IQRBApp.h"

// The generated image source defines this; a program built without it carries no database.
extern "C" const std::uint8_t* QRBHWDBImageData(std::size_t* size) __attribute__((weak));

namespace Hwinfo_ns {

namespace {
std::filesystem::path& FolderOverride() {
  static std::filesystem::path folder;
  return folder;
}
THWDBImage& Image() {
  static THWDBImage image;
  return image;
}
std::uint32_t fixedTime = 0;
}  // namespace

std::filesystem::path GetHWDBDataFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  if (const char* env = std::getenv("QRB_DATA_DIR"); env && *env) return std::filesystem::path(env);
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return exe.parent_path();
  return std::filesystem::path();
}

void SetHWDBDataFolder(const std::filesystem::path& folder) { FolderOverride() = folder; }

std::filesystem::path GetHWDBXMLFolder() { return GetHWDBDataFolder() / "xml"; }

std::filesystem::path ResolveHWDBFile(const std::wstring& fileName) {
  const std::filesystem::path path(fileName);
  if (path.is_absolute()) return path;
  const std::filesystem::path exact = GetHWDBDataFolder() / path;
  std::error_code error;
  if (std::filesystem::exists(exact, error)) return exact;
  const std::filesystem::path found = FindHWDBDataFile(fileName);
  return found.empty() ? exact : found;
}

std::filesystem::path FindHWDBDataFile(const std::wstring& fileName) {
  std::wstring name = fileName;
  std::replace(name.begin(), name.end(), L'\\', L'/');
  const std::filesystem::path relative(name);
  if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
  std::filesystem::path folder = GetHWDBDataFolder();
  std::error_code error;
  for (const std::filesystem::path& part : relative) {
    const std::wstring text = part.wstring();
    if (text.empty() || text == L".") continue;
    if (text == L"..") return {};
    const std::filesystem::path exact = folder / part;
    if (std::filesystem::exists(exact, error)) {
      folder = exact;
      continue;
    }
    const std::wstring wanted = Platform::ToUpper(text);
    std::filesystem::path match;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
      if (Platform::ToUpper(it->path().filename().wstring()) == wanted) {
        match = it->path();
        break;
      }
    if (match.empty()) return {};
    folder = match;
  }
  // A link inside the data folder may point anywhere; the name itself never leaves it.
  return folder;
}

bool IsHWDBDeveloperMode() {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  return app && app->GetQRBMode() != 0;
}

THWDBImage GetCompiledInImage() {
  if (Image().data) return Image();
  THWDBImage built;
  if (QRBHWDBImageData) built.data = QRBHWDBImageData(&built.size);
  if (!built.data) built.size = 0;
  return built;
}

void SetCompiledInImage(const std::uint8_t* data, std::size_t size) {
  Image() = data ? THWDBImage{data, size} : THWDBImage{};
}

void SetHWDBFixedTime(std::uint32_t unixSeconds) { fixedTime = unixSeconds; }

std::uint32_t GetHWDBFixedTime() { return fixedTime; }

}  // namespace Hwinfo_ns

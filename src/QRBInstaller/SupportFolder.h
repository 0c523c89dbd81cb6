#pragma once
// The per-user folder of installed support files: $XDG_DATA_HOME/qrb (else ~/.local/share/qrb),
// private to the user (mode 0700). Destinations name it as "%QRB_SUPPORT_DIR%"; support files
// never go to a shared temporary folder, where another user could place a file first.
#include <filesystem>
#include <string>

namespace Inst_ns {

inline constexpr const wchar_t* kSupportFolderVariable = L"QRB_SUPPORT_DIR";

// The folder the environment names now (not created).
std::filesystem::path SupportFolderPath();

// Creates the folder with its parents when missing, and makes sure it is a real folder (no
// link) of the current user with mode 0700, tightening a wider mode. False, with the reason,
// when it cannot be made so.
bool EnsurePrivateFolder(const std::filesystem::path& folder, std::wstring& reason);

// A destination text as a native path: backslashes become '/'.
std::filesystem::path DestinationToPath(const std::wstring& destination);

// Whether path (made canonical as far as it exists) lies inside folder.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace Inst_ns

#pragma once
// Where the database's own files are looked up: the program's data folder (never the current
// working folder), the compiled-in image, and whether the XML sources may be read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Hwinfo_ns {

// $QRB_DATA_DIR when set, else the folder of the program; an override set below wins.
std::filesystem::path GetHWDBDataFolder();
// For tools and tests; an empty path removes the override.
void SetHWDBDataFolder(const std::filesystem::path& folder);
// The folder of the XML sources: "xml" in the data folder.
std::filesystem::path GetHWDBXMLFolder();
// A relative name is taken in the data folder; an absolute one stays.
std::filesystem::path ResolveHWDBFile(const std::wstring& fileName);
// The XML sources are read only in developer mode.
bool IsHWDBDeveloperMode();

// The compiled-in image: the bytes of a database file held in the program. Empty until a
// build or a test installs one; the bytes are not copied and must outlive their use.
struct THWDBImage {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};
THWDBImage GetCompiledInImage();
void SetCompiledInImage(const std::uint8_t* data, std::size_t size);

}  // namespace Hwinfo_ns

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
// A relative name is taken in the data folder, found without regard to case when the exact
// name is missing; an absolute one stays.
std::filesystem::path ResolveHWDBFile(const std::wstring& fileName);
// The existing file or folder of a name inside the data folder, its parts ("/" or "\")
// matched without regard to case as the database's names are; empty when there is none or the
// name leaves the folder (absolute, "..").
std::filesystem::path FindHWDBDataFile(const std::wstring& fileName);
// The XML sources are read only in developer mode.
bool IsHWDBDeveloperMode();

// The compiled-in image: the bytes of a database file held in the program. A program that
// links the built image carries the sample database; one set here (a test's) takes its place.
// The bytes are not copied and must outlive their use.
struct THWDBImage {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};
THWDBImage GetCompiledInImage();
// Null data removes the image set here, so that the built one (if any) is used again.
void SetCompiledInImage(const std::uint8_t* data, std::size_t size);

// A fixed moment (Unix seconds) for the import's time stamp and the database file's write
// time, so that the build writes the same image from the same sources; 0 = the clock.
void SetHWDBFixedTime(std::uint32_t unixSeconds);
std::uint32_t GetHWDBFixedTime();

}  // namespace Hwinfo_ns

#pragma once
// The catalogue of file kinds of the product family: the four-byte magic that starts each file,
// its default extension and its file-dialog filters, indexed by kind number. The kind numbers
// are used as fixed numbers elsewhere (17 project, 13 older project, 19 core configuration, ...).
#include <cstdint>
#include <filesystem>

namespace Platform {
class MemoryStream;
}

namespace Qrbutil_ns {

constexpr std::int32_t FileTypeCount = 20;

// Kind 0 means "not known". Filters are pairs of description and pattern separated by "|".
extern const wchar_t* const FileTypeMagics[FileTypeCount];
extern const wchar_t* const FileTypeExtensions[FileTypeCount];
extern const wchar_t* const FileTypeOpenFilters[FileTypeCount];
extern const wchar_t* const FileTypeSaveFilters[FileTypeCount];

// The kind whose magic the first four bytes of the stream's memory carry; 0 when the stream is
// shorter than four bytes or no magic matches.
std::int32_t GetStreamFileType(const Platform::MemoryStream& stream);
// The kind of the file at path; 0 when it is unknown or the file cannot be opened or read.
std::int32_t GetFileType(const std::filesystem::path& path);

}  // namespace Qrbutil_ns

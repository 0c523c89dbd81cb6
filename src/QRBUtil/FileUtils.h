#pragma once
// File functions: text files that start with the byte-order mark of their encoding, copying a
// stream range into a file, the write test of a folder, and the version data of files. Our
// own executable carries its version data in the standard version-resource layout; other
// files report none.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "QRBUtil/LogFile.h"

namespace Platform {
class Stream;
}

namespace Qrbutil_ns {

using TEncoding = Qrbinfo_ns::LogTextEncoding;

// Creates the file with the encoding's byte-order mark; an existing file is left as it is and
// answers whether it starts with that mark. Throws Exception when the file cannot be created.
bool CreateTextFile(const std::wstring& fileName, const TEncoding* encoding);
// Whether the stream (from its position) starts with the encoding's byte-order mark; a stream
// without a mark matches an encoding without one. A null encoding throws Exception.
bool CheckStreamEncoding(Platform::Stream* stream, const TEncoding* encoding);
// Copies count bytes (negative: all) from startPosition into a new file; the stream's
// position is restored. Failures are logged, never thrown.
void StreamToFile(Platform::Stream* stream, const std::wstring& fileName,
                  std::int32_t startPosition, std::int32_t count);
// Write test of the folder part of a path (up to its last '/'), with a test file of a unique
// name that is removed again.
bool CanWriteDirectory(const std::wstring& path);

// Opens a regular file for reading and answers its descriptor, or -1 for anything else (a
// folder, a named pipe, a socket, a device): only regular files are opened, and the open
// never waits for a writer that does not exist.
int OpenRegularFileForReading(const std::filesystem::path& path);
// The bytes of a regular file, at most limit of them; false when it is no regular file or
// cannot be read.
bool ReadRegularFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                     std::size_t limit = static_cast<std::size_t>(-1));
// Text read as the program's string lists read files: decoded by its byte-order mark (UTF-8,
// UTF-16LE, UTF-16BE), else as code page 1252, and split into lines at CR LF, CR or LF (a last
// line without an end counts). ReadTextFileLines is false when the path is no readable
// regular file.
std::wstring DecodeTextFileBytes(const std::vector<std::uint8_t>& bytes);
std::vector<std::wstring> SplitTextLines(const std::wstring& text);
bool ReadTextFileLines(const std::filesystem::path& path, std::vector<std::wstring>& lines);

// File version of the fixed version block packed into one number; 0 without version data.
std::uint32_t GetFileVersionPacked(const wchar_t* fileName);
std::uint32_t GetFileVersionValue(const std::wstring& fileName);
// Listing of the twelve standard version strings of a file; count receives their number.
std::wstring GetVersionInfoText(const std::wstring& fileName, std::int32_t* count);
// Writes that listing to standard output; returns the number of strings.
std::int32_t PrintVersionInfoText(const std::wstring& fileName);

// A file time: 100-nanosecond intervals since 1601-01-01 UTC.
using TFileTime = std::uint64_t;
// Date-time as days since 1899-12-30 with the time of day as fraction.
using TDateTime = double;
bool FileTimeToDateTime(const TFileTime* time, TDateTime* result);

// ---- version resources

// The fixed version block: thirteen 32-bit words.
struct VS_FIXEDFILEINFO {
  std::uint32_t dwSignature = 0, dwStrucVersion = 0, dwFileVersionMS = 0, dwFileVersionLS = 0;
  std::uint32_t dwProductVersionMS = 0, dwProductVersionLS = 0, dwFileFlagsMask = 0,
                dwFileFlags = 0;
  std::uint32_t dwFileOS = 0, dwFileType = 0, dwFileSubtype = 0, dwFileDateMS = 0, dwFileDateLS = 0;
};

// One string table: key -> value; the tables by their names (language and code page as eight
// hexadecimal digits, as stored).
using TVI_Items = std::map<std::wstring, std::wstring>;
using TVI_StringFIBs = std::map<std::wstring, TVI_Items>;

// Reads the string tables of a version resource; corrupt lengths end the walk where they
// occur. Values are kept as stored (a terminating zero included).
bool ParseVersionBlock(const std::uint8_t* data, std::size_t size, TVI_StringFIBs& tables);
// Looks a sub-block up as the system's version query does: "\" (the fixed block),
// "\VarFileInfo\Translation" or "\StringFileInfo\<table>\<key>"; names compare without case.
// Gives the value's bytes and its length (characters for text, bytes otherwise).
bool QueryVersionValue(const std::vector<std::uint8_t>& block, const std::wstring& subBlock,
                       std::vector<std::uint8_t>& value, std::uint32_t& length);

// What a version resource is built from.
struct TVersionResourceData {
  VS_FIXEDFILEINFO fixed;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;  // language, code page
  // Tables by name ("040904B0"), each with its strings in order.
  std::vector<std::pair<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>>> tables;
};
std::vector<std::uint8_t> BuildVersionResource(const TVersionResourceData& data);
// The file version of a fixed block as one number: each part's low byte (masked), or the parts
// summed after shifting, so that a part above 255 carries into the next.
std::uint32_t PackFileVersion(const VS_FIXEDFILEINFO& fixed, bool masked);
// The version resource of a file: our own executable's built-in one, empty for other files.
std::vector<std::uint8_t> LoadVersionResource(const std::wstring& fileName);

// ---- file facts

enum TFileInfoResult : std::int32_t {
  kFIR_Failed = 0,
  kFIR_NoFile = 1,
  kFIR_NoVersionInfo = 2,
  kFIR_NoBlock = 3,
  kFIR_OpenFailed = 4,
  kFIR_CloseFailed = 5,
  kFIR_SizeFailed = 6,
  kFIR_TimesFailed = 7,
  kFIR_Success = 8,
};

struct TFileVersionInfos {
  std::wstring FileVersion, ProductVersion, InternalName, ProductName, Comments, FileDescription;
};

struct TFileInfos {
  TFileVersionInfos versionInfos;
  std::uint16_t language = 0;
  std::uint16_t codePage = 0;
  std::wstring fileName;  // name and extension
  std::wstring filePath;  // folder with trailing '/'
  std::int64_t size = -1;
  TDateTime created = 0;
  TDateTime modified = 0;
};

class TFileInfoProvider {
 public:
  explicit TFileInfoProvider(const std::wstring& fileName);
  // As though the file's version resource were the given block.
  TFileInfoProvider(const std::wstring& fileName, std::vector<std::uint8_t> versionBlock);
  ~TFileInfoProvider() = default;

  std::uint32_t GetFlags() const { return flags_; }
  std::uint32_t GetTimeFlags() const { return timeFlags_; }
  // Adds the lines "<key>(L: 0x%04X CP: 0x%04X);<value>" of one key to the list.
  std::int32_t GetVersionValues(std::vector<std::wstring>* list, const std::wstring& key,
                                bool clear);
  std::int32_t GetFixedFileVersion(std::uint8_t version[4]);
  std::int32_t GetFileInfos(TFileInfos& infos);

  std::int32_t status = kFIR_Failed;

 private:
  void Construct(const std::vector<std::uint8_t>* givenBlock);
  std::int32_t OpenFile();
  std::int32_t ReadFileSize();
  std::int32_t ReadFileTimes();
  std::int32_t CloseFile();
  std::int32_t LoadVersionInfo(const std::vector<std::uint8_t>* givenBlock);
  std::int32_t LoadFixedFileInfo();
  bool ParseVersionBlock();

  std::uint32_t flags_ = 0;
  std::uint32_t timeFlags_ = 0;
  std::wstring fileName_;
  int fd_ = -1;
  std::int64_t fileSize_ = -1;
  TDateTime creationTime_ = 0;
  TDateTime lastWriteTime_ = 0;
  std::vector<std::uint8_t> versionBlock_;
  std::vector<std::wstring> valueLists_[6];
  VS_FIXEDFILEINFO fixed_;
  TVI_StringFIBs stringTables_;
  bool parsed_ = false;
  bool parseResult_ = false;
};

}  // namespace Qrbutil_ns

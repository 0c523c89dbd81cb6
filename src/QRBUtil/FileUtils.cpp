/*
 * Provides file helpers: text files checked by byte-order mark, stream copies, a folder write
 * probe, guarded reads of regular files, and version resources. A version resource is a tree of
 * nested blocks, which BuildVersionResource writes and ReadNode parses; lookups by path and the
 * string tables both work on that parsed tree. LoadVersionResource yields a block for the running
 * executable only, built from the compiled-in version text. TFileInfoProvider does its work in the
 * constructor: it opens the file, reads size and times, closes it, then fills its value lists and
 * flags, on which the later getters rely.
 */
#include "QRBUtil/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"

#ifndef QRB_VERSION_TEXT
// Used when the build defines no version; it feeds both the version strings and the four numeric
// parts.
#define QRB_VERSION_TEXT "0.0.0.0"
#endif

namespace Qrbutil_ns {

namespace {

using Qrbinfo_ns::InfoFormatter;

std::string Narrow(const std::wstring& text) { return Platform::ToUtf8(text); }
std::wstring Wide(const std::string& text) { return Platform::FromUtf8(text); }
// Takes the error number as an argument so that callers can save errno before another call changes
// it.
std::wstring ErrnoText(int error) { return Wide(std::strerror(error)); }

// Parallel to kValueFlags and to the provider's valueLists_: index i means the same value in all
// three, and GetFileInfos relies on these positions.
const wchar_t* const kValueKeys[6] = {L"FileVersion", L"ProductVersion", L"InternalName",
                                      L"ProductName", L"Comments",       L"FileDescription"};
// Bits 0 and 6 are left out because LoadVersionInfo uses them for "block present" and "fixed info
// present".
const std::uint32_t kValueFlags[6] = {1u << 1, 1u << 2, 1u << 3, 1u << 4, 1u << 5, 1u << 7};

// Byte-order marks as the classic detection knows them.
std::size_t DetectMark(const std::uint8_t* bytes, std::size_t size, std::string& mark) {
  // The size tests keep a short read from being judged by bytes that were not read. The result is
  // 3, 2 or 0, where 0 means that no known mark was found.
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) mark = "\xEF\xBB\xBF";
  else if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) mark = "\xFF\xFE";
  else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) mark = "\xFE\xFF";
  else mark.clear();
  return mark.size();
}

// ---- version resource layout

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Rounds up to a multiple of four: 30 becomes 32, and 32 stays 32.
std::size_t Align4(std::size_t offset) { return (offset + 3) & ~static_cast<std::size_t>(3); }

// One block of the tree. The value holds raw bytes, while valueLength is the header's figure:
// 16-bit units when type is 1, bytes otherwise. The value can be shorter than that figure, because
// ReadNode cuts it at the block's end.
struct VersionNode {
  std::wstring key;
  std::uint16_t valueLength = 0;
  std::uint16_t type = 0;
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;
};

// Reads the block at offset within [offset, limit); false when its header does not fit.
bool ReadNode(const std::uint8_t* data, std::size_t offset, std::size_t limit, VersionNode& node,
              std::size_t& end, int depth) {
  // Bounds the recursion on deeply nested input and makes sure the six header bytes can be read.
  if (depth > 16 || offset + 6 > limit) return false;
  std::size_t length = Word(data + offset);
  // A length below six could not even cover the header; refusing it also guarantees that the child
  // loop moves forward.
  if (length < 6 || offset + length > limit) return false;
  end = offset + length;
  node.valueLength = Word(data + offset + 2);
  node.type = Word(data + offset + 4);
  std::size_t p = offset + 6;
  std::u16string key;
  while (true) {
    // The key's terminator must lie inside the block, otherwise the whole block is refused.
    if (p + 2 > end) return false;
    char16_t c = Word(data + p);
    p += 2;
    if (c == 0) break;
    key.push_back(c);
  }
  node.key = Platform::FromUtf16(key);
  // Alignment counts from the start of data, not of the block, which is why nested calls pass the
  // same base pointer with an offset.
  p = Align4(p);
  // A text value states its length in characters, so it takes twice as many bytes.
  std::size_t valueBytes = node.type == 1 ? std::size_t{node.valueLength} * 2 : node.valueLength;
  // Padding may carry p past the end; without this clamp the unsigned subtraction below would wrap
  // to a huge size.
  if (p > end) p = end;
  valueBytes = std::min(valueBytes, end - p);
  node.value.assign(data + p, data + p + valueBytes);
  p = Align4(p + valueBytes);
  // Fewer than six bytes left cannot hold another header and are ignored.
  while (p + 6 <= end) {
    VersionNode child;
    std::size_t childEnd = 0;
    // A broken child ends the list, but the children read before it are kept and the block still
    // counts as read.
    if (!ReadNode(data, p, end, child, childEnd, depth + 1)) break;
    node.children.push_back(std::move(child));
    p = Align4(childEnd);
  }
  return true;
}

bool ReadTree(const std::vector<std::uint8_t>& block, VersionNode& root) {
  std::size_t end = 0;
  return !block.empty() && ReadNode(block.data(), 0, block.size(), root, end, 0);
}

std::wstring TextOf(const std::vector<std::uint8_t>& bytes) {
  return Platform::FromUtf16LE(bytes.data(), bytes.size());
}

// ---- building

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
  // Overwrites two existing bytes, low byte first; the buffer must already reach at + 2.
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Pads by the total size of the buffer, so the resource has to begin at index 0 of out.
void Pad4(std::vector<std::uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}

// Appends a block; children are written by the callback. Returns nothing: lengths are patched.
template <class Children>
void AppendNode(std::vector<std::uint8_t>& out, const std::wstring& key, std::uint16_t type,
                const std::vector<std::uint8_t>& value, std::uint16_t valueLength,
                Children children) {
  // Padding goes in before the start is taken, so it belongs to the parent's length and not to the
  // previous sibling's.
  Pad4(out);
  std::size_t start = out.size();
  // Reserves the header; the length is known only after the children are written. "Translation"
  // with one pair: 6 header bytes and 24 key bytes make 30, padded to 32, plus 4 value bytes gives
  // a length of 36.
  out.resize(start + 6);
  // The caller supplies the unit that ReadNode expects: characters including the terminator for
  // type 1, bytes for type 0.
  PutWord(out, start + 2, valueLength);
  PutWord(out, start + 4, type);
  std::string keyBytes = Platform::ToUtf16LE(key);
  out.insert(out.end(), keyBytes.begin(), keyBytes.end());
  out.push_back(0);
  out.push_back(0);
  Pad4(out);
  out.insert(out.end(), value.begin(), value.end());
  // No padding is needed after the value, since each child pads before itself.
  children(out);
  // The length field has 16 bits, so a block with all its children must stay below 65536 bytes.
  PutWord(out, start, static_cast<std::uint16_t>(out.size() - start));
}

std::vector<std::uint8_t> FixedBytes(const VS_FIXEDFILEINFO& f) {
  // The order here must match the initialiser in FixedFromBytes, which reads the words back by
  // position.
  const std::uint32_t words[13] = {f.dwSignature,     f.dwStrucVersion,     f.dwFileVersionMS,
                                   f.dwFileVersionLS, f.dwProductVersionMS, f.dwProductVersionLS,
                                   f.dwFileFlagsMask, f.dwFileFlags,        f.dwFileOS,
                                   f.dwFileType,      f.dwFileSubtype,      f.dwFileDateMS,
                                   f.dwFileDateLS};
  std::vector<std::uint8_t> out;
  for (std::uint32_t w : words) {
    // Low byte first whatever the host's byte order: 0xFEEF04BD is stored as BD 04 EF FE.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  }
  return out;
}

bool FixedFromBytes(const std::vector<std::uint8_t>& bytes, VS_FIXEDFILEINFO& f) {
  // 13 words of 4 bytes; extra bytes are ignored, and f stays untouched when there are too few.
  if (bytes.size() < 52) return false;
  std::uint32_t words[13];
  for (int i = 0; i < 13; ++i) {
    // Each byte is widened before the shift, because a byte promoted to int could run into the
    // sign bit when shifted by 24.
    words[i] = static_cast<std::uint32_t>(bytes[i * 4]) |
               static_cast<std::uint32_t>(bytes[i * 4 + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[i * 4 + 2]) << 16 |
               static_cast<std::uint32_t>(bytes[i * 4 + 3]) << 24;
  }
  f = VS_FIXEDFILEINFO{words[0], words[1], words[2], words[3],  words[4],  words[5], words[6],
                       words[7], words[8], words[9], words[10], words[11], words[12]};
  return true;
}

std::vector<std::uint8_t> OwnVersionResource(const std::wstring& exeName) {
  unsigned parts[4] = {0, 0, 0, 0};
  // Parts missing from the text keep their zero: "9.2" gives 9, 2, 0, 0.
  std::sscanf(QRB_VERSION_TEXT, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
  TVersionResourceData data;
  data.fixed.dwSignature = 0xFEEF04BD;
  data.fixed.dwStrucVersion = 0x00010000;
  data.fixed.dwFileVersionMS = (parts[0] & 0xFFFF) << 16 | (parts[1] & 0xFFFF);
  data.fixed.dwFileVersionLS = (parts[2] & 0xFFFF) << 16 | (parts[3] & 0xFFFF);
  data.fixed.dwProductVersionMS = data.fixed.dwFileVersionMS;
  data.fixed.dwProductVersionLS = data.fixed.dwFileVersionLS;
  data.fixed.dwFileFlagsMask = 0x3F;
  data.fixed.dwFileType = 1;  // an application
  // Must name the same language and code page as the table "040904B0" below, since
  // GetVersionValues builds the table's name from this pair.
  data.translations.push_back({0x0409, 0x04B0});
  std::wstring version = Wide(QRB_VERSION_TEXT);
  data.tables.push_back({L"040904B0",
                         {{L"CompanyName", L"QRB"},
                          {L"FileDescription", L"QRB Mixplan 9"},
                          {L"FileVersion", version},
                          {L"InternalName", exeName},
                          {L"OriginalFilename", exeName},
                          {L"ProductName", L"QRB Mixplan 9"},
                          {L"ProductVersion", version}}});
  return BuildVersionResource(data);
}

// Lines of the standard string names, in the listing's order.
const wchar_t* const kListingKeys[12] = {
    L"Comments",     L"CompanyName",    L"FileDescription", L"FileVersion",
    L"InternalName", L"LegalCopyright", L"LegalTrademarks", L"OriginalFilename",
    L"PrivateBuild", L"ProductName",    L"ProductVersion",  L"SpecialBuild"};

std::wstring NamePart(const std::wstring& line) { return line.substr(0, line.find(L';')); }
std::wstring ValuePart(const std::wstring& line) {
  std::size_t semi = line.find(L';');
  return semi == std::wstring::npos ? std::wstring() : line.substr(semi + 1);
}

std::uint32_t PackedVersion(const std::wstring& fileName, bool masked) {
  std::vector<std::uint8_t> block = LoadVersionResource(fileName);
  // Zero stands for every failure here, and also for a genuine version 0.0.0.0.
  if (block.empty()) return 0;
  std::vector<std::uint8_t> value;
  std::uint32_t length = 0;
  VS_FIXEDFILEINFO f;
  // A lone backslash names no child and so selects the root block, whose value is the fixed file
  // info.
  if (!QueryVersionValue(block, L"\\", value, length) || !FixedFromBytes(value, f)) return 0;
  return PackFileVersion(f, masked);
}

}  // namespace

// ---- text files and streams

bool CreateTextFile(const std::wstring& fileName, const TEncoding* encoding) {
  if (!encoding)
    throw Exception(L"Got null reference for encoding, encoding could not be checked!");
  std::string_view preamble = Qrbinfo_ns::LogEncodingPreamble(*encoding);
  std::filesystem::path path(Narrow(fileName));
  std::error_code ec;
  // An existing file is not rewritten; the result then tells whether its mark fits the encoding.
  // If the existence check itself fails, the code goes on to create the file.
  if (std::filesystem::exists(path, ec)) {
    // Outside the try block, so an error in opening an existing file reaches the caller unchanged.
    Platform::FileStream file(path, Platform::FileStream::Mode::ReadWrite);
    return CheckStreamEncoding(&file, encoding);
  }
  try {
    Platform::FileStream file(path, Platform::FileStream::Mode::Create);
    // An encoding without a preamble leaves a new, empty file.
    if (!preamble.empty()) file.WriteBuffer(preamble.data(), preamble.size());
  } catch (const Platform::StreamError&) {
    throw Exception(L"Textfile creation failed, BOM couldn't be written!");
  }
  return true;
}

bool CheckStreamEncoding(Platform::Stream* stream, const TEncoding* encoding) {
  if (!encoding)
    throw Exception(L"Got null reference for encoding, encoding could not be checked!");
  std::string_view preamble = Qrbinfo_ns::LogEncodingPreamble(*encoding);
  std::uint8_t buffer[4] = {};
  std::size_t size = 0;
  // A null stream counts as empty and therefore fits only an encoding without a preamble.
  if (stream) {
    std::int64_t want = std::min<std::int64_t>(stream->Size(), 4);
    // Reads from the current position without rewinding or restoring it, so the caller must have
    // the stream at its start and expect it to have moved.
    if (want > 0) size = stream->Read(buffer, static_cast<std::size_t>(want));
  }
  std::string mark;
  std::size_t markLength = DetectMark(buffer, size, mark);
  // An encoding without a preamble needs content without a known mark: a file starting EF BB BF
  // gives 3 against 0 and fails.
  if (markLength != preamble.size()) return false;
  return mark == preamble;
}

void StreamToFile(Platform::Stream* stream, const std::wstring& fileName,
                  std::int32_t startPosition, std::int32_t count) {
  if (!stream) return;
  // Put back at the end on success and failure alike, which is why the handlers below swallow
  // their exceptions. The caller learns of a failure only through the log.
  const std::int64_t saved = stream->Position();
  try {
    stream->SetPosition(startPosition);
    Platform::FileStream file(std::filesystem::path(Narrow(fileName)),
                              Platform::FileStream::Mode::Create);
    // A start position beyond the end counts as nothing left rather than as a negative size.
    std::int64_t remaining = std::max<std::int64_t>(stream->Size() - stream->Position(), 0);
    // A negative count means everything up to the end, and a larger one is cut: size 100, start 40
    // and count 80 copy 60 bytes.
    std::int64_t bytes = count < 0 ? remaining : std::min<std::int64_t>(count, remaining);
    // A copy of 0 bytes writes an empty file; the stream copy would take 0 as "everything".
    std::int64_t copied = bytes > 0 ? file.CopyFrom(*stream, bytes) : 0;
    InfoFormatter().PrintMessage(0x105, L"StreamToFile: done to file(%s), size(%i)",
                                 fileName.c_str(), static_cast<int>(copied));
  } catch (const std::exception& e) {
    std::wstring message = Wide(e.what());
    InfoFormatter().PrintMessage(0x102, L"StreamToFile: FAILED to create file(%s), err-msg(%s)",
                                 fileName.c_str(), message.c_str());
  } catch (...) {
    InfoFormatter().PrintMessage(0x102, L"StreamToFile: FAILED to file(%s)", fileName.c_str());
  }
  stream->SetPosition(saved);
}

bool CanWriteDirectory(const std::wstring& path) {
  // Only the part up to the last slash is probed: "/a/b" tests "/a/", "/a/b/" tests "/a/b/", and a
  // name without a slash tests the current directory.
  std::size_t slash = path.find_last_of(L'/');
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
  // mkstemps replaces the six X's in place, so this string later holds the real name for unlink;
  // the 4 passed to it is the length of ".qtx".
  std::string pattern =
      (folder.empty() ? std::string("./") : Narrow(folder)) + "WriteTest-XXXXXX.qtx";
  bool result = false;
  // A name of our own, created exclusively: an existing file is never touched.
  int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) {
    // The text is fetched before logging, which could change errno.
    std::wstring reason = ErrnoText(errno);
    InfoFormatter().PrintMessage(0x102, L"Could not write to directory %s, msg(%s)!",
                                 folder.c_str(), reason.c_str());
  } else {
    static const char kProbe[] = "abcdTEST";
    ssize_t written = ::write(fd, kProbe, 8);
    // Saved at once because close may overwrite errno.
    int writeError = errno;
    // Some file systems report a failed write only on close, so its result counts too.
    bool closed = ::close(fd) == 0;
    result = written == 8 && closed;
    if (!result) {
      // With all 8 bytes written the failure came from close, so the current errno applies;
      // otherwise the saved one does.
      std::wstring reason = ErrnoText(written == 8 ? errno : writeError);
      InfoFormatter().PrintMessage(0x102, L"Could not write to directory %s, msg(%s)!",
                                   folder.c_str(), reason.c_str());
    }
    ::unlink(pattern.c_str());
  }
  InfoFormatter().PrintMessage(0x105, L"CanWriteDirectory(%s) %s", result ? L"YES" : L"NO",
                               path.c_str());
  return result;
}

// ---- versions

std::uint32_t GetFileVersionPacked(const wchar_t* fileName) {
  return fileName ? PackedVersion(fileName, true) : 0;
}

std::uint32_t GetFileVersionValue(const std::wstring& fileName) {
  return PackedVersion(fileName, false);
}

std::wstring GetVersionInfoText(const std::wstring& fileName, std::int32_t* count) {
  TFileInfoProvider provider(fileName);
  // Set before the early return, so the caller gets 0 when there is no version information.
  if (count) *count = 0;
  if (provider.GetFlags() == 0) return {};
  std::vector<std::wstring> lines;
  // Passing false for clear lets the lines of all keys collect in one list; a key can add one line
  // per translation.
  for (const wchar_t* key : kListingKeys) provider.GetVersionValues(&lines, key, false);
  std::int32_t n = static_cast<std::int32_t>(lines.size());
  int width = 0;
  for (const auto& line : lines) {
    std::wstring name = NamePart(line);
    // Measures the key without its "(L: ..." suffix, as printed below. For the program's own
    // resource the widest of the seven keys is OriginalFilename, giving 16.
    width = std::max(width, static_cast<int>(name.substr(0, name.find(L'(')).size()));
  }
  std::wstring text = Platform::FormatW(L"[INFO] Number of found strings: %i", n);
  for (const auto& line : lines) {
    std::wstring name = NamePart(line);
    std::wstring key = name.substr(0, name.find(L'('));
    std::wstring value = ValuePart(line);
    text += Platform::FormatW(L"\n[DATA] %-*s: \"%s\"", width, key.c_str(), value.c_str());
  }
  if (count) *count = n;
  return text;
}

std::int32_t PrintVersionInfoText(const std::wstring& fileName) {
  std::int32_t count = 0;
  std::string bytes = Narrow(L"\n" + GetVersionInfoText(fileName, &count));
  // Written as counted bytes, so a percent sign in a version string is not taken as a format.
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
  return count;
}

bool FileTimeToDateTime(const TFileTime* time, TDateTime* result) {
  if (!time) return false;
  // Beyond the range the system's date conversion accepts.
  if (*time >= 0x8000000000000000ull) {
    InfoFormatter().PrintMessage(
        0x102, L"Failed to convert timestamps from SYSTEMTIME to TDateTime! err-msg(%s)",
        L"file time out of range");
    return false;
  }
  // Whole milliseconds, as the conversion through a calendar time keeps them.
  std::int64_t ms = static_cast<std::int64_t>(*time / 10000);
  // File times count 100 ns steps from 1601, results count days from 1899-12-30. The file time for
  // 1970-01-01, 116444736000000000, gives 25569.0; times before 1899-12-30 come out negative.
  constexpr std::int64_t kMsFrom1601To1899 = 109205LL * 86400000LL;  // 1601-01-01 to 1899-12-30
  double days = static_cast<double>(ms - kMsFrom1601To1899) / 86400000.0;
  // The result pointer may be null when only the range check is wanted.
  if (result) *result = days;
  return true;
}

// ---- version resources

bool ParseVersionBlock(const std::uint8_t* data, std::size_t size, TVI_StringFIBs& tables) {
  // The return value is true on every path; an unreadable block shows only as empty tables.
  tables.clear();
  if (!data || size == 0) return true;
  VersionNode root;
  std::size_t end = 0;
  if (!ReadNode(data, 0, size, root, end, 0)) return true;
  for (const auto& child : root.children) {
    // This comparison is case-sensitive, unlike the lookup in QueryVersionValue.
    if (child.key != L"StringFileInfo") continue;
    for (const auto& table : child.children) {
      TVI_Items& items = tables[table.key];
      for (const auto& entry : table.children) {
        // Takes the smaller of the two because valueLength may count bytes: for type 0 with 10
        // bytes, size / 2 gives the right 5 characters. It also covers a value cut short at the
        // block's end.
        std::size_t chars = std::min<std::size_t>(entry.valueLength, entry.value.size() / 2);
        items[entry.key] = Platform::FromUtf16LE(entry.value.data(), chars * 2);
      }
    }
  }
  return true;
}

// Walks the parsed tree along a backslash-separated path and copies out the value found there. On
// failure value and length keep their former contents. The tree is parsed anew on each call.
bool QueryVersionValue(const std::vector<std::uint8_t>& block, const std::wstring& subBlock,
                       std::vector<std::uint8_t>& value, std::uint32_t& length) {
  VersionNode root;
  if (!ReadTree(block, root)) return false;
  const VersionNode* node = &root;
  std::wstring part;
  // Moves node to the first child whose name matches without regard to case, and leaves it in
  // place when none does.
  auto descend = [&](const std::wstring& name) {
    for (const auto& child : node->children) {
      if (Platform::CompareNoCase(child.key, name) == 0) {
        node = &child;
        return true;
      }
    }
    return false;
  };
  // The added backslash flushes the last name. Empty names are skipped, so leading or doubled
  // backslashes do no harm.
  for (wchar_t ch : subBlock + L"\\") {
    if (ch != L'\\') {
      part.push_back(ch);
      continue;
    }
    if (!part.empty() && !descend(part)) return false;
    part.clear();
  }
  // A block that exists but has no value is reported as not found.
  if (node->value.empty()) return false;
  value = node->value;
  // Characters, terminator included, for a text block; bytes for a binary one.
  length = node->type == 1 ? static_cast<std::uint32_t>(node->value.size() / 2)
                           : static_cast<std::uint32_t>(node->value.size());
  return true;
}

std::vector<std::uint8_t> BuildVersionResource(const TVersionResourceData& data) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> fixed = FixedBytes(data.fixed);
  // The callbacks run inside AppendNode, before it patches the length, so each parent's length
  // covers everything nested in it.
  AppendNode(out, L"VS_VERSION_INFO", 0, fixed, static_cast<std::uint16_t>(fixed.size()),
             [&](auto& o) {
               AppendNode(o, L"StringFileInfo", 1, {}, 0, [&](auto& o2) {
                 for (const auto& table : data.tables) {
                   // Named, not bound: older clang cannot capture structured bindings in a lambda.
                   const auto& strings = table.second;
                   AppendNode(o2, table.first, 1, {}, 0, [&](auto& o3) {
                     for (const auto& [key, text] : strings) {
                       std::string bytes = Platform::ToUtf16LE(text);
                       std::vector<std::uint8_t> value(bytes.begin(), bytes.end());
                       // The two zero bytes end the text and count in its length: "QRB" takes 8
                       // bytes and is stored with length 4.
                       value.push_back(0);
                       value.push_back(0);
                       AppendNode(o3, key, 1, value, static_cast<std::uint16_t>(value.size() / 2),
                                  [](auto&) {});
                     }
                   });
                 }
               });
               AppendNode(o, L"VarFileInfo", 1, {}, 0, [&](auto& o2) {
                 std::vector<std::uint8_t> pairs;
                 for (auto [language, codePage] : data.translations) {
                   // Language first, then code page, as GetVersionValues reads them back: 0x0409
                   // and 0x04B0 become 09 04 B0 04.
                   for (std::uint16_t w : {language, codePage}) {
                     pairs.push_back(static_cast<std::uint8_t>(w & 0xFF));
                     pairs.push_back(static_cast<std::uint8_t>(w >> 8));
                   }
                 }
                 AppendNode(o2, L"Translation", 0, pairs, static_cast<std::uint16_t>(pairs.size()),
                            [](auto&) {});
               });
             });
  return out;
}

std::uint32_t PackFileVersion(const VS_FIXEDFILEINFO& f, bool masked) {
  std::uint32_t a = f.dwFileVersionMS >> 16, b = f.dwFileVersionMS & 0xFFFF;
  std::uint32_t c = f.dwFileVersionLS >> 16, d = f.dwFileVersionLS & 0xFFFF;
  if (masked) return (a & 0xFF) << 24 | (b & 0xFF) << 16 | (c & 0xFF) << 8 | (d & 0xFF);
  return (a << 24) + (b << 16) + (c << 8) + d;
}

std::vector<std::uint8_t> LoadVersionResource(const std::wstring& fileName) {
  std::error_code ec;
  std::filesystem::path path(Narrow(fileName));
  // Compares the files themselves rather than their names, so a link to the running executable is
  // accepted as well. Any error, such as a missing file, gives an empty block.
  if (fileName.empty() || !std::filesystem::equivalent(path, "/proc/self/exe", ec) || ec) return {};
  return OwnVersionResource(
      Wide(std::filesystem::read_symlink("/proc/self/exe", ec).filename().string()));
}

// The caller owns the returned descriptor and must close it; -1 covers a failed open as well as
// anything that is not a regular file.
int OpenRegularFileForReading(const std::filesystem::path& path) {
  // Non-blocking, so that a named pipe without a writer cannot hold the open; what is no
  // regular file is closed again at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  // Checked on the open descriptor, so the answer holds for the very file that will be read, even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Non-blocking mode was needed only for the open; later reads get an ordinary descriptor.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool ReadRegularFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                     std::size_t limit) {
  bytes.clear();
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return false;
  bool ok = true;
  std::uint8_t block[65536];
  while (bytes.size() < limit) {
    // Never asks for more than is left, so bytes cannot grow past the limit.
    const std::size_t want = std::min(sizeof block, limit - bytes.size());
    const ssize_t n = ::read(fd, block, want);
    // A signal interrupted the read before any data arrived; it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    // After a read error the result is false, yet bytes keeps what was read up to then. Reaching
    // the end of the file early is no error.
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.insert(bytes.end(), block, block + n);
  }
  ::close(fd);
  return ok;
}

// ---- TFileInfoProvider

TFileInfoProvider::TFileInfoProvider(const std::wstring& fileName) : fileName_(fileName) {
  Construct(nullptr);
}

TFileInfoProvider::TFileInfoProvider(const std::wstring& fileName,
                                     std::vector<std::uint8_t> versionBlock)
    : fileName_(fileName) {
  // The pointer is valid only during this call; LoadVersionInfo copies the block.
  Construct(&versionBlock);
}

void TFileInfoProvider::Construct(const std::vector<std::uint8_t>* givenBlock) {
  std::error_code ec;
  // A given version block does not help here: without an existing file nothing is loaded.
  if (fileName_.empty() || !std::filesystem::exists(std::filesystem::path(Narrow(fileName_)), ec)) {
    status = kFIR_NoFile;
    return;
  }
  status = OpenFile();
  if (status == kFIR_OpenFailed) return;
  // The results of the size and time reads are not kept, so a failure in either does not show in
  // status.
  ReadFileSize();
  ReadFileTimes();
  // Closed before the version step, which works from the name or the given block and not from the
  // descriptor.
  status = CloseFile();
  // A missing version block does not change status; it shows only in the flags.
  LoadVersionInfo(givenBlock);
}

std::int32_t TFileInfoProvider::OpenFile() {
  fd_ = OpenRegularFileForReading(std::filesystem::path(Narrow(fileName_)));
  return fd_ < 0 ? kFIR_OpenFailed : kFIR_Success;
}

std::int32_t TFileInfoProvider::ReadFileSize() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return kFIR_SizeFailed;
  fileSize_ = st.st_size;
  return kFIR_Success;
}

std::int32_t TFileInfoProvider::ReadFileTimes() {
  struct statx sx {};
  // The empty path together with AT_EMPTY_PATH makes statx report on the open descriptor itself.
  if (fd_ < 0 || ::statx(fd_, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME | STATX_CTIME, &sx) != 0)
    return kFIR_TimesFailed;
  auto toFileTime = [](const struct statx_timestamp& ts) -> TFileTime {
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
    // Seconds are moved to the 1601 epoch and turned into 100 ns steps: second 0 of 1970 becomes
    // 116444736000000000.
    return static_cast<TFileTime>((ts.tv_sec + kSecondsFrom1601To1970) * 10000000LL +
                                  ts.tv_nsec / 100);
  };
  // Without a birth time the file system reports, the last status change stands in for it.
  TFileTime created = toFileTime((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
  TFileTime written = toFileTime(sx.stx_mtime);
  FileTimeToDateTime(&created, &creationTime_);
  FileTimeToDateTime(&written, &lastWriteTime_);
  timeFlags_ |= 3;
  return kFIR_Success;
}

std::int32_t TFileInfoProvider::CloseFile() {
  if (fd_ < 0) return kFIR_CloseFailed;
  int rc = ::close(fd_);
  // Cleared even when close reports an error, since Linux has released the descriptor by then and
  // closing it again could hit another file.
  fd_ = -1;
  return rc == 0 ? kFIR_Success : kFIR_CloseFailed;
}

std::int32_t TFileInfoProvider::LoadVersionInfo(const std::vector<std::uint8_t>* givenBlock) {
  versionBlock_.clear();
  flags_ = 0;
  versionBlock_ = givenBlock ? *givenBlock : LoadVersionResource(fileName_);
  if (versionBlock_.empty()) return kFIR_NoVersionInfo;
  // Bit 0 says that a block exists, even if none of the values below is found in it.
  flags_ = 1;
  for (int i = 0; i < 6; ++i) {
    if (GetVersionValues(&valueLists_[i], kValueKeys[i], true) == kFIR_Success)
      flags_ |= kValueFlags[i];
  }
  if (LoadFixedFileInfo() == kFIR_Success) flags_ |= 1u << 6;
  return kFIR_Success;
}

std::int32_t TFileInfoProvider::LoadFixedFileInfo() {
  if (versionBlock_.empty()) return kFIR_NoVersionInfo;
  std::vector<std::uint8_t> value;
  std::uint32_t length = 0;
  // The length check in FixedFromBytes comes before any assignment, so fixed_ is replaced only by
  // a complete record.
  if (!QueryVersionValue(versionBlock_, L"\\", value, length) || !FixedFromBytes(value, fixed_))
    return kFIR_NoBlock;
  return kFIR_Success;
}

bool TFileInfoProvider::ParseVersionBlock() {
  // Parsed on first need and then kept; only the fallback in GetVersionValues uses the tables.
  if (parsed_) return parseResult_;
  parsed_ = true;
  parseResult_ =
      Qrbutil_ns::ParseVersionBlock(versionBlock_.data(), versionBlock_.size(), stringTables_);
  return parseResult_;
}

std::int32_t TFileInfoProvider::GetVersionValues(std::vector<std::wstring>* list,
                                                 const std::wstring& key, bool clear) {
  if (versionBlock_.empty()) return kFIR_NoVersionInfo;
  if (!list) return kFIR_Failed;
  // Cleared before the lookup, so a failed query leaves an empty list and not old lines.
  if (clear) list->clear();
  std::vector<std::uint8_t> translation;
  std::uint32_t length = 0;
  // The translation pairs drive the search; without them no string is returned, even if string
  // tables exist.
  if (!QueryVersionValue(versionBlock_, L"\\VarFileInfo\\Translation", translation, length))
    return kFIR_NoVersionInfo;
  std::int32_t result = kFIR_Failed;
  // Each pair takes four bytes, and an incomplete one at the end is ignored.
  for (std::size_t i = 0; i + 4 <= translation.size(); i += 4) {
    std::uint16_t language = Word(&translation[i]);
    std::uint16_t codePage = Word(&translation[i + 2]);
    // The lower-case digits still find a table named "040904B0", because the path lookup ignores
    // case.
    std::wstring path =
        Platform::FormatW(L"\\StringFileInfo\\%04x%04x\\%s", language, codePage, key.c_str());
    std::vector<std::uint8_t> value;
    std::uint32_t chars = 0;
    if (QueryVersionValue(versionBlock_, path, value, chars) && chars > 0) {
      std::wstring text = TextOf(value);
      // Passed as a C string, so the text ends at its first zero and the stored terminator does
      // not reach the line.
      list->push_back(Platform::FormatW(L"%s(L: 0x%04X CP: 0x%04X);%s", key.c_str(), language,
                                        codePage, text.c_str()));
      result = kFIR_Success;
      continue;
    }
    // The translation names no table with this key; fall back to any table that has it.
    ParseVersionBlock();
    if (stringTables_.empty()) {
      result = kFIR_NoBlock;
      continue;
    }
    for (const auto& [tableName, items] : stringTables_) {
      auto found = items.find(key);
      if (found == items.end()) continue;
      // A table name is four hex digits of language and four of code page. The line thus carries
      // the table's own codes, not those of the translation.
      std::wstring lang = tableName.substr(0, 4),
                   page = tableName.size() > 4 ? tableName.substr(4, 4) : std::wstring();
      list->push_back(Platform::FormatW(L"%s(L: 0x%s CP: 0x%s);%s", key.c_str(), lang.c_str(),
                                        page.c_str(), found->second.c_str()));
      result = kFIR_Success;
      // One line per translation is enough, so the first table with the key wins.
      break;
    }
  }
  return result;
}

std::int32_t TFileInfoProvider::GetFixedFileVersion(std::uint8_t version[4]) {
  if (!(flags_ & 1)) return kFIR_NoVersionInfo;
  if (!(flags_ & (1u << 6))) return kFIR_NoBlock;
  version[3] = static_cast<std::uint8_t>(fixed_.dwFileVersionMS >> 16);
  version[2] = static_cast<std::uint8_t>(fixed_.dwFileVersionMS);
  version[1] = static_cast<std::uint8_t>(fixed_.dwFileVersionLS >> 16);
  version[0] = static_cast<std::uint8_t>(fixed_.dwFileVersionLS);
  return kFIR_Success;
}

std::int32_t TFileInfoProvider::GetFileInfos(TFileInfos& infos) {
  std::size_t slash = fileName_.find_last_of(L'/');
  // The folder keeps its trailing slash, so filePath + fileName gives the original name again.
  infos.fileName = slash == std::wstring::npos ? fileName_ : fileName_.substr(slash + 1);
  infos.filePath = slash == std::wstring::npos ? std::wstring() : fileName_.substr(0, slash + 1);
  infos.size = fileSize_;
  infos.created = creationTime_;
  infos.modified = lastWriteTime_;
  infos.language = 0;
  infos.codePage = 0;
  // Only the first line of a list is used; further translations are left out.
  auto first = [&](int index) {
    return valueLists_[index].empty() ? std::wstring() : ValuePart(valueLists_[index][0]);
  };
  if (flags_ & kValueFlags[0]) {
    infos.versionInfos.FileVersion = first(0);
    // The flag is set only after a line was added, so element 0 exists.
    std::wstring name = NamePart(valueLists_[0][0]);
    unsigned language = 0, codePage = 0;
    std::size_t l = name.find(L"L: 0x"), c = name.find(L"CP: 0x");
    if (l != std::wstring::npos)
      language = static_cast<unsigned>(std::wcstoul(name.c_str() + l + 5, nullptr, 16));
    if (c != std::wstring::npos)
      codePage = static_cast<unsigned>(std::wcstoul(name.c_str() + c + 6, nullptr, 16));
    infos.language = static_cast<std::uint16_t>(language);
    infos.codePage = static_cast<std::uint16_t>(codePage);
  }
  // Without its flag a field is not assigned and keeps what the caller had in it.
  if (flags_ & kValueFlags[1]) infos.versionInfos.ProductVersion = first(1);
  if (flags_ & kValueFlags[2]) infos.versionInfos.InternalName = first(2);
  if (flags_ & kValueFlags[3]) infos.versionInfos.ProductName = first(3);
  if (flags_ & kValueFlags[4]) infos.versionInfos.Comments = first(4);
  if (flags_ & kValueFlags[5]) infos.versionInfos.FileDescription = first(5);
  return kFIR_Success;
}

std::vector<std::wstring> SplitTextLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\r' && text[i] != L'\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR followed by LF counts as one break, while two LFs enclose an empty line: "a\r\n\nb" gives
    // "a", "" and "b".
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    start = i + 1;
  }
  // Only an unfinished last line is added here; a text that ends in a break gets no extra empty
  // line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::wstring DecodeTextFileBytes(const std::vector<std::uint8_t>& bytes) {
  const char* data = reinterpret_cast<const char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return Platform::FromUtf8(std::string_view(data + 3, size - 3));
  }
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    return Platform::FromUtf16LE(data + 2, size - 2);
  }
  if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    std::string swapped(data + 2, size - 2);
    // Brings big-endian pairs into little-endian order; an odd last byte stays where it is.
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    return Platform::FromUtf16LE(swapped.data(), swapped.size());
  }
  // Text without a mark is taken as Windows-1252, so unmarked UTF-8 decodes correctly only for its
  // ASCII characters.
  return Platform::FromCp1252(std::string_view(data, size));
}

bool ReadTextFileLines(const std::filesystem::path& path, std::vector<std::wstring>& lines) {
  std::vector<std::uint8_t> bytes;
  // On failure lines keeps its former contents, even when part of the file was read.
  if (!ReadRegularFile(path, bytes)) return false;
  lines = SplitTextLines(DecodeTextFileBytes(bytes));
  return true;
}

}  // namespace Qrbutil_ns

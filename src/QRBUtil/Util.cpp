#include "QRBUtil/Util.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbutil_ns {

namespace {

constexpr wchar_t kAlphanumeric[] =
    L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::filesystem::path ToPath(const std::wstring& name) {
  return std::filesystem::path(Platform::ToUtf8(name));
}

}  // namespace

std::int32_t ReverseBytes(void* buffer, std::int32_t length) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  for (std::int32_t i = 0; i < length / 2; ++i) std::swap(bytes[i], bytes[length - 1 - i]);
  return length / 2;
}

std::wstring RemoveNonAlphanumeric(const std::wstring& text) {
  return FilterChars(text, kAlphanumeric, L'\0');
}

std::wstring RemoveNonAlphanumeric(const wchar_t* text) {
  return text ? RemoveNonAlphanumeric(std::wstring(text)) : std::wstring();
}

std::wstring FilterChars(const std::wstring& text, const std::wstring& allowed,
                         wchar_t replacement) {
  std::wstring result;
  result.reserve(text.size());
  for (wchar_t ch : text) {
    if (allowed.find(ch) != std::wstring::npos) {
      result += ch;
    } else if (replacement != L'\0') {
      result += replacement;
    }
  }
  return result;
}

void StreamToHexText(Platform::Stream* stream, std::wstring& text, std::uint32_t count) {
  if (!stream) return;
  const std::int64_t size = stream->Size();
  const std::int64_t n = (count != 0 && count < size) ? std::int64_t{count} : size;
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  text.reserve(text.size() + static_cast<std::size_t>(n) * 2);
  for (std::int64_t i = 0; i < n; ++i) {
    std::uint8_t byte = 0;
    stream->ReadBuffer(&byte, 1);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
}

void HexTextToStream(std::wstring& text, Platform::Stream* stream) {
  text = Platform::ToLower(text);
  if (!stream) return;
  std::vector<std::uint8_t> bytes;
  bool insideQuotes = false;
  std::uint8_t highPart = 0;
  std::uint32_t digitCounter = 1;
  for (wchar_t ch : text) {
    if (ch == L'\'') {
      insideQuotes = !insideQuotes;
      continue;
    }
    if (insideQuotes) {
      bytes.push_back(static_cast<std::uint8_t>(ch & 0xFF));
      continue;
    }
    if (ch == L' ') continue;
    std::uint8_t value = 0;
    if (ch >= L'a' && ch <= L'f') {
      value = static_cast<std::uint8_t>(ch - L'a' + 10);
    } else if (ch >= L'0' && ch <= L'9') {
      value = static_cast<std::uint8_t>(ch - L'0');
    }
    if (digitCounter % 2 == 1) {
      highPart = static_cast<std::uint8_t>(value << 4);
    } else {
      bytes.push_back(static_cast<std::uint8_t>(highPart + value));
      highPart = 0;
    }
    ++digitCounter;
  }
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), bytes.size());
}

std::wstring IPToString(std::uint32_t value) {
  return Platform::FormatW(L"%d.%d.%d.%d", static_cast<int>(value >> 24),
                           static_cast<int>((value >> 16) & 0xFF),
                           static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
}

const char* IPToCharBuffer(std::uint32_t value) {
  static char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", value >> 24, (value >> 16) & 0xFF,
                (value >> 8) & 0xFF, value & 0xFF);
  return buffer;
}

const wchar_t* IPToWideBuffer(std::uint32_t value) {
  static wchar_t buffer[16];
  const std::wstring text = IPToString(value);
  const std::size_t n = std::min(text.size(), std::size(buffer) - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = L'\0';
  return buffer;
}

bool IPToText(std::uint32_t value, std::wstring& result) {
  result = IPToString(value);
  return true;
}

namespace {

// One "%u" conversion: blanks, an optional sign, decimal digits. Too large a number reads as
// the largest value, a negative one wraps, as the C scanners do.
bool ScanUnsigned(const std::wstring& text, std::size_t& i, std::uint32_t& out) {
  while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  if (i >= text.size() || text[i] < L'0' || text[i] > L'9') return false;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - L'0');
    if (magnitude > 0xFFFFFFFFull) {
      overflow = true;
      magnitude = 0xFFFFFFFFull;
    }
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  out = overflow ? 0xFFFFFFFFu : (negative ? 0u - bits : bits);
  return true;
}

}  // namespace

bool StringToIP(const std::wstring& text, std::uint32_t* value) {
  if (!value) return false;
  std::uint32_t parts[4] = {4095, 4095, 4095, 4095};
  std::size_t i = 0;
  for (int n = 0; n < 4; ++n) {
    if (n > 0) {
      if (i >= text.size() || text[i] != L'.') return false;
      ++i;
    }
    if (!ScanUnsigned(text, i, parts[n])) return false;
  }
  for (std::uint32_t part : parts) {
    if (part >= 256) return false;
  }
  *value = parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
  return true;
}

std::wstring FormatIPAddress(std::uint32_t address) { return IPToString(address); }

std::uint32_t ParseIPAddress(const std::wstring& text) {
  std::uint32_t address = 0;
  std::size_t i = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && (i >= text.size() || text[i++] != L'.')) return 0;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && digits < 4; ++i, ++digits)
      value = value * 10 + static_cast<std::uint32_t>(text[i] - L'0');
    if (digits == 0 || digits > 3 || value > 255) return 0;
    address = address << 8 | value;
  }
  return i == text.size() ? address : 0;
}

bool FileCopy(const std::wstring& source, const std::wstring& destination) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  const std::filesystem::path sourcePath = ToPath(source);
  const std::filesystem::path destinationPath = ToPath(destination);
  std::error_code ec;
  // Only a regular file is a source: a pipe or a device would hold the copy forever.
  const int in = OpenRegularFileForReading(sourcePath);
  if (in < 0) {
    log.PrintMessage(0x2002, L"FileCopy Failed: Could not open source file %s", source.c_str());
    return false;
  }
  struct SourceCloser {
    int fd;
    ~SourceCloser() { ::close(fd); }
  } closer{in};
  // A folder in the way is never replaced: only a file is.
  if (std::filesystem::is_directory(destinationPath, ec)) {
    log.PrintMessage(0x2002, L"FileCopy Failed: Could not remove existing destination file %s",
                     destination.c_str());
    return false;
  }
  // The copy is written beside the destination and renamed over it once complete, so that a
  // failure (a full disk) leaves no partial file and an earlier destination as it was.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path temp =
      destinationPath.parent_path() /
      ("." + destinationPath.filename().string() + "." + std::to_string(::getpid()) + "-" +
       std::to_string(counter.fetch_add(1)) + ".tmp");
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    log.PrintMessage(0x2002, L"FileCopy Failed: Could not open destination file %s",
                     destination.c_str());
    return false;
  }
  std::vector<std::uint8_t> block(32768);
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(in, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      break;
    }
    if (got == 0) break;
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(got)) {
      const ssize_t n = ::write(out, block.data() + done, static_cast<std::size_t>(got) - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (error) break;
  }
  if (!error && ::fsync(out) != 0) error = errno;
  if (::close(out) != 0 && !error) error = errno;
  if (!error && ::rename(temp.c_str(), destinationPath.c_str()) != 0) error = errno;
  if (error) {
    std::filesystem::remove(temp, ec);
    log.PrintMessage(0x2002, L"FileCopy Failed: %s: %s", destination.c_str(),
                     Platform::FromUtf8(std::strerror(error)).c_str());
    return false;
  }
  return true;
}

std::int32_t FourCCToInt(const std::string& code) {
  std::uint32_t r = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    r <<= 8;
    // Signed bytes, so codes above 0x7F borrow from the byte above.
    if (i < code.size())
      r += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(code[i])));
  }
  return static_cast<std::int32_t>(r);
}

std::wstring IntToFourCC(std::int32_t code) {
  const auto bits = static_cast<std::uint32_t>(code);
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<char>((bits >> (24 - 8 * i)) & 0xFF);
    text[static_cast<std::size_t>(i)] = byte == '\0' ? ' ' : byte;
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::wstring();
  const std::size_t last = text.find_last_not_of(' ');
  return Platform::FromCp1252(std::string_view(text).substr(first, last - first + 1));
}

bool IsSingleBit(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

UserNameLookupResult LookUpAccountUserName() {
  UserNameLookupResult result;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  int error;
  while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
    if (buffer.size() >= (1u << 20)) {
      result.status = UserNameStatus::TooLong;
      result.error = error;
      return result;
    }
    buffer.resize(buffer.size() * 2);
  }
  if (error != 0 || !found) {
    result.status = UserNameStatus::Failed;
    result.error = error;
    return result;
  }
  std::string name;
  if (found->pw_gecos) {
    name = found->pw_gecos;
    name = name.substr(0, name.find(','));
  }
  if (name.empty() && found->pw_name) name = found->pw_name;
  if (name.empty()) {
    result.status = UserNameStatus::NotAvailable;
    return result;
  }
  result.name = Platform::FromUtf8(name);
  // The name was asked for into 256 characters.
  result.status = result.name.size() > 255 ? UserNameStatus::TooLong : UserNameStatus::Found;
  if (result.status != UserNameStatus::Found) result.name.clear();
  return result;
}

std::wstring GetCurrentUserName() { return GetCurrentUserName(&LookUpAccountUserName); }

std::wstring GetCurrentUserName(UserNameLookup lookup) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  std::wstring name = L"NO User";
  const UserNameLookupResult found = lookup ? lookup() : UserNameLookupResult{};
  switch (found.status) {
    case UserNameStatus::Found:
      log.PrintMessage(0x105, L"GetUserNameW- Got username from system. %s; Res: 0x%08x",
                       found.name.c_str(), static_cast<unsigned>(found.error));
      return found.name;
    case UserNameStatus::TooLong:
      log.PrintMessage(0x103, L"GetUserNameW - Got no username from system. User Name is to long!");
      break;
    case UserNameStatus::NotAvailable:
      log.PrintMessage(0x103,
                       L"GetUserNameW - Got no username from system. User Name not availabl in "
                       L"requested format!");
      break;
    case UserNameStatus::Failed:
      log.PrintWin32Error(0x103, L"Got no username from system!",
                          static_cast<std::uint32_t>(found.error));
      break;
  }
  const char* environment = std::getenv("USERNAME");
  // The variable was read into 1,024 characters: an empty or longer value gives nothing.
  if (environment && environment[0] != '\0' && std::strlen(environment) < 1024) {
    name = Platform::FromUtf8(environment);
    log.PrintMessage(0x105, L"Got username from environment: %s", name.c_str());
  }
  return name;
}

}  // namespace Qrbutil_ns

/*
 * Moves pending log lines into numbered log files and writes separate dump files as UTF-8. Flush
 * either signals the watchdog or calls SaveStrings, which gets a file with room from
 * GetCurrentLogFile, encodes the text and appends it. The pending text in the shared State is
 * exchanged under fileLock, and text that could not be written returns to it for the next attempt.
 */
#include "QRBUtil/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBUtil/InfoFormatterState.h"

namespace Qrbinfo_ns {

namespace {

// 52,428,800 bytes. The size is checked before a batch is appended, so a file may end up larger by
// that batch.
constexpr std::int64_t kMaxLogFileSize = 50LL * 1048576;
const wchar_t* const kDashLine = L"\n----------------------------------------------------------\n";

std::filesystem::path ToPath(const std::wstring& path) {
  return std::filesystem::path(Platform::ToUtf8(path));
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  // write may accept only part of the bytes, so the loop goes on from where it stopped. Empty
  // input succeeds without a call, as with the empty CP1252 preamble.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Appends to the file, creating it with the byte-order mark when it does not exist yet.
bool AppendToLogFile(const std::wstring& path, LogTextEncoding encoding, const std::string& bytes) {
  const std::string file = Platform::ToUtf8(path);
  std::error_code ec;
  if (!std::filesystem::exists(ToPath(path), ec)) {
    // O_EXCL lets just one creator succeed. If the file appeared after the exists check, EEXIST
    // leads on to the append below and no second byte-order mark is written.
    const int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (created >= 0) {
      const std::string_view preamble = LogEncodingPreamble(encoding);
      const bool ok = WriteAll(created, std::string(preamble));
      ::close(created);
      if (!ok) return false;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, bytes);
  // An error reported by close also counts as a failed write. The descriptor is closed in either
  // case because close is evaluated first.
  return ::close(fd) == 0 && ok;
}

}  // namespace

std::string_view LogEncodingPreamble(LogTextEncoding encoding) {
  switch (encoding) {
    // The view points at a literal, so it stays valid after the return.
    case LogTextEncoding::kUtf8: return std::string_view("\xEF\xBB\xBF", 3);
    case LogTextEncoding::kUtf16LE: return std::string_view("\xFF\xFE", 2);
    case LogTextEncoding::kUtf16BE: return std::string_view("\xFE\xFF", 2);
    case LogTextEncoding::kAnsi1252: return std::string_view();
  }
  return std::string_view();
}

std::string EncodeLogText(LogTextEncoding encoding, std::wstring_view text) {
  switch (encoding) {
    case LogTextEncoding::kUtf8: return Platform::ToUtf8(text);
    case LogTextEncoding::kUtf16LE: return Platform::ToUtf16LE(text);
    case LogTextEncoding::kUtf16BE: {
      std::string bytes = Platform::ToUtf16LE(text);
      // Swaps each byte pair: U+0041 comes as 41 00 and leaves as 00 41. The bound i + 1 also
      // copes with empty text.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
      return bytes;
    }
    case LogTextEncoding::kAnsi1252: return Platform::ToCp1252(text);
  }
  return std::string();
}

void TQRBInfoFormatter::Flush() {
  State& st = *state_;
  if (st.logBaseName.empty()) return;
  std::lock_guard lock(st.fileLock);
  if (st.watchdog) st.watchdog->SetEvent();
  else SaveStrings();
}

void TQRBInfoFormatter::SaveStrings() {
  State& st = *state_;
  if (st.logBaseName.empty()) return;
  {
    std::lock_guard lock(st.fileLock);
    if (st.pendingLines.empty()) return;
  }
  const std::wstring path = GetCurrentLogFile();
  std::wstring text;
  {
    std::lock_guard lock(st.fileLock);
    // The swap leaves an empty buffer for new lines, so those arriving during the write are not
    // mixed into this batch.
    text.swap(st.pendingLines);
    st.retainedChars = 0;
  }
  if (text.empty()) return;

  // Without conversion the encoding is UTF-16LE, which is also what EncodeLogText gives.
  const bool written =
      !path.empty() && AppendToLogFile(path, st.encoding, EncodeLogText(st.encoding, text));

  std::lock_guard lock(st.fileLock);
  if (written) {
    st.writeFailureReported = false;
    return;
  }
  // Keep the lines for the next cycle rather than lose them; the oldest go first when the
  // failure lasts. Reported once per failure.
  if (!st.writeFailureReported) {
    Platform::DebugOutput(L"TQRBInfoFormatter::SaveStrings Unable to write to Log File!");
    st.writeFailureReported = true;
  }
  // The failed text is older, so it goes in front of the lines added meanwhile.
  text += st.pendingLines;
  if (text.size() > kMaxRetainedLogChars) {
    // Cuts after a newline so the kept text starts with a whole line. With a limit of 10 and 15
    // characters, the search starts at 5; a newline at 7 gives a cut of 8 and keeps 7 characters.
    // Without a newline exactly 10 remain.
    std::size_t cut = text.find(L'\n', text.size() - kMaxRetainedLogChars);
    cut = cut == std::wstring::npos ? text.size() - kMaxRetainedLogChars : cut + 1;
    text.erase(0, cut);
  }
  st.pendingLines.swap(text);
  st.retainedChars = st.pendingLines.size();
}

std::wstring TQRBInfoFormatter::GetCurrentLogFile() {
  State& st = *state_;
  std::error_code ec;
  if (st.fileNumber >= 100) {
    // Drops twenty old numbers: at file number 100 these are 0 to 19, at 101 they are 1 to 20.
    // Errors, such as a file already gone, are ignored.
    for (int n = st.fileNumber - 100; n <= st.fileNumber - 81; ++n) {
      std::filesystem::remove(ToPath(st.programFolder + GetLogFileName(n)), ec);
    }
  }
  const std::uint32_t deadline = st.clock.tickCountMs() + 1000;
  for (;;) {
    const std::wstring path = st.programFolder + GetLogFileName(st.fileNumber);
    if (!std::filesystem::exists(ToPath(path), ec)) return path;
    // A size that cannot be read makes the file unusable: try the next number.
    const std::int64_t size = GetLogFileSize(path);
    if (size >= 0 && size <= kMaxLogFileSize) return path;
    ++st.fileNumber;
    // The signed difference stays correct when the 32-bit tick count wraps. After about a second
    // of full or unusable files the empty path makes SaveStrings keep its lines.
    if (static_cast<std::int32_t>(st.clock.tickCountMs() - deadline) >= 0) return std::wstring();
  }
}

std::wstring TQRBInfoFormatter::GetLogFileName(int number) {
  State& st = *state_;
  const Platform::LocalDateTime now = st.clock.now();
  const std::wstring date = Platform::FormatW(L"%04d-%02d-%02d", now.year, now.month, now.day);
  // Only the low 16 bits of the process id are used: 70000 appears as 4464.
  return Platform::FormatW(L"%s-%s-%04d-%04d.log", st.logBaseName.c_str(), date.c_str(), number,
                           static_cast<int>(st.processId & 0xFFFF));
}

std::int64_t TQRBInfoFormatter::GetLogFileSize(const std::wstring& path) {
  std::error_code ec;
  const std::filesystem::path file = ToPath(path);
  if (!std::filesystem::is_regular_file(file, ec)) return -1;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return -1;
  return static_cast<std::int64_t>(size);
}

void TQRBInfoFormatter::WriteDumpFile(const std::wstring& text) {
  State& st = *state_;
  // At most sixteen calls per State get past this line.
  if (st.dumpCount++ >= 16) return;

  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::wstring name = Platform::FromUtf8(exe.filename().string());
  const std::wstring upper = Platform::ToUpper(name);
  // Searching the upper-case copy ignores case; the offset is then applied to the original name,
  // so both need equal length.
  const std::size_t ext = upper.find(L".EXE");
  if (ext != std::wstring::npos) name.erase(ext, 4);
  const std::wstring path = st.programFolder + name + Platform::FormatW(L"-%u.DMP", st.processId);

  std::FILE* file = std::fopen(Platform::ToUtf8(path).c_str(), "a");
  if (!file) {
    Platform::DebugOutput(text);
    return;
  }
  std::wstring out;
  // The counter was already raised above, so 1 means the first dump, which alone carries the
  // application header.
  if (st.dumpCount == 1) {
    out += kDashLine;
    out += L"\nApplication infos";
    out += kDashLine;
    const std::wstring version = Platform::FormatW(L"%s %s", kQRBProductName, kQRBProductVersion);
    out += Platform::FormatW(L"\n\n[AppPath] %s\n\nVersion data:\n%s\n",
                             Platform::FromUtf8(exe.string()).c_str(), version.c_str());
  }
  out += kDashLine;
  out += GetTimeStamp(0, false);
  out += L"\n";
  out += text;
  const std::string bytes = Platform::ToUtf8(out);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace Qrbinfo_ns

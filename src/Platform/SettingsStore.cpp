/*
 * Keeps a tree of named, typed values in one text file and a cached copy of it in memory. Reads
 * take the store's mutex and call Refresh, which parses the file again only when its stamp differs
 * from the remembered one, then answer from the cached map. Changes go as a callback to Update,
 * which takes a file lock, re-reads the file, lets the callback edit a copy and has Commit write
 * it and rename it into place. Parse and Serialize must change together, since each file written
 * is read back later.
 */
#include "Platform/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "Platform/DebugSink.h"
#include "Platform/Text.h"

namespace Platform {

SettingsValue SettingsValue::FromString(std::wstring text) {
  SettingsValue v;
  v.kind = SettingsValueKind::String;
  v.text = std::move(text);
  return v;
}

SettingsValue SettingsValue::FromNumber(std::uint32_t number) {
  SettingsValue v;
  v.kind = SettingsValueKind::Number;
  v.number = number;
  return v;
}

SettingsValue SettingsValue::FromBinary(std::vector<std::uint8_t> bytes) {
  SettingsValue v;
  v.kind = SettingsValueKind::Binary;
  v.bytes = std::move(bytes);
  return v;
}

// The parsed keys and the file's stamp are members of SettingsStore::Impl, a type with linkage, so
// their namespace has a name.
namespace SettingsStoreState {

// Values are found by a linear search without case. Replacing one keeps its place and first
// spelling; a new one goes to the end.
struct KeyNode {
  std::wstring path;                                           // as first spelled
  std::vector<std::pair<std::wstring, SettingsValue>> values;  // in creation order
};

// Keys by their upper-cased path, so that the file lists them in a stable order.
using KeyMap = std::map<std::wstring, KeyNode>;

}  // namespace SettingsStoreState

namespace {

using namespace SettingsStoreState;

// Pushes only non-empty parts, so leading, trailing and doubled separators vanish. An empty key,
// or one of separators alone, gives no parts, which stands for the root.
std::vector<std::wstring> SplitKey(std::wstring_view key) {
  std::vector<std::wstring> parts;
  std::wstring part;
  for (wchar_t ch : key) {
    if (ch == L'\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(ch);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// A count past the end takes all parts, so callers pass SIZE_MAX for the whole path. Parts A, B, C
// with count 2 give A\B. Splitting and rejoining yields the normal form behind the map keys.
std::wstring JoinKey(const std::vector<std::wstring>& parts, std::size_t count) {
  std::wstring out;
  for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i) out.push_back(L'\\');
    out += parts[i];
  }
  return out;
}

bool HasControlChars(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

// ---- text form

const char* KindWord(SettingsValueKind kind) {
  switch (kind) {
    case SettingsValueKind::String: return "sz";
    case SettingsValueKind::ExpandString: return "expand";
    case SettingsValueKind::Number: return "dword";
    case SettingsValueKind::Binary: return "hex";
    case SettingsValueKind::Unknown: return "";
  }
  return "";
}

// Works on UTF-8 bytes: those from 0x80 up pass unchanged, while control bytes become escapes,
// which keeps a value on one line. Byte 0x1B comes out as \x1b. ReadQuoted undoes these escapes.
void AppendQuoted(std::string& out, std::wstring_view text) {
  static const char* hex = "0123456789abcdef";
  out.push_back('"');
  for (char c : ToUtf8(text)) {
    // Where char is signed, a byte of 0x80 or more is negative; without the unsigned copy it would
    // pass the test for control bytes.
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          out += "\\x";
          out.push_back(hex[u >> 4]);
          out.push_back(hex[u & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at pos (at the opening quote); pos ends after the closing one.
bool ReadQuoted(std::string_view line, std::size_t& pos, std::wstring& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  // Bytes are collected first and decoded once at the closing quote, so a multi-byte character
  // spelled as several escapes is decoded whole.
  std::string bytes;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      out = FromUtf8(bytes);
      return true;
    }
    if (c != '\\') {
      bytes.push_back(c);
      continue;
    }
    if (++pos >= line.size()) return false;
    switch (line[pos]) {
      case '\\': bytes.push_back('\\'); break;
      case '"': bytes.push_back('"'); break;
      case 'n': bytes.push_back('\n'); break;
      case 'r': bytes.push_back('\r'); break;
      case 't': bytes.push_back('\t'); break;
      case 'x': {
        // Both digits must lie within the line. \x1b gives 1 * 16 + 11 = 27, and pos stops on the
        // second digit because the loop steps past it.
        if (pos + 2 >= line.size()) return false;
        int hi = HexDigit(line[pos + 1]), lo = HexDigit(line[pos + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        pos += 2;
        break;
      }
      default: return false;
    }
  }
  return false;
}

// Starts with a comment line that Parse skips, then follows map order for keys and list order for
// values, so equal content gives equal bytes. A key without values gets its section too and so
// survives a reload.
std::string Serialize(const KeyMap& keys) {
  static const char* hex = "0123456789abcdef";
  std::string out = "; QRB settings store 1\n";
  for (const auto& [upper, node] : keys) {
    out += "\n[";
    out += ToUtf8(node.path);
    out += "]\n";
    for (const auto& [name, value] : node.values) {
      AppendQuoted(out, name);
      out.push_back('=');
      if (value.kind == SettingsValueKind::Unknown) {
        // The raw text already holds word, colon and data as Parse took them from behind the
        // equals sign, so nothing is added or escaped.
        out += ToUtf8(value.text);
      } else {
        out += KindWord(value.kind);
        out.push_back(':');
        switch (value.kind) {
          case SettingsValueKind::String:
          case SettingsValueKind::ExpandString: AppendQuoted(out, value.text); break;
          case SettingsValueKind::Number:
            // Writes eight digits from the highest nibble down, leading zeros included, because
            // Parse accepts no other length: 31 becomes 0000001f.
            for (int shift = 28; shift >= 0; shift -= 4)
              out.push_back(hex[(value.number >> shift) & 0xF]);
            break;
          case SettingsValueKind::Binary:
            for (std::size_t i = 0; i < value.bytes.size(); ++i) {
              if (i) out.push_back(',');
              out.push_back(hex[value.bytes[i] >> 4]);
              out.push_back(hex[value.bytes[i] & 0xF]);
            }
            break;
          case SettingsValueKind::Unknown: break;
        }
      }
      out.push_back('\n');
    }
  }
  return out;
}

// A bracketed line selects the current key and a quoted one adds a value to it; blank lines and
// those starting with ; or # are skipped. A malformed line fails the whole text and puts its
// number in errorLine, so a caller never gets half a file. Skipped comments do not enter the map,
// so the next Commit writes the file without them.
std::optional<KeyMap> Parse(std::string_view text, int* errorLine) {
  KeyMap keys;
  KeyNode* current = nullptr;
  int lineNo = 0;
  std::size_t start = 0;
  auto fail = [&]() -> std::optional<KeyMap> {
    if (errorLine) *errorLine = lineNo;
    return std::nullopt;
  };
  // A byte-order mark written by an editor is accepted.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == ';' || line[first] == '#') {
      if (end == text.size()) break;
      continue;
    }
    line.remove_prefix(first);
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 2) return fail();
      std::wstring path = JoinKey(SplitKey(FromUtf8(line.substr(1, line.size() - 2))), SIZE_MAX);
      if (path.empty()) return fail();
      std::wstring upper = ToUpper(path);
      auto [it, inserted] = keys.try_emplace(upper);
      if (inserted) it->second.path = path;
      // Inserting into a std::map does not move its nodes, so this pointer stays valid. A section
      // listed twice continues the first node.
      current = &it->second;
    } else if (line.front() == '"') {
      if (!current) return fail();
      std::size_t pos = 0;
      std::wstring name;
      if (!ReadQuoted(line, pos, name)) return fail();
      if (pos >= line.size() || line[pos] != '=') return fail();
      ++pos;
      std::size_t colon = line.find(':', pos);
      if (colon == std::string_view::npos || colon == pos) return fail();
      std::string_view word = line.substr(pos, colon - pos);
      // A word of these characters that is not known below is kept as Unknown; one with other
      // characters fails.
      for (char c : word) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '(' || c == ')'))
          return fail();
      }
      std::string_view data = line.substr(colon + 1);
      SettingsValue value;
      if (word == "sz" || word == "expand") {
        value.kind = word == "sz" ? SettingsValueKind::String : SettingsValueKind::ExpandString;
        std::size_t p = 0;
        if (!ReadQuoted(data, p, value.text) || p != data.size()) return fail();
      } else if (word == "dword") {
        if (data.size() != 8) return fail();
        for (char c : data) {
          int d = HexDigit(c);
          if (d < 0) return fail();
          // Each digit moves the earlier ones up four bits: 0000001f ends as 1 * 16 + 15 = 31.
          // Eight digits fill the 32 bits exactly, so none is shifted out.
          value.number = value.number << 4 | static_cast<std::uint32_t>(d);
        }
        value.kind = SettingsValueKind::Number;
      } else if (word == "hex") {
        value.kind = SettingsValueKind::Binary;
        std::size_t p = 0;
        // Digit pairs are separated by single commas, with none at the end: 0a,ff gives 10 and
        // 255. Empty data is a valid value of no bytes.
        while (p < data.size()) {
          if (p + 2 > data.size()) return fail();
          int hi = HexDigit(data[p]), lo = HexDigit(data[p + 1]);
          if (hi < 0 || lo < 0) return fail();
          value.bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
          p += 2;
          if (p < data.size()) {
            if (data[p] != ',' || p + 1 == data.size()) return fail();
            ++p;
          }
        }
      } else {
        value.kind = SettingsValueKind::Unknown;
        value.text = FromUtf8(line.substr(pos));
      }
      // A name that appears twice keeps its first place and spelling and takes the later data.
      auto found = std::find_if(current->values.begin(), current->values.end(),
                                [&](const auto& v) { return CompareNoCase(v.first, name) == 0; });
      if (found != current->values.end()) found->second = std::move(value);
      else current->values.emplace_back(std::move(name), std::move(value));
    } else {
      return fail();
    }
    if (end == text.size()) break;
  }
  // Every level above a key exists as well.
  std::vector<std::wstring> paths;
  // The paths are copied first because the next loop inserts into the same map. A file with only
  // [A\B\C] gains A and A\B, without which SubKeyNames would not list them.
  for (const auto& [upper, node] : keys) paths.push_back(node.path);
  for (const auto& path : paths) {
    auto parts = SplitKey(path);
    for (std::size_t n = 1; n < parts.size(); ++n) {
      std::wstring parent = JoinKey(parts, n);
      auto [it, inserted] = keys.try_emplace(ToUpper(parent));
      if (inserted) it->second.path = parent;
    }
  }
  return keys;
}

}  // namespace

namespace SettingsStoreState {

// Tells a changed file without reading it: device and inode reveal one renamed into place, size
// and time one edited in place. Two looks at a missing file compare equal, as all fields keep
// their defaults.
struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  std::int64_t mtimeNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

}  // namespace SettingsStoreState

namespace {

FileStamp StampOf(const std::filesystem::path& path) {
  FileStamp stamp;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    stamp.exists = true;
    stamp.dev = st.st_dev;
    stamp.ino = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  return stamp;
}

// The folder can be written, or created below the nearest folder that exists.
bool FolderWritable(const std::filesystem::path& folder, std::wstring& reason) {
  // Climbs to the nearest level that exists: with /home/u present and .config missing,
  // /home/u/.config/qrb is judged by /home/u. Nothing is created here; that is left to Update.
  std::filesystem::path probe = folder;
  while (true) {
    struct stat st {};
    if (::stat(probe.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        reason = L"not a folder: " + FromUtf8(probe.string());
        return false;
      }
      if (::access(probe.c_str(), W_OK | X_OK) != 0) {
        reason = L"folder not writable: " + FromUtf8(probe.string()) + L" (" +
                 FromUtf8(std::strerror(errno)) + L")";
        return false;
      }
      return true;
    }
    // Only a missing entry lets the climb go on. It ends at the top, where a root is its own
    // parent and a bare relative name has none.
    if (errno != ENOENT || !probe.has_parent_path() || probe.parent_path() == probe) {
      reason = L"folder not reachable: " + FromUtf8(probe.string()) + L" (" +
               FromUtf8(std::strerror(errno)) + L")";
      return false;
    }
    probe = probe.parent_path();
  }
}

// write may take fewer bytes than asked, so the loop continues behind those already written. On
// false, errno still holds the reason for Commit to read.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// An empty HOME counts as unset; then the user database is asked, with /tmp as the last resort.
std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace

// The cache fields are mutable because const reads refresh them too, and they may be touched only
// under the mutex. The folder is set once by the constructor and is read without it.
struct SettingsStore::Impl {
  std::filesystem::path folder;
  mutable std::mutex mutex;
  mutable KeyMap keys;
  mutable FileStamp stamp;
  mutable bool loaded = false;
  // Set when the file exists but could not be read or parsed. keys is then empty, and Writable
  // refuses so that no change overwrites the file.
  mutable bool unparsable = false;
  mutable std::wstring parseError;

  std::filesystem::path File() const { return folder / kFileName; }

  // Re-reads the file when it changed since the last look. Runs under the mutex.
  void Refresh() const {
    // The stamp is taken before reading: if the file is replaced in between, the next stamp
    // differs and the content is read again. Taken afterwards, it could pair old content with the
    // new file's stamp.
    FileStamp now = StampOf(File());
    if (loaded && now == stamp) return;
    loaded = true;
    stamp = now;
    keys.clear();
    unparsable = false;
    parseError.clear();
    // A missing file counts as an empty store, not as an error; the first Commit creates it.
    if (!now.exists) return;
    std::string text;
    int fd = ::open(File().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      unparsable = true;
      parseError = L"cannot be read (" + FromUtf8(std::strerror(errno)) + L")";
    } else {
      char buffer[8192];
      ssize_t n;
      while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
      if (n < 0) {
        unparsable = true;
        parseError = L"cannot be read (" + FromUtf8(std::strerror(errno)) + L")";
      }
      ::close(fd);
    }
    if (!unparsable) {
      int line = 0;
      if (auto parsed = Parse(text, &line)) {
        keys = std::move(*parsed);
      } else {
        unparsable = true;
        parseError = L"cannot be parsed (line " + std::to_wstring(line) + L")";
      }
    }
    if (unparsable) {
      DebugOutput(L"SettingsStore - the settings file " + FromUtf8(File().string()) + L" " +
                  parseError + L"; it reads as empty and is left untouched");
    }
  }

  // Needs a Refresh first, which sets unparsable. The folder is tested anew at each call, so
  // changed permissions show at once. reason may be null and is filled only on false.
  bool Writable(std::wstring* reason) const {
    std::wstring why;
    if (unparsable) why = L"the settings file " + parseError;
    else if (!FolderWritable(folder, why)) {
    } else return true;
    if (reason) *reason = why;
    return false;
  }

  // What a change callback answers: None when the content already is as wanted, a success without
  // a write; Refused when it cannot be done, which gives false; Made when the edited map has to be
  // committed.
  enum class Change { None, Refused, Made };

  // Applies a change to the content as it is on disk now and replaces the file with the result.
  // Processes and stores on one folder take turns through a lock on a file beside it, so that
  // no change another made in between is lost. The old content stays when anything fails.
  // Runs under the mutex.
  bool Update(const std::function<Change(KeyMap&)>& change) {
    Refresh();
    if (!Writable(nullptr)) {
      // A read-only store still tries the change on a copy: CreateKey for a key that exists
      // answers true, while a change that would need a write answers false.
      KeyMap probe = keys;
      return change(probe) == Change::None;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(L"the folder cannot be created (" + FromUtf8(ec.message()) + L")");
    // The lock needs a file of its own because Commit replaces the settings file: a lock on that
    // one would stay with the old inode while the next writer locked the new one.
    const std::filesystem::path lockPath = folder / (std::string(kFileName) + ".lock");
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0)
      return Fail(L"the lock file cannot be opened (" + FromUtf8(std::strerror(errno)) + L")");
    int locked;
    do locked = ::flock(lockFd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    bool ok = false;
    if (locked != 0) {
      Fail(L"the lock file cannot be locked (" + FromUtf8(std::strerror(errno)) + L")");
    } else {
      // A file replaced within one clock tick can look unchanged: read it again under the lock.
      loaded = false;
      Refresh();
      // The callback edits a copy, so the cache still matches the disk when the change is refused
      // or Commit fails.
      KeyMap next = keys;
      // Writable is asked again because the file may have become unparsable while this call waited
      // for the lock.
      const Change made = Writable(nullptr) ? change(next) : Change::Refused;
      ok = made == Change::None || (made == Change::Made && Commit(next));
    }
    ::close(lockFd);  // releases the lock
    return ok;
  }

  bool Fail(const std::wstring& reason) const {
    DebugOutput(L"SettingsStore - " + FromUtf8(File().string()) + L" not written: " + reason);
    return false;
  }

  // Writes the content to a temporary file of its own and renames it over the settings file.
  // Runs under the mutex and the file lock.
  bool Commit(const KeyMap& next) {
    IgnoreFileSizeSignal();
    std::string bytes = Serialize(next);
    // The temporary file lies in the same folder because rename works only within one file system.
    std::string pattern = (folder / (std::string(kFileName) + ".tmp.XXXXXX")).string();
    // mkostemp writes the unique name into pattern, which rename and unlink use later. It opens
    // the file to its owner alone, hence the fchmod that lets others read it.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return Fail(L"no temporary file (" + FromUtf8(std::strerror(errno)) + L")");
    ::fchmod(fd, 0644);
    // fsync comes before the rename, so that after a crash the new name does not stand for content
    // that never reached the disk.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink may overwrite errno before it is reported.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      error = errno;
    }
    if (ok && ::rename(pattern.c_str(), File().c_str()) != 0) {
      ok = false;
      error = errno;
    }
    if (!ok) {
      ::unlink(pattern.c_str());
      return Fail(FromUtf8(std::strerror(error)));
    }
    keys = next;
    // With the new file's stamp the next Refresh does not re-read what was just written. The file
    // lock is still held, so no other store can have replaced the file meanwhile.
    stamp = StampOf(File());
    return true;
  }

  // Past a file-size limit the kernel kills the writer unless the signal is ignored; ignored,
  // the write fails and the store answers false. A handler the program installed stays.
  static void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
      // sa_handler has a meaning only without SA_SIGINFO, so both are tested before the default
      // action is replaced.
      struct sigaction current {};
      if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
          !(current.sa_flags & SA_SIGINFO))
        ::signal(SIGXFSZ, SIG_IGN);
    });
  }

  // Normalizes the key first, so case and extra separators do not matter. The pointer leads into
  // keys and holds only until the next Refresh or Commit; use it under the mutex. The root has no
  // node and gives null.
  const KeyNode* Find(std::wstring_view key) const {
    auto it = keys.find(ToUpper(JoinKey(SplitKey(key), SIZE_MAX)));
    return it == keys.end() ? nullptr : &it->second;
  }

  // Adds the key and its missing levels to a copy of the content.
  static bool AddKey(KeyMap& map, std::wstring_view key, KeyNode** node) {
    auto parts = SplitKey(key);
    if (parts.empty()) return false;
    // Paths are written between brackets without escapes, so a line break in one would leave a
    // file that Parse rejects. All parts are tested before the first insertion.
    for (const auto& part : parts) {
      if (HasControlChars(part)) return false;
    }
    KeyNode* last = nullptr;
    // For A\B\C this visits A, A\B and A\B\C. Levels that exist keep their spelling, and last ends
    // at the deepest node.
    for (std::size_t n = 1; n <= parts.size(); ++n) {
      std::wstring path = JoinKey(parts, n);
      auto [it, inserted] = map.try_emplace(ToUpper(path));
      if (inserted) it->second.path = path;
      last = &it->second;
    }
    if (node) *node = last;
    return true;
  }
};

SettingsStore& SettingsStore::ForScope(SettingsScope scope) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<SettingsStore>>* stores =
      new std::map<std::string, std::unique_ptr<SettingsStore>>();  // lives to the very end
  std::filesystem::path folder = FolderOf(scope);
  std::lock_guard lock(mutex);
  // Normalized text is the map key, so /a/./b and /a/b share one store. Links are not resolved,
  // but two stores reaching one folder still take turns through the file lock.
  auto& slot = (*stores)[folder.lexically_normal().string()];
  if (!slot) slot = std::make_unique<SettingsStore>(folder);
  return *slot;
}

std::filesystem::path SettingsStore::FolderOf(SettingsScope scope) {
  if (scope == SettingsScope::Machine) {
    if (const char* dir = std::getenv("QRB_MACHINE_CONFIG_DIR"); dir && *dir) return dir;
    return "/etc/qrb";
  }
  if (const char* dir = std::getenv("QRB_CONFIG_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "qrb";
  return HomeFolder() / ".config" / "qrb";
}

SettingsStore::SettingsStore(std::filesystem::path folder) : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(folder);
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SettingsStore::~SettingsStore() = default;

const std::filesystem::path& SettingsStore::Folder() const { return impl_->folder; }
std::filesystem::path SettingsStore::FilePath() const { return impl_->File(); }

bool SettingsStore::IsWritable() const {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  return impl_->Writable(nullptr);
}

std::wstring SettingsStore::ReadOnlyReason() const {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  std::wstring reason;
  impl_->Writable(&reason);
  return reason;
}

bool SettingsStore::KeyExists(std::wstring_view key) const {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  // The root has no entry in the map, yet it exists even without a file.
  if (SplitKey(key).empty()) return true;
  return impl_->Find(key) != nullptr;
}

bool SettingsStore::CreateKey(std::wstring_view key) {
  std::lock_guard lock(impl_->mutex);
  if (SplitKey(key).empty()) return true;
  return impl_->Update([&](KeyMap& next) {
    // Tested inside the change, on content read under the file lock, so a key that exists by then
    // costs no rewrite.
    if (next.count(ToUpper(JoinKey(SplitKey(key), SIZE_MAX)))) return Impl::Change::None;
    return Impl::AddKey(next, key, nullptr) ? Impl::Change::Made : Impl::Change::Refused;
  });
}

bool SettingsStore::DeleteKey(std::wstring_view key) {
  std::lock_guard lock(impl_->mutex);
  const std::wstring upper = ToUpper(JoinKey(SplitKey(key), SIZE_MAX));
  return impl_->Update([&](KeyMap& next) {
    if (upper.empty() || !next.count(upper)) return Impl::Change::Refused;
    // Walks the whole map because sub keys need not follow their key directly: a space sorts
    // before the backslash, so "A B" stands between A and A\C. The added backslash keeps the
    // deletion of A from taking AB with it.
    for (auto it = next.begin(); it != next.end();) {
      if (it->first == upper || it->first.rfind(upper + L"\\", 0) == 0) it = next.erase(it);
      else ++it;
    }
    return Impl::Change::Made;
  });
}

std::vector<std::wstring> SettingsStore::SubKeyNames(std::wstring_view key) const {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  // For the root the prefix stays empty and top-level keys are listed. For A the prefix is A\,
  // which admits A\B, while A\B\C falls out by its second backslash.
  std::wstring prefix = ToUpper(JoinKey(SplitKey(key), SIZE_MAX));
  if (!prefix.empty()) prefix.push_back(L'\\');
  std::vector<std::wstring> names;
  for (const auto& [upper, node] : impl_->keys) {
    if (upper.size() <= prefix.size() || upper.compare(0, prefix.size(), prefix) != 0) continue;
    if (upper.find(L'\\', prefix.size()) != std::wstring::npos) continue;
    // The prefix is measured on the upper-cased path but cut from the original spelling, so both
    // must have the same length.
    names.push_back(node.path.substr(prefix.size()));
  }
  return names;
}

std::vector<std::wstring> SettingsStore::ValueNames(std::wstring_view key) const {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  std::vector<std::wstring> names;
  if (const KeyNode* node = impl_->Find(key)) {
    for (const auto& [name, value] : node->values) names.push_back(name);
  }
  return names;
}

std::optional<SettingsValue> SettingsStore::ReadValue(std::wstring_view key,
                                                      std::wstring_view name) const {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  const KeyNode* node = impl_->Find(key);
  if (!node) return std::nullopt;
  for (const auto& [n, value] : node->values) {
    // Returned as a copy, so the result does not depend on the cache once the mutex is released.
    if (CompareNoCase(n, name) == 0) return value;
  }
  return std::nullopt;
}

bool SettingsStore::WriteValue(std::wstring_view key, std::wstring_view name,
                               const SettingsValue& value) {
  // Single writes are lists of one, so they share the checks and the commit of WriteValues.
  return WriteValues(key, {{std::wstring(name), value}});
}

bool SettingsStore::WriteValues(std::wstring_view key,
                                const std::vector<std::pair<std::wstring, SettingsValue>>& values) {
  // Looks only at the arguments, so it needs no lock, and one bad entry rejects the whole list.
  // Unknown is refused because Serialize would write its text unescaped.
  for (const auto& [name, value] : values)
    if (HasControlChars(name) || value.kind == SettingsValueKind::Unknown) return false;
  std::lock_guard lock(impl_->mutex);
  return impl_->Update([&](KeyMap& next) {
    KeyNode* node = nullptr;
    if (!Impl::AddKey(next, key, &node)) return Impl::Change::Refused;
    // Applied in order, so of two entries with one name the later wins. An empty list still
    // creates the key.
    for (const auto& entry : values) {
      const std::wstring& name = entry.first;
      auto found = std::find_if(node->values.begin(), node->values.end(),
                                [&](const auto& v) { return CompareNoCase(v.first, name) == 0; });
      if (found != node->values.end()) found->second = entry.second;
      else node->values.emplace_back(name, entry.second);
    }
    return Impl::Change::Made;
  });
}

bool SettingsStore::WriteString(std::wstring_view key, std::wstring_view name,
                                std::wstring_view text) {
  return WriteValue(key, name, SettingsValue::FromString(std::wstring(text)));
}

bool SettingsStore::WriteNumber(std::wstring_view key, std::wstring_view name,
                                std::uint32_t number) {
  return WriteValue(key, name, SettingsValue::FromNumber(number));
}

bool SettingsStore::WriteBinary(std::wstring_view key, std::wstring_view name,
                                const std::vector<std::uint8_t>& bytes) {
  return WriteValue(key, name, SettingsValue::FromBinary(bytes));
}

bool SettingsStore::DeleteValue(std::wstring_view key, std::wstring_view name) {
  std::lock_guard lock(impl_->mutex);
  return impl_->Update([&](KeyMap& next) {
    auto it = next.find(ToUpper(JoinKey(SplitKey(key), SIZE_MAX)));
    if (it == next.end()) return Impl::Change::Refused;
    auto& values = it->second.values;
    auto found = std::find_if(values.begin(), values.end(),
                              [&](const auto& v) { return CompareNoCase(v.first, name) == 0; });
    // Refused rather than None, so a missing value answers false and the file is not rewritten.
    if (found == values.end()) return Impl::Change::Refused;
    values.erase(found);
    return Impl::Change::Made;
  });
}

bool SettingsStore::DeleteValuesIf(std::wstring_view key, std::wstring_view guard,
                                   const SettingsValue& expected,
                                   const std::vector<std::wstring>& names) {
  std::lock_guard lock(impl_->mutex);
  return impl_->Update([&](KeyMap& next) {
    auto it = next.find(ToUpper(JoinKey(SplitKey(key), SIZE_MAX)));
    if (it == next.end()) return Impl::Change::Refused;
    auto& values = it->second.values;
    // Searches anew for each name, because erasing from a vector invalidates the iterators from
    // that point on.
    auto named = [&values](std::wstring_view name) {
      return std::find_if(values.begin(), values.end(),
                          [&](const auto& v) { return CompareNoCase(v.first, name) == 0; });
    };
    auto held = named(guard);
    // Runs on content read under the file lock, so no other store can change the guard between
    // test and deletion. Kind and data must both match: the number 1 differs from the text "1".
    if (held == values.end() || !(held->second == expected)) return Impl::Change::Refused;
    // The guard may be among the names, as it is not looked at again. Names that are not there are
    // skipped without failing the call.
    for (const std::wstring& name : names) {
      auto found = named(name);
      if (found != values.end()) values.erase(found);
    }
    return Impl::Change::Made;
  });
}

}  // namespace Platform

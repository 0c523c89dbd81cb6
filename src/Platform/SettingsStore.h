#pragma once
// The settings store in place of the registry: keys are backslash paths such as
// "Software\QRB\QRB Mixplan 9", each holding named values of a few kinds. There are two
// scopes, the user's and the machine's, each kept in one text file in its own folder:
//   user:    $QRB_CONFIG_DIR, else $XDG_CONFIG_HOME/qrb, else ~/.config/qrb
//   machine: $QRB_MACHINE_CONFIG_DIR, else /etc/qrb
// Key and value names compare without case and keep the spelling they were created with, as
// the registry does. Every change is written at once by an atomic replace of the file; a
// change made by another process is picked up at the next access. A file that cannot be
// parsed reads as empty and is never overwritten: the store turns read-only and logs it. A
// scope whose folder cannot be written is read-only and creates nothing. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

enum class SettingsScope { User, Machine };

enum class SettingsValueKind {
  String,        // text
  ExpandString,  // text that names environment variables; stored and read back unchanged
  Number,        // 32-bit unsigned number
  Binary,        // bytes
  Unknown,       // a kind this build does not know; kept as found so that no data is lost
};

struct SettingsValue {
  SettingsValueKind kind = SettingsValueKind::String;
  std::wstring text;                // String, ExpandString; for Unknown the raw stored text
  std::uint32_t number = 0;         // Number
  std::vector<std::uint8_t> bytes;  // Binary

  static SettingsValue FromString(std::wstring text);
  static SettingsValue FromNumber(std::uint32_t number);
  static SettingsValue FromBinary(std::vector<std::uint8_t> bytes);
  friend bool operator==(const SettingsValue&, const SettingsValue&) = default;
};

class SettingsStore {
 public:
  // The store of a scope, for the folder the environment names now. Stores are shared per
  // folder and live until the process ends.
  static SettingsStore& ForScope(SettingsScope scope);
  // The folder a scope uses with the current environment.
  static std::filesystem::path FolderOf(SettingsScope scope);
  // The file name inside the folder.
  static constexpr const char* kFileName = "settings.reg";

  // A store over a folder of one's own (tests, tools).
  explicit SettingsStore(std::filesystem::path folder);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::filesystem::path& Folder() const;
  std::filesystem::path FilePath() const;
  // False when the folder cannot be written (or created), or the file could not be parsed.
  bool IsWritable() const;
  // The reason the store is read-only, empty while it is writable.
  std::wstring ReadOnlyReason() const;

  // Keys. Paths are separated by '\'; empty parts are ignored ("\A\\B\" is "A\B").
  bool KeyExists(std::wstring_view key) const;
  // Creates the key and every missing level above it; true when the key exists afterwards.
  bool CreateKey(std::wstring_view key);
  // Deletes the key with its values and sub keys; true when it existed and is gone.
  bool DeleteKey(std::wstring_view key);
  // Names of the direct sub keys, in the store's order (case-insensitive).
  std::vector<std::wstring> SubKeyNames(std::wstring_view key) const;

  // Values. Names of a key's values, in the store's order; empty for a missing key.
  std::vector<std::wstring> ValueNames(std::wstring_view key) const;
  std::optional<SettingsValue> ReadValue(std::wstring_view key, std::wstring_view name) const;
  // Writes a value, creating the key path; false when the store is read-only or the file
  // cannot be replaced (then nothing changed).
  bool WriteValue(std::wstring_view key, std::wstring_view name, const SettingsValue& value);
  bool WriteString(std::wstring_view key, std::wstring_view name, std::wstring_view text);
  bool WriteNumber(std::wstring_view key, std::wstring_view name, std::uint32_t number);
  bool WriteBinary(std::wstring_view key, std::wstring_view name,
                   const std::vector<std::uint8_t>& bytes);
  // True when the value existed and is gone.
  bool DeleteValue(std::wstring_view key, std::wstring_view name);
  // Writes several values of one key in one change: another store or process sees all or none.
  bool WriteValues(std::wstring_view key,
                   const std::vector<std::pair<std::wstring, SettingsValue>>& values);
  // Deletes the named values of a key in one change, only while the value `guard` equals
  // `expected`; true when they were deleted. A value another writer replaced in between stays.
  bool DeleteValuesIf(std::wstring_view key, std::wstring_view guard, const SettingsValue& expected,
                      const std::vector<std::wstring>& names);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform

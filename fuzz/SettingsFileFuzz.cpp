// Feeds arbitrary bytes to the settings store as its file. Whatever it reads from a file it
// accepts must survive the next write unchanged, beside the value written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FuzzTarget.h"
#include "Platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using Platform::SettingsStore;
using Platform::SettingsValue;

using Snapshot = std::map<std::wstring, SettingsValue>;

// Walks the store depth first from the given key and files each value under its key path, a bar
// and its name, such as Fuzz\Probe|written. A name the store lists must also be readable, so a
// missing value is a failure here.
void Collect(const SettingsStore& store, const std::wstring& key, Snapshot& out, int depth) {
  for (const std::wstring& name : store.ValueNames(key)) {
    auto value = store.ReadValue(key, name);
    FuzzCheck(value.has_value());
    out.emplace(key + L"|" + name, *value);
  }
  // The root is depth 0, so keys down to depth 65 still give their values, but nothing below them
  // is visited. Both snapshots stop at the same depth, which keeps them comparable.
  if (depth > 64) return;
  for (const std::wstring& sub : store.SubKeyNames(key))
    Collect(store, key.empty() ? sub : key + L"\\" + sub, out, depth + 1);
}

const fs::path& Folder() { return FuzzTempFolder(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = Folder();
  std::ofstream(folder / SettingsStore::kFileName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Snapshot before;
  {
    // This store's scope ends before the second one opens the same folder, so the second has to
    // take its values from the file.
    SettingsStore store(folder);
    Collect(store, L"", before, 0);
    // The values have been collected by now, so input the store will not write back still
    // exercises the reading.
    if (!store.IsWritable()) return 0;
    FuzzCheck(store.WriteNumber(L"Fuzz\\Probe", L"written", 7));
  }
  SettingsStore again(folder);
  Snapshot after;
  Collect(again, L"", after, 0);
  for (const auto& [name, value] : before) {
    // The input may hold this very value; the write replaced it with 7, so it is left out here and
    // checked after the loop.
    if (name == L"Fuzz\\Probe|written") continue;
    auto found = after.find(name);
    FuzzCheck(found != after.end() && found->second == value);
  }
  FuzzCheck(again.ReadValue(L"Fuzz\\Probe", L"written") == SettingsValue::FromNumber(7));
  return 0;
}

// Files written by the store itself.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  const fs::path folder = Folder() / "seed";
  // Leftovers of an earlier run would otherwise be loaded by the store and end up in the seed.
  fs::remove_all(folder);
  {
    SettingsStore store(folder);
    store.WriteString(L"Software\\QRB\\QRB Mixplan 9", L"DebugFileName",
                      L"mixplan \"log\"\ttab\u00e9");
    store.WriteNumber(L"Software\\QRB\\QRB Mixplan 9", L"DebugLevel", 0xFFFFFFFFu);
    store.WriteBinary(L"Software\\QRB\\QRB Mixplan 9\\Window", L"Placement", {0, 1, 2, 0xFF});
    store.WriteValue(L"Software\\QRB\\Paths", L"Data",
                     {Platform::SettingsValueKind::ExpandString, L"%HOME%\\data", 0, {}});
    // A key without values, so that the seed covers more than keys that hold something.
    store.CreateKey(L"Software\\QRB\\Empty\\Key");
  }
  std::ifstream in(folder / SettingsStore::kFileName, std::ios::binary);
  seeds.emplace_back("seed-store", std::string(std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()));
  fs::remove_all(folder);
  return seeds;
}

// Feeds arbitrary bytes to the editor's settings as the settings file. Whatever the file holds,
// loading, saving and loading again gives the same settings.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzTarget.h"
#include "Platform/SettingsStore.h"
#include "services/MPConfig.h"

// Writes the input over the settings file, loads it through one config object and keeps copies of
// the recent files and values. After a save, a second config on the same store must load equal
// ones. The file must be written before the store is built on its folder, and truncating it keeps
// bytes of an earlier input out. The recent list may hold 20 entries at most, whatever the file
// says. A store that is not writable ends the run after that check, since nothing could be saved.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = FuzzTempFolder();
  std::ofstream(folder / Platform::SettingsStore::kFileName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Platform::SettingsStore store(folder);
  Qrbapp::TMPConfig config(nullptr, &store);
  config.Load();
  const std::vector<std::wstring> recent = config.GetRecentFiles()->Items();
  const std::wstring values = config.GetValuesText();
  FuzzCheck(recent.size() <= 20);
  if (!store.IsWritable()) return 0;
  config.Save();
  Qrbapp::TMPConfig again(nullptr, &store);
  again.Load();
  FuzzCheck(again.GetRecentFiles()->Items() == recent);
  FuzzCheck(again.GetValuesText() == values);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  const auto folder = FuzzTempFolder() / "seed";
  // Clears what an interrupted earlier run may have left, so the seed does not depend on it.
  std::filesystem::remove_all(folder);
  {
    Platform::SettingsStore store(folder);
    Qrbapp::TMPConfig config(nullptr, &store);
    config.GetPropertyManager()->SetPropertyInt32(L"LRUFileCount", 4);
    config.GetPropertyManager()->SetPropertyText(L"BackupDir", L"/home/user/backups");
    config.AddRecentFile(L"/p/a.qp9");
    config.AddRecentFile(L"/p/b.qp9");
    config.SetVersion(0x09020100);
    // These two values bypass the config and go straight into the store; the count of 50 lies
    // above the 20 entries the fuzz entry accepts.
    store.WriteString(L"Software\\QRB\\QRB Mixplan\\Files", L"AutoSave", L"x1");
    store.WriteNumber(L"Software\\QRB\\QRB Mixplan\\LRUFiles", L"LRUFileCount", 50);
  }
  std::ifstream in(folder / Platform::SettingsStore::kFileName, std::ios::binary);
  std::vector<std::pair<std::string, std::string>> seeds;
  // Stream buffer iterators copy the bytes unchanged, without skipping white space.
  seeds.emplace_back("seed-config", std::string(std::istreambuf_iterator<char>(in),
                                                std::istreambuf_iterator<char>()));
  std::filesystem::remove_all(folder);
  return seeds;
}

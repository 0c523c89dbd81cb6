// A test program writes settings, data and state only into its own temporary folder: every
// variable the system takes these folders from names a folder there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/SettingsStore.h"

TEST(ProgramFolders, SettingsDataAndStateLieInTheProgramsOwnTemporaryFolder) {
  const std::string temp = std::filesystem::temp_directory_path().string();
  std::string root;
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                               "XDG_CACHE_HOME", "QRB_CONFIG_DIR", "QRB_MACHINE_CONFIG_DIR"}) {
    SCOPED_TRACE(variable);
    const char* value = std::getenv(variable);
    ASSERT_NE(value, nullptr);
    const std::filesystem::path folder(value);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(folder.string().rfind(temp, 0), 0u);
    const std::string own = folder.lexically_relative(temp).begin()->string();
    if (root.empty()) root = own;
    EXPECT_EQ(own, root);
  }
  EXPECT_EQ(Platform::SettingsStore::FolderOf(Platform::SettingsScope::User).string().rfind(temp, 0),
            0u);
  EXPECT_EQ(
      Platform::SettingsStore::FolderOf(Platform::SettingsScope::Machine).string().rfind(temp, 0),
      0u);
}

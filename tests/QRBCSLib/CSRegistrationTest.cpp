// The registration of the running server in the user's settings: a server that ends while
// another starts takes only its own registration away, and a reader sees a whole one or none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "Platform/SettingsStore.h"
#include "QRBCSLib/CSPathToInstall.h"
#include "QRBCSLib/CSRegistration.h"
#include "support/ScratchFolder.h"

using namespace Qrbcslib_ns;

namespace {

struct TUserSettings {
  TUserSettings() { setenv("QRB_CONFIG_DIR", folder.Path().c_str(), 1); }
  ~TUserSettings() { unsetenv("QRB_CONFIG_DIR"); }
  QrbTest::ScratchFolder folder;
};

// Each server's port is its process ID plus 1000 and its place names it.
std::wstring PlaceOf(std::uint32_t id) { return L"/srv/" + std::to_wstring(id) + L"/QRBCS"; }

}  // namespace

TEST(CSRegistration, AnEndingServerTakesOnlyItsOwnRegistration) {
  TUserSettings settings;
  ASSERT_TRUE(RegisterCSServer(PlaceOf(7), 1007, 7));
  ASSERT_TRUE(RegisterCSServer(PlaceOf(8), 1008, 8));
  UnregisterCSServer(7);  // the earlier server ends after the later one registered
  std::uint16_t port = 0;
  EXPECT_EQ(ReadRegisteredCSProcessId(), 8u);
  EXPECT_TRUE(ReadRegisteredCSPort(port));
  EXPECT_EQ(port, 1008);
  UnregisterCSServer(8);
  EXPECT_EQ(ReadRegisteredCSProcessId(), 0u);
  EXPECT_FALSE(ReadRegisteredCSPort(port));
  // The place stays: it names the program to start next time.
  EXPECT_EQ(Platform::SettingsStore::ForScope(Platform::SettingsScope::User).ReadValue(kCSLocalServerKey, L"")->text,
            PlaceOf(8));
}

// A server ending while the next one starts, as a program's end and the next start can overlap:
// whichever comes first, the settings end with the new server's whole registration.
TEST(CSRegistration, AnEndDuringTheNextStartLeavesTheNewRegistrationWhole) {
  TUserSettings settings;
  for (std::uint32_t round = 1; round <= 40; ++round) {
    SCOPED_TRACE(round);
    const std::uint32_t ending = 2 * round;
    const std::uint32_t starting = ending + 1;
    ASSERT_TRUE(RegisterCSServer(PlaceOf(ending), static_cast<std::uint16_t>(1000 + ending), ending));
    std::thread end([ending] { UnregisterCSServer(ending); });
    std::thread start([starting] { RegisterCSServer(PlaceOf(starting), static_cast<std::uint16_t>(1000 + starting), starting); });
    end.join();
    start.join();
    std::uint16_t port = 0;
    EXPECT_EQ(ReadRegisteredCSProcessId(), starting);
    EXPECT_TRUE(ReadRegisteredCSPort(port));
    EXPECT_EQ(port, 1000 + starting);
  }
}

/*
 * Checks that a library opened at run time logs through the program that loaded it, sharing the
 * program's filter and output. The first test looks up two entry points by name, logs through them
 * into a capture and changes the filter midway. The second needs no library and checks the
 * fallback line and the level names.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "QRBUtil/InfoFormatter.h"
#include "services/LogBridge.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"

using namespace Qrbapp;

namespace {

// The test library, loaded as the program loads its libraries.
class LoadedPlugin {
 public:
  // RTLD_NOW resolves every symbol here, so a missing one fails the load instead of a later call.
  LoadedPlugin() : handle_(dlopen(QRB_LOG_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedPlugin() {
    if (handle_) dlclose(handle_);
  }
  bool Loaded() const { return handle_ != nullptr; }
  template <class F>
  F Entry(const char* name) const {
    // The cast is unchecked: the caller must give the exact signature, and the pointer is valid
    // only while the plugin stays loaded.
    return reinterpret_cast<F>(dlsym(handle_, name));
  }

 private:
  void* handle_;
};

}  // namespace

TEST(LogBridge, ALoadedLibraryLogsThroughTheProgramAndSeesItsCurrentFilter) {
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.Loaded()) << dlerror();
  auto log = plugin.Entry<bool (*)(std::uint32_t, const wchar_t*)>("TestPlugin_Log");
  auto filter = plugin.Entry<std::uint32_t (*)()>("TestPlugin_HostFilter");
  ASSERT_NE(log, nullptr);
  ASSERT_NE(filter, nullptr);

  QrbTest::ProtocolMask mask(0x104);
  EXPECT_EQ(filter(), 0x104u);
  QrbTest::LogCapture capture;
  EXPECT_TRUE(log(0x104, L"plugin says %s"));
  // True does not mean written: 0x105 is above the filter 0x104, yet the call succeeds.
  EXPECT_TRUE(log(0x105, L"too chatty"));
  mask.Set(0x105);  // changed at run time: the library sees the new one
  EXPECT_EQ(filter(), 0x105u);
  // The program's formatter wrote the line, with its own prefix, the format left alone.
  EXPECT_TRUE(capture.Contains(L" INFO   IFF plugin says %s"));
  EXPECT_FALSE(capture.Contains(L"too chatty"));
}

TEST(LogBridge, FallbackLineNamesTheLevelAndIsCut) {
  EXPECT_EQ(QIFF_FallbackText(L"IFF", 0x20002, L"disk full"), L"ERROR IFF disk full");
  const struct {
    std::uint32_t level;
    const wchar_t* name;
  } levels[] = {{0x100, L"COMMON"},     {0x101, L"CRIT"},      {0x102, L"ERROR"},
                {0x103, L"WARN"},       {0x104, L"INFO"},      {0x105, L"DEBUG"},
                {0x106, L"DEBUGHEAVY"}, {0x10F, L"DEBUGHEAVY"}};
  for (const auto& l : levels) EXPECT_STREQ(QIFF_LevelName(l.level), l.name) << l.level;
  const std::wstring longText(5000, L'x');
  // The limit covers the whole line, prefix included.
  EXPECT_EQ(QIFF_FallbackText(L"IFF", 0x104, longText.c_str()).size(), 4095u);
}

// A library loaded by the tests: whatever it logs goes through the program that loaded it.
#include <cstdint>

#include "services/LogBridge.h"

extern "C" __attribute__((visibility("default"))) bool TestPlugin_Log(std::uint32_t level,
                                                                      const wchar_t* text) {
  if (!Qrbapp::QIFF_IsAvailable()) return false;
  Qrbapp::QIFF_Forward(L"IFF", level, text);
  return true;
}

extern "C" __attribute__((visibility("default"))) std::uint32_t TestPlugin_HostFilter() {
  return Qrbapp::QIFF_GetHostFilter();
}

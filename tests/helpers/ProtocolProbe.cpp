// Looks the protocol's exported entry points up as a loaded library would, logs one line
// through them and prints the message filter. Exit code 2: an entry point is missing.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

int main() {
  void* self = ::dlopen(nullptr, RTLD_NOW);
  if (!self) return 2;
  using LogFn = void (*)(const wchar_t*, std::uint32_t, const wchar_t*);
  using FilterFn = std::uint32_t (*)();
  auto log = reinterpret_cast<LogFn>(::dlsym(self, "QIFF_Log"));
  auto filter = reinterpret_cast<FilterFn>(::dlsym(self, "QIFF_GetMsgFilter"));
  if (!log || !filter) {
    std::fputs("entry points missing\n", stderr);
    return 2;
  }
  std::printf("filter=0x%08X\n", static_cast<unsigned>(filter()));
  std::fflush(stdout);
  log(L"probe:", 0x104, L"a line through the export");
  return 0;
}

// Faults inside a guarded block after arming an allocation watch: every allocation our code
// asks for from then on (malloc and its kin, operator new) is reported on standard error, so
// a test sees whether the fault handler allocates. Argument 1: the report folder.
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBUtil/Assert.h"

namespace {
std::atomic<bool> g_armed{false};
void NoteAllocation() {
  if (!g_armed.load()) return;
  static const char kText[] = "allocation while reporting a fault\n";
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kText, sizeof kText - 1);
}
}  // namespace

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* old, std::size_t size);
void* __real__Znwm(std::size_t size);
void* __real__Znam(std::size_t size);
void* __wrap_malloc(std::size_t size) {
  NoteAllocation();
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  NoteAllocation();
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* old, std::size_t size) {
  NoteAllocation();
  return __real_realloc(old, size);
}
void* __wrap__Znwm(std::size_t size) {
  NoteAllocation();
  return __real__Znwm(size);
}
void* __wrap__Znam(std::size_t size) {
  NoteAllocation();
  return __real__Znam(size);
}
}

int main(int argc, char** argv) {
  Platform::Dispatcher::Instance().SetMainThread();
  if (argc > 1) Qrbutil_ns::QRBDebug_SetReportFolder(Platform::FromUtf8(argv[1]));
  QRB_GUARDED(L"FaultProbe", [] {
    g_armed.store(true);
    volatile std::uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
  });
  return 0;
}

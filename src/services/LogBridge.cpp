/*
 * Sends log lines from a library to the logging function the main program exports, and to the
 * debug output when there is none. Both exports are looked up at first use and the results kept
 * for the life of the process.
 */
#include "services/LogBridge.h"

#include <dlfcn.h>

#include <mutex>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"

namespace Qrbapp {

namespace {

using LogEntry = void (*)(const wchar_t*, std::uint32_t, const wchar_t*);
using FilterEntry = std::uint32_t (*)();

constexpr std::size_t kFallbackChars = 4095;

// Looked up once: in the main module, as the program exports it, not in this library.
template <class Entry>
Entry LookUp(const char* name) {
  void* main = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
  if (!main) return nullptr;
  void* symbol = dlsym(main, name);
  // The handle served only the lookup; the main program stays loaded, so the symbol remains valid
  // after closing.
  dlclose(main);
  return reinterpret_cast<Entry>(symbol);
}

LogEntry HostLog() {
  // A null result is kept as well, so a program without the export is not searched again.
  static const LogEntry entry = LookUp<LogEntry>("QIFF_Log");
  return entry;
}

FilterEntry HostFilter() {
  static const FilterEntry entry = LookUp<FilterEntry>("QIFF_GetMsgFilter");
  return entry;
}

}  // namespace

bool QIFF_IsAvailable() { return HostLog() != nullptr; }

std::uint32_t QIFF_GetHostFilter() {
  FilterEntry filter = HostFilter();
  return filter ? filter() : 0;
}

void QIFF_Forward(const wchar_t* source, std::uint32_t level, const wchar_t* text) {
  source = source ? source : L"";
  text = text ? text : L"";
  if (LogEntry log = HostLog()) {
    log(source, level, text);
    return;
  }
  Platform::DebugOutput(QIFF_FallbackText(source, level, text));
}

std::wstring QIFF_FallbackText(const wchar_t* source, std::uint32_t level, const wchar_t* text) {
  return Platform::FormatWN(kFallbackChars, L"%s %s %s", QIFF_LevelName(level),
                            source ? source : L"", text ? text : L"");
}

const wchar_t* QIFF_LevelName(std::uint32_t level) {
  static const wchar_t* const names[] = {L"COMMON", L"CRIT",  L"ERROR",     L"WARN",
                                         L"INFO",   L"DEBUG", L"DEBUGHEAVY"};
  // Higher bits do not affect the name: 0x12 gives 2, "ERROR", while 6 to 15 share the last name.
  const std::uint32_t severity = level & 0xF;
  return severity < 6 ? names[severity] : names[6];
}

}  // namespace Qrbapp

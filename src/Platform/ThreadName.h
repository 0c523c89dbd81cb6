#pragma once
// Thread names and IDs as the log and the debugger see them.
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// Names the calling thread (the kernel keeps at most 15 bytes; the full name is kept for
// CurrentThreadName).
void SetCurrentThreadName(std::string_view name);
std::string CurrentThreadName();
// Kernel thread ID of the calling thread.
std::uint32_t CurrentThreadId();
// Process ID.
std::uint32_t CurrentProcessId();

}  // namespace Platform

#pragma once
// The one sink in place of the debugger output. Off by default; when enabled it writes each
// text to standard error. Tests capture it with a handler.
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

void DebugOutput(std::wstring_view text);
void SetDebugOutputEnabled(bool enabled);
bool IsDebugOutputEnabled();
// A capture handler receives every text (also while disabled); pass nullptr to remove it.
// Returns the handler that was installed before.
using DebugCapture = std::function<void(const std::wstring&)>;
DebugCapture SetDebugOutputCapture(DebugCapture handler);
// True when a debugger (tracer) is attached to the process.
bool IsDebuggerAttached();

}  // namespace Platform

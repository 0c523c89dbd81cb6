#pragma once
// Entry points the program exports for libraries loaded into the process: they log through
// the runtime protocol and apply its filter before formatting.
#include <cstdint>

extern "C" {
// Logs "<module> <text>" at the level, with the usual filter and prefix.
__attribute__((visibility("default"))) void QIFF_Log(const wchar_t* module, std::uint32_t level,
                                                     const wchar_t* text);
// The protocol's message mask.
__attribute__((visibility("default"))) std::uint32_t QIFF_GetMsgFilter();
}

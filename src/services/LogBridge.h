#pragma once
// The library side of the log bridge: code that runs inside a library loaded by the program
// finds the program's exported QIFF_Log and QIFF_GetMsgFilter in the main module and logs
// through them; without them a line goes to the debugger output.
#include <cstdint>
#include <string>

namespace Qrbapp {

// Looks QIFF_Log up in the main module the first time; true when the program exports it.
bool QIFF_IsAvailable();
// The program's message filter, or 0 when it exports none.
std::uint32_t QIFF_GetHostFilter();
// Logs through the program's QIFF_Log, else writes "<level name> <source> <text>" (at most
// 4,095 characters) to the debugger output.
void QIFF_Forward(const wchar_t* source, std::uint32_t level, const wchar_t* text);
// The line the fallback writes: "<level name> <source> <text>", cut to 4,095 characters.
std::wstring QIFF_FallbackText(const wchar_t* source, std::uint32_t level, const wchar_t* text);
// "COMMON", "CRIT", "ERROR", "WARN", "INFO", "DEBUG" by the low four bits; "DEBUGHEAVY" above.
const wchar_t* QIFF_LevelName(std::uint32_t level);

}  // namespace Qrbapp

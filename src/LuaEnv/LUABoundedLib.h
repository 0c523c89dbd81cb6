#pragma once
// The library functions whose work a count hook cannot interrupt (they run in C for as long as
// their arguments ask), replaced by forms that look at the run's deadline between their steps:
// string.find, match, gmatch, gsub (pattern matching, and a plain find that takes linear time),
// string.rep, table.move, and xpcall, whose message handler is not called once the run timed
// out (a handler of the time-out error would run with hooks off).
struct lua_State;

namespace Luaenv_ns {

// Raises the run's time-out error in the calling C function when its deadline has passed;
// returns otherwise. Defined by the environment that runs the chunk.
void CheckLUADeadline(lua_State* L);
// Whether the run of this state has timed out (the time-out error was raised).
bool HasLUARunTimedOut(lua_State* L);

// Replaces the functions above in the opened string and table libraries and the globals.
void OpenBoundedLibraryFunctions(lua_State* L);

}  // namespace Luaenv_ns

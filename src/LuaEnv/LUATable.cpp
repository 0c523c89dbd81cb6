/*
 * Walks Lua tables with lua_next, passing each entry to a visitor and leaving the table in its
 * place. The named-global walk and the function collection both push the globals table from the
 * registry, run the same walk, and then cut the stack back to its height on entry.
 */
#include "LuaEnv/LUATable.h"

#include <lua.hpp>

namespace Luaenv_ns {

bool IterateTable(lua_State* L, TOnIterateItem& visitor) {
  if (!lua_istable(L, -1) || !lua_checkstack(L, 3)) return true;
  const int table = lua_gettop(L);
  lua_pushnil(L);
  int item = 0;
  while (lua_next(L, table) != 0) {
    visitor.OnItem(item++);
    // Back to the key, whatever the visitor left above the value.
    lua_settop(L, table + 1);
    if (visitor.IsDone()) {
      // lua_next pops the last key only at the natural end, so an early stop must drop it here.
      lua_settop(L, table);
      break;
    }
  }
  return true;
}

bool IterateGlobalTable(lua_State* L, const char* name, TOnIterateItem& visitor) {
  if (!lua_checkstack(L, 3)) return false;
  const int top = lua_gettop(L);
  // Raw, so that a metatable the script gave its globals runs nothing here.
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushstring(L, name);
  lua_rawget(L, -2);
  bool walked = false;
  if (lua_istable(L, -1)) {
    try {
      walked = IterateTable(L, visitor);
    } catch (...) {
      walked = false;
    }
  }
  lua_settop(L, top);
  return walked;
}

void FunctionCollect::OnItem(int) {
  lua_State* L = GetLuaState();
  // The type test comes first because lua_tostring would turn a number key into a string in place
  // and break lua_next.
  if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
    names_[lua_topointer(L, -1)] = lua_tostring(L, -2);
}

void CollectFunctions(lua_State* L, TLUAFunctionNames& names) {
  if (!lua_checkstack(L, 3)) return;
  const int top = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  FunctionCollect collect(L, names);
  IterateTable(L, collect);
  lua_settop(L, top);
}

}  // namespace Luaenv_ns

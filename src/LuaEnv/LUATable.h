#pragma once
// Walks over Lua tables with a visitor, and the map of a state's global functions. The walks
// read raw (no metamethod runs), so they are safe to use after a script ran, outside any
// protected call.
#include <map>
#include <string>

struct lua_State;

namespace Luaenv_ns {

// A table visitor: OnItem is called for each entry with its key at stack index -2 and its
// value at -1. A visitor must not convert the key in place (lua_tostring of a number key).
class TOnIterateItem {
 public:
  explicit TOnIterateItem(lua_State* L) : lua_(L) {}
  virtual ~TOnIterateItem() = default;
  lua_State* GetLuaState() const { return lua_; }
  virtual void OnItem(int item) = 0;
  // Asked after each entry: true ends the walk of this table there.
  virtual bool IsDone() const { return false; }

 private:
  lua_State* lua_;
};

// Walks the table on top of the stack, numbering the entries from 0; a value on top that is no
// table is walked as an empty one. The table stays on the stack. Always true.
bool IterateTable(lua_State* L, TOnIterateItem& visitor);
// Walks the global of that name as IterateTable does; false when it is not a table or a
// visitor threw.
bool IterateGlobalTable(lua_State* L, const char* name, TOnIterateItem& visitor);

// A function's identity (lua_topointer) to its global name; valid while the state lives.
using TLUAFunctionNames = std::map<const void*, std::string>;

// Enters each entry whose key is a string and whose value is a function.
class FunctionCollect : public TOnIterateItem {
 public:
  FunctionCollect(lua_State* L, TLUAFunctionNames& names) : TOnIterateItem(L), names_(names) {}
  void OnItem(int item) override;

 private:
  TLUAFunctionNames& names_;
};

// Fills the map from the table of globals.
void CollectFunctions(lua_State* L, TLUAFunctionNames& names);

}  // namespace Luaenv_ns

#pragma once
// Reads the "trigger" table of a custom-functions script into trigger objects: the whole script
// runs in a sandboxed Lua environment, then its global "trigger" is walked entry by entry. A
// parameter keeps the Lua form of its value (strings quoted, tables in braces), so that it is
// written back unchanged into the script.
#include <cstddef>
#include <string>

#include "LuaEnv/LUAExecEnv.h"
#include "LuaEnv/LUATable.h"

namespace Mpd_ns {

class TLUAScriptTrigger;
class TLUAScriptTriggers;

// At most this many triggers come out of one script.
constexpr std::size_t LUA_MAX_TRIGGERS = 10000;

class TLUAParser : public Luaenv_ns::TLUAExecEnv {
 public:
  TLUAParser(TLUAScriptTriggers* triggers, const std::string& script);
  // What went wrong while the table was read (empty when nothing did); the caller reports it
  // on its own thread.
  const std::wstring& GetParseError() const { return parseError_; }

 protected:
  void OnAfterRun(lua_State* L) override;

 private:
  TLUAScriptTriggers* triggers_;
  std::wstring parseError_;
};

// Creates a trigger for each entry of "trigger" and fills it from the entry.
class TItemBuilder : public Luaenv_ns::TOnIterateItem {
 public:
  TItemBuilder(lua_State* L, TLUAScriptTriggers* triggers, const Luaenv_ns::TLUAFunctionNames& names)
      : TOnIterateItem(L), triggers_(triggers), names_(names) {}
  void OnItem(int item) override;
  bool Overflowed() const { return overflowed_; }

 private:
  TLUAScriptTriggers* triggers_;
  const Luaenv_ns::TLUAFunctionNames& names_;
  std::size_t made_ = 0;
  bool overflowed_ = false;
};

// Fills a trigger's properties from the fields "id", "func", "comment" and "param" of an entry.
class TItemFiller : public Luaenv_ns::TOnIterateItem {
 public:
  TItemFiller(lua_State* L, TLUAScriptTrigger* trigger, const Luaenv_ns::TLUAFunctionNames& names)
      : TOnIterateItem(L), trigger_(trigger), names_(names) {}
  void OnItem(int item) override;

 private:
  TLUAScriptTrigger* trigger_;
  const Luaenv_ns::TLUAFunctionNames& names_;
};

// Renders a parameter table as the text between its braces: items separated by ", ", named
// items as name=value, nested tables in braces.
class TParamParser : public Luaenv_ns::TOnIterateItem {
 public:
  TParamParser(lua_State* L, const Luaenv_ns::TLUAFunctionNames& names, int depth = 0)
      : TOnIterateItem(L), names_(names), depth_(depth) {}
  void OnItem(int item) override;
  const std::string& GetText() const { return text_; }

 private:
  const Luaenv_ns::TLUAFunctionNames& names_;
  std::string text_;
  int items_ = 0;
  int depth_;
};

}  // namespace Mpd_ns

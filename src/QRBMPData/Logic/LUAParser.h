#pragma once
// Reads the "trigger" table of a custom-functions script into trigger objects: the whole script
// runs in a sandboxed Lua environment, then its global "trigger" is walked entry by entry. A
// parameter keeps the Lua form of its value (strings quoted, tables in braces), so that it is
// written back unchanged into the script.
//
// The worker that runs the script only reads the table into plain records; the triggers are
// made from them on the thread that called Run, which owns the model. The walk is bounded like
// the run: by the run's deadline, a number of table entries, and texts cut to what a property
// keeps before they are widened.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LuaEnv/LUAExecEnv.h"
#include "LuaEnv/LUATable.h"

namespace Mpd_ns {

class TLUAScriptTrigger;
class TLUAScriptTriggers;

// At most this many triggers come out of one script.
constexpr std::size_t LUA_MAX_TRIGGERS = 10000;
// At most this many table entries are read in one walk of the trigger table.
constexpr std::size_t LUA_MAX_TABLE_ENTRIES = 1000000;
// A text is cut to this many bytes before it is widened: well past the 127 characters a
// trigger's property keeps.
constexpr std::size_t LUA_MAX_TEXT_BYTES = 1024;
// All texts one walk keeps, together.
constexpr std::size_t LUA_MAX_WALK_TEXT_BYTES = 32u * 1024u * 1024u;

// One entry of the trigger table as the worker read it.
struct TParsedTrigger {
  bool hasLogicID = false;
  std::uint32_t logicID = 0;
  // (property name, UTF-8 text) in the order of the entry's fields.
  std::vector<std::pair<std::wstring, std::string>> texts;
};

// What one walk of the trigger table may still spend, and why it stopped.
class TTriggerWalk {
 public:
  explicit TTriggerWalk(std::chrono::steady_clock::time_point deadline) : deadline_(deadline) {}
  // Counts one table entry; false (with the reason kept) once the walk must stop.
  bool Spend();
  bool Stopped() const { return !error_.empty(); }
  const std::wstring& GetError() const { return error_; }
  // The rendered text of a table already read, by its identity; null when not read yet.
  const std::string* Rendered(const void* table) const;
  void KeepRendered(const void* table, const std::string& text);
  // Counts text the walk keeps; false (with the reason kept) once it is too much.
  bool Account(std::size_t bytes);

 private:
  std::chrono::steady_clock::time_point deadline_;
  std::size_t entries_ = 0;
  std::size_t textBytes_ = 0;
  std::wstring error_;
  std::map<const void*, std::string> rendered_;
};

class TLUAParser : public Luaenv_ns::TLUAExecEnv {
 public:
  TLUAParser(TLUAScriptTriggers* triggers, const std::string& script);
  // Runs the script as the environment does, then makes a trigger for each entry read, on the
  // calling thread.
  std::int32_t Run(std::uint32_t timeoutMs);
  // What went wrong while the table was read (empty when nothing did); the caller reports it
  // on its own thread.
  const std::wstring& GetParseError() const { return parseError_; }

 protected:
  void OnAfterRun(lua_State* L) override;

 private:
  void MakeTriggers();

  TLUAScriptTriggers* triggers_;
  std::chrono::steady_clock::time_point runDeadline_{};
  std::vector<TParsedTrigger> parsed_;
  std::wstring parseError_;
};

// Reads each entry of "trigger" into a record.
class TItemBuilder : public Luaenv_ns::TOnIterateItem {
 public:
  TItemBuilder(lua_State* L, std::vector<TParsedTrigger>& parsed,
               const Luaenv_ns::TLUAFunctionNames& names, TTriggerWalk& walk)
      : TOnIterateItem(L), parsed_(parsed), names_(names), walk_(walk) {}
  void OnItem(int item) override;
  bool IsDone() const override { return walk_.Stopped(); }
  bool Overflowed() const { return overflowed_; }

 private:
  std::vector<TParsedTrigger>& parsed_;
  const Luaenv_ns::TLUAFunctionNames& names_;
  TTriggerWalk& walk_;
  bool overflowed_ = false;
};

// Reads the fields "id", "func", "comment" and "param" of an entry into its record.
class TItemFiller : public Luaenv_ns::TOnIterateItem {
 public:
  TItemFiller(lua_State* L, TParsedTrigger& trigger, const Luaenv_ns::TLUAFunctionNames& names,
              TTriggerWalk& walk)
      : TOnIterateItem(L), trigger_(trigger), names_(names), walk_(walk) {}
  void OnItem(int item) override;
  bool IsDone() const override { return walk_.Stopped(); }

 private:
  TParsedTrigger& trigger_;
  const Luaenv_ns::TLUAFunctionNames& names_;
  TTriggerWalk& walk_;
};

// Renders a parameter table as the text between its braces: items separated by ", ", named
// items as name=value, nested tables in braces. The text ends once it is past
// LUA_MAX_TEXT_BYTES.
class TParamParser : public Luaenv_ns::TOnIterateItem {
 public:
  TParamParser(lua_State* L, const Luaenv_ns::TLUAFunctionNames& names, TTriggerWalk& walk,
               int depth = 0)
      : TOnIterateItem(L), names_(names), walk_(walk), depth_(depth) {}
  void OnItem(int item) override;
  bool IsDone() const override { return walk_.Stopped() || text_.size() > LUA_MAX_TEXT_BYTES; }
  const std::string& GetText() const { return text_; }

 private:
  const Luaenv_ns::TLUAFunctionNames& names_;
  TTriggerWalk& walk_;
  std::string text_;
  int items_ = 0;
  int depth_;
};

// The table on top of the stack rendered in braces, once per table of a walk.
std::string RenderParamTable(lua_State* L, const Luaenv_ns::TLUAFunctionNames& names,
                             TTriggerWalk& walk, int depth);

}  // namespace Mpd_ns

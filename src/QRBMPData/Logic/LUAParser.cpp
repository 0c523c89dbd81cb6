/*
 * Run lets the environment execute the script, and OnAfterRun then walks the resulting table while
 * the Lua state is still there. TItemBuilder opens one record per entry and has a TItemFiller fill
 * it; parameter tables go through RenderParamTable and TParamParser, which call each other for
 * nested tables. They share one TTriggerWalk, whose first error ends every iterator through
 * IsDone. Only after the environment's Run has returned does MakeTriggers turn the records into
 * model objects.
 */
#include "QRBMPData/Logic/LUAParser.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <lua.hpp>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Luaenv_ns;

namespace {

// Nesting past this is cut: a table that holds itself would otherwise never end.
constexpr int kMaxParamDepth = 32;
// A script that used its whole time still leaves the walk this long.
constexpr std::chrono::milliseconds kMinWalkTime{50};
// Table entries between two looks at the clock.
constexpr std::size_t kEntriesPerClockCheck = 256;

void InvalidType(int type) {
  Platform::DebugOutput(Platform::FormatW(L"Invalid Type found while parsing: %d", type));
}

std::string Cut(const char* text, std::size_t length) {
  return text ? std::string(text, std::min(length, LUA_MAX_TEXT_BYTES)) : std::string();
}

// Functions are matched by identity against the names collected before the walk; one without an
// entry there, such as an anonymous function, is written as an empty function.
std::string FunctionName(lua_State* L, const TLUAFunctionNames& names) {
  const auto found = names.find(lua_topointer(L, -1));
  return found != names.end() ? Cut(found->second.data(), found->second.size())
                              : std::string("function() {}");
}

// The value on top as text, cut to LUA_MAX_TEXT_BYTES; a number in Lua's own text form,
// converted in place, so only ever for a value, never for a key that lua_next still needs.
std::string ValueText(lua_State* L) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  return Cut(text, length);
}

// The property a field key fills; empty for any other key.
const wchar_t* PropertyOfKey(lua_State* L) {
  // The type test must come first: lua_tolstring would turn a number key into a string in place,
  // and lua_next could then no longer find its position.
  if (lua_type(L, -2) != LUA_TSTRING) return L"";
  std::size_t length = 0;
  const char* raw = lua_tolstring(L, -2, &length);
  // The longest known key, "comment", has 7 bytes, so at most 8 are copied however long the key in
  // the script is.
  const std::string key(raw, std::min<std::size_t>(length, 8));
  if (length > 8) return L"";
  if (key == "id") return L"LogicID";
  if (key == "func") return L"Function";
  if (key == "comment") return L"Comment";
  if (key == "param") return L"Param";
  return L"";
}

}  // namespace

// Entry 1000000 still passes and the next one stops the walk. The clock is read at entries 256,
// 512 and so on, which keeps its cost off the other entries. After a stop, each further call
// returns false and the first reason stays.
bool TTriggerWalk::Spend() {
  if (Stopped()) return false;
  ++entries_;
  if (entries_ > LUA_MAX_TABLE_ENTRIES) {
    error_ = Platform::FormatW(L"the trigger table has more than %u entries to read",
                               static_cast<unsigned>(LUA_MAX_TABLE_ENTRIES));
    return false;
  }
  if (entries_ % kEntriesPerClockCheck == 0 && std::chrono::steady_clock::now() > deadline_) {
    error_ = L"the trigger table could not be read in time";
    return false;
  }
  return true;
}

const std::string* TTriggerWalk::Rendered(const void* table) const {
  const auto found = rendered_.find(table);
  return found == rendered_.end() ? nullptr : &found->second;
}

// Kept texts count against the walk's total. A parameter table rendered to 300 bytes therefore
// costs 600: 300 here and 300 when TItemFiller stores it in the record.
void TTriggerWalk::KeepRendered(const void* table, const std::string& text) {
  if (Account(text.size())) rendered_.emplace(table, text);
}

bool TTriggerWalk::Account(std::size_t bytes) {
  if (Stopped()) return false;
  textBytes_ += bytes;
  if (textBytes_ > LUA_MAX_WALK_TEXT_BYTES) {
    error_ = L"the trigger table is too large to read";
    return false;
  }
  return true;
}

TLUAParser::TLUAParser(TLUAScriptTriggers* triggers, const std::string& script)
    : TLUAExecEnv(script), triggers_(triggers) {}

std::int32_t TLUAParser::Run(std::uint32_t timeoutMs) {
  parsed_.clear();
  parseError_.clear();
  // Set before the run starts, because OnAfterRun reads it on the worker.
  runDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::int32_t result = TLUAExecEnv::Run(timeoutMs);
  // The worker has ended: what it read becomes triggers here, on the thread that owns them.
  MakeTriggers();
  return result;
}

// No C++ exception leaves this hook; it becomes the parse error instead. Records read before an
// error or a stop remain in parsed_, so MakeTriggers still creates triggers from them.
void TLUAParser::OnAfterRun(lua_State* L) {
  try {
    // With a limit of 1000 ms and a script that took 980, the 20 ms left are raised to 50.
    TTriggerWalk walk(std::max(runDeadline_, std::chrono::steady_clock::now() + kMinWalkTime));
    TLUAFunctionNames names;
    TItemBuilder builder(L, parsed_, names, walk);
    // The names must be complete before the walk, since builder and fillers look functions up in
    // them.
    CollectFunctions(L, names);
    IterateGlobalTable(L, "trigger", builder);
    if (walk.Stopped()) parseError_ = walk.GetError();
    else if (builder.Overflowed())
      parseError_ = Platform::FormatW(L"only the first %u entries of the trigger table were read",
                                      static_cast<unsigned>(LUA_MAX_TRIGGERS));
  } catch (const std::exception& error) {
    parseError_ = Platform::FromUtf8(error.what());
  } catch (...) {
    parseError_ = L"unknown error";
  }
}

void TLUAParser::MakeTriggers() {
  if (!triggers_) return;
  // The triggers and the logic IDs they take enter the device's lists: under its locks, in the
  // model's order, as every edit of the device.
  Qrbutil_ns::TOuterLocks outer(triggers_, true, QRB_LOCK_SITE("TLUAParser::MakeTriggers"),
                                Qrbutil_ns::TOuterLocks::TChain::OrderedOnly);
  for (const TParsedTrigger& entry : parsed_) {
    auto* trigger = dynamic_cast<TLUAScriptTrigger*>(triggers_->InsertNewObject(-1));
    if (!trigger) continue;
    for (const auto& [name, text] : entry.texts) {
      // A numeric "id" travels in logicID with an empty text beside it, so it must not reach
      // SetPropertyText below. An "id" given as a string has hasLogicID false and is set as text
      // like the other fields.
      if (name == L"LogicID" && entry.hasLogicID) {
        // A number is taken only when it names a signal that exists.
        TLogicID probe(trigger, nullptr, std::wstring(), LOGICID_DETACHED);
        probe.SetValue(entry.logicID);
        if (probe.GetProvider())
          if (TLogicID* own = GetLogicIDProperty(trigger, L"logicid")) own->AssignFrom(&probe);
        continue;
      }
      if (trigger->GetProperty(name.c_str(), false))
        trigger->SetPropertyText(name, Platform::FromUtf8(text));
    }
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"Parsed LUA Table item: %s",
                                             trigger->GetPropertiesText().c_str());
  }
  parsed_.clear();
}

// Entry 10001 sets the overflow mark and is dropped. The iteration itself goes on, and the entries
// that follow still count against the walk.
void TItemBuilder::OnItem(int) {
  if (!walk_.Spend()) return;
  if (parsed_.size() >= LUA_MAX_TRIGGERS) {
    overflowed_ = true;
    return;
  }
  parsed_.emplace_back();
  // The filler keeps a reference into the vector; this holds because no record is added until
  // IterateTable has returned.
  TItemFiller filler(GetLuaState(), parsed_.back(), names_, walk_);
  IterateTable(GetLuaState(), filler);
}

// The key selects the property, and the value's type decides its text. Unknown keys are passed
// over, though they have already been counted by Spend.
void TItemFiller::OnItem(int) {
  if (!walk_.Spend()) return;
  lua_State* L = GetLuaState();
  const std::wstring name = PropertyOfKey(L);
  if (name.empty()) return;
  const bool param = name == L"Param";
  std::string text;
  switch (lua_type(L, -1)) {
    case LUA_TNUMBER:
      if (name == L"LogicID") {
        int isInteger = 0;
        lua_Integer value = lua_tointegerx(L, -1, &isInteger);
        // A number without an exact integer value becomes 0: 2.0 is taken as 2, while 2.5 gives 0.
        if (!isInteger) value = 0;
        trigger_.hasLogicID = true;
        trigger_.logicID = static_cast<std::uint32_t>(value);
        trigger_.texts.emplace_back(name, std::string());
        return;
      }
      text = ValueText(L);
      break;
    case LUA_TSTRING:
      // Only a parameter keeps its quotes, as it must be a Lua expression again later; a comment
      // or function name is stored as plain text.
      text = param ? QuoteLUAString(ValueText(L)) : ValueText(L);
      break;
    case LUA_TBOOLEAN:
      if (!param) {
        InvalidType(LUA_TBOOLEAN);
        return;
      }
      text = lua_toboolean(L, -1) ? "true" : "false";
      break;
    case LUA_TTABLE: text = RenderParamTable(L, names_, walk_, 0); break;
    case LUA_TFUNCTION:
      text = FunctionName(L, names_);
      break;
    default:
      InvalidType(lua_type(L, -1));
      return;
  }
  if (walk_.Account(text.size())) trigger_.texts.emplace_back(name, std::move(text));
}

// A table enters the cache after its rendering is finished, so one that contains itself is not
// found there while still open. The depth limit in TParamParser is what ends that recursion.
std::string RenderParamTable(lua_State* L, const TLUAFunctionNames& names, TTriggerWalk& walk,
                             int depth) {
  // A table met again (a shared subtable) is read once.
  const void* table = lua_topointer(L, -1);
  if (const std::string* known = walk.Rendered(table)) return *known;
  TParamParser parser(L, names, walk, depth);
  IterateTable(L, parser);
  std::string text = "{" + parser.GetText() + "}";
  walk.KeepRendered(table, text);
  return text;
}

// For {5, gain=3, on=true} the items become "5", "gain=3" and "on=true", joined by ", " in the
// order of the iteration. A key that is not a string is left out and only its value is written.
void TParamParser::OnItem(int) {
  if (!walk_.Spend()) return;
  lua_State* L = GetLuaState();
  if (items_ > 0) text_ += ", ";
  if (lua_type(L, -2) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* raw = lua_tolstring(L, -2, &length);
    const std::string name = Cut(raw, raw ? length : 0);
    // A key that is no valid Lua name goes into brackets as a quoted string, so that the text
    // still parses as a table field.
    if (!name.empty()) text_ += (IsLUAName(name) ? name : "[" + QuoteLUAString(name) + "]") + "=";
  }
  switch (lua_type(L, -1)) {
    case LUA_TBOOLEAN:
      text_ += lua_toboolean(L, -1) ? "true" : "false";
      break;
    case LUA_TNUMBER:
      text_ += ValueText(L);
      break;
    case LUA_TSTRING:
      text_ += QuoteLUAString(ValueText(L));
      break;
    case LUA_TTABLE:
      // Depth starts at 0 for the parameter itself, so levels 0 to 32 are rendered and a table
      // inside level 32 is written as empty braces.
      if (depth_ >= kMaxParamDepth) text_ += "{}";
      else text_ += RenderParamTable(L, names_, walk_, depth_ + 1);
      break;
    case LUA_TFUNCTION:
      text_ += FunctionName(L, names_);
      break;
    default:
      InvalidType(lua_type(L, -1));
      return;
  }
  ++items_;
}

}  // namespace Mpd_ns

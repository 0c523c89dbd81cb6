#include "QRBMPData/Logic/LUAParser.h"

#include <exception>

#include <lua.hpp>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Luaenv_ns;

namespace {

// Nesting past this is cut: a table that holds itself would otherwise never end.
constexpr int kMaxParamDepth = 32;

void InvalidType(int type) {
  Platform::DebugOutput(Platform::FormatW(L"Invalid Type found while parsing: %d", type));
}

std::string FunctionName(lua_State* L, const TLUAFunctionNames& names) {
  const auto found = names.find(lua_topointer(L, -1));
  return found != names.end() ? found->second : std::string("function() {}");
}

// The value on top as text; a number in Lua's own text form, converted in place, so only ever
// for a value, never for a key that lua_next still needs.
std::string ValueText(lua_State* L) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  return text ? std::string(text, length) : std::string();
}

// The property a field key fills; empty for any other key.
const wchar_t* PropertyOfKey(lua_State* L) {
  if (lua_type(L, -2) != LUA_TSTRING) return L"";
  const std::string key = lua_tostring(L, -2);
  if (key == "id") return L"LogicID";
  if (key == "func") return L"Function";
  if (key == "comment") return L"Comment";
  if (key == "param") return L"Param";
  return L"";
}

}  // namespace

TLUAParser::TLUAParser(TLUAScriptTriggers* triggers, const std::string& script)
    : TLUAExecEnv(script), triggers_(triggers) {}

void TLUAParser::OnAfterRun(lua_State* L) {
  try {
    TLUAFunctionNames names;
    TItemBuilder builder(L, triggers_, names);
    CollectFunctions(L, names);
    IterateGlobalTable(L, "trigger", builder);
    if (builder.Overflowed())
      parseError_ = Platform::FormatW(L"only the first %u entries of the trigger table were read",
                                      static_cast<unsigned>(LUA_MAX_TRIGGERS));
  } catch (const std::exception& error) {
    parseError_ = Platform::FromUtf8(error.what());
  } catch (...) {
    parseError_ = L"unknown error";
  }
}

void TItemBuilder::OnItem(int) {
  if (made_ >= LUA_MAX_TRIGGERS) {
    overflowed_ = true;
    return;
  }
  ++made_;
  auto* trigger = dynamic_cast<TLUAScriptTrigger*>(triggers_->InsertNewObject(-1));
  if (!trigger) return;
  TItemFiller filler(GetLuaState(), trigger, names_);
  IterateTable(GetLuaState(), filler);
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"Parsed LUA Table item: %s",
                                           trigger->GetPropertiesText().c_str());
}

void TItemFiller::OnItem(int) {
  lua_State* L = GetLuaState();
  const std::wstring name = PropertyOfKey(L);
  if (name.empty() || !trigger_->GetProperty(name.c_str(), false)) return;
  const bool param = name == L"Param";
  std::string text;
  switch (lua_type(L, -1)) {
    case LUA_TNUMBER:
      if (name == L"LogicID") {
        int isInteger = 0;
        lua_Integer value = lua_tointegerx(L, -1, &isInteger);
        if (!isInteger) value = 0;
        // A number is taken only when it names a signal that exists.
        TLogicID probe(trigger_, nullptr, std::wstring(), LOGICID_DETACHED);
        probe.SetValue(static_cast<std::uint32_t>(value));
        if (probe.GetProvider())
          if (TLogicID* own = GetLogicIDProperty(trigger_, L"logicid")) own->AssignFrom(&probe);
        return;
      }
      text = ValueText(L);
      break;
    case LUA_TSTRING:
      text = param ? QuoteLUAString(ValueText(L)) : ValueText(L);
      break;
    case LUA_TBOOLEAN:
      if (!param) {
        InvalidType(LUA_TBOOLEAN);
        return;
      }
      text = lua_toboolean(L, -1) ? "true" : "false";
      break;
    case LUA_TTABLE: {
      TParamParser parser(L, names_);
      IterateTable(L, parser);
      text = "{" + parser.GetText() + "}";
      break;
    }
    case LUA_TFUNCTION:
      text = FunctionName(L, names_);
      break;
    default:
      InvalidType(lua_type(L, -1));
      return;
  }
  trigger_->SetPropertyText(name, Platform::FromUtf8(text));
}

void TParamParser::OnItem(int) {
  lua_State* L = GetLuaState();
  if (items_ > 0) text_ += ", ";
  if (lua_type(L, -2) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* raw = lua_tolstring(L, -2, &length);
    const std::string name(raw ? raw : "", raw ? length : 0);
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
      if (depth_ >= kMaxParamDepth) {
        text_ += "{}";
      } else {
        TParamParser nested(L, names_, depth_ + 1);
        IterateTable(L, nested);
        text_ += "{" + nested.GetText() + "}";
      }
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

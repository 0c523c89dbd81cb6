#include "LuaEnv/LUAExecEnv.h"

#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <lua.hpp>

#include "LuaEnv/LUABoundedLib.h"

namespace Luaenv_ns {

namespace {

// Instructions between two looks at the clock: often enough that a loop stops within a
// millisecond of its deadline, rarely enough to cost nothing measurable.
constexpr int kHookCount = 1000;

std::uint32_t TickMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// True when tick lies past deadline, across the wrap of the 32-bit tick.
bool IsPast(std::uint32_t tick, std::uint32_t deadline) {
  return static_cast<std::int32_t>(tick - deadline) > 0;
}

int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n",
               message ? message : "error object is not a string");
  return 0;
}

// setmetatable that refuses a metatable with a __gc field: Lua runs finalizers with hooks off,
// so an endless one could hold up the run, and the state's close, for ever.
int GuardedSetMetatable(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    const int type = lua_rawget(L, 2);
    lua_pop(L, 1);
    if (type != LUA_TNIL) return luaL_error(L, "finalizers (__gc) are not allowed in scripts");
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

TLUAExecEnv*& EnvOf(lua_State* L) { return *static_cast<TLUAExecEnv**>(lua_getextraspace(L)); }

}  // namespace

TLUAExecEnv::TLUAExecEnv(const std::string& script) {
  data_.script = script;
  data_.lua = lua_newstate(&TLUAExecEnv::Allocate, &data_);
  if (data_.lua) {
    lua_atpanic(data_.lua, &Panic);
    // Coroutines copy the main thread's extra space, so the hook finds its environment in each.
    EnvOf(data_.lua) = this;
  }
}

TLUAExecEnv::~TLUAExecEnv() {
  if (data_.thread.joinable()) data_.thread.join();
  if (data_.lua) lua_close(data_.lua);
  data_.lua = nullptr;
}

void* TLUAExecEnv::Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* data = static_cast<TLUAExecEnvData*>(ud);
  // Without a block the old size is a type tag, not a size.
  const std::size_t old = block ? oldSize : 0;
  if (newSize == 0) {
    std::free(block);
    data->allocated -= old;
    return nullptr;
  }
  if (data->limitMemory && newSize > old && data->allocated - old + newSize > LUA_MEMORY_LIMIT)
    return nullptr;
  void* moved = std::realloc(block, newSize);
  if (moved) data->allocated = data->allocated - old + newSize;
  return moved;
}

bool TLUAExecEnv::IsTimedOut() const { return IsPast(TickMs(), data_.deadline.load()); }

std::string TLUAExecEnv::GetStatusText() const {
  switch (data_.state.load()) {
    case LUA_RUN_OK: return "OK";
    case LUA_RUN_ERROR:
    case LUA_RUN_TIMEOUT: return data_.error;
    case LUA_RUN_NO_THREAD: return "Could not create script exec thread";
    case LUA_RUN_EXCEPTION: return "An exception ocurred while handling the script";
    default: return "unknown";
  }
}

std::int32_t TLUAExecEnv::Run(std::uint32_t timeoutMs) {
  if (data_.thread.joinable()) data_.thread.join();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  data_.deadline = TickMs() + timeoutMs;
  data_.state = LUA_RUN_OK;
  data_.finished = false;
  data_.timedOut = false;
  data_.error.clear();
  if (!data_.lua) {
    data_.error = "not enough memory";
    data_.state = LUA_RUN_ERROR;
    return LUA_RUN_ERROR;
  }
  try {
    data_.thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "LuaScriptExec");
      Work();
    });
  } catch (...) {
    data_.state = LUA_RUN_NO_THREAD;
    return LUA_RUN_NO_THREAD;
  }
  {
    std::unique_lock lock(data_.endMutex);
    data_.ended.wait_until(lock, limit, [this] { return data_.finished.load(); });
  }
  // Past the deadline the worker's hook stops the chunk at its next count, so the join ends.
  data_.thread.join();
  return data_.state.load();
}

void TLUAExecEnv::OpenLibraries() {
  lua_State* L = data_.lua;
  static const luaL_Reg libraries[] = {
      {"_G", luaopen_base},          {LUA_COLIBNAME, luaopen_coroutine},
      {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
      {LUA_MATHLIBNAME, luaopen_math}, {LUA_UTF8LIBNAME, luaopen_utf8},
  };
  for (const luaL_Reg& library : libraries) {
    luaL_requiref(L, library.name, library.func, 1);
    lua_pop(L, 1);
  }
  for (const char* name : {"load", "loadfile", "dofile"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_getglobal(L, "setmetatable");
  lua_pushcclosure(L, &GuardedSetMetatable, 1);
  lua_setglobal(L, "setmetatable");
  OpenBoundedLibraryFunctions(L);
}

void TLUAExecEnv::TimeoutHook(lua_State* L, lua_Debug* ar) {
  TLUAExecEnv* env = EnvOf(L);
  if (!env || !env->IsTimedOut()) return;
  lua_getinfo(L, "l", ar);
  env->RaiseTimeout(L, ar->currentline);
}

void TLUAExecEnv::RaiseTimeout(lua_State* L, int line) {
  if (!data_.timedOut.exchange(true)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Script may be stuck in a loop. Please check your code around line %d", line);
    data_.error = text;
  }
  // From now on every instruction of this thread raises again, so a pcall in a loop cannot
  // swallow the stop.
  lua_sethook(L, &TLUAExecEnv::TimeoutHook, LUA_MASKCOUNT, 1);
  lua_pushliteral(L, "LUA interpreter timeout");
  lua_error(L);
}

void CheckLUADeadline(lua_State* L) {
  TLUAExecEnv* env = EnvOf(L);
  if (!env || !env->IsTimedOut()) return;
  // The line of the script function that called the library function.
  lua_Debug ar;
  int line = -1;
  if (lua_getstack(L, 1, &ar) && lua_getinfo(L, "l", &ar)) line = ar.currentline;
  env->RaiseTimeout(L, line);
}

bool HasLUARunTimedOut(lua_State* L) {
  TLUAExecEnv* env = EnvOf(L);
  return env && env->HasTimedOutFlag();
}

void TLUAExecEnv::Finish() {
  {
    std::lock_guard lock(data_.endMutex);
    data_.finished = true;
  }
  data_.ended.notify_one();
}

void TLUAExecEnv::Work() {
  lua_State* L = data_.lua;
  try {
    OnInit(L);
    OpenLibraries();
    OnLibsOpened(L);
    data_.state = LUA_RUN_ERROR;
    data_.limitMemory = true;
    const int loaded =
        luaL_loadbufferx(L, data_.script.data(), data_.script.size(), "=script", "t");
    if (loaded != LUA_OK) {
      const char* message = lua_tostring(L, -1);
      data_.error = message ? message : "the script could not be loaded";
      lua_pop(L, 1);
      data_.limitMemory = false;
      Finish();
      return;
    }
    data_.state = LUA_RUN_OK;
    OnBeforeRun(L);
    lua_sethook(L, &TLUAExecEnv::TimeoutHook, LUA_MASKCOUNT, kHookCount);
    const int ran = lua_pcall(L, 0, 0, 0);
    // The hook and the limit guard the script only: what follows reads the state raw.
    lua_sethook(L, nullptr, 0, 0);
    data_.limitMemory = false;
    if (data_.timedOut.load()) {
      data_.state = LUA_RUN_TIMEOUT;
    } else if (ran != LUA_OK) {
      const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
      data_.error = message ? message : "the script raised an error without a text";
      data_.state = LUA_RUN_ERROR;
    }
    if (ran != LUA_OK) lua_pop(L, 1);
    OnAfterRun(L);
    Finish();
  } catch (...) {
    data_.limitMemory = false;
    data_.state = LUA_RUN_EXCEPTION;
    Finish();
  }
}

}  // namespace Luaenv_ns

namespace Luaenv_ns {

bool CheckLUASyntax(const std::string& chunk, std::string* error) {
  lua_State* L = luaL_newstate();
  if (!L) {
    if (error) *error = "not enough memory";
    return false;
  }
  const bool compiles = luaL_loadbufferx(L, chunk.data(), chunk.size(), "=script", "t") == LUA_OK;
  if (!compiles && error) {
    const char* message = lua_tostring(L, -1);
    *error = message ? message : "";
  }
  lua_close(L);
  return compiles;
}

std::string QuoteLUAString(const std::string& text) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    switch (ch) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (ch < 0x20 || ch == 0x7F) {
          // Three digits, so that a digit after it cannot join the escape.
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\%03u", ch);
          quoted += escape;
        } else {
          quoted += static_cast<char>(ch);
        }
    }
  }
  return quoted + "\"";
}

bool IsLUAName(const std::string& text) {
  static const char* const reserved[] = {
      "and", "break", "do", "else", "elseif", "end", "false", "for", "function", "goto", "if",
      "in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while"};
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char ch : text)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
          ch == '_'))
      return false;
  for (const char* word : reserved)
    if (text == word) return false;
  return true;
}

}  // namespace Luaenv_ns

#pragma once
// One Lua chunk run in a Lua state of its own on a worker thread, under a deadline. The caller
// waits for the worker's end, at most until the deadline; the worker's count hook stops a chunk
// that is still running at the deadline. Subclasses take part through four hook operations,
// all called on the worker.
//
// The state is a sandbox: base (without load, loadfile and dofile), coroutine, string, table,
// math and utf8; no module, file, process or debug access; chunks load as text only; its
// memory is limited; a metatable with a __gc field is refused, since a finalizer runs with
// hooks off and could not be stopped. The library functions that loop in C look at the deadline
// between their steps (LUABoundedLib.h).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct lua_State;
struct lua_Debug;

namespace Luaenv_ns {

// Result codes of Run and GetState.
constexpr std::int32_t LUA_RUN_OK = 0;
constexpr std::int32_t LUA_RUN_ERROR = 1;
constexpr std::int32_t LUA_RUN_TIMEOUT = 2;
constexpr std::int32_t LUA_RUN_NO_THREAD = 3;
constexpr std::int32_t LUA_RUN_EXCEPTION = 4;

// What a state may allocate while the chunk runs.
constexpr std::size_t LUA_MEMORY_LIMIT = 64u * 1024u * 1024u;

// The run's fields. Those the caller and the worker share are atomics; the error text is
// written by the worker and read once the caller has joined it. The worker sets finished under
// the mutex and signals ended, which is what the caller waits on.
struct TLUAExecEnvData {
  std::atomic<std::int32_t> state{0};
  std::atomic<std::uint32_t> deadline{0};
  std::atomic<bool> finished{false};
  std::mutex endMutex;
  std::condition_variable ended;
  std::thread thread;
  lua_State* lua = nullptr;
  std::string script;
  std::string error;
  // Set by the hook when it stopped the chunk at the deadline.
  std::atomic<bool> timedOut{false};
  // The allocator's count and whether the limit applies (only while the chunk runs).
  std::size_t allocated = 0;
  bool limitMemory = false;
};

class TLUAExecEnv {
 public:
  explicit TLUAExecEnv(const std::string& script);
  virtual ~TLUAExecEnv();
  TLUAExecEnv(const TLUAExecEnv&) = delete;
  TLUAExecEnv& operator=(const TLUAExecEnv&) = delete;

  // Runs the chunk with a time-out in milliseconds; the result code.
  std::int32_t Run(std::uint32_t timeoutMs);
  std::int32_t GetState() const { return data_.state.load(); }
  const std::string& GetErrorText() const { return data_.error; }
  // "OK", the error text, "Could not create script exec thread", "An exception ocurred while
  // handling the script" or "unknown", by the result code.
  std::string GetStatusText() const;
  bool IsTimedOut() const;
  // Whether the run was stopped at its deadline.
  bool HasTimedOutFlag() const { return data_.timedOut.load(); }
  // Stops the running chunk with the time-out error, naming the line (a Lua error: it does not
  // come back).
  void RaiseTimeout(lua_State* L, int line);

 protected:
  // Before the libraries are opened, after they are, after the chunk loaded and after it ran
  // (also after a run-time error or the time-out).
  virtual void OnInit(lua_State*) {}
  virtual void OnLibsOpened(lua_State*) {}
  virtual void OnBeforeRun(lua_State*) {}
  virtual void OnAfterRun(lua_State*) {}

 private:
  void Work();
  void Finish();
  void OpenLibraries();
  static void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
  static void TimeoutHook(lua_State* L, lua_Debug* ar);

  TLUAExecEnvData data_;
};

}  // namespace Luaenv_ns

namespace Luaenv_ns {

// Whether the text compiles as a Lua chunk (text only; nothing runs); the compiler's message
// otherwise.
bool CheckLUASyntax(const std::string& chunk, std::string* error = nullptr);
// The text as a double-quoted Lua string literal that reads back byte for byte.
std::string QuoteLUAString(const std::string& text);
// Whether the text is a Lua name (letters, digits and "_", not starting with a digit, no
// reserved word).
bool IsLUAName(const std::string& text);

}  // namespace Luaenv_ns

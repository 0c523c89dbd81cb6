// The Lua environment: a chunk runs on a worker under a deadline and answers its result code;
// the sandbox keeps a script away from files, processes, modules and unlimited memory; the hook
// operations run on the worker in order; the table walkers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <lua.hpp>

#include "LuaEnv/LUAExecEnv.h"
#include "LuaEnv/LUATable.h"
#include "support/ScratchFolder.h"
#include "QRBUtil/Sanitizers.h"

using namespace Luaenv_ns;

namespace {

using Clock = std::chrono::steady_clock;

// Uses a clock that never goes backwards, so a change of the system time cannot disturb the
// limits. Fractions of a millisecond are cut off.
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Records which hook ran, in order, and on which thread.
class TRecordingEnv : public TLUAExecEnv {
 public:
  using TLUAExecEnv::TLUAExecEnv;
  // Written on the worker and read by the test only after Run has returned, which is why no lock
  // guards these two lists.
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
  // Makes the last hook fail after it has been recorded.
  bool throwAfterRun = false;

 protected:
  void OnInit(lua_State*) override { Note("init"); }
  // Looks up a library table inside the hook, so the recorded word tells whether the libraries
  // were really in place at that moment.
  void OnLibsOpened(lua_State* L) override {
    lua_getglobal(L, "string");
    Note(lua_istable(L, -1) ? "libs" : "libs without string");
    lua_pop(L, 1);
  }
  void OnBeforeRun(lua_State*) override { Note("before"); }
  void OnAfterRun(lua_State* L) override {
    // Reading a global set by the chunk shows that the hook still sees the chunk's state, also
    // when the chunk ended by an error or was stopped.
    lua_getglobal(L, "reached");
    Note(lua_toboolean(L, -1) ? "after, reached" : "after");
    // Each hook that pushes a value takes it off again and leaves the stack as it was.
    lua_pop(L, 1);
    if (throwAfterRun) throw std::runtime_error("visitor failed");
  }

 private:
  void Note(const std::string& call) {
    calls.push_back(call);
    threads.push_back(std::this_thread::get_id());
  }
};

}  // namespace

// The sanitizer builds run every chunk several times slower, and their suites share the machine:
// the upper bounds hold in the plain build, with room for that slowdown in the others.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr long long kChunkTimeSlack = 4;
#else
// Multiplies upper limits only; the lower limits hold in every build because a slow machine cannot
// make a deadline come early.
constexpr long long kChunkTimeSlack = 1;
#endif

// Codes here are 0 for a finished chunk, 1 for an error and 2 for a time-out. Names kept out of
// the sandbox are simply nil, so using one is an ordinary run-time error whose text names the
// global. That text is what tells the intended refusal from some other failure.
TEST(LUAExecEnv, EachChunkAnswersItsResultCodeInTime) {
  QrbTest::ScratchFolder scratch;
  // A file that would exist only if one of the chunks got through to the system; the folder is new
  // for this test.
  const std::string marker = (scratch.Path() / "made").string();
  struct TCase {
    const char* name;
    // A string object and not a pointer, because some chunks are put together with the marker's
    // path and the binary one is given by its length.
    std::string chunk;
    std::uint32_t timeout;
    std::int32_t code;
    // The endless loops must last at least 290 of their 300 ms, which proves that they ran until
    // the deadline and did not fail early. The allocation of 1 << 30 bytes gets 500 ms instead of
    // 50.
    long long minMs, maxMs;
    std::string status;  // a part of the status text
  } cases[] = {
      {"a quick chunk", "reached = 1 + 1", 1000, 0, 0, 50, "OK"},
      {"an endless loop", "local n = 0\nwhile true do n = n + 1 end", 300, 2, 290, 800,
       "Script may be stuck in a loop. Please check your code around line 2"},
      {"a loop in a coroutine",
       "local co = coroutine.create(function()\n  while true do end\nend)\ncoroutine.resume(co)",
       300, 2, 290, 800, "around line 2"},
      {"a loop that catches its own errors",
       "while true do\n  pcall(function() while true do end end)\nend", 300, 2, 290, 800,
       "Script may be stuck"},
      {"a syntax error", "x = = 1", 1000, 1, 0, 50, "unexpected symbol"},
      {"a run-time error", "reached = true\nerror('boom')", 1000, 1, 0, 50, "boom"},
      {"os", "os.execute('touch " + marker + "')", 1000, 1, 0, 50, "global 'os'"},
      {"io", "io.open('" + marker + "', 'w')", 1000, 1, 0, 50, "global 'io'"},
      {"require", "require('os')", 1000, 1, 0, 50, "global 'require'"},
      {"load", "load('x = 1')()", 1000, 1, 0, 50, "global 'load'"},
      {"loadfile", "loadfile('" + marker + "')", 1000, 1, 0, 50, "global 'loadfile'"},
      {"dofile", "dofile('/etc/hostname')", 1000, 1, 0, 50, "global 'dofile'"},
      {"debug", "debug.sethook()", 1000, 1, 0, 50, "global 'debug'"},
      {"a binary chunk", std::string("\x1bLua\x53", 5), 1000, 1, 0, 50, "binary chunk"},
      {"a huge string", "local s = string.rep('x', 1 << 30)", 1000, 1, 0, 500, "not enough memory"},
      {"a finalizer", "setmetatable({}, {__gc = function() while true do end end})", 1000, 1, 0,
       50, "__gc"},
      {"a plain metatable", "reached = setmetatable({}, {__index = {a = 1}}).a == 1", 1000, 0, 0,
       50, "OK"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLUAExecEnv env(c.chunk);
    const auto start = Clock::now();
    EXPECT_EQ(env.Run(c.timeout), c.code);
    // Taken before the other checks, so their own work does not count.
    const long long took = MsSince(start);
    EXPECT_GE(took, c.minMs);
    EXPECT_LE(took, c.maxMs * kChunkTimeSlack);
    // The state kept in the object must agree with the code that Run returned.
    EXPECT_EQ(env.GetState(), c.code);
    EXPECT_NE(env.GetStatusText().find(c.status), std::string::npos) << env.GetStatusText();
    // The status text is bounded, whatever length the chunk or the error message has.
    EXPECT_LE(env.GetStatusText().size(), 199u);
  }
  // Checked once after all the cases: an error code alone would not prove that nothing had been
  // created first.
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// Library functions that work in C for as long as their arguments ask: the call still ends by
// its deadline (with the time-out when it had more to do), and a protected call or a message
// handler does not hold the stop up.
TEST(LUAExecEnv, TheDeadlineHoldsInsideLibraryFunctions) {
  constexpr std::uint32_t kDeadline = 300;
  struct TCase {
    const char* name;
    // The backtracking patterns have five lazy repeats before a b that the 40000 letters do not
    // contain, so every split is tried in vain and the work grows with a high power of the length.
    // An instruction count would not notice, because all this happens inside a single library
    // call.
    const char* chunk;
    // A 0 marks work that must finish: repeating an empty string 1e15 times yields an empty string
    // and may not loop over the count, and the near miss of 8 MiB in 16 MiB must not compare the
    // whole pattern at each position.
    std::int32_t code;
  } cases[] = {
      {"a backtracking find", "return string.rep('a', 40000):find('.-.-.-.-.-b')", 2},
      {"a backtracking match", "return string.rep('a', 40000):match('.-.-.-.-.-b')", 2},
      {"a backtracking gsub", "return string.rep('a', 40000):gsub('.-.-.-.-.-b', 'x')", 2},
      {"a backtracking gmatch", "for m in string.rep('a', 40000):gmatch('.-.-.-.-.-b') do end", 2},
      {"a find inside pcall in a loop",
       "while true do pcall(string.find, string.rep('a', 40000), '.-.-.-.-.-b') end", 2},
      {"an empty string repeated 1e15 times", "return #string.rep('', 1e15)", 0},
      {"empty pieces with an empty separator", "return #string.rep('', 1e15, '')", 0},
      {"a plain find of a near miss",
       "local s = string.rep('a', 16 * 1024 * 1024)\n"
       "local p = string.rep('a', 8 * 1024 * 1024) .. 'b'\n"
       "assert(s:find(p, 1, true) == nil)\nassert(s:find(p) == nil)",
       0},
      {"table.move over 1e15 places", "table.move({}, 1, 1e15, 2)", 2},
      {"an xpcall whose handler loops",
       "xpcall(function() while true do end end, function() while true do end end)", 2},
      {"an xpcall whose handler loops on its own error",
       "xpcall(function() error('x') end, function() while true do end end)", 2},
      {"a loop in a sort comparator",
       "local t = {} for i = 1, 100 do t[i] = i end\n"
       "table.sort(t, function(a, b) while true do end end)",
       2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLUAExecEnv env(c.chunk);
    // A chunk that ends by itself gets ten times the deadline: a loaded machine can stretch its
    // plain work past the short one, while work that grows out of bounds still runs out of it.
    const std::uint32_t deadline = c.code == LUA_RUN_TIMEOUT ? kDeadline : 10 * kDeadline;
    const auto start = Clock::now();
    EXPECT_EQ(env.Run(deadline), c.code) << env.GetStatusText();
    // Allows 100 ms beyond the deadline for stopping the chunk and joining up with the caller, so
    // 400 ms or 3100 ms before the slack.
    EXPECT_LE(MsSince(start), (deadline + 100) * kChunkTimeSlack);
    // The status text is checked only for stopped chunks; the others have no reason to mention a
    // loop.
    if (c.code == LUA_RUN_TIMEOUT) {
      EXPECT_NE(env.GetStatusText().find("Script may be stuck in a loop"), std::string::npos)
          << env.GetStatusText();
    }
  }
}

// The bounded forms of find, match, gmatch, gsub, rep, table.move and xpcall answer as the
// library's own: captures, anchors, classes, sets, balances, frontiers, back references,
// replacements by string, table and function, repeats with separators, overlapping moves, and
// a yield inside xpcall.
TEST(LUAExecEnv, BoundedLibraryFunctionsAnswerAsTheLibrarysOwn) {
  // The helper same raises an error on the first mismatch, so one result code covers all the
  // checks. Its level 2 blames the calling line, which leads straight to the failed check. The raw
  // string passes percent signs and quotes to Lua unchanged. Extra parentheses around a gsub call
  // cut its two results down to the text, since the count would otherwise slip in as the expected
  // value.
  const char* chunk = R"(
local function same(a, b, what) if a ~= b then error(what .. ': ' .. tostring(a) .. ' ~= ' .. tostring(b), 2) end end
same(select('#', ('hello world'):find('o w')), 2, 'find count')
local s, e = ('hello world'):find('o w') same(s, 5, 'find s') same(e, 7, 'find e')
same(('a.b'):find('.', 1, true), 2, 'plain find')
same(('a+b'):find('+', 1, true), 2, 'plain special')
same(('abc'):find('b', -1), nil, 'negative init')
same(('abc'):find('', 10), nil, 'init past end')
same(('abc'):find(''), 1, 'empty pattern')
local k, v = ('key = val'):match('(%w+)%s*=%s*(%w+)') same(k, 'key', 'cap1') same(v, 'val', 'cap2')
same(('  x'):match('^%s*()'), 3, 'position capture')
same(('THE (quick) fox'):match('%((%a+)%)'), 'quick', 'escaped parens')
same(('f(a(b)c)d'):match('%b()'), '(a(b)c)', 'balance')
same(('THE quick'):match('%f[%a]%a+', 4), 'quick', 'frontier')
same(('abcabc'):match('(abc)%1'), 'abc', 'back reference')
same(('hello'):match('^(h)(e)'), 'h', 'anchored')
same(('hello'):match('l+'), 'll', 'max expand')
same(('hello'):match('l-o'), 'llo', 'min expand')
same(('hello'):match('x?h'), 'h', 'optional')
same(('[x]'):match('[%[]'), '[', 'set with escape')
same(('b-c'):match('[a-c]+'), 'b', 'range')
same(('Z9'):match('[^%d]'), 'Z', 'negated set')
same(('end$'):match('d%$$'), 'd$', 'dollar')
local words = {} for w in ('one two  three'):gmatch('%a+') do words[#words + 1] = w end
same(table.concat(words, ','), 'one,two,three', 'gmatch')
local pairs_ = {} for a, b in ('a=1, b=2'):gmatch('(%w+)=(%w+)') do pairs_[#pairs_ + 1] = a .. b end
same(table.concat(pairs_, ','), 'a1,b2', 'gmatch captures')
local empties = 0 for _ in ('abc'):gmatch('x*') do empties = empties + 1 end
same(empties, 4, 'gmatch empty matches')
local r, n = ('hello world'):gsub('o', '0') same(r, 'hell0 w0rld', 'gsub') same(n, 2, 'gsub count')
same((('hello'):gsub('', '-')), '-h-e-l-l-o-', 'gsub empty pattern')
same((('abc'):gsub('%w', '%0%0')), 'aabbcc', 'gsub %0')
same((('a b'):gsub('(%w)', '<%1>')), '<a> <b>', 'gsub %1')
same((('$x $y'):gsub('%$(%w+)', {x = 1, y = false})), '1 $y', 'gsub table')
same((('a b'):gsub('%w', string.upper)), 'A B', 'gsub function')
same((('aaa'):gsub('a', 'b', 2)), 'bba', 'gsub limit')
same((('aaa'):gsub('^a', 'b')), 'baa', 'gsub anchored')
same(select(2, ('100%'):gsub('%%', '%%%%')), 1, 'gsub percent')
same(pcall(string.gsub, 'a', 'a', '%2'), false, 'gsub bad capture')
same(pcall(string.find, 'a', '%'), false, 'malformed pattern')
same(pcall(string.find, 'a', '[a'), false, 'missing bracket')
same(pcall(string.rep), false, 'rep without arguments')
same(string.rep('ab', 3), 'ababab', 'rep')
same(string.rep('ab', 3, ','), 'ab,ab,ab', 'rep with separator')
same(string.rep('', 3, ','), ',,', 'rep of empty pieces with a separator')
same(string.rep('x', 0), '', 'rep zero')
same(string.rep('x', -1), '', 'rep negative')
same(#string.rep('xyz', 100000, '--'), 499998, 'rep long')
local t = {1, 2, 3, 4, 5} table.move(t, 1, 3, 3)
same(table.concat(t, ','), '1,2,1,2,3', 'move overlapping')
local u = table.move({1, 2, 3}, 1, 3, 1, {}) same(table.concat(u, ','), '1,2,3', 'move to another table')
same(select('#', table.move({}, 1, 0, 1)), 1, 'move nothing')
local ok, a, b = xpcall(function(x, y) return x + y, 'z' end, print, 1, 2)
same(ok, true, 'xpcall ok') same(a, 3, 'xpcall result') same(b, 'z', 'xpcall second result')
local failed, message = xpcall(function() error('boom', 0) end, function(m) return 'handled ' .. m end)
same(failed, false, 'xpcall failed') same(message, 'handled boom', 'xpcall handler')
same(pcall(xpcall, print), false, 'xpcall without handler')
local co = coroutine.wrap(function() return xpcall(function() return coroutine.yield(1) + 1 end, print) end)
same(co(), 1, 'yield inside xpcall') local fine, result = co(41) same(fine, true, 'resumed') same(result, 42, 'resumed result')
reached = true
)";
  // Some expected values worked out: the long repeat has 100000 pieces of 3 and 99999 separators
  // of 2, in all 499998. Matching x* against abc succeeds emptily before each letter and at the
  // end, four times. Moving places 1 to 3 onto 3 to 5 must copy from the back; from the front,
  // place 3 would be overwritten before it is read and the result would end in 1.
  TLUAExecEnv env(chunk);
  // The deadline is generous because this test is about answers, not time. On failure the status
  // text carries the label, the value found and the value expected.
  EXPECT_EQ(env.Run(5000), LUA_RUN_OK) << env.GetStatusText();
}

TEST(LUAExecEnv, StatusTextsFollowTheResultCode) {
  TLUAExecEnv env("x = 1");
  EXPECT_EQ(env.Run(1000), 0);
  EXPECT_EQ(env.GetStatusText(), "OK");
  // The error text is separate from the status text and stays empty after success, while the
  // status then reads OK.
  EXPECT_EQ(env.GetErrorText(), "");
  EXPECT_FALSE(env.IsTimedOut());
  // The same state runs again.
  EXPECT_EQ(env.Run(1000), 0);
}

TEST(LUAExecEnv, HookOperationsRunOnTheWorkerInOrderAndAfterAnErrorToo) {
  // The libraries are opened before the chunk is compiled, so a syntax error still shows init and
  // libs. The hooks around the run belong to a chunk that compiled: they are absent after a syntax
  // error and complete after a run-time error or a time-out.
  struct TCase {
    const char* chunk;
    std::int32_t code;
    std::vector<std::string> calls;
  } cases[] = {
      {"reached = true", 0, {"init", "libs", "before", "after, reached"}},
      {"reached = true\nerror('late')", 1, {"init", "libs", "before", "after, reached"}},
      {"reached = true\nwhile true do end", 2, {"init", "libs", "before", "after, reached"}},
      {"reached = = true", 1, {"init", "libs"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.chunk);
    TRecordingEnv env(c.chunk);
    // Short, since the endless chunk uses up the whole time.
    EXPECT_EQ(env.Run(200), c.code);
    EXPECT_EQ(env.calls, c.calls);
    // Compares with the calling thread; a hook run there could touch the state while the worker
    // still uses it.
    for (std::thread::id thread : env.threads) EXPECT_NE(thread, std::this_thread::get_id());
  }
  TRecordingEnv failing("reached = true");
  failing.throwAfterRun = true;
  // A C++ exception from a hook may not leave the worker's thread, where it would end the program.
  // It comes back as code 4, apart from errors of the chunk itself.
  EXPECT_EQ(failing.Run(1000), 4);
  EXPECT_EQ(failing.GetStatusText(), "An exception ocurred while handling the script");
}

// The caller waits for the worker's end, not in steps of a clock: fifty short chunks, each in a
// fresh state on its own worker, take well under the 10 ms a run would take at one step.
TEST(LUAExecEnv, TheCallerReturnsAsSoonAsTheChunkEnds) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  GTEST_SKIP() << "the sanitizers' thread starts take their own time";
#endif
  constexpr int kRuns = 50;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    TLUAExecEnv env("local t = {} for i = 1, 10 do t[i] = i end");
    // Stops at the first failure, because a run that ended early would falsify the time.
    ASSERT_EQ(env.Run(5000), LUA_RUN_OK);
  }
  const auto took = std::chrono::steady_clock::now() - started;
  // Multiplying first keeps the integer arithmetic exact: 50 * 10 * 8 / 10 is 400 ms. A caller
  // that slept in steps of 10 ms would need at least 500 ms for the fifty runs.
  EXPECT_LT(took, std::chrono::milliseconds(kRuns * 10 * 8 / 10))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

TEST(LUAExecEnv, QuotedStringsAndNamesReadBackAsLuaReadsThem) {
  // No libraries are opened, as the chunks do nothing but return a literal.
  lua_State* L = luaL_newstate();
  // The zero byte followed by 7 is the hard case: a short escape \0 in front of that digit would
  // be read by Lua as \07. The literals are split in C++ for a similar reason, and the length 5
  // keeps the text from ending at the zero byte.
  for (const std::string& text : {std::string("plain"), std::string("a \"quote\" and \\ }"),
                                 std::string("line\nfeed\ttab\r"), std::string("nul\0" "7", 5),
                                 std::string("\x7f\x01" "9 \xc3\xa4")}) {
    const std::string chunk = "return " + QuoteLUAString(text);
    // The chunk is passed as a C string, so a raw zero byte left in the quoted text would cut it
    // short and fail to compile.
    ASSERT_EQ(luaL_loadstring(L, chunk.c_str()), LUA_OK) << chunk;
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK);
    std::size_t length = 0;
    // The length has to be fetched along with the pointer, since the text may contain zero bytes.
    const char* back = lua_tolstring(L, -1, &length);
    EXPECT_EQ(std::string(back, length), text);
    lua_pop(L, 1);
  }
  lua_close(L);
  for (const char* name : {"OnKey", "_x1", "a"}) EXPECT_TRUE(IsLUAName(name)) << name;
  // The word "end" has the form of a name but is reserved, and a dotted path or a call is an
  // expression, not a name.
  for (const char* name : {"", "1a", "end", "a.b", "f()", "function() {}", "a b"})
    EXPECT_FALSE(IsLUAName(name)) << name;
  std::string error;
  // The error argument may be left out when only the answer matters.
  EXPECT_TRUE(CheckLUASyntax("x = {1, 2}"));
  EXPECT_FALSE(CheckLUASyntax("x = {", &error));
  EXPECT_NE(error.find("expected"), std::string::npos) << error;
}

namespace {

// Ties a state to a scope, so it is closed even when an ASSERT leaves the test early.
struct TLuaState {
  explicit TLuaState(const char* chunk) : L(luaL_newstate()) {
    luaL_openlibs(L);
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(luaL_dostring(L, chunk), LUA_OK);
  }
  ~TLuaState() { lua_close(L); }
  lua_State* L;
};

// Collects what a walk hands over: the index as the argument and the value on top of the Lua
// stack.
class TKeys : public TOnIterateItem {
 public:
  using TOnIterateItem::TOnIterateItem;
  std::vector<int> items;
  std::vector<std::string> values;
  void OnItem(int item) override {
    items.push_back(item);
    // The type is tested first because lua_tostring would turn a number into a string in place,
    // changing the value the walk has on its stack.
    values.push_back(lua_type(GetLuaState(), -1) == LUA_TSTRING ? lua_tostring(GetLuaState(), -1) : "?");
    // What a visitor leaves on the stack does not upset the walk.
    lua_pushnil(GetLuaState());
  }
};

}  // namespace

TEST(LUATable, WalksCountFromZeroAndAGlobalThatIsNoTableIsNotWalked) {
  // The metatable on the globals raises an error for any absent name. Looking up "missing" the
  // ordinary way would run it, so the walker has to read the globals without metamethods.
  TLuaState lua("list = {'a', 'b', 'c'}; number = 5; setmetatable(_G, {__index = function() error('ran') end})");
  TKeys keys(lua.L);
  EXPECT_TRUE(IterateGlobalTable(lua.L, "list", keys));
  // Lua places 1 to 3 arrive as 0 to 2.
  EXPECT_EQ(keys.items, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(keys.values, (std::vector<std::string>{"a", "b", "c"}));
  // The walk removes the table, its values and the nil left by each visit.
  EXPECT_EQ(lua_gettop(lua.L), 0);
  for (const char* name : {"number", "missing"}) {
    TKeys none(lua.L);
    // A number and an absent name both give false, without a single visit.
    EXPECT_FALSE(IterateGlobalTable(lua.L, name, none)) << name;
    EXPECT_TRUE(none.items.empty());
    EXPECT_EQ(lua_gettop(lua.L), 0);
  }
  // A value on top that is no table walks as an empty one.
  lua_pushinteger(lua.L, 3);
  TKeys scalar(lua.L);
  // In contrast to the lookup by name, this gives true for a value that is no table and leaves it
  // on the stack for the caller to remove.
  EXPECT_TRUE(IterateTable(lua.L, scalar));
  EXPECT_TRUE(scalar.items.empty());
  EXPECT_EQ(lua_gettop(lua.L), 1);

  class TThrows : public TOnIterateItem {
   public:
    using TOnIterateItem::TOnIterateItem;
    // Throws on the first item, while the table and the current value are still on the stack.
    void OnItem(int) override { throw std::runtime_error("stop"); }
  } throws(lua.L);
  // Clears the integer left from above, so the final check can expect an empty stack.
  lua_settop(lua.L, 0);
  // The exception is not passed on: it becomes false, and the stack is restored all the same.
  EXPECT_FALSE(IterateGlobalTable(lua.L, "list", throws));
  EXPECT_EQ(lua_gettop(lua.L), 0);
}

TEST(LUATable, CollectFunctionsKeepsStringKeysWithFunctionValues) {
  // Sets one entry for each rule: a function with two names, a text, and a function under a number
  // as its key.
  TLuaState lua("function OnKey() end; Other = OnKey; text = 'x'; _G[7] = function() end");
  TLUAFunctionNames names;
  CollectFunctions(lua.L, names);
  lua_getglobal(lua.L, "OnKey");
  // The address identifies the function and serves as the map's key. It stays valid while the
  // global still refers to the function.
  const void* onKey = lua_topointer(lua.L, -1);
  lua_pop(lua.L, 1);
  ASSERT_EQ(names.count(onKey), 1u);
  // One function under two names keeps one of them.
  EXPECT_TRUE(names[onKey] == "OnKey" || names[onKey] == "Other");
  // The function stored under 7 has no name to offer, so it may not show up with an empty one.
  for (const auto& [function, name] : names) {
    EXPECT_NE(name, "text");
    EXPECT_FALSE(name.empty());
  }
  lua_getglobal(lua.L, "print");
  // Library functions are collected too. If print were absent, the index operator would add an
  // empty name and the comparison would fail.
  EXPECT_EQ(names[lua_topointer(lua.L, -1)], "print");
  lua_pop(lua.L, 1);
  EXPECT_EQ(lua_gettop(lua.L), 0);
}

// A script's caller against the same chunk in a bare Lua state of the same process: the caller
// returns as soon as the chunk ends, the count hook that bounds a chunk costs little on a loop,
// and the deadline still holds to within a few milliseconds for short deadlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <lua.hpp>

#include "QRBUtil/Sanitizers.h"
#include "LuaEnv/LUAExecEnv.h"

using namespace Luaenv_ns;

namespace {

using Review165Clock = std::chrono::steady_clock;

double Review165Micros(Review165Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

double Review165Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// A ten-line script with custom functions, as a logic script has them.
const char* const kReview165Script =
    "local function clamp(v, lo, hi)\n"
    "  if v < lo then return lo elseif v > hi then return hi end\n"
    "  return v\n"
    "end\n"
    "local function sum(t) local s = 0 for _, v in ipairs(t) do s = s + v end return s end\n"
    "local t = {}\n"
    "for i = 1, 20 do t[i] = clamp(i * 3, 5, 40) end\n"
    "local total = sum(t)\n"
    "local text = string.format('%d', total)\n"
    "assert(#text > 0)\n";

// The same chunk in a bare state with the standard libraries, on a thread of its own as the
// environment runs it: what a run costs without the environment's waiting.
double Review165BareRunMicros(const std::string& chunk) {
  const auto start = Review165Clock::now();
  int status = -1;
  std::thread worker([&] {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    status = luaL_loadbufferx(L, chunk.data(), chunk.size(), "chunk", "t");
    if (status == LUA_OK) status = lua_pcall(L, 0, 0, 0);
    lua_close(L);
  });
  worker.join();
  const double took = Review165Micros(Review165Clock::now() - start);
  EXPECT_EQ(status, LUA_OK);
  return took;
}

double Review165EnvRunMicros(const std::string& chunk, std::uint32_t timeoutMs) {
  const auto start = Review165Clock::now();
  TLUAExecEnv env(chunk);
  const std::int32_t code = env.Run(timeoutMs);
  const double took = Review165Micros(Review165Clock::now() - start);
  EXPECT_EQ(code, LUA_RUN_OK) << env.GetStatusText();
  return took;
}

}  // namespace

// "a 10-line custom-function script through TLUAExecEnv / the same chunk in a bare Lua state":
// at most 20x, a fresh sandboxed state and a thread start included. Both are measured in turn,
// so that a loaded machine slows both alike.
TEST(ReviewScripts165, AShortScriptsRunCostsAtMostTwentyTimesTheBareChunk) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  GTEST_SKIP() << "the sanitizers' thread starts and allocator take their own time";
#endif
  constexpr int kRounds = 41;
  std::vector<double> bare;
  std::vector<double> env;
  // One of each first, so that neither pays for the first loads of the libraries.
  Review165BareRunMicros(kReview165Script);
  Review165EnvRunMicros(kReview165Script, 5000);
  for (int i = 0; i < kRounds; ++i) {
    bare.push_back(Review165BareRunMicros(kReview165Script));
    env.push_back(Review165EnvRunMicros(kReview165Script, 5000));
  }
  const double bareMedian = Review165Median(bare);
  const double envMedian = Review165Median(env);
  RecordProperty("env_us", std::to_string(envMedian));
  RecordProperty("bare_us", std::to_string(bareMedian));
  EXPECT_LE(envMedian, 20.0 * bareMedian)
      << "median of a run through the environment " << envMedian << " us, bare " << bareMedian
      << " us: " << envMedian / bareMedian << "x";
  // Whatever the ratio, no run waits on a 10 ms step of a clock.
  EXPECT_LT(envMedian, 5000.0) << "median " << envMedian << " us";
}

// "a 10^6-step loop in the sandbox / bare Lua": at most 2x.
TEST(ReviewScripts165, AMillionStepLoopInTheSandboxCostsAtMostTwiceTheBareLoop) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  GTEST_SKIP() << "the sanitizers' instrumentation weighs on the two sides unequally";
#endif
  const std::string loop = "local n = 0 for i = 1, 1000000 do n = n + i % 7 end assert(n > 0)";
  std::vector<double> bare;
  std::vector<double> env;
  for (int i = 0; i < 9; ++i) {
    bare.push_back(Review165BareRunMicros(loop));
    env.push_back(Review165EnvRunMicros(loop, 30000));
  }
  // The fastest of each: the work is the CPU's alone, and a loaded machine only adds to it.
  const double bareMedian = *std::min_element(bare.begin(), bare.end());
  const double envMedian = *std::min_element(env.begin(), env.end());
  // A pair run back to back shares the machine's load of its moment: the median of the pairs'
  // ratios is the sandbox's own cost, where the fastest runs of each side may come from moments
  // of different load.
  std::vector<double> ratios;
  for (std::size_t i = 0; i < bare.size(); ++i) ratios.push_back(env[i] / bare[i]);
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  const double ratio = ratios[ratios.size() / 2];
  RecordProperty("env_us", std::to_string(envMedian));
  RecordProperty("bare_us", std::to_string(bareMedian));
  EXPECT_LE(ratio, 2.0) << "sandbox " << envMedian << " us, bare " << bareMedian << " us: median ratio of a pair "
                        << ratio << "x";
}

// The hook counts in steps that keep the deadline's resolution: short deadlines end endless
// chunks (plain, in a coroutine, inside pcall, with a costly step of the VM) close to the
// deadline, neither early nor a hook step late.
TEST(ReviewScripts165, ShortDeadlinesStillStopEndlessChunksOnTime) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  constexpr double kSlackMs = 150;
#else
  constexpr double kSlackMs = 40;
#endif
  const struct {
    const char* name;
    const char* chunk;
  } cases[] = {
      {"a bare loop", "while true do end"},
      {"a counting loop", "local n = 0 while true do n = n + 1 end"},
      {"a loop in a coroutine",
       "local co = coroutine.create(function() while true do end end) coroutine.resume(co)"},
      {"a loop inside pcall", "while true do pcall(function() while true do end end) end"},
      {"a loop of table writes",
       "local t = {} local i = 0 while true do i = i + 1 t[i % 1000 + 1] = i end"},
      {"a loop of short string building",
       "local s = '' while true do s = string.sub(s .. 'xy', 1, 64) end"},
  };
  for (std::uint32_t deadline : {20u, 60u}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", deadline " + std::to_string(deadline) + " ms");
      TLUAExecEnv env(c.chunk);
      const auto start = Review165Clock::now();
      EXPECT_EQ(env.Run(deadline), LUA_RUN_TIMEOUT) << env.GetStatusText();
      const double tookMs = Review165Micros(Review165Clock::now() - start) / 1000.0;
      EXPECT_GE(tookMs, deadline - 2.0);
      EXPECT_LE(tookMs, deadline + kSlackMs);
      EXPECT_TRUE(env.HasTimedOutFlag());
      EXPECT_NE(env.GetStatusText().find("Script may be stuck in a loop"), std::string::npos)
          << env.GetStatusText();
    }
  }
}

// A chunk that ends just before its deadline is not stopped: the coarser hook does not read a
// deadline that has not passed yet as passed, and the caller does not wait past the end.
TEST(ReviewScripts165, AChunkThatEndsBeforeItsDeadlineAnswersOKWithoutWaitingForIt) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  GTEST_SKIP() << "the sanitizers' run times vary too widely for a near deadline";
#endif
  // About 15-40 ms of work under a deadline of 1 s: answered OK, long before the deadline.
  TLUAExecEnv env("local n = 0 for i = 1, 3000000 do n = n + 1 end assert(n == 3000000)");
  const auto start = Review165Clock::now();
  EXPECT_EQ(env.Run(1000), LUA_RUN_OK) << env.GetStatusText();
  const double tookMs = Review165Micros(Review165Clock::now() - start) / 1000.0;
  EXPECT_LT(tookMs, 500.0);
  EXPECT_FALSE(env.HasTimedOutFlag());
  EXPECT_EQ(env.GetStatusText(), "OK");
}

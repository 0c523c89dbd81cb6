// A custom-functions script with 100 and 1,000 triggers (each a logic ID and a function: the
// script holds at most 32,767 characters, about 1,100 such entries): parsed (the script runs in the Lua
// environment and its table becomes trigger objects) and generated (the triggers written back
// as the table in the script). Reported per trigger: the goal is a cost per trigger that stays
// within 1.5x from the small script to the large one.
//
// Then the script environment against Lua itself, each measured in the same run:
// - a ten-line custom-functions script run through TLUAExecEnv (a fresh sandboxed state and a
//   worker thread each time) against the same chunk in a fresh bare state: at most 20x;
// - ParseScript of a short script (two triggers): under 1 ms;
// - a loop of 10^6 steps in the sandbox (its deadline hook set) against a bare state: at most 2x,
//   in wall-clock time and in the CPU time of the chunk itself.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include <lua.hpp>

#include "BenchRatios.h"
#include "LuaEnv/LUAExecEnv.h"
#include "Platform/Format.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPClassFactory.h"

namespace {

using namespace Mpd_ns;

void StartLuaBench() {
  static const bool started = (Bo_ns::InitQRBData(), RegisterMPTypes(), true);
  (void)started;
}

std::wstring ScriptOf(int count) {
  std::wstring text = L"function OnKey(p) end\nfunction OnFade(p) end\ntrigger={\n";
  for (int i = 0; i < count; ++i)
    text += Platform::FormatW(L"\t{id=0x%08X, func=%s},\n", 0x40000100u + static_cast<unsigned>(i),
                              i % 2 ? L"OnKey" : L"OnFade");
  return text + L"}\n";
}

void BM_Parse(benchmark::State& state) {
  StartLuaBench();
  const int count = static_cast<int>(state.range(0));
  TScriptLUA script(nullptr, 11);
  script.SetPropertyText(L"Script", ScriptOf(count));
  for (auto _ : state) {
    const bool parsed = script.ParseScript();
    benchmark::DoNotOptimize(parsed);
    if (!parsed || script.Triggers().Size() != static_cast<std::uint32_t>(count))
      state.SkipWithError("the script did not parse");
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_Generate(benchmark::State& state) {
  StartLuaBench();
  const int count = static_cast<int>(state.range(0));
  TScriptLUA script(nullptr, 11);
  const std::wstring text = ScriptOf(count);
  script.SetPropertyText(L"Script", text);
  if (!script.ParseScript()) state.SkipWithError("the script did not parse");
  for (auto _ : state) {
    state.PauseTiming();
    script.SetPropertyText(L"Script", text);
    state.ResumeTiming();
    const bool generated = script.GenerateTriggerTable();
    benchmark::DoNotOptimize(generated);
    if (!generated) state.SkipWithError("the table was not written");
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Ten lines of a custom-functions script: two functions and a trigger table.
const char* const kTenLines =
    "local count = 0\n"
    "function OnKey(p)\n"
    "  count = count + (p or 1)\n"
    "end\n"
    "function OnFade(p)\n"
    "  return string.format('%d', p or 0)\n"
    "end\n"
    "trigger = {{id = 0x40000100, func = OnKey}, {id = 0x40000101, func = OnFade}}\n"
    "for i = 1, 10 do OnKey(i) end\n"
    "OnFade(count)\n";

const char* const kMillionSteps = "local n = 0\nfor i = 1, 1000000 do n = n + i % 7 end\nresult = n\n";

// The chunk in a fresh state with Lua's own libraries, on the caller's thread, without a hook.
bool RunBare(const char* chunk) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  const bool ran = luaL_loadstring(L, chunk) == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK;
  lua_close(L);
  return ran;
}

bool RunSandboxed(const char* chunk) {
  Luaenv_ns::TLUAExecEnv env(chunk);
  return env.Run(5000) == Luaenv_ns::LUA_RUN_OK;
}

void BM_TenLinesExecEnv(benchmark::State& state) {
  for (auto _ : state)
    if (!RunSandboxed(kTenLines)) state.SkipWithError("the chunk did not run");
}

void BM_TenLinesBare(benchmark::State& state) {
  for (auto _ : state)
    if (!RunBare(kTenLines)) state.SkipWithError("the chunk did not run");
}

void BM_MillionStepsExecEnv(benchmark::State& state) {
  for (auto _ : state)
    if (!RunSandboxed(kMillionSteps)) state.SkipWithError("the loop did not run");
}

// The chunk's own CPU time on the worker, hook included: on a loaded machine the wall-clock time
// of a run on a new thread also holds the wait for a processor.
class TTimedEnv : public Luaenv_ns::TLUAExecEnv {
 public:
  using TLUAExecEnv::TLUAExecEnv;
  double seconds = 0;

 protected:
  void OnBeforeRun(lua_State*) override { clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start_); }
  void OnAfterRun(lua_State*) override {
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    seconds = static_cast<double>(end.tv_sec - start_.tv_sec) + static_cast<double>(end.tv_nsec - start_.tv_nsec) / 1e9;
  }

 private:
  timespec start_{};
};

void BM_MillionStepsExecEnvCpu(benchmark::State& state) {
  for (auto _ : state) {
    TTimedEnv env(kMillionSteps);
    if (env.Run(5000) != Luaenv_ns::LUA_RUN_OK) state.SkipWithError("the loop did not run");
    state.SetIterationTime(env.seconds);
  }
}

void BM_MillionStepsBare(benchmark::State& state) {
  for (auto _ : state)
    if (!RunBare(kMillionSteps)) state.SkipWithError("the loop did not run");
}

// A parse waits for its worker, so its time is the caller's wall-clock time.
void BM_ParseShort(benchmark::State& state) {
  StartLuaBench();
  TScriptLUA script(nullptr, 11);
  script.SetPropertyText(L"Script", ScriptOf(2));
  for (auto _ : state)
    if (!script.ParseScript() || script.Triggers().Size() != 2) state.SkipWithError("the script did not parse");
}

void PrintRatio(const BenchRatios::TReporter& reporter, const char* title, const char* name, const char* against,
                double goal) {
  const double time = reporter.WallSeconds(name) * 1e9;
  const double yardstick = reporter.WallSeconds(against) * 1e9;
  if (time < 0 || yardstick <= 0) {
    std::printf("  %-44s not run\n", title);
    return;
  }
  const double ratio = time / yardstick;
  std::printf("  %-44s %10.1f us against %8.1f us: %7.1fx (goal: at most %gx)%s\n", title, time / 1e3,
              yardstick / 1e3, ratio, goal, ratio <= goal ? "" : "  MISSED");
}

}  // namespace

BENCHMARK(BM_Parse)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenLinesExecEnv)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenLinesBare)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseShort)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MillionStepsExecEnv)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionStepsExecEnvCpu)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionStepsBare)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    std::printf("\nThe script environment against Lua itself (wall-clock time, least of the repetitions):\n");
    PrintRatio(reporter, "ten lines through TLUAExecEnv / bare", "BM_TenLinesExecEnv", "BM_TenLinesBare", 20);
    PrintRatio(reporter, "10^6 steps in the sandbox / bare", "BM_MillionStepsExecEnv", "BM_MillionStepsBare", 2);
    // CPU times: the chunk's on the worker, the bare state's on the caller.
    const double worker = reporter.WallSeconds("BM_MillionStepsExecEnvCpu");
    const double bare = reporter.CpuSeconds("BM_MillionStepsBare");
    if (worker > 0 && bare > 0)
      std::printf("  %-44s %10.1f us against %8.1f us: %7.1fx (goal: at most 2x)%s\n",
                  "10^6 steps, CPU time of the chunk", worker * 1e6, bare * 1e6, worker / bare,
                  worker / bare <= 2 ? "" : "  MISSED");
    const double parse = reporter.WallSeconds("BM_ParseShort") * 1e9;
    if (parse < 0)
      std::printf("  %-44s not run\n", "ParseScript of a short script");
    else
      std::printf("  %-44s %10.1f us (goal: under 1000 us)%s\n", "ParseScript of a short script", parse / 1e3,
                  parse < 1e6 ? "" : "  MISSED");
  });
}

// A custom-functions script with 100 and 1,000 triggers (each a logic ID and a function: the
// script holds at most 32,767 characters, about 1,100 such entries): parsed (the script runs in the Lua
// environment and its table becomes trigger objects) and generated (the triggers written back
// as the table in the script). Reported per trigger: the goal is a cost per trigger that stays
// within 1.5x from the small script to the large one. A parse includes the caller's 10 ms
// polling step, so a small script pays for a whole step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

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

}  // namespace

BENCHMARK(BM_Parse)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The scripts list and the Lua script editor on a network device of the sample: 100 scripts of
// 4,096 characters listed (the context set, every row's three columns read as the tree asks for
// them; goal under 20 ms), a 64 KiB device answer rated (goal under 1 ms), and the editor's
// rebuild of its list with a script of 1,000 triggers, which parses the script in its sandbox
// (goal under 20 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrlscript.h"
#include "QRBMPLogic/Ctrlscriptlua.h"
#include "support/RunningApp.h"

namespace {

using namespace Qrbobjedit;

void BM_ListScripts(benchmark::State& state) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  Bo_ns::IBOBaseVector* scripts = device ? device->GetLogic()->GetScripts() : nullptr;
  if (!scripts) return state.SkipWithError("no scripts");
  const std::wstring text(4096, L'x');
  for (std::uint32_t i = 0; i < 100; ++i) {
    auto* script = dynamic_cast<Mpd_ns::IMPObject*>(scripts->InsertNew(-1));
    if (!script) return state.SkipWithError("no script");
    script->AsBO()->SetID(i + 1, 0);
    script->AsPM()->SetPropertyText(L"Script", text);
  }
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerScript list(nullptr, nullptr);
  list.Initialize();
  list.SetEditClipboard(&clipboard);
  list.SetEditMode(cmEdit);
  for (auto _ : state) {
    list.SetContext(nullptr, true, nullptr);
    list.SetContext(scripts->GetBlockObject(), true, nullptr);
    std::size_t characters = 0;
    for (std::uint32_t row = 0; row < list.GetElementCount(nullptr, false, false); ++row) {
      Bo_ns::IQRBEditObject* element = list.GetElementAt(nullptr, row);
      for (std::int32_t column = 0; column < 3; ++column) {
        characters += list.GetElementText(element, column).size();
        benchmark::DoNotOptimize(list.GetImageIndex(element, column));
      }
    }
    benchmark::DoNotOptimize(characters);
  }
  state.counters["scripts"] = static_cast<double>(list.GetElementCount(nullptr, false, false));
}
BENCHMARK(BM_ListScripts)->Unit(benchmark::kMillisecond);

void BM_RateAnswer64KiB(benchmark::State& state) {
  std::wstring answer;
  while (answer.size() < 65536) answer += L"PHP Notice: undefined index in function_test.inc on line 12\n";
  answer += L"ok";
  for (auto _ : state) benchmark::DoNotOptimize(TEditControllerScript::RateAnswer(answer));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(answer.size()));
}
BENCHMARK(BM_RateAnswer64KiB)->Unit(benchmark::kMicrosecond);

void BM_LuaRebuild1000Triggers(benchmark::State& state) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  auto* logic = device ? dynamic_cast<Mpd_ns::TLogic*>(device->GetLogic()) : nullptr;
  auto* script = logic ? dynamic_cast<Mpd_ns::TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
  if (!script) return state.SkipWithError("no Lua script");
  std::wstring text = L"function OnKey(p) end\ntrigger={\n";
  // Short entries: the script keeps at most 32,767 characters.
  for (int i = 0; i < 1000; ++i) text += L"{id=0,func=OnKey},\n";
  script->SetPropertyText(L"Script", text + L"}\n");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerScriptLUA editor(nullptr, nullptr);
  editor.Initialize();
  editor.SetEditClipboard(&clipboard);
  editor.SetEditMode(cmEdit);
  editor.SetContext(script, true, nullptr);
  for (auto _ : state) editor.UpdateObjectsList();
  state.counters["triggers"] = static_cast<double>(script->Triggers().Size());
  if (script->Triggers().Size() != 1000) state.SkipWithError("the script did not parse");
}
BENCHMARK(BM_LuaRebuild1000Triggers)->Unit(benchmark::kMillisecond);

}  // namespace

// The list controllers of a device of the sample: 250 fader channels of a mixer with all four
// columns, and 1,000 logic functions, each filled (the context set) and shown (every row's
// columns read, as the tree asks for them); and the idle update of either list's actions, which
// runs on every idle turn of the program. The same for the sources of a logic function on a
// device of 1,000 functions with 8 sources each, whose limit counts them all, and for the
// table of the 200 global logics with 50 real ones.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

// The device's channels past the limit, as a file may bring them: straight into the vector.
bool AddChannels(Mpd_ns::TNetDevice* device, std::uint32_t count) {
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  if (!channels) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(channels->InsertNew(-1));
    if (!channel || !channel->AsVirtualMixerVirtualChild()) return false;
    channel->AsVirtualMixerVirtualChild()->SetMixerNumber(0);
  }
  return true;
}

bool AddFunctions(Mpd_ns::TNetDevice* device, std::uint32_t count) {
  Bo_ns::IBOBaseVector* functions = device && device->GetLogic() ? device->GetLogic()->GetLogicFcts() : nullptr;
  if (!functions) return false;
  for (std::uint32_t i = 0; i < count; ++i)
    if (!functions->InsertNew(-1)) return false;
  return true;
}

template <class TController>
std::size_t FillAndShow(TController& controller, Bo_ns::IBlockObject* context) {
  controller.SetContext(nullptr, true, nullptr);
  controller.SetContext(context, true, nullptr);
  std::size_t characters = 0;
  const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = controller.GetElementAt(nullptr, i);
    for (std::int32_t column = 0; column < 4; ++column)
      characters += controller.GetElementText(element, column).size();
  }
  return characters;
}

template <class TController>
void Prepare(TController& controller, TQRBEditClipboard& clipboard) {
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
}

void BM_FaderChannelsFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer || !AddChannels(device, static_cast<std::uint32_t>(state.range(0))))
    return state.SkipWithError("no mixer with channels");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerFaderChs controller(nullptr, nullptr);
  Prepare(controller, clipboard);
  controller.SetPickedProperty(2, L"Pool");
  Bo_ns::IBlockObject* list = mixer->GetFaderChannels()->AsBO();
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(controller, list));
  if (controller.GetElementCount(nullptr, false, false) < static_cast<std::uint32_t>(state.range(0)))
    state.SkipWithError("not every channel listed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FaderChannelsFillAndShow)->Arg(250)->Unit(benchmark::kMillisecond);

void BM_LogicFunctionsFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!AddFunctions(device, static_cast<std::uint32_t>(state.range(0))))
    return state.SkipWithError("no logic functions");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerLogicFct controller(nullptr, nullptr);
  Prepare(controller, clipboard);
  Bo_ns::IBlockObject* functions = device->GetLogic()->GetLogicFcts()->GetBlockObject();
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(controller, functions));
  if (controller.GetElementCount(nullptr, false, false) < static_cast<std::uint32_t>(state.range(0)))
    state.SkipWithError("not every function listed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LogicFunctionsFillAndShow)->Arg(1000)->Unit(benchmark::kMillisecond);

// The idle update with a selected row and a copied one on the clipboard.
void BM_IdleActionUpdate(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer || !AddChannels(device, 250) || !AddFunctions(device, 1000))
    return state.SkipWithError("no lists");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  std::unique_ptr<TEditControllerMPBOBase> controller;
  if (state.range(0) == 0) {
    auto faders = std::make_unique<TEditControllerFaderChs>(nullptr, nullptr);
    Prepare(*faders, clipboard);
    faders->SetContext(mixer->GetFaderChannels()->AsBO(), true, nullptr);
    controller = std::move(faders);
  } else {
    auto functions = std::make_unique<TEditControllerLogicFct>(nullptr, nullptr);
    Prepare(*functions, clipboard);
    functions->SetContext(device->GetLogic()->GetLogicFcts()->GetBlockObject(), true, nullptr);
    controller = std::move(functions);
  }
  controller->SelectByIndex(0);
  controller->ExecuteAction(3, nullptr);
  TQRBECActionList* actions = controller->GetActionList();
  for (auto _ : state) actions->Update();
  state.SetLabel(state.range(0) == 0 ? "fader channels" : "logic functions");
}
BENCHMARK(BM_IdleActionUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every function with its sources: the outputs of the functions after it.
bool AddSources(Mpd_ns::TNetDevice* device, std::uint32_t perFunction) {
  Bo_ns::IBOBaseVector* functions = device->GetLogic()->GetLogicFcts();
  const std::uint32_t count = functions->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(i));
    if (!function) return false;
    for (std::uint32_t k = 0; k < perFunction; ++k) {
      auto* source = dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex((i + k + 1) % count));
      Mpd_ns::ILogicProviderID* provider = source ? source->GetLogicProvider(0, 0) : nullptr;
      Mpd_ns::ILogicID* output = provider ? provider->GetFirstLogicID() : nullptr;
      Mpd_ns::TLogicIDVector& list = function->Sources();
      list.InsertNewValue(list.Size());
      if (output) list.At(list.Size() - 1)->SetValue(output->GetValue());
    }
  }
  return true;
}

// A device of 1,000 functions with 8 sources each and 50 real global logics; arg 0 the
// sources of one function, arg 1 the table of the global logics, both prepared.
struct TLogicSourcesBench {
  explicit TLogicSourcesBench(std::int64_t which) {
    device = scope.AddSampleDevice(L"Bench");
    Mpd_ns::IGlobalData* global = scope.Project() ? scope.Project()->GetGlobalData() : nullptr;
    if (!global || !AddFunctions(device, 1000) || !AddSources(device, 8)) return;
    for (std::uint32_t number = 1; number <= 50; ++number)
      if (!global->GetGlobalLogic(number)) return;
    if (which == 0) {
      auto sources = std::make_unique<TEditControllerLogicFctSrc>(nullptr, nullptr);
      Prepare(*sources, clipboard);
      auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(device->GetLogic()->GetLogicFcts()->GetByIndex(500));
      context = function ? &function->Sources() : nullptr;
      controller = std::move(sources);
    } else {
      auto globals = std::make_unique<TEditControllerGlobalLogic>(nullptr, nullptr);
      Prepare(*globals, clipboard);
      context = global->AsBO();
      controller = std::move(globals);
    }
    label = which == 0 ? "sources of a function" : "global logics";
    rows = which == 0 ? 8 : 200;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TQRBEditControllerBase> controller;
  Bo_ns::IBlockObject* context = nullptr;
  const char* label = "";
  std::uint32_t rows = 0;
};

void BM_LogicSourcesFillAndShow(benchmark::State& state) {
  TLogicSourcesBench bench(state.range(0));
  if (!bench.controller || !bench.context) return state.SkipWithError("no functions with sources");
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShow(*bench.controller, bench.context));
  if (bench.controller->GetElementCount(nullptr, false, false) < bench.rows)
    state.SkipWithError("not every row listed");
  state.SetLabel(bench.label);
  state.SetItemsProcessed(state.iterations() * bench.rows);
}
BENCHMARK(BM_LogicSourcesFillAndShow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The idle update with a selected row and a copied one on the clipboard; the sources' limit
// counts the 8,000 sources of the device.
void BM_LogicSourcesIdleActionUpdate(benchmark::State& state) {
  TLogicSourcesBench bench(state.range(0));
  if (!bench.controller || !bench.context) return state.SkipWithError("no functions with sources");
  bench.controller->SetContext(bench.context, true, nullptr);
  bench.controller->SelectByIndex(0);
  bench.controller->ExecuteAction(3, nullptr);
  TQRBECActionList* actions = bench.controller->GetActionList();
  for (auto _ : state) actions->Update();
  state.SetLabel(bench.label);
}
BENCHMARK(BM_LogicSourcesIdleActionUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

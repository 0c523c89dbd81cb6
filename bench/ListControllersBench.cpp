// The list controllers of a device of the sample: 250 fader channels of a mixer with all four
// columns, and 1,000 logic functions, each filled (the context set) and shown (every row's
// columns read, as the tree asks for them); and the idle update of either list's actions, which
// runs on every idle turn of the program. 120 output functions of ten conditions each, the list
// and every function's condition grid filled and shown; and the enabling query of the list's Add,
// which every idle update asks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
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
std::size_t FillAndShow(TController& controller, Bo_ns::IBlockObject* context, std::int32_t columns = 4) {
  controller.SetContext(nullptr, true, nullptr);
  controller.SetContext(context, true, nullptr);
  std::size_t characters = 0;
  const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = controller.GetElementAt(nullptr, i);
    for (std::int32_t column = 0; column < columns; ++column)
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

// The output functions straight into the audio system's list, each with its default condition
// and nine more, as a file brings them.
void PrepareController(TQRBEditControllerBase& controller, TQRBEditClipboard& clipboard) {
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
}

bool AddOutputFunctions(Mpd_ns::TNetDevice* device, std::uint32_t count, std::uint32_t conditions) {
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* functions = audio ? audio->GetOutputFcts() : nullptr;
  if (!functions) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* function = dynamic_cast<Mpd_ns::IOutputFct*>(functions->InsertNew(-1));
    if (!function) return false;
    Bo_ns::IBOBaseVector* list = function->GetConditions();
    while (list->Size() < conditions)
      if (!list->InsertNew(-1)) return false;
    list->RecalcIDs(0);
  }
  return true;
}

void BM_OutputFunctionsWithConditionsFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  const auto count = static_cast<std::uint32_t>(state.range(0));
  if (!AddOutputFunctions(device, count, 10)) return state.SkipWithError("no output functions");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  auto list = std::make_unique<TEditControllerOutputFct>(nullptr, nullptr);
  PrepareController(*list, clipboard);
  auto grid = std::make_unique<TEditControllerOutputFctConds>(nullptr, nullptr);
  PrepareController(*grid, clipboard);
  Bo_ns::IBOBaseVector* functions = device->GetAudio()->GetOutputFcts();
  std::size_t rows = 0;
  for (auto _ : state) {
    std::size_t characters = FillAndShow<TQRBEditControllerBase>(*list, functions->GetBlockObject(), 3);
    rows = 0;
    for (std::uint32_t i = 0; i < functions->Size(); ++i) {
      auto* function = dynamic_cast<Mpd_ns::IOutputFct*>(functions->GetByIndex(i));
      characters += FillAndShow<TQRBEditControllerBase>(*grid, function->GetConditions()->GetBlockObject(), 8);
      rows += grid->ConditionCount();
    }
    benchmark::DoNotOptimize(characters);
  }
  if (list->GetElementCount(nullptr, false, false) < count || rows < count * 10)
    state.SkipWithError("not every function or condition listed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count) * 10);
}
BENCHMARK(BM_OutputFunctionsWithConditionsFillAndShow)->Arg(120)->Unit(benchmark::kMillisecond);

// Whether Add may run, with 120 functions listed and one selected.
void BM_OutputFunctionAddEnabled(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!AddOutputFunctions(device, 120, 1)) return state.SkipWithError("no output functions");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  auto list = std::make_unique<TEditControllerOutputFct>(nullptr, nullptr);
  PrepareController(*list, clipboard);
  list->SetContext(device->GetAudio()->GetOutputFcts()->GetBlockObject(), true, nullptr);
  list->SelectByIndex(0);
  for (auto _ : state) benchmark::DoNotOptimize(list->IsActionEnabled(1));
}
BENCHMARK(BM_OutputFunctionAddEnabled)->Unit(benchmark::kNanosecond);

}  // namespace

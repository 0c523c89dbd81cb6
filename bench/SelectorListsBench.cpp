// The selector source entries of a device of the sample: 250 entries spread over 10 source
// lists, whose shared limit counts the entries of every list; the idle update of an entry
// list's actions asks that capacity for Add, Insert, Paste and the drag-add at every idle turn.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPLogic/Ctrlselsourceitems.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

void BM_SelSourceCapacityAtIdle(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* lists = audio ? audio->GetSelSourceLists() : nullptr;
  if (!lists) return state.SkipWithError("no audio system");
  const auto entries = static_cast<std::uint32_t>(state.range(0));
  for (std::uint32_t l = 0; l < 10; ++l) {
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->InsertNew(-1));
    if (!list) return state.SkipWithError("no source list made");
    for (std::uint32_t e = 0; e < entries / 10; ++e) list->GetSources()->InsertNew(-1);
  }
  if (audio->CountSelectorSources() != entries) return state.SkipWithError("not every entry made");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerSelSourceItems controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
  auto* first = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(0));
  controller.SetContext(first->GetSources()->GetBlockObject(), true, nullptr);
  controller.SelectByIndex(0);
  for (auto _ : state) {
    bool any = false;
    for (std::uint32_t id : {1u, 2u, 4u, 54u}) any = controller.IsActionEnabled(id) || any;
    benchmark::DoNotOptimize(any);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SelSourceCapacityAtIdle)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace

// The pot lists of the sample: the pot source tree of 16 devices of four mixers, each with
// channels and soft pots, filled on every level for a channel pot ID (goal under 100 ms), the
// Auto Follow search for that pot ID in the filled tree (under 20 ms), and the potentiometer
// list of a device with 128 soft pots filled and shown in its five columns (under 20 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/SoftPot.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"
#include "QRBMPLogic/CtrlPots.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

constexpr std::uint32_t kBenchDevices = 16;
constexpr std::uint32_t kBenchMixers = 4;
constexpr std::uint32_t kBenchChannelsPerMixer = 8;
constexpr std::uint32_t kBenchSoftPots = 8;

// Mixers up to four, channels in each and soft pots; false when the device takes fewer.
bool FurnishBenchDevice(Mpd_ns::TNetDevice* device) {
  if (!device) return false;
  while (device->GetVirtualMixers()->Size() < kBenchMixers)
    if (!device->AddVirtualMixer()) return false;
  for (std::uint32_t m = 0; m < kBenchMixers; ++m) {
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(m));
    for (std::uint32_t c = 0; mixer && c < kBenchChannelsPerMixer; ++c)
      if (!mixer->InsertFaderChannel(-1)) return false;
  }
  for (std::uint32_t s = 0; s < kBenchSoftPots; ++s)
    if (!device->GetAudio()->AddSoftPot()) return false;
  return true;
}

struct PotTreeBench {
  explicit PotTreeBench(benchmark::State& state) {
    for (std::uint32_t d = 0; d < kBenchDevices; ++d) {
      Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench " + std::to_wstring(d + 1));
      if (!FurnishBenchDevice(device)) {
        state.SkipWithError("a device takes fewer mixers, channels or soft pots");
        return;
      }
      if (d == kBenchDevices - 1) last = device;
    }
    // The owner belongs to no device: the tree shows every device.
    owner = std::make_unique<Mpd_ns::TPotControl>(scope.Project()->AsMPO()->AsBO());
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(last->GetVirtualMixers()->GetByIndex(kBenchMixers - 1));
    Mpd_ns::IFaderCh* channel = mixer ? mixer->GetFaderChannel(kBenchChannelsPerMixer - 1) : nullptr;
    const std::uint32_t channelsValue = channel ? ChannelPotValue(channel) : 0;
    if (!channelsValue) {
      state.SkipWithError("no channel pot");
      return;
    }
    current = std::make_unique<Mpd_ns::TPotID>(channelsValue);
    current->SetProject(scope.Project());
    tree = std::make_unique<TCtrlPotSourceTree>(nullptr, nullptr);
    tree->Initialize();
    ready = true;
  }
  // The pot ID of the channel's channel pot: the project's channel pot of that channel.
  std::uint32_t ChannelPotValue(Mpd_ns::IFaderCh* channel) {
    Mpd_ns::IMPProject* project = scope.Project();
    const std::uint8_t number = static_cast<std::uint8_t>(last->AsBO()->GetID() & 0xFF);
    const std::uint32_t types = 1u << 3;
    const std::uint32_t count = project->CollectPotProviders(types, number);
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      Mpd_ns::IPotProviderID* pot = project->GetPotProvider(types, number, i);
      if (pot && pot->GetOwner() && pot->GetOwner()->AsBO() == dynamic_cast<Bo_ns::IBlockObject*>(channel))
        value = pot->GetFirstPotID()->GetValue();
    }
    return value;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* last = nullptr;
  std::unique_ptr<Mpd_ns::TPotControl> owner;
  std::unique_ptr<Mpd_ns::TPotID> current;
  std::unique_ptr<TCtrlPotSourceTree> tree;
  bool ready = false;
};

void BM_PotSourceTreeFillForAChannelPot(benchmark::State& state) {
  PotTreeBench bench(state);
  if (!bench.ready) return;
  for (auto _ : state) {
    // Another owner each time, so that every round fills the whole tree again.
    bench.tree->Setup(nullptr, TPotLinkSource{}, nullptr);
    bench.tree->Setup(bench.owner.get(), TPotLinkSource{}, bench.current.get());
    benchmark::DoNotOptimize(bench.tree->GetFirstSelected());
  }
  auto* selected = dynamic_cast<TPotNodeInfo*>(bench.tree->GetFirstSelected());
  if (!selected || selected->GetPotID()->GetValue() != bench.current->GetValue())
    state.SkipWithError("the channel pot is not selected");
  state.counters["nodes"] = bench.tree->GetElementCount(nullptr, true, false);
}
BENCHMARK(BM_PotSourceTreeFillForAChannelPot)->Unit(benchmark::kMillisecond);

void BM_PotSourceTreeAutoFollow(benchmark::State& state) {
  PotTreeBench bench(state);
  if (!bench.ready) return;
  bench.tree->Setup(bench.owner.get(), TPotLinkSource{}, bench.current.get());
  for (auto _ : state) {
    bench.tree->ClearSelection(false);
    bench.tree->AutoFollow();
    benchmark::DoNotOptimize(bench.tree->GetFirstSelected());
  }
  if (!bench.tree->GetFirstSelected()) state.SkipWithError("nothing followed");
}
BENCHMARK(BM_PotSourceTreeAutoFollow)->Unit(benchmark::kMillisecond);

void BM_PotentiometerListOf128SoftPots(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  for (std::uint32_t i = 0; device && i < Mpd_ns::SOFTPOT_MAX_COUNT; ++i)
    if (!device->GetAudio()->AddSoftPot()) return state.SkipWithError("fewer soft pots");
  if (!device) return state.SkipWithError("no device");
  TEditControllerPotentiometer controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  Bo_ns::IBlockObject* audio = device->GetAudio()->AsMPO()->AsBO();
  for (auto _ : state) {
    controller.SetContext(nullptr, true, nullptr);
    controller.SetContext(audio, true, nullptr);
    std::size_t characters = 0;
    const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
    for (std::uint32_t i = 0; i < count; ++i) {
      Bo_ns::IQRBEditObject* element = controller.GetElementAt(nullptr, i);
      for (std::int32_t column = 0; column < 5; ++column)
        characters += controller.GetElementText(element, column).size();
    }
    benchmark::DoNotOptimize(characters);
  }
  if (controller.GetElementCount(nullptr, false, false) < Mpd_ns::SOFTPOT_MAX_COUNT)
    state.SkipWithError("not every soft pot listed");
}
BENCHMARK(BM_PotentiometerListOf128SoftPots)->Unit(benchmark::kMillisecond);

}  // namespace

// An I/O channel's label change carried over to 250 fader channels and 2,000 selector entries
// of its device's audio system, half of them showing the channel's signal; and the names of
// 10,000 and 100,000 audio IDs of such channels.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/ChannelNeighbours.h"

namespace {

// Times two operations on a small hand-built project: changing a channel's label while many sinks
// show channel signals, and composing the names of many audio IDs. StartChannels has to run before
// a LabelledDevice is made, because the constructor casts the device's audio to TSinkAudio, the
// class registered there for CLSID_TAudio. LabelledDevice owns the project, and both benchmarks
// reach channels and sinks through its raw pointers, which are valid only as long as it lives.
constexpr std::uint32_t kFaderChannels = 250;
constexpr std::uint32_t kSelectorEntries = 2000;

void StartChannels() {
  // The static initializer runs the lambda once per process. The library may call a benchmark
  // function several times while it looks for an iteration count, and both benchmarks start here,
  // so the registrations must not be repeated.
  static const bool started = [] {
    Bo_ns::InitQRBData();
    Mpd_ns::RegisterMPTypes();
    Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
    // The stand-in takes the place of the program's audio system.
    Bo_ns::GetQRBClassBroker()->Unregister(&Mpd_ns::CLSID_TAudio);
    Bo_ns::GetQRBClassBroker()->Register(
        &Mpd_ns::CLSID_TAudio,
        [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
          return new QrbTest::TSinkAudio(parent);
        },
        "QrbTest::TSinkAudio");
    return true;
  }();
  (void)started;
}

struct LabelledDevice {
  LabelledDevice() {
    Mpd_ns::TMPObjectVec* devices = project.GetNetDevices();
    device = new Mpd_ns::TBaseDevice(devices, 0);
    devices->InsertElem(static_cast<std::uint32_t>(-1), device, false);
    device->SetID(64, 0);
    auto* unit = new QrbTest::TRangedUnit(Mpd_ns::AUDIO_PROVIDER_CARD_IO);
    device->GetIOUnits()->InsertElem(0, unit, true);
    unit->SetID(20, 0);
    unit->GetProviderList()->Create(unit->table.data(), 2, device);
    // Offset 0 makes channel and offset 2 makes other. Each is stereo and takes two consecutive
    // IDs, so a step of 2 keeps their ranges apart.
    for (std::uint32_t offset : {0u, 2u}) {
      auto* made = dynamic_cast<Mpd_ns::TIOChannel*>(unit->GetChannels()->InsertNew(-1));
      Mpd_ns::TAudioIDCreationInfo info(Mpd_ns::AUDIO_PROVIDER_CARD_IO, Mpd_ns::AUDIOFMT_STEREO,
                                        2, false, QrbTest::kUnitIn + offset, offset, true);
      made->GetProviderList()->Create(&info, 1, device);
      (offset == 0 ? channel : other) = made;
    }
    audio = dynamic_cast<QrbTest::TSinkAudio*>(device->GetAudio());
    audio->lists.InsertElem(0, &audio->list, false);
    const std::uint32_t mine = channel->GetAudioID(0).GetValue();
    const std::uint32_t theirs = other->GetAudioID(0).GetValue();
    auto add = [&](Bo_ns::IBOBaseVector& into, std::uint32_t n) {
      for (std::uint32_t i = 0; i < n; ++i) {
        // Odd entries show the channel under test and even ones the other: of 250 fader channels
        // 125 carry its ID, of 2,000 list entries 1,000, together 1,125 of 2,250.
        const std::uint32_t left = i % 2 ? mine : theirs;
        auto* sink = new QrbTest::TLabelSink(nullptr, &project, left, left + 1);
        // Each sink is also noted in owned, which lets the benchmark count over both vectors in
        // one pass.
        audio->owned.push_back(sink);
        into.InsertElem(into.Size(), sink, false);
      }
    };
    add(audio->faderChannels, kFaderChannels);
    add(audio->list, kSelectorEntries);
  }
  ~LabelledDevice() {
    // The vectors are emptied while audio still points into the device, so this has to come before
    // the devices are cleared. The list of lists goes first because it holds the address of
    // audio->list. Without an audio object there is nothing to detach.
    if (audio) {
      audio->lists.ClearWithoutNotify();
      audio->list.ClearWithoutNotify();
      audio->faderChannels.ClearWithoutNotify();
    }
    project.GetNetDevices()->Clear();
  }
  Mpd_ns::TMPProject project{nullptr, Mpd_ns::BID_Project_Temp, nullptr};
  Mpd_ns::TBaseDevice* device = nullptr;
  Mpd_ns::TIOChannel* channel = nullptr;
  Mpd_ns::TIOChannel* other = nullptr;
  QrbTest::TSinkAudio* audio = nullptr;
};

void BM_LabelChangePropagated(benchmark::State& state) {
  StartChannels();
  LabelledDevice model;
  std::uint32_t n = 0;
  std::uint32_t renamed = 0;
  for (auto _ : state) {
    // The text alternates, starting with "Mic" for n = 0, so that each call differs from the one
    // before and is a real change of the label.
    const std::wstring label = n++ % 2 ? L"Vocal" : L"Mic";
    benchmark::DoNotOptimize(model.channel->SetLabel(label, true));
  }
  // Counted after the timed loop: the sinks whose text now equals the channel's own label. The
  // 1,125 sinks with the channel's ID are the ones meant to follow it.
  for (std::uint32_t i = 0; i < model.audio->owned.size(); ++i)
    if (model.audio->owned[i]->Label() == model.channel->TMPObject::GetLabel()->GetText())
      ++renamed;
  state.counters["renamed"] = renamed;
}
BENCHMARK(BM_LabelChangePropagated)->Unit(benchmark::kMicrosecond);

// Edit texts of the four sub-channels of the two stereo channels, in turn.
void BM_AudioIDNames(benchmark::State& state) {
  StartChannels();
  LabelledDevice model;
  model.channel->TMPObject::SetLabel(L"Mic");
  model.other->TMPObject::SetLabel(L"Vocal");
  const std::uint32_t base = model.channel->GetAudioID(0).GetValue();
  std::vector<std::unique_ptr<Mpd_ns::TAudioID>> ids;
  const auto count = static_cast<std::uint32_t>(state.range(0));
  ids.reserve(count);
  // i % 4 walks base to base + 3: the first two IDs belong to channel, the next two to other. This
  // relies on the constructor giving the two channels adjacent ranges.
  for (std::uint32_t i = 0; i < count; ++i)
    ids.push_back(std::make_unique<Mpd_ns::TAudioID>(&model.project, base + i % 4));
  // Summing the lengths gives each name a use, so the calls cannot be dropped as dead code.
  std::size_t characters = 0;
  for (auto _ : state)
    for (auto& id : ids) characters += id->GetName(1, 1, 0, 0).size();
  benchmark::DoNotOptimize(characters);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
  // The rate flag divides the number of names by the measured time and the invert flag turns that
  // round, giving seconds per name: 50,000 names in 0.01 s are reported as 2e-7.
  state.counters["ns_per_name"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AudioIDNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

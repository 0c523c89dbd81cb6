// The audio source controllers on a device of the sample: the drag-over test of an audio ID
// over each of 250 fader channel rows (what every mouse move over the list asks), and the
// fixed-insert list of 64 faders of four layers each filled and shown. Goals: under 1 ms per
// mouse move, under 10 ms for the list.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlFixedInsert.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

// Takes the first audio ID of the first channel on the I/O unit with ID 10. A missing unit or a
// channel of another class yields a default-constructed audio ID, with no error reported to the
// caller.
Mpd_ns::TAudioID FirstInput(Mpd_ns::TNetDevice* device) {
  Mpd_ns::IIOUnit* unit = device->GetIOUnit(10);
  auto* channel = unit ? dynamic_cast<Mpd_ns::TIOChannel*>(unit->GetChannels()->GetByIndex(0)) : nullptr;
  return channel ? channel->GetAudioID(0) : Mpd_ns::TAudioID();
}

// The rows are created in the device's own fader channel list, while the controller gets the list
// of virtual mixer 0. Everything up to the drag object is prepared once, so the loop times only
// the hit update and the controller's answer.
void BM_AudioIDDragOverFaderChannels(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer) return state.SkipWithError("no mixer");
  const auto rows = static_cast<std::uint32_t>(state.range(0));
  Bo_ns::IBOBaseVector* channels = device->GetAudio()->GetFaderChannels();
  for (std::uint32_t i = 0; i < rows; ++i) {
    auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(channels->InsertNew(-1));
    if (!channel || !channel->AsVirtualMixerVirtualChild()) return state.SkipWithError("no channel");
    // The number matches the index the mixer was fetched with, because the controller below is
    // filled from that mixer's channels.
    channel->AsVirtualMixerVirtualChild()->SetMixerNumber(0);
  }
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerFaderChs controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
  controller.SetContext(mixer->GetFaderChannels()->AsBO(), true, nullptr);
  Mpd_ns::TAudioID input = FirstInput(device);
  int control = 0;
  TQRBEditCtrlDragObject drag(&control, nullptr);
  // The drag object is handed the addresses of input and control. Both locals are declared before
  // it and so outlive it.
  drag.AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&input), false, nullptr);
  std::uint32_t row = 0;
  std::int64_t accepted = 0;
  for (auto _ : state) {
    // One mouse move: the row under the mouse is the hit, the controller answers.
    drag.ClearHitObjects();
    // The old hit is cleared first, so each move carries a single hit. The row passed here and
    // TargetIndex must name the same row.
    drag.AddHitObject(controller.GetElementAt(nullptr, row), false, row, nullptr);
    drag.TargetIndex = static_cast<std::int32_t>(row);
    controller.QueryDropHandler(&drag);
    accepted += drag.Accept;
    // Steps through all rows and wraps: with 250 rows, 249 is followed by 0. The row count must
    // not be zero.
    row = (row + 1) % rows;
  }
  // Guards against timing nothing but refusals. One accepted row in the whole run is enough to
  // pass.
  if (accepted == 0) state.SkipWithError("no row took the input");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AudioIDDragOverFaderChannels)->Arg(250)->Unit(benchmark::kMicrosecond);

// Adds the faders, fills each up to the wanted layer count, then times setting the context and
// reading three text columns of every listed element.
void BM_FixedInsertsFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer) return state.SkipWithError("no mixer");
  const auto faders = static_cast<std::uint32_t>(state.range(0));
  const auto layers = static_cast<std::uint32_t>(state.range(1));
  mixer->InsertFaders(faders);
  Mpd_ns::IMPRedirector* view = mixer->GetFaders();
  for (std::int32_t f = 0; f < view->GetCount(); ++f) {
    auto* fader = dynamic_cast<Mpd_ns::IFader*>(view->GetAt(f));
    if (!fader) continue;
    Bo_ns::IBOBaseVector* vector = fader->GetLayers();
    // Only the missing layers are added, so a fader that already has some ends with the same
    // number.
    while (vector->Size() < layers) {
      Bo_ns::IBlockObject* layer = vector->InsertNew(-1);
      if (!layer) return state.SkipWithError("no layer");
      // The size is read after the insert, so IDs follow the position from zero: the first layer
      // of an empty fader gets 0, the fourth gets 3.
      layer->SetID(vector->Size() - 1, 0);
    }
  }
  TEditControllerFixedInsert controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  Bo_ns::IBlockObject* context = mixer->AsMPO()->AsBO();
  std::size_t characters = 0;
  for (auto _ : state) {
    // Going through a null context makes every iteration start without the mixer, so filling the
    // list is timed along with showing it.
    controller.SetContext(nullptr, true, nullptr);
    controller.SetContext(context, true, nullptr);
    const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
    for (std::uint32_t i = 0; i < count; ++i) {
      Bo_ns::IQRBEditObject* element = controller.GetElementAt(nullptr, i);
      for (std::int32_t column = 0; column < 3; ++column) characters += controller.GetElementText(element, column).size();
    }
  }
  benchmark::DoNotOptimize(characters);
  // For 64 faders of four layers at least 256 elements are expected. More are allowed, since the
  // loop above also fills faders the mixer held before the insert.
  if (controller.GetElementCount(nullptr, false, false) < faders * layers) state.SkipWithError("not every layer listed");
  state.SetItemsProcessed(state.iterations() * faders * layers);
}
BENCHMARK(BM_FixedInsertsFillAndShow)->Args({64, 4})->Unit(benchmark::kMillisecond);

}  // namespace

// The snapshot controllers on a device of the sample database: the drop-down list of one mapping
// cell with 128 snapshot channels against a mixer's fader channels (as many of 250 as the device
// takes), and the storage position list of 512 positions filled with its texts and ticks.
// Goal: under 10 ms each.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlSnapshots.h"
#include "support/RunningApp.h"

namespace {

using namespace Qrbobjedit;

// Two benchmarks time the snapshot controllers on a device they build themselves in a running
// application. The first fills the mixer and the snapshot rows inside one undo edit, binds a
// mapping controller to the rows and times nothing but the description of one cell's editor. The
// second binds a position controller whose storage read is replaced by a fixed count, and times
// the list update together with a walk over all its rows. In both, the controller is initialised,
// put into edit mode and then given its context, and edit mode is switched off after the loop.
void BM_SnapshotMappingCombo(benchmark::State& state) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer) return state.SkipWithError("no mixer");
  // The check for a mixer returns before the edit opens, so no exit leaves this BeginEdit without
  // its EndEdit.
  app.Undo()->BeginEdit();
  // The first refused insert ends the loop, so the mixer may hold fewer channels than asked for;
  // the faderChannels counter reports the real number.
  for (int i = 0; i < 250; ++i)
    if (!mixer->InsertFaderChannel(-1)) break;
  Mpd_ns::TMPObjectVec* rows = device->GetSnapshotChannels();
  while (rows->Size() < 128)
    if (!rows->InsertNewObject(-1)) break;
  // The rows map every other channel of the mixer.
  for (std::uint32_t r = 0; r < rows->Size(); ++r) {
    // Row 5 asks for channel 10 and row 127 for channel 254. Where the mixer has no such channel
    // the entry becomes 0, and a row with an empty map is left alone, as it has no element 0 to
    // write.
    auto* row = dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(rows->GetByIndex(r));
    Mpd_ns::IFaderCh* channel = mixer->GetFaderChannel(2 * r);
    if (row && row->GetChannelMap().Size() > 0)
      row->GetChannelMap()[0] = channel ? static_cast<std::uint16_t>(channel->GetFaderChID()) : 0;
  }
  app.Undo()->EndEdit(L"Bench");
  TEditControllerChMapping mapping(nullptr, nullptr);
  mapping.Initialize();
  mapping.SetEditMode(cmEdit);
  mapping.SetContext(rows->GetBlockObject(), true, nullptr);
  Bo_ns::IQRBEditObject* element = mapping.GetElementAt(nullptr, 5);
  if (!element) return state.SkipWithError("no row");
  std::size_t items = 0;
  for (auto _ : state) {
    TChMappingCellEditor editor = mapping.DescribeCellEditor(element, 2);
    // The count is kept outside the loop because the editor is built anew in each pass and is gone
    // when the counters are set.
    items = editor.items.size();
    benchmark::DoNotOptimize(editor);
  }
  state.counters["rows"] = static_cast<double>(rows->Size());
  state.counters["faderChannels"] = static_cast<double>(mixer->GetFaderChannelCount());
  state.counters["entries"] = static_cast<double>(items);
  mapping.SetEditMode(cmOff);
}
BENCHMARK(BM_SnapshotMappingCombo)->Unit(benchmark::kMicrosecond);

class BenchPositions : public TEditControllerChSnapPos {
 public:
  BenchPositions() : TEditControllerChSnapPos(nullptr, nullptr) {}

 protected:
  std::int32_t ReadStoragePositions(Mpd_ns::IBaseDevice*) override { return 512; }
};

void BM_SnapshotPositionList(benchmark::State& state) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  if (!device) return state.SkipWithError("no device");
  BenchPositions positions;
  positions.Initialize();
  positions.SetEditMode(cmEdit);
  positions.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  positions.SetSnapshotType(1);
  std::uint32_t ticked = 0;
  for (auto _ : state) {
    positions.UpdateObjectsList();
    // Set back in each pass, so the counter tells the ticks of one walk and not the sum over all
    // passes.
    ticked = 0;
    const std::uint32_t count = positions.GetElementCount(nullptr, false, false);
    for (std::uint32_t i = 0; i < count; ++i) {
      Bo_ns::IQRBEditObject* row = positions.GetElementAt(nullptr, i);
      benchmark::DoNotOptimize(positions.GetElementText(row, 0));
      benchmark::DoNotOptimize(positions.GetElementText(row, 2));
      if (positions.GetElementCheckState(row) == 2) ++ticked;
    }
  }
  state.counters["rows"] = static_cast<double>(positions.GetElementCount(nullptr, false, false));
  state.counters["ticked"] = static_cast<double>(ticked);
  positions.SetEditMode(cmOff);
}
BENCHMARK(BM_SnapshotPositionList)->Unit(benchmark::kMicrosecond);

}  // namespace

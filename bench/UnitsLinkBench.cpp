// The unit edit controller: uet_AddConnectPart of a Fader-4 without a source unit on a device of
// 500 units of the sample, whose first free top-level unit that takes it is a Frame-4 at the end
// of the device's units (goal: under 50 ms for the search, the insertion and the connection);
// the compatible-parts filter of the frame over 2,000 candidates of the sample's parts on a
// device of 500 units (goal: under 200 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/SampleNetDevice.h"

namespace {

void BM_AddConnectPartWithoutSource500Units(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  // The frame's four slots taken, no central module (it takes a fader module too); 492 stage
  // units; a second frame last.
  Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
  QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 24);
  QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 25);
  const std::uint32_t modules[] = {21, 24, 22, 25};
  for (std::uint32_t slot = 1; slot <= 4; ++slot)
    if (!frame->ConnectPart(slot, device->GetIOUnit(modules[slot - 1]), 1, false))
      return state.SkipWithError("module not mounted");
  if (!device->DeleteIOUnit(23)) return state.SkipWithError("central module not deleted");
  for (std::uint32_t id = 100; id < 592; ++id)
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id);
  QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 900);
  if (Mpd_ns::TMPObjectVec* units = device->GetIOUnits(); !units || units->Size() < 500)
    return state.SkipWithError("fewer than 500 units");
  Unitslink_ns::TQRBUnitEditController controller;
  controller.SetDevice(device);
  Hwinfo_ns::IHWPartInfo* fader = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(QrbTest::kSampleFader4);
  for (auto _ : state) {
    Unitslink_ns::TQRBUnitDragCtrlObj edit(nullptr);
    edit.Part = fader;
    edit.Mode = static_cast<std::int32_t>(fader->GetDefaultModeBits());
    edit.Kind = Unitslink_ns::uet_AddConnectPart;
    controller.OnEditCB(&edit, nullptr);
    state.PauseTiming();
    if (edit.Result != Unitslink_ns::uer_Success || edit.GetSrcIdent().unit != 900) {
      state.SkipWithError(("not connected to the last frame but to unit " +
                           std::to_string(edit.GetSrcIdent().unit))
                              .c_str());
      break;
    }
    device->DeleteIOUnit(edit.GetDstIdent().unit);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddConnectPartWithoutSource500Units)->Unit(benchmark::kMillisecond);

void BM_FilterCompatibleParts2000Candidates500Units(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  for (std::uint32_t id = 100; id < 600; ++id)
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id);
  if (Mpd_ns::TMPObjectVec* units = device->GetIOUnits(); !units || units->Size() < 500)
    return state.SkipWithError("fewer than 500 units");
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  const std::uint32_t types[] = {QrbTest::kSampleAIO8, QrbTest::kSampleFrame4,
                                 QrbTest::kSampleFader4, QrbTest::kSampleCentral};
  // Distinct entries: each part in 500 modes, so that no candidate is skipped as a duplicate.
  Unitslink_ns::TPartIDModeIDList candidates;
  for (std::uint32_t mode = 0; mode < 500; ++mode)
    for (std::uint32_t type : types)
      candidates.push_back(Unitslink_ns::TPartIDModeID{type, mode, db->GetPartInfo(type)});
  Unitslink_ns::TQRBUnitEditController controller;
  controller.SetDevice(device);
  controller.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(20, 0, 1, nullptr, 0), false);
  controller.SetItemStatusMask(0xFFFFFFFFu);
  Unitslink_ns::TPartIDModeIDList result;
  for (auto _ : state) controller.DoListCompatibleParts(candidates, result);
  if (result.empty()) state.SkipWithError("nothing compatible");
}
BENCHMARK(BM_FilterCompatibleParts2000Candidates500Units)->Unit(benchmark::kMillisecond);

}  // namespace

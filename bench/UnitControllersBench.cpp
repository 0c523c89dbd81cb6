// The unit controllers on a device of the sample: the unit list of a device with 500 units
// filled and shown, and the item list of a package (its own keys and its sub-units' keys,
// displays and encoders) filled.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

constexpr std::uint32_t kBenchDesk12 = 2401;

template <class TController>
std::size_t FillAndShowUnits(TController& controller, Bo_ns::IBlockObject* context) {
  controller.SetContext(nullptr, true, nullptr);
  controller.SetContext(context, true, nullptr);
  std::size_t characters = 0;
  const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i)
    characters += controller.GetElementText(controller.GetElementAt(nullptr, i), 0).size();
  return characters;
}

void BM_UnitListFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  const std::uint32_t wanted = static_cast<std::uint32_t>(state.range(0));
  for (std::uint32_t id = 100; device->GetIOUnits()->Size() < wanted && id < 100 + wanted; ++id)
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id);
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShowUnits(controller, device->AsBO()));
  if (controller.GetElementCount(nullptr, false, false) < wanted)
    state.SkipWithError("not every unit listed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnitListFillAndShow)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_UnitItemListFill(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IIOUnit* desk = QrbTest::InsertSampleUnit(device, kBenchDesk12, 40);
  if (!desk) return state.SkipWithError("no package");
  TEditControllerMPIOUnit controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetIdentTypes(kIOUnitItemKeys | kIOUnitItemDisplays | kIOUnitItemEncoders);
  controller.SetContext(desk->AsMPO()->AsBO(), true, nullptr);
  for (auto _ : state) {
    controller.UpdateObjectsList();
    benchmark::DoNotOptimize(controller.GetElementCount(nullptr, false, false));
  }
  state.SetItemsProcessed(state.iterations() * controller.GetElementCount(nullptr, false, false));
}
BENCHMARK(BM_UnitItemListFill)->Unit(benchmark::kMicrosecond);

}  // namespace

// The two unit lists beside a selected location, on 64 devices of the sample with 500 units
// each and 200 locations: the units placed at the location and the units placed nowhere, each
// filled and its visible rows read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlLocations.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

// A device's 500 units cover the 201 slots about two and a half times. Location index 99 is slot
// 100, held by units 100 and 301, so 128 units over 64 devices; slot 0 is held by units 0, 201 and
// 402, so 192 units are placed nowhere.
constexpr std::uint32_t kBenchDevices = 64;
constexpr std::uint32_t kBenchUnitsPerDevice = 500;

// The project of the bench, made once: every unit of a device at location (unit index % 201),
// 0 standing for none.
struct LocationsBenchProject {
  LocationsBenchProject() {
    for (std::uint32_t d = 0; d < kBenchDevices; ++d) {
      Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Dev" + std::to_wstring(d));
      if (!device) return;
      // The loop tests the list's size rather than counting inserts, so units the device already
      // has count towards the 500, and an id that adds nothing is passed over.
      for (std::uint32_t id = 100; device->GetIOUnits()->Size() < kBenchUnitsPerDevice; ++id)
        QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id);
    }
    locations = std::make_unique<TEditControllerLocation>(nullptr, nullptr);
    locations->Initialize();
    locations->SetEditMode(cmEdit);
    Bo_ns::IBOBaseVector* names = scope.Project()->GetLocationNames();
    locations->SetContext(names->GetBlockObject(), true, nullptr);
    // The action is repeated until the name list is full or it reports false; a short list then
    // leaves ready false below.
    while (names->Size() < kMaxLocations && locations->ExecuteAction(1, nullptr)) {
    }
    Mpd_ns::TMPObjectVec* devices = scope.Project()->GetAllDevices();
    for (std::uint32_t d = 0; d < devices->Size(); ++d) {
      Mpd_ns::TMPObjectVec* units = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(d))->GetIOUnits();
      for (std::uint32_t u = 0; u < units->Size(); ++u) {
        const std::uint32_t at = u % (kMaxLocations + 1);
        // Slots 1 to 200 map to name indexes 0 to 199, hence the minus one.
        const std::uint32_t id = at == 0 ? 0 : names->GetByIndex(at - 1)->GetID();
        dynamic_cast<Mpd_ns::IMPObject*>(units->GetByIndex(u))->AsPM()->SetPropertyUInt32(L"LocationID", id);
      }
    }
    ready = names->Size() == kMaxLocations && devices->Size() == kBenchDevices;
  }
  ~LocationsBenchProject() { locations->SetEditMode(cmOff); }

  // Members are destroyed in reverse order, so the controller goes before the project it edits.
  QrbTest::SampleNetDeviceScope scope;
  std::unique_ptr<TEditControllerLocation> locations;
  bool ready = false;
};

// The static is built on the first call and shared by both benchmarks, which keeps the setup out
// of the timed loops.
LocationsBenchProject& BenchProject() {
  static LocationsBenchProject project;
  return project;
}

// Reads the text of each visible device and its units, and returns the total length so that the
// reads have a result the caller can keep. A null root list gives 0, and a null element ends a
// device's units.
std::size_t LocationsBenchRows(TEditControllerUnitsLocationBase& list) {
  std::size_t characters = 0;
  Bo_ns::TObjectsList* root = list.GetRootList();
  for (std::uint32_t i = 0; root && i < root->Count(); ++i) {
    Bo_ns::IQRBEditObject* device = root->GetItem(i).TryGetEditObject();
    if (!list.IsElementVisible(device)) continue;
    characters += list.GetElementText(device, 0).size();
    for (std::uint32_t u = 0; Bo_ns::IQRBEditObject* unit = list.GetElementAt(device, u); ++u)
      characters += list.GetElementText(unit, 0).size();
  }
  return characters;
}

template <class TList>
void BM_UnitListOfLocation(benchmark::State& state) {
  LocationsBenchProject& project = BenchProject();
  if (!project.ready) return state.SkipWithError("no project");
  // The selection must be the same index as the location passed to SetContext below.
  project.locations->ClearSelection(true);
  project.locations->SelectByIndex(99);
  TList list(nullptr, nullptr);
  list.Initialize();
  list.SetEditMode(cmEdit);
  Bo_ns::IBlockObject* location = project.scope.Project()->GetLocationNames()->GetByIndex(99);
  std::size_t characters = 0;
  for (auto _ : state) {
    // Dropping the context first makes the next call a change of context in every run, not a
    // repeat of the one already set. Both calls are timed.
    list.SetContext(nullptr, true, nullptr);
    list.SetContext(location, true, project.locations.get());
    characters = LocationsBenchRows(list);
    benchmark::DoNotOptimize(characters);
  }
  state.counters["rows"] = static_cast<double>(list.GetElementCount(nullptr, true, false));
  list.SetEditMode(cmOff);
}

void BM_UnitsLocated(benchmark::State& state) { BM_UnitListOfLocation<TEditControllerUnitsLocated>(state); }
void BM_UnitsUnlocated(benchmark::State& state) { BM_UnitListOfLocation<TEditControllerUnitsUnlocated>(state); }

}  // namespace

BENCHMARK(BM_UnitsLocated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnitsUnlocated)->Unit(benchmark::kMillisecond);

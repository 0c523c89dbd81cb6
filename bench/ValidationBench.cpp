// The test-coverage controller over a large project: 16 sample devices of 500 units each, the
// whole tree filled with the properties and values below every configuration (what "Refresh"
// does with details on), every row's three columns read. Goal: under 2 s per fill, each model
// object dumped at most once per fill ("dumps" counts them, "objects" the project's model
// objects); "ofGoal" is the measured time over the goal (under 1 meets it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlValidation.h"
#include "support/RunningApp.h"

namespace {

using namespace Qrbobjedit;
using ValidationClock = std::chrono::steady_clock;

struct ValidationProject {
  ValidationProject(int devices, std::uint32_t units) {
    constexpr std::uint32_t kParts[] = {1101, 1102, 1201};
    for (int d = 0; d < devices; ++d) {
      Mpd_ns::IBaseDevice* device = app.AddNetDevice();
      if (!device) continue;
      for (std::uint32_t u = 0; u < units; ++u) device->InsertIOUnit(kParts[u % 3], 0, 0x3, 0xFFFFFFFF);
    }
    controller = std::make_unique<TEditControllerValidation>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetShowDetails(true);
  }
  ~ValidationProject() { controller->SetEditMode(cmOff); }
  // Every row's columns, depth first; the number of rows.
  std::uint64_t ReadAll(Bo_ns::IQRBEditObject* parent, std::size_t& characters) {
    std::uint32_t count = 0;
    Bo_ns::TObjectsList* list = parent ? controller->GetChildList(parent, &count) : controller->GetRootList();
    std::uint64_t rows = 0;
    for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
      Bo_ns::IQRBEditObject* element = list->GetItem(i).TryGetEditObject();
      for (std::int32_t column = 0; column < 3; ++column) characters += controller->GetElementText(element, column).size();
      rows += 1 + ReadAll(element, characters);
    }
    return rows;
  }
  std::uint64_t ModelObjects() {
    std::uint64_t count = 0;
    std::vector<Bo_ns::IBlockObject*> pending{app.Project()->AsMPO()->AsBO()};
    while (!pending.empty()) {
      Bo_ns::IBlockObject* block = pending.back();
      pending.pop_back();
      if (dynamic_cast<Mpd_ns::IMPObject*>(block)) ++count;
      if (block->HasChilds())
        for (Bo_ns::IBlockObject* child : *block->GetChildList()) pending.push_back(child);
    }
    return count;
  }

  QrbTest::RunningApp app;
  std::unique_ptr<TEditControllerValidation> controller;
};

void BM_ValidationRefreshWithDetails(benchmark::State& state) {
  ValidationProject project(static_cast<int>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  Bo_ns::IBlockObject* root = project.app.Project()->AsMPO()->AsBO();
  std::size_t characters = 0;
  std::uint64_t rows = 0, dumps = 0;
  double worst = 0;
  for (auto _ : state) {
    const std::uint64_t before = project.controller->Caches().DumpsBuilt();
    const auto start = ValidationClock::now();
    project.controller->SetContext(root, true, nullptr);
    rows = project.ReadAll(nullptr, characters);
    const double seconds = std::chrono::duration<double>(ValidationClock::now() - start).count();
    worst = std::max(worst, seconds);
    dumps = project.controller->Caches().DumpsBuilt() - before;
  }
  benchmark::DoNotOptimize(characters);
  const std::uint64_t objects = project.ModelObjects();
  if (rows == 0) state.SkipWithError("no rows");
  if (dumps > objects) state.SkipWithError("an object was dumped twice in one fill");
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["dumps"] = static_cast<double>(dumps);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["ofGoal"] = worst / 2.0;
}
BENCHMARK(BM_ValidationRefreshWithDetails)->Args({16, 500})->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

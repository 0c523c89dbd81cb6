// A network device's logic container with 200 and 2,000 logic objects (a third each logic
// functions of eight sources, logic delays and clock logics), written and read in the 32-bit
// binary format. Reported per object: the goal is a cost per object that stays within 1.5x
// from the small device to the large one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/DeviceFakes.h"
#include "support/ProjectFakes.h"
#include "support/TestObjects.h"

namespace {

using namespace Mpd_ns;

struct LogicBenchStarted {
  LogicBenchStarted() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

void StartLogicBench() { static LogicBenchStarted started; }

Bo_ns::IBlockObject* AddWithID(Bo_ns::IBOBaseVector* vector, std::uint32_t id) {
  Bo_ns::IBlockObject* made = vector->InsertNew(-1);
  if (made) made->SetID(id, 0);
  return made;
}

// A device whose container holds count objects; each function takes eight sources among the
// signals made before it.
struct LogicDeviceModel {
  explicit LogicDeviceModel(int count) {
    device = sample.AddDevice(13, 64);
    logic = device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
    if (!logic) return;
    std::vector<std::uint32_t> signals;
    for (int i = 0; i < count; ++i) {
      const std::uint32_t id = static_cast<std::uint32_t>(i / 3 + 1);
      ILogicIDProviding* made = nullptr;
      if (i % 3 == 0) {
        auto* function = dynamic_cast<TLogicFct*>(AddWithID(logic->GetLogicFcts(), id));
        for (std::uint32_t s = 0; function && s < 8; ++s) {
          function->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
          if (!signals.empty()) function->SetSourceID(s, signals[(i + s * 7) % signals.size()]);
        }
        made = function;
      } else if (i % 3 == 1) {
        auto* delay = dynamic_cast<TLogicDelay*>(AddWithID(logic->GetLogicDelays(), id));
        if (delay) delay->SetPropertyUInt16(L"TriggerDelay", static_cast<std::uint16_t>(i));
        made = delay;
      } else {
        auto* clock = dynamic_cast<TClockLogic*>(AddWithID(logic->GetClockLogics(), id));
        if (clock) clock->SetPropertyUInt32(L"StartTime", static_cast<std::uint32_t>(i * 11));
        made = clock;
      }
      if (made) signals.push_back(made->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue());
    }
  }
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = nullptr;
  TLogic* logic = nullptr;
};

void BM_WriteLogicObjects(benchmark::State& state) {
  StartLogicBench();
  LogicDeviceModel model(static_cast<int>(state.range(0)));
  if (!model.logic) {
    state.SkipWithError("no logic container");
    return;
  }
  for (auto _ : state) {
    Platform::MemoryStream stream;
    Bo_ns::TBinaryFilter32 filter(&stream, 0x42, nullptr);
    benchmark::DoNotOptimize(filter.Write(L"Logic", model.logic));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadLogicObjects(benchmark::State& state) {
  StartLogicBench();
  LogicDeviceModel model(static_cast<int>(state.range(0)));
  if (!model.logic) {
    state.SkipWithError("no logic container");
    return;
  }
  Platform::MemoryStream saved;
  {
    Bo_ns::TBinaryFilter32 filter(&saved, 0x42, nullptr);
    filter.Write(L"Logic", model.logic);
  }
  const std::vector<std::uint8_t> bytes = saved.Bytes();
  // Each read goes into a fresh device of the project, as an open reads into a fresh one: a
  // container that already held the objects would first delete them, which is not a read's cost.
  Mpd_ns::TMPObjectVec* devices = model.sample.Vector(13);
  std::uint32_t nextID = 65;
  for (auto _ : state) {
    state.PauseTiming();
    TBaseDevice* target = model.sample.AddDevice(13, nextID++);
    auto* logic = target ? dynamic_cast<TLogic*>(target->GetLogic()) : nullptr;
    if (!logic) {
      state.SkipWithError("no second logic container");
      return;
    }
    Platform::MemoryStream stream(bytes);
    state.ResumeTiming();
    {
      Bo_ns::TBinaryFilter32 filter(&stream, 0x42, nullptr);
      benchmark::DoNotOptimize(filter.Read(L"Logic", logic));
    }
    state.PauseTiming();
    devices->DeleteObject(target);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_WriteLogicObjects)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLogicObjects)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

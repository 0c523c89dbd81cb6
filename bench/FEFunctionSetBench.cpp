// The encoder function set controller as the selection moves across function-set keys: 100
// selections round the 16 keys of a sample Fader-4, each key with four bus entries; every new
// context reads the key's entries and lists its 28 rows. Goal: under 2 ms per context.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/PropertyManager.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

// Builds the keys once, untimed, then moves one controller from key to key and counts the rows it
// lists. The sample scope is declared first and so destroyed last, which keeps the device and its
// keys alive for as long as the controller. A missing device, unit or connection skips the run,
// while a key that cannot be made is only left out. The row total is checked after the loop,
// outside the timing.
void BM_FEFunctionSetSelectionMoves(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
  Mpd_ns::IIOUnit* frame = device ? device->GetIOUnit(20) : nullptr;
  if (!fader || !frame || !frame->ConnectPart(1, fader, 1, false)) return state.SkipWithError("no fader");
  fader->SetMixer(0);
  Mpd_ns::IKeyCarrier* carrier = fader->AsKeyCarrier();
  std::vector<Mpd_ns::IKey*> keys;
  for (std::uint32_t n = 1; carrier && n <= 16; ++n) {
    Mpd_ns::IKey* key = carrier->GetOrInsertKey(n, true);
    if (!key) continue;
    Bo_ns::IQRBPropertyManager* props = key->AsMPO()->AsPM();
    props->SetPropertyUInt16(L"FunctionID", 0x0A00);
    auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(key->AsMPO()->AsBO());
    if (!xml) continue;
    for (std::uint32_t bus = 1; bus <= 4; ++bus) {
      // The name is the prefix given for 4 plus the bus index, so the four entries end in 3, 6, 9
      // and 12. The two properties below are addressed through this same name.
      const std::wstring name = xml->GetElementName(4) + std::to_wstring(bus * 3);
      if (!xml->AddElementProperty(4, name)) continue;
      props->SetPropertyUInt8(name + L".EncBusIdx", static_cast<std::uint8_t>(bus * 3));
      props->SetPropertyUInt8(name + L".function", 1);
    }
    keys.push_back(key);
  }
  // With a single key the loop would set the same context again and again, and no selection would
  // move.
  if (keys.size() < 2) return state.SkipWithError("no function-set keys");
  TEditControllerFEFunctionSet set(nullptr, nullptr);
  set.Initialize();
  set.SetEditMode(cmEdit);
  std::int64_t rows = 0;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < 100; ++i) {
      // With all 16 keys the last step uses index 99 % 16 = 3 and the next iteration starts at 0,
      // so the context also changes between iterations.
      set.SetContext(keys[i % keys.size()]->AsMPO()->AsBO(), true, nullptr);
      rows += set.GetElementCount(nullptr, false, false);
    }
  }
  if (rows != static_cast<std::int64_t>(state.iterations()) * 100 * kFEFEncoderBuses)
    state.SkipWithError("a context without its 28 rows");
  // Rate and invert together turn the count into time per context, which compares directly with
  // the goal; the row's own time covers 100 contexts.
  state.counters["contexts"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FEFunctionSetSelectionMoves)->Unit(benchmark::kMillisecond);

}  // namespace

// The talkback matrix's refresh from the talkback keys: 128 members and 400 and 4,000 keys of
// the talkback function in the project, each naming a pair of members. The rows compare per key.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "support/SampleNetDevice.h"

namespace {

// The function number of the sample's talkback keys.
std::uint16_t TalkFunction(Mpd_ns::IMPProject* project) {
  Mpd_ns::TMPObjectVec* keys = project->GetKeys();
  for (std::uint32_t i = 0; i < keys->Size(); ++i)
    if (auto* key = dynamic_cast<Mpd_ns::IKey*>(keys->GetByIndex(i)); key && key->HasFunctionClass(L"TB"))
      return key->GetFunctionID();
  return 0;
}

void BM_UpdateFromKeys(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IMPProject* project = scope.Project();
  auto* system = dynamic_cast<Mpd_ns::TTalkbackSystem*>(project->GetGlobalData()->GetTalkbackSystem());
  if (!device || !system) return state.SkipWithError("no talkback system");
  // As masters the sample's two fader modules hold their part's keys, the talk keys among them.
  for (std::uint32_t id : {21u, 22u})
    if (auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(id)))
      unit->SetPropertyUInt8(L"PFader", Mpd_ns::PFADER_MASTER);
  system->SetPropertyUInt32(L"MatrixDeviceID", device->GetID());
  Mpd_ns::TTalkbackMatrix* matrix = system->Matrix();
  for (int i = 0; i < 128; ++i)
    if (!matrix->Members().InsertNewObject(-1)) return state.SkipWithError("no member made");
  for (std::uint32_t r = 0; r < 128; r += 3) matrix->ToggleConnection(r, (r * 7) % 128);
  const std::uint16_t talk = TalkFunction(project);
  if (talk == 0) return state.SkipWithError("no talkback key in the sample");
  Mpd_ns::TMPObjectVec holder(&Mpd_ns::CLSID_TKey, project->AsMPO()->AsBO(), 999, L"Key", 0);
  const auto wanted = static_cast<std::uint32_t>(state.range(0));
  for (std::uint32_t i = 0; i < wanted; ++i) {
    auto* key = dynamic_cast<Mpd_ns::TKey*>(holder.InsertNew(-1));
    if (!key) return state.SkipWithError("no key made");
    key->SetPropertyUInt16(L"FunctionID", talk);
    if (!key->HasFunctionClass(L"TB")) return state.SkipWithError("no talkback function");
    key->SetPropertyUInt32(L"TBSrc", 1 + i % 128);
    key->SetPropertyUInt32(L"TBDest", 1 + (i * 13) % 128);
  }
  for (auto _ : state) {
    matrix->UpdateFromKeys();
    benchmark::DoNotOptimize(matrix->GetEntry(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  holder.Clear();
}
BENCHMARK(BM_UpdateFromKeys)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

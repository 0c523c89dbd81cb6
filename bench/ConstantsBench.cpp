// The constants file and the value-list providers as they grow: a lookup in a constants text of
// the built-in text's size and of ten times its sections and keys, and the loading of a value
// list of 100 and of 1,000 entries into its providers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

void Start() {
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(), true);
  (void)started;
}

// "Default" with 115 keys per scale and 5 sections per scale with 30 keys each; the device's
// section is "0", the type of a device without a core.
std::vector<std::wstring> ConstantsText(int scale) {
  std::vector<std::wstring> lines = {L"[Default]"};
  for (int k = 0; k < 115 * scale; ++k)
    lines.push_back(L"KEY_" + std::to_wstring(k) + L"=" + std::to_wstring(k));
  for (int s = 0; s < 5 * scale; ++s) {
    lines.push_back(L"[" + std::to_wstring(s) + L"]");
    for (int k = 0; k < 30 * scale; k += scale)
      lines.push_back(L"KEY_" + std::to_wstring(k * 3) + L"=" + std::to_wstring(s));
  }
  return lines;
}

void BM_ConstantsLookup(benchmark::State& state) {
  Start();
  const int scale = static_cast<int>(state.range(0));
  Mpd_ns::TConstants& constants = Mpd_ns::TConstants::Instance();
  constants.SetLines(ConstantsText(scale));
  Mpd_ns::TBaseDevice device(nullptr, 64);
  std::vector<std::wstring> names;
  for (int k = 0; k < 115 * scale; k += 7 * scale)
    names.push_back(L"RESOURCE.KEY_" + std::to_wstring(k));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(constants.GetConst(names[next], &device));
    next = next + 1 == names.size() ? 0 : next + 1;
  }
  constants.SetLines(Mpd_ns::TConstants::GetBuiltInText());
}
BENCHMARK(BM_ConstantsLookup)->Arg(1)->Arg(10);

Bo_ns::TObjectsList Entries(int count) {
  Bo_ns::TObjectsList list;
  for (int i = 0; i < count; ++i)
    list.Add(Bo_ns::TListObject(1 + 3 * i, (L"Function " + std::to_wstring(i)).c_str()));
  return list;
}

// A list loaded into a collection that has none of its entries yet.
void BM_LoadProvidersNew(benchmark::State& state) {
  Start();
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Mpd_ns::IIDProviderCollection* collection = project.GetIDProviderCollection();
  Bo_ns::TObjectsList list = Entries(static_cast<int>(state.range(0)));
  Bo_ns::TObjectsList empty;
  for (auto _ : state) {
    collection->LoadProviders(L"KeyFctsAll", L"MP5_KEY_FUNCTION", &list);
    state.PauseTiming();
    collection->LoadProviders(L"KeyFctsAll", L"MP5_KEY_FUNCTION", &empty);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadProvidersNew)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same list loaded again: every provider only refreshes.
void BM_LoadProvidersAgain(benchmark::State& state) {
  Start();
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Mpd_ns::IIDProviderCollection* collection = project.GetIDProviderCollection();
  Bo_ns::TObjectsList list = Entries(static_cast<int>(state.range(0)));
  collection->LoadProviders(L"KeyFctsAll", L"MP5_KEY_FUNCTION", &list);
  for (auto _ : state) collection->LoadProviders(L"KeyFctsAll", L"MP5_KEY_FUNCTION", &list);
}
BENCHMARK(BM_LoadProvidersAgain)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

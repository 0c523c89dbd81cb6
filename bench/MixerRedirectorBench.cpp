// Sorting a mixer's view of 250 elements by caption inside a device vector of 1,000 elements of
// four mixers: in shuffled order and in the reverse order, which moves an element at every step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "QRBData/BOVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Project/MPObjRedir.h"

namespace {

class TBenchMember : public Bo_ns::TBlockObject,
                     public Mpd_ns::TVirtualMixerVirtualChild,
                     public Bo_ns::TQRBEditObject {
 public:
  explicit TBenchMember(Bo_ns::IBlockObject* parent) : TBlockObject(parent, 0, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Bench_ns::TBenchMember"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  bool SetMixerNumber(std::uint8_t number) override {
    mixerID_ = number;
    return true;
  }
  std::wstring GetName() override { return caption; }
  bool SetLabel(const std::wstring& text) override {
    caption = text;
    return true;
  }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  std::wstring caption;
};

using TBenchVector = Bo_ns::TBOVector<TBenchMember>;

struct Framework {
  Framework() { Bo_ns::InitQRBData(); }
};

class TBenchMixer : public Bo_ns::TBlockObject {
 public:
  // The 1 matches the mixer number that Fill gives to the elements whose captions are shuffled or
  // reversed.
  TBenchMixer() : TBlockObject(nullptr, 1, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Bench_ns::TBenchMixer"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
};

// 1,000 elements of mixers 0 to 3 in turn; mixer 1's 250 captions shuffled or descending.
void Fill(TBenchVector& vector, bool reversed) {
  std::vector<int> order(250);
  for (int i = 0; i < 250; ++i) order[i] = reversed ? 249 - i : i;
  // The fixed seed gives every iteration the same shuffle, so all of them sort the same input.
  if (!reversed) std::shuffle(order.begin(), order.end(), std::mt19937(77));
  int next = 0;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    auto* member = dynamic_cast<TBenchMember*>(vector.InsertNew(-1));
    member->SetID(i + 1, 0);
    member->SetMixerNumber(static_cast<std::uint8_t>(i % 4));
    char text[16];
    // Elements 1, 5, 9 up to 997 use up the 250 entries of order; reversed, element 1 becomes "Ch
    // 249" and element 997 "Ch 000". Three digits with leading zeros make text order equal number
    // order.
    std::snprintf(text, sizeof(text), "Ch %03d", i % 4 == 1 ? order[next++] : static_cast<int>(i));
    member->caption.assign(text, text + std::char_traits<char>::length(text));
  }
}

void BM_SortView(benchmark::State& state) {
  static Framework framework;
  const bool reversed = state.range(0) != 0;
  for (auto _ : state) {
    // A sort leaves its input in order, so each iteration needs fresh data, made while the clock
    // stands.
    state.PauseTiming();
    TBenchMixer mixer;
    auto vector = std::make_unique<TBenchVector>(nullptr, 22, L"FaderCh", 0);
    Fill(*vector, reversed);
    Mpd_ns::TMPObjRedir view(&mixer, 22, vector.get());
    state.ResumeTiming();
    view.Sort(2);
    benchmark::DoNotOptimize(view.GetCount());
    state.PauseTiming();
    if (view.GetItem(0)->GetName() != L"Ch 000") state.SkipWithError("the view is not sorted");
    // Deletes the 1,000 elements before the clock restarts, so their destruction is not counted as
    // sorting.
    vector.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

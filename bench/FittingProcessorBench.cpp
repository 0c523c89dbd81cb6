// The DSP fitting of a device at the constants file's limits (4 mixers, 48 buses, 120 output
// functions, 24 level detects, 48 faders with 4 layers of two plug-ins each) and of one with half
// of each, on four DSP modules of four DSPs: one whole UpdateFitting per iteration, blocks built,
// split and placed. The counters give the load and whether the device fitted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/Project/MPClassFactory.h"

namespace {

// Runs the fitting without a project: a subclass of the fitter answers the queries for content,
// modules and constants from data built in its constructor. The benchmark makes one such fitter
// per run and calls UpdateFitting on it repeatedly, so each iteration works on the same load. The
// library calls a benchmark function several times, so type registration sits behind a
// function-local static and happens once, while the function table is read again on each call.
void StartFitBench() {
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(), true);
  (void)started;
  Dspfunctions_ns::DSPFunctionsInfo().ReadLines(Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText());
}

// A module with four equal DSPs, whose one number serves as both module number and ID.
class TBenchFitModule : public Mpd_ns::TDSPModule {
 public:
  explicit TBenchFitModule(std::uint32_t number) : number_(number) {}
  std::uint32_t GetModuleNumber() override { return number_; }
  std::uint32_t GetModuleID() override { return number_; }
  std::int32_t GetDSPCount() override { return 4; }
  Mpd_ns::TDSPModuleChannels GetChannelCapacity() override {
    // 256 channels for each of the four DSPs, 1,024 in each direction.
    return Mpd_ns::TDSPModuleChannels(4 * 256, 4 * 256);
  }
  Mpd_ns::TDSPResource GetDSPResources(std::uint32_t) override {
    Mpd_ns::TDSPResource r;
    const std::int32_t amounts[] = {65536, 131072, 1048576, 40000, 256, 0, 256, 256};
    // The loop runs to VALUE_COUNT, so the array must hold at least that many amounts; a new
    // resource kind needs an entry here too.
    for (int i = 0; i < Mpd_ns::TDSPResource::VALUE_COUNT; ++i) r.Set(i, amounts[i]);
    return r;
  }

 private:
  std::uint32_t number_;
};

class TBenchFitter : public Mpd_ns::TFittingProcessor {
 public:
  // The divisor may be at most 4: beyond that mixers becomes 0, and f % mixers below divides by
  // it. At 2 the load is 2 mixers, 24 buses, 24 faders, 60 output functions and 12 level detects.
  explicit TBenchFitter(int divisor) : TFittingProcessor(nullptr) {
    for (std::uint32_t m = 1; m <= 4; ++m) modules_.push_back(std::make_unique<TBenchFitModule>(m * 10));
    const std::uint32_t mixers = 4 / static_cast<std::uint32_t>(divisor);
    const std::uint32_t buses = 48 / static_cast<std::uint32_t>(divisor);
    const std::uint32_t faders = 48 / static_cast<std::uint32_t>(divisor);
    for (std::uint32_t m = 0; m < mixers; ++m) {
      Mpd_ns::TFitContent::Mixer mixer;
      mixer.id = m;
      mixer.faders = faders / mixers;
      // Both sizes give a mixer the same share: 48 / 4 and 24 / 2 are 12 faders, with 48 layers.
      // Only the number of mixers halves.
      mixer.layersInUse = 4 * faders / mixers;
      // Deals the buses out in turn: with 4 mixers, mixer 1 gets buses 1, 5, 9 and so on up to 45.
      for (std::uint32_t b = m; b < buses; b += mixers) mixer.buses.push_back(b);
      content_.mixers.push_back(mixer);
    }
    for (std::uint32_t f = 0; f < faders; ++f) {
      Mpd_ns::TFitContent::Fader fader;
      fader.id = f;
      // Dealing faders by remainder gives each mixer exactly the count stored in mixer.faders
      // above; the two have to agree.
      fader.mixer = static_cast<std::uint8_t>(f % mixers);
      for (int k = 0; k < 4; ++k) {
        fader.hasLayer[k] = true;
        fader.plugins[k] = {10, 16};
      }
      content_.faders.push_back(fader);
    }
    for (std::uint32_t of = 0; of < 120 / static_cast<std::uint32_t>(divisor); ++of)
      content_.outputFcts.push_back(of + 1);
    for (std::uint32_t l = 0; l < 24 / static_cast<std::uint32_t>(divisor); ++l)
      content_.levelDetects.push_back({l + 1, l % 4 == 2 ? 1u : 0u, 0});
    content_.pgmBuses = buses;
  }
  // The members are destroyed after this body and before the base class, so the base's lists are
  // emptied here while the modules still exist.
  ~TBenchFitter() override {
    GetUnassigned()->Clear();
    GetDSPs()->Clear();
  }

 protected:
  // Hands out a copy, so content_ stays unchanged for the next iteration.
  void GatherContent(Mpd_ns::TFitContent& out) override { out = content_; }
  void GatherModules(std::vector<Mpd_ns::TDSPModule*>& out) override {
    // The pointers are only lent; modules_ keeps ownership and must outlive their use.
    for (auto& module : modules_) out.push_back(module.get());
  }
  std::int32_t ReadConst(const wchar_t* name, Mpd_ns::TDSPModule*) override {
    static const struct {
      const wchar_t* name;
      std::int32_t value;
    } consts[] = {{L"RESOURCE.DSP_PLUGIN_MASK", 4},
                  {L"RESOURCE.FIT_MACRO_PROC_SUMBLOCK", 0x1214},
                  {L"RESOURCE.FIT_MACRO_PROC_SUMLINE", 0x1215},
                  {L"RESOURCE.FIT_MACRO_PROC_CFLINE", 0x1210},
                  {L"RESOURCE.FIT_MACRO_PROC_OFBLOCK", 0x1205},
                  {L"RESOURCE.FIT_MACRO_PROC_OFLINE", 0x1206},
                  {L"RESOURCE.FIT_MACRO_PROC_SOFBLOCK", 0x1207},
                  {L"RESOURCE.FIT_MACRO_PROC_SOFLINE", 0x1208},
                  {L"RESOURCE.FIT_MACRO_PROC_TALKBACKBLOCK", 0x1216},
                  {L"RESOURCE.FIT_MACRO_PROC_TALKBACKLINE", 0x1217},
                  {L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT", 0x1202},
                  {L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_TP", 0x1221},
                  {L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_VU", 0x1222},
                  {L"RESOURCE.FIT_MACRO_PROC_LOUDNESS", 0x1218},
                  {L"RESOURCE.FIT_MACRO_PROC_FIXED_PROC", 0x1200},
                  {L"RESOURCE.FIT_MACRO_PROC_FADER_PROC", 0x1201},
                  {L"RESOURCE.FIT_MACRO_PROC_MC_FADER_PROC", 0x1219},
                  {L"RESOURCE.FIT_MACRO_PROC_DOWNMIX", 0x1220},
                  {L"RESOURCE.MAX_SUM_LINES", 64},
                  {L"RESOURCE.MIN_OF_COUNT", 4},
                  {L"RESOURCE.SOF_INPUTS_DIVIDER", 2},
                  {L"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", 60},
                  {L"RESOURCE.MAX_FADERS", 48 * 4}};
    // Compares the text, not the pointers. A name that is not in the table reads as 0, so a
    // constant that the fitting newly asks for must be added above to have another value.
    for (const auto& c : consts)
      if (std::wstring(c.name) == name) return c.value;
    return 0;
  }
  std::int32_t RunHardwareFitting() override { return 4; }
  bool IsNetDevice() override { return true; }
  std::vector<std::uint32_t> ListPluginGroup(const std::wstring&) override { return {}; }

 private:
  Mpd_ns::TFitContent content_;
  std::vector<std::unique_ptr<TBenchFitModule>> modules_;
};

void BM_UpdateFitting(benchmark::State& state) {
  StartFitBench();
  // Built before the loop, so the timing covers the fitting and not the making of the content.
  TBenchFitter fitter(static_cast<int>(state.range(0)));
  bool fitted = false;
  for (auto _ : state) {
    fitted = fitter.UpdateFitting(true);
    benchmark::DoNotOptimize(fitted);
  }
  // These counters describe the state after the last iteration.
  state.counters["load"] = fitter.GetLoad();
  state.counters["fitted"] = fitted ? 1 : 0;
  state.counters["dsps"] = static_cast<double>(fitter.GetDSPs()->Size());
}
// 1: the constants file's limits; 2: half of each count.
BENCHMARK(BM_UpdateFitting)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

// DSP plug-ins at 1,000 / 10,000 per vector: streaming the vector in the project's 32-bit binary
// format (write and read back) and building every plug-in's parameter text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTImplInst.h"

namespace {

// Registers the object types once and then measures vectors of generated plug-ins. Both benchmarks
// build their vector before the timing starts and empty it at the end. The streaming one writes
// the vector to memory and reads it into a second, empty vector in each pass; the other adds up
// the lengths of the parameter texts. Registration must come first, since the plug-ins are created
// through the type registry.
struct Model {
  Model() {
    Bo_ns::InitQRBData();
    Mpd_ns::RegisterMPTypes();
  }
};

constexpr std::uint16_t kKinds[] = {0x0A, 0x0C, 0x0E, 0x03, 0x20, 0x22, 0x3D, 0x1F};

std::unique_ptr<Mpd_ns::TDSPPluginVec> MakePlugins(std::int64_t n) {
  auto plugins = std::make_unique<Mpd_ns::TDSPPluginVec>(&Mpd_ns::CLSID_TDSPPlugin, nullptr, 4,
                                                         Bo_ns::QRB_ELEMNAME_VECTOR, 0);
  for (std::int64_t i = 0; i < n; ++i) {
    auto* plugin = dynamic_cast<Mpd_ns::IDSPPlugin*>(plugins->InsertNew(-1));
    // Kinds alternate with i % 8, and the second value rises after every eight plug-ins from 1 to
    // 255, never 0: plug-in 2039 gets 255, and 2040 starts again at 1. The larger vector therefore
    // holds repeated pairs.
    plugin->InitPlugin(kKinds[i % 8], static_cast<std::uint8_t>(i / 8 % 255 + 1));
    plugin->SetParm(1, static_cast<std::int32_t>(i % 7), false);
  }
  return plugins;
}

void BM_StreamPlugins(benchmark::State& state) {
  // Static, so the registration runs once and not again for each size or repetition.
  static Model model;
  auto plugins = MakePlugins(state.range(0));
  for (auto _ : state) {
    Platform::MemoryStream out;
    Bo_ns::TBinaryFilter32(&out, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr)
        .Write(L"DSP", plugins.get());
    // Made with the same class, index and element name as the vector written, and read below under
    // the same name and mode, because a stream without a file header has to be read the way it was
    // written.
    Mpd_ns::TDSPPluginVec read(&Mpd_ns::CLSID_TDSPPlugin, nullptr, 4, Bo_ns::QRB_ELEMNAME_VECTOR,
                               0);
    Platform::MemoryStream in(out.Bytes());
    Bo_ns::TBinaryFilter32(&in, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Read(L"DSP", &read);
    benchmark::DoNotOptimize(read.Size());
    // Freeing the plug-ins that were read is not part of streaming and stays out of the time.
    state.PauseTiming();
    read.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  plugins->Clear();
}

void BM_ParamsText(benchmark::State& state) {
  static Model model;
  auto plugins = MakePlugins(state.range(0));
  for (auto _ : state) {
    std::size_t length = 0;
    for (std::uint32_t i = 0; i < plugins->Size(); ++i)
      length += (*plugins)[i]->GetParamsText().size();
    // Uses the sum, so that the compiler cannot drop the building of the texts.
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  plugins->Clear();
}

}  // namespace

// Two sizes ten times apart show whether the time grows in step with the number of plug-ins.
BENCHMARK(BM_StreamPlugins)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParamsText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The colour and font upkeep of a project on the sample hardware database: checking the colour
// codes of six full palettes and merging six full palettes of another project through both
// passes of a TFT import (the target: under 20 ms together), and the font initialisation of a
// project with 25 and with 250 fonts (at most 12 times the cost of 25 for 250).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchSampleDatabase.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/FontInfo.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

Mpd_ns::TColorPalettes* Palettes(Mpd_ns::TMPProject& project) {
  auto* node = dynamic_cast<Mpd_ns::TGlobalData*>(project.GetGlobalData());
  return node ? dynamic_cast<Mpd_ns::TColorPalettes*>(node->GetPalettes()) : nullptr;
}

// Six palettes, each with its 26 user codes.
void FillPalettes(Mpd_ns::TColorPalettes* palettes, std::uint32_t seed) {
  while (palettes->Size() < 6) palettes->InsertNew(-1);
  for (std::uint32_t i = 0; palettes->PaletteAt(0)->GetFreeUserColorCount() > 0; ++i)
    palettes->AddColorCode(0xFF000000u | (seed + i * 0x010203u));
}

// Plans every palette and code as "use an equal one".
class TPlanAll : public Mpd_ns::ITFTImportExportControl {
 public:
  int pass = 0;
  std::int32_t GetMode() override { return pass; }
  bool GetElem(std::uint32_t, std::uint32_t, std::uint32_t& action) override {
    action = Mpd_ns::TFT_IMPORT_USE_EQUAL;
    return true;
  }
};

void BM_CheckAndImportSixPalettes(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  Mpd_ns::TMPProject source(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  FillPalettes(Palettes(source), 0x101010);
  for (auto _ : state) {
    state.PauseTiming();
    auto project = std::make_unique<Mpd_ns::TMPProject>(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    Mpd_ns::TColorPalettes* palettes = Palettes(*project);
    FillPalettes(palettes, 0x202020);
    state.ResumeTiming();
    for (std::uint32_t i = 0; i < palettes->Size(); ++i)
      palettes->PaletteAt(i)->CheckColorCodes(i == 1 ? 1 : 0, false);
    TPlanAll control;
    for (int pass : {0, 1}) {
      control.pass = pass;
      palettes->ImportPalettes(Palettes(source), &control);
    }
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CheckAndImportSixPalettes)->Unit(benchmark::kMillisecond);

// n fonts: the built-in ones, the rest user fonts of their own sizes on user numbers, and the
// built-in fonts 1 and 2 swapped.
void BM_InitFonts(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  const auto n = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto project = std::make_unique<Mpd_ns::TMPProject>(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    auto* node = dynamic_cast<Mpd_ns::TGlobalData*>(project->GetGlobalData());
    Bo_ns::IBOBaseVector* fonts = node->GetFonts();
    for (std::uint32_t i = fonts->Size(); i < n; ++i)
      if (auto* font = dynamic_cast<Mpd_ns::TFontInfo*>(fonts->InsertNew(-1)))
        font->SetPropertyUInt32(L"Points", 200 + i);
    dynamic_cast<Bo_ns::IQRBPropertyManager*>(fonts->GetByID(1))->SetPropertyUInt32(L"Points", 7);
    dynamic_cast<Bo_ns::IQRBPropertyManager*>(fonts->GetByID(2))->SetPropertyUInt32(L"Points", 6);
    state.ResumeTiming();
    node->InitNewProject();
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InitFonts)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

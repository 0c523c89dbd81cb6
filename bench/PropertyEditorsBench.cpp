// Property editors offscreen: an editor container builds and shows a page of 200 read-only
// editors in 20 group boxes for one selected object, and a selection change to another object
// of the same class with the same properties, which keeps the page and only updates it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <memory>

#include "EditorFixtures.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "QRBData/ObjectRegistry.h"

namespace {

constexpr int kGroups = 20;
constexpr int kPerGroup = 10;

struct Page {
  Page() {
    std::vector<QrbTest::TDefRow> rows;
    std::vector<std::wstring> properties;
    std::uint32_t id = 1;
    for (int g = 0; g < kGroups; ++g) {
      const std::uint32_t group = id++;
      labels.push_back(Platform::FormatW(L"Group %i", g));
      rows.push_back({group, 0, L"GroupBox", L"", labels.back().c_str(), 1000 + group});
      for (int e = 0; e < kPerGroup; ++e) {
        properties.push_back(Platform::FormatW(L"P%i_%i", g, e));
        labels.push_back(properties.back());
        const std::uint32_t editor = id++;
        rows.push_back({editor, group, L"StringRO", labels.back().c_str(), labels.back().c_str(), 1000 + editor});
      }
    }
    provider.definitions.AddFrame(L"BENCH_CLASS", Qrbobjedit::kGenericGUIFrame, rows);
    first = std::make_unique<QrbTest::TNamedXMLObject>(1, L"BENCH_CLASS", properties);
    second = std::make_unique<QrbTest::TNamedXMLObject>(2, L"BENCH_CLASS", properties);
    controller.Show({first.get(), second.get()});
    parent.resize(600, 800);
    parent.show();
  }
  std::deque<std::wstring> labels;
  QrbTest::TFixtureProvider provider;
  std::unique_ptr<QrbTest::TNamedXMLObject> first, second;
  QrbTest::TListController controller;
  QWidget parent;
};

Page* page = nullptr;

void BuildAndShowPage(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    page->controller.ClearSelection(false);
    page->controller.Select(page->first->AsEO(), false);
    state.ResumeTiming();
    auto container = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
        0x1120003, &page->parent, &page->controller, &page->provider);
    container->SetActive(true);
    QApplication::processEvents();
    state.PauseTiming();
    container.reset();
    state.ResumeTiming();
  }
  state.counters["editors"] = kGroups * kPerGroup;
}
BENCHMARK(BuildAndShowPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void SelectionChangeSameProperties(benchmark::State& state) {
  page->controller.ClearSelection(false);
  page->controller.Select(page->first->AsEO(), false);
  Qrbobjedit::TQRBEditorContainer container(0x1120003, &page->parent, &page->controller, &page->provider);
  container.SetActive(true);
  bool toSecond = true;
  for (auto _ : state) {
    page->controller.ClearSelection(false);
    page->controller.Select((toSecond ? page->second : page->first)->AsEO(), true);
    QApplication::processEvents();
    toSecond = !toSecond;
  }
}
BENCHMARK(SelectionChangeSameProperties)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Bo_ns::InitQRBData();
  Qrbobjedit::RegisterBasicEditors();
  Qrbobjedit::RegisterProjectEditors();
  {
    Page built;
    page = &built;
    benchmark::RunSpecifiedBenchmarks();
    page = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}

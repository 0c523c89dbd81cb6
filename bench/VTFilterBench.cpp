// The string tree's filter over 10,000 and 100,000 nodes (the time per node should stay within
// 1.3x between the two), and the XML tree opening a document of 10,000 elements to its first
// screen (goal: under 100 ms). Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "Components/Controls/VTControls/XMLTree.h"

using namespace VTControls;

namespace {

// The application lives to the end of the process.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "VTFilterBench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Groups of ten leaves under one parent each; one leaf in a hundred matches.
void FillTree(TVTFilterableStringTree& tree, int nodes) {
  tree.SetColumns({QStringLiteral("Name"), QStringLiteral("Note")});
  PVirtualNode group = nullptr;
  for (int i = 0; i < nodes; ++i) {
    if (i % 10 == 0) group = tree.AddChild(nullptr, {L"Group " + std::to_wstring(i), L""});
    const std::wstring note = i % 100 == 7 ? L"needle" : L"hay";
    tree.AddChild(group, {L"Node " + std::to_wstring(i), note});
  }
}

void BM_FilterNodes(benchmark::State& state) {
  EnsureApplication();
  TVTFilterableStringTree tree;
  tree.resize(400, 600);
  tree.show();
  FillTree(tree, static_cast<int>(state.range(0)));
  bool needle = true;
  for (auto _ : state) {
    tree.SetTextFilter(needle ? L"needle" : L"node 1");
    tree.ApplyTextFilter(false);
    needle = !needle;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FilterNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenXmlDocument(benchmark::State& state) {
  EnsureApplication();
  std::wstring text = L"<root>";
  for (int i = 0; i < state.range(0); ++i)
    text += L"<item id=\"" + std::to_wstring(i) + L"\"><name>Item " + std::to_wstring(i) +
            L"</name></item>";
  text += L"</root>";
  for (auto _ : state) {
    TXMLTree tree;
    tree.resize(400, 600);
    tree.show();
    tree.SetXml(text);
    tree.viewport()->grab();  // the first screen
  }
}
BENCHMARK(BM_OpenXmlDocument)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

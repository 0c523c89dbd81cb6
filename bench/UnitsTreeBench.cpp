// The units tree over the sample network device: display kind 7 over a device of 500 units with
// every root node initialised (goal: under 100 ms), and a drop on kind 6 that moves a fader
// between two slots of the frame, with the tree's refresh after it (goal: under 20 ms), and the
// refresh alone of kind 6 over the core, the sample's unit with the most ports. Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "Components/QRBMPControls/QRBUnitsTree/QRBUnitsListTree.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/SampleNetDevice.h"

namespace {

constexpr std::uint32_t kUTBPorts = 0x400;

void UTBEnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "UnitsTreeBench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

Mpd_ns::TBUnitItemIdent UTBUnit(Mpd_ns::IBaseDevice* device, std::uint16_t unit) {
  return Mpd_ns::TBUnitItemIdent(unit, 0, 1, nullptr,
                                 static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()));
}

void BM_UnitsTreeKind7Over500Units(benchmark::State& state) {
  UTBEnsureApplication();
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  for (std::uint32_t id = 100; device->GetIOUnits()->Size() < 500; ++id)
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id);
  Unitslink_ns::TQRBUnitsTree tree;
  tree.FRoot.Device = device;
  tree.FTypeFilter.Add(Bo_ns::TListObject(static_cast<std::int32_t>(QrbTest::kSampleAIO8), L""));
  for (auto _ : state) {
    tree.SetDisplayKind(7, kUTBPorts, true);
    benchmark::DoNotOptimize(tree.GetSelectedNodeData());
  }
  std::size_t initialised = 0;
  for (auto& node : tree.Tree()->RootNode()->Children) initialised += node->Data != nullptr;
  if (initialised != 500) state.SkipWithError("not every root node initialised");
}
BENCHMARK(BM_UnitsTreeKind7Over500Units)->Unit(benchmark::kMillisecond);

void BM_UnitsTreeDropAndRefreshOnKind6(benchmark::State& state) {
  UTBEnsureApplication();
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
  if (!frame->ConnectPart(1, device->GetIOUnit(21), 1, false))
    return state.SkipWithError("fader not mounted");
  Unitslink_ns::TQRBUnitEditController controller;
  controller.SetDevice(device);
  Unitslink_ns::TQRBUnitsTree tree;
  tree.resize(320, 400);
  tree.show();
  tree.FRoot.Device = device;
  tree.FEditController = &controller;
  tree.FSelIdent = UTBUnit(device, 20);
  tree.SetDisplayKind(6, kUTBPorts, true);
  VTControls::TVTFilterableStringTree* view = tree.Tree();
  int from = 0;
  for (auto _ : state) {
    const int to = 1 - from;
    auto* slot = view->RootNode()->Children[static_cast<std::size_t>(from)].get();
    view->SelectNode(slot);
    Qrbobjedit::TQRBEditCtrlDragObject* drag = tree.VSTIOUnitsStartDrag();
    const QPoint target =
        view->visualRect(view->IndexOf(view->RootNode()->Children[static_cast<std::size_t>(to)].get()))
            .center();
    bool accept = false;
    tree.VSTIOUnitsDragOver(drag, Unitslink_ns::utdsEnter, target, accept);
    tree.VSTIOUnitsDragDrop(drag, target);
    if (!accept || tree.GetEditObject()->Result != Unitslink_ns::uer_Success) {
      state.SkipWithError("the drop did not move the fader");
      break;
    }
    from = to;
  }
}
BENCHMARK(BM_UnitsTreeDropAndRefreshOnKind6)->Unit(benchmark::kMillisecond);

void BM_UnitsTreeRefreshKind6OfTheCore(benchmark::State& state) {
  UTBEnsureApplication();
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  Unitslink_ns::TQRBUnitsTree tree;
  tree.FRoot.Device = device;
  tree.FSelIdent = UTBUnit(device, 1);
  tree.SetDisplayKind(6, kUTBPorts, true);
  for (auto _ : state) tree.Refresh();
  state.counters["ports"] = static_cast<double>(tree.Tree()->RootNode()->Children.size());
}
BENCHMARK(BM_UnitsTreeRefreshKind6OfTheCore)->Unit(benchmark::kMillisecond);

}  // namespace

// The units tree over the sample network device: display kind 7 over a device of 500 units with
// every root node initialised (goal: under 100 ms), and a drop on kind 6 that moves a fader
// between two slots of the frame, with the tree's refresh after it (goal: under 20 ms), and the
// refresh alone of kind 6 over the core, the sample's unit with the most ports. The hardware
// parts tree over a fixture database of 2,000 parts in 50 categories: the fill with the
// compatible-only filter against 500 entries, and the same list handed to the tree in its
// offscreen view, refill and filter pass included (goal: under 100 ms each). Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "Components/QRBMPControls/QRBUnitsTree/QRBUnitsListTree.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "Platform/Format.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/FakeHWInfoDB.h"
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

constexpr std::uint32_t kUTBPartCategories = 50;
constexpr std::uint32_t kUTBPartsPerCategory = 40;
constexpr std::uint32_t kUTBFirstPartID = 10000;

// A hardware database of 2,000 parts below the root keyword "BenchTreeRoot": 50 category terms,
// each with 40 part terms that defines map to part types.
class UTBPartsDatabase final : public QrbTest::TFakeHWInfoDB {
 public:
  UTBPartsDatabase() {
    for (std::uint32_t c = 0; c < kUTBPartCategories; ++c) {
      const std::wstring category = Platform::FormatW(L"BENCH_CATEGORY_%u", c);
      categories_.push_back(category);
      texts[category] = Platform::FormatW(L"Category %u", c);
      std::vector<std::wstring>& terms = terms_[category];
      for (std::uint32_t i = 0; i < kUTBPartsPerCategory; ++i) {
        const std::uint32_t id = kUTBFirstPartID + c * kUTBPartsPerCategory + i;
        const std::wstring term = Platform::FormatW(L"PARTTYPE.BENCH_%u", id);
        terms.push_back(term);
        defines[term] = Hwinfo_ns::TConstValue(static_cast<std::int32_t>(id), Hwinfo_ns::CONST_STATE_SET);
        auto part = std::make_unique<Hwinfo_ns::THWPartInfo>(nullptr);
        part->SetTypeID(id);
        part->SetName(Platform::FormatW(L"Bench part %u", id));
        parts_[id] = std::move(part);
      }
    }
  }
  Hwinfo_ns::IHWPartInfo* GetPartInfo(std::uint32_t partTypeID) override {
    auto found = parts_.find(partTypeID);
    return found == parts_.end() ? nullptr : found->second.get();
  }
  std::int32_t ListKeyTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list,
                            Hwinfo_ns::IHWInfoRoot*) override {
    const std::vector<std::wstring>* terms = &categories_;
    if (keyword != L"BenchTreeRoot") {
      auto found = terms_.find(keyword);
      if (found == terms_.end()) return 0;
      terms = &found->second;
    }
    for (const std::wstring& term : *terms) list.Add(Bo_ns::TListObject(0, term));
    return static_cast<std::int32_t>(list.Count());
  }

 private:
  std::vector<std::wstring> categories_;
  std::map<std::wstring, std::vector<std::wstring>> terms_;
  std::map<std::uint32_t, std::unique_ptr<Hwinfo_ns::THWPartInfo>> parts_;
};

Bo_ns::IQRBClass* UTBCreatePartData(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new Mp_ctrls::TCtrlHWPartData(parent);
}

// The tree's element class, which the tree copies through the class broker.
void UTBRegisterPartData() {
  Bo_ns::InitQRBData();
  Mp_ctrls::RegisterMpCtrlsClasses();
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  if (broker && !broker->IsRegistered(&Mp_ctrls::CLSID_TCtrlHWPartData))
    broker->Register(&Mp_ctrls::CLSID_TCtrlHWPartData, &UTBCreatePartData, "Mp_ctrls::TCtrlHWPartData");
}

// Every fourth part in its default mode: 500 entries.
Unitslink_ns::TPartIDModeIDList UTBCompatibleParts(UTBPartsDatabase& db) {
  Unitslink_ns::TPartIDModeIDList list;
  for (std::uint32_t id = kUTBFirstPartID; id < kUTBFirstPartID + kUTBPartCategories * kUTBPartsPerCategory; id += 4) {
    Hwinfo_ns::IHWPartInfo* part = db.GetPartInfo(id);
    list.push_back(Unitslink_ns::TPartIDModeID{id, part->GetDefaultModeBits(), part});
  }
  return list;
}

// The shown parts of every category, as the view asks for them.
std::uint32_t UTBShownParts(Qrbobjedit::TCtrlHWPartsTree& tree) {
  std::uint32_t shown = 0;
  Bo_ns::TObjectsList* root = tree.GetRootList();
  for (std::uint32_t c = 0; root && c < root->Count(); ++c) {
    Bo_ns::IQRBEditObject* category = root->GetItem(c).TryGetEditObject();
    if (!tree.IsElementVisible(category)) continue;
    Bo_ns::TObjectsList* parts = tree.GetChildList(category, nullptr);
    for (std::uint32_t i = 0; parts && i < parts->Count(); ++i)
      if (tree.IsElementVisible(parts->GetItem(i).TryGetEditObject())) ++shown;
  }
  return shown;
}

void BM_PartsTreeFill2000PartsFilteredAgainst500(benchmark::State& state) {
  UTBRegisterPartData();
  UTBPartsDatabase db;
  Qrbobjedit::THWInfoDBLinkBO link(nullptr, &db);
  Qrbobjedit::TCtrlHWPartsTreeInit init(nullptr, L"BenchTreeRoot");
  Qrbobjedit::TCtrlHWPartsTree tree(nullptr, &init);
  tree.Initialize();
  tree.SetEditMode(Qrbobjedit::cmEdit);
  tree.SetContext(&link, true, nullptr);
  tree.SetCompatibleParts(UTBCompatibleParts(db));
  std::uint32_t shown = 0;
  for (auto _ : state) {
    tree.UpdateObjectsList();
    shown = UTBShownParts(tree);
  }
  if (tree.GetListedParts().size() != kUTBPartCategories * kUTBPartsPerCategory)
    state.SkipWithError("not every part listed");
  else if (shown != 500)
    state.SkipWithError(("not 500 parts shown but " + std::to_string(shown)).c_str());
  state.counters["shown"] = static_cast<double>(shown);
  tree.SetEditMode(Qrbobjedit::cmOff);
}
BENCHMARK(BM_PartsTreeFill2000PartsFilteredAgainst500)->Unit(benchmark::kMillisecond);

void BM_PartsTreeViewFilter2000PartsAgainst500(benchmark::State& state) {
  UTBEnsureApplication();
  UTBRegisterPartData();
  Qrbobjedit::RegisterTreeVisualizer();
  UTBPartsDatabase db;
  Qrbobjedit::THWInfoDBLinkBO link(nullptr, &db);
  VTControls::TVTFilterableStringTree view;
  view.resize(320, 760);
  view.show();
  Qrbobjedit::TCtrlHWPartsTreeInit init(nullptr, L"BenchTreeRoot");
  Qrbobjedit::TCtrlHWPartsTree tree(nullptr, &init);
  if (!tree.SetVisualControl(static_cast<QWidget*>(&view), false)) return state.SkipWithError("no visualizer");
  tree.Initialize();
  tree.SetEditMode(Qrbobjedit::cmEdit);
  tree.SetContext(&link, true, nullptr);
  view.FullExpand();
  QApplication::processEvents();
  const Unitslink_ns::TPartIDModeIDList compatible = UTBCompatibleParts(db);
  // Every other iteration hands one part less, so that each hand-over changes the rows.
  const Unitslink_ns::TPartIDModeIDList fewer(compatible.begin() + 1, compatible.end());
  bool full = false;
  for (auto _ : state) {
    full = !full;
    tree.SetCompatibleParts(full ? compatible : fewer);
    QApplication::processEvents();
  }
  const std::uint32_t shown = UTBShownParts(tree);
  if (shown != (full ? 500u : 499u))
    state.SkipWithError(("wrong number of parts shown: " + std::to_string(shown)).c_str());
  state.counters["rows"] = static_cast<double>(tree.GetVisualizer()->GetElementCount());
  tree.SetEditMode(Qrbobjedit::cmOff);
  tree.SetVisualControl(nullptr, false);
}
BENCHMARK(BM_PartsTreeViewFilter2000PartsAgainst500)->Unit(benchmark::kMillisecond);

}  // namespace

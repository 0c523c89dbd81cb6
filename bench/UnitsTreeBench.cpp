// The units tree over the sample network device: display kind 7 over a device of 500 units with
// every root node initialised (goal: under 100 ms), and a drop on kind 6 that moves a fader
// between two slots of the frame, with the tree's refresh after it (goal: under 20 ms), and the
// refresh alone of kind 6 over the core, the sample's unit with the most ports. The hardware
// parts tree over a fixture database of 2,000 parts in 50 categories: the fill with the
// compatible-only filter against 500 entries, and the same list handed to the tree in its
// offscreen view, refill and filter pass included (goal: under 100 ms each). The key-function
// tree's fill and filter for one key over a fixture catalogue of 2,000 functions in 100 groups
// (goal: under 50 ms), and the item-ID provider tree's provider level of 10,000 providers
// (goal: under 100 ms). Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlItemIDProviderTree.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlKeyFunctionTree.h"
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObject.h"
#include "services/ParserEvaluator.h"
#include "support/ItemIDTestModel.h"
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

// Each benchmark builds its device or database and its tree before the timing loop, repeats one
// tree operation inside it, and in most cases compares a count with a known number, so that a run
// over wrong data ends as an error instead of a time. The units-tree benchmarks and the parts
// tree's view benchmark need a Qt application first; the others call the tree object without a
// widget. The benchmark library may call each function several times with different iteration
// counts, so setup is rebuilt on every call and process-wide registrations must tolerate
// repetition. Objects that a tree points to are declared before it and so are destroyed after it.
constexpr std::uint32_t kUTBPorts = 0x400;

// Creates the Qt application on the first call and does nothing once one exists, since Qt allows a
// single instance per process. The object is never deleted and lasts until the process ends.
void UTBEnsureApplication() {
  if (QCoreApplication::instance()) return;
  // The platform plugin is chosen while QApplication is constructed, so the variable has to be set
  // before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and uses argv for its whole life, so both are static
  // rather than locals of this call.
  static int argc = 1;
  static char name[] = "UnitsTreeBench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Identifies a whole unit of the device. The device's ID is narrowed to eight bits, so only IDs up
// to 255 come through unchanged.
Mpd_ns::TBUnitItemIdent UTBUnit(Mpd_ns::IBaseDevice* device, std::uint16_t unit) {
  return Mpd_ns::TBUnitItemIdent(unit, 0, 1, nullptr,
                                 static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()));
}

void BM_UnitsTreeKind7Over500Units(benchmark::State& state) {
  UTBEnsureApplication();
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  // The loop ends on the size of the list, not on an ID, so the units the sample brings along
  // count towards the 500.
  for (std::uint32_t id = 100; device->GetIOUnits()->Size() < 500; ++id)
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id);
  Unitslink_ns::TQRBUnitsTree tree;
  tree.FRoot.Device = device;
  tree.FTypeFilter.Add(Bo_ns::TListObject(static_cast<std::int32_t>(QrbTest::kSampleAIO8), L""));
  for (auto _ : state) {
    // The same kind is set in every pass, and the selected node's data goes to DoNotOptimize so
    // that the compiler has to keep the read.
    tree.SetDisplayKind(7, kUTBPorts, true);
    benchmark::DoNotOptimize(tree.GetSelectedNodeData());
  }
  // A node whose Data is still null has not been initialised. The check asks for exactly 500
  // filled nodes, so a surplus of root nodes fails it just as a missing one does.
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
  // The loop starts its first drag at root child 0, so slot 1 has to hold the fader already. Slots
  // count from 1, the tree's children from 0.
  if (!frame->ConnectPart(1, device->GetIOUnit(21), 1, false))
    return state.SkipWithError("fader not mounted");
  Unitslink_ns::TQRBUnitEditController controller;
  controller.SetDevice(device);
  Unitslink_ns::TQRBUnitsTree tree;
  // The drop target below is a pixel position taken from visualRect, so the view gets a size and
  // is shown to have rows with real positions.
  tree.resize(320, 400);
  tree.show();
  tree.FRoot.Device = device;
  // The tree is given the address of the controller, which is declared ahead of it and therefore
  // outlives it.
  tree.FEditController = &controller;
  // The frame is chosen before the display kind is set, because the root rows built for kind 6 are
  // the slots that the loop drags between.
  tree.FSelIdent = UTBUnit(device, 20);
  tree.SetDisplayKind(6, kUTBPorts, true);
  VTControls::TVTFilterableStringTree* view = tree.Tree();
  int from = 0;
  for (auto _ : state) {
    // The fader swaps between the first two rows: 0 to 1 in the first pass, 1 to 0 in the second,
    // and so on. No pass needs to restore anything, and each one does the same work.
    const int to = 1 - from;
    // Both slot nodes are looked up again in every pass, so no node pointer has to survive the
    // refresh that follows a drop.
    auto* slot = view->RootNode()->Children[static_cast<std::size_t>(from)].get();
    // VSTIOUnitsStartDrag takes no node, so the selection decides what is dragged and must be made
    // first.
    view->SelectNode(slot);
    Qrbobjedit::TQRBEditCtrlDragObject* drag = tree.VSTIOUnitsStartDrag();
    const QPoint target =
        view->visualRect(view->IndexOf(view->RootNode()->Children[static_cast<std::size_t>(to)].get()))
            .center();
    // Starts as false, so a true value after the drag-over can only come from the tree's own
    // answer.
    bool accept = false;
    // The drag-over comes before the drop, as in a real drag, and both get the same point at the
    // centre of the target row. Selection, row lookup and both handlers all lie inside the
    // measured time.
    tree.VSTIOUnitsDragOver(drag, Unitslink_ns::utdsEnter, target, accept);
    tree.VSTIOUnitsDragDrop(drag, target);
    // A refused drop ends the loop at once: the fader would still be in its old slot, and the next
    // pass would start from a wrong assumption. For the same reason from changes only after this
    // check.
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
  // Unit 1 is the core. It is selected before the first fill, so the loop repeats a refresh of
  // rows that already exist.
  tree.FSelIdent = UTBUnit(device, 1);
  tree.SetDisplayKind(6, kUTBPorts, true);
  for (auto _ : state) tree.Refresh();
  // Reports the number of root rows beside the time, so that results can be read against the size
  // of the list.
  state.counters["ports"] = static_cast<double>(tree.Tree()->RootNode()->Children.size());
}
BENCHMARK(BM_UnitsTreeRefreshKind6OfTheCore)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t kUTBPartCategories = 50;
constexpr std::uint32_t kUTBPartsPerCategory = 40;
// Part IDs run without gaps from here: category c, part i has 10000 + c * 40 + i. Category 2, part
// 3 is 10083, and the last part, category 49, part 39, is 11999. UTBCompatibleParts relies on
// there being no gaps.
constexpr std::uint32_t kUTBFirstPartID = 10000;

// A hardware database of 2,000 parts below the root keyword "BenchTreeRoot": 50 category terms,
// each with 40 part terms that defines map to part types.
class UTBPartsDatabase final : public QrbTest::TFakeHWInfoDB {
 public:
  // Fills four tables that have to agree: the category names, the terms of each category, the
  // define that turns a term into an ID, and the part stored under that ID. A term without its
  // define or part would break the path from a listed name to a part.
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
        // Links the term to its part: PARTTYPE.BENCH_10083 has the value 10083, which is also the
        // key in parts_.
        defines[term] = Hwinfo_ns::TConstValue(static_cast<std::int32_t>(id), Hwinfo_ns::CONST_STATE_SET);
        auto part = std::make_unique<Hwinfo_ns::THWPartInfo>(nullptr);
        part->SetTypeID(id);
        part->SetName(Platform::FormatW(L"Bench part %u", id));
        parts_[id] = std::move(part);
      }
    }
  }
  // Returns null for an unknown ID. The database keeps ownership, so the pointer is valid only as
  // long as the database exists.
  Hwinfo_ns::IHWPartInfo* GetPartInfo(std::uint32_t partTypeID) override {
    auto found = parts_.find(partTypeID);
    return found == parts_.end() ? nullptr : found->second.get();
  }
  // Answers both levels of the tree: the root keyword lists the 50 categories, a category its 40
  // terms. An unknown keyword returns 0 and leaves the list as it was. Otherwise the terms are
  // appended and the whole length of the list is returned, including entries it held before the
  // call.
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
  // The data library is initialised before the broker is fetched from it.
  Bo_ns::InitQRBData();
  Mp_ctrls::RegisterMpCtrlsClasses();
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // The check makes the function repeatable, since two benchmarks call it and each of them may run
  // several times. Without a broker nothing is registered.
  if (broker && !broker->IsRegistered(&Mp_ctrls::CLSID_TCtrlHWPartData))
    broker->Register(&Mp_ctrls::CLSID_TCtrlHWPartData, &UTBCreatePartData, "Mp_ctrls::TCtrlHWPartData");
}

// Every fourth part in its default mode: 500 entries.
Unitslink_ns::TPartIDModeIDList UTBCompatibleParts(UTBPartsDatabase& db) {
  Unitslink_ns::TPartIDModeIDList list;
  // Takes 10000, 10004 and so on up to 11996. Of the 40 parts in a category ten match, so no
  // category is without a compatible part.
  for (std::uint32_t id = kUTBFirstPartID; id < kUTBFirstPartID + kUTBPartCategories * kUTBPartsPerCategory; id += 4) {
    Hwinfo_ns::IHWPartInfo* part = db.GetPartInfo(id);
    list.push_back(Unitslink_ns::TPartIDModeID{id, part->GetDefaultModeBits(), part});
  }
  return list;
}

// The shown parts of every category, as the view asks for them.
std::uint32_t UTBShownParts(Qrbobjedit::TCtrlHWPartsTree& tree) {
  std::uint32_t shown = 0;
  // Without a root list the result is 0, and a missing child list counts as an empty category.
  Bo_ns::TObjectsList* root = tree.GetRootList();
  for (std::uint32_t c = 0; root && c < root->Count(); ++c) {
    Bo_ns::IQRBEditObject* category = root->GetItem(c).TryGetEditObject();
    // The parts of a hidden category are not counted, even if they would pass the filter
    // themselves, because a view could not reach them.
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
  // The database reaches the tree through this link object, which is handed over as the context
  // below.
  Qrbobjedit::THWInfoDBLinkBO link(nullptr, &db);
  Qrbobjedit::TCtrlHWPartsTreeInit init(nullptr, L"BenchTreeRoot");
  Qrbobjedit::TCtrlHWPartsTree tree(nullptr, &init);
  tree.Initialize();
  tree.SetEditMode(Qrbobjedit::cmEdit);
  tree.SetContext(&link, true, nullptr);
  // The filter is in place before timing starts, so each pass measures a refill of the list plus
  // the walk over all categories that asks for visibility.
  tree.SetCompatibleParts(UTBCompatibleParts(db));
  std::uint32_t shown = 0;
  for (auto _ : state) {
    tree.UpdateObjectsList();
    shown = UTBShownParts(tree);
  }
  // The filter hides parts but does not take them out of the list: all 2,000 must still be listed
  // while 500 are shown. Checking both tells an incomplete fill from a wrong filter.
  if (tree.GetListedParts().size() != kUTBPartCategories * kUTBPartsPerCategory)
    state.SkipWithError("not every part listed");
  else if (shown != 500)
    state.SkipWithError(("not 500 parts shown but " + std::to_string(shown)).c_str());
  state.counters["shown"] = static_cast<double>(shown);
  // Editing ends while the link and the database still exist.
  tree.SetEditMode(Qrbobjedit::cmOff);
}
BENCHMARK(BM_PartsTreeFill2000PartsFilteredAgainst500)->Unit(benchmark::kMillisecond);

void BM_PartsTreeViewFilter2000PartsAgainst500(benchmark::State& state) {
  UTBEnsureApplication();
  UTBRegisterPartData();
  // The visualizer type is registered before SetVisualControl connects the tree to the widget; if
  // that call fails, the run is skipped.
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
  // Expands the categories so that the part rows are open when the filter changes them. The events
  // are then processed so that work left over from the setup does not fall into the first timed
  // pass.
  view.FullExpand();
  QApplication::processEvents();
  const Unitslink_ns::TPartIDModeIDList compatible = UTBCompatibleParts(db);
  // Every other iteration hands one part less, so that each hand-over changes the rows.
  const Unitslink_ns::TPartIDModeIDList fewer(compatible.begin() + 1, compatible.end());
  bool full = false;
  for (auto _ : state) {
    // Odd passes hand over 500 parts and even passes 499. After the loop the flag still tells
    // which list came last, and the final check picks its expected number by it.
    full = !full;
    tree.SetCompatibleParts(full ? compatible : fewer);
    // Runs the work that the hand-over queued for the event loop inside the measured time;
    // otherwise it would pile up unmeasured.
    QApplication::processEvents();
  }
  const std::uint32_t shown = UTBShownParts(tree);
  if (shown != (full ? 500u : 499u))
    state.SkipWithError(("wrong number of parts shown: " + std::to_string(shown)).c_str());
  state.counters["rows"] = static_cast<double>(tree.GetVisualizer()->GetElementCount());
  tree.SetEditMode(Qrbobjedit::cmOff);
  // Detaches the tree from the widget before either is destroyed.
  tree.SetVisualControl(nullptr, false);
}
BENCHMARK(BM_PartsTreeViewFilter2000PartsAgainst500)->Unit(benchmark::kMillisecond);

// One top-level group of 100 groups of 20 functions each; every function allowed on part type
// PA and carrier type 1.
std::string UTBKeyFunctionDatabase() {
  // The values 100 for PA and 1 for KA must match what UTBKeyCarrier::GetPanelType and
  // UTBKey::GetCarrierType return, or the restriction on the top-level group would not fit the
  // key.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML>\n"
                    "<INFO Version=\"0x00010001\">bench</INFO>\n"
                    "<DEFINE type=\"PartType\" Name=\"PA\" Value=\"100\"/>\n"
                    "<DEFINE type=\"KeyCarrierType\" Name=\"KA\" Value=\"1\"/>\n"
                    "<DEFINE type=\"KEYFUNCTIONGROUP\" Name=\"ALL\" Value=\"1\"/>\n"
                    "<RELATION key=\"KFTreeRoot\" namespace=\"KEYFUNCTIONGROUP\" terms=\"ALL\"/>\n";
  std::string groups;
  for (int g = 0; g < 100; ++g) {
    const std::string name = "G" + std::to_string(g);
    // Value 1 belongs to the group ALL, so the groups G0 to G99 get the values 2 to 101.
    xml += "<DEFINE type=\"KEYFUNCTIONGROUP\" Name=\"" + name + "\" Value=\"" + std::to_string(g + 2) + "\"/>\n";
    groups += "KEYFUNCTIONGROUP." + name + ",";
    std::string list;
    // Group g owns a block of 20 consecutive functions: G3, for example, lists F60 to F79. No
    // function is in two groups.
    for (int i = 0; i < 20; ++i) list += "KEYFUNCTION.F" + std::to_string(g * 20 + i) + ",";
    xml += "<XMLCLASS classname=\"KEYFUNCTIONGROUP." + name +
           "\"><SUBBLOCK ID=\"0\" name=\"Static\"><PROPERTY name=\"Functions\" type=\"MP5_XMLSTRING\" Value=\"" +
           list + "\"/></SUBBLOCK></XMLCLASS>\n";
  }
  // ALL is written after the loop because its function list consists of the group names collected
  // there. The part type and carrier restrictions stand on this group alone.
  xml += "<XMLCLASS classname=\"KEYFUNCTIONGROUP.ALL\"><SUBBLOCK ID=\"0\" name=\"Static\"><PROPERTY "
         "name=\"Functions\" type=\"MP5_XMLSTRING\" Value=\"" + groups +
         "\"/><PROPERTY name=\"ModuleAllowed\" type=\"VARSTRING255\" Value=\"PARTTYPE.PA\"/><PROPERTY "
         "name=\"ModeFilter\" type=\"VARSTRING255\" Value=\"KEYCARRIERTYPE.KA\"/></SUBBLOCK></XMLCLASS>\n";
  for (int f = 0; f < 2000; ++f) {
    const std::string name = "F" + std::to_string(f);
    // The ID is the index plus one, so F20 has ID 21. Every tenth function, beginning with F0,
    // gets the flag 1; its index is even, which makes its ID odd.
    xml += "<DEFINE type=\"KEYFUNCTION\" Name=\"" + name + "\" Value=\"" + std::to_string(f + 1) +
           "\"/>\n<XMLCLASS classname=\"KEYFUNCTION." + name +
           "\"><SUBBLOCK ID=\"0\" name=\"Static\"><PROPERTY name=\"Flags\" type=\"UINT\" Value=\"" +
           (f % 10 == 0 ? "1" : "0") + "\"/></SUBBLOCK></XMLCLASS>\n";
  }
  return xml + "</XML>\n";
}

// A carrier of central-list keys of part type PA.
class UTBKeyCarrier final : public Mpd_ns::IKeyCarrier {
 public:
  std::uint8_t GetLogicKind() override { return 1; }
  // Equals the value of the define PA in the fixture database.
  std::uint32_t GetPanelType() override { return 100; }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// A key of that carrier that takes every function but those with an odd ID.
class UTBKey final : public Mpd_ns::TMPObject, public Mpd_ns::IKey {
 public:
  // The carrier is borrowed, not owned, and must outlive the key.
  explicit UTBKey(Mpd_ns::IKeyCarrier* carrier) : TMPObject(nullptr, 5, 0, 0), carrier_(carrier) {}
  Mpd_ns::IMPObject* AsMPO() override { return this; }
  const Mpd_ns::IMPObject* AsMPO() const override { return this; }
  Mpd_ns::ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
  Hwinfo_ns::IQRBConfigurableControl* AsConfigurableControl() override { return nullptr; }
  Mpd_ns::IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return nullptr; }
  std::uint32_t GetKeyNumber() override { return 0; }
  bool HasFunctionClass(const std::wstring& name) override { return false; }
  // ID 21 is F20, one of the flagged functions, so the tree has one such function to show for this
  // key.
  std::uint16_t GetFunctionID() override { return 21; }
  // Allows the even IDs and the key's own function. The extra test is needed because 21 is odd.
  bool IsFunctionAllowed(std::uint32_t function) override { return function % 2 == 0 || function == 21; }
  std::wstring GetText() override { return L"Key"; }
  std::uint32_t GetKeyType() override { return 1; }
  std::uint32_t GetKeyMode() override { return 0; }
  std::wstring GetKeyTypeName() override { return L"Key"; }
  Mpd_ns::IKeyCarrier* GetCarrier() override { return carrier_; }
  std::uint32_t GetColorIndex(std::uint32_t index) override { return 0; }
  bool SwapColor(std::uint32_t index, std::uint32_t& paletteIndex, bool& flash) override { return false; }
  bool GetLogicSourceID(std::uint32_t index, Mpd_ns::ILogicID* out) override { return false; }
  bool SwapLogicSource(std::uint32_t index, Mpd_ns::ILogicID* id) override { return false; }
  std::uint32_t GetAuthGroups() override { return 0; }
  std::uint32_t GetColorCount() override { return 0; }
  bool SetLogicSource(std::uint32_t index, Mpd_ns::ILogicID* id) override { return false; }
  bool HasDisplay() override { return false; }
  bool IsTFTSoftKey() override { return false; }
  bool GetLogicSourceValue(std::uint32_t index, Mpd_ns::ILogicID* out) override { return false; }
  std::uint32_t GetLabelCount() override { return 0; }
  bool SetFunction(std::uint32_t function) override { return false; }
  bool AddColor() override { return false; }
  bool DeleteColor(std::uint32_t index) override { return false; }
  bool AddLabel() override { return false; }
  bool DeleteLabel(std::uint32_t index) override { return false; }
  bool SwapColors(std::uint32_t index, std::int32_t distance) override { return false; }
  bool SwapLabels(std::uint32_t index, std::int32_t distance) override { return false; }
  void SetDefaultLabel(const std::wstring& text) override {}
  std::wstring GetFunctionText() override { return {}; }
  bool LinkKeyFunctionList() override { return false; }
  void UnlinkKeyFunctionList() override {}
  std::uint32_t GetLinkedFunctionCount() override { return 0xFFFF; }
  std::uint32_t GetConfigLockState() override { return 0; }
  Bo_ns::IQRBClass* GetKeyTypeDef() override { return nullptr; }
  std::uint32_t GetColorRGB(std::uint32_t index) override { return 0; }
  std::uint8_t GetCarrierType() override { return 1; }
  std::wstring GetColorListName() override { return {}; }
  bool AllowsUserdefColors() override { return false; }

 private:
  Mpd_ns::IKeyCarrier* carrier_;
};
#pragma GCC diagnostic pop

void BM_KeyFunctionTreeFillAndFilterOneKey2000Functions(benchmark::State& state) {
  // The static initialiser runs these steps once per process and in this order, however often the
  // benchmark is called. The comma expression ends in true only to give the variable a value.
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(),
                               Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator()), true);
  (void)started;
  QrbTest::ScopedHWDB db;
  std::filesystem::create_directory(db.Folder() / "xml");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before InitXML reads it.
  std::ofstream(db.Folder() / "xml" / "master.xml") << UTBKeyFunctionDatabase();
  if (!db->InitXML()) return state.SkipWithError("the database did not import");
  // The model's database is a global setting, so the former one is remembered and put back at the
  // end.
  Hwinfo_ns::IHWInfoDB* previous = Mpd_ns::GetModelHWInfoDB();
  Mpd_ns::SetModelHWInfoDB(db.Get());
  // The catalogue is global too. Entries loaded from another database are dropped before this one
  // is read.
  Keyfunctions_ns::ClearKeyFunctions();
  if (!Keyfunctions_ns::LoadKeyFunctions(false)) return state.SkipWithError("no catalogue");
  UTBKeyCarrier carrier;
  UTBKey key(&carrier);
  Qrbobjedit::TCtrlKeyFunctionTree tree(nullptr, nullptr);
  tree.Initialize();
  tree.SetEditMode(Qrbobjedit::cmEdit);
  std::uint32_t shown = 0;
  for (auto _ : state) {
    // Each pass sets the key as context and clears it again at the end, so the next pass starts
    // from an empty context and not from a tree already filled for this key.
    tree.SetContext(key.AsBO(), true, nullptr);
    shown = 0;
    const std::uint32_t count = tree.GetElementCount(nullptr, true, false);
    for (std::uint32_t i = 0; i < count; ++i)
      if (tree.IsElementVisible(tree.GetElementAt(nullptr, i))) ++shown;
    tree.SetContext(nullptr, true, nullptr);
  }
  // 100 groups, the 1,000 even functions and the key's own: the holder-only functions (every
  // tenth) have odd IDs, which the key refuses, but for the one it holds.
  if (shown != 1101) state.SkipWithError(("shown: " + std::to_string(shown)).c_str());
  state.counters["shown"] = static_cast<double>(shown);
  tree.SetEditMode(Qrbobjedit::cmOff);
  // The catalogue was loaded from the fixture database, so it is cleared before the former
  // database returns and the fixture is destroyed.
  Keyfunctions_ns::ClearKeyFunctions();
  Mpd_ns::SetModelHWInfoDB(previous);
}
BENCHMARK(BM_KeyFunctionTreeFillAndFilterOneKey2000Functions)->Unit(benchmark::kMillisecond);

void BM_ItemIDProviderTreeProviderLevel10000Providers(benchmark::State& state) {
  Bo_ns::InitQRBData();
  Qrb_ctrls::RegisterControlTypes();
  QrbTest::TTestProject reg;
  Bo_ns::TObjectIDSchema schema(L"Bench", 78, 1, 20000, 0, L"(none)", 0, Bo_ns::IDSCHEMA_SEQUENTIAL,
                                Bo_ns::GetWordConverter(), nullptr);
  // A deque leaves its elements where they are when it grows at the end, so the address of each
  // provider stays the same while 10,000 are added. The register and the schema are declared
  // earlier and outlive them.
  std::deque<QrbTest::TNumbered> providers;
  for (std::uint32_t id = 1; id <= 10000; ++id) providers.emplace_back(id, &reg, &schema);
  Bo_ns::TQRBItemIDDef definition{&schema, Bo_ns::GetNoFilter()};
  // The definition's row as the top level holds it.
  Bo_ns::TListObject defEntry(static_cast<Bo_ns::IQRBItemIDDef*>(&definition), 0, L"Bench", 0);
  // The parent row is a chain of locals: definition, its entry, the element around the entry, and
  // the list object for that element. Each is declared after the one it refers to, so none is left
  // pointing at a destroyed object.
  Qrb_ctrls::TEcListObject defElement(defEntry);
  Bo_ns::TListObject parent(static_cast<Bo_ns::IQRBEditObject*>(&defElement), 0, L"Bench", 0);
  Qrbobjedit::TCtrlItemIDProviderTree tree(nullptr, nullptr);
  // The tree asks for its item register through this handler, which returns the local register
  // with the 10,000 providers.
  tree.OnGetItemRegister = [&reg](Bo_ns::IBlockObject*, Bo_ns::IItemRegister*& out) { out = &reg; };
  tree.Initialize();
  tree.SetEditMode(Qrbobjedit::cmEdit);
  QrbTest::TTestNode context(nullptr, 1);
  tree.SetContext(&context, true, nullptr);
  std::size_t texts = 0;
  for (auto _ : state) {
    Bo_ns::TObjectsList list(nullptr, L"Bench");
    // Calls the fill for level 1 directly with the prepared parent, so the top level is not built
    // in the measured time.
    tree.FillChildList(&list, &parent, 1);
    // Reset in each pass, so the check after the loop sees the total of the last pass alone:
    // 10,000 texts of 6 characters give 60,000.
    texts = 0;
    for (std::uint32_t i = 0; i < list.Count(); ++i)
      texts += tree.GetElementText(list.GetItem(i).TryGetEditObject(), 1).size();
    if (list.Count() != 10000) {
      state.SkipWithError(("listed: " + std::to_string(list.Count())).c_str());
      break;
    }
  }
  // "0x" and four hex digits each.
  if (texts != 60000u) state.SkipWithError(("text length: " + std::to_string(texts)).c_str());
  tree.SetEditMode(Qrbobjedit::cmOff);
}
BENCHMARK(BM_ItemIDProviderTreeProviderLevel10000Providers)->Unit(benchmark::kMillisecond);

}  // namespace

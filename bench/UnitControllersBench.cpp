// The unit controllers on a device of the sample: the unit list of a device with 500 units
// filled and shown, the item list of a package (its own keys and its sub-units' keys, displays
// and encoders) filled, the list of a console with four modules and their items, and the
// consoles of a mixer with 32 consoles; the interchangeable-console task of a console with four
// modules over 200 console types in 20 groups; modules pasted onto a console's free slots, and
// the console unit controller's group and size boxes refilled from those 20 groups.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "Platform/Format.h"

#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlConsoles.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBMPLogic/CtrlOUnitConnect.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

// Type number of the package that BM_UnitItemListFill inserts. The same number is one of the three
// console types in TBenchConsoleGroups.
constexpr std::uint32_t kBenchDesk12 = 2401;

// Returns the summed length of the first-column texts, so that the caller has a result to hand to
// DoNotOptimize and the text reads cannot be dropped.
template <class TController>
std::size_t FillAndShowUnits(TController& controller, Bo_ns::IBlockObject* context) {
  // Taking the context away first makes each round start without one; otherwise every round after
  // the first would set the context the controller already has. Both calls are part of the
  // measured time.
  controller.SetContext(nullptr, true, nullptr);
  controller.SetContext(context, true, nullptr);
  std::size_t characters = 0;
  const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i)
    characters += controller.GetElementText(controller.GetElementAt(nullptr, i), 0).size();
  return characters;
}

void BM_UnitListFillAndShow(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  const std::uint32_t wanted = static_cast<std::uint32_t>(state.range(0));
  // Units the sample brings count towards the wanted number. With 500 wanted and, say, 10 present,
  // ids 100 to 589 are enough. The second condition stops at id 599, so refused insertions cannot
  // keep the loop running.
  for (std::uint32_t id = 100; device->GetIOUnits()->Size() < wanted && id < 100 + wanted; ++id)
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id);
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  for (auto _ : state) benchmark::DoNotOptimize(FillAndShowUnits(controller, device->AsBO()));
  // Compared with "less than" because the sample's own units may take the list above the wanted
  // number.
  if (controller.GetElementCount(nullptr, false, false) < wanted)
    state.SkipWithError("not every unit listed");
  // Makes the reported rate units per second, at 500 units a round.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnitListFillAndShow)->Arg(500)->Unit(benchmark::kMillisecond);

// The compatible ports of a unit's network port on a device of 500 units, listed and shown.
void BM_ConnectCompatiblePorts(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  const std::uint32_t wanted = static_cast<std::uint32_t>(state.range(0));
  for (std::uint32_t id = 100; device->GetIOUnits()->Size() < wanted && id < 100 + wanted; ++id)
    QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id);
  // The inserted ids start at 100, so number 10 is one of the sample's own units.
  Mpd_ns::IIOUnit* unit = device->GetIOUnit(10);
  if (!unit) return state.SkipWithError("no unit");
  TQRBEditCtrlOUnitConnect controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  // Context, port and list activation are settled once, in this order, before the loop; the rounds
  // then only list the ports again and read their texts.
  controller.SetContext(unit->AsMPO()->AsBO(), true, nullptr);
  controller.SetPort(1, false);
  controller.SetListActive(true);
  // Grows over all rounds and is consumed once after the loop, which is enough to keep the text
  // reads alive.
  std::size_t characters = 0;
  for (auto _ : state) {
    controller.UpdateObjectsList();
    const std::uint32_t count = controller.GetElementCount(nullptr, false, false);
    for (std::uint32_t i = 0; i < count; ++i)
      characters += controller.GetElementText(controller.GetElementAt(nullptr, i), 0).size();
  }
  benchmark::DoNotOptimize(characters);
  // A lower bound only: it catches a list that is nearly empty, which would make the time
  // meaningless, without fixing how many ports are compatible.
  if (controller.GetElementCount(nullptr, false, false) < 100) state.SkipWithError("too few ports listed");
}
BENCHMARK(BM_ConnectCompatiblePorts)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_UnitItemListFill(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IIOUnit* desk = QrbTest::InsertSampleUnit(device, kBenchDesk12, 40);
  if (!desk) return state.SkipWithError("no package");
  TEditControllerMPIOUnit controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  // The three kinds of item are bits of one mask, set before the context arrives.
  controller.SetIdentTypes(kIOUnitItemKeys | kIOUnitItemDisplays | kIOUnitItemEncoders);
  controller.SetContext(desk->AsMPO()->AsBO(), true, nullptr);
  for (auto _ : state) {
    controller.UpdateObjectsList();
    benchmark::DoNotOptimize(controller.GetElementCount(nullptr, false, false));
  }
  // The number of items follows from the package's type, so the rate takes it from the list
  // instead of a constant.
  state.SetItemsProcessed(state.iterations() * controller.GetElementCount(nullptr, false, false));
}
BENCHMARK(BM_UnitItemListFill)->Unit(benchmark::kMicrosecond);

// A Frame-4 with a Fader-4 on each of its four slots: the desk unit, the modules and their
// keys, displays and encoders.
void BM_ConsoleUnitListFill(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IIOUnit* frame = device ? device->GetIOUnit(20) : nullptr;
  if (!frame) return state.SkipWithError("no frame");
  frame->ConnectPart(1, device->GetIOUnit(21), 1, false);
  frame->ConnectPart(2, device->GetIOUnit(22), 1, false);
  // Units 21 and 22 come with the sample; the modules for slots 3 and 4 have to be inserted first.
  // The results of ConnectPart are not looked at here, since the module count checked below shows
  // whether all four were mounted.
  frame->ConnectPart(3, QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 30), 1, false);
  frame->ConnectPart(4, QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 31), 1, false);
  // The last two arguments are the group and size boxes, null here because only the list is
  // measured; BM_ConsoleBoxesRefill passes real ones. The controller gets a pointer to this
  // object, so it is declared first and outlives it.
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit controller(nullptr, &init);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetContext(frame->AsMPO()->AsBO(), true, nullptr);
  if (controller.GetMountedModuleCount() != 4) return state.SkipWithError("not four modules");
  for (auto _ : state) {
    controller.UpdateObjectsList();
    benchmark::DoNotOptimize(controller.GetElementCount(nullptr, false, false));
  }
  state.SetItemsProcessed(state.iterations() * controller.GetElementCount(nullptr, false, false));
}
BENCHMARK(BM_ConsoleUnitListFill)->Unit(benchmark::kMillisecond);

// A mixer with 32 consoles, listed and their labels read.
void BM_ConsolesListFill32(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer) return state.SkipWithError("no mixer");
  dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(20))->SetMixer(0);
  // Consoles the mixer already has count towards the 32. A refused insertion leaves the benchmark
  // at once, as the count would then never be reached.
  while (mixer->GetConsoleNets()->GetCount() < 32)
    if (!mixer->InsertConsole()) return state.SkipWithError("no console made");
  TEditControllerConsoles controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  for (auto _ : state)
    benchmark::DoNotOptimize(FillAndShowUnits(controller, mixer->GetConsoleNets()->AsBO()));
  // An exact test, unlike the one for units: the mixer was filled to 32, and each console must
  // give one element.
  if (controller.GetElementCount(nullptr, false, false) != 32) state.SkipWithError("not 32 consoles listed");
  state.SetItemsProcessed(state.iterations() * 32);
}
BENCHMARK(BM_ConsolesListFill32)->Unit(benchmark::kMillisecond);

// The sample's console groups replaced by 20 groups of 10 console types each (the frame, the
// desk and the placeholder in ten modes; kind 1 first) for the benchmark's time, and put back.
class TBenchConsoleGroups {
 public:
  // Each early return leaves groups_ null, which Ready() reports and the destructor takes as
  // nothing to restore.
  TBenchConsoleGroups() {
    Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
    auto* root = db ? dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->GetDSRoot()) : nullptr;
    if (!root) return;
    relations_ = &root->GetRelations();
    // AddKeyTerm gives access to the relation but also adds the term passed to it, here "-". The
    // saving loop stops one short of Size() so that this last term is not put back later.
    groups_ = relations_->AddKeyTerm(L"CONSOLE_GROUPS", L"-");
    if (!groups_) return;
    for (std::uint32_t i = 0; i + 1 < groups_->Terms.Size(); ++i) saved_.push_back(groups_->Terms.GetText(i));
    groups_->Terms.Clear();
    // The index (group + k) % 3 rotates the types. Group 1 starts with 2401~0, goes on with 2999~1
    // and 2001~2, and ends with 2401~9; group 2 starts with 2999~0.
    const std::uint32_t types[] = {2001, 2401, 2999};
    for (std::uint32_t group = 1; group <= 20; ++group) {
      // The list entry is also the key of the group's own relation, so both must be the same text:
      // group 7 gives 7~BENCH_CG07.
      const std::wstring key = Platform::FormatW(L"%u~BENCH_CG%02u", group, group);
      groups_->Terms.Append(key);
      // This call supplies the first member and the loop below the other nine, which makes ten.
      THWRelation* members = relations_->AddKeyTerm(key, Platform::FormatW(L"%u~0", types[group % 3]));
      for (std::uint32_t k = 1; members && k < 10; ++k)
        members->Terms.Append(Platform::FormatW(L"%u~%u", types[(group + k) % 3], k));
    }
  }
  // Restores the list of groups in its saved order. The texts were copied into saved_, so clearing
  // the list does not lose them.
  ~TBenchConsoleGroups() {
    if (!groups_) return;
    groups_->Terms.Clear();
    for (const std::wstring& term : saved_) groups_->Terms.Append(term);
  }
  // Must be checked before measuring: without the database, its root or the relation, the 20
  // groups are not there.
  bool Ready() const { return groups_ != nullptr; }

 private:
  using THWRelation = Hwinfo_ns::THWRelation;
  // Both pointers lead into the hardware database and are not owned, so it has to outlive this
  // object.
  Hwinfo_ns::THWRelations* relations_ = nullptr;
  THWRelation* groups_ = nullptr;
  std::vector<std::wstring> saved_;
};

// The interchangeable-console task of a Frame-4 with a Fader-4 on each slot over the 20 groups,
// its loop run as on the executor.
void BM_ConsoleGroupTask200Types(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IIOUnit* frame = device ? device->GetIOUnit(20) : nullptr;
  if (!frame) return state.SkipWithError("no frame");
  frame->ConnectPart(1, device->GetIOUnit(21), 1, false);
  frame->ConnectPart(2, device->GetIOUnit(22), 1, false);
  frame->ConnectPart(3, QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 30), 1, false);
  frame->ConnectPart(4, QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 31), 1, false);
  // Declared after scope, so it is destroyed first and puts the groups back before the sample
  // goes.
  TBenchConsoleGroups fixture;
  if (!fixture.Ready()) return state.SkipWithError("no relations");
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr edit;
  edit.SetItemStatusMask(1);
  edit.SetConsoleUnit(frame);
  Qrbconsoleeditctrlr_ns::TCECFilterIntchgCons* task = edit.GetFilterIntchgTask();
  // Begin and end stand outside the loop, so only TaskRunLoop is timed, called directly on this
  // thread.
  task->DoBeginTask();
  for (auto _ : state) {
    task->TaskRunLoop();
    benchmark::DoNotOptimize(task->GetGroups().size());
  }
  task->DoEndTask();
  // Read after DoEndTask, from the edit controller rather than the task. All 20 groups must
  // remain, or the rounds measured less work than the name says.
  if (edit.GetConsoleGroups().size() != 20) state.SkipWithError("not every group kept the four modules");
  // 20 groups of 10 types make 200 console types a round.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ConsoleGroupTask200Types)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- the console unit controller's actions

namespace {

// A combo box that only keeps what it is given.
class TBenchConsBox final : public Qrbobjedit::IConsUnitComboBox {
 public:
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void Clear() override { texts.clear(); }
  // The value that comes with the text is dropped, which is why GetItemObject has only 0 to
  // return.
  void AddItem(const std::wstring& text, std::intptr_t) override { texts.push_back(text); }
  std::int32_t GetCount() override { return static_cast<std::int32_t>(texts.size()); }
  std::intptr_t GetItemObject(std::int32_t) override { return 0; }
  // at() throws on an index outside the list instead of reading past its end.
  std::wstring GetItemText(std::int32_t index) override { return texts.at(static_cast<std::size_t>(index)); }
  void SetItemIndex(std::int32_t) override {}
  // Reports no selection, whatever SetItemIndex was given.
  std::int32_t GetItemIndex() override { return -1; }
  void SetText(const std::wstring&) override {}
  void SetEnabled(bool) override {}
  bool IsEnabled() override { return true; }
  void AdjustDropDownWidth() override {}
  std::vector<std::wstring> texts;
};

// The Frame-4's two Fader-4 modules copied and pasted onto its two free slots (the sample has
// no console of 40 positions: the paste of 20 modules is this paste ten times over), undone
// outside the measured time.
void BM_ConsoleModulesPaste(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IIOUnit* frame = device ? device->GetIOUnit(20) : nullptr;
  // The undo manager is needed as much as the frame: each round takes its paste back through it.
  Bo_ns::IUndoManager* undo = scope.Project() ? scope.Project()->GetUndoManager() : nullptr;
  if (!frame || !undo) return state.SkipWithError("no frame");
  frame->ConnectPart(1, device->GetIOUnit(21), 1, false);
  // Slots 1 and 3 are filled, which leaves 2 and 4 free for the paste.
  frame->ConnectPart(3, device->GetIOUnit(22), 1, false);
  Qrbobjedit::TMP5AppCtrlFactory factory;
  Qrbobjedit::TQRBEditClipboard clipboard(&factory, nullptr);
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit controller(nullptr, &init);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  // The same undo manager that the loop calls, so that a paste made through this controller can be
  // undone there.
  controller.SetUndoManager(undo);
  controller.SetEditClipboard(&clipboard);
  controller.SetContext(frame->AsMPO()->AsBO(), true, nullptr);
  // Selects the elements whose unit number and port match one of the pairs, by walking the whole
  // list for each pair. A pair without a match adds nothing and gives no error, so the callers
  // check the outcome of the action that follows.
  auto select = [&](std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> idents) {
    Bo_ns::TObjectsList selection(nullptr, L"BENCH_Sel");
    for (const auto& [number, port] : idents)
      for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i) {
        // Elements without an identifier, and those that stand for something other than a unit,
        // are passed over.
        Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(controller.GetElementAt(nullptr, i));
        if (ident && ident->IsUnit() && ident->GetUnit() == number && ident->GetPort() == port)
          selection.Add(Bo_ns::TListObject(controller.GetElementAt(nullptr, i)));
      }
    // Clearing first makes the new selection replace the old one; otherwise the copied modules
    // could still be selected when the slots are.
    controller.ClearSelection(true);
    controller.Select(selection, false);
  };
  select({{21, 1}, {22, 1}});
  // Action 3 is the copy. The clipboard must hold exactly the two modules, or the loop would time
  // a smaller paste.
  if (!controller.ExecuteAction(3, nullptr) || clipboard.GetCount() != 2) return state.SkipWithError("no copy");
  std::uint32_t pasted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The targets are named by the frame's own number, 20, and its free slots 2 and 4. They are
    // selected anew each round because the list was rebuilt at the end of the one before.
    select({{20, 2}, {20, 4}});
    state.ResumeTiming();
    // Action 4 is the paste, the only step that is timed. Each success counts as two modules.
    if (controller.ExecuteAction(4, nullptr)) pasted += 2;
    state.PauseTiming();
    // Frees slots 2 and 4 again; without it the next round would find them taken. The list is then
    // refilled so that the next selection works on the restored state.
    undo->Undo();
    controller.UpdateObjectsList();
    state.ResumeTiming();
  }
  // Every round must have succeeded: 50 iterations, for example, have to give 100 modules.
  if (pasted != 2 * state.iterations()) state.SkipWithError("a paste failed");
  state.SetItemsProcessed(static_cast<std::int64_t>(pasted));
}
BENCHMARK(BM_ConsoleModulesPaste)->Unit(benchmark::kMillisecond);

// Both boxes of the console unit controller refilled from the 20 groups of 10 console types.
void BM_ConsoleBoxesRefill(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IIOUnit* frame = device ? device->GetIOUnit(20) : nullptr;
  if (!frame) return state.SkipWithError("no frame");
  frame->ConnectPart(1, device->GetIOUnit(21), 1, false);
  TBenchConsoleGroups fixture;
  if (!fixture.Ready()) return state.SkipWithError("no relations");
  // The controller reaches both boxes through init, so they are declared before it and outlive it.
  TBenchConsBox groups, sizes;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, &groups, &sizes);
  TEditControllerConsoleUnit controller(nullptr, &init);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetContext(frame->AsMPO()->AsBO(), true, nullptr);
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = controller.GetConsoleEditController();
  if (!edit) return state.SkipWithError("no console edit controller");
  // Works out the groups once before the loop, so that the rounds measure the filling of the boxes
  // and not the search for consoles.
  edit->UpdateAvailableConsoles(true);
  for (auto _ : state) {
    controller.UpdateConsoleBoxes();
    benchmark::DoNotOptimize(sizes.texts.size());
  }
  // Compared with the groups the edit controller holds, not with a fixed 20, since with a module
  // mounted it decides which groups are on offer.
  if (groups.texts.size() != edit->GetConsoleGroups().size()) state.SkipWithError("not every group listed");
  // An item is one text in either box, counted as they stand after the last refill.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(groups.texts.size() + sizes.texts.size()));
}
BENCHMARK(BM_ConsoleBoxesRefill)->Unit(benchmark::kMicrosecond);

}  // namespace

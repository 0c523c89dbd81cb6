// The key page of the running program offscreen, on the sample's Fader-4 with keys 1 and 2 set
// to the encoder function set: the page of a function-set key built from that of a plain key
// (key 3), its encoder functions editor listing the 28 buses (the target: under 30 ms), and a
// selection change between the two function-set keys (the target: under 10 ms). The key is
// chosen on the device's "Items" page while the "Keys" page is shown; the benchmarks run inside
// the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/SampleNetDevice.h"

namespace {

// Runs the whole program with a hook in its message loop, and times what happens when another key
// is selected. The hook stores the main form, has EFPageSample build the project and EFPage::Show
// bring up the key page, and only then sets efPage and starts the benchmarks, which use that
// pointer unchecked. Both benchmarks act by selecting rows on the items page and read the outcome
// from the key page. They share that one page and its selection, so each selects its own starting
// key.
constexpr std::uint16_t kEFPageEncFctSet = 0x0A00;

Mixplan::TMPMainForm* efpForm = nullptr;

// Null without an active project; the callers rely on EFPageSample having built one with a device
// in first place.
Mpd_ns::IBaseDevice* EFPageDevice() {
  Mpd_ns::IMPProject* project = efpForm->App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Expands the parent and pumps events before counting, so that rows added by either are seen. Only
// direct children are compared, and an invalid index means that no text matched.
QModelIndex EFPageRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// Changing the current index signals the selection at once, and processEvents runs what it queued;
// inside a timed section the two together are the measured work.
void EFPageSelect(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QApplication::processEvents();
}

// Returns the controller's list index, which Show keeps and EFPageSelect later uses as a row of
// the page's tree, so both must list the items in the same order. The result is -1 when no ident
// has both type 2 and this port.
int EFPageItemRow(Mixplan::TListPagesFrm::TPage& items, std::uint16_t position) {
  Qrbobjedit::TQRBEditControllerBase* controller = items.controller;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(controller->GetElementAt(nullptr, i));
    if (ident && ident->GetType() == 2 && ident->GetPort() == position) return static_cast<int>(i);
  }
  return -1;
}

// The device's "Hardware" page with the fader chosen on "Units" and the "Keys" page shown.
struct EFPage {
  Mixplan::TListPagesFrm* frame = nullptr;
  Mixplan::TListPagesFrm::TPage* items = nullptr;
  Mixplan::TListPagesFrm::TPage* keys = nullptr;
  // Indexed by key position, 1 to 3; entry 0 stays -1.
  int rows[4] = {-1, -1, -1, -1};

  // Walks the pages in the order in which they depend on each other: the fader is selected before
  // its items are searched, and an item before the keys page is shown. Returns false at the first
  // missing piece, and the hook then runs no benchmark.
  bool Show() {
    Mixplan::TTreeFrm* tree = efpForm->TreeFrame();
    const QModelIndex hardware = EFPageRowBelow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"Hardware");
    if (!hardware.isValid()) return false;
    tree->Tree()->setCurrentIndex(hardware);
    QrbTest::Pump();
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(efpForm->GetActiveFrame());
    if (!frame || frame->PageCount() != 3) return false;
    Mixplan::TListPagesFrm::TPage* units = frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase);
    items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    if (!units || !items || !keys) return false;
    Mpd_ns::TMPObjectVec* vector = EFPageDevice()->GetIOUnits();
    int fader = -1;
    // Finds the fader by the name EFPageSample gave it; its index in the device's vector is then
    // used as its row on the units page.
    for (std::uint32_t i = 0; i < vector->Size(); ++i)
      if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(vector->GetByIndex(i)))
        if (unit->AsMPO()->AsEO()->GetName() == L"fader A") fader = static_cast<int>(i);
    if (fader < 0) return false;
    EFPageSelect(*units, fader);
    frame->Tabs()->setCurrentIndex(1);
    QrbTest::Pump();
    for (std::uint16_t position = 1; position <= 3; ++position) {
      rows[position] = EFPageItemRow(*items, position);
      if (rows[position] < 0) return false;
    }
    // Key 3 has no function set, so the keys page first opens on a plain key.
    EFPageSelect(*items, rows[3]);
    frame->Tabs()->setCurrentIndex(2);
    QrbTest::Pump();
    return true;
  }
  // The key page's encoder functions tree, or null while the page shows none.
  VTControls::TVTFilterableStringTree* Tree() const {
    // Looked up anew on each call, by type and object name, so no pointer is held to a tree that a
    // selection change may have replaced.
    return keys->widget ? keys->widget->findChild<VTControls::TVTFilterableStringTree*>(QStringLiteral("EncoderFunctions"))
                        : nullptr;
  }
  std::size_t ShownRows() const {
    // A hidden tree counts as 0 rows, so one that still exists but is not shown cannot pass for a
    // listed function set.
    VTControls::TVTFilterableStringTree* tree = Tree();
    return tree && tree->isVisible() && tree->RootNode() ? tree->RootNode()->Children.size() : 0;
  }
  // The function-set controller of the key page's editor.
  Qrbobjedit::TEditControllerFEFunctionSet* Functions() const {
    std::set<Qrbobjedit::TQRBEditControllerBase*> slaves;
    keys->controller->CollectSlaveControllers(slaves, 0xFFFFFFFF, keys->controller, 0);
    for (Qrbobjedit::TQRBEditControllerBase* slave : slaves)
      if (auto* set = dynamic_cast<Qrbobjedit::TEditControllerFEFunctionSet*>(slave)) return set;
    return nullptr;
  }
};

EFPage* efPage = nullptr;

void FunctionSetKeyPageBuilt(benchmark::State& state) {
  bool listed = true;
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass goes back to the plain key untimed, and the pump drains the events of that step so
    // that they don't fall into the timed selection of key 1.
    EFPageSelect(*efPage->items, efPage->rows[3]);
    QrbTest::Pump();
    state.ResumeTiming();
    EFPageSelect(*efPage->items, efPage->rows[1]);
    state.PauseTiming();
    // Once false, listed stays false, so a single pass with a wrong row count fails the run after
    // the loop.
    listed = listed && efPage->ShownRows() == Qrbobjedit::kFEFEncoderBuses;
    state.ResumeTiming();
  }
  if (!listed) state.SkipWithError("the key page does not list the 28 buses");
  state.counters["rows"] = static_cast<double>(efPage->ShownRows());
}
BENCHMARK(FunctionSetKeyPageBuilt)->Unit(benchmark::kMillisecond)->Iterations(20);

void FunctionSetKeyChange(benchmark::State& state) {
  EFPageSelect(*efPage->items, efPage->rows[1]);
  QrbTest::Pump();
  if (efPage->ShownRows() != Qrbobjedit::kFEFEncoderBuses) {
    state.SkipWithError("the key page does not list the 28 buses");
    return;
  }
  int position = 1;
  for (auto _ : state) {
    // Switches between 1 and 2: the first pass selects key 2, and the hundredth is back at key 1.
    position = 3 - position;
    EFPageSelect(*efPage->items, efPage->rows[position]);
  }
  Qrbobjedit::TEditControllerFEFunctionSet* functions = efPage->Functions();
  Mpd_ns::IKeyCarrier* carrier = EFPageDevice()->GetIOUnit(21)->AsKeyCarrier();
  auto* key = carrier ? dynamic_cast<Mpd_ns::TKey*>(carrier->GetKeyByID(position)) : nullptr;
  // Both keys list the same 28 rows, so the row count cannot tell them apart; comparing the
  // controller's context with the last chosen key shows that the selection really arrived.
  if (!functions || !key || functions->GetContext() != key->AsBO())
    state.SkipWithError("the function set is not the chosen key's");
  if (efPage->ShownRows() != Qrbobjedit::kFEFEncoderBuses) state.SkipWithError("the key page lost its rows");
  state.counters["rows"] = static_cast<double>(efPage->ShownRows());
}
BENCHMARK(FunctionSetKeyChange)->Unit(benchmark::kMillisecond)->Iterations(100);

bool EFPageSample(Mixplan::TMPMainForm& form) {
  if (!QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 3)) return false;
  Mpd_ns::IIOUnit* console = QrbTest::InsertSampleUnit(EFPageDevice(), QrbTest::kSampleFrame4, 20, L"frame");
  Mpd_ns::IIOUnit* fader = QrbTest::InsertSampleUnit(EFPageDevice(), QrbTest::kSampleFader4, 21, L"fader A");
  if (!console || !fader || !console->AsVirtualMixerChild() || !fader->AsVirtualMixerChild()) return false;
  if (!console->ConnectPart(1, fader, 1, false)) return false;
  console->AsVirtualMixerChild()->SetMixerNumber(0);
  fader->AsVirtualMixerChild()->SetMixerNumber(0);
  // The keys are made on the fader's default unit, not on the fader object itself.
  auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(false));
  if (!shared) return false;
  for (std::uint32_t position : {1u, 2u}) {
    auto* key = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(position, false));
    if (!key || key->SetPropertyUInt16(L"FunctionID", kEFPageEncFctSet) < 0) return false;
  }
  // Key 3 is inserted without a FunctionID being set, which makes it the plain key the page is
  // built from.
  if (!shared->GetOrInsertKey(3, false)) return false;
  // The project was filled through data calls, so the tree is refreshed before Show searches its
  // rows.
  form.TreeFrame()->Refresh();
  form.resize(1200, 800);
  form.show();
  QrbTest::Pump();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment, so the run can also be
  // watched on screen. It must be set before the program creates its application object.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  // The program gets an argument list of its own, with just a name and the closing null, so the
  // benchmark flags don't reach it.
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    efpForm = &started;
    EFPage page;
    if (EFPageSample(started) && page.Show()) {
      efPage = &page;
      benchmark::RunSpecifiedBenchmarks();
      // page is local to the hook, so the pointer is cleared before it goes out of scope.
      efPage = nullptr;
    } else {
      std::fprintf(stderr, "EncoderFunctionsPageBench: the sample fader's key page is not shown\n");
    }
    // Reached whether or not the benchmarks ran, so the program is told to exit after a failed
    // set-up too.
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}

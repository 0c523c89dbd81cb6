// The encoder functions editor offscreen, over two keys of the sample's Fader-4 both set to the
// encoder function set, with the key controller and the function-set controller slaved to the
// keys' list as a key page has them: the editor made, activated and its tree filled with the 28
// bus rows (the target: under 30 ms), and a selection change from one key to the other, the
// function set of the new key listed (the target: under 10 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "EditorBench.h"
#include "Mixplan/QRBEditEncoderFunctions.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "support/SampleNetDevice.h"

namespace {

constexpr std::uint16_t kEFBenchEncFctSet = 0x0A00;

template <class T>
std::unique_ptr<T> EFBenchSlaveOf(QrbTest::TListController& list) {
  Qrbobjedit::TQRBEditCtrlBaseInit init;
  auto slave = std::make_unique<T>(nullptr, &init);
  slave->Initialize();
  slave->SetEditMode(Qrbobjedit::cmEdit);
  slave->SetMaster(&list);
  slave->UpdateMasterLink(&list, true, Qrbobjedit::surExecActions, Qrbobjedit::TECActionIDs{});
  return slave;
}

template <class T>
void EFBenchRelease(std::unique_ptr<T>& slave) {
  if (!slave) return;
  slave->SetContextMaster(nullptr);
  slave->SetVisualControl(nullptr, false);
  slave->ReleaseMaster();
  slave->SetEditMode(Qrbobjedit::cmOff);
  slave.reset();
}

std::size_t EFBenchRows(Qrbobjedit::TQRBEdit_EncoderFunctions* editor) {
  VTControls::TVTFilterableStringTree* tree = editor ? editor->GetTree() : nullptr;
  return tree && tree->RootNode() ? tree->RootNode()->Children.size() : 0;
}

struct EFBenchPage {
  EFBenchPage() {
    device = scope.AddSampleDevice(L"Hall");
    auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (!fader) return;
    fader->SetMixer(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true));
    if (!shared) return;
    for (std::uint32_t position : {1u, 2u}) {
      auto* key = dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(position, false));
      if (!key) return;
      key->AsMPO()->AsPM()->SetPropertyUInt16(L"FunctionID", kEFBenchEncFctSet);
      keys[position - 1] = key;
    }
    surface.resize(600, 500);
    surface.show();
    list.Show({keys[0], keys[1]});
    list.SelectByIndex(0);
    keyController = EFBenchSlaveOf<Qrbobjedit::TEditControllerKeys>(list);
    keyController->SetContextMaster(&list);
    functions = EFBenchSlaveOf<Qrbobjedit::TEditControllerFEFunctionSet>(list);
  }
  ~EFBenchPage() {
    EFBenchRelease(functions);
    EFBenchRelease(keyController);
  }
  // The editor as a container makes it, activated and filled for the selected key.
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> MakeEditor() {
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
        Qrbobjedit::CreateEditor(L"EncoderFctnSet", nullptr, &surface, &list, L""));
    if (!editor) return editor;
    editor->SetActive(true);
    editor->Update();
    ShowSelectedKey();
    return editor;
  }
  // The selected key handed on: the key controller and the function-set controller take the
  // list's selection.
  void ShowSelectedKey() {
    keyController->UpdateContext(&list);
    functions->UpdateContext(&list);
    QApplication::processEvents();
  }
  bool Ready() const { return keys[0] && keys[1] && keyController && functions; }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TKey* keys[2] = {nullptr, nullptr};
  QWidget surface;
  QrbTest::TListController list;
  std::unique_ptr<Qrbobjedit::TEditControllerKeys> keyController;
  std::unique_ptr<Qrbobjedit::TEditControllerFEFunctionSet> functions;
};

EFBenchPage* efPage = nullptr;

void EncoderFunctionsPageBuilt(benchmark::State& state) {
  if (!efPage || !efPage->Ready()) {
    state.SkipWithError("no function-set keys on the sample fader");
    return;
  }
  std::size_t rows = 0;
  bool listed = true;
  for (auto _ : state) {
    std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor = efPage->MakeEditor();
    state.PauseTiming();
    rows = EFBenchRows(dynamic_cast<Qrbobjedit::TQRBEdit_EncoderFunctions*>(editor.get()));
    listed = listed && rows == Qrbobjedit::kFEFEncoderBuses;
    editor.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  if (!listed) state.SkipWithError("the tree does not list the 28 buses");
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(EncoderFunctionsPageBuilt)->Unit(benchmark::kMillisecond)->Iterations(30);

void EncoderFunctionsKeyChange(benchmark::State& state) {
  if (!efPage || !efPage->Ready()) {
    state.SkipWithError("no function-set keys on the sample fader");
    return;
  }
  efPage->list.SelectByIndex(0);
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor = efPage->MakeEditor();
  auto* functionsEditor = dynamic_cast<Qrbobjedit::TQRBEdit_EncoderFunctions*>(editor.get());
  if (EFBenchRows(functionsEditor) != Qrbobjedit::kFEFEncoderBuses) {
    state.SkipWithError("the tree does not list the 28 buses");
    return;
  }
  int index = 0;
  for (auto _ : state) {
    index = 1 - index;
    efPage->list.ClearSelection(false);
    efPage->list.SelectByIndex(index);
    efPage->ShowSelectedKey();
  }
  if (efPage->functions->GetContext() != efPage->keys[index]->AsBO())
    state.SkipWithError("the function set is not the selected key's");
  if (EFBenchRows(functionsEditor) != Qrbobjedit::kFEFEncoderBuses) state.SkipWithError("the tree lost its rows");
  state.counters["rows"] = static_cast<double>(EFBenchRows(functionsEditor));
}
BENCHMARK(EncoderFunctionsKeyChange)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QrbTest::RegisterAllEditors();
  // The tree visualizer, as the application enters it at start-up.
  Qrbobjedit::RegisterTreeVisualizer();
  {
    EFBenchPage page;
    efPage = &page;
    benchmark::RunSpecifiedBenchmarks();
    efPage = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}

// The scripts of a device in the running program offscreen: a script of 64 KiB verified against
// the device-server simulator in the process (the test file, the start block, the answer and the
// log read back; the target: under 2 s), and the Lua custom functions frame shown with a script
// of 5,000 lines in developer mode (the target: under 200 ms). The benchmarks run inside the
// program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextEdit>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/ScriptFrame.h"
#include "Mixplan/ScriptVerification.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/ClientTestSupport.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// Runs the real program offscreen and measures it from inside its own message loop. main passes a
// hook to wWinMain; the hook stores the main form, lets SfbSample build a project with one device
// and a long Lua script, and only then starts the benchmarks. The verification benchmark needs
// none of that sample, as it makes its own simulator and client. The frame benchmark works through
// the tree rows of the sample device, so it depends on SfbSample having refreshed the tree and
// shown the form.
constexpr int kSfbLines = 5000;
constexpr std::size_t kSfbScriptBytes = 64 * 1024;

// The hook assigns this before it calls SfbSample, which already reaches the form through
// SfbDevice.
Mixplan::TMPMainForm* sfbForm = nullptr;

// The did of 64 has to match the lookup in ScriptVerifiedOnTheSimulator, and the log text "OK" is
// the result compared there after the loop.
const char* const kSfbScenario = R"({"version": "99.0.0.0",
  "devices": [{"pid": "QRB9", "did": 64, "mac": 11259375, "hardwareName": "CORE-X", "deviceName": "Studio 4",
               "firmware": "9.2.0.2", "type": 13, "ip": "10.0.0.5",
               "files": [{"name": "/tmp/function_test.log", "text": "OK"}]}],
  "blocks": {"answers": [{"id": "0x40300001", "data": [], "reply": [{"id": "0x40300002", "data": [0]}]}]}})";

// Null when no project is active or when the first network device does not offer IBaseDevice.
Mpd_ns::IBaseDevice* SfbDevice() {
  Mpd_ns::IMPProject* project = sfbForm->App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Searches two levels below the first device and returns the first match, or an invalid index.
// Each parent is expanded and the events are pumped before its rows are counted. Qt does not keep
// a plain QModelIndex up to date, so the model must not change while a caller holds the result.
QModelIndex SfbRow(const std::wstring& text) {
  Mixplan::TTreeFrm& tree = *sfbForm->TreeFrame();
  Mixplan::TProjectNavModel& model = *tree.Model();
  const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
  tree.Tree()->expand(device);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(device); ++row) {
    const QModelIndex group = model.index(row, 0, device);
    tree.Tree()->expand(group);
    QrbTest::Pump();
    for (int child = 0; child < model.rowCount(group); ++child)
      if (QrbTest::TreeText(model, model.index(child, 0, group)) == text) return model.index(child, 0, group);
  }
  return {};
}

void SfbShow(const QModelIndex& row) {
  sfbForm->TreeFrame()->Tree()->setCurrentIndex(row);
  QApplication::processEvents();
}

void ScriptVerifiedOnTheSimulator(benchmark::State& state) {
  // Declared before the client, so it is destroyed after it and the client never outlives its
  // server.
  CcTest::InProcessSimulator simulator(kSfbScenario);
  TQRBCommunicationClient client(nullptr, true);
  Qrbcslib_ns::TDeviceAddr address;
  if (!client.FindBroadcastDevice(CcTest::kQRB9, 64, address) || !client.OpenConnection(address)) {
    state.SkipWithError("no connection to the simulated device");
    return;
  }
  client.SetTicksSend(0);
  std::string text;
  while (text.size() < kSfbScriptBytes) text += "$value = $value + 1; // a line of the test script\n";
  // Each line is 50 bytes, so the loop stops after 1,311 lines at 65,550 bytes. Cutting 14 bytes
  // leaves exactly 65,536, and the cut falls inside the last line's comment, not in its statement.
  text.resize(kSfbScriptBytes);
  std::wstring result;
  bool ok = true;
  // The call stands left of &&, so the script is run in every iteration even after a failure,
  // while ok stays false once one has failed.
  for (auto _ : state) ok = Mixplan::RunScriptTest(client, text, result) && ok;
  client.CloseConnection();
  if (!ok || result != L"OK") state.SkipWithError("the verification failed");
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ScriptVerifiedOnTheSimulator)->Unit(benchmark::kMillisecond)->Iterations(3);

void LuaFrameShownWithALongScript(benchmark::State& state) {
  const QModelIndex lua = SfbRow(L"QRB Script");
  const QModelIndex functions = SfbRow(L"Logic Functions");
  if (!lua.isValid() || !functions.isValid()) {
    state.SkipWithError("the device's logic rows are missing");
    return;
  }
  for (auto _ : state) {
    // Selecting the other row first, untimed, makes the timed selection a real change; setting the
    // row that is already current would switch nothing.
    state.PauseTiming();
    SfbShow(functions);
    state.ResumeTiming();
    SfbShow(lua);
  }
  // Checked once after the loop: the active frame must be the Lua one, and its document must hold
  // a block for each of the 5,000 lines.
  auto* frame = dynamic_cast<Mixplan::TScriptLUAFrm*>(sfbForm->GetActiveFrame());
  if (!frame || !frame->Editor() || frame->Editor()->document()->blockCount() < kSfbLines)
    state.SkipWithError("the script is not shown");
  else state.counters["lines"] = frame->Editor()->document()->blockCount();
}
BENCHMARK(LuaFrameShownWithALongScript)->Unit(benchmark::kMillisecond)->Iterations(10);

bool SfbSample(Mixplan::TMPMainForm& form) {
  if (!QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0)) return false;
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  project->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
  auto* logic = dynamic_cast<Mpd_ns::TLogic*>(SfbDevice()->GetLogic());
  Mpd_ns::IMPObject* lua = logic ? logic->GetScriptLUA() : nullptr;
  if (!lua) return false;
  std::wstring script;
  // Short lines: a script holds at most 32,767 characters.
  for (int i = 0; i < kSfbLines - 1; ++i) script += i % 10 == 0 ? L"-- " + std::to_wstring(i) + L"\n" : L"--\n";
  // This last line has no line break, so 4,999 lines plus this one give 5,000 blocks in the
  // editor. The whole text is 17,396 characters, well under the limit.
  script += L"trigger={}";
  lua->AsPM()->SetPropertyText(L"Script", script);
  // The mode is set, then applied, and the tree is refreshed last so that its rows are built with
  // developer mode on.
  form.App()->SetQRBMode(1);
  form.ApplyDeveloperMode();
  form.TreeFrame()->Refresh();
  form.resize(1200, 800);
  form.show();
  QrbTest::Pump();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform the caller has already set. Qt reads the variable when the
  // application object is made, so it has to be set before wWinMain.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  char name[] = "mixplan";
  // The program gets its own argument list, ended by a null pointer, so the benchmark flags do not
  // reach it.
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    sfbForm = &started;
    if (SfbSample(started)) benchmark::RunSpecifiedBenchmarks();
    else std::fprintf(stderr, "ScriptFramesBench: the sample device was not made\n");
    // Reached whether or not the sample was made, because the program has to leave its loop before
    // wWinMain can return.
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}

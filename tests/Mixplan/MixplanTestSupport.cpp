/*
 * Stands in for the user while the whole program runs inside a test. The scripted boxes and
 * dialogs install themselves on construction, answer the program's questions from queues, record
 * what was asked and put the previous handler back on destruction, so nested ones must be
 * destroyed in reverse order. A case creates them before RunProgram, which hands the main window
 * to the case's action. The other helpers fill a project, read its tree and let the event loop
 * run.
 */
#include "MixplanTestSupport.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QThread>
#include <exception>
#include <gtest/gtest.h>

#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/Mixplan5.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace QrbTest {

// previous_ is the last member declared, so the queues and records already exist when this object
// is installed.
ScriptedBoxes::ScriptedBoxes(int fallback)
    : fallback(fallback), previous_(Qrbinfo_ns::SetMessageBoxPresenter(this)) {}

ScriptedBoxes::~ScriptedBoxes() { Qrbinfo_ns::SetMessageBoxPresenter(previous_); }

int ScriptedBoxes::ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) {
  codes.push_back(request.code);
  texts.push_back(request.text);
  // Running out of answers is no failure: with two queued answers, the third box gets the
  // fallback.
  if (answers.empty()) return fallback;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

ScriptedDialogs::ScriptedDialogs() : previous_(Mixplan::SetMainFormDialogs(this)) {}
ScriptedDialogs::~ScriptedDialogs() { Mixplan::SetMainFormDialogs(previous_); }

bool ScriptedDialogs::Next(const Mixplan::TFileDialogSetup& setup, std::wstring& name) {
  // The setup is kept even when the dialog then cancels; a cancel leaves name untouched.
  setups.push_back(setup);
  if (names.empty()) return false;
  name = names.front();
  names.pop_front();
  return true;
}

bool ScriptedDialogs::ExecuteOpen(QWidget*, const Mixplan::TFileDialogSetup& setup,
                                  std::wstring& name) {
  ++opens;
  return Next(setup, name);
}

bool ScriptedDialogs::ExecuteOpenMany(QWidget* owner, const Mixplan::TFileDialogSetup& setup,
                                      std::vector<std::wstring>& chosen) {
  // With no list queued, the base class answers, and this override counts and records nothing
  // itself.
  if (manyNames.empty()) return IMainFormDialogs::ExecuteOpenMany(owner, setup, chosen);
  ++opens;
  setups.push_back(setup);
  // An empty list still uses up its queue entry, then cancels with chosen unchanged.
  std::vector<std::wstring> next = std::move(manyNames.front());
  manyNames.pop_front();
  if (next.empty()) return false;
  chosen = std::move(next);
  return true;
}

bool ScriptedDialogs::ExecuteSave(QWidget*, const Mixplan::TFileDialogSetup& setup,
                                  std::wstring& name) {
  ++saves;
  return Next(setup, name);
}

bool ScriptedDialogs::ExecuteColor(QWidget*, std::uint32_t& rgb) {
  colorsAsked.push_back(rgb);
  if (colors.empty()) return false;
  rgb = colors.front();
  colors.pop_front();
  return true;
}

bool ScriptedDialogs::ExecuteInput(QWidget*, const std::wstring& title, const std::wstring& prompt,
                                   std::wstring& text) {
  // text goes in as the preset and comes out as the answer, so it is recorded before being
  // overwritten.
  inputsAsked.push_back(title + L"|" + prompt + L"|" + text);
  if (inputs.empty()) return false;
  text = inputs.front();
  inputs.pop_front();
  return true;
}

bool BuildSampleProject(Mpd_ns::TMPProjectManager& manager, int devices, int unitsPerDevice) {
  // The sample's analogue and digital I/O parts, alternately.
  constexpr std::uint32_t kParts[] = {1101, 1102, 1201};
  for (int d = 0; d < devices; ++d) {
    Mpd_ns::IBaseDevice* device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
    if (!device) return false;
    for (int u = 0; u < unitsPerDevice; ++u) {
      // The cycle restarts for each device: five units get 1101, 1102, 1201, 1101, 1102. A failure
      // stops at once and leaves what was already added.
      if (!device->InsertIOUnit(kParts[u % 3], 0, 0x3, 0xFFFFFFFF)) return false;
    }
  }
  return true;
}

QModelIndex TreeDeviceIndex(Mixplan::TProjectNavModel& model, int device) {
  return model.index(2 + device, 0, model.index(0, 0));
}

int TreeDeviceCount(Mixplan::TProjectNavModel& model) {
  const QModelIndex root = model.index(0, 0);
  // Two rows under the root are no devices: five rows mean three devices, and fewer than two rows
  // give 0, not a negative count.
  return root.isValid() ? std::max(0, model.rowCount(root) - 2) : 0;
}

std::wstring TreeText(Mixplan::TProjectNavModel& model, const QModelIndex& index) {
  return model.data(index, Qt::DisplayRole).toString().toStdWString();
}

int RunProgram(const std::vector<std::string>& arguments,
               const std::function<void(Mixplan::TMPMainForm&)>& action) {
  std::vector<std::string> strings{"mixplan"};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers refer to the buffers in strings, which must stay unchanged until the program
  // returns. The closing null is not counted in the argument count.
  for (std::string& text : strings) argv.push_back(text.data());
  argv.push_back(nullptr);
  Mixplan::TMixplanHooks hooks;
  // The cases start with the main window; the splash screen's own cases show it.
  hooks.showSplash = false;
  // The test's boxes stay in front of the message form that the program installs.
  Qrbinfo_ns::IMessageBoxPresenter* scripted = Qrbinfo_ns::GetMessageBoxPresenter();
  hooks.beforeStart = [scripted] {
    if (scripted) Qrbinfo_ns::SetMessageBoxPresenter(scripted);
  };
  // An exception out of the action fails the case: the program's own handling would take it
  // and the run could end as passed.
  hooks.inLoop = [&action](Mixplan::TMPMainForm& form) {
    try {
      action(form);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "The program case's action threw: " << error.what();
    } catch (...) {
      ADD_FAILURE() << "The program case's action threw an exception that is no std::exception";
    }
    // An action that threw or left early through an ASSERT has not closed the window; without this
    // exit the message loop would go on running.
    if (!form.IsShutDown()) form.FileExitExecute(nullptr);
  };
  return Mixplan::wWinMain(static_cast<int>(strings.size()), argv.data(), hooks);
}

void Pump(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  // The body runs before the time check, so 0 milliseconds still gives one pass over the pending
  // events.
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (milliseconds > 0) QThread::msleep(1);
  } while (timer.elapsed() < milliseconds);
}

}  // namespace QrbTest

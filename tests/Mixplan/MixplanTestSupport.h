#pragma once
// What the program's tests share: a settings, data and state folder of their own, scripted
// message boxes and file dialogs, the sample project builder on the real model and the
// built-in hardware database, and one in-process run of the whole program.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Mixplan/MainFormDialogs.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "support/ScratchFolder.h"

#include <QModelIndex>

namespace Mixplan {
class TMPMainForm;
class TProjectNavModel;
}
namespace Mpd_ns {
class TMPProjectManager;
}

namespace QrbTest {

// The program's settings, support files and state under one scratch folder.
class ProgramFolders {
 public:
  ProgramFolders() {
    for (const char* name : {"QRB_CONFIG_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
      const std::filesystem::path folder = scratch.Path() / name;
      std::filesystem::create_directories(folder);
      setenv(name, folder.c_str(), 1);
    }
  }
  ~ProgramFolders() {
    for (const char* name : {"QRB_CONFIG_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME"}) unsetenv(name);
  }
  std::filesystem::path File(const std::string& name) const { return scratch.Path() / name; }
  ScratchFolder scratch;
};

// Answers boxes from a queue (then with the default answer) and records every code and text.
class ScriptedBoxes : public Qrbinfo_ns::IMessageBoxPresenter {
 public:
  explicit ScriptedBoxes(int fallback = Qrbinfo_ns::kAnswerOk);
  ~ScriptedBoxes() override;
  ScriptedBoxes(const ScriptedBoxes&) = delete;
  ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;
  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override;
  void Clear() { codes.clear(), texts.clear(), answers.clear(); }

  int fallback;
  std::deque<int> answers;
  std::vector<std::uint32_t> codes;
  std::vector<std::wstring> texts;

 private:
  Qrbinfo_ns::IMessageBoxPresenter* previous_;
};

// File dialogs that answer with the next queued name, or cancel when none is queued.
class ScriptedDialogs : public Mixplan::IMainFormDialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  bool ExecuteOpen(QWidget*, const Mixplan::TFileDialogSetup& setup, std::wstring& name) override;
  bool ExecuteSave(QWidget*, const Mixplan::TFileDialogSetup& setup, std::wstring& name) override;
  // Several files: the next queued list (an empty list cancels), else the one next queued name.
  bool ExecuteOpenMany(QWidget* owner, const Mixplan::TFileDialogSetup& setup,
                       std::vector<std::wstring>& names) override;
  std::deque<std::vector<std::wstring>> manyNames;
  // The colour dialog answers with the next queued colour (0x00RRGGBB), or cancels.
  bool ExecuteColor(QWidget*, std::uint32_t& rgb) override;
  // The input box answers with the next queued text, or cancels; the prompts asked are kept.
  bool ExecuteInput(QWidget*, const std::wstring& title, const std::wstring& prompt, std::wstring& text) override;
  std::deque<std::wstring> inputs;
  std::vector<std::wstring> inputsAsked;

  std::deque<std::wstring> names;
  std::deque<std::uint32_t> colors;
  std::vector<std::uint32_t> colorsAsked;
  int opens = 0;
  int saves = 0;
  std::vector<Mixplan::TFileDialogSetup> setups;

 private:
  bool Next(const Mixplan::TFileDialogSetup& setup, std::wstring& name);
  Mixplan::IMainFormDialogs* previous_;
};

// Adds devices (network devices of the sample's core) with units of the sample's I/O parts to
// the active project, as the project's own operations add them; false when one could not be
// made.
bool BuildSampleProject(Mpd_ns::TMPProjectManager& manager, int devices, int unitsPerDevice);

// Runs the program in-process with the arguments (argument 0 added); the action runs inside
// the message loop with the started main window and must end the program (FileExitExecute).
// Boxes and dialogs are scripted for the whole run. Returns the entry's exit code.
int RunProgram(const std::vector<std::string>& arguments,
               const std::function<void(Mixplan::TMPMainForm&)>& action);

// The project tree's row of a device (0 the first): below the project's root, after its general
// and global data; invalid when there is no such row.
QModelIndex TreeDeviceIndex(Mixplan::TProjectNavModel& model, int device);
// How many devices the project tree shows below its root (0 without a root).
int TreeDeviceCount(Mixplan::TProjectNavModel& model);
std::wstring TreeText(Mixplan::TProjectNavModel& model, const QModelIndex& index);

// Runs the Qt event loop for a while (deferred edits, timers).
void Pump(int milliseconds = 0);

}  // namespace QrbTest

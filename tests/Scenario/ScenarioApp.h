#pragma once
// The data side of the program started as the program starts it: settings and data folder of
// the test's own (an empty data folder, so the built-in sample database is the one loaded), the
// hardware database's sources switched on in the main window's order before start-up, and every
// log line kept from before the start to the end.
//   QrbTest::TScenarioApp app;
//   ASSERT_TRUE(app.Started());
//   Mpd_ns::TMPProjectManager* manager = app.Manager();
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

namespace QrbTest {

// Settings under QRB_CONFIG_DIR and the data folder under QRB_DATA_DIR, both fresh and empty,
// set before anything of the application exists.
class TScenarioFolders {
 public:
  TScenarioFolders();
  ~TScenarioFolders();
  const ScratchFolder& Scratch() const { return scratch_; }

 private:
  ScratchFolder scratch_;
};

class TScenarioApp {
 public:
  TScenarioApp();
  ~TScenarioApp();
  TScenarioApp(const TScenarioApp&) = delete;
  TScenarioApp& operator=(const TScenarioApp&) = delete;

  bool Started() const { return started_; }
  Mpd_ns::TMPAppBase& App() { return app_; }
  Mpd_ns::TMPProjectManager* Manager() { return app_.GetProjManager(); }
  std::uint32_t Version() { return app_.GetAppVersion(); }
  std::wstring File(const char* name) const;
  // Opens the file in the given manager as the program opens a project (this program's version,
  // the open finished with its repairs); the opened project, or null with a test failure.
  Mpd_ns::IMPProject* OpenInFreshManager(Mpd_ns::TMPProjectManager& reader, const std::wstring& file);
  // A text of what a case checks in a project; without block IDs for the JSON form, which keeps
  // none.
  using TProjectRecord = std::function<std::wstring(Mpd_ns::IMPProject*, bool blockIDs)>;
  // Saves the manager's project as "<name>.qp9" and "<name>.json"; the binary file opened in a
  // fresh manager needs no data fix and gives the record the project gave before the save, the JSON
  // file read on its own gives the project's record without block IDs.
  // afterLoad: each project read on its own runs its after-load procedures first, as an open does.
  void ExpectTheSameAfterSaveAndOpen(Mpd_ns::TMPProjectManager& manager, const std::string& name,
                                     const TProjectRecord& record, bool afterLoad = false);
  // Writes the project in each of the five block formats (8-, 32- and big binary, XML, JSON) and
  // reads each on its own into a fresh project: each gives the project's record, the JSON form
  // without block IDs.
  void ExpectTheSameInEveryBlockFormat(Mpd_ns::IMPProject* project, const TProjectRecord& record,
                                       bool afterLoad = false);
  // Delivers what was posted to the application's window so far.
  void Pump();
  // The data fixes announced since the start (or the last call).
  int TakeDataFixes();
  // The log lines of an open's corrections written so far: the box that announces them and
  // each reference the repair cleared.
  std::vector<std::wstring> CorrectionLines();
  // The log lines of severity critical or error written so far.
  std::vector<std::wstring> ErrorLines();
  std::vector<std::wstring> LogLines() { return log_.Texts(); }

 private:
  TScenarioFolders folders_;
  LogCapture log_;
  ProtocolMask mask_;
  Mpd_ns::TMPAppBase app_;
  bool started_ = false;
  // The message with which a data fix tells the program's windows that it changed the project.
  int dataFixes_ = 0;
  Platform::Dispatcher::ReceiverId fixReceiver_{};
};

// Lines as one UTF-8 text, each ending in a line feed: a failed comparison shows them whole.
std::string JoinedLines(const std::vector<std::wstring>& lines);

}  // namespace QrbTest

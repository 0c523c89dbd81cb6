/*
 * Runs the application in a scratch folder for a test and checks that a project is the same after
 * being written and read back. The folders and environment variables point settings and data at
 * the scratch folder, and the constructor then prepares the database service and starts the
 * application. Projects are compared through a record function from the caller, which turns a
 * project into text and is told whether block IDs can be expected. Data fixes arrive as dispatcher
 * messages and are counted, while corrections and errors are picked out of the log, so the queue
 * is pumped or the formatter flushed before either is read.
 */
#include "ScenarioApp.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "HWDB/XMLParser/Store/ServiceHWDB.h"
#include "Platform/Dispatcher.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "ScenarioModel.h"
#include "support/BlockFormats.h"

namespace QrbTest {

namespace {

// The message with which a data fix tells the program's windows that it changed the project.
constexpr std::uint32_t kWmDataFixed = 0x400 + 53;

// A filter of the format with the program's flags and versions, as the project's own files take.
std::unique_ptr<Bo_ns::TBlockFilter> ScenarioBlockFilter(BlockFormat format, Platform::Stream* stream,
                                                         const Bo_ns::TBlockFilterVersion& versions) {
  // Writer and reader are both made here, so they get the same flags and versions for a format.
  switch (format) {
    case BlockFormat::Binary: return std::make_unique<Bo_ns::TBinaryFilter>(stream, 0x42, &versions);
    case BlockFormat::Binary32:
      return std::make_unique<Bo_ns::TBinaryFilter32>(stream, 0x42, &versions);
    case BlockFormat::BigBinary:
      return std::make_unique<Bo_ns::TBigBinaryFilter>(stream, 0x42, &versions);
    case BlockFormat::XML: return std::make_unique<Bo_ns::TXMLFilter>(stream, 0x42, &versions);
    case BlockFormat::JSON: return std::make_unique<Bo_ns::TJSONFilter>(stream, 0x42, &versions);
  }
  // Reached only by a value without a case above. The callers use the result unchecked, so a new
  // format needs its case here.
  return nullptr;
}

}  // namespace

TScenarioFolders::TScenarioFolders() {
  std::filesystem::create_directories(scratch_.Path() / "settings");
  std::filesystem::create_directories(scratch_.Path() / "data");
  // The folders exist before the variables name them, and the final 1 replaces a value that was
  // already set.
  setenv("QRB_CONFIG_DIR", (scratch_.Path() / "settings").c_str(), 1);
  setenv("QRB_DATA_DIR", (scratch_.Path() / "data").c_str(), 1);
  // The thread that builds the fixture becomes the dispatcher's main thread, so Pump belongs on
  // that same thread.
  Platform::Dispatcher::Instance().SetMainThread();
}

TScenarioFolders::~TScenarioFolders() {
  unsetenv("QRB_DATA_DIR");
  unsetenv("QRB_CONFIG_DIR");
}

TScenarioApp::TScenarioApp() {
  // Registered before the start-up so that fixes reported during it are counted too. The handler
  // captures this, which is why the destructor has to unregister it.
  fixReceiver_ = Platform::Dispatcher::Instance().RegisterReceiver(
      kWmDataFixed, [this](std::uint32_t, Platform::WParam, Platform::LParam) -> Platform::LResult {
        ++dataFixes_;
        return 0;
      });
  // The main window fetches the database service without starting it, switches its sources on
  // and lets it go again; the start-up then loads the database from them.
  Qrbapp::IQRBAppService* service = app_.GetService(Mpd_ns::SID_QRBHWDB, false);
  if (auto* hwdb = dynamic_cast<Qrbsvc_hwdb::TQRBServiceHWDB*>(service))
    for (int member : {3, 1, 2}) hwdb->SetSource(member, true);
  if (service) app_.ReleaseService(service, Mpd_ns::SID_QRBHWDB);
  // Without the service StartUp is not even tried, and started_ stays false, so the destructor
  // skips the shutdown.
  started_ = service != nullptr && app_.StartUp();
}

TScenarioApp::~TScenarioApp() {
  if (started_) {
    // The project is closed while the application still runs; the shutdown comes after it.
    if (Mpd_ns::TMPProjectManager* manager = Manager()) manager->CloseProject();
    app_.Shutdown();
  }
  // Messages posted by the closing and the shutdown are worked off while the receiver is still
  // registered and this object is alive.
  Pump();
  Platform::Dispatcher::Instance().UnregisterReceiver(fixReceiver_);
  // The start-up answers every later message box automatically; a fresh process asks again.
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
}

// The same name gives the same path each time, so a test can find a file that the comparison
// saved.
std::wstring TScenarioApp::File(const char* name) const {
  return Platform::FromUtf8((folders_.Scratch().Path() / name).string());
}

// The version is set before the open begins. A failed begin is reported and gives null, so the
// caller has to assert the result; otherwise the project is the reader's active one and is to be
// used only until the reader closes it.
Mpd_ns::IMPProject* TScenarioApp::OpenInFreshManager(Mpd_ns::TMPProjectManager& reader,
                                                     const std::wstring& file) {
  reader.SetVersion(Version());
  if (!reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{})) {
    ADD_FAILURE() << "could not begin to open " << Platform::ToUtf8(file);
    return nullptr;
  }
  reader.FinishOpenProject(0);
  return reader.GetActiveProject();
}

namespace {

// The after-load procedures of a project read on its own, in the open's two phases.
void FinishRead(Mpd_ns::TMPProject* project) {
  project->RunAfterLoadProcs(Mpd_ns::plsFixing);
  project->RunAfterLoadProcs(Mpd_ns::plsFinalize);
}

}  // namespace

void TScenarioApp::ExpectTheSameAfterSaveAndOpen(Mpd_ns::TMPProjectManager& manager,
                                                 const std::string& name,
                                                 const TProjectRecord& record,
                                                 bool afterLoad) {
  Mpd_ns::IMPProject* project = manager.GetActiveProject();
  // A fatal failure ends only this method; a test that must not go on has to ask HasFatalFailure
  // itself.
  ASSERT_NE(project, nullptr);
  // Taken before the saves, so a save that changes the project shows up as a difference as well.
  const std::wstring before = record(project, true);
  const std::wstring binary = File((name + ".qp9").c_str());
  const std::wstring json = File((name + ".json").c_str());
  ASSERT_TRUE(manager.SaveProject(binary, false, true));
  ASSERT_TRUE(manager.SaveProjectJSON(json, true, true));
  // Drops the fixes counted so far, so that the zero expected below speaks for the open alone.
  TakeDataFixes();
  {
    SCOPED_TRACE("the binary file");
    // A manager of its own leaves the original project open in the other one, where the JSON
    // comparison still needs it.
    Mpd_ns::TMPProjectManager reader(false);
    Mpd_ns::IMPProject* opened = OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(TakeDataFixes(), 0) << "the open had to fix the data";
    EXPECT_EQ(JoinedLines(CorrectionLines()), "") << "the open corrected the project";
    EXPECT_EQ(record(opened, true), before);
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file");
    std::int16_t status = 0;
    std::unique_ptr<Mpd_ns::TMPProject> back = ReadProjectFile(json, true, Version(), &status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(back, nullptr);
    // ReadProjectFile hands back a project without a manager, so the after-load procedures are run
    // here, and only if the caller wants them.
    if (afterLoad) FinishRead(back.get());
    // The original is recorded again without IDs, because the earlier text was taken with them and
    // could not match.
    EXPECT_EQ(record(back.get(), false), record(project, false));
  }
}

void TScenarioApp::ExpectTheSameInEveryBlockFormat(Mpd_ns::IMPProject* project,
                                                   const TProjectRecord& record, bool afterLoad) {
  ASSERT_NE(project, nullptr);
  // Parallel to kBlockFormats and read by a running index, so a format added there needs its name
  // at the same place here.
  const char* const names[] = {"binary", "32-bit binary", "big binary", "XML", "JSON"};
  int index = 0;
  for (BlockFormat format : kBlockFormats) {
    SCOPED_TRACE(names[index++]);
    // JSON is the one format recorded without block IDs; XML is compared with them here.
    const bool blockIDs = format != BlockFormat::JSON;
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = Version();
    versions.lowestReadableVersion = Mpd_ns::MP_LOWEST_READABLE_VERSION;
    Platform::MemoryStream stream;
    std::unique_ptr<Bo_ns::TBlockFilter> writer = ScenarioBlockFilter(format, &stream, versions);
    EXPECT_LT(writer->Write(L"QP9", project->AsMPO()->AsBO()), Bo_ns::BF_FIRST_ERROR);
    // A second stream over the written bytes lets the reader start at their beginning.
    Platform::MemoryStream input(stream.Bytes());
    auto back = std::make_unique<Mpd_ns::TMPProject>(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    std::unique_ptr<Bo_ns::TBlockFilter> reader = ScenarioBlockFilter(format, &input, versions);
    EXPECT_LT(reader->Read(L"QP9", back.get()), Bo_ns::BF_FIRST_ERROR);
    if (afterLoad) FinishRead(back.get());
    EXPECT_EQ(Platform::ToUtf8(record(back.get(), blockIDs)), Platform::ToUtf8(record(project, blockIDs)));
  }
}

void TScenarioApp::Pump() { Platform::Dispatcher::Instance().ProcessPending(); }

// Pumps first, so that reports still in the queue count, then resets the counter: after two fixes
// the first call gives 2 and the next one 0.
int TScenarioApp::TakeDataFixes() {
  Pump();
  const int fixes = dataFixes_;
  dataFixes_ = 0;
  return fixes;
}

std::vector<std::wstring> TScenarioApp::CorrectionLines() {
  // The flush brings texts the formatter still holds into the log before it is read.
  Qrbinfo_ns::InfoFormatter().Flush();
  std::vector<std::wstring> lines;
  for (const std::wstring& text : log_.Texts())
    if (text.find(L"Mixplan corrected some configuration") != std::wstring::npos ||
        text.find(L"(longer)") != std::wstring::npos)
      lines.push_back(text);
  return lines;
}

std::vector<std::wstring> TScenarioApp::ErrorLines() {
  Qrbinfo_ns::InfoFormatter().Flush();
  std::vector<std::wstring> lines;
  for (const std::wstring& text : log_.Texts()) {
    // The blanks belong to the search: both level words are filled to six characters, so "ERRORS"
    // in a message does not match.
    if (text.find(L"CRIT  ") == std::wstring::npos && text.find(L"ERROR ") == std::wstring::npos)
      continue;
    // The database says at every start that there is no external database file beside the
    // program, which is so in a data folder of the built-in database only.
    if (text.find(L"Error locating external HWDB: File not found") != std::wstring::npos)
      continue;
    lines.push_back(text);
  }
  return lines;
}

// No lines give an empty text, so one comparison with "" both checks for none and prints those
// there are.
std::string JoinedLines(const std::vector<std::wstring>& lines) {
  std::string text;
  for (const std::wstring& line : lines) text += Platform::ToUtf8(line) + "\n";
  return text;
}

}  // namespace QrbTest

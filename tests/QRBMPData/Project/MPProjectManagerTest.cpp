#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Dispatcher.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBData/BinStreamHeader.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyData.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBInstaller/QRBInstaller.h"
#include "support/FakeHWInfoDB.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Project/MPDataFix.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/Sanitizers.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/QRBAppBase.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"
#include "support/Sweep.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kProgramVersion = 0x09020100;

class TRecordingPresenter : public Qrbinfo_ns::IMessageBoxPresenter {
 public:
  struct Box {
    std::uint32_t code;
    std::wstring text;
  };
  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
    boxes.push_back({request.code, request.text});
    auto answer = answers.find(request.code);
    return answer != answers.end() ? answer->second : Qrbinfo_ns::kAnswerOk;
  }
  bool Showed(std::uint32_t code) const {
    for (const Box& box : boxes)
      if (box.code == code) return true;
    return false;
  }
  std::vector<Box> boxes;
  std::map<std::uint32_t, int> answers;
};

// A hardware database with data sets: an active one, a newest one, and a selection that works.
class TDataSetDB : public QrbTest::TFakeHWInfoDB {
 public:
  std::uint32_t newest = 0;
  bool SelectDataSet(std::uint32_t id) override {
    activeDataSet = id;
    return true;
  }
  std::uint32_t GetNewestDataSet() override { return newest; }
};

// A disk that fills half-way through the write, a folder that takes no new file, or one that
// refuses the final rename.
enum class TFault { FullDisk, ReadOnlyFolder, RenameRefused };

class TFailingTarget : public IMPSaveTarget {
 public:
  TFault fault = TFault::FullDisk;
  bool WriteDurable(const std::wstring& path, const std::uint8_t* data, std::size_t size,
                    std::wstring& errorText) override {
    if (fault == TFault::RenameRefused)
      return IMPSaveTarget::WriteDurable(path, data, size, errorText);
    if (fault == TFault::ReadOnlyFolder) {
      errorText = L"Read-only file system";
      return false;
    }
    std::ofstream(Platform::ToUtf8(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size / 2));
    errorText = L"No space left on device";
    return false;
  }
  bool Rename(const std::wstring&, const std::wstring&, std::wstring& errorText) override {
    errorText = L"Read-only file system";
    return false;
  }
};

std::string Bytes(const fs::path& path) { return QrbTest::ReadWholeFile(path); }

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A project manager whose project holds two real network devices with units of the sample
// database; with dataSets, over a database of data sets and no devices in place of the sample.
struct ManagerScope {
  explicit ManagerScope(bool dataSets = false) {
    if (!dataSets) model.emplace();
    database.activeDataSet = 0x09020005;
    if (dataSets) SetModelHWInfoDB(&database);
    SetMPProgramVersion(kProgramVersion);
    previous = Qrbinfo_ns::SetMessageBoxPresenter(&presenter);
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    manager.SetVersion(kProgramVersion);
    manager.NewProject(0);
    Project()->AsMPO()->AsPM()->SetPropertyText(L"UserNote", L"Monitor mix for the east hall");
    if (dataSets) return;
    // The stand-in global data holds no colour palettes, without which a mixer is not valid:
    // the racks keep none.
    for (const wchar_t* name : {L"Rack 1", L"Rack 2"}) {
      TNetDevice* device = QrbTest::AddSampleNetDevice(manager, name);
      EXPECT_NE(device, nullptr);
      if (device) device->GetVirtualMixers()->Clear();
    }
  }
  ~ManagerScope() {
    Qrbinfo_ns::SetMessageBoxPresenter(previous);
    if (!model) SetModelHWInfoDB(nullptr);
  }
  IMPProject* Project() { return manager.GetActiveProject(); }
  std::wstring Note() {
    return Project()->AsMPO()->AsPM()->GetPropertyText(L"UserNote", nullptr, L"");
  }
  void SetNote(const std::wstring& note) {
    Project()->AsMPO()->AsPM()->SetPropertyText(L"UserNote", note);
    manager.SetModified();
  }
  std::wstring File(const char* name) { return scratch.WPath() + L"/" + Platform::FromUtf8(name); }
  bool Open(const std::wstring& name) {
    if (!manager.BeginOpenProject(name, Bo_ns::TBlockFilterProgress{})) {
      manager.DiscardOpenProject();
      return false;
    }
    manager.FinishOpenProject(0);
    return true;
  }

  QrbTest::TFrameworkScope framework;
  std::optional<QrbTest::SampleModelScope> model;
  QrbTest::ProjectChildrenScope children;
  TDataSetDB database;
  TRecordingPresenter presenter;
  Qrbinfo_ns::IMessageBoxPresenter* previous = nullptr;
  QrbTest::ScratchFolder scratch;
  TMPProjectManager manager{false};
};

// A new project saved by a program of another version.
bool SaveAsVersion(const std::wstring& file, std::uint32_t version) {
  TMPProjectManager writer(false);
  writer.SetVersion(version);
  writer.NewProject(0);
  return writer.SaveProject(file, false, true);
}

// A project read on its own from a saved file, to compare with.
std::unique_ptr<TMPProject> ReadBack(const std::wstring& file, bool json) {
  Platform::MemoryStream stream;
  stream.LoadFromFile(Platform::ToUtf8(file));
  auto project = std::make_unique<TMPProject>(nullptr, BID_Project_Temp, nullptr);
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = kProgramVersion;
  versions.lowestReadableVersion = MP_LOWEST_READABLE_VERSION;
  std::int16_t status;
  if (json) status = Bo_ns::TJSONFilter(&stream, 0x42, &versions).Read(L"QP9", project.get());
  else status = Bo_ns::TBinaryFilter32(&stream, 0x42, &versions).Read(L"QP9", project.get());
  EXPECT_LT(status, 999);
  return project;
}

// The label of a device's unit by its place in the unit list (a JSON form carries no IDs).
std::wstring UnitLabel(IMPProject* project, std::uint32_t device, std::uint32_t unit) {
  auto* d = dynamic_cast<TNetDevice*>(project->GetNetDevices()->GetByIndex(device));
  if (!d) return L"(no network device)";
  auto* u = dynamic_cast<IIOUnit*>(d->GetIOUnits()->GetByIndex(unit));
  return u ? u->GetLabelText() : L"(no unit)";
}

std::vector<QrbTest::TUnitRecord> Units(IMPProject* project, std::uint32_t device) {
  return QrbTest::UnitRecords(
      dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(device)));
}

}  // namespace

// ---- round trips

TEST(ProjectManager, SavedProjectOpensEqualInTheBinaryAndTheJSONForm) {
  ManagerScope s;
  const std::wstring binary = s.File("Show.qp9");
  const std::wstring json = s.File("Show.json");
  const std::vector<QrbTest::TUnitRecord> written = Units(s.Project(), 1);
  ASSERT_GE(written.size(), 6u);
  ASSERT_EQ(written[2].label.rfind(L"Rack 2 ", 0), 0u);
  ASSERT_TRUE(s.manager.SaveProject(binary, false, false));
  ASSERT_TRUE(s.manager.SaveProjectJSON(json, true, true));
  EXPECT_EQ(s.manager.GetFileName(), binary);
  EXPECT_FALSE(s.manager.IsModified());

  for (bool asJSON : {false, true}) {
    std::unique_ptr<TMPProject> back = ReadBack(asJSON ? json : binary, asJSON);
    EXPECT_EQ(back->GetPropertyText(L"UserNote", nullptr, L""), L"Monitor mix for the east hall");
    ASSERT_EQ(back->GetNetDevices()->Size(), 2u) << asJSON;
    EXPECT_EQ(UnitLabel(back.get(), 1, 2), written[2].label);
    // The JSON form carries no block IDs, but a unit keeps its number with its values.
    EXPECT_EQ(Units(back.get(), 1), written) << asJSON;
  }

  IMPProject* before = s.Project();
  ASSERT_TRUE(s.Open(binary));
  EXPECT_NE(s.Project(), before);
  EXPECT_EQ(s.Note(), L"Monitor mix for the east hall");
  EXPECT_EQ(UnitLabel(s.Project(), 1, 2), written[2].label);
  EXPECT_EQ(Units(s.Project(), 1), written);
  EXPECT_EQ(s.Project()->AsMPO()->AsBO()->GetID(), BID_Project_Active);
  EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
  EXPECT_EQ(s.manager.GetFileName(), binary);
  EXPECT_EQ(s.manager.GetFileVersion(), kProgramVersion);
  EXPECT_EQ(s.manager.GetProjectFileType(), PFT_PROJECT);
  EXPECT_FALSE(s.manager.IsOpenInProgress());
}

TEST(ProjectManager, OlderProjectKindOpensAsCurrentProjectWithTheCurrentExtension) {
  ManagerScope s;
  const std::wstring old = s.File("Old.qp8");
  {
    Platform::MemoryStream stream;
    Bo_ns::TBinaryFilter32 filter(&stream, 0x42, s.manager.GetVersionRecord());
    ASSERT_LT(filter.Write(L"QP8A", s.Project()->AsMPO()->AsBO()), 999);
    stream.SaveToFile(Platform::ToUtf8(old));
  }
  ASSERT_TRUE(s.Open(old));
  EXPECT_EQ(s.manager.GetProjectFileType(), PFT_PROJECT);
  EXPECT_EQ(s.manager.GetFileName(), s.File("Old.qp9"));
}

// ---- damaged files

TEST(ProjectManager, EveryByteFlipAndEveryCutIsRefusedAndTheActiveProjectStays) {
  ManagerScope s;
  const std::wstring good = s.File("Good.qp9");
  ASSERT_TRUE(s.manager.SaveProject(good, false, true));
  const std::string bytes = Bytes(Platform::ToUtf8(good));
  ASSERT_GT(bytes.size(), 40u);
  IMPProject* active = s.Project();
  const std::wstring bad = s.File("Bad.qp9");
  // Each damaged copy is made as it is tried: all of them at once would hold the file's size
  // squared in memory.
  std::size_t accepted = 0;
  auto tryOpen = [&](const std::string& file) {
    WriteBytes(Platform::ToUtf8(bad), file);
    if (s.manager.BeginOpenProject(bad, Bo_ns::TBlockFilterProgress{})) ++accepted;
    s.manager.DiscardOpenProject();
  };
  std::string flipped = bytes;
  for (std::size_t i : QrbTest::SweepPositions(bytes.size())) {
    flipped[i] = static_cast<char>(bytes[i] ^ 0x5A);
    tryOpen(flipped);
    flipped[i] = bytes[i];
  }
  for (std::size_t n : QrbTest::SweepPositions(bytes.size())) tryOpen(bytes.substr(0, n));
  EXPECT_EQ(accepted, 0u);
  EXPECT_EQ(s.Project(), active);
  EXPECT_EQ(s.Note(), L"Monitor mix for the east hall");
  EXPECT_EQ(s.manager.GetFileName(), good);
  EXPECT_EQ(s.Project()->AsMPO()->AsBO()->GetID(), BID_Project_Active);
  EXPECT_FALSE(s.manager.IsOpenInProgress());
}

TEST(ProjectManager, CRCErrorShowsItsMessageAndNoLaterSaveTouchesTheUnreadableFile) {
  ManagerScope s;
  const std::wstring good = s.File("Good.qp9");
  ASSERT_TRUE(s.manager.SaveProject(good, false, true));
  std::string bytes = Bytes(Platform::ToUtf8(good));
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
  const std::wstring bad = s.File("Bad.qp9");
  WriteBytes(Platform::ToUtf8(bad), bytes);

  EXPECT_FALSE(s.manager.BeginOpenProject(bad, Bo_ns::TBlockFilterProgress{}));
  s.manager.DiscardOpenProject();
  ASSERT_FALSE(s.presenter.boxes.empty());
  EXPECT_EQ(s.presenter.boxes.back().code, 0xA1020006u);
  EXPECT_NE(s.presenter.boxes.back().text.find(L"Could not open project because of CRC error!"),
            std::wstring::npos);

  // The manager still names the file it had; saving and auto-saving go there.
  EXPECT_EQ(s.manager.GetFileName(), good);
  s.SetNote(L"after the failed open");
  EXPECT_TRUE(s.manager.AutoSave(1));
  EXPECT_EQ(Bytes(Platform::ToUtf8(bad)), bytes);
  EXPECT_EQ(ReadBack(good, false)->GetPropertyText(L"UserNote", nullptr, L""),
            L"after the failed open");
}

TEST(ProjectManager, RefusedOpensChangeNothingAndSayWhy) {
  ManagerScope s;
  const std::wstring other = s.File("Database.qhi");
  // Appended, not added: g++ 12 takes the sum of two temporaries for an overrun.
  std::string database("HWI\0", 4);
  database.append(60, '\x11');
  WriteBytes(Platform::ToUtf8(other), database);
  IMPProject* active = s.Project();
  EXPECT_FALSE(s.manager.BeginOpenProject(other, Bo_ns::TBlockFilterProgress{}));
  EXPECT_NE(s.presenter.boxes.back().text.find(L"Could not open project because of CRC error!"),
            std::wstring::npos);
  s.manager.DiscardOpenProject();

  const std::wstring good = s.File("Good.qp9");
  ASSERT_TRUE(s.manager.SaveProject(good, false, true));
  const auto lines = QrbTest::CaptureLog([&] {
    EXPECT_FALSE(s.manager.BeginOpenProject(s.File("Missing.qp9"), {}));
    EXPECT_TRUE(s.manager.BeginOpenProject(good, {}));
    EXPECT_FALSE(s.manager.BeginOpenProject(good, {}));
  });
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"Files does not exist!"));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"File open already in progress!"));
  s.manager.DiscardOpenProject();
  EXPECT_EQ(s.Project(), active);
  EXPECT_FALSE(s.Project()->AsIR()->IsNoIDCheck());
}

TEST(ProjectManager, NewerReadableFileWarnsAfterActivation) {
  ManagerScope s;
  const std::wstring newer = s.File("Newer.qp9");
  ASSERT_TRUE(SaveAsVersion(newer, 0x09030000));
  ASSERT_TRUE(s.Open(newer));
  EXPECT_TRUE(s.presenter.Showed(0x21020004));
}

// ---- backups

// The project's file holds "project" and its numbered backups the given texts, newest first;
// answers the backup folder.
fs::path FileWithBackups(ManagerScope& s, const std::wstring& file,
                         const std::vector<std::string>& backups) {
  const fs::path folder = s.scratch.Path() / "Backup";
  fs::create_directories(folder);
  WriteBytes(Platform::ToUtf8(file), "project");
  for (std::size_t n = 0; n < backups.size(); ++n)
    WriteBytes(folder / ("P.qp9." + std::to_string(n + 1)), backups[n]);
  s.manager.SetFileName(file);
  return folder;
}

TEST(ProjectManager, BackupLevelsRotateTheNumberedBackups) {
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  const fs::path backup = FileWithBackups(s, file, {"one", "two"});
  s.manager.SetVersion(kProgramVersion);  // no versioned backup
  s.manager.SetBackupLevels(3);
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  EXPECT_EQ(Bytes(backup / "P.qp9.3"), "two");
  EXPECT_EQ(Bytes(backup / "P.qp9.2"), "one");
  EXPECT_EQ(Bytes(backup / "P.qp9.1"), "project");
  EXPECT_EQ(ReadBack(file, false)->GetPropertyText(L"UserNote", nullptr, L""),
            L"Monitor mix for the east hall");

  // With backup levels 0 the file is replaced and the backups stay as they are.
  s.manager.SetBackupLevels(0);
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  EXPECT_EQ(Bytes(backup / "P.qp9.1"), "project");
  EXPECT_FALSE(fs::exists(backup / "P.qp9.4"));

  s.manager.SetBackupLevels(25);
  EXPECT_EQ(s.manager.GetBackupLevels(), 20u);
}

TEST(ProjectManager, FailedWriteLeavesTheFileAndItsBackupsAsTheyWere) {
  for (TFault fault : {TFault::FullDisk, TFault::ReadOnlyFolder, TFault::RenameRefused}) {
    const bool failWrite = fault != TFault::RenameRefused;
    ManagerScope s;
    const std::wstring file = s.File("P.qp9");
    const fs::path backup = FileWithBackups(s, file, {"one"});
    s.manager.SetBackupLevels(2);
    s.SetNote(L"unsaved edit");
    TFailingTarget target;
    target.fault = fault;
    s.manager.SetSaveTarget(&target);
    const auto lines =
        QrbTest::CaptureLog([&] { EXPECT_FALSE(s.manager.SaveProject(file, false, false)); });
    EXPECT_TRUE(QrbTest::AnyContains(lines, L"Could not save project:")) << failWrite;
    EXPECT_EQ(Bytes(Platform::ToUtf8(file)), "project") << failWrite;
    EXPECT_EQ(Bytes(backup / "P.qp9.1"), "one") << failWrite;
    EXPECT_FALSE(fs::exists(backup / "P.qp9.2"));
    for (const auto& entry : fs::directory_iterator(backup))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_TRUE(s.manager.IsModified());
    // No half-written temporary file is left beside the project.
    for (const auto& entry : fs::directory_iterator(s.scratch.Path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    s.manager.SetSaveTarget(nullptr);
    EXPECT_TRUE(s.manager.SaveProject(file, false, false));
  }
}

TEST(ProjectManager, OlderFileIsCopiedToItsVersionedBackupOnTheFirstSaveOnly) {
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(SaveAsVersion(file, 0x09000200));
  ASSERT_TRUE(s.Open(file));
  EXPECT_EQ(s.manager.GetFileVersion(), 0x09000200u);
  const fs::path versioned = s.scratch.Path() / "Backup" / "Backup_MP8Version_9-0-2_P.qp9";
  const std::string original = Bytes(Platform::ToUtf8(file));
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  ASSERT_TRUE(fs::exists(versioned));
  EXPECT_EQ(Bytes(versioned), original);
  fs::remove(versioned);
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  EXPECT_FALSE(fs::exists(versioned));
}

TEST(ProjectManager, SavingWithoutFolderUsesTheTitleWithoutNumberedBackups) {
  ManagerScope s;
  const fs::path cwd = fs::current_path();
  fs::current_path(s.scratch.Path());
  s.Project()->AsMPO()->AsPM()->SetPropertyText(L"Title", L"Festival");
  s.manager.SetBackupLevels(3);
  const bool saved = s.manager.SaveProject(L"Anything", false, false);
  fs::current_path(cwd);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(fs::exists(s.scratch.Path() / "Festival.qp9"));
  EXPECT_FALSE(fs::exists(s.scratch.Path() / "Backup" / "Festival.qp9.1"));
}

// ---- auto-save and recovery files

TEST(ProjectManager, RecoveryAutoSaveKeepsTheProjectsFileAndIsDeletedByTheNextSave) {
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  s.SetNote(L"recover me");
  const std::wstring recovery = s.manager.GetRecoveryFileName(file);
  EXPECT_EQ(recovery, s.scratch.WPath() + L"/Backup/Recover_MP8Version_9-2-1_P.qp9");

  EXPECT_TRUE(s.manager.AutoSave(2));
  EXPECT_TRUE(fs::exists(Platform::ToUtf8(recovery)));
  EXPECT_EQ(s.manager.GetFileName(), file);
  EXPECT_TRUE(s.manager.IsModified());
  EXPECT_EQ(s.manager.GetSaveMode(), 0);
  EXPECT_EQ(ReadBack(file, false)->GetPropertyText(L"UserNote", nullptr, L""),
            L"Monitor mix for the east hall");
  // Nothing changed since: no write.
  EXPECT_FALSE(s.manager.AutoSave(2));

  // What the open command compares before it offers the recovery file: its header is no older
  // than the project file's.
  Bo_ns::TBigBinStreamHeader project, recovered;
  ASSERT_TRUE(Bo_ns::CheckStreamFile(project, file));
  ASSERT_TRUE(Bo_ns::CheckStreamFile(recovered, recovery));
  EXPECT_GE(recovered.header.writeTime, project.header.writeTime);
  EXPECT_EQ(recovered.header.fileVersion, kProgramVersion);

  // The recovery file is a project file of its own that opens like one.
  {
    // A second manager in the same model; its open leaves the first one's project alone.
    TMPProjectManager other(false);
    other.SetVersion(kProgramVersion);
    ASSERT_TRUE(other.BeginOpenProject(recovery, Bo_ns::TBlockFilterProgress{}));
    other.FinishOpenProject(0);
    EXPECT_EQ(other.GetActiveProject()->AsMPO()->AsPM()->GetPropertyText(L"UserNote", nullptr, L""),
              L"recover me");
  }

  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  EXPECT_FALSE(fs::exists(Platform::ToUtf8(recovery)));
}

TEST(ProjectManager, RecoveryOfANeverSavedProjectIsNamedAfterItsTitle) {
  ManagerScope s;
  s.manager.SetBackupDir(s.File("Recover"));
  s.SetNote(L"first edit");
  EXPECT_TRUE(s.manager.AutoSave(2));
  EXPECT_TRUE(
      fs::exists(s.scratch.Path() / "Recover" / "Recover_MP8Version_9-2-1_New Project.qp9"));
  EXPECT_FALSE(s.manager.HasFileDirectory());
  EXPECT_TRUE(s.manager.IsModified());
  // Mode 1 needs a file of the project's own.
  s.SetNote(L"second edit");
  EXPECT_FALSE(s.manager.AutoSave(1));
}

TEST(ProjectManager, ProjectFileAutoSaveSavesWithBackupsLikeTheUser) {
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  s.manager.SetBackupLevels(1);
  s.SetNote(L"auto");
  EXPECT_TRUE(s.manager.AutoSave(1));
  EXPECT_FALSE(s.manager.IsModified());
  EXPECT_TRUE(fs::exists(s.scratch.Path() / "Backup" / "P.qp9.1"));
  EXPECT_EQ(ReadBack(file, false)->GetPropertyText(L"UserNote", nullptr, L""), L"auto");
}

TEST(ProjectManager, AutoSaveFromATimerThreadAndEditsOnTheMainThreadTakeTurns) {
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  std::atomic<bool> stop{false};
  std::thread timer([&] {
    while (!stop) {
      s.manager.AutoSave(2);
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 20; ++i) {
    s.manager.SetModified();
    EXPECT_TRUE(s.manager.SaveProject(file, false, false));
  }
  stop = true;
  timer.join();
  EXPECT_FALSE(s.manager.IsOpenInProgress());
  EXPECT_EQ(ReadBack(file, false)->GetNetDevices()->Size(), 2u);
}

TEST(ProjectManager, AnAutoSaveDuringEditsWithUndoSavesAStateTheEditsPassedThrough) {
  // Each edit gives the project a new note in one undo step, and every third one is undone; a
  // timer thread auto-saves meanwhile. Every saved file opens and holds a note the project held.
  // The edits go through SetPropertyValue, which takes the object's and the property table's
  // locks.
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  const auto note = [](IMPProject* project) {
    return project->AsMPO()->AsPM()->GetPropertyText(L"UserNote", nullptr, L"");
  };
  std::set<std::wstring> states{note(s.Project())};
  std::atomic<bool> stop{false};
  std::vector<std::wstring> saved;
  std::thread timer([&] {
    while (!stop) {
      if (s.manager.AutoSave(1)) {
        const std::wstring copy = file + L"." + std::to_wstring(saved.size());
        fs::copy_file(fs::path(Platform::ToUtf8(file)), fs::path(Platform::ToUtf8(copy)),
                      fs::copy_options::overwrite_existing);
        saved.push_back(copy);
      }
      std::this_thread::yield();
    }
  });
  for (int i = 1; i <= 30; ++i) {
    undo->BeginEdit();
    s.Project()->AsMPO()->AsPM()->SetPropertyValue(
        L"UserNote", Bo_ns::TQRBPropertyData(L"Note " + std::to_wstring(i)));
    states.insert(note(s.Project()));
    undo->EndEdit(L"Note");
    s.manager.SetModified();
    if (i % 3 == 0) {
      undo->Undo();
      states.insert(note(s.Project()));
      s.manager.SetModified();
    }
    std::this_thread::yield();
  }
  // The last state is saved as well.
  while (s.manager.IsAutoSavePending()) std::this_thread::yield();
  stop = true;
  timer.join();
  ASSERT_FALSE(saved.empty());
  for (const std::wstring& copy : saved) {
    const std::wstring held = note(ReadBack(copy, false).get());
    EXPECT_EQ(states.count(held), 1u) << Platform::ToUtf8(held);
  }
  EXPECT_EQ(note(ReadBack(saved.back(), false).get()), note(s.Project()));
}

TEST(ProjectManager, AChangeOnAnotherThreadJoinsNoUndoStepOpenOnTheMainThread) {
  // A step holds the changes of the thread that opened it: an auto-save's record of itself
  // (the last editor, the history entry) made on a timer thread is no part of the user's edit.
  ManagerScope s;
  Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  Bo_ns::IQRBPropertyManager* project = s.Project()->AsMPO()->AsPM();
  const auto recordsOfAnEdit = [&](bool otherThread) {
    undo->BeginEdit();
    project->SetPropertyText(L"UserNote", otherThread ? L"With a title" : L"Alone");
    if (otherThread)
      std::thread([&] { project->SetPropertyText(L"Title", L"From the timer"); }).join();
    undo->EndEdit(L"Note");
    Bo_ns::TUndoStep* step = undo->GetLastUndoStep();
    return step ? step->GetRecordCount() : -1;
  };
  const std::int32_t alone = recordsOfAnEdit(false);
  ASSERT_GT(alone, 0);
  EXPECT_EQ(recordsOfAnEdit(true), alone);
  EXPECT_EQ(project->GetPropertyText(L"Title", nullptr, L""), L"From the timer");
  undo->Undo();
  EXPECT_EQ(s.Note(), L"Alone");
}

namespace {

// The message of the newest history entry: a save records there the name it was saved under.
std::wstring LastHistoryMessage(IMPProject* project) {
  Bo_ns::IBOBaseVector* items = project->GetHistoryItems();
  const std::uint32_t count = items ? items->Size() : 0;
  auto* last = count ? dynamic_cast<IMPObject*>(items->GetByIndex(count - 1)) : nullptr;
  return last ? last->AsPM()->GetPropertyText(L"Message", nullptr, L"") : L"<none>";
}

std::int16_t WriteDirectly(IMPProject* project) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = kProgramVersion;
  return Bo_ns::TBinaryFilter32(&stream, 0x42, &versions).Write(L"QP9", project->AsMPO()->AsBO());
}

}  // namespace

TEST(ProjectManager, ASaveRecordsTheFileTheManagerHoldsOrElseTheProjectsTitle) {
  ManagerScope s;
  const auto recorded = [&](const std::wstring& name) {
    return LastHistoryMessage(s.Project()).find(L" as '" + name + L"'") != std::wstring::npos;
  };
  // A new project has no file yet: a save names the title the project has at that moment.
  s.Project()->AsMPO()->AsPM()->SetPropertyText(L"Title", L"East Hall");
  ASSERT_LT(WriteDirectly(s.Project()), 999);
  EXPECT_TRUE(recorded(L"East Hall")) << LastHistoryMessage(s.Project());

  // The first save names what the project was before it; the next one the file it went to.
  const std::wstring file = s.File("Hall.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  EXPECT_TRUE(recorded(L"East Hall")) << LastHistoryMessage(s.Project());
  s.SetNote(L"second");
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  EXPECT_TRUE(recorded(file)) << LastHistoryMessage(s.Project());

  const std::wstring other = s.File("Other.qp9");
  s.manager.SetFileName(other);
  ASSERT_LT(WriteDirectly(s.Project()), 999);
  EXPECT_TRUE(recorded(other)) << LastHistoryMessage(s.Project());

  // An opened project names the file it came from.
  ASSERT_TRUE(s.Open(file));
  ASSERT_LT(WriteDirectly(s.Project()), 999);
  EXPECT_TRUE(recorded(file)) << LastHistoryMessage(s.Project());
}

TEST(ProjectManager, AWriteOfTheProjectOnAnotherThreadWhileTheManagerSavesItNeverDeadlocks) {
  // The writer holds the project's lock when it records the save, the manager's save holds the
  // manager's lock when it locks the project: the record must not need the manager's lock.
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  IMPProject* project = s.Project();
  std::atomic<bool> stop{false};
  std::atomic<int> failedWrites{0};
  std::thread writer([&] {
    while (!stop) {
      if (WriteDirectly(project) >= 999) ++failedWrites;
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(s.manager.SaveProject(file, false, true));
  stop = true;
  writer.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(ReadBack(file, false)->GetNetDevices()->Size(), 2u);
}

TEST(ProjectManager, JSONAndSavingOfOtherFileTypesAreRefused) {
  ManagerScope s;
  s.manager.NewProject(8);
  EXPECT_EQ(s.manager.GetProjectFileType(), PFT_CORE_CONFIG);
  EXPECT_FALSE(s.manager.SaveProjectJSON(s.File("Core.json"), false, false));
  EXPECT_FALSE(fs::exists(s.scratch.Path() / "Core.json"));

  // Asked before saving: No cancels in ordinary use, Yes makes it a project file.
  s.presenter.answers[0xA102002D] = Qrbinfo_ns::kAnswerNo;
  EXPECT_FALSE(s.manager.ConfirmProjectFileType());
  s.presenter.answers[0xA102002D] = Qrbinfo_ns::kAnswerYes;
  EXPECT_TRUE(s.manager.ConfirmProjectFileType());
  EXPECT_EQ(s.manager.GetProjectFileType(), PFT_PROJECT);
}

// ---- lifecycle

TEST(ProjectManager, EventsAndFlagsFollowTheProjectsWay) {
  ManagerScope s;
  std::vector<int> events;
  TMPProjectEventHandler handler{[](void* data, IMPProjectManager*, std::int32_t code) {
                                   static_cast<std::vector<int>*>(data)->push_back(code);
                                 },
                                 &events};
  EXPECT_TRUE(s.manager.SetEventHandler(handler));
  EXPECT_FALSE(s.manager.SetEventHandler(handler));
  s.manager.NewProject(0);
  EXPECT_EQ(events, (std::vector<int>{7, 5, 1, 2, 3, 4, 6}));
  EXPECT_TRUE(s.manager.IsProjectAvailable());
  EXPECT_TRUE(s.manager.IsIdle());
  EXPECT_EQ(s.manager.GetFileName(), L"New Project");
  EXPECT_FALSE(s.manager.IsModified());

  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  events.clear();
  ASSERT_TRUE(s.Open(file));
  EXPECT_EQ(events, (std::vector<int>{8, 9, 5, 1, 2, 3, 4, 6}));
  events.clear();
  s.manager.CloseProject();
  EXPECT_EQ(events, (std::vector<int>{1, 2}));
  EXPECT_FALSE(s.manager.IsProjectAvailable());
  EXPECT_EQ(s.manager.GetActiveProject(), nullptr);
  s.manager.SetEventHandler(TMPProjectEventHandler{});
  EXPECT_EQ(events.back(), 10);
}

TEST(ProjectManager, SubProjectsTakeTheFirstFreeIDFrom255) {
  ManagerScope s;
  IMPProject* first = s.manager.CreateSubProject();
  IMPProject* second = s.manager.CreateSubProject();
  IMPProject* third = s.manager.CreateSubProject();
  auto id = [](IMPProject* p) { return p->AsMPO()->AsBO()->GetID(); };
  EXPECT_EQ(id(first), 255u);
  EXPECT_EQ(id(second), 257u);  // past the end of the walk, as the numbering has always done
  s.manager.DiscardOpenSubProject(first);
  EXPECT_EQ(s.manager.NextSubProjectID(), 255u);
  s.manager.DiscardOpenSubProject(third);
  IMPProject* again = s.manager.CreateSubProject();
  EXPECT_EQ(id(again), 255u);
  s.manager.DiscardOpenSubProject(second);
  s.manager.DiscardOpenSubProject(again);
  // With 255 and 257 in use the gap is taken.
  IMPProject* a = s.manager.CreateSubProject();
  IMPProject* b = s.manager.CreateSubProject();
  IMPProject* c = s.manager.CreateSubProject();
  EXPECT_EQ(id(a), 255u);
  EXPECT_EQ(id(b), 257u);
  EXPECT_EQ(id(c), 256u);
  // With 255 and 256 in use the walk runs to its end.
  s.manager.DiscardOpenSubProject(b);
  EXPECT_EQ(s.manager.NextSubProjectID(), 258u);
  s.manager.DiscardOpenSubProject(a);
  s.manager.DiscardOpenSubProject(c);
}

TEST(ProjectManager, NewerDataSetIsSelectedWithoutAQuestionInOrdinaryUse) {
  ManagerScope s(true);
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  s.database.newest = 0x09020007;
  ASSERT_TRUE(s.manager.BeginOpenProject(file, {}));
  EXPECT_TRUE(s.manager.FinishOpenProject(0));
  EXPECT_EQ(s.database.activeDataSet, 0x09020007u);
  EXPECT_FALSE(s.presenter.Showed(0x61020014));
  EXPECT_TRUE(s.manager.IsEditable());

  // An unofficial newest data set restricts the program in ordinary use.
  s.database.newest = 0x0902FFFF;
  s.manager.NewProject(0);
  EXPECT_TRUE(s.manager.IsRestricted());
  EXPECT_FALSE(s.manager.IsEditable());
  EXPECT_TRUE(s.presenter.Showed(0x21020035));
  // Nothing but the developer mode lifts it.
  EXPECT_FALSE(s.manager.SetRestricted(false));
  EXPECT_TRUE(s.manager.IsRestricted());
}

// ---- repairs, history entries and the device check

namespace {

// The project's extra data as far as the open pipeline uses it: the list the repairs go into.
class TResultExtraData : public TMPObject, public IExtraData {
 public:
  explicit TResultExtraData(Bo_ns::IBlockObject* parent) : TMPObject(parent, 7, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TResultExtraData"; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IQRBResultInfos* GetResultInfos() override { return &infos; }
  void AddResultInfo(std::uint8_t, std::int32_t, const std::wstring&) override { ++added; }
  std::uint32_t GetResultInfoCount() override { return infos.Size() + added; }
  Bo_ns::TQRBResultInfos infos{nullptr, 0, L"ResultInfo", 0};
  std::uint32_t added = 0;
};

Bo_ns::IBlockObject* MakeResultExtraData(Bo_ns::IBlockObject* project, std::uint32_t) {
  return new TResultExtraData(project);
}

struct ExtraDataScope {
  ExtraDataScope() { SetProjectChildFactory(TProjectChild::ExtraData, &MakeResultExtraData); }
  ~ExtraDataScope() { ResetProjectChildFactory(TProjectChild::ExtraData); }
};

TResultExtraData* ExtraOf(IMPProject* project) {
  return dynamic_cast<TResultExtraData*>(project ? project->GetExtraData() : nullptr);
}

}  // namespace

// An after-load step that leaves a device naming a serial protocol the database does not list:
// the validation of the open finds it and the repair follows.
struct TBreakDeviceAfterLoad : TALProcTarget {
  IMPProject* project = nullptr;
  static void Run(TALProcTarget* target) {
    auto* self = static_cast<TBreakDeviceAfterLoad*>(target);
    auto* device = dynamic_cast<IBaseDevice*>(self->project->GetNetDevices()->GetByIndex(0));
    if (device) device->AsMPO()->AsPM()->SetPropertyInt32(L"SerialProtoType", 77);
  }
};

TEST(ProjectManager, RepairsOfAnOpenGoIntoTheResultInfosAndAreReported) {
  ExtraDataScope extra;
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  TBreakDeviceAfterLoad breaker;
  ASSERT_TRUE(s.manager.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  breaker.project = s.manager.GetTempProject();
  ASSERT_NE(breaker.project, nullptr);
  breaker.project->AddAfterLoadProc(
      TALProcInfo{1, &TBreakDeviceAfterLoad::Run, &breaker, plsFixing});
  s.manager.FinishOpenProject(0);
  TResultExtraData* opened = ExtraOf(s.Project());
  ASSERT_NE(opened, nullptr);
  EXPECT_GE(opened->infos.Size(), 1u);
  EXPECT_TRUE(s.presenter.Showed(0x21020032));
  EXPECT_TRUE(s.Project()->AsMPO()->ValidData());

  // A valid project opens without a report.
  s.presenter.boxes.clear();
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  ASSERT_TRUE(s.Open(file));
  EXPECT_FALSE(s.presenter.Showed(0x21020032));
}

namespace {

// What a list of repairs records, one line each: severity, message and property.
std::vector<std::wstring> RepairRecords(Bo_ns::TQRBResultInfos& infos) {
  std::vector<std::wstring> records;
  auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(infos.GetVector());
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i)
    if (auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(vector->GetByIndex(i)))
      records.push_back(std::to_wstring(info->GetSeverity()) + L"|" + info->GetMessage(nullptr) +
                        L"|" + info->GetPropertyName());
  return records;
}

// Two devices broken after the read: the open repairs just the two values the validation found,
// with the records and the report a whole data-fix pass gives for the same faults.
struct TBreakBothDevicesAfterLoad : TALProcTarget {
  IMPProject* project = nullptr;
  static void Run(TALProcTarget* target) {
    auto* self = static_cast<TBreakBothDevicesAfterLoad*>(target);
    Break(self->project);
  }
  static void Break(IMPProject* project) {
    for (std::uint32_t i = 0; i < project->GetNetDevices()->Size(); ++i)
      if (auto* device = dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(i)))
        device->AsMPO()->AsPM()->SetPropertyInt32(L"SerialProtoType", 77);
  }
};

}  // namespace

TEST(ProjectManager, TheOpensRepairTakesWhatTheValidationFoundAndRecordsItAsAWholePassWould) {
  ExtraDataScope extra;
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  TBreakBothDevicesAfterLoad breaker;
  ASSERT_TRUE(s.manager.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  breaker.project = s.manager.GetTempProject();
  breaker.project->AddAfterLoadProc(
      TALProcInfo{1, &TBreakBothDevicesAfterLoad::Run, &breaker, plsFixing});
  s.manager.FinishOpenProject(0);
  TResultExtraData* opened = ExtraOf(s.Project());
  ASSERT_NE(opened, nullptr);
  const std::vector<std::wstring> records = RepairRecords(opened->infos);
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const std::wstring& record) {
                            return record.ends_with(L"|SERIALPROTOTYPE");
                          }),
            2);
  EXPECT_TRUE(s.presenter.Showed(0x21020032));
  EXPECT_TRUE(s.Project()->AsMPO()->ValidData());

  // Two equal trees with the same faults: the repair of what the validation found and the whole
  // pass repair the same values with the same records.
  TMPProjectManager other(false);
  other.SetVersion(kProgramVersion);
  ASSERT_TRUE(other.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  other.FinishOpenProject(0);
  ASSERT_TRUE(s.Open(file));
  for (IMPProject* project : {s.Project(), other.GetActiveProject()}) {
    TBreakBothDevicesAfterLoad::Break(project);
    EXPECT_FALSE(project->AsMPO()->ValidData());
  }
  Bo_ns::TQRBResultInfos found{nullptr, 0, L"ResultInfo", 0};
  Bo_ns::TQRBResultInfos whole{nullptr, 0, L"ResultInfo", 0};
  bool invalid = false;
  EXPECT_TRUE(FixFoundData(s.Project()->AsMPO(), &found, &invalid));
  EXPECT_TRUE(invalid);
  EXPECT_TRUE(other.GetActiveProject()->AsMPO()->FixData(&whole));
  EXPECT_EQ(RepairRecords(found).size(), 2u);
  EXPECT_EQ(RepairRecords(found), RepairRecords(whole));
  EXPECT_TRUE(s.Project()->AsMPO()->ValidData());
  EXPECT_TRUE(other.GetActiveProject()->AsMPO()->ValidData());

  // A valid tree: nothing found, nothing recorded.
  Bo_ns::TQRBResultInfos none{nullptr, 0, L"ResultInfo", 0};
  EXPECT_FALSE(FixFoundData(s.Project()->AsMPO(), &none, &invalid));
  EXPECT_FALSE(invalid);
  EXPECT_EQ(none.Size(), 0u);
}

namespace {

// Extra data that counts the projects alive, each holding one.
class TCountedExtraData : public TResultExtraData {
 public:
  explicit TCountedExtraData(Bo_ns::IBlockObject* parent) : TResultExtraData(parent) { ++alive; }
  ~TCountedExtraData() override { --alive; }
  static inline int alive = 0;
};

Bo_ns::IBlockObject* MakeCountedExtraData(Bo_ns::IBlockObject* project, std::uint32_t) {
  return new TCountedExtraData(project);
}

}  // namespace

// The project an open replaces is freed when the main thread's loop runs next, not inside the
// open; a manager that goes first frees it itself.
TEST(ProjectManager, TheReplacedProjectIsFreedByTheLoopAfterTheOpen) {
  SetProjectChildFactory(TProjectChild::ExtraData, &MakeCountedExtraData);
  {
    ManagerScope s;
    Platform::Dispatcher::Instance().ProcessPending();
    EXPECT_EQ(TCountedExtraData::alive, 1);
    const std::wstring file = s.File("P.qp9");
    ASSERT_TRUE(s.manager.SaveProject(file, false, false));
    ASSERT_TRUE(s.Open(file));
    EXPECT_EQ(TCountedExtraData::alive, 2);
    EXPECT_EQ(s.manager.GetActiveProject()->GetNetDevices()->Size(), 2u);
    Platform::Dispatcher::Instance().ProcessPending();
    EXPECT_EQ(TCountedExtraData::alive, 1);
    ASSERT_TRUE(s.Open(file));
    ASSERT_TRUE(s.Open(file));  // the one retired before goes now
    EXPECT_EQ(TCountedExtraData::alive, 2);
    {
      // A loop run inside a locked operation (an open's progress shows) leaves it for the next
      // round: freeing it there would take its locks under the operation's.
      Qrbutil_ns::TBAutoLock held(s.manager.GetActiveProject()->GetNetDevices()->GetSyncObject(),
                                  false, "test");
      Platform::Dispatcher::Instance().ProcessPending();
      EXPECT_EQ(TCountedExtraData::alive, 2);
    }
    Platform::Dispatcher::Instance().ProcessPending();
    EXPECT_EQ(TCountedExtraData::alive, 1);
  }
  EXPECT_EQ(TCountedExtraData::alive, 0);
  ResetProjectChildFactory(TProjectChild::ExtraData);
  Platform::Dispatcher::Instance().ProcessPending();
}

// The installer service as far as a base-configuration load asks it: the bytes of one item.
class TBaseConfigItemInstaller : public Inst_ns::TQRBInstaller {
 public:
  bool CopyItemData(std::uint32_t id, Platform::Stream* stream) override {
    if (id != itemID || !stream) return false;
    stream->Write(bytes.data(), bytes.size());
    return true;
  }
  std::uint32_t itemID = 0;
  std::string bytes;
};

// A base configuration loaded into a device repairs the active project afterwards; its repairs
// go into the project's result infos.
TEST(ProjectManager, ABaseConfigurationLoadReportsTheProjectsRepairsInItsResultInfos) {
  ExtraDataScope extra;
  ManagerScope s;
  Qrbapp::TQRBAppBase app;
  TBaseConfigItemInstaller installer;
  Qrbapp::TQRBAppServiceInfo info;
  info.name = L"QRBInstaller";
  info.service = &installer;
  info.interfaceID = Inst_ns::IQRBInstaller::GetServiceID();
  app.AddService(info);
  auto* first = dynamic_cast<IBaseDevice*>(s.Project()->GetNetDevices()->GetByIndex(0));
  auto* second = dynamic_cast<IBaseDevice*>(s.Project()->GetNetDevices()->GetByIndex(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::wstring file = s.File("Base.bcp");
  ASSERT_TRUE(s.manager.DoSaveBaseConfig(file, true, true, Bo_ns::TBlockFilterProgress{}));
  installer.itemID = 0x65;
  installer.bytes = QrbTest::ReadWholeFile(std::filesystem::path(Platform::ToUtf8(file)));
  ASSERT_FALSE(installer.bytes.empty());
  second->AsMPO()->AsPM()->SetPropertyInt32(L"SerialProtoType", 77);
  ASSERT_FALSE(s.Project()->AsMPO()->ValidData());
  EXPECT_TRUE(s.manager.LoadBaseConfig(first->AsMPO()->AsBO()->GetID(), first,
                                       Bo_ns::TBlockFilterProgress{}, 0x65));
  TResultExtraData* infos = ExtraOf(s.Project());
  ASSERT_NE(infos, nullptr);
  EXPECT_GE(infos->infos.Size(), 1u);
  EXPECT_TRUE(s.Project()->AsMPO()->ValidData());
}

// The replace repairs the whole project after it took the device in; its repairs go into the
// project's result infos too.
TEST(ProjectManager, AReplacedDeviceReportsTheProjectsRepairsInItsResultInfos) {
  ExtraDataScope extra;
  ManagerScope s;
  auto* first = dynamic_cast<IBaseDevice*>(s.Project()->GetNetDevices()->GetByIndex(0));
  auto* second = dynamic_cast<IBaseDevice*>(s.Project()->GetNetDevices()->GetByIndex(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::wstring file = s.File("Rack2.qx9");
  ASSERT_TRUE(s.manager.ExportDevice(second, file));
  second->AsMPO()->AsPM()->SetPropertyInt32(L"SerialProtoType", 77);
  ASSERT_FALSE(s.Project()->AsMPO()->ValidData());
  s.presenter.answers[0x6102000D] = Qrbinfo_ns::kAnswerYes;
  EXPECT_TRUE(s.manager.ImportDevice(first, file));
  TResultExtraData* infos = ExtraOf(s.Project());
  ASSERT_NE(infos, nullptr);
  EXPECT_GE(infos->infos.Size(), 1u);
  EXPECT_TRUE(s.Project()->AsMPO()->ValidData());
}

TEST(ProjectManager, HistoryEntriesCarryTheManagersVersionAndOnlyASaveAddsOne) {
  ManagerScope s;
  SetMPProgramVersion(0);
  const std::wstring file = s.File("P.qp9");
  ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  Bo_ns::IBOBaseVector* items = s.Project()->GetHistoryItems();
  ASSERT_NE(items, nullptr);
  ASSERT_GE(items->Size(), 1u);
  auto* last = dynamic_cast<IMPObject*>(items->GetByIndex(items->Size() - 1));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->AsPM()->GetPropertyUInt32(L"MPVersion"), kProgramVersion);
  const std::wstring message = last->AsPM()->GetPropertyText(L"Message", nullptr, L"");
  EXPECT_NE(message.find(L"Saved with Mixplan V9.2.1.0"), std::wstring::npos)
      << Platform::ToUtf8(message);

  // An undo snapshot of the whole project is no save, also with edits since the save.
  Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();
  undo->BeginEdit();
  s.Project()->AsMPO()->AsPM()->SetPropertyText(L"UserNote", L"edited");
  undo->EndEdit(L"Edit the note");
  const std::uint32_t before = items->Size();
  undo->BeginEdit();
  undo->SaveObject(s.Project()->AsMPO()->AsBO(), L"Snapshot", L"", L"");
  s.Project()->AsMPO()->AsPM()->SetPropertyText(L"UserNote", L"after the snapshot");
  undo->EndEdit(L"Snapshot");
  EXPECT_EQ(s.Project()->GetHistoryItems()->Size(), before);
  undo->Undo();
  EXPECT_EQ(s.Note(), L"edited");
  EXPECT_EQ(s.Project()->GetHistoryItems()->Size(), before);
  SetMPProgramVersion(kProgramVersion);
}

TEST(ProjectManager, CheckAllDevicesOrsEveryDevicesOwnCheck) {
  ManagerScope s;
  EXPECT_TRUE(s.manager.CheckAllDevices());
  ASSERT_TRUE(s.manager.NewProject(0));
  EXPECT_FALSE(s.manager.CheckAllDevices());
}

// ---- files that must not be lost or torn

TEST(ProjectManager, RefusedRenamesOfTheFileKeepEveryBackupOfTheEarlierSaves) {
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  const fs::path backup = s.scratch.Path() / "Backup";
  s.manager.SetBackupLevels(3);
  for (const wchar_t* version : {L"V1", L"V2", L"V3", L"V4"}) {
    s.SetNote(version);
    ASSERT_TRUE(s.manager.SaveProject(file, false, false));
  }
  const std::string v4 = Bytes(Platform::ToUtf8(file));
  const std::string v3 = Bytes(backup / "P.qp9.1");
  const std::string v2 = Bytes(backup / "P.qp9.2");
  const std::string v1 = Bytes(backup / "P.qp9.3");
  EXPECT_NE(v3, v2);
  TFailingTarget target;
  target.fault = TFault::RenameRefused;
  s.manager.SetSaveTarget(&target);
  for (int i = 0; i < 3; ++i) {
    s.SetNote(L"refused");
    EXPECT_FALSE(s.manager.SaveProject(file, false, false));
  }
  s.manager.SetSaveTarget(nullptr);
  EXPECT_EQ(Bytes(Platform::ToUtf8(file)), v4);
  EXPECT_EQ(Bytes(backup / "P.qp9.1"), v3);
  EXPECT_EQ(Bytes(backup / "P.qp9.2"), v2);
  EXPECT_EQ(Bytes(backup / "P.qp9.3"), v1);
  EXPECT_EQ(ReadBack(file, false)->GetPropertyText(L"UserNote", nullptr, L""), L"V4");
}

namespace {

// Refuses to rename anything onto the oldest numbered backup.
class TRefuseOldestBackup : public IMPSaveTarget {
 public:
  bool Rename(const std::wstring& from, const std::wstring& to, std::wstring& errorText) override {
    if (to.size() > 2 && to.compare(to.size() - 2, 2, L".3") == 0) {
      errorText = L"Permission denied";
      return false;
    }
    return IMPSaveTarget::Rename(from, to, errorText);
  }
};

}  // namespace

TEST(ProjectManager, ARefusedBackupRenameLosesNoBackupAndKeepsTheFormerFile) {
  ManagerScope s;
  const std::wstring file = s.File("P.qp9");
  const fs::path backup = FileWithBackups(s, file, {"one", "two", "three"});
  s.manager.SetBackupLevels(3);
  TRefuseOldestBackup target;
  s.manager.SetSaveTarget(&target);
  s.SetNote(L"new");
  EXPECT_TRUE(s.manager.SaveProject(file, false, false));
  s.manager.SetSaveTarget(nullptr);
  EXPECT_TRUE(s.presenter.Showed(0xA1020008));
  EXPECT_EQ(ReadBack(file, false)->GetPropertyText(L"UserNote", nullptr, L""), L"new");
  EXPECT_EQ(Bytes(backup / "P.qp9.1"), "one");
  EXPECT_EQ(Bytes(backup / "P.qp9.2"), "two");
  EXPECT_EQ(Bytes(backup / "P.qp9.3"), "three");
  // The former file waits beside them under its temporary name.
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(backup))
    if (entry.path().extension() == ".tmp") kept += Bytes(entry.path()) == "project";
  EXPECT_EQ(kept, 1);
}

TEST(ProjectManager, TheRecoveryFileOfANeverSavedProjectIsDeletedByItsFirstSave) {
  ManagerScope s;
  s.manager.SetBackupDir(s.File("Recover"));
  s.SetNote(L"first edit");
  ASSERT_TRUE(s.manager.AutoSave(2));
  const fs::path recovery =
      s.scratch.Path() / "Recover" / "Recover_MP8Version_9-2-1_New Project.qp9";
  ASSERT_TRUE(fs::exists(recovery));
  EXPECT_EQ(s.manager.GetRecoveryFileName(s.manager.GetFileName()),
            Platform::FromUtf8(recovery.string()));
  ASSERT_TRUE(s.manager.SaveProject(s.File("P.qp9"), false, false));
  EXPECT_FALSE(fs::exists(recovery));
}

TEST(ProjectManager, ASaveRemovesTheStaleTemporaryFilesOfItsNameOnly) {
  ManagerScope s;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const std::string alive = std::to_string(::getpid());
  const fs::path folder = s.scratch.Path();
  const fs::path stale = folder / (".P.qp9." + dead + "-0.tmp");
  const fs::path running = folder / (".P.qp9." + alive + "-77.tmp");
  const fs::path other = folder / (".Q.qp9." + dead + "-0.tmp");
  const fs::path odd = folder / (".P.qp9.x" + dead + "-0.tmp");
  for (const fs::path& path : {stale, running, other, odd}) WriteBytes(path, "torn");
  ASSERT_TRUE(s.manager.SaveProject(s.File("P.qp9"), false, true));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(odd));
}

namespace {

[[maybe_unused]] double ResidentBytesOfTheProcess() {
  long pages = 0;
  long resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

// A project of real sample units replaced by a new one: the block objects' pool gives the chunks
// that only the old project held back to the system, so that the next project starts small.
TEST(ProjectManager, AReplacedProjectGivesItsMemoryBackToTheSystem) {
#if defined(QRB_ASAN)
  GTEST_SKIP() << "the heap serves every block object under AddressSanitizer";
#else
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::IBaseDevice* device = s.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(device, nullptr);
  constexpr std::uint32_t kParts[] = {1101, 1102, 1201};
  for (int u = 0; u < 800; ++u)
    ASSERT_NE(device->InsertIOUnit(kParts[u % 3], 0, 0x3, 0xFFFFFFFF), nullptr) << u;
  const std::int64_t inUse = Bo_ns::BlockObjectPoolBytesInUse();
  const double resident = ResidentBytesOfTheProcess();
  ASSERT_TRUE(s.manager.NewProject(0));
  Platform::Dispatcher::Instance().ProcessPending();
  const std::int64_t freed = inUse - Bo_ns::BlockObjectPoolBytesInUse();
  ASSERT_GT(freed, std::int64_t{16} << 20);
  EXPECT_GT(resident - ResidentBytesOfTheProcess(), static_cast<double>(freed) / 2);
  // The new project builds on the chunks given back.
  device = s.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(device, nullptr);
  EXPECT_NE(device->InsertIOUnit(kParts[0], 0, 0x3, 0xFFFFFFFF), nullptr);
#endif
}

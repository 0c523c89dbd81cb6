// Writing the active project: the target name with its versioned and numbered backups, the
// atomic write of the binary and JSON forms, auto-save, the archive and the recovery files.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "QRBUtil/Util.h"
#include "QRBUtil/IQRBApp.h"

using Bo_ns::TBlockFilterProgress;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

namespace Mpd_ns {

namespace {

namespace fs = std::filesystem;
using namespace ProjectFiles;

// Adds block option bits for the length of a save and puts the former value back at the end, also
// when the save throws. The whole value is restored, so option changes made in between are lost.
class TSaveOptionScope {
 public:
  // saved_ reads the option through object_, which works because object_ is declared first and so
  // is initialised first.
  TSaveOptionScope(Bo_ns::IBlockObject* object, std::uint32_t addBits)
      : object_(object), saved_(object ? *object->GetBlockOptionRef() : 0) {
    if (object_) object_->SetBlockOption(saved_ | addBits);
  }
  ~TSaveOptionScope() {
    if (object_) object_->SetBlockOption(saved_);
  }
  TSaveOptionScope(const TSaveOptionScope&) = delete;
  TSaveOptionScope& operator=(const TSaveOptionScope&) = delete;

 private:
  Bo_ns::IBlockObject* object_;
  std::uint32_t saved_;
};

// Keeps the hard link of the file that is about to be replaced, or a copy where the backup
// folder lies on another file system, so the file itself stays until the new one replaces it.
bool KeepAsBackup(const std::wstring& source, const std::wstring& target) {
  // When CommitSave later renames the new file over the source name, this second name still leads
  // to the old content, without a byte being copied.
  if (::link(Platform::ToUtf8(source).c_str(), Platform::ToUtf8(target).c_str()) == 0) return true;
  return Qrbutil_ns::FileCopy(source, target);
}

// Flushes the folder itself, since a rename is lasting only once the folder's entry has reached
// the disk.
void SyncFolder(const std::wstring& folder) {
  const int fd = ::open(Platform::ToUtf8(folder.empty() ? L"." : folder).c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that can't be opened is passed over without an error, as the file is already in place
  // by then.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Shared by all managers in the process and raised atomically, so each temporary name is built
// with another number. CommitSave may take two in one save.
std::atomic<unsigned> saveTempCounter{0};

}  // namespace

// A configured folder wins; otherwise it is the folder "Backup" beside the file, so
// /work/plant.qp9 gives /work/Backup.
std::wstring TMPProjectManager::GetBackupDir(const std::wstring& fileName) {
  if (!backupDir_.empty()) return backupDir_;
  return PathText(NativePath(fileName).parent_path() / "Backup");
}

std::wstring TMPProjectManager::GetRecoveryFileName(const std::wstring& fileName) {
  // A never-saved project is named by its title, which has no extension; the writer adds
  // ".qp9", and so does the name that DeleteRecoveryFile looks for.
  std::wstring name = NameOf(fileName);
  if (!NativePath(name).has_extension()) name += L".qp9";
  // With no configured folder and program version 5.1.0, /work/plant.qp9 gives
  // /work/Backup/Recover_MP8Version_5-1-0_plant.qp9. The program version is part of the name, so a
  // recovery file written under another version is not found by this one.
  return Platform::FormatW(L"%s/Recover_MP8Version_%d-%d-%d_%s", GetBackupDir(fileName).c_str(),
                           VersionMajor(programVersion_), VersionMinor(programVersion_),
                           VersionPatch(programVersion_), name.c_str());
}

void TMPProjectManager::DeleteRecoveryFile(const std::wstring& fileName) {
  const std::wstring recovery = GetRecoveryFileName(fileName);
  if (FileExists(recovery)) {
    InfoFormatter().PrintMessage(0x2004, L"Found deletable Recovery(%s) file for project(%s)",
                                 recovery.c_str(), fileName.c_str());
    std::error_code ec;
    // The error code form keeps a failed removal from throwing; it only shows up as Success(0) in
    // the log.
    const bool removed = fs::remove(NativePath(recovery), ec);
    InfoFormatter().PrintMessage(0x2004, L"Delete Recovery(%s) : Success(%d)", recovery.c_str(),
                                 removed ? 1 : 0);
  } else {
    InfoFormatter().PrintMessage(0x2004, L"No Recovery file file for project(%s)",
                                 recovery.c_str());
  }
}

// Turns fileName into the name to be written and makes the version backup at once, but only plans
// the numbered backups. Those move in CommitSave, after the new file is in place. False means that
// the version backup failed and the save must not go on.
bool TMPProjectManager::CreateBackup(std::wstring& fileName, bool asCopy, bool& noBackup) {
  backupPlan_ = TBackupPlan{};
  // The name as the caller gave it, kept because fileName is changed below while the backups
  // concern the file that is there now.
  const std::wstring passed = fileName;
  // A project without a folder has no former file to number, so it goes by its title and without
  // numbered backups.
  if (!noBackup && !HasFolder(fileName)) {
    fileName = ProjectTitle(activeProject_);
    noBackup = true;
  }
  fileName = Expanded(fileName);
  std::wstring folder = GetBackupDir(fileName);
  std::error_code ec;
  // If the backup folder neither exists nor can be made, the backups go beside the project file.
  if (!fs::is_directory(NativePath(folder), ec) && !fs::create_directories(NativePath(folder), ec))
    folder = FolderOf(fileName);

  const std::uint32_t oldHWVersion = activeProject_ ? activeProject_->GetOldHWInfoVersion() : 0;
  // Bit 0x40 is left out on both sides, so versions that differ only in that bit count as equal
  // and cause no backup. noBackup and asCopy have no say in this one.
  if ((oldHWVersion != 0 || (fileVersion_ & ~0x40u) < (programVersion_ & ~0x40u)) &&
      FileExists(passed)) {
    std::wstring prefix;
    if (oldHWVersion != 0)
      prefix =
          Platform::FormatW(L"HWDB%d-%d-%d_", VersionMajor(oldHWVersion),
                            VersionMinor(oldHWVersion), static_cast<int>(oldHWVersion & 0xFFFF));
    // For plant.qp9 of version 5.1.0 with an old hardware version 2.3.7, the name is
    // Backup_MP8Version_5-1-0_HWDB2-3-7_plant.qp9.
    const std::wstring backup =
        Platform::FormatW(L"%s/Backup_MP8Version_%d-%d-%d_%s%s", folder.c_str(),
                          VersionMajor(fileVersion_), VersionMinor(fileVersion_),
                          VersionPatch(fileVersion_), prefix.c_str(), NameOf(fileName).c_str());
    // Without this copy the save would replace the only file in the old version, so a failure here
    // ends it before anything is written.
    if (!Qrbutil_ns::FileCopy(passed, backup)) {
      InfoFormatter().ShowMessageID(0xA1020040, L"!O", passed.c_str(), backup.c_str());
      return false;
    }
    InfoFormatter().PrintMessage(
        0x2004, L"Creating backup %s (version 0x%08x) of file %s ( version 0x%08x)", backup.c_str(),
        fileVersion_, passed.c_str(), programVersion_);
    // Cleared once the copy exists, so that the next save doesn't make the same backup for this
    // reason again.
    if (activeProject_) activeProject_->ClearOldHWInfoVersion();
  }
  // Copies leave the numbered backups alone. The level count must be above 0 here because
  // RotateBackups subtracts one from it as an unsigned number.
  if (!asCopy && !noBackup && backupLevels_ > 0) {
    backupPlan_.rotate = true;
    backupPlan_.passed = passed;
    backupPlan_.folder = folder;
  }
  // In auto-save mode 2 the target moves to the recovery name, so the project file itself is not
  // touched.
  if (saveMode_ == 2) fileName = GetRecoveryFileName(fileName);
  if (!NativePath(fileName).has_extension()) fileName += L".qp9";
  fileName = Expanded(fileName);
  return true;
}

// Moves the numbered backups up by one and gives the kept former file the number 1. The caller has
// already put the new project file in place, so a failure here costs only backup order, not the
// save.
bool TMPProjectManager::RotateBackups(const TBackupPlan& plan, const std::wstring& kept) {
  const std::wstring base = plan.folder + L"/" + NameOf(plan.passed);
  bool ok = true;
  // Each rename replaces its target in one step, so a refused one leaves both files; the
  // younger ones then stay where they are, so that none overwrites a backup still in place.
  for (std::uint32_t n = backupLevels_ - 1; ok && n > 0; --n) {
    const std::wstring source = base + L"." + std::to_wstring(n);
    // A gap in the numbers is no error; the others still move.
    if (!FileExists(source)) continue;
    std::wstring error;
    if (!saveTarget_->Rename(source, base + L"." + std::to_wstring(n + 1), error)) {
      InfoFormatter().PrintMessage(0x2003, L"Could not rename backup %s: %s", source.c_str(),
                                   error.c_str());
      ok = false;
    }
  }
  if (ok && !kept.empty()) {
    std::wstring error;
    if (!saveTarget_->Rename(kept, base + L".1", error)) ok = false;
  }
  // The kept file is not deleted after a failure, so its temporary name is logged for the user to
  // find.
  if (!ok && !kept.empty())
    InfoFormatter().PrintMessage(0x2003, L"The former project file stays as %s", kept.c_str());
  SyncFolder(plan.folder);
  if (!ok) InfoFormatter().ShowMessageID(0xA1020008, L"!O");
  return ok;
}

// Replaces the target by way of a temporary file, so the target holds either the old content or
// the new, never a part. It returns true or throws; there is no false.
bool TMPProjectManager::CommitSave(const std::wstring& fileName, const std::uint8_t* data,
                                   std::size_t size) {
  // The plan is taken and cleared first, so an exception below can't leave it behind for a later
  // save.
  const TBackupPlan plan = backupPlan_;
  backupPlan_ = TBackupPlan{};
  const std::wstring folder = FolderOf(fileName);
  RemoveStaleTempFiles(folder, NameOf(fileName));
  // The temporary file lies in the target's own folder because a rename replaces in one step only
  // within one file system.
  const std::wstring temp = TempFileName(folder, NameOf(fileName), saveTempCounter.fetch_add(1));
  std::wstring error;
  if (!saveTarget_->WriteDurable(temp, data, size, error)) {
    std::error_code ec;
    fs::remove(NativePath(temp), ec);
    throw std::runtime_error(
        Platform::ToUtf8(Platform::FormatW(L"%s: %s", fileName.c_str(), error.c_str())));
  }
  // The file about to be replaced is kept under a temporary name until the new one is in place;
  // only then do the numbered backups move.
  std::wstring kept;
  bool keptFailed = false;
  // A save under a new name still keeps the file at the name that was passed in; when no file is
  // there, nothing is kept.
  if (plan.rotate && FileExists(plan.passed)) {
    RemoveStaleTempFiles(plan.folder, NameOf(plan.passed));
    kept = TempFileName(plan.folder, NameOf(plan.passed), saveTempCounter.fetch_add(1));
    if (!KeepAsBackup(plan.passed, kept)) {
      std::error_code ec;
      fs::remove(NativePath(kept), ec);
      kept.clear();
      keptFailed = true;
    }
  }
  if (!saveTarget_->Rename(temp, fileName, error)) {
    std::error_code ec;
    fs::remove(NativePath(temp), ec);
    // The former project file is still in place under its own name, so the second link or copy is
    // not needed.
    if (!kept.empty()) fs::remove(NativePath(kept), ec);
    throw std::runtime_error(
        Platform::ToUtf8(Platform::FormatW(L"%s: %s", fileName.c_str(), error.c_str())));
  }
  SyncFolder(folder);
  // A former file that could not be kept moves nothing: the backups stay as they were.
  if (keptFailed) InfoFormatter().ShowMessageID(0xA1020008, L"!O");
  else if (plan.rotate) RotateBackups(plan, kept);
  return true;
}

// The common road of all saves through a filter: plan the backups, write the project into memory,
// then commit it to disk. state goes into the project's operation word while the filter writes.
// takeFile says whether the manager takes over the written version and name. It returns false for
// a missing project, a failed version backup or a filter error, while a failed commit throws.
template <typename Filter>
bool TMPProjectManager::DoSaveWith(const std::wstring& fileName, bool asCopy, bool noBackup,
                                   const TBlockFilterProgress& progress, std::uint16_t state,
                                   bool takeFile) {
  // AutoSave and Archive already hold this lock when they get here through SaveProject, so it has
  // to let the same thread in again.
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::DoSaveProject"));
  IMPProject* project = activeProject_;
  if (!project) return false;
  // The save changes the project (block option, last editor, operation word) before and after
  // the filter writes it: another writer of the project must not see those changes half made.
  Bo_ns::IBlockObject* root = ProjectBO(project);
  TBAutoLock projectLock(root ? root->GetLockObject() : nullptr, true,
                         QRB_LOCK_SITE("TMPProjectManager::DoSaveProject"));
  std::wstring target = fileName;
  if (!CreateBackup(target, asCopy, noBackup)) return false;
  TSaveOptionScope option(ProjectBO(project), 0x02);
  // Comes before the write so that the file carries the new editor.
  project->UpdateLastEditor();
  // The project is written to memory first, so a filter error leaves the file on disk untouched.
  Platform::MemoryStream stream;
  std::int16_t status = Bo_ns::BF_GENERAL_ERROR;
  {
    project->GetOperationWord() = state;
    struct TReset {
      IMPProject* p;
      // Clears the word when the block ends, also when the filter throws.
      ~TReset() { p->GetOperationWord() = 0; }
    } reset{project};
    Filter filter(&stream, Bo_ns::BF_MODE_UTF16 | Bo_ns::BF_MODE_CRC, &versions_);
    filter.SetProgress(progress, 100);
    status = filter.Write(L"QP9", ProjectBO(project));
  }
  // A status below BF_FIRST_ERROR is still committed. On an error the planned rotation is dropped
  // as well.
  if (status >= Bo_ns::BF_FIRST_ERROR) {
    backupPlan_ = TBackupPlan{};
    InfoFormatter().PrintMessage(0x2003, L"Could not write project file \"%s\"!",
                                 fileName_.c_str());
    return false;
  }
  CommitSave(target, stream.Memory(), static_cast<std::size_t>(stream.Size()));
  if (takeFile) {
    // CreateBackup compares fileVersion_ with the program version on the next save, so it has to
    // follow what was just written.
    fileVersion_ = versions_.fileVersion;
    project->SetFileVersion(fileVersion_);
    // Must come before fileName_ changes, because the recovery file is named after the old one.
    // Only an ordinary save deletes it: an auto-save in mode 2 has just written it.
    if (saveMode_ == 0) DeleteRecoveryFile(fileName_);
    // After a copy the project goes on under its old name and keeps its modified state.
    if (!asCopy) {
      fileName_ = target;
      ShareFileName();
      modified_ = false;
      NoteSavedPoint();
    }
  }
  return true;
}

bool TMPProjectManager::DoSaveProject(const std::wstring& fileName, bool asCopy, bool noBackup,
                                      const TBlockFilterProgress& progress) {
  return DoSaveWith<Bo_ns::TBinaryFilter32>(fileName, asCopy, noBackup, progress, 2, true);
}

// Differs from the binary save only in the filter, so backups, temporary file and name handling
// are the same.
bool TMPProjectManager::DoSaveProjectJSON(const std::wstring& fileName, bool asCopy, bool noBackup,
                                          const TBlockFilterProgress& progress) {
  return DoSaveWith<Bo_ns::TJSONFilter>(fileName, asCopy, noBackup, progress, 2, true);
}

// Writes with operation word 6 instead of 2 and takes over neither version nor name, so the open
// project is left as it was. Nothing is caught here, so callers must expect an exception when the
// file can't be written.
bool TMPProjectManager::DoSaveBaseConfig(const std::wstring& fileName, bool asCopy, bool noBackup,
                                         const TBlockFilterProgress& progress) {
  return DoSaveWith<Bo_ns::TBinaryFilter32>(fileName, asCopy, noBackup, progress, 6, false);
}

// Chooses the writer by file type and turns a standard exception into a logged message and false.
// Types other than these two give false without a message.
bool TMPProjectManager::SaveProject(const std::wstring& fileName, bool asCopy, bool noBackup) {
  try {
    if (projectFileType_ == PFT_PROJECT)
      return DoSaveProject(fileName, asCopy, noBackup, TBlockFilterProgress{});
    if (projectFileType_ == PFT_CORE_CONFIG)
      return DoSaveWizardModeProject(fileName, asCopy, noBackup, TBlockFilterProgress{}, 1);
  } catch (const std::exception& error) {
    // The exception text is UTF-8, as CommitSave makes it, and is turned back into wide text for
    // the log.
    InfoFormatter().PrintMessage(0x2001, L"Could not save project: %s",
                                 Platform::FromUtf8(error.what()).c_str());
  }
  return false;
}

bool TMPProjectManager::SaveProjectJSON(const std::wstring& fileName, bool asCopy, bool noBackup) {
  // Only a full project has a JSON form; a core configuration is refused without a message.
  if (projectFileType_ != PFT_PROJECT) return false;
  try {
    return DoSaveProjectJSON(fileName, asCopy, noBackup, TBlockFilterProgress{});
  } catch (const std::exception& error) {
    InfoFormatter().PrintMessage(0x2001, L"Could not save project as JSON: %s",
                                 Platform::FromUtf8(error.what()).c_str());
  }
  return false;
}

// Asks before a core configuration or a PFT_BTI file becomes a full project. On yes the type
// changes, and SaveProject then takes the project branch.
bool TMPProjectManager::ConfirmProjectFileType() {
  if (projectFileType_ != PFT_CORE_CONFIG && projectFileType_ != PFT_BTI) return true;
  const bool developer = QRBMode() >= 1;
  const int answer = InfoFormatter().ShowMessageID(developer ? 0x61020041 : 0xA102002D, L"YN");
  if (answer == Qrbinfo_ns::kAnswerYes) {
    projectFileType_ = PFT_PROJECT;
    return true;
  }
  // Without a yes the type stays. From QRBMode 1 up the caller may still go on with it; below that
  // the answer is false.
  return developer;
}

bool TMPProjectManager::AutoSave(std::uint8_t mode) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::AutoSave"));
  // CreateBackup and DoSaveWith read this mode to choose the target name and to spare the recovery
  // file, so it is set before the save and returned to 0 after it.
  saveMode_ = mode;
  bool result = false;
  // A project without a folder can be auto-saved only in mode 2, which makes up its own file name.
  if ((HasFileDirectory() || mode == 2) && autoSavePending_) {
    result = SaveProject(fileName_, mode == 2, false);
    // A failed save stays pending, so the next call tries again.
    autoSavePending_ = !result;
  }
  saveMode_ = 0;
  return result;
}

// Saves the project with the file manager's WithContent property switched on. The save runs with
// asCopy false, so a full project goes on under the archive's name afterwards.
bool TMPProjectManager::Archive(const std::wstring& fileName) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::Archive"));
  TMPFileManager* files = FindFileManager(ProjectBO(activeProject_));
  struct TContent {
    TMPFileManager* f;
    explicit TContent(TMPFileManager* files) : f(files) {
      if (f) f->SetPropertyBool(L"WithContent", true);
    }
    ~TContent() {
      // Set to false rather than to an earlier value, and also when the save throws, so later
      // ordinary saves run without it.
      if (f) f->SetPropertyBool(L"WithContent", false);
    }
  } content(files);
  // The save's own result: an archive that could not be written is no success.
  return SaveProject(fileName, false, false);
}

}  // namespace Mpd_ns

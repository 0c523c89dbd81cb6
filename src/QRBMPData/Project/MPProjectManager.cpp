/*
 * Keeps the program's one active project, a temporary project that a file is read into, and a set
 * of sub-projects, and moves projects between these slots under the manager's lock. An open runs
 * in two halves. BeginOpenProject reads and checks the file into the temporary project, then
 * FinishOpenProject activates it, runs the after-load procedures and repairs, and settles the
 * hardware data set, while DiscardOpenProject drops the attempt. Listeners follow the changes
 * through NotifyProgress, whose codes also drive the manager's own state flags. The modified flag
 * is tied to the undo history, so undoing back to the saved point makes the project count as
 * unmodified again.
 */
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerTFT.h"

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinStreamHeader.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBDSPData/DSPFunctionsInfoIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/MPDataHWInfoIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPDataFix.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBUtil/FileTypes.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "QRBUtil/MessageTable.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/Util.h"
#include "QRBUtil/IQRBApp.h"

using Bo_ns::TBlockFilterProgress;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

namespace Mpd_ns {

namespace {

namespace fs = std::filesystem;
using namespace ProjectFiles;

// The pool's chunks that the project alone held go back to the system with it.
void DeleteProject(IMPProject* project) {
  if (!project) return;
  // IMPProject has a protected, non-virtual destructor, so the project cannot be deleted through
  // that interface and goes through its block object instead.
  delete ProjectBO(project);
  Bo_ns::ReleaseFreeBlockObjectMemory();
}

// FinishOpenProject queues this for the fixing phase. The target arrives as a TALProcTarget, which
// is unrelated to IMPProject by type, so the dynamic cast crosses over inside the object and gives
// null for a target that is no project.
void HWInfoUpdateProc(TALProcTarget* target) {
  if (auto* project = dynamic_cast<IMPProject*>(target)) project->HWInfoUpdateConfig();
}

// Placeholders are filled in the order in which the callers pass their arguments, so a reworded
// text must keep their number, type and order. 0x21020004, for example, gets the file's version
// first and the application's second.
const Qrbinfo_ns::MessageTableEntry kMessages[] = {
    {0xA1020001, L"%s"},
    {0xA1020002,
     L"This file was saved by an OLDER version of the QRB Mixplan.\n\nIf you save the file, it "
     L"will be converted to the new file format."},
    // The text the application's table gives the code too: every project manager registers
    // this table again, and a code entered with two texts is reported as a duplicate.
    {0xA1020003,
     L"This file was saved by a NEWER version of the QRB Mixplan.\n\nThis Mixplan version doesn't "
     L"support all the items which may be \ncontained in the file.\nIf you save the file, it will "
     L"be converted to the old format, and \nyou will LOSE any unsupported items in the file."},
    {0x21020004,
     L"The selected project file is based on data version %s while this application uses only the "
     L"older data version %s.\nThe file will be read but not all functions may be supported."},
    {0xA1020005,
     L"The file format is too old to be used with this software.\n Possible solutions: \n- use "
     L"software version %s to edit this file. \n- contact QRB support to get a newer version of "
     L"Mixplan and learn how to convert the file to the new file format."},
    {0xA1020006, L"Error in data format.\nPlease contact QRB support.\n\nError: %s"},
    {0xA1020007,
     L"This software is too old to be used with this file.\nAt least version %s is needed to "
     L"open this file."},
    {0xA1020008,
     L"Errors ocurred during rename of project file backups. \nPlease check the project file "
     L"directory."},
    {0xA1020009, L"Couldn't write file."},
    {0xA102000A, nullptr},
    {0xA102000B, L"The selected file has the wrong type."},
    {0xA102000C, L"Wrong file type"},
    {0x6102000D, L"%s"},
    {0x2102000E, nullptr},
    {0x2102000F, nullptr},
    {0xA1020010, nullptr},
    {0xA1020011, nullptr},
    {0xA1020012, nullptr},
    {0x61020013, nullptr},
    {0x61020014,
     L"An updated hardware information file is available for this project.\n\nDo you want to "
     L"apply the file to this project?"},
    {0x81020015, L"Hardware description info was successfully updated"},
    {0xA1020016,
     L"HWInfo Dataset was not changed for unknown reason.\n\nThe project file was not touched. "
     L"You may continue with you work."},
    {0xA1020017, nullptr},
    {0x61020018,
     L"The currently selected core type supports maximum 8 faders.\n"
     L"Do you want to change the core type to Q7-4143?"},
    {0x61020019, nullptr},
    {0x61020030, nullptr},
    {0xA1020031, nullptr},
    {0x21020020,
     L"The current number of fader modules is not compatible to the changed PA Core type.\n\n"
     L"Please decrease the number of faders!"},
    {0x21020021,
     L"The current number of Multi-IO units are not compatible to PA-Core unit.\n"
     L"Please decrement Multi-IO numbers!"},
    {0x21020022,
     L"The current number of APC Connection are not compatible to Core.\n"
     L"Remove the last APC Connection to increase the fader count!"},
    {0x61020023, L"Do you want to remove the related cleanfeed bus?"},
    {0x21020024, L"The wizard mode of current device is not compatible to the loaded device!\n"},
    {0x6102001A, nullptr},
    {0x6102001B, nullptr},
    {0x6102001C, nullptr},
    {0x6102001D, nullptr},
    {0x8102001E, L"Operation done OK."},
    {0x21020025, L"This object cannot be inserted. There are no more logic addresses available."},
    {0x2102002B, nullptr},
    {0x21020026, nullptr},
    {0x21020027, nullptr},
    {0x21020028, L"There is not enough DSP capacity left to add %d more cleanfeeds."},
    {0x21020029, L"There is not enough DSP capacity left to add %d more buses."},
    {0x2102002A, L"There are not enough logic addresses left to insert %d %s."},
    {0xA102002D,
     L"This project was created with DO2Vedoru.\nIf you save the file with the Mixplan now, you "
     L"will not be able to edit this file with DO2Vedoru.\n\nDo you want to continue?"},
    {0x61020041,
     L"[QRB Internal Message - there is another official variant! Disable QRBMode for "
     L"testing.]\n\nThis project was created with a wizard. Do you want to change the file "
     L"type?\n\nYES: New file is QP9, unusable for wizards\nNO: keep current file type with "
     L"editings causing risk of defective wizard"},
    {0x6102002F,
     L"If you continue, the number of Talkback Members \nwill be reduced to %d. \n\nAll further "
     L"Talkback Members will be deleted."},
    {0x21020032,
     L"Mixplan corrected some configuration issues during the file load process.\n\nSome of "
     L"them may need your attention. See the message log below for more details"},
    {0x21020033, nullptr},
    {0x21020034,
     L"Attention: Project is linked to inofficial HWDB!\n\n- Do not provide this file to "
     L"customers. \n- Close Mixplan before editing official projects!"},
    {0x21020035,
     L"You received a project file which contains an inofficial data base.\nIn order to protect "
     L"other project files from beeing modified with such a data base, Mixplan is set to a "
     L"restricted mode now.\nYou need to restart Mixplan for editing other projects "
     L"again.\n\nPlease contact QRB Support to correct the current project.\n\n"},
    {0x6102003C, nullptr},
    {0x6102003D, nullptr},
    {0x6102003E, nullptr},
    {0x6102003F, nullptr},
    {0xA1020040,
     L"The backup file could not be created.\n\nPlease save the file using a different "
     L"name.\n\nFile to save:%s\nBackup file name: %s"},
    {0x61020043, nullptr},
    {0x61020044,
     L"Changing this label will change the announcement of the related AES67 stream. Existing "
     L"subscriptions of that stream will break. Audio of that stream will be "
     L"interrupted.\n\nDo you want to change the label?"},
    {0xA1020045, L"This label is already used. Choose another unique label."},
    {0xA1020046, L"This label is already used. Choose another unique label."},
    {0x61020047, nullptr},
    {0x61020048,
     L"Changing this label will change the announcement of provided AES67 streams. Existing "
     L"subscriptions will break and audio of that streams will be interrupted.\n\nDo you really "
     L"want to change the unit name?"},
    {0x6102004A, nullptr},
    {0x6102004B,
     L"This object cannot be inserted. There are no more potentiometer/encoder addresses "
     L"available."},
    {0x6102004C, nullptr},
    {0xA102004F,
     L"The file was created with a different preview software version.\n\nPlease use the "
     L"version %s to open the file again!"},
    // The device's own question before a rename (the unit's is 0x61020048).
    {0x61020060,
     L"Changing this label will change the announcement of provided AES67 streams. Existing "
     L"subscriptions will break and audio of that streams will be interrupted.\n\nDo you really "
     L"want to change the device name?"},
};

// BeginOpenProject starts with this text and with the CRC result, so a file whose header fails its
// check is reported this way without any further assignment.
constexpr const wchar_t* kCRCErrorText = L"Could not open project because of CRC error!";

}  // namespace

void RegisterMPMessages() {
  InfoFormatter().RegisterMessages(kMessages, static_cast<int>(std::size(kMessages)));
  RegisterImportMessages();
}

// Orders by ID, with a missing project or block object counting as 0. The address breaks ties, so
// two projects with the same ID stay distinct entries. A project's ID must not change while it
// sits in a container ordered this way.
bool TLessMPProject::operator()(IMPProject* left, IMPProject* right) const {
  const std::uint32_t l = ProjectBO(left) ? ProjectBO(left)->GetID() : 0;
  const std::uint32_t r = ProjectBO(right) ? ProjectBO(right)->GetID() : 0;
  return l != r ? l < r : left < right;
}

// ---- the file system's save target

bool IMPSaveTarget::WriteDurable(const std::wstring& path, const std::uint8_t* data,
                                 std::size_t size, std::wstring& errorText) {
  // Returns true only after the bytes are written, flushed with fsync and the descriptor is closed
  // without error. O_EXCL makes the open fail when the path already exists, so an existing file is
  // never overwritten here and the caller needs a fresh name.
  const std::string name = Platform::ToUtf8(path);
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    errorText = Platform::FromUtf8(std::strerror(errno));
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  // A write may take fewer bytes than asked. With 10000 bytes and a first write of 4096, done
  // becomes 4096 and the next call passes the remaining 5904 from that offset. A size of 0 skips
  // the loop and leaves an empty file.
  while (ok && done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    // A signal that interrupts the call before anything was written is no failure, and the same
    // range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  // The text is taken before close, which may set errno itself. EIO stands in when a failure left
  // errno at 0, as a write that returns 0 can.
  if (!ok) errorText = Platform::FromUtf8(std::strerror(errno ? errno : EIO));
  // The descriptor is closed on every path, but a close error is reported only when nothing failed
  // earlier, so the first cause is the one the caller sees.
  if (::close(fd) != 0 && ok) {
    ok = false;
    errorText = Platform::FromUtf8(std::strerror(errno));
  }
  return ok;
}

bool IMPSaveTarget::Rename(const std::wstring& from, const std::wstring& to,
                           std::wstring& errorText) {
  std::error_code ec;
  // A file that already has the target name is replaced. The error_code overload reports failures
  // through ec instead of throwing, and errorText stays untouched on success.
  fs::rename(NativePath(from), NativePath(to), ec);
  if (ec) errorText = Platform::FromUtf8(ec.message());
  return !ec;
}

// ---- construction

TMPProjectManager::TMPProjectManager(bool createProject)
    : ownSaveTarget_(std::make_unique<IMPSaveTarget>()), saveTarget_(ownSaveTarget_.get()) {
  RegisterMPMessages();
  versions_.fileVersion = programVersion_;
  versions_.lowestSoftwareVersion = MP_LOWEST_SOFTWARE_VERSION;
  versions_.lowestFirmwareVersion = MP_LOWEST_FIRMWARE_VERSION;
  versions_.lowestReadableVersion = MP_LOWEST_READABLE_VERSION;
  // The DSP cost table is loaded before the first project is created. Without createProject the
  // manager starts with no active project, and the other methods must cope with a null
  // activeProject_.
  if (createProject) {
    LoadMasterConfigs();
    NewProject(0);
  }
}

TMPProjectManager::~TMPProjectManager() {
  // The call posted by PostFreeRetired captures this manager, so it is withdrawn first.
  // FreeRetired then does directly what that call would have done.
  Platform::Dispatcher::Instance().RemoveOwned(this);
  FreeRetired();
  DeleteRecoveryFile(fileName_);
  DeleteProject(tempProject_);
  tempProject_ = nullptr;
  DeleteProject(activeProject_);
  activeProject_ = nullptr;
}

// The new project gets the current file name but is not stored anywhere. The caller has to put it
// into a slot or the sub-project set and registers it as a root where that is wanted.
TMPProject* TMPProjectManager::MakeProject(std::uint32_t id) {
  auto* project = new TMPProject(nullptr, id, this);
  project->SetFileName(fileName_);
  return project;
}

// Each project keeps its own copy of the file name: a save holds the project's lock, and asking
// the manager then would take the two locks in the opposite order to the manager's own work.
void TMPProjectManager::ShareFileName() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::ShareFileName"));
  // The cast gives null for an empty slot as well as for another implementation of the interface,
  // so neither needs a check of its own.
  const auto share = [this](IMPProject* project) {
    if (auto* own = dynamic_cast<TMPProject*>(project)) own->SetFileName(fileName_);
  };
  share(activeProject_);
  share(tempProject_);
  for (IMPProject* project : subProjects_) share(project);
}

// Does nothing when there is no data objects provider. Callers take a root out before they delete
// or retire the project, so that the provider does not keep a pointer to a destroyed tree.
void TMPProjectManager::RegisterRoot(IMPProject* project, bool add) {
  if (Bo_ns::TQRBDataObjectsProvider* provider = Bo_ns::FindQRBDataObjectsProvider())
    if (ProjectBO(project)) provider->RegisterRoot(ProjectBO(project), add);
}

// Without an application object the mode is 0, which the tests for 1 or more treat as the ordinary
// mode.
std::int32_t TMPProjectManager::QRBMode() const {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  return app ? static_cast<std::int32_t>(app->GetQRBMode()) : 0;
}

// The target is borrowed and must outlive its use here. Null switches back to the manager's own
// file system target.
void TMPProjectManager::SetSaveTarget(IMPSaveTarget* target) {
  saveTarget_ = target ? target : ownSaveTarget_.get();
}

// ---- simple operations

IMPProject* TMPProjectManager::GetActiveProject() {
  // The lock covers the reading of the pointer and not the later use of the project, which a new
  // project, an open or a close can replace.
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::GetActiveProject"));
  return activeProject_;
}

std::wstring TMPProjectManager::GetFileName() {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::GetFileName"));
  // A name with a directory belongs to a real file and is returned as it is. Otherwise the active
  // project's title is current, and the stored name serves when there is no project.
  // HasFileDirectory takes the same lock again, so the lock has to allow nesting.
  if (HasFileDirectory()) return fileName_;
  return activeProject_ ? ProjectTitle(activeProject_) : fileName_;
}

bool TMPProjectManager::HasFileDirectory() {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::HasFileDirectory"));
  // Tells a path from a bare title: "dir/a" has a parent path and "a" has none. NewProject stores
  // the project's title as the file name.
  return NativePath(fileName_).has_parent_path();
}

void TMPProjectManager::SetFileName(const std::wstring& fileName) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::SetFileName"));
  fileName_ = fileName;
  // The projects hold copies of the name, so each change of fileName_ has to be followed by this
  // call.
  ShareFileName();
}

void TMPProjectManager::LoadMasterConfigs() {
  // The DSP cost table is read on the first load only: a "DSPResource.ini" placed later takes
  // effect at the next start.
  if (!masterConfigsLoaded_) Dspfunctions_ns::GetDSPFunctionsInfo().ReadIniFile();
  masterConfigsLoaded_ = true;
}

// programVersion_ and versions_.fileVersion describe what this program writes and reads, while
// fileVersion_ follows the project: an open sets it from the file and NewProject takes it back to
// versions_.fileVersion.
void TMPProjectManager::SetVersion(std::uint32_t version) {
  programVersion_ = version;
  fileVersion_ = version;
  versions_.fileVersion = version;
}

std::int32_t TMPProjectManager::GetDeviceFileType(IBaseDevice* device) {
  // Device kind 7 gives file type 10. Every other kind, and a null device, gives 0.
  return device && device->GetDeviceKind() == 7 ? 10 : 0;
}

void TMPProjectManager::SetBackupLevels(std::uint32_t levels) {
  // A value above the maximum is cut to it rather than refused.
  backupLevels_ = levels > MP_MAX_BACKUP_LEVELS ? MP_MAX_BACKUP_LEVELS : levels;
}

bool TMPProjectManager::SetShowProgress(bool on) {
  const bool changed = showProgress_ != on;
  showProgress_ = on;
  return changed;
}

bool TMPProjectManager::SetRestricted(bool on) {
  // Only the developer mode lifts the protection; anything else leaves it until the restart.
  if (!on && restricted_ && QRBMode() < 1) return false;
  // Switching the restriction on needs no special mode. The result tells whether the state
  // changed, so a refused request and a repeated one both return false.
  const bool changed = restricted_ != on;
  restricted_ = on;
  return changed;
}

void TMPProjectManager::NotifyProgress(std::int32_t code) {
  // The flags change before the handler runs, so a handler that asks the manager sees the new
  // state. Codes without a case, such as the begin and end of an open, are passed on and leave the
  // flags alone.
  switch (code) {
    case PMEV_PROJECT_CLOSING: projectAvailable_ = false; break;
    case PMEV_PROJECT_INSTALLED: projectAvailable_ = true; break;
    case PMEV_STEP_BEGIN: idle_ = false; break;
    case PMEV_STEP_END: idle_ = true; break;
    default: break;
  }
  // The handler runs inside the caller, which during NewProject or ActivateTemp means with the
  // manager's lock held.
  if (eventHandler_.function) eventHandler_.function(eventHandler_.userData, this, code);
}

bool TMPProjectManager::SetEventHandler(const TMPProjectEventHandler& handler) {
  if (handler == eventHandler_) return false;
  // The order matters: the detaching event must still reach the old handler and the attached event
  // the new one. Setting the same handler again raises neither.
  NotifyProgress(PMEV_HANDLER_DETACHING);
  eventHandler_ = handler;
  NotifyProgress(PMEV_HANDLER_ATTACHED);
  return true;
}

void TMPProjectManager::SetHWFittingCallback(const TMPHWFittingCallback& callback) {
  if (callback == fittingCallback_) return;
  // The old callback is told 2 before it is replaced and the new one 1 afterwards. Either may be
  // empty, which is how a callback is attached for the first time or removed.
  if (fittingCallback_.function)
    fittingCallback_.function(fittingCallback_.userData, nullptr, 2, -1);
  fittingCallback_ = callback;
  if (fittingCallback_.function)
    fittingCallback_.function(fittingCallback_.userData, nullptr, 1, -1);
}

// FinishOpenProject installs this on the devices with the manager as user data. It forwards the
// phase alone, with null and -1 in the other places. The function is tested on each call because
// the callback may have been removed after the devices were given this handler.
void TMPProjectManager::RelayDeviceFitting(void* manager, Hwinfo_ns::IHWFitter*, std::int32_t phase,
                                           std::int32_t) {
  auto* self = static_cast<TMPProjectManager*>(manager);
  if (self && self->fittingCallback_.function)
    self->fittingCallback_.function(self->fittingCallback_.userData, nullptr, phase, -1);
}

std::int32_t TMPProjectManager::SetFittingCallback(Hwinfo_ns::THWFittingCallback callback,
                                                   void* data) {
  // Function and data together identify the callback, so the same function with other data counts
  // as a change: the old pair hears 2, the new pair hears 1, and the result is 1. This pair is
  // separate from fittingCallback_.
  if (callback == dbFittingCallback_ && data == dbFittingData_) return 0;
  if (dbFittingCallback_) dbFittingCallback_(dbFittingData_, 2, -1);
  dbFittingCallback_ = callback;
  dbFittingData_ = data;
  if (dbFittingCallback_) dbFittingCallback_(dbFittingData_, 1, -1);
  return 1;
}

void TMPProjectManager::GetFittingCallback(Hwinfo_ns::THWFittingCallback& callback, void*& data) {
  callback = dbFittingCallback_;
  data = dbFittingData_;
}

// Remembers the top undo step and the number of steps as the state that matches the file.
// UndoneStep needs both to match before it clears the modified flag.
void TMPProjectManager::NoteSavedPoint() {
  IMPProject* project = activeProject_;
  Bo_ns::TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  savedStep_ = undo ? static_cast<const void*>(undo->GetLastStep()) : nullptr;
  savedSteps_ = undo ? undo->GetStepCount() : 0;
}

void TMPProjectManager::UndoneStep() {
  IMPProject* project = activeProject_;
  Bo_ns::TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  const std::size_t steps = undo ? undo->GetStepCount() : 0;
  // Below the saved point its step is gone: a later step may take its place in memory.
  if (steps < savedSteps_) savedSteps_ = SIZE_MAX;
  // Saved at 5 steps, two edits give 7 and two undos come back to 5 with the same top step, so the
  // project is unmodified. If undo goes down to 4, the saved count becomes SIZE_MAX, and a new
  // fifth step cannot match even if it lies at the old address.
  if (undo && steps == savedSteps_ && static_cast<const void*>(undo->GetLastStep()) == savedStep_) {
    modified_ = false;
    return;
  }
  SetModified();
}

void TMPProjectManager::SetModified() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::SetModified"));
  // Both flags are set before the early returns, so a change counts even when there is no project
  // or no undo step. The steps after them only update the last editor and the device timestamps.
  modified_ = true;
  autoSavePending_ = true;
  IMPProject* project = activeProject_;
  if (!project) return;
  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  Bo_ns::IUndoStep* step = undo ? undo->GetLastStep() : nullptr;
  if (!step) return;
  project->UpdateLastEditor();
  IGlobalData* global = project->GetGlobalData();
  // The last undo step shows what was touched. If it saved the global data object, the change
  // concerns the whole project and every listed device gets a new timestamp. Otherwise a device is
  // stamped only when the step saved it or one of its children.
  const bool everyDevice = global && global->AsBO() && step->CountObjectSaved(global->AsBO()) > 0;
  TMPObjectVec* devices = project->GetAllDevices();
  // The time is read once, so all devices touched by one change carry the same value.
  const auto now = static_cast<std::uint32_t>(std::time(nullptr));
  for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
    auto* device = dynamic_cast<IMPObject*>(devices->GetByIndex(i));
    if (!device || !device->AsPM() || !device->AsBO()) continue;
    if (!everyDevice && step->CountObjectOrChildSaved(device->AsBO()) == 0) continue;
    device->AsPM()->SetPropertyUInt32(L"LastChange", now);
    InfoFormatter().PrintMessage(0x2005, L"Timestamp updated for Device %s",
                                 device->AsPM()->GetPropertyText(L"Name", nullptr, L"").c_str());
  }
}

// ---- temporary and sub-projects

IMPProject* TMPProjectManager::CreateTemp(std::int32_t fileKind) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::CreateTemp"));
  // Frees the temporary project of an earlier attempt and gives the active project its normal ID
  // back, so the numbering below starts from a known state.
  DiscardTemp();
  if (fileKind == PFT_PROJECT_QP8 || fileKind == PFT_PROJECT) {
    tempProject_ = MakeProject(BID_Project_Temp);
  } else {
    // For the other file kinds the new project needs the active ID while it is read. The active
    // project moves to the temporary ID first, so the two do not share one. DiscardTemp reverses
    // this, and ActivateTemp removes the old project altogether.
    if (ProjectBO(activeProject_)) ProjectBO(activeProject_)->SetID(BID_Project_Temp, 0);
    tempProject_ = MakeProject(BID_Project_Active);
  }
  RegisterRoot(tempProject_, true);
  return tempProject_;
}

void TMPProjectManager::ActivateTemp() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::ActivateTemp"));
  // Without a temporary project the active one stays and no event is sent. Otherwise listeners get
  // closing, closed, installing and installed in this order.
  if (!tempProject_) return;
  NotifyProgress(PMEV_PROJECT_CLOSING);
  if (activeProject_) {
    // The history is emptied and the root taken out while the old tree is still whole, because
    // RetireProject may delete the project at once.
    if (Bo_ns::TUndoManager* undo = activeProject_->GetUndoManager()) undo->ClearHistory();
    RegisterRoot(activeProject_, false);
    RetireProject(activeProject_);
    activeProject_ = nullptr;
  }
  NotifyProgress(PMEV_PROJECT_CLOSED);
  NotifyProgress(PMEV_PROJECT_INSTALLING);
  activeProject_ = tempProject_;
  tempProject_ = nullptr;
  // The project may still carry the temporary ID from CreateTemp. It gets the active ID before its
  // root is registered again and before listeners hear that it is installed.
  ProjectBO(activeProject_)->SetID(BID_Project_Active, 0);
  RegisterRoot(activeProject_, true);
  NotifyProgress(PMEV_PROJECT_INSTALLED);
}

// Taking a large project down costs as much as a good part of opening one: on the main thread
// the replaced project goes after the open, when the loop runs next, on that same thread (a
// project retired before is freed now, so at most one waits). Elsewhere it goes at once.
void TMPProjectManager::RetireProject(IMPProject* project) {
  FreeRetired();
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  // Putting the deletion off needs the main thread's loop. On another thread, or while no main
  // thread is fixed, the project is deleted here.
  if (!dispatcher.IsMainThreadFixed() || !dispatcher.IsMainThread()) {
    DeleteProject(project);
    return;
  }
  retired_ = project;
  PostFreeRetired();
}

// An event loop run inside a locked operation (an open's progress shows) would free the project
// under that operation's locks: it passes the work on to the loop's next round.
void TMPProjectManager::PostFreeRetired() {
  // The call is posted under this manager as owner, which lets the destructor withdraw it. It
  // names no project and frees whatever is waiting when it runs.
  Platform::Dispatcher::Instance().PostOwned(this, [this] {
    if (Qrbutil_ns::HeldLocks::t_count != 0 || Qrbutil_ns::HeldLocks::t_beyond != 0)
      PostFreeRetired();
    else
      FreeRetired();
  });
}

void TMPProjectManager::FreeRetired() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::FreeRetired"));
  // The slot is emptied before the deletion, and an empty slot is normal. If A waits and B is
  // retired, A is freed at once and two calls are pending: the first frees B and the second finds
  // nothing.
  IMPProject* project = retired_;
  retired_ = nullptr;
  if (project) DeleteProject(project);
}

void TMPProjectManager::DiscardTemp() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::DiscardTemp"));
  if (tempProject_) {
    RegisterRoot(tempProject_, false);
    DeleteProject(tempProject_);
    tempProject_ = nullptr;
  }
  // Reverses the swap that CreateTemp makes for some file kinds. It runs even without a temporary
  // project, where it sets the ID the active project normally has already.
  if (ProjectBO(activeProject_)) ProjectBO(activeProject_)->SetID(BID_Project_Active, 0);
}

std::uint32_t TMPProjectManager::NextSubProjectID() const {
  if (subProjects_.empty()) return BID_SubProject_First;
  std::uint32_t candidate = BID_SubProject_First;
  for (IMPProject* project : subProjects_) {
    const std::uint32_t id = ProjectBO(project) ? ProjectBO(project)->GetID() : 0;
    // The walk looks for the first gap and relies on ascending IDs. With the first ID F and
    // projects at F and F+2, the candidate is F+1 after the first project, and F+2 lies above it,
    // so F+1 is returned.
    if (id > candidate) return candidate;
    candidate = id + 1;
  }
  // The walk ended on the last project's ID plus 1; the next free one lies beyond it.
  return candidate + 1;
}

IMPProject* TMPProjectManager::CreateSubProject() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::CreateSubProject"));
  // The ID is chosen and the project inserted under one lock, so two callers cannot be given the
  // same ID. Unlike the temporary project, a sub-project is not registered as a root here.
  IMPProject* project = MakeProject(NextSubProjectID());
  subProjects_.insert(project);
  return project;
}

void TMPProjectManager::DiscardOpenSubProject(IMPProject* subProject) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::DiscardOpenSubProject"));
  auto found = subProjects_.find(subProject);
  if (found == subProjects_.end()) return;
  // The entry goes before the project does, since ShareFileName and NextSubProjectID visit
  // everything in the set. A project that is not in the set is not deleted.
  subProjects_.erase(found);
  DeleteProject(subProject);
}

// ---- lifecycle

void TMPProjectManager::CheckUnofficialDatabase(std::uint32_t newestDataSet) {
  // A data set whose low 16 bits are all ones is the marked kind: 0x0005FFFF passes this test and
  // 0x00050001 returns here, as does the 0 that FinishOpenProject passes when there is no
  // database.
  if ((newestDataSet & 0xFFFF) != 0xFFFF) return;
  if (QRBMode() >= 1) {
    InfoFormatter().ShowMessageID(0x21020034, L"T3O");
  } else {
    // From here on SetRestricted(false) is refused outside the developer mode, so the restriction
    // lasts until the restart.
    restricted_ = true;
    InfoFormatter().ShowMessageID(0x21020035, L"T3O");
  }
}

bool TMPProjectManager::NewProject(std::int32_t deviceType) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::NewProject"));
  if (activeProject_)
    if (Bo_ns::TUndoManager* undo = activeProject_->GetUndoManager()) undo->ClearHistory();
  // Built under the temporary ID because the old project still holds the active one. The new
  // project takes that over after the old one is deleted.
  TMPProject* project = MakeProject(BID_Project_Temp);
  NotifyProgress(PMEV_STEP_BEGIN);
  NotifyProgress(PMEV_PROJECT_CLOSING);
  if (activeProject_) {
    RegisterRoot(activeProject_, false);
    // Deleted at once, not retired as in ActivateTemp, so the old project is gone before listeners
    // hear that it is closed.
    DeleteProject(activeProject_);
    activeProject_ = nullptr;
  }
  NotifyProgress(PMEV_PROJECT_CLOSED);
  NotifyProgress(PMEV_PROJECT_INSTALLING);
  activeProject_ = project;
  project->SetID(BID_Project_Active, 0);
  RegisterRoot(activeProject_, true);
  fileName_ = ProjectTitle(activeProject_);
  ShareFileName();
  fileVersion_ = versions_.fileVersion;
  // Types 8 and 13 start with one device and their own file type, and 0 starts empty. Any other
  // type adds no device and leaves projectFileType_ as it was.
  if (deviceType == 0) {
    projectFileType_ = PFT_PROJECT;
  } else if (deviceType == 8) {
    AddDevice(8, nullptr, TBlockFilterProgress{});
    projectFileType_ = PFT_CORE_CONFIG;
  } else if (deviceType == 13) {
    AddDevice(13, nullptr, TBlockFilterProgress{});
    projectFileType_ = PFT_BTI;
  }
  // Cleared after AddDevice, so that a new project with its first device starts out unmodified.
  modified_ = false;
  // A new project has no file its state could come back to.
  savedStep_ = nullptr;
  // No real step count reaches SIZE_MAX, so undoing every step of a new project never makes it
  // count as saved.
  savedSteps_ = SIZE_MAX;
  autoSavePending_ = false;
  NotifyProgress(PMEV_PROJECT_INSTALLED);
  NotifyProgress(PMEV_STEP_END);
  if (Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB())
    CheckUnofficialDatabase(database->GetNewestDataSet());
  return true;
}

void TMPProjectManager::CloseProject() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::CloseProject"));
  NotifyProgress(PMEV_PROJECT_CLOSING);
  // Walks the addresses of the two members so that each one is set to null after its project is
  // deleted. No installed event follows, so projectAvailable_ stays false until another project is
  // installed.
  for (IMPProject** slot : {&activeProject_, &tempProject_}) {
    if (!*slot) continue;
    RegisterRoot(*slot, false);
    DeleteProject(*slot);
    *slot = nullptr;
  }
  NotifyProgress(PMEV_PROJECT_CLOSED);
}

void TMPProjectManager::ShowOpenError(std::int16_t result, std::uint32_t fileVersion,
                                      std::uint32_t lowestSoftwareVersion,
                                      const std::wstring& errorText) {
  // The version shown depends on the case: a file that is too old or from a preview names its own
  // version, while a program that is too old names the lowest version the file asks for. Every
  // other result shows the read's error text.
  switch (result) {
    case Bo_ns::BF_WRONG_FILE_ID: InfoFormatter().ShowMessageID(0xA102000C, L"!O"); break;
    case Bo_ns::BF_FILE_TOO_OLD:
      InfoFormatter().ShowMessageID(0xA1020005, L"!O", VersionText(fileVersion).c_str());
      break;
    case Bo_ns::BF_SOFTWARE_TOO_OLD:
      InfoFormatter().ShowMessageID(0xA1020007, L"!O", VersionText(lowestSoftwareVersion).c_str());
      break;
    case Bo_ns::BF_PREVIEW_VERSION:
      InfoFormatter().ShowMessageID(0xA102004F, L"!O", VersionText(fileVersion).c_str());
      break;
    default: InfoFormatter().ShowMessageID(0xA1020006, L"!O", errorText.c_str()); break;
  }
}

bool TMPProjectManager::BeginOpenProject(const std::wstring& fileName,
                                         const TBlockFilterProgress& loadProgress) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::BeginOpenProject"));
  if (!FileExists(fileName)) {
    InfoFormatter().PrintMessage(0x2003, L"Failed to open file: %s - Files does not exist!",
                                 fileName.c_str());
    return false;
  }
  // openInProgress_ stays set after this method returns, even when the read failed. The caller has
  // to finish with FinishOpenProject or DiscardOpenProject before another open can begin. The two
  // refusals above and here return before the begin event, so no end event is owed.
  if (openInProgress_) {
    InfoFormatter().PrintMessage(
        0x2003, L"Failed to open file: %s - File open already in progress!", fileName.c_str());
    return false;
  }
  NotifyProgress(PMEV_OPEN_BEGIN);
  InfoFormatter().PrintMessage(0x2004, L"Start open file file: %s", fileName.c_str());
  openInProgress_ = true;
  loadProgress_ = loadProgress;

  // The failure is assumed first and replaced by the read's own result, so a header that does not
  // pass needs no branch of its own.
  std::int16_t result = Bo_ns::BF_CRC_FAILED;
  std::wstring errorText = kCRCErrorText;
  std::wstring messagesText;
  std::uint32_t versionRead = 0;
  std::uint32_t lowestSoftwareRead = 0;
  std::int32_t kind = 0;
  Platform::MemoryStream stream;
  bool loaded = true;
  try {
    stream.LoadFromFile(NativePath(fileName));
  } catch (const std::exception& error) {
    loaded = false;
    errorText = Platform::FromUtf8(error.what());
    result = Bo_ns::BF_GENERAL_ERROR;
  }
  if (loaded) kind = Qrbutil_ns::GetStreamFileType(stream);
  const bool binary = kind == PFT_PROJECT_QP8 || kind == PFT_PROJECT || kind == PFT_CORE_CONFIG ||
                      kind == PFT_BTI;
  // The stream header checks the whole file's CRC, so a damaged file is refused before a
  // project is built for it: building and discarding one costs far more than the check.
  Bo_ns::TBigBinStreamHeader header;
  bool headerRead = false;
  if (loaded && binary) {
    // Detecting the type may have moved the position, and the header has to be read from the
    // start.
    stream.SetPosition(0);
    headerRead = header.ReadStreamHeader(&stream);
  }
  IMPProject* temp = loaded && (!binary || headerRead) ? CreateTemp(kind) : nullptr;
  std::uint32_t mode = Bo_ns::BF_MODE_UTF16 | Bo_ns::BF_MODE_CRC;
  if (QRBMode() >= 1) mode |= Bo_ns::BF_MODE_NO_PREVIEW_CHECK;
  // Keeps the ID check off while the file's objects are read. On failure the scope ends it with
  // this method. On success HandOver leaves it off for FinishOpenProject, which switches it on
  // again between its two phases.
  TNoIDCheckScope idCheck(temp);
  std::int32_t fileType = kind;
  if (temp && binary) {
    // The root ID in the header is set to the one CreateTemp gave the project, so that the filter
    // finds the root it is asked to read. This changes the copy in memory and not the file.
    header.rootBlockID = ProjectBO(temp)->GetID();
    header.WriteStreamHeader(&stream);
    stream.SetPosition(0);
    // The filter gets a copy, so the versions it notes from the file do not end up in the
    // manager's own settings.
    Bo_ns::TBlockFilterVersion versions = versions_;
    Bo_ns::TBinaryFilter32 filter(&stream, mode, &versions);
    filter.SetProgress(loadProgress, 100);
    filter.SetUseProgressMonitor(true);
    try {
      result = filter.Read(KindText(kind).c_str(), ProjectBO(temp));
    } catch (const std::exception& error) {
      filter.AddMessage(Bo_ns::BF_GENERAL_ERROR, Platform::FromUtf8(error.what()));
      result = Bo_ns::BF_GENERAL_ERROR;
    }
    filter.GetMessagesText(messagesText);
    // The worst message replaces the CRC text the variable started with.
    if (Bo_ns::TBlockMsg* worst = filter.GetWorstMessage()) errorText = worst->GetMessageText();
    versionRead = filter.GetVersions()->fileVersionRead;
    lowestSoftwareRead = filter.GetVersions()->lowestSoftwareVersionRead;
    // An opened QP8 project continues as the current project type, so the extension below changes
    // as well and a later save goes to a different file name than the one read.
    if (kind == PFT_PROJECT_QP8) fileType = PFT_PROJECT;
  }

  // Results below the first error code, warnings included, count as a successful read.
  const bool ok = result < Bo_ns::BF_FIRST_ERROR;
  if (!ok) {
    InfoFormatter().PrintMessage(0x2002, L"%s", messagesText.c_str());
    ShowOpenError(result, versionRead, lowestSoftwareRead, errorText);
    InfoFormatter().PrintMessage(0x2003, L"Failed to open file: %s IOError: %s", fileName.c_str(),
                                 errorText.c_str());
  } else {
    // The name, version and file type become the project's only when FinishOpenProject
    // activates it, so a failed open can never make a later save overwrite the file it
    // could not read.
    fs::path name = NativePath(fileName);
    const std::wstring extension = KindExtension(fileType);
    if (!extension.empty()) name.replace_extension(NativePath(extension));
    openFileName_ = PathText(name);
    openFileVersion_ = versionRead;
    openFileType_ = fileType;
    idCheck.HandOver();
  }
  NotifyProgress(PMEV_OPEN_END);
  return ok;
}

void TMPProjectManager::DiscardOpenProject() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::DiscardOpenProject"));
  // Needed after a failed BeginOpenProject as well as for an open that is given up. The active
  // project and its file name stay, since the name read was kept apart in openFileName_.
  DiscardTemp();
  openInProgress_ = false;
  loadProgress_ = TBlockFilterProgress{};
  openFileName_.clear();
}

// Returns whether the hardware data set or the noted declined version changed, not whether the
// open succeeded. False also comes back when no open is waiting. In mode 0 a newer data set is
// applied without a question, mode 1 asks, and mode 2 also reports the outcome.
bool TMPProjectManager::FinishOpenProject(std::int32_t qrbMode) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::FinishOpenProject"));
  if (!tempProject_ || !openInProgress_) return false;
  NotifyProgress(PMEV_STEP_BEGIN);
  fileName_ = openFileName_;
  fileVersion_ = openFileVersion_;
  projectFileType_ = openFileType_;
  // The temporary project receives its name here, before ActivateTemp tells listeners that it is
  // installed.
  ShareFileName();
  ActivateTemp();
  IMPProject* project = activeProject_;
  // The read left the check off; whatever happens below, it is on again afterwards.
  struct TReenable {
    Bo_ns::IItemRegister* reg;
    ~TReenable() {
      if (reg) reg->SetNoIDCheck(false);
    }
  } idCheck{project->AsIR()};
  project->SetFileVersion(fileVersion_);
  // Bit 0x40 is left out of the comparison. With an own version of 0x900, a file of 0x940 compares
  // as equal and gives no message, while 0x980 counts as newer.
  if ((versions_.fileVersion & ~0x40u) < (fileVersion_ & ~0x40u))
    InfoFormatter().ShowMessageID(0x21020004, L"!O", VersionText(fileVersion_).c_str(),
                                  VersionText(versions_.fileVersion).c_str());
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  const std::uint32_t activeSet = database ? database->GetActiveDataSetID() : 0;
  const std::uint32_t newestSet = database ? database->GetNewestDataSet() : 0;
  // Procedures run by ascending version, so the value 0x80000000 places the hardware update behind
  // those with lower versions and makes it apply to any file version below that value.
  if (auto* target = dynamic_cast<TALProcTarget*>(project))
    project->AddAfterLoadProc(TALProcInfo{0x80000000u, &HWInfoUpdateProc, target, plsFixing});

  Qrbinfo_ns::TOPMRunable task;
  task.Start(L"Performing data validation and correction", 4);
  bool corrected = false;
  {
    TFileOperationScope state(project, 1);
    Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
    pass.Write(L"Project", ProjectBO(project));
    project->ReInitAllAudioIDs();
    task.Step(1);
    project->RunAfterLoadProcs(plsFixing);
    task.Step(1);
    project->UpdateHWFitting();
    // The check is on again for the finalize phase. Clearing reg tells the guard that its work is
    // done. If an earlier step throws, the guard still switches the check on.
    idCheck.reg = nullptr;
    project->AsIR()->SetNoIDCheck(false);
    project->RunAfterLoadProcs(plsFinalize);
    // The validation runs on the finished tree and the repair takes only what it found, so a
    // clean project costs one walk and a faulty one no second walk over everything.
    IExtraData* extra = project->GetExtraData();
    // The list may already hold entries from the load, so only growth counts: 3 entries before and
    // 5 after mean that something was corrected.
    const std::uint32_t before = extra ? extra->GetResultInfoCount() : 0;
    bool found = false;
    const bool fixed =
        FixFoundData(project->AsMPO(), extra ? extra->GetResultInfos() : nullptr, &found);
    task.Step(1);
    if (found) {
      task.Step(1);
      // Without extra data there is no list to count: the fix's own answer tells.
      corrected = extra ? extra->GetResultInfoCount() != before : fixed;
    }
  }
  task.Finish(true);

  bool changed = false;
  if (database && activeSet < newestSet) {
    // The declined version is kept by the project's hardware-database link.
    IGlobalData* global = project->GetGlobalData();
    IMPDataHWInfo* link = global ? global->GetMPDataHWInfo() : nullptr;
    Bo_ns::IQRBPropertyManager* pm = link && link->AsMPO() ? link->AsMPO()->AsPM() : nullptr;
    const bool hasDeclined = pm && pm->GetProperty(L"DeclinedHWInfoVersion", true);
    // Without the property the value is 1, so any data set above 1 is offered. With it, a declined
    // 7 keeps data set 7 from being offered again, while 8 is offered.
    const std::uint32_t declined =
        hasDeclined ? pm->GetPropertyUInt32(L"DeclinedHWInfoVersion") : 1;
    if (declined < newestSet) {
      bool apply = true;
      if (qrbMode >= 1 &&
          InfoFormatter().ShowMessageID(0x61020014, L"YN") != Qrbinfo_ns::kAnswerYes) {
        apply = false;
        // The refusal is stored only where the link already has the property. It is then a change
        // to the project, which the return value reports.
        if (hasDeclined) {
          changed = declined != newestSet;
          pm->SetPropertyUInt32(L"DeclinedHWInfoVersion", newestSet);
        }
      }
      if (apply) {
        database->SelectDataSet(newestSet);
        changed = database->GetActiveDataSetID() != activeSet;
        // Selecting may fail without an error, so the active set is read back. On success the
        // declined version returns to 0, and otherwise the former set is selected again.
        if (database->GetActiveDataSetID() == newestSet) {
          if (qrbMode >= 2) InfoFormatter().ShowMessageID(0x81020015, L"!O");
          if (hasDeclined) pm->SetPropertyUInt32(L"DeclinedHWInfoVersion", 0);
        } else {
          database->SelectDataSet(activeSet);
          if (qrbMode >= 2) InfoFormatter().ShowMessageID(0xA1020016, L"!O");
        }
      }
    }
  }
  // Devices get the relay only if a callback is set at this point. The relay looks the callback up
  // on each call, so exchanging it later needs no new handlers.
  if (fittingCallback_.function) {
    TMPObjectVec* devices = project->GetAllDevices();
    for (std::uint32_t i = 0; devices && i < devices->Size(); ++i)
      if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)))
        device->SetFittingHandler(&TMPProjectManager::RelayDeviceFitting, this);
  }
  InfoFormatter().PrintMessage(0x2004, L"Finished open file file: %s", fileName_.c_str());
  CheckUnofficialDatabase(newestSet);
  openInProgress_ = false;
  loadProgress_ = TBlockFilterProgress{};
  openFileName_.clear();
  // Cleared after the repairs and the data set choice, so their changes do not count as the user's
  // edits. The caller learns of a data set change from the return value.
  modified_ = false;
  NoteSavedPoint();
  autoSavePending_ = false;
  NotifyProgress(PMEV_STEP_END);
  // Shown after the step has ended, when the manager is idle again and the open is complete.
  if (corrected) InfoFormatter().ShowMessageID(0x21020032, L"!O");
  return changed;
}

// ---- operations of the device, base-configuration and import units

bool TMPProjectManager::CheckAllDevices() {
  bool any = false;
  IMPProject* project = GetActiveProject();
  TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  for (std::uint32_t i = 0; devices && i < devices->Size(); ++i)
    if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)))
      any = device->CheckDevice() || any;
  return any;
}

}  // namespace Mpd_ns

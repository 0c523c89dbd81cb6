#pragma once
// The one project manager of the process: owns the active project, reads files into a
// temporary project and activates them only after the whole open pipeline succeeded, writes
// the project with its backups and recovery files, and raises the project events.
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPProjectManagerIntf.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

class TMPProject;

// File kinds of the project files (file-type catalogue numbers).
constexpr std::int32_t PFT_PROJECT_QP8 = 13;
constexpr std::int32_t PFT_BTI = 16;
constexpr std::int32_t PFT_PROJECT = 17;
constexpr std::int32_t PFT_CORE_CONFIG = 19;

// Block-object IDs of the projects the manager holds.
constexpr std::uint32_t BID_Project_Active = 2;
constexpr std::uint32_t BID_SubProject_First = 255;

// The versions this program writes and reads.
constexpr std::uint32_t MP_LOWEST_SOFTWARE_VERSION = 0x09016400;
constexpr std::uint32_t MP_LOWEST_FIRMWARE_VERSION = 0x09010000;
constexpr std::uint32_t MP_LOWEST_READABLE_VERSION = 0x08020400;
constexpr std::uint32_t MP_MAX_BACKUP_LEVELS = 20;

// Orders sub-projects by their block-object ID.
struct TLessMPProject {
  bool operator()(IMPProject* left, IMPProject* right) const;
};

// The project manager's callback for the fitter's queries of a device: (user data, device, code,
// value); the manager's own calls give no device and the value -1.
using THWFittingCallback = std::int32_t (*)(void* userData, IMPObject* device, std::int32_t code,
                                            std::int32_t value);

// The manager's hardware-fitting callback, handed to every device of an opened project.
struct TMPHWFittingCallback {
  THWFittingCallback function = nullptr;
  void* userData = nullptr;
  bool operator==(const TMPHWFittingCallback& other) const {
    return function == other.function && userData == other.userData;
  }
};

// Where a finished save goes: the file system calls of the atomic write, replaceable so that a
// full disk or a refused rename can be shown without one.
class IMPSaveTarget {
 public:
  virtual ~IMPSaveTarget() = default;
  // Writes the bytes into a new file at path and makes them durable; false on any failure,
  // with errorText saying why.
  virtual bool WriteDurable(const std::wstring& path, const std::uint8_t* data, std::size_t size,
                            std::wstring& errorText);
  virtual bool Rename(const std::wstring& from, const std::wstring& to, std::wstring& errorText);
};

class TMPProjectManager : public IMPProjectManager,
                          public Qrbutil_ns::TQRBSyncObject,
                          public Hwinfo_ns::IHWFittingProvider {
 public:
  explicit TMPProjectManager(bool createProject);
  TMPProjectManager(const TMPProjectManager&) = delete;
  TMPProjectManager& operator=(const TMPProjectManager&) = delete;
  Qrbutil_ns::TLockLevel GetLockLevel() override {
    return Qrbutil_ns::TLockLevel::ProjectManager;
  }

  // IMPProjectManager, operations 0 to 52
  IMPProject* GetActiveProject() override;
  bool IsProjectAvailable() override { return projectAvailable_; }
  bool IsIdle() override { return idle_; }
  bool IsOpenInProgress() override { return openInProgress_; }
  bool BeginOpenProject(const std::wstring& fileName,
                        const Bo_ns::TBlockFilterProgress& loadProgress) override;
  IMPProject* OpenSubProjectFromStream(Platform::MemoryStream* stream,
                                       const Bo_ns::TBlockFilterProgress& progress) override;
  void DiscardOpenSubProject(IMPProject* subProject) override;
  void DiscardOpenProject() override;
  void DeleteRecoveryFile(const std::wstring& fileName) override;
  Bo_ns::TBlockFilterVersion* GetVersionRecord() override { return &versions_; }
  std::wstring GetFileName() override;
  void SetFileName(const std::wstring& fileName) override;
  std::wstring GetRecoveryFileName(const std::wstring& fileName) override;
  void LoadMasterConfigs() override;
  bool NewProject(std::int32_t deviceType) override;
  bool FinishOpenProject(std::int32_t qrbMode) override;
  void CloseProject() override;
  void SetVersion(std::uint32_t version) override;
  std::uint32_t GetVersion() override { return programVersion_; }
  std::int32_t GetDeviceFileType(IBaseDevice* device) override;
  std::int32_t GetProjectFileType() override { return projectFileType_; }
  bool ExportDevice(IBaseDevice* device, const std::wstring& fileName) override;
  bool ExportDevice(IBaseDevice* device, Platform::Stream* stream) override;
  bool ImportDevice(IBaseDevice* device, const std::wstring& fileName) override;
  bool ExportCAConfig(IBaseDevice* device, const std::wstring& fileName) override;
  bool ExportCVConfig(IBaseDevice* device, const std::wstring& fileName) override;
  bool CheckAllDevices() override;
  void SetBackupLevels(std::uint32_t levels) override;
  void SetBackupDir(const std::wstring& folder) override { backupDir_ = folder; }
  bool ReplaceDevice(Platform::Stream* stream, IBaseDevice* device, bool ask,
                     const std::wstring& source, std::uint32_t extra, bool plainText) override;
  bool HasFileDirectory() override;
  bool IsModified() override { return modified_; }
  bool ConfirmProjectFileType() override;
  bool SaveProject(const std::wstring& fileName, bool asCopy, bool noBackup) override;
  bool SaveProjectJSON(const std::wstring& fileName, bool asCopy, bool noBackup) override;
  bool DoSaveBaseConfig(const std::wstring& fileName, bool asCopy, bool noBackup,
                        const Bo_ns::TBlockFilterProgress& progress) override;
  void SetModified() override;
  // After an undo: the project is unmodified again when the undo list is back where it was
  // when the project was last saved or opened; otherwise modified, as by any change.
  void UndoneStep();
  bool AutoSave(std::uint8_t mode) override;
  bool Archive(const std::wstring& fileName) override;
  bool IsEditable() override { return !restricted_; }
  bool RunProjectImport(std::uint32_t argument, IMPProjectImport* import) override;
  void ExportDeviceIDLists(const std::wstring& fileName) override;
  void ExportGlobalLogics(const std::wstring& fileName) override;
  IBaseDevice* AddDevice(std::int32_t kind, IMPProject* project,
                         const Bo_ns::TBlockFilterProgress& progress) override;
  IBaseDevice* DuplicateDevice(IBaseDevice* device) override;
  bool AddCloneDevices(IBaseDevice* draft, std::uint32_t count) override;
  std::uint32_t GetFileVersion() override { return fileVersion_; }
  bool SetShowProgress(bool on) override;
  bool GetShowProgress() override { return showProgress_; }
  bool SetEventHandler(const TMPProjectEventHandler& handler) override;
  Hwinfo_ns::IHWFittingProvider* AsHWFittingProvider() override { return this; }
  bool SetRestricted(bool on) override;
  bool IsRestricted() override { return restricted_; }
  // 53
  virtual ~TMPProjectManager();
  // 54, 55
  virtual void SetHWFittingCallback(const TMPHWFittingCallback& callback);
  virtual TMPHWFittingCallback GetHWFittingCallback() { return fittingCallback_; }
  // The devices' fitting handler: passes the phase on to the manager's callback.
  static void RelayDeviceFitting(void* manager, Hwinfo_ns::IHWFitter* fitter, std::int32_t phase,
                                 std::int32_t state);

  // IHWFittingProvider: the hardware database's form of the fitting callback.
  std::int32_t SetFittingCallback(Hwinfo_ns::THWFittingCallback callback, void* data) override;
  void GetFittingCallback(Hwinfo_ns::THWFittingCallback& callback, void*& data) override;

  // Temporary and sub-projects.
  IMPProject* CreateTemp(std::int32_t fileKind);
  void ActivateTemp();
  // The replaced project waits for the next turn of the main thread's loop (see there).
  void RetireProject(IMPProject* project);
  void FreeRetired();
  // Posts FreeRetired for when the loop runs next outside every lock.
  void PostFreeRetired();
  void DiscardTemp();
  IMPProject* CreateSubProject();
  IMPProject* GetTempProject() { return tempProject_; }
  std::uint32_t NextSubProjectID() const;

  // Saving.
  bool DoSaveProject(const std::wstring& fileName, bool asCopy, bool noBackup,
                     const Bo_ns::TBlockFilterProgress& progress);
  bool DoSaveProjectJSON(const std::wstring& fileName, bool asCopy, bool noBackup,
                         const Bo_ns::TBlockFilterProgress& progress);
  // Prepares the target name and makes the versioned backup; the numbered backups rotate
  // only when the new file is written (CommitSave), so a failed write leaves them alone.
  bool CreateBackup(std::wstring& fileName, bool asCopy, bool& noBackup);
  // Writes the bytes beside fileName, renames the new file into place and then rotates the
  // backups CreateBackup planned; throws, with the old file and its backups untouched, on
  // failure. Stale temporary files of the name that a killed save left are removed first.
  bool CommitSave(const std::wstring& fileName, const std::uint8_t* data, std::size_t size);
  std::wstring GetBackupDir(const std::wstring& fileName);
  std::uint32_t GetBackupLevels() const { return backupLevels_; }
  std::uint8_t GetSaveMode() const { return saveMode_; }
  bool IsAutoSavePending() const { return autoSavePending_; }
  // Null restores the file system's own target.
  void SetSaveTarget(IMPSaveTarget* target);

  // Devices, device files, base configurations and wizard-mode files.
  bool DoSaveWizardModeProject(const std::wstring& fileName, bool asCopy, bool noBackup,
                               const Bo_ns::TBlockFilterProgress& progress, std::uint8_t kind);
  bool LoadWizardsBaseConfig(std::uint32_t deviceID, IBaseDevice* target,
                             const Bo_ns::TBlockFilterProgress& progress, std::uint8_t source);
  bool LoadBaseConfig(std::uint32_t deviceID, IBaseDevice* target,
                      const Bo_ns::TBlockFilterProgress& progress, std::uint32_t itemID);
  // Writes the bytes under a temporary name beside fileName and renames them into place; false,
  // with an earlier file left as it was, on any failure.
  bool WriteFileReplacing(const std::wstring& fileName, const std::uint8_t* data, std::size_t size);

  void ShowOpenError(std::int16_t result, std::uint32_t fileVersion,
                     std::uint32_t lowestSoftwareVersion, const std::wstring& errorText);
  void NotifyProgress(std::int32_t code);

 private:
  struct TBackupPlan {
    bool rotate = false;
    std::wstring passed;  // the file as it is before the save
    std::wstring folder;
  };
  template <typename Filter>
  bool DoSaveWith(const std::wstring& fileName, bool asCopy, bool noBackup,
                  const Bo_ns::TBlockFilterProgress& progress, std::uint16_t state, bool takeFile);
  TMPProject* MakeProject(std::uint32_t id);
  // Hands the file name to every project held, after each change of it.
  void ShareFileName();
  void RegisterRoot(IMPProject* project, bool add);
  void CheckUnofficialDatabase(std::uint32_t newestDataSet);
  std::int32_t QRBMode() const;
  // Moves the numbered backups one up and the kept former file (when there is one) to ".1";
  // false, after the message, when a step was refused.
  bool RotateBackups(const TBackupPlan& plan, const std::wstring& kept);
  // The core-configuration export of both commands, each with the wizard mode it names.
  bool ExportCoreConfig(IBaseDevice* device, const std::wstring& fileName, std::uint8_t wizMode);
  // Both base-configuration loads; itemID 0 marks the wizards' own (item 100) load.
  bool DoLoadBaseConfig(std::uint32_t deviceID, IBaseDevice* target,
                        const Bo_ns::TBlockFilterProgress& progress, std::uint32_t itemID,
                        bool wizards);

  IMPProject* activeProject_ = nullptr;
  IMPProject* tempProject_ = nullptr;
  IMPProject* retired_ = nullptr;
  std::wstring fileName_;
  std::uint32_t fileVersion_ = 0;
  std::uint32_t programVersion_ = 0;
  std::uint32_t backupLevels_ = 0;
  // Set by edits while an auto-save on another thread reads them.
  std::atomic<bool> modified_{false};
  // Where the undo list stood at the last save or open: its last step and its number of steps
  // (SIZE_MAX for a new project and once an undo went below it, as its step is freed then).
  void NoteSavedPoint();
  const void* savedStep_ = nullptr;
  std::size_t savedSteps_ = SIZE_MAX;
  std::atomic<bool> autoSavePending_{false};
  bool openInProgress_ = false;
  std::set<IMPProject*, TLessMPProject> subProjects_;
  Bo_ns::TBlockFilterProgress loadProgress_;
  std::int32_t projectFileType_ = 0;
  bool masterConfigsLoaded_ = false;
  bool showProgress_ = false;
  TMPProjectEventHandler eventHandler_;
  TMPHWFittingCallback fittingCallback_;
  bool projectAvailable_ = false;
  bool idle_ = false;
  bool restricted_ = false;
  std::wstring backupDir_;
  std::uint8_t saveMode_ = 0;

  Bo_ns::TBlockFilterVersion versions_;
  // What the open being read will set once it succeeded.
  std::wstring openFileName_;
  std::uint32_t openFileVersion_ = 0;
  std::int32_t openFileType_ = 0;
  TBackupPlan backupPlan_;
  Hwinfo_ns::THWFittingCallback dbFittingCallback_ = nullptr;
  void* dbFittingData_ = nullptr;
  std::unique_ptr<IMPSaveTarget> ownSaveTarget_;
  IMPSaveTarget* saveTarget_ = nullptr;
};

// The data side's message table (codes 0x..020001 to 0x..020050) with the texts the manager
// and its neighbours show.
void RegisterMPMessages();

}  // namespace Mpd_ns

/*
 * Gives other code an abstract face of the project manager, with the two types that pass through
 * it: an event handler that the manager calls back and an import object that it runs. Apart from
 * the handler's comparison there are only declarations and constants here. An import goes in
 * through RunProjectImport, which reports the step begin, calls Prepare, calls Execute if that
 * gave 0, and reports the step end. Neither interface can be deleted through its pointer, so
 * destroying an object stays with code that knows its class.
 */
#pragma once
// The project manager as the rest of the program sees it: the active project and its file, the
// open pipeline, saving, backups and recovery files, and the device and base-configuration
// operations that read through a temporary project.
#include <cstdint>
#include <string>

namespace Platform {
class MemoryStream;
class Stream;
}  // namespace Platform

namespace Bo_ns {
struct TBlockFilterProgress;
struct TBlockFilterVersion;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWFittingProvider;
}

namespace Mpd_ns {

class IBaseDevice;
class IMPProject;
class IMPProjectManager;

// The receiver of the manager's events 1 to 10: called with (user data, the manager, code).
struct TMPProjectEventHandler {
  // Null by default, which stands for no receiver.
  void (*function)(void* userData, IMPProjectManager* sender, std::int32_t code) = nullptr;
  // Handed back as it is and not owned, so what it points to must live as long as the handler is
  // attached.
  void* userData = nullptr;
  // The same function with different user data is a different handler; two default handlers are
  // equal.
  bool operator==(const TMPProjectEventHandler& other) const {
    return function == other.function && userData == other.userData;
  }
};

// What a project import hands the manager: prepare (0 = ready), then execute (0 = done).
class IMPProjectImport {
 public:
  // On a status other than 0 errorText becomes the argument of the message shown, and Execute is
  // not called.
  virtual std::int32_t Prepare(std::uint32_t argument, std::wstring& errorText) = 0;
  // Called with the same argument as Prepare, while the manager holds its lock.
  virtual std::int32_t Execute(std::uint32_t argument) = 0;

 protected:
  ~IMPProjectImport() = default;
};

// The manager's event codes.
constexpr std::int32_t PMEV_PROJECT_CLOSING = 1;
constexpr std::int32_t PMEV_PROJECT_CLOSED = 2;
constexpr std::int32_t PMEV_PROJECT_INSTALLING = 3;
constexpr std::int32_t PMEV_PROJECT_INSTALLED = 4;
// RunProjectImport sends this before Prepare and sends PMEV_STEP_END whether the import is refused
// or carried out.
constexpr std::int32_t PMEV_STEP_BEGIN = 5;
constexpr std::int32_t PMEV_STEP_END = 6;
constexpr std::int32_t PMEV_HANDLER_ATTACHED = 7;
constexpr std::int32_t PMEV_OPEN_BEGIN = 8;
constexpr std::int32_t PMEV_OPEN_END = 9;
constexpr std::int32_t PMEV_HANDLER_DETACHING = 10;

class IMPProjectManager {
 public:
  virtual IMPProject* GetActiveProject() = 0;
  virtual bool IsProjectAvailable() = 0;
  virtual bool IsIdle() = 0;
  virtual bool IsOpenInProgress() = 0;
  virtual bool BeginOpenProject(const std::wstring& fileName,
                                const Bo_ns::TBlockFilterProgress& loadProgress) = 0;
  // Returns null for a null stream, another file type or a failed read. A sub-project that is
  // returned belongs to the caller, who gives it back through DiscardOpenSubProject.
  virtual IMPProject* OpenSubProjectFromStream(Platform::MemoryStream* stream,
                                               const Bo_ns::TBlockFilterProgress& progress) = 0;
  virtual void DiscardOpenSubProject(IMPProject* subProject) = 0;
  virtual void DiscardOpenProject() = 0;
  // Takes the name of the project, not that of the recovery file, which is derived from it.
  virtual void DeleteRecoveryFile(const std::wstring& fileName) = 0;
  virtual Bo_ns::TBlockFilterVersion* GetVersionRecord() = 0;
  // The file the project was last read from or written to; its "Title" while it has no folder.
  virtual std::wstring GetFileName() = 0;
  virtual void SetFileName(const std::wstring& fileName) = 0;
  // Only works out the name; no file is looked for or made.
  virtual std::wstring GetRecoveryFileName(const std::wstring& fileName) = 0;
  virtual void LoadMasterConfigs() = 0;
  virtual bool NewProject(std::int32_t deviceType) = 0;
  virtual bool FinishOpenProject(std::int32_t qrbMode) = 0;
  virtual void CloseProject() = 0;
  virtual void SetVersion(std::uint32_t version) = 0;
  virtual std::uint32_t GetVersion() = 0;
  virtual std::int32_t GetDeviceFileType(IBaseDevice* device) = 0;
  virtual std::int32_t GetProjectFileType() = 0;
  virtual bool ExportDevice(IBaseDevice* device, const std::wstring& fileName) = 0;
  virtual bool ExportDevice(IBaseDevice* device, Platform::Stream* stream) = 0;
  virtual bool ImportDevice(IBaseDevice* device, const std::wstring& fileName) = 0;
  virtual bool ExportCAConfig(IBaseDevice* device, const std::wstring& fileName) = 0;
  virtual bool ExportCVConfig(IBaseDevice* device, const std::wstring& fileName) = 0;
  virtual bool CheckAllDevices() = 0;
  virtual void SetBackupLevels(std::uint32_t levels) = 0;
  virtual void SetBackupDir(const std::wstring& folder) = 0;
  virtual bool ReplaceDevice(Platform::Stream* stream, IBaseDevice* device, bool ask,
                             const std::wstring& source, std::uint32_t extra, bool plainText) = 0;
  virtual bool HasFileDirectory() = 0;
  virtual bool IsModified() = 0;
  virtual bool ConfirmProjectFileType() = 0;
  // With asCopy the project keeps its file name and stays modified. noBackup stops the numbered
  // backups, but not the one made for a file of an older version.
  virtual bool SaveProject(const std::wstring& fileName, bool asCopy, bool noBackup) = 0;
  virtual bool SaveProjectJSON(const std::wstring& fileName, bool asCopy, bool noBackup) = 0;
  // Unlike SaveProject, this lets an exception from writing the file reach the caller.
  virtual bool DoSaveBaseConfig(const std::wstring& fileName, bool asCopy, bool noBackup,
                                const Bo_ns::TBlockFilterProgress& progress) = 0;
  virtual void SetModified() = 0;
  // Mode 2 writes the recovery file instead of the project file. The result is also false when no
  // auto-save is pending.
  virtual bool AutoSave(std::uint8_t mode) = 0;
  virtual bool Archive(const std::wstring& fileName) = 0;
  virtual bool IsEditable() = 0;
  virtual bool RunProjectImport(std::uint32_t argument, IMPProjectImport* import) = 0;
  virtual void ExportDeviceIDLists(const std::wstring& fileName) = 0;
  virtual void ExportGlobalLogics(const std::wstring& fileName) = 0;
  virtual IBaseDevice* AddDevice(std::int32_t kind, IMPProject* project,
                                 const Bo_ns::TBlockFilterProgress& progress) = 0;
  virtual IBaseDevice* DuplicateDevice(IBaseDevice* device) = 0;
  virtual bool AddCloneDevices(IBaseDevice* draft, std::uint32_t count) = 0;
  virtual std::uint32_t GetFileVersion() = 0;
  virtual bool SetShowProgress(bool on) = 0;
  virtual bool GetShowProgress() = 0;
  virtual bool SetEventHandler(const TMPProjectEventHandler& handler) = 0;
  virtual Hwinfo_ns::IHWFittingProvider* AsHWFittingProvider() = 0;
  virtual bool SetRestricted(bool on) = 0;
  virtual bool IsRestricted() = 0;

 protected:
  ~IMPProjectManager() = default;
};

}  // namespace Mpd_ns

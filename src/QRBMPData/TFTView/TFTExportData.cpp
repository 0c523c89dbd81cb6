/*
 * Carries a device's TFT views, with the project data they rely on, as one detached object that
 * can be filled from a live project or streamed to and from a file. Collect copies the sources
 * into five children; SaveToFile and LoadFromFile drive a binary filter over the object, and
 * DoIOObject describes the blocks for both directions. Reading also registers a hardware-database
 * update with the project, which LoadFromFile then runs. The children are matched by fixed IDs, so
 * these are restored after each copy or read. The project's load state is changed while data moves
 * and is put back by scope objects.
 */
#include "QRBMPData/TFTView/TFTExportData.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/MPDataHWInfoIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kExportWriteError = 0xA1020009;  // "Couldn't write file."
constexpr std::uint16_t kExportLoadState = 2;
// Must match the Step calls in Collect. Five children are copied but only four steps are counted,
// since Finish closes the progress after the fonts.
constexpr std::int32_t kExportCollectSteps = 4;

// Runs in the constructor's initializer list, before the object exists, and so is a free function
// that takes only the device. Any missing link on the way to the project's block object gives a
// null owner.
IBlockObject* ExportOwner(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  IMPProject* project = object ? object->GetProject() : nullptr;
  IMPObject* model = project ? project->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

// The project's load state word at 2 and its item-ID check off while data is collected or
// streamed; both come back however the span ends.
class TExportLoadScope {
 public:
  explicit TExportLoadScope(IMPProject* project) : project_(project), check_(project) {
    if (project_) {
      // The old word is saved instead of assuming 0, so scopes can nest: an inner one finds 2,
      // sets 2 and puts 2 back, and the outer one restores the first value.
      previous_ = project_->GetOperationWord();
      project_->GetOperationWord() = kExportLoadState;
    }
  }
  ~TExportLoadScope() {
    if (project_) project_->GetOperationWord() = previous_;
  }
  // A copy would write the saved word back a second time, possibly after other code had changed
  // it.
  TExportLoadScope(const TExportLoadScope&) = delete;
  TExportLoadScope& operator=(const TExportLoadScope&) = delete;

 private:
  IMPProject* project_;
  ProjectFiles::TNoIDCheckScope check_;
  std::uint16_t previous_ = 0;
};

// The allocation provider's two switches, on for the span of a file read.
class TExportAllocScope {
 public:
  explicit TExportAllocScope(IBaseDevice* device) {
    IMPObject* object = device ? device->AsMPO() : nullptr;
    provider_ = object ? object->GetAllocProvider() : nullptr;
    if (provider_) {
      provider_->SetShiftLogicBases(true);
      provider_->SetShiftPotBases(true);
    }
  }
  // The end sets both switches to false and not to an earlier value, so a scope inside another
  // would switch them off for the rest of the outer one.
  ~TExportAllocScope() {
    if (provider_) {
      provider_->SetShiftLogicBases(false);
      provider_->SetShiftPotBases(false);
    }
  }
  TExportAllocScope(const TExportAllocScope&) = delete;
  TExportAllocScope& operator=(const TExportAllocScope&) = delete;

 private:
  IAllocProvider* provider_ = nullptr;
};

// Null covers both a project without a manager and a manager of another class. Callers then use
// the program's version, write the file themselves or leave out the error dialog.
TMPProjectManager* ExportManager(IMPProject* project) {
  return project ? dynamic_cast<TMPProjectManager*>(project->GetProjectManager()) : nullptr;
}

TBlockFilterVersion ExportVersions(IMPProject* project) {
  TBlockFilterVersion versions;
  TMPProjectManager* manager = ExportManager(project);
  // A manager that reports version 0 counts as having none, and the running program's version is
  // used.
  versions.fileVersion = manager && manager->GetVersion() ? manager->GetVersion() : GetMPProgramVersion();
  versions.lowestSoftwareVersion = MP_LOWEST_SOFTWARE_VERSION;
  versions.lowestFirmwareVersion = MP_LOWEST_FIRMWARE_VERSION;
  versions.lowestReadableVersion = MP_LOWEST_READABLE_VERSION;
  return versions;
}

bool ExportAppModeAboveZero() {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  return app && app->GetQRBMode() > 0;
}

// A project without a project manager writes beside the target and renames in place itself.
bool ExportWriteReplacing(const std::wstring& fileName, const Platform::MemoryStream& stream) {
  namespace fs = std::filesystem;
  // Shared by all calls in the process, so that two writes to the same target, even from different
  // threads, get different numbers for their temporary names.
  static std::atomic<unsigned> counter{0};
  // The temporary file goes into the target's own folder because a rename cannot be relied on
  // across volumes. A bare file name means the current folder.
  const std::wstring folder =
      ProjectFiles::HasFolder(fileName) ? ProjectFiles::FolderOf(fileName) : std::wstring(L".");
  const fs::path temp = ProjectFiles::NativePath(
      ProjectFiles::TempFileName(folder, ProjectFiles::NameOf(fileName), counter.fetch_add(1)));
  std::error_code ec;
  {
    // The inner block closes the stream before the rename, which Windows can refuse while the file
    // is open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(stream.Memory()),
              static_cast<std::streamsize>(stream.Size()));
    // Buffered bytes may fail only when they reach the disk, so the flush has to come before the
    // state is tested. The same test also catches a file that could not be opened.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, ProjectFiles::NativePath(fileName), ec);
  if (!ec) return true;
  std::error_code ignored;
  // The target could not be replaced, so the finished temporary file is removed and not left
  // beside it.
  fs::remove(temp, ignored);
  return false;
}

IBlockObject* ExportBO(IMPObject* object) { return object ? object->AsBO() : nullptr; }

// With either side missing nothing is copied and the destination keeps its content, so Collect
// need not test each pair itself.
void ExportCopy(IBlockObject* into, IBlockObject* from) {
  if (into && from) into->CopyFrom(from, nullptr);
}

}  // namespace

TTFTExportData::TTFTExportData(IBaseDevice* device)
    : TMPObject(ExportOwner(device), TFT_EXPORT_ID, 0, BO_OPT_DETACHED),
      device_(device),
      fonts_(&CLSID_TFontInfo, this, TFT_EXPORT_FONTS_ID, L"Font", 0) {
  SetUniqueNamePrefix(L"TFTEXPORT");
  // These four children are created through the class broker and any of them may end up null,
  // which is why later uses test them. The fonts are a plain member and always exist.
  hwInfo_ = dynamic_cast<IMPDataHWInfo*>(MakeExportChild(&CLSID_TMPDataHWInfo, TFT_EXPORT_HWINFO_ID));
  files_ = dynamic_cast<IMPFileManager*>(MakeExportChild(&ClassID_TMPFileManager, TFT_EXPORT_FILES_ID));
  views_ = dynamic_cast<ITFTScheme*>(MakeExportChild(&CLSID_TTFTScheme, TFT_EXPORT_VIEWS_ID));
  colors_ = dynamic_cast<IColorPalettes*>(MakeExportChild(&CLSID_TColorPalettes, TFT_EXPORT_COLORS_ID));
  fonts_.SetID(TFT_EXPORT_FONTS_ID, 0);
}

TTFTExportData::~TTFTExportData() {
  // The registered procedure holds a pointer to this object, and the project would call it after
  // the object is gone. The entry is described with the same values it was registered with.
  if (updateRegistered_)
    if (IMPProject* project = GetProject())
      project->RemoveAfterLoadProc(
          TALProcInfo{TFT_EXPORT_UPDATE_VERSION, &TTFTExportData::HWInfoUpdateProc, this, plsFixing});
  IBlockObject* children[] = {dynamic_cast<IBlockObject*>(files_),
                              views_ ? views_->AsBO() : nullptr,
                              dynamic_cast<IBlockObject*>(colors_),
                              hwInfo_ ? ExportBO(hwInfo_->AsMPO()) : nullptr};
  // The members are cleared before any child is deleted, so a getter called during the deletions
  // returns null and not a dying object.
  files_ = nullptr;
  views_ = nullptr;
  colors_ = nullptr;
  hwInfo_ = nullptr;
  for (IBlockObject* child : children) {
    if (!child) continue;
    AnnounceDelete(child);
    delete child;
  }
  // The font vector is a member and must not be deleted; only its contents are released here.
  fonts_.Clear();
}

IBlockObject* TTFTExportData::MakeExportChild(const TQRBClassID* classID, std::uint32_t id) {
  TQRBClassBroker* broker = GetQRBClassBroker();
  // An unregistered class is an expected case that leaves the child out, not an error.
  if (!broker || !broker->IsRegistered(classID)) return nullptr;
  TQRBClassInfo* info = nullptr;
  IQRBClass* made = broker->Create(classID, static_cast<IBlockObject*>(this), info, false);
  auto* object = dynamic_cast<IBlockObject*>(made);
  if (!object) {
    // The broker made something that is no block object; no one else holds it, so it is freed
    // here. A child that is returned belongs to this object and is deleted in the destructor.
    delete made;
    return nullptr;
  }
  object->SetID(id, 0);
  return object;
}

IMPProject* TTFTExportData::TargetProject() {
  IMPObject* object = device_ ? device_->AsMPO() : nullptr;
  IMPProject* project = object ? object->GetProject() : nullptr;
  // The device's project comes first; the object's own is the fallback, which also serves an
  // object made without a device. The result can still be null.
  return project ? project : GetProject();
}

// Copying or reading may bring along the source's ID, while DoIOObject passes these fixed ones for
// the child blocks. A missing child is skipped.
void TTFTExportData::ResetChildIDs() {
  if (IBlockObject* object = hwInfo_ ? ExportBO(hwInfo_->AsMPO()) : nullptr)
    object->SetID(TFT_EXPORT_HWINFO_ID, 0);
  if (IBlockObject* object = dynamic_cast<IBlockObject*>(files_)) object->SetID(TFT_EXPORT_FILES_ID, 0);
  if (views_) views_->AsBO()->SetID(TFT_EXPORT_VIEWS_ID, 0);
  if (IBlockObject* object = dynamic_cast<IBlockObject*>(colors_))
    object->SetID(TFT_EXPORT_COLORS_ID, 0);
  fonts_.SetID(TFT_EXPORT_FONTS_ID, 0);
}

// ---- collect

bool TTFTExportData::Collect() {
  IMPProject* project = TargetProject();
  TExportLoadScope scope(project);
  // Having nothing to collect counts as success: the children stay as they were and the caller
  // gets true.
  if (!device_ || !project) return true;
  Qrbinfo_ns::TOPMRunable progress;
  // Where progress display is not available it is started with 0 steps; the Step calls below are
  // made either way.
  progress.Start(L"TFT Export", Qrbinfo_ns::OPM_IsAvailable() ? kExportCollectSteps : 0);
  IGlobalData* global = project->GetGlobalData();
  IExtraData* extra = project->GetExtraData();
  IMPDataHWInfo* sourceHW = global ? global->GetMPDataHWInfo() : nullptr;
  ExportCopy(hwInfo_ ? ExportBO(hwInfo_->AsMPO()) : nullptr,
             sourceHW ? ExportBO(sourceHW->AsMPO()) : nullptr);
  progress.Step(1);
  // The scheme comes from the device, whereas the hardware info, files, palettes and fonts come
  // from the project and are copied whole, not only what the views use.
  ITFTScheme* scheme = device_->GetTFTScheme();
  ExportCopy(views_ ? views_->AsBO() : nullptr, scheme ? scheme->AsBO() : nullptr);
  progress.Step(1);
  IMPFileManager* sourceFiles = extra ? extra->GetFileManager() : nullptr;
  ExportCopy(dynamic_cast<IBlockObject*>(files_), dynamic_cast<IBlockObject*>(sourceFiles));
  progress.Step(1);
  IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  ExportCopy(dynamic_cast<IBlockObject*>(colors_), dynamic_cast<IBlockObject*>(palettes));
  progress.Step(1);
  IBOBaseVector* fonts = global ? global->GetFonts() : nullptr;
  ExportCopy(&fonts_, dynamic_cast<IBlockObject*>(fonts));
  progress.Finish(true);
  ResetChildIDs();
  return true;
}

// ---- file

bool TTFTExportData::SaveToFile(const std::wstring& fileName) {
  IMPProject* project = TargetProject();
  const TBlockFilterVersion versions = ExportVersions(project);
  Platform::MemoryStream stream;
  // Starts as an error, so that only a Write that returns can turn it into a success.
  std::int16_t status = BF_GENERAL_ERROR;
  {
    // The block ends the filter's life before the stream it writes into is read for the file.
    TBinaryFilter32 filter(&stream, TFT_EXPORT_FILE_MODE, &versions);
    try {
      status = filter.Write(L"QV9", this);
    } catch (const std::exception& error) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"TFT Export failed: %s",
                                               Platform::FromUtf8(error.what()).c_str());
      status = BF_GENERAL_ERROR;
    }
  }
  // Written whole into memory first and renamed into place: a failed write leaves an earlier
  // file as it was.
  bool written = status < BF_FIRST_ERROR;
  if (written) {
    TMPProjectManager* manager = ExportManager(project);
    written = manager ? manager->WriteFileReplacing(fileName, stream.Memory(),
                                                    static_cast<std::size_t>(stream.Size()))
                      : ExportWriteReplacing(fileName, stream);
  }
  // One message serves both a failed encoding and a failed disk write. After an exception it
  // follows the more detailed line printed above.
  if (!written) Qrbinfo_ns::InfoFormatter().ShowMessageID(kExportWriteError, L"O");
  return written;
}

bool TTFTExportData::LoadFromFile(const std::wstring& fileName) {
  Platform::MemoryStream stream;
  try {
    stream.LoadFromFile(ProjectFiles::NativePath(fileName));
  } catch (const std::exception&) {
    // A file that cannot be read into memory is reported by the return value alone, before
    // anything in this object has changed.
    return false;
  }
  IMPProject* project = TargetProject();
  std::int16_t status = BF_GENERAL_ERROR;
  std::wstring messages;
  std::uint32_t versionRead = 0;
  std::uint32_t lowestRead = 0;
  {
    // Both scopes last only for this block, so the ID check and the allocation switches are back
    // to normal before the after-load steps run.
    ProjectFiles::TNoIDCheckScope check(project);
    TExportAllocScope alloc(device_);
    const TBlockFilterVersion versions = ExportVersions(project);
    std::uint32_t mode = TFT_EXPORT_FILE_MODE;
    // The flag is added for reading only; SaveToFile uses the plain file mode.
    if (ExportAppModeAboveZero()) mode |= BF_MODE_NO_PREVIEW_CHECK;
    TBinaryFilter32 filter(&stream, mode, &versions);
    try {
      status = filter.Read(L"QV9", this);
    } catch (const std::exception& error) {
      filter.AddMessage(BF_GENERAL_ERROR, Platform::FromUtf8(error.what()));
      status = BF_GENERAL_ERROR;
    }
    // The filter can hold an error that Read did not return. It is taken over only when it is a
    // real error and higher than the current status, so a lesser result never changes a good
    // status.
    if (status < filter.GetResult() && filter.GetResult() >= BF_FIRST_ERROR)
      status = filter.GetResult();
    filter.GetMessagesText(messages);
    // Copied out because the filter ends with this block, while the error dialog below still needs
    // both versions.
    versionRead = filter.GetVersions()->fileVersionRead;
    lowestRead = filter.GetVersions()->lowestSoftwareVersionRead;
  }
  ResetChildIDs();
  // Leaves before the after-load run. An update registered by the partial read stays pending, and
  // the flag lets the destructor take it back.
  if (status >= BF_FIRST_ERROR) {
    if (TMPProjectManager* manager = ExportManager(project))
      manager->ShowOpenError(status, versionRead, lowestRead, messages);
    return false;
  }
  // The read registered the update to the running database, which runs here with the
  // project's other after-load steps, once.
  {
    ProjectFiles::TNoIDCheckScope check(project);
    // Walks the loaded data once more without a file stream. DoIOObject is not led to register a
    // second update by this, because the flag from the read is still set.
    TBlockFilterRefSystem pass(BF_MODE_PASS, true);
    pass.Write(L"TFTEXPORT", this);
  }
  if (project) project->RunAfterLoadProcs(plsFixing);
  return true;
}

// ---- field description

void TTFTExportData::DoIOObject(TBlockFilter* filter) {
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  IMPProject* project = TargetProject();
  try {
    // Inside the try block, so the load state is back to its old value before the update is
    // registered, both after an exception and on the normal way out.
    TExportLoadScope scope(project);
    TBlockFilter* values = filter;
    // The group is opened and closed without fields: this object has no values of its own, and all
    // content lies in the child blocks.
    BeginIO(values, L"Values", 1, 0, -1, false);
    EndIO(values);
    // With this flag the children are left out and only the empty group is handled.
    if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
      DoIOOwnedBO(filter, L"HWInfoData", hwInfo_ ? ExportBO(hwInfo_->AsMPO()) : nullptr,
                  TFT_EXPORT_HWINFO_ID);
      DoIOOwnedBO(filter, L"ExportFiles", dynamic_cast<IBlockObject*>(files_), TFT_EXPORT_FILES_ID);
      DoIOOwnedBO(filter, L"ExportColors", dynamic_cast<IBlockObject*>(colors_),
                  TFT_EXPORT_COLORS_ID);
      DoIOOwnedBO(filter, L"ExportViews", views_ ? views_->AsBO() : nullptr, TFT_EXPORT_VIEWS_ID);
      DoIOOwnedBO(filter, L"ExportFonts", &fonts_, TFT_EXPORT_FONTS_ID);
    }
  } catch (...) {
    // Data read before the exception may already be in the children, so the update is registered
    // for a partial read too. The exception then goes on to the caller, which turns it into an
    // error status.
    if (reading && project && !updateRegistered_) {
      project->AddAfterLoadProc(
          TALProcInfo{TFT_EXPORT_UPDATE_VERSION, &TTFTExportData::HWInfoUpdateProc, this, plsFixing});
      updateRegistered_ = true;
    }
    throw;
  }
  // The flag keeps it to one entry however often the object is read or walked before the update
  // runs.
  if (reading && project && !updateRegistered_) {
    project->AddAfterLoadProc(
        TALProcInfo{TFT_EXPORT_UPDATE_VERSION, &TTFTExportData::HWInfoUpdateProc, this, plsFixing});
    updateRegistered_ = true;
  }
}

// ---- hardware database

std::uint32_t TTFTExportData::GetStoredHWInfoVersion() {
  return hwInfo_ ? hwInfo_->GetProjectHWInfoVersion() : 0;
}

void TTFTExportData::UpdateToRunningHWInfo() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  const std::uint32_t oldVersion = GetStoredHWInfoVersion();
  const std::uint32_t newVersion = database ? database->GetActiveDataSetID() : 0;
  // Covers three cases: data without a version, data as new as the database or newer, and no
  // database at all, whose version counts as 0.
  if (oldVersion == 0 || oldVersion >= newVersion) return;
  Qrbinfo_ns::TOPMRunable progress;
  progress.Start(L"TFT Import Data Update", 0);
  HWInfoUpdateChilds(oldVersion, newVersion);
  progress.Finish(true);
  // The history line unpacks the version number: the top byte, the next byte and the low 16 bits,
  // so 0x01020003 is shown as 1.2.3.
  if (IMPProject* project = TargetProject())
    project->AddHistoryMessage(
        Platform::FormatW(L"Updated TFT Import Data HWDB from %d.%d.%d to %d.%d.%d",
                          static_cast<int>(oldVersion >> 24), static_cast<int>((oldVersion >> 16) & 0xFF),
                          static_cast<int>(oldVersion & 0xFFFF), static_cast<int>(newVersion >> 24),
                          static_cast<int>((newVersion >> 16) & 0xFF),
                          static_cast<int>(newVersion & 0xFFFF)),
        true);
}

void TTFTExportData::HWInfoUpdateProc(TALProcTarget* target) {
  auto* self = dynamic_cast<TTFTExportData*>(target);
  if (!self) return;
  // Cleared first, so that a later read can register again and the destructor does not try to
  // remove an entry that has already run.
  self->updateRegistered_ = false;
  self->UpdateToRunningHWInfo();
}

}  // namespace Mpd_ns

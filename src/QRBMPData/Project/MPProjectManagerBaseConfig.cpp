// Base configurations and wizard-mode project files: the ".ca9" project of a wizard core, the
// export of a device as a built-in core configuration, and the loads that copy the device of a
// packaged base configuration into a device of the project.
#include <exception>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BinStreamHeader.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/PropertyManager.h"
#include "QRBInstaller/FileDB.h"
#include "QRBInstaller/QRBInstaller.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/Project/MPProjectManagerTFT.h"
#include "QRBMPData/TFTView/TFTImportExportControlIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/FileTypes.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/IQRBApp.h"

using Bo_ns::TBlockFilterProgress;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

namespace Mpd_ns {

namespace {

using namespace ProjectFiles;

constexpr std::uint32_t kProjectMode = Bo_ns::BF_MODE_UTF16 | Bo_ns::BF_MODE_CRC;  // 0x42
// Devices that read this flag while they are written count a new built-in configuration.
constexpr std::uint32_t kBuiltInExportFlag = 0x200;
// This is the write mode 0x42 plus BF_MODE_FIRST_CALL, 0x04, which gives 0x46. ReplaceDevice reads
// device files with the same combination.
constexpr std::uint32_t kBaseConfigReadMode =
    Bo_ns::BF_MODE_UTF16 | Bo_ns::BF_MODE_CRC | Bo_ns::BF_MODE_FIRST_CALL;  // 0x46
constexpr std::uint32_t kWizardsBaseConfigItem = 100;
constexpr std::uint16_t kOperationWizardSave = 2;
constexpr std::uint16_t kOperationCoreExport = 2;

// Adds option bits to a block object while the scope lives. The constructor keeps the whole former
// option value and the destructor writes it back, so bits the object already had survive, while
// option changes made inside the scope are lost. With 0x01 set and 0x02 added, the object runs
// with 0x03 and ends with 0x01 again. A null object makes both ends do nothing; a real one must
// outlive the scope.
class TBlockOptionScope {
 public:
  TBlockOptionScope(Bo_ns::IBlockObject* object, std::uint32_t addBits)
      : object_(object), saved_(object ? *object->GetBlockOptionRef() : 0) {
    if (object_) object_->SetBlockOption(saved_ | addBits);
  }
  ~TBlockOptionScope() {
    if (object_) object_->SetBlockOption(saved_);
  }
  // A copy would write the saved options back a second time, at its own end.
  TBlockOptionScope(const TBlockOptionScope&) = delete;
  TBlockOptionScope& operator=(const TBlockOptionScope&) = delete;

 private:
  Bo_ns::IBlockObject* object_;
  std::uint32_t saved_;
};

// The installer service of the application, released when the load ends.
class TInstallerRef {
 public:
  // Without an application or a service installer_ stays null, so users of Get have to test its
  // result.
  TInstallerRef() {
    app_ = GetProcessQRBApp();
    if (!app_) return;
    service_ = app_->GetService(Inst_ns::IQRBInstaller::GetServiceID(), true);
    // service_ is kept beside the cast result because the destructor releases the service itself,
    // even when this cast gives null.
    installer_ = dynamic_cast<Inst_ns::IQRBInstaller*>(service_);
  }
  ~TInstallerRef() {
    if (app_ && service_) app_->ReleaseService(service_, Inst_ns::IQRBInstaller::GetServiceID());
  }
  TInstallerRef(const TInstallerRef&) = delete;
  TInstallerRef& operator=(const TInstallerRef&) = delete;
  Inst_ns::IQRBInstaller* Get() const { return installer_; }

 private:
  Qrbapp::IQRBApp* app_ = nullptr;
  Qrbapp::IQRBAppService* service_ = nullptr;
  Inst_ns::IQRBInstaller* installer_ = nullptr;
};

// DoLoadBaseConfig registers this for the plsFixing stage of the temporary project. The procedure
// is handed the general target type, so it casts back to the project and does nothing if the
// target is not one.
void BaseConfigHWInfoUpdate(TALProcTarget* target) {
  if (auto* project = dynamic_cast<IMPProject*>(target)) project->HWInfoUpdateConfig();
}

// The TFT data of a base configuration's device follows it into the target; an analysis that
// refuses is not shown and leaves the target's own.
void ImportBaseConfigTFT(TPreparedTFTImport& tft, IBaseDevice* source, IBaseDevice* target,
                         const Bo_ns::TBlockFilterVersion* versions) {
  // Analysis result 0 means accepted. The caller owns tft because it still asks tft.control for
  // the imported palette after this returns.
  if (PrepareTFTImport(tft, source, target, 1, versions) == 0) ImportPreparedTFT(tft);
}

}  // namespace

// Serialises the active project into memory under the PFT_CORE_CONFIG name and only then hands the
// bytes to CommitSave. The kind is merely checked to be 1 or 2; it does not influence what is
// written.
bool TMPProjectManager::DoSaveWizardModeProject(const std::wstring& fileName, bool asCopy,
                                                bool noBackup, const TBlockFilterProgress& progress,
                                                std::uint8_t kind) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::DoSaveWizardModeProject"));
  if (kind != 1 && kind != 2) return false;
  IMPProject* project = activeProject_;
  if (!project) return false;
  Bo_ns::IBlockObject* root = ProjectBO(project);
  // The manager's lock is taken first and the project's own lock second. Code that needs both has
  // to keep this order, or two threads can block each other.
  TBAutoLock projectLock(root ? root->GetLockObject() : nullptr, true,
                         QRB_LOCK_SITE("TMPProjectManager::DoSaveWizardModeProject"));
  std::wstring target = fileName;
  if (!CreateBackup(target, asCopy, noBackup)) return false;
  TBlockOptionScope option(root, 0x02);
  Platform::MemoryStream stream;
  std::int16_t status = Bo_ns::BF_GENERAL_ERROR;
  {
    // UpdateLastEditor has to come before Write for its change to reach the stream. The operation
    // state ends with this block, so CommitSave runs outside it.
    TFileOperationScope state(project, kOperationWizardSave);
    project->UpdateLastEditor();
    Bo_ns::TBinaryFilter32 filter(&stream, kProjectMode, &versions_);
    filter.SetProgress(progress, 100);
    status = filter.Write(KindText(PFT_CORE_CONFIG).c_str(), root);
  }
  if (status >= Bo_ns::BF_FIRST_ERROR) {
    InfoFormatter().PrintMessage(0x2003, L"Could not write %s project file \"%s\"!", L"CAConfig",
                                 fileName_.c_str());
    return false;
  }
  CommitSave(target, stream.Memory(), static_cast<std::size_t>(stream.Size()));
  fileVersion_ = versions_.fileVersion;
  project->SetFileVersion(fileVersion_);
  // A copy leaves the open project attached to its old file: the name, the modified flag and the
  // saved point stay as they were. The file version set above is taken over in both cases.
  if (!asCopy) {
    fileName_ = target;
    ShareFileName();
    modified_ = false;
    NoteSavedPoint();
  }
  return true;
}

bool TMPProjectManager::ExportCAConfig(IBaseDevice* device, const std::wstring& fileName) {
  return ExportCoreConfig(device, fileName, 1);
}

bool TMPProjectManager::ExportCVConfig(IBaseDevice* device, const std::wstring& fileName) {
  return ExportCoreConfig(device, fileName, 6);
}

// Shared by both exports, which differ only in the WizMode value: 1 for ExportCAConfig, 6 for
// ExportCVConfig. What gets written is the whole active project, not just the device; the device
// contributes its mode and its refreshed wizard data. Unlike DoSaveWizardModeProject, this sets
// neither fileName_ nor modified_.
bool TMPProjectManager::ExportCoreConfig(IBaseDevice* device, const std::wstring& fileName,
                                         std::uint8_t wizMode) {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPProjectManager::ExportCAConfig"));
  IMPProject* project = activeProject_;
  if (!project || !device || !device->AsMPO()) return false;
  std::wstring target = fileName;
  bool noBackup = false;
  if (!CreateBackup(target, false, noBackup)) return false;
  Bo_ns::IBlockObject* root = ProjectBO(project);
  // The early returns all lie before this point, and exceptions from the write and the commit are
  // caught below, so those failures still reach the matching PMEV_STEP_END.
  NotifyProgress(PMEV_STEP_BEGIN);
  // The wizard mode and the rebuilt configuration stay in the project, written or not.
  device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", wizMode);
  device->RefreshWizardData();
  bool ok = false;
  {
    TBlockOptionScope option(root, 0x02);
    Platform::MemoryStream stream;
    std::int16_t status = Bo_ns::BF_GENERAL_ERROR;
    {
      TFileOperationScope state(project, kOperationCoreExport);
      Bo_ns::TBinaryFilter32 filter(&stream, kProjectMode | kBuiltInExportFlag, &versions_);
      // An exception leaves status at BF_GENERAL_ERROR, so the commit below is skipped and ok
      // stays false.
      try {
        status = filter.Write(L"QP9", root);
      } catch (const std::exception& error) {
        InfoFormatter().PrintMessage(0x2003, L"%s", Platform::FromUtf8(error.what()).c_str());
      }
    }
    if (status < Bo_ns::BF_FIRST_ERROR) {
      try {
        ok = CommitSave(target, stream.Memory(), static_cast<std::size_t>(stream.Size()));
      } catch (const std::exception& error) {
        InfoFormatter().PrintMessage(0x2003, L"%s", Platform::FromUtf8(error.what()).c_str());
      }
    }
    fileVersion_ = versions_.fileVersion;
    project->SetFileVersion(fileVersion_);
  }
  NotifyProgress(PMEV_STEP_END);
  if (!ok)
    InfoFormatter().PrintMessage(0x2003, L"Could not write CA BuildIn Config project file \"%s\"!",
                                 fileName_.c_str());
  return ok;
}

bool TMPProjectManager::LoadWizardsBaseConfig(std::uint32_t deviceID, IBaseDevice* target,
                                              const TBlockFilterProgress& progress,
                                              std::uint8_t source) {
  // 1 is the only source accepted; another value ends the call before a temporary project is
  // created.
  if (source != 1) return false;
  return DoLoadBaseConfig(deviceID, target, progress, kWizardsBaseConfigItem, true);
}

// The caller picks the packaged item: AddDevice passes 0x65 for device kind 101 and 0x66 for kind
// 102. Passing false for wizards selects the narrower ID-check scopes in DoLoadBaseConfig.
bool TMPProjectManager::LoadBaseConfig(std::uint32_t deviceID, IBaseDevice* target,
                                       const TBlockFilterProgress& progress, std::uint32_t itemID) {
  return DoLoadBaseConfig(deviceID, target, progress, itemID, false);
}

// Reads a packaged project into the temporary project, puts that in order, then copies its device
// deviceID over the target. The wizards flag decides where item ID checks are off. When true, they
// are off for the target's project during the whole load and for the temporary one from the copy
// on. When false, they are off for the target's project only around CopyFrom, and for the
// temporary one, after its own load, only while the target's fixing procedures run.
bool TMPProjectManager::DoLoadBaseConfig(std::uint32_t deviceID, IBaseDevice* target,
                                         const TBlockFilterProgress& progress, std::uint32_t itemID,
                                         bool wizards) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::LoadBaseConfig"));
  if (!target || !target->AsMPO()) return false;
  IMPProject* targetProject = target->AsMPO()->GetProject();
  IMPProject* temp = CreateTemp(PFT_PROJECT);
  // Whatever way the load ends: the installer is released, the target's project checks item
  // IDs again and the temporary project is gone.
  struct TEnd {
    TMPProjectManager* manager;
    ~TEnd() { manager->DiscardTemp(); }
  } end{this};
  // Destructors run in reverse order of declaration: the ID-check scope ends first, then the
  // installer is released, and only then does end discard the temporary project. Scopes that refer
  // to temp must therefore stay declared after end.
  TInstallerRef installer;
  TNoIDCheckScope targetCheck(wizards ? targetProject : nullptr);
  if (!temp) return false;

  Platform::MemoryStream stream;
  if (installer.Get() && !installer.Get()->CopyItemData(itemID, &stream)) return false;
  // The filter below receives versions_ by pointer. This copy is taken beforehand, so CopyFrom and
  // the TFT import work with the values from before the read.
  Bo_ns::TBlockFilterVersion local = versions_;
  stream.SetPosition(0);
  Bo_ns::TBinStreamHeader fileHeader(&stream, true);
  const std::int32_t kind = Qrbutil_ns::GetStreamFileType(stream);
  Bo_ns::TBigBinStreamHeader header;
  stream.SetPosition(0);
  if (!header.ReadStreamHeader(&stream)) return false;

  std::int16_t status = Bo_ns::BF_GENERAL_ERROR;
  {
    TNoIDCheckScope tempCheck(temp);
    // Registered before the read, so that the procedure is already in place when the fixing stage
    // runs after it.
    if (auto* procTarget = dynamic_cast<TALProcTarget*>(temp))
      temp->AddAfterLoadProc(
          TALProcInfo{0x80000000u, &BaseConfigHWInfoUpdate, procTarget, plsFixing});
    // The filter reads into the temporary project as root, so the header takes that project's ID
    // in place of the packaged one.
    header.rootBlockID = ProjectBO(temp)->GetID();
    header.WriteStreamHeader(&stream);
    stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 filter(&stream, kBaseConfigReadMode, &versions_);
    if (progress.function || showProgress_) {
      filter.SetProgress(progress, 100);
      filter.SetUseProgressMonitor(true);
    }
    try {
      status = filter.Read(KindText(kind).c_str(), ProjectBO(temp));
    } catch (const std::exception& error) {
      filter.AddMessage(Bo_ns::BF_GENERAL_ERROR, Platform::FromUtf8(error.what()));
      status = Bo_ns::BF_GENERAL_ERROR;
    }
    if (status >= Bo_ns::BF_FIRST_ERROR) return false;
    // The order is the one ReplaceDevice uses for its temporary project too: reference pass, audio
    // IDs, then the fixing procedures.
    Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
    pass.Write(L"Project", ProjectBO(temp));
    temp->ReInitAllAudioIDs();
    temp->RunAfterLoadProcs(plsFixing);
  }
  // Validity is asked before the finalize procedures run and acted on after them, so the choice to
  // call FixData rests on the state the fixing stage left.
  const bool valid = temp->AsMPO()->ValidData();
  temp->RunAfterLoadProcs(plsFinalize);
  if (!valid) temp->AsMPO()->FixData(ResultInfosOf(temp));
  if (fittingCallback_.function) {
    TMPObjectVec* devices = temp->GetNetDevices();
    for (std::uint32_t i = 0; devices && i < devices->Size(); ++i)
      if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)))
        device->SetFittingHandler(&TMPProjectManager::RelayDeviceFitting, this);
  }

  // Up to here nothing has been written to the target device, so a failure including this lookup
  // leaves its content as it was.
  IBaseDevice* source = temp->GetDevice(deviceID);
  auto* targetObject = dynamic_cast<TMPObject*>(target->AsMPO());
  if (!source || !source->AsMPO() || !targetObject) return false;
  // The source takes the target's ProjectID before the copy, so the copy cannot bring in the
  // packaged one. If the target has "A" and the package "B", the source is set to "A" and the
  // target still has "A" afterwards.
  source->AsMPO()->AsPM()->SetPropertyText(L"ProjectID",
                                           PropertyText(target->AsMPO(), L"ProjectID"));
  {
    TNoIDCheckScope tempCheck(wizards ? temp : nullptr);
    {
      TNoIDCheckScope copyCheck(wizards ? nullptr : targetProject);
      targetObject->CopyFrom(source->AsMPO(), &local);
    }
    targetObject->AsEO()->SetLabel(source->AsMPO()->AsEO()->GetName());
    // Declared outside the import call because the palette lookup further down needs its control.
    TPreparedTFTImport tft;
    ImportBaseConfigTFT(tft, source, target, &local);
    if (targetProject) {
      TNoIDCheckScope fixCheck(wizards ? nullptr : temp);
      targetProject->RunAfterLoadProcs(plsFixing);
    }
    TakeOverCategories(activeProject_, temp);
    // The file with ID 1 in the temporary project's file database serves as the logo. A break at
    // one of these steps just leaves the logo unassigned, and only the hash is passed on.
    if (TMPFileManager* files = FindFileManager(ProjectBO(temp)))
      if (Filedb::TQRBFileDBManager* database = files->GetFileDB())
        if (Bo_ns::IBOBaseVector* list = database->GetFiles())
          if (auto* logo = dynamic_cast<IMPFileRessourceInfo*>(list->GetByID(1)))
            WizAssignLogo(target, logo->GetHash());
    // The default palette is named by a constant of the target. The TFT import's control is asked
    // which palette object that ID led to, and if it gives none the mixer keeps the reference it
    // has.
    if (IVirtualMixer* mixer = target->GetVirtualMixer(0)) {
      const std::int32_t paletteID =
          targetObject->GetConst(L"WIZARD_CACV_BASECFG_DEFAULTPALETTE");
      std::uint32_t action = TFT_ACTION_NONE;
      IMPObject* palette = nullptr;
      if (tft.control)
        tft.control->GetResult(TFT_REF_PALETTE, static_cast<std::uint32_t>(paletteID), action,
                               palette);
      // The mixer's reference names the palette's ID provider, as its own default does.
      auto* providing = palette ? dynamic_cast<Bo_ns::IItemIDProviding*>(palette) : nullptr;
      Bo_ns::IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
      if (provider && mixer->AsPM())
        mixer->AsPM()->SetPropertyObject(L"DefaultPalette", provider->AsClass());
    }
  }
  // The fixing procedures already ran for the target's project. Here the finalize procedures come
  // after FixData, while for the temporary project they came before it.
  if (activeProject_) {
    Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
    pass.Write(L"Project", ProjectBO(activeProject_));
    activeProject_->AsMPO()->FixData(ResultInfosOf(activeProject_));
    activeProject_->RunAfterLoadProcs(plsFinalize);
  }
  return true;
}

}  // namespace Mpd_ns

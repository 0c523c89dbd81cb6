#pragma once
// The root object of one project: title and identity, the device vectors, the project-wide
// children made through the child-factory table (so that a project reads and writes the same
// whichever of them the table can make), the registries of values and after-load
// procedures, the history entries and the queries that span devices.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/IBString.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/TreeObject.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/Alloc/AllocProvider.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Bo_ns {
template <typename T>
class TBVVector;
}  // namespace Bo_ns

namespace Mpd_ns {

class TGlobalIDProvider;

class IGeneralData;
class IMPHistory;

extern const Bo_ns::TQRBClassID CLSID_TMPProject;
extern const Bo_ns::TQRBClassID CLSID_TLocationName;
extern const Bo_ns::TQRBClassID CLSID_TKey;

// The ID of the projects the project manager builds before it reads or creates one.
constexpr std::uint32_t BID_Project_Temp = 3;
// The file version from which location names are objects of their own (7.99.0.0).
constexpr std::uint32_t MP_VERSION_LOCATION_OBJECTS = 0x07630000;

// The project-wide children that the child-factory table makes.
enum class TProjectChild { History, DocuData, LogicMonitor, GlobalData, ExtraData, GeneralData };
// Makes the child with the project's block object as parent; null when it cannot.
using TProjectChildFactory = Bo_ns::IBlockObject* (*)(Bo_ns::IBlockObject* project,
                                                      std::uint32_t childID);
// Returns the factory installed before; null removes it (the project then has no such child).
TProjectChildFactory SetProjectChildFactory(TProjectChild kind, TProjectChildFactory factory);
// What a project makes for a kind whose factory was never set; the class factory installs the
// real children here.
void SetDefaultProjectChildFactory(TProjectChild kind, TProjectChildFactory factory);
// Forgets the factory set for the kind: the default makes it again.
void ResetProjectChildFactory(TProjectChild kind);

// The program version written into history entries (value 0 of the project format's version
// record).
std::uint32_t GetMPProgramVersion();
void SetMPProgramVersion(std::uint32_t version);

// Every device of the project by device number; the vector stays in ID order.
class TBaseDevices : public TMPObjectVec {
 public:
  TBaseDevices(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName)
      : TMPObjectVec(&CLSID_TBaseDevice, parent, id, elemName, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TBaseDevices"; }
  // The device list is the project's: it comes before any device.
  Qrbutil_ns::TLockLevel GetLockLevel() override { return Qrbutil_ns::TLockLevel::Project; }
  bool IsSorted() override { return true; }
};

// The index of every device of the project by number, which owns none of them. Values inside
// any object (an audio ID) find their device here while their owner's locks are held, so its
// lock stands with the registers, after them; under it only the devices' numbers are read.
class TDeviceIndex final : public TBaseDevices {
 public:
  using TBaseDevices::TBaseDevices;
  Qrbutil_ns::TLockLevel GetLockLevel() override { return Qrbutil_ns::TLockLevel::Register; }
};

class TMPProject : public TAllocProvider,
                   public Bo_ns::TTreeObject,
                   public Bo_ns::TItemRegister,
                   public Bo_ns::TQRBXMLDefined,
                   public IMPProject,
                   public TALProcTarget {
 public:
  TMPProject(Bo_ns::IBlockObject* parent, std::uint32_t id, IMPProjectManager* manager);
  ~TMPProject() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPProject"; }
  Qrbutil_ns::TLockLevel GetLockLevel() override { return Qrbutil_ns::TLockLevel::Project; }

  // Model object
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void BeforeDoIO(Bo_ns::TBlockFilter* filter) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::IBlockObject* FindUnitItem(const TBUnitItemIdent& key) override;
  Bo_ns::TBVarString2* GetLabel() override;
  std::wstring GetTypeName() override { return L"Project"; }
  std::wstring GetDefaultName() override;
  std::wstring GetDescriptionText() override;
  IBaseDevice* GetDevice() override { return nullptr; }
  IMPProject* GetProject() override { return this; }

  IMPObject* AsMPO() override { return this; }

  // Tree node: general data, global data, then the devices of the listed vectors.
  unsigned GetTreeChildCount() override;
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  // XML-defined part
  Bo_ns::IQRBXMLDefinitionProvider* GetXMLDefBuffer() override;
  bool CheckExpression(const std::wstring& text) override;
  Bo_ns::IQRBPropertyManager* GetPropertyManager() override { return this; }
  Bo_ns::IBlockObject* GetProjectItem() override { return this; }

  // IMPProject
  IBaseDevice* GetDevice(std::uint32_t deviceNumber) override;
  void AddAfterLoadProc(const TALProcInfo& info) override;
  void RemoveAfterLoadProc(const TALProcInfo& info) override;
  IAllocProvider* AsAP() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  Bo_ns::IItemRegister* AsIR() override { return this; }
  const Bo_ns::IItemRegister* AsIR() const override { return this; }
  Bo_ns::ITreeObject* AsTreeObject() override { return this; }
  IMPProjectManager* GetProjectManager() override { return manager_; }
  TValueRegistry* GetValueRegistry(int kind) override;
  IGlobalData* GetGlobalData() override { return globalData_; }
  const IGlobalData* GetGlobalData() const override { return globalData_; }
  IExtraData* GetExtraData() override { return extraData_; }
  IMPLogicMonitor* GetLogicMonitor() override { return logicMonitor_; }
  std::int32_t GetFreeLogicSenders() override;
  std::wstring& GetLoadNote() override { return loadNote_; }
  TMPObjectVec* GetKeys() override { return &keys_; }
  TMPObjectVec* GetAllDevices() override { return &allDevices_; }
  TMPObjectVec* GetBaseDevices() override { return &baseDevices_; }
  TMPObjectVec* GetNetDevices() override { return &netDevices_; }
  TMPObjectVec* GetCloneDevices() override { return &cloneDevices_; }
  TMPObjectVec* GetThirdPartyDevices() override { return &thirdPartyDevices_; }
  Bo_ns::IBOBaseVector* GetHistoryItems() override;
  TMPObjectVec* GetLocationNames() override { return &locationNames_; }
  IDocuData* GetDocuData() override { return docuData_; }
  // The project's own undo manager (every model object below reaches it through the project).
  Bo_ns::TUndoManager* GetUndoManager() override { return undo_.get(); }
  std::uint32_t IsHWInfoUpdateRunning() override { return updateFlag_; }
  // Set for the length of the hardware-information update; what is deferred meanwhile (the
  // mixers' mounted units) waits for the flag to clear.
  void SetHWInfoUpdateRunning(bool running) { updateFlag_ = running ? 1 : 0; }
  std::uint32_t GetFileVersion() override { return fileVersion_; }
  void AddHistoryMessage(const std::wstring& text, bool hidden) override;
  void AddAfterLoadProcOnce(std::uint32_t version, TALProc proc, TALProcTarget* object) override;
  std::uint16_t& GetOperationWord() override { return operationWord_; }
  void HWInfoUpdateConfig() override;
  void NotifyIDChange(std::uint32_t kind, ILogicID* id, ILogicProviderID* provider) override;
  void AddIDChangeObserver(IIDChangeObserver* observer) override;
  void RemoveIDChangeObserver(IIDChangeObserver* observer) override;
  void SetFileVersion(std::uint32_t version) override { fileVersion_ = version; }
  void ReInitAllAudioIDs() override;
  std::int32_t RelayProgress(std::int32_t eventCode, std::int32_t value) override;
  void RunAfterLoadProcs(std::uint8_t phase) override;
  std::uint32_t GetOldHWInfoVersion() override { return oldHWInfoVersion_; }
  void ClearOldHWInfoVersion() override { oldHWInfoVersion_ = 0; }
  std::uint32_t CollectPotProviders(const std::uint32_t& types, std::uint8_t deviceNumber) override;
  std::uint32_t ListPotProviders(const std::uint32_t& types, std::uint8_t deviceNumber,
                                 Bo_ns::TObjectsList& list) override;
  IPotProviderID* GetPotProvider(const std::uint32_t& types, std::uint8_t deviceNumber,
                                 std::uint32_t index) override;
  IMPObject* GetPotProviderObject(const std::uint32_t& types, std::uint8_t deviceNumber,
                                  std::uint32_t index) override;
  std::uint32_t GetProjectIDNumber() override;
  std::uint32_t GetProjectIDNumberLE() override;
  void UpdateLastEditor() override;
  Bo_ns::IObjectTagManager* GetTagManager() override;
  IIDProviderCollection* GetIDProviderCollection() override;
  ICloneDeviceFinalizer* GetCloneDeviceFinalizer() override;
  bool UpdateHWFitting() override;
  bool RenameStreamNames(const std::wstring& oldPart, const std::wstring& newPart,
                         int level) override;
  void ExportReferences(const TRefExportTarget& target) override;

  // Records a save in the history; an unchanged message reuses the last entry.
  virtual void RecordSave();
  std::uint32_t ProgramVersion();
  // The project's copy of the file name its manager keeps, set by the manager under the
  // project's lock: a save holds that lock and must not wait for the manager's.
  void SetFileName(const std::wstring& fileName);
  // The name a save records: the file name where it has a folder, else the project's title;
  // nothing for a project without a manager.
  std::wstring GetFileName();
  // The after-load conversion of location names written before they were objects.
  void ConvertLocationNames();
  static void ConvertLocationNamesProc(TALProcTarget* project) {
    static_cast<TMPProject*>(project)->ConvertLocationNames();
  }

  Bo_ns::TUndoManager* GetOwnUndoManager() { return undo_.get(); }
  std::uint32_t GetLastSaveTime() const { return lastSaveTime_; }
  Bo_ns::TBVVector<Bo_ns::TIBString<std::uint32_t, 32>>& GetOldLocationNames() {
    return *oldLocationNames_;
  }
  std::size_t CountAfterLoadProcs() const;

 private:
  void DoIODefinedValues(Bo_ns::TBlockFilter* filter);

  struct ProcEntry {
    TALProc proc;
    TALProcTarget* object;
    std::uint8_t phaseMask;
  };

  void RegisterProperties();
  void ShareGlobalDataProperties(bool share);
  void DeleteChildren();
  void UpdateMountedUnitsOfMixers();
  IMPHistory* History() const { return history_; }
  Bo_ns::IBlockObject* Child(TProjectChild kind, std::uint32_t childID);
  // The "ProjectID" handlers.
  static void BeforeProjectIDChange(void* object, Bo_ns::IQRBProperty* property,
                                    const Bo_ns::TQRBPropertyData& oldValue,
                                    Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterProjectIDChange(void* object, Bo_ns::IQRBProperty* property,
                                   const Bo_ns::TQRBPropertyData& oldValue,
                                   Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static bool GetQRBModeValue(void* object, Bo_ns::TQRBPropertyData& out,
                              const Bo_ns::TQRBVarParam& params);

  std::unique_ptr<Bo_ns::TUndoManager> undo_;
  // Declared early: the IDs of the devices end after the destructor's body and find the
  // project closing.
  std::vector<IIDChangeObserver*> idObservers_;
  bool closing_ = false;
  // The clone-device finalizer, made on first use.
  std::unique_ptr<ICloneDeviceFinalizer> cloneFinalizer_;
  std::uint8_t flags_ = 0;
  std::uint32_t oldHWInfoVersion_ = 0;
  std::uint32_t updateFlag_ = 0;
  TMPObjectVec keys_;
  TValueRegistry registries_[4];
  TDeviceIndex allDevices_;
  std::uint16_t operationWord_ = 0;
  std::uint32_t lastSaveTime_ = 0;
  TBaseDevices baseDevices_;
  TMPObjectVec thirdPartyDevices_;
  TMPObjectVec lm8800Devices_;
  TMPObjectVec pdDevices_;
  TMPObjectVec stageBoxes_;
  TMPObjectVec netDevices_;
  IMPHistory* history_ = nullptr;
  TMPObjectVec locationNames_;
  // The item IDs of value lists and the built-in "none" values; made once the project can
  // register them.
  std::unique_ptr<TGlobalIDProvider> idProviders_;
  TMPObjectVec cloneDevices_;
  std::unique_ptr<Bo_ns::TBVVector<Bo_ns::TIBString<std::uint32_t, 32>>> oldLocationNames_;
  std::map<std::uint32_t, std::deque<ProcEntry>> afterLoadProcs_;
  std::deque<IPotProviderID*> potProviderList_;
  std::wstring loadNote_;
  std::uint32_t fileVersion_ = 0;
  IMPProjectManager* manager_;
  std::wstring fileName_;
  IDocuData* docuData_ = nullptr;
  IMPLogicMonitor* logicMonitor_ = nullptr;
  IGlobalData* globalData_ = nullptr;
  IExtraData* extraData_ = nullptr;
  IGeneralData* generalData_ = nullptr;
  std::wstring lastProjectID_;
  std::vector<std::wstring> sharedProperties_;
};

}  // namespace Mpd_ns

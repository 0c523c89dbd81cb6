#pragma once
// The interface of the project, the root of every model tree: its devices and project-wide
// data, its value registries, the after-load procedures that objects queue while they are
// read, the history, and the queries that span devices.
#include <cstdint>
#include <set>
#include <string>

#include "QRBMPData/Project/MPProjectManagerIntf.h"

namespace Platform {
class Stream;
}

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IItemRegister;
class IObjectTagManager;
class IRegisteredValue;
class ITreeObject;
class TObjectsList;
class TUndoManager;
}  // namespace Bo_ns

namespace Mpd_ns {

class IAllocProvider;
class IBaseDevice;
class ICloneDeviceFinalizer;
class IDocuData;
class IExtraData;
class IGlobalData;
class ILogicID;
class ILogicProviderID;
class IIDProviderCollection;
class IMPLogicMonitor;
class IMPObject;
class IMPProjectManager;
class IPotProviderID;
class TBUnitItemIdent;
class TMPObjectVec;

// The phases of RunAfterLoadProcs (bits of a procedure's phase mask).
constexpr std::uint8_t plsFixing = 1;
constexpr std::uint8_t plsFinalize = 2;

// A procedure queued to run after a load: called with the object it was queued for, it runs
// one operation of that object (a static member that casts the object back to its class).
class TALProcTarget {
 public:
  virtual ~TALProcTarget() = default;
};
using TALProc = void (*)(TALProcTarget* object);

struct TALProcInfo {
  // The file version below which the procedure is needed; procedures run by ascending version.
  std::uint32_t Version = 0;
  TALProc Proc = nullptr;
  TALProcTarget* Obj = nullptr;
  std::uint8_t PhaseMask = plsFixing;
};

// The application window's message of project change notifications (WM_USER + 0x34): wParam
// the kind, lParam the object.
constexpr std::uint32_t QRB_WM_PROJECT_CHANGED = 0x434;

// An ordered set of registered values of one kind (1 logic IDs, 2 audio IDs, 3 pot IDs,
// 4 stream-name IDs).
using TValueRegistry = std::set<Bo_ns::IRegisteredValue*>;

// The source of a reference export: a file name, or a stream when it is not null.
struct TRefExportTarget {
  std::wstring FileName;
  Platform::Stream* Stream = nullptr;
};

// Hears the project's ID notification: kind 1 a logic ID ends (with the ID), 2 a logic provider
// was registered, 3 one was unregistered (with the provider).
class IIDChangeObserver {
 public:
  virtual void IDChanged(std::uint32_t kind, ILogicID* id, ILogicProviderID* provider) = 0;

 protected:
  ~IIDChangeObserver() = default;
};

class IMPProject {
 public:
  virtual IBaseDevice* GetDevice(std::uint32_t deviceNumber) = 0;
  virtual void AddAfterLoadProc(const TALProcInfo& info) = 0;
  virtual void RemoveAfterLoadProc(const TALProcInfo& info) = 0;
  virtual IAllocProvider* AsAP() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual const IMPObject* AsMPO() const = 0;
  virtual Bo_ns::IItemRegister* AsIR() = 0;
  virtual const Bo_ns::IItemRegister* AsIR() const = 0;
  virtual Bo_ns::ITreeObject* AsTreeObject() = 0;
  virtual IMPProjectManager* GetProjectManager() = 0;
  virtual Bo_ns::IBlockObject* FindUnitItem(const TBUnitItemIdent& key) = 0;
  virtual TValueRegistry* GetValueRegistry(int kind) = 0;
  virtual IGlobalData* GetGlobalData() = 0;
  virtual const IGlobalData* GetGlobalData() const = 0;
  virtual IExtraData* GetExtraData() = 0;
  // Told when a TFT import has ended (0): a project keeps nothing of an import it must update.
  virtual void ImportFinished(std::int32_t /*code*/) {}
  virtual IMPLogicMonitor* GetLogicMonitor() = 0;
  virtual std::int32_t GetFreeLogicSenders() = 0;
  virtual std::wstring& GetLoadNote() = 0;
  virtual TMPObjectVec* GetKeys() = 0;
  virtual TMPObjectVec* GetAllDevices() = 0;
  virtual TMPObjectVec* GetBaseDevices() = 0;
  virtual TMPObjectVec* GetNetDevices() = 0;
  virtual TMPObjectVec* GetCloneDevices() = 0;
  virtual TMPObjectVec* GetThirdPartyDevices() = 0;
  virtual Bo_ns::IBOBaseVector* GetHistoryItems() = 0;
  virtual TMPObjectVec* GetLocationNames() = 0;
  virtual IDocuData* GetDocuData() = 0;
  virtual Bo_ns::TUndoManager* GetUndoManager() = 0;
  virtual std::uint32_t IsHWInfoUpdateRunning() = 0;
  virtual std::uint32_t GetFileVersion() = 0;
  virtual void AddHistoryMessage(const std::wstring& text, bool hidden) = 0;
  virtual void AddAfterLoadProcOnce(std::uint32_t version, TALProc proc, TALProcTarget* object) = 0;
  virtual std::uint16_t& GetOperationWord() = 0;
  virtual void HWInfoUpdateConfig() = 0;
  virtual void SetFileVersion(std::uint32_t version) = 0;
  virtual void ReInitAllAudioIDs() = 0;
  virtual std::int32_t RelayProgress(std::int32_t eventCode, std::int32_t value) = 0;
  virtual void RunAfterLoadProcs(std::uint8_t phase) = 0;
  virtual std::uint32_t GetOldHWInfoVersion() = 0;
  virtual void ClearOldHWInfoVersion() = 0;
  // Provider-type sets: bit n stands for pot-provider type n (0 to 25).
  virtual std::uint32_t CollectPotProviders(const std::uint32_t& types,
                                            std::uint8_t deviceNumber) = 0;
  virtual std::uint32_t ListPotProviders(const std::uint32_t& types, std::uint8_t deviceNumber,
                                         Bo_ns::TObjectsList& list) = 0;
  virtual IPotProviderID* GetPotProvider(const std::uint32_t& types, std::uint8_t deviceNumber,
                                         std::uint32_t index) = 0;
  virtual IMPObject* GetPotProviderObject(const std::uint32_t& types, std::uint8_t deviceNumber,
                                          std::uint32_t index) = 0;
  virtual std::uint32_t GetProjectIDNumber() = 0;
  virtual std::uint32_t GetProjectIDNumberLE() = 0;
  virtual void UpdateLastEditor() = 0;
  virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;
  // The collection of the item IDs that no object of the project provides.
  virtual IIDProviderCollection* GetIDProviderCollection() = 0;
  virtual ICloneDeviceFinalizer* GetCloneDeviceFinalizer() = 0;
  virtual bool UpdateHWFitting() = 0;
  // Level 0 to 3 addresses the part of "part1@part2.part3.part4" from the right.
  virtual bool RenameStreamNames(const std::wstring& oldPart, const std::wstring& newPart,
                                 int level) = 0;
  virtual void ExportReferences(const TRefExportTarget& target) = 0;
  // Tells every observer; nothing once the project is closing.
  virtual void NotifyIDChange(std::uint32_t kind, ILogicID* id, ILogicProviderID* provider) = 0;
  virtual void AddIDChangeObserver(IIDChangeObserver* observer) = 0;
  virtual void RemoveIDChangeObserver(IIDChangeObserver* observer) = 0;

 protected:
  ~IMPProject() = default;
};

// A change of a project's audio signals (5 an audio ID goes, 6 a range was set anew, 7 a range
// was released, 8 a range renumbered its users), handed to the application window while the
// application object exists. The project is not called: an audio ID of a project that is being
// destroyed tells its going too.
void ProjectChangeNotification(IMPProject* project, std::uint32_t kind, void* object);

}  // namespace Mpd_ns

#pragma once
// One hardware unit of a device, built from one part of the hardware database (TypeID) in the
// modes its ModeBits select: its channels, port connections, routing records, displays, fader
// encoders and GPIO logic ports, the IDs of its sub-units and components, its interface names
// and property words, and the unit properties that the editor shows.
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "QRBData/BVVector.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TQRBClassBroker;
}

namespace Mpd_ns {

// Values of the PFader byte with a meaning of their own.
constexpr std::uint8_t PFADER_NEW = 252;
constexpr std::uint8_t PFADER_FROM_MOUNT = 254;
constexpr std::uint8_t PFADER_MASTER = 255;
constexpr std::uint8_t MIXER_NONE = 255;
// "This object cannot be inserted. There are no more logic addresses available."
constexpr std::uint32_t kNoLogicAddressesMessage = 553779237;

// One name text of an interface of the unit: its ID is the interface number.
class TIOUnitInterfaceName : public Bo_ns::TBlockObject {
 public:
  TIOUnitInterfaceName(Bo_ns::IBlockObject* parent, std::uint32_t id);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOUnitInterfaceName"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::TBVarString2& GetText() { return text_; }

 private:
  Bo_ns::TBVarString2 text_;
};

class TIOUnit : public TMPXMLObject,
                public IVirtualMixerVirtualChild,
                public Hwinfo_ns::IUnitPortManager,
                public IIOUnit {
 public:
  explicit TIOUnit(Bo_ns::IBlockObject* parent);
  ~TIOUnit() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOUnit"; }

  // Stored form
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // Model object
  std::wstring GetTypeName() override { return L"UNIT"; }
  // Without path, or for a top unit, the label; a sub-unit or component with path puts its top
  // unit's text first.
  std::wstring GetDescriptionText(bool withPath);
  std::wstring GetDescription(int flags) override { return GetDescriptionText(flags != 0); }
  std::wstring GetName() override;
  bool RunScript(Bo_ns::IQRBProperty* property, int eventKind, const std::wstring& script,
                 const Bo_ns::TQRBPropertyData& oldValue,
                 const Bo_ns::TQRBPropertyData& newValue) override;

  // Block object
  void InitAfterInsert() override;
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;
  void BeforeDelete() override;

  // IVirtualMixerVirtualChild
  std::uint8_t GetVirtualMixerNumber() override { return mixer_; }
  // True when the mixer changed; sub-units and components follow.
  virtual bool SetMixer(std::uint8_t mixer);

  // IUnitPortManager
  std::wstring GetPortTypeText(std::uint32_t) override { return L"$NONE"; }
  std::wstring GetPortStateText(std::uint32_t) override { return std::wstring(); }
  bool HasGaps() override;
  std::int32_t GetResourceValue(const std::wstring& name) override;
  std::uint32_t GetTypeID() override { return typeID_; }
  std::uint32_t GetModeBits() override { return modeBits_; }
  std::uint32_t GetModeID() override;
  std::int32_t GetLinkValue(const std::wstring&) override { return 0; }
  Bo_ns::IBlockObject* GetUnitBlockObject() override { return this; }
  Hwinfo_ns::IHWInterface* GetMappedInterface(Hwinfo_ns::IHWInterface* interface) override {
    return interface;
  }
  Hwinfo_ns::IUnitPortManager* GetPortManagerAtPort(std::uint32_t) override { return nullptr; }
  std::int32_t ListInterfacesOfType(const std::wstring&, Bo_ns::TObjectsList&,
                                    std::uint32_t) override {
    return 0;
  }
  Hwinfo_ns::IHWDevice* GetHWDevice() override { return nullptr; }
  bool CheckInterfaceRule(const std::wstring&, Hwinfo_ns::IUnitPortManager*,
                          std::uint32_t) override {
    return true;
  }

  // IIOUnit
  bool HasReservedID() override { return GetID() >= 0xFF00 && GetID() <= 0xFFFF; }
  std::uint16_t GetChildId() override { return childId_; }
  std::uint16_t GetComponentID() override { return componentID_; }
  std::uint16_t GetPackageUnitID() override;
  IIOUnit* GetPackageUnit() override;
  Hwinfo_ns::IHWPartInfo* GetPartInfo() override;
  Hwinfo_ns::IUnitPortManager* AsUnitPortManager() override { return this; }
  bool GetBusy() override;
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetConnections() override { return &connects_; }
  Bo_ns::IBOBaseVector* GetGPIs() override { return &gpis_; }
  Bo_ns::IBOBaseVector* GetGPOs() override { return &gpos_; }
  Bo_ns::IBOBaseVector* GetChannels() override { return &channels_; }
  Bo_ns::IBlockObject* GetSubUnitIDs() override { return &subUnits_; }
  Bo_ns::IBlockObject* GetPropertyWords() override { return &propertyWords_; }
  IIOUnit* GetTopUnit() override;
  IIOUnit* GetParentUnit() override;
  bool SetTypeID(std::uint32_t typeID, const std::uint32_t* modeID = nullptr,
                 const std::uint32_t* modeBits = nullptr,
                 const std::uint32_t* mask = nullptr) override;
  bool SetModeBits(std::uint32_t bits, std::uint32_t mask) override;
  Hwinfo_ns::IHWPartMode* GetPartMode() override;
  void ApplyPatches(Hwinfo_ns::IHWPartInfo* part, std::uint32_t version, std::uint32_t upperVersion,
                    std::uint16_t phase, Bo_ns::TObjectsList* buffer) override;
  Hwinfo_ns::IHWPartCombi* GetSubPartCombi() override;
  std::wstring GetLabelText() override { return TMPObject::GetLabel()->GetText(); }
  bool AddSubUnitID(std::uint32_t unitID) override;
  bool AddComponentID(std::uint32_t unitID) override;
  bool IsBeingDeleted() override { return GetBusy(); }
  void GetHWPartNumbers(std::uint32_t& first, std::uint32_t& second) override {
    first = typeID_;
    second = modeBits_;
  }
  std::wstring GetUnitName() override { return GetName(); }
  Bo_ns::IBlockObject* GetTFTAssistant() override { return nullptr; }
  bool HasFader() override;
  bool SetType(std::uint32_t partNumber, std::uint32_t*, Bo_ns::IBlockObject*,
               std::uint32_t) override {
    return SetTypeID(partNumber);
  }
  // The unit's own steps of a database update come with its rebuild from the part.
  void HWInfoUpdateHook(std::uint32_t, std::uint32_t, std::uint32_t, TUnitUpdateMap&) override {}

  // The fader number that sub-unit childNumber takes from its parent's PFader value.
  std::uint8_t GetSubUnitPFader(std::uint16_t childNumber, std::uint8_t parentValue);
  // False for null and for a sub-unit whose parent has type 7851.
  static bool CanAssignFader(IIOUnit* unit);

  // The exchange acceptance test, the preparation and the follow-up of a type change.
  bool CheckExchangeResources(const TPrevTypeInfo& previous);
  bool ReleaseIncompatibles(const TPrevTypeInfo& previous);
  void ShowExchangeMessages(const TPrevTypeInfo& previous);
  // Rebuilds the unit from its part after a type or mode change.
  bool InitFromPart(const TPrevTypeInfo& previous);

  // Whether the device can hand out blocks of addresses (logic, or pot addresses with pots)
  // for an exchange; the device's allocator answers, nothing is reserved.
  virtual bool CanAllocate(std::uint32_t blocks, std::uint32_t length, bool pots);
  // Records a restored connection of local to port of peer; false when it cannot be made.
  virtual bool ConnectToPeer(TIOUnit* local, TIOUnit* peer, std::uint16_t port);
  // Removes the unit's connection at a port and the other end's record of it.
  bool DisconnectPortRecord(std::uint16_t port);

  // The other units named by the unit's lists, found in the unit's own vector; every unit once,
  // never the unit itself.
  std::vector<TIOUnit*> ListSubUnits();
  std::vector<TIOUnit*> ListComponents();
  // A sub-unit by "ChildId" or a component by "ComponentID"; 0 answers the unit itself.
  TIOUnit* FindSubUnitOrComponent(std::uint16_t number);

  std::uint8_t GetPFader() const { return pFader_; }
  std::uint16_t GetMaxLevels() const { return maxLevels_; }
  std::uint8_t GetKeyCarrierMode() const { return keyCarrierMode_; }
  Bo_ns::TBVVector<std::uint32_t>& GetSubUnitList() { return subUnits_; }
  Bo_ns::TBVVector<std::uint32_t>& GetComponentList() { return components_; }
  Bo_ns::TBVVector<std::uint32_t>& GetPropertyWordList() { return propertyWords_; }
  TMPObjectVec& GetRoutings() { return routings_; }
  TMPObjectVec& GetRoutingAddrs() { return routingAddrs_; }
  TMPObjectVec& GetDisplays() { return displays_; }
  Bo_ns::IBOBaseVector& GetInterfaceNames() { return interfaceNames_; }
  Bo_ns::TBVarString2& GetLocation() { return location_; }

  // Every lock of the unit takes its list's lock first: a walk over the list holds that lock
  // while it reaches a unit, and the unit's getters look at its siblings through the list.
  void ReadLock(const char* label) override;
  void ReadUnlock() override;
  void WriteLock(const char* label) override;
  void WriteUnlock() override;
  Qrbutil_ns::IQRBSyncObject* PropertyOuterLock() override { return this; }

 private:
  void RegisterProperties();
  TIOUnit* FindUnitByID(std::uint32_t id);
  std::vector<TIOUnit*> ListUnits(Bo_ns::TBVVector<std::uint32_t>& ids);
  // Drops the unit's own ID and repeats from a list read from a file.
  void CleanIDList(Bo_ns::TBVVector<std::uint32_t>& ids, const wchar_t* name);
  Bo_ns::IBlockObject* SaveUndo(const wchar_t* label, const std::wstring& name,
                                const std::wstring& text, Bo_ns::IBlockObject* object = nullptr);
  // Shows a refusal of the message table with an OK button.
  void ShowRefusal(std::uint32_t code);

  static void BeforePFaderChange(void* self, Bo_ns::IQRBProperty*,
                                 const Bo_ns::TQRBPropertyData& oldValue,
                                 Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterPFaderChange(void* self, Bo_ns::IQRBProperty*,
                                const Bo_ns::TQRBPropertyData& oldValue,
                                Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterAccessGroupChange(void* self, Bo_ns::IQRBProperty*,
                                     const Bo_ns::TQRBPropertyData& oldValue,
                                     Bo_ns::TQRBPropertyData& newValue, int eventKind);

  // The list locks taken with the unit's own, innermost last; first, as the child lists lock
  // their parent while they are made.
  std::vector<Qrbutil_ns::IQRBSyncObject*> outerLocks_;
  Qrbutil_ns::IQRBSyncObject* ListLock();

  std::uint32_t typeID_ = 0;
  std::uint32_t modeBits_ = 0;
  std::uint16_t childId_ = 0;
  std::uint16_t componentID_ = 0;
  std::uint16_t defaultUnitId_ = 0;
  std::uint16_t metaKeyOffset_ = 0;
  std::uint16_t metaDisplayOffset_ = 0;
  std::uint16_t metaEncoderOffset_ = 0;
  std::uint16_t metaUnitId_ = 0;
  std::uint16_t packageID_ = 0;
  std::uint8_t pFader_ = PFADER_NEW;
  std::uint16_t maxLevels_ = 0;
  std::uint8_t options_ = 0;
  std::uint8_t keyCarrierMode_ = 0;
  std::uint8_t mixer_ = MIXER_NONE;
  bool busy_ = false;
  Bo_ns::TBVarString2 location_;

  TMPObjectVec channels_;
  TMPObjectVec connects_;
  TMPObjectVec routings_;
  TMPObjectVec routingAddrs_;
  TMPObjectVec displays_;
  TMPObjectVec faderEncoders_;
  TMPObjectVec gpis_;
  TMPObjectVec gpos_;
  Bo_ns::TBVVector<std::uint32_t> subUnits_;
  Bo_ns::TBVVector<std::uint32_t> components_;
  Bo_ns::TBOVector<TIOUnitInterfaceName, 0, 0> interfaceNames_;
  Bo_ns::TBVVector<std::uint32_t> propertyWords_;
};

// The class broker's create function.
Bo_ns::IQRBClass* CreateIOUnit(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns

#pragma once
// The hardware unit of a device and the objects it holds (port connections, routing entries,
// GPIO logic ports), as the rest of the model uses them; the key of a unit item and the stream
// name of an audio-network stream.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QRBMPData/IOUnit/UnitItemIdent.h"

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class TBBaseStringIntf;
class TBVarString2;
class TCharFilter;
class TObjectsList;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWConfigPart;
class IHWInterface;
class IHWLogic;
class IHWPartCombi;
class IHWPartInfo;
class IHWPartMode;
class IUnitPortManager;
}  // namespace Hwinfo_ns

namespace Mpd_ns {

class IAudioIDProvider;
class IConsoleNet;
class IDisplay;
class IFaderEncoder;
class IKey;
class IKeyCarrier;
class IKeyCarrierAssistant;
class IMPChannel;
class IMPObject;
class IPotID;
class ITFTView;
class IVirtualMixerVirtualChild;
class TDSPModule;
class TIOUnitPortConnect;
class TPotProviderID;
class TSignalProvidingObject;

// The previous type of a unit across a type or mode change; a previous type of 0 marks a new
// unit, a mask of 0xFFFFFFFF means every mode bit changed.
struct TPrevTypeInfo {
  std::uint32_t typeID = 0;
  std::uint32_t modeBits = 0;
  std::uint32_t changedMask = 0xFFFFFFFF;
};

class IIOUnitPortConnect {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual std::uint16_t GetRemoteUnit() = 0;
  virtual TUnitItemIdent GetRemoteIdent() = 0;
  virtual void SetConnection(std::uint16_t localPort, std::uint16_t remoteUnit,
                             std::uint16_t remotePort) = 0;

 protected:
  ~IIOUnitPortConnect() = default;
};

class IIOUnitRouting {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IIOUnitRouting() = default;
};

class IIOUnitRoutingAddr {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IIOUnitRoutingAddr() = default;
};

class IIOLogic {
 public:
  virtual IMPObject* AsMPO() = 0;
  // The logic element of the unit's part that this port stands for, null when none.
  virtual Hwinfo_ns::IHWLogic* GetHWLogic() = 0;

 protected:
  ~IIOLogic() = default;
};

class IInputLogic {
 public:
  virtual IIOLogic* AsIOLogic() = 0;
  virtual IMPObject* AsInputMPO() = 0;

 protected:
  ~IInputLogic() = default;
};

// Shared by all units of a device between the two steps of a hardware-database update.
using TUnitUpdateMap = std::map<std::uint32_t, std::vector<IMPObject*>>;
// The two steps: before the device's children are updated, and after.
constexpr std::uint32_t UNIT_UPDATE_BEFORE = 1;
constexpr std::uint32_t UNIT_UPDATE_AFTER = 0;

// The seven bytes of a channel filter that select the channels of a channel audio-ID list.
using TChannelFilter = std::array<std::uint8_t, 7>;

// The operations in their slot order; where two slots give one answer the operation stands
// once. A unit that does not override a query answers as an empty unit.
class IIOUnit {
 public:
  // The unit ID lies in 0xFF00..0xFFFF: a default unit of a virtual mixer.
  virtual bool HasReservedID() { return false; }
  virtual std::uint16_t GetChildId() { return 0; }
  virtual std::uint16_t GetComponentID() { return 0; }
  // The unit whose "Components" list holds this unit, and its ID (0 when none).
  virtual std::uint16_t GetPackageUnitID() { return 0; }
  virtual IIOUnit* GetPackageUnit() { return nullptr; }
  // The component of this package with that "ComponentID"; 0 answers the unit itself.
  virtual IIOUnit* FindComponent(std::uint16_t /*componentID*/) { return nullptr; }
  // The part of the unit's type; null when the database has none.
  virtual Hwinfo_ns::IHWPartInfo* GetPartInfo() { return nullptr; }
  // The unit's own display of that number, else its default unit's.
  virtual IDisplay* GetDisplay(std::uint32_t /*number*/) { return nullptr; }
  virtual Hwinfo_ns::IUnitPortManager* AsUnitPortManager() { return nullptr; }
  virtual Hwinfo_ns::IHWInterface* GetInterfaceAtPort(std::uint32_t /*port*/) { return nullptr; }
  virtual std::wstring GetInterfaceName(std::uint32_t /*port*/) { return std::wstring(); }
  // Being deleted or rebuilt, or its project is busy.
  virtual bool GetBusy() { return false; }
  // A sub-unit by "ChildId" or a component by "ComponentID"; 0 answers the unit itself.
  virtual IIOUnit* FindSubUnitOrComponent(std::uint16_t /*number*/) { return nullptr; }
  // The part's class, refined by PFader.
  virtual std::uint32_t GetUnitKind() { return 0; }
  virtual IMPObject* AsMPO() = 0;
  virtual IKeyCarrier* AsKeyCarrier() { return nullptr; }
  // Mode 0 unit carrier, 1 TFT assistant; flags 1 take over the keys, 2 build the assistant
  // and the keys, 4 clear the old carrier first.
  virtual bool InitKeyCarrier(std::uint8_t /*mode*/, std::uint32_t /*flags*/) { return false; }
  virtual Hwinfo_ns::IHWConfigPart* AsHWConfigPart() { return nullptr; }
  virtual TDSPModule* AsDSPModule() { return nullptr; }
  virtual TSignalProvidingObject* AsSignalProvidingObject() { return nullptr; }
  virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() { return nullptr; }
  // Cabling: the unit at a port (through the port mapping), the peer and its port.
  virtual IIOUnit* GetUnitAtPort(std::uint32_t /*port*/) { return nullptr; }
  virtual IIOUnit* GetPeerAtPort(std::uint32_t /*port*/, std::uint32_t& /*peerPort*/) {
    return nullptr;
  }
  virtual bool DisconnectUnit(IIOUnit* /*unit*/) { return false; }
  virtual bool DisconnectPort(std::uint32_t /*port*/) { return false; }
  virtual void RemoveConnects() {}
  virtual void PortIdentsChanged(std::uint32_t, const TUnitItemIdent&, const TUnitItemIdent&) {}
  // The fitting hook: phase 3 before a fitting, 4 after it.
  virtual void ApplyConcentratorRule(std::int32_t /*phase*/, std::int32_t /*state*/) {}
  virtual Bo_ns::IBOBaseVector* GetConnections() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetGPIs() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetGPOs() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetChannels() { return nullptr; }
  virtual Bo_ns::IBlockObject* GetSubUnitIDs() { return nullptr; }
  virtual Bo_ns::IBlockObject* GetPropertyWords() { return nullptr; }
  // The port that leads to a unit; 0 when none.
  virtual std::uint32_t GetPortOf(IIOUnit* /*unit*/) { return 0; }
  virtual std::uint32_t CountCompatibleInterfaces(Hwinfo_ns::IHWInterface* /*interface*/) {
    return 0;
  }
  virtual bool SetChannelStereo(IMPObject* /*channel*/, bool /*stereo*/) { return false; }
  virtual std::uint32_t ListPortSignals(std::uint32_t /*ident*/, std::uint32_t /*filter*/,
                                        Bo_ns::TObjectsList& /*list*/,
                                        std::uint32_t /*spare*/ = 2) {
    return 0;
  }
  // The parent unit, else the package unit, else the unit itself.
  virtual IIOUnit* GetTopUnit() { return nullptr; }
  virtual std::uint32_t GetDefaultUnitType() { return 0; }
  virtual IIOUnit* GetDefaultUnit(bool /*create*/) { return nullptr; }
  // The unit whose "Subunit" list holds this unit.
  virtual IIOUnit* GetParentUnit() { return nullptr; }
  virtual std::uint32_t GetHWConfigUnitID() { return 0; }
  virtual bool SetTypeID(std::uint32_t /*typeID*/, const std::uint32_t* /*modeID*/ = nullptr,
                         const std::uint32_t* /*modeBits*/ = nullptr,
                         const std::uint32_t* /*mask*/ = nullptr) {
    return false;
  }
  virtual bool SetModeBits(std::uint32_t /*bits*/, std::uint32_t /*mask*/) { return false; }
  virtual Hwinfo_ns::IHWPartMode* GetPartMode() { return nullptr; }
  virtual Bo_ns::TBVarString2* GetLabel() { return nullptr; }
  // The console the unit belongs to; with a list, a unit that finds its consoles through its
  // mount ports adds one entry for each.
  virtual IConsoleNet* GetConsoleNet(Bo_ns::TObjectsList* /*list*/ = nullptr) { return nullptr; }
  virtual TIOUnitPortConnect* GetConnection(std::uint32_t /*port*/) { return nullptr; }
  virtual std::int32_t GetDSPCount() { return 0; }
  virtual std::uint32_t AddRoutingAddr(IAudioIDProvider* /*provider*/, std::uint32_t /*address*/,
                                       std::uint32_t /*port*/) {
    return 0;
  }
  virtual std::uint32_t AddRouting(IAudioIDProvider* /*provider*/, std::uint32_t /*address*/,
                                   std::uint32_t /*inputPort*/, std::uint32_t /*outputPort*/) {
    return 0;
  }
  virtual bool ClearRouting() { return false; }
  virtual void SetFittingData(std::uint32_t /*value*/) {}
  virtual std::uint32_t FindCompatibleFreePort(std::uint32_t /*peerUnitID*/,
                                               std::uint32_t /*peerPort*/) {
    return 0;
  }
  virtual bool ConnectPart(std::uint32_t /*port*/, IIOUnit* /*other*/, std::uint32_t /*otherPort*/,
                           bool /*automatic*/) {
    return false;
  }
  virtual bool CanConnectPort(std::uint32_t /*port*/, IIOUnit* /*other*/,
                              std::uint32_t /*otherPort*/) {
    return false;
  }
  virtual bool CanConnectToPartType(std::uint32_t /*port*/, std::uint32_t /*partType*/,
                                    const std::wstring& /*resource*/) {
    return false;
  }
  // The channels' audio IDs under a filter: the ID at an index (0 past the end), the index of
  // an ID (-1 when absent) and the count.
  virtual std::uint32_t GetChannelAudioID(std::uint32_t /*index*/,
                                          const TChannelFilter& /*filter*/) {
    return 0;
  }
  virtual std::int32_t GetChannelIndex(IMPObject* /*channel*/) { return -1; }
  virtual std::int32_t FindChannelAudioID(std::uint32_t /*audioID*/,
                                          const TChannelFilter& /*filter*/) {
    return -1;
  }
  virtual std::uint32_t ListChannelAudioIDs(const TChannelFilter& /*filter*/) { return 0; }
  virtual std::uint32_t ListPortItems(std::uint32_t /*flags*/, Bo_ns::TObjectsList& /*list*/,
                                      bool /*countOnly*/) {
    return 0;
  }
  virtual bool DoAutoConnect(std::uint32_t /*port*/, IIOUnit* /*other*/) { return false; }
  virtual IPotID* GetEncoderPot(std::uint32_t /*index*/) { return nullptr; }
  virtual IFaderEncoder* GetFaderEncoder(std::uint32_t /*number*/) { return nullptr; }
  virtual std::uint32_t GetOutputLogicSource(std::uint32_t /*index*/) { return 0; }
  virtual bool SetOutputLogicSource(std::uint32_t /*index*/, std::uint32_t /*logicID*/) {
    return false;
  }
  virtual std::wstring GetFaderDescription() { return std::wstring(); }
  virtual std::wstring GetFaderAssignmentText() { return std::wstring(); }
  virtual std::int32_t GetEncoderIndex(std::uint32_t /*potAddress*/) { return -1; }
  // The "FixLabel" of the hardware encoder that the unit maps to the pot address; false when
  // the unit has none there.
  virtual bool GetPotFixLabel(std::uint32_t /*potAddress*/, std::wstring& /*label*/) {
    return false;
  }
  virtual bool SharesStripKeys() { return false; }
  virtual std::uint32_t GetEncoderOrdinal(std::uint32_t /*number*/, std::uint32_t /*type*/) {
    return 0;
  }
  // "ChildId" and "ComponentID" are both 0.
  virtual bool IsTopLevel() { return true; }
  virtual std::uint32_t GetFirstAutoConnectPort(std::uint32_t /*port*/) { return 0; }
  // Takes "PFader" from the unit at the mount port; true when it was taken over.
  virtual bool UpdatePFaderFromMount() { return false; }
  // Keys of a unit, as the key carrier answers them.
  virtual IKey* GetKeyByID(std::uint32_t /*number*/) { return nullptr; }
  virtual IKey* InsertIndependentKey(std::uint32_t /*number*/) { return nullptr; }
  virtual bool DeleteIndependentKey(std::uint32_t /*number*/) { return false; }
  virtual bool IsIndependentDisplay(IDisplay* /*display*/) { return false; }
  virtual bool MakeDisplayIndependent(IDisplay*& /*display*/, std::uint32_t /*number*/) {
    return false;
  }
  virtual bool MakeDisplayDefault(IDisplay*& /*display*/) { return false; }
  virtual TPotProviderID* GetEncoderEntry(std::uint32_t /*index*/) { return nullptr; }
  virtual bool HasIndependentFaderEncoder(std::uint32_t /*number*/) { return false; }
  virtual bool InsertIndependentFaderEncoder(std::uint32_t /*number*/) { return false; }
  virtual bool DeleteIndependentFaderEncoder(std::uint32_t /*number*/) { return false; }
  virtual std::wstring GetLevelText(IMPObject* /*channel*/, std::int32_t /*value*/) {
    return std::wstring();
  }
  virtual bool SetChGroupSRC(std::uint32_t /*group*/, std::uint8_t /*value*/) { return false; }
  virtual bool SetChGroupAudioGroup(std::uint32_t /*group*/, std::uint8_t /*value*/) {
    return false;
  }
  virtual bool SetInterfaceName(std::uint32_t /*port*/, const std::wstring& /*text*/) {
    return false;
  }
  virtual std::uint32_t ListUnitKeys(std::vector<IKey*>& /*keys*/) { return 0; }
  virtual bool Get48VLogicIDs(std::uint32_t& /*a*/, std::uint32_t& /*b*/, std::uint32_t& /*c*/) {
    return false;
  }
  // The index-th audio channel of a port whose "IOType" is in the set; null when fewer.
  virtual IMPObject* GetPortAudioChannel(std::uint32_t /*portIdent*/, std::uint32_t /*index*/,
                                         const std::set<std::uint32_t>& /*ioTypes*/) {
    return nullptr;
  }
  virtual bool HasMixedHeadroom(const std::set<std::uint32_t>& /*ioTypes*/) { return false; }
  // Runs the part's patches of one phase (3 before an exchange, 2 after it).
  virtual void ApplyPatches(Hwinfo_ns::IHWPartInfo* /*part*/, std::uint32_t /*version*/,
                            std::uint32_t /*upperVersion*/, std::uint16_t /*phase*/,
                            Bo_ns::TObjectsList* /*buffer*/) {}
  virtual bool GetNetSlotPeer(IIOUnit*& /*unit*/, std::uint32_t& /*port*/) { return false; }
  // The number of findings; with a list, one entry (unit ID, text, value) each.
  virtual std::uint32_t ListFunctionBlockChecks(std::int32_t /*a*/, std::int32_t /*b*/,
                                                std::int32_t /*c*/,
                                                Bo_ns::TObjectsList* /*list*/) {
    return 0;
  }
  // The parent part's sub-part combination that made this unit; null without parent unit.
  virtual Hwinfo_ns::IHWPartCombi* GetSubPartCombi() { return nullptr; }
  virtual std::uint32_t GetTypeID() { return 0; }
  // The index-th of the unit's channels that the filter set admits (2 inputs, 3 outputs, the
  // further members as the channel audio-ID lists take them), in channel order; null past the
  // end. The admitted channels are kept until the set or the channels change.
  virtual IMPChannel* GetChannelByFilter(std::uint32_t /*index*/,
                                         const std::set<std::uint8_t>& /*filterSet*/) {
    return nullptr;
  }
  // The unit's port connections (elements IIOUnitPortConnect).
  virtual Bo_ns::IBOBaseVector* GetPortConnections() { return GetConnections(); }
  // The unit type number of the unit's hardware-part link.
  virtual std::uint32_t GetUnitType() { return GetTypeID(); }
  // A TFT unit takes the first free TFT view group.
  virtual void AssignTFTGroup(Hwinfo_ns::IHWPartInfo* /*part*/) {}
  virtual IKeyCarrierAssistant* GetKeyCarrierAssistant() { return nullptr; }
  virtual ITFTView* GetDefaultView() { return nullptr; }
  virtual bool AddSubUnitID(std::uint32_t /*unitID*/) { return false; }
  virtual bool AddComponentID(std::uint32_t /*unitID*/) { return false; }
  virtual void InitSubUnits(Hwinfo_ns::IHWPartInfo* /*part*/) {}

  // What the project model asks of every unit.
  virtual std::uint32_t GetModeBits() { return 0; }
  virtual std::wstring GetLabelText() { return std::wstring(); }
  virtual bool IsBeingDeleted() = 0;
  // The unit's TypeID and ModeBits.
  virtual void GetHWPartNumbers(std::uint32_t& first, std::uint32_t& second) = 0;
  virtual std::wstring GetUnitName() = 0;
  virtual Bo_ns::IBlockObject* GetTFTAssistant() = 0;
  virtual bool HasFader() = 0;
  // Gives the unit that part and rebuilds it.
  virtual bool SetType(std::uint32_t partNumber, std::uint32_t* packageNumber,
                       Bo_ns::IBlockObject* component, std::uint32_t childID) = 0;
  // The unit's steps of a hardware-database update: phase UNIT_UPDATE_BEFORE before the
  // children are updated, UNIT_UPDATE_AFTER after.
  virtual void HWInfoUpdateHook(std::uint32_t phase, std::uint32_t currentVersion,
                                std::uint32_t newVersion, TUnitUpdateMap& shared) = 0;

 protected:
  ~IIOUnit() = default;
};

// The compact five-byte key of a unit item: kind byte, 16-bit ID, 16-bit sub number.
struct TShortIdent {
  std::uint8_t kind = 0;
  std::uint16_t id = 0;
  std::uint16_t sub = 0;
  void Init(std::uint8_t kindByte, std::uint16_t identifier, std::uint16_t subNumber) {
    kind = kindByte;
    id = identifier;
    sub = subNumber;
  }
  bool operator==(const TShortIdent&) const = default;
};

// A stream subscription's name as a property value.
class IStreamNameID {
 public:
  // The string's filter, the default filter when it names none.
  virtual const Bo_ns::TCharFilter* GetCharFilter() = 0;
  virtual Bo_ns::TBBaseStringIntf* AsStringIntf() = 0;
  virtual std::wstring GetText() = 0;
  virtual bool SetText(const std::wstring& text) = 0;

 protected:
  ~IStreamNameID() = default;
};

}  // namespace Mpd_ns

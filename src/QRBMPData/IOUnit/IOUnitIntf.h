#pragma once
// The hardware unit of a device and the objects it holds (port connections, routing entries,
// GPIO logic ports), as the rest of the model uses them; the key of a unit item and the stream
// name of an audio-network stream.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class TObjectsList;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWInterface;
class IHWLogic;
class IHWPartCombi;
class IHWPartInfo;
class IHWPartMode;
class IUnitPortManager;
}  // namespace Hwinfo_ns

namespace Mpd_ns {

class IKey;
class IMPObject;
struct TUnitItemIdent;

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

class IIOUnit {
 public:
  // A unit that does not override a query answers as an empty unit.
  // The unit ID lies in 0xFF00..0xFFFF: a default unit of a virtual mixer.
  virtual bool HasReservedID() { return false; }
  virtual std::uint16_t GetChildId() { return 0; }
  virtual std::uint16_t GetComponentID() { return 0; }
  // The unit whose "Components" list holds this unit, and its ID (0 when none).
  virtual std::uint16_t GetPackageUnitID() { return 0; }
  virtual IIOUnit* GetPackageUnit() { return nullptr; }
  // The part of the unit's type; null when the database has none.
  virtual Hwinfo_ns::IHWPartInfo* GetPartInfo() { return nullptr; }
  virtual Hwinfo_ns::IUnitPortManager* AsUnitPortManager() { return nullptr; }
  // Being deleted or rebuilt, or its project is busy.
  virtual bool GetBusy() { return false; }
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBOBaseVector* GetConnections() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetGPIs() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetGPOs() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetChannels() { return nullptr; }
  virtual Bo_ns::IBlockObject* GetSubUnitIDs() { return nullptr; }
  virtual Bo_ns::IBlockObject* GetPropertyWords() { return nullptr; }
  // The parent unit, else the package unit, else the unit itself.
  virtual IIOUnit* GetTopUnit() { return nullptr; }
  // The unit whose "Subunit" list holds this unit.
  virtual IIOUnit* GetParentUnit() { return nullptr; }
  virtual bool SetTypeID(std::uint32_t /*typeID*/, const std::uint32_t* /*modeID*/ = nullptr,
                         const std::uint32_t* /*modeBits*/ = nullptr,
                         const std::uint32_t* /*mask*/ = nullptr) {
    return false;
  }
  virtual bool SetModeBits(std::uint32_t /*bits*/, std::uint32_t /*mask*/) { return false; }
  virtual Hwinfo_ns::IHWPartMode* GetPartMode() { return nullptr; }
  virtual std::uint32_t GetTypeID() { return 0; }
  virtual std::uint32_t GetModeBits() { return 0; }
  // Runs the part's patches of one phase (3 before an exchange, 2 after it).
  virtual void ApplyPatches(Hwinfo_ns::IHWPartInfo* /*part*/, std::uint32_t /*version*/,
                            std::uint32_t /*upperVersion*/, std::uint16_t /*phase*/,
                            Bo_ns::TObjectsList* /*buffer*/) {}
  // The parent part's sub-part combination that made this unit; null without parent unit.
  virtual Hwinfo_ns::IHWPartCombi* GetSubPartCombi() { return nullptr; }
  virtual std::wstring GetLabelText() { return std::wstring(); }
  virtual bool AddSubUnitID(std::uint32_t /*unitID*/) { return false; }
  virtual bool AddComponentID(std::uint32_t /*unitID*/) { return false; }
  // Keys and TFT group of a unit, as other subsystems ask for them.
  virtual IKey* GetKeyByID(std::uint32_t /*number*/) { return nullptr; }
  virtual IKey* InsertIndependentKey(std::uint32_t /*number*/) { return nullptr; }
  virtual bool DeleteIndependentKey(std::uint32_t /*number*/) { return false; }
  // A TFT unit takes the first free TFT view group.
  virtual void AssignTFTGroup(Hwinfo_ns::IHWPartInfo* /*part*/) {}
  // Cabling: the part's interface at a port, the port that leads to a unit (0 when none),
  // connecting and disconnecting ports, and the unit kind (the part's class, refined by PFader).
  virtual Hwinfo_ns::IHWInterface* GetInterfaceAtPort(std::uint32_t /*port*/) { return nullptr; }
  virtual std::uint32_t GetPortOf(IIOUnit* /*unit*/) { return 0; }
  virtual bool ConnectPart(std::uint32_t /*port*/, IIOUnit* /*other*/, std::uint32_t /*otherPort*/,
                           bool /*automatic*/) {
    return false;
  }
  virtual bool DisconnectPort(std::uint32_t /*port*/) { return false; }
  virtual std::uint32_t GetUnitKind() { return 0; }

  // What the project model asks of every unit.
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

// A unit item: a port or item of one unit of one device.
class TBUnitItemIdent {
 public:
  TBUnitItemIdent() = default;
  TBUnitItemIdent(std::uint8_t device, std::uint16_t unit, std::uint16_t itemIndex)
      : device_(device), unit_(unit), itemIndex_(itemIndex) {}
  std::uint8_t GetDevice() const { return device_; }
  std::uint16_t GetUnit() const { return unit_; }
  std::uint16_t GetItemIndex() const { return itemIndex_; }

 private:
  std::uint8_t device_ = 0;
  std::uint16_t unit_ = 0;
  std::uint16_t itemIndex_ = 0;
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

class IStreamNameID {
 public:
  virtual std::wstring GetText() = 0;
  virtual bool SetText(const std::wstring& text) = 0;

 protected:
  ~IStreamNameID() = default;
};

}  // namespace Mpd_ns

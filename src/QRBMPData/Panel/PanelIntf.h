#pragma once
// Keys, encoders and pot providers, as the rest of the model uses them.
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockValue;
class IBOBaseVector;
class IQRBClass;
class IRegisteredValue;
class TQRBEditObject;
}  // namespace Bo_ns

namespace Mpd_ns {

class IBaseDevice;
class IEncoder;
class IFixEncoders;
class IMPObject;
class IPotProviderID;
class IVirtualMixer;
struct TIDSourceInfo;

// A 32-bit pot (encoder) ID: pot address in bits 0-15, device number in bits 24-31.
class IPotID {
 public:
  virtual Bo_ns::IBlockValue* AsBlockValue() = 0;
  virtual const Bo_ns::IBlockValue* AsBlockValue() const = 0;
  virtual Bo_ns::IRegisteredValue* AsRegisteredValue() = 0;
  virtual const Bo_ns::IRegisteredValue* AsRegisteredValue() const = 0;
  virtual Bo_ns::IQRBClass* AsClass() = 0;
  virtual Bo_ns::TQRBEditObject* AsEditObject() = 0;
  virtual bool IsEqual(IPotID* other) = 0;
  virtual IBaseDevice* GetDevice() = 0;
  virtual IVirtualMixer* GetVirtualMixer() = 0;
  virtual bool IsAssigned() = 0;
  virtual std::uint8_t GetDeviceID() = 0;
  // True only when the byte changed.
  virtual bool SetDeviceID(std::uint8_t number) = 0;
  virtual IBaseDevice* GetOwnerDevice() = 0;
  virtual std::uint16_t GetAddress() = 0;
  virtual bool SetAddress(std::uint16_t address) = 0;
  virtual std::uint32_t GetValue() = 0;
  virtual std::wstring GetDisplayName(std::uint8_t flag, bool withDevice) = 0;
  virtual std::wstring GetSourceText() = 0;
  virtual std::wstring GetPotName(std::uint8_t flag) = 0;
  virtual std::wstring GetOwnerText() = 0;
  virtual bool HasProvider() = 0;
  virtual IPotProviderID* GetProvider() = 0;
  virtual IMPObject* GetProviderObject() = 0;
  // The provider's kind when assigned and provided, else 0.
  virtual std::uint8_t GetProviderType() = 0;
  virtual bool IsAcceptedFrom(IPotID* source) = 0;
  virtual bool Accepts(IPotID* source, TIDSourceInfo* info) = 0;
  virtual IEncoder* GetEncoder() = 0;
  // Assigned and of kind 1, 2, 3 or 5.
  virtual bool IsModuleChannelOrGlobal() = 0;

 protected:
  ~IPotID() = default;
};

// The pot kinds (0 to 25) and their sort ranks: lists of pot providers are ordered by rank,
// then by first address.
constexpr int POT_PROVIDER_TYPES = 26;
constexpr std::uint8_t POT_PROVIDER_ORDER[POT_PROVIDER_TYPES] = {
    0, 10, 11, 12, 13, 14, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 16, 17, 18, 19, 20, 21};

// A block of pot addresses of an owner, or one pot at an offset over another block's base.
class IPotProviderID {
 public:
  virtual ~IPotProviderID() = default;
  virtual Bo_ns::IQRBClass* AsClass() = 0;
  virtual const Bo_ns::IQRBClass* AsClass() const = 0;
  virtual std::uint8_t GetType() = 0;
  virtual IBaseDevice* GetDevice() = 0;
  // False when unchanged; the pot IDs of the old first address are cleared.
  virtual bool SetOffset(std::uint16_t offset) = 0;
  virtual std::uint16_t GetOffset() = 0;
  virtual IMPObject* GetOwner() = 0;
  virtual std::wstring GetPotName(std::uint8_t flag) = 0;
  // The base in use: the own one or another provider's.
  virtual std::uint16_t* GetBasePointer() = 0;
  // Base plus offset, 16-bit.
  virtual std::uint16_t GetFirstAddress() = 0;
  virtual bool Reallocate() = 0;
  // Clears every pot ID naming the first address, then deletes the pot; the deletion's result.
  virtual std::int32_t RemoveFromPotIDs() = 0;
  virtual std::wstring GetTypeName() = 0;
  virtual std::wstring GetSourceText() = 0;
  virtual std::wstring GetDisplayName(std::uint8_t flag, bool withDevice) = 0;
  // Length 0 releases the block and sets the base to 0; false when unchanged.
  virtual bool SetAddrRange(std::uint16_t length) = 0;
  virtual std::uint16_t GetAddrRange() = 0;
  // The ID of the first address, kept by the provider and rebuilt on every call.
  virtual IPotID* GetFirstPotID() = 0;
  virtual void CollectPotIDs(std::vector<IPotID*>& ids) = 0;
  virtual IEncoder* GetEncoder() = 0;
  // The pot that stands for the first address, made when missing; null when there is none.
  virtual IEncoder* CreateEncoder(const std::wstring& name, bool keepName) = 0;
  virtual std::int32_t DeleteEncoder() = 0;
  virtual std::uint8_t GetRegisterFlag() = 0;
  // The owner's repair of encoder IDs and names; null when the owner has none.
  virtual IFixEncoders* AsFixEncoders() = 0;
};

using TPotProviderIDs = std::deque<IPotProviderID*>;

// "(None)", "Module" ... "Fader" by kind; "(unknown)" past the table.
const wchar_t* GetPotProviderTypeName(std::uint32_t type);

class IPotIDProviding {
 public:
  virtual std::uint32_t GetPotProviderCount(std::uint8_t selector) = 0;
  virtual IPotProviderID* GetPotProviderID(std::uint8_t selector, std::uint32_t index) = 0;

 protected:
  ~IPotIDProviding() = default;
};

// Kind of a key carrier whose keys sit on a fader.
constexpr std::uint8_t KEYCARRIER_KIND_FADER = 2;

class IKey {
 public:
  virtual std::uint16_t GetFunctionCode() = 0;
  // The 8-bit "QRB_HW_KEYTYPE" of the key's hardware part; 0 when the part has none.
  virtual std::uint8_t GetHWKeyType() = 0;
  // The kind of the key carrier that owns the key (KEYCARRIER_KIND_FADER on a fader).
  virtual std::uint8_t GetCarrierKind() = 0;
  virtual std::uint8_t GetKeyKind() = 0;
  // The name of the key's colour list; empty when it has none.
  virtual std::wstring GetColorListName() = 0;
  // The configuration's "AllowUserdefColors".
  virtual bool AllowsUserdefColors() = 0;

 protected:
  ~IKey() = default;
};

// A carrier of panel keys (the device's collector of virtual-key carriers is one).
class IKeyCarrier {
 public:
  virtual ~IKeyCarrier() = default;
  // Key operations of a carrier and of the objects that pass them on to one.
  // The carrier's keys ("Keys", child index 2).
  virtual Bo_ns::IBOBaseVector* GetKeys() { return nullptr; }
  virtual IKey* GetKeyByID(std::uint32_t /*number*/) { return nullptr; }
  // The key with that number, inserted when missing.
  virtual IKey* InsertIndependentKey(std::uint32_t /*number*/) { return nullptr; }
  virtual bool DeleteIndependentKey(std::uint32_t /*number*/) { return false; }
  virtual std::uint32_t CountKeys() { return 0; }
  // Brings the carrier's block of key addresses in line with its owner.
  virtual void RefreshKeyCarrier() {}
  virtual bool HasFaderStrip() { return false; }
  virtual std::int32_t GetMaxFaderLayers() { return 0; }
  // What the key-function catalogue filters a carrier's functions by: the kind of its keys'
  // logic addresses (0 none, 1 and 3 own signals per key, 2 bound to a fader strip) and its
  // panel type. A carrier that knows neither answers 0, which no filter allows.
  virtual std::uint8_t GetLogicKind() { return 0; }
  virtual std::uint32_t GetPanelType() { return 0; }
};

class IFaderEncoder {
 public:
  virtual ~IFaderEncoder() = default;
  // Fader-encoder operations of a unit and a device.
  virtual IMPObject* AsFaderEncoderMPO() { return nullptr; }
};

class IDisplay {
 public:
  virtual ~IDisplay() = default;
  // Display operations of a unit and a device.
  virtual IMPObject* AsDisplayMPO() { return nullptr; }
};

class IEncoder {
 public:
  // The pot's own text; the flag asks for the long form.
  virtual std::wstring GetEncoderText(std::uint8_t flag) = 0;
  virtual IMPObject* AsMPObject() = 0;
  virtual std::uint16_t GetProviderOffset() = 0;
  virtual IPotProviderID* GetPotProvider() = 0;
  virtual std::uint32_t GetLocalNumber(std::uint32_t type) = 0;
  virtual IMPObject* GetProvidingObject(bool resolve) = 0;
  virtual std::uint8_t GetPotKind() = 0;

 protected:
  ~IEncoder() = default;
};

}  // namespace Mpd_ns

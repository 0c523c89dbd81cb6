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

namespace Hwinfo_ns {
class IQRBConfigurableControl;
}

namespace Mpd_ns {

class IBaseDevice;
class IIOUnit;
class ILogicProviderID;
class IVirtualMixerVirtualChild;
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

class IKeyCarrier;
class ILogicID;
class ILogicIDProviding;
class IMPRedirector;

// The carrier type of a key whose keys sit on a fader unit without a physical fader.
constexpr std::uint8_t KEYCARRIER_KIND_FADER = 2;
// The most keys one key carrier's key list holds.
constexpr std::uint32_t KEY_CARRIER_KEY_LIMIT = 128;

// One key of the project: a hardware key of a panel or fader unit, a soft key of a TFT view, or
// a virtual key of a mixer. Entries (colours, labels, logic sources) are numbered from 0; values
// passed by reference go in with the new value and come back with the old one.
class IKey {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual const IMPObject* AsMPO() const = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;
  virtual Hwinfo_ns::IQRBConfigurableControl* AsConfigurableControl() = 0;
  virtual IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() = 0;
  virtual std::uint32_t GetKeyNumber() = 0;
  // The name is prefixed with "KEYFUNCTION." unless it holds that text; compared ignoring case.
  virtual bool HasFunctionClass(const std::wstring& name) = 0;
  // 0 = no function.
  virtual std::uint16_t GetFunctionID() = 0;
  virtual bool IsFunctionAllowed(std::uint32_t function) = 0;
  virtual std::wstring GetText() = 0;
  virtual std::uint32_t GetKeyType() = 0;
  virtual std::uint32_t GetKeyMode() = 0;
  virtual std::wstring GetKeyTypeName() = 0;
  virtual IKeyCarrier* GetCarrier() = 0;
  virtual std::uint32_t GetColorIndex(std::uint32_t index) = 0;
  virtual bool SwapColor(std::uint32_t index, std::uint32_t& paletteIndex, bool& flash) = 0;
  virtual bool GetLogicSourceID(std::uint32_t index, ILogicID* out) = 0;
  virtual bool SwapLogicSource(std::uint32_t index, ILogicID* id) = 0;
  virtual std::uint32_t GetAuthGroups() = 0;
  virtual std::uint32_t GetColorCount() = 0;
  virtual bool SetLogicSource(std::uint32_t index, ILogicID* id) = 0;
  virtual bool HasDisplay() = 0;
  virtual bool IsTFTSoftKey() = 0;
  virtual bool GetLogicSourceValue(std::uint32_t index, ILogicID* out) = 0;
  virtual std::uint32_t GetLabelCount() = 0;
  virtual bool SetFunction(std::uint32_t function) = 0;
  virtual bool AddColor() = 0;
  virtual bool DeleteColor(std::uint32_t index) = 0;
  virtual bool AddLabel() = 0;
  virtual bool DeleteLabel(std::uint32_t index) = 0;
  virtual bool SwapColors(std::uint32_t index, std::int32_t distance) = 0;
  virtual bool SwapLabels(std::uint32_t index, std::int32_t distance) = 0;
  virtual void SetDefaultLabel(const std::wstring& text) = 0;
  virtual std::wstring GetFunctionText() = 0;
  virtual bool LinkKeyFunctionList() = 0;
  virtual void UnlinkKeyFunctionList() = 0;
  // 0xFFFF without configuration object.
  virtual std::uint32_t GetLinkedFunctionCount() = 0;
  // Bit 1 (value 2): the function may not be changed.
  virtual std::uint32_t GetConfigLockState() = 0;
  virtual Bo_ns::IQRBClass* GetKeyTypeDef() = 0;
  virtual std::uint32_t GetColorRGB(std::uint32_t index) = 0;

  // What the ID converters and filters of the model ask beside: the carrier type ("CarrierType"),
  // the name of the key's colour list and whether its configuration allows its own colours.
  virtual std::uint8_t GetCarrierType() = 0;
  virtual std::wstring GetColorListName() = 0;
  virtual bool AllowsUserdefColors() = 0;

 protected:
  ~IKey() = default;
};

// A carrier of keys: which keys it has, what kind of keys they are and how a key is named. The
// answers here are those of a carrier that holds no keys.
class IKeyCarrier {
 public:
  virtual void Release() {}
  virtual IMPObject* AsMPO() { return nullptr; }
  virtual const IMPObject* AsMPO() const { return nullptr; }
  virtual ILogicProviderID* GetKeysProviderID() { return nullptr; }
  // Added to a key's number to give its offset in the keys block.
  virtual std::int32_t GetKeyAddressOffset() { return -1; }
  virtual void UpdateKeysProvider() {}
  virtual IKey* GetKeyByID(std::uint32_t /*number*/) { return nullptr; }
  virtual IKey* GetKeyByIndex(std::uint32_t /*index*/) { return nullptr; }
  virtual std::int32_t GetIndexOfKey(IKey* /*key*/) { return -1; }
  virtual std::uint32_t GetKeyCount() { return 0; }
  virtual IKey* GetOrInsertKey(std::uint32_t /*number*/, bool /*force*/) { return nullptr; }
  virtual void DeleteKey() {}
  virtual bool CanDeleteKey(IKey* /*key*/) { return false; }
  // Clears the caller's reference when the key went.
  virtual bool DeleteKey(IKey*& /*key*/) { return false; }
  virtual bool IsIndependentKey(IKey* /*key*/) { return true; }
  // The own key with that number, made when missing; null when none can be made.
  virtual IKey* InsertIndependentKey(std::uint32_t /*number*/) { return nullptr; }
  virtual bool HasIndependentKeys() { return false; }
  virtual bool DeleteIndependentKey(std::uint32_t /*number*/) { return false; }
  virtual bool KeyFunctionAllowed(std::uint32_t /*number*/, std::uint32_t /*function*/) {
    return false;
  }
  // The carrier's unit shares its keys strip by strip with a reference unit.
  virtual bool SharesStripKeys() { return false; }
  virtual std::int32_t GetMaxFaderLayers() { return 0; }
  // What the key-function catalogue filters a carrier's functions by: the kind of its keys'
  // logic addresses (0 none, 1 and 3 own signals per key, 2 bound to a fader strip) and its
  // panel type. A carrier that knows neither answers 0, which no filter allows.
  virtual std::uint8_t GetLogicKind() { return 0; }
  virtual Bo_ns::IBOBaseVector* GetKeys() { return nullptr; }
  virtual const Bo_ns::IBOBaseVector* GetKeys() const { return nullptr; }
  virtual std::uint32_t GetPanelType() { return 0; }
  virtual std::wstring GetKeyIDStr(IKey* /*key*/, bool /*flag*/) { return std::wstring(); }
  virtual std::uint32_t GetKeyConfigLockState(std::uint32_t /*number*/) { return 0; }
  virtual ~IKeyCarrier() = default;
};

// The key-carrier implementation that an I/O unit owns and forwards its own key-carrier
// operations to.
class IKeyCarrierImpl {
 public:
  virtual ~IKeyCarrierImpl() = default;
  virtual void Release() = 0;
  virtual IKeyCarrier* AsKeyCarrier() = 0;
  virtual IIOUnit* GetIOUnit() = 0;
  virtual const IIOUnit* GetIOUnit() const = 0;
  virtual bool CanBeReplaced() = 0;
  virtual std::uint32_t GetKeyNumber(IKey* key) = 0;
  virtual void ClearKeys() = 0;
  virtual void TakeOverFrom(IKeyCarrierImpl* previous) = 0;
  virtual void Retire() = 0;
};

// The software keys of a mixer: the carrier part that its keys name.
class IVirtualKeysCarrier {
 public:
  virtual IKeyCarrier* AsKeyCarrier() = 0;
  // The carrier's block of the key's own signal; null for a carrier without one.
  virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }

 protected:
  ~IVirtualKeysCarrier() = default;
};

// A carrier that stands for the carriers of its target vector: their keys are its keys, a new
// key is a new carrier and a deleted key takes its carrier along.
class IKeyCarrierCollector {
 public:
  virtual IKeyCarrier* AsKeyCarrier() = 0;
  // The view that lists the target's carriers as the collector's own; null without one.
  virtual IMPRedirector* AsRedirector() { return nullptr; }
  // The new carrier, or null when the target holds no more or cannot make one.
  virtual IKeyCarrier* InsertVKeyCarrier() { return nullptr; }
  // The target vector of carriers; null without one.
  virtual Bo_ns::IBOBaseVector* GetCarrierVector() = 0;

 protected:
  ~IKeyCarrierCollector() = default;
};

class IFaderEncoder {
 public:
  virtual ~IFaderEncoder() = default;
  virtual IMPObject* AsMPObject() { return nullptr; }
  // The value of the function entry that "Function" refers to.
  virtual std::uint32_t GetFunction() { return 0; }
  virtual std::uint16_t GetHiddenLayer() { return 0; }
  virtual std::uint32_t GetReserved1() { return 0; }
  virtual std::uint16_t GetNumber() { return 0; }
  virtual std::uint32_t GetReserved2() { return 0; }
  virtual std::uint32_t GetReserved3() { return 0; }
  // The same object: what units and devices hold their fader encoders by.
  virtual IMPObject* AsFaderEncoderMPO() { return AsMPObject(); }
};

class IDisplay {
 public:
  virtual ~IDisplay() = default;
  virtual IMPObject* AsMPObject() { return nullptr; }
  // The display's text lines; null for a display without lines.
  virtual Bo_ns::IBOBaseVector* GetLines() { return nullptr; }
  virtual void ResetModeFromHardware() {}
  virtual void CreateLinesFromHardware() {}
  // Lines of text; a TFT display view answers its own height.
  virtual std::int32_t GetHeight() { return 0; }
  // Display operations of a unit and a device.
  virtual IMPObject* AsDisplayMPO() { return nullptr; }
};

class IDisplayLine {
 public:
  virtual ~IDisplayLine() = default;
  // The display that holds the line; null when none.
  virtual IDisplay* GetDisplay() = 0;
  virtual IMPObject* AsMPObject() = 0;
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

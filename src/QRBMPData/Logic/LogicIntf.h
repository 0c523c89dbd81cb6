#pragma once
// Logic IDs, logic-ID providers and the project's logic monitor, as the rest of the model uses
// them.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBlockValue;
class IBOBaseVector;
class IBVBaseVector;
class IItemIDProvider;
class IItemIDProviding;
class IQRBClass;
class IRegisteredValue;
}  // namespace Bo_ns

namespace Mpd_ns {

class IAllocProvider;
class IBaseDevice;
class ILogicProviderID;
class IMPObject;
class IMPProject;
class IVirtualMixer;
struct TIDSourceInfo;

// Provider type of a logic ID without provider.
constexpr std::uint8_t LOGIC_PROVIDER_NONE = 31;

// Flag bits of a logic ID.
constexpr std::uint32_t LOGICID_STORED = 0x01;
constexpr std::uint32_t LOGICID_OTHER_DEVICES = 0x02;
constexpr std::uint32_t LOGICID_IN_LOGIC_FCT = 0x04;
constexpr std::uint32_t LOGICID_GLOBAL = 0x08;
constexpr std::uint32_t LOGICID_DETACHED = 0x10;
constexpr std::uint32_t LOGICID_OWN_SIGNAL = 0x20;

// The reference to one logic signal: address in bits 0-15, flank type in bits 22-23, device
// number in bits 24-31.
class ILogicID {
 public:
  virtual Bo_ns::IBlockValue* AsBlockValue() = 0;
  virtual Bo_ns::IRegisteredValue* AsRegisteredValue() = 0;
  virtual Bo_ns::IQRBClass* AsClass() = 0;
  virtual IMPProject* GetProject() = 0;
  // The project's device with the ID's device number.
  virtual IBaseDevice* GetDevice() = 0;
  virtual IVirtualMixer* GetVirtualMixer() = 0;
  virtual bool IsAssigned() = 0;
  virtual std::uint8_t GetDeviceID() = 0;
  // Neither notifies nor records undo.
  virtual bool SetDeviceID(std::uint8_t number) = 0;
  virtual IBaseDevice* GetOwnerDevice() = 0;
  virtual bool AssignFrom(ILogicID* source) = 0;
  virtual std::uint8_t GetFlankType() = 0;
  virtual bool SetFlankType(std::uint8_t flank) = 0;
  virtual std::uint16_t GetAddress() = 0;
  virtual bool SetAddress(std::uint16_t address) = 0;
  virtual std::uint32_t GetValue() = 0;
  virtual std::wstring GetDisplayName(bool withDevicePrefix, bool withMixerPrefix) = 0;
  virtual std::wstring GetOwnerText() = 0;
  virtual bool HasProvider() = 0;
  virtual ILogicProviderID* GetProvider() = 0;
  virtual IMPObject* GetProviderObject() = 0;
  virtual std::uint8_t GetProviderType() = 0;
  virtual bool IsAcceptedFrom(ILogicID* source, bool relaxed) = 0;
  virtual bool Accepts(ILogicID* source, TIDSourceInfo* info) = 0;
  virtual std::uint32_t GetFlags() = 0;
  virtual bool HasFlag(std::uint32_t bits) = 0;
  virtual bool AddFlags(std::uint32_t bits) = 0;
  virtual std::uint32_t* GetValueRef() = 0;

 protected:
  ~ILogicID() = default;
};

// A block of consecutive logic addresses that an object owns (flag 0), or one signal at an
// offset inside such a block (flag 1), which logic IDs find by its first address.
class ILogicProviderID {
 public:
  virtual ~ILogicProviderID() = default;
  // 0 when the provider holds no block.
  virtual std::uint16_t GetBase() = 0;
  // Base plus offset, as a 16-bit number.
  virtual std::uint16_t GetFirstAddress() = 0;
  // The number of addresses of a block, 0 for a signal provider; as wide as the length of the
  // block value it is stored as.
  virtual std::int32_t GetLength() = 0;
  virtual std::uint8_t GetFlag() = 0;
  // A detached ID of the provider's device and first address, valid until the next call.
  virtual ILogicID* GetFirstLogicID() = 0;
  virtual IMPObject* GetOwner() = 0;
  virtual std::uint16_t GetOffset() = 0;
  virtual std::uint8_t GetType() = 0;
  virtual bool Reregister() = 0;
  virtual std::uint16_t* GetBaseRef() = 0;
  virtual bool SetType(std::uint8_t type) = 0;
  // Clears every logic ID that names the first address.
  virtual void RemoveLogicIDs() = 0;
  virtual std::wstring GetTypeName() = 0;
  virtual IBaseDevice* GetDevice() = 0;
  virtual std::wstring GetText(bool withDevicePrefix) = 0;
  virtual void CollectLogicIDs(std::vector<ILogicID*>& ids) = 0;
  virtual bool IsUsed() = 0;
  virtual bool SetAllocProvider(IAllocProvider* provider) = 0;
  // release: the IDs that name the old addresses are cleared; relocate: they follow the block.
  virtual void SetBase(std::uint16_t base, bool release, bool relocate) = 0;
  // Gives the block up and places it anew.
  virtual bool SetLength(std::uint16_t length, bool release, bool relocate) = 0;
  virtual bool SetOffset(std::uint16_t offset, bool release) = 0;
  virtual void RelocateLogicIDs(std::uint16_t oldBase, std::int32_t delta) = 0;
  // True when the block took a new base.
  virtual bool Deduplicate() = 0;
  virtual Bo_ns::IBlockValue* AsBlockValue() = 0;
};

using TLogicProviderIDs = std::deque<ILogicProviderID*>;

// The long name of a provider type (32 entries, "(unknown)" outside) and the short one that
// display names use (31 entries, empty outside).
const wchar_t* GetLogicProviderTypeName(std::uint32_t type);
const wchar_t* GetLogicProviderShortName(std::uint32_t type);

class ILogicIDProviding {
 public:
  // The blocks flag chooses the object's base blocks in place of its list of signal blocks.
  virtual std::uint32_t GetLogicProviderCount(std::uint8_t blocks) = 0;
  virtual ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t blocks) = 0;

 protected:
  ~ILogicIDProviding() = default;
};

// The project's logic monitor: named sets of logic signals watched together.
class IMPLogicMonitor {
 public:
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual IMPObject* AsMPO() = 0;
  // The sets, a vector of IMPLogicMonitorSet.
  virtual Bo_ns::IBOBaseVector* GetMonitorSets() = 0;
  virtual ~IMPLogicMonitor() = default;
};

class ISignalProvidingObject;

// A source switch of a device's audio system, numbered by its item ID.
class ISelector {
 public:
  virtual ISignalProvidingObject* AsSignalProvider() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProvider* GetSelectorItemIDProvider() = 0;

 protected:
  virtual ~ISelector() = default;
};

// The logic container of a device: its lists of logic objects and its fixed signals.
class ILogic {
 public:
  virtual ~ILogic() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;
  virtual Bo_ns::IBOBaseVector* GetLogicFcts() = 0;
  virtual Bo_ns::IBOBaseVector* GetLevelDetects() = 0;
  virtual Bo_ns::IBOBaseVector* GetLogicDelays() = 0;
  virtual Bo_ns::IBOBaseVector* GetScripts() = 0;
  virtual Bo_ns::IBOBaseVector* GetSelectorLogics() = 0;
  virtual Bo_ns::IBOBaseVector* GetClockLogics() = 0;
  virtual Bo_ns::IBOBaseVector* GetPotControls() = 0;
  // "ControlLink", child index 10.
  virtual Bo_ns::IBOBaseVector* GetControlLinks() = 0;
  // The number of sources of all logic functions.
  virtual std::uint32_t GetLogicFctSourceCount() = 0;
  // allowed from the device's "RESOURCE.ALLOW_LF_PRIORIZATION"; units counted from 0; any
  // is only ORed with the functions' "Priority", the caller starts it.
  virtual void GetLogicFctPriorityInfo(std::uint32_t& units, bool& allowed, bool& any) = 0;
};

// A level detector: a level and a correlation signal over one, two or six audio sources.
class ILevelDetect {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;
  virtual Bo_ns::IBVBaseVector* GetMCSources() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  // 0 level, 1 true peak, 2 loudness, 3 VU meter.
  virtual std::uint8_t GetMode() = 0;

 protected:
  ~ILevelDetect() = default;
};

}  // namespace Mpd_ns

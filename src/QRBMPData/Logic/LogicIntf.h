#pragma once
// Logic IDs, logic-ID providers and the project's logic monitor, as the rest of the model uses
// them.
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IQRBClass;
}  // namespace Bo_ns

namespace Mpd_ns {

class IBaseDevice;
class IMPObject;

// Provider type of a logic ID without provider.
constexpr std::uint8_t LOGIC_PROVIDER_NONE = 31;

class ILogicID {
 public:
  virtual std::uint32_t GetValue() = 0;
  virtual std::uint8_t GetDeviceNumber() = 0;
  virtual std::uint8_t GetProviderType() = 0;
  // The project's device with the ID's device number.
  virtual IBaseDevice* GetDevice() = 0;
  virtual IBaseDevice* GetOwnerDevice() = 0;
  virtual bool IsAssigned() = 0;
  // Bits 24-31 of the value.
  virtual void SetDeviceNumber(std::uint8_t number) = 0;
  virtual std::wstring GetDisplayName(std::uint32_t options, std::uint32_t moreOptions) = 0;
  virtual std::wstring GetLongText() = 0;
  // The object that holds the ID; null for a global one.
  virtual IMPObject* GetHolder() = 0;
  // The ID's own name (the property that holds it).
  virtual std::wstring GetIDName() = 0;

 protected:
  ~ILogicID() = default;
};

// A block of consecutive logic addresses that an object provides.
class ILogicProviderID {
 public:
  virtual std::uint8_t GetType() = 0;
  // 0 when the provider holds no block.
  virtual std::uint16_t GetBase() = 0;
  // Base plus offset.
  virtual std::uint16_t GetFirstAddress() = 0;
  virtual std::uint16_t GetLength() = 0;
  // Sorts behind a provider without the flag on equal first addresses.
  virtual bool GetFlag() = 0;
  virtual ILogicID* GetFirstLogicID() = 0;
  // Moves the block and the IDs that refer to it.
  virtual void SetBase(std::uint16_t base, bool keepIDs, bool moveIDs) = 0;
  // Gives the block up and allocates it anew at the first free range.
  virtual void SetLength(std::uint16_t length, bool reallocate, bool moveIDs) = 0;
  virtual void CollectLogicIDs(std::vector<ILogicID*>& ids) = 0;
  // True when the block took a new base.
  virtual bool Deduplicate() = 0;

 protected:
  ~ILogicProviderID() = default;
};

using TLogicProviderIDs = std::deque<ILogicProviderID*>;

// The free-range search over an allocation list; the list is sorted by first address.
class TLogicProviderID {
 public:
  static bool FindFreeRange(std::uint16_t& start, std::uint16_t length, std::int32_t limit,
                            const TLogicProviderIDs& list, const std::set<std::uint16_t>* excluded);
  // Ascending first address; on equal addresses a provider without flag first.
  static void Sort(TLogicProviderIDs& list);
};

// Index = provider type, 32 entries; "(unknown)" outside.
const wchar_t* GetLogicProviderTypeName(std::uint32_t type);

class ILogicIDProvider {
 public:
  virtual std::wstring GetText() = 0;
  virtual Bo_ns::IQRBClass* AsClass() = 0;

 protected:
  ~ILogicIDProvider() = default;
};

class ILogicIDProviding {
 public:
  virtual std::uint32_t GetLogicProviderCount(std::uint8_t selector) = 0;
  virtual ILogicIDProvider* GetLogicProvider(std::uint8_t selector, std::uint32_t index) = 0;

 protected:
  ~ILogicIDProviding() = default;
};

class IMPLogicMonitor {
 public:
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual ~IMPLogicMonitor() = default;
};

// A selector; converters and filters only test for it.
class ISelector {
 protected:
  virtual ~ISelector() = default;
};

// The logic system of a device.
class ILogic {
 public:
  virtual ~ILogic() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // "ControlLink", child index 10.
  virtual Bo_ns::IBOBaseVector* GetControlLinks() = 0;
};

class ILevelDetect {
 public:
  virtual std::uint8_t GetMode() = 0;

 protected:
  ~ILevelDetect() = default;
};

}  // namespace Mpd_ns

#pragma once
// The device of a project and its allocation provider, as the rest of the model uses them.
#include <cstdint>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IItemIDProvider;
class IItemIDProviding;
class TBlockFilterRefExport;
class TObjectsList;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWFitter;
}

namespace Mpd_ns {

class IAllocProvider;
class IAudio;
class IIOUnit;
class ILogicID;
class IMPObject;
class IPotProviderID;
class IVirtualMixer;

// Device kinds, from the project vector that holds the device.
constexpr std::uint8_t DEVKIND_OTHER = 0;
constexpr std::uint8_t DEVKIND_THIRD_PARTY = 6;
constexpr std::uint8_t DEVKIND_NET = 7;
constexpr std::uint8_t DEVKIND_PLACEHOLDER = 11;
constexpr std::uint8_t DEVKIND_CLONE = 12;

// Hardware-fitting states of a device; other values are the fitter's result codes.
constexpr std::int32_t FITSTATE_NONE = 0;
constexpr std::int32_t FITSTATE_RUNNING = 2;
constexpr std::int32_t FITSTATE_FAILED = 3;
constexpr std::int32_t FITSTATE_FITTED = 4;

// Object type code of a device's AES67 stream configurations (CollectObjects).
constexpr std::uint32_t DEVOBJ_AES67_STREAMS = 0x80000011;

// The project manager's callback for the fitter's queries of a device.
using THWFittingCallback = std::int32_t (*)(void* userData, IMPObject* device, std::int32_t code);

class IBaseDevice {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IAllocProvider* AsAP() = 0;
  virtual std::uint8_t GetDeviceKind() = 0;
  // The override value of a constant name; false when the device keeps none for it.
  virtual std::uint32_t GetHWType() = 0;
  virtual bool GetConstOverride(const std::wstring& name, std::int32_t& value) = 0;
  virtual IIOUnit* GetIOUnitByID(std::uint32_t id) = 0;
  virtual IIOUnit* GetIOUnitByNumber(std::uint32_t number) = 0;
  // Runs the hardware fitting; the state afterwards.
  virtual std::int32_t DoHWFitting() = 0;
  virtual std::int32_t GetFittingState() = 0;
  virtual Hwinfo_ns::IHWFitter* GetCurrentFitter() = 0;
  virtual void SetFittingCallback(THWFittingCallback callback, void* userData) = 0;
  // Child ID 64 (inputs) or 65 (outputs).
  virtual Bo_ns::IBlockObject* GetAudioIDProvider(std::uint32_t childID) = 0;
  // send true: may send logic to other devices; false: may receive it.
  virtual bool CanExchangeLogic(bool send) = 0;
  virtual IAudio* GetAudio() = 0;
  // The mixer with that number; with number 0 the first one, and isFirst tells so.
  virtual IVirtualMixer* GetVirtualMixer(std::uint8_t number, bool* isFirst) = 0;
  virtual IMPObject* GetDSPConfig() = 0;
  virtual std::uint32_t CollectObjects(std::uint32_t typeCode, Bo_ns::TObjectsList* list) = 0;
  virtual bool CanControlTalkbackMatrix() = 0;
  virtual bool CanControlGlobalResources() = 0;
  virtual std::uint32_t GetGlobalLabelCount() = 0;
  virtual std::uint32_t CountUnitsOfType(std::uint32_t unitType) = 0;
  virtual void ListAudioProviders(Bo_ns::TObjectsList& list) = 0;
  virtual bool IsBusSignalTypeAllowed(std::uint32_t value, std::uint8_t busType) = 0;
  virtual bool IsBusFormatAllowed(std::uint32_t value, std::uint8_t busType) = 0;
  // The provider whose ID is the device number.
  virtual Bo_ns::IItemIDProvider* GetObjectIDProvider() = 0;
  virtual Bo_ns::IItemIDProviding* GetItemIDProviding() = 0;
  // Called once on a device that was just inserted.
  virtual void OnNewDevice() = 0;
  virtual bool CheckDevice() = 0;
  virtual bool ApplyWizardData() = 0;
  // Appends the device's ID lists as text sections ("[Logic.", "[Audio." ...).
  virtual void GetIDLists(std::vector<std::wstring>& lines, bool displayNames) = 0;
  virtual bool HasWideScreenUnit() = 0;

 protected:
  ~IBaseDevice() = default;
};

// Allocates logic- and pot-provider address blocks of a device or of the project.
class IAllocProvider {
 public:
  virtual IMPObject* AsMPO() = 0;
  // The project's global logic IDs, in order.
  virtual std::vector<ILogicID*>& GetGlobalLogicIDs() = 0;
  // The pot providers; callers may sort the list in place.
  virtual std::vector<IPotProviderID*>& GetPotProviders() = 0;
  virtual void WriteProviderBlocks(Bo_ns::TBlockFilterRefExport& filter,
                                   const std::wstring& section) = 0;

 protected:
  ~IAllocProvider() = default;
};

}  // namespace Mpd_ns

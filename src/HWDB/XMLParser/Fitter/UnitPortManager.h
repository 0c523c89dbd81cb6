#pragma once
// IUnitPortManager: how the fitter and the interface rules see the ports of a configured unit.
// Configured units answer it with their ports; a part definition answers as a unit that has
// nothing configured.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Hwinfo_ns {

class IHWInterface;
class IHWDevice;

class IUnitPortManager {
 public:
  // The type text of the interface at a port, "$NONE" when nothing is there.
  virtual std::wstring GetPortTypeText(std::uint32_t port) = 0;
  virtual std::wstring GetPortStateText(std::uint32_t port) = 0;
  virtual bool HasGaps() = 0;
  // The unit's constant of that name.
  virtual std::int32_t GetResourceValue(const std::wstring& name) = 0;
  virtual std::uint32_t GetTypeID() = 0;
  virtual std::uint32_t GetModeBits() = 0;
  virtual std::uint32_t GetModeID() = 0;
  // The type of the interface cabled to that interface of the unit; "$NONE" when nothing is.
  virtual std::wstring GetConnectedType(std::uint32_t interfaceID) {
    std::wstring type = GetPortStateText(interfaceID);
    return type.empty() ? std::wstring(L"$NONE") : type;
  }
  // The number of the unit's hardware part, the key of the database's part look-up.
  virtual std::uint32_t GetPartKey() { return GetTypeID(); }
  // A resource value between this unit and the partner; a unit knows none (0).
  virtual std::int32_t GetLinkValue(IUnitPortManager* /*partner*/, const std::wstring& /*name*/,
                                    std::int32_t /*defaultValue*/) {
    return 0;
  }
  // The number of the device that holds the unit; 0 when none does.
  virtual std::uint32_t GetDeviceNumber() { return 0; }
  virtual Bo_ns::IBlockObject* GetUnitBlockObject() = 0;
  // The interface that stands for the given one (a sub-unit's mapped to its parent's).
  virtual IHWInterface* GetMappedInterface(IHWInterface* interface) = 0;
  virtual IUnitPortManager* GetPortManagerAtPort(std::uint32_t port) = 0;
  virtual std::int32_t ListInterfacesOfType(const std::wstring& type, Bo_ns::TObjectsList& list,
                                            std::uint32_t flags) = 0;
  virtual IHWDevice* GetHWDevice() = 0;
  virtual bool CheckInterfaceRule(const std::wstring& rule, IUnitPortManager* other,
                                  std::uint32_t value) = 0;

 protected:
  ~IUnitPortManager() = default;
};

}  // namespace Hwinfo_ns

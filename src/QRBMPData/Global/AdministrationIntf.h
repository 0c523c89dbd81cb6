#pragma once
// Who may do what on the devices: the project's user groups and device users, and the web
// remote configuration of a device with its per-unit entries. Access rights are "MP5_AUTHBITS"
// sets, in which bit n stands for the user group with item ID n.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBOBaseVector;
class IItemIDProviding;
}  // namespace Bo_ns

namespace Mpd_ns {

class IMPObject;

class IAdministration {
 public:
  virtual ~IAdministration() = default;
  virtual IMPObject* AsMPO() = 0;
  // Names each group with the database's default text ("STR_CA_AUTHGROUP" and its position).
  virtual void InitGroupLabels() = 0;
  // The group's name at that position; past the end the text for a user not logged in.
  virtual std::wstring GetAuthGroupName(std::uint32_t index) = 0;
  virtual Bo_ns::IBOBaseVector* GetDeviceUsers() = 0;
  virtual Bo_ns::IBOBaseVector* GetAuthGroups() = 0;
  // Brings the groups to the limit and makes the "Any User" provider.
  virtual void Init() = 0;
};

class IAuthGroup {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  // The group has a label.
  virtual bool IsDefined() = 0;

 protected:
  ~IAuthGroup() = default;
};

class IDeviceUser {
 public:
  virtual IMPObject* AsMPO() = 0;
  // A new API token; true when it was stored.
  virtual bool UpdateToken() = 0;

 protected:
  ~IDeviceUser() = default;
};

class IWebUnitConfig {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IWebUnitConfig() = default;
};

class IWebConsoleConfig {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IWebConsoleConfig() = default;
};

}  // namespace Mpd_ns

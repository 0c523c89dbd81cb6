#pragma once
// An application service: a component that the application object registers under an
// interface ID, starts, stops and hands out by that ID.
#include <cstdint>

#include "Platform/Guid.h"

namespace Qrbapp {

using TQRBClassID = Platform::Guid;

class IQRBApp;

// Service flag: started with its first user instead of at start-up, stopped when the last
// user lets go.
inline constexpr std::uint32_t QRB_SERVICE_START_ON_DEMAND = 0x1;

class IQRBAppService {
 public:
  virtual ~IQRBAppService() = default;
  // id is the interface ID the service was registered under; true when it runs.
  virtual bool Start(IQRBApp* app, const TQRBClassID& id) = 0;
  virtual bool Stop(IQRBApp* app, const TQRBClassID& id) = 0;
  // Further interface IDs the service answers for; compared by all 16 bytes.
  virtual bool AddInterface(const TQRBClassID& id) = 0;
  virtual bool RemoveInterface(const TQRBClassID& id) = 0;
  virtual bool SupportsInterface(const TQRBClassID& id) = 0;
  virtual std::uint32_t GetFlags() = 0;
  virtual void SetFlags(std::uint32_t mask, bool on) = 0;
};

}  // namespace Qrbapp

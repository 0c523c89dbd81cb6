#pragma once
// TQRBEdSlaveVclAdapter: a slave of a controller that hands the master's calls to closures of
// its owner (a frame that follows a controller without being one). Its owner takes it out of
// the master before either goes.
#include <cstdint>
#include <functional>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"

namespace Qrbobjedit {

class TQRBEdSlaveVclAdapter final : public IQRBEditControllerSlave {
 public:
  std::uint32_t GetUpdateReasons(TQRBEditControllerBase*, std::uint32_t) override { return Reasons; }
  void OnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) override {
    if (OnUpdateEvent) OnUpdateEvent(master, reason);
  }
  void RemoveFromMaster(TQRBEditControllerBase* master) override {
    if (OnRemoveFromMaster) OnRemoveFromMaster(master);
  }

  std::uint32_t Reasons = 0;
  std::function<void(TQRBEditControllerBase*, std::uint32_t)> OnUpdateEvent;
  std::function<void(TQRBEditControllerBase*)> OnRemoveFromMaster;
};

}  // namespace Qrbobjedit

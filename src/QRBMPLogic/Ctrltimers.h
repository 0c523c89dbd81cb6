#pragma once
// TEditControllerTimer: the timers of one virtual mixer. It has no actions of its own; a
// timer's settings are edited through the property pages of the selected timer.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IVirtualMixer;
}

namespace Qrbobjedit {

// The timers of the mixer an object stands for (also the vector itself).
Bo_ns::IBlockObject* TimersContextOf(Bo_ns::IBlockObject* object);

class TEditControllerTimer : public TEditControllerMPBOBase {
 public:
  TEditControllerTimer(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Timer"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override;

  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }
  Bo_ns::IBOBaseVector* GetTimersVector() const { return vector_; }

 private:
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  Bo_ns::IBOBaseVector* vector_ = nullptr;
};

}  // namespace Qrbobjedit

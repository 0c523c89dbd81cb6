#pragma once
// IQRBLogicTreeDest: the part of a controller through which a logic source tree asks for the
// destination logic ID against which it tests the sources it offers. A tree finds it with the
// controller's GetInterface and the GUID below.
#include "Platform/Guid.h"
#include "QRBData/QrbClassBroker.h"

namespace Mpd_ns {
class ILogicID;
}

namespace Qrbobjedit {

// {28F98E58-5CD6-433E-90F4-ED40B37A1BC5}
inline constexpr Platform::Guid IID_IQRBLogicTreeDest = Bo_ns::MakeClassID(
    0x28F98E58, 0x5CD6, 0x433E, {0x90, 0xF4, 0xED, 0x40, 0xB3, 0x7A, 0x1B, 0xC5});

class IQRBLogicTreeDest {
 public:
  virtual ~IQRBLogicTreeDest() = default;
  // The destination logic ID; null while the controller has none.
  virtual Mpd_ns::ILogicID* GetLogicID() = 0;
};

// The window message that tells a source tool window to let go of a controller; wParam points
// at a TSourceWindowRelease, lParam names the window (1 audio sources, 2 logic sources).
inline constexpr std::uint32_t kMsgReleaseSourceWindow = 1141;
inline constexpr std::intptr_t kSourceWindowAudio = 1;
inline constexpr std::intptr_t kSourceWindowLogic = 2;

class TQRBEditControllerBase;
class IQRBEditController;
// The one record of that message, from a controller or from any other sender: the controller or
// the destination object to let go of (either may be null).
struct TSourceWindowRelease {
  IQRBEditController* controller = nullptr;
  void* object = nullptr;
};
// Sends the message to the application window; nothing without an application.
void ReleaseSourceWindow(TQRBEditControllerBase* controller, std::intptr_t window);

}  // namespace Qrbobjedit

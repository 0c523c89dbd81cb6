#pragma once
// The handle of a message window, by which the application object and its dispatching name a
// receiver; the windows themselves are the services' (services/MessageWindow.h).
#include <cstdint>

namespace Qrbapp {

using WindowHandle = std::uintptr_t;  // 0 is no window

}  // namespace Qrbapp

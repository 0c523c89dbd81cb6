#pragma once
// The process-wide application object as the rest of the program sees it. Every part of the
// program reaches it through GetProcessQRBApp(); it sits with the utilities, its lowest user,
// and the application services implement it.
#include <cstdint>
#include <string>

#include "Platform/Dispatcher.h"
#include "Platform/Guid.h"
#include "QRBUtil/IQRBAppService.h"
#include "QRBUtil/WindowHandle.h"

namespace Bo_ns {
class IObjectTagManager;
}

namespace Inst_ns {
class IQRBInstaller;
}

namespace Qrbapp {

class IQRBEditorContainerProvider;

// The interface IDs of the application object and of the installer service, as bytes so that
// they need no initialisation at start: {3BC3AC52-3C7F-40AC-94EC-A3EB756D1D7B} and
// {9CDB07C8-EAF1-4A88-A154-3210C76914A0}.
inline constexpr TQRBClassID IID_IQRBApp{{0x52, 0xAC, 0xC3, 0x3B, 0x7F, 0x3C, 0xAC, 0x40, 0x94,
                                          0xEC, 0xA3, 0xEB, 0x75, 0x6D, 0x1D, 0x7B}};
inline constexpr TQRBClassID IID_IQRBInstaller{{0xC8, 0x07, 0xDB, 0x9C, 0xF1, 0xEA, 0x88, 0x4A,
                                                0xA1, 0x54, 0x32, 0x10, 0xC7, 0x69, 0x14, 0xA0}};

// Message to the dispatch window that changes dispatching; wParam is a TQRBMsgDispatchRequest*.
inline constexpr std::uint32_t QRB_WM_MSG_DISPATCH_REQUEST = Platform::kUserMessageBase + 2;

// One registered service. The name is a text of static lifetime; the record does not own the
// service.
struct TQRBAppServiceInfo {
  const wchar_t* name = nullptr;
  IQRBAppService* service = nullptr;
  std::int32_t refCount = 0;
  bool started = false;
  TQRBClassID interfaceID{};
};

// A request to change dispatching, passed by address in QRB_WM_MSG_DISPATCH_REQUEST.
struct TQRBMsgDispatchRequest {
  WindowHandle window = 0;
  std::uint32_t message = 0;
  std::uint8_t on = 0;
  std::uint8_t force = 0;
};

// Packed version: major, minor, release and build in the bytes from the most significant down.
using TQRBAppVersionProvider = std::uint32_t (*)();

class IQRBApp {
 public:
  virtual ~IQRBApp() = default;
  virtual bool StartUp() = 0;
  virtual bool FindService(const wchar_t* name) = 0;
  virtual void Shutdown() = 0;
  virtual bool IsStartingOrStopping() = 0;
  virtual bool AddService(const TQRBAppServiceInfo& info) = 0;
  virtual IQRBAppService* GetService(const TQRBClassID& id, bool start) = 0;
  virtual bool ReleaseService(IQRBAppService* service, const TQRBClassID& id) = 0;
  // The dispatch window, through which registered messages (WM_USER + n) reach their receivers.
  virtual WindowHandle GetHandle() = 0;
  virtual bool SetMessageDispatching(std::uint32_t message, WindowHandle window, bool on,
                                     bool force) = 0;
  virtual IQRBEditorContainerProvider* GetEditorContainerProvider() = 0;
  virtual Bo_ns::IObjectTagManager* GetObjectTagManager() = 0;
  virtual double GetDisplayScale() = 0;
  virtual std::uint32_t GetAppVersion() = 0;
  virtual std::wstring GetLockName() = 0;
  virtual bool SetQRBMode(std::uint32_t mode) = 0;
  // The developer mode (0 none, 1 to 3); a plain read that never fails.
  virtual std::uint32_t GetQRBMode() const = 0;
  virtual bool SetAppVersionProvider(TQRBAppVersionProvider provider) = 0;
  virtual Inst_ns::IQRBInstaller* GetInstaller() = 0;
  virtual std::int32_t GetAppKind() = 0;
  // The main-thread dispatcher the dispatch window lives on: a message sent through it reaches
  // the receivers registered directly with it and, for the application's dispatched
  // messages, every window registered with the application.
  virtual Platform::Dispatcher& GetDispatcher() = 0;
};

}  // namespace Qrbapp

// The process's application object, or null before one has been constructed and after it has
// been destroyed. A plain read that never fails; exported for libraries loaded into the process.
extern "C" __attribute__((visibility("default"))) Qrbapp::IQRBApp* GetProcessQRBApp();

namespace Qrbapp {
using ::GetProcessQRBApp;
// Makes app the process's application object when the current one is expected; the
// application object's constructor and destructor call it.
bool ExchangeProcessQRBApp(IQRBApp* expected, IQRBApp* app);
}  // namespace Qrbapp

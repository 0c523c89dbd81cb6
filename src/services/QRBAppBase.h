#pragma once
// The process-wide application object: a component framework whose services are registered
// under a name and an interface ID, started in registration order and stopped in reverse,
// and handed out by interface ID with counted users. It owns the dispatch window through
// which registered messages (WM_USER + n) reach every window registered for them, the
// developer mode, the program version and the report of unhandled exceptions.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"
#include "services/QRBAppServiceBase.h"

namespace Qrbapp {

// How the installer service is seen as the installer: the installer's library sets it when the
// service starts, so that the application object finds the service without knowing its class.
using TInstallerOfService = Inst_ns::IQRBInstaller* (*)(IQRBAppService* service);
void SetInstallerOfService(TInstallerOfService function);

struct TQRBAppBaseData;

// The message record the dispatch window hands to DoHandleMsg; an override that handles the
// message stores its answer in result.
struct WindowMessage {
  std::uint32_t message = 0;
  Platform::WParam wParam = 0;
  Platform::LParam lParam = 0;
  Platform::LResult result = 0;
};

// Message code of the report of an unhandled exception.
inline constexpr std::uint32_t QRB_MSG_UNHANDLED_EXCEPTION = 0xA1140001;

// Where the developer mode is kept: the settings store's user scope, a number 0 to 3.
inline constexpr const wchar_t* kQRBModeKey = L"Software\\QRB\\LM8800\\Definition";
inline constexpr const wchar_t* kQRBModeValue = L"Hugo";

class TQRBAppBase : public IQRBApp, public TQRBAppServiceBase {
 public:
  // Becomes the process's application object when none exists yet, and registers itself as
  // the first service, "QRBApp".
  explicit TQRBAppBase(std::int32_t appKind = 0);
  ~TQRBAppBase() override;

  // ---- IQRBApp
  bool StartUp() override;
  bool FindService(const wchar_t* name) override;
  void Shutdown() override;
  bool IsStartingOrStopping() override { return startingOrStopping_; }
  bool AddService(const TQRBAppServiceInfo& info) override;
  IQRBAppService* GetService(const TQRBClassID& id, bool start) override;
  bool ReleaseService(IQRBAppService* service, const TQRBClassID& id) override;
  WindowHandle GetHandle() override;
  bool SetMessageDispatching(std::uint32_t message, WindowHandle window, bool on,
                             bool force) override;
  IQRBEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
  Bo_ns::IObjectTagManager* GetObjectTagManager() override { return nullptr; }
  double GetDisplayScale() override { return 1.0; }
  std::uint32_t GetAppVersion() override;
  std::wstring GetLockName() override;
  bool SetQRBMode(std::uint32_t mode) override;
  std::uint32_t GetQRBMode() const override { return qrbMode_; }
  bool SetAppVersionProvider(TQRBAppVersionProvider provider) override;
  Inst_ns::IQRBInstaller* GetInstaller() override;
  std::int32_t GetAppKind() override { return appKind_; }
  Platform::Dispatcher& GetDispatcher() override;

  // ---- own service: Start runs Init, Stop runs Done, each only for the IQRBApp ID
  bool Start(IQRBApp* app, const TQRBClassID& id) override;
  bool Stop(IQRBApp* app, const TQRBClassID& id) override;

  virtual bool Init(const TQRBClassID& id);
  virtual bool Done(const TQRBClassID& id);
  virtual void ReadVersion();
  // Pre-dispatch handling of the dispatch window's messages; true when handled.
  virtual bool DoHandleMsg(WindowMessage& message);
  // Reports an exception that nothing else caught and lets the program go on. The sender is
  // named by its address and a text; null for none.
  virtual void HandleException(const void* sender, const std::wstring& senderText,
                               std::exception_ptr error);

  bool StartService(TQRBAppServiceInfo& info);
  void StopService(TQRBAppServiceInfo& info);
  // Sends the message to every window registered for it; true when one answered non-zero.
  bool DispatchMsg(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);
  bool HasMessageReceivers(std::uint32_t message);
  bool SetMessageDispatchable(std::uint32_t message, bool on);
  void InitQRBMode();
  void CreateLockFile();
  void DeleteLockFile();

  // A registered message to the dispatch window through the dispatcher: SendMessage runs on
  // the main thread and waits for the answer; PostMessage queues it.
  Platform::LResult SendMessage(std::uint32_t message, Platform::WParam wParam,
                                Platform::LParam lParam);
  void PostMessage(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);

 private:
  Platform::LResult WindowProc(std::uint32_t message, Platform::WParam wParam,
                               Platform::LParam lParam);
  // Keeps the dispatcher's hooks in step with the dispatchable set and the receivers.
  void UpdateHook(std::uint32_t message);
  TQRBAppServiceInfo* FindRecord(const TQRBClassID& id);

  TQRBAppBaseData* data_;
  std::unique_ptr<MessageWindow> window_;
  bool startingOrStopping_ = true;
  std::uint32_t qrbMode_ = 0;
  TQRBAppVersionProvider versionProvider_ = nullptr;
  std::int32_t appKind_;
};

}  // namespace Qrbapp

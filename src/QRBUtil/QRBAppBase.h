#pragma once
// The least of the process-wide application object that the utilities and the object model
// rely on: a process-wide pointer that stays null until the application object exists, the
// dispatch of registered messages to the main thread, and the developer mode. The full
// application object (services, start-up, settings) derives from TQRBAppBase later.
#include <cstdint>

#include "Platform/Dispatcher.h"

class IQRBApp {
 public:
  virtual ~IQRBApp() = default;
  // The application's developer mode, as it was set at construction; never fails.
  virtual std::int32_t GetQRBMode() const = 0;
  // Where registered messages (WM_USER + n) go: the main-thread dispatcher, which passes each
  // message to every receiver registered for its number. Stands for the hidden dispatch
  // window and its handle.
  virtual Platform::Dispatcher& GetDispatcher() = 0;
};

class TQRBAppBase : public IQRBApp {
 public:
  // Becomes the process's application object when none exists yet.
  explicit TQRBAppBase(std::int32_t qrbMode = 0);
  ~TQRBAppBase() override;
  TQRBAppBase(const TQRBAppBase&) = delete;
  TQRBAppBase& operator=(const TQRBAppBase&) = delete;

  std::int32_t GetQRBMode() const override { return qrbMode_; }
  Platform::Dispatcher& GetDispatcher() override;

  // A registered message to the application's dispatch: SendMessage runs the receivers on the
  // main thread and waits for the answer (0 when nobody receives it); PostMessage queues it.
  Platform::LResult SendMessage(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);
  void PostMessage(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);

 private:
  std::int32_t qrbMode_;
};

// The process's application object, or null before one has been constructed (and after it
// has been destroyed). A plain read of the process-wide pointer that never fails.
IQRBApp* GetProcessQRBApp();

#pragma once
// The back-buffer renderer of an owner-drawn control. A frame is drawn into the draw layer,
// without the renderer lock, by the render thread (or by the caller when unthreaded); the swap
// and the GUI thread's copy of the other layer (Show) run under the lock, so the screen never
// sees a layer being drawn. Frames are limited to one per frame interval; requests during a
// frame merge into one further frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Components/Controls/QRBBaseControl/QRBBaseControlIntf.h"

namespace Platform {
class Event;
}

namespace Basecontrol {

class TQRBBaseControlRenderer;

// The render thread: waits for the render event and draws one frame per wake-up.
class TQRBBaseControlThread {
 public:
  using TNotifyEvent = std::function<void()>;

  // Starts at once.
  explicit TQRBBaseControlThread(TQRBBaseControlRenderer* renderer);
  // Waits for the end; the owner marks it terminated and wakes it first.
  ~TQRBBaseControlThread();
  TQRBBaseControlThread(const TQRBBaseControlThread&) = delete;
  TQRBBaseControlThread& operator=(const TQRBBaseControlThread&) = delete;

  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }
  void WaitFor();
  // Runs on the thread as it ends, unless removed before.
  void SetOnTerminate(TNotifyEvent handler);
  std::uint32_t ThreadId() const { return threadId_.load(); }
  // The render thread running the caller, null on any other thread.
  static TQRBBaseControlThread* Current();

 private:
  void Execute();

  TQRBBaseControlRenderer* const renderer_;
  const std::wstring name_;
  std::atomic<bool> terminated_{false};
  std::atomic<std::uint32_t> threadId_{0};
  std::mutex handlerMutex_;
  TNotifyEvent onTerminate_;
  std::thread thread_;  // last: started once everything above is set up
};

class TQRBBaseControlRenderer : public IQRBBaseControlRender {
 public:
  TQRBBaseControlRenderer(IQRBBaseControl* control, bool threaded);
  ~TQRBBaseControlRenderer() override;
  TQRBBaseControlRenderer(const TQRBBaseControlRenderer&) = delete;
  TQRBBaseControlRenderer& operator=(const TQRBBaseControlRenderer&) = delete;

  void Init() override;
  void Uninit() override;
  std::wstring GetName() override;
  std::uint32_t WaitForRenderEvent() override;
  void SetRenderEvent() override;
  void Show(QPainter* destination, const QRect* rect) override;
  void DoRender() override;
  QPainter* GetCanvas() override { return canvas_.get(); }
  Qrbpaint_ns::TPaintBufferInfo* GetDrawBuffer() override;
  std::int32_t GetDrawLayer() override { return drawLayer_.load(); }
  void StopPainter() override;
  void SetRenderFlag(std::uint32_t mask, bool on) override;
  void ClearRenderFlags() override { renderFlags_.store(0); }
  bool HasRenderFlag(std::uint32_t mask) override { return (renderFlags_.load() & mask) != 0; }
  QImage* DoInitPaintBuffer(Qrbpaint_ns::TPaintBufferInfo* buffer) override;
  void PreparePaint() override {}
  bool BeforePaint() override;
  void AfterPaint() override;

  void SwapBuffers();
  bool IsThreaded() const { return threaded_; }
  bool HasThread() const { return thread_ != nullptr; }
  std::uint32_t GetFrameInterval() const { return frameInterval_; }
  // How long the last frame waited for its turn, in milliseconds.
  std::int64_t GetLastFrameWait() const { return lastFrameWait_.load(); }
  IQRBBaseControl* GetControl() const { return control_; }

  // 25 ms, or 100 ms on a single processor or when the setting says the desktop is remote
  // (number "RemoteSession" above 0 under "Software\QRB\QRB Mixplan 9\BaseControl").
  static std::uint32_t DefaultFrameInterval();

 protected:
  // Called when a layer is first drawn into after a render request.
  virtual void InitLayer() {}
  // Ends the painter on the draw layer, before the layer is handed on or read back.
  void EndCanvas();

  std::atomic<std::int64_t> nextFrameTime_{0};

 private:
  // The render thread ended on its own (after a failed frame): a fresh start on the GUI thread.
  void RestartAfterThreadEnd();

  std::recursive_mutex lock_;
  IQRBBaseControl* const control_;
  std::unique_ptr<TQRBBaseControlThread> thread_;
  std::unique_ptr<Platform::Event> renderEvent_;
  std::unique_ptr<Qrbpaint_ns::TPaintBufferInfo> buffers_[2];
  std::unique_ptr<QPainter> canvas_;
  std::atomic<std::int32_t> drawLayer_{0};
  std::atomic<std::uint32_t> preparedLayers_{0};
  const bool threaded_;
  std::uint32_t frameInterval_ = 25;
  std::atomic<std::uint32_t> renderFlags_{0};
  std::atomic<std::int64_t> lastFrameWait_{0};
  // Unthreaded: a frame runs on the caller's thread, and a request from inside it waits.
  bool renderingHere_ = false;
  bool renderAgain_ = false;
};

}  // namespace Basecontrol

/*
 * Gives the control tests a widget and renderer whose frames can be counted, delayed or made to
 * fail. A request made on the control leads its renderer to DoRender, possibly on another thread,
 * which notes the thread, fills the canvas and raises the frame count. Tests run on the GUI thread
 * and watch that progress through atomics or mutex-guarded copies. They have to keep pumping while
 * they wait, because a finished frame reaches the widget through messages handled on the GUI
 * thread.
 */
#pragma once
// A control that paints its frames in one colour and records them, and waits that pump both the
// dispatcher and Qt's events.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderer.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"

namespace QrbBaseControlTest {

using Clock = std::chrono::steady_clock;

// Pumps the dispatcher and Qt until done() holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  // The condition is tested once more after the loop, so work finished by the last pump still
  // counts even when the deadline has passed. The short sleep leaves processor time to a render
  // thread.
  const auto deadline = Clock::now() + limit;
  while (!done() && Clock::now() < deadline) {
    Platform::Dispatcher::Instance().ProcessPending();
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

inline void PumpFor(std::chrono::milliseconds span) {
  PumpUntil([] { return false; }, span);
}

// A renderer whose frame clock the tests may set.
class TTestRenderer : public Basecontrol::TQRBBaseControlRenderer {
 public:
  using TQRBBaseControlRenderer::TQRBBaseControlRenderer;
  void SetNextFrameTime(std::int64_t ms) { nextFrameTime_.store(ms); }
  std::int64_t GetNextFrameTime() const { return nextFrameTime_.load(); }
  std::atomic<int> initLayers{0};
  // When each frame passed its frame limit.
  std::vector<Clock::time_point> FrameStarts() {
    // Returns a copy made under the lock, because PreparePaint may append from the render thread
    // while a test reads the times.
    std::lock_guard lock(mutex_);
    return starts_;
  }

  void PreparePaint() override {
    std::lock_guard lock(mutex_);
    starts_.push_back(Clock::now());
  }

 protected:
  void InitLayer() override { ++initLayers; }

 private:
  std::mutex mutex_;
  std::vector<Clock::time_point> starts_;
};

class TTestControl : public Basecontrol::TQRBBaseControl {
 public:
  explicit TTestControl(bool threaded = true, QWidget* owner = nullptr)
      : TQRBBaseControl(owner), threaded_(threaded) {}
  // The frames read this object's members: the renderer stops before they go.
  ~TTestControl() override { DestroyRenderer(FRenderer); }

  Basecontrol::IQRBBaseControlRender* CreateRenderer() override {
    return new TTestRenderer(this, threaded_);
  }
  TTestRenderer* Renderer() { return static_cast<TTestRenderer*>(GetRenderer()); }

  void SetColor(QColor color) {
    LockControl();
    color_ = color;
    UnlockControl();
  }
  int Frames() const { return frames_.load(); }
  std::string LastThreadName() {
    std::lock_guard lock(mutex_);
    return threadName_;
  }
  std::thread::id LastThread() {
    std::lock_guard lock(mutex_);
    return thread_;
  }
  // Frames stop coming: none for the span.
  bool Settle(std::chrono::milliseconds span = std::chrono::milliseconds(150)) {
    // Each round compares the frame count before and after one span, and the first quiet span ends
    // the wait. With the default 150 ms, 100 busy rounds give up after about 15 seconds.
    int seen = -1;
    for (int round = 0; round < 100; ++round) {
      seen = Frames();
      PumpFor(span);
      if (Frames() == seen) return true;
    }
    return false;
  }

  std::atomic<bool> throwNext{false};
  std::atomic<int> slowFrameMs{0};
  std::atomic<bool> inFrame{false};
  std::atomic<int> resizes{0};
  std::atomic<int> paints{0};

 protected:
  void DoRender(Basecontrol::IQRBBaseControlRender* renderer) override {
    inFrame.store(true);
    {
      std::lock_guard lock(mutex_);
      threadName_ = Platform::CurrentThreadName();
      thread_ = std::this_thread::get_id();
    }
    // The delay runs with mutex_ released, so LastThread() and LastThreadName() do not block
    // during a slow frame.
    if (const int ms = slowFrameMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // The exchange clears the flag, so one request fails exactly one frame. That frame leaves
    // before frames_ is raised and is not counted.
    if (throwNext.exchange(false)) {
      inFrame.store(false);
      throw std::runtime_error("frame failed on purpose");
    }
    LockControl();
    const QColor color = color_;
    UnlockControl();
    renderer->GetCanvas()->fillRect(renderer->GetCanvas()->viewport(), color);
    // Raised after the fill, so a higher count means drawing is done, though not yet that the
    // widget shows it.
    ++frames_;
    inFrame.store(false);
  }
  void DoHandleResize() override {
    ++resizes;
    TQRBBaseControl::DoHandleResize();
  }
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    TQRBBaseControl::paintEvent(event);
  }

 private:
  const bool threaded_;
  QColor color_ = Qt::red;
  std::atomic<int> frames_{0};
  std::mutex mutex_;
  std::string threadName_;
  std::thread::id thread_;
};

inline QRgb PixelOf(QWidget& widget, int x, int y) {
  // Forces the alpha byte to 0xFF so that the result compares equal to a qRgb() value whatever
  // format the grab has.
  return widget.grab().toImage().pixel(x, y) | 0xFF000000u;
}

}  // namespace QrbBaseControlTest

/*
 * Produces a control's frames in two layers: one is drawn while Show copies the other, and a
 * finished frame swaps their roles under lock_. SetRenderEvent asks for a frame, which DoRender
 * draws either on the render thread or directly on the caller's. DoRender limits the rate, then
 * runs PreparePaint, BeforePaint, the control's Render and AfterPaint. A frame that throws ends
 * the render thread, whose last act is to post a restart of the whole renderer. Init has to build
 * event, layers and painter before a frame can be drawn, and Uninit joins the thread before it
 * frees them.
 */
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderer.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "Platform/Dispatcher.h"
#include "Platform/Event.h"
#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

using Platform::Event;
using Qrbinfo_ns::InfoFormatter;
using Qrbpaint_ns::TPaintBufferInfo;

namespace Qrbpaint_ns {

TPaintBufferInfo::TPaintBufferInfo(std::int32_t layerNumber) : layer(layerNumber) {}
TPaintBufferInfo::~TPaintBufferInfo() = default;

void TPaintBufferInfo::ResetBitmapInfo(std::int32_t width, std::int32_t height) {
  bitmapInfo = TQRBBitmapInfoHeader{};
  bitmapInfo.biSize = 40;
  bitmapInfo.biWidth = width;
  bitmapInfo.biHeight = height;
  bitmapInfo.biPlanes = 1;
  bitmapInfo.biBitCount = 32;
  // Pointed into the previous bitmap, so it must not outlive it.
  pixels = nullptr;
  dibInfos.Reset();
}

std::uint32_t TPaintBufferInfo::SizeInBytes() const {
  // Computed in 64 bits because the product counts bits before the division: 8192 x 8192 x 32 is
  // 2147483648, one more than a signed 32-bit value holds. A 1920 x 1080 layer gives 8294400
  // bytes.
  const std::int64_t height = bitmapInfo.biHeight < 0 ? -bitmapInfo.biHeight : bitmapInfo.biHeight;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(bitmapInfo.biWidth) * height *
                                    bitmapInfo.biBitCount / 8);
}

}  // namespace Qrbpaint_ns

namespace Basecontrol {

namespace {

// Lets DoRender find the thread object it is running on; null on a thread that is not inside
// Execute, such as the GUI thread.
thread_local TQRBBaseControlThread* currentRenderThread = nullptr;

// The message box kind of an error: kind 5 in bits 29 to 31.
constexpr std::uint32_t kErrorBoxCode = 5u << 29;

}  // namespace

// ---- render thread

TQRBBaseControlThread::TQRBBaseControlThread(TQRBBaseControlRenderer* renderer)
    : renderer_(renderer), name_(renderer->GetName()) {
  // Started in the body, not in the initialiser list, because Execute reads the members at once.
  thread_ = std::thread([this] { Execute(); });
}

TQRBBaseControlThread::~TQRBBaseControlThread() { WaitFor(); }

void TQRBBaseControlThread::WaitFor() {
  // A thread cannot join itself, so a call from the render thread returns without waiting. The
  // object must therefore be destroyed from another thread: a std::thread that is still joinable
  // ends the program in its destructor.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TQRBBaseControlThread::SetOnTerminate(TNotifyEvent handler) {
  // The ending thread may be taking the handler at this moment. An empty handler removes the old
  // one, but one already taken by Execute still runs.
  std::lock_guard lock(handlerMutex_);
  onTerminate_ = std::move(handler);
}

TQRBBaseControlThread* TQRBBaseControlThread::Current() { return currentRenderThread; }

void TQRBBaseControlThread::Execute() {
  currentRenderThread = this;
  threadId_.store(Platform::CurrentThreadId());
  Platform::SetCurrentThreadName(Platform::ToUtf8(name_));
  auto& log = InfoFormatter();
  log.PrintMessage(0x405, L"%s(0x%08x) - %s , enter", L"TQRBBaseControlThread::Execute",
                   threadId_.load(), name_.c_str());
  while (!terminated_.load()) {
    // Both answers lead to a frame. The flag is read again after the wait because StopPainter
    // wakes the thread just to let it end, and no frame should be drawn then.
    const std::uint32_t result = renderer_->WaitForRenderEvent();
    if ((result == IQRBBaseControlRender::kWaitObject0 ||
         result == IQRBBaseControlRender::kWaitTimeout) &&
        !terminated_.load()) {
      try {
        Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBBaseControlThread::Execute", __LINE__,
                                     L"FRenderer->DoRender()", [this] { renderer_->DoRender(); });
      } catch (...) {
        // Reported by the guard; the thread waits for the next request.
      }
    }
  }
  log.PrintMessage(0x405, L"%s(0x%08x) - done", name_.c_str(), threadId_.load());
  TNotifyEvent handler;
  {
    // Moved out under the lock and called after it, so the handler runs at most once and does not
    // hold the mutex while it works.
    std::lock_guard lock(handlerMutex_);
    handler = std::move(onTerminate_);
  }
  if (handler) handler();
  currentRenderThread = nullptr;
}

// ---- renderer

std::uint32_t TQRBBaseControlRenderer::DefaultFrameInterval() {
  bool remote = false;
  if (auto value = Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
                       .ReadValue(L"Software\\QRB\\QRB Mixplan 9\\BaseControl", L"RemoteSession");
      value && value->kind == Platform::SettingsValueKind::Number)
    remote = value->number > 0;
  // Milliseconds between frames: 100 allows about 10 frames a second, 25 about 40.
  // hardware_concurrency may answer 0 when the count is unknown, which also selects the slower
  // rate.
  return remote || std::thread::hardware_concurrency() < 2 ? 100 : 25;
}

TQRBBaseControlRenderer::TQRBBaseControlRenderer(IQRBBaseControl* control, bool threaded)
    : control_(control), threaded_(threaded) {
  InfoFormatter().PrintMessage(0x405, L"%s FControl(%p) Renderer(%p)",
                               L"TQRBBaseControlRenderer::TQRBBaseControlRenderer",
                               static_cast<void*>(control_), static_cast<void*>(this));
}

TQRBBaseControlRenderer::~TQRBBaseControlRenderer() {
  Uninit();
  InfoFormatter().PrintMessage(0x405, L"%s FControl(%p) Renderer(%p)",
                               L"~TQRBBaseControlRenderer::TQRBBaseControlRenderer",
                               static_cast<void*>(control_), static_cast<void*>(this));
}

std::wstring TQRBBaseControlRenderer::GetName() {
  return control_ ? control_->GetControlName() : std::wstring();
}

void TQRBBaseControlRenderer::Init() {
  nextFrameTime_.store(InfoFormatter().GetTimeMs());
  // canvas_ marks a renderer that is already built, so a repeated Init just resets the frame time
  // and notifies the control again.
  if (!canvas_) {
    frameInterval_ = DefaultFrameInterval();
    buffers_[0] = std::make_unique<TPaintBufferInfo>(0);
    buffers_[1] = std::make_unique<TPaintBufferInfo>(1);
    if (threaded_) {
      // Must exist before the thread starts: without it WaitForRenderEvent returns at once and
      // Execute would draw frames nobody asked for.
      renderEvent_ = std::make_unique<Event>(Event::ResetMode::Auto, false);
      thread_ = std::make_unique<TQRBBaseControlThread>(this);
      thread_->SetOnTerminate([this] {
        // Posted, not called, because the handler runs on the ending thread, which cannot join
        // itself. Owning the post by this lets Uninit withdraw it.
        Platform::Dispatcher::Instance().PostOwned(this, [this] { RestartAfterThreadEnd(); });
      });
    }
    canvas_ = std::make_unique<QPainter>();
  }
  if (control_) control_->RendererInitialized(true, this);
}

void TQRBBaseControlRenderer::Uninit() {
  if (threaded_ && thread_) {
    // Removed before the thread is stopped, so that a deliberate stop does not ask for a restart.
    thread_->SetOnTerminate({});
    StopPainter();
    thread_.reset();
  }
  // A restart posted by a thread that ended before its handler was removed.
  Platform::Dispatcher::Instance().RemoveOwned(this);
  // Freed after the join, since the thread waits on it. The painter then ends before the layers
  // go, because it must not outlive the image it draws on.
  renderEvent_.reset();
  EndCanvas();
  canvas_.reset();
  // Show reads the layers under this lock.
  std::lock_guard lock(lock_);
  buffers_[0].reset();
  buffers_[1].reset();
}

void TQRBBaseControlRenderer::RestartAfterThreadEnd() {
  if (thread_) {
    // The thread has left its loop but may still be finishing its handler. With thread_ cleared,
    // Uninit skips its stop sequence; it then clears canvas_, without which Init would build
    // nothing new.
    thread_->WaitFor();
    thread_.reset();
  }
  Uninit();
  Init();
}

std::uint32_t TQRBBaseControlRenderer::WaitForRenderEvent() {
  if (!renderEvent_) return kWaitTimeout;
  return renderEvent_->Wait(Event::kInfinite) ? kWaitObject0 : kWaitTimeout;
}

void TQRBBaseControlRenderer::SetRenderEvent() {
  // Makes BeforePaint run InitLayer again even for a layer whose bitmap is kept.
  preparedLayers_.store(0);
  if (!threaded_) {
    // A frame may ask for another from inside (the size message of a new layer renders
    // again on this thread): it runs after the current one instead of inside it.
    if (renderingHere_) {
      renderAgain_ = true;
      return;
    }
    renderingHere_ = true;
    do {
      // Cleared before the frame so that a request made during it is seen afterwards. Several
      // requests from inside one frame give one further frame.
      renderAgain_ = false;
      DoRender();
    } while (renderAgain_);
    renderingHere_ = false;
    return;
  }
  if (!thread_) Init();
  InfoFormatter().PrintMessage(0x406, L"SetRenderEvent");
  // The event is auto-reset, so requests that arrive before the thread wakes merge into one frame.
  renderEvent_->Set();
}

void TQRBBaseControlRenderer::StopPainter() {
  if (!threaded_ || !thread_) return;
  auto& log = InfoFormatter();
  log.PrintMessage(0x405, L"%s FControl(%p) Renderer(%p) Thread(%p) stopping",
                   L"TQRBBaseControlRenderer::StopPainter", static_cast<void*>(control_),
                   static_cast<void*>(this), static_cast<void*>(thread_.get()));
  // The flag goes before the event. The other way round, the thread could wake, see no stop, and
  // wait again, and the join below would hang.
  thread_->Terminate();
  if (renderEvent_) renderEvent_->Set();
  thread_->WaitFor();
  log.PrintMessage(0x405, L"%s FControl(%p) Renderer(%p) Thread(%p) stopped",
                   L"TQRBBaseControlRenderer::StopPainter", static_cast<void*>(control_),
                   static_cast<void*>(this), static_cast<void*>(thread_.get()));
}

void TQRBBaseControlRenderer::SetRenderFlag(std::uint32_t mask, bool on) {
  std::uint32_t flags = renderFlags_.load();
  // A failed exchange reloads flags and tries again, so a concurrent change of other bits is not
  // lost. With flags 0101 and mask 0011, on gives 0111 and off gives 0100.
  while (!renderFlags_.compare_exchange_weak(flags, (flags & ~mask) | (on ? mask : 0u))) {
  }
}

TPaintBufferInfo* TQRBBaseControlRenderer::GetDrawBuffer() {
  // Null before Init and after Uninit, which BeforePaint answers with false.
  return buffers_[drawLayer_.load() & 1].get();
}

void TQRBBaseControlRenderer::SwapBuffers() {
  // Show holds this lock for its whole copy, so a layer cannot become the draw layer while it is
  // being read. After a frame on layer 0, drawLayer_ becomes 1 and Show reads layer 0.
  std::lock_guard lock(lock_);
  std::int32_t old = drawLayer_.load();
  while (!drawLayer_.compare_exchange_weak(old, old == 0 ? 1 : 0)) {
  }
  InfoFormatter().PrintMessage(0x405, L"%s FControl(%p) BufferSwapped(%d -> %d)",
                               L"TQRBBaseControlRenderer::SwapBuffers",
                               static_cast<void*>(control_), old, old == 0 ? 1 : 0);
}

namespace {

// A layer's pixels start half a page past a page boundary. A copy of the layer into a target
// that starts at or just past a page boundary (a window's backing store, a large image) then
// never has its target a few bytes ahead of its source modulo the page size, where the
// processor takes the loads for reads of the bytes just stored (4K aliasing) and a full-HD copy
// ran several times slower per pixel than a small one.
constexpr std::size_t kLayerPage = 4096;
constexpr std::size_t kLayerOffset = kLayerPage / 2;

// Receives the start of the allocation, not the pixel address half a page further on, which free
// would not accept.
void FreeLayerPixels(void* block) { std::free(block); }

std::unique_ptr<QImage> NewLayerImage(std::int32_t width, std::int32_t height) {
  const auto line = static_cast<std::size_t>(width) * 4;
  // Tests by division so that the product is not formed before it is known to fit. The height must
  // not be 0 here; DoInitPaintBuffer has turned that away.
  if (line / 4 != static_cast<std::size_t>(width) || line > static_cast<std::size_t>(PTRDIFF_MAX) / static_cast<std::size_t>(height))
    return nullptr;
  const std::size_t bytes = line * static_cast<std::size_t>(height) + kLayerOffset;
  // aligned_alloc wants a multiple of the alignment. For 1920 x 1080, 8294400 bytes plus 2048 are
  // 2025.5 pages, rounded up to 2026 pages or 8298496 bytes.
  const std::size_t rounded = (bytes + kLayerPage - 1) / kLayerPage * kLayerPage;
  void* block = std::aligned_alloc(kLayerPage, rounded);
  if (!block) return nullptr;
  auto image = std::make_unique<QImage>(static_cast<uchar*>(block) + kLayerOffset, width, height,
                                        static_cast<qsizetype>(line), QImage::Format_ARGB32_Premultiplied,
                                        &FreeLayerPixels, block);
  if (image->isNull()) {
    std::free(block);
    return nullptr;
  }
  return image;
}

}  // namespace

QImage* TQRBBaseControlRenderer::DoInitPaintBuffer(TPaintBufferInfo* buffer) {
  const auto& info = buffer->bitmapInfo;
  // Accepts either sign of the header's height; the image itself is stored top-down in both cases.
  const std::int32_t height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  if (info.biWidth <= 0 || height <= 0) return nullptr;
  auto image = NewLayerImage(info.biWidth, height);
  if (!image || image->isNull()) return nullptr;
  // The buffer owns the image, and the returned pointer is just a view of it. On failure the
  // buffer is left as it was.
  buffer->bitmap = std::move(image);
  return buffer->bitmap.get();
}

void TQRBBaseControlRenderer::EndCanvas() {
  if (canvas_ && canvas_->isActive()) canvas_->end();
}

void TQRBBaseControlRenderer::DoRender() {
  const std::wstring name = GetName();
  const std::wstring profileName = L"TQRBBaseControlRenderer::DoRender - " + name;
  Qrbinfo_ns::TFunctionProf profile(profileName.c_str(), this, 0, true);
  try {
    auto& log = InfoFormatter();
    const std::int64_t now = log.GetTimeMs();
    // The cap keeps the sleep to one interval even if the clock was set back. With an interval of
    // 25, a next time of 1010 and a clock of 1000 it sleeps 10; waking at 1012 puts the next frame
    // at 1037.
    const std::int64_t wait = std::min<std::int64_t>(nextFrameTime_.load() - now, frameInterval_);
    lastFrameWait_.store(wait > 0 ? wait : 0);
    std::int64_t frameStart = now;
    if (wait > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      frameStart = log.GetTimeMs();
    }
    // Counted from the end of the sleep: from its start, a frame that waited (or overslept)
    // would let the next one follow it sooner than one interval.
    nextFrameTime_.store(frameStart + frameInterval_);
    profile.AddCheckpoint(L"LimitFPS", false);
    PreparePaint();
    profile.AddCheckpoint(L"PreparePaint()", false);
    const bool success = BeforePaint();
    profile.AddCheckpoint(L"SuccessBefore = BeforePaint()", false);
    if (success && control_) {
      control_->Render(this);
      profile.AddCheckpoint(L"FControl->Render(this)", false);
      AfterPaint();
      profile.AddCheckpoint(L"AfterPaint()", false);
    }
    // Needed when BeforePaint began the painter and a subclass still answered false. AfterPaint
    // has ended it otherwise, and a second call does nothing.
    EndCanvas();
  } catch (const std::exception& e) {
    EndCanvas();
    const std::wstring text = Platform::FromUtf8(e.what());
    InfoFormatter().PrintMessage(0x401, L"TQRBBaseControlRenderer::DoRender : %s", text.c_str());
    if (Platform::Dispatcher::Instance().IsMainThread())
      InfoFormatter().ShowMessageBox(kErrorBoxCode, text, L"O");
    // Makes Execute leave its loop, which triggers the restart with new layers and painter. A
    // frame drawn on the caller's thread has no thread object, so it is just abandoned without a
    // swap.
    if (TQRBBaseControlThread* thread = TQRBBaseControlThread::Current()) thread->Terminate();
  } catch (...) {
    EndCanvas();
    InfoFormatter().PrintMessage(0x401, L"TQRBBaseControlRenderer::DoRender : %s",
                                 L"unknown exception");
    if (Platform::Dispatcher::Instance().IsMainThread())
      InfoFormatter().ShowMessageBox(kErrorBoxCode, L"unknown exception", L"O");
    if (TQRBBaseControlThread* thread = TQRBBaseControlThread::Current()) thread->Terminate();
  }
}

bool TQRBBaseControlRenderer::BeforePaint() {
  auto& log = InfoFormatter();
  TPaintBufferInfo* buffer = GetDrawBuffer();
  if (!buffer) return false;
  log.PrintMessage(0x405, L"%s FControl(%p)", L"TQRBBaseControlRenderer::BeforePaint",
                   static_cast<void*>(control_));
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (buffer->bitmap) {
    width = buffer->bitmap->width();
    height = buffer->bitmap->height();
    // Starts from the bitmap's size, so a control that leaves the values alone keeps the layer.
    if (control_) control_->GetControlSize(width, height);
    if (width != buffer->bitmap->width() || height != buffer->bitmap->height()) {
      log.PrintMessage(0x406, L"%s FControl(%p) AdjustCtrlSize W/H(%d/%d) => W/H(%d/%d)",
                       L"TQRBBaseControlRenderer::BeforePaint", static_cast<void*>(control_),
                       buffer->bitmap->width(), buffer->bitmap->height(), width, height);
      // Needs no lock because Show reads the other layer, and the swap happens later in this same
      // frame. That other layer is resized when its own turn to be drawn comes.
      buffer->bitmap.reset();
      if (control_) control_->SetControlSize(width, height);
    }
  } else if (control_) {
    control_->GetControlSize(width, height);
    control_->SetControlSize(width, height);
  }
  // One bit per layer: 1 for layer 0, 2 for layer 1.
  const std::uint32_t bit = 1u << buffer->layer;
  bool created = false;
  if (!buffer->bitmap) {
    buffer->ResetBitmapInfo(width, height);
    // Virtual, so a subclass can add its own setup to the new layer. Without a control the size is
    // still 0 x 0 here, which is refused.
    if (DoInitPaintBuffer(buffer)) {
      log.PrintMessage(0x405, L"BeforePaint - created new buffer layer(%i)", buffer->layer);
      preparedLayers_.fetch_and(~bit);
      created = true;
    } else {
      log.PrintWin32Error(0x402, L"::BeforePaint: Create BackBuffer FAILED!", 12 /* ENOMEM */);
    }
  }
  if (!buffer->bitmap) return false;
  if (!canvas_->begin(buffer->bitmap.get()))
    log.PrintMessage(0x402, L"::Paint: Failed to select Bitmap for DC(%i) err(%u)!", buffer->layer, 0u);
  if (created || !(preparedLayers_.load() & bit)) {
    InitLayer();
    preparedLayers_.fetch_or(bit);
  }
  // The painter is already active on the layer, so the control may draw from this hook on.
  if (control_) control_->BeforeRender();
  return true;
}

void TQRBBaseControlRenderer::AfterPaint() {
  // Show may read this layer as soon as it is swapped, so painting has to be over. The control is
  // told last, so that a repaint it starts finds the new frame.
  EndCanvas();
  SwapBuffers();
  if (control_) control_->RenderFinished();
}

void TQRBBaseControlRenderer::Show(QPainter* destination, const QRect* rect) {
  // Without a render thread thread_ stays null, so Init is called on each Show and relies on its
  // own check to keep the existing layers.
  if (!thread_) Init();
  std::lock_guard lock(lock_);
  auto& log = InfoFormatter();
  const std::int32_t drawLayer = drawLayer_.load();
  const std::int32_t paintLayer = drawLayer == 0 ? 1 : 0;
  TPaintBufferInfo* buffer = buffers_[paintLayer].get();
  // The normal state until the first frame has been swapped in: drawing starts on one layer while
  // the other has no bitmap.
  if (!buffer || !buffer->bitmap) {
    log.PrintMessage(0x402,
                     L"::Paint: PaintBuffer Handle is not valid!, draw-layer(%i) paint-layer(%i)",
                     drawLayer, paintLayer);
    return;
  }
  const QImage& image = *buffer->bitmap;
  const QRect area = rect ? *rect : QRect(0, 0, image.width(), image.height());
  if (!destination || !destination->isActive()) {
    log.PrintMessage(0x402, L"::Paint: BitBlt failed! draw-layer(%i) paint-layer(%i) HDC(%p)",
                     drawLayer, paintLayer, static_cast<void*>(destination));
    buffer->bitmap.reset();
    return;
  }
  destination->save();
  destination->setClipRect(area);
  // QRect's right and bottom are the last pixel inside, so 1 is added: a 100 x 50 area at the
  // origin is logged as 0, 0, 100, 50.
  log.PrintMessage(0x406, L"%s Layer(%d) Rect(%d, %d, %d, %d)", L"TQRBBaseControlRenderer::Show",
                   paintLayer, area.left(), area.top(), area.right() + 1, area.bottom() + 1);
  // Replaces the target's pixels, alpha included, instead of blending over what was there.
  destination->setCompositionMode(QPainter::CompositionMode_Source);
  // The rect places the copy but does not choose its source: an area of 100 x 50 at (10, 20)
  // receives the layer's top left 100 x 50 pixels.
  destination->drawImage(area.topLeft(), image, QRect(0, 0, area.width(), area.height()));
  destination->restore();
}

}  // namespace Basecontrol

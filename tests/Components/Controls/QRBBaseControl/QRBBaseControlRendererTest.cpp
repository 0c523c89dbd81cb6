/*
 * Checks when frames are rendered, on which thread, and what happens when they fail, are resized
 * or are cut short by destruction. A typical test shows a control, waits for a first frame, lets
 * frames settle, then notes the frame count, makes a request and waits for the count to pass the
 * noted value. Pixels are polled separately, since a frame drawn on the render thread is visible
 * only after the GUI thread has handled its message. Unthreaded controls need no such wait,
 * because the request itself renders.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "BaseControlTestSupport.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"

using namespace std::chrono_literals;
using QrbBaseControlTest::Clock;
using QrbBaseControlTest::PixelOf;
using QrbBaseControlTest::PumpFor;
using QrbBaseControlTest::PumpUntil;
using QrbBaseControlTest::TTestControl;

namespace {

std::unique_ptr<TTestControl> ShownControl(bool threaded, int width = 120, int height = 80) {
  auto control = std::make_unique<TTestControl>(threaded);
  control->resize(width, height);
  control->AfterConstruction();
  control->show();
  return control;
}

std::int64_t Milliseconds(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

TEST(QRBBaseControlRenderer, AFrameOfTheRenderThreadShowsAfterTheAfterPaintMessage) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  auto control = ShownControl(true);
  control->setObjectName(QStringLiteral("FrameCtl"));
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() >= 1; }));
  ASSERT_TRUE(control->Settle());
  EXPECT_NE(control->LastThread(), std::this_thread::get_id());
  EXPECT_TRUE(PumpUntil([&] { return log.Contains(L"Msg QRB_WM_AFTER_PAINT received"); }));

  // The colour is set before the request and the count is read between the two, so the wait below
  // ends only after a frame finished later than that reading.
  control->SetColor(QColor(0x20, 0x80, 0x40));
  const int before = control->Frames();
  control->DoRepaint();
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() > before; }));
  ASSERT_TRUE(control->Settle());
  ASSERT_TRUE(PumpUntil([&] { return PixelOf(*control, 0, 0) == qRgb(0x20, 0x80, 0x40); }));
  const QImage picture = control->grab().toImage();
  picture.save(QStringLiteral("/tmp/qrbbasecontrol-frame.png"));
  EXPECT_EQ(picture.size(), QSize(120, 80));
  EXPECT_EQ(picture.pixel(0, 0) | 0xFF000000u, qRgb(0x20, 0x80, 0x40));
  // Pixel (119, 79) is the last one of a 120 x 80 picture, so together with (0, 0) it shows that
  // the fill reached opposite corners.
  EXPECT_EQ(picture.pixel(119, 79) | 0xFF000000u, qRgb(0x20, 0x80, 0x40));
  EXPECT_TRUE(log.Contains(L"TQRBBaseControlRenderer::SwapBuffers FControl("));
  EXPECT_TRUE(log.Contains(L"TQRBBaseControlThread::Execute(0x"));
}

TEST(QRBBaseControlRenderer, FramesKeepTheIntervalAndOneAfterAPauseRendersAtOnce) {
  auto control = ShownControl(true);
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() >= 1; }));
  ASSERT_TRUE(control->Settle());
  const std::int64_t interval = control->Renderer()->GetFrameInterval();

  // A request right after a frame waits for its turn.
  for (int round = 0; round < 3; ++round) {
    const int before = control->Frames();
    control->DoRepaint();
    ASSERT_TRUE(PumpUntil([&] { return control->Frames() > before; }));
    // Requested as soon as the previous frame is counted, so this frame falls inside the interval
    // and has to be held back.
    control->DoRepaint();
    ASSERT_TRUE(PumpUntil([&] { return control->Frames() > before + 1; }));
    const auto times = control->Renderer()->FrameStarts();
    // The two newest start times belong to the two frames just requested. The tolerance of 2 ms
    // absorbs clock granularity and truncation to whole milliseconds: for an interval of 20, a gap
    // of 18 would pass and 17 would fail.
    const auto gap = Milliseconds(times[times.size() - 1] - times[times.size() - 2]);
    EXPECT_GE(gap, interval - 2) << "round " << round;
  }
  ASSERT_TRUE(control->Settle());
  const auto times = control->Renderer()->FrameStarts();
  for (std::size_t i = 1; i < times.size(); ++i)
    EXPECT_GE(Milliseconds(times[i] - times[i - 1]), interval - 2) << "frame " << i;

  // After a pause longer than the interval the frame does not wait.
  PumpFor(std::chrono::milliseconds(interval * 3));
  const int before = control->Frames();
  control->DoRepaint();
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() > before; }));
  EXPECT_EQ(control->Renderer()->GetLastFrameWait(), 0);
}

TEST(QRBBaseControlRenderer, UnthreadedRendersInsideTheRequestAndAClockSetBackSleepsOneInterval) {
  auto control = ShownControl(false);
  auto* renderer = control->Renderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->HasThread());
  PumpFor(50ms);
  const std::int64_t interval = renderer->GetFrameInterval();

  PumpFor(std::chrono::milliseconds(interval * 2));
  const int before = control->Frames();
  // Without a thread the frame is complete when this call returns, so the count can be compared at
  // once without pumping.
  renderer->SetRenderEvent();
  EXPECT_EQ(control->Frames(), before + 1);
  EXPECT_EQ(control->LastThread(), std::this_thread::get_id());

  // The next frame time lies far ahead, as after the clock was set back.
  renderer->SetNextFrameTime(Qrbinfo_ns::InfoFormatter().GetTimeMs() + 100000);
  const auto start = Clock::now();
  renderer->SetRenderEvent();
  const auto took = Milliseconds(Clock::now() - start);
  EXPECT_EQ(renderer->GetLastFrameWait(), interval);
  EXPECT_GE(took, interval - 1);
  EXPECT_LT(took, 5000);
  EXPECT_EQ(control->Frames(), before + 2);

  // A failed frame on the GUI thread is shown as well as logged.
  QrbTest::MessageBoxRecorder boxes;
  control->throwNext = true;
  renderer->SetRenderEvent();
  ASSERT_EQ(boxes.codes.size(), 1u);
  EXPECT_EQ(boxes.codes[0], 0xA0000000u);
  EXPECT_EQ(boxes.texts[0], L"frame failed on purpose");
  // The failed frame did not raise the count, so the total goes from before + 2 to before + 3
  // here, which also shows that rendering goes on after a failure.
  renderer->SetRenderEvent();
  EXPECT_EQ(control->Frames(), before + 3);
}

TEST(QRBBaseControlRenderer, AControlOfNoAreaAsksForNoFrameUntilItHasOne) {
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "unthreaded");
    auto control = ShownControl(threaded, 0, 0);
    control->DoRepaint();
    PumpFor(100ms);
    EXPECT_EQ(control->Frames(), 0);
    // Gaining an area is enough to bring a frame; no further DoRepaint() is made.
    control->resize(40, 30);
    EXPECT_TRUE(PumpUntil([&] { return control->Frames() >= 1; }));
  }
}

TEST(QRBBaseControlRenderer, AResizeRecreatesEachLayerAndLogsIt) {
  QrbTest::ProtocolMask mask;
  auto control = ShownControl(true);
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() >= 1; }));
  ASSERT_TRUE(control->Settle());
  const int initLayers = control->Renderer()->initLayers.load();

  // Capturing starts after the first frames have settled, so the layer lines awaited below come
  // from the resize and not from the first creation.
  QrbTest::LogCapture log;
  control->SetColor(Qt::blue);
  control->resize(200, 100);
  ASSERT_TRUE(PumpUntil([&] { return log.Contains(L"AdjustCtrlSize W/H(120/80) => W/H(200/100)"); }));
  // Each layer is made anew when it is next drawn into.
  ASSERT_TRUE(PumpUntil([&] {
    return log.Contains(L"BeforePaint - created new buffer layer(0)") &&
           log.Contains(L"BeforePaint - created new buffer layer(1)");
  }));
  ASSERT_TRUE(control->Settle());
  // Layers 0 and 1 are both recreated, each with its own InitLayer call, hence at least two more
  // than before. Further frames may add to that, so the check is a lower bound.
  EXPECT_GE(control->Renderer()->initLayers.load(), initLayers + 2);
  // Pixel (199, 99) lies outside the old 120 x 80 area, so it can turn blue only once a picture of
  // the new size is shown.
  ASSERT_TRUE(PumpUntil([&] { return PixelOf(*control, 199, 99) == qRgb(0, 0, 255); }));
  const QImage picture = control->grab().toImage();
  EXPECT_EQ(picture.size(), QSize(200, 100));
  EXPECT_EQ(picture.pixel(199, 99) | 0xFF000000u, qRgb(0, 0, 255));
  EXPECT_EQ(control->Renderer()->GetDrawBuffer()->bitmap->size(), QSize(200, 100));
}

TEST(QRBBaseControlRenderer, AFailedFrameOnTheRenderThreadIsLoggedNotShownAndTheThreadComesBack) {
  QrbTest::ProtocolMask mask;
  QrbTest::MessageBoxRecorder boxes;
  auto control = ShownControl(true);
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() >= 1; }));
  ASSERT_TRUE(control->Settle());

  // Started after the first frame so that the Execute line awaited below belongs to the restarted
  // thread, not to the one that was running before the failure.
  QrbTest::LogCapture log;
  control->throwNext = true;
  control->DoRepaint();
  ASSERT_TRUE(PumpUntil([&] {
    return log.Contains(L"TQRBBaseControlRenderer::DoRender : frame failed on purpose");
  }));
  // The old thread ends and the restart starts a new one.
  ASSERT_TRUE(PumpUntil([&] {
    return log.Contains(L"QRBBASECTRL(0x") && log.Contains(L") - done") &&
           log.Contains(L"TQRBBaseControlThread::Execute(0x") && control->Renderer()->HasThread();
  }));
  EXPECT_TRUE(boxes.codes.empty());

  control->SetColor(Qt::green);
  const int before = control->Frames();
  control->DoRepaint();
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() > before; }));
  EXPECT_TRUE(PumpUntil([&] { return PixelOf(*control, 60, 40) == qRgb(0, 255, 0); }));
}

TEST(QRBBaseControlRenderer, DestroyingAControlDuringAFrameWaitsAndLeavesNothingQueued) {
  for (int round = 0; round < 5; ++round) {
    auto control = ShownControl(true);
    ASSERT_TRUE(PumpUntil([&] { return control->Frames() >= 1; }));
    ASSERT_TRUE(control->Settle());
    // A 40 ms frame leaves time to destroy the control while DoRender is still running. inFrame is
    // set before the sleep, so the wait below returns inside that frame.
    control->slowFrameMs = 40;
    control->resize(140 + round, 90);  // the frame also posts a size change
    ASSERT_TRUE(PumpUntil([&] { return control->inFrame.load(); }));
    // The address serves only as the key under which queued calls were posted, and is not
    // dereferenced after the reset. A result of 0 means that destruction already removed what was
    // waiting for the control.
    const void* token = control.get();
    control.reset();
    EXPECT_EQ(Platform::Dispatcher::Instance().RemoveOwned(token), 0u) << round;
    PumpFor(10ms);
  }
}

TEST(QRBBaseControlRenderer, ManyRequestsFromTheGuiWhileFramesRunStayConsistent) {
  auto control = ShownControl(true, 64, 48);
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() >= 1; }));
  const auto end = Clock::now() + 600ms;
  int size = 0;
  while (Clock::now() < end) {
    control->DoRepaint();
    // Each seventh pass changes the size while frames may be running. At pass 7 it becomes 71 x
    // 55, and at pass 35 it is 69 x 63, so both growing and shrinking occur.
    if (++size % 7 == 0) control->resize(64 + size % 30, 48 + size % 20);
    control->SetColor(QColor::fromRgb(size % 256, 0, 0));
    Platform::Dispatcher::Instance().ProcessPending();
    QApplication::processEvents();
    control->repaint();
  }
  ASSERT_TRUE(control->Settle());
  // White is not among the colours used in the loop, which have no green or blue, so a white pixel
  // can come only from a frame requested after the load.
  control->SetColor(Qt::white);
  const int before = control->Frames();
  control->DoRepaint();
  ASSERT_TRUE(PumpUntil([&] { return control->Frames() > before; }));
  EXPECT_TRUE(PumpUntil([&] { return PixelOf(*control, 1, 1) == qRgb(255, 255, 255); }));
}

}  // namespace

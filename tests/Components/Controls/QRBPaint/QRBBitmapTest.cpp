/*
 * Checks when a bitmap's pixel store comes into being, survives and goes away. No store exists
 * until a size is set, the same size again leaves it alone, and zero by zero or a reset drops it.
 * A real size change is counted each time but logged only from the second on.
 */
#include "Components/Controls/QRBPaint/QRBBitmap.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ProtocolLog.h"

using namespace Qrbpaint_ns;

namespace {

TEST(QRBBitmap, IsNamedAfterItsAddress) {
  TQRBBitmap bitmap;
  EXPECT_EQ(bitmap.GetName(), L"QRBBitmap_" + std::to_wstring(reinterpret_cast<std::uintptr_t>(&bitmap)));
  bitmap.SetName(L"Preview");
  EXPECT_EQ(bitmap.GetName(), L"Preview");
  // Naming does not create a store; only sizing does.
  EXPECT_EQ(bitmap.GetBitmap(), nullptr);
}

TEST(QRBBitmap, SizesFreesAndCreatesAgain) {
  TQRBBitmap bitmap;
  bitmap.SetSize(30, 20);
  ASSERT_NE(bitmap.GetBitmap(), nullptr);
  EXPECT_EQ(bitmap.GetBitmap()->Width(), 30);
  EXPECT_EQ(bitmap.GetBitmap()->Height(), 20);
  // Marks the last pixel, 30 x 20 - 1 = 599, so that a store made anew would show by losing the
  // value.
  bitmap.GetBitmap()->Bits()[599] = 0xFF00FF00u;

  const std::int32_t changes = bitmap.GetChangeCount();
  bitmap.SetSize(30, 20);  // unchanged: nothing happens
  EXPECT_EQ(bitmap.GetChangeCount(), changes);
  EXPECT_EQ(bitmap.GetBitmap()->Bits()[599], 0xFF00FF00u);

  bitmap.SetSize(0, 0);
  EXPECT_EQ(bitmap.GetBitmap(), nullptr);
  EXPECT_EQ(bitmap.GetWidth(), 0);
  EXPECT_EQ(bitmap.GetHeight(), 0);

  bitmap.SetSize(10, 10);
  ASSERT_NE(bitmap.GetBitmap(), nullptr);
  EXPECT_EQ(bitmap.GetBitmap()->Width(), 10);
  // The new store starts zeroed up to its last pixel, 10 x 10 - 1 = 99.
  EXPECT_EQ(bitmap.GetBitmap()->Bits()[99], 0u);

  bitmap.SetSize(0, 5);  // one side 0 keeps a store of no pixels
  ASSERT_NE(bitmap.GetBitmap(), nullptr);
  EXPECT_EQ(bitmap.GetBitmap()->Width(), 0);
  EXPECT_EQ(bitmap.GetHeight(), 5);

  bitmap.Reset();
  EXPECT_EQ(bitmap.GetBitmap(), nullptr);
}

TEST(QRBBitmap, LogsFromTheSecondChangeOn) {
  TQRBBitmap bitmap;
  const auto first = QrbTest::CaptureLog([&] { bitmap.SetSize(4, 4); });
  EXPECT_FALSE(QrbTest::AnyContains(first, L"Handle_OnBitmapChanged"));
  const auto second = QrbTest::CaptureLog([&] { bitmap.SetSize(8, 4); });
  EXPECT_TRUE(QrbTest::AnyContains(
      second, L"TQRBBitmap::Handle_OnBitmapChanged(" + bitmap.GetName() +
                  L") -> Maybe device context of related bitmap has needs to be reintialized!"));
  // The first change counts although it was not logged.
  EXPECT_EQ(bitmap.GetChangeCount(), 2);
}

TEST(QRBBitmap, DibInfosResetFreesTheBlock) {
  TDIBINFOS infos;
  // 64 bytes hold 4 x 4 pixels at 32 bits, matching the fields set below.
  std::uint8_t* block = infos.Allocate(64);
  ASSERT_NE(block, nullptr);
  infos.width = 4;
  infos.height = 4;
  infos.bitsPerPixel = 32;
  infos.Reset();
  EXPECT_EQ(infos.block, nullptr);
  EXPECT_EQ(infos.blockSize, 0u);
  EXPECT_EQ(infos.width, 0);
  EXPECT_EQ(infos.bitsPerPixel, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Components/Controls/QRBActionMgr/QRBActionMgr.h"

using Basecontrol::TActionArea;
using Basecontrol::TQRBActionMgr;
using Qrbpaint_ns::TQRBRect;

namespace {

struct TCall {
  std::int32_t id;
  std::int32_t param;
};

TEST(QRBActionMgr, FindsTheFirstAreaOfTheKindWithTheEdgesInside) {
  TQRBActionMgr manager;
  std::vector<TCall> calls;
  auto record = [&](std::int32_t id, std::int32_t param) { calls.push_back({id, param}); };
  manager.AddArea(1, 10, 0, 6, record, TQRBRect{10, 10, 20, 20});
  manager.AddArea(2, 20, 0, 6, record, TQRBRect{15, 15, 30, 30});  // overlaps the first
  manager.AddArea(3, 30, 0, 7, record, TQRBRect{0, 0, 100, 100});  // another kind

  struct Case {
    std::int32_t x, y, kind;
    bool found;
    std::int32_t id;
  };
  const Case cases[] = {
      {10, 10, 6, true, 1},   // top-left corner is inside
      {20, 20, 6, true, 1},   // bottom-right corner too; the first registered wins
      {21, 20, 6, true, 2},   // past the first's right edge, inside the second
      {30, 30, 6, true, 2},   // the second's corner
      {31, 30, 6, false, 0},  // outside both
      {9, 10, 6, false, 0},   // one left of the first
      {50, 50, 7, true, 3},   // kinds match exactly
      {50, 50, 5, false, 0},
  };
  for (const Case& c : cases) {
    TActionArea area;
    const bool found = manager.FindArea(c.x, c.y, area, c.kind);
    EXPECT_EQ(found, c.found) << c.x << "," << c.y << " kind " << c.kind;
    if (found) {
      EXPECT_EQ(area.id, c.id) << c.x << "," << c.y;
    }
    calls.clear();
    EXPECT_EQ(manager.Execute(c.x, c.y, c.kind), c.found);
    ASSERT_EQ(calls.size(), c.found ? 1u : 0u);
    if (c.found) {
      EXPECT_EQ(calls[0].id, c.id);
      EXPECT_EQ(calls[0].param, c.id * 10);
    }
  }
  manager.Clear();
  EXPECT_EQ(manager.Count(), 0u);
  EXPECT_FALSE(manager.Execute(10, 10, 6));
}

TEST(QRBActionMgr, CursorOfTheFirstAreaOfAnyKind) {
  TQRBActionMgr manager;
  manager.AddArea(1, 0, 12, 3, nullptr, TQRBRect{0, 0, 9, 9});
  manager.AddArea(2, 0, -1, 6, nullptr, TQRBRect{0, 0, 19, 19});
  Basecontrol::SetScreenCurrentCursor(11);
  EXPECT_EQ(manager.GetCursorAt(5, 5), 12);   // the first area, though of another kind
  EXPECT_EQ(manager.GetCursorAt(15, 15), 11); // -1: the screen's current cursor
  EXPECT_EQ(manager.GetCursorAt(25, 25), 0);  // no area: crDefault
  Basecontrol::SetScreenCurrentCursor(0);
  EXPECT_EQ(manager.GetCursorAt(15, 15), 0);
  // An area without callback is still found and executed.
  EXPECT_TRUE(manager.Execute(5, 5, 3));
}

TEST(QRBActionMgr, ACallbackMayRebuildTheAreas) {
  // The lock is let go before the callback runs: the callback may clear and add areas (as a
  // repaint on the caller's thread does) without deadlock.
  TQRBActionMgr manager;
  int runs = 0;
  manager.AddArea(1, 0, 0, 6, [&](std::int32_t, std::int32_t) {
    ++runs;
    manager.Clear();
    manager.AddArea(9, 0, 0, 6, nullptr, TQRBRect{0, 0, 1, 1});
  }, TQRBRect{0, 0, 5, 5});
  EXPECT_TRUE(manager.Execute(2, 2, 6));
  EXPECT_EQ(runs, 1);
  TActionArea area;
  ASSERT_TRUE(manager.FindArea(0, 0, area, 6));
  EXPECT_EQ(area.id, 9);
}

TEST(QRBActionMgr, OneThreadRebuildsWhileAnotherHitTests) {
  TQRBActionMgr manager;
  std::atomic<bool> stop{false};
  std::thread painter([&] {
    for (int frame = 0; frame < 2000; ++frame) {
      manager.Clear();
      for (int i = 0; i < 16; ++i) manager.AddArea(i, 0, 0, 6, nullptr, TQRBRect{i * 10, 0, i * 10 + 9, 9});
    }
    stop.store(true);
  });
  while (!stop.load()) {
    TActionArea area;
    if (manager.FindArea(55, 5, area, 6)) {
      EXPECT_EQ(area.id, 5);
    }
    manager.GetCursorAt(55, 5);
  }
  painter.join();
  EXPECT_EQ(manager.Count(), 16u);
}

TEST(QRBActionMgr, DrawItemStartsCleared) {
  Basecontrol::TQRBDrawItem item;
  item.area = TQRBRect{1, 2, 3, 4};
  item.id = 5;
  item.flags = 7;
  Basecontrol::InitDrawItem(item);
  EXPECT_EQ(item.area, (TQRBRect{0, 0, 0, 0}));
  EXPECT_EQ(item.id, 0);
  EXPECT_EQ(item.flags, 0);
}

}  // namespace

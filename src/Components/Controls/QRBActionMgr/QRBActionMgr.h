#pragma once
// The hit-test registry of an owner-drawn control: each drawn item registers its rectangle and
// a callback while the control draws, and a mouse event is routed to the item under the
// pointer. The render thread rebuilds the areas every frame while the GUI thread hit-tests
// them, so every operation runs under the manager's own lock. Free of Qt.
#include <cstdint>
#include <functional>
#include <vector>

#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "QRBUtil/SyncObject.h"

namespace Basecontrol {

using TActionCallback = std::function<void(std::int32_t id, std::int32_t param)>;

// One registered item. The area holds a point when all four edges are inside.
struct TActionArea {
  Qrbpaint_ns::TQRBRect area;
  TActionCallback callback;
  std::int32_t id = 0;
  std::int32_t param = 0;
  std::int32_t kind = 0;
  std::int16_t cursor = 0;  // -1: the screen's current cursor

  bool Contains(std::int32_t x, std::int32_t y) const {
    return area.left <= x && x <= area.right && area.top <= y && y <= area.bottom;
  }
};

// The drawing item on which painters of many items build their own records: a rectangle
// followed by data fields.
struct TQRBDrawItem {
  Qrbpaint_ns::TQRBRect area;
  std::int32_t id = 0;
  std::int32_t param = 0;
  std::int32_t kind = 0;
  std::int32_t flags = 0;
};
// Sets every field of the item to 0.
void InitDrawItem(TQRBDrawItem& item);

// The screen's current cursor index (crDefault 0 unless the program set another); what an area
// with cursor -1 shows.
std::int16_t GetScreenCurrentCursor();
void SetScreenCurrentCursor(std::int16_t cursor);

class IQRBActionMgr {
 public:
  virtual void Clear() = 0;
  virtual void AddArea(std::int32_t id, std::int32_t param, std::int16_t cursor, std::int32_t kind,
                       TActionCallback callback, const Qrbpaint_ns::TQRBRect& area) = 0;
  virtual bool Execute(std::int32_t x, std::int32_t y, std::int32_t kind) = 0;
  virtual std::int16_t GetCursorAt(std::int32_t x, std::int32_t y) = 0;
  virtual bool FindArea(std::int32_t x, std::int32_t y, TActionArea& area, std::int32_t kind) = 0;

 protected:
  ~IQRBActionMgr() = default;
};

class TQRBActionMgr : public IQRBActionMgr {
 public:
  TQRBActionMgr() = default;
  TQRBActionMgr(const TQRBActionMgr&) = delete;
  TQRBActionMgr& operator=(const TQRBActionMgr&) = delete;

  void Clear() override;
  void AddArea(std::int32_t id, std::int32_t param, std::int16_t cursor, std::int32_t kind,
               TActionCallback callback, const Qrbpaint_ns::TQRBRect& area) override;
  // The callback runs after the lock is let go: it may take locks of its own (the control's
  // data lock) that the render thread holds while it adds areas.
  bool Execute(std::int32_t x, std::int32_t y, std::int32_t kind) override;
  std::int16_t GetCursorAt(std::int32_t x, std::int32_t y) override;
  bool FindArea(std::int32_t x, std::int32_t y, TActionArea& area, std::int32_t kind) override;

  std::size_t Count();

 private:
  Qrbutil_ns::TQRBSyncObject lock_;
  std::vector<TActionArea> areas_;
};

}  // namespace Basecontrol

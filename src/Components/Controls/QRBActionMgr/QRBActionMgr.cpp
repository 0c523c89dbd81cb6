#include "Components/Controls/QRBActionMgr/QRBActionMgr.h"

#include <atomic>

namespace Basecontrol {

namespace {

std::atomic<std::int16_t>& ScreenCurrentCursor() {
  static std::atomic<std::int16_t> cursor{0};
  return cursor;
}

}  // namespace

void InitDrawItem(TQRBDrawItem& item) { item = TQRBDrawItem{}; }

std::int16_t GetScreenCurrentCursor() { return ScreenCurrentCursor().load(); }
void SetScreenCurrentCursor(std::int16_t cursor) { ScreenCurrentCursor().store(cursor); }

void TQRBActionMgr::Clear() {
  Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TQRBActionMgr::Clear"));
  areas_.clear();
}

void TQRBActionMgr::AddArea(std::int32_t id, std::int32_t param, std::int16_t cursor, std::int32_t kind,
                            TActionCallback callback, const Qrbpaint_ns::TQRBRect& area) {
  Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TQRBActionMgr::AddArea"));
  TActionArea entry;
  entry.area = area;
  entry.callback = std::move(callback);
  entry.id = id;
  entry.param = param;
  entry.kind = kind;
  entry.cursor = cursor;
  areas_.push_back(std::move(entry));
}

bool TQRBActionMgr::Execute(std::int32_t x, std::int32_t y, std::int32_t kind) {
  TActionArea found;
  if (!FindArea(x, y, found, kind)) return false;
  if (found.callback) found.callback(found.id, found.param);
  return true;
}

std::int16_t TQRBActionMgr::GetCursorAt(std::int32_t x, std::int32_t y) {
  Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TQRBActionMgr::GetCursorAt"));
  for (const TActionArea& entry : areas_) {
    if (!entry.Contains(x, y)) continue;
    return entry.cursor == -1 ? GetScreenCurrentCursor() : entry.cursor;
  }
  return 0;
}

bool TQRBActionMgr::FindArea(std::int32_t x, std::int32_t y, TActionArea& area, std::int32_t kind) {
  Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TQRBActionMgr::FindArea"));
  for (const TActionArea& entry : areas_) {
    if (entry.kind != kind || !entry.Contains(x, y)) continue;
    area = entry;
    return true;
  }
  return false;
}

std::size_t TQRBActionMgr::Count() {
  Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TQRBActionMgr::Count"));
  return areas_.size();
}

}  // namespace Basecontrol

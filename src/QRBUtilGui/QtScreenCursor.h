#pragma once
// The application-wide cursor on Qt: the wait and busy cursors of the core show as Qt's
// override cursor, and processing messages runs the Qt event loop once.
#include <cstdint>

#include "QRBUtil/ScreenCursor.h"

namespace Qrbutil_ns {

class QtScreenCursor : public IScreenCursor {
 public:
  // Installs itself as the process's screen cursor; the destructor removes it again and
  // takes back the override cursor it set.
  QtScreenCursor();
  ~QtScreenCursor() override;
  QtScreenCursor(const QtScreenCursor&) = delete;
  QtScreenCursor& operator=(const QtScreenCursor&) = delete;

  std::int32_t GetCursor() const override { return cursor_; }
  void SetCursor(std::int32_t cursor) override;
  void ProcessMessages() override;

 private:
  std::int32_t cursor_ = crDefault;
  bool overriding_ = false;
  IScreenCursor* previous_ = nullptr;
};

}  // namespace Qrbutil_ns

#pragma once
// What a project asks of the manager that owns it.
#include <string>

namespace Mpd_ns {

// The manager that owns projects; the project asks it for its file name and whether an open runs.
class IMPProjectManager {
 public:
  // The file the project was last read from or written to.
  virtual std::wstring GetFileName() = 0;
  virtual bool IsOpenInProgress() = 0;

 protected:
  ~IMPProjectManager() = default;
};

}  // namespace Mpd_ns

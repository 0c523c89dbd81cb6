#pragma once
// A holder of keys (a unit of a device) that can tell whether one of its keys has the talkback
// key function. A holder without keys has none.
namespace Mpd_ns {

class ITalkbackKeyHolder {
 public:
  virtual bool HoldsTalkbackKey() { return false; }

 protected:
  ~ITalkbackKeyHolder() = default;
};

}  // namespace Mpd_ns

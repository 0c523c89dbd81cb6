#pragma once
// The virtual mixer's own display, which follows its units' displays in the device's list. A
// mixer without a display answers null.
namespace Mpd_ns {

class IDisplay;

class IMixerDisplayOwner {
 public:
  virtual IDisplay* GetMixerDisplay() { return nullptr; }

 protected:
  ~IMixerDisplayOwner() = default;
};

}  // namespace Mpd_ns

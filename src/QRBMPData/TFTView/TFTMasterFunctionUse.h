#pragma once
// The TFT scheme's answer whether one of its view elements uses a master function. A scheme
// without such elements uses none.
namespace Mpd_ns {

class ITFTMasterFunctionUse {
 public:
  virtual bool UsesMasterFunctions() { return false; }

 protected:
  ~ITFTMasterFunctionUse() = default;
};

}  // namespace Mpd_ns

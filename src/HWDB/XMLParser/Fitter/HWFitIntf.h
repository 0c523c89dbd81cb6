#pragma once
// The fit objects of a fitting run as the fitter and each other see them: a fit part stands for
// one configured part, a fit connection for one cable between two of them.
#include <cstdint>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"

namespace Hwinfo_ns {

class IHWConfigPart;
class IHWFitConnect;
class IHWInfo;
class IHWPartInfo;

class IHWFitPart {
 public:
  virtual IHWInfo* GetInfo() = 0;
  virtual std::uint32_t GetComplexity() = 0;
  // -1 when the part's type is not ranked.
  virtual std::int32_t GetErrorRank() = 0;
  virtual bool IsBoundTo(IHWConfigPart* part) = 0;
  virtual IHWConfigPart* GetConfigPart() = 0;
  virtual IHWPartInfo* GetPartInfo() = 0;
  virtual std::uint32_t GetMode() = 0;
  // Unless an equal connection that is not switched off is there already.
  virtual void AddConnection(IHWFitConnect* connection) = 0;

 protected:
  ~IHWFitPart() = default;
};

class IHWFitConnect {
 public:
  virtual IHWInfo* GetInfo() = 0;
  // Only a redundant connection is ever switched off.
  virtual bool IsSwitchedOff() = 0;
  virtual bool HasEnd(IHWFitPart* part, std::uint32_t port) = 0;
  // The same parts and ports in either orientation; false while an end is not set.
  virtual bool Matches(const THWConfigConnect* connection) = 0;
  virtual bool Equals(IHWFitConnect* other) = 0;
  // The end whose configured part is nearer to the core; null without a configured part at A.
  virtual IHWFitPart* GetNearerEnd() = 0;

 protected:
  ~IHWFitConnect() = default;
};

}  // namespace Hwinfo_ns

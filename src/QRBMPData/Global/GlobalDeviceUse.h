#pragma once
// What the project's global data holds for one device: whether a global resource names it as
// its "Master", and the highest ID among the global logics whose "Source" belongs to it. Global
// data without resources or global logics names no device and answers 0.
#include <cstdint>

namespace Mpd_ns {

class IBaseDevice;

class IGlobalDeviceUse {
 public:
  virtual bool IsResourceMaster(IBaseDevice* /*device*/) { return false; }
  virtual std::uint32_t GetHighestGlobalLogicID(IBaseDevice* /*device*/) { return 0; }

 protected:
  ~IGlobalDeviceUse() = default;
};

}  // namespace Mpd_ns

#pragma once
// The DSP fitting processor of a device, as the device model uses it.

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {

class IFittingProcessor {
 public:
  virtual ~IFittingProcessor() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // Places the mixers' processing on the DSPs; false when it does not fit.
  virtual bool UpdateFitting(bool force) = 0;
};

}  // namespace Mpd_ns

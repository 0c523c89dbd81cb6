#pragma once
// The interface of every project-model object. The object lists and model object vectors of the
// object model carry it by identity only; the model's own classes extend it.

namespace Mpd_ns {

class IMPObject {
 public:
  virtual ~IMPObject() = default;
};

}  // namespace Mpd_ns

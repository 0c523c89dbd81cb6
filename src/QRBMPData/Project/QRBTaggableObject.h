#pragma once
// The interface of a project object that can carry a documentation tag.

namespace Mpd_ns {

class IQRBTaggableObject {
 public:
  virtual ~IQRBTaggableObject() = default;
};

}  // namespace Mpd_ns

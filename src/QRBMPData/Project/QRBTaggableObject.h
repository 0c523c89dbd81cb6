#pragma once
// The part of a project object that can carry a documentation tag.
namespace Bo_ns {
class IObjectTag;
}

namespace Mpd_ns {

class IQRBTaggableObject {
 public:
  virtual ~IQRBTaggableObject() = default;
  // The object's tag; with create, a new one when it has none. Null for untaggable objects.
  virtual Bo_ns::IObjectTag* AssignObjectTag(bool create) = 0;
  virtual bool RemoveEmptyObjectTag() = 0;
  virtual bool CanBeTagged() = 0;
  virtual bool HasObjectTag() = 0;
  virtual bool RemoveObjectTag() = 0;
};

}  // namespace Mpd_ns

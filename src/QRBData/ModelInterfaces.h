#pragma once
// The interfaces of the project model and the hardware database that the object lists carry.
// Only their identity is used here (type record and casts to and from the class part); the
// model and the database complete them.

namespace Mpd_ns {

class IMPObject {
 public:
  virtual ~IMPObject() = default;
};

// An object that can carry an object tag.
class IQRBTaggableObject {
 public:
  virtual ~IQRBTaggableObject() = default;
};

}  // namespace Mpd_ns

namespace Hwinfo_ns {

class IHWInfo {
 public:
  virtual ~IHWInfo() = default;
};

}  // namespace Hwinfo_ns

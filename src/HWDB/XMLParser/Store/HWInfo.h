#pragma once
// The interface of every hardware-database object. The object lists of the object model carry
// it by identity only; the database's own classes extend it.

namespace Hwinfo_ns {

class IHWInfo {
 public:
  virtual ~IHWInfo() = default;
};

}  // namespace Hwinfo_ns

#pragma once
// A global label: a project-wide text label with a number of its own, held by the project's
// global data; its device is the master device it names.
namespace Mpd_ns {

class IMPObject;

class IGlobalLabel {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IGlobalLabel() = default;
};

}  // namespace Mpd_ns

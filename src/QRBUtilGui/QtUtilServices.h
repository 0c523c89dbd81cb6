#pragma once
// What the GUI installs for the utility library while it runs: the dispatcher pump, the
// screen cursor and the message form as the protocol's box presenter. Create one on the
// main thread after the QApplication and keep it until the event loop has ended.
#include <memory>

namespace Qrbutil_ns {

class QtUtilServices {
 public:
  QtUtilServices();
  ~QtUtilServices();
  QtUtilServices(const QtUtilServices&) = delete;
  QtUtilServices& operator=(const QtUtilServices&) = delete;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace Qrbutil_ns

#pragma once
// The application service that owns the hardware database for the life of the process.
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Guid.h"

namespace Qrbapp {
class IQRBApp;
class IQRBAppService;
}  // namespace Qrbapp

namespace Qrbsvc_hwdb {

class TQRBServiceHWDB;

class IQRBServiceHWDB {
 public:
  virtual Qrbapp::IQRBAppService* GetAppService() = 0;
  // Null before the service started and after it stopped.
  virtual Hwinfo_ns::IHWInfoDB* GetHWDB() = 0;
  // Members 0 to 4 of the source set; others are ignored.
  virtual void SetSource(int member, bool on) = 0;

  // Null when construction failed (logged).
  static TQRBServiceHWDB* Create(Qrbapp::IQRBApp* app);
  static Platform::Guid GetServiceID();
  // True for null and for another service (which it leaves alone).
  static bool Destroy(Qrbapp::IQRBAppService* service);

 protected:
  ~IQRBServiceHWDB() = default;
};

}  // namespace Qrbsvc_hwdb

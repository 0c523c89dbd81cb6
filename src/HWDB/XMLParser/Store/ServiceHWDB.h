#pragma once
// TQRBServiceHWDB: the application service "QRBHWDB", which creates the database when the
// application starts and deletes it when the application stops.
#include "HWDB/XMLParser/Store/ServiceHWDBIntf.h"
#include "services/QRBAppServiceBase.h"

namespace Qrbsvc_parser {
class IStringEvaluator;
}
namespace Qrbparser {
class IParserHardware;
}

namespace Qrbsvc_hwdb {

class TQRBServiceHWDB : public Qrbapp::TQRBAppServiceBase, public IQRBServiceHWDB {
 public:
  TQRBServiceHWDB();
  ~TQRBServiceHWDB() override;

  bool Start(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;
  bool Stop(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;
  bool StartService();
  bool StopService();

  Qrbapp::IQRBAppService* GetAppService() override { return this; }
  Hwinfo_ns::IHWInfoDB* GetHWDB() override { return database_; }
  void SetSource(int member, bool on) override;
  Hwinfo_ns::THWDBSources GetSources() const { return sources_; }

 private:
  Hwinfo_ns::IHWInfoDB* database_ = nullptr;
  Hwinfo_ns::THWDBSources sources_ = 0;
  Qrbsvc_parser::IStringEvaluator* previousEvaluator_ = nullptr;
  Qrbparser::IParserHardware* previousHardware_ = nullptr;
};

}  // namespace Qrbsvc_hwdb

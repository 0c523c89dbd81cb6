#pragma once
// The common implementation of application services: the set of further interface IDs and
// the flags. Start and Stop answer false here; every service overrides them and acts only
// for its own interface ID.
#include "QRBUtil/IQRBAppService.h"

namespace Qrbapp {

struct TQRBAppServiceData;

class TQRBAppServiceBase : public IQRBAppService {
 public:
  TQRBAppServiceBase();
  ~TQRBAppServiceBase() override;
  TQRBAppServiceBase(const TQRBAppServiceBase&) = delete;
  TQRBAppServiceBase& operator=(const TQRBAppServiceBase&) = delete;

  bool Start(IQRBApp* app, const TQRBClassID& id) override;
  bool Stop(IQRBApp* app, const TQRBClassID& id) override;
  bool AddInterface(const TQRBClassID& id) override;
  bool RemoveInterface(const TQRBClassID& id) override;
  bool SupportsInterface(const TQRBClassID& id) override;
  std::uint32_t GetFlags() override;
  void SetFlags(std::uint32_t mask, bool on) override;
  virtual IQRBAppService* AsService() { return this; }

 private:
  TQRBAppServiceData* data_;
};

}  // namespace Qrbapp

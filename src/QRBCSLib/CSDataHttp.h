#pragma once
// The HTTP request that the communication server carries out for the program, and its response:
// their whole content is their fixed property set.
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"

namespace Qrbcslib_ns {

// "HttpUri" (4096, BigSize UTF8), "HttpBody" (32767, BigSize UTF8), "HttpCmd" (255, UTF8).
class TCSDataHttpReq : public Bo_ns::TBlockObject, public Bo_ns::TQRBPropertyManager {
 public:
  explicit TCSDataHttpReq(Bo_ns::IBlockObject* parent);
  ~TCSDataHttpReq() override;
  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TCSDataHttpReq"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
};

// "HttpReqUri" (4096, BigSize UTF8), "HttpReqCmd" (255, UTF8), "HttpResCode" (unsigned 32-bit),
// "HttpResData" (32767, BigSize UTF8).
class TCSDataHttpRes : public Bo_ns::TBlockObject, public Bo_ns::TQRBPropertyManager {
 public:
  explicit TCSDataHttpRes(Bo_ns::IBlockObject* parent);
  ~TCSDataHttpRes() override;
  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TCSDataHttpRes"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
};

}  // namespace Qrbcslib_ns

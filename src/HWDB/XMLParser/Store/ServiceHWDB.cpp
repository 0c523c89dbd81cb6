#include "HWDB/XMLParser/Store/ServiceHWDB.h"

#include "Platform/Text.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbsvc_hwdb {

namespace {
constexpr Platform::Guid kServiceID = Bo_ns::MakeClassID(
    0x4A74EEA4, 0x73F9, 0x41B6, {0xB7, 0x08, 0x94, 0xD3, 0xF7, 0xA4, 0x1E, 0xC6});
}

TQRBServiceHWDB* IQRBServiceHWDB::Create(Qrbapp::IQRBApp*) {
  try {
    return new TQRBServiceHWDB();
  } catch (const std::exception& e) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x202, L"Could not create TQRBServiceHWDB: %s",
                                             Platform::FromUtf8(e.what()).c_str());
    return nullptr;
  }
}

Platform::Guid IQRBServiceHWDB::GetServiceID() { return kServiceID; }

bool IQRBServiceHWDB::Destroy(Qrbapp::IQRBAppService* service) {
  if (!service) return true;
  try {
    delete dynamic_cast<TQRBServiceHWDB*>(service);
  } catch (const std::exception& e) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x202, L"Could not delete IQRBAppService(%p): %s",
                                             static_cast<void*>(service),
                                             Platform::FromUtf8(e.what()).c_str());
    return false;
  }
  return true;
}

TQRBServiceHWDB::TQRBServiceHWDB() = default;

TQRBServiceHWDB::~TQRBServiceHWDB() {
  if (database_) StopService();
}

bool TQRBServiceHWDB::Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  return id == kServiceID && StartService();
}

bool TQRBServiceHWDB::Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  return id == kServiceID && StopService();
}

bool TQRBServiceHWDB::StartService() {
  database_ = Hwinfo_ns::CreateHWDB(sources_, L"HWInfo.qhi");
  AddInterface(kServiceID);
  return true;
}

bool TQRBServiceHWDB::StopService() {
  Hwinfo_ns::DeleteHWDB();
  database_ = nullptr;
  return true;
}

void TQRBServiceHWDB::SetSource(int member, bool on) {
  Hwinfo_ns::SetHWDBSource(sources_, member, on);
}

}  // namespace Qrbsvc_hwdb

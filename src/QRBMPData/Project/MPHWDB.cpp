#include "QRBMPData/Project/MPHWDB.h"

#include <atomic>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"

// The database's global lives in the database library; the model links without it.
namespace Hwinfo_ns {
IHWInfoDB* GetHWInfoDB() __attribute__((weak));
}

namespace Mpd_ns {

namespace {
std::atomic<Hwinfo_ns::IHWInfoDB*> installed{nullptr};
}

Hwinfo_ns::IHWInfoDB* GetModelHWInfoDB() {
  if (Hwinfo_ns::IHWInfoDB* database = installed.load()) return database;
  if (&Hwinfo_ns::GetHWInfoDB) return Hwinfo_ns::GetHWInfoDB();
  return nullptr;
}

Hwinfo_ns::IHWInfoDB* SetModelHWInfoDB(Hwinfo_ns::IHWInfoDB* database) {
  return installed.exchange(database);
}

}  // namespace Mpd_ns

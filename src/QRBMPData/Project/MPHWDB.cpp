#include "QRBMPData/Project/MPHWDB.h"

#include <atomic>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/Panel/KeyFunctions.h"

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
  Hwinfo_ns::IHWInfoDB* before = installed.exchange(database);
  // The key-function catalogue is built from the database: another one builds it anew.
  if (before != database) Keyfunctions_ns::ClearKeyFunctions();
  return before;
}

}  // namespace Mpd_ns

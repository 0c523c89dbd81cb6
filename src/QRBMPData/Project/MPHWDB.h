#pragma once
// How the model reaches the process-wide hardware database: the database's own global when it
// is linked in, or the one a host or test installs in its place.
namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Mpd_ns {

Hwinfo_ns::IHWInfoDB* GetModelHWInfoDB();
// Null gives the database's own global back; the one installed before is answered.
Hwinfo_ns::IHWInfoDB* SetModelHWInfoDB(Hwinfo_ns::IHWInfoDB* database);

}  // namespace Mpd_ns

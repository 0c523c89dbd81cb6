#pragma once
// Registration of the hardware-database classes with the class broker, once per process
// between CreateHWDB and DeleteHWDB.
namespace Hwinfo_ns {

void RegisterHWDBClasses();
void UnregisterHWDBClasses();
bool AreHWDBClassesRegistered();

}  // namespace Hwinfo_ns

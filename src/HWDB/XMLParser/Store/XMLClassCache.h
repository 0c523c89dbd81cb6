#pragma once
// Builds the run-time definition of one XML class (its entry in the data set's
// TGlobalDefBuffer) from the stored class, its groups and their properties.
namespace Hwinfo_ns {

class IHWInfo;

// The entry of the class in the buffer of the data set that owns it; nothing without one.
void CacheClassDef(IHWInfo* xmlClass);

}  // namespace Hwinfo_ns

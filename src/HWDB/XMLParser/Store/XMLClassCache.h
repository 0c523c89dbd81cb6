#pragma once
// Builds the run-time definition of one XML class (its entry in the data set's
// TGlobalDefBuffer) from the stored class, its groups and their properties.
namespace Hwinfo_ns {

class IHWInfo;
class THWDBObjectVector;

// The entry of the class in the buffer of the data set that owns it; nothing without one.
void CacheClassDef(IHWInfo* xmlClass);
// The entries of every class of the list, in its order.
void CacheClassDefs(THWDBObjectVector& xmlClasses);

}  // namespace Hwinfo_ns

#pragma once
// Builds the run-time definition of one XML class (its entry in the data set's
// TGlobalDefBuffer) from the stored class, its groups and their properties.
#include <cstdint>
#include <memory>

namespace Hwinfo_ns {

class IHWInfo;
class THWDBObjectVector;
class TPreparedClassDef;

// Deletes a prepared definition (the type is complete only where it is made).
struct TPreparedClassDefDeleter {
  void operator()(TPreparedClassDef* prepared) const;
};
using TPreparedClassDefPtr = std::unique_ptr<TPreparedClassDef, TPreparedClassDefDeleter>;

// The entry of the class in the buffer of the data set that owns it; nothing without one.
void CacheClassDef(IHWInfo* xmlClass);
// The entries of every class of the list, in its order.
void CacheClassDefs(THWDBObjectVector& xmlClasses);
// The entry of the class made from its stored objects now, while a load that has just read them
// holds them in the cache, to be entered by CacheClassDefs at the load's end; the data types are
// looked up then, once the load has named their aliases.
TPreparedClassDefPtr PrepareClassDef(IHWInfo* xmlClass);
// As CacheClassDefs, a class that the load numbered load prepared entering what it prepared; a
// class prepared by any other load is made anew.
void CacheClassDefs(THWDBObjectVector& xmlClasses, std::uint64_t load);

}  // namespace Hwinfo_ns

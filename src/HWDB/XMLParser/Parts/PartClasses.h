#pragma once
// Registration of the part definition and its member classes with the class broker, and of
// their element handlers with the XML import; called with the database's own registration.
#include <string>

#include "HWDB/XMLParser/Store/XMLImport.h"

namespace Hwinfo_ns {

void RegisterPartClasses();
void UnregisterPartClasses();
// The rows of the part's and the function block's elements in the XML import's table.
void RegisterPartElements();

}  // namespace Hwinfo_ns

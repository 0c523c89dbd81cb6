#pragma once
// Registration of the part definition and its member classes with the class broker, and of
// their element handlers with the XML import; called with the database's own registration.
#include <string>

#include "HWDB/XMLParser/Store/XMLImport.h"

namespace Hwinfo_ns {

void RegisterPartClasses();
void UnregisterPartClasses();
// The part's elements with the XML import; the handlers of shared names that it replaces keep
// the elements outside parts and function blocks.
void RegisterPartElements();
// Sets the handler that gets the elements of a shared name (RESOURCE, RELATION, KEY, PROPERTY,
// MESSAGE) that stand outside parts and function blocks; returns the one it replaces.
TXMLElementHandler SetPartElementFallback(const std::wstring& name, TXMLElementHandler handler);

}  // namespace Hwinfo_ns

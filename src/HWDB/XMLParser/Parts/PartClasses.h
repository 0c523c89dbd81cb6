#pragma once
// Registration of the part definition and its member classes with the class broker, and of
// their element handlers with the XML import; called with the database's own registration.
namespace Hwinfo_ns {

void RegisterPartClasses();
void UnregisterPartClasses();
// The part's elements with the XML import; the handlers of shared names that it replaces keep
// the elements outside parts and function blocks.
void RegisterPartElements();

}  // namespace Hwinfo_ns

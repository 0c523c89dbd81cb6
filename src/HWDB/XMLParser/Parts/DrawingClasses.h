#pragma once
// Registration of the drawing classes (views, paint commands, pictures) and of the TFT view
// assistant with the class broker, and of their element handlers with the XML import; called
// with the database's own registration.
namespace Hwinfo_ns {

void RegisterDrawingClasses();
void UnregisterDrawingClasses();

}  // namespace Hwinfo_ns

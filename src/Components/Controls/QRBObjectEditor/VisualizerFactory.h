#pragma once
// The visualizer factory: a controller bound to a control asks it for the visualizer of that
// control. Widget libraries register a creator for the control classes they know; a control
// that no creator knows gets none. A control is the widget itself (a QWidget*), passed as an
// opaque pointer so that the controllers need no widget library.
#include <cstdint>

namespace Qrbobjedit {

class IVisualizer;
class TQRBEditControllerBase;

// Answers a new visualizer of the controller on the control, or null for a control it does
// not know.
using TVisualizerCreator = IVisualizer* (*)(TQRBEditControllerBase* controller, void* control);

// Appends a creator; the same creator twice is kept once. Main thread only.
void RegisterVisualizerCreator(TVisualizerCreator creator);
void UnregisterVisualizerCreator(TVisualizerCreator creator);
// The first creator's visualizer, null without control or when no creator knows the control.
IVisualizer* CreateVisualizer(TQRBEditControllerBase* controller, void* control);

}  // namespace Qrbobjedit

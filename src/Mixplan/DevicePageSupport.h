#pragma once
// What the device, audio system and placeholder frames share: their controllers made in the
// frame's container and given the object to edit, and small texts of their pages.
#include <cstdint>
#include <functional>
#include <string>

#include "QRBData/QrbClassBroker.h"

class QString;

namespace Bo_ns {
class IBlockObject;
class IQRBPropertyManager;
}  // namespace Bo_ns

namespace Mpd_ns {
class TMPObjectVec;
}

namespace Qrbobjedit {
class TQRBEditControllerBase;
struct TQRBEditCtrlBaseInit;
}  // namespace Qrbobjedit

namespace Mixplan {

class TBaseFrame;

// The class ID of the object's class; the empty ID when it has no class part.
const Bo_ns::TQRBClassID& ClassIDOfObject(Bo_ns::IBlockObject* object);
// A controller of the kind from the program's factory in the frame's container; null when the
// factory does not make it.
Qrbobjedit::TQRBEditControllerBase* MakeDeviceFrameController(TBaseFrame* frame, std::uint32_t kind,
                                                              Qrbobjedit::TQRBEditCtrlBaseInit* init);
void ReleaseDeviceFrameController(Qrbobjedit::TQRBEditControllerBase* controller);
// The controller edits the context, its edits steps of the context's project; the selected
// element becomes the element of the object when given (null leaves the selection).
void ShowInController(Qrbobjedit::TQRBEditControllerBase* controller, Bo_ns::IBlockObject* context,
                      Bo_ns::IBlockObject* selected);
// The fill runs after every change of the controller's selection or list (an undo included).
void ChainGUIUpdate(Qrbobjedit::TQRBEditControllerBase* controller, std::function<void()> fill);
// "Send Control Information" takes a click while the device sends or the project admits
// another sender.
inline bool SendControlEnabled(bool sending, std::int32_t freeSenders) { return sending || freeSenders > 0; }
// The release knob's position in hundredths of a second: "%3.2f s".
std::wstring ReleaseValueText(std::int32_t position);
// "LastChange", seconds since 1970, as the local date and time; empty when never changed.
QString DeviceLastChangeText(Bo_ns::IQRBPropertyManager* properties);
Bo_ns::IBlockObject* MixerVectorBlock(Mpd_ns::TMPObjectVec* mixers);

}  // namespace Mixplan

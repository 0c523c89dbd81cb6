#pragma once
// What the device, audio system and placeholder frames share: their controllers made in the
// frame's container and given the object to edit, and small texts of their pages.
#include <cstdint>
#include <functional>
#include <string>

#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {
class IBlockObject;
}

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
// The release knob's position in hundredths of a second: "%3.2f s".
std::wstring ReleaseValueText(std::int32_t position);
Bo_ns::IBlockObject* MixerVectorBlock(Mpd_ns::TMPObjectVec* mixers);

}  // namespace Mixplan

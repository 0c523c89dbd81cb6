#pragma once
// The images of the unit edit controller's actions: the "BMP_UECACTS" strip (60 x 40 pixels,
// six images of 20 x 20, row by row) of the painter's resources, handed to an action list's
// image list.
#include <cstdint>

namespace Qrbobjedit {
class IECImageList;
class TQRBECActionList;
}  // namespace Qrbobjedit

namespace Unitpainter_ns {

// Adds the six images to the list (each as a QIcon) and makes it the action list's image
// list; the number of images added, 0 when the strip is missing.
std::int32_t LoadUECActionImages(Qrbobjedit::TQRBECActionList& actions,
                                 Qrbobjedit::IECImageList* images);

}  // namespace Unitpainter_ns

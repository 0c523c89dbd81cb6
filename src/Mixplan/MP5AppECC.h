#pragma once
// TQRBMP5App_ECC: the application's controller container. The application object owns it for
// its whole life; at the end of the GUI application the controllers still in it are detached.
#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"

namespace Mpd_ns {

class TQRBMP5App_ECC : public Qrbobjedit::TQRBECContainerBase {
 public:
  TQRBMP5App_ECC() = default;
};

}  // namespace Mpd_ns

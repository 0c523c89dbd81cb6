#pragma once
// TQRBMP5App_ECC: the application's controller container. The application object owns it for
// its whole life; at the end of the GUI application the controllers still in it are detached.
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"

namespace Mpd_ns {

// It holds the application's one edit clipboard, which every controller made with a creation
// record finds through it. No controller factory exists yet, so a cut-paste removes no sources.
class TQRBMP5App_ECC : public Qrbobjedit::TQRBECContainerBase {
 public:
  TQRBMP5App_ECC() : clipboard_(std::make_unique<Qrbobjedit::TQRBEditClipboard>(nullptr, this)) {}
  Qrbobjedit::IQRBEditClipboard* GetEditClipboard() override { return clipboard_.get(); }

 private:
  std::unique_ptr<Qrbobjedit::TQRBEditClipboard> clipboard_;
};

}  // namespace Mpd_ns

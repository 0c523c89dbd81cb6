#pragma once
// TQRBMP5App_ECC: the application's controller container. The application object owns it for
// its whole life; at the end of the GUI application the controllers still in it are withdrawn
// and detached. Like the frames' containers it announces each of its controllers once to the
// application window (1226) and withdraws it once (1227).
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"

namespace Mpd_ns {

// The controller option that marks a controller its container has announced.
inline constexpr std::uint32_t kEcoAnnounced = 12;

class TQRBMP5App_ECC : public Qrbobjedit::TQRBECContainerBase {
 public:
  // The one edit clipboard of the application; the factory, when given, removes cut sources
  // after a paste.
  explicit TQRBMP5App_ECC(Qrbobjedit::IQRBEditControllerFactory* factory = nullptr)
      : clipboard_(std::make_unique<Qrbobjedit::TQRBEditClipboard>(factory, this)) {}
  Qrbobjedit::IQRBEditClipboard* GetEditClipboard() override { return clipboard_.get(); }
  Qrbobjedit::TQRBEditClipboard* GetClipboard() { return clipboard_.get(); }

  // Null announces every controller not announced yet.
  void OnControllerCreated(Qrbobjedit::IQRBEditController* controller) override;
  // Null withdraws every announced controller.
  void OnControllerReleased(Qrbobjedit::IQRBEditController* controller) override;
  // A controller that leaves the container unreleased (it is deleted) is withdrawn too, so
  // that nothing keeps announcing it.
  bool RemoveController(Qrbobjedit::IQRBEditController* controller) override;

 private:
  std::unique_ptr<Qrbobjedit::TQRBEditClipboard> clipboard_;
};

}  // namespace Mpd_ns

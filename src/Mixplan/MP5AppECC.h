#pragma once
// TQRBMP5App_ECC: the application's controller container. The application object owns it for
// its whole life; at the end of the GUI application the controllers still in it are withdrawn
// and detached. Like the frames' containers it announces each of its controllers once to the
// application window (1226) and withdraws it once (1227); its controllers are initialised by
// whoever makes them, so announcing all of them initialises none.
#include <functional>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Mixplan/Mp5eccontainer.h"

namespace Mpd_ns {

class TQRBMP5App_ECC : public TQRBMP5_ECC_EOOwned {
 public:
  // The one edit clipboard of the application; the factory, when given, removes cut sources
  // after a paste.
  explicit TQRBMP5App_ECC(Qrbobjedit::IQRBEditControllerFactory* factory = nullptr)
      : clipboard_(std::make_unique<Qrbobjedit::TQRBEditClipboard>(factory, this)) {}
  Qrbobjedit::IQRBEditClipboard* GetEditClipboard() override { return clipboard_.get(); }
  Qrbobjedit::TQRBEditClipboard* GetClipboard() { return clipboard_.get(); }
  // The application hands itself out through the closure while it is still being built.
  void SetApplicationSource(std::function<IQrbMP5App*()> source) { source_ = std::move(source); }
  IQrbMP5App* GetApplication() override {
    return source_ ? source_() : TQRBMP5_ECC_EOOwned::GetApplication();
  }

  // Null announces every controller not announced yet.
  void OnControllerCreated(Qrbobjedit::IQRBEditController* controller) override;
  // Null withdraws every announced controller.
  void OnControllerReleased(Qrbobjedit::IQRBEditController* controller) override;
  // A controller that leaves the container unreleased (it is deleted) is withdrawn too, so
  // that nothing keeps announcing it.
  bool RemoveController(Qrbobjedit::IQRBEditController* controller) override;

 private:
  std::unique_ptr<Qrbobjedit::TQRBEditClipboard> clipboard_;
  std::function<IQrbMP5App*()> source_;
};

}  // namespace Mpd_ns

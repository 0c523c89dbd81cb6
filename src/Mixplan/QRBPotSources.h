#pragma once
// TQRBPotSourceFrm: the "Potentiometers/Encoders" tool window, which hosts the pot source
// browser filling the window. Closing it switches the browser's controller off; a new request
// or a wake-up of the frame switches it on again. The window is made once at the start and
// reached program-wide through GetPotSources.
#include <cstdint>

#include "Mixplan/SourceToolWindow.h"

class QObject;

namespace Mpd_ns {
class IPotID;
}
namespace Qrbobjedit {
struct TSourceWindowRelease;
}  // namespace Qrbobjedit
namespace QRBSourceFrames {
class TQRBPotFrm;
}

namespace Mixplan {

class TQRBPotSourceFrm : public SourceToolWindow {
  Q_OBJECT

 public:
  explicit TQRBPotSourceFrm(QWidget* owner);
  ~TQRBPotSourceFrm() override;

  QRBSourceFrames::TQRBPotFrm* Frame() const { return frame_; }

 protected:
  VTControls::TVTFilterableStringTree* SearchTree() override;
  void CloseWork() override;
  bool SavesPlacementOnDestroy() const override { return false; }

 private:
  QRBSourceFrames::TQRBPotFrm* frame_ = nullptr;
};

TQRBPotSourceFrm* GetPotSources();
TQRBPotSourceFrm* CreatePotSources(QWidget* owner);
void DestroyPotSources();

// A pot link field of a property page asks the window to follow it (1139 and 1140 from a field):
// a pot chosen in the window with Assign goes into the field; shown when show is set.
void PotLinkFieldRequest(QObject* field, Mpd_ns::IPotID* destination, bool show);
// The field the window follows for a property page; null when it follows none.
const QObject* GetFollowedPotField();
// The select-source release (message 1141) of kind 3; 1 when the window let its destination go.
std::intptr_t PotSourceRelease(const Qrbobjedit::TSourceWindowRelease* record);

}  // namespace Mixplan

#pragma once
// TQRBLogicSources: the "Logic Sources" tool window, which hosts the logic source browser. It
// takes the user settings "AutoSelectNext" and "HideUnlabeled" again each time it is activated,
// restarts the browser's tree build when it is activated or shown, and lets the browser's
// destination go and stops the build when the user closes it. The window is made once at the
// start and reached program-wide through GetLogicSources.
#include <cstdint>

#include "Mixplan/SourceToolWindow.h"

namespace Mpd_ns {
class ILogicID;
}
namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
}
namespace QRBLogicFrame {
class TQRBLogicFrame;
}

namespace Qrbobjedit {
struct TSourceWindowRelease;
}

namespace Mixplan {

using TSourceReleaseRecord = Qrbobjedit::TSourceWindowRelease;

class TQRBLogicSources : public SourceToolWindow {
  Q_OBJECT

 public:
  explicit TQRBLogicSources(QWidget* owner);
  ~TQRBLogicSources() override;

  QRBLogicFrame::TQRBLogicFrame* Frame() const { return frame_; }
  void ApplySettings();

 protected:
  VTControls::TVTFilterableStringTree* SearchTree() override;
  void ActivationWork() override;
  void CloseWork() override;
  void BecameVisible() override;
  bool SavesPlacementOnDestroy() const override { return false; }

 private:
  QRBLogicFrame::TQRBLogicFrame* frame_ = nullptr;
};

TQRBLogicSources* GetLogicSources();
QRBLogicFrame::TQRBLogicFrame* GetLogicSourceFrame();
TQRBLogicSources* CreateLogicSources(QWidget* owner);
void DestroyLogicSources();

// The logic source request (messages 1127 and 1128): the window chooses a source for the
// destination ID, dropped on the parameters' controller; shown when show is set.
void LogicSourceRequest(Qrbobjedit::TQRBEditCtrlDragObject* parameters, Mpd_ns::ILogicID* destination,
                        bool show);
// A link field of a property page asks the window to follow it (1127 and 1128 from a field): a
// source chosen in the window goes into the field; shown when show is set.
void LogicLinkFieldRequest(QObject* field, Mpd_ns::ILogicID* destination, bool show);
const QObject* GetFollowedLogicField();
// The select-source release (message 1141) of kind 2; 1 when the window let its destination go.
std::intptr_t LogicSourceRelease(const TSourceReleaseRecord* record);

}  // namespace Mixplan

#pragma once
// TQRBAudioSources: the "Audio Sources" tool window, which hosts the audio source browser. It
// takes the user settings "AutoSelectNext" and "HideUnlabeled", reads the latter again each time
// it is activated, and lets the browser's destination go when the user closes it. The window is
// made once at the start and reached program-wide through GetAudioSources.
#include <cstdint>

#include "Mixplan/SourceToolWindow.h"
#include "QRBMPLogic/LogicTreeDest.h"

namespace Mpd_ns {
class IAudioID;
}
namespace Qrbobjedit {
class IQRBEditController;
class TQRBEditCtrlDragObject;
}  // namespace Qrbobjedit
namespace QRBSourceFrames {
class TQRBAudioFrm;
}

namespace Mixplan {

class TQRBAudioSources : public SourceToolWindow {
  Q_OBJECT

 public:
  explicit TQRBAudioSources(QWidget* owner);
  ~TQRBAudioSources() override;

  QRBSourceFrames::TQRBAudioFrm* Frame() const { return frame_; }
  // The settings' "AutoSelectNext" and "HideUnlabeled" into the frame.
  void ApplySettings();

 protected:
  VTControls::TVTFilterableStringTree* SearchTree() override;
  void ActivationWork() override;
  void CloseWork() override;
  void BecameVisible() override;
  bool SavesPlacementOnDestroy() const override { return false; }

 private:
  QRBSourceFrames::TQRBAudioFrm* frame_ = nullptr;
};

// The window and its frame, null before the window is made and after it has gone.
TQRBAudioSources* GetAudioSources();
QRBSourceFrames::TQRBAudioFrm* GetAudioSourceFrame();
// Makes the window once (hidden); the window of an earlier call otherwise.
TQRBAudioSources* CreateAudioSources(QWidget* owner);
void DestroyAudioSources();

// What a controller that goes away hands the source windows: itself and the object whose
// source it was choosing; either may be null.
using TSourceReleaseRecord = Qrbobjedit::TSourceWindowRelease;

// The audio source request (messages 1137 and 1138): the window chooses a source for the
// destination ID, dropped on the parameters' controller; shown when show is set.
void AudioSourceRequest(Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                        Mpd_ns::IAudioID* destination, bool show);
// A link field of a property page asks the window to follow it (1137 and 1138 from a field): a
// source chosen in the window goes into the field; shown when show is set.
void AudioLinkFieldRequest(QObject* field, Mpd_ns::IAudioID* destination, bool show);
// The field the window follows for a property page; null when it follows none.
const QObject* GetFollowedAudioField();
// The select-source release (message 1141) of kind 1: the audio window lets its destination go
// when the record is null, names its controller or its destination; 1 when it did.
std::intptr_t AudioSourceRelease(const TSourceReleaseRecord* record);

}  // namespace Mixplan

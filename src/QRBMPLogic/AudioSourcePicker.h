#pragma once
// The audio source window and an audio link field as the audio controllers see them, without a
// widget: a frame hands them over in the init record of a controller that chooses audio sources.
#include <functional>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"

namespace Mpd_ns {
class IAudioID;
class IBaseDevice;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class IQRBAudioSourceLink;

// The audio source window: set up on a device's sources with the link field that takes the
// chosen source and the audio ID to start from (null: none), then shown.
class IQRBAudioSourcePicker {
 public:
  virtual void Setup(Mpd_ns::IBaseDevice* device, IQRBAudioSourceLink* link,
                     Mpd_ns::IAudioID* current) = 0;
  virtual void ShowPopupForm() = 0;

 protected:
  ~IQRBAudioSourcePicker() = default;
};

// An audio link field: it shows one audio ID and tells its assign handler when a source was
// assigned to it (by a drop or by the audio source window).
class IQRBAudioSourceLink {
 public:
  // Null shows the empty audio ID.
  virtual void SetAudioID(Mpd_ns::IAudioID* id) = 0;
  virtual Mpd_ns::IAudioID* GetAudioID() = 0;
  std::function<void(IQRBAudioSourceLink* sender)> OnAssign;

 protected:
  ~IQRBAudioSourceLink() = default;
};

// The init record of a controller that chooses audio sources: its tree, the audio source
// window and the frame's audio link field (either may be null).
struct TQRBEditCtrlInitTypeSingleSource : TQRBEditCtrlBaseInit {
  IQRBAudioSourcePicker* sourceFrame = nullptr;
  IQRBAudioSourceLink* link = nullptr;
};

}  // namespace Qrbobjedit

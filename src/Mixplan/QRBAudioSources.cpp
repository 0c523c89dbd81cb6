/*
 * Manages one shared tool window listing audio sources, and ties it to whichever editor is
 * choosing a source. CreateAudioSources makes the window hidden; AudioSourceRequest and
 * AudioLinkFieldRequest then point its frame at a destination, and AudioSourceRelease lets that
 * destination go. The requests do nothing while no window exists. A request from a plain field is
 * remembered in followedAudioField, so that a later release can be matched to it.
 */
#include "Mixplan/QRBAudioSources.h"

#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Mixplan/MP5App.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "services/MPConfig.h"

namespace Mixplan {

namespace {

// Set by CreateAudioSources and cleared by DestroyAudioSources or the window's destructor, so it
// does not outlast the window.
TQRBAudioSources* audioSources = nullptr;
// Only compared, never followed: the field may have gone already when its release arrives.
const QObject* followedAudioField = nullptr;

}  // namespace

TQRBAudioSources::TQRBAudioSources(QWidget* owner)
    : SourceToolWindow(owner, QStringLiteral("QRBAudioSources"), QStringLiteral("Audio Sources")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new QRBSourceFrames::TQRBAudioFrm(this);
  frame_->setMinimumSize(242, 300);
  layout->addWidget(frame_);
  // The frame has to exist by now: ApplySettings and SearchTree both go through frame_.
  ApplySettings();
  WatchSearchTree();
}

TQRBAudioSources::~TQRBAudioSources() {
  FormDestroy();
  // Covers a window deleted by other means than DestroyAudioSources; the comparison leaves a
  // pointer to another window alone.
  if (audioSources == this) audioSources = nullptr;
}

void TQRBAudioSources::ApplySettings() {
  frame_->AutoSelectNext = OptionValue(L"AutoSelectNext") != 0;
  frame_->SetHideUnlabeled(OptionValue(L"HideUnlabeled") != 0);
}

VTControls::TVTFilterableStringTree* TQRBAudioSources::SearchTree() { return frame_->Tree(); }

void TQRBAudioSources::ActivationWork() {
  // A changed "Hide sources without label" takes effect when the window comes to the front.
  frame_->SetHideUnlabeled(OptionValue(L"HideUnlabeled") != 0);
  frame_->Refresh();
}

void TQRBAudioSources::CloseWork() { frame_->ClearContext(); }

// A window shown again after the project changed shows what the project has now.
void TQRBAudioSources::BecameVisible() {
  // Reloads only when the frame has flags set and a rebuild is waiting; otherwise showing the
  // window keeps the list as it is.
  if (frame_->GetFlags() != 0 && frame_->IsRebuildPending()) frame_->Reload();
}

TQRBAudioSources* GetAudioSources() { return audioSources; }

QRBSourceFrames::TQRBAudioFrm* GetAudioSourceFrame() {
  return audioSources ? audioSources->Frame() : nullptr;
}

// Later calls return the existing window and ignore their owner argument.
TQRBAudioSources* CreateAudioSources(QWidget* owner) {
  if (!audioSources) {
    audioSources = new TQRBAudioSources(owner);
    audioSources->hide();
  }
  return audioSources;
}

void DestroyAudioSources() {
  TQRBAudioSources* window = audioSources;
  // The pointer is cleared before the delete, so code that runs during destruction gets null from
  // GetAudioSources.
  audioSources = nullptr;
  delete window;
}

void AudioSourceRequest(Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                        Mpd_ns::IAudioID* destination, bool show) {
  TQRBAudioSources* window = GetAudioSources();
  if (!window) return;
  window->ApplySettings();
  // A missing destination is replaced by the empty ID. That pointer is tested as well, and without
  // a device the frame is set up with a null owner.
  if (!destination) destination = Mpd_ns::EmptyAudioID;
  Mpd_ns::IBaseDevice* device = destination ? destination->GetOwnerDevice() : nullptr;
  Mpd_ns::IMPObject* owner = device ? device->AsMPO() : nullptr;
  // This request comes with edit parameters or none, not from a field, so a late release by the
  // earlier field no longer matches.
  followedAudioField = nullptr;
  if (parameters) window->Frame()->SetupFromObject(owner, parameters, destination);
  else window->Frame()->SetupFromObject(owner, nullptr, destination);
  if (show) window->ShowRestored();
}

// Unlike AudioSourceRequest, this needs a field and returns without one. The field is remembered
// before the frame is set up, and its release is recognised by that address.
void AudioLinkFieldRequest(QObject* field, Mpd_ns::IAudioID* destination, bool show) {
  TQRBAudioSources* window = GetAudioSources();
  if (!window || !field) return;
  window->ApplySettings();
  if (!destination) destination = Mpd_ns::EmptyAudioID;
  Mpd_ns::IBaseDevice* device = destination ? destination->GetOwnerDevice() : nullptr;
  followedAudioField = field;
  window->Frame()->SetupFromObject(device ? device->AsMPO() : nullptr, field, destination);
  if (show) window->ShowRestored();
}

const QObject* GetFollowedAudioField() { return followedAudioField; }

// Returns 1 when the destination was released and 0 when the record does not concern this window.
// A null record releases unconditionally and forgets the followed field.
std::intptr_t AudioSourceRelease(const TSourceReleaseRecord* record) {
  QRBSourceFrames::TQRBAudioFrm* frame = GetAudioSourceFrame();
  if (!frame) return 0;
  if (record && !record->controller && record->object) {
    // A record with an object but no controller is decided here alone: it must be the followed
    // field. If field A was replaced by field B, a late release from A returns 0 and B keeps its
    // destination.
    if (record->object != followedAudioField) return 0;
    followedAudioField = nullptr;
    frame->ReleaseDestination(nullptr);
    return 1;
  }
  if (!record) followedAudioField = nullptr;
  // Records that reach this test carry a controller, or neither pointer. The controller must be
  // the frame's current one, or the object its current destination; an empty record matches
  // nothing.
  const bool release =
      !record ||
      (record->controller && record->controller == static_cast<Qrbobjedit::IQRBEditController*>(
                                                       frame->GetController())) ||
      (record->object && record->object == static_cast<void*>(frame->GetDestination()));
  if (!release) return 0;
  frame->ReleaseDestination(nullptr);
  return 1;
}

}  // namespace Mixplan

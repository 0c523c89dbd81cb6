/*
 * Hosts the logic source browser in one shared window and routes requests and releases to it. A
 * request comes from a drag object or from a link field; both apply the settings, look up the
 * device that owns the destination and set the frame up. followedLogicField tells the two apart
 * afterwards: it is the field after a field request and null after the other kind.
 * LogicSourceRelease checks a record against that field, or against the frame's controller and
 * destination, before it lets the destination go.
 */
#include "Mixplan/QRBLogicSources.h"

#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBAudioSources.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "services/MPConfig.h"

namespace Mixplan {

namespace {

TQRBLogicSources* logicSources = nullptr;
// Only compared, never followed: the field may have gone already when its release arrives.
const QObject* followedLogicField = nullptr;

}  // namespace

TQRBLogicSources::TQRBLogicSources(QWidget* owner)
    : SourceToolWindow(owner, QStringLiteral("QRBLogicSources"), QStringLiteral("Logic Sources")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new QRBLogicFrame::TQRBLogicFrame(this);
  layout->addWidget(frame_);
  setMinimumSize(240, 200);
  // Both this call and WatchSearchTree() work through frame_, so they have to follow its creation.
  ApplySettings();
  WatchSearchTree();
}

TQRBLogicSources::~TQRBLogicSources() {
  FormDestroy();
  if (logicSources == this) logicSources = nullptr;
}

void TQRBLogicSources::ApplySettings() {
  frame_->AutoSelectNext = OptionValue(L"AutoSelectNext") != 0;
  frame_->SetHideUnlabeled(OptionValue(L"HideUnlabeled") != 0);
}

VTControls::TVTFilterableStringTree* TQRBLogicSources::SearchTree() { return frame_->Tree(); }

void TQRBLogicSources::ActivationWork() {
  if (!isVisible()) return;
  ApplySettings();
  frame_->RestartBuild();
}

void TQRBLogicSources::CloseWork() { frame_->ClearContext(); }

void TQRBLogicSources::BecameVisible() {
  if (frame_->GetFlags() != 0) frame_->RestartBuild();
}

TQRBLogicSources* GetLogicSources() { return logicSources; }

QRBLogicFrame::TQRBLogicFrame* GetLogicSourceFrame() {
  return logicSources ? logicSources->Frame() : nullptr;
}

TQRBLogicSources* CreateLogicSources(QWidget* owner) {
  if (!logicSources) {
    logicSources = new TQRBLogicSources(owner);
    logicSources->hide();
  }
  return logicSources;
}

void DestroyLogicSources() {
  TQRBLogicSources* window = logicSources;
  // Cleared before the delete, so GetLogicSources() already answers null while the window is being
  // torn down.
  logicSources = nullptr;
  delete window;
}

void LogicSourceRequest(Qrbobjedit::TQRBEditCtrlDragObject* parameters, Mpd_ns::ILogicID* destination,
                        bool show) {
  TQRBLogicSources* window = GetLogicSources();
  if (!window) return;
  window->ApplySettings();
  Mpd_ns::IBaseDevice* device = destination ? destination->GetOwnerDevice() : nullptr;
  Mpd_ns::IMPObject* owner = device ? device->AsMPO() : nullptr;
  // The frame now serves a drag object, so a late release from the field followed before no longer
  // matches and cannot take the new destination away.
  followedLogicField = nullptr;
  QRBLogicFrame::TLogicDropSource source;
  if (parameters) source = QRBLogicFrame::TLogicDropSource(parameters);
  if (owner) window->Frame()->SetupFromObject(owner, source, destination);
  else window->Frame()->Setup(0, source, false, destination);
  if (show) window->ShowRestored();
}

void LogicLinkFieldRequest(QObject* field, Mpd_ns::ILogicID* destination, bool show) {
  TQRBLogicSources* window = GetLogicSources();
  if (!window || !field) return;
  window->ApplySettings();
  Mpd_ns::IBaseDevice* device = destination ? destination->GetOwnerDevice() : nullptr;
  Mpd_ns::IMPObject* owner = device ? device->AsMPO() : nullptr;
  followedLogicField = field;
  if (owner) window->Frame()->SetupFromObject(owner, QRBLogicFrame::TLogicDropSource(field), destination);
  else window->Frame()->Setup(0, QRBLogicFrame::TLogicDropSource(field), false, destination);
  if (show) window->ShowRestored();
}

const QObject* GetFollowedLogicField() { return followedLogicField; }

std::intptr_t LogicSourceRelease(const TSourceReleaseRecord* record) {
  QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame();
  if (!frame) return 0;
  // A record that names only an object is a field's own release. A field that a later request has
  // replaced gets 0, and the current destination stays.
  if (record && !record->controller && record->object) {
    if (record->object != followedLogicField) return 0;
    followedLogicField = nullptr;
    frame->ReleaseDestination(nullptr);
    return 1;
  }
  if (!record) followedLogicField = nullptr;
  // A null record releases unconditionally. The object test matters only for records that also
  // name a controller, since those with an object alone have returned above; a record with neither
  // gives 0.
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

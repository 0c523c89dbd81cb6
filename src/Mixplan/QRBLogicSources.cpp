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

}  // namespace

TQRBLogicSources::TQRBLogicSources(QWidget* owner)
    : SourceToolWindow(owner, QStringLiteral("QRBLogicSources"), QStringLiteral("Logic Sources")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new QRBLogicFrame::TQRBLogicFrame(this);
  layout->addWidget(frame_);
  setMinimumSize(240, 200);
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
  QRBLogicFrame::TLogicDropSource source;
  if (parameters) source = QRBLogicFrame::TLogicDropSource(parameters);
  if (owner) window->Frame()->SetupFromObject(owner, source, destination);
  else window->Frame()->Setup(0, source, false, destination);
  if (show) window->ShowRestored();
}

std::intptr_t LogicSourceRelease(const TSourceReleaseRecord* record) {
  QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame();
  if (!frame) return 0;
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

/*
 * Wraps two existing frames as wizard pages and registers them, together with the channel
 * assignment page, under string keys. Each wrapper creates its embedded frame in the constructor,
 * enables it in InitFrame, disables it in ExitFrame and frees it in the destructor. The
 * restrictions page also answers its embedded controller's request for a context with a mixer of
 * the current device.
 */
#include "Mixplan/WizardFrms/WizMPIOConfigFrm.h"

#include <QFont>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/SnapshotFrames.h"
#include "Mixplan/WizardFrms/WizMPChAssignFrm.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"

namespace Mixplan {

namespace {

void UseTahoma(QWidget* page) {
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  page->setFont(tahoma);
}

}  // namespace

// ---- "I/O Settings"

TWizMPIOConfigFrm::TWizMPIOConfigFrm(QWidget* owner) : TBaseFrame(owner) {
  resize(312, 206);
  UseTahoma(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Made and freed as a frame, so that its controllers are announced and withdrawn.
  ioConfig_ = new TIOConfigFrm(this, L"TWizMPIOIOCfg");
  ioConfig_->AfterConstruction();
  layout->addWidget(ioConfig_);
}

TWizMPIOConfigFrm::~TWizMPIOConfigFrm() {
  BeforeDestruction();
  FreeFrame(ioConfig_);
  // InitFrame and ExitFrame test this pointer, so clearing it turns any later call into a no-op.
  ioConfig_ = nullptr;
}

void TWizMPIOConfigFrm::InitFrame() {
  if (!ioConfig_) return;
  // The embedded frame's own controllers (the signal list, the unit options) take part only
  // while it is enabled: without that the page would show empty lists.
  ioConfig_->EnableFrame();
  ioConfig_->ShowForWizard(1);
}

void TWizMPIOConfigFrm::ExitFrame() {
  // Counterpart of the enabling in InitFrame: the embedded controllers stop taking part once the
  // page is left.
  if (ioConfig_) ioConfig_->DisableFrame();
}

// ---- "Authorisation"

TWizMPAuthFrm::TWizMPAuthFrm(QWidget* owner) : TBaseFrame(owner) {
  resize(545, 571);
  UseTahoma(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(Panel1);
  restrictions_ = CreateFrame<TMixerRestrictionsFrm>(Panel1);
  panel->addWidget(restrictions_);
  restrictions_->SetRestrictionsName(L"CARestrictions");
  if (Qrbobjedit::TEditControllerMixerRestriction* controller = restrictions_->Restrictions())
    controller->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                      Bo_ns::IBlockObject*& out) { return GetRestrictionContext(out); };
}

// The context callback captures this page, so it is removed while the embedded frame and its
// controller still exist, and only then is the frame freed.
TWizMPAuthFrm::~TWizMPAuthFrm() {
  BeforeDestruction();
  if (restrictions_)
    if (Qrbobjedit::TEditControllerMixerRestriction* controller = restrictions_->Restrictions())
      controller->OnGetContext = nullptr;
  FreeFrame(restrictions_);
  restrictions_ = nullptr;
}

// Looks the mixer up on every call, so a change of the current device is followed. A missing
// application, device or mixer gives a null context, and the result is true even then.
bool TWizMPAuthFrm::GetRestrictionContext(Bo_ns::IBlockObject*& out) {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::IBaseDevice* device = app ? app->GetCurrentDevice() : nullptr;
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  out = mixer ? mixer->AsBO() : nullptr;
  return true;
}

void TWizMPAuthFrm::InitFrame() {
  if (restrictions_) restrictions_->EnableFrame();
}

void TWizMPAuthFrm::ExitFrame() {
  if (restrictions_) restrictions_->DisableFrame();
}

// The strings are separate from the class names: renaming a class does not change the key it is
// registered under.
void RegisterWizardFramePages() {
  RegisterFrameClass<TWizMPIOConfigFrm>(L"TWizMPIOConfigFrm");
  RegisterFrameClass<TWizMPChAssignFrm>(L"TWizMPChAssignFrm");
  RegisterFrameClass<TWizMPAuthFrm>(L"TWizMPAuthFrm");
}

}  // namespace Mixplan

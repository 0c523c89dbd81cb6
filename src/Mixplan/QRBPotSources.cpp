#include "Mixplan/QRBPotSources.h"

#include <QVBoxLayout>

#include "Components/QRBMPControls/QRBSourceFrames/PotFrm.h"
#include "Mixplan/MP5App.h"
#include "QRBMPLogic/LogicTreeDest.h"

namespace Mixplan {

namespace {

TQRBPotSourceFrm* potSources = nullptr;

}  // namespace

TQRBPotSourceFrm::TQRBPotSourceFrm(QWidget* owner)
    : SourceToolWindow(owner, QStringLiteral("QRBPotSourceFrm"),
                       QStringLiteral("Potentiometers/Encoders")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  frame_ = new QRBSourceFrames::TQRBPotFrm(this, app ? app->AsMP5App()->GetCtrlFactory() : nullptr);
  layout->addWidget(frame_);
  WatchSearchTree();
}

TQRBPotSourceFrm::~TQRBPotSourceFrm() {
  frame_->SetEnabled(false);
  if (potSources == this) potSources = nullptr;
}

VTControls::TVTFilterableStringTree* TQRBPotSourceFrm::SearchTree() { return frame_->Tree(); }

void TQRBPotSourceFrm::CloseWork() { frame_->SetEnabled(false); }

TQRBPotSourceFrm* GetPotSources() { return potSources; }

TQRBPotSourceFrm* CreatePotSources(QWidget* owner) {
  if (!potSources) {
    potSources = new TQRBPotSourceFrm(owner);
    potSources->hide();
  }
  return potSources;
}

void DestroyPotSources() {
  TQRBPotSourceFrm* window = potSources;
  potSources = nullptr;
  delete window;
}

void PotSourceRequest(Qrbobjedit::TQRBEditCtrlDragObject* parameters, Mpd_ns::IPotID* destination) {
  TQRBPotSourceFrm* window = GetPotSources();
  if (!window) return;
  Qrbobjedit::TPotLinkSource source;
  source.parameters = parameters;
  window->Frame()->SetupFromObject(nullptr, source, destination);
  window->ShowRestored();
}

std::intptr_t PotSourceRelease(const Qrbobjedit::TSourceWindowRelease* record) {
  TQRBPotSourceFrm* window = GetPotSources();
  return window && window->Frame()->ReleaseDestination(record) ? 1 : 0;
}

}  // namespace Mixplan

/*
 * Hosts the pot source browser in one shared window and connects it with the link fields of
 * property pages. PotLinkFieldRequest remembers the field, finds the device whose pots are offered
 * and sets the frame up. PotSourceRelease undoes this: a record naming only a field is matched
 * here, and the frame judges the others.
 */
#include "Mixplan/QRBPotSources.h"

#include <QVBoxLayout>

#include "Components/QRBMPControls/QRBSourceFrames/PotFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"
#include "Mixplan/MP5App.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/LogicTreeDest.h"

namespace Mixplan {

namespace {

TQRBPotSourceFrm* potSources = nullptr;
// The property page's pot link field the window follows; it is only compared, never used.
const QObject* followedPotField = nullptr;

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
  // The frame is a child widget that Qt deletes only in the base destructor, so it can still be
  // used here.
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

void PotLinkFieldRequest(QObject* field, Mpd_ns::IPotID* destination, bool show) {
  TQRBPotSourceFrm* window = GetPotSources();
  // The cast gives null for another kind of field as well as for a null one; the request then ends
  // with the field followed so far unchanged.
  auto* link = qobject_cast<QRBSourceFrames::TQRBPotLink*>(field);
  if (!window || !link) return;
  // A property without an ID yet is served through the empty pot ID, so the frame still gets a
  // destination.
  if (!destination) destination = QRBSourceFrames::EmptyPotIDOf();
  // The pots offered are those of the device that owns the property's ID.
  Mpd_ns::IBaseDevice* device = destination ? destination->GetOwnerDevice() : nullptr;
  // An ID without an owner device falls back to the device it refers to; if that is null too, the
  // frame is set up with a null object.
  if (!device && destination) device = destination->GetDevice();
  Qrbobjedit::TPotLinkSource source;
  source.potLink = link;
  followedPotField = field;
  window->Frame()->SetupFromObject(device ? device->AsMPO() : nullptr, source, destination);
  if (show) window->ShowRestored();
}

const QObject* GetFollowedPotField() { return followedPotField; }

std::intptr_t PotSourceRelease(const Qrbobjedit::TSourceWindowRelease* record) {
  TQRBPotSourceFrm* window = GetPotSources();
  if (!window) return 0;
  // A field's own release names only the field: it lets the window go when it is the one followed.
  if (record && !record->controller && record->object) {
    if (record->object != followedPotField) return 0;
    followedPotField = nullptr;
    window->Frame()->ReleaseDestination(nullptr);
    return 1;
  }
  // The frame decides about the remaining records, a null one included. The followed field is
  // forgotten only after the frame has let go, so a refused release leaves the link as it was.
  if (!window->Frame()->ReleaseDestination(record)) return 0;
  followedPotField = nullptr;
  return 1;
}

}  // namespace Mixplan

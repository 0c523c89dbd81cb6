#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPClassFactory.h"

namespace QRBSourceFrames {

Mpd_ns::IPotID* EmptyPotIDOf() {
  return Mpd_ns::EmptyPotID ? dynamic_cast<Mpd_ns::IPotID*>(Mpd_ns::EmptyPotID) : nullptr;
}

namespace {

constexpr const wchar_t* kPotLinkDisplayOnly = L" (Display Only)";

bool PotLinkIsDisplayOnly(Mpd_ns::IPotID* id) {
  auto* pot = id ? dynamic_cast<Mpd_ns::TPotID*>(id) : nullptr;
  return pot ? pot->IsDisplayOnly() : false;
}

}  // namespace

TQRBPotLink::TQRBPotLink(QWidget* owner) : QLineEdit(owner) {
  current_ = EmptyPotIDOf();
  pending_ = EmptyPotIDOf();
  setAcceptDrops(true);
  setFocusPolicy(Qt::ClickFocus);
  setReadOnly(true);
  ApplyLook();
  setText(QStringLiteral("(not assigned)"));
}

TQRBPotLink::~TQRBPotLink() = default;

void TQRBPotLink::ApplyLook() {
  setFrame(false);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);
}

void TQRBPotLink::SetPotID(Mpd_ns::IPotID* id) {
  current_ = id ? id : EmptyPotIDOf();
  UpdateText();
}

void TQRBPotLink::AssignPotID(Mpd_ns::IPotID* id, bool notify) {
  const bool same = current_ && id && current_->GetValue() == id->GetValue();
  if (!notify && same) return;
  pending_ = id;
  if (notify && OnIDChange) OnIDChange(this);
  UpdateText();
}

void TQRBPotLink::SetNameOption(bool value) {
  nameOption_ = value;
  UpdateText();
}

void TQRBPotLink::SetSecondOption(bool value) {
  secondOption_ = value;
  UpdateText();
}

void TQRBPotLink::SetDisplayOnlyMarker(bool value) {
  displayOnlyMarker_ = value;
  UpdateText();
}

void TQRBPotLink::UpdateText() {
  // A pot whose provider has gone reads as unassigned; the property's ID itself stays as it is.
  Mpd_ns::IPotID* id = current_;
  const bool shown = id && id->IsAssigned() && id->GetProvider();
  if (!shown) id = EmptyPotIDOf();
  std::wstring text;
  if (id) {
    text = id->GetDisplayName(nameOption_ ? 1 : 0, secondOption_);
  } else {
    Mpd_ns::TPotID empty(0u);
    text = empty.GetDisplayName(nameOption_ ? 1 : 0, secondOption_);
  }
  if (shown && displayOnlyMarker_ && PotLinkIsDisplayOnly(current_)) text += kPotLinkDisplayOnly;
  setText(QString::fromStdWString(text));
}

// ---- drops

Mpd_ns::IPotID* TQRBPotLink::DraggedID(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  if (!source || source->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = source->SrcObjects().GetItemConst(0).TryGetEditObject();
  if (!object) return nullptr;
  // The pot browser's drag object carries its tree node, which holds the pot's ID.
  if (auto* node = dynamic_cast<Qrbobjedit::TPotNodeInfo*>(object)) return node->IsPot() ? node->GetPotID() : nullptr;
  return dynamic_cast<Mpd_ns::IPotID*>(object);
}

bool TQRBPotLink::DragOverHandler(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  Mpd_ns::IPotID* id = DraggedID(source);
  return id && current_ && current_->IsAcceptedFrom(id);
}

void TQRBPotLink::DragDropHandler(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  Mpd_ns::IPotID* id = DraggedID(source);
  if (!id) return;
  // The owner gets a copy of its own to read inside OnIDChange; the field keeps none after it.
  std::unique_ptr<Bo_ns::IQRBClass> copy(id->AsClass() ? id->AsClass()->Clone() : nullptr);
  auto* copied = copy ? dynamic_cast<Mpd_ns::IPotID*>(copy.get()) : nullptr;
  // A clone keeps value and owner but not the project a bare ID finds its provider through.
  if (auto* from = dynamic_cast<Mpd_ns::TPotID*>(id))
    if (auto* to = copied ? dynamic_cast<Mpd_ns::TPotID*>(copied) : nullptr)
      if (!to->GetProject()) to->SetProject(from->GetProject());
  source->ClearSrcObjects();
  source->ClearHitObjects();
  if (!copied) return;
  AssignPotID(copied, true);
  pending_ = EmptyPotIDOf();
}

void TQRBPotLink::dragEnterEvent(QDragEnterEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
  if (DragOverHandler(source)) event->acceptProposedAction();
  else event->ignore();
}

void TQRBPotLink::dragMoveEvent(QDragMoveEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().DragMoved(event);
  if (DragOverHandler(source)) event->acceptProposedAction();
  else event->ignore();
}

void TQRBPotLink::dropEvent(QDropEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
  if (!DragOverHandler(source)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  DragDropHandler(source);
}

}  // namespace QRBSourceFrames

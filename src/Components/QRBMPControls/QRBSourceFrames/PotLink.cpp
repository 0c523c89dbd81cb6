/*
 * Shows one pot ID as text and turns a dropped pot into an offer to the field's owner. A Qt drag
 * event is resolved to a drag object by the drag manager, DragOverHandler asks the current ID
 * whether it accepts the dragged one, and DragDropHandler offers a copy through AssignPotID and
 * OnIDChange. The displayed ID changes only when SetPotID is called, normally from within that
 * event. Both ID pointers are borrowed, so whoever supplies them must keep them alive.
 */
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPClassFactory.h"

namespace QRBSourceFrames {

Mpd_ns::IPotID* EmptyPotIDOf() { return dynamic_cast<Mpd_ns::IPotID*>(Mpd_ns::EmptyPotID); }

TQRBPotLink::TQRBPotLink(QWidget* owner) : QLineEdit(owner) {
  current_ = EmptyPotIDOf();
  pending_ = current_;
  setAcceptDrops(true);
  setFocusPolicy(Qt::ClickFocus);
  setReadOnly(true);
  setFrame(false);
  // Base takes the application's Button colour, so the field looks like part of the form and not
  // like an input.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);
  setText(QStringLiteral("(not assigned)"));
}

TQRBPotLink::~TQRBPotLink() = default;

void TQRBPotLink::SetPotID(Mpd_ns::IPotID* id) {
  current_ = id ? id : EmptyPotIDOf();
  UpdateText();
}

// Without notify, an ID equal in value to the current one is dropped; with notify it is offered
// even then. current_ is not touched here, so UpdateText shows the new ID only if the handler has
// called SetPotID.
void TQRBPotLink::AssignPotID(Mpd_ns::IPotID* id, bool notify) {
  if (!notify && current_ && id && current_->GetValue() == id->GetValue()) return;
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
  Mpd_ns::IPotID* id = current_;
  // An ID whose pot has gone reads as unassigned; the property's value stays as it is.
  if (!id || !id->IsAssigned() || !id->GetProvider()) {
    Mpd_ns::IPotID* empty = EmptyPotIDOf();
    setText(empty ? QString::fromStdWString(empty->GetDisplayName(secondOption_ ? 1 : 0, false))
                  : QStringLiteral("(none)"));
    // Puts the cursor at the start, so a text wider than the field shows its beginning.
    setCursorPosition(0);
    return;
  }
  std::wstring text = id->GetDisplayName(secondOption_ ? 1 : 0, nameOption_);
  if (displayOnlyMarker_ && id->IsModuleChannelOrGlobal()) text += L" (Display Only)";
  setText(QString::fromStdWString(text));
  setCursorPosition(0);
}

Mpd_ns::IPotID* TQRBPotLink::DraggedID(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  // Exactly one source object is required; an empty or multiple selection gives null and is
  // refused.
  if (!source || source->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = source->SrcObjects().GetItemConst(0).TryGetEditObject();
  if (!object) return nullptr;
  // The pot browser's drag object carries its tree node, which holds the pot's ID.
  if (auto* node = dynamic_cast<Qrbobjedit::TPotNodeInfo*>(object))
    return node->IsPot() ? node->GetPotID() : nullptr;
  return dynamic_cast<Mpd_ns::IPotID*>(object);
}

bool TQRBPotLink::DragOverHandler(QObject*, Qrbobjedit::TQRBEditCtrlDragObject* source) {
  Mpd_ns::IPotID* id = DraggedID(source);
  // Acceptance is decided by the current ID, not the pending one, and a missing ID on either side
  // refuses the drag.
  return id && current_ && current_->IsAcceptedFrom(id);
}

void TQRBPotLink::DragDropHandler(QObject*, Qrbobjedit::TQRBEditCtrlDragObject* source) {
  Mpd_ns::IPotID* id = DraggedID(source);
  if (!id || !id->AsClass()) return;
  // The drag object lets its objects go after the drop: the owner reads a copy of its own.
  std::unique_ptr<Bo_ns::IQRBClass> clone(id->AsClass()->Clone());
  auto* copy = dynamic_cast<Mpd_ns::IPotID*>(clone.get());
  if (!copy) return;
  // A clone keeps value and owner but not the project a bare ID finds its provider through.
  if (auto* from = dynamic_cast<Mpd_ns::TPotID*>(id))
    if (auto* to = dynamic_cast<Mpd_ns::TPotID*>(copy))
      if (!to->GetProject()) to->SetProject(from->GetProject());
  // The copy belongs to clone and dies when this method returns. A handler must take over its
  // value and keep neither the pointer nor pass it to SetPotID.
  AssignPotID(copy, true);
  // Moves pending_ off the copy before it is freed. If the handler has already made another ID
  // pending, that one stays.
  if (pending_ == copy) pending_ = current_;
}

void TQRBPotLink::dragEnterEvent(QDragEnterEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
  if (DragOverHandler(event->source(), source)) event->acceptProposedAction();
  else event->ignore();
}

void TQRBPotLink::dragMoveEvent(QDragMoveEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().DragMoved(event);
  if (DragOverHandler(event->source(), source)) event->acceptProposedAction();
  else event->ignore();
}

void TQRBPotLink::dropEvent(QDropEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
  // The drop is tested again, since the current ID may have changed since the last move event.
  if (!DragOverHandler(event->source(), source)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  DragDropHandler(event->source(), source);
}

}  // namespace QRBSourceFrames

/*
 * Shows one logic destination as text and takes a dragged logic ID that matches it. A drag event
 * is resolved to its drag object, DragOverHandler matches the one ID it carries against the
 * destination, and a drop passes through DragDropHandler to AssignLogicID, which keeps a copy and
 * calls OnIDChange. The destination is a borrowed pointer that falls back to the shared empty
 * logic ID, so the code can use it without a null test.
 */
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Platform/Dispatcher.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDTexts.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"

namespace QRBLogicFrame {

TQRBLogicLink::TQRBLogicLink(QWidget* owner) : QLineEdit(owner) {
  destination_ = SharedEmptyLogicID();
  assigned_ = std::make_unique<Mpd_ns::TLogicID>(0u, Mpd_ns::LOGICID_DETACHED);
  setAcceptDrops(true);
  setFocusPolicy(Qt::ClickFocus);
  setReadOnly(true);
  ApplyLook();
  setText(QStringLiteral("(not assigned)"));
  Bo_ns::AddUndoRollbackWatcher(this);
}

TQRBLogicLink::~TQRBLogicLink() { Bo_ns::RemoveUndoRollbackWatcher(this); }

void TQRBLogicLink::UndoRollbackBegins(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  // Widgets live on the main thread; a rollback elsewhere touches no project they show.
  if (!Platform::Dispatcher::Instance().IsMainThread()) return;
  destination_ = SharedEmptyLogicID();
}

void TQRBLogicLink::UndoRollbackEnded(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  if (!Platform::Dispatcher::Instance().IsMainThread()) return;
  // The destination is still the shared empty ID here unless the owner has set one meanwhile, so
  // the field reads as empty until SetLogicID is called.
  UpdateText();
}

void TQRBLogicLink::ApplyLook() {
  setFrame(false);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);
}

void TQRBLogicLink::UpdateText() {
  Mpd_ns::ILogicID* id = destination_ ? destination_ : SharedEmptyLogicID();
  Mpd_ns::IBaseDevice* owner = id->GetOwnerDevice();
  Mpd_ns::IBaseDevice* source = id->GetDevice();
  // True when the source sits on another device than the destination; an unassigned ID, or one
  // without a source device, counts as local.
  const bool other = id->IsAssigned() && source && owner != source;
  setText(QString::fromStdWString(id->GetDisplayName(other, false)));
  // setText leaves the cursor at the end, which would show the tail of a text too long for the
  // field.
  setCursorPosition(0);
}

void TQRBLogicLink::SetLogicID(Mpd_ns::ILogicID* id) {
  destination_ = id ? id : SharedEmptyLogicID();
  UpdateText();
}

Mpd_ns::ILogicID* TQRBLogicLink::GetAssignedID() const { return assigned_.get(); }

void TQRBLogicLink::AssignLogicID(Mpd_ns::ILogicID* id, bool force) {
  if (!id) id = SharedEmptyLogicID();
  // Without force, an ID of the destination's value is not copied again. A drop passes force, so
  // it is reported even when it repeats the current source.
  if (force || destination_->GetValue() != id->GetValue()) {
    if (auto* from = dynamic_cast<Mpd_ns::TLogicID*>(id)) {
      assigned_ = std::make_unique<Mpd_ns::TLogicID>(*from);
      assigned_->AddFlags(Mpd_ns::LOGICID_DETACHED);
    }
    // A forced assignment to a real destination is reported. destination_ is not changed here: the
    // handler is expected to call SetLogicID, and the UpdateText below shows whatever it set.
    if (destination_ != SharedEmptyLogicID() && OnIDChange && force) OnIDChange(this);
    UpdateText();
  }
  if (frame_) frame_->SetDropSource(this);
}

void TQRBLogicLink::SetFrame(TQRBLogicFrame* frame) { frame_ = frame; }

TQRBLogicFrame* TQRBLogicLink::GetFrame() const { return frame_.data(); }

Mpd_ns::ILogicID* TQRBLogicLink::DraggedID(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  // An empty drag, one of several objects, or a single object that is no TLogicID gives null,
  // which the callers refuse.
  if (!source || source->SrcObjects().Count() != 1) return nullptr;
  const Bo_ns::TListObject& item = source->SrcObjects().GetItemConst(0);
  return dynamic_cast<Mpd_ns::TLogicID*>(item.GetObject<Bo_ns::IQRBClass>());
}

bool TQRBLogicLink::DragOverHandler(QObject*, Qrbobjedit::TQRBEditCtrlDragObject* source) {
  Mpd_ns::ILogicID* id = DraggedID(source);
  if (!id) return false;
  return Mpd_ns::Matches(Mpd_ns::TLogicSourcePattern(id), Mpd_ns::TLogicDestInfo(destination_, false));
}

void TQRBLogicLink::DragDropHandler(QObject*, Qrbobjedit::TQRBEditCtrlDragObject* source) {
  if (Mpd_ns::ILogicID* id = DraggedID(source)) AssignLogicID(id, true);
}

void TQRBLogicLink::dragEnterEvent(QDragEnterEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
  if (DragOverHandler(event->source(), source)) event->acceptProposedAction();
  else event->ignore();
}

void TQRBLogicLink::dragMoveEvent(QDragMoveEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source = Qrbobjedit::TQRBDragManager::Instance().DragMoved(event);
  if (DragOverHandler(event->source(), source)) event->acceptProposedAction();
  else event->ignore();
}

void TQRBLogicLink::dropEvent(QDropEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
  // Tested again at the drop, because AssignLogicID takes an ID without matching it against the
  // destination.
  if (!DragOverHandler(event->source(), source)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  DragDropHandler(event->source(), source);
}

}  // namespace QRBLogicFrame

/*
 * Keeps a map from drag tokens to objects it doesn't own. Execute adds an entry, waits in Qt's
 * drag, and afterwards finishes the object only if its entry is still there; meanwhile drag moves
 * look up the same entry. The hook set when the single instance is built drops the entries of an
 * object that goes away.
 */
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QWidget>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/RandomGuid.h"

namespace Qrbobjedit {

TQRBDragManager& TQRBDragManager::Instance() {
  static TQRBDragManager manager;
  return manager;
}

TQRBDragManager::TQRBDragManager() { TQRBEditCtrlDragObject::SetGoneHook(&ObjectGone); }

void TQRBDragManager::ObjectGone(TQRBEditCtrlDragObject* object) { Instance().Forget(object); }

QMimeData* TQRBDragManager::CreateMimeData(TQRBEditCtrlDragObject* object) {
  if (!object) return nullptr;
  const auto guid = Platform::NewRandomGuid();
  if (!guid) return nullptr;
  // The process number keeps a drop from another running copy of the program apart even in the
  // unlikely case that its token matched one of ours.
  const QString token = QString::number(QCoreApplication::applicationPid()) + QLatin1Char(':') +
                        QString::fromStdWString(guid->ToString());
  // Drops an earlier token of the same object, so it has at most one and data from an older drag
  // no longer finds it.
  Forget(object);
  drags_[token] = object;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kEditCtrlDragMimeType), token.toUtf8());
  return data;
}

TQRBEditCtrlDragObject* TQRBDragManager::FromMimeData(const QMimeData* data) const {
  const QString type = QString::fromLatin1(kEditCtrlDragMimeType);
  if (!data || !data->hasFormat(type)) return nullptr;
  const QByteArray bytes = data->data(type);
  // A token is short; anything longer is not ours and is not even decoded.
  if (bytes.size() > 128) return nullptr;
  const auto found = drags_.find(QString::fromUtf8(bytes));
  return found == drags_.end() ? nullptr : found->second;
}

void TQRBDragManager::Forget(TQRBEditCtrlDragObject* object) {
  for (auto it = drags_.begin(); it != drags_.end();) {
    // The map is keyed by token, so an object is found by walking it. Erasing invalidates the
    // iterator, hence the step to the one erase returns. An unregistered object changes nothing.
    if (it->second == object) it = drags_.erase(it);
    else ++it;
  }
}

bool TQRBDragManager::IsRegistered(const TQRBEditCtrlDragObject* object) const {
  // Compares addresses without reading through the pointer, so Execute can ask about an object
  // that may already be destroyed.
  for (const auto& [token, registered] : drags_)
    if (registered == object) return true;
  return false;
}

Qt::DropAction TQRBDragManager::Execute(TQRBEditCtrlDragObject* object, QWidget* source,
                                        Qt::DropActions actions) {
  if (!object || !source) return Qt::IgnoreAction;
  QMimeData* data = CreateMimeData(object);
  if (!data) return Qt::IgnoreAction;
  auto* drag = new QDrag(source);
  // The drag takes over the data, and Qt deletes the drag itself, so neither is deleted here.
  drag->setMimeData(data);
  const Qt::DropAction result = drag->exec(actions);
  // The object may have gone with its controller while Qt's drag ran.
  if (IsRegistered(object)) {
    // The entry goes before Finished runs, so code called from there no longer finds the object by
    // its token. An ignored drop is passed on as false.
    Forget(object);
    object->Finished(nullptr, 0, 0, result != Qt::IgnoreAction);
  }
  return result;
}

TQRBEditCtrlDragObject* TQRBDragManager::DragMoved(const QDragMoveEvent* event) {
  if (!event) return nullptr;
  TQRBEditCtrlDragObject* object = FromMimeData(event->mimeData());
  if (!object) return nullptr;
  // Only the modifier keys are passed on; the position argument is always 0.
  object->WndProc(kMsgMouseMove, MouseMoveBits(event->modifiers()), 0);
  return object;
}

QCursor TQRBDragManager::CursorOf(std::int32_t cursor) {
  if (cursor == crDrag) return QCursor(Qt::DragMoveCursor);
  if (cursor == crNoDrop) return QCursor(Qt::ForbiddenCursor);
  return QCursor(Qt::ArrowCursor);
}

std::uintptr_t TQRBDragManager::MouseMoveBits(Qt::KeyboardModifiers modifiers) {
  std::uintptr_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= kMouseMoveShift;
  if (modifiers & Qt::ControlModifier) bits |= kMouseMoveControl;
  return bits;
}

}  // namespace Qrbobjedit

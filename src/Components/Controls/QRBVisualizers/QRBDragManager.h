#pragma once
// The GUI's end of a controller's drag. The drag object stays with the controller that starts
// the drag; what travels with Qt's drag is only a random token in a MIME type of our own, which
// the manager maps back to the object while that drag runs. Data from another program, from an
// ended drag or with a made-up token names no object, and no pointer is ever read from it.
#include <QCursor>
#include <QString>
#include <Qt>
#include <cstdint>
#include <map>

class QDragMoveEvent;
class QMimeData;
class QWidget;

namespace Qrbobjedit {

class TQRBEditCtrlDragObject;

// The MIME type that carries the token of a controller's drag.
inline constexpr const char* kEditCtrlDragMimeType = "application/x-mixplan-edit-drag";

class TQRBDragManager {
 public:
  // One manager for the program; it lives on the GUI thread.
  static TQRBDragManager& Instance();

  // Registers the object for a drag and answers the data that names it (owned by the caller,
  // or by the QDrag it is handed to); null for a null object or without a random token.
  QMimeData* CreateMimeData(TQRBEditCtrlDragObject* object);
  // The registered object the data names; null for anything else.
  TQRBEditCtrlDragObject* FromMimeData(const QMimeData* data) const;
  // Ends the registration of the object (its drag has ended or it is going away).
  void Forget(TQRBEditCtrlDragObject* object);
  bool IsRegistered(const TQRBEditCtrlDragObject* object) const;

  // Runs Qt's drag of the object from the source widget until the drop, then finishes the object
  // (which resets it) and forgets it; answers the drop action Qt reports.
  Qt::DropAction Execute(TQRBEditCtrlDragObject* object, QWidget* source,
                         Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction);

  // A drag move over a drop target: the object it carries gets the mouse move with the Shift and
  // Ctrl keys held; answers the object, or null.
  TQRBEditCtrlDragObject* DragMoved(const QDragMoveEvent* event);

  // The Qt cursor of a drag cursor number: the drag and the forbidden cursor for -12 and -13,
  // the arrow for the rest.
  static QCursor CursorOf(std::int32_t cursor);
  // The modifier bits of a mouse-move message for the keys held.
  static std::uintptr_t MouseMoveBits(Qt::KeyboardModifiers modifiers);

 private:
  TQRBDragManager();
  static void ObjectGone(TQRBEditCtrlDragObject* object);

  std::map<QString, TQRBEditCtrlDragObject*> drags_;
};

}  // namespace Qrbobjedit

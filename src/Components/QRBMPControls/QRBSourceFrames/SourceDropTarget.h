#pragma once
// What a control offers a source browser that hands it a chosen source without a drag: the
// question whether it takes the browser's drag object, and the drop itself. A link field and
// any tree or control that wants the browsers' Assign implement it.
class QObject;

namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
}

namespace QRBSourceFrames {

class ISourceDropTarget {
 public:
  virtual bool DragOverSource(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source) = 0;
  virtual void DragDropSource(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source) = 0;

 protected:
  ~ISourceDropTarget() = default;
};

}  // namespace QRBSourceFrames

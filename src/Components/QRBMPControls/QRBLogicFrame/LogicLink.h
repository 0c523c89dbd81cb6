#pragma once
// TQRBLogicLink: the read-only field that shows the logic source of one logic destination and
// takes a source dropped on it (from the logic source browser or anything that drags one logic
// ID). It writes nothing itself: its owner hears OnIDChange, reads GetAssignedID, writes the
// property and sets the field's destination again.
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>

#include "Components/QRBMPControls/QRBSourceFrames/SourceDropTarget.h"
#include "QRBData/UndoRollbackWatch.h"

namespace Mpd_ns {
class ILogicID;
class TLogicID;
}  // namespace Mpd_ns

namespace QRBLogicFrame {

class TQRBLogicFrame;

class TQRBLogicLink : public QLineEdit,
                      public QRBSourceFrames::ISourceDropTarget,
                      public Bo_ns::IUndoRollbackWatcher {
  Q_OBJECT

 public:
  explicit TQRBLogicLink(QWidget* owner = nullptr);
  ~TQRBLogicLink() override;
  TQRBLogicLink(const TQRBLogicLink&) = delete;
  TQRBLogicLink& operator=(const TQRBLogicLink&) = delete;

  virtual Mpd_ns::ILogicID* GetLogicID() { return destination_; }
  virtual void UpdateText();
  // Null stands for the shared empty logic ID.
  void SetLogicID(Mpd_ns::ILogicID* id);
  void AssignLogicID(Mpd_ns::ILogicID* id, bool force);
  // The logic ID last assigned through the field: the field's own copy of it.
  Mpd_ns::ILogicID* GetAssignedID() const;
  void SetFrame(TQRBLogicFrame* frame);
  TQRBLogicFrame* GetFrame() const;

  std::function<void(TQRBLogicLink* sender)> OnIDChange;

  // ---- drags
  bool DragOverHandler(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source);
  void DragDropHandler(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source);
  bool DragOverSource(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source) override {
    return DragOverHandler(sender, source);
  }
  void DragDropSource(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source) override {
    DragDropHandler(sender, source);
  }
  // The single logic ID the drag object carries; null otherwise.
  static Mpd_ns::ILogicID* DraggedID(Qrbobjedit::TQRBEditCtrlDragObject* source);

  // ---- undo rollbacks: the destination belongs to the project, which a rollback may free.
  // The field lets go of it before; its owner sets the destination again.
  void UndoRollbackBegins(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;
  void UndoRollbackEnded(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ApplyLook();

  Mpd_ns::ILogicID* destination_ = nullptr;
  // A dropped ID belongs to its drag source (a tree node the next build frees): the field keeps
  // a copy of its own.
  std::unique_ptr<Mpd_ns::TLogicID> assigned_;
  QPointer<TQRBLogicFrame> frame_;
};

}  // namespace QRBLogicFrame

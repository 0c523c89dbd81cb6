#pragma once
// TQRBPotLink: the read-only field that shows the pot ID of a property and takes a pot dropped on
// it (from the pot source window or any controller's drag object that carries one pot ID), or one
// handed by the pot browser's Assign. It writes nothing itself: its owner hears OnIDChange, reads
// GetPendingID inside that event, writes the property and sets the field's ID again.
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <memory>

#include "Components/QRBMPControls/QRBSourceFrames/SourceDropTarget.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"

namespace Mpd_ns {
class IPotID;
}

namespace QRBSourceFrames {

class TQRBPotLink : public QLineEdit,
                    public ISourceDropTarget,
                    public Qrbobjedit::IQRBPotDropControl {
  Q_OBJECT

 public:
  explicit TQRBPotLink(QWidget* owner = nullptr);
  ~TQRBPotLink() override;
  TQRBPotLink(const TQRBPotLink&) = delete;
  TQRBPotLink& operator=(const TQRBPotLink&) = delete;

  // Null stands for the empty pot ID; the pending ID stays.
  void SetPotID(Mpd_ns::IPotID* id);
  Mpd_ns::IPotID* GetPotID() const { return current_; }
  // The ID last offered to the owner; a dropped one lives only while OnIDChange runs.
  Mpd_ns::IPotID* GetPendingID() const { return pending_; }
  void AssignPotID(Mpd_ns::IPotID* id, bool notify);
  // The name option names the pot's device; the second option is the pot text's flag.
  void SetNameOption(bool value);
  bool GetNameOption() const { return nameOption_; }
  void SetSecondOption(bool value);
  bool GetSecondOption() const { return secondOption_; }
  void SetDisplayOnlyMarker(bool value);
  void UpdateText();

  std::function<void(TQRBPotLink* sender)> OnIDChange;

  bool DragOverHandler(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source);
  void DragDropHandler(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source);
  bool DragOverSource(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source) override {
    return DragOverHandler(sender, source);
  }
  void DragDropSource(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source) override {
    DragDropHandler(sender, source);
  }
  // The pot browser's Assign hands its own drag object, whose one source object is a pot node.
  bool HasDropHandlers() override { return true; }
  bool PotDragOver(Qrbobjedit::TQRBEditCtrlDragObject* drag, std::int32_t, std::int32_t) override {
    return DragOverHandler(nullptr, drag);
  }
  void PotDragDrop(Qrbobjedit::TQRBEditCtrlDragObject* drag, std::int32_t, std::int32_t) override {
    DragDropHandler(nullptr, drag);
  }
  // The single pot ID the drag object carries as an edit object or in a pot node; null otherwise.
  static Mpd_ns::IPotID* DraggedID(Qrbobjedit::TQRBEditCtrlDragObject* source);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  Mpd_ns::IPotID* current_ = nullptr;
  Mpd_ns::IPotID* pending_ = nullptr;
  bool nameOption_ = false;
  bool secondOption_ = false;
  bool displayOnlyMarker_ = false;
};

// The process-wide empty pot ID, null before the model made it.
Mpd_ns::IPotID* EmptyPotIDOf();

}  // namespace QRBSourceFrames

#pragma once
// TQRBPotLink: the field that shows the pot ID of a property and takes a pot dropped on it, by
// drag and drop or through the pot browser's Assign. It writes nothing itself: its owner hears
// OnIDChange, reads the pending ID inside it, writes the property and sets the field's ID again.
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <memory>

#include "QRBMPLogic/CtrlPotSourceTree.h"

namespace Mpd_ns {
class IPotID;
}

namespace QRBSourceFrames {

class TQRBPotLink : public QLineEdit, public Qrbobjedit::IQRBPotDropControl {
  Q_OBJECT

 public:
  explicit TQRBPotLink(QWidget* owner = nullptr);
  ~TQRBPotLink() override;
  TQRBPotLink(const TQRBPotLink&) = delete;
  TQRBPotLink& operator=(const TQRBPotLink&) = delete;

  // Null stands for the empty pot ID. The pending ID stays as it is.
  void SetPotID(Mpd_ns::IPotID* id);
  Mpd_ns::IPotID* GetPotID() const { return current_; }
  // The ID offered to the owner; a dropped one lives only while OnIDChange runs.
  Mpd_ns::IPotID* GetPendingID() const { return pending_; }
  // Without notify, the value already shown does nothing.
  void AssignPotID(Mpd_ns::IPotID* id, bool notify);
  void SetNameOption(bool value);
  bool GetNameOption() const { return nameOption_; }
  void SetSecondOption(bool value);
  bool GetSecondOption() const { return secondOption_; }
  void SetDisplayOnlyMarker(bool value);
  bool GetDisplayOnlyMarker() const { return displayOnlyMarker_; }

  std::function<void(TQRBPotLink* sender)> OnIDChange;

  // ---- handlers
  void UpdateText();
  bool DragOverHandler(Qrbobjedit::TQRBEditCtrlDragObject* source);
  void DragDropHandler(Qrbobjedit::TQRBEditCtrlDragObject* source);

  // ---- IQRBPotDropControl: the pot browser's Assign
  bool HasDropHandlers() override { return true; }
  bool PotDragOver(Qrbobjedit::TQRBEditCtrlDragObject* drag, std::int32_t, std::int32_t) override {
    return DragOverHandler(drag);
  }
  void PotDragDrop(Qrbobjedit::TQRBEditCtrlDragObject* drag, std::int32_t, std::int32_t) override {
    DragDropHandler(drag);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ApplyLook();
  // The single pot ID the drag object carries as an edit object; null otherwise.
  static Mpd_ns::IPotID* DraggedID(Qrbobjedit::TQRBEditCtrlDragObject* source);

  Mpd_ns::IPotID* current_ = nullptr;
  Mpd_ns::IPotID* pending_ = nullptr;
  bool nameOption_ = false;
  bool secondOption_ = false;
  bool displayOnlyMarker_ = false;
};

// The process-wide empty pot ID; null before the data side made it.
Mpd_ns::IPotID* EmptyPotIDOf();

}  // namespace QRBSourceFrames

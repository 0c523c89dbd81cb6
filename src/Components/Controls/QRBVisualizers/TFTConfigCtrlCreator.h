#pragma once
// The maker of TFT view designer controls: the designer's library enters one, and editors that
// show a view ask it for a control. Without a maker there is no control.
#include "Components/Controls/QRBVisualizers/TFTDesignerIntf.h"

class QWidget;

namespace Qrbobjedit {

// Makes a designer control whose widget has the given parent; the caller deletes the widget.
using TTFTConfigCtrlCreator = ITFTConfigCtrl* (*)(QWidget* parent);

inline TTFTConfigCtrlCreator& TFTConfigCtrlCreatorSlot() {
  static TTFTConfigCtrlCreator creator = nullptr;
  return creator;
}

// Enters the maker; null removes it. Answers the one entered before.
inline TTFTConfigCtrlCreator SetTFTConfigCtrlCreator(TTFTConfigCtrlCreator creator) {
  TTFTConfigCtrlCreator before = TFTConfigCtrlCreatorSlot();
  TFTConfigCtrlCreatorSlot() = creator;
  return before;
}

inline ITFTConfigCtrl* CreateTFTConfigCtrl(QWidget* parent) {
  TTFTConfigCtrlCreator creator = TFTConfigCtrlCreatorSlot();
  return creator ? creator(parent) : nullptr;
}

}  // namespace Qrbobjedit

#pragma once
// The view interface of a unit view (the unit painter), through which its bound unit edit
// controller talks to it. Neither side owns the other. Free of Qt.
#include <cstdint>

#include "QRBMPData/IOUnit/UnitItemIdent.h"

namespace Unitpainter_ns {

class TQRBUnitsEditViewInterf;

// The controller's side: what a unit view calls on the controller bound to it.
class TQRBUnitsEditViewCBInterf {
 public:
  // True when the controller took the view.
  virtual bool AddView(TQRBUnitsEditViewInterf* view) = 0;
  virtual void RemoveView(TQRBUnitsEditViewInterf* view) = 0;
  virtual void OnViewSelectionChanged(TQRBUnitsEditViewInterf* view) = 0;

 protected:
  ~TQRBUnitsEditViewCBInterf() = default;
};

class TQRBUnitsEditViewInterf {
 public:
  virtual bool SetEditController(TQRBUnitsEditViewCBInterf* controller) = 0;
  virtual void OnEditControllerShutdown() = 0;
  virtual void OnSelectedUnitPortChanged(const Mpd_ns::TUnitItemIdent& ident) = 0;
  virtual void GetSelectedIdent(std::uint16_t& unit, std::uint16_t& item) = 0;
  virtual std::uint32_t GetSelectedType() = 0;
  virtual Mpd_ns::TUnitItemIdent GetDestDraggedID() = 0;
  virtual std::uint32_t GetDestDraggedType() = 0;
  virtual void UpdateView() = 0;
  virtual void BeginDeleteUnit() = 0;
  virtual void EndDeleteUnit() = 0;

 protected:
  ~TQRBUnitsEditViewInterf() = default;
};

}  // namespace Unitpainter_ns

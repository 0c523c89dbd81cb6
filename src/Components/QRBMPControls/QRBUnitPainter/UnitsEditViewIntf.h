#pragma once
// The view interface of a unit view (the unit painter), through which its bound unit edit
// controller talks to it, and the controller's callback interface that the view calls. Neither
// side owns the other. Free of Qt.
#include <cstdint>
#include <string>
#include <vector>

#include "QRBMPData/IOUnit/UnitItemIdent.h"

namespace Bo_ns {
class IQRBEditObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {
class IIOUnit;
class TBUnitItemIdent;
}  // namespace Mpd_ns

namespace Unitpainter_ns {

class TQRBUnitsEditViewInterf;

using TUnitItemIdentList = std::vector<Mpd_ns::TUnitItemIdent>;

// The controller's side: what a unit view calls on the controller bound to it, in the
// controller's order. The queries that a view may leave unanswered answer nothing here.
class TQRBUnitsEditViewCBInterf {
 public:
  // Runs one edit described by the edit object; handled may be null.
  virtual void OnEditCB(Bo_ns::IQRBEditObject* /*edit*/, bool* /*handled*/) {}
  virtual std::int32_t AcceptEditCB(Bo_ns::IQRBEditObject* /*edit*/, std::uint32_t /*a*/,
                                    std::uint32_t /*b*/, std::uint32_t /*c*/) {
    return 0;
  }
  virtual void NotifyEditCB(Bo_ns::IQRBEditObject* /*edit*/, std::uint32_t /*a*/,
                            std::uint32_t /*b*/, std::uint32_t /*c*/, std::uint32_t /*d*/) {}
  virtual void OnViewSelectionChanged(TQRBUnitsEditViewInterf* view) = 0;
  virtual void GetConnectableUnits(const Mpd_ns::TUnitItemIdent& /*ident*/,
                                   TUnitItemIdentList& /*list*/, bool /*checkPort*/) {}
  virtual std::uint32_t ListConnectableUnits(const Mpd_ns::TUnitItemIdent& /*ident*/,
                                             Bo_ns::TObjectsList* /*list*/, bool /*checkPort*/) {
    return 0;
  }
  virtual void GetCompatibleUnits(std::uint32_t /*partType*/, std::uint32_t /*modeBits*/,
                                  const std::wstring& /*resource*/,
                                  TUnitItemIdentList& /*list*/) {}
  // True when the controller took the view.
  virtual bool AddView(TQRBUnitsEditViewInterf* view) = 0;
  virtual void RemoveView(TQRBUnitsEditViewInterf* view) = 0;
  virtual std::uint32_t GetUnitCount() { return 0; }
  virtual Mpd_ns::IIOUnit* GetUnit(std::uint32_t /*index*/) { return nullptr; }
  virtual Mpd_ns::IIOUnit* GetUnitByID(std::uint32_t /*id*/) { return nullptr; }
  virtual Mpd_ns::TUnitItemIdent GetConnectedIdent(bool /*toParent*/) { return {}; }
  virtual std::uint32_t GetSelectedItemType() { return 0; }
  virtual bool IsUnitPortConnected(std::uint32_t /*port*/) { return false; }
  virtual bool IsSelectedPortConnected() { return false; }
  virtual Mpd_ns::IIOUnit* GetSelectedUnit() { return nullptr; }
  virtual const Mpd_ns::TBUnitItemIdent* GetSelectedIdent() { return nullptr; }
  virtual std::int32_t ConnectUnit(const Mpd_ns::TUnitItemIdent& /*ident*/) { return 0; }
  virtual std::int32_t ReConnectUnit(const Mpd_ns::TUnitItemIdent& /*ident*/) { return 0; }
  virtual std::int32_t DisconnectUnit() { return 0; }
  virtual std::int32_t GetLastEditResult() { return 0; }

 protected:
  ~TQRBUnitsEditViewCBInterf() = default;
};

class TQRBUnitsEditViewInterf {
 public:
  virtual bool SetEditController(TQRBUnitsEditViewCBInterf* controller) = 0;
  virtual void OnEditControllerShutdown() = 0;
  virtual void OnSelectedUnitPortChanged(const Mpd_ns::TUnitItemIdent& ident) = 0;
  // The selected item with its type (1 a unit or port, 2 a key, 4 a display, 8 an encoder): a
  // view that draws several items under one ident selects the one of that type.
  virtual void OnSelectedItemChanged(const Mpd_ns::TUnitItemIdent& ident, std::uint32_t /*type*/) {
    OnSelectedUnitPortChanged(ident);
  }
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

#pragma once
// TQRBEditCtrlOUnitConnect: for the context port of a unit, the units of the same device that
// can be connected to it (each as the item identifier of its port, captioned "unit.port" and
// its location), the unit connected now among them; a double click connects, reconnects or
// disconnects the port, each one undo step. Frames make it themselves: the controller factory
// does not.
#include <cstdint>

#include "QRBMPLogic/CtrlOUnitBase.h"

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeOUnitConnect = 0x112005C;

class TQRBEditCtrlOUnitConnect : public TQRBEditCtrlOUnitBase {
 public:
  TQRBEditCtrlOUnitConnect(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TQRBEditCtrlOUnitConnect() override;

  // The list is filled only while it is active; a change rebuilds it unless switched off.
  void SetListActive(bool active);
  // The same as SetListActive, under the name the port options frame uses.
  void SetShowCompatible(bool show) { SetListActive(show); }
  bool IsListActive() const { return listActive_; }
  // While set, the unit connected to the port now is not shown.
  void SetHidePartner(bool hide);
  bool GetHidePartner() const { return hidePartner_; }
  // Whether the context port has a connection: the unit's own answer for the port.
  bool IsContextConnected() override;
  bool IsConnected() { return IsContextConnected(); }
  // The element of the present connection, or null.
  Bo_ns::IQRBEditObject* FindConnectedElement();
  // Its list index, -1 when there is none.
  std::int32_t ConnectedIndex();

  // The double click on an element: connect (no connection), disconnect (the connected
  // element) or reconnect (another one); the check (105) first, then 110, 108 or 107.
  // True when the connection changed.
  bool DoElementDblClick(std::int32_t index);

  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  // Its own connection edits keep the port it shows.
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  void InitOptions() override;
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeOUnitConnect); }

 protected:
  void FillElementList(Bo_ns::TObjectsList* list) override;

 private:
  bool listActive_ = false;
  bool hidePartner_ = true;
};

}  // namespace Qrbobjedit

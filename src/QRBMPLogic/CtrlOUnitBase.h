#pragma once
// TQRBEditCtrlOUnitBase: the I/O units of one device, or one unit. It follows a remote controller
// whose selection is a device, a unit or an item identifier of a unit, keeps a unit edit
// controller (made on first need, let go when the controller is switched off or put to sleep)
// that carries out the hardware edits, and removes a unit through it. As a logic tree
// destination it hands a source tree the logic ID of its device.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/LogicTreeDest.h"

namespace Mpd_ns {
class IBaseDevice;
class IIOUnit;
class TLogicID;
}  // namespace Mpd_ns

namespace Unitslink_ns {
class TQRBUnitEditController;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeOUnitBase = 0x1120058;

// The init record of the unit controllers: the control and the view kind handed to the unit
// edit controller.
struct TQRBEditCtrlInitIOUnitBase : TQRBEditCtrlBaseInit {
  TQRBEditCtrlInitIOUnitBase() = default;
  TQRBEditCtrlInitIOUnitBase(void* controlOf, std::uint32_t viewKindOf) : viewKind(viewKindOf) {
    control = controlOf;
  }
  std::uint32_t viewKind = 0;
};

class TQRBEditCtrlOUnitBase : public TEditControllerMPBOBase, public IQRBLogicTreeDest {
 public:
  TQRBEditCtrlOUnitBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TQRBEditCtrlOUnitBase() override;

  // ---- context
  bool SetDevice(Mpd_ns::IBaseDevice* device, bool rebuild);
  virtual bool SetIOUnit(Mpd_ns::IIOUnit* unit, bool rebuild);
  bool SetPort(std::uint16_t port, bool rebuild);
  bool SetItemStatusFilter(std::uint32_t value);
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  Mpd_ns::IIOUnit* GetIOUnit() const { return unit_; }
  std::uint16_t GetPort() const { return port_; }
  std::uint32_t GetItemStatusFilter() const { return itemStatusFilter_; }
  std::uint32_t GetViewKind() const { return viewKind_; }
  // The unit behind the first selected element; null without one.
  virtual Mpd_ns::IIOUnit* GetCurrentIOUnit();
  // Device (only with a unit), unit and port; type 1.
  void GetContextIdent(Mpd_ns::TBUnitItemIdent& ident);
  // The item types of the selected identifiers ORed.
  std::uint32_t GetSelectedItemTypes();
  // The identifiers the remote controller had selected when the context was last taken.
  const Bo_ns::TObjectsList& GetUnitCtxtIdents() const { return *unitCtxtIdents_; }

  // ---- the unit edit controller
  virtual void CreateUnitEditController();
  Unitslink_ns::TQRBUnitEditController* GetUnitEditController(bool create);

  // ---- action entry points
  // Applies a unit mode (action 109) with the GUI locked on every path; true on success.
  bool SetUnitMode(Mpd_ns::IIOUnit* unit, std::uint32_t mode, std::uint32_t mask);

  // ---- logic tree destination: the device's logic ID, made on first use
  Mpd_ns::ILogicID* GetLogicID() override;
  void ReleaseLogicID();

  // ---- overrides
  void* GetInterface(const Platform::Guid& id) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoCreateActions() override;
  // Renaming a unit writes its "Label".
  bool SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  Mpd_ns::IMPObject* ListObjectToMPObject(const Bo_ns::TListObject* entry) override;
  Mpd_ns::IMPObject* EditObjectToMPObject(Bo_ns::IQRBEditObject* element) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeOUnitBase); }

 protected:
  void DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) override;
  // The root level: one entry for the unit, or one per unit of the device in vector order.
  virtual void FillElementList(Bo_ns::TObjectsList* list);
  void ReleaseUnitEditController();
  // Takes a unit edit controller made by a derived class; the controller owns it.
  void Adopt(Unitslink_ns::TQRBUnitEditController* controller);
  // The mode edit of action 109 through the unit edit controller; the list is rebuilt and the
  // selection kept when the unit is the selected one.
  virtual bool Handle_OnDoSetUnitMode(TQRBEditCtrlDragObject* parameters, Mpd_ns::IIOUnit* unit,
                                      std::uint32_t mask, std::uint32_t mode);

 private:
  bool IsAmongCtxtIdents(const Mpd_ns::TBUnitItemIdent& ident) const;

  std::unique_ptr<Bo_ns::TObjectsList> unitCtxtIdents_;
  std::uint32_t viewKind_ = 0;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  Mpd_ns::IIOUnit* unit_ = nullptr;
  std::uint16_t port_ = 0;
  Unitslink_ns::TQRBUnitEditController* unitEditCtrl_ = nullptr;
  std::uint32_t itemStatusFilter_ = 1;
  Mpd_ns::TBUnitItemIdent remoteIdent_;
  Mpd_ns::TLogicID* logicID_ = nullptr;
};

// The identifier an element is, or null.
Mpd_ns::TBUnitItemIdent* UnitItemIdentOf(Bo_ns::IQRBEditObject* element);

}  // namespace Qrbobjedit

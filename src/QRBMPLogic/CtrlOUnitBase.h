#pragma once
// TQRBEditCtrlOUnitBase: the I/O units of one device, or one unit. It follows a remote controller
// whose selection is a device, a unit or an item identifier of a unit, keeps a unit edit
// controller (made on first need, let go when the controller is switched off or put to sleep)
// that carries out the hardware edits, and removes a unit through it. As a logic tree
// destination it hands a source tree the logic ID of its device.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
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
}  // namespace Unitslink_ns

namespace Hwinfo_ns {
class IHWPartInfo;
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
  // The signal types of "DigitalSignals" and "AnalogSignals", read once.
  const std::set<std::uint32_t>& GetDigitalSignalTypes() { return LevelTerms(true); }
  const std::set<std::uint32_t>& GetAnalogSignalTypes() { return LevelTerms(false); }
  // The identifiers the remote controller had selected when the context was last taken.
  const Bo_ns::TObjectsList& GetUnitCtxtIdents() const { return *unitCtxtIdents_; }

  // ---- the unit edit controller
  virtual void CreateUnitEditController();
  Unitslink_ns::TQRBUnitEditController* GetUnitEditController(bool create);

  // Hands the objects to the unit edit controller; its answer.
  std::int32_t PassObjectsToUnitEditController(Bo_ns::TObjectsList* objects);
  // Places the object on the first unit of the device that takes it.
  bool PlaceObjectOnUnits(Bo_ns::IBlockObject* object);
  // Whether the context port has a connection, as the unit edit controller sees it.
  virtual bool IsContextConnected();
  // Takes the identifier connected to the context port; true when it changed.
  bool UpdateContextRemoteIdent();
  const Mpd_ns::TBUnitItemIdent& GetRemoteIdent() const { return remoteIdent_; }
  // The hook on an identifier the painter reports before it is selected; true when changed.
  virtual bool AdjustPainterIdent(Mpd_ns::TBUnitItemIdent& ident);
  // The painter reports an item: the matching element is selected unless it is already.
  void OnPainterItemSelected(void* sender, const Mpd_ns::TBUnitItemIdent& ident);

  // ---- action entry points
  // The edit kind a connect action runs with: 110 connect (6), 107 reconnect (12), 108
  // disconnect (8); 0 for any other action.
  static std::int32_t GetActionOperation(std::uint32_t actionID);
  // Applies a unit mode (action 109) with the GUI locked on every path; true on success.
  bool SetUnitMode(Mpd_ns::IIOUnit* unit, std::uint32_t mode, std::uint32_t mask);
  // Action 111 on the selected units: the channels of the group get the audio group.
  bool SetAudioGroupID(std::uint32_t channelGroup, std::uint16_t audioGroup);
  // Action 112 on the selected units: the channels of the group get the source flag.
  bool SetAsSource(std::uint32_t channelGroup, std::uint8_t flag);
  // Action 113: the unit of the parameters' source (the selection without parameters) takes
  // the type, and the mode when one is given.
  bool SetIOUnitType(std::uint32_t typeID, const std::uint32_t* modeID,
                     TQRBEditCtrlDragObject* parameters);
  // Actions 115 and 116 on the selected units.
  bool SetDigitalLevel(std::uint8_t level);
  bool SetAnalogLevel(std::uint8_t level);
  // Action 106: a unit of the part type is added and connected, to the source identifier when
  // one is given; the mode bits are the caller's value, else the part's default. The new
  // unit's identifier goes to the out identifier.
  bool AddAndConnectPart(std::uint32_t partTypeID, const std::int32_t* value,
                         const Mpd_ns::TUnitItemIdent* source, Mpd_ns::TBUnitItemIdent* created);

  // The frame's handler of the elements that 121 to 124 changed (action id, list indices).
  std::function<void(TQRBEditCtrlOUnitBase*, std::uint32_t, const std::set<std::uint32_t>&)>
      OnQueryActionHandler;

  // ---- logic tree destination: the device's logic ID, made on first use
  Mpd_ns::ILogicID* GetLogicID() override;
  void ReleaseLogicID();

  // ---- overrides
  void* GetInterface(const Platform::Guid& id) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  // The removal of a unit row names the unit.
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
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
  void DoAfterExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                            bool& handled, bool success, bool& refresh) override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  // A drag that asks whether a unit may leave (action 103); an accepted one becomes a
  // removal of that unit (action 7, edit kind 18). True when handled here.
  virtual bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override;
  bool CreateDragObject(void* control, TQRBEditCtrlDragObject*& dragObject) override;
  // The edit mode edit selects the element of the first remembered context identifier.
  virtual bool DoAutoSelect(std::set<std::uint32_t>& indices);
  bool GetSavedSelection(std::set<std::uint32_t>& indices) override;
  void DoOnSelectChange() override;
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
  // Handler of action 113; true when the unit took the type.
  virtual bool DoSetIOUnitType(TQRBEditCtrlDragObject* parameters);
  // The handlers of 111 to 124: true when anything changed.
  bool ApplyChannelGroup(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  bool ApplyChannelLevel(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  bool ApplyEncoderBusName(TQRBEditCtrlDragObject* parameters);
  bool ApplyMuteLogic(TQRBEditCtrlDragObject* parameters);
  bool ApplyInterfaceLabel(TQRBEditCtrlDragObject* parameters);
  bool ApplyTFTAssistant(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  // The list indices of changed elements go to the frame's handler, and their rows are updated.
  void OfferChangedElements(std::uint32_t actionID, const std::set<std::uint32_t>& indices);
  std::int32_t IndexOfUnit(Mpd_ns::IIOUnit* unit);
  // The key terms of "DigitalSignals" (digital) or "AnalogSignals", read once.
  const std::set<std::uint32_t>& LevelTerms(bool digital);

 private:
  bool IsAmongCtxtIdents(const Mpd_ns::TBUnitItemIdent& ident) const;
  // The name of the unit row that action 7 removes, for its undo caption.
  void NoteRemovedUnit(TQRBEditCtrlDragObject* parameters);
  std::wstring removedUnitName_;

  std::unique_ptr<Bo_ns::TObjectsList> unitCtxtIdents_;
  // The unit drag objects this controller made as its drag and parameter objects.
  std::vector<std::unique_ptr<Unitslink_ns::TQRBUnitDragCtrlObj>> unitDrags_;
  std::unique_ptr<std::set<std::uint32_t>> digiList_;
  std::unique_ptr<std::set<std::uint32_t>> analogList_;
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

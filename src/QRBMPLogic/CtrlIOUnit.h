#pragma once
// TEditControllerMPIOUnit: the items of one hardware unit as the unit painter shows them. It
// lists the keys, displays and encoders of the unit and of its sub-units as unit item
// identifiers, numbered as the unit's keys are numbered (a sub-unit's items continue at the
// offset its place in the parent gives), and resolves them to the key and display objects.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/EditControllerMPIOUnitIntf.h"
#include "QRBMPLogic/CtrlOUnitBase.h"

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterIOUnitController();

inline constexpr std::uint32_t kCtrlTypeIOUnit = 0x112004D;
// Item types of the identifiers.
inline constexpr std::uint32_t kIOUnitItemKeys = 2;
inline constexpr std::uint32_t kIOUnitItemDisplays = 4;
inline constexpr std::uint32_t kIOUnitItemEncoders = 8;
// An offset that reads this marker counts as none.
inline constexpr std::uint32_t kIOUnitOffsetMarker = 0x7FFFFFFA;

// The init record of the item controller: painter modes 1 and the item types to list.
struct TQRBEditCtrlInitIOUnit : TQRBEditCtrlInitIOUnitBase {
  TQRBEditCtrlInitIOUnit(void* controlOf, std::uint32_t viewKindOf, std::uint32_t itemTypesOf)
      : TQRBEditCtrlInitIOUnitBase(controlOf, viewKindOf), itemTypes(itemTypesOf) {}
  std::uint32_t painterModes = 1;
  std::uint32_t itemTypes = 0;
};

// The interface of the painter's visualizer stands before the controller base, so that it
// outlives the base's letting go of the visualizer.
class TEditControllerMPIOUnit : public Unitpainter_ns::IEditControllerMPIOUnit,
                                public TQRBEditCtrlOUnitBase {
 public:
  TEditControllerMPIOUnit(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerMPIOUnit() override;

  // ---- IEditControllerMPIOUnit
  const std::vector<Mpd_ns::TUnitItemIdent>& CompatibleIdents() override { return compatible_; }
  std::uint32_t SelectableTypes() override { return identTypes_; }
  std::uint32_t GetViewType() override { return GetViewKind(); }

  // The parts browser whose drags this controller follows (a controller with the parts view
  // part), or none.
  void SetPartsBrowser(TQRBEditControllerBase* browser);
  TQRBEditControllerBase* GetPartsBrowser() const { return partsBrowser_; }
  // A process-wide value, 1 at start.
  virtual std::uint32_t GetDefaultIdentTypes();
  // The painter item selection: a part mounted at it, carried to an item, emptied.
  void MountPart(std::uint32_t partTypeID, Hwinfo_ns::IHWPartInfo* part, const std::wstring& name);
  void MoveItemSelection(const Mpd_ns::TBUnitItemIdent& ident);
  void ClearItemSelection();
  std::vector<Mpd_ns::TUnitItemIdent>& GetItemSelection() { return itemSelection_; }
  // Fired when the item types or the painter item selection change.
  std::function<void(TEditControllerMPIOUnit*)> OnItemSelectionChanged;
  // A project object, or the key or unit it refers to, that this controller lists; the key or
  // unit takes the object's place.
  bool ContainsObject(Bo_ns::IQRBEditObject*& object);
  // A unit drag with one source runs its action; with several the count; others none (-1).
  std::int32_t HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag) override;
  // The master is going: it is no longer this controller's context master.
  void OnObjectRemoved(TQRBEditControllerBase* object);
  // After the unit edit controller's edits that change the items, the list is rebuilt.
  void UEC_HandelEditStop(void* sender);
  void CreateUnitEditController() override;
  void DoAfterExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                            bool& handled, bool success, bool& refresh) override;

  virtual std::uint32_t SetIdentTypes(std::uint32_t types);
  std::uint32_t GetIdentTypes() const { return identTypes_; }
  std::uint32_t GetPainterModes() const { return painterModes_; }
  void SetKeyAuthView(bool on);
  bool GetKeyAuthView() const { return keyAuthView_; }
  // Appends the identifiers of the unit's items and of its sub-units' items; the count the
  // hardware database reported.
  std::uint32_t FillIdentObjectsList(Bo_ns::TObjectsList* list, Mpd_ns::IIOUnit* unit,
                                     bool noOffsets);

  std::wstring GetActionName(std::uint32_t actionID) override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoCreateActions() override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t) override { return nullptr; }
  Mpd_ns::IMPObject* EditObjectToMPObject(Bo_ns::IQRBEditObject* element) override;
  Mpd_ns::IIOUnit* GetCurrentIOUnit() override { return GetIOUnit(); }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeIOUnit); }

 protected:
  void FillElementList(Bo_ns::TObjectsList* list) override;

 private:
  std::uint32_t ListUnitItems(Bo_ns::TObjectsList* list, Mpd_ns::IIOUnit* unit,
                              std::uint32_t type, bool noOffsets);

  void FireItemSelectionChanged();

  bool keyAuthView_ = false;
  std::vector<Mpd_ns::TUnitItemIdent> itemSelection_;
  std::uint32_t identTypes_ = 0;
  TQRBEditControllerBase* partsBrowser_ = nullptr;
  std::uint32_t painterModes_ = 1;
  std::vector<Mpd_ns::TUnitItemIdent> compatible_;
};

}  // namespace Qrbobjedit

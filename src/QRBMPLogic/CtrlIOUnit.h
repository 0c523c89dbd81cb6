#pragma once
// TEditControllerMPIOUnit: the items of one hardware unit as the unit painter shows them. It
// lists the keys, displays and encoders of the unit and of its sub-units as unit item
// identifiers, numbered as the unit's keys are numbered (a sub-unit's items continue at the
// offset its place in the parent gives), and resolves them to the key and display objects.
#include <cstdint>
#include <string>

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

class TEditControllerMPIOUnit : public TQRBEditCtrlOUnitBase {
 public:
  TEditControllerMPIOUnit(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerMPIOUnit() override;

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

  bool keyAuthView_ = false;
  std::uint32_t identTypes_ = 0;
  std::uint32_t painterModes_ = 1;
};

}  // namespace Qrbobjedit

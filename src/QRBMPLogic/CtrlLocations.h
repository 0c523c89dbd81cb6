#pragma once
// The project's locations (named places such as rooms or racks) and, beside the selected one,
// the units placed there and the units placed nowhere, each grouped by device. A unit keeps its
// place in "LocationID", the location's ID or 0; only units whose part offers a location
// ("UOP_LOCATION" among its "UnitOptions" or "OP_LOCATION" among its "PanelOptions") take part.
#include <cstdint>
#include <set>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Mpd_ns {
class IIOUnit;
class IMPProject;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeLocation = 0x1120071;
inline constexpr std::uint32_t kCtrlTypeUnitsLocated = 0x1120076;
inline constexpr std::uint32_t kCtrlTypeUnitsUnlocated = 0x1120077;
inline constexpr std::uint32_t kMaxLocations = 200;
inline constexpr std::uint32_t kActionUnitsLocAssign = 100;
inline constexpr std::uint32_t kActionUnitsLocUnassign = 101;

// Whether the unit's part lets it stand at a location.
bool UnitTakesLocation(Mpd_ns::IIOUnit* unit);

class TEditControllerLocation : public TEditControllerMPBOBase {
 public:
  TEditControllerLocation(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerLocation() override;

  // The open project's locations.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override { return L"Location Manager"; }
  std::wstring GetElementTypeName() override { return L"Location"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the row number, column 1 the location's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeLocation); }
};

// The common part of the two unit lists: devices at level 0, their units below.
class TEditControllerUnitsLocationBase : public TEditControllerMPBOBase {
 public:
  TEditControllerUnitsLocationBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init,
                                   std::uint32_t actionID);
  ~TEditControllerUnitsLocationBase() override;

  std::wstring GetCaption() override { return L"Location Manager"; }
  std::wstring GetElementTypeName() override { return L"Location"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // A device's name or a unit's name, in every column.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // A device only with units under it.
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  // The tree is always shown expanded.
  bool IsElementExpanded(Bo_ns::IQRBEditObject*) const { return true; }
  void DoCreateActions() override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void InitOptions() override;
  // The selected location of the remote list, its project.
  bool InitContext(TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;

  // Runs the list's action on the selection; on success the location list shows anew.
  bool AssignSelection();
  // Every source unit gets the target location; true when any unit changed.
  bool SetUnitsLocation(TQRBEditCtrlDragObject* parameters);

  Mpd_ns::IMPProject* GetProject() const { return project_; }
  // The selected location's ID; 0 without one.
  std::uint32_t GetLocationID() const { return locationID_; }

 protected:
  // The location ID whose units are listed and the one a moved unit gets.
  virtual std::uint32_t ListedID() const = 0;
  virtual std::uint32_t TargetID() const = 0;
  virtual const wchar_t* ActionName() const = 0;
  virtual const wchar_t* ActionCaption() const = 0;

 private:
  bool TakesPart(Mpd_ns::IIOUnit* unit);

  std::uint32_t actionID_;
  Mpd_ns::IMPProject* project_ = nullptr;
  std::uint32_t locationID_ = 0;
  // The devices that got units in the last fill.
  std::set<Bo_ns::IQRBEditObject*> filledDevices_;
};

class TEditControllerUnitsLocated final : public TEditControllerUnitsLocationBase {
 public:
  TEditControllerUnitsLocated(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
      : TEditControllerUnitsLocationBase(container, init, kActionUnitsLocUnassign) {}
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeUnitsLocated); }

 protected:
  std::uint32_t ListedID() const override { return GetLocationID(); }
  std::uint32_t TargetID() const override { return 0; }
  const wchar_t* ActionName() const override { return L"ECA_UNITSLOC_UNASSIGN"; }
  const wchar_t* ActionCaption() const override { return L"Remove"; }
};

class TEditControllerUnitsUnlocated final : public TEditControllerUnitsLocationBase {
 public:
  TEditControllerUnitsUnlocated(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
      : TEditControllerUnitsLocationBase(container, init, kActionUnitsLocAssign) {}
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeUnitsUnlocated); }

 protected:
  std::uint32_t ListedID() const override { return 0; }
  std::uint32_t TargetID() const override { return GetLocationID(); }
  const wchar_t* ActionName() const override { return L"ECA_UNITSLOC_ASSIGN"; }
  const wchar_t* ActionCaption() const override { return L"Add"; }
};

}  // namespace Qrbobjedit

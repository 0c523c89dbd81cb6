#pragma once
// TEditControllerConsoleUnit: one console of a device as a panel: the console's desk unit, the
// modules mounted on it with their keys, pots and displays, and the free mount positions where
// further modules can go. Its unit edit controller is a console edit controller, which decides
// what fits where; the controller lists, selects and keeps that controller in step with the
// console of the current unit.
#include <cstdint>
#include <functional>
#include <string>

#include "Components/Controls/QRBObjectEditor/AutoSelectFirst.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/Qrbconsoleeditctrlrtypes.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"

namespace Mpd_ns {
class IConsoleNet;
}

namespace Qrbconsoleeditctrlr_ns {
class TQRBConsoleEditCtrlr;
}

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterConsoleUnitController();

// The painter settings the init record applies: the unit painter of the console layout
// implements them, so that the record needs no widget.
class IConsUnitPainterSetup {
 public:
  virtual void SetSelectableTypes(std::uint32_t types) = 0;
  virtual void SetEnabledModes(std::uint32_t modes) = 0;
  virtual void SetActiveModes(std::uint32_t modes) = 0;
  virtual void SetCmdFlagBrushColor(std::uint32_t flag, std::uint32_t color) = 0;
  virtual void SetCmdFlagPenColor(std::uint32_t flag, std::uint32_t color) = 0;
  // The id of the new formatter.
  virtual std::int32_t SetFormatter(std::uint32_t penColor, std::uint32_t brushColor) = 0;
  // Refreshes the painter and fits the view into its window.
  virtual void FitAndCenterView() = 0;
  // The painter's edit mode (512 while the console layout is edited, else 0).
  virtual void SetEditMode(std::uint32_t /*mode*/) {}

 protected:
  ~IConsUnitPainterSetup() = default;
};

// A combo box of the console frames (the group box and the size box), as the controller fills
// and reads it; the frame implements it over its widget. An item's object is a number.
class IConsUnitComboBox {
 public:
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void Clear() = 0;
  virtual void AddItem(const std::wstring& text, std::intptr_t object) = 0;
  virtual std::int32_t GetCount() = 0;
  virtual std::intptr_t GetItemObject(std::int32_t index) = 0;
  virtual std::wstring GetItemText(std::int32_t index) = 0;
  // -1: no item selected.
  virtual void SetItemIndex(std::int32_t index) = 0;
  virtual std::int32_t GetItemIndex() = 0;
  // The text the box shows while no item is selected.
  virtual void SetText(const std::wstring& text) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() = 0;
  // Fits the drop-down list's width to the longest item.
  virtual void AdjustDropDownWidth() = 0;
  // Set by the controller: the user chose the item at the index.
  std::function<void(std::int32_t index)> OnChange;

 protected:
  ~IConsUnitComboBox() = default;
};

inline constexpr std::uint32_t kConsUnitPaintCmdFlag = 0x1000000;
inline constexpr std::uint32_t kConsUnitFlagBrush = 0xFF99CC66;
inline constexpr std::uint32_t kConsUnitFlagPen = 0xFF999966;
inline constexpr std::uint32_t kConsUnitFormatterPen = 0xFF000000;
inline constexpr std::uint32_t kConsUnitInvalidBrush = 0xFFFF6666;
inline constexpr std::uint32_t kConsUnitSecondBrush = 0xFFFFFF66;
inline constexpr std::uint32_t kConsUnitPainterModes = 0xA32;

// The init record of the console frames: the painter as the driven control and as the settings
// it applies itself to, the selectable item types (47), the
// painter modes (0), the group and size boxes, and the two formatter ids it fills itself.
struct TQRBEditCtrlInitConsUnit : TQRBEditCtrlInitIOUnit {
  TQRBEditCtrlInitConsUnit(void* controlOf, IConsUnitPainterSetup* painterOf, void* ownerOf,
                           std::uint32_t typesOf, std::uint32_t modesOf,
                           IConsUnitComboBox* groupBoxOf, IConsUnitComboBox* sizeBoxOf);
  IConsUnitPainterSetup* painter = nullptr;
  void* owner = nullptr;
  IConsUnitComboBox* groupBox = nullptr;
  IConsUnitComboBox* sizeBox = nullptr;
  std::int16_t invalidFormatter = -1;
  std::int16_t secondFormatter = -1;
};

// The automatic selection of the console unit controllers: the first module mounted on the
// console (lowest value, then lowest mount port), else the desk unit.
class TASCtrlConsole : public TAutoSelectFirst {
 public:
  void PerformSelect(TQRBEditControllerBase* controller, const TECIndexSet* indices,
                     std::uint32_t& actionID) override;
};

class TEditControllerConsoleUnit : public TEditControllerMPIOUnit {
 public:
  TEditControllerConsoleUnit(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerConsoleUnit() override;

  std::wstring GetElementTypeName() override;
  std::wstring GetCaption() override;
  // Show Controller assignement (150), Copy (3), Cut (5), Paste (4), then those of the unit
  // item controller.
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // The clipboard holds unit idents, as many as elements are selected, and each pair of copied
  // module and selected free mount position passes the checks of a paste; nothing changes.
  bool CanPaste();
  bool CanPasteAt(Bo_ns::IBlockObject*) override { return CanPaste(); }
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // Action 113 on the console's desk unit: the console edit controller sets the console type
  // ("TypeID", "ModeID"); on success its automatic prefilter goes off.
  bool DoChangeUnitType(TQRBEditCtrlDragObject* parameters);
  // Painter edit mode on or off: the painter's active modes and its edit mode follow.
  void SetPainterEditMode(bool on);
  void SetShowControllerAssignment(bool on);
  // The controller ports the console edit controller offers for a module (the selected one
  // when none is given); their count.
  std::uint32_t GetControllerPorts(Mpd_ns::IIOUnit* module, Bo_ns::TObjectsList& list);
  // Refills both combo boxes from the console edit controller's available consoles.
  void UpdateConsoleBoxes();
  IConsUnitComboBox* GetGroupBox() const { return groupBox_; }
  IConsUnitComboBox* GetSizeBox() const { return sizeBox_; }
  const Bo_ns::TObjectsList& GetConsoleSizes() const { return consSizes_; }
  // Fired after the highlight lists were recomputed.
  std::function<void(TEditControllerConsoleUnit*)> OnHighlightListsChanged;
  // A null element becomes the list element of the first mounted module; always true.
  bool CanSelectElement(Bo_ns::IQRBEditObject*& element);
  bool DoCanSelect(Bo_ns::IQRBEditObject*& element) override { return CanSelectElement(element); }
  void InitOptions() override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeConsoleUnit); }
  Mpd_ns::IIOUnit* GetCurrentIOUnit() override;
  void CreateUnitEditController() override;
  bool SetIOUnit(Mpd_ns::IIOUnit* unit, bool rebuild) override;
  // A module's entry names the module on its mount port: the module is removed through the
  // console edit controller; the desk unit and a free mount port are not removed here.
  bool DeleteElementFromContext(TListObjectInfo& entry) override;

  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* GetConsoleEditController();
  std::uint32_t GetMountedModuleCount();
  void CEC_HandelEditStop(void* sender);
  Mpd_ns::IConsoleNet* GetConsole() const { return console_; }
  const Bo_ns::TObjectsList& GetConsoleGroupTerms() const { return consGroups_; }
  const Qrbconsoleeditctrlr_ns::TConsoleGroups& GetConsoleGroups() const { return groups_; }
  bool GetPainterEditMode() const { return painterEdit_; }
  bool GetShowControllerAssignment() const { return showAssignment_; }
  IConsUnitPainterSetup* GetPainter() const { return painter_; }
  void SetPainter(IConsUnitPainterSetup* painter) { painter_ = painter; }
  // The modules whose controller assignment is missing, and the second list of that check.
  const Bo_ns::TObjectsList& GetInvalidModules() const { return modsInvalid_; }
  const Bo_ns::TObjectsList& GetSecondModules() const { return modsSoSC_; }
  // Recomputes the modules whose required controller assignment is missing.
  void UpdateInvalidCtrlrConsMods();
  std::uint32_t GetInvalidUpdateCount() const { return invalidUpdates_; }
  // The list index of the first module mounted directly on the desk unit; -1 without one.
  std::int32_t FindFirstMountedModule();

 protected:
  void FillElementList(Bo_ns::TObjectsList* list) override;
  bool DoSetIOUnitType(TQRBEditCtrlDragObject* parameters) override;

 private:
  void FillConsole(Bo_ns::TObjectsList* list, Mpd_ns::IConsoleNet* console);
  // Whether the element is a module mounted directly on the console's desk unit.
  bool IsDeskModule(Bo_ns::IQRBEditObject* element);
  bool CopyModules(std::uint32_t mode);
  // The checks of a paste for one pair: the copied module and the unit that owns the free
  // mount position; false when the pair cannot be pasted.
  bool CheckPastePair(Bo_ns::IQRBEditObject* copied, Bo_ns::IQRBEditObject* target,
                      Mpd_ns::IIOUnit*& module, Mpd_ns::IIOUnit*& owner, std::uint16_t& port);
  bool PasteModules(TQRBEditCtrlDragObject* parameters);
  bool SetControllerModule(TQRBEditCtrlDragObject* parameters);
  bool ChangeConsoleGroup(TQRBEditCtrlDragObject* parameters);
  bool ChangeConsoleSize(TQRBEditCtrlDragObject* parameters);
  void OnGroupBoxChange(std::int32_t index);
  void OnSizeBoxChange(std::int32_t index);
  Mpd_ns::IIOUnit* DeskUnit() const;

  IConsUnitComboBox* groupBox_ = nullptr;
  IConsUnitComboBox* sizeBox_ = nullptr;
  // The console type change of a console type action runs straight on the unit.
  bool changingConsoleType_ = false;
  std::uint32_t painterModes_ = 0;
  IConsUnitPainterSetup* painter_ = nullptr;
  Mpd_ns::IConsoleNet* console_ = nullptr;
  bool painterEdit_ = false;
  bool showAssignment_ = false;
  Qrbconsoleeditctrlr_ns::TConsoleGroups groups_;
  Bo_ns::TObjectsList consGroups_;
  Bo_ns::TObjectsList consSizes_;
  Bo_ns::TObjectsList modsInvalid_;
  Bo_ns::TObjectsList modsSoSC_;
  std::uint32_t invalidUpdates_ = 0;
};

}  // namespace Qrbobjedit

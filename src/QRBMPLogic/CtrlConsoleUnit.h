#pragma once
// TEditControllerConsoleUnit: one console of a device as a panel: the console's desk unit, the
// modules mounted on it with their keys, pots and displays, and the free mount positions where
// further modules can go. Its unit edit controller is a console edit controller, which decides
// what fits where; the controller lists, selects and keeps that controller in step with the
// console of the current unit.
#include <cstdint>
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

 protected:
  ~IConsUnitPainterSetup() = default;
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
                           std::uint32_t typesOf, std::uint32_t modesOf, void* groupBoxOf,
                           void* sizeBoxOf);
  IConsUnitPainterSetup* painter = nullptr;
  void* owner = nullptr;
  void* groupBox = nullptr;
  void* sizeBox = nullptr;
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

 private:
  void FillConsole(Bo_ns::TObjectsList* list, Mpd_ns::IConsoleNet* console);

  void* groupBox_ = nullptr;
  void* sizeBox_ = nullptr;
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

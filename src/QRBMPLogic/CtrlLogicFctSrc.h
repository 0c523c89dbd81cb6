#pragma once
// TEditControllerLogicFctSrc: the sources of one logic function, the logic IDs whose states it
// combines, in the order of its source vector. Sources come by a drop of a logic ID (onto empty
// space: a new source; onto a source: its new value), by paste, or through the logic source
// window that "Add/Edit..." opens; all logic functions of a device share one source limit. The
// window is handed a parameter object and a logic ID that the controller keeps: before either
// is freed or replaced the window is told to let go (1141, lParam 2).
#include <cstdint>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockValue.h"
#include "QRBMPLogic/LogicTreeDest.h"

namespace Mpd_ns {
class ILogicFct;
class TLogicID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class IQRBLogicSourcePicker;

// Enters the class in the controller factory's table.
bool RegisterLogicFctSrcController();

inline constexpr std::uint32_t kCtrlTypeLogicFctSrc = 0x112001B;
// To the application window: open the logic selection (wParam the parameters, lParam the ID).
inline constexpr std::uint32_t kMsgLogicSourceSelection = 0x0400 + 104;

class TEditControllerLogicFctSrc : public TQRBEditControllerBlockValue, public IQRBLogicTreeDest {
 public:
  TEditControllerLogicFctSrc(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerLogicFctSrc() override;

  std::uint32_t GetControllerTypeID() override { return kCtrlTypeLogicFctSrc; }
  void* GetInterface(const Platform::Guid& id) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Logic Function Source"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only logic IDs.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // A double click: "Add/Edit..." while it is enabled; false.
  bool DoElementDblClick(std::int32_t index, std::int32_t column);
  // The list's double click.
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  // Sets the drag's accept flag (replace a source, or add one); always answered.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  void InitOptions() override;
  // Only sources are selected, never the drop row below them.
  bool DoCanSelect(Bo_ns::IQRBEditObject*& element) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // One selected logic function gives its source vector; none selected, no context.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  // The new value takes the dragged logic ID's value, saved as "Add" "Logic Source".
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  // 1326 to the application window, wParam the controller, lParam the parameters.
  void NotifyMainWindow(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  Platform::LResult NotifyMainWindow(Platform::LParam lParam);
  // After an add, paste or remove the sources may lie elsewhere: a window opened for one of
  // them lets go.
  void DoAfterExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                            bool success, bool& refresh) override;
  // The undo manager of the project that owns the context.
  void UpdateContextInfo() override;

  // The handler of "Add/Edit...": the logic selection for the selected source or a new one.
  void OpenSourceSelection(TQRBECAction* sender);
  // The logic ID that stands for a source not added yet, made on first use after a context
  // change; null without a logic function.
  Mpd_ns::ILogicID* GetNewSourceLogicID();
  // The first source, else the new-source logic ID.
  Mpd_ns::ILogicID* GetLogicID() override;
  // Tells the logic source window to let go when it may hold anything of this controller, then
  // deletes the new-source logic ID.
  void ReleaseLogicID();
  // The flank type (0 On, 1 Off, 2 Raising, 3 Falling) of every selected source, one step
  // "Set LF Flank Type"; whether any changed.
  bool SetFlankType(std::uint8_t flank);

  Mpd_ns::ILogicFct* GetLogicFunction() const { return function_; }
  std::uint32_t GetMaximum() const { return maximum_; }
  // The sources of all logic functions of the function's device.
  std::uint32_t GetTotalSourceCount();
  IQRBLogicSourcePicker* GetLogicSourceWindow() const { return logicFrame_; }
  // What the window was last handed; null after it was told to let go.
  TQRBEditCtrlDragObject* GetPickerParameters() const { return pickerParams_; }
  Mpd_ns::ILogicID* GetPickerLogicID() const { return pickerID_; }

 private:
  // Sends 1141 (lParam 2) and takes back the parameters the window was handed.
  void ReleasePicker();
  // The source a drag entry names: a listed source, the new-source ID or a dragged ID; no
  // address it names is read unless it is one of those or the entry's own object.
  Mpd_ns::TLogicID* OwnLogicIDOf(const Bo_ns::TListObject& entry);
  static Mpd_ns::TLogicID* DraggedLogicIDOf(const Bo_ns::TListObject& entry);
  Mpd_ns::TLogicID* SourceAt(std::uint32_t index);
  std::uint32_t SourceCount();

  IQRBLogicSourcePicker* logicFrame_ = nullptr;
  Mpd_ns::ILogicFct* function_ = nullptr;
  Mpd_ns::TLogicID* newSource_ = nullptr;
  std::uint32_t maximum_ = 0;
  TQRBEditCtrlDragObject* pickerParams_ = nullptr;
  Mpd_ns::ILogicID* pickerID_ = nullptr;
  bool pickerOpen_ = false;
};

}  // namespace Qrbobjedit

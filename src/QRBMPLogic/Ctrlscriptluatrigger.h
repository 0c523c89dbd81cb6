#pragma once
// TEditControllerScriptLUATrigger: the trigger table of a device's Lua script, one row per
// trigger: its number, its comment or function, and its logic ID. A double click on the logic
// column opens the logic-source window for the trigger; a logic ID dropped on a trigger, from
// that window or dragged, becomes its "LogicID" as an undoable property change. The script
// controller is its context master.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeScriptLUATrigger = 0x1120082;
inline constexpr std::uint32_t kActionTriggerSource = 100;

// Enters the class in the controller factory's table.
bool RegisterScriptLUATriggerController();

// The trigger table of the Lua script at or above an object; null for anything else.
Bo_ns::IBlockObject* ScriptLUATriggersContextOf(Bo_ns::IBlockObject* object);

class TEditControllerScriptLUATrigger : public TEditControllerMPBOBase {
 public:
  TEditControllerScriptLUATrigger(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Tells the logic-source window to forget this controller as its target.
  ~TEditControllerScriptLUATrigger() override;

  std::wstring GetCaption() override { return L"TriggerTable"; }
  std::wstring GetElementTypeName() override { return L"LUA Trigger"; }
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeScriptLUATrigger; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // The master's script stands for its trigger table.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override;
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override;
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override;

  Bo_ns::IBOBaseVector* GetTriggers() const { return triggers_; }

 protected:
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;

 private:
  Bo_ns::IQRBEditObject* DropTarget(TQRBEditCtrlDragObject* drag);

  Bo_ns::IBOBaseVector* triggers_ = nullptr;
};

}  // namespace Qrbobjedit

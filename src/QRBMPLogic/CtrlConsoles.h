#pragma once
// TEditControllerConsoles: the consoles of one virtual mixer of a device (the device's consoles
// whose mixer number is the mixer's), as the mixer's console redirector presents them. It adds
// consoles up to the mixer's "RESOURCE.MAX_CONSOLE_COUNT", renames a console through the label
// of its desk unit, removes one and moves one within the mixer's order.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlIOUnit.h"

namespace Mpd_ns {
class IConsoleNet;
class IMPRedirector;
class IVirtualMixer;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterConsolesController();

inline constexpr std::uint32_t kCtrlTypeConsoles = 0x112004E;
// The question before a console changes its place.
inline constexpr std::uint32_t kMsgConsoleMoveQuestion = 0x60020064;

class TEditControllerConsoles : public TEditControllerMPIOUnit {
 public:
  TEditControllerConsoles(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerConsoles() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override { return L"Console units"; }
  std::wstring GetElementTypeName() override { return L"Console unit"; }
  std::wstring GetActionName(std::uint32_t actionID) override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // The console that lists the object (a unit, a key, or an object that refers to one) takes its
  // place; true when one was found.
  bool LocateElement(Bo_ns::IQRBEditObject*& object);
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  void DoOnSelectChange() override;
  bool SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void ClearList(Bo_ns::TObjectsList* list) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  // Add, remove and rename are undone with the device's units, where the consoles live.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  Mpd_ns::IIOUnit* GetCurrentIOUnit() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeConsoles); }
  Mpd_ns::IMPObject* EditObjectToMPObject(Bo_ns::IQRBEditObject* element) override;

  Mpd_ns::IMPRedirector* GetConsoleRedirector() const { return redirector_; }
  Mpd_ns::IVirtualMixer* GetVirtualMixer() const { return mixer_; }
  std::uint32_t GetMaxConsoleCount() const { return maxConsoles_; }
  // The mixer's number of consoles; 0 without redirector.
  std::uint32_t GetConsoleCount();
  // Moves the first source console one place in the direction of the parameter "Direction"
  // after the user agreed; true when it moved.
  bool MoveConsole(TQRBEditCtrlDragObject* parameters);

 protected:
  void FillElementList(Bo_ns::TObjectsList* list) override;

 private:
  Mpd_ns::IMPRedirector* redirector_ = nullptr;
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  std::uint32_t maxConsoles_ = 0;
};

// The console of a list element, or null.
Mpd_ns::IConsoleNet* ConsoleOfElement(Bo_ns::IQRBEditObject* element);

}  // namespace Qrbobjedit

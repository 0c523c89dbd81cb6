#pragma once
// The control links of a device and the conditions of one control link.
// TEditControllerControlLink lists the control-link vector of a device's logic container and
// adds, removes, cuts, copies and pastes links within "RESOURCE.MAX_CONTROL_LINKS".
// TEditControllerControlLinkCondition lists the conditions of the control link selected in its
// context master within "RESOURCE.MAX_CONTROL_LINK_CONDITIONS", below them a drop row that adds
// a condition; it asks the logic source window for a condition's trigger (1128) and takes the
// logic IDs dropped from there onto a cell or onto the drop row. Before the trigger it handed
// the window goes away (a new context or the controller's end) the window is told to let go
// (1141, lParam 2).
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IControlLink;
class ILogic;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeControlLink = 0x112007F;
inline constexpr std::uint32_t kCtrlTypeControlLinkCondition = 0x1120080;
// The assignment of a condition's trigger through the logic source window.
inline constexpr std::uint32_t kActionAssignTrigger = 100;
inline constexpr std::uint32_t kMsgMaxControlLinks = 0xA0020069;
inline constexpr std::uint32_t kMsgMaxControlLinkConditions = 0xA002006A;

// Enter the classes in the controller factory's table.
bool RegisterControlLinkController();
bool RegisterControlLinkConditionController();

// The control-link vector of the device that holds the object (the device, its logic container,
// the vector or a link in it); null when there is none.
Bo_ns::IBlockObject* ControlLinksContextOf(Bo_ns::IBlockObject* object);

class TEditControllerControlLink : public TEditControllerMPBOBase {
 public:
  TEditControllerControlLink(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerControlLink() override;

  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Control Links"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // Add below the maximum; at it the user is told and nothing is added.
  void OnAdd(TQRBECAction* sender);
  void InitOptions() override {}
  bool InitContext(TQRBEditControllerBase* remote) override;
  Bo_ns::IBOBaseVector* GetContextVector() override { return vector_; }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeControlLink); }

  Mpd_ns::ILogic* GetLogic() const { return logic_; }
  std::int32_t GetMaximum() const { return maximum_; }

 private:
  Mpd_ns::ILogic* logic_ = nullptr;
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  std::int32_t maximum_ = 0;
};

class TEditControllerControlLinkCondition : public TEditControllerMPBOBase {
 public:
  TEditControllerControlLinkCondition(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Tells the logic source window to let go of the controller.
  ~TEditControllerControlLinkCondition() override;

  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Control Link Condition"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // Add below the maximum, then the pick of the new condition's trigger; at the maximum the
  // user is told and nothing is added.
  void OnAdd(TQRBECAction* sender);
  // A double click on the trigger cell picks the row's trigger.
  void DoElementDblClick(std::int32_t row, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  // Sets the drag's Accept; always answered.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The master's selected control link as its condition vector.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  // The new condition takes a dropped logic ID in the drop column's property.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  Bo_ns::IBOBaseVector* GetContextVector() override { return vector_; }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeControlLinkCondition); }
  // The property a drop on the column sets: 1 "Trigger", 2 "RemoteAddress", 3 "RemoteModuleID".
  virtual bool GetDropPropertyName(std::int32_t column, std::wstring& name);

  Mpd_ns::IControlLink* GetControlLink() const { return controlLink_; }
  std::int32_t GetMaximum() const { return maximum_; }

 private:
  bool IsOwnDrag(TQRBEditCtrlDragObject* drag);
  Bo_ns::IQRBEditObject* DropTarget(TQRBEditCtrlDragObject* drag);
  void ReleaseLogicWindow();

  Mpd_ns::IControlLink* controlLink_ = nullptr;
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  std::int32_t maximum_ = 0;
  // A trigger was handed to the logic source window.
  bool windowOpened_ = false;
};

}  // namespace Qrbobjedit

#pragma once
// Configuration control actions as controls, frames, the database and the string evaluator hold
// them, and the interface of the program's configurable controls that an action serves.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBOBaseVector;
class IQRBClass;
class TObjectsList;
}  // namespace Bo_ns

namespace Platform {
class PublishedComponent;
}

namespace Hwinfo_ns {
class IHWInfo;
class IQRBConfigurableControl;
}  // namespace Hwinfo_ns

// The event codes: the defines CONFIGACTIONEVENT.CACLICK and so on of the database.
constexpr std::uint8_t HWCA_EVENT_CLICK = 1;
constexpr std::uint8_t HWCA_EVENT_CHANGE = 2;
constexpr std::uint8_t HWCA_EVENT_SELECT = 3;
constexpr std::uint8_t HWCA_EVENT_INIT = 4;

class IHWConfigControlAction {
 public:
  // False when no control is attached or no behaviour of the event has a holding condition.
  virtual bool Fire(std::uint8_t event) = 0;
  // The first behaviour of the event whose condition evaluates to exactly 1, by its position.
  virtual bool FindBehavior(std::uint8_t event, std::int32_t& index) = 0;
  // Evaluates the behaviour's statement; true when the result is not 0.
  virtual bool DoAction(std::int32_t index) = 0;
  virtual void SetContext(Bo_ns::IQRBClass* context) = 0;
  // Null when the context object no longer exists.
  virtual Bo_ns::IQRBClass* GetContext() = 0;
  virtual void SetActionLinkName(const std::wstring& name) = 0;
  virtual std::wstring GetActionLinkName() = 0;
  virtual void FillControl(Hwinfo_ns::IQRBConfigurableControl* control) = 0;
  virtual void Attach(Hwinfo_ns::IQRBConfigurableControl* control) = 0;
  // Forgets the control and the context, then lets the control release the action.
  virtual void Detach() = 0;
  virtual Hwinfo_ns::IQRBConfigurableControl* GetControl() = 0;
  virtual std::int32_t FillListFromKeyword(const std::wstring& keyword,
                                           Bo_ns::TObjectsList* list) = 0;
  virtual std::int32_t FillListForEvent(std::uint8_t event, Bo_ns::TObjectsList* list,
                                        Bo_ns::IQRBClass* context) = 0;
  virtual std::wstring GetDataSource() = 0;
  // Writes into a published property of the attached control; always 1.
  virtual std::int32_t SetControlValue(const std::wstring& identifier, std::int32_t& value) = 0;
  virtual Hwinfo_ns::IHWInfo* GetInfo() = 0;

 protected:
  ~IHWConfigControlAction() = default;
};

namespace Hwinfo_ns {

class IHWConfigControlActions {
 public:
  virtual Bo_ns::IBOBaseVector* GetObjectVector() = 0;
  virtual Bo_ns::IBOBaseVector* GetObjectVectorConst() = 0;
  // Adds one behaviour to the action of the link, making the action when it is missing.
  virtual IHWConfigControlAction* AddAction(const std::wstring& link, const std::wstring& event,
                                            const std::wstring& condition,
                                            const std::wstring& action,
                                            const std::wstring& dataSource) = 0;
  virtual IHWConfigControlAction* GetAction(const std::wstring& link) = 0;
  virtual bool HasAction(const std::wstring& link) = 0;

 protected:
  ~IHWConfigControlActions() = default;
};

// A control of the program's own control set (check box, combo box, edit, small integer
// control) or an editor frame that an action can steer.
class IQRBConfigurableControl {
 public:
  // Stores the action that serves the control (not owned).
  virtual void SetConfigObject(IHWConfigControlAction* action) = 0;
  // Calls the stored action's Detach and forgets it.
  virtual void ReleaseConfigObject() = 0;
  // Asks the stored action to fill the control.
  virtual void GetConfigValue() = 0;
  // A choice control shows the entries as its items and selects the one of its value.
  virtual void SetConfigValue(Bo_ns::TObjectsList* list) = 0;
  // The control's component with its name and published properties; may be null.
  virtual Platform::PublishedComponent* GetControlObject() = 0;
  virtual void SetActionLinkName(const std::wstring& name) = 0;
  virtual std::wstring GetActionLinkName() = 0;
  virtual void SetActionProperty(const std::wstring& name) = 0;
  virtual std::wstring GetActionProperty() = 0;
  virtual std::int32_t GetValue() = 0;
  virtual void SetValue(std::int32_t value) = 0;

 protected:
  ~IQRBConfigurableControl() = default;
};

}  // namespace Hwinfo_ns

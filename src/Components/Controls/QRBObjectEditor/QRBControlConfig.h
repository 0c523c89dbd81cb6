#pragma once
// What the object editor offers the configurable controls: the configuration object that binds
// a control to a property of its data object, and the parameter descriptions of the plain value
// types, one per type.
#include <cstdint>
#include <typeinfo>

namespace Bo_ns {
class IQRBClass;
class TQRBPropertyInfoTypesEx;
}  // namespace Bo_ns

namespace Qrb_ctrls {
class IQRBConfigurableControl;
}

namespace Qrbobjedit {

// Event codes of NotifyControlEvent.
inline constexpr std::int32_t kControlEventClick = 1;
inline constexpr std::int32_t kControlEventChange = 2;

class IQRBControlConfigObject {
 public:
  // After the control's own handling of a click (1) or a change (2).
  virtual void NotifyControlEvent(std::int32_t eventCode) = 0;
  // The bound object; the controls use it when it is a property manager.
  virtual Bo_ns::IQRBClass* GetDataObject() = 0;
  // May call the control's SetConfigValue or SetValue.
  virtual void ConfigureControl(Qrb_ctrls::IQRBConfigurableControl* control) = 0;
  // Takes the control back; the answer is what the control's ReleaseConfigObject returns.
  virtual Qrb_ctrls::IQRBConfigurableControl* ReleaseControl(Qrb_ctrls::IQRBConfigurableControl* control) = 0;

 protected:
  ~IQRBControlConfigObject() = default;
};

struct TParamDesc4Type {
  const std::type_info* type = nullptr;
  Bo_ns::TQRBPropertyInfoTypesEx* description = nullptr;
};

// Appends the description for the type; false (and nothing changes) when the type has one.
bool RegisterParamDesc4Type(Bo_ns::TQRBPropertyInfoTypesEx* description, const std::type_info& type);
// The description registered for the type, null when none.
Bo_ns::TQRBPropertyInfoTypesEx* FindParamDesc4Type(const std::type_info& type);
std::size_t CountParamDesc4Types();

}  // namespace Qrbobjedit

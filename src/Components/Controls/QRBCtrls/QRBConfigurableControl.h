#pragma once
// A control whose value is bound to a property of a model object: a configuration object of
// the object editor attaches itself, is told of the user's clicks and changes, and fills or
// reads the control. The control carries the two texts that say what to bind: the action link
// name and the action property (the property's name in the data object).
#include <QWidget>
#include <cstdint>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBControlConfig.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/PropertyManager.h"

namespace Qrb_ctrls {

class IQRBConfigurableControl {
 public:
  // Returns the control.
  virtual IQRBConfigurableControl* SetConfigObject(Qrbobjedit::IQRBControlConfigObject* configObject) = 0;
  // Hands the control back to its configuration object and forgets it; null without one.
  virtual IQRBConfigurableControl* ReleaseConfigObject() = 0;
  virtual void GetConfigValue() = 0;
  virtual void SetConfigValue(void* argument) = 0;
  virtual QWidget* GetControlPtr() = 0;
  virtual void SetActionLinkName(const std::wstring& text) = 0;
  virtual std::wstring GetActionLinkName() = 0;
  virtual void SetActionProperty(const std::wstring& text) = 0;
  virtual std::wstring GetActionProperty() = 0;
  virtual std::int32_t GetValue() = 0;
  virtual void SetValue(std::int32_t value) = 0;

 protected:
  ~IQRBConfigurableControl() = default;
};

// The interface on a Qt widget class. GetConfigValue and SetConfigValue go through
// DoGetConfigValue and DoSetConfigValue, which subclasses may change.
template <class TWidget>
class TQRBConfigurable : public TWidget, public IQRBConfigurableControl {
 public:
  explicit TQRBConfigurable(QWidget* owner) : TWidget(owner) {}
  ~TQRBConfigurable() override { TQRBConfigurable::ReleaseConfigObject(); }
  TQRBConfigurable(const TQRBConfigurable&) = delete;
  TQRBConfigurable& operator=(const TQRBConfigurable&) = delete;

  IQRBConfigurableControl* SetConfigObject(Qrbobjedit::IQRBControlConfigObject* configObject) override {
    configObject_ = configObject;
    return this;
  }
  IQRBConfigurableControl* ReleaseConfigObject() override {
    Qrbobjedit::IQRBControlConfigObject* configObject = configObject_;
    if (!configObject) return nullptr;
    IQRBConfigurableControl* answer = configObject->ReleaseControl(this);
    configObject_ = nullptr;
    return answer;
  }
  void GetConfigValue() final { DoGetConfigValue(); }
  void SetConfigValue(void* argument) final { DoSetConfigValue(argument); }
  QWidget* GetControlPtr() override { return this; }
  void SetActionLinkName(const std::wstring& text) override { actionLinkName_ = text; }
  std::wstring GetActionLinkName() override { return actionLinkName_; }
  void SetActionProperty(const std::wstring& text) override { actionProperty_ = text; }
  std::wstring GetActionProperty() override { return actionProperty_; }
  Qrbobjedit::IQRBControlConfigObject* GetConfigObject() const { return configObject_; }

 protected:
  virtual void DoGetConfigValue() {
    if (configObject_) configObject_->ConfigureControl(this);
  }
  virtual void DoSetConfigValue(void*) {}
  void NotifyConfigObject(std::int32_t eventCode) {
    if (configObject_) configObject_->NotifyControlEvent(eventCode);
  }
  // The data object as a property manager, null when it is none or there is no configuration object.
  Bo_ns::IQRBPropertyManager* DataPropertyManager() const {
    if (!configObject_) return nullptr;
    Bo_ns::IQRBClass* data = configObject_->GetDataObject();
    return data ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(data) : nullptr;
  }

 private:
  std::wstring actionLinkName_;
  std::wstring actionProperty_;
  Qrbobjedit::IQRBControlConfigObject* configObject_ = nullptr;
};

// An action that keeps control of its widgets' enabled state while it has an update handler.
class IQRBControlAction {
 public:
  virtual bool HasUpdateHandler() const = 0;

 protected:
  ~IQRBControlAction() = default;
};

// Enables or disables the widget and, in child order, all its child widgets. A tool button
// whose action has an update handler keeps its own state; its children are still visited.
// (On screen Qt still shows a child of a disabled widget disabled.)
void SetControlsEnabled(QObject* control, bool enabled);

}  // namespace Qrb_ctrls

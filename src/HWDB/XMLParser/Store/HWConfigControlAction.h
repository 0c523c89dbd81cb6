#pragma once
// Configuration control actions: all CONFIGACTION elements of one link name make one action,
// each element one behaviour (event, condition, statement, data source) of it. An action fills
// the control attached to it and runs the statement of the first behaviour of an event whose
// condition holds; "$CONTROL." in a text addresses the control's published properties.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/HWConfigControlIntf.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/VarString2.h"

namespace Hwinfo_ns {

class THWConfigControlActionBehavior : public THWInfo {
 public:
  explicit THWConfigControlActionBehavior(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override {
    return L"Hwinfo_ns::THWConfigControlActionBehavior";
  }
  // "ConfigControlActionBehavior" and the block ID.
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  std::uint32_t FEventType = 0;
  Bo_ns::TBVarString2 FConditionStr;
  Bo_ns::TBVarString2 FActionStatement;
  Bo_ns::TBVarString2 FDataSourceStr;
};

class THWConfigControlAction : public THWInfo, public IHWConfigControlAction {
 public:
  explicit THWConfigControlAction(Bo_ns::IBlockObject* parent);
  ~THWConfigControlAction() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWConfigControlAction"; }
  // "ConfigAction with <link name>"
  std::wstring GetClassName() override;
  // Names read against the action are the attached control's published properties.
  TConstValue GetDefine(std::uint32_t id) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  std::wstring GetObjectName() { return GetUniqueName(); }
  std::wstring GetTypeName() { return L"Hwinfo_ns::THWConfigControlAction"; }

  // IHWConfigControlAction
  bool Fire(std::uint8_t event) override;
  bool FindBehavior(std::uint8_t event, std::int32_t& index) override;
  bool DoAction(std::int32_t index) override;
  void SetContext(Bo_ns::IQRBClass* context) override;
  Bo_ns::IQRBClass* GetContext() override;
  void SetActionLinkName(const std::wstring& name) override { FActionLinkName.SetText(name); }
  std::wstring GetActionLinkName() override { return FActionLinkName.GetText(); }
  void FillControl(IQRBConfigurableControl* control) override;
  void Attach(IQRBConfigurableControl* control) override;
  void Detach() override;
  IQRBConfigurableControl* GetControl() override { return control_; }
  std::int32_t FillListFromKeyword(const std::wstring& keyword, Bo_ns::TObjectsList* list) override;
  std::int32_t FillListForEvent(std::uint8_t event, Bo_ns::TObjectsList* list,
                                Bo_ns::IQRBClass* context) override;
  std::wstring GetDataSource() override;
  std::int32_t SetControlValue(const std::wstring& identifier, std::int32_t& value) override;
  IHWInfo* GetInfo() override { return this; }

  // The value of the component's published property of that name (its part after the last
  // "."): an integer as it is, an enumeration as the define of its value name, else -1.
  std::int32_t GetControlValue(Platform::PublishedComponent* component, const std::wstring& name);
  // Appends a behaviour with the upper-cased texts.
  THWConfigControlActionBehavior* AddBehavior(std::uint32_t event, const std::wstring& condition,
                                              const std::wstring& statement,
                                              const std::wstring& dataSource);
  THWDBObjectVector& GetBehaviors() { return behaviors_; }

  Bo_ns::TBVarString2 FActionLinkName;

 private:
  THWConfigControlActionBehavior* BehaviorAt(std::uint32_t index);
  // Evaluates a condition or statement; "$CONTROL." makes the action the evaluation object.
  std::int32_t EvaluateText(const std::wstring& text);
  std::wstring ComponentName();

  IQRBConfigurableControl* control_ = nullptr;
  Bo_ns::IQRBClass* context_ = nullptr;
  // The context's block object, taken while it was alive, to test that it still is.
  Bo_ns::IBlockObject* contextObject_ = nullptr;
  THWDBObjectVector behaviors_;
};

class THWConfigControlActions : public THWDBObjectVector, public IHWConfigControlActions {
 public:
  explicit THWConfigControlActions(Bo_ns::IBlockObject* parent);
  ~THWConfigControlActions() override;

  Bo_ns::IBOBaseVector* GetObjectVector() override { return this; }
  Bo_ns::IBOBaseVector* GetObjectVectorConst() override { return this; }
  IHWConfigControlAction* AddAction(const std::wstring& link, const std::wstring& event,
                                    const std::wstring& condition, const std::wstring& action,
                                    const std::wstring& dataSource) override;
  IHWConfigControlAction* GetAction(const std::wstring& link) override;
  bool HasAction(const std::wstring& link) override { return GetAction(link) != nullptr; }
};

}  // namespace Hwinfo_ns

#pragma once
// A flat fixture of value elements for the selection and parameter tests: elements that clone
// (so that owned entries hold copies matched back by IsSameObject), carry properties and count
// how many of them live, and a controller that lists them, records what it deselects and runs
// the set-property action through each element's property manager.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"

namespace QrbTest {

inline int& LiveValueItems() {
  static int live = 0;
  return live;
}

inline Bo_ns::TQRBPropertyInfoTypesEx& GainDescription() {
  static Bo_ns::TQRBPropertyInfoTypesEx description(L"Gain", &Bo_ns::ttypInt32, &Bo_ns::tstorValue,
                                                    &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  return description;
}

// Parameter descriptions of the plain types the object-editor tests use; the program registers
// the full set with its controls.
inline void RegisterTestParamTypes() {
  using Bo_ns::TQRBPropertyInfoTypesEx;
  // Text parameters hold a string object that the class broker makes.
  Bo_ns::RegisterVarString2Class(*Bo_ns::GetQRBClassBroker());
  static TQRBPropertyInfoTypesEx boolType(L"Bool", &Bo_ns::ttypBool, &Bo_ns::tstorValue,
                                          &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  static TQRBPropertyInfoTypesEx intType(L"Int", &Bo_ns::ttypInt32, &Bo_ns::tstorValue,
                                         &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  static TQRBPropertyInfoTypesEx uintType(L"UInt", &Bo_ns::ttypUInt32, &Bo_ns::tstorValue,
                                          &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  static TQRBPropertyInfoTypesEx byteType(L"Byte", &Bo_ns::ttypUInt8, &Bo_ns::tstorValue,
                                          &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  static TQRBPropertyInfoTypesEx textType(L"String", &Bo_ns::ttypString32767, &Bo_ns::tstorValue,
                                          &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  Qrbobjedit::RegisterParamType(typeid(bool), &boolType);
  Qrbobjedit::RegisterParamType(typeid(std::int32_t), &intType);
  Qrbobjedit::RegisterParamType(typeid(std::uint32_t), &uintType);
  Qrbobjedit::RegisterParamType(typeid(std::uint8_t), &byteType);
  Qrbobjedit::RegisterParamType(typeid(std::wstring), &textType);
  Qrbobjedit::RegisterParamType(typeid(const wchar_t*), &textType);
}

// A named value with one property "Gain"; copies are the same object by name.
class TECValueItem : public Bo_ns::IQRBClass,
                     public Bo_ns::TQRBEditObject,
                     public Bo_ns::TQRBPropertyManager {
 public:
  explicit TECValueItem(const std::wstring& itemName, std::int32_t gain = 0)
      : Bo_ns::IQRBClass(static_cast<Bo_ns::TQRBClassInfo*>(nullptr)),
        Bo_ns::TQRBPropertyManager(nullptr),
        name(itemName) {
    ++LiveValueItems();
    AddProperties(&GainDescription(), 1, Bo_ns::PROP_GROUP_FIXED_NAME);
    SetPropertyInt32(L"Gain", gain);
  }
  ~TECValueItem() override { --LiveValueItems(); }
  Bo_ns::IQRBClass* Clone() override {
    return new TECValueItem(name, GetPropertyInt32(L"Gain"));
  }
  bool Assign(Bo_ns::IQRBClass* other) override {
    auto* item = dynamic_cast<TECValueItem*>(other);
    if (!item) return false;
    name = item->name;
    return true;
  }
  bool IsValueType() override { return true; }
  std::wstring GetName() override { return name; }
  bool SetLabel(const std::wstring& label) override {
    name = label;
    return true;
  }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override {
    return Assign(dynamic_cast<Bo_ns::IQRBClass*>(other));
  }
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override {
    auto* item = dynamic_cast<TECValueItem*>(other);
    return item && item->name == name;
  }

  std::wstring name;
};

// Lists its items flat; the context is any block object.
class TECValueController : public TECTestController {
 public:
  TECValueController() { typeID = 0x7E570002; }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, std::uint16_t level) override {
    ++fills;
    if (level != 0) return;
    for (auto& item : *items) list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(item.get())));
  }
  bool DoDeselectElement(Bo_ns::IQRBEditObject*& element) override {
    deselected.push_back(element ? element->GetName() : L"<null>");
    if (onDeselect) onDeselect();
    return true;
  }
  std::wstring GetElementPropertyText(std::uint32_t index, const std::wstring& name) override {
    textsAsked.push_back(index);
    return TECTestController::GetElementPropertyText(index, name);
  }
  // Action 58 through each source object's property manager; "ResProperty" says whether the
  // value changed.
  bool ExecuteAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* params) override {
    executed.push_back(actionID);
    if (actionID != 58 || !params) return false;
    const std::wstring name = params->GetParamStr(L"PropertyName");
    const Bo_ns::TQRBPropertyData value = params->GetParamData(L"PropertyValue");
    std::int32_t changed = 0;
    Bo_ns::TObjectsList& sources = params->SrcObjects();
    for (auto it = sources.Begin(); it != sources.End(); ++it) {
      auto* item = dynamic_cast<TECValueItem*>(it->TryGetEditObject());
      if (!item) continue;
      const std::int32_t before = item->GetPropertyInt32(name);
      if (item->SetPropertyValue(name.c_str(), value) == 1 && item->GetPropertyInt32(name) != before)
        changed = 1;
    }
    params->SetParam(L"ResProperty", changed);
    return true;
  }

  std::vector<std::unique_ptr<TECValueItem>>* items = nullptr;
  std::vector<std::wstring> deselected;
  std::vector<std::uint32_t> executed;
  std::vector<std::uint32_t> textsAsked;
  std::function<void()> onDeselect;
};

// Items A, B and C listed by a controller in cmEdit, nothing selected, a slave that takes
// selection and GUI updates, and the multi-select reports counted.
struct TECValueFixture {
  TECValueFixture() {
    for (const wchar_t* name : {L"A", L"B", L"C"}) items.push_back(std::make_unique<TECValueItem>(name));
    controller.items = &items;
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(&root, false, nullptr);
    controller.ClearSelection(false);
    slave.reasons = Qrbobjedit::surSelection | Qrbobjedit::surGUIUpdate;
    controller.AddSlave(&slave);
    controller.FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ++reports; };
  }
  ~TECValueFixture() {
    controller.FOnMultiSelect = nullptr;
    controller.RemoveSlave(&slave);
  }
  TECValueItem* Item(std::size_t i) { return items[i].get(); }
  std::vector<std::wstring> Selected() {
    std::vector<std::wstring> names;
    Bo_ns::TObjectsList& list = controller.GetCurrentSelectionList();
    for (auto it = list.BeginConst(); it != list.EndConst(); ++it) {
      Bo_ns::IQRBEditObject* object = it->TryGetEditObject();
      names.push_back(object ? object->GetName() : L"<null>");
    }
    return names;
  }

  TECRoot root;
  std::vector<std::unique_ptr<TECValueItem>> items;
  TECValueController controller;
  TECRecordingSlave slave;
  int reports = 0;
};

}  // namespace QrbTest

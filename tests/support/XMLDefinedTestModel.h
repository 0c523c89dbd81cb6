/*
 * Lets a test drive an XML-defined property set without a real definition source. MakeDef,
 * MakeGroup and AddClass fill the provider's buffer; an XMLOwner reaches it through
 * GetXMLDefBuffer and answers the set's questions about conditions, scripts and reloads itself,
 * keeping a record of the calls. An XMLDefinedScope has to exist before definitions are made,
 * because MakeDef looks up data types in the class broker at once. The provider must outlive each
 * owner that points to it.
 */
#pragma once
// A small owner of an XML-defined property set: a block object that is its own property
// manager, with a fake definition provider, class definitions built in code, and conditions
// of the form "NAME=NUMBER" answered from the owner's own properties.
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/XMLClassDef.h"
#include "QRBData/XMLDefined.h"
#include "support/TestObjects.h"

namespace QrbTest {

class FakeDefinitionProvider : public Bo_ns::IQRBXMLDefinitionProvider {
 public:
  Bo_ns::IXMLClass* GetXMLClass(const std::wstring&) override { return nullptr; }
  // Clearing available makes the provider answer null while the buffer keeps its definitions, so a
  // test can take them away and give them back.
  Bo_ns::TGlobalDefBuffer* GetXMLDefBuffer() override { return available ? &buffer : nullptr; }
  std::int32_t ListGUIFrameControls(const std::wstring&, const std::wstring&,
                                    Bo_ns::TObjectsList*) override {
    return 0;
  }
  std::uint32_t GetGUIFrameHash(const std::wstring&, const std::wstring&) override { return 0; }
  std::wstring GetGUIFrameLabel(const std::wstring&, const std::wstring& frame) override {
    return frame;
  }

  Bo_ns::TGlobalDefBuffer buffer;
  bool available = true;
};

// Records every script the expression evaluator is asked for, with its context.
class RecordingEvaluator : public Bo_ns::IQRBExpressionEvaluator {
 public:
  // Installs itself and keeps the evaluator it displaced, which the destructor puts back. Nested
  // instances must therefore end in reverse order of creation, or a stale pointer is reinstalled.
  RecordingEvaluator() : previous_(Bo_ns::SetExpressionEvaluator(this)) {}
  ~RecordingEvaluator() { Bo_ns::SetExpressionEvaluator(previous_); }
  bool EvaluateInt(const std::wstring& expression, Bo_ns::IBlockObject* context,
                   std::int32_t& result) override {
    scripts.push_back(expression);
    contexts.push_back(context);
    // Every script succeeds with 1, whatever its text; scripts and contexts grow together, so
    // equal indexes belong to the same call.
    result = 1;
    return true;
  }
  std::vector<std::wstring> scripts;
  std::vector<Bo_ns::IBlockObject*> contexts;

 private:
  Bo_ns::IQRBExpressionEvaluator* previous_;
};

struct ScriptCall {
  std::wstring property;
  int kind;
  std::wstring script;
};

class XMLOwner : public Bo_ns::TBlockObject,
                 public Bo_ns::TQRBPropertyManager,
                 public Bo_ns::TQRBXMLDefined {
 public:
  explicit XMLOwner(FakeDefinitionProvider* provider)
      : Bo_ns::TBlockObject(nullptr, 0, false, 0),
        Bo_ns::TQRBPropertyManager(nullptr),
        provider_(provider) {}
  // Bases are destroyed in reverse order, so TQRBXMLDefined would be gone before
  // TQRBPropertyManager. Emptying the set here runs while both are whole.
  ~XMLOwner() override { RemoveAllProperties(); }

  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::XMLOwner"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    ++ioCalls;
    // The definition data goes ahead of the properties, and the trailing child after them. The
    // same sequence serves both directions, so a reading owner should have the same options set as
    // the writing one.
    if (streamDataPart) {
      Bo_ns::IBlockObject* data = GetXMLDefdData();
      filter->DoIONamedBO(L"XMLDefd", &data, Bo_ns::XMLDEF_DATA_BLOCK_ID);
    }
    DoIOProperties(filter, this);
    if (trailingChild) filter->DoIONamedBO(L"&Tail", &trailingChild, trailingChild->GetID());
  }

  Bo_ns::IQRBXMLDefinitionProvider* GetXMLDefBuffer() override { return provider_; }
  // When set, streamed as a child block after the property set.
  Bo_ns::IBlockObject* trailingChild = nullptr;
  // "" holds; "NAME=N" holds when the owner has NAME with the value N; "NAME!=N" when it has
  // not.
  bool CheckExpression(const std::wstring& text) override {
    ++checks;
    if (text.empty()) return true;
    const std::size_t eq = text.find(L'=');
    if (eq == std::wstring::npos) return false;
    // For "MODE!=3" the '=' is at 5 and text[4] is '!', so the name is the first 4 characters,
    // "MODE", and the number is 3. The test eq > 0 keeps a text that starts with '=' from reading
    // before its beginning.
    const bool negated = eq > 0 && text[eq - 1] == L'!';
    const std::wstring name = text.substr(0, negated ? eq - 1 : eq);
    const auto wanted = static_cast<std::int32_t>(std::wcstol(text.c_str() + eq + 1, nullptr, 10));
    // The property is looked up first, so a missing one counts as not equal and its value is never
    // fetched: "MODE=3" then fails and "MODE!=3" holds. A text without digits after '=' compares
    // with 0.
    const bool equal = GetProperty(name.c_str(), false) && GetPropertyInt32(name) == wanted;
    return negated ? !equal : equal;
  }
  Bo_ns::IQRBPropertyManager* GetPropertyManager() override { return this; }
  Bo_ns::IBlockObject* GetProjectItem() override { return nullptr; }
  bool RunScript(Bo_ns::IQRBProperty* property, int kind, const std::wstring& script,
                 const Bo_ns::TQRBPropertyData&, const Bo_ns::TQRBPropertyData&) override {
    // A call without a property is recorded under an empty name. The value returned is the test's
    // choice in runsScripts, not a result of the script.
    scriptCalls.push_back({property ? property->GetDescription().GetName() : L"", kind, script});
    return runsScripts;
  }
  void ReloadClassDef() override {
    ++reloads;
    if (!nextClassName.empty()) {
      // The name is copied and cleared before the switch, so it works once, and a reload arriving
      // from inside SetClassDefName takes the ordinary path below instead of switching again.
      std::wstring name = nextClassName;
      nextClassName.clear();
      SetClassDefName(name);
      return;
    }
    Bo_ns::TQRBXMLDefined::ReloadClassDef();
  }
  std::uint32_t DoIOGroup(Bo_ns::TBlockFilter* filter, Bo_ns::TXMLPropGroup* group,
                          bool unused) override {
    // Recorded before the base streams the group, so the list shows the order in which groups were
    // started. The group must not be null.
    groupsStreamed.push_back(group->groupID);
    return Bo_ns::TQRBXMLDefined::DoIOGroup(filter, group, unused);
  }

  // Code-declared properties stay when the XML-defined set changes.
  Bo_ns::IQRBProperty* AddFixed(const wchar_t* name, Bo_ns::ttyp& type) {
    Bo_ns::TQRBPropertyInfoTypesEx description(name, &type, &Bo_ns::tstorValue,
                                               &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
    return AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  std::uint32_t Value(const wchar_t* name) { return GetPropertyUInt32(name); }
  bool Has(const wchar_t* name) { return GetProperty(name, false) != nullptr; }

  int checks = 0;
  int reloads = 0;
  int ioCalls = 0;
  bool runsScripts = true;
  bool streamDataPart = false;
  std::wstring nextClassName;
  std::vector<ScriptCall> scriptCalls;
  std::vector<std::uint32_t> groupsStreamed;

 private:
  // The properties call back into the set part while they go; they go before it does.
  void RemoveAllProperties() {
    while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  }
  // Not owned: the destructor leaves it alone.
  FakeDefinitionProvider* provider_;
};

// Builds definitions as the hardware database does: names upper-cased, derived flags set.
struct DefFields {
  const wchar_t* name;
  const wchar_t* type;
  std::uint32_t uniqueID;
  const wchar_t* condition = L"";
  std::uint16_t flags = 0;
  std::uint16_t index = 0;
  const wchar_t* storage = L"";
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  Bo_ns::IQRBPropertyManager* settings = nullptr;
  const wchar_t* afterInit = L"";
  const wchar_t* beforeChange = L"";
  const wchar_t* afterChange = L"";
};

// Returns a new definition that the caller must hand on or delete. Texts are copied as given, with
// no change of case here, so names have to be passed in the spelling the lookup expects.
inline Bo_ns::TXMLPropDef* MakeDef(const DefFields& fields) {
  auto* def = new Bo_ns::TXMLPropDef;
  def->name = fields.name;
  def->condition = fields.condition;
  def->storage = fields.storage;
  def->afterInit = fields.afterInit;
  def->beforeChange = fields.beforeChange;
  def->afterChange = fields.afterChange;
  def->settings = fields.settings;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  // Resolved now, not at first use: a type registered later does not reach this definition, and
  // without a broker the type stays null.
  def->dataType = broker ? broker->FindTypeDef(fields.type) : nullptr;
  def->uniqueID = fields.uniqueID;
  def->ownStorage = def->storage.empty();
  // Offset and size count only with a named storage. With storage empty, an offset of 4 and a size
  // of 2 both become 0.
  def->offset = def->ownStorage ? 0 : fields.offset;
  def->size = def->ownStorage ? 0 : fields.size;
  def->flags = fields.flags;
  def->index = fields.index;
  def->noCondition = def->condition.empty();
  // One script is enough to set this, as is the XMLPROP_OWN_EVENTS flag without any script.
  def->hasEvents = (fields.flags & Bo_ns::XMLPROP_OWN_EVENTS) || !def->afterInit.empty() ||
                   !def->beforeChange.empty() || !def->afterChange.empty();
  return def;
}

inline Bo_ns::TXMLPropGroup* MakeGroup(std::uint16_t id, const wchar_t* name, std::uint32_t options,
                                       std::initializer_list<DefFields> defs,
                                       const wchar_t* elementClass = L"",
                                       const wchar_t* elementName = L"") {
  auto* group = new Bo_ns::TXMLPropGroup;
  group->groupID = id;
  group->name = name;
  group->options = options;
  group->elementClass = elementClass;
  group->elementName = elementName;
  group->properties.reserve(defs.size());
  // Definitions keep the order of the list.
  for (const DefFields& fields : defs) group->properties.push_back(MakeDef(fields));
  return group;
}

inline Bo_ns::TXMLClassDef& AddClass(FakeDefinitionProvider& provider, const wchar_t* name,
                                     std::initializer_list<Bo_ns::TXMLPropGroup*> groups) {
  Bo_ns::TXMLClassDef& def = provider.buffer[name];
  // Calling again with the same name replaces the earlier groups instead of adding to them.
  def.ClearGroups();
  for (Bo_ns::TXMLPropGroup* group : groups) def.groups.emplace_back(group->groupID, group);
  return def;
}

// The class broker with the plain number types, for the test's lifetime.
struct XMLDefinedScope {
  // The framework member is built before this body runs, although it is declared below, so its
  // setup comes before the broker is looked up and dereferenced.
  XMLDefinedScope() { Bo_ns::RegisterNativeTypeDefs(*Bo_ns::FindQRBClassBroker()); }
  QrbTest::TFrameworkScope framework;
};

// A settings object whose "Value" gives a data type its default.
class DefaultSettings : public Bo_ns::TQRBPropertyManager {
 public:
  explicit DefaultSettings(std::uint32_t value) : Bo_ns::TQRBPropertyManager(nullptr) {
    Bo_ns::TQRBPropertyInfoTypesEx description(L"VALUE", &Bo_ns::ttypUInt32, &Bo_ns::tstorValue,
                                               &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
    // The property has to be added before its value can be set by name.
    AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
    SetPropertyUInt32(L"VALUE", value);
  }
};

}  // namespace QrbTest

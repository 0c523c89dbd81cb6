/*
 * Connects configurable controls with actions read from the XML source. An action is found by its
 * link name and holds behaviors, each with an event, a condition, a statement and a data source.
 * THWInfoRoot links a control to its action; when the control fires an event, the first behavior
 * whose event and condition match has its statement evaluated. A data source is a keyword from
 * which a list of choices is built. The database's methods at the end forward to the active data
 * set and do nothing without one.
 */
#include "HWDB/XMLParser/Store/HWConfigControlAction.h"

#include <libxml/tree.h>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/PublishedProperties.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

// The same number as HWI_NO_VALUE: an evaluation that yields no value must not count as a
// condition that holds.
constexpr std::int32_t kInvalidResult = 0x7FFFFFFF;
// Written in capitals because AddBehavior stores its texts in capitals; the search in EvaluateText
// is case-sensitive.
const std::wstring kControlWord = L"$CONTROL";

auto& ActionLog() { return Qrbinfo_ns::InfoFormatter(); }

// A condition of FillListForEvent and GetDataSource selects with every value but 0 and invalid.
bool Holds(std::int32_t value) { return value != 0 && value != kInvalidResult; }

// The property name of an identifier: no leading '$', only the part after the last ".".
std::wstring PublishedName(const std::wstring& identifier) {
  const std::wstring name = StripDollars(identifier);
  const std::size_t dot = name.rfind(L'.');
  // For example A.B.WIDTH has its last dot at index 3, so the name is WIDTH.
  return dot == std::wstring::npos ? name : name.substr(dot + 1);
}

}  // namespace

// ---- THWConfigControlActionBehavior

THWConfigControlActionBehavior::THWConfigControlActionBehavior(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0), FConditionStr(this), FActionStatement(this), FDataSourceStr(this) {}

std::wstring THWConfigControlActionBehavior::GetClassName() {
  return Platform::FormatW(L"ConfigControlActionBehavior%u", GetID());
}

// The filter gets the address of each member, so the same routine can serve for reading as well as
// writing.
void THWConfigControlActionBehavior::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOUInt32(L"FEventType", &FEventType);
  f->DoIOValue(L"FConditionStr", &FConditionStr);
  f->DoIOValue(L"FActionStatement", &FActionStatement);
  f->DoIOValue(L"FDataSourceStr", &FDataSourceStr);
  EndIO(f);
}

// ---- THWConfigControlAction

THWConfigControlAction::THWConfigControlAction(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      FActionLinkName(this),
      behaviors_(&ClassID_THWConfigControlActionBehavior, this, 2, L"CCActionBehaviors") {}

THWConfigControlAction::~THWConfigControlAction() {
  // A control still attached must not keep an action that is gone.
  Detach();
  // The behaviors are cleared while their parent action still exists, and without change
  // notifications.
  behaviors_.ClearWithoutNotify();
}

std::wstring THWConfigControlAction::GetClassName() {
  return Platform::FormatW(L"ConfigAction with %s", FActionLinkName.GetText().c_str());
}

void THWConfigControlAction::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOValue(L"FActionLinkName", &FActionLinkName);
  EndIO(f);
  // The behaviors are a named child list, separate from the action's own values, and a filter can
  // ask to leave such lists out.
  if (!(filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)) {
    Bo_ns::IBlockObject* list = &behaviors_;
    filter->DoIONamedBO(L"&CCABs", &list, 2);
  }
}

THWConfigControlActionBehavior* THWConfigControlAction::BehaviorAt(std::uint32_t index) {
  return dynamic_cast<THWConfigControlActionBehavior*>(behaviors_.GetInfoAt(index));
}

// Adds a behavior without looking for an equal one; order matters, as every search takes the first
// match. All texts are stored in capitals, so names in them compare independently of the source's
// spelling.
THWConfigControlActionBehavior* THWConfigControlAction::AddBehavior(
    std::uint32_t event, const std::wstring& condition, const std::wstring& statement,
    const std::wstring& dataSource) {
  auto* behavior = dynamic_cast<THWConfigControlActionBehavior*>(behaviors_.InsertNewInfo(-1));
  if (!behavior) return nullptr;
  behavior->FEventType = event;
  behavior->FConditionStr.SetText(Platform::ToUpper(condition));
  behavior->FActionStatement.SetText(Platform::ToUpper(statement));
  behavior->FDataSourceStr.SetText(Platform::ToUpper(dataSource));
  return behavior;
}

std::wstring THWConfigControlAction::ComponentName() {
  Platform::PublishedComponent* component = control_ ? control_->GetControlObject() : nullptr;
  return component ? component->GetComponentName() : std::wstring();
}

// The block object view of the context is kept beside it, because GetContext can check only block
// objects for being alive. It is null for a context that is no block object.
void THWConfigControlAction::SetContext(Bo_ns::IQRBClass* context) {
  context_ = context;
  contextObject_ = dynamic_cast<Bo_ns::IBlockObject*>(context);
}

// Returns the linked context, or null once its block object is gone. IsBlockObject has to come
// before the cast, since the cast reads the object and must not touch one that no longer exists. A
// context that is no block object is returned as stored.
Bo_ns::IQRBClass* THWConfigControlAction::GetContext() {
  // A block object that went since it was linked is no context any more.
  if (contextObject_ &&
      !(Bo_ns::IBlockObject::IsBlockObject(contextObject_, "THWConfigControlAction::GetContext") &&
        dynamic_cast<Bo_ns::IQRBClass*>(contextObject_) == context_)) {
    context_ = nullptr;
    contextObject_ = nullptr;
  }
  return context_;
}

// Evaluates a condition or statement against the context, or against this action if the text
// mentions the control. One mention is enough to switch the object for the whole text, so its
// other names are then resolved through the action too.
std::int32_t THWConfigControlAction::EvaluateText(const std::wstring& source) {
  std::wstring text = source;
  Bo_ns::IQRBClass* object = GetContext();
  // "$CONTROL.VALUE" becomes "$VALUE", read and written through the action.
  for (std::size_t at = text.find(kControlWord); at != std::wstring::npos;
       at = text.find(kControlWord)) {
    // Keeps the dollar sign and removes eight characters after it, the word CONTROL and the dot.
    // Each pass shortens the text, so the loop ends.
    text.erase(at + 1, kControlWord.size());
    object = this;
  }
  return TStringParser::Evaluate(object, text, L"", 0);
}

// True only if a control is attached, a behavior matches and its statement gives a non-zero
// result. DoAction runs only after FindBehavior has set the index.
bool THWConfigControlAction::Fire(std::uint8_t event) {
  if (!control_) return false;
  if (control_->GetControlObject())
    ActionLog().PrintMessage(0x20006, L"Control %s fired event= %d", ComponentName().c_str(),
                             static_cast<std::int32_t>(event));
  std::int32_t index = 0;
  return FindBehavior(event, index) && DoAction(index);
}

// The first behavior with this event whose condition evaluates to exactly 1 wins; a result of 2
// does not match here, although Holds would accept it. The index is left unchanged when nothing
// matches.
bool THWConfigControlAction::FindBehavior(std::uint8_t event, std::int32_t& index) {
  const std::uint32_t n = behaviors_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    THWConfigControlActionBehavior* behavior = BehaviorAt(i);
    if (!behavior || behavior->FEventType != event) continue;
    if (EvaluateText(behavior->FConditionStr.GetText()) == 1) {
      index = static_cast<std::int32_t>(i);
      return true;
    }
  }
  return false;
}

// A negative index or a missing behavior gives false. Evaluating the statement is what carries out
// the action, and a result of 0 counts as not done.
bool THWConfigControlAction::DoAction(std::int32_t index) {
  THWConfigControlActionBehavior* behavior =
      index < 0 ? nullptr : BehaviorAt(static_cast<std::uint32_t>(index));
  if (!behavior) return false;
  const std::wstring statement = behavior->FActionStatement.GetText();
  if (control_ && control_->GetControlObject())
    ActionLog().PrintMessage(0x20006, L"Control %s DoAction %s", ComponentName().c_str(),
                             statement.c_str());
  return EvaluateText(statement) != 0;
}

// Answers names that the parser looks up on the action with properties of the attached control.
// The ID is a hash, so the database must turn it back into the text by which the property is
// found. The state is resolved in every case; without a control the value is -1.
TConstValue THWConfigControlAction::GetDefine(std::uint32_t id) {
  IHWInfoDB* db = GetHWDB();
  const std::wstring name = db ? db->GetHashString(id) : std::wstring();
  return TConstValue(GetControlValue(control_ ? control_->GetControlObject() : nullptr, name),
                     CONST_STATE_RESOLVED);
}

std::int32_t THWConfigControlAction::GetControlValue(Platform::PublishedComponent* component,
                                                     const std::wstring& identifier) {
  if (!component) return -1;
  const std::wstring name = PublishedName(identifier);
  switch (component->GetPropertyKind(name)) {
    case Platform::PublishedKind::Integer: return component->GetIntegerProperty(name);
    case Platform::PublishedKind::Enumeration:
      // An enumeration is published as text, so that text is looked up as a define to get a number
      // for the expression.
      return GetDefineByName(component->GetEnumerationProperty(name)).Value;
    default: return -1;
  }
}

// Always returns 1, also when there is no component or the property is of another kind and nothing
// is written.
std::int32_t THWConfigControlAction::SetControlValue(const std::wstring& identifier,
                                                     std::int32_t& value) {
  Platform::PublishedComponent* component = control_ ? control_->GetControlObject() : nullptr;
  if (!component) return 1;
  const std::wstring name = PublishedName(identifier);
  switch (component->GetPropertyKind(name)) {
    case Platform::PublishedKind::Integer: component->SetIntegerProperty(name, value); break;
    case Platform::PublishedKind::Enumeration:
      // An enumeration is written as a truth value: 0 becomes false, and 1 or 5 becomes true.
      component->SetEnumerationProperty(name, value != 0 ? L"true" : L"false");
      break;
    default: break;
  }
  return 1;
}

void THWConfigControlAction::Attach(IQRBConfigurableControl* control) {
  control_ = control;
  // Registers the action again under its unique name.
  SetUniqueName();
  // The control learns of the action last, when the action already knows the control and has its
  // name registered.
  if (control) control->SetConfigObject(this);
}

// The members are cleared before the control is told, so a call back into the action during the
// release finds no control. This also drops the context, which must be set again after a new
// Attach.
void THWConfigControlAction::Detach() {
  IQRBConfigurableControl* control = control_;
  control_ = nullptr;
  context_ = nullptr;
  contextObject_ = nullptr;
  if (control) control->ReleaseConfigObject();
}

// Rebuilds the list from a keyword and returns the number of entries. The list is emptied first,
// so an empty keyword or a missing database leaves it empty rather than with old choices.
std::int32_t THWConfigControlAction::FillListFromKeyword(const std::wstring& keyword,
                                                         Bo_ns::TObjectsList* list) {
  if (!list) return 0;
  list->Clear();
  if (keyword.empty()) return 0;
  IHWInfoDB* db = GetHWDB();
  if (!db) return 0;
  Bo_ns::TObjectsList terms;
  db->ListKeyTerms(keyword, terms, nullptr);
  // The database's keyword lists have priority; objects found by unique name are used only if
  // those give no terms.
  if (terms.Count() == 0) Bo_ns::FillObjectsListByUniqueName(this, &terms, keyword);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    const std::wstring name = terms.GetItemConst(i).GetCaption();
    const std::int32_t value = db->GetDefineByName(name).Value;
    std::wstring caption;
    // A name containing PARTTYPE is taken as a part's define, and its value as the part's ID, so
    // the choice can show the part's mode name.
    if (value != 0 && Platform::ToUpper(name).find(L"PARTTYPE") != std::wstring::npos) {
      if (IHWPartInfo* part = db->GetPartInfo(static_cast<std::uint32_t>(value)))
        caption = part->GetModeName(nullptr);
    }
    // Fallback for other names, for unknown parts and for parts without a mode name. The entry
    // keeps the define's value beside the caption, so a choice can be used by number.
    if (caption.empty()) caption = db->GetText(name);
    list->Add(Bo_ns::TListObject(value, caption, 0));
  }
  return static_cast<std::int32_t>(list->Count());
}

// Fills the list from the first behavior that has this event, a data source and a condition that
// holds. Conditions are evaluated directly on the given context, without the control replacement
// of EvaluateText. If none matches, or the context is null, the result is 0 and the list is not
// touched.
std::int32_t THWConfigControlAction::FillListForEvent(std::uint8_t event, Bo_ns::TObjectsList* list,
                                                      Bo_ns::IQRBClass* context) {
  if (!context) return 0;
  const std::uint32_t n = behaviors_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    THWConfigControlActionBehavior* behavior = BehaviorAt(i);
    if (!behavior || behavior->FEventType != event) continue;
    const std::wstring source = behavior->FDataSourceStr.GetText();
    if (source.empty()) continue;
    if (Holds(TStringParser::Evaluate(context, behavior->FConditionStr.GetText(), L"", 0)))
      return FillListFromKeyword(source, list);
  }
  return 0;
}

// Looks only at behaviors of the init event and returns the first data source whose condition
// holds in the linked context, or an empty text, which FillListFromKeyword answers with an empty
// list.
std::wstring THWConfigControlAction::GetDataSource() {
  const std::uint32_t n = behaviors_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    THWConfigControlActionBehavior* behavior = BehaviorAt(i);
    if (!behavior || behavior->FEventType != HWCA_EVENT_INIT) continue;
    const std::wstring source = behavior->FDataSourceStr.GetText();
    if (!source.empty() &&
        Holds(TStringParser::Evaluate(GetContext(), behavior->FConditionStr.GetText(), L"", 0)))
      return source;
  }
  return std::wstring();
}

// The init event is fired before the choices are handed over, so its statement has run when the
// control receives them. The list is local and valid only during SetConfigValue.
void THWConfigControlAction::FillControl(IQRBConfigurableControl* control) {
  Bo_ns::TObjectsList list;
  FillListFromKeyword(GetDataSource(), &list);
  Fire(HWCA_EVENT_INIT);
  if (control) control->SetConfigValue(&list);
}

// ---- THWConfigControlActions

THWConfigControlActions::THWConfigControlActions(Bo_ns::IBlockObject* parent)
    : THWDBObjectVector(&ClassID_THWConfigControlAction, parent, 5, L"ConfigControlActions") {}

THWConfigControlActions::~THWConfigControlActions() = default;

// The link name is put in capitals before hashing, just as in AddAction; otherwise the same link
// in another spelling would get another ID.
IHWConfigControlAction* THWConfigControlActions::GetAction(const std::wstring& link) {
  return dynamic_cast<THWConfigControlAction*>(GetInfoByID(HWKeyID(Platform::ToUpper(link))));
}

// Actions are shared by link name: a second call with the same link adds a behavior to the
// existing action instead of creating another. Null only if a new action cannot be inserted.
IHWConfigControlAction* THWConfigControlActions::AddAction(const std::wstring& link,
                                                           const std::wstring& event,
                                                           const std::wstring& condition,
                                                           const std::wstring& statement,
                                                           const std::wstring& dataSource) {
  const std::wstring upper = Platform::ToUpper(link);
  const std::uint32_t id = HWKeyID(upper);
  auto* action = dynamic_cast<THWConfigControlAction*>(GetInfoByID(id));
  if (!action) {
    action = dynamic_cast<THWConfigControlAction*>(InsertNewInfo(-1));
    if (!action) return nullptr;
    action->SetID(id, 0);
  }
  std::uint32_t code = 0;
  IHWInfoDB* db = GetHWInfoDB();
  if (IHWInfoRoot* root = action->GetDSRoot()) {
    // The event word is a define of the data set: init is looked up as CONFIGACTIONEVENT.INIT.
    const std::wstring name = Platform::ToUpper(L"ConfigActionEvent." + event);
    const TConstValue define =
        root->GetDefineValueByID(db ? db->GetStringHash(name) : HWNameID(name));
    // Only a resolved define gives an event code; otherwise it stays 0. The code is cut to eight
    // bits because events are fired as eight-bit numbers, so 0x101 would become 1.
    if (define.State == CONST_STATE_RESOLVED)
      code = static_cast<std::uint32_t>(define.Value) & 0xFFu;
  }
  action->SetActionLinkName(upper);
  action->AddBehavior(code, condition, statement, dataSource);
  return action;
}

// ---- the data set's actions

IHWInfo* THWInfoRoot::AddConfigControlAction(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoRoot::AddConfigControlAction");
  // A missing attribute gives an empty text, which the steps below rely on.
  auto text = [&](const wchar_t* name) { return GetXMLAttributeText(this, element, name, L"", 0); };
  std::wstring link = StripDollars(text(L"link"));
  std::wstring event = text(L"event");
  std::wstring condition = text(L"condition");
  const std::wstring dataSource = text(L"datasource");
  const std::wstring statement = text(L"action");
  // The decimal text of HWI_UNDEFINED, 2147483642, is replaced by 0, so the event name looked up
  // in AddAction is CONFIGACTIONEVENT.0.
  if (event == std::to_wstring(HWI_UNDEFINED)) event = L"0";
  // A behavior without a condition gets the text 1, the value that FindBehavior compares with, so
  // it is not held back by an empty expression.
  if (condition.empty()) condition = L"1";
  IHWConfigControlAction* action = confCtrlActions_->AddAction(
      Platform::ToUpper(link), event, Platform::ToUpper(condition), statement, dataSource);
  ActionLog().PrintMessage(0x2005, L"HWInfo: new ConfigControl in xml found! add-cfgctrlatcion(%s)",
                           action ? L"OK" : L"FAILED");
  return action ? action->GetInfo() : nullptr;
}

std::int32_t THWInfoRoot::FindConfigControlAction(const std::wstring& link) {
  return confCtrlActions_->HasAction(link) ? 1 : 0;
}

// Binds a control to the action with its link name; false if the control is null or no such action
// exists, and then no existing link is changed.
bool THWInfoRoot::LinkConfigControl(IQRBConfigurableControl* control, Bo_ns::IQRBClass* context) {
  if (!control) return false;
  const std::wstring link = control->GetActionLinkName();
  ActionLog().PrintMessage(
      0x20005, L"Try to link ConfigControl with ConfigControlAction (ActionLinkName: %s)",
      link.c_str());
  IHWConfigControlAction* action = confCtrlActions_->GetAction(link);
  if (!action) {
    ActionLog().PrintMessage(0x20005, L"Can't link, because no config control found!)");
    return false;
  }
  // An action serves one control at a time, so the previous one is released first. The context
  // must be set after this step because Detach clears it.
  action->Detach();
  ActionLog().PrintMessage(0x20005, L"Linked config control with action behavior!");
  action->Attach(control);
  action->SetContext(context);
  return true;
}

// Fills the list for an event without firing the action's statement. The result 1 means that the
// action exists, not that the list received entries.
std::int32_t THWInfoRoot::RunConfigControlAction(const std::wstring& link, std::uint8_t event,
                                                 Bo_ns::TObjectsList* list,
                                                 Bo_ns::IQRBClass* context) {
  IHWConfigControlAction* action = confCtrlActions_->GetAction(link);
  if (!action) return 0;
  // A context given by the caller takes precedence; otherwise the one from linking is used, which
  // may be null and then leaves the list as it is.
  action->FillListForEvent(event, list, context ? context : action->GetContext());
  return 1;
}

// ---- the database's

namespace {
// Null if there is no active data set or its root is of another class; the three methods below
// then answer 0 or false.
THWInfoRoot* ActiveRoot(THWInfoDBImpl& db) { return dynamic_cast<THWInfoRoot*>(db.GetDSRoot()); }
}  // namespace

std::int32_t THWInfoDBImpl::FindConfigControlAction(IQRBConfigurableControl* control) {
  THWInfoRoot* root = ActiveRoot(*this);
  // The control is tested before its link name is read, so a null control simply counts as not
  // found.
  return root && control ? root->FindConfigControlAction(control->GetActionLinkName()) : 0;
}

bool THWInfoDBImpl::LinkConfigControl(IQRBConfigurableControl* control, Bo_ns::IQRBClass* context) {
  THWInfoRoot* root = ActiveRoot(*this);
  return root && root->LinkConfigControl(control, context);
}

std::int32_t THWInfoDBImpl::RunConfigControlAction(const std::wstring& link, std::uint8_t event,
                                                   Bo_ns::TObjectsList* list,
                                                   Bo_ns::IQRBClass* context) {
  THWInfoRoot* root = ActiveRoot(*this);
  return root ? root->RunConfigControlAction(link, event, list, context) : 0;
}

}  // namespace Hwinfo_ns

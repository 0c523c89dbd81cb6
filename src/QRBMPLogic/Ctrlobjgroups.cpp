/*
 * Lists a project's object groups as a tree, the tagged objects below each group, and lets the
 * user tick which groups a set of tag objects carries. SetTagObjects keeps that set twice, as
 * pointers and as UIDs, and TagObjects turns it back into live objects before use. A tick runs
 * from SetCheckState through the action kActionSetObjGroup and DoOnAction to SetGroupOfTags, which
 * edits the tags in an undo step. The box states come from cached counts, so code that changes
 * tags or tag objects has to call InvalidateCheckStates unless CheckStamp shows the change.
 * Sleeping drops the pointers and keeps the UIDs.
 */
#include "QRBMPLogic/Ctrlobjgroups.h"

#include <algorithm>
#include <bitset>
#include <set>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kObjGroupsCategory = L"EditController";
constexpr std::uint32_t kActionMonoStereo = 177;
constexpr std::uint32_t kObjGroupsSlaveReason = 64;

// Returns a reference to the one process-wide pointer, so the setter and getter below share it. As
// a function-local static it is null from the first call on, whatever the order of static
// initialisation.
IQRBColorChooser*& ObjGroupsChooser() {
  static IQRBColorChooser* chooser = nullptr;
  return chooser;
}

TQRBEditControllerBase* CreateObjGroupsCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerObjGroups(container, init);
}

// Null for a null element and for an element that is no group. Callers use this to tell the groups
// from the objects listed below them.
Bo_ns::IObjectGroup* ObjGroupOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Bo_ns::IObjectGroup*>(element) : nullptr;
}

// The search starts at the object itself and climbs its parents. A taggable object that refuses
// tags is passed over and the climb goes on, so a part of a taggable object leads to that object;
// null when none is found up to the root.
Mpd_ns::IQRBTaggableObject* ObjGroupsTaggableAbove(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(at))
      if (taggable->CanBeTagged()) return taggable;
  return nullptr;
}

// Empty for a null object or one without a UID. RemoveReference relies on this and treats an empty
// text as matching nothing.
std::wstring ObjGroupsUIDText(Bo_ns::IBlockObject* object) {
  if (!object) return std::wstring();
  Bo_ns::TUID uid;
  return object->GetUID(&uid) ? uid.GetAsText() : std::wstring();
}

}  // namespace

bool RegisterObjGroupsController() { return RegisterControllerClass(kCtrlTypeObjGroups, &CreateObjGroupsCtrl); }

namespace {
// Initialising this constant performs the registration as the module starts, without a caller. The
// constructor's mention of it has no effect at run time.
const bool objGroupsRegistered = RegisterObjGroupsController();
}  // namespace

void SetObjGroupsColorChooser(IQRBColorChooser* chooser) { ObjGroupsChooser() = chooser; }
IQRBColorChooser* GetObjGroupsColorChooser() { return ObjGroupsChooser(); }

TEditControllerObjGroupsData::TEditControllerObjGroupsData() = default;
TEditControllerObjGroupsData::~TEditControllerObjGroupsData() = default;

TEditControllerObjGroups::TEditControllerObjGroups(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init), data_(std::make_unique<TEditControllerObjGroupsData>()) {
  (void)objGroupsRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 7, 100};
  SetCaption(L"Object Tags");
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle());
    registered_ = app->SetMessageDispatching(kMsgObjectNotice, window, true, false);
    // The call stands to the left of ||, so it is made even when the first one succeeded.
    // registered_ ends up true if either message was accepted, and the destructor then withdraws
    // both.
    registered_ = app->SetMessageDispatching(kMsgControllerCreated, window, true, false) || registered_;
  }
}

TEditControllerObjGroups::~TEditControllerObjGroups() {
  if (registered_)
    if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
      const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle());
      app->SetMessageDispatching(kMsgObjectNotice, window, false, false);
      app->SetMessageDispatching(kMsgControllerCreated, window, false, false);
    }
}

// Each link of the chain may be missing: no application, no open project, no tag manager or no
// groups leave out null, and the result is still true. The context is the group vector itself;
// InitContext gets the manager back as that vector's parent.
bool TEditControllerObjGroups::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  Bo_ns::IObjectTagManager* manager = project ? project->GetTagManager() : nullptr;
  Bo_ns::IBOBaseVector* groups = manager ? manager->GetGroups() : nullptr;
  out = groups ? groups->GetBlockObject() : nullptr;
  return true;
}

bool TEditControllerObjGroups::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = data_->groups && data_->groups->Size() < kObjGroupsMaxGroups; break;
    case 7:
    case 100: enabled = GetSelectedCount() > 0; break;
    // The group comes from the parameters when they are given, otherwise from the list's
    // selection. TagObjects drops references that no longer resolve, so the action is disabled
    // once the last tag object is gone.
    case kActionSetObjGroup: {
      const bool selection = parameters ? parameters->SrcObjects().Count() > 0 : GetSelectedCount() > 0;
      enabled = selection && !TagObjects().empty();
      break;
    }
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The hook has the last word on the four actions above. The default case has already returned
  // the base's answer and does not pass here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerObjGroups::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (column != 1) return std::wstring();
  return element ? element->GetName() : std::wstring(L"-");
}

std::int32_t TEditControllerObjGroups::GetElementCheckType(Bo_ns::IQRBEditObject* element) {
  // Only the groups have a box: the objects listed below them are no choice.
  return GetOptions().Contains(kObjGroupsOptionCheckBoxes) && ObjGroupOf(element) ? 2 : 0;
}

// Gives 0 when no tag object carries the group, 2 when all do and 4 when only some do: of three
// tag objects, two carriers give 4 and three give 2. The counts for all groups are made in one go
// and reused until InvalidateCheckStates is called or the stamp differs, so painting a long list
// does not walk the tags for each row.
std::int32_t TEditControllerObjGroups::GetElementCheckState(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IObjectGroup* group = ObjGroupOf(element);
  if (!group || !GetOptions().Contains(kObjGroupsOptionCheckBoxes) || !data_->tagManager) return 0;
  if (!checksValid_ || !(CheckStamp() == checkStamp_)) {
    CountCheckStates();
    checkStamp_ = CheckStamp();
    checksValid_ = true;
  }
  if (checkObjects_ == 0) return 0;
  const std::uint32_t carriers = groupCarriers_[group->AsBO()->GetID() & 0xFF];
  if (carriers == 0) return 0;
  return carriers == checkObjects_ ? 2 : 4;
}

// A cheap fingerprint of what can alter the counts: the state of the undo journal and the number
// of tags. Without an undo manager only the tag count is compared, so a changed group within an
// existing tag then shows only after InvalidateCheckStates.
TEditControllerObjGroups::TCheckStamp TEditControllerObjGroups::CheckStamp() {
  TCheckStamp stamp;
  if (Bo_ns::IUndoManager* undo = GetUndoManager()) {
    stamp.lastStep = undo->GetLastStep();
    stamp.openRecords = undo->GetSavedObjectCount(false);
    stamp.idle = undo->IsIdle();
    if (auto* journal = dynamic_cast<Bo_ns::TUndoManager*>(undo)) {
      stamp.steps = journal->GetStepCount();
      stamp.undoMemory = journal->GetTotalMemory();
    }
  }
  Bo_ns::IBOBaseVector* tags = data_->tagManager ? data_->tagManager->GetTags() : nullptr;
  stamp.tags = tags ? tags->Size() : 0;
  return stamp;
}

void TEditControllerObjGroups::CountCheckStates() {
  groupCarriers_.assign(256, 0);
  checkObjects_ = 0;
  Bo_ns::IBOBaseVector* tags = data_->tagManager ? data_->tagManager->GetTags() : nullptr;
  // TagObjects is called for more than the test: it rewrites objRefs with the live objects, and
  // the next line reads objRefs. Reading it first could pick up stale pointers, or none after a
  // sleep.
  if (!tags || TagObjects().empty()) return;
  // Two objects passed to SetTagObjects can share one taggable parent, which then stands in
  // objRefs twice. Without unique, A, A, B would count as three objects while at most two could be
  // carriers, and a full tick would never show. The sorting is also what lower_bound below needs.
  std::vector<Bo_ns::IBlockObject*> listed(data_->objRefs.begin(), data_->objRefs.end());
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  checkObjects_ = listed.size();
  // One walk over the tags: the groups of each tag object, an object with two tags counted once.
  // A tag's object is only compared with the live tag objects, never followed.
  std::vector<std::bitset<256>> carried(listed.size());
  for (std::uint32_t i = 0; i < tags->Size(); ++i) {
    auto* tag = dynamic_cast<Bo_ns::IObjectTag*>(tags->GetByIndex(i));
    Bo_ns::IBlockObject* object = tag ? tag->GetObject() : nullptr;
    if (!object) continue;
    const auto at = std::lower_bound(listed.begin(), listed.end(), object);
    if (at == listed.end() || *at != object) continue;
    Bo_ns::IBVBaseVector* ids = tag->GetGroupIDs();
    std::bitset<256>& groups = carried[static_cast<std::size_t>(at - listed.begin())];
    for (std::uint32_t g = 0; ids && g < ids->Size(); ++g) groups.set(ids->GetValueAt(g) & 0xFF);
  }
  // Adds each object at most once per group. If A has tags with the groups {3} and {3, 7} and B
  // has one with {3}, groupCarriers_[3] is 2 and groupCarriers_[7] is 1; with checkObjects_ at 2,
  // group 3 shows as fully ticked and group 7 as partly ticked.
  for (const std::bitset<256>& groups : carried)
    for (std::size_t g = 0; g < groups.size() && groups.any(); ++g)
      if (groups.test(g)) ++groupCarriers_[g];
}

// Turns a click on a box into an action, so that it takes the same path as other edits. Only state
// 2 adds the group; any other state, the partial 4 included, removes it. Outside edit mode, or for
// an object below a group, nothing happens.
void TEditControllerObjGroups::SetCheckState(Bo_ns::IQRBEditObject* element, std::int32_t state) {
  if (GetEditMode() != cmEdit || !ObjGroupOf(element)) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kActionSetObjGroup, nullptr, false, true);
  if (!parameters) return;
  parameters->AddSrcObject(element, false, nullptr);
  parameters->SetParam(L"Value", state == 2);
  ExecuteAction(kActionSetObjGroup, parameters);
  // The parameters are reset only while they still belong to this controller and their action is
  // not running; otherwise the action still using them would lose its sources and "Value".
  if (parameters->GetController() == this && !parameters->HasFlags(edo_Running)) parameters->Reset();
  UpdateGUI(true);
}

void TEditControllerObjGroups::DoVisualizerMessage(Platform::WParam wParam) {
  SetCheckState(GetFirstSelected(), static_cast<std::int32_t>(wParam));
}

void TEditControllerObjGroups::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kObjGroupsCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kObjGroupsCategory);
  AddAction(100, L"ECA_COLOR", L"Color...", [this](TQRBECAction* sender) { OnColor(sender); }, L"",
            kObjGroupsCategory);
}

// Opens an undo step only when the manager is idle; within a step already open the rename joins it
// and leaves the closing to whoever opened it. SaveObject has to come before SetLabel, so that the
// record holds the old name. An unchanged name returns false without a step.
bool TEditControllerObjGroups::SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) {
  Bo_ns::IObjectGroup* group = ObjGroupOf(element);
  if (!group) return TEditControllerMPBOBase::SetElementLabel(element, text);
  if (element->GetName() == text) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  const bool own = undo && undo->IsIdle();
  if (own) undo->BeginEdit();
  if (undo) undo->SaveObject(group->AsBO(), L"Rename", L"Label", element->GetName());
  const bool done = element->SetLabel(text);
  if (own) undo->EndEdit(done ? L"Rename Object Group" : L"ERROR - Rename Object Group");
  return done;
}

void TEditControllerObjGroups::OnColor(TQRBECAction*) {
  Bo_ns::IObjectGroup* group = ObjGroupOf(GetFirstSelected());
  IQRBColorChooser* chooser = GetObjGroupsColorChooser();
  if (!group || !chooser) return;
  std::int32_t color = group->GetColor();
  // The chooser starts from the group's present colour and changes it through the reference. A
  // cancelled choice or the same colour ends here, before an undo step is opened.
  if (!chooser->ChooseColor(color) || color == group->GetColor()) return;
  // A colour is a user's edit like any other: one step that marks the project modified.
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) {
    undo->BeginEdit();
    undo->SaveObject(group->AsBO(), L"Color", std::wstring(), std::wstring());
  }
  const bool done = group->SetColor(color);
  if (undo) undo->EndEdit(done ? L"Set Group Color" : L"ERROR - Set Group Color");
  UpdateGUI(true);
}

// Adds the group to the tags of all tag objects or removes it from them. Only the first source
// counts, and it must be a group; further sources are ignored. Missing parameters or a missing
// "Value" mean remove. Returns true when at least one tag changed.
bool TEditControllerObjGroups::SetGroupOfTags(TQRBEditCtrlDragObject* parameters) {
  Bo_ns::TObjectsList* sources = parameters && parameters->SrcObjects().Count() > 0
                                     ? &parameters->SrcObjects()
                                     : &GetSelectedList();
  if (sources->Count() == 0) return false;
  Bo_ns::IQRBEditObject* first = sources->GetItem(0).TryGetEditObject();
  auto* block = first ? dynamic_cast<Bo_ns::IBlockObject*>(first) : nullptr;
  Bo_ns::IObjectGroup* group = ObjGroupOf(first);
  if (!block || !group) return false;
  const bool add = parameters && parameters->GetParamBool(L"Value");
  const auto id = static_cast<std::uint8_t>(block->GetID());
  std::vector<Mpd_ns::IQRBTaggableObject*> objects = TagObjects();
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // A controller of a window without a journal of its own records in the tagged objects' project.
  if (!undo && !objects.empty())
    if (auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(objects.front()))
      if (Mpd_ns::IMPProject* project = mpo->GetProject()) undo = project->GetUndoManager();
  // One tick or clear is one step over all tag objects, the tags it creates included.
  const bool own = undo && undo->IsIdle();
  if (own) undo->BeginEdit();
  bool changed = false;
  for (Mpd_ns::IQRBTaggableObject* object : objects) {
    Bo_ns::IObjectTag* tag = object->AssignObjectTag(add);
    // Objects without a tag, and tags already in the wanted state, are skipped, so only tags about
    // to change are saved. Adding a group to three objects of which one has it already saves and
    // changes two tags.
    if (!tag || tag->HasGroup(id) == add) continue;
    if (undo) undo->SaveObject(tag->AsBO(), add ? L"Add" : L"Remove", L"Tag", first->GetName());
    // The change stands to the left of ||, so it is carried out for each tag; with changed in
    // front, the loop would stop editing after its first success.
    changed = (add ? tag->AddGroup(id) : tag->RemoveGroup(id)) || changed;
  }
  if (own) undo->EndEdit(changed ? L"Set Object Group" : L"ERROR - Set Object Group");
  return changed;
}

bool TEditControllerObjGroups::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                          bool& handled, bool& refresh) {
  InvalidateCheckStates();
  // Drops the counts a second time when the method is left, on each return path and on an
  // exception. A repaint during the action may have filled the cache with half-finished counts,
  // which the drop on entry cannot prevent.
  struct CheckStatesScope {
    TEditControllerObjGroups& owner;
    ~CheckStatesScope() { owner.InvalidateCheckStates(); }
  } recount{*this};
  if (actionID != kActionSetObjGroup)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  handled = true;
  refresh = true;
  const bool done = SetGroupOfTags(parameters);
  // The objects listed under each group follow the tags at once.
  if (done) UpdateObjectsList();
  return done;
}

std::wstring TEditControllerObjGroups::GetActionName(std::uint32_t actionID) {
  if (actionID == kActionSetObjGroup) return L"Set Object Group";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

void TEditControllerObjGroups::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  OptionsRef().Include(eco_TreeList);
  OptionsRef().Include(eco_AutoSelect);
  // undo is a local copy of the set; the added action counts as undoable only once SetUndoActions
  // has stored it.
  TECActionIDs undo = GetUndoActions();
  undo.Include(kActionSetObjGroup);
  SetUndoActions(undo);
}

bool TEditControllerObjGroups::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* groups = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = context ? context->GetParent() : nullptr;
  auto* manager = parent ? dynamic_cast<Bo_ns::IObjectTagManager*>(parent) : nullptr;
  const bool changed = groups != data_->groups || manager != data_->tagManager;
  InvalidateCheckStates();
  data_->groups = groups;
  data_->tagManager = manager;
  // Asleep the controller has no context for a while: only other groups clear the tag objects.
  if (groups && (groups != lastGroups_ || manager != lastManager_)) SetTagObjects({});
  // While the context is null the last groups and manager are kept. A controller that sleeps and
  // wakes with the same groups therefore finds them equal above and keeps its tag objects, while a
  // change to another project's groups clears them.
  if (groups) {
    lastGroups_ = groups;
    lastManager_ = manager;
  }
  return changed;
}

// Lets go of the raw pointers, since the objects may be deleted during the sleep. uidRefs stays,
// and from it TagObjects finds the surviving objects again.
void TEditControllerObjGroups::DoHibernate() {
  InvalidateCheckStates();
  data_->objRefs.clear();
  TEditControllerMPBOBase::DoHibernate();
}

// The result of TagObjects is not needed here; the call refills objRefs from the UIDs before the
// base wakes the list.
bool TEditControllerObjGroups::DoWakeUp(TQRBEditControllerBase* remote) {
  InvalidateCheckStates();
  (void)TagObjects();
  return TEditControllerMPBOBase::DoWakeUp(remote);
}

// Finds the lowest free ID from 1 to 255, or 0 when there are no groups or no ID is free. The last
// group is taken as the new one and its present ID is ignored: with 1, 2, 4 and a new group at the
// end, the result is 3. The new group must therefore be in the vector already, or the ID of the
// last existing group could be handed out again.
std::uint32_t TEditControllerObjGroups::GetNewElementNumber() {
  Bo_ns::IBOBaseVector* groups = data_->groups;
  if (!groups) return 0;
  Bo_ns::IBlockObject* fresh = groups->Size() > 0 ? groups->GetByIndex(groups->Size() - 1) : nullptr;
  std::set<std::uint32_t> used;
  for (std::uint32_t i = 0; i < groups->Size(); ++i) {
    Bo_ns::IBlockObject* group = groups->GetByIndex(i);
    if (group && group != fresh && group->IsIDValid()) used.insert(group->GetID());
  }
  for (std::uint32_t id = 1; id <= 255; ++id)
    if (used.count(id) == 0) return id;
  return 0;
}

void TEditControllerObjGroups::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                     TQRBEditControllerBase* sender,
                                                     std::uint32_t actionID, std::uint32_t state,
                                                     TQRBEditCtrlDragObject* parameters) {
  InvalidateCheckStates();
  // The sources lose their references as the action begins, before it works on them. The sender is
  // asked for the block object first; the cast of the list entry serves only when that gives
  // nothing.
  if (actionID == kActionMonoStereo && state == eatActionEnter && parameters && !data_->uidRefs.empty()) {
    Bo_ns::TObjectsList& sources = parameters->SrcObjects();
    for (std::uint32_t i = 0; i < sources.Count(); ++i) {
      Bo_ns::IBlockObject* object = sender ? sender->GetBO(&sources.GetItem(i)) : nullptr;
      if (!object) object = dynamic_cast<Bo_ns::IBlockObject*>(sources.GetItem(i).TryGetEditObject());
      RemoveReference(object);
    }
    return;
  }
  // Another controller's removal may delete tag objects or groups, so this one sleeps from its
  // start to its end and holds no pointers to them meanwhile. Its own removals are left to the
  // base.
  if (actionID == 7 && sender && sender != this) {
    if (state == eatActionEnter) {
      Hibernate();
      return;
    }
    if (state == eatActionDone) {
      WakeUp(nullptr);
      return;
    }
  }
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

Platform::LResult TEditControllerObjGroups::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                          Platform::LParam lParam) {
  if (message == kMsgObjectNotice) {
    InvalidateCheckStates();
    // RemoveReference reads the object's UID through this pointer, so the notice has to come while
    // the object can still be read.
    if (wParam == kObjectNoticeGone) RemoveReference(reinterpret_cast<Bo_ns::IBlockObject*>(lParam));
    return 0;
  }
  if (message == kMsgControllerCreated) {
    auto* announced = reinterpret_cast<TQRBEditControllerBase*>(wParam);
    // A controller created later is linked as it announces itself, if it supports the action that
    // DoOnNotifyActionState watches for. The controller's own announcement is ignored.
    if (announced && announced != this && announced->IsActionSupported(kActionMonoStereo))
      UpdateMasterLink(announced, true, kObjGroupsSlaveReason, TECActionIDs{kActionMonoStereo});
    return 0;
  }
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

// The top level, the groups, is the base's work. Below a group, the manager supplies the group's
// tags and each tag its object; tags without an object, and objects that cannot be shown as list
// elements, are left out.
void TEditControllerObjGroups::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                             std::uint16_t level) {
  if (level == 0 || !parent) {
    TEditControllerMPBOBase::FillChildList(list, parent, level);
    return;
  }
  Bo_ns::IObjectGroup* group = ObjGroupOf(parent->TryGetEditObject());
  Bo_ns::IObjectTagManager* manager = data_->tagManager;
  if (!group || !manager || !list) return;
  Bo_ns::TObjectsList tags(this, L"ECObjGrps_Childs");
  manager->GetTagsOfGroup(group->AsBO()->GetID(), tags);
  for (std::uint32_t i = 0; i < tags.Count(); ++i) {
    auto* tag = dynamic_cast<Bo_ns::IObjectTag*>(tags.GetItem(i).GetBlockObject());
    Bo_ns::IBlockObject* object = tag ? tag->GetObject() : nullptr;
    auto* edit = object ? dynamic_cast<Bo_ns::IQRBEditObject*>(object) : nullptr;
    if (edit) list->Add(Bo_ns::TListObject(edit));
  }
}

Bo_ns::IQRBEditObject* TEditControllerObjGroups::GetElementAt(Bo_ns::IQRBEditObject* parent,
                                                              std::uint32_t index) {
  // A null parent means the root, which is the controller itself.
  auto* own = static_cast<Bo_ns::IQRBEditObject*>(this);
  return TEditControllerMPBOBase::GetElementAt(parent ? parent : own, index);
}

// Replaces the whole set. Each object is first traced to its nearest taggable parent; objects
// without one, or without a UID, are left out silently.
void TEditControllerObjGroups::SetTagObjects(const std::vector<Bo_ns::IBlockObject*>& objects) {
  TECGUILockScope lock(*this);
  ClearTagObjects();
  for (Bo_ns::IBlockObject* object : objects) {
    Mpd_ns::IQRBTaggableObject* taggable = ObjGroupsTaggableAbove(object);
    auto* block = taggable ? dynamic_cast<Bo_ns::IBlockObject*>(taggable) : nullptr;
    if (!block) continue;
    auto uid = std::make_unique<Bo_ns::TUID>();
    if (!block->GetUID(uid.get())) continue;
    // Both lists grow together, and only after the UID was obtained, because TagObjects pairs them
    // by index.
    data_->objRefs.push_back(block);
    data_->uidRefs.push_back(std::move(uid));
  }
  InvalidateCheckStates();
  // Groups added or removed elsewhere are listed with the new tag objects.
  Bo_ns::TObjectsList* listed = GetContext() ? GetRootList() : nullptr;
  if (listed && data_->groups && listed->Count() != data_->groups->Size()) UpdateObjectsList();
  UpdateGUI(true);
}

void TEditControllerObjGroups::ClearTagObjects() {
  TECGUILockScope lock(*this);
  InvalidateCheckStates();
  data_->objRefs.clear();
  data_->uidRefs.clear();
  UpdateGUI(true);
}

// Not a plain look at the list: TagObjects also discards references that no longer resolve.
bool TEditControllerObjGroups::HasTagObjects() { return !TagObjects().empty(); }

bool TEditControllerObjGroups::HasSingleTagObject() { return TagObjects().size() == 1; }

// Returns the live tag objects in their stored order and rebuilds both lists from them, so that
// equal indexes mean the same object again. An entry that does not resolve is dropped for good: of
// three UIDs with the second gone, two remain, and the object is not picked up again if it comes
// back later.
std::vector<Mpd_ns::IQRBTaggableObject*> TEditControllerObjGroups::TagObjects() {
  std::vector<Mpd_ns::IQRBTaggableObject*> found;
  // The direct references stand beside their UIDs while the controller is awake: a reference to
  // a live object is taken as it is, any other is looked up by its UID again.
  const bool aligned = data_->objRefs.size() == data_->uidRefs.size();
  std::vector<Bo_ns::IBlockObject*> refs;
  std::vector<std::unique_ptr<Bo_ns::TUID>> uids;
  for (std::size_t i = 0; i < data_->uidRefs.size(); ++i) {
    Bo_ns::IBlockObject* object = aligned ? data_->objRefs[i] : nullptr;
    // The check must precede the cast below, because dynamic_cast on a pointer to a deleted object
    // is undefined.
    if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TEditControllerObjGroups::TagObjects"))
      object = Bo_ns::IBlockObject::GetObjectByUID(data_->uidRefs[i].get());
    auto* taggable = object ? dynamic_cast<Mpd_ns::IQRBTaggableObject*>(object) : nullptr;
    if (!taggable) continue;
    refs.push_back(object);
    uids.push_back(std::move(data_->uidRefs[i]));
    found.push_back(taggable);
  }
  data_->objRefs = std::move(refs);
  data_->uidRefs = std::move(uids);
  return found;
}

// Pointers are removed by address and UIDs by their text, since during a sleep only the UIDs are
// there. If the object has no UID, only its pointer goes; the lists then differ in length, and
// TagObjects looks up all entries by UID.
void TEditControllerObjGroups::RemoveReference(Bo_ns::IBlockObject* object) {
  InvalidateCheckStates();
  if (!object) return;
  const std::wstring text = ObjGroupsUIDText(object);
  std::erase(data_->objRefs, object);
  std::erase_if(data_->uidRefs, [&text](const std::unique_ptr<Bo_ns::TUID>& uid) {
    return !text.empty() && uid->GetAsText() == text;
  });
}

// Works only for exactly one tag object; with none or several it returns false and changes
// nothing.
bool TEditControllerObjGroups::SetObjectDescription(const std::wstring& text) {
  std::vector<Mpd_ns::IQRBTaggableObject*> objects = TagObjects();
  if (objects.size() != 1) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // The step is opened before AssignObjectTag, so that a tag created for the description belongs
  // to it and is undone together with the text.
  if (undo) undo->BeginEdit();
  Bo_ns::IObjectTag* tag = objects.front()->AssignObjectTag(true);
  bool done = false;
  if (tag) {
    if (undo) undo->SaveObject(tag->AsBO(), L"Edit", L"Description", std::wstring());
    done = tag->GetDescription()->SetText(text);
  }
  if (undo) undo->EndEdit(done ? L"Edit Object Description" : L"ERROR - Edit Object Description");
  InvalidateCheckStates();
  UpdateGUI(true);
  return done;
}

}  // namespace Qrbobjedit

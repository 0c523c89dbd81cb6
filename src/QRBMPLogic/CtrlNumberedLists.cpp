/*
 * Runs the editor lists whose rows are numbered and whose length is capped. A static initializer
 * enters one factory per list type in the controller table. Once a controller has a context,
 * InitContext caches the listed vector, its owner and, except for overrides, the limit read from
 * the model. Enabling and adding then work from those cached raw pointers, which this code never
 * deletes, so InitContext has to run again when the context changes. Global resources and
 * subscribers also pick a number before an element is added and set it as the block ID afterwards.
 * Edits to a multiple selection are bracketed as one undo step.
 */
#include "QRBMPLogic/CtrlNumberedLists.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kNumberedListGroup = L"";
// A fixed cap, unlike the other lists, which read theirs from the model object. It is compared
// before an add: with 99 values Add is on, with 100 it is off.
constexpr std::uint32_t kMaxOverrideValues = 100;

// These factories share the signature that RegisterControllerClass takes. Each returns a new
// controller and keeps no pointer to it, so its lifetime is up to the caller.
TQRBEditControllerBase* CreateInputPoolList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerInputPool(container, init);
}
TQRBEditControllerBase* CreatePGMRuleList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerPGMRules(container, init);
}
TQRBEditControllerBase* CreateGlobalResList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerGlobalRes(container, init);
}
TQRBEditControllerBase* CreateGlobalResSubList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerGlobalResSub(container, init);
}
TQRBEditControllerBase* CreateOverrideList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerOverrides(container, init);
}

// Turns the zero-based list index into a one-based row label: index 0 gives "1". The result of
// GetElementInfo is not checked; if the call leaves index alone, the starting -1 makes the label
// "0".
std::wstring NumberedListRowNumber(TEditControllerMPBOBase& controller, Bo_ns::IQRBEditObject* element) {
  std::int32_t index = -1;
  controller.GetElementInfo(element, nullptr, &index, nullptr);
  return std::to_wstring(index + 1);
}

// The limit named key of the owner's model object. Outside a device a "RESOURCE." name has no
// part to resolve it: the database's define of the bare name stands for it.
std::uint32_t NumberedListLimit(Mpd_ns::IMPObject* model, const wchar_t* key) {
  // Without a model the limit is 0, and since the lists test Count() < limit_, that keeps Add off.
  if (!model) return 0;
  std::int32_t limit = model->GetConst(key);
  const std::wstring name(key);
  const std::wstring prefix = L"RESOURCE.";
  // The second lookup happens only if the first gave nothing positive and the key starts with the
  // prefix. The prefix has 9 characters, so "RESOURCE.MAX_INPUTPOOLS" is looked up again as
  // "MAX_INPUTPOOLS".
  if (limit <= 0 && name.compare(0, prefix.size(), prefix) == 0)
    limit = model->GetConst(name.substr(prefix.size()).c_str());
  // Negative values must be caught before the cast: -1 would become 4294967295 and in effect
  // remove the limit.
  return limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
}

}  // namespace

// Each result goes into its own constant before they are combined. Chaining the calls with &&
// would stop at the first failure and leave the later list types unregistered.
bool RegisterNumberedListControllers() {
  const bool pools = RegisterControllerClass(kCtrlTypeInputPool, &CreateInputPoolList);
  const bool rules = RegisterControllerClass(kCtrlTypePGMRules, &CreatePGMRuleList);
  const bool resources = RegisterControllerClass(kCtrlTypeGlobalRes, &CreateGlobalResList);
  const bool subscribers = RegisterControllerClass(kCtrlTypeGlobalResSub, &CreateGlobalResSubList);
  const bool overrides = RegisterControllerClass(kCtrlTypeOverrides, &CreateOverrideList);
  return pools && rules && resources && subscribers && overrides;
}

namespace {
// Registration happens during static initialization, so RegisterControllerClass has to work that
// early. The constructors name this constant only to refer to it; its value is not tested.
const bool numberedListsRegistered = RegisterNumberedListControllers();
}  // namespace

// --- the common list ---------------------------------------------------------------------------

TEditControllerLimitedList::TEditControllerLimitedList(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)numberedListsRegistered;
  // Adds to the set the base constructor left. Derived constructors run later and can therefore
  // include or exclude single IDs. As DoCreateActions shows, 1 is Add, 3 Copy, 4 Paste, 5 Cut and
  // 7 Remove.
  SupportedActionsRef() |= TECActionIDs{1, 5, 3, 7, 4, 50, 52};
}

// InitContext reads the limit from the object returned here, so a list whose limit lives higher up
// than the vector's parent overrides this.
Bo_ns::IBlockObject* TEditControllerLimitedList::OwnerOf(Bo_ns::IBlockObject* vector) const {
  return vector ? vector->GetParent() : nullptr;
}

std::uint32_t TEditControllerLimitedList::Count() const { return vector_ ? vector_->Size() : 0; }

// The rule for the action is worked out first, then OnActionEnabled, if set, receives it and has
// the last word: it can switch an action on as well as off. IDs not listed go to the base class
// and skip the callback at the end of this method.
bool TEditControllerLimitedList::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // Strictly less, because the new element still has to fit: with a limit of 8, Add is on at 7
    // elements and off at 8.
    case 1: enabled = vector_ && Count() < limit_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    // Paste may bring several objects at once, so the current count and the limit are both passed
    // on instead of testing for one free place.
    case 4: enabled = vector_ && CanPasteWithin(Count(), limit_); break;
    case 50:
    case 52: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerLimitedList::GetElementText(Bo_ns::IQRBEditObject* element,
                                                        std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: return NumberedListRowNumber(*this, element);
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

// Looks only at the clipboard: it must hold something, and its class must be the one this list
// shows. The target is ignored, and the limit is checked separately in IsActionEnabled.
bool TEditControllerLimitedList::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  return clipboard && clipboard->GetCount() > 0 && clipboard->GetClassID() == ListedClassID();
}

// The digits in the handler names are not action IDs: Copy is 3 but runs OnActionExecute4, and
// Paste is 4 but runs OnActionExecute6. The lambdas capture this, so the actions must not run
// after the controller is gone.
void TEditControllerLimitedList::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kNumberedListGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kNumberedListGroup);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kNumberedListGroup);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kNumberedListGroup);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); },
            L"Ctrl+V", kNumberedListGroup);
}

// Recomputes everything derived from the context and reports whether any of it differs from the
// cached state. A context that is not a vector clears the vector and owner and sets the limit to
// 0, which turns Add off.
bool TEditControllerLimitedList::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  // OwnerOf is virtual, so ownerBlock_ need not be the direct parent; for global resources it is
  // the project.
  Bo_ns::IBlockObject* owner = vector ? OwnerOf(context) : nullptr;
  auto* model = owner ? dynamic_cast<Mpd_ns::IMPObject*>(owner) : nullptr;
  const std::uint32_t maximum = NumberedListLimit(model, LimitKey());
  // The comparison has to come before the assignments below, which overwrite the old state. The
  // limit counts too: the same vector with a new maximum is still a change.
  const bool changed = vector != vector_ || owner != ownerBlock_ || maximum != limit_;
  vector_ = vector;
  ownerBlock_ = owner;
  limit_ = maximum;
  return changed;
}

// --- input pools -------------------------------------------------------------------------------

TEditControllerInputPool::TEditControllerInputPool(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerLimitedList(container, init) {}

TEditControllerInputPool::~TEditControllerInputPool() = default;

// CanPasteAt compares this class with that of the clipboard's contents, so it decides what can be
// pasted into the list.
const Bo_ns::TQRBClassID& TEditControllerInputPool::ListedClassID() const {
  return Mpd_ns::CLSID_TInputPool;
}

// The common part must run first because it sets ownerBlock_, from which audio_ is taken. audio_
// is refreshed even if nothing changed, and it is null when the owner is not an audio system.
bool TEditControllerInputPool::InitContext(TQRBEditControllerBase* remote) {
  const bool changed = TEditControllerLimitedList::InitContext(remote);
  audio_ = ownerBlock_ ? dynamic_cast<Mpd_ns::IAudio*>(ownerBlock_) : nullptr;
  return changed;
}

// --- PGM routing rules -------------------------------------------------------------------------

TEditControllerPGMRules::TEditControllerPGMRules(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerLimitedList(container, init) {}

TEditControllerPGMRules::~TEditControllerPGMRules() = default;

const Bo_ns::TQRBClassID& TEditControllerPGMRules::ListedClassID() const {
  return Mpd_ns::CLSID_TPGMRoutingRule;
}

// The base class finds the object, and this method swaps a mixer for the block of its rule vector.
// The lookup uses a local pointer, so out is written only on success and keeps its value if the
// object is no mixer or has no rules.
bool TEditControllerPGMRules::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(found);
  Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
  Bo_ns::IBlockObject* block = rules ? rules->GetBlockObject() : nullptr;
  if (!block) return false;
  out = block;
  return true;
}

// Same order as for the input pools: the common part sets ownerBlock_, then the mixer is cast from
// it.
bool TEditControllerPGMRules::InitContext(TQRBEditControllerBase* remote) {
  const bool changed = TEditControllerLimitedList::InitContext(remote);
  mixer_ = ownerBlock_ ? dynamic_cast<Mpd_ns::IVirtualMixer*>(ownerBlock_) : nullptr;
  return changed;
}

bool TEditControllerPGMRules::SetRuleMask(std::uint64_t mask) {
  if (GetEditMode() != cmEdit) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // The undo manager is optional; without one the masks are still set, just not grouped into a
  // step. BeginEdit and EndEdit must stay paired, so do not return from inside the loop.
  if (undo) undo->BeginEdit();
  bool changed = false;
  Bo_ns::TObjectsList& selection = GetSelectedList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Bo_ns::IBlockObject* object = ResolveListObject(&*it);
    // SetDenyMask stands on the left of || so that it runs for each selected rule. With the
    // operands swapped, the first changed rule would short-circuit the rest. Objects that do not
    // resolve to a rule are skipped.
    if (auto* rule = object ? dynamic_cast<Mpd_ns::IPGMRoutingRule*>(object) : nullptr)
      changed = rule->SetDenyMask(mask) || changed;
  }
  if (undo) undo->EndEdit(L"Modify PGM Routing Rule");
  if (changed) UpdateObjectsList();
  return changed;
}

// --- global resources --------------------------------------------------------------------------

namespace {

// Null if the process's application object is not of the expected interface or has no active
// project. Callers have to test the result.
Mpd_ns::IMPProject* NumberedListActiveProject() {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  return app ? app->GetActiveProject() : nullptr;
}

bool NumberedListHasDevice(Mpd_ns::IMPProject* project) {
  Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  return devices && static_cast<Bo_ns::IBOBaseVector*>(devices)->Size() > 0;
}

// Sets the block ID of a newly added element that hands out item IDs of its own.
void NumberedListNumber(Bo_ns::IQRBEditObject* element, std::uint32_t id) {
  auto* block = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
  // 0 means that no number was found, as GetNewElementID returns without an ID space or global
  // data, and the element then keeps the ID it got on creation. An ID that already matches is left
  // alone too, which avoids a needless invalidate and set.
  if (!block || id == 0 || id == 0xFFFFFFFFu || block->GetID() == id) return;
  // The old ID is invalidated before the new one is set; keep the two calls in this order.
  block->InvalidateID();
  block->SetID(id, 0);
}

}  // namespace

TEditControllerGlobalRes::TEditControllerGlobalRes(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerLimitedList(container, init) {
  SupportedActionsRef().Include(53);
}

TEditControllerGlobalRes::~TEditControllerGlobalRes() = default;

// The vector's parent is the global data, but the limit is read from the project, so the path goes
// from parent to project to the project's own block. If a link is missing the result is null, and
// InitContext then arrives at a limit of 0.
Bo_ns::IBlockObject* TEditControllerGlobalRes::OwnerOf(Bo_ns::IBlockObject* vector) const {
  Bo_ns::IBlockObject* global = vector ? vector->GetParent() : nullptr;
  auto* object = global ? dynamic_cast<Mpd_ns::IMPObject*>(global) : nullptr;
  Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
  Mpd_ns::IMPObject* model = project ? project->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

const Bo_ns::TQRBClassID& TEditControllerGlobalRes::ListedClassID() const {
  return Mpd_ns::CLSID_TGlobalResource;
}

// Ignores the remote controller and does not ask the base class: the context comes straight from
// the active project. out stays untouched when a link in the chain is missing.
bool TEditControllerGlobalRes::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  Mpd_ns::IMPProject* project = NumberedListActiveProject();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* resources = global ? global->GetGlobalResources() : nullptr;
  Bo_ns::IBlockObject* block = resources ? resources->GetBlockObject() : nullptr;
  if (!block) return false;
  out = block;
  return true;
}

bool TEditControllerGlobalRes::IsActionEnabled(std::uint32_t actionID,
                                               TQRBEditCtrlDragObject* parameters) {
  if (actionID == 53) {
    bool enabled = true;
    if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
    return enabled;
  }
  // Add is decided here in full instead of going through the common version, since OnActionEnabled
  // must see the final rule, including the device test, and be asked just once.
  if (actionID == 1) {
    Mpd_ns::IMPObject* owner = ownerBlock_ ? dynamic_cast<Mpd_ns::IMPObject*>(ownerBlock_) : nullptr;
    Mpd_ns::IMPProject* project = owner ? owner->GetProject() : nullptr;
    // Before a context is set there is no owner to ask, so the active project stands in for the
    // device test.
    if (!project) project = NumberedListActiveProject();
    bool enabled = vector_ && Count() < limit_ && NumberedListHasDevice(project);
    if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
    return enabled;
  }
  return TEditControllerLimitedList::IsActionEnabled(actionID, parameters);
}

std::uint32_t TEditControllerGlobalRes::GetNewElementID() {
  Bo_ns::IIDSpace* space = vector_ ? vector_->GetIDSpace() : nullptr;
  return space ? space->GetHighestUniqueID(1, 20) : 0;
}

bool TEditControllerGlobalRes::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                            TQRBEditCtrlDragObject* parameters,
                                            Bo_ns::IQRBEditObject* source) {
  // The number is chosen before the base class adds the element, so the new element cannot take
  // part in the search for a free ID. If adding fails, nothing is renumbered.
  const std::uint32_t id = GetNewElementID();
  if (!TEditControllerLimitedList::DoAddElement(element, parameters, source)) return false;
  NumberedListNumber(element, id);
  return true;
}

// Works like SetRuleMask: one undo bracket, objects of other kinds skipped, and one list update
// after the loop if something changed.
bool TEditControllerGlobalRes::SetStateText(std::uint32_t stateIndex, const std::wstring& text) {
  if (GetEditMode() != cmEdit) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool changed = false;
  Bo_ns::TObjectsList& selection = GetSelectedList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Bo_ns::IBlockObject* object = ResolveListObject(&*it);
    auto* resource = object ? dynamic_cast<Mpd_ns::IGlobalResource*>(object) : nullptr;
    // Resources that already have the text are passed over. With three selected and one already
    // matching, SetStateText is called twice.
    if (resource && resource->GetStateText(stateIndex) != text)
      changed = resource->SetStateText(stateIndex, text) || changed;
  }
  if (undo) undo->EndEdit(L"Set Global Resource Text");
  if (changed) UpdateObjectsList();
  return changed;
}

// --- subscribers of a global resource ----------------------------------------------------------

TEditControllerGlobalResSub::TEditControllerGlobalResSub(IQRBEC_Container* container,
                                                         TQRBEditCtrlBaseInit* init)
    : TEditControllerLimitedList(container, init) {
  // Runs after the common constructor has added its IDs, so of those 1, 7, 50 and 52 remain, and
  // 53 joins them.
  SupportedActionsRef().Exclude(3);
  SupportedActionsRef().Exclude(4);
  SupportedActionsRef().Exclude(5);
  SupportedActionsRef().Include(53);
}

TEditControllerGlobalResSub::~TEditControllerGlobalResSub() = default;

const Bo_ns::TQRBClassID& TEditControllerGlobalResSub::ListedClassID() const {
  return Mpd_ns::CLSID_TSubscriber;
}

// The base class first puts the master's object in out; if that is a global resource, it is
// replaced by the block of its subscriber vector. Otherwise out stays as the base left it. out is
// read even when the base returns false, so callers should pass in an initialized pointer.
bool TEditControllerGlobalResSub::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                       Bo_ns::IBlockObject*& out) {
  const bool result = TEditControllerLimitedList::GetContextFromMaster(controller, out);
  auto* resource = out ? dynamic_cast<Mpd_ns::IGlobalResource*>(out) : nullptr;
  Bo_ns::IBOBaseVector* subscribers = resource ? resource->GetSubscribers() : nullptr;
  if (subscribers) out = subscribers->GetBlockObject();
  return result;
}

// Sums over all global resources because the limit applies to the project, not to one resource.
// Resources with 2, 0 and 5 subscribers give 7. Entries that are not resources or have no vector
// add 0, and without a project the result is 0.
std::uint32_t TEditControllerGlobalResSub::CountProjectSubscribers() const {
  Mpd_ns::IGlobalData* global = project_ ? project_->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* resources = global ? global->GetGlobalResources() : nullptr;
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; resources && i < resources->Size(); ++i) {
    auto* resource = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(i));
    Bo_ns::IBOBaseVector* subscribers = resource ? resource->GetSubscribers() : nullptr;
    count += subscribers ? subscribers->Size() : 0;
  }
  return count;
}

// Replaces the common version instead of extending it, because owner and limit come from different
// objects here: ownerBlock_ is the resource, while the maximum is read from the resource's
// project.
bool TEditControllerGlobalResSub::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* owner = vector ? context->GetParent() : nullptr;
  auto* resource = owner ? dynamic_cast<Mpd_ns::IGlobalResource*>(owner) : nullptr;
  Mpd_ns::IMPObject* resourceObject = resource ? resource->AsMPO() : nullptr;
  Mpd_ns::IMPProject* project = resourceObject ? resourceObject->GetProject() : nullptr;
  Mpd_ns::IMPObject* model = project ? project->AsMPO() : nullptr;
  const std::uint32_t maximum = NumberedListLimit(model, LimitKey());
  const bool changed = vector != vector_ || owner != ownerBlock_ || maximum != limit_;
  vector_ = vector;
  ownerBlock_ = owner;
  limit_ = maximum;
  resource_ = resource;
  project_ = project;
  // Must follow the assignment of project_, which the count reads. A different count alone does
  // not make this method report a change.
  subscriberCount_ = CountProjectSubscribers();
  return changed;
}

bool TEditControllerGlobalResSub::IsActionEnabled(std::uint32_t actionID,
                                                  TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1:
      // Counted afresh, since subscribers may have been added to or removed from other resources
      // after InitContext. With a limit of 10 and two resources holding 6 and 4, Add is off for a
      // third, empty one as well.
      subscriberCount_ = CountProjectSubscribers();
      enabled = vector_ && resource_ && subscriberCount_ < limit_ && NumberedListHasDevice(project_) &&
                resource_->GetMaster() != nullptr;
      break;
    case 7: enabled = GetSelectedCount() > 0; break;
    case 50:
    case 52:
    case 53: enabled = true; break;
    // Goes past the common list to its base class. Otherwise Copy and Cut would be enabled there
    // by the mere presence of a selection.
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

void TEditControllerGlobalResSub::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kNumberedListGroup);
  TEditControllerLimitedList::DoCreateActions();
}

// Checks for a logic address when Add is used, a condition IsActionEnabled does not test. A
// missing provider counts as no address. The message appears only if the resource has a master;
// without one the method returns silently.
void TEditControllerGlobalResSub::OnAdd(TQRBECAction* sender) {
  Mpd_ns::IBaseDevice* master = resource_ ? resource_->GetMaster() : nullptr;
  Mpd_ns::IAllocProvider* alloc = FindAllocProvider();
  if (!alloc || !alloc->CanAllocLogicBlocks(1, 1)) {
    if (master)
      Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgSubscriberNoLogicAddress, L"O");
    return;
  }
  (void)sender;
  ExecuteAction(1, nullptr);
}

// Follows resource, master and model object to the provider, and returns null if one of them is
// missing. Being virtual, it lets a derived class supply another provider to OnAdd.
Mpd_ns::IAllocProvider* TEditControllerGlobalResSub::FindAllocProvider() {
  Mpd_ns::IBaseDevice* master = resource_ ? resource_->GetMaster() : nullptr;
  Mpd_ns::IMPObject* masterObject = master ? master->AsMPO() : nullptr;
  return masterObject ? masterObject->GetAllocProvider() : nullptr;
}

// The number comes from the global data, not from the ID space of this vector, so it covers the
// whole project. Without a project or global data it is 0, and the new element keeps its own ID.
std::uint32_t TEditControllerGlobalResSub::GetNewElementID() {
  Mpd_ns::IGlobalData* global = project_ ? project_->GetGlobalData() : nullptr;
  return global ? global->GetFreeSubscriberID(1, 150) : 0;
}

bool TEditControllerGlobalResSub::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                               TQRBEditCtrlDragObject* parameters,
                                               Bo_ns::IQRBEditObject* source) {
  // Taken before the element exists, for the same reason as with global resources: the newcomer
  // must not influence the choice of its own number.
  const std::uint32_t id = GetNewElementID();
  if (!TEditControllerLimitedList::DoAddElement(element, parameters, source)) return false;
  NumberedListNumber(element, id);
  return true;
}

// --- override values ---------------------------------------------------------------------------

TEditControllerOverrides::TEditControllerOverrides(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)numberedListsRegistered;
  // This list derives directly from the general base, so it gets none of the common Cut, Copy and
  // Paste set, nor a limit read from the model.
  SupportedActionsRef() |= TECActionIDs{1, 7, 50, 54, 53, 52};
}

TEditControllerOverrides::~TEditControllerOverrides() = default;

bool TEditControllerOverrides::IsActionEnabled(std::uint32_t actionID,
                                               TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = vector_ && vector_->Size() < kMaxOverrideValues; break;
    case 7: enabled = GetSelectedCount() > 0; break;
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// The row number needs only the element, while the other columns go through its property manager.
// An element that is not an override value therefore still shows its number, with the other
// columns empty.
std::wstring TEditControllerOverrides::GetElementText(Bo_ns::IQRBEditObject* element,
                                                      std::int32_t column) {
  auto* value = element ? dynamic_cast<Mpd_ns::IOverrideValue*>(element) : nullptr;
  Mpd_ns::IMPObject* object = value ? value->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!element) return std::wstring();
  switch (column) {
    case 0: return NumberedListRowNumber(*this, element);
    case 1: return properties ? properties->GetPropertyValueText(L"Label", 0, std::wstring()) : std::wstring();
    case 2: {
      if (!properties) return std::wstring();
      Bo_ns::TQRBPropertyData data;
      // The raw value is compared before formatting, so the marker for a missing base value shows
      // as "(unknown)" and not as a number. If the raw value cannot be read, the formatted text is
      // used.
      if (properties->GetPropertyValue(L"BaseValue", data) &&
          data.ToInt32() == Mpd_ns::kOverrideNoBaseValue)
        return L"(unknown)";
      return properties->GetPropertyValueText(L"BaseValue", 0, std::wstring());
    }
    case 3: return properties ? properties->GetPropertyValueText(L"Value", 0, std::wstring()) : std::wstring();
    default: return std::wstring();
  }
}

void TEditControllerOverrides::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kNumberedListGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kNumberedListGroup);
  // A separator: it runs nothing of its own.
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kNumberedListGroup);
}

// Returns early when the vector is the same one, so device_ is looked up again only when the
// vector changes. A first call without a context also returns false, because vector_ starts out
// null.
bool TEditControllerOverrides::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  if (vector == vector_) return false;
  vector_ = vector;
  Bo_ns::IBlockObject* parent = vector ? context->GetParent() : nullptr;
  // Null if the vector's parent is not a device. The list still works then, as Add depends on the
  // vector alone.
  device_ = parent ? dynamic_cast<Mpd_ns::IBaseDevice*>(parent) : nullptr;
  return true;
}

}  // namespace Qrbobjedit

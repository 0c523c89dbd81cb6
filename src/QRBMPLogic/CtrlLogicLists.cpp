/*
 * Supplies the list controllers for a device's delays, clock logics, level detects and selector
 * logics, and two fixed lists for combined and mute logics. The four device lists share
 * TEditControllerLogicList, which takes what differs between them, such as title, paste class,
 * limit key and vector getter, from a TLogicListMember record. On a context change InitContext
 * stores the vector, its logic node and the limit, then calls InitMemberContext so that a subclass
 * can refresh its device data. The enable checks and the add path rely on that state, and
 * subclasses add their source selection on top.
 */
#include "QRBMPLogic/CtrlLogicLists.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/SelectorLogic.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kLogicListsCategory = L"EditController";

// These four getters let a member record name its vector through a function pointer. They
// dereference the logic unchecked, so a caller has to test it first, as LogicListContextOf does.
Bo_ns::IBOBaseVector* LogicListsDelays(Mpd_ns::ILogic* logic) { return logic->GetLogicDelays(); }
Bo_ns::IBOBaseVector* LogicListsClocks(Mpd_ns::ILogic* logic) { return logic->GetClockLogics(); }
Bo_ns::IBOBaseVector* LogicListsDetects(Mpd_ns::ILogic* logic) { return logic->GetLevelDetects(); }
Bo_ns::IBOBaseVector* LogicListsSelectors(Mpd_ns::ILogic* logic) { return logic->GetSelectorLogics(); }

// The four element tests that the records point to; null is answered with false, so callers need
// no check of their own.
bool LogicListsIsDelay(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::ILogicDelay*>(object);
}
bool LogicListsIsClock(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::IClockLogic*>(object);
}
bool LogicListsIsDetect(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::ILevelDetect*>(object);
}
bool LogicListsIsSelector(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::ISelectorLogic*>(object);
}

// The node is the parent of the vector's block object. A missing link, or a parent that is no
// logic node, gives null.
Mpd_ns::ILogic* LogicListsNodeOf(Bo_ns::IBOBaseVector* vector) {
  Bo_ns::IBlockObject* object = vector ? vector->GetBlockObject() : nullptr;
  Bo_ns::IBlockObject* parent = object ? object->GetParent() : nullptr;
  return parent ? dynamic_cast<Mpd_ns::ILogic*>(parent) : nullptr;
}

// Column 0 the running number, column 1 the name, any other column empty.
std::wstring LogicListsRowText(TEditControllerMPBOBase& controller, Bo_ns::IQRBEditObject* element,
                               std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      // Starts at -1 so that a row whose index is not filled in shows an empty cell; index 0 is
      // shown as 1.
      std::int32_t index = -1;
      controller.GetElementInfo(element, nullptr, &index, nullptr);
      return index < 0 ? std::wstring() : std::to_wstring(index + 1);
    }
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

// The sets are local statics, so the returned reference stays valid. They differ in the source
// actions: delays have 100, level detects and selector logics have 100 and 101, clock logics have
// neither. The clock set also answers for a type ID not listed.
const TECActionIDs& LogicListsActions(std::uint32_t typeID) {
  static const TECActionIDs delays{1, 5, 3, 7, 4, 100, 50, 54, 53, 52};
  static const TECActionIDs clocks{1, 5, 3, 7, 4, 50, 54, 53, 52};
  static const TECActionIDs detects{1, 5, 3, 7, 4, 100, 101, 50, 54, 53, 52};
  static const TECActionIDs selectors{1, 5, 3, 7, 4, 101, 100, 50, 54, 53, 52};
  switch (typeID) {
    case kCtrlTypeLogicDelay: return delays;
    case kCtrlTypeLevelDetect: return detects;
    case kCtrlTypeSelLogic: return selectors;
    default: return clocks;
  }
}

// The factory table takes function pointers, and a constructor's address cannot be taken, hence
// one small creator for each class.
TQRBEditControllerBase* CreateLogicDelay(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerLogicDelay(container, init);
}
TQRBEditControllerBase* CreateClockLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerClockLogic(container, init);
}
TQRBEditControllerBase* CreateLevelDetect(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerLevelDetect(container, init);
}
TQRBEditControllerBase* CreateSelLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSelLogic(container, init);
}
TQRBEditControllerBase* CreateCombiLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerCombiLogic(container, init);
}
TQRBEditControllerBase* CreateMuteLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerMuteLogic(container, init);
}

}  // namespace

bool RegisterLogicListControllers() {
  bool done = RegisterControllerClass(kCtrlTypeLogicDelay, &CreateLogicDelay);
  // The call stands to the left of && so that it runs even after an earlier registration failed;
  // with done first, short-circuit evaluation would skip the remaining classes.
  done = RegisterControllerClass(kCtrlTypeClockLogic, &CreateClockLogic) && done;
  done = RegisterControllerClass(kCtrlTypeLevelDetect, &CreateLevelDetect) && done;
  done = RegisterControllerClass(kCtrlTypeSelLogic, &CreateSelLogic) && done;
  done = RegisterControllerClass(kCtrlTypeCombiLogic, &CreateCombiLogic) && done;
  done = RegisterControllerClass(kCtrlTypeMuteLogic, &CreateMuteLogic) && done;
  return done;
}

namespace {
// Initializing this constant performs the registration; the base constructors of both list
// families name it so that it counts as used.
const bool logicListsRegistered = RegisterLogicListControllers();
}  // namespace

// The fields in order are type ID, name, title, paste class, key of the limit, key of the address
// count, message shown at the limit, vector getter and element test. As a local static the record
// is built on first use, independent of the initialization order of other static objects.
const TLogicListMember& LogicDelayMember() {
  static const TLogicListMember member{kCtrlTypeLogicDelay,     L"LogicDelay",
                                       L"Logic Delays",         &Mpd_ns::CLSID_TLogicDelay,
                                       L"RESOURCE.MAX_LOGIC_DELAYS", nullptr,
                                       kMsgMaxLogicDelays,      &LogicListsDelays,
                                       &LogicListsIsDelay};
  return member;
}

// The null after the limit key means that no address count is configured, so GetAddressCount
// answers 1 for this list, as it does for delays and selector logics.
const TLogicListMember& ClockLogicMember() {
  static const TLogicListMember member{kCtrlTypeClockLogic,     L"ClockLogic",
                                       L"Clock Logics",         &Mpd_ns::CLSID_TClockLogic,
                                       L"RESOURCE.MAX_CLOCK_LOGICS", nullptr,
                                       kMsgMaxClockLogics,      &LogicListsClocks,
                                       &LogicListsIsClock};
  return member;
}

// The one record of the four with an address count key: a level detect may need a longer block of
// addresses, and OnAdd asks the provider for that length.
const TLogicListMember& LevelDetectMember() {
  static const TLogicListMember member{kCtrlTypeLevelDetect,
                                       L"Level Detect",
                                       L"Level Detects",
                                       &Mpd_ns::CLSID_TLevelDetect,
                                       L"RESOURCE.MAX_LEVEL_DETECTS",
                                       L"RESOURCE.LEVEL_DETECT_PROVIDERID_COUNT",
                                       kMsgMaxLevelDetects,
                                       &LogicListsDetects,
                                       &LogicListsIsDetect};
  return member;
}

// The limit named here is not the only bar to adding: TEditControllerSelLogic::RefuseAdd also
// demands that the device has audio selectors.
const TLogicListMember& SelLogicMember() {
  static const TLogicListMember member{kCtrlTypeSelLogic,       L"Selector Logic",
                                       L"Selector Logics",      &Mpd_ns::CLSID_TSelectorLogic,
                                       L"RESOURCE.MAX_SELECTOR_LOGICS", nullptr,
                                       kMsgMaxSelectorLogics,   &LogicListsSelectors,
                                       &LogicListsIsSelector};
  return member;
}

// Turns a picked object into the block object of the record's list. An element stands for its
// parent, a logic node or a device for the list found through the getter, and anything else is
// accepted only if it is that very list.
Bo_ns::IBlockObject* LogicListContextOf(const TLogicListMember& member, Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  // With the delay record, a delay is replaced by its parent vector. That vector is neither a
  // logic node nor a device, so it goes on to the comparison at the end and is returned there.
  if (member.isElement(object)) object = object->GetParent();
  if (!object) return nullptr;
  // The logic container or a device stand for their list too.
  Mpd_ns::ILogic* logic = dynamic_cast<Mpd_ns::ILogic*>(object);
  if (!logic)
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) logic = device->GetLogic();
  if (logic) {
    Bo_ns::IBOBaseVector* list = member.vectorOf(logic);
    return list ? list->GetBlockObject() : nullptr;
  }
  auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(object);
  Mpd_ns::ILogic* node = LogicListsNodeOf(vector);
  // Having a logic node as parent is not enough: a clock vector offered to the delay record has
  // one too, but differs from the vector the getter returns and so gives null.
  return node && member.vectorOf(node) == vector ? object : nullptr;
}

// ---- the device logic lists

TEditControllerLogicList::TEditControllerLogicList(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init,
                                                   const TLogicListMember& member)
    : TEditControllerMPBOBase(container, init), member_(member) {
  (void)logicListsRegistered;
  SupportedActionsRef() |= LogicListsActions(member.typeID);
}

TEditControllerLogicList::~TEditControllerLogicList() = default;

// When the base class offers an element of this list, its parent is used as the context instead.
// The base result is passed on unchanged.
bool TEditControllerLogicList::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                 TQRBEditControllerBase* remote) {
  const bool base = TEditControllerMPBOBase::GetDefaultContext(out, remote);
  if (base && out && member_.isElement(out)) out = out->GetParent();
  return base;
}

// Depends on logicNode_, so it answers for the new context only after InitContext has stored the
// node.
Mpd_ns::IBaseDevice* TEditControllerLogicList::LogicDevice() {
  Mpd_ns::IMPObject* node = logicNode_ ? logicNode_->AsMPO() : nullptr;
  return node ? node->GetDevice() : nullptr;
}

// Without a node the title follows a no-context note, and with a node but no device it follows a
// bare comma. Otherwise a device with type text T and description Main gives T "Main", Logic
// Delays.
std::wstring TEditControllerLogicList::GetCaption() {
  if (!logicNode_) return std::wstring(L"(no context) ") + member_.title;
  Mpd_ns::IBaseDevice* device = LogicDevice();
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  if (!deviceObject) return std::wstring(L", ") + member_.title;
  return device->GetDeviceTypeText() + L" \"" + deviceObject->GetDescription(0) + L"\", " +
         member_.title;
}

std::uint32_t TEditControllerLogicList::Count() { return list_ ? list_->Size() : 0; }

// Holds the rules shared by the device lists; subclasses decide their source actions first and
// pass the rest on to this method.
bool TEditControllerLogicList::IsActionEnabled(std::uint32_t actionID,
                                               TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // Without a list, or with maximum_ 0, this is false, so nothing can be added before a valid
    // context is set.
    case 1: enabled = list_ && Count() < maximum_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    // Within the maximum with everything the clipboard holds; a cut not back into its list.
    case 4: enabled = list_ && CanPasteWithin(Count(), maximum_); break;
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The hook receives the computed answer and may overturn it. IDs that went to the base class in
  // the default branch do not get here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerLogicList::GetElementText(Bo_ns::IQRBEditObject* element,
                                                      std::int32_t column) {
  return LogicListsRowText(*this, element, column);
}

// The clipboard must hold something, its class must be the one the record names, and only then are
// the ID ranges checked against the target.
bool TEditControllerLogicList::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != *member_.pasteClass) return false;
  return CanPasteIDRanges(target);
}

// Subclasses call this first and then append their source actions, so the shared entries come
// before theirs.
void TEditControllerLogicList::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kLogicListsCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kLogicListsCategory);
  // The dash entry has ID 0 and no handler, so it has nothing to run.
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kLogicListsCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kLogicListsCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kLogicListsCategory);
  AddAction(4, L"ECA_PASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kLogicListsCategory);
}

Mpd_ns::IAllocProvider* TEditControllerLogicList::FindAllocProvider() {
  Mpd_ns::IBaseDevice* device = LogicDevice();
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  return deviceObject ? deviceObject->GetAllocProvider() : nullptr;
}

// Gives the block length that OnAdd requests. A record without a key, a missing node and a
// constant of 0 or less all yield 1, so the length is never 0.
std::uint32_t TEditControllerLogicList::GetAddressCount() {
  if (!member_.addressCountKey) return 1;
  Mpd_ns::IMPObject* node = logicNode_ ? logicNode_->AsMPO() : nullptr;
  const std::int32_t count = node ? node->GetConst(member_.addressCountKey) : 0;
  return count > 0 ? static_cast<std::uint32_t>(count) : 1;
}

// Runs its checks in a fixed order and stops at the first that fails: free addresses, then the
// subclass's RefuseAdd, which shows its own message, then the limit. The user thus sees one
// message at a time, and ExecuteAction is reached only when all have passed.
void TEditControllerLogicList::OnAdd(TQRBECAction*) {
  if (!list_) return;
  Mpd_ns::IAllocProvider* provider = FindAllocProvider();
  const std::uint32_t length = GetAddressCount();
  // Without a provider the address check is skipped. The length is narrowed to 16 bits here, so
  // the address count constant has to fit into that range.
  if (provider && !provider->CanAllocLogicBlocks(static_cast<std::uint16_t>(length), 1)) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgNoLogicAddress, L"O");
    return;
  }
  if (RefuseAdd()) return;
  // IsActionEnabled applies the same limit to action 1; it is tested here as well so that the user
  // gets the record's message, whereas DoAddElement refuses silently.
  if (Count() >= maximum_) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(member_.maximumMessage, L"");
    return;
  }
  ExecuteAction(1, nullptr);
}

void TEditControllerLogicList::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  OptionsRef().Include(eco_SortDescending);
}

// Compares each derived value with the stored one and reports whether anything differs. A context
// that is no object vector leaves list and node null and the limit 0, which disables adding.
bool TEditControllerLogicList::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* list = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Mpd_ns::ILogic* node = LogicListsNodeOf(list);
  Mpd_ns::IMPObject* nodeObject = node ? node->AsMPO() : nullptr;
  const std::int32_t limit = nodeObject ? nodeObject->GetConst(member_.maximumKey) : 0;
  // A negative constant cast directly would become a huge limit, so anything not above 0 counts as
  // 0.
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  bool changed = false;
  if (list != list_) {
    list_ = list;
    changed = true;
  }
  if (node != logicNode_) {
    logicNode_ = node;
    changed = true;
  }
  // Has to follow the assignment of logicNode_, because the overrides call LogicDevice, which
  // reads it. Called earlier, they would cache the device of the previous context.
  if (InitMemberContext()) changed = true;
  if (maximum != maximum_) {
    maximum_ = maximum;
    changed = true;
  }
  return changed;
}

bool TEditControllerLogicList::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                            TQRBEditCtrlDragObject* parameters,
                                            Bo_ns::IQRBEditObject*) {
  // The limit and the hook are asked again, so they also hold for an add that does not come
  // through OnAdd.
  if (!list_ || !IsActionEnabled(1, parameters)) return false;
  // The new object goes in under a free ID; a null result is reported as failure.
  element = InsertUnderFreeID(list_);
  return element != nullptr;
}

// ---- logic delays

TEditControllerLogicDelay::TEditControllerLogicDelay(IQRBEC_Container* container,
                                                     TQRBEditCtrlBaseInit* init)
    : TEditControllerLogicList(container, init, LogicDelayMember()) {
  // Another record type, or null, leaves both pointers null, and OnSelectSource then does nothing.
  if (auto* single = dynamic_cast<TQRBEditCtrlInitTypeSingleLogic*>(init)) {
    logicFrame_ = single->logicFrame;
    linkField_ = single->secondControl;
  }
}

void TEditControllerLogicDelay::DoCreateActions() {
  TEditControllerLogicList::DoCreateActions();
  AddAction(100, L"ECA_SOURCE_SEL", L"Source...",
            [this](TQRBECAction* sender) { OnSelectSource(sender); }, L"", kLogicListsCategory);
}

bool TEditControllerLogicDelay::IsActionEnabled(std::uint32_t actionID,
                                                TQRBEditCtrlDragObject* parameters) {
  if (actionID != 100) return TEditControllerLogicList::IsActionEnabled(actionID, parameters);
  // Action 100 is decided here without the base method, so the hook has to be called in this
  // branch too.
  bool enabled = GetContextList() && GetSelectedCount() > 0;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

bool TEditControllerLogicDelay::ContainsObject(Bo_ns::IBlockObject* object) {
  return LogicListsIsDelay(object);
}

// Works on the first selected delay, even if several are selected, and returns quietly when there
// is no frame or no usable object.
void TEditControllerLogicDelay::OnSelectSource(TQRBECAction*) {
  if (GetSelectedCount() == 0 || !logicFrame_) return;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  auto* delay = first ? dynamic_cast<Mpd_ns::ILogicDelay*>(first) : nullptr;
  Mpd_ns::IMPObject* object = delay ? delay->AsMPO() : nullptr;
  if (!object) return;
  Bo_ns::IQRBClass* value = object->AsPM()->GetPropertyObject(L"Source", true);
  // A property value that is no logic ID is passed on as null, so the window is still set up, but
  // without a current source.
  auto* source = value ? dynamic_cast<Mpd_ns::ILogicID*>(value) : nullptr;
  // The window is given device and source before it is shown, so that it opens on the state of
  // this delay.
  logicFrame_->Setup(LogicDevice(), 0, source);
  logicFrame_->ShowPopupForm();
}

// ---- clock logics

TEditControllerClockLogic::TEditControllerClockLogic(IQRBEC_Container* container,
                                                     TQRBEditCtrlBaseInit* init)
    : TEditControllerLogicList(container, init, ClockLogicMember()) {}

// ---- level detects

TEditControllerLevelDetect::TEditControllerLevelDetect(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerLogicList(container, init, LevelDetectMember()),
      function_(std::make_unique<Dspfunctions_ns::TDSPFunction>()) {}

// Defined here, where TDSPFunction is a complete type, as the unique_ptr needs for deleting it.
TEditControllerLevelDetect::~TEditControllerLevelDetect() = default;

// Goes straight to TEditControllerMPBOBase, so the step from an element up to its parent, which
// the other device lists take, is left out.
bool TEditControllerLevelDetect::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                   TQRBEditControllerBase* remote) {
  return TEditControllerMPBOBase::GetDefaultContext(out, remote);
}

// Skips TEditControllerLogicList on purpose of the option set: eco_SortDescending, which that
// class includes, is not added for this list.
void TEditControllerLevelDetect::InitOptions() { TEditControllerMPBOBase::InitOptions(); }

// Only a change of device is reported, but the meter entry in function_ is looked up anew on each
// call.
bool TEditControllerLevelDetect::InitMemberContext() {
  Mpd_ns::IBaseDevice* device = LogicDevice();
  const bool changed = device != device_;
  device_ = device;
  // The limit is the device's own: a device whose DSP family has no meter entry has none,
  // rather than the limit of the device before.
  Dspfunctions_ns::TDSPFunction found;
  Mpd_ns::IFittingProcessor* fitting = device_ ? device_->GetFittingProcessor() : nullptr;
  // Without a fitting processor the lookup is skipped. After a failed lookup found is reset, so
  // nothing written to it on the way is kept.
  if (!fitting ||
      !Dspfunctions_ns::DSPFunctionsInfo().GetFunction(kDSPFunctionEBUMeter, fitting->GetDSPPluginMask(), found))
    found = Dspfunctions_ns::TDSPFunction();
  *function_ = found;
  return changed;
}

std::int32_t TEditControllerLevelDetect::CountMetersInUse() {
  Mpd_ns::IFittingProcessor* fitting = device_ ? device_->GetFittingProcessor() : nullptr;
  return fitting ? fitting->CountFunctionInstances(kDSPFunctionEBUMeter) : 0;
}

bool TEditControllerLevelDetect::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 100: {
      // Action 100 needs exactly one selected row, whereas 101 below is content with one or more.
      Bo_ns::IQRBEditObject* first = GetSelectedCount() == 1 ? GetFirstSelected() : nullptr;
      auto* detect = first ? dynamic_cast<Mpd_ns::ILevelDetect*>(first) : nullptr;
      Mpd_ns::IMPObject* object = detect ? detect->AsMPO() : nullptr;
      const std::int64_t limit = function_->MaxPerDevice;
      // With a limit of 4, a detect with ID 4 qualifies and one with ID 5 does not; once 4 meters
      // are in use, neither does. A limit of 0 disables the action, as no count is below 0. The
      // comparison is done in 64 bits so that the ID's signedness cannot distort it.
      enabled = object && device_ && static_cast<std::int64_t>(object->AsBO()->GetID()) <= limit &&
                CountMetersInUse() < limit;
      break;
    }
    case 101: enabled = GetContextList() && GetSelectedCount() > 0; break;
    default: return TEditControllerLogicList::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// ---- selector logics

TEditControllerSelLogic::TEditControllerSelLogic(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerLogicList(container, init, SelLogicMember()) {
  // Only this record type brings the audio frame and the two fields; with any other they stay null
  // and source selection does nothing.
  if (auto* record = dynamic_cast<TQRBEditCtrlInitSelLogic*>(init)) {
    audioFrame_ = record->audioFrame;
    leftField_ = record->leftField;
    rightField_ = record->rightField;
  }
  // A source assigned to a field (by the audio source window or a drop) becomes that side's
  // source of the selected selector logic, as one undo step.
  for (IQRBAudioSourceLink* field : {leftField_, rightField_})
    if (field)
      field->OnAssign = [this](IQRBAudioSourceLink* sender) {
        // In mode cmOff the ID is taken as null, so an assignment to the field does not reach the
        // data.
        Mpd_ns::IAudioID* id = sender && GetEditMode() != cmOff ? sender->GetAudioID() : nullptr;
        // The handler is installed on the two fields only, so a sender that is not the left one is
        // the right one. An ID that is no TAudioID becomes null in the cast, and AssignSource
        // refuses it.
        if (id) AssignSource(sender == leftField_ ? 100 : 101, dynamic_cast<const Mpd_ns::TAudioID*>(id));
      };
}

// The handlers capture this controller, while the fields come from the init record and may outlive
// it. Left in place, a later assignment would call into a destroyed object.
TEditControllerSelLogic::~TEditControllerSelLogic() {
  for (IQRBAudioSourceLink* field : {leftField_, rightField_})
    if (field) field->OnAssign = nullptr;
}

// The first selected element has to be a selector logic, otherwise nothing is set. Side 100 writes
// Left and any other value writes Right, so callers must pass 100 or 101.
bool TEditControllerSelLogic::AssignSource(std::uint32_t side, const Mpd_ns::TAudioID* source) {
  Bo_ns::IQRBEditObject* first = GetSelectedCount() > 0 ? GetFirstSelected() : nullptr;
  if (!source || !first || !dynamic_cast<Mpd_ns::ISelectorLogic*>(first)) return false;
  return SetProperty<const Mpd_ns::TAudioID*>(source, side == 100 ? L"Left" : L"Right", this, L"");
}

void TEditControllerSelLogic::DoCreateActions() {
  TEditControllerLogicList::DoCreateActions();
  AddAction(100, L"ECA_SOURCE_LSEL", L"Source...",
            [this](TQRBECAction* sender) { OnSelectSource(sender); }, L"", kLogicListsCategory);
  AddAction(101, L"ECA_SOURCE_RSEL", L"Source...",
            [this](TQRBECAction* sender) { OnSelectSource(sender); }, L"", kLogicListsCategory);
}

bool TEditControllerSelLogic::IsActionEnabled(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  if (actionID != 100 && actionID != 101)
    return TEditControllerLogicList::IsActionEnabled(actionID, parameters);
  // Both sides share one rule, and the hook is called here because this path does not go through
  // the base method.
  bool enabled = GetContextList() && GetSelectedCount() > 0;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// OnAdd calls this after the address check and before the limit check. A missing device or audio
// object counts as having no selectors, and the message is shown here, so the caller just stops on
// true.
bool TEditControllerSelLogic::RefuseAdd() {
  Mpd_ns::IAudio* audio = device_ ? device_->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* selectors = audio ? audio->GetSelectors() : nullptr;
  if (selectors && selectors->Size() > 0) return false;
  Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgNoSelectors, L"O");
  return true;
}

// Caches the device for RefuseAdd and SelectSource, and reports a change only when it differs from
// the stored one.
bool TEditControllerSelLogic::InitMemberContext() {
  Mpd_ns::IBaseDevice* device = LogicDevice();
  if (device == device_) return false;
  device_ = device;
  return true;
}

void TEditControllerSelLogic::OnSelectSource(TQRBECAction* sender) {
  if (!sender) return;
  // The action's Tag serves as the side, so it has to be 100 or 101; SelectSource ignores other
  // values.
  SelectSource(sender->Tag);
}

// The counterpart for a request that comes from a field: the field is matched to its side, and one
// that is neither is ignored.
void TEditControllerSelLogic::OnSelectSource(IQRBAudioSourceLink* field) {
  if (!field) return;
  if (field == leftField_) SelectSource(100);
  else if (field == rightField_) SelectSource(101);
}

// Opens the audio source window for one side of the first selected selector logic, with that
// side's present source.
void TEditControllerSelLogic::SelectSource(std::uint32_t side) {
  if (side != 100 && side != 101) return;
  if (GetSelectedCount() == 0 || !audioFrame_) return;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  auto* selector = first ? dynamic_cast<Mpd_ns::ISelectorLogic*>(first) : nullptr;
  Mpd_ns::IMPObject* object = selector ? selector->AsMPO() : nullptr;
  if (!object) return;
  Bo_ns::IQRBClass* value = object->AsPM()->GetPropertyObject(side == 100 ? L"Left" : L"Right", true);
  auto* id = value ? dynamic_cast<Mpd_ns::TAudioID*>(value) : nullptr;
  // The field is handed over with the ID because it is the way back: an assignment to it fires
  // OnAssign, which writes the choice through AssignSource.
  audioFrame_->Setup(device_, side == 100 ? leftField_ : rightField_, id);
  audioFrame_->ShowPopupForm();
}

// ---- combined and mute logics

TEditControllerFixedLogicList::TEditControllerFixedLogicList(IQRBEC_Container* container,
                                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)logicListsRegistered;
}

std::wstring TEditControllerFixedLogicList::GetElementText(Bo_ns::IQRBEditObject* element,
                                                           std::int32_t column) {
  return LogicListsRowText(*this, element, column);
}

// Expects a vector whose block object has an IAudio parent. With another parent audio_ becomes
// null while list_ is still set, so code that uses audio_ has to test it separately.
bool TEditControllerFixedLogicList::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* list = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* object = list ? list->GetBlockObject() : nullptr;
  Bo_ns::IBlockObject* parent = object ? object->GetParent() : nullptr;
  auto* audio = parent ? dynamic_cast<Mpd_ns::IAudio*>(parent) : nullptr;
  // Compared before the assignments below, which would otherwise hide the change.
  const bool changed = list != list_ || audio != audio_;
  list_ = list;
  audio_ = audio;
  return changed;
}

TEditControllerCombiLogic::TEditControllerCombiLogic(IQRBEC_Container* container,
                                                     TQRBEditCtrlBaseInit* init)
    : TEditControllerFixedLogicList(container, init) {}

// Replaces the virtual mixer that the base class finds with that mixer's vector of combined
// logics. The lookup uses a local variable, so the caller never receives the mixer itself.
bool TEditControllerCombiLogic::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                  TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  const bool base = TEditControllerMPBOBase::GetDefaultContext(found, remote);
  auto* mixer = base && found ? dynamic_cast<Mpd_ns::IVirtualMixer*>(found) : nullptr;
  Bo_ns::IBOBaseVector* logics = mixer ? mixer->GetCombinedLogics() : nullptr;
  out = logics ? logics->GetBlockObject() : nullptr;
  // True only says that a mixer was found; out may still be null if it has no combined logics.
  return mixer != nullptr;
}

TEditControllerMuteLogic::TEditControllerMuteLogic(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerFixedLogicList(container, init) {}

}  // namespace Qrbobjedit

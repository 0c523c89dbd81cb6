/*
 * Links a list controller to the device model: it finds the object whose elements are listed,
 * translates list entries into model objects, and carries out property writes, renames, moves and
 * paste checks on them. The context comes from a navigator that the application registers
 * beforehand; without one there is no default context. Actions travel as a drag object whose named
 * parameters carry the input, and in DoSetProperty and PrepareRename also the result. Entries pass
 * through GetElementObject and ResolveListObject before a property is written or an undo caption
 * is built. A paste is first simulated against the target device's free ID ranges, using
 * reservations that last only for that check.
 */
#include "QRBMPLogic/CtrlMPBOBase.h"

#include <algorithm>
#include <set>

#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyListing.h"
#include "QRBData/UndoManager.h"
#include "QRBData/BlockContainer.h"
#include "QRBMPData/Alloc/AllocProvider.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "services/MessageWindow.h"
#include "services/QRBAppBase.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kNavigateAction = 106;
constexpr std::uint32_t kMsgNotifyMainWindow = 1326;

// The source is a function-local static, built on the first call, so registering a navigator does
// not depend on the initialisation order of other globals.
TNavigatorSource& NavigatorSource() {
  static TNavigatorSource source;
  return source;
}

// Prefers the block object's own property manager and falls back to the list element. Either
// argument may be null, since a dynamic_cast of null gives null; the result is null when neither
// is a manager.
Bo_ns::IQRBPropertyManager* ManagerOf(Bo_ns::IBlockObject* object, Bo_ns::IQRBEditObject* element) {
  if (auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(object)) return manager;
  return dynamic_cast<Bo_ns::IQRBPropertyManager*>(element);
}

// The language text of "class::property"; the key itself when the database has none.
std::wstring DisplayName(Bo_ns::IBlockObject* object, const std::wstring& property) {
  const std::wstring key =
      Bo_ns::FormatQualifiedPropertyName(dynamic_cast<Bo_ns::IQRBClass*>(object), property);
  // Only a model object leads to a text database, so for anything else the qualified key itself
  // becomes the display text.
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object);
  Hwinfo_ns::IHWInfoDB* database = model ? model->GetHWInfoDB() : nullptr;
  std::wstring text = database ? database->GetText(key) : std::wstring();
  return text.empty() ? key : text;
}

std::wstring ObjectName(Bo_ns::IBlockObject* object, Bo_ns::IQRBEditObject* element) {
  if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object)) return edit->GetName();
  return element ? element->GetName() : std::wstring();
}

// The item register of the active project, null without one.
Bo_ns::IItemRegister* ActiveItemRegister() {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  return app ? app->GetItemRegister() : nullptr;
}

// One reservation set per kind 1 to 4; a range found is added whole, so that the next provider
// of the kind does not reuse it.
struct TIDReservations {
  // Indexed by kind minus one: audio[0] holds the input positions of kind 1, audio[1] the output
  // positions of kind 2.
  std::set<std::uint32_t> audio[2];
  std::set<std::uint16_t> logic;
  std::set<std::uint16_t> pots;
};

// A value that provides no audio IDs needs no range and passes; a provider fails when the device
// has no matching ID provider or no free run of the needed length. The kind must be 1 or 2,
// because it also selects the reservation set.
bool AudioRangeFits(Mpd_ns::IBaseDevice* device, std::int32_t kind, Bo_ns::IQRBClass* value,
                    TIDReservations& reserved) {
  auto* provider = dynamic_cast<Mpd_ns::IAudioIDProvider*>(value);
  if (!provider) return true;
  Mpd_ns::IAudioIDProvider* target =
      kind == 1 ? device->GetInputAudioIDProvider() : device->GetOutputAudioIDProvider();
  if (!target) return false;
  std::set<std::uint32_t>& set = reserved.audio[kind - 1];
  std::uint32_t position = 1;
  const std::uint32_t count = provider->GetCount();
  // The search starts at 1 and leaves the start of the range found in position. With a count of 3
  // and a start of 5, the loop below reserves 5, 6 and 7, and the next provider of this kind has
  // to fit elsewhere.
  if (!Mpd_ns::TAudioIDProvider::FindFreeRange(position, count, target->GetSubRanges(), &set))
    return false;
  for (std::uint32_t i = 0; i < count; ++i) set.insert(position + i);
  return true;
}

bool LogicRangeFits(Mpd_ns::IBaseDevice* device, Bo_ns::IQRBClass* value,
                    TIDReservations& reserved) {
  auto* provider = dynamic_cast<Mpd_ns::ILogicProviderID*>(value);
  Mpd_ns::IAllocProvider* allocation = device->GetAllocProvider();
  // Tested before the allocation, so a value without logic addresses passes even on a device that
  // has no allocation provider.
  if (!provider) return true;
  if (!allocation) return false;
  const auto length = static_cast<std::uint16_t>(provider->GetLength());
  // The device sorts its list when it searches itself; the search here reads a sorted copy.
  Mpd_ns::TLogicProviderIDs blocks = allocation->GetLogicAllocList();
  Mpd_ns::TLogicProviderID::Sort(blocks);
  std::uint16_t start = 1;
  if (!Mpd_ns::TLogicProviderID::FindFreeRange(start, length, allocation->GetMaxLogicAddress(),
                                               blocks, &reserved.logic))
    return false;
  for (std::uint32_t i = 0; i < length; ++i) reserved.logic.insert(static_cast<std::uint16_t>(start + i));
  return true;
}

bool PotRangeFits(Mpd_ns::IBaseDevice* device, Bo_ns::IQRBClass* value, TIDReservations& reserved) {
  auto* provider = dynamic_cast<Mpd_ns::TPotProviderID*>(value);
  Mpd_ns::IAllocProvider* allocation = device->GetAllocProvider();
  if (!provider) return true;
  if (!allocation) return false;
  const auto length = static_cast<std::uint16_t>(provider->GetLength());
  // The search walks the blocks by first address, a block of register flag 0 before its equal.
  Mpd_ns::TPotProviderIDs blocks = allocation->GetPotAllocList();
  // Two blocks at address 10, one with flag 1 and one with flag 0, end up with flag 0 first.
  // Blocks equal in both respects keep their relative order because the sort is stable.
  std::stable_sort(blocks.begin(), blocks.end(), [](Mpd_ns::IPotProviderID* a, Mpd_ns::IPotProviderID* b) {
    if (a->GetFirstAddress() != b->GetFirstAddress()) return a->GetFirstAddress() < b->GetFirstAddress();
    return a->GetRegisterFlag() == 0 && b->GetRegisterFlag() != 0;
  });
  std::uint16_t start = 1;
  if (!Mpd_ns::TPotProviderID::FindFreeRange(start, length, allocation->GetMaxPotAddress(), blocks,
                                             &reserved.pots))
    return false;
  for (std::uint32_t i = 0; i < length; ++i) reserved.pots.insert(static_cast<std::uint16_t>(start + i));
  return true;
}

}  // namespace

// Replaces the source registered before. Storing an empty one is allowed and makes GetAppNavigate
// answer null.
void SetAppNavigateSource(TNavigatorSource source) { NavigatorSource() = std::move(source); }

IQRBAppNavigate* GetAppNavigate() {
  const TNavigatorSource& source = NavigatorSource();
  return source ? source() : nullptr;
}

TEditControllerMPBOBase::TEditControllerMPBOBase(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TQRBEditControllerBlockObject(container, init) {
  // Restricts what can be typed into a label to the characters that CharsFWCompliant accepts;
  // derived lists get this filter through the constructor.
  SetLabelEditFilter(&Bo_ns::CharsFWCompliant);
}

TEditControllerMPBOBase::~TEditControllerMPBOBase() = default;

// The handler receives the class's own ID as a preset and may overwrite it. When it answers false,
// whatever it wrote is dropped and the own ID stands.
std::uint32_t TEditControllerMPBOBase::ResolveTypeID(std::uint32_t own) {
  std::uint32_t result = own;
  if (OnGetControllerTypeID && !OnGetControllerTypeID(this, result)) result = own;
  return result;
}

std::uint32_t TEditControllerMPBOBase::GetControllerTypeID() {
  return ResolveTypeID(kCtrlTypeMPBOBase);
}

Qrbapp::IQRBApp* TEditControllerMPBOBase::GetApp() { return Qrbapp::GetProcessQRBApp(); }

bool TEditControllerMPBOBase::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase*) {
  // Cleared before the first check, so each early false return leaves the caller with null rather
  // than a stale pointer.
  out = nullptr;
  Qrbapp::IQRBApp* app = GetApp();
  if (app && app->IsStartingOrStopping()) return false;
  IQRBAppNavigate* navigator = GetAppNavigate();
  if (!navigator) return false;
  out = navigator->GetNavigationObject(kNavigateAction, true, false);
  // Second attempt with the two flags swapped, made only when the first query found nothing.
  if (!out) out = navigator->GetNavigationObject(kNavigateAction, false, true);
  return out != nullptr;
}

// Has the same guards as GetDefaultContext but asks the navigator once, with both flags false, so
// it can answer differently from that method.
Bo_ns::IBlockObject* TEditControllerMPBOBase::FindDefaultContext() {
  Qrbapp::IQRBApp* app = GetApp();
  if (app && app->IsStartingOrStopping()) return nullptr;
  IQRBAppNavigate* navigator = GetAppNavigate();
  return navigator ? navigator->GetNavigationObject(kNavigateAction, false, false) : nullptr;
}

// Builds captions for actions 58 (set a property) and 59 (assign or unassign an ID provider). The
// first source that yields enough data determines the text, and the loop returns there; other
// actions use the base caption.
std::wstring TEditControllerMPBOBase::GetUndoCaption(std::uint32_t actionID,
                                                     TQRBEditCtrlDragObject* parameters) {
  if (parameters && (actionID == 58 || actionID == 59)) {
    Bo_ns::TObjectsList& sources = parameters->SrcObjects();
    // Counts the sources as passed in, including entries that the loop skips. With more than one,
    // the caption leaves out the object name, since it would fit only one of them.
    const bool several = sources.Count() > 1;
    for (auto it = sources.Begin(); it != sources.End(); ++it) {
      Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
      if (!element) continue;
      Bo_ns::IBlockObject* object = GetElementObject(element, actionID);
      if (actionID == 58) {
        Bo_ns::IQRBPropertyManager* manager = ManagerOf(object, element);
        if (!manager) continue;
        const std::wstring property = parameters->GetParamStr(L"PropertyName");
        const std::wstring display = DisplayName(object, property);
        if (several)
          return L"Set " + display + L" '" +
                 manager->GetPropertyText(property.c_str(), nullptr, std::wstring()) + L"'";
        std::wstring value = parameters->GetParamStr(L"PropertyValueStr");
        // An explicit value text from the parameters wins; only when it is empty is the manager
        // asked for the property's text.
        if (value.empty()) value = manager->GetPropertyText(property.c_str(), nullptr, std::wstring());
        return L"Set " + ObjectName(object, element) + L" " + display + L" '" + value + L"'";
      }
      auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(parameters->GetParamObj(L"Provider"));
      // The provider belongs to the parameters, not to the element, so trying further sources
      // could not help; leaving the loop leads to the base caption.
      if (!provider) break;
      auto* classObject = dynamic_cast<Bo_ns::IQRBClass*>(object ? object : nullptr);
      if (!classObject) classObject = dynamic_cast<Bo_ns::IQRBClass*>(element);
      const std::wstring display = DisplayName(object, parameters->GetParamStr(L"Property"));
      const std::wstring text = provider->GetIDText(classObject);
      // For one source, true gives "Assign X to Name 'Property'" and false gives "Unassign X from
      // Name 'Property'". With several sources the part after the link word is just 'Property'.
      const bool assign = parameters->GetParamBool(L"Value");
      const std::wstring verb = assign ? L"Assign " : L"Unassign ";
      const std::wstring link = assign ? L" to " : L" from ";
      if (several) return verb + text + link + L"'" + display + L"'";
      return verb + text + link + ObjectName(object, element) + L" '" + display + L"'";
    }
  }
  return TQRBEditControllerBlockObject::GetUndoCaption(actionID, parameters);
}

void TEditControllerMPBOBase::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                    TQRBEditControllerBase* sender,
                                                    std::uint32_t actionID, std::uint32_t state,
                                                    TQRBEditCtrlDragObject* parameters) {
  // State 1 of action 4 switches the register's ID check off and state 6 switches it on again, so
  // a state 1 has to be followed by a state 6 or the check stays off. Notifications whose sender
  // is not the master leave the flag alone.
  if (actionID == 4 && master == sender && (state == 1 || state == 6)) {
    if (Bo_ns::IItemRegister* items = ActiveItemRegister()) items->SetNoIDCheck(state == 1);
  }
  TQRBEditControllerBlockObject::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

// Writes one value to the sources' objects and reports through the "ResProperty" parameter. The
// return value only says that parameters were given, so callers must read "ResProperty" to learn
// whether a write succeeded.
bool TEditControllerMPBOBase::DoSetProperty(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  const Bo_ns::TQRBPropertyData value = parameters->GetParamData(L"PropertyValue");
  const std::wstring name = parameters->GetParamStr(L"PropertyName");
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  std::int32_t last = 0;
  std::int32_t any = 0;
  // Without a value there is nothing to write: no property is touched and the answer is 0.
  const bool hasValue = value.GetType() != Bo_ns::VT_EMPTY;
  for (auto it = sources.Begin(); hasValue && it != sources.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    if (!element) continue;
    Bo_ns::IBlockObject* object = GetElementObject(element, 58);
    Bo_ns::IQRBPropertyManager* manager = ManagerOf(object, element);
    if (!manager) continue;
    last = SetObjectProperty(object, manager, name, value);
    if (last == 1) any = 1;
  }
  // A single source passes its raw result on, while several are reduced to 1 if at least one write
  // answered 1. Results 1, 0, 0 therefore give 1, although the last write gave 0.
  parameters->SetParam(L"ResProperty", sources.Count() == 1 ? last : any);
  return true;
}

// Accepts a block object only if it is really a drag object. The 1 returned means the request was
// carried out, not that a property changed.
std::int32_t TEditControllerMPBOBase::DoSetProperty(Bo_ns::IBlockObject* parameters) {
  auto* params = dynamic_cast<TQRBEditCtrlDragObject*>(parameters);
  if (!params) return 0;
  DoSetProperty(params);
  return 1;
}

void TEditControllerMPBOBase::PrepareRename(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  Bo_ns::IQRBEditObject* only = nullptr;
  std::uint32_t count = sources.Count();
  if (count == 1) only = sources.GetItem(0).TryGetEditObject();
  // The controller's selection counts only when the parameters name no sources; sources that are
  // given take precedence.
  if (count == 0) {
    count = GetSelectedCount();
    if (count == 1) only = GetFirstSelected();
  }
  // Also taken when nothing is selected, as a count of 0 is not 1 either. The label then holds the
  // placeholder instead of a description.
  if (count != 1) {
    parameters->SetParam(L"LabelText", std::wstring(L"<Base MultiRename>"));
    return;
  }
  Mpd_ns::IMPObject* model = EditObjectToMPObject(only);
  parameters->SetParam(L"LabelText", model ? model->GetDescription(0) : std::wstring());
}

Mpd_ns::IMPObject* TEditControllerMPBOBase::ListObjectToMPObject(const Bo_ns::TListObject* entry) {
  Bo_ns::IQRBEditObject* element = entry ? entry->TryGetEditObject() : nullptr;
  return element ? EditObjectToMPObject(element) : nullptr;
}

Mpd_ns::IMPObject* TEditControllerMPBOBase::EditObjectToMPObject(Bo_ns::IQRBEditObject* element) {
  return dynamic_cast<Mpd_ns::IMPObject*>(element);
}

// The model object's block object comes first; GetBO serves entries that have no model object
// behind them. A null entry gives null.
Bo_ns::IBlockObject* TEditControllerMPBOBase::ResolveListObject(const Bo_ns::TListObject* entry) {
  if (Mpd_ns::IMPObject* model = ListObjectToMPObject(entry)) return model->AsBO();
  return entry ? GetBO(entry) : nullptr;
}

// Goes through the list entry when the element is listed, so that ResolveListObject decides. An
// element that is not listed is converted directly, first as a model object and then as a plain
// block object.
Bo_ns::IBlockObject* TEditControllerMPBOBase::GetElementObject(Bo_ns::IQRBEditObject* element,
                                                               std::uint32_t) {
  Bo_ns::TListObject* entry = FindListObjectOf(element, nullptr, nullptr, true);
  if (entry) return ResolveListObject(entry);
  Mpd_ns::IMPObject* model = EditObjectToMPObject(element);
  return model ? model->AsBO() : dynamic_cast<Bo_ns::IBlockObject*>(element);
}

// The project keeps no table of references to re-point: a pasted copy starts with none.
void TEditControllerMPBOBase::DoReplaceReferences(Bo_ns::IQRBEditObject*, Bo_ns::IQRBEditObject*) {}

std::wstring TEditControllerMPBOBase::GetActionName(std::uint32_t actionID) {
  if (actionID == 201) return L"Set Auth group";
  if (actionID == 226) return L"Set Loadable to";
  return TQRBEditControllerBlockObject::GetActionName(actionID);
}

void TEditControllerMPBOBase::SortElements(std::int32_t source, std::int32_t target,
                                           std::int32_t level) {
  // Elements below the top level stay where their container keeps them.
  if (level != 0 || source < 0 || target < 0) return;
  Bo_ns::IBlockObject* container = GetContext();
  Bo_ns::ISortableContainer* sortable = nullptr;
  // A redirecting context supplies its own sortable container, and no other is tried if it has
  // none. Any other context is sorted through its vector.
  if (auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(container))
    sortable = redirector->AsSortableContainer();
  else
    sortable = dynamic_cast<Bo_ns::ISortableContainer*>(GetContextVector());
  if (sortable)
    sortable->Move(static_cast<std::uint32_t>(source), static_cast<std::uint32_t>(target), 1);
}

void TEditControllerMPBOBase::NotifyMainWindow(std::uint32_t, TQRBEditCtrlDragObject* parameters) {
  NotifyMainWindow(reinterpret_cast<Platform::LParam>(parameters));
}

Platform::LResult TEditControllerMPBOBase::NotifyMainWindow(Platform::LParam lParam) {
  Qrbapp::IQRBApp* app = GetApp();
  if (!app) return 0;
  // The pointer is converted to TQRBEditControllerBase before it becomes an integer, because a
  // base subobject may lie at a different address. The receiver has to cast back to exactly that
  // type.
  return Qrbapp::SendWindowMessage(
      app->GetHandle(), kMsgNotifyMainWindow,
      reinterpret_cast<Platform::WParam>(static_cast<TQRBEditControllerBase*>(this)), lParam);
}

void TEditControllerMPBOBase::UpdateContextInfo() {
  // The vector's undo manager has priority; the context object is searched only when the vector
  // leads to none.
  contextUndo_ = FindUndoManagerOf(dynamic_cast<Bo_ns::IBlockObject*>(GetContextVector()));
  if (!contextUndo_) contextUndo_ = FindUndoManagerOf(GetContext());
}

Bo_ns::IBOBaseVector* TEditControllerMPBOBase::GetContextVector() {
  Bo_ns::IBlockObject* context = GetContext();
  // For a redirector the elements live in its target, so the target is used as the vector. The
  // result is null if the target is not one.
  if (auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(context))
    return dynamic_cast<Bo_ns::IBOBaseVector*>(redirector->GetTarget());
  return TQRBEditControllerBlockObject::GetContextVector();
}

Bo_ns::IUndoManager* TEditControllerMPBOBase::FindUndoManagerOf(Bo_ns::IBlockObject* object) {
  // Starts at the object itself and climbs through the parents. The first model object or object
  // vector ends the walk, even when its undo manager is null, so a manager further up is not
  // consulted.
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(at))
      return dynamic_cast<Bo_ns::IUndoManager*>(model->AsPM()->GetUndoManager());
    if (auto* vector = dynamic_cast<Mpd_ns::IMPObjectVec*>(at))
      return dynamic_cast<Bo_ns::IUndoManager*>(vector->GetUndoManager());
  }
  return nullptr;
}

Bo_ns::IQRBEditObject* TEditControllerMPBOBase::FindElementOfObject(Mpd_ns::IMPObject* object,
                                                                    std::int32_t* index,
                                                                    std::int32_t* level) {
  // Needed before the search: entries without a model object translate to null and would otherwise
  // match a null argument.
  if (!object) return nullptr;
  struct Search {
    TEditControllerMPBOBase* self;
    Mpd_ns::IMPObject* object;
    std::int32_t count = 0;
    Bo_ns::TListObject* found = nullptr;
  } search{this, object};
  ForEachElement(
      [](void* data, TQRBEditControllerBase*, void*, Bo_ns::TListObject*, std::int32_t,
         Bo_ns::TListObject* entry) {
        auto* s = static_cast<Search*>(data);
        if (s->self->ListObjectToMPObject(entry) == s->object) {
          // Returning false ends the enumeration with count still at the number of entries passed,
          // so a match on the fourth entry gives index 3. Without a match, index and level are
          // left unwritten.
          s->found = entry;
          return false;
        }
        ++s->count;
        return true;
      },
      &search, nullptr);
  if (!search.found) return nullptr;
  Bo_ns::IQRBEditObject* element = search.found->TryGetEditObject();
  if (index) *index = search.count;
  if (level) *level = GetElementLevel(element);
  return element;
}

// Rules out an empty clipboard and a refusal by the base before the ID search, which has to
// collect and sort the allocation lists.
bool TEditControllerMPBOBase::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (!TQRBEditControllerBlockObject::CanPasteAt(target)) return false;
  return CanPasteIDRanges(target);
}

// Simulates the paste: gathers the ID providers of the clipboard's objects and looks for a free
// range for each on the target's device. Nothing is allocated there. The answer is true when there
// is no clipboard or no device above the target, as there are then no limits to test.
bool TEditControllerMPBOBase::CanPasteIDRanges(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard) return true;
  Bo_ns::TObjectsList pasted;
  clipboard->GetObjects(pasted);
  Bo_ns::TObjectsList providers;
  for (auto it = pasted.Begin(); it != pasted.End(); ++it)
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(it->TryGetEditObject()))
      model->CollectProvidedIDs(providers, 0, true);
  Mpd_ns::IBaseDevice* device = nullptr;
  // The search begins at the target's parent, so a target that is itself a device is not
  // considered.
  for (Bo_ns::IBlockObject* at = target ? target->GetParent() : nullptr; at && !device;
       at = at->GetParent())
    device = dynamic_cast<Mpd_ns::IBaseDevice*>(at);
  if (!device) return true;
  // Shared by the whole loop, so the pasted providers compete with each other. If two logic blocks
  // of length 4 meet a single gap of 4, the first reserves it and the second makes the paste fail.
  TIDReservations reserved;
  for (auto it = providers.Begin(); it != providers.End(); ++it) {
    Bo_ns::IQRBClass* value = it->GetObject<Bo_ns::IQRBClass>();
    bool fits = true;
    // The entry's value is the kind of ID provided; kinds other than 1 to 4 need no range and
    // pass.
    switch (it->GetValue()) {
      case 1:
      case 2: fits = AudioRangeFits(device, it->GetValue(), value, reserved); break;
      case 3: fits = LogicRangeFits(device, value, reserved); break;
      case 4: fits = PotRangeFits(device, value, reserved); break;
      default: break;
    }
    if (!fits) return false;
  }
  return true;
}

std::wstring TEditControllerMPBOBase::GetElementTypeName() {
  if (OnGetElementTypeName) return OnGetElementTypeName(this);
  return TQRBEditControllerBlockObject::GetElementTypeName();
}

void TEditControllerMPBOBase::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                            std::uint16_t level) {
  // A handler replaces the standard filling completely; the base is not called in addition.
  if (OnFillObjectsList) {
    OnFillObjectsList(this, list, parent, level);
    return;
  }
  TQRBEditControllerBlockObject::FillChildList(list, parent, level);
}

bool TEditControllerMPBOBase::CanPasteWithin(std::uint32_t count, std::uint32_t maximum) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  // Added in 64 bits so that a large count cannot wrap around and slip under the maximum. With 6
  // elements and a maximum of 8, a clipboard of 2 fits exactly and one of 3 is refused.
  const std::uint64_t after = static_cast<std::uint64_t>(count) + (clipboard ? clipboard->GetCount() : 0);
  // Mode 5 together with this controller's own context means the objects were cut from this very
  // list; pasting them back here is refused.
  const bool cutHere = clipboard && clipboard->GetMode() == 5 && clipboard->GetContext() == GetContext();
  // The separate test of count against maximum refuses a full list even when the clipboard adds
  // nothing, where the sum alone would still pass.
  return count < maximum && after <= maximum && GetClipboardState() != 0 && !cutHere;
}

}  // namespace Qrbobjedit

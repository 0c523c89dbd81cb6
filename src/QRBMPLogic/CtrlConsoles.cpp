/*
 * Presents the console nets of one virtual mixer as an editable list and turns the list's actions
 * into calls on that mixer. InitContext takes the redirector from the context, then the mixer and
 * the console limit from it; adding, removing, moving and filling work on these cached values, so
 * it has to run first. List elements are console nets seen as edit objects, and ConsoleOfElement
 * casts them back. Labels live on a console's desk unit, adding and removing go through the mixer,
 * and a move goes through the redirector's sortable view, followed by a recalculation of the
 * faders.
 */
#include "QRBMPLogic/CtrlConsoles.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kConsolesCategory = L"ConsoleEdit";
// The answer that counts as agreement in MoveConsole; any other result of the question leaves the
// order as it is.
constexpr int kConsolesAnswerYes = 6;
// The classes a project object may refer to that lead to a console: TKey and TIOUnit.
constexpr Bo_ns::TQRBClassID kConsolesKeyClassID = Bo_ns::MakeClassID(
    0x87111385, 0x3019, 0x4573, {0x93, 0x5D, 0x58, 0x37, 0x07, 0x60, 0x6B, 0x50});
constexpr Bo_ns::TQRBClassID kConsolesUnitClassID = Bo_ns::MakeClassID(
    0x052976A7, 0x92F8, 0x4357, {0xBA, 0xF7, 0x87, 0x3C, 0x8D, 0xE8, 0x55, 0xAB});

TQRBEditControllerBase* CreateConsoles(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerConsoles(container, init);
}

// Null in gives null out, so a context can be passed without a check first.
Mpd_ns::IMPRedirector* ConsolesRedirectorOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IMPRedirector*>(object) : nullptr;
}

// Climbs from the object itself through its parents, and the nearest level that yields a mixer
// wins. A level can be the mixer, or a virtual child that knows its mixer.
Mpd_ns::IVirtualMixer* ConsolesMixerOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* each = object; each; each = each->GetParent()) {
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(each)) return mixer;
    // A child whose GetVirtualMixer gives null does not end the search; the loop goes on with its
    // parent.
    if (auto* child = dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(each))
      if (Mpd_ns::IVirtualMixer* mixer = child->GetVirtualMixer()) return mixer;
  }
  return nullptr;
}

// Looks an object up by the given class and the UID of the object passed in. Null covers every
// failure alike: no block object, no provider, no UID or nothing found, so callers test one
// pointer.
Bo_ns::IBlockObject* ConsolesFindReferenced(Bo_ns::IQRBEditObject* object,
                                            const Bo_ns::TQRBClassID& classID) {
  auto* block = object ? dynamic_cast<Bo_ns::IBlockObject*>(object) : nullptr;
  Bo_ns::TQRBDataObjectsProvider* provider = Bo_ns::GetQRBDataObjectsProvider();
  Bo_ns::TUID uid;
  if (!block || !provider || !block->GetUIDAsTUID(&uid)) return nullptr;
  Bo_ns::IBlockObject* found = nullptr;
  if (!provider->FindReferencedObject(&classID, &uid, found, static_cast<std::uint32_t>(-1)))
    return nullptr;
  return found;
}

}  // namespace

bool RegisterConsolesController() {
  return RegisterControllerClass(kCtrlTypeConsoles, &CreateConsoles);
}

namespace {
// Registration is a side effect of initialising this constant, so it happens with the module's
// static data and needs no explicit call.
const bool consolesRegistered = RegisterConsolesController();
}  // namespace

// Null for a null element and for one that is no console net; the methods below rely on this as
// their type check.
Mpd_ns::IConsoleNet* ConsoleOfElement(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IConsoleNet*>(element) : nullptr;
}

TEditControllerConsoles::TEditControllerConsoles(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPIOUnit(container, init) {
  (void)consolesRegistered;
  // The IDs are add, remove, rename, move left and move right. They are united with the base's
  // set, so what the base supports stays supported.
  TECActionIDs supported{1, 7, 8, 100, 101};
  SupportedActionsRef() |= supported;
  OptionsRef().Include(eco_AutoSelect);
}

TEditControllerConsoles::~TEditControllerConsoles() = default;

// The base proposes an object, and unless that is already a redirector it is exchanged for the
// console redirector of the nearest mixer. The base's return value is not used: the result depends
// on the object finally found, and out is written in either case, with null on failure.
bool TEditControllerConsoles::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  TEditControllerMPIOUnit::GetDefaultContext(found, remote);
  if (found && !ConsolesRedirectorOf(found)) {
    Mpd_ns::IVirtualMixer* mixer = ConsolesMixerOf(found);
    Mpd_ns::IMPRedirector* consoles = mixer ? mixer->GetConsoleNets() : nullptr;
    found = consoles ? consoles->AsBO() : nullptr;
  }
  out = found;
  return found != nullptr;
}

// These names also serve as undo step names, since MoveConsole asks for the text of 100 or 101.
std::wstring TEditControllerConsoles::GetActionName(std::uint32_t actionID) {
  switch (actionID) {
    case 1: return L"Add Console";
    case 7: return L"Remove Console";
    case 8: return L"Rename Console";
    case 100: return L"Move Left";
    case 101: return L"Move Right";
    default: return TEditControllerMPIOUnit::GetActionName(actionID);
  }
}

// The signed count is tested before the cast, so a negative count gives 0 instead of a huge
// unsigned number.
std::uint32_t TEditControllerConsoles::GetConsoleCount() {
  return redirector_ && redirector_->GetCount() > 0 ? static_cast<std::uint32_t>(redirector_->GetCount()) : 0;
}

// With a maximum of 3, adding is allowed at 2 consoles and refused at 3; a maximum of 0 refuses it
// at once. Remove and rename are answered without a look at the selection, because
// DeleteElementFromContext and SetElementLabel check their element themselves.
bool TEditControllerConsoles::IsActionEnabled(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  switch (actionID) {
    case 1: return redirector_ && mixer_ && GetConsoleCount() < maxConsoles_;
    case 7:
    case 8: return true;
    case 100:
    case 101: return false;
    default: return TEditControllerMPIOUnit::IsActionEnabled(actionID, parameters);
  }
}

// Resolves in stages: a unit or key is taken as it is, any other object is first exchanged for a
// key found through its UID, and the unit then leads to the console. The object is replaced only
// on success, so after false the caller still holds what it passed in.
bool TEditControllerConsoles::LocateElement(Bo_ns::IQRBEditObject*& object) {
  if (!object) return false;
  Bo_ns::IQRBEditObject* found = object;
  if (!dynamic_cast<Mpd_ns::IIOUnit*>(found) && !dynamic_cast<Mpd_ns::IKey*>(found))
    if (Bo_ns::IBlockObject* key = ConsolesFindReferenced(found, kConsolesKeyClassID))
      if (dynamic_cast<Mpd_ns::IKey*>(key))
        if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(key)) found = edit;
  Mpd_ns::IIOUnit* unit = dynamic_cast<Mpd_ns::IIOUnit*>(found);
  // A key is resolved through its carrier. A carrier that is no unit leaves unit null, which sends
  // the search on to the lookup by unit class.
  if (auto* key = dynamic_cast<Mpd_ns::IKey*>(found)) {
    Mpd_ns::IKeyCarrier* carrier = key->GetCarrier();
    unit = carrier ? dynamic_cast<Mpd_ns::IIOUnit*>(carrier) : nullptr;
  }
  if (!unit)
    if (Bo_ns::IBlockObject* referenced = ConsolesFindReferenced(found, kConsolesUnitClassID))
      unit = dynamic_cast<Mpd_ns::IIOUnit*>(referenced);
  Mpd_ns::IConsoleNet* console = unit ? unit->GetConsoleNet() : nullptr;
  if (!console) return false;
  object = console->AsMPO()->AsEO();
  return true;
}

void TEditControllerConsoles::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                    TQRBEditControllerBase* sender,
                                                    std::uint32_t actionID, std::uint32_t state,
                                                    TQRBEditCtrlDragObject* parameters) {
  // Notifications sent by other controllers stop here and do not reach the base either.
  if (sender != this) return;
  // A rename that carries its new text already keeps it.
  if (actionID == 8 && state == 1 && parameters && parameters->GetParamData(L"LabelText").GetType() == 0)
    PrepareRename(parameters);
  TEditControllerMPIOUnit::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

// The desk unit's label comes first; a console without desk, or with an empty label, shows its own
// name. The column plays no part.
std::wstring TEditControllerConsoles::GetElementText(Bo_ns::IQRBEditObject* element,
                                                     std::int32_t) {
  Mpd_ns::IConsoleNet* console = ConsoleOfElement(element);
  if (!console) return std::wstring();
  Mpd_ns::IIOUnit* desk = console->GetConsoleUnit();
  if (desk && !desk->GetLabelText().empty()) return desk->GetLabelText();
  return console->AsMPO()->AsEO()->GetName();
}

// The handlers capture this controller by pointer, so the actions must not run after it is
// destroyed.
void TEditControllerConsoles::DoCreateActions() {
  auto run = [this](TQRBECAction* sender) { OnEditExecute(sender); };
  AddAction(1, L"ECA_ADD", L"Add Console", run, L"Ctrl+A", kConsolesCategory);
  AddAction(8, L"ECA_RNM", L"Rename Console ...", run, L"Ctrl+N", kConsolesCategory);
  AddAction(7, L"ECA_DEL", L"Remove Console", run, L"Ctrl+D", kConsolesCategory);
  AddAction(100, L"ECA_CONSOLE_MOVE_LEFT", L"Move Left", run, L"Ctrl+Left", kConsolesCategory);
  AddAction(101, L"ECA_CONSOLE_MOVE_RIGHT", L"Move Right", run, L"Ctrl+Right", kConsolesCategory);
}

// The selection of a console is no unit item: the unit edit controller does not follow it.
void TEditControllerConsoles::DoOnSelectChange() { TEditControllerMPBOBase::DoOnSelectChange(); }

// The text goes to the desk unit, the place GetElementText reads it from. A console without desk
// cannot be renamed and gives false.
bool TEditControllerConsoles::SetElementLabel(Bo_ns::IQRBEditObject* element,
                                              const std::wstring& text) {
  Mpd_ns::IConsoleNet* console = ConsoleOfElement(element);
  Mpd_ns::IIOUnit* desk = console ? console->GetConsoleUnit() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = desk ? desk->AsMPO()->AsPM() : nullptr;
  return properties && properties->SetPropertyText(L"Label", text) > 0;
}

// For a move the direction travels in the parameters, -1 for left and 1 for right, and MoveConsole
// reads it back. The return value is false whether or not the console moved; the outcome is in
// handled and refresh.
bool TEditControllerConsoles::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                         bool& handled, bool& refresh) {
  if (actionID != 100 && actionID != 101)
    return TEditControllerMPIOUnit::DoOnAction(actionID, parameters, handled, refresh);
  if (parameters) parameters->SetParam<std::int32_t>(L"Direction", actionID == 100 ? -1 : 1);
  const bool moved = MoveConsole(parameters);
  handled = moved;
  refresh = moved;
  return false;
}

bool TEditControllerConsoles::MoveConsole(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() == 0) return false;
  if (Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgConsoleMoveQuestion, L"YN") != kConsolesAnswerYes)
    return false;
  Mpd_ns::IConsoleNet* console = ConsoleOfElement(parameters->SrcObjects().GetItem(0).TryGetEditObject());
  Bo_ns::ISortableContainer* sortable = redirector_ ? redirector_->AsSortableContainer() : nullptr;
  if (!console || !sortable || !mixer_) return false;
  // The console's place among the mixer's consoles: the redirector's view moves within the
  // mixer's consoles and leaves those of other mixers where they are.
  Bo_ns::IQRBEditObject* element = console->AsMPO()->AsEO();
  const std::int32_t count = redirector_->GetCount();
  std::int32_t position = -1;
  // Ends at the first match, as position is then no longer negative; -1 remains when the console
  // is not in this mixer's view.
  for (std::int32_t i = 0; i < count && position < 0; ++i)
    if (redirector_->GetItem(i) == element) position = i;
  const std::int32_t direction = parameters->GetParamInt(L"Direction");
  // With three consoles, position 1 and direction 1 give 2. Position 0 to the left gives -1 and
  // position 2 to the right gives 3, both refused below, as is direction 0, which leaves to equal
  // to position.
  const std::int32_t to = direction < 0 ? position - 1 : direction > 0 ? position + 1 : position;
  if (position < 0 || to < 0 || to >= count || to == position) return false;
  // One step holds the consoles' order and the fader relations the new order gives the units.
  Bo_ns::IUndoManager* undo = GetUndoManager();
  Bo_ns::IBlockObject* target = redirector_->GetTarget();
  // The step is opened after the last early return, so a refused move leaves no step open. Without
  // an undo manager the move still takes place.
  if (undo) {
    undo->BeginEdit();
    // Saved before Move runs, so that the step holds the old order.
    if (target) undo->SaveObject(target, L"MoveSelection", std::wstring(), std::wstring());
  }
  TECGUILockScope lock(*this);
  const bool moved = sortable->Move(static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(to), 1);
  // Has to follow the move, because it works from the new order, and precede EndEdit, so that it
  // belongs to the same undo step.
  if (moved) mixer_->RecalcPhysicalFaders(nullptr);
  if (undo) {
    const std::wstring name = GetActionName(direction < 0 ? 100 : 101);
    // Closes the step on failure too, keeping BeginEdit and EndEdit paired; a failed move to the
    // left is then named "ERROR - Move Left".
    undo->EndEdit(moved ? name : L"ERROR - " + name);
  }
  if (moved) UpdateObjectsList();
  return moved;
}

// Goes from the context to the redirector, its virtual child and the mixer; a break in that chain
// leaves the later values null and the maximum 0. Both pointers are borrowed and are refreshed
// here. The result reports a new redirector or mixer, not a changed maximum alone.
bool TEditControllerConsoles::InitContext(TQRBEditControllerBase*) {
  Mpd_ns::IMPRedirector* redirector = ConsolesRedirectorOf(GetContext());
  Mpd_ns::IVirtualMixerVirtualChild* child = redirector ? redirector->AsVirtualMixerChild() : nullptr;
  Mpd_ns::IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
  const bool changed = redirector != redirector_ || mixer != mixer_;
  redirector_ = redirector;
  mixer_ = mixer;
  Mpd_ns::IMPObject* object = mixer_ ? mixer_->AsMPO() : nullptr;
  const std::int32_t maximum = object ? object->GetConst(L"RESOURCE.MAX_CONSOLE_COUNT") : 0;
  maxConsoles_ = maximum > 0 ? static_cast<std::uint32_t>(maximum) : 0;
  // The consoles are the mixer's; the list frees none of them.
  OptionsRef().Exclude(eco_OwnedObjects);
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  if (device != GetDevice()) SetDevice(device, false);
  return changed;
}

void TEditControllerConsoles::ClearList(Bo_ns::TObjectsList* list) {
  if (list) list->Clear();
}

void TEditControllerConsoles::FillElementList(Bo_ns::TObjectsList* list) {
  if (!list || !redirector_ || !mixer_) return;
  // The list is never empty while a mixer is shown: a mixer without console gets one.
  if (redirector_->GetCount() == 0) mixer_->InsertConsole();
  // Runs after the insertion above, so a console just created appears in this same pass.
  redirector_->FillList(list);
}

// Asks IsActionEnabled again, so a direct call cannot exceed the maximum either. When the mixer
// creates nothing, element stays untouched.
bool TEditControllerConsoles::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                           TQRBEditCtrlDragObject*, Bo_ns::IQRBEditObject*) {
  if (!mixer_ || !IsActionEnabled(1, nullptr)) return false;
  Mpd_ns::IConsoleNet* console = mixer_->InsertConsole();
  if (!console) return false;
  element = console->AsMPO()->AsEO();
  return true;
}

bool TEditControllerConsoles::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IQRBEditObject* element = entry.listObject ? entry.listObject->TryGetEditObject() : nullptr;
  if (!element || !mixer_ || !redirector_ || !IsActionEnabled(7, nullptr)) return false;
  std::int32_t position = -1;
  // DeleteConsole takes an index, so the element is first looked up by identity in the
  // redirector's order.
  for (std::int32_t i = 0; i < redirector_->GetCount() && position < 0; ++i)
    if (redirector_->GetItem(i) == element) position = i;
  if (position < 0) return false;
  // The list entry lets go of the console before the mixer deletes it, so that the entry is not
  // left pointing at a deleted object.
  entry.listObject->ReleaseObject();
  mixer_->DeleteConsole(position);
  return true;
}

// Null for other actions, the moves among them: MoveConsole saves the redirector's target in a
// step of its own.
Bo_ns::IBlockObject* TEditControllerConsoles::GetUndoObject(std::uint32_t actionID) {
  if (actionID != 1 && actionID != 7 && actionID != 8) return nullptr;
  Mpd_ns::IBaseDevice* device = GetDevice();
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  return units ? static_cast<Bo_ns::IBOBaseVector*>(units)->GetBlockObject() : nullptr;
}

// The unit that stands for a selected console is its desk; with several selected, the first one
// decides.
Mpd_ns::IIOUnit* TEditControllerConsoles::GetCurrentIOUnit() {
  if (GetSelectedCount() == 0) return nullptr;
  Mpd_ns::IConsoleNet* console = ConsoleOfElement(GetFirstSelected());
  return console ? console->GetConsoleUnit() : nullptr;
}

// A console net is answered here and other elements are left to the base.
Mpd_ns::IMPObject* TEditControllerConsoles::EditObjectToMPObject(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::IConsoleNet* console = ConsoleOfElement(element);
  return console ? console->AsMPO() : TEditControllerMPIOUnit::EditObjectToMPObject(element);
}

}  // namespace Qrbobjedit

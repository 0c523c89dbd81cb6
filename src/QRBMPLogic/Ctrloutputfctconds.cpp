/*
 * Drives a grid in which the user edits the conditions of an output function: their logic
 * condition, sources, phases, levels and pots. A base class holds the grid's behaviour and asks
 * small hooks which property belongs to an action, a column or a dragged ID; the output function's
 * class answers them. InitContext must have stored the function and its maximum first, since
 * counting, adding and pasting depend on them. A pick sends the current ID to the application
 * window, together with a parameter object that names the property under "DropProperty". A drag
 * over the grid fills in the same parameter in CanAcceptDrag, and DropOwnObjects reads it back to
 * write the dropped ID as one undo step.
 */
#include "QRBMPLogic/Ctrloutputfctconds.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kCondCategory = L"EditController";
constexpr std::uint32_t kMsgCondLogicFollow = 1127;
constexpr std::uint32_t kMsgCondLogicPick = 1128;
constexpr std::uint32_t kMsgCondAudioFollow = 1137;
constexpr std::uint32_t kMsgCondAudioPick = 1138;
constexpr std::uint32_t kMsgCondPotPick = 1140;
constexpr std::intptr_t kCondPotWindow = 3;

TQRBEditControllerBase* CreateOutputFctConds(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerOutputFctConds(container, init);
}

// Without an application object the message is dropped silently, so callers can't tell whether it
// was sent.
void CondSendToApp(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (app) Qrbapp::SendWindowMessage(app->GetHandle(), message, wParam, lParam);
}

// The one dragged ID of a drag, by kind; all null unless exactly one object is dragged.
struct TCondDragged {
  Mpd_ns::TAudioID* audio = nullptr;
  Mpd_ns::TLogicID* logic = nullptr;
  Mpd_ns::TPotID* pot = nullptr;
  // Set for a dragged edit object of whatever kind, so a dragged condition has an element while
  // Kind() is none. It stays null for an entry added as a TLogicID.
  Bo_ns::IQRBEditObject* element = nullptr;
  TCondSourceKind Kind() const {
    return audio ? TCondSourceKind::audio
           : logic ? TCondSourceKind::logic
           : pot   ? TCondSourceKind::pot
                   : TCondSourceKind::none;
  }
};

// An entry recorded as TLogicID is taken first by its plain pointer; that cast holds only because
// the recorded type was compared just before. Other entries must be edit objects and are tried as
// audio, pot and logic in turn, stopping at the first match, so at most one of the three pointers
// is set.
TCondDragged CondDraggedOf(TQRBEditCtrlDragObject* drag) {
  TCondDragged dragged;
  if (!drag || drag->SrcObjects().Count() != 1) return dragged;
  const Bo_ns::TListObject& entry = drag->SrcObjects().GetItem(0);
  if (entry.IsAddedAs(typeid(Mpd_ns::TLogicID))) {
    dragged.logic = static_cast<Mpd_ns::TLogicID*>(entry.GetObjectPointer());
    return dragged;
  }
  Bo_ns::IQRBEditObject* object = entry.TryGetEditObject();
  if (!object) return dragged;
  dragged.element = object;
  dragged.audio = dynamic_cast<Mpd_ns::TAudioID*>(object);
  if (!dragged.audio) dragged.pot = dynamic_cast<Mpd_ns::TPotID*>(object);
  if (!dragged.audio && !dragged.pot) dragged.logic = dynamic_cast<Mpd_ns::TLogicID*>(object);
  return dragged;
}

// Null comes back for a null element and for one that is no model object. Callers use this as
// their test for a row without properties.
Bo_ns::IQRBPropertyManager* CondProperties(Bo_ns::IQRBEditObject* element) {
  auto* model = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  return model ? model->AsPM() : nullptr;
}

// The cast also filters by kind: a property that exists but holds another type of ID gives null,
// just as a missing property does.
template <typename T>
T* CondIDProperty(Bo_ns::IQRBEditObject* element, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* properties = CondProperties(element);
  Bo_ns::IQRBClass* value = properties && name ? properties->GetPropertyObject(name, false) : nullptr;
  return value ? dynamic_cast<T*>(value) : nullptr;
}

// Whether the target's property of the dragged kind accepts the dragged ID.
bool CondAccepts(Bo_ns::IQRBEditObject* target, const wchar_t* property, const TCondDragged& dragged) {
  // The property must hold an ID of the dragged kind before that ID is asked whether it accepts
  // the source. A pot dragged onto "Source1", which holds an audio ID, finds no TPotID there and
  // is refused.
  if (!target || !property) return false;
  if (dragged.audio) {
    auto* id = CondIDProperty<Mpd_ns::TAudioID>(target, property);
    return id && id->IsAcceptedFrom(dragged.audio);
  }
  if (dragged.logic) {
    auto* id = CondIDProperty<Mpd_ns::TLogicID>(target, property);
    return id && id->IsAcceptedFrom(dragged.logic, false);
  }
  if (dragged.pot) {
    auto* id = CondIDProperty<Mpd_ns::TPotID>(target, property);
    return id && id->IsAcceptedFrom(dragged.pot);
  }
  return false;
}

}  // namespace

bool RegisterOutputFctCondsController() {
  return RegisterControllerClass(kCtrlTypeOutputFctConds, &CreateOutputFctConds);
}

namespace {
// The registration runs while the program's static objects are initialised, before any controller
// of this type can be asked for through the table.
const bool outputFctCondsRegistered = RegisterOutputFctCondsController();
}  // namespace

// ---- the shared grid

TEditControllerCondListBase::TEditControllerCondListBase(IQRBEC_Container* container,
                                                         TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {}

TEditControllerCondListBase::~TEditControllerCondListBase() {
  // No source window keeps the grid as the target of a pick.
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  // The record lives on the stack and travels by address, so a receiver may use it only during the
  // message. The cast comes before the pointer is stored because the interface part can lie at
  // another address than the grid object itself.
  TSourceWindowRelease record{static_cast<IQRBEditController*>(this), nullptr};
  for (std::intptr_t window : {kSourceWindowAudio, kSourceWindowLogic, kCondPotWindow})
    Qrbapp::SendWindowMessage(app->GetHandle(), kMsgReleaseSourceWindow,
                              reinterpret_cast<Platform::WParam>(&record), window);
}

// The pot is appended even to a level that is off. Level 0 gives "0 dB"; with an assigned pot
// whose text is P it gives "0 dB + P", and the off level gives "Off + P".
std::wstring TEditControllerCondListBase::LevelText(std::int32_t level, Mpd_ns::TPotID* pot) {
  std::wstring text = level == kConditionLevelOff ? std::wstring(L"Off") : Platform::FormatW(L"%d dB", level);
  if (pot && pot->IsAssigned()) text += L" + " + pot->GetEditText();
  return text;
}

Bo_ns::IBOBaseVector* TEditControllerCondListBase::GetContextVector() { return Conditions(); }

std::uint32_t TEditControllerCondListBase::ConditionCount() {
  Bo_ns::IBOBaseVector* conditions = Conditions();
  return conditions ? conditions->Size() : 0;
}

// The result stays -1 for a null element or one whose index isn't filled in. Callers that test for
// more than 0 thus refuse both an unknown element and the default condition.
std::int32_t TEditControllerCondListBase::IndexOf(Bo_ns::IQRBEditObject* element) {
  std::int32_t index = -1;
  if (element) GetElementInfo(element, nullptr, &index, nullptr);
  return index;
}

std::wstring TEditControllerCondListBase::ConditionText(Bo_ns::IQRBEditObject* element, std::int32_t index,
                                                       const wchar_t* property) {
  auto* object = dynamic_cast<Bo_ns::IBlockObject*>(element);
  // Either sign is enough for the default condition: the first position, or the ID 0 that
  // SortByOptions gives to the first position.
  if (index == 0 || (object && object->GetID() == 0)) return L"(Default)";
  auto* id = CondIDProperty<Mpd_ns::TLogicID>(element, property);
  if (!id) return std::wstring();
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(element);
  Mpd_ns::IBaseDevice* own = model ? model->GetDevice() : nullptr;
  Mpd_ns::IBaseDevice* of = id->IsAssigned() ? id->GetDevice() : nullptr;
  // The first argument is true only for an assigned ID whose device is known and differs from the
  // condition's own device. An unassigned ID, or one from the same device, passes false.
  return id->GetDisplayName(of && of != own, false);
}

std::wstring TEditControllerCondListBase::SourceText(Bo_ns::IQRBEditObject* element, const wchar_t* property) {
  auto* id = CondIDProperty<Mpd_ns::TAudioID>(element, property);
  return id ? id->GetEditText() : std::wstring();
}

std::wstring TEditControllerCondListBase::PhaseText(Bo_ns::IQRBEditObject* element, const wchar_t* property) {
  auto* id = CondIDProperty<Mpd_ns::TAudioID>(element, property);
  return id && id->GetPhase() ? std::wstring(1, L'\u03C6') : std::wstring();
}

// An empty selection gives false as well, so callers that need a selection must test the count
// separately.
bool TEditControllerCondListBase::SelectionHoldsDefault() {
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    auto* object = dynamic_cast<Bo_ns::IBlockObject*>(GetBO(&*it));
    if (object && object->GetID() == 0) return true;
  }
  return false;
}

// A drag counts as the grid's own if it is the controller's drag object or was sent by the grid's
// control. A missing control matches nothing, so a drag without a sender isn't mistaken for an own
// one.
bool TEditControllerCondListBase::IsOwnDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  if (drag == GetOwnDragObject()) return true;
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  return control && drag->Sender == control;
}

bool TEditControllerCondListBase::IsActionEnabled(std::uint32_t actionID,
                                                  TQRBEditCtrlDragObject* parameters) {
  bool enabled = false;
  const std::uint32_t count = ConditionCount();
  // A maximum of zero or less becomes 0, and then no count is below it: without an output function
  // nothing can be added. With a maximum of 3, adding is enabled for counts 0 to 2.
  const auto maximum = static_cast<std::uint32_t>(maximum_ > 0 ? maximum_ : 0);
  switch (actionID) {
    case 1: enabled = HasOwner() && count < maximum; break;
    case 4: {
      // The pasted conditions must all fit, not only the first of them.
      enabled = HasOwner() && CanPasteWithin(count, maximum);
      break;
    }
    case 3: enabled = GetSelectedCount() > 0; break;
    // Cut removes as Remove does: never the default condition.
    case 5:
    case 7: enabled = GetSelectedCount() > 0 && !SelectionHoldsDefault(); break;
    case 50:
    case 52: enabled = true; break;
    case 53: enabled = false; break;
    case 54: {
      TQRBEditCtrlDragObject* drag = parameters ? parameters : GetOwnDragObject();
      // A drag with exactly one source decides alone, even if that source is no edit object.
      // Otherwise a single selected condition is taken. The index must then be above 0, which
      // leaves out the default condition.
      Bo_ns::IQRBEditObject* dragged =
          drag && drag->SrcObjects().Count() == 1 ? drag->SrcObjects().GetItem(0).TryGetEditObject()
          : GetSelectedCount() == 1               ? GetFirstSelected()
                                                  : nullptr;
      enabled = dragged && IndexOf(dragged) > 0;
      break;
    }
    default:
      // OwnEnabled returns whether it knows the action and puts the answer in enabled. For an
      // unknown action the base class answers directly, and OnActionEnabled isn't asked here.
      if (!OwnEnabled(actionID, parameters, enabled))
        return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

bool TEditControllerCondListBase::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  // The clipboard must hold elements of the grid's own class before the ID ranges are compared
  // with the target.
  if (clipboard->GetClassID() != ElementClass()) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerCondListBase::DoCreateActions() {
  AddAction(1, L"ECA_SRCADD", L"Add...", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kCondCategory);
  AddAction(7, L"ECA_SRCDEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kCondCategory);
  // This entry is a dash with ID 0; its handler is cleared so that choosing it runs nothing.
  AddAction(0, L"ECA_SRCDUMMMY", L"-", nullptr, L"", kCondCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_SRCCUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kCondCategory);
  // The digits in the handler names are not action IDs: action 3 runs OnActionExecute4 and action
  // 4 runs OnActionExecute6.
  AddAction(3, L"ECA_SRCCOPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kCondCategory);
  AddAction(4, L"ECA_SRCPASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); },
            L"Ctrl+V", kCondCategory);
  // Each table row becomes a menu entry here and is carried out by DoOnAction from the same row. A
  // new row also needs its ID in the constructor's list and in OwnEnabled.
  std::size_t count = 0;
  const TLevelEntry* entries = LevelEntries(count);
  for (std::size_t i = 0; i < count; ++i)
    AddAction(entries[i].id, entries[i].name, entries[i].caption,
              [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", kCondCategory);
}

// The tests for the default condition compare the ID with 0, so they depend on this numbering:
// after a move, three conditions get 0, 1 and 2 again, and the first is the default.
void TEditControllerCondListBase::SortByOptions() {
  // Numbered from 0 by position, in the order the user gives them.
  if (Bo_ns::IBOBaseVector* vector = GetContextVector(); vector && vector->Size() > 0) vector->RecalcIDs(0);
}

void TEditControllerCondListBase::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // Numbered from 0 by position; the drop row below the last condition adds one.
  OptionsRef().Include(eco_SortAscending);
  OptionsRef().Include(eco_DropTarget);
}

void TEditControllerCondListBase::OnAdd(TQRBECAction*) {
  // If the add fails, no pick starts. After a successful add, action 100 is still checked against
  // the new selection, and OwnEnabled refuses it when that selection holds the default condition.
  if (!ExecuteAction(1, nullptr)) return;
  // The new condition's logic condition is picked at once.
  TQRBEditCtrlDragObject* parameters = CreateActionParams(100, nullptr, false, true);
  if (!parameters) return;
  if (IsActionEnabled(100, parameters)) ExecuteAction(100, parameters);
  // The pick has passed this object's address to the application. It is therefore reset only while
  // it still belongs to this controller and isn't marked as running; a running one is left to the
  // pick that uses it.
  if (parameters->GetController() == this && !parameters->HasFlags(edo_Running)) parameters->Reset();
}

// Fails only when the action has no property or nothing is selected. The first selected condition
// supplies the ID sent along; if it has no such property, the message still goes out with a null
// ID.
bool TEditControllerCondListBase::Pick(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  TCondSourceKind kind = TCondSourceKind::none;
  const wchar_t* property = PickProperty(actionID, kind);
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (!property || !first) return false;
  Bo_ns::IQRBClass* value = nullptr;
  if (Bo_ns::IQRBPropertyManager* properties = CondProperties(first))
    value = properties->GetPropertyObject(property, false);
  if (parameters) parameters->SetParam(L"DropProperty", std::wstring(property));
  const auto wParam = reinterpret_cast<Platform::WParam>(parameters);
  switch (kind) {
    case TCondSourceKind::logic:
      // The receiver gets the address as a bare number, so the value is cast to its interface
      // first. It must be read back as exactly that interface, since another base of the same
      // object may have a different address.
      CondSendToApp(kMsgCondLogicPick, wParam,
                    reinterpret_cast<Platform::LParam>(value ? dynamic_cast<Mpd_ns::ILogicID*>(value) : nullptr));
      break;
    case TCondSourceKind::audio:
      CondSendToApp(kMsgCondAudioPick, wParam,
                    reinterpret_cast<Platform::LParam>(value ? dynamic_cast<Mpd_ns::IAudioID*>(value) : nullptr));
      break;
    case TCondSourceKind::pot:
      CondSendToApp(kMsgCondPotPick, wParam,
                    reinterpret_cast<Platform::LParam>(value ? dynamic_cast<Mpd_ns::IPotID*>(value) : nullptr));
      break;
    case TCondSourceKind::none: break;
  }
  // True means that the pick was requested, not that an ID was chosen.
  return true;
}

bool TEditControllerCondListBase::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                             bool& handled, bool& refresh) {
  // The order is level table, phase, pick actions, then the base class. A level action is marked
  // handled before the write, so a failed write isn't passed on as unknown; a failed phase change
  // leaves handled untouched.
  std::size_t count = 0;
  const TLevelEntry* entries = LevelEntries(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].id != actionID) continue;
    handled = true;
    refresh = true;
    // Levels are kept as 8-bit numbers, and LevelText gets them back through GetPropertyInt8, so a
    // value in the table must fit that range.
    return SetProperty<char>(static_cast<char>(entries[i].value), entries[i].property, nullptr);
  }
  if (actionID == 107) {
    if (!SetPhase(parameters)) return false;
    handled = true;
    refresh = true;
    return true;
  }
  TCondSourceKind kind = TCondSourceKind::none;
  if (PickProperty(actionID, kind)) {
    if (!GetFirstSelected()) return false;
    handled = true;
    // The pick only sends a message and writes no property, so no refresh is requested.
    return Pick(actionID, parameters);
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

void TEditControllerCondListBase::DoDropProperty(std::int32_t flatIndex, std::int32_t column) {
  // The cell picks the action and the action picks the property. For an output function, row 2,
  // column 4 gives action 112 and "Pot1"; row 0, column 1 gives 0, and nothing happens.
  const std::uint32_t actionID = CellAction(flatIndex, column);
  if (actionID == 0) return;
  TCondSourceKind kind = TCondSourceKind::none;
  const wchar_t* property = PickProperty(actionID, kind);
  TQRBEditCtrlDragObject* parameters = CreateActionParams(actionID, nullptr, false, true);
  if (!parameters || !property) return;
  parameters->SetParam(L"DropProperty", std::wstring(property));
  if (IsActionEnabled(actionID, parameters)) ExecuteAction(actionID, parameters);
  if (parameters->GetController() == this && !parameters->HasFlags(edo_Running)) parameters->Reset();
}

Bo_ns::IQRBEditObject* TEditControllerCondListBase::DropTarget(TQRBEditCtrlDragObject* drag) {
  // With exactly one object hit, that object alone decides: if it is unsuitable the result is
  // null, not the selection. With none or several hit, the first selected condition is the target,
  // so a drop without a hit still finds one.
  if (drag && drag->HitObjects().Count() == 1) {
    Bo_ns::IQRBEditObject* hit = drag->HitObjects().GetItem(0).TryGetEditObject();
    // The drop row is no condition.
    return hit && !IsElementMarked(hit) && CondProperties(hit) ? hit : nullptr;
  }
  return GetFirstSelected();
}

// The return value only says that the question was dealt with; the answer is in Accept. False is
// returned for a null drag alone.
bool TEditControllerCondListBase::CanAcceptDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  const TCondDragged dragged = CondDraggedOf(drag);
  Bo_ns::IQRBEditObject* target = DropTarget(drag);
  const wchar_t* columnProperty = ColumnProperty(drag->TargetColumn);
  // Stored for DropOwnObjects, which knows the target property only from here. A column without a
  // property leaves an earlier value in place.
  if (columnProperty) drag->SetParam(L"DropProperty", std::wstring(columnProperty));
  bool accept = false;
  if (IsOwnDrag(drag)) {
    // Reordering: never the default condition, never onto its row.
    Bo_ns::IQRBEditObject* own = dragged.element;
    auto* ownObject = own ? dynamic_cast<Bo_ns::IBlockObject*>(own) : nullptr;
    accept = ownObject && ownObject->GetID() != 0 && drag->TargetIndex > 0 && !IsElementMarked(target);
  } else if (target && dragged.Kind() != TCondSourceKind::none) {
    Bo_ns::TQRBPropertyManager* params = drag->GetPropertyManager();
    // This matters when the column names no property. With target column 0, "AssignDirect" present
    // and "DropProperty" set to "Source2", the ID is tested against "Source2"; without
    // "AssignDirect" the name is empty and the drag is refused.
    const bool direct = params && params->HasProperty(L"AssignDirect", false) &&
                        (!DirectNeedsDropProperty() || params->HasProperty(L"DropProperty", false));
    const std::wstring property = direct ? drag->GetParamStr(L"DropProperty")
                                         : (columnProperty ? std::wstring(columnProperty) : std::wstring());
    accept = !property.empty() && CondAccepts(target, property.c_str(), dragged);
  }
  if (!accept && dragged.Kind() != TCondSourceKind::none && drag->HitObjects().Count() > 0 &&
      IsElementMarked(drag->HitObjects().GetItem(0).TryGetEditObject()) && IsActionEnabled(1, nullptr)) {
    // The drop row adds a condition: only one that can take the dragged source.
    accept = NewElementProperty(dragged.Kind(), drag->TargetColumn) != nullptr;
  }
  drag->Accept = accept;
  return true;
}

bool TEditControllerCondListBase::DropOwnObjects(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  if (IsOwnDrag(drag)) {
    // Position 0 belongs to the default condition, so nothing may be moved there.
    if (drag->TargetIndex <= 0) return false;
    drag->ClearHitObjects();
    return MoveSelectionToIndex(drag->TargetIndex, drag->SourcePos.index);
  }
  const TCondDragged dragged = CondDraggedOf(drag);
  Bo_ns::IQRBEditObject* target = DropTarget(drag);
  if (!target || dragged.Kind() == TCondSourceKind::none) return false;
  std::wstring property = drag->GetParamStr(L"DropProperty");
  // The acceptance test is repeated here, since a drop can arrive without CanAcceptDrag having run
  // for the same target.
  if (property.empty() || !CondAccepts(target, property.c_str(), dragged)) return false;
  // SetProperty is called without naming the target, so the target has to be in the selection
  // first. If only condition 2 is selected and 4 is hit, the selection becomes 4 alone; if 2 and 3
  // are selected, 4 is selected without clearing them.
  if (GetSelectedCount() == 1 && GetFirstSelected() != target) {
    ClearSelection(true);
    Select(target, true);
  } else if (!IsSelected(target)) {
    Select(target, true);
  }
  // The assignment is one step of its own.
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool written = false;
  if (dragged.audio) written = SetProperty<const Mpd_ns::TAudioID*>(dragged.audio, property.c_str(), nullptr);
  else if (dragged.logic) written = SetProperty<const Mpd_ns::TLogicID*>(dragged.logic, property.c_str(), nullptr);
  else if (dragged.pot) written = SetProperty<const Mpd_ns::TPotID*>(dragged.pot, property.c_str(), nullptr);
  // Nothing may return between BeginEdit and this call, or the step stays open. A failed write
  // closes the step too, under a name such as "ERROR - Set Source1".
  if (undo) undo->EndEdit((written ? L"Set " : L"ERROR - Set ") + property);
  drag->ClearHitObjects();
  if (written) UpdateObjectsList();
  return written;
}

bool TEditControllerCondListBase::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                               TQRBEditCtrlDragObject* parameters,
                                               Bo_ns::IQRBEditObject* source) {
  if (!TEditControllerMPBOBase::DoAddElement(element, parameters, source) || !element) return element != nullptr;
  const TCondDragged dragged = CondDraggedOf(parameters);
  // A paste's source is the copied condition, not a dragged ID.
  if (source || dragged.Kind() == TCondSourceKind::none) return true;
  const wchar_t* property = NewElementProperty(dragged.Kind(), parameters ? parameters->TargetColumn : -1);
  Bo_ns::IQRBPropertyManager* properties = CondProperties(element);
  // From here on the condition exists, so a dragged ID that doesn't fit is no failure: the
  // condition is kept without it and the result is true.
  if (!property || !properties) return true;
  if (!CondAccepts(element, property, dragged)) return true;
  // The casts give the three unrelated pointer types one common base, which the conditional
  // expression needs.
  Bo_ns::IQRBClass* value = dragged.audio   ? static_cast<Bo_ns::IQRBClass*>(dragged.audio)
                            : dragged.logic ? static_cast<Bo_ns::IQRBClass*>(dragged.logic)
                                            : static_cast<Bo_ns::IQRBClass*>(dragged.pot);
  properties->SetPropertyObject(property, value);
  return true;
}

// ---- the conditions of an output function

namespace {

// Indexed by column. Text and phase of a source share one property, so a drop on either cell sets
// the same audio ID; the level columns 4 and 7 take a pot. CellAction and NewElementProperty
// repeat this layout and must change with it.
const wchar_t* const kOFCondColumnProperties[] = {nullptr,   L"Condition", L"Source1", L"Source1",
                                                  L"Pot1",   L"Source2",   L"Source2", L"Pot2"};

}  // namespace

TEditControllerOutputFctConds::TEditControllerOutputFctConds(IQRBEC_Container* container,
                                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerCondListBase(container, init) {
  (void)outputFctCondsRegistered;
  // The list covers the level actions (103 to 106) and the pick actions (100 to 102, 112 and 113);
  // the set of undo actions starts as a copy of it.
  const TECActionIDs supported{1, 3, 4, 5, 7, 50, 52, 53, 54, 100, 101, 102, 103, 104, 105, 106, 107, 112, 113};
  SupportedActionsRef() |= supported;
  TECActionIDs undo = supported;
  undo.Include(107);
  SetUndoActions(undo);
}

TEditControllerOutputFctConds::~TEditControllerOutputFctConds() = default;

std::wstring TEditControllerOutputFctConds::GetCaption() {
  Mpd_ns::IMPObject* object = outputFct_ ? outputFct_->AsMPO() : nullptr;
  return object ? object->GetDescription(0) : std::wstring();
}

bool TEditControllerOutputFctConds::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                         Bo_ns::IBlockObject*& out) {
  if (!TEditControllerCondListBase::GetContextFromMaster(controller, out)) return false;
  // When the master offers an output function, its list of conditions becomes the context.
  // InitContext goes the other way, from the list to its parent. A function without a list gives a
  // null context, still with true.
  if (auto* function = out ? dynamic_cast<Mpd_ns::IOutputFct*>(out) : nullptr) {
    Bo_ns::IBOBaseVector* conditions = function->GetConditions();
    out = conditions ? conditions->GetBlockObject() : nullptr;
  }
  return true;
}

bool TEditControllerOutputFctConds::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  Bo_ns::IBlockObject* parent = context ? context->GetParent() : nullptr;
  auto* function = parent ? dynamic_cast<Mpd_ns::IOutputFct*>(parent) : nullptr;
  // Being a child of an output function isn't enough: the context must be the very list that the
  // function returns as its conditions.
  if (function && function->GetConditions() != dynamic_cast<Bo_ns::IBOBaseVector*>(context)) function = nullptr;
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  const std::int32_t maximum = object ? object->GetConst(L"RESOURCE.MAX_OUTPUT_FCT_CONDITIONS") : 0;
  // Compared before the members are overwritten; afterwards the difference could no longer be
  // seen.
  const bool changed = function != outputFct_ || maximum != maximum_;
  outputFct_ = function;
  maximum_ = maximum;
  if (!context) {
    // Without a context the source windows follow nothing of this grid.
    CondSendToApp(kMsgCondLogicFollow, 0, 0);
    CondSendToApp(kMsgCondAudioFollow, 0, reinterpret_cast<Platform::LParam>(Mpd_ns::EmptyAudioID));
  }
  // Called after the new function and maximum are stored, and only when one of them changed.
  if (changed) PrimePasteState(*this);
  return changed;
}

Bo_ns::IBOBaseVector* TEditControllerOutputFctConds::Conditions() {
  return outputFct_ ? outputFct_->GetConditions() : nullptr;
}

const Bo_ns::TQRBClassID& TEditControllerOutputFctConds::ElementClass() { return Mpd_ns::CLSID_TOFCondition; }

// The kind is written in every case, and a null name means that the action is no pick. DoOnAction
// relies on that null to pass other actions on to the base class.
const wchar_t* TEditControllerOutputFctConds::PickProperty(std::uint32_t actionID, TCondSourceKind& kind) {
  switch (actionID) {
    case 100: kind = TCondSourceKind::logic; return L"Condition";
    case 101: kind = TCondSourceKind::audio; return L"Source1";
    case 102: kind = TCondSourceKind::audio; return L"Source2";
    case 112: kind = TCondSourceKind::pot; return L"Pot1";
    case 113: kind = TCondSourceKind::pot; return L"Pot2";
    default: kind = TCondSourceKind::none; return nullptr;
  }
}

std::uint32_t TEditControllerOutputFctConds::CellAction(std::int32_t row, std::int32_t column) {
  switch (column) {
    // The default condition in row 0 has no logic condition to pick, in line with OwnEnabled,
    // which refuses action 100 for it. Its sources and pots can be picked.
    case 1: return row > 0 ? 100 : 0;
    case 2:
    case 3: return 101;
    case 4: return 112;
    case 5:
    case 6: return 102;
    case 7: return 113;
    default: return 0;
  }
}

const wchar_t* TEditControllerOutputFctConds::ColumnProperty(std::int32_t column) {
  // The range test protects the table of eight entries, as a drag may carry a column outside the
  // grid, such as -1.
  return column >= 1 && column <= 7 ? kOFCondColumnProperties[column] : nullptr;
}

const TEditControllerCondListBase::TLevelEntry* TEditControllerOutputFctConds::LevelEntries(std::size_t& count) {
  // The table is static because callers keep using the returned pointer after the call.
  static const TLevelEntry entries[] = {
      {103, L"ECA_LEVEL1OFF", L"Set Level1 to \"Off\"", L"Level1", kConditionLevelOff},
      {104, L"ECA_LEVEL2OFF", L"Set Level2 to \"Off\"", L"Level2", kConditionLevelOff},
      {105, L"ECA_LEVEL1ZERO", L"Set Level1 to \"0dB\"", L"Level1", 0},
      {106, L"ECA_LEVEL2ZERO", L"Set Level2 to \"0dB\"", L"Level2", 0}};
  count = std::size(entries);
  return entries;
}

// The kind must suit the column under the pointer: a pot over column 4 gives "Pot1", while a pot
// over column 2 gives null, and the drop row then refuses it.
const wchar_t* TEditControllerOutputFctConds::NewElementProperty(TCondSourceKind kind, std::int32_t column) {
  const wchar_t* property = ColumnProperty(column);
  if (!property) return nullptr;
  const bool logic = column == 1;
  const bool pot = column == 4 || column == 7;
  const bool audio = !logic && !pot;
  if ((kind == TCondSourceKind::audio && audio) || (kind == TCondSourceKind::logic && logic) ||
      (kind == TCondSourceKind::pot && pot))
    return property;
  return nullptr;
}

bool TEditControllerOutputFctConds::SetPhase(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  const std::wstring property = parameters->GetParamStr(L"AudioIDProp");
  const bool phase = parameters->GetParamBool(L"Phase");
  bool met = false;
  // The conditions named in the parameters go first; the selection is used only when there are
  // none.
  Bo_ns::TObjectsList& sources = parameters->SrcObjects().Count() ? parameters->SrcObjects() : GetCurrentSelectionList();
  for (auto it = sources.BeginConst(); it != sources.EndConst(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    if (!element || !dynamic_cast<Mpd_ns::IOFCondition*>(element)) continue;
    if (auto* id = CondIDProperty<Mpd_ns::TAudioID>(element, property.c_str())) {
      // The ID changes in place: its condition is kept for the undo first.
      if (Bo_ns::IUndoManager* undo = GetUndoManager())
        undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(element), L"Phase", property, std::wstring());
      id->SetPhase(phase);
      met = true;
    }
  }
  // True as soon as one condition had the named audio ID, even if its phase was already the wanted
  // one.
  return met;
}

bool TEditControllerOutputFctConds::OwnEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                               bool& enabled) {
  const std::uint32_t selected = GetSelectedCount();
  switch (actionID) {
    case 100: enabled = selected > 0 && !SelectionHoldsDefault(); return true;
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
    case 112:
    case 113: enabled = selected > 0; return true;
    case 107: {
      // Without the "AudioIDProp" parameter the action is disabled. Only the first selected
      // condition is looked at, and its audio ID must be assigned.
      const std::wstring property = parameters ? parameters->GetParamStr(L"AudioIDProp") : std::wstring();
      auto* id = selected > 0 && !property.empty()
                     ? CondIDProperty<Mpd_ns::TAudioID>(GetFirstSelected(), property.c_str())
                     : nullptr;
      enabled = id && id->IsAssigned();
      return true;
    }
    default: return false;
  }
}

std::wstring TEditControllerOutputFctConds::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  // The drop row has no condition behind it, so it is answered before properties are read: its
  // name appears in column 1 and the other cells stay empty.
  if (IsElementMarked(element)) return column == 1 ? element->GetName() : std::wstring();
  Bo_ns::IQRBPropertyManager* properties = CondProperties(element);
  if (!properties) return std::wstring();
  const std::int32_t index = IndexOf(element);
  switch (column) {
    // Shown from 1 while positions count from 0, so the default condition reads "1".
    case 0: return std::to_wstring(index + 1);
    case 1: return ConditionText(element, index, L"Condition");
    case 2:
    case 5: return SourceText(element, column == 2 ? L"Source1" : L"Source2");
    case 3:
    case 6: return PhaseText(element, column == 3 ? L"Source1" : L"Source2");
    case 4:
    case 7:
      return LevelText(properties->GetPropertyInt8(column == 4 ? L"Level1" : L"Level2"),
                       CondIDProperty<Mpd_ns::TPotID>(element, column == 4 ? L"Pot1" : L"Pot2"));
    default: return std::wstring();
  }
}

}  // namespace Qrbobjedit

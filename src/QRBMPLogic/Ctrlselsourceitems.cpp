/*
 * Edits the entries of one selector source list: adding, inserting, reordering, and assigning left
 * and right audio sources by window or by drop. The context comes from the master's single
 * selected list or from an object in the tree, and InitContext climbs from it to the audio system
 * for the shared limit. IsActionEnabled and the drop code both measure against that limit through
 * GetCapacity. A drop is judged in CanAcceptDrop and carried out in HandleDrop, which either
 * writes a property of an existing entry or runs action 1, whose DoAddElement reads the signal
 * from the same drag. Changes to the vector or to a source are wrapped in undo steps, and the
 * source window is opened after the step is closed.
 */
#include "QRBMPLogic/Ctrlselsourceitems.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kSelItemsCategory = L"EditController";

Mpd_ns::TSelSource* SelItemOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::TSelSource*>(element) : nullptr;
}

// An unknown or empty property name gives null, which the drop code treats as a refusal.
Mpd_ns::IAudioID* SelItemSide(Mpd_ns::TSelSource* entry, const std::wstring& property) {
  if (!entry) return nullptr;
  if (property == L"SourceLeft") return entry->GetLeft();
  if (property == L"SourceRight") return entry->GetRight();
  return nullptr;
}

Mpd_ns::TAudioID* SelItemDropped(TQRBEditCtrlDragObject* drag) {
  // A drag of several objects gives null, since one side of an entry holds one source.
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = drag->SrcObjects().GetItem(0).TryGetEditObject();
  return object ? dynamic_cast<Mpd_ns::TAudioID*>(object) : nullptr;
}

Mpd_ns::TSelSource* SelItemHit(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->HitObjects().Count() != 1) return nullptr;
  return SelItemOf(drag->HitObjects().GetItem(0).TryGetEditObject());
}

// "AssignDirect" is true where a drag does not carry it.
bool SelItemAssignDirect(TQRBEditCtrlDragObject* drag) {
  Bo_ns::TQRBPropertyManager* params = drag ? drag->GetPropertyManager() : nullptr;
  if (!params || !params->HasProperty(L"AssignDirect", false)) return true;
  return drag->GetParamBool(L"AssignDirect");
}

// The property a drop writes: the column's where the drag is no direct assignment (noted as
// "DropProperty"), else the one "DropProperty" names; a drag that names none writes the column's.
std::wstring SelItemDropProperty(TQRBEditCtrlDragObject* drag) {
  const wchar_t* column = TEditControllerSelSourceItems::ColumnProperty(drag->TargetColumn);
  if (!SelItemAssignDirect(drag)) {
    // Asking for the property also changes the drag: with "AssignDirect" false and the pointer
    // over column 3, "DropProperty" becomes "SourceRight". Both CanAcceptDrop and HandleDrop come
    // through here, so the note follows the pointer.
    if (column) drag->SetParam(L"DropProperty", std::wstring(column));
    return column ? column : L"";
  }
  std::wstring named = drag->GetParamStr(L"DropProperty");
  if (named.empty() && column) named = column;
  return named;
}

}  // namespace

Bo_ns::IBlockObject* SelSourceItemsContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  // An entry's parent is the entries vector, so an entry continues below as if that vector had
  // been passed.
  if (dynamic_cast<Mpd_ns::ISelSource*>(object)) object = object->GetParent();
  if (!object) return nullptr;
  if (auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(object)) {
    Bo_ns::IBOBaseVector* sources = list->GetSources();
    return sources ? sources->GetBlockObject() : nullptr;
  }
  Bo_ns::IBlockObject* parent = object->GetParent();
  auto* owner = parent ? dynamic_cast<Mpd_ns::ISelSourceList*>(parent) : nullptr;
  Bo_ns::IBOBaseVector* sources = owner ? owner->GetSources() : nullptr;
  // The object counts as the entries vector just when its parent list returns that same object
  // from GetSources; another child of a list gives null.
  return sources && sources->GetBlockObject() == object ? object : nullptr;
}

TEditControllerSelSourceItems::TEditControllerSelSourceItems(IQRBEC_Container* container,
                                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)RegisterSelectorControllers;
  SupportedActionsRef() |=
      TECActionIDs{1, 2, 3, 4, 5, 7, 50, 52, 53, 54, 101, 102, 103, 104, 105, 106};
}

TEditControllerSelSourceItems::~TEditControllerSelSourceItems() {
  // The source window may still hold this controller as its target, and that pointer must be gone
  // before the object is destroyed.
  ReleaseSourceWindow(this, kSourceWindowAudio);
}

std::uint32_t TEditControllerSelSourceItems::GetControllerTypeID() { return kCtrlTypeSelSourceItems; }

const wchar_t* TEditControllerSelSourceItems::ColumnProperty(std::int32_t column) {
  // Column -1 and the number and name columns count as the left side, so a drop that misses the
  // source columns still has a property to write.
  if (column >= -1 && column <= 2) return L"SourceLeft";
  if (column == 3) return L"SourceRight";
  return nullptr;
}

bool TEditControllerSelSourceItems::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                      TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote)) return false;
  out = SelSourceItemsContextOf(found);
  return out != nullptr;
}

bool TEditControllerSelSourceItems::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                         Bo_ns::IBlockObject*& out) {
  out = nullptr;
  // Answers for its own context master alone; false tells the caller that this controller has
  // nothing to say about the given one.
  if (!controller || controller != GetContextMaster()) return false;
  Bo_ns::TObjectsList& selection = controller->GetCurrentSelectionList();
  // With no list or several lists selected the answer is still true, with a null out: the table is
  // to be empty, not to keep the previous list.
  if (selection.Count() != 1) return true;
  Bo_ns::IQRBEditObject* element = selection.GetItem(0).TryGetEditObject();
  auto* list = element ? dynamic_cast<Mpd_ns::ISelSourceList*>(element) : nullptr;
  Bo_ns::IBOBaseVector* sources = list ? list->GetSources() : nullptr;
  out = sources ? sources->GetBlockObject() : nullptr;
  return true;
}

std::int64_t TEditControllerSelSourceItems::GetCapacity() {
  // The count covers the whole audio system, so entries in other lists reduce the room in this
  // one.
  const std::int64_t used = audio_ ? audio_->CountSelectorSources() : 0;
  // Signed 64-bit arithmetic keeps an overfull system negative: a limit of 10 with 12 sources
  // gives -2, where an unsigned subtraction would wrap to a huge number of free places.
  return static_cast<std::int64_t>(maximum_) - used;
}

bool TEditControllerSelSourceItems::IsActionEnabled(std::uint32_t actionID,
                                                    TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1:
    case 54: enabled = GetContext() && GetCapacity() > 0; break;
    // Inserting needs one place to insert at, hence exactly one selected entry on top of the free
    // capacity.
    case 2: enabled = GetContext() && GetCapacity() > 0 && GetSelectedCount() == 1; break;
    case 3:
    case 5:
    case 7:
    case 103:
    case 104:
    case 105:
    case 106: enabled = GetSelectedCount() > 0; break;
    // Only when every entry of the clipboard fits into the places left.
    case 4: {
      IQRBEditClipboard* clipboard = GetEditClipboard();
      const std::int64_t capacity = GetCapacity();
      // Five free places accept a clipboard of five entries but not of six, so a paste is not
      // begun that would run into the limit part way.
      enabled = GetContext() && clipboard && GetClipboardState() != 0 && capacity > 0 &&
                capacity >= static_cast<std::int64_t>(clipboard->GetCount());
      break;
    }
    case 50:
    case 52:
    case 53: enabled = true; break;
    case 101:
    // The source window serves a single entry, the same condition RequestSource checks again
    // before it sends anything.
    case 102: enabled = GetSelectedCount() == 1; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerSelSourceItems::GetElementText(Bo_ns::IQRBEditObject* element,
                                                           std::int32_t column) {
  Mpd_ns::TSelSource* entry = SelItemOf(element);
  if (!entry) {
    // A marked row is not a real entry, as the drop row below the list; it shows its name in
    // column 1 and nothing elsewhere.
    if (column == 1 && element && IsElementMarked(element)) return element->GetName();
    return std::wstring();
  }
  switch (column) {
    case 0:
    case 1: return SelectorRowText(*this, element, column);
    case 2:
    case 3: {
      Mpd_ns::IAudioID* id = column == 2 ? entry->GetLeft() : entry->GetRight();
      return id ? id->GetName(1, 1, 0, 0) : std::wstring();
    }
    default: return std::wstring();
  }
}

bool TEditControllerSelSourceItems::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != Mpd_ns::CLSID_TSelSource) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerSelSourceItems::DoCreateActions() {
  AddAction(1, L"ECA_SRCADD", L"Add...", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kSelItemsCategory);
  AddAction(2, L"ECA_SRCINSERT", L"Insert", [this](TQRBECAction* sender) { Insert(sender); }, L"",
            kSelItemsCategory);
  AddAction(7, L"ECA_SRCDEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kSelItemsCategory);
  AddAction(0, L"ECA_SRCDUMMMY", L"-", nullptr, L"", kSelItemsCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_SRCCUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kSelItemsCategory);
  AddAction(3, L"ECA_SRCCOPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kSelItemsCategory);
  AddAction(4, L"ECA_SRCPASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kSelItemsCategory);
}

void TEditControllerSelSourceItems::OnAdd(TQRBECAction*) {
  // Action 101 works on the single selected entry. That is the new one because eco_AutoSelect, set
  // in InitOptions, selects what was just added.
  if (ExecuteAction(1, nullptr)) ExecuteAction(101, nullptr);
}

void TEditControllerSelSourceItems::Insert(TQRBECAction*) {
  if (!IsActionEnabled(2, nullptr)) return;
  // Read before the add, because adding moves the selection to the new entry and the place to
  // insert at would be lost.
  const std::int32_t index = GetSelectedIndex();
  Bo_ns::IUndoManager* undo = GetUndoManager();
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  // Opens one step around the add and the move, so that a single undo takes back both; the EndEdit
  // below runs on success and failure alike.
  if (undo) undo->BeginEdit();
  const bool added = ExecuteAction(1, nullptr);
  if (added && index != -1 && vector) {
    Bo_ns::IQRBEditObject* made = GetFirstSelected();
    std::int32_t at = -1;
    // The move is needed just when the new entry landed behind the wanted place. With five entries
    // and index 1 selected it arrives at 5 and is moved to 1, which pushes the formerly selected
    // entry to 2.
    if (made && GetElementInfo(made, nullptr, &at, nullptr) && at > index) {
      // The vector's order is saved before MoveElement changes it; saved later, the undo step
      // would hold the new order.
      if (undo) undo->SaveObject(vector->GetBlockObject(), L"Insert Selector List Item", std::wstring(), std::wstring());
      TECGUILockScope lock(*this);
      if (MoveElement(at, index, 0)) {
        // The move leaves the displayed list out of date, so the list is rebuilt and the entry
        // looked up again by its new index before it is selected.
        ClearSelection(true);
        UpdateObjectsList();
        if (Bo_ns::IQRBEditObject* again = GetElementAt(nullptr, static_cast<std::uint32_t>(index)))
          Select(again, true);
      }
    }
  }
  if (undo) undo->EndEdit(added ? L"Insert Selector List Item" : L"ERROR - Insert Selector List Item");
  // Runs after EndEdit, so the source chosen in the window is not part of the insert step.
  if (added) ExecuteAction(101, nullptr);
}

bool TEditControllerSelSourceItems::RequestSource(std::uint32_t actionID,
                                                  TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::TSelSource* entry = GetSelectedCount() == 1 ? SelItemOf(GetFirstSelected()) : nullptr;
  if (!entry) return false;
  const wchar_t* property = actionID == 101 ? L"SourceLeft" : L"SourceRight";
  Mpd_ns::IAudioID* source = SelItemSide(entry, property);
  // Parameters are created here just when the caller passed none; own marks these, so that the
  // caller's object is not reset at the end.
  TQRBEditCtrlDragObject* own = parameters ? nullptr : CreateActionParams(actionID, nullptr, false, true);
  TQRBEditCtrlDragObject* link = parameters ? parameters : own;
  if (link) link->SetParam(L"DropProperty", std::wstring(property));
  // The message carries bare addresses. The drag object is first converted to IQRBEditObject, so a
  // receiver has to cast the value back to that same type before going further. A source of null
  // is passed on as it is.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    Qrbapp::SendWindowMessage(app->GetHandle(), kMsgAudioSourceShow,
                              reinterpret_cast<Platform::WParam>(static_cast<Bo_ns::IQRBEditObject*>(link)),
                              reinterpret_cast<Platform::LParam>(source));
  // The window took what it needs of the parameters while the message ran.
  if (own) own->Reset();
  return true;
}

bool TEditControllerSelSourceItems::DoOnAction(std::uint32_t actionID,
                                               TQRBEditCtrlDragObject* parameters, bool& handled,
                                               bool& refresh) {
  if (actionID == 101 || actionID == 102) {
    // Marked as handled even if RequestSource then refuses, so a false result means the request
    // failed and not that it was unknown.
    handled = true;
    return RequestSource(actionID, parameters);
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

void TEditControllerSelSourceItems::DoAfterExecuteAction(std::uint32_t actionID,
                                                         TQRBEditCtrlDragObject* parameters,
                                                         bool& handled, bool success, bool& refresh) {
  TEditControllerMPBOBase::DoAfterExecuteAction(actionID, parameters, handled, success, refresh);
  TQRBEditControllerBase* master = GetContextMaster();
  if (!success || !master) return;
  // These actions can change how many entries a list has, which the master's rows show; copying,
  // for example, leaves the count alone and needs no refresh.
  switch (actionID) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7: master->OnUpdateGUI(); break;
    default: break;
  }
}

void TEditControllerSelSourceItems::DoDropProperty(std::int32_t, std::int32_t column) {
  // Column 3 gives 102, column 2 and below give 101, and a column from 4 on gives 0 and ends the
  // call.
  const std::uint32_t action = column == 3 ? 102 : column <= 2 ? 101 : 0;
  if (action == 0) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(action, nullptr, false, true);
  if (!parameters) return;
  if (IsActionEnabled(action, parameters)) ExecuteAction(action, parameters);
  // Parameters still in use by a running drag, or belonging to another controller, are left
  // untouched.
  if (parameters->GetController() == this && !parameters->HasFlags(edo_Running)) parameters->Reset();
}

void TEditControllerSelSourceItems::DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas*,
                                                    std::int32_t& height) {
  height = kSelSourceRowHeight;
  Mpd_ns::TSelSource* entry = SelItemOf(element);
  // Bit 0 of the flags marks the page break: such a row is 36 high instead of 18.
  if (entry && (entry->GetFlags() & 1) != 0) height *= 2;
}

void TEditControllerSelSourceItems::DoDrawElement(Bo_ns::IQRBEditObject* element,
                                                  IElementCanvas* canvas, std::int32_t column,
                                                  const std::wstring& text, const TECRect& rect,
                                                  bool& defaultDraw) {
  // Column 0 and rows that are not entries keep defaultDraw as it came and are left to the
  // standard drawing.
  if (!canvas || column < 1 || !SelItemOf(element)) return;
  // In a doubled row the upper half stays empty.
  canvas->TextOut(rect.left, rect.bottom - kSelSourceTextAboveBottom, text);
  defaultDraw = false;
}

bool TEditControllerSelSourceItems::IsOwnDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  // A drag counts as own if it is this controller's drag object or if it was started by the
  // control that displays this controller; HandleDrop then reorders entries instead of assigning a
  // source.
  if (drag == GetOwnDragObject()) return true;
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  return control && drag->Sender == control;
}

// The verdict goes into the drag's Accept, while the return value just says that the question was
// answered.
bool TEditControllerSelSourceItems::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return true;
  Mpd_ns::TAudioID* dropped = SelItemDropped(drag);
  Mpd_ns::TSelSource* target = SelItemHit(drag);
  // Off an entry, the first selected one stands in as the target.
  if (!target) target = SelItemOf(GetFirstSelected());
  const std::wstring property = SelItemDropProperty(drag);
  bool accept = false;
  if (IsActionSupported(53) && IsOwnDrag(drag)) {
    accept = true;
  } else if (dropped && target) {
    Mpd_ns::IAudioID* side = SelItemSide(target, property);
    // The side itself decides whether it can take the signal, so an unsuitable audio ID is refused
    // while still being dragged.
    accept = side && side->IsAcceptedFrom(dropped);
  }
  // The drop row takes a drop that no entry accepted, as long as action 1 is enabled, that is,
  // while a place is free.
  if (!accept && drag->HitObjects().Count() > 0 &&
      IsElementMarked(drag->HitObjects().GetItem(0).TryGetEditObject()) && IsActionEnabled(1, nullptr))
    accept = true;
  drag->Accept = accept;
  return true;
}

bool TEditControllerSelSourceItems::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // Reordering is finished in this branch; the code below deals with audio IDs from elsewhere.
  if (IsOwnDrag(drag)) {
    Bo_ns::IBOBaseVector* vector = GetContextVector();
    if (undo) {
      undo->BeginEdit();
      if (vector) undo->SaveObject(vector->GetBlockObject(), L"Move Selector List Item", std::wstring(), std::wstring());
    }
    const bool moved = MoveSelectionToIndex(drag->TargetIndex, drag->SourcePos.index);
    if (undo) undo->EndEdit(moved ? L"Move Selector List Item" : L"ERROR - Move Selector List Item");
    if (moved) UpdateObjectsList();
    return moved;
  }
  Mpd_ns::TAudioID* dropped = SelItemDropped(drag);
  Mpd_ns::TSelSource* target = SelItemHit(drag);
  // Remembered before the selected entry may stand in as target, because adding depends on whether
  // the pointer was really on an entry.
  const bool onEntry = target != nullptr;
  if (!target && SelItemAssignDirect(drag)) target = SelItemOf(GetFirstSelected());
  const bool onDropRow = drag->HitObjects().Count() > 0 &&
                         IsElementMarked(drag->HitObjects().GetItem(0).TryGetEditObject());
  // Adding needs a drop off the entries. On the drop row it adds even with an entry selected; in
  // the empty area, index -1, it adds just when no selected entry took over as target, otherwise
  // that entry is assigned.
  const bool adds = !onEntry && (drag->TargetIndex == -1 || onDropRow) && dropped &&
                    (!target || onDropRow) && IsActionEnabled(1, nullptr);
  std::wstring property = SelItemDropProperty(drag);
  if (adds) {
    target = nullptr;
    const wchar_t* column = ColumnProperty(drag->TargetColumn);
    // A new entry follows the column under the pointer, not "DropProperty", and takes the left
    // side where the column has no property.
    property = column ? column : L"SourceLeft";
  }
  if (!dropped || (!target && !adds)) return false;
  // Checked before BeginEdit, so a refused source leaves no undo step behind.
  if (target) {
    Mpd_ns::IAudioID* side = SelItemSide(target, property);
    if (!side || !side->IsAcceptedFrom(dropped)) return false;
  }
  // A copy: the drag's own ID may go with the drag before the write is done.
  Mpd_ns::TAudioID copy(*dropped);
  if (undo) undo->BeginEdit();
  bool added = false;
  if (adds) {
    // The new entry takes the signal as it is made (DoAddElement).
    const std::int32_t column = drag->TargetColumn;
    // DoAddElement derives the side from the drag's column, so the column is set to match the
    // chosen property, 3 for the right and 2 for the left, and restored after the action.
    drag->TargetColumn = property == L"SourceRight" ? 3 : 2;
    added = ExecuteAction(1, drag);
    drag->TargetColumn = column;
    target = nullptr;
  }
  bool done = false;
  if (target) {
    // With at most one entry selected, the selection moves to the target before SetProperty runs;
    // a selection of two or more stays as it is.
    if (GetSelectedCount() < 2 || added) {
      ClearSelection(false);
      if (Bo_ns::IQRBEditObject* element = FindListObject(target->AsBO(), nullptr, nullptr))
        Select(element, false);
    }
    done = SetProperty<const Mpd_ns::TAudioID*>(&copy, property.c_str(), this, L"");
  }
  if (undo)
    undo->EndEdit(added ? L"Add Selector List Item"
                        : done ? L"Assign Selector Source" : L"ERROR - Assign Selector Source");
  done = done || added;
  if (done) UpdateObjectsList();
  return done;
}

// Lets the base class make the entry, then gives it the dropped signal. Once the entry exists the
// result is true, even when nothing was dropped or the side refuses the signal: the entry then
// stays without it.
bool TEditControllerSelSourceItems::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                                 TQRBEditCtrlDragObject* parameters,
                                                 Bo_ns::IQRBEditObject* source) {
  if (!TEditControllerMPBOBase::DoAddElement(element, parameters, source)) return false;
  Mpd_ns::TAudioID* dropped = SelItemDropped(parameters);
  Mpd_ns::TSelSource* entry = SelItemOf(element);
  if (!dropped || !entry) return true;
  const wchar_t* column = ColumnProperty(parameters->TargetColumn);
  Mpd_ns::IAudioID* side = SelItemSide(entry, column ? column : L"SourceLeft");
  if (side && side->IsAcceptedFrom(dropped)) {
    Mpd_ns::TAudioID copy(*dropped);
    entry->AsMPO()->AsPM()->SetPropertyObject(column ? column : L"SourceLeft", &copy);
  }
  return true;
}

// Adds to the options the base class sets, so the base call has to come first.
void TEditControllerSelSourceItems::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // The drop row below the last entry; numbers follow the places (GetNewElementNumber).
  OptionsRef().Include(eco_DropTarget);
  // A new entry is selected, so that its source is chosen and Insert moves it.
  OptionsRef().Include(eco_AutoSelect);
}

bool TEditControllerSelSourceItems::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* at = GetContext();
  // Entries vector, source list, lists vector, audio system.
  for (int step = 0; step < 3 && at; ++step) at = at->GetParent();
  // A shorter chain or another type at the top leaves null. The limit is then 0 and GetCapacity
  // gives 0, which turns adding, inserting and pasting off.
  audio_ = at ? dynamic_cast<Mpd_ns::IAudio*>(at) : nullptr;
  maximum_ = SelectorLimitOf(audio_, L"RESOURCE.MAX_SEL_SOURCES_OVERALL");
  return true;
}

std::uint32_t TEditControllerSelSourceItems::GetNewElementNumber() {
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  if (!vector || vector->Size() == 0) return 0;
  // Starts at the last position and counts up past numbers held by other entries; the last entry's
  // own number counts as free. With three entries numbered 2, 0 and 5, the search starts at 2,
  // finds it held by the first entry and returns 3.
  std::uint32_t number = vector->Size() - 1;
  while (vector->GetByID(number) && vector->GetByID(number) != vector->GetByIndex(vector->Size() - 1)) ++number;
  return number;
}

}  // namespace Qrbobjedit

/*
 * Shows numbered global objects, pots and labels, as a fixed run of rows in which a placeholder
 * stands in for a number without a stored object. TEditControllerGlobalSlots holds the shared
 * pattern: InitContext sizes the placeholders and fetches the stored vector, selecting a row makes
 * its object, and leaving an unused one deletes it through action 7. The derived controllers
 * supply the hooks that make, test and delete an object, along with their columns and their action
 * 100. One state bit, shared by selection, deselection and deletion, keeps the automatic making
 * and deleting from setting each other off.
 */
#include "QRBMPLogic/CtrlGlobalControls.h"

#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/GlobalPot.h"
#include "QRBMPData/Logic/GlobalLabel.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kGlobalSlotsActionDelete = 7;
constexpr std::uint32_t kGlobalSlotsAction100 = 100;
// 0x34 is 52, which the label controller adds to its supported actions. DoCanSelect takes a
// disabled 52 to mean that the list holds one selected row at a time.
constexpr std::uint32_t kGlobalSlotsMultiSelect = 0x34;
// WM_USER + 944: the controller's own, handled by its window only.
constexpr std::uint32_t kGlobalSlotsRefreshMessage = 0x0400 + 944;
// The controller deselects rows itself: leaving them deletes nothing.
constexpr std::uint32_t kGlobalSlotsInternalDeselect = ecs_ReleasingElement;

TQRBEditControllerBase* CreateGlobalPotController(IQRBEC_Container* container,
                                                  TQRBEditCtrlBaseInit* init) {
  return new TEditControllerGlobalPot(container, init);
}

Mpd_ns::IMPObject* GlobalSlotsModelOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
}

Bo_ns::IQRBEditObject* GlobalSlotsEditOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IMPObject* model = GlobalSlotsModelOf(object);
  return model ? model->AsEO() : nullptr;
}

std::wstring GlobalSlotsPropertyText(Bo_ns::IBlockObject* object, const wchar_t* name) {
  Mpd_ns::IMPObject* model = GlobalSlotsModelOf(object);
  Bo_ns::IQRBPropertyManager* properties = model ? model->AsPM() : nullptr;
  // Presence is checked before the read, so that an object without the property shows an empty
  // cell.
  if (!properties || !properties->HasProperty(name, false)) return std::wstring();
  return properties->GetPropertyText(name, nullptr, std::wstring());
}

// The references registered to a global label.
Bo_ns::TRegisteredValues GlobalLabelUsers(Bo_ns::IBlockObject* label) {
  // A null at any step leaves the result empty, so callers can loop over it without a test of
  // their own.
  Bo_ns::TRegisteredValues users;
  auto* providing = label ? dynamic_cast<Bo_ns::IItemIDProviding*>(label) : nullptr;
  Bo_ns::IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
  if (provider) provider->GetReferences(users, nullptr);
  return users;
}

}  // namespace

bool RegisterGlobalPotController() {
  return RegisterControllerClass(kCtrlTypeGlobalPot, &CreateGlobalPotController);
}

namespace {
// The registration runs as a side effect of initialising this constant, so nobody has to call it.
// The pot constructor mentions the constant only to mark it as used.
const bool globalPotRegistered = RegisterGlobalPotController();
}  // namespace

// ---- the shared pattern

TEditControllerGlobalSlots::TEditControllerGlobalSlots(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {}

TEditControllerGlobalSlots::~TEditControllerGlobalSlots() = default;

bool TEditControllerGlobalSlots::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                   TQRBEditControllerBase*) {
  out = nullptr;
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  out = global ? global->AsBO() : nullptr;
  return out != nullptr;
}

std::uint32_t TEditControllerGlobalSlots::GetRowCount() const {
  // Counts the placeholders and not the stored objects, since a number keeps its row whether or
  // not it is in use.
  return global_ && placeholders_ ? placeholders_->Size() : 0;
}

Bo_ns::IBlockObject* TEditControllerGlobalSlots::GetObjectOfNumber(std::uint32_t number) {
  // Numbers start at 1, so 0 never names a row. The stored object takes precedence over the
  // placeholder of the same number.
  if (!placeholders_ || number == 0) return nullptr;
  if (stored_)
    if (Bo_ns::IBlockObject* stored = stored_->GetByID(number)) return stored;
  // The qualified name selects the lookup of the base vector and bypasses any that the derived
  // vector may have.
  return placeholders_->TBOBaseVector::GetByID(number);
}

bool TEditControllerGlobalSlots::IsStored(Bo_ns::IQRBEditObject* element) {
  auto* object = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
  // The number cannot tell the two kinds apart, because a placeholder bears the same number as the
  // stored object that takes over its row. The stored vector is therefore asked for the object
  // itself.
  return object && stored_ && stored_->GetIndexOf(object) >= 0;
}

std::int32_t TEditControllerGlobalSlots::RowOf(Bo_ns::IQRBEditObject* element) {
  std::int32_t index = -1;
  if (!element || !GetElementInfo(element, nullptr, &index, nullptr)) return -1;
  return index;
}

Bo_ns::TListObject TEditControllerGlobalSlots::EntryOfNumber(std::uint32_t number) {
  // The entry carries the stored object or else the placeholder, with the number as its value. For
  // a number outside the range the object is null, which FillChildList tests before adding the
  // entry.
  Bo_ns::TListObject entry(GlobalSlotsEditOf(GetObjectOfNumber(number)));
  entry.SetValue(static_cast<std::int32_t>(number));
  return entry;
}

Bo_ns::IUndoManager* TEditControllerGlobalSlots::FindUndo() {
  // The controller's own undo manager comes first, then the one found from the global data. Null
  // is a valid answer: DoCanSelect then makes the object without a step.
  if (Bo_ns::IUndoManager* own = GetUndoManager()) return own;
  return FindUndoManagerOf(global_ ? global_->AsBO() : nullptr);
}

bool TEditControllerGlobalSlots::DoCanSelect(Bo_ns::IQRBEditObject*& element) {
  if (!element || !global_ || !placeholders_) return false;
  // A list of one selected row lets the others go without telling: they are left here, so
  // that a stored row left unused is removed as a click on another row leaves it.
  if (!IsActionEnabled(kGlobalSlotsMultiSelect) && !HasState(kGlobalSlotsInternalDeselect)) {
    // The loop walks a copy, because each Deselect changes the selection itself.
    Bo_ns::TObjectsList before(GetCurrentSelectionList());
    for (auto it = before.Begin(); it != before.End(); ++it)
      if (Bo_ns::IQRBEditObject* other = it->TryGetEditObject())
        if (other != element) Deselect(other, true);
  }
  const std::int32_t row = RowOf(element);
  // Rows and placeholders run in parallel, so the row's index leads to the placeholder and through
  // it to the number, whichever object the row shows at the moment.
  Bo_ns::IBlockObject* placeholder =
      row >= 0 ? placeholders_->GetByIndex(static_cast<std::uint32_t>(row)) : nullptr;
  // The controller's own reselection after a delete keeps the placeholder.
  if (row < 0 || !placeholder || HasState(kGlobalSlotsInternalDeselect)) return true;
  const std::uint32_t number = placeholder->GetID();
  // A number that already has its stored object needs no making; the element goes on as it came.
  if (IsStored(GlobalSlotsEditOf(GetObjectOfNumber(number)))) return true;
  TECGUILockScope lock(*this);
  // Cleared before the making: if MakeStored yields nothing, the answer is still true but the
  // element stays null, so a caller has to look at both.
  element = nullptr;
  Bo_ns::IUndoManager* undo = RecordsSlotSteps() ? FindUndo() : nullptr;
  // BeginEdit and EndEdit enclose the making so that it becomes one undo step. Both depend on the
  // same pointer, which keeps them paired.
  if (undo) undo->BeginEdit();
  // Row 0 stands for number 1, hence the + 1.
  Bo_ns::IBlockObject* made = MakeStored(static_cast<std::uint32_t>(row) + 1);
  if (undo) undo->EndEdit(AddCaption());
  if (made) {
    element = GlobalSlotsEditOf(made);
    Bo_ns::TListObject entry(element);
    entry.SetValue(static_cast<std::int32_t>(made->GetID()));
    ReplaceElementObject(static_cast<std::uint32_t>(row), entry, nullptr);
    // The tree's node still holds the placeholder: once the selection is made the rows are
    // shown again, so that the new object's row shows chosen.
    PostECMsg(kGlobalSlotsRefreshMessage, 0, 0);
  }
  return true;
}

bool TEditControllerGlobalSlots::DoDeselectElement(Bo_ns::IQRBEditObject*& element) {
  if (!element) return false;
  // Taken before the delete, since the row is needed afterwards to read back what has replaced the
  // element.
  const std::int32_t row = RowOf(element);
  {
    TECGUILockScope lock(*this);
    // The automatic delete needs a known row, a stored object, a deselection not started by the
    // controller, edit mode, and the hook's word that the number is unused. If one of these fails,
    // the object stays stored.
    if (row >= 0 && IsStored(element) && !HasState(kGlobalSlotsInternalDeselect) &&
        GetEditMode() == cmEdit && IsUnused(static_cast<std::uint32_t>(row) + 1)) {
      TQRBEditCtrlDragObject* parameters =
          CreateActionParams(kGlobalSlotsActionDelete, nullptr, false, true);
      if (parameters) {
        parameters->AddSrcObject(element);
        // Where DoCanSelect records no step for the making, the delete must record none either;
        // otherwise an undo would bring back an object whose making was never recorded.
        if (!RecordsSlotSteps()) parameters->SetFlags(edo_NoUndoStep, true);
        ExecuteAction(kGlobalSlotsActionDelete, parameters);
      }
    }
  }
  if (GetContext() && row >= 0) {
    // The delete has put the placeholder back in the row and the old pointer may name an object
    // that is gone, so the element is read anew from the row.
    Bo_ns::TListObject* entry = GetListObjectAt(static_cast<std::uint32_t>(row), nullptr);
    element = entry ? entry->TryGetEditObject() : nullptr;
  }
  return true;
}

Platform::LResult TEditControllerGlobalSlots::DoHandleECMsg(std::uint32_t message,
                                                           Platform::WParam wParam,
                                                           Platform::LParam lParam) {
  if (message != kGlobalSlotsRefreshMessage)
    return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
  // Carries out the refresh that DoCanSelect posted. Posting puts it after the selection, when the
  // row already counts as selected.
  OnUpdateGUI();
  return 1;
}

void TEditControllerGlobalSlots::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // Excluded after the base has set its options. A row selected automatically would run through
  // DoCanSelect and make an object that nobody asked for.
  OptionsRef().Exclude(eco_AutoSelect);
}

void TEditControllerGlobalSlots::DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) {
  TEditControllerMPBOBase::DoEditModeChange(newMode, oldMode);
  // Tested after the base call, because the base receives the mode by reference and may change it.
  // Modes other than cmOff keep the selection.
  if (newMode != cmOff) return;
  TECGUILockScope lock(*this);
  ClearSelection(false);
}

bool TEditControllerGlobalSlots::DoOnAction(std::uint32_t actionID,
                                            TQRBEditCtrlDragObject* parameters, bool& handled,
                                            bool& refresh) {
  if (actionID == kGlobalSlotsActionDelete) {
    handled = true;
    DeleteObjects(parameters);
    // DeleteObjects replaces the rows and updates the display itself, so no further refresh is
    // requested.
    refresh = false;
    return true;
  }
  if (actionID == kGlobalSlotsAction100) {
    handled = true;
    refresh = false;
    return RunAction100(parameters);
  }
  return OtherAction(actionID, parameters, handled, refresh);
}

bool TEditControllerGlobalSlots::DeleteObjects(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() == 0 || !global_) return false;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  if (!sources.GetItem(0).TryGetEditObject()) return false;
  // Only the presence of the parameter counts, as its type is tested and its value is not read.
  // The label controller's action 100 sets it.
  const bool reselect = parameters->GetParamData(L"ReselectIndex").GetType() != 0;
  struct TDoomed {
    Bo_ns::TListObject* entry;
    Bo_ns::IQRBEditObject* element;
    std::int32_t row;
  };
  // The rows are looked up before the first delete, since afterwards the elements can no longer be
  // found in the list. Entries are kept by address, so the source list has to stay as it is until
  // the second loop is done.
  std::vector<TDoomed> doomed;
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    // Placeholders among the sources are passed over, as there is nothing stored to delete for
    // them.
    if (!IsStored(element)) continue;
    doomed.push_back({&*it, element, RowOf(element)});
  }
  bool any = false;
  TECIndexSet rows;
  {
    TECGUILockScope lock(*this);
    for (const TDoomed& item : doomed) {
      auto* object = dynamic_cast<Bo_ns::IBlockObject*>(item.element);
      // Read while the object still exists; both the delete and the replacement entry need the
      // number later.
      const std::uint32_t number = object ? object->GetID() : 0;
      // The source entry lets go first, so that it does not hold an object about to be deleted.
      item.entry->ReleaseObject();
      // The earlier state is remembered because a delete can run inside another internal
      // deselection. Clearing the bit regardless would end the outer one too early.
      const bool deselecting = HasState(kGlobalSlotsInternalDeselect);
      // With the bit set, DoDeselectElement does not start a second delete of the same object.
      SetStates(kGlobalSlotsInternalDeselect, true);
      Deselect(item.element, false);
      if (!deselecting) SetStates(kGlobalSlotsInternalDeselect, false);
      if (DeleteStored(number)) any = true;
      if (item.row >= 0) {
        // After a successful delete the lookup by number finds only the placeholder, which returns
        // to the row. If DeleteStored refused, the same lookup yields the stored object again, so
        // the row is right in both cases.
        ReplaceElementObject(static_cast<std::uint32_t>(item.row), EntryOfNumber(number), nullptr);
        rows.insert(static_cast<std::uint32_t>(item.row));
      }
    }
  }
  if (reselect && !rows.empty()) {
    const bool internal = HasState(kGlobalSlotsInternalDeselect);
    // Without the bit, selecting the rows again would make new objects for the numbers just
    // emptied.
    SetStates(kGlobalSlotsInternalDeselect, true);
    SelectIndices(rows, true, false);
    if (!internal) SetStates(kGlobalSlotsInternalDeselect, false);
  }
  OnUpdateGUI();
  return any;
}

bool TEditControllerGlobalSlots::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* global = context ? dynamic_cast<Mpd_ns::IGlobalData*>(context) : nullptr;
  bool changed = false;
  if (global != global_) {
    // The selection goes before global_ changes, as its rows still belong to the former data.
    ClearSelection(false);
    global_ = global;
    // Null leaves the present vector in place. The label controller has by then reset it itself
    // when there is no global data.
    if (Mpd_ns::TMPObjectVec* fresh = MakePlaceholders()) placeholders_.reset(fresh);
    if (placeholders_) {
      placeholders_->Resize(global_ ? NumberRange() : 0);
      // Index i receives number i + 1, so a range of 4 gives the numbers 1 to 4. MakeStored and
      // IsUnused are called with row + 1 and rely on this.
      for (std::uint32_t i = 0; i < placeholders_->Size(); ++i)
        if (Bo_ns::IBlockObject* placeholder = placeholders_->GetByIndex(i)) placeholder->SetID(i + 1, 0);
    }
    changed = true;
  }
  // Fetched on each call, even for the same global data, so that an exchanged vector is noticed
  // and reported as a change.
  Bo_ns::IBOBaseVector* stored = global_ ? StoredVector() : nullptr;
  if (stored != stored_) {
    stored_ = stored;
    changed = true;
  }
  return changed;
}

void TEditControllerGlobalSlots::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                               std::uint16_t level) {
  // The list is flat: a request for the children of a row below level 0 adds nothing.
  if (!list || !global_ || !placeholders_ || (level != 0 && parent)) return;
  for (std::uint32_t i = 0; i < placeholders_->Size(); ++i) {
    Bo_ns::IBlockObject* placeholder = placeholders_->GetByIndex(i);
    if (!placeholder) continue;
    Bo_ns::TListObject entry = EntryOfNumber(placeholder->GetID());
    if (entry.TryGetEditObject()) list->Add(entry);
  }
}

// ---- global pots

TEditControllerGlobalPot::TEditControllerGlobalPot(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerGlobalSlots(container, init) {
  (void)globalPotRegistered;
  // These placeholders have no owner, so they can be made once here, before a context is known;
  // InitContext only resizes them. The label controller's have the global data as owner and are
  // made anew with it.
  placeholders_ = std::make_unique<Mpd_ns::TMPObjectVec>(&Mpd_ns::CLSID_TGlobalPotBase, nullptr, 1,
                                                          L"GlobalPot", 128);
  SupportedActionsRef() |= TECActionIDs{7, 100};
  TECActionIDs undo = GetUndoActions();
  undo |= GetSupportedActions();
  undo.Include(100);
  SetUndoActions(undo);
}

TEditControllerGlobalPot::~TEditControllerGlobalPot() {
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    // The record lives on this stack frame, so a receiver must not keep its address beyond the
    // call.
    TGlobalPotRelease record{static_cast<IQRBEditController*>(this), nullptr};
    Qrbapp::SendWindowMessage(app->GetHandle(), kMsgGlobalPotReleased,
                              reinterpret_cast<Platform::WParam>(&record), 3);
  }
}

Bo_ns::IBOBaseVector* TEditControllerGlobalPot::StoredVector() {
  return GetGlobalData() ? GetGlobalData()->GetGlobalPots() : nullptr;
}

std::uint32_t TEditControllerGlobalPot::NumberRange() {
  Mpd_ns::IGlobalData* global = GetGlobalData();
  Mpd_ns::IMPObject* model = global ? GlobalSlotsModelOf(global->AsBO()) : nullptr;
  const std::int32_t count = model ? model->GetConst(L"GLOBAL_POT_COUNT") : 0;
  // The test comes before the cast, because a count of -1 would turn into more than four billion
  // rows. A missing model gives 0 rows.
  return count > 0 ? static_cast<std::uint32_t>(count) : 0;
}

Bo_ns::IBlockObject* TEditControllerGlobalPot::MakeStored(std::uint32_t number) {
  // DoCanSelect calls this only for a number without a stored pot, so GetGlobalPot is relied on to
  // make the missing one. Null means that none was made.
  Mpd_ns::IEncoder* pot = GetGlobalData() ? GetGlobalData()->GetGlobalPot(number) : nullptr;
  Mpd_ns::IMPObject* model = pot ? pot->AsMPObject() : nullptr;
  return model ? model->AsBO() : nullptr;
}

bool TEditControllerGlobalPot::IsUnused(std::uint32_t number) {
  // Without global data the answer is false, and leaving a row then deletes nothing.
  return GetGlobalData() && GetGlobalData()->CanDeleteGlobalPot(number);
}

bool TEditControllerGlobalPot::DeleteStored(std::uint32_t number) {
  return GetGlobalData() && GetGlobalData()->DeleteGlobalPot(number);
}

std::wstring TEditControllerGlobalPot::GetElementText(Bo_ns::IQRBEditObject* element,
                                                      std::int32_t column) {
  auto* object = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
  if (!object) return std::wstring();
  switch (column) {
    case 0: return std::to_wstring(object->GetID());
    case 1: return element->GetName();
    case 2: {
      if (!IsStored(element)) return std::wstring();
      Mpd_ns::IMPObject* model = GlobalSlotsModelOf(object);
      Bo_ns::IQRBPropertyManager* properties = model ? model->AsPM() : nullptr;
      auto* source = properties ? dynamic_cast<Mpd_ns::IPotID*>(properties->GetPropertyObject(L"SourcePot"))
                                : nullptr;
      // A source that is assigned but has no provider shows an empty cell, just like one that is
      // not assigned.
      if (!source || !source->IsAssigned() || !source->HasProvider()) return std::wstring();
      // The pot by its name and device, as the pot browser words it.
      return source->GetDisplayName(0, true);
    }
    default: return std::wstring();
  }
}

bool TEditControllerGlobalPot::RunAction100(TQRBEditCtrlDragObject* parameters) {
  // Works on the first selected row and not on the source objects of the parameters. A placeholder
  // there ends the action, since it has no stored pot to give a source to.
  Bo_ns::IQRBEditObject* first = GetSelectedCount() > 0 ? GetFirstSelected() : nullptr;
  if (!IsStored(first)) return false;
  auto* object = dynamic_cast<Bo_ns::IBlockObject*>(first);
  Mpd_ns::IMPObject* model = GlobalSlotsModelOf(object);
  Bo_ns::IQRBClass* source = model ? model->AsPM()->GetPropertyObject(L"SourcePot") : nullptr;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return false;
  // Nothing is changed here: the application's window receives the parameters together with the
  // present source, which may be null.
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgGlobalPotChooseSource,
                            reinterpret_cast<Platform::WParam>(parameters),
                            reinterpret_cast<Platform::LParam>(source));
  return true;
}

bool TEditControllerGlobalPot::OtherAction(std::uint32_t, TQRBEditCtrlDragObject*, bool& handled,
                                           bool&) {
  // Ends here instead of passing on to the base as the label controller does, so actions other
  // than 7 and 100 stay unhandled.
  handled = false;
  return false;
}

void TEditControllerGlobalPot::OnElementDblClick(Bo_ns::IQRBEditObject*) {
  // The clicked element is not used; the action works on the selection.
  if (!IsActionEnabled(kGlobalSlotsAction100)) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kGlobalSlotsAction100, nullptr, true, true);
  if (!parameters) return;
  parameters->SetParam(L"DropProperty", L"SourcePot");
  ExecuteAction(kGlobalSlotsAction100, parameters);
}

void TEditControllerGlobalPot::DoDropProperty(std::int32_t flatIndex, std::int32_t) {
  if (flatIndex < 0) return;
  OnElementDblClick(GetElementAt(nullptr, static_cast<std::uint32_t>(flatIndex)));
}

Mpd_ns::IPotID* TEditControllerGlobalPot::DraggedPotID(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = drag->SrcObjects().GetItemConst(0).TryGetEditObject();
  if (!object) return nullptr;
  // A node of the source tree answers for itself: one that is no pot yields null and does not go
  // on to the cast below. Other objects have to be pot IDs themselves.
  if (auto* node = dynamic_cast<TPotNodeInfo*>(object)) return node->IsPot() ? node->GetPotID() : nullptr;
  return dynamic_cast<Mpd_ns::IPotID*>(object);
}

bool TEditControllerGlobalPot::CheckDragAccept(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  Mpd_ns::IPotID* id = DraggedPotID(drag);
  bool accept = id != nullptr && drag->HitObjects().Count() == 1;
  if (accept) {
    Bo_ns::IQRBEditObject* hit = drag->HitObjects().GetItemConst(0).TryGetEditObject();
    accept = hit && dynamic_cast<Bo_ns::IBlockObject*>(hit) != nullptr;
  }
  // Stored in the drag object as well as answered, because CanAcceptDrag ignores the return value
  // and leaves the verdict to Accept.
  drag->Accept = accept;
  return accept;
}

bool TEditControllerGlobalPot::CanAcceptDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  // Drags begun by this controller follow the shared rules. For a foreign one the answer is true
  // even over a row that cannot take it; Accept alone then tells of the refusal.
  if (drag == GetOwnDragObject()) return TEditControllerGlobalSlots::CanAcceptDrag(drag);
  CheckDragAccept(drag);
  return true;
}

bool TEditControllerGlobalPot::DropOwnObjects(TQRBEditCtrlDragObject* drag) {
  if (drag && drag == GetOwnDragObject()) return TEditControllerGlobalSlots::DropOwnObjects(drag);
  return DoDropObject(drag);
}

bool TEditControllerGlobalPot::DoDropObject(TQRBEditCtrlDragObject* drag) {
  if (!CheckDragAccept(drag)) return false;
  Mpd_ns::IPotID* id = DraggedPotID(drag);
  // The concrete type is needed for the copy made below, which the interface alone does not allow.
  auto* dragged = id ? dynamic_cast<Mpd_ns::TPotID*>(id) : nullptr;
  if (!dragged) return false;
  Bo_ns::IQRBEditObject* hit = drag->HitObjects().GetItemConst(0).TryGetEditObject();
  {
    TECGUILockScope lock(*this);
    // The other rows are left as a user leaves them; the hit row is chosen (a placeholder's
    // row makes its pot).
    Bo_ns::TObjectsList others(GetCurrentSelectionList());
    for (auto it = others.Begin(); it != others.End(); ++it)
      if (Bo_ns::IQRBEditObject* element = it->TryGetEditObject())
        if (element != hit) Deselect(element, true);
    // A row already selected is not selected again. Otherwise this runs through DoCanSelect, which
    // may swap the placeholder for a new pot, so hit may no longer be the row's object afterwards.
    if (!IsSelected(hit)) Select(hit, true);
  }
  // SetProperty works on the selection, so exactly one stored pot must be chosen by now. The
  // selection is asked and not hit, which may still be the placeholder.
  if (GetSelectedCount() != 1 || !IsStored(GetFirstSelected())) return false;
  // The drag object lets its objects go after the drop: the pot takes a copy of its own.
  Mpd_ns::TPotID copy(*dragged);
  // A copy that comes without a project takes the one of the dragged ID.
  if (!copy.GetProject()) copy.SetProject(dragged->GetProject());
  const bool written = SetProperty<const Mpd_ns::TPotID*>(&copy, L"SourcePot", nullptr, L"");
  // The hit list may still name the placeholder whose row now shows a pot.
  drag->ClearHitObjects();
  return written;
}

Bo_ns::IBlockObject* TEditControllerGlobalPot::GetUndoObject(std::uint32_t) {
  Bo_ns::IBOBaseVector* pots = StoredVector();
  // Undo is tied to the whole vector and not to one pot, because selecting and leaving rows adds
  // and removes the pots themselves.
  return pots ? pots->GetBlockObject() : nullptr;
}

// ---- global labels

TEditControllerGlobalLabel::TEditControllerGlobalLabel(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerGlobalSlots(container, init) {
  SupportedActionsRef() |= TECActionIDs{7, 52, 100};
  TECActionIDs undo = GetUndoActions();
  undo |= GetSupportedActions();
  undo.Include(100);
  SetUndoActions(undo);
}

TEditControllerGlobalLabel::~TEditControllerGlobalLabel() = default;

Mpd_ns::TMPObjectVec* TEditControllerGlobalLabel::MakePlaceholders() {
  Mpd_ns::IGlobalData* global = GetGlobalData();
  // Dropped before the null test, so that without global data no placeholders remain that have the
  // former data as owner.
  placeholders_.reset();
  if (!global) return nullptr;
  // The owner is kept for the constants the placeholders read; the vector is no child of it,
  // so a save writes no placeholder.
  return new Mpd_ns::TMPObjectVec(&Mpd_ns::CLSID_TGlobalLabelBase, global->AsBO(), 18,
                                  L"GlobalLabelTemp", 128);
}

Bo_ns::IBOBaseVector* TEditControllerGlobalLabel::StoredVector() {
  return GetGlobalData() ? GetGlobalData()->GetGlobalLabels() : nullptr;
}

Bo_ns::IBlockObject* TEditControllerGlobalLabel::MakeStored(std::uint32_t number) {
  Mpd_ns::IGlobalLabel* label = GetGlobalData() ? GetGlobalData()->GetGlobalLabel(number) : nullptr;
  Mpd_ns::IMPObject* model = label ? label->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

bool TEditControllerGlobalLabel::IsUnused(std::uint32_t number) {
  return GetGlobalData() && GetGlobalData()->CanDeleteGlobalLabel(number);
}

bool TEditControllerGlobalLabel::DeleteStored(std::uint32_t number) {
  return GetGlobalData() && GetGlobalData()->DeleteGlobalLabel(number);
}

bool TEditControllerGlobalLabel::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  // Actions 52 and 100 are open whatever the selection, unless the handler closes them; the others
  // keep the shared rules.
  if (actionID != 52 && actionID != kGlobalSlotsAction100)
    return TEditControllerGlobalSlots::IsActionEnabled(actionID, parameters);
  bool enabled = true;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerGlobalLabel::GetElementText(Bo_ns::IQRBEditObject* element,
                                                        std::int32_t column) {
  auto* object = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
  if (!object) return std::wstring();
  switch (column) {
    case 0: return std::to_wstring(object->GetID());
    case 1: return GlobalSlotsPropertyText(object, L"Name");
    case 2: return GlobalSlotsPropertyText(object, L"Value");
    case 3: return GlobalSlotsPropertyText(object, L"MasterDevice");
    case 4: {
      if (!IsStored(element)) return std::wstring();
      std::wstring text;
      // Two users named A and B give "A; B". References without an owner that can be named are
      // skipped, and an owner is named once for each of its references.
      for (Bo_ns::IRegisteredValue* user : GlobalLabelUsers(object)) {
        Bo_ns::IQRBEditObject* owner = GlobalSlotsEditOf(user ? user->GetOwner() : nullptr);
        if (!owner) continue;
        if (!text.empty()) text += L"; ";
        text += owner->GetName();
      }
      return text;
    }
    default: return std::wstring();
  }
}

bool TEditControllerGlobalLabel::RunAction100(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() == 0) return true;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  if (!sources.GetItem(0).TryGetEditObject()) return true;
  TECGUILockScope lock(*this);
  TQRBEditCtrlDragObject* remove = CreateActionParams(kGlobalSlotsActionDelete, nullptr, false, true);
  if (!remove) return true;
  // Makes DeleteObjects select the emptied rows again, so that the user's selection outlasts the
  // delete.
  remove->SetParam(L"ReselectIndex", true);
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    if (!element) continue;
    // Added before the label is emptied and before its source entry lets go. Placeholders may come
    // along too, since DeleteObjects passes over what is not stored.
    remove->AddSrcObject(element);
    auto* label = dynamic_cast<Mpd_ns::IGlobalLabel*>(element);
    Mpd_ns::IMPObject* model = label ? label->AsMPO() : nullptr;
    Bo_ns::IQRBPropertyManager* properties = model ? model->AsPM() : nullptr;
    if (!properties) continue;
    properties->SetPropertyText(L"Name", L"");
    properties->SetPropertyText(L"Value", L"");
    if (auto* master = dynamic_cast<Bo_ns::IItemIDRefBase*>(properties->GetPropertyObject(L"MasterDevice")))
      master->Clear();
    // The references are cleared before the delete, so that no user still points to the label when
    // it goes. The loop walks a collected list and not the provider's own, which clearing may
    // alter.
    for (Bo_ns::IRegisteredValue* user : GlobalLabelUsers(model->AsBO()))
      if (auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(user)) reference->Clear();
    it->ReleaseObject();
  }
  // Run once, after the loop, so that all labels go in a single action.
  ExecuteAction(kGlobalSlotsActionDelete, remove);
  return true;
}

bool TEditControllerGlobalLabel::OtherAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                             bool& handled, bool& refresh) {
  // Names the class above TEditControllerGlobalSlots on purpose: that one's DoOnAction is what
  // calls this hook, and going back to it would never end.
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

}  // namespace Qrbobjedit

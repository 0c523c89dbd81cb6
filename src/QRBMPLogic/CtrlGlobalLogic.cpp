/*
 * Lets the user name global logics and give each a source, one row per number, on top of the row
 * and placeholder handling of TEditControllerGlobalSlots. Renaming, dropping and clearing a source
 * all end in ChangeSelectedRows, which makes the stored object of each selected row, applies one
 * setter to it and deletes it again if it is left unused, inside one undo step. A drop goes
 * through HitRowOf to find its row, then SetSource, then opens the source frame. Once that frame
 * has been opened, windowOpened_ makes deletion and destruction tell the application window first,
 * so that it can let go of this controller or of the source.
 */
#include "QRBMPLogic/CtrlGlobalLogic.h"

#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kGlobalLogicDelete = 7;
constexpr std::uint32_t kGlobalLogicRename = 8;
constexpr std::uint32_t kGlobalLogicSourceSelect = 100;

Mpd_ns::IMPObject* GlobalLogicModelOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
}

// Null for a null element, for one that is no global logic and for one without a "Source", so
// callers need a single null test for all three cases.
Mpd_ns::TLogicID* GlobalLogicSourceOf(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::IMPObject* model = GlobalLogicModelOf(element);
  if (!model || !dynamic_cast<Mpd_ns::IGlobalLogicBase*>(element)) return nullptr;
  return Mpd_ns::GetLogicIDProperty(model->AsPM(), L"Source");
}

// The one logic ID of a drag entry: a logic source tree's ID, or a source shown by a list.
Mpd_ns::ILogicID* GlobalLogicDraggedID(const Bo_ns::TListObject& entry) {
  if (entry.IsAddedAs(typeid(Bo_ns::IQRBClass))) {
    auto* object = entry.GetObject<Bo_ns::IQRBClass>();
    return object ? dynamic_cast<Mpd_ns::TLogicID*>(object) : nullptr;
  }
  Bo_ns::IQRBEditObject* element = entry.TryGetEditObject();
  if (auto* value = element ? dynamic_cast<Bo_ns::IQRBClass*>(element) : nullptr)
    if (auto* id = dynamic_cast<Mpd_ns::TLogicID*>(value)) return id;
  return nullptr;
}

}  // namespace

TEditControllerGlobalLogic::TEditControllerGlobalLogic(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerGlobalSlots(container, init) {
  placeholders_ = std::make_unique<Mpd_ns::TMPObjectVec>(&Mpd_ns::CLSID_TGlobalLogicBase, nullptr, 1,
                                                          L"GlobalLogics", 128);
  SupportedActionsRef() |= TECActionIDs{100, 52, 7};
  // The label and the source steps are the controller's own.
  TECActionIDs undo = GetUndoActions();
  // ChangeSelectedRows brackets a rename with its own BeginEdit and EndEdit. If action 8 stayed
  // among the undo actions, the general action handling would record it as well.
  undo.Exclude(kGlobalLogicRename);
  SetUndoActions(undo);
  // With another kind of init object, or none, no frame is taken over here, and OnSelectSource
  // does nothing while logicFrame_ is null.
  if (auto* single = init ? dynamic_cast<TQRBEditCtrlInitTypeSingleLogic*>(init) : nullptr) {
    logicFrame_ = single->logicFrame;
    sourceField_ = single->secondControl;
  }
}

TEditControllerGlobalLogic::~TEditControllerGlobalLogic() {
  if (windowOpened_) ReleaseSourceWindowFor(nullptr);
  placeholders_.reset();
}

void TEditControllerGlobalLogic::ReleaseSourceWindowFor(Mpd_ns::ILogicID* source) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  // The record lives on this stack frame, so its address is good only until this function returns;
  // a receiver must not keep it. A null source names the controller without a particular logic.
  TSourceWindowRelease record{static_cast<IQRBEditController*>(this), source};
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgReleaseSourceWindow,
                            reinterpret_cast<Platform::WParam>(&record), kSourceWindowLogic);
}

Bo_ns::IBOBaseVector* TEditControllerGlobalLogic::StoredVector() {
  return GetGlobalData() ? GetGlobalData()->GetGlobalLogics() : nullptr;
}

Bo_ns::IBlockObject* TEditControllerGlobalLogic::MakeStored(std::uint32_t number) {
  Mpd_ns::IGlobalLogic* logic = GetGlobalData() ? GetGlobalData()->GetGlobalLogic(number) : nullptr;
  Mpd_ns::IMPObject* model = logic ? logic->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

bool TEditControllerGlobalLogic::IsUnused(std::uint32_t number) {
  return GetGlobalData() && GetGlobalData()->CanDeleteGlobalLogic(number);
}

bool TEditControllerGlobalLogic::DeleteStored(std::uint32_t number) {
  // The order matters: the number is tested first, so a refused deletion sends no message, and the
  // window is told while the logic and its "Source" still exist, because the message carries a
  // pointer to that ID.
  if (!GetGlobalData() || !GetGlobalData()->CanDeleteGlobalLogic(number)) return false;
  if (windowOpened_) {
    Bo_ns::IBlockObject* logic = StoredVector() ? StoredVector()->GetByID(number) : nullptr;
    auto* model = logic ? dynamic_cast<Mpd_ns::IMPObject*>(logic) : nullptr;
    ReleaseSourceWindowFor(model ? Mpd_ns::GetILogicIDProperty(model->AsPM(), L"Source") : nullptr);
  }
  return GetGlobalData()->DeleteGlobalLogic(number);
}

bool TEditControllerGlobalLogic::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  // These two actions skip the base class's test and count as enabled whatever the selection or
  // edit mode; an OnActionEnabled handler, when set, has the last word.
  if (actionID == 52 || actionID == kGlobalLogicSourceSelect) {
    const bool enabled = true;
    return OnActionEnabled ? OnActionEnabled(this, actionID, enabled) : enabled;
  }
  return TEditControllerGlobalSlots::IsActionEnabled(actionID, parameters);
}

std::wstring TEditControllerGlobalLogic::GetElementText(Bo_ns::IQRBEditObject* element,
                                                        std::int32_t column) {
  auto* object = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
  if (!object) return std::wstring();
  switch (column) {
    case 0: return std::to_wstring(object->GetID());
    case 1: {
      // The logic's own label: an unlabelled logic, or a placeholder, has an empty name.
      auto* model = dynamic_cast<Mpd_ns::IMPObject*>(element);
      Bo_ns::TBBaseStringIntf* label = model ? model->GetLabel() : nullptr;
      return label ? label->GetText() : std::wstring();
    }
    case 2: {
      Mpd_ns::TLogicID* source = GlobalLogicSourceOf(element);
      return source && source->IsAssigned() ? source->GetDisplayName(true, true) : std::wstring();
    }
    default: return std::wstring();
  }
}

void TEditControllerGlobalLogic::DoCreateActions() {
  AddAction(kGlobalLogicSourceSelect, L"ECA_SOURCE_SEL", L"Source...",
            [this](TQRBECAction* sender) { OnSelectSource(sender); }, L"", L"EditController");
}

void TEditControllerGlobalLogic::DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) {
  // Calls TEditControllerMPBOBase directly, so the override in TEditControllerGlobalSlots does not
  // run for this controller. The selection is cleared after the base has dealt with the change,
  // and under the GUI lock.
  TEditControllerMPBOBase::DoEditModeChange(newMode, oldMode);
  if (newMode != cmOff) return;
  TECGUILockScope lock(*this);
  ClearSelection(true);
}

bool TEditControllerGlobalLogic::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                            bool& handled, bool& refresh) {
  // A rename without parameters has no label text to read and falls through to the base class like
  // other actions.
  if (actionID == kGlobalLogicRename && parameters) {
    handled = true;
    refresh = false;
    return RenameSelection(parameters->GetParamStr(L"LabelText"));
  }
  return TEditControllerGlobalSlots::DoOnAction(actionID, parameters, handled, refresh);
}

Bo_ns::IBlockObject* TEditControllerGlobalLogic::GetUndoObject(std::uint32_t actionID) {
  Bo_ns::IBOBaseVector* logics = StoredVector();
  // A deletion takes an object out of the vector, so the vector as a whole is what undo has to
  // save, not the logic being removed.
  if (actionID == kGlobalLogicDelete && logics) return logics->GetBlockObject();
  return TEditControllerGlobalSlots::GetUndoObject(actionID);
}

bool TEditControllerGlobalLogic::RunAction100(TQRBEditCtrlDragObject*) {
  OnSelectSource(nullptr);
  return true;
}

bool TEditControllerGlobalLogic::OtherAction(std::uint32_t, TQRBEditCtrlDragObject*, bool& handled,
                                             bool&) {
  handled = false;
  return false;
}

// Runs the setter on the stored object of each selected row and returns whether anything changed.
// The setter gets a non-null model and returns true only for a real change, since that result
// decides whether the GUI is refreshed.
template <typename Setter>
bool TEditControllerGlobalLogic::ChangeSelectedRows(const wchar_t* caption, Setter set) {
  if (GetEditMode() != cmEdit || !GetGlobalData()) return false;
  Bo_ns::IUndoManager* undo = FindUndo();
  if (undo) undo->BeginEdit();
  bool changed = false;
  // The selection is copied as row indices before the loop, because making or deleting a stored
  // object swaps the object behind a row. Indices stay good, as each number keeps its row: rows 0
  // and 4 are numbers 1 and 5 throughout.
  TECIndexSet rows;
  GetSelectionIndices(rows);
  {
    TECGUILockScope lock(*this);
    for (std::uint32_t row : rows) {
      const std::uint32_t number = row + 1;
      Bo_ns::IBlockObject* made = MakeStored(number);
      auto* model = made ? dynamic_cast<Mpd_ns::IMPObject*>(made) : nullptr;
      // Skips just this row; the others are still processed, and EndEdit below still closes the
      // step begun above.
      if (!model) continue;
      if (set(model)) changed = true;
      if (!IsUnused(number)) continue;
      // Left empty: deleted in the same step, the row given back to its placeholder.
      TQRBEditCtrlDragObject* parameters = CreateActionParams(kGlobalLogicDelete, nullptr, false, true);
      if (!parameters) continue;
      parameters->AddSrcObject(model->AsEO());
      if (ExecuteAction(kGlobalLogicDelete, parameters)) changed = true;
    }
  }
  if (undo) undo->EndEdit(caption);
  // The refresh waits until the lock scope has closed and the undo step has ended, so it shows all
  // rows in their final state at once.
  if (changed) UpdateGUI(true);
  return changed;
}

bool TEditControllerGlobalLogic::RenameSelection(const std::wstring& label) {
  return ChangeSelectedRows(L"Set Global Logic label",
                            [&label](Mpd_ns::IMPObject* model) { return model->AsEO()->SetLabel(label); });
}

// Gives the selected rows the source id, or clears their source when id is null. The ID must
// outlive the call, as it is read again for each row.
bool TEditControllerGlobalLogic::SetSource(Mpd_ns::ILogicID* id) {
  return ChangeSelectedRows(L"Set Global Logic Source", [id](Mpd_ns::IMPObject* model) {
    Mpd_ns::TLogicID* source = Mpd_ns::GetLogicIDProperty(model->AsPM(), L"Source");
    if (!source) return false;
    // Comparing values tells real changes from idle ones: clearing a source of 5 gives 0 and
    // counts as a change, while clearing one that is already 0, or offering an ID that is not
    // accepted, leaves the value alone and returns false.
    const std::uint32_t before = source->GetValue();
    // The acceptance test reads the device's constants, which the property's own set would ask
    // for under the property's lock: it runs first, and the ID takes the value itself.
    if (!id) source->SetValue(0);
    else if (source->IsAcceptedFrom(id, false)) source->AssignFrom(id);
    return source->GetValue() != before;
  });
}

// Opens the frame on the source of the first selected row, even when several are selected. Without
// a selection, a source or a frame it does nothing, and windowOpened_ is left as it was.
void TEditControllerGlobalLogic::OnSelectSource(TQRBECAction*) {
  Bo_ns::IQRBEditObject* first = GetSelectedCount() > 0 ? GetFirstSelected() : nullptr;
  Mpd_ns::TLogicID* source = GlobalLogicSourceOf(first);
  if (!source || !logicFrame_) return;
  windowOpened_ = true;
  logicFrame_->Setup(nullptr, 0, source);
  logicFrame_->ShowPopupForm();
}

bool TEditControllerGlobalLogic::DoElementDblClick(std::int32_t, std::int32_t) {
  OnSelectSource(nullptr);
  return true;
}

// Finds the row a drag points at. A hit may be a row's own object or a bare logic ID; a bare ID
// counts only if it is the "Source" of the first selected row, and then stands for that row.
Bo_ns::IQRBEditObject* TEditControllerGlobalLogic::HitRowOf(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->HitObjects().Count() != 1) return nullptr;
  const Bo_ns::TListObject& hit = drag->HitObjects().GetItemConst(0);
  if (!hit.IsAddedAs(typeid(Bo_ns::IQRBClass))) return hit.TryGetEditObject();
  // Only the address is compared: the window may name an ID that is gone.
  Bo_ns::IQRBEditObject* first = GetSelectedCount() > 0 ? GetFirstSelected() : nullptr;
  Mpd_ns::TLogicID* source = GlobalLogicSourceOf(first);
  // The cast to IQRBClass before the one to void matters: the entry was added under that type, and
  // with several base classes the address of another base could differ.
  return source && hit.GetObjectPointer() == static_cast<const void*>(static_cast<Bo_ns::IQRBClass*>(source))
             ? first
             : nullptr;
}

bool TEditControllerGlobalLogic::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return true;
  Mpd_ns::ILogicID* dragged =
      drag->SrcObjects().Count() == 1 ? GlobalLogicDraggedID(drag->SrcObjects().GetItemConst(0)) : nullptr;
  // A missing row gives a null target, which refuses the drag. The verdict goes into Accept; the
  // return value is true either way.
  Mpd_ns::TLogicID* target = GlobalLogicSourceOf(HitRowOf(drag));
  drag->Accept = dragged && target && target->IsAcceptedFrom(dragged, false);
  return true;
}

bool TEditControllerGlobalLogic::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  std::unique_ptr<Bo_ns::IQRBClass> copy;
  {
    TECGUILockScope lock(*this);
    Mpd_ns::ILogicID* dragged =
        drag->SrcObjects().Count() == 1 ? GlobalLogicDraggedID(drag->SrcObjects().GetItemConst(0)) : nullptr;
    // The dragged ID is cloned before the selection changes, because leaving an unused row can
    // delete its stored object, and the dragged ID may belong to it.
    if (dragged) copy.reset(dragged->AsClass()->Clone());
    // Nothing to set: the rows' sources stay as they are.
    if (!copy) return false;
    if (drag->HitObjects().Count() == 1) {
      Bo_ns::IQRBEditObject* hit = HitRowOf(drag);
      // A hit inside the selection keeps it, so the drop sets all selected rows: with rows 2 and 3
      // selected, a drop on 3 changes both, while a drop on 7 changes 7 alone. Without a single
      // usable hit the current selection is the target.
      if (hit && !IsSelected(hit)) {
        ClearSelection(true);
        Select(hit, true);
      }
    }
    // Selecting a placeholder row replaces its object, and setting the source may delete one, so
    // the hit entries are dropped before they can go stale.
    drag->ClearHitObjects();
    SetSource(copy ? dynamic_cast<Mpd_ns::ILogicID*>(copy.get()) : nullptr);
  }
  copy.reset();
  // Comes after the lock scope has ended, so the frame does not open under the GUI lock. It opens
  // on the first selected row even if SetSource changed nothing.
  return DoElementDblClick(-1, 0);
}

}  // namespace Qrbobjedit

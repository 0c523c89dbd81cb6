/*
 * Shows the flexible key positions of a TFT view as a fixed set of rows, where the row index
 * doubles as the position's ID. InitContext builds one placeholder per slot, and FillChildList
 * shows the view's own position where it exists and the placeholder otherwise. Selecting a
 * placeholder row creates the position in the view; leaving the row deletes it again if the view
 * allows that. Edits go through the set-property action, and deletions through action 7, which
 * also exchanges the row's object. List and selection must drop their pointers before the
 * placeholders are destroyed.
 */
#include "QRBMPLogic/CtrlFlexKeyPositions.h"

#include "Components/Controls/QRBObjectEditor/CellChoiceEditor.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kFlexKeyElementProperty = L"TftElemID";
constexpr const wchar_t* kFlexKeySubIndexProperty = L"FlexKeySubIdx";
constexpr const wchar_t* kFlexKeyAddCaption = L"Add Flexible Key Pos Info";
constexpr const wchar_t* kFlexKeyDeleteCaption = L"Delete Flexible Key Pos Info";
// The buttons of a view container that a position can name.
constexpr std::int32_t kFlexKeyContainerButtons = 10;

Bo_ns::IQRBPropertyManager* FlexKeyPropertiesOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(element) : nullptr;
}

bool FlexKeyHasElementProperty(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IQRBPropertyManager* manager = FlexKeyPropertiesOf(element);
  // Having this property is what marks an element as a key position here; EditObjectToMPObject and
  // SetValue rely on the same test.
  return manager && manager->HasProperty(kFlexKeyElementProperty, false);
}

Bo_ns::IItemIDRefBase* FlexKeyReferenceOf(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IQRBPropertyManager* manager = FlexKeyPropertiesOf(element);
  if (!manager || !manager->HasProperty(kFlexKeyElementProperty, false)) return nullptr;
  // The result is also null when the property exists but its object is no item reference, so
  // callers need only one test.
  return dynamic_cast<Bo_ns::IItemIDRefBase*>(manager->GetPropertyObject(kFlexKeyElementProperty));
}

std::uint32_t FlexKeyBlockID(Bo_ns::IQRBEditObject* element) {
  auto* block = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
  // An element that is no block gives 0, which is also the ID of the first slot. Call this only
  // for an element that IsViewPosition has confirmed.
  return block ? block->GetID() : 0;
}

}  // namespace

TEditControllerFlexKeyPositions::TEditControllerFlexKeyPositions(IQRBEC_Container* container,
                                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  SupportedActionsRef() |= TECActionIDs{7, 100};
  // Every action supported at this point becomes undoable, so this must follow the line that adds
  // 7 and 100.
  SetUndoActions(GetSupportedActions());
  // Selecting a row makes a position: only the user's own choice selects one.
  OptionsRef().Exclude(eco_AutoSelect);
}

TEditControllerFlexKeyPositions::~TEditControllerFlexKeyPositions() {
  // The rows let go of the placeholders before they go.
  ClearSelection(false);
  ClearObjectLists();
  placeholders_.reset();
}

std::uint32_t TEditControllerFlexKeyPositions::SlotCountOf(Mpd_ns::ITFTView* view) {
  if (!view) return 0;
  Mpd_ns::IMPObject* object = view->AsMPO();
  Bo_ns::IQRBPropertyManager* manager = object ? object->AsPM() : nullptr;
  // A view without the "viewtype" property is treated like type 255 and gets 30 slots; any other
  // type gets 10. Without a view there are no slots.
  const std::uint8_t type =
      manager && manager->HasProperty(L"viewtype", false) ? manager->GetPropertyUInt8(L"viewtype") : 255;
  return type == 255 ? 30u : 10u;
}

std::uint32_t TEditControllerFlexKeyPositions::GetSlotCount() const { return SlotCountOf(view_); }

Bo_ns::IBOBaseVector* TEditControllerFlexKeyPositions::ViewPositions() const {
  return view_ ? view_->GetFlexKeyPosInfos() : nullptr;
}

Bo_ns::IUndoManager* TEditControllerFlexKeyPositions::ViewUndo() const {
  Mpd_ns::IMPObject* object = view_ ? view_->AsMPO() : nullptr;
  return object ? FindUndoManagerOf(object->AsBO()) : nullptr;
}

bool TEditControllerFlexKeyPositions::IsViewPosition(Bo_ns::IQRBEditObject* element) const {
  auto* block = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
  Bo_ns::IBOBaseVector* positions = ViewPositions();
  // Membership in the view's vector is the only thing that tells a real position from a
  // placeholder, since both are objects of the same class. Deletion depends on this test.
  return block && positions && positions->GetIndexOf(block) >= 0;
}

Mpd_ns::IMPObject* TEditControllerFlexKeyPositions::GetPositionOfSlot(std::uint32_t slot) {
  // The view's own position takes precedence over the placeholder with the same ID. After a
  // deletion the same call therefore returns the placeholder, which DoOnAction uses to refill the
  // row.
  if (Bo_ns::IBOBaseVector* positions = ViewPositions())
    if (auto* found = dynamic_cast<Mpd_ns::IMPObject*>(positions->GetByID(slot))) return found;
  if (!placeholders_) return nullptr;
  return dynamic_cast<Mpd_ns::IMPObject*>(placeholders_->TBOBaseVector::GetByID(slot));
}

Mpd_ns::ITFTControl* TEditControllerFlexKeyPositions::BoundElement(Bo_ns::IQRBEditObject* element) const {
  Bo_ns::IItemIDRefBase* reference = FlexKeyReferenceOf(element);
  // A reference can be set while its target cannot be found or is no TFT control; each of these
  // cases ends in null, just like an empty reference.
  if (!reference || !reference->IsSet()) return nullptr;
  Bo_ns::IItemIDProvider* provider = reference->GetProvider(nullptr);
  Bo_ns::IBlockObject* owner = provider ? provider->GetOwner() : nullptr;
  return owner ? dynamic_cast<Mpd_ns::ITFTControl*>(owner) : nullptr;
}

std::int32_t TEditControllerFlexKeyPositions::RowOf(Bo_ns::IQRBEditObject* element) {
  // The value -1 means not listed, and callers test for it before they use the row as an ID.
  std::int32_t row = -1;
  if (element) GetElementInfo(element, nullptr, &row, nullptr);
  return row;
}

std::wstring TEditControllerFlexKeyPositions::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Mpd_ns::IMPObject* object = EditObjectToMPObject(element);
  Bo_ns::IQRBPropertyManager* manager = object ? object->AsPM() : nullptr;
  if (!manager) return std::wstring();
  switch (column) {
    // IDs count from 0 and the display counts from 1: the position with ID 0 reads "1".
    case 0: return Platform::FormatW(L"%u", object->AsBO()->GetID() + 1);
    case 1: return manager->GetPropertyValueText(kFlexKeyElementProperty, 0, L"");
    case 2: {
      if (!manager->HasProperty(kFlexKeySubIndexProperty, false)) return std::wstring();
      const std::uint16_t index = manager->GetPropertyUInt16(kFlexKeySubIndexProperty);
      // The marker for no sub-index must be caught before 1 is added, or it would be shown as a
      // number. A stored index of 0 reads "ID 1".
      if (index == Mpd_ns::TFT_FLEXKEY_NO_SUBINDEX) return L"None";
      return Platform::FormatW(L"ID %hu", static_cast<unsigned short>(index + 1));
    }
    default: return L"<NO Column Data>";
  }
}

bool TEditControllerFlexKeyPositions::CanSelectElement(Bo_ns::IQRBEditObject*& element) {
  if (!view_) return false;
  const std::int32_t row = RowOf(element);
  auto* positions = dynamic_cast<Mpd_ns::TMPObjectVec*>(ViewPositions());
  // An element outside the list, or a row whose ID the view already holds, is selected as it is.
  // Otherwise the row is a placeholder and the position is made now: row 4 without a position
  // creates the one with ID 4.
  if (row < 0 || !positions || positions->TBOBaseVector::GetByID(static_cast<std::uint32_t>(row))) return true;
  TECGUILockScope lock(*this);
  // The placeholder is dropped from the selection before anything is created. If creation fails,
  // the caller gets null and not an object that does not belong to the view.
  element = nullptr;
  Bo_ns::IUndoManager* undo = ViewUndo();
  if (undo) undo->BeginEdit();
  Mpd_ns::IMPObject* made =
      Mpd_ns::GetOrAddElement(positions, static_cast<std::uint32_t>(row), -1, kFlexKeyAddCaption);
  if (undo) undo->EndEdit(kFlexKeyAddCaption);
  if (made && made->AsEO()) {
    element = made->AsEO();
    // The row must show the new position at once; the list would otherwise go on pointing to the
    // placeholder for a slot that is now filled.
    ReplaceElementObject(static_cast<std::uint32_t>(row), Bo_ns::TListObject(made->AsEO(), row, L""), nullptr);
  }
  return true;
}

bool TEditControllerFlexKeyPositions::DoDeselectElement(Bo_ns::IQRBEditObject*& element) {
  if (!element || !view_) return false;
  const std::int32_t row = RowOf(element);
  // The mark set by Editing protects the row for one deselection only. It is cleared right away,
  // so the next time the row is left it can be deleted.
  const bool edited = element == editedElement_;
  editedElement_ = nullptr;
  {
    TECGUILockScope lock(*this);
    // Only a real position that the view gives up is deleted. The internal flag and the test for a
    // running action 7 keep a deselection that belongs to a deletion from starting another one.
    if (row >= 0 && !edited && IsViewPosition(element) && !deselectingInternally_ && !IsActionRunning(7) &&
        view_->CanDeleteFlexKeyPosInfo(static_cast<std::uint32_t>(row))) {
      // The selection is frozen while the delete action runs, because that action deselects and
      // reselects rows itself in the middle of this deselection.
      SetState(ecs_SelectionFrozen, true);
      RunDelete(element);
      SetState(ecs_SelectionFrozen, false);
    }
  }
  // The delete may have destroyed the object passed in, so the caller is handed whatever the row
  // holds now.
  if (GetContext() && row >= 0) element = GetElementAt(nullptr, static_cast<std::uint32_t>(row));
  return true;
}

void TEditControllerFlexKeyPositions::RunDelete(Bo_ns::IQRBEditObject* element) {
  TQRBEditCtrlDragObject* params = CreateActionParams(7, this, false, false);
  if (!params) return;
  // The parameters are reset and not deleted here. The destructor does so even if the action
  // throws, so no pointer to a deleted position stays behind in them.
  struct ResetScope {
    TQRBEditCtrlDragObject* params;
    ~ResetScope() { params->Reset(); }
  } resetScope{params};
  params->AddSrcObject(element, false, nullptr);
  ExecuteAction(7, params);
}

bool TEditControllerFlexKeyPositions::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                                 bool& handled, bool& refresh) {
  if (actionID != 7) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  handled = true;
  if (!view_ || !parameters) return true;
  struct TFlexKeyTarget {
    std::uint32_t id;
    std::int32_t row;
  };
  // IDs and rows are noted before anything is deleted, because the source elements cannot be asked
  // once their positions are gone.
  std::vector<TFlexKeyTarget> targets;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    // Placeholders among the sources are skipped: the view has nothing to delete for them.
    if (!IsViewPosition(element)) continue;
    const std::int32_t row = RowOf(element);
    targets.push_back({FlexKeyBlockID(element), row < 0 ? 0 : row});
  }
  TECIndexSet saved;
  // The selection is saved by index and not by object, since the objects of deleted rows are
  // exchanged below.
  GetSelectionIndices(saved);
  TECGUILockScope lock(*this);
  // The sources are let go of: the positions they name are about to go.
  parameters->ClearSrcObjects();
  for (const TFlexKeyTarget& target : targets) {
    Bo_ns::IBOBaseVector* positions = ViewPositions();
    // The position is looked up by ID in each round, because an earlier deletion can have shifted
    // the vector or removed this entry.
    auto* position = positions ? dynamic_cast<Mpd_ns::IMPObject*>(positions->GetByID(target.id)) : nullptr;
    if (!position) continue;
    // The deselection calls back into DoDeselectElement, which would delete the position on its
    // own without this flag.
    deselectingInternally_ = true;
    Deselect(position->AsEO(), false);
    deselectingInternally_ = false;
    // A deleted row is not selected again: selecting its placeholder would make it anew.
    if (view_->DeleteFlexKeyPosInfo(target.id)) saved.erase(static_cast<std::uint32_t>(target.row));
    // The row gets the object that now stands for its slot. After slot 3 is deleted, row 3 shows
    // the placeholder with ID 3; if the view refused, it shows the same position as before.
    if (Mpd_ns::IMPObject* now = GetPositionOfSlot(target.id); now && now->AsEO())
      ReplaceElementObject(static_cast<std::uint32_t>(target.row), Bo_ns::TListObject(now->AsEO(), target.row, L""),
                           nullptr);
  }
  // Rows that were selected and not deleted are selected again, including those whose deletion the
  // view refused.
  SelectIndices(saved, false, false);
  return true;
}

std::wstring TEditControllerFlexKeyPositions::GetUndoCaption(std::uint32_t actionID,
                                                             TQRBEditCtrlDragObject* parameters) {
  if (actionID == 7) return kFlexKeyDeleteCaption;
  return TEditControllerMPBOBase::GetUndoCaption(actionID, parameters);
}

bool TEditControllerFlexKeyPositions::InitContext(TQRBEditControllerBase* remote) {
  TEditControllerMPBOBase::InitContext(remote);
  Bo_ns::IBlockObject* context = GetContext();
  auto* view = context ? dynamic_cast<Mpd_ns::ITFTView*>(context) : nullptr;
  // The option is taken out again after the base has run, because automatic selection of a row
  // would create a position in the view.
  OptionsRef().Exclude(eco_AutoSelect);
  // The same view needs no new list, and neither does a missing view when no placeholders are
  // left. Otherwise everything is rebuilt below.
  if (view == view_ && (view || !placeholders_)) return false;
  // The order matters: selection and lists hold pointers to the placeholders, so they are emptied
  // before the vector is destroyed.
  ClearSelection(false);
  ClearObjectLists();
  placeholders_.reset();
  view_ = view;
  Mpd_ns::IMPObject* object = view ? view->AsMPO() : nullptr;
  // The undo manager changes together with the view, so that edits are recorded where the new
  // view's project keeps its steps. Without a view it is null.
  SetUndoManager(object ? FindUndoManagerOf(object->AsBO()) : nullptr);
  if (!object) return true;
  // The placeholders have the view's object as parent but live in a vector of their own, so they
  // do not count among the view's positions.
  placeholders_ = std::make_unique<Mpd_ns::TMPObjectVec>(&Mpd_ns::CLSID_TTFTFlexKeyPosInfo, object->AsBO(), 1,
                                                          L"FlexKeyPosInfo", 0);
  const std::uint32_t count = SlotCountOf(view);
  placeholders_->Resize(count);
  // Each placeholder takes its index as ID, since GetPositionOfSlot searches by ID. A view with 30
  // slots gets the IDs 0 to 29.
  for (std::uint32_t i = 0; i < placeholders_->Size(); ++i)
    if (Bo_ns::IBlockObject* slot = placeholders_->GetByIndex(i)) slot->SetID(i, 0);
  return true;
}

bool TEditControllerFlexKeyPositions::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                           Bo_ns::IBlockObject*& out) {
  Bo_ns::IBlockObject* context = controller ? controller->GetContext() : nullptr;
  // A master without a context is no error: the output stays untouched and the answer is true.
  // Only a context that is no TFT view is refused.
  if (!context) return true;
  auto* view = dynamic_cast<Mpd_ns::ITFTView*>(context);
  Mpd_ns::IMPObject* object = view ? view->AsMPO() : nullptr;
  if (!object) return false;
  out = object->AsBO();
  return true;
}

void TEditControllerFlexKeyPositions::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, std::uint16_t) {
  if (!list || !view_ || !placeholders_) return;
  // The placeholders set the number of rows, so a position whose ID lies beyond the slot count is
  // not listed.
  for (std::uint32_t i = 0; i < placeholders_->Size(); ++i) {
    Mpd_ns::IMPObject* position = GetPositionOfSlot(i);
    if (!position || !position->AsEO()) continue;
    Bo_ns::IQRBPropertyManager* manager = position->AsPM();
    const std::wstring caption = manager ? manager->GetPropertyValueText(kFlexKeyElementProperty, 0, L"") : L"";
    // The slot number is stored as the entry's value, the same way CanSelectElement and DoOnAction
    // store it when they exchange a row's object.
    list->Add(Bo_ns::TListObject(position->AsEO(), static_cast<std::int32_t>(i), caption.c_str()));
  }
}

Mpd_ns::IMPObject* TEditControllerFlexKeyPositions::ListObjectToMPObject(const Bo_ns::TListObject* entry) {
  Bo_ns::IQRBEditObject* element = entry ? entry->TryGetEditObject() : nullptr;
  return element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
}

Mpd_ns::IMPObject* TEditControllerFlexKeyPositions::EditObjectToMPObject(Bo_ns::IQRBEditObject* element) {
  // Elements without the link property are turned away here, which makes GetElementText return an
  // empty text for them.
  if (!FlexKeyHasElementProperty(element)) return nullptr;
  return dynamic_cast<Mpd_ns::IMPObject*>(element);
}

// ---- in-place editing

bool TEditControllerFlexKeyPositions::CanEdit(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  switch (column) {
    case 0: return false;
    case 1: return true;
    case 2: {
      Mpd_ns::ITFTControl* bound = BoundElement(element);
      // The sub-index names a button inside a container, so it can be edited only while the
      // position is bound to a container element.
      return bound && bound->GetElemType() == Mpd_ns::TFT_ELEM_CONTAINER;
    }
    default: return false;
  }
}

bool TEditControllerFlexKeyPositions::GetCellChoices(Bo_ns::IQRBEditObject* element, std::int32_t column,
                                                     TCellChoiceList& choices) {
  choices.items.clear();
  // The index stays -1 when the current value is not among the choices, so no entry is marked as
  // chosen.
  choices.itemIndex = -1;
  if (column == 1) {
    Bo_ns::IItemIDRefBase* reference = view_ ? FlexKeyReferenceOf(element) : nullptr;
    if (!reference) return false;
    Bo_ns::IQRBItemIDDef* definition = reference->GetDefinition();
    Bo_ns::IItemRegister* items = reference->GetRegister();
    if (!definition || !items) return false;
    Bo_ns::TObjectsList entries;
    auto* context = dynamic_cast<Bo_ns::IQRBClass*>(element);
    // The register offers only the items that fit the reference's definition, seen from this
    // position as the context.
    items->FilterObjectProviderIDs(context, definition, entries);
    const std::uint32_t current = reference->GetID();
    for (std::uint32_t i = 0; i < entries.Count(); ++i) {
      Bo_ns::IQRBClass* entry = entries.GetItem(i).GetQRBClass();
      auto* provider = entry ? dynamic_cast<Bo_ns::IItemIDProvider*>(entry) : nullptr;
      // A list entry can be the provider itself or an object that hands one out; entries that are
      // neither are skipped.
      if (!provider)
        if (auto* providing = entry ? dynamic_cast<Bo_ns::IItemIDProviding*>(entry) : nullptr)
          provider = providing->GetItemIDProvider();
      if (!provider) continue;
      const std::uint32_t id = provider->GetID();
      // The size before the push is the index that this entry is about to get.
      if (id == current) choices.itemIndex = static_cast<std::int32_t>(choices.items.size());
      choices.items.push_back({provider->GetIDText(context), static_cast<std::int64_t>(id)});
    }
    return true;
  }
  if (column != 2) return false;
  // The entry for no sub-index comes first, so button entries lie one place behind their stored
  // value: index 3 is shown as "ID 4" and stands at place 4.
  choices.items.push_back({L"NONE", static_cast<std::int64_t>(Mpd_ns::TFT_FLEXKEY_NO_SUBINDEX)});
  for (std::int32_t i = 1; i <= kFlexKeyContainerButtons; ++i)
    choices.items.push_back({Platform::FormatW(L"ID %i", i), static_cast<std::int64_t>(i - 1)});
  Bo_ns::IQRBPropertyManager* manager = FlexKeyPropertiesOf(element);
  if (manager && manager->HasProperty(kFlexKeySubIndexProperty, false)) {
    // A stored index of 10 or more matches no button and leaves the choice at -1.
    const std::uint16_t index = manager->GetPropertyUInt16(kFlexKeySubIndexProperty);
    if (index == Mpd_ns::TFT_FLEXKEY_NO_SUBINDEX)
      choices.itemIndex = 0;
    else if (index < kFlexKeyContainerButtons)
      choices.itemIndex = static_cast<std::int32_t>(index) + 1;
  }
  return true;
}

bool TEditControllerFlexKeyPositions::SetValue(Bo_ns::IQRBEditObject* element, std::int32_t column,
                                               std::int64_t value) {
  if (!element) return false;
  if (column == 1) {
    if (!view_ || !FlexKeyHasElementProperty(element)) return false;
    // The row is read before the write, while the element is still in its place in the list.
    const std::int32_t row = RowOf(element);
    bool written = false;
    {
      TECGUILockScope lock(*this);
      // The set-property action writes the selection: the edited row is the one selected.
      if (!IsSelected(element)) {
        ClearSelection(false);
        Select(element, false);
      }
      written = SetProperty(static_cast<std::uint32_t>(value), kFlexKeyElementProperty, this, nullptr);
      // A new link value can leave the position with nothing worth keeping in the view's eyes, and
      // it is then deleted at once. The membership test keeps placeholders out of this.
      if (row >= 0 && view_->CanDeleteFlexKeyPosInfo(static_cast<std::uint32_t>(row)) && IsViewPosition(element))
        RunDelete(element);
    }
    // The list is rebuilt after the lock has ended, also when nothing was written, since the row's
    // object may have been exchanged.
    UpdateObjectsList();
    return written;
  }
  // The range test makes the later cast to 16 bits lossless; without it, 65536 would be stored as
  // 0.
  if (column != 2 || value < 0 || value > 0xFFFF) return false;
  Bo_ns::IQRBPropertyManager* manager = FlexKeyPropertiesOf(element);
  if (!manager || !manager->HasProperty(kFlexKeySubIndexProperty, false)) return false;
  // Through the set-property action, so that the choice is an undo step of its own.
  TECGUILockScope lock(*this);
  if (!IsSelected(element)) {
    ClearSelection(false);
    Select(element, false);
  }
  return SetProperty(static_cast<std::uint16_t>(value), kFlexKeySubIndexProperty, this, nullptr);
}

void TEditControllerFlexKeyPositions::CreateEditor(VTControls::TVTFilterableStringTree* tree,
                                                   Bo_ns::IQRBEditObject* element, std::int32_t column,
                                                   std::shared_ptr<VTControls::IVTEditLink>& editLink) {
  TCellChoiceList choices;
  // Without choices the editor link stays as the caller passed it.
  if (!GetCellChoices(element, column, choices)) return;
  MakeCellChoiceEditor(tree, choices, editLink);
}

void TEditControllerFlexKeyPositions::Editing(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject* element,
                                              std::int32_t column, bool& allowed) {
  // A refusal made earlier is kept: this step can only narrow the permission, not grant it.
  allowed = allowed && CanEdit(element, column);
  // The tree selects the edited row alone before it opens the editor: that row is not deleted
  // when it is left for it.
  editedElement_ = allowed ? element : nullptr;
}

void TEditControllerFlexKeyPositions::EditChanged(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject* element,
                                                  std::int32_t column, QWidget* editorControl) {
  std::int64_t value = 0;
  // Nothing is written unless the widget yields a value, so the starting 0 never reaches the
  // position.
  if (ReadCellChoiceEditor(editorControl, value)) SetValue(element, column, value);
}

std::uint32_t TEditControllerFlexKeyPositions::GetSelectedTFTElements(Bo_ns::TObjectsList* list) {
  if (!list) return 0;
  std::uint32_t added = 0;
  // Positions without a bound element are left out. The list is not cleared first, and the result
  // counts only what this call added; two positions bound to the same element count twice.
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Mpd_ns::ITFTControl* bound = BoundElement(it->TryGetEditObject());
    Mpd_ns::IMPObject* object = bound ? bound->AsMPObject() : nullptr;
    if (!object || !object->AsEO()) continue;
    list->Add(Bo_ns::TListObject(object->AsEO(), static_cast<std::int32_t>(object->AsBO()->GetID()), L""));
    ++added;
  }
  return added;
}

}  // namespace Qrbobjedit

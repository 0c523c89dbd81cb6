/*
 * Lets the user add, paste, move, resize, reorder and select the elements of one TFT view.
 * InitContext takes the view, its element vector and the element limit from the context, and the
 * other methods work on these three. A drag runs in two stages: OnDragOverTFT tests the target and
 * leaves its result in the DROPRECT_ parameters, which OnDragDropTFT then uses through ApplyDrag
 * or through action 1 and DoAddElement. Arrow keys take a shorter path through
 * StepSelectedElements, with the same test but without parameters. Moves, reorders and pastes are
 * followed by RebuildCellMap on the view.
 */
#include "QRBMPLogic/CtrlTFTViewElems.h"

#include <algorithm>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockValue.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBTFTCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/TFTView/TFTViewLayout.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kTFTElemsCategory = L"EditController";
constexpr const wchar_t* kTFTElemsMoveCaption = L"Move TFT View Element";
constexpr const wchar_t* kTFTElemsResizeCaption = L"Resize TFT View Element";
constexpr const wchar_t* kTFTElemsDropCaption = L"Drop on TFT View Element";
// The destination logic ID is one that a logic source tree tests its sources against.
constexpr std::uint32_t kTFTElemsLogicIDFlags = 2;
// The provider type of key functions.
constexpr std::int32_t kTFTElemsKeyFunctionType = 85;
// Entries of "MP5_TFT_CONTROLTYPE" that drops from other controls insert.
constexpr std::uint32_t kTFTElemsLogicKind = 1;
// The number has three uses: TFTElemsForeignKind returns it as the kind of a drop,
// ControlTypeEntry looks up the entry by it, and OnDragDropTFT compares it with an element's
// GetElemType. It can't be changed for one of them alone.
constexpr std::uint32_t kTFTElemsKeyKind = 2;
constexpr std::uint32_t kTFTElemsSetKeyFunction = 100;
constexpr std::uint16_t kTFTElemsKeyItemType = 2;
// The schema type that a drag from the list of element types carries ("IDSchemaType").
constexpr std::uint32_t kTFTElemsElementTypesSchema = 31;
constexpr std::uint32_t kTFTElemsShiftBit = 0x1;

TQRBEditControllerBase* CreateTFTViewElems(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerTFTViewElems(container, init);
}

// Null, or an object that is no TFT element, gives null, so callers can chain this with the
// helpers below without testing in between.
Mpd_ns::ITFTControl* TFTElemOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::ITFTControl*>(element) : nullptr;
}

Bo_ns::IQRBPropertyManager* TFTElemProperties(Mpd_ns::ITFTControl* element) {
  Mpd_ns::IMPObject* model = element ? element->AsMPObject() : nullptr;
  return model ? model->AsPM() : nullptr;
}

// The container type an element's "ContainerTypeID" chooses among its scheme's container types.
Bo_ns::IQRBPropertyManager* TFTElemContainerType(Mpd_ns::ITFTControl* element) {
  auto* control = element ? dynamic_cast<Mpd_ns::TTFTControl*>(element) : nullptr;
  return control ? control->GetChosenContainerType() : nullptr;
}

Bo_ns::IQRBEditObject* TFTElemEdit(Mpd_ns::ITFTControl* element) {
  Mpd_ns::IMPObject* model = element ? element->AsMPObject() : nullptr;
  return model ? model->AsEO() : nullptr;
}

// What TestAction needs of a new element: its kind and type.
class TFTElemsDropSource final : public Mpd_ns::ITFTDragSource {
 public:
  // Keeps the type as a plain pointer and does not own it, so the definition must outlive this
  // object. The drag handlers make it on the stack for one TestAction call, with kind 2.
  TFTElemsDropSource(std::int32_t kind, Bo_ns::IBlockObject* type) : kind_(kind), type_(type) {}
  std::int32_t GetKind() override { return kind_; }
  Bo_ns::IBlockObject* GetElemType() override { return type_; }

 private:
  std::int32_t kind_;
  Bo_ns::IBlockObject* type_;
};

// Turns an arrow key into a step of one cell, with y growing downwards: kTFTKeyUp gives (0, -1),
// kTFTKeyRight gives (1, 0). Another key gives (0, 0), which the callers refuse.
void TFTElemsStep(std::uint16_t key, std::int32_t& dx, std::int32_t& dy) {
  dx = key == kTFTKeyLeft ? -1 : key == kTFTKeyRight ? 1 : 0;
  dy = key == kTFTKeyUp ? -1 : key == kTFTKeyDown ? 1 : 0;
}

// Shifts all four edges, so the size stays: {2, 3, 6, 5} moved by (1, -1) becomes {3, 2, 7, 4}.
Mpd_ns::TTFTRect TFTElemsOffset(Mpd_ns::TTFTRect rect, std::int32_t dx, std::int32_t dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
  return rect;
}

// Moves the right and bottom edges while the top left corner stays. Negative amounts shrink the
// rectangle, even to a width of 0, which StepSelectedElements refuses.
Mpd_ns::TTFTRect TFTElemsGrow(Mpd_ns::TTFTRect rect, std::int32_t dw, std::int32_t dh) {
  rect.right += dw;
  rect.bottom += dh;
  return rect;
}

// The type number a designer drag of a new element carries: its first source's item ID.
std::uint32_t TFTElemsDraggedTypeNumber(TQRBTFTCtrlDragObject* drag) {
  // Tries the first source as an object that has an ID provider, then as a provider itself. When
  // neither gives an ID, the drag's template object supplies its own. The result 0 means that no
  // type was found, and DoAddElement then adds nothing.
  if (drag->SrcObjects().Count() > 0) {
    Bo_ns::IQRBEditObject* first = drag->SrcObjects().GetItem(0).TryGetEditObject();
    if (auto* provider = first ? dynamic_cast<Mpd_ns::IMPIDProvider*>(first) : nullptr)
      if (Bo_ns::IItemIDProvider* id = provider->AsItemIDProviding()->GetItemIDProvider()) return id->GetID();
    if (auto* id = first ? dynamic_cast<Bo_ns::IItemIDProvider*>(first) : nullptr) return id->GetID();
  }
  auto* type = dynamic_cast<Bo_ns::IBlockObject*>(drag->GetTemplateObject());
  return type ? type->GetID() : 0;
}

// The kind of a drop from another control: 1 a logic signal, 2 a key-function provider, 0 none.
// A logic signal decides where an entry is both.
std::uint32_t TFTElemsForeignKind(const Bo_ns::TListObject& entry, Mpd_ns::ILogicID** logic) {
  // Cleared first, so that the caller sees null for a key function or an unusable entry.
  if (logic) *logic = nullptr;
  Bo_ns::IQRBEditObject* source = entry.TryGetEditObject();
  Mpd_ns::ILogicID* id = source ? dynamic_cast<Mpd_ns::ILogicID*>(source) : nullptr;
  // A logic source tree drags the value rows of its signals, or the signals themselves.
  if (auto* value = !id && source ? dynamic_cast<TQRBBlockValueEditObject*>(source) : nullptr)
    id = value->GetValueClass() ? dynamic_cast<Mpd_ns::ILogicID*>(value->GetValueClass()) : nullptr;
  if (!id && entry.IsAddedAs(typeid(Bo_ns::IQRBClass)))
    if (auto* object = entry.GetObject<Bo_ns::IQRBClass>()) id = dynamic_cast<Mpd_ns::ILogicID*>(object);
  if (id) {
    if (logic) *logic = id;
    return kTFTElemsLogicKind;
  }
  // Goes from the entry's own provider to the source as a provider, then to the source as an
  // object that has one; the first that answers is used.
  Bo_ns::IItemIDProvider* provider = entry.GetItemIDProvider();
  if (!provider && source) provider = dynamic_cast<Bo_ns::IItemIDProvider*>(source);
  if (!provider && source)
    if (auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(source)) provider = providing->GetItemIDProvider();
  Bo_ns::TObjectIDSchema* schema = provider ? provider->GetSchema() : nullptr;
  return schema && schema->key == kTFTElemsKeyFunctionType ? kTFTElemsKeyKind : 0;
}

}  // namespace

bool RegisterTFTViewElemsController() {
  return RegisterControllerClass(kCtrlTypeTFTViewElems, &CreateTFTViewElems);
}

namespace {
// Runs the registration during static initialization. The constructor mentions the constant so
// that it counts as used.
const bool tftViewElemsRegistered = RegisterTFTViewElemsController();
}  // namespace

TEditControllerTFTViewElems::TEditControllerTFTViewElems(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)tftViewElemsRegistered;
  // Action 53, the reordering of rows by dragging, is not in this set; InitContext adds it.
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52, 54, 100, 101, 102, 103, 104, 105};
  TECActionIDs undo = GetUndoActions();
  // Extends the base's undo set instead of replacing it. The zoom actions 100 to 102 are supported
  // but not added here, as they change the designer and not the view.
  undo |= TECActionIDs{1, 3, 4, 5, 7, 50, 103, 104, 105};
  SetUndoActions(undo);
}

// A source window may still hold the logic ID, so it goes through ReleaseLogicID, which detaches
// that window before the object is deleted.
TEditControllerTFTViewElems::~TEditControllerTFTViewElems() { ReleaseLogicID(); }

void* TEditControllerTFTViewElems::GetInterface(const Platform::Guid& id) {
  // The static_cast adjusts the pointer to the right base subobject; a void pointer made from this
  // directly would not point there.
  if (id == IID_IQRBLogicTreeDest) return static_cast<IQRBLogicTreeDest*>(this);
  return TEditControllerMPBOBase::GetInterface(id);
}

std::uint32_t TEditControllerTFTViewElems::ElementCount() const { return elements_ ? elements_->Size() : 0; }

bool TEditControllerTFTViewElems::IsReadOnly() { return GetEditMode() != cmEdit; }

bool TEditControllerTFTViewElems::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // A limit of 0, which InitContext sets without a view or a positive project constant, keeps
    // adding disabled, since even 0 elements are not below it.
    case 1: enabled = elements_ && ElementCount() < limit_; break;
    case 50:
    case 100:
    case 101:
    case 102:
    case 104: enabled = true; break;
    case 3:
    case 5:
    case 7:
    case 103: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = elements_ && CanPasteWithin(ElementCount(), limit_); break;
    case 54: enabled = parameters && parameters->SrcObjects().Count() > 0; break;
    // Needs exactly one selected element. HasProperty is asked first, so that the value is read
    // just from elements that have it.
    case 105: {
      Mpd_ns::ITFTControl* element = GetSelectedCount() == 1 ? TFTElemOf(GetFirstSelected()) : nullptr;
      Bo_ns::IQRBPropertyManager* manager = TFTElemProperties(element);
      enabled = manager && manager->HasProperty(L"ViewTypeIntention", false) &&
                manager->GetPropertyUInt8(L"ViewTypeIntention") != 0;
      break;
    }
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The hook gets the computed state and its answer replaces it, so a handler can enable as well
  // as disable. Actions that went to the base in the default branch do not come through here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// Also normalizes: the caller's pointer is replaced by the edit object of the element's model, or
// by null when the object is no TFT element.
bool TEditControllerTFTViewElems::ContainsObject(Bo_ns::IQRBEditObject*& object) {
  object = TFTElemEdit(TFTElemOf(object));
  return object != nullptr;
}

void TEditControllerTFTViewElems::DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                                                        std::uint32_t actionID, std::uint32_t state,
                                                        TQRBEditCtrlDragObject* parameters) {
  if (actionID == 7 && view_) view_->RebuildCellMap();
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

// Judges the paste by the view of the first copied element. The target argument is ignored in
// favour of view_, so view_ must be set before the call.
bool TEditControllerTFTViewElems::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0 || clipboard->GetClassID() != Mpd_ns::CLSID_TTFTControl) return false;
  if (!view_) return false;
  Bo_ns::TObjectsList objects(this, L"Chk_Clpbd_CpyPst_TFTCtrl");
  clipboard->GetObjects(objects);
  Mpd_ns::ITFTControl* first = objects.Count() > 0 ? TFTElemOf(objects.GetItem(0).TryGetEditObject()) : nullptr;
  Mpd_ns::ITFTView* source = first ? first->GetView() : nullptr;
  if (!source) return false;
  const std::uint8_t sourceType = source->GetViewType();
  const std::uint8_t targetType = view_->GetViewType();
  // Three pairings are accepted: both views of type TFT_VIEWTYPE_NONE; equal intentions where the
  // source has a view type; or a source without a view type going into a view whose intention is
  // TCIT_CENTRAL. For a source without a view type, equal intentions alone are thus not enough.
  if (sourceType == targetType && targetType == Mpd_ns::TFT_VIEWTYPE_NONE) return true;
  if (source->GetViewTypeIntention() == view_->GetViewTypeIntention() && sourceType != Mpd_ns::TFT_VIEWTYPE_NONE)
    return true;
  return sourceType == Mpd_ns::TFT_VIEWTYPE_NONE && view_->GetViewTypeIntention() == Mpd_ns::TCIT_CENTRAL;
}

// Orders the copied elements by falling index in their own vector. Those without a vector get
// index -1 and come last: 2, 5, -1, 3 comes out as 5, 3, 2, -1. Equal indices keep the clipboard's
// order because the sort is stable.
bool TEditControllerTFTViewElems::GetSortedClipboardObjects(Bo_ns::TObjectsList& list) {
  if (!GetClipboardObjects(list)) return false;
  struct Entry {
    std::int32_t index;
    Bo_ns::IQRBEditObject* object;
  };
  std::vector<Entry> entries;
  for (auto it = list.BeginConst(); it != list.EndConst(); ++it) {
    Bo_ns::IQRBEditObject* object = it->TryGetEditObject();
    auto* block = object ? dynamic_cast<Bo_ns::IBlockObject*>(object) : nullptr;
    Bo_ns::IBlockObject* parent = block ? block->GetParent() : nullptr;
    auto* vector = parent ? dynamic_cast<Bo_ns::IBOBaseVector*>(parent) : nullptr;
    entries.push_back({vector ? vector->GetIndexOf(block) : -1, object});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.index > b.index; });
  list.Clear();
  for (const Entry& entry : entries) list.Add(Bo_ns::TListObject(entry.object));
  return true;
}

void TEditControllerTFTViewElems::DoReplaceReferences(Bo_ns::IQRBEditObject* source, Bo_ns::IQRBEditObject* copy) {
  TEditControllerMPBOBase::DoReplaceReferences(source, copy);
  // PasteSorted calls this after AssignFrom, so the map is rebuilt when the copy has its content
  // and no longer while it is the 1 by 1 element that DoAddElement made.
  if (view_) view_->RebuildCellMap();
}

void TEditControllerTFTViewElems::DoCreateActions() {
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kTFTElemsCategory);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kTFTElemsCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kTFTElemsCategory);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kTFTElemsCategory);
  // One handler serves three actions and tells them apart by Tag. Zooming in multiplies by 1.1 and
  // out by 0.9, so one of each leaves 0.99 of the former zoom. The last case sets a fixed zoom: at
  // 96 PPI it is 96 / 90, about 1.07.
  auto zoom = [this](TQRBECAction* sender) {
    if (!sender || !designer_) return;
    if (sender->Tag == 100) designer_->SetDesignerZoom(designer_->GetDesignerZoom() * 1.1);
    else if (sender->Tag == 101) designer_->SetDesignerZoom(designer_->GetDesignerZoom() * 0.9);
    else designer_->SetDesignerZoom(designer_->GetScreenPPI() / 90.0);
  };
  AddAction(100, L"ECA_ZOOMIN", L"Zoom in", zoom, L"", kTFTElemsCategory);
  AddAction(101, L"ECA_ZOOMOUT", L"Zoom out", zoom, L"", kTFTElemsCategory);
  AddAction(102, L"ECA_ZOOMORG", L"Original size", zoom, L"", kTFTElemsCategory);
  TQRBECAction* clickOrder = AddAction(105, L"ECA_CHK_CONTRLR_CLICKORDERON", L"Set Click Order",
                                       [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"",
                                       kTFTElemsCategory);
  if (clickOrder) clickOrder->AutoCheck = true;
}

// Offers the elements' container for level 0; a deeper level or a missing vector gives null.
Bo_ns::IBBaseContainer* TEditControllerTFTViewElems::GetSortableContainer(std::int32_t level) {
  if (level != 0 || !elements_) return nullptr;
  Bo_ns::IBlockObject* block = elements_->GetBlockObject();
  return block ? block->GetBaseContainer() : nullptr;
}

std::wstring TEditControllerTFTViewElems::GetElementPropertyText(std::uint32_t index, const std::wstring& name) {
  if (Platform::ToUpper(name) != L"CONTAINERSIZEINFO")
    return TEditControllerMPBOBase::GetElementPropertyText(index, name);
  // The size is that of the container type the element has chosen, not of the element's own
  // rectangle. A type 12 wide and 6 high reads "12 x 6".
  Bo_ns::IQRBPropertyManager* manager = TFTElemContainerType(TFTElemOf(GetElementAt(nullptr, index)));
  if (!manager) return L"-";
  return Platform::FormatW(L"%u x %u", manager->GetPropertyUInt32(L"Width"), manager->GetPropertyUInt32(L"Height"));
}

bool TEditControllerTFTViewElems::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                             bool& handled, bool& refresh) {
  switch (actionID) {
    case 4:
      // Set before the result is known, so a paste that fails also counts as handled.
      handled = true;
      return PasteSorted(parameters);
    // Reorders in two ways. With "Mode" 1 the selection goes to the first selected row plus
    // "Index". With "Mode" 0, or without one, MoveSelection gets -1 for a nonzero "Index" and 0
    // otherwise. Another mode fails.
    case 103: {
      handled = true;
      const bool hasMode = parameters && parameters->HasParam(L"Mode");
      const std::int32_t mode = hasMode ? parameters->GetParamInt(L"Mode") : 0;
      const std::int32_t index = parameters && parameters->HasParam(L"Index") ? parameters->GetParamInt(L"Index") : 0;
      bool moved = false;
      if (mode == 1) {
        std::int32_t row = -1;
        GetElementInfo(GetFirstSelected(), &row, nullptr, nullptr);
        // The target is held at 0 or above: row 3 with index -5 would give -2 and becomes 0. The
        // row starts at -1, so nothing moves when the first selected element has no row.
        moved = row >= 0 && MoveSelectionToIndex(std::max(0, row + index), row);
      } else if (mode == 0) {
        moved = MoveSelection(index != 0 ? -1 : 0);
      } else {
        return false;
      }
      if (moved && view_) view_->RebuildCellMap();
      refresh = moved;
      return moved;
    }
    // Gives the source elements the size of their chosen container type. Elements without a
    // "ContainerTypeID" or without a chosen type are passed over, and the action still succeeds.
    case 104: {
      handled = true;
      if (!parameters) return true;
      Bo_ns::TObjectsList& sources = parameters->SrcObjects();
      for (auto it = sources.BeginConst(); it != sources.EndConst(); ++it) {
        Mpd_ns::ITFTControl* element = TFTElemOf(it->TryGetEditObject());
        Mpd_ns::IMPObject* model = element ? element->AsMPObject() : nullptr;
        if (!model || !model->AsPM()->HasProperty(L"ContainerTypeID", false)) continue;
        Bo_ns::IQRBPropertyManager* type = TFTElemContainerType(element);
        if (!type) continue;
        Bo_ns::IQRBPropertyManager* manager = model->AsPM();
        const std::int32_t left = manager->GetPropertyInt32(L"Left");
        const std::int32_t top = manager->GetPropertyInt32(L"Top");
        // Cuts the size so that the element ends within the view's bounds: with Left at 3 below
        // the bound, a type 5 wide yields a width of 3. The position is not changed.
        const std::int32_t width = std::min<std::int32_t>(type->GetPropertyInt32(L"Width"), Mpd_ns::TFT_VIEW_BOUNDS - left);
        const std::int32_t height =
            std::min<std::int32_t>(type->GetPropertyInt32(L"Height"), Mpd_ns::TFT_VIEW_BOUNDS - top);
        manager->SetPropertyInt32(L"Width", width);
        manager->SetPropertyInt32(L"Height", height);
      }
      refresh = true;
      return true;
    }
    case 105: {
      handled = true;
      TQRBECAction* record = HasAction(105) ? GetActionList()->Find(105) : nullptr;
      // Where the action exists its Checked state is taken as it stands; without the action, a
      // call flips the flag.
      clickOrder_ = record ? record->Checked : !clickOrder_;
      if (designer_) {
        // A mode given by the caller wins. Otherwise the designer goes to mode 1 when click order
        // is switched off, and switching it on leaves the mode as it is.
        if (parameters && parameters->HasParam(L"ClickOrderMode"))
          designer_->SetInteractionMode(static_cast<std::uint8_t>(parameters->GetParamInt(L"ClickOrderMode")));
        else if (!clickOrder_)
          designer_->SetInteractionMode(1);
      }
      if (view_) view_->RebuildCellMap();
      return true;
    }
    default: return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  }
}

// Adds one element per clipboard object, fills it from its source and gathers the new ones for
// selection. The order inside the loop matters: AddElement makes the element, AssignFrom fills it,
// and DoReplaceReferences then works on the filled copy.
bool TEditControllerTFTViewElems::PasteSorted(TQRBEditCtrlDragObject* parameters) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard) return false;
  TECGUILockScope lock(*this);
  Bo_ns::TObjectsList sources(this, L"PastSrcObjs");
  Bo_ns::TObjectsList skipped(this, L"PasSkipObjs");
  Bo_ns::TObjectsList pasted(this, L"PastDstObjs");
  // Objects left in the parameters could be taken by DoAddElement for a dragged element type,
  // which it looks for before it looks for a running paste.
  if (parameters) parameters->ClearSrcObjects();
  GetSortedClipboardObjects(sources);
  const std::wstring typeName = GetElementTypeName();
  // The controller's own undo manager is preferred to the context's. With neither, the paste goes
  // ahead without an undo step.
  Bo_ns::IUndoManager* undo = GetUndoManager() ? GetUndoManager() : GetContextUndoManager();
  if (undo) {
    undo->BeginEdit();
    // Saved before the first element is added, so that the step holds the state without the pasted
    // elements.
    if (Bo_ns::IBlockObject* container = GetUndoObject(1))
      undo->SaveObject(container, (L"Paste \"" + typeName + L"\"").c_str(), std::wstring(), std::wstring());
  }
  for (auto it = sources.BeginConst(); it != sources.EndConst(); ++it) {
    Bo_ns::IQRBEditObject* source = it->TryGetEditObject();
    Bo_ns::IQRBEditObject* target = nullptr;
    // AddElement does not hand the element over, so it is taken from the selection, where it has
    // to come first. That is why the target is deselected again below before the next round.
    if (AddElement(typeName, parameters, source)) target = GetFirstSelected();
    if (!target) {
      if (source) skipped.Add(Bo_ns::TListObject(source));
      continue;
    }
    Deselect(target, true);
    if (!source) continue;
    target->AssignFrom(source);
    pasted.Add(Bo_ns::TListObject(target));
    DoReplaceReferences(source, target);
  }
  const bool cut = clipboard->GetMode() == 5;
  // Mode 5, the number of the Cut action, means that the originals are to go. The source list is
  // emptied first, so that it does not refer to objects about to be removed, and RemoveCutObjects
  // is told which ones were not pasted.
  if (cut) {
    sources.Clear();
    clipboard->RemoveCutObjects(skipped);
  }
  if (undo) undo->EndEdit((cut ? L"Cut/Paste " : L"Copy/Paste ") + typeName);
  UpdateObjectsList();
  // Done after UpdateObjectsList, so that the list is up to date when the pasted elements are
  // selected.
  if (GetOptions().Contains(eco_SelectPasted)) {
    ClearSelection(true);
    Select(pasted, true);
  }
  return true;
}

void TEditControllerTFTViewElems::InitOptions() { OptionsRef().Include(eco_SelectPasted); }

// Returns true when the view, its element vector or the limit differs from before, so a repeated
// call with an unchanged view gives false. A context that is no TFT view leaves all three empty.
bool TEditControllerTFTViewElems::InitContext(TQRBEditControllerBase*) {
  // The logic ID was built on the former view's model, so it goes before the view changes;
  // GetLogicID makes a new one on demand.
  ReleaseLogicID();
  Bo_ns::IBlockObject* context = GetContext();
  auto* view = context ? dynamic_cast<Mpd_ns::ITFTView*>(context) : nullptr;
  Bo_ns::IBOBaseVector* elements = view ? view->GetControls() : nullptr;
  // A controller with neither kind of master tells the application that key editing starts, or
  // that it stops when the mode is not cmEdit or the context is no view. Edit modes above 1 send
  // nothing.
  if (!GetContextMaster() && !GetMaster() && GetEditMode() <= 1)
    if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
      Qrbapp::SendWindowMessage(app->GetHandle(), QRB_WM_MP5APP_KEY_EC_EDIT_EVENT,
                                GetEditMode() == cmEdit && view ? eke_KeyEdit_Start : eke_KeyEdit_Stop,
                                reinterpret_cast<Platform::LParam>(static_cast<TQRBEditControllerBase*>(this)));
  Mpd_ns::IMPObject* model = view ? view->AsMPO() : nullptr;
  const std::int32_t limit = model ? model->GetConst(L"RESOURCE.MAX_TFT_ELEMS") : 0;
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  const bool changed = view != view_ || elements != elements_ || maximum != limit_;
  view_ = view;
  elements_ = elements;
  limit_ = maximum;
  // CanPasteAt reads view_, so the paste state can't be worked out until the new view is stored.
  if (changed)
    if (IQRBEditClipboard* clipboard = GetEditClipboard())
      clipboard->SetPasteState(context, CanPasteAt(context) ? 1 : 0);
  // Rows may be reordered by dragging them inside the list.
  SupportedActionsRef() |= TECActionIDs{53};
  return changed;
}

// Gives the type definition behind an entry of "MP5_TFT_CONTROLTYPE" with its default size. The
// definition stays in dropTypes_, owned by the controller, so that repeated calls during a drag do
// not build it anew. Null comes with a size of 0 by 0.
Bo_ns::IBlockObject* TEditControllerTFTViewElems::ControlTypeEntry(std::uint32_t entry, std::uint32_t& width,
                                                                   std::uint32_t& height) {
  width = 0;
  height = 0;
  if (entry >= std::size(dropTypes_)) return nullptr;
  Mpd_ns::IMPObject* model = view_ ? view_->AsMPO() : nullptr;
  Mpd_ns::IMPProject* project = model ? model->GetProject() : nullptr;
  Bo_ns::IItemIDProvider* item =
      project ? project->AsIR()->FindProviderByTypeName(L"MP5_TFT_CONTROLTYPE", &entry) : nullptr;
  Bo_ns::IBlockObject* owner = item ? item->GetOwner() : nullptr;
  auto* defined = owner ? dynamic_cast<Bo_ns::IQRBXMLDefined*>(owner) : nullptr;
  const std::wstring className = defined ? defined->GetClassDefName(false) : std::wstring();
  std::unique_ptr<Mpd_ns::TTFTElementTypeDef>& type = dropTypes_[entry];
  // Builds the definition when there is none yet or when the entry now names another class. An
  // empty class name leaves an earlier definition in use.
  if (!className.empty() && (!type || type->GetClassDefName(false) != className)) {
    type = std::make_unique<Mpd_ns::TTFTElementTypeDef>(className, nullptr);
    if (!type->GetClassDef()) type.reset();
  }
  if (!type) return nullptr;
  // A type that states no default size gets 4 by 2 cells.
  width = type->HasProperty(L"DefaultWidth", false) ? type->GetPropertyUInt8(L"DefaultWidth") : 4;
  height = type->HasProperty(L"DefaultHeight", false) ? type->GetPropertyUInt8(L"DefaultHeight") : 2;
  // The definition is numbered like its entry, so that the view adds an element of it.
  if (type->GetID() != entry) type->SetID(entry, 0);
  return type.get();
}

// Recognizes a drag from the list of element types by its "IDSchemaType". Unlike ControlTypeEntry
// it keeps a single definition, replaced when a type of another class is dragged; a pointer
// returned earlier is invalid from then on.
Bo_ns::IBlockObject* TEditControllerTFTViewElems::DraggedElementType(TQRBEditCtrlDragObject* drag,
                                                                     std::uint32_t& number, std::uint32_t& width,
                                                                     std::uint32_t& height) {
  // Refusals up to the ID lookup leave zeros. The number is filled in before the class name is
  // checked, so it can be nonzero although null is returned; callers have to go by the pointer.
  number = width = height = 0;
  if (!drag || drag->GetParamUInt(L"IDSchemaType") != kTFTElemsElementTypesSchema || drag->SrcObjects().Count() == 0)
    return nullptr;
  Bo_ns::IQRBEditObject* first = drag->SrcObjects().GetItem(0).TryGetEditObject();
  auto* provider = first ? dynamic_cast<Mpd_ns::TMPIDProvider*>(first) : nullptr;
  Bo_ns::IItemIDProvider* id = provider ? provider->AsItemIDProviding()->GetItemIDProvider() : nullptr;
  if (!id) return nullptr;
  number = id->GetID();
  const std::wstring className = provider->GetClassDefName(false);
  if (className.empty()) return nullptr;
  if (!draggedType_ || draggedType_->GetClassDefName(false) != className) {
    draggedType_ = std::make_unique<Mpd_ns::TTFTElementTypeDef>(className, nullptr);
    if (!draggedType_->GetClassDef()) {
      draggedType_.reset();
      return nullptr;
    }
  }
  // Types that share a class reuse one definition, so it has to take the number of the type
  // dragged now.
  if (draggedType_->GetID() != number) draggedType_->SetID(number, 0);
  width = draggedType_->HasProperty(L"DefaultWidth", false) ? draggedType_->GetPropertyUInt8(L"DefaultWidth") : 4;
  height = draggedType_->HasProperty(L"DefaultHeight", false) ? draggedType_->GetPropertyUInt8(L"DefaultHeight") : 2;
  return draggedType_.get();
}

// Finds type and rectangle in one of four places, tried in order: a designer drag, a drag from the
// list of element types, the "ElemType" parameters, or a running paste. With none of them nothing
// is added. The source argument is unused, since PasteSorted fills the element itself.
bool TEditControllerTFTViewElems::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                               Bo_ns::IQRBEditObject*) {
  if (!view_) return false;
  std::uint32_t typeNumber = 0;
  bool haveType = false;
  Mpd_ns::TTFTRect rect;
  auto* designer = parameters ? dynamic_cast<TQRBTFTCtrlDragObject*>(parameters) : nullptr;
  if (designer && designer->DragKind == 1) {
    typeNumber = TFTElemsDraggedTypeNumber(designer);
    haveType = typeNumber != 0;
    // OnDragOverTFT left a corner and a size here. With x 8 and width 4 the right edge is 12, one
    // past the last covered cell.
    rect.left = designer->GetParamInt(L"DROPRECT_X");
    rect.top = designer->GetParamInt(L"DROPRECT_Y");
    rect.right = rect.left + designer->GetParamInt(L"DROPRECT_W");
    rect.bottom = rect.top + designer->GetParamInt(L"DROPRECT_H");
  } else if (std::uint32_t w = 0, h = 0; !designer && DraggedElementType(parameters, typeNumber, w, h)) {
    haveType = true;
    rect.left = parameters->GetParamInt(L"DROPRECT_X");
    rect.top = parameters->GetParamInt(L"DROPRECT_Y");
    rect.right = rect.left + parameters->GetParamInt(L"DROPRECT_W");
    rect.bottom = rect.top + parameters->GetParamInt(L"DROPRECT_H");
  } else if (parameters && parameters->HasParam(L"ElemType")) {
    Bo_ns::IQRBClass* type = parameters->GetParamObj(L"ElemType");
    auto* block = type ? dynamic_cast<Bo_ns::IBlockObject*>(type) : nullptr;
    auto* provider = type ? dynamic_cast<Bo_ns::IItemIDProvider*>(type) : nullptr;
    if (!provider)
      if (auto* providing = type ? dynamic_cast<Bo_ns::IItemIDProviding*>(type) : nullptr)
        provider = providing->GetItemIDProvider();
    // The type may be a provider, an object that has one, or a plain block object. A provider's ID
    // is preferred to the block's own.
    typeNumber = provider ? provider->GetID() : block ? block->GetID() : 0;
    haveType = provider || block;
    rect.left = parameters->GetParamInt(L"Left");
    rect.top = parameters->GetParamInt(L"Top");
    rect.right = parameters->GetParamInt(L"Right");
    rect.bottom = parameters->GetParamInt(L"Bottom");
  } else if (IsActionRunning(4)) {
    // A paste fills the new element from the clipboard afterwards.
    Mpd_ns::IMPObject* model = view_->AsMPO();
    Mpd_ns::IMPProject* project = model ? model->GetProject() : nullptr;
    const std::uint32_t first = 0;
    Bo_ns::IItemIDProvider* item =
        project ? project->AsIR()->FindProviderByTypeName(L"TFT Element Type", &first) : nullptr;
    typeNumber = item ? item->GetID() : 0;
    // Set even when the lookup gave 0, so that a paste is not refused here for want of a type.
    haveType = true;
    rect = Mpd_ns::TTFTRect{0, 0, 1, 1};
  }
  if (!haveType) return false;
  // AddControl is called on the concrete view class, so another implementation of the interface
  // adds nothing and the method returns false.
  auto* view = dynamic_cast<Mpd_ns::TTFTView*>(view_);
  Mpd_ns::ITFTControl* made = view ? view->AddControl(static_cast<std::uint16_t>(typeNumber), rect, -1) : nullptr;
  element = TFTElemEdit(made);
  return element != nullptr;
}

Bo_ns::IBOBaseVector* TEditControllerTFTViewElems::GetContextVector() { return elements_; }

Platform::LResult TEditControllerTFTViewElems::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                             Platform::LParam lParam) {
  switch (message) {
    case 15: UpdateGUI(true); return 0;
    case kMsgTFTElemsReorder:
    case kMsgTFTElemsFit: {
      // The messages become actions 103 and 104 instead of direct calls; both are in the undo set
      // that the constructor builds.
      const std::uint32_t actionID = message == kMsgTFTElemsReorder ? 103 : 104;
      TQRBEditCtrlDragObject* parameters = CreateActionParams(actionID, this, true, true);
      if (!parameters) return 0;
      // Resets the parameters on the way out, after ExecuteAction has finished with them.
      struct ResetScope {
        TQRBEditCtrlDragObject* parameters;
        ~ResetScope() { parameters->Reset(); }
      } reset{parameters};
      if (message == kMsgTFTElemsReorder) {
        // DoOnAction reads these names for action 103: wParam 1 with lParam -1 sends the selection
        // to the row above the first selected one.
        parameters->SetParam(L"Mode", static_cast<std::int32_t>(wParam));
        parameters->SetParam(L"Index", static_cast<std::int32_t>(lParam));
      } else {
        parameters->SetParam(L"WParam", static_cast<std::int32_t>(wParam));
        parameters->SetParam(L"LParam", static_cast<std::int32_t>(lParam));
      }
      return ExecuteAction(actionID, parameters) ? 1 : 0;
    }
    case kMsgTFTElemsOpenLinkedView: {
      Qrbinfo_ns::TQRBFI trace(L"TEditControllerTFTViewElems::DoHandleECMsg");
      // Works for exactly one selected element, and a "ViewID" of 0 counts as no linked view.
      Mpd_ns::ITFTControl* element = GetSelectedCount() == 1 ? TFTElemOf(GetFirstSelected()) : nullptr;
      Mpd_ns::IMPObject* model = element ? element->AsMPObject() : nullptr;
      if (!model || !model->AsPM()->HasProperty(L"ViewID", false) || model->AsPM()->GetPropertyUInt16(L"ViewID") == 0)
        return 0;
      Bo_ns::IBlockObject* linked = model->GetReferencedObject(L"ViewID");
      Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
      if (!linked || !dynamic_cast<Mpd_ns::ITFTView*>(linked) || !app) return 0;
      auto uid = std::make_unique<Bo_ns::TUID>();
      // On failure the identifier still belongs to the unique_ptr, which frees it; ownership is
      // given up with the message below.
      if (!linked->GetUIDAsTUID(uid.get())) return 0;
      // The application deletes the identifier (lParam 1).
      Qrbapp::SendWindowMessage(app->GetHandle(), kMsgSelectObjectOfUID,
                                reinterpret_cast<Platform::WParam>(uid.release()), 1);
      return 1;
    }
    default: return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
  }
}

// Makes the logic ID at first need and hands out the same object as long as the view's intention
// stays; a changed intention discards it and builds another. The controller keeps ownership, so
// the pointer lasts until the next ReleaseLogicID.
Mpd_ns::ILogicID* TEditControllerTFTViewElems::GetLogicID() {
  if (!view_) return destination_;
  const std::uint8_t intention = view_->GetViewTypeIntention();
  if (destination_ && destinationIntention_ == intention) return destination_;
  ReleaseLogicID();
  Mpd_ns::IMPObject* model = view_->AsMPO();
  if (!model) return nullptr;
  destinationIntention_ = intention;
  destination_ = new Mpd_ns::TLogicID(model->AsBO(), nullptr, std::wstring(), kTFTElemsLogicIDFlags);
  return destination_;
}

// Can be called repeatedly: without an ID it just resets the remembered intention to 255.
void TEditControllerTFTViewElems::ReleaseLogicID() {
  destinationIntention_ = 255;
  if (!destination_) return;
  // A source window that holds the ID lets go before it goes.
  ReleaseSourceWindow(this, kSourceWindowLogic);
  delete destination_;
  destination_ = nullptr;
}

// ---- the designer

bool TEditControllerTFTViewElems::CanStartDragTFT() { return GetSelectedCount() > 0; }

// Answers a drag through Accept and prepares the DROPRECT_ parameters for the drop. Accept starts
// as false, so each early return below is a refusal.
void TEditControllerTFTViewElems::OnDragOverTFT(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return;
  parameters->Accept = false;
  if (!view_) return;
  if (!parameters->HasParam(L"DROPRECT_W")) {
    parameters->SetParam(L"DROPRECT_X", std::int32_t{0});
    parameters->SetParam(L"DROPRECT_Y", std::int32_t{0});
    parameters->SetParam(L"DROPRECT_W", std::int32_t{0});
    parameters->SetParam(L"DROPRECT_H", std::int32_t{0});
  }
  // For this controller the two target fields hold the mouse's cell coordinates, not a list row
  // and column.
  const std::int32_t mouseX = parameters->TargetIndex;
  const std::int32_t mouseY = parameters->TargetColumn;
  const bool shift = (parameters->ShiftState & kTFTElemsShiftBit) != 0;
  if (auto* drag = dynamic_cast<TQRBTFTCtrlDragObject*>(parameters)) {
    Mpd_ns::ITFTControl* grabbed = drag->GrabbedElement;
    switch (drag->DragKind) {
      case 4:
      case 5: {
        if (!grabbed) return;
        const Mpd_ns::TTFTRect at = grabbed->GetRect(2);
        const bool resize = drag->DragKind == 5;
        // Both results are relative to the grabbed element. Moving with the mouse at 10, a grab
        // offset of 1 and a left edge of 6 gives 3. Resizing with the mouse at 7 and a right edge
        // of 6 gives 2, so the new right edge is 8 and cell 7 becomes the last one covered.
        const std::int32_t dx = resize ? mouseX - at.right + 1 : mouseX - drag->GrabOffset.x - at.left;
        const std::int32_t dy = resize ? mouseY - at.bottom + 1 : mouseY - drag->GrabOffset.y - at.top;
        // The new rectangles are collected and used after the loop. One refused element thus
        // refuses the whole drag, before this call has changed a cached rectangle.
        std::vector<std::pair<Mpd_ns::ITFTControl*, Mpd_ns::TTFTRect>> moved;
        Bo_ns::TObjectsList& sources = drag->SrcObjects();
        for (auto it = sources.BeginConst(); it != sources.EndConst(); ++it) {
          Mpd_ns::ITFTControl* element = TFTElemOf(it->TryGetEditObject());
          if (!element) continue;
          const Mpd_ns::TTFTRect from = element->GetRect(2);
          Mpd_ns::TTFTRect rect = resize ? TFTElemsGrow(from, dx, dy) : TFTElemsOffset(from, dx, dy);
          if (!Mpd_ns::TestAction(view_, element, nullptr, resize ? 5 : 4, rect, shift)) return;
          moved.emplace_back(element, rect);
        }
        drag->Accept = true;
        // For a move or resize the parameters carry the displacement or the growth, not a
        // rectangle; ApplyDrag reads them back in that sense.
        if (resize) {
          drag->SetParam(L"DROPRECT_W", dx);
          drag->SetParam(L"DROPRECT_H", dy);
        } else {
          drag->SetParam(L"DROPRECT_X", dx);
          drag->SetParam(L"DROPRECT_Y", dy);
          // A move gives the elements their tried position as cached rectangle, which ApplyDrag
          // clears on the drop. A resize sets none.
          for (auto& [element, rect] : moved) element->SetCachedRect(rect.left, rect.top, rect.right, rect.bottom);
        }
        return;
      }
      case 1: {
        if (ElementCount() >= limit_) return;
        // Just the low byte of each size counts, so the values run from 0 to 255.
        const auto width = static_cast<std::int32_t>(drag->DefaultSize.width & 0xFF);
        const auto height = static_cast<std::int32_t>(drag->DefaultSize.height & 0xFF);
        drag->GrabOffset = TDragPoint{width / 2, height / 2};
        // Centres the new element on the mouse cell: a size of 4 by 2 at (10, 5) gives left 8, top
        // 4, right 12 and bottom 6.
        Mpd_ns::TTFTRect rect{mouseX - width / 2, mouseY - height / 2, 0, 0};
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        drag->SetParam(L"DROPRECT_X", rect.left);
        drag->SetParam(L"DROPRECT_Y", rect.top);
        drag->SetParam(L"DROPRECT_W", rect.Width());
        drag->SetParam(L"DROPRECT_H", rect.Height());
        TFTElemsDropSource source(2, dynamic_cast<Bo_ns::IBlockObject*>(drag->GetTemplateObject()));
        drag->Accept = Mpd_ns::TestAction(view_, nullptr, &source, 1, rect, shift);
        return;
      }
      default: return;
    }
  }
  // An element type dragged from the list of element types: a new element centred on the mouse.
  std::uint32_t typeNumber = 0;
  std::uint32_t typeWidth = 0;
  std::uint32_t typeHeight = 0;
  if (Bo_ns::IBlockObject* type = DraggedElementType(parameters, typeNumber, typeWidth, typeHeight)) {
    if (ElementCount() >= limit_) return;
    const auto w = static_cast<std::int32_t>(typeWidth);
    const auto h = static_cast<std::int32_t>(typeHeight);
    // Adding the full size to the rounded start keeps odd sizes whole: a width of 5 with the mouse
    // at 10 runs from 10 - 2 = 8 to 13.
    Mpd_ns::TTFTRect rect{mouseX - w / 2, mouseY - h / 2, mouseX - w / 2 + w, mouseY - h / 2 + h};
    parameters->SetParam(L"DROPRECT_X", rect.left);
    parameters->SetParam(L"DROPRECT_Y", rect.top);
    parameters->SetParam(L"DROPRECT_W", w);
    parameters->SetParam(L"DROPRECT_H", h);
    TFTElemsDropSource source(2, type);
    parameters->Accept = Mpd_ns::TestAction(view_, nullptr, &source, 1, rect, shift);
    return;
  }
  // A drop from another control has to consist of a single object, as it sets one signal or one
  // key function on one element.
  if (parameters->SrcObjects().Count() != 1) return;
  const std::uint32_t kind = TFTElemsForeignKind(parameters->SrcObjects().GetItem(0), nullptr);
  if (kind == 0) return;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bo_ns::IBlockObject* type = ControlTypeEntry(kind, width, height);
  if (!type) return;
  const auto w = static_cast<std::int32_t>(width);
  const auto h = static_cast<std::int32_t>(height);
  Mpd_ns::TTFTRect rect{mouseX - w / 2, mouseY - h / 2, mouseX - w / 2 + w, mouseY - h / 2 + h};
  TFTElemsDropSource source(2, type);
  // A key function is tested with action 6 and a logic signal with action 1. Shift is not passed
  // on here, unlike in the branches above.
  parameters->Accept = Mpd_ns::TestAction(view_, nullptr, &source, kind == kTFTElemsKeyKind ? 6 : 1, rect, false);
  parameters->SetParam(L"DROPRECT_X", rect.left);
  parameters->SetParam(L"DROPRECT_Y", rect.top);
  parameters->SetParam(L"DROPRECT_W", rect.Width());
  parameters->SetParam(L"DROPRECT_H", rect.Height());
}

// Applies the displacement or growth that OnDragOverTFT last stored, as one undo step for all
// dragged elements. The result is true when at least one element changed.
bool TEditControllerTFTViewElems::ApplyDrag(TQRBTFTCtrlDragObject* drag, bool resize) {
  if (IsReadOnly()) return false;
  const std::int32_t dx = drag->GetParamInt(resize ? L"DROPRECT_W" : L"DROPRECT_X");
  const std::int32_t dy = drag->GetParamInt(resize ? L"DROPRECT_H" : L"DROPRECT_Y");
  Bo_ns::IUndoManager* undo = GetUndoManager() ? GetUndoManager() : GetContextUndoManager();
  if (undo) undo->BeginEdit();
  bool changed = false;
  Bo_ns::TObjectsList& sources = drag->SrcObjects();
  for (auto it = sources.BeginConst(); it != sources.EndConst(); ++it) {
    Mpd_ns::ITFTControl* element = TFTElemOf(it->TryGetEditObject());
    if (!element) continue;
    // Discards the rectangle that OnDragOverTFT cached, before the start rectangle is read.
    element->ClearCachedRect();
    const Mpd_ns::TTFTRect from = element->GetRect(2);
    const Mpd_ns::TTFTRect to = resize ? TFTElemsGrow(from, dx, dy) : TFTElemsOffset(from, dx, dy);
    // MoveAndResize stands to the left of the ||, so that it still runs after an earlier element
    // has changed.
    if (to != from) changed = element->MoveAndResize(to) || changed;
    element->EndDrag();
  }
  if (undo) undo->EndEdit(resize ? kTFTElemsResizeCaption : kTFTElemsMoveCaption);
  if (changed) {
    // With its sources gone and its kind at 0, the same drag object has no effect if it is dropped
    // again.
    drag->ClearSrcObjects();
    drag->DragKind = 0;
    if (view_) view_->RebuildCellMap();
    UpdateGUI(true);
  }
  return changed;
}

Mpd_ns::ITFTControl* TEditControllerTFTViewElems::ElementAt(std::int32_t x, std::int32_t y) {
  return view_ ? view_->GetControlAtCell(Mpd_ns::TTFTPoint{x, y}) : nullptr;
}

// Null is allowed and just clears the selection.
void TEditControllerTFTViewElems::SelectOnly(Mpd_ns::ITFTControl* element) {
  TECGUILockScope lock(*this);
  ClearSelection(true);
  if (Bo_ns::IQRBEditObject* edit = TFTElemEdit(element)) Select(edit, true);
}

// Carries out what OnDragOverTFT prepared. Designer drags and element types go to ApplyDrag or
// action 1. A logic signal or key function goes to the element under the mouse if that is of the
// matching kind, otherwise to a new one added there.
void TEditControllerTFTViewElems::OnDragDropTFT(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return;
  parameters->Accept = false;
  if (!view_) return;
  if (auto* drag = dynamic_cast<TQRBTFTCtrlDragObject*>(parameters)) {
    if (drag->DragKind == 4 || drag->DragKind == 5) {
      ApplyDrag(drag, drag->DragKind == 5);
    } else if (drag->DragKind == 1) {
      Qrbinfo_ns::TQRBFI trace(L"TEditControllerTFTViewElems::OnDragDropTFT");
      ExecuteAction(1, drag);
    }
    return;
  }
  std::uint32_t typeNumber = 0;
  std::uint32_t typeWidth = 0;
  std::uint32_t typeHeight = 0;
  if (DraggedElementType(parameters, typeNumber, typeWidth, typeHeight)) {
    Qrbinfo_ns::TQRBFI trace(L"TEditControllerTFTViewElems::OnDragDropTFT");
    ExecuteAction(1, parameters);
    return;
  }
  if (parameters->SrcObjects().Count() != 1) return;
  Mpd_ns::ILogicID* logic = nullptr;
  const std::uint32_t kind = TFTElemsForeignKind(parameters->SrcObjects().GetItem(0), &logic);
  if (kind == 0) return;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bo_ns::IBlockObject* type = ControlTypeEntry(kind, width, height);
  if (!type) return;
  // The corner places a new element, while the mouse cell read below finds the element that takes
  // the drop.
  const std::int32_t x = parameters->GetParamInt(L"DROPRECT_X");
  const std::int32_t y = parameters->GetParamInt(L"DROPRECT_Y");
  const std::int32_t pointX = parameters->TargetIndex;
  const std::int32_t pointY = parameters->TargetColumn;
  TECGUILockScope lock(*this);
  Bo_ns::IUndoManager* undo = GetUndoManager() ? GetUndoManager() : GetContextUndoManager();
  if (undo) undo->BeginEdit();
  Mpd_ns::ITFTControl* element = ElementAt(pointX, pointY);
  // An element of another kind does not take the drop. A new one is tried instead, and TestAction
  // decides whether it may go there.
  if (!element || element->GetElemType() != kind) {
    Mpd_ns::TTFTRect rect{x, y, x + static_cast<std::int32_t>(width), y + static_cast<std::int32_t>(height)};
    TFTElemsDropSource source(2, type);
    if (Mpd_ns::TestAction(view_, nullptr, &source, 1, rect, false)) {
      TQRBEditCtrlDragObject* add = CreateActionParams(1, this, true, false);
      if (add) {
        Mpd_ns::IMPObject* model = view_->AsMPO();
        Mpd_ns::IMPProject* project = model ? model->GetProject() : nullptr;
        Bo_ns::IItemIDProvider* item =
            project ? project->AsIR()->FindProviderByTypeName(L"MP5_TFT_CONTROLTYPE", &kind) : nullptr;
        // Without a provider the definition itself is passed; ControlTypeEntry numbered it like
        // the entry, so DoAddElement still finds an ID.
        add->SetParam(L"ElemType", item ? item->AsClass() : dynamic_cast<Bo_ns::IQRBClass*>(type));
        add->SetParam(L"Left", rect.left);
        add->SetParam(L"Top", rect.top);
        add->SetParam(L"Right", rect.right);
        add->SetParam(L"Bottom", rect.bottom);
        ExecuteAction(1, add);
        add->Reset();
      }
    }
    // The action does not return the new element, so it is looked up at the mouse cell, which the
    // centred rectangle covers. If nothing was added, the old element or null comes back and the
    // check below stops the drop.
    element = ElementAt(pointX, pointY);
  }
  // The drop goes on only onto an element of the dropped kind.
  const bool onKind = element && element->GetElemType() == kind;
  Bo_ns::IQRBPropertyManager* manager = onKind ? TFTElemProperties(element) : nullptr;
  if (manager && kind == kTFTElemsLogicKind && logic) {
    manager->SetPropertyUInt32(L"Logic1", logic->GetValue());
    // The signal is replaced on each drop, but the label is filled in just where it is empty, so
    // an existing text survives.
    if (manager->GetPropertyValueText(L"Label", 0, std::wstring()).empty())
      manager->SetPropertyText(L"Label", logic->GetDisplayName(false, false));
  }
  if (undo) undo->EndEdit(kTFTElemsDropCaption);
  if (manager && kind == kTFTElemsKeyKind) {
    Mpd_ns::IMPObject* model = element->AsMPObject();
    // The key function's target travels in the hit objects, so earlier entries have to make way
    // for the ident of this element's key.
    parameters->ClearHitObjects();
    // The element's key: device 0, item type 2 (key), the element's number as unit and as item
    // index, the key position the key controller asks its view for.
    const auto number = static_cast<std::uint16_t>(model ? model->AsBO()->GetID() : 0);
    // The controller keeps the ident (the hit list does not own it) until the next drop of a key.
    droppedKey_ = std::make_unique<Mpd_ns::TBUnitItemIdent>(number, number, kTFTElemsKeyItemType, model, 0);
    parameters->AddHitObject(droppedKey_.get(), false, 0, nullptr);
    ExecuteAction(kTFTElemsSetKeyFunction, parameters);
  }
  // The lists are refreshed before selecting, since the drop may have added an element that they
  // do not hold yet.
  ClearObjectLists();
  UpdateObjectsList();
  if (onKind) SelectOnly(element);
  else ClearSelection(true);
}

// ---- the keys

bool TEditControllerTFTViewElems::StepSelectedElements(std::uint16_t key, std::int32_t mode) {
  // Mode 7 moves the selection by one cell and mode 8 resizes it. It is all or nothing: the new
  // rectangles are tested first, and nothing is written until they have all passed.
  if (!view_ || GetSelectedCount() == 0) return false;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  TFTElemsStep(key, dx, dy);
  if (dx == 0 && dy == 0) return false;
  const bool resize = mode == 8;
  std::vector<std::pair<Mpd_ns::ITFTControl*, Mpd_ns::TTFTRect>> moves;
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Mpd_ns::ITFTControl* element = TFTElemOf(it->TryGetEditObject());
    if (!element) continue;
    const Mpd_ns::TTFTRect from = element->GetRect(2);
    Mpd_ns::TTFTRect rect = resize ? TFTElemsGrow(from, dx, dy) : TFTElemsOffset(from, dx, dy);
    // Shrinking ends at one cell: a width of 1 reduced by the left key would be 0, and the step is
    // refused for the whole selection.
    if (rect.Width() <= 0 || rect.Height() <= 0) return false;
    if (!Mpd_ns::TestAction(view_, element, nullptr, mode, rect, false)) return false;
    moves.emplace_back(element, rect);
  }
  if (moves.empty() || IsReadOnly()) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager() ? GetUndoManager() : GetContextUndoManager();
  if (undo) undo->BeginEdit();
  bool changed = false;
  for (auto& [element, rect] : moves) changed = element->MoveAndResize(rect) || changed;
  if (undo) undo->EndEdit(resize ? kTFTElemsResizeCaption : kTFTElemsMoveCaption);
  if (changed) view_->RebuildCellMap();
  // The GUI update is made for a single element; with several, just the cell map is renewed.
  if (changed && moves.size() == 1) UpdateGUI(true);
  return changed;
}

bool TEditControllerTFTViewElems::MoveSelectedElements(std::uint16_t key) { return StepSelectedElements(key, 7); }

bool TEditControllerTFTViewElems::ResizeSelectedElements(std::uint16_t key) { return StepSelectedElements(key, 8); }

// Searches from the centre of the first selected element along parallel lanes in the key's
// direction. A lane is followed to its end before the next one is tried, so a distant element
// straight ahead wins over a near one well to the side.
bool TEditControllerTFTViewElems::SelectElementInDirection(std::uint16_t key) {
  Mpd_ns::ITFTControl* first = TFTElemOf(GetFirstSelected());
  if (!view_ || !first) return false;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  TFTElemsStep(key, dx, dy);
  if (dx == 0 && dy == 0) return false;
  const bool vertical = dy != 0;
  const Mpd_ns::TTFTRect rect = first->GetRect(2);
  const std::int32_t startX = rect.left + rect.Width() / 2;
  const std::int32_t startY = rect.top + rect.Height() / 2;
  view_->GetCellMap(false);
  // This is the element to ignore while searching. It is found by cell, like the hits it is
  // compared with.
  Mpd_ns::ITFTControl* start = ElementAt(startX, startY);
  auto inside = [](std::int32_t v) { return v >= 0 && v < Mpd_ns::TFT_VIEW_BOUNDS; };
  auto probe = [&](std::int32_t offset) -> Mpd_ns::ITFTControl* {
    // With the right key, a centre of (10, 5) and an offset of -1, this looks at (12, 4), (13, 4)
    // and so on, until it meets another element or leaves the area.
    for (std::int32_t k = 2; k <= Mpd_ns::TFT_VIEW_BOUNDS; ++k) {
      const std::int32_t x = startX + k * dx + (vertical ? offset : 0);
      const std::int32_t y = startY + k * dy + (vertical ? 0 : offset);
      // Further steps leave the area for good.
      if (!inside(vertical ? y : x)) return nullptr;
      // The lateral position is the same at each step, so a lane that lies outside the area can be
      // given up at once.
      if (!inside(vertical ? x : y)) return nullptr;
      Mpd_ns::ITFTControl* hit = ElementAt(x, y);
      if (hit && hit != start) return hit;
    }
    return nullptr;
  };
  // Each lateral offset is probed once, in the order a growing spread first reaches it: -1, 0
  // and 1, then -s and s for each wider spread s (the offsets within it found nothing before).
  auto found = [this](Mpd_ns::ITFTControl* element) {
    SelectOnly(element);
    return true;
  };
  // With an element on each of the three middle lanes, the one on lane -1 is taken: above the
  // centre line for left and right, to the left of it for up and down.
  for (const std::int32_t offset : {-1, 0, 1})
    if (Mpd_ns::ITFTControl* hit = probe(offset)) return found(hit);
  // The spread grows until it covers the area from wherever the centre lies. If no lane has a hit,
  // the selection stays as it was.
  for (std::int32_t spread = 2; spread < Mpd_ns::TFT_VIEW_BOUNDS; ++spread)
    for (const std::int32_t offset : {-spread, spread})
      if (Mpd_ns::ITFTControl* hit = probe(offset)) return found(hit);
  return false;
}

// Collects the types of the selected elements without repeats: a type's ID is stored as the
// entry's value and looked up before adding. Types that the caller's list already holds are not
// counted, so the result can be 0 although elements are selected.
std::uint32_t TEditControllerTFTViewElems::GetSelectedElementTypes(Bo_ns::TObjectsList* list) {
  if (!list) return 0;
  std::uint32_t appended = 0;
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Mpd_ns::ITFTControl* element = TFTElemOf(it->TryGetEditObject());
    Mpd_ns::IMPObject* model = element ? element->AsMPObject() : nullptr;
    Bo_ns::IItemIDProvider* type = model ? model->GetReferencedProvider(L"ElemType") : nullptr;
    Bo_ns::IBlockObject* owner = type ? type->GetOwner() : nullptr;
    auto* edit = owner ? dynamic_cast<Bo_ns::IQRBEditObject*>(owner) : nullptr;
    if (!edit || list->IndexOfValue(static_cast<std::int32_t>(type->GetID())) >= 0) continue;
    list->Add(Bo_ns::TListObject(edit, static_cast<std::int32_t>(type->GetID()), L""));
    ++appended;
  }
  return appended;
}

}  // namespace Qrbobjedit

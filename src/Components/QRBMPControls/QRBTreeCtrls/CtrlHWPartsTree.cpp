/*
 * Runs a tree of hardware parts that is filled level by level from the key terms of a hardware
 * database: a term defined as a number becomes a part row, another term a group. The tree owns the
 * row elements and keeps replaced ones until a rebuild is over. Asking for a part's image queues
 * it, and a timer renders one queued part per tick and refreshes its rows. A filter for compatible
 * parts and a description switch decide what is shown. One reused drag object carries a part, and
 * its action ID changes as the drag is accepted, dropped or ended.
 */
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"

#include <cstdlib>

#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

using Mp_ctrls::TCtrlHWPartData;
using Unitslink_ns::TPartIDModeID;
using Unitslink_ns::TPartIDModeIDList;
using Unitslink_ns::TQRBUnitDragCtrlObj;

namespace {

// Text colours of DoDrawElement. The three bytes of each are equal, so the order of red and blue
// does not matter.
constexpr std::uint32_t kHWPartsWhite = 0xFFFFFF;
constexpr std::uint32_t kHWPartsSilver = 0xC0C0C0;
constexpr std::uint32_t kHWPartsGrey = 0x808080;

// A function-local static is built on first use, so a factory can be set even while other static
// objects are still being initialised.
TCtrlHWPartsTree::TThumbnailsFactory& HWPartsThumbnailsFactory() {
  static TCtrlHWPartsTree::TThumbnailsFactory factory;
  return factory;
}

TCtrlHWPartsTree::TTimerFactory& HWPartsTimerFactory() {
  static TCtrlHWPartsTree::TTimerFactory factory;
  return factory;
}

// Without a GUI: a timer that only remembers its state, ticked by whoever calls OnThumbTimer.
class HWPartsIdleTimer final : public IHWPartsThumbTimer {
 public:
  void SetEnabled(bool on) override { enabled_ = on; }
  bool IsEnabled() const override { return enabled_; }
  std::uint32_t GetInterval() const override { return kHWPartsThumbIntervalMs; }

 private:
  bool enabled_ = true;
};

// Without a GUI no part can be shown, so none gets a thumbnail.
class HWPartsNoThumbnails final : public IHWPartThumbnails {
 public:
  void SetDataBase(Hwinfo_ns::IHWInfoDB*) override {}
  // With false OnThumbTimer skips the rendering and just takes the part off its queue.
  bool SetPartView(Hwinfo_ns::IHWPartInfo*) override { return false; }
  std::int32_t RenderThumbnail() override { return -1; }
  std::int32_t GetImageCount() override { return 0; }
  IElementImages* GetImages() override { return nullptr; }
};

TCtrlHWPartData* HWPartOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<TCtrlHWPartData*>(element) : nullptr;
}

// Groups and parts share one data type; only a part has a partDef, so a group yields null here.
TCtrlHWPartData* HWPartElementOf(Bo_ns::IQRBEditObject* element) {
  TCtrlHWPartData* data = HWPartOf(element);
  return data && data->partDef ? data : nullptr;
}

TQRBEditControllerBase* CreateHWPartsTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TCtrlHWPartsTree(container, init);
}

const bool hwPartsTreeRegistered = RegisterHWPartsTreeController();

}  // namespace

// Runs by itself during static initialisation, as the initialiser of hwPartsTreeRegistered. That
// constant is only named here, its value is not used.
bool RegisterHWPartsTreeController() {
  (void)hwPartsTreeRegistered;
  return RegisterControllerClass(kCtrlTypeHWPartsTree, &CreateHWPartsTree);
}

THWInfoDBLinkBO::THWInfoDBLinkBO(Bo_ns::IBlockObject* parent, Hwinfo_ns::IHWInfoDB* database)
    : TBlockObject(parent, 0, false, 0), database_(database) {}

// Applies to trees constructed afterwards; an existing tree keeps its painter. An empty factory
// brings back the painter without thumbnails.
void TCtrlHWPartsTree::SetThumbnailsFactory(TThumbnailsFactory factory) {
  HWPartsThumbnailsFactory() = std::move(factory);
}

void TCtrlHWPartsTree::SetTimerFactory(TTimerFactory factory) { HWPartsTimerFactory() = std::move(factory); }

// Leaves painter and timer non-null on each path, which is why the other methods use both without
// a check.
TCtrlHWPartsTree::TCtrlHWPartsTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TQRBEditControllerBlockObject(container, init), FPartsData(std::make_unique<TCtrlHWPartsTreeData>()) {
  FShowDescriptions = true;
  SetShowCompatibleOnly(true);
  TECActionIDs& supported = SupportedActionsRef();
  for (std::uint32_t id : {kHWPartsActionDrag, kHWPartsActionShowAll, kHWPartsActionCompatible,
                           kHWPartsActionDescriptions})
    supported.Include(id);
  // Only this tree's own init record carries a root keyword; with any other record FTreeRoot keeps
  // its default.
  if (auto* record = dynamic_cast<TCtrlHWPartsTreeInit*>(init)) FTreeRoot = record->TreeRoot;
  if (HWPartsThumbnailsFactory()) FThumbPainter = HWPartsThumbnailsFactory()();
  // Tests the result and not the factory, so a factory that returns null is covered too.
  if (!FThumbPainter) FThumbPainter = std::make_unique<HWPartsNoThumbnails>();
  // The callback holds a plain this pointer, so the timer must not outlive the tree.
  if (HWPartsTimerFactory()) FThumbTimer = HWPartsTimerFactory()([this] { OnThumbTimer(); });
  if (!FThumbTimer) FThumbTimer = std::make_unique<HWPartsIdleTimer>();
  // The timer starts running: its first tick finds nothing to do and stops it.
  FThumbTimer->SetEnabled(true);
  // GetImageList reads the painter, so the visualizer is told about images only once there is one.
  if (IVisualizer* visualizer = GetVisualizer()) visualizer->UpdateImages();
}

// The order matters: the timer goes first because its callback uses the other members, and the
// lists are cleared while the elements their rows point to still exist.
TCtrlHWPartsTree::~TCtrlHWPartsTree() {
  FThumbTimer.reset();
  ClearObjectLists();
  FThumbPainter.reset();
  unitDrag_.reset();
  retired_.clear();
  elements_.clear();
}

// ---- the parts-browse view

void TCtrlHWPartsTree::SetCompatibleParts(const TPartIDModeIDList& parts) {
  FCompatibleParts.clear();
  FCompatibleParts.insert(FCompatibleParts.end(), parts.begin(), parts.end());
  // While editing is off the new list is only stored; the next fill applies it.
  if (GetEditMode() == cmOff) return;
  UpdateGUI(true);
  // The tree view hides rows only when it fills itself: under the filter it fills again from
  // the present lists, so that the rows follow the new list.
  if (IVisualizer* visualizer = GetVisualizer(); visualizer && FShowCompatibleOnly) visualizer->UpdateView(this);
}

bool TCtrlHWPartsTree::SetTreeRoot(const std::wstring& keyword) {
  // The result tells whether the keyword changed, not whether the tree was filled: while editing
  // is off the new root waits for the next fill.
  if (keyword == FTreeRoot) return false;
  FTreeRoot = keyword;
  if (GetEditMode() != cmOff) UpdateObjectsList();
  return true;
}

// ---- filter and display

void TCtrlHWPartsTree::SetShowCompatibleOnly(bool on) {
  if (on == FShowCompatibleOnly) return;
  FShowCompatibleOnly = on;
  // The filter takes effect when rows are filled in, so a switch needs a rebuild. Without a
  // visualizer or with editing off only the flag changes.
  if (GetVisualizer() && GetEditMode() != cmOff) UpdateObjectsList();
}

void TCtrlHWPartsTree::SetShowDescriptions(bool on) {
  if (on == FShowDescriptions) return;
  FShowDescriptions = on;
  // An empty index set stands for the whole tree. No refill is needed, since the switch affects
  // only the drawing and the height of rows that are already there.
  if (IVisualizer* visualizer = GetVisualizer()) visualizer->UpdateElements(TECIndexSet());
}

std::uint32_t TCtrlHWPartsTree::CountCompatible(const TPartIDModeIDList& list, const TPartIDModeID& entry) {
  std::uint32_t count = 0;
  for (const TPartIDModeID& item : list)
    if (item == entry) ++count;
  return count;
}

// Under the filter an empty compatible list hides everything, groups included. Otherwise groups
// stay visible, and a part is shown when its entry of ID, default mode bits and definition occurs
// exactly once: of the list A, B, B only A is shown.
bool TCtrlHWPartsTree::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  if (FShowCompatibleOnly && FCompatibleParts.empty()) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x20005, L"TCtrlHWPartsTree -> NO Compat parts.");
    return false;
  }
  TCtrlHWPartData* part = HWPartElementOf(element);
  if (!part || !FShowCompatibleOnly) return true;
  return CountCompatible(FCompatibleParts, TPartIDModeID{part->partID, part->partValue, part->partDef}) == 1;
}

std::wstring TCtrlHWPartsTree::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (TCtrlHWPartData* data = HWPartOf(element)) return data->caption;
  return TQRBEditControllerBlockObject::GetElementText(element, column);
}

// A part whose image is ready or still queued gets the thumbnail height, so its row does not jump
// when the image arrives. A part whose rendering failed is in neither set and falls back to the
// text height.
void TCtrlHWPartsTree::DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas*, std::int32_t& height) {
  TCtrlHWPartData* data = HWPartOf(element);
  if (!data) return;
  height = data->partDef && FShowDescriptions ? kHWPartsTwoLineHeight : kHWPartsRowHeight;
  const TCtrlHWPartsTreeData& parts = *FPartsData;
  if (parts.ImageIndexByPart.count(data->partID) || parts.PendingParts.count(data->partID))
    height = kHWPartsThumbHeight;
}

// Draws only part rows, and only with descriptions on. In the other cases defaultDraw stays
// untouched and the visualizer draws the row.
void TCtrlHWPartsTree::DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t,
                                     const std::wstring&, const TECRect& rect, bool& defaultDraw) {
  TCtrlHWPartData* data = HWPartElementOf(element);
  if (!canvas || !data || !FShowDescriptions) return;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  const bool selected = first && (first == element || first->IsSameObject(element));
  // A canvas without the extended interface still gets both lines, but without clipping, italics
  // or the status icon.
  auto* text = dynamic_cast<IElementCanvasText*>(canvas);
  auto draw = [&](const TECRect& clip, const std::wstring& line) {
    if (text) text->TextRect(clip, clip.left, clip.top, line);
    else canvas->TextOut(clip.left, clip.top, line);
  };
  // The absolute value keeps the second line below the first even if the canvas reports a negative
  // height.
  const std::int32_t fontHeight = std::abs(canvas->TextHeight(L"Wg"));
  // The canvas starts with the platform's window-text colour.
  const std::uint32_t windowText = canvas->GetFontColor();
  canvas->SetFontColor(selected ? kHWPartsWhite : windowText);
  if (text) text->SetFontItalic(false);
  // The caption is clipped to the upper half and the description starts one text line down: for a
  // row from 100 to 140 with a font height of 13 the caption ends at 120 and the description runs
  // from 113 to 140.
  draw(TECRect{rect.left, rect.top, rect.right, rect.top + (rect.bottom - rect.top) / 2}, data->caption);
  canvas->SetFontColor(selected ? kHWPartsSilver : kHWPartsGrey);
  if (text) text->SetFontItalic(true);
  draw(TECRect{rect.left, rect.top + fontHeight, rect.right, rect.bottom}, data->partDef->GetModeDescription(nullptr));
  if (text) text->SetFontItalic(false);
  // The status serves directly as image index. Zero and the value for a missing status draw
  // nothing. The icon lies below two text lines, at 126 in a row that starts at 100 with a font
  // height of 13.
  if (text && FStateImages && data->itemStatus > 0 && data->itemStatus != kHWPartsNoStatus)
    text->DrawImage(FStateImages, static_cast<std::int32_t>(data->itemStatus), rect.left,
                    rect.top + 2 * fontHeight, true);
  defaultDraw = false;
}

// ---- thumbnails

void TCtrlHWPartsTree::RequestPartImage(std::uint32_t partID) {
  TCtrlHWPartsTreeData& parts = *FPartsData;
  // A part that is already rendered or queued is not queued again, so repeated paints cost
  // nothing.
  if (parts.ImageIndexByPart.count(partID) || parts.PendingParts.count(partID)) return;
  parts.PendingParts.insert(partID);
  // The timer stops itself when the queue runs empty, so each new request has to start it again.
  FThumbTimer->SetEnabled(true);
}

// Asking has a side effect: a part without an image is queued, and -1 is returned until
// OnThumbTimer has stored its index.
std::int32_t TCtrlHWPartsTree::GetPartImageIndex(std::uint32_t partID) {
  auto found = FPartsData->ImageIndexByPart.find(partID);
  if (found != FPartsData->ImageIndexByPart.end()) return static_cast<std::int32_t>(found->second);
  RequestPartImage(partID);
  return -1;
}

std::int32_t TCtrlHWPartsTree::GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  TCtrlHWPartData* data = HWPartElementOf(element);
  if (!data || column > 0) return -1;
  return GetPartImageIndex(data->partID);
}

// Gives 1 for a part that has no image yet and 0 for a finished one, for groups and for further
// columns.
std::uint32_t TCtrlHWPartsTree::GetImageFlags(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  TCtrlHWPartData* data = HWPartElementOf(element);
  if (!data || column > 0) return 0;
  return FPartsData->ImageIndexByPart.count(data->partID) ? 0 : 1;
}

IElementImages* TCtrlHWPartsTree::GetImageList() { return FThumbPainter->GetImages(); }

// Handles one part per tick, which keeps the interface responsive while many thumbnails are
// waiting.
void TCtrlHWPartsTree::OnThumbTimer() {
  TCtrlHWPartsTreeData& parts = *FPartsData;
  if (!FDataBase || parts.PendingParts.empty()) {
    FThumbTimer->SetEnabled(false);
    return;
  }
  const std::uint32_t partID = *parts.PendingParts.begin();
  Hwinfo_ns::IHWPartInfo* part = FDataBase->GetPartInfo(partID);
  if (part && FThumbPainter->SetPartView(part)) {
    const std::int32_t index = RenderThumbnail();
    if (index >= 0) parts.ImageIndexByPart[partID] = static_cast<std::uint32_t>(index);
  }
  // The part leaves the queue even when it was not found or not rendered; otherwise the same part
  // could be tried on each tick and hold up the rest. A later image query may queue it again.
  parts.PendingParts.erase(partID);
  IVisualizer* visualizer = GetVisualizer();
  if (!visualizer) return;
  // The part's rows first, so that the tree measures them again, then the whole tree.
  TECIndexSet rows;
  // The same part can be listed under several groups, so all rows are searched and not just the
  // first match.
  for (const TListObjectInfo& info : Data().infoQueue) {
    TCtrlHWPartData* data = HWPartElementOf(info.editObject);
    if (data && data->partID == partID) rows.insert(static_cast<std::uint32_t>(info.flatIndex));
  }
  if (!rows.empty()) visualizer->UpdateElements(rows);
  visualizer->UpdateElements(TECIndexSet());
}

std::int32_t TCtrlHWPartsTree::RenderThumbnail() { return FThumbPainter->RenderThumbnail(); }

// ---- actions

TQRBECAction* TCtrlHWPartsTree::ActionComponentOf(TQRBEditControllerBase* controller,
                                                  TQRBEditCtrlDragObject* parameters) {
  // Null means that the call did not come from one of the controller's own menu items; DoOnAction
  // then leaves the action to the base class.
  if (!parameters || !parameters->Sender || !controller) return nullptr;
  // The sender is an action record only when it is one of the controller's own.
  TQRBECActionList* actions = controller->GetActionList();
  for (std::size_t i = 0; actions && i < actions->Count(); ++i)
    if (actions->At(i) == parameters->Sender) return actions->At(i);
  return nullptr;
}

void TCtrlHWPartsTree::DoCreateActions() {
  struct TEntry {
    std::uint32_t id;
    const wchar_t* name;
    const wchar_t* caption;
    bool checked;
  };
  // The first two entries show one flag from both sides: with the filter on, the first is
  // unchecked and the second checked.
  const TEntry entries[] = {
      {kHWPartsActionShowAll, L"ECA_GRP_FLTR_SHOWALL", L"Show all", !FShowCompatibleOnly},
      {kHWPartsActionCompatible, L"ECA_GRP_FLTR_COMPAT", L"Show only connectable to context", FShowCompatibleOnly},
      {kHWPartsActionDescriptions, L"ECA_INCLD_DESCR_ONOFF", L"Show descriptions", FShowDescriptions}};
  for (const TEntry& entry : entries) {
    TQRBECAction* action = AddAction(
        entry.id, entry.name, entry.caption, [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", L"");
    if (!action) continue;
    action->AutoCheck = true;
    // DoOnAction takes Checked as the wanted state, so the initial marks have to agree with the
    // flags.
    action->Checked = entry.checked;
  }
}

bool TCtrlHWPartsTree::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  switch (actionID) {
    case kHWPartsActionDrag: {
      Bo_ns::IQRBEditObject* first =
          parameters && parameters->SrcObjects().Count() > 0 ? parameters->SrcObjects().GetItem(0).TryGetEditObject()
                                                             : nullptr;
      // Only the first dragged object is looked at, and it must be a part; a group cannot be
      // dragged.
      return HWPartElementOf(first) != nullptr;
    }
    case kHWPartsActionShowAll:
    case kHWPartsActionCompatible:
    case kHWPartsActionDescriptions: return true;
    // A unit dropped on the tree: the linked controllers decide.
    case kHWPartsActionDropOnTree: return parameters && dynamic_cast<TQRBUnitDragCtrlObj*>(parameters) != nullptr;
    default: return TQRBEditControllerBlockObject::IsActionEnabled(actionID, parameters);
  }
}

bool TCtrlHWPartsTree::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                                  bool& refresh) {
  if (actionID == kHWPartsActionShowAll || actionID == kHWPartsActionCompatible ||
      actionID == kHWPartsActionDescriptions) {
    // Run by a drag object or without a menu item, the linked controllers take the action.
    TQRBECAction* action = ActionComponentOf(this, parameters);
    if (!action) return TQRBEditControllerBlockObject::DoOnAction(actionID, parameters, handled, refresh);
    if (actionID == kHWPartsActionShowAll) SetShowAll(action->Checked);
    else if (actionID == kHWPartsActionCompatible) SetShowCompatibleOnly(action->Checked);
    else {
      SetShowDescriptions(action->Checked);
      // The filter setter rebuilds the list itself, whereas this switch changes only how rows
      // look, so a refresh is requested.
      refresh = true;
    }
    handled = true;
    return true;
  }
  return TQRBEditControllerBlockObject::DoOnAction(actionID, parameters, handled, refresh);
}

// ---- context and fill

void TCtrlHWPartsTree::InitOptions() {
  TQRBEditControllerBlockObject::InitOptions();
  // Extends the set that the base has just prepared, so the base's options are kept.
  TECOptions options = GetOptions();
  options.Include(eco_TreeList);
  options.Include(eco_OwnedObjects);
  options.Include(eco_VisualizerExtras);
  SetOptions(options);
}

// Returns whether the database changed. A context without a database link gives null, after which
// FillChildList lists nothing and the thumbnail timer stops.
bool TCtrlHWPartsTree::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* link = context ? dynamic_cast<IHWInfoDBLinkBO*>(context) : nullptr;
  Hwinfo_ns::IHWInfoDB* database = link ? link->GetHWInfoDB() : nullptr;
  const bool changed = database != FDataBase;
  FDataBase = database;
  if (database) FThumbPainter->SetDataBase(database);
  return changed;
}

TCtrlHWPartData* TCtrlHWPartsTree::NewElement() {
  auto element = std::make_unique<TCtrlHWPartData>(nullptr);
  TCtrlHWPartData* raw = element.get();
  // Keyed by the raw pointer, so that ClearList can find the owner from the pointer held in a row.
  elements_.emplace(raw, std::move(element));
  return raw;
}

// Elements are moved aside and not destroyed, because pointers to them may still be in use while
// the tree is rebuilt. UpdateObjectsList frees them at its end.
void TCtrlHWPartsTree::ClearList(Bo_ns::TObjectsList* list) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    TCtrlHWPartData* element = HWPartOf(it->TryGetEditObject());
    it->ReleaseObject();
    auto owned = element ? elements_.find(element) : elements_.end();
    // Skips rows without a part element and elements that were already moved, for example through
    // an earlier row of the same list.
    if (owned == elements_.end()) continue;
    retired_.emplace(element, std::move(owned->second));
    elements_.erase(owned);
  }
  list->Clear();
}

void TCtrlHWPartsTree::UpdateObjectsList() {
  TQRBEditControllerBlockObject::UpdateObjectsList();
  // Must follow the base call: until the rebuild is finished, pointers from the old rows have to
  // stay valid.
  retired_.clear();
}

// Fills a single level: the terms below FTreeRoot at the root, or those below the parent's term
// further down.
void TCtrlHWPartsTree::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) {
  const bool fromRoot = level == 0 || !parent;
  // A rebuild from the root lists every part again; without a database it lists none.
  if (fromRoot) FListedParts.clear();
  if (!list || !FDataBase) return;
  Bo_ns::TObjectsList terms(nullptr, L"ECHWPTSTREE_TMP_L");
  TCtrlHWPartData* parentData = parent ? HWPartOf(parent->TryGetEditObject()) : nullptr;
  // Parts are leaves and have no terms of their own to list.
  if (level != 0 && parentData && parentData->partDef) return;
  // The caption of a list object is the term itself, as passed to Add below; the readable text is
  // kept in the element's caption.
  const std::wstring keyword = fromRoot ? FTreeRoot : std::wstring(parent->GetCaption());
  FDataBase->ListKeyTerms(keyword, terms, nullptr);
  // The key comes from the parent's path, with 0 at the root, so that equal terms under different
  // parents can be told apart.
  const std::uint32_t parentKey = fromRoot ? 0 : GetElementPathHash(parent);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    const std::wstring term = terms.GetItemConst(i).GetCaption();
    TCtrlHWPartData* element = NewElement();
    element->treeKey = parentKey;
    element->name = term;
    Hwinfo_ns::TConstValue define;
    define.Merge(FDataBase->GetDefineByName(term));
    // A define with a value makes the term a part and supplies its ID; a term without one is a
    // group and gets its text from the database.
    if (define.HasValue()) {
      element->partID = static_cast<std::uint32_t>(define.Value);
      if (Hwinfo_ns::IHWPartInfo* part = FDataBase->GetPartInfo(element->partID)) {
        element->partDef = part;
        element->partValue = part->GetDefaultModeBits();
        const Hwinfo_ns::TConstValue status =
            FDataBase->GetPartConst(element->partID, element->partValue, L"RESOURCE.ITEMSTATUS");
        // A missing status is stored as a value of its own, so it is not mistaken for a real one
        // when the icon is chosen.
        element->itemStatus = status.HasValue() ? static_cast<std::uint32_t>(status.Value) : kHWPartsNoStatus;
        element->caption = Platform::FormatW(L"%s", part->GetModeName(nullptr).c_str());
        // Grows over the calls for all levels and is emptied only when filling starts again from
        // the root.
        FListedParts.push_back(TPartIDModeID{element->partID, element->partValue, part});
      }
    } else {
      element->caption = FDataBase->GetText(term);
    }
    // The row only points to the element; ownership stays in elements_.
    list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(element),
                                 static_cast<std::int32_t>(element->partID), term.c_str(), 0));
  }
}

// ---- drags

bool TCtrlHWPartsTree::CreateDragObject(void* control, TQRBEditCtrlDragObject*& dragObject) {
  if (dragObject) return false;
  // The base keeps no own object for a made one, so the tree keeps its single part drag.
  if (!unitDrag_) unitDrag_ = std::make_unique<TQRBUnitDragCtrlObj>(control, this);
  // The tree remains the owner and hands out the same object for each drag, so values of an
  // earlier drag must be overwritten or reset.
  dragObject = unitDrag_.get();
  return true;
}

void TCtrlHWPartsTree::InitDragObject(TQRBEditCtrlDragObject* drag) {
  auto* unitDrag = drag ? dynamic_cast<TQRBUnitDragCtrlObj*>(drag) : nullptr;
  TCtrlHWPartData* data = HWPartOf(GetFirstSelected());
  if (!unitDrag || !data) return;
  unitDrag->Part = data->partDef;
  unitDrag->Mode = static_cast<std::int32_t>(data->partValue);
  Mpd_ns::TUnitItemIdent source = unitDrag->GetSrcIdent();
  Mpd_ns::TUnitItemIdent destination = unitDrag->GetDstIdent();
  // Port and unit are cleared in both idents, which are then written back; their other fields keep
  // their values.
  source.port = source.unit = destination.port = destination.unit = 0;
  unitDrag->SetSrcIdent(source);
  unitDrag->SetDstIdent(destination);
  // The object is reused, so the outcome of the previous drag is wiped here.
  unitDrag->Kind = Unitslink_ns::uet_Unkown;
  unitDrag->Result = Unitslink_ns::uer_UnknownResult;
  unitDrag->Value = -1;
  // This also queues a missing thumbnail. The current drag then goes without an image, and a later
  // one can show it.
  dragImageIndex_ = GetPartImageIndex(data->partID);
  unitDrag->SetDragImages(dragImageIndex_ >= 0 ? static_cast<void*>(FThumbPainter->GetImages()) : nullptr);
}

// Treats two cases: the tree's own part drag, which is announced once, and a unit dragged in from
// elsewhere, which is only prepared for the drop.
bool TCtrlHWPartsTree::AcceptDragObject(TQRBEditCtrlDragObject* drag) {
  auto* unitDrag = drag ? dynamic_cast<TQRBUnitDragCtrlObj*>(drag) : nullptr;
  if (!unitDrag) return false;
  if (unitDrag == unitDrag_.get()) {
    // The ID is changed on the first pass, so further calls during the same drag end here and the
    // action runs once.
    if (unitDrag->ActionID != kHWPartsActionDrag) return false;
    unitDrag->ActionID = kHWPartsActionShowAll;
    ExecuteAction(unitDrag->ActionID, unitDrag);
    return true;
  }
  Bo_ns::IQRBEditObject* first =
      unitDrag->SrcObjects().Count() > 0 ? unitDrag->SrcObjects().GetItem(0).TryGetEditObject() : nullptr;
  auto* ident = first ? dynamic_cast<Mpd_ns::TBUnitItemIdent*>(first) : nullptr;
  // Only a real unit is a valid source; unit number 0 is left out. The destination gets the same
  // device and unit with 0 as its last value.
  if (ident && ident->GetType() == Mpd_ns::UNIT_ITEM_UNIT_OR_PORT && ident->GetUnit() != 0) {
    unitDrag->ActionID = kHWPartsActionDropOnTree;
    unitDrag->SetDstIdent(Mpd_ns::TUnitItemIdent(ident->GetDevice(), ident->GetUnit(), 0));
  }
  // The answer is false even after the preparation above, but action ID and destination remain in
  // the drag object for DropDragObject.
  return false;
}

// Runs whatever action ID the drag carries by now and accepts exactly one source object.
bool TCtrlHWPartsTree::DropDragObject(TQRBEditCtrlDragObject* drag) {
  auto* unitDrag = drag ? dynamic_cast<TQRBUnitDragCtrlObj*>(drag) : nullptr;
  if (!unitDrag || unitDrag->SrcObjects().Count() != 1) return false;
  return ExecuteAction(unitDrag->ActionID, unitDrag);
}

// The action ID tells the receivers how the drag ended: one value for a hit target, another for
// none. Nothing is sent if the drag's action was not enabled.
bool TCtrlHWPartsTree::HandleEndDrag(TQRBEditCtrlDragObject* drag, void* target) {
  auto* unitDrag = drag ? dynamic_cast<TQRBUnitDragCtrlObj*>(drag) : nullptr;
  if (!unitDrag || !unitDrag->ActionInfo.Enabled) return false;
  unitDrag->ActionID = target ? kHWPartsActionCompatible : kHWPartsActionDescriptions;
  return ExecuteAction(unitDrag->ActionID, unitDrag);
}

bool TCtrlHWPartsTree::DoOnEndDrag(TQRBEditCtrlDragObject* drag, void* target) {
  // The base hands no own object: the tree's part drag is the one that ended.
  if (!unitDrag_ || (drag && drag != unitDrag_.get())) return false;
  // The result is ignored: the tree's own drag counts as handled either way. Reset has to wait
  // until here because the call still reads the action data of the drag.
  HandleEndDrag(unitDrag_.get(), target);
  unitDrag_->Reset();
  return true;
}

}  // namespace Qrbobjedit

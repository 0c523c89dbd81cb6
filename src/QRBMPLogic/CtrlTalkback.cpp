/*
 * Edits a talkback matrix as a grid in which the same member list supplies both the rows (sources)
 * and the columns (destinations). Row 0 and column 0 hold headings, so member n sits at row n + 1
 * and column n + 1, and the code shifts by one wherever it goes from grid to matrix. InitContext
 * has to find the matrix and its system first, since drawing, clicks and actions all depend on
 * them. Drawing registers clickable regions whose code carries source and destination, and a click
 * on one returns through OnCellClick, which toggles the entry inside an undo edit. Row-wide list
 * actions and member changes save their undo state before they alter anything.
 */
#include "QRBMPLogic/CtrlTalkback.h"

#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Components/Controls/QRBObjectEditor/GridCellParts.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kTalkbackCategory = L"EditController";
constexpr const wchar_t* kTalkbackPlaceholder = L"Source\\Dest";
// DoOnAction tests these three ids as one range from the first to the last, so they must stay
// consecutive and no other action may take a number between them.
constexpr std::uint32_t kTalkbackListAll = 104;
constexpr std::uint32_t kTalkbackListNone = 105;
constexpr std::uint32_t kTalkbackListUnassigned = 106;

TQRBEditControllerBase* CreateTalkback(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerTalkback(container, init);
}

// Accepts either the matrix itself or the system that owns it, so the controller works with both
// kinds of context. Any other object, or null, gives null.
Mpd_ns::ITalkbackMatrix* TalkbackMatrixOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (auto* matrix = dynamic_cast<Mpd_ns::ITalkbackMatrix*>(object)) return matrix;
  if (auto* system = dynamic_cast<Mpd_ns::ITalkbackSystem*>(object)) return system->GetMatrix();
  return nullptr;
}

// Climbs from the matrix through its block object to the parent. A matrix whose parent is not a
// talkback system gives null, which leaves the controller with a member limit of 0 and its own
// actions disabled.
Mpd_ns::ITalkbackSystem* TalkbackSystemOf(Mpd_ns::ITalkbackMatrix* matrix) {
  Mpd_ns::IMPObject* object = matrix ? matrix->AsMPO() : nullptr;
  Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
  Bo_ns::IBlockObject* parent = block ? block->GetParent() : nullptr;
  return parent ? dynamic_cast<Mpd_ns::ITalkbackSystem*>(parent) : nullptr;
}

Bo_ns::IBlockObject* TalkbackBlockOf(Mpd_ns::ITalkbackMatrix* matrix) {
  Mpd_ns::IMPObject* object = matrix ? matrix->AsMPO() : nullptr;
  return object ? object->AsBO() : nullptr;
}

// A flat box at the right edge of the part, its check mark an inner filled square.
void DrawTalkbackBox(IElementCanvas* canvas, const TECRect& part, const wchar_t* caption, bool checked) {
  const std::int32_t size = kTalkbackBoxSize;
  const std::int32_t textHeight = canvas->TextHeight(caption);
  // Caption and box are both centred on this line: a part from 0 to 20 gives 10, so a text 12 high
  // starts at 4.
  const std::int32_t middle = (part.top + part.bottom) / 2;
  canvas->TextOut(part.left + 2, middle - textHeight / 2, caption);
  const std::int32_t right = part.right - 2;
  const std::int32_t left = right - size;
  const std::int32_t top = middle - size / 2;
  // The canvas is shared with the rest of the painting, so the colours are kept here and put back
  // at the end, whether or not the box was checked.
  const std::uint32_t pen = canvas->GetPenColor(), brush = canvas->GetBrushColor();
  canvas->SetPenColor(0x00808080);
  canvas->SetBrushColor(0x00FFFFFF);
  canvas->Rectangle(left, top, left + size, top + size);
  if (checked) {
    canvas->SetPenColor(0x00000000);
    canvas->SetBrushColor(0x00000000);
    canvas->Rectangle(left + 3, top + 3, left + size - 3, top + size - 3);
  }
  canvas->SetPenColor(pen);
  canvas->SetBrushColor(brush);
}

}  // namespace

bool RegisterTalkbackController() { return RegisterControllerClass(kCtrlTypeTalkback, &CreateTalkback); }

namespace {
// Runs during static initialisation of this unit, so the class is registered without an explicit
// call. The constructor mentions the variable only to count as a use of it.
const bool talkbackRegistered = RegisterTalkbackController();
}  // namespace

TEditControllerTalkback::TEditControllerTalkback(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)talkbackRegistered;
  // Only this record type carries the two selection frames and their modes. With any other record
  // the fields keep their initial values, and the select handlers return early while a frame is
  // null.
  if (auto* record = dynamic_cast<TQRBEditCtrlInitTypeSingleLogicSingleAud*>(init)) {
    audioFrame_ = record->audioFrame;
    audioMode_ = record->audioMode;
    logicFrame_ = record->logicFrame;
    logicMode_ = record->logicMode;
  }
  SupportedActionsRef() |= TECActionIDs{1, 7, 102, 103, 104, 105, 106};
  // The three list actions are added to the undo actions already set, not put in their place. Add
  // (1) and Remove (7) are left out because they save their own state in DoAddElement and
  // DeleteElementFromContext.
  TECActionIDs undo = GetUndoActions();
  undo.Include(kTalkbackListAll);
  undo.Include(kTalkbackListNone);
  undo.Include(kTalkbackListUnassigned);
  SetUndoActions(undo);
}

TEditControllerTalkback::~TEditControllerTalkback() = default;

std::uint32_t TEditControllerTalkback::MemberCount() {
  Bo_ns::IBOBaseVector* members = GetContextVector();
  return members ? members->Size() : 0;
}

// Decides the ids of this controller itself and hands every other id to the base class, in which
// case the OnActionEnabled handler is not called from here. That handler receives the computed
// result and can overrule it.
bool TEditControllerTalkback::IsActionEnabled(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  const bool ready = system_ && matrix_;
  // Index 0 is the heading row, so an action on a row needs an index above 0.
  const bool rowSelected = ready && GetSelectedCount() > 0 && GetSelectedIndex() > 0;
  bool enabled;
  switch (actionID) {
    case 1: enabled = ready && MemberCount() < memberLimit_; break;
    case 7:
    case kTalkbackListAll:
    case kTalkbackListNone:
    case kTalkbackListUnassigned: enabled = rowSelected; break;
    case 102:
    case 103: enabled = rowSelected && system_->GetMatrixDevice() != nullptr; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// Row 0 shows destination names and column 0 source names, both from the same list: column 3 of
// the heading row shows the name of the element at index 3. Inner cells return an empty text
// because DoDrawElement paints them.
std::wstring TEditControllerTalkback::GetElementText(Bo_ns::IQRBEditObject* element,
                                                     std::int32_t column) {
  const std::int32_t row = element ? GetElementIndex(element) : -1;
  if (row < 0) return std::wstring();
  if (row == 0 && column == 0) return L"Source \\ Destination";
  if (column == 0) return element->GetName();
  if (row == 0) {
    Bo_ns::IQRBEditObject* destination = GetElementAt(nullptr, static_cast<std::uint32_t>(column));
    return destination ? destination->GetName() : std::wstring();
  }
  return std::wstring();
}

// Takes the zero-based member number as the matrix counts it; the + 1 skips the heading row. A
// missing element, object or property counts as no logic.
bool TEditControllerTalkback::HasRedLightLogic(std::uint32_t member) {
  Bo_ns::IQRBEditObject* element = GetElementAt(nullptr, member + 1);
  auto* object = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  Mpd_ns::TLogicID* logic = object ? Mpd_ns::GetLogicIDProperty(object->AsPM(), L"RedLightLogic") : nullptr;
  return logic && logic->IsAssigned();
}

// Paints one inner cell and registers its clickable parts on the way, so a part that is not drawn
// gets no region here. Heading cells are left alone.
void TEditControllerTalkback::DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                                            std::int32_t column, const std::wstring&,
                                            const TECRect& rect, bool&) {
  const std::int32_t row = element ? GetElementIndex(element) : -1;
  if (!matrix_ || !system_ || !canvas || row <= 0 || column <= 0) return;
  const std::uint32_t source = static_cast<std::uint32_t>(row - 1);
  const std::uint32_t destination = static_cast<std::uint32_t>(column - 1);
  const std::uint8_t value = matrix_->GetEntry(source, destination);
  // The entry packs the connection state together with the priority and list flags. The mask
  // isolates the state, which also serves as the image index.
  const std::uint8_t state = value & Mpd_ns::TB_ENTRY_STATE_MASK;
  auto* parts = dynamic_cast<IGridCellParts*>(GetVisualizer());
  // Without a visualizer that can split cells, every part is the whole cell rectangle and no
  // regions are registered.
  auto part = [&](std::int32_t n) { return parts ? parts->GetCellPart(column, row, n) : rect; };
  auto click = [this](std::int32_t code, std::int32_t clicked) { OnCellClick(code, clicked); };
  // Destination goes into the upper 16 bits and source into the lower: destination 2 and source 5
  // give 0x00020005. OnCellClick unpacks it the same way, so the two must change together, and a
  // source above 65535 would spill into the destination.
  const std::int32_t code = static_cast<std::int32_t>((destination << 16) | source);
  if (parts) parts->AddCellRegion(code, 0, part(0), click);
  if (images_)
    if (auto* text = dynamic_cast<IElementCanvasText*>(canvas))
      text->DrawImage(images_, state, rect.left, rect.top, true);
  // An entry with state 0 keeps only the connection region of part 0, so it can be switched on,
  // but priority and list cannot be clicked.
  if (state == 0) return;
  // Priority is offered only where the destination member has an assigned red light logic.
  if (HasRedLightLogic(destination)) {
    const TECRect prio = part(1);
    if (parts) parts->AddCellRegion(code, 1, prio, click);
    DrawTalkbackBox(canvas, prio, L"Prio", (value & Mpd_ns::TB_ENTRY_PRIORITY) != 0);
  }
  const TECRect list = part(2);
  if (parts) parts->AddCellRegion(code, 2, list, click);
  // The list flag works in reverse: a set flag means not listed, so the box is checked while the
  // flag is clear.
  DrawTalkbackBox(canvas, list, L"List", (value & Mpd_ns::TB_ENTRY_LIST_FLAG) == 0);
}

// Keeps the heading row from being shown as an element, besides what the base class rejects.
bool TEditControllerTalkback::CanShowElement(Bo_ns::IQRBEditObject* element) {
  return element && GetElementIndex(element) > 0 && TEditControllerMPBOBase::CanShowElement(element);
}

void TEditControllerTalkback::DoCreateActions() {
  AddAction(1, L"ECA_ADD_MEMBER", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kTalkbackCategory);
  AddAction(7, L"ECA_DEL_MEMBER", L"Remove",
            [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", kTalkbackCategory);
  AddAction(102, L"ECA_SEL_AUDIO", L"Select...",
            [this](TQRBECAction* sender) { SelectAudioSource(sender); }, L"", kTalkbackCategory);
  AddAction(103, L"ECA_SEL_LOGIC", L"Select...",
            [this](TQRBECAction* sender) { SelectLogicSource(sender); }, L"", kTalkbackCategory);
  AddAction(kTalkbackListAll, L"ECA_LIST_NONE", L"List all Destinations",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", kTalkbackCategory);
  AddAction(kTalkbackListNone, L"ECA_LIST_ALL", L"List no Destinations",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", kTalkbackCategory);
  AddAction(kTalkbackListUnassigned, L"ECA_UNASSIGNED", L"List not assigned Destinations",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", kTalkbackCategory);
}

// Reads matrix, system and limit afresh and reports whether any of the three differs from before.
// A negative limit becomes 0, which disables adding.
bool TEditControllerTalkback::InitContext(TQRBEditControllerBase*) {
  Mpd_ns::ITalkbackMatrix* matrix = TalkbackMatrixOf(GetContext());
  Mpd_ns::ITalkbackSystem* system = TalkbackSystemOf(matrix);
  const std::int32_t limit = system ? system->GetMaxMembers() : 0;
  const std::uint32_t memberLimit = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  const bool changed = matrix != matrix_ || system != system_ || memberLimit != memberLimit_;
  matrix_ = matrix;
  system_ = system;
  memberLimit_ = memberLimit;
  // The key-backed entries follow the talk keys as they are now.
  if (matrix_) matrix_->UpdateFromKeys();
  return changed;
}

// The first selected element of the master takes precedence, and the master's context is used only
// when the selection yields no block object. A selected block object that is not a talkback system
// therefore gives no context, even if the master's own context is one.
bool TEditControllerTalkback::GetContextFromMaster(TQRBEditControllerBase* master,
                                                   Bo_ns::IBlockObject*& out) {
  out = nullptr;
  if (!master) return false;
  Bo_ns::IBlockObject* object = nullptr;
  if (Bo_ns::IQRBEditObject* first = master->GetFirstSelected())
    object = dynamic_cast<Bo_ns::IBlockObject*>(first);
  if (!object) object = master->GetContext();
  auto* system = object ? dynamic_cast<Mpd_ns::ITalkbackSystem*>(object) : nullptr;
  out = system ? TalkbackBlockOf(system->GetMatrix()) : nullptr;
  return out != nullptr;
}

// The placeholder must enter the list before the base class adds the members: it occupies index 0,
// and the index arithmetic everywhere else relies on members starting at 1.
void TEditControllerTalkback::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                            std::uint16_t level) {
  if (!list || level != 0 || !matrix_) return;
  Bo_ns::TQRBEditObjectDummy placeholder(kTalkbackPlaceholder, 0, nullptr);
  Bo_ns::TListObject entry(0, L"", 0);
  entry.SetEditObject(&placeholder, true);
  list->Add(std::move(entry));
  TEditControllerMPBOBase::FillChildList(list, parent, level);
}

Bo_ns::IBOBaseVector* TEditControllerTalkback::GetContextVector() {
  Mpd_ns::IMPObjectVec* members = matrix_ ? matrix_->GetMembers() : nullptr;
  return members ? dynamic_cast<Bo_ns::IBOBaseVector*>(members) : nullptr;
}

// The undo manager needs the entries object, which is reached through the concrete matrix class.
// With another implementation, or without an undo manager, nothing is saved and the caller's
// change still goes ahead.
void TEditControllerTalkback::SaveEntries(const wchar_t* edit, const wchar_t* property) {
  auto* matrix = dynamic_cast<Mpd_ns::TTalkbackMatrix*>(matrix_);
  if (Bo_ns::IUndoManager* undo = GetUndoManager(); undo && matrix)
    undo->SaveObject(&matrix->Entries(), edit, property, L"");
}

// Adding or removing a member affects the connections as well as the list, so both are saved under
// the same edit name, entries first.
void TEditControllerTalkback::SaveEntriesAndMembers(const wchar_t* edit) {
  auto* matrix = dynamic_cast<Mpd_ns::TTalkbackMatrix*>(matrix_);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (!undo || !matrix) return;
  undo->SaveObject(&matrix->Entries(), edit, L"Talkback Connection", L"");
  undo->SaveObject(&matrix->Members(), edit, L"Talkback Member", L"");
}

Bo_ns::IBlockObject* TEditControllerTalkback::GetUndoObject(std::uint32_t actionID) {
  // Saved by the add and the removal themselves, in their order.
  if (actionID == 1 || actionID == 7) return nullptr;
  return TEditControllerMPBOBase::GetUndoObject(actionID);
}

bool TEditControllerTalkback::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                           Bo_ns::IQRBEditObject* source) {
  // Checked before saving, so an add refused for the member limit leaves no undo record behind.
  if (!IsActionEnabled(1, parameters)) return false;
  SaveEntriesAndMembers(L"Add");
  return TEditControllerMPBOBase::DoAddElement(element, parameters, source);
}

bool TEditControllerTalkback::DeleteElementFromContext(TListObjectInfo& entry) {
  SaveEntriesAndMembers(L"Delete");
  return TEditControllerMPBOBase::DeleteElementFromContext(entry);
}

std::wstring TEditControllerTalkback::GetUndoCaption(std::uint32_t actionID,
                                                    TQRBEditCtrlDragObject* parameters) {
  switch (actionID) {
    case kTalkbackListAll: return L"List allDestinations";
    case kTalkbackListNone: return L"List no Destinations";
    case kTalkbackListUnassigned: return L"List not assigned Destinations";
    default: return TEditControllerMPBOBase::GetUndoCaption(actionID, parameters);
  }
}

// The list actions count as handled and ask for a refresh even when SetRowListEntries returns
// false.
bool TEditControllerTalkback::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                         bool& handled, bool& refresh) {
  if (actionID >= kTalkbackListAll && actionID <= kTalkbackListUnassigned) {
    handled = true;
    refresh = true;
    return SetRowListEntries(actionID);
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

// Works on the row at the selected index: index 3 changes matrix row 2. With the heading row or
// nothing selected it returns false before saving anything.
bool TEditControllerTalkback::SetRowListEntries(std::uint32_t actionID) {
  const std::int32_t selected = GetSelectedIndex();
  if (!matrix_ || selected <= 0) return false;
  const auto row = static_cast<std::uint32_t>(selected - 1);
  // The matrix keeps no undo record of a row's list flags itself.
  SaveEntries(L"Set", L"Talkback List entry");
  // Listing all destinations means clearing the flags and listing none means setting them, because
  // a set flag hides the destination from the list.
  if (actionID == kTalkbackListAll) matrix_->ClearListFlags(row);
  else if (actionID == kTalkbackListNone) matrix_->SetListFlags(row);
  else matrix_->ListFlagsFromKeys(row);
  return true;
}

// Part 0 toggles the connection, 1 the priority and 2 the list entry. The range test also protects
// the captions array, which is indexed by part.
void TEditControllerTalkback::OnCellClick(std::int32_t code, std::int32_t part) {
  if (!matrix_ || part < 0 || part > 2) return;
  const auto source = static_cast<std::uint32_t>(code & 0xFFFF);
  // The mask after the shift removes the sign bits that a negative code would bring in for
  // destinations from 0x8000 up.
  const auto destination = static_cast<std::uint32_t>((code >> 16) & 0xFFFF);
  const std::uint32_t count = MemberCount();
  // The region was registered when the cell was painted, so both numbers are checked against the
  // member count at the time of the click.
  if (source >= count || destination >= count) return;
  static const wchar_t* const captions[] = {L"Switch Talkback Connection", L"Switch Talkback Priority",
                                            L"Switch Talkback List Entry"};
  LockGUI();
  // The context's undo manager is preferred and the controller's own is the fallback. The toggle
  // must lie between BeginEdit and EndEdit to be recorded under the caption, and without any
  // manager it still takes place.
  Bo_ns::IUndoManager* undo = GetContextUndoManager();
  if (!undo) undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  if (part == 0) matrix_->ToggleConnection(source, destination);
  else if (part == 1) matrix_->TogglePriority(source, destination);
  else matrix_->ToggleListEntry(source, destination);
  if (undo) undo->EndEdit(captions[part]);
  UnlockGUI();
  UpdateGUI(true);
}

// Opens the audio frame for exactly one selected member row, preset with that member's current
// source. Nothing happens without a frame, a system or a matrix device.
void TEditControllerTalkback::SelectAudioSource(TQRBECAction*) {
  if (!audioFrame_ || !system_ || GetSelectedCount() != 1 || GetSelectedIndex() <= 0) return;
  auto* member = dynamic_cast<Mpd_ns::IMPObject*>(GetFirstSelected());
  Mpd_ns::IBaseDevice* device = system_->GetMatrixDevice();
  if (!member || !device) return;
  Mpd_ns::IAudioID* current = Mpd_ns::GetAudioIDProperty(member->AsPM(), L"Source");
  audioFrame_->Setup(device->AsMPO()->AsBO()->GetID(), GetFirstSelected(), audioMode_, current);
  audioFrame_->ShowPopupForm();
}

// Same conditions as the audio selection, but the logic frame receives the device itself and the
// member's red light logic.
void TEditControllerTalkback::SelectLogicSource(TQRBECAction*) {
  if (!logicFrame_ || !system_ || GetSelectedCount() != 1 || GetSelectedIndex() <= 0) return;
  auto* member = dynamic_cast<Mpd_ns::IMPObject*>(GetFirstSelected());
  Mpd_ns::IBaseDevice* device = system_->GetMatrixDevice();
  if (!member || !device) return;
  Mpd_ns::TLogicID* current = Mpd_ns::GetLogicIDProperty(member->AsPM(), L"RedLightLogic");
  logicFrame_->Setup(device, logicMode_, current);
  logicFrame_->ShowPopupForm();
}

void TEditControllerTalkback::SetScreenDpi(std::int32_t dpi) {
  dpi_ = dpi;
  ApplyColumnWidths();
}

// A value set through SetScreenDpi wins, then the visualizer's, then 96. The result is always
// positive, so the column widths cannot scale to zero or below through it.
std::int32_t TEditControllerTalkback::ScreenDpi() const {
  if (dpi_ > 0) return dpi_;
  auto* parts = dynamic_cast<IGridCellParts*>(GetVisualizer());
  const std::int32_t dpi = parts ? parts->GetLogicalDpi() : 96;
  return dpi > 0 ? dpi : 96;
}

std::int32_t TEditControllerTalkback::GetDefaultColWidth() const {
  // Multiplying before dividing keeps the fraction in integer arithmetic: a width of 100 at 120
  // dpi gives 125, whereas 120 / 96 taken first would give 1 and leave it at 100.
  return kTalkbackDefaultColWidth * ScreenDpi() / 96;
}

std::int32_t TEditControllerTalkback::GetFirstColWidth() const {
  return kTalkbackFirstColWidth * ScreenDpi() / 96;
}

void TEditControllerTalkback::ApplyColumnWidths() {
  if (auto* parts = dynamic_cast<IGridCellParts*>(GetVisualizer()))
    parts->SetColumnWidths(GetDefaultColWidth(), GetFirstColWidth());
}

// The arguments are ignored; the widths go to whatever GetVisualizer returns at this moment.
void TEditControllerTalkback::DoSetVisualizer(IVisualizer*, bool) { ApplyColumnWidths(); }

}  // namespace Qrbobjedit

/*
 * Lists the codes of all schemes, but shows one row per code and paints the schemes side by side
 * as swatch columns. InitContext takes the palettes from the context, and FillChildList then
 * builds the list, the add state and, through SetUpGrid, the header. IsElementVisible keeps one
 * scheme's codes as rows, while DoCanSelect swaps a row's code for the one in the scheme held in
 * current_. SetCurrentScheme changes that index, or keeps the wish in pending_ until a context
 * exists. Adding and removing go through the palettes object, not through a single scheme.
 */
#include "QRBMPLogic/CtrlColorCodes.h"

#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/Colors.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kColorCodesFixedColumn =
    TVSTHeaderInfo::coVisible | TVSTHeaderInfo::coEnabled | TVSTHeaderInfo::coAllowFocus;
// Scheme columns add coResizable to the three fixed flags, so their options are 0xF against 0x7
// for "#" and "Name".
constexpr std::uint32_t kColorCodesSchemeColumn = kColorCodesFixedColumn | TVSTHeaderInfo::coResizable;
constexpr std::int32_t kColorCodesSwatch = 16;

// Gives null for a null element and for one of another type, so callers test the result instead of
// the element.
Mpd_ns::IColorCode* ColorCodeOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IColorCode*>(element) : nullptr;
}

Bo_ns::IBlockObject* ColorCodeBO(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::IColorCode* code = ColorCodeOf(element);
  return code ? code->AsMPO()->AsBO() : nullptr;
}

// The scheme a colour code belongs to (code, its vector, the scheme).
Mpd_ns::IColorPalette* ColorCodeScheme(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IBlockObject* code = ColorCodeBO(element);
  Bo_ns::IBlockObject* vector = code ? code->GetParent() : nullptr;
  Bo_ns::IBlockObject* scheme = vector ? vector->GetParent() : nullptr;
  return scheme ? dynamic_cast<Mpd_ns::IColorPalette*>(scheme) : nullptr;
}

}  // namespace

TEditControllerColorCodes::TEditControllerColorCodes(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  // The same four IDs have their own cases in IsActionEnabled; other IDs are left to the base
  // class there.
  SupportedActionsRef() |= TECActionIDs{1, 7, 50, 52};
}

TEditControllerColorCodes::~TEditControllerColorCodes() = default;

// False means either that no palettes were found, with out null, or that they already are the
// current context, with out still set to them. The chain from application to palettes may end at
// any step.
bool TEditControllerColorCodes::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  out = palettes ? palettes->GetBlockObject() : nullptr;
  return out != nullptr && out != GetContext();
}

std::uint32_t TEditControllerColorCodes::SchemeCount() const {
  return palettes_ ? palettes_->GetVector()->Size() : 0;
}

// Null for an index past the end, without a context, or when the entry is not a palette; callers
// rely on this instead of checking the range first.
Mpd_ns::IColorPalette* TEditControllerColorCodes::SchemeAt(std::uint32_t index) const {
  Bo_ns::IBlockObject* scheme = palettes_ && index < SchemeCount() ? palettes_->GetVector()->GetByIndex(index) : nullptr;
  return scheme ? dynamic_cast<Mpd_ns::IColorPalette*>(scheme) : nullptr;
}

// Counts through first_, which FillChildList sets, so it is 0 until the list has been filled once.
std::uint32_t TEditControllerColorCodes::FirstSchemeCodeCount() const {
  return first_ ? first_->GetColorCodes()->Size() : 0;
}

bool TEditControllerColorCodes::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // canAdd_ is worked out in FillChildList, so the answer is as fresh as the last list build.
    case 1: enabled = palettes_ && canAdd_; break;
    case 7: {
      Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
      enabled = selection.Count() > 0;
      // One built-in code in the selection blocks the whole removal: 37 and 38 together are
      // allowed, 36 and 37 are not. An empty selection is refused before the loop.
      for (std::uint32_t i = 0; enabled && i < selection.Count(); ++i) {
        Bo_ns::IBlockObject* code = ColorCodeBO(selection.GetItem(i).TryGetEditObject());
        enabled = code && code->GetID() > kLastFixedColorCode;
      }
      break;
    }
    case 50:
    case 52: enabled = true; break;
    // Returns at once, so OnActionEnabled below is asked only about the four IDs handled here.
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// Entering an add or delete in the palettes controller empties the selection and lists, and its
// completion fills them again. The base class gets the notice in every case.
void TEditControllerColorCodes::DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                                                      std::uint32_t actionID, std::uint32_t state,
                                                      TQRBEditCtrlDragObject* parameters) {
  if (sender && sender != this && sender->GetControllerTypeID() == kCtrlTypePalettes &&
      (actionID == 1 || actionID == 7)) {
    if (state == eatActionEnter) {
      // The schemes change under the lists: nothing may point into them meanwhile.
      ClearSelection(false);
      ClearObjectLists();
      UpdateGUI(true);
    } else if (state == eatActionDone) {
      UpdateObjectsList();
      UpdateGUI(true);
    }
  }
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

std::wstring TEditControllerColorCodes::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Bo_ns::IBlockObject* code = ColorCodeBO(element);
  if (!code) return std::wstring();
  switch (column) {
    case 0: return std::to_wstring(code->GetID());
    case 1: return element->GetName();
    // Scheme columns have no text; DoDrawElement paints them.
    default: return std::wstring();
  }
}

void TEditControllerColorCodes::DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                                              std::int32_t column, const std::wstring&, const TECRect& rect,
                                              bool&) {
  Bo_ns::IBlockObject* code = ColorCodeBO(element);
  if (!canvas || !code || column < 2) return;
  // Columns 0 and 1 are number and name, so column 2 is scheme 0 and column 5 is scheme 3, the
  // order in which SetUpGrid adds them.
  Mpd_ns::IColorPalette* scheme = SchemeAt(static_cast<std::uint32_t>(column - 2));
  Bo_ns::IBlockObject* own = scheme ? scheme->GetColorCodes()->GetByID(code->GetID()) : nullptr;
  if (!own) return;
  // Pen and brush are saved here and put back at the end, so the swatch colours do not leak into
  // whatever is drawn next on the canvas.
  const std::uint32_t pen = canvas->GetPenColor();
  const std::uint32_t brush = canvas->GetBrushColor();
  // The scheme's own code of the row's number: its value, as the scheme's lookup by number finds it.
  auto* ownCode = dynamic_cast<Mpd_ns::TColorCode*>(own);
  if (!ownCode) return;
  const auto colour = static_cast<std::uint32_t>(Qrbpaint_ns::ARGBToColor(ownCode->GetRGBValue()));
  canvas->SetBrushColor(colour);
  canvas->SetPenColor(static_cast<std::uint32_t>(Qrbpaint_ns::ShadeColor(static_cast<Qrbpaint_ns::TColor>(colour), -30)));
  // The swatch shrinks with low rows. At a height of 20 the size is 16 and the rectangle runs from
  // left + 1 to left + 15; at a height of 12 it ends at left + 11.
  const std::int32_t size = std::min<std::int32_t>(kColorCodesSwatch, rect.bottom - rect.top);
  canvas->Rectangle(rect.left + 1, rect.top + 1, rect.left + 1 + size - 2, rect.top + 1 + size - 2);
  canvas->SetPenColor(pen);
  canvas->SetBrushColor(brush);
}

// The list holds the codes of all schemes, so without this filter each code would appear once per
// scheme.
bool TEditControllerColorCodes::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::IColorPalette* scheme = ColorCodeScheme(element);
  return scheme && scheme->AsMPO()->AsBO()->GetID() == 0;
}

bool TEditControllerColorCodes::CanShowElement(Bo_ns::IQRBEditObject* element) {
  // The codes of every scheme: a row's code of the chosen scheme takes the row's selection.
  return element && !IsElementMarked(element);
}

// Maps a local copy first, so a visible row counts as selected when the current scheme's code at
// its position is, and the caller's pointer stays as it was.
bool TEditControllerColorCodes::IsSelected(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IQRBEditObject* mapped = element;
  if (!DoCanSelect(mapped)) return false;
  return TEditControllerMPBOBase::IsSelected(mapped);
}

void TEditControllerColorCodes::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", L"");
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", L"");
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", L"");
}

// Replaces element through the reference when a counterpart exists. Otherwise element stays
// unchanged and the result is still true; only a null element or a missing context is refused.
bool TEditControllerColorCodes::DoCanSelect(Bo_ns::IQRBEditObject*& element) {
  if (!element || !palettes_) return false;
  const std::uint32_t k = FirstSchemeCodeCount();
  Mpd_ns::IColorPalette* scheme = current_ >= 0 ? SchemeAt(static_cast<std::uint32_t>(current_)) : nullptr;
  Bo_ns::IBlockObject* code = ColorCodeBO(element);
  Bo_ns::IBlockObject* vector = code ? code->GetParent() : nullptr;
  auto* codes = vector ? dynamic_cast<Bo_ns::IBOBaseVector*>(vector) : nullptr;
  const std::int32_t position = codes ? codes->GetIndexOf(code) : -1;
  if (scheme && k > 0 && position >= 0) {
    // Matches by position, not by ID: with k = 40, position 5 picks entry 5 of the current scheme.
    // The remainder keeps the index below the first scheme's code count.
    Bo_ns::IBlockObject* own = scheme->GetColorCodes()->GetByIndex(static_cast<std::uint32_t>(position) % k);
    if (auto* mapped = own ? dynamic_cast<Bo_ns::IQRBEditObject*>(own) : nullptr) element = mapped;
  }
  return element != nullptr;
}

bool TEditControllerColorCodes::SetCurrentScheme(std::int32_t index) {
  if (!palettes_) {
    // Without palettes the index cannot be checked yet; InitContext passes it back here once a
    // context is set.
    pending_ = index;
    return false;
  }
  // Cleared before the range check, so a kept index that turns out to be invalid is dropped and
  // not tried again.
  pending_ = kPendingSchemeNone;
  if (index == current_ || index < 0 || static_cast<std::uint32_t>(index) >= SchemeCount()) return false;
  // Set before the row is selected again below, because DoCanSelect maps by current_.
  current_ = index;
  SetUpGrid();
  // The editors follow the row into the new scheme.
  Bo_ns::IQRBEditObject* first = GetSelectedCount() > 0 ? GetFirstSelected() : nullptr;
  // The code is read before the selection is cleared, then found by ID in the first scheme, whose
  // codes come first in the list. Only the first selected entry survives the change; a larger
  // selection shrinks to one.
  Bo_ns::IBlockObject* code = ColorCodeBO(first);
  Mpd_ns::IColorPalette* firstScheme = SchemeAt(0);
  Bo_ns::IBlockObject* row = code && firstScheme ? firstScheme->GetColorCodes()->GetByID(code->GetID()) : nullptr;
  ClearSelection(false);
  if (auto* element = row ? dynamic_cast<Bo_ns::IQRBEditObject*>(row) : nullptr) Select(element, true);
  UpdateGUI(true);
  return true;
}

bool TEditControllerColorCodes::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* palettes = context ? dynamic_cast<Mpd_ns::IColorPalettes*>(context) : nullptr;
  // Compared before palettes_ is overwritten; both return paths report this value.
  const bool changed = palettes != palettes_;
  palettes_ = palettes;
  if (!palettes_) {
    first_ = nullptr;
    canAdd_ = false;
    return changed;
  }
  // An index that no longer fits falls back to the first scheme: with current_ at 3 and a context
  // of two schemes it becomes 0.
  if (static_cast<std::uint32_t>(current_) < SchemeCount()) {
    if (pending_ != kPendingSchemeNone) SetCurrentScheme(pending_);
  } else {
    current_ = 0;
  }
  return changed;
}

void TEditControllerColorCodes::DoAfterContextChanged(TQRBEditControllerBase* remote) {
  TEditControllerMPBOBase::DoAfterContextChanged(remote);
  OptionsRef().Include(eco_AutoSelect);
}

bool TEditControllerColorCodes::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                             Bo_ns::IQRBEditObject*) {
  // Asks IsActionEnabled again, so a veto from OnActionEnabled or a first scheme without free user
  // colours also stops an add that arrives here directly.
  if (!palettes_ || !IsActionEnabled(1, parameters)) return false;
  Mpd_ns::IMPObject* added = palettes_->AddColorCode(kNewColorCodeValue);
  element = added ? dynamic_cast<Bo_ns::IQRBEditObject*>(added) : nullptr;
  return element != nullptr;
}

bool TEditControllerColorCodes::DeleteElementFromContext(TListObjectInfo& entry) {
  if (!palettes_ || !entry.listObject) return false;
  // The row's value is the code's ID, put there by FillChildList. It is read before the row
  // releases its object, and the deletion then works by ID alone.
  const auto id = static_cast<std::uint32_t>(entry.listObject->GetValue());
  entry.listObject->ReleaseObject();
  return palettes_->DeleteColorCode(id);
}

Bo_ns::IBlockObject* TEditControllerColorCodes::GetUndoObject(std::uint32_t actionID) {
  // Adding and removing codes goes beyond one scheme, so the undo object is the whole palettes
  // vector.
  if ((actionID == 1 || actionID == 7) && palettes_) return palettes_->GetVector()->GetBlockObject();
  return TEditControllerMPBOBase::GetUndoObject(actionID);
}

void TEditControllerColorCodes::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, std::uint16_t level) {
  // The list is flat: only level 0 gets entries, and rows have no children.
  if (!list || level != 0 || !palettes_) return;
  first_ = SchemeAt(0);
  // With three schemes of 40 codes this adds 120 entries, of which the rows show one scheme's 40.
  // The others stay in the list so that a mapped selection finds its entry.
  for (std::uint32_t s = 0; s < SchemeCount(); ++s) {
    Mpd_ns::IColorPalette* scheme = SchemeAt(s);
    Bo_ns::IBOBaseVector* codes = scheme ? scheme->GetColorCodes() : nullptr;
    for (std::uint32_t i = 0; codes && i < codes->Size(); ++i) {
      Bo_ns::IBlockObject* code = codes->GetByIndex(i);
      auto* element = code ? dynamic_cast<Bo_ns::IQRBEditObject*>(code) : nullptr;
      if (!element) continue;
      Bo_ns::TListObject row(static_cast<std::int32_t>(code->GetID()), element->GetName(), 0);
      row.SetEditObject(element, false);
      list->Add(std::move(row));
    }
  }
  // Only the first scheme is asked for free user colours; without any scheme adding stays off.
  canAdd_ = first_ && first_->GetFreeUserColorCount() > 0;
  SetUpGrid();
}

void TEditControllerColorCodes::SetUpGrid() {
  header_.clear();
  header_.push_back({L"#", 40, kColorCodesFixedColumn});
  header_.push_back({L"Name", 100, kColorCodesFixedColumn});
  for (std::uint32_t s = 0; s < SchemeCount(); ++s) {
    // A missing scheme still gets a column with an empty caption, so that later columns keep their
    // offset of 2 to the scheme index.
    Mpd_ns::IColorPalette* scheme = SchemeAt(s);
    const std::wstring name = scheme ? scheme->AsMPO()->AsEO()->GetName() : std::wstring();
    // Without OnTextWidth a five-letter name counts 35 pixels, which gives a column 55 wide.
    const std::int32_t width = OnTextWidth ? OnTextWidth(name) : static_cast<std::int32_t>(name.size()) * 7;
    header_.push_back({name, width + 20, kColorCodesSchemeColumn});
  }
  if (OnApplyHeader) OnApplyHeader(header_);
}

}  // namespace Qrbobjedit

/*
 * Works out which element lies on top in each cell of a view, and from the stored rectangles
 * answers hit tests, selections, free-area checks, rescaling and drop tests. BuildCellMap walks
 * the elements in vector order and fills the cell map, the z-levels and the ID-to-position table
 * that GetControlAtCell reads. RebuildCellMap is the request to do so; while a TCellMapHold lives
 * it just marks the map pending, and the last hold to end, or a GetCellMap call before that, does
 * the work. TestAction judges a drop action, mostly through FitRect, which corrects the rectangle
 * and asks the view's IsAreaFree.
 */
#include "QRBMPData/TFTView/TFTViewLayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::size_t kTFTCellCount = static_cast<std::size_t>(TFT_CELLS) * TFT_CELLS;

// An element is hidden when its filter shares a bit with the mask: filter 12 is hidden by mask 8
// but not by mask 2. Mask 0 hides nothing, and an element without the property stays visible.
bool ElementHiddenByGroup(ITFTControl* element, std::uint32_t mask) {
  if (mask == 0 || !element) return false;
  IMPObject* object = element->AsMPObject();
  IQRBPropertyManager* pm = object ? object->AsPM() : nullptr;
  return pm && pm->HasProperty(L"DisplayGroupFilter", false) &&
         (pm->GetPropertyUInt32(L"DisplayGroupFilter") & mask) != 0;
}

// Reduces a by b where b spans a completely along one side; empty when b covers a.
void SubtractCoveringRect(TTFTRect& a, const TTFTRect& b) {
  if (!a.Intersects(b)) return;
  const bool spansRows = b.top <= a.top && b.bottom >= a.bottom;
  const bool spansColumns = b.left <= a.left && b.right >= a.right;
  if (spansRows && spansColumns) {
    // A fully covered rectangle collapses to zero size at its own corner, which IsAreaFree reads
    // as no room left.
    a = TTFTRect{a.left, a.top, a.left, a.top};
  } else if (spansRows) {
    // With a over columns 2 to 10 and b over 0 to 4, a keeps 4 to 10; right edges are exclusive,
    // so b.right is the first free column.
    if (b.left <= a.left) a.left = b.right;
    else if (b.right >= a.right) a.right = b.left;
  } else if (spansColumns) {
    if (b.top <= a.top) a.top = b.bottom;
    else if (b.bottom >= a.bottom) a.bottom = b.top;
  }
}

// Answers 0 both for a null type and for a type without the property.
std::uint8_t ElemTypeLimit(IBlockObject* elemType, const wchar_t* name) {
  auto* pm = dynamic_cast<IQRBPropertyManager*>(elemType);
  return pm && pm->HasProperty(name, false) ? pm->GetPropertyUInt8(name) : 0;
}

}  // namespace

// ---- cell map and z-level

std::uint32_t TTFTView::GetDisplayGroupMask() {
  IMPProject* project = GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  IQRBPropertyManager* pm = global ? global->AsPM() : nullptr;
  // 255 stands for no group and gives mask 0, also when the project or the property is missing.
  // Otherwise one bit is set: group 3 gives 8, and the modulo keeps the shift below 32, so group
  // 35 gives 8 too.
  std::uint32_t group = 255;
  if (pm && pm->HasProperty(L"TFTPreviewGroup", false)) group = pm->GetPropertyUInt32(L"TFTPreviewGroup");
  return group == 255 ? 0 : 1u << (group % 32);
}

const std::uint16_t* TTFTView::GetCellMap(bool rebuild) {
  // Asked for while a fill holds the rebuild back: the map answers for the elements so far.
  if (cellMapPending_) BuildCellMap();
  // The flag counts just when no map exists yet; with false the new map is handed out with every
  // cell free.
  if (!cellMap_) {
    cellMap_ = std::make_unique<std::uint16_t[]>(kTFTCellCount);
    std::fill_n(cellMap_.get(), kTFTCellCount, TFT_CELL_FREE);
    if (rebuild) BuildCellMap();
  }
  return cellMap_.get();
}

void TTFTView::ReleaseCellMap() {
  // Clearing the mark keeps a hold that ends later from building the released map again.
  cellMapPending_ = false;
  if (!cellMap_) return;
  cellMap_.reset();
  // The levels were derived from the map, so they go back to 0 along with it.
  for (std::uint32_t i = 0; i < elements_.Size(); ++i)
    if (auto* element = dynamic_cast<TTFTControl*>(elements_.GetByIndex(i))) element->SetZLevel(0);
}

TTFTView::TCellMapHold::~TCellMapHold() {
  // Holds nest, so the count must drop first: RebuildCellMap would put the work off again while it
  // is above 0. Nothing is built if no rebuild was asked for during the hold.
  if (--view_->cellMapHolds_ != 0 || !view_->cellMapPending_) return;
  view_->cellMapPending_ = false;
  view_->RebuildCellMap();
}

// The later an element stands in the vector, the higher it lies where elements overlap.
void TTFTView::RebuildCellMap() {
  // Comes before the hold check, so the preview is dropped at each request, even when the map
  // itself has to wait.
  ReleasePreviewBitmap();
  if (cellMapHolds_ > 0) {
    cellMapPending_ = true;
    return;
  }
  BuildCellMap();
}

void TTFTView::BuildCellMap() {
  cellMapPending_ = false;
  if (!cellMap_) cellMap_ = std::make_unique<std::uint16_t[]>(kTFTCellCount);
  std::uint16_t* map = cellMap_.get();
  std::fill_n(map, kTFTCellCount, TFT_CELL_FREE);
  const std::uint32_t mask = GetDisplayGroupMask();
  // The levels given in this pass, by element ID: a cell holds only IDs placed before, so the
  // table grows with the IDs placed.
  std::vector<std::uint8_t> levels;
  cellIndex_.clear();
  for (std::uint32_t i = 0; i < elements_.Size(); ++i) {
    auto* element = dynamic_cast<TTFTControl*>(elements_.GetByIndex(i));
    if (!element || ElementHiddenByGroup(element, mask)) continue;
    const TTFTRect r = element->GetRect(0);
    std::int32_t width = r.Width();
    std::int32_t height = r.Height();
    // Clips to the last cell, 254: left 250 with width 10 would end at 260, so the width becomes 5
    // and covers 250 to 254. A left edge beyond 255 makes the width negative, hence the max with 0
    // in the fill below.
    if (r.left + width >= 256) width = 255 - r.left;
    if (r.top + height >= 256) height = 255 - r.top;
    const auto id = static_cast<std::uint16_t>(element->GetID());
    std::int32_t level = 0;
    for (std::int32_t y = r.top; y < r.top + height; ++y)
      for (std::int32_t x = r.left; x < r.left + width; ++x) {
        const std::uint16_t below = map[y * TFT_CELLS + x];
        // The element goes one above the highest level beneath it: over elements of levels 0 and 2
        // it gets 3, over free cells alone 0. This scan must finish before the element's own ID is
        // written, or it would count itself.
        if (below != TFT_CELL_FREE && levels[below] + 1 >= level) level = levels[below] + 1;
      }
    element->SetZLevel(static_cast<std::uint8_t>(level));
    if (levels.size() <= id) levels.resize(id + 1u, 0);
    levels[id] = static_cast<std::uint8_t>(level);
    // The filler marks IDs that were not placed, such as those of hidden elements; it fails the
    // size test in GetControlAtCell.
    if (cellIndex_.size() <= id) cellIndex_.resize(id + 1u, 0xFFFFFFFFu);
    cellIndex_[id] = i;
    for (std::int32_t y = r.top; y < r.top + height; ++y)
      std::fill_n(map + y * TFT_CELLS + r.left, std::max(width, 0), id);
  }
  // Remembered CanRescaleControls answers depend on the elements, which may have changed when the
  // map is rebuilt.
  checkCache_.clear();
}

ITFTControl* TTFTView::GetControlAtCell(const TTFTPoint& point) {
  if (point.x < 0 || point.x >= TFT_CELLS || point.y < 0 || point.y >= TFT_CELLS) return nullptr;
  const std::uint16_t id = GetCellMap(true)[point.y * TFT_CELLS + point.x];
  if (id == TFT_CELL_FREE) return nullptr;
  // The vector may have changed since the map was built, so the remembered position counts only if
  // the element there still has the ID; otherwise the element is looked up by ID.
  if (id < cellIndex_.size() && cellIndex_[id] < elements_.Size())
    if (IBlockObject* element = elements_.GetByIndex(cellIndex_[id]); element && element->GetID() == id)
      return Qrbutil_ns::InterfaceCast<ITFTControl>(element);
  return GetControl(id);
}

// ---- rectangle queries

std::uint8_t TTFTView::CountControlsHit(const TTFTRect& rect, ITFTControl** element) {
  std::uint8_t count = 0;
  ITFTControl* hit = nullptr;
  for (std::uint32_t i = 0; i < elements_.Size(); ++i) {
    auto* control = dynamic_cast<ITFTControl*>(elements_.GetByIndex(i));
    if (control && control->Intersects(rect)) {
      ++count;
      hit = control;
    }
  }
  // The element is handed out for a single hit; with none or several the caller gets null. The
  // display group mask is not applied in this count.
  if (element) *element = count == 1 ? hit : nullptr;
  return count;
}

void TTFTView::CollectControlsAtPoint(const TTFTPoint& point, TObjectsList* list) {
  if (!list) return;
  const std::uint32_t mask = GetDisplayGroupMask();
  for (std::uint32_t i = 0; i < elements_.Size(); ++i) {
    auto* control = dynamic_cast<TTFTControl*>(elements_.GetByIndex(i));
    if (!control || ElementHiddenByGroup(control, mask)) continue;
    // Entries are appended in vector order, so of overlapping elements the topmost comes last.
    // What the list already held stays.
    if (control->GetRect(0).Contains(point.x, point.y))
      list->Add(TListObject(static_cast<IBlockObject*>(control),
                            static_cast<std::int32_t>(control->GetID()), control->GetName().c_str()));
  }
}

// Brings the list in line with the rectangle: elements newly hit are added, those no longer hit
// are removed, matched by ID. Elements hidden by the display group are passed over, so their
// entries stay as they are. True means that the list changed.
bool TTFTView::UpdateSelection(const TTFTRect& rect, TObjectsList* list, bool inside) {
  if (!list) return false;
  // A selection may be dragged in any direction: corners (10, 8) and (4, 2) become left 4, top 2,
  // right 10, bottom 8.
  const TTFTRect r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                   std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  const std::uint32_t mask = GetDisplayGroupMask();
  bool changed = false;
  for (std::uint32_t i = 0; i < elements_.Size(); ++i) {
    auto* control = dynamic_cast<TTFTControl*>(elements_.GetByIndex(i));
    if (!control || ElementHiddenByGroup(control, mask)) continue;
    const auto id = static_cast<std::int32_t>(control->GetID());
    const bool hit = inside ? control->IsInside(r) : control->Intersects(r);
    const std::int32_t index = list->IndexOfValue(id);
    if (hit && index < 0) {
      list->Add(TListObject(static_cast<IBlockObject*>(control), id, control->GetName().c_str()));
      changed = true;
    } else if (!hit && index >= 0) {
      list->Erase(list->Begin() + index);
      changed = true;
    }
  }
  return changed;
}

// The rectangle is also an output: elements that span it along one side cut it down to what
// remains. The excepted element is passed over, so an element being moved does not block itself.
bool TTFTView::IsAreaFree(TTFTRect& rect, ITFTControl* except) {
  const std::uint32_t mask = GetDisplayGroupMask();
  for (std::uint32_t i = 0; i < elements_.Size(); ++i) {
    auto* control = dynamic_cast<TTFTControl*>(elements_.GetByIndex(i));
    if (!control || static_cast<ITFTControl*>(control) == except || ElementHiddenByGroup(control, mask)) continue;
    const TTFTRect e = control->GetRect(0);
    SubtractCoveringRect(rect, e);
    if (rect.Width() <= 0 || rect.Height() <= 0) return false;
    // After the cut, a corner cell of the element inside the remainder means an overlap. Right and
    // bottom are exclusive, so the last cells are at minus 1.
    if (rect.Contains(e.left, e.top) || rect.Contains(e.right - 1, e.top) ||
        rect.Contains(e.left, e.bottom - 1) || rect.Contains(e.right - 1, e.bottom - 1))
      return false;
  }
  return rect.Width() >= 1 && rect.Height() >= 1;
}

// ---- rescaling

bool TTFTView::CanRescaleControls(std::int32_t oldWidth, std::int32_t newWidth,
                                  std::int32_t oldHeight, std::int32_t newHeight, bool& fits,
                                  bool& sizesOk) {
  // The separators keep different sizes apart: 1 and 23 give "1_23", 12 and 3 give "12_3".
  const std::string bytes = Platform::ToUtf16LE(
      Platform::FormatW(L"%d_%d_%d_%d", oldWidth, newWidth, oldHeight, newHeight));
  const std::uint32_t key = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  if (auto it = checkCache_.find(key); it != checkCache_.end()) return it->second;
  bool answer = true;
  for (std::uint32_t i = 0; answer && i < elements_.Size(); ++i) {
    auto* control = dynamic_cast<ITFTControl*>(elements_.GetByIndex(i));
    if (!control) continue;
    // Each element starts from the running flags and the results are combined with "and", so a
    // flag that has become false stays false. The loop ends at the first element that refuses.
    bool elementFits = fits;
    bool elementSizes = sizesOk;
    answer = control->CanRescale(oldWidth, newWidth, oldHeight, newHeight, elementFits,
                                 elementSizes);
    fits = fits && elementFits;
    sizesOk = sizesOk && elementSizes;
  }
  checkCache_[key] = answer;
  return answer;
}

bool TTFTView::RescaleControls(std::int32_t oldWidth, std::int32_t newWidth,
                               std::int32_t oldHeight, std::int32_t newHeight, bool force,
                               bool full) {
  bool changed = false;
  // Rescale stands before the "or" on purpose: the other way round, the first change would keep
  // all later elements from being rescaled.
  for (std::uint32_t i = 0; i < elements_.Size(); ++i)
    if (auto* control = dynamic_cast<ITFTControl*>(elements_.GetByIndex(i)))
      changed = control->Rescale(oldWidth, newWidth, oldHeight, newHeight, force, full) || changed;
  return changed;
}

// ---- fitting and drop test

bool FitRect(ITFTView* view, ITFTControl* element, TTFTRect& rect, IBlockObject* elemType,
             bool checkArea) {
  const std::int32_t minWidth = ElemTypeLimit(elemType, L"MinWidth");
  const std::int32_t minHeight = ElemTypeLimit(elemType, L"MinHeight");
  const std::int32_t maxWidth = ElemTypeLimit(elemType, L"MaxWidth");
  const std::int32_t maxHeight = ElemTypeLimit(elemType, L"MaxHeight");
  bool result = true;
  // The first pass tests the rectangle as given and then corrects it; the second tests the
  // corrected one. The caller's rectangle keeps the corrections whatever the answer.
  for (int pass = 0; pass < 2; ++pass) {
    if (checkArea) {
      // IsAreaFree cuts down what it is given, so it gets a copy.
      TTFTRect probe = rect;
      result = view && view->IsAreaFree(probe, element);
    }
    result = result && rect.Width() >= minWidth && rect.Height() >= minHeight &&
             rect.right <= TFT_VIEW_BOUNDS && rect.bottom <= TFT_VIEW_BOUNDS && rect.left >= 0 &&
             rect.top >= 0;
    if (pass != 0) break;
    // Shifts the rectangle into view with its width kept: -3 to 5 becomes 0 to 8. The right edge
    // must move before left is set to 0.
    if (rect.left < 0) {
      rect.right -= rect.left;
      rect.left = 0;
    }
    if (rect.top < 0) {
      rect.bottom -= rect.top;
      rect.top = 0;
    }
    rect.right = std::min(rect.right, TFT_VIEW_BOUNDS);
    rect.bottom = std::min(rect.bottom, TFT_VIEW_BOUNDS);
    // Left stays fixed and the right edge moves. Growing to the minimum can push it past the
    // bounds again, which the second pass then refuses.
    if (rect.Width() < minWidth) rect.right = rect.left + minWidth;
    else if (rect.Width() > maxWidth) rect.right = rect.left + maxWidth;
    if (rect.Height() < minHeight) rect.bottom = rect.top + minHeight;
    else if (rect.Height() > maxHeight) rect.bottom = rect.top + maxHeight;
  }
  return result;
}

bool TestAction(ITFTView* view, ITFTControl* element, ITFTDragSource* source, std::int32_t action,
                TTFTRect& rect, bool checkArea) {
  if (!view) return false;
  // An element that already exists decides the type; without one, the dragged source does.
  IBlockObject* type = element ? element->GetElemTypeDef() : source ? source->GetElemType() : nullptr;
  const std::int32_t kind = source ? source->GetKind() : 0;
  auto dropNew = [&](ITFTControl* target, IBlockObject* targetType) {
    // FitRect runs first and regardless of the permission, so the rectangle is corrected even when
    // the drop is refused.
    bool ok = FitRect(view, target, rect, targetType, checkArea);
    if (kind == 2) ok = (source->CheckPermission(1, 1)) && ok;
    return ok;
  };
  bool result = false;
  ITFTControl* hitElement = nullptr;
  std::uint8_t hitCount = 0;
  switch (action) {
    case 1: result = dropNew(element, type); break;
    // Negative positions are refused before FitRect could shift them into view; action 5 lets it
    // do so.
    case 4: result = rect.left >= 0 && rect.top >= 0 && FitRect(view, element, rect, type, checkArea); break;
    case 5: result = FitRect(view, element, rect, type, checkArea); break;
    case 6: {
      if (kind != 2) break;
      // Looked up before FitRect, which may move the rectangle away from the drop point.
      ITFTControl* below = view->GetControlAtCell(TTFTPoint{rect.left, rect.top});
      // Over a button the drop is accepted without fitting, and the rectangle stays as it is. Over
      // any other element it must fit, and over a free cell the source's permission is needed as
      // well.
      result = (below && below->GetElemType() == TFT_ELEM_BUTTON) ||
               FitRect(view, element, rect, type, checkArea);
      if (!below) result = result && dropNew(nullptr, source->GetElemType());
      break;
    }
    case 7:
    case 8:
      result = rect.left >= 0 && rect.top >= 0 && rect.left < TFT_VIEW_BOUNDS &&
               rect.top < TFT_VIEW_BOUNDS && rect.right <= TFT_VIEW_BOUNDS &&
               rect.bottom <= TFT_VIEW_BOUNDS;
      // The hits go to the log message alone; for these actions the bounds decide the result.
      hitCount = view->CountControlsHit(rect, &hitElement);
      break;
    default: break;
  }
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.GetMessageLevel() > 5)
    log.PrintMessage(0x20006,
                     L"%s Action: %d DropRect: (%d, %d) (%d, %d) HitCount: %d HitElem: %p Elem: %p "
                     L"Result: %d",
                     L"TestAction", action, rect.left, rect.top, rect.right, rect.bottom,
                     static_cast<int>(hitCount), static_cast<void*>(hitElement),
                     static_cast<void*>(element), result ? 1 : 0);
  return result;
}

}  // namespace Mpd_ns

// A TFT view's cell map and z-levels, its rectangle queries, the fitting of rectangles, the drop
// test and the cached rescale check, on views of a real device of the built-in sample database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewLayout.h"
#include "QRBData/ExpressionEvaluator.h"
#include "services/ParserEvaluator.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace tft_layout_test {

// The program's evaluator gives the element types' numeric values their start values.
struct TLayoutEvaluatorScope {
  // SetExpressionEvaluator returns the evaluator it replaces, and the destructor sets that one
  // again. Tests declare this scope first, because locals are destroyed in reverse order and the
  // sample device must be gone before the evaluator is switched back.
  TLayoutEvaluatorScope() : previous(Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator())) {}
  ~TLayoutEvaluatorScope() { Bo_ns::SetExpressionEvaluator(previous); }
  Bo_ns::IQRBExpressionEvaluator* previous;
};

// Null when the device has no scheme of this class or the added view is of another class; the
// label is set only on a view that was really made.
TTFTView* LayoutView(TNetDevice* device) {
  auto* scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
  auto* view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView()) : nullptr;
  if (view) view->SetLabel(L"Layout");
  return view;
}

// Takes a size, while TTFTRect holds edges, with right and bottom just past the last cell:
// Place(view, 10, 10, 20, 20) stores {10, 10, 30, 30} and covers cells 10 to 29 each way.
TTFTControl* Place(TTFTView* view, std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height) {
  return dynamic_cast<TTFTControl*>(
      view->AddControl(TFT_ELEM_PPM, TTFTRect{left, top, left + width, top + height}, -1));
}

// The map is stored row by row, and a cell holds the ID of the topmost element or TFT_CELL_FREE.
// The index is not checked here, so x and y must lie within the map: an x past the end of a row
// would read the start of the next one.
std::uint16_t Cell(TTFTView* view, std::int32_t x, std::int32_t y) {
  return view->GetCellMap(true)[y * TFT_CELLS + x];
}

// The least a drag source must answer. The tests use kind 2 with an element type for a new element
// and kind 1 with a null type for one being moved. The type is only pointed to, not owned.
class TSource : public ITFTDragSource {
 public:
  TSource(std::int32_t kind, Bo_ns::IBlockObject* type) : kind_(kind), type_(type) {}
  std::int32_t GetKind() override { return kind_; }
  Bo_ns::IBlockObject* GetElemType() override { return type_; }

 private:
  std::int32_t kind_;
  Bo_ns::IBlockObject* type_;
};

}  // namespace tft_layout_test

using namespace tft_layout_test;

TEST(TFTViewLayout, TheCellMapEndsAtColumn254AndLaterElementsLieAbove) {
  TLayoutEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = LayoutView(s.AddSampleDevice());
  TTFTControl* edge = Place(view, 100, 100, 10, 10);
  TTFTControl* below = Place(view, 10, 10, 20, 20);
  TTFTControl* above = Place(view, 20, 20, 20, 20);
  ASSERT_TRUE(edge && below && above);
  // A dragged rectangle stands in for the stored one: left 250, width 10.
  edge->SetCachedRect(250, 0, 260, 10);
  // The rebuild works from the cached rectangle. Its columns run from 250 to 259, but a row ends
  // at 254, so five columns get the ID and the rest are cut off.
  view->RebuildCellMap();
  for (std::int32_t x = 250; x < 255; ++x) EXPECT_EQ(Cell(view, x, 0), edge->GetID()) << x;
  EXPECT_EQ(Cell(view, 249, 0), TFT_CELL_FREE);
  // With rows of 255 cells, a write to column 255 of row 0 would land on column 0 of row 1.
  EXPECT_EQ(Cell(view, 0, 1), TFT_CELL_FREE) << "nothing wraps into the next row";
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{254, 9}), edge);
  // Points off the map must answer null before an index is formed; (255, 9) would otherwise read
  // cell (0, 10).
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{255, 9}), nullptr);
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{-1, 9}), nullptr);
  // The two share cells 20 to 29 each way. The element added later goes one level up, so it is the
  // one found at (25, 25), while (15, 15) belongs to the lower one alone.
  EXPECT_EQ(below->GetPropertyUInt32(L"ZLevel"), 0u);
  EXPECT_EQ(above->GetPropertyUInt32(L"ZLevel"), 1u);
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{25, 25}), above);
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{15, 15}), below);
  edge->ClearCachedRect();
}

TEST(TFTViewLayout, AnElementHiddenByThePreviewGroupKeepsItsLevelAndLeavesNoTrace) {
  TLayoutEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TTFTView* view = LayoutView(device);
  TTFTControl* below = Place(view, 10, 10, 20, 20);
  TTFTControl* hidden = Place(view, 20, 20, 20, 20);
  ASSERT_TRUE(below && hidden);
  view->RebuildCellMap();
  ASSERT_EQ(hidden->GetPropertyUInt32(L"ZLevel"), 1u);
  IQRBPropertyManager* global = device->GetProject()->GetGlobalData()->AsPM();
  global->SetPropertyUInt32(L"TFTPreviewGroup", 3);
  ASSERT_EQ(view->GetDisplayGroupMask(), 1u << 3);
  // Preview group 3 gives the mask 1 << 3 = 8. The same bit in an element's filter hides the
  // element while that group is previewed.
  hidden->SetPropertyUInt32(L"DisplayGroupFilter", 1u << 3);
  view->RebuildCellMap();
  EXPECT_EQ(hidden->GetPropertyUInt32(L"ZLevel"), 1u);
  for (std::int32_t y = 0; y < TFT_CELLS; ++y)
    for (std::int32_t x = 0; x < TFT_CELLS; ++x)
      ASSERT_NE(Cell(view, x, y), hidden->GetID()) << x << "," << y;
  // Point (35, 35) lies in the hidden element (20 to 39) but outside the lower one (10 to 29), so
  // a hit could only come from the hidden element.
  Bo_ns::TObjectsList hits;
  view->CollectControlsAtPoint(TTFTPoint{35, 35}, &hits);
  EXPECT_EQ(hits.Count(), 0u);
  // Group 255 shows every element.
  global->SetPropertyUInt32(L"TFTPreviewGroup", 255);
  // A mask of 0 has no bit in common with the filter. The point query follows the new group
  // without a rebuild being asked for here, and the list was empty before, so the count of 1 comes
  // from this call.
  EXPECT_EQ(view->GetDisplayGroupMask(), 0u);
  view->CollectControlsAtPoint(TTFTPoint{35, 35}, &hits);
  EXPECT_EQ(hits.Count(), 1u);
}

TEST(TFTViewLayout, SelectionHitCountAndFreeAreas) {
  TLayoutEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = LayoutView(s.AddSampleDevice());
  TTFTControl* a = Place(view, 10, 10, 20, 20);
  TTFTControl* b = Place(view, 50, 10, 20, 20);
  ASSERT_TRUE(a && b);
  Bo_ns::TObjectsList selection;
  // Drawn from bottom right to top left: normalised.
  EXPECT_TRUE(view->UpdateSelection(TTFTRect{40, 40, 5, 5}, &selection, false));
  ASSERT_EQ(selection.Count(), 1u);
  EXPECT_EQ(static_cast<std::uint32_t>(selection.GetItem(0).GetValue()), a->GetID());
  // The same area drawn the other way picks the same element. The result tells whether the
  // selection changed, so it is false although an element was found.
  EXPECT_FALSE(view->UpdateSelection(TTFTRect{5, 5, 40, 40}, &selection, false));
  // Only b (50 to 69) lies in this rectangle, and a must be out of the list afterwards.
  EXPECT_TRUE(view->UpdateSelection(TTFTRect{45, 5, 80, 40}, &selection, true));
  ASSERT_EQ(selection.Count(), 1u);
  EXPECT_EQ(static_cast<std::uint32_t>(selection.GetItem(0).GetValue()), b->GetID());

  ITFTControl* hit = nullptr;
  // The pointer is filled only when exactly one element is hit; with two it stays null, so the
  // caller cannot take one of several by mistake. In the next call the rectangle covers just a
  // corner of a, which is enough for a hit.
  EXPECT_EQ(view->CountControlsHit(TTFTRect{0, 0, 100, 100}, &hit), 2u);
  EXPECT_EQ(hit, nullptr);
  EXPECT_EQ(view->CountControlsHit(TTFTRect{0, 0, 15, 15}, &hit), 1u);
  EXPECT_EQ(hit, a);

  struct Case {
    TTFTRect rect;
    bool free;
    TTFTRect after;
  };
  // IsAreaFree may trim the rectangle it is given, so each case also holds the expected rectangle.
  // In the second case a covers columns 10 to 29, so the left edge moves from 20 to 30 and what
  // remains is free. When nothing remains, the rectangle collapses onto its top left corner; one
  // that encloses a is refused unchanged.
  const Case cases[] = {
      {{30, 10, 50, 30}, true, {30, 10, 50, 30}},   // between the two, touching both
      {{20, 10, 40, 30}, true, {30, 10, 40, 30}},   // a's right half taken off
      {{12, 12, 20, 20}, false, {12, 12, 12, 12}},  // inside a: nothing left
      {{0, 0, 40, 40}, false, {0, 0, 40, 40}},      // a's corners inside
      {{10, 10, 30, 30}, false, {10, 10, 10, 10}},  // a itself: nothing left
  };
  for (const Case& c : cases) {
    TTFTRect rect = c.rect;
    EXPECT_EQ(view->IsAreaFree(rect, nullptr), c.free) << c.rect.left << "," << c.rect.top;
    EXPECT_EQ(rect, c.after) << c.rect.left << "," << c.rect.top;
  }
  // The element passed as second argument does not block the area, otherwise an element could
  // never be put back on its own cells.
  TTFTRect own{10, 10, 30, 30};
  EXPECT_TRUE(view->IsAreaFree(own, a));
}

TEST(TFTViewLayout, FitRectMovesIntoTheViewAndAnswersTheFirstPassUnlessTheAreaIsChecked) {
  TLayoutEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = LayoutView(s.AddSampleDevice());
  TTFTControl* element = Place(view, 100, 100, 20, 60);
  ASSERT_NE(element, nullptr);
  Bo_ns::IBlockObject* type = element->GetElemTypeDef();  // 5..250 each way
  ASSERT_NE(type, nullptr);
  // The 8 x 8 rectangle is moved, not cut: 3 to the right and 2 down. Without the area check the
  // answer is false because the first pass had to change something; with it, the answer says
  // whether the fitted area is free.
  TTFTRect rect{-3, -2, 5, 6};
  EXPECT_FALSE(FitRect(view, nullptr, rect, type, false));
  EXPECT_EQ(rect, (TTFTRect{0, 0, 8, 8}));
  rect = TTFTRect{-3, -2, 5, 6};
  EXPECT_TRUE(FitRect(view, nullptr, rect, type, true));
  EXPECT_EQ(rect, (TTFTRect{0, 0, 8, 8}));
  // Here the size gives way: the right edge is cut from 260 to 250 and the height of 2 grows to
  // the type's minimum of 5, while the left edge stays at 240.
  rect = TTFTRect{240, 0, 260, 2};
  EXPECT_FALSE(FitRect(view, nullptr, rect, type, false));
  EXPECT_EQ(rect, (TTFTRect{240, 0, 250, 5}));
  // Over the element: fitted, but the area is taken.
  rect = TTFTRect{90, 90, 130, 130};
  EXPECT_FALSE(FitRect(view, nullptr, rect, type, true));
  rect = TTFTRect{90, 90, 130, 130};
  // The only element in the way is the one being fitted, so the same area now counts as free. The
  // rectangle was set again first because FitRect changes its argument.
  EXPECT_TRUE(FitRect(view, element, rect, type, true));
}

TEST(TFTViewLayout, TheDropTestByAction) {
  TLayoutEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = LayoutView(s.AddSampleDevice());
  TTFTControl* element = Place(view, 100, 100, 20, 60);
  TTFTControl* button = dynamic_cast<TTFTControl*>(
      view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1));
  ASSERT_TRUE(element && button);
  view->RebuildCellMap();
  TSource newElement(2, element->GetElemTypeDef());
  TSource moved(1, nullptr);
  struct Case {
    std::int32_t action;
    ITFTControl* element;
    ITFTDragSource* source;
    TTFTRect rect;
    bool result;
  };
  // The limits to note: a left edge of -1 is refused, a right edge of 250 passes and 251 does not,
  // and a rectangle from 250 to 250 has no width and is refused. Action 6 depends on the source as
  // well: the same free area is refused for the moved element and accepted for a new one.
  const Case cases[] = {
      {1, element, &moved, {100, 100, 120, 160}, true},
      {1, nullptr, &newElement, {50, 50, 70, 70}, true},
      {4, element, &moved, {-1, 100, 19, 160}, false},
      {4, element, &moved, {10, 100, 30, 160}, true},
      {5, element, &moved, {10, 100, 30, 160}, true},
      {6, nullptr, &moved, {50, 50, 70, 70}, false},         // only new elements
      {6, nullptr, &newElement, {5, 5, 25, 15}, true},       // onto a button
      {6, nullptr, &newElement, {50, 50, 70, 70}, true},     // onto free space
      {7, element, &moved, {0, 0, 250, 250}, true},
      {8, element, &moved, {10, 10, 251, 20}, false},
      {8, element, &moved, {250, 10, 250, 20}, false},
      {2, element, &moved, {10, 10, 20, 20}, false},
  };
  for (const Case& c : cases) {
    TTFTRect rect = c.rect;
    EXPECT_EQ(TestAction(view, c.element, c.source, c.action, rect, true), c.result)
        << "action " << c.action << " at " << c.rect.left << "," << c.rect.top;
  }
  // Without a view the answer is false, even for an action and rectangle that look harmless.
  TTFTRect rect{0, 0, 10, 10};
  EXPECT_FALSE(TestAction(nullptr, element, &moved, 5, rect, false));
}

TEST(TFTViewLayout, TheRescaleCheckIsCachedPerArgumentsUntilTheNextRebuild) {
  TLayoutEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = LayoutView(s.AddSampleDevice());
  ASSERT_NE(Place(view, 10, 10, 20, 20), nullptr);
  view->RebuildCellMap();
  bool fits = true, sizes = true;
  view->CanRescaleControls(10, 20, 30, 40, fits, sizes);
  // Both flags are passed by reference and may come back false, so they are set to true again
  // before each call.
  fits = sizes = true;
  // One differing argument makes a second cache entry, while the repeated first call below finds
  // its entry and adds none.
  view->CanRescaleControls(1, 20, 30, 40, fits, sizes);
  EXPECT_EQ(view->GetCheckCacheSize(), 2u);
  fits = sizes = true;
  view->CanRescaleControls(10, 20, 30, 40, fits, sizes);
  EXPECT_EQ(view->GetCheckCacheSize(), 2u);
  // The cached answers belong to the element layout they were worked out for, so the rebuild must
  // empty the cache.
  view->RebuildCellMap();
  EXPECT_EQ(view->GetCheckCacheSize(), 0u);
}

TEST(TFTViewLayout, RescalingFromAWidthOrHeightOfZeroChangesNothing) {
  TLayoutEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = LayoutView(s.AddSampleDevice());
  TTFTControl* element = Place(view, 10, 10, 20, 20);
  ASSERT_NE(element, nullptr);
  bool fits = true, sizes = true;
  // The arguments are old width, new width, old height and new height. The old sizes are the
  // divisors of the scaling, so a zero there has to be turned away before any element is touched.
  EXPECT_FALSE(view->CanRescaleControls(0, 200, 100, 200, fits, sizes));
  EXPECT_FALSE(fits);
  fits = sizes = true;
  EXPECT_FALSE(view->CanRescaleControls(100, 200, 0, 200, fits, sizes));
  EXPECT_FALSE(view->RescaleControls(0, 200, 100, 200, true, true));
  EXPECT_EQ(element->GetRect(2), (TTFTRect{10, 10, 30, 30}));
  // From a real size the elements follow.
  EXPECT_TRUE(view->RescaleControls(100, 200, 100, 200, true, true));
  EXPECT_EQ(element->GetRect(2), (TTFTRect{20, 20, 60, 60}));
}

// Filling a view holds the map's rebuild back to the end of each addition; the map and levels
// it leaves are those of a rebuild from scratch, and an edit outside a fill shows at once.
TEST(TFTViewLayout, AViewFilledWithElementsHasTheMapAndLevelsOfAFullRebuild) {
  TLayoutEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = LayoutView(s.AddSampleDevice());
  TTFTControl* a = Place(view, 10, 10, 20, 20);
  TTFTControl* b = Place(view, 20, 20, 20, 20);
  TTFTControl* c = Place(view, 25, 25, 10, 10);
  ASSERT_TRUE(a && b && c);
  // The cells are copied out because the pointer leads into the view's own map, which the rebuild
  // below works on; comparing the pointer with itself later would prove nothing.
  const std::uint16_t* filled = view->GetCellMap(false);
  const std::vector<std::uint16_t> afterFill(filled, filled + TFT_CELLS * TFT_CELLS);
  // b overlaps a, and c (25 to 34) overlaps both, so the levels rise by one with each addition.
  const std::uint32_t levels[] = {a->GetPropertyUInt32(L"ZLevel"), b->GetPropertyUInt32(L"ZLevel"),
                                  c->GetPropertyUInt32(L"ZLevel")};
  EXPECT_EQ(levels[0], 0u);
  EXPECT_EQ(levels[1], 1u);
  EXPECT_EQ(levels[2], 2u);
  view->RebuildCellMap();
  const std::uint16_t* rebuilt = view->GetCellMap(false);
  EXPECT_TRUE(std::equal(afterFill.begin(), afterFill.end(), rebuilt));
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{27, 27}), c);
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{21, 21}), b);
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{11, 11}), a);
  // Moved off the others, c lies on the ground and its old cells show b.
  c->SetPropertyUInt8(L"Left", 100);
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{27, 27}), b);
  EXPECT_EQ(view->GetControlAtCell(TTFTPoint{101, 27}), c);
  EXPECT_EQ(c->GetPropertyUInt32(L"ZLevel"), 0u);
}

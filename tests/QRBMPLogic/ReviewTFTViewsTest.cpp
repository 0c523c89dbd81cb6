// The TFT views and view elements controllers on a device of the built-in sample database: the
// 4:3 and 16:10 formats as one undone step, the neighbour search across the arrow's line, arrow
// keys at the edges of the area, reorder and fit messages, element types of the selection and
// the view an element belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/MPLogicTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPLogic/CtrlTFTViewElems.h"
#include "QRBMPLogic/CtrlTFTViews.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

struct ReviewTFTScope {
  ReviewTFTScope() {
    Qrb_ctrls::RegisterControlTypes();
    RegisterModelParamTypes();
    device = app.AddNetDevice();
    scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    if (!scheme) return;
    views = Make<TEditControllerTFTViews>(scheme->GetViews()->GetBlockObject());
    Bo_ns::TUndoManager* undo = app.Undo();
    undo->BeginEdit();
    view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
    undo->EndEdit(L"Review view");
    views->UpdateObjectsList();
    elems = Make<TEditControllerTFTViewElems>(view ? view->AsMPO()->AsBO() : nullptr);
  }
  template <class T>
  std::unique_ptr<T> Make(Bo_ns::IBlockObject* context) {
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  Mpd_ns::ITFTControl* Add(Mpd_ns::TTFTRect rect, std::uint16_t type = Mpd_ns::TFT_ELEM_BUTTON) {
    app.Undo()->BeginEdit();
    Mpd_ns::ITFTControl* element = view->AddControl(type, rect, -1);
    app.Undo()->EndEdit(L"Review element");
    elems->UpdateObjectsList();
    return element;
  }
  Bo_ns::IQRBEditObject* Edit(Mpd_ns::ITFTControl* element) { return element->AsMPObject()->AsEO(); }
  void SelectOnly(std::initializer_list<Mpd_ns::ITFTControl*> elements) {
    elems->ClearSelection(true);
    for (Mpd_ns::ITFTControl* element : elements) elems->Select(Edit(element), true);
  }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  bool Run(TQRBEditControllerBase& controller, std::uint32_t action) {
    TQRBECAction* record = controller.GetActionList()->Find(action);
    if (!record || !controller.IsActionEnabled(action)) return false;
    record->Execute();
    return true;
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TTFTScheme* scheme = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerTFTViews> views;
  Mpd_ns::TTFTView* view = nullptr;
  std::unique_ptr<TEditControllerTFTViewElems> elems;
};

}  // namespace

// Both formats scale only the vertical values, by 5/4 and by 4/5, as one step that one undo takes
// back entirely; two selected views disable both.
TEST(ReviewTFTViewScale, BothFormatsScaleVerticallyInOneUndoneStep) {
  struct Case {
    std::uint32_t action;
    Mpd_ns::TTFTRect before;
    Mpd_ns::TTFTRect after;
  };
  const Case cases[] = {
      {122, {40, 40, 80, 80}, {40, 50, 80, 100}},
      {123, {40, 40, 80, 80}, {40, 32, 80, 64}},
  };
  for (const Case& c : cases) {
    ReviewTFTScope s;
    ASSERT_NE(s.view, nullptr);
    Mpd_ns::ITFTControl* element = s.Add(c.before);
    Mpd_ns::ITFTControl* other = s.Add(Mpd_ns::TTFTRect{100, 100, 120, 120});
    ASSERT_TRUE(element && other);
    s.views->ClearSelection(true);
    ASSERT_TRUE(s.views->Select(s.view->AsMPO()->AsEO(), true));
    const std::wstring stepBefore = s.LastStep();
    ASSERT_TRUE(s.Run(*s.views, c.action)) << c.action << " enabled for one view";
    EXPECT_EQ(element->GetRect(2), c.after) << c.action;
    EXPECT_EQ(other->GetRect(2).left, 100) << c.action << " horizontal values stay";
    EXPECT_EQ(s.LastStep(), L"Change View scale") << c.action;
    s.app.Undo()->Undo();
    EXPECT_EQ(element->GetRect(2), c.before) << c.action << " one undo takes the whole scale back";
    EXPECT_EQ(other->GetRect(2), (Mpd_ns::TTFTRect{100, 100, 120, 120})) << c.action;
    EXPECT_EQ(s.LastStep(), stepBefore) << c.action;

    // A second selected view disables both formats.
    s.app.Undo()->BeginEdit();
    auto* second = dynamic_cast<Mpd_ns::TTFTView*>(s.scheme->AddView());
    s.app.Undo()->EndEdit(L"Review view 2");
    ASSERT_NE(second, nullptr);
    s.views->UpdateObjectsList();
    s.views->ClearSelection(true);
    s.views->Select(s.view->AsMPO()->AsEO(), true);
    s.views->Select(second->AsMPO()->AsEO(), true);
    ASSERT_EQ(s.views->GetSelectedCount(), 2u);
    EXPECT_FALSE(s.views->IsActionEnabled(122));
    EXPECT_FALSE(s.views->IsActionEnabled(123));
  }
}

// The views list maps an element to the view that holds it.
TEST(ReviewTFTViewContains, AnElementStandsForItsView) {
  ReviewTFTScope s;
  ASSERT_NE(s.view, nullptr);
  Mpd_ns::ITFTControl* element = s.Add(Mpd_ns::TTFTRect{10, 10, 30, 20});
  ASSERT_NE(element, nullptr);
  Bo_ns::IQRBEditObject* object = s.Edit(element);
  EXPECT_TRUE(s.views->ContainsObject(object));
  EXPECT_EQ(object, s.view->AsMPO()->AsEO());
  object = s.view->AsMPO()->AsEO();
  EXPECT_TRUE(s.views->ContainsObject(object));
  EXPECT_EQ(object, s.view->AsMPO()->AsEO());
  // The element list keeps an element and refuses its view.
  object = s.Edit(element);
  EXPECT_TRUE(s.elems->ContainsObject(object));
  EXPECT_EQ(object, s.Edit(element));
  object = s.view->AsMPO()->AsEO();
  EXPECT_FALSE(s.elems->ContainsObject(object));
  EXPECT_EQ(object, nullptr);
}

// The arrow alone finds an element that lies beside the arrow's line (lateral search), in every
// direction; with nothing there the selection stays, and the empty search is quick.
TEST(ReviewTFTNeighbourSearch, FindsElementsBesideTheLineAndKeepsTheSelectionWhenNothingIsThere) {
  ReviewTFTScope s;
  ASSERT_NE(s.view, nullptr);
  Mpd_ns::ITFTControl* start = s.Add(Mpd_ns::TTFTRect{100, 100, 140, 120});  // centre (120, 110)
  Mpd_ns::ITFTControl* left = s.Add(Mpd_ns::TTFTRect{10, 150, 40, 170});     // left, 40 below the line
  Mpd_ns::ITFTControl* up = s.Add(Mpd_ns::TTFTRect{180, 10, 210, 30});       // above, 60 to the right
  ASSERT_TRUE(start && left && up);

  struct Case {
    std::uint16_t key;
    Mpd_ns::ITFTControl* found;
  };
  const Case cases[] = {{kTFTKeyLeft, left}, {kTFTKeyUp, up}};
  for (const Case& c : cases) {
    s.SelectOnly({start});
    EXPECT_TRUE(s.elems->SelectElementInDirection(c.key)) << c.key;
    EXPECT_EQ(s.elems->GetSelectedCount(), 1u) << c.key;
    EXPECT_EQ(s.elems->GetFirstSelected(), s.Edit(c.found)) << c.key;
  }

  // From the element on the left, Left has nothing: the selection stays and the search is quick.
  s.SelectOnly({left});
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(s.elems->SelectElementInDirection(kTFTKeyLeft));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  EXPECT_EQ(s.elems->GetSelectedCount(), 1u);
  EXPECT_EQ(s.elems->GetFirstSelected(), s.Edit(left));
  EXPECT_LT(took.count(), 200) << "an empty search does not probe millions of points";
}

// Arrow keys with Ctrl and Shift at the edges of the 250 x 250 area do nothing and record no step;
// two selected elements move only together.
TEST(ReviewTFTKeyboardEdges, MovesAndResizesStopAtTheAreaAndRecordNothing) {
  ReviewTFTScope s;
  ASSERT_NE(s.view, nullptr);
  Mpd_ns::ITFTControl* atLeft = s.Add(Mpd_ns::TTFTRect{0, 50, 20, 60});
  Mpd_ns::ITFTControl* atRight = s.Add(Mpd_ns::TTFTRect{230, 50, 250, 60});
  Mpd_ns::ITFTControl* atBottom = s.Add(Mpd_ns::TTFTRect{100, 240, 120, 250});
  Mpd_ns::ITFTControl* free = s.Add(Mpd_ns::TTFTRect{100, 100, 120, 110});
  ASSERT_TRUE(atLeft && atRight && atBottom && free);
  const std::wstring stepBefore = s.LastStep();

  s.SelectOnly({atLeft});
  EXPECT_FALSE(s.elems->MoveSelectedElements(kTFTKeyLeft));
  EXPECT_EQ(atLeft->GetRect(2), (Mpd_ns::TTFTRect{0, 50, 20, 60}));
  s.SelectOnly({atRight});
  EXPECT_FALSE(s.elems->ResizeSelectedElements(kTFTKeyRight));
  EXPECT_FALSE(s.elems->MoveSelectedElements(kTFTKeyRight));
  EXPECT_EQ(atRight->GetRect(2), (Mpd_ns::TTFTRect{230, 50, 250, 60}));
  s.SelectOnly({free, atBottom});
  EXPECT_FALSE(s.elems->MoveSelectedElements(kTFTKeyDown));
  EXPECT_FALSE(s.elems->ResizeSelectedElements(kTFTKeyDown));
  EXPECT_EQ(free->GetRect(2), (Mpd_ns::TTFTRect{100, 100, 120, 110})) << "neither moves";
  EXPECT_EQ(atBottom->GetRect(2), (Mpd_ns::TTFTRect{100, 240, 120, 250}));
  EXPECT_EQ(s.LastStep(), stepBefore) << "refused keys record no step";

  // Both move up together as one step; one undo takes both back.
  EXPECT_TRUE(s.elems->MoveSelectedElements(kTFTKeyUp));
  EXPECT_EQ(free->GetRect(2), (Mpd_ns::TTFTRect{100, 99, 120, 109}));
  EXPECT_EQ(atBottom->GetRect(2), (Mpd_ns::TTFTRect{100, 239, 120, 249}));
  EXPECT_EQ(s.LastStep(), L"Move TFT View Element");
  s.app.Undo()->Undo();
  EXPECT_EQ(free->GetRect(2), (Mpd_ns::TTFTRect{100, 100, 120, 110}));
  EXPECT_EQ(atBottom->GetRect(2), (Mpd_ns::TTFTRect{100, 240, 120, 250}));
  // Shift+Left shrinks from the right and bottom edge side.
  s.SelectOnly({free});
  EXPECT_TRUE(s.elems->ResizeSelectedElements(kTFTKeyLeft));
  EXPECT_EQ(free->GetRect(2), (Mpd_ns::TTFTRect{100, 100, 119, 110}));
  EXPECT_EQ(s.LastStep(), L"Resize TFT View Element");
}

// The reorder message: mode 0 moves to the end ("Index" not 0) or to the beginning, mode 1 by
// "Index" rows clamped at 0; another mode fails and changes nothing.
TEST(ReviewTFTReorder, ModesAndIndexesOfTheReorderMessage) {
  struct Case {
    std::uint32_t from;
    Platform::WParam mode;
    Platform::LParam index;
    std::int32_t result;
    std::uint32_t to;
  };
  const Case cases[] = {
      {1, 0, 1, 1, 3},   // to the end
      {2, 0, 0, 1, 0},   // to the beginning
      {0, 1, 2, 1, 2},   // two rows down
      {2, 1, -5, 1, 0},  // clamped at 0
      {1, 2, 0, 0, 1},   // another mode: nothing
  };
  for (const Case& c : cases) {
    ReviewTFTScope s;
    ASSERT_NE(s.view, nullptr);
    std::vector<Mpd_ns::ITFTControl*> made;
    for (std::int32_t i = 0; i < 4; ++i) made.push_back(s.Add(Mpd_ns::TTFTRect{i * 40, 0, i * 40 + 20, 10}));
    s.SelectOnly({made[c.from]});
    EXPECT_EQ(s.elems->HandleECMsg(kMsgTFTElemsReorder, c.mode, c.index), c.result)
        << "from " << c.from << " mode " << c.mode << " index " << c.index;
    EXPECT_EQ(s.view->GetControls()->GetByIndex(c.to), made[c.from]->AsMPObject()->AsBO())
        << "from " << c.from << " mode " << c.mode << " index " << c.index;
  }
}

// The fit message sets width and height to the container type's, cut at 250 - Left and 250 - Top;
// "CONTAINERSIZEINFO" reads the type's size, "-" without a type.
TEST(ReviewTFTFitToContainer, WidthAndHeightTakeTheTypeCutAtTheArea) {
  ReviewTFTScope s;
  ASSERT_NE(s.view, nullptr);
  s.app.Undo()->BeginEdit();
  auto* type = dynamic_cast<Mpd_ns::TTFTContainerType*>(s.scheme->FindOrAddContainerType(1, Mpd_ns::TCIT_FADER, true));
  if (type) {
    type->SetPropertyUInt32(L"Width", 100);
    type->SetPropertyUInt32(L"Height", 30);
  }
  s.app.Undo()->EndEdit(L"Review type");
  ASSERT_NE(type, nullptr);
  const std::int32_t typeWidth = static_cast<std::int32_t>(type->GetPropertyUInt32(L"Width"));
  const std::int32_t typeHeight = static_cast<std::int32_t>(type->GetPropertyUInt32(L"Height"));
  ASSERT_GT(typeWidth, 60);
  ASSERT_GT(typeHeight, 20);

  Mpd_ns::ITFTControl* none = s.Add(Mpd_ns::TTFTRect{0, 0, 10, 10});
  const std::uint16_t box = Mpd_ns::TFT_ELEM_CONTAINER;
  Mpd_ns::ITFTControl* nearRight = s.Add(Mpd_ns::TTFTRect{200, 20, 210, 30}, box);   // 250 - 200 = 50
  Mpd_ns::ITFTControl* inside = s.Add(Mpd_ns::TTFTRect{10, 60, 20, 70}, box);        // the type's own size
  Mpd_ns::ITFTControl* nearBottom = s.Add(Mpd_ns::TTFTRect{10, 240, 20, 245}, box);  // 250 - 240 = 10
  ASSERT_TRUE(none && nearRight && inside && nearBottom);
  s.app.Undo()->BeginEdit();
  for (Mpd_ns::ITFTControl* element : {nearRight, inside, nearBottom})
    element->AsMPObject()->AsPM()->SetPropertyUInt32(L"ContainerTypeID", type->GetID());
  s.app.Undo()->EndEdit(L"Review types");
  ASSERT_EQ(nearRight->AsMPObject()->AsPM()->GetPropertyUInt32(L"ContainerTypeID"), type->GetID());
  auto* modelSide = dynamic_cast<Mpd_ns::TTFTControl*>(nearRight);
  ASSERT_TRUE(modelSide && modelSide->GetChosenContainerType()) << "the view model sees the element's type";
  ASSERT_EQ(s.elems->GetElementAt(nullptr, 1), s.Edit(nearRight)) << "row 1 is the element near the right edge";

  EXPECT_EQ(s.elems->GetElementPropertyText(0, L"CONTAINERSIZEINFO"), L"-");
  const std::wstring size = std::to_wstring(typeWidth) + L" x " + std::to_wstring(typeHeight);
  EXPECT_EQ(s.elems->GetElementPropertyText(1, L"ContainerSizeInfo"), size) << "the element has the type";

  s.SelectOnly({none, nearRight, inside, nearBottom});
  s.elems->HandleECMsg(kMsgTFTElemsFit, 0, 0);
  auto extent = [](Mpd_ns::ITFTControl* element) {
    const Mpd_ns::TTFTRect r = element->GetRect(2);
    return std::make_pair(r.Width(), r.Height());
  };
  EXPECT_EQ(extent(none), std::make_pair(10, 10)) << "no type: unchanged";
  EXPECT_EQ(extent(nearRight), std::make_pair(std::min(typeWidth, 50), std::min(typeHeight, 230)));
  EXPECT_EQ(extent(inside), std::make_pair(std::min(typeWidth, 240), std::min(typeHeight, 190)));
  EXPECT_EQ(extent(nearBottom), std::make_pair(std::min(typeWidth, 240), std::min(typeHeight, 10)));
}

// The element types of the selection, each once; a second call on the same list appends nothing.
TEST(ReviewTFTSelectedTypes, EachTypeOfTheSelectionOnce) {
  ReviewTFTScope s;
  ASSERT_NE(s.view, nullptr);
  Mpd_ns::ITFTControl* a = s.Add(Mpd_ns::TTFTRect{0, 0, 20, 10});
  Mpd_ns::ITFTControl* b = s.Add(Mpd_ns::TTFTRect{30, 0, 50, 10});
  Mpd_ns::ITFTControl* c = s.Add(Mpd_ns::TTFTRect{0, 100, 40, 140}, Mpd_ns::TFT_ELEM_PICTURE);
  ASSERT_TRUE(a && b && c);
  ASSERT_NE(a->GetElemType(), c->GetElemType());
  Bo_ns::TObjectsList list;
  s.SelectOnly({a});
  EXPECT_EQ(s.elems->GetSelectedElementTypes(&list), 1u);
  EXPECT_EQ(list.Count(), 1u);
  s.SelectOnly({a, b, c});
  EXPECT_EQ(s.elems->GetSelectedElementTypes(&list), 1u) << "only the picture's type is new";
  EXPECT_EQ(list.Count(), 2u);
  Bo_ns::TObjectsList fresh;
  EXPECT_EQ(s.elems->GetSelectedElementTypes(&fresh), 2u);
  // Start of a designer drag needs a selection.
  EXPECT_TRUE(s.elems->CanStartDragTFT());
  s.elems->ClearSelection(true);
  EXPECT_FALSE(s.elems->CanStartDragTFT());
}

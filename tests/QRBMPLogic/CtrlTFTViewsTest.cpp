// The TFT views of a device of the built-in sample database and the elements of one view: views
// listed by type, added within the limit, pasted by the type and intention rules, scaled to 4:3
// and 16:10 in one step and made the default fader view of a mixer; elements placed, moved and
// resized by the designer's drags and the arrow keys, logic signals and key functions dropped
// from other controls, the neighbour in a direction selected, pasted highest index first,
// reordered and fitted to their container type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/MPLogicTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBTFTCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPLogic/CtrlTFTViewElems.h"
#include "QRBMPLogic/CtrlTFTViews.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Shared set-up for the tests: each one builds its own scope, so no view, clipboard entry or undo
// step carries over. The constructor does not fail by itself when the device or its scheme is
// missing; it leaves scheme null, which is why the tests assert on scheme before they call AddView
// or AddType, both of which dereference it.
struct TFTViewsScope {
  TFTViewsScope() {
    Qrb_ctrls::RegisterControlTypes();
    RegisterModelParamTypes();
    device = app.AddNetDevice();
    // Stays null both when no device was made and when the device's scheme is of another class, so
    // one check on scheme covers both cases.
    scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    // A missing scheme gives the controller a null context, so the constructor still finishes and
    // the test's own assertion reports the problem.
    views = Make<TEditControllerTFTViews>(scheme ? scheme->GetViews()->GetBlockObject() : nullptr);
  }
  template <class T>
  std::unique_ptr<T> Make(Bo_ns::IBlockObject* context) {
    // Every controller made here gets the same clipboard and the same undo manager. That is what
    // lets a test copy in one controller and paste in another, and count the steps of all of them
    // in one place.
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // Adds a view past the controller's own actions. The default 255 means "leave the type as the
  // scheme made it", which gives a free view; another value is written as the view type.
  Mpd_ns::TTFTView* AddView(std::uint8_t type = 255) {
    Bo_ns::TUndoManager* undo = app.Undo();
    undo->BeginEdit();
    auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
    // Set before EndEdit, so creating the view and giving it its type form one undo step.
    if (view && type != 255) view->SetPropertyUInt32(L"viewtype", type);
    undo->EndEdit(L"Add view");
    // The view was added behind the controller's back, so its list is refreshed by hand. Other
    // controllers, such as one made for a container type, are not refreshed here; a test that
    // needs their rows must call UpdateObjectsList on them.
    views->UpdateObjectsList();
    return view;
  }
  Mpd_ns::TTFTContainerType* AddType(std::uint8_t intention) {
    Bo_ns::TUndoManager* undo = app.Undo();
    undo->BeginEdit();
    // The result is null if the scheme returns a container type of another class, so callers
    // assert on it before they use its ID.
    auto* type = dynamic_cast<Mpd_ns::TTFTContainerType*>(scheme->FindOrAddContainerType(1, intention, true));
    undo->EndEdit(L"Add type");
    return type;
  }
  // Passes null through, so a view that could not be made reaches Make as a null context and does
  // not crash here.
  Bo_ns::IBlockObject* Block(Mpd_ns::ITFTView* view) { return view ? view->AsMPO()->AsBO() : nullptr; }
  Bo_ns::IQRBEditObject* Edit(Mpd_ns::ITFTView* view) { return view ? view->AsMPO()->AsEO() : nullptr; }
  // The rows the list shows.
  std::uint32_t Rows(TQRBEditControllerBase& controller) {
    // Counts the rows that pass CanShowElement and not the size of the root list. The two can
    // differ: with one free view and one fader view in the scheme, the free list shows 1 while the
    // scheme holds 2.
    Bo_ns::TObjectsList* rows = controller.GetRootList();
    std::uint32_t shown = 0;
    for (std::uint32_t i = 0; rows && i < rows->Count(); ++i)
      if (controller.CanShowElement(controller.GetElementAt(nullptr, i))) ++shown;
    return shown;
  }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    // An empty undo list gives an empty string, so a comparison with a step name fails cleanly and
    // dereferences no null step.
    return step ? step->GetName() : std::wstring();
  }
  // Executes an action through its record in the action list, after the same enabled check a user
  // would meet. False means the action is unknown or disabled; true says only that Execute was
  // called, so tests check the effect separately.
  bool Run(TQRBEditControllerBase& controller, std::uint32_t action) {
    TQRBECAction* record = controller.GetActionList()->Find(action);
    if (!record || !controller.IsActionEnabled(action)) return false;
    record->Execute();
    return true;
  }

  // Declared first, hence destroyed last: the controllers hold the undo manager of app and the
  // address of clipboard, and both must outlive them. Keep this order when adding members.
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TTFTScheme* scheme = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerTFTViews> views;
};

}  // namespace

TEST(CtrlTFTViews, TheFactoryMakesBothKindsAndTheActionsStandInTheirOrder) {
  TFTViewsScope s;
  ASSERT_NE(s.scheme, nullptr);
  TMPCtrlFactory factory;
  for (std::uint32_t kind : {0x1120024u, 0x1120025u}) {
    IQRBEditController* made = factory.CreateControllerByKind(nullptr, kind, nullptr);
    ASSERT_NE(made, nullptr) << std::hex << kind;
    EXPECT_EQ(made->GetControllerTypeID(), kind);
    // The factory hands over a raw pointer that the test has to free. It is converted from the
    // interface to the controller base class first, and the delete goes through that class.
    delete dynamic_cast<TQRBEditControllerBase*>(made);
  }
  TQRBECActionList* records = s.views->GetActionList();
  std::vector<std::wstring> names;
  // At() goes by position in the list while Find() goes by action number, so this loop checks the
  // order and the Find calls below check the numbering.
  for (std::size_t i = 0; i < records->Count(); ++i) names.push_back(records->At(i)->Name);
  ASSERT_EQ(names.size(), 25u);
  EXPECT_EQ(names[0], L"ECA_ADDFADER");
  EXPECT_EQ(names[1], L"ECA_ADDMASTERFULL");
  EXPECT_EQ(names[2], L"ECA_SET_TO_POOL1");
  // Positions 2 to 16 hold the fifteen pool actions, which answer to the numbers 106 to 120 in the
  // pool test.
  EXPECT_EQ(names[16], L"ECA_SET_TO_POOL15");
  EXPECT_EQ(names[17], L"ECA_TFTSCALEUP");
  EXPECT_EQ(names[19], L"ECA_DEL");
  EXPECT_EQ(names[24], L"ECA_SortDESC");
  EXPECT_EQ(records->Find(122)->Caption, L"4:3 Format");
  EXPECT_EQ(records->Find(123)->Caption, L"16:10 Format");
  EXPECT_EQ(records->Find(100)->Caption, L"Add Fader View");
  EXPECT_EQ(s.views->GetElementTypeName(), L"TFT View");

  // Made without a view: the action list has to be complete even when the context is null.
  auto elems = s.Make<TEditControllerTFTViewElems>(nullptr);
  records = elems->GetActionList();
  names.clear();
  for (std::size_t i = 0; i < records->Count(); ++i) names.push_back(records->At(i)->Name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"ECA_DEL", L"ECA_CUT", L"ECA_COPY", L"ECA_PASTE", L"ECA_ZOOMIN",
                                               L"ECA_ZOOMOUT", L"ECA_ZOOMORG", L"ECA_CHK_CONTRLR_CLICKORDERON"}));
  EXPECT_NE(elems->GetInterface(IID_IQRBLogicTreeDest), nullptr);
}

TEST(CtrlTFTViews, AddViewAndAddFaderViewAreListedCountedAndStopAtTheLimit) {
  TFTViewsScope s;
  ASSERT_NE(s.scheme, nullptr);
  const std::uint32_t limit = s.views->GetViewLimit();
  // The test makes two views before it fills the scheme up to the limit, so a limit of 2 or less
  // would leave nothing to check in between.
  ASSERT_GT(limit, 2u);
  EXPECT_EQ(s.Rows(*s.views), 0u);
  ASSERT_TRUE(s.Run(*s.views, 103));
  EXPECT_EQ(s.LastStep(), L"Add TFT View");
  ASSERT_EQ(s.Rows(*s.views), 1u);
  auto* first = dynamic_cast<Mpd_ns::ITFTView*>(s.views->GetElementAt(nullptr, 0));
  ASSERT_NE(first, nullptr);
  // A view added from the scheme's own list gets no container type, and 255 stands for that.
  EXPECT_EQ(first->GetViewType(), 255);
  EXPECT_EQ(s.views->GetElementText(s.Edit(first), 0), L"1");
  EXPECT_EQ(s.views->GetElementText(s.Edit(first), 2), L"") << "GroupID 0 is empty";

  // Add Fader View on the views of a fader container type: a fader view of that type.
  Mpd_ns::TTFTContainerType* fader = s.AddType(Mpd_ns::TCIT_FADER);
  ASSERT_NE(fader, nullptr);
  // The context is a container type here and not the scheme's view list. The controller takes its
  // view type from the ID of that context, so what it adds belongs to that type.
  auto strips = s.Make<TEditControllerTFTViews>(fader);
  EXPECT_EQ(strips->GetViewType(), static_cast<std::uint8_t>(fader->GetID()));
  ASSERT_TRUE(s.Run(*strips, 100));
  ASSERT_EQ(s.Rows(*strips), 1u);
  // Index 1, because the new strip is appended behind the free view in the one list that holds the
  // views of all types.
  auto* strip = dynamic_cast<Mpd_ns::ITFTView*>(s.scheme->GetViews()->GetByIndex(1));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetViewType(), fader->GetID());
  EXPECT_EQ(strip->GetViewTypeIntention(), Mpd_ns::TCIT_FADER);
  // The strip was added through the other controller, so this one is refreshed before its rows are
  // counted; otherwise the count of 1 could simply be an old one.
  s.views->UpdateObjectsList();
  EXPECT_EQ(s.Rows(*s.views), 1u) << "the strip is not among the free views";
  EXPECT_EQ(s.scheme->GetViews()->Size(), 2u) << "both count against the limit";

  // At the limit Add View, Add Fader View and Paste are off.
  while (s.scheme->GetViews()->Size() < limit) ASSERT_NE(s.AddView(), nullptr);
  s.views->SetContext(s.scheme->GetViews()->GetBlockObject(), true, nullptr);
  s.views->ClearSelection(true);
  ASSERT_TRUE(s.views->Select(s.Edit(first), true));
  // Action 3 copies the selected view, so the clipboard is filled before the check. Paste (4)
  // being off below is then due to the limit and not to an empty clipboard.
  ASSERT_TRUE(s.views->ExecuteAction(3, nullptr));
  for (std::uint32_t action : {100u, 103u, 4u}) EXPECT_FALSE(s.views->IsActionEnabled(action)) << action;
  strips->UpdateObjectsList();
  EXPECT_FALSE(strips->IsActionEnabled(100));
  // Removing the last view brings the count to limit - 1. Add View and Paste must come back
  // without a call to UpdateObjectsList, and Paste still has the view copied above.
  s.scheme->GetViews()->DeleteObject(s.scheme->GetViews()->GetByIndex(limit - 1));
  EXPECT_TRUE(s.views->IsActionEnabled(103));
  EXPECT_TRUE(s.views->IsActionEnabled(4));
}

TEST(CtrlTFTViews, PasteFollowsTheViewTypeAndIntentionRules) {
  TFTViewsScope s;
  ASSERT_NE(s.scheme, nullptr);
  Mpd_ns::TTFTContainerType* fader = s.AddType(Mpd_ns::TCIT_FADER);
  Mpd_ns::TTFTContainerType* central = s.AddType(Mpd_ns::TCIT_CENTRAL);
  ASSERT_TRUE(fader && central);
  Mpd_ns::TTFTView* free = s.AddView();
  Mpd_ns::TTFTView* strip = s.AddView(static_cast<std::uint8_t>(fader->GetID()));
  Mpd_ns::TTFTView* middle = s.AddView(static_cast<std::uint8_t>(central->GetID()));
  ASSERT_TRUE(free && strip && middle);
  auto strips = s.Make<TEditControllerTFTViews>(fader);
  auto centrals = s.Make<TEditControllerTFTViews>(central);
  // One case: the copied view, the controller whose list is the target, and whether the paste is
  // allowed.
  struct Row {
    const char* what;
    Mpd_ns::TTFTView* copied;
    TEditControllerTFTViews* into;
    bool pastes;
  };
  // Free and central views may be exchanged in both directions. A fader type takes views of its
  // own type and refuses free and central ones, and a fader view may not become a free view.
  const Row rows[] = {
      {"free into the free views", free, s.views.get(), true},
      {"free into a fader type", free, strips.get(), false},
      {"free into a central type", free, centrals.get(), true},
      {"fader into the free views", strip, s.views.get(), false},
      {"fader into its type", strip, strips.get(), true},
      {"central into the free views", middle, s.views.get(), true},
      {"central into a fader type", middle, strips.get(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Cleared for each row, so the answer depends on this row's view alone and not on one left
    // over from the row before.
    s.clipboard.Clear();
    // The object is put on the clipboard directly, with 3 as the copy action, and with the free
    // list as source in every row. The result can therefore differ only through the copied view
    // and the target.
    s.clipboard.AddObject(s.views.get(), 3, s.Edit(row.copied));
    EXPECT_EQ(row.into->CanPasteAt(row.into->GetContext()), row.pastes);
  }
  // A paste into the type's list makes one view of the type, one step.
  s.clipboard.Clear();
  s.clipboard.AddObject(strips.get(), 3, s.Edit(strip));
  const std::size_t before = s.scheme->GetViews()->Size();
  ASSERT_TRUE(strips->IsActionEnabled(4));
  ASSERT_TRUE(strips->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.scheme->GetViews()->Size(), before + 1);
  // The original strip and its copy. A pasted view that had lost its type would raise the scheme's
  // count above but leave this one at 1.
  EXPECT_EQ(s.Rows(*strips), 2u);
  EXPECT_EQ(s.LastStep(), L"Copy/Paste TFT View");
}

TEST(CtrlTFTViews, FourToThreeScalesVerticalValuesByFiveQuartersInOneStep) {
  TFTViewsScope s;
  ASSERT_NE(s.scheme, nullptr);
  Mpd_ns::TTFTView* view = s.AddView();
  Mpd_ns::TTFTView* other = s.AddView();
  ASSERT_TRUE(view && other);
  s.app.Undo()->BeginEdit();
  // The rectangle is left, top, right, bottom. Its vertical values are multiples of 4, so five
  // quarters of them are whole numbers and rounding plays no part.
  Mpd_ns::ITFTControl* element = view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{40, 40, 80, 80}, -1);
  s.app.Undo()->EndEdit(L"Add element");
  ASSERT_NE(element, nullptr);
  ASSERT_TRUE(s.views->Select(s.Edit(view), true));
  ASSERT_TRUE(s.views->IsActionEnabled(122));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(s.Run(*s.views, 122));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Change View scale");
  const Mpd_ns::TTFTRect scaled = element->GetRect(2);
  // Horizontal values stay at 40 and 80. Vertical ones are multiplied by 5/4: 40 becomes 50 and 80
  // becomes 100.
  EXPECT_EQ(scaled.left, 40);
  EXPECT_EQ(scaled.right, 80);
  EXPECT_EQ(scaled.top, 50);
  EXPECT_EQ(scaled.bottom, 100);
  s.app.Undo()->Undo();
  // The scaling is a single step, so one Undo restores both the view and the element inside it.
  EXPECT_EQ(element->GetRect(2), (Mpd_ns::TTFTRect{40, 40, 80, 80}));
  // Two selected views: neither format.
  ASSERT_TRUE(s.views->Select(s.Edit(other), true));
  // Select with true as its second argument adds to the selection, so the view chosen before the
  // scaling is still in it. SelectOnly in the element tests clears first for this reason.
  ASSERT_EQ(s.views->GetSelectedCount(), 2u);
  EXPECT_FALSE(s.views->IsActionEnabled(122));
  EXPECT_FALSE(s.views->IsActionEnabled(123));
}

TEST(CtrlTFTViews, PoolActionsFollowTheMixersAndTakeOnlyFaderViews) {
  TFTViewsScope s;
  ASSERT_NE(s.scheme, nullptr);
  Mpd_ns::TTFTContainerType* fader = s.AddType(Mpd_ns::TCIT_FADER);
  ASSERT_NE(fader, nullptr);
  auto strips = s.Make<TEditControllerTFTViews>(fader);
  Mpd_ns::TTFTView* strip = s.AddView(static_cast<std::uint8_t>(fader->GetID()));
  Mpd_ns::TTFTView* free = s.AddView();
  ASSERT_TRUE(strip && free);
  auto mixerCount = [&] {
    return static_cast<Bo_ns::IBOBaseVector*>(s.device->GetVirtualMixers())->Size();
  };
  // The mixers are topped up to three, whatever number the device starts with, and added as one
  // undo step.
  s.app.Undo()->BeginEdit();
  while (mixerCount() < 3) ASSERT_NE(s.device->AddVirtualMixer(), nullptr);
  s.app.Undo()->EndEdit(L"Mixers");
  strips->UpdateObjectsList();
  ASSERT_TRUE(strips->Select(s.Edit(strip), true));
  // Action 106 + n belongs to mixer n. With three mixers the condition is id < 109, so 106 to 108
  // are on and 109 to 120 are off.
  for (std::uint32_t id = 106; id <= 120; ++id)
    EXPECT_EQ(strips->IsActionEnabled(id), id < 106 + mixerCount()) << id;
  // The loop above sets only a lower bound; this line makes sure the device did not start with
  // more than three, on which the fixed numbers 108 and 109 below rely.
  EXPECT_EQ(mixerCount(), 3u);
  auto* mixer = s.device->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  EXPECT_TRUE(strips->IsPoolActionVisible(108));
  EXPECT_FALSE(strips->IsPoolActionVisible(109));
  // The records are refreshed before they are read: Visible and Caption are checked on the action
  // records here, while IsPoolActionVisible above asks the controller directly.
  strips->GetActionList()->Update();
  EXPECT_TRUE(strips->GetActionList()->Find(108)->Visible);
  EXPECT_FALSE(strips->GetActionList()->Find(109)->Visible) << "no menu item for a fourth mixer";
  // The caption is the mixer's own name; a mixer without a name is shown by its number, starting
  // at 1.
  EXPECT_EQ(strips->GetActionList()->Find(106)->Caption, mixer->GetMixerName().empty()
                                                             ? L"Mixer 1"
                                                             : mixer->GetMixerName());
  // Assigning: the mixer's default fader view type and every fader's default view, one step.
  ASSERT_TRUE(s.Run(*strips, 106));
  EXPECT_EQ(s.LastStep(), L"Assign Default View to Pool Fader");
  // The property holds a reference to the container type, so the test follows it to the provider
  // and compares IDs.
  Bo_ns::IItemIDProvider* type = mixer->AsMPO()->GetReferencedProvider(L"DefaultFaderViewType");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetID(), fader->GetID());
  // A central view is refused.
  ASSERT_TRUE(s.views->Select(s.Edit(free), true));
  // The first mixer exists, so the selected view is what turns the action off. AssignDefaultView
  // is also called directly, because it has to refuse by itself and not rely on the disabled
  // action.
  EXPECT_FALSE(s.views->IsActionEnabled(106));
  EXPECT_FALSE(s.views->AssignDefaultView(106));

  // Fifteen mixers use up the whole range: the last action is 106 + 14 = 120. The strip is still
  // the selected view of strips, so every action has a valid view to work on.
  s.app.Undo()->BeginEdit();
  while (mixerCount() < 15) ASSERT_NE(s.device->AddVirtualMixer(), nullptr);
  s.app.Undo()->EndEdit(L"Mixers");
  for (std::uint32_t id = 106; id <= 120; ++id) {
    EXPECT_TRUE(strips->IsPoolActionVisible(id)) << id;
    EXPECT_TRUE(strips->IsActionEnabled(id)) << id;
  }
}

// ---- the elements ------------------------------------------------------------------------------

namespace {

// Adds one free view and a controller for its elements to the base scope. Both derived members are
// destroyed before the base, so elems goes while the clipboard and the undo manager still exist.
struct TFTElemsScope : TFTViewsScope {
  TFTElemsScope() {
    view = scheme ? AddView() : nullptr;
    elems = Make<TEditControllerTFTViewElems>(Block(view));
  }
  // Places an element directly through the view, in its own undo step, and then refreshes elems,
  // which did not make the change and could otherwise not select the new element.
  Mpd_ns::ITFTControl* Add(Mpd_ns::TTFTRect rect, std::uint16_t type = Mpd_ns::TFT_ELEM_BUTTON) {
    app.Undo()->BeginEdit();
    Mpd_ns::ITFTControl* element = view->AddControl(type, rect, -1);
    app.Undo()->EndEdit(L"Add element");
    elems->UpdateObjectsList();
    return element;
  }
  // Declaring this overload would hide the inherited Edit for views, hence the using declaration
  // further down. Unlike the inherited one it does not accept null.
  Bo_ns::IQRBEditObject* Edit(Mpd_ns::ITFTControl* element) { return element->AsMPObject()->AsEO(); }
  // Clears first because Select adds to what is already selected. The elements are selected in the
  // order given.
  void SelectOnly(std::initializer_list<Mpd_ns::ITFTControl*> elements) {
    elems->ClearSelection(true);
    for (Mpd_ns::ITFTControl* element : elements) elems->Select(Edit(element), true);
  }
  // Makes a designer drag of the given kind. The tests use 1 to place a new element, 4 to move and
  // 5 to resize.
  std::unique_ptr<TQRBTFTCtrlDragObject> Drag(std::uint32_t kind) {
    auto drag = std::make_unique<TQRBTFTCtrlDragObject>(nullptr);
    drag->DragKind = kind;
    return drag;
  }
  void Label(Mpd_ns::ITFTControl* element, const wchar_t* text) {
    element->AsMPObject()->AsPM()->SetPropertyText(L"Label", text);
  }
  using TFTViewsScope::Edit;
  Mpd_ns::TTFTView* view = nullptr;
  std::unique_ptr<TEditControllerTFTViewElems> elems;
};

}  // namespace

TEST(CtrlTFTViewElems, ANewElementIsCentredOnTheMouseAndDroppedAsOneAdd) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  EXPECT_EQ(s.elems->GetElementLimit(), 64u);
  struct Row {
    std::uint32_t width, height;
    Mpd_ns::TTFTRect expected;
  };
  // The element is centred by integer division. Width 40: 100 - 20 = 80 to 120. Width 41: 41 / 2
  // is also 20, so left stays 80 and the odd unit goes to the right edge, 121.
  for (const Row& row : {Row{40, 20, {80, 90, 120, 110}}, Row{41, 20, {80, 90, 121, 110}}}) {
    SCOPED_TRACE(row.width);
    auto drag = s.Drag(1);
    drag->DefaultSize = TDragSize{row.width, row.height};
    // In these drags TargetIndex carries the mouse's x and TargetColumn its y, in the coordinates
    // of the view.
    drag->TargetIndex = 100;
    drag->TargetColumn = 100;
    s.elems->OnDragOverTFT(drag.get());
    EXPECT_TRUE(drag->Accept);
    EXPECT_EQ(drag->GrabOffset.x, static_cast<std::int32_t>(row.width / 2));
    EXPECT_EQ(drag->GetParamInt(L"DROPRECT_X"), row.expected.left);
    EXPECT_EQ(drag->GetParamInt(L"DROPRECT_Y"), row.expected.top);
    // The drag over leaves its result in the DROPRECT parameters as position and size, so right
    // and bottom have to be added up.
    EXPECT_EQ(drag->GetParamInt(L"DROPRECT_X") + drag->GetParamInt(L"DROPRECT_W"), row.expected.right);
    EXPECT_EQ(drag->GetParamInt(L"DROPRECT_Y") + drag->GetParamInt(L"DROPRECT_H"), row.expected.bottom);
  }
  // The drop of the designer's button type (20 x 10) adds the element there, one step.
  Mpd_ns::TTFTElementTypeDef button(L"TFT_ELEMENT_TYPE.TET_BUTTON", nullptr);
  button.SetID(Mpd_ns::TFT_ELEM_BUTTON, 0);
  auto drag = s.Drag(1);
  drag->AttachTemplate(&button);
  // Set again after AttachTemplate, so the drag is of kind 1 whatever the attached template leaves
  // there.
  drag->DragKind = 1;
  EXPECT_EQ(drag->DefaultSize, (TDragSize{20, 10}));
  drag->TargetIndex = 100;
  drag->TargetColumn = 100;
  s.elems->OnDragOverTFT(drag.get());
  ASSERT_TRUE(drag->Accept);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // The drop comes after a drag over on the same object, which is where Accept and the drop
  // rectangle are worked out.
  s.elems->OnDragDropTFT(drag.get());
  ASSERT_EQ(s.view->GetControls()->Size(), 1u);
  auto* made = dynamic_cast<Mpd_ns::ITFTControl*>(s.view->GetControls()->GetByIndex(0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetElemType(), Mpd_ns::TFT_ELEM_BUTTON);
  // 20 x 10 centred on (100, 100): left 100 - 10, top 100 - 5, right 110, bottom 105.
  EXPECT_EQ(made->GetRect(2), (Mpd_ns::TTFTRect{90, 95, 110, 105}));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  // Past the right edge the same drop is refused.
  auto again = s.Drag(1);
  again->AttachTemplate(&button);
  again->DragKind = 1;
  // Centred on 245 the button would run from 235 to 255, beyond the right edge of the area at 250.
  again->TargetIndex = 245;
  again->TargetColumn = 100;
  s.elems->OnDragOverTFT(again.get());
  EXPECT_FALSE(again->Accept);
}

TEST(CtrlTFTViewElems, ArrowKeysMoveAndResizeInsideTheAreaOnlyEachOneStep) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  // The two elements touch opposite borders: this one left and top at 0, the next one the right
  // border at 250.
  Mpd_ns::ITFTControl* corner = s.Add(Mpd_ns::TTFTRect{0, 0, 40, 20});
  Mpd_ns::ITFTControl* edge = s.Add(Mpd_ns::TTFTRect{210, 100, 250, 120});
  ASSERT_TRUE(corner && edge);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  s.SelectOnly({corner});
  EXPECT_FALSE(s.elems->MoveSelectedElements(kTFTKeyLeft)) << "left 0 stays";
  EXPECT_FALSE(s.elems->MoveSelectedElements(kTFTKeyUp));
  // A refused move must not leave an empty step on the undo list.
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  EXPECT_TRUE(s.elems->MoveSelectedElements(kTFTKeyRight));
  // A move shifts both sides by one unit per key press: left 0 to 1, right 40 to 41.
  EXPECT_EQ(corner->GetRect(2), (Mpd_ns::TTFTRect{1, 0, 41, 20}));
  EXPECT_EQ(s.LastStep(), L"Move TFT View Element");
  s.SelectOnly({edge});
  EXPECT_FALSE(s.elems->ResizeSelectedElements(kTFTKeyRight)) << "right 250 stays";
  EXPECT_TRUE(s.elems->ResizeSelectedElements(kTFTKeyDown));
  // A resize changes the far edge alone: bottom goes from 120 to 121 while top stays at 100.
  EXPECT_EQ(edge->GetRect(2), (Mpd_ns::TTFTRect{210, 100, 250, 121}));
  EXPECT_EQ(s.LastStep(), L"Resize TFT View Element");
  // Two selected move together only when both stay inside.
  Mpd_ns::ITFTControl* bottom = s.Add(Mpd_ns::TTFTRect{0, 230, 40, 250});
  s.SelectOnly({corner, bottom});
  EXPECT_FALSE(s.elems->MoveSelectedElements(kTFTKeyDown));
  // The lower element already ends at 250, so the whole move is called off. The corner element had
  // room but must not have moved on its own.
  EXPECT_EQ(corner->GetRect(2), (Mpd_ns::TTFTRect{1, 0, 41, 20}));
  s.SelectOnly({corner, edge});
  const std::size_t before = s.app.Undo()->GetStepCount();
  EXPECT_TRUE(s.elems->MoveSelectedElements(kTFTKeyDown));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), before + 1);
  EXPECT_EQ(corner->GetRect(2).top, 1);
  EXPECT_EQ(edge->GetRect(2).top, 101);
  // Both elements moved in one step, so a single Undo has to bring both back.
  s.app.Undo()->Undo();
  EXPECT_EQ(corner->GetRect(2).top, 0);
  EXPECT_EQ(edge->GetRect(2).top, 100);
  // Read-only: nothing moves.
  s.elems->SetEditMode(1);
  // The same key moved elements just above and the undo has put them back, so the refusal comes
  // from the edit mode.
  EXPECT_FALSE(s.elems->MoveSelectedElements(kTFTKeyDown));
}

TEST(CtrlTFTViewElems, DesignerDragsMoveAndResizeTheDraggedElementsInOneStep) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  Mpd_ns::ITFTControl* a = s.Add(Mpd_ns::TTFTRect{10, 10, 50, 30});
  Mpd_ns::ITFTControl* b = s.Add(Mpd_ns::TTFTRect{100, 10, 140, 30});
  ASSERT_TRUE(a && b);
  auto move = s.Drag(4);
  move->GrabbedElement = a;
  move->GrabOffset = TDragPoint{5, 5};
  move->AddSrcObject(s.Edit(a), false, nullptr);
  move->AddSrcObject(s.Edit(b), false, nullptr);
  move->TargetIndex = 25;  // grabbed at (15, 15): 10 to the right, 40 down
  move->TargetColumn = 55;
  s.elems->OnDragOverTFT(move.get());
  ASSERT_TRUE(move->Accept);
  // For a move these parameters hold the shift and not a position: 25 - 5 - 10 = 10 across and 55
  // - 5 - 10 = 40 down, where 5 is the grab offset and 10 the old left and top.
  EXPECT_EQ(move->GetParamInt(L"DROPRECT_X"), 10);
  EXPECT_EQ(move->GetParamInt(L"DROPRECT_Y"), 40);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  s.elems->OnDragDropTFT(move.get());
  EXPECT_EQ(a->GetRect(2), (Mpd_ns::TTFTRect{20, 50, 60, 70}));
  // The shift worked out from the grabbed element is applied to every dragged one, so the distance
  // between them is kept.
  EXPECT_EQ(b->GetRect(2), (Mpd_ns::TTFTRect{110, 50, 150, 70}));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Move TFT View Element");
  // The drop uses up the drag: its kind goes back to 0, so the object no longer describes a move.
  EXPECT_EQ(move->DragKind, 0u);
  // Off the area: refused, nothing changes.
  auto away = s.Drag(4);
  away->GrabbedElement = a;
  away->AddSrcObject(s.Edit(a), false, nullptr);
  // The element is 40 wide, so with its left side near 240 it would reach well past the border at
  // 250.
  away->TargetIndex = 240;
  away->TargetColumn = 60;
  s.elems->OnDragOverTFT(away.get());
  EXPECT_FALSE(away->Accept);
  // A resize by the grip: right and bottom follow the mouse.
  auto grow = s.Drag(5);
  grow->GrabbedElement = a;
  grow->AddSrcObject(s.Edit(a), false, nullptr);
  grow->TargetIndex = 69;
  grow->TargetColumn = 79;
  s.elems->OnDragOverTFT(grow.get());
  ASSERT_TRUE(grow->Accept);
  s.elems->OnDragDropTFT(grow.get());
  // Right and bottom lie one past the mouse position: 69 gives 70 and 79 gives 80. Left and top
  // stay where the move had put them.
  EXPECT_EQ(a->GetRect(2), (Mpd_ns::TTFTRect{20, 50, 70, 80}));
  EXPECT_EQ(s.LastStep(), L"Resize TFT View Element");
}

TEST(CtrlTFTViewElems, UpFromTheTopmostSelectsNothingNewAndDownFindsTheNeighbour) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  Mpd_ns::ITFTControl* top = s.Add(Mpd_ns::TTFTRect{100, 0, 140, 20});
  // The two do not overlap horizontally (100 to 140 against 150 to 190), so the search downwards
  // must also find an element that is off to the side.
  Mpd_ns::ITFTControl* below = s.Add(Mpd_ns::TTFTRect{150, 120, 190, 140});
  ASSERT_TRUE(top && below);
  s.SelectOnly({top});
  EXPECT_FALSE(s.elems->SelectElementInDirection(kTFTKeyUp));
  // A search that finds nothing returns false and keeps the old selection.
  EXPECT_EQ(s.elems->GetFirstSelected(), s.Edit(top));
  EXPECT_FALSE(s.elems->SelectElementInDirection(kTFTKeyLeft));
  EXPECT_TRUE(s.elems->SelectElementInDirection(kTFTKeyDown));
  EXPECT_EQ(s.elems->GetFirstSelected(), s.Edit(below));
  // The neighbour replaces the selection and is not added to it.
  EXPECT_EQ(s.elems->GetSelectedCount(), 1u);
  EXPECT_TRUE(s.elems->SelectElementInDirection(kTFTKeyUp));
  EXPECT_EQ(s.elems->GetFirstSelected(), s.Edit(top));
}

TEST(CtrlTFTViewElems, ALogicSignalDroppedMakesOrLabelsAnElementOfKindOne) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  Mpd_ns::TLogicID signal(s.Block(s.view), nullptr, L"Mic Open", 0);
  signal.SetValue(0x10203);
  // Drags the signal to a point and drops it if the drag over accepts it, then reports whether it
  // did. Accept is copied before Reset, so the result does not depend on what Reset leaves in the
  // object.
  auto drop = [&](std::int32_t x, std::int32_t y) {
    TQRBEditCtrlDragObject* drag = s.elems->CreateActionParams(1, nullptr, false, false);
    drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&signal), 0, L""));
    drag->TargetIndex = x;
    drag->TargetColumn = y;
    s.elems->OnDragOverTFT(drag);
    const bool accepted = drag->Accept;
    if (accepted) s.elems->OnDragDropTFT(drag);
    drag->Reset();
    return accepted;
  };
  ASSERT_TRUE(drop(60, 60));
  ASSERT_EQ(s.view->GetControls()->Size(), 1u);
  auto* made = dynamic_cast<Mpd_ns::ITFTControl*>(s.view->GetControls()->GetByIndex(0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetElemType(), 1u);
  Bo_ns::IQRBPropertyManager* values = made->AsMPObject()->AsPM();
  // The signal's value goes into the element's first logic property, and its display name becomes
  // the label because the new element had none.
  EXPECT_EQ(values->GetPropertyUInt32(L"Logic1"), 0x10203u);
  EXPECT_EQ(values->GetPropertyValueText(L"Label", 0, L""), signal.GetDisplayName(false, false));
  EXPECT_EQ(s.LastStep(), L"Drop on TFT View Element");
  EXPECT_EQ(s.elems->GetFirstSelected(), s.Edit(made));
  // On a labelled element of kind one: the label stays, no new element.
  values->SetPropertyText(L"Label", L"Kept");
  const Mpd_ns::TTFTRect at = made->GetRect(2);
  // One unit inside the corner, so the drop hits the existing element and does not land on free
  // space.
  ASSERT_TRUE(drop(at.left + 1, at.top + 1));
  EXPECT_EQ(s.view->GetControls()->Size(), 1u);
  EXPECT_EQ(values->GetPropertyValueText(L"Label", 0, L""), L"Kept");
  // A source that is neither a signal nor a key function: refused.
  TQRBEditCtrlDragObject* other = s.elems->CreateActionParams(1, nullptr, false, false);
  other->AddSrcObject(s.Edit(s.view), false, nullptr);
  other->TargetIndex = 200;
  other->TargetColumn = 200;
  s.elems->OnDragOverTFT(other);
  EXPECT_FALSE(other->Accept);
  // The drop is called although the drag over refused it: the drop itself must also add nothing
  // for such a source.
  s.elems->OnDragDropTFT(other);
  other->Reset();
  EXPECT_EQ(s.view->GetControls()->Size(), 1u);
}

TEST(CtrlTFTViewElems, PasteRulesAndPastedElementsHighestIndexFirst) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  Mpd_ns::TTFTContainerType* fader = s.AddType(Mpd_ns::TCIT_FADER);
  Mpd_ns::TTFTContainerType* central = s.AddType(Mpd_ns::TCIT_CENTRAL);
  Mpd_ns::TTFTView* free2 = s.AddView();
  Mpd_ns::TTFTView* strip = s.AddView(static_cast<std::uint8_t>(fader->GetID()));
  Mpd_ns::TTFTView* middle = s.AddView(static_cast<std::uint8_t>(central->GetID()));
  ASSERT_TRUE(free2 && strip && middle);
  Mpd_ns::ITFTControl* first = s.Add(Mpd_ns::TTFTRect{0, 0, 20, 10});
  Mpd_ns::ITFTControl* second = s.Add(Mpd_ns::TTFTRect{30, 0, 50, 10});
  s.Label(first, L"First");
  s.Label(second, L"Second");
  s.SelectOnly({first, second});
  ASSERT_TRUE(s.elems->ExecuteAction(3, nullptr));
  struct Row {
    const char* what;
    Mpd_ns::TTFTView* into;
    bool pastes;
  };
  // The rules for elements follow the type of the view they go into, as they do for whole views:
  // free and central accept them, a fader view does not.
  for (const Row& row : {Row{"another free view", free2, true}, Row{"a central view", middle, true},
                         Row{"a fader view", strip, false}}) {
    SCOPED_TRACE(row.what);
    auto target = s.Make<TEditControllerTFTViewElems>(s.Block(row.into));
    EXPECT_EQ(target->CanPasteAt(target->GetContext()), row.pastes);
  }
  // A new controller on the other view can paste because Make gives it the same clipboard.
  auto target = s.Make<TEditControllerTFTViewElems>(s.Block(free2));
  ASSERT_TRUE(target->IsActionEnabled(4));
  ASSERT_TRUE(target->ExecuteAction(4, nullptr));
  ASSERT_EQ(free2->GetControls()->Size(), 2u);
  auto left = [&](std::uint32_t i) {
    return dynamic_cast<Mpd_ns::ITFTControl*>(free2->GetControls()->GetByIndex(i))->GetRect(2).left;
  };
  // The pasted elements keep their positions, which is how they are told apart: the one with left
  // 30 had index 1 in the source and has index 0 here.
  EXPECT_EQ(left(0), 30) << "the second element comes first";
  EXPECT_EQ(left(1), 0);
}

namespace {

// Finds a key function that can be dragged: the first one with a non-zero ID whose first node
// leads to an item ID provider. Returns null when the table has none, which the test asserts on.
Bo_ns::IItemIDProvider* TFTElemsKeyFunctionProvider() {
  Keyfunctions_ns::LoadKeyFunctions(false);
  for (std::uint32_t i = 0;; ++i) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
    // The only end of the loop when nothing matches: the table is over at a null entry or at one
    // without a name.
    if (!info || info->Name.empty()) return nullptr;
    // Entries without nodes have to be skipped before the next line, which dereferences the first
    // node.
    if (info->FunctionID == 0 || info->Nodes.empty()) continue;
    Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
    Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
    if (Bo_ns::IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr) return provider;
  }
}

}  // namespace

TEST(CtrlTFTViewElems, AKeyFunctionDroppedMakesAKeyElementAndHandsItsKeyOnAsActionHundred) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  Bo_ns::IItemIDProvider* function = TFTElemsKeyFunctionProvider();
  ASSERT_NE(function, nullptr);
  // Checked before the drop, so a provider of another schema shows up here and not as an
  // unexplained refusal later.
  ASSERT_EQ(function->GetSchema()->key, 85);
  TQRBEditCtrlDragObject* drag = s.elems->CreateActionParams(1, nullptr, false, false);
  drag->SrcObjects().Add(Bo_ns::TListObject());
  // The provider is set on the entry already in the list; an empty object is added first and then
  // filled through Last().
  drag->SrcObjects().Last().SetItemIDProvider(function, false);
  drag->TargetIndex = 120;
  drag->TargetColumn = 120;
  s.elems->OnDragOverTFT(drag);
  ASSERT_TRUE(drag->Accept);
  s.elems->OnDragDropTFT(drag);
  ASSERT_EQ(s.view->GetControls()->Size(), 1u);
  auto* made = dynamic_cast<Mpd_ns::ITFTControl*>(s.view->GetControls()->GetByIndex(0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetElemType(), Mpd_ns::TFT_ELEM_BUTTON);
  // The same drag object carries the result back: the drop puts the key of the new element into
  // its hit objects. They are read before the Reset at the end.
  ASSERT_EQ(drag->HitObjects().Count(), 1u) << "the element's key is the hit";
  auto* key = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(drag->HitObjects().GetItem(0).TryGetEditObject());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetDevice(), 0);
  EXPECT_EQ(key->GetType(), 2);
  // Unit and port both hold the ID of the new element, so the number can be passed to
  // GetOrInsertKey on the view.
  EXPECT_EQ(key->GetUnit(), made->AsMPObject()->AsBO()->GetID());
  EXPECT_EQ(key->GetPort(), made->AsMPObject()->AsBO()->GetID()) << "the key position the key controller asks for";
  // The view answers that position with the element's own key, and no key for a number it lacks.
  ASSERT_NE(made->GetKey(), nullptr);
  EXPECT_EQ(s.view->GetOrInsertKey(key->GetPort(), false), made->GetKey());
  // The view has one element, so 100 above its ID belongs to none. With false as the second
  // argument nothing is inserted and the result is null.
  EXPECT_EQ(s.view->GetOrInsertKey(key->GetPort() + 100, false), nullptr);
  EXPECT_EQ(s.view->KeyFunctionAllowed(key->GetPort() + 100, function->GetID()), false);
  drag->Reset();
}

TEST(CtrlTFTViewElems, ReorderFitContainerSizeAndTheLogicDestination) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  std::vector<Mpd_ns::ITFTControl*> made;
  // Left sides at 0, 30, 60 and 90, each element 20 wide, so none overlap.
  for (std::int32_t i = 0; i < 4; ++i) made.push_back(s.Add(Mpd_ns::TTFTRect{i * 30, 0, i * 30 + 20, 10}));
  // "Mode" 1 and "Index" -5 from row 2: row 0.
  s.SelectOnly({made[2]});
  // A target before the first row is clamped to row 0 and not refused. The message returns 1 when
  // the element was moved and 0 for a mode it does not handle.
  ASSERT_EQ(s.elems->HandleECMsg(kMsgTFTElemsReorder, 1, static_cast<Platform::LParam>(-5)), 1);
  EXPECT_EQ(s.view->GetControls()->GetByIndex(0), made[2]->AsMPObject()->AsBO());
  // Another mode changes nothing.
  EXPECT_EQ(s.elems->HandleECMsg(kMsgTFTElemsReorder, 7, 0), 0);
  EXPECT_EQ(s.view->GetControls()->GetByIndex(0), made[2]->AsMPObject()->AsBO());
  // "CONTAINERSIZEINFO" without a container type.
  EXPECT_EQ(s.elems->GetElementPropertyText(0, L"containerSizeInfo"), L"-");

  // The destination logic ID: made once per intention, flags 2, owned by the view.
  Mpd_ns::ILogicID* destination = s.elems->GetLogicID();
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(s.elems->GetLogicID(), destination);
  auto* logic = dynamic_cast<Mpd_ns::TLogicID*>(destination);
  ASSERT_NE(logic, nullptr);
  // Tests the one bit, so other flags may be set as well.
  EXPECT_EQ(logic->GetFlags() & 2u, 2u);
  // The cast is unchecked; getting the same logic ID through this pointer shows that it really is
  // the requested interface.
  auto* direct = static_cast<IQRBLogicTreeDest*>(s.elems->GetInterface(IID_IQRBLogicTreeDest));
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->GetLogicID(), destination);
}

// Takes another route than the designer's own drag: a general drag object with the type as its
// source and no template attached. Size, centring and step count must still come out the same.
TEST(CtrlTFTViewElems, AnElementTypeDraggedFromTheTypeListIsAddedCentredAsOneStep) {
  TFTElemsScope s;
  ASSERT_NE(s.view, nullptr);
  // A variable and not the constant itself, because the lookup takes the address of the ID.
  const std::uint32_t button = Mpd_ns::TFT_ELEM_BUTTON;
  Bo_ns::IItemIDProvider* item =
      s.app.Project()->AsIR()->FindProviderByTypeName(L"MP5_TFT_CONTROLTYPE", &button);
  ASSERT_NE(item, nullptr);
  // The lookup returns the ID provider; the object that is dragged is its owner.
  auto* type = dynamic_cast<Bo_ns::IQRBEditObject*>(item->GetOwner());
  ASSERT_NE(type, nullptr);
  TQRBEditCtrlDragObject* drag = s.elems->CreateActionParams(1, nullptr, false, false);
  drag->SetParam(L"IDSchemaType", std::uint32_t{31});
  drag->AddSrcObject(type, false, nullptr);
  drag->TargetIndex = 100;
  drag->TargetColumn = 100;
  s.elems->OnDragOverTFT(drag);
  ASSERT_TRUE(drag->Accept);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  s.elems->OnDragDropTFT(drag);
  drag->Reset();
  ASSERT_EQ(s.view->GetControls()->Size(), 1u);
  auto* made = dynamic_cast<Mpd_ns::ITFTControl*>(s.view->GetControls()->GetByIndex(0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetElemType(), Mpd_ns::TFT_ELEM_BUTTON);
  EXPECT_EQ(made->GetRect(2), (Mpd_ns::TTFTRect{90, 95, 110, 105})) << "the button's 20 x 10, centred";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  // The creation, type and placing of the element are one step, so one Undo leaves the view empty.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.view->GetControls()->Size(), 0u);
}

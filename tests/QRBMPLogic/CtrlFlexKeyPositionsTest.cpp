// The flexible key positions of real TFT views of a device of the built-in sample database: a
// row per slot (30 or 10), a position made when its placeholder is selected and deleted when it
// is left unbound, each an undo step; elements bound through column 1, container buttons through
// column 2, several deleted at once, the designer's selected elements, and a saved project that
// reopens with the positions. Also the button-info node's captions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/CellChoiceEditor.h"
#include "Components/Controls/QRBObjectEditor/MPLogicTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPLogic/CtrlFlexKeyPositions.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Sets up one running application with a device, its TFT scheme and a view that holds a button and
// a container, then shows that view in a flexible key controller in edit mode. The tests act
// through the controller and check the outcome on two sides: Row and Rows read what the list
// displays, Stored and Stores read what the view really holds. The two differ as long as a row is
// just a placeholder. Undo steps all land in the application's one undo manager, so step counts
// are compared with a baseline taken inside the test.
struct FlexKeyScope {
  FlexKeyScope() {
    Qrb_ctrls::RegisterControlTypes();
    // The device, scheme and view lookups pass a null along instead of failing here, so a broken
    // setup shows up as null members. That is why the tests open with ASSERT_TRUE on the members
    // they need.
    device = app.AddNetDevice();
    scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    Bo_ns::TUndoManager* undo = app.Undo();
    // The view and both controls are made inside one edit bracket, so they form the single step
    // "Add view" below anything a test adds.
    undo->BeginEdit();
    view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    if (view) {
      button = view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{0, 0, 40, 20}, -1);
      container = view->AddControl(Mpd_ns::TFT_ELEM_CONTAINER, Mpd_ns::TTFTRect{0, 30, 80, 90}, -1);
    }
    undo->EndEdit(L"Add view");
    controller = std::make_unique<TEditControllerFlexKeyPositions>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    Show(view);
  }
  // Null detaches the controller from its view, after which the list has no rows.
  void Show(Mpd_ns::TTFTView* shown) {
    controller->SetContext(shown ? shown->AsMPO()->AsBO() : nullptr, true, nullptr);
  }
  std::uint32_t Rows() {
    // A missing root list counts as zero rows, so a detached controller can be asked as well.
    Bo_ns::TObjectsList* rows = controller->GetRootList();
    return rows ? rows->Count() : 0;
  }
  // The index is zero-based. A row's object is replaced when its placeholder becomes a position or
  // the other way round, so tests fetch the row again after such a change instead of keeping the
  // pointer.
  Bo_ns::IQRBEditObject* Row(std::uint32_t i) { return controller->GetElementAt(nullptr, i); }
  // This counts in the fixture's own view, whichever view the controller shows at the moment, and
  // needs that view to be non-null.
  std::uint32_t Stored() { return view->GetFlexKeyPosInfos()->Size(); }
  // A position's ID is its row index, not the number displayed: row 3 is stored under ID 3 and
  // reads "4" in column 0.
  bool Stores(std::uint32_t id) { return view->GetFlexKeyPosInfos()->GetByID(id) != nullptr; }
  // An empty name means there is no step at all.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  // Undo lets the controller go of the view first, as the designer's frame does.
  void UndoOnce() {
    Show(nullptr);
    app.Undo()->Undo();
    // Showing the view again gives the controller the state after the undo; rows fetched earlier
    // must be fetched anew.
    Show(view);
  }
  static std::uint32_t ID(Mpd_ns::ITFTControl* element) {
    // Zero stands for no element, matching the value that BoundID returns for an unbound row and
    // that column 1 uses for "(None)".
    return element ? element->AsMPObject()->AsBO()->GetID() : 0;
  }
  static std::uint32_t BoundID(Bo_ns::IQRBEditObject* row) {
    auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(row);
    // A row that lacks the property and a row whose reference is not set both give 0, so a result
    // of 0 does not tell whether a position is stored.
    auto* reference = manager ? dynamic_cast<Bo_ns::IItemIDRefBase*>(manager->GetPropertyObject(L"TftElemID")) : nullptr;
    return reference && reference->IsSet() ? reference->GetID() : 0;
  }

  // Declared first and therefore destroyed last: the controller, declared at the end, is gone
  // before the application whose objects it works on.
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TTFTScheme* scheme = nullptr;
  Mpd_ns::TTFTView* view = nullptr;
  Mpd_ns::ITFTControl* button = nullptr;
  Mpd_ns::ITFTControl* container = nullptr;
  std::unique_ptr<TEditControllerFlexKeyPositions> controller;
};

}  // namespace

TEST(CtrlFlexKeyPositions, AViewOfNoContainerTypeHasThirtySlotsAndOneOfAContainerTypeTen) {
  FlexKeyScope s;
  ASSERT_TRUE(s.view && s.button && s.container);
  EXPECT_EQ(s.controller->GetControllerTypeID(), 0x112007Bu);
  // The frames construct it: the factory makes nothing of its kind.
  TMPCtrlFactory factory;
  EXPECT_EQ(factory.CreateControllerByKind(nullptr, 0x112007B, nullptr), nullptr);

  ASSERT_EQ(s.Rows(), 30u);
  EXPECT_EQ(s.Stored(), 0u) << "placeholders are the controller's own";
  // Column 0 shows the row index plus one, so row 29 reads "30". Columns 1 and 2 of an unbound row
  // show their empty texts, and column 3 answers with a marker text instead of failing.
  struct Cell {
    std::uint32_t row;
    std::int32_t column;
    const wchar_t* text;
  };
  for (const Cell& cell : {Cell{0, 0, L"1"}, Cell{29, 0, L"30"}, Cell{4, 1, L"(None)"}, Cell{4, 2, L"None"},
                           Cell{4, 3, L"<NO Column Data>"}})
    EXPECT_EQ(s.controller->GetElementText(s.Row(cell.row), cell.column), cell.text) << cell.row << "/" << cell.column;
  EXPECT_EQ(s.controller->GetFirstSelected(), nullptr) << "no row is selected by itself";

  auto* type = dynamic_cast<Mpd_ns::TTFTContainerType*>(s.scheme->FindOrAddContainerType(1, Mpd_ns::TCIT_FADER, true));
  ASSERT_NE(type, nullptr);
  Bo_ns::TUndoManager* undo = s.app.Undo();
  undo->BeginEdit();
  Mpd_ns::TTFTView* strip = dynamic_cast<Mpd_ns::TTFTView*>(s.scheme->AddView());
  ASSERT_NE(strip, nullptr);
  // The view type naming a container type is what reduces the slots from thirty to ten. It is set
  // before the view is shown, and the cast requires the type's ID to fit in one byte.
  strip->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(type->GetID()));
  undo->EndEdit(L"Add strip view");
  s.Show(strip);
  ASSERT_EQ(s.Rows(), 10u);
  EXPECT_EQ(s.controller->GetElementText(s.Row(9), 0), L"10");
  // Back to the first view: thirty again; without a view nothing, and nothing can be selected.
  s.Show(s.view);
  EXPECT_EQ(s.Rows(), 30u);
  s.Show(nullptr);
  EXPECT_EQ(s.Rows(), 0u);
  Bo_ns::IQRBEditObject* none = nullptr;
  EXPECT_FALSE(s.controller->CanSelectElement(none));
}

// Follows row 3 through a full cycle and counts the steps: selecting adds one, leaving it unbound
// adds a second, and two undos bring the count back to where it began.
TEST(CtrlFlexKeyPositions, APlaceholderSelectedBecomesAPositionAndLeftEmptyIsDeletedEachAnUndoStep) {
  FlexKeyScope s;
  ASSERT_TRUE(s.view);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // Kept just for the address comparison below; once the row is selected, the list holds a
  // different object there.
  Bo_ns::IQRBEditObject* placeholder = s.Row(3);
  ASSERT_TRUE(s.controller->Select(placeholder, true));
  ASSERT_TRUE(s.Stores(3));
  EXPECT_EQ(s.Stored(), 1u);
  EXPECT_EQ(s.LastStep(), L"Add Flexible Key Pos Info");
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  // The row holds the view's position now, and it is the one selected.
  Bo_ns::IQRBEditObject* position = s.Row(3);
  EXPECT_NE(position, placeholder);
  // Both sides are compared as block objects, which proves that the row shows the view's own
  // position and not a copy of it.
  EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(position), s.view->GetFlexKeyPosInfos()->GetByID(3));
  EXPECT_EQ(s.controller->GetFirstSelected(), position);
  EXPECT_EQ(s.controller->GetElementText(position, 0), L"4");

  // Left without an element: deleted again, the placeholder back in its row.
  ASSERT_TRUE(s.controller->ClearSelection(true));
  EXPECT_EQ(s.Stored(), 0u);
  EXPECT_EQ(s.LastStep(), L"Delete Flexible Key Pos Info");
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 2);
  EXPECT_EQ(s.Rows(), 30u);
  EXPECT_FALSE(s.controller->IsSelected(s.Row(3)));
  EXPECT_EQ(s.controller->GetElementText(s.Row(3), 0), L"4");

  // Undone step by step: the position comes back, then goes.
  s.UndoOnce();
  // The restored position is unbound and unselected, yet showing the view again must not remove
  // it. Deletion comes from leaving a selected row, not from attaching the view.
  EXPECT_TRUE(s.Stores(3));
  s.UndoOnce();
  EXPECT_EQ(s.Stored(), 0u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
}

// Takes one position through binding, leaving, undo, a second binding and a save, checking that
// the bound element is what keeps it alive.
TEST(CtrlFlexKeyPositions, AnElementBoundInColumnOneStaysIsUndoneAndIsKeptByAReopenedProject) {
  FlexKeyScope s;
  ASSERT_TRUE(s.view && s.button && s.container);
  ASSERT_TRUE(s.controller->Select(s.Row(0), true));
  Bo_ns::IQRBEditObject* position = s.Row(0);
  // Column 0 is the fixed slot number, column 1 takes an element, and column 2 opens only when
  // that element is a container.
  EXPECT_FALSE(s.controller->CanEdit(position, 0));
  EXPECT_TRUE(s.controller->CanEdit(position, 1));
  EXPECT_FALSE(s.controller->CanEdit(position, 2)) << "bound to nothing: no container button";

  // Column 1 offers the view's button and container.
  TCellChoiceList choices;
  ASSERT_TRUE(s.controller->GetCellChoices(position, 1, choices));
  bool offersButton = false;
  bool offersContainer = false;
  for (const TCellChoice& choice : choices.items) {
    // The choice values are element IDs, the same numbers SetValue takes for column 1. The flags
    // accumulate over the whole list, so the order of the entries does not matter.
    offersButton |= choice.value == FlexKeyScope::ID(s.button);
    offersContainer |= choice.value == FlexKeyScope::ID(s.container);
  }
  EXPECT_TRUE(offersButton && offersContainer);

  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(s.controller->SetValue(position, 1, FlexKeyScope::ID(s.button)));
  position = s.Row(0);
  EXPECT_EQ(FlexKeyScope::BoundID(position), FlexKeyScope::ID(s.button));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_FALSE(s.controller->GetElementText(position, 1).empty());
  // The designer finds the bound element of the selected row.
  Bo_ns::TObjectsList elements;
  // The count returned and the list filled must agree. The pointer comparison that follows shows
  // that the list leads to the view's button itself.
  EXPECT_EQ(s.controller->GetSelectedTFTElements(&elements), 1u);
  ASSERT_EQ(elements.Count(), 1u);
  EXPECT_EQ(dynamic_cast<Mpd_ns::ITFTControl*>(elements.GetItem(0).TryGetEditObject()), s.button);
  // Left bound: kept.
  s.controller->ClearSelection(true);
  EXPECT_TRUE(s.Stores(0));
  Bo_ns::TObjectsList none;
  EXPECT_EQ(s.controller->GetSelectedTFTElements(&none), 0u);

  // The binding undone, then set again.
  s.UndoOnce();
  EXPECT_EQ(FlexKeyScope::BoundID(s.Row(0)), 0u);
  ASSERT_TRUE(s.controller->Select(s.Row(0), true));
  ASSERT_TRUE(s.controller->SetValue(s.Row(0), 1, FlexKeyScope::ID(s.button)));
  s.controller->ClearSelection(true);
  ASSERT_TRUE(s.Stores(0));
  EXPECT_EQ(FlexKeyScope::BoundID(s.Row(0)), FlexKeyScope::ID(s.button));

  // Saved and reopened: the position is there, bound to the same element.
  const std::uint32_t viewID = s.view->AsMPO()->AsBO()->GetID();
  const std::wstring file = Platform::FromUtf8((s.app.Scratch().Path() / "flexkeys.qp9").string());
  ASSERT_TRUE(s.app.Manager()->SaveProject(file, false, false));
  // A second manager reads the file, so the project still open in the application cannot supply
  // the result. It takes the writer's version before opening.
  Mpd_ns::TMPProjectManager reader(false);
  reader.SetVersion(s.app.Manager()->GetVersion());
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  reader.FinishOpenProject(0);
  Mpd_ns::IMPProject* reopened = reader.GetActiveProject();
  ASSERT_NE(reopened, nullptr);
  // From here on, device, scheme and view are the reopened project's objects, not the fixture's
  // members.
  Mpd_ns::IBaseDevice* device = reopened->GetDevice(s.device->AsMPO()->AsBO()->GetID());
  ASSERT_NE(device, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->GetViews()->GetByID(viewID));
  ASSERT_NE(view, nullptr);
  // A size of one also shows that none of the other 29 rows' placeholders reached the file.
  ASSERT_EQ(view->GetFlexKeyPosInfos()->Size(), 1u);
  auto* read = dynamic_cast<Bo_ns::IQRBEditObject*>(view->GetFlexKeyPosInfos()->GetByID(0));
  EXPECT_EQ(FlexKeyScope::BoundID(read), FlexKeyScope::ID(s.button));
  reader.CloseProject();
}

// Binds the same position first to a button and then to the container, so that column 2 is seen
// closed and then open on one row.
TEST(CtrlFlexKeyPositions, ColumnTwoIsOnlyForAContainerAndOffersNoneAndTenButtons) {
  FlexKeyScope s;
  ASSERT_TRUE(s.view && s.container);
  ASSERT_TRUE(s.controller->Select(s.Row(1), true));
  ASSERT_TRUE(s.controller->SetValue(s.Row(1), 1, FlexKeyScope::ID(s.button)));
  EXPECT_FALSE(s.controller->CanEdit(s.Row(1), 2)) << "a button has no buttons of its own";
  ASSERT_TRUE(s.controller->SetValue(s.Row(1), 1, FlexKeyScope::ID(s.container)));
  Bo_ns::IQRBEditObject* position = s.Row(1);
  ASSERT_TRUE(s.controller->CanEdit(position, 2));

  TCellChoiceList choices;
  ASSERT_TRUE(s.controller->GetCellChoices(position, 2, choices));
  ASSERT_EQ(choices.items.size(), 11u);
  EXPECT_EQ(choices.items[0].text, L"NONE");
  // The entry for no button has the value 0xFFFE, since 0 is already a real choice. Captions count
  // from one and values from zero, so "ID 1" has the value 0 and "ID 10" the value 9.
  EXPECT_EQ(choices.items[0].value, 0xFFFE);
  EXPECT_EQ(choices.items[1].text, L"ID 1");
  EXPECT_EQ(choices.items[1].value, 0);
  EXPECT_EQ(choices.items[10].text, L"ID 10");
  EXPECT_EQ(choices.items[10].value, 9);
  EXPECT_EQ(choices.itemIndex, 0) << "none chosen yet";

  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(s.controller->SetValue(position, 2, 4));
  EXPECT_EQ(s.controller->GetElementText(position, 2), L"ID 5");
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1) << "the button chosen is an undo step";
  ASSERT_TRUE(s.controller->GetCellChoices(position, 2, choices));
  // The item index is a place in the list, not a value. Value 4 reads "ID 5" and sits at index 5,
  // because NONE occupies index 0.
  EXPECT_EQ(choices.itemIndex, 5);
  ASSERT_TRUE(s.controller->SetValue(position, 2, 0xFFFE));
  EXPECT_EQ(s.controller->GetElementText(position, 2), L"None");
  // Column 0 cannot be edited and so has no choices to offer.
  EXPECT_FALSE(s.controller->GetCellChoices(position, 0, choices));
  // Undone: button 5 again.
  s.UndoOnce();
  EXPECT_EQ(s.controller->GetElementText(s.Row(1), 2), L"ID 5");
}

// Covers deletion by a choice in the cell, where the row is still selected, as opposed to deletion
// by leaving the row.
TEST(CtrlFlexKeyPositions, ChoosingNoElementDeletesThePosition) {
  FlexKeyScope s;
  ASSERT_TRUE(s.view && s.button);
  ASSERT_TRUE(s.controller->Select(s.Row(6), true));
  ASSERT_TRUE(s.controller->SetValue(s.Row(6), 1, FlexKeyScope::ID(s.button)));
  ASSERT_TRUE(s.Stores(6));
  // The list's first entry is "(None)", with the value 0.
  TCellChoiceList choices;
  ASSERT_TRUE(s.controller->GetCellChoices(s.Row(6), 1, choices));
  ASSERT_FALSE(choices.items.empty());
  EXPECT_EQ(choices.items[0].value, 0);
  // Index 0 is the "(None)" entry, so anything above it is a real element.
  EXPECT_GT(choices.itemIndex, 0) << "the bound button is the item shown";
  // The call succeeds although the position it was given no longer exists afterwards, so the row
  // is fetched anew for every check that follows.
  EXPECT_TRUE(s.controller->SetValue(s.Row(6), 1, choices.items[0].value));
  EXPECT_FALSE(s.Stores(6));
  EXPECT_EQ(s.LastStep(), L"Delete Flexible Key Pos Info");
  EXPECT_EQ(s.Rows(), 30u);
  EXPECT_EQ(s.controller->GetElementText(s.Row(6), 0), L"7");
  EXPECT_FALSE(s.controller->IsSelected(s.Row(6))) << "its placeholder is not selected, which would make it anew";
}

// Gives the delete action a mix of rows: 2, 5 and 7 are unbound, 8 is bound, and 9 is selected but
// not handed over. Just the first three may disappear.
TEST(CtrlFlexKeyPositions, DeletingSeveralPositionsShowsPlaceholdersAndKeepsTheSelection) {
  FlexKeyScope s;
  ASSERT_TRUE(s.view && s.button);
  // Three unbound positions made by selecting their rows, one bound, and row 9 selected.
  for (std::uint32_t row : {2u, 5u, 7u}) {
    ASSERT_TRUE(s.controller->Select(s.Row(row), true));
    // Made without leaving it behind: the next selection replaces it without a deselection.
  }
  ASSERT_TRUE(s.controller->Select(s.Row(8), true));
  ASSERT_TRUE(s.controller->SetValue(s.Row(8), 1, FlexKeyScope::ID(s.button)));
  ASSERT_TRUE(s.controller->Select(s.Row(9), true));
  // Five stored positions confirm that moving the selection with Select alone does not delete the
  // unbound ones, unlike ClearSelection.
  ASSERT_TRUE(s.Stores(2) && s.Stores(5) && s.Stores(7) && s.Stores(8) && s.Stores(9));
  Bo_ns::IQRBEditObject* selected = s.controller->GetFirstSelected();
  ASSERT_EQ(selected, s.Row(9));

  TQRBEditCtrlDragObject* params = s.controller->CreateActionParams(7, nullptr, false, false);
  ASSERT_NE(params, nullptr);
  // The bound row 8 is included on purpose: the action has to skip it and still report success for
  // the others.
  for (std::uint32_t row : {2u, 5u, 7u, 8u}) params->AddSrcObject(s.Row(row), false, nullptr);
  EXPECT_TRUE(s.controller->ExecuteAction(7, params));
  params->Reset();
  EXPECT_FALSE(s.Stores(2) || s.Stores(5) || s.Stores(7));
  EXPECT_TRUE(s.Stores(8)) << "a bound position is not deleted";
  EXPECT_EQ(s.LastStep(), L"Delete Flexible Key Pos Info");
  for (std::uint32_t row : {2u, 5u, 7u}) {
    EXPECT_EQ(s.controller->GetElementText(s.Row(row), 0), std::to_wstring(row + 1));
    // The placeholder is no element of the view's list.
    EXPECT_FALSE(s.view->GetFlexKeyPosInfos()->GetIndexOf(dynamic_cast<Bo_ns::IBlockObject*>(s.Row(row))) >= 0);
  }
  // Row 9 is unbound too and would be deleted if the selection left it, so its survival shows that
  // the refresh of the other rows did not deselect it.
  EXPECT_EQ(s.controller->GetFirstSelected(), s.Row(9));
  EXPECT_TRUE(s.Stores(9));
  // One undo brings the three back.
  s.UndoOnce();
  // All three return at once because the action recorded their deletion as a single step.
  EXPECT_TRUE(s.Stores(2) && s.Stores(5) && s.Stores(7));
}

// Checks the node's caption in three states: without a source, with a property that refers to an
// element, and with one that holds no ID reference. Then it checks comparison, assignment and
// cloning.
TEST(CtrlFlexKeyPositions, TheButtonInfoNodeNamesItsSourceAndTheReferencedItem) {
  FlexKeyScope s;
  ASSERT_TRUE(s.view && s.button);
  RegisterMPLogicTypes();
  TFlexKeyPosButtonInfoNode empty(nullptr, nullptr);
  EXPECT_EQ(empty.GetName(), L"<NO Prop.Data>");

  ASSERT_TRUE(s.controller->Select(s.Row(0), true));
  ASSERT_TRUE(s.controller->SetValue(s.Row(0), 1, FlexKeyScope::ID(s.button)));
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(s.Row(0));
  ASSERT_NE(manager, nullptr);
  TFlexKeyPosButtonInfoNode node(nullptr, nullptr);
  node.SetSource(manager->GetProperty(L"TftElemID", false));
  ASSERT_NE(node.GetReference(), nullptr);
  // The property manager names its properties in capitals.
  EXPECT_EQ(node.GetName().rfind(L"Node TFTELEMID(", 0), 0u) << node.GetName();
  // Any "<NO" marker would mean that a part of the caption could not be resolved.
  EXPECT_EQ(node.GetName().find(L"<NO"), std::wstring::npos) << node.GetName();
  TFlexKeyPosButtonInfoNode other(nullptr, nullptr);
  node.SetSource(manager->GetProperty(L"FlexKeySubIdx", false));
  // The property is found, so its name appears, but it carries no ID reference and the marker
  // fills the parentheses.
  EXPECT_EQ(node.GetName(), L"Node FLEXKEYSUBIDX(<NO IDRef.Data>)");
  // The other node has no source yet and therefore differs; the assignment takes the source over
  // and makes the two equal.
  EXPECT_FALSE(node.IsSameObject(&other));
  EXPECT_TRUE(other.AssignFrom(&node));
  EXPECT_TRUE(node.IsSameObject(&other));
  EXPECT_EQ(other.GetName(), node.GetName());
  // The clone comes back as a raw pointer to the base class, which the unique_ptr owns and
  // deletes.
  std::unique_ptr<Bo_ns::IQRBClass> clone(node.Clone());
  auto* copy = dynamic_cast<TFlexKeyPosButtonInfoNode*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsSameObject(&node));
}

// The flexible key positions of a sample device's TFT view in the tree as the designer's frame
// shows them: a click on a slot makes its position, the element is chosen in the slot's
// drop-down list, the choice is undone and made again, and a saved project reopens with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPLogic/CtrlFlexKeyPositions.h"
#include "support/RunningApp.h"

namespace {

// Reads the element ID a position refers to. A null position, one without the "TftElemID"
// reference and one whose reference is not set all give 0, so callers can pass the result of
// GetByID unchecked, but 0 does not tell an unbound position from an absent one.
std::uint32_t FlexTreeBound(Bo_ns::IBlockObject* position) {
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(position);
  auto* reference = manager ? dynamic_cast<Bo_ns::IItemIDRefBase*>(manager->GetPropertyObject(L"TftElemID")) : nullptr;
  return reference && reference->IsSet() ? reference->GetID() : 0;
}

}  // namespace

TEST(TFTFlexKeyPositionsTree, ASlotClickedGetsItsElementFromTheListIsUndoneSetAgainAndReopened) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Qrbobjedit::RegisterTreeVisualizer();
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  Bo_ns::TUndoManager* undo = app.Undo();
  // View, button and label go into one undo step, which lies before the steps the test makes
  // through the tree.
  undo->BeginEdit();
  auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  auto* button = dynamic_cast<Mpd_ns::TTFTControl*>(view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{0, 0, 40, 20}, -1));
  ASSERT_NE(button, nullptr);
  button->SetLabel(L"Talk");
  undo->EndEdit(L"Add TFT view");
  // Kept as a number because it is compared again after the project is closed and reopened, when
  // the button pointer no longer belongs to the open project.
  const std::uint32_t buttonID = button->GetID();

  VTControls::TVTFilterableStringTree tree;
  tree.setObjectName(QStringLiteral("VSTFlexKeyPosBtns"));
  tree.resize(420, 360);
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor columns[] = {
      {L"Pos", 50, 0}, {L"Element", 220, 0}, {L"Button", 100, 0}};
  // The last argument must match the number of columns in the array. Their order gives the column
  // numbers used below: 0 is the slot number, 1 the element, 2 the container button.
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(&tree, columns, 3);
  tree.show();
  Qrbobjedit::TEditControllerFlexKeyPositions controller(nullptr, nullptr);
  ASSERT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(&tree), false));
  controller.Initialize();
  controller.SetEditMode(Qrbobjedit::cmEdit);
  // Passing null makes the controller let go of its view. That has to happen before an undo or the
  // closing of the project changes or removes the view under it.
  auto show = [&](Mpd_ns::TTFTView* shown) {
    controller.SetContext(shown ? shown->AsMPO()->AsBO() : nullptr, true, nullptr);
    QApplication::processEvents();
  };
  show(view);
  // The 30 rows are slots, not stored positions: they are there although no position has been made
  // yet.
  ASSERT_EQ(tree.RootNode()->Children.size(), 30u);
  // The node is looked up at each use, so no node pointer is held across a change of context. Rows
  // count from 0 and the captions from 1: row(2) shows "3", and its position has the ID 2.
  auto row = [&](int i) { return tree.RootNode()->Children.at(static_cast<std::size_t>(i)).get(); };
  EXPECT_EQ(tree.Text(row(2), 0), L"3");

  // A click on slot 3 makes its position.
  tree.activateWindow();
  tree.setFocus();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.CellRect(row(2), 0).center());
  QApplication::processEvents();
  ASSERT_NE(view->GetFlexKeyPosInfos()->GetByID(2), nullptr);

  // The element cell offers the view's elements in a drop-down list; the button is chosen.
  auto chooseButton = [&]() {
    // The entry is found by the element ID in its item data, so the caption's wording does not
    // matter; index stays -1 when the button is not offered. EndEditNode then has to accept the
    // choice. A failed ASSERT leaves just this lambda, and the test goes on.
    ASSERT_TRUE(tree.EditNode(row(2), 1));
    auto* combo = tree.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    int index = -1;
    for (int i = 0; i < combo->count(); ++i)
      if (combo->itemData(i).toLongLong() == buttonID) index = i;
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    EXPECT_TRUE(tree.EndEditNode());
    QApplication::processEvents();
  };
  // Counted after the click that made the position, so the one further step expected below is the
  // choice of the element alone.
  const std::size_t steps = undo->GetStepCount();
  chooseButton();
  EXPECT_EQ(FlexTreeBound(view->GetFlexKeyPosInfos()->GetByID(2)), buttonID);
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  EXPECT_FALSE(tree.Text(row(2), 1).empty());
  EXPECT_FALSE(tree.EditNode(row(2), 0)) << "the slot number is not edited";
  EXPECT_FALSE(tree.EditNode(row(2), 2)) << "a button has no container buttons";
  tree.grab().save(QStringLiteral("/tmp/tft-flexkeys-bound.png"));

  // Undone (the controller lets go of the view around it): the slot is unbound again.
  show(nullptr);
  undo->Undo();
  show(view);
  EXPECT_EQ(FlexTreeBound(view->GetFlexKeyPosInfos()->GetByID(2)), 0u);
  // The slot is clicked again before it is edited, as in the first round, so the second choice
  // does not depend on what the undo left of the position or the selection.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.CellRect(row(2), 0).center());
  QApplication::processEvents();
  chooseButton();
  // Another slot clicked: the bound one stays.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.CellRect(row(5), 0).center());
  QApplication::processEvents();
  EXPECT_EQ(FlexTreeBound(view->GetFlexKeyPosInfos()->GetByID(2)), buttonID);
  // The click on row(5), slot 6, bound no element. Clearing the selection leaves that slot, and
  // one position must remain: ID 2 with the button.
  controller.ClearSelection(true);
  QApplication::processEvents();
  EXPECT_EQ(view->GetFlexKeyPosInfos()->Size(), 1u) << "the slot left unbound is gone";
  tree.grab().save(QStringLiteral("/tmp/tft-flexkeys-set-again.png"));

  // Saved and reopened: the reopened view's slot 3 shows the button.
  const std::uint32_t viewID = view->GetID();
  const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "flexkeys-tree.qp9").string());
  ASSERT_TRUE(app.Manager()->SaveProject(file, false, true));
  // The view is about to go with its project, so the controller releases it first. The reopened
  // view is a new object, found by the ID noted above.
  show(nullptr);
  app.Manager()->CloseProject();
  // Opening takes two calls, and the project's devices are read after the second.
  ASSERT_TRUE(app.Manager()->BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  app.Manager()->FinishOpenProject(0);
  Mpd_ns::TMPObjectVec* devices = app.Project()->GetNetDevices();
  ASSERT_TRUE(devices && devices->Size() == 1);
  auto* reopenedDevice = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0));
  auto* reopenedScheme = dynamic_cast<Mpd_ns::TTFTScheme*>(reopenedDevice->GetTFTScheme());
  auto* reopened = dynamic_cast<Mpd_ns::TTFTView*>(reopenedScheme->GetViews()->GetByID(viewID));
  ASSERT_NE(reopened, nullptr);
  show(reopened);
  EXPECT_EQ(FlexTreeBound(reopened->GetFlexKeyPosInfos()->GetByID(2)), buttonID);
  EXPECT_EQ(tree.Text(row(2), 0), L"3");
  EXPECT_FALSE(tree.Text(row(2), 1).empty());
  // Slot 4 was not clicked in this test, so it shows how a slot without a position reads in the
  // button column.
  EXPECT_EQ(tree.Text(row(3), 2), L"None");
  tree.grab().save(QStringLiteral("/tmp/tft-flexkeys-reopened.png"));
  // The context is released and editing switched off while project and tree still exist. At the
  // end of the scope the controller goes before the tree, being declared after it.
  show(nullptr);
  controller.SetEditMode(Qrbobjedit::cmOff);
}

// The project's categories under the built-in sample database: the limit "MAX_CATEGORIES" for
// Add and Paste, cut categories never pasted back into their own list, one undo step per add,
// paste and remove, the columns, the factory's code and the default context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/Category.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlCategory.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Fixture that opens the sample database through the running app and builds category controllers
// wired to one shared clipboard and the app's undo manager. A test declares it before its
// controller, so the controller is destroyed first, while the clipboard and the undo manager it
// was given still exist.
struct CategoryScope {
  // The parameter types of the actions' named parameters (the rename's text).
  CategoryScope() { Qrb_ctrls::RegisterControlTypes(); }
  Bo_ns::IBOBaseVector* Categories() {
    // Null is passed along at both steps, so without an open project the result is null instead of
    // a crash.
    Mpd_ns::IMPProject* project = app.Project();
    Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    return global ? global->GetCategories() : nullptr;
  }
  // Hands the test a controller that it owns, in edit mode and with the category list as its
  // context. Without a category list the context is null, which the first test shows turns its
  // actions off.
  std::unique_ptr<TEditControllerCategory> Controller() {
    auto controller = std::make_unique<TEditControllerCategory>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(Categories() ? Categories()->GetBlockObject() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // A total for the app, which may not start at zero for a test, so the tests compare it with a
  // count they took earlier.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  // Declared after the app, so it is destroyed before the app and the project objects it may still
  // hold.
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

// The action numbers used throughout are 1 for Add, 3 for Copy, 4 for Paste, 5 for Cut and 7 for
// Remove.
TEST(CtrlCategory, AtTheLimitAddAndPasteAreOffWhileCopyCutAndRemoveStayOn) {
  CategoryScope s;
  auto controller = s.Controller();
  ASSERT_NE(s.Categories(), nullptr);
  EXPECT_EQ(controller->GetLimit(), 32u) << "MAX_CATEGORIES of the sample database";
  EXPECT_TRUE(controller->IsActionEnabled(1));
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "an empty clipboard";
  // With no category in the list there is no row to act on, so Copy, Cut and Remove start off.
  for (std::uint32_t id : {3u, 5u, 7u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
  while (s.Categories()->Size() < 32) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // Clearing first makes row 0 the single selected row, so the copy puts exactly one category on
  // the clipboard.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 1u);
  struct Row {
    std::uint32_t id;
    bool enabled;
  };
  // The clipboard already holds one category here, so Paste is off because 32 + 1 exceeds the
  // limit and not because there is nothing to paste.
  for (const Row& row : {Row{1, false}, Row{4, false}, Row{3, true}, Row{5, true}, Row{7, true},
                         Row{50, true}, Row{52, true}})
    EXPECT_EQ(controller->IsActionEnabled(row.id), row.enabled) << row.id;
  // The limit is also kept when the action is run without asking for its state first.
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Categories()->Size(), 32u);
  // Another than the copied one is removed: the clipboard holds the copied category itself.
  controller->ClearSelection(true);
  controller->SelectByIndex(1);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  s.clipboard.Changed();
  // The removal left 31 categories, so Add has one place again, and one copied category just fits:
  // 31 + 1 = 32.
  EXPECT_TRUE(controller->IsActionEnabled(1));
  EXPECT_TRUE(controller->IsActionEnabled(4)) << "one copied into one free place";

  // Without a context the five actions go off, even though the clipboard still has its copy.
  controller->SetContext(nullptr, true, nullptr);
  for (std::uint32_t id : {1u, 3u, 4u, 5u, 7u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
}

TEST(CtrlCategory, ACutIsNotPastedBackIntoItsListACopyIs) {
  CategoryScope s;
  auto controller = s.Controller();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  EXPECT_TRUE(controller->IsActionEnabled(4)) << "a copy pastes into its own list";
  // Taken after the copy, so the difference below counts the paste alone.
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.Categories()->Size(), 3u);
  EXPECT_EQ(s.Steps(), steps + 1);

  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  // The cut marks row 0 on the clipboard and takes nothing out, so the count stays at the 3
  // reached by two adds and one paste.
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
  EXPECT_EQ(s.Categories()->Size(), 3u) << "a cut leaves its objects until they are pasted";
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "a cut is not pasted back";
  EXPECT_FALSE(controller->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.Categories()->Size(), 3u);
}

TEST(CtrlCategory, OnlyCategoriesArePasted) {
  CategoryScope s;
  auto controller = s.Controller();
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  // Asks the paste test directly, while IsActionEnabled(4) below checks that the action follows
  // the same answer.
  EXPECT_TRUE(controller->CanPasteAt(nullptr));
  s.clipboard.Clear();
  EXPECT_FALSE(controller->CanPasteAt(nullptr)) << "an empty clipboard";
  // The categories' own vector is no category.
  s.clipboard.AddObject(controller.get(), 3, dynamic_cast<Bo_ns::IQRBEditObject*>(s.Categories()));
  // Shows that the cast gave an object and that it was stored. Otherwise the refusal below could
  // come from an empty clipboard instead of the wrong class.
  ASSERT_EQ(s.clipboard.GetCount(), 1u);
  EXPECT_FALSE(controller->CanPasteAt(nullptr)) << "another class";
  EXPECT_FALSE(controller->IsActionEnabled(4));
}

TEST(CtrlCategory, AddRenameAndRemoveAreOneStepEachAndColumnZeroIsTheID) {
  CategoryScope s;
  auto controller = s.Controller();
  // The base for the counts that follow: three adds give +3, the removal +4 and the rename +5.
  const std::size_t start = s.Steps();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Steps(), start + 3);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Add Category");
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.Steps(), start + 4);
  ASSERT_EQ(s.Categories()->Size(), 2u);
  // The rows now start at the category of the second ID.
  Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, 0);
  ASSERT_NE(element, nullptr);
  Bo_ns::IBlockObject* first = s.Categories()->GetByIndex(0);
  EXPECT_EQ(controller->GetElementText(element, 0), std::to_wstring(first->GetID()));
  // Removing row 0 does not renumber the others, so the new first row shows its own ID, where a
  // row number would read 1.
  EXPECT_NE(controller->GetElementText(element, 0), L"1") << "the ID, not the row number";
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->RenameTo(L"Drums", nullptr));
  EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, 0), 1), L"Drums");
  EXPECT_EQ(controller->GetElementText(element, 2), L"");
  EXPECT_EQ(s.Steps(), start + 5);
  // The undo runs backwards through five steps: the rename leaves 2 categories, the removal comes
  // back to make 3, and the three adds go one by one to 2, 1 and 0.
  for (std::uint32_t expected : {2u, 3u, 2u, 1u, 0u}) {
    s.app.Undo()->Undo();
    EXPECT_EQ(s.Categories()->Size(), expected);
  }
}

TEST(CtrlCategory, TheFactoryMakesItAndItFindsTheOpenProjectsCategories) {
  CategoryScope s;
  // The controller comes from the factory and not from Controller(), so the test sees its state
  // before it has been initialised or given a context.
  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeCategory, nullptr);
  ASSERT_NE(made, nullptr);
  auto* controller = dynamic_cast<TEditControllerCategory*>(made);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetControllerTypeID(), 0x112007Eu);
  EXPECT_EQ(controller->GetElementTypeName(), L"Category");
  EXPECT_EQ(controller->GetLimit(), 0u) << "no limit before a context";
  EXPECT_FALSE(controller->IsActionEnabled(1));
  // The first call returns true and fills in the open project's category list. Once that list is
  // the context, the same call returns false but still fills it in, so false does not mean that no
  // context was found.
  Bo_ns::IBlockObject* context = nullptr;
  EXPECT_TRUE(controller->GetDefaultContext(context, nullptr));
  EXPECT_EQ(context, s.Categories()->GetBlockObject());
  controller->Initialize();
  controller->SetEditMode(cmEdit);
  controller->SetContext(context, true, nullptr);
  ASSERT_EQ(controller->GetContext(), context);
  EXPECT_EQ(controller->GetLimit(), 32u);
  Bo_ns::IBlockObject* again = nullptr;
  EXPECT_FALSE(controller->GetDefaultContext(again, nullptr)) << "already the context";
  EXPECT_EQ(again, context);
  // The factory returned a plain pointer that this test owns, so it is deleted here, while the
  // scope's app is still alive.
  delete controller;
}

}  // namespace

// A copied category that is then removed leaves the clipboard: the paste state is asked of an
// empty clipboard, not of the deleted object, and the undo of the removal does not bring the
// copy back into it.
TEST(CtrlCategory, ACopiedCategoryRemovedLeavesTheClipboard) {
  CategoryScope s;
  auto controller = s.Controller();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 1u);
  ASSERT_TRUE(controller->IsActionEnabled(4));
  // Row 0 is still selected from the copy, so the category removed is the very one on the
  // clipboard.
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.Categories()->Size(), 1u);
  s.clipboard.Changed();
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "nothing left to paste";
  EXPECT_EQ(s.clipboard.GetCount(), 0u);
  EXPECT_EQ(s.clipboard.GetDescription(), L"");
  // The undo restores the list to 2 categories but leaves the clipboard empty, so the Paste below
  // has nothing to add.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Categories()->Size(), 2u);
  EXPECT_EQ(s.clipboard.GetCount(), 0u);
  EXPECT_FALSE(controller->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.Categories()->Size(), 2u);
}

// An independent look at the global control lists under the built-in sample database: the last
// pot number, a pot in use that a delete keeps, the double click's request for a source, two
// labels cleared and removed at once, fresh label placeholders on each context, the 500 label
// rows walked, a cut category that a second list over the same categories refuses, and the
// lists as a user reaches them in the running program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlCategory.h"
#include "QRBMPLogic/CtrlGlobalControls.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "support/ListPageTabs.h"
#include "QRBUtil/Sanitizers.h"
#include "services/MessageWindow.h"
#include "support/LogCapture.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace reviewgcl {

using namespace Qrbobjedit;

// Fixture for the tests that drive the list controllers directly, with no window or tree view. It
// owns the running app and one clipboard, and every controller it makes shares both. A controller
// holds a pointer to the clipboard member, so it must be declared after the scope in a test and so
// be destroyed before it.
struct ReviewGclScope {
  ReviewGclScope() {
    // The members are constructed before this body runs, so the app already exists when the
    // control and parameter types are registered.
    Qrb_ctrls::RegisterControlTypes();
    RegisterModelParamTypes();
  }
  // Null while no project is open. Pots() and Labels() use the result unchecked, so they need an
  // open project with global data.
  Mpd_ns::IGlobalData* Global() { return app.Project() ? app.Project()->GetGlobalData() : nullptr; }
  template <typename T>
  std::unique_ptr<T> Make(Bo_ns::IBlockObject* context) {
    // Both constructor arguments are null: the controller has no container and no init object, and
    // the test itself plays the part of the view. The caller owns the result, and the clipboard
    // and the undo manager stay with the scope.
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  std::uint32_t Pots() { return Global()->GetGlobalPots()->Size(); }
  std::uint32_t Labels() { return Global()->GetGlobalLabels()->Size(); }
  // Tests compare this count before and after an action to see how many undo steps it made.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  // Declared before the clipboard, so the clipboard is destroyed first and the app last.
  QrbTest::RunningApp app;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

Bo_ns::IBlockObject* ReviewGclBO(Bo_ns::IQRBEditObject* element) {
  // A cast between interfaces of one object, resolved at run time. A null element, or one that is
  // no block object, gives null.
  return dynamic_cast<Bo_ns::IBlockObject*>(element);
}

// Null passes through both casts, so a caller needs just one check, on the final result.
auto* ReviewGclPM(Bo_ns::IQRBEditObject* element) {
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(ReviewGclBO(element));
  return model ? model->AsPM() : nullptr;
}

// Gives the pot's own source object, not a copy made here. The result is null when the object is
// no model object or when its "SourcePot" property is not a pot ID.
Mpd_ns::IPotID* ReviewGclSource(Bo_ns::IBlockObject* pot) {
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(pot);
  return model ? dynamic_cast<Mpd_ns::IPotID*>(model->AsPM()->GetPropertyObject(L"SourcePot")) : nullptr;
}

// The first pot of the device's own that the target accepts as its source.
std::unique_ptr<Mpd_ns::TPotID> ReviewGclUnitPot(Mpd_ns::IMPProject* project, Mpd_ns::IBaseDevice* device,
                                                 Mpd_ns::IPotID* target) {
  // The low byte of the device's ID is compared below with the top byte of a pot value. For
  // example, a device ID of 0x0102 gives number 2, and a pot value of 0x02000005 shifted right by
  // 24 gives 2 as well, so that pot belongs to the device.
  const auto number = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
  const std::uint32_t all = 0x03FFFFFF;
  // The providers are collected first and then fetched by index. Both calls get the same mask and
  // device number, so that i counts within the set just collected.
  const std::uint32_t count = project->CollectPotProviders(all, number);
  auto* accepting = dynamic_cast<Mpd_ns::TPotID*>(target);
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::IPotProviderID* provider = project->GetPotProvider(all, number, i);
    Mpd_ns::IPotID* first = provider ? provider->GetFirstPotID() : nullptr;
    // Skips a missing provider, a provider without a pot, and a pot whose top byte carries another
    // device's number. Only the first pot of each provider is tried.
    if (!first || (first->GetValue() >> 24) != number) continue;
    auto id = std::make_unique<Mpd_ns::TPotID>(first->GetValue());
    // The project is set before the target is asked, so that the target judges an ID that already
    // belongs to a project.
    id->SetProject(project);
    // A target that is null or no TPotID cannot be asked, and then the first pot of the device's
    // own is returned as it is. The caller owns the returned ID.
    if (!accepting || accepting->IsAcceptedFrom(id.get())) return id;
  }
  // Reached when no provider offers a fitting pot; the caller has to check for null.
  return nullptr;
}

TEST(ReviewGlobalPotList, TheLastNumberIsTwentyAndAPotWithASourceSurvivesADelete) {
  ReviewGclScope s;
  Mpd_ns::IBaseDevice* device = s.app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 21, L"Faders"), nullptr);
  device->AsMPO()->AsPM()->SetPropertyUInt32(L"SendLogicControl", 1);
  auto pots = s.Make<TEditControllerGlobalPot>(s.Global()->AsBO());
  // These are rows, not stored pots: the list shows all 20 numbers although no pot has been made
  // yet. Selecting a row is what stores a pot.
  ASSERT_EQ(pots->GetElementCount(nullptr, false, false), 20u);
  // Numbers start at 1 while row indices start at 0, so 20 is the last valid number and belongs to
  // row 19.
  EXPECT_EQ(pots->GetObjectOfNumber(21), nullptr) << "beyond GLOBAL_POT_COUNT";
  EXPECT_NE(pots->GetObjectOfNumber(20), nullptr);
  // For both actions the undo object is the whole pot collection rather than a single pot.
  EXPECT_EQ(pots->GetUndoObject(7), s.Global()->GetGlobalPots()->GetBlockObject());
  EXPECT_EQ(pots->GetUndoObject(100), s.Global()->GetGlobalPots()->GetBlockObject());

  // The last row: pot 20 made.
  ASSERT_TRUE(pots->SelectByIndex(19));
  // The selection has replaced the row's placeholder with a stored pot, so the element is fetched
  // after SelectByIndex and not before.
  Bo_ns::IQRBEditObject* pot20 = pots->GetFirstSelected();
  ASSERT_TRUE(pots->IsStored(pot20));
  EXPECT_EQ(ReviewGclBO(pot20)->GetID(), 20u);
  EXPECT_EQ(s.Pots(), 1u);

  // The pot's present source object serves as the target, so the ID found is one that this pot
  // accepts. The test keeps the ID until the end to compare its value.
  std::unique_ptr<Mpd_ns::TPotID> id =
      ReviewGclUnitPot(s.app.Project(), device, ReviewGclSource(ReviewGclBO(pot20)));
  ASSERT_NE(id, nullptr);
  ASSERT_TRUE(pots->SetProperty<const Mpd_ns::TPotID*>(id.get(), L"SourcePot", nullptr, L""));
  // Column 2 is the source column, after the ID and the caption.
  EXPECT_FALSE(pots->GetElementText(pot20, 2).empty()) << "a valid source shows";

  // A delete of a pot in use is refused: it stays in its row.
  TQRBEditCtrlDragObject* remove = pots->CreateActionParams(7, nullptr, false, true);
  ASSERT_NE(remove, nullptr);
  remove->AddSrcObject(pot20);
  // The return value is not looked at. The refusal shows in the collection, which still holds one
  // pot, and in row 19, which is still a stored element.
  pots->ExecuteAction(7, remove);
  EXPECT_EQ(s.Pots(), 1u) << "in use";
  EXPECT_TRUE(pots->IsStored(pots->GetElementAt(nullptr, 19)));

  // Other ids are not the pot list's.
  for (std::uint32_t other : {1u, 3u, 4u, 5u}) EXPECT_FALSE(pots->ExecuteAction(other, nullptr)) << other;

  // A fresh pot 5 left at once goes; pot 20 keeps its source.
  ASSERT_TRUE(pots->SelectByIndex(4));
  // Pot 5 joins pot 20, so the count goes from 1 to 2. Clearing the selection drops pot 5, which
  // has no source, and the count returns to 1.
  EXPECT_EQ(s.Pots(), 2u);
  pots->ClearSelection(true);
  EXPECT_EQ(s.Pots(), 1u);
  ASSERT_NE(s.Global()->GetGlobalPots()->GetByID(20), nullptr);
  // Values are compared, not pointers, because the pot's source and the test's ID are separate
  // objects.
  EXPECT_EQ(ReviewGclSource(s.Global()->GetGlobalPots()->GetByID(20))->GetValue(), id->GetValue());
}

TEST(ReviewGlobalPotList, ADoubleClickAsksForTheSourcePotWithItsParameters) {
  ReviewGclScope s;
  // The three vectors get one entry for each message, so the same index in each of them describes
  // the same message.
  std::vector<std::uint32_t> messages;
  std::vector<std::wstring> dropProperties;
  std::vector<Platform::LParam> lParams;
  Qrbapp::MessageWindow window([&](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    messages.push_back(message);
    lParams.push_back(lParam);
    // wParam is read as a parameter object only for the request for a source. For the other
    // message an empty string is stored, which keeps the vectors in step.
    auto* parameters = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam);
    dropProperties.push_back(message == kMsgGlobalPotChooseSource && parameters
                                 ? parameters->GetParamStr(L"DropProperty")
                                 : std::wstring());
    return Platform::LResult{0};
  });
  // Both messages are routed to the test's window before a controller exists, so that none sent
  // during its lifetime is missed.
  for (std::uint32_t message : {kMsgGlobalPotChooseSource, kMsgGlobalPotReleased})
    ASSERT_TRUE(s.app.App().SetMessageDispatching(message, window.Handle(), true, true));
  {
    // The controller lives only in this inner block. Its destruction at the closing brace sends
    // the second message, which is why the count is 1 inside the block and 2 after it.
    auto pots = s.Make<TEditControllerGlobalPot>(s.Global()->AsBO());
    ASSERT_TRUE(pots->SelectByIndex(6));
    Bo_ns::IQRBEditObject* pot7 = pots->GetFirstSelected();
    ASSERT_TRUE(pots->IsStored(pot7));
    // Called directly and checked without pumping events, so the message has to arrive before this
    // call returns.
    pots->OnElementDblClick(pot7);
    ASSERT_EQ(messages.size(), 1u);
    // The literal number pins the value of the message constant, so that a change of the constant
    // fails the test.
    EXPECT_EQ(messages[0], 1140u);
    EXPECT_EQ(dropProperties[0], L"SourcePot");
    // The pointer travels as an integer, so it must be cast back to the interface it was sent as.
    // Pointers to two bases of one object can differ, and for that reason AsClass() is the value
    // compared.
    EXPECT_EQ(reinterpret_cast<Bo_ns::IQRBClass*>(lParams[0]),
              ReviewGclSource(ReviewGclBO(pot7))->AsClass());
  }
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], 1141u);
  EXPECT_EQ(lParams[1], 3);
  // The routing is removed while the window still exists: the window is declared after the scope
  // and is destroyed before the app.
  for (std::uint32_t message : {kMsgGlobalPotChooseSource, kMsgGlobalPotReleased})
    s.app.App().SetMessageDispatching(message, window.Handle(), false, false);
}

TEST(ReviewGlobalLabelList, TwoSelectedLabelsAreClearedAndRemovedInOneStepAndKeepTheirRows) {
  ReviewGclScope s;
  auto labels = s.Make<TEditControllerGlobalLabel>(s.Global()->AsBO());
  for (std::uint32_t row : {3u, 8u}) {
    // Several rows may be chosen at once: the previous row is left first.
    labels->ClearSelection(true);
    ASSERT_TRUE(labels->SelectByIndex(row));
    ASSERT_TRUE(labels->IsStored(labels->GetFirstSelected())) << row;
    // Row 3 holds label 4 and row 8 holds label 9. The names below are built from the row, so
    // label 4 is called "Cue 3".
    EXPECT_EQ(ReviewGclBO(labels->GetFirstSelected())->GetID(), row + 1);
    auto* pm = ReviewGclPM(labels->GetFirstSelected());
    ASSERT_NE(pm, nullptr);
    // The name is what lets the label outlive its selection. A label left without any text is
    // removed again, as the tests below show.
    pm->SetPropertyText(L"Name", L"Cue " + std::to_wstring(row));
    pm->SetPropertyText(L"Value", L"Live");
  }
  labels->ClearSelection(true);
  for (std::uint32_t number : {4u, 9u})
    EXPECT_NE(s.Global()->GetGlobalLabels()->GetByID(number), nullptr) << "label " << number;
  ASSERT_EQ(s.Labels(), 2u) << "named labels stay when left";
  EXPECT_EQ(labels->GetElementText(labels->GetElementAt(nullptr, 3), 1), L"Cue 3");
  EXPECT_EQ(labels->GetElementText(labels->GetElementAt(nullptr, 8), 2), L"Live");

  labels->ClearSelection(true);
  // A second SelectByIndex adds to the selection instead of replacing it. The loop above therefore
  // clears the selection before each row, and here two calls in a row choose both labels.
  ASSERT_TRUE(labels->SelectByIndex(3));
  ASSERT_TRUE(labels->SelectByIndex(8));
  ASSERT_EQ(labels->GetSelectedCount(), 2u) << "action 52 lets several rows be chosen";
  // Taken after the selection is made, so that only the steps of the action itself are counted.
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(labels->ExecuteAction(100, nullptr));
  // The action empties both labels, and empty labels are not kept, so the collection shrinks from
  // 2 to 0.
  EXPECT_EQ(s.Labels(), 0u) << "both cleared and removed";
  EXPECT_EQ(s.Steps(), steps + 1);
  TECIndexSet rows;
  labels->GetSelectionIndices(rows);
  EXPECT_EQ(rows, (TECIndexSet{3, 8})) << "the rows keep their selection";
  EXPECT_EQ(s.Labels(), 0u) << "re-selecting a row does not make the label again";
  for (std::uint32_t row : {3u, 8u}) {
    // Both rows are back to placeholders: they are still in the list, but not stored and without a
    // name.
    EXPECT_FALSE(labels->IsStored(labels->GetElementAt(nullptr, row))) << row;
    EXPECT_EQ(labels->GetElementText(labels->GetElementAt(nullptr, row), 1), L"") << row;
  }
  // One undo brings back both labels, which confirms that the action was a single step.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Labels(), 2u);
}

TEST(ReviewGlobalLabelList, EachContextGetsFreshPlaceholdersAndNoneWithout) {
  ReviewGclScope s;
  auto labels = s.Make<TEditControllerGlobalLabel>(s.Global()->AsBO());
  ASSERT_NE(labels->GetPlaceholders(), nullptr);
  ASSERT_EQ(labels->GetElementCount(nullptr, false, false), 500u);
  // Column 0 shows the number, which is the row index plus one: row 499 shows "500", and number
  // 501 has no object.
  EXPECT_EQ(labels->GetElementText(labels->GetElementAt(nullptr, 499), 0), L"500");
  EXPECT_EQ(labels->GetObjectOfNumber(501), nullptr);
  // Without a context the list has no rows at all, not even placeholders. Setting the global data
  // again must rebuild all 500.
  labels->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(labels->GetElementCount(nullptr, false, false), 0u);
  EXPECT_FALSE(labels->SelectByIndex(0)) << "nothing to choose without global data";
  labels->SetContext(s.Global()->AsBO(), true, nullptr);
  ASSERT_NE(labels->GetPlaceholders(), nullptr);
  EXPECT_EQ(labels->GetElementCount(nullptr, false, false), 500u);
  // The last row made and left.
  ASSERT_TRUE(labels->SelectByIndex(499));
  EXPECT_EQ(s.Labels(), 1u);
  EXPECT_EQ(ReviewGclBO(labels->GetFirstSelected())->GetID(), 500u);
  labels->ClearSelection(true);
  // The label got no name or value, so leaving its row removes it.
  EXPECT_EQ(s.Labels(), 0u);
  // The placeholders are no children of the project's global data.
  for (Bo_ns::IBlockObject* placeholder : {labels->GetObjectOfNumber(1), labels->GetObjectOfNumber(500)})
    EXPECT_EQ(s.Global()->GetGlobalLabels()->GetIndexOf(placeholder), -1);
}

TEST(ReviewGlobalLabelList, FiveHundredRowsFilledAndWalked) {
  ReviewGclScope s;
  // The thread's CPU time: a loaded machine's other programs do not count.
  using Clock = QrbTest::ThreadCpuClock;
  const auto start = Clock::now();
  auto labels = s.Make<TEditControllerGlobalLabel>(s.Global()->AsBO());
  ASSERT_EQ(labels->GetElementCount(nullptr, false, false), 500u);
  // The fill time covers making the controller, setting its context and counting its rows.
  const double fillMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const auto walkStart = Clock::now();
  std::uint32_t madeOnTheWay = 0;
  for (std::uint32_t row = 0; row < 500; ++row) {
    ASSERT_TRUE(labels->SelectByIndex(row)) << row;
    // Adds the number of labels stored at this moment, which should be exactly 1. If the label of
    // row 0 stayed behind, row 1 would add 2 and the sum would pass 500. If a row made no label,
    // the sum would fall short.
    madeOnTheWay += s.Labels();
    labels->ClearSelection(true);
  }
  EXPECT_EQ(madeOnTheWay, 500u) << "each row made its label while chosen";
  const double walkMs = std::chrono::duration<double, std::milli>(Clock::now() - walkStart).count();
  std::printf("label rows: fill %.2f ms, walk %.2f ms\n", fillMs, walkMs);
  EXPECT_EQ(s.Labels(), 0u) << "every row left unused";
  // The instrumented builds run many times slower than the shipped one.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  constexpr double kSlower = 10.0;
#else
  constexpr double kSlower = 1.0;
#endif
  // The limits are 20 ms for the fill and 500 ms for the walk, or about 1 ms a row. In an
  // instrumented build they become 200 ms and 5000 ms.
  EXPECT_LT(fillMs, 20.0 * kSlower);
  EXPECT_LT(walkMs, 500.0 * kSlower);
}

TEST(ReviewCategoryList, ACutIsRefusedByASecondListOverTheSameCategories) {
  ReviewGclScope s;
  Bo_ns::IBlockObject* categories = s.Global()->GetCategories()->GetBlockObject();
  // Both controllers get the same collection and, through the scope, the same clipboard. Only so
  // can the second list know that a cut came from its own categories.
  auto first = s.Make<TEditControllerCategory>(categories);
  auto second = s.Make<TEditControllerCategory>(categories);

  // The expected identity of one action. The ids are the ones passed to ExecuteAction and
  // IsActionEnabled below.
  struct Row {
    std::uint32_t id;
    const wchar_t* name;
    const wchar_t* caption;
    const wchar_t* shortcut;
  };
  TQRBECActionList* actions = first->GetActionList();
  ASSERT_NE(actions, nullptr);
  for (const Row& row : {Row{1, L"ECA_ADD", L"Add", L""}, Row{7, L"ECA_DEL", L"Remove", L""},
                         Row{5, L"ECA_CUT", L"Cut", L"Ctrl+X"}, Row{3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
                         Row{4, L"ECA_PASTE", L"Paste", L"Ctrl+V"}}) {
    TQRBECAction* action = actions->Find(row.id);
    ASSERT_NE(action, nullptr) << row.id;
    EXPECT_EQ(action->Name, row.name);
    EXPECT_EQ(action->Caption, row.caption);
    EXPECT_EQ(action->ShortCut, row.shortcut);
  }

  // Each Add makes one category, so the list has three to work with.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(first->ExecuteAction(1, nullptr));
  first->ClearSelection(true);
  ASSERT_TRUE(first->SelectByIndex(1));
  ASSERT_TRUE(first->ExecuteAction(5, nullptr));
  // The test reports the clipboard change by hand, here and after the copy below, before it asks
  // whether Paste is enabled.
  s.clipboard.Changed();
  EXPECT_FALSE(first->IsActionEnabled(4)) << "a cut is not pasted into its list";
  EXPECT_FALSE(second->IsActionEnabled(4)) << "nor into another list of the same categories";
  EXPECT_FALSE(second->ExecuteAction(4, nullptr));
  // All three categories are still there: a cut only marks the category and does not remove it,
  // and the refused paste added none.
  EXPECT_EQ(s.Global()->GetCategories()->Size(), 3u);

  // A copy taken in one list pastes in the other.
  first->ClearSelection(true);
  ASSERT_TRUE(first->SelectByIndex(0));
  // The copy replaces the cut on the clipboard, and that is what enables Paste in the second list
  // again.
  ASSERT_TRUE(first->ExecuteAction(3, nullptr));
  s.clipboard.Changed();
  EXPECT_TRUE(second->IsActionEnabled(4));
  ASSERT_TRUE(second->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.Global()->GetCategories()->Size(), 4u);
  // Column 0 is the ID: after removing the first, row 0 shows the second's ID.
  const std::wstring firstID = std::to_wstring(s.Global()->GetCategories()->GetByIndex(0)->GetID());
  second->ClearSelection(true);
  ASSERT_TRUE(second->SelectByIndex(0));
  ASSERT_TRUE(second->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.Global()->GetCategories()->Size(), 3u);
  // Two checks on row 0: it no longer shows the removed category's ID, and it shows the ID of the
  // category now first in the collection. The second list has thus followed its own removal.
  EXPECT_NE(second->GetElementText(second->GetElementAt(nullptr, 0), 0), firstID);
  EXPECT_EQ(second->GetElementText(second->GetElementAt(nullptr, 0), 0),
            std::to_wstring(s.Global()->GetCategories()->GetByIndex(0)->GetID()));
}

// ---- the running program

Mpd_ns::IMPProject* ReviewGclActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  // Null while there is no main form, so the helpers built on it can be called at any time.
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

Mpd_ns::IGlobalData* ReviewGclGlobal() {
  return ReviewGclActiveProject() ? ReviewGclActiveProject()->GetGlobalData() : nullptr;
}

// Turns the object that the frame shows into the one the category page works on. The frame gets
// the global data, but the category controller needs the collection of categories. Any other
// object, or null, gives null.
Bo_ns::IBlockObject* ReviewGclCategoriesOf(Bo_ns::IBlockObject* object) {
  auto* global = object ? dynamic_cast<Mpd_ns::IGlobalData*>(object) : nullptr;
  Bo_ns::IBOBaseVector* categories = global ? global->GetCategories() : nullptr;
  return categories ? categories->GetBlockObject() : nullptr;
}

// Adds three pages to the frame class that shows the "Global Control" row. It has to run before
// that row is selected, because the frame is built from the pages registered by then.
void ReviewGclRegisterPages() {
  Mixplan::TListPageDef pots;
  pots.caption = L"Global Potentiometer";
  pots.name = L"GlobalPots";
  pots.controllerKind = kCtrlTypeGlobalPot;
  pots.columns = {{L"ID", 60}, {L"Caption", 200}, {L"Source", 260}};
  Mixplan::RegisterListPage(L"TGlobalControlFrm", std::move(pots));

  Mixplan::TListPageDef labels;
  labels.caption = L"Global Labels";
  labels.name = L"GlobalLabels";
  labels.controllerKind = kCtrlTypeGlobalLabel;
  labels.columns = {{L"ID", 60}, {L"Name", 160}, {L"Value", 160}, {L"Master", 120}, {L"Used by", 200}};
  // The label page brings its own factory, while the other two pages rely on their controller kind
  // alone. The cast gives the lambda the base pointer as its return type.
  labels.make = [](IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
    return static_cast<TQRBEditControllerBase*>(new TEditControllerGlobalLabel(container, init));
  };
  Mixplan::RegisterListPage(L"TGlobalControlFrm", std::move(labels));

  Mixplan::TListPageDef categories;
  categories.caption = L"Categories";
  categories.name = L"Categories";
  categories.controllerKind = kCtrlTypeCategory;
  categories.columns = {{L"ID", 60}, {L"Label", 260}};
  // Action ids in the order of the buttons: Add, Remove, Cut, Copy and Paste.
  categories.buttons = {1, 7, 5, 3, 4};
  categories.contextOf = &ReviewGclCategoriesOf;
  Mixplan::RegisterListPage(L"TGlobalControlFrm", std::move(categories));
}

// Searches depth first and returns the first row whose caption matches exactly, or an invalid
// index. Depth runs from 0 to 3, so four levels below the starting parent are looked at. Every
// parent visited is left expanded.
QModelIndex ReviewGclFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanded before its rows are counted, and the events are pumped, so that rows filled in on
  // expansion are seen. It also lets the caller ask for the visual place of the row found.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = ReviewGclFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

QPoint ReviewGclRowPoint(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  // A row outside the visible area cannot be clicked, so it is scrolled into view before its
  // rectangle is read. The point is in viewport coordinates and holds only until the tree scrolls
  // again.
  tree->scrollTo(index);
  QrbTest::Pump();
  return tree->visualRect(index).center();
}

TEST(ReviewGlobalControlListsProgram, APotRowDoubleClickedAsksForItsSourceAndCategoriesStopAtTheLimit) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // Runs after the program has started, so its own page is already registered and stays first.
    // The rows of the tree are refreshed and clicked only later.
    ReviewGclRegisterPages();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    ASSERT_NE(ReviewGclGlobal(), nullptr);
    std::vector<std::uint32_t> messages;
    std::vector<std::wstring> dropProperties;
    Qrbapp::MessageWindow window([&](std::uint32_t message, Platform::WParam wParam, Platform::LParam) {
      messages.push_back(message);
      auto* parameters = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam);
      dropProperties.push_back(message == kMsgGlobalPotChooseSource && parameters
                                   ? parameters->GetParamStr(L"DropProperty")
                                   : std::wstring());
      return Platform::LResult{0};
    });
    ASSERT_TRUE(form.App()->SetMessageDispatching(kMsgGlobalPotChooseSource, window.Handle(), true, true));
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    QTreeView& view = *form.TreeFrame()->Tree();
    const QModelIndex row = ReviewGclFindRow(view, view.model()->index(0, 0), QStringLiteral("Global Control"));
    ASSERT_TRUE(row.isValid()) << "the \"Global Control\" row";
    view.scrollTo(row);
    QrbTest::Pump();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
    QrbTest::Pump();
    // The cast also proves that the click opened the frame with list pages and not some other
    // frame.
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    // The program's own "Global Logics" first, then the test's pages; each found by its kind.
    ASSERT_GE(frame->PageCount(), 4u);
    EXPECT_EQ(frame->PageOfKind(kCtrlTypeGlobalLogic), &frame->Page(0));

    // The pots: row 12 clicked makes pot 12, a double click asks for its source.
    Mixplan::TListPagesFrm::TPage* potsPage = QrbTest::ShowPageOfKind(*frame, kCtrlTypeGlobalPot);
    ASSERT_NE(potsPage, nullptr);
    Mixplan::TListPagesFrm::TPage& pots = *potsPage;
    QrbTest::Pump();
    ASSERT_EQ(pots.tree->model()->rowCount(), 20);
    // Row 11 is pot 12. The point is used for the click and again for the double click, as nothing
    // scrolls the list in between.
    const QPoint at = ReviewGclRowPoint(pots.tree, 11);
    QTest::mouseClick(pots.tree->viewport(), Qt::LeftButton, {}, at);
    QrbTest::Pump();
    ASSERT_NE(ReviewGclGlobal()->GetGlobalPots()->GetByID(12), nullptr);
    QTest::mouseDClick(pots.tree->viewport(), Qt::LeftButton, {}, at);
    QrbTest::Pump();
    EXPECT_EQ(messages.size(), 1u) << "the double click asks the application window";
    // The count above is only expected, not asserted, so the first entry is read only if there is
    // one.
    if (!messages.empty()) {
      EXPECT_EQ(messages[0], 1140u);
      EXPECT_EQ(dropProperties[0], L"SourcePot");
    }
    // The double click must not make a second pot; only pot 12 from the first click is there.
    EXPECT_EQ(ReviewGclGlobal()->GetGlobalPots()->Size(), 1u);
    // Another row chosen: pot 12, still without a source, goes.
    QTest::mouseClick(pots.tree->viewport(), Qt::LeftButton, {}, ReviewGclRowPoint(pots.tree, 0));
    QrbTest::Pump();
    EXPECT_EQ(ReviewGclGlobal()->GetGlobalPots()->GetByID(12), nullptr);
    // The click on row 0 made pot 1 in its turn. Clearing the selection drops it too, and the
    // collection ends empty.
    pots.controller->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_EQ(ReviewGclGlobal()->GetGlobalPots()->Size(), 0u);

    // The categories: "Add" until the limit, then off; Copy on; Ctrl+V refused at the limit.
    Mixplan::TListPagesFrm::TPage* categoriesPage = QrbTest::ShowPageOfKind(*frame, kCtrlTypeCategory);
    ASSERT_NE(categoriesPage, nullptr);
    QrbTest::Pump();
    Mixplan::TListPagesFrm::TPage& categories = *categoriesPage;
    ASSERT_NE(categories.controller, nullptr);
    QPushButton* add = categories.widget->findChild<QPushButton*>(QStringLiteral("BtnECA_ADD"));
    QPushButton* copy = categories.widget->findChild<QPushButton*>(QStringLiteral("BtnECA_COPY"));
    QPushButton* paste = categories.widget->findChild<QPushButton*>(QStringLiteral("BtnECA_PASTE"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(paste, nullptr);
    Bo_ns::IBOBaseVector* vector = ReviewGclGlobal()->GetCategories();
    // Even an empty list reaches 32 after 32 clicks. The bound of 40 ends the loop when a click
    // adds nothing, and the assertion after it then reports the failure.
    for (int i = 0; i < 40 && vector->Size() < 32; ++i) {
      // Brings the buttons into line with the controller before their state is read; the same call
      // precedes the other button checks below.
      categories.binder->Update();
      if (!add->isEnabled()) break;
      QTest::mouseClick(add, Qt::LeftButton);
      QrbTest::Pump();
    }
    ASSERT_EQ(vector->Size(), 32u) << "MAX_CATEGORIES of the sample database";
    categories.binder->Update();
    EXPECT_FALSE(add->isEnabled()) << "at the limit";
    QTest::mouseClick(categories.tree->viewport(), Qt::LeftButton, {}, ReviewGclRowPoint(categories.tree, 0));
    QrbTest::Pump();
    categories.binder->Update();
    EXPECT_TRUE(copy->isEnabled());
    categories.tree->setFocus();
    QTest::keyClick(categories.tree, Qt::Key_C, Qt::ControlModifier);
    QrbTest::Pump();
    categories.binder->Update();
    Qrbobjedit::IQRBEditClipboard* clipboard = categories.controller->GetEditClipboard();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(clipboard->GetCount(), 1u) << "Ctrl+C copied the chosen category";
    // The clipboard holds one category at this point, so Paste is off because of the limit and not
    // for want of something to paste.
    EXPECT_FALSE(paste->isEnabled()) << "at the limit";
    QTest::keyClick(categories.tree, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(vector->Size(), 32u) << "Ctrl+V refused at the limit";
    // Both IDs are read before the removal, because indices shift after it while IDs do not.
    const std::uint32_t copiedID = vector->GetByIndex(0)->GetID();
    const std::uint32_t removedID = vector->GetByIndex(5)->GetID();
    // The Delete key removes the chosen category; then Ctrl+V pastes the copy.
    QTest::mouseClick(categories.tree->viewport(), Qt::LeftButton, {}, ReviewGclRowPoint(categories.tree, 5));
    QrbTest::Pump();
    categories.tree->setFocus();
    QTest::keyClick(categories.tree, Qt::Key_Delete);
    QrbTest::Pump();
    EXPECT_EQ(vector->Size(), 31u) << "Delete runs Remove";
    EXPECT_NE(vector->GetByID(copiedID), nullptr) << "the copied category stays";
    EXPECT_EQ(vector->GetByID(removedID), nullptr) << "the chosen one goes";
    categories.binder->Update();
    EXPECT_EQ(clipboard->GetCount(), 1u) << "removing another category keeps the copy";
    // With 31 of 32 categories there is room for one, so the copy taken at the limit can now be
    // pasted.
    EXPECT_TRUE(paste->isEnabled());
    QTest::keyClick(categories.tree, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(vector->Size(), 32u) << "Ctrl+V pastes the earlier copy below the limit";
    // Copied again below the limit, Ctrl+V pastes; a Ctrl+X is not pasted back.
    while (vector->Size() > 30) {
      // Two passes take the list from 32 to 30. That leaves room for the paste below, which gives
      // 31, and keeps the cut after it below the limit as well.
      QTest::mouseClick(categories.tree->viewport(), Qt::LeftButton, {}, ReviewGclRowPoint(categories.tree, 3));
      QrbTest::Pump();
      categories.tree->setFocus();
      QTest::keyClick(categories.tree, Qt::Key_Delete);
      QrbTest::Pump();
    }
    ASSERT_EQ(vector->Size(), 30u);
    QTest::mouseClick(categories.tree->viewport(), Qt::LeftButton, {}, ReviewGclRowPoint(categories.tree, 1));
    QrbTest::Pump();
    categories.tree->setFocus();
    QTest::keyClick(categories.tree, Qt::Key_C, Qt::ControlModifier);
    QrbTest::Pump();
    categories.binder->Update();
    EXPECT_TRUE(paste->isEnabled()) << "a copy below the limit";
    QTest::keyClick(categories.tree, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(vector->Size(), 31u) << "Ctrl+V pastes a fresh copy below the limit";
    QTest::mouseClick(categories.tree->viewport(), Qt::LeftButton, {}, ReviewGclRowPoint(categories.tree, 2));
    QrbTest::Pump();
    categories.tree->setFocus();
    QTest::keyClick(categories.tree, Qt::Key_X, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(clipboard->GetCount(), 1u) << "Ctrl+X took the chosen category";
    categories.binder->Update();
    // The list holds 31 categories, one below the limit, so only the cut can be the reason that
    // Paste is off.
    EXPECT_FALSE(paste->isEnabled()) << "a cut is not pasted back into its list";
    QTest::keyClick(categories.tree, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump();
    // An unchanged count shows two things: the cut category was not removed, and nothing was
    // pasted.
    EXPECT_EQ(vector->Size(), 31u) << "Ctrl+V after Ctrl+X in the same list does nothing";
    // The same with the "Cut" button.
    QPushButton* cut = categories.widget->findChild<QPushButton*>(QStringLiteral("BtnECA_CUT"));
    ASSERT_NE(cut, nullptr);
    while (vector->Size() > 30) {
      // One pass brings the list from 31 to 30, so that the limit again cannot explain a refused
      // paste.
      QTest::mouseClick(categories.tree->viewport(), Qt::LeftButton, {}, ReviewGclRowPoint(categories.tree, 3));
      QrbTest::Pump();
      categories.tree->setFocus();
      QTest::keyClick(categories.tree, Qt::Key_Delete);
      QrbTest::Pump();
    }
    const std::uint32_t before = vector->Size();
    ASSERT_EQ(before, 30u) << "below the limit";
    QTest::mouseClick(categories.tree->viewport(), Qt::LeftButton, {}, ReviewGclRowPoint(categories.tree, 2));
    QrbTest::Pump();
    categories.binder->Update();
    ASSERT_TRUE(cut->isEnabled());
    QTest::mouseClick(cut, Qt::LeftButton);
    QrbTest::Pump();
    categories.binder->Update();
    EXPECT_FALSE(paste->isEnabled()) << "a cut by the button is not pasted back";
    // Asks the controller as well as the button, so that a button merely not updated cannot pass
    // for a refusal.
    EXPECT_FALSE(categories.controller->IsActionEnabled(4));
    categories.tree->setFocus();
    QTest::keyClick(categories.tree, Qt::Key_V, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(vector->Size(), before) << "Ctrl+V after Cut in the same list does nothing";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-global-categories.png")));
    // The window is local to this function, so its routing is removed before it goes out of scope
    // and the program shuts down.
    form.App()->SetMessageDispatching(kMsgGlobalPotChooseSource, window.Handle(), false, false);
  });
  Mixplan::RegisterFrameClass(L"TGlobalControlFrm", Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
  // The capture began before the program started, so this covers the whole run, including start
  // and shutdown.
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace reviewgcl

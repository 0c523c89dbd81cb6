// The global pots and global labels under the built-in sample database: a row per number, the
// stored object made on selection in one undo step and removed when its row is left unused, a
// pot ID dropped onto a pot, the labels' clear-and-remove, and a save that holds no empty pot
// or label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyData.h"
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
#include "QRBMPLogic/CtrlGlobalControls.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Holds the running application and hands out controllers for its global data, so that pots and
// labels can be tested through the same few calls. A test selects or drops through a controller,
// then compares the global data's stored counts and the undo step count with what it expects. Rows
// that are mere placeholders never enter those stored counts. The controllers are locals declared
// after the scope, so they are destroyed before the application.
struct GlobalScope {
  // The parameter types of the actions' named parameters ("ReselectIndex", "DropProperty").
  GlobalScope() {
    Qrb_ctrls::RegisterControlTypes();
    // The pot ID of a set-property action ("PotIDPtr"), as the program enters it at start.
    RegisterModelParamTypes();
  }
  // Without a project this is null, and Controller then attaches no context; the stored counts
  // below need it to be non-null.
  Mpd_ns::IGlobalData* Global() { return app.Project() ? app.Project()->GetGlobalData() : nullptr; }
  template <typename T>
  std::unique_ptr<T> Controller() {
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(Global() ? Global()->AsBO() : nullptr, true, nullptr);
    // The controller has to record into the application's undo manager, since that is where Steps
    // and the tests' undo calls look.
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  std::uint32_t StoredPots() { return Global()->GetGlobalPots()->Size(); }
  std::uint32_t StoredLabels() { return Global()->GetGlobalLabels()->Size(); }
  static Bo_ns::IBlockObject* BO(Bo_ns::IQRBEditObject* element) {
    return dynamic_cast<Bo_ns::IBlockObject*>(element);
  }

  QrbTest::RunningApp app;
};

// A pot of a device's unit that a global pot's "SourcePot" accepts.
std::unique_ptr<Mpd_ns::TPotID> DevicePotFor(GlobalScope& s, Mpd_ns::IBaseDevice* device,
                                             Mpd_ns::IPotID* target) {
  Mpd_ns::IMPProject* project = s.app.Project();
  // A global pot takes the pots of devices that send logic control.
  device->AsMPO()->AsPM()->SetPropertyUInt32(L"SendLogicControl", 1);
  // A function that returns a value cannot use the ASSERT macros, so failure here is reported
  // without stopping, and a null result is left for the caller to assert on.
  EXPECT_NE(device->AsMPO()->AsPM()->GetPropertyUInt32(L"SendLogicControl"), 0u);
  // The low byte of the device's ID serves as its number: an ID of 0x105 would give 5.
  const auto number = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
  const std::uint32_t all = 0x03FFFFFF;
  // The mask and the device number are the same here and in GetPotProvider, so that the index runs
  // over the providers just counted.
  const std::uint32_t count = project->CollectPotProviders(all, number);
  // A null target leaves this null and skips the acceptance test, so the first pot of the device
  // is returned.
  auto* accepting = dynamic_cast<Mpd_ns::TPotID*>(target);
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::IPotProviderID* provider = project->GetPotProvider(all, number, i);
    Mpd_ns::IPotID* first = provider ? provider->GetFirstPotID() : nullptr;
    // Only the device's own pots: device number in the top byte.
    if (!first || (first->GetValue() >> 24) != number) continue;
    auto id = std::make_unique<Mpd_ns::TPotID>(first->GetValue());
    // The new ID is given its project before the target is asked whether it accepts it. The caller
    // owns the ID, which is separate from the provider's.
    id->SetProject(project);
    if (!accepting || accepting->IsAcceptedFrom(id.get())) return id;
  }
  return nullptr;
}

// Returns null for a null object, for one that is not a model object, and for one whose
// "SourcePot" is not a pot ID. A pot ID that is present may still be unassigned.
Mpd_ns::IPotID* SourceOf(Bo_ns::IBlockObject* pot) {
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(pot);
  return model ? dynamic_cast<Mpd_ns::IPotID*>(model->AsPM()->GetPropertyObject(L"SourcePot")) : nullptr;
}

// Runs the same checks on both controllers through their common base class. Reading rows must not
// create anything, which the two stored counts after the loop confirm.
TEST(CtrlGlobalControls, EveryNumberIsARowAndNoneWithoutGlobalData) {
  GlobalScope s;
  auto pots = s.Controller<TEditControllerGlobalPot>();
  auto labels = s.Controller<TEditControllerGlobalLabel>();
  struct Row {
    TEditControllerGlobalSlots* controller;
    std::uint32_t rows;
    const wchar_t* caption;
    const wchar_t* type;
  };
  for (const Row& row : {Row{pots.get(), 20, L"Global Potentiometer", L"Global Pot."},
                         Row{labels.get(), 500, L"Global Labels", L"Global Label."}}) {
    SCOPED_TRACE(Platform::ToUtf8(row.caption));
    EXPECT_EQ(row.controller->GetRowCount(), row.rows);
    ASSERT_EQ(row.controller->GetElementCount(nullptr, false, false), row.rows);
    EXPECT_EQ(row.controller->GetCaption(), row.caption);
    EXPECT_EQ(row.controller->GetElementTypeName(), row.type);
    // Samples the first row, the seventh and the last. For pots the last index is 19 and reads
    // "20", for labels it is 499 and reads "500".
    for (std::uint32_t index : {0u, 6u, row.rows - 1}) {
      Bo_ns::IQRBEditObject* element = row.controller->GetElementAt(nullptr, index);
      ASSERT_NE(element, nullptr);
      EXPECT_EQ(row.controller->GetElementText(element, 0), std::to_wstring(index + 1));
      EXPECT_FALSE(row.controller->IsStored(element)) << "a placeholder";
    }
  }
  EXPECT_EQ(s.StoredPots(), 0u);
  EXPECT_EQ(s.StoredLabels(), 0u);
  EXPECT_EQ(pots->GetControllerTypeID(), kCtrlTypeGlobalPot);
  EXPECT_EQ(labels->GetControllerTypeID(), kCtrlTypeGlobalLabel);

  Bo_ns::IBlockObject* context = nullptr;
  EXPECT_TRUE(pots->GetDefaultContext(context, nullptr));
  EXPECT_EQ(context, s.Global()->AsBO());

  for (TEditControllerGlobalSlots* controller :
       std::vector<TEditControllerGlobalSlots*>{pots.get(), labels.get()}) {
    controller->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(controller->GetRowCount(), 0u);
    EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 0u);
  }

  TMPCtrlFactory factory;
  EXPECT_TRUE(IsControllerClassRegistered(kCtrlTypeGlobalPot));
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeGlobalPot, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<TEditControllerGlobalPot*>(made), nullptr);
  // The factory's result is a raw pointer that the test has to delete, which it does through the
  // controller base class.
  delete dynamic_cast<TQRBEditControllerBase*>(made);
}

// Walks through three ways of leaving an empty pot: deselecting it, choosing another row, and
// switching the list off. The first two remove the pot, the last keeps it.
TEST(CtrlGlobalControls, PotSevenIsMadeOnSelectionInOneStepAndRemovedWhenLeftEmpty) {
  GlobalScope s;
  auto pots = s.Controller<TEditControllerGlobalPot>();
  const std::size_t start = s.Steps();
  ASSERT_TRUE(pots->SelectByIndex(6));
  ASSERT_EQ(s.StoredPots(), 1u);
  EXPECT_EQ(s.Steps(), start + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Add Global Potentiometer");
  Bo_ns::IQRBEditObject* selected = pots->GetFirstSelected();
  ASSERT_TRUE(pots->IsStored(selected));
  // Stored IDs start at one here, so row index 6 holds ID 7 and the text of column 0 equals the
  // ID.
  EXPECT_EQ(GlobalScope::BO(selected)->GetID(), 7u);
  EXPECT_EQ(pots->GetElementAt(nullptr, 6), selected) << "the stored pot takes the row";
  EXPECT_EQ(pots->GetElementText(selected, 0), L"7");
  EXPECT_EQ(pots->GetElementText(selected, 2), L"") << "no source yet";

  // The pot is removed by this call, so the tests below ask for the row's element again rather
  // than using the old pointer.
  ASSERT_TRUE(pots->Deselect(selected, true));
  EXPECT_EQ(s.StoredPots(), 0u) << "left without a source";
  EXPECT_FALSE(pots->IsStored(pots->GetElementAt(nullptr, 6)));
  EXPECT_EQ(s.Steps(), start + 2);
  // The first undo takes back the removal and the second the creation, so the count goes from 0 to
  // 1 and back to 0.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.StoredPots(), 1u);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.StoredPots(), 0u);

  // Choosing another row leaves the first as a click does: pot 7 made, left for pot 8.
  ASSERT_TRUE(pots->SelectByIndex(6));
  ASSERT_EQ(s.StoredPots(), 1u);
  ASSERT_TRUE(pots->SelectByIndex(7));
  // One removed and one made leaves the count at 1, which alone would also fit if nothing had
  // happened. The two ID checks below settle it.
  EXPECT_EQ(s.StoredPots(), 1u) << "pot 7 removed, pot 8 made";
  EXPECT_EQ(GlobalScope::BO(pots->GetFirstSelected())->GetID(), 8u);
  EXPECT_EQ(s.Global()->GetGlobalPots()->GetByID(7), nullptr);
  pots->ClearSelection(true);
  EXPECT_EQ(s.StoredPots(), 0u);

  // Switched off, the list lets go of its selection and deletes nothing.
  ASSERT_TRUE(pots->SelectByIndex(2));
  ASSERT_EQ(s.StoredPots(), 1u);
  pots->SetEditMode(cmOff);
  EXPECT_EQ(pots->GetSelectedCount(), 0u);
  EXPECT_EQ(s.StoredPots(), 1u);
}

// Tries the drop with two sources, then with no row under it, and finally with one source on one
// row. Just the last may change the pot.
TEST(CtrlGlobalControls, OnePotIDDroppedOnOnePotBecomesItsSourceTwoAreRefused) {
  GlobalScope s;
  Mpd_ns::IBaseDevice* device = s.app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 21, L"Faders"), nullptr);
  auto pots = s.Controller<TEditControllerGlobalPot>();
  ASSERT_TRUE(pots->SelectByIndex(6));
  Bo_ns::IQRBEditObject* pot7 = pots->GetFirstSelected();
  ASSERT_TRUE(pots->IsStored(pot7));
  std::unique_ptr<Mpd_ns::TPotID> id = DevicePotFor(s, device, SourceOf(GlobalScope::BO(pot7)));
  ASSERT_NE(id, nullptr) << "a unit pot the global pot takes";
  // With no target given, this may well be the same pot as the first. That is enough, because the
  // refusal depends on the number of sources.
  std::unique_ptr<Mpd_ns::TPotID> second = DevicePotFor(s, device, nullptr);
  ASSERT_NE(second, nullptr);

  // The drag is created by a separate controller, so the pot list takes part purely as the drop
  // target.
  TEditControllerMPBOBase source(nullptr, nullptr);
  source.Initialize();
  TQRBEditCtrlDragObject* drag = source.CreateActionParams(54, nullptr, false, false);
  ASSERT_NE(drag, nullptr);
  drag->AddSrcObject(id->AsEditObject());
  drag->AddSrcObject(second->AsEditObject());
  drag->AddHitObject(pot7, 6);
  // The return value and the verdict are separate: CanAcceptDrag returns true even for a refused
  // drop, and the answer is in the drag object's Accept.
  EXPECT_TRUE(pots->CanAcceptDrag(drag));
  EXPECT_FALSE(drag->Accept) << "two pot IDs";
  // The drop itself refuses as well, without relying on the caller having looked at Accept.
  EXPECT_FALSE(pots->DoDropObject(drag));
  // Back to a single source, with the hit row taken away, so that the missing row is the sole
  // reason for the next refusal.
  drag->ClearSrcObjects();
  drag->AddSrcObject(id->AsEditObject());
  drag->ClearHitObjects();
  EXPECT_TRUE(pots->CanAcceptDrag(drag));
  EXPECT_FALSE(drag->Accept) << "no row under the drop";
  drag->AddHitObject(pot7, 6);
  EXPECT_TRUE(pots->CanAcceptDrag(drag));
  EXPECT_TRUE(drag->Accept);

  // Taken after the refused drops, so the difference of one belongs to the successful drop alone.
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(pots->DoDropObject(drag));
  Mpd_ns::IPotID* stored = SourceOf(GlobalScope::BO(pot7));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetValue(), id->GetValue());
  EXPECT_EQ(s.Steps(), steps + 1) << "one undo step";
  EXPECT_FALSE(pots->GetElementText(pot7, 2).empty()) << "the source shows";
  // A pot with a source stays when its row is left.
  ASSERT_TRUE(pots->Deselect(pot7, true));
  EXPECT_EQ(s.StoredPots(), 1u);
  // Leaving a sourced pot adds no step, so this undo reaches the drop. The pot stays in its row
  // and merely loses its source.
  s.app.Undo()->Undo();
  EXPECT_EQ(SourceOf(GlobalScope::BO(pots->GetElementAt(nullptr, 6)))->IsAssigned(), false);
}

// Records the messages that reach a window and checks two moments: a request for a source on the
// selected pot, and the release when the controller is destroyed.
TEST(CtrlGlobalControls, ADoubleClickAsksTheApplicationWindowForTheSource) {
  GlobalScope s;
  // Both vectors are declared before the window, whose handler writes to them by reference, so
  // they outlive it.
  std::vector<std::uint32_t> messages;
  std::vector<Platform::LParam> lParams;
  Qrbapp::MessageWindow window([&](std::uint32_t message, Platform::WParam, Platform::LParam lParam) {
    messages.push_back(message);
    lParams.push_back(lParam);
    return Platform::LResult{0};
  });
  for (std::uint32_t message : {kMsgGlobalPotChooseSource, kMsgGlobalPotReleased})
    ASSERT_TRUE(s.app.App().SetMessageDispatching(message, window.Handle(), true, true));
  {
    // The controller lives in an inner block because its destruction sends the second message,
    // which is checked after the closing brace.
    auto pots = s.Controller<TEditControllerGlobalPot>();
    pots->DoDropProperty(6, 2);
    EXPECT_TRUE(messages.empty()) << "nothing selected";
    ASSERT_TRUE(pots->SelectByIndex(6));
    pots->DoDropProperty(6, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], kMsgGlobalPotChooseSource);
    // The message carries the source's address as an IQRBClass pointer. AsClass gives the same
    // base pointer for comparison, as pointers to different bases of one object can differ.
    EXPECT_EQ(reinterpret_cast<Bo_ns::IQRBClass*>(lParams[0]),
              SourceOf(GlobalScope::BO(pots->GetFirstSelected()))->AsClass());
  }
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], kMsgGlobalPotReleased);
  EXPECT_EQ(lParams[1], 3);
  // Dispatching is switched off for both messages before the window goes out of scope.
  for (std::uint32_t message : {kMsgGlobalPotChooseSource, kMsgGlobalPotReleased})
    s.app.App().SetMessageDispatching(message, window.Handle(), false, false);
}

// Shows the difference between action 7, which leaves a label in use alone, and action 100, which
// empties and removes it in one step.
TEST(CtrlGlobalControls, ALabelInUseIsKeptAndActionHundredClearsAndRemovesIt) {
  GlobalScope s;
  auto labels = s.Controller<TEditControllerGlobalLabel>();
  ASSERT_TRUE(labels->SelectByIndex(41));
  Bo_ns::IQRBEditObject* label = labels->GetFirstSelected();
  ASSERT_TRUE(labels->IsStored(label));
  EXPECT_EQ(GlobalScope::BO(label)->GetID(), 42u);
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(GlobalScope::BO(label));
  ASSERT_NE(model, nullptr);
  // The texts put the label in use; without them, leaving the row would remove it.
  model->AsPM()->SetPropertyText(L"Name", L"Studio A");
  model->AsPM()->SetPropertyText(L"Value", L"On Air");
  EXPECT_EQ(labels->GetElementText(label, 1), L"Studio A");
  EXPECT_EQ(labels->GetElementText(label, 2), L"On Air");
  EXPECT_EQ(labels->GetElementText(label, 4), L"") << "no users";
  ASSERT_TRUE(labels->Deselect(label, true));
  EXPECT_EQ(s.StoredLabels(), 1u) << "in use, kept";
  TQRBEditCtrlDragObject* remove = labels->CreateActionParams(7, nullptr, false, true);
  remove->AddSrcObject(label);
  labels->ExecuteAction(7, remove);
  EXPECT_EQ(s.StoredLabels(), 1u) << "the global data refuses a label in use";

  for (std::uint32_t id : {52u, 100u}) EXPECT_TRUE(labels->IsActionEnabled(id)) << id;
  // The action below gets no parameters and works on the selection, so the label deselected
  // earlier is selected again. The next line confirms that the stored label was picked up and no
  // new one made.
  ASSERT_TRUE(labels->SelectByIndex(41));
  ASSERT_EQ(labels->GetFirstSelected(), label);
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(labels->ExecuteAction(100, nullptr));
  EXPECT_EQ(s.StoredLabels(), 0u);
  EXPECT_EQ(s.Steps(), steps + 1);
  // The selection now rests on a placeholder, and that must not create label 42 again: the count
  // above is 0 and the row is not stored.
  EXPECT_EQ(labels->GetSelectedIndex(), 41) << "the row keeps its selection";
  EXPECT_FALSE(labels->IsStored(labels->GetElementAt(nullptr, 41)));
  s.app.Undo()->Undo();
  ASSERT_EQ(s.StoredLabels(), 1u);
}

// Saves with one sourced pot after an empty pot and an empty label have been made and left, then
// reads the file with a second manager.
TEST(CtrlGlobalControls, ASaveHoldsTheSourcedPotAndNoEmptyPotOrLabel) {
  GlobalScope s;
  Mpd_ns::IBaseDevice* device = s.app.AddNetDevice();
  ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 21, L"Faders"), nullptr);
  auto pots = s.Controller<TEditControllerGlobalPot>();
  auto labels = s.Controller<TEditControllerGlobalLabel>();
  ASSERT_TRUE(pots->SelectByIndex(6));
  Bo_ns::IQRBEditObject* pot7 = pots->GetFirstSelected();
  std::unique_ptr<Mpd_ns::TPotID> id = DevicePotFor(s, device, SourceOf(GlobalScope::BO(pot7)));
  ASSERT_NE(id, nullptr);
  ASSERT_TRUE(pots->SetProperty<const Mpd_ns::TPotID*>(id.get(), L"SourcePot", nullptr, L""));
  // Pot 7 has a source and stays when the selection moves to index 3, where pot 4 is made. That
  // gives the two stored pots expected below.
  ASSERT_TRUE(pots->SelectByIndex(3));
  ASSERT_TRUE(labels->SelectByIndex(9));
  EXPECT_EQ(s.StoredPots(), 2u) << "pot 4 selected, not yet left";
  EXPECT_EQ(s.StoredLabels(), 1u);
  // Both selections are cleared before the save, because the empty pot 4 and label 10 remain
  // stored for as long as their rows are selected.
  pots->ClearSelection(true);
  labels->ClearSelection(true);
  EXPECT_EQ(s.StoredPots(), 1u);
  EXPECT_EQ(s.StoredLabels(), 0u);

  const std::wstring file = Platform::FromUtf8((s.app.Scratch().Path() / "global.qp9").string());
  ASSERT_TRUE(s.app.Manager()->SaveProject(file, false, false));
  Mpd_ns::TMPProjectManager reader(false);
  reader.SetVersion(s.app.Manager()->GetVersion());
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  reader.FinishOpenProject(0);
  Mpd_ns::IMPProject* reopened = reader.GetActiveProject();
  ASSERT_NE(reopened, nullptr);
  Mpd_ns::IGlobalData* global = reopened->GetGlobalData();
  ASSERT_EQ(global->GetGlobalPots()->Size(), 1u);
  EXPECT_EQ(global->GetGlobalLabels()->Size(), 0u);
  Bo_ns::IBlockObject* read = global->GetGlobalPots()->GetByIndex(0);
  EXPECT_EQ(read->GetID(), 7u);
  ASSERT_NE(SourceOf(read), nullptr);
  // The source is compared by value, since the reopened pot holds its own pot ID object.
  EXPECT_EQ(SourceOf(read)->GetValue(), id->GetValue());
  reader.CloseProject();
}

}  // namespace

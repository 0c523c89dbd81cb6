// The virtual mixers of a real network device of the built-in sample database: Add within the
// device's limit of two, the rows numbered by position, the add refused for want of item IDs,
// the device's mixer list as the default context of a mixer, a device or a sum bus, the
// talk-source picker, and the loadable check boxes under a mixer-snapshot master.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

// Substitutes only the allocation provider. Adding, removing, selecting and listing still run
// through TEditControllerVMixers, so a test can make item IDs run out while the rest of the
// controller stays real.
class ScriptedVMixers : public TEditControllerVMixers {
 public:
  explicit ScriptedVMixers(TQRBEditCtrlBaseInit* init = nullptr) : TEditControllerVMixers(nullptr, init) {}
  // The wrapper is built on the first call that finds a real provider and is returned by later
  // calls too, so flags a test sets on it stay in force. With no real provider the result stays
  // null, as in the base class.
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerVMixers::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  // Null until FindAllocProvider has found a real provider once, so a test has to call that before
  // it touches the flags.
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

// The mixer-snapshot list as the check list's master: it runs 226 on "LoadableTo".
class SnapshotMaster : public TEditControllerMPBOBase {
 public:
  SnapshotMaster() : TEditControllerMPBOBase(nullptr, nullptr) {
    SupportedActionsRef().Include(kActionSetLoadable);
    // The undo set is edited as a local copy and takes effect only through SetUndoActions. The
    // supported actions above are changed in place through their reference.
    TECActionIDs undo = GetUndoActions();
    undo.Include(kActionSetLoadable);
    SetUndoActions(undo);
  }
  // Handles the loadable action alone and leaves other IDs to the base class. It notes the
  // incoming "Value", adds the property name to the same parameters under "Property", and lets
  // DoPropertyProviderAction do the change, so the test sees both the call and its effect on the
  // data.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override {
    if (actionID != kActionSetLoadable) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
    handled = true;
    ++ran;
    // Missing parameters count as false, because the null test comes before the read.
    lastValue = parameters && parameters->GetParamBool(L"Value");
    if (parameters) parameters->SetParam(L"Property", std::wstring(L"LoadableTo"));
    return DoPropertyProviderAction(parameters, actionID, L"Property");
  }
  int ran = 0;
  bool lastValue = false;
};

// Stands in for the talk-source picker without opening a window. It keeps the pointers exactly as
// passed, so a test can compare them by identity; it owns none of them.
class RecordingAudioPicker : public IQRBTalkSourcePicker {
 public:
  void Setup(std::uint32_t deviceID, void* destination, std::uint32_t flags, Mpd_ns::IAudioID* current) override {
    calls.push_back({deviceID, destination, flags, current});
  }
  void ShowPopupForm() override { ++shown; }
  struct Call {
    std::uint32_t deviceID;
    void* destination;
    std::uint32_t flags;
    Mpd_ns::IAudioID* current;
  };
  std::vector<Call> calls;
  int shown = 0;
};

class FixedNavigator : public IQRBAppNavigate {
 public:
  // Answers only queries made with whileNavigating set and gives null otherwise. The context cases
  // below therefore pass only if the controller asks with that flag on.
  Bo_ns::IBlockObject* GetNavigationObject(std::uint32_t, bool whileNavigating, bool) override {
    return whileNavigating ? object : nullptr;
  }
  Bo_ns::IBlockObject* object = nullptr;
};

// Shared setup: a running app with two network devices, so that a test can tell one device's mixer
// list from another's. The device pointers are not owned here. Declare controllers after the scope
// in a test, so that they are destroyed before the app whose undo manager they use.
struct MixersScope {
  MixersScope() {
    device = app.AddNetDevice();
    other = app.AddNetDevice();
    // The refused add is checked by the message box it raises and by that box's wording, hence the
    // interactive formatter and the registered message table.
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  static Mpd_ns::TMPObjectVec* Mixers(Mpd_ns::IBaseDevice* of) { return of ? of->GetVirtualMixers() : nullptr; }
  // Builds a controller ready for editing: initialized, in edit mode, showing the device's mixers
  // and tied to the app's undo manager. A null device gives a null context. The init object is
  // passed by pointer, so the caller keeps it alive.
  std::unique_ptr<ScriptedVMixers> Controller(Mpd_ns::IBaseDevice* of, TQRBEditCtrlBaseInit* init = nullptr) {
    auto controller = std::make_unique<ScriptedVMixers>(init);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(Mixers(of) ? Mixers(of)->GetBlockObject() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IBaseDevice* other = nullptr;
};

// Clears first, so an earlier selection can't add to the count. False means that the row could not
// be selected or that it is not the only one selected.
bool SelectOnlyMixer(TQRBEditControllerBase& controller, std::uint32_t index) {
  controller.ClearSelection(true);
  return controller.SelectByIndex(index) && controller.GetSelectedCount() == 1;
}

// Reads the texts through the controller's own elements, top to bottom, so the result shows what
// the list displays and not merely what the mixer vector holds.
std::vector<std::wstring> Column(TQRBEditControllerBase& controller, std::int32_t column) {
  std::vector<std::wstring> texts;
  for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i)
    texts.push_back(controller.GetElementText(controller.GetElementAt(nullptr, i), column));
  return texts;
}

}  // namespace

TEST(CtrlVMixers, TheFactoryMakesTheMixerListAndItNeverPastes) {
  TMPCtrlFactory factory;
  // If the factory returns nothing or another type, the casts end in null and the ASSERT below
  // stops the test before the pointer is used.
  std::unique_ptr<TQRBEditControllerBase> made(
      dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kCtrlTypeVMixers, nullptr)));
  auto* controller = dynamic_cast<TEditControllerVMixers*>(made.get());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetControllerTypeID(), kCtrlTypeVMixers);
  EXPECT_EQ(controller->GetElementTypeName(), L"Virtual Mixer");
  EXPECT_FALSE(controller->CanPasteAt(nullptr));
  EXPECT_FALSE(controller->IsActionEnabled(1)) << "no mixer vector";
}

// The sample device allows two mixers and starts with one: Add until the limit, off there, on
// again after a removal; each add and removal one undo step, undone to the count before.
TEST(CtrlVMixers, AddStaysWithinTheDevicesLimitAndEachEditIsOneUndoStep) {
  MixersScope s;
  ASSERT_NE(s.device, nullptr);
  ASSERT_EQ(s.device->GetMaxMixers(), 2);
  auto controller = s.Controller(s.device);
  ASSERT_EQ(controller->GetDevice(), s.device);
  ASSERT_EQ(MixersScope::Mixers(s.device)->Size(), 1u);
  // Action 1 adds and 7 removes. From one mixer the count runs 2, 1, 2, and Add is expected to be
  // enabled afterwards only while the count is below the limit of 2.
  struct Step {
    const char* what;
    std::uint32_t action;
    std::uint32_t mixersAfter;
    bool addAfter;
  } steps[] = {
      {"add the second mixer", 1, 2, false},
      {"remove it again", 7, 1, true},
      {"add once more", 1, 2, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Remove is excused from this check because its row is selected only in the next statement,
    // and without a selection it is disabled.
    ASSERT_TRUE(controller->IsActionEnabled(step.action) || step.action == 7);
    if (step.action == 7) {
      ASSERT_TRUE(SelectOnlyMixer(*controller, 1));
    }
    // Counted after the selection, so the difference of one belongs to the executed action alone.
    const std::size_t before = s.Steps();
    EXPECT_TRUE(controller->ExecuteAction(step.action, nullptr));
    EXPECT_EQ(MixersScope::Mixers(s.device)->Size(), step.mixersAfter);
    EXPECT_EQ(s.Steps(), before + 1);
    EXPECT_EQ(controller->IsActionEnabled(1), step.addAfter);
  }
  controller->ClearSelection(true);
  EXPECT_FALSE(controller->IsActionEnabled(7)) << "Remove needs a selection";
  // Takes back the last add, from two mixers to one. The controller then refreshes its list before
  // Add is checked again.
  s.app.Undo()->Undo();
  controller->UpdateObjectsList();
  EXPECT_EQ(MixersScope::Mixers(s.device)->Size(), 1u);
  EXPECT_TRUE(controller->IsActionEnabled(1));
}

TEST(CtrlVMixers, RowsAreNumberedByPositionAndRenumberedAfterARemoval) {
  MixersScope s;
  auto controller = s.Controller(s.device);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 2u);
  Mpd_ns::TMPObjectVec* mixers = MixersScope::Mixers(s.device);
  // The name is copied before the removal. Afterwards the same mixer must stand in row 1, which
  // shows that the number follows the position while the name follows the object.
  const std::wstring second = dynamic_cast<Bo_ns::IQRBEditObject*>(mixers->GetByIndex(1))->GetName();
  EXPECT_EQ(Column(*controller, 0), (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_EQ(Column(*controller, 1),
            (std::vector<std::wstring>{dynamic_cast<Bo_ns::IQRBEditObject*>(mixers->GetByIndex(0))->GetName(), second}));
  EXPECT_EQ(Column(*controller, 1)[0], Column(*controller, 2)[0]) << "every column after 0 is the name";
  ASSERT_TRUE(SelectOnlyMixer(*controller, 0));
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(Column(*controller, 0), (std::vector<std::wstring>{L"1"}));
  EXPECT_EQ(Column(*controller, 1), (std::vector<std::wstring>{second}));
}

TEST(CtrlVMixers, AnAddWithoutFreeItemIDsShowsTheMessageAndAddsNothing) {
  MixersScope s;
  auto controller = s.Controller(s.device);
  ASSERT_TRUE(controller->IsActionEnabled(1));
  // Called only for its side effect: it makes sure the wrapper exists before its flag is set.
  controller->FindAllocProvider();
  ASSERT_NE(controller->scripted, nullptr);
  controller->scripted->logicFree = false;
  const std::size_t before = s.Steps();
  {
    // The recorder lives only in this block, so it collects exactly the two refusals: one from
    // OnAdd, one from ExecuteAction. The step count is compared after OnAdd only.
    QrbTest::MessageBoxRecorder boxes;
    controller->OnAdd(nullptr);
    EXPECT_EQ(s.Steps(), before) << "the Add button's refusal opens no step";
    EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
    EXPECT_EQ(boxes.codes, (std::vector<std::uint32_t>{0x21020025u, 0x21020025u}));
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], L"This object cannot be inserted. There are no more logic addresses available.");
  }
  EXPECT_EQ(MixersScope::Mixers(s.device)->Size(), 1u);
  EXPECT_EQ(controller->GetElementCount(nullptr, false, false), 1u);
  // Shows that the refusal came from asking the scripted provider and not from some other check,
  // such as the mixer limit.
  EXPECT_GT(controller->scripted->logicAsked, 0);
  // The same controller must add again once IDs are free, so a refusal may leave no lasting state
  // behind.
  controller->scripted->logicFree = true;
  EXPECT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(MixersScope::Mixers(s.device)->Size(), 2u);
}

TEST(CtrlVMixers, AMixerADeviceOrASumBusInTheTreeGiveTheDevicesMixerList) {
  MixersScope s;
  // Uses the second device on purpose: a controller that simply took the first device's list would
  // fail here.
  Mpd_ns::IVirtualMixer* mixer = s.other->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  s.app.Undo()->BeginEdit();
  Mpd_ns::ISumBus* bus = mixer->InsertBus();
  s.app.Undo()->EndEdit(L"Insert bus");
  ASSERT_NE(bus, nullptr);
  Mpd_ns::IBaseDevice* device = s.other;
  Bo_ns::IBlockObject* mixers = device->GetVirtualMixers()->GetBlockObject();
  Mpd_ns::ILogic* logic = device->GetLogic();
  // The first three objects lead to the same mixer list. The device's logic belongs to the same
  // device but must give no context, so GetDefaultContext returns false and leaves the output
  // null.
  struct Case {
    const char* what;
    Bo_ns::IBlockObject* shown;
    Bo_ns::IBlockObject* context;
  } cases[] = {
      {"a mixer", mixer->AsBO(), mixers},
      {"the device", device->AsMPO()->AsBO(), mixers},
      {"a sum bus", bus->AsMPO()->AsBO(), mixers},
      {"the device's logic", logic ? logic->AsMPO()->AsBO() : nullptr, nullptr},
  };
  FixedNavigator navigator;
  // The lambda holds the local navigator by reference, so the source has to be reset before the
  // test ends. No ASSERT may be placed between here and that reset, as it would return early and
  // leave a dangling reference.
  SetAppNavigateSource([&] { return &navigator; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    navigator.object = c.shown;
    // A new controller for each case, so no context carries over from the one before.
    TEditControllerVMixers controller(nullptr, nullptr);
    Bo_ns::IBlockObject* out = nullptr;
    EXPECT_EQ(controller.GetDefaultContext(out, nullptr), c.context != nullptr);
    EXPECT_EQ(out, c.context);
  }
  // A frame without a context takes it from the tree.
  navigator.object = bus->AsMPO()->AsBO();
  TEditControllerVMixers controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.UpdateContext(nullptr);
  EXPECT_EQ(controller.GetDevice(), s.other);
  EXPECT_EQ(controller.GetElementCount(nullptr, false, false), device->GetVirtualMixers()->Size());
  SetAppNavigateSource(nullptr);
}

TEST(CtrlVMixers, TheTalkSourceActionsSetUpThePickerForTheirOwnSource) {
  MixersScope s;
  RecordingAudioPicker picker;
  TQRBEditCtrlInitVM init;
  // Only the addresses matter: each one identifies the destination of a talk source, and the
  // integers are never read here.
  int fields[4] = {};
  init.audioFrame = &picker;
  for (int n = 0; n < 4; ++n) init.talkSources[static_cast<std::size_t>(n)] = &fields[n];
  auto controller = s.Controller(s.device, &init);
  controller->ClearSelection(true);
  for (std::uint32_t id = 100; id <= 103; ++id) EXPECT_FALSE(controller->IsActionEnabled(id));
  controller->SelectTalkSource(100);
  EXPECT_TRUE(picker.calls.empty()) << "no mixer selected";
  ASSERT_TRUE(SelectOnlyMixer(*controller, 0));
  for (std::uint32_t id = 100; id <= 103; ++id) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(controller->IsActionEnabled(id));
    controller->SelectTalkSource(id);
    // One Setup per action: ID 100 makes the first call and 103 the fourth. The destination
    // follows the same order, so 102 must hand over fields[2].
    ASSERT_EQ(picker.calls.size(), id - 99);
    const RecordingAudioPicker::Call& call = picker.calls.back();
    EXPECT_EQ(call.deviceID, s.device->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(call.destination, &fields[id - 100]);
    EXPECT_EQ(call.flags, 0u);
  }
  EXPECT_EQ(picker.shown, 4);
}

// The check boxes need option 8 and a master; a tick runs 226 on the master with "Value", and
// the row then reads the master's "LoadableTo".
TEST(CtrlVMixers, TicksShowAndSetWhetherTheMastersSnapshotLoadsToTheMixer) {
#if QRB_MPLOGIC_CONTROL_TYPES
  // The action parameters' types.
  Qrb_ctrls::RegisterControlTypes();
#else
  // The skip returns from the test at run time; the code below is still compiled in this
  // configuration.
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  MixersScope s;
  Mpd_ns::TMPObjectVec* snapshots = s.device->GetMixerSnapshots();
  ASSERT_NE(snapshots, nullptr);
  s.app.Undo()->BeginEdit();
  // The vector is saved before the insertion, inside the same edit, so that the undo step holds
  // its earlier state.
  s.app.Undo()->SaveObject(snapshots, L"Add", L"Mixer Snapshot", L"");
  Bo_ns::IBlockObject* snapshot = snapshots->InsertNew(-1);
  s.app.Undo()->EndEdit(L"Add snapshot");
  ASSERT_NE(snapshot, nullptr);
  auto controller = s.Controller(s.device);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // Declared after the controller and so destroyed before it, which is why the test detaches it
  // from the controller before the end.
  SnapshotMaster master;
  master.Initialize();
  master.SetEditMode(cmEdit);
  master.SetContext(snapshots->GetBlockObject(), true, nullptr);
  master.SetUndoManager(s.app.Undo());
  ASSERT_TRUE(SelectOnlyMixer(master, static_cast<std::uint32_t>(snapshots->Size() - 1)));

  Bo_ns::IQRBEditObject* first = controller->GetElementAt(nullptr, 0);
  // Neither condition is enough alone: the check type stays 0 until both hold, then becomes 2. The
  // last case leaves the option on for the steps that follow.
  struct Case {
    const char* what;
    bool option;
    bool withMaster;
    std::int32_t type;
  } cases[] = {{"neither", false, false, 0}, {"option alone", true, false, 0},
               {"master alone", false, true, 0}, {"both", true, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TECOptions options = controller->GetOptions();
    if (c.option) options.Include(kOptionCheckBoxes);
    else options.Exclude(kOptionCheckBoxes);
    controller->SetOptions(options);
    controller->SetContextMaster(c.withMaster ? &master : nullptr);
    EXPECT_EQ(controller->GetElementCheckType(first), c.type);
  }
  controller->SetContextMaster(&master);
  // The context is set anew with the master in place, so the element pointers are fetched again
  // instead of reusing the earlier one.
  controller->SetContext(MixersScope::Mixers(s.device)->GetBlockObject(), true, nullptr);
  first = controller->GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* second = controller->GetElementAt(nullptr, 1);
  ASSERT_NE(second, nullptr);
  const std::int32_t firstBefore = controller->GetElementCheckState(first);
  const std::int32_t secondBefore = controller->GetElementCheckState(second);
  controller->ClearSelection(true);
  ASSERT_TRUE(controller->Select(second, true));
  ASSERT_EQ(controller->GetSelectedCount(), 1u);
  // Picks the opposite of the current state, so the tick is a real change. From 0 it becomes 2 and
  // the master receives true; the later call restores 0 and sends false.
  const std::int32_t wanted = secondBefore == 2 ? 0 : 2;
  const std::size_t steps = s.Steps();
  controller->SetCheckState(wanted);
  EXPECT_EQ(master.ran, 1);
  EXPECT_EQ(master.lastValue, wanted == 2);
  EXPECT_EQ(controller->GetElementCheckState(second), wanted);
  EXPECT_EQ(controller->GetElementCheckState(first), firstBefore) << "only the selected mixer";
  EXPECT_EQ(s.Steps(), steps + 1);
  controller->SetCheckState(secondBefore);
  EXPECT_EQ(master.ran, 2);
  EXPECT_EQ(master.lastValue, secondBefore == 2);
  EXPECT_EQ(controller->GetElementCheckState(second), secondBefore);
  // Reverts only the second tick, so the row returns to the state the first one set.
  s.app.Undo()->Undo();
  EXPECT_EQ(controller->GetElementCheckState(second), wanted);
  // Without a master a tick does nothing.
  controller->SetContextMaster(nullptr);
  controller->SetCheckState(2);
  // Still 2, the two ticks made while the master was attached.
  EXPECT_EQ(master.ran, 2);
  controller->SetEditMode(cmOff);
  master.SetEditMode(cmOff);
}

// The numbered lists of a device under the built-in sample database: input pools of the audio
// system, PGM routing rules of a mixer and the device's override values; their limits for Add and
// Paste, cut objects never pasted back, the rule mask in one step and the override columns.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

// Holds a running application with one device, plus helpers that lead to its numbered lists. The
// helpers return null when a link is missing, so a test can assert on the list it needs.
struct NumberedListScope {
  NumberedListScope() {
    // The application member is already built at this point, since members are constructed before
    // the constructor body runs.
    Qrb_ctrls::RegisterControlTypes();
    device = app.AddNetDevice();
  }
  // Each step is tested, so a device without an audio part gives null instead of a crash.
  Bo_ns::IBOBaseVector* Pools() {
    Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
    return audio ? audio->GetInputPools() : nullptr;
  }
  Mpd_ns::IVirtualMixer* Mixer() {
    if (!device) return nullptr;
    Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
    // Index 1 is tried when index 0 has no mixer, and a new mixer is made only when both are
    // empty, so an existing one is reused.
    if (!mixer) mixer = device->GetVirtualMixer(1);
    if (!mixer) mixer = device->AddVirtualMixer();
    return mixer;
  }
  Bo_ns::IBOBaseVector* Rules() { return Mixer() ? Mixer()->GetPGMRules() : nullptr; }
  Bo_ns::IBOBaseVector* Overrides() {
    Mpd_ns::TMPObjectVec* values = device ? device->GetOverrideValues() : nullptr;
    return values ? static_cast<Bo_ns::IBOBaseVector*>(values) : nullptr;
  }
  // Makes a controller of the wanted type, set to the list and in edit mode. The caller owns it
  // but must drop it before the scope, whose clipboard and undo manager it uses.
  template <class T>
  std::unique_ptr<T> Controller(Bo_ns::IBOBaseVector* vector) {
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    // A null list gives a null context, so the controller is still made but has nothing to show.
    controller->SetContext(vector ? vector->GetBlockObject() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // The tests read this before and after an action and compare the difference, as earlier setup
  // may have left steps of its own.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

// Returns the open project's global resources, or null when the project or its global data is
// missing.
Bo_ns::IBOBaseVector* NumberedListResources(QrbTest::RunningApp& app) {
  Mpd_ns::IMPProject* project = app.Project();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? global->GetGlobalResources() : nullptr;
}

// Names the device as the resource's "Master".
bool NumberedListSetMaster(Bo_ns::IBlockObject* resource, Mpd_ns::IBaseDevice* device) {
  auto* object = resource ? dynamic_cast<Mpd_ns::IMPObject*>(resource) : nullptr;
  auto* providing = device ? dynamic_cast<Bo_ns::IItemIDProviding*>(device) : nullptr;
  if (!object || !providing || !providing->GetItemIDProvider()) return false;
  // The property stores the ID number of the device's provider and not a pointer, so a device
  // without a provider is turned away above.
  object->AsPM()->SetPropertyUInt32(L"Master", providing->GetItemIDProvider()->GetID());
  // Reading the master back shows that the stored number really leads to this device; a false
  // result ends the tests that need a master.
  return dynamic_cast<Mpd_ns::IGlobalResource*>(resource)->GetMaster() == device;
}

// Puts a scripted provider between the controller and the real one, so a test can make the logic
// addresses run out without using them up.
class ScriptedResSub : public TEditControllerGlobalResSub {
 public:
  // The defaults allow both ways this class is made here: without arguments, and through the
  // scope's helper, which passes two null pointers.
  ScriptedResSub(IQRBEC_Container* container = nullptr, TQRBEditCtrlBaseInit* init = nullptr)
      : TEditControllerGlobalResSub(container, init) {}
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerGlobalResSub::FindAllocProvider();
    if (!real) return nullptr;
    // The wrapper is made once and then reused, so a flag set by a test still holds at the
    // controller's next call.
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  // Null until FindAllocProvider has been called with a real provider present; a test must make
  // that call before touching the flags.
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

// Fills a list to its limit, copies the first row and checks the enabling at and below it.
template <class T>
void CheckLimitedList(NumberedListScope& s, Bo_ns::IBOBaseVector* vector, const wchar_t* typeName) {
  // An ASSERT in here leaves only this function. The calling test goes on with its next statement.
  ASSERT_NE(vector, nullptr) << typeName;
  auto controller = s.Controller<T>(vector);
  EXPECT_EQ(controller->GetElementTypeName(), typeName);
  const std::uint32_t limit = controller->GetLimit();
  // The steps below use rows 0 and 1, so a limit of one would be too small. The upper bound keeps
  // the filling loop short.
  ASSERT_GT(limit, 1u) << typeName << ": the sample database's limit";
  ASSERT_LT(limit, 200u) << typeName;
  while (vector->Size() < limit) ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << typeName;
  EXPECT_FALSE(controller->IsActionEnabled(1)) << typeName;
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
  // The refused add must leave the list as it was, not merely report false.
  EXPECT_EQ(vector->Size(), limit);
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr)) << typeName;
  // Two separate questions: whether the copied class fits this list, which is true, and whether
  // there is room for it, which action 4 answers with no.
  EXPECT_TRUE(controller->CanPasteAt(nullptr)) << typeName << ": its own class";
  EXPECT_TRUE(controller->IsActionEnabled(3)) << typeName << ": Copy at the limit";
  EXPECT_FALSE(controller->IsActionEnabled(4)) << typeName << ": no place for the paste";
  // Below the limit a copy pastes into its own list, one step.
  controller->ClearSelection(true);
  controller->SelectByIndex(1);
  // Action 7 removes one row, so a list with limit 8 now holds 7 and has room for the one object
  // copied before.
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  // The clipboard's content is the same as before; the change notice is given by hand before the
  // enabling is asked again.
  s.clipboard.Changed();
  EXPECT_TRUE(controller->IsActionEnabled(1)) << typeName;
  EXPECT_TRUE(controller->IsActionEnabled(4)) << typeName << ": one copy, one free place";
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->ExecuteAction(4, nullptr)) << typeName;
  // The paste fills the single free place, so the size is back at the limit.
  EXPECT_EQ(vector->Size(), limit);
  EXPECT_EQ(s.Steps(), steps + 1);
  // A cut is not pasted back into its own list.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  // Another row is removed first, so there is room for a paste. The refusal below then comes from
  // the cut and not from a full list.
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  // Action 5 cuts the selected row. Its origin is this same list, and that turns the paste off.
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
  EXPECT_FALSE(controller->IsActionEnabled(4)) << typeName << ": a cut from this list";
  EXPECT_FALSE(controller->ExecuteAction(4, nullptr));
  // Two copied objects do not fit into one free place.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  controller->SelectByIndex(1);
  // This copy replaces the cut in the clipboard. With a limit of 8, seven rows and two copies
  // would make nine, so the paste is refused.
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  EXPECT_FALSE(controller->IsActionEnabled(4)) << typeName << ": two into one place";
  // The rows are numbered by place.
  EXPECT_EQ(controller->GetElementText(controller->GetElementAt(nullptr, 1), 0), L"2");
  // Another class is not pasted.
  s.clipboard.Clear();
  // The device is put in as if copied, with action number 3. It is a valid edit object of the
  // wrong class.
  s.clipboard.AddObject(controller.get(), 3, dynamic_cast<Bo_ns::IQRBEditObject*>(s.device));
  EXPECT_FALSE(controller->CanPasteAt(nullptr)) << typeName;
  // Without a list the limit is zero, so neither Add nor Paste can find room.
  controller->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(controller->GetLimit(), 0u);
  for (std::uint32_t id : {1u, 4u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
}

// Both checks share one scope. The first one leaves the device in the clipboard, and the second
// replaces it with its own copy.
TEST(CtrlNumberedLists, InputPoolsAndPGMRulesKeepTheirLimitsForAddAndPaste) {
  NumberedListScope s;
  ASSERT_NE(s.device, nullptr);
  CheckLimitedList<TEditControllerInputPool>(s, s.Pools(), L"Input Pool");
  CheckLimitedList<TEditControllerPGMRules>(s, s.Rules(), L"PGM Routing Rule");
}

TEST(CtrlNumberedLists, GlobalResourcesKeepTheLimitAndNeedADevice) {
  // Uses the bare application, because the numbered-list scope would add the device that has to be
  // missing here.
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Bo_ns::IBOBaseVector* resources = NumberedListResources(app);
  ASSERT_NE(resources, nullptr);
  // A fresh controller, not initialized and without a context, must still find the open project's
  // list by itself.
  TEditControllerGlobalRes probe(nullptr, nullptr);
  Bo_ns::IBlockObject* context = nullptr;
  ASSERT_TRUE(probe.GetDefaultContext(context, nullptr)) << "the open project's resources";
  EXPECT_EQ(context, resources->GetBlockObject());
  auto controller = std::make_unique<TEditControllerGlobalRes>(nullptr, nullptr);
  controller->Initialize();
  controller->SetEditMode(cmEdit);
  controller->SetContext(resources->GetBlockObject(), true, nullptr);
  controller->SetUndoManager(app.Undo());
  EXPECT_EQ(controller->GetLimit(), 8u) << "MAX_GLOBAL_RESOURCES of the sample database";
  // The list is empty and its limit is eight, so room is not what keeps Add off.
  EXPECT_FALSE(controller->IsActionEnabled(1)) << "no device in the project";
  EXPECT_TRUE(controller->IsActionEnabled(53));
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(resources->Size(), 0u);
}

TEST(CtrlNumberedLists, GlobalResourcesTakeTheNextIDThenTheLowestGapAndStateTextsInOneStep) {
  NumberedListScope s;
  Bo_ns::IBOBaseVector* resources = NumberedListResources(s.app);
  ASSERT_NE(resources, nullptr);
  // The shared check leaves rows behind. They are deleted next, so the numbering below starts on
  // an empty list.
  CheckLimitedList<TEditControllerGlobalRes>(s, resources, L"Global Resource");
  while (resources->Size() > 0) resources->DeleteObject(resources->GetByIndex(0));
  auto controller = s.Controller<TEditControllerGlobalRes>(resources);
  ASSERT_TRUE(controller->IsActionEnabled(1));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  auto idAt = [&](std::uint32_t i) { return resources->GetByIndex(i)->GetID(); };
  EXPECT_EQ(idAt(0), 1u);
  EXPECT_EQ(idAt(1), 2u);
  EXPECT_EQ(idAt(2), 3u);
  // With 20 in use the next one fills the lowest gap.
  resources->GetByIndex(2)->InvalidateID();
  // The old ID is invalidated before the new one is set, the order used for every renumbering in
  // these tests.
  resources->GetByIndex(2)->SetID(20, 0);
  ASSERT_EQ(idAt(2), 20u);
  // The IDs in use are 1, 2 and 20, so the lowest free number is 3.
  EXPECT_EQ(controller->GetNewElementID(), 3u);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(idAt(3), 3u);
  resources->GetByIndex(2)->InvalidateID();
  resources->GetByIndex(2)->SetID(7, 0);
  // Now 1, 2, 7 and 3 are in use. With 20 gone the gap at 4 is not filled; the next number is 7 +
  // 1 = 8.
  EXPECT_EQ(controller->GetNewElementID(), 8u) << "one above the highest below 20";

  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  controller->SelectByIndex(1);
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(controller->SetStateText(2, L"On Air"));
  // Two resources change, but one undo has to take back both texts.
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Set Global Resource Text");
  // Reads the text of state 2, the state set above, from the resource itself and not through the
  // controller.
  auto textAt = [&](std::uint32_t i) {
    return dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(i))->GetStateText(2);
  };
  EXPECT_EQ(textAt(0), L"On Air");
  EXPECT_EQ(textAt(1), L"On Air");
  EXPECT_EQ(textAt(2), L"") << "not selected";
  s.app.Undo()->Undo();
  EXPECT_EQ(textAt(0), L"");
  EXPECT_EQ(textAt(1), L"");
  controller->SetEditMode(cmOff);
  // With editing off the call must refuse, even though valid resources are in the list.
  EXPECT_FALSE(controller->SetStateText(2, L"Off"));
}

TEST(CtrlNumberedLists, SubscribersNeedAMasterCountOverTheProjectAndAnAddress) {
  NumberedListScope s;
  // The last part of this test reads a message box by code and by text; interactive mode and the
  // message table are set up for it here.
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  Qrbapp::RegisterAppMessageTable(L"");
  Bo_ns::IBOBaseVector* resources = NumberedListResources(s.app);
  ASSERT_NE(resources, nullptr);
  auto list = s.Controller<TEditControllerGlobalRes>(resources);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  auto* first = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(0));
  auto* second = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(1));
  ASSERT_TRUE(first && second);

  // The master's selected resource gives its subscribers.
  list->ClearSelection(true);
  // The row selected in the master list decides which resource's subscribers the second controller
  // gets.
  list->SelectByIndex(0);
  // Made by hand and not through the scope's helper, because its context should come from the
  // master.
  auto subscribers = std::make_unique<ScriptedResSub>();
  subscribers->Initialize();
  subscribers->SetEditMode(cmEdit);
  subscribers->SetUndoManager(s.app.Undo());
  subscribers->SetContextMaster(list.get());
  Bo_ns::IBlockObject* context = nullptr;
  subscribers->GetContextFromMaster(list.get(), context);
  ASSERT_EQ(context, first->GetSubscribers()->GetBlockObject());
  // Attaching the master may already have set this context, so it is set only when it differs.
  if (subscribers->GetContext() != context) subscribers->SetContext(context, true, nullptr);
  EXPECT_EQ(subscribers->GetResource(), first);
  EXPECT_EQ(subscribers->GetLimit(), 16u) << "MAX_GLOBAL_RESOURCE_SubscriberS of the sample database";
  // There are no subscribers yet, so the limit cannot be the reason; the resource's "Master" is
  // still unset.
  EXPECT_FALSE(subscribers->IsActionEnabled(1)) << "no master";
  ASSERT_TRUE(NumberedListSetMaster(resources->GetByIndex(0), s.device));
  // The second resource gets the same master, so that later only the count can turn its Add off.
  ASSERT_TRUE(NumberedListSetMaster(resources->GetByIndex(1), s.device));
  EXPECT_TRUE(subscribers->IsActionEnabled(1));
  for (std::uint32_t id : {3u, 4u, 5u}) EXPECT_FALSE(subscribers->IsActionEnabled(id)) << id;
  EXPECT_FALSE(subscribers->CanPasteAt(nullptr));

  // Calls the add handler directly instead of going through action 1, and does so ten times on the
  // first resource.
  for (int i = 0; i < 10; ++i) subscribers->OnAdd(nullptr);
  ASSERT_EQ(first->GetSubscribers()->Size(), 10u);
  EXPECT_EQ(subscribers->GetSubscriberCount(), 10u);
  // The second resource's list counts the first one's subscribers too.
  auto others = s.Controller<ScriptedResSub>(second->GetSubscribers());
  // Six more on the second resource: 10 + 6 reaches the limit of 16 for the project, though
  // neither list holds 16 itself.
  for (int i = 0; i < 6; ++i) others->OnAdd(nullptr);
  EXPECT_EQ(second->GetSubscribers()->Size(), 6u);
  EXPECT_FALSE(others->IsActionEnabled(1)) << "16 in the project";
  // The first list had room before. Subscribers added to another resource are enough to turn its
  // Add off.
  EXPECT_FALSE(subscribers->IsActionEnabled(1)) << "16 in the project";
  // Numbers are unique over the project.
  std::set<std::uint32_t> numbers;
  for (auto* resource : {first, second})
    for (std::uint32_t i = 0; i < resource->GetSubscribers()->Size(); ++i) {
      const std::uint32_t id = resource->GetSubscribers()->GetByIndex(i)->GetID();
      EXPECT_GE(id, 1u);
      EXPECT_LE(id, 150u);
      // The set drops duplicates, so its final size of 16 means that no number is shared between
      // the two resources.
      numbers.insert(id);
    }
  EXPECT_EQ(numbers.size(), 16u);

  others->ClearSelection(true);
  others->SelectByIndex(0);
  ASSERT_TRUE(others->ExecuteAction(7, nullptr));
  // One subscriber is gone and 15 are left, so the limit no longer blocks. The refusal below has
  // to come from the addresses.
  EXPECT_TRUE(others->IsActionEnabled(1));
  // This call also creates the scripted provider, which the next line relies on.
  ASSERT_NE(others->FindAllocProvider(), nullptr);
  others->scripted->logicFree = false;
  {
    QrbTest::MessageBoxRecorder boxes;
    // The handler is called directly because the refusal belongs to the add itself and has to come
    // as a message box.
    others->OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgSubscriberNoLogicAddress});
    // The size is asserted first, so a missing box fails the test here and the text is not read
    // from an empty list.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts.at(0), L"This object cannot be inserted. There are no more logic addresses available.");
  }
  // Six were added and one removed; the refused add must not leave a half-made subscriber in the
  // list.
  EXPECT_EQ(second->GetSubscribers()->Size(), 5u);
}

TEST(CtrlNumberedLists, TheFactoryMakesEachKindAndActionsAreNamed) {
  NumberedListScope s;
  struct Row {
    std::uint32_t kind;
    const wchar_t* typeName;
  };
  // Each kind number is tied to the type name its controller must report, so a swapped factory
  // entry fails on the name.
  for (const Row& row : {Row{0x1120030, L"Input Pool"}, Row{0x1120032, L"PGM Routing Rule"},
                         Row{0x1120037, L"Global Resource"}, Row{0x1120038, L"Resource Subscriber"},
                         Row{0x1120085, L"Override Value"}}) {
    TMPCtrlFactory factory;
    std::unique_ptr<TEditControllerMPBOBase> made(dynamic_cast<TEditControllerMPBOBase*>(
        factory.CreateControllerByKind(nullptr, row.kind, nullptr)));
    ASSERT_NE(made, nullptr) << row.kind;
    // The controller has to give back the number it was made by, so the factory and the class
    // agree on the kind.
    EXPECT_EQ(made->GetControllerTypeID(), row.kind);
    EXPECT_EQ(made->GetElementTypeName(), row.typeName);
  }
  auto pools = s.Controller<TEditControllerInputPool>(s.Pools());
  // The context is the list of pools, and the controller must find the audio system it belongs to.
  EXPECT_EQ(pools->GetAudio(), s.device->GetAudio());
  struct Named {
    std::uint32_t id;
    const wchar_t* name;
    const wchar_t* caption;
    const wchar_t* shortcut;
  };
  // Name, caption and shortcut are compared for each action ID. Add and Remove are expected to
  // have an empty shortcut.
  for (const Named& row : {Named{1, L"ECA_ADD", L"Add", L""}, Named{7, L"ECA_DEL", L"Remove", L""},
                           Named{5, L"ECA_CUT", L"Cut", L"Ctrl+X"}, Named{3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
                           Named{4, L"ECA_PASTE", L"Paste", L"Ctrl+V"}}) {
    TQRBECAction* action = pools->GetActionList()->Find(row.id);
    ASSERT_NE(action, nullptr) << row.id;
    EXPECT_EQ(action->Name, row.name);
    EXPECT_EQ(action->Caption, row.caption);
    EXPECT_EQ(action->ShortCut, row.shortcut);
  }
  auto overrides = s.Controller<TEditControllerOverrides>(s.Overrides());
  EXPECT_EQ(overrides->GetDevice(), s.device);
  EXPECT_EQ(overrides->GetCaption(), L"Overrides");
  // The separator is a listed action with ID 0, so it can be found like the others.
  TQRBECAction* separator = overrides->GetActionList()->Find(0);
  ASSERT_NE(separator, nullptr) << "the separator is listed";
  EXPECT_EQ(separator->Name, L"ECA_DUMMMY");
  EXPECT_FALSE(overrides->HasAction(5));
}

TEST(CtrlNumberedLists, AMixerGivesItsRulesAndTheMaskChangesAllSelectedInOneStep) {
  NumberedListScope s;
  ASSERT_NE(s.Rules(), nullptr);
  auto rules = s.Controller<TEditControllerPGMRules>(s.Rules());
  EXPECT_EQ(rules->GetMixer(), s.Mixer());
  // Four rules are made but three selected; the fourth shows whether the change goes beyond the
  // selection.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rules->ExecuteAction(1, nullptr));
  rules->ClearSelection(true);
  for (std::uint32_t i = 0; i < 3; ++i) rules->SelectByIndex(i);
  const std::size_t steps = s.Steps();
  // 0x5 has bits 0 and 2 set, so a mask that is stored only in part would be noticed.
  ASSERT_TRUE(rules->SetRuleMask(0x5));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Modify PGM Routing Rule");
  auto maskAt = [&](std::uint32_t i) {
    auto* rule = dynamic_cast<Mpd_ns::IPGMRoutingRule*>(s.Rules()->GetByIndex(i));
    // An element that is no rule gives all bits set, which equals none of the masks expected here,
    // so it cannot pass by chance.
    return rule ? rule->GetDenyMask() : ~0ull;
  };
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(maskAt(i), 0x5u) << i;
  EXPECT_EQ(maskAt(3), 0u) << "not selected";
  // The selected rules already hold 0x5. The call returns false, and the two undos below show that
  // it left no step.
  EXPECT_FALSE(rules->SetRuleMask(0x5)) << "nothing changed";
  // The other name of the same operation.
  EXPECT_TRUE(rules->SetDeniedBuses(0x4));
  // Takes back 0x4 and shows 0x5 again. The next undo takes back 0x5 and reaches the starting
  // value of zero.
  s.app.Undo()->Undo();
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(maskAt(i), 0x5u) << i;
  s.app.Undo()->Undo();
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(maskAt(i), 0u) << "one step undone: " << i;
  rules->SetEditMode(cmOff);
  // A rule is selected, so the refusal below comes from the edit mode and not from an empty
  // selection.
  rules->SelectByIndex(0);
  EXPECT_FALSE(rules->SetRuleMask(0x8)) << "a controller that does not edit";
  EXPECT_EQ(maskAt(0), 0u);
}

TEST(CtrlNumberedLists, OverridesAddWhileAtMost99AndShowAnUnknownBaseValue) {
  NumberedListScope s;
  Bo_ns::IBOBaseVector* values = s.Overrides();
  ASSERT_NE(values, nullptr);
  auto overrides = s.Controller<TEditControllerOverrides>(values);
  ASSERT_TRUE(overrides->ExecuteAction(1, nullptr));
  Bo_ns::IQRBEditObject* first = overrides->GetElementAt(nullptr, 0);
  ASSERT_NE(first, nullptr);
  auto* value = dynamic_cast<Mpd_ns::IOverrideValue*>(first);
  ASSERT_NE(value, nullptr);
  Bo_ns::IQRBPropertyManager* pm = value->AsMPO()->AsPM();
  EXPECT_EQ(overrides->GetElementText(first, 0), L"1");
  // The column shows the label as entered even when no such limit exists; only the base value
  // reports it as unknown.
  pm->SetPropertyText(L"Label", L"RESOURCE.NO_SUCH_LIMIT_HERE");
  EXPECT_EQ(overrides->GetElementText(first, 1), L"RESOURCE.NO_SUCH_LIMIT_HERE");
  EXPECT_EQ(overrides->GetElementText(first, 2), L"(unknown)");
  pm->SetPropertyText(L"Label", L"RESOURCE.MAX_INPUTPOOLS");
  // The check asks only that the text is not "(unknown)", so it does not depend on the limit's
  // actual number.
  EXPECT_NE(overrides->GetElementText(first, 2), L"(unknown)") << "a limit the database defines";
  EXPECT_EQ(overrides->GetElementText(first, 4), L"");
  while (values->Size() < 99) {
    // The list is filled directly, past the controller, which is quicker and leaves the
    // controller's own limit untested until 99 are reached.
    Bo_ns::IBlockObject* made = values->InsertNew(-1);
    ASSERT_NE(made, nullptr);
    // The number grows with the list, so each row added here gets an ID of its own.
    made->SetID(static_cast<std::uint32_t>(1000 + values->Size()), 0);
  }
  // Add is allowed at 99 and brings the list to 100, where it turns off. The test stands on both
  // sides of that border.
  EXPECT_TRUE(overrides->IsActionEnabled(1)) << "99 values";
  ASSERT_TRUE(overrides->ExecuteAction(1, nullptr));
  EXPECT_EQ(values->Size(), 100u);
  EXPECT_FALSE(overrides->IsActionEnabled(1)) << "100 values";
  EXPECT_FALSE(overrides->ExecuteAction(1, nullptr));
  EXPECT_EQ(values->Size(), 100u);
  const std::size_t steps = s.Steps();
  TQRBECAction* separator = overrides->GetActionList()->Find(0);
  ASSERT_NE(separator, nullptr);
  EXPECT_EQ(separator->Caption, L"-");
  // The separator's handler is run directly. It must exist, because calling an empty std::function
  // would throw, and it must do nothing.
  separator->OnExecute(separator);
  EXPECT_EQ(values->Size(), 100u);
  EXPECT_EQ(s.Steps(), steps) << "the separator changes nothing";
}

}  // namespace

// The register lists each subscriber once under its schema, by its number, also after the
// number changes; beside them stands the schema's own "(None)" entry, which no object owns.
TEST(CtrlNumberedLists, SubscribersNumberedAgainAreListedOnceUnderTheirSchema) {
  NumberedListScope s;
  Bo_ns::IBOBaseVector* resources = NumberedListResources(s.app);
  ASSERT_NE(resources, nullptr);
  auto list = s.Controller<TEditControllerGlobalRes>(resources);
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  // The earlier subscriber test expects Add to be off without a master, so the resource gets one
  // first.
  ASSERT_TRUE(NumberedListSetMaster(resources->GetByIndex(0), s.device));
  auto* resource = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(0));
  ASSERT_NE(resource, nullptr);
  Bo_ns::IBOBaseVector* vector = resource->GetSubscribers();
  // Owned entries by number, and the entries no object owns.
  auto listed = [&](std::multiset<std::uint32_t>& owned, std::vector<std::uint32_t>& unowned) {
    // The callers reuse the same two containers, so entries from an earlier call must go first.
    owned.clear();
    unowned.clear();
    Bo_ns::TObjectsList entries;
    s.app.Project()->AsIR()->ListProviders(&Mpd_ns::IDSchemeSubscriber, entries);
    for (std::uint32_t i = 0; i < entries.Count(); ++i) {
      auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(entries.GetItem(i).GetObject<Bo_ns::IQRBClass>());
      // The lambda returns nothing, so a failed ASSERT leaves only the lambda and the test goes on
      // after the call.
      ASSERT_NE(provider, nullptr);
      // A multiset keeps duplicates. A subscriber listed twice would raise both the size and the
      // count of its number.
      if (provider->GetOwner()) owned.insert(provider->GetID());
      else unowned.push_back(provider->GetID());
    }
  };
  std::multiset<std::uint32_t> owned;
  std::vector<std::uint32_t> unowned;
  // Taken before any subscriber exists, which shows that the unowned entry belongs to the schema
  // itself.
  listed(owned, unowned);
  EXPECT_TRUE(owned.empty());
  EXPECT_EQ(unowned, std::vector<std::uint32_t>{Mpd_ns::IDSchemeSubscriber.noneID}) << "the \"(None)\" entry";

  auto subscribers = s.Controller<ScriptedResSub>(vector);
  // Fifteen stays one below the limit of 16, so no add is refused.
  for (int i = 0; i < 15; ++i) subscribers->OnAdd(nullptr);
  ASSERT_EQ(vector->Size(), 15u);
  listed(owned, unowned);
  EXPECT_EQ(owned.size(), 15u) << "each subscriber once";
  // The new subscribers are expected to take the numbers 1 to 15 without a gap or a repeat.
  for (std::uint32_t id = 1; id <= 15; ++id) EXPECT_EQ(owned.count(id), 1u) << id;
  EXPECT_EQ(unowned.size(), 1u) << "only the \"(None)\" entry";

  // Another number for the fifth: listed under the new one only.
  Bo_ns::IBlockObject* fifth = vector->GetByIndex(4);
  ASSERT_NE(fifth, nullptr);
  const std::uint32_t old = fifth->GetID();
  fifth->InvalidateID();
  // 120 lies outside the numbers 1 to 15 already given, so the new entry cannot be mistaken for an
  // old one.
  fifth->SetID(120, 0);
  listed(owned, unowned);
  // The total stays at 15: one entry has left the old number and one stands under the new.
  EXPECT_EQ(owned.size(), 15u);
  EXPECT_EQ(owned.count(old), 0u) << "no entry left under the old number";
  EXPECT_EQ(owned.count(120u), 1u);
  // A removed subscriber leaves the list.
  subscribers->ClearSelection(true);
  // Row 0 is not the renumbered fifth subscriber, so this removes one that still has its first
  // number.
  subscribers->SelectByIndex(0);
  ASSERT_TRUE(subscribers->ExecuteAction(7, nullptr));
  ASSERT_EQ(vector->Size(), 14u);
  listed(owned, unowned);
  EXPECT_EQ(owned.size(), 14u);
  // The "(None)" entry has no owner, so removing a subscriber must not take it away.
  EXPECT_EQ(unowned.size(), 1u);
}

// Numbered lists under the built-in sample database, seen from outside: a cut from another
// device's list pastes, the full 64-bit rule mask in one step, global resource numbering over a
// table of used IDs, lists without any device, and the override columns and Remove.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Slot 0 is tried first, then slot 1, and a mixer is created when both are empty. The mask test
// calls this twice for one device and compares the result with the controller's mixer, so it
// relies on the second call finding the mixer that the first one got.
Mpd_ns::IVirtualMixer* ReviewNLMixer(Mpd_ns::IBaseDevice* device) {
  if (!device) return nullptr;
  Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
  if (!mixer) mixer = device->GetVirtualMixer(1);
  if (!mixer) mixer = device->AddVirtualMixer();
  return mixer;
}

// A missing device or a device without an audio part gives null, which the caller's assertion
// reports instead of the test crashing on it.
Bo_ns::IBOBaseVector* ReviewNLPools(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? audio->GetInputPools() : nullptr;
}

// Asking for the rules can change the model, because a device without a mixer gets one on the way.
Bo_ns::IBOBaseVector* ReviewNLRules(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IVirtualMixer* mixer = ReviewNLMixer(device);
  return mixer ? mixer->GetPGMRules() : nullptr;
}

// The resources hang on the project and not on a device, so this also works before any device has
// been added.
Bo_ns::IBOBaseVector* ReviewNLResources(QrbTest::RunningApp& app) {
  Mpd_ns::IMPProject* project = app.Project();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? global->GetGlobalResources() : nullptr;
}

// Builds a controller the way the tests need it: initialised, in edit mode, working on the given
// vector and writing to the application's undo manager. The caller owns the result; the clipboard
// and the vector stay the caller's and are declared before the controller, so they outlive it. A
// null clipboard is simply not set.
template <class T>
std::unique_ptr<T> ReviewNLController(QrbTest::RunningApp& app, TQRBEditClipboard* clipboard,
                                      Bo_ns::IBOBaseVector* vector) {
  auto controller = std::make_unique<T>(nullptr, nullptr);
  controller->Initialize();
  if (clipboard) controller->SetEditClipboard(clipboard);
  controller->SetEditMode(cmEdit);
  controller->SetContext(vector ? vector->GetBlockObject() : nullptr, true, nullptr);
  controller->SetUndoManager(app.Undo());
  return controller;
}

// A cut from one device's list is refused in that list but pasted into the same list of another
// device; at the limit Copy stays on and Paste goes off.
template <class T>
void ReviewNLCutAcross(QrbTest::RunningApp& app, Bo_ns::IBOBaseVector* from, Bo_ns::IBOBaseVector* into,
                       const char* kind) {
  // A failed assertion in a helper leaves the helper and not the test, so the PGM rules are still
  // tried when the input pools fail.
  ASSERT_NE(from, nullptr) << kind;
  ASSERT_NE(into, nullptr) << kind;
  ASSERT_NE(from, into) << kind;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  auto source = ReviewNLController<T>(app, &clipboard, from);
  auto target = ReviewNLController<T>(app, &clipboard, into);
  // A list that starts empty holds the two added rows under a limit of 3 and still has a place for
  // the paste at the end.
  ASSERT_GT(source->GetLimit(), 2u) << kind;
  EXPECT_EQ(source->GetLimit(), target->GetLimit()) << kind << ": the same model";
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(source->ExecuteAction(1, nullptr)) << kind;
  const std::uint32_t fromSize = from->Size();
  const std::uint32_t intoSize = into->Size();
  // Add may leave rows selected, so the selection is emptied first and the cut takes exactly row
  // 0.
  source->ClearSelection(true);
  source->SelectByIndex(0);
  ASSERT_TRUE(source->ExecuteAction(5, nullptr)) << kind << ": Cut";
  // The clipboard keeps the number of the action that filled it, 5 for Cut; a cut and a copy are
  // told apart by this.
  EXPECT_EQ(clipboard.GetMode(), 5u) << kind;
  EXPECT_FALSE(source->IsActionEnabled(4)) << kind << ": a cut pasted back into its own list";
  EXPECT_TRUE(target->IsActionEnabled(4)) << kind << ": a cut from another device's list";
  ASSERT_TRUE(target->ExecuteAction(4, nullptr)) << kind;
  EXPECT_EQ(into->Size(), intoSize + 1) << kind;
  // This bound leaves open whether the cut row leaves its list, and rules out that the list grows.
  // That is also why the size is read again before the last paste.
  EXPECT_LE(from->Size(), fromSize) << kind;

  // The target at its limit: Copy on, Add and Paste off.
  while (into->Size() < target->GetLimit()) ASSERT_TRUE(target->ExecuteAction(1, nullptr)) << kind;
  target->ClearSelection(true);
  target->SelectByIndex(0);
  // The clipboard is filled afresh by a copy, so that Paste being off below comes from the limit
  // and not from a cut that has already been used up.
  ASSERT_TRUE(target->ExecuteAction(3, nullptr)) << kind;
  EXPECT_TRUE(target->IsActionEnabled(3)) << kind << ": Copy at the limit";
  EXPECT_FALSE(target->IsActionEnabled(1)) << kind << ": Add at the limit";
  EXPECT_FALSE(target->IsActionEnabled(4)) << kind << ": Paste at the limit";
  // The copy still goes into the other device's list, below its limit.
  EXPECT_TRUE(source->IsActionEnabled(4)) << kind << ": a copy from elsewhere below the limit";
  const std::uint32_t before = from->Size();
  ASSERT_TRUE(source->ExecuteAction(4, nullptr)) << kind;
  EXPECT_EQ(from->Size(), before + 1) << kind;
}

TEST(ReviewNumberedListPaste, ACutPastesIntoAnotherDevicesListButNotBackIntoItsOwn) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Mpd_ns::IBaseDevice* first = app.AddNetDevice();
  Mpd_ns::IBaseDevice* second = app.AddNetDevice();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ReviewNLCutAcross<TEditControllerInputPool>(app, ReviewNLPools(first), ReviewNLPools(second), "input pools");
  ReviewNLCutAcross<TEditControllerPGMRules>(app, ReviewNLRules(first), ReviewNLRules(second), "PGM rules");
}

// Row 1 is left out between selected rows, so a change that ran over the range from the first to
// the last selected row would be noticed.
TEST(ReviewNumberedListMask, TheFull64BitMaskGoesToThreeSelectedRulesInOneUndoStep) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  Bo_ns::IBOBaseVector* vector = ReviewNLRules(device);
  ASSERT_NE(vector, nullptr);
  auto rules = ReviewNLController<TEditControllerPGMRules>(app, nullptr, vector);
  EXPECT_EQ(rules->GetMixer(), ReviewNLMixer(device));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rules->ExecuteAction(1, nullptr));
  ASSERT_EQ(vector->Size(), 4u);
  // An element of another type yields all bits set, which equals neither the mask nor 0, so each
  // comparison below would fail on it.
  auto maskAt = [&](std::uint32_t i) {
    auto* rule = dynamic_cast<Mpd_ns::IPGMRoutingRule*>(vector->GetByIndex(i));
    return rule ? rule->GetDenyMask() : ~0ull;
  };
  rules->ClearSelection(true);
  for (std::uint32_t i : {0u, 2u, 3u}) rules->SelectByIndex(i);
  // "PGM3", "PGM48" and the top bit: nothing of the upper half may be lost.
  const std::uint64_t mask = 0x8000800000000004ull;
  // The mask has bits 2, 47 and 63 set. Cut down to 32 bits it would be 4, and the comparisons
  // with the full value would fail.
  const std::size_t steps = app.Undo()->GetStepCount();
  EXPECT_TRUE(rules->SetRuleMask(mask));
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  ASSERT_NE(app.Undo()->GetLastUndoStep(), nullptr);
  EXPECT_EQ(app.Undo()->GetLastUndoStep()->GetName(), L"Modify PGM Routing Rule");
  for (std::uint32_t i : {0u, 2u, 3u}) EXPECT_EQ(maskAt(i), mask) << "rule " << i;
  EXPECT_EQ(maskAt(1), 0u) << "not selected";
  // The list is rebuilt with all four rows still there, numbered by place.
  for (std::uint32_t i = 0; i < 4; ++i) {
    // The rows are asked for again after the change, because objects fetched before a rebuild need
    // not be the ones listed now.
    Bo_ns::IQRBEditObject* row = rules->GetElementAt(nullptr, static_cast<std::int32_t>(i));
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(rules->GetElementText(row, 0), std::to_wstring(i + 1));
  }
  // One undo has to clear all three rules, since they were changed in one step.
  app.Undo()->Undo();
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(maskAt(i), 0u) << "undone: " << i;
  // A controller that does not edit changes nothing.
  rules->SetEditMode(cmOff);
  EXPECT_FALSE(rules->SetRuleMask(mask));
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(maskAt(i), 0u) << "read-only: " << i;
}

// The number is the highest used one plus 1 as long as that is at most 20: 19 gives 20. Once 20 is
// taken, the lowest free number from 1 is used: 1, 2, 4 and 20 give 3. The last row adds 5 after
// 20, so the order of the entries must not matter.
TEST(ReviewNumberedListGlobalIDs, ANewResourceTakesOneAboveTheHighestElseTheLowestGap) {
  struct Row {
    std::vector<std::uint32_t> used;
    std::uint32_t expected;
  };
  const std::vector<Row> rows = {
      {{}, 1u},
      {{1u, 2u}, 3u},
      {{2u}, 3u},
      {{5u, 9u}, 10u},
      {{19u}, 20u},
      {{20u}, 1u},
      {{1u, 2u, 4u, 20u}, 3u},
      {{1u, 2u, 3u, 20u}, 4u},
      {{2u, 3u, 4u, 20u, 5u}, 1u},
  };
  for (const Row& row : rows) {
    QrbTest::RunningApp app;
    Qrb_ctrls::RegisterControlTypes();
    // Add is off in a project without devices, so one is needed before the table's resources can
    // be made.
    ASSERT_NE(app.AddNetDevice(), nullptr);
    Bo_ns::IBOBaseVector* resources = ReviewNLResources(app);
    ASSERT_NE(resources, nullptr);
    auto controller = ReviewNLController<TEditControllerGlobalRes>(app, nullptr, resources);
    for (std::uint32_t id : row.used) {
      ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
      Bo_ns::IBlockObject* made = resources->GetByIndex(resources->Size() - 1);
      // Add has already numbered the resource, so that number is dropped first, and the assertion
      // below makes sure the table's number really took hold.
      made->InvalidateID();
      made->SetID(id, 0);
      ASSERT_EQ(made->GetID(), id);
    }
    const std::string label = "used " + ::testing::PrintToString(row.used);
    // Asking for the next number must not use it up: the resource added right after has to get the
    // same one.
    EXPECT_EQ(controller->GetNewElementID(), row.expected) << label;
    ASSERT_TRUE(controller->ExecuteAction(1, nullptr)) << label;
    EXPECT_EQ(resources->GetByIndex(resources->Size() - 1)->GetID(), row.expected) << label;
    EXPECT_TRUE(controller->IsActionEnabled(53)) << label;
  }
}

TEST(ReviewNumberedListDevices, WithoutADeviceNeitherAResourceNorASubscriberIsAdded) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Bo_ns::IBOBaseVector* resources = ReviewNLResources(app);
  ASSERT_NE(resources, nullptr);
  auto list = ReviewNLController<TEditControllerGlobalRes>(app, nullptr, resources);
  // The limit leaves room, so Add being off is due to the missing device and not to a full list.
  EXPECT_GT(list->GetLimit(), 0u);
  EXPECT_FALSE(list->IsActionEnabled(1));
  EXPECT_FALSE(list->ExecuteAction(1, nullptr));
  for (std::uint32_t id : {50u, 52u, 53u}) EXPECT_TRUE(list->IsActionEnabled(id)) << id;
  // A resource made behind the list's back still gets no subscriber.
  Bo_ns::IBlockObject* made = resources->InsertNew(-1);
  ASSERT_NE(made, nullptr);
  made->SetID(1, 0);
  auto* resource = dynamic_cast<Mpd_ns::IGlobalResource*>(made);
  ASSERT_NE(resource, nullptr);
  auto subscribers = ReviewNLController<TEditControllerGlobalResSub>(app, nullptr, resource->GetSubscribers());
  EXPECT_EQ(subscribers->GetResource(), resource);
  EXPECT_GT(subscribers->GetLimit(), 0u);
  EXPECT_FALSE(subscribers->IsActionEnabled(1));
  // The handler is called directly, past the check whether Add is enabled, and has to refuse by
  // itself.
  subscribers->OnAdd(nullptr);
  EXPECT_EQ(resource->GetSubscribers()->Size(), 0u);
  for (std::uint32_t id : {3u, 4u, 5u}) EXPECT_FALSE(subscribers->IsActionEnabled(id)) << id;
  for (std::uint32_t id : {50u, 52u, 53u}) EXPECT_TRUE(subscribers->IsActionEnabled(id)) << id;
}

TEST(ReviewNumberedListOverrides, ColumnsShowLabelBaseValueAndValueAndRemoveIsOneStep) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  Mpd_ns::TMPObjectVec* values = device->GetOverrideValues();
  ASSERT_NE(values, nullptr);
  Bo_ns::IBOBaseVector* vector = static_cast<Bo_ns::IBOBaseVector*>(values);
  auto overrides = ReviewNLController<TEditControllerOverrides>(app, nullptr, vector);
  EXPECT_EQ(overrides->GetDevice(), device);
  EXPECT_FALSE(overrides->IsActionEnabled(7)) << "no selection";
  for (std::uint32_t id : {50u, 52u, 53u, 54u}) EXPECT_TRUE(overrides->IsActionEnabled(id)) << id;
  ASSERT_TRUE(overrides->ExecuteAction(1, nullptr));
  ASSERT_TRUE(overrides->ExecuteAction(1, nullptr));
  ASSERT_EQ(vector->Size(), 2u);
  Bo_ns::IQRBEditObject* second = overrides->GetElementAt(nullptr, 1);
  ASSERT_NE(second, nullptr);
  // The row object is the model's own override value seen through another interface, so edits made
  // through it show in the list's texts.
  auto* value = dynamic_cast<Mpd_ns::IOverrideValue*>(second);
  ASSERT_NE(value, nullptr);
  Bo_ns::IQRBPropertyManager* pm = value->AsMPO()->AsPM();
  pm->SetPropertyText(L"Label", L"RESOURCE.MAX_INPUTPOOLS");
  pm->SetPropertyInt32(L"Value", 3);
  const std::wstring valueText = pm->GetPropertyText(L"Value", nullptr, L"");
  EXPECT_EQ(overrides->GetElementText(second, 0), L"2");
  EXPECT_EQ(overrides->GetElementText(second, 1), L"RESOURCE.MAX_INPUTPOOLS");
  const std::wstring base = overrides->GetElementText(second, 2);
  // The base value comes from the sample database, so no fixed number is expected, just digits or
  // a minus sign.
  EXPECT_NE(base, L"(unknown)");
  EXPECT_FALSE(base.empty());
  for (wchar_t c : base) EXPECT_TRUE(std::iswdigit(c) || c == L'-') << "a number: " << std::string(base.begin(), base.end());
  EXPECT_EQ(valueText, L"3") << "the model's own text of the value";
  EXPECT_EQ(overrides->GetElementText(second, 3), valueText);
  EXPECT_EQ(overrides->GetElementText(second, 4), L"");
  // The list is not rebuilt after this edit, so the base value has to be looked up by label each
  // time the text is asked for.
  pm->SetPropertyText(L"Label", L"RESOURCE.NOT_IN_THE_DATABASE");
  EXPECT_EQ(overrides->GetElementText(second, 2), L"(unknown)");

  overrides->ClearSelection(true);
  overrides->SelectByIndex(0);
  EXPECT_TRUE(overrides->IsActionEnabled(7));
  const std::size_t steps = app.Undo()->GetStepCount();
  ASSERT_TRUE(overrides->ExecuteAction(7, nullptr));
  EXPECT_EQ(vector->Size(), 1u);
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  app.Undo()->Undo();
  EXPECT_EQ(vector->Size(), 2u);
}

}  // namespace

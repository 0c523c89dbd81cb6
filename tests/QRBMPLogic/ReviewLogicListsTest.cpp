// The logic lists of a device on real devices of the built-in sample database, seen from the
// outside: the refusals of "Add" in their order with the boxes they show, the limits of Add and
// Paste (also when a disabled action fires all the same), the IDs of pasted copies, cuts kept
// out of the list they came from but not out of another list of the same controller, the EBU
// R128 meter permission of level detects against the meters the device's fitting really counts,
// and the fixed lists of combined and mute logics, which only relabel.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

// A device list whose free-address answer the test can turn off; every other question goes to
// the device's own provider.
template <class Base>
class RllList : public Base {
 public:
  RllList() : Base(nullptr, nullptr) {}
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = Base::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

// A level detect list whose count of meters in use the test can set (-1: the device's own
// count), for the counts that the device's own level detects do not give.
class RllMeters : public RllList<TEditControllerLevelDetect> {
 public:
  std::int32_t CountMetersInUse() override {
    return inUse < 0 ? RllList<TEditControllerLevelDetect>::CountMetersInUse() : inUse;
  }
  std::int32_t inUse = -1;
};

struct RllScope {
  RllScope() {
    first = app.AddNetDevice();
    second = app.AddNetDevice();
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  template <class Controller>
  void Attach(Controller& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetContext(context, true, nullptr);
    controller.SetUndoManager(app.Undo());
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

Bo_ns::IBOBaseVector* RllVector(std::uint32_t kind, Mpd_ns::IBaseDevice* device) {
  Mpd_ns::ILogic* logic = device->GetLogic();
  switch (kind) {
    case kCtrlTypeLogicDelay: return logic->GetLogicDelays();
    case kCtrlTypeClockLogic: return logic->GetClockLogics();
    case kCtrlTypeLevelDetect: return logic->GetLevelDetects();
    default: return logic->GetSelectorLogics();
  }
}

std::unique_ptr<TEditControllerLogicList> RllMake(std::uint32_t kind) {
  switch (kind) {
    case kCtrlTypeLogicDelay: return std::make_unique<RllList<TEditControllerLogicDelay>>();
    case kCtrlTypeClockLogic: return std::make_unique<RllList<TEditControllerClockLogic>>();
    case kCtrlTypeLevelDetect: return std::make_unique<RllList<TEditControllerLevelDetect>>();
    default: return std::make_unique<RllList<TEditControllerSelLogic>>();
  }
}

QrbTest::ScriptedAllocProvider* RllProvider(TEditControllerLogicList& controller) {
  switch (controller.GetControllerTypeID()) {
    case kCtrlTypeLogicDelay: return static_cast<RllList<TEditControllerLogicDelay>&>(controller).scripted.get();
    case kCtrlTypeClockLogic: return static_cast<RllList<TEditControllerClockLogic>&>(controller).scripted.get();
    case kCtrlTypeLevelDetect: return static_cast<RllList<TEditControllerLevelDetect>&>(controller).scripted.get();
    default: return static_cast<RllList<TEditControllerSelLogic>&>(controller).scripted.get();
  }
}

void RllAddSelector(Mpd_ns::IBaseDevice* device) {
  ASSERT_NE(device->GetAudio()->GetSelectors()->InsertNew(-1), nullptr);
}

// The recorder that also keeps the button letters of each box.
class RllBoxes : public QrbTest::MessageBoxRecorder {
 public:
  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
    letters.push_back(request.letters);
    return QrbTest::MessageBoxRecorder::ShowMessageBox(request);
  }
  std::vector<std::wstring> letters;
};

std::set<std::uint32_t> RllIDs(Bo_ns::IBOBaseVector* list) {
  std::set<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < list->Size(); ++i) ids.insert(list->GetByIndex(i)->GetID());
  return ids;
}

// The logic address ranges of the list's elements that overlap another element's range.
int RllOverlaps(const std::vector<Bo_ns::IBOBaseVector*>& lists, std::string* dump = nullptr) {
  struct Range {
    std::uint32_t first, length;
  };
  std::vector<Range> ranges;
  for (Bo_ns::IBOBaseVector* list : lists)
  for (std::uint32_t i = 0; i < list->Size(); ++i) {
    auto* providing = dynamic_cast<Mpd_ns::ILogicIDProviding*>(list->GetByIndex(i));
    if (!providing) continue;
    for (std::uint32_t k = 0; k < providing->GetLogicProviderCount(1); ++k) {
      Mpd_ns::ILogicProviderID* block = providing->GetLogicProvider(k, 1);
      if (!block) continue;
      ranges.push_back({block->GetFirstAddress(), static_cast<std::uint32_t>(block->GetLength())});
      if (dump) *dump += std::to_string(block->GetFirstAddress()) + "+" + std::to_string(block->GetLength()) + " ";
    }
  }
  int overlaps = 0;
  for (std::size_t a = 0; a < ranges.size(); ++a)
    for (std::size_t b = a + 1; b < ranges.size(); ++b)
      if (ranges[a].first < ranges[b].first + ranges[b].length && ranges[b].first < ranges[a].first + ranges[a].length)
        ++overlaps;
  return overlaps;
}

struct RllRow {
  std::uint32_t kind;
  const wchar_t* maximumKey;
  const wchar_t* addressKey;  // null: one address
  std::uint32_t maximumMessage;
  const wchar_t* maximumText;
};

const std::vector<RllRow>& RllRows() {
  static const std::vector<RllRow> rows{
      {kCtrlTypeLogicDelay, L"RESOURCE.MAX_LOGIC_DELAYS", nullptr, 0xA0020015, L"Maximum of Logic Delays count reached."},
      {kCtrlTypeClockLogic, L"RESOURCE.MAX_CLOCK_LOGICS", nullptr, 0xA002004A, L"Maximum of Clock logics count reached."},
      {kCtrlTypeLevelDetect, L"RESOURCE.MAX_LEVEL_DETECTS", L"RESOURCE.LEVEL_DETECT_PROVIDERID_COUNT", 0xA0020016,
       L"Maximum of Level Detects count reached."},
      {kCtrlTypeSelLogic, L"RESOURCE.MAX_SELECTOR_LOGICS", nullptr, 0xA0020036,
       L"Maximum of Selector Logics count reached."},
  };
  return rows;
}

// Add: the address check first, then (selector logics) the selectors, then the maximum; each
// refusal one box with its code and letters and no change; each add one undo step; a disabled
// Add fired all the same changes nothing.
TEST(ReviewLogicListAdd, RefusalsComeInOrderWithTheirBoxesAndEachAddIsOneUndoStep) {
  for (const RllRow& row : RllRows()) {
    SCOPED_TRACE(testing::Message() << std::hex << row.kind);
    RllScope s;
    auto controller = RllMake(row.kind);
    Bo_ns::IBOBaseVector* list = RllVector(row.kind, s.first);
    s.Attach(*controller, list->GetBlockObject());
    Mpd_ns::IMPObject* logic = s.first->GetLogic()->AsMPO();
    const std::uint32_t maximum = static_cast<std::uint32_t>(logic->GetConst(row.maximumKey));
    ASSERT_GT(maximum, 3u);
    EXPECT_EQ(controller->GetMaximum(), maximum);
    const std::uint32_t addresses = row.addressKey ? static_cast<std::uint32_t>(logic->GetConst(row.addressKey)) : 1u;
    EXPECT_GE(addresses, 1u);
    const bool selector = row.kind == kCtrlTypeSelLogic;

    // The first question makes the scripted provider.
    {
      RllBoxes boxes;
      const std::size_t steps = s.Steps();
      controller->OnAdd(nullptr);
      if (selector) {
        EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0xA0020037u});
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], L"Can not define Selector Logic without Selectors!");
        EXPECT_EQ(boxes.letters.at(0), L"O");
        EXPECT_EQ(list->Size(), 0u);
        EXPECT_EQ(s.Steps(), steps) << "a refusal is no undo step";
      } else {
        EXPECT_TRUE(boxes.codes.empty());
        EXPECT_EQ(list->Size(), 1u);
        EXPECT_EQ(s.Steps(), steps + 1);
      }
    }
    QrbTest::ScriptedAllocProvider* provider = RllProvider(*controller);
    ASSERT_NE(provider, nullptr) << "Add asks the device's allocation provider";
    EXPECT_EQ(provider->lastLogicLength, addresses);
    if (selector) {
      // No addresses and no selectors: the address box alone.
      provider->logicFree = false;
      RllBoxes boxes;
      controller->OnAdd(nullptr);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgNoLogicAddress}) << "addresses before selectors";
      provider->logicFree = true;
      RllAddSelector(s.first);
    }
    while (list->Size() < maximum) {
      RllBoxes boxes;
      ASSERT_TRUE(controller->IsActionEnabled(1)) << list->Size();
      const std::size_t steps = s.Steps();
      controller->OnAdd(nullptr);
      ASSERT_TRUE(boxes.codes.empty());
      ASSERT_EQ(s.Steps(), steps + 1) << "one undo step per add";
    }
    EXPECT_EQ(RllIDs(list).size(), static_cast<std::size_t>(maximum)) << "every element has its own ID";

    // At the maximum.
    EXPECT_FALSE(controller->IsActionEnabled(1));
    controller->ClearSelection(true);
    controller->SelectByIndex(0);
    ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
    EXPECT_FALSE(controller->IsActionEnabled(4)) << "Paste is off at the maximum";
    {
      RllBoxes boxes;
      const std::size_t steps = s.Steps();
      controller->OnAdd(nullptr);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{row.maximumMessage});
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_EQ(boxes.texts[0], row.maximumText);
      EXPECT_EQ(boxes.letters.at(0), L"") << "the maximum box has the empty button text";
      EXPECT_FALSE(controller->ExecuteAction(1, nullptr)) << "a disabled Add is refused";
      EXPECT_FALSE(controller->ExecuteAction(4, nullptr)) << "a disabled Paste is refused";
      EXPECT_EQ(list->Size(), maximum);
      EXPECT_EQ(s.Steps(), steps);
    }
    provider->logicFree = false;
    {
      RllBoxes boxes;
      controller->OnAdd(nullptr);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgNoLogicAddress}) << "the addresses are asked first";
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_EQ(boxes.texts[0], L"This object cannot be inserted. There are no more logic addresses available.");
      ASSERT_EQ(boxes.letters.size(), 1u);
      EXPECT_EQ(boxes.letters[0], L"O");
    }
    // Below the maximum again (one removed, one undo step), still no addresses: refused.
    const std::size_t beforeDelete = s.Steps();
    ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
    EXPECT_EQ(s.Steps(), beforeDelete + 1);
    EXPECT_EQ(list->Size(), maximum - 1);
    {
      RllBoxes boxes;
      controller->OnAdd(nullptr);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgNoLogicAddress});
      EXPECT_EQ(list->Size(), maximum - 1);
    }
    s.app.Undo()->Undo();
    EXPECT_EQ(list->Size(), maximum) << "the removal is undone";
    s.app.Undo()->Undo();
    EXPECT_EQ(list->Size(), maximum - 1) << "the last add is undone alone";
  }
}

// Paste: copies go into the own list under new IDs, as many as there is room for; three into two
// free places are refused even when the action fires all the same; a cut stays out of its own
// list, and the same controller takes it once it shows another device's list.
TEST(ReviewLogicListPaste, CopiesTakeNewIDsWithinTheRoomLeftAndACutFollowsTheContext) {
  for (const RllRow& row : RllRows()) {
    SCOPED_TRACE(testing::Message() << std::hex << row.kind);
    RllScope s;
    if (row.kind == kCtrlTypeSelLogic) {
      RllAddSelector(s.first);
      RllAddSelector(s.second);
    }
    auto mine = RllMake(row.kind);
    auto other = RllMake(row.kind);
    Bo_ns::IBOBaseVector* list = RllVector(row.kind, s.first);
    Bo_ns::IBOBaseVector* theirs = RllVector(row.kind, s.second);
    s.Attach(*mine, list->GetBlockObject());
    s.Attach(*other, theirs->GetBlockObject());
    const std::uint32_t maximum = mine->GetMaximum();
    ASSERT_GT(maximum, 6u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(mine->ExecuteAction(1, nullptr));
    mine->SelectAll();
    ASSERT_EQ(mine->GetSelectedCount(), 3u);
    ASSERT_TRUE(mine->ExecuteAction(3, nullptr));
    ASSERT_EQ(s.clipboard.GetCount(), 3u);

    // Into the own list: three more, all IDs distinct, one undo step.
    EXPECT_TRUE(mine->IsActionEnabled(4));
    std::size_t steps = s.Steps();
    ASSERT_TRUE(mine->ExecuteAction(4, nullptr));
    EXPECT_EQ(list->Size(), 6u);
    EXPECT_EQ(RllIDs(list).size(), 6u) << "pasted copies take IDs of their own";
    {
      std::string dump;
      EXPECT_EQ(RllOverlaps({list}, &dump), 0) << "logic addresses: " << dump;
    }
    EXPECT_EQ(s.Steps(), steps + 1);
    s.app.Undo()->Undo();
    EXPECT_EQ(list->Size(), 3u) << "the paste is undone in one step";

    // Three into two free places: off, and refused when fired.
    while (theirs->Size() < maximum - 2) ASSERT_TRUE(other->ExecuteAction(1, nullptr));
    s.clipboard.Changed();
    EXPECT_FALSE(other->IsActionEnabled(4)) << "three into two free places";
    steps = s.Steps();
    EXPECT_FALSE(other->ExecuteAction(4, nullptr));
    EXPECT_EQ(theirs->Size(), maximum - 2);
    EXPECT_EQ(s.Steps(), steps);
    // Into three free places: taken, up to the maximum.
    other->SelectAll();
    ASSERT_TRUE(other->ExecuteAction(7, nullptr));
    ASSERT_EQ(theirs->Size(), 0u);
    while (theirs->Size() < maximum - 3) ASSERT_TRUE(other->ExecuteAction(1, nullptr));
    s.clipboard.Changed();
    EXPECT_TRUE(other->IsActionEnabled(4)) << "three into three free places";
    ASSERT_TRUE(other->ExecuteAction(4, nullptr));
    EXPECT_EQ(theirs->Size(), maximum);
    EXPECT_EQ(RllIDs(theirs).size(), static_cast<std::size_t>(maximum));
    s.app.Undo()->Undo();
    EXPECT_EQ(theirs->Size(), maximum - 3);

    // A cut: not back into its own list; into the other device's list of the same controller;
    // not again once the controller shows its own list again.
    mine->ClearSelection(true);
    mine->SelectByIndex(0);
    ASSERT_TRUE(mine->ExecuteAction(5, nullptr));
    EXPECT_EQ(s.clipboard.GetCount(), 1u);
    EXPECT_FALSE(mine->IsActionEnabled(4)) << "a cut is not pasted back into its list";
    EXPECT_FALSE(mine->ExecuteAction(4, nullptr));
    mine->SetContext(theirs->GetBlockObject(), true, nullptr);
    s.clipboard.Changed();
    EXPECT_TRUE(mine->IsActionEnabled(4)) << "the same controller on another device's list";
    steps = s.Steps();
    const std::uint32_t theirSize = theirs->Size();
    EXPECT_TRUE(mine->ExecuteAction(4, nullptr));
    EXPECT_EQ(theirs->Size(), theirSize + 1);
    EXPECT_EQ(s.Steps(), steps + 1);
    s.app.Undo()->Undo();
    EXPECT_EQ(theirs->Size(), theirSize);
    mine->ClearSelection(true);
    mine->SetContext(list->GetBlockObject(), true, nullptr);
    mine->SelectByIndex(0);
    ASSERT_TRUE(mine->ExecuteAction(5, nullptr));
    mine->SetContext(theirs->GetBlockObject(), true, nullptr);
    s.clipboard.Changed();
    ASSERT_TRUE(mine->IsActionEnabled(4));
    mine->SetContext(list->GetBlockObject(), true, nullptr);
    s.clipboard.Changed();
    EXPECT_FALSE(mine->IsActionEnabled(4)) << "back on the list the cut came from";
  }
}

// The four lists of one device, each with elements added and pasted: no two elements share a
// logic address.
TEST(ReviewLogicListAddresses, TheFourListsOfADeviceNeverShareALogicAddress) {
  RllScope s;
  RllAddSelector(s.first);
  std::vector<std::unique_ptr<TEditControllerLogicList>> controllers;
  std::vector<Bo_ns::IBOBaseVector*> lists;
  for (const RllRow& row : RllRows()) {
    controllers.push_back(RllMake(row.kind));
    lists.push_back(RllVector(row.kind, s.first));
    s.Attach(*controllers.back(), lists.back()->GetBlockObject());
  }
  for (int round = 0; round < 2; ++round)
    for (auto& controller : controllers) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  for (auto& controller : controllers) {
    controller->SelectAll();
    ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
    ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
  }
  for (Bo_ns::IBOBaseVector* list : lists) EXPECT_EQ(list->Size(), 4u);
  std::string dump;
  EXPECT_EQ(RllOverlaps(lists, &dump), 0) << "logic addresses: " << dump;
  // Removed and added again: the freed addresses are taken without clashes.
  for (auto& controller : controllers) {
    controller->ClearSelection(true);
    controller->SelectByIndex(1);
    ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  }
  for (auto& controller : controllers) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  dump.clear();
  EXPECT_EQ(RllOverlaps(lists, &dump), 0) << "logic addresses: " << dump;
}

// The EBU R128 meter: up to the cost table's "MaxPerDevice" of DSP function 52 for the ID and for
// the meters the device already uses; a device without the entry after one with it: none.
TEST(ReviewLevelDetectMeter, IDsAboveTheCostTableLimitAndAFullDeviceAreRefused) {
  RllScope s;
  // The device's DSP module sits in its core's slot; its core takes its power from a supply.
  ASSERT_NE(QrbTest::InsertSampleUnit(s.first, QrbTest::kSampleNetPSU48, QrbTest::kSamplePSUUnit), nullptr);
  ASSERT_TRUE(s.first->GetIOUnit(QrbTest::kSamplePSUUnit)->ConnectPart(1, s.first->GetIOUnit(1), 12, false));
  Mpd_ns::IFittingProcessor* fitting = s.first->GetFittingProcessor();
  ASSERT_NE(fitting, nullptr);
  auto* processor = dynamic_cast<Mpd_ns::TFittingProcessor*>(fitting);
  ASSERT_NE(processor, nullptr);
  processor->PrepareDSPs();
  Dspfunctions_ns::TDSPFunction entry;
  ASSERT_TRUE(Dspfunctions_ns::DSPFunctionsInfo().GetFunction(52, fitting->GetDSPPluginMask(), entry));
  ASSERT_EQ(entry.MaxPerDevice, 20);

  RllMeters controller;
  Bo_ns::IBOBaseVector* detects = s.first->GetLogic()->GetLevelDetects();
  s.Attach(controller, detects->GetBlockObject());
  ASSERT_EQ(controller.GetDevice(), s.first);
  while (detects->Size() < 22) ASSERT_TRUE(controller.ExecuteAction(1, nullptr));
  auto indexOfID = [&](std::uint32_t id) {
    for (std::uint32_t i = 0; i < detects->Size(); ++i)
      if (detects->GetByIndex(i)->GetID() == id) return static_cast<std::int32_t>(i);
    return -1;
  };
  auto offered = [&](std::uint32_t id) {
    controller.ClearSelection(true);
    const std::int32_t index = indexOfID(id);
    EXPECT_GE(index, 0) << "ID " << id;
    if (index < 0) return false;
    controller.SelectByIndex(static_cast<std::uint32_t>(index));
    return controller.IsActionEnabled(100);
  };
  // The device's own count: the meters that its fitting places. The sample's DSPs hold a few
  // meters; the counts at the limit are scripted below.
  for (std::uint32_t i = 0; i < 5; ++i)
    dynamic_cast<Bo_ns::IQRBPropertyManager*>(detects->GetByIndex(i))->SetPropertyUInt8(L"Mode", 2);
  ASSERT_EQ(s.first->UpdateHWFitting(false), Mpd_ns::FITSTATE_FITTED);
  EXPECT_TRUE(fitting->UpdateFitting(true));
  EXPECT_EQ(fitting->CountFunctionInstances(52), 5);
  EXPECT_EQ(controller.CountMetersInUse(), 5);
  EXPECT_TRUE(offered(1));
  EXPECT_TRUE(offered(20)) << "ID 20 is not above the limit";
  EXPECT_FALSE(offered(21)) << "ID 21 is above the limit";
  EXPECT_FALSE(offered(22));
  const struct {
    std::int32_t inUse;
    std::uint32_t id;
    bool offered;
  } cases[] = {{19, 20, true}, {19, 21, false}, {20, 1, false}, {20, 20, false}, {21, 1, false}, {0, 20, true}};
  for (const auto& c : cases) {
    controller.inUse = c.inUse;
    EXPECT_EQ(offered(c.id), c.offered) << c.inUse << " meters in use, ID " << c.id;
  }
  controller.inUse = -1;
  // Level detect 101 only needs a selection.
  controller.ClearSelection(true);
  EXPECT_FALSE(controller.IsActionEnabled(101));
  EXPECT_FALSE(controller.IsActionEnabled(100));
  controller.SelectByIndex(0);
  EXPECT_TRUE(controller.IsActionEnabled(101));
  controller.SelectByIndex(1);
  EXPECT_FALSE(controller.IsActionEnabled(100)) << "two selected";

  // The second device has no DSP and so no entry: after the first, nothing is offered there.
  Bo_ns::IBOBaseVector* otherDetects = s.second->GetLogic()->GetLevelDetects();
  controller.SetContext(otherDetects->GetBlockObject(), true, nullptr);
  ASSERT_EQ(controller.GetDevice(), s.second);
  ASSERT_TRUE(controller.ExecuteAction(1, nullptr));
  controller.ClearSelection(true);
  controller.SelectByIndex(0);
  EXPECT_FALSE(controller.IsActionEnabled(100)) << "the limit of the device before does not apply";
  EXPECT_TRUE(controller.IsActionEnabled(101));
  // And back on the first device the limit is found again.
  controller.SetContext(detects->GetBlockObject(), true, nullptr);
  EXPECT_EQ(controller.GetDSPFunction().MaxPerDevice, 20);
  EXPECT_TRUE(offered(20));
}

// Without a logic node: the "(no context)" captions, a maximum of 0, nothing to add, and "Add"
// fired all the same shows no box and adds nothing.
TEST(ReviewLogicListContext, WithoutAContextEveryListIsEmptyAndAddsNothing) {
  RllScope s;
  const struct {
    std::uint32_t kind;
    const wchar_t* title;
  } cases[] = {{kCtrlTypeLogicDelay, L"Logic Delays"},
               {kCtrlTypeClockLogic, L"Clock Logics"},
               {kCtrlTypeLevelDetect, L"Level Detects"},
               {kCtrlTypeSelLogic, L"Selector Logics"}};
  TMPCtrlFactory factory;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.kind);
    std::unique_ptr<TEditControllerLogicList> controller(
        dynamic_cast<TEditControllerLogicList*>(factory.CreateControllerByKind(nullptr, c.kind, nullptr)));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetControllerTypeID(), c.kind);
    // First a device's list, then none: the values of the list before are let go.
    Bo_ns::IBOBaseVector* list = RllVector(c.kind, s.first);
    s.Attach(*controller, list->GetBlockObject());
    EXPECT_GT(controller->GetMaximum(), 0u);
    EXPECT_EQ(controller->GetLogicNode(), s.first->GetLogic());
    controller->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(controller->GetLogicNode(), nullptr);
    EXPECT_EQ(controller->GetContextList(), nullptr);
    EXPECT_EQ(controller->GetMaximum(), 0u);
    EXPECT_EQ(controller->GetCaption(), std::wstring(L"(no context) ") + c.title);
    EXPECT_FALSE(controller->IsActionEnabled(1));
    EXPECT_FALSE(controller->IsActionEnabled(4));
    QrbTest::MessageBoxRecorder boxes;
    const std::uint32_t before = list->Size();
    controller->OnAdd(nullptr);
    EXPECT_EQ(list->Size(), before);
    // A context that is no vector (the device itself) is no list either.
    controller->SetContext(s.first->AsMPO()->AsBO(), true, nullptr);
    EXPECT_EQ(controller->GetContextList(), nullptr);
    EXPECT_EQ(controller->GetLogicNode(), nullptr);
    EXPECT_FALSE(controller->IsActionEnabled(1));
    // The second device's list: the caption names that device.
    controller->SetContext(RllVector(c.kind, s.second)->GetBlockObject(), true, nullptr);
    const std::wstring expected = s.second->GetDeviceTypeText() + L" \"" + s.second->AsMPO()->GetDescription(0) +
                                  L"\", " + c.title;
    EXPECT_EQ(controller->GetCaption(), expected);
  }
}

// Combined and mute logics: nothing is added, removed, cut, copied or pasted, whatever the
// clipboard holds and whether fired or asked; a selected row may be relabelled; a vector whose
// parent is no audio system still lists.
TEST(ReviewFixedLogicLists, NothingIsAddedRemovedOrPastedWhateverTheContextOrClipboard) {
  RllScope s;
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(s.first->GetVirtualMixers()->GetByIndex(0));
  ASSERT_NE(mixer, nullptr);
  Bo_ns::IBOBaseVector* combined = mixer->GetCombinedLogics();
  Bo_ns::IBOBaseVector* mutes = s.first->GetAudio()->GetMuteLogics();
  ASSERT_GT(combined->Size(), 1u);
  ASSERT_GT(mutes->Size(), 1u);

  TMPCtrlFactory factory;
  std::unique_ptr<TEditControllerFixedLogicList> combi(
      dynamic_cast<TEditControllerFixedLogicList*>(factory.CreateControllerByKind(nullptr, 0x1120040, nullptr)));
  std::unique_ptr<TEditControllerFixedLogicList> mute(
      dynamic_cast<TEditControllerFixedLogicList*>(factory.CreateControllerByKind(nullptr, 0x1120041, nullptr)));
  ASSERT_NE(combi, nullptr);
  ASSERT_NE(mute, nullptr);
  EXPECT_EQ(combi->GetElementTypeName(), L"Combind Logic");
  EXPECT_EQ(mute->GetElementTypeName(), L"Mute Logic");

  // Each on the other's vector first: the mute logic list on the combined logics (parent: a
  // mixer) lists them without an audio system; the combined logic list on the mute logics finds
  // the audio system.
  s.Attach(*mute, combined->GetBlockObject());
  EXPECT_EQ(mute->GetAudioSystem(), nullptr);
  EXPECT_EQ(mute->GetElementCount(nullptr, false, false), combined->Size());
  s.Attach(*combi, mutes->GetBlockObject());
  EXPECT_EQ(combi->GetAudioSystem(), s.first->GetAudio());
  EXPECT_EQ(combi->GetElementCount(nullptr, false, false), mutes->Size());
  // Then on their own.
  combi->SetContext(combined->GetBlockObject(), true, nullptr);
  mute->SetContext(mutes->GetBlockObject(), true, nullptr);
  EXPECT_EQ(combi->GetAudioSystem(), nullptr);
  EXPECT_EQ(mute->GetAudioSystem(), s.first->GetAudio());
  EXPECT_EQ(combi->GetElementCount(nullptr, false, false), combined->Size());

  const struct {
    TEditControllerFixedLogicList* controller;
    Bo_ns::IBOBaseVector* list;
  } cases[] = {{combi.get(), combined}, {mute.get(), mutes}};
  for (const auto& c : cases) {
    const std::wstring typeName = c.controller->GetElementTypeName();
    SCOPED_TRACE(std::string(typeName.begin(), typeName.end()));
    const std::uint32_t size = c.list->Size();
    c.controller->ClearSelection(true);
    // Something of the list's own class on the clipboard.
    s.clipboard.Clear();
    s.clipboard.AddObject(c.controller, 3, dynamic_cast<Bo_ns::IQRBEditObject*>(c.list->GetByIndex(0)));
    for (std::uint32_t id : {1u, 7u, 5u, 3u, 4u, 8u}) EXPECT_FALSE(c.controller->IsActionEnabled(id)) << id;
    c.controller->SelectByIndex(1);
    for (std::uint32_t id : {1u, 7u, 5u, 3u, 4u}) EXPECT_FALSE(c.controller->IsActionEnabled(id)) << id;
    EXPECT_TRUE(c.controller->IsActionEnabled(8)) << "a selected row is relabelled";
    QrbTest::MessageBoxRecorder boxes;
    const std::size_t steps = s.Steps();
    for (std::uint32_t id : {1u, 7u, 5u, 4u}) EXPECT_FALSE(c.controller->ExecuteAction(id, nullptr)) << id;
    EXPECT_EQ(c.list->Size(), size);
    EXPECT_EQ(s.Steps(), steps);

    // The rows: the running number and the name.
    auto* second = dynamic_cast<Bo_ns::IQRBEditObject*>(c.list->GetByIndex(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(c.controller->GetElementText(second, 0), L"2");
    EXPECT_EQ(c.controller->GetElementText(second, 1), second->GetName());
    EXPECT_EQ(c.controller->GetElementText(second, 3), L"");
    EXPECT_EQ(c.list->Size(), size);
  }
  s.clipboard.Clear();
}

}  // namespace

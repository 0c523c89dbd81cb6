// The logic lists of real devices of the built-in sample database: the four device lists
// (logic delays, clock logics, level detects, selector logics) with their refusals of Add in
// order, their limits for Add and Paste, cuts never pasted back into their own list and one
// undo step per add and paste; the EBU R128 permission of the level detects on the built-in
// cost table; the source windows of the delays and the selector logics; and the fixed lists of
// combined and mute logics, where nothing is added or removed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

// The sample's DSP module (a sub-part with two DSPs).
constexpr std::uint32_t kLlSampleDSPModule = 3101;

// A device list whose address check the test answers; every other question goes to the device.
template <class Base>
class LlScripted : public Base {
 public:
  // The init reaches the base class unchanged: Make leaves it null, while the test of the source
  // windows passes one that carries its pickers and fields.
  explicit LlScripted(TQRBEditCtrlBaseInit* init = nullptr) : Base(nullptr, init) {}
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    // The base is asked on each call, so a list without a provider still answers null. The wrapper
    // is made only once, so the flags a test sets on it hold for every later question.
    Mpd_ns::IAllocProvider* real = Base::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  // Null until the first question that finds a real provider. The controller owns it, so a pointer
  // taken from it must not outlive the controller.
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

// A level detect list whose count of meters in use the test sets; -1 asks the device.
class LlMeters : public LlScripted<TEditControllerLevelDetect> {
 public:
  // The qualified call goes straight to the class under test; a plain call would come back to this
  // override and recurse without end.
  std::int32_t CountMetersInUse() override {
    return inUse < 0 ? TEditControllerLevelDetect::CountMetersInUse() : inUse;
  }
  std::int32_t inUse = -1;
};

// Stands in for the window and only records. One Setup call appends to all three vectors, so the
// same index in each describes the same call, while shown counts the openings separately.
class LlLogicPicker : public IQRBLogicSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, std::uint32_t capability, Mpd_ns::ILogicID* logicID) override {
    devices.push_back(device);
    capabilities.push_back(capability);
    ids.push_back(logicID);
  }
  void ShowPopupForm() override { ++shown; }
  std::vector<Mpd_ns::IBaseDevice*> devices;
  std::vector<std::uint32_t> capabilities;
  std::vector<Mpd_ns::ILogicID*> ids;
  int shown = 0;
};

// Records like the logic picker, but also keeps the link it was given, which is how a test tells
// the left field from the right one.
class LlAudioPicker : public IQRBAudioSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, IQRBAudioSourceLink* link, Mpd_ns::IAudioID* current) override {
    devices.push_back(device);
    links.push_back(link);
    ids.push_back(current);
  }
  void ShowPopupForm() override { ++shown; }
  std::vector<Mpd_ns::IBaseDevice*> devices;
  std::vector<IQRBAudioSourceLink*> links;
  std::vector<Mpd_ns::IAudioID*> ids;
  int shown = 0;
};

// Keeps the bare pointer without owning it. The tests mostly use these fields by their address, to
// see which one the controller hands to the picker.
class LlLinkField : public IQRBAudioSourceLink {
 public:
  void SetAudioID(Mpd_ns::IAudioID* id) override { shown = id; }
  Mpd_ns::IAudioID* GetAudioID() override { return shown; }
  Mpd_ns::IAudioID* shown = nullptr;
};

class LlNavigator : public IQRBAppNavigate {
 public:
  // Answers only when asked with whileNavigating set, so a controller that asks for its default
  // context in another way gets null and the test fails.
  Bo_ns::IBlockObject* GetNavigationObject(std::uint32_t, bool whileNavigating, bool) override {
    return whileNavigating ? object : nullptr;
  }
  Bo_ns::IBlockObject* object = nullptr;
};

// The running application, two devices and the clipboard they share. A test declares its scope
// before its controllers, so these are destroyed first, while the devices, the clipboard and the
// undo manager they point to still exist.
struct LlScope {
  LlScope() {
    first = app.AddNetDevice();
    second = app.AddNetDevice();
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // The member's vectorOf picks the list out of the device's logic, so one function serves all
  // four kinds. A null device or one without logic gives null instead of a crash.
  static Bo_ns::IBOBaseVector* List(const TLogicListMember& member, Mpd_ns::IBaseDevice* device) {
    Mpd_ns::ILogic* logic = device ? device->GetLogic() : nullptr;
    return logic ? member.vectorOf(logic) : nullptr;
  }
  template <class Controller>
  void Attach(Controller& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    // Every controller of a scope gets the same clipboard, which is what lets one list paste what
    // another has copied or cut.
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetContext(context, true, nullptr);
    // This is the undo manager that Steps reads, so a change made through the controller shows up
    // in the step count.
    controller.SetUndoManager(app.Undo());
  }
  // A device list of the member's class on the device's list.
  std::unique_ptr<TEditControllerLogicList> Make(const TLogicListMember& member, Mpd_ns::IBaseDevice* device) {
    // The class chosen here is relied on later: Provider and the meter test cast the base pointer
    // back with static_cast, which checks nothing at run time. Change a class here and those casts
    // must change with it. A kind without its own case falls to the selector logics.
    std::unique_ptr<TEditControllerLogicList> made;
    switch (member.typeID) {
      case kCtrlTypeLogicDelay: made = std::make_unique<LlScripted<TEditControllerLogicDelay>>(); break;
      case kCtrlTypeClockLogic: made = std::make_unique<LlScripted<TEditControllerClockLogic>>(); break;
      case kCtrlTypeLevelDetect: made = std::make_unique<LlMeters>(); break;
      default: made = std::make_unique<LlScripted<TEditControllerSelLogic>>(); break;
    }
    // A missing list becomes a null context, so the controller is still attached, only with
    // nothing to edit.
    Bo_ns::IBOBaseVector* list = List(member, device);
    Attach(*made, list ? list->GetBlockObject() : nullptr);
    return made;
  }
  // Takes only controllers from Make whose device has a real provider, since the result is
  // dereferenced unchecked. The question is put by a true add, so it has a side effect: the list
  // gains an element, or a refusal raises its message box, which the caller should be recording.
  static QrbTest::ScriptedAllocProvider& Provider(TEditControllerLogicList& controller) {
    // The scripted provider is made on the first question.
    controller.OnAdd(nullptr);
    switch (controller.GetMember().typeID) {
      case kCtrlTypeLogicDelay: return *static_cast<LlScripted<TEditControllerLogicDelay>&>(controller).scripted;
      case kCtrlTypeClockLogic: return *static_cast<LlScripted<TEditControllerClockLogic>&>(controller).scripted;
      case kCtrlTypeLevelDetect: return *static_cast<LlMeters&>(controller).scripted;
      default: return *static_cast<LlScripted<TEditControllerSelLogic>&>(controller).scripted;
    }
  }
  // A fatal assertion needs a function returning void, and it leaves only this function: after a
  // failure here the calling test goes on.
  static void AddSelector(Mpd_ns::IBaseDevice* device) {
    Mpd_ns::IAudio* audio = device->GetAudio();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->GetSelectors(), nullptr);
    ASSERT_NE(audio->GetSelectors()->InsertNew(-1), nullptr);
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  // Declared before the clipboard and so destroyed after it. The two device pointers come from it
  // and are not owned here.
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

// The expected values are written out here rather than read from the controller, so a changed
// limit or text shows up as a failure. The member is held by reference because it is compared and
// passed on as the one shared object.
struct LlRow {
  const TLogicListMember& member;
  std::uint32_t maximum;
  // How many logic addresses one add must ask the provider for: two for a level detect, one for
  // the other kinds.
  std::uint16_t addresses;
  const wchar_t* maximumText;
};

std::vector<LlRow> LlRows() {
  // The texts are compared character by character, including the small letter in "Clock logics".
  return {{LogicDelayMember(), 20, 1, L"Maximum of Logic Delays count reached."},
          {ClockLogicMember(), 20, 1, L"Maximum of Clock logics count reached."},
          {LevelDetectMember(), 24, 2, L"Maximum of Level Detects count reached."},
          {SelLogicMember(), 200, 1, L"Maximum of Selector Logics count reached."}};
}

// Each wide character is cut down to one byte, which is enough for plain ASCII names. The result
// only labels failures in the traces.
std::string LlName(const TLogicListMember& member) {
  const std::wstring name = member.elementTypeName;
  return std::string(name.begin(), name.end());
}

TEST(CtrlLogicLists, AddRefusesForWantOfAddressesThenSelectorsThenAtTheMaximum) {
  for (const LlRow& row : LlRows()) {
    SCOPED_TRACE(LlName(row.member));
    // A fresh scope for each row: the lists, the undo steps and the clipboard of one kind cannot
    // disturb the next.
    LlScope s;
    auto controller = s.Make(row.member, s.first);
    Bo_ns::IBOBaseVector* list = LlScope::List(row.member, s.first);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(controller->GetMaximum(), row.maximum);
    const bool selector = row.member.typeID == kCtrlTypeSelLogic;
    QrbTest::ScriptedAllocProvider* provider = nullptr;
    {
      QrbTest::MessageBoxRecorder boxes;
      // The call adds once itself, so it stands inside the recorder's block: the selector logics
      // answer that first add with a message box.
      provider = &LlScope::Provider(*controller);
      if (selector) {
        EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgNoSelectors}) << "no selectors, below the maximum";
        EXPECT_EQ(boxes.texts.at(0), L"Can not define Selector Logic without Selectors!");
        EXPECT_EQ(list->Size(), 0u);
        LlScope::AddSelector(s.first);
      } else {
        EXPECT_TRUE(boxes.codes.empty());
        EXPECT_EQ(list->Size(), 1u);
      }
    }
    // This holds for the selector logics as well, although their add was refused: the addresses
    // had already been asked for when the missing selectors were found.
    EXPECT_EQ(provider->lastLogicLength, row.addresses);
    // From here the provider reports no free address. The list is still below its maximum and
    // selectors are present, so the refusal can only come from the addresses.
    provider->logicFree = false;
    {
      QrbTest::MessageBoxRecorder boxes;
      controller->OnAdd(nullptr);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgNoLogicAddress});
      EXPECT_EQ(boxes.texts.at(0), L"This object cannot be inserted. There are no more logic addresses available.");
    }
    provider->logicFree = true;
    // Fills the list to its limit through the controller. The level detects, for instance, start
    // at 1 and take 23 more adds to reach 24; the selector logics start at 0 and take 200.
    while (list->Size() < row.maximum) {
      ASSERT_TRUE(controller->IsActionEnabled(1));
      const std::size_t steps = s.Steps();
      controller->OnAdd(nullptr);
      ASSERT_EQ(s.Steps(), steps + 1) << "each add is one undo step";
    }
    // The limit is guarded twice: the action is switched off, and an add called directly, past the
    // action, still refuses with the kind's own message.
    EXPECT_FALSE(controller->IsActionEnabled(1));
    {
      QrbTest::MessageBoxRecorder boxes;
      controller->OnAdd(nullptr);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{row.member.maximumMessage});
      EXPECT_EQ(boxes.texts.at(0), row.maximumText);
    }
    // Now both reasons hold at once, a full list and no address. Exactly one code is expected,
    // which fixes the order of the checks.
    provider->logicFree = false;
    {
      QrbTest::MessageBoxRecorder boxes;
      controller->OnAdd(nullptr);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgNoLogicAddress}) << "the addresses are asked first";
    }
    EXPECT_EQ(list->Size(), row.maximum);
    // One undo must take away the last real add, 24 back to 23 for the level detects. Had a
    // refused add left a step of its own, this undo would be spent on it and the size would stay.
    s.app.Undo()->Undo();
    EXPECT_EQ(list->Size(), row.maximum - 1);
  }
}

TEST(CtrlLogicLists, PasteFitsThePlacesLeftAndACutGoesOnlyIntoAnotherList) {
  for (const LlRow& row : LlRows()) {
    SCOPED_TRACE(LlName(row.member));
    LlScope s;
    auto controller = s.Make(row.member, s.first);
    // The second controller works on the other device's list but shares the clipboard, so the two
    // can exchange elements.
    auto other = s.Make(row.member, s.second);
    Bo_ns::IBOBaseVector* theirs = LlScope::List(row.member, s.second);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
    controller->SelectAll();
    ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
    ASSERT_EQ(s.clipboard.GetCount(), 3u);
    EXPECT_TRUE(controller->IsActionEnabled(4)) << "copies paste into their own list";
    // The other list is filled to three below its limit, so three elements just fit. For level
    // detects that is 21 of 24: the paste gives 24, its undo 21 again, and one more add 22, which
    // leaves two places for three elements.
    const std::uint32_t maximum = row.maximum;
    while (theirs->Size() < maximum - 3) ASSERT_TRUE(other->ExecuteAction(1, nullptr));
    // The free places have changed while the clipboard's content has not, so Changed is called by
    // hand before the paste action is asked about again.
    s.clipboard.Changed();
    EXPECT_TRUE(other->IsActionEnabled(4)) << "three into three free places";
    const std::size_t steps = s.Steps();
    ASSERT_TRUE(other->ExecuteAction(4, nullptr));
    EXPECT_EQ(theirs->Size(), maximum);
    EXPECT_EQ(s.Steps(), steps + 1) << "a paste is one undo step";
    s.app.Undo()->Undo();
    EXPECT_EQ(theirs->Size(), maximum - 3);
    ASSERT_TRUE(other->ExecuteAction(1, nullptr));
    s.clipboard.Changed();
    EXPECT_FALSE(other->IsActionEnabled(4)) << "three into two free places";

    // SelectByIndex adds to the selection, so the earlier SelectAll must be cleared first for the
    // cut to take one element only.
    controller->ClearSelection(true);
    controller->SelectByIndex(0);
    ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
    // The cut has just freed a place in this list, so lack of room cannot be the reason for the
    // refusal.
    EXPECT_FALSE(controller->IsActionEnabled(4)) << "a cut is not pasted back";
    // Emptying the other list removes the limit as a possible obstacle; what is left to decide is
    // where the cut came from.
    other->SelectAll();
    ASSERT_TRUE(other->ExecuteAction(7, nullptr));
    s.clipboard.Changed();
    EXPECT_TRUE(other->IsActionEnabled(4)) << "a cut goes into another list";
  }
}

TEST(CtrlLogicLists, TheListsNameTheirRowsCaptionsAndActionsAndAreMadeByTheFactory) {
  LlScope s;
  Mpd_ns::IMPObject* device = s.first->AsMPO();
  const std::wstring prefix = s.first->GetDeviceTypeText() + L" \"" + device->GetDescription(0) + L"\", ";
  struct Entry {
    std::uint32_t id;
    std::wstring name;
    std::wstring caption;
    std::wstring shortcut;
    // Compares all four fields, which lets two whole vectors of entries be compared in one step
    // below.
    bool operator==(const Entry&) const = default;
  };
  // These are the numbers the tests pass to IsActionEnabled and ExecuteAction: 1 adds, 7 removes,
  // 5 cuts, 3 copies, 4 pastes, and 0 is the separator. Order and spelling are part of the check,
  // ECA_DUMMMY included.
  const std::vector<Entry> standard{{1, L"ECA_ADD", L"Add", L""},      {7, L"ECA_DEL", L"Remove", L""},
                                    {0, L"ECA_DUMMMY", L"-", L""},     {5, L"ECA_CUT", L"Cut", L"Ctrl+X"},
                                    {3, L"ECA_COPY", L"Copy", L"Ctrl+C"}, {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"}};
  const struct {
    const TLogicListMember& member;
    const wchar_t* typeName;
    const wchar_t* title;
    // The actions a kind has beyond the standard ones; they are expected after them, in this
    // order.
    std::vector<Entry> own;
  } cases[] = {
      {LogicDelayMember(), L"LogicDelay", L"Logic Delays", {{100, L"ECA_SOURCE_SEL", L"Source...", L""}}},
      {ClockLogicMember(), L"ClockLogic", L"Clock Logics", {}},
      {LevelDetectMember(), L"Level Detect", L"Level Detects", {}},
      {SelLogicMember(), L"Selector Logic", L"Selector Logics",
       {{100, L"ECA_SOURCE_LSEL", L"Source...", L""}, {101, L"ECA_SOURCE_RSEL", L"Source...", L""}}},
  };
  TMPCtrlFactory factory;
  for (const auto& c : cases) {
    SCOPED_TRACE(LlName(c.member));
    IQRBEditController* made = factory.CreateControllerByKind(nullptr, c.member.typeID, nullptr);
    auto* controller = dynamic_cast<TEditControllerLogicList*>(made);
    ASSERT_NE(controller, nullptr);
    // The factory hands out a bare pointer, so ownership is taken here for the rest of the pass.
    std::unique_ptr<TEditControllerLogicList> owned(controller);
    EXPECT_EQ(controller->GetControllerTypeID(), c.member.typeID);
    // The addresses are compared, not the contents: the controller must refer to the one shared
    // member description.
    EXPECT_EQ(&controller->GetMember(), &c.member);
    // First without a context: the caption says so and Add is off. The same controller then gets
    // the device's list and must name the device in front of the title.
    s.Attach(*controller, nullptr);
    EXPECT_EQ(controller->GetCaption(), std::wstring(L"(no context) ") + c.title);
    EXPECT_FALSE(controller->IsActionEnabled(1));
    Bo_ns::IBOBaseVector* list = LlScope::List(c.member, s.first);
    controller->SetContext(list->GetBlockObject(), true, nullptr);
    EXPECT_EQ(controller->GetCaption(), prefix + c.title);
    EXPECT_EQ(controller->GetElementTypeName(), c.typeName);
    std::vector<Entry> entries;
    TQRBECActionList* actions = controller->GetActionList();
    for (std::size_t i = 0; i < actions->Count(); ++i)
      entries.push_back({actions->At(i)->Tag, actions->At(i)->Name, actions->At(i)->Caption, actions->At(i)->ShortCut});
    std::vector<Entry> expected = standard;
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    // The sizes are compared separately because the check of the whole vectors says only that they
    // differ.
    EXPECT_EQ(entries.size(), expected.size());
    EXPECT_TRUE(entries == expected);
    // The rows: the running number, the name, nothing else.
    Bo_ns::IBlockObject* element = list->InsertNew(-1);
    ASSERT_NE(element, nullptr);
    // The element was put into the list directly, past the controller, so the controller is told
    // to update before its rows are read.
    controller->UpdateContext(nullptr);
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(element);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(controller->GetElementText(edit, 0), L"1");
    EXPECT_EQ(controller->GetElementText(edit, 1), edit->GetName());
    EXPECT_EQ(controller->GetElementText(edit, 2), L"");
  }
  for (std::uint32_t kind : {kCtrlTypeCombiLogic, kCtrlTypeMuteLogic}) {
    // A product of the wrong class turns into null in the cast and is caught by the assertion
    // below.
    std::unique_ptr<TEditControllerFixedLogicList> controller(
        dynamic_cast<TEditControllerFixedLogicList*>(factory.CreateControllerByKind(nullptr, kind, nullptr)));
    ASSERT_NE(controller, nullptr) << std::hex << kind;
    EXPECT_EQ(controller->GetControllerTypeID(), kind);
  }
}

TEST(CtrlLogicLists, TheEBUMeterIsOfferedToDetectsUpToTheCostTableLimitOfTheirDevice) {
  LlScope s;
  // The first device carries the sample's DSP module, whose family has the meter's entry; the
  // second has no DSP and so no entry.
  ASSERT_NE(QrbTest::InsertSampleUnit(s.first, kLlSampleDSPModule, 30), nullptr);
  Mpd_ns::IFittingProcessor* fitting = s.first->GetFittingProcessor();
  ASSERT_NE(fitting, nullptr);
  // As after a read: the DSPs and their family are known before the first fitting.
  auto* processor = dynamic_cast<Mpd_ns::TFittingProcessor*>(fitting);
  ASSERT_NE(processor, nullptr);
  // Must come before GetDSPPluginMask is used: the mask selects the family's entry in the cost
  // table.
  processor->PrepareDSPs();
  Dspfunctions_ns::TDSPFunction entry;
  ASSERT_TRUE(Dspfunctions_ns::DSPFunctionsInfo().GetFunction(kDSPFunctionEBUMeter, fitting->GetDSPPluginMask(), entry));
  ASSERT_EQ(entry.MaxPerDevice, 20);
  auto made = s.Make(LevelDetectMember(), s.first);
  // Valid because Make builds an LlMeters for this kind; its inUse is needed below.
  auto& controller = static_cast<LlMeters&>(*made);
  Bo_ns::IBOBaseVector* detects = LlScope::List(LevelDetectMember(), s.first);
  EXPECT_EQ(controller.GetDSPFunction().MaxPerDevice, 20);
  while (detects->Size() < 21) ASSERT_TRUE(controller.ExecuteAction(1, nullptr));
  controller.ClearSelection(true);
  // Level detects do not carry 100 and 101 in their action list, yet IsActionEnabled answers for
  // both numbers.
  EXPECT_FALSE(controller.IsActionEnabled(100)) << "nothing selected";
  EXPECT_FALSE(controller.IsActionEnabled(101)) << "nothing selected";
  // Both the detect's ID and the meters in use are held against the limit of 20. ID 20 passes and
  // 21 does not; for ID 1, 19 in use leaves one meter and 20 leaves none. ID 20 with 20 in use
  // fails on the count alone.
  const struct {
    std::uint32_t id;
    std::int32_t inUse;
    bool offered;
  } cases[] = {{20, -1, true}, {21, -1, false}, {1, 19, true}, {1, 20, false}, {20, 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ID " << c.id << ", in use " << c.inUse);
    controller.inUse = c.inUse;
    controller.ClearSelection(true);
    // The detect is looked up by its ID, since the ID decides and need not match the position. If
    // it is missing, -1 remains and the assertion stops the test.
    std::int32_t index = -1;
    for (std::uint32_t i = 0; i < detects->Size(); ++i)
      if (detects->GetByIndex(i)->GetID() == c.id) index = static_cast<std::int32_t>(i);
    ASSERT_GE(index, 0);
    controller.SelectByIndex(index);
    EXPECT_EQ(controller.IsActionEnabled(100), c.offered);
    // Action 101 does not depend on the limit: it stays available in every case, also where the
    // meter is refused.
    EXPECT_TRUE(controller.IsActionEnabled(101));
  }
  controller.inUse = -1;
  EXPECT_EQ(controller.CountMetersInUse(), 0) << "a new device uses no meter";
  // The selection is not cleared on purpose: the detect with ID 20 from the last case is still
  // selected, so this makes two.
  controller.SelectByIndex(1);
  EXPECT_FALSE(controller.IsActionEnabled(100)) << "two selected";

  // The device without the entry, after the one with it: no limit of its own, none offered.
  Mpd_ns::IFittingProcessor* otherFitting = s.second->GetFittingProcessor();
  // A device without a fitting processor counts as mask 0, for which the table must have no entry
  // either.
  const std::uint32_t otherMask = otherFitting ? otherFitting->GetDSPPluginMask() : 0;
  ASSERT_FALSE(Dspfunctions_ns::DSPFunctionsInfo().GetFunction(kDSPFunctionEBUMeter, otherMask, entry));
  Bo_ns::IBOBaseVector* otherDetects = LlScope::List(LevelDetectMember(), s.second);
  // The same controller moves to the other device, so a limit of 20 kept from the first one would
  // show up here.
  controller.SetContext(otherDetects->GetBlockObject(), true, nullptr);
  EXPECT_EQ(controller.GetDevice(), s.second);
  EXPECT_EQ(controller.GetDSPFunction().MaxPerDevice, 0);
  ASSERT_TRUE(controller.ExecuteAction(1, nullptr));
  controller.ClearSelection(true);
  controller.SelectByIndex(0);
  // With no meter in use the count cannot be what refuses; only the missing limit can.
  controller.inUse = 0;
  EXPECT_FALSE(controller.IsActionEnabled(100)) << "the limit of the device before does not apply";
}

TEST(CtrlLogicLists, TheSourceWindowsOpenOnTheSelectedElementsSource) {
  LlScope s;
  LlLogicPicker logicPicker;
  TQRBEditCtrlInitTypeSingleLogic logicInit;
  logicInit.logicFrame = &logicPicker;
  // Only the address matters: the controller must give back the very pointer it was handed in the
  // init.
  int linkField = 0;
  logicInit.secondControl = &linkField;
  LlScripted<TEditControllerLogicDelay> delays(&logicInit);
  Bo_ns::IBOBaseVector* delayList = LlScope::List(LogicDelayMember(), s.first);
  s.Attach(delays, delayList->GetBlockObject());
  EXPECT_EQ(delays.GetSourceLinkField(), &linkField);
  ASSERT_TRUE(delays.ExecuteAction(1, nullptr));
  delays.ClearSelection(true);
  EXPECT_FALSE(delays.IsActionEnabled(100));
  // Called directly, past the disabled action, so the handler itself must cope with an empty
  // selection.
  delays.OnSelectSource(nullptr);
  EXPECT_EQ(logicPicker.shown, 0) << "nothing selected: nothing opens";
  delays.SelectByIndex(0);
  ASSERT_TRUE(delays.IsActionEnabled(100));
  TQRBECAction* delaySource = delays.GetActionList()->Find(100);
  ASSERT_NE(delaySource, nullptr);
  // Run through the action rather than the method, which also proves that the action is connected
  // to its handler.
  delaySource->Execute();
  ASSERT_EQ(logicPicker.shown, 1);
  auto* delay = dynamic_cast<Bo_ns::IQRBPropertyManager*>(delayList->GetByIndex(0));
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(logicPicker.devices.at(0), s.first);
  EXPECT_EQ(logicPicker.capabilities.at(0), 0u);
  // The picker must get the delay's own Source object, so that a choice made there changes this
  // element; hence the comparison of pointers.
  EXPECT_EQ(logicPicker.ids.at(0), dynamic_cast<Mpd_ns::ILogicID*>(delay->GetPropertyObject(L"Source", true)));
  EXPECT_NE(logicPicker.ids.at(0), nullptr);
  EXPECT_TRUE(delays.ContainsObject(delayList->GetByIndex(0)));
  EXPECT_FALSE(delays.ContainsObject(delayList->GetBlockObject()));

  LlAudioPicker audioPicker;
  LlLinkField left;
  LlLinkField right;
  LlLinkField stranger;
  TQRBEditCtrlInitSelLogic selInit;
  selInit.audioFrame = &audioPicker;
  selInit.leftField = &left;
  selInit.rightField = &right;
  LlScripted<TEditControllerSelLogic> selectors(&selInit);
  Bo_ns::IBOBaseVector* selectorList = LlScope::List(SelLogicMember(), s.first);
  s.Attach(selectors, selectorList->GetBlockObject());
  // Without a selector in the device the add that follows would be refused.
  LlScope::AddSelector(s.first);
  ASSERT_TRUE(selectors.ExecuteAction(1, nullptr));
  selectors.ClearSelection(true);
  selectors.OnSelectSource(&right);
  EXPECT_EQ(audioPicker.shown, 0) << "nothing selected";
  selectors.SelectByIndex(0);
  auto* selector = dynamic_cast<Bo_ns::IQRBPropertyManager*>(selectorList->GetByIndex(0));
  ASSERT_NE(selector, nullptr);
  auto* leftID = dynamic_cast<Mpd_ns::IAudioID*>(dynamic_cast<Mpd_ns::TAudioID*>(selector->GetPropertyObject(L"Left", true)));
  auto* rightID = dynamic_cast<Mpd_ns::IAudioID*>(dynamic_cast<Mpd_ns::TAudioID*>(selector->GetPropertyObject(L"Right", true)));
  ASSERT_NE(rightID, nullptr);
  selectors.OnSelectSource(&right);
  // A field that is neither the left nor the right one is ignored, although an element is
  // selected.
  selectors.OnSelectSource(&stranger);
  ASSERT_NE(selectors.GetActionList()->Find(100), nullptr);
  ASSERT_NE(selectors.GetActionList()->Find(101), nullptr);
  // Action 100 stands for the left field and 101 for the right one. The right field was opened by
  // the direct call before, so the links are recorded as right, then left.
  selectors.GetActionList()->Find(100)->Execute();
  ASSERT_EQ(audioPicker.shown, 2) << "the right field and the left action; another field opens nothing";
  EXPECT_EQ(audioPicker.links, (std::vector<IQRBAudioSourceLink*>{&right, &left}));
  EXPECT_EQ(audioPicker.ids, (std::vector<Mpd_ns::IAudioID*>{rightID, leftID}));
  EXPECT_EQ(audioPicker.devices.at(0), s.first);
  selectors.GetActionList()->Find(101)->Execute();
  EXPECT_EQ(audioPicker.links.back(), &right);
  EXPECT_TRUE(right.OnAssign) << "the controller takes what the fields are assigned";
}

TEST(CtrlLogicLists, CombinedAndMuteLogicsAreFixedListsEditedThroughTheirRows) {
  LlScope s;
  Mpd_ns::IVirtualMixer* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(s.first->GetVirtualMixers()->GetByIndex(0));
  ASSERT_NE(mixer, nullptr);
  Bo_ns::IBOBaseVector* combined = mixer->GetCombinedLogics();
  Bo_ns::IBOBaseVector* mutes = s.first->GetAudio()->GetMuteLogics();
  ASSERT_GT(combined->Size(), 0u);
  ASSERT_GT(mutes->Size(), 0u);

  LlNavigator navigator;
  // The source is set for the whole program and captures the local navigator by reference, so it
  // must be reset before the navigator goes out of scope. The checks up to the reset are not
  // fatal, so a failure among them cannot skip it.
  SetAppNavigateSource([&] { return &navigator; });
  {
    TEditControllerCombiLogic controller(nullptr, nullptr);
    Bo_ns::IBlockObject* out = nullptr;
    navigator.object = mixer->AsBO();
    EXPECT_TRUE(controller.GetDefaultContext(out, nullptr));
    EXPECT_EQ(out, combined->GetBlockObject());
    // The out parameter still holds the list from the call before, so the null expected below
    // shows that a refusal clears it.
    navigator.object = s.first->AsMPO()->AsBO();
    EXPECT_FALSE(controller.GetDefaultContext(out, nullptr)) << "a device is no mixer";
    EXPECT_EQ(out, nullptr);
  }
  SetAppNavigateSource(nullptr);

  TEditControllerCombiLogic logics(nullptr, nullptr);
  s.Attach(logics, combined->GetBlockObject());
  EXPECT_EQ(logics.GetAudioSystem(), nullptr) << "the combined logics' parent is a mixer";
  EXPECT_EQ(logics.GetElementCount(nullptr, false, false), combined->Size()) << "they still list";
  // The spelling is the one the controller returns and is compared as it stands.
  EXPECT_EQ(logics.GetElementTypeName(), L"Combind Logic");
  TEditControllerMuteLogic muteLogics(nullptr, nullptr);
  s.Attach(muteLogics, mutes->GetBlockObject());
  EXPECT_EQ(muteLogics.GetAudioSystem(), s.first->GetAudio());
  EXPECT_EQ(muteLogics.GetElementCount(nullptr, false, false), mutes->Size());
  EXPECT_EQ(muteLogics.GetElementTypeName(), L"Mute Logic");

  // The common base class lets both kinds go through the same checks.
  for (TEditControllerFixedLogicList* controller : {static_cast<TEditControllerFixedLogicList*>(&logics),
                                                    static_cast<TEditControllerFixedLogicList*>(&muteLogics)}) {
    controller->ClearSelection(true);
    // With one row selected, a disabled remove, cut or copy cannot be put down to an empty
    // selection.
    controller->SelectByIndex(1);
    for (std::uint32_t id : {1u, 7u, 5u, 3u, 4u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
    Bo_ns::IBOBaseVector* list = controller->GetContextList();
    auto* second = dynamic_cast<Bo_ns::IQRBEditObject*>(list->GetByIndex(1));
    // The row at index 1 shows the number 2, because the running number starts at 1.
    EXPECT_EQ(controller->GetElementText(second, 0), L"2");
    EXPECT_EQ(controller->GetElementText(second, 1), second->GetName());
    EXPECT_EQ(controller->GetElementText(second, 2), L"");
  }
}

}  // namespace

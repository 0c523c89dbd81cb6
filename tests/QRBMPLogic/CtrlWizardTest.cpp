// The wizard controller on the sample's wizard console of a real project: its kind, name and
// actions; its single element, the device's wizard data, for a device or anything below it as
// context; the element settings 103, 104 and 105 written through the sample database's wizard
// definitions, and the bus settings 106 to 110 on the bus their UID names, each one undo step
// "Set Wizard" that Undo takes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPLogic/CtrlWizard.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "support/SampleWizardBuses.h"
#include "support/SampleWizardDevice.h"

using namespace Qrbobjedit;

namespace {

// Sets up a running project whose one network device becomes the sample wizard console, and points
// a wizard controller at it. The tests send settings through the controller as action parameters,
// then read them back from the device's wizard data or from the buses of its first mixer. Expected
// undo counts are relative to a baseline taken after setup, so the setup's own steps stay out of
// them. Objects are fetched again through the project after an action or an Undo, because an undo
// replaces the device a stored pointer refers to.
struct WizardControllerScope {
  WizardControllerScope() {
    device = app.AddNetDevice();
    QrbTest::MakeSampleWizardConsole(device);
    app.Undo()->BeginEdit();
    // EXPECT and not ASSERT: the fatal macros return from the enclosing function and do not
    // compile in a constructor. A failure is recorded and the setup goes on.
    EXPECT_TRUE(QrbTest::AddWizardOutputFunctions(device));
    app.Undo()->EndEdit(L"Add output functions");
    // Comes after the output functions are in and before the controller takes the device as its
    // context, so both work from the finished console.
    device->RefreshWizardData();
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  }
  // The project's device again: an undo reads the device list anew.
  Mpd_ns::IBaseDevice* Device() {
    // Index 0 is enough because the scope adds a single device. The cast also turns a missing
    // entry into null, which Data() passes on.
    auto* found = dynamic_cast<Mpd_ns::IBaseDevice*>(app.Project()->GetNetDevices()->GetByIndex(0));
    // A device read anew by an undo can come without wizard data, so it is built on demand. Data
    // that already exists is kept.
    if (found && !found->GetWizardData()) found->RefreshWizardData();
    return found;
  }
  Mpd_ns::IWizardData* Data() { return Device() ? Device()->GetWizardData() : nullptr; }
  // Sends one element setting the way a page would: the controller creates the parameters for the
  // action, they are filled by name, and the same action executes them. Only one of value and flag
  // is used, so callers pass 0 or false for the other. False means that no parameters were made or
  // that the action was refused.
  bool Run(std::uint32_t action, const std::wstring& element, std::uint32_t value, bool flag) {
    TQRBEditCtrlDragObject* parameters = controller.CreateActionParams(action, nullptr, false, true);
    if (!parameters) return false;
    parameters->SetParam(L"ElementID", element);
    // Both kinds of setting share the name "Value" but differ in type: the switch action gets a
    // bool, the others a 32-bit number.
    if (action == kWizardActionSwitch) parameters->SetParam(L"Value", flag);
    else parameters->SetParam(L"Value", value);
    return controller.ExecuteAction(action, parameters);
  }
  // Gives an empty name when there is no step, so a comparison fails cleanly instead of reading
  // through null.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }

  // Declared first and therefore destroyed last: the controller goes away while the project its
  // context belongs to still exists.
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  TEditControllerWizard controller{nullptr, nullptr};
};

TEST(CtrlWizard, ItsKindNameAndActionsAndTheFactoryEntry) {
  TEditControllerWizard controller(nullptr, nullptr);
  EXPECT_EQ(controller.GetControllerTypeID(), 0x1120078u);
  EXPECT_EQ(controller.GetElementTypeName(), L"Wizard");
  // The IDs sit on the edges of the supported ranges: 100 and 110 are accepted here while their
  // neighbours 99 and 111 are refused below, as are the gaps 2 and 6.
  for (std::uint32_t id : {1u, 3u, 4u, 5u, 7u, 50u, 52u, 100u, 103u, 104u, 105u, 110u})
    EXPECT_TRUE(controller.IsActionSupported(id)) << id;
  for (std::uint32_t id : {2u, 6u, 99u, 111u}) EXPECT_FALSE(controller.IsActionSupported(id)) << id;
  EXPECT_TRUE(IsControllerClassRegistered(kCtrlTypeWizard));
  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateController(nullptr, kCtrlTypeWizard, nullptr);
  auto* wizard = dynamic_cast<TEditControllerWizard*>(made);
  ASSERT_NE(wizard, nullptr);
  // The controller goes back to the factory that made it, through the interface pointer it was
  // handed out as, and is not deleted here.
  EXPECT_TRUE(factory.ReleaseController(nullptr, made));
}

TEST(CtrlWizard, ItsOneElementIsTheWizardDataOfTheContextsDevice) {
  WizardControllerScope s;
  // These pointers may be kept for the whole test because nothing in it is undone.
  Mpd_ns::IWizardData* data = s.device->GetWizardData();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->AsMPO(), nullptr);
  Mpd_ns::IIOUnit* unit = s.device->GetIOUnit(13);
  ASSERT_NE(unit, nullptr);
  struct Row {
    const char* what;
    Bo_ns::IBlockObject* context;
    Mpd_ns::IBaseDevice* device;
  };
  // The row without a context comes last on purpose: the controller still holds the device from
  // the row before and has to let go of it, giving a null device and no elements.
  const Row rows[] = {
      {"the device", s.device->AsMPO()->AsBO(), s.device},
      {"a unit of the device", unit->AsMPO()->AsBO(), s.device},
      {"no context", nullptr, nullptr},
  };
  for (const Row& row : rows) {
    s.controller.SetContext(row.context, true, nullptr);
    EXPECT_EQ(s.controller.GetDevice(), row.device) << row.what;
    EXPECT_EQ(s.controller.GetElementCount(nullptr, false, false), row.device ? 1u : 0u) << row.what;
    if (!row.device) continue;
    EXPECT_EQ(s.controller.GetElementAt(nullptr, 0), data->AsMPO()->AsEO()) << row.what;
    const Bo_ns::TListObject* entry = s.controller.GetListObjectAt(0, nullptr);
    ASSERT_NE(entry, nullptr);
    // The list entry identifies the wizard data by its block object ID and carries no caption of
    // its own.
    EXPECT_EQ(entry->GetValue(), static_cast<std::int32_t>(data->AsMPO()->AsBO()->GetID()));
    EXPECT_EQ(std::wstring(entry->GetCaption()), L"");
  }
  // The last row left the controller without a context. The device is set again first, so that
  // InitContext meets a device it already has and reports no change.
  s.controller.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
  EXPECT_FALSE(s.controller.InitContext(nullptr)) << "the same device again changes nothing";
}

TEST(CtrlWizard, EachElementSettingIsOneUndoStepSetWizardThatUndoTakesBack) {
#if QRB_MPLOGIC_CONTROL_TYPES
  // The action parameters' types.
  Qrb_ctrls::RegisterControlTypes();
#else
  // The skip returns from the test, so in a build without the control types the rest is compiled
  // but not run.
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  WizardControllerScope s;
  ASSERT_NE(s.Data(), nullptr);
  // The scope has already made a step for the output functions, so the counts below are offsets
  // from this number.
  const std::size_t steps = s.app.Undo()->GetStepCount();

  // 103: the switch of the layer-B condition.
  EXPECT_FALSE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));
  EXPECT_TRUE(s.Run(103, L"WIZARD_SYSSET_SHOWLAYERB_COND1", 0, true));
  EXPECT_TRUE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set Wizard");

  // 105: the on-air condition's logic source.
  const std::uint32_t signal = (s.device->AsMPO()->AsBO()->GetID() << 24) | 0x000123u;
  EXPECT_TRUE(s.Run(105, L"WIZARD_TXS_OnAirCondition", signal, false));
  EXPECT_EQ(s.Data()->GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), signal);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 2);
  EXPECT_EQ(s.LastStep(), L"Set Wizard");

  // 104: the same condition's audio source, the signal of output function 2.
  auto* outputs = dynamic_cast<Mpd_ns::TAudio*>(s.device->GetAudio())->GetOutputFcts();
  // Positions count from zero, so index 1 is output function 2.
  auto* second = dynamic_cast<Mpd_ns::IOutputFct*>(outputs->GetByIndex(1));
  ASSERT_NE(second, nullptr);
  Mpd_ns::IAudioID* source = second->AsSignalProvider()->GetAudioID(0, 0);
  ASSERT_NE(source, nullptr);
  const std::uint32_t audio = source->GetValue();
  ASSERT_NE(audio, 0u);
  EXPECT_TRUE(s.Run(104, L"WIZARD_TXS_OnAirCondition", audio, false));
  EXPECT_EQ(s.Data()->GetAudioIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), audio);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 3);

  // An element the wizard data does not know changes nothing.
  s.Run(103, L"WIZARD_NO_SUCH_ELEMENT", 0, true);
  EXPECT_TRUE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));

  // A bus action without a bus is handled and makes no step.
  const std::size_t before = s.app.Undo()->GetStepCount();
  // Run fills in "ElementID" and not "StrBusUID", so the bus action gets no bus to work on.
  s.Run(106, L"", 0, false);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), before);

  // Each step undoes on its own, in reverse order.
  while (s.app.Undo()->GetStepCount() > steps + 3) s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  EXPECT_NE(s.Data()->GetAudioIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), audio);
  // Audio and logic source share one element name but are stored apart: taking back the audio
  // source leaves the logic source in place.
  EXPECT_EQ(s.Data()->GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), signal);
  s.app.Undo()->Undo();
  EXPECT_NE(s.Data()->GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue(), signal);
  EXPECT_TRUE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));
  s.app.Undo()->Undo();
  EXPECT_FALSE(s.Data()->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1"));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
}

// The bus of the first mixer at that position of its sum buses (clean feed: of its clean
// feeds), and its UID as the pages write it.
Mpd_ns::ISumBus* WizardBusAt(Mpd_ns::IBaseDevice* device, bool cleanFeed, std::int32_t index) {
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  // Sum buses and clean feeds are both reached as a redirector and both cast to ISumBus, so one
  // helper serves the two. A missing device, mixer or list gives null.
  Mpd_ns::IMPRedirector* buses = mixer ? (cleanFeed ? mixer->GetCleanFeeds() : mixer->GetSumBuses()) : nullptr;
  return buses ? dynamic_cast<Mpd_ns::ISumBus*>(buses->GetItem(index)) : nullptr;
}

std::wstring WizardBusUID(Mpd_ns::ISumBus* bus) {
  Bo_ns::TUID uid;
  // A missing bus or one without a UID yields an empty string, which the test rules out before it
  // uses the text as a parameter.
  if (!bus || !bus->AsMPO()->AsBO()->GetUIDAsTUID(&uid)) return std::wstring();
  return uid.GetAsName();
}

TEST(CtrlWizard, TheBusActionsWriteTheBusTheirUIDNamesEachOneUndoStep) {
#if QRB_MPLOGIC_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  WizardControllerScope s;
  // Functions, buses and source lists are grouped into one edit that is closed before the baseline
  // is taken, so the final undo loop stops short of them.
  s.app.Undo()->BeginEdit();
  ASSERT_TRUE(QrbTest::AddWizardPageFunctions(s.device));
  ASSERT_TRUE(QrbTest::AddWizardBuses(s.device, 3, 2));
  // Selector source lists up to the ID 2, the number the clean feed's switch stores.
  Bo_ns::IBOBaseVector* lists = s.device->GetAudio()->GetSelectorSourceLists();
  ASSERT_NE(lists, nullptr);
  while (lists->Size() < 3) lists->InsertNew(-1);
  // Renumbers after the inserts. With three lists the ID 2 exists, which action 109 needs as its
  // target.
  lists->RecalcIDs(0);
  s.app.Undo()->EndEdit(L"Add buses");
  s.device->RefreshWizardData();
  ASSERT_NE(s.Data(), nullptr);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // The UIDs are kept as text because they still name the buses after an undo has replaced the
  // objects. Index 1 is used for both kinds, so each needs at least two entries.
  const std::wstring busUID = WizardBusUID(WizardBusAt(s.Device(), false, 1));
  const std::wstring feedUID = WizardBusUID(WizardBusAt(s.Device(), true, 1));
  ASSERT_FALSE(busUID.empty());
  ASSERT_FALSE(feedUID.empty());
  // Looks the bus up on each call instead of holding a pointer that an action or an undo could
  // leave stale.
  auto bus = [&] { return WizardBusAt(s.Device(), false, 1); };
  auto feed = [&] { return WizardBusAt(s.Device(), true, 1); };
  auto values = [](Mpd_ns::ISumBus* of) { return of->AsMPO()->AsPM(); };
  // Adds the bus UID that these actions share and leaves the remaining parameters to the caller.
  // Most callers ignore the result and judge the action by what the bus holds afterwards.
  auto run = [&](std::uint32_t action, const std::wstring& uid, auto&& fill) {
    TQRBEditCtrlDragObject* parameters = s.controller.CreateActionParams(action, nullptr, false, true);
    if (!parameters) return false;
    parameters->SetParam(L"StrBusUID", uid);
    fill(parameters);
    return s.controller.ExecuteAction(action, parameters);
  };
  // The device ID fills the top byte and the rest is a number within the device: ID 5 would give
  // 0x05000321.
  const std::uint32_t signal = (s.device->AsMPO()->AsBO()->GetID() << 24) | 0x000321u;

  const std::uint32_t formatBefore = bus()->GetBusFormat();
  run(106, busUID, [&](TQRBEditCtrlDragObject* p) {
    // Sends the opposite of the present format, 0 for a stereo bus and 1 otherwise, so that the
    // action has something to change.
    p->SetParam(L"Value", static_cast<std::uint8_t>(formatBefore == Mpd_ns::AUDIOFMT_STEREO ? 0 : 1));
  });
  EXPECT_NE(bus()->GetBusFormat(), formatBefore) << "106 switches the stereo format";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set Wizard");

  run(107, busUID, [&](TQRBEditCtrlDragObject* p) {
    p->SetParam(L"LogicID", signal);
    p->SetParam(L"PName", std::wstring(L"Talk1"));
    p->SetParam(L"PTagID", 0u);
  });
  auto* talk = dynamic_cast<Mpd_ns::ILogicID*>(values(bus())->GetPropertyObject(L"Talk1"));
  ASSERT_NE(talk, nullptr);
  EXPECT_EQ(talk->GetValue(), signal);
  EXPECT_EQ(s.Data()->GetLogicIDAtDefinition(L"WIZARD_BUSES_Talk1_BUS0_LF")->GetValue(), signal)
      << "the logic function's input of the talk and row follows";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 2);

  struct ValueRow {
    const wchar_t* name;
    std::uint8_t sent;
    std::int32_t stored;
  };
  // The value travels as one byte but is stored signed: -6 is sent as 250 and must come back as
  // -6, while 20 is unchanged. The second Threshold row overwrites the first, and the 20 it leaves
  // is what the unknown-name check near the end expects.
  const ValueRow valueRows[] = {{L"Threshold", static_cast<std::uint8_t>(-6), -6},
                                {L"Threshold", 20, 20},
                                {L"LimiterOn", 1, 1}};
  for (const ValueRow& row : valueRows) {
    run(108, busUID, [&](TQRBEditCtrlDragObject* p) {
      p->SetParam(L"Value", row.sent);
      p->SetParam(L"PName", std::wstring(row.name));
    });
    EXPECT_EQ(values(bus())->GetPropertyInt32(row.name), row.stored) << row.name;
  }
  // Three rows on top of the two earlier steps make five: writing Threshold twice gives two steps,
  // not a merged one.
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 5);

  // 109: the clean feed's selector switch as a reference of its kind in the state 2.
  auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(values(feed())->GetPropertyObject(L"SelectorList"));
  ASSERT_NE(reference, nullptr);
  // Options and definition are copied from the feed's own reference, so the new item is of the
  // kind that property holds. Only its ID is then set, to 2.
  Bo_ns::TItemID state(nullptr, nullptr, reference->GetOptions(), reference->GetDefinition(), true);
  state.SetID(2, false);
  run(109, feedUID, [&](TQRBEditCtrlDragObject* p) {
    p->SetParam(L"Value", state.AsClass());
    p->SetParam(L"State", 2u);
    p->SetParam(L"PName", std::wstring(L"SelectorList"));
  });
  // Fetched again, so the check reads what the feed holds now and not the object seen before the
  // action.
  reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(values(feed())->GetPropertyObject(L"SelectorList"));
  EXPECT_EQ(reference->GetID(), 2u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 6);

  // 110: the bus's audio ID in the first selector source list.
  lists = s.Device()->GetAudio()->GetSelectorSourceLists();
  Mpd_ns::IAudioID* audio = bus()->AsSignalProvider()->GetAudioID(0, 0);
  ASSERT_NE(audio, nullptr);
  std::size_t expected = steps + 6;
  // The step is expected only when a list exists to receive the source. Otherwise the count stays
  // at six above the baseline.
  if (lists && lists->Size() > 0) {
    TQRBEditCtrlDragObject* p = s.controller.CreateActionParams(110, nullptr, false, true);
    p->SetParam(L"Add", true);
    p->SetParam(L"AudioID", audio->GetValue());
    p->SetParam(L"IdxSrcList", 0u);
    s.controller.ExecuteAction(110, p);
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(0));
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->FindSource(audio), nullptr);
    ++expected;
  }
  EXPECT_EQ(s.app.Undo()->GetStepCount(), expected);

  // A UID that names no bus changes nothing and makes no step; nor does a name the bus does
  // not have change the bus.
  run(108, L"UID_9_9_9", [&](TQRBEditCtrlDragObject* p) {
    p->SetParam(L"Value", static_cast<std::uint8_t>(3));
    p->SetParam(L"PName", std::wstring(L"Threshold"));
  });
  EXPECT_EQ(s.app.Undo()->GetStepCount(), expected);
  run(108, busUID, [&](TQRBEditCtrlDragObject* p) {
    p->SetParam(L"Value", static_cast<std::uint8_t>(3));
    p->SetParam(L"PName", std::wstring(L"NoSuchValue"));
  });
  // The refused name must not spill over into Threshold: it keeps 20 and does not become 3.
  EXPECT_EQ(values(bus())->GetPropertyInt32(L"Threshold"), 20);

  while (s.app.Undo()->GetStepCount() > steps) s.app.Undo()->Undo();
  // With the steps undone back to the baseline, the bus and the feed are looked up afresh and must
  // show their earlier state.
  EXPECT_EQ(bus()->GetBusFormat(), formatBefore);
  EXPECT_FALSE(values(bus())->GetPropertyBool(L"LimiterOn"));
  EXPECT_NE(dynamic_cast<Mpd_ns::ILogicID*>(values(bus())->GetPropertyObject(L"Talk1"))->GetValue(), signal);
  EXPECT_NE(dynamic_cast<Bo_ns::IItemIDRefBase*>(values(feed())->GetPropertyObject(L"SelectorList"))->GetID(), 2u);
}

}  // namespace

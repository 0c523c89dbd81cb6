// What a mixer inserted into a real network device of the sample database starts with, the
// limits its hardware update brings up to date, and what its deletion takes from the device.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/FakeHWInfoDB.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

struct DefaultsScope {
  // Without a sample device both pointers stay null, which is why tests that use the first mixer
  // directly check it before anything else.
  DefaultsScope() : device(s.AddSampleDevice(L"Hall")) {
    // The device's own mixer is made with the defaults of an inserted one.
    first = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
  }
  TVirtualMixer* AddMixer() { return dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer()); }
  // Sets a constant of the device by its label. An existing entry is changed in place, so a test
  // can set the same name several times, as with MAX_COMBINED_LOGICS going from undefined to 8 to
  // 10, without piling up entries that compete.
  void SetLimit(const wchar_t* name, std::int32_t value) {
    TMPObjectVec* overrides = device->GetOverrideValues();
    for (std::uint32_t i = 0; i < overrides->Size(); ++i)
      if (auto* item = dynamic_cast<IMPObject*>(overrides->GetByIndex(i));
          item->AsPM()->GetPropertyText(L"Label", nullptr, L"") == name) {
        item->AsPM()->SetPropertyInt32(L"Value", value);
        return;
      }
    // Reached only when no entry has this label: a new one is appended and named.
    IMPObject* item = overrides->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }
  // How many elements of a device list carry the mixer number.
  static std::uint32_t CountOf(Bo_ns::IBOBaseVector* list, std::uint8_t number) {
    // A null list counts as 0, and elements that carry no mixer number are passed over, so the
    // result can be compared for lists of different element types.
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; list && i < list->Size(); ++i) {
      auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(list->GetByIndex(i));
      if (child && child->GetMixerNumber() == number) ++count;
    }
    return count;
  }
  // The sample scope has to be declared before the device pointer: members are initialised in this
  // order, and the constructor gets the device from the scope.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TVirtualMixer* first = nullptr;
};

// A label holds 16 characters: "Combined Logic 10" keeps its first 16.
std::wstring LogicLabel(std::uint32_t number) {
  // The prefix with its trailing space is 15 characters long, so numbers 1 to 9 fit whole, while
  // 10 is cut to "Combined Logic 1" and reads the same as the first label.
  return (L"Combined Logic " + std::to_wstring(number)).substr(0, 16);
}

// The model's database is a fake for the scope's life.
struct FakeDatabaseScope {
  // The database in use is remembered before the fake replaces it. Only the address of the fake is
  // handed over, so it must outlive this scope.
  explicit FakeDatabaseScope(QrbTest::TFakeHWInfoDB& fake) : real(GetModelHWInfoDB()) {
    SetModelHWInfoDB(&fake);
  }
  // Restoring in the destructor also covers a test that leaves early through a failed ASSERT;
  // otherwise later tests would reach a fake that no longer exists.
  ~FakeDatabaseScope() { SetModelHWInfoDB(real); }
  // A copy would restore the real database when it ended, while the first scope was still meant to
  // have the fake in place.
  FakeDatabaseScope(const FakeDatabaseScope&) = delete;
  FakeDatabaseScope& operator=(const FakeDatabaseScope&) = delete;
  Hwinfo_ns::IHWInfoDB* real;
};

}  // namespace

TEST(MixerDefaults, ASecondMixerIsNumberedLabelledAndHasItsThreeBusesAndOptions) {
  DefaultsScope d;
  TVirtualMixer* second = d.AddMixer();
  ASSERT_NE(second, nullptr);
  // The device already has mixer 0, so the new one is 1. Labels count from one, hence "Mixer 2"
  // for number 1.
  EXPECT_EQ(second->GetMixerNumber(), 1);
  EXPECT_EQ(second->GetLabel()->GetText(), L"Mixer 2");
  EXPECT_EQ(second->GetPropertyObjectAs<Bo_ns::TBVarString2>(L"SnapshotGroup")->GetText(), L"Mixer 2");
  EXPECT_EQ(d.first->GetLabel()->GetText(), L"Mixer 1");
  for (const wchar_t* option :
       {L"ssopChParamMixer", L"ssopChAssignMixer", L"ssopBusRouteMixer", L"ssopChParamCh"})
    EXPECT_EQ(second->GetPropertyUInt32(option), 1u) << Platform::ToUtf8(option);
  EXPECT_EQ(second->GetPropertyUInt32(L"FaderSpeed"), 7u);
  EXPECT_EQ(second->GetAutomixGroups()->Size(), 3u);

  struct Bus {
    std::int32_t type;
    std::uint32_t number;
  };
  // Bus numbers count separately for each type: the PFL bus and the first program bus both have 0,
  // and the second program bus has 1. The order of the list is checked too.
  const Bus expected[] = {{SUMBUS_TYPE_PFL, 0}, {SUMBUS_TYPE_PROGRAM, 0}, {SUMBUS_TYPE_PROGRAM, 1}};
  IMPRedirector* buses = second->GetSumBuses();
  ASSERT_EQ(buses->GetCount(), 3);
  for (std::int32_t i = 0; i < 3; ++i) {
    auto* bus = dynamic_cast<ISumBus*>(buses->GetAt(i));
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->GetBusType(), expected[i].type) << i;
    EXPECT_EQ(bus->AsMPO()->AsPM()->GetPropertyUInt32(L"BusNumber"), expected[i].number) << i;
    EXPECT_EQ(bus->GetBusFormat(), 1u) << i;
  }
  // The dim defaults of the sample's defines, each the item of its data type.
  EXPECT_EQ(second->GetPropertyUInt32(L"DimTime1"), 60u);
  EXPECT_EQ(second->GetPropertyUInt32(L"DimTime2"), 1u);
}

TEST(MixerDefaults, RestrictionsFollowTheTermsOfTheDatabaseAndKeepTheUsersMasks) {
  DefaultsScope d;
  ASSERT_NE(d.first, nullptr);
  QrbTest::TFakeHWInfoDB fake;
  fake.keyTerms = {{L"a", 0}, {L"b", 1}, {L"c", 2}, {L"d", 3}, {L"e", 4}};
  Bo_ns::TBVVector<unsigned short>* masks = d.first->GetUserRestrictions();
  // Emptied first, so that the five masks found afterwards come from the five terms of the fake
  // and not from the sample's database.
  masks->Clear();
  {
    // The braces end the fake's time in place right after the call, so everything outside them
    // runs with the real database again.
    FakeDatabaseScope database(fake);
    d.first->InitLimitsAndRestrictions();
  }
  ASSERT_EQ(masks->Size(), 5u);
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ((*masks)[i], 0x8000) << i;
  // The user enters group 2 for feature 1; a database with a sixth term adds one mask.
  std::int32_t group = 2;
  // Entering group 2 sets bit 2, 1 << 2 = 0x0004, and drops the 0x8000 the mask started with. The
  // term at index 1 is the one changed.
  ASSERT_EQ(d.first->SetRestriction(1, group, true), 1u);
  fake.keyTerms[L"f"] = 5;
  {
    FakeDatabaseScope database(fake);
    d.first->DoHWInfoUpdate(0, 0);
  }
  ASSERT_EQ(masks->Size(), 6u);
  // Index 1 keeps the user's 0x0004 through the update, and only index 5, for the added term, is
  // new and starts at 0x8000.
  const unsigned short expected[] = {0x8000, 0x0004, 0x8000, 0x8000, 0x8000, 0x8000};
  for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ((*masks)[i], expected[i]) << i;
  // Fewer terms shorten nothing.
  fake.keyTerms = {{L"a", 0}};
  {
    FakeDatabaseScope database(fake);
    d.first->InitLimitsAndRestrictions();
  }
  // With a single term left, the list still holds six masks: it grows with the database but does
  // not shrink, so a user's entries are not lost to a smaller one.
  EXPECT_EQ(masks->Size(), 6u);
}

TEST(MixerDefaults, CombinedLogicsAndTimersFollowTheirConstantsAndUndefinedOnesLeaveTheLists) {
  DefaultsScope d;
  ASSERT_NE(d.first, nullptr);
  // The sample's 4 timers and 8 combined logics.
  EXPECT_EQ(d.first->GetTimers()->Size(), 4u);
  EXPECT_EQ(d.first->GetCombinedLogics()->Size(), 8u);
  // Undefined constants leave the lists as they are.
  d.SetLimit(L"MAX_COMBINED_LOGICS", Hwinfo_ns::HWI_UNDEFINED);
  d.SetLimit(L"MAX_MIXER_TIMERS", Hwinfo_ns::HWI_UNDEFINED);
  // The lists are cut to sizes that match neither the sample's 4 and 8 nor zero, so a refill or a
  // clearing by the call below would show.
  d.first->GetTimers()->Resize(2);
  d.first->GetCombinedLogics()->Resize(1);
  d.first->InitLimitsAndRestrictions();
  EXPECT_EQ(d.first->GetTimers()->Size(), 2u);
  EXPECT_EQ(d.first->GetCombinedLogics()->Size(), 1u);

  // The constants have to be defined again before the second mixer is added, because its lists are
  // filled from them during insertion.
  d.SetLimit(L"MAX_COMBINED_LOGICS", 8);
  d.SetLimit(L"MAX_MIXER_TIMERS", 4);
  TVirtualMixer* second = d.AddMixer();
  ASSERT_NE(second, nullptr);
  Bo_ns::IBOBaseVector* logics = second->GetCombinedLogics();
  ASSERT_EQ(logics->Size(), 8u);
  ASSERT_EQ(second->GetTimers()->Size(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(second->GetTimers()->GetByIndex(i)->GetID(), i);
  auto labelOf = [&](std::uint32_t i) {
    return dynamic_cast<Bo_ns::IQRBEditObject*>(logics->GetByIndex(i))->GetName();
  };
  for (std::uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(logics->GetByIndex(i)->GetID(), i);
    // IDs count from 0 and labels from 1, so the logic with ID 0 is "Combined Logic 1".
    EXPECT_EQ(labelOf(i), LogicLabel(i + 1));
  }
  // A name entered by the user, which must survive when the list grows below.
  dynamic_cast<Bo_ns::IQRBEditObject*>(logics->GetByIndex(0))->SetLabel(L"Mine");
  d.SetLimit(L"MAX_COMBINED_LOGICS", 10);
  d.SetLimit(L"MAX_MIXER_TIMERS", -1);
  // The update raises the logics from 8 to 10 by adding two at the end, with the default labels
  // for 9 and 10, and leaves the existing eight alone. The timers' -1 is not taken as a size.
  second->DoHWInfoUpdate(0, 0);
  ASSERT_EQ(logics->Size(), 10u);
  EXPECT_EQ(labelOf(0), L"Mine");
  EXPECT_EQ(labelOf(8), LogicLabel(9));
  EXPECT_EQ(labelOf(9), LogicLabel(10));
  EXPECT_EQ(second->GetTimers()->Size(), 4u) << "a negative constant leaves the timers";
}

TEST(MixerDefaults, EachMixerIsLoadableFromItsSnapshotRange) {
  DefaultsScope d;
  std::vector<TVirtualMixer*> mixers{d.first};
  for (int i = 0; i < 3; ++i) mixers.push_back(d.AddMixer());
  TMPObjectVec* snapshots = d.device->GetMixerSnapshots();
  // The sample's own snapshots are removed so that the IDs run from 1 to 40 without gaps or
  // duplicates.
  snapshots->Clear();
  for (std::uint32_t id = 1; id <= 40; ++id) snapshots->InsertNewObject(-1)->AsBO()->SetID(id, 0);
  struct Range {
    std::uint32_t low, high;
  };
  // The index is the mixer number, and the ranges overlap: snapshot 19 can be loaded to all four
  // mixers, 22 to mixers 0 and 3, and 30 to mixer 0 only.
  const Range ranges[] = {{1, 40}, {7, 20}, {13, 20}, {19, 24}};
  for (std::uint32_t m = 0; m < 4; ++m) {
    ASSERT_NE(mixers[m], nullptr);
    ASSERT_EQ(mixers[m]->GetMixerNumber(), m);
    // The mixers were added before these snapshots existed, so each has to mark its range now. A
    // call leaves the bits of the other mixers standing, as the check of all four afterwards
    // shows.
    mixers[m]->InitSnapshotLoadableTo();
  }
  for (std::uint32_t i = 0; i < snapshots->Size(); ++i) {
    auto* snapshot = dynamic_cast<IMPObject*>(snapshots->GetByIndex(i));
    auto* bits =
        dynamic_cast<Bo_ns::IItemIDBits*>(snapshot->AsPM()->GetPropertyObject(L"LoadableTo", false));
    ASSERT_NE(bits, nullptr);
    const std::uint32_t s = snapshot->AsBO()->GetID();
    for (std::uint32_t m = 0; m < 4; ++m)
      EXPECT_EQ(bits->TestBit(&m), s >= ranges[m].low && s <= ranges[m].high)
          << "snapshot " << s << " mixer " << m;
  }
  // A snapshot 0 is never made loadable.
  IMPObject* zero = snapshots->InsertNewObject(0);
  // ID 0 lies below every range, even that of mixer 0, which starts at 1.
  zero->AsBO()->SetID(0, 0);
  for (TVirtualMixer* mixer : mixers) mixer->InitSnapshotLoadableTo();
  // Read as a number, the property gives the whole set at once, so 0 means that no mixer's bit is
  // set.
  EXPECT_EQ(zero->AsPM()->GetPropertyUInt32(L"LoadableTo"), 0u);
}

TEST(MixerDefaults, DimmingFallsBackWhereADefineIsMissing) {
  DefaultsScope d;
  ASSERT_NE(d.first, nullptr);
  // The fake holds just three defines. Both dim levels and DimTime2 find theirs, while DimTime1
  // finds none and has to fall back to 60.
  QrbTest::TFakeHWInfoDB fake;
  fake.defines[L"$LUMI_LEVEL.LUM_DIMMED"] = Hwinfo_ns::TConstValue(3, Hwinfo_ns::CONST_STATE_SET);
  fake.defines[L"$LUMI_LEVEL.LUM_OFF"] = Hwinfo_ns::TConstValue(1, Hwinfo_ns::CONST_STATE_SET);
  fake.defines[L"$DIM_TIME.DT_1MIN"] = Hwinfo_ns::TConstValue(10, Hwinfo_ns::CONST_STATE_SET);
  {
    FakeDatabaseScope database(fake);
    d.first->InitDimDefaults();
  }
  EXPECT_EQ(d.first->GetPropertyUInt32(L"DefaultDimLevel"), 3u);
  EXPECT_EQ(d.first->GetPropertyUInt32(L"LowestDimLevel"), 1u);
  EXPECT_EQ(d.first->GetPropertyUInt32(L"DimTime1"), 60u) << "the fallback";
  EXPECT_EQ(d.first->GetPropertyUInt32(L"DimTime2"), 10u);
}

TEST(MixerDefaults, ANetDevicesMixerGetsTheSixDefaultPluginsOfItsDSPMask) {
  DefaultsScope d;
  TVirtualMixer* second = d.AddMixer();
  ASSERT_NE(second, nullptr);
  Bo_ns::IBOBaseVector* plugins = second->GetDSPPluginDefaults();
  // An ID is made of two parts: the high byte is the DSP function and the low byte a parameter set
  // counted from 1. 0x0A03 is thus function 0x0A with its third set, read from the table at index
  // 3 - 1 = 2.
  const std::uint32_t expected[] = {0x0A01, 0x0A02, 0x0A03, 0x0A04, 0x1501, 0x1502};
  ASSERT_EQ(plugins->Size(), 6u);
  // The sample core's DSP mask.
  const std::uint32_t mask = 4;
  const Dspfunctions_ns::TDSPFunctionsInfo& table = Dspfunctions_ns::DSPFunctionsInfo();
  for (std::uint32_t i = 0; i < 6; ++i) {
    auto* plugin = dynamic_cast<IDSPPlugin*>(plugins->GetByIndex(i));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->AsBO()->GetID(), expected[i]) << i;
    // The table is asked for the function under the given mask. Where it has no entry the loop
    // does not run, and only the plug-in's ID is checked.
    const Dspfunctions_ns::TDSPFunction* cost = table.FindFunction(expected[i] >> 8, mask);
    for (std::int32_t w = 0; cost && w < cost->ParamWords; ++w)
      EXPECT_EQ(plugin->GetParamLong(static_cast<std::uint32_t>(w)),
                cost->GetParamWord((expected[i] & 0xFF) - 1, static_cast<std::uint32_t>(w)))
          << i << " word " << w;
  }
  // A mixer that no DSP module of the device answers with a mask gets none.
  d.SetLimit(L"RESOURCE.DSP_PLUGIN_MASK", 0);
  TVirtualMixer* third = d.AddMixer();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetDSPPluginDefaults()->Size(), 0u);
}

TEST(MixerDefaults, AMixerOfADeviceOfAnotherKindGetsNoDefaultPlugins) {
  // A third-party device, made as the project manager makes one: no DSP module of it answers.
  QrbTest::SampleNetDeviceScope s;
  IBaseDevice* device = s.manager.AddDevice(6, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(dynamic_cast<TNetDevice*>(device), nullptr) << "not a network device";
  Bo_ns::TObjectsList modules;
  device->ListDSPModules(&modules);
  EXPECT_EQ(modules.Count(), 0u);
  while (device->GetVirtualMixers()->Size() < 2) ASSERT_NE(device->AddVirtualMixer(), nullptr);
  // The loop above adds mixers until there are two, so the one at index 1 was inserted by this
  // test, whether or not the device came with one of its own.
  auto* inserted = dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(1));
  ASSERT_NE(inserted, nullptr);
  // The other defaults of an inserted mixer are there; the plug-ins are not.
  EXPECT_EQ(inserted->GetName(), L"Mixer 2");
  EXPECT_EQ(inserted->GetDSPPluginDefaults()->Size(), 0u);
}

TEST(MixerDefaults, DeletingAPopulatedMixerTakesEveryMemberOfItsNumber) {
  DefaultsScope d;
  TVirtualMixer* second = d.AddMixer();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->InsertConsole(), nullptr);
  ASSERT_NE(second->InsertConsole(), nullptr);
  std::vector<IFaderCh*> channels;
  // Together with the consoles above and the clean feed and faders below, the mixer gets members
  // in each of the device lists checked after its deletion.
  for (int i = 0; i < 4; ++i) channels.push_back(second->InsertFaderChannel(-1));
  ASSERT_NE(channels[3], nullptr);
  ASSERT_NE(second->InsertCleanFeed(1, channels[0]), nullptr);
  ASSERT_NE(second->InsertFaders(8), nullptr);
  IAudio* audio = d.device->GetAudio();
  ASSERT_EQ(DefaultsScope::CountOf(audio->GetFaderChannels(), 1), 4u);
  ASSERT_EQ(DefaultsScope::CountOf(audio->GetFaders(), 1), 8u);
  ASSERT_EQ(DefaultsScope::CountOf(audio->GetPgmBuses(), 1), 3u);
  ASSERT_EQ(second->GetConsoleNets()->GetCount(), 2);
  // Counted before the deletion, so that the last check can tell that the first mixer's buses were
  // left alone.
  const std::uint32_t firstsBuses = DefaultsScope::CountOf(audio->GetPgmBuses(), 0);

  // The mixer is deleted through the device's list, and its pointer must not be used afterwards.
  // The checks therefore count by mixer number in the device's own lists.
  d.device->GetVirtualMixers()->DeleteObject(second->AsBO());
  for (Bo_ns::IBOBaseVector* list : {audio->GetFaderChannels(), audio->GetFaders(),
                                     audio->GetPgmBuses(), audio->GetCleanFeeds()})
    EXPECT_EQ(DefaultsScope::CountOf(list, 1), 0u);
  EXPECT_EQ(DefaultsScope::CountOf(d.device->GetConsoleNets(), 1), 0u);
  EXPECT_EQ(DefaultsScope::CountOf(audio->GetPgmBuses(), 0), firstsBuses);
}

TEST(MixerDefaults, ARemovalWhoseConsoleStaysEndsAndTakesTheRest) {
  DefaultsScope d;
  TVirtualMixer* second = d.AddMixer();
  ASSERT_NE(second, nullptr);
  // A console without a unit: its deletion deletes nothing.
  IMPObject* console = d.device->GetConsoleNets()->InsertNewObject(-1);
  ASSERT_NE(console, nullptr);
  auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(console);
  ASSERT_NE(child, nullptr);
  // Giving the console number 1 is what makes it the second mixer's, and its count of consoles
  // goes to 1.
  child->SetMixerNumber(1);
  ASSERT_EQ(second->GetConsoleNets()->GetCount(), 1);
  ASSERT_NE(second->InsertFaderChannel(-1), nullptr);
  IAudio* audio = d.device->GetAudio();
  // The removal cannot rely on the console list running empty, since this console does not go. It
  // has to move on and still take the channel and the buses.
  d.device->GetVirtualMixers()->DeleteObject(second->AsBO());
  EXPECT_EQ(DefaultsScope::CountOf(audio->GetFaderChannels(), 1), 0u);
  EXPECT_EQ(DefaultsScope::CountOf(audio->GetPgmBuses(), 1), 0u);
}

TEST(MixerDefaults, DeletingTheMiddleMixerAndInsertingOneKeepsEveryMemberWithItsMixer) {
  DefaultsScope d;
  TVirtualMixer* middle = d.AddMixer();
  TVirtualMixer* last = d.AddMixer();
  ASSERT_NE(last, nullptr);
  IFaderCh* channel = last->InsertFaderChannel(-1);
  ASSERT_NE(channel, nullptr);
  ASSERT_NE(last->InsertFaders(2), nullptr);
  // The last mixer moves from 2 to 1, and its members have to move with it in the same step,
  // because members are tied to a mixer by number.
  d.device->GetVirtualMixers()->DeleteObject(middle->AsBO());
  ASSERT_EQ(last->GetFaderChannels()->GetCount(), 1);
  // The new mixer takes number 2, which the last one has just given up. A member still carrying 2
  // would now show up in the new mixer, so its empty channel and fader lists are the real test.
  TVirtualMixer* added = d.AddMixer();
  ASSERT_NE(added, nullptr);
  // The former mixer 2 is mixer 1 now, with its channel, faders and buses.
  EXPECT_EQ(last->GetMixerNumber(), 1);
  EXPECT_EQ(added->GetMixerNumber(), 2);
  EXPECT_EQ(last->GetFaderChannels()->GetCount(), 1);
  EXPECT_EQ(last->GetFaders()->GetCount(), 2);
  EXPECT_EQ(last->GetSumBuses()->GetCount(), 3);
  EXPECT_EQ(added->GetFaderChannels()->GetCount(), 0);
  EXPECT_EQ(added->GetFaders()->GetCount(), 0);
  // These three are the new mixer's own default buses; any left behind by the former mixer 2 would
  // raise the count.
  EXPECT_EQ(added->GetSumBuses()->GetCount(), 3);
  EXPECT_EQ(channel->GetMixerNumber(), 1);
}

// An undo brings the mixers back as new objects, whose numbers the register links no reference
// to: deleting the middle one again still hands the last one's number to its members.
TEST(MixerDefaults, TheMiddleMixerDeletedAgainAfterAnUndoLeavesTheLastOnesMembersWithIt) {
  DefaultsScope d;
  ASSERT_NE(d.AddMixer(), nullptr);
  TVirtualMixer* last = d.AddMixer();
  ASSERT_NE(last, nullptr);
  ASSERT_NE(last->InsertFaderChannel(-1), nullptr);
  ASSERT_NE(last->InsertFaders(2), nullptr);
  Bo_ns::TUndoManager* undo = d.s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  TMPObjectVec* mixers = d.device->GetVirtualMixers();
  auto deleteTheMiddle = [&] {
    undo->BeginEdit();
    // The list is saved before the deletion, since the undo restores it from that state.
    undo->SaveObject(mixers, L"Delete VMixer", L"", L"");
    // The mixer is looked up by its number each time, because the undo creates new objects and a
    // pointer kept from before would no longer be valid.
    mixers->DeleteObject(mixers->GetByID(1)->AsBO());
    undo->EndEdit(L"Delete VMixer");
  };
  IAudio* audio = d.device->GetAudio();
  for (const char* round : {"first deletion", "deletion after the undo"}) {
    SCOPED_TRACE(round);
    deleteTheMiddle();
    ASSERT_EQ(mixers->Size(), 2u);
    // Also fetched anew in each round: the former mixer 2 now answers to number 1, with its one
    // channel, two faders and three buses.
    auto* kept = dynamic_cast<TVirtualMixer*>(d.device->GetVirtualMixer(1));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetFaderChannels()->GetCount(), 1);
    EXPECT_EQ(kept->GetFaders()->GetCount(), 2);
    EXPECT_EQ(kept->GetSumBuses()->GetCount(), 3);
    // Nothing may keep the number 2, which no mixer has after the deletion.
    for (Bo_ns::IBOBaseVector* list :
         {audio->GetFaderChannels(), audio->GetFaders(), audio->GetPgmBuses()})
      EXPECT_EQ(DefaultsScope::CountOf(list, 2), 0u);
    // Only the first round is undone, so the second one starts again from three mixers, this time
    // with restored objects.
    if (round[0] == 'f') undo->Undo();
  }
}

// Mixers 1 and 2 with a console each: deleting mixer 1 leaves the other console with the mixer
// it moved to, unit and all, the first time and again after an undo.
TEST(MixerDefaults, DeletingAMixerAgainAfterAnUndoKeepsTheNextMixersConsole) {
  DefaultsScope d;
  TVirtualMixer* one = d.AddMixer();
  TVirtualMixer* two = d.AddMixer();
  ASSERT_NE(two, nullptr);
  ASSERT_NE(one->InsertConsole(), nullptr);
  ASSERT_NE(two->InsertConsole(), nullptr);
  Bo_ns::TUndoManager* undo = d.s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  TMPObjectVec* mixers = d.device->GetVirtualMixers();
  // Each console of a mixer with its unit's label and number, and what each mixer shows.
  auto consoles = [&] {
    std::string text;
    TConsoleNets* all = d.device->GetConsoleNets();
    for (std::uint32_t i = 0; i < all->Size(); ++i) {
      auto* console = dynamic_cast<IConsoleNet*>(all->GetByIndex(i));
      const std::uint8_t number = console ? console->AsVirtualMixerChild()->GetMixerNumber() : 0;
      IIOUnit* unit = console ? console->GetConsoleUnit() : nullptr;
      // Consoles without a unit, or with 255 as their mixer number, belong to no mixer here and
      // stay out of the text.
      if (!unit || number == 255) continue;
      text += "console of mixer " + std::to_string(number) + " unit '" +
              Platform::ToUtf8(unit->AsMPO()->AsEO()->GetName()) + "' of mixer " +
              std::to_string(unit->AsVirtualMixerChild()->GetMixerNumber()) + "\n";
    }
    // The second half of the text is taken from the mixers' side, so a console whose number is
    // right but which its mixer does not show is noticed as well.
    for (std::uint32_t m = 0; m < mixers->Size(); ++m)
      if (auto* mixer = dynamic_cast<TVirtualMixer*>(mixers->GetByIndex(m)))
        text += "mixer " + std::to_string(mixer->GetMixerNumber()) + " shows " +
                std::to_string(mixer->GetConsoleNets()->GetCount()) + "\n";
    return text;
  };
  auto deleteMixerOne = [&] {
    undo->BeginEdit();
    undo->SaveObject(mixers, L"Delete VMixer", L"", L"");
    mixers->DeleteObject(mixers->GetByID(1)->AsBO());
    undo->EndEdit(L"Delete VMixer");
  };
  // Mixer 2 has become mixer 1, and its console and that console's unit both carry the new number.
  // The unit's label is plain text and stays "Console 3".
  const std::string expected =
      "console of mixer 1 unit 'Console 3' of mixer 1\nmixer 0 shows 0\nmixer 1 shows 1\n";
  deleteMixerOne();
  EXPECT_EQ(consoles(), expected);
  undo->Undo();
  deleteMixerOne();
  EXPECT_EQ(consoles(), expected) << "deleted again after the undo";
}

TEST(MixerDefaults, ARenumberedMixerTakesTheReferencesToItAlong) {
  DefaultsScope d;
  TVirtualMixer* second = d.AddMixer();
  ASSERT_NE(second, nullptr);
  IFaderCh* channel = second->InsertFaderChannel(-1);
  ASSERT_NE(channel, nullptr);
  TMPObjectVec* snapshots = d.device->GetMixerSnapshots();
  // Cleared so that the only snapshot is the one with ID 30, whose bits the test sets by itself.
  snapshots->Clear();
  IMPObject* snapshot = snapshots->InsertNewObject(-1);
  snapshot->AsBO()->SetID(30, 0);
  auto* bits =
      dynamic_cast<Bo_ns::IItemIDBits*>(snapshot->AsPM()->GetPropertyObject(L"LoadableTo", false));
  ASSERT_NE(bits, nullptr);
  std::uint32_t zero = 0, one = 1, two = 2, three = 3;
  bits->SetBit(&zero);
  bits->SetBit(&one);
  // Mixers 0 and 3, as a file may hold them: the references and the channel name mixer 3.
  second->GetItemIDProvider()->ChangeID(3);
  ASSERT_EQ(second->GetMixerNumber(), 3);
  ASSERT_TRUE(bits->TestBit(&three));
  ASSERT_EQ(channel->GetMixerNumber(), 3);

  // Adding a mixer first closes the gap in the numbers: 3 becomes 1, and the new mixer gets 2. The
  // channel and the snapshot's bit have to follow from 3 back to 1.
  TVirtualMixer* added = d.AddMixer();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(second->GetMixerNumber(), 1);
  EXPECT_EQ(added->GetMixerNumber(), 2);
  EXPECT_EQ(channel->GetMixerNumber(), 1);
  EXPECT_EQ(second->GetFaderChannels()->GetCount(), 1);
  // Snapshot 30 lies outside the ranges of the new mixer 2: its bits are those moved.
  EXPECT_TRUE(bits->TestBit(&zero));
  EXPECT_TRUE(bits->TestBit(&one));
  EXPECT_FALSE(bits->TestBit(&two));
  EXPECT_FALSE(bits->TestBit(&three));
}

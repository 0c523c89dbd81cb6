// A mixer's sum buses and clean feeds in the device-wide bus lists of a real network device of
// the sample database: their IDs, undo entries and renumbering, the deletion kinds, free clean
// feeds, the clean-feed limit, the bus list and the surround count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

constexpr std::uint32_t kLogicRoom = 0x2102002A;
constexpr std::uint32_t kCleanFeedLimit = 0x21020028;
constexpr std::uint32_t kBusLimit = 0x21020029;
constexpr std::uint32_t kUntouched = 0x12345678;

struct BusesScope {
  BusesScope() : device(s.AddSampleDevice(L"Hall")) {
    // The device's own mixer is made with the defaults of an inserted one.
    first = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
  }
  TVirtualMixer* AddMixer() { return dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer()); }
  Bo_ns::IBOBaseVector* Buses() { return device->GetAudio()->GetPgmBuses(); }
  Bo_ns::IBOBaseVector* Feeds() { return device->GetAudio()->GetCleanFeeds(); }
  void SetLimit(const wchar_t* name, std::int32_t value) {
    IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }
  // The IDs of the mixer's buses in list order.
  static std::vector<std::uint32_t> IDsOf(IMPRedirector* shown) {
    std::vector<std::uint32_t> ids;
    for (std::int32_t i = 0; i < shown->GetCount(); ++i)
      ids.push_back(dynamic_cast<Bo_ns::IBlockObject*>(shown->GetAt(i))->GetID());
    return ids;
  }
  // The captions of the records of the last undo step, without the object names.
  std::vector<std::wstring> LastStepLabels() {
    std::vector<std::wstring> labels;
    Bo_ns::TUndoStep* step = s.Project()->GetUndoManager()->GetLastUndoStep();
    for (std::size_t i = 0; step && i < step->records.size(); ++i)
      labels.push_back(step->records[i]->label.substr(0, step->records[i]->label.find(L" '")));
    return labels;
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TVirtualMixer* first = nullptr;
};

}  // namespace

TEST(MixerBuses, ANewBusTakesTheListSizeAsItsIDTheMixersNumberStereoAndOneUndoEntry) {
  BusesScope b;
  ASSERT_NE(b.first, nullptr);
  // The first mixer's three buses and two more: five buses in the device.
  ASSERT_EQ(b.Buses()->Size(), 3u);
  ASSERT_NE(b.first->InsertBus(), nullptr);
  ASSERT_NE(b.first->InsertBus(), nullptr);
  TVirtualMixer* second = b.AddMixer();
  ASSERT_NE(second, nullptr);
  // The second mixer's first bus is the sixth of the device.
  EXPECT_EQ(BusesScope::IDsOf(second->GetSumBuses()), (std::vector<std::uint32_t>{5, 6, 7}));
  EXPECT_EQ(BusesScope::IDsOf(b.first->GetSumBuses()), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));

  Bo_ns::TUndoManager* undo = b.s.Project()->GetUndoManager();
  undo->BeginEdit();
  ISumBus* bus = second->InsertBus();
  undo->EndEdit(L"A bus");
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->AsMPO()->AsBO()->GetID(), 8u);
  EXPECT_EQ(bus->AsVirtualMixerChild()->GetMixerNumber(), 1);
  EXPECT_EQ(bus->GetBusFormat(), 1u);
  // The bus's own settings follow in the same step.
  ASSERT_FALSE(b.LastStepLabels().empty());
  EXPECT_EQ(b.LastStepLabels().front(), L"Insert PFL/PGM/AUX Bus");
  undo->Undo();
  EXPECT_EQ(b.Buses()->Size(), 8u);
}

TEST(MixerBuses, DeletingABusRenumbersEveryMixersBusesAndTheKindsOfSumBusesAreAlike) {
  BusesScope b;
  TVirtualMixer* second = b.AddMixer();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(BusesScope::IDsOf(second->GetSumBuses()), (std::vector<std::uint32_t>{3, 4, 5}));
  struct Case {
    std::uint32_t id;
    std::uint32_t kind;
    bool deleted;
  };
  // Bus 0 is the first mixer's PFL bus: kind 1 deletes it as kind 0 would.
  const Case cases[] = {{0, 4, false}, {0, 3, false}, {99, 0, false}, {0, 1, true}};
  for (const Case& c : cases)
    EXPECT_EQ(b.first->DeleteBus(c.id, c.kind), c.deleted) << c.id << " kind " << c.kind;
  EXPECT_EQ(BusesScope::IDsOf(b.first->GetSumBuses()), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(BusesScope::IDsOf(second->GetSumBuses()), (std::vector<std::uint32_t>{2, 3, 4}));
  // Another mixer's bus is deleted by its ID too: the lists are the device's.
  Bo_ns::TUndoManager* undo = b.s.Project()->GetUndoManager();
  undo->BeginEdit();
  EXPECT_TRUE(b.first->DeleteBus(2, 2));
  undo->EndEdit(L"A bus goes");
  ASSERT_FALSE(b.LastStepLabels().empty());
  EXPECT_EQ(b.LastStepLabels().front(), L"Delete PFL/PGM/AUX Bus");
  EXPECT_EQ(BusesScope::IDsOf(second->GetSumBuses()), (std::vector<std::uint32_t>{2, 3}));
}

TEST(MixerBuses, AFreeCleanFeedNamesTheGlobalNoChannelAndItsDeletionRenumbersTheFeeds) {
  BusesScope b;
  IIDProviderCollection* global = b.s.Project()->GetIDProviderCollection();
  Bo_ns::IItemIDProvider* noChannel = global ? global->GetStaticProvider(10) : nullptr;
  ASSERT_NE(noChannel, nullptr);
  IFaderCh* channel = b.first->InsertFaderChannel(-1);
  ASSERT_NE(channel, nullptr);
  ICleanFeedBus* fed = b.first->InsertCleanFeed(1, channel);
  ICleanFeedBus* free = b.first->InsertCleanFeed(0, nullptr);
  ASSERT_NE(fed, nullptr);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->AsMPO()->GetReferencedProvider(L"CFSource"), noChannel);
  EXPECT_EQ(BusesScope::IDsOf(b.first->GetCleanFeeds()), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(channel->AsMPO()->AsPM()->GetPropertyUInt8(L"CleanFeed"), 1);

  Bo_ns::TUndoManager* undo = b.s.Project()->GetUndoManager();
  undo->BeginEdit();
  EXPECT_TRUE(b.first->DeleteBus(0, 3));
  undo->EndEdit(L"The fed clean feed goes");
  const auto labels = b.LastStepLabels();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), L"Delete CF Bus");
  // The channel's switch went off with the source, and the free feed moved to ID 0.
  EXPECT_EQ(channel->AsMPO()->AsPM()->GetPropertyUInt8(L"CleanFeed"), 0);
  EXPECT_EQ(BusesScope::IDsOf(b.first->GetCleanFeeds()), (std::vector<std::uint32_t>{0}));
  EXPECT_FALSE(b.first->DeleteBus(1, 3));
}

TEST(MixerBuses, TheAllowedCleanFeedCountNamesTheLastLimitThatApplied) {
  struct Case {
    const char* what;
    std::uint32_t feeds;
    std::uint32_t ownFeeds;  // of them, fed by the asking channel; each other by a channel
    bool flag;
    std::int32_t maxBuses;
    std::int32_t blockLength;
    std::uint32_t allowed;
    std::uint32_t code;
  };
  // Three sum buses are in the device; eight clean feeds at most.
  const Case cases[] = {
      {"room", 2, 0, false, 1000, 4, 1, kUntouched},
      {"seven of eight: the request reaches the limit", 7, 0, false, 1000, 4, 1, kCleanFeedLimit},
      {"eight of eight", 8, 0, false, 1000, 4, 0, kCleanFeedLimit},
      {"the channel's own feed is not counted", 8, 1, true, 1000, 4, 1, kCleanFeedLimit},
      {"without the flag it is", 8, 1, false, 1000, 4, 0, kCleanFeedLimit},
      {"the bus limit comes last", 7, 0, false, 11, 4, 1, kBusLimit},
      {"no logic room", 2, 0, false, 1000, 0xFFFF, 0, kLogicRoom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BusesScope b;
    b.SetLimit(L"RESOURCE.MAX_CLEANFEEDS", 8);
    b.SetLimit(L"RESOURCE.MAX_BUSES", c.maxBuses);
    b.SetLimit(L"CLEANFEED_PROVIDERID_COUNT", c.blockLength);
    IFaderCh* asking = b.first->InsertFaderChannel(-1);
    ASSERT_NE(asking, nullptr);
    for (std::uint32_t i = 0; i < c.feeds; ++i)
      ASSERT_NE(b.first->InsertCleanFeed(1, i < c.ownFeeds ? asking : b.first->InsertFaderChannel(-1)),
                nullptr);
    std::uint32_t code = kUntouched;
    EXPECT_EQ(b.first->GetAllowedCleanFeedCount(code, 1, c.flag, asking), c.allowed);
    EXPECT_EQ(code, c.code);
  }
}

TEST(MixerBuses, TheBusListHoldsTheSumBusesThenTheCleanFeedsAndSurroundBusesAreCounted) {
  BusesScope b;
  TVirtualMixer* second = b.AddMixer();
  ASSERT_NE(second, nullptr);
  // Two PGM buses and one clean feed: the PFL bus goes.
  ASSERT_TRUE(second->DeleteBus(3, 0));
  ICleanFeedBus* feed = second->InsertCleanFeed(1, nullptr);
  ASSERT_NE(feed, nullptr);
  ASSERT_NE(b.first->InsertCleanFeed(1, nullptr), nullptr);
  Bo_ns::TObjectsList list;
  second->FillBusList(&list);
  ASSERT_EQ(list.Count(), 3u);
  for (std::uint32_t i = 0; i < 2; ++i) {
    auto* bus = dynamic_cast<ISumBus*>(list.GetItem(i).GetEditObject());
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->GetBusType(), SUMBUS_TYPE_PROGRAM);
    EXPECT_EQ(list.GetItem(i).GetValue(), static_cast<std::int32_t>(3 + i));
  }
  EXPECT_EQ(dynamic_cast<ICleanFeedBus*>(list.GetItem(2).GetEditObject()), feed);

  EXPECT_EQ(second->CountSurroundBuses(), 0u);
  auto* pgm = dynamic_cast<ISumBus*>(list.GetItem(1).GetEditObject());
  // The sample's core refuses 5.1 buses: the bus holds one as a file of another core would.
  auto* stored = dynamic_cast<Bo_ns::TItemIDRefBase*>(
      pgm->AsMPO()->AsPM()->GetPropertyObject(L"BusFormat", false));
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(pgm->SetBusFormat(2));
  stored->SetID(2, false);
  ASSERT_EQ(pgm->GetBusFormat(), 2u);
  EXPECT_EQ(second->CountSurroundBuses(), 1u);
  EXPECT_EQ(b.first->CountSurroundBuses(), 0u);
}

// Sum buses, a clean feed, mixer snapshots, a snapshot channel map and PGM routing rules of a
// real network device end to end: each made in an edit that undoes to the byte-equal project,
// an aux bus, a clean feed fed by a fader channel, a snapshot slot, a channel map of a device
// with two mixers, a rule that denies one routing and each bus format the core allows; the
// project is saved and opened again with the same objects (and read in each block format), and
// the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// A null project and an object of another type both come back as null, so callers have a single
// pointer to test. The helpers and records below work on the device at index 0 only.
IBaseDevice* BusesDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Passes the null of BusesDevice on, so a missing project, a missing device and a device without
// audio look the same to the caller.
IAudio* BusesAudio(IMPProject* project) {
  IBaseDevice* device = BusesDevice(project);
  return device ? device->GetAudio() : nullptr;
}

// Typed access that doubles as the end test of the loops below. With three buses, indexes 0 to 2
// give an element and index 3 gives null, which ends the loop; a null list gives no pass at all.
// An element of another type also gives null, so a loop stops there and does not skip it.
template <typename T>
T* BusesElement(Bo_ns::IBOBaseVector* list, std::uint32_t index) {
  return list && index < list->Size() ? dynamic_cast<T*>(list->GetByIndex(index)) : nullptr;
}

TMPObjectVec* BusesList(Bo_ns::IBOBaseVector* list) { return dynamic_cast<TMPObjectVec*>(list); }

// 0 stands for both a null object and an object without a provider, so the edits that demand an ID
// of at least 1 fail in either case.
std::uint32_t BusesItemID(Bo_ns::IItemIDProviding* object) {
  Bo_ns::IItemIDProvider* provider = object ? object->GetItemIDProvider() : nullptr;
  return provider ? provider->GetID() : 0;
}

// Without block IDs (the JSON form, which keeps neither block IDs nor the references and
// enumeration values that stand on them) a bus shows its own values only.
void BusLine(std::wstring& text, TSumBus* bus, bool blockIDs) {
  // The options are printed as two hex digits, so the "options 40" expected later is 0x40, not
  // forty. The threshold is printed signed and keeps its -12.
  text += Platform::FormatW(L"bus '%s' options %02X threshold %d", bus->GetLabel()->GetText().c_str(),
                            bus->GetOptions(), bus->GetPropertyInt32(L"Threshold"));
  if (blockIDs) {
    text += Platform::FormatW(L" type %d '%s' format %u", bus->GetBusType(),
                              bus->GetDescription(0).c_str(), bus->GetBusFormat());
    IAudioIDProvider* range = bus->GetAudioIDProvider(0);
    text += range ? Platform::FormatW(L" range type %u count %u", range->GetProviderType(),
                                      range->GetCount())
                  : std::wstring(L" no range");
    // A condition that is not set prints as 00000000, which is what the expected text of the clean
    // feed relies on.
    auto* talk = dynamic_cast<ILogicID*>(bus->GetPropertyObject(L"Talk1"));
    text += Platform::FormatW(L" talk %08X", talk ? talk->GetValue() : 0u);
  }
  // PGM buses and clean feeds share this line format; the cast adds the feed's own fields behind
  // the talk value. The expected text "talk 00000000 source '" depends on that order.
  if (auto* feed = dynamic_cast<TCleanFeedBus*>(bus); feed && blockIDs) {
    text += L" source '" + feed->GetSourceLabel() + L"'";
    text +=
        Platform::FormatW(L" signals %u pot %u", feed->GetLogicProvider(0, 1)->GetFirstAddress(),
                          feed->GetPotProviderID(0, 0)->GetFirstAddress());
    IEncoder* pot = feed->GetPotProviderID(0, 0)->GetEncoder();
    text += pot ? L" pot '" + pot->AsMPObject()->AsEO()->GetName() + L"'" : std::wstring(L" no pot");
  }
  text += L"\n";
}

// One line per bus, clean feed, snapshot, snapshot channel map and rule of the first device.
std::wstring BusesRecord(IMPProject* project, bool blockIDs = true) {
  IBaseDevice* device = BusesDevice(project);
  IAudio* audio = BusesAudio(project);
  // A marker in place of an empty text, so a project that opened without its device cannot match a
  // real record.
  if (!device || !audio) return L"<no device>";
  std::wstring text;
  for (std::uint32_t i = 0; TSumBus* bus = BusesElement<TSumBus>(audio->GetPgmBuses(), i); ++i)
    BusLine(text, bus, blockIDs);
  for (std::uint32_t i = 0; TSumBus* bus = BusesElement<TSumBus>(audio->GetCleanFeeds(), i); ++i)
    BusLine(text, bus, blockIDs);
  for (std::uint32_t i = 0; auto* snapshot = BusesElement<TMixerSnapshot>(device->GetMixerSnapshots(), i);
       ++i)
    text += Platform::FormatW(L"snapshot '%s'\n", snapshot->GetLabel()->GetText().c_str());
  for (std::uint32_t i = 0;
       auto* map = BusesElement<TMixerSnapshotChannel>(device->GetSnapshotChannels(), i); ++i) {
    text += L"map";
    // The entries are printed by mixer number: channel 5 placed in mixer 1 of two mixers reads
    // "map 0 5".
    for (std::uint16_t entry : map->GetChannelMap()) text += Platform::FormatW(L" %u", entry);
    text += L"\n";
  }
  // Only the rules of mixer 0 are recorded, the mixer the rule edit uses. Without that mixer the
  // list is null and the loop below makes no pass.
  Bo_ns::IBOBaseVector* rules = device->GetVirtualMixer(0) ? device->GetVirtualMixer(0)->GetPGMRules() : nullptr;
  for (std::uint32_t i = 0; auto* rule = BusesElement<TPGMRoutingRule>(rules, i); ++i) {
    // The mask is printed in hex without leading zeros, so bit 40 appears as a 1 followed by ten
    // zeros.
    text += Platform::FormatW(L"rule '%s' mask %llX mixer %u", rule->GetLabel()->GetText().c_str(),
                              static_cast<unsigned long long>(rule->GetDenyMask()),
                              rule->GetMixerNumber());
    if (blockIDs) text += Platform::FormatW(L" id %u", BusesItemID(rule));
    text += L"\n";
  }
  return text;
}

// The format of each bus and clean feed and of its range, in list order.
std::wstring BusFormatsRecord(IMPProject* project) {
  IAudio* audio = BusesAudio(project);
  if (!audio) return L"<no device>";
  std::wstring text;
  // The index starts again at 0 for the clean feeds, so "bus 0" can appear twice; the order of the
  // two lists tells them apart.
  for (Bo_ns::IBOBaseVector* list : {audio->GetPgmBuses(), audio->GetCleanFeeds()})
    for (std::uint32_t i = 0; TSumBus* bus = BusesElement<TSumBus>(list, i); ++i) {
      IAudioIDProvider* range = bus->GetAudioIDProvider(0);
      // A missing range prints -1, as 0 is a real format (mono).
      text += Platform::FormatW(L"bus %u format %u range format %d\n", i, bus->GetBusFormat(),
                                range ? static_cast<int>(range->GetFormat()) : -1);
    }
  return text;
}

// Inserts nothing itself: it saves the list for undo, and the caller then calls InsertNew. The
// call has to come first, because the saved state must be the list without the new element. On
// false nothing was saved and the caller gives up the edit.
bool BusesInsert(IMPProject* project, Bo_ns::IBOBaseVector* list) {
  TMPObjectVec* vector = BusesList(list);
  if (!vector) return false;
  project->GetUndoManager()->SaveObject(vector, L"Insert", L"", L"");
  return true;
}

}  // namespace

TEST(ScenarioBuses, BusesSnapshotsMapsAndRulesSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // The edits below dereference the device's audio without a test of their own, so the test stops
  // here if there is none.
  ASSERT_NE(BusesAudio(build.Project()), nullptr);
  ASSERT_NE(BusesAudio(build.Project())->GetPgmBuses(), nullptr);

  // The device's maps have one entry per mixer the device can have, and its mixers as many.
  EXPECT_TRUE(build.Edit(L"Add mixer \"Studio\"", [&] {
    // The device already has mixer 0, so the added one must get number 1. This edit has to come
    // before the channel map, which needs a second entry.
    IVirtualMixer* mixer = BusesDevice(build.Project())->AddVirtualMixer();
    return mixer && mixer->GetMixerNumber() == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add aux bus \"Monitor\" with the limiter on", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* buses = BusesAudio(project)->GetPgmBuses();
    if (!BusesInsert(project, buses)) return false;
    auto* bus = dynamic_cast<TSumBus*>(buses->InsertNew(-1));
    // Behind the buses the second mixer was inserted with, numbered by its place.
    if (bus) bus->SetID(buses->Size() - 1, 0);
    // The chain stops at the first setter that fails, and any result other than PROP_SET_CHANGED
    // fails the edit. The audio range is tested last, on the finished bus.
    return bus && bus->SetBusType(SUMBUS_TYPE_AUX) &&
           bus->SetLabel(L"Monitor") &&
           bus->SetPropertyUInt8(L"LimiterOn", 1) == Bo_ns::PROP_SET_CHANGED &&
           bus->SetPropertyInt8(L"Threshold", -12) == Bo_ns::PROP_SET_CHANGED &&
           bus->GetAudioIDProvider(0) != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"Add fader channel \"Guest\"", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* channels = BusesAudio(project)->GetFaderChannels();
    if (!BusesInsert(project, channels)) return false;
    auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(-1));
    // The ID is checked because the next edit names this channel by the number 1.
    return channel && channel->SetLabel(L"Guest") && BusesItemID(channel) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add a clean feed for \"Guest\"", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* feeds = BusesAudio(project)->GetCleanFeeds();
    if (!BusesInsert(project, feeds)) return false;
    auto* feed = dynamic_cast<TCleanFeedBus*>(feeds->InsertNew(-1));
    auto* channel = BusesElement<TFaderCh>(BusesAudio(project)->GetFaderChannels(), 0);
    // The source is set by the item ID 1 of "Guest", not by its index 0; the channel is fetched
    // only to prove that it exists. The bus type is not set here, as a new clean feed must already
    // have it.
    return feed && channel && feed->SetPropertyUInt32(L"CFSource", 1) == Bo_ns::PROP_SET_CHANGED &&
           feed->GetBusType() == SUMBUS_TYPE_CLEANFEED;
  }));
  EXPECT_TRUE(build.Edit(L"The aux bus takes the clean feed's talk signal as its first condition", [&] {
    IMPProject* project = build.Project();
    // Element 0 is the first mixer's PFL bus, so the record is checked for the talk value on the
    // "(PFL)" line.
    auto* bus = BusesElement<TSumBus>(BusesAudio(project)->GetPgmBuses(), 0);
    auto* feed = BusesElement<TCleanFeedBus>(BusesAudio(project)->GetCleanFeeds(), 0);
    ILogicID* talk = feed ? feed->GetLogicProvider(1, 0)->GetFirstLogicID() : nullptr;
    if (!bus || !talk) return false;
    // The edit changes a property and no list, so saving the bus alone is enough. It is saved only
    // once both objects are known to exist.
    project->GetUndoManager()->SaveObject(bus, L"Set", L"Talk1", L"");
    return bus->SetPropertyObject(L"Talk1", talk->AsClass()) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Add a snapshot", [&] {
    IMPProject* project = build.Project();
    TMPObjectVec* snapshots = BusesDevice(project)->GetMixerSnapshots();
    if (!BusesInsert(project, snapshots)) return false;
    return dynamic_cast<TMixerSnapshot*>(snapshots->InsertNew(-1)) != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"Add a snapshot channel map with channel 5 in mixer 1", [&] {
    IMPProject* project = build.Project();
    TMPObjectVec* maps = BusesDevice(project)->GetSnapshotChannels();
    if (!BusesInsert(project, maps)) return false;
    auto* map = dynamic_cast<TMixerSnapshotChannel*>(maps->InsertNew(-1));
    if (!map) return false;
    map->SetChannel(5, 1);
    // The map must have an entry for the second mixer, and the 0 left in the entry of mixer 0 must
    // not count as another channel.
    return map->GetChannelMap().Size() > 1 && !map->HasOtherChannel(5);
  }));
  EXPECT_TRUE(build.Edit(L"Add PGM rule \"No Aux\" denying routing 40", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* rules = BusesDevice(project)->GetVirtualMixer(0)->GetPGMRules();
    if (!BusesInsert(project, rules)) return false;
    auto* rule = dynamic_cast<TPGMRoutingRule*>(rules->InsertNew(-1));
    // The 1 is widened to 64 bits before the shift, since shifting a 32-bit value by 40 is
    // undefined. The rule's ID must lie between 1 and 20.
    return rule && rule->SetLabel(L"No Aux") && rule->SetDenyMask(std::uint64_t{1} << 40) &&
           BusesItemID(rule) >= 1 && BusesItemID(rule) <= 20;
  }));

  // Each format the sample's core allows: the first bus (the first mixer's PFL bus), stereo as
  // every new bus, goes mono, and the aux bus, mono as inserted, goes stereo. 5.1, which the core does not
  // allow, is refused.
  const auto setFormat = [&](std::uint32_t index, std::uint32_t format) {
    IMPProject* project = build.Project();
    auto* bus = BusesElement<TSumBus>(BusesAudio(project)->GetPgmBuses(), index);
    if (!bus) return false;
    project->GetUndoManager()->SaveObject(bus, L"Set", L"BusFormat", L"");
    // The setter's answer is not enough: the bus must report the new format and its audio range
    // must have followed.
    return bus->SetBusFormat(format) && bus->GetBusFormat() == format &&
           bus->GetAudioIDProvider(0)->GetFormat() == format;
  };
  // The bus is searched by label, as its index depends on how many buses the two mixers brought
  // along.
  const auto monitorIndex = [&] {
    Bo_ns::IBOBaseVector* buses = BusesAudio(build.Project())->GetPgmBuses();
    for (std::uint32_t i = 0; auto* bus = BusesElement<TSumBus>(buses, i); ++i)
      if (bus->GetLabel()->GetText() == L"Monitor") return i;
    return 0u;
  };
  // Were the first bus not stereo at the start, setting it to mono would prove nothing.
  ASSERT_EQ(BusesElement<TSumBus>(BusesAudio(build.Project())->GetPgmBuses(), 0)->GetBusFormat(),
            1u);
  EXPECT_TRUE(build.Edit(L"Set the first bus to mono", [&] { return setFormat(0, 0); }));
  EXPECT_TRUE(build.Edit(L"Set the aux bus \"Monitor\" to stereo",
                         [&] { return setFormat(monitorIndex(), 1); }));
  // By now the first bus is mono and "Monitor" stereo, so the refusal is tried from both formats.
  // It runs outside an edit, so a refused call must leave the format as it was.
  for (std::uint32_t index : {0u, monitorIndex()}) {
    auto* bus = BusesElement<TSumBus>(BusesAudio(build.Project())->GetPgmBuses(), index);
    ASSERT_NE(bus, nullptr);
    const std::uint32_t before = bus->GetBusFormat();
    EXPECT_FALSE(bus->SetBusFormat(2)) << index;
    EXPECT_EQ(bus->GetBusFormat(), before) << index;
  }

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = BusesRecord(project);
  EXPECT_EQ(record.find(L"format 2"), std::wstring::npos) << Platform::ToUtf8(record);
  // The PFL bus shows two edits at once, the change to mono (format 0) and the talk signal.
  EXPECT_NE(record.find(L"(PFL)' format 0 range type 1 count 8 talk 40000066"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"bus 'Monitor' options 40 threshold -12 type 1 '"), std::wstring::npos)
      << Platform::ToUtf8(record);
  // This matches the end of the description and what follows it: format 1 after the change to
  // stereo, with the range still present.
  EXPECT_NE(record.find(L": Monitor' format 1 range type 3 count 8 talk "), std::wstring::npos)
      << Platform::ToUtf8(record);
  // The quote after the number ties the match to a bus type, because a range type is followed by
  // "count".
  EXPECT_NE(record.find(L" type 3 '"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"N-1' format 0 range type 8 count 8 talk 00000000 source '"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"snapshot ''"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"map 0 5"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"rule 'No Aux' mask 10000000000 mixer 0"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // The callback passes blockIDs on, so a form without block IDs is compared by the shorter
  // record.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "Buses", [](IMPProject* opened, bool blockIDs) {
    return BusesRecord(opened, blockIDs);
  });
  // The formats of the buses and of their ranges in every block form.
  app.ExpectTheSameInEveryBlockFormat(
      project, [](IMPProject* back, bool) { return BusFormatsRecord(back); }, true);
  // Read last, so that errors logged while saving and opening are caught as well as those of the
  // edits.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

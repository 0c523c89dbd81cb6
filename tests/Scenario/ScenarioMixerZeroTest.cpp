// The objects of a device's first mixer, side by side with those of its second: a program bus,
// a clean feed, a fader channel, a snapshot loadable to the mixer, a snapshot channel map with an
// entry for the mixer and a PGM routing rule in each mixer, each made in an edit that undoes to
// the byte-equal project. The validation finds nothing to repair, and every object is still in
// its own mixer after the project went through each block format and was opened again.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

namespace {

using Mpd_ns::IMPProject;

Mpd_ns::IBaseDevice* MixerZeroDevice(IMPProject* project) {
  Mpd_ns::TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > 0 ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0))
                                        : nullptr;
}

Mpd_ns::IAudio* MixerZeroAudio(IMPProject* project) {
  Mpd_ns::IBaseDevice* device = MixerZeroDevice(project);
  return device ? device->GetAudio() : nullptr;
}

template <typename T>
T* MixerZeroElement(Bo_ns::IBOBaseVector* list, std::uint32_t index) {
  return list && index < list->Size() ? dynamic_cast<T*>(list->GetByIndex(index)) : nullptr;
}

std::uint32_t MixerZeroItemID(Bo_ns::IItemIDProviding* object) {
  Bo_ns::IItemIDProvider* provider = object ? object->GetItemIDProvider() : nullptr;
  return provider ? provider->GetID() : 0;
}

// The list saved into the edit's undo step before an element is appended to it. An element
// that draws no number of its own is numbered one above the list's highest, as a user's new
// snapshot slot or map is: elements of one list are told apart by their numbers.
template <typename T>
T* MixerZeroAppend(IMPProject* project, Bo_ns::IBOBaseVector* list) {
  auto* vector = dynamic_cast<Mpd_ns::TMPObjectVec*>(list);
  if (!vector) return nullptr;
  project->GetUndoManager()->SaveObject(vector, L"Insert", L"", L"");
  const std::uint32_t lowest = 1;
  const std::uint32_t highest = 0xFFFF;
  const std::uint32_t next = vector->GetHighestUniqueID(lowest, highest);
  Bo_ns::IBlockObject* made = vector->InsertNew(-1);
  if (made && made->GetID() == 0) made->SetID(next, 0);
  return dynamic_cast<T*>(made);
}

// One line per bus, clean feed, fader channel, snapshot and rule: its label and the mixer it is
// in. With block IDs the mixer references are resolved too, and the validation's findings follow.
std::wstring MixerZeroRecord(IMPProject* project, bool blockIDs) {
  Mpd_ns::IBaseDevice* device = MixerZeroDevice(project);
  Mpd_ns::IAudio* audio = MixerZeroAudio(project);
  if (!device || !audio) return L"<no device>";
  std::wstring text = Platform::FormatW(L"mixers %u\n", device->GetVirtualMixers()->Size());
  auto busLine = [&](const wchar_t* kind, Mpd_ns::TSumBus* bus) {
    text += Platform::FormatW(L"%s '%s' mixer %u", kind, bus->GetLabel()->GetText().c_str(),
                              bus->GetPropertyUInt32(L"MixerID"));
    if (blockIDs) text += Platform::FormatW(L" type %d", bus->GetBusType());
    text += L"\n";
  };
  for (std::uint32_t i = 0; auto* bus = MixerZeroElement<Mpd_ns::TSumBus>(audio->GetPgmBuses(), i); ++i)
    busLine(L"bus", bus);
  for (std::uint32_t i = 0; auto* bus = MixerZeroElement<Mpd_ns::TSumBus>(audio->GetCleanFeeds(), i);
       ++i)
    busLine(L"feed", bus);
  for (std::uint32_t i = 0;
       auto* channel = MixerZeroElement<Mpd_ns::TFaderCh>(audio->GetFaderChannels(), i); ++i)
    text += Platform::FormatW(L"channel '%s' mixer %u\n", channel->GetLabel()->GetText().c_str(),
                              channel->GetMixerNumber());
  for (std::uint32_t i = 0;
       auto* snapshot = MixerZeroElement<Mpd_ns::TMixerSnapshot>(device->GetMixerSnapshots(), i); ++i)
    text += Platform::FormatW(L"snapshot loadable to %X\n",
                              snapshot->GetPropertyUInt32(L"LoadableTo"));
  for (std::uint32_t i = 0;
       auto* map = MixerZeroElement<Mpd_ns::TMixerSnapshotChannel>(device->GetSnapshotChannels(), i);
       ++i) {
    text += Platform::FormatW(L"map of %u:", map->GetChannelMap().Size());
    for (std::uint16_t entry : map->GetChannelMap()) text += Platform::FormatW(L" %u", entry);
    text += L"\n";
  }
  // Mixers by their place: the JSON form keeps no block IDs, by which mixers are numbered.
  for (std::uint32_t m = 0; m < device->GetVirtualMixers()->Size(); ++m) {
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(m));
    Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
    for (std::uint32_t i = 0; auto* rule = MixerZeroElement<Mpd_ns::TPGMRoutingRule>(rules, i); ++i) {
      text += Platform::FormatW(L"rule '%s' in list %u mask %llX", rule->GetLabel()->GetText().c_str(),
                                m, static_cast<unsigned long long>(rule->GetDenyMask()));
      if (blockIDs)
        text += Platform::FormatW(L" mixer %u id %u", rule->GetMixerNumber(), MixerZeroItemID(rule));
      text += L"\n";
    }
  }
  if (blockIDs)
    for (const std::wstring& line : QrbTest::ValidationFindings(project->AsMPO()->AsBO()))
      text += L"invalid: " + line + L"\n";
  return text;
}

// The project written in a block format and read on its own, as the manager's temporary
// projects are.
std::unique_ptr<Mpd_ns::TMPProject> MixerZeroThrough(QrbTest::TScenarioApp& app,
                                                     IMPProject* project, int format) {
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = app.Version();
  versions.lowestReadableVersion = Mpd_ns::MP_LOWEST_READABLE_VERSION;
  auto filter = [&](Platform::Stream* stream) -> std::unique_ptr<Bo_ns::TBlockFilter> {
    const std::uint32_t flags = Bo_ns::BF_MODE_NO_FILE_HEADER;
    switch (format) {
      case 0: return std::make_unique<Bo_ns::TBinaryFilter>(stream, flags, &versions);
      case 1: return std::make_unique<Bo_ns::TBinaryFilter32>(stream, flags, &versions);
      case 2: return std::make_unique<Bo_ns::TBigBinaryFilter>(stream, flags, &versions);
      case 3: return std::make_unique<Bo_ns::TXMLFilter>(stream, flags, &versions);
      default: return std::make_unique<Bo_ns::TJSONFilter>(stream, flags, &versions);
    }
  };
  Platform::MemoryStream stream;
  EXPECT_LT(filter(&stream)->Write(L"QP9", project->AsMPO()->AsBO()), Bo_ns::BF_FIRST_ERROR);
  Platform::MemoryStream in(stream.Bytes());
  auto read = std::make_unique<Mpd_ns::TMPProject>(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  EXPECT_LT(filter(&in)->Read(L"QP9", read.get()), Bo_ns::BF_FIRST_ERROR);
  return read;
}

}  // namespace

TEST(ScenarioMixerZero, ObjectsOfTheFirstMixerAreValidAndStayInItThroughTheSaveAndTheOpen) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Mpd_ns::TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(MixerZeroAudio(build.Project()), nullptr);

  EXPECT_TRUE(build.Edit(L"Add mixer \"Second\"", [&] {
    Mpd_ns::IVirtualMixer* mixer = MixerZeroDevice(build.Project())->AddVirtualMixer();
    return mixer && mixer->GetMixerNumber() == 1;
  }));
  for (std::uint8_t m = 0; m < 2; ++m) {
    const std::wstring suffix = std::to_wstring(m);
    EXPECT_TRUE(build.Edit((L"Add program bus \"Bus " + suffix + L"\"").c_str(), [&] {
      IMPProject* project = build.Project();
      auto* bus = MixerZeroAppend<Mpd_ns::TSumBus>(project, MixerZeroAudio(project)->GetPgmBuses());
      if (!bus || !bus->SetLabel(L"Bus " + suffix)) return false;
      bus->SetMixerNumber(m);
      return bus->GetMixerNumber() == m;
    }));
    EXPECT_TRUE(build.Edit((L"Add clean feed \"Feed " + suffix + L"\"").c_str(), [&] {
      IMPProject* project = build.Project();
      auto* feed =
          MixerZeroAppend<Mpd_ns::TCleanFeedBus>(project, MixerZeroAudio(project)->GetCleanFeeds());
      if (!feed || !feed->SetLabel(L"Feed " + suffix)) return false;
      feed->SetMixerNumber(m);
      return feed->GetMixerNumber() == m;
    }));
    EXPECT_TRUE(build.Edit((L"Add fader channel \"Ch " + suffix + L"\"").c_str(), [&] {
      IMPProject* project = build.Project();
      auto* channel =
          MixerZeroAppend<Mpd_ns::TFaderCh>(project, MixerZeroAudio(project)->GetFaderChannels());
      if (!channel || !channel->SetLabel(L"Ch " + suffix)) return false;
      channel->SetMixerNumber(m);
      return channel->GetMixerNumber() == m;
    }));
    EXPECT_TRUE(build.Edit((L"Add a snapshot loadable to mixer " + suffix).c_str(), [&] {
      IMPProject* project = build.Project();
      auto* snapshot = MixerZeroAppend<Mpd_ns::TMixerSnapshot>(
          project, MixerZeroDevice(project)->GetMixerSnapshots());
      return snapshot &&
             snapshot->SetPropertyUInt32(L"LoadableTo", 1u << m) == Bo_ns::PROP_SET_CHANGED;
    }));
    EXPECT_TRUE(build.Edit((L"Add a snapshot channel map for channel 3 in mixer " + suffix).c_str(), [&] {
      IMPProject* project = build.Project();
      auto* map = MixerZeroAppend<Mpd_ns::TMixerSnapshotChannel>(
          project, MixerZeroDevice(project)->GetSnapshotChannels());
      if (!map) return false;
      map->SetChannel(3, m);
      return map->GetChannelMap().Size() > m && map->GetChannelMap()[m] == 3;
    }));
    EXPECT_TRUE(build.Edit((L"Add PGM rule \"Rule " + suffix + L"\"").c_str(), [&] {
      IMPProject* project = build.Project();
      Mpd_ns::IVirtualMixer* mixer = MixerZeroDevice(project)->GetVirtualMixer(m);
      auto* rule = mixer ? MixerZeroAppend<Mpd_ns::TPGMRoutingRule>(project, mixer->GetPGMRules())
                         : nullptr;
      return rule && rule->SetLabel(L"Rule " + suffix) &&
             rule->SetDenyMask(std::uint64_t{1} << (40 + m)) && rule->GetMixerNumber() == m &&
             MixerZeroItemID(rule) >= 1 && MixerZeroItemID(rule) <= 20;
    }));
  }

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = MixerZeroRecord(project, true);
  EXPECT_EQ(Platform::ToUtf8(record),
            "mixers 2\n"
            // The buses each mixer is made with.
            "bus '' mixer 0 type 2\n"
            "bus '' mixer 0 type 0\n"
            "bus '' mixer 0 type 0\n"
            "bus '' mixer 1 type 2\n"
            "bus '' mixer 1 type 0\n"
            "bus '' mixer 1 type 0\n"
            "bus 'Bus 0' mixer 0 type 0\n"
            "bus 'Bus 1' mixer 1 type 0\n"
            "feed 'Feed 0' mixer 0 type 3\n"
            "feed 'Feed 1' mixer 1 type 3\n"
            "channel 'Ch 0' mixer 0\n"
            "channel 'Ch 1' mixer 1\n"
            "snapshot loadable to 1\n"
            "snapshot loadable to 2\n"
            // A channel given its mixer takes its place in a map of the device's list first.
            "map of 2: 1 0\n"
            "map of 2: 3 0\n"
            "map of 2: 0 2\n"
            "map of 2: 0 3\n"
            "rule 'Rule 0' in list 0 mask 10000000000 mixer 0 id 1\n"
            "rule 'Rule 1' in list 1 mask 20000000000 mixer 1 id 1\n");

  // The three binary forms and XML keep the block IDs, the JSON form none.
  for (int format = 0; format < 5; ++format) {
    SCOPED_TRACE(format);
    std::unique_ptr<Mpd_ns::TMPProject> read = MixerZeroThrough(app, project, format);
    const bool blockIDs = format != 4;
    EXPECT_EQ(Platform::ToUtf8(MixerZeroRecord(read.get(), false)),
              Platform::ToUtf8(MixerZeroRecord(project, false)));
    if (blockIDs) {
      // Read on its own, the project resolves its mixer references as an opened one does (the
      // global palettes and settings that the open adds it lacks).
      for (const std::wstring& line : QrbTest::ValidationFindings(read->AsMPO()->AsBO()))
        EXPECT_TRUE(line.find(L"MIXERID") == std::wstring::npos &&
                    line.find(L"LOADABLETO") == std::wstring::npos)
            << Platform::ToUtf8(line);
    }
  }
  app.ExpectTheSameAfterSaveAndOpen(*manager, "MixerZero", [](IMPProject* opened, bool blockIDs) {
    return MixerZeroRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

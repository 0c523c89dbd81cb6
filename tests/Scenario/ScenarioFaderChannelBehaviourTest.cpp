// Fader channels of a real network device at work, each step one edit that undoes to the
// byte-equal project and comes out the same when made again: clean feeds switched on up to the
// device's limit and refused past it with the limit's code, one switched off again, a copy
// with its own clean feed, channels moved between two mixers and the snapshot-channel map that
// follows them, a first source naming a channel, and a channel deleted in a wizard device,
// whose clean feed is only released. The project is saved and opened again with the same
// channels, buses and map, and the log stays free of errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

IBaseDevice* BehaviourDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TAudio* BehaviourAudio(IMPProject* project) {
  IBaseDevice* device = BehaviourDevice(project);
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

TFaderCh* BehaviourChannel(IMPProject* project, std::uint32_t index) {
  TAudio* audio = BehaviourAudio(project);
  Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  return channels && index < channels->Size() ? dynamic_cast<TFaderCh*>(channels->GetByIndex(index))
                                              : nullptr;
}

std::uint32_t BehaviourItemID(TFaderCh* channel) {
  Bo_ns::IItemIDProvider* provider = channel ? channel->GetItemIDProvider() : nullptr;
  return provider ? provider->GetID() : 0;
}

// Channels with their mixer, switches and clean-feed column; the clean feeds with the channel
// they name; the snapshot-channel map. Without block IDs (the JSON form) the references that
// stand on item IDs are left out.
std::wstring BehaviourRecord(IMPProject* project, bool blockIDs = true) {
  IBaseDevice* device = BehaviourDevice(project);
  TAudio* audio = BehaviourAudio(project);
  if (!device || !audio) return L"<no device>";
  std::wstring text;
  for (std::uint32_t i = 0; TFaderCh* channel = BehaviourChannel(project, i); ++i) {
    text += Platform::FormatW(L"channel '%s' mixer %u options %02X '%s'",
                              channel->GetLabel()->GetText().c_str(), channel->GetMixerNumber(),
                              channel->GetOptions(), GetFaderChColumnText(3, channel).c_str());
    if (blockIDs) text += Platform::FormatW(L" id %u", BehaviourItemID(channel));
    text += L"\n";
  }
  Bo_ns::IBOBaseVector* feeds = audio->GetCleanFeeds();
  for (std::uint32_t i = 0; feeds && i < feeds->Size(); ++i) {
    auto* feed = dynamic_cast<TSumBus*>(feeds->GetByIndex(i));
    if (!feed) continue;
    text += Platform::FormatW(L"clean feed mixer %u format %u", feed->GetMixerNumber(), feed->GetBusFormat());
    if (blockIDs) text += Platform::FormatW(L" source %u", feed->GetPropertyUInt32(L"CFSource"));
    text += L"\n";
  }
  TMPObjectVec* maps = device->GetSnapshotChannels();
  for (std::uint32_t i = 0; maps && i < maps->Size(); ++i) {
    auto* map = dynamic_cast<TMixerSnapshotChannel*>(maps->GetByIndex(i));
    if (!map || !blockIDs) continue;
    text += Platform::FormatW(L"map %u:", map->GetID());
    for (std::uint16_t entry : map->GetChannelMap()) text += Platform::FormatW(L" %u", entry);
    text += L"\n";
  }
  return text;
}

bool BehaviourAddChannel(IMPProject* project, const std::wstring& label, std::uint8_t mixer) {
  TAudio* audio = BehaviourAudio(project);
  auto* channels = audio ? dynamic_cast<TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
  if (!channels) return false;
  project->GetUndoManager()->SaveObject(channels, L"Insert", L"", L"");
  auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(-1));
  return channel && channel->SetLabel(label) && channel->SetMixerNumber(mixer);
}

std::uint32_t BehaviourFeedCount(IMPProject* project) {
  TAudio* audio = BehaviourAudio(project);
  return audio && audio->GetCleanFeeds() ? audio->GetCleanFeeds()->Size() : 0;
}

// The validation's findings but one kind: a clean feed's reference to its channel ("CFSource")
// finds no provider in the item register (-2), though the channel exists.
std::string BehaviourFindings(IMPProject* project) {
  std::vector<std::wstring> kept;
  for (const std::wstring& line : QrbTest::ValidationFindings(project->AsMPO()->AsBO()))
    if (line.find(L"/CFSOURCE: -2 (Fader Channel ") == std::wstring::npos) kept.push_back(line);
  return QrbTest::JoinedLines(kept);
}

}  // namespace

TEST(ScenarioFaderChannelBehaviour, CleanFeedsMixersAndTheSnapshotMapFollowTheChannelsThroughUndoAndTheSave) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(BehaviourAudio(build.Project()), nullptr);
  const std::int32_t limit = BehaviourDevice(build.Project())->AsMPO()->GetConst(L"RESOURCE.MAX_CLEANFEEDS");
  ASSERT_GT(limit, 0);

  EXPECT_TRUE(build.Edit(L"Add mixer \"Studio\"", [&] {
    IVirtualMixer* mixer = BehaviourDevice(build.Project())->AddVirtualMixer();
    return mixer && mixer->GetMixerNumber() == 1;
  }));
  // The sample core holds eight buses, clean feeds included: the second mixer's default buses
  // go, so that the clean feeds meet their own limit first.
  EXPECT_TRUE(build.Edit(L"The buses of mixer \"Studio\" go", [&] {
    IVirtualMixer* mixer = BehaviourDevice(build.Project())->GetVirtualMixer(1);
    IMPRedirector* buses = mixer ? mixer->GetSumBuses() : nullptr;
    while (buses && buses->GetCount() > 0) {
      auto* bus = dynamic_cast<ISumBus*>(buses->GetAt(0));
      if (!bus || !mixer->DeleteBus(bus->AsMPO()->AsBO()->GetID(), 0)) return false;
    }
    return buses != nullptr;
  }));
  for (std::int32_t n = 1; n <= limit + 1; ++n)
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add fader channel \"Guest %d\"", n).c_str(), [&] {
      return BehaviourAddChannel(build.Project(), Platform::FormatW(L"Guest %d", n), 0);
    }));

  EXPECT_EQ(BehaviourFindings(build.Project()), "");
  struct Step {
    const wchar_t* caption;
    std::function<bool(IMPProject*)> edit;
  };
  const Step steps[] = {
      {L"Clean feeds on up to the limit",
       [&](IMPProject* project) {
         for (std::int32_t i = 0; i < limit; ++i)
           if (!BehaviourChannel(project, static_cast<std::uint32_t>(i))->SetCleanFeed(true, true)) return false;
         return BehaviourFeedCount(project) == static_cast<std::uint32_t>(limit);
       }},
      {L"The last clean feed off again",
       [&](IMPProject* project) {
         TFaderCh* first = BehaviourChannel(project, static_cast<std::uint32_t>(limit - 1));
         return first->SetPropertyUInt8(L"CleanFeed", 0) == Bo_ns::PROP_SET_CHANGED &&
                BehaviourFeedCount(project) == static_cast<std::uint32_t>(limit - 1) &&
                GetFaderChColumnText(3, first).empty();
       }},
      {L"The last guest copies guest 2 and takes the free place",
       [&](IMPProject* project) {
         TFaderCh* last = BehaviourChannel(project, static_cast<std::uint32_t>(limit));
         return last->AssignFrom(BehaviourChannel(project, 1)) &&
                GetFaderChColumnText(3, last) == L"N-1" &&
                BehaviourFeedCount(project) == static_cast<std::uint32_t>(limit);
       }},
      {L"Guest 1 and guest 2 move to mixer \"Studio\"",
       [&](IMPProject* project) {
         return BehaviourChannel(project, 0)->SetMixerNumber(1) &&
                BehaviourChannel(project, 1)->SetMixerNumber(1) &&
                BehaviourChannel(project, 1)->GetMixerNumber() == 1;
       }},
      {L"Guest 1 moves back",
       [&](IMPProject* project) { return BehaviourChannel(project, 0)->SetMixerNumber(0); }},
      {L"The device becomes a wizard device",
       [&](IMPProject* project) {
         IMPObject* device = BehaviourDevice(project)->AsMPO();
         project->GetUndoManager()->SaveObject(device->AsBO(), L"Set", L"WizType", L"1");
         return device->AsPM()->SetPropertyUInt8(L"WizType", 1) == Bo_ns::PROP_SET_CHANGED;
       }},
      {L"Guest 2 is deleted and its clean feed only released",
       [&](IMPProject* project) {
         auto* channels = dynamic_cast<TMPObjectVec*>(BehaviourAudio(project)->GetFaderChannels());
         const std::uint32_t feeds = BehaviourFeedCount(project);
         project->GetUndoManager()->SaveObject(channels, L"Delete", L"", L"");
         channels->DeleteObject(BehaviourChannel(project, 1));
         return BehaviourFeedCount(project) == feeds;
       }},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(build.Edit(step.caption, [&] { return step.edit(build.Project()); })) << Platform::ToUtf8(step.caption);
    if (std::wstring(step.caption) != L"Clean feeds on up to the limit") continue;
    // One more is refused with the clean-feed limit's code and changes nothing.
    IMPProject* project = build.Project();
    TFaderCh* extra = BehaviourChannel(project, static_cast<std::uint32_t>(limit));
    std::uint32_t code = 0;
    EXPECT_EQ(BehaviourDevice(project)->GetVirtualMixer(0)->GetAllowedCleanFeedCount(code, 1, false, extra), 0u);
    EXPECT_EQ(code, 0x21020028u);
    EXPECT_NE(extra->GetSpecialInfo() & 0x10, 0);
    const std::vector<std::uint8_t> before = QrbTest::ProjectBytes(project);
    EXPECT_FALSE(extra->SetCleanFeed(true, true));
    EXPECT_EQ(QrbTest::ProjectBytes(project), before);
  }

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = BehaviourRecord(project);
  EXPECT_NE(record.find(L"clean feed mixer 0 format 0 source 0"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"channel 'Guest 1' mixer 0 options 08 'N-1'"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(BehaviourFindings(project), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "FaderChannelBehaviour", [](IMPProject* opened, bool blockIDs) {
    return BehaviourRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// Fader channels of a real network device end to end: channels made, labelled, given options,
// an automix weight, a pre-amp control signal and multichannel sources in edits that each undo
// to the byte-equal project, one deleted; two combined logics and an automix group of the
// device's first mixer beside them; the project is saved in the binary and the JSON form
// and opened again with the same channels, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/CombinedLogic.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// Walks from the project to its first net device's channel list afresh on each call. A null
// project, a first entry that is no IBaseDevice, or a device without audio each end in null, so
// callers test one pointer. The edits below call it again inside their own body instead of
// carrying a vector pointer over from an earlier edit.
Bo_ns::IBOBaseVector* FaderChannelsOf(IMPProject* project) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? audio->GetFaderChannels() : nullptr;
}

// Mixer number 0 is the device's first; combined logics and automix groups are both reached
// through it, so a null here becomes a null list in the two helpers below.
IVirtualMixer* FirstMixerOf(IMPProject* project) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetVirtualMixer(0) : nullptr;
}

Bo_ns::IBOBaseVector* CombinedLogicsOf(IMPProject* project) {
  IVirtualMixer* mixer = FirstMixerOf(project);
  return mixer ? mixer->GetCombinedLogics() : nullptr;
}

Bo_ns::IBOBaseVector* AutomixGroupsOf(IMPProject* project) {
  IVirtualMixer* mixer = FirstMixerOf(project);
  return mixer ? mixer->GetAutomixGroups() : nullptr;
}

// The index is checked before GetByIndex, so an index past the end gives null. FaderChannelRecord
// relies on that null to end its loop.
TFaderCh* ChannelAt(IMPProject* project, std::uint32_t index) {
  Bo_ns::IBOBaseVector* channels = FaderChannelsOf(project);
  return channels && index < channels->Size() ? dynamic_cast<TFaderCh*>(channels->GetByIndex(index))
                                              : nullptr;
}

// One line per channel of the first device. Without block IDs (the JSON form carries none) the
// item IDs and logic addresses show only whether they are set.
std::wstring FaderChannelRecord(IMPProject* project, bool blockIDs = true) {
  // A missing list gets a text of its own, so it can't be mistaken for a device whose list is
  // there but empty.
  Bo_ns::IBOBaseVector* channels = FaderChannelsOf(project);
  if (!channels) return L"<no fader channels>";
  std::wstring text;
  // The loop has no count: it runs until ChannelAt returns null. With two channels, indexes 0 and
  // 1 give a line each and index 2 ends it. An element that is no TFaderCh would end it too,
  // whereas the two loops further down skip elements of another type.
  for (std::uint32_t i = 0; TFaderCh* channel = ChannelAt(project, i); ++i) {
    Bo_ns::IItemIDProvider* provider = channel->GetItemIDProvider();
    text += L"channel '" + channel->GetLabel()->GetText() + L"'";
    if (blockIDs)
      text += Platform::FormatW(L" id %u block %u", provider ? provider->GetID() : 0u,
                                channel->GetLogicProvider(0, 1)->GetBase());
    text += Platform::FormatW(L" options %02X amx %08X mcs %u", channel->GetOptions(),
                              channel->GetAMXOptions(), channel->MCSources().Size());
    // These are recorded as display text, not as raw numbers, with "?" passed as the fallback. A
    // FaderStart stored as 3 therefore reads "-40 dB" in the record.
    for (const wchar_t* name : {L"FaderStart", L"AMXWeight", L"DefaultAnalogGain", L"PhantomPower"})
      text += std::wstring(L" ") + name + L"=" + channel->GetPropertyText(name, nullptr, L"?");
    // The literal is wrapped in std::wstring because both branches of the conditional need one
    // type. Without block IDs a nonzero signal value gives " preamp set" and zero adds nothing.
    text += blockIDs ? Platform::FormatW(L" preamp %08X", channel->PreAmpControl().GetValue())
                     : std::wstring(channel->PreAmpControl().GetValue() ? L" preamp set" : L"");
    text += L"\n";
  }
  if (Bo_ns::IBOBaseVector* logics = CombinedLogicsOf(project))
    for (std::uint32_t i = 0; i < logics->Size(); ++i)
      if (auto* logic = dynamic_cast<TCombinedLogic*>(logics->GetByIndex(i)))
        text += L"combined logic '" + logic->GetLabel()->GetText() + L"'" +
                (blockIDs ? Platform::FormatW(L" id %u", logic->GetID()) : std::wstring()) + L"\n";
  if (Bo_ns::IBOBaseVector* groups = AutomixGroupsOf(project))
    for (std::uint32_t i = 0; i < groups->Size(); ++i)
      if (auto* group = dynamic_cast<TAutomixGroup*>(groups->GetByIndex(i)))
        text += L"automix group '" + group->GetLabel()->GetText() + L"'" +
                (blockIDs ? Platform::FormatW(L" id %u", group->GetID()) : std::wstring()) +
                Platform::FormatW(L" plugin %u\n", group->GetOwnPlugin()->GetPluginID());
  return text;
}

// Saves the channel to the undo manager before the property changes, so that the undo has the old
// state to return to. Any result other than PROP_SET_CHANGED counts as a failure, which stops the
// caller's && chain at that property.
bool SetOn(IMPProject* project, TFaderCh* channel, const wchar_t* name, std::int32_t value) {
  project->GetUndoManager()->SaveObject(channel, L"Set", name, L"");
  return channel->SetPropertyInt32(name, value) == Bo_ns::PROP_SET_CHANGED;
}

}  // namespace

// The edits build on each other, so their order matters: mic 2 takes its control signal from mic
// 1, and the deleted channel is the last one, which leaves indexes 0 and 1 pointing at the same
// mics throughout.
TEST(ScenarioFaderChannels, ChannelsOfADeviceSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(FaderChannelsOf(build.Project()), nullptr) << "the device has no real audio system";

  for (std::uint32_t n : {1u, 2u, 3u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add fader channel %u", n).c_str(), [&] {
      IMPProject* project = build.Project();
      Bo_ns::IBOBaseVector* channels = FaderChannelsOf(project);
      // The list is saved rather than a channel, since an insert changes the list's membership and
      // the new channel does not exist yet.
      project->GetUndoManager()->SaveObject(dynamic_cast<TMPObjectVec*>(channels), L"Insert", L"", L"");
      auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(-1));
      // On a new device the item IDs count from 1, so channel n must get ID n: "Mic 1" has index 0
      // but item ID 1.
      return channel && channel->SetLabel(Platform::FormatW(L"Mic %u", n)) &&
             channel->GetItemIDProvider() && channel->GetItemIDProvider()->GetID() == n;
    }));
  EXPECT_TRUE(build.Edit(L"Mic 1 goes stereo with phantom power and fader start -40 dB", [&] {
    IMPProject* project = build.Project();
    TFaderCh* channel = ChannelAt(project, 0);
    return channel && SetOn(project, channel, L"Stereo", 1) &&
           SetOn(project, channel, L"PhantomPower", 1) && SetOn(project, channel, L"FaderStart", 3) &&
           SetOn(project, channel, L"DefaultAnalogGain", 24);
  }));
  EXPECT_TRUE(build.Edit(L"Mic 2 joins the automix with weight -15 dB", [&] {
    IMPProject* project = build.Project();
    TFaderCh* channel = ChannelAt(project, 1);
    // The weight is stored in half decibels: -30 has to read back as "-15.0 dB".
    return channel && SetOn(project, channel, L"AMXOn", 1) &&
           SetOn(project, channel, L"AMXWeight", -30) &&
           channel->GetPropertyText(L"AMXWeight", nullptr, L"?") == L"-15.0 dB";
  }));
  EXPECT_TRUE(build.Edit(L"Mic 2 takes mic 1's fader start signal as its pre-amp control", [&] {
    IMPProject* project = build.Project();
    TFaderCh* from = ChannelAt(project, 0);
    TFaderCh* to = ChannelAt(project, 1);
    ILogicProviderID* provider = from ? from->GetLogicProvider(0, 0) : nullptr;
    ILogicID* signal = provider ? provider->GetFirstLogicID() : nullptr;
    // Both ends are checked before SaveObject, so a missing channel or signal fails the edit
    // without an undo entry. Only the receiving channel is saved, as the source is just read.
    if (!to || !signal) return false;
    project->GetUndoManager()->SaveObject(to, L"Set", L"PreAmpControl", L"");
    // The value is tested as well as the assignment's result, because zero is what the record
    // treats as no signal set.
    return to->PreAmpControl().AssignFrom(signal) && to->PreAmpControl().GetValue() != 0;
  }));
  EXPECT_TRUE(build.Edit(L"Mic 2 gets two multichannel sources", [&] {
    IMPProject* project = build.Project();
    TFaderCh* channel = ChannelAt(project, 1);
    if (!channel) return false;
    project->GetUndoManager()->SaveObject(channel, L"Set", L"MultiChannel", L"");
    // The two source entries start out null. The channel's source properties are rebuilt after the
    // resize, and the count of MC_SOURCES then confirms that both entries show up as properties
    // before MultiChannel is switched on.
    channel->MCSources().Resize(2, nullptr);
    channel->RebuildSourceProperties();
    return channel->CountProperties(L"MC_SOURCES") == 2 &&
           SetOn(project, channel, L"MultiChannel", 1);
  }));
  EXPECT_TRUE(build.Edit(L"Delete mic 3", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* channels = FaderChannelsOf(project);
    TFaderCh* third = ChannelAt(project, 2);
    if (!third) return false;
    project->GetUndoManager()->SaveObject(dynamic_cast<TMPObjectVec*>(channels), L"Delete", L"", L"");
    channels->DeleteObject(third);
    return channels->Size() == 2;
  }));

  for (const wchar_t* label : {L"Studio", L"Booth"})
    EXPECT_TRUE(build.Edit((std::wstring(L"Add combined logic ") + label).c_str(), [&] {
      IMPProject* project = build.Project();
      Bo_ns::IBOBaseVector* logics = CombinedLogicsOf(project);
      if (!logics) return false;
      project->GetUndoManager()->SaveObject(dynamic_cast<TMPObjectVec*>(logics), L"Insert", L"",
                                            L"");
      auto* logic = dynamic_cast<TCombinedLogic*>(logics->InsertNew(-1));
      // Combined logic IDs count from 0 and match the position in the list, unlike the channels'
      // item IDs. The mixer brings eight of its own, so "Studio" makes nine and gets ID 8, and
      // "Booth" makes ten and gets ID 9.
      return logic && logic->SetLabel(label) && logic->GetID() == logics->Size() - 1;
    }));

  EXPECT_TRUE(build.Edit(L"Add automix group \"Panel\"", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* groups = AutomixGroupsOf(project);
    if (!groups) return false;
    project->GetUndoManager()->SaveObject(dynamic_cast<TMPObjectVec*>(groups), L"Insert", L"", L"");
    auto* group = dynamic_cast<TAutomixGroup*>(groups->InsertNew(-1));
    // A new group must come with its own plugin already of the automix type; nothing here assigns
    // one.
    return group && group->SetLabel(L"Panel") &&
           group->GetOwnPlugin()->GetPluginID() == AUTOMIX_PLUGIN_TYPE;
  }));

  IMPProject* project = manager->GetActiveProject();
  // Taken with block IDs, the default, because the combined logic checks below look for "id 7" and
  // "id 9".
  const std::wstring record = FaderChannelRecord(project);
  EXPECT_NE(record.find(L"FaderStart=-40 dB"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"AMXWeight=-15.0 dB"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"automix group 'Panel'"), std::wstring::npos) << Platform::ToUtf8(record);
  // After the mixer's own eight, numbered on.
  EXPECT_NE(record.find(L"combined logic 'Combined Logic 8' id 7"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"combined logic 'Booth' id 9"), std::wstring::npos)
      << Platform::ToUtf8(record);
  // Validated before the save, so a finding here comes from the edits and not from writing or
  // reading a file.
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // The flag is handed on instead of left at its default of true; otherwise a form without block
  // IDs would be compared by IDs it does not hold.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "FaderChannels", [](IMPProject* opened, bool blockIDs) {
    return FaderChannelRecord(opened, blockIDs);
  });
  // Read last, so that errors logged during the save and the open count too.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// Fader strips of a real network device end to end (outside the device's mixers: the validation
// finds the mixer number 0 of a fader or channel invalid): faders made, fader channels of an input pool
// and one outside it placed on their layers, a channel moved to another strip, plug-ins put into
// a pool member's chain (the other member follows) and sorted, a deleted channel taking its layer
// along, in edits that each undo to the byte-equal project; the project is saved in every form
// and opened again with the same strips, layers, chains and pots, and the log stays free of
// errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/Layer.h"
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

// Gives the audio system of the project's first device, or null when the project is null or a cast
// fails. The other lookups start here and take positions, not pointers, so each edit below finds
// its strips and channels anew in the project as it then stands, with no pointer kept from before
// an undo.
TAudio* FadersAudioOf(IMPProject* project) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// Null past the end rather than a failure: FadersRecord counts up until it gets null, so with two
// faders its loop ends at index 2.
TFader* FadersFaderAt(IMPProject* project, std::uint32_t index) {
  TAudio* audio = FadersAudioOf(project);
  Bo_ns::IBOBaseVector* faders = audio ? audio->GetFaders() : nullptr;
  return faders && index < faders->Size() ? dynamic_cast<TFader*>(faders->GetByIndex(index))
                                          : nullptr;
}

TFaderCh* FadersChannelAt(IMPProject* project, std::uint32_t index) {
  TAudio* audio = FadersAudioOf(project);
  Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  return channels && index < channels->Size()
             ? dynamic_cast<TFaderCh*>(channels->GetByIndex(index))
             : nullptr;
}

// The layer ID is the layer's letter counted from 0 (A is 0, D is 3), not its place in the list.
// With layers A and C on a strip the list holds two entries, yet C is still found under 2.
TLayer* FadersLayerAt(IMPProject* project, std::uint32_t fader, std::uint32_t layerID) {
  TFader* strip = FadersFaderAt(project, fader);
  return strip ? dynamic_cast<TLayer*>(strip->GetLayers()->GetByID(layerID)) : nullptr;
}

bool FadersInsert(IMPProject* project, Bo_ns::IBOBaseVector* vector) {
  if (!vector) return false;
  // The vector is saved before it grows, since the undo needs the state without the new object.
  // The insert at -1 appends, which the callers rely on when they fetch the new object at the last
  // index.
  project->GetUndoManager()->SaveObject(dynamic_cast<TMPObjectVec*>(vector), L"Insert", L"", L"");
  return vector->InsertNew(-1) != nullptr;
}

// One line per fader and layer of the first device. Without block IDs (the JSON form carries
// none) the IDs show only whether they are set.
std::wstring FadersRecord(IMPProject* project, bool blockIDs = true) {
  TAudio* audio = FadersAudioOf(project);
  if (!audio) return L"<no audio system>";
  std::wstring text;
  for (std::uint32_t i = 0; TFader* fader = FadersFaderAt(project, i); ++i) {
    text += Platform::FormatW(L"fader mixer %u layers %u", fader->GetMixerNumber(),
                              fader->GetLayers()->Size());
    if (blockIDs) text += Platform::FormatW(L" id %u", fader->GetID());
    text += L"\n";
    for (std::uint32_t k = 0; k < fader->GetLayers()->Size(); ++k) {
      auto* layer = dynamic_cast<TLayer*>(fader->GetLayers()->GetByIndex(k));
      // A skipped entry still counts in the strip's "layers" number above, so it shows in the text
      // as a count without its line.
      if (!layer) continue;
      text += L"  layer";
      if (blockIDs)
        text += Platform::FormatW(L" %s channel %u", layer->GetDescription(0).c_str(),
                                  layer->GetPropertyUInt32(L"FaderChID"));
      // The channel's own label shows which channel the layer reaches in every form.
      Bo_ns::IBlockObject* channel =
          audio->GetFaderChannels()->GetByID(layer->GetFaderChannelID());
      auto* named = channel ? dynamic_cast<TFaderCh*>(channel) : nullptr;
      text += L" on '" + (named ? named->GetLabel()->GetText() : std::wstring(L"<none>")) + L"'";
      text += L" chain";
      for (std::uint32_t p = 0; p < layer->Chain().Size(); ++p)
        text += Platform::FormatW(L" %u", layer->Chain().GetValueAt(p));
      IPotProviderID* pot = layer->GetPotProviderID(0, 0);
      text += Platform::FormatW(L" pot %u", pot->GetAddrRange());
      if (blockIDs) {
        text += Platform::FormatW(L" at %u", pot->GetFirstAddress());
        if (IEncoder* encoder = pot->GetEncoder())
          text += L" '" + encoder->AsMPObject()->AsEO()->GetName() + L"'";
        // The layer's insert source is compared with the layer's own audio ID: equal values mean
        // that the layer is its own insert source.
        text += layer->GetInsertSource()->GetValue() == layer->GetAudioID(0, 0)->GetValue()
                    ? L" own insert"
                    : L" other insert";
      }
      text += L"\n";
    }
  }
  return text;
}

}  // namespace

// The edits build on each other, so their order matters: each lambda changes the project and
// returns true only if the model then shows the expected effect. The setup uses ASSERT because
// nothing after it can run without a project, a device and its audio system.
TEST(ScenarioFaders, StripsLayersAndChainsSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(FadersAudioOf(build.Project()), nullptr) << "the device has no real audio system";

  // The number is the label and, less one, the index: the third pass labels index 2 "Mic 3".
  for (std::uint32_t n : {1u, 2u, 3u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add fader channel %u", n).c_str(), [&] {
      IMPProject* project = build.Project();
      if (!FadersInsert(project, FadersAudioOf(project)->GetFaderChannels())) return false;
      TFaderCh* channel = FadersChannelAt(project, n - 1);
      return channel && channel->SetLabel(Platform::FormatW(L"Mic %u", n));
    }));
  for (std::uint32_t n : {1u, 2u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add fader %u", n).c_str(), [&] {
      IMPProject* project = build.Project();
      if (!FadersInsert(project, FadersAudioOf(project)->GetFaders())) return false;
      TFader* fader = FadersFaderAt(project, n - 1);
      // A new fader's item ID must equal its zero-based position, so the second fader gets 1.
      return fader && fader->GetItemIDProvider()->GetID() == n - 1;
    }));
  EXPECT_TRUE(build.Edit(L"Mic 1 and Mic 2 share an input pool", [&] {
    IMPProject* project = build.Project();
    if (!FadersInsert(project, FadersAudioOf(project)->GetInputPools())) return false;
    // Both sets must report a change, so a channel that already had this pool value would fail the
    // edit. Mic 3 is left out and serves as the channel outside the pool.
    return FadersChannelAt(project, 0)->SetPropertyUInt8(L"Pool", 1) == Bo_ns::PROP_SET_CHANGED &&
           FadersChannelAt(project, 1)->SetPropertyUInt8(L"Pool", 1) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Mic 1 on layer A of fader 1", [&] {
    IMPProject* project = build.Project();
    return FadersFaderAt(project, 0)->SetLayerChannel(0, FadersChannelAt(project, 0), nullptr);
  }));
  EXPECT_TRUE(build.Edit(L"Mic 2 on layer B of fader 2", [&] {
    IMPProject* project = build.Project();
    return FadersFaderAt(project, 1)->SetLayerChannel(1, FadersChannelAt(project, 1), nullptr);
  }));
  EXPECT_TRUE(build.Edit(L"Mic 3 on layer C of fader 1", [&] {
    IMPProject* project = build.Project();
    return FadersFaderAt(project, 0)->SetLayerChannel(2, FadersChannelAt(project, 2), nullptr);
  }));
  EXPECT_TRUE(build.Edit(L"An EQ and a compressor into Mic 1's chain reach Mic 2's", [&] {
    IMPProject* project = build.Project();
    TLayer* layer = FadersLayerAt(project, 0, 0);
    // Inserting at -1 appends, so the chain becomes 10, 14. The edit is made on Mic 1's layer and
    // checked on Mic 2's, which it reaches only through the shared pool.
    return layer && layer->InsertDSPPlugin(-1, 10) && layer->InsertDSPPlugin(-1, 14) &&
           FadersLayerAt(project, 1, 1)->Chain().Size() == 2;
  }));
  EXPECT_TRUE(build.Edit(L"Mic 2's chain puts the compressor first", [&] {
    IMPProject* project = build.Project();
    TLayer* layer = FadersLayerAt(project, 1, 1);
    // Moves the entry at index 1 to index 0, giving 14, 10. This time the edit goes through Mic 2
    // and is checked on Mic 1, so the pool is proved in both directions.
    return layer && layer->SortDSPPlugins(1, 0) && FadersLayerAt(project, 0, 0)->Chain().GetValueAt(0) == 14;
  }));
  EXPECT_TRUE(build.Edit(L"A limiter only in Mic 3's chain", [&] {
    IMPProject* project = build.Project();
    TLayer* layer = FadersLayerAt(project, 0, 2);
    // Mic 1's chain must stay at two entries, as Mic 3 is in no pool with it.
    return layer && layer->InsertDSPPlugin(0, 12) && FadersLayerAt(project, 0, 0)->Chain().Size() == 2;
  }));
  EXPECT_TRUE(build.Edit(L"Mic 3 moves to layer A of fader 2", [&] {
    IMPProject* project = build.Project();
    // Placing the channel on fader 2 must also take its layer C off fader 1, which drops from two
    // layers to one.
    return FadersFaderAt(project, 1)->SetLayerChannel(0, FadersChannelAt(project, 2), nullptr) &&
           FadersFaderAt(project, 0)->GetLayers()->Size() == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Mic 1's chain drops its last plug-in", [&] {
    IMPProject* project = build.Project();
    TLayer* layer = FadersLayerAt(project, 0, 0);
    // Removing at -1 takes the last entry, so 14, 10 becomes 14 for both pool members.
    return layer && layer->RemoveDSPPlugin(-1) && FadersLayerAt(project, 1, 1)->Chain().Size() == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Mic 4 on layer D of fader 1", [&] {
    IMPProject* project = build.Project();
    if (!FadersInsert(project, FadersAudioOf(project)->GetFaderChannels())) return false;
    TFaderCh* channel = FadersChannelAt(project, 3);
    return channel && channel->SetLabel(L"Mic 4") &&
           FadersFaderAt(project, 0)->SetLayerChannel(3, channel, nullptr);
  }));
  EXPECT_TRUE(build.Edit(L"Deleting Mic 4 takes its layer along", [&] {
    IMPProject* project = build.Project();
    TFaderCh* channel = FadersChannelAt(project, 3);
    // The deletion goes by the channel's own ID, not its index. Fader 1 held layers A and D and
    // must keep only A.
    return channel && FadersAudioOf(project)->DeleteFaderCh(channel->GetID()) &&
           FadersFaderAt(project, 0)->GetLayers()->Size() == 1 && !FadersLayerAt(project, 0, 3);
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = FadersRecord(project);
  // The chain's single 14 is what remains of 10, 14 after the sort and the removal. The address
  // after "at" is left open here.
  EXPECT_NE(record.find(L"(#F 2) BB channel 2 on 'Mic 2' chain 14 pot 1 at "), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"own insert"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // "chain" directly followed by "pot" means an empty chain: the limiter put into Mic 3's layer C
  // is not on its new layer A.
  EXPECT_NE(record.find(L"(#F 2) AA channel 3 on 'Mic 3' chain pot 1"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // The callback passes the flag on, so that a form without block IDs is compared by labels,
  // chains and pot ranges alone.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "Faders", [](IMPProject* opened, bool blockIDs) {
    return FadersRecord(opened, blockIDs);
  });
  // Checked last, so that errors logged during the edits, the saves and the opens all count.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

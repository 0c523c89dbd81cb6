// The program's mixer over desks of invented parts: the fader strips dealt to the fader units of
// its consoles ("PFader"), the copy from a neighbour on a hub, fader insertion and removal,
// consoles, layers and fader channels; and the same dealing on the sample's own console.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "support/MixerConsoleScope.h"
#include "support/SampleNetDevice.h"

namespace {

using Mpd_ns::IFader;
using Mpd_ns::TIOUnit;
using Mpd_ns::TVirtualMixer;
using QrbTest::MixerConsoleScope;

// PFader is read as one byte holding the block ID of the first fader a unit shows, which is why
// the tests compare it with FaderAt. The hub test shows two values set apart from IDs: a wing's
// 0xFE before any deal and 0xFF for none.
std::uint8_t PFaderOf(TIOUnit* unit) { return unit->GetPropertyUInt8(L"PFader"); }

// The fader at a view position of the mixer, and its block ID.
Bo_ns::IBlockObject* FaderBlockAt(TVirtualMixer* mixer, std::uint32_t position) {
  auto* view = dynamic_cast<Mpd_ns::TMPObjRedir*>(mixer->GetFaders());
  return view ? view->GetByIndex(position) : nullptr;
}

// The ID is cut to eight bits so that it compares directly with PFader. A position without a fader
// answers 0xFF.
std::uint8_t FaderAt(TVirtualMixer* mixer, std::uint32_t position) {
  Bo_ns::IBlockObject* fader = FaderBlockAt(mixer, position);
  return fader ? static_cast<std::uint8_t>(fader->GetID()) : 0xFF;
}

TEST(MixerPhysicalFaders, FaderBlocksAreDealtToTheFaderUnitsOfTheMixersConsoles) {
  struct Case {
    const char* what;
    std::uint32_t faders;
    bool excludeFirst;
    // The fader positions the two units show, -1 for none.
    std::int32_t first;
    std::int32_t second;
  };
  // Positions count the mixer's faders from 0. With 16 faders the first unit takes 0 to 7 and the
  // second starts at 8; with 8 the first unit uses them all and the second keeps its earlier
  // value.
  const Case cases[] = {
      {"16 faders over two 8-fader units", 16, false, 0, 8},
      {"8 faders reach the first unit only", 8, false, 0, -1},
      // The excluded unit keeps what it had.
      {"an excluded unit moves the others up", 16, true, 0, 0},
  };
  for (const Case& c : cases) {
    MixerConsoleScope s;
    TVirtualMixer* mixer = s.Mixer(0);
    ASSERT_NE(mixer, nullptr);
    TIOUnit* desk = s.Add(10, QrbTest::kDeskPart, 0);
    TIOUnit* a = s.Mount(desk, 1, 11, QrbTest::kFader8Part);
    TIOUnit* b = s.Mount(desk, 2, 12, QrbTest::kFader8Part);
    ASSERT_TRUE(a->HasFader());
    // Read before any fader exists: a unit the deal does not reach must still hold this value, so
    // a row with -1 compares with it and not with a fixed number.
    const std::uint8_t unset = PFaderOf(b);
    // A fader unit of another mixer's console.
    s.Mixer(1);
    TIOUnit* otherDesk = s.Add(20, QrbTest::kDeskPart, 1);
    TIOUnit* other = s.Mount(otherDesk, 1, 21, QrbTest::kFader8Part);
    // 77 is a marker set before the deal. Had the deal for mixer 0 reached this unit, the marker
    // would be overwritten with a fader ID or a value for none.
    ASSERT_EQ(other->SetPropertyUInt8(L"PFader", 77), 1);
    ASSERT_NE(mixer->InsertFaders(c.faders), nullptr) << c.what;
    ASSERT_EQ(mixer->GetFaders()->GetCount(), static_cast<std::int32_t>(c.faders));
    // InsertFaders has already dealt once, so the units stand at positions 0 and 8. This second
    // deal passes over the first unit, which keeps 0, and starts the other at 0 as well: both then
    // show the same first fader.
    if (c.excludeFirst) mixer->RecalcPhysicalFaders(a->AsMPO());
    auto expected = [&](std::int32_t position) {
      return position < 0 ? unset : FaderAt(mixer, static_cast<std::uint32_t>(position));
    };
    EXPECT_EQ(PFaderOf(a), expected(c.first)) << c.what;
    EXPECT_EQ(PFaderOf(b), expected(c.second)) << c.what;
    EXPECT_EQ(PFaderOf(other), 77) << c.what << ": another mixer's console is untouched";
  }
}

TEST(MixerPhysicalFaders, AUnitOnAHubCopiesTheUnitTwoPortsBackOrGetsNone) {
  for (const bool neighbour : {true, false}) {
    MixerConsoleScope s;
    TVirtualMixer* mixer = s.Mixer(0);
    TIOUnit* desk = s.Add(10, QrbTest::kDeskPart, 0);
    TIOUnit* hub = s.Mount(desk, 1, 11, QrbTest::kHubPart6);
    TIOUnit* fader = neighbour ? s.Mount(hub, 3, 12, QrbTest::kFader8Part) : nullptr;
    // The port matters: the wing sits on port 5 and its DiffPFaderAssoc is 2, so it looks to port
    // 5 - 2 = 3, where the fader unit is mounted in the first round.
    TIOUnit* wing = s.Mount(hub, 5, 13, QrbTest::kWingPart);
    ASSERT_EQ(wing->GetPropertyInt32(L"DiffPFaderAssoc"), 2);
    // The wing starts at 0xFE, so the 0xFF expected without a neighbour proves that the deal wrote
    // to it and did not just leave it alone.
    ASSERT_EQ(PFaderOf(wing), 0xFE);
    mixer->InsertFaders(8);
    if (fader) {
      EXPECT_EQ(PFaderOf(fader), FaderAt(mixer, 0));
      EXPECT_EQ(PFaderOf(wing), PFaderOf(fader)) << "the copy from port 3 of the hub";
    } else {
      EXPECT_EQ(PFaderOf(wing), 0xFF) << "nothing on port 3";
    }
  }
}

TEST(MixerFaders, InsertingAndDeletingFadersRecordTheirStepsAndAnswerTheCount) {
  MixerConsoleScope s;
  TVirtualMixer* mixer = s.Mixer(0);
  TIOUnit* desk = s.Add(10, QrbTest::kDeskPart, 0);
  TIOUnit* unit = s.Mount(desk, 1, 11, QrbTest::kFader8Part);

  // Inserting no faders answers null and leaves the count at 0, yet still records a step. The
  // label found is the one InsertFaders gives, not the "None" passed to EndEdit.
  s.Undo()->BeginEdit();
  EXPECT_EQ(mixer->InsertFaders(0), nullptr);
  s.Undo()->EndEdit(L"None");
  EXPECT_EQ(s.LastStepLabels(), std::vector<std::wstring>{L"Insert Faders"});
  EXPECT_EQ(mixer->GetFaders()->GetCount(), 0);

  struct Case {
    std::uint32_t faders;
    std::int32_t answer;
    bool deletes;
  };
  // Both rounds work on the same mixer, so the fader counts must rise: the first round leaves 6 in
  // place and the second adds 10 - 6 = 4. A smaller count would make the unsigned difference wrap.
  for (const Case c : {Case{6, 6, false}, Case{10, 2, true}}) {
    mixer->InsertFaders(c.faders - static_cast<std::uint32_t>(mixer->GetFaders()->GetCount()));
    ASSERT_EQ(mixer->GetFaders()->GetCount(), static_cast<std::int32_t>(c.faders));
    const std::uint8_t firstFader = FaderAt(mixer, 0);
    s.Undo()->BeginEdit();
    // The unit has eight faders, and the answer is the count left over. With 6 there are too few
    // to take, so all 6 stay; with 10 the answer is 10 - 8 = 2.
    EXPECT_EQ(mixer->DeleteFaders(unit), c.answer) << c.faders;
    s.Undo()->EndEdit(L"Delete");
    EXPECT_EQ(mixer->GetFaders()->GetCount(), c.answer) << c.faders;
    if (c.deletes) {
      EXPECT_EQ(s.LastStepLabels(), std::vector<std::wstring>{L"Delete Faders"});
      // The first fader stays: the last eight went.
      EXPECT_EQ(FaderAt(mixer, 0), firstFader);
      // The undo comes after the checks on the shortened list, because it brings the eight faders
      // back and the count returns to 10.
      s.Undo()->Undo();
      EXPECT_EQ(mixer->GetFaders()->GetCount(), 10);
    }
  }
}

TEST(MixerConsoles, ANewConsoleIsNumberedAmongAllConsolesAndDeletingOneGoesThroughItsUnit) {
  MixerConsoleScope s;
  TVirtualMixer* first = s.Mixer(0);
  TVirtualMixer* second = s.Mixer(1);
  s.Add(10, QrbTest::kDeskPart, 0);
  s.Add(20, QrbTest::kDeskPart, 1);
  // The device's constant names no console part: the fixture names the desk.
  s.device->overrides[L"PARTTYPE.PT_CONSOLE_DUMMY"] = static_cast<std::int32_t>(QrbTest::kDeskPart);
  Mpd_ns::IConsoleNet* console = second->InsertConsole();
  ASSERT_NE(console, nullptr);
  Mpd_ns::IIOUnit* unit = console->GetConsoleUnit();
  ASSERT_NE(unit, nullptr);
  // The two desks added above belong to different mixers but both count, so the new console is 3
  // although it is only the second one of its own mixer.
  EXPECT_EQ(unit->GetLabelText(), L"Console 3") << "third console of the device";
  EXPECT_EQ(unit->AsVirtualMixerChild()->GetMixerNumber(), 1);
  EXPECT_EQ(console->AsVirtualMixerChild()->GetMixerNumber(), 1);
  EXPECT_EQ(second->GetConsoleNets()->GetCount(), 2);
  EXPECT_EQ(first->GetConsoleNets()->GetCount(), 1);

  const std::uint32_t before = s.units->Size();
  s.Undo()->BeginEdit();
  // The argument is a place within this mixer's own consoles: 0 is the desk added above, 1 the
  // console just inserted. One unit fewer on the device shows that the console's unit went with
  // it.
  second->DeleteConsole(1);
  s.Undo()->EndEdit(L"Delete console");
  EXPECT_EQ(s.units->Size(), before - 1);
  EXPECT_EQ(second->GetConsoleNets()->GetCount(), 1);
  EXPECT_EQ(s.LastStepLabels().front(), L"Delete ConsoleNet");
  // No console at that place: nothing goes.
  second->DeleteConsole(5);
  EXPECT_EQ(s.units->Size(), before - 1);
}

TEST(MixerLayers, LayerIndexesCountAllLayersAndTheLimitDefaultsToFour) {
  MixerConsoleScope s;
  TVirtualMixer* mixer = s.Mixer(0);
  mixer->InsertFaders(3);
  std::vector<IFader*> faders;
  for (std::int32_t i = 0; i < 3; ++i)
    faders.push_back(dynamic_cast<IFader*>(FaderBlockAt(mixer, static_cast<std::uint32_t>(i))));
  // Two, three and five layers; channels on layers 0 and 4 of the third fader.
  const std::uint32_t sizes[] = {2, 3, 5};
  // Layer IDs start again at 0 in each fader, so an ID alone does not identify a layer of the
  // mixer. The running index checked below does.
  for (std::size_t f = 0; f < 3; ++f)
    for (std::uint32_t j = 0; j < sizes[f]; ++j) {
      Bo_ns::IBlockObject* layer = faders[f]->GetLayers()->InsertNew(-1);
      ASSERT_NE(layer, nullptr);
      layer->SetID(j, 0);
    }
  auto* second = dynamic_cast<Mpd_ns::ILayer*>(faders[2]->GetLayers()->GetByIndex(1));
  ASSERT_NE(second, nullptr);
  // The layers of the faders before it come first: 2 + 3 = 5, plus place 1 in the third fader,
  // gives 6. The total is 2 + 3 + 5 = 10.
  EXPECT_EQ(mixer->GetLayerIndex(second), 6);
  EXPECT_EQ(mixer->GetLayerIndex(nullptr), 10) << "no layer: the total";

  Bo_ns::TObjectsList list;
  EXPECT_EQ(mixer->FillLayerList(&list), 10u);
  // An entry carries both numbers: the sub-value is the running index over the whole mixer, 6, and
  // the value is the layer's ID within its fader, 1.
  EXPECT_EQ(list.GetItem(6).GetSubValue(), 6);
  EXPECT_EQ(list.GetItem(6).GetValue(), 1);

  // Without "RESOURCE.MAX_DEVICE_FADER_LAYERS" only layer IDs 0 to 3 count.
  Mpd_ns::TConstants::Instance().SetLines(std::vector<std::wstring>());
  EXPECT_EQ(mixer->GetMaxFaderLayers(), 4);
  Mpd_ns::IFaderCh* a = mixer->InsertFaderChannel(-1);
  Mpd_ns::IFaderCh* b = mixer->InsertFaderChannel(-1);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(faders[2]->SetLayerChannel(0, a, nullptr));
  ASSERT_TRUE(faders[2]->SetLayerChannel(4, b, nullptr));
  // Two layers have a channel, but ID 4 is not below the limit of 4, so only layer 0 counts.
  EXPECT_EQ(mixer->CountUsedFaderLayers(), 1u);
  std::uint8_t layerID = 0;
  EXPECT_EQ(mixer->GetUsedFaderLayer(0, layerID), faders[2]);
  EXPECT_EQ(layerID, 0);
  EXPECT_EQ(mixer->GetUsedFaderLayer(1, layerID), nullptr);
  EXPECT_EQ(layerID, 4) << "not found: the reference holds the limit";
  // A limit of 5 admits layer ID 4, and the second channel counts at once. The device's override
  // works even while the constants' text is empty.
  s.device->overrides[L"RESOURCE.MAX_DEVICE_FADER_LAYERS"] = 5;
  EXPECT_EQ(mixer->CountUsedFaderLayers(), 2u);
  // The constants are one instance shared by the whole test program, so the built-in text has to
  // go back or later tests would run on empty constants.
  Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
}

TEST(MixerFaderChannels, ANewChannelJoinsPoolOneOrNoPoolWherePoolsExist) {
  MixerConsoleScope s;
  TVirtualMixer* mixer = s.Mixer(0);
  Mpd_ns::IAudio* audio = mixer->GetAudioSystem();
  ASSERT_NE(audio, nullptr);
  // The reference itself is returned, so the checks below compare providers by identity and not by
  // ID.
  auto poolOf = [](Mpd_ns::IFaderCh* channel) {
    return channel->AsMPO()->GetReferencedProvider(L"Pool");
  };
  Mpd_ns::IFaderCh* alone = mixer->InsertFaderChannel(-1);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->AsVirtualMixerVirtualChild()->GetMixerNumber(), 0);
  Bo_ns::IItemIDProvider* untouched = poolOf(alone);

  // A pool of another ID: the channel takes no pool.
  Bo_ns::IBlockObject* pool = audio->GetInputPools()->InsertNew(-1);
  ASSERT_NE(pool, nullptr);
  pool->SetID(2, 0);
  Mpd_ns::IIDProviderCollection* global = s.project.GetIDProviderCollection();
  ASSERT_NE(global, nullptr);
  Mpd_ns::IFaderCh* none = mixer->InsertFaderChannel(-1);
  ASSERT_NE(none, nullptr);
  // Having no pool is not a null reference here: the channel refers to static provider 91 of the
  // project's collection.
  EXPECT_EQ(poolOf(none), global->GetStaticProvider(91u));
  // The same pool now gets ID 1, and the next channel joins it. The choice is made from the IDs
  // present when a channel is inserted; channels already there are not revisited.
  pool->SetID(1, 0);
  Mpd_ns::IFaderCh* joined = mixer->InsertFaderChannel(-1);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(poolOf(joined), dynamic_cast<Bo_ns::IItemIDProviding*>(pool)->GetItemIDProvider());
  EXPECT_EQ(poolOf(alone), untouched) << "inserted without pools, untouched";

  const std::uint32_t id = joined->AsMPO()->AsBO()->GetID();
  EXPECT_TRUE(mixer->DeleteFaderChannel(id));
  EXPECT_FALSE(mixer->DeleteFaderChannel(id));
  // Three channels were inserted and one was deleted; the second, failed deletion of the same ID
  // took nothing more.
  EXPECT_EQ(mixer->GetFaderChannels()->GetCount(), 2);
}

// The sample's frame with its two Fader-4 modules: the mixer's eight faders reach them as two
// blocks of four.
TEST(MixerPhysicalFaders, TheSampleConsoleTakesTheMixersFadersInBlocksOfFour) {
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* device = s.AddSampleDevice();
  ASSERT_NE(device, nullptr);
  auto* mixer = dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0));
  ASSERT_NE(mixer, nullptr);
  auto* frame = dynamic_cast<TIOUnit*>(device->GetIOUnit(20));
  auto* a = dynamic_cast<TIOUnit*>(device->GetIOUnit(21));
  auto* b = dynamic_cast<TIOUnit*>(device->GetIOUnit(22));
  ASSERT_TRUE(frame && a && b);
  ASSERT_TRUE(frame->ConnectPart(1, a, 1, false));
  ASSERT_TRUE(frame->ConnectPart(2, b, 1, false));
  // Only the frame is given the mixer, and both modules are connected to it beforehand. The deal
  // then finds them as units of that mixer's console.
  frame->SetMixer(0);
  ASSERT_NE(mixer->InsertFaders(8), nullptr);
  EXPECT_EQ(PFaderOf(a), FaderAt(mixer, 0));
  EXPECT_EQ(PFaderOf(b), FaderAt(mixer, 4));
  // The module has four faders, so 8 - 4 = 4 remain, and the other module still starts at the
  // mixer's first fader.
  EXPECT_EQ(mixer->DeleteFaders(b), 4);
  EXPECT_EQ(PFaderOf(a), FaderAt(mixer, 0));
}

}  // namespace

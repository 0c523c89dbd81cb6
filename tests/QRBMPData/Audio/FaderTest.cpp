// Fader strips of a real device's audio system: placing channels on layers and taking them off,
// the undo steps of each placement, the descriptions, a deleted fader, and the users of the
// layers' signals through an ID change and a renumbering.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Mixer/Layer.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/BlockFormats.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// Builds a sample project with one net device per test and checks fader strips through the same
// calls a program would make. FaderTestScope holds the project and lends out faders and channels
// that live in the audio system's lists. Tests put a channel on a layer with SetLayerChannel and
// read the result back from several sides: the fader's layer list, the layer's "FaderChID"
// property and the channel's FindFader. Step brackets an edit as one undo step and returns its
// labels as text. A test has to check audio for null before asking for a fader or channel, since
// both calls dereference it.
struct FaderTestScope {
  FaderTestScope()
      : device(s.AddSampleDevice(L"Hall")),
        audio(device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr) {}
  // The list keeps the new fader and the caller only borrows the pointer. It is null if the
  // inserted object is no TFader. Faders and channels made here get the same mixer number, 0.
  TFader* NewFader() {
    auto* fader = dynamic_cast<TFader*>(audio->GetFaders()->InsertNew(-1));
    if (fader) fader->SetMixerNumber(0);
    return fader;
  }
  TFaderCh* NewChannel() {
    auto* channel = dynamic_cast<TFaderCh*>(audio->GetFaderChannels()->InsertNew(-1));
    if (channel) channel->SetMixerNumber(0);
    return channel;
  }
  TUndoManager* Undo() { return s.Project()->GetUndoManager(); }
  // Runs the edit as one undo step; the labels of the objects it saved, one a line.
  std::wstring Step(const std::function<void()>& edit) {
    // The earlier step is remembered because an edit that records nothing may leave it as the last
    // one. The loop then sees the same pointer and returns an empty text instead of the labels of
    // older work.
    const TUndoStep* before = Undo()->GetLastUndoStep();
    Undo()->BeginEdit();
    edit();
    Undo()->EndEdit(L"Edit");
    const TUndoStep* step = Undo()->GetLastUndoStep();
    std::wstring text;
    for (std::size_t i = 0; step && step != before && i < step->records.size(); ++i)
      text += step->records[i]->label + L"\n";
    return text;
  }
  // Must stay the first member: members are initialised in this order, and device is taken from s,
  // then audio from device.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
};

// Looks the layer up by its ID, not by its place in the list. With layers 0 and 3 filled, ID 3 is
// the second entry.
TLayer* FaderTestLayer(TFader* fader, std::uint32_t id) {
  return dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(id));
}

// This is the ID a layer stores in "FaderChID". It is read from the item ID provider, while
// DeleteFaderCh is given the channel's own GetID().
std::uint32_t FaderTestItemID(IFaderCh* channel) {
  return channel->AsItemIDProviding()->GetItemIDProvider()->GetID();
}

}  // namespace

TEST(Fader, ANewFaderHasAnIDNoRangesAndAnswersItsNames) {
  FaderTestScope f;
  ASSERT_NE(f.audio, nullptr);
  TFader* first = f.NewFader();
  TFader* second = f.NewFader();
  ASSERT_NE(second, nullptr);
  // IDs count from 0 and the displayed number from 1, so the fader with ID 1 shows as "(#F 2)",
  // while its unique name "FADER1" uses the ID itself.
  EXPECT_EQ(first->GetItemIDProvider()->GetID(), 0u);
  EXPECT_EQ(second->GetItemIDProvider()->GetID(), 1u);
  EXPECT_EQ(second->GetAudioIDProviderCount(), 0u);
  EXPECT_EQ(second->GetTypeName(), L"#F");
  EXPECT_TRUE(second->IsLogicRelated());
  EXPECT_EQ(second->GetName(), L"(#F 2)");
  EXPECT_EQ(second->GetUniqueName(), L"FADER1");
  EXPECT_EQ(second->GetMixerNumber(), 0);
  // The answer tells whether the value changed: NewFader already set 0, so 0 is refused and 1 is
  // taken.
  EXPECT_FALSE(second->SetMixerNumber(0));
  EXPECT_TRUE(second->SetMixerNumber(1));
  EXPECT_EQ(second->GetPropertyUInt8(L"MixerID"), 1);
}

// The placements of the brief's table: what changed, the undo labels, the layers afterwards.
TEST(Fader, PlacingAndRemovingChannelsOnLayers) {
  struct Case {
    const char* what;
    // Layer ID on X where the channel is shown before the edit; none when past 3.
    std::uint8_t before;
    std::function<bool(FaderTestScope&, TFader*, TFader*, TFaderCh*)> act;
    // Expected labels in the order they were recorded. A move deletes the old layer before it
    // inserts the new one.
    std::wstring labels;
    std::vector<std::uint32_t> layersX, layersY;
  };
  const Case cases[] = {
      {"a channel on layer 2 of an empty fader", 9,
       [](FaderTestScope&, TFader* x, TFader*, TFaderCh* ch) { return x->SetLayerChannel(2, ch, nullptr); },
       L"Insert Layer\n", {2}, {}},
      {"a move from layer 0 of X to layer 1 of Y", 0,
       [](FaderTestScope&, TFader*, TFader* y, TFaderCh* ch) { return y->SetLayerChannel(1, ch, nullptr); },
       L"Delete Layer\nInsert Layer\n", {}, {1}},
      {"the same layer again", 0,
       [](FaderTestScope&, TFader* x, TFader*, TFaderCh* ch) { return x->SetLayerChannel(0, ch, nullptr); },
       L"Delete Layer\nInsert Layer\n", {0}, {}},
      {"removing a missing layer", 9,
       [](FaderTestScope&, TFader* x, TFader*, TFaderCh*) { return x->SetLayerChannel(3, nullptr, nullptr); },
       L"", {}, {}},
  };
  for (const Case& c : cases) {
    FaderTestScope f;
    ASSERT_NE(f.audio, nullptr);
    TFader* x = f.NewFader();
    TFader* y = f.NewFader();
    TFaderCh* channel = f.NewChannel();
    ASSERT_NE(channel, nullptr);
    // The starting placement gets a step of its own, so its labels stay out of the tested one. The
    // 9 used in the table fails this condition and leaves the fader empty.
    if (c.before < 4) f.Step([&] { x->SetLayerChannel(c.before, channel, nullptr); });
    bool changed = false;
    std::wstring labels = f.Step([&] { changed = c.act(f, x, y, channel); });
    // The property sets record their own "Set" entries; the fader's own labels are the point.
    std::wstring own;
    // Relies on Step ending each label with a line break. Without the last one, find would return
    // npos, end + 1 would wrap to 0 and the loop would start again.
    for (std::size_t at = 0; at < labels.size();) {
      const std::size_t end = labels.find(L'\n', at);
      const std::wstring line = labels.substr(at, end - at);
      // rfind with position 0 is a test for the beginning of the line, so whatever follows the
      // label in a record is ignored.
      for (const wchar_t* label : {L"Insert Layer", L"Delete Layer"})
        if (line.rfind(label, 0) == 0) own += std::wstring(label) + L"\n";
      at = end + 1;
    }
    // Holds for the removal of a missing layer too: it answers true although it records no layer
    // label.
    EXPECT_TRUE(changed) << c.what;
    EXPECT_EQ(Platform::ToUtf8(own), Platform::ToUtf8(c.labels)) << c.what;
    std::vector<std::uint32_t> idsX, idsY;
    for (std::uint32_t i = 0; i < x->GetLayers()->Size(); ++i) idsX.push_back(x->GetLayers()->GetByIndex(i)->GetID());
    for (std::uint32_t i = 0; i < y->GetLayers()->Size(); ++i) idsY.push_back(y->GetLayers()->GetByIndex(i)->GetID());
    EXPECT_EQ(idsX, c.layersX) << c.what;
    EXPECT_EQ(idsY, c.layersY) << c.what;
    for (std::uint32_t id : c.layersX) {
      EXPECT_EQ(x->GetFaderChannel(static_cast<std::uint8_t>(id)), channel) << c.what;
      EXPECT_EQ(FaderTestLayer(x, id)->GetPropertyUInt32(L"FaderChID"), FaderTestItemID(channel)) << c.what;
    }
    std::uint8_t layerID = 9;
    IFader* shown = channel->FindFader(layerID);
    // A channel sits on one fader at most in these cases, so the expected one is X if X ends up
    // with a layer, else Y, else none. The casts give both branches the common type IFader*.
    IFader* expected = !c.layersX.empty() ? static_cast<IFader*>(x)
                       : !c.layersY.empty() ? static_cast<IFader*>(y)
                                            : nullptr;
    EXPECT_EQ(shown, expected) << c.what;
  }
}

TEST(Fader, TheDescriptionNamesTheLayerOrItsFixedInsert) {
  FaderTestScope f;
  ASSERT_NE(f.audio, nullptr);
  // Only takes ID 0, so that the fader under test becomes number 2 in the descriptions.
  f.NewFader();
  TFader* fader = f.NewFader();
  TFaderCh* first = f.NewChannel();
  TFaderCh* second = f.NewChannel();
  ASSERT_TRUE(fader->SetLayerChannel(0, first, nullptr));
  ASSERT_TRUE(fader->SetLayerChannel(1, second, nullptr));
  TLayer* layerB = FaderTestLayer(fader, 1);
  ASSERT_NE(layerB, nullptr);
  // The layer ID turns into a letter, 0 into A and 1 into B, behind the fader's name.
  EXPECT_EQ(fader->GetDescription(static_cast<IQRBClass*>(layerB)), L"(#F 2) B");
  EXPECT_EQ(fader->GetDescription(layerB->GetInsertSource()->AsClass()), L"(#F 2) B Fixed Insert");
  EXPECT_EQ(fader->GetDescription(static_cast<IQRBClass*>(nullptr)), L"(#F 2)");
  // A label replaces the whole "(#F 2)" part, and the letter still follows it.
  fader->SetLabel(L"Host");
  EXPECT_EQ(fader->GetDescription(static_cast<IQRBClass*>(FaderTestLayer(fader, 0))), L"Host A");
}

TEST(Fader, ADeletedFaderTakesItsLayersAlongAndItsReferencesMoveTo252) {
  FaderTestScope f;
  ASSERT_NE(f.audio, nullptr);
  f.NewFader();
  TFader* fader = f.NewFader();
  TFaderCh* channel = f.NewChannel();
  ASSERT_TRUE(fader->SetLayerChannel(0, channel, nullptr));
  // A second filled layer, so that the deletion has more than one to take along.
  ASSERT_TRUE(fader->SetLayerChannel(3, f.NewChannel(), nullptr));
  IIOUnit* unit = f.device->GetIOUnit(21);
  ASSERT_NE(unit, nullptr);
  IQRBPropertyManager* pm = unit->AsMPO()->AsPM();
  // 1 is the ID of the second fader, so this property refers to the one deleted next.
  pm->SetPropertyUInt8(L"PFader", 1);
  f.audio->GetFaders()->DeleteObject(fader);
  EXPECT_EQ(f.audio->GetFaders()->Size(), 1u);
  EXPECT_EQ(pm->GetPropertyUInt8(L"PFader"), 252);
  std::uint8_t layerID = 0;
  EXPECT_EQ(channel->FindFader(layerID), nullptr);
}

// A fader whose ID changes, by a set or by the renumbering of a new fader's insertion, keeps the
// users of its layers' signals on them.
TEST(Fader, UsersOfTheLayersSignalsFollowAnIDChangeAndARenumbering) {
  for (bool renumber : {false, true}) {
    FaderTestScope f;
    ASSERT_NE(f.audio, nullptr);
    TFader* fader = f.NewFader();
    TFaderCh* channel = f.NewChannel();
    TFaderCh* user = f.NewChannel();
    ASSERT_TRUE(fader->SetLayerChannel(0, channel, nullptr));
    TLayer* layer = FaderTestLayer(fader, 0);
    ASSERT_NE(layer, nullptr);
    IAudioID* signal = layer->GetAudioID(0, 1);
    ASSERT_NE(signal, nullptr);
    ASSERT_TRUE(user->Source().AssignFrom(signal));
    const std::uint32_t value = user->Source().GetValue();
    // A value of 0 on both sides would let the comparisons at the end pass without any signal
    // being followed.
    ASSERT_NE(value, 0u);
    if (renumber) {
      // The first fader's ID 0 goes back to the list's order when another one joins in front.
      fader->SetID(5, 0);
      f.NewFader();
    } else {
      fader->SetID(7, 0);
    }
    // The signal is fetched again and its present value is compared, not the one from before,
    // because the value may change with the fader's ID.
    IAudioID* now = layer->GetAudioID(0, 1);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(user->Source().GetValue(), now->GetValue()) << renumber;
    EXPECT_TRUE(user->Source().IsSameSignal(now)) << renumber;
  }
}

TEST(Fader, LayersAllowRemovalUnlessLayerAHasNeighbours) {
  FaderTestScope f;
  ASSERT_NE(f.audio, nullptr);
  TFader* fader = f.NewFader();
  TFaderCh* a = f.NewChannel();
  TFaderCh* b = f.NewChannel();
  ASSERT_TRUE(fader->SetLayerChannel(0, a, nullptr));
  // Alone on layer 0 the channel may go. Once layer 1 is filled it may not, while the channel on
  // layer 1 still may, and so may one that is on no layer.
  EXPECT_TRUE(a->LayersAllowRemoval());
  ASSERT_TRUE(fader->SetLayerChannel(1, b, nullptr));
  EXPECT_FALSE(a->LayersAllowRemoval());
  EXPECT_TRUE(b->LayersAllowRemoval());
  EXPECT_TRUE(f.NewChannel()->LayersAllowRemoval());
}

namespace {

// Keeps the order of the list, so comparing the result checks the order of the layers as well as
// their IDs.
std::vector<std::uint32_t> FaderTestLayerIDs(TFader* fader) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < fader->GetLayers()->Size(); ++i)
    ids.push_back(fader->GetLayers()->GetByIndex(i)->GetID());
  return ids;
}

}  // namespace

TEST(Fader, LayersWithoutAChannelGoWithTheChannelAndAfterARead) {
  FaderTestScope f;
  ASSERT_NE(f.audio, nullptr);
  TFader* x = f.NewFader();
  TFader* y = f.NewFader();
  TFaderCh* a = f.NewChannel();
  TFaderCh* b = f.NewChannel();
  TFaderCh* c = f.NewChannel();
  TFaderCh* d = f.NewChannel();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(x->SetLayerChannel(0, a, nullptr));
  ASSERT_TRUE(x->SetLayerChannel(1, b, nullptr));
  ASSERT_TRUE(x->SetLayerChannel(2, c, nullptr));
  ASSERT_TRUE(y->SetLayerChannel(0, d, nullptr));

  // A layer whose "FaderChID" names no channel goes; the others stay, in their order.
  FaderTestLayer(x, 2)->SetPropertyUInt32(L"FaderChID", 0);
  // Setting the property leaves the layer in place; this call is what removes it.
  f.audio->RemoveLayersWithoutFaderCh();
  EXPECT_EQ(FaderTestLayerIDs(x), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(FaderTestLayerIDs(y), (std::vector<std::uint32_t>{0}));

  // Deleting a channel takes its layer along; the undo brings the layer and its channel back.
  const std::uint32_t bID = FaderTestItemID(b);
  const std::wstring labels = f.Step([&] { EXPECT_TRUE(f.audio->DeleteFaderCh(b->GetID())); });
  EXPECT_NE(labels.find(L"Delete Layer"), std::wstring::npos);
  EXPECT_EQ(FaderTestLayerIDs(x), (std::vector<std::uint32_t>{0}));
  f.Undo()->Undo();
  ASSERT_EQ(FaderTestLayerIDs(x), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(FaderTestLayer(x, 1)->GetPropertyUInt32(L"FaderChID"), bID);

  // A system read queues the removal for the fixing phase: the layer stored without a channel
  // goes when the project runs that phase, not before.
  FaderTestLayer(x, 0)->SetPropertyUInt32(L"FaderChID", 0);
  Platform::MemoryStream stream;
  // Results from BF_FIRST_ERROR upwards count as errors. Writing and reading must use the same
  // format and mode, or the bytes would not match the reader.
  ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, BF_MODE_NO_FILE_HEADER)
                ->Write(L"Audio", f.audio),
            BF_FIRST_ERROR);
  Platform::MemoryStream back(stream.Bytes());
  ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &back, BF_MODE_NO_FILE_HEADER)
                ->Read(L"Audio", f.audio),
            BF_FIRST_ERROR);
  // The fader is looked up again, because the read fills the audio system anew and x may no longer
  // be one of its faders.
  auto* read = dynamic_cast<TFader*>(f.audio->GetFaders()->GetByIndex(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(FaderTestLayerIDs(read), (std::vector<std::uint32_t>{0, 1}));
  // Running another phase first shows that the removal hangs on plsFixing and not on the first
  // phase that happens to run.
  f.s.Project()->RunAfterLoadProcs(plsFinalize);
  EXPECT_EQ(FaderTestLayerIDs(read), (std::vector<std::uint32_t>{0, 1}));
  f.s.Project()->RunAfterLoadProcs(plsFixing);
  EXPECT_EQ(FaderTestLayerIDs(read), (std::vector<std::uint32_t>{1}));
}

// Layers of the fader strips of a real device: what a new layer gets, its block with and without
// children, a read without pot address, the insert source's rules, the plug-in chain's edits and
// their pool synchronisation, the exclusions of the cost table, and undo of every edit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBDSPData/DSPFunctionsInfoIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/Layer.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Pot.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::OpKind;

namespace {

// Exercises the layers that come into being when a fader channel is placed on a fader, using a
// sample device built afresh for each scope. The usual path is NewChannel, then PlacedLayer, which
// makes a fader, places the channel on layer 0 and hands back the resulting layer. Edits are made
// between BeginEdit and EndEdit of the project's undo manager where their undo is tested, and
// AudioBytes taken before and after shows whether the whole audio object came back. The free
// helpers set or read a plug-in chain and list what a layer writes, while a small cost table
// stands in for the installed one in the exclusion test.
struct LayerTestScope {
  LayerTestScope()
      : device(s.AddSampleDevice(L"Hall")),
        audio(device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr) {}
  TFader* NewFader() {
    auto* fader = dynamic_cast<TFader*>(audio->GetFaders()->InsertNew(-1));
    // The mixer numbers layers by counting through its faders, so a new fader has to belong to
    // mixer 0 before its layers can be counted there.
    if (fader) fader->SetMixerNumber(0);
    return fader;
  }
  TFaderCh* NewChannel(std::uint8_t pool = 0) {
    auto* channel = dynamic_cast<TFaderCh*>(audio->GetFaderChannels()->InsertNew(-1));
    if (!channel) return nullptr;
    channel->SetMixerNumber(0);
    // Pool 0 means no pool: the property is left untouched. A real pool is set here, before any
    // placement, so that a layer placed later already finds its channel in the pool.
    if (pool) channel->SetPropertyUInt8(L"Pool", pool);
    return channel;
  }
  // A channel placed on layer 0 of a new fader, and that layer.
  TLayer* PlacedLayer(TFaderCh* channel) {
    TFader* fader = NewFader();
    // The last argument is the layer whose chain is taken over; null places the channel without
    // such a template. A missing fader or channel and a refused placement all end in null, so a
    // test needs just one assertion on the result.
    if (!fader || !channel || !fader->SetLayerChannel(0, channel, nullptr)) return nullptr;
    return dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(0));
  }
  // The number comes from the new pool's item ID provider, not from its place in the list. It is
  // cut to a byte because the channel's "Pool" property is one, and 0 reports failure, which
  // NewChannel would take as "no pool".
  std::uint8_t NewPool() {
    IBlockObject* pool = audio->GetInputPools()->InsertNew(-1);
    auto* providing = pool ? dynamic_cast<IItemIDProviding*>(pool) : nullptr;
    IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
    return provider ? static_cast<std::uint8_t>(provider->GetID()) : 0;
  }
  TUndoManager* Undo() { return s.Project()->GetUndoManager(); }
  // Writes the audio object as a binary block without file header into memory, so two calls can be
  // compared byte for byte.
  std::vector<std::uint8_t> AudioBytes() {
    Platform::MemoryStream stream;
    QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary, &stream, BF_MODE_NO_FILE_HEADER)
        ->Write(L"Audio", audio);
    return stream.Bytes();
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
};

// A null layer yields an empty list. A test that expects an empty chain must therefore assert the
// layer first, or a missing layer would pass as an empty one.
std::vector<std::uint32_t> LayerTestChain(TLayer* layer) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; layer && i < layer->Chain().Size(); ++i)
    ids.push_back(layer->Chain().GetValueAt(i));
  return ids;
}

// Replaces the chain instead of adding to it, and keeps the given order and duplicates: {10, 14,
// 10} stays three entries.
void LayerTestSetChain(TLayer* layer, std::initializer_list<std::uint8_t> ids) {
  layer->Chain().Clear();
  for (std::uint8_t id : ids) layer->AddDSPPlugin(id);
}

// The names at depth 2 (inside "Values") and the child blocks at depth 1.
std::vector<std::wstring> LayerTestFields(TLayer* layer, std::uint32_t flags,
                                      std::vector<std::wstring>& children) {
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"LAYER", layer);
  std::vector<std::wstring> names;
  for (const QrbTest::RecordedOp& op : filter.Ops()) {
    // Closing marks carry no field of their own and would otherwise show up among the names.
    if (op.kind == OpKind::EndBO || op.kind == OpKind::EndSubBlock ||
        op.kind == OpKind::ExpectListEnd)
      continue;
    if (op.depth == 1 && op.kind == OpKind::BeginBO) children.push_back(op.name);
    // Property fields go under their names in capitals.
    if (op.depth == 2 && children.empty()) names.push_back(Platform::ToUpper(op.name));
  }
  return names;
}

// A cost table of two entries of the device's family, the second one's section named.
class LayerTestCostTable : public Dspfunctions_ns::IDSPFunctionsInfo {
 public:
  // Knows only 10 and 14; false for any other id is what makes the layer treat that plug-in as
  // excluded. The section name matters as well: "CompNet" is the tail of the database key
  // "ExclFaderProcCompNet" that the exclusion test relies on.
  bool GetFunctionSectionName(std::uint32_t id, std::uint32_t mask, std::wstring& section) override {
    asked.push_back(mask);
    if (id == 10) {
      section = L"EQNet";
    } else if (id == 14) {
      section = L"CompNet";
    } else {
      return false;
    }
    return true;
  }
  // One mask per call in call order, including calls for unknown ids, so front() is the mask of
  // the first question asked.
  std::vector<std::uint32_t> asked;
};

}  // namespace

TEST(Layer, ANewLayerHasItsRangeInsertSourcePotAndCaption) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TLayer* layer = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->GetAudioIDProviderCount(), 1u);
  IAudioIDProvider* range = layer->GetAudioIDProvider(0);
  EXPECT_EQ(range->GetProviderType(), LAYER_PREFADER_PROVIDER_TYPE);
  EXPECT_EQ(range->GetFormat(), AUDIOFMT_STEREO);
  // A stereo range holds two signals, which other tests read as GetAudioID(0, 0) and GetAudioID(0,
  // 1).
  EXPECT_EQ(range->GetCount(), 2u);
  EXPECT_FALSE(range->IsOutput());
  IAudioID* first = layer->GetAudioID(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetValue(), 0u);
  // Until told otherwise, a layer's insert source is the first signal of its own range.
  EXPECT_EQ(layer->GetInsertSource()->GetValue(), first->GetValue());
  IPotProviderID* pot = layer->GetPotProviderID(0, 0);
  EXPECT_EQ(pot->GetAddrRange(), 1u);
  EXPECT_NE(pot->GetFirstAddress(), 0u);
  // The device's pot for the address carries the layer's description.
  IEncoder* encoder = pot->GetEncoder();
  ASSERT_NE(encoder, nullptr);
  EXPECT_EQ(encoder->AsMPObject()->AsEO()->GetName(), layer->GetDescription(0));
  // The letters follow the layer's block ID: 0 gives AA here, and a layer moved to ID 2 reads CC
  // in the insert source test.
  EXPECT_EQ(layer->GetDescription(0), L"(#F 1) AA");
  EXPECT_EQ(layer->GetName(), layer->GetDescription(0));
  EXPECT_EQ(layer->GetTypeName(), L"Layer");
  EXPECT_EQ(layer->GetUniqueName(), L"LAYER0");
  EXPECT_EQ(layer->GetMixerNumber(), 0);
  // The layer reports mixer 0 but refuses to be given another one; the fader is what gets moved
  // between mixers.
  EXPECT_FALSE(layer->SetMixerNumber(1));
  EXPECT_EQ(layer->GetFader(), dynamic_cast<IFader*>(l.audio->GetFaders()->GetByIndex(0)));
}

TEST(Layer, LogicAndPotProvidersByIndex) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TLayer* layer = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(layer, nullptr);
  // The second argument chooses the view: 1 gives the single base provider, 0 gives the three
  // parts.
  EXPECT_EQ(layer->GetLogicProviderCount(1), 1u);
  EXPECT_EQ(layer->GetLogicProviderCount(0), 3u);
  ILogicProviderID* base = layer->GetLogicProvider(0, 1);
  ASSERT_NE(base, nullptr);
  // In the base view the index does not matter, so 5 still gives the one provider. In the part
  // view it does: 0 to 2 are valid and 3 gives null.
  EXPECT_EQ(layer->GetLogicProvider(5, 1), base);
  EXPECT_EQ(layer->GetLogicProvider(3, 0), nullptr);
  EXPECT_NE(base->GetBase(), 0u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    ILogicProviderID* part = layer->GetLogicProvider(i, 0);
    ASSERT_NE(part, nullptr);
    // The parts do not have addresses of their own; all three report the base provider's base.
    EXPECT_EQ(part->GetBase(), base->GetBase()) << i;
  }
  EXPECT_EQ(layer->GetPotProviderCount(0), 1u);
  // There is one pot provider, and neither argument picks another: (0, 7) and (1, 0) give the same
  // object.
  EXPECT_EQ(layer->GetPotProviderID(0, 7), layer->GetPotProviderID(1, 0));
}

// The mixer numbers a layer by its place among the layers of all its faders; a layer pot's
// external information carries that number and the channel's mixer.
TEST(Layer, TheMixersNumberForALayerCountsTheLayersOfTheFadersBefore) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TLayer* first = l.PlacedLayer(l.NewChannel());
  TLayer* second = l.PlacedLayer(l.NewChannel());
  ASSERT_TRUE(first && second);
  IVirtualMixer* mixer = l.device->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  // Taken from the first fader instead of being written as a number, since the second layer's
  // number is exactly the count of layers ahead of it.
  const auto before = static_cast<std::uint16_t>(first->GetFader()->GetLayers()->Size());
  ASSERT_GT(before, 0);
  EXPECT_EQ(mixer->GetLayerFaderNumber(first), 0);
  EXPECT_EQ(mixer->GetLayerFaderNumber(second), before);
  // A null layer gives 0, the same answer as the very first layer, so 0 alone does not prove that
  // a layer was found.
  EXPECT_EQ(mixer->GetLayerFaderNumber(nullptr), 0);
  IPotProviderID* block = second->GetPotProviderID(0, 0);
  ASSERT_NE(block, nullptr);
  TExtPotInfo info(nullptr, block->GetFirstPotID());
  EXPECT_EQ(info.GetKind(), 25);
  EXPECT_EQ(info.GetMixerID(), 0);
  EXPECT_EQ(info.GetLFaderID(), before);
  // A fader that leaves the mixer takes its layers out of the mixer's count.
  ASSERT_TRUE(second->GetFader()->AsVirtualMixerVirtualChild()->SetMixerNumber(VMIXER_NONE));
  // The number falls from before to 0, because the mixer no longer finds the layer among its
  // faders.
  EXPECT_EQ(mixer->GetLayerFaderNumber(second), 0);
}

TEST(Layer, TheBlockHoldsFourValuesThenTheChainAndTheRangesUnlessChildrenAreSkipped) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TLayer* layer = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(layer, nullptr);
  // In capitals because LayerTestFields converts the names, which keeps the comparison independent
  // of how each property spells its case.
  const std::vector<std::wstring> values = {L"BASELOGICPROVIDERID", L"FADERCHID", L"INSERTSOURCE",
                                            L"POTPROVIDERID"};
  std::vector<std::wstring> children;
  EXPECT_EQ(LayerTestFields(layer, BF_MODE_SKIP_NAMED_CHILDREN, children), values);
  EXPECT_TRUE(children.empty());
  // LayerTestFields stops collecting names once this vector has an entry, so it must be empty
  // again before the second call.
  children.clear();
  EXPECT_EQ(LayerTestFields(layer, 0, children), values);
  EXPECT_EQ(children, (std::vector<std::wstring>{L"DSPFcts", L"&APIDs"}));
}

TEST(Layer, AReadInEveryFormatKeepsTheChainAndGivesThePotOneAddress) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TLayer* layer = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(layer, nullptr);
  LayerTestSetChain(layer, {10, 14, 10});
  // Each format gets a fresh pair of layers, one written and one read, so nothing carries over
  // from the pass before.
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    // A layer built in the vector but never inserted holds no pot address.
    TLayer stored(layer->GetParent());
    stored.Chain().CopyFrom(&layer->Chain());
    ASSERT_EQ(stored.GetPotProviderID(0, 0)->GetAddrRange(), 0u);
    Platform::MemoryStream out;
    // Results below BF_FIRST_ERROR count as success, which is why the check is "less than" and not
    // equality with one value.
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &out, BF_MODE_NO_FILE_HEADER)->Write(L"LAYER", &stored),
              BF_FIRST_ERROR);
    TLayer read(layer->GetParent());
    Platform::MemoryStream in(out.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, BF_MODE_NO_FILE_HEADER)->Read(L"LAYER", &read),
              BF_FIRST_ERROR);
    EXPECT_EQ(LayerTestChain(&read), (std::vector<std::uint32_t>{10, 14, 10}));
    // The written layer had an address range of 0, so the single address here is given by the read
    // and does not come from the block.
    EXPECT_EQ(read.GetPotProviderID(0, 0)->GetAddrRange(), 1u);
    EXPECT_NE(read.GetPotProviderID(0, 0)->GetFirstAddress(), 0u);
    // Puts the range back to 0, the state of a layer outside the list, before this local layer
    // goes out of scope at the end of the pass.
    read.GetPotProviderID(0, 0)->SetAddrRange(0);
  }
}

TEST(Layer, TheInsertSourceNamesTheFirstSignalOfItsPair) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TLayer* one = l.PlacedLayer(l.NewChannel());
  TLayer* other = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(other, nullptr);
  // Both signals are copied into local objects, so the later comparisons use the values as they
  // were before the layer is changed.
  TAudioID second(other->GetAudioID(0, 1));
  TAudioID first(other->GetAudioID(0, 0));
  ASSERT_NE(second.GetValue(), first.GetValue());
  EXPECT_EQ(one->SetPropertyObject(L"InsertSource", second.AsClass()), PROP_SET_CHANGED);
  // Setting the second signal of the pair is accepted, but the source is moved to the pair's first
  // one: a stereo insert is named by its start.
  EXPECT_EQ(one->GetInsertSource()->GetValue(), first.GetValue());

  // A layer moved to another block ID takes its own first signal again.
  TAudioID own(one->GetAudioID(0, 0));
  // Before this call the insert source is the other layer's signal; the move to block ID 2 drops
  // that choice. The layer's own first signal keeps its value, so the copy taken beforehand is
  // still the right one to compare with.
  ASSERT_TRUE(one->SetID(2, 0));
  EXPECT_EQ(one->GetInsertSource()->GetValue(), own.GetValue());
  EXPECT_EQ(one->GetDescription(0), L"(#F 1) CC");
}

TEST(Layer, CountAddAndRemoveByID) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TLayer* layer = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->AddDSPPlugin(10), nullptr);
  layer->AddDSPPlugin(14);
  layer->AddDSPPlugin(10);
  EXPECT_EQ(layer->CountDSPPlugin(10), 2u);
  // 266 cut to a byte would be 10 and would wrongly count 2, so the id has to be compared at full
  // width.
  EXPECT_EQ(layer->CountDSPPlugin(10 + 256), 0u);
  EXPECT_TRUE(layer->RemoveDSPPluginByID(10));
  // Only the first match goes: {10, 14, 10} becomes {14, 10}, and the second 10 stays in the
  // chain.
  EXPECT_EQ(LayerTestChain(layer), (std::vector<std::uint32_t>{14, 10}));
  EXPECT_FALSE(layer->RemoveDSPPluginByID(99));
}

// The chain edits, each as an undo step: what the chain holds after the edit, whether it answered
// true, and that its undo gives the device back byte for byte. Indexes outside the chain change
// nothing and save nothing.
TEST(Layer, ChainEditsAndTheirUndo) {
  struct Case {
    const char* what;
    std::function<bool(TLayer*)> edit;
    bool answer;
    std::vector<std::uint32_t> chain;
    // Start of the undo record's label. Null marks an edit that must be refused, so no undo step
    // may appear.
    const wchar_t* label;
  };
  // All cases start from {10, 14}. For an insertion -1 means the end, for a removal the last
  // entry; -2 and positions beyond the chain are refused. Sorting moves the entry at the first
  // index to the second, so 0 to 1 gives {14, 10}. Sorting 1 to 1 leaves the chain as it is, yet
  // answers true and still saves a step.
  const Case cases[] = {
      {"insert at 1", [](TLayer* l) { return l->InsertDSPPlugin(1, 16); }, true, {10, 16, 14}, L"Insert DSP Plugin"},
      {"append", [](TLayer* l) { return l->InsertDSPPlugin(-1, 16); }, true, {10, 14, 16}, L"Insert DSP Plugin"},
      {"insert past the end", [](TLayer* l) { return l->InsertDSPPlugin(3, 16); }, false, {10, 14}, nullptr},
      {"insert at -2", [](TLayer* l) { return l->InsertDSPPlugin(-2, 16); }, false, {10, 14}, nullptr},
      {"remove 0", [](TLayer* l) { return l->RemoveDSPPlugin(0); }, true, {14}, L"Remove DSP Plugin"},
      {"remove the last", [](TLayer* l) { return l->RemoveDSPPlugin(-1); }, true, {10}, L"Remove DSP Plugin"},
      {"remove 2", [](TLayer* l) { return l->RemoveDSPPlugin(2); }, false, {10, 14}, nullptr},
      {"sort 0 to 1", [](TLayer* l) { return l->SortDSPPlugins(0, 1); }, true, {14, 10}, L"Sort DSP Plugins"},
      {"sort 1 to 0", [](TLayer* l) { return l->SortDSPPlugins(1, 0); }, true, {14, 10}, L"Sort DSP Plugins"},
      {"sort 1 to 1", [](TLayer* l) { return l->SortDSPPlugins(1, 1); }, true, {10, 14}, L"Sort DSP Plugins"},
      {"sort 0 to 2", [](TLayer* l) { return l->SortDSPPlugins(0, 2); }, false, {10, 14}, nullptr},
  };
  for (const Case& c : cases) {
    LayerTestScope l;
    ASSERT_NE(l.audio, nullptr);
    TLayer* layer = l.PlacedLayer(l.NewChannel());
    ASSERT_NE(layer, nullptr);
    LayerTestSetChain(layer, {10, 14});
    const std::vector<std::uint8_t> before = l.AudioBytes();
    // Kept to tell whether the edit added a step: after a refused edit EndEdit must leave this
    // same step as the last one.
    const TUndoStep* previous = l.Undo()->GetLastUndoStep();
    l.Undo()->BeginEdit();
    EXPECT_EQ(c.edit(layer), c.answer) << c.what;
    l.Undo()->EndEdit(L"Chain");
    const TUndoStep* step = l.Undo()->GetLastUndoStep();
    EXPECT_EQ(LayerTestChain(layer), c.chain) << c.what;
    if (!c.label) {
      EXPECT_EQ(step, previous) << c.what;
      continue;
    }
    ASSERT_NE(step, previous) << c.what;
    ASSERT_FALSE(step->records.empty()) << c.what;
    // The record's label carries the saved object's name behind the edit's.
    EXPECT_EQ(step->records.front()->label.rfind(c.label, 0), 0u) << c.what;
    l.Undo()->Undo();
    EXPECT_EQ(l.AudioBytes(), before) << c.what;
    // The layer is looked up again from the fader list, so the check does not depend on undo
    // keeping the same layer object. Should the lookup give a null layer, its empty chain fails
    // the comparison.
    EXPECT_EQ(LayerTestChain(dynamic_cast<TLayer*>(dynamic_cast<TFader*>(l.audio->GetFaders()->GetByIndex(0))
                                                 ->GetLayers()
                                                 ->GetByID(0))),
              (std::vector<std::uint32_t>{10, 14}))
        << c.what;
  }
}

TEST(Layer, AChainEditReachesThePoolsOtherMembersOnly) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  const std::uint8_t pool = l.NewPool();
  ASSERT_NE(pool, 0);
  // The pool's two members sit on separate faders, so a chain can pass from one to the other only
  // through the pool.
  TLayer* a = l.PlacedLayer(l.NewChannel(pool));
  TLayer* b = l.PlacedLayer(l.NewChannel(pool));
  TLayer* outside = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(outside, nullptr);
  const std::vector<std::uint8_t> before = l.AudioBytes();
  l.Undo()->BeginEdit();
  ASSERT_TRUE(a->InsertDSPPlugin(-1, 10));
  l.Undo()->EndEdit(L"Insert");
  EXPECT_EQ(LayerTestChain(a), (std::vector<std::uint32_t>{10}));
  EXPECT_EQ(LayerTestChain(b), (std::vector<std::uint32_t>{10}));
  EXPECT_TRUE(LayerTestChain(outside).empty());
  l.Undo()->Undo();
  // One undo step takes back both chains, the edited one and the one that was synchronised with
  // it.
  EXPECT_EQ(l.AudioBytes(), before);

  ASSERT_TRUE(outside->InsertDSPPlugin(-1, 14));
  EXPECT_EQ(LayerTestChain(outside), (std::vector<std::uint32_t>{14}));
  // Both members have been empty since the undo, so a 14 here would mean that a layer without a
  // pool had reached into one.
  EXPECT_TRUE(LayerTestChain(a).empty());
  EXPECT_TRUE(LayerTestChain(b).empty());
}

TEST(Layer, AMemberJoiningALayerTakesThePoolsChainAndALeavingChannelEmptiesIt) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  const std::uint8_t pool = l.NewPool();
  TLayer* a = l.PlacedLayer(l.NewChannel(pool));
  ASSERT_NE(a, nullptr);
  LayerTestSetChain(a, {10, 14});
  // Alone in the pool: nothing to take.
  TLayer* lone = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(lone, nullptr);
  EXPECT_TRUE(LayerTestChain(lone).empty());

  TFaderCh* joining = l.NewChannel(pool);
  TLayer* joined = l.PlacedLayer(joining);
  ASSERT_NE(joined, nullptr);
  // The channel was in the pool before it was placed, so the placement itself brings the chain
  // {10, 14} of the member already there.
  EXPECT_EQ(LayerTestChain(joined), (std::vector<std::uint32_t>{10, 14}));
  // The copy goes one way: the newcomer's empty chain must not overwrite that of the existing
  // member.
  EXPECT_EQ(LayerTestChain(a), (std::vector<std::uint32_t>{10, 14}));

  // A template's chain comes along with a placement.
  TFader* fader = l.NewFader();
  // The new channel has no pool, so the chain on layer 1 can only come from the template passed as
  // the last argument.
  ASSERT_TRUE(fader->SetLayerChannel(1, l.NewChannel(), a));
  EXPECT_EQ(LayerTestChain(dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(1))),
            (std::vector<std::uint32_t>{10, 14}));

  // Channel ID 0 takes the channel off the layer, and the chain goes with it.
  EXPECT_EQ(joined->SetPropertyUInt32(L"FaderChID", 0), PROP_SET_CHANGED);
  EXPECT_TRUE(LayerTestChain(joined).empty());
}

TEST(Layer, ExclusionsComeFromTheCostTableAndTheDatabase) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TLayer* layer = l.PlacedLayer(l.NewChannel());
  ASSERT_NE(layer, nullptr);
  // The built-in table has no plug-in of the sample device's family.
  EXPECT_TRUE(layer->IsDSPPluginExcluded(10));

  LayerTestCostTable table;
  // Remembered because the table is installed for the whole process and later tests expect the one
  // that was there.
  Dspfunctions_ns::IDSPFunctionsInfo* installed = Dspfunctions_ns::InstalledDSPFunctionsInfo();
  Dspfunctions_ns::InstallDSPFunctionsInfo(&table);
  // The table answers false for 99, and a plug-in without an entry counts as excluded.
  EXPECT_TRUE(layer->IsDSPPluginExcluded(99));
  EXPECT_FALSE(layer->IsDSPPluginExcluded(10));
  // "ExclFaderProcCompNet" of the sample database names the expander (16).
  EXPECT_FALSE(layer->IsDSPPluginExcluded(14));
  layer->AddDSPPlugin(16);
  // The same question was answered with false two lines earlier; adding 16 to the chain is the
  // only difference. Plug-in 10 stays available because the rule belongs to the section of 14.
  EXPECT_TRUE(layer->IsDSPPluginExcluded(14));
  EXPECT_FALSE(layer->IsDSPPluginExcluded(10));
  // Restored before the next ASSERT, which may leave the test early: the table is a local object
  // and must not stay installed after it is gone. For the same reason only EXPECT is used while it
  // is installed.
  Dspfunctions_ns::InstallDSPFunctionsInfo(installed);
  ASSERT_FALSE(table.asked.empty());
  // The table is asked with the device's own plug-in mask.
  IMPObject* device = layer->GetDevice() ? layer->GetDevice()->AsMPO() : nullptr;
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(table.asked.front(),
            static_cast<std::uint32_t>(device->GetConst(L"RESOURCE.DSP_PLUGIN_MASK")));
}

TEST(Layer, APlacementUndoesToTheBytesBeforeIt) {
  LayerTestScope l;
  ASSERT_NE(l.audio, nullptr);
  TFader* x = l.NewFader();
  TFader* y = l.NewFader();
  TFaderCh* channel = l.NewChannel();
  ASSERT_TRUE(x->SetLayerChannel(0, channel, nullptr));
  LayerTestSetChain(dynamic_cast<TLayer*>(x->GetLayers()->GetByID(0)), {10});
  const std::vector<std::uint8_t> before = l.AudioBytes();
  // Counted as well because a placed layer owns a pot address; moving and undoing must not leave
  // an extra pot behind or lose one.
  const std::size_t pots = l.audio->GetPots()->Size();
  l.Undo()->BeginEdit();
  ASSERT_TRUE(y->SetLayerChannel(1, channel, nullptr));
  l.Undo()->EndEdit(L"Move");
  // A channel sits on one layer at a time: placing it on y removes its layer from x, so the undo
  // has to restore both faders.
  EXPECT_EQ(x->GetLayers()->Size(), 0u);
  l.Undo()->Undo();
  EXPECT_EQ(l.AudioBytes(), before);
  EXPECT_EQ(l.audio->GetPots()->Size(), pots);
  // Starts at a value that is not the expected layer, so the 0 checked below must have been
  // written by FindFader.
  std::uint8_t at = 9;
  // Fetched again from the list, so the comparison uses the fader that stands there after the
  // undo.
  x = dynamic_cast<TFader*>(l.audio->GetFaders()->GetByIndex(0));
  EXPECT_EQ(channel->FindFader(at), x);
  EXPECT_EQ(at, 0);
}

// The audio system's operations on a real network device of the sample database: selector
// sources that follow the signals, the device-wide bus numbering and the bus counts, the used
// fader layers, the output functions' units, the pots and their repair after a read, the switch
// of an I/O channel between mono and stereo, the clean feeds that name a channel and the base
// audio ID of a range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Audio/InputPool.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/Layer.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/OutputRouting.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Panel/Pot.h"
#include "QRBMPData/Panel/SoftPot.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "support/AudioRanges.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

struct OperationsScope {
  OperationsScope()
      : device(s.AddSampleDevice(L"Hall")),
        audio(device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr),
        system(audio) {}
  // The stage unit's channels of one direction, in unit order.
  std::vector<IMPChannel*> StageChannels(bool outputs) {
    std::vector<IMPChannel*> found;
    IIOUnit* stage = device->GetIOUnit(10);
    IBOBaseVector* channels = stage ? stage->GetChannels() : nullptr;
    for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
      auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(i));
      if (channel && channel->GetAudioID(0).IsOutput() == outputs) found.push_back(channel);
    }
    return found;
  }
  ISelSourceList* List(std::uint32_t index) {
    return dynamic_cast<ISelSourceList*>(system->GetSelSourceLists()->GetByIndex(index));
  }
  void AddLists(std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      IBlockObject* list = system->GetSelSourceLists()->InsertNew(-1);
      ASSERT_NE(list, nullptr);
      list->SetID(i + 1, 0);
      dynamic_cast<TMPObject*>(list)->SetLabel(L"List " + std::to_wstring(i + 1));
    }
  }
  std::vector<std::uint32_t> SourceIDs(std::uint32_t list) {
    std::vector<std::uint32_t> ids;
    IBOBaseVector* sources = List(list)->GetSources();
    for (std::uint32_t i = 0; i < sources->Size(); ++i) ids.push_back(sources->GetByIndex(i)->GetID());
    return ids;
  }
  TSelSource* Source(std::uint32_t list, std::uint32_t index) {
    return dynamic_cast<TSelSource*>(List(list)->GetSources()->GetByIndex(index));
  }
  // Takes every bus and clean feed out, so that a case sets up its own.
  void ClearBuses() {
    for (IBOBaseVector* list : {system->GetPgmBuses(), system->GetCleanFeeds()})
      while (list->Size() != 0) list->DeleteObject(list->GetByIndex(list->Size() - 1));
  }
  template <typename T>
  T* NewBus(IBOBaseVector* list, std::uint32_t mixer) {
    auto* bus = dynamic_cast<T*>(list->InsertNew(-1));
    if (bus) bus->SetMixerNumber(static_cast<std::uint8_t>(mixer));
    return bus;
  }
  TFader* NewFader() {
    auto* fader = dynamic_cast<TFader*>(system->GetFaders()->InsertNew(-1));
    if (fader) fader->SetMixerNumber(0);
    return fader;
  }
  TFaderCh* NewChannel() {
    auto* channel = dynamic_cast<TFaderCh*>(system->GetFaderChs()->InsertNew(-1));
    if (channel) channel->SetMixerNumber(0);
    return channel;
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
  // The same system as the rest of the model holds it.
  IAudio* system;
};

std::size_t OperationsLines(const std::vector<std::wstring>& lines, const std::wstring& part) {
  std::size_t count = 0;
  for (const std::wstring& line : lines) count += line.find(part) != std::wstring::npos;
  return count;
}

}  // namespace

// ---- selector source lists

TEST(AudioOperations, SelectorSourcesAreAddedWithTheirPartnerAndRemovedOnceFromEachList) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  o.AddLists(5);
  std::vector<IMPChannel*> inputs = o.StageChannels(false);
  ASSERT_GE(inputs.size(), 4u);
  TAudioID a = inputs[0]->GetAudioID(0);
  TAudioID b = inputs[1]->GetAudioID(0);
  TAudioID unused = inputs[3]->GetAudioID(0);
  ASSERT_EQ(a.GetFormat(), AUDIOFMT_MONO);

  // Index 5 of five lists adds nothing; the others append, numbered from 0.
  o.system->AddSelectorSource(&a, 5);
  EXPECT_EQ(o.system->CountSelectorSources(), 0u);
  o.system->AddSelectorSource(&b, 0);
  o.system->AddSelectorSource(&a, 0);
  o.system->AddSelectorSource(&b, 0);
  o.system->AddSelectorSource(&a, 3);
  EXPECT_EQ(o.SourceIDs(0), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(o.system->CountSelectorSources(), 4u);
  // A mono source is its own right partner; the caption is the ID's text form.
  TSelSource* made = o.Source(0, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetLeft()->GetValue(), a.GetValue());
  EXPECT_EQ(made->GetRight()->GetValue(), a.GetValue());
  EXPECT_EQ(made->TMPObject::GetLabel()->GetText(), a.GetName(1, 0, 0, 0));

  struct Row {
    const char* what;
    TAudioID* id;
    std::vector<std::uint32_t> list0;
    std::uint32_t list3;
    std::size_t lines;
  };
  // An ID that no list holds changes nothing and logs nothing; an ID held twice by one list and
  // once by another leaves each list once, and each list is numbered from 0 again.
  const Row rows[] = {{"held by no list", &unused, {0, 1, 2}, 1, 0},
                      {"held by two lists", &b, {0, 1}, 1, 1},
                      {"then by two lists", &a, {0}, 0, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto lines =
        QrbTest::CaptureLog([&] { o.system->RemoveAudioIDFromAllSelectorSourceLists(row.id); });
    EXPECT_EQ(o.SourceIDs(0), row.list0);
    EXPECT_EQ(o.List(3)->GetSources()->Size(), row.list3);
    EXPECT_EQ(OperationsLines(lines, L"TAudio::RemoveAudioIDFromAllSelectorSourceLists: Remove AudioID("),
              row.lines);
  }
  EXPECT_EQ(o.Source(0, 0)->GetLeft()->GetValue(), b.GetValue());

  // The single-list removal names its own function and leaves the other lists alone; an index
  // past the lists does nothing.
  o.system->AddSelectorSource(&a, 1);
  o.system->AddSelectorSource(&a, 2);
  o.system->RemoveAudioIDFromSelectorSourceList(&a, 5);
  EXPECT_EQ(o.system->CountSelectorSources(), 3u);
  const auto lines = QrbTest::CaptureLog([&] { o.system->RemoveAudioIDFromSelectorSourceList(&a, 2); });
  EXPECT_EQ(o.List(1)->GetSources()->Size(), 1u);
  EXPECT_EQ(o.List(2)->GetSources()->Size(), 0u);
  const std::wstring expected = Platform::FormatW(
      L"TAudio::RemoveAudioIDFromSelectorSourceList: Remove AudioID(%x) from SelectorSourceList: "
      L"List 3",
      a.GetValue());
  EXPECT_EQ(OperationsLines(lines, expected), 1u);
}

TEST(AudioOperations, ARemovalNumbersTheListFromZeroWhereverItsGapsStood) {
  struct Row {
    const char* what;
    std::vector<std::uint32_t> before;
    std::uint32_t removed;  // index of the source that goes
    std::vector<std::uint32_t> after;
  };
  const Row rows[] = {{"consecutive, one in the middle", {0, 1, 2, 3}, 1, {0, 1, 2}},
                      {"a gap ahead of the last one", {0, 3, 4, 7}, 3, {0, 1, 2}},
                      {"not from zero, the first one", {2, 3, 4, 5}, 0, {0, 1, 2}},
                      {"in place up to the last one", {0, 1, 2, 3}, 3, {0, 1, 2}},
                      {"out of order ahead, each moving down", {3, 1, 5, 7}, 0, {0, 1, 2}},
                      {"out of order behind the removed one", {1, 9, 2, 4}, 0, {0, 1, 2}},
                      {"one moving up", {0, 1, 5, 2}, 1, {0, 1, 2}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OperationsScope o;
    ASSERT_NE(o.audio, nullptr);
    o.AddLists(1);
    std::vector<IMPChannel*> inputs = o.StageChannels(false);
    ASSERT_GE(inputs.size(), row.before.size());
    std::vector<TAudioID> ids;
    for (std::size_t i = 0; i < row.before.size(); ++i) {
      ids.push_back(inputs[i]->GetAudioID(0));
      o.system->AddSelectorSource(&ids.back(), 0);
    }
    // Out of the way first, so that no two sources hold one ID on the way.
    for (std::size_t i = 0; i < row.before.size(); ++i)
      o.Source(0, static_cast<std::uint32_t>(i))->SetID(1000 + static_cast<std::uint32_t>(i), 0);
    for (std::size_t i = 0; i < row.before.size(); ++i)
      o.Source(0, static_cast<std::uint32_t>(i))->SetID(row.before[i], 0);
    ASSERT_EQ(o.SourceIDs(0), row.before);
    o.system->RemoveAudioIDFromAllSelectorSourceLists(&ids[row.removed]);
    EXPECT_EQ(o.SourceIDs(0), row.after);
    // Each source is found by its new ID, the removed one by none.
    IBOBaseVector* sources = o.List(0)->GetSources();
    for (std::uint32_t id : row.after) {
      TSelSource* source = dynamic_cast<TSelSource*>(sources->GetByID(id));
      ASSERT_NE(source, nullptr) << id;
      EXPECT_NE(source->GetLeft()->GetValue(), ids[row.removed].GetValue());
      // And by its name, which follows the ID.
      EXPECT_EQ(source->GetUniqueName(), L"SELSOURCE" + std::to_wstring(id));
      EXPECT_EQ(Bo_ns::GetBlockObjectByUniqueName(source->GetUniquePath()), source);
    }
    // A name that no source holds any more finds nothing.
    const std::wstring path = sources->GetByIndex(0)->GetUniquePath();
    const std::wstring place = path.substr(0, path.rfind(L'.') + 1);
    for (std::uint32_t id : row.before) {
      if (std::find(row.after.begin(), row.after.end(), id) != row.after.end()) continue;
      EXPECT_EQ(Bo_ns::GetBlockObjectByUniqueName(place + L"SELSOURCE" + std::to_wstring(id)),
                nullptr)
          << id;
    }
  }
}

// ---- mono and stereo

TEST(AudioOperations, AStereoSwitchPairsTheSourcesAndTheFaderChannelsOfAWizardDevice) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  o.AddLists(2);
  std::vector<IMPChannel*> inputs = o.StageChannels(false);
  ASSERT_GE(inputs.size(), 2u);
  IMPChannel* left = inputs[0];
  TAudioID mono = left->GetAudioID(0);
  TAudioID monoRight = inputs[1]->GetAudioID(0);
  o.system->AddSelectorSource(&mono, 0);
  o.system->AddSelectorSource(&mono, 1);
  // The right half becomes part of the pair: no list keeps it as a signal of its own.
  o.system->AddSelectorSource(&monoRight, 1);
  // Two fader channels show the two halves; the device is one of the wizard's.
  TFaderCh* showsLeft = o.NewChannel();
  TFaderCh* showsRight = o.NewChannel();
  TFaderCh* other = o.NewChannel();
  ASSERT_NE(other, nullptr);
  dynamic_cast<IAudioID*>(showsLeft->GetPropertyObject(L"Source"))->AssignFrom(&mono);
  dynamic_cast<IAudioID*>(showsRight->GetPropertyObject(L"Source"))->AssignFrom(&monoRight);
  ASSERT_TRUE(o.device->HasProperty(L"WizMode", false));
  o.device->SetPropertyUInt8(L"WizMode", 1);

  EXPECT_FALSE(o.system->SetStereo(left, false)) << "already mono";
  ASSERT_TRUE(o.system->SetStereo(left, true));
  // Every list lost the channel's mono ID; the right half's channel is gone, the left one's is
  // stereo now, the third is untouched.
  EXPECT_EQ(o.system->CountSelectorSources(), 0u);
  ASSERT_EQ(o.system->GetFaderChs()->Size(), 2u);
  EXPECT_EQ(o.system->GetFaderChs()->GetByIndex(0), static_cast<IBlockObject*>(showsLeft));
  // The left half's channel still shows the channel, now the pair, and is stereo.
  EXPECT_EQ(showsLeft->GetSourceAudioID(), left->GetAudioID(0).GetValue());
  EXPECT_TRUE(showsLeft->GetPropertyBool(L"Stereo"));
  EXPECT_FALSE(other->GetPropertyBool(L"Stereo"));
  EXPECT_FALSE(o.system->SetStereo(left, true)) << "already stereo";

  // A source of the pair's left signal has the right half beside it: same device and direction,
  // the next address.
  TAudioID pair = left->GetAudioID(0);
  ASSERT_EQ(pair.GetFormat(), AUDIOFMT_STEREO);
  o.system->AddSelectorSource(&pair, 0);
  TSelSource* source = o.Source(0, 0);
  ASSERT_NE(source, nullptr);
  IAudioID* right = source->GetRight();
  EXPECT_EQ(right->GetDeviceID(), pair.GetDeviceID());
  EXPECT_EQ(right->IsOutput(), pair.IsOutput());
  EXPECT_EQ(right->GetAddress(), pair.GetAddress() + 1);

  // Back to mono: the channel keeps showing the left half, mono again.
  EXPECT_TRUE(o.system->SetStereo(left, false));
  EXPECT_EQ(o.system->CountSelectorSources(), 0u);
  EXPECT_EQ(showsLeft->GetSourceAudioID(), left->GetAudioID(0).GetValue());
  EXPECT_NE(showsLeft->GetSourceAudioID(), 0u);
  EXPECT_FALSE(showsLeft->GetPropertyBool(L"Stereo"));
}

// ---- buses

TEST(AudioOperations, BusesAreNumberedByMixerInDeviceOrderProgramBusesBeforeCleanFeeds) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  ASSERT_GE(o.device->GetVirtualMixers()->Size(), 1u);
  ASSERT_NE(o.device->AddVirtualMixer(), nullptr);
  const std::uint32_t a = o.device->GetVirtualMixers()->GetByIndex(0)->GetID();
  const std::uint32_t b = o.device->GetVirtualMixers()->GetByIndex(1)->GetID();
  o.ClearBuses();
  // In the list: P1 (A), P3 (B), P2 (A); one clean feed C1 of A; one bus of no mixer.
  auto* p1 = o.NewBus<TSumBus>(o.system->GetPgmBuses(), a);
  auto* p3 = o.NewBus<TSumBus>(o.system->GetPgmBuses(), b);
  auto* p2 = o.NewBus<TSumBus>(o.system->GetPgmBuses(), a);
  auto* c1 = o.NewBus<TCleanFeedBus>(o.system->GetCleanFeeds(), a);
  auto* loose = o.NewBus<TSumBus>(o.system->GetPgmBuses(), VMIXER_NONE);
  ASSERT_TRUE(p1 && p2 && p3 && c1 && loose);
  struct Row {
    const char* name;
    ISumBus* bus;
    std::int32_t index;
    std::uint32_t mixer;
  };
  const Row rows[] = {{"P1", p1, 0, a}, {"P2", p2, 1, a}, {"C1", c1, 2, a}, {"P3", p3, 3, b}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(o.system->GetBusIndex(row.bus), row.index);
    const TAudioBusRef found = o.system->GetBusByIndex(row.index);
    EXPECT_EQ(found.first, row.bus);
    EXPECT_EQ(found.second, row.mixer);
  }
  // A bus outside the order counts all of them; an index past them names none.
  EXPECT_EQ(o.system->GetBusIndex(loose), 4);
  EXPECT_EQ(o.system->GetBusByIndex(4).first, nullptr);
  EXPECT_EQ(o.system->GetBusByIndex(-1).first, nullptr);
}

TEST(AudioOperations, ProgramBusesCountByKindAndTypeAndPFLBusesOncePerNumber) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  o.ClearBuses();
  struct Bus {
    std::int32_t kind;
    std::uint32_t number;
  };
  const Bus buses[] = {{0, 1}, {0, 2}, {1, 1}, {2, 1}, {2, 1}, {2, 3}};
  for (const Bus& made : buses) {
    auto* bus = o.NewBus<TSumBus>(o.system->GetPgmBuses(), 0);
    ASSERT_NE(bus, nullptr);
    if (made.kind != bus->GetBusType()) {
      ASSERT_TRUE(bus->SetBusType(made.kind));
    }
    bus->SetPropertyUInt32(L"BusNumber", made.number);
  }
  auto* first = dynamic_cast<TSumBus*>(o.system->GetPgmBuses()->GetByIndex(0));
  std::uint8_t anyType = 255;
  std::uint8_t firstType = first->GetPropertyUInt8(L"SignalType");
  std::uint8_t otherType = static_cast<std::uint8_t>(firstType + 1);
  struct Row {
    std::int32_t kind;
    std::uint8_t* type;
    std::uint32_t count;
  };
  const Row rows[] = {{0, &anyType, 2},  {1, &anyType, 1},  {2, &anyType, 2},
                      {3, &anyType, 0},  {0, nullptr, 2},   {0, &otherType, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(o.system->CountPgmBuses(row.kind, row.type), row.count);
  }
  EXPECT_GE(o.system->CountPgmBuses(0, &firstType), 1u);
}

TEST(AudioOperations, CleanFeedsNameTheirChannelAndOnlyOtherChannelsFeedsCount) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  o.ClearBuses();
  TFaderCh* x = o.NewChannel();
  TFaderCh* y = o.NewChannel();
  TFaderCh* z = o.NewChannel();
  ASSERT_NE(z, nullptr);
  auto feedOf = [&](TFaderCh* channel) {
    auto* feed = o.NewBus<TCleanFeedBus>(o.system->GetCleanFeeds(), 0);
    const std::uint32_t item = channel ? channel->GetItemIDProvider()->GetID() : 0;
    feed->SetPropertyUInt32(L"CFSource", item);
    return feed;
  };
  feedOf(x);
  feedOf(y);
  feedOf(nullptr);  // a free one
  EXPECT_TRUE(o.system->IsCleanFeedSource(x));
  EXPECT_TRUE(o.system->IsCleanFeedSource(y));
  EXPECT_FALSE(o.system->IsCleanFeedSource(z));
  EXPECT_FALSE(o.system->IsCleanFeedSource(nullptr));
  EXPECT_EQ(o.system->CountCleanFeedsOfOtherFaderChs(x), 1u);
  EXPECT_EQ(o.system->CountCleanFeedsOfOtherFaderChs(z), 2u);
  EXPECT_EQ(o.system->CountCleanFeedsOfOtherFaderChs(nullptr), 2u);
}

// ---- fader layers

TEST(AudioOperations, UsedLayersAreCountedAndFoundInFaderAndLayerOrder) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  std::uint8_t layer = 9;
  EXPECT_EQ(o.system->CountUsedFaderLayers(), 0u);
  EXPECT_EQ(o.system->GetMaxUsedFaderLayers(), 0u);
  EXPECT_EQ(o.system->GetUsedFaderLayer(0, layer), nullptr);
  TFader* x = o.NewFader();
  TFader* y = o.NewFader();
  TFaderCh* a = o.NewChannel();
  TFaderCh* b = o.NewChannel();
  TFaderCh* c = o.NewChannel();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(x->SetLayerChannel(1, a, nullptr));
  EXPECT_EQ(o.system->GetMaxUsedFaderLayers(), 2u);
  ASSERT_TRUE(x->SetLayerChannel(0, b, nullptr));
  ASSERT_TRUE(y->SetLayerChannel(3, c, nullptr));
  EXPECT_EQ(o.system->CountUsedFaderLayers(), 3u);
  EXPECT_EQ(o.system->GetMaxUsedFaderLayers(), 4u);
  struct Row {
    std::uint32_t n;
    TFader* fader;
    std::uint8_t layer;
  };
  const Row rows[] = {{0, x, 0}, {1, x, 1}, {2, y, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.n);
    EXPECT_EQ(o.system->GetUsedFaderLayer(row.n, layer), static_cast<IFader*>(row.fader));
    EXPECT_EQ(layer, row.layer);
  }
  EXPECT_EQ(o.system->GetUsedFaderLayer(3, layer), nullptr);
}

// ---- output functions and routings

TEST(AudioOperations, OutputFunctionsTakeTwoUnitsEachWithoutPriorityWhereTheCorePrioritises) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  for (std::uint32_t i = 0; i < 3; ++i) {
    IBlockObject* made = o.system->GetOutputFcts()->InsertNew(-1);
    ASSERT_NE(made, nullptr);
    made->SetID(i + 1, 0);
  }
  dynamic_cast<TOutputFct*>(o.system->GetOutputFctByID(2))->SetPropertyUInt32(L"Priority", 1);
  EXPECT_EQ(o.system->GetOutputFctByID(4), nullptr);
  std::int32_t maximum = 0, used = 0;
  bool prioritising = false, anyPriority = false;
  o.system->GetOutputFctUsage(maximum, used, prioritising, anyPriority);
  ASSERT_TRUE(prioritising) << "the sample core allows prioritisation";
  EXPECT_EQ(used, 5);
  EXPECT_TRUE(anyPriority);
  EXPECT_EQ(maximum, o.audio->GetConst(L"RESOURCE.MAX_OUTPUT_FCTS_ENH"));
  // The name the logic model calls answers the same.
  std::int32_t budgetMax = 0, budgetUsed = 0;
  bool allowed = false, anyLow = false;
  o.system->GetOutputFctBudget(budgetMax, budgetUsed, allowed, anyLow);
  EXPECT_EQ(budgetUsed, used);
}

TEST(AudioOperations, AnOutputRoutingFindsItsChannelAndTheScratchObjectsStayOutsideTheLists) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  std::vector<IMPChannel*> outputs = o.StageChannels(true);
  std::vector<IMPChannel*> inputs = o.StageChannels(false);
  ASSERT_FALSE(outputs.empty());
  ASSERT_FALSE(inputs.empty());
  TAudioID signal = inputs[0]->GetAudioID(0);
  IMPChannel* routed = outputs.back();
  ASSERT_TRUE(routed->SetSubChannelSource(&signal, 0));
  IOutputRouting* routing = routed->GetSubChannelOutputRouting(0, -1);
  ASSERT_NE(routing, nullptr);
  EXPECT_EQ(o.system->GetOutputRouting(routing->AsBO()->GetID()), routing);
  EXPECT_EQ(o.system->FindChannelOfOutputRouting(routing, 0), routed);
  EXPECT_EQ(o.system->FindChannelOfOutputRouting(routing, 10), routed);
  EXPECT_EQ(o.system->FindChannelOfOutputRouting(routing, 20), nullptr) << "another unit";
  EXPECT_EQ(o.system->FindRoutedChannel(0), routed);
  EXPECT_EQ(o.audio->GetDescription(routing->AsBO()), routed->AsMPO()->GetDescription(0));
  EXPECT_EQ(o.audio->GetDescription(static_cast<IBlockObject*>(nullptr)), L"Audio System");
  EXPECT_EQ(o.system->CountRoutingsFromSelectorsAndInserts(), 0u) << "an input feeds it";

  // A selector's and a switch insert's signals routed to two more outputs count; the input's
  // routing does not.
  ASSERT_GE(outputs.size(), 3u);
  IBlockObject* selectorElement = o.system->GetSelectors()->InsertNew(-1);
  IBlockObject* insertElement = o.system->GetSwitchInserts()->InsertNew(-1);
  ASSERT_TRUE(selectorElement && insertElement);
  selectorElement->SetID(7, 0);
  auto* selector = dynamic_cast<ISelector*>(selectorElement);
  auto* insert = dynamic_cast<ISignalProvidingObject*>(insertElement);
  ASSERT_TRUE(selector && insert);
  ASSERT_NE(selector->AsSignalProvider()->GetAudioIDProviderCount(), 0u);
  ASSERT_NE(insert->GetAudioIDProviderCount(), 0u);
  struct Routed {
    const char* what;
    IMPChannel* output;
    TAudioID signal;
    std::uint32_t count;
  };
  const Routed routes[] = {
      {"a selector", outputs[0], TAudioID(selector->AsSignalProvider()->GetAudioID(0, 0)), 1},
      {"and a switch insert", outputs[1], TAudioID(insert->GetAudioID(0, 0)), 2}};
  for (const Routed& route : routes) {
    SCOPED_TRACE(route.what);
    TAudioID from = route.signal;
    ASSERT_TRUE(route.output->SetSubChannelSource(&from, 0));
    EXPECT_EQ(o.system->CountRoutingsFromSelectorsAndInserts(), route.count);
  }
  // The selector is found by its block ID only.
  struct Lookup {
    std::uint32_t id;
    ISelector* found;
  };
  const Lookup lookups[] = {{7, selector}, {0, nullptr}, {8, nullptr}};
  for (const Lookup& lookup : lookups)
    EXPECT_EQ(o.system->GetSelectorByID(lookup.id), lookup.found) << lookup.id;

  // The scratch objects: the same on every call, in no list, fed to no channel.
  const std::uint32_t routings = o.system->GetOutputRoutings()->Size();
  IOutputRouting* scratch = o.system->GetOutputRouting(AUDIO_SCRATCH_ID);
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(o.system->GetOutputRouting(AUDIO_SCRATCH_ID), scratch);
  EXPECT_EQ(o.system->FindChannelOfOutputRouting(scratch, 0), nullptr);
  IAES67StreamConfig* config = o.system->GetAES67StreamConfig(AUDIO_SCRATCH_ID);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(o.system->GetAES67StreamConfig(AUDIO_SCRATCH_ID), config);
  EXPECT_EQ(o.system->GetOutputRoutings()->Size(), routings);
  EXPECT_EQ(o.system->GetAES67StreamConfigs()->Size(), 0u);
}

TEST(AudioOperations, AFaderChannelOfAnIOChannelIsFoundByItsFirstSignal) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  std::vector<IMPChannel*> inputs = o.StageChannels(false);
  ASSERT_GE(inputs.size(), 2u);
  TFaderCh* empty = o.NewChannel();
  TFaderCh* shows = o.NewChannel();
  ASSERT_NE(shows, nullptr);
  TAudioID first = inputs[1]->GetAudioID(0);
  dynamic_cast<IAudioID*>(shows->GetPropertyObject(L"Source"))->AssignFrom(&first);
  EXPECT_EQ(o.system->FindFaderChOfChannel(inputs[1]), static_cast<IFaderCh*>(shows));
  EXPECT_EQ(o.system->FindFaderChOfChannel(inputs[0]), nullptr);
  EXPECT_EQ(o.system->FindFaderChOfChannel(nullptr), nullptr);
  (void)empty;
}

// ---- input pools

TEST(AudioOperations, APoolsDefaultViewGoesToTheFaderChannelsOfThatPoolOnly) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  auto* pool = dynamic_cast<TInputPool*>(o.system->GetInputPools()->InsertNew(-1));
  auto* otherPool = dynamic_cast<TInputPool*>(o.system->GetInputPools()->InsertNew(-1));
  ASSERT_TRUE(pool && otherPool);
  const std::uint32_t poolID = pool->GetItemIDProvider()->GetID();
  const std::uint32_t otherID = otherPool->GetItemIDProvider()->GetID();
  ASSERT_NE(poolID, otherID);
  ITFTView* view = o.device->AddTFTView(3);
  auto* viewItem = dynamic_cast<IItemIDProviding*>(view);
  ASSERT_NE(viewItem, nullptr) << "the sample device has a TFT scheme";
  const std::uint32_t viewID = viewItem->GetItemIDProvider()->GetID();
  ASSERT_NE(viewID, 0u);
  TFaderCh* inPool = o.NewChannel();
  TFaderCh* alsoInPool = o.NewChannel();
  TFaderCh* inOther = o.NewChannel();
  TFaderCh* inNone = o.NewChannel();
  ASSERT_NE(inNone, nullptr);
  for (TFaderCh* channel : {inPool, alsoInPool})
    channel->SetPropertyUInt8(L"Pool", static_cast<std::uint8_t>(poolID));
  inOther->SetPropertyUInt8(L"Pool", static_cast<std::uint8_t>(otherID));

  o.system->SetPoolDefaultView(pool, viewItem);
  struct Row {
    const char* what;
    TFaderCh* channel;
    bool shows;
  };
  const Row rows[] = {{"in the pool", inPool, true},
                      {"also in the pool", alsoInPool, true},
                      {"in another pool", inOther, false},
                      {"in no pool", inNone, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.channel->GetPropertyUInt32(L"DefaultView") == viewID, row.shows);
  }
  // Without a pool or a view nothing changes.
  o.system->SetPoolDefaultView(otherPool, nullptr);
  o.system->SetPoolDefaultView(nullptr, viewItem);
  EXPECT_NE(inOther->GetPropertyUInt32(L"DefaultView"), viewID);
  EXPECT_NE(inNone->GetPropertyUInt32(L"DefaultView"), viewID);
}

// ---- the base audio ID of a range

TEST(AudioOperations, TheProviderAudioIDAddsTheSubChannelAndLeavesTheFormatOut) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  struct Row {
    const char* what;
    std::uint8_t format;
    std::uint32_t count;
    std::uint16_t start;
    std::uint8_t sub;
    std::uint16_t address;
  };
  // A 5.1 range that starts on no multiple of eight: ORing the sub-channel in would give 0x0F.
  const Row rows[] = {{"5.1 range, last channel", AUDIOFMT_SURROUND51, 6, 0x0B, 5, 0x10},
                      {"stereo pair, right", AUDIOFMT_STEREO, 2, 0x21, 1, 0x22},
                      {"mono, itself", AUDIOFMT_MONO, 1, 0x31, 0, 0x31}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto source = QrbTest::AddSignalSource(
        o.device, {{2, row.format, row.count, false, row.start, row.start, true}});
    IAudioIDProvider* range = source->GetAudioIDProvider(0);
    ASSERT_NE(range, nullptr);
    const std::uint32_t base = range->GetAudioID(0)->GetValue();
    ASSERT_EQ(base & AUDIOID_ADDRESS_MASK, row.start);
    const std::uint32_t value = o.system->GetProviderAudioID(source.get(), row.sub);
    EXPECT_EQ(value & AUDIOID_ADDRESS_MASK, row.address);
    EXPECT_EQ((value >> AUDIOID_FORMAT_SHIFT) & 3u, 0u);
    EXPECT_EQ(value >> AUDIOID_DEVICE_SHIFT, base >> AUDIOID_DEVICE_SHIFT);
  }
  EXPECT_EQ(o.system->GetProviderAudioID(nullptr, 1), 0u);
}

// ---- pots and soft pots

namespace {

// Pots that a read may bring: one without ID, one whose ID no provider owns, a balance pot made
// a level pot with the wrong range, and a soft pot whose pot is gone.
struct BrokenPots {
  explicit BrokenPots(OperationsScope& o) {
    o.system->CreateBalancePots();
    auto* stray = dynamic_cast<TPot*>(o.system->AddPot());
    stray->SetID(0, 0);
    stray->SetLabel(L"Stray");
    orphan = dynamic_cast<TPot*>(o.system->AddPot());
    orphan->SetID(0x7EEE, 0);
    level = dynamic_cast<TPot*>(o.system->GetPotByID(o.audio->GetBalancePotProvider(2)->GetFirstAddress()));
    level->SetPotType(3);
    level->SetPropertyInt32(L"Min", 0);
    level->SetPropertyInt32(L"Max", 0);
    kept = dynamic_cast<TSoftPot*>(o.system->AddSoftPot());
    lost = dynamic_cast<TSoftPot*>(o.system->AddSoftPot());
    // The lost soft pot's pot leaves the list as a damaged file leaves it out.
    if (lost) {
      IMPObject* pot = o.audio->GetPots()->GetByID(lost->GetID());
      if (pot) o.audio->GetPots()->DeleteObject(pot->AsBO());
    }
  }
  TPot* orphan = nullptr;
  TPot* level = nullptr;
  TSoftPot* kept = nullptr;
  TSoftPot* lost = nullptr;
};

}  // namespace

TEST(AudioOperations, BalancePotsAndSoftPotsAreMadeFoundAndDeleted) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  const std::uint32_t before = o.system->GetPots()->Size();
  o.system->CreateBalancePots();
  ASSERT_EQ(o.system->GetPots()->Size(), before + 4);
  const wchar_t* names[] = {L"Balance 1", L"Balance 1", L"Balance 2", L"Balance 2"};
  for (std::uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::uint16_t address = o.audio->GetBalancePotProvider(i)->GetFirstAddress();
    IEncoder* pot = o.system->GetPotByID(address);
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->AsMPObject()->GetLabel()->GetText(), names[i]);
    EXPECT_NE(pot->GetPotProvider(), nullptr);
  }
  EXPECT_EQ(o.system->GetPotByID(0x7EEE), nullptr);
  // "Insert Pot" is the undo step of a new pot.
  TUndoManager* undo = o.s.Project()->GetUndoManager();
  undo->BeginEdit();
  ASSERT_NE(o.system->AddPot(), nullptr);
  undo->EndEdit(L"Edit");
  const TUndoStep* step = undo->GetLastUndoStep();
  ASSERT_NE(step, nullptr);
  ASSERT_FALSE(step->records.empty());
  EXPECT_EQ(step->records[0]->label.rfind(L"Insert Pot", 0), 0u) << Platform::ToUtf8(step->records[0]->label);

  IEncoder* soft = o.system->AddSoftPot();
  ASSERT_NE(soft, nullptr);
  const std::uint32_t id = soft->AsMPObject()->AsBO()->GetID();
  EXPECT_EQ(o.system->GetSoftPots()->Size(), 1u);
  EXPECT_FALSE(o.system->DeleteSoftPot(id + 1));
  EXPECT_TRUE(o.system->DeleteSoftPot(id));
  EXPECT_EQ(o.system->GetSoftPots()->Size(), 0u);
}

TEST(AudioOperations, TheRepairDeletesPotsWithoutIDOrProviderAndSoftPotsWithoutPot) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  BrokenPots broken(o);
  ASSERT_TRUE(broken.orphan && broken.level && broken.kept && broken.lost);
  const std::uint32_t orphanID = broken.orphan->GetID();
  const std::uint32_t lostID = broken.lost->GetID();
  const std::uint32_t pots = o.system->GetPots()->Size();
  const auto lines = QrbTest::CaptureLog([&] { o.audio->RepairPots(); });
  struct Row {
    std::wstring line;
  };
  const Row rows[] = {{L"Pot Stray had no ID. Deleted."},
                      {Platform::FormatW(L"Pot %d had no provider. Deleted.", orphanID)},
                      {Platform::FormatW(L"SoftPot %d had no provider. Deleted.", lostID)}};
  for (const Row& row : rows) EXPECT_EQ(OperationsLines(lines, row.line), 1u) << Platform::ToUtf8(row.line);
  EXPECT_EQ(o.system->GetPots()->Size(), pots - 2);
  EXPECT_EQ(o.system->GetPotByID(0), nullptr);
  EXPECT_EQ(o.system->GetPotByID(orphanID), nullptr);
  EXPECT_EQ(broken.level->GetPropertyInt32(L"Min"), -101);
  EXPECT_EQ(broken.level->GetPropertyInt32(L"Max"), 10);
  ASSERT_EQ(o.system->GetSoftPots()->Size(), 1u);
  EXPECT_EQ(o.system->GetSoftPots()->GetByIndex(0), static_cast<IBlockObject*>(broken.kept));
  // A second run finds nothing more.
  const auto again = QrbTest::CaptureLog([&] { o.audio->RepairPots(); });
  EXPECT_EQ(OperationsLines(again, L"Deleted."), 0u);
}

// ---- after a read

TEST(AudioOperations, ARepairedReadRunsBothProceduresOnceAndADestroyedCopyLeavesNone) {
  OperationsScope o;
  ASSERT_NE(o.audio, nullptr);
  auto* project = dynamic_cast<TMPProject*>(o.s.Project());
  ASSERT_NE(project, nullptr);
  BrokenPots broken(o);
  const std::uint32_t orphanID = broken.orphan->GetID();
  // A layer whose channel is gone.
  TFader* fader = o.NewFader();
  TFaderCh* channel = o.NewChannel();
  ASSERT_TRUE(fader && channel);
  ASSERT_TRUE(fader->SetLayerChannel(1, channel, nullptr));
  dynamic_cast<TMPObject*>(fader->GetLayers()->GetByID(1))->SetPropertyUInt32(L"FaderChID", 0);
  Platform::MemoryStream stream;
  TBlockFilterVersion out{};
  TBigBinaryFilter(&stream, 0, &out).Write(L"Audio", o.audio);

  TNetDevice* other = o.s.AddSampleDevice(L"Studio");
  auto* target = other ? dynamic_cast<TAudio*>(other->GetAudio()) : nullptr;
  ASSERT_NE(target, nullptr);
  project->RunAfterLoadProcs(plsFixing);
  const std::size_t idle = project->CountAfterLoadProcs();
  // Read twice before the project runs them: each procedure is queued once.
  for (int i = 0; i < 2; ++i) {
    stream.SetPosition(0);
    TBlockFilterVersion in{};
    TBigBinaryFilter(&stream, 0, &in).Read(L"Audio", target);
  }
  EXPECT_EQ(project->CountAfterLoadProcs(), idle + 2);
  const auto lines = QrbTest::CaptureLog([&] { project->RunAfterLoadProcs(plsFixing); });
  // A pot without ID that the write kept comes out deleted once.
  EXPECT_LE(OperationsLines(lines, L"Pot Stray had no ID. Deleted."), 1u);
  EXPECT_EQ(OperationsLines(lines, Platform::FormatW(L"Pot %d had no provider. Deleted.", orphanID)), 1u);
  EXPECT_EQ(OperationsLines(lines, L"SoftPot "), 1u);
  EXPECT_EQ(project->CountAfterLoadProcs(), idle);
  EXPECT_EQ(target->GetPotByID(0), nullptr);
  EXPECT_EQ(target->GetPotByID(orphanID), nullptr);
  auto* readFader = dynamic_cast<TFader*>(target->GetFaders()->GetByIndex(0));
  ASSERT_NE(readFader, nullptr);
  EXPECT_EQ(readFader->GetLayers()->GetByID(1), nullptr) << "the layer without channel went";

  // A copy's read queues the two for the copy; the copy's end takes them out again.
  TNetDevice* copy = o.s.AddSampleDevice(L"Copy");
  ASSERT_NE(copy, nullptr);
  project->RunAfterLoadProcs(plsFixing);
  copy->GetAudio()->AsBO()->CopyFrom(o.audio, nullptr);
  EXPECT_EQ(project->CountAfterLoadProcs(), idle + 2);
  o.s.Project()->GetNetDevices()->DeleteObject(copy);
  EXPECT_EQ(project->CountAfterLoadProcs(), idle);
}

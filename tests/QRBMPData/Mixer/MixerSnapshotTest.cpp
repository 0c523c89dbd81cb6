// Mixer snapshots and snapshot channel maps of a real device: a snapshot never keeps a label,
// a map is sized to the device's mixers on insertion, SetChannel leaves one mixer with an entry,
// HasOtherChannel, ClearChannel's undo step also when it changes nothing, and a map read back or
// refreshed by its device keeps the size it was stored with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// Members initialise in the order they are declared, so s has to stand before device: the
// constructor calls s to make the sample device, and device then points into the project that s
// holds.
struct SnapshotScope {
  SnapshotScope() : device(s.AddSampleDevice(L"Hall")) {}
  // Going through the device's list gives the channel a parent and the map sizing done on
  // insertion, which a channel built with nullptr does not get. The cast answers null for an
  // object of another type, so callers assert the result.
  TMixerSnapshotChannel* NewChannel() {
    return dynamic_cast<TMixerSnapshotChannel*>(device->GetSnapshotChannels()->InsertNew(-1));
  }
  TUndoManager* Undo() { return s.Project()->GetUndoManager(); }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
};

// Copies the entries out, so a map taken before an edit can be compared with the live one after
// it.
std::vector<std::uint16_t> MapOf(TMixerSnapshotChannel& channel) {
  std::vector<std::uint16_t> map;
  for (std::uint16_t entry : channel.GetChannelMap()) map.push_back(entry);
  return map;
}

}  // namespace

TEST(MixerSnapshot, ALabelReadFromAStreamIsDroppedAndNeverWritten) {
  SnapshotScope t;
  ASSERT_NE(t.device, nullptr);
  auto* snapshot = dynamic_cast<TMixerSnapshot*>(t.device->GetMixerSnapshots()->InsertNew(-1));
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->GetTypeName(), L"Snap");
  snapshot->SetPropertyUInt32(L"LoadableTo", 1);
  // A label given in between goes with the next stream pass.
  snapshot->SetLabel(L"Morning");
  QrbTest::RecordingFilter writer;
  // The pass changes the object as well as the output: the first value goes out as an empty
  // ObjectLabel, and the label set just above is empty afterwards.
  snapshot->DoIOObject(&writer);
  ASSERT_FALSE(writer.Ops().empty());
  const std::vector<QrbTest::RecordedOp> values = writer.OpsOfKind(QrbTest::OpKind::Value);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.front().name, L"ObjectLabel");
  EXPECT_EQ(values.front().value, L"");
  EXPECT_EQ(writer.OpsOfKind(QrbTest::OpKind::Properties).size(), 1u);
  EXPECT_EQ(snapshot->GetLabel()->GetText(), L"");
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    // A stream of a labelled object of the same fields, as another writer may give it.
    TMixerSnapshotChannel labelled(nullptr);
    // With BF_MODE_SKIP_NAMED_CHILDREN a channel writes its ObjectLabel value and leaves its map
    // out, so the stream holds a real label that the snapshot below has to drop.
    labelled.SetLabel(L"Evening");
    Platform::MemoryStream stream;
    QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER | BF_MODE_SKIP_NAMED_CHILDREN)
        ->Write(L"Snap", &labelled);
    // Writing leaves the position at the end of the stream, so it must go back to 0 before the
    // same bytes can be read.
    stream.SetPosition(0);
    TMixerSnapshot read(nullptr);
    QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Read(L"Snap", &read);
    EXPECT_EQ(read.GetLabel()->GetText(), L"");
  }
}

TEST(MixerSnapshotChannel, SetChannelLeavesOneMixerWithAnEntry) {
  struct Step {
    std::uint16_t channel;
    std::uint32_t mixer;
    std::vector<std::uint16_t> map;
  };
  // Both steps run on one channel, so the second starts from the first one's map. Entry 3 grows
  // the empty map to four entries, {0, 0, 0, 5}; then channel 7 on mixer 1 resets entry 3 to 0 and
  // the size stays four.
  const Step steps[] = {
      {5, 3, {0, 0, 0, 5}},
      {7, 1, {0, 7, 0, 0}},
  };
  TMixerSnapshotChannel channel(nullptr);
  for (const Step& step : steps) {
    channel.SetChannel(step.channel, step.mixer);
    EXPECT_EQ(MapOf(channel), step.map);
  }
  struct Other {
    std::vector<std::uint16_t> map;
    bool other;
  };
  // An entry of 0 counts as no channel. Asked about 5, {0, 0, 5} has no other channel, {0, 7, 5}
  // has 7, and an empty map answers false.
  const Other others[] = {{{0, 0, 5}, false}, {{0, 7, 5}, true}, {{}, false}};
  for (const Other& o : others) {
    TMixerSnapshotChannel map(nullptr);
    // A channel without a device has no sized map, so the size has to be set before entries are
    // written by index.
    map.SetMapSize(static_cast<std::uint32_t>(o.map.size()));
    for (std::uint32_t i = 0; i < o.map.size(); ++i) map.GetChannelMap()[i] = o.map[i];
    EXPECT_EQ(map.HasOtherChannel(5), o.other);
  }
}

TEST(MixerSnapshotChannel, InsertionSizesTheMapAndEveryEditRecordsItsStep) {
  SnapshotScope t;
  ASSERT_NE(t.device, nullptr);
  TMixerSnapshotChannel* channel = t.NewChannel();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->GetTypeName(), L"MAP CH");
  const auto mixers = static_cast<std::uint32_t>(t.device->GetConst(L"RESOURCE.MAX_MIXERS"));
  // SetChannel below uses mixer index 1, which a map of one entry would not have.
  ASSERT_GT(mixers, 1u);
  EXPECT_EQ(channel->GetChannelMap().Size(), mixers);
  channel->SetChannel(4, 1);
  const std::vector<std::uint16_t> set = MapOf(*channel);
  // Channel 9 is not in the map and channel 4 is. Clearing 9 first keeps entry 1 at 4 for the
  // second round. ClearChannel answers the map's size both times, not the number of entries it
  // cleared.
  for (std::uint16_t missing : {9, 4}) {
    const TUndoStep* previous = t.Undo()->GetLastUndoStep();
    t.Undo()->BeginEdit();
    EXPECT_EQ(channel->ClearChannel(missing), mixers);
    t.Undo()->EndEdit(L"Clear");
    EXPECT_NE(t.Undo()->GetLastUndoStep(), previous) << missing;
  }
  EXPECT_EQ(MapOf(*channel), std::vector<std::uint16_t>(mixers, 0));
  // Takes back the last step only, the clearing of channel 4, so entry 1 holds 4 again.
  t.Undo()->Undo();
  EXPECT_EQ(MapOf(*channel), set);
  t.Undo()->BeginEdit();
  channel->SetChannel(2, 0);
  t.Undo()->EndEdit(L"Set");
  t.Undo()->Undo();
  // Looked up in the list again after the undo, so the check does not depend on the earlier
  // pointer still being the object in the list.
  auto* restored = dynamic_cast<TMixerSnapshotChannel*>(t.device->GetSnapshotChannels()->GetByIndex(0));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(MapOf(*restored), set);
  QrbTest::RecordingFilter writer(BF_DIR_WRITE, BF_MODE_SKIP_NAMED_CHILDREN);
  restored->DoIOObject(&writer);
  EXPECT_EQ(writer.ValueNames(), (std::vector<std::wstring>{L"ObjectLabel"}));
}

TEST(MixerSnapshotChannel, AMapReadBackHasTheSizeItWasStoredWith) {
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    for (std::uint32_t size : {1u, 2u, 3u, 6u}) {
      // The trace packs both loop values into one number: format 1 with size 6 shows as 106.
      SCOPED_TRACE(static_cast<int>(format) * 100 + static_cast<int>(size));
      SnapshotScope t;
      ASSERT_NE(t.device, nullptr);
      TMixerSnapshotChannel* written = t.NewChannel();
      ASSERT_NE(written, nullptr);
      written->SetMapSize(size);
      // The mark sits in the last entry, so a map cut short on reading would lose it: size 3
      // stores {0, 0, 9}.
      written->GetChannelMap()[size - 1] = 9;
      const std::vector<std::uint16_t> stored = MapOf(*written);
      Platform::MemoryStream stream;
      QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"Map", written);
      // This channel is already sized to the device's mixers by its insertion, so the read has to
      // replace that size with the stored one.
      TMixerSnapshotChannel* read = t.NewChannel();
      stream.SetPosition(0);
      QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Read(L"Map", read);
      EXPECT_EQ(MapOf(*read), stored);
      // The device's own refresh, as a read device runs it, keeps the stored maps too.
      t.device->RefreshSnapshotChannels();
      EXPECT_EQ(MapOf(*read), stored);
      EXPECT_EQ(MapOf(*written), stored);
    }
  }
}

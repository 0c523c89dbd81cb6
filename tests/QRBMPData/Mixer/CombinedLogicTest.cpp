// Combined logics of a real device's first mixer: their numbers in list order, their block, the
// mixer number they report, and a fader channel's "CombinedLogic" set across a deletion and a
// renumbering insertion.
#include <gtest/gtest.h>

#include <vector>

#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Mixer/CombinedLogic.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::OpKind;

namespace {

// Builds a sample device with a mixer and checks how combined logics are numbered, written and
// referred to by a fader channel. Add appends a labelled logic to the mixer's list, and IDs reads
// the numbers back in list order, so one comparison shows number and position together. The first
// test follows a channel's bit set through a deletion and an insertion; the second records what a
// logic writes.
struct CombinedLogicScope {
  CombinedLogicScope() : device(s.AddSampleDevice(L"Hall")) {
    mixer = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
    // A mixer the device already has is used first, and one is added only when there is none. If
    // both ways fail, mixer stays null, so the tests assert it before they call Add or IDs.
    if (device && !mixer) mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
  }
  TCombinedLogic* Add(const wchar_t* label) {
    auto* logic = dynamic_cast<TCombinedLogic*>(mixer->GetCombinedLogics()->InsertNew(-1));
    if (logic) logic->SetLabel(label);
    return logic;
  }
  std::vector<std::uint32_t> IDs() {
    std::vector<std::uint32_t> ids;
    IBOBaseVector* logics = mixer->GetCombinedLogics();
    for (std::uint32_t i = 0; i < logics->Size(); ++i) ids.push_back(logics->GetByIndex(i)->GetID());
    return ids;
  }
  // Stands before device because members are initialised in declaration order and the constructor
  // gets the device from s.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TVirtualMixer* mixer = nullptr;
};

IItemIDBits* CombinedLogicBits(TFaderCh* channel) {
  return dynamic_cast<IItemIDBits*>(channel->GetPropertyObject(L"CombinedLogic"));
}

}  // namespace

TEST(CombinedLogic, NumbersFollowTheListAndAChannelsSetKeepsNamingTheSameLogics) {
  CombinedLogicScope scope;
  ASSERT_NE(scope.mixer, nullptr);
  TCombinedLogic* first = scope.Add(L"Studio");
  TCombinedLogic* second = scope.Add(L"Booth");
  TCombinedLogic* third = scope.Add(L"News");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(scope.IDs(), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(first->GetTypeName(), L"CL");
  EXPECT_EQ(first->GetMixerNumber(), scope.mixer->GetID());
  EXPECT_EQ(second->GetVirtualMixer(), static_cast<IVirtualMixer*>(scope.mixer));
  EXPECT_FALSE(second->SetMixerNumber(3));

  auto* channel = dynamic_cast<TFaderCh*>(
      dynamic_cast<TAudio*>(scope.device->GetAudio())->GetFaderChannels()->InsertNew(-1));
  ASSERT_NE(channel, nullptr);
  channel->SetMixerNumber(static_cast<std::uint8_t>(scope.mixer->GetID()));
  IItemIDBits* bits = CombinedLogicBits(channel);
  ASSERT_NE(bits, nullptr);
  const std::uint32_t one = 1, two = 2, zero = 0;
  bits->SetBit(&one);
  bits->SetBit(&two);

  // Deleting logic 1 clears its bit; the insertion renumbers "News" to 1 and its bit follows.
  scope.mixer->GetCombinedLogics()->DeleteObject(second);
  EXPECT_FALSE(bits->TestBit(&one));
  EXPECT_TRUE(bits->TestBit(&two));
  TCombinedLogic* fourth = scope.Add(L"Sport");
  ASSERT_NE(fourth, nullptr);
  // The gap left by the deletion closes here: {0, 2} becomes {0, 1, 2}, with "News" going from 2
  // to 1 and "Sport" taking 2.
  EXPECT_EQ(scope.IDs(), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(third->GetID(), 1u);
  EXPECT_EQ(fourth->GetID(), 2u);
  EXPECT_FALSE(bits->TestBit(&zero));
  EXPECT_TRUE(bits->TestBit(&one));
  // Number 2 exists again but now means "Sport", which the channel never chose. Its set went from
  // {1, 2} to {2} to {1}.
  EXPECT_FALSE(bits->TestBit(&two));
}

TEST(CombinedLogic, TheBlockHoldsTheLabelAlone) {
  CombinedLogicScope scope;
  ASSERT_NE(scope.mixer, nullptr);
  TCombinedLogic* logic = scope.Add(L"Studio");
  ASSERT_NE(logic, nullptr);
  for (std::uint32_t flags : {0u, BF_MODE_SKIP_NAMED_CHILDREN}) {
    QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
    filter.Write(L"CL", logic);
    std::vector<std::wstring> inside;
    // Depth 1 is the inside of the CL block; the closing mark is left out so that only written
    // values are compared.
    for (const QrbTest::RecordedOp& op : filter.Ops())
      if (op.depth == 1 && op.kind != OpKind::EndBO) inside.push_back(op.name + L"=" + op.value);
    EXPECT_EQ(inside, (std::vector<std::wstring>{L"Label=Studio"})) << filter.Dump();
  }
}

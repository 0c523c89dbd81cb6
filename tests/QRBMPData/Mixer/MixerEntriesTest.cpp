// The named entries of a real device's first mixer. Combined logics: their numbers in list order,
// their block, the mixer number they report, across a deletion and a renumbering insertion, and a
// fader channel's set of them following that renumbering. Automix groups: the default name by ID,
// the plug-in's group parameter following the ID, the copy of the label and the block with and
// without children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/CombinedLogic.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::OpKind;

namespace {

struct CombinedLogicScope {
  CombinedLogicScope() : device(s.AddSampleDevice(L"Hall")) {
    mixer = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
    if (device && !mixer) mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
    // The cases number the logics they add: the mixer's own combined logics go first.
    if (mixer) mixer->GetCombinedLogics()->Resize(0);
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
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TVirtualMixer* mixer = nullptr;
};

}  // namespace

TEST(CombinedLogic, NumbersFollowTheListAcrossADeletionAndAnInsertion) {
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

  // The shared provider numbers a sequential schema again when one of it goes: the third moves
  // to 1 at once. Inserting one numbers them 0, 1, 2 in list order again, the new one last.
  scope.mixer->GetCombinedLogics()->DeleteObject(second);
  EXPECT_EQ(scope.IDs(), (std::vector<std::uint32_t>{0, 1}));
  TCombinedLogic* fourth = scope.Add(L"Sport");
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(scope.IDs(), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(third->GetID(), 1u);
  EXPECT_EQ(fourth->GetID(), 2u);
  EXPECT_EQ(third->GetItemIDProvider()->GetID(), 1u);
  EXPECT_EQ(fourth->GetLabel()->GetText(), L"Sport");
}

TEST(CombinedLogic, TheBlockHoldsTheLabelAlone) {
  CombinedLogicScope scope;
  ASSERT_NE(scope.mixer, nullptr);
  TCombinedLogic* logic = scope.Add(L"Studio");
  ASSERT_NE(logic, nullptr);
  for (std::uint32_t flags : {0u, BF_MODE_SKIP_NAMED_CHILDREN}) {
    QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
    filter.Write(L"CL", logic);
    // The registered properties, "Label" alone, straight in the object's block.
    std::vector<OpKind> inside;
    for (const QrbTest::RecordedOp& op : filter.Ops())
      if (op.depth == 1) inside.push_back(op.kind);
    EXPECT_EQ(inside, (std::vector<OpKind>{OpKind::Properties})) << filter.Dump();
    EXPECT_EQ(logic->CountProperties(L"__FIXED_PROP__"), 1u);
  }
}

namespace {

struct AutomixScope {
  AutomixScope() : device(s.AddSampleDevice(L"Hall")) {
    mixer = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
    if (device && !mixer) mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
  }
  TAutomixGroup* Add() {
    return dynamic_cast<TAutomixGroup*>(mixer->GetAutomixGroups()->InsertNew(-1));
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TVirtualMixer* mixer = nullptr;
};

}  // namespace

TEST(AutomixGroup, TheNameAndThePluginsGroupFollowTheID) {
  AutomixScope scope;
  ASSERT_NE(scope.mixer, nullptr);
  TAutomixGroup* group = scope.Add();
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->GetOwnPlugin(), nullptr);
  EXPECT_EQ(group->GetOwnPlugin()->GetPluginID(), AUTOMIX_PLUGIN_TYPE);
  EXPECT_EQ(group->GetTypeName(), L"AMX Group");
  EXPECT_EQ(group->GetMixerNumber(), scope.mixer->GetID());
  EXPECT_FALSE(group->SetMixerNumber(3));
  struct Case {
    std::uint32_t id;
    const wchar_t* name;
  };
  for (const Case& c : {Case{0, L"(AMX Group A)"}, Case{2, L"(AMX Group C)"}, Case{1, L"(AMX Group B)"}}) {
    SCOPED_TRACE(c.id);
    group->SetID(c.id, 0);
    EXPECT_EQ(group->GetDefaultName(), c.name);
    EXPECT_EQ(group->GetOwnPlugin()->GetParm(AUTOMIX_GROUP_PARAM), static_cast<std::int32_t>(c.id));
  }

  TAutomixGroup* other = scope.Add();
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(group->SetLabel(L"Panel"));
  EXPECT_TRUE(other->AssignFrom(group));
  EXPECT_EQ(other->GetLabel()->GetText(), L"Panel");
  EXPECT_FALSE(other->AssignFrom(scope.mixer));
}

TEST(AutomixGroup, TheBlockHoldsTheLabelThenThePluginUnlessChildrenAreSkipped) {
  AutomixScope scope;
  ASSERT_NE(scope.mixer, nullptr);
  TAutomixGroup* group = scope.Add();
  ASSERT_NE(group, nullptr);
  for (std::uint32_t flags : {0u, BF_MODE_SKIP_NAMED_CHILDREN}) {
    SCOPED_TRACE(flags);
    QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
    filter.Write(L"AMX", group);
    std::vector<std::wstring> values, children;
    for (const QrbTest::RecordedOp& op : filter.Ops()) {
      if (op.depth == 1 && op.kind == OpKind::BeginBO) children.push_back(op.name);
      // Depth 2 before the first child is the "Values" group.
      if (op.depth == 2 && children.empty() && op.kind != OpKind::EndSubBlock)
        values.push_back(op.name);
    }
    EXPECT_EQ(values, (std::vector<std::wstring>{L"ObjectLabel"})) << filter.Dump();
    if (flags) {
      EXPECT_TRUE(children.empty());
    } else {
      EXPECT_EQ(children, (std::vector<std::wstring>{L"Plugin"})) << filter.Dump();
    }
  }
}

namespace {

// The labels of the combined logics whose bits the channel's "CombinedLogic" set holds.
std::vector<std::wstring> CombinedLogicsNamedBy(TFaderCh* channel, TVirtualMixer* mixer) {
  const std::uint32_t bits = channel->GetPropertyUInt32(L"CombinedLogic");
  std::vector<std::wstring> labels;
  IBOBaseVector* logics = mixer->GetCombinedLogics();
  for (std::uint32_t i = 0; i < logics->Size(); ++i) {
    auto* logic = dynamic_cast<TCombinedLogic*>(logics->GetByIndex(i));
    if (logic && logic->GetID() < 32 && ((bits >> logic->GetID()) & 1u) != 0)
      labels.push_back(logic->GetLabel()->GetText());
  }
  return labels;
}

}  // namespace

TEST(CombinedLogic, AChannelsSetFollowsTheRenumberingOfADeletionAndAnInsertion) {
  struct Case {
    const char* what;
    std::int32_t insertAt;
    std::vector<std::wstring> order;
  };
  const Case cases[] = {
      {"appended", -1, {L"Studio", L"News", L"Sport"}},
      {"inserted first", 0, {L"Sport", L"Studio", L"News"}},
      {"inserted between", 1, {L"Studio", L"Sport", L"News"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CombinedLogicScope scope;
    ASSERT_NE(scope.mixer, nullptr);
    scope.Add(L"Studio");
    TCombinedLogic* booth = scope.Add(L"Booth");
    scope.Add(L"News");
    auto* channel = dynamic_cast<TFaderCh*>(scope.device->GetAudio()->GetFaderChannels()->InsertNew(-1));
    ASSERT_NE(channel, nullptr);
    channel->SetMixerNumber(static_cast<std::uint8_t>(scope.mixer->GetID()));
    // Studio (0) and News (2).
    ASSERT_EQ(channel->SetPropertyUInt32(L"CombinedLogic", 0x5), PROP_SET_CHANGED);
    ASSERT_EQ(CombinedLogicsNamedBy(channel, scope.mixer),
              (std::vector<std::wstring>{L"Studio", L"News"}));
    // A channel read from a block follows as well as one set in place.
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, BF_MODE_NO_FILE_HEADER)
                  ->Write(L"CH", channel),
              BF_FIRST_ERROR);
    auto* read = dynamic_cast<TFaderCh*>(scope.device->GetAudio()->GetFaderChannels()->InsertNew(-1));
    ASSERT_NE(read, nullptr);
    Platform::MemoryStream back(stream.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &back, BF_MODE_NO_FILE_HEADER)
                  ->Read(L"CH", read),
              BF_FIRST_ERROR);
    ASSERT_EQ(read->GetPropertyUInt32(L"CombinedLogic"), 0x5u);

    // News moves to 1 at once: the set names it there, and nothing names the gone Booth.
    scope.mixer->GetCombinedLogics()->DeleteObject(booth);
    EXPECT_EQ(channel->GetPropertyUInt32(L"CombinedLogic"), 0x3u);
    EXPECT_EQ(read->GetPropertyUInt32(L"CombinedLogic"), 0x3u);
    EXPECT_EQ(CombinedLogicsNamedBy(channel, scope.mixer),
              (std::vector<std::wstring>{L"Studio", L"News"}));

    auto* sport = dynamic_cast<TCombinedLogic*>(scope.mixer->GetCombinedLogics()->InsertNew(c.insertAt));
    ASSERT_NE(sport, nullptr);
    sport->SetLabel(L"Sport");
    EXPECT_EQ(scope.IDs(), (std::vector<std::uint32_t>{0, 1, 2}));
    std::vector<std::wstring> order;
    for (std::uint32_t i = 0; i < 3; ++i)
      order.push_back(dynamic_cast<TCombinedLogic*>(scope.mixer->GetCombinedLogics()->GetByID(i))
                          ->GetLabel()->GetText());
    EXPECT_EQ(order, c.order);
    std::vector<std::wstring> named;
    for (const std::wstring& label : c.order)
      if (label != L"Sport") named.push_back(label);
    EXPECT_EQ(CombinedLogicsNamedBy(channel, scope.mixer), named);
    EXPECT_EQ(CombinedLogicsNamedBy(read, scope.mixer), named);
  }
}

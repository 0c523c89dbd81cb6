// The named entries of a real device's first mixer. Combined logics: their numbers in list order,
// their block, the mixer number they report, across a deletion and a renumbering insertion.
// Automix groups: the default name by ID, the plug-in's group parameter following the ID, the
// copy of the label and the block with and without children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/CombinedLogic.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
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

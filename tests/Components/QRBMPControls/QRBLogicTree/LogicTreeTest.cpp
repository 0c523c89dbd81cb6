// The logic source tree over real devices of the built-in sample database: the roots of one
// device by its key carriers and mixers, the device categories and their fixed sources, the
// mixer categories with two mixers, the key texts of a fader module, the roots of all devices,
// a device of another kind, the match cache and the progress of a build.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace LogicTreeCase {

using namespace QRBLogicFrame;

std::uint32_t Number(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO()->GetID(); }

struct Layout {
  QrbTest::RunningApp app;
  TQRBLogicTreeBuilder builder{nullptr};

  Mpd_ns::IBaseDevice* AddDevice(int mixers, int faders, int functions) {
    Mpd_ns::IBaseDevice* device = app.AddNetDevice();
    EXPECT_NE(device, nullptr);
    if (!device) return nullptr;
    while (static_cast<int>(device->GetVirtualMixers()->Size()) < mixers)
      if (!device->AddVirtualMixer()) break;
    // A master fader module carries its keys.
    for (int i = 0; i < faders; ++i) {
      auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(
          device, QrbTest::kSampleFader4, 40 + i, L"Fader " + std::to_wstring(i)));
      EXPECT_NE(unit, nullptr);
      if (unit) {
        EXPECT_EQ(unit->SetPropertyUInt8(L"PFader", 255), Bo_ns::PROP_SET_CHANGED);
      }
    }
    for (int i = 0; i < functions; ++i) {
      Bo_ns::IBlockObject* function = device->GetLogic()->GetLogicFcts()->InsertNew(-1);
      EXPECT_NE(function, nullptr);
      if (function) function->SetID(static_cast<std::uint32_t>(i + 1), 0);
    }
    return device;
  }
  TLSNode* Build(std::uint32_t device, std::uint32_t flags) {
    TLogicTreeData data;
    data.project = app.Project();
    data.deviceID = device;
    data.flags = flags;
    data.rebuild = true;
    builder.SetTreeData(data);
    builder.ExtractLogicSources();
    return builder.Root();
  }
};

std::vector<std::wstring> Texts(TLSNode* node) {
  std::vector<std::wstring> texts;
  for (auto& child : node->children) texts.push_back(child->data->text);
  return texts;
}

TLSNode* Child(TLSNode* node, const std::wstring& text) {
  for (auto& child : node->children)
    if (child->data->text == text) return child.get();
  return nullptr;
}

std::uint32_t KeyCarriers(Mpd_ns::IBaseDevice* device) {
  std::uint32_t count = device->GetVirtualKeysCarrier() ? 1 : 0;
  Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
    if (unit && unit->AsKeyCarrier() && unit->AsKeyCarrier()->GetKeyCount()) ++count;
  }
  return count;
}

TEST(LogicSourceTree, OneDeviceListsItsCarriersTableBAndTheFixedSourcesInTableOrder) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 2, 3);
  ASSERT_NE(device, nullptr);
  const std::uint32_t carriers = KeyCarriers(device);
  ASSERT_GE(carriers, 2u) << "the two fader modules carry keys";
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  ASSERT_EQ(root->children.size(), carriers + 1 + 27);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(root->children[i]->data->text, kLogicTableA[i].text);
    EXPECT_EQ(root->children[i]->data->kind, kLogicTableA[i].kind);
  }
  for (std::uint32_t b = 0; b < 24; ++b) {
    TLSNodeData& data = *root->children[3 + carriers + b]->data;
    EXPECT_EQ(data.text, kLogicTableB[b].text) << b;
    EXPECT_EQ(data.kind, kLogicTableB[b].kind) << b;
  }
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0));
  EXPECT_EQ(root->children.back()->data->kind, kLSKindMixer);
  EXPECT_EQ(root->children.back()->data->text, mixer->GetMixerName());

  // The fixed sources name the system function provider's outputs in the table's order.
  Mpd_ns::ILogicIDProviding* system = device->GetLogic()->AsLogicIDProviding();
  struct Case {
    const wchar_t* category;
    std::uint32_t first, count;
  };
  for (const Case& c : {Case{L"System Functions", 0, 17}, Case{L"Generic for TFT", 17, 11}}) {
    TLSNode* category = Child(root, c.category);
    ASSERT_NE(category, nullptr) << c.category;
    ASSERT_EQ(category->children.size(), c.count) << c.category;
    for (std::uint32_t i = 0; i < c.count; ++i) {
      Mpd_ns::ILogicProviderID* provider = system->GetLogicProvider(kSystemFunctionTable[c.first + i], 0);
      ASSERT_NE(provider, nullptr);
      EXPECT_EQ(category->children[i]->data->logicID->GetAddress(), provider->GetFirstAddress());
      EXPECT_EQ(category->children[i]->data->kind, 9);
      EXPECT_FALSE(category->children[i]->data->text.empty());
    }
  }
  TLSNodeData& off = *Child(root, L"Channel OFF")->data;
  EXPECT_EQ(off.kind, 25);
  EXPECT_EQ(off.logicID->GetAddress(), system->GetLogicProvider(kChannelOffFunction, 0)->GetFirstAddress());
  EXPECT_EQ(off.logicID->GetDeviceID(), Number(device));
  EXPECT_EQ(Child(root, L"Mixer Functions")->children.size(), kMixerFunctionCount);
  EXPECT_EQ(Child(root, L"Logic Functions")->children.size(), 3u);
  for (auto& function : Child(root, L"Logic Functions")->children) EXPECT_EQ(function->data->kind, 6);
  // One mixer: the mixer's own categories stay empty; the first "GPIs" never has children.
  TLSNode* mixerNode = root->children.back().get();
  ASSERT_EQ(Texts(mixerNode).size(), 9u);
  for (std::uint32_t c = 0; c < 9; ++c) {
    EXPECT_EQ(mixerNode->children[c]->data->text, kLogicTableC[c].text);
    EXPECT_TRUE(mixerNode->children[c]->children.empty()) << c;
  }
  EXPECT_TRUE(root->children[3 + carriers + 1]->children.empty());
}

TEST(LogicSourceTree, TwoMixersMoveTheMixerFunctionsBelowEachMixer) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(2, 0, 0);
  ASSERT_EQ(device->GetVirtualMixers()->Size(), 2u);
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  const std::uint32_t carriers = KeyCarriers(device);
  ASSERT_EQ(root->children.size(), carriers + 2 + 27);
  EXPECT_TRUE(Child(root, L"Mixer Functions")->children.empty());
  for (std::uint32_t m = 0; m < 2; ++m) {
    TLSNode* mixer = root->children[3 + carriers + 24 + m].get();
    ASSERT_EQ(mixer->data->kind, kLSKindMixer);
    TLSNode* functions = Child(mixer, L"Mixer Functions");
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(functions->children.size(), kMixerFunctionCount);
    // Each mixer's functions are its own signals.
    std::set<std::uint32_t> values;
    for (auto& leaf : functions->children) values.insert(leaf->data->logicID->GetValue());
    EXPECT_EQ(values.size(), kMixerFunctionCount);
  }
  EXPECT_NE(Child(root->children[3 + carriers + 24].get(), L"Mixer Functions")->children[0]->data->logicID->GetValue(),
            Child(root->children[3 + carriers + 25].get(), L"Mixer Functions")->children[0]->data->logicID->GetValue());
}

TEST(LogicSourceTree, FaderModuleKeysAreNamedByTheirNumberAndLabel) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 1, 0);
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  TLSNode* unit = nullptr;
  for (auto& child : root->children)
    if (child->data->kind == kLSKindUnitKeys) unit = child.get();
  ASSERT_NE(unit, nullptr);
  ASSERT_FALSE(unit->children.empty());
  Mpd_ns::IKeyCarrier* carrier = unit->data->carrier;
  for (std::size_t i = 0; i < unit->children.size(); ++i) {
    auto* key = dynamic_cast<Mpd_ns::IKey*>(carrier->GetKeys()->GetByIndex(static_cast<std::uint32_t>(i)));
    TLSNodeData& data = *unit->children[i]->data;
    ASSERT_NE(key, nullptr) << i << " of " << carrier->GetKeyCount() << " " << Platform::ToUtf8(data.text);
    std::wstring expected = L"Key " + std::to_wstring(key->GetKeyNumber());
    if (!key->GetText().empty()) expected += L": " + key->GetText();
    EXPECT_EQ(data.text, expected);
    EXPECT_EQ(data.labelled, !key->GetText().empty());
    EXPECT_LE(data.kind, 31);
    EXPECT_TRUE(data.logicID->IsAssigned()) << "a key's signal";
  }
}

TEST(LogicSourceTree, AllDevicesListsTableAAndOneNodePerDeviceWithoutTableA) {
  Layout l;
  Mpd_ns::IBaseDevice* first = l.AddDevice(1, 1, 0);
  Mpd_ns::IBaseDevice* second = l.AddDevice(2, 0, 0);
  TLSNode* root = l.Build(0, kLTFlagInitialised | kLTFlagAllDevices);
  Mpd_ns::TMPObjectVec* all = l.app.Project()->GetAllDevices();
  Mpd_ns::TMPObjectVec* base = l.app.Project()->GetBaseDevices();
  ASSERT_EQ(root->children.size(), 3 + all->Size() - (base ? base->Size() : 0));
  for (Mpd_ns::IBaseDevice* device : {first, second}) {
    TLSNode* node = Child(root, device->AsMPO()->GetDescriptionText());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->data->kind, kLSKindDevice);
    EXPECT_EQ(node->children.size(), KeyCarriers(device) + device->GetVirtualMixers()->Size() + 24);
    EXPECT_EQ(Child(node, L"(none)"), nullptr);
    EXPECT_NE(Child(node, L"System Functions"), nullptr);
    EXPECT_EQ(Child(node, L"System Functions")->children.size(), 17u);
  }
  // Without a project: table A alone.
  TLogicTreeData none;
  none.flags = kLTFlagAllDevices;
  l.builder.SetTreeData(none);
  l.builder.ExtractLogicSources();
  EXPECT_EQ(Texts(l.builder.Root()), (std::vector<std::wstring>{L"(none)", L"Global Logics", L"Global Resources"}));
}

TEST(LogicSourceTree, NoDeviceOrAnUnknownDeviceGivesNoRootsAtAll) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 0, 0);
  EXPECT_TRUE(l.Build(0, kLTFlagInitialised)->children.empty());
  EXPECT_TRUE(l.Build(Number(device) + 50, kLTFlagInitialised)->children.empty());
}

TEST(LogicTreeBuilder, TheFilterPassEvaluatesEachPatternOnceAndHidesEmptyCategories) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 2, 4);
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  Mpd_ns::TLogicID destination(0u, Mpd_ns::LOGICID_DETACHED);
  l.builder.SetFilterKey(Mpd_ns::TLogicDestInfo(&destination, false));
  l.builder.ClearMatchCache();
  l.builder.ApplyFilter(nullptr);
  std::set<std::wstring> patterns;
  std::vector<TLSNode*> work{root};
  while (!work.empty()) {
    TLSNode* at = work.back();
    work.pop_back();
    for (auto& child : at->children) {
      if (child->data->kind <= 64) patterns.insert(child->data->pattern.GetText());
      work.push_back(child.get());
    }
  }
  EXPECT_EQ(l.builder.GetEvaluationCount(), patterns.size());
  // A second pass over the same tree asks the cache only.
  l.builder.ApplyFilter(nullptr);
  EXPECT_EQ(l.builder.GetEvaluationCount(), patterns.size());
  // The first "GPIs" and the empty mixer categories never show.
  const std::uint32_t carriers = KeyCarriers(device);
  EXPECT_FALSE(root->children[3 + carriers + 1]->visible);
  for (auto& category : root->children.back()->children) EXPECT_FALSE(category->visible);
}

TEST(LogicTreeBuilder, HideUnlabelledHidesUnlabelledFunctionsAndKeepsTheFixedSources) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 0, 2);
  TLogicTreeData data;
  data.project = l.app.Project();
  data.deviceID = Number(device);
  data.flags = kLTFlagInitialised;
  data.hideUnlabeled = true;
  l.builder.SetTreeData(data);
  l.builder.ExtractLogicSources();
  Mpd_ns::TLogicID destination(0u, Mpd_ns::LOGICID_DETACHED);
  l.builder.SetFilterKey(Mpd_ns::TLogicDestInfo(&destination, false));
  l.builder.ApplyFilter(nullptr);
  TLSNode* functions = Child(l.builder.Root(), L"Logic Functions");
  ASSERT_EQ(functions->children.size(), 2u);
  for (auto& function : functions->children) EXPECT_FALSE(function->visible);
  EXPECT_FALSE(functions->visible) << "a category whose children all went";
  TLSNode* system = Child(l.builder.Root(), L"System Functions");
  bool any = false;
  for (auto& leaf : system->children) any = any || leaf->visible;
  EXPECT_EQ(system->visible, any);
}

TEST(LogicTreeBuilder, TwoHundredFiftyRootsPostEachPercentageFromOneToNinetyNineOnce) {
  QrbTest::RunningApp app;
  std::vector<std::uintptr_t> posted;
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  const auto id = dispatcher.RegisterReceiver(kMsgLogicTreeProgress,
                                              [&](std::uint32_t, Platform::WParam w, Platform::LParam) {
                                                posted.push_back(w);
                                                return Platform::LResult{0};
                                              });
  TQRBLogicTreeBuilder builder(nullptr);
  builder.SetProgressTarget(&dispatcher);
  for (std::uint32_t i = 0; i < 250; ++i) builder.ReportProgress(i, 250);
  dispatcher.ProcessPending();
  dispatcher.UnregisterReceiver(id);
  std::vector<std::uintptr_t> expected;
  for (std::uintptr_t p = 1; p <= 99; ++p) expected.push_back(p);
  EXPECT_EQ(posted, expected);
}

}  // namespace LogicTreeCase

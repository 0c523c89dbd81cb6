// The logic source tree over real devices of the built-in sample database: the roots of one
// device by its key carriers and mixers, the device categories and their fixed sources, the
// mixer categories with two mixers, the key texts of a fader module, the roots of all devices,
// a device of another kind, the layers on the faders, the clean feeds by output, the talkback
// members of the matrix device, the subscribers of a global resource, the inputs of the fitted
// units, the match cache and the progress of a build.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace LogicTreeCase {

using namespace QRBLogicFrame;

// The ID that goes into TLogicTreeData::deviceID and that the leaves return from GetDeviceID. The
// device is dereferenced without a test, so callers pass one that was added successfully.
std::uint32_t Number(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO()->GetID(); }

// The shared fixture: a running application with a project, and the builder under test. The
// builder is declared after the application so that it is destroyed first, while the project
// objects its nodes point to still exist.
struct Layout {
  QrbTest::RunningApp app;
  TQRBLogicTreeBuilder builder{nullptr};

  // Adds a device with at least the given number of virtual mixers, then the fader modules and
  // logic functions. EXPECT is used instead of ASSERT because an ASSERT macro needs a function
  // returning void. A null result means that no device could be added.
  Mpd_ns::IBaseDevice* AddDevice(int mixers, int faders, int functions) {
    Mpd_ns::IBaseDevice* device = app.AddNetDevice();
    EXPECT_NE(device, nullptr);
    if (!device) return nullptr;
    // Tops up to the wanted number, so mixers the device already has count towards it. The break
    // ends the loop when no further mixer can be added, which is why tests that depend on two
    // mixers check the size themselves.
    while (static_cast<int>(device->GetVirtualMixers()->Size()) < mixers)
      if (!device->AddVirtualMixer()) break;
    // A master fader module carries its keys.
    for (int i = 0; i < faders; ++i) {
      // Each module gets its own unit number and name: with faders = 2 they are 40 "Fader 0" and
      // 41 "Fader 1".
      auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(
          device, QrbTest::kSampleFader4, 40 + i, L"Fader " + std::to_wstring(i)));
      EXPECT_NE(unit, nullptr);
      if (unit) {
        // PROP_SET_CHANGED demands that the value really changed, so a unit that already held 255
        // would be reported here.
        EXPECT_EQ(unit->SetPropertyUInt8(L"PFader", 255), Bo_ns::PROP_SET_CHANGED);
      }
    }
    for (int i = 0; i < functions; ++i) {
      Bo_ns::IBlockObject* function = device->GetLogic()->GetLogicFcts()->InsertNew(-1);
      EXPECT_NE(function, nullptr);
      // IDs start at 1, not 0: three functions get 1, 2 and 3.
      if (function) function->SetID(static_cast<std::uint32_t>(i + 1), 0);
    }
    return device;
  }
  // Runs one complete build in the order the builder needs: data first, then extraction, then the
  // root. The returned node belongs to the builder, so tests take the root afresh from each call
  // instead of keeping nodes of an earlier build.
  TLSNode* Build(std::uint32_t device, std::uint32_t flags) {
    // Starts from default data on each call, so fields not set below, such as hideUnlabeled, do
    // not carry over from an earlier build.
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

// Collects the direct children alone, in tree order, so a comparison with a list checks number,
// order and wording at once.
std::vector<std::wstring> Texts(TLSNode* node) {
  std::vector<std::wstring> texts;
  for (auto& child : node->children) texts.push_back(child->data->text);
  return texts;
}

// Returns the first direct child with exactly this text, or null. Two device rows are called
// "GPIs", so a search by that text finds the first one; tests that want the second search by kind.
TLSNode* Child(TLSNode* node, const std::wstring& text) {
  for (auto& child : node->children)
    if (child->data->text == text) return child.get();
  return nullptr;
}

// Works out from the device model, without using the tree, how many key carrier rows the device
// level must show. Tests use the result as an offset: the carriers start at index 3, and table B
// follows at 3 + carriers. With two fader modules and no other keys the result is 2 and table B
// starts at index 5.
std::uint32_t KeyCarriers(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IKeyCarrier* virtualKeys = device->GetVirtualKeysCarrier();
  // The virtual keys count as one carrier however many keys they hold, and as none while they hold
  // no key.
  std::uint32_t count = virtualKeys && virtualKeys->GetKeyCount() ? 1 : 0;
  Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    // Units that are no key carrier, or carry no key, get no row and must not shift the offset.
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
    if (unit && unit->AsKeyCarrier() && unit->AsKeyCarrier()->GetKeyCount()) ++count;
  }
  Mpd_ns::ITFTScheme* scheme = device->GetTFTScheme();
  // A device without a scheme leaves views null; the loop condition below tests for that, so such
  // a device adds nothing here.
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  for (std::uint32_t i = 0; views && i < views->Size(); ++i) {
    auto* view = dynamic_cast<Mpd_ns::ITFTView*>(views->GetByIndex(i));
    if (view && view->AsKeyCarrier() && view->AsKeyCarrier()->GetKeyCount()) ++count;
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
  // 27 is the three rows of table A plus the 24 of table B, and the 1 is the mixer. With two
  // carriers there are 30 children: 0 to 2 table A, 3 and 4 the carriers, 5 to 28 table B, 29 the
  // mixer.
  ASSERT_EQ(root->children.size(), carriers + 1 + 27);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(root->children[i]->data->text, kLogicTableA[i].text);
    EXPECT_EQ(root->children[i]->data->kind, kLogicTableA[i].kind);
  }
  // The offset skips table A and the carriers, so a missing or additional carrier row shows up
  // here as shifted texts.
  for (std::uint32_t b = 0; b < 24; ++b) {
    TLSNodeData& data = *root->children[3 + carriers + b]->data;
    EXPECT_EQ(data.text, kLogicTableB[b].text) << b;
    EXPECT_EQ(data.kind, kLogicTableB[b].kind) << b;
  }
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0));
  // Mixer nodes follow table B, so with a single mixer it is the last child.
  EXPECT_EQ(root->children.back()->data->kind, kLSKindMixer);
  EXPECT_EQ(root->children.back()->data->text, mixer->GetMixerName());

  // The fixed sources name the system function provider's outputs in the table's order.
  Mpd_ns::ILogicIDProviding* system = device->GetLogic()->AsLogicIDProviding();
  struct Case {
    const wchar_t* category;
    std::uint32_t first, count;
  };
  // Both categories read consecutive stretches of one table: entries 0 to 16 for the system
  // functions, 17 to 27 for the TFT ones. The third TFT leaf, i = 2, is compared with entry 19.
  for (const Case& c : {Case{L"System Functions", 0, 17}, Case{L"Generic for TFT", 17, 11}}) {
    TLSNode* category = Child(root, c.category);
    ASSERT_NE(category, nullptr) << c.category;
    ASSERT_EQ(category->children.size(), c.count) << c.category;
    for (std::uint32_t i = 0; i < c.count; ++i) {
      // The expected address comes straight from the provider, so the leaf has to name the same
      // signal and not merely look right.
      Mpd_ns::ILogicProviderID* provider = system->GetLogicProvider(kSystemFunctionTable[c.first + i], 0);
      ASSERT_NE(provider, nullptr);
      EXPECT_EQ(category->children[i]->data->logicID->GetAddress(), provider->GetFirstAddress());
      EXPECT_EQ(category->children[i]->data->kind, 9);
      EXPECT_FALSE(category->children[i]->data->text.empty());
    }
  }
  // This row carries a signal itself, unlike the categories above, whose signals sit on their
  // children.
  TLSNodeData& off = *Child(root, L"Channel OFF")->data;
  EXPECT_EQ(off.kind, 25);
  EXPECT_EQ(off.logicID->GetAddress(), system->GetLogicProvider(kChannelOffFunction, 0)->GetFirstAddress());
  EXPECT_EQ(off.logicID->GetDeviceID(), Number(device));
  // With one mixer its functions are listed at device level; the test with two mixers below checks
  // the other arrangement.
  EXPECT_EQ(Child(root, L"Mixer Functions")->children.size(), kMixerFunctionCount);
  EXPECT_EQ(Child(root, L"Logic Functions")->children.size(), 3u);
  for (auto& function : Child(root, L"Logic Functions")->children) EXPECT_EQ(function->data->kind, 6);
  // One mixer: the mixer's own categories stay empty; the first "GPIs" never has children.
  // The mixer node holds the mixer's key carriers, without keys while there is one mixer, then
  // table C.
  TLSNode* mixerNode = root->children.back().get();
  ASSERT_GE(mixerNode->children.size(), 9u);
  // Nine is the number of rows in table C, which always come last here, so the rest are carriers.
  // Eleven children would mean carriers at 0 and 1 and table C from 2 to 10.
  const std::size_t mixerCarriers = mixerNode->children.size() - 9;
  for (std::size_t k = 0; k < mixerCarriers; ++k) {
    const std::uint8_t kind = mixerNode->children[k]->data->kind;
    EXPECT_TRUE(kind == kLSKindMixerKeys || kind == kLSKindMixerVirtualKeys) << k;
    EXPECT_TRUE(mixerNode->children[k]->children.empty()) << k;
  }
  for (std::uint32_t c = 0; c < 9; ++c) {
    EXPECT_EQ(mixerNode->children[mixerCarriers + c]->data->text, kLogicTableC[c].text);
    EXPECT_TRUE(mixerNode->children[mixerCarriers + c]->children.empty()) << c;
  }
  // Index 1 of table B is the first of the two "GPIs" rows.
  EXPECT_TRUE(root->children[3 + carriers + 1]->children.empty());
}

TEST(LogicSourceTree, TwoMixersMoveTheMixerFunctionsBelowEachMixer) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(2, 0, 0);
  // Everything below depends on exactly two mixers, and AddDevice may stop early or start from a
  // device with more.
  ASSERT_EQ(device->GetVirtualMixers()->Size(), 2u);
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  const std::uint32_t carriers = KeyCarriers(device);
  ASSERT_EQ(root->children.size(), carriers + 2 + 27);
  EXPECT_TRUE(Child(root, L"Mixer Functions")->children.empty());
  for (std::uint32_t m = 0; m < 2; ++m) {
    // Mixer m sits directly after the 24 rows of table B. On a device without key carriers the two
    // mixers are children 27 and 28.
    TLSNode* mixer = root->children[3 + carriers + 24 + m].get();
    ASSERT_EQ(mixer->data->kind, kLSKindMixer);
    TLSNode* functions = Child(mixer, L"Mixer Functions");
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(functions->children.size(), kMixerFunctionCount);
    // Each mixer's functions are its own signals.
    std::set<std::uint32_t> values;
    for (auto& leaf : functions->children) values.insert(leaf->data->logicID->GetValue());
    // A set drops duplicates, so its size equals the function count only if no two functions of
    // this mixer share a value.
    EXPECT_EQ(values.size(), kMixerFunctionCount);
  }
  // Compares the same function of both mixers. Equal values would mean that the second mixer lists
  // the signals of the first.
  EXPECT_NE(Child(root->children[3 + carriers + 24].get(), L"Mixer Functions")->children[0]->data->logicID->GetValue(),
            Child(root->children[3 + carriers + 25].get(), L"Mixer Functions")->children[0]->data->logicID->GetValue());
}

TEST(LogicSourceTree, FaderModuleKeysAreNamedByTheirNumberAndLabel) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 1, 0);
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  // The loop goes on after a hit, so the last unit row wins if the device has several with keys.
  TLSNode* unit = nullptr;
  for (auto& child : root->children)
    if (child->data->kind == kLSKindUnitKeys) unit = child.get();
  ASSERT_NE(unit, nullptr);
  ASSERT_FALSE(unit->children.empty());
  // The unit's row: its hardware label and description, without a blank before a missing label.
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(unit->data->object);
  ASSERT_NE(model, nullptr);
  const std::wstring label = model->GetHWLabel();
  // A unit without a hardware label must show the bare description; a plain join would put a blank
  // in front, which the check of the first character below would catch.
  EXPECT_EQ(unit->data->text, label.empty() ? model->GetDescriptionText()
                                            : label + L" " + model->GetDescriptionText());
  ASSERT_FALSE(unit->data->text.empty());
  EXPECT_NE(unit->data->text.front(), L' ');
  Mpd_ns::IKeyCarrier* carrier = unit->data->carrier;
  for (std::size_t i = 0; i < unit->children.size(); ++i) {
    // Row i is compared with key i of the carrier, so the rows must keep the carrier's own key
    // order.
    auto* key = dynamic_cast<Mpd_ns::IKey*>(carrier->GetKeys()->GetByIndex(static_cast<std::uint32_t>(i)));
    TLSNodeData& data = *unit->children[i]->data;
    ASSERT_NE(key, nullptr) << i << " of " << carrier->GetKeyCount() << " " << Platform::ToUtf8(data.text);
    // A key number 3 labelled "Start" must read "Key 3: Start" and count as labelled; without a
    // label it reads "Key 3" and does not.
    std::wstring expected = L"Key " + std::to_wstring(key->GetKeyNumber());
    if (!key->GetText().empty()) expected += L": " + key->GetText();
    EXPECT_EQ(data.text, expected);
    EXPECT_EQ(data.labelled, !key->GetText().empty());
    // Signal leaves use kinds that fit in five bits, the same range that other tests take from the
    // provider type with "& 31". Category kinds such as 148 lie above it.
    EXPECT_LE(data.kind, 31);
    EXPECT_TRUE(data.logicID->IsAssigned()) << "a key's signal";
  }
}

TEST(LogicSourceTree, AllDevicesListsTableAAndOneNodePerDeviceWithoutTableA) {
  Layout l;
  Mpd_ns::IBaseDevice* first = l.AddDevice(1, 1, 0);
  Mpd_ns::IBaseDevice* second = l.AddDevice(2, 0, 0);
  // With kLTFlagAllDevices the device ID 0 lists the whole project; without that flag the same ID
  // gives an empty tree, as the next test shows.
  TLSNode* root = l.Build(0, kLTFlagInitialised | kLTFlagAllDevices);
  Mpd_ns::TMPObjectVec* all = l.app.Project()->GetAllDevices();
  Mpd_ns::TMPObjectVec* base = l.app.Project()->GetBaseDevices();
  // Base devices are part of GetAllDevices but get no node, so they are subtracted. GetBaseDevices
  // may return null, which counts as none. Four devices of which one is a base device give 3 + 4 -
  // 1 = 6 children.
  ASSERT_EQ(root->children.size(), 3 + all->Size() - (base ? base->Size() : 0));
  for (Mpd_ns::IBaseDevice* device : {first, second}) {
    // The lookup goes by description text and returns the first match, so the two devices need
    // different texts for this to reach both nodes.
    TLSNode* node = Child(root, device->AsMPO()->GetDescriptionText());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->data->kind, kLSKindDevice);
    // The 24 rows of table B appear below each device, but not the three of table A. The second
    // device, with two mixers and no key carriers, would have 26 children.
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
  // The builder still held the device nodes of the build before, so the exact list also proves
  // that a new extraction drops them.
  EXPECT_EQ(Texts(l.builder.Root()), (std::vector<std::wstring>{L"(none)", L"Global Logics", L"Global Resources"}));
}

TEST(LogicSourceTree, NoDeviceOrAnUnknownDeviceGivesNoRootsAtAll) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 0, 0);
  // Without a device not even table A is shown, unlike the build without a project above.
  EXPECT_TRUE(l.Build(0, kLTFlagInitialised)->children.empty());
  // An ID that no device of this project has must behave like no device at all.
  EXPECT_TRUE(l.Build(Number(device) + 50, kLTFlagInitialised)->children.empty());
}

// Returns null if the object at the index is no virtual mixer. Callers use the result directly, so
// they pass an index below the device's mixer count.
Mpd_ns::IVirtualMixer* MixerOf(Mpd_ns::IBaseDevice* device, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(index));
}

// The first address of one output, the value that leaves are compared with. A missing object or
// provider gives 0xFFFFFFFF instead of a null access, so the comparison in the test reports it.
std::uint32_t AddressOf(Mpd_ns::ILogicIDProviding* providing, std::uint32_t output) {
  Mpd_ns::ILogicProviderID* provider = providing ? providing->GetLogicProvider(output, 0) : nullptr;
  return provider ? provider->GetFirstAddress() : 0xFFFFFFFF;
}

// Faders with a channel on their first layer; the mixer's first fader keeps none.
void AddFaders(Mpd_ns::IVirtualMixer* mixer, std::uint32_t count) {
  // New faders are taken to start at this index, and the loop below begins one further on. With no
  // faders before and count = 3, faders 1 and 2 get a channel and fader 0 gets none.
  const std::int32_t before = mixer->GetFaders()->GetCount();
  // A failing ASSERT leaves this helper but not the test that called it; the test is still marked
  // as failed and carries on.
  ASSERT_NE(mixer->InsertFaders(count), nullptr);
  for (std::int32_t i = before + 1; i < mixer->GetFaders()->GetCount(); ++i) {
    auto* fader = dynamic_cast<Mpd_ns::IFader*>(mixer->GetFaders()->GetItem(i));
    Mpd_ns::IFaderCh* channel = mixer->InsertFaderChannel(-1);
    ASSERT_TRUE(fader && channel);
    EXPECT_TRUE(fader->SetLayerChannel(0, channel, nullptr));
  }
}

// The three fader rows name output 0, 1, 2 of the layer on each fader of the mixer: at device
// level with one mixer, below each mixer with two, never both.
TEST(LogicSourceTree, FaderRowsListTheLayerOnEachFaderOfTheMixer) {
  // One fader row: its category kind at device level, the kind of the same category below a mixer,
  // the layer output it names and the kind of its leaves.
  struct Row {
    std::uint8_t deviceKind, mixerKind;
    std::uint32_t output;
    std::uint8_t leafKind;
  };
  // The first entry reads: category 148 on the device or 163 below a mixer, listing output 0 of
  // each fader's layer as leaves of kind 19.
  const Row rows[] = {{148, 163, 0, 19}, {138, 161, 1, 7}, {139, 165, 2, 8}};
  for (int mixers : {1, 2}) {
    SCOPED_TRACE(mixers);
    Layout l;
    Mpd_ns::IBaseDevice* device = l.AddDevice(mixers, 0, 0);
    ASSERT_EQ(device->GetVirtualMixers()->Size(), static_cast<std::uint32_t>(mixers));
    // The mixers get different numbers of faders, 3 and 4, so a list taken from the wrong mixer
    // fails on its length.
    for (int m = 0; m < mixers; ++m) AddFaders(MixerOf(device, m), 3 + m);
    TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
    const std::uint32_t carriers = KeyCarriers(device);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.deviceKind);
      TLSNode* atDevice = nullptr;
      // The search stays inside table B, so a carrier or mixer row with an equal kind cannot be
      // picked up by mistake.
      for (std::uint32_t b = 0; b < 24; ++b)
        if (root->children[3 + carriers + b]->data->kind == row.deviceKind)
          atDevice = root->children[3 + carriers + b].get();
      ASSERT_NE(atDevice, nullptr);
      for (int m = 0; m < mixers; ++m) {
        Mpd_ns::IVirtualMixer* mixer = MixerOf(device, m);
        TLSNode* mixerNode = root->children[3 + carriers + 24 + m].get();
        TLSNode* below = nullptr;
        for (auto& child : mixerNode->children)
          if (child->data->kind == row.mixerKind) below = child.get();
        ASSERT_NE(below, nullptr);
        // Exactly one of the two places is filled, and the other must be empty, so no signal is
        // offered twice.
        TLSNode* listed = mixers == 1 ? atDevice : below;
        EXPECT_TRUE((mixers == 1 ? below : atDevice)->children.empty());
        const std::int32_t faders = mixer->GetFaders()->GetCount();
        // A fader without a layer still gets its row. That keeps leaf f and fader f in step for
        // the loop below.
        ASSERT_EQ(listed->children.size(), static_cast<std::size_t>(faders));
        int layered = 0;
        for (std::int32_t f = 0; f < faders; ++f) {
          TLSNodeData& leaf = *listed->children[f]->data;
          auto* fader = dynamic_cast<Mpd_ns::IFader*>(mixer->GetFaders()->GetItem(f));
          ASSERT_NE(fader, nullptr);
          // The size is tested first, so a fader without layers gives null here. For the others
          // the first layer counts, the one AddFaders puts its channel on.
          auto* layer = fader->GetLayers()->Size()
                            ? dynamic_cast<Mpd_ns::ILayer*>(fader->GetLayers()->GetByIndex(0))
                            : nullptr;
          EXPECT_EQ(leaf.kind, row.leafKind) << f;
          EXPECT_TRUE(leaf.labelled) << f;
          if (!layer) {
            EXPECT_EQ(leaf.logicID->GetValue(), 0u) << "a fader without a layer gives no signal";
            continue;
          }
          ++layered;
          EXPECT_EQ(leaf.logicID->GetAddress(), AddressOf(layer->AsLogicIDProviding(), row.output)) << f;
          EXPECT_EQ(leaf.logicID->GetDeviceID(), Number(device)) << f;
        }
        // The first mixer got 3 new faders, one of them without a channel, which leaves 2; the
        // second got 4, which leaves 3. The lower bound allows for faders the mixer had before.
        // Without this check the test would pass even if no fader had a layer.
        EXPECT_GE(layered, 2 + m) << "the faders given a channel have a layer";
      }
    }
  }
}

// 4 x B leaves: every bus for output 0, then every bus for output 1 and so on; below the mixer
// with two mixers, each mixer its own buses.
TEST(LogicSourceTree, CleanFeedsListEveryBusForOneOutputBeforeTheNext) {
  for (int mixers : {1, 2}) {
    SCOPED_TRACE(mixers);
    Layout l;
    Mpd_ns::IBaseDevice* device = l.AddDevice(mixers, 0, 0);
    // The first mixer gets 2 buses and the second 3, so that mixed-up mixers show in the counts.
    for (int m = 0; m < mixers; ++m)
      for (int b = 0; b < 2 + m; ++b) ASSERT_NE(MixerOf(device, m)->InsertCleanFeed(1, nullptr), nullptr);
    TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
    const std::uint32_t carriers = KeyCarriers(device);
    TLSNode* atDevice = Child(root, L"Clean Feeds");
    ASSERT_NE(atDevice, nullptr);
    for (int m = 0; m < mixers; ++m) {
      Mpd_ns::IVirtualMixer* mixer = MixerOf(device, m);
      TLSNode* below = Child(root->children[3 + carriers + 24 + m].get(), L"Clean Feeds");
      ASSERT_NE(below, nullptr);
      EXPECT_EQ(below->data->kind, 159);
      TLSNode* listed = mixers == 1 ? atDevice : below;
      EXPECT_TRUE((mixers == 1 ? below : atDevice)->children.empty());
      const std::uint32_t buses = static_cast<std::uint32_t>(mixer->GetCleanFeeds()->GetCount());
      ASSERT_EQ(buses, static_cast<std::uint32_t>(2 + m));
      // Each bus contributes four outputs, so two buses give 8 leaves and three give 12.
      ASSERT_EQ(listed->children.size(), 4u * buses);
      std::set<std::uint32_t> values;
      for (std::uint32_t i = 0; i < 4 * buses; ++i) {
        TLSNodeData& leaf = *listed->children[i]->data;
        // The remainder selects the bus and the quotient the output. With two buses leaf 5 is bus
        // 1 (5 % 2) with output 2 (5 / 2).
        auto* bus = dynamic_cast<Mpd_ns::ICleanFeedBus*>(mixer->GetCleanFeeds()->GetItem(i % buses));
        ASSERT_NE(bus, nullptr);
        Mpd_ns::ILogicProviderID* provider = bus->AsLogicProviding()->GetLogicProvider(i / buses, 0);
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(leaf.logicID->GetAddress(), provider->GetFirstAddress()) << i;
        // Checks the object as well as the address, so the leaf must lead back to its own bus.
        EXPECT_EQ(leaf.logicID->GetProviderObject(), bus->AsMPO()) << i;
        EXPECT_EQ(static_cast<std::uint32_t>(leaf.kind), provider->GetType() & 31u) << i;
        // The four outputs have consecutive types from CFBUS_PREP_PROVIDER_TYPE on. With two buses
        // leaves 0 and 1 have that type, 2 and 3 the next one, and so on.
        EXPECT_EQ(static_cast<std::uint32_t>(leaf.kind), Mpd_ns::CFBUS_PREP_PROVIDER_TYPE + i / buses) << i;
        EXPECT_TRUE(leaf.labelled);
        EXPECT_FALSE(leaf.text.empty());
        values.insert(leaf.logicID->GetValue());
      }
      EXPECT_EQ(values.size(), 4u * buses) << "every leaf its own signal";
    }
  }
}

// Talkback members are sources of the device that is the talkback system's matrix device only:
// "Talkback Sources" names output 1 of each member, "Talkback Destinations" output 0.
TEST(LogicSourceTree, TalkbackMembersListOnTheMatrixDeviceOnly) {
  Layout l;
  Mpd_ns::IBaseDevice* matrixDevice = l.AddDevice(1, 0, 0);
  // A second device that is not the matrix device, used at the end to show that its lists stay
  // empty.
  Mpd_ns::IBaseDevice* other = l.AddDevice(1, 0, 0);
  auto* system = dynamic_cast<Mpd_ns::TTalkbackSystem*>(l.app.Project()->GetGlobalData()->GetTalkbackSystem());
  ASSERT_NE(system, nullptr);
  // The ID has to be set before the build, because it decides which device lists the members.
  ASSERT_EQ(system->SetPropertyUInt32(L"MatrixDeviceID", Number(matrixDevice)), Bo_ns::PROP_SET_CHANGED);
  std::vector<Mpd_ns::TTalkbackMember*> members;
  for (const wchar_t* label : {L"Studio", L"Control", L"Booth"}) {
    auto* member = dynamic_cast<Mpd_ns::TTalkbackMember*>(system->Matrix()->Members().InsertNewObject(-1));
    ASSERT_NE(member, nullptr);
    member->SetLabel(label);
    members.push_back(member);
  }
  TLSNode* root = l.Build(Number(matrixDevice), kLTFlagInitialised);
  struct Row {
    const wchar_t* category;
    std::uint32_t output;
    std::uint8_t kind;
  };
  // The output numbers run against the order of the names: sources read output 1 and destinations
  // output 0 of the same members. Swapping them would still give the right number of rows, so the
  // addresses below are what tells them apart.
  for (const Row& row : {Row{L"Talkback Sources", 1, 20}, Row{L"Talkback Destinations", 0, 21}}) {
    TLSNode* category = Child(root, row.category);
    ASSERT_NE(category, nullptr) << Platform::ToUtf8(row.category);
    ASSERT_EQ(category->children.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      TLSNodeData& leaf = *category->children[i]->data;
      EXPECT_EQ(leaf.kind, row.kind);
      EXPECT_EQ(leaf.logicID->GetAddress(), AddressOf(members[i]->AsLogicIDProviding(), row.output)) << i;
      EXPECT_EQ(leaf.logicID->GetDeviceID(), Number(matrixDevice)) << i;
      EXPECT_TRUE(leaf.labelled);
    }
  }
  // Both categories are still present on the other device, as Child must find them, but they have
  // no children.
  TLSNode* otherRoot = l.Build(Number(other), kLTFlagInitialised);
  EXPECT_TRUE(Child(otherRoot, L"Talkback Sources")->children.empty());
  EXPECT_TRUE(Child(otherRoot, L"Talkback Destinations")->children.empty());
}

// "Global Resources" holds one "GR" node per resource of the project, each listing its
// subscribers by their description texts.
TEST(LogicSourceTree, GlobalResourcesListTheirSubscribers) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 0, 0);
  auto* resources = dynamic_cast<Mpd_ns::TMPObjectVec*>(l.app.Project()->GetGlobalData()->GetGlobalResources());
  ASSERT_NE(resources, nullptr);
  std::vector<Mpd_ns::TGlobalResource*> made;
  for (int r = 0; r < 2; ++r) {
    Mpd_ns::IMPObject* object = resources->InsertNewObject(-1);
    auto* resource = object ? dynamic_cast<Mpd_ns::TGlobalResource*>(object->AsBO()) : nullptr;
    ASSERT_NE(resource, nullptr);
    auto* subscribers = dynamic_cast<Mpd_ns::TMPObjectVec*>(resource->GetSubscribers());
    ASSERT_NE(subscribers, nullptr);
    // The first resource gets one subscriber and the second two, so a list attached to the wrong
    // resource is noticed by its length.
    for (int s = 0; s < 1 + r; ++s) ASSERT_NE(subscribers->InsertNewObject(-1), nullptr);
    made.push_back(resource);
  }
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  // Global resources belong to the project, so they sit in table A, whose third row is index 2,
  // and not among the device's own rows.
  TLSNode* category = root->children[2].get();
  ASSERT_EQ(category->data->kind, 151);
  ASSERT_EQ(category->children.size(), made.size());
  for (std::size_t r = 0; r < made.size(); ++r) {
    TLSNode* node = category->children[r].get();
    EXPECT_EQ(node->data->kind, kLSKindGlobalResource);
    EXPECT_EQ(node->data->text, L"GR " + made[r]->GetDescriptionText());
    Bo_ns::IBOBaseVector* subscribers = made[r]->GetSubscribers();
    ASSERT_EQ(node->children.size(), subscribers->Size()) << r;
    for (std::uint32_t s = 0; s < subscribers->Size(); ++s) {
      TLSNodeData& leaf = *node->children[s]->data;
      auto* subscriber = dynamic_cast<Mpd_ns::IMPObject*>(subscribers->GetByIndex(s));
      ASSERT_NE(subscriber, nullptr);
      EXPECT_EQ(leaf.text, subscriber->GetDescriptionText()) << s;
      EXPECT_LE(leaf.kind, 31);
      EXPECT_TRUE(leaf.labelled);
      // The same subscriber is asked for its signal interface; its output 0 is the signal the leaf
      // has to name.
      auto* providing = dynamic_cast<Mpd_ns::ILogicIDProviding*>(subscribers->GetByIndex(s));
      ASSERT_NE(providing, nullptr);
      EXPECT_EQ(leaf.logicID->GetAddress(), AddressOf(providing, 0)) << s;
    }
  }
}

// With two mixers a unit's keys show below the mixer the unit belongs to, not at device level;
// each mixer node lists its key carriers before table C.
TEST(LogicSourceTree, TwoMixersListAUnitsKeysBelowItsMixer) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(2, 1, 0);
  ASSERT_EQ(device->GetVirtualMixers()->Size(), 2u);
  // Finds a unit that really has keys, since the device may hold other units without any. If
  // several have keys, the last one is used.
  Mpd_ns::IIOUnit* unit = nullptr;
  Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* at = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
    if (at && at->AsKeyCarrier() && at->AsKeyCarrier()->GetKeyCount()) unit = at;
  }
  ASSERT_NE(unit, nullptr);
  Mpd_ns::IVirtualMixer* second = MixerOf(device, 1);
  // Accepts both a successful move and a unit that was already on the second mixer, where the
  // setter may report no change. It must happen before the build, which reads the assignment.
  ASSERT_TRUE(unit->AsVirtualMixerChild()->SetMixerNumber(second->GetMixerNumber()) ||
              unit->AsVirtualMixerChild()->GetMixerNumber() == second->GetMixerNumber());
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  const std::uint32_t carriers = KeyCarriers(device);
  TLSNode* atDevice = nullptr;
  // Rows are matched by their carrier pointer, because the text need not be unique. The unit keeps
  // its row at device level with two mixers; just the keys below it move.
  for (std::uint32_t k = 0; k < carriers; ++k)
    if (root->children[3 + k]->data->carrier == unit->AsKeyCarrier()) atDevice = root->children[3 + k].get();
  ASSERT_NE(atDevice, nullptr);
  EXPECT_TRUE(atDevice->children.empty()) << "the unit's keys show below its mixer";
  for (std::uint32_t m = 0; m < 2; ++m) {
    TLSNode* mixerNode = root->children[3 + carriers + 24 + m].get();
    ASSERT_EQ(mixerNode->data->kind, kLSKindMixer);
    ASSERT_GE(mixerNode->children.size(), 9u);
    // Table C fills the last nine places, so whatever comes before it is the mixer's own carriers.
    const std::size_t own = mixerNode->children.size() - 9;
    TLSNode* below = nullptr;
    for (std::size_t k = 0; k < own; ++k)
      if (mixerNode->children[k]->data->carrier == unit->AsKeyCarrier()) below = mixerNode->children[k].get();
    for (std::uint32_t c = 0; c < 9; ++c)
      EXPECT_EQ(mixerNode->children[own + c]->data->kind, kLogicTableC[c].kind) << m << " " << c;
    if (m == 0) {
      EXPECT_EQ(below, nullptr) << "the unit belongs to the second mixer";
      continue;
    }
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->data->kind, kLSKindMixerKeys);
    EXPECT_EQ(below->children.size(), unit->AsKeyCarrier()->GetKeyCount());
    for (auto& key : below->children) {
      EXPECT_LE(key->data->kind, 31);
      // Searching backwards from position 0 can match at the very start alone, which makes this a
      // test for the prefix "Key ".
      EXPECT_EQ(key->data->text.rfind(L"Key ", 0), 0u) << Platform::ToUtf8(key->data->text);
      EXPECT_TRUE(key->data->logicID->IsAssigned());
    }
  }
}

// A view of the device's TFT scheme with buttons carries their keys: it is a key carrier of the
// device after its units and virtual keys, named by the view, each key named by the view and listed with its own
// signal. The view's carrier counts its buttons' keys.
TEST(LogicSourceTree, ATFTViewWithButtonsListsTheirKeys) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 1, 0);
  ASSERT_NE(device, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  std::vector<Mpd_ns::IKey*> keys;
  // The rectangles are 10 high and 20 apart, from 0 to 10, 20 to 30 and 40 to 50, so the three
  // buttons do not overlap.
  for (std::int32_t i = 0; i < 3; ++i) {
    auto* button = dynamic_cast<Mpd_ns::TTFTControl*>(
        view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{0, 20 * i, 20, 20 * i + 10}, -1));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetKey(), nullptr);
    keys.push_back(button->GetKey());
  }
  Mpd_ns::IKeyCarrier* carrier = view->AsKeyCarrier();
  ASSERT_EQ(carrier->GetKeyCount(), 3u);
  // A virtual key of the device: its collector comes before the view.
  auto* collector = dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(device->GetVirtualKeysCarrier());
  ASSERT_NE(collector, nullptr);
  Mpd_ns::IKeyCarrier* virtualKey = collector->InsertVKeyCarrier();
  ASSERT_NE(virtualKey, nullptr);
  // The inserted carrier needs a key, because virtual keys without one are not counted by
  // KeyCarriers and could not be tested for their place before the view.
  ASSERT_NE(virtualKey->GetOrInsertKey(1, true), nullptr);
  ASSERT_GT(device->GetVirtualKeysCarrier()->GetKeyCount(), 0u);
  // Index and key must translate both ways in the order the buttons were added; the rows of the
  // tree are compared in that order further down.
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(carrier->GetKeyByIndex(i), keys[i]) << i;
    EXPECT_EQ(carrier->GetIndexOfKey(keys[i]), static_cast<std::int32_t>(i)) << i;
  }
  // One past the last key gives null, so callers may probe an index without reading the count
  // first.
  EXPECT_EQ(carrier->GetKeyByIndex(3), nullptr);

  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  const std::uint32_t carriers = KeyCarriers(device);
  TLSNode* node = nullptr;
  // Keeps the position among the carriers as well as the node, since the order of the carriers is
  // checked next.
  std::uint32_t at = 0;
  for (std::uint32_t k = 0; k < carriers; ++k)
    if (root->children[3 + k]->data->carrier == carrier) {
      node = root->children[3 + k].get();
      at = k;
    }
  ASSERT_NE(node, nullptr) << "the view is one of the device's key carriers";
  // At position 0 the index below would be 2, a row of table A, so the view must have a carrier
  // before it.
  ASSERT_GE(at, 1u);
  EXPECT_EQ(root->children[3 + at - 1]->data->kind, kLSKindVirtualKeys) << "the virtual keys before the view";
  for (std::uint32_t k = 0; k < at; ++k) {
    const std::uint8_t kind = root->children[3 + k]->data->kind;
    EXPECT_TRUE(kind == kLSKindUnitKeys || kind == kLSKindVirtualKeys) << "units and virtual keys come first";
  }
  EXPECT_EQ(node->data->kind, kLSKindTFTKeys);
  EXPECT_EQ(node->data->text, view->GetName());
  // The row carries the ID of the view in addition to its name.
  EXPECT_EQ(node->data->number, view->GetID());
  ASSERT_EQ(node->children.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    TLSNodeData& leaf = *node->children[i]->data;
    Mpd_ns::ILogicProviderID* provider = keys[i]->AsLogicIDProviding()->GetLogicProvider(0, 0);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(leaf.logicID->GetAddress(), provider->GetFirstAddress()) << i;
    EXPECT_EQ(leaf.logicID->GetDeviceID(), Number(device)) << i;
    EXPECT_LE(leaf.kind, 31);
    const std::wstring label = keys[i]->GetText();
    // Keys of a view use the carrier's own ID text in place of "Key n". A label follows after a
    // colon, and without one the ID text stands alone.
    EXPECT_EQ(leaf.text, carrier->GetKeyIDStr(keys[i], false) + (label.empty() ? L"" : L": " + label)) << i;
    EXPECT_EQ(leaf.labelled, !label.empty()) << i;
    EXPECT_FALSE(leaf.text.empty()) << i;
  }
}

// Passed to InsertSampleUnit for the unit whose two inputs are expected under "Logic Ports".
constexpr std::uint32_t kSampleLinkEth = 1601;

// Returns null for a missing unit, a missing list, an index past the end or an object of another
// type. The row loop below checks for that before it uses an input.
Mpd_ns::TInputLogic* InputOf(Mpd_ns::IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* inputs = unit ? unit->GetGPIs() : nullptr;
  return inputs && index < inputs->Size() ? dynamic_cast<Mpd_ns::TInputLogic*>(inputs->GetByIndex(index))
                                          : nullptr;
}

// The inputs of the device's units by their part's logic type, in the device's unit order: the
// GPIO inputs under the second "GPIs", the error inputs under "Status Logics", the logic ports
// under "Logic Ports"; each names the input's own signal. A logic port without a label shows
// its part's name with the unit's path.
TEST(LogicSourceTree, InputsOfTheFittedUnitsListByTheirLogicType) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 0, 0);
  ASSERT_NE(device, nullptr);
  // The device may already come with a unit 1, so one is inserted only if it is missing, and the
  // unit is then read back by its number in both cases.
  if (!device->GetIOUnit(1)) QrbTest::InsertSampleUnit(device, QrbTest::kSampleCoreL, 1);
  Mpd_ns::IIOUnit* core = device->GetIOUnit(1);
  Mpd_ns::IIOUnit* stage = QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 10, L"Stage");
  Mpd_ns::IIOUnit* link = QrbTest::InsertSampleUnit(device, kSampleLinkEth, 12, L"Link");
  ASSERT_TRUE(core && stage && link);
  // The order matters for the rows below: inputs 0 to 3 are expected under "GPIs" and input 4
  // under "Status Logics".
  ASSERT_EQ(core->GetGPIs()->Size(), 5u) << "four GPIs and the fault input";
  ASSERT_EQ(stage->GetGPIs()->Size(), 2u);
  ASSERT_EQ(link->GetGPIs()->Size(), 2u);
  // One GPI and one logic port lose their label before the build, because the expected text of an
  // unlabelled input differs between the two categories.
  InputOf(core, 1)->GetLabel()->SetText(L"");
  InputOf(link, 1)->GetLabel()->SetText(L"");

  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  struct Row {
    const wchar_t* category;
    std::uint8_t kind;
    std::vector<Mpd_ns::TInputLogic*> inputs;
  };
  // The expected inputs in tree order. The core is unit 1 and the stage unit 10, so the four core
  // inputs come before the two of the stage.
  const Row rows[] = {
      {L"GPIs", kLSKindGPIs,
       {InputOf(core, 0), InputOf(core, 1), InputOf(core, 2), InputOf(core, 3), InputOf(stage, 0),
        InputOf(stage, 1)}},
      {L"Status Logics", kLSKindStatusLogics, {InputOf(core, 4)}},
      {L"Logic Ports", kLSKindLogicPorts, {InputOf(link, 0), InputOf(link, 1)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.category));
    TLSNode* category = nullptr;
    // Searches by kind because "GPIs" occurs twice among the rows and a search by text would find
    // the empty first one.
    for (auto& child : root->children)
      if (child->data->kind == row.kind) category = child.get();
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->data->text, row.category);
    ASSERT_EQ(category->children.size(), row.inputs.size());
    for (std::size_t i = 0; i < row.inputs.size(); ++i) {
      Mpd_ns::TInputLogic* input = row.inputs[i];
      ASSERT_NE(input, nullptr) << i;
      TLSNodeData& leaf = *category->children[i]->data;
      Mpd_ns::ILogicProviderID* provider = input->GetLogicProvider(0, 0);
      ASSERT_NE(provider, nullptr);
      EXPECT_EQ(leaf.logicID->GetAddress(), provider->GetFirstAddress()) << i;
      EXPECT_EQ(leaf.logicID->GetDeviceID(), Number(device)) << i;
      EXPECT_EQ(leaf.logicID->GetProviderObject(), static_cast<Mpd_ns::IMPObject*>(input)) << i;
      EXPECT_EQ(static_cast<std::uint32_t>(leaf.kind), provider->GetType() & 31u) << i;
      EXPECT_EQ(leaf.number, input->GetID()) << i;
      const bool labelled = !input->GetLabel()->GetText().empty();
      EXPECT_EQ(leaf.labelled, labelled) << i;
      // Only an unlabelled logic port falls back to the long hardware label. An unlabelled GPI,
      // such as input 1 of the core, keeps its description text.
      const std::wstring text = row.kind == kLSKindLogicPorts && !labelled ? input->GetHWLabel(true)
                                                                           : input->GetDescriptionText();
      EXPECT_EQ(leaf.text, text) << i;
      EXPECT_FALSE(leaf.text.empty()) << i;
    }
  }
  // Child 1 is the port whose label was cleared, so its text must contain the name given to the
  // unit, "Link", and the part's own name.
  EXPECT_EQ(Child(root, L"Logic Ports")->children[1]->data->text.find(L"Link logic 2") != std::wstring::npos, true)
      << Platform::ToUtf8(Child(root, L"Logic Ports")->children[1]->data->text);
  // The first "GPIs" lists nothing; the lists of the nodes are let go after the build.
  EXPECT_TRUE(root->children[3 + KeyCarriers(device) + 1]->children.empty());
  // Empties the object lists the nodes used while building. The nodes themselves stay, so the loop
  // below can still walk the root.
  l.builder.ClearNodeLists();
  for (auto& child : root->children) EXPECT_TRUE(child->data->objects.empty());

  // A device without a link unit lists no logic ports; the category hides.
  Mpd_ns::IBaseDevice* bare = l.AddDevice(1, 0, 0);
  TLSNode* bareRoot = l.Build(Number(bare), kLTFlagInitialised);
  Mpd_ns::TLogicID destination(0u, Mpd_ns::LOGICID_DETACHED);
  l.builder.SetFilterKey(Mpd_ns::TLogicDestInfo(&destination, false));
  // Extraction alone builds the rows; visibility is decided by this pass, so it has to run before
  // the check of visible below.
  l.builder.ApplyFilter(nullptr);
  for (auto& child : bareRoot->children)
    if (child->data->kind == kLSKindLogicPorts) {
      EXPECT_TRUE(child->children.empty());
      EXPECT_FALSE(child->visible);
    }
}

TEST(LogicTreeBuilder, TheFilterPassEvaluatesEachPatternOnceAndHidesEmptyCategories) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 2, 4);
  TLSNode* root = l.Build(Number(device), kLTFlagInitialised);
  // The filter key is made from a pointer to this object, so it is kept alive until the filter
  // passes are done.
  Mpd_ns::TLogicID destination(0u, Mpd_ns::LOGICID_DETACHED);
  l.builder.SetFilterKey(Mpd_ns::TLogicDestInfo(&destination, false));
  // Starts the match cache empty, so that the count below covers the patterns of this tree.
  l.builder.ClearMatchCache();
  l.builder.ApplyFilter(nullptr);
  // Gathers the distinct patterns independently of the builder. Ten leaves that share three
  // patterns must cost three evaluations, not ten.
  std::set<std::wstring> patterns;
  std::vector<TLSNode*> work{root};
  // Walks the whole tree with a work list. The order of the visit does not matter, because the
  // patterns end up in a set.
  while (!work.empty()) {
    TLSNode* at = work.back();
    work.pop_back();
    for (auto& child : at->children) {
      // Rows with a kind above 64, such as the category kinds 138 and 159, are not matched against
      // the filter and must not be counted.
      if (child->data->kind <= 64) patterns.insert(child->data->pattern.GetText());
      work.push_back(child.get());
    }
  }
  EXPECT_EQ(l.builder.GetEvaluationCount(), patterns.size());
  // A second pass over the same tree asks the cache only.
  l.builder.ApplyFilter(nullptr);
  // The counter adds up over passes, so an unchanged value means that the second pass evaluated
  // nothing.
  EXPECT_EQ(l.builder.GetEvaluationCount(), patterns.size());
  // The first "GPIs" and the empty mixer categories never show.
  const std::uint32_t carriers = KeyCarriers(device);
  EXPECT_FALSE(root->children[3 + carriers + 1]->visible);
  // The last root is the single mixer. Its categories have no children while there is one mixer,
  // so each must be hidden.
  for (auto& category : root->children.back()->children) EXPECT_FALSE(category->visible);
}

TEST(LogicTreeBuilder, HideUnlabelledHidesUnlabelledFunctionsAndKeepsTheFixedSources) {
  Layout l;
  Mpd_ns::IBaseDevice* device = l.AddDevice(1, 0, 2);
  // The data is filled in here because Layout::Build has no parameter for hideUnlabeled.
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
  // Hiding leaves the rows in the tree: both functions are still children, and just their visible
  // flag is off.
  ASSERT_EQ(functions->children.size(), 2u);
  for (auto& function : functions->children) EXPECT_FALSE(function->visible);
  EXPECT_FALSE(functions->visible) << "a category whose children all went";
  TLSNode* system = Child(l.builder.Root(), L"System Functions");
  // Whether a system function passes the filter is left open. The test requires that the category
  // shows exactly when at least one of its leaves does.
  bool any = false;
  for (auto& leaf : system->children) any = any || leaf->visible;
  EXPECT_EQ(system->visible, any);
}

TEST(LogicTreeBuilder, TwoHundredFiftyRootsPostEachPercentageFromOneToNinetyNineOnce) {
  QrbTest::RunningApp app;
  std::vector<std::uintptr_t> posted;
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  // The receiver stores each posted percentage in the order of arrival, so repeats and wrong order
  // both show in the comparison at the end.
  const auto id = dispatcher.RegisterReceiver(kMsgLogicTreeProgress,
                                              [&](std::uint32_t, Platform::WParam w, Platform::LParam) {
                                                posted.push_back(w);
                                                return Platform::LResult{0};
                                              });
  TQRBLogicTreeBuilder builder(nullptr);
  builder.SetProgressTarget(&dispatcher);
  // Reports all 250 steps. In whole percent, steps 3 and 4 both stand at 1 and step 249 at 99, so
  // most calls repeat the value before them and must post nothing.
  for (std::uint32_t i = 0; i < 250; ++i) builder.ReportProgress(i, 250);
  // The messages are queued when posted, so they have to be delivered here before the list is
  // compared.
  dispatcher.ProcessPending();
  // The receiver holds references to local variables and the dispatcher outlives this test, so it
  // must be removed before they go.
  dispatcher.UnregisterReceiver(id);
  std::vector<std::uintptr_t> expected;
  // Neither 0, where steps 0 to 2 stand, nor 100 belongs to the expected values.
  for (std::uintptr_t p = 1; p <= 99; ++p) expected.push_back(p);
  EXPECT_EQ(posted, expected);
}

}  // namespace LogicTreeCase

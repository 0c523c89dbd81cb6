// Review tests of the logic source tree, the logic source browser, the logic link field and the
// "Logic Sources" window, each inside the running program over the built-in sample database:
// the tree's layout for a device with one mixer (roots, device categories in order, the fixed
// sources, clean feeds by output, key texts), the roots of all devices, the filter pass with its
// match cache and the progress posts, the browser's set-up table (panels, all-devices mode, the
// rebuild rule, a stopped build), the link field's texts and forced drops, and the user's way
// through the window: View menu, settings taken on activation, "Assign" with a checked flank
// that moves on to the next source, Esc.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "MixplanTestSupport.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"

namespace Review184Case {

using Mixplan::TMPMainForm;
using QRBLogicFrame::TLSNode;
using QRBLogicFrame::TLogicTreeData;
using QRBLogicFrame::TQRBLogicFrame;
using QRBLogicFrame::TQRBLogicLink;
using QRBLogicFrame::TQRBLogicTreeBuilder;

Mpd_ns::IBaseDevice* Review184Device(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  Mpd_ns::TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  return devices && index < devices->Size()
             ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(index))
             : nullptr;
}

std::uint32_t Review184Number(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO()->GetID(); }

// The sample devices, the first with a master Fader-4 and two logic functions with one source
// each, as the program's edits make them.
bool Review184Project(TMPMainForm& form, int devices) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, devices, 1)) return false;
  Mpd_ns::IBaseDevice* device = Review184Device(form, 0);
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  undo->BeginEdit();
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
      QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 41, L"Desk faders"));
  const bool master = unit && unit->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
  bool functions = true;
  for (int i = 0; i < 2; ++i) {
    auto* logic =
        dynamic_cast<Mpd_ns::TLogicFct*>(device->GetLogic()->GetLogicFcts()->InsertNew(-1));
    if (logic) logic->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    functions = functions && logic && logic->Sources().At(0);
  }
  undo->EndEdit(L"Insert Logic Function");
  return master && functions;
}

Mpd_ns::TLogicFct* Review184Function(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* functions = Review184Device(form, 0)->GetLogic()->GetLogicFcts();
  return index < functions->Size() ? dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(index))
                                   : nullptr;
}

TLSNode* Review184Lay(TQRBLogicTreeBuilder& builder, Mpd_ns::IMPProject* project,
                      std::uint32_t device, std::uint32_t flags) {
  TLogicTreeData data;
  data.project = project;
  data.deviceID = device;
  data.flags = flags;
  data.rebuild = true;
  builder.SetTreeData(data);
  builder.ExtractLogicSources();
  return builder.Root();
}

TLSNode* Review184Child(TLSNode* node, std::uint8_t kind) {
  for (auto& child : node->children)
    if (child->data->kind == kind) return child.get();
  return nullptr;
}

bool Review184IsCarrier(std::uint8_t kind) {
  return kind == QRBLogicFrame::kLSKindUnitKeys || kind == QRBLogicFrame::kLSKindTFTKeys ||
         kind == QRBLogicFrame::kLSKindVirtualKeys;
}

void Review184CollectLeaves(TLSNode* node, std::vector<TLSNode*>& leaves) {
  for (auto& child : node->children) {
    if (child->data->kind <= 31) leaves.push_back(child.get());
    Review184CollectLeaves(child.get(), leaves);
  }
}

bool Review184Built(TQRBLogicFrame& frame) {
  return QrbTest::PumpUntil([&] {
    QrbTest::Pump();
    return !frame.IsBuilding();
  });
}

struct Review184Program {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes{Qrbinfo_ns::kAnswerNo};
  QrbTest::ScriptedDialogs dialogs;
};

// One device with one mixer: table A, the key carriers, table B in order, the mixer; the
// fixed sources of "System Functions" (17, in the table's order of system function numbers,
// relative to "Channel OFF", number 28), "Generic for TFT" (11) and "Mixer Functions" (18); the
// first "GPIs" empty; clean feeds as 4 x B leaves, every bus for one output before the next
// output; the keys of the fader module named "Key n" with ": label" when labelled.
TEST(Review184LogicSources, OneMixerDeviceLayoutFollowsTheTables) {
  Review184Program program;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(Review184Project(form, 1));
    Mpd_ns::IBaseDevice* device = Review184Device(form, 0);
    ASSERT_EQ(device->GetDeviceKind(), 7);
    ASSERT_EQ(device->GetVirtualMixers()->Size(), 1u) << "the sample device has one mixer";
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0));
    ASSERT_NE(mixer, nullptr);
    std::vector<Mpd_ns::IMPObject*> added;
    for (std::uint32_t format : {1u, 2u, 1u})
      if (Mpd_ns::ICleanFeedBus* bus = mixer->InsertCleanFeed(format, nullptr)) added.push_back(bus->AsMPO());

    TQRBLogicTreeBuilder builder(nullptr);
    TLSNode* root = Review184Lay(builder, form.App()->GetProjManager()->GetActiveProject(),
                                 Review184Number(device), 0);
    ASSERT_NE(root, nullptr);
    const std::uint32_t count = builder.RootCount();
    ASSERT_EQ(root->children.size(), count);
    ASSERT_GE(count, 27u + 1u);
    const std::vector<std::pair<std::wstring, int>> tableA = {
        {L"(none)", 0}, {L"Global Logics", 153}, {L"Global Resources", 151}};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(root->children[i]->data->text, tableA[i].first) << i;
      EXPECT_EQ(root->children[i]->data->kind, tableA[i].second) << i;
    }
    EXPECT_EQ(root->children[0]->data->logicID->GetValue(), 0u) << "\"(none)\" clears";
    std::uint32_t carriers = 0;
    while (3 + carriers < count && Review184IsCarrier(root->children[3 + carriers]->data->kind))
      ++carriers;
    EXPECT_GE(carriers, 1u) << "the master fader module carries keys";
    EXPECT_EQ(count, carriers + 1 + 27) << "carriers + mixers + 27";
    const std::vector<std::pair<std::wstring, int>> tableB = {
        {L"Channel OFF", 25}, {L"GPIs", 131}, {L"GPIs", 133}, {L"Logic Functions", 137},
        {L"System Functions", 140}, {L"Mixer Functions", 141}, {L"Logic Delays", 143},
        {L"Level Detects", 144}, {L"Correlation Detects", 142}, {L"Clock Logics", 168},
        {L"Generic for TFT", 155}, {L"Clean Feeds", 145}, {L"Fader Starts (Fader)", 148},
        {L"Fader Starts (Channel)", 134}, {L"PFL (Fader)", 138}, {L"PFL (Channel)", 136},
        {L"Fader Function (Fader)", 139}, {L"Fader Function 1 (Channel)", 135},
        {L"Fader Function 2 (Channel)", 152}, {L"Talkback Sources", 149},
        {L"Talkback Destinations", 150}, {L"Selector Logics", 154}, {L"Status Logics", 132},
        {L"Logic Ports", 169}};
    for (std::size_t j = 0; j < tableB.size() && 3 + carriers + j < count; ++j) {
      const auto& data = *root->children[3 + carriers + j]->data;
      EXPECT_EQ(data.text, tableB[j].first) << j;
      EXPECT_EQ(data.kind, tableB[j].second) << j;
    }
    TLSNode* mixerNode = root->children.back().get();
    EXPECT_EQ(mixerNode->data->kind, QRBLogicFrame::kLSKindMixer);
    EXPECT_EQ(mixerNode->data->text, mixer->AsMPO()->AsEO()->GetName());

    // The fixed sources.
    TLSNode* channelOff = root->children[3 + carriers].get();
    ASSERT_EQ(channelOff->data->kind, 25);
    ASSERT_NE(channelOff->data->logicID->GetValue(), 0u);
    const std::uint16_t offAddress = channelOff->data->logicID->GetAddress();
    Mpd_ns::IMPObject* systemProvider = channelOff->data->logicID->GetProviderObject();
    EXPECT_NE(systemProvider, nullptr);
    const std::vector<int> systemTable = {0, 1, 2, 3, 17, 18, 19, 20, 21, 22, 23, 24, 4, 5,
                                          25, 26, 27, 10, 11, 12, 13, 14, 15, 16, 6, 7, 8, 9};
    TLSNode* system = Review184Child(root, 140);
    TLSNode* generic = Review184Child(root, 155);
    ASSERT_TRUE(system && generic);
    // Output n of the device's system function provider, as the model gives it.
    Mpd_ns::ILogicIDProviding* systemOutputs = device->GetLogic()->AsLogicIDProviding();
    ASSERT_NE(systemOutputs, nullptr);
    auto outputAddress = [&](std::uint32_t output) -> int {
      Mpd_ns::ILogicProviderID* provider = output < systemOutputs->GetLogicProviderCount(0)
                                               ? systemOutputs->GetLogicProvider(output, 0)
                                               : nullptr;
      return provider ? provider->GetFirstAddress() : -1;
    };
    EXPECT_EQ(static_cast<int>(offAddress), outputAddress(28)) << "\"Channel OFF\" is output 28";
    ASSERT_EQ(system->children.size(), 17u);
    ASSERT_EQ(generic->children.size(), 11u);
    for (std::size_t i = 0; i < 28; ++i) {
      TLSNode* leaf = i < 17 ? system->children[i].get() : generic->children[i - 17].get();
      EXPECT_EQ(leaf->data->kind, 9) << i;
      EXPECT_EQ(leaf->data->logicID->GetProviderObject(), systemProvider) << i;
      EXPECT_EQ(static_cast<int>(leaf->data->logicID->GetAddress()), outputAddress(systemTable[i]))
          << "system function entry " << i;
      EXPECT_TRUE(leaf->data->labelled) << i;
    }
    TLSNode* mixerFunctions = Review184Child(root, 141);
    ASSERT_NE(mixerFunctions, nullptr);
    EXPECT_EQ(mixerFunctions->children.size(), 18u);
    Mpd_ns::ILogicIDProviding* mixerOutputs = mixer->AsLogicIDProviding();
    ASSERT_NE(mixerOutputs, nullptr);
    for (std::uint32_t i = 0; i < mixerFunctions->children.size(); ++i) {
      Mpd_ns::ILogicID* id = mixerFunctions->children[i]->data->logicID.get();
      EXPECT_EQ(mixerFunctions->children[i]->data->kind, 10) << i;
      Mpd_ns::ILogicProviderID* output =
          i < mixerOutputs->GetLogicProviderCount(0) ? mixerOutputs->GetLogicProvider(i, 0) : nullptr;
      ASSERT_NE(output, nullptr) << "mixer output " << i;
      EXPECT_EQ(id->GetAddress(), output->GetFirstAddress()) << "mixer function " << i;
    }
    EXPECT_EQ(Review184Child(root, 131)->children.size(), 0u) << "the first \"GPIs\"";
    // The mixer-dependent device categories: fader channels, faders, clean feeds (4 x B).
    if (!mixer->GetFaders() || mixer->GetFaders()->GetCount() == 0) mixer->InsertFaders(4);
    const std::size_t faders = mixer->GetFaders() ? mixer->GetFaders()->GetCount() : 0;
    const std::size_t channels = mixer->GetFaderChannelCount();
    const std::size_t feeds = mixer->GetCleanFeeds() ? mixer->GetCleanFeeds()->GetCount() : 0;
    EXPECT_GT(faders, 0u);
    TLSNode* relaid = Review184Lay(builder, form.App()->GetProjManager()->GetActiveProject(),
                                   Review184Number(device), 0);
    struct CountRow {
      int kind;
      std::size_t count;
      int leafKind;
    };
    for (const CountRow& row : std::vector<CountRow>{{134, channels, 3}, {136, channels, 5},
                                                     {135, channels, 4}, {152, channels, 23},
                                                     {148, faders, 19}, {138, faders, 7},
                                                     {139, faders, 8}, {145, 4 * feeds, -1}}) {
      TLSNode* category = Review184Child(relaid, static_cast<std::uint8_t>(row.kind));
      ASSERT_NE(category, nullptr) << row.kind;
      EXPECT_EQ(category->children.size(), row.count) << "children of kind " << row.kind;
      for (auto& leaf : category->children) {
        if (row.leafKind >= 0) {
          EXPECT_EQ(leaf->data->kind, row.leafKind) << row.kind;
        }
      }
    }
    root = Review184Lay(builder, form.App()->GetProjManager()->GetActiveProject(),
                        Review184Number(device), 0);
    mixerNode = root->children.back().get();
    // One mixer: the mixer's own categories are empty.
    TLSNode* mixerOwn = Review184Child(mixerNode, 158);
    ASSERT_NE(mixerOwn, nullptr);
    EXPECT_EQ(mixerOwn->children.size(), 0u);

    // Clean feeds: 4 x B, bus (i mod B) for output (i div B).
    TLSNode* cleanFeeds = Review184Child(root, 145);
    ASSERT_NE(cleanFeeds, nullptr);
    const std::size_t leaves = cleanFeeds->children.size();
    EXPECT_FALSE(added.empty()) << "the sample mixer takes clean feeds";
    Mpd_ns::IMPRedirector* mixerFeeds = mixer->GetCleanFeeds();
    EXPECT_EQ(leaves, 4u * static_cast<std::size_t>(mixerFeeds ? mixerFeeds->GetCount() : 0))
        << "4 x the mixer's clean feed buses (" << added.size() << " inserted)";
    EXPECT_EQ(leaves % 4, 0u);
    const std::size_t buses = leaves / 4;
    EXPECT_GE(buses, added.size());
    std::set<std::uint32_t> values;
    std::set<Mpd_ns::IMPObject*> providers;
    for (std::size_t i = 0; i < leaves; ++i) {
      Mpd_ns::ILogicID* id = cleanFeeds->children[i]->data->logicID.get();
      values.insert(id->GetValue());
      providers.insert(id->GetProviderObject());
      EXPECT_TRUE(cleanFeeds->children[i]->data->labelled);
      if (i >= buses) {
        Mpd_ns::ILogicID* first = cleanFeeds->children[i % buses]->data->logicID.get();
        EXPECT_EQ(id->GetProviderObject(), first->GetProviderObject()) << "leaf " << i;
        EXPECT_EQ(id->GetAddress(), first->GetAddress() + i / buses) << "leaf " << i;
      }
    }
    EXPECT_EQ(values.size(), leaves) << "every leaf its own signal";
    for (Mpd_ns::IMPObject* bus : added) EXPECT_TRUE(providers.count(bus)) << "a new bus is listed";

    // Keys of the fader module.
    TLSNode* faderKeys = nullptr;
    for (std::uint32_t c = 0; c < carriers; ++c)
      if (root->children[3 + c]->data->text.find(L"Desk faders") != std::wstring::npos)
        faderKeys = root->children[3 + c].get();
    ASSERT_NE(faderKeys, nullptr) << "the fader module's carrier row";
    ASSERT_FALSE(faderKeys->children.empty());
    for (auto& key : faderKeys->children) {
      const std::wstring& text = key->data->text;
      EXPECT_TRUE(text.rfind(L"Key ", 0) == 0 || text.rfind(L"VKey ", 0) == 0) << Platform::ToUtf8(text);
      const bool labelled = text.find(L": ") != std::wstring::npos || text.back() == L'?';
      EXPECT_EQ(key->data->labelled, labelled) << Platform::ToUtf8(text);
      EXPECT_NE(key->data->logicID->GetValue(), 0u);
    }
  });
  EXPECT_EQ(exitCode, 0);
}

// All devices: table A and one node per device; a device node holds its carriers, table B and
// its mixer but not table A. A device number that is no device gives no roots at all.
TEST(Review184LogicSources, AllDevicesRootsAndNoDevice) {
  Review184Program program;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(Review184Project(form, 2));
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    TQRBLogicTreeBuilder builder(nullptr);
    TLSNode* root = Review184Lay(builder, project, 0, QRBLogicFrame::kLTFlagAllDevices);
    ASSERT_EQ(root->children.size(), 5u) << "3 + two devices";
    EXPECT_EQ(root->children[0]->data->text, L"(none)");
    for (std::size_t i = 0; i < 2; ++i) {
      TLSNode* node = root->children[3 + i].get();
      Mpd_ns::IBaseDevice* device = Review184Device(form, static_cast<std::uint32_t>(i));
      EXPECT_EQ(node->data->kind, QRBLogicFrame::kLSKindDevice);
      EXPECT_EQ(node->data->number, Review184Number(device));
      EXPECT_EQ(node->data->text, device->AsMPO()->GetDescriptionText());
      ASSERT_FALSE(node->children.empty());
      for (auto& child : node->children) {
        EXPECT_NE(child->data->text, L"(none)");
        EXPECT_NE(child->data->kind, 153);
        EXPECT_NE(child->data->kind, 151);
      }
      EXPECT_TRUE(Review184Child(node, 140)) << "table B below the device";
      EXPECT_EQ(Review184Child(node, 140)->children.size(), 17u);
      EXPECT_EQ(node->children.back()->data->kind, QRBLogicFrame::kLSKindMixer);
    }
    Review184Lay(builder, project, 0, 0);
    EXPECT_EQ(builder.RootCount(), 0u);
    EXPECT_TRUE(builder.Root()->children.empty());
    Review184Lay(builder, project, 250, 0);
    EXPECT_TRUE(builder.Root()->children.empty()) << "no such device";
  });
  EXPECT_EQ(exitCode, 0);
}

// The filter pass: each pattern text is evaluated once per rebuild however many leaves share
// it, a second pass evaluates nothing; the first "GPIs" and empty categories are hidden; with
// hide-unlabelled the unlabelled logic functions go (and their category with them) while the
// system functions stay. 250 roots post 1 to 99 once each.
TEST(Review184LogicSources, FilterPassCachesPatternsHidesEmptyAndPostsProgress) {
  Review184Program program;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(Review184Project(form, 1));
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    Mpd_ns::IBaseDevice* device = Review184Device(form, 0);
    Mpd_ns::ILogicID* destination = Review184Function(form, 0)->Sources().At(0);
    ASSERT_NE(destination, nullptr);

    TQRBLogicTreeBuilder builder(nullptr);
    TLSNode* root = Review184Lay(builder, project, Review184Number(device), 0);
    builder.SetFilterKey(Mpd_ns::TLogicDestInfo(destination, false));
    builder.ClearMatchCache();
    std::vector<TLSNode*> leaves;
    Review184CollectLeaves(root, leaves);
    std::set<std::wstring> patterns;
    for (TLSNode* leaf : leaves) patterns.insert(leaf->data->pattern.GetText());
    ASSERT_LT(patterns.size(), leaves.size()) << "leaves share patterns";
    EXPECT_TRUE(builder.ApplyFilter(nullptr));
    EXPECT_EQ(builder.GetEvaluationCount(), patterns.size()) << "one evaluation per pattern";
    builder.ApplyFilter(nullptr);
    EXPECT_EQ(builder.GetEvaluationCount(), patterns.size()) << "the second pass is cached";
    EXPECT_FALSE(Review184Child(root, 131)->visible) << "the first \"GPIs\" never shows";
    for (auto& node : root->children) {
      if (node->data->kind > 128 && node->children.empty()) {
        EXPECT_FALSE(node->visible) << Platform::ToUtf8(node->data->text);
      }
    }
    TLSNode* functions = Review184Child(root, 137);
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(functions->children.size(), 2u);
    EXPECT_TRUE(functions->visible && functions->children[0]->visible)
        << "a logic function is a source of a logic function";

    TLogicTreeData data = builder.GetTreeData();
    data.hideUnlabeled = true;
    builder.SetTreeData(data);
    builder.ApplyFilter(nullptr);
    EXPECT_FALSE(functions->children[0]->visible) << "unlabelled";
    EXPECT_FALSE(functions->visible) << "every child hidden";
    TLSNode* system = Review184Child(root, 140);
    EXPECT_TRUE(system->visible);
    EXPECT_TRUE(system->children[0]->visible) << "counted as labelled";

    // Progress of 250 roots.
    std::vector<Platform::WParam> posted;
    auto& dispatcher = Platform::Dispatcher::Instance();
    const auto id = dispatcher.RegisterReceiver(
        QRBLogicFrame::kMsgLogicTreeProgress,
        [&](std::uint32_t, Platform::WParam wParam, Platform::LParam lParam) -> Platform::LResult {
          EXPECT_EQ(lParam, 0);
          posted.push_back(wParam);
          return 0;
        });
    data.progress = 0;
    builder.SetTreeData(data);
    builder.SetProgressTarget(&dispatcher);
    for (std::uint32_t i = 0; i < 250; ++i) builder.ReportProgress(i, 250);
    QrbTest::PumpFor(std::chrono::milliseconds(50));
    dispatcher.UnregisterReceiver(id);
    std::vector<Platform::WParam> expected;
    for (Platform::WParam p = 1; p <= 99; ++p) expected.push_back(p);
    EXPECT_EQ(posted, expected);
  });
  EXPECT_EQ(exitCode, 0);
}

// The browser's set-up table on the program's own "Logic Sources" frame: flag 8 switches to all
// devices with the panel, flag 2 offers the panel where the device exchanges logic and keeps
// the check box's state, no flag leaves one device; flag 4 offers the flank. The same
// destination twice does not mark a rebuild, another device in one-device mode does, in
// all-devices mode it does not. A stopped build runs no end step. "Auto Select" unchecked stops
// following the destination.
TEST(Review184LogicSources, SetupTableChoosesPanelsModeAndTheRebuild) {
  Review184Program program;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(Review184Project(form, 2));
    TQRBLogicFrame* frame = Mixplan::GetLogicSourceFrame();
    ASSERT_NE(frame, nullptr);
    Mpd_ns::IBaseDevice* first = Review184Device(form, 0);
    Mpd_ns::IBaseDevice* second = Review184Device(form, 1);
    const std::uint32_t one = Review184Number(first);
    const std::uint32_t two = Review184Number(second);
    const bool exchange = first->AllowsLogicExchange(false);
    // Flag 2 (other devices) comes from the ID's owner device: a logic function's source,
    // which takes a flank too (flag 4).
    Mpd_ns::TLogicID* source = Review184Function(form, 0)->Sources().At(0);
    ASSERT_TRUE(source && source->HasFlag(4));
    ASSERT_EQ(source->HasFlag(2), exchange);
    Mpd_ns::TLogicID plain(0u, 0u), all(0u, 8u), flank(0u, 4u);
    Mpd_ns::TLogicID& maybe = *source;
    constexpr std::uint32_t kAll = QRBLogicFrame::kLTFlagAllDevices;
    constexpr std::uint32_t kPanel = QRBLogicFrame::kLTFlagShowAllPanel;
    constexpr std::uint32_t kFlank = QRBLogicFrame::kLTFlagFlankPanel;
    struct Row {
      const char* name;
      Mpd_ns::TLogicID* destination;
      std::uint32_t set, clear;
    };
    const std::vector<Row> rows = {
        {"flag 8", &all, kAll | kPanel, kFlank},
        {"flag 2", &maybe, kFlank | (exchange ? (kAll | kPanel) : 0u), exchange ? 0u : (kAll | kPanel)},
        {"none", &plain, 0u, kAll | kPanel | kFlank},
        {"flag 2 after none", &maybe, kFlank | (exchange ? kPanel : 0u), kAll | (exchange ? 0u : kPanel)},
        {"flag 4", &flank, kFlank, kAll | kPanel},
        {"none again", &plain, 0u, kAll | kPanel | kFlank},
    };
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    ASSERT_EQ(project->GetDevice(one), first) << "the device by its number";
    for (const Row& row : rows) {
      frame->Setup(one, nullptr, false, row.destination);
      EXPECT_EQ(frame->GetDevices(), project) << row.name << ": the active project";
      EXPECT_EQ(frame->GetFlags() & row.set, row.set) << row.name;
      EXPECT_EQ(frame->GetFlags() & row.clear, 0u) << row.name;
      EXPECT_TRUE(frame->GetFlags() & QRBLogicFrame::kLTFlagInitialised) << row.name;
      EXPECT_EQ(frame->GetDestination(), row.destination) << row.name;
      EXPECT_EQ(frame->GetDevice(), one) << row.name;
    }

    // The rebuild rule, with builds in between.
    frame->Refresh();
    ASSERT_TRUE(Review184Built(*frame));
    EXPECT_FALSE(frame->IsRebuildPending()) << "built";
    frame->Setup(one, nullptr, false, &plain);
    EXPECT_FALSE(frame->IsRebuildPending()) << "the same destination twice";
    frame->Setup(two, nullptr, false, &plain);
    EXPECT_TRUE(frame->IsRebuildPending()) << "another device, one-device mode";
    frame->Refresh();
    ASSERT_TRUE(Review184Built(*frame));
    frame->Setup(two, nullptr, false, &all);
    EXPECT_TRUE(frame->IsRebuildPending()) << "the flags changed";
    frame->Refresh();
    ASSERT_TRUE(Review184Built(*frame));
    EXPECT_EQ(frame->GetCaption(), QStringLiteral("Logic - All Devices"));
    frame->Setup(one, nullptr, false, &all);
    EXPECT_FALSE(frame->IsRebuildPending()) << "another device, all-devices mode";
    frame->Setup(one, nullptr, true, &all);
    EXPECT_TRUE(frame->IsRebuildPending()) << "forced";

    // A build stopped before its end: no end step, the rebuild stays pending.
    const int rebuilds = frame->GetRebuildCount();
    frame->Refresh();
    EXPECT_TRUE(frame->IsBuilding());
    frame->StopBuild();
    QrbTest::PumpFor(std::chrono::milliseconds(400));
    EXPECT_FALSE(frame->IsBuilding());
    EXPECT_EQ(frame->GetRebuildCount(), rebuilds) << "no end step";
    EXPECT_TRUE(frame->IsRebuildPending()) << "the next build lays the tree out";
    frame->Refresh();
    ASSERT_TRUE(Review184Built(*frame));
    EXPECT_EQ(frame->GetRebuildCount(), rebuilds + 1);
    EXPECT_FALSE(frame->IsRebuildPending());

    EXPECT_TRUE(frame->IsFollowDestination()) << "\"Auto Select\" checked at start";
    auto* menu = frame->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* autoSelect = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Auto Select")) autoSelect = action;
    ASSERT_NE(autoSelect, nullptr);
    EXPECT_TRUE(autoSelect->isChecked());
    autoSelect->trigger();
    EXPECT_FALSE(autoSelect->isChecked());
    EXPECT_FALSE(frame->IsFollowDestination());
    frame->ReleaseDestination(nullptr);
    EXPECT_EQ(frame->GetDestination(), QRBLogicFrame::SharedEmptyLogicID());
  });
  EXPECT_EQ(exitCode, 0);
}

// The link field: "(not assigned)" at first, the empty ID's text for null; a forced assignment
// raises OnIDChange every time, even with the value already shown; a non-forced one with that
// value raises nothing but makes the field the frame's drop source; without a destination an
// assignment raises nothing; the field keeps its own copy of the assigned ID.
TEST(Review184LogicSources, LinkFieldTextsForcedDropsAndItsOwnCopy) {
  Review184Program program;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(Review184Project(form, 1));
    TQRBLogicFrame* frame = Mixplan::GetLogicSourceFrame();
    ASSERT_NE(frame, nullptr);
    TQRBLogicLink link;
    EXPECT_EQ(link.text(), QStringLiteral("(not assigned)"));
    EXPECT_TRUE(link.isReadOnly());
    EXPECT_FALSE(link.hasFrame()) << "flat";
    link.SetLogicID(nullptr);
    EXPECT_EQ(link.GetLogicID(), QRBLogicFrame::SharedEmptyLogicID());
    EXPECT_EQ(link.text().toStdWString(),
              QRBLogicFrame::SharedEmptyLogicID()->GetDisplayName(false, false));
    int changes = 0;
    link.OnIDChange = [&](TQRBLogicLink*) { ++changes; };
    {
      Mpd_ns::TLogicID source(*Review184Function(form, 1)->Sources().At(0));
      link.AssignLogicID(&source, true);
    }
    EXPECT_EQ(changes, 0) << "no destination";

    // A real destination and a real source of the same device.
    Mpd_ns::TLogicFct* function = Review184Function(form, 0);
    Mpd_ns::ILogicID* destination = function->Sources().At(0);
    link.SetLogicID(destination);
    const QString before = link.text();
    std::uint32_t value = 0;
    {
      // The second function's output as the source: a logic function feeds a logic function.
      TQRBLogicTreeBuilder builder(nullptr);
      TLSNode* root = Review184Lay(builder, form.App()->GetProjManager()->GetActiveProject(),
                                   Review184Number(Review184Device(form, 0)), 0);
      TLSNode* functions = Review184Child(root, 137);
      ASSERT_TRUE(functions && functions->children.size() == 2);
      auto source = std::make_unique<Mpd_ns::TLogicID>(*functions->children[1]->data->logicID);
      value = source->GetValue();
      ASSERT_NE(value, 0u);
      link.SetFrame(frame);
      frame->SetDropSource(nullptr);
      link.AssignLogicID(source.get(), true);
      EXPECT_EQ(changes, 1);
      EXPECT_EQ(frame->GetDropSource(), &link) << "the frame's Assign targets the field";
      link.AssignLogicID(source.get(), true);
      EXPECT_EQ(changes, 2) << "a forced drop of the same source notifies again";
      source.reset();
      ASSERT_NE(link.GetAssignedID(), nullptr);
      EXPECT_EQ(link.GetAssignedID()->GetValue(), value) << "the field's own copy";
    }
    // The owner writes the value; the field shows it, without a device name (same device).
    auto* written = dynamic_cast<Mpd_ns::TLogicID*>(destination);
    ASSERT_NE(written, nullptr);
    ASSERT_TRUE(written->SetValue(value));
    link.SetLogicID(destination);
    EXPECT_NE(link.text(), before);
    EXPECT_EQ(link.text().toStdWString(),
              dynamic_cast<Mpd_ns::TLogicID*>(destination)->GetDisplayName(false, false));
    Mpd_ns::TLogicID same(value, 0u);
    frame->SetDropSource(nullptr);
    link.AssignLogicID(&same, false);
    EXPECT_EQ(changes, 2) << "not forced, value already shown";
    EXPECT_EQ(frame->GetDropSource(), &link);
    link.SetLogicID(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// The user's way: the View menu's "Logic Sources" shows the window; the settings
// "AutoSelectNext" and "HideUnlabeled" reach its browser when it is activated; a function's
// source is set up as a link field's destination, the user checks "Pulse on deactivate",
// selects a key of the fader module and clicks "Assign": the field hears the key's signal with
// the flank, and the next key is selected; Esc hides the window, Close lets its destination go.
TEST(Review184LogicSourcesWindow, ViewMenuSettingsOnActivationAssignWithFlankMovesOnEscHides) {
  Review184Program program;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    ASSERT_TRUE(Review184Project(form, 1));
    Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
    ASSERT_NE(window, nullptr);
    TQRBLogicFrame& browser = *window->Frame();
    QAction* show = form.Action("ShowLogicSources");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text().remove(QLatin1Char('&')), QStringLiteral("Logic Sources"));

    auto* config = form.App()->GetConfig().GetPropertyManager();
    config->SetPropertyInt32(L"HideUnlabeled", 1);
    config->SetPropertyInt32(L"AutoSelectNext", 1);
    browser.AutoSelectNext = false;
    show->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QrbTest::Pump();
    EXPECT_TRUE(browser.GetTreeData().hideUnlabeled) << "re-read on activation";
    EXPECT_TRUE(browser.AutoSelectNext) << "re-read on activation";
    // Labelled keys only would hide unlabelled keys; this case wants every key.
    config->SetPropertyInt32(L"HideUnlabeled", 0);
    browser.SetHideUnlabeled(false);

    Mpd_ns::ILogicID* destination = Review184Function(form, 0)->Sources().At(0);
    TQRBLogicLink link(&form);
    link.SetLogicID(destination);
    std::vector<std::uint32_t> heard;
    link.OnIDChange = [&](TQRBLogicLink* sender) { heard.push_back(sender->GetAssignedID()->GetValue()); };
    link.SetFrame(&browser);
    ASSERT_TRUE(browser.SetupFromObject(Review184Function(form, 0), &link, destination));
    browser.Reload();
    ASSERT_TRUE(Review184Built(browser));
    EXPECT_EQ(window->windowTitle().toStdWString(),
              L"Logic - " + Review184Device(form, 0)->AsMPO()->GetDescriptionText());

    VTControls::TVTFilterableStringTree* tree = browser.Tree();
    VTControls::PVirtualNode key = nullptr, next = nullptr;
    for (auto& owned : tree->RootNode()->Children) {
      auto* data = browser.NodeData(owned.get());
      if (data->kind != QRBLogicFrame::kLSKindUnitKeys || !owned->Visible ||
          data->text.find(L"Desk faders") == std::wstring::npos)
        continue;
      tree->SetExpanded(owned.get(), true);
      for (auto& child : owned->Children)
        if (child->Visible) {
          if (!key) key = child.get();
          else if (!next) next = child.get();
        }
    }
    ASSERT_TRUE(key && next) << "two keys of the fader module are offered";
    tree->ScrollIntoView(key, true);
    const QRect rect = tree->visualRect(tree->IndexOf(key));
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    QrbTest::Pump();
    const std::uint32_t keyValue = browser.NodeData(key)->logicID->GetValue() & 0xFF3FFFFF;
    auto* deactivate = browser.findChild<QRadioButton*>(QStringLiteral("FT_Deactivate"));
    ASSERT_NE(deactivate, nullptr);
    EXPECT_EQ(deactivate->text(), QStringLiteral("Pulse on deactivate"));
    const bool flank = deactivate->isVisibleTo(window);
    EXPECT_EQ(flank, destination->HasFlag(4)) << "the flank panel where the destination offers it";
    if (flank) QTest::mouseClick(deactivate, Qt::LeftButton);
    auto* assign = browser.findChild<QPushButton*>(QStringLiteral("Assign"));
    ASSERT_NE(assign, nullptr);
    ASSERT_TRUE(assign->isEnabled()) << "a key is selected and the field is the drop source";
    {
      const QImage picture = window->grab().toImage();
      EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review184-logic-sources.png")));
    }
    QTest::mouseClick(assign, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(heard.size(), 1u) << "the field heard one assignment";
    EXPECT_EQ(heard[0], keyValue | (flank ? (3u << 22) : 0u));
    QRBLogicFrame::TLSNodeData* selected = browser.GetSelectedSource();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->logicID->GetValue() & 0xFF3FFFFF,
              browser.NodeData(next)->logicID->GetValue() & 0xFF3FFFFF)
        << "AutoSelectNext moved on to the next key";

    // Esc hides the window; Close lets the destination go.
    show->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible()) << "Esc without a search hides";
    show->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    QTest::mouseClick(browser.findChild<QPushButton*>(QStringLiteral("Close")), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible()) << "\"Close\" hides the window";
    // Closed by the user (the title bar): the destination goes, the build stops.
    show->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->close());
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(browser.GetDestination(), QRBLogicFrame::SharedEmptyLogicID());
    EXPECT_FALSE(browser.IsBuilding());
    link.SetFrame(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace Review184Case

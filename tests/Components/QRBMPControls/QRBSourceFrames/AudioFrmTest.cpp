// The audio source frame over real devices of the built-in sample database: the roots by the
// device's mixers (16 for one mixer, 19 for three, one per device when all devices are shown),
// the units' inputs under "Inputs" and the hidden "Delays", talk outputs only under the talkback
// matrix device, a destination that refuses some sources, the hide-unlabelled option, the
// search that ignores the phase bit, the set-up that follows the destination and rebuilds only
// when it must, the project notices and a controller's report, Assign and the drag object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/RunningApp.h"

namespace AudioFrmCase {

using QRBSourceFrames::TASNodeData;
using QRBSourceFrames::TQRBAudioFrm;
using VTControls::PVirtualNode;

// The type number InsertIOUnit is given for the units that the Inputs test finds again by the text
// AIO-8.
constexpr std::uint32_t kAIO8 = 1101;

// The device's number as Setup takes it. The same number stands in the top byte of an audio ID's
// value: for device 2, shifting it by 24 and adding 0x7F00 gives 0x02007F00.
std::uint32_t Number(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO()->GetID(); }

// The texts of the top level in tree order. Hidden nodes are included, so the counts checked
// against it do not change when a category is merely hidden.
std::vector<std::wstring> RootTexts(TQRBAudioFrm& frame) {
  std::vector<std::wstring> texts;
  for (auto& child : frame.Tree()->RootNode()->Children)
    texts.push_back(frame.NodeData(child.get())->text);
  return texts;
}

// Finds a direct child by its exact text, with a null parent standing for the root. The parent is
// expanded before its children are read, so nodes made on expansion would be found as well. Hidden
// children count too, the first match wins, and null means there is none.
PVirtualNode Child(TQRBAudioFrm& frame, PVirtualNode parent, const std::wstring& text) {
  if (!parent) parent = frame.Tree()->RootNode();
  frame.Tree()->SetExpanded(parent, true);
  for (auto& child : parent->Children)
    if (frame.NodeData(child.get())->text == text) return child.get();
  return nullptr;
}

// The sources (kinds 1 to 64) the tree shows, with their ancestors visible.
std::vector<PVirtualNode> ShownSources(TQRBAudioFrm& frame) {
  // Walks the whole tree and keeps the nodes a user could get to see. The pointers belong to the
  // tree and are good only until it is built again.
  std::vector<PVirtualNode> shown;
  for (PVirtualNode node = frame.Tree()->GetFirst(); node; node = frame.Tree()->GetNext(node)) {
    const std::uint32_t kind = frame.NodeData(node)->kind;
    // Kind 0 and the kinds above 64 are not sources and are left out, whether visible or not.
    if (kind == 0 || kind > 64) continue;
    bool visible = true;
    // A node can be visible itself while a parent is hidden, so the flags are combined from the
    // node up to, but not including, the root.
    for (PVirtualNode at = node; at != frame.Tree()->RootNode(); at = at->Parent)
      visible = visible && at->Visible;
    if (visible) shown.push_back(node);
  }
  return shown;
}

// Holds the running application and its project. Each test declares it first, so that it is
// destroyed last, after the frames, links and audio IDs that work with it.
struct Project {
  QrbTest::RunningApp app;
  // The mixer count is a total, not a number to add: mixers are added only until the device has
  // that many. If one cannot be added the loop ends rather than running forever, and the test's
  // own checks show the shortfall.
  Mpd_ns::IBaseDevice* AddDevice(int mixers, int aio8s) {
    Mpd_ns::IBaseDevice* device = app.AddNetDevice();
    EXPECT_NE(device, nullptr);
    if (!device) return nullptr;
    while (static_cast<int>(device->GetVirtualMixers()->Size()) < mixers)
      if (!device->AddVirtualMixer()) break;
    for (int i = 0; i < aio8s; ++i)
      EXPECT_NE(device->InsertIOUnit(kAIO8, 0, 0x3, 0xFFFFFFFF), nullptr);
    return device;
  }
};

// The same frame is moved from a one-mixer device to a three-mixer device, then to all devices and
// back, so the counts also show that nothing is left over from the set-up before.
TEST(AudioSourceFrame, RootsFollowTheDevicesMixersAndAllDevicesShowsOnePerDevice) {
  Project p;
  Mpd_ns::IBaseDevice* single = p.AddDevice(1, 0);
  Mpd_ns::IBaseDevice* triple = p.AddDevice(3, 0);
  ASSERT_EQ(triple->GetVirtualMixers()->Size(), 3u);
  TQRBAudioFrm frame;

  frame.Setup(Number(single), nullptr, false, Mpd_ns::EmptyAudioID);
  std::vector<std::wstring> roots = RootTexts(frame);
  // One entry for no source and the 15 categories of table A make 16, which is why root i + 1 is
  // compared with table entry i. A single mixer gets no node of its own.
  ASSERT_EQ(roots.size(), 16u);
  EXPECT_EQ(roots[0], Mpd_ns::EmptyAudioID->GetName(0, 0, 0, 0));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(roots[i + 1], QRBSourceFrames::kAudioTableA[i]);
  EXPECT_EQ(frame.GetCaption().toStdWString(), L"Audio - " + single->AsMPO()->AsEO()->GetName());
  EXPECT_TRUE(Child(frame, nullptr, L"Mixing Functions")->Visible);

  frame.Setup(Number(triple), nullptr, false, Mpd_ns::EmptyAudioID);
  roots = RootTexts(frame);
  // The 16 entries from before and one node per mixer, so mixer m stands at index 16 + m.
  ASSERT_EQ(roots.size(), 19u);
  for (std::uint32_t m = 0; m < 3; ++m) {
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(triple->GetVirtualMixers()->GetByIndex(m));
    EXPECT_EQ(roots[16 + m], mixer->GetMixerName());
    PVirtualNode node = frame.Tree()->RootNode()->Children[16 + m].get();
    // Expanded before its children are counted; each mixer has the five categories of table B.
    frame.Tree()->SetExpanded(node, true);
    ASSERT_EQ(node->Children.size(), 5u);
    for (int b = 0; b < 5; ++b)
      EXPECT_EQ(frame.NodeData(node->Children[b].get())->text, QRBSourceFrames::kAudioTableB[b]);
    // The mixer's buses are its own.
    PVirtualNode buses = Child(frame, node, L"Mixing Functions");
    ASSERT_NE(buses, nullptr);
    EXPECT_TRUE(buses->Visible);
    // The buses are compared by mixer object and not by name, so a bus listed under the wrong
    // mixer would be noticed even if the names were alike.
    for (auto& bus : buses->Children)
      EXPECT_EQ(frame.NodeData(bus.get())->audioID.GetVirtualMixer(), mixer);
  }
  // The device level leaves the mixer categories to the mixers.
  for (const wchar_t* text :
       {L"Mixing Functions", L"Pre Fader", L"Clean Feeds", L"Master PGM", L"Master AUX"}) {
    PVirtualNode node = Child(frame, nullptr, text);
    ASSERT_NE(node, nullptr) << text;
    EXPECT_TRUE(node->Children.empty()) << text;
    EXPECT_FALSE(node->Visible) << text;
  }

  // All devices: the "none" entry and one node per device, whose children are table A and,
  // with several mixers, the mixers.
  Mpd_ns::TAudioID everywhere(0u, 1u | 4u | 16u | Mpd_ns::AUDIOID_OPT_QUIET);
  frame.Setup(0, nullptr, false, &everywhere);
  // Both bits of the mask are set while all devices are shown. Unticking the box below clears
  // 0x1000 and leaves 0x800.
  EXPECT_EQ(frame.GetFlags() & 0x1800u, 0x1800u);
  roots = RootTexts(frame);
  // The entry for no source and two devices make 3.
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[1], single->AsMPO()->AsEO()->GetName());
  EXPECT_EQ(roots[2], triple->AsMPO()->AsEO()->GetName());
  PVirtualNode second = frame.Tree()->RootNode()->Children[2].get();
  frame.Tree()->SetExpanded(second, true);
  // The 15 categories of table A and three mixers make 18. The entry for no source is missing
  // here, since it stands once at the top.
  EXPECT_EQ(second->Children.size(), 18u);
  // With a device set the caption still names it.
  EXPECT_EQ(frame.GetCaption().toStdWString(), L"Audio - " + triple->AsMPO()->AsEO()->GetName());
  // "Show All Devices" unchecked goes back to the current device.
  auto* box = frame.findChild<QCheckBox*>(QStringLiteral("ShowAllDevsBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());
  // The triple device was kept through the set-up with device 0, so the click brings back its 16 +
  // 3 = 19 roots.
  box->click();
  EXPECT_EQ(frame.GetFlags() & 0x1800u, 0x800u);
  EXPECT_EQ(RootTexts(frame).size(), 19u);
}

TEST(AudioSourceFrame, InputsListTheUnitsInputPortsAndDelaysStayHidden) {
  Project p;
  Mpd_ns::IBaseDevice* device = p.AddDevice(1, 2);
  TQRBAudioFrm frame;
  frame.Setup(Number(device), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode inputs = Child(frame, nullptr, L"Inputs");
  ASSERT_NE(inputs, nullptr);
  // There is a node for each unit of the device, not just for the two added here, so the loop
  // below picks the AIO-8 units by their text.
  EXPECT_EQ(inputs->Children.size(), device->GetIOUnits()->Size());
  int aio8 = 0;
  std::vector<std::uint32_t> values;
  for (auto& unit : inputs->Children) {
    TASNodeData* data = frame.NodeData(unit.get());
    if (data->text.find(L"AIO-8") == std::wstring::npos) continue;
    ++aio8;
    EXPECT_TRUE(unit->Visible);
    frame.Tree()->SetExpanded(unit.get(), true);
    // Eight ports for each of the two units, so 16 values are gathered for the check on
    // duplicates.
    ASSERT_EQ(unit->Children.size(), 8u) << data->text;
    for (auto& port : unit->Children) {
      TASNodeData* source = frame.NodeData(port.get());
      EXPECT_EQ(source->kind, QRBSourceFrames::kASKindUnitPort);
      EXPECT_FALSE(source->audioID.IsOutput());
      EXPECT_EQ(source->audioID.GetDeviceID(), Number(device));
      EXPECT_FALSE(source->text.empty());
      values.push_back(source->audioID.GetValue());
    }
  }
  EXPECT_EQ(aio8, 2);
  // unique only drops equal neighbours, so the values have to be sorted first. If it returns the
  // old end, nothing was dropped and no two ports share a value.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(std::unique(values.begin(), values.end()), values.end()) << "every port its own signal";
  PVirtualNode delays = Child(frame, nullptr, L"Delays");
  ASSERT_NE(delays, nullptr);
  EXPECT_TRUE(delays->Children.empty());
  EXPECT_FALSE(delays->Visible);
}

// Faders of the device, each showing a new fader channel on its first layer.
void AddFaders(Mpd_ns::IBaseDevice* device, int count) {
  // Returns void because the ASSERT macros need that. A failure here ends only this helper, and
  // the calling test goes on.
  Mpd_ns::IAudio* audio = device->GetAudio();
  for (int i = 0; i < count; ++i) {
    Mpd_ns::IFaderCh* channel = audio->AddFaderCh(-1);
    auto* fader = dynamic_cast<Mpd_ns::IFader*>(audio->GetFaders()->InsertNew(-1));
    ASSERT_NE(channel, nullptr);
    ASSERT_NE(fader, nullptr);
    ASSERT_TRUE(fader->SetLayerChannel(0, channel, nullptr));
  }
}

TEST(AudioSourceFrame, PreFaderTakesTheLayersOfTheFadersOfItsMixer) {
  Project p;
  Mpd_ns::IBaseDevice* single = p.AddDevice(1, 0);
  AddFaders(single, 2);
  TQRBAudioFrm frame;
  frame.Setup(Number(single), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode preFader = Child(frame, nullptr, L"Pre Fader");
  ASSERT_NE(preFader, nullptr);
  EXPECT_TRUE(preFader->Visible);
  // Two faders with one layer each, and a left and a right channel per layer: 2 x 1 x 2 = 4.
  ASSERT_EQ(preFader->Children.size(), 4u) << "two layers, a stereo pair each";
  for (auto& source : preFader->Children) EXPECT_EQ(frame.NodeData(source.get())->kind, 15u);

  // With three mixers the faders' own mixer lists them, the others do not; a fader of no mixer
  // stands in none.
  Mpd_ns::IBaseDevice* triple = p.AddDevice(3, 0);
  AddFaders(triple, 1);
  auto* fader = dynamic_cast<Mpd_ns::IFader*>(triple->GetAudio()->GetFaders()->GetByIndex(0));
  // A new fader belongs to no mixer. It has to be given one before the set-up, or none of the
  // three mixers would list it.
  ASSERT_EQ(fader->GetMixerNumber(), Mpd_ns::VMIXER_NONE);
  ASSERT_EQ(fader->AsMPO()->AsPM()->SetPropertyUInt8(L"MixerID", 1), Bo_ns::PROP_SET_CHANGED);
  frame.Setup(Number(triple), nullptr, false, Mpd_ns::EmptyAudioID);
  int listing = 0;
  for (int m = 0; m < 3; ++m) {
    PVirtualNode mixer = frame.Tree()->RootNode()->Children[16 + m].get();
    PVirtualNode node = Child(frame, mixer, L"Pre Fader");
    ASSERT_NE(node, nullptr);
    if (!node->Children.empty()) ++listing;
    // The category is shown exactly when it has sources. Exactly one mixer may list the fader; the
    // test counts and does not insist on which.
    EXPECT_EQ(node->Visible, !node->Children.empty());
  }
  EXPECT_EQ(listing, 1);
  EXPECT_TRUE(Child(frame, nullptr, L"Pre Fader")->Children.empty());
}

// The matrix device and two labelled members are set up before the frame is. The members are there
// from the start, so the difference between the two devices comes from the matrix device's number
// alone.
TEST(AudioSourceFrame, TalkOutputsOnlyUnderTheTalkbackMatrixDevice) {
  Project p;
  Mpd_ns::IBaseDevice* first = p.AddDevice(1, 0);
  Mpd_ns::IBaseDevice* second = p.AddDevice(1, 0);
  auto* system =
      dynamic_cast<Mpd_ns::TTalkbackSystem*>(p.app.Project()->GetGlobalData()->GetTalkbackSystem());
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(system->SetPropertyUInt32(L"MatrixDeviceID", Number(second)), Bo_ns::PROP_SET_CHANGED);
  for (const wchar_t* label : {L"Studio", L"Booth"}) {
    auto* member =
        dynamic_cast<Mpd_ns::TTalkbackMember*>(system->Matrix()->Members().InsertNewObject(-1));
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(member->SetLabel(label));
  }
  TQRBAudioFrm frame;
  // This device does not host the matrix: the category node exists, so it can be found, but it is
  // empty and hidden.
  frame.Setup(Number(first), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode talk = Child(frame, nullptr, L"Talk Outputs");
  ASSERT_NE(talk, nullptr);
  EXPECT_TRUE(talk->Children.empty());
  EXPECT_FALSE(talk->Visible);
  frame.Setup(Number(second), nullptr, false, Mpd_ns::EmptyAudioID);
  talk = Child(frame, nullptr, L"Talk Outputs");
  ASSERT_NE(talk, nullptr);
  EXPECT_TRUE(talk->Visible);
  ASSERT_FALSE(talk->Children.empty());
  for (auto& output : talk->Children) EXPECT_EQ(frame.NodeData(output.get())->kind, 17u);
}

// Two properties of the same fader channel serve as destinations, so device and sources are equal
// and only what the destination accepts differs.
TEST(AudioSourceFrame, ADestinationThatRefusesSomeSourcesHidesThemAndTheirEmptyCategories) {
  Project p;
  Mpd_ns::IBaseDevice* device = p.AddDevice(1, 1);
  Mpd_ns::IFaderCh* channel = device->GetAudio()->AddFaderCh(-1);
  ASSERT_NE(channel, nullptr);
  auto* source =
      dynamic_cast<Mpd_ns::IAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source"));
  auto* mic =
      dynamic_cast<Mpd_ns::IAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"MicSource"));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(mic, nullptr);
  TQRBAudioFrm frame;
  frame.Setup(Number(device), nullptr, false, source);
  // Only the size of this list is used later. Its nodes must not be touched after the next set-up,
  // which may build the tree again.
  const std::vector<PVirtualNode> any = ShownSources(frame);
  frame.Setup(Number(device), nullptr, false, mic);
  const std::vector<PVirtualNode> mics = ShownSources(frame);
  EXPECT_LT(mics.size(), any.size());
  // Each source still shown is put to the destination's own test, so a lower count reached by
  // hiding the wrong ones would not pass.
  for (PVirtualNode node : mics) EXPECT_TRUE(mic->IsAcceptedFrom(&frame.NodeData(node)->audioID));
  // A category left without a shown source is hidden with it.
  PVirtualNode midi = Child(frame, nullptr, L"MIDI");
  ASSERT_NE(midi, nullptr);
  // Whether the mic input takes MIDI is left open: the category has to be visible if at least one
  // of its children is, and hidden otherwise.
  bool anyShown = false;
  for (auto& child : midi->Children) anyShown = anyShown || child->Visible;
  EXPECT_EQ(midi->Visible, anyShown);
  EXPECT_TRUE(frame.Tree()->RootNode()->Children[0]->Visible) << "the none entry always shows";
}

TEST(AudioSourceFrame, HideUnlabelledHidesNamelessSourcesButKeepsTheNoneEntry) {
  Project p;
  Mpd_ns::IBaseDevice* device = p.AddDevice(1, 1);
  TQRBAudioFrm frame;
  frame.Setup(Number(device), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode midi = Child(frame, nullptr, L"MIDI");
  ASSERT_NE(midi, nullptr);
  ASSERT_GE(midi->Children.size(), 2u);
  // A source the model names with an empty text.
  frame.NodeData(midi->Children[0].get())->named = false;
  // The flag on the node was cleared before this call, because the filter reads it as it is
  // applied. The second MIDI source keeps its name and with it keeps the category visible.
  frame.SetHideUnlabeled(true);
  EXPECT_FALSE(midi->Children[0]->Visible);
  EXPECT_TRUE(midi->Children[1]->Visible);
  EXPECT_TRUE(midi->Visible);
  EXPECT_TRUE(frame.Tree()->RootNode()->Children[0]->Visible);
  // Switching the option off shows the source again although its flag is still cleared, so the
  // flag counts only while the option is on.
  frame.SetHideUnlabeled(false);
  EXPECT_TRUE(midi->Children[0]->Visible);
}

TEST(AudioSourceFrame, TheSearchIgnoresThePhaseBitAndTheSelectionFollowsTheDestination) {
  Project p;
  Mpd_ns::IBaseDevice* device = p.AddDevice(1, 1);
  TQRBAudioFrm frame;
  frame.Setup(Number(device), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode midi = Child(frame, nullptr, L"MIDI");
  ASSERT_NE(midi, nullptr);
  PVirtualNode third = midi->Children[2].get();
  const std::uint32_t value = frame.NodeData(third)->audioID.GetValue();
  // The phase bit is masked out before the comparison, so a value with and without it leads to the
  // same node. A value that no node carries gives null.
  EXPECT_EQ(frame.FindSourceNode(value | Mpd_ns::AUDIOID_PHASE_BIT), third);
  EXPECT_EQ(frame.FindSourceNode(value), third);
  EXPECT_EQ(frame.FindSourceNode(value + 0x100000), nullptr);

  // A destination of that signal with its phase turned selects the source.
  Mpd_ns::TAudioID destination(p.app.Project(), value | Mpd_ns::AUDIOID_PHASE_BIT);
  destination.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  // Taken before the set-up, so that the comparison below shows whether the tree was built again.
  // The node pointers held by this test depend on that too.
  const int builds = frame.GetRebuildCount();
  frame.Setup(Number(device), nullptr, false, &destination);
  EXPECT_EQ(frame.GetRebuildCount(), builds) << "same device, drop source and flags: no rebuild";
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), third);
  // The selection was found through a destination with the phase bit set, but the value remembered
  // is the node's and lacks that bit.
  EXPECT_EQ(frame.GetLastSelectedValue(), value) << "the selected node's own value";

  // Without "Auto Select" the selection stays where the user put it.
  PVirtualNode fifth = midi->Children[4].get();
  frame.Tree()->SelectNode(fifth);
  // The action toggles. Following was on, as the selection above showed, so one trigger switches
  // it off.
  frame.findChild<QAction*>(QStringLiteral("mnuFollowDestination"))->trigger();
  EXPECT_FALSE(frame.IsFollowDestination());
  frame.Setup(Number(device), nullptr, false, &destination);
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), fifth);
  // A forced set-up builds the content again.
  frame.Setup(0, nullptr, true, &destination);
  // The forced set-up gives exactly one more build. The node pointers taken earlier are not used
  // after it.
  EXPECT_EQ(frame.GetRebuildCount(), builds + 1);
  EXPECT_EQ(frame.GetDevice(), Number(device)) << "device 0 keeps the current one";
}

TEST(AudioSourceFrame, ADestinationOfAnotherDeviceKeepsTheCurrentDevice) {
  Project p;
  Mpd_ns::IBaseDevice* first = p.AddDevice(1, 0);
  Mpd_ns::IBaseDevice* second = p.AddDevice(1, 0);
  TQRBAudioFrm frame;
  frame.Setup(Number(first), nullptr, false, Mpd_ns::EmptyAudioID);
  // The top byte carries the first device's number, so this destination belongs to the device the
  // frame is already on, while the call below names the second.
  Mpd_ns::TAudioID foreign(p.app.Project(), Number(first) << 24 | 0x7F00);
  foreign.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  frame.Setup(Number(second), nullptr, false, &foreign);
  // The device passed to Setup does not win here: the frame stays on the first device, which is
  // also the destination's.
  EXPECT_EQ(frame.GetDevice(), Number(first));
  // Without a project device of that number the tree is empty and names no device.
  frame.Setup(99, nullptr, false, Mpd_ns::EmptyAudioID);
  // Not even the entry for no source is left when the device number is unknown.
  EXPECT_TRUE(frame.Tree()->RootNode()->Children.empty());
  EXPECT_EQ(frame.GetCaption().toStdWString(), L"Audio - All Devices");
}

// Sends the frame its notices directly through WndProc. The first part runs with the frame not
// shown, where a notice only leaves a mark; later the frame is shown and the rebuild really
// happens.
TEST(AudioSourceFrame, NoticesMarkARebuildDropAGoneDestinationAndFollowAControllersDevice) {
  Project p;
  Mpd_ns::IBaseDevice* first = p.AddDevice(1, 0);
  Mpd_ns::IBaseDevice* second = p.AddDevice(1, 0);
  TQRBAudioFrm frame;
  // Held by a pointer so that its life can be ended in the middle of the test while the frame
  // still has it as its destination.
  auto destination =
      std::make_unique<Mpd_ns::TAudioID>(p.app.Project(), Number(first) << 24 | 0x7F00);
  frame.Setup(Number(first), nullptr, false, destination.get());
  EXPECT_FALSE(frame.IsRebuildPending());
  for (Platform::WParam kind : {0, 6, 7, 11}) {
    // The set-up clears the mark from the round before; without it the later rounds would pass on
    // the first one's mark.
    frame.Setup(Number(first), nullptr, false, destination.get());
    frame.WndProc(1076, kind, 0);
    EXPECT_TRUE(frame.IsRebuildPending()) << kind;
  }
  frame.Setup(Number(first), nullptr, false, destination.get());
  frame.WndProc(1076, 3, 0);
  // Kind 3 does not ask for a rebuild, unlike the four kinds in the loop above.
  EXPECT_FALSE(frame.IsRebuildPending());
  // The destination's end reaches the frame through the application, which lets it go.
  destination.reset();
  EXPECT_EQ(frame.GetDestination(), Mpd_ns::EmptyAudioID);

  // A controller acted on an object of the other device: the frame goes there with an empty
  // destination of its own on that device.
  frame.WndProc(1078, 0, reinterpret_cast<Platform::LParam>(second->AsMPO()->AsBO()));
  EXPECT_EQ(frame.GetDevice(), Number(second));
  ASSERT_NE(frame.GetDestination(), Mpd_ns::EmptyAudioID);
  // The destination made by the frame holds no signal yet but has the second device as its owner,
  // which ties it to that device.
  EXPECT_FALSE(frame.GetDestination()->IsAssigned());
  EXPECT_EQ(frame.GetDestination()->AsRegisteredValue()->GetOwner(), second->AsMPO()->AsBO());
  // An object of the current device changes nothing.
  Mpd_ns::IAudioID* kept = frame.GetDestination();
  frame.WndProc(1078, 0, reinterpret_cast<Platform::LParam>(second->AsMPO()->AsBO()));
  // The pointer is compared, so a fresh destination of equal content would fail: a report from the
  // current device must not replace the one in use.
  EXPECT_EQ(frame.GetDestination(), kept);

  // A shown tree is built again once after a burst of notices.
  frame.show();
  // Counted after show, so a rebuild that showing itself may cause is not mistaken for the one the
  // notices ask for.
  const int builds = frame.GetRebuildCount();
  frame.WndProc(1076, 7, 0);
  frame.WndProc(1076, 6, 0);
  // The rebuild waits for the event loop. Two notices arrive before it runs, and together they
  // lead to one build, not two.
  QApplication::processEvents();
  EXPECT_EQ(frame.GetRebuildCount(), builds + 1);
  EXPECT_FALSE(frame.IsRebuildPending());

  // A project change: the tree and the destination are let go at its begin, the tree is built
  // again at its end.
  frame.WndProc(1327, 1, 0);
  EXPECT_TRUE(frame.Tree()->RootNode()->Children.empty());
  EXPECT_EQ(frame.GetDestination(), Mpd_ns::EmptyAudioID);
  frame.WndProc(1327, 3, 0);
  // The second device has one mixer, so the rebuilt tree has 1 + 15 = 16 roots again.
  EXPECT_EQ(frame.Tree()->RootNode()->Children.size(), 16u);
}

// Goes through the cases where nothing may be assigned, first without a drop source and then with
// a category selected, before the one that works. The change counter has to stay 0 until then.
TEST(AudioSourceFrame, AssignHandsTheSelectedSourceToTheLinkFieldAndMovesOn) {
  Project p;
  Mpd_ns::IBaseDevice* device = p.AddDevice(1, 1);
  TQRBAudioFrm frame;
  // Declared after the frame and so destroyed before it.
  QRBSourceFrames::TQRBAudioLink link;
  int idChanges = 0;
  link.OnIDChange = [&](QRBSourceFrames::TQRBAudioLink*) { ++idChanges; };
  auto* assign = frame.findChild<QPushButton*>(QStringLiteral("Assign"));
  ASSERT_NE(assign, nullptr);
  EXPECT_FALSE(assign->isEnabled());

  // Without a drop source nothing can be assigned.
  frame.Setup(Number(device), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode midi = Child(frame, nullptr, L"MIDI");
  frame.Tree()->SelectNode(midi->Children[0].get());
  EXPECT_FALSE(assign->isEnabled());
  // Called directly, since a disabled button would swallow a click: the handler has to refuse by
  // itself as well.
  frame.AssignClick();
  EXPECT_EQ(idChanges, 0);

  frame.Setup(Number(device), &link, false, Mpd_ns::EmptyAudioID);
  EXPECT_EQ(link.GetSourceFrame(), &frame);
  // The drop source has changed, which can mean a rebuild, so the category is looked up again
  // instead of using the old pointer.
  midi = Child(frame, nullptr, L"MIDI");
  // A category cannot be assigned.
  frame.Tree()->SelectNode(midi);
  EXPECT_FALSE(assign->isEnabled());
  frame.AssignClick();
  EXPECT_EQ(idChanges, 0);

  frame.AutoSelectNext = true;
  frame.Tree()->SelectNode(midi->Children[0].get());
  EXPECT_TRUE(assign->isEnabled());
  // Read before the click, because with AutoSelectNext the selection moves on as soon as the
  // source has been assigned.
  const std::uint32_t chosen = frame.NodeData(midi->Children[0].get())->audioID.GetValue();
  QTest::mouseClick(assign, Qt::LeftButton);
  EXPECT_EQ(idChanges, 1);
  // The link field holds the new ID as pending; its value and text are compared with the node that
  // was selected at the click.
  ASSERT_NE(link.GetPendingID(), nullptr);
  EXPECT_EQ(link.GetPendingID()->GetValue(), chosen);
  EXPECT_EQ(link.text().toStdWString(), frame.NodeData(midi->Children[0].get())->text);
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), midi->Children[1].get()) << "auto select next";
  EXPECT_EQ(frame.GetDragObject()->SrcObjects().Count(), 0u) << "the drop's objects are let go";
}

TEST(AudioSourceFrame, ADragCarriesOneCloneOfTheSelectedSource) {
  Project p;
  Mpd_ns::IBaseDevice* device = p.AddDevice(1, 1);
  TQRBAudioFrm frame;
  frame.Setup(Number(device), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode midi = Child(frame, nullptr, L"MIDI");
  frame.Tree()->SelectNode(midi);
  EXPECT_FALSE(frame.VST_AudioFrmStartDrag()) << "a category is not dragged";
  frame.Tree()->SelectNode(midi->Children[3].get());
  ASSERT_TRUE(frame.VST_AudioFrmStartDrag());
  Qrbobjedit::TQRBEditCtrlDragObject* drag = frame.GetDragObject();
  // The drag object belongs to the frame and is used again, so the count also shows that nothing
  // was left in it.
  ASSERT_EQ(drag->SrcObjects().Count(), 1u);
  auto* carried =
      dynamic_cast<Mpd_ns::IAudioID*>(drag->SrcObjects().GetItemConst(0).TryGetEditObject());
  ASSERT_NE(carried, nullptr);
  // Another address with the same value: the drag carries a copy, not the ID stored in the tree's
  // node.
  EXPECT_NE(carried, &frame.NodeData(midi->Children[3].get())->audioID);
  EXPECT_EQ(carried->GetValue(), frame.NodeData(midi->Children[3].get())->audioID.GetValue());
  // A second drag replaces the first source.
  ASSERT_TRUE(frame.VST_AudioFrmStartDrag());
  // Still one and not two: starting a drag clears the source of the last one before adding its
  // own.
  EXPECT_EQ(drag->SrcObjects().Count(), 1u);
  frame.DoEndDrag();
  EXPECT_EQ(drag->SrcObjects().Count(), 0u);
}

// Two link fields are used but only one is set up as the drop source, so a release asked for by
// the other one has to be refused without changing the destination.
TEST(AudioSourceFrame, ReleaseDestinationLetsGoOnlyOfItsOwnTarget) {
  Project p;
  Mpd_ns::IBaseDevice* device = p.AddDevice(1, 0);
  TQRBAudioFrm frame;
  QRBSourceFrames::TQRBAudioLink link, other;
  Mpd_ns::TAudioID destination(p.app.Project(), Number(device) << 24 | 0x7F00);
  destination.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  frame.Setup(Number(device), &link, false, &destination);
  QRBSourceFrames::TAudioDestinationPair foreign{nullptr, &other};
  EXPECT_FALSE(frame.ReleaseDestination(&foreign));
  EXPECT_EQ(frame.GetDestination(), &destination);
  QRBSourceFrames::TAudioDestinationPair own{nullptr, &link};
  EXPECT_TRUE(frame.ReleaseDestination(&own));
  EXPECT_EQ(frame.GetDestination(), Mpd_ns::EmptyAudioID);
  // The drop source goes together with the destination, while the device stays, so the tree can go
  // on being browsed.
  EXPECT_TRUE(frame.GetDropSource().IsNull());
  EXPECT_EQ(frame.GetDevice(), Number(device));
}

// An object with audio-ID providers of each format, one of them an output and one of another
// type: what the frame collects of it. One audio-ID provider of a stand-in object: type, format,
// count of a range, direction.
struct TProviderSpec {
  std::uint8_t type;
  std::uint8_t format;
  // Matters for the range format only. The mono, stereo and surround entries in the test leave it
  // at 0 and still have to yield 1, 2 and 6 channels.
  std::uint32_t count;
  bool output;
};

// Answers type, format, count, direction and start address from its spec; the other methods do
// nothing or return null, zero, false or an empty text. It is just enough for collecting IDs and
// keeps no users or sub-ranges.
class TProviderStandIn final : public Mpd_ns::IAudioIDProvider {
 public:
  TProviderStandIn(Mpd_ns::IMPProject* project, TProviderSpec spec, std::uint32_t base)
      : project_(project), spec_(spec), base_(base) {}
  std::uint32_t GetStartAddress() override { return base_; }
  std::uint32_t GetCount() override { return spec_.count; }
  std::uint32_t GetOffset() override { return 0; }
  std::uint32_t GetFormat() override { return spec_.format; }
  bool IsOutput() override { return spec_.output; }
  Bo_ns::IBlockObject* AsBlockObject() override { return nullptr; }
  Bo_ns::IQRBClass* AsClass() override { return nullptr; }
  std::uint8_t GetProviderType() override { return spec_.type; }
  bool SetProviderType(std::uint8_t) override { return false; }
  Mpd_ns::TAudioIDProviderList* GetSubRanges() override { return nullptr; }
  std::wstring GetProviderTypeName() override { return L""; }
  std::wstring GetName(std::uint8_t) override { return L""; }
  // The value is 0x40000000 with base plus index in the low bits, so a collected ID tells which
  // provider and channel it came from. Each call replaces the ID returned before, so a caller that
  // wants to keep one has to copy it before asking for the next.
  Mpd_ns::IAudioID* GetAudioID(std::uint32_t index) override {
    id_ = std::make_unique<Mpd_ns::TAudioID>(project_, 0x40000000u | (base_ + index));
    id_->AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
    return id_.get();
  }
  std::uint32_t* GetDataAddrRef() override { return &base_; }
  std::uint32_t* GetDataInfoRef() override { return &base_; }
  void RemoveSubRange(Mpd_ns::IAudioIDProvider*) override {}
  void AddSubRange(Mpd_ns::IAudioIDProvider*) override {}
  bool AssignSubRange(Mpd_ns::IAudioIDProvider*, Mpd_ns::TAudioIDCreationInfo&) override {
    return false;
  }
  void AssignRange(Mpd_ns::TAudioIDCreationInfo&) override {}
  Mpd_ns::IAudioIDProvider* GetParentRange() override { return nullptr; }
  void BeginUpdate(std::uint32_t) override {}
  void Init(Mpd_ns::TAudioIDCreationInfo&, std::uint32_t) override {}
  bool SetDevice(Mpd_ns::IBaseDevice*, bool) override { return false; }
  void RemoveUses() override {}
  void Release() override {}
  bool SetDeviceID(std::uint8_t) override { return false; }
  Mpd_ns::IBaseDevice* GetDevice() override { return nullptr; }
  bool SetFormat(std::uint8_t) override { return false; }
  void Renumber(Mpd_ns::IAudioID*) override {}
  void CollectUsers(Mpd_ns::TAudioIDList&, bool) override {}
  bool HasUsers(bool) override { return false; }
  std::uint32_t GetSubRangeCount() override { return 0; }

 private:
  Mpd_ns::IMPProject* project_;
  TProviderSpec spec_;
  std::uint32_t base_;
  std::unique_ptr<Mpd_ns::TAudioID> id_;
};

// Hands out one provider per entry of the providers list, which the test fills before collecting.
class TProvidersStandIn : public Mpd_ns::ISignalProvidingObject {
 public:
  explicit TProvidersStandIn(Mpd_ns::IMPProject* project) : project_(project) {}
  std::vector<TProviderSpec> providers;
  Mpd_ns::IAudioID* GetAudioID(std::uint32_t, std::uint32_t) override { return nullptr; }
  Mpd_ns::IAudioIDProvider* GetAudioIDProvider(std::uint32_t index) override;
  std::uint32_t GetAudioIDProviderCount() override {
    return static_cast<std::uint32_t>(providers.size());
  }
  Mpd_ns::IAudioIDProviders* GetAudioIDProviders() override { return nullptr; }
  Mpd_ns::IAudioIDProvider* FindAudioIDProvider(Mpd_ns::IAudioAddr*) override { return nullptr; }
  void UpdateAudioIDProviders() override {}
  Mpd_ns::IMPProject* project_;
  // What GetAudioIDProvider handed out, kept to the object's end.
  std::vector<std::unique_ptr<TProviderStandIn>> made;
};

// Builds a new provider on each call, even for an index asked for before, and keeps them all so
// that earlier pointers stay good; growing the vector moves the owning pointers, not the objects.
// The index must be below the provider count. Bases are 0x100 apart: index 0 gives 0x100 and index
// 3 gives 0x400.
Mpd_ns::IAudioIDProvider* TProvidersStandIn::GetAudioIDProvider(std::uint32_t index) {
  made.push_back(
      std::make_unique<TProviderStandIn>(project_, providers[index], 0x100 * (index + 1)));
  return made.back().get();
}

TEST(AudioSourceFrame, CollectingTakesEachFormatsChannelsAndLeavesOutputsAndOtherTypes) {
  Project p;
  TProvidersStandIn object(p.app.Project());
  object.providers = {
      {10, Mpd_ns::AUDIOFMT_MONO, 0, false},       {10, Mpd_ns::AUDIOFMT_STEREO, 0, false},
      {10, Mpd_ns::AUDIOFMT_SURROUND51, 0, false}, {10, Mpd_ns::AUDIOFMT_RANGE, 5, false},
      {10, Mpd_ns::AUDIOFMT_STEREO, 0, true},      {11, Mpd_ns::AUDIOFMT_MONO, 0, false}};
  TASNodeData node;
  // The stereo output and the provider of type 11 are left out, which leaves 1 + 2 + 6 + 5 = 14
  // IDs in the order of the providers.
  EXPECT_EQ(TQRBAudioFrm::CollectProviderIDs(&object, 10, node, 255, false), 1u + 2u + 6u + 5u);
  EXPECT_EQ(node.ids[0]->GetValue(), 0x40000100u);
  // Positions follow from the channel counts. ID 0 is the mono one, 1 and 2 are the stereo pair, 3
  // to 8 the surround channels and 9 to 13 the range. ID 2 is thus base 0x200 plus 1, and ID 13 is
  // base 0x400 plus 4.
  EXPECT_EQ(node.ids[2]->GetValue(), 0x40000201u);
  EXPECT_EQ(node.ids[13]->GetValue(), 0x40000404u);
  for (const auto& id : node.ids) EXPECT_TRUE(id->HasOption(Mpd_ns::AUDIOID_OPT_QUIET));
  // Appending keeps what is there; without append the list starts again.
  EXPECT_EQ(TQRBAudioFrm::CollectProviderIDs(&object, 11, node, 255, true), 15u);
  // The append before it made 14 + 1 = 15; starting afresh leaves just the one ID of type 11.
  EXPECT_EQ(TQRBAudioFrm::CollectProviderIDs(&object, 11, node, 255, false), 1u);
}

TEST(AudioSourceFrame, NodesCompareOrdinallyByUTF16CodeUnits) {
  struct Row {
    std::wstring a, b;
    int sign;
  };
  // Digits are compared as characters, so Input 10 comes before Input 2. Case counts: a is 0x61
  // and B is 0x42. The note sign U+1F3B5 starts with the surrogate 0xD83C in UTF-16 and so sorts
  // before U+FF5E, the reverse of their order as code points.
  const Row rows[] = {
      {L"Input 10", L"Input 2", -1},
      {L"a", L"B", 1},
      {L"Mic", L"Mic", 0},
      {L"Mic", L"Mic 1", -1},
      {L"\u00E9", L"z", 1},
      {std::wstring(1, wchar_t(0x1F3B5)), std::wstring(1, wchar_t(0xFF5E)), -1},
      {L"", L"", 0},
  };
  for (const Row& row : rows) {
    const int result = TQRBAudioFrm::VSTCompareNodes(row.a, row.b);
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before the
    // comparison. The check after it swaps the two texts and expects the opposite sign, which a
    // sort relies on.
    EXPECT_EQ((result > 0) - (result < 0), row.sign) << std::string(row.a.begin(), row.a.end());
    EXPECT_EQ((TQRBAudioFrm::VSTCompareNodes(row.b, row.a) > 0) -
                  (TQRBAudioFrm::VSTCompareNodes(row.b, row.a) < 0),
              -row.sign);
  }
}

}  // namespace AudioFrmCase

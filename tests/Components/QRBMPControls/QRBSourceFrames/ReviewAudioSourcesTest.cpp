// The audio source browser and its link field over real network devices of the built-in sample
// database (core, AIO-8, frame, fader modules and central module): the frame as it is created,
// its roots and categories for one and for three mixers and for all devices, with category
// sizes counted from the model itself; the filter by the destination and the hide-unlabelled
// pass after it; the selection that follows the destination; the project notices and a
// controller's report; the link field's texts, drops and stream-name keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "QRBData/BaseObject.h"
#include "QRBData/CharFilter.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/StreamNameID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace ReviewAudioSourceCase {

using QRBSourceFrames::TASNodeData;
using QRBSourceFrames::TQRBAudioFrm;
using QRBSourceFrames::TQRBAudioLink;
using VTControls::PVirtualNode;

const wchar_t* const kTableA[15] = {
    L"Inputs",         L"Delays",        L"Mixing Functions", L"Pre Fader",
    L"Clean Feeds",    L"Selectors",     L"Fixed Processing", L"Output Functions",
    L"Super Output Functions",           L"Talk Outputs",     L"MIDI",
    L"Master PGM",     L"Master AUX",    L"VCA Fader",        L"5.1 Downmix"};
const wchar_t* const kTableB[5] = {L"Mixing Functions", L"Pre Fader", L"Clean Feeds",
                                   L"Master PGM", L"Master AUX"};

std::uint32_t Number(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO()->GetID(); }
std::wstring NameOf(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsEO()->GetName(); }

std::uint32_t ColorOf(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) |
         (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

std::vector<std::wstring> Texts(TQRBAudioFrm& frame, PVirtualNode parent) {
  std::vector<std::wstring> texts;
  for (auto& child : parent->Children) texts.push_back(frame.NodeData(child.get())->text);
  return texts;
}

PVirtualNode Child(TQRBAudioFrm& frame, PVirtualNode parent, const std::wstring& text) {
  if (!parent) parent = frame.Tree()->RootNode();
  frame.Tree()->SetExpanded(parent, true);
  for (auto& child : parent->Children)
    if (frame.NodeData(child.get())->text == text) return child.get();
  return nullptr;
}

std::vector<PVirtualNode> AllNodes(TQRBAudioFrm& frame) {
  std::vector<PVirtualNode> nodes;
  for (PVirtualNode node = frame.Tree()->GetFirst(); node; node = frame.Tree()->GetNext(node))
    nodes.push_back(node);
  return nodes;
}

bool IsSource(TQRBAudioFrm& frame, PVirtualNode node) {
  const std::uint32_t kind = frame.NodeData(node)->kind;
  return kind >= 1 && kind <= 64;
}

// Every node above 64 is shown exactly when one of its children is.
void ExpectCategoriesShowThroughAVisibleChild(TQRBAudioFrm& frame, const char* where) {
  for (PVirtualNode node : AllNodes(frame)) {
    TASNodeData* data = frame.NodeData(node);
    if (data->kind <= 64) continue;
    bool anyChild = false;
    for (auto& child : node->Children) anyChild = anyChild || child->Visible;
    EXPECT_EQ(node->Visible, anyChild) << where << ": " << Platform::ToUtf8(data->text);
  }
}

// How many IDs a provider gives: mono 1, stereo 2, 5.1 six, a range its count.
std::uint32_t ChannelsOf(Mpd_ns::IAudioIDProvider* provider) {
  switch (provider->GetFormat()) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 6;
    case 3: return provider->GetCount();
    default: return 0;
  }
}

std::uint32_t CountOf(Mpd_ns::ISignalProvidingObject* object, std::uint8_t type) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; object && i < object->GetAudioIDProviderCount(); ++i) {
    Mpd_ns::IAudioIDProvider* provider = object->GetAudioIDProvider(i);
    if (provider && provider->GetProviderType() == type && !provider->IsOutput())
      count += ChannelsOf(provider);
  }
  return count;
}

std::uint32_t CountOf(Bo_ns::IBOBaseVector* container, std::uint8_t type) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; container && i < container->Size(); ++i)
    count += CountOf(dynamic_cast<Mpd_ns::ISignalProvidingObject*>(container->GetByIndex(i)), type);
  return count;
}

struct SampleProject {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* Add(const std::wstring& name, std::uint32_t mixers) {
    Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), name);
    EXPECT_NE(device, nullptr);
    if (!device) return nullptr;
    while (device->GetVirtualMixers()->Size() < mixers)
      if (!device->AddVirtualMixer()) break;
    EXPECT_EQ(device->GetVirtualMixers()->Size(), mixers) << Platform::ToUtf8(name);
    return device;
  }
  // A second AIO-8 (unit 11) in the mode whose inputs are microphone inputs.
  static void AddMicInputs(Mpd_ns::IBaseDevice* device) {
    EXPECT_NE(device->InsertIOUnit(QrbTest::kSampleAIO8, 11, 0x3, 0xFFFFFFFF), nullptr);
  }
  Mpd_ns::IFaderCh* Channel(Mpd_ns::IBaseDevice* device) {
    Mpd_ns::IFaderCh* channel = device->GetAudio()->AddFaderCh(-1);
    EXPECT_NE(channel, nullptr);
    return channel;
  }
  static Mpd_ns::IAudioID* Property(Mpd_ns::IFaderCh* channel, const wchar_t* name) {
    return dynamic_cast<Mpd_ns::IAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(name));
  }
};

// The sample's AIO-8 (unit 10, "<device> stage") under "Inputs".
PVirtualNode AIO8Node(TQRBAudioFrm& frame, Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IIOUnit* unit = device->GetIOUnit(10);
  if (!unit) return nullptr;
  PVirtualNode inputs = Child(frame, nullptr, L"Inputs");
  return inputs ? Child(frame, inputs, unit->AsMPO()->AsEO()->GetName()) : nullptr;
}

TEST(ReviewAudioSourceFrame, IsCreatedWithItsControlsAndHidesItsFormUntilItIsSetUp) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* frame = new TQRBAudioFrm(&form);
  EXPECT_EQ(frame->size(), QSize(242, 423));
  EXPECT_EQ(frame->minimumSize(), QSize(242, 300));
  layout->addWidget(frame);

  auto* box = frame->findChild<QCheckBox*>(QStringLiteral("ShowAllDevsBox"));
  auto* assign = frame->findChild<QPushButton*>(QStringLiteral("Assign"));
  auto* close = frame->findChild<QPushButton*>(QStringLiteral("Close"));
  auto* follow = frame->findChild<QAction*>(QStringLiteral("mnuFollowDestination"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(assign, nullptr);
  ASSERT_NE(close, nullptr);
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("Show All Devices"));
  EXPECT_EQ(assign->text(), QStringLiteral("Assign"));
  EXPECT_FALSE(assign->isEnabled());
  EXPECT_EQ(close->text(), QStringLiteral("Close"));
  EXPECT_EQ(follow->text(), QStringLiteral("Auto Select"));
  EXPECT_TRUE(follow->isCheckable());
  EXPECT_TRUE(follow->isChecked());
  EXPECT_TRUE(frame->IsFollowDestination());
  EXPECT_EQ(frame->Tree()->FilterStartDelay(), 500);
  EXPECT_EQ(frame->GetFlags(), 0u);
  EXPECT_EQ(frame->GetDevice(), 0u);
  EXPECT_EQ(frame->GetDestination(), Mpd_ns::EmptyAudioID);
  EXPECT_TRUE(frame->IsRebuildPending());
  EXPECT_FALSE(frame->GetHideUnlabeled());

  // Not set up: the form that holds the frame is hidden; set up, it shows, and Close hides it.
  form.show();
  EXPECT_EQ(frame->GetOwnerForm(), &form);
  frame->ShowPopupForm();
  EXPECT_FALSE(form.isVisible());
  frame->Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  EXPECT_EQ(frame->GetFlags(), 2u);
  EXPECT_FALSE(frame->IsRebuildPending());
  frame->ShowPopupForm();
  EXPECT_TRUE(form.isVisible());
  frame->CloseClick();
  EXPECT_FALSE(form.isVisible());
}

TEST(ReviewAudioSourceFrame, RootsAndCategoriesOfSampleDevicesWithOneAndWithThreeMixers) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  Mpd_ns::IBaseDevice* studio = p.Add(L"Studio", 3);
  ASSERT_NE(hall, nullptr);
  ASSERT_NE(studio, nullptr);
  TQRBAudioFrm frame;

  // One mixer: the "none" entry and table A, no mixer nodes.
  frame.Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode root = frame.Tree()->RootNode();
  std::vector<std::wstring> roots = Texts(frame, root);
  ASSERT_EQ(roots.size(), 16u);
  EXPECT_EQ(roots[0], Mpd_ns::EmptyAudioID->GetName(0, 0, 0, 0));
  EXPECT_EQ(frame.NodeData(root->Children[0].get())->kind, 0u);
  EXPECT_TRUE(frame.NodeData(root->Children[0].get())->named);
  std::set<std::uint32_t> kindsA;
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(roots[i + 1], kTableA[i]) << i;
    kindsA.insert(frame.NodeData(root->Children[i + 1].get())->kind);
  }
  EXPECT_EQ(kindsA.size(), 15u) << "one kind for each row of table A";
  for (std::uint32_t kind : kindsA) EXPECT_GT(kind, 1000u);
  EXPECT_EQ(frame.GetCaption().toStdWString(), L"Audio - Hall");

  // Category sizes as the model's own providers give them.
  Mpd_ns::IAudio* audio = hall->GetAudio();
  Mpd_ns::ISignalProvidingObject* own = audio->GetSignalProvidingObject();
  struct Row {
    const wchar_t* category;
    std::uint32_t expected;
    std::uint8_t type;
  };
  const Row rows[] = {
      {L"MIDI", CountOf(own, 10), 10},
      {L"Master PGM", CountOf(own, 11), 11},
      {L"Master AUX", CountOf(own, 12), 12},
      {L"VCA Fader", CountOf(own, 19), 19},
      {L"Clean Feeds", CountOf(audio->GetCleanFeeds(), 8), 8},
      {L"Fixed Processing", CountOf(audio->GetFixedProcs(), 13), 13},
      {L"Output Functions", CountOf(audio->GetOutputFcts(), 7), 7},
      {L"Super Output Functions", CountOf(audio->GetSuperOutputFcts(), 9), 9},
      {L"Selectors", CountOf(audio->GetSelectors(), 16), 16},
      {L"5.1 Downmix", CountOf(audio->GetDownmixes(), 20), 20},
      {L"Talk Outputs", 0, 17},
      {L"Delays", 0, 0},
  };
  for (const Row& row : rows) {
    PVirtualNode node = Child(frame, nullptr, row.category);
    ASSERT_NE(node, nullptr) << Platform::ToUtf8(row.category);
    EXPECT_EQ(node->Children.size(), row.expected) << Platform::ToUtf8(row.category);
    for (auto& child : node->Children) {
      TASNodeData* data = frame.NodeData(child.get());
      EXPECT_EQ(data->kind, row.type) << Platform::ToUtf8(row.category);
      EXPECT_EQ(data->text, data->audioID.GetName(0, 1, 0, 0)) << Platform::ToUtf8(row.category);
      EXPECT_EQ(data->named, !data->text.empty()) << Platform::ToUtf8(row.category);
    }
  }
  EXPECT_FALSE(Child(frame, nullptr, L"Delays")->Visible);
  PVirtualNode buses = Child(frame, nullptr, L"Mixing Functions");
  ASSERT_NE(buses, nullptr);
  for (auto& bus : buses->Children) {
    const std::uint32_t kind = frame.NodeData(bus.get())->kind;
    EXPECT_TRUE(kind == 1 || kind == 2 || kind == 3) << kind;
  }

  // "Inputs": one node per unit of the device; the AIO-8 with its eight inputs of this device.
  PVirtualNode inputs = Child(frame, nullptr, L"Inputs");
  ASSERT_NE(inputs, nullptr);
  EXPECT_EQ(inputs->Children.size(), hall->GetIOUnits()->Size());
  PVirtualNode aio8 = AIO8Node(frame, hall);
  ASSERT_NE(aio8, nullptr) << "the AIO-8 under its own name";
  EXPECT_EQ(frame.NodeData(aio8)->kind, QRBSourceFrames::kASKindIOUnit);
  frame.Tree()->SetExpanded(aio8, true);
  ASSERT_EQ(aio8->Children.size(), 8u);
  std::set<std::uint32_t> values;
  for (auto& port : aio8->Children) {
    TASNodeData* data = frame.NodeData(port.get());
    EXPECT_EQ(data->kind, 63u);
    EXPECT_EQ(data->audioID.GetDeviceID(), Number(hall));
    EXPECT_FALSE(data->text.empty());
    EXPECT_TRUE(port->Visible);
    values.insert(data->audioID.GetValue());
  }
  EXPECT_EQ(values.size(), 8u) << "each input its own signal";
  ExpectCategoriesShowThroughAVisibleChild(frame, "one mixer");

  // Three mixers: 19 roots; the mixer-level categories live under the mixers only, with kinds
  // of their own.
  frame.Setup(Number(studio), nullptr, false, Mpd_ns::EmptyAudioID);
  root = frame.Tree()->RootNode();
  roots = Texts(frame, root);
  ASSERT_EQ(roots.size(), 19u);
  EXPECT_EQ(frame.GetCaption().toStdWString(), L"Audio - Studio");
  for (int i = 0; i < 15; ++i) EXPECT_EQ(roots[i + 1], kTableA[i]) << i;
  for (std::uint32_t m = 0; m < 3; ++m) {
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(studio->GetVirtualMixers()->GetByIndex(m));
    ASSERT_NE(mixer, nullptr);
    PVirtualNode node = root->Children[16 + m].get();
    EXPECT_EQ(roots[16 + m], mixer->GetMixerName());
    frame.Tree()->SetExpanded(node, true);
    const std::vector<std::wstring> categories = Texts(frame, node);
    ASSERT_EQ(categories.size(), 5u);
    for (int b = 0; b < 5; ++b) {
      EXPECT_EQ(categories[b], kTableB[b]);
      PVirtualNode atDevice = Child(frame, nullptr, kTableB[b]);
      ASSERT_NE(atDevice, nullptr);
      EXPECT_NE(frame.NodeData(node->Children[b].get())->kind, frame.NodeData(atDevice)->kind)
          << "table B row " << b << " shares its kind with table A";
    }
  }
  for (const wchar_t* text : kTableB) {
    PVirtualNode node = Child(frame, nullptr, text);
    EXPECT_TRUE(node->Children.empty()) << Platform::ToUtf8(text);
    EXPECT_FALSE(node->Visible) << Platform::ToUtf8(text);
  }
  ExpectCategoriesShowThroughAVisibleChild(frame, "three mixers");

  // All devices: one node per device, table A under it and the mixers with two or more.
  Mpd_ns::TAudioID everywhere(0u, 1u | 4u | 16u | Mpd_ns::AUDIOID_OPT_QUIET);
  frame.Setup(0, nullptr, false, &everywhere);
  root = frame.Tree()->RootNode();
  roots = Texts(frame, root);
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[1], NameOf(hall));
  EXPECT_EQ(roots[2], NameOf(studio));
  for (std::uint32_t d = 1; d <= 2; ++d) {
    PVirtualNode device = root->Children[d].get();
    frame.Tree()->SetExpanded(device, true);
    const std::vector<std::wstring> children = Texts(frame, device);
    ASSERT_EQ(children.size(), d == 1 ? 15u : 18u) << d;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(children[i], kTableA[i]) << d << " " << i;
  }
  EXPECT_EQ(frame.GetCaption().toStdWString(), L"Audio - Studio") << "the current device";
  auto* box = frame.findChild<QCheckBox*>(QStringLiteral("ShowAllDevsBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());
  ASSERT_NE(box->parentWidget(), nullptr);
  EXPECT_TRUE(box->parentWidget()->isVisibleTo(&frame)) << "\"Show All Devices\" offered";
  // Reset forgets the device; all devices stay, and a rebuild names none.
  frame.Reset();
  EXPECT_EQ(frame.GetDevice(), 0u);
  EXPECT_EQ(frame.Tree()->RootNode()->Children.size(), 3u);
  frame.Setup(0, nullptr, true, &everywhere);
  EXPECT_EQ(frame.GetCaption().toStdWString(), L"Audio - All Devices");
  // Back on one device with a destination that does not offer all devices; Reset empties it.
  frame.Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  EXPECT_EQ(frame.GetFlags() & 0x1800u, 0u);
  EXPECT_FALSE(box->parentWidget()->isVisibleTo(&frame));
  EXPECT_EQ(frame.Tree()->RootNode()->Children.size(), 16u);
  frame.Reset();
  EXPECT_TRUE(frame.Tree()->RootNode()->Children.empty());
  EXPECT_EQ(frame.GetFlags(), 2u) << "flags stay";
}

// The destinations of the device's model: a fader channel's "Source" and "MicSource", and the
// "Source" of the first element of each output list that has one.
struct TDestination {
  std::string what;
  Mpd_ns::IAudioID* id;
};

std::vector<TDestination> Destinations(Mpd_ns::IBaseDevice* device, Mpd_ns::IFaderCh* channel) {
  std::vector<TDestination> list = {
      {"fader channel Source", SampleProject::Property(channel, L"Source")},
      {"fader channel MicSource", SampleProject::Property(channel, L"MicSource")}};
  Mpd_ns::IAudio* audio = device->GetAudio();
  const std::pair<const char*, Bo_ns::IBOBaseVector*> lists[] = {
      {"output routing Source", audio->GetOutputRoutings()},
      {"output function Source", audio->GetOutputFcts()},
      {"switch insert Source", audio->GetSwitchInserts()}};
  for (const auto& [what, container] : lists)
    for (std::uint32_t i = 0; container && i < container->Size(); ++i) {
      auto* object = dynamic_cast<Mpd_ns::IMPObject*>(container->GetByIndex(i));
      auto* id = object ? dynamic_cast<Mpd_ns::IAudioID*>(
                              object->AsPM()->GetPropertyObject(L"Source"))
                        : nullptr;
      if (!id) continue;
      list.push_back({what, id});
      break;
    }
  return list;
}

bool Accepted(TQRBAudioFrm& frame, Mpd_ns::IAudioID* destination, PVirtualNode node) {
  TASNodeData* data = frame.NodeData(node);
  Mpd_ns::TIDSourceInfo info;
  info.SourceDevice = data->device;
  info.SourceMixer = data->mixer;
  return destination->Accepts(&data->audioID, &info);
}

TEST(ReviewAudioSourceFrame, TheFilterShowsWhatTheDestinationAcceptsAndHideUnlabelledComesAfter) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  p.AddMicInputs(hall);
  Mpd_ns::IFaderCh* channel = p.Channel(hall);
  ASSERT_NE(channel, nullptr);
  Mpd_ns::IBaseDevice* studio = p.Add(L"Studio", 1);
  TQRBAudioFrm frame;
  Mpd_ns::IAudioID* splitting = nullptr;
  std::vector<TDestination> destinations = Destinations(hall, channel);
  // Last: the empty ID of the device that a controller's report gives the frame, which is
  // held by the device, not by a fader channel.
  destinations.push_back({"the device's own ID of a controller's report", nullptr});
  for (TDestination& destination : destinations) {
    if (!destination.id) {
      frame.Setup(Number(studio), nullptr, false, Mpd_ns::EmptyAudioID);
      frame.WndProc(1078, 0, reinterpret_cast<Platform::LParam>(channel->AsMPO()->AsBO()));
      ASSERT_EQ(frame.GetDevice(), Number(hall));
      destination.id = frame.GetDestination();
    } else {
      frame.Setup(Number(hall), nullptr, false, destination.id);
    }
    ASSERT_NE(destination.id, nullptr) << destination.what;
    int shown = 0, hidden = 0, unnamed = 0;
    for (PVirtualNode node : AllNodes(frame)) {
      if (!IsSource(frame, node)) continue;
      const bool accepted = Accepted(frame, destination.id, node);
      EXPECT_EQ(node->Visible, accepted)
          << destination.what << ": " << Platform::ToUtf8(frame.NodeData(node)->text);
      (accepted ? shown : hidden)++;
      if (!frame.NodeData(node)->named) ++unnamed;
    }
    EXPECT_TRUE(frame.Tree()->RootNode()->Children[0]->Visible) << destination.what;
    ExpectCategoriesShowThroughAVisibleChild(frame, destination.what.c_str());
    std::cout << "[ sources ] " << destination.what << ": shown " << shown << ", refused "
              << hidden << ", unnamed " << unnamed << "\n";
    if (shown > 0 && hidden > 0 && !splitting) splitting = destination.id;
  }
  ASSERT_NE(splitting, nullptr) << "a destination of the sample that takes some sources only";

  if (splitting != frame.GetDestination()) frame.Setup(Number(hall), nullptr, false, splitting);
  std::vector<bool> before;
  for (PVirtualNode node : AllNodes(frame)) before.push_back(node->Visible);
  // Hide unlabelled: a source shows when it is accepted and named; the "none" entry stays.
  frame.SetHideUnlabeled(true);
  EXPECT_TRUE(frame.GetHideUnlabeled());
  for (PVirtualNode node : AllNodes(frame)) {
    if (!IsSource(frame, node)) continue;
    EXPECT_EQ(node->Visible, Accepted(frame, splitting, node) && frame.NodeData(node)->named)
        << Platform::ToUtf8(frame.NodeData(node)->text);
  }
  EXPECT_TRUE(frame.Tree()->RootNode()->Children[0]->Visible);
  ExpectCategoriesShowThroughAVisibleChild(frame, "hide unlabelled");
  // Off again: the tree shows what it showed before.
  frame.SetHideUnlabeled(false);
  std::vector<bool> after;
  for (PVirtualNode node : AllNodes(frame)) after.push_back(node->Visible);
  EXPECT_EQ(after, before);
}

TEST(ReviewAudioSourceFrame, TheSelectionFollowsTheDestinationThroughThePhaseBitAndTheLastChoice) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  TQRBAudioFrm frame;
  frame.Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode aio8 = AIO8Node(frame, hall);
  ASSERT_NE(aio8, nullptr);
  frame.Tree()->SetExpanded(aio8, true);
  ASSERT_GE(aio8->Children.size(), 3u);
  PVirtualNode third = aio8->Children[2].get();
  const std::uint32_t value = frame.NodeData(third)->audioID.GetValue();
  ASSERT_EQ(value & Mpd_ns::AUDIOID_PHASE_BIT, 0u);

  // An assigned destination whose phase is turned selects its source.
  Mpd_ns::TAudioID turned(p.app.Project(), value | Mpd_ns::AUDIOID_PHASE_BIT);
  turned.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  frame.Setup(Number(hall), nullptr, false, &turned);
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), third);

  // Nothing selected and an empty destination: the last chosen source is selected again.
  frame.Tree()->SetSelected(third, false);
  ASSERT_EQ(frame.Tree()->GetFirstSelected(), nullptr);
  ASSERT_NE(frame.GetLastSelectedValue(), 0u);
  frame.Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), third);

  // Without "Auto Select" the user's own selection stays.
  PVirtualNode fifth = aio8->Children[4].get();
  frame.Tree()->SelectNode(fifth);
  frame.findChild<QAction*>(QStringLiteral("mnuFollowDestination"))->trigger();
  ASSERT_FALSE(frame.IsFollowDestination());
  frame.Setup(Number(hall), nullptr, false, &turned);
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), fifth);

  // Letting go of the context forgets the last choice too.
  frame.ClearContext();
  EXPECT_EQ(frame.GetLastSelectedValue(), 0u);
  EXPECT_EQ(frame.GetDestination(), Mpd_ns::EmptyAudioID);
  EXPECT_EQ(frame.GetDevice(), Number(hall));
  // A source hidden by the filter is not found.
  Mpd_ns::IFaderCh* channel = p.Channel(hall);
  Mpd_ns::IAudioID* mic = SampleProject::Property(channel, L"MicSource");
  ASSERT_NE(mic, nullptr);
  frame.Setup(Number(hall), nullptr, true, mic);
  PVirtualNode refused = nullptr;
  for (PVirtualNode node : AllNodes(frame))
    if (IsSource(frame, node) && !node->Visible) refused = refused ? refused : node;
  ASSERT_NE(refused, nullptr);
  const std::uint32_t refusedValue = frame.NodeData(refused)->audioID.GetValue();
  PVirtualNode found = frame.FindSourceNode(refusedValue);
  EXPECT_TRUE(found == nullptr || found->Visible) << "a hidden node is not found";
  EXPECT_NE(found, refused);
}

TEST(ReviewAudioSourceFrame, ProjectNoticesMarkRebuildsDropTheDestinationAndAReportRetargets) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  Mpd_ns::IBaseDevice* studio = p.Add(L"Studio", 1);
  Mpd_ns::IFaderCh* hallChannel = p.Channel(hall);
  Mpd_ns::IFaderCh* studioChannel = p.Channel(studio);
  ASSERT_NE(hallChannel, nullptr);
  ASSERT_NE(studioChannel, nullptr);
  Mpd_ns::IAudioID* source = SampleProject::Property(hallChannel, L"Source");
  ASSERT_NE(source, nullptr);
  TQRBAudioFrm frame;
  TQRBAudioLink link;

  // 1076: kinds 0, 6, 7 and 11 mark a rebuild, no other kind does.
  for (Platform::WParam kind = 0; kind <= 12; ++kind) {
    frame.Setup(Number(hall), &link, false, source);
    ASSERT_FALSE(frame.IsRebuildPending());
    frame.WndProc(1076, kind, 0);
    const bool marks = kind == 0 || kind == 6 || kind == 7 || kind == 11;
    EXPECT_EQ(frame.IsRebuildPending(), marks) << "wParam " << kind;
    EXPECT_EQ(frame.GetDestination(), source) << "wParam " << kind;
  }
  // The project's own notices reach the frame through the application; a frame that has gone
  // hears none of them any more.
  frame.Setup(Number(hall), &link, false, source);
  Mpd_ns::ProjectChangeNotification(p.app.Project(), 7, nullptr);
  EXPECT_TRUE(frame.IsRebuildPending()) << "dispatched 1076";
  {
    TQRBAudioFrm gone;
    gone.Setup(Number(hall), nullptr, false, source);
  }
  Mpd_ns::ProjectChangeNotification(p.app.Project(), 0, nullptr);
  Mpd_ns::ProjectChangeNotification(
      p.app.Project(), 5, static_cast<Mpd_ns::IAudioID*>(Mpd_ns::EmptyAudioID));
  frame.Setup(Number(hall), &link, false, source);
  // 5 drops the destination only when it names it.
  Mpd_ns::TAudioID other(p.app.Project(), 0u);
  frame.WndProc(1076, 5, reinterpret_cast<Platform::LParam>(static_cast<Mpd_ns::IAudioID*>(&other)));
  EXPECT_EQ(frame.GetDestination(), source);
  frame.WndProc(1076, 5, reinterpret_cast<Platform::LParam>(source));
  EXPECT_EQ(frame.GetDestination(), Mpd_ns::EmptyAudioID);

  // 1078: an object of another device re-targets the frame at an empty ID of that device,
  // without drop source; a later report replaces that ID.
  frame.Setup(Number(hall), &link, false, source);
  frame.WndProc(1078, 0, reinterpret_cast<Platform::LParam>(studioChannel->AsMPO()->AsBO()));
  EXPECT_EQ(frame.GetDevice(), Number(studio));
  Mpd_ns::IAudioID* retarget = frame.GetDestination();
  ASSERT_NE(retarget, nullptr);
  ASSERT_NE(retarget, Mpd_ns::EmptyAudioID);
  EXPECT_FALSE(retarget->IsAssigned());
  EXPECT_EQ(retarget->AsRegisteredValue()->GetOwner(), studio->AsMPO()->AsBO());
  EXPECT_TRUE(frame.GetDropSource().IsNull());
  EXPECT_EQ(frame.GetCaption().toStdWString(), L"Audio - Studio");
  // An object of the current device, or none, changes nothing.
  frame.WndProc(1078, 0, reinterpret_cast<Platform::LParam>(studioChannel->AsMPO()->AsBO()));
  EXPECT_EQ(frame.GetDestination(), retarget);
  frame.WndProc(1078, 0, 0);
  EXPECT_EQ(frame.GetDevice(), Number(studio));
  EXPECT_EQ(frame.GetDestination(), retarget);
  frame.WndProc(1078, 0, reinterpret_cast<Platform::LParam>(hallChannel->AsMPO()->AsBO()));
  EXPECT_EQ(frame.GetDevice(), Number(hall));
  ASSERT_NE(frame.GetDestination(), Mpd_ns::EmptyAudioID);
  EXPECT_FALSE(frame.GetDestination()->IsAssigned());
  EXPECT_EQ(frame.GetDestination()->AsRegisteredValue()->GetOwner(), hall->AsMPO()->AsBO());
  EXPECT_EQ(frame.Tree()->RootNode()->Children.size(), 16u);
}

TEST(ReviewAudioSourceFrame, AssignAndDoubleClickHandOverAndMoveOnWithinTheSourcesOnly) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  Mpd_ns::IBaseDevice* studio = p.Add(L"Studio", 1);
  Mpd_ns::IFaderCh* channel = p.Channel(hall);
  ASSERT_NE(channel, nullptr);
  TQRBAudioLink link;
  int ids = 0;
  link.OnIDChange = [&](TQRBAudioLink*) { ++ids; };
  link.SetAudioID(SampleProject::Property(channel, L"Source"));
  TQRBAudioFrm frame;
  frame.resize(300, 600);
  frame.show();
  frame.AutoSelectNext = true;
  frame.Setup(Number(hall), &link, false, Mpd_ns::EmptyAudioID);
  auto* assign = frame.findChild<QPushButton*>(QStringLiteral("Assign"));
  ASSERT_NE(assign, nullptr);
  PVirtualNode aio8 = AIO8Node(frame, hall);
  ASSERT_NE(aio8, nullptr);
  frame.Tree()->SetExpanded(aio8, true);
  ASSERT_EQ(aio8->Children.size(), 8u);

  // The first input: handed over, the selection goes to the second.
  PVirtualNode first = aio8->Children[0].get();
  frame.Tree()->SelectNode(first);
  EXPECT_TRUE(assign->isEnabled());
  assign->click();
  EXPECT_EQ(ids, 1);
  ASSERT_NE(link.GetPendingID(), nullptr);
  EXPECT_EQ(link.GetPendingID()->GetValue(), frame.NodeData(first)->audioID.GetValue());
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), aio8->Children[1].get());
  // The last input: what follows it is no source, so the selection stays.
  PVirtualNode last = aio8->Children[7].get();
  frame.Tree()->SelectNode(last);
  frame.AssignClick();
  EXPECT_EQ(ids, 2);
  EXPECT_EQ(link.GetPendingID()->GetValue(), frame.NodeData(last)->audioID.GetValue());
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), last);

  // A double click on a source assigns it; one on a unit or below the rows does nothing.
  PVirtualNode third = aio8->Children[2].get();
  frame.Tree()->ScrollIntoView(third, true);
  QApplication::processEvents();
  const QRect rect = frame.Tree()->visualRect(frame.Tree()->IndexOf(third));
  ASSERT_TRUE(rect.isValid());
  frame.Tree()->SelectNode(third);
  frame.VST_AudioFrmDblClick(rect.center());
  EXPECT_EQ(ids, 3);
  EXPECT_EQ(link.GetPendingID()->GetValue(), frame.NodeData(third)->audioID.GetValue());
  frame.Tree()->SelectNode(aio8);
  EXPECT_FALSE(assign->isEnabled()) << "a unit is no source";
  const QRect unitRect = frame.Tree()->visualRect(frame.Tree()->IndexOf(aio8));
  frame.VST_AudioFrmDblClick(unitRect.center());
  EXPECT_EQ(ids, 3);

  // A field whose ID refuses the source gets nothing, and the selection stays where it was.
  TQRBAudioFrm probe;
  probe.Setup(Number(studio), nullptr, false, Mpd_ns::EmptyAudioID);
  probe.WndProc(1078, 0, reinterpret_cast<Platform::LParam>(channel->AsMPO()->AsBO()));
  Mpd_ns::IAudioID* picky = probe.GetDestination();
  ASSERT_NE(picky, Mpd_ns::EmptyAudioID);
  link.SetAudioID(picky);
  frame.Setup(Number(hall), &link, false, Mpd_ns::EmptyAudioID);
  PVirtualNode refused = nullptr;
  for (PVirtualNode node : AllNodes(frame)) {
    if (!IsSource(frame, node) || node->Index + 1 >= static_cast<int>(node->Parent->Children.size()))
      continue;
    if (!picky->IsAcceptedFrom(&frame.NodeData(node)->audioID)) {
      refused = node;
      break;
    }
  }
  ASSERT_NE(refused, nullptr);
  frame.Tree()->SelectNode(refused);
  frame.AssignClick();
  EXPECT_EQ(ids, 3);
  EXPECT_EQ(link.GetPendingID(), nullptr);
  EXPECT_EQ(frame.Tree()->GetFirstSelected(), refused) << "a refused drop moves nothing on";
}

// The units under "Inputs" by name.
std::vector<std::wstring> InputUnits(TQRBAudioFrm& frame) {
  PVirtualNode inputs = Child(frame, nullptr, L"Inputs");
  return inputs ? Texts(frame, inputs) : std::vector<std::wstring>();
}

// The undo runs on the manager alone, without the program's notices: the frame hears of the
// rollback itself.
TEST(ReviewAudioSourceFrame, AShownTreeFollowsAUnitDeletedAndBroughtBackByUndo) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  Bo_ns::TUndoManager* undo = p.app.Undo();
  ASSERT_NE(undo, nullptr);
  TQRBAudioFrm frame;
  frame.resize(300, 600);
  frame.show();
  frame.Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode aio8 = AIO8Node(frame, hall);
  ASSERT_NE(aio8, nullptr);
  frame.Tree()->SetExpanded(aio8, true);
  const std::wstring name = frame.NodeData(aio8)->text;
  const std::vector<std::wstring> before = InputUnits(frame);
  QApplication::processEvents();

  undo->BeginEdit();
  ASSERT_TRUE(hall->DeleteIOUnit(10));
  undo->EndEdit(L"Delete unit");
  QApplication::processEvents();
  EXPECT_FALSE(frame.grab().isNull());
  frame.Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  std::vector<std::wstring> units = InputUnits(frame);
  EXPECT_EQ(units.size(), hall->GetIOUnits()->Size());
  EXPECT_EQ(std::count(units.begin(), units.end(), name), 0) << "the deleted unit is gone";

  const int builds = frame.GetRebuildCount();
  undo->Undo();
  QApplication::processEvents();
  ASSERT_NE(hall->GetIOUnit(10), nullptr);
  EXPECT_TRUE(frame.IsRebuildPending() || frame.GetRebuildCount() > builds)
      << "the undone deletion reaches the shown tree";
  frame.Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  EXPECT_EQ(InputUnits(frame), before);
  // A forced set-up lists it: the model has it back, the tree was not told.
  frame.Setup(Number(hall), nullptr, true, Mpd_ns::EmptyAudioID);
  EXPECT_EQ(InputUnits(frame), before) << "forced";
  aio8 = AIO8Node(frame, hall);
  ASSERT_NE(aio8, nullptr);
  frame.Tree()->SetExpanded(aio8, true);
  EXPECT_EQ(aio8->Children.size(), 8u);
}

TEST(ReviewAudioSourceLink, ShowsTheEmptyAnAssignedAndAVanishedIDAndItsOptionsAfterTheID) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  TQRBAudioFrm frame;
  frame.Setup(Number(hall), nullptr, false, Mpd_ns::EmptyAudioID);
  PVirtualNode aio8 = AIO8Node(frame, hall);
  ASSERT_NE(aio8, nullptr);
  frame.Tree()->SetExpanded(aio8, true);
  ASSERT_FALSE(aio8->Children.empty());
  Mpd_ns::TAudioID input(p.app.Project(), frame.NodeData(aio8->Children[0].get())->audioID.GetValue());
  input.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  ASSERT_NE(input.GetProvider(), nullptr);

  TQRBAudioLink link;
  EXPECT_EQ(link.text(), QStringLiteral("(not assigned)"));
  EXPECT_TRUE(link.isReadOnly());
  const std::uint32_t face = ColorOf(QApplication::palette().color(QPalette::Button));
  const std::wstring unassigned = Mpd_ns::EmptyAudioID->GetName(0, 1, 0, 0);

  link.SetShowPair(true);
  link.SetNameOption(true);
  link.SetAudioID(nullptr);
  EXPECT_EQ(link.text().toStdWString(), unassigned);
  EXPECT_TRUE(link.isReadOnly());
  EXPECT_EQ(link.GetColor(), face);
  EXPECT_FALSE(link.GetShowPair());
  EXPECT_FALSE(link.GetNameOption());
  // Show pair with the empty ID still shows "unassigned".
  link.SetShowPair(true);
  EXPECT_EQ(link.text().toStdWString(), unassigned);

  link.SetAudioID(&input);
  EXPECT_FALSE(link.GetShowPair());
  EXPECT_EQ(link.text().toStdWString(), input.GetName(0, 1, 0, 0));
  link.SetNameOption(true);
  EXPECT_EQ(link.text().toStdWString(), input.GetName(0, 1, 1, 0));
  link.SetShowPair(true);
  EXPECT_EQ(link.text().toStdWString(), input.GetPairText(0, 1, 0));
  link.SetShowPair(false);
  link.SetNameOption(false);

  // The same signal on a device the project does not have: no provider answers for it; the
  // field shows "unassigned" and leaves the ID as it is.
  const std::uint32_t value = (input.GetValue() & 0x00FFFFFFu) | (99u << 24);
  Mpd_ns::TAudioID gone(p.app.Project(), value);
  gone.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  ASSERT_EQ(gone.GetProvider(), nullptr) << "no device 99";
  link.SetAudioID(&gone);
  EXPECT_EQ(link.text().toStdWString(), unassigned);
  EXPECT_EQ(link.GetAudioID(), &gone);
  EXPECT_EQ(gone.GetValue(), value);
}

TEST(ReviewAudioSourceLink, TakesASingleAcceptedAudioIDFromTheFramesDragAndReRegistersWithIt) {
  SampleProject p;
  Mpd_ns::IBaseDevice* hall = p.Add(L"Hall", 1);
  p.AddMicInputs(hall);
  Mpd_ns::IFaderCh* channel = p.Channel(hall);
  ASSERT_NE(channel, nullptr);
  // The field shows an ID held by the device itself (as a controller's report gives a frame),
  // which refuses the sources that only a fader channel takes.
  Mpd_ns::IBaseDevice* studio = p.Add(L"Studio", 1);
  TQRBAudioFrm probe;
  probe.Setup(Number(studio), nullptr, false, Mpd_ns::EmptyAudioID);
  probe.WndProc(1078, 0, reinterpret_cast<Platform::LParam>(channel->AsMPO()->AsBO()));
  Mpd_ns::IAudioID* mic = probe.GetDestination();
  ASSERT_NE(mic, Mpd_ns::EmptyAudioID);
  TQRBAudioLink link;
  int ids = 0, texts = 0;
  link.OnIDChange = [&](TQRBAudioLink* sender) {
    EXPECT_EQ(sender, &link);
    ++ids;
  };
  link.OnTextChange = [&](TQRBAudioLink*) { ++texts; };
  link.SetAudioID(mic);
  TQRBAudioFrm frame;
  frame.Setup(Number(hall), &link, false, Mpd_ns::EmptyAudioID);
  EXPECT_EQ(link.GetSourceFrame(), &frame);
  EXPECT_EQ(frame.GetDropSource().control, &link);

  // Every source of the tree, dragged: taken exactly when the shown ID accepts it.
  Qrbobjedit::TQRBEditCtrlDragObject* drag = frame.GetDragObject();
  PVirtualNode accepted = nullptr, refused = nullptr;
  for (PVirtualNode node : AllNodes(frame)) {
    if (!IsSource(frame, node)) continue;
    frame.Tree()->SelectNode(node);
    ASSERT_TRUE(frame.VST_AudioFrmStartDrag());
    ASSERT_EQ(drag->SrcObjects().Count(), 1u);
    auto* carried =
        dynamic_cast<Mpd_ns::IAudioID*>(drag->SrcObjects().GetItemConst(0).TryGetEditObject());
    ASSERT_NE(carried, nullptr);
    const bool takes = mic->IsAcceptedFrom(carried);
    EXPECT_EQ(link.DragOverHandler(&frame, drag), takes) << Platform::ToUtf8(frame.NodeData(node)->text);
    (takes ? accepted : refused) = node;
    frame.DoEndDrag();
  }
  ASSERT_NE(accepted, nullptr);
  ASSERT_NE(refused, nullptr) << "the destination refuses some of the sample's sources";

  // Something else than one audio ID is refused and its drop ignored.
  Qrbobjedit::TQRBEditCtrlDragObject foreign(nullptr, nullptr);
  foreign.AddSrcObject(channel->AsMPO()->AsEO(), false, nullptr);
  EXPECT_FALSE(link.DragOverHandler(nullptr, &foreign));
  link.DragDropHandler(nullptr, &foreign);
  EXPECT_EQ(ids, 0);
  EXPECT_EQ(texts, 0);
  EXPECT_EQ(link.GetPendingID(), nullptr);

  // An accepted source dropped: pending, both notices, its text.
  frame.Tree()->SelectNode(accepted);
  ASSERT_TRUE(frame.VST_AudioFrmStartDrag());
  link.DragDropHandler(&frame, drag);
  frame.DoEndDrag();
  EXPECT_EQ(ids, 1);
  EXPECT_EQ(texts, 1);
  ASSERT_NE(link.GetPendingID(), nullptr);
  EXPECT_EQ(link.GetPendingID()->GetValue(), frame.NodeData(accepted)->audioID.GetValue());
  EXPECT_EQ(link.text().toStdWString(), link.GetPendingID()->GetName(0, 1, 0, 0));

  // Without notice, the same value changes nothing, yet the field is the frame's drop source again.
  link.SetAudioID(mic);
  frame.SetDropSource(nullptr);
  ASSERT_TRUE(frame.GetDropSource().IsNull());
  const QString shown = link.text();
  Mpd_ns::TAudioID same(p.app.Project(), mic->GetValue());
  same.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  link.AssignAudioID(&same, false);
  EXPECT_EQ(ids, 1);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(link.GetPendingID(), nullptr);
  EXPECT_EQ(link.text(), shown);
  EXPECT_EQ(frame.GetDropSource().control, &link);
}

TEST(ReviewAudioSourceLink, StreamNameKeysMarkTheEditCommitOnlyAnEditAndPassTheFilter) {
  QrbTest::RunningApp app;
  Mpd_ns::TStreamNameID stream(nullptr, nullptr);
  stream.SetText(L"Mic 1");
  ASSERT_EQ(stream.GetText(), L"Mic 1");
  TQRBAudioLink link;
  int texts = 0;
  link.OnTextChange = [&](TQRBAudioLink*) { ++texts; };
  link.SetAudioID(&stream);
  const std::uint32_t window = ColorOf(QApplication::palette().color(QPalette::Base));
  EXPECT_FALSE(link.isReadOnly());
  EXPECT_EQ(link.GetColor(), window);
  EXPECT_EQ(link.text(), QStringLiteral("Mic 1"));

  // Enter on an unchanged name is swallowed and commits nothing.
  EXPECT_FALSE(link.KeyPressHandler(13));
  EXPECT_EQ(texts, 0);
  EXPECT_FALSE(link.IsEdited());
  // 8, 27 and 46 pass and mark the text edited; Enter then commits it once.
  for (wchar_t key : {wchar_t(8), wchar_t(27), wchar_t(46)}) {
    link.EnterHandler();
    ASSERT_FALSE(link.IsEdited());
    ASSERT_EQ(link.GetColor(), window);
    EXPECT_TRUE(link.KeyPressHandler(key)) << int(key);
    EXPECT_TRUE(link.IsEdited()) << int(key);
    EXPECT_EQ(link.GetColor(), QRBSourceFrames::kEditedColor) << int(key);
    const int before = texts;
    EXPECT_FALSE(link.KeyPressHandler(13)) << int(key);
    EXPECT_EQ(texts, before + 1) << int(key);
    EXPECT_FALSE(link.IsEdited()) << int(key);
    EXPECT_EQ(link.GetColor(), window) << int(key);
  }
  // Characters go through the name's filter; a refused one is swallowed and edits nothing.
  const Bo_ns::TCharFilter* filter = stream.GetCharFilter();
  for (wchar_t character : {L'A', L'7', L'#', L'\u00E9', wchar_t(1), L'\u2603'}) {
    link.EnterHandler();
    const bool valid = !filter || filter->IsValidChar(character, Bo_ns::CF_PURPOSE_TYPING);
    EXPECT_EQ(link.KeyPressHandler(character), valid) << int(character);
    EXPECT_EQ(link.IsEdited(), valid) << int(character);
  }
  std::cout << "[ filter ] " << (filter ? Platform::ToUtf8(filter->GetName()) : "none") << "\n";
  // The Delete key marks the name edited; leaving commits it, leaving again does not.
  link.EnterHandler();
  link.KeyDownHandler(Qt::Key_Delete);
  EXPECT_TRUE(link.IsEdited()) << "Qt::Key_Delete";
  const int before = texts;
  link.ExitHandler();
  EXPECT_EQ(texts, before + 1);
  link.ExitHandler();
  EXPECT_EQ(texts, before + 1);
  // An ordinary ID makes the field read-only again.
  link.SetAudioID(nullptr);
  EXPECT_TRUE(link.isReadOnly());
  EXPECT_FALSE(link.IsStreamName());
  EXPECT_EQ(link.GetColor(), ColorOf(QApplication::palette().color(QPalette::Button)));
}

}  // namespace ReviewAudioSourceCase

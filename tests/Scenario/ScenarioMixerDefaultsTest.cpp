// A new mixer's defaults, its buses, clean feeds and user restrictions, and a mixer's removal on
// a real network device end to end: a second mixer comes with its label, buses and plug-ins, a
// bus and a clean feed are added and a bus deleted, restrictions are entered, a third mixer with
// a console, channels and faders is deleted whole, each edit undoing to the byte-equal project;
// the project is saved and opened again in every format with the same mixers, and the log stays
// free of errors. The middle of three populated mixers goes too, its faders' layers with it,
// and the last one's members, renumbered, keep their layers and channels.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// Takes the project's first net device. No project, or an object there that is no IBaseDevice,
// gives null, which DefaultsRecord and MembersRecord turn into a marker text. The edits below use
// the result unchecked, so each test first asserts that AddNetDevice gave it a device.
IBaseDevice* DefaultsDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The lookup goes by mixer number, not by name: number 1 is "Mixer 2" when it is new. The numbers
// close up after a removal, so once the middle of three mixers is gone, number 1 finds "Mixer 3"
// and number 2 gives null.
TVirtualMixer* DefaultsMixer(IMPProject* project, std::uint8_t number) {
  IBaseDevice* device = DefaultsDevice(project);
  return device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(number)) : nullptr;
}

// One line per mixer: its label, number, buses (type, number, format), clean feeds, masks,
// plug-ins and members. Without block IDs the bus IDs are left out.
std::wstring DefaultsRecord(IMPProject* project, bool blockIDs = true) {
  IBaseDevice* device = DefaultsDevice(project);
  if (!device) return L"<no device>";
  std::wstring text;
  TMPObjectVec* mixers = device->GetVirtualMixers();
  // The lines follow the order of the device's mixer list, so two records are equal only when the
  // mixers also come in the same order.
  for (std::uint32_t i = 0; i < mixers->Size(); ++i) {
    auto* mixer = dynamic_cast<TVirtualMixer*>(mixers->GetByIndex(i));
    if (!mixer) continue;
    text += L"mixer '" + mixer->GetName() + L"'";
    // The number goes with the IDs: a form without block IDs is compared by names, buses and
    // counts alone.
    if (blockIDs) text += Platform::FormatW(L" number %u", mixer->GetMixerNumber());
    IMPRedirector* buses = mixer->GetSumBuses();
    for (std::int32_t b = 0; b < buses->GetCount(); ++b) {
      auto* bus = dynamic_cast<ISumBus*>(buses->GetAt(b));
      if (!bus) continue;
      // Type, number and format print as bare numbers. The aux bus made mono below reads "bus(1 0
      // 0 id 5)": type 1, number 0, format 0, and the device-wide ID 5.
      text += Platform::FormatW(L" bus(%d %u %u", bus->GetBusType(),
                                bus->AsMPO()->AsPM()->GetPropertyUInt32(L"BusNumber"),
                                bus->GetBusFormat());
      if (blockIDs) text += Platform::FormatW(L" id %u", bus->AsMPO()->AsBO()->GetID());
      text += L")";
    }
    text += Platform::FormatW(L" feeds %d surround %u masks", mixer->GetCleanFeeds()->GetCount(),
                              mixer->CountSurroundBuses());
    // Each mask prints as four hex digits, so one restriction shows as one bit: bit 3 gives 0008
    // and bit 15 gives 8000.
    for (std::uint32_t m = 0; m < mixer->GetUserRestrictions()->Size(); ++m)
      text += Platform::FormatW(L" %04X", (*mixer->GetUserRestrictions())[m]);
    // The members appear only as counts here, and the newline closes the mixer's line. Checks can
    // therefore match the end of one mixer's line together with the start of the next.
    text += Platform::FormatW(L" plugins %u automix %u channels %d faders %d consoles %d\n",
                              mixer->GetDSPPluginDefaults()->Size(),
                              mixer->GetAutomixGroups()->Size(),
                              mixer->GetFaderChannels()->GetCount(), mixer->GetFaders()->GetCount(),
                              mixer->GetConsoleNets()->GetCount());
  }
  return text;
}

}  // namespace

// The edits build on one another in order: mixer number 1 must exist before its buses, feed and
// restrictions, and mixer number 2 must be filled before it is removed. Each lambda returns false
// as soon as a step fails, which fails its edit's expectation.
TEST(ScenarioMixerDefaults, ANewMixersDefaultsBusesRestrictionsAndAMixersRemovalSurviveAndUndo) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // A fatal check, because the edits below call methods on their mixers mostly without testing for
  // null.
  ASSERT_NE(DefaultsMixer(build.Project(), 0), nullptr) << "the device has no real mixer";

  EXPECT_TRUE(build.Edit(L"Add a second mixer with its defaults", [&] {
    // Mixer numbers count from 0 and the labels from 1, so the second mixer has number 1 and the
    // name "Mixer 2". Its three buses are the defaults that the next edits add to and delete from.
    auto* mixer = dynamic_cast<TVirtualMixer*>(DefaultsDevice(build.Project())->AddVirtualMixer());
    return mixer && mixer->GetMixerNumber() == 1 && mixer->GetName() == L"Mixer 2" &&
           mixer->GetSumBuses()->GetCount() == 3;
  }));
  EXPECT_TRUE(build.Edit(L"A mono aux bus for \"Mixer 2\"", [&] {
    // A new bus gets its type and then its format. The default buses show format 1 in the record
    // and this one is set to 0, which tells it apart from them.
    ISumBus* bus = DefaultsMixer(build.Project(), 1)->InsertBus();
    return bus && bus->SetBusType(SUMBUS_TYPE_AUX) && bus->SetBusFormat(0);
  }));
  EXPECT_TRUE(build.Edit(L"The PFL bus of \"Mixer 2\" goes", [&] {
    // Bus IDs are the device's: the mixer's first bus is its PFL bus.
    TVirtualMixer* mixer = DefaultsMixer(build.Project(), 1);
    // Position 0 is only good for finding the bus within this mixer. DeleteBus is given the bus's
    // own ID, since ID 0 in this device belongs to the first mixer's first bus.
    Bo_ns::IQRBEditObject* pfl = mixer->GetSumBuses()->GetAt(0);
    auto* bus = pfl ? dynamic_cast<ISumBus*>(pfl) : nullptr;
    return bus && bus->GetBusType() == SUMBUS_TYPE_PFL &&
           mixer->DeleteBus(bus->AsMPO()->AsBO()->GetID(), 2);
  }));
  EXPECT_TRUE(build.Edit(L"A channel with its clean feed for \"Mixer 2\"", [&] {
    TVirtualMixer* mixer = DefaultsMixer(build.Project(), 1);
    // The channel has to be there before the clean feed, which is made for it. It is also the one
    // channel that the record of "Mixer 2" counts later.
    IFaderCh* channel = mixer->InsertFaderChannel(-1);
    return channel && mixer->InsertCleanFeed(1, channel) != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"Restrictions of \"Mixer 2\"", [&] {
    TVirtualMixer* mixer = DefaultsMixer(build.Project(), 1);
    // Masks 0 and 1 are both set below, so a mixer with fewer than two masks fails the edit here.
    if (mixer->GetUserRestrictions()->Size() < 2) return false;
    std::int32_t group = 3;
    std::int32_t anyone = 15;
    // A new mixer's masks are 0000 and 8000. Setting bit 3 in mask 0 gives 0008, and clearing bit
    // 15 in mask 1 gives 0000, which is the "masks 0008 0000" expected later. Each call must
    // return 1.
    return mixer->SetRestriction(0, group, true) == 1 &&
           mixer->SetRestriction(1, anyone, false) == 1 && mixer->IsRestricted(0xFFFF, group);
  }));
  EXPECT_TRUE(build.Edit(L"A third mixer", [&] {
    return DefaultsDevice(build.Project())->AddVirtualMixer() != nullptr;
  }));
  // This edit and the next two give the third mixer a console, two channels, four faders and a
  // clean feed, so that its removal has members of several kinds to take along.
  EXPECT_TRUE(build.Edit(L"A console of the third mixer", [&] {
    return DefaultsMixer(build.Project(), 2)->InsertConsole() != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"Channels and faders of the third mixer", [&] {
    TVirtualMixer* mixer = DefaultsMixer(build.Project(), 2);
    return mixer->InsertFaderChannel(-1) && mixer->InsertFaderChannel(-1) && mixer->InsertFaders(4);
  }));
  // Unlike the feed of "Mixer 2", this one is made without a channel, so the removal cannot reach
  // it by way of a channel and has to find it by its mixer.
  EXPECT_TRUE(build.Edit(L"A free clean feed of the third mixer", [&] {
    return DefaultsMixer(build.Project(), 2)->InsertCleanFeed(0, nullptr) != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"The third mixer goes with its members", [&] {
    IBaseDevice* device = DefaultsDevice(build.Project());
    TMPObjectVec* mixers = device->GetVirtualMixers();
    TVirtualMixer* mixer = DefaultsMixer(build.Project(), 2);
    if (!mixer) return false;
    // The mixer is deleted straight from the list, so the edit itself saves the list for the undo.
    // The save comes first, while the mixer is still in the list; the undo has to bring it back.
    build.Project()->GetUndoManager()->SaveObject(mixers, L"Delete VMixer", L"", L"");
    mixers->DeleteObject(mixer->AsBO());
    IAudio* audio = device->GetAudio();
    // Channels, faders, buses and clean feeds sit in lists of the device and carry their mixer's
    // number. The third mixer was the last, so no other mixer moves down to number 2, and a child
    // still showing 2 would be a leftover of the deleted one.
    for (Bo_ns::IBOBaseVector* list : {audio->GetFaderChannels(), audio->GetFaders(),
                                       audio->GetPgmBuses(), audio->GetCleanFeeds()})
      for (std::uint32_t i = 0; i < list->Size(); ++i)
        if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(list->GetByIndex(i));
            child && child->GetMixerNumber() == 2)
          return false;
    return mixers->Size() == 2;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = DefaultsRecord(project);
  // The first mixer has its defaults too; the device numbers the buses of both.
  EXPECT_NE(record.find(L"mixer 'Mixer 1' number 0 bus(2 0 1 id 0) bus(0 0 1 id 1) "
                        L"bus(0 1 1 id 2) feeds 0 surround 0 masks 0000 8000 plugins 6 automix 3 "
                        L"channels 0 faders 0 consoles 0"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // The three buses left in "Mixer 2" have the IDs 3 to 5, directly after the first mixer's 0 to
  // 2, so the deleted PFL bus leaves no gap. Bus numbers count within a type: 0 and 1 for the two
  // of type 0, and 0 again for the aux bus.
  EXPECT_NE(record.find(L"mixer 'Mixer 2' number 1 bus(0 0 1 id 3) bus(0 1 1 id 4) "
                        L"bus(1 0 0 id 5) feeds 1 surround 0 masks 0008 0000 plugins 6 automix 3"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // The first mixer has no channels, so of the two mixers left only "Mixer 2" can supply this
  // text.
  EXPECT_NE(record.find(L"channels 1 faders 0 consoles 0"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"Mixer 3"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // The record is taken again from each opened project, and blockIDs decides whether numbers and
  // bus IDs take part in the comparison.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "MixerDefaults",
                                    [](IMPProject* opened, bool blockIDs) {
                                      return DefaultsRecord(opened, blockIDs);
                                    });
  // The log is read last, so that it also covers the saving and opening just above.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

namespace {

// One line per bus of each device: the device, the bus and whether the mixer its "MixerID"
// names is a mixer of the bus's own device.
std::wstring BusMixersRecord(IMPProject* project) {
  std::wstring text;
  // Without a project the list stays null, the loop condition stops at once and the record is
  // empty.
  TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  for (std::uint32_t d = 0; devices && d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    // This is the device's list, so it holds the buses of all its mixers and not just those of the
    // first.
    Bo_ns::IBOBaseVector* buses = device ? device->GetAudio()->GetPgmBuses() : nullptr;
    for (std::uint32_t b = 0; buses && b < buses->Size(); ++b) {
      auto* bus = dynamic_cast<ISumBus*>(buses->GetByIndex(b));
      if (!bus) continue;
      auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(
          bus->AsMPO()->AsPM()->GetPropertyObject(L"MixerID", false));
      // The reference holds an ID and the provider is what that ID leads to. Following it to its
      // owner shows which mixer the bus really reaches, which the ID alone cannot tell when two
      // devices both have a mixer 0.
      Bo_ns::IItemIDProvider* provider = reference ? reference->GetProvider(nullptr) : nullptr;
      auto* mixer = provider ? dynamic_cast<IMPObject*>(provider->GetOwner()) : nullptr;
      // "none" covers a missing reference, one that leads nowhere and an owner that is no
      // IMPObject. Devices are compared by pointer, so a mixer with the right number in the wrong
      // device still shows as "another device".
      const wchar_t* where = !mixer                          ? L"none"
                             : mixer->GetDevice() == device ? L"own device"
                                                             : L"another device";
      // The 99 marks a bus without a "MixerID" reference, so that it does not read like mixer 0.
      text += Platform::FormatW(L"device %u bus %u mixer %u %s\n", d, b,
                                reference ? reference->GetID() : 99u, where);
    }
  }
  return text;
}

}  // namespace

// Two devices are needed here: both have a mixer 0, so a bus of the second device that found the
// first device's mixer would carry the same ID and differ only in the device reached.
TEST(ScenarioMixerDefaults, ABusOfTheFirstMixerNamesItsOwnDevicesMixerAfterTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  for (std::uint32_t d = 0; d < 2; ++d) {
    const std::wstring caption = Platform::FormatW(L"A bus of the first mixer of device %u", d);
    EXPECT_TRUE(build.Edit(caption.c_str(), [&] {
      auto* device = dynamic_cast<IBaseDevice*>(build.Project()->GetNetDevices()->GetByIndex(d));
      auto* mixer = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
      return mixer && mixer->InsertBus() != nullptr;
    }));
  }
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = BusMixersRecord(project);
  // This has to come before the two negative checks: an empty record, or one without the second
  // device, would pass them without showing anything.
  EXPECT_NE(record.find(L"device 1 bus"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"another device"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"none"), std::wstring::npos) << Platform::ToUtf8(record);
  // The opened project's buses still name their own device's mixer, and none is cleared.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "BusMixers", [](IMPProject* opened, bool) {
    // The record prints positions and mixer IDs whether or not the form carries block IDs, so the
    // references have to read the same in every form.
    return BusMixersRecord(opened);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

namespace {

// The first mixer of each device with its default buses, combined logics and plug-ins, and
// whatever the validation finds on a bus.
std::wstring FirstMixersRecord(IMPProject* project, bool) {
  std::wstring text;
  TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  for (std::uint32_t d = 0; devices && d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    auto* mixer = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
    // A device without a first mixer gets no line, so its absence shows up as missing text in the
    // test's search.
    if (!mixer) continue;
    text += Platform::FormatW(L"device %u mixer '%s' core %u", d, mixer->GetName().c_str(),
                              device->GetCoreTypeNumber());
    IMPRedirector* buses = mixer->GetSumBuses();
    for (std::int32_t b = 0; b < buses->GetCount(); ++b)
      if (auto* bus = dynamic_cast<ISumBus*>(buses->GetAt(b)))
        text += Platform::FormatW(L" bus(%d %u %u)", bus->GetBusType(),
                                  bus->AsMPO()->AsPM()->GetPropertyUInt32(L"BusNumber"),
                                  bus->GetBusFormat());
    text += Platform::FormatW(L" logics %u plugins %u\n", mixer->GetCombinedLogics()->Size(),
                              mixer->GetDSPPluginDefaults()->Size());
  }
  // A project read outside the program's manager misses the program's palettes: only the
  // findings on buses count here.
  for (const std::wstring& line : QrbTest::ValidationFindings(project->AsMPO()->AsBO()))
    if (line.find(L"BUS") != std::wstring::npos) text += L"invalid: " + line + L"\n";
  return text;
}

}  // namespace

TEST(ScenarioMixerDefaults, ANewDevicesFirstMixerHasItsDefaultBusesInEveryFormat) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // A device of the first carried base configuration: its mixer was made on the core it
  // carries.
  ASSERT_NE(manager->AddDevice(8, nullptr, Bo_ns::TBlockFilterProgress{}), nullptr);
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = FirstMixersRecord(project, true);
  for (std::uint32_t d = 0; d < 2; ++d) {
    const std::wstring device = Platform::FormatW(L"device %u mixer 'Mixer 1' core ", d);
    // The search text stops before the core's number, which may differ from device to device. Only
    // the value 0 is ruled out, further down.
    const std::size_t at = record.find(device);
    ASSERT_NE(at, std::wstring::npos) << Platform::ToUtf8(record);
    EXPECT_NE(record.find(L"bus(2 0 1) bus(0 0 1) bus(0 1 1) logics 8 plugins 6\n", at),
              std::wstring::npos)
        << Platform::ToUtf8(record);
    EXPECT_EQ(record.find(Platform::FormatW(L"device %u mixer 'Mixer 1' core 0 ", d)),
              std::wstring::npos)
        << "device " << d << " has no core: " << Platform::ToUtf8(record);
  }
  // FirstMixersRecord writes "invalid" only for findings that mention a bus, so this check says
  // nothing about findings of other kinds.
  EXPECT_EQ(record.find(L"invalid"), std::wstring::npos) << Platform::ToUtf8(record);
  app.ExpectTheSameInEveryBlockFormat(project, FirstMixersRecord);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "FirstMixers", FirstMixersRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

namespace {

// One line per fader channel and fader of the device: its mixer, and with block IDs its ID and
// name, and for a fader each layer's channel with the channel's mixer and name. Without block IDs
// (the JSON form numbers its channels anew) only the mixers and the layer counts are compared.
// A project read outside a manager has no layer bound to its channel: without the look-up only
// each layer's channel ID is shown.
std::wstring MembersRecord(IMPProject* project, bool blockIDs, bool lookUpChannels = true) {
  IBaseDevice* device = DefaultsDevice(project);
  if (!device) return L"<no device>";
  std::wstring text;
  IAudio* audio = device->GetAudio();
  // Adds one element to the text by way of two interfaces: the mixer number comes from the virtual
  // child and the name from the edit object. 99 stands for an element that is no virtual child.
  // The line is left open, because faders go on with their layers.
  auto describe = [&](const wchar_t* kind, Bo_ns::IBlockObject* element) {
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(element);
    text += Platform::FormatW(L"%s mixer %u", kind, child ? child->GetMixerNumber() : 99u);
    auto* object = dynamic_cast<Bo_ns::IQRBEditObject*>(element);
    if (blockIDs)
      text += Platform::FormatW(L" id %u '%s'", element->GetID(),
                                object ? object->GetName().c_str() : L"");
  };
  Bo_ns::IBOBaseVector* channels = audio->GetFaderChannels();
  for (std::uint32_t i = 0; i < channels->Size(); ++i) {
    describe(L"channel", channels->GetByIndex(i));
    text += L"\n";
  }
  Bo_ns::IBOBaseVector* faders = audio->GetFaders();
  for (std::uint32_t i = 0; i < faders->Size(); ++i) {
    describe(L"fader", faders->GetByIndex(i));
    auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
    Bo_ns::IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    text += Platform::FormatW(L" layers %u", layers ? layers->Size() : 0u);
    // Without block IDs the loop does not run, and the layer count just written is all that is
    // compared.
    for (std::uint32_t k = 0; blockIDs && layers && k < layers->Size(); ++k) {
      auto* layer = dynamic_cast<ILayer*>(layers->GetByIndex(k));
      // The fader is asked by the layer's own ID, not by its position k in the list, since the two
      // need not agree. The ID is narrowed to eight bits for the call.
      IFaderCh* channel =
          lookUpChannels
              ? fader->GetFaderChannel(static_cast<std::uint8_t>(layers->GetByIndex(k)->GetID()))
              : nullptr;
      auto* named = channel ? dynamic_cast<Bo_ns::IQRBEditObject*>(channel->AsMPO()) : nullptr;
      // A layer whose channel is found reads "(9 mixer 1 '(CH 9)')", and one without the look-up
      // reads just "(9)". The channel's own mixer is printed so that a layer pointing into another
      // mixer would show.
      text += Platform::FormatW(L" (%u", layer ? layer->GetFaderChannelID() : 99u);
      if (named)
        text += Platform::FormatW(L" mixer %u '%s'", channel->GetMixerNumber(),
                                  named->GetName().c_str());
      text += L")";
    }
    text += L"\n";
  }
  return text;
}

}  // namespace

TEST(ScenarioMixerDefaults, TheMiddleOfThreePopulatedMixersGoesAndTheLastKeepsItsMembersAndLayers) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Two more mixers", [&] {
    IBaseDevice* device = DefaultsDevice(build.Project());
    return device->AddVirtualMixer() && device->AddVirtualMixer() &&
           device->GetVirtualMixers()->Size() == 3;
  }));
  // The channels and faders are made mixer by mixer, which gives each mixer a run of IDs in the
  // device: channels 1 to 4, 5 to 8 and 9 to 12, and three faders each. The checks after the
  // removal rest on these runs.
  EXPECT_TRUE(build.Edit(L"Channels, faders and a bus for each mixer, a console for the second", [&] {
    for (std::uint8_t m = 0; m < 3; ++m) {
      TVirtualMixer* mixer = DefaultsMixer(build.Project(), m);
      for (int i = 0; i < 4; ++i)
        if (!mixer->InsertFaderChannel(-1)) return false;
      if (!mixer->InsertFaders(3) || !mixer->InsertBus()) return false;
      if (m == 1 && !mixer->InsertConsole()) return false;
    }
    return true;
  }));
  EXPECT_TRUE(build.Edit(L"Each fader's layers take channels of its own mixer", [&] {
    for (std::uint8_t m = 0; m < 3; ++m) {
      TVirtualMixer* mixer = DefaultsMixer(build.Project(), m);
      for (std::int32_t f = 0; f < mixer->GetFaders()->GetCount(); ++f) {
        auto* fader = dynamic_cast<IFader*>(mixer->GetFaders()->GetAt(f));
        auto* first = dynamic_cast<IFaderCh*>(mixer->GetFaderChannels()->GetAt(f));
        // Every fader in turn is given the mixer's fourth channel on its second layer, and the
        // last one keeps it. That is why the first fader of the last mixer is expected with one
        // layer below, and the third with two.
        auto* last = dynamic_cast<IFaderCh*>(mixer->GetFaderChannels()->GetAt(3));
        if (!fader || !first || !last || !fader->SetLayerChannel(0, first, nullptr) ||
            !fader->SetLayerChannel(1, last, nullptr))
          return false;
      }
    }
    return true;
  }));
  EXPECT_TRUE(build.Edit(L"The middle mixer goes with its members", [&] {
    IBaseDevice* device = DefaultsDevice(build.Project());
    TMPObjectVec* mixers = device->GetVirtualMixers();
    // As with any deletion straight from the list, the list has to be saved for the undo before
    // the mixer leaves it.
    build.Project()->GetUndoManager()->SaveObject(mixers, L"Delete VMixer", L"", L"");
    mixers->DeleteObject(DefaultsMixer(build.Project(), 1)->AsBO());
    return mixers->Size() == 2;
  }));
  // The two mixers left are 0 and 1, so the new one becomes number 2. It has no channels or
  // faders, so anything in the record under mixer 2 would be a member that was not renumbered.
  EXPECT_TRUE(build.Edit(L"A new mixer takes the number after the last one's", [&] {
    return DefaultsDevice(build.Project())->AddVirtualMixer() != nullptr;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = MembersRecord(project, true);
  // The last mixer, mixer 1 now, keeps its members: its channels keep their IDs behind the
  // gap, its faders are numbered on from the first mixer's, and each layer keeps its channel.
  // The new mixer 2 has none of them.
  EXPECT_NE(record.find(L"id 4 '(CH 4)'\nchannel mixer 1 id 9 '(CH 9)'\n"), std::wstring::npos)
      << Platform::ToUtf8(record);
  // CH 5 and CH 8 are the ends of the deleted mixer's channels. Six faders remain, numbered on
  // without a gap, so their names end at (#F 6) and (#F 7) must not appear.
  for (const wchar_t* gone : {L"(CH 5)", L"(CH 8)", L"(#F 7)", L"mixer 2 "})
    EXPECT_EQ(record.find(gone), std::wstring::npos) << Platform::ToUtf8(record);
  // The first mixer's faders have the IDs 0 to 2, so the last mixer's first fader is now 3 and
  // named (#F 4). Its channel keeps ID 9, because channels do not close up as faders do.
  EXPECT_NE(record.find(L"fader mixer 1 id 3 '(#F 4)' layers 1 (9 mixer 1 '(CH 9)')\n"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // The third fader has the mixer's third channel, 11, on its first layer and the fourth, 12, on
  // its second, both still in the same mixer after the renumbering.
  EXPECT_NE(record.find(L"fader mixer 1 id 5 '(#F 6)' layers 2 (11 mixer 1 '(CH 11)') "
                        L"(12 mixer 1 '(CH 12)')\n"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "MixerMembers",
                                    [](IMPProject* opened, bool blockIDs) {
                                      return MembersRecord(opened, blockIDs);
                                    });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// Differs from the test before in that no mixer follows the removal, so the project is saved with
// the numbers as the removal left them, and in that the mixer records are compared along with the
// members.
TEST(ScenarioMixerDefaults, TheMiddleOfThreePopulatedMixersGoesAndTheSavedProjectKeepsTheLastOnesMembers) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Two more mixers, each with channels, faders, a bus and a console", [&] {
    IBaseDevice* device = DefaultsDevice(build.Project());
    if (!device->AddVirtualMixer() || !device->AddVirtualMixer()) return false;
    for (std::uint8_t m = 0; m < 3; ++m) {
      TVirtualMixer* mixer = DefaultsMixer(build.Project(), m);
      for (int i = 0; i < 4; ++i)
        if (!mixer->InsertFaderChannel(-1)) return false;
      if (!mixer->InsertFaders(3) || !mixer->InsertBus()) return false;
      // The second and third mixers get a console and the first gets none, so the console count
      // tells the two remaining mixers apart in the record.
      if (m != 0 && !mixer->InsertConsole()) return false;
    }
    return true;
  }));
  EXPECT_TRUE(build.Edit(L"Each fader's first layer takes a channel of its own mixer", [&] {
    for (std::uint8_t m = 0; m < 3; ++m) {
      TVirtualMixer* mixer = DefaultsMixer(build.Project(), m);
      for (std::int32_t f = 0; f < mixer->GetFaders()->GetCount(); ++f) {
        auto* fader = dynamic_cast<IFader*>(mixer->GetFaders()->GetAt(f));
        // Fader f takes channel f, so each channel is used once and every fader ends with exactly
        // one layer.
        auto* channel = dynamic_cast<IFaderCh*>(mixer->GetFaderChannels()->GetAt(f));
        if (!fader || !channel || !fader->SetLayerChannel(0, channel, nullptr)) return false;
      }
    }
    return true;
  }));
  // No mixer is inserted afterwards: the numbers close up at the removal, and the last mixer's
  // members and the references to it move with it.
  EXPECT_TRUE(build.Edit(L"The middle mixer goes with its members", [&] {
    IBaseDevice* device = DefaultsDevice(build.Project());
    TMPObjectVec* mixers = device->GetVirtualMixers();
    build.Project()->GetUndoManager()->SaveObject(mixers, L"Delete VMixer", L"", L"");
    mixers->DeleteObject(DefaultsMixer(build.Project(), 1)->AsBO());
    // The last mixer has moved from number 2 to number 1, so asking for number 2 must find
    // nothing, although "Mixer 3" is still there.
    return mixers->Size() == 2 && DefaultsMixer(build.Project(), 2) == nullptr;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = MembersRecord(project, true) + DefaultsRecord(project, true);
  // The label stays as it was while the number moves: "Mixer 3" had number 2 and now has number 1.
  EXPECT_NE(record.find(L"mixer 'Mixer 3' number 1 "), std::wstring::npos)
      << Platform::ToUtf8(record);
  // The first mixer's line runs straight into the line of "Mixer 3", so no line is left between
  // them for the deleted mixer.
  EXPECT_NE(record.find(L"channels 4 faders 3 consoles 0\nmixer 'Mixer 3'"), std::wstring::npos)
      << Platform::ToUtf8(record);
  // The search starts at the name, so the counts found belong to "Mixer 3": four channels, three
  // faders and its one console.
  EXPECT_NE(record.find(L"channels 4 faders 3 consoles 1\n", record.find(L"'Mixer 3'")),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // The trailing space matches the member lines, such as "channel mixer 2 id", and the channels
  // named in layers. No member and no layer may still refer to the old number.
  EXPECT_EQ(record.find(L"mixer 2 "), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"channel mixer 1 id 9 '(CH 9)'\n"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"fader mixer 1 id 3 '(#F 4)' layers 1 (9 mixer 1 '(CH 9)')\n"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  app.ExpectTheSameInEveryBlockFormat(project, [](IMPProject* read, bool blockIDs) {
    // The look-up is switched off because these projects are read outside a manager, where layers
    // are not bound to their channels. The layers are compared by channel ID alone.
    return MembersRecord(read, blockIDs, false) + DefaultsRecord(read, blockIDs);
  });
  app.ExpectTheSameAfterSaveAndOpen(*manager, "MixerGap", [](IMPProject* opened, bool blockIDs) {
    // These projects are opened through the manager, so each layer's channel is looked up and
    // compared with its mixer and name as well.
    return MembersRecord(opened, blockIDs) + DefaultsRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

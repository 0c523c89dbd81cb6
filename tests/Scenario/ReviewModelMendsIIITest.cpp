// Output routings, bus formats, channel renames, automix groups, user restrictions and the I/O
// overview on a network device of real units of the built-in sample: the routings of every
// sample unit with outputs and each bus format the sample core allows survive a save with the
// project manager and an open in a fresh one without a repair; a format the core refuses is
// refused at the set and repaired when a file holds it; a channel's rename reaches the entries
// of the selector source lists that hold its signal; an automix group answers its plug-in; a
// feature outside an empty restriction list is entered for nobody; the overview lists a unit
// when its logic or always-visible test succeeds after its audio test failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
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

constexpr std::uint32_t kRvM3AIO8 = 1101;
constexpr std::uint32_t kRvM3AIO16 = 1102;
constexpr std::uint32_t kRvM3DIO8 = 1201;
constexpr std::uint32_t kRvM3MADI64 = 1301;
constexpr std::uint32_t kRvM3Stream32 = 1401;

IBaseDevice* RvM3Device(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TIOChannel* RvM3Channel(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  if (!channels || index >= channels->Size()) return nullptr;
  return dynamic_cast<TIOChannel*>(channels->GetByIndex(index));
}

// The unit's channels of one direction, in channel order.
std::vector<TIOChannel*> RvM3Channels(IIOUnit* unit, bool output) {
  std::vector<TIOChannel*> found;
  for (std::uint32_t c = 0; TIOChannel* channel = RvM3Channel(unit, c); ++c)
    if (channel->GetAudioID(0).IsOutput() == output) found.push_back(channel);
  return found;
}

std::wstring RvM3Upper(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
  return text;
}

// What the project's result infos hold, one line each: message and property.
std::vector<std::wstring> RvM3Repairs(IMPProject* project) {
  std::vector<std::wstring> lines;
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  auto* infos =
      extra ? dynamic_cast<Bo_ns::IBOBaseVector*>(extra->GetResultInfos()->GetVector()) : nullptr;
  for (std::uint32_t i = 0; infos && i < infos->Size(); ++i)
    if (auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(infos->GetByIndex(i)))
      lines.push_back(info->GetMessage(nullptr) + L" | " + info->GetPropertyName());
  return lines;
}

bool RvM3Mentions(const std::vector<std::wstring>& lines, const std::wstring& word) {
  const std::wstring wanted = RvM3Upper(word);
  return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& line) {
    return RvM3Upper(line).find(wanted) != std::wstring::npos;
  });
}

// ---- output routings

// One line per routed output of the first device's units: the routings of both sub-channels
// with their IDs and source values.
std::wstring RvM3RoutingRecord(IMPProject* project, bool blockIDs) {
  IBaseDevice* device = RvM3Device(project);
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  if (!units) return L"<no device>\n";
  std::wstring text;
  IAudio* audio = device->GetAudio();
  Bo_ns::IBOBaseVector* routings = audio ? audio->GetOutputRoutings() : nullptr;
  text += Platform::FormatW(L"%u routings\n", routings ? routings->Size() : 0u);
  // The JSON form keeps no block IDs, and a routing's ID is its output's address.
  for (std::uint32_t u = 0; blockIDs && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    for (TIOChannel* channel : RvM3Channels(unit, true)) {
      if (!channel->HasOutputRouting()) continue;
      text += Platform::FormatW(L"unit %u '%s':", unit->AsMPO()->AsBO()->GetID(),
                                channel->TMPObject::GetLabel()->GetText().c_str());
      for (std::uint32_t n = 0; n < 2; ++n)
        if (IOutputRouting* routing = channel->GetSubChannelOutputRouting(n, -1))
          text += Platform::FormatW(L" %08X<-%08X", routing->AsBO()->GetID(),
                                    routing->GetSource() ? routing->GetSource()->GetValue() : 0u);
      text += L"\n";
    }
  }
  return text;
}

}  // namespace

// Every sample unit with outputs: its first output takes the first two line inputs of the
// AIO-8, one on each side; the channel accepts both, so the save and the open keep them.
TEST(ReviewMendsIIIRoutings, WhatAnOutputOfEverySampleUnitAcceptsSurvivesTheSaveAndTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> units = {
      {kRvM3AIO8, 10}, {kRvM3AIO16, 11}, {kRvM3DIO8, 12}, {kRvM3MADI64, 13}, {kRvM3Stream32, 14}};
  for (const auto& [part, id] : units) ASSERT_NE(build.InsertUnit(0, part, id), nullptr) << part;
  ASSERT_GE(RvM3Channels(build.Unit(0, 10), false).size(), 2u);

  for (const auto& [part, id] : units) {
    SCOPED_TRACE("part " + std::to_string(part));
    ASSERT_FALSE(RvM3Channels(build.Unit(0, id), true).empty());
    const std::uint32_t unitID = id;
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Route lines 1 and 2 to output 1 of unit %u", unitID).c_str(), [&] {
      const std::vector<TIOChannel*> lines = RvM3Channels(build.Unit(0, 10), false);
      TIOChannel* out = RvM3Channels(build.Unit(0, unitID), true).front();
      TAudioID left = lines[0]->GetAudioID(0);
      TAudioID right = lines[1]->GetAudioID(0);
      return out->SetSubChannelSource(&left, 0) && out->SetSubChannelSource(&right, 1) &&
             out->GetSubChannelOutputRouting(0, -1) && out->GetSubChannelOutputRouting(1, -1);
    }));
  }
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = RvM3RoutingRecord(project, true);
  EXPECT_NE(record.find(L"10 routings\n"), std::wstring::npos) << Platform::ToUtf8(record);
  for (const auto& [part, id] : units)
    EXPECT_NE(record.find(Platform::FormatW(L"unit %u '", id)), std::wstring::npos)
        << part << "\n" << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  const std::wstring binary = app.File("RvM3Routings.qp9");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  app.TakeDataFixes();
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(app.TakeDataFixes(), 0) << "the open had to fix the data";
    const std::vector<std::wstring> repairs = RvM3Repairs(opened);
    EXPECT_FALSE(RvM3Mentions(repairs, L"OutputRoutings")) << QrbTest::JoinedLines(repairs);
    EXPECT_EQ(Platform::ToUtf8(RvM3RoutingRecord(opened, true)), Platform::ToUtf8(record));
    reader.CloseProject();
  }
  app.ExpectTheSameInEveryBlockFormat(project, RvM3RoutingRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

namespace {

// ---- bus formats

// The first program bus of the first device's audio system.
TSumBus* RvM3ProgramBus(IMPProject* project) {
  IBaseDevice* device = RvM3Device(project);
  Bo_ns::IBOBaseVector* buses = device && device->GetAudio() ? device->GetAudio()->GetPgmBuses()
                                                             : nullptr;
  for (std::uint32_t i = 0; buses && i < buses->Size(); ++i)
    if (auto* bus = dynamic_cast<TSumBus*>(buses->GetByIndex(i));
        bus && bus->GetBusType() == SUMBUS_TYPE_PROGRAM)
      return bus;
  return nullptr;
}

std::wstring RvM3BusRecord(IMPProject* project, bool) {
  IBaseDevice* device = RvM3Device(project);
  Bo_ns::IBOBaseVector* buses = device && device->GetAudio() ? device->GetAudio()->GetPgmBuses()
                                                             : nullptr;
  if (!buses) return L"<no buses>\n";
  std::wstring text;
  for (std::uint32_t i = 0; i < buses->Size(); ++i) {
    auto* bus = dynamic_cast<TSumBus*>(buses->GetByIndex(i));
    if (!bus) continue;
    IAudioIDProvider* range = bus->GetAudioIDProvider(0);
    text += Platform::FormatW(L"bus %u type %d format %u range format %d\n", i, bus->GetBusType(),
                              bus->GetBusFormat(),
                              range ? static_cast<int>(range->GetFormat()) : -1);
  }
  return text;
}

}  // namespace

// The sample core allows mono and stereo buses only: surround and 7.1 are refused where they
// are set; mono and stereo, each set in its own edit, come back from the save and the open in
// each block format with the bus's range in the same format.
TEST(ReviewMendsIIIBusFormats, TheCoresRefusedFormatsAreRefusedAtTheSetAndItsAllowedOnesSurvive) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  if (!RvM3ProgramBus(build.Project())) {
    EXPECT_TRUE(build.Edit(L"Add a program bus", [&] {
      IVirtualMixer* mixer = RvM3Device(build.Project())->GetVirtualMixer(0);
      ISumBus* bus = mixer ? mixer->InsertBus() : nullptr;
      return bus && (bus->GetBusType() == SUMBUS_TYPE_PROGRAM ||
                     bus->SetBusType(SUMBUS_TYPE_PROGRAM));
    }));
  }
  ASSERT_NE(RvM3ProgramBus(build.Project()), nullptr);

  for (std::uint32_t refused : {2u, 3u}) {
    SCOPED_TRACE("format " + std::to_string(refused));
    IMPProject* project = build.Project();
    TSumBus* bus = RvM3ProgramBus(project);
    const std::uint32_t before = bus->GetBusFormat();
    const std::vector<std::uint8_t> bytes = QrbTest::ProjectBytes(project);
    const bool set = bus->SetBusFormat(refused);
    EXPECT_FALSE(set);
    EXPECT_EQ(bus->GetBusFormat(), before);
    EXPECT_NE(bus->SetPropertyUInt32(L"BusFormat", refused), Bo_ns::PROP_SET_CHANGED);
    EXPECT_EQ(bus->GetBusFormat(), before);
    EXPECT_TRUE(QrbTest::ProjectBytes(project) == bytes) << "a refused format changed the project";
    EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
    // What was let through is taken back, so that the allowed formats below start clean.
    if (bus->GetBusFormat() != before) bus->SetBusFormat(before);
  }

  const std::uint32_t first = RvM3ProgramBus(build.Project())->GetBusFormat() == 0 ? 1 : 0;
  for (std::uint32_t format : {first, 1 - first}) {
    SCOPED_TRACE("format " + std::to_string(format));
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"The program bus in format %u", format).c_str(), [&] {
      TSumBus* bus = RvM3ProgramBus(build.Project());
      IAudioIDProvider* range = bus ? bus->GetAudioIDProvider(0) : nullptr;
      return bus && bus->SetBusFormat(format) && bus->GetBusFormat() == format && range &&
             range->GetFormat() == format;
    }));
    IMPProject* project = manager->GetActiveProject();
    EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
    const std::wstring record = RvM3BusRecord(project, true);
    EXPECT_NE(record.find(Platform::FormatW(L"type 0 format %u range format %u\n", format, format)),
              std::wstring::npos)
        << Platform::ToUtf8(record);
    const std::wstring binary = app.File(("RvM3Format" + std::to_string(format) + ".qp9").c_str());
    ASSERT_TRUE(manager->SaveProject(binary, false, true));
    app.TakeDataFixes();
    {
      TMPProjectManager reader(false);
      IMPProject* opened = app.OpenInFreshManager(reader, binary);
      ASSERT_NE(opened, nullptr);
      EXPECT_EQ(app.TakeDataFixes(), 0) << "the open had to fix the data";
      const std::vector<std::wstring> repairs = RvM3Repairs(opened);
      EXPECT_FALSE(RvM3Mentions(repairs, L"BusFormat")) << QrbTest::JoinedLines(repairs);
      EXPECT_EQ(Platform::ToUtf8(RvM3BusRecord(opened, true)), Platform::ToUtf8(record));
      reader.CloseProject();
    }
    app.ExpectTheSameInEveryBlockFormat(project, RvM3BusRecord);
  }
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A file whose program bus holds surround, which the sample core refuses (as one written for
// another core would): the open repairs it to the data type's default, stereo, and records the
// repair with its message.
TEST(ReviewMendsIIIBusFormats, AStoredFormatTheCoreRefusesIsRepairedToTheDefaultWithItsMessage) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = build.Project();
  TSumBus* bus = RvM3ProgramBus(project);
  ASSERT_NE(bus, nullptr);
  // The stored number itself, past the property's checks, as a read puts it.
  auto* stored = dynamic_cast<Bo_ns::IItemIDRefBase*>(bus->GetPropertyObject(L"BusFormat"));
  ASSERT_NE(stored, nullptr);
  stored->SetID(2, false);
  ASSERT_EQ(bus->GetBusFormat(), 2u);
  const std::vector<std::wstring> findings =
      QrbTest::ValidationFindings(project->AsMPO()->AsBO());
  EXPECT_TRUE(RvM3Mentions(findings, L"BusFormat")) << QrbTest::JoinedLines(findings);

  const std::wstring binary = app.File("RvM3Surround.qp9");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, binary);
  ASSERT_NE(opened, nullptr);
  TSumBus* read = RvM3ProgramBus(opened);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetBusFormat(), 1u) << "not the stereo default";
  const std::vector<std::wstring> repairs = RvM3Repairs(opened);
  EXPECT_TRUE(RvM3Mentions(repairs, L"BusFormat")) << QrbTest::JoinedLines(repairs);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(opened->AsMPO()->AsBO())), "");
  reader.CloseProject();
}

namespace {

// ---- selector entries

TMPObjectVec* RvM3SelLists(IMPProject* project) {
  IBaseDevice* device = RvM3Device(project);
  IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? dynamic_cast<TMPObjectVec*>(audio->GetSelSourceLists()) : nullptr;
}

TSelSource* RvM3Entry(IMPProject* project, std::uint32_t list, std::uint32_t index) {
  TMPObjectVec* lists = RvM3SelLists(project);
  auto* owner = lists && list < lists->Size() ? dynamic_cast<TSelSourceList*>(lists->GetByIndex(list))
                                              : nullptr;
  Bo_ns::IBOBaseVector* sources = owner ? owner->GetSources() : nullptr;
  return sources && index < sources->Size() ? dynamic_cast<TSelSource*>(sources->GetByIndex(index))
                                            : nullptr;
}

// An entry at the end of a list with the channel's left signal (the right one follows it), then
// the other right signal where one is given, and the label.
bool RvM3AddEntry(IMPProject* project, TSelSourceList* list, TIOChannel* channel,
                  TIOChannel* otherRight, const std::wstring& label) {
  auto* sources = dynamic_cast<TMPObjectVec*>(list->GetSources());
  if (!sources) return false;
  project->GetUndoManager()->SaveObject(sources, L"Add", L"", L"");
  auto* entry = dynamic_cast<TSelSource*>(sources->InsertNewObject(-1));
  if (!entry) return false;
  entry->SetPropertyObject(L"SourceLeft", channel->GetAudioID(0u, 0u)->AsClass());
  if (otherRight) entry->SetPropertyObject(L"SourceRight", otherRight->GetAudioID(0u, 0u)->AsClass());
  entry->SetLabel(label);
  return entry->TMPObject::GetLabel()->GetText() == label;
}

// One line per list, its entries' labels and source values.
std::wstring RvM3EntryRecord(IMPProject* project, bool blockIDs) {
  TMPObjectVec* lists = RvM3SelLists(project);
  if (!lists) return L"<no lists>\n";
  std::wstring text;
  for (std::uint32_t l = 0; l < lists->Size(); ++l) {
    text += Platform::FormatW(L"list %u:", l);
    for (std::uint32_t i = 0; TSelSource* entry = RvM3Entry(project, l, i); ++i) {
      text += L" '" + entry->TMPObject::GetLabel()->GetText() + L"'";
      if (blockIDs)
        text += Platform::FormatW(L"(%08X %08X)", entry->GetLeft() ? entry->GetLeft()->GetValue() : 0u,
                                  entry->GetRight() ? entry->GetRight()->GetValue() : 0u);
    }
    text += L"\n";
  }
  return text;
}

}  // namespace

// Two lists of real selector entries hold the first MADI input pair: a rename of that input
// with propagation gives its new label to the entries that hold both its signals and whose label
// was empty or the old one, in either list; an entry with a label of its own, one of the second
// input and one whose right side is the second input's keep theirs; the rename's one undo step
// gives every entry its label back.
TEST(ReviewMendsIIISelectors, ARenamedChannelRenamesTheEntriesOfTheSelectorListsThatHoldItsSignal) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kRvM3MADI64, 10), nullptr);
  ASSERT_GE(RvM3Channels(build.Unit(0, 10), false).size(), 2u);
  ASSERT_NE(RvM3SelLists(build.Project()), nullptr);
  EXPECT_EQ(RvM3Device(build.Project())->AsMPO()->AsPM()->GetPropertyUInt32(L"WizMode"), 0u);
  const std::wstring old =
      RvM3Channels(build.Unit(0, 10), false)[0]->TMPObject::GetLabel()->GetText();
  ASSERT_FALSE(old.empty());

  EXPECT_TRUE(build.Edit(L"Two source lists with entries of the MADI inputs", [&] {
    IMPProject* project = build.Project();
    TMPObjectVec* lists = RvM3SelLists(project);
    const std::vector<TIOChannel*> inputs = RvM3Channels(build.Unit(0, 10), false);
    project->GetUndoManager()->SaveObject(lists, L"Add", L"", L"");
    auto* first = dynamic_cast<TSelSourceList*>(lists->InsertNewObject(-1));
    auto* second = dynamic_cast<TSelSourceList*>(lists->InsertNewObject(-1));
    return first && second && first->SetLabel(L"Sources") && second->SetLabel(L"Spares") &&
           RvM3AddEntry(project, first, inputs[0], nullptr, L"") &&
           RvM3AddEntry(project, first, inputs[0], nullptr, old) &&
           RvM3AddEntry(project, first, inputs[0], nullptr, L"Own") &&
           RvM3AddEntry(project, first, inputs[1], nullptr, L"") &&
           RvM3AddEntry(project, first, inputs[0], inputs[1], L"") &&
           RvM3AddEntry(project, second, inputs[0], nullptr, L"");
  }));
  {
    // The entries hold what they were given: the pair, or the left side with the other right.
    IMPProject* project = build.Project();
    const std::vector<TIOChannel*> inputs = RvM3Channels(build.Unit(0, 10), false);
    TSelSource* pair = RvM3Entry(project, 0, 0);
    TSelSource* mixed = RvM3Entry(project, 0, 4);
    ASSERT_TRUE(pair && mixed && pair->GetRight() && mixed->GetRight());
    EXPECT_EQ(pair->GetRight()->GetValue(), inputs[0]->GetAudioID(1).GetValue());
    EXPECT_EQ(mixed->GetRight()->GetValue(), inputs[1]->GetAudioID(0).GetValue());
  }
  EXPECT_TRUE(build.Edit(L"Rename the first MADI input with propagation", [&] {
    return RvM3Channels(build.Unit(0, 10), false)[0]->SetLabel(L"Presenter", true);
  }));
  IMPProject* project = manager->GetActiveProject();
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> renamed = {{0, 0}, {0, 1}, {1, 0}};
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> kept = {{0, 2}, {0, 3}, {0, 4}};
  const std::wstring before = RvM3EntryRecord(project, true);
  for (const auto& [list, index] : renamed) {
    TSelSource* entry = RvM3Entry(project, list, index);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Platform::ToUtf8(entry->TMPObject::GetLabel()->GetText()), "Presenter")
        << "list " << list << " entry " << index << "\n" << Platform::ToUtf8(before);
  }
  const std::vector<std::wstring> keptLabels = {L"Own", L"", L""};
  for (std::size_t k = 0; k < kept.size(); ++k) {
    TSelSource* entry = RvM3Entry(project, kept[k].first, kept[k].second);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Platform::ToUtf8(entry->TMPObject::GetLabel()->GetText()),
              Platform::ToUtf8(keptLabels[k]))
        << "list " << kept[k].first << " entry " << kept[k].second;
  }
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "RvM3Entries", RvM3EntryRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// Each automix group of the device's mixer answers the plug-in it owns, and so does each group
// of the reopened project.
TEST(ReviewMendsIIIAutomix, EveryGroupAnswersTheGroupsOwnPlugin) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  const auto groupsOf = [](IMPProject* project) {
    IBaseDevice* device = RvM3Device(project);
    IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
    return mixer ? dynamic_cast<TMPObjectVec*>(mixer->GetAutomixGroups()) : nullptr;
  };
  ASSERT_NE(groupsOf(build.Project()), nullptr);
  if (groupsOf(build.Project())->Size() == 0) {
    EXPECT_TRUE(build.Edit(L"Add an automix group", [&] {
      TMPObjectVec* groups = groupsOf(build.Project());
      build.Project()->GetUndoManager()->SaveObject(groups, L"Add", L"", L"");
      return dynamic_cast<TAutomixGroup*>(groups->InsertNewObject(-1)) != nullptr;
    }));
  }
  const auto expectOwnPlugins = [&](IMPProject* project) {
    TMPObjectVec* groups = groupsOf(project);
    ASSERT_NE(groups, nullptr);
    ASSERT_GT(groups->Size(), 0u);
    for (std::uint32_t i = 0; i < groups->Size(); ++i) {
      auto* group = dynamic_cast<TAutomixGroup*>(groups->GetByIndex(i));
      ASSERT_NE(group, nullptr);
      ASSERT_NE(group->GetOwnPlugin(), nullptr);
      IAutomixGroup* asGroup = group;
      IMPObject* plugin = asGroup->GetPlugin();
      EXPECT_NE(plugin, nullptr) << "group " << i;
      if (plugin) {
        EXPECT_EQ(dynamic_cast<const void*>(plugin), dynamic_cast<const void*>(group->GetOwnPlugin()))
            << "group " << i;
      }
      EXPECT_EQ(group->GetOwnPlugin()->GetPluginID(), static_cast<unsigned>(AUTOMIX_PLUGIN_TYPE))
          << "group " << i;
    }
  };
  expectOwnPlugins(build.Project());
  const std::wstring binary = app.File("RvM3Automix.qp9");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, binary);
  ASSERT_NE(opened, nullptr);
  expectOwnPlugins(opened);
  reader.CloseProject();
}

// With an empty restriction list no feature below 0xFFFF is entered for a group, whatever the
// loaded snapshot's "AuthGroup" holds: the sample's numbers of the two special features lie
// below 0xFFFF, where they are not recognised.
TEST(ReviewMendsIIIRestrictions, AFeatureOutsideAnEmptyRestrictionListIsEnteredForNobody) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = build.Project();
  IBaseDevice* device = RvM3Device(project);
  auto* mixer = dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0));
  ASSERT_NE(mixer, nullptr);
  TMPObjectVec* snapshots = device->GetMixerSnapshots();
  ASSERT_NE(snapshots, nullptr);
  // The loaded snapshot is the one with ID 1.
  if (!snapshots->GetByID(1)) {
    IMPObject* added = snapshots->InsertNewObject(-1);
    ASSERT_NE(added, nullptr);
    added->AsBO()->SetID(1, 0);
  }
  IMPObject* loaded = snapshots->GetByID(1);
  ASSERT_NE(loaded, nullptr);
  auto* bits = dynamic_cast<Bo_ns::IItemIDBits*>(
      loaded->AsPM()->GetPropertyObject(L"AuthGroup", false));
  ASSERT_NE(bits, nullptr);
  const std::uint32_t entered = 3;
  bits->SetBit(&entered);
  ASSERT_TRUE(bits->TestBit(&entered)) << "group 3 is not in the snapshot's set";

  mixer->GetUserRestrictions()->Clear();
  ASSERT_EQ(mixer->GetUserRestrictions()->Size(), 0u);
  for (std::uint32_t feature : {0u, 1u, 2u, 40u, 0xFFFFu}) {
    std::int32_t group = static_cast<std::int32_t>(entered);
    EXPECT_FALSE(mixer->IsRestricted(feature, group)) << "feature " << feature;
  }
  std::int32_t group = static_cast<std::int32_t>(entered);
  EXPECT_EQ(mixer->SetRestriction(0, group, false), 0u);
  EXPECT_TRUE(bits->TestBit(&entered));

  // One mask: feature 0 is entered for the group of its bit only.
  const unsigned short mask = 0x0008;
  mixer->GetUserRestrictions()->Resize(1, &mask);
  std::int32_t other = 2;
  EXPECT_TRUE(mixer->IsRestricted(0, group));
  EXPECT_FALSE(mixer->IsRestricted(0, other));
  EXPECT_FALSE(mixer->IsRestricted(1, group));
}

// The overview of a core (unit 1: logics, no audio), an AIO-8 (10: audio and logics, always
// visible), a Stream-32 (11: audio only) and a MADI-64 (12: audio, always visible). A unit is
// listed when the first of its audio, logic and always-visible tests succeeds.
TEST(ReviewMendsIIIOverview, AUnitIsListedWhenItsLogicOrAlwaysVisibleTestSucceedsAfterTheAudioOneFailed) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kRvM3AIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kRvM3Stream32, 11), nullptr);
  ASSERT_NE(build.InsertUnit(0, kRvM3MADI64, 12), nullptr);
  IIOConfig* overview = RvM3Device(build.Project())->GetIOConfig();
  ASSERT_NE(overview, nullptr);
  struct Case {
    std::uint32_t filter;
    const char* listed;
  };
  const Case cases[] = {
      {0xC0000001u, "10 11 12"},   // audio alone
      {0x40000002u, "1 10"},       // logic inputs alone
      {0x80000002u, "1 10"},       // logic outputs alone
      {0x4000u, "10 12"},          // always visible alone
      {0xC0000003u, "1 10 11 12"},  // the core by its logics
      {0x80000003u, "1 10 11 12"},
      {0x40004003u, "1 10 11 12"},
      {0x4001u, "10 12"},          // no direction: no signal matches, the always-visible do
      {0x4003u, "10 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(Platform::FormatW(L"filter %08X", c.filter)));
    Bo_ns::TObjectsList list;
    const std::uint32_t count = overview->ListUnits(c.filter, list, 0);
    std::string listed;
    for (std::uint32_t i = 0; i < list.Count(); ++i)
      listed += (i ? " " : "") + std::to_string(list.GetItem(i).GetValue());
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(count, list.Count());
    Bo_ns::TObjectsList untouched;
    EXPECT_EQ(overview->ListUnits(c.filter, untouched, 1), count);
    EXPECT_EQ(untouched.Count(), 0u);
  }
}

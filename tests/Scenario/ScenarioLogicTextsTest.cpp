// The names and acceptance of logic sources on a real network device: the outputs of units take
// a system function, two mixer functions and a fader channel's signal in edits that undo to the
// byte-equal project, refuse a system function that only TFT controls may take, show their
// sources by name (with the mixer's name once the device has two mixers), list them in the
// project's reference export, and keep them through the save and the open; a stored source that
// its holder no longer takes is cleared by the repair of the open, which says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDTexts.h"
#include "QRBMPData/Mixer/CombinedLogic.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kTextsAIO8 = 1101;
constexpr std::uint32_t kTextsCore = 1;

IBaseDevice* TextsDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TLogicID* TextsOutputSource(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* gpos = unit ? unit->GetGPOs() : nullptr;
  if (!gpos || index >= gpos->Size()) return nullptr;
  auto* output = dynamic_cast<IMPObject*>(gpos->GetByIndex(index));
  return output ? GetLogicIDProperty(output->AsPM(), L"Source") : nullptr;
}

ILogicProviderID* ProviderAtOffset(ILogicIDProviding* providing, std::uint8_t type,
                                   std::uint16_t offset) {
  for (std::uint32_t i = 0; providing && i < providing->GetLogicProviderCount(0); ++i) {
    ILogicProviderID* provider = providing->GetLogicProvider(i, 0);
    if (provider && provider->GetType() == type && provider->GetOffset() == offset) return provider;
  }
  return nullptr;
}

ILogicID* SystemFunction(IMPProject* project, std::uint16_t offset) {
  IBaseDevice* device = TextsDevice(project);
  ILogic* logic = device ? device->GetLogic() : nullptr;
  ILogicProviderID* provider =
      ProviderAtOffset(logic ? logic->AsLogicIDProviding() : nullptr, 9, offset);
  return provider ? provider->GetFirstLogicID() : nullptr;
}

ILogicID* MixerFunction(IMPProject* project, std::uint16_t offset) {
  IBaseDevice* device = TextsDevice(project);
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  ILogicProviderID* provider =
      ProviderAtOffset(mixer ? mixer->AsLogicIDProviding() : nullptr, 10, offset);
  return provider ? provider->GetFirstLogicID() : nullptr;
}

TFaderCh* TextsChannel(IMPProject* project, std::uint32_t index) {
  IBaseDevice* device = TextsDevice(project);
  IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  return channels && index < channels->Size() ? dynamic_cast<TFaderCh*>(channels->GetByIndex(index))
                                              : nullptr;
}

// The n-th output of units 10 to 12, two outputs each.
TLogicID* TextsOutput(IMPProject* project, std::uint32_t n) {
  IBaseDevice* device = TextsDevice(project);
  return device ? TextsOutputSource(device->GetIOUnit(10 + n / 2), n % 2) : nullptr;
}

bool AssignOutput(IMPProject* project, std::uint32_t output, ILogicID* source) {
  TLogicID* destination = TextsOutput(project, output);
  return destination && source && destination->Assign(source->AsClass()) &&
         destination->GetValue() == source->GetValue();
}

// The sources of every unit's outputs by name, with device prefix, units in list order. Without
// block IDs (the JSON form carries none, so the device has no number and its signals no names)
// only whether a source is set.
std::wstring SourceNames(IMPProject* project, bool blockIDs = true) {
  std::wstring text;
  IBaseDevice* device = TextsDevice(project);
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    for (std::uint32_t i = 0; TLogicID* source = TextsOutputSource(unit, i); ++i)
      text += Platform::FormatW(L"unit %u GPO %u: %s\n", u, i,
                                blockIDs ? source->GetDisplayName(true, false).c_str()
                                         : (source->IsAssigned() ? L"set" : L"-"));
  }
  return text;
}

std::string ReferenceExport(IMPProject* project, const std::wstring& file) {
  TRefExportTarget target;
  target.FileName = file;
  project->ExportReferences(target);
  std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One section of a reference export, from its header to the blank line that ends it.
std::string ExportSection(const std::string& text, const std::string& name) {
  const std::size_t start = text.find("[" + name + "]\r\n");
  if (start == std::string::npos) return "<no section " + name + ">";
  const std::size_t end = text.find("\r\n\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The sections of a reference export that name the device's and the project's signals, their lines
// in order (the export lists a section's entries in no fixed order).
std::string SortedSections(const std::string& text, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    std::vector<std::string> lines;
    const std::string section = ExportSection(text, name);
    for (std::size_t at = 0; at < section.size();) {
      std::size_t end = section.find("\r\n", at);
      if (end == std::string::npos) end = section.size();
      lines.push_back(section.substr(at, end - at));
      at = end + 2;
    }
    if (!lines.empty()) std::sort(lines.begin() + 1, lines.end());
    for (const std::string& line : lines) out += line + "\n";
    out += "\n";
  }
  return out;
}

std::string ReadFixture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ScenarioLogicTexts, SourcesAreNamedAndAcceptedByTheirKindAndSurviveTheSaveAndTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  for (std::uint32_t id : {10u, 11u, 12u}) ASSERT_NE(build.InsertUnit(0, kTextsAIO8, id), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kTextsCore, 1));
  ASSERT_NE(SystemFunction(build.Project(), 19), nullptr) << "the device has no logic container";
  ASSERT_NE(MixerFunction(build.Project(), 10), nullptr) << "the device has no real mixer";

  EXPECT_TRUE(build.Edit(L"Add fader channel \"Mic 1\"", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* channels = TextsDevice(project)->GetAudio()->GetFaderChannels();
    project->GetUndoManager()->SaveObject(dynamic_cast<TMPObjectVec*>(channels), L"Insert", L"",
                                          L"");
    auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(-1));
    return channel && channel->SetLabel(L"Mic 1");
  }));
  EXPECT_TRUE(build.Edit(L"Combined logic 1 is \"Studio\"", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IBOBaseVector* logics = TextsDevice(project)->GetVirtualMixer(0)->GetCombinedLogics();
    auto* logic = dynamic_cast<TCombinedLogic*>(logics->GetByIndex(0));
    return logic && logic->SetLabel(L"Studio");
  }));
  EXPECT_TRUE(build.Edit(L"Output 1 of unit 10 from the 44.1 kHz clock", [&] {
    return AssignOutput(build.Project(), 0, SystemFunction(build.Project(), 19));
  }));
  EXPECT_TRUE(build.Edit(L"Output 2 of unit 10 from combined logic 3", [&] {
    return AssignOutput(build.Project(), 1, MixerFunction(build.Project(), 12));
  }));
  EXPECT_TRUE(build.Edit(L"Output 1 of unit 11 from combined logic 1", [&] {
    return AssignOutput(build.Project(), 2, MixerFunction(build.Project(), 10));
  }));
  EXPECT_TRUE(build.Edit(L"Output 2 of unit 11 from Mic 1's fader start", [&] {
    TFaderCh* channel = TextsChannel(build.Project(), 0);
    ILogicProviderID* provider = channel ? channel->GetLogicProvider(0, 0) : nullptr;
    return provider && AssignOutput(build.Project(), 3, provider->GetFirstLogicID());
  }));

  IMPProject* project = manager->GetActiveProject();
  IBaseDevice* device = TextsDevice(project);
  const std::wstring deviceLabel = device->AsMPO()->GetLabel()->GetText();
  const std::wstring mixerName = device->GetVirtualMixer(0)->AsMPO()->AsEO()->GetName();
  // A system function that only TFT controls and their keys may take is refused by an output.
  TLogicID* output = TextsOutput(project, 4);
  ASSERT_NE(output, nullptr);
  EXPECT_FALSE(output->Assign(SystemFunction(project, 12)->AsClass()));
  EXPECT_FALSE(output->IsAssigned());
  EXPECT_TRUE(output->IsAcceptedFrom(SystemFunction(project, 20), false));
  EXPECT_FALSE(output->IsAcceptedFrom(SystemFunction(project, 22), false));

  // With one mixer the mixer's name is there only when asked for. The mixer's combined logics
  // carry the labels a new mixer gives them.
  TLogicID* fromCombined3 = TextsOutput(project, 1);
  EXPECT_EQ(Platform::ToUtf8(fromCombined3->GetDisplayName(false, false)), "Combined Logic 3");
  EXPECT_EQ(Platform::ToUtf8(fromCombined3->GetDisplayName(false, true)),
            Platform::ToUtf8(mixerName + L".Combined Logic 3"));
  EXPECT_EQ(Platform::ToUtf8(TextsOutput(project, 2)->GetDisplayName(false, false)),
            "Studio");
  EXPECT_EQ(Platform::ToUtf8(TextsOutput(project, 0)->GetDisplayName(true, false)),
            Platform::ToUtf8(deviceLabel + L".44.1 kHz"));
  const std::wstring channelName =
      TextsOutput(project, 3)->GetDisplayName(false, false);
  EXPECT_NE(channelName.find(L" Ch 1: Mic 1"), std::wstring::npos) << Platform::ToUtf8(channelName);
  // The patterns the browser keys its cache by.
  EXPECT_EQ(TLogicSourcePattern(MixerFunction(project, 12)).Flags & 0x08u, 0x08u);
  EXPECT_TRUE(Matches(TLogicSourcePattern(SystemFunction(project, 19)),
                      TLogicDestInfo(TextsOutput(project, 4), false)));

  EXPECT_TRUE(build.Edit(L"Add mixer \"Second\"", [&] {
    auto* mixer = dynamic_cast<TVirtualMixer*>(TextsDevice(build.Project())->AddVirtualMixer());
    return mixer && mixer->SetLabel(L"Second");
  }));
  project = manager->GetActiveProject();
  device = TextsDevice(project);
  // With two mixers the mixer's signals always name their mixer.
  EXPECT_EQ(Platform::ToUtf8(TextsOutput(project, 1)->GetDisplayName(false, false)),
            Platform::ToUtf8(mixerName + L".Combined Logic 3"));
  const std::wstring names = SourceNames(project);
  EXPECT_EQ(names.find(L"(unknown)"), std::wstring::npos) << Platform::ToUtf8(names);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // The reference export lists the device's signals and audio providers by name, and the same
  // for the reopened project.
  const std::string exported = ReferenceExport(project, app.File("References.txt"));
  EXPECT_NE(exported.find("[__STATS__]"), std::string::npos);
  EXPECT_NE(exported.find("Name:44.1 kHz"), std::string::npos) << exported;
  EXPECT_NE(exported.find(Platform::ToUtf8(L"Name:" + mixerName + L".Combined Logic 3")),
            std::string::npos)
      << exported;
  EXPECT_NE(exported.find(Platform::ToUtf8(L"[" + device->AsMPO()->AsEO()->GetName() +
                                           L".AudioProviders]")),
            std::string::npos)
      << exported;
  EXPECT_NE(exported.find("[ItemProviders."), std::string::npos) << exported;
  // The device's signal and pot sections and the project's global logics, line by line.
  const std::string deviceSections =
      SortedSections(exported, {Platform::ToUtf8(device->AsMPO()->AsEO()->GetName()) + ".LogicProviders",
                                Platform::ToUtf8(device->AsMPO()->AsEO()->GetName()) + ".PotProviders",
                                "Global.LogicProviders"});
  const std::string expectedFile = std::string(QRB_FIXTURES_DIR) + "/references/logic-texts.txt";
  EXPECT_EQ(deviceSections, ReadFixture(expectedFile))
      << "expected in " << expectedFile << "; the export is in " << Platform::ToUtf8(app.File("References.txt"));

  app.ExpectTheSameAfterSaveAndOpen(*manager, "LogicTexts", [](IMPProject* opened, bool blockIDs) {
    return SourceNames(opened, blockIDs);
  });
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, app.File("LogicTexts.qp9"));
    ASSERT_NE(opened, nullptr);
    const std::string reopened = ReferenceExport(opened, app.File("ReopenedReferences.txt"));
    const std::string deviceName = Platform::ToUtf8(device->AsMPO()->AsEO()->GetName());
    for (const std::string& section :
         {deviceName + ".LogicProviders", deviceName + ".AudioProviders",
          deviceName + ".PotProviders"})
      EXPECT_EQ(ExportSection(reopened, section), ExportSection(exported, section)) << section;
    reader.CloseProject();
  }
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioLogicTexts, AStoredSourceItsHolderNoLongerTakesIsClearedByTheRepairOfTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kTextsAIO8, 10), nullptr);
  IMPProject* project = manager->GetActiveProject();
  TLogicID* source = TextsOutputSource(TextsDevice(project)->GetIOUnit(10), 0);
  ILogicID* pflChannel = SystemFunction(project, 12);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(pflChannel, nullptr);
  // As an older file would hold it: stored as it stands, past the acceptance check.
  *source->GetValueRef() = pflChannel->GetValue();
  EXPECT_EQ(source->CheckValid(), LOGICID_NOT_ACCEPTED);
  const std::wstring file = app.File("Refused.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  app.TakeDataFixes();

  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_GE(app.TakeDataFixes(), 1);
  TLogicID* cleared = TextsOutputSource(TextsDevice(opened)->GetIOUnit(10), 0);
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->GetValue(), 0u);
  bool reported = false;
  for (const std::wstring& line : app.LogLines())
    reported = reported || (line.find(L"LogicID PFL Channel (") != std::wstring::npos &&
                            line.find(L"is not accepted here (Cleared)") != std::wstring::npos);
  EXPECT_TRUE(reported);
  reader.CloseProject();
}

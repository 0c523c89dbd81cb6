// The TFT views of a real device go to a ".qv9" file and come back equal, and the project saved
// in the form of a version-8 program reopens with its old views converted: the master view
// free, the fader view in a fader container type, and no default container type left.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerTFT.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBUtil/InfoFormatter.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/MessageBoxRecorder.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_tft_export {

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;

constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kCentral = 2201;

IBaseDevice* FirstDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TTFTScheme* SchemeOf(IMPProject* project) {
  IBaseDevice* device = FirstDevice(project);
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

std::wstring SchemeText(ITFTScheme* scheme) {
  if (!scheme) return L"no scheme\n";
  std::wstring text;
  IBOBaseVector* types = scheme->GetContainerTypes();
  for (std::uint32_t i = 0; i < types->Size(); ++i) {
    auto* type = dynamic_cast<TTFTContainerType*>(types->GetByIndex(i));
    text += Platform::FormatW(L"type %u size %u intention %u\n", type->GetID(),
                              type->GetPropertyUInt32(L"Size"),
                              type->GetPropertyUInt32(L"Intention"));
  }
  IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t i = 0; i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    text += Platform::FormatW(L"view %u %s type %u convert %u:", view->GetID(),
                              view->GetName().c_str(), view->GetViewType(),
                              view->GetPropertyUInt32(L"ConvertMode"));
    IBOBaseVector* controls = view->GetControls();
    for (std::uint32_t e = 0; e < controls->Size(); ++e) {
      auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(e));
      const TTFTRect rect = control->GetRect(2);
      text += Platform::FormatW(L" %u@%d,%d,%d,%d", control->GetElemType(), rect.left, rect.top,
                                rect.right, rect.bottom);
    }
    text += L"\n";
  }
  return text;
}

// A JSON document keeps no block IDs and leaves the references by item text unresolved: it is
// compared by its views' names and elements only.
std::wstring TFTExportRecord(IMPProject* project, bool blockIDs) {
  if (blockIDs) return SchemeText(SchemeOf(project));
  TTFTScheme* scheme = SchemeOf(project);
  if (!scheme) return L"no scheme\n";
  std::wstring text;
  IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t i = 0; i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    text += Platform::FormatW(L"view %s elements %u\n", view->GetName().c_str(),
                              view->GetControls()->Size());
  }
  return text;
}

bool AddViews(QrbTest::TScenarioBuilder& build, std::uint8_t masterType, std::uint8_t faderType,
              std::uint8_t faderDesign) {
  TTFTScheme* scheme = SchemeOf(build.Project());
  if (!scheme) return false;
  ITFTView* master = scheme->AddView();
  ITFTView* fader = scheme->AddView();
  if (!master || !fader) return false;
  auto* m = dynamic_cast<TTFTView*>(master);
  auto* f = dynamic_cast<TTFTView*>(fader);
  m->SetPropertyUInt8(L"viewtype", masterType);
  f->SetPropertyUInt8(L"viewtype", faderType);
  f->SetPropertyUInt8(L"DesignType", faderDesign);
  return m->SetLabel(L"Master") && f->SetLabel(L"Fader") && m->GetViewType() == masterType &&
         f->GetViewType() == faderType && f->GetPropertyUInt8(L"DesignType") == faderDesign &&
         m->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1) &&
         m->AddControl(TFT_ELEM_PICTURE, TTFTRect{0, 20, 40, 40}, -1) &&
         f->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1);
}

TEST(ScenarioTFTExport, TheTFTViewsOfARealDeviceGoToAQV9FileAndComeBackEqual) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kCentral, 23), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a container type", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetContainerTypes()), L"Add a container type",
        L"", L"");
    return scheme->FindOrAddContainerType(1, TCIT_FADER, false) != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"Add TFT views", [&] { return AddViews(build, 255, 1, 1); }));
  if (HasFatalFailure()) return;

  IBaseDevice* device = FirstDevice(build.Project());
  const std::wstring before = SchemeText(device->GetTFTScheme());
  const std::wstring file = app.File("views.qv9");
  {
    TTFTExportData data(device);
    ASSERT_TRUE(data.Collect());
    EXPECT_EQ(SchemeText(data.GetViews()), before);
    ASSERT_TRUE(data.SaveToFile(file));
  }
  {
    TTFTExportData back(device);
    ASSERT_TRUE(back.LoadFromFile(file));
    EXPECT_EQ(Platform::ToUtf8(SchemeText(back.GetViews())), Platform::ToUtf8(before));
  }
  // Export and load leave the project as it was.
  EXPECT_EQ(SchemeText(device->GetTFTScheme()), before);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TFTExport", &TFTExportRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioTFTExport, AProjectInTheFormOfVersion8ReopensWithItsViewsConverted) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kCentral, 23), nullptr);
  // The old view kinds: 1 master, 0 fader.
  EXPECT_TRUE(build.Edit(L"Add old TFT views", [&] { return AddViews(build, 1, 0, 1); }));
  if (HasFatalFailure()) return;

  const std::wstring file = app.File("version8.qp9");
  const std::uint32_t version = app.Version();
  manager->SetVersion(0x08320000);
  const bool saved = manager->SaveProject(file, true, true);
  manager->SetVersion(version);
  ASSERT_TRUE(saved);

  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(Platform::ToUtf8(SchemeText(SchemeOf(opened))),
            "type 2 size 1 intention 0\n"
            "view 1 Master type 255 convert 0: 2@0,0,20,10 27@0,20,40,40\n"
            "view 2 Fader type 2 convert 0: 2@0,0,20,10\n");
  reader.CloseProject();
  // The old views' unread button references and view groups are cleared by the open's
  // reference check, which says so; nothing else may be wrong.
  std::string errors;
  for (const std::wstring& line : app.ErrorLines())
    if (line.find(L"does not (longer) exist. (Cleared)") == std::wstring::npos ||
        (line.find(L"TFT Elements 0x80000000") == std::wstring::npos &&
         line.find(L"TFT View Group Preview 0x00000000") == std::wstring::npos))
      errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

// Both devices' schemes, each with its views' container types by label.
std::wstring TwoDeviceRecord(IMPProject* project, bool blockIDs) {
  std::wstring text;
  for (std::uint32_t d = 0; project && d < project->GetNetDevices()->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(d));
    ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
    if (!scheme) continue;
    text += Platform::FormatW(L"device %u\n", d);
    if (blockIDs) text += SchemeText(scheme);
    IBOBaseVector* views = scheme->GetViews();
    for (std::uint32_t i = 0; i < views->Size(); ++i) {
      auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
      // A JSON document leaves the container references by item text unresolved.
      auto* type = blockIDs ? dynamic_cast<TTFTContainerType*>(view->GetContainerType()) : nullptr;
      text += Platform::FormatW(L"view %s in %s elements %u\n", view->GetName().c_str(),
                                type ? type->GetLabel()->GetText().c_str() : L"(free)",
                                view->GetControls()->Size());
    }
  }
  return text;
}

TEST(ScenarioTFTExport, TheQV9FileOfOneDeviceIsImportedIntoASecondDeviceAndReopensEqual) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kCentral, 23), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a container type", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetContainerTypes()), L"Add a container type",
        L"", L"");
    auto* type =
        dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
    return type && type->SetPropertyText(L"Label", L"Strip") >= 0;
  }));
  EXPECT_TRUE(build.Edit(L"Add TFT views", [&] { return AddViews(build, 255, 1, 1); }));
  if (HasFatalFailure()) return;

  IBaseDevice* first = FirstDevice(build.Project());
  auto* second = dynamic_cast<IBaseDevice*>(build.Project()->GetNetDevices()->GetByIndex(1));
  ASSERT_NE(second, nullptr);
  const std::wstring file = app.File("import.qv9");
  {
    TTFTExportData data(first);
    ASSERT_TRUE(data.Collect());
    ASSERT_TRUE(data.SaveToFile(file));
  }
  const std::wstring firstBefore = SchemeText(first->GetTFTScheme());
  {
    // The main window's import road: one project import through the manager.
    TTFTViewFileImport import(second, file);
    ASSERT_TRUE(manager->RunProjectImport(0, &import));
  }
  EXPECT_EQ(SchemeText(first->GetTFTScheme()), firstBefore);
  const std::wstring record = TwoDeviceRecord(build.Project(), true);
  // Both devices' fader views sit in a container labelled as the exported one.
  const std::size_t at = record.find(L"view Fader in Strip elements 1");
  ASSERT_NE(at, std::wstring::npos);
  EXPECT_NE(record.find(L"view Fader in Strip elements 1", at + 1), std::wstring::npos);
  EXPECT_EQ(Platform::ToUtf8(TwoDeviceRecord(build.Project(), false)),
            "device 0\nview Master in (free) elements 2\nview Fader in (free) elements 1\n"
            "device 1\nview Master in (free) elements 2\nview Fader in (free) elements 1\n");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TFTImport", &TwoDeviceRecord);
  app.ExpectTheSameInEveryBlockFormat(build.Project(), &TwoDeviceRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

IColorPalettes* PalettesOf(IMPProject* project) {
  return dynamic_cast<IColorPalettes*>(project->GetGlobalData()->GetColorPalettes());
}

// A palette of its own colours, made by copying the first and changing one.
bool AddPalette(IMPProject* project, std::uint32_t value) {
  IColorPalettes* palettes = PalettesOf(project);
  IBOBaseVector* vector = palettes ? palettes->GetVector() : nullptr;
  auto* made = vector ? dynamic_cast<IColorPalette*>(vector->InsertNew(-1)) : nullptr;
  if (!made) return false;
  auto* first = dynamic_cast<IColorPalette*>(vector->GetByIndex(0));
  made->AsMPO()->AsBO()->CopyFrom(first->AsMPO()->AsBO(), nullptr);
  // Palettes of one export ID are one palette to an import.
  made->AsMPO()->AsPM()->SetPropertyText(L"ExportID", Platform::FormatW(L"Own_%x", value));
  return made->SetColor(16, value);
}

TEST(ScenarioTFTExport, AReplacedDeviceBringsItsTFTDataAndAFullProjectRefusesIt) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kCentral, 23), nullptr);
  EXPECT_TRUE(build.Edit(L"Add TFT views", [&] { return AddViews(build, 255, 255, 1); }));
  // Inside an undo step, whose save of the new palette asks for its export ID again.
  ASSERT_TRUE(build.Edit(L"Add an own palette", [&] {
    IMPProject* project = build.Project();
    auto* vector = dynamic_cast<Bo_ns::IBlockObject*>(PalettesOf(project)->GetVector());
    project->GetUndoManager()->SaveObject(vector, L"Insert", L"", L"");
    return AddPalette(project, 0xFF102030);
  }));
  // The file's own week-day names, which a refused import must not bring in.
  // The names are the scheme's; its week-day block streams them.
  auto days = [](IBaseDevice* device) {
    return dynamic_cast<Bo_ns::IQRBPropertyManager*>(device->GetTFTScheme());
  };
  auto sunday = [&](IBaseDevice* device) { return days(device)->GetPropertyText(L"sun", nullptr, L""); };
  ASSERT_NE(days(build.Device(0)), nullptr);
  const std::wstring ownSunday = sunday(build.Device(0));
  ASSERT_TRUE(build.Edit(L"Name the days", [&] {
    return days(build.Device(0))->SetPropertyText(L"sun", L"Dom") == 1;
  }));
  if (HasFatalFailure()) return;
  Platform::MemoryStream deviceFile;
  ASSERT_TRUE(manager->ExportDevice(build.Device(0), &deviceFile));

  // A fresh project takes the device with its views and its own palette; the two built-in
  // palettes are equal to the project's and merge.
  ASSERT_TRUE(manager->NewProject(0));
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* fresh = build.Project();
  const std::uint32_t palettesBefore = PalettesOf(fresh)->GetVector()->Size();
  deviceFile.SetPosition(0);
  ASSERT_TRUE(manager->ReplaceDevice(&deviceFile, build.Device(0), false, L"device file", 0, false));
  EXPECT_EQ(build.Device(0)->GetTFTScheme()->GetViews()->Size(), 2u);
  EXPECT_EQ(PalettesOf(fresh)->GetVector()->Size(), palettesBefore + 1);
  EXPECT_EQ(sunday(build.Device(0)), L"Dom");
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");

  // A project already holding its most palettes, none like the file's own: refused, unchanged.
  ASSERT_TRUE(manager->NewProject(0));
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* full = build.Project();
  const auto maxPalettes =
      static_cast<std::uint32_t>(full->AsMPO()->GetConst(L"MAX_COLOR_PALETTES"));
  for (std::uint32_t value = 0xFF000001; PalettesOf(full)->GetVector()->Size() < maxPalettes;
       ++value)
    ASSERT_TRUE(AddPalette(full, value));
  deviceFile.SetPosition(0);
  {
    // The user is told why, in a message box of its own.
    // The started application answers boxes itself; this one is shown.
    QrbTest::MessageBoxRecorder boxes;
    const bool wasQuiet = Qrbinfo_ns::InfoFormatter().IsQuiet();
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    EXPECT_FALSE(
        manager->ReplaceDevice(&deviceFile, build.Device(0), false, L"device file", 0, false));
    Qrbinfo_ns::InfoFormatter().SetInteractive(!wasQuiet);
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0xA1020049u);
    EXPECT_NE(boxes.texts[0].find(L"Cannot import. The selected file contains too many color palettes."),
              std::wstring::npos)
        << Platform::ToUtf8(boxes.texts[0]);
  }
  EXPECT_EQ(build.Device(0)->GetTFTScheme()->GetViews()->Size(), 0u);
  EXPECT_EQ(PalettesOf(full)->GetVector()->Size(), maxPalettes);
  EXPECT_EQ(sunday(build.Device(0)), ownSunday);
  EXPECT_NE(ownSunday, L"Dom");
}

TEST(ScenarioTFTExport, ABaseConfigurationBringsItsTFTDataAndNamesItsDefaultPalette) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  // The project's palettes renamed, so that none is the configuration's: its default
  // palette comes in as a new one, with a number no mixer has by default.
  IBOBaseVector* palettes = manager->GetActiveProject()->GetGlobalData()->GetColorPalettes();
  for (std::uint32_t i = 0; i < palettes->Size(); ++i) {
    auto* own = dynamic_cast<IColorPalette*>(palettes->GetByIndex(i));
    ASSERT_NE(own, nullptr);
    // Palettes of one export ID are one palette to an import.
    own->AsMPO()->AsPM()->SetPropertyText(L"ExportID", Platform::FormatW(L"Changed_%u", i));
  }
  const std::uint32_t palettesBefore = palettes->Size();
  // The first carried base configuration, through the installer of the running program.
  IBaseDevice* device = manager->AddDevice(8, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(device, nullptr);
  IVirtualMixer* mixer = device->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  const std::int32_t paletteID = device->AsMPO()->GetConst(L"WIZARD_CACV_BASECFG_DEFAULTPALETTE");
  ASSERT_GT(palettes->Size(), palettesBefore);
  // The mixer's default is the new palette that the configuration's own became.
  const std::uint32_t defaultPalette = mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette");
  Bo_ns::IBlockObject* expected = palettes->GetByID(defaultPalette);
  ASSERT_NE(expected, nullptr);
  EXPECT_GE(palettes->GetIndexOf(expected), static_cast<int>(palettesBefore));
  EXPECT_TRUE(QrbTest::AnyContains(
      app.LogLines(),
      Platform::FormatW(L"TFTImport::SetResult IMPORT Elem RefType(Palette) RefID(%d)", paletteID)))
      << "the configuration's palette " << paletteID;
  EXPECT_TRUE(QrbTest::AnyContains(
      app.LogLines(), Platform::FormatW(L"RefID(%d) processed(Import) NewRefID(%u)", paletteID,
                                        defaultPalette)));
  // The carried configuration's views have no view group; the reference check of its load says
  // so. Nothing else may be wrong.
  std::string errors;
  for (const std::wstring& line : app.ErrorLines())
    if (line.find(L"TFT View Group Preview 0x00000000 does not (longer) exist. (Cleared)") ==
        std::wstring::npos)
      errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace scenario_tft_export

// The first job end to end on the real classes: the program's data side started as the program
// starts it, a project of a network device with its master core, I/O units, a console frame with
// its modules, cabled and with a renamed unit, saved in the binary and the JSON form, opened
// again and compared.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/XMLFilter.h"
#include "QRBData/UndoManager.h"
#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBData/ObjectTag.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TProjectRecord;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// Parts of the built-in sample database.
constexpr std::uint32_t kCoreL = 185;
constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kDIO8 = 1201;
constexpr std::uint32_t kMADI64 = 1301;
constexpr std::uint32_t kFrame4 = 2001;
constexpr std::uint32_t kFader4 = 2101;
constexpr std::uint32_t kCentralT = 2201;
constexpr std::uint32_t kMasterUnit = 1;
constexpr std::uint32_t kPackageClass = 10;

// The keys that the unit's part configures by a text have the function the text gives them.
void ExpectConfiguredKeys(IIOUnit* unit) {
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  ASSERT_NE(part, nullptr);
  // Out of a mixer a unit finds no key by number: a fader module shares its keys with a mixer's
  // default unit and has none, a master holds the part's keys with their functions.
  IVirtualMixerVirtualChild* child = unit->AsVirtualMixerChild();
  if (!(child && child->GetVirtualMixer())) {
    EXPECT_EQ(unit->GetKeyByID(1), nullptr);
    Bo_ns::IBOBaseVector* own = unit->AsKeyCarrier()->GetKeys();
    if (unit->SharesStripKeys()) {
      EXPECT_EQ(own->Size(), 0u);
      return;
    }
    int withFunction = 0;
    for (std::uint32_t i = 0; i < own->Size(); ++i)
      if (auto* key = dynamic_cast<IKey*>(own->GetByIndex(i)); key && key->GetFunctionID() != 0)
        ++withFunction;
    EXPECT_GT(withFunction, 0);
    return;
  }
  Bo_ns::TObjectsList keys;
  database->ListKeyInfos(part, unit->GetModeBits(), keys);
  int configured = 0;
  for (std::uint32_t i = 0; i < keys.Count(); ++i) {
    Hwinfo_ns::IHWInfo* info = keys.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    if (!info || info->GetPropertyManager()->GetPropertyValueText(L"ConfigStr", 0, L"").empty())
      continue;
    ++configured;
    const std::uint32_t number = info->GetBlockObject()->GetID();
    IKey* key = unit->GetKeyByID(number);
    ASSERT_NE(key, nullptr) << "key " << number;
    EXPECT_NE(key->GetFunctionID(), 0) << "key " << number;
  }
  EXPECT_GT(configured, 0);
}

// The scenario's project: unit IDs as the user chose them, ports as the sample's parts name them.
// The key of the first element of the device's TFT view "Tagged".
IMPObject* TaggedKey(IMPProject* project) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0))
                         : nullptr;
  auto* scheme = device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  for (std::uint32_t i = 0; views && i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    if (!view || view->TMPObject::GetLabel()->GetText() != L"Tagged") continue;
    auto* button = dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(0));
    IKey* key = button ? button->GetKey() : nullptr;
    return key ? key->AsMPO() : nullptr;
  }
  return nullptr;
}

void BuildProject(TScenarioBuilder& build) {
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IIOUnit* core = build.Unit(0, kMasterUnit);
  ASSERT_NE(core, nullptr) << "the new device has its master core";
  EXPECT_EQ(core->GetTypeID(), kCoreL);

  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kDIO8, 11), nullptr);
  ASSERT_NE(build.InsertUnit(0, kMADI64, 12), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 22), nullptr);
  ASSERT_NE(build.InsertUnit(0, kCentralT, 23), nullptr);
  ExpectConfiguredKeys(build.Unit(0, 21));

  // The I/O units on the core's network and MADI ports, the frame on its console link, the
  // modules in the frame's slots.
  EXPECT_TRUE(build.Connect(0, 10, 1, kMasterUnit, 1));
  EXPECT_TRUE(build.Connect(0, 11, 1, kMasterUnit, 2));
  EXPECT_TRUE(build.Connect(0, 12, 1, kMasterUnit, 9));
  EXPECT_TRUE(build.Connect(0, 20, 5, kMasterUnit, 11));
  EXPECT_TRUE(build.Connect(0, 21, 1, 20, 1));
  EXPECT_TRUE(build.Connect(0, 22, 1, 20, 2));
  EXPECT_TRUE(build.Connect(0, 23, 1, 20, 4));

  EXPECT_TRUE(build.Rename(0, 10, L"Stage left"));

  // The second fader module becomes a master strip and then a fader again; each switch gives
  // its keys the part's functions.
  for (const std::uint8_t pFader : {std::uint8_t{255}, std::uint8_t{4}}) {
    EXPECT_TRUE(build.Edit(pFader == 255 ? L"Module 22 to master" : L"Module 22 to fader 4", [&] {
      IIOUnit* module = build.Unit(0, 22);
      return module && module->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", pFader) == 1;
    }));
    ExpectConfiguredKeys(build.Unit(0, 22));
  }

  // A TFT view whose button's key carries a documentation tag.
  EXPECT_TRUE(build.Edit(L"Tag the key of a TFT button", [&] {
    IMPProject* project = build.Project();
    auto* scheme = dynamic_cast<TTFTScheme*>(build.Device(0)->GetTFTScheme());
    if (!scheme) return false;
    project->GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetViews()),
                                          L"Add", L"", L"");
    auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
    if (!view || !view->SetLabel(L"Tagged") ||
        !view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1))
      return false;
    IMPObject* key = TaggedKey(project);
    Bo_ns::IObjectTag* tag = key ? key->AsTO()->AssignObjectTag(true) : nullptr;
    return tag && tag->GetDescription()->SetText(L"Presenter's key") && key->AsTO()->HasObjectTag();
  }));
}

TEST(Scenario, AProjectOfRealUnitsIsSavedAndOpenedAgainWithAllItsDevicesUnitsAndCables) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->NewProject(0));

  TScenarioBuilder build(*manager);
  BuildProject(build);
  if (HasFatalFailure()) return;
  IMPProject* project = manager->GetActiveProject();
  // A value that the project's database class defines goes with the file too.
  EXPECT_EQ(project->AsMPO()->AsPM()->SetPropertyText(L"Customer", L"Northwind Radio"), 1);
  const TProjectRecord saved = TProjectRecord::Of(project);
  ASSERT_EQ(saved.devices.size(), 1u);
  EXPECT_GE(saved.devices[0].units.size(), 8u) << Platform::ToUtf8(saved.Text());
  EXPECT_FALSE(saved.devices[0].connections.empty());
  // A project made by this program is valid as it stands.
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  const std::wstring binary = app.File("Scenario.qp9");
  const std::wstring json = app.File("Scenario.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  app.TakeDataFixes();

  {
    SCOPED_TRACE("the binary file in a fresh project manager");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(app.TakeDataFixes(), 0) << "the open had to fix the data";
    EXPECT_EQ(QrbTest::JoinedLines(app.CorrectionLines()), "") << "the open corrected the project";
    EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(opened->AsMPO()->AsBO())), "");
    EXPECT_EQ(TProjectRecord::Of(opened).Text(), saved.Text());
    EXPECT_EQ(opened->AsMPO()->AsPM()->GetPropertyText(L"Customer", nullptr, L""), L"Northwind Radio");
    IMPObject* key = TaggedKey(opened);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->AsTO()->HasObjectTag()) << "the key lost its tag";
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file in a temporary project");
    std::int16_t status = 0;
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version(), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TProjectRecord::Of(back.get()).Text(false), saved.Text(false));
    EXPECT_EQ(back->GetPropertyText(L"Customer", nullptr, L""), L"Northwind Radio");
  }
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// The values that the database's class of the project defines go with the project in every
// format, beside its devices; a file written without them opens with the class's defaults.
TEST(Scenario, TheProjectKeepsTheValuesOfItsDatabaseClassInEveryFormat) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = manager->GetActiveProject();
  auto* undo = dynamic_cast<Bo_ns::IUndoManager*>(project->AsMPO()->AsPM()->GetUndoManager());
  ASSERT_NE(undo, nullptr);
  const std::wstring devices = TProjectRecord::Of(project).Text(false);
  auto identify = [&] {
    Bo_ns::IQRBPropertyManager* values = manager->GetActiveProject()->AsMPO()->AsPM();
    undo->BeginEdit();
    const bool done = values->SetPropertyText(L"Customer", L"Northwind Radio") == 1 &&
                      values->SetPropertyText(L"ProjectNumber", L"NR-0042") == 1 &&
                      values->SetPropertyText(L"NetworkPrefix", L"192.168.7.") == 1;
    undo->EndEdit(L"Identification");
    return done;
  };
  auto shown = [&](const wchar_t* name) {
    return manager->GetActiveProject()->AsMPO()->AsPM()->GetPropertyText(name, nullptr, L"");
  };
  // The edit is one undo step: undone, the class's defaults are back and the devices stay; made
  // again, the values are there again.
  ASSERT_TRUE(identify());
  EXPECT_EQ(shown(L"Customer"), L"Northwind Radio");
  undo->Undo();
  EXPECT_EQ(shown(L"Customer"), L"");
  EXPECT_EQ(shown(L"ProjectNumber"), L"");
  EXPECT_EQ(shown(L"NetworkPrefix"), L"10.0.0.");
  EXPECT_EQ(TProjectRecord::Of(manager->GetActiveProject()).Text(false), devices);
  ASSERT_TRUE(identify());
  project = manager->GetActiveProject();
  Bo_ns::IQRBPropertyManager* values = project->AsMPO()->AsPM();
  values->SetPropertyText(L"Title", L"Studio 3");
  auto* model = dynamic_cast<TMPProject*>(project);
  ASSERT_NE(model, nullptr);

  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = app.Version();
  versions.lowestReadableVersion = MP_LOWEST_READABLE_VERSION;
  enum Format { kBinary, kBinary32, kXML, kJSON };
  auto write = [&](Format format, Platform::MemoryStream& stream) {
    Bo_ns::IBlockObject* root = model->AsBO();
    switch (format) {
      case kBinary: return Bo_ns::TBinaryFilter(&stream, 0x42, &versions).Write(L"QP9", root);
      case kBinary32: return Bo_ns::TBinaryFilter32(&stream, 0x42, &versions).Write(L"QP9", root);
      case kXML: return Bo_ns::TXMLFilter(&stream, 0x42, &versions).Write(L"QP9", root);
      case kJSON: return Bo_ns::TJSONFilter(&stream, 0x42, &versions).Write(L"QP9", root);
    }
    return std::int16_t{999};
  };
  auto read = [&](Format format, Platform::MemoryStream& stream, TMPProject& into) {
    stream.Seek(0, Platform::SeekOrigin::Begin);
    switch (format) {
      case kBinary: return Bo_ns::TBinaryFilter(&stream, 0x42, &versions).Read(L"QP9", &into);
      case kBinary32: return Bo_ns::TBinaryFilter32(&stream, 0x42, &versions).Read(L"QP9", &into);
      case kXML: return Bo_ns::TXMLFilter(&stream, 0x42, &versions).Read(L"QP9", &into);
      case kJSON: return Bo_ns::TJSONFilter(&stream, 0x42, &versions).Read(L"QP9", &into);
    }
    return std::int16_t{999};
  };
  auto text = [](TMPProject& from, const wchar_t* name) { return from.GetPropertyText(name, nullptr, L""); };

  const struct {
    Format format;
    const char* name;
  } formats[] = {{kBinary, "binary"}, {kBinary32, "32-bit binary"}, {kXML, "XML"}, {kJSON, "JSON"}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.name);
    Platform::MemoryStream stream;
    ASSERT_LT(write(format.format, stream), 999);
    TMPProject back(nullptr, BID_Project_Temp, nullptr);
    EXPECT_LT(read(format.format, stream, back), 999);
    EXPECT_EQ(text(back, L"Customer"), L"Northwind Radio");
    EXPECT_EQ(text(back, L"ProjectNumber"), L"NR-0042");
    EXPECT_EQ(text(back, L"NetworkPrefix"), L"192.168.7.");
    EXPECT_EQ(text(back, L"Title"), L"Studio 3");
    EXPECT_EQ(TProjectRecord::Of(&back).Text(false), devices);
  }

  // As a file of before: the project without its class writes no such values.
  model->SetClassDefName(std::wstring());
  ASSERT_EQ(model->GetClassDef(), nullptr);
  for (const auto& format : formats) {
    SCOPED_TRACE(std::string("without the class's values, ") + format.name);
    Platform::MemoryStream stream;
    ASSERT_LT(write(format.format, stream), 999);
    TMPProject back(nullptr, BID_Project_Temp, nullptr);
    EXPECT_LT(read(format.format, stream, back), 999);
    EXPECT_EQ(text(back, L"Customer"), L"");
    EXPECT_EQ(text(back, L"NetworkPrefix"), L"10.0.0.");
    EXPECT_EQ(text(back, L"Title"), L"Studio 3");
    EXPECT_EQ(TProjectRecord::Of(&back).Text(false), devices);
  }
  model->SetClassDefName(L"PROJECT");
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A save whose final rename the file system refuses leaves the file and its backups as the last
// save left them; an open that has to repair the data says so.
TEST(Scenario, ARefusedSaveLeavesTheSavedProjectAndARepairingOpenSaysSo) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  BuildProject(build);
  if (HasFatalFailure()) return;
  const std::wstring file = app.File("Refused.qp9");
  manager->SetBackupLevels(2);
  ASSERT_TRUE(manager->SaveProject(file, false, false));
  ASSERT_TRUE(manager->SaveProject(file, false, false));
  const TProjectRecord saved = TProjectRecord::Of(manager->GetActiveProject());

  class TRefusingTarget : public IMPSaveTarget {
   public:
    bool Rename(const std::wstring&, const std::wstring&, std::wstring& errorText) override {
      errorText = L"Read-only file system";
      return false;
    }
  } refusing;
  EXPECT_TRUE(build.Rename(0, 10, L"Stage right"));
  manager->SetSaveTarget(&refusing);
  EXPECT_FALSE(manager->SaveProject(file, false, false));
  manager->SetSaveTarget(nullptr);
  for (const std::wstring& line : app.ErrorLines())
    EXPECT_NE(line.find(L"Could not save project"), std::wstring::npos) << Platform::ToUtf8(line);
  {
    TMPProjectManager reader(false);
    reader.SetVersion(app.Version());
    ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
    reader.FinishOpenProject(0);
    EXPECT_EQ(TProjectRecord::Of(reader.GetActiveProject()).Text(), saved.Text());
    reader.CloseProject();
  }

  // An after-load step of the open leaves the device naming a serial protocol the database
  // does not list; the validation finds it and the repair is announced.
  struct TBreakDevice : TALProcTarget {
    IMPProject* project = nullptr;
    static void Run(TALProcTarget* target) {
      IMPProject* project = static_cast<TBreakDevice*>(target)->project;
      if (auto* device = dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)))
        device->AsMPO()->AsPM()->SetPropertyInt32(L"SerialProtoType", 77);
    }
  } breaker;
  app.TakeDataFixes();
  TMPProjectManager reader(false);
  reader.SetVersion(app.Version());
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  breaker.project = reader.GetTempProject();
  ASSERT_NE(breaker.project, nullptr);
  breaker.project->AddAfterLoadProc(TALProcInfo{1, &TBreakDevice::Run, &breaker, plsFixing});
  reader.FinishOpenProject(0);
  EXPECT_GE(app.TakeDataFixes(), 1);
  EXPECT_TRUE(reader.GetActiveProject()->AsMPO()->ValidData());
  bool reported = false;
  for (const std::wstring& line : app.LogLines())
    reported = reported || line.find(L"Mixplan corrected some configuration") != std::wstring::npos;
  EXPECT_TRUE(reported);
  reader.CloseProject();
}

// The validation that runs on every open still finds what is really wrong: a device that names
// a serial protocol the database does not list is reported, and the data fix repairs it.
TEST(Scenario, AProjectWithAnInvalidReferenceFailsTheValidationAndTheFixRepairsIt) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  IBaseDevice* device = manager->AddDevice(DEVKIND_NET, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(device, nullptr);
  IMPProject* project = manager->GetActiveProject();
  EXPECT_TRUE(project->AsMPO()->ValidData());
  device->AsMPO()->AsPM()->SetPropertyInt32(L"SerialProtoType", 77);
  EXPECT_FALSE(project->AsMPO()->ValidData());
  const std::vector<std::wstring> findings =
      QrbTest::ValidationFindings(project->AsMPO()->AsBO());
  ASSERT_EQ(findings.size(), 1u) << QrbTest::JoinedLines(findings);
  EXPECT_NE(findings[0].find(L"SERIALPROTOTYPE"), std::wstring::npos)
      << QrbTest::JoinedLines(findings);

  // The data fix clears it, and the project is valid again.
  EXPECT_TRUE(project->AsMPO()->FixData(nullptr));
  EXPECT_EQ(device->AsMPO()->AsPM()->GetPropertyInt32(L"SerialProtoType"), 0);
  EXPECT_TRUE(project->AsMPO()->ValidData());
  EXPECT_GE(app.TakeDataFixes(), 1);
}

// A package brings its sub-units, its components and the related parts it sits in; a database
// update (every open of a project saved with an older data set runs one) finds them all again
// and adds nothing.
TEST(Scenario, EveryPackageOfTheSampleKeepsItsUnitsThroughADatabaseUpdate) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  ASSERT_NE(database, nullptr);
  Bo_ns::TObjectsList parts;
  database->ListParts(parts);
  std::vector<std::uint32_t> packages;
  for (std::uint32_t i = 0; i < parts.Count(); ++i) {
    Hwinfo_ns::IHWPartInfo* part = database->GetPartInfo(parts.GetItem(i).GetValue());
    if (part && part->GetClass() == kPackageClass) packages.push_back(parts.GetItem(i).GetValue());
  }
  ASSERT_FALSE(packages.empty());

  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  for (std::uint32_t package : packages) {
    SCOPED_TRACE(package);
    const std::uint32_t id = 100 + package % 100;
    ASSERT_NE(build.InsertUnit(0, package, id), nullptr);
    const std::wstring inserted = TProjectRecord::Of(build.Project()).Text();
    const std::uint32_t version = database->GetActiveDataSetID();
    for (int round = 0; round < 2; ++round) {
      build.Device(0)->AsMPO()->HWInfoUpdate(version - 1, version);
      EXPECT_EQ(TProjectRecord::Of(build.Project()).Text(), inserted) << "update " << round;
    }
  }
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(build.Project()->AsMPO()->AsBO())),
            "");
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace

// A second AIO-8 beside the first, at unit 11 or 12, cabled to the core or not, the second added
// as the program adds a unit (without mode, then the mode given: line or microphone): saved in the binary
// and the JSON form, both open again with the same devices, units and cables, and nothing logged
// as an error.
TEST(Scenario, ASecondAIO8BesideTheFirstIsSavedAndOpenedAgain) {
  // The AIO-8's two modes: its line inputs (function blocks 0 and 1) or its microphone inputs.
  constexpr std::uint32_t kLine = 0x3;
  constexpr std::uint32_t kMic = 0x5;
  for (const std::uint32_t at : {11u, 12u})
    for (const bool cabled : {false, true}) {
      const std::uint32_t mode = cabled ? kMic : kLine;
      SCOPED_TRACE(Platform::FormatW(L"second AIO-8 at %u, %s, mode %u", at,
                                     cabled ? L"cabled" : L"not cabled", mode));
      TScenarioApp app;
      ASSERT_TRUE(app.Started());
      TMPProjectManager* manager = app.Manager();
      ASSERT_TRUE(manager->NewProject(0));
      TScenarioBuilder build(*manager);
      ASSERT_NE(build.AddNetDevice(), nullptr);
      ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
      if (at == 12) {
        ASSERT_NE(build.InsertUnit(0, kDIO8, 11), nullptr);
      }
      EXPECT_TRUE(build.Edit(L"Add a second AIO-8", [&] {
        IIOUnit* unit = build.Device(0)->InsertIOUnit(kAIO8, at, 0, 0, 0, 0, 0);
        if (!unit) return false;
        unit->SetModeBits(mode, 0xFFFFFFFF);
        return true;
      }));
      EXPECT_TRUE(build.Rename(0, at, L"Stage right"));
      if (cabled) {
        EXPECT_TRUE(build.Connect(0, 10, 1, kMasterUnit, 1));
        EXPECT_TRUE(build.Connect(0, at, 1, kMasterUnit, 2));
      }
      if (HasFatalFailure()) return;
      const TProjectRecord saved = TProjectRecord::Of(manager->GetActiveProject());
      ASSERT_NE(saved.Device(0), nullptr);
      EXPECT_GE(saved.Device(0)->units.size(), 3u);
      app.ExpectTheSameAfterSaveAndOpen(
          *manager, "SecondAIO8-" + std::to_string(at) + (cabled ? "-cabled" : ""),
          [](IMPProject* project, bool blockIDs) { return TProjectRecord::Of(project).Text(blockIDs); });
      EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
    }
}

// Build step: makes the base configurations that the support-file package carries (items 100 to
// 102) with the project model itself: each a small project of one mixing core (device 0x40) on
// a core part of the sample hardware database, written as the project manager writes a base
// configuration. The wizards' configuration holds the sample's whole wizard console with its
// TFT views and the logo, which becomes its project's first file resource.
//   MakeBaseConfigs <output folder> <logo picture>
#include <cstdio>
#include <filesystem>
#include <string>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBUtil/Util.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace {

namespace fs = std::filesystem;

// The version the base configurations are written with (that of their package items).
constexpr std::uint32_t kBaseConfigVersion = 0x09020100;

struct TBaseConfig {
  const char* file;
  const wchar_t* title;
  const wchar_t* projectID;
  const wchar_t* deviceName;
  std::uint8_t wizMode;
  std::uint32_t corePart;
  bool wizardConsole;
};

// Invented names on the sample database's cores: the wizard core W1, the large and the small.
constexpr TBaseConfig kConfigs[] = {
    {"CA2.bcp", L"ORX wizard core", L"ORXW", L"ORX_W1", 1, 4143, true},
    {"CW2.bcp", L"ORX large core", L"ORXL", L"ORX_L1", 0, 185, false},
    {"CC2.bcp", L"ORX small core", L"ORXS", L"ORX_S1", 0, 186, false},
};

// The units of the wizard console beside its core: the part, the unit ID the wizard's keys give
// the role, and the core port with the unit's own port it is cabled to (0: not cabled).
struct TWizardUnit {
  std::uint32_t part;
  std::uint32_t id;
  std::uint32_t corePort;
  std::uint32_t unitPort;
};

constexpr TWizardUnit kWizardUnits[] = {
    {2999, 10, 0, 0},  // the console
    {2401, 11, 0, 0},  // the desk
    {8953, 13, 5, 3},  // fader module 1
    {8953, 15, 7, 3},  // fader module 3 (the place of module 2 stays free)
    {1501, 20, 12, 1}, // the power module at the power input
    {1101, 30, 2, 1},  // box 1
    {1301, 40, 9, 2},  // the MADI module
    {1401, 41, 8, 1},  // the Dante module
    {2202, 16, 10, 1}, // the central module
};

// The modules' TFT view: its upper containers of fader modules 1 and 2 show the two
// fader-strip views. The fader modules do not show it by default: only a unit with a view
// assistant may name a default view, and the sample's wizard fader module has none.
constexpr std::uint32_t kModulesView = 3;
constexpr std::uint32_t kFaderStripViewType = 2;
// The size of a fader strip's container type: the sample's fader-strip preview.
constexpr std::uint8_t kFaderStripSize = 1;
struct TUpperContainer {
  std::uint32_t element;
  std::uint32_t shownView;
};
constexpr TUpperContainer kUpperContainers[] = {{22, 4}, {23, 5}};

// The shipped files name no account of the machine that built them.
Qrbutil_ns::UserNameLookupResult ShippedAuthor() {
  return {Qrbutil_ns::UserNameStatus::Found, 0, L"Base configuration"};
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "MakeBaseConfigs: %s\n", text.c_str());
  return 1;
}

Mpd_ns::IIOUnit* InsertUnit(Mpd_ns::IBaseDevice* device, std::uint32_t part, std::uint32_t id) {
  Hwinfo_ns::IHWPartInfo* info = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(part);
  return info ? device->InsertIOUnit(part, id, info->GetDefaultModeBits(), 0xFFFFFFFF, 0, 0, 0)
              : nullptr;
}

// Empty when the console was made, else what could not be made.
std::string MakeWizardConsole(Mpd_ns::IBaseDevice* device) {
  Bo_ns::IQRBPropertyManager* properties = device->AsMPO()->AsPM();
  properties->SetPropertyUInt8(L"WizType", 1);
  properties->SetPropertyUInt8(L"WizardsConfigVersion", 5);
  Mpd_ns::IIOUnit* core = device->GetIOUnit(1);
  if (!core) return "no core";
  for (const TWizardUnit& unit : kWizardUnits) {
    Mpd_ns::IIOUnit* made = InsertUnit(device, unit.part, unit.id);
    if (!made) return "no unit " + std::to_string(unit.id) + " of part " + std::to_string(unit.part);
    if (unit.corePort && !core->ConnectPart(unit.corePort, made, unit.unitPort, false))
      return "unit " + std::to_string(unit.id) + " does not connect to core port " +
             std::to_string(unit.corePort);
  }
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  auto* modules = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView(kModulesView)) : nullptr;
  if (!modules) return "no TFT view " + std::to_string(kModulesView);
  // The fader-strip views name their container type by its number, which the configuration
  // carries with them: types are numbered from 1 as they are made.
  Mpd_ns::ITFTContainerType* type = nullptr;
  for (std::uint32_t made = 0; made < kFaderStripViewType; ++made)
    type = scheme->FindOrAddContainerType(kFaderStripSize, Mpd_ns::TCIT_FADER, true);
  auto* typeBlock = dynamic_cast<Bo_ns::IBlockObject*>(type);
  if (!typeBlock || typeBlock->GetID() != kFaderStripViewType)
    return "no container type " + std::to_string(kFaderStripViewType);
  std::int32_t left = 0;
  for (const TUpperContainer& upper : kUpperContainers) {
    auto* strip = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView(upper.shownView));
    auto* container = dynamic_cast<Mpd_ns::TTFTControl*>(modules->AddControl(
        Mpd_ns::TFT_ELEM_CONTAINER, Mpd_ns::TTFTRect{left, 0, left + 20, 60}, -1));
    if (!strip || !container) return "no upper container " + std::to_string(upper.element);
    strip->SetPropertyUInt8(L"viewtype", kFaderStripViewType);
    container->SetID(upper.element, 0);
    container->SetPropertyUInt32(L"ViewID", upper.shownView);
    left += 30;
  }
  return {};
}

// The logo: the project's first file resource, which a load of the configuration hands to the
// device it fills.
bool AddLogo(Mpd_ns::IMPProject* project, const fs::path& picture) {
  Mpd_ns::TMPFileManager* files = Mpd_ns::ProjectFiles::FindFileManager(project->AsMPO()->AsBO());
  if (!files) return false;
  std::error_code ec;
  if (!fs::is_regular_file(picture, ec)) return false;
  Platform::MemoryStream bytes;
  bytes.LoadFromFile(picture);
  bytes.SetPosition(0);
  Mpd_ns::TMPFileRessourceInfo* logo = nullptr;
  return files->AddFileFromStream(L"Logo", &bytes, logo, 0) && logo &&
         static_cast<Bo_ns::TBlockObject*>(logo)->GetID() == 1;
}

bool Make(const TBaseConfig& config, const fs::path& folder, const fs::path& logo) {
  Mpd_ns::TMPProjectManager manager(false);
  manager.SetVersion(kBaseConfigVersion);
  manager.NewProject(0);
  Mpd_ns::IMPProject* project = manager.GetActiveProject();
  Bo_ns::IQRBPropertyManager* projectProperties = project->AsMPO()->AsPM();
  projectProperties->SetPropertyText(L"Title", config.title);
  projectProperties->SetPropertyText(L"ProjectID", config.projectID);
  Mpd_ns::IBaseDevice* device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  if (!device || device->AsMPO()->AsBO()->GetID() != 0x40) return false;
  Bo_ns::IQRBPropertyManager* properties = device->AsMPO()->AsPM();
  properties->SetPropertyText(L"Name", config.deviceName);
  properties->SetPropertyUInt8(L"WizMode", config.wizMode);
  // A new device comes with the program's default core: the configuration's own takes its place.
  Mpd_ns::IIOUnit* core = device->GetIOUnit(1);
  if (!core) core = InsertUnit(device, config.corePart, 1);
  else if (core->GetTypeID() != config.corePart && !core->SetTypeID(config.corePart)) return false;
  if (!core) return false;
  if (core->GetModeBits() == 0)
    if (Hwinfo_ns::IHWPartInfo* part = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(config.corePart))
      core->SetModeBits(part->GetDefaultModeBits(), 0xFFFFFFFF);
  if (config.wizardConsole) {
    const std::string error = MakeWizardConsole(device);
    if (!error.empty()) {
      Fail(std::string(config.file) + ": " + error);
      return false;
    }
    if (!AddLogo(project, logo)) {
      Fail(std::string(config.file) + ": the logo " + logo.string() + " could not be added");
      return false;
    }
  }
  const fs::path file = folder / config.file;
  return manager.DoSaveBaseConfig(Platform::FromUtf8(file.string()), true, true,
                                  Bo_ns::TBlockFilterProgress{});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: MakeBaseConfigs <output folder> <logo picture>");
  const fs::path folder = argv[1];
  const fs::path logo = argv[2];
  std::error_code ec;
  fs::create_directories(folder, ec);
  Bo_ns::InitQRBData();
  Mpd_ns::RegisterMPTypes();
  Mpd_ns::RegisterMPMessages();
  Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
  Mpd_ns::SetHistoryUserNameLookup(&ShippedAuthor);
  // The core parts, and every limit of what a configuration holds, come from the sample
  // database compiled into the program: without it a configuration would carry no core.
  Hwinfo_ns::THWDBSources sources = 0;
  Hwinfo_ns::SetHWDBSource(sources, Hwinfo_ns::HWDB_SRC_INTERNAL, true);
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::CreateHWDB(sources, L"HWInfo.qhi");
  if (!database) return Fail("the compiled-in hardware database could not be loaded");
  Mpd_ns::SetModelHWInfoDB(database);
  // Where no mixing core class is registered, the base device fills the list of mixing cores.
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  if (!broker->IsRegistered(&Mpd_ns::CLSID_TNetDevice))
    broker->Register(
        &Mpd_ns::CLSID_TNetDevice,
        [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
          return new Mpd_ns::TBaseDevice(parent, 0);
        },
        "Mpd_ns::TBaseDevice");
  int result = 0;
  for (const TBaseConfig& config : kConfigs)
    if (!Make(config, folder, logo)) result = Fail(std::string("could not write ") + config.file);
  // The writer's backup folder stays only when something put a file into it.
  fs::remove(folder / "Backup", ec);
  Mpd_ns::SetModelHWInfoDB(nullptr);
  Hwinfo_ns::DeleteHWDB();
  Mpd_ns::UnregisterMPTypes();
  Bo_ns::DeinitQRBData();
  return result;
}

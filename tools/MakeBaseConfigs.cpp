// Build step: makes the base configurations that the support-file package carries (items 100 to
// 102) with the project model itself: each a small project of one mixing core (device 0x40) on
// a core part of the sample hardware database, written as the project manager writes a base
// configuration.
//   MakeBaseConfigs <output folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBUtil/Util.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"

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
};

// Invented names on the sample database's cores: the wizard core W1, the large and the small.
constexpr TBaseConfig kConfigs[] = {
    {"CA2.bcp", L"ORX wizard core", L"ORXW", L"ORX_W1", 1, 4143},
    {"CW2.bcp", L"ORX large core", L"ORXL", L"ORX_L1", 0, 185},
    {"CC2.bcp", L"ORX small core", L"ORXS", L"ORX_S1", 0, 186},
};

// The shipped files name no account of the machine that built them.
Qrbutil_ns::UserNameLookupResult ShippedAuthor() {
  return {Qrbutil_ns::UserNameStatus::Found, 0, L"Base configuration"};
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "MakeBaseConfigs: %s\n", text.c_str());
  return 1;
}

bool Make(const TBaseConfig& config, const fs::path& folder) {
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
  if (!device->GetIOUnit(1) && !device->InsertIOUnit(config.corePart, 1, 0, 0)) return false;
  const fs::path file = folder / config.file;
  return manager.DoSaveBaseConfig(Platform::FromUtf8(file.string()), true, true,
                                  Bo_ns::TBlockFilterProgress{});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: MakeBaseConfigs <output folder>");
  const fs::path folder = argv[1];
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
    if (!Make(config, folder)) result = Fail(std::string("could not write ") + config.file);
  // The writer's backup folder stays only when something put a file into it.
  fs::remove(folder / "Backup", ec);
  Mpd_ns::SetModelHWInfoDB(nullptr);
  Hwinfo_ns::DeleteHWDB();
  Mpd_ns::UnregisterMPTypes();
  Bo_ns::DeinitQRBData();
  return result;
}

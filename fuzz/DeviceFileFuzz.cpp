// Feeds arbitrary bytes to the project manager's readers of device data: as a device file that
// replaces a mixing core of the active project, and as a project stream read into a
// sub-project. A refused read must leave the active project as it was, checking item IDs, with
// its own ID and no temporary project; a read sub-project is dropped again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "TFTSchemeSeed.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/Device.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

constexpr std::uint32_t kVersion = 0x09020100;

void Start() {
  static const bool started = [] {
    Bo_ns::InitQRBData();
    Mpd_ns::RegisterMPTypes();
    Mpd_ns::RegisterMPMessages();
    // The base device stands in for a mixing core where the model has no class of its own.
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    if (!broker->IsRegistered(&Mpd_ns::CLSID_TNetDevice))
      broker->Register(
          &Mpd_ns::CLSID_TNetDevice,
          [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
            return new Mpd_ns::TBaseDevice(parent, 0);
          },
          "Mpd_ns::TBaseDevice");
    return true;
  }();
  (void)started;
}

struct TManager {
  TManager() {
    manager.SetVersion(kVersion);
    manager.NewProject(0);
    device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  }
  Mpd_ns::TMPProjectManager manager{false};
  Mpd_ns::IBaseDevice* device = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Start();
  static QrbTest::ProjectChildrenScope children;
  TManager m;
  FuzzCheck(m.device != nullptr);
  Mpd_ns::IMPProject* active = m.manager.GetActiveProject();
  Platform::MemoryStream stream;
  stream.Write(data, size);
  const bool replaced = m.manager.ReplaceDevice(&stream, m.device, false, L"fuzz", 0, false);
  FuzzCheck(m.manager.GetActiveProject() == active);
  FuzzCheck(m.manager.GetTempProject() == nullptr);
  FuzzCheck(!active->AsIR()->IsNoIDCheck());
  FuzzCheck(active->AsMPO()->AsBO()->GetID() == Mpd_ns::BID_Project_Active);
  if (replaced) FuzzCheck(m.device->AsMPO()->AsBO()->GetID() == 64);

  Platform::MemoryStream project;
  project.Write(data, size);
  if (Mpd_ns::IMPProject* sub =
          m.manager.OpenSubProjectFromStream(&project, Bo_ns::TBlockFilterProgress{}))
    m.manager.DiscardOpenSubProject(sub);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Start();
  std::vector<std::pair<std::string, std::string>> seeds;
  QrbTest::ProjectChildrenScope children;
  TManager m;
  Platform::MemoryStream device;
  if (m.device && m.manager.ExportDevice(m.device, &device))
    seeds.emplace_back("seed-device-file",
                       std::string(device.Bytes().begin(), device.Bytes().end()));
  const std::filesystem::path file = FuzzTempFolder() / "seed.qp9";
  if (m.manager.SaveProject(Platform::FromUtf8(file.string()), true, true)) {
    Platform::MemoryStream stream;
    stream.LoadFromFile(file);
    seeds.emplace_back("seed-project-one-device",
                       std::string(stream.Bytes().begin(), stream.Bytes().end()));
  }
  // The same device with a TFT scheme.
  if (m.device) AddSeedTFTScheme(*m.device);
  Platform::MemoryStream tft;
  if (m.device && m.manager.ExportDevice(m.device, &tft))
    seeds.emplace_back("seed-device-file-tft", std::string(tft.Bytes().begin(), tft.Bytes().end()));
  if (m.manager.SaveProject(Platform::FromUtf8(file.string()), true, true)) {
    Platform::MemoryStream stream;
    stream.LoadFromFile(file);
    seeds.emplace_back("seed-project-one-device-tft",
                       std::string(stream.Bytes().begin(), stream.Bytes().end()));
  }
  return seeds;
}

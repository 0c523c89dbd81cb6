// Feeds arbitrary bytes to the reader of TFT view files (".qv9"), loaded into the export data of
// a device of the active project. A refused file leaves the project checking item IDs, in its
// load state, and the device's own scheme untouched; a read one must stream out again and is
// then imported into the device.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTImportExportControl.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace {

constexpr std::uint32_t kTFTExportFuzzVersion = 0x09020100;

void TFTExportFuzzStart() {
  static const bool started = [] {
    Bo_ns::InitQRBData();
    Mpd_ns::RegisterMPTypes();
    Mpd_ns::RegisterMPMessages();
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

struct TTFTExportFuzzManager {
  TTFTExportFuzzManager() {
    manager.SetVersion(kTFTExportFuzzVersion);
    manager.NewProject(0);
    device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  }
  Mpd_ns::TMPProjectManager manager{false};
  Mpd_ns::IBaseDevice* device = nullptr;
};

std::string TFTExportFuzzRead(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFTExportFuzzStart();
  static QrbTest::ProjectChildrenScope children;
  TTFTExportFuzzManager m;
  FuzzCheck(m.device != nullptr);
  Mpd_ns::IMPProject* project = m.manager.GetActiveProject();
  const std::uint16_t state = project->GetOperationWord();
  const std::filesystem::path file = FuzzTempFolder() / "input.qv9";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Mpd_ns::TTFTExportData loaded(m.device);
  const bool read = loaded.LoadFromFile(Platform::FromUtf8(file.string()));
  FuzzCheck(!project->AsIR()->IsNoIDCheck());
  FuzzCheck(project->GetOperationWord() == state);
  if (Mpd_ns::ITFTScheme* own = m.device->GetTFTScheme()) FuzzCheck(own->GetViews()->Size() == 0);
  if (read) {
    const std::filesystem::path again = FuzzTempFolder() / "again.qv9";
    FuzzCheck(loaded.SaveToFile(Platform::FromUtf8(again.string())));
    FuzzCheck(!project->AsIR()->IsNoIDCheck());
    // A read file is imported as the TFT import command does: whatever it holds, the import
    // ends with the project checking item IDs again.
    Mpd_ns::TTFTImportExportControl control;
    loaded.Preset(0, &control);
    int count = 0;
    if (loaded.Analyse(&control, &count) == 0) FuzzCheck(loaded.Import(&control) == 0);
    FuzzCheck(!project->AsIR()->IsNoIDCheck());
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  TFTExportFuzzStart();
  std::vector<std::pair<std::string, std::string>> seeds;
  QrbTest::ProjectChildrenScope children;
  TTFTExportFuzzManager m;
  if (!m.device) return seeds;
  const std::filesystem::path file = FuzzTempFolder() / "seed.qv9";
  {
    Mpd_ns::TTFTExportData empty(m.device);
    if (empty.Collect() && empty.SaveToFile(Platform::FromUtf8(file.string())))
      seeds.emplace_back("seed-tft-export-empty", TFTExportFuzzRead(file));
  }
  AddSeedTFTScheme(*m.device);
  Mpd_ns::TTFTExportData views(m.device);
  if (views.Collect() && views.SaveToFile(Platform::FromUtf8(file.string())))
    seeds.emplace_back("seed-tft-export-views", TFTExportFuzzRead(file));
  return seeds;
}

// Feeds arbitrary bytes to the project manager's open: the file is checked (header, CRC,
// versions), read into a temporary project and, when that succeeded, settled and activated.
// A failed open must leave the active project and the manager's file as they were; an opened
// project is saved again and must open once more.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "support/DeviceStandIn.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

constexpr std::uint32_t kVersion = 0x09020100;

const std::filesystem::path& Folder() { return FuzzTempFolder(); }

void Start() {
  static const bool started = (Bo_ns::InitQRBData(), QrbTest::RegisterDeviceStandIn(), true);
  (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Start();
  static QrbTest::ProjectChildrenScope children;
  const std::filesystem::path input = Folder() / "input.qp9";
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Mpd_ns::TMPProjectManager manager(false);
  manager.SetVersion(kVersion);
  manager.NewProject(0);
  Mpd_ns::IMPProject* before = manager.GetActiveProject();
  const std::wstring name = Platform::FromUtf8(input.string());
  if (!manager.BeginOpenProject(name, Bo_ns::TBlockFilterProgress{})) {
    manager.DiscardOpenProject();
    FuzzCheck(manager.GetActiveProject() == before);
    FuzzCheck(manager.GetFileName() == L"New Project");
    return 0;
  }
  manager.FinishOpenProject(0);
  FuzzCheck(manager.GetActiveProject() != nullptr);
  const std::wstring again = Platform::FromUtf8((Folder() / "again.qp9").string());
  FuzzCheck(manager.SaveProject(again, false, true));
  FuzzCheck(manager.BeginOpenProject(again, Bo_ns::TBlockFilterProgress{}));
  manager.FinishOpenProject(0);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Start();
  std::vector<std::pair<std::string, std::string>> seeds;
  QrbTest::ProjectChildrenScope children;
  Mpd_ns::TMPProjectManager manager(false);
  manager.SetVersion(kVersion);
  manager.NewProject(0);
  QrbTest::AddStandInDevices(*manager.GetActiveProject(), 2, 3);
  const std::filesystem::path file = Folder() / "seed.qp9";
  if (manager.SaveProject(Platform::FromUtf8(file.string()), false, true)) {
    Platform::MemoryStream stream;
    stream.LoadFromFile(file);
    seeds.emplace_back("seed-project-two-devices",
                       std::string(stream.Bytes().begin(), stream.Bytes().end()));
  }
  return seeds;
}

// Feeds arbitrary bytes to the project reader: a project file's 32-bit binary stream read into
// a new project with stand-in children, then the after-load procedures. What reads is saved
// again and must read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBData/BVVector.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Project/MPDataTImplInst.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

// The input is read into a project, both after-load stages run, and a project that read well is
// saved and read into a fresh one. Every filter here gets the same flags and block name, so that
// what one writes another can read. Save serves the fuzz entry and the seed builder alike, with
// the file version as its parameter.
constexpr std::uint32_t kFlags = 0x40;

// The version is set before the filter gets the pointer. The filter is a temporary, so it is gone
// before the bytes are taken.
std::vector<std::uint8_t> Save(Mpd_ns::TMPProject& project, std::uint32_t version) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version;
  Bo_ns::TBinaryFilter32(&stream, kFlags, &versions).Write(L"QP9", &project);
  return stream.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  // Built once, after the registry is initialised, and kept for all later inputs.
  static QrbTest::ProjectChildrenScope children;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Bo_ns::TBlockFilterVersion versions;
  const std::int16_t status =
      Bo_ns::TBinaryFilter32(&stream, kFlags, &versions).Read(L"QP9", &project);
  // Both stages run even when the read failed, so they must cope with a partly filled project.
  // Fixing comes before finalizing.
  project.RunAfterLoadProcs(Mpd_ns::plsFixing);
  project.RunAfterLoadProcs(Mpd_ns::plsFinalize);
  if (status < 999) {
    const std::vector<std::uint8_t> saved = Save(project, 0x09010200);
    Platform::MemoryStream again(saved);
    Mpd_ns::TMPProject reread(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    // Only the status is checked; the contents of the two projects are not compared.
    FuzzCheck(Bo_ns::TBinaryFilter32(&again, kFlags, &versions).Read(L"QP9", &reread) < 999);
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Bo_ns::InitQRBData();
  std::vector<std::pair<std::string, std::string>> seeds;
  {
    QrbTest::ProjectChildrenScope children;
    Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    project.SetPropertyText(L"UserNote", L"Seed project");
    Mpd_ns::IMPObject* name = project.GetLocationNames()->InsertNewObject(-1);
    name->AsBO()->SetID(3, 0);
    name->AsPM()->SetPropertyText(L"Label", L"Hall");
    const std::vector<std::uint8_t> current = Save(project, 0x09010200);
    seeds.emplace_back("seed-project", std::string(current.begin(), current.end()));
    // Added after the current seed was saved, so only the older seed can carry this entry.
    Bo_ns::TIBString<std::uint32_t, 32> old;
    old.SetText(L"5 Studio");
    project.GetOldLocationNames().Insert(-1, &old);
    // The top two bytes, 0x07 and 0x62, are 7 and 98, which gives the 7.98 in the seed's name.
    const std::vector<std::uint8_t> older = Save(project, 0x07620000);
    seeds.emplace_back("seed-project-7.98", std::string(older.begin(), older.end()));
  }
  return seeds;
}

// Feeds arbitrary bytes to the readers of the device access data: the first byte picks the block
// format (binary, 32-bit binary, big binary, XML, JSON), the second the node (the
// administration with its groups and users, a single device user, a web configuration with its
// unit and console entries), the rest is the node's block, read into the node of a new project.
// What reads keeps the group list within the eight group IDs, and what is saved again reads
// back with as many entries.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/DeviceUser.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/WebConfig.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;
constexpr int kNodeKinds = 3;

// The project's node of the kind; the web configuration is a free one whose owner is the
// administration, so that it reaches the project but no device.
struct TAccessNodes {
  explicit TAccessNodes(Mpd_ns::TMPProject& project) {
    admin = project.GetGlobalData()
                ? dynamic_cast<Mpd_ns::TAdministration*>(project.GetGlobalData()->GetAdministration())
                : nullptr;
    if (admin) web = std::make_unique<Mpd_ns::TWebConfig>(admin);
  }
  Bo_ns::IBlockObject* Node(int kind) {
    if (!admin) return nullptr;
    switch (kind) {
      case 0: return admin;
      case 1: {
        Bo_ns::IBOBaseVector* users = admin->GetDeviceUsers();
        return users->Size() ? users->GetByIndex(0) : users->InsertNew(-1);
      }
      default: return web.get();
    }
  }
  std::uint32_t Entries(int kind) {
    if (kind == 0) return admin->GetAuthGroups()->Size() + admin->GetDeviceUsers()->Size();
    if (kind == 2) return web->GetWebUnitConfigs()->Size() + web->GetWebConsoleConfigs()->Size();
    return 1;
  }
  Mpd_ns::TAdministration* admin = nullptr;
  std::unique_ptr<Mpd_ns::TWebConfig> web;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size < 2) return 0;
  const int format = data[0] % kModelFormats;
  const int kind = data[1] % kNodeKinds;
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  TAccessNodes nodes(project);
  Bo_ns::IBlockObject* node = nodes.Node(kind);
  if (!node) return 0;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 2, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, kFlags)->Read(L"QA9", node);
  FuzzCheck(nodes.admin->GetAuthGroups()->Size() <= Mpd_ns::ADMIN_MAX_AUTH_GROUPS);
  if (status < 999) {
    const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"QA9", node, kFlags);
    Mpd_ns::TMPProject other(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    TAccessNodes again(other);
    Platform::MemoryStream reread(saved);
    FuzzCheck(MakeModelFilter(format, &reread, kFlags)->Read(L"QA9", again.Node(kind)) < 999);
    FuzzCheck(again.Entries(kind) == nodes.Entries(kind));
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  TAccessNodes nodes(project);
  if (!nodes.admin) return seeds;
  nodes.admin->InitGroupLabels();
  for (const wchar_t* name : {L"desk", L"stage"}) {
    auto* user = dynamic_cast<Mpd_ns::TDeviceUser*>(nodes.admin->GetDeviceUsers()->InsertNew(-1));
    if (!user) continue;
    user->SetPropertyText(L"Name", name);
    user->SetPropertyText(L"Password", L"FuzzSecret");
    user->SetPropertyUInt32(L"AuthGroup", 5);
  }
  nodes.web->SetPropertyUInt8(L"Enabled", 1);
  nodes.web->SetPropertyUInt32(L"AuthAppMaintenance", 1);
  // Entries of units the free configuration cannot see: made as the vectors make them.
  if (auto* entry = dynamic_cast<Mpd_ns::IMPObject*>(nodes.web->GetWebUnitConfigs()->InsertNew(-1)))
    entry->AsPM()->SetPropertyText(L"Caption", L"Stage box");
  if (auto* entry =
          dynamic_cast<Mpd_ns::IMPObject*>(nodes.web->GetWebConsoleConfigs()->InsertNew(-1)))
    entry->AsPM()->SetPropertyText(L"Export", L"{\"Name\":\"Desk\",\"ID\":20}");
  const char* const formats[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  const char* const kinds[kNodeKinds] = {"administration", "user", "web"};
  for (int kind = 0; kind < kNodeKinds; ++kind)
    for (int format = 0; format < kModelFormats; ++format) {
      const std::vector<std::uint8_t> bytes =
          SaveModelBlock(format, L"QA9", nodes.Node(kind), kFlags);
      std::string input{static_cast<char>(format), static_cast<char>(kind)};
      input.append(bytes.begin(), bytes.end());
      seeds.emplace_back(std::string("seed-") + kinds[kind] + "-" + formats[format], input);
    }
  return seeds;
}

// Feeds arbitrary bytes to the readers of the kinds of devices and of control links: the first
// byte picks the block format (bits 0-2, binary to JSON) and the object (bits 3-4: network
// device, clone device, unsupported device, control link), the rest is the stream read into a
// new object of a project. What reads is written again and must read back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/BlockFormats.h"

namespace {

constexpr int kObjects = 4;

// A fresh object of the kind, held by a project the way a read makes it.
struct TTarget {
  explicit TTarget(int kind) : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    Mpd_ns::TMPObjectVec* vector =
        kind == 1   ? project.GetCloneDevices()
        : kind == 2 ? dynamic_cast<Mpd_ns::TMPObjectVec*>(project.GetChildByID(6))
                    : project.GetNetDevices();
    if (kind == 3) {
      link = std::make_unique<Mpd_ns::TControlLink>(nullptr);
      object = link.get();
    } else if (vector) {
      Mpd_ns::IMPObject* made = vector->InsertNewObject(-1);
      object = made ? made->AsBO() : nullptr;
      if (object) object->SetID(64, 0);
    }
  }
  Mpd_ns::TMPProject project;
  std::unique_ptr<Mpd_ns::TControlLink> link;
  Bo_ns::IBlockObject* object = nullptr;
};

const wchar_t* BlockName(int kind) { return kind == 3 ? L"CTL" : L"QX9"; }

bool RoundTrip(int format, int kind, Bo_ns::IBlockObject* from, Bo_ns::IBlockObject* to) {
  Platform::MemoryStream saved;
  if (MakeModelFilter(format, &saved)->Write(BlockName(kind), from) >= 999) return false;
  saved.SetPosition(0);
  return MakeModelFilter(format, &saved)->Read(BlockName(kind), to) < 999;
}

// An element of a class the reader does not have: registered only while a seed is written.
class TUnknownElement : public Mpd_ns::TMPObject {
 public:
  explicit TUnknownElement(Bo_ns::IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Fuzz_ns::TUnknownElement"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const int format = (data[0] & 0x07) % kModelFormats;
  const int kind = ((data[0] >> 3) & 0x03) % kObjects;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  TTarget first(kind);
  if (!first.object) return 0;
  if (MakeModelFilter(format, &stream)->Read(BlockName(kind), first.object) >= 999) return 0;
  TTarget second(kind);
  FuzzCheck(RoundTrip(format, kind, first.object, second.object));
  TTarget third(kind);
  FuzzCheck(RoundTrip(format, kind, second.object, third.object));
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  const char* const formats[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  const char* const kinds[kObjects] = {"net", "clone", "unsupported", "link"};
  for (int kind = 0; kind < kObjects; ++kind) {
    for (int format = 0; format < kModelFormats; ++format) {
      TTarget target(kind);
      if (!target.object) continue;
      if (auto* link = target.link.get()) {
        link->SetPropertyInt32(L"LocalModuleID", 3);
        auto* condition = dynamic_cast<Mpd_ns::TControlLinkCondition*>(
            link->GetConditions()->InsertNewObject(-1));
        if (condition) condition->SetPropertyText(L"RemoteAddress", L"192.168.0.10");
      }
      Platform::MemoryStream stream;
      MakeModelFilter(format, &stream)->Write(BlockName(kind), target.object);
      std::string bytes(1, static_cast<char>(format | (kind << 3)));
      bytes.append(stream.Bytes().begin(), stream.Bytes().end());
      seeds.emplace_back(std::string("seed-") + kinds[kind] + "-" + formats[format], bytes);
    }
  }
  // A network device whose virtual key carriers are of a class the reader has not registered.
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  if (!broker->IsRegistered(&Mpd_ns::CLSID_TVirtualKeysCarrier)) {
    broker->Register(
        &Mpd_ns::CLSID_TVirtualKeysCarrier,
        [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
          return new TUnknownElement(parent);
        },
        "Fuzz_ns::TUnknownElement");
    for (int format = 0; format < kModelFormats; ++format) {
      TTarget target(0);
      auto* device = dynamic_cast<Mpd_ns::TNetDevice*>(target.object);
      if (!device) continue;
      if (Mpd_ns::IMPObject* carrier = device->GetVirtualKeys()->InsertNewObject(-1))
        carrier->AsBO()->SetID(1, 0);
      Platform::MemoryStream stream;
      MakeModelFilter(format, &stream)->Write(BlockName(0), target.object);
      std::string bytes(1, static_cast<char>(format));
      bytes.append(stream.Bytes().begin(), stream.Bytes().end());
      seeds.emplace_back(std::string("seed-net-unknown-element-") + formats[format], bytes);
    }
    broker->Unregister(&Mpd_ns::CLSID_TVirtualKeysCarrier);
  }
  return seeds;
}

// Feeds arbitrary bytes to the readers of a device of another maker, of a network device that
// carries a limit override, of a location name and of the project's hardware-database link
// (without a database: its stored data set is read and kept, never loaded): the first byte
// picks the block format (bits 0-2, binary to JSON) and the object (bits 3-4), the rest is the
// stream read into a new object of a project. What reads is written again and must read back; an override read keeps the ID of
// its name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/MPDataHWInfoIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/BlockFormats.h"

namespace {

constexpr int kPlaceObjects = 4;

// A fresh object of the kind, held by a project the way a read makes it.
struct TPlaceTarget {
  explicit TPlaceTarget(int kind) : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    if (kind == 3) {
      Mpd_ns::IGlobalData* global = project.GetGlobalData();
      Mpd_ns::IMPDataHWInfo* link = global ? global->GetMPDataHWInfo() : nullptr;
      object = link ? link->AsMPO()->AsBO() : nullptr;
      return;
    }
    Mpd_ns::TMPObjectVec* vector = kind == 0   ? project.GetThirdPartyDevices()
                                   : kind == 1 ? project.GetNetDevices()
                                               : project.GetLocationNames();
    Mpd_ns::IMPObject* made = vector ? vector->InsertNewObject(-1) : nullptr;
    object = made ? made->AsBO() : nullptr;
    if (object && kind != 2) object->SetID(64, 0);
  }
  Mpd_ns::TMPProject project;
  Bo_ns::IBlockObject* object = nullptr;
};

const wchar_t* PlaceBlockName(int kind) {
  return kind == 3 ? L"HWI" : kind == 2 ? L"LOC" : L"QX9";
}

bool PlaceRoundTrip(int format, int kind, Bo_ns::IBlockObject* from, Bo_ns::IBlockObject* to) {
  Platform::MemoryStream saved;
  if (MakeModelFilter(format, &saved)->Write(PlaceBlockName(kind), from) >= 999) return false;
  saved.SetPosition(0);
  return MakeModelFilter(format, &saved)->Read(PlaceBlockName(kind), to) < 999;
}

// Every override of a read device carries the ID of its name.
bool OverridesKeepTheirIDs(Bo_ns::IBlockObject* object) {
  auto* device = dynamic_cast<Mpd_ns::TBaseDevice*>(object);
  Mpd_ns::TMPObjectVec* overrides = device ? device->GetOverrideValues() : nullptr;
  for (std::uint32_t i = 0; overrides && i < overrides->Size(); ++i) {
    auto* item = dynamic_cast<Mpd_ns::IMPObject*>(overrides->GetByIndex(i));
    if (!item) continue;
    const std::wstring label = item->AsPM()->GetPropertyText(L"Label", nullptr, L"");
    if (item->AsBO()->GetID() != Mpd_ns::OverrideValueID(label)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const int format = (data[0] & 0x07) % kModelFormats;
  const int kind = ((data[0] >> 3) & 0x03) % kPlaceObjects;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  TPlaceTarget first(kind);
  if (!first.object) return 0;
  if (MakeModelFilter(format, &stream)->Read(PlaceBlockName(kind), first.object) >= 999) return 0;
  FuzzCheck(OverridesKeepTheirIDs(first.object));
  TPlaceTarget second(kind);
  if (!second.object) return 0;
  FuzzCheck(PlaceRoundTrip(format, kind, first.object, second.object));
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  const char* const formats[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  const char* const kinds[kPlaceObjects] = {"other-maker", "override", "location", "hwinfo-link"};
  for (int kind = 0; kind < kPlaceObjects; ++kind) {
    for (int format = 0; format < kModelFormats; ++format) {
      TPlaceTarget target(kind);
      if (!target.object) continue;
      auto* object = dynamic_cast<Mpd_ns::IMPObject*>(target.object);
      if (kind == 0 && object) object->AsPM()->SetPropertyUInt8(L"ForceLoadCounter", 4);
      if (kind == 1) {
        auto* device = dynamic_cast<Mpd_ns::TBaseDevice*>(target.object);
        Mpd_ns::IMPObject* item = device ? device->GetOverrideValues()->InsertNewObject(-1) : nullptr;
        if (item) {
          item->AsPM()->SetPropertyText(L"Label", L"RESOURCE.MAX_MUTE_LOGICS");
          item->AsPM()->SetPropertyInt32(L"Value", -12);
        }
      }
      if (kind == 2 && object) object->AsPM()->SetPropertyText(L"Label", L"Studio A");
      if (kind == 3 && object) object->AsPM()->SetPropertyUInt32(L"DeclinedHWInfoVersion", 0x09030001);
      Platform::MemoryStream stream;
      MakeModelFilter(format, &stream)->Write(PlaceBlockName(kind), target.object);
      std::string bytes(1, static_cast<char>(format | (kind << 3)));
      bytes.append(stream.Bytes().begin(), stream.Bytes().end());
      seeds.emplace_back(std::string("seed-") + kinds[kind] + "-" + formats[format], bytes);
    }
  }
  return seeds;
}

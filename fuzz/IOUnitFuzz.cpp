// Feeds arbitrary bytes to the reader of a unit block: the first byte picks the block format
// (binary, 32-bit binary, big binary, XML, JSON), the rest is the unit's block, read into a unit
// of a unit list. What reads is saved again and must read back; the unit is then deleted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/BlockFormats.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

// A unit list as a device holds one, under a plain model object.
struct UnitList {
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TMPObjectVec units{&Mpd_ns::CLSID_TIOUnit, &owner, 23, L"IOUnit", 0};
  ~UnitList() { units.Clear(); }
  Mpd_ns::TIOUnit* Add(std::uint32_t id) {
    auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(units.InsertNewObject(-1));
    if (unit) unit->SetID(id, 0);
    return unit;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const int format = data[0] % kModelFormats;
  UnitList list;
  Mpd_ns::TIOUnit* unit = list.Add(3);
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, kFlags)->Read(L"Unit", unit);
  if (status < 999 || status == Bo_ns::BF_HWDB_MISSING_DESCRIPTION) {
    const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"Unit", unit, kFlags);
    Platform::MemoryStream again(saved);
    Mpd_ns::TIOUnit* reread = list.Add(4);
    const std::int16_t second = MakeModelFilter(format, &again, kFlags)->Read(L"Unit", reread);
    FuzzCheck(second < 999 || second == Bo_ns::BF_HWDB_MISSING_DESCRIPTION);
  }
  list.units.DeleteObject(unit);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  UnitList list;
  Mpd_ns::TIOUnit* unit = list.Add(3);
  unit->SetLabel(L"Stage");
  unit->GetLocation().SetText(L"Hall");
  auto* connects = dynamic_cast<Mpd_ns::TMPObjectVec*>(unit->GetConnections());
  if (auto* connect = dynamic_cast<Mpd_ns::TIOUnitPortConnect*>(connects->InsertNewObject(-1)))
    connect->SetConnection(4, 2, 1);
  for (auto* vector : {unit->GetGPIs(), unit->GetGPOs()})
    if (auto* ports = dynamic_cast<Mpd_ns::TMPObjectVec*>(vector)) ports->InsertNewObject(-1);
  unit->AddSubUnitID(5);
  std::uint32_t own = 3;
  unit->GetComponentList().Insert(0, &own);
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  auto add = [&](const std::string& prefix) {
    for (int format = 0; format < kModelFormats; ++format) {
      const std::vector<std::uint8_t> bytes = SaveModelBlock(format, L"Unit", unit, kFlags);
      std::string input(1, static_cast<char>(format));
      input.append(bytes.begin(), bytes.end());
      seeds.emplace_back(prefix + names[format], input);
    }
  };
  add("");
  // The same unit with a key of its own in its key carrier.
  if (auto* key = dynamic_cast<Mpd_ns::TKey*>(unit->InsertIndependentKey(2))) {
    key->SetPropertyUInt16(L"FunctionID", 0x123);
    key->SetPropertyUInt8(L"Color", 5);
  }
  add("keys-");
  // Inputs with their logic bases and an output whose source names one of them.
  if (auto* inputs = dynamic_cast<Mpd_ns::TMPObjectVec*>(unit->GetGPIs())) {
    inputs->InsertNewObject(-1);
    for (std::uint32_t i = 0; i < inputs->Size(); ++i)
      if (auto* input = dynamic_cast<Mpd_ns::TInputLogic*>(inputs->GetByIndex(i)))
        input->GetLogicProvider(0, 0)->SetBase(static_cast<std::uint16_t>(5 + i), false, false);
  }
  if (auto* outputs = dynamic_cast<Mpd_ns::TMPObjectVec*>(unit->GetGPOs());
      outputs && outputs->Size() != 0)
    if (auto* output = dynamic_cast<Mpd_ns::TMPObject*>(outputs->GetByIndex(0)))
      if (Mpd_ns::TLogicID* source = Mpd_ns::GetLogicIDProperty(output, L"Source"))
        *source->GetValueRef() = 0x40800006;
  add("logic-");
  // Ranges of the unit's own and two channels whose ranges lie in them.
  Mpd_ns::TAudioIDCreationInfo ranges[] = {{1, Mpd_ns::AUDIOFMT_RANGE, 8, false, 64, 0, false},
                                           {1, Mpd_ns::AUDIOFMT_RANGE, 8, true, 64, 0, false}};
  unit->AsSignalProvidingObject()->GetProviderList()->Create(ranges, 2, nullptr);
  auto* channels = dynamic_cast<Mpd_ns::TMPObjectVec*>(unit->GetChannels());
  for (std::uint32_t i = 0; channels && i < 2; ++i)
    if (auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(channels->InsertNewObject(-1))) {
      Mpd_ns::TAudioIDCreationInfo own(1, i, i + 1, i == 1, 64 + 2 * i, 2 * i, true);
      channel->SetID(64 + 2 * i + (i == 1 ? 32768 : 0), 0);
      channel->GetProviderList()->Create(&own, 1, nullptr);
      channel->SetLabel(i == 0 ? L"In" : L"Out", false);
    }
  add("channels-");
  return seeds;
}

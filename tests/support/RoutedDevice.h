#pragma once
// A mixing core whose units are cabled through network ports, with a fitter that answers the
// audio amounts of each port and units that provide blocks of audio IDs: for the tests and the
// benchmark of the routing tables.
//   QrbTest::RoutedDeviceScope s;
//   s.Add(1, QrbTest::kRouteCore);               // the master unit
//   s.Add(2, QrbTest::kRouteBox, {{false, 8}});  // unit 2 provides 8 inputs
//   s.Cable(1, 1, 2, 1, 64);                     // port 1 to port 1, 64 channels each way
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "support/ModelFakes.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/DeviceFakes.h"
#include "support/TestObjects.h"

namespace QrbTest {

constexpr std::uint32_t kRouteCore = 60;
constexpr std::uint32_t kRouteBox = 61;
constexpr std::uint32_t kRouteRelay = 62;

// Invented parts: a core, a stage box and a relay (kind 12), each with eight network ports that
// carry the audio controller.
inline std::string RoutedParts() {
  std::string ports;
  for (int port = 1; port <= 8; ++port)
    ports += "<INTERFACE PortID=\"" + std::to_string(port) + "\" Name=\"N" + std::to_string(port) +
             "\" Type=\"RT_NET\"><RESOURCE Name=\"AUDIO_CONTROLLER\" Value=\"1\"/></INTERFACE>";
  return "<STRINGLIST NAME=\"\"><STRING NAME=\"STR_NOROUTE\">No route from %s to %s</STRING>"
         "<STRING NAME=\"STR_ROUTING_FAIL\">%s cannot reach %s from %s</STRING></STRINGLIST>"
         "<RELATION key=\"RT_NET\" terms=\"RT_NET\"/>"
         "<PART typeid=\"60\" name=\"Corebox\" class=\"8\">" +
         ports +
         "</PART>"
         "<PART typeid=\"61\" name=\"Stagebox\" class=\"4\">" +
         ports +
         "</PART>"
         "<PART typeid=\"62\" name=\"Relaybox\" class=\"12\">" +
         ports + "</PART>";
}

// Answers the amounts that the test sets per unit and port, for both audio directions.
class TRouteFitter : public Hwinfo_ns::IHWFitter {
 public:
  Hwinfo_ns::IHWInfo* GetInfo() override { return nullptr; }
  Hwinfo_ns::TConstValue GetResourceValue(std::uint32_t, const std::wstring&,
                                          std::uint32_t) override {
    return Hwinfo_ns::TConstValue();
  }
  Hwinfo_ns::TConstValue GetGlobalConst(std::uint32_t) override { return Hwinfo_ns::TConstValue(); }
  void SetDSRoot(Hwinfo_ns::IHWInfoRoot*) override {}
  void SetName(const std::wstring&) override {}
  std::wstring GetName() override { return L"RouteFitter"; }
  bool SetEventHandler(Hwinfo_ns::THWFittingCallback, void*) override { return false; }
  Hwinfo_ns::TConstValue GetPortResource(std::uint32_t unit, std::uint32_t port,
                                         const std::wstring& name) override {
    ++queries;
    if (name != L"RESOURCE.DAIN" && name != L"RESOURCE.DAOUT") return Hwinfo_ns::TConstValue();
    const auto found = amounts.find({unit, port});
    if (found == amounts.end()) return Hwinfo_ns::TConstValue();
    return Hwinfo_ns::TConstValue(found->second, Hwinfo_ns::CONST_STATE_AMOUNT);
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::int32_t> amounts;
  std::uint64_t queries = 0;
};

// A unit with blocks of audio IDs of its own.
class TProvidingUnit : public Mpd_ns::TIOUnit {
 public:
  explicit TProvidingUnit(Bo_ns::IBlockObject* parent) : TIOUnit(parent) {}
  // The unit's own ranges, filled from the table in place of its part's signals.
  Mpd_ns::TAudioIDProviders* GetProviderList() { return AsSignalProvidingObject()->GetProviderList(); }
  std::vector<Mpd_ns::TAudioIDCreationInfo> table;
};

struct RoutedDeviceScope {
  RoutedDeviceScope() {
    Mpd_ns::RegisterMPTypes();
    EXPECT_TRUE(QrbTest::ImportPartsXML(db, RoutedParts()));
    Mpd_ns::SetModelHWInfoDB(db.Get());
    device.fitter = &fitter;
    device.overrides[L"$MASTERUNITID"] = 1;
  }
  ~RoutedDeviceScope() {
    units.Clear();
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Mpd_ns::UnregisterMPTypes();
  }
  // A unit numbered id of the part, providing a block per (output, count).
  TProvidingUnit* Add(std::uint32_t id, std::uint32_t type,
                      std::initializer_list<std::pair<bool, std::uint32_t>> blocks = {}) {
    auto* unit = new TProvidingUnit(&units);
    units.InsertElem(static_cast<std::uint32_t>(-1), unit, false);
    unit->SetID(id, 0);
    EXPECT_TRUE(unit->SetTypeID(type));
    // Unit I/O blocks at their stored offsets, one every 64 addresses from 1.
    for (auto [output, count] : blocks) {
      const auto offset = static_cast<std::uint32_t>(unit->table.size() * 64 + 1);
      unit->table.emplace_back(63, 3, count, output, 0, offset, true);
    }
    unit->GetProviderList()->Create(unit->table.data(),
                                    static_cast<std::uint32_t>(unit->table.size()), nullptr);
    return unit;
  }
  Mpd_ns::TIOUnit* Unit(std::uint32_t id) {
    return dynamic_cast<Mpd_ns::TIOUnit*>(static_cast<Bo_ns::IBOBaseVector&>(units).GetByID(id));
  }
  // Connects two ports, each carrying the amount in both directions.
  void Cable(std::uint32_t a, std::uint32_t portA, std::uint32_t b, std::uint32_t portB,
             std::int32_t amount) {
    EXPECT_TRUE(Unit(a)->ConnectPart(portA, Unit(b), portB, false));
    fitter.amounts[{a, portA}] = amount;
    fitter.amounts[{b, portB}] = amount;
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
  TRouteFitter fitter;
  QrbTest::TFakeDevice device{nullptr, 64};
  Mpd_ns::TMPObjectVec& units = *device.GetIOUnits();
};

}  // namespace QrbTest

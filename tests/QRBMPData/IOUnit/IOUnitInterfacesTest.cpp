// The interface step of a unit (mapping table, "IF_STATES", stale connections), its routing
// records, its kind and its default unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QRBData/PropertyManager.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/UnitTexts.h"
#include "support/CablingUnits.h"
#include "support/AudioRanges.h"
#include "support/DeviceFakes.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"

using namespace Mpd_ns;
using QrbTest::CablingScope;
using QrbTest::AudioValue;

namespace {

std::wstring LogText(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& line : lines) text += line + L"\n";
  return text;
}

std::wstring PortState(TIOUnit* unit, std::uint32_t port) {
  return unit->GetPropertyText(Platform::FormatW(L"IF_STATE_%u", port).c_str(), nullptr, L"?");
}

TEST(IOUnitInterfaces, AModeChangeThatRemovesAnInterfaceDropsItsConnectionAndName) {
  CablingScope s;
  TIOUnit* modal = s.Add(1, QrbTest::kModePart);
  TIOUnit* spoke = s.Add(2, QrbTest::kSpokePart);
  modal->SetModeBits(3, 0xFFFFFFFF);
  ASSERT_EQ(modal->GetModeBits(), 3u);
  modal->InitInterfaces();
  ASSERT_TRUE(modal->ConnectPart(1, spoke, 3, false));
  ASSERT_TRUE(modal->ConnectPart(2, spoke, 1, false));
  for (std::uint32_t port : {1u, 2u}) {
    auto* name = dynamic_cast<TIOUnitInterfaceName*>(modal->GetInterfaceNames().InsertNew(-1));
    ASSERT_NE(name, nullptr);
    name->SetID(port, 0);
    name->GetText().SetText(L"Named");
  }
  ASSERT_TRUE(modal->SetModeBits(1, 0xFFFFFFFF));
  modal->InitInterfaces();
  EXPECT_EQ(modal->GetConnection(2), nullptr);
  EXPECT_EQ(spoke->GetConnection(1), nullptr);
  EXPECT_EQ(modal->GetInterfaceNames().GetByID(2), nullptr);
  // The port that stays keeps its connection, its "MappedPort" and its name.
  ASSERT_NE(modal->GetConnection(1), nullptr);
  EXPECT_EQ(modal->GetConnection(1)->GetOptionsWord() & 0xFFFF, 1u);
  EXPECT_NE(spoke->GetConnection(3), nullptr);
  EXPECT_NE(modal->GetInterfaceNames().GetByID(1), nullptr);
}

TEST(IOUnitInterfaces, StatesAnswerThePeersPortTypeAndNothingForAReservedUnit) {
  CablingScope s;
  TIOUnit* hub = s.Add(1, QrbTest::kHubPart);
  TIOUnit* spoke = s.Add(2, QrbTest::kSpokePart);
  hub->InitInterfaces();
  EXPECT_EQ(hub->CountGroupProperties(1000), 3u);
  EXPECT_EQ(hub->GetGroupNumber(L"IF_STATES"), 1000);
  ASSERT_TRUE(hub->ConnectPart(3, spoke, 2, false));
  EXPECT_EQ(PortState(hub, 3), L"MADI_B");
  EXPECT_EQ(PortState(hub, 2), L"");
  EXPECT_EQ(hub->GetPortTypeText(3), L"MADI_A");
  EXPECT_EQ(hub->GetPortTypeText(9), L"");
  // A rebuild keeps one property per interface.
  hub->InitInterfaces();
  EXPECT_EQ(hub->CountGroupProperties(1000), 3u);
  // Another unit of the part answers for its own ports, not for those of the first one.
  TIOUnit* other = s.Add(3, QrbTest::kHubPart);
  other->InitInterfaces();
  EXPECT_EQ(other->CountGroupProperties(1000), 3u);
  EXPECT_EQ(PortState(other, 3), L"");
  EXPECT_EQ(PortState(hub, 3), L"MADI_B");
  TIOUnit* reserved = s.Add(0xFF00, QrbTest::kHubPart);
  reserved->InitInterfaces();
  ASSERT_TRUE(reserved->ConnectPart(1, spoke, 1, false));
  EXPECT_EQ(PortState(reserved, 1), L"");
  EXPECT_EQ(reserved->GetPortStateText(1), L"");
}

TEST(IOUnitInterfaces, MappedInterfacesAreKeyedByUnitAndPortAndLogged) {
  CablingScope s;
  TIOUnit* pack = s.Add(5, QrbTest::kPackagePart);
  TIOUnit* sub = s.Add(6, QrbTest::kSpokePart);
  CablingScope::MakeSubUnit(pack, sub, 4);
  const std::wstring log = LogText(QrbTest::CaptureLog([&] { pack->InitInterfaces(); }));
  EXPECT_NE(log.find(L"Add IF Mapping: (Unit.IF.IFType) 5.Pack.Link.MADI_B -> 4.2.(original)"),
            std::wstring::npos)
      << log;
  Hwinfo_ns::IHWInterface* link = pack->GetInterfaceAtPort(5);
  EXPECT_EQ(pack->GetMappedInterfaceByKey(4 * 65536 + 2), link);
  EXPECT_EQ(pack->GetMappedInterfaceByKey(4 * 65536 + 3), nullptr);
  // The sub-unit's port 2 stands behind the package's port 5.
  EXPECT_EQ(sub->GetMappedInterface(sub->GetInterfaceAtPort(2)), link);
  EXPECT_EQ(sub->GetMappedInterface(sub->GetInterfaceAtPort(1)), sub->GetInterfaceAtPort(1));
}

TEST(IOUnitRouting, AddressesFollowTheFarSideUnlessAStaticRoutingFixesThem) {
  CablingScope s;
  s.device->overrides[L"MASTERUNITID"] = 1;
  TIOUnit* master = s.Add(1, QrbTest::kHubPart);
  TIOUnit* box = s.Add(2, QrbTest::kRouterPart);
  EXPECT_TRUE(master->IsMasterUnit());
  EXPECT_FALSE(box->IsMasterUnit());

  // Unit I/O ranges of the device at their stored offsets.
  auto ranges = QrbTest::AddSignalSource(s.device, {{63, 3, 8, true, 0, 10, true},
                                                   {63, 3, 4, true, 0, 30, true},
                                                   {63, 3, 3, false, 0, 50, true}});
  IAudioIDProvider& eight = *ranges->GetAudioIDProvider(0);
  IAudioIDProvider& four = *ranges->GetAudioIDProvider(1);
  // Two output ranges through input port 2: each starts behind what port 2 already carries.
  EXPECT_EQ(box->AddRouting(&eight, 100, 2, 1), 0u);
  EXPECT_EQ(box->AddRouting(&four, 200, 2, 1), 8u);
  auto routing = [&](std::uint32_t id, const wchar_t* name) {
    auto* element = dynamic_cast<TMPObject*>(box->GetRoutings().GetByID(id));
    return element ? element->GetPropertyUInt32(name) : 0xFFFFu;
  };
  EXPECT_EQ(routing(1, L"AddrIn"), 0u);
  EXPECT_EQ(routing(2, L"AddrIn"), 8u);
  EXPECT_EQ(routing(1, L"AddrOut"), 100u);
  EXPECT_EQ(routing(2, L"AddrOut"), 200u);
  EXPECT_EQ(routing(2, L"Count"), 4u);
  EXPECT_EQ(box->GetRoutedCount(2, false), 12u);
  EXPECT_EQ(box->GetRoutedCount(1, true), 12u);
  // An input range records the caller's address on the input side.
  IAudioIDProvider& input = *ranges->GetAudioIDProvider(2);
  EXPECT_EQ(box->AddRouting(&input, 7, 4, 1), 12u);
  EXPECT_EQ(routing(3, L"AddrOut"), 12u);
  EXPECT_EQ(routing(3, L"AddrIn"), 7u);
  // The part's static routing of ports 3 and 5 decides count and address.
  EXPECT_EQ(box->AddRouting(&eight, 300, 3, 5), 20u);
  EXPECT_EQ(routing(4, L"Count"), 6u);
  EXPECT_EQ(routing(4, L"AddrIn"), 20u);
  EXPECT_EQ(routing(4, L"AddrOut"), 300u);

  // On the master an output range records only "AddrOut", an input range only "AddrIn"; the
  // far side is what the routing addresses of the port carry in the other direction.
  EXPECT_EQ(master->AddRoutingAddr(&input, 40, 2), 40u);
  EXPECT_EQ(master->AddRoutingAddr(&eight, 41, 2), 41u);
  EXPECT_EQ(master->AddRouting(&four, 66, 2, 9), 3u);
  EXPECT_EQ(master->AddRouting(&input, 77, 5, 2), 8u);
  auto masterValue = [&](std::uint32_t id, const wchar_t* name) {
    auto* element = dynamic_cast<TMPObject*>(master->GetRoutings().GetByID(id));
    return element ? element->GetPropertyUInt32(name) : 0xFFFFu;
  };
  EXPECT_EQ(masterValue(1, L"AddrOut"), 3u);
  EXPECT_EQ(masterValue(1, L"AddrIn"), 0u);
  EXPECT_EQ(masterValue(2, L"AddrIn"), 8u);
  EXPECT_EQ(masterValue(2, L"AddrOut"), 0u);
  auto* address = dynamic_cast<TMPObject*>(master->GetRoutingAddrs().GetByID(1));
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->GetPropertyUInt32(L"Count"), 3u);
  EXPECT_EQ(address->GetPropertyUInt32(L"AudioID"), AudioValue(64, 50));
  EXPECT_EQ(address->GetPropertyUInt32(L"Port"), 2u);
  EXPECT_EQ(address->GetPropertyUInt32(L"Addr"), 40u);
  EXPECT_EQ(master->GetRoutedCount(2, true), 8u);
  EXPECT_EQ(master->GetRoutedCount(2, false), 3u);
  EXPECT_TRUE(master->ClearRouting());
  EXPECT_EQ(master->GetRoutings().Size() + master->GetRoutingAddrs().Size(), 0u);
}

// The routed amounts a unit answers are the sums of its lists however they came about: appended
// by a routing, shrunk by a delete, emptied.
TEST(IOUnitRouting, RoutedCountsFollowTheListsAsTheyChange) {
  CablingScope s;
  s.device->overrides[L"MASTERUNITID"] = 1;
  TIOUnit* box = s.Add(2, QrbTest::kRouterPart);
  auto ranges = QrbTest::AddSignalSource(s.device, {{63, 3, 8, true, 0, 10, true},
                                                   {63, 3, 4, true, 0, 30, true},
                                                   {63, 3, 3, false, 0, 50, true}});
  auto rescan = [&](std::uint32_t port, bool out) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < box->GetRoutings().Size(); ++i) {
      auto* element = dynamic_cast<TMPObject*>(box->GetRoutings().GetByIndex(i));
      if (element->GetPropertyUInt8(out ? L"PortOut" : L"PortIn") == port)
        sum += element->GetPropertyUInt16(L"Count");
    }
    return sum;
  };
  auto expectSums = [&](const char* when) {
    for (std::uint32_t port : {1u, 2u, 4u, 256u + 2u})
      for (bool out : {false, true})
        EXPECT_EQ(box->GetRoutedCount(port, out), rescan(port, out))
            << when << ": port " << port << (out ? " out" : " in");
  };
  expectSums("empty");
  for (int round = 0; round < 3; ++round) {
    box->AddRouting(ranges->GetAudioIDProvider(0), 100, 2, 1);
    box->AddRouting(ranges->GetAudioIDProvider(1), 200, 2, 4);
    box->AddRouting(ranges->GetAudioIDProvider(2), 7, 4, 1);
    expectSums("appended");
  }
  EXPECT_EQ(box->GetRoutedCount(2, false), 36u);
  box->GetRoutings().Delete(0);
  expectSums("after a delete");
  EXPECT_EQ(box->GetRoutedCount(2, false), 28u);
  box->ClearRouting();
  expectSums("cleared");
  box->AddRouting(ranges->GetAudioIDProvider(1), 200, 2, 4);
  EXPECT_EQ(box->GetRoutedCount(2, false), 4u);
}

TEST(IOUnitRouting, KindReservedIDsAndTheDefaultUnit) {
  CablingScope s;
  TIOUnit* fader = s.Add(1, QrbTest::kFaderPart);
  EXPECT_EQ(fader->GetUnitKind(), 1u);
  fader->SetPropertyUInt8(L"PFader", 255);
  EXPECT_EQ(fader->GetUnitKind(), 2u);
  fader->SetPropertyUInt8(L"PFader", 3);
  EXPECT_EQ(fader->GetUnitKind(), 1u);
  EXPECT_EQ(s.Add(2, QrbTest::kFramePart)->GetUnitKind(), 5u);
  TIOUnit* hub = s.Add(3, QrbTest::kHubPart);
  EXPECT_EQ(hub->GetUnitKind(), 4u);
  EXPECT_TRUE(s.Add(0xFF00, QrbTest::kHubPart)->HasReservedID());
  EXPECT_FALSE(s.Add(0xFEFF, QrbTest::kHubPart)->HasReservedID());

  // A kind-4 unit is its own default unit; a kind-1 unit without mixer has none.
  EXPECT_EQ(hub->GetDefaultUnit(true), hub);
  fader->SetPropertyUInt16(L"DefaultUnitId", 9);
  EXPECT_EQ(fader->GetDefaultUnit(true), nullptr);
  EXPECT_EQ(fader->GetPropertyUInt16(L"DefaultUnitId"), 9);
  EXPECT_EQ(fader->GetDefaultUnitType(), 777u);
  EXPECT_EQ(hub->GetDefaultUnitType(), QrbTest::kHubPart);

  QrbTest::TFakeCablingMixer* mixer = s.AddMixer(2);
  TIOUnit* fallback = s.Add(0xFFFF, QrbTest::kFaderPart);
  fader->SetMixer(2);
  EXPECT_EQ(fader->GetDefaultUnit(false), nullptr);
  EXPECT_EQ(mixer->lastType, 777u);
  mixer->created = fallback;
  EXPECT_EQ(fader->GetDefaultUnit(true), fallback);
  EXPECT_EQ(fader->GetPropertyUInt16(L"DefaultUnitId"), 0xFFFF);
  TIOUnit* panel = s.Add(4, QrbTest::kPanelPart);
  panel->SetMixer(2);
  mixer->defaults[QrbTest::kPanelPart] = fallback;
  EXPECT_EQ(panel->GetDefaultUnit(false), fallback);
}

// The same units against the program's own mixer: a module of kind 1 and a panel of kind 14
// ask it for the default unit of their default-unit type, which it makes under the highest
// free ID of the range and finds again; a unit of kind 4 stays its own default unit.
TEST(IOUnitRouting, TheProgramsMixerMakesAndFindsTheDefaultUnitsOfKindsOneAndFourteen) {
  CablingScope s;
  TIOUnit* fader = s.Add(1, QrbTest::kFaderPart);
  TIOUnit* panel = s.Add(4, QrbTest::kPanelPart);
  TIOUnit* second = s.Add(5, QrbTest::kPanelPart);
  TIOUnit* hub = s.Add(3, QrbTest::kHubPart);
  while (s.device->GetVirtualMixers()->Size() < 3) ASSERT_NE(s.device->AddVirtualMixer(), nullptr);
  IVirtualMixer* mixer = s.device->GetVirtualMixer(2);
  ASSERT_NE(mixer, nullptr);
  for (TIOUnit* unit : {fader, panel, second, hub}) unit->SetMixer(2);
  EXPECT_EQ(panel->GetDefaultUnit(false), nullptr) << "none made without the flag";
  IIOUnit* made = panel->GetDefaultUnit(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->AsMPO()->AsBO()->GetID(), 0xFFFFu);
  EXPECT_EQ(made->GetTypeID(), QrbTest::kPanelPart);
  EXPECT_EQ(panel->GetPropertyUInt16(L"DefaultUnitId"), 0xFFFF);
  EXPECT_EQ(second->GetDefaultUnit(true), made) << "one default unit per type and mixer";
  EXPECT_EQ(mixer->GetDefaultUnit(QrbTest::kPanelPart, false), made);
  // The module asks for the type its part names; the mixer answers what it holds of it.
  EXPECT_EQ(fader->GetDefaultUnitType(), 777u);
  EXPECT_EQ(fader->GetDefaultUnit(false), mixer->GetDefaultUnit(777, false));
  EXPECT_EQ(hub->GetDefaultUnit(true), hub);
  // Another mixer keeps its own default units.
  EXPECT_EQ(s.device->GetVirtualMixer(1)->GetDefaultUnit(QrbTest::kPanelPart, false), nullptr);
}

}  // namespace

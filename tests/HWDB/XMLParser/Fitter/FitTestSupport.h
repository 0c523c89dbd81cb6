#pragma once
// Configured parts of the test's own for the fit parts and connections, over a fixture database
// of invented parts, and a fitter that holds them: the test runs the rounds itself.
//   TFitScope s;
//   TFakeConfigPart& box = s.AddPart(10, kFitBox);
//   s.Connect(box, 1, supply, 1);
//   s.Run();                         // reset, rounds until nothing changes, checks
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitConnect.h"
#include "HWDB/XMLParser/Fitter/HWFitPart.h"
#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/HWConfigPart.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "support/FitRounds.h"

namespace QrbTest {

constexpr std::uint32_t kFitSupply = 80;
constexpr std::uint32_t kFitBox = 81;
constexpr std::uint32_t kFitPanel = 82;
constexpr std::uint32_t kFitHub = 83;

// Invented parts: a supply (80) that provides 48 V power and carries it over two outputs, a box
// (81) that provides 8 and requires 10 of it and carries 32, a panel (82) with a rule and a fixed
// location, a hub (83) with ports of every kind for the connection cases.
inline const char* const kFitParts = R"(
<DEFINES><DEFINE type="RESOURCE" Name="POWER48V"/><DEFINE type="RESOURCE" Name="LOCATION"/>
  <DEFINE type="RESOURCE" Name="HEAT"/><DEFINE type="RESOURCE" Name="FANS"/>
  <DEFINE type="RESOURCE" Name="DAin"/><DEFINE type="RESOURCE" Name="DAout"/>
  <DEFINE type="RESOURCE" Name="PANEL_LIMIT"/><DEFINE type="RESOURCE" Name="MOUNT"/></DEFINES>
<STRINGLIST NAME="">
  <STRING NAME="RESOURCE.POWER48V">RES_POWER</STRING>
  <STRING NAME="RES_POWER_NAME">48 V power</STRING>
  <STRING NAME="RES_POWER_UNITS">mA</STRING>
  <STRING NAME="PANEL_LIMIT">Too many panels on the bus</STRING>
</STRINGLIST>
<PART typeid="80" name="Fitsupply">
  <FUNCTIONBLOCK ID="0" NAME="Unit">
    <INTERFACE PortID="1" Name="Out A" Type="FT_PWR"><RESOURCE Name="POWER48V" Value="64"/>
      <RESOURCE Name="LOCATION" Value="1"/></INTERFACE>
    <INTERFACE PortID="2" Name="Out B" Type="FT_PWR"><RESOURCE Name="POWER48V" Value="64"/>
      <RESOURCE Name="LOCATION" Value="1"/></INTERFACE>
    <PROVIDES><RESOURCE Name="POWER48V" Value="100"/></PROVIDES>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="81" name="Fitbox">
  <FUNCTIONBLOCK ID="0" NAME="Unit">
    <INTERFACE PortID="1" Name="In" Type="FT_PWR"><RESOURCE Name="POWER48V" Value="32"/>
      <RESOURCE Name="FANS" Value="2"/></INTERFACE>
    <INTERFACE PortID="2" Name="Thru" Type="FT_PWR"><RESOURCE Name="POWER48V" Value="32"/></INTERFACE>
    <PROVIDES><RESOURCE Name="POWER48V" Value="8"/><RESOURCE Name="HEAT" Value="5"/>
      <RESOURCE Name="MOUNT" Value="1"/></PROVIDES>
    <REQUIRES><RESOURCE Name="POWER48V" Value="10"/></REQUIRES>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="82" name="Fitpanel">
  <FUNCTIONBLOCK ID="0" NAME="Unit">
    <INTERFACE PortID="1" Name="Bus" Type="FT_PWR"><RESOURCE Name="POWER48V" Value="40"/>
      <RESOURCE Name="LOCATION" Value="1"/></INTERFACE>
    <INTERFACE PortID="2" Name="Bus 2" Type="FT_PWR"><RESOURCE Name="POWER48V" Value="40"/>
      <RESOURCE Name="LOCATION" Value="1"/></INTERFACE>
    <DEFINES><RESOURCE Name="LOCATION" Value="7"/></DEFINES>
    <CONFLICTS><RESOURCE Name="PANEL_LIMIT" Condition="$LOCATION > 5" Value="1"/></CONFLICTS>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="83" name="Fithub">
  <FUNCTIONBLOCK ID="0" NAME="Unit">
    <INTERFACE PortID="1" Name="Wide" Type="FT_PWR"><RESOURCE Name="POWER48V" Value="*"/></INTERFACE>
    <INTERFACE PortID="2" Name="Narrow" Type="FT_PWR"><RESOURCE Name="POWER48V" Value="40"/></INTERFACE>
    <INTERFACE PortID="3" Name="Bare" Type="FT_PWR"/>
  </FUNCTIONBLOCK>
</PART>
)";

// A configured part as the device model hands it over: a block object with its own properties,
// the part's ID, unit, distance from the core and channel balances, and its port bookkeeping.
class TFakeConfigPart : public Hwinfo_ns::THWInfo,
                        public Hwinfo_ns::IHWConfigPart,
                        public Hwinfo_ns::IUnitPortManager {
 public:
  TFakeConfigPart(std::uint32_t id, std::uint32_t type) : THWInfo(nullptr, id), type_(type) {}

  std::wstring description = L"Unit";
  std::uint32_t unitID = 0;
  std::uint32_t distance = 0;
  std::int32_t balance[2] = {0, 0};
  std::uint32_t modeBits = 1;

  // IHWConfigPart
  std::int32_t GetConst(const std::wstring&, Bo_ns::IQRBClass*, std::int32_t defaultValue,
                        std::uint32_t) override {
    return defaultValue;
  }
  std::wstring GetDescriptionText() override { return description; }
  std::uint32_t GetHWConfigUnitID() override { return unitID; }
  Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return Hwinfo_ns::GetHWInfoDB(); }
  std::uint32_t GetFittingData() override { return distance; }
  std::int32_t GetChannelBalance(std::uint32_t direction) override {
    return direction < 2 ? balance[direction] : 0;
  }
  std::uint32_t GetID() override { return Bo_ns::TBlockObject::GetID(); }
  std::wstring GetInterfaceName(std::uint32_t port) override {
    return L"Port " + std::to_wstring(port);
  }

  // IUnitPortManager
  std::wstring GetPortTypeText(std::uint32_t) override { return L"$NONE"; }
  std::wstring GetPortStateText(std::uint32_t) override { return std::wstring(); }
  bool HasGaps() override { return false; }
  std::int32_t GetResourceValue(const std::wstring&) override { return 0; }
  std::uint32_t GetTypeID() override { return type_; }
  std::uint32_t GetModeBits() override { return modeBits; }
  std::uint32_t GetModeID() override { return 0; }
  Bo_ns::IBlockObject* GetUnitBlockObject() override { return this; }
  Hwinfo_ns::IHWInterface* GetMappedInterface(Hwinfo_ns::IHWInterface* i) override { return i; }
  Hwinfo_ns::IUnitPortManager* GetPortManagerAtPort(std::uint32_t) override { return nullptr; }
  std::int32_t ListInterfacesOfType(const std::wstring&, Bo_ns::TObjectsList&,
                                    std::uint32_t) override {
    return 0;
  }
  Hwinfo_ns::IHWDevice* GetHWDevice() override { return nullptr; }
  bool CheckInterfaceRule(const std::wstring&, Hwinfo_ns::IUnitPortManager*,
                          std::uint32_t) override {
    return true;
  }

  // A property of the configured part, which the fit part answers for a resource of that name.
  void AddIntProperty(const wchar_t* name, std::int32_t value) {
    Bo_ns::TQRBPropertyInfoTypesEx description(name, &Bo_ns::ttypInt32, &Bo_ns::tstorValue,
                                               &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
    AddProperties(&description, 1, Bo_ns::PROP_GROUP_FIXED_NAME);
    SetPropertyInt32(name, value);
  }

 private:
  std::uint32_t type_;
};

inline std::uint32_t ResourceID(const std::wstring& name) {
  Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
  return db ? db->GetStringHash(name) : 0;
}

// The fixture database, a fitter made by it, and the configured parts of the test.
struct TFitScope {
  explicit TFitScope(const char* parts = kFitParts) {
    EXPECT_TRUE(ImportPartsXML(db, parts));
    fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(db->CreateFitter(L"HWFtr_Test"));
    EXPECT_NE(fitter, nullptr);
  }
  ~TFitScope() {
    if (fitter) db->ReleaseFitter(fitter->GetID());
    configured.clear();
  }
  TFakeConfigPart& AddPart(std::uint32_t id, std::uint32_t type, std::uint32_t distance = 0) {
    configured.push_back(std::make_unique<TFakeConfigPart>(id, type));
    TFakeConfigPart& part = *configured.back();
    part.distance = distance;
    part.description = L"Unit " + std::to_wstring(id);
    return part;
  }
  // Binds every configured part added since the last call.
  void Bind() {
    for (; bound < configured.size(); ++bound) fitter->AddPart(configured[bound].get());
  }
  void Connect(TFakeConfigPart& a, std::uint32_t portA, TFakeConfigPart& b, std::uint32_t portB) {
    Bind();
    fitter->AddConnection({&a, portA, &b, portB});
  }
  Hwinfo_ns::THWFitPart* Part(TFakeConfigPart& part) {
    return dynamic_cast<Hwinfo_ns::THWFitPart*>(fitter->FindPart(&part));
  }
  Hwinfo_ns::THWFitConnect* Connection(std::uint32_t id) { return fitter->GetFitConnection(id); }
  template <class T>
  std::vector<T*> All(Hwinfo_ns::THWDBObjectVector& list) {
    return FitElements<T>(list);
  }
  // Reset, rounds until nothing changes, checks; the rounds' count.
  int Run() {
    Bind();
    return RunFitRounds(*fitter);
  }
  std::wstring Text(const Hwinfo_ns::TIOUnitFitResult& result, bool withCode = true) {
    std::wstring text;
    fitter->GetMessageText(text, &result, withCode);
    return text;
  }

  ScopedHWDB db;
  Hwinfo_ns::THWFitter* fitter = nullptr;
  std::vector<std::unique_ptr<TFakeConfigPart>> configured;
  std::size_t bound = 0;
};

}  // namespace QrbTest

// The fit connections: their ends and capacities from the ports' interfaces, what they carry
// from part to part, and the checks of what they carry.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Fitter/FitTestSupport.h"

using namespace Hwinfo_ns;
using QrbTest::ResourceID;
using QrbTest::TFakeConfigPart;
using QrbTest::TFitScope;

namespace {

std::uint32_t Power() { return ResourceID(L"RESOURCE.POWER48V"); }

// A fixture of two parts whose one resource is given by the test: part 81-like ends with the
// capacities and amounts in the text.
std::string TwoParts(const std::string& capacityA, const std::string& capacityB,
                     const std::string& amountA, const std::string& amountB) {
  auto part = [](int type, const std::string& capacity, const std::string& amount) {
    return "<PART typeid=\"" + std::to_string(type) + "\" name=\"Fitend" + std::to_string(type) +
           "\"><FUNCTIONBLOCK ID=\"0\"><INTERFACE PortID=\"1\" Name=\"Link\" Type=\"FT_PWR\">" +
           capacity + "</INTERFACE>" + amount + "</FUNCTIONBLOCK></PART>";
  };
  return "<DEFINES><DEFINE type=\"RESOURCE\" Name=\"POWER48V\"/>"
         "<DEFINE type=\"RESOURCE\" Name=\"FANS\"/></DEFINES>" +
         part(91, capacityA, amountA) + part(92, capacityB, amountB);
}

std::string Capacity(const char* value, const char* name = "POWER48V") {
  return std::string("<RESOURCE Name=\"") + name + "\" Value=\"" + value + "\"/>";
}
std::string Provides(int value) {
  return "<PROVIDES><RESOURCE Name=\"POWER48V\" Value=\"" + std::to_string(value) +
         "\"/></PROVIDES>";
}
std::string Requires(int value) {
  return "<REQUIRES><RESOURCE Name=\"POWER48V\" Value=\"" + std::to_string(value) +
         "\"/></REQUIRES>";
}

}  // namespace

TEST(HWFitConnect, SetupFindsBothEndsAndNumbersTheConnectionsInOrder) {
  TFitScope s;
  TFakeConfigPart& supply = s.AddPart(20, QrbTest::kFitSupply, 0);
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox, 2);
  TFakeConfigPart& panel = s.AddPart(11, QrbTest::kFitPanel, 1);
  s.Connect(box, 1, supply, 1);
  s.Connect(supply, 1, box, 1);  // the same cable from its other end
  s.Connect(panel, 1, supply, 2);
  ASSERT_EQ(s.fitter->GetFitConnections().Size(), 2u);
  THWFitConnect* first = s.Connection(1);
  THWFitConnect* second = s.Connection(2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetClassName(), L"10 -> 20");
  EXPECT_EQ(first->GetEnd(0), s.Part(box));
  EXPECT_EQ(first->GetPort(1), 1u);
  EXPECT_TRUE(first->HasEnd(s.Part(box), 1));
  EXPECT_FALSE(first->HasEnd(s.Part(box), 2));
  EXPECT_EQ(s.Part(box)->FindConnection(1), first);
  EXPECT_EQ(s.Part(supply)->GetConnections().size(), 2u);
  // Matching and equality hold in either orientation, and need the ports too.
  const THWConfigConnect crossed{&supply, 1, &box, 1};
  const THWConfigConnect otherPort{&supply, 2, &box, 1};
  EXPECT_TRUE(first->Matches(&crossed));
  EXPECT_FALSE(first->Matches(&otherPort));
  EXPECT_FALSE(first->Equals(second));
  EXPECT_TRUE(first->Equals(first));
  // The nearer end is the one with the smaller distance; the ranking value is its distance.
  EXPECT_EQ(first->GetNearerEnd(), s.Part(supply));
  EXPECT_EQ(second->GetRankingValue(), 0u);
  supply.distance = 5;
  EXPECT_EQ(first->GetNearerEnd(), s.Part(box));
  EXPECT_EQ(first->GetRankingValue(), 2u);
  // End names: the port's interface, after the part's text when asked.
  EXPECT_EQ(first->GetEndName(0, false), L"In");
  EXPECT_EQ(first->GetEndName(1, true), L"Unit 20.Out A");
  // The records the device model handed over, as the fitter holds them.
  const std::vector<THWConnectRecord> records = s.fitter->GetConnections();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (THWConnectRecord{&box, 1, &supply, 1}));
}

TEST(HWFitConnect, SetupFailsWithoutAFitPartOrAnInterfaceAndKeepsWhatItSet) {
  TFitScope s;
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox);
  TFakeConfigPart& hub = s.AddPart(20, QrbTest::kFitHub);
  s.Bind();
  TFakeConfigPart stranger(30, QrbTest::kFitHub);
  auto* connect = new THWFitConnect(&s.fitter->GetFitConnections());
  s.fitter->GetFitConnections().InsertElem(static_cast<std::uint32_t>(-1), connect, true);
  EXPECT_FALSE(connect->Setup({&box, 1, &stranger, 1}));
  EXPECT_EQ(connect->GetEnd(0), s.Part(box));
  EXPECT_EQ(connect->GetEnd(1), nullptr);
  EXPECT_FALSE(connect->Setup({&box, 7, &hub, 1}));  // the box has no port 7
  EXPECT_FALSE(connect->Matches(nullptr));
  // A connection without both ends never matches, so a later cable is not taken for it.
  const THWConfigConnect record{&box, 7, &hub, 1};
  EXPECT_FALSE(connect->Matches(&record));
}

TEST(HWFitConnect, ANamedResourceIsACapacityOnlyWhenBothInterfacesDeclareItTheSmallerValueWinning) {
  TFitScope s(TwoParts(Capacity("64") + Capacity("2", "FANS"), Capacity("32"), Provides(10), "")
                  .c_str());
  TFakeConfigPart& a = s.AddPart(10, 91);
  TFakeConfigPart& b = s.AddPart(11, 92);
  s.Connect(a, 1, b, 1);
  s.Run();
  THWFitConnect* connect = s.Connection(1);
  EXPECT_EQ(connect->CountCapacityConditions(), 2u);
  EXPECT_EQ(connect->GetCapacity(Power()), (TConstValue{32, 3}));
  EXPECT_TRUE(connect->GetCapacity(ResourceID(L"RESOURCE.FANS")).IsEmpty());
  THWFitValueMap capacities;
  connect->CollectCapacities(capacities);
  // Capacities are no amounts: collected, the last one stands.
  EXPECT_EQ(capacities[Power()], (TConstValue{32, 3}));
  EXPECT_TRUE(s.fitter->GetResultList().empty());
  // A resource on one side only is not carried: the part keeps its surplus, the cable stays empty.
  EXPECT_FALSE(connect->Transport(ResourceID(L"RESOURCE.FANS"), {2, 1}, s.Part(a)));
}

TEST(HWFitConnect, AnIgnoredResourceIsNotCountedAsDeclared) {
  TFitScope s(TwoParts(Capacity("64"), Capacity("32"), "", "").c_str());
  Bo_ns::TObjectsList ignored;
  ignored.Add(Bo_ns::TListObject(L"RESOURCE.POWER48V"));
  s.fitter->SetIgnoredResources(ignored);
  TFakeConfigPart& a = s.AddPart(10, 91);
  TFakeConfigPart& b = s.AddPart(11, 92);
  s.Connect(a, 1, b, 1);
  EXPECT_EQ(s.Connection(1)->CountCapacityConditions(), 0u);
}

TEST(HWFitConnect, WhatACableCarriesAndWhatItsCheckFinds) {
  struct Case {
    const char* name;
    const char* capacity;
    std::string amountA;
    std::int32_t carried;   // by the cable, from A
    std::int32_t kind;      // of the cable's finding, 0 for none
    std::int32_t value;     // of the finding
  };
  const Case cases[] = {
      {"a surplus over the capacity is cut to it", "40", Provides(100), 40, 0, 0},
      {"a surplus within the capacity goes whole", "40", Provides(30), 30, 0, 0},
      {"a need over the capacity goes whole and is reported", "40", Requires(100), -100,
       HWFIT_RESULT_OVER_CAPACITY, -100},
      {"an unlimited cable is never short", "*", Requires(100), -100, 0, 0},
      {"a negative capacity takes no surplus", "-5", Provides(100), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFitScope s(TwoParts(Capacity(c.capacity), Capacity(c.capacity), c.amountA,
                         Provides(1000))
                    .c_str());
    TFakeConfigPart& a = s.AddPart(10, 91, 3);
    TFakeConfigPart& b = s.AddPart(11, 92, 1);
    s.Connect(a, 1, b, 1);
    s.Run();
    THWFitConnect* connect = s.Connection(1);
    THWFitCondition* carried = connect->FindTransported(Power());
    if (c.carried == 0) {
      EXPECT_EQ(carried, nullptr);
      continue;
    }
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetValue(), (TConstValue{c.carried, 1}));
    EXPECT_TRUE(carried->IsFrom(s.Part(a)));
    EXPECT_TRUE(s.Part(a)->HasPassedOn(Power()));
    // The far end sees it from the near end, the near end does not see its own.
    EXPECT_EQ(connect->GetTransported(Power(), s.Part(b)), (TConstValue{c.carried, 1}));
    EXPECT_TRUE(connect->GetTransported(Power(), s.Part(a)).IsEmpty());
    std::vector<TIOUnitFitResult> findings;
    for (const TIOUnitFitResult& r : s.fitter->GetResultList())
      if (r.Kind >= HWFIT_RESULT_NOT_CARRIED) findings.push_back(r);
    if (c.kind == 0) {
      EXPECT_TRUE(findings.empty());
      continue;
    }
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Kind, c.kind);
    EXPECT_EQ(findings[0].Reference, (10u << 16) | 1u);
    EXPECT_EQ(findings[0].SecondReference, (11u << 16) | 1u);
    EXPECT_EQ(findings[0].Resource, Power());
    EXPECT_EQ(findings[0].Value, c.value);
    EXPECT_EQ(findings[0].RankingValue, 1u);  // the nearer end's distance
  }
}

TEST(HWFitConnect, OneConditionPerResourceAndASwitchedOffConnectionCarriesNothing) {
  TFitScope s(TwoParts(Capacity("64"), Capacity("64"), Provides(10), Provides(20)).c_str());
  TFakeConfigPart& a = s.AddPart(10, 91);
  TFakeConfigPart& b = s.AddPart(11, 92);
  s.Connect(a, 1, b, 1);
  s.Run();
  THWFitConnect* connect = s.Connection(1);
  // The first part to pass it on holds the cable; the other's amount stays with it.
  ASSERT_NE(connect->FindTransported(Power()), nullptr);
  EXPECT_FALSE(connect->Transport(Power(), {5, 1}, s.Part(b)));
  EXPECT_FALSE(connect->Transport(Power(), TConstValue(), s.Part(a)));
  // Only a redundant connection is switched off.
  connect->SetSwitchedOff(true);
  EXPECT_FALSE(connect->IsSwitchedOff());
  connect->SetRedundant(0x000A0001);
  connect->SetSwitchedOff(true);
  EXPECT_TRUE(connect->IsSwitchedOff());
  EXPECT_EQ(connect->GetGroup(), 0x000A0001u);
  THWFitResults results;
  EXPECT_EQ(connect->CheckResources(results), 0);
  EXPECT_EQ(s.Part(a)->FindConnection(1), nullptr);
  // A reset drops what was carried and evaluated.
  connect->Reset();
  EXPECT_EQ(connect->FindTransported(Power()), nullptr);
  EXPECT_TRUE(connect->GetCapacity(Power()).IsEmpty());
}

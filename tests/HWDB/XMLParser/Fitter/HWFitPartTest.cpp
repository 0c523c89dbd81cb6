// The fit parts: their conditions from the hardware definition, their complexity, the value of a
// resource as a part has it, passing a surplus or need on, and the checks at the end.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Fitter/FitTestSupport.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"

using namespace Hwinfo_ns;
using QrbTest::ResourceID;
using QrbTest::TFakeConfigPart;
using QrbTest::TFitScope;

namespace {

// A null part, or a part without the condition, gives null. Tests therefore use ASSERT_NE before
// the first dereference of a condition that might not be there, or compare with nullptr when its
// absence is the point.
THWFitCondition* Condition(THWFitPart* part, const std::wstring& name) {
  return part ? part->FindCondition(ResourceID(name)) : nullptr;
}

}  // namespace

// The box's two balances differ in size and sign, so a mix-up of the two channels would show:
// index 0 becomes DAin (16) and index 1 becomes DAout (-24).
TEST(HWFitPart, ABoundPartTakesItsConditionsFromTheDefinitionAndItsChannelBalances) {
  TFitScope s;
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox);
  box.balance[0] = 16;
  box.balance[1] = -24;
  box.unitID = 3;
  TFakeConfigPart& panel = s.AddPart(11, QrbTest::kFitPanel);
  s.Bind();
  THWFitPart* fitBox = s.Part(box);
  THWFitPart* fitPanel = s.Part(panel);
  ASSERT_TRUE(fitBox && fitPanel);
  EXPECT_EQ(fitBox->GetID(), 10u);
  EXPECT_EQ(fitBox->GetConfigUnitID(), 3u);
  EXPECT_EQ(fitBox->GetClassName(), L"Unit 10");
  EXPECT_EQ(fitBox->GetChartText(), L"10 Unit 10 (D=0)");
  // The conditions checked below are built by Reset, not by the accessors above it. The ID, unit
  // ID and texts can be read before it.
  fitBox->Reset();
  fitPanel->Reset();
  // Provides 8 and requires 10: one amount of -2.
  ASSERT_NE(Condition(fitBox, L"RESOURCE.POWER48V"), nullptr);
  // State 1 marks an amount. What the part provides counts positive and what it requires negative,
  // so 8 - 10 leaves one need of -2, while the 5 of heat is a surplus.
  EXPECT_EQ(Condition(fitBox, L"RESOURCE.POWER48V")->GetValue(), (TConstValue{-2, 1}));
  EXPECT_EQ(Condition(fitBox, L"RESOURCE.HEAT")->GetValue(), (TConstValue{5, 1}));
  // Every bound part has the two channel balances, under their fixed name IDs.
  EXPECT_EQ(ResourceID(L"RESOURCE.DAin"), HWFIT_ID_DAIN);
  EXPECT_EQ(ResourceID(L"RESOURCE.DAout"), HWFIT_ID_DAOUT);
  EXPECT_EQ(fitBox->FindCondition(HWFIT_ID_DAIN)->GetValue(), (TConstValue{16, 1}));
  EXPECT_EQ(fitBox->FindCondition(HWFIT_ID_DAOUT)->GetValue(), (TConstValue{-24, 1}));
  // The panel was given no balances, yet it still gets the condition, with the amount 0. A zero
  // balance is an amount of state 1 and not a missing value.
  EXPECT_EQ(fitPanel->FindCondition(HWFIT_ID_DAIN)->GetValue(), (TConstValue{0, 1}));
  // A rule is state 2 with its expression, a define state 4.
  ASSERT_NE(Condition(fitPanel, L"PANEL_LIMIT"), nullptr);
  EXPECT_EQ(Condition(fitPanel, L"PANEL_LIMIT")->GetValue().State, 2);
  EXPECT_EQ(Condition(fitPanel, L"PANEL_LIMIT")->GetText(), L"$LOCATION > 5");
  EXPECT_EQ(Condition(fitPanel, L"RESOURCE.LOCATION")->GetValue(), (TConstValue{7, 4}));
  EXPECT_EQ(Condition(fitPanel, L"RESOURCE.LOCATION")->GetClassName(),
            L"Condition Res RESOURCE.LOCATION");
}

// Two parts of the same type must come out alike, since their conditions are built from one shared
// list of elements held by the part info, not by the fit part.
TEST(HWFitPart, EveryFitPartOfAPartTypeTakesTheElementsItsPartReadOnce) {
  TFitScope s;
  TFakeConfigPart& first = s.AddPart(10, QrbTest::kFitBox);
  TFakeConfigPart& second = s.AddPart(12, QrbTest::kFitBox);
  s.Bind();
  THWFitPart* a = s.Part(first);
  THWFitPart* b = s.Part(second);
  ASSERT_TRUE(a && b);
  auto* part = dynamic_cast<THWPartInfo*>(a->GetPartInfo());
  ASSERT_NE(part, nullptr);
  const std::vector<THWFitElement>& resources = part->GetFitElements(HWMT_RESOURCE, a->GetMode());
  // Read once: the same elements every time they are asked for.
  EXPECT_EQ(&resources, &part->GetFitElements(HWMT_RESOURCE, a->GetMode()));
  ASSERT_FALSE(resources.empty());
  // A reset more than once builds the same conditions, each from the element read.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    a->Reset();
    b->Reset();
    for (const THWFitElement& element : resources) {
      ASSERT_NE(a->FindCondition(element.id), nullptr);
      EXPECT_EQ(a->FindCondition(element.id)->GetValue(),
                b->FindCondition(element.id)->GetValue());
    }
    EXPECT_EQ(Condition(a, L"RESOURCE.POWER48V")->GetValue(), (TConstValue{-2, 1}));
    EXPECT_EQ(Condition(a, L"RESOURCE.HEAT")->GetValue(), (TConstValue{5, 1}));
    EXPECT_EQ(a->GetConditions().size(), b->GetConditions().size());
  }
  // The rules keep their expressions.
  TFakeConfigPart& panel = s.AddPart(11, QrbTest::kFitPanel);
  s.Bind();
  auto* panelPart = dynamic_cast<THWPartInfo*>(s.Part(panel)->GetPartInfo());
  ASSERT_NE(panelPart, nullptr);
  // The flag stays false both when PANEL_LIMIT is missing from the rules and when its expression
  // differs, so the one check after the loop covers both.
  bool ruleFound = false;
  for (const THWFitElement& rule : panelPart->GetFitElements(HWMT_RULE, s.Part(panel)->GetMode()))
    if (rule.id == ResourceID(L"PANEL_LIMIT")) ruleFound = rule.condition == L"$LOCATION > 5";
  EXPECT_TRUE(ruleFound);
}

// The ignored names are handed over before the part is bound and reset, because Reset is where a
// condition is made or left out. POWER48V is checked as well, to show that the rest of the
// definition still comes through.
TEST(HWFitPart, AnIgnoredResourceMakesNoCondition) {
  TFitScope s;
  Bo_ns::TObjectsList ignored;
  ignored.Add(Bo_ns::TListObject(L"RESOURCE.HEAT"));
  ignored.Add(Bo_ns::TListObject(L"RESOURCE.DAout"));
  s.fitter->SetIgnoredResources(ignored);
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox);
  s.Bind();
  s.Part(box)->Reset();
  EXPECT_EQ(Condition(s.Part(box), L"RESOURCE.HEAT"), nullptr);
  EXPECT_NE(Condition(s.Part(box), L"RESOURCE.POWER48V"), nullptr);
  // The list's captions are taken as they stand: the mixed-case name is not the resource's.
  EXPECT_NE(s.Part(box)->FindCondition(HWFIT_ID_DAOUT), nullptr);
}

// The sum is distance << 28, connections << 24, 10000 for each condition and 0xFFFF minus the ID.
// Here that is 0x10000000 + 0x03000000 + 50000 + 65525 = 0x1301C345. With all else equal, the
// smaller ID gives the larger complexity.
TEST(HWFitPart, TheComplexityCountsConnectionsDistanceConditionsAndTheID) {
  TFitScope s;
  // 3 connections, CORE_DISTANCE 1, 5 conditions (power, heat, mount and the two balances), ID 10.
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox, 1);
  TFakeConfigPart& a = s.AddPart(20, QrbTest::kFitSupply);
  TFakeConfigPart& b = s.AddPart(21, QrbTest::kFitSupply);
  TFakeConfigPart& c = s.AddPart(22, QrbTest::kFitSupply);
  s.Connect(box, 1, a, 1);
  s.Connect(box, 2, b, 1);
  s.Connect(box, 1, c, 2);
  THWFitPart* fitBox = s.Part(box);
  fitBox->Reset();
  ASSERT_EQ(fitBox->GetConnections().size(), 3u);
  ASSERT_EQ(fitBox->GetConditions().size(), 5u);
  EXPECT_EQ(fitBox->GetComplexity(), 0x1301C345u);
  // Far parts wrap around in 32 bits rather than overflow.
  TFakeConfigPart& far = s.AddPart(0x30, QrbTest::kFitBox, 17);
  s.Bind();
  s.Part(far)->Reset();
  // 17 << 28 needs 33 bits and keeps only 0x10000000, so distance 17 counts the same as distance
  // 1. There are no connections here, and the five conditions give the 50000.
  EXPECT_EQ(s.Part(far)->GetComplexity(), (17u << 28) + 50000u + (0xFFFFu - 0x30u));
}

TEST(HWFitPart, APartWithoutPortBookkeepingStaysUnbound) {
  TFitScope s;
  // This part has the two interfaces the fitter asks for but not the test support's port handling.
  // It is handed to the fitter directly, not through the scope's AddPart.
  struct TBarePart : Hwinfo_ns::THWInfo, Hwinfo_ns::IHWConfigPart {
    TBarePart() : THWInfo(nullptr, 5) {}
    std::int32_t GetConst(const std::wstring&, Bo_ns::IQRBClass*, std::int32_t d,
                          std::uint32_t) override {
      return d;
    }
    std::wstring GetDescriptionText() override { return L"Bare"; }
    std::uint32_t GetHWConfigUnitID() override { return 0; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    std::uint32_t GetFittingData() override { return 0; }
    // The balance is deliberately not zero: the empty condition list at the end then shows that
    // balances are not taken from a part without part info.
    std::int32_t GetChannelBalance(std::uint32_t) override { return 4; }
    std::uint32_t GetID() override { return 5; }
    std::wstring GetInterfaceName(std::uint32_t) override { return L""; }
  } bare;
  s.fitter->AddPart(&bare);
  // A null part is ignored, which is why the count below is 1 and not 2.
  s.fitter->AddPart(nullptr);
  auto parts = s.All<THWFitPart>(s.fitter->GetFitParts());
  ASSERT_EQ(parts.size(), 1u);
  // The fit part does know its configured part. What it lacks is the part info, and without that
  // Reset has nothing to build conditions from.
  EXPECT_TRUE(parts[0]->IsBoundTo(&bare));
  EXPECT_EQ(parts[0]->GetPartInfo(), nullptr);
  parts[0]->Reset();
  EXPECT_TRUE(parts[0]->GetConditions().empty());
}

TEST(HWFitPart, AValueIsNotKnownUntilItsConditionIsEvaluatedAndThenComesFromThePartItsLinksOrTheConfiguredPart) {
  TFitScope s;
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox);
  box.AddIntProperty(L"FANSPEED", 3);
  s.Bind();
  THWFitPart* part = s.Part(box);
  part->Reset();
  const std::uint32_t power = ResourceID(L"RESOURCE.POWER48V");
  // Reset has made the condition with its amount, but GetDefine does not hand it out before
  // Evaluate. HWFIT_DEFINE_NO_DEFAULT turns the answer for an unknown value from HWI_UNDEFINED
  // into HWI_NO_VALUE, both with state 0.
  EXPECT_EQ(part->GetDefine(power, HWFIT_DEFINE_NO_DEFAULT), (TConstValue{HWI_NO_VALUE, 0}));
  part->Evaluate();
  EXPECT_EQ(part->GetDefine(power, 0), (TConstValue{-2, 1}));
  // The sign flags admit needs or surpluses only.
  EXPECT_EQ(part->GetDefine(power, HWFIT_DEFINE_NEGATIVE), (TConstValue{-2, 1}));
  EXPECT_EQ(part->GetDefine(power, HWFIT_DEFINE_POSITIVE), (TConstValue{HWI_UNDEFINED, 0}));
  EXPECT_EQ(part->GetDefine(power, HWFIT_DEFINE_POSITIVE | HWFIT_DEFINE_NO_DEFAULT),
            (TConstValue{HWI_NO_VALUE, 0}));
  // The configured part's ID, and a property of the configured part named like the resource.
  EXPECT_EQ(part->GetDefine(HWNameID(L"OBJECTID"), 0), (TConstValue{10, 4}));
  EXPECT_EQ(part->GetDefine(ResourceID(L"FANSPEED"), 0), (TConstValue{3, 4}));
  // HWFIT_DEFINE_LOCAL keeps the lookup from reaching the configured part, so the property that
  // was found one line earlier is now undefined.
  EXPECT_EQ(part->GetDefine(ResourceID(L"FANSPEED"), HWFIT_DEFINE_LOCAL),
            (TConstValue{HWI_UNDEFINED, 0}));
}

// The box has no connections, so both its needs stay open: -2 of power and -8 on DAout. Only one
// result is left, and its ranking value is the part's distance, 2.
TEST(HWFitPart, ANeedWithoutAConnectionThatTakesItIsTheOneShortage) {
  TFitScope s;
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox, 2);
  box.unitID = 4;
  box.balance[1] = -8;  // a second need, of a larger ID: only the smallest is reported
  s.Run();
  ASSERT_EQ(s.fitter->GetResultList().size(), 1u);
  const TIOUnitFitResult& result = s.fitter->GetResultList().front();
  EXPECT_EQ(result.Kind, HWFIT_RESULT_SHORTAGE);
  EXPECT_EQ(result.Reference, 4u);  // the configured unit
  // Which need has the smaller ID depends on the computed name IDs, so the test works it out
  // instead of fixing one resource. The value must belong to the same resource, -2 or -8.
  const bool powerFirst = ResourceID(L"RESOURCE.POWER48V") < HWFIT_ID_DAOUT;
  EXPECT_EQ(result.Resource, powerFirst ? ResourceID(L"RESOURCE.POWER48V") : HWFIT_ID_DAOUT);
  EXPECT_EQ(result.Value, powerFirst ? -2 : -8);
  EXPECT_EQ(result.RankingValue, 2u);
}

// A need is passed on only where its way is unambiguous. With two connections able to take it,
// neither gets it, and the need remains with the part as a shortage.
TEST(HWFitPart, TwoCandidateConnectionsTakeNothingAndThePartReportsItsNeed) {
  TFitScope s;
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox);
  TFakeConfigPart& hub1 = s.AddPart(20, QrbTest::kFitHub);
  TFakeConfigPart& hub2 = s.AddPart(21, QrbTest::kFitHub);
  // Narrow (40) and the box's In (32), and the box's Thru (32) on another hub's Narrow.
  s.Connect(box, 1, hub1, 2);
  s.Connect(box, 2, hub2, 2);
  s.Run();
  THWFitPart* part = s.Part(box);
  const std::uint32_t power = ResourceID(L"RESOURCE.POWER48V");
  // Asking again after the run is possible because the run passed nothing on. The answer 2 matches
  // the two candidates, and the checks below show that the question itself leaves nothing on a
  // connection.
  EXPECT_EQ(part->PassOn(power, {-2, 1}), 2);
  EXPECT_FALSE(part->HasPassedOn(power));
  for (THWFitConnect* connect : part->GetConnections())
    EXPECT_EQ(connect->FindTransported(power), nullptr);
  ASSERT_FALSE(s.fitter->GetResultList().empty());
  EXPECT_EQ(s.fitter->GetResultList().front().Kind, HWFIT_RESULT_SHORTAGE);
  EXPECT_EQ(s.fitter->GetResultList().front().Reference, 10u);  // no unit ID: the part's
  EXPECT_EQ(s.Text(s.fitter->GetResultList().front()),
            L"E000C Module Unit 10 : shortage in 48 V power (2 mA)");
}

// Unlike an amount, a fixed value is not used up by handing it over, so two connections are no
// ambiguity: both carry the same 7 with state 4.
TEST(HWFitPart, AFixedValueGoesOnEveryConnectionThatCarriesIt) {
  TFitScope s;
  TFakeConfigPart& panel = s.AddPart(10, QrbTest::kFitPanel);
  TFakeConfigPart& a = s.AddPart(20, QrbTest::kFitSupply);
  TFakeConfigPart& b = s.AddPart(21, QrbTest::kFitSupply);
  s.Connect(panel, 1, a, 1);
  s.Connect(panel, 2, b, 2);
  s.Run();
  const std::uint32_t location = ResourceID(L"RESOURCE.LOCATION");
  for (THWFitConnect* connect : s.Part(panel)->GetConnections()) {
    EXPECT_EQ(connect->GetTransported(location, nullptr), (TConstValue{7, 4}));
    EXPECT_TRUE(connect->HasTransportedFrom(location, s.Part(panel)));
  }
  // Each supply learns it from the panel.
  EXPECT_EQ(s.Part(a)->GetDefine(location, 0), (TConstValue{7, 4}));
  EXPECT_EQ(s.Part(b)->GetDefine(location, 0), (TConstValue{7, 4}));
  // A fixed value is passed on but never counts as passed over one candidate.
  EXPECT_EQ(s.Part(panel)->PassOn(location, {7, 4}), 0);
}

// The rule describes a conflict, so a true expression is the finding. The panel defines LOCATION
// as 7, and $LOCATION > 5 gives 1, which becomes the result's value. The ranking value is the
// distance, 1.
TEST(HWFitPart, ARuleThatHoldsIsTheOneConditionFinding) {
  TFitScope s;
  TFakeConfigPart& panel = s.AddPart(10, QrbTest::kFitPanel, 1);
  s.Run();
  ASSERT_FALSE(s.fitter->GetResultList().empty());
  const TIOUnitFitResult& holds = s.fitter->GetResultList().front();
  EXPECT_EQ(holds.Kind, HWFIT_RESULT_CONDITION);
  EXPECT_EQ(holds.Reference, 10u);
  EXPECT_EQ(holds.Resource, ResourceID(L"PANEL_LIMIT"));
  EXPECT_EQ(holds.Value, 1);
  EXPECT_EQ(holds.RankingValue, 1u);
  EXPECT_EQ(s.Text(holds), L"E000D Module Unit 10 : Too many panels on the bus");
  (void)panel;
}

TEST(HWFitPart, ARuleOnAResourceThatNothingGivesCannotBeEvaluated) {
  // GHOST is declared as a resource, but the part only lists it under CONFLICTS. Nothing provides,
  // requires or defines it, so $GHOST has no value and the rule is neither true nor false.
  TFitScope t(R"(<DEFINES><DEFINE type="RESOURCE" Name="GHOST"/><DEFINE type="RESOURCE" Name="RULE"/></DEFINES>
    <PART typeid="90" name="Fitghost"><FUNCTIONBLOCK ID="0">
    <CONFLICTS><RESOURCE Name="RULE" Condition="$GHOST > 1" Value="1"/>
      <RESOURCE Name="GHOST" Condition="1" Value="1"/></CONFLICTS>
    </FUNCTIONBLOCK></PART>)");
  t.AddPart(12, 90);
  t.Run();
  ASSERT_EQ(t.fitter->GetResultList().size(), 1u);
  EXPECT_EQ(t.fitter->GetResultList().front().Kind, HWFIT_RESULT_UNEVALUATED);
  EXPECT_EQ(t.fitter->GetResultList().front().Text,
            L"Bedingung konnte nicht ausgewertet werden: $GHOST > 1");
}

TEST(HWFitPart, TheTextsAreEmptyOnceTheConfiguredPartIsGone) {
  TFitScope s;
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox);
  s.Bind();
  THWFitPart* part = s.Part(box);
  // The fit part was fetched before this line because box refers to a part that is gone
  // afterwards. From here on only the fit part may be used.
  s.configured.clear();
  EXPECT_EQ(part->GetClassName(), L"");
  EXPECT_EQ(part->GetChartText(), L"");
  EXPECT_EQ(part->GetLiveConfigPart(), nullptr);
  part->Reset();  // the definition's conditions stay; the balances need the configured part
  EXPECT_EQ(part->FindCondition(HWFIT_ID_DAIN), nullptr);
}

TEST(HWFitPart, TheFitterIsFoundAboveThePartAndForgottenWhenItGoes) {
  TFitScope s;
  TFakeConfigPart& box = s.AddPart(10, QrbTest::kFitBox);
  s.Bind();
  THWFitPart* part = s.Part(box);
  EXPECT_EQ(part->GetActiveFitter(), static_cast<IHWFitter*>(s.fitter));
  // A fit part made without a parent has no fitter above it, and the search must end with null.
  THWFitPart loose(nullptr);
  EXPECT_EQ(loose.GetActiveFitter(), nullptr);
}

TEST(HWFitValues, AccumulateAddsAmountsAndKeepsValuesOfOtherStatesApart) {
  struct Case {
    TConstValue held, added, result;
  };
  // Equal states combine: amounts of state 1 add up and fixed values of state 4 replace one
  // another. With different states the held value wins, whichever side is the fixed one. The last
  // sum, 0x7FFFFFF0 + 0x20, passes the largest 32-bit value and turns negative.
  const Case cases[] = {
      {{HWI_NO_VALUE, 0}, {5, 1}, {5, 1}},     // an empty value takes the other
      {{8, 1}, {-10, 1}, {-2, 1}},             // amounts add up
      {{7, 4}, {9, 4}, {9, 4}},                // a fixed value is replaced
      {{7, 4}, {9, 1}, {7, 4}},                // different states stay apart
      {{3, 1}, {9, 4}, {3, 1}},
      {{0x7FFFFFF0, 1}, {0x20, 1}, {static_cast<std::int32_t>(0x80000010u), 1}},  // wraps
  };
  for (const Case& c : cases) {
    // Accumulate changes the value in place, so it works on a copy and c.held is still there for
    // the failure message.
    TConstValue value = c.held;
    value.Accumulate(c.added);
    EXPECT_EQ(value, c.result) << c.held.Value << "/" << c.held.State;
  }
}

// Interfaces: port types with and without a rule, connections through relations listed one
// way, the mapping onto a sub-unit's port, parameters, resources and the full name.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"
#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBUtil/Crc32.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"

using namespace Hwinfo_ns;

namespace {

// Answers its own name without a partner, "RULED" and the interface ID with one.
class TestRule : public THWInterfaceRule {
 public:
  // The name is in mixed case while the fixture registers the rule as TESTRULE, so the tests also
  // cover the change of letter case between the two.
  TestRule() : THWInterfaceRule(L"TestRule") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface*, IUnitPortManager*,
               IUnitPortManager* partner) override {
    // For interface 6 a partner gives RULED6. The two answers differ, so the text alone tells a
    // test whether a partner reached the rule.
    type = partner ? L"RULED" + std::to_wstring(interfaceID) : GetName();
  }
};

// Desk holds Stagebox as sub-unit 1, so Mic's MapPortID 1.4 leads to port 4 of sub-unit 1, the Out
// port. Spare's 0.3 names its own port and Lost's 9.1 names a sub-unit that Desk does not have.
// The two Mount resources differ by letter case and a leading $, yet they count as one name.
const char* const kParts = R"(<RELATION key="XLR_M" terms="XLR_F"/>
<PART typeid="20" name="Stagebox"><INTERFACE PortID="4" Name="Out" Type="XLR_M"/></PART>
<PART typeid="10" name="Desk">
  <SUBPART type="20" ID="1"/>
  <INTERFACE PortID="2" Name="Mic" Type="xlr_f" MapPortID="1.4" params="7,8">
    <RESOURCE Name="Mount" Value="2" Condition="a" Units="mm"/>
    <RESOURCE Name="$mount" Value="5" Condition="b"/>
    <RELATION key="Gain" terms="low,high"/></INTERFACE>
  <INTERFACE PortID="3" Name="Spare" Type="Spare" MapPortID="0.3"/>
  <INTERFACE PortID="5" Name="Lost" Type="Spare" MapPortID="9.1"/>
  <INTERFACE PortID="6" Name="Ruled" Type="TestRule"/>
</PART>)";

// Imports kParts afresh for each test and keeps the log lines of that import, so a test can check
// afterwards what the parser reported.
class Interfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before the import, so the rule can be found whenever the Ruled interface
    // looks for it.
    RegisterInterfaceRule(L"TESTRULE", &rule);
    log = QrbTest::CaptureLog([&] { imported = QrbTest::ImportPartsXML(db, kParts); });
    ASSERT_TRUE(imported);
    desk = QrbTest::ImportedPart(db, 10);
    box = QrbTest::ImportedPart(db, 20);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(box, nullptr);
  }
  // The registry was given the address of a fixture member. Clearing the entry here, before the
  // fixture is destroyed, keeps later tests from finding a dangling pointer.
  void TearDown() override { RegisterInterfaceRule(L"TESTRULE", nullptr); }
  THWInterface* Port(THWPartInfo* part, std::uint32_t id) {
    return dynamic_cast<THWInterface*>(part->GetInterface(id, 0xFFFFFFFF));
  }

  // Declared before db and therefore destroyed after it, so interfaces that point to the rule
  // never outlive it.
  TestRule rule;
  QrbTest::ScopedHWDB db;
  bool imported = false;
  std::vector<std::wstring> log;
  THWPartInfo* desk = nullptr;
  THWPartInfo* box = nullptr;
};

TEST_F(Interfaces, PortTypesAndConnections) {
  THWInterface* mic = Port(desk, 2);
  THWInterface* out = Port(box, 4);
  ASSERT_NE(mic, nullptr);
  ASSERT_NE(out, nullptr);
  // The element spells the type xlr_f; the port type comes back in upper case.
  EXPECT_EQ(mic->GetPortType(nullptr, nullptr), L"XLR_F");
  EXPECT_EQ(mic->GetRule(), nullptr);
  // The relation lists XLR_F under XLR_M only; both orders connect.
  EXPECT_TRUE(mic->CanConnectTo(out, nullptr, 0));
  EXPECT_TRUE(out->CanConnectTo(mic, nullptr, 0));
  EXPECT_TRUE(out->CanConnectTo(mic, nullptr, 1));
  // Spare's type appears in no relation, so nothing links it to XLR_F. A null partner is likewise
  // answered with false.
  EXPECT_FALSE(mic->CanConnectTo(Port(desk, 3), nullptr, 0));
  EXPECT_FALSE(mic->CanConnectTo(nullptr, nullptr, 0));
  // Accepting a type works in one direction: XLR_M lists XLR_F, but XLR_F has no relation of its
  // own and refuses XLR_M. CanConnectTo is true in both orders above, so one side accepting is
  // enough for it.
  EXPECT_TRUE(out->AcceptsPortType(L"xlr_f", nullptr, nullptr));
  EXPECT_FALSE(mic->AcceptsPortType(L"XLR_M", nullptr, nullptr));
  THWInterface* ruled = Port(desk, 6);
  EXPECT_EQ(ruled->GetRule(), &rule);
  EXPECT_EQ(ruled->GetPortType(nullptr, nullptr), L"TESTRULE");
  // The second argument is what reaches the rule as partner; the 6 is the interface's own port ID.
  EXPECT_EQ(ruled->GetPortType(nullptr, desk), L"RULED6");
  // The part as context offers no configured port type: the rule answers.
  EXPECT_EQ(ruled->GetPortType(desk, box), L"RULED6");
}

TEST_F(Interfaces, Mapping) {
  THWInterface* mic = Port(desk, 2);
  EXPECT_EQ(mic->GetMappedInterface(), Port(box, 4));
  // Asking again must give the same port as the first call.
  EXPECT_EQ(mic->GetMappedInterface(), Port(box, 4));
  THWInterface* spare = Port(desk, 3);
  // Of MapPortID 0.3, the number after the dot is kept as MapPort. With unit 0 there is no
  // sub-unit to enter, so the interface maps to itself.
  EXPECT_EQ(spare->GetPropertyUInt16(L"MapPort"), 3);
  EXPECT_EQ(spare->GetMappedInterface(), spare);
  // No sub-unit has the ID 9. An unresolved mapping gives null, not the interface itself, so
  // callers have to check the result.
  EXPECT_EQ(Port(desk, 5)->GetMappedInterface(), nullptr);
}

TEST_F(Interfaces, ParametersFromTheElementOrTheRule) {
  THWInterface* mic = Port(desk, 2);
  EXPECT_EQ(mic->GetParamCount(), 2u);
  EXPECT_EQ(mic->GetParam(0), 7u);
  EXPECT_EQ(mic->GetParam(1), 8u);
  // An index past the end gives 0, which looks the same as a stored 0; only GetParamCount tells
  // them apart.
  EXPECT_EQ(mic->GetParam(2), 0u);
  THWInterface* ruled = Port(desk, 6);
  // A rule's defaults: the neighbouring interface IDs below and above.
  ASSERT_EQ(ruled->GetParamCount(), 2u);
  EXPECT_EQ(ruled->GetParam(0), 5u);
  EXPECT_EQ(ruled->GetParam(1), 7u);
  // Spare has neither a params attribute nor a rule, so it gets no defaults.
  EXPECT_EQ(Port(desk, 3)->GetParamCount(), 0u);
}

TEST_F(Interfaces, ResourcesKeyValuesAndNames) {
  THWInterface* mic = Port(desk, 2);
  // A second resource of the same name is reported and not added.
  EXPECT_EQ(mic->GetResourceList().Size(), 1u);
  // The message quotes the condition and value of the resource that was already there, a and 2
  // from the first element, not b and 5 from the refused one.
  EXPECT_TRUE(QrbTest::AnyContains(
      log,
      L"THWInterface::AddResource - found an other interface-resource(RESOURCE.MOUNT) "
      L"condition(A), value(2)"));
  IHWInfo* mount = mic->GetResourceList().GetInfoAt(0);
  EXPECT_EQ(mount->GetPropertyManager()->GetPropertyInt32(L"Value"), 2);
  EXPECT_EQ(mount->GetPropertyManager()->GetPropertyText(L"Units", nullptr, L""), L"mm");
  const std::wstring upper = L"RESOURCE.MOUNT";
  // The checksum runs over the upper-case name as UTF-16LE, here 14 characters in 28 bytes. Taking
  // the bytes of the wstring directly would give another result where wchar_t has four bytes.
  const std::string bytes = Platform::ToUtf16LE(upper);
  const std::uint32_t crc = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  EXPECT_TRUE(mic->HasResource(crc));
  EXPECT_TRUE(mic->HasResourceName(L"resource.mount"));
  // Gain is a RELATION inside the interface; it goes to the key values and not to the resources.
  EXPECT_FALSE(mic->HasResourceName(L"resource.gain"));
  EXPECT_FALSE(mic->HasResourceName(nullptr));
  EXPECT_EQ(mic->GetResources(), &mic->GetResourceList());
  EXPECT_TRUE(mic->GetKeyValues().HasTerm(L"GAIN", L"high"));
  EXPECT_EQ(mic->GetFullName(), L"Desk.Mic");
  EXPECT_EQ(mic->GetClassName(), L"Mic");
  EXPECT_EQ(mic->GetPartInfo(), desk);
  // An interface without a parent has no part to name, and its full name is empty.
  THWInterface loose(nullptr);
  EXPECT_EQ(loose.GetFullName(), L"");
}

TEST_F(Interfaces, AStoredInterfaceLooksItsRuleUpAgain) {
  THWInterface* ruled = Port(desk, 6);
  // The scratch list hangs under the same data set, so the copies are made apart from Desk's own
  // interfaces.
  THWDBObjectVector scratch(&ClassID_THWInterface, db->GetDSRoot()->GetHWInfo()->GetBlockObject(),
                            99, L"Scratch");
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    auto* copy = dynamic_cast<THWInterface*>(scratch.InsertNewInfo(-1));
    ASSERT_TRUE(QrbTest::ReadBlock(format, QrbTest::WriteBlock(format, *ruled), *copy));
    // An address is of no use in stored data, so the copy has to find the registered rule again.
    // The default parameter 7, which is 6 + 1, shows that the interface ID came along and the
    // rule's defaults apply.
    EXPECT_EQ(copy->GetRule(), &rule);
    EXPECT_EQ(copy->GetParam(1), 7u);
  }
}

}  // namespace

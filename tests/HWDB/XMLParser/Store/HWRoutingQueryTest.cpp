// The database's static routing of a port pair: the entry of the function blocks that the mode
// bits activate, the first block in the list winning.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/HWInfo.h"

using namespace Hwinfo_ns;

TEST(HWRoutingQuery, ThePortPairOfTheActiveBlocks) {
  QrbTest::ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(
      db,
      "<PART typeid=\"31\" name=\"Reed\">"
      "<FUNCTIONBLOCK ID=\"2\"><STATICROUTING PortIn=\"3\" PortOut=\"5\" Offset=\"20\" "
      "Count=\"6\"/></FUNCTIONBLOCK>"
      "<FUNCTIONBLOCK ID=\"0\"><STATICROUTING PortIn=\"3\" PortOut=\"5\" Offset=\"10\"/>"
      "</FUNCTIONBLOCK></PART>"));
  IHWPartInfo* part = db->GetPartInfo(31);
  ASSERT_NE(part, nullptr);
  auto value = [&](std::uint32_t bits, const wchar_t* name) {
    IHWRouting* routing = db->GetRouting(part, 0x30005, bits);
    return routing ? routing->GetHWInfo()->GetPropertyManager()->GetPropertyUInt32(name)
                   : 0xDEADu;
  };
  EXPECT_EQ(value(4, L"Offset"), 20u);
  EXPECT_EQ(value(4, L"Count"), 6u);
  EXPECT_EQ(value(1, L"Offset"), 10u);
  // Without "Count" the import keeps the undefined value.
  EXPECT_EQ(value(1, L"Count"), 0x7FFFFFFAu);
  EXPECT_EQ(value(0, L"Offset"), 0xDEADu);
  EXPECT_EQ(db->GetRouting(part, 0x50003, 0xFFFFFFFF), nullptr);
  EXPECT_EQ(db->GetRouting(part, 0x30005, 5)->GetHWInfo()->GetClassName(), L"Static routing info");
}

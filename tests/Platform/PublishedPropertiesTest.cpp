// The table of a control's published properties: kinds, names in any case, and enumeration
// values set by name.
#include <gtest/gtest.h>

#include "Platform/PublishedProperties.h"

using namespace Platform;

TEST(PublishedPropertyTable, PropertiesAreFoundInAnyCaseAndKeepTheirKind) {
  PublishedPropertyTable table(L"cbSync");
  table.AddInteger(L"Value", 3);
  table.AddBoolean(L"Checked", false);
  table.AddEnumeration(L"Align", {L"alLeft", L"alRight"}, 1);
  table.AddOther(L"Caption");
  EXPECT_EQ(table.GetComponentName(), L"cbSync");
  EXPECT_EQ(table.GetPropertyKind(L"VALUE"), PublishedKind::Integer);
  EXPECT_EQ(table.GetPropertyKind(L"checked"), PublishedKind::Enumeration);
  EXPECT_EQ(table.GetPropertyKind(L"Caption"), PublishedKind::Other);
  EXPECT_EQ(table.GetPropertyKind(L"Missing"), PublishedKind::None);
  table.SetIntegerProperty(L"value", -7);
  EXPECT_EQ(table.GetIntegerProperty(L"Value"), -7);
  table.SetEnumerationProperty(L"Checked", L"TRUE");
  EXPECT_EQ(table.GetEnumerationProperty(L"Checked"), L"True");
  // A value name the enumeration lacks, or a property of another kind, changes nothing.
  table.SetEnumerationProperty(L"Align", L"true");
  EXPECT_EQ(table.GetEnumerationProperty(L"Align"), L"alRight");
  table.SetIntegerProperty(L"Checked", 0);
  EXPECT_EQ(table.GetEnumerationProperty(L"Checked"), L"True");
  EXPECT_EQ(table.GetIntegerProperty(L"Caption"), 0);
}

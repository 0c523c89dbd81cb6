// Defines: look-up by name, existence and definition, the namespace index, the I/O-type sets.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "support/ProtocolLog.h"
#include "support/ValueBytes.h"

using namespace Hwinfo_ns;

TEST(HWDefines, LookUpTable) {
  QrbTest::ScopedHWDB db;
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 0x10, L"a");
  THWDefines& defines = root->GetConsts();
  QrbTest::AddDefine(*root, L"PARTTYPE.ZEPHYR8", 4711);
  QrbTest::AddDefine(*root, L"PARTTYPE.ALIAS8", 4711);  // the same value, later
  // This value marks a define as present but undefined: Exists finds the name, while IsDefined
  // refuses it.
  QrbTest::AddDefine(*root, L"PARTTYPE.EMPTY", 0x7FFFFFFF);
  QrbTest::AddDefine(*root, L"MOUNT", 3);
  // Built after the last AddDefine, so that the look-ups by value below see all four defines.
  defines.BuildNamespaces();
  struct Case {
    const wchar_t* name;
    bool exists;
    bool defined;
  };
  // Leading "$" signs and case do not matter. A name starting with "*" passes both checks without
  // any define behind it.
  for (const Case& c :
       {Case{L"PARTTYPE.ZEPHYR8", true, true}, Case{L"$$parttype.zephyr8", true, true},
        Case{L"*anything", true, true}, Case{L"PARTTYPE.EMPTY", true, false},
        Case{L"PARTTYPE.NONE", false, false}, Case{L"mount", true, true}}) {
    SCOPED_TRACE(Platform::ToUtf8(c.name));
    EXPECT_EQ(defines.Exists(c.name), c.exists);
    EXPECT_EQ(defines.IsDefined(c.name), c.defined);
  }
  EXPECT_EQ(defines.GetValue(L"$parttype.zephyr8"), 4711);
  // Starts at -1, so the 0 must come from the call: a "*" name passes as defined but has no value,
  // and reading it is logged.
  std::int32_t star = -1;
  const auto log = QrbTest::CaptureLog([&] { star = defines.GetValue(L"*anything"); });
  EXPECT_EQ(star, 0);
  EXPECT_TRUE(QrbTest::AnyContains(log, L"CONST \"*anything\" not defined!"));
  // An undefined define reads as a default constant, by name and by ID alike.
  EXPECT_EQ(root->GetDefineValueByName(L"PARTTYPE.EMPTY"), TConstValue());
  EXPECT_EQ(root->GetDefineValueByID(HWNameID(L"PARTTYPE.EMPTY")), TConstValue());
  EXPECT_EQ(root->GetDefineValueByID(HWNameID(L"PARTTYPE.ZEPHYR8")), TConstValue(4711, 4));
  // Reverse look-up through the namespace index.
  EXPECT_EQ(defines.GetValueName(L"parttype", 4711), L"PARTTYPE.ALIAS8");
  EXPECT_EQ(defines.GetValueName(L"", 3), L"MOUNT");
  // RESOURCE has no define of 3, so the search falls back to those without a namespace and finds
  // MOUNT.
  EXPECT_EQ(defines.GetValueName(L"RESOURCE", 3), L"MOUNT");
  EXPECT_EQ(defines.GetValueName(L"PARTTYPE", 1), L"ID_UNDEFINED");
  EXPECT_FALSE(defines.IsValueInNamespace(L"PARTTYPE", 1));
  EXPECT_TRUE(defines.IsValueInNamespace(L"PartType", 4711));
  // The database's own look-ups take no data set as argument, so one is selected first.
  db->SelectDataSet(0x10);
  EXPECT_EQ(db->GetDefineName(L"PARTTYPE", 4711), L"PARTTYPE.ALIAS8");
  EXPECT_EQ(db->GetHashString(HWNameID(L"PARTTYPE.ZEPHYR8")), L"PARTTYPE.ZEPHYR8");
  auto* define = defines.FindByName(L"MOUNT");
  EXPECT_EQ(define->GetClassName(), L"MOUNT: 3");
  EXPECT_TRUE(define->IsInNamespace(L""));
  EXPECT_TRUE(defines.FindByName(L"PARTTYPE.ZEPHYR8")->IsInNamespace(L"parttype"));
  Bo_ns::TObjectsList list;
  list.Add(Bo_ns::TListObject(1, L"stale", 0));
  // Only MOUNT is without a namespace, and the stale entry is not counted. PARTTYPE gives 3, as
  // the undefined EMPTY counts too.
  EXPECT_EQ(db->ListDefinesOfNamespace(L"", list), 1);
  EXPECT_EQ(db->ListDefinesOfNamespace(L"parttype", list), 3);
}

TEST(HWDefines, IOTypeSets) {
  EXPECT_TRUE(IsIOTypeDigital(1));
  EXPECT_TRUE(IsIOTypeDigital(37));
  EXPECT_FALSE(IsIOTypeDigital(3));
  EXPECT_TRUE(IsIOTypeAnalog(38));
  // The analog sets are separate: 17 is in the MaxIn set but not in the plain one.
  EXPECT_FALSE(IsIOTypeAnalog(17));
  EXPECT_TRUE(IsIOTypeAnalogMaxIn(17));
  EXPECT_FALSE(IsIOTypeDigital(101));
}

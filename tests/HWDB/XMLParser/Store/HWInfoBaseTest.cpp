// The object base, class registration and the service.
#include <gtest/gtest.h>

#include <cwchar>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWDBClasses.h"
#include "HWDB/XMLParser/Store/ServiceHWDB.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/XMLFilter.h"
#include "services/ParserHardware.h"
#include "services/QRBParser.h"
#include "services/QRBStringParser.h"

using namespace Hwinfo_ns;
using QrbTest::AddDataSet;
using QrbTest::AddDefine;
using QrbTest::ScopedHWDB;

// Roots are resolved on demand, and the steps must run in this order: first no data set is active,
// then 0x20, then 0x10. Selecting one earlier would hide the null answer of the loose list.
TEST(HWInfo, GetDSRootFindsTheOwningDataSetAndFallsBackToTheActiveOne) {
  ScopedHWDB db;
  THWInfoRoot* a = AddDataSet(*db, 0x10, L"a");
  THWInfoRoot* b = AddDataSet(*db, 0x20, L"b");
  IHWInfo* define = AddDefine(*a, L"X", 1);
  EXPECT_EQ(define->GetDSRoot(), a);
  // An object outside every data set belongs to the active one, none when none is active.
  THWStringList loose(nullptr);
  // Two data sets exist by now, but adding one does not make it active, so the loose list still
  // has no root.
  EXPECT_EQ(loose.GetDSRoot(), nullptr);
  db->SelectDataSet(0x20);
  THWStringList other(nullptr);
  // This is a second list, so the answer does not depend on what the first list was told while
  // nothing was active.
  EXPECT_EQ(other.GetDSRoot(), b);
  // The cached root stays while it lives; when it is gone the next call looks again.
  db->DeleteDataSet(0x20);
  db->SelectDataSet(0x10);
  // The root b is gone with data set 0x20, so the call must not return the old pointer; it finds
  // a, the root of the newly selected 0x10.
  EXPECT_EQ(other.GetDSRoot(), a);
  // 0x7FFFFFFF, the largest 32-bit signed value, stands for "no value", so a missing define can be
  // told from one whose value is 0.
  EXPECT_EQ(define->GetDefineValue(L"missing"), 0x7FFFFFFF);
  EXPECT_EQ(define->GetDefineByName(L"x"), define->GetDefineByName(L"X"));
}

// The list's elements are handed on as pointers to the elements themselves, so the entry made for
// the first define compares equal to what InsertNewInfo returned.
TEST(HWInfo, ListsHandOutTheirElementsAsHWInfo) {
  ScopedHWDB db;
  THWInfoRoot* root = AddDataSet(*db, 0x10, L"a");
  THWDefines& defines = root->GetConsts();
  IHWInfo* first = defines.InsertNewInfo(-1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(defines.Size(), 1u);
  Bo_ns::TObjectsList list;
  // An entry that is already there shows that FillObjectsList appends: the define lands at
  // position 1 and the count becomes 2.
  list.Add(Bo_ns::TListObject(99, L"before", 0));
  defines.FillObjectsList(&list);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.GetItemConst(1).GetHWInfo(), first);
  // The second argument is a position among the defines. With one define, 0 is the last valid
  // position and 1 is refused with false.
  EXPECT_FALSE(defines.AddToObjectsList(&list, 1));
  EXPECT_TRUE(defines.AddToObjectsList(&list, 0));
  // A null list has to be accepted without effect; the test only needs the call to return.
  defines.FillObjectsList(nullptr);
}

// The class broker is shared by the process, so the test takes its registration away again at the
// end. Both calls are made twice to show that repeating them does no harm.
TEST(HWDBClasses, RegistrationIsOncePerProcessAndStringInfoStreamsOneField) {
  RegisterHWDBClasses();
  RegisterHWDBClasses();
  EXPECT_TRUE(Bo_ns::GetQRBClassBroker()->IsRegistered(&ClassID_THWStringInfo));
  THWStringList list(nullptr);
  IHWInfo* info = list.Strings.InsertNewInfo(-1);
  // InsertNewInfo returns the general interface; the cast proves that this list creates string
  // objects and gives access to the Text field.
  auto* string = dynamic_cast<THWStringInfo*>(info);
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(*string->GetClassInfo()->GetClassID(), ClassID_THWStringInfo);
  string->Text.SetText(L"Hello");
  // A string object has no separate name: its class name is the text just set.
  EXPECT_EQ(string->GetClassName(), L"Hello");
  EXPECT_NE(string->GetDebugText().find(L"String"), std::wstring::npos);
  UnregisterHWDBClasses();
  UnregisterHWDBClasses();
  EXPECT_FALSE(Bo_ns::GetQRBClassBroker()->IsRegistered(&ClassID_THWStringInfo));
  // The type definition is looked up after the classes are unregistered, so it has to outlive
  // their registration.
  EXPECT_NE(Bo_ns::GetQRBClassBroker()->FindTypeDef(L"HWI_HWFITTER"), nullptr);
}

// One service is taken through its whole life: sources, start, the evaluator it installs, stop and
// destroy. The data folder is set before Start, so the database works in the temporary folder, and
// it is reset at the end because the setting is not tied to this service.
TEST(ServiceHWDB, SourcesDatabaseAndDestroy) {
  QrbTest::TempFolder folder;
  SetHWDBDataFolder(folder.Path());
  Qrbsvc_hwdb::TQRBServiceHWDB* service = Qrbsvc_hwdb::IQRBServiceHWDB::Create(nullptr);
  ASSERT_NE(service, nullptr);
  // Each member sets the bit of its own number, in whatever order they come: 3, 1 and 2 give 8 + 2
  // + 4 = 0x0E. The calls with 5 and -1 below must leave that value as it is.
  for (int member : {3, 1, 2}) service->SetSource(member, true);
  service->SetSource(5, true);
  service->SetSource(-1, true);
  EXPECT_EQ(service->GetSources(), 0x0E);
  // Creating the service does not open a database; Start does that.
  EXPECT_EQ(service->GetHWDB(), nullptr);
  EXPECT_TRUE(service->Start(nullptr, Qrbsvc_hwdb::IQRBServiceHWDB::GetServiceID()));
  EXPECT_NE(service->GetHWDB(), nullptr);
  EXPECT_EQ(service->GetHWDB(), GetHWInfoDB());
  EXPECT_TRUE(service->SupportsInterface(Qrbsvc_hwdb::IQRBServiceHWDB::GetServiceID()));
  // While the database runs, the string-parser service evaluates with the database's evaluator.
  Qrbsvc_parser::IStringEvaluator* installed = Qrbsvc_parser::SetStringEvaluator(nullptr);
  // SetStringEvaluator returns the evaluator it replaces, so setting null is how the test gets
  // hold of the installed one. It has to be put back on the next line, or the check after Stop
  // would find null whatever Stop did.
  ASSERT_NE(installed, nullptr);
  Qrbsvc_parser::SetStringEvaluator(installed);
  EXPECT_EQ(installed->Evaluate(nullptr, L"5*-1", L"", 0),
            TStringParser::Evaluate(nullptr, L"5*-1", L"", 0));
  // A remainder by zero has no result, so the evaluator answers with the "no value" number instead
  // of dividing.
  EXPECT_EQ(installed->Evaluate(nullptr, L"7 MOD 0", nullptr, 0), 0x7FFFFFFF);
  EXPECT_TRUE(service->Stop(nullptr, Qrbsvc_hwdb::IQRBServiceHWDB::GetServiceID()));
  // Stop has taken the evaluator out again, so the slot is already empty when it is read.
  EXPECT_EQ(Qrbsvc_parser::SetStringEvaluator(nullptr), nullptr);
  EXPECT_EQ(service->GetHWDB(), nullptr);
  EXPECT_EQ(GetHWInfoDB(), nullptr);
  // This service lives on the stack and is not of the hardware kind. Destroy must answer true
  // without freeing it, as it does for null.
  Qrbapp::TQRBAppServiceBase other;
  EXPECT_TRUE(Qrbsvc_hwdb::IQRBServiceHWDB::Destroy(&other));
  EXPECT_TRUE(Qrbsvc_hwdb::IQRBServiceHWDB::Destroy(nullptr));
  EXPECT_TRUE(Qrbsvc_hwdb::IQRBServiceHWDB::Destroy(service));
  SetHWDBDataFolder({});
}

TEST(ServiceHWDB, TheExpressionParserReadsDefinesOfHardwareObjectsWhileTheDatabaseRuns) {
  QrbTest::TempFolder folder;
  SetHWDBDataFolder(folder.Path());
  Qrbsvc_hwdb::TQRBServiceHWDB* service = Qrbsvc_hwdb::IQRBServiceHWDB::Create(nullptr);
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(service->Start(nullptr, Qrbsvc_hwdb::IQRBServiceHWDB::GetServiceID()));
  // The service hands out the database interface; the helper that adds a data set needs the
  // implementation behind it.
  auto* db = dynamic_cast<THWInfoDBImpl*>(service->GetHWDB());
  THWInfoRoot* root = AddDataSet(*db, 0x10, L"a");
  db->SelectDataSet(0x10);
  // The define is stored under its full name, so "$GAIN" has to be completed to RESOURCE.GAIN
  // before it is found: 5, and with "+1" the result is 6.
  AddDefine(*root, L"RESOURCE.GAIN", 5);
  // A name without namespace is a resource; an unknown one has no value.
  EXPECT_EQ(Qrbparser::EvaluateIntText(L"$GAIN+1", root, nullptr, 0), 6);
  EXPECT_EQ(Qrbparser::EvaluateIntText(L"$RESOURCE.GAIN", root, nullptr, 0), 5);
  EXPECT_EQ(Qrbparser::EvaluateIntText(L"$NOSUCH", root, nullptr, 0), 0x7FFFFFFF);
  EXPECT_TRUE(service->Stop(nullptr, Qrbsvc_hwdb::IQRBServiceHWDB::GetServiceID()));
  // Stop also removes the parser's link to the hardware database, so later expressions cannot
  // reach objects that are gone.
  EXPECT_EQ(Qrbparser::GetParserHardware(), nullptr);
  EXPECT_TRUE(Qrbsvc_hwdb::IQRBServiceHWDB::Destroy(service));
  SetHWDBDataFolder({});
}

// A description is identified by its name and its type together. Names are stored in upper case,
// so "Label" is found as LABEL.
TEST(HWInfo, PlainFieldDescriptionsAreKeptByNameAndType) {
  // The name is read, not kept: a buffer used again for another name gives that name.
  wchar_t buffer[16] = L"Width";
  const Bo_ns::TQRBPropertyInfoTypesEx width = PlainFieldDescription(buffer, &Bo_ns::ttypUInt32);
  // The buffer is overwritten after the first description was made from it. If the description
  // kept the pointer, width would now call itself LABEL too.
  std::wcscpy(buffer, L"Label");
  const Bo_ns::TQRBPropertyInfoTypesEx label = PlainFieldDescription(buffer, &Bo_ns::ttypString127);
  EXPECT_EQ(width.GetName(), L"WIDTH");
  EXPECT_EQ(label.GetName(), L"LABEL");
  // One name with two types is two descriptions.
  const Bo_ns::TQRBPropertyInfoTypesEx number = PlainFieldDescription(L"Label", &Bo_ns::ttypUInt32);
  // Checked after number was made, so asking for the same name with another type must not have
  // changed the earlier description.
  EXPECT_EQ(label.GetType(), &Bo_ns::ttypString127);
  EXPECT_EQ(number.GetType(), &Bo_ns::ttypUInt32);
  // Every object's copy names the one shared text and describes a plain field.
  const Bo_ns::TQRBPropertyInfoTypesEx again = PlainFieldDescription(L"Label", &Bo_ns::ttypString127);
  // The addresses are compared, not the texts: both copies have to refer to one stored name.
  EXPECT_EQ(&again.GetName(), &label.GetName());
  EXPECT_EQ(again.GetStorage(), &Bo_ns::tstorValue);
  EXPECT_EQ(again.GetAccess(), &Bo_ns::taccReadWrite);
  // Objects made from them keep their values apart.
  THWStringList a(nullptr);
  THWStringList b(nullptr);
  Bo_ns::TQRBPropertyInfoTypesEx da = PlainFieldDescription(L"Count", &Bo_ns::ttypUInt32);
  Bo_ns::TQRBPropertyInfoTypesEx db = PlainFieldDescription(L"Count", &Bo_ns::ttypUInt32);
  ASSERT_NE(a.AddProperty(da, Bo_ns::PROP_GROUP_FIXED_NAME), nullptr);
  ASSERT_NE(b.AddProperty(db, Bo_ns::PROP_GROUP_FIXED_NAME), nullptr);
  // Both lists got their property from equal descriptions, so a value kept in the shared part
  // would make the second call overwrite the 7 with 9.
  a.SetPropertyUInt32(L"Count", 7);
  b.SetPropertyUInt32(L"Count", 9);
  EXPECT_EQ(a.GetPropertyUInt32(L"Count"), 7u);
  EXPECT_EQ(b.GetPropertyUInt32(L"Count"), 9u);
}

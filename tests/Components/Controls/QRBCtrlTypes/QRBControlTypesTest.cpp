/*
 * Checks the map from C++ types to property descriptions, its registration with the object editor,
 * and TEcListObject, the edit object around one list entry. The suite first gives the editor its
 * own description for unsigned short and then registers the control types, so the tests can tell a
 * description that was kept from one that was added. The map and the editor's list are shared by
 * the whole program, so a test that releases the types must register them again before it ends.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBControlConfig.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UID.h"
#include "QRBData/VarString2.h"
#include "support/PropertyTestModel.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using Qrb_ctrls::GetControlTypes;
using Qrb_ctrls::TEcListObject;

namespace {

// The editor knew "Word" before the controls registered their types.
TQRBPropertyInfoTypesEx& EarlierWordDescription() {
  // A function-local static keeps one address for the whole run. The editor is handed that
  // address, and a later test compares it to see whose description won.
  static TQRBPropertyInfoTypesEx description(L"EarlierWord", &ttypUInt16, &tstorValue,
                                             &taccReadWrite, &tpresPlain);
  return description;
}

class QRBControlTypes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The order matters: the first description registered for a type stays, so this one has to
    // arrive before RegisterControlTypes brings the map's own entry for unsigned short.
    Qrbobjedit::RegisterParamDesc4Type(&EarlierWordDescription(), typeid(unsigned short));
    Qrb_ctrls::RegisterControlTypes();
  }
};

// A data object whose one property has the description of the control type map for T.
class TTypedData : public QrbTest::SubObject {
 public:
  explicit TTypedData(const std::type_info& type) {
    // A type without a map entry gives null, and the object is then left without a property.
    TQRBPropertyInfoTypesEx* description = GetControlTypes().Find(type);
    if (description) AddProperties(description, 1, PROP_GROUP_FIXED_NAME);
  }
};

TEST_F(QRBControlTypes, TheMapHoldsEveryPlainTypeInOrder) {
  const std::vector<std::wstring> names = {
      L"QRBClassPtr", L"QRBClassPtr", L"Byte",   L"Bool",   L"Char",   L"Word",   L"Short", L"UInt",
      L"Int",         L"Float",       L"Double", L"String", L"String", L"String", L"UID"};
  const auto& map = GetControlTypes();
  ASSERT_EQ(map.Count(), names.size());
  // The position is part of what is checked: At(i) must match names[i], and the entries 0 and 1
  // differ from the rest by their storage. The expected name is upper-cased first, so L"UInt" is
  // compared as L"UINT".
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Descriptions keep their names in capitals and are found by name in any case.
    EXPECT_EQ(map.At(i).second->GetName(), Platform::ToUpper(names[i])) << i;
    EXPECT_EQ(map.At(i).second->GetAccess()->GetReadMode(), 1) << i;
    EXPECT_EQ(map.At(i).second->GetAccess()->GetWriteMode(), 1) << i;
    // Only the class pointers store into an object of their own.
    EXPECT_EQ(map.At(i).second->GetStorage() == &tstorValue, i >= 2) << i;
  }
  // The three string types: one name, three entries, each found by its own type.
  EXPECT_EQ(*map.At(11).first, typeid(std::wstring));
  // const behind the pointer makes a different type for typeid, so const wchar_t* and wchar_t*
  // need an entry each. The same holds for the two class pointers at the front of the map.
  EXPECT_EQ(*map.At(12).first, typeid(const wchar_t*));
  EXPECT_EQ(*map.At(13).first, typeid(wchar_t*));
  EXPECT_NE(map.Find(typeid(std::wstring)), map.Find(typeid(wchar_t*)));
  EXPECT_NE(map.Find(typeid(const wchar_t*)), map.Find(typeid(wchar_t*)));
  EXPECT_EQ(map.Find(typeid(long double)), nullptr);
  // Both class pointers store into the one shared string object.
  void* shared = map.At(0).second->GetStorage()->GetBase();
  // Asserted before the comparison, since two null pointers would be equal too and would prove no
  // sharing.
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(map.At(1).second->GetStorage()->GetBase(), shared);
  EXPECT_EQ(map.At(0).second->GetStorage()->GetKind(), TSTOR_OBJECT);
  EXPECT_EQ(*map.At(0).second->GetType()->GetClassInfo()->GetClassID(), VarString2ClassID);
  EXPECT_EQ(map.At(0).second->GetType()->GetClassInfo()->GetParamCount(), 0);
  // The UID entry names its class and parameters.
  TQRBClassInfo* uid = map.Find(typeid(IUID*))->GetType()->GetClassInfo();
  EXPECT_EQ(*uid->GetClassID(), ClassID_TUID);
  ASSERT_EQ(uid->GetParamCount(), 3);
  EXPECT_EQ(uid->GetParam(2).GetText(), L"UIDParam");
}

TEST_F(QRBControlTypes, ValuesLiveInPropertiesOfTheirDescriptions) {
  TTypedData numbers(typeid(int));
  EXPECT_EQ(numbers.GetPropertyInt32(L"Int"), 0);
  // The lowest 32-bit number, -2147483648, has to come back unchanged, which a narrower or
  // unsigned storage would not manage.
  numbers.SetPropertyInt32(L"Int", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(numbers.GetPropertyInt32(L"Int"), std::numeric_limits<std::int32_t>::min());

  TTypedData bytes(typeid(unsigned char));
  EXPECT_EQ(bytes.GetPropertyUInt8(L"Byte"), 0);

  TTypedData text(typeid(std::wstring));
  // A string property holds an object, not a plain value, so it is fetched as an object and cast.
  // It starts with a preset text, not an empty one.
  auto* string = dynamic_cast<TBVarString2*>(text.GetPropertyObject(L"String"));
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(string->GetText(), L"EmptyActionString32767");
  EXPECT_TRUE(string->IsBigSize());
}

TEST_F(QRBControlTypes, TheEditorKeepsADescriptionItKnewAndTakesTheRest) {
  // The map still has its own description for unsigned short; the editor answers with the earlier
  // one because the later registration for the same type was turned down.
  EXPECT_EQ(Qrbobjedit::FindParamDesc4Type(typeid(unsigned short)), &EarlierWordDescription());
  EXPECT_EQ(Qrbobjedit::FindParamDesc4Type(typeid(int)), GetControlTypes().Find(typeid(int)));
  EXPECT_EQ(Qrbobjedit::FindParamDesc4Type(typeid(wchar_t*)),
            GetControlTypes().Find(typeid(wchar_t*)));
  // A second registration changes neither list.
  const std::size_t known = Qrbobjedit::CountParamDesc4Types();
  // The pointer is kept so that the last check can tell an entry left in place from one rebuilt
  // with the same content.
  TQRBPropertyInfoTypesEx* intDescription = GetControlTypes().Find(typeid(int));
  Qrb_ctrls::RegisterControlTypes();
  EXPECT_EQ(Qrbobjedit::CountParamDesc4Types(), known);
  EXPECT_EQ(GetControlTypes().Count(), 15u);
  EXPECT_EQ(GetControlTypes().Find(typeid(int)), intDescription);
}

TEST_F(QRBControlTypes, AReleaseFreesTheSharedStringAndARegistrationMakesItAgain) {
  TQRBPropertyInfoTypesEx* classPointer = GetControlTypes().Find(typeid(IQRBClass*));
  Qrb_ctrls::ReleaseControlTypes();
  // A release empties the storage and leaves the description itself in the map, so classPointer
  // can still be used here and is found again after the next registration.
  EXPECT_EQ(classPointer->GetStorage()->GetBase(), nullptr);
  Qrb_ctrls::ReleaseControlTypes();  // nothing left to free
  // Also restores the state for the tests that follow, because SetUpTestSuite runs once for the
  // suite and not before each test.
  Qrb_ctrls::RegisterControlTypes();
  EXPECT_EQ(GetControlTypes().Find(typeid(IQRBClass*)), classPointer);
  ASSERT_NE(classPointer->GetStorage()->GetBase(), nullptr);
  EXPECT_EQ(GetControlTypes().Find(typeid(const IQRBClass*))->GetStorage()->GetBase(),
            classPointer->GetStorage()->GetBase());
  EXPECT_EQ(*classPointer->GetType()->GetClassInfo()->GetClassID(), VarString2ClassID);
}

TEST_F(QRBControlTypes, AListObjectClonesWithItsEntry) {
  TQRBEditObjectDummy target(L"Target", 1, nullptr);
  // The entry carries a pointer, the value 7, the text and the sub-value 3. The clone must bring
  // all four, and its pointer leads to the same target, not to a copy of it.
  TEcListObject original(TListObject(&target, 7, L"Seven", 3));
  EXPECT_EQ(original.GetText(), L"Seven");
  // Clone makes a new object that the caller has to delete, hence the unique_ptr.
  std::unique_ptr<IQRBClass> clone(original.Clone());
  auto* copy = dynamic_cast<TEcListObject*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &original);
  EXPECT_EQ(copy->GetText(), L"Seven");
  EXPECT_EQ(copy->GetEntry().GetValue(), 7);
  EXPECT_EQ(copy->GetEntry().GetSubValue(), 3);
  EXPECT_EQ(copy->GetEntry().GetObjectPointer(), &target);
  EXPECT_TRUE(copy->IsValueType());
  EXPECT_TRUE(original.IsValueType());
  EXPECT_EQ(*copy->GetClassInfo()->GetClassID(), Qrb_ctrls::ClassID_TEcListObject);
  EXPECT_TRUE(copy->IsSameObject(&original));

  // Another entry compares apart; an edit object of another kind by identity only.
  TEcListObject other(TListObject(8, L"Eight"));
  EXPECT_FALSE(other.IsSameObject(&original));
  // Same text and same value as the original but another class, so equal content alone does not
  // make two edit objects the same.
  TQRBEditObjectDummy dummy(L"Seven", 7, &target);
  EXPECT_FALSE(original.IsSameObject(&dummy));
  EXPECT_TRUE(original.IsSameObject(&original));

  // Assigning: another list object's entry is copied, no edit object is refused.
  EXPECT_TRUE(other.Assign(&original));
  EXPECT_EQ(other.GetText(), L"Seven");
  EXPECT_EQ(other.GetEntry().GetValue(), 7);
  TBVarString2 notAnEditObject(L"x", 10, 0);
  // The refused assignment must leave the earlier entry whole, which the text check after it
  // confirms.
  EXPECT_FALSE(other.Assign(&notAnEditObject));
  EXPECT_EQ(other.GetText(), L"Seven");
}

TEST_F(QRBControlTypes, TheBrokerMakesAnEmptyListObjectByClassID) {
  TQRBClassInfo* info = nullptr;
  // The broker knows the class by its ID alone; no parameters are passed, so the object starts
  // with a default entry of value 0. The caller owns the result.
  std::unique_ptr<IQRBClass> made(
      GetQRBClassBroker()->Create(&Qrb_ctrls::ClassID_TEcListObject, nullptr, info, false));
  auto* listObject = dynamic_cast<TEcListObject*>(made.get());
  ASSERT_NE(listObject, nullptr);
  EXPECT_EQ(listObject->GetText(), L"");
  EXPECT_EQ(listObject->GetEntry().GetValue(), 0);
  EXPECT_EQ(*listObject->GetClassInfo()->GetClassID(), Qrb_ctrls::ClassID_TEcListObject);
}

}  // namespace

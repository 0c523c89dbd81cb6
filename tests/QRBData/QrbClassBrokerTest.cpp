/*
 * Checks how the class broker maps class IDs to creator functions, type definitions and aliases,
 * and who owns the class info an object carries. Tests on the fixture start the framework and take
 * it down again, and since that frees the broker, no registration reaches the next test. The
 * remaining tests work on class IDs, infos and class parts directly. Two rules run through the
 * tests: class IDs match by value, and the shared and owned flags of an info decide whether an
 * object uses it, copies it or frees it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Guid.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"

using namespace Bo_ns;

namespace {

// The IDs live at namespace scope because the broker and the infos are handed their addresses, and
// an info can go on pointing at the ID it was given.
const TQRBClassID kWidgetID = MakeClassID(0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8});
const TQRBClassID kGadgetID =
    MakeClassID(0x44444444, 0x5555, 0x6666, {9, 10, 11, 12, 13, 14, 15, 16});
// Its fields have leading zeros, so the text expected for an unknown class also shows that each
// group is padded to full width.
const TQRBClassID kNeverID =
    MakeClassID(0xABCDEF01, 0x0A0B, 0x0C0D, {0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2, 3});
// All zero, but not the one empty constant.
const TQRBClassID kOtherZeroID{};

// Keeps what the creator was given, so a test can read back the parent and tell by kind which
// creator ran. The info goes straight to the base class, which settles who owns it.
struct TWidget : IQRBClass {
  TWidget(IBlockObject* p, TQRBClassInfo* info, int k) : IQRBClass(info), parent(p), kind(k) {}
  IBlockObject* parent;
  int kind;
};

// Differs from CreateWidgetB only in the kind it sets, 1 against 2, which shows which of two
// competing registrations won.
IQRBClass* CreateWidgetA(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TWidget(parent, info, 1);
}
IQRBClass* CreateWidgetB(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TWidget(parent, info, 2);
}

// The broker takes a plain function without a context argument, so the call is recorded in a
// global. A test has to reset it before it counts calls.
struct TypeDefCall {
  int calls = 0;
  TBaseQRBDataTypeDef* def = nullptr;
  IBlockObject* owner = nullptr;
  TQRBClassInfo* info = nullptr;
} g_typeDefCall;

// Returns false on purpose: InitTypeDef gives true for a class without such a function, so false
// can only be this function's own answer handed on.
bool RecordTypeDef(TBaseQRBDataTypeDef* def, IBlockObject* owner, IQRBPropertyManager*,
                   TQRBClassInfo* info) {
  ++g_typeDefCall.calls;
  g_typeDefCall.def = def;
  g_typeDefCall.owner = owner;
  g_typeDefCall.info = info;
  return false;
}

// Returns the message of a ClassBrokerError, or a marker text that makes the comparison fail
// readably when nothing was thrown. Another kind of exception is not caught here and fails the
// test by itself.
std::wstring ThrownText(const std::function<void()>& action) {
  try {
    action();
  } catch (const ClassBrokerError& error) {
    return error.Message();
  }
  return L"<nothing thrown>";
}

class ClassBrokerTest : public ::testing::Test {
 protected:
  void SetUp() override { InitQRBData(); }
  void TearDown() override { DeinitQRBData(); }
  // Asks for the broker at each call instead of keeping a pointer, which would dangle after
  // TearDown.
  TQRBClassBroker& Broker() { return *GetQRBClassBroker(); }
};

// Checks both directions for each constant: parsing the text gives the ID, and formatting the ID
// gives the same text with braces and upper-case digits.
TEST(ClassIDs, BuiltInConstantsMatchTheirGuidTexts) {
  struct Row {
    const TQRBClassID& id;
    const wchar_t* text;
  } rows[] = {
      {ClassID_TObjectTag, L"{6460D5DC-1094-4C7A-9995-30929CB81510}"},
      {ClassID_TObjectGroup, L"{35570782-17B5-4531-A944-F64903816322}"},
      {ClassID_TBVarString2, L"{710645F4-780E-40BD-B0AC-A88A982115E2}"},
      {ClassID_TItemIDProvider, L"{49EBDD21-83EE-4943-A86A-5E2E6F8562A7}"},
      {ClassID_TBlockMsg, L"{E44B3784-321E-4405-990B-C29DA2D65C20}"},
      {ClassID_TUID, L"{C7AF67BA-1FBE-4920-ACDC-4F76515647BA}"},
      {ClassID_TQRBEditObjectDummy, L"{05234141-C277-4DD7-AE4C-AC43CCC95EEE}"},
      {ClassID_TUIDAuto, L"{B92B523D-043B-45B1-9407-BC5A02656FDE}"},
      {ClassID_TQRBResultInfo, L"{885DBAE8-8A24-4FDB-8849-CDAE080C2FEF}"},
      {ClassID_THexUintIDs, L"{36A96391-D43F-4125-96E4-D11F4776BF88}"},
      {ClassID_TBlockStream, L"{F8C51269-02CF-4A9D-BB87-06A0BDC14B02}"},
      {ClassID_TPassword, L"{7E8ED85C-ADD7-429A-B7AF-F2B4C82F7A72}"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.id, Platform::Guid::FromString(row.text)) << std::wstring(row.text);
    EXPECT_EQ(row.id.ToString(), row.text);
  }
}

TEST_F(ClassBrokerTest, RegisterRefusesMisuseWithFixedTextsAndKeepsTheFirstEntry) {
  Broker().Register(&kWidgetID, &CreateWidgetA, "QrbTest::TWidget");
  // The message carries the name of the refused class, not of the one already entered, and the
  // line breaks around it are part of the fixed text.
  EXPECT_EQ(
      ThrownText([&] { Broker().Register(&kWidgetID, &CreateWidgetB, "QrbTest::TWidget2"); }),
      L"\n\nQRBClass 'QrbTest::TWidget2' (or class with same GUID) is already registered!\n\n");
  EXPECT_EQ(
      ThrownText([&] { Broker().Register(&EmptyClassID, &CreateWidgetA, "QrbTest::TEmpty"); }),
      L"\n\nQRBClass 'QrbTest::TEmpty' is registered with EMPTY-classID!\n\n");
  EXPECT_EQ(ThrownText([&] { Broker().Register(&kGadgetID, nullptr, "QrbTest::TGadget"); }),
            L"\n\nQRBClass 'QrbTest::TGadget' provides no Create() function!\n\n");
  // The refused call must leave no entry behind, otherwise a later Create would find a class
  // without a creator.
  EXPECT_FALSE(Broker().IsRegistered(&kGadgetID));

  // The first registration still creates.
  TQRBClassInfo* info = nullptr;
  // The info starts as null, so the caller offers none. The object returned belongs to the caller,
  // which deletes it below.
  IQRBClass* object = Broker().Create(&kWidgetID, nullptr, info, false);
  ASSERT_NE(object, nullptr);
  // Kind 1 proves that the refused second registration did not replace CreateWidgetA. The cast is
  // valid because both creators return a TWidget.
  EXPECT_EQ(static_cast<TWidget*>(object)->kind, 1);
  delete object;

  // Only the one empty constant is refused: another all-zero ID registers.
  EXPECT_NO_THROW(Broker().Register(&kOtherZeroID, &CreateWidgetB, "QrbTest::TZero"));
  // Refusal goes by the address of the constant but lookup goes by value, so the entry made under
  // kOtherZeroID answers for EmptyClassID too.
  EXPECT_TRUE(Broker().IsRegistered(&EmptyClassID));
}

TEST_F(ClassBrokerTest, DuplicateIsFoundByValueNotByAddress) {
  // The copy has the same value at another address, so a hit can only come from comparing values.
  static const TQRBClassID sameValue = kWidgetID;
  Broker().Register(&kWidgetID, &CreateWidgetA, "A");
  EXPECT_THROW(Broker().Register(&sameValue, &CreateWidgetB, "B"), ClassBrokerError);
  EXPECT_TRUE(Broker().IsRegistered(&sameValue));
}

TEST_F(ClassBrokerTest, CreateOfAnUnknownClassNamesTheIDInBraces) {
  TQRBClassInfo* info = nullptr;
  // The first two of the eight trailing bytes form the fourth group, DEAD, and the other six the
  // last one, BEEF00010203.
  EXPECT_EQ(
      ThrownText([&] { Broker().Create(&kNeverID, nullptr, info, false); }),
      L"\n\nQRBClass type '{ABCDEF01-0A0B-0C0D-DEAD-BEEF00010203}' was never registered!\n\n");
}

TEST_F(ClassBrokerTest, CreatePassesTheParentAndSharesTheInfoWhenAsked) {
  Broker().Register(&kWidgetID, &CreateWidgetA, "QrbTest::TWidget");
  // An address that is only compared and never dereferenced; no block object exists there.
  auto* parentMarker = reinterpret_cast<IBlockObject*>(0x1000);

  // The info lies on the stack. The last argument of Create makes the broker mark it as shared;
  // without that flag the object would take it over and free it when deleted.
  TQRBClassInfo shared(&kWidgetID);
  TQRBClassInfo* info = &shared;
  IQRBClass* object = Broker().Create(&kWidgetID, parentMarker, info, true);
  EXPECT_TRUE(shared.IsFlagSet(TQRBClassInfo::FLAG_SHARED));
  EXPECT_FALSE(shared.IsFlagSet(TQRBClassInfo::FLAG_OWNED));
  EXPECT_EQ(object->GetClassInfo(), &shared);
  EXPECT_EQ(static_cast<TWidget*>(object)->parent, parentMarker);
  // The object must not free a shared info (the sanitizer build reports it otherwise).
  delete object;
  // Reads the info after the object is gone, which is valid only if the object left it alone.
  EXPECT_EQ(*shared.GetClassID(), kWidgetID);
}

TEST_F(ClassBrokerTest, UnregisterAndIsRegistered) {
  // Unregister tells whether there was an entry to remove, so an ID that was not entered gives
  // false and no exception.
  EXPECT_FALSE(Broker().Unregister(&kGadgetID));
  Broker().Register(&kGadgetID, &CreateWidgetA, "G");
  EXPECT_TRUE(Broker().IsRegistered(&kGadgetID));
  EXPECT_TRUE(Broker().Unregister(&kGadgetID));
  EXPECT_FALSE(Broker().IsRegistered(&kGadgetID));
  TQRBClassInfo* info = nullptr;
  // After removal the class counts as unknown again and Create throws as it does for an ID that
  // was never entered.
  EXPECT_THROW(Broker().Create(&kGadgetID, nullptr, info, false), ClassBrokerError);
}

TEST_F(ClassBrokerTest, TypeDefinitionsByNameIgnoreCaseAndKeepTheFirst) {
  auto* first = new TQRBObjectTypeDef(&kWidgetID);
  auto* second = new TQRBObjectTypeDef(&kGadgetID);
  // A type definition that is entered passes to the broker, so the test does not delete first. The
  // second name differs only in case and therefore finds its place taken; no exception reports
  // this.
  Broker().RegisterTypeDef(L"Mp5_Widget", first);
  Broker().RegisterTypeDef(L"MP5_WIDGET", second);
  EXPECT_EQ(Broker().FindTypeDef(L"mp5_widget"), first);
  EXPECT_EQ(first->GetTypeCode(), TBaseQRBDataTypeDef::TYPE_OBJECT);
  EXPECT_EQ(Broker().FindTypeDef(L"MP5_NONE"), nullptr);
  delete second;  // not entered, so not the broker's
}

TEST_F(ClassBrokerTest, AliasesAreFollowedAndACycleEndsWithNull) {
  auto* def = new TQRBObjectTypeDef(&kWidgetID);
  Broker().RegisterTypeDef(L"BASE_TYPE", def);
  // Alias_One leads to alias_two and from there to base_type, so two steps reach the definition
  // although the case differs at each step. The loop_a and loop_b pair and self lead back to
  // themselves, and dangling ends at a name without a definition.
  struct Row {
    const wchar_t* alias;
    const wchar_t* replacement;
  } aliases[] = {{L"Alias_One", L"alias_two"}, {L"ALIAS_TWO", L"base_type"},
                 {L"loop_a", L"LOOP_B"},       {L"loop_b", L"Loop_A"},
                 {L"self", L"SELF"},           {L"dangling", L"nowhere"}};
  for (const Row& row : aliases) Broker().AddClassAlias(row.alias, row.replacement);

  EXPECT_EQ(Broker().FindTypeDef(L"alias_one"), def);
  EXPECT_EQ(Broker().FindTypeDef(L"ALIAS_TWO"), def);
  EXPECT_EQ(Broker().FindTypeDef(L"loop_a"), nullptr);
  EXPECT_EQ(Broker().FindTypeDef(L"self"), nullptr);
  EXPECT_EQ(Broker().FindTypeDef(L"dangling"), nullptr);

  // A later alias for the same name replaces the earlier one.
  Broker().AddClassAlias(L"loop_a", L"BASE_TYPE");
  // Now loop_b leads to Loop_A and that to BASE_TYPE, so replacing one alias has opened the cycle
  // for both names.
  EXPECT_EQ(Broker().FindTypeDef(L"loop_b"), def);
}

TEST_F(ClassBrokerTest, InitTypeDefCallsTheRegisteredFunction) {
  Broker().Register(&kWidgetID, &CreateWidgetA, "W", &RecordTypeDef);
  Broker().Register(&kGadgetID, &CreateWidgetA, "G");
  // All three calls below pass the same info with the widget ID yet end differently, so the entry
  // is chosen by the class ID of the type definition, not by that of the info.
  TQRBObjectTypeDef widgetDef(&kWidgetID), gadgetDef(&kGadgetID), neverDef(&kNeverID);
  TQRBClassInfo info(&kWidgetID);
  auto* owner = reinterpret_cast<IBlockObject*>(0x2000);

  // Clears what an earlier call may have left, so that the count of 1 below belongs to this test.
  g_typeDefCall = {};
  EXPECT_FALSE(Broker().InitTypeDef(&widgetDef, owner, nullptr, &info));
  EXPECT_EQ(g_typeDefCall.calls, 1);
  EXPECT_EQ(g_typeDefCall.def, &widgetDef);
  EXPECT_EQ(g_typeDefCall.owner, owner);
  EXPECT_EQ(g_typeDefCall.info, &info);

  // Registered without a type definition function: there is nothing to call and the answer is
  // true. A class that is not registered at all throws instead.
  EXPECT_TRUE(Broker().InitTypeDef(&gadgetDef, owner, nullptr, &info));
  EXPECT_THROW(Broker().InitTypeDef(&neverDef, owner, nullptr, &info), ClassBrokerError);
}

TEST(ClassInfo, CopiesBelongToNobodyAndComparisonUsesTheClassIDValue) {
  TQRBClassInfo info(&kWidgetID, TQRBClassInfo::FLAG_OWNED);
  TQRBClassInfo copy(info);
  // A copy must not inherit FLAG_OWNED, or it would claim an owner it does not have.
  EXPECT_EQ(copy.GetFlags(), 0);
  EXPECT_TRUE(copy == info);

  static const TQRBClassID sameValue = kWidgetID;
  TQRBClassInfo byValue(&sameValue);
  EXPECT_TRUE(byValue == info);

  TQRBClassInfo other(&kGadgetID, TQRBClassInfo::FLAG_SHARED);
  EXPECT_FALSE(other == info);
  // Assignment takes over the class ID but not the flags: they describe who holds this very info,
  // so other stays shared although info is owned.
  other = info;
  EXPECT_TRUE(other == info);
  EXPECT_EQ(other.GetFlags(), TQRBClassInfo::FLAG_SHARED);

  // Each flag is switched by itself, so moving from shared to owned takes two calls.
  other.SetFlag(TQRBClassInfo::FLAG_SHARED, false);
  other.SetFlag(TQRBClassInfo::FLAG_OWNED, true);
  EXPECT_EQ(other.GetFlags(), TQRBClassInfo::FLAG_OWNED);
}

TEST(ClassInfo, ComparisonLooksAtTheFirstFourParameters) {
  // Builds five parameters of which the second and third are fixed, so each comparison below
  // differs from base in one chosen place.
  auto params = [](std::int32_t first, std::int32_t fourth, std::int32_t fifth) {
    TQRBVarParam p;
    p.SetParam(0, TQRBPropertyData(first));
    p.SetParam(1, TQRBPropertyData(std::int32_t(2)));
    p.SetParam(2, TQRBPropertyData(std::int32_t(3)));
    p.SetParam(3, TQRBPropertyData(fourth));
    p.SetParam(4, TQRBPropertyData(fifth));
    return p;
  };
  const TQRBClassInfo base(&kWidgetID, params(1, 4, 5));
  EXPECT_TRUE(TQRBClassInfo(&kWidgetID, params(1, 4, 5)) == base);
  EXPECT_FALSE(TQRBClassInfo(&kWidgetID, params(9, 4, 5)) == base);
  EXPECT_FALSE(TQRBClassInfo(&kWidgetID, params(1, 9, 5)) == base);
  // Parameters after the fourth are not compared.
  EXPECT_TRUE(TQRBClassInfo(&kWidgetID, params(1, 4, 9)) == base);
  // One parameter against five: the first is 1 in both, yet the infos differ, so equal leading
  // values are not enough when one side has fewer.
  EXPECT_FALSE(TQRBClassInfo(&kWidgetID, TQRBVarParam(TQRBPropertyData(std::int32_t(1)))) == base);
}

TEST(ClassPart, InfoOwnershipFollowsTheSharedAndOwnedFlags) {
  // Shared: used as it is, stays shared, never freed by the class part.
  TQRBClassInfo shared(&kWidgetID, TQRBClassInfo::FLAG_SHARED);
  {
    // This info is on the stack as well, so a part that freed it would break here. Copying the
    // part hands on the same pointer.
    IQRBClass part(&shared);
    EXPECT_EQ(part.GetClassInfo(), &shared);
    EXPECT_EQ(shared.GetFlags(), TQRBClassInfo::FLAG_SHARED);
    IQRBClass copy(part);
    EXPECT_EQ(copy.GetClassInfo(), &shared);
  }
  // Owned by another part: copied.
  IQRBClass owner(&kGadgetID);
  TQRBClassInfo* ownersInfo = owner.GetClassInfo();
  EXPECT_TRUE(ownersInfo->IsFlagSet(TQRBClassInfo::FLAG_OWNED));
  {
    // Taking the pointer as it is would leave two parts that both free it, so the second part
    // makes an owned copy with the same class ID.
    IQRBClass second(ownersInfo);
    EXPECT_NE(second.GetClassInfo(), ownersInfo);
    EXPECT_EQ(*second.GetClassInfo()->GetClassID(), kGadgetID);
    EXPECT_TRUE(second.GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_OWNED));
    IQRBClass copy(second);
    // Copying a part with an owned info also copies the info, for the same reason.
    EXPECT_NE(copy.GetClassInfo(), second.GetClassInfo());
  }
  // Nobody's: taken over and freed with the part.
  auto* loose = new TQRBClassInfo(&kWidgetID);
  {
    // An info without flags is taken over: the part sets FLAG_OWNED and frees it at the end of the
    // block, so the test must not touch loose afterwards.
    IQRBClass taker(loose);
    EXPECT_EQ(taker.GetClassInfo(), loose);
    EXPECT_TRUE(loose->IsFlagSet(TQRBClassInfo::FLAG_OWNED));
  }
  // The base class part answers as a plain, non-copyable class.
  EXPECT_FALSE(owner.Assign(&owner));
  EXPECT_EQ(owner.Clone(), nullptr);
  EXPECT_FALSE(owner.IsValueType());
}

TEST(ClassPart, AssignClassInfoTakesTheOthersClassIDAndKeepsItsOwnInfo) {
  IQRBClass a(&kWidgetID), b(&kGadgetID);
  TQRBClassInfo* own = a.GetClassInfo();
  // The part has an owned info, so the change is written into it and pointers to that info held
  // elsewhere stay valid.
  a.AssignClassInfo(b);
  EXPECT_EQ(a.GetClassInfo(), own);
  EXPECT_EQ(*a.GetClassInfo()->GetClassID(), kGadgetID);
  EXPECT_TRUE(own->IsFlagSet(TQRBClassInfo::FLAG_OWNED));
  a.SetClassInfo(&kNeverID);
  EXPECT_EQ(*a.GetClassInfo()->GetClassID(), kNeverID);
  a.SetClassInfo(&kWidgetID,
                 TQRBVarParam(TQRBPropertyData(std::int32_t(7)), TQRBPropertyData(true)));
  EXPECT_EQ(a.GetClassInfo(), own);
  EXPECT_EQ(*a.GetClassInfo()->GetClassID(), kWidgetID);
  // Stops the test when the count is wrong, before a parameter is read that may not be there.
  ASSERT_EQ(a.GetClassInfo()->GetParamCount(), 2);
  EXPECT_TRUE(a.GetClassInfo()->GetParam(0) == TQRBPropertyData(std::int32_t(7)));
  EXPECT_TRUE(own->IsFlagSet(TQRBClassInfo::FLAG_OWNED));
}

TEST(ClassBrokerLifetime, TheAccessorStartsTheFrameworkAndDeinitFreesTheBroker) {
  // Needs the framework to be down, so a test that ran earlier in the same process and left it up
  // would fail this one.
  ASSERT_EQ(FindQRBClassBroker(), nullptr);
  TQRBClassBroker* broker = GetQRBClassBroker();
  ASSERT_NE(broker, nullptr);
  EXPECT_TRUE(IsQRBDataInitialized());
  EXPECT_TRUE(broker->IsRegistered(&ClassID_TQRBEditObjectDummy));
  EXPECT_EQ(broker->GetClassObjectCount(), 0u);
  // A second start changes nothing.
  InitQRBData();
  EXPECT_EQ(GetQRBClassBroker(), broker);
  // The framework was started twice, by the accessor and by InitQRBData, yet one call ends it:
  // starts are not counted.
  DeinitQRBData();
  EXPECT_EQ(FindQRBClassBroker(), nullptr);
  EXPECT_FALSE(IsQRBDataInitialized());
}

}  // namespace

// Objects that take the shared info of their class ID hold one info between them; a change of
// one object's class or parameters leaves the shared info and the other objects as they are.
TEST(ClassPart, ASharedInfoOfAClassIDIsLeftAsItIsByEveryChange) {
  // There is one shared info per class ID: asking again gives the same pointer, and a null ID
  // gives the info of EmptyClassID.
  TQRBClassInfo* widget = SharedClassInfoOf(&kWidgetID);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(SharedClassInfoOf(&kWidgetID), widget);
  EXPECT_NE(SharedClassInfoOf(&kGadgetID), widget);
  EXPECT_EQ(SharedClassInfoOf(nullptr), SharedClassInfoOf(&EmptyClassID));
  EXPECT_TRUE(widget->IsFlagSet(TQRBClassInfo::FLAG_SHARED));
  EXPECT_EQ(widget->GetParamCount(), 0);

  IQRBClass a(SharedClassInfoOf(&kWidgetID));
  IQRBClass b(SharedClassInfoOf(&kWidgetID));
  IQRBClass c(SharedClassInfoOf(&kWidgetID));
  EXPECT_EQ(a.GetClassInfo(), widget);
  // Another class ID: the shared info of that ID.
  a.SetClassInfo(&kGadgetID);
  EXPECT_EQ(a.GetClassInfo(), SharedClassInfoOf(&kGadgetID));
  // Parameters: an info of the object's own, freed with it.
  b.SetClassInfo(&kGadgetID, TQRBVarParam(TQRBPropertyData(std::int32_t{7})));
  EXPECT_TRUE(b.GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_OWNED));
  EXPECT_EQ(b.GetClassInfo()->GetParam(0).ToInt32(), 7);
  // Assigned a shared info: that one; assigned an owned one: a copy of its own, which takes
  // what it is assigned later.
  c.AssignClassInfo(a);
  EXPECT_EQ(c.GetClassInfo(), SharedClassInfoOf(&kGadgetID));
  // Until here c used a shared info. The info of b is owned and would be freed with b, so c gets a
  // copy, including the parameter 7.
  c.AssignClassInfo(b);
  EXPECT_NE(c.GetClassInfo(), b.GetClassInfo());
  EXPECT_EQ(c.GetClassInfo()->GetParam(0).ToInt32(), 7);
  // c now has an info of its own and keeps it: the values of the shared info are written into it,
  // which takes the parameter count from 1 to 0.
  c.AssignClassInfo(a);
  EXPECT_TRUE(c.GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_OWNED));
  EXPECT_EQ(c.GetClassInfo()->GetParamCount(), 0);
  EXPECT_EQ(*widget->GetClassID(), kWidgetID);
  EXPECT_EQ(widget->GetParamCount(), 0);
  EXPECT_EQ(*SharedClassInfoOf(&kGadgetID)->GetClassID(), kGadgetID);
  EXPECT_EQ(SharedClassInfoOf(&kGadgetID)->GetParamCount(), 0);

  // A shared info with parameters is copied, not changed.
  TQRBClassInfo typeInfo(&kWidgetID, TQRBVarParam(TQRBPropertyData(std::int32_t{3})),
                         TQRBClassInfo::FLAG_SHARED);
  IQRBClass d(&typeInfo);
  // Without a parameter argument the present parameters are kept. The shared info of the new ID
  // has none, so d needs an own copy to carry the 3.
  d.SetClassInfo(&kGadgetID);
  EXPECT_NE(d.GetClassInfo(), &typeInfo);
  EXPECT_EQ(*d.GetClassInfo()->GetClassID(), kGadgetID);
  EXPECT_EQ(d.GetClassInfo()->GetParam(0).ToInt32(), 3);
  EXPECT_EQ(*typeInfo.GetClassID(), kWidgetID);

  // No parameters asked for: the class ID's shared info, also in place of a shared info that had
  // some; an own info takes the empty parameters itself.
  IQRBClass e(SharedClassInfoOf(&kWidgetID));
  e.SetClassInfo(&kGadgetID, TQRBVarParam());
  EXPECT_EQ(e.GetClassInfo(), SharedClassInfoOf(&kGadgetID));
  IQRBClass f(&typeInfo);
  // Passing empty parameters differs from passing none: the 3 is dropped, and with nothing left to
  // carry f can use the shared info of the ID.
  f.SetClassInfo(&kGadgetID, TQRBVarParam());
  EXPECT_EQ(f.GetClassInfo(), SharedClassInfoOf(&kGadgetID));
  EXPECT_EQ(typeInfo.GetParamCount(), 1);
  b.SetClassInfo(&kWidgetID, TQRBVarParam());
  EXPECT_TRUE(b.GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_OWNED));
  EXPECT_EQ(*b.GetClassInfo()->GetClassID(), kWidgetID);
  EXPECT_EQ(b.GetClassInfo()->GetParamCount(), 0);
  EXPECT_EQ(SharedClassInfoOf(&kGadgetID)->GetParamCount(), 0);
}

// Threads asking for the shared infos of many IDs at once get one info per ID.
TEST(ClassPart, ThreadsGetOneSharedInfoPerClassID) {
  // Static because a shared info keeps the address of the ID it was asked with, as the last check
  // shows, and must not be left pointing at a dead array.
  static TQRBClassID ids[40];
  for (std::uint32_t i = 0; i < std::size(ids); ++i)
    ids[i] = MakeClassID(0x5A000000 + i, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10});
  // One result list per thread: each thread appends only to its own and the outer vector does not
  // grow meanwhile, so the test itself needs no lock.
  std::vector<std::vector<TQRBClassInfo*>> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&seen, t] {
      // The first round makes threads meet while infos are being created, the later ones while
      // they are looked up. Each thread ends with 50 times 40, that is 2000 pointers.
      for (int round = 0; round < 50; ++round)
        for (const TQRBClassID& id : ids) seen[t].push_back(SharedClassInfoOf(&id));
    });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < seen.size(); ++t)
    for (std::size_t i = 0; i < seen[t].size(); ++i) {
      // Every round appends the 40 IDs in order, so entry i belongs to ID i % 40; entry 45, for
      // example, to ids[5].
      EXPECT_EQ(seen[t][i], seen[0][i % std::size(ids)]);
      EXPECT_EQ(seen[t][i]->GetClassID(), &ids[i % std::size(ids)]);
    }
}

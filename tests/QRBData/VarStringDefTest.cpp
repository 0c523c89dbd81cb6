/*
 * Checks how a string's text, maximum length, option bits and character filter are settled from a
 * string definition and the attributes of the object that declares it. Attributes fills a property
 * manager with chosen settings, and GetVarStringParams weighs those against the definition and an
 * optional existing text. Later cases carry the result on through the class broker or a property
 * manager to a finished TBVarString2 and its clone. The last test holds the shorter
 * GetVarStringKeptText against the full parameters, which serve there as the reference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QRBData/CharFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBData/VarStringDef.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

namespace {

// The attributes a declaring object gives its string type.
struct Attributes {
  TQRBPropertyManager manager{nullptr};
  // Each description sits behind its own pointer, so the reference handed to AddProperty stays
  // good when the vector grows and moves its elements.
  std::vector<std::unique_ptr<TQRBPropertyInfoTypesEx>> descriptions;
  // The description is stored first, then registered, and only then is the value set by name. A
  // failed ASSERT_NE leaves just this helper: the value stays unset and the calling test runs on.
  void AddBool(const wchar_t* name, bool value) {
    descriptions.push_back(std::make_unique<TQRBPropertyInfoTypesEx>(name, &ttypBool, &tstorValue,
                                                                     &taccReadWrite, &tpresPlain));
    ASSERT_NE(manager.AddProperty(*descriptions.back(), PROP_GROUP_FIXED_NAME), nullptr);
    manager.SetPropertyBool(name, value);
  }
  void AddInt(const wchar_t* name, std::int32_t value) {
    descriptions.push_back(std::make_unique<TQRBPropertyInfoTypesEx>(name, &ttypInt32, &tstorValue,
                                                                     &taccReadWrite, &tpresPlain));
    ASSERT_NE(manager.AddProperty(*descriptions.back(), PROP_GROUP_FIXED_NAME), nullptr);
    manager.SetPropertyInt32(name, value);
  }
  // The setting is itself a string property of type ttypString127, so its value passes through a
  // string type before the definition under test sees it.
  void AddText(const wchar_t* name, const wchar_t* value) {
    descriptions.push_back(std::make_unique<TQRBPropertyInfoTypesEx>(
        name, &ttypString127, &tstorValue, &taccReadWrite, &tpresPlain));
    ASSERT_NE(manager.AddProperty(*descriptions.back(), PROP_GROUP_FIXED_NAME), nullptr);
    manager.SetPropertyText(name, value);
  }
};

// Switches are added to the definition's options as numbers. FixedSize is 0x08 and UTF8 0x40,
// giving 0x48; in the third case 0x10 from the definition plus 0x20 for NotifyOnChange and 0x04
// for IsObjectLabel gives 0x34. A switch that is present but false adds nothing, as the second
// case shows.
TEST(VarStringDef, SwitchesOfTheDeclaringObjectAddOptionBits) {
  struct Case {
    std::vector<std::pair<const wchar_t*, bool>> switches;
    std::int32_t defOptions;
    std::int32_t expected;
  } cases[] = {
      {{{L"FixedSize", true}, {L"UTF8", true}}, 0, 0x48},
      {{{L"BigSize", true}, {L"NotifyOnChange", false}}, 0, 0x10},
      {{{L"NotifyOnChange", true}, {L"IsObjectLabel", true}}, 0x10, 0x34},
      {{{L"UTF8ByteLimit", true}}, 0, 0x80},
      {{}, 0x10, 0x10},
  };
  for (const auto& c : cases) {
    // Declared ahead of the attributes, so it is destroyed after the properties made inside it.
    // Both are new for each case, which keeps one case's switches out of the next.
    QrbTest::TFrameworkScope framework;
    Attributes attributes;
    for (const auto& [name, on] : c.switches) attributes.AddBool(name, on);
    TQRBVarStringDef def(127, c.defOptions, nullptr);
    TQRBVarStringParams params = GetVarStringParams(&def, &attributes.manager, nullptr);
    EXPECT_EQ(params.options, c.expected);
    EXPECT_EQ(params.maxLength, 127);
    EXPECT_EQ(params.text, L"");
  }
}

// The definition says 127 and the caller passes a text, yet the declaring object's 520 and "Stage"
// are used. With no switch set, the options remain the definition's 0x10.
TEST(VarStringDef, MaxLengthAndValueOfTheDeclaringObjectWin) {
  QrbTest::TFrameworkScope framework;
  Attributes attributes;
  attributes.AddInt(L"MaxLength", 520);
  attributes.AddText(L"Value", L"Stage");
  TQRBVarStringDef def(127, 0x10, nullptr);
  const std::wstring existing = L"ignored";
  TQRBVarStringParams params = GetVarStringParams(&def, &attributes.manager, &existing);
  EXPECT_EQ(params.maxLength, 520);
  EXPECT_EQ(params.text, L"Stage");
  EXPECT_EQ(params.options, 0x10);
}

// A null manager is valid input: length and options then come straight from the definition, and
// the text is the caller's or, without one, empty.
TEST(VarStringDef, WithoutAManagerTheExistingTextAndTheDefinitionApply) {
  TQRBVarStringDef def(64, 0x40, nullptr);
  const std::wstring existing = L"kept";
  TQRBVarStringParams withText = GetVarStringParams(&def, nullptr, &existing);
  EXPECT_EQ(withText.text, L"kept");
  EXPECT_EQ(withText.maxLength, 64);
  EXPECT_EQ(withText.options, 0x40);
  EXPECT_EQ(GetVarStringParams(&def, nullptr, nullptr).text, L"");
}

// The object definition names the string class but is not a TQRBVarStringDef, so the kind of
// definition decides, not its class ID. Null takes the same path: empty text, length 255, no
// options, no filter.
TEST(VarStringDef, AnyOtherDefinitionGivesTheDefaults) {
  TQRBObjectTypeDef other(&ClassID_TBVarString2);
  // The casts give both list elements one pointer type, without which the loop's initializer list
  // could not be deduced.
  for (TBaseQRBDataTypeDef* def :
       {static_cast<TBaseQRBDataTypeDef*>(&other), static_cast<TBaseQRBDataTypeDef*>(nullptr)}) {
    TQRBVarStringParams params = GetVarStringParams(def, nullptr, nullptr);
    EXPECT_EQ(params.text, L"");
    EXPECT_EQ(params.maxLength, 255);
    EXPECT_EQ(params.options, 0);
    EXPECT_EQ(params.filter, nullptr);
  }
}

TEST(VarStringDef, TheTypeDefinitionFunctionFillsTheClassInfoAndTheBrokerMakesTheString) {
  InitQRBData();
  TQRBClassBroker* broker = FindQRBClassBroker();
  ASSERT_NE(broker, nullptr);
  TQRBVarStringDef def(16, 0x10, &CharsNumbers);
  EXPECT_EQ(def.GetTypeCode(), 29);
  EXPECT_EQ(*def.GetClassID(), ClassID_TBVarString2);

  // The broker's own type-definition entry fills the class info the string is made from.
  TQRBClassInfo* info =
      new TQRBClassInfo(&ClassID_TBVarString2, TQRBVarParam(TQRBPropertyData(L"12345")));
  // The class info goes in with the text as its single parameter and comes out with four. Create
  // needs this step first, since length, options and filter are known only to the definition.
  EXPECT_TRUE(broker->InitTypeDef(&def, nullptr, nullptr, info));
  ASSERT_EQ(info->GetParamCount(), 4);
  std::unique_ptr<IQRBClass> made(broker->Create(&ClassID_TBVarString2, nullptr, info, false));
  auto* text = dynamic_cast<TBVarString2*>(made.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), L"12345");
  EXPECT_EQ(text->GetMaxLength(), 16);
  EXPECT_EQ(text->GetOptions(), 0x10);
  // The address is compared, so the string must point to the very filter the definition was given;
  // the clone below must share it too.
  EXPECT_EQ(text->GetCharFilter(), &CharsNumbers);

  std::unique_ptr<IQRBClass> copy(text->Clone());
  auto* copied = dynamic_cast<TBVarString2*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, text);
  EXPECT_EQ(copied->GetText(), L"12345");
  EXPECT_EQ(copied->GetMaxLength(), 16);
  EXPECT_EQ(copied->GetOptions(), 0x10);
  EXPECT_EQ(copied->GetCharFilter(), &CharsNumbers);
  // The clone starts without an owner, so the unique_ptr here is what deletes it.
  EXPECT_EQ(copied->GetOwner(), nullptr);
}

TEST(VarStringDef, APropertyOfAReadyMadeStringTypeGetsItsLengthAndFilter) {
  InitQRBData();
  TQRBPropertyManager manager{nullptr};
  TQRBPropertyInfoTypesEx pin(L"PIN", &ttypDigits4, &tstorValue, &taccReadWrite, &tpresPlain);
  TQRBPropertyInfoTypesEx name(L"NAME", &ttypString127, &tstorValue, &taccReadWrite, &tpresPlain);
  ASSERT_NE(manager.AddProperty(pin, PROP_GROUP_FIXED_NAME), nullptr);
  ASSERT_NE(manager.AddProperty(name, PROP_GROUP_FIXED_NAME), nullptr);
  // dynamic_cast turns a null pointer into null, so the assertions below catch a missing object as
  // well as one of another type.
  auto* pinText = dynamic_cast<TBVarString2*>(manager.GetPropertyObject(L"PIN"));
  auto* nameText = dynamic_cast<TBVarString2*>(manager.GetPropertyObject(L"NAME"));
  ASSERT_NE(pinText, nullptr);
  ASSERT_NE(nameText, nullptr);
  EXPECT_EQ(pinText->GetMaxLength(), 4);
  EXPECT_EQ(pinText->GetCharFilter(), &CharsNumbers);
  EXPECT_EQ(nameText->GetMaxLength(), 127);
}

}  // namespace

// The three-look-up reading of a definition's plain text agrees with the full parameters: it
// answers only where the string keeps the text, and leaves to GetVarStringParams the options
// whose lower switch bits could carry into the UTF-8 bit.
TEST(VarStringDef, KeptTextAgreesWithTheFullParameters) {
  struct Case {
    std::vector<std::pair<const wchar_t*, bool>> switches;
    std::int32_t defOptions;
    std::int32_t maxLength;  // -1: no "MaxLength" setting
    const wchar_t* value;    // null: no "Value" setting
    bool answered;
  } cases[] = {
      {{}, 0, -1, L"PARTTYPE.PA", true},
      {{}, 0, -1, nullptr, true},
      {{{L"FixedSize", true}, {L"BigSize", true}}, 0x02, -1, L"Stage", true},
      {{{L"UTF8", true}}, 0, -1, L"Stage", false},
      {{{L"UTF8", false}}, 0x40, -1, L"Stage", false},
      // The UTF-8 switch added to the definition's UTF-8 bit carries past it.
      {{{L"UTF8", true}}, 0x40, -1, L"Stage", true},
      {{{L"UTF8ByteLimit", true}}, 0x80, -1, L"Stage", true},
      {{}, 0, 3, L"Stage", false},
      {{}, 0, 5, L"Stage", true},
      {{}, 0, 0x20000, L"Stage", true},
      // A lower bit in the definition: NotifyOnChange would carry into the UTF-8 bit.
      {{{L"NotifyOnChange", true}}, 0x20, -1, L"Stage", false},
      {{}, 0x10, -1, L"Stage", false},
      {{}, 0, -1, L"Caf\u00e9 \xD83C\xDFB5", false},
  };
  // Each case is resolved twice, once in full and once by the short reading. UTF8 on top of 0x40
  // gives 0x80, which leaves the UTF-8 bit clear, so that case is answered; "Stage" has five
  // characters and fits a limit of 5 but not 3.
  for (const auto& c : cases) {
    QrbTest::TFrameworkScope framework;
    Attributes attributes;
    for (const auto& [name, on] : c.switches) attributes.AddBool(name, on);
    if (c.maxLength >= 0) attributes.AddInt(L"MaxLength", c.maxLength);
    if (c.value) attributes.AddText(L"Value", c.value);
    TQRBVarStringDef def(127, c.defOptions, nullptr);
    const TQRBVarStringParams full = GetVarStringParams(&def, &attributes.manager, nullptr);
    // A marker value, so the test can tell that a refusal leaves the caller's text alone.
    std::wstring text = L"untouched";
    const bool answered = GetVarStringKeptText(&def, &attributes.manager, text);
    SCOPED_TRACE(c.value ? c.value : L"(no value)");
    EXPECT_EQ(answered, c.answered);
    if (answered) {
      EXPECT_TRUE(VarStringKeepsText(full));
      EXPECT_EQ(text, full.text);
    } else {
      // The mask 0x3C below covers the bits 0x04 to 0x20 that the lower switches add to. If the
      // definition already holds 0x20, NotifyOnChange makes 0x40, so such definitions may be
      // refused even when the text would be kept.
      EXPECT_EQ(text, L"untouched");
      // Refused only where the full parameters change the text or the lower bits decide.
      EXPECT_TRUE(!VarStringKeepsText(full) || (c.defOptions & 0x3C) != 0);
    }
  }
  // No manager, or not a string definition: nothing to read.
  TQRBVarStringDef def(127, 0, nullptr);
  std::wstring text;
  EXPECT_FALSE(GetVarStringKeptText(&def, nullptr, text));
  QrbTest::TFrameworkScope framework;
  Attributes attributes;
  TQRBObjectTypeDef other(&ClassID_TBVarString2);
  EXPECT_FALSE(GetVarStringKeptText(&other, &attributes.manager, text));
}

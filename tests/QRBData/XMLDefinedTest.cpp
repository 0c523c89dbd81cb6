/*
 * Checks how an owner's property set is built from class definitions that a provider holds by
 * name, and how it changes when a property's value changes. The first two tests work on the
 * definition types alone; the others open an XMLDefinedScope, fill a FakeDefinitionProvider and
 * give it to an XMLOwner. SetClassDefName looks the definition up and builds the groups other than
 * 0, while group 0 waits for InitXMLProperties(false). After that, setting a property asks the
 * conditions again and adds, keeps or removes properties, so the order of these calls decides what
 * exists at each check.
 */
#include <gtest/gtest.h>

#include "QRBData/VarString2.h"
#include "QRBData/VarStringDef.h"
#include "QRBData/XMLClassDef.h"
#include "QRBData/XMLDefined.h"
#include "support/XMLDefinedTestModel.h"

using namespace Bo_ns;
using QrbTest::AddClass;
using QrbTest::DefaultSettings;
using QrbTest::FakeDefinitionProvider;
using QrbTest::MakeGroup;
using QrbTest::RecordingEvaluator;
using QrbTest::XMLDefinedScope;
using QrbTest::XMLOwner;

namespace {

// Group 0 holds the mode; group 2 a property that exists only in mode 1 and one in every mode.
void AddModeClass(FakeDefinitionProvider& provider, const wchar_t* name,
                  DefaultSettings* gainDefault = nullptr) {
  // The values of a property row are, in order: name, type, tag, condition, options, index,
  // storage property, first bit, bit count, default settings, then the init, before and after
  // scripts. Rows may stop early. Tags 20 and 21 are the keys the cache test looks up, so they
  // must stay in step with it.
  AddClass(provider, name,
           {MakeGroup(0, L"BASE", 0, {{L"MODE", L"BYTE", 1}}),
            MakeGroup(2, L"DETAIL", 0,
                      {{L"GAIN", L"WORD", 20, L"MODE=1", 0, 0, L"", 0, 0, gainDefault},
                       {L"LABELNO", L"UINT", 21, L"", 0, 1}})});
}

}  // namespace

// ---- the definitions -------------------------------------------------------------------------

TEST(XMLClassDef, GroupLayoutsCompareByKindElementClassAndNameIgnoringCase) {
  // Each row describes two groups and the expected answer. Option 0x02 makes an element group, and
  // only there do element class and name count: the first row differs in both and still matches.
  struct Case {
    std::uint32_t optionsA;
    const wchar_t* classA;
    const wchar_t* nameA;
    std::uint32_t optionsB;
    const wchar_t* classB;
    const wchar_t* nameB;
    bool same;
  } cases[] = {
      {0, L"", L"", 0, L"X", L"Y", true},                       // plain groups: always
      {0x02, L"Byte", L"Elem", 0x02, L"BYTE", L"ELEM", true},   // case does not count
      {0x02, L"BYTE", L"ELEM", 0x02, L"WORD", L"ELEM", false},  // element class differs
      {0x02, L"BYTE", L"ELEM", 0x02, L"BYTE", L"ITEM", false},  // element name differs
      {0x02, L"BYTE", L"ELEM", 0x01, L"BYTE", L"ELEM", false},  // element group and plain group
  };
  for (const Case& c : cases) {
    TXMLPropGroup a, b;
    a.options = c.optionsA;
    a.elementClass = c.classA;
    a.elementName = c.nameA;
    b.options = c.optionsB;
    b.elementClass = c.classB;
    b.elementName = c.nameB;
    EXPECT_EQ(a.IsSameGroupLayout(b), c.same) << c.classA << L"/" << c.nameA;
    EXPECT_EQ(b.IsSameGroupLayout(a), c.same);
  }
}

TEST(XMLClassDef, KeepsGroupOrderOwnsItsGroupsAndMovesThem) {
  TGlobalDefBuffer buffer;
  TXMLClassDef& def = buffer[L"CLS"];
  auto* three = new TXMLPropGroup;
  three->groupID = 3;
  auto* one = new TXMLPropGroup;
  one->groupID = 1;
  one->properties.push_back(new TXMLPropDef);
  // Added as 3 then 1: groups[0] must still be group 3, which a container sorted by number would
  // not give.
  def.groups.emplace_back(3, three);
  def.groups.emplace_back(1, one);
  def.blockFilterFlags = 0x1234;
  def.SetSearchable(L"NAME,LABEL");

  EXPECT_EQ(def.groups[0].first, 3u);
  EXPECT_EQ(def.FindGroup(1), one);
  EXPECT_EQ(def.FindGroup(2), nullptr);
  EXPECT_EQ(*def.GetBlockFilterFlags(), 0x1234u);
  std::wstring searchable;
  EXPECT_TRUE(def.GetSearchable(searchable));
  EXPECT_EQ(searchable, L"NAME,LABEL");

  // The move hands over the group pointers themselves: three is found at its old address in the
  // new definition, and the source list must be empty or both destructors would delete the same
  // groups.
  TXMLClassDef moved(std::move(def));
  EXPECT_TRUE(def.groups.empty());
  EXPECT_EQ(moved.FindGroup(3), three);
  // the buffer's entry and the moved definition free their groups once each (ASan checks)
}

// ---- the class definition --------------------------------------------------------------------

TEST(XMLDefined, NameIsStoredUpperCaseAndFindsTheProvidersEntry) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddModeClass(provider, L"MIXER.INPUT.MONO");
  XMLOwner owner(&provider);
  EXPECT_EQ(owner.SetClassDefName(L"Mixer.Input.Mono"), 1);
  EXPECT_EQ(owner.GetClassDefName(false), L"MIXER.INPUT.MONO");
  // With true, the part up to the first dot is dropped: MIXER.INPUT.MONO gives INPUT.MONO. A name
  // without a dot, such as PLAIN below, comes back whole.
  EXPECT_EQ(owner.GetClassDefName(true), L"INPUT.MONO");
  EXPECT_EQ(owner.GetClassDef(), &provider.buffer[L"MIXER.INPUT.MONO"]);
  EXPECT_TRUE(owner.Has(L"LABELNO"));

  XMLOwner plain(&provider);
  plain.SetClassDefName(L"Plain");
  EXPECT_EQ(plain.GetClassDefName(true), L"PLAIN");

  EXPECT_EQ(owner.GetXMLClassName(), L"");
  EXPECT_EQ(owner.GetPropertyXMLClassType(0, L"Fallback"), L"Fallback");
  owner.GetXMLDefdData()->GetPropertyClassType().SetText(L"QrbTest::Inner");
  EXPECT_EQ(owner.GetPropertyXMLClassType(0, L"Fallback"), L"QrbTest::Inner");
}

TEST(XMLDefined, UnknownNameOrMissingProviderLeavesTheSetAlone) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddModeClass(provider, L"A");
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  ASSERT_TRUE(owner.Has(L"LABELNO"));

  // an unknown name is logged; the present properties stay until the next rebuild
  EXPECT_EQ(owner.SetClassDefName(L"NOPE"), 1);
  // The definition pointer is dropped although the call above returned 1, so that result does not
  // tell whether a definition was found.
  EXPECT_EQ(owner.GetClassDef(), nullptr);
  EXPECT_TRUE(owner.Has(L"LABELNO"));

  // a provider without data set changes nothing either
  provider.available = false;
  EXPECT_FALSE(owner.LookupClassDef(true));
  EXPECT_EQ(owner.GetClassDef(), nullptr);
  provider.available = true;
  owner.SetClassDefName(L"A");
  EXPECT_NE(owner.GetClassDef(), nullptr);
  // without force a set definition is not looked up again; with force it is found again
  EXPECT_FALSE(owner.LookupClassDef(false));
  EXPECT_TRUE(owner.LookupClassDef(true));
}

TEST(XMLDefined, ClearClassDefRemovesEveryXMLDefinedPropertyButKeepsDeclaredOnes) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddModeClass(provider, L"A");
  XMLOwner owner(&provider);
  owner.AddFixed(L"OWNLEVEL", ttypUInt32);
  owner.SetClassDefName(L"A");
  // Builds group 0 so that MODE exists; without this call the later check that MODE is gone would
  // pass for the wrong reason.
  owner.InitXMLProperties(false);
  ASSERT_TRUE(owner.Has(L"MODE"));
  owner.ClearClassDef();
  EXPECT_FALSE(owner.Has(L"MODE"));
  EXPECT_FALSE(owner.Has(L"LABELNO"));
  EXPECT_TRUE(owner.Has(L"OWNLEVEL"));
  EXPECT_EQ(owner.GetClassDefName(false), L"");
}

// ---- building the set ------------------------------------------------------------------------

TEST(XMLDefined, GroupZeroIsBuiltOnlyInModeFalseAndWithoutConditions) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  // ALWAYS depends on NEVER=1, a property that does not exist, so it could not appear if group 0
  // looked at conditions.
  AddClass(provider, L"A",
           {MakeGroup(0, L"BASE", 0, {{L"ALWAYS", L"BYTE", 1, L"NEVER=1", 0, 0}}),
            MakeGroup(3, L"MORE", 0, {{L"OTHER", L"BYTE", 2}})});
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");  // runs with the init mode: true
  EXPECT_FALSE(owner.Has(L"ALWAYS"));
  EXPECT_TRUE(owner.Has(L"OTHER"));
  const int checksBefore = owner.checks;
  owner.InitXMLProperties(false);
  EXPECT_TRUE(owner.Has(L"ALWAYS"));
  EXPECT_EQ(owner.checks, checksBefore);  // group 0 asks no condition
  IQRBProperty* always = owner.GetProperty(L"ALWAYS", false);
  EXPECT_EQ(always->GetGroup(), 0);
  EXPECT_EQ(always->GetTag(), 1u);
  // a rebuild in mode true leaves group 0 as it is
  owner.SetPropertyUInt8(L"OTHER", 5);
  // The same address means the property was kept, not removed and made again with equal contents.
  EXPECT_EQ(owner.GetProperty(L"ALWAYS", false), always);
}

TEST(XMLDefined, ChangingTheConditionsPropertyAddsAndRemovesTheDependentProperty) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  DefaultSettings gainDefault(7);
  AddModeClass(provider, L"A", &gainDefault);
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  owner.InitXMLProperties(false);
  EXPECT_FALSE(owner.Has(L"GAIN"));

  EXPECT_EQ(owner.SetPropertyUInt8(L"MODE", 1), 1);
  ASSERT_TRUE(owner.Has(L"GAIN"));
  IQRBProperty* gain = owner.GetProperty(L"GAIN", false);
  EXPECT_EQ(gain->GetGroup(), 2);
  EXPECT_EQ(gain->GetTag(), 20u);
  EXPECT_EQ(owner.Value(L"GAIN"), 7u);  // the default from the definition's settings
  owner.SetPropertyUInt16(L"GAIN", 300);

  // an unrelated change keeps the property and its value
  owner.SetPropertyUInt32(L"LABELNO", 9);
  EXPECT_EQ(owner.GetProperty(L"GAIN", false), gain);
  EXPECT_EQ(owner.Value(L"GAIN"), 300u);

  owner.SetPropertyUInt8(L"MODE", 0);
  EXPECT_FALSE(owner.Has(L"GAIN"));
  EXPECT_EQ(owner.Value(L"LABELNO"), 9u);

  // back again: a fresh property with the type's default
  owner.SetPropertyUInt8(L"MODE", 1);
  ASSERT_TRUE(owner.Has(L"GAIN"));
  EXPECT_EQ(owner.Value(L"GAIN"), 7u);
}

TEST(XMLDefined, ConditionsAreAskedOncePerRebuildTrigger) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddModeClass(provider, L"A");
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  owner.InitXMLProperties(false);
  const int checks = owner.checks;
  // a rebuild without trigger takes both answers from the caches
  owner.InitXMLProperties(true);
  EXPECT_EQ(owner.checks, checks);
  // Answers are cached by tag. With MODE at 0, GAIN (20) is held as false and LABELNO (21), whose
  // condition is empty, as true.
  EXPECT_TRUE(owner.GetXMLDefdData()->GetFalseCache().Contains(20));
  EXPECT_TRUE(owner.GetXMLDefdData()->GetTrueCache().Contains(21));
  owner.SetPropertyUInt8(L"MODE", 1);
  // A changed value makes the cached answers void, so GAIN and LABELNO are each asked once more:
  // two checks. MODE in group 0 is not asked.
  EXPECT_EQ(owner.checks, checks + 2);
}

TEST(XMLDefined, ANewPropertyTakesTheValueOfAParkedPropertyOfTheSameName) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  // LEVEL is defined twice, as WORD with tag 30 and as UINT with tag 31. Their conditions exclude
  // each other, so at most one of them exists at a time.
  AddClass(provider, L"A",
           {MakeGroup(0, L"BASE", 0, {{L"MODE", L"BYTE", 1}}),
            MakeGroup(2, L"DETAIL", 0,
                      {{L"LEVEL", L"WORD", 30, L"MODE=1"},
                       {L"LEVEL", L"UINT", 31, L"MODE=2"},
                       {L"TRIM", L"WORD", 32}})});
  XMLOwner owner(&provider);
  // a declared property of a definition's name is taken over with its value
  owner.AddFixed(L"TRIM", ttypUInt16);
  owner.SetPropertyUInt16(L"TRIM", 44);
  owner.SetClassDefName(L"A");
  owner.InitXMLProperties(false);
  IQRBProperty* trim = owner.GetProperty(L"TRIM", false);
  EXPECT_EQ(trim->GetTag(), 32u);
  EXPECT_EQ(trim->GetGroup(), 2);
  EXPECT_EQ(owner.Value(L"TRIM"), 44u);

  owner.SetPropertyUInt8(L"MODE", 1);
  owner.SetPropertyUInt16(L"LEVEL", 250);
  // Going from mode 1 to 2 drops tag 30 and creates tag 31 within one rebuild. The old property is
  // parked meanwhile, so its 250 can be carried over from the WORD to the UINT.
  owner.SetPropertyUInt8(L"MODE", 2);
  IQRBProperty* level = owner.GetProperty(L"LEVEL", false);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetTag(), 31u);
  EXPECT_EQ(level->GetDescription().GetType()->GetTypeCode(), VT_UI4);
  EXPECT_EQ(owner.Value(L"LEVEL"), 250u);
  EXPECT_EQ(owner.CountProperties(L"DETAIL"), 2u);
}

TEST(XMLDefined, ACarriedValueThatChangesAConditionRebuildsOnceTheSetIsBuilt) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  // EXTRA depends on SEL, which itself is made on condition, so a value carried into a new SEL can
  // change an answer in the middle of a rebuild.
  AddClass(provider, L"A",
           {MakeGroup(0, L"BASE", 0, {{L"MODE", L"BYTE", 1}}),
            MakeGroup(2, L"DETAIL", 0,
                      {{L"SEL", L"BYTE", 40, L"MODE=1"},
                       {L"SEL", L"WORD", 41, L"MODE=2"},
                       {L"EXTRA", L"BYTE", 42, L"SEL=3"}})});
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  owner.InitXMLProperties(false);
  owner.SetPropertyUInt8(L"MODE", 1);
  owner.SetPropertyUInt8(L"SEL", 3);
  ASSERT_TRUE(owner.Has(L"EXTRA"));
  // the new SEL starts at 0 (so EXTRA leaves), then takes 3 over, which asks for EXTRA again
  owner.SetPropertyUInt8(L"MODE", 2);
  EXPECT_EQ(owner.GetProperty(L"SEL", false)->GetTag(), 41u);
  EXPECT_EQ(owner.Value(L"SEL"), 3u);
  EXPECT_TRUE(owner.Has(L"EXTRA"));
  // A rebuild asked for during the build waits until the set is complete; nothing may be left
  // waiting once the setter has returned.
  EXPECT_FALSE(owner.GetXMLDefdData()->IsReinitPending());
}

TEST(XMLDefined, ACompatibleGroupSurvivesAClassChangeAndAnIncompatibleOneGoesWhole) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  // KEEP is a plain group in both classes and so compatible. LIST is an element group whose
  // element class goes from BYTE to WORD, so its layouts differ.
  AddClass(provider, L"A",
           {MakeGroup(2, L"KEEP", 0, {{L"KEPT", L"WORD", 50}}),
            MakeGroup(3, L"LIST", 0x02, {}, L"BYTE", L"CH")});
  AddClass(provider, L"B",
           {MakeGroup(2, L"KEEP", 0, {{L"KEPT", L"WORD", 50}, {L"NEWONE", L"BYTE", 51}}),
            MakeGroup(3, L"LIST", 0x02, {}, L"WORD", L"CH")});
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  ASSERT_EQ(owner.CreateElementProperties(3, 2), 2);
  owner.SetPropertyUInt16(L"KEPT", 1234);
  IQRBProperty* kept = owner.GetProperty(L"KEPT", false);

  owner.SetClassDefName(L"B");
  EXPECT_EQ(owner.GetProperty(L"KEPT", false), kept);
  EXPECT_EQ(owner.Value(L"KEPT"), 1234u);
  EXPECT_TRUE(owner.Has(L"NEWONE"));
  EXPECT_FALSE(owner.Has(L"CH0"));  // the element class changed: the group went
  EXPECT_FALSE(owner.Has(L"CH1"));
}

TEST(XMLDefined, PropertiesNoDefinitionClaimsLeaveTheGroup) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddClass(provider, L"A", {MakeGroup(2, L"G", 0, {{L"ONE", L"BYTE", 60}, {L"TWO", L"BYTE", 61}})});
  // Group G has the same layout in both classes, so it is kept as a group; TWO has no row in B and
  // is removed from it singly.
  AddClass(provider, L"B", {MakeGroup(2, L"G", 0, {{L"ONE", L"BYTE", 60}})});
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  ASSERT_TRUE(owner.Has(L"TWO"));
  owner.SetClassDefName(L"B");
  EXPECT_TRUE(owner.Has(L"ONE"));
  EXPECT_FALSE(owner.Has(L"TWO"));
}

TEST(XMLDefined, PropertyCarriesIndexTagAndFlagsOfItsDefinition) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  // The rows stand in reverse index order, LATE with 5 before EARLY with 2, so the group's listing
  // cannot pass by following the order of definition.
  AddClass(
      provider, L"A",
      {MakeGroup(4, L"G", 0,
                 {{L"LATE", L"BYTE", 71, L"", 0x0001, 5}, {L"EARLY", L"BYTE", 70, L"", 0, 2}})});
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  IQRBProperty* late = owner.GetProperty(L"LATE", false);
  EXPECT_EQ(late->GetIndex(), 5);
  EXPECT_EQ(late->GetTag(), 71u);
  EXPECT_EQ(late->GetOptions(), 0x0001);
  // the group lists its properties by index
  EXPECT_EQ(owner.GetGroupPropertyByIndex(0, std::uint16_t{4}), owner.GetProperty(L"EARLY", false));
  EXPECT_EQ(owner.GetGroupPropertyByIndex(1, std::uint16_t{4}), late);
}

TEST(XMLDefined, AStringPropertyTakesLengthAndTextFromItsDefinitionsSettings) {
  XMLDefinedScope scope;
  FindQRBClassBroker()->RegisterTypeDef(
      L"TEXT", new TQRBVarStringDef(255, 0, nullptr));  // the broker owns it
  TQRBPropertyManager settings(nullptr);
  TQRBPropertyInfoTypesEx maxLength(L"MaxLength", &ttypInt32, &tstorValue, &taccReadWrite,
                                    &tpresPlain);
  TQRBPropertyInfoTypesEx value(L"Value", &ttypString127, &tstorValue, &taccReadWrite, &tpresPlain);
  settings.AddProperty(maxLength, PROP_GROUP_FIXED_NAME);
  settings.AddProperty(value, PROP_GROUP_FIXED_NAME);
  settings.SetPropertyInt32(L"MaxLength", 8);
  settings.SetPropertyText(L"Value", L"Stage");

  FakeDefinitionProvider provider;
  AddClass(provider, L"A",
           {MakeGroup(1, L"G", 0, {{L"CAPTION", L"TEXT", 30, L"", 0, 0, L"", 0, 0, &settings}})});
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  auto* caption = dynamic_cast<TBVarString2*>(owner.GetPropertyObject(L"CAPTION"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetMaxLength(), 8);
  EXPECT_EQ(caption->GetText(), L"Stage");
}

TEST(XMLDefined, BitFieldsLiveInTheirStoragePropertysWord) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  // The last two numbers are first bit and width: FLAGA is bit 0, FIELDB bits 4 to 6. HIGH asks
  // for 16 bits from bit 8 of a 16-bit word, which leaves it the upper eight. The storage name
  // matches without regard to case.
  AddClass(provider, L"A",
           {MakeGroup(0, L"BASE", 0, {{L"STOR", L"WORD", 1}}),
            MakeGroup(2, L"BITS", 0,
                      {{L"FLAGA", L"BYTE", 80, L"", 0, 0, L"Stor", 0, 1},
                       {L"FIELDB", L"BYTE", 81, L"", 0, 1, L"Stor", 4, 3},
                       {L"HIGH", L"WORD", 82, L"", 0, 2, L"STOR", 8, 16}})});
  // without its storage property a field is not made
  XMLOwner early(&provider);
  early.SetClassDefName(L"A");
  EXPECT_FALSE(early.Has(L"FLAGA"));

  // group 0 first, then the fields on its word
  XMLOwner built(&provider);
  // The name is written straight into the data, because SetClassDefName would build group 2 before
  // STOR exists. Lookup, group 0 and the other groups then follow as separate steps.
  built.GetXMLDefdData()->GetClassDefName().SetText(L"A");
  ASSERT_TRUE(built.LookupClassDef(true));
  built.InitXMLProperties(false);
  built.InitXMLProperties(true);
  ASSERT_TRUE(built.Has(L"FIELDB"));
  IQRBProperty* storage = built.GetProperty(L"STOR", false);
  EXPECT_TRUE(storage->GetOptions() & 0x0002);
  EXPECT_EQ(built.GetProperty(L"FIELDB", false)->GetDescription().GetStorage()->GetKind(),
            TSTOR_BITS16);

  EXPECT_EQ(built.SetPropertyUInt8(L"FIELDB", 5), 1);
  EXPECT_EQ(built.SetPropertyUInt8(L"FLAGA", 1), 1);
  // 5 shifted left by 4 is 0x50, and FLAGA adds bit 0: 0x51. Neither store disturbs the other's
  // bits.
  EXPECT_EQ(built.Value(L"STOR"), 0x51u);
  // 9 needs four bits and FIELDB has three, so its largest value is 7. The store is refused
  // instead of spilling into bit 7.
  EXPECT_EQ(built.SetPropertyUInt8(L"FIELDB", 9), PROP_SET_DOES_NOT_FIT);

  // storing the word refreshes every field
  built.SetPropertyUInt16(L"STOR", 0xAB30);
  // The cached values are read, not the word, so the fields must have been refreshed by the store.
  // In 0xAB30, bits 4 to 6 are 011, which is 3, bit 0 is 0 and the upper byte is 0xAB.
  EXPECT_EQ(built.GetProperty(L"FIELDB", false)->GetCachedValue().ToUInt8(), 3);
  EXPECT_EQ(built.GetProperty(L"FLAGA", false)->GetCachedValue().ToUInt8(), 0);
  EXPECT_EQ(built.GetProperty(L"HIGH", false)->GetCachedValue().ToUInt16(), 0xAB);
  // The counter is static and may include fields from other tests in the same run, hence at least
  // 3 rather than exactly 3.
  EXPECT_EQ(TQRBXMLDefined::GetAddedForeignStorageCount() >= 3u, true);
}

// ---- element groups --------------------------------------------------------------------------

TEST(XMLDefined, ElementGroupsNumberTheirProperties) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddClass(provider, L"A",
           {MakeGroup(2, L"PLAIN", 0, {{L"P", L"BYTE", 90}}),
            MakeGroup(5, L"LIST", 0x02, {}, L"WORD", L"CH")});
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  EXPECT_EQ(owner.GetElementName(5), L"CH");
  EXPECT_EQ(owner.GetElementName(2), L"");
  EXPECT_EQ(owner.GetElementName(9), L"");

  EXPECT_EQ(owner.CreateElementProperties(5, 3), 3);
  // Elements are named by element name plus number, counted from 0, and the number is also their
  // index. Their type comes from the group's element class: WORD gives VT_UI2.
  for (std::uint16_t n = 0; n < 3; ++n) {
    IQRBProperty* element = owner.GetProperty((L"CH" + std::to_wstring(n)).c_str(), false);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetIndex(), n);
    EXPECT_EQ(element->GetGroup(), 5);
    EXPECT_EQ(element->GetDescription().GetType()->GetTypeCode(), VT_UI2);
  }
  // An empty name asks for a numbered one: three elements exist, so the next is CH3. A given name,
  // as in the call further down, is used without a number but still takes the next index.
  IQRBProperty* added = owner.AddElementProperty(5, L"");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetDescription().GetName(), L"CH3");
  EXPECT_EQ(added->GetIndex(), 3);
  EXPECT_EQ(owner.AddElementProperty(5, L"Named")->GetIndex(), 4);
  EXPECT_TRUE(owner.Has(L"NAMED"));

  // Plain groups take their members from definitions, so the element calls refuse them, each with
  // its own failure value: null, -1 and false.
  EXPECT_EQ(owner.AddElementProperty(2, L""), nullptr);
  EXPECT_EQ(owner.CreateElementProperties(2, 3), -1);
  EXPECT_FALSE(owner.RemoveElementProperty(2, L"P"));
  EXPECT_TRUE(owner.Has(L"P"));
  EXPECT_TRUE(owner.RemoveElementProperty(5, L"CH1"));
  EXPECT_FALSE(owner.Has(L"CH1"));

  // making the group anew replaces its elements
  EXPECT_EQ(owner.CreateElementProperties(5, 1), 1);
  EXPECT_EQ(owner.CountProperties(L"LIST"), 1u);
  // an element change rebuilds the set, which keeps the element group
  owner.SetPropertyUInt16(L"CH0", 77);
  EXPECT_EQ(owner.Value(L"CH0"), 77u);
}

// ---- scripts ---------------------------------------------------------------------------------

TEST(XMLDefined, ScriptsRunThroughTheOwnerOrElseTheEvaluatorOnTheOwner) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddClass(provider, L"A",
           {MakeGroup(2, L"G", 0,
                      {{L"SCRIPTED", L"BYTE", 100, L"", 0, 0, L"", 0, 0, nullptr, L"init()",
                        L"before()", L"after()"},
                       {L"PLAIN", L"BYTE", 101}})});
  RecordingEvaluator evaluator;
  XMLOwner owner(&provider);
  owner.SetClassDefName(L"A");
  // Building the set runs the init script, so one call is recorded before any value is set. PLAIN
  // has none and adds nothing. The kinds seen here are 4 for init, 1 for before and 2 for after a
  // change.
  ASSERT_EQ(owner.scriptCalls.size(), 1u);
  EXPECT_EQ(owner.scriptCalls[0].kind, 4);
  EXPECT_EQ(owner.scriptCalls[0].script, L"init()");
  EXPECT_TRUE(evaluator.scripts.empty());

  // a property with scripts has an access of its own; the others share one
  IQRBProperty* scripted = owner.GetProperty(L"SCRIPTED", false);
  IQRBProperty* plain = owner.GetProperty(L"PLAIN", false);
  EXPECT_TRUE(scripted->GetDescription().GetOwnership() & PDESC_OWNS_ACCESS);
  EXPECT_FALSE(plain->GetDescription().GetOwnership() & PDESC_OWNS_ACCESS);

  // From here the owner still records each script but reports it as not run, which sends it on to
  // the evaluator.
  owner.runsScripts = false;
  owner.scriptCalls.clear();
  owner.SetPropertyUInt8(L"SCRIPTED", 3);
  ASSERT_EQ(owner.scriptCalls.size(), 2u);
  EXPECT_EQ(owner.scriptCalls[0].kind, 1);
  EXPECT_EQ(owner.scriptCalls[0].script, L"before()");
  EXPECT_EQ(owner.scriptCalls[1].kind, 2);
  EXPECT_EQ(owner.scriptCalls[1].script, L"after()");
  EXPECT_EQ(evaluator.scripts, (std::vector<std::wstring>{L"before()", L"after()"}));
  EXPECT_EQ(evaluator.contexts[0], static_cast<IBlockObject*>(&owner));

  // a plain property runs no script, but its change still rebuilds the set
  const int reloads = owner.reloads;
  owner.SetPropertyUInt8(L"PLAIN", 1);
  EXPECT_EQ(owner.scriptCalls.size(), 2u);
  EXPECT_EQ(owner.reloads, reloads + 1);
}

/*
 * Checks the tables that tie data type names to an ID schema, a filter and a kind, together with
 * the text getters and the ID generator those schemas use. Registration fills the class broker,
 * and the tests then look definitions up by name and compare pointers with the shared schema and
 * filter objects. The remaining tests call the getters and the generator directly and need no
 * registration. A definition is reached through the broker's base type, so its real kind shows in
 * which dynamic_cast succeeds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QRBData/ItemIDBits.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/VarStringDef.h"
#include "support/FilterFakes.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectFilters.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using namespace QrbTest;

namespace {

// The framework is a member, so it exists before the constructor body registers the types and goes
// away after the last lookup.
struct TTypesScope {
  QrbTest::TFrameworkScope framework;
  TTypesScope() { RegisterMPDataTypes(); }
  TBaseQRBDataTypeDef* Find(const wchar_t* name) { return GetQRBClassBroker()->FindTypeDef(name); }
};

TEST(IDTypes, EveryDataTypeIsRegisteredOnceAndFoundWithoutRegardToCase) {
  TTypesScope s;
  // The count is exact, so adding or removing a data type has to change this number too.
  EXPECT_EQ(GetMPDataTypeCount(), 245u);
  ASSERT_NE(s.Find(L"MP5_LOGICID"), nullptr);
  EXPECT_NE(s.Find(L"MP5_ENCFCTN"), nullptr) << "the entry of an encoder function set";
  EXPECT_EQ(s.Find(L"mp5_logicid"), s.Find(L"MP5_LOGICID"));
  EXPECT_EQ(s.Find(L"MP5_CHSNAPNR"), s.Find(L"MP5_ChSnapNr"));
  EXPECT_EQ(s.Find(L"MP5_NOT_A_TYPE"), nullptr);
  // A second registration keeps the first definitions.
  TBaseQRBDataTypeDef* first = s.Find(L"MP5_FADERCHS_ALL");
  RegisterMPDataTypes();
  EXPECT_EQ(s.Find(L"MP5_FADERCHS_ALL"), first);
}

TEST(IDTypes, DataTypesCarryTheirSchemaFilterAndKind) {
  TTypesScope s;
  TMPObjectFilters& f = MPObjectFilters();
  // Several rows share a filter or a schema, so both pointers are compared. The wizard row shows
  // an offset: the name carries 5 and the filter sits at index 4, since names count from one and
  // the array from zero.
  struct {
    const wchar_t* name;
    TObjectIDSchema* schema;
    TObjectIDFilter* filter;
    bool bits;
  } cases[] = {
      {L"MP5_FADERSELECT", &IDSchemePFaderSelect, &f.faderSelect, false},
      {L"MP5_FADER", &IDSchemePFader, &f.faderSelect, false},
      {L"MP5_DEVICES_DRAFT", &IDSchemeDevice, &f.devicesCloneDraft, false},
      {L"MP5_DSP_MENU_FP", &IDSchemeDSPMENU, &f.dspMenuFP, false},
      {L"MP5_TFT_VIEW_WIZ_FADER", &IDSchemeTFTView, &f.wizFader, false},
      {L"MP_WIZ_MULTIIO_5_PARTTYPE", &IDSchemeWizardPartTypes, &f.wizMultiIO[4], false},
      {L"MP5_MENU_DAPB_ITEMS", &IDSchemeDSPMenuDAPB, GetNoFilter(), false},
      {L"MP5_CATEGORY", &IDSchemeCategory, GetNoFilter(), false},
      {L"MP5_AUTHBITS", &IDSchemeAuthGroup, GetNoFilter(), true},
      {L"MP5_MIXERBITS", &IDSchemeMixer, &f.deviceObj, true},
  };
  for (const auto& c : cases) {
    auto* def = dynamic_cast<IQRBItemIDDef*>(s.Find(c.name));
    ASSERT_NE(def, nullptr) << c.name;
    EXPECT_EQ(def->GetSchema(), c.schema) << c.name;
    EXPECT_EQ(def->GetFilter(), c.filter) << c.name;
    // Tests both directions: a type marked bits must be the bits definition, and the others must
    // not be.
    EXPECT_EQ(dynamic_cast<TQRBItemIDBitsDef*>(s.Find(c.name)) != nullptr, c.bits) << c.name;
  }
  auto* font = dynamic_cast<TQRBItemIDDef*>(s.Find(L"MP5_FONT"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::wstring(font->GetPropertyNames()), L"__fontoptions,Flags");
  EXPECT_EQ(dynamic_cast<TQRBItemIDDef*>(s.Find(L"MP5_AMX_GROUP"))->GetOptions(), 1u);
  EXPECT_NE(dynamic_cast<TItemIDProviderDef*>(s.Find(L"MP5_TFT_CONTAINER_IDPROVIDER")), nullptr);
  auto* string255 = dynamic_cast<TQRBVarStringDef*>(s.Find(L"VARSTRING255"));
  ASSERT_NE(string255, nullptr);
  // The limit differs from the number in the type's name, so it cannot be derived from the name.
  EXPECT_EQ(string255->MaxLength, 127);
  auto* pot = dynamic_cast<TQRBPotIDDef*>(s.Find(L"MP5_SOFTPOT"));
  ASSERT_NE(pot, nullptr);
  // Pot types form a bit mask: bits 0 and 6 give 1 + 64 = 65.
  EXPECT_EQ(pot->GetPotTypes(), (1u << 0) | (1u << 6));
  auto* native = dynamic_cast<TQRBNativeTypeDef*>(s.Find(L"MP5_PPM_SCALE_LIMIT"));
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->GetLowest(), 0xE2u);
}

TEST(IDTypes, SchemasKeepRangeNoneAndInvalidValue) {
  EXPECT_EQ(IDSchemeDevice.lowestID, 64u);
  EXPECT_EQ(IDSchemeDevice.highestID, 126u);
  // The none value 0 and the reset value 127 both lie outside the range 64 to 126, so neither can
  // collide with a real device ID.
  EXPECT_EQ(IDSchemeDevice.noneID, 0u);
  EXPECT_EQ(IDSchemeDevice.resetID, 127u);
  EXPECT_EQ(IDSchemeDevice.textGetter->GetText(0, nullptr, nullptr), L"(None)");
  EXPECT_EQ(IDSchemeDevice.key, 9);
  EXPECT_EQ(IDSchemePFaderSelect.key, IDSchemePFader.key);
  EXPECT_EQ(IDSchemeSubscriber.type, 5);
  EXPECT_EQ(IDSchemeSubscriber.generator, static_cast<IItemIDGenerator*>(&SubscriberIDGen));
}

TEST(IDTypes, TextGettersOfSpecialValues) {
  // GetText gives a fallback text even for a value the getter does not claim. Value 100 yields
  // "(Control)" just like 255, and HasText alone tells them apart.
  struct {
    TGetObjectIDText* getter;
    std::uint32_t value;
    const wchar_t* text;
    bool claimed;
  } cases[] = {
      {&PFaderText, 252, L"(None)", true},
      {&PFaderText, 253, L"(Swap Value)", true},
      {&PFaderText, 254, L"(not yet set)", true},
      {&PFaderText, 255, L"(Control)", true},
      {&PFaderText, 100, L"(Control)", false},
      {&MixerText, 250, L"(Self)", true},
      {&MixerText, 3, L"(None)", false},
      {&TFTIntentionText, 0, L"Fader View", true},
      {&TFTIntentionText, 2, L"(Unknown View Intention)", false},
      {&TFTViewTypeText, 255, L"Central View", true},
      {&TFTContainerText, 0xFFFEFFFE, L"(Self)", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.getter->GetText(c.value, nullptr, nullptr), c.text) << c.value;
    EXPECT_EQ(c.getter->HasText(c.value, nullptr, nullptr), c.claimed) << c.value;
  }
}

TEST(IDTypes, ViewTextNamesTheDefaultViewOfKeysWithAViewFunction) {
  QrbTest::TFrameworkScope framework;
  TFakeKey key(nullptr, 1);
  // The key's function decides the text of the same value 0: 0xA001 counts as a view function,
  // 0x1234 does not.
  key.function = 0xA001;
  EXPECT_EQ(ViewText.GetText(0, nullptr, &key), L"(Default)");
  key.function = 0x1234;
  EXPECT_EQ(ViewText.GetText(0, nullptr, &key), L"(None)");
}

TEST(IDTypes, SubscriberIDsFollowTheHighestOrFillTheFirstGap) {
  QrbTest::TFrameworkScope framework;
  TMPProject project(nullptr, 2, nullptr);
  TMPObject owner(&project, 1, 0, 0);
  owner.ResolveProject();
  // Declared after the project, so the providers are destroyed before the project whose register
  // they were given.
  std::vector<std::unique_ptr<TItemIDProvider>> used;
  auto use = [&](std::uint32_t id) {
    used.push_back(std::make_unique<TItemIDProvider>(id, project.AsIR(), &IDSchemeSubscriber));
  };
  bool valid = false;
  EXPECT_EQ(SubscriberIDGen.Generate(&owner, valid), 1u);
  EXPECT_TRUE(valid);
  for (std::uint32_t id : {1u, 2u, 250u}) use(id);
  // The flag is preset to the opposite of the expected answer, so a generator that leaves it
  // untouched fails the test.
  valid = false;
  // With 1, 2 and 250 taken the highest ID cannot be followed, so the first gap, 3, is the answer.
  EXPECT_EQ(SubscriberIDGen.Generate(&owner, valid), 3u);
  EXPECT_TRUE(valid);
  for (std::uint32_t id = 3; id < 250; ++id) use(id);
  valid = true;
  // Now 1 to 250 are all taken. The generator still returns a number, 251, so a caller has to look
  // at the flag and not at the ID.
  EXPECT_EQ(SubscriberIDGen.Generate(&owner, valid), 251u);
  EXPECT_FALSE(valid);
  EXPECT_EQ(SubscriberIDGen.Generate(nullptr, valid), IDSchemeSubscriber.noneID);
}

}  // namespace

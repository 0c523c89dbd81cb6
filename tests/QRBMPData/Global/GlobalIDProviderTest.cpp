// The project's item IDs that no object provides: the built-in "none" and fixed values, and the
// entries of the sample database's value lists, kept in step with the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Global/GlobalIDProvider.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace {

// The access groups' ID type: its list "ACCESS_GROUPS" holds 0, 1 and 2 in the sample.
constexpr std::uint32_t kAccessGroupKey = 21;

// Sets up what a TMPProject needs in these tests: the framework, the registered types and a
// database known to the model. Construct it before the project, as the tests do, so that the
// project is destroyed first, while types and database are still there.
struct GlobalScope {
  GlobalScope() {
    RegisterMPTypes();
    // The sample as the build imported it: its compiled-in image.
    EXPECT_TRUE(db->InitInternal());
    // The model gets a plain pointer to the database that db holds, which is why the destructor
    // has to take it back before db goes.
    SetModelHWInfoDB(db.Get());
  }
  ~GlobalScope() {
    // This body runs before the members are destroyed, so the model lets go of the database while
    // it still exists.
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  // Members are built in declaration order and destroyed in reverse: the framework is there before
  // the database and outlives it.
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
};

// Asks the project, not the collection, so the answer covers the whole lookup path by type name. A
// null result means that no provider has this ID, which several tests expect.
Bo_ns::IItemIDProvider* Provided(TMPProject& project, const wchar_t* type, std::uint32_t id) {
  return project.AsIR()->FindProviderByTypeName(type, &id);
}

// The cast reaches LoadProviders, GetProviders and ReloadAll on the concrete class; it gives null
// if the project holds another kind of collection, so each test asserts the result first.
TGlobalIDProvider* Collection(TMPProject& project) {
  return dynamic_cast<TGlobalIDProvider*>(project.GetIDProviderCollection());
}

TEST(GlobalIDProvider, TheBuiltInValuesAreProvidedAndTheStaticLookupFollowsItsTable) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalIDProvider* collection = Collection(project);
  ASSERT_NE(collection, nullptr);
  // A child of the project under block ID 0, so that the project's hardware-information update
  // reaches it.
  EXPECT_EQ(collection->GetID(), 0u);
  // The casts bring both sides to the same base class, so that the comparison is between addresses
  // of the same subobject.
  EXPECT_EQ(collection->GetParent(), static_cast<Bo_ns::IBlockObject*>(&project));
  Bo_ns::TBoPtrQueue* children = project.GetChildList();
  ASSERT_NE(children, nullptr);
  EXPECT_NE(
      std::find(children->begin(), children->end(), static_cast<Bo_ns::IBlockObject*>(collection)),
      children->end());
  // One expected answer of GetStaticProvider: for the ID type, the provider's own ID and its
  // schema, compared by address.
  struct Row {
    std::uint32_t idType, id;
    Bo_ns::TObjectIDSchema* schema;
  };
  // The rows for 4711, 0 and 110 expect ID 0 and IDSchemeNONE: a type without a value of its own
  // still gets a provider, not null. Types 25 and 15 share the talk member schema.
  const Row rows[] = {
      {97, 252, &IDSchemePFader},       {90, 255, &IDSchemeMixer},     {115, 0, &IDSchemeLocation},
      {25, 0, &IDSchemeTalkMember},     {15, 0, &IDSchemeTalkMember},  {4711, 0, &IDSchemeNONE},
      {139, 0, &IDSchemeCategory},      {27, 0, &IDSchemeTFTViewType}, {30, 0, &IDSchemeTFTView},
      {122, 65535, &IDSchemeFixedProc}, {0, 0, &IDSchemeNONE},         {110, 0, &IDSchemeNONE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.idType);
    // The lookup takes the ID type alone, so it gives one provider for each type; the mixer's
    // other fixed value, 250, is asked of the project further down.
    Bo_ns::IItemIDProvider* provider = collection->GetStaticProvider(row.idType);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetID(), row.id);
    EXPECT_EQ(provider->GetSchema(), row.schema);
  }
  // Fixed values that no object of the project provides.
  for (std::uint32_t id : {250u, 255u})
    EXPECT_NE(project.AsIR()->FindProvider(&IDSchemeMixer, nullptr, &id), nullptr) << id;
  for (std::uint32_t id : {252u, 254u, 255u})
    EXPECT_NE(project.AsIR()->FindProvider(&IDSchemePFader, nullptr, &id), nullptr) << id;
  // Choice lists put the mixer 250 and the device's own container first.
  struct Position {
    Bo_ns::TObjectIDSchema* schema;
    std::uint32_t id;
    // The expected sort key. It is negative, so that sorting in ascending order puts these entries
    // before those with keys from zero up.
    int listPosition;
  };
  // Mixer 250 has -2 and mixer 255 has -1, so 250 comes first although both precede the ordinary
  // entries. The container rows work the same way: ID 0 comes before 0xFFFEFFFE.
  const Position positions[] = {{&IDSchemeMixer, 250, -2},
                                {&IDSchemeMixer, 255, -1},
                                {&IDSchemeDeviceTFTContainer, 0, -2},
                                {&IDSchemeDeviceTFTContainer, 0xFFFEFFFE, -1},
                                {&IDSchemeIntensionTFTContainerType, 1, -1}};
  for (const Position& row : positions) {
    Bo_ns::IItemIDProvider* provider = project.AsIR()->FindProvider(row.schema, nullptr, &row.id);
    ASSERT_NE(provider, nullptr) << row.id;
    EXPECT_EQ(provider->GetSortKey(), row.listPosition) << row.id;
  }
}

// The providers of the type's schema, by ID.
std::map<std::uint32_t, Bo_ns::IItemIDProvider*> ProvidersOf(TMPProject& project,
                                                             const wchar_t* type) {
  // The broker knows types that are not item-ID types as well; for those, and for an unknown name,
  // the cast gives null.
  auto* definition =
      dynamic_cast<Bo_ns::IQRBItemIDDef*>(Bo_ns::FindQRBClassBroker()->FindTypeDef(type));
  // An ASSERT cannot be used in a function that returns a value, so the failure is noted here and
  // the empty map is returned below.
  EXPECT_NE(definition, nullptr) << Platform::ToUtf8(type);
  std::map<std::uint32_t, Bo_ns::IItemIDProvider*> providers;
  if (!definition) return providers;
  Bo_ns::TObjectsList list;
  // The list is made by schema and may span several types, while the lookup in the loop goes by
  // type name. An ID that the type does not provide would therefore be stored with a null pointer.
  project.AsIR()->ListProviders(definition->GetSchema(), list);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const auto id = static_cast<std::uint32_t>(list.GetItemConst(i).GetValue());
    providers[id] = Provided(project, type, id);
  }
  return providers;
}

// Compares the vector with the database's terms one by one, then takes a snapshot of the providers
// of six types and checks that a reload leaves the same objects in place.
TEST(GlobalIDProvider, EveryTermOfAValueListIsProvidedWithItsTextAndReloadingChangesNothing) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalIDProvider* collection = Collection(project);
  ASSERT_NE(collection, nullptr);
  Bo_ns::TObjectsList terms;
  scope.db->ListKeyTerms(L"ACCESS_GROUPS", terms, nullptr);
  ASSERT_EQ(terms.Count(), 3u);
  TMPObjectVec* vector = collection->GetProviders(kAccessGroupKey);
  ASSERT_NE(vector, nullptr);
  // The sizes must agree before the loop, which uses one index for both the terms and the vector.
  ASSERT_EQ(vector->Size(), terms.Count());
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    const auto id = static_cast<std::uint32_t>(terms.GetItemConst(i).GetValue());
    EXPECT_NE(Provided(project, L"MP5_ACCESS_GROUP", id), nullptr) << id;
    // In list order, labelled with the database's text of the term.
    auto* provider = dynamic_cast<TMPIDProvider*>(vector->GetByIndex(i));
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetID(), id);
    // The term's caption is resolved through the database's GetText, so the label is compared with
    // the resolved text and not with the raw caption.
    EXPECT_EQ(provider->GetLabel()->GetText(),
              scope.db->GetText(terms.GetItemConst(i).GetCaption()));
  }
  EXPECT_EQ(dynamic_cast<TMPIDProvider*>(vector->GetByIndex(0))->GetLabel()->GetText(),
            L"Everyone");
  // The sample's list ends at 2, so 3 is the first ID without a provider.
  EXPECT_EQ(Provided(project, L"MP5_ACCESS_GROUP", 3), nullptr);

  // Lists of every kind: key types, wizard part types, key functions, a list two types share.
  const wchar_t* types[] = {L"MP5_ACCESS_GROUP", L"QRB_HW_KEYTYPE", L"MP_WIZ_ALL_PARTTYPES",
                            L"MP5_KEY_FUNCTION", L"MP5_BUS_FORMAT", L"MP5_TFT_VIEWGROUP_PREVIEW"};
  // Holds one map for each entry of types, in the same order; the loop after the reload pairs them
  // by index.
  std::vector<std::map<std::uint32_t, Bo_ns::IItemIDProvider*>> before;
  for (const wchar_t* type : types) {
    before.push_back(ProvidersOf(project, type));
    EXPECT_FALSE(before.back().empty()) << Platform::ToUtf8(type);
  }
  std::uint32_t preview = 255;
  Bo_ns::IItemIDProvider* any =
      project.AsIR()->FindProviderByTypeName(L"MP5_TFT_VIEWGROUP_PREVIEW", &preview);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->GetSortKey(), -1) << "the preview of any group comes first";
  // A reload takes the database's present text again.
  auto* everyone = dynamic_cast<TMPIDProvider*>(vector->GetByIndex(0));
  // The wrong text makes the reload visible: without it the label would read "Everyone" whether or
  // not ReloadAll had set it.
  everyone->SetLabel(L"Stale text");
  collection->ReloadAll();
  EXPECT_EQ(everyone->GetLabel()->GetText(), L"Everyone");
  // The maps hold pointers, so equality asks for the same IDs and the same provider objects. A
  // reload that deleted and rebuilt the providers would leave stale pointers with their holders.
  for (std::size_t i = 0; i < std::size(types); ++i)
    EXPECT_EQ(ProvidersOf(project, types[i]), before[i]) << Platform::ToUtf8(types[i]);
  EXPECT_EQ(vector->Size(), 3u);
}

TEST(GlobalIDProvider, LoadingAListKeepsItsProvidersDropsTheLostOnesAndNeverDoublesAValue) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalIDProvider* collection = Collection(project);
  ASSERT_NE(collection, nullptr);
  // Taken before the load, to show afterwards that entry 1 is still served by the same object.
  Bo_ns::IItemIDProvider* kept = Provided(project, L"MP5_ACCESS_GROUP", 1);
  Bo_ns::TObjectsList shorter;
  shorter.Add(Bo_ns::TListObject(0, L"Everyone"));
  shorter.Add(Bo_ns::TListObject(1, L"Operators"));
  // A list that is passed in stands in for the database's own. It has 0 and 1 but lacks 2, so the
  // provider of 2 goes and two remain.
  collection->LoadProviders(L"ACCESS_GROUPS", L"MP5_ACCESS_GROUP", &shorter);
  EXPECT_EQ(Provided(project, L"MP5_ACCESS_GROUP", 1), kept);
  EXPECT_EQ(Provided(project, L"MP5_ACCESS_GROUP", 2), nullptr);
  EXPECT_EQ(collection->GetProviders(kAccessGroupKey)->Size(), 2u);
  // Back from the database: the lost entry comes back with a provider of its own.
  collection->LoadProviders(L"ACCESS_GROUPS", L"MP5_ACCESS_GROUP", nullptr);
  EXPECT_NE(Provided(project, L"MP5_ACCESS_GROUP", 2), nullptr);
  EXPECT_EQ(collection->GetProviders(kAccessGroupKey)->Size(), 3u);

  // A value that a built-in provider gives gets no second provider; an unknown type loads
  // nothing.
  Bo_ns::TObjectsList mixers;
  // Mixer 255 is one of the built-in values checked in the first test.
  mixers.Add(Bo_ns::TListObject(255, L"none"));
  collection->LoadProviders(L"MIXERS", L"MP5_MIXER", &mixers);
  TMPObjectVec* vector = collection->GetProviders(static_cast<std::uint32_t>(IDSchemeMixer.key));
  // The vector exists but stays empty: the load prepared a place for the type and then found its
  // single value already provided.
  ASSERT_NE(vector, nullptr);
  EXPECT_EQ(vector->Size(), 0u);
  collection->LoadProviders(L"ACCESS_GROUPS", L"NO_SUCH_TYPE", nullptr);
  collection->LoadProviders(L"ACCESS_GROUPS", L"VARSTRING255", nullptr);  // no item-ID type
  EXPECT_EQ(collection->GetProviders(kAccessGroupKey)->Size(), 3u);
}

// Follows one access group list through four loads and checks the order and the identity of the
// providers after them.
TEST(GlobalIDProvider, AProviderThatStaysKeepsItsPlaceAndAnEmptyListDeletesAll) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalIDProvider* collection = Collection(project);
  ASSERT_NE(collection, nullptr);
  // Builds a list in exactly the given order, repeats included, so that sorting and removal of
  // duplicates are left to LoadProviders.
  auto list = [](std::initializer_list<std::uint32_t> ids) {
    Bo_ns::TObjectsList entries;
    for (std::uint32_t id : ids) entries.Add(Bo_ns::TListObject(id, L"Group"));
    return entries;
  };
  // Reads the IDs in vector order at the time of the call. A missing vector gives an empty result,
  // just like a vector without entries.
  auto order = [&] {
    std::vector<std::uint32_t> ids;
    TMPObjectVec* vector = collection->GetProviders(kAccessGroupKey);
    for (std::uint32_t i = 0; vector && i < vector->Size(); ++i)
      ids.push_back(vector->GetByIndex(i)->GetID());
    return ids;
  };
  // The list is out of order on purpose: 5, 2, 7 must come out as 2, 5, 7, since the vector is
  // ordered by ID.
  Bo_ns::TObjectsList first = list({5, 2, 7});
  collection->LoadProviders(L"ACCESS_GROUPS", L"MP5_ACCESS_GROUP", &first);
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 5, 7}));
  IMPObject* seven = collection->GetProviders(kAccessGroupKey)->GetByID(7);
  // Loading the same list again makes nothing new.
  collection->LoadProviders(L"ACCESS_GROUPS", L"MP5_ACCESS_GROUP", &first);
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 5, 7}));
  EXPECT_EQ(collection->GetProviders(kAccessGroupKey)->GetByID(7), seven);
  // Against 2, 5, 7 this list drops 5, adds 9 and names 2 twice. The result is 2, 7, 9, with the
  // repeated 2 counted once and 7 still the same object.
  Bo_ns::TObjectsList second = list({9, 7, 2, 2});
  collection->LoadProviders(L"ACCESS_GROUPS", L"MP5_ACCESS_GROUP", &second);
  EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 7, 9}));
  EXPECT_EQ(collection->GetProviders(kAccessGroupKey)->GetByID(7), seven);
  // An empty list is not the same as a null one: null reads the database, while this says that
  // there are no entries and removes them all.
  Bo_ns::TObjectsList none;
  collection->LoadProviders(L"ACCESS_GROUPS", L"MP5_ACCESS_GROUP", &none);
  EXPECT_TRUE(order().empty());
  EXPECT_EQ(Provided(project, L"MP5_ACCESS_GROUP", 2), nullptr);
}

TEST(GlobalIDProvider, TypesOfOneIDTypeShareAVectorAndNumberZeroKeysByTheListKey) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalIDProvider* collection = Collection(project);
  ASSERT_NE(collection, nullptr);
  // The bus and the level-detect formats are both of the audio format's ID type.
  const auto formats = static_cast<std::uint32_t>(IDSchemeAudioFormat.key);
  // The vector is there before the test loads anything, and the pointer must stay valid through
  // both loads.
  TMPObjectVec* shared = collection->GetProviders(formats);
  ASSERT_NE(shared, nullptr);
  Bo_ns::TObjectsList bus;
  bus.Add(Bo_ns::TListObject(1, L"Mono"));
  bus.Add(Bo_ns::TListObject(2, L"Stereo"));
  collection->LoadProviders(L"AudioFormats", L"MP5_BUS_FORMAT", &bus);
  IMPObject* stereo = shared->GetByID(2);
  ASSERT_NE(stereo, nullptr);
  Bo_ns::TObjectsList level;
  level.Add(Bo_ns::TListObject(2, L"Stereo"));
  level.Add(Bo_ns::TListObject(4, L"Surround"));
  // The second list replaces the first although it comes from another type: 1 goes, 2 keeps its
  // object and 4 is added, which leaves two.
  collection->LoadProviders(L"AudioFormats", L"MP5_LV_FORMAT", &level);
  EXPECT_EQ(collection->GetProviders(formats), shared);
  EXPECT_EQ(shared->Size(), 2u);
  EXPECT_EQ(shared->GetByID(2), stereo);
  EXPECT_EQ(shared->GetByID(1), nullptr);
  // Only the level-detect list named 4, yet the bus format provides it, since both types look in
  // the same vector.
  EXPECT_NE(Provided(project, L"MP5_BUS_FORMAT", 4), nullptr);

  // Two types of a schema without an ID-type number, loaded from one list key.
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  // The check keeps a name from being registered a second time when the broker already has it.
  for (const wchar_t* name : {L"TEST_PLAIN_BYTES_A", L"TEST_PLAIN_BYTES_B"})
    if (!broker->FindTypeDef(name))
      broker->RegisterTypeDef(
          name, new Bo_ns::TQRBItemIDDef(&IDSchemeBYTE, Bo_ns::GetNoFilter(), 0, nullptr, nullptr));
  const std::uint32_t hashed = scope.db->GetStringHash(L"TestPlainBytes");
  // No vector may exist under the hash yet, or the later checks would not show that the load made
  // it.
  ASSERT_EQ(collection->GetProviders(hashed), nullptr);
  Bo_ns::TObjectsList a;
  a.Add(Bo_ns::TListObject(7, L"Seven"));
  a.Add(Bo_ns::TListObject(8, L"Eight"));
  collection->LoadProviders(L"TestPlainBytes", L"TEST_PLAIN_BYTES_A", &a);
  TMPObjectVec* plain = collection->GetProviders(hashed);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Size(), 2u);
  // With zero as the key, all types without a number would end up in one vector; the hash of the
  // list key is used in its place.
  EXPECT_EQ(collection->GetProviders(0), nullptr);
  Bo_ns::TObjectsList b;
  b.Add(Bo_ns::TListObject(8, L"Eight"));
  // Another type and another spelling reach the same vector, so this list replaces the first one's
  // entries: 7 goes, 8 stays and the size falls from 2 to 1.
  collection->LoadProviders(L"$testplainbytes", L"TEST_PLAIN_BYTES_B", &b);
  EXPECT_EQ(collection->GetProviders(hashed), plain) << "the hash ignores '$' and case";
  EXPECT_EQ(plain->Size(), 1u);
}

}  // namespace

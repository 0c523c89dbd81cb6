// The project's item IDs that no object provides: the built-in "none" and fixed values, and the
// entries of the sample database's value lists, kept in step with the lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Global/GlobalIDProvider.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace {

// The access groups' ID type: its list "ACCESS_GROUPS" holds 0, 1 and 2 in the sample.
constexpr std::uint32_t kAccessGroupKey = 21;

struct GlobalScope {
  GlobalScope() {
    RegisterMPTypes();
    std::filesystem::create_directory_symlink(QRB_HWDB_DIR, db.Folder() / "xml");
    EXPECT_TRUE(db->InitXML());
    SetModelHWInfoDB(db.Get());
  }
  ~GlobalScope() {
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
};

Bo_ns::IItemIDProvider* Provided(TMPProject& project, const wchar_t* type, std::uint32_t id) {
  return project.AsIR()->FindProviderByTypeName(type, &id);
}

TGlobalIDProvider* Collection(TMPProject& project) {
  return dynamic_cast<TGlobalIDProvider*>(project.GetIDProviderCollection());
}

TEST(GlobalIDProvider, TheBuiltInValuesAreProvidedAndTheStaticLookupFollowsItsTable) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalIDProvider* collection = Collection(project);
  ASSERT_NE(collection, nullptr);
  struct Row {
    std::uint32_t idType, id;
    Bo_ns::TObjectIDSchema* schema;
  };
  const Row rows[] = {
      {97, 252, &IDSchemePFader},  {90, 255, &IDSchemeMixer},    {115, 0, &IDSchemeLocation},
      {25, 0, &IDSchemeTalkMember}, {15, 0, &IDSchemeTalkMember}, {4711, 0, &IDSchemeNONE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.idType);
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
}

TEST(GlobalIDProvider, EveryTermOfAValueListIsProvidedAndReloadingChangesNothing) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalIDProvider* collection = Collection(project);
  ASSERT_NE(collection, nullptr);
  for (std::uint32_t id : {0u, 1u, 2u})
    EXPECT_NE(Provided(project, L"MP5_ACCESS_GROUP", id), nullptr) << id;
  EXPECT_EQ(Provided(project, L"MP5_ACCESS_GROUP", 3), nullptr);
  TMPObjectVec* vector = collection->GetProviders(kAccessGroupKey);
  ASSERT_NE(vector, nullptr);
  ASSERT_EQ(vector->Size(), 3u);
  Bo_ns::IItemIDProvider* first = Provided(project, L"MP5_ACCESS_GROUP", 1);
  collection->ReloadAll();
  EXPECT_EQ(vector->Size(), 3u);
  EXPECT_EQ(Provided(project, L"MP5_ACCESS_GROUP", 1), first);
}

TEST(GlobalIDProvider, LoadingAListKeepsItsProvidersDropsTheLostOnesAndNeverDoublesAValue) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalIDProvider* collection = Collection(project);
  ASSERT_NE(collection, nullptr);
  Bo_ns::IItemIDProvider* kept = Provided(project, L"MP5_ACCESS_GROUP", 1);
  Bo_ns::TObjectsList shorter;
  shorter.Add(Bo_ns::TListObject(0, L"Everyone"));
  shorter.Add(Bo_ns::TListObject(1, L"Operators"));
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
  mixers.Add(Bo_ns::TListObject(255, L"none"));
  collection->LoadProviders(L"MIXERS", L"MP5_MIXER", &mixers);
  TMPObjectVec* vector = collection->GetProviders(static_cast<std::uint32_t>(IDSchemeMixer.key));
  ASSERT_NE(vector, nullptr);
  EXPECT_EQ(vector->Size(), 0u);
  collection->LoadProviders(L"ACCESS_GROUPS", L"NO_SUCH_TYPE", nullptr);
}

}  // namespace

// Relations: terms added under a keyword, looked up by keyword and key ID, resolved as lists.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBData/ObjectsList.h"
#include "support/ValueBytes.h"

using namespace Hwinfo_ns;

namespace {
// Checks how relation terms are stored under a keyword and found again. AddTerms splits a
// comma-separated text and puts the namespace in front of each piece; the relation is then reached
// by the key ID of its keyword, or its terms are listed with their values resolved. This helper
// returns the stored texts in order, and nothing for a null relation, so a missing keyword shows
// up as a failed comparison and not as a crash.
std::vector<std::wstring> Terms(THWRelation* relation) {
  std::vector<std::wstring> terms;
  for (std::uint32_t i = 0; relation && i < relation->Terms.Size(); ++i)
    terms.push_back(relation->Terms.GetText(i));
  return terms;
}
}  // namespace

TEST(HWRelations, TermsAreSplitTrimmedAndQualified) {
  QrbTest::ScopedHWDB db;
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 5, L"x");
  THWRelations& relations = root->GetRelations();
  struct Case {
    const wchar_t* key;
    const wchar_t* nameSpace;
    const wchar_t* terms;
    std::vector<std::wstring> stored;
  };
  // In K1 the empty piece between two commas is kept and becomes "NS.". K3 loses the blank and '$'
  // in front and the blank at the end, but keeps the blank behind the '$'. A comma at the end adds
  // no term (K4), while one at the start adds an empty one (K5).
  const Case cases[] = {
      {L"K1", L"NS", L"A, $B,,C", {L"NS.A", L"NS.B", L"NS.", L"NS.C"}},
      {L"K2", L"N", L"$$X", {L"N.X"}},
      {L"K3", L"", L" $ X ", {L" X"}},
      {L"K4", L"", L"A,B,", {L"A", L"B"}},
      {L"K5", L"", L",A", {L"", L"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.key));
    relations.AddTerms(c.key, c.nameSpace, c.terms);
    EXPECT_EQ(Terms(relations.GetRelation(HWKeyID(c.key))), c.stored);
  }
  Bo_ns::TObjectsList messages;
  db->GetMessages(messages);
  // The empty piece of K1 causes no message, as its namespace makes the stored term non-empty.
  EXPECT_EQ(messages.Count(), 1u);  // the empty term of K5
}

TEST(HWRelations, LookUps) {
  QrbTest::ScopedHWDB db;
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 5, L"x");
  db->SelectDataSet(5);
  THWRelations& relations = root->GetRelations();
  relations.AddTerms(L"OPT", L"", L"A,B");
  // Adding to a known keyword appends, and duplicates stay: A, B and A make the three terms
  // counted below.
  relations.AddTerms(L"OPT", L"", L"A");
  relations.AddTerms(L"PAIR", L"", L"10~3,UNKNOWN");
  EXPECT_TRUE(relations.HasTerm(L"OPT", L"A"));
  EXPECT_TRUE(relations.HasTerm(L"Opt", L"b"));
  // Case does not matter in a keyword, but a '$' does.
  EXPECT_FALSE(relations.HasTerm(L"$OPT", L"A"));
  EXPECT_EQ(relations.GetFirstTerm(L"opt"), L"A");
  EXPECT_EQ(relations.GetFirstTerm(L"none"), L"");
  // Without a list the call just counts.
  EXPECT_EQ(relations.ListTerms(L"OPT", nullptr), 3);
  Bo_ns::TObjectsList list;
  EXPECT_EQ(relations.ListTerms(L"NONE", &list), 0);
  EXPECT_EQ(relations.ListTerms(HWKeyID(L"PAIR"), &list), 2);
  EXPECT_EQ(list.GetItemConst(0).GetValue(), 10);
  EXPECT_EQ(list.GetItemConst(0).GetSubValue(), 3);
  EXPECT_EQ(std::wstring(list.GetItemConst(0).GetCaption()), L"10~3");
  // A term that names no known define still gets an entry, with the undefined value.
  EXPECT_EQ(list.GetItemConst(1).GetValue(), 0x7FFFFFFA);
  EXPECT_EQ(list.GetItemConst(1).GetSubValue(), 0);
  THWRelation* relation = relations.GetRelation(HWKeyID(L"OPT"));
  EXPECT_EQ(relation->GetClassName(), L"Relations to OPT");
  std::int32_t number = 0;
  EXPECT_FALSE(relation->GetKeywordAsInteger(number));
  relations.AddKeyTerm(L"12", L"X");
  EXPECT_TRUE(relations.GetRelation(HWKeyID(L"12"))->GetKeywordAsInteger(number));
  EXPECT_EQ(number, 12);
  EXPECT_TRUE(db->HasKeyTerm(L"opt", L"b"));
  EXPECT_EQ(db->GetKeyTerm(L"OPT"), L"A");
}

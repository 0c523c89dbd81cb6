/*
 * Checks the text and list forms a property manager gives of its properties: joined names, a dump
 * with variant types, name(value) pairs and captions in an object list. Values go in through the
 * typed setters first, and names come out in upper case whatever the case of the description.
 */
#include <gtest/gtest.h>

#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyListing.h"
#include "support/PropertyTestModel.h"

using namespace Bo_ns;
using QrbTest::PropModel;
using QrbTest::SubObject;

namespace {
const Platform::Guid kListingSubClass =
    MakeClassID(0x44444444, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9});
}

TEST(PropertyListing, NamesDumpAndValues) {
  PropModel model;
  TQRBPropertyInfoTypesEx d[] = {{L"A", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain},
                                 {L"b", &ttypInt16, &tstorValue, &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 2, PROP_GROUP_FIXED_NAME);
  model.SetPropertyUInt8(L"A", 5);
  model.SetPropertyInt16(L"B", -2);
  // The names are appended to what the string already holds, so the prefix survives and the comma
  // stands between names alone.
  std::wstring names = L"x: ";
  model.GetPropertyNames(names);
  EXPECT_EQ(names, L"x: A, B");
  EXPECT_EQ(model.GetDumpText(), L"VT_UI1 A = 5\n;VT_I2 B = -2\n;");
  EXPECT_EQ(model.GetValuesText(), L"A(5)B(-2)");
  EXPECT_EQ(DumpProperties(&model, false), L"A(5)B(-2)");
  EXPECT_EQ(DumpProperties(nullptr, true), L"!!! INVALID property manager!!!");
  // Searching backwards from position 0 can match at the start only, so the hash digits that
  // follow are left uncompared.
  EXPECT_EQ(DumpProperties(&model, true).rfind(L"HashOrderd properties(2) all-hash(0x", 0), 0u);
}

TEST(PropertyListing, NestedManagersAreListedAfterTheirProperty) {
  SubObject sub;
  TQRBPropertyInfoTypesEx sd(L"X", &ttypInt16, &tstorValue, &taccReadWrite, &tpresPlain);
  sub.AddProperties(&sd, 1, PROP_GROUP_FIXED_NAME);
  PropModel model;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Sub", ttyp(&kListingSubClass, TQRBVarParam()), tstor(static_cast<IQRBClass*>(&sub)),
       &taccReadWrite, &tpresPlain},
      {L"After", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 2, PROP_GROUP_FIXED_NAME);
  TObjectsList list;
  list.Add(TListObject(0, L"kept"));
  model.ListProperties(list, true, L"P.");  // a prefix appends
  ASSERT_EQ(list.Count(), 4u);
  EXPECT_STREQ(list.GetItem(0).GetCaption(), L"kept");
  EXPECT_STREQ(list.GetItem(1).GetCaption(), L"P.SUB");
  EXPECT_STREQ(list.GetItem(2).GetCaption(), L"P.SUB.X");
  EXPECT_STREQ(list.GetItem(3).GetCaption(), L"P.AFTER");
  // An empty prefix replaces the list: the four entries go, and without nesting just Sub and After
  // are listed.
  model.ListProperties(list, false, L"");
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(FormatQualifiedPropertyName(nullptr, L"GAIN"), L"GAIN");
}

/*
 * Tests the behaviour that model objects and their vectors share. The first part follows GetConst
 * through its chain of sources, from the device's override down to the constants file and the
 * caller's default, using fakes that answer with recognisable numbers. The second part covers
 * names, IDs, property parents, copying, pasting, list filling and tagging. Tests that use a fake
 * hardware database install it through a global pointer and must take it out again before the
 * local database is destroyed. Vectors create their elements from a class ID, so the test model
 * has to be registered before anything is inserted.
 */
#include <gtest/gtest.h>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "support/FakeHWInfoDB.h"
#include "support/ModelFakes.h"
#include "support/TestModel.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
using namespace QrbTest;
using Hwinfo_ns::TConstValue;
using QrbTest::TTestModel;

namespace {

// Which sources of a named constant carry a value (each its own number), and the device's state.
struct ConstCase {
  // Shown when the case fails, to tell the rows apart.
  const char* what;
  bool overrideSet, resourceSet, partDefineSet, globalSet, dataSetSet, constsSet;
  std::int32_t fittingState;
  // A bit mask: 2 leaves out the override, 1 lets the fitter be asked although the device is not
  // fitted, and 3 does both.
  std::uint32_t flags;
  std::uint8_t deviceKind;
  // The numbers follow the order of the chain: 1 override, 2 unit resource, 3 part define, 4
  // global constant, 5 data set, 6 constants file, 7 the default. The value therefore names the
  // source that answered.
  std::int32_t expected;
};

// Adds no state of its own; it gives the parameterised test its name and its parameter type.
class GetConstChain : public ::testing::TestWithParam<ConstCase> {};

// The constants file is the process's own: a test that sets its lines gives back the text a
// fresh process reads, so that later tests do not find these keys.
struct ConstantsScope {
  ~ConstantsScope() { TConstants::Instance().SetLines(TConstants::GetBuiltInText()); }
};

TEST_P(GetConstChain, TakesTheFirstSourceThatAnswers) {
  const ConstCase& c = GetParam();
  // Declared first and so destroyed last, which restores the constants text after everything else
  // in the test is gone.
  ConstantsScope constants;
  QrbTest::TFrameworkScope scope;
  QrbTest::TFakeHWInfoDB database;
  SetModelHWInfoDB(&database);
  TFakeFitter fitter;
  TFakeDevice device(nullptr, 64);
  TFakeUnit unit(&device, 1);
  // The object sits directly below the device, not in a unit, so questions about a unit go to this
  // core unit.
  device.coreUnit = &unit;
  device.fitter = &fitter;
  device.kind = c.deviceKind;
  device.fittingState = c.fittingState;
  TTestModel object(&device, 3);

  // The sources are keyed in capitals while the question below is in mixed case, so GetConst has
  // to bring the name to capitals first.
  const std::wstring name = L"RESOURCE.X";
  if (c.overrideSet) device.overrides[name] = 1;
  if (c.resourceSet) fitter.resources[name] = TConstValue(2, Hwinfo_ns::CONST_STATE_RESOLVED);
  if (c.partDefineSet) database.partConsts[name] = TConstValue(3, Hwinfo_ns::CONST_STATE_RESOLVED);
  // Global constants are found by the hash of the name and count with the state SET, unlike the
  // other sources, which are given resolved values here.
  if (c.globalSet)
    fitter.globals[database.GetStringHash(name)] = TConstValue(4, Hwinfo_ns::CONST_STATE_SET);
  if (c.dataSetSet) database.defines[name] = TConstValue(5, Hwinfo_ns::CONST_STATE_RESOLVED);
  // The file's key is the part after the dot, X for RESOURCE.X. An empty list removes the built-in
  // lines, so that the default can be reached.
  TConstants::Instance().SetLines(c.constsSet ? std::vector<std::wstring>{L"[Default]", L"X=6"}
                                              : std::vector<std::wstring>{});

  EXPECT_EQ(object.GetConst(L"Resource.x", nullptr, 7, c.flags), c.expected) << c.what;
  if (c.resourceSet && c.expected == 2) {
    // The resource was asked for the core unit, whose ID is 1.
    EXPECT_EQ(fitter.lastUnitID, 1u);
  }
  // The database is a local variable, so the global pointer must not outlive it.
  SetModelHWInfoDB(nullptr);
}

// The first four rows set every source and vary flags and state. Flag 2 drops the override and
// gives 2; with state 0 the fitter drops out as well and the part define gives 3; flags 3 bring
// the fitter back and give 2. With another device kind, resource and part define are passed over,
// although both are set, and the global constant 4 answers. The remaining rows remove one source
// after another until the default 7 is left.
INSTANTIATE_TEST_SUITE_P(
    Sources, GetConstChain,
    ::testing::Values(
        ConstCase{"override first", true, true, true, true, true, true, 4, 0, DEVKIND_NET, 1},
        ConstCase{"flag 2 skips the override", true, true, true, true, true, true, 4, 2,
                  DEVKIND_NET, 2},
        ConstCase{"unfitted device skips the fitter", true, true, true, true, true, true, 0, 2,
                  DEVKIND_NET, 3},
        ConstCase{"flag 1 asks the fitter before the fitting", true, true, true, true, true, true,
                  0, 3, DEVKIND_NET, 2},
        ConstCase{"global constant", false, false, false, true, true, true, 4, 0, DEVKIND_NET, 4},
        ConstCase{"other device kinds skip the unit", false, true, true, true, true, true, 4, 0,
                  DEVKIND_OTHER, 4},
        ConstCase{"active data set", false, false, false, false, true, true, 4, 0, DEVKIND_NET, 5},
        ConstCase{"constants file", false, false, false, false, false, true, 4, 0, DEVKIND_NET, 6},
        ConstCase{"default", false, false, false, false, false, false, 4, 0, DEVKIND_NET, 7}));

TEST(GetConst, OutsideAnyDeviceAsksOnlyTheDataSetAndTheConstantsFile) {
  ConstantsScope constants;
  QrbTest::TFrameworkScope scope;
  QrbTest::TFakeHWInfoDB database;
  SetModelHWInfoDB(&database);
  // The suffix matters: a plain 0 is also a null pointer constant and would fit the class info
  // form of the constructor as well.
  TTestModel object(nullptr, 0u);
  TConstants::Instance().SetLines({L"[Default]", L"MAX=9", L"[12]", L"MAX=11"});
  // Without a device there is no hardware type, so section 12 is not considered and the default
  // section gives 9.
  EXPECT_EQ(object.GetConst(L"Q.MAX"), 9);
  EXPECT_EQ(object.GetConst(L"Q.NONE", nullptr, 3, 0), 3);
  database.defines[L"Q.MAX"] = TConstValue(5, Hwinfo_ns::CONST_STATE_RESOLVED);
  // The same name now has a resolved value in the data set, which comes before the constants file.
  EXPECT_EQ(object.GetConst(L"q.max"), 5);
  database.defines[L"Q.MAX"] = TConstValue(5, Hwinfo_ns::CONST_STATE_SET);
  EXPECT_EQ(object.GetConst(L"q.max"), 9) << "only a resolved data-set constant counts";
  SetModelHWInfoDB(nullptr);
}

TEST(GetConst, TheConstantsFileSectionOfTheDeviceHardwareTypeWins) {
  ConstantsScope constants;
  QrbTest::TFrameworkScope scope;
  TFakeDevice device(nullptr, 64);
  // This device kind skips the unit's sources, and no fitter or database is set up, so the
  // question reaches the constants file.
  device.kind = DEVKIND_OTHER;
  device.hwType = 12;
  TTestModel object(&device, 0u);
  TConstants::Instance().SetLines({L"[Default]", L"MAX=9", L"[12]", L"MAX=11"});
  EXPECT_EQ(object.GetConst(L"Q.MAX"), 11);
  // No section 13 exists, so the value falls back from 11 to the 9 of the default section.
  device.hwType = 13;
  EXPECT_EQ(object.GetConst(L"Q.MAX"), 9);
}

TEST(GetConst, ADeletedUnitIsNotAskedForResourcesButForItsPartDefine) {
  QrbTest::TFrameworkScope scope;
  QrbTest::TFakeHWInfoDB database;
  SetModelHWInfoDB(&database);
  TFakeFitter fitter;
  TFakeDevice device(nullptr, 64);
  TFakeUnit unit(&device, 1);
  // The device is fitted and the resource is resolved, so the unit's deletion is the only reason
  // left for not getting 2.
  unit.deleting = true;
  device.coreUnit = &unit;
  device.fitter = &fitter;
  device.fittingState = FITSTATE_FITTED;
  fitter.resources[L"R"] = TConstValue(2, Hwinfo_ns::CONST_STATE_RESOLVED);
  database.partConsts[L"R"] = TConstValue(3, Hwinfo_ns::CONST_STATE_RESOLVED);
  // This object lies inside the unit itself, and its unit is the one being deleted.
  TTestModel inUnit(&unit, 0u);
  EXPECT_EQ(inUnit.GetConst(L"r"), 3);
  SetModelHWInfoDB(nullptr);
}

TEST(ModelObject, NamesFallBackToTypeAndDisplayNumber) {
  QrbTest::TFrameworkScope scope;
  QrbTest::RegisterTestModel();
  TTestModel object(nullptr, 4);
  // Without a label the name is built from the type and the ID plus one, so ID 4 reads as 5.
  EXPECT_EQ(object.GetName(), L"(Model 5)");
  // Exactly 16 letters, the longest label that is kept whole; the next one has 19 and loses its
  // last three.
  EXPECT_TRUE(object.SetLabel(L"ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(object.GetName(), L"ABCDEFGHIJKLMNOP");
  object.SetLabel(L"ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(object.GetLabel()->GetText(), L"ABCDEFGHIJKLMNOP") << "the label keeps 16 characters";
  EXPECT_EQ(object.GetDescription(0), L"Model 5 ABCDEFGHIJKLMNOP");

  TMPObjectVec byID(&QrbTest::kTestModelID, nullptr, 1, L"E", 0x80);
  IMPObject* element = byID.InsertNewObject(-1);
  ASSERT_NE(element, nullptr);
  // The ID 0 separates the two ways of counting: shown plus one it would read 1, with option 0x80
  // it reads 0.
  element->AsBO()->SetID(0, 0);
  EXPECT_EQ(element->AsEO()->GetName(), L"(Model 0)")
      << "a vector with option 0x80 shows the ID itself";
}

TEST(ModelObject, TheClassFactoryFormTakesItsIDFromTheThirdParameter) {
  QrbTest::TFrameworkScope scope;
  // The ID is given as text in the third position; the first two parameters do not influence it.
  auto* numbered = new Bo_ns::TQRBClassInfo(
      &QrbTest::kTestModelID,
      Bo_ns::TQRBVarParam(Bo_ns::TQRBPropertyData(L"A"), Bo_ns::TQRBPropertyData(L""),
                          Bo_ns::TQRBPropertyData(L"42")));
  TTestModel object(nullptr, numbered);
  EXPECT_EQ(object.GetID(), 42u);
  auto* named = new Bo_ns::TQRBClassInfo(
      &QrbTest::kTestModelID,
      Bo_ns::TQRBVarParam(Bo_ns::TQRBPropertyData(L"A"), Bo_ns::TQRBPropertyData(L""),
                          Bo_ns::TQRBPropertyData(L"4x")));
  TTestModel other(nullptr, named);
  // The text must be a number as a whole: "4x" gives 0 and not the leading 4.
  EXPECT_EQ(other.GetID(), 0u);
}

// A model object's property parent is the table of its nearest parent that has one, never its
// own: a name that no table holds ends at the top instead of asking the object again forever.
TEST(ModelObject, ThePropertyParentIsTheNearestParentsTableNeverTheObjectsOwn) {
  QrbTest::TFrameworkScope scope;
  QrbTest::RegisterTestModel();
  TTestModel top(nullptr, 1);
  // The top object has no parent, so the chain of property tables ends here.
  EXPECT_EQ(top.GetParentManager(), nullptr);
  IMPObject* child = top.children.InsertNewObject(-1);
  ASSERT_NE(child, nullptr);
  auto* childTable = dynamic_cast<Bo_ns::IQRBPropertyManager*>(child);
  ASSERT_NE(childTable, nullptr);
  // The child sits in the vector called children, but its property parent is the object that owns
  // this vector.
  EXPECT_EQ(childTable->GetParentManager(), static_cast<Bo_ns::IQRBPropertyManager*>(&top));
  // The second argument lets the search go on to the parents. The unknown name must run out at the
  // top and return null.
  EXPECT_EQ(childTable->GetProperty(L"NoSuchName", true), nullptr);
}

TEST(ModelObject, CopyFromCopiesLabelValuesAndChildren) {
  QrbTest::TFrameworkScope scope;
  QrbTest::RegisterTestModel();
  TTestModel source(nullptr, 1);
  source.SetLabel(L"Source");
  source.value = 77;
  for (std::uint32_t id : {3u, 8u}) {
    IMPObject* child = source.children.InsertNewObject(-1);
    child->AsBO()->SetID(id, 0);
    child->AsEO()->SetLabel(id == 3 ? L"Three" : L"Eight");
  }
  // The target starts with another ID and without children, so everything checked below except the
  // ID has to come from the copy.
  TTestModel target(nullptr, 9);
  // The cast selects the overload for model objects.
  EXPECT_TRUE(target.CopyFrom(static_cast<IMPObject*>(&source), nullptr));
  EXPECT_EQ(target.GetLabel()->GetText(), L"Source");
  EXPECT_EQ(target.value, 77u);
  ASSERT_EQ(target.children.Size(), 2u);
  // The children arrive in the order of the source and with their own labels and IDs, although the
  // outer object's ID is not taken over.
  EXPECT_EQ(dynamic_cast<IMPObject*>(target.children.GetByIndex(0))->AsEO()->GetName(), L"Three");
  EXPECT_EQ(target.children.GetByIndex(1)->GetID(), 8u);
  EXPECT_EQ(target.GetID(), 9u) << "the copy keeps its own ID";
  // Both sides are marked during a copy, and the marks must be gone afterwards, or later reads
  // would still behave as part of it.
  EXPECT_EQ(source.GetOptions() & Bo_ns::BO_OPT_COPY_IN_PROGRESS, 0);
  EXPECT_EQ(target.GetOptions() & (Bo_ns::BO_OPT_COPY_IN_PROGRESS | Bo_ns::BO_OPT_KEEP_ID_ON_READ),
            0);
}

TEST(ModelObject, AFailedCopyAnswersFalseAndClearsTheCopyBits) {
  QrbTest::TFrameworkScope scope;
  QrbTest::RegisterTestModel();
  TTestModel source(nullptr, 1);
  TTestModel target(nullptr, 2);
  // Makes the reading half of the copy fail, after the copy bits would have been set.
  target.failRead = true;
  EXPECT_FALSE(target.CopyFrom(static_cast<IMPObject*>(&source), nullptr));
  // The bits have to be cleared on the failing path too, in the target as well as in the source.
  EXPECT_EQ(target.GetOptions() & (Bo_ns::BO_OPT_COPY_IN_PROGRESS | Bo_ns::BO_OPT_KEEP_ID_ON_READ),
            0);
  EXPECT_EQ(source.GetOptions() & Bo_ns::BO_OPT_COPY_IN_PROGRESS, 0);
  EXPECT_EQ(target.GetID(), 2u);
  // A null source is answered with false; the cast picks the same overload as above.
  EXPECT_FALSE(target.CopyFrom(static_cast<IMPObject*>(nullptr), nullptr));
}

TEST(ModelObjectVector, PastingAssignsOnlyElementsWithAMatchingID) {
  QrbTest::TFrameworkScope scope;
  QrbTest::RegisterTestModel();
  TMPObjectVec source(&QrbTest::kTestModelID, nullptr, 1, L"E", 0);
  TMPObjectVec target(&QrbTest::kTestModelID, nullptr, 1, L"E", 0);
  // The value is ten times the ID, so a value shows which source element it came from.
  for (std::uint32_t id : {1u, 2u, 5u}) {
    auto* element = dynamic_cast<TTestModel*>(source.InsertNewObject(-1));
    element->SetID(id, 0);
    element->value = id * 10;
  }
  for (std::uint32_t id : {1u, 5u}) target.InsertNewObject(-1)->AsBO()->SetID(id, 0);
  EXPECT_TRUE(target.AssignFrom(&source));
  ASSERT_EQ(target.Size(), 2u);
  EXPECT_EQ(dynamic_cast<TTestModel*>(target.GetByIndex(0))->value, 10u);
  // The target's second element has ID 5 and receives 50. Assigning by position would have given
  // it 20, the value of ID 2.
  EXPECT_EQ(dynamic_cast<TTestModel*>(target.GetByIndex(1))->value, 50u);
  // ID 2 has no partner in the target and is not inserted. The qualified call uses the base
  // vector's lookup and bypasses any override.
  EXPECT_EQ(target.TBOBaseVector::GetByID(2), nullptr);
}

// The accepted elements in vector order, each with its index in the vector as sub-value.
TEST(ModelObjectVector, FillObjectsListIfGivesEachAcceptedElementsIndex) {
  QrbTest::TFrameworkScope scope;
  QrbTest::RegisterTestModel();
  TMPObjectVec vector(&QrbTest::kTestModelID, nullptr, 1, L"E", 0);
  for (std::uint32_t id : {4u, 8u, 15u, 16u}) vector.InsertNewObject(-1)->AsBO()->SetID(id, 0);
  Bo_ns::TObjectsList list;
  // The condition accepts odd indices, so positions 1 and 3 with the IDs 8 and 16 remain. The
  // sub-value is the index in the vector, not the place in the list.
  vector.FillObjectsListIf(
      &list, [](Bo_ns::IBlockObject*, int index, void*) { return index % 2 == 1; }, nullptr);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.GetItem(0).GetValue(), 8);
  EXPECT_EQ(list.GetItem(0).GetSubValue(), 1);
  EXPECT_EQ(list.GetItem(1).GetValue(), 16);
  EXPECT_EQ(list.GetItem(1).GetSubValue(), 3);
  Bo_ns::TObjectsList all;
  // Without a condition every element is taken.
  vector.FillObjectsListIf(&all, nullptr, nullptr);
  ASSERT_EQ(all.Count(), 4u);
  EXPECT_EQ(all.GetItem(2).GetSubValue(), 2);
  // A null list must be tolerated; there is nothing to check but that the call returns.
  vector.FillObjectsListIf(nullptr, nullptr, nullptr);
}

TEST(ModelObjectVector, GetOrAddElementFindsOrInserts) {
  QrbTest::TFrameworkScope scope;
  QrbTest::RegisterTestModel();
  TMPObjectVec vector(&QrbTest::kTestModelID, nullptr, 1, L"E", 0);
  // Without a vector there is nothing to search or to extend, so the answer is null.
  EXPECT_EQ(GetOrAddElement(nullptr, 1, -1), nullptr);
  IMPObject* added = GetOrAddElement(&vector, 7, -1);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->AsBO()->GetID(), 7u);
  // The second request finds the element by its ID and returns the same pointer, and the size
  // stays at one.
  EXPECT_EQ(GetOrAddElement(&vector, 7, -1), added);
  EXPECT_EQ(vector.Size(), 1u);
  EXPECT_EQ(vector.GetProject(), nullptr);
}

TEST(ModelObject, AncestorsByClassIDAndTagsOutsideAProject) {
  QrbTest::TFrameworkScope scope;
  TTestModel object(nullptr, 0u);
  // A search that starts from null has no ancestors and ends with null.
  EXPECT_EQ(FindAncestorByClassID(nullptr, L"{D913697E-3971-4466-BE17-83E1B7721107}"), nullptr);
  // The object has no parent and so no project; assigning a tag gives null, and removing one
  // reports false.
  EXPECT_FALSE(object.CanBeTagged());
  EXPECT_EQ(object.AssignObjectTag(true), nullptr);
  EXPECT_FALSE(object.HasObjectTag());
  EXPECT_FALSE(object.RemoveObjectTag());
}

}  // namespace

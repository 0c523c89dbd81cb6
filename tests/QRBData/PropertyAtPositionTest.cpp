// Properties found where their table holds them, and by name everywhere else.
#include <gtest/gtest.h>

#include <string>

#include "QRBData/PropertyAtPosition.h"
#include "support/PropertyTestModel.h"

using namespace Bo_ns;
using QrbTest::PropModel;

namespace {

IQRBProperty* Add(PropModel& model, const wchar_t* name) {
  TQRBPropertyInfoTypesEx d(name, &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  return model.AddProperty(d, PROP_GROUP_FIXED_NAME);
}

}  // namespace

TEST(PropertyAtPosition, AnswersWhatTheNameFindsWhereverThePositionPoints) {
  PropModel model;
  IQRBProperty* alpha = Add(model, L"Alpha");
  IQRBProperty* beta = Add(model, L"Beta");
  IQRBProperty* gamma = Add(model, L"Gamma");
  IQRBProperty* umlaut = Add(model, L"\u00c4rger");
  struct Case {
    std::uint32_t position;
    const wchar_t* name;
    IQRBProperty* expected;
  } const cases[] = {
      {0, L"Alpha", alpha},          // where it stands
      {1, L"bETA", beta},            // any spelling
      {0, L"Beta", beta},            // another stands there
      {9, L"Gamma", gamma},          // past the end
      {1, L"Bet", nullptr},          // a prefix of the one there
      {1, L"BetaX", nullptr},        // longer than the one there
      {2, L"Missing", nullptr},      // nowhere
      {3, L"\u00e4RGER", umlaut},    // outside ASCII: by name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_wstring(c.position) + L" " + c.name);
    EXPECT_EQ(PropertyAtOrByName(model, c.position, c.name), c.expected);
    EXPECT_EQ(model.GetProperty(c.name, false), c.expected);
  }
  // A property gone from the middle moves the rest: each is still found.
  ASSERT_TRUE(model.RemoveProperty(beta));
  EXPECT_EQ(PropertyAtOrByName(model, 2, L"Gamma"), gamma);
  EXPECT_EQ(PropertyAtOrByName(model, 1, L"Beta"), nullptr);
}

TEST(PropertyAtPosition, LearntPositionsServeObjectsWhoseTablesDiffer) {
  // Three orders of registration, as three parts of one class give.
  PropModel objects[3];
  IQRBProperty* b[3] = {};
  const wchar_t* const orders[3][3] = {{L"A", L"B", L"C"}, {L"C", L"A", L"B"}, {L"B", L"C", L"A"}};
  for (int o = 0; o < 3; ++o)
    for (const wchar_t* name : orders[o]) {
      IQRBProperty* added = Add(objects[o], name);
      if (name[0] == L'B') b[o] = added;
    }
  TLearntPositions positions;
  std::uint32_t learnt = 0;
  for (int round = 0; round < 4; ++round) {
    for (int o = 0; o < 3; ++o) {
      SCOPED_TRACE(round * 3 + o);
      EXPECT_EQ(PropertyAtLearntPosition(objects[o], positions, round % 2 ? L"b" : L"B"), b[o]);
    }
    // Each order's position is learnt in the first round and none is forgotten after it.
    if (round == 0) learnt = positions.next.load();
    EXPECT_EQ(positions.next.load(), learnt);
  }
  EXPECT_GE(learnt, 1u);
  EXPECT_LE(learnt, 3u);
  // A name the object lacks learns nothing.
  EXPECT_EQ(PropertyAtLearntPosition(objects[0], positions, L"Z"), nullptr);
  EXPECT_EQ(positions.next.load(), learnt);
}

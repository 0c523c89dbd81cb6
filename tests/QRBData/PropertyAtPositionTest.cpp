// Properties found where their table holds them, and by name everywhere else.
#include <gtest/gtest.h>

#include <atomic>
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

TEST(PropertyAtPosition, ALearntPositionServesObjectsWhoseTablesDiffer) {
  PropModel first;
  Add(first, L"A");
  IQRBProperty* firstB = Add(first, L"B");
  PropModel second;
  Add(second, L"C");
  Add(second, L"A");
  IQRBProperty* secondB = Add(second, L"B");
  std::atomic<std::uint32_t> position{0};
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(PropertyAtLearntPosition(first, position, L"B"), firstB);
    EXPECT_EQ(position.load(), 1u);
    EXPECT_EQ(PropertyAtLearntPosition(second, position, L"b"), secondB);
    EXPECT_EQ(position.load(), 2u);
  }
  // A name the object lacks leaves the position alone.
  EXPECT_EQ(PropertyAtLearntPosition(first, position, L"Z"), nullptr);
  EXPECT_EQ(position.load(), 2u);
}

/*
 * Checks TMPXMLObject, whose properties come from a class definition in a hardware database
 * instead of from code. XMLModelScope installs a fake database for the length of a test, and the
 * objects are created while it is in place. The tests send the values through the five block
 * formats, then look at unknown definitions, search properties and the ways a factory parameter is
 * evaluated.
 */
#include <gtest/gtest.h>

#include <memory>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/XMLFilter.h"
#include "support/FakeHWInfoDB.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "support/XMLDefinedTestModel.h"

using namespace Bo_ns;
using Mpd_ns::TMPXMLObject;

namespace {

enum class Format { Binary, Binary32, BigBinary, XML, JSON };

// The stream stays the caller's and is shared by the writing and the reading filter in turn.
std::unique_ptr<TBlockFilter> MakeFilter(Format format, Platform::Stream* stream) {
  switch (format) {
    case Format::Binary: return std::make_unique<TBinaryFilter>(stream, 0, nullptr);
    case Format::Binary32: return std::make_unique<TBinaryFilter32>(stream, 0, nullptr);
    case Format::BigBinary: return std::make_unique<TBigBinaryFilter>(stream, 0, nullptr);
    case Format::XML: return std::make_unique<TXMLFilter>(stream, 0, nullptr);
    case Format::JSON: return std::make_unique<TJSONFilter>(stream, 0, nullptr);
  }
  // Reached only by a value outside the enumerators; leaving the function without a return would
  // be undefined.
  return nullptr;
}

// A hardware database whose definitions hold the class "UNIT" with two number properties.
struct XMLModelScope {
  // The members already exist when this body runs, so the database can point at the provider. The
  // installed pointer is global, so one scope at a time may be alive.
  XMLModelScope() {
    database.definitions = &provider;
    Mpd_ns::SetModelHWInfoDB(&database);
    QrbTest::AddClass(
        provider, L"UNIT",
        {QrbTest::MakeGroup(1, L"Main", 0, {{L"GAIN", L"UINT", 11}, {L"MODE", L"BYTE", 12}})});
    provider.buffer[L"UNIT"].blockFilterFlags = 0x0400;
  }
  // Runs before the members are destroyed, so the global pointer never refers to a dead database.
  // It sets null and does not restore an earlier one.
  ~XMLModelScope() { Mpd_ns::SetModelHWInfoDB(nullptr); }
  QrbTest::XMLDefinedScope scope;
  QrbTest::FakeDefinitionProvider provider;
  QrbTest::TFakeHWInfoDB database;
};

class XMLModelRoundTrip : public ::testing::TestWithParam<Format> {};

TEST_P(XMLModelRoundTrip, TheDefinedValuesComeBack) {
  XMLModelScope models;
  // The name is given as "Unit" while the definition is stored as "UNIT". GAIN is still found, and
  // the name prefix keeps the spelling given here.
  TMPXMLObject written(nullptr, 3, 0, BO_OPT_UNIQUE_NAMING, L"Unit");
  ASSERT_TRUE(written.HasProperty(L"GAIN", false));
  EXPECT_EQ(*written.GetBlockOptionRef(), 0x0400u);
  EXPECT_EQ(std::wstring(written.GetUniqueNamePrefix()), L"Unit");
  // 70000 does not fit in 16 bits: a format that cut it down would bring back 4464.
  written.SetPropertyUInt32(L"GAIN", 70000);
  written.SetPropertyUInt8(L"MODE", 2);

  Platform::MemoryStream stream;
  // The filter is a temporary and is gone before the stream is rewound for the reader. Results
  // below 999 count as success.
  ASSERT_LT(MakeFilter(GetParam(), &stream)->Write(L"Model", &written), 999);
  stream.SetPosition(0);
  TMPXMLObject read(nullptr, 3, 0, 0, L"UNIT");
  ASSERT_LT(MakeFilter(GetParam(), &stream)->Read(L"Model", &read), 999);
  EXPECT_EQ(read.GetPropertyUInt32(L"GAIN"), 70000u);
  EXPECT_EQ(read.GetPropertyUInt8(L"MODE"), 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, XMLModelRoundTrip,
                         ::testing::Values(Format::Binary, Format::Binary32, Format::BigBinary,
                                           Format::XML, Format::JSON));

TEST(XMLModelObject, AnUnknownDefinitionLeavesTheObjectWithoutDefinedProperties) {
  XMLModelScope models;
  TMPXMLObject object(nullptr, 0, 0, 0, L"NOSUCH");
  EXPECT_FALSE(object.HasProperty(L"GAIN", false));
  EXPECT_EQ(object.Clone(), nullptr);
  // An empty condition passes even for an object without a definition.
  EXPECT_TRUE(object.CheckExpression(L""));
  EXPECT_FALSE(object.CheckExpression(L"GAIN=1")) << "no evaluator installed";
}

TEST(XMLModelObject, TheSearchPropertiesComeFromTheDefinitionsText) {
  XMLModelScope models;
  // Entries are separated by commas and may be a name or a number: GAIN comes back as a caption,
  // 12 as a value. It is set before the object is built.
  models.provider.buffer[L"UNIT"].searchable = L"GAIN,12";
  TMPXMLObject object(nullptr, 0, 0, 0, L"UNIT");
  TObjectsList list;
  EXPECT_TRUE(object.GetSearchProperties(list));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(std::wstring(list.GetItem(0).GetCaption()), L"GAIN");
  EXPECT_EQ(list.GetItem(1).GetValue(), 12);
}

TEST(XMLModelObject, AFactoryParameterWithAColonRunsTheExpressionParser) {
  XMLModelScope models;
  QrbTest::RecordingEvaluator evaluator;
  // The parameters are the definition's name, the expression and the ID as text, so "4" becomes ID
  // 4.
  TQRBVarParam params(TQRBPropertyData(L"UNIT"), TQRBPropertyData(L"GAIN:=5"),
                      TQRBPropertyData(L"4"));
  TMPXMLObject object(nullptr, new TQRBClassInfo(&Mpd_ns::CLSID_TMPXMLObject, params));
  EXPECT_EQ(object.GetID(), 4u);
  ASSERT_EQ(evaluator.scripts.size(), 1u);
  EXPECT_EQ(evaluator.scripts[0], L"GAIN:=5");
  // "7" has no colon, so it is treated as a plain value, and UNIT has only the group "Main" to
  // offer.
  TQRBVarParam plain(TQRBPropertyData(L"UNIT"), TQRBPropertyData(L"7"));
  TMPXMLObject other(nullptr, new TQRBClassInfo(&Mpd_ns::CLSID_TMPXMLObject, plain));
  EXPECT_EQ(evaluator.scripts.size(), 1u) << "no group PROPGROUP_1: the value is not evaluated";
}

// A plain value and a condition are the database's own expressions: they need no application
// parser, and the parser sees none of them.
TEST(XMLModelObject, APlainValueAndAConditionGoThroughTheDatabasesEvaluator) {
  XMLModelScope models;
  // The group PROPGROUP_1 is what lets a plain value reach the object: its property VALUE receives
  // the result.
  QrbTest::AddClass(models.provider, L"LEVEL",
                    {QrbTest::MakeGroup(2, L"PROPGROUP_1", 0, {{L"VALUE", L"UINT", 11}})});
  {
    TQRBVarParam plain(TQRBPropertyData(L"LEVEL"), TQRBPropertyData(L"3*4"));
    TMPXMLObject object(nullptr, new TQRBClassInfo(&Mpd_ns::CLSID_TMPXMLObject, plain));
    EXPECT_EQ(object.GetPropertyUInt32(L"VALUE"), 12u);
    // A condition passes when it is empty or its result is exactly 1. So "2-1" passes, "2" fails
    // although it is not zero, and text that cannot be parsed fails too.
    struct Case {
      const wchar_t* text;
      bool passes;
    } cases[] = {{L"", true}, {L"1", true}, {L"2-1", true}, {L"0", false}, {L"2", false},
                 {L"(((", false}};
    for (const Case& c : cases) EXPECT_EQ(object.CheckExpression(c.text), c.passes) << c.text;
  }
  // The block above ran without a recording evaluator. With one present the results must stay the
  // same and its script list must stay empty.
  QrbTest::RecordingEvaluator evaluator;
  TQRBVarParam plain(TQRBPropertyData(L"LEVEL"), TQRBPropertyData(L"5"));
  TMPXMLObject object(nullptr, new TQRBClassInfo(&Mpd_ns::CLSID_TMPXMLObject, plain));
  EXPECT_EQ(object.GetPropertyUInt32(L"VALUE"), 5u);
  EXPECT_TRUE(object.CheckExpression(L"1"));
  EXPECT_FALSE(object.CheckExpression(L"7"));
  EXPECT_TRUE(evaluator.scripts.empty());
}

}  // namespace

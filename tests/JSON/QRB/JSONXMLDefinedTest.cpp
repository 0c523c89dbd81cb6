// XML-defined property sets in a JSON document: groups have no block IDs there and are found by
// their names.
#include <gtest/gtest.h>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "QRBData/XMLDefined.h"
#include "support/XMLDefinedTestModel.h"

using namespace Bo_ns;
using QrbTest::AddClass;
using QrbTest::FakeDefinitionProvider;
using QrbTest::MakeGroup;
using QrbTest::XMLDefinedScope;
using QrbTest::XMLOwner;

TEST(JSONXMLDefined, GroupsElementsAndARestartRoundTrip) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  // Each group takes a different path: KIND restarts the pass over the groups, GAIN exists only
  // while KIND is 1, LIST holds generated elements, and INLINE has no block of its own.
  AddClass(provider, L"DESK",
           {MakeGroup(2, L"SETUP", 0, {{L"KIND", L"BYTE", 20, L"", XMLPROP_RESTARTS_GROUP_PASS}}),
            MakeGroup(3, L"DETAIL", 0,
                      {{L"GAIN", L"WORD", 30, L"KIND=1"}, {L"TRIM", L"WORD", 31, L"", 0, 1}}),
            MakeGroup(4, L"LIST", XMLGRP_ELEMENT_GROUP, {}, L"WORD", L"CH"),
            MakeGroup(5, L"INLINE", XMLGRP_NO_OWN_BLOCK, {{L"LEVEL", L"UINT", 50}})});
  XMLOwner writer(&provider);
  writer.SetClassDefName(L"DESK");
  writer.SetPropertyUInt8(L"KIND", 1);
  // GAIN appears as soon as KIND is 1, so KIND has to be set before GAIN can take a value.
  ASSERT_TRUE(writer.Has(L"GAIN"));
  writer.SetPropertyUInt16(L"GAIN", 300);
  writer.SetPropertyUInt16(L"TRIM", 12);
  ASSERT_EQ(writer.CreateElementProperties(4, 3), 3);
  // Gives CH0 to CH2 the values 10, 20 and 30, so swapped elements would show.
  for (std::uint16_t n = 0; n < 3; ++n)
    writer.SetPropertyUInt16(L"CH" + std::to_wstring(n), 10u * (n + 1));
  writer.SetPropertyUInt32(L"LEVEL", 123456);

  Platform::MemoryStream stream;
  {
    TJSONFilter filter(&stream, 0, nullptr);
    ASSERT_LT(filter.Write(L"OWN", &writer), BF_FIRST_ERROR);
  }
  XMLOwner reader(&provider);
  reader.SetClassDefName(L"DESK");
  // Confirms the starting point: GAIN can only appear through the KIND that is read.
  ASSERT_FALSE(reader.Has(L"GAIN"));
  stream.SetPosition(0);
  {
    TJSONFilter filter(&stream, 0, nullptr);
    EXPECT_LT(filter.Read(L"OWN", &reader), BF_FIRST_ERROR);
  }
  // The restart may not stream a group twice or drop one, and the order stays that of the
  // definition.
  EXPECT_EQ(reader.groupsStreamed, (std::vector<std::uint32_t>{2, 3, 4, 5}));
  EXPECT_EQ(reader.Value(L"KIND"), 1u);
  ASSERT_TRUE(reader.Has(L"GAIN"));
  EXPECT_EQ(reader.Value(L"GAIN"), 300u);
  EXPECT_EQ(reader.Value(L"TRIM"), 12u);
  // The reader never created elements itself, so the count of three comes from the document.
  EXPECT_EQ(reader.CountProperties(L"LIST"), 3u);
  for (std::uint16_t n = 0; n < 3; ++n)
    EXPECT_EQ(reader.Value((L"CH" + std::to_wstring(n)).c_str()), 10u * (n + 1));
  EXPECT_EQ(reader.Value(L"LEVEL"), 123456u);
}

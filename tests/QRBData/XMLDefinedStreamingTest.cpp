/*
 * Streams owners whose properties come from class definitions and checks what a reader rebuilds
 * from them, in a binary and an XML format. A test registers definitions with the provider, builds
 * a writer, streams it, and reads into a second owner that may start from another class or other
 * values. The owners record the groups streamed, reloads and script calls, so the tests can check
 * the order of work as well as the values. The closing tests cover passes that stream no group,
 * and the data part ahead of the groups.
 */
#include <gtest/gtest.h>

#include "Platform/Streams.h"
#include "QRBData/AnalyseFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/InitFilter.h"
#include "QRBData/XMLDefined.h"
#include "QRBData/XMLFilter.h"
#include "support/XMLDefinedTestModel.h"

using namespace Bo_ns;
using QrbTest::AddClass;
using QrbTest::FakeDefinitionProvider;
using QrbTest::MakeGroup;
using QrbTest::XMLDefinedScope;
using QrbTest::XMLOwner;

namespace {

enum class Format { Binary32, XML };

// The filter lives only for this call, while the stream keeps the bytes for the later Read.
std::int16_t Write(Format format, Platform::MemoryStream& stream, XMLOwner& owner) {
  if (format == Format::Binary32) {
    TBinaryFilter32 filter(&stream, 0, nullptr);
    return filter.Write(L"OWN", &owner);
  }
  TXMLFilter filter(&stream, 0, nullptr);
  return filter.Write(L"OWN", &owner);
}

// Rewinds first, so it can follow Write directly on the same stream.
std::int16_t Read(Format format, Platform::MemoryStream& stream, XMLOwner& owner) {
  stream.SetPosition(0);
  if (format == Format::Binary32) {
    TBinaryFilter32 filter(&stream, 0, nullptr);
    return filter.Read(L"OWN", &owner);
  }
  TXMLFilter filter(&stream, 0, nullptr);
  return filter.Read(L"OWN", &owner);
}

// A class with every kind of group: a class-defining setup group, a group whose property
// depends on it, an element group, a hidden group, a bit-field group and, last, a group in the
// owner's own block.
void AddFullClass(FakeDefinitionProvider& provider) {
  // Group numbers are identities, not positions: group 5 is listed last and is streamed last. GAIN
  // exists only while KIND is 1, and KIND carries the flag that restarts the group pass, so a
  // reader can meet GAIN after it has read KIND. FLAG takes bit 0 of STOR and FIELD the bits from
  // 1 upwards.
  AddClass(provider, L"FULL",
           {MakeGroup(0, L"BASE", 0, {{L"MODE", L"BYTE", 1}}),
            MakeGroup(2, L"SETUP", 0, {{L"KIND", L"BYTE", 200, L"", XMLPROP_RESTARTS_GROUP_PASS}}),
            MakeGroup(3, L"DETAIL", 0,
                      {{L"GAIN", L"WORD", 300, L"KIND=1"}, {L"TRIM", L"WORD", 301, L"", 0, 1}}),
            MakeGroup(4, L"LIST", XMLGRP_ELEMENT_GROUP, {}, L"WORD", L"CH"),
            MakeGroup(6, L"HIDDEN", XMLGRP_NOT_STREAMED, {{L"SECRET", L"BYTE", 600}}),
            MakeGroup(7, L"BITS", 0,
                      {{L"STOR", L"BYTE", 700},
                       {L"FLAG", L"BYTE", 701, L"", 0, 1, L"STOR", 0, 1},
                       {L"FIELD", L"BYTE", 702, L"", 0, 2, L"STOR", 1, 3}}),
            MakeGroup(5, L"INLINE", XMLGRP_NO_OWN_BLOCK, {{L"LEVEL", L"UINT", 500}})});
}

// The name must come before the initialisation, which creates the properties of the class it
// names.
void Build(XMLOwner& owner, const wchar_t* className) {
  owner.SetClassDefName(className);
  owner.InitXMLProperties(false);
}

class XMLDefinedStreaming : public ::testing::TestWithParam<Format> {
 protected:
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
};

TEST_P(XMLDefinedStreaming, RoundTripRestoresEveryStreamedGroup) {
  AddFullClass(provider);
  XMLOwner writer(&provider);
  Build(writer, L"FULL");
  writer.SetPropertyUInt8(L"MODE", 1);
  writer.SetPropertyUInt8(L"KIND", 1);
  // GAIN appears as soon as KIND is 1, so KIND has to be set before GAIN can take a value.
  ASSERT_TRUE(writer.Has(L"GAIN"));
  writer.SetPropertyUInt16(L"GAIN", 300);
  writer.SetPropertyUInt16(L"TRIM", 12);
  ASSERT_EQ(writer.CreateElementProperties(4, 3), 3);
  writer.SetPropertyUInt16(L"CH0", 10);
  writer.SetPropertyUInt16(L"CH1", 20);
  writer.SetPropertyUInt16(L"CH2", 30);
  writer.SetPropertyUInt8(L"SECRET", 9);
  writer.SetPropertyUInt8(L"FIELD", 5);
  writer.SetPropertyUInt8(L"FLAG", 1);
  writer.SetPropertyUInt32(L"LEVEL", 123456);
  // FIELD 5 shifted left by one is 0x0A, and FLAG adds bit 0, giving 0x0B.
  ASSERT_EQ(writer.Value(L"STOR"), 0x0Bu);

  Platform::MemoryStream stream;
  ASSERT_LT(Write(GetParam(), stream, writer), BF_FIRST_ERROR);
  // Groups 0 and 6 are absent because group 0 and groups marked XMLGRP_NOT_STREAMED are left out;
  // the rest follow the order of the definition.
  EXPECT_EQ(writer.groupsStreamed, (std::vector<std::uint32_t>{2, 3, 4, 7, 5}));

  XMLOwner reader(&provider);
  Build(reader, L"FULL");
  // The new reader's KIND is not yet 1, so GAIN can only come into being during the read itself.
  ASSERT_FALSE(reader.Has(L"GAIN"));
  // Empties the record so that it shows the groups of this read alone.
  reader.groupsStreamed.clear();
  EXPECT_LT(Read(GetParam(), stream, reader), BF_FIRST_ERROR);

  // KIND restarts the pass, which then reads the GAIN its value made; no group twice
  EXPECT_EQ(reader.groupsStreamed, (std::vector<std::uint32_t>{2, 3, 4, 7, 5}));
  EXPECT_EQ(reader.Value(L"KIND"), 1u);
  ASSERT_TRUE(reader.Has(L"GAIN"));
  EXPECT_EQ(reader.Value(L"GAIN"), 300u);
  EXPECT_EQ(reader.Value(L"TRIM"), 12u);
  // three values read back as three elements, numbered 0 to 2
  EXPECT_EQ(reader.CountProperties(L"LIST"), 3u);
  for (std::uint16_t n = 0; n < 3; ++n) {
    IQRBProperty* element = reader.GetProperty((L"CH" + std::to_wstring(n)).c_str(), false);
    ASSERT_NE(element, nullptr);
    // The index is checked beside the name, since an element could bear the right name and still
    // be numbered wrongly.
    EXPECT_EQ(element->GetIndex(), n);
    EXPECT_EQ(reader.Value((L"CH" + std::to_wstring(n)).c_str()), 10u * (n + 1));
  }
  // the word is read once, through its storage property, and refreshes both fields
  EXPECT_EQ(reader.Value(L"STOR"), 0x0Bu);
  // Looks at the cached value, which would be stale if reading STOR had not refreshed its fields.
  EXPECT_EQ(reader.GetProperty(L"FIELD", false)->GetCachedValue().ToUInt8(), 5);
  EXPECT_EQ(reader.GetProperty(L"FLAG", false)->GetCachedValue().ToUInt8(), 1);
  EXPECT_EQ(reader.Value(L"LEVEL"), 123456u);
  // group 0 and a hidden group never reach the stream
  EXPECT_EQ(reader.Value(L"MODE"), 0u);
  EXPECT_EQ(reader.Value(L"SECRET"), 0u);
  // Both states must be back to idle after a read; a leftover one would affect later changes to
  // this owner.
  EXPECT_FALSE(reader.GetXMLDefdData()->IsReading());
  EXPECT_FALSE(reader.GetXMLDefdData()->IsReinitPending());
}

// SELF is read as 1, which makes its own condition SELF!=1 false in the middle of its group.
// Removing it at once would disturb the group being read, so the rebuild waits until AFTER has
// been read as well.
TEST_P(XMLDefinedStreaming, AValueThatRemovesItsOwnPropertyIsRebuiltAwayAfterItsGroup) {
  // Written by a class in which SELF always exists, read by one in which SELF=1 removes it.
  AddClass(provider, L"WRITTEN",
           {MakeGroup(3, L"G", 0,
                      {{L"SELF", L"BYTE", 31, L"", 0, 0}, {L"AFTER", L"WORD", 32, L"", 0, 1}})});
  AddClass(provider, L"READ",
           {MakeGroup(3, L"G", 0,
                      {{L"SELF", L"BYTE", 31, L"SELF!=1", 0, 0},
                       {L"AFTER", L"WORD", 32, L"", 0, 1},
                       {L"LATE", L"BYTE", 33, L"AFTER=808", 0, 2}})});
  XMLOwner writer(&provider);
  Build(writer, L"WRITTEN");
  writer.SetPropertyUInt8(L"SELF", 1);
  // The value 808 is what LATE's condition in the reading class asks for.
  writer.SetPropertyUInt16(L"AFTER", 808);
  Platform::MemoryStream stream;
  ASSERT_LT(Write(GetParam(), stream, writer), BF_FIRST_ERROR);

  XMLOwner reader(&provider);
  Build(reader, L"READ");
  ASSERT_TRUE(reader.Has(L"SELF"));
  ASSERT_FALSE(reader.Has(L"LATE"));
  // Building the reader may already have counted reloads, so only the difference is compared.
  const int reloads = reader.reloads;
  EXPECT_LT(Read(GetParam(), stream, reader), BF_FIRST_ERROR);
  // the group was read to its end with the properties it started with, then rebuilt once:
  // LATE depends on a value read after SELF
  EXPECT_EQ(reader.Value(L"AFTER"), 808u);
  EXPECT_FALSE(reader.Has(L"SELF"));
  EXPECT_TRUE(reader.Has(L"LATE"));
  // Two changes, SELF going and LATE coming, are settled by a single rebuild.
  EXPECT_EQ(reader.reloads, reloads + 1);
  EXPECT_FALSE(reader.GetXMLDefdData()->IsReinitPending());
}

// The reader starts as BASIC and reads group 2, whose KIND makes the owner switch to ADVANCED. The
// pass then starts again from the top of the new definition: it reads 8, passes over 2 as already
// read, and reads 3, hence the order 2, 8, 3. The writer streamed 8 first, so groups must also be
// found out of stream order.
TEST_P(XMLDefinedStreaming, RestartUsesTheNewClassDefinitionAndReadsNoGroupTwice) {
  AddClass(provider, L"ADVANCED",
           {MakeGroup(8, L"EXTRA", 0, {{L"BONUS", L"WORD", 80}}),
            MakeGroup(2, L"SETUP", 0, {{L"KIND", L"BYTE", 20, L"", XMLPROP_RESTARTS_GROUP_PASS}}),
            MakeGroup(3, L"DETAIL", 0, {{L"GAIN", L"WORD", 30}})});
  AddClass(provider, L"BASIC",
           {MakeGroup(2, L"SETUP", 0, {{L"KIND", L"BYTE", 20, L"", XMLPROP_RESTARTS_GROUP_PASS}}),
            MakeGroup(3, L"DETAIL", 0, {{L"GAIN", L"WORD", 30}})});
  XMLOwner writer(&provider);
  Build(writer, L"ADVANCED");
  writer.SetPropertyUInt8(L"KIND", 2);
  writer.SetPropertyUInt16(L"BONUS", 4000);
  writer.SetPropertyUInt16(L"GAIN", 77);
  Platform::MemoryStream stream;
  ASSERT_LT(Write(GetParam(), stream, writer), BF_FIRST_ERROR);

  XMLOwner reader(&provider);
  Build(reader, L"BASIC");
  // what KIND means to the owner: reading it makes the owner choose the advanced class
  reader.nextClassName = L"ADVANCED";
  EXPECT_LT(Read(GetParam(), stream, reader), BF_FIRST_ERROR);
  EXPECT_EQ(reader.GetClassDefName(false), L"ADVANCED");
  EXPECT_EQ(reader.groupsStreamed, (std::vector<std::uint32_t>{2, 8, 3}));
  EXPECT_EQ(reader.Value(L"KIND"), 2u);
  EXPECT_EQ(reader.Value(L"BONUS"), 4000u);
  EXPECT_EQ(reader.Value(L"GAIN"), 77u);
}

// SCRIPTED exists only while KIND is 1, so in the reader it is created halfway through the read.
// Its script must run neither zero times nor twice, although the property is first made and then
// given its streamed value.
TEST_P(XMLDefinedStreaming, APropertyMadeWhileReadingRunsItsAfterInitScriptOnceFromItsReadValue) {
  AddClass(
      provider, L"S",
      {MakeGroup(2, L"SETUP", 0, {{L"KIND", L"BYTE", 20, L"", XMLPROP_RESTARTS_GROUP_PASS}}),
       MakeGroup(3, L"DETAIL", 0,
                 {{L"SCRIPTED", L"WORD", 30, L"KIND=1", 0, 0, L"", 0, 0, nullptr, L"init()"}})});
  XMLOwner writer(&provider);
  Build(writer, L"S");
  writer.SetPropertyUInt8(L"KIND", 1);
  writer.SetPropertyUInt16(L"SCRIPTED", 5);
  Platform::MemoryStream stream;
  ASSERT_LT(Write(GetParam(), stream, writer), BF_FIRST_ERROR);

  XMLOwner reader(&provider);
  Build(reader, L"S");
  // Confirms that the property was not there before, without which the single script call could
  // stem from Build.
  ASSERT_FALSE(reader.Has(L"SCRIPTED"));
  EXPECT_LT(Read(GetParam(), stream, reader), BF_FIRST_ERROR);
  EXPECT_EQ(reader.Value(L"SCRIPTED"), 5u);
  ASSERT_EQ(reader.scriptCalls.size(), 1u);
  EXPECT_EQ(reader.scriptCalls[0].kind, XMLDEF_EVENT_AFTER_INIT);
  EXPECT_EQ(reader.scriptCalls[0].property, L"SCRIPTED");
}

// OLD streams group 3 before group 2 while NEW lists 2 first, so groups are matched by identity
// and not by position. Group 9 is not in the stream at all.
TEST_P(XMLDefinedStreaming, GroupsMayComeInAnyOrderAndMissingOnesKeepTheirValues) {
  AddClass(provider, L"OLD",
           {MakeGroup(3, L"SECOND", 0, {{L"B", L"WORD", 30}}),
            MakeGroup(2, L"FIRST", 0, {{L"A", L"WORD", 20}})});
  AddClass(provider, L"NEW",
           {MakeGroup(2, L"FIRST", 0, {{L"A", L"WORD", 20}}),
            MakeGroup(3, L"SECOND", 0, {{L"B", L"WORD", 30}}),
            MakeGroup(9, L"ADDED", 0, {{L"C", L"WORD", 90}})});
  XMLOwner writer(&provider);
  Build(writer, L"OLD");
  writer.SetPropertyUInt16(L"A", 1);
  writer.SetPropertyUInt16(L"B", 2);
  Platform::MemoryStream stream;
  ASSERT_LT(Write(GetParam(), stream, writer), BF_FIRST_ERROR);

  XMLOwner reader(&provider);
  Build(reader, L"NEW");
  // A value set beforehand shows that a group missing from the stream is left as it was and not
  // reset.
  reader.SetPropertyUInt16(L"C", 55);
  EXPECT_LT(Read(GetParam(), stream, reader), BF_FIRST_ERROR);
  EXPECT_EQ(reader.Value(L"A"), 1u);
  EXPECT_EQ(reader.Value(L"B"), 2u);
  EXPECT_EQ(reader.Value(L"C"), 55u);
}

// Without a block of its own the list has no block end to stop at, so the reader goes on until the
// next element is not found: CH0, CH1 and CH2 are read and CH3 ends the list.
TEST_P(XMLDefinedStreaming, AnElementGroupInTheOwnersBlockReadsUntilAValueIsMissing) {
  AddClass(provider, L"L",
           {MakeGroup(4, L"LIST", XMLGRP_ELEMENT_GROUP | XMLGRP_NO_OWN_BLOCK, {}, L"WORD", L"CH")});
  XMLOwner writer(&provider);
  Build(writer, L"L");
  ASSERT_EQ(writer.CreateElementProperties(4, 3), 3);
  writer.SetPropertyUInt16(L"CH2", 3);
  Platform::MemoryStream stream;
  ASSERT_LT(Write(GetParam(), stream, writer), BF_FIRST_ERROR);

  XMLOwner reader(&provider);
  Build(reader, L"L");
  // Starting with five elements forces the reader to drop CH3 and CH4 instead of keeping them with
  // old values.
  reader.CreateElementProperties(4, 5);
  EXPECT_LT(Read(GetParam(), stream, reader), BF_FIRST_ERROR);
  EXPECT_EQ(reader.CountProperties(L"LIST"), 3u);
  EXPECT_FALSE(reader.Has(L"CH3"));
  EXPECT_EQ(reader.Value(L"CH2"), 3u);
}

INSTANTIATE_TEST_SUITE_P(Formats, XMLDefinedStreaming,
                         ::testing::Values(Format::Binary32, Format::XML),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           return info.param == Format::Binary32 ? "Binary32" : "XML";
                         });

// ---- passes and the data part ----------------------------------------------------------------

TEST(XMLDefinedPasses, TheAnalysisPassStreamsNothingAndTheClearPassRebuilds) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddClass(provider, L"A", {MakeGroup(2, L"G", 0, {{L"ONE", L"BYTE", 20}})});
  AddClass(provider, L"B", {MakeGroup(2, L"G", 0, {{L"TWO", L"BYTE", 21}})});
  XMLOwner owner(&provider);
  Build(owner, L"A");

  // The analysis reaches the owner, as the count of one call shows, yet no group is entered in the
  // record.
  TAnalyseFilter analysis(BF_DIR_WRITE);
  analysis.Write(L"OWN", &owner);
  EXPECT_EQ(owner.ioCalls, 1);
  EXPECT_TRUE(owner.groupsStreamed.empty());

  owner.SetPropertyUInt8(L"ONE", 4);
  // Taken just before the clear pass, so the comparison below counts only the reload it causes.
  const int reloads = owner.reloads;
  owner.nextClassName = L"B";
  // The clear pass needs no stream. It reaches the owner through Read, where the owner takes up
  // class B, and the rebuild replaces ONE with TWO without streaming a group.
  TInitFilter clear(BF_DIR_CLEAR_VALUES);
  clear.Read(L"", &owner);
  EXPECT_EQ(owner.ioCalls, 2);
  EXPECT_EQ(owner.reloads, reloads + 1);
  EXPECT_TRUE(owner.groupsStreamed.empty());
  EXPECT_FALSE(owner.Has(L"ONE"));
  EXPECT_TRUE(owner.Has(L"TWO"));
}

// Runs one stream through two readers: the first ignores the data part and must still find its
// group behind it, the second takes its class name from it. The name is set as "a.b" but matches
// the definition "A.B" and is read back in capitals.
TEST(XMLDefinedPasses, ADataPartBlockAheadOfTheGroupsIsSkippedAndItsNamesRoundTrip) {
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
  AddClass(provider, L"A.B", {MakeGroup(2, L"G", 0, {{L"ONE", L"WORD", 20}})});
  XMLOwner writer(&provider);
  Build(writer, L"a.b");
  writer.SetPropertyUInt16(L"ONE", 512);
  writer.streamDataPart = true;
  Platform::MemoryStream stream;
  {
    // The inner block ends the filter's life before the stream is rewound for the next reader.
    TBinaryFilter32 filter(&stream, 0, nullptr);
    ASSERT_LT(filter.Write(L"OWN", &writer), BF_FIRST_ERROR);
  }

  // an owner that does not read the data part: the block is passed over
  XMLOwner reader(&provider);
  Build(reader, L"A.B");
  stream.SetPosition(0);
  {
    TBinaryFilter32 filter(&stream, 0, nullptr);
    EXPECT_LT(filter.Read(L"OWN", &reader), BF_FIRST_ERROR);
  }
  EXPECT_EQ(reader.Value(L"ONE"), 512u);

  // one that reads it gets the class definition name; the caches are cleared after reading
  XMLOwner named(&provider);
  // This owner is never given a class name, so the one checked below can only come from the
  // stream.
  named.streamDataPart = true;
  // Puts an entry into the cache so that a size of zero afterwards proves it was cleared and had
  // not merely been empty all along.
  named.GetXMLDefdData()->GetTrueCache().Insert(99);
  stream.SetPosition(0);
  {
    TBinaryFilter32 filter(&stream, 0, nullptr);
    EXPECT_LT(filter.Read(L"OWN", &named), BF_FIRST_ERROR);
  }
  EXPECT_EQ(named.GetXMLDefdData()->GetClassDefName().GetText(), L"A.B");
  EXPECT_EQ(named.GetXMLDefdData()->GetTrueCache().Size(), 0u);
}

}  // namespace

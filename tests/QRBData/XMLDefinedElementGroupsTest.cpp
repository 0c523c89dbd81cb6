// Element groups of object and text entries in the five block formats: a group is read entry by
// entry until the stream holds no further entry, and what the owner streams after its set still
// reads.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBData/VarStringDef.h"
#include "QRBData/XMLDefined.h"
#include "support/BlockFormats.h"
#include "support/TestObjects.h"
#include "support/XMLDefinedTestModel.h"

namespace {

using namespace Bo_ns;
using QrbTest::AddClass;
using QrbTest::BlockFormat;
using QrbTest::FakeDefinitionProvider;
using QrbTest::MakeGroup;
using QrbTest::XMLDefinedScope;
using QrbTest::XMLOwner;

// An entry that is a block object of its own, one byte of data: as a colour reference is.
constexpr TQRBClassID kByteEntryID =
    MakeClassID(0x5B0E61F2, 0x7C1D, 0x4E3A, {0x9A, 0x52, 0x0C, 0x6E, 0x2D, 0x1B, 0x7A, 0x41});

// Combines the two roles an object entry needs: as a TBlockObject it streams its own block, and as
// an IQRBClass it can be made by the broker from its class ID.
class TByteEntry : public TBlockObject, public IQRBClass {
 public:
  explicit TByteEntry(IBlockObject* parent)
      : TBlockObject(parent, 0, false, 0), IQRBClass(&kByteEntryID) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TByteEntry"; }
  bool IsValueType() override { return true; }
  // One call serves both directions: the filter gets the address of the byte and either writes it
  // or fills it.
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOUInt8(L"Data", &data); }
  std::uint8_t data = 0;
};

// The cast selects the IQRBClass base of an object with two bases; a pointer to the other base
// would not be the same address.
IQRBClass* CreateByteEntry(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<IQRBClass*>(new TByteEntry(parent));
}

const char* FormatName(BlockFormat format) {
  switch (format) {
    case BlockFormat::Binary: return "Binary";
    case BlockFormat::Binary32: return "Binary32";
    case BlockFormat::BigBinary: return "BigBinary";
    case BlockFormat::XML: return "XML";
    case BlockFormat::JSON: return "JSON";
  }
  // Reached only by a value outside the five enumerators; the switch has no default, so a compiler
  // can warn when a format is added without a name.
  return "";
}

class XMLDefinedElementGroups : public ::testing::TestWithParam<BlockFormat> {
 protected:
  // The class is registered only if its ID is still free, then the two type names are tied to
  // definitions. The element groups refer to entries by these names, so both must be known before
  // an owner builds its properties.
  XMLDefinedElementGroups() {
    TQRBClassBroker* broker = FindQRBClassBroker();
    if (!broker->IsRegistered(&kByteEntryID))
      broker->Register(&kByteEntryID, &CreateByteEntry, "QrbTest::TByteEntry");
    broker->RegisterTypeDef(L"BYTEENTRY", new TQRBObjectTypeDef(&kByteEntryID));
    broker->RegisterTypeDef(L"ENTRYTEXT", new TQRBVarStringDef(64, 0, nullptr));
    // Object entries, text entries, and a plain group after them.
    AddClass(provider, L"E",
             {MakeGroup(3, L"colors", XMLGRP_ELEMENT_GROUP, {}, L"BYTEENTRY", L"KeyColor"),
              MakeGroup(5, L"labels", XMLGRP_ELEMENT_GROUP, {}, L"ENTRYTEXT", L"KeyLabel"),
              MakeGroup(8, L"LAST", 0, {{L"AFTER", L"WORD", 80}})});
  }
  // The members are still alive while this body runs, so the broker is looked up before the scope
  // is torn down.
  ~XMLDefinedElementGroups() override { FindQRBClassBroker()->Unregister(&kByteEntryID); }

  std::int16_t Write(Platform::MemoryStream& stream, XMLOwner& owner) {
    return QrbTest::MakeBlockFilter(GetParam(), &stream, 0)->Write(L"OWN", &owner);
  }
  // Writing leaves the position at the end of the data, hence the rewind. A new filter is made for
  // each pass, so no filter state carries over from the write.
  std::int16_t Read(Platform::MemoryStream& stream, XMLOwner& owner) {
    stream.SetPosition(0);
    return QrbTest::MakeBlockFilter(GetParam(), &stream, 0)->Read(L"OWN", &owner);
  }
  // Gives null both for a missing property object and for one that is not a TByteEntry.
  static TByteEntry* Entry(XMLOwner& owner, const wchar_t* name) {
    return dynamic_cast<TByteEntry*>(owner.GetPropertyObject(name));
  }
  // The class name has to be set first, because the properties are built from the definition it
  // selects.
  static void Build(XMLOwner& owner) {
    owner.SetClassDefName(L"E");
    owner.InitXMLProperties(false);
  }

  // Declared before the provider, so it is set up earlier and torn down later.
  XMLDefinedScope scope;
  FakeDefinitionProvider provider;
};

// The counts cover two empty groups, an empty group ahead of a filled one, and ten labels,
// KeyLabel0 to KeyLabel9. Each case also streams a plain group and a child object behind the
// entries, which would be misread if an entry loop stopped too early or too late.
TEST_P(XMLDefinedElementGroups, ObjectAndTextEntriesReadBackAsManyAsWereWritten) {
  // (entries written: colours, labels)
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {0, 3}, {5, 10}};
  for (const auto& [colors, labels] : cases) {
    SCOPED_TRACE(testing::Message() << colors << " colours, " << labels << " labels");
    XMLOwner writer(&provider);
    Build(writer);
    ASSERT_EQ(writer.CreateElementProperties(3, colors), static_cast<std::int32_t>(colors));
    ASSERT_EQ(writer.CreateElementProperties(5, labels), static_cast<std::int32_t>(labels));
    for (std::uint32_t c = 0; c < colors; ++c) {
      TByteEntry* entry = Entry(writer, (L"KeyColor" + std::to_wstring(c)).c_str());
      ASSERT_NE(entry, nullptr);
      // Five colours get 0x81 to 0x85, so a swapped or repeated entry shows up as a wrong byte.
      entry->data = static_cast<std::uint8_t>(0x81 + c);
    }
    for (std::uint32_t l = 0; l < labels; ++l)
      writer.SetPropertyText(L"KeyLabel" + std::to_wstring(l), L"L" + std::to_wstring(l));
    writer.SetPropertyUInt16(L"AFTER", 808);
    QrbTest::TTestNode tail(nullptr, 9);
    tail.wordValue = 4321;
    writer.trailingChild = &tail;
    Platform::MemoryStream stream;
    // Results below BF_FIRST_ERROR may still be warnings, so this accepts them; only the document
    // formats are held to exactly 0 further down.
    ASSERT_LT(Write(stream, writer), BF_FIRST_ERROR);

    // A reader that held other entries before: the stream's count wins.
    XMLOwner reader(&provider);
    Build(reader);
    // Two entries of each kind make the reader shrink for {0, 0} and grow for {5, 10}.
    reader.CreateElementProperties(3, 2);
    reader.CreateElementProperties(5, 2);
    QrbTest::TTestNode readTail(nullptr, 9);
    reader.trailingChild = &readTail;
    const std::int16_t read = Read(stream, reader);
    EXPECT_LT(read, BF_FIRST_ERROR);
    // A document reads its last entry without a warning of the one after it.
    if (GetParam() == BlockFormat::XML || GetParam() == BlockFormat::JSON) {
      EXPECT_EQ(read, 0);
    }
    EXPECT_EQ(reader.CountProperties(L"colors"), colors);
    EXPECT_EQ(reader.CountProperties(L"labels"), labels);
    for (std::uint32_t c = 0; c < colors; ++c) {
      TByteEntry* entry = Entry(reader, (L"KeyColor" + std::to_wstring(c)).c_str());
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->data, 0x81 + c);
    }
    for (std::uint32_t l = 0; l < labels; ++l)
      EXPECT_EQ(reader.GetPropertyValueText((L"KeyLabel" + std::to_wstring(l)).c_str(), 0, L""),
                L"L" + std::to_wstring(l));
    // Entries are numbered from 0, so the name ending in the count is the first that must not
    // exist: with two colours, KeyColor2.
    EXPECT_FALSE(reader.Has((L"KeyColor" + std::to_wstring(colors)).c_str()));
    EXPECT_FALSE(reader.Has((L"KeyLabel" + std::to_wstring(labels)).c_str()));
    // what follows the entries still reads
    EXPECT_EQ(reader.Value(L"AFTER"), 808u);
    EXPECT_EQ(readTail.wordValue, 4321);
  }
}

// GoogleTest builds the test names from this suffix, so each format needs its own non-empty
// alphanumeric name.
INSTANTIATE_TEST_SUITE_P(Formats, XMLDefinedElementGroups, ::testing::ValuesIn(QrbTest::kBlockFormats),
                         [](const ::testing::TestParamInfo<BlockFormat>& info) {
                           return FormatName(info.param);
                         });

}  // namespace

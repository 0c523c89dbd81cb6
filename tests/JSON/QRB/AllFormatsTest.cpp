// What every format of a tree must do alike: the binary, 32-bit, big binary, XML and JSON
// filters, side by side.
#include <gtest/gtest.h>
#include <json/json.h>
#include <libxml/parser.h>

#include <memory>
#include <string>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"
#include "QRBData/XMLDefined.h"
#include "QRBData/XMLFilter.h"
#include "support/BinaryTestTree.h"
#include "support/BlockFormats.h"
#include "support/XMLDefinedTestModel.h"

namespace {

using namespace Bo_ns;

using Format = QrbTest::BlockFormat;

// The filter keeps working on the caller's stream through a plain pointer, so the stream has to
// outlive the filter returned here.
std::unique_ptr<TBlockFilter> MakeFilter(Format format, Platform::Stream* stream,
                                         std::uint32_t flags) {
  return QrbTest::MakeBlockFilter(format, stream, flags);
}

// Binary is defined by exclusion: a format added to the enumeration counts as binary, and gets the
// file header check below, until it is named here.
bool IsBinary(Format format) { return format != Format::XML && format != Format::JSON; }

// The filter is a temporary that is gone when this returns, so the bytes are looked at only after
// its destructor has run. The result is the filter's own code, where values below BF_FIRST_ERROR
// still include warnings.
std::int16_t Write(Format format, Platform::MemoryStream& stream, const wchar_t* name,
                   IBlockObject* object, std::uint32_t flags = 0) {
  return MakeFilter(format, &stream, flags)->Write(name, object);
}

// The worst message of the read, kept for the checks.
struct ReadResult {
  std::int16_t code = 0;
  // Stays empty when the filter has no message to give.
  std::wstring details;
};

// Builds a fresh filter for the read, so nothing the writing filter knew can help it: all it gets
// is the bytes, the name and the flags.
ReadResult Read(Format format, Platform::MemoryStream& stream, const wchar_t* name,
                IBlockObject* object, std::uint32_t flags = 0) {
  // The write has moved the position along; rewinding here lets a test read straight after Write.
  stream.SetPosition(0);
  auto filter = MakeFilter(format, &stream, flags);
  ReadResult result;
  result.code = filter->Read(name, object);
  // The text is copied out while the filter still lives, because the message is reached through it
  // and the filter goes at the end of this function.
  if (TBlockMsg* worst = filter->GetWorstMessage()) result.details = worst->Details.GetText();
  return result;
}

std::string Bytes(const Platform::MemoryStream& stream) {
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// The JSON form carries no block IDs: list elements come back numbered by the reader.
std::wstring Diff(QrbTest::TBinaryTestTree& read, QrbTest::TBinaryTestTree& written) {
  // Changes the tree that was read: each node takes the ID of its counterpart before the
  // comparison. The loop stops at the shorter list, so a differing count cannot run it past an
  // end. It is applied for every format, which means node IDs are not compared by the tests that
  // use it.
  for (std::uint32_t i = 0; i < read.nodes.Size() && i < written.nodes.Size(); ++i)
    read.nodes[i]->SetID(written.nodes[i]->GetID(), 1);
  return read.Diff(written);
}

class AllFormats : public ::testing::TestWithParam<Format> {
 protected:
  // As a fixture member it is set up before each test body and torn down after the objects
  // declared in that body are gone.
  QrbTest::TFrameworkScope scope;
};

// Each length gets its own trees and stream, so a failure at one length cannot carry over to the
// next. Warnings are tolerated on both sides, while the empty difference text demands equal
// content.
TEST_P(AllFormats, RootNamesOfOneToFortyCharactersRoundTripBehindTheFileHeader) {
  const std::wstring letters = L"ProjectMixerConsoleDeviceUnitsPanels123";
  // The 39 letters plus the X appended in the loop make the longest name; without this check a
  // changed literal would quietly shorten the range, since substr accepts a length beyond the end.
  ASSERT_EQ(letters.size() + 1, 40u);
  for (std::size_t length = 1; length <= 40; ++length) {
    const std::wstring name = (letters + L"X").substr(0, length);
    QrbTest::TBinaryTestTree written;
    written.Fill();
    Platform::MemoryStream stream;
    ASSERT_LT(Write(GetParam(), stream, name.c_str(), &written), BF_FIRST_ERROR) << length;
    if (IsBinary(GetParam())) {
      // the file ID is the name's first four characters, padded with zero bytes
      std::string id(4, '\0');
      // A name of two characters, "Pr", gives the bytes P, r, 0, 0, while "Project" gives "Proj".
      // The cast loses nothing because the letters are plain ASCII.
      for (std::size_t i = 0; i < 4 && i < length; ++i) id[i] = static_cast<char>(name[i]);
      EXPECT_EQ(Bytes(stream).substr(0, 4), id) << length;
    }
    QrbTest::TBinaryTestTree read;
    EXPECT_LT(Read(GetParam(), stream, name.c_str(), &read).code, BF_FIRST_ERROR) << length;
    EXPECT_EQ(Diff(read, written), L"") << length;
  }
}

// An object whose first child is a block that no object takes on reading, and a value after it.
class TSkipProbe : public TBlockObject {
 public:
  TSkipProbe() : TBlockObject(nullptr, 1, false, 0), extra(nullptr, 0x40) {}
  const wchar_t* GetQualifiedClassName() override { return L"TSkipProbe"; }
  // One method serves both directions, so the calls must keep the same order for writing and
  // reading.
  void DoIOObject(TBlockFilter* filter) override {
    // On writing the child is the real node; on reading the pointer is null, which leaves the
    // block in the stream without an object to receive it.
    IBlockObject* child = filter->GetDirection() == BF_DIR_WRITE ? &extra : nullptr;
    filter->DoIONamedBO(L"&Extra", &child, 0x40);
    // Comes after the child on purpose: in a binary stream it reads correctly only if the skip
    // ended exactly behind the child's block.
    filter->DoIOUInt32(L"After", &after);
  }
  QrbTest::TTestNode extra;
  std::uint32_t after = 0;
};

TEST_P(AllFormats, AChildBlockThatNoObjectTakesIsSkippedWithAWarningAndTheRestReads) {
  TSkipProbe written;
  written.extra.dwordValue = 0x11223344;
  written.after = 0xCAFEF00D;
  Platform::MemoryStream stream;
  // The write has to be free of warnings, so that the warning expected below can only come from
  // the read.
  ASSERT_EQ(Write(GetParam(), stream, L"SKP", &written), 0);
  TSkipProbe read;
  const ReadResult result = Read(GetParam(), stream, L"SKP", &read);
  EXPECT_EQ(result.code, BF_GENERAL_WARNING);
  // The message must name the skipped block, otherwise a user could not tell which part of the
  // data was dropped.
  EXPECT_NE(result.details.find(L"&Extra"), std::wstring::npos) << result.details;
  EXPECT_EQ(read.after, 0xCAFEF00Du);
}

TEST_P(AllFormats, AnEmptyValueVectorAskedForByIDIsLeftOutAndReadsBackEmpty) {
  QrbTest::TBinaryTestTree written;
  written.Fill();
  written.numbers.Clear();
  Platform::MemoryStream stream;
  ASSERT_LT(Write(GetParam(), stream, L"VEC", &written), BF_FIRST_ERROR);
  const std::string bytes = Bytes(stream);
  // The layout of the absence check depends on the format. The two other binary formats have no
  // check on their bytes here and are covered by the round trip alone.
  if (GetParam() == Format::Binary32) {
    // no header of an empty block with the vector's ID (ID, option, size 0)
    const std::string emptyBlock("\0\0\0\x21\0\0\0\0\0\0\0\0", 12);
    // The searched bytes are the ID 0x21 with its high byte first, then four zero bytes of option
    // and four of size. The explicit length 12 is needed because the literal contains zero bytes.
    EXPECT_EQ(bytes.find(emptyBlock), std::string::npos);
  } else if (GetParam() == Format::XML) {
    // Decoding starts behind the first two bytes, which are the mark in front of the UTF-16 text.
    EXPECT_EQ(Platform::FromUtf16LE(bytes.data() + 2, bytes.size() - 2).find(L"<Numbers"),
              std::wstring::npos);
  } else if (GetParam() == Format::JSON) {
    EXPECT_EQ(bytes.find("\"Numbers\""), std::string::npos);
  }
  QrbTest::TBinaryTestTree read;
  // The target starts with three numbers. With an empty target, a reader that never touched the
  // vector would pass as well.
  read.Fill();
  ASSERT_EQ(read.numbers.Size(), 3u);
  EXPECT_LT(Read(GetParam(), stream, L"VEC", &read).code, BF_FIRST_ERROR);
  EXPECT_EQ(read.numbers.Size(), 0u);
  EXPECT_EQ(Diff(read, written), L"");
}

TEST_P(AllFormats, AGroupMissingFromTheStreamIsOptionalAndTheOwnersLaterChildrenRead) {
  QrbTest::XMLDefinedScope xmlScope;
  QrbTest::FakeDefinitionProvider provider;
  // An older class with one group; the newer one has gained a second at its end.
  QrbTest::AddClass(provider, L"OLD", {QrbTest::MakeGroup(2, L"FIRST", 0, {{L"A", L"WORD", 20}})});
  QrbTest::AddClass(provider, L"NEW",
                    {QrbTest::MakeGroup(2, L"FIRST", 0, {{L"A", L"WORD", 20}}),
                     QrbTest::MakeGroup(3, L"SECOND", 0, {{L"B", L"WORD", 30}})});
  QrbTest::TTestNode writtenTail(nullptr, 0x77);
  writtenTail.dwordValue = 0x12345678;
  QrbTest::XMLOwner writer(&provider);
  // The class name goes first, because the class definition is what gives the owner its properties
  // A or B.
  writer.SetClassDefName(L"OLD");
  writer.SetPropertyUInt16(L"A", 11);
  writer.trailingChild = &writtenTail;
  Platform::MemoryStream stream;
  ASSERT_LT(Write(GetParam(), stream, L"OWN", &writer), BF_FIRST_ERROR);

  QrbTest::TTestNode readTail(nullptr, 0x77);
  QrbTest::XMLOwner reader(&provider);
  reader.SetClassDefName(L"NEW");
  // Set before the read as a sentinel: the stream has no group 3, so 55 must still be there
  // afterwards.
  reader.SetPropertyUInt16(L"B", 55);
  reader.trailingChild = &readTail;
  // Stricter than the other tests: a missing group may not even raise a warning.
  EXPECT_LT(Read(GetParam(), stream, L"OWN", &reader).code, BF_GENERAL_WARNING);
  EXPECT_EQ(reader.Value(L"A"), 11u);
  EXPECT_EQ(reader.Value(L"B"), 55u);
  // Block 0x77 stands where the reader looks for group 3. Its value arrives only if the failed
  // search left that block unread.
  EXPECT_EQ(readTail.dwordValue, 0x12345678u);
}

INSTANTIATE_TEST_SUITE_P(Filters, AllFormats,
                         ::testing::Values(Format::Binary, Format::Binary32, Format::BigBinary,
                                           Format::XML, Format::JSON),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           // The returned text becomes part of the test's name, so it must be
                           // unique and made of letters and digits.
                           switch (info.param) {
                             case Format::Binary: return "Binary";
                             case Format::Binary32: return "Binary32";
                             case Format::BigBinary: return "BigBinary";
                             case Format::XML: return "XML";
                             case Format::JSON: return "JSON";
                           }
                           return "";
                         });

// ---- texts of every kind of character in the two document formats ----

class TTextProbe : public TBlockObject {
 public:
  // The limit of 400 leaves ample room for the test string, so a shortened text cannot be blamed
  // on the capacity.
  TTextProbe() : TBlockObject(nullptr, 1, false, 0), text(this, 400, L"", 0, nullptr) {}
  const wchar_t* GetQualifiedClassName() override { return L"TTextProbe"; }
  // The name is fetched at each call, which lets a test replace it after construction.
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOValue(valueName, &text, nullptr); }
  TBVarString2 text;
  const wchar_t* valueName = L"Text";
};

// Controls, the characters XML keeps (tab, line feed, carriage return), markup, characters
// beyond 16 bits, the replacement character, the two non-characters and the escape itself.
const std::wstring kEveryClass = std::wstring(L"a\x01\x02\x08\x0B\x0C\x0E\x1F|\t\n\r|\x7F\x85") +
                                 L"<&>]]>\"'|\xD7FF\xE000\xFFFD\xFFFE\xFFFF|" +
                                 L"\U00010000\U0001F600\U0010FFFF|\\u0041\\";

TEST(DocumentFormats, EveryClassOfCharacterGivesAStrictlyWellFormedXMLDocumentAndReadsBackEqual) {
  QrbTest::TFrameworkScope scope;
  TTextProbe written;
  ASSERT_TRUE(written.text.SetText(kEveryClass) || written.text.GetText() == kEveryClass);
  // Proves that the object holds the complete string before it is written; otherwise both sides
  // could agree on a damaged one.
  ASSERT_EQ(written.text.GetText(), kEveryClass);
  Platform::MemoryStream stream;
  ASSERT_EQ(TXMLFilter(&stream, 0x01, nullptr).Write(L"TXT", &written), 0);
  const std::string bytes = Bytes(stream);
  // libxml2 without recovery: any character XML 1.0 cannot hold fails the parse
  xmlDocPtr document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // Does not stop the test on failure, so the filter's own read is still tried and reported.
  EXPECT_NE(document, nullptr);
  if (document) xmlFreeDoc(document);
  TTextProbe read;
  // The stream is not rewound after the write, so this relies on the filter finding the start of
  // the document itself.
  EXPECT_EQ(TXMLFilter(&stream, 0x01, nullptr).Read(L"TXT", &read), 0);
  EXPECT_EQ(read.text.GetText(), kEveryClass);
}

TEST(DocumentFormats, EveryClassOfCharacterGivesStrictJSONAndReadsBackEqual) {
  QrbTest::TFrameworkScope scope;
  TTextProbe written;
  written.text.SetText(kEveryClass);
  Platform::MemoryStream stream;
  ASSERT_EQ(TJSONFilter(&stream, 0x01, nullptr).Write(L"TXT", &written), 0);
  const std::string bytes = Bytes(stream);
  Json::CharReaderBuilder builder;
  // Strict mode turns off the extensions JsonCpp otherwise accepts, such as comments, and rejects
  // duplicate keys and text after the root.
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  EXPECT_TRUE(reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors)) << errors;
  TTextProbe read;
  EXPECT_EQ(TJSONFilter(&stream, 0x01, nullptr).Read(L"TXT", &read), 0);
  EXPECT_EQ(read.text.GetText(), kEveryClass);
}

// A lone "&" is refused although "&Extra" writes without a warning in the skip test, so it is what
// remains besides the sign that has to make a name.
TEST(DocumentFormats, AValueNameThatCannotBeAnXMLNameIsRefused) {
  QrbTest::TFrameworkScope scope;
  for (const wchar_t* name : {L"1st", L"#", L"&", L"9Lives"}) {
    TTextProbe written;
    written.text.SetText(L"x");
    written.valueName = name;
    Platform::MemoryStream stream;
    EXPECT_GE(TXMLFilter(&stream, 0x01, nullptr).Write(L"TXT", &written), BF_FIRST_ERROR) << name;
  }
  TTextProbe root;
  Platform::MemoryStream stream;
  // The root's name becomes an element too and falls under the same rule, even though its value
  // name is a good one.
  EXPECT_GE(TXMLFilter(&stream, 0x01, nullptr).Write(L"2nd", &root), BF_FIRST_ERROR);
}

}  // namespace

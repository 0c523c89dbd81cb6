/*
 * Checks the JSON filter by writing small block objects to a memory stream and reading them back,
 * and by feeding it handwritten documents. The written text is judged in three ways: parsed again
 * by JsonCpp, inspected through the writer's own document, or compared as raw characters where
 * layout matters. A probe object with one value of each basic kind serves the tests on member
 * forms and errors, and the shared test tree covers lists and nesting. Failures must come back as
 * result codes, so the tests on damaged input also watch for exceptions.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"
#include "support/BinaryTestTree.h"

namespace {

using namespace Bo_ns;
using QrbTest::TBinaryTestTree;

class TJSONProbe : public TBlockObject {
 public:
  // The name holds up to 40 characters and belongs to the probe, which is passed as its parent.
  TJSONProbe() : TBlockObject(nullptr, 1, false, 0), name(this, 40, L"", 0, nullptr) {}
  const wchar_t* GetQualifiedClassName() override { return L"TJSONProbe"; }
  // Name comes first, so a document without it ends in BF_MISSING even when all the other members
  // are in order.
  void DoIOObject(TBlockFilter* filter) override {
    filter->DoIOValue(L"Name", &name, nullptr);
    filter->DoIOUInt16(L"Count", &count);
    filter->DoIOInt8(L"I8", &i8);
    filter->DoIOWChar(L"Char", &ch);
    filter->DoIOBool(L"Flag", &flag);
    filter->DoIOInt32(L"I32", &i32);
  }
  TBVarString2 name;
  std::uint16_t count = 0;
  std::int8_t i8 = 0;
  wchar_t ch = 0;
  bool flag = false;
  std::int32_t i32 = 0;
};

std::string Text(const Platform::MemoryStream& stream) {
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// Returns the bare result code; the object keeps whatever was set before a failure.
std::int16_t ReadJSON(const std::string& json, TBlockObject& object, const wchar_t* name) {
  Platform::MemoryStream stream(std::vector<std::uint8_t>(json.begin(), json.end()));
  TJSONFilter filter(&stream, 0x01, nullptr);
  return filter.Read(name, &object);
}

TEST(JSONFilterTest, TestTreeRoundTripsAndComparesEqual) {
  // Writer and reader always share the flags of the round, and each round starts with a new stream
  // and new trees.
  for (std::uint32_t flags : {0x01u, 0x00u, 0x42u, 0x101u}) {
    SCOPED_TRACE(flags);
    TBinaryTestTree original;
    original.Fill(4);
    Platform::MemoryStream stream;
    TJSONFilter writer(&stream, flags, nullptr);
    ASSERT_EQ(writer.Write(L"QP9", &original), 0);
    TBinaryTestTree copy;
    TJSONFilter reader(&stream, flags, nullptr);
    EXPECT_EQ(reader.Read(L"QP9", &copy), 0);
    // The JSON form carries no block IDs: list elements come back numbered by the reader.
    ASSERT_EQ(copy.nodes.Size(), original.nodes.Size());
    for (std::uint32_t i = 0; i < copy.nodes.Size(); ++i)
      copy.nodes[i]->SetID(original.nodes[i]->GetID(), 1);
    EXPECT_EQ(copy.Diff(original), L"");
  }
}

TEST(JSONFilterTest, ProjectDocumentHasFileHeaderAndRootOnly) {
  TBinaryTestTree tree;
  tree.Fill(2);
  Platform::MemoryStream stream;
  TJSONFilter writer(&stream, 0x42, nullptr);
  ASSERT_EQ(writer.Write(L"QP9", &tree), 0);
  Json::Value root;
  std::string errors;
  const std::string text = Text(stream);
  std::unique_ptr<Json::CharReader> parser(Json::CharReaderBuilder().newCharReader());
  ASSERT_TRUE(parser->parse(text.data(), text.data() + text.size(), &root, &errors));
  // JsonCpp keeps members sorted by key, so this compares which members exist, not their order in
  // the text.
  EXPECT_EQ(root.getMemberNames(), (std::vector<std::string>{"FileHeader", "QP9"}));
  EXPECT_EQ(root["FileHeader"].getMemberNames(),
            (std::vector<std::string>{"FileID", "FileVersion", "LowestFirmwareVersion",
                                      "LowestSoftwareVersion", "WriteTime"}));
  // Unlike the binary header, which fills the ID up to four bytes, the document holds just the
  // three characters.
  EXPECT_EQ(root["FileHeader"]["FileID"].asString(), "QP9");
  // Lists are arrays under the element name, three-blank indentation.
  EXPECT_EQ(root["QP9"]["Numbers"]["Number"].size(), 3u);
  EXPECT_EQ(root["QP9"]["Nodes"]["Node"].size(), 2u);
  // Parsing hides blanks, so the indentation is checked on the text itself.
  EXPECT_NE(text.find("\n   \"FileHeader\" : {"), std::string::npos) << text.substr(0, 200);
}

TEST(JSONFilterTest, MemberForms) {
  TJSONProbe probe;
  probe.name.SetText(L"Kan\u00e4l \u4e2d");
  probe.count = 7;
  probe.i8 = -1;
  probe.ch = 0x00E9;
  probe.flag = true;
  Platform::MemoryStream stream;
  TJSONFilter writer(&stream, 0x01, nullptr);
  ASSERT_EQ(writer.Write(L"P", &probe), 0);
  // Refers into the document owned by the writer, so the writer must stay alive while p is used.
  const Json::Value& p = (*writer.GetDocument())["P"];
  EXPECT_EQ(p.getMemberNames(),
            (std::vector<std::string>{"Char", "Count", "Flag", "I32", "I8", "Name"}));
  EXPECT_TRUE(p["Count"].isUInt());
  // The signed byte is widened to 64 bits with its sign before it is printed: -1 becomes sixteen F
  // digits. The character 0xE9 below is padded with zeros to the same width.
  EXPECT_EQ(p["I8"].asString(), "0xFFFFFFFFFFFFFFFF");
  EXPECT_EQ(p["Char"].asString(), "0x00000000000000E9");

  TJSONProbe copy;
  TJSONFilter reader(&stream, 0x01, nullptr);
  ASSERT_EQ(reader.Read(L"P", &copy), 0);
  EXPECT_EQ(copy.name.GetText(), L"Kan\u00e4l \u4e2d");
  // The sixteen F digits have to come back as -1, not be refused as too large for eight bits.
  EXPECT_EQ(copy.i8, -1);
  EXPECT_EQ(copy.ch, 0x00E9);
  EXPECT_TRUE(copy.flag);
}

// Each row damages one thing in an otherwise good document. A number is no flag, -1 does not fit
// an unsigned count, 4294967295 exceeds the signed 32-bit maximum of 2147483647, and 5 is no text.
// The row with result 0 marks the tolerant side: true passes as a count and 2.0 as a whole number.
TEST(JSONFilterTest, MistypedAndUnfitMembersAreWrongTypeNotExceptions) {
  struct Case {
    const char* json;
    std::int16_t result;
  };
  const Case cases[] = {
      {R"({"P":{"Name":"x","Count":1,"I8":"0x1","Char":"0x41","Flag":1,"I32":0}})", BF_WRONG_TYPE},
      {R"({"P":{"Name":"x","Count":-1,"I8":"0x1","Char":"0x41","Flag":true,"I32":0}})",
       BF_WRONG_TYPE},
      {R"({"P":{"Name":"x","Count":1,"I8":"0x1","Char":"0x41","Flag":true,"I32":4294967295}})",
       BF_WRONG_TYPE},
      {R"({"P":{"Name":5,"Count":1,"I8":"0x1","Char":"0x41","Flag":true,"I32":0}})", BF_WRONG_TYPE},
      // a member the document lacks is missing, as in the other formats
      {R"({"P":{"Count":1,"I8":"0x1","Char":"0x41","Flag":true,"I32":0}})", BF_MISSING},
      {R"({"P":{"Name":"x","Count":true,"I8":"0x1","Char":"0x41","Flag":true,"I32":2.0}})", 0},
      {R"({"P":{"Name":"x", )", BF_GENERAL_ERROR},
      {"", BF_GENERAL_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    TJSONProbe probe;
    probe.i32 = 9;
    std::int16_t result = -1;
    // The value -1 set beforehand remains if the call throws, so the next check fails as well
    // instead of seeing a leftover code.
    EXPECT_NO_THROW(result = ReadJSON(c.json, probe, L"P"));
    EXPECT_EQ(result, c.result);
  }
}

TEST(JSONFilterTest, EmptyObjectVectorIsNullAndReadsBackEmpty) {
  TBinaryTestTree tree;
  tree.Fill(0);
  Platform::MemoryStream stream;
  TJSONFilter writer(&stream, 0x01, nullptr);
  ASSERT_EQ(writer.Write(L"T", &tree), 0);
  // Written with its ID, an empty vector is left out; the read leaves the copy's vector empty.
  EXPECT_FALSE((*writer.GetDocument())["T"].isMember("Nodes"));
  TBinaryTestTree copy;
  TJSONFilter reader(&stream, 0x01, nullptr);
  EXPECT_EQ(reader.Read(L"T", &copy), 0);
  EXPECT_EQ(copy.nodes.Size(), 0u);
}

}  // namespace

// JsonCpp throws when nesting passes its limit instead of reporting a parse error, so the filter
// has to catch that and turn it into a code and a message.
TEST(JSONFilterTest, NestingPastTheLibraryLimitIsADamagedFileWithTheLibrarysText) {
  const std::string json(1000, '[');
  Platform::MemoryStream stream(std::vector<std::uint8_t>(json.begin(), json.end()));
  TJSONFilter filter(&stream, 0x01, nullptr);
  TJSONProbe probe;
  std::int16_t result = -1;
  EXPECT_NO_THROW(result = filter.Read(L"P", &probe));
  EXPECT_EQ(result, BF_GENERAL_ERROR);
  // The library's wording is kept in the details, which tells this case from ordinary broken text.
  EXPECT_NE(filter.GetWorstMessage()->Details.GetText().find(L"stackLimit"), std::wstring::npos);
}

TEST(JSONFilterTest, MembersOpenTheirObjectsAndArraysOnTheirOwnLineInEveryPiece) {
  // Large enough to reach the stream in many pieces.
  TBinaryTestTree tree;
  tree.Fill(2000);
  Platform::MemoryStream stream;
  TJSONFilter writer(&stream, 0x01, nullptr);
  ASSERT_EQ(writer.Write(L"QP9", &tree), 0);
  const std::string text = Text(stream);
  // Guards the premise of the test: a smaller text might pass through in one piece and prove
  // nothing about the seams.
  ASSERT_GT(text.size(), 200000u);
  // Searching backwards from position 0 can match only at the very start, so this is a comparison
  // of the beginning. Nodes leads because of the sorted keys.
  EXPECT_EQ(
      text.rfind("{\n   \"QP9\" : {\n      \"Nodes\" : {\n         \"Node\" : [\n            {\n",
                 0),
      0u);
  // An opening bracket moved to the next line would leave a line ending in a colon and a blank;
  // none may occur anywhere, including where two pieces meet.
  EXPECT_EQ(text.find(" : \n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 3), "\n}\n");
  TBinaryTestTree copy;
  TJSONFilter reader(&stream, 0x01, nullptr);
  EXPECT_EQ(reader.Read(L"QP9", &copy), 0);
  EXPECT_EQ(copy.nodes.Size(), 2000u);
}

/*
 * Checks the XML filter in both directions: writing block objects to UTF-16 text and reading such
 * text back into them. An object's DoIOObject serves both ways, so the names it streams become the
 * elements of the document, in the order of the calls. Written documents are turned into UTF-8 and
 * parsed again with libxml2, while ReadText feeds hand-written XML to the reader. Round trips pass
 * one stream from writer to reader without rewinding it, and input that cannot be parsed has to
 * end in a status with the target's value untouched.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BString.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/XMLFilter.h"
#include "support/BinaryTestTree.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Bo_ns;
using QrbTest::TBinaryTestTree;

// One value of each kind, streamed straight into the object's element.
class TValueProbe : public TBlockObject {
 public:
  TValueProbe() : TBlockObject(nullptr, 1, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"TValueProbe"; }
  // The same calls write and read. Characters that an XML name cannot hold drop out, so Value (dB)
  // becomes the element ValuedB, and the stream makes two elements, DataSize and Data.
  void DoIOObject(TBlockFilter* filter) override {
    filter->DoIOUInt8(L"U8", &u8);
    filter->DoIOInt8(L"I8", &i8);
    filter->DoIOInt16(L"I16", &i16);
    filter->DoIOInt32(L"I32", &i32);
    filter->DoIOInt64(L"I64", &i64);
    filter->DoIODouble(L"Value (dB)", &dbl);
    filter->DoIOBool(L"Flag", &flag);
    filter->DoIOStream(L"Data", &data);
  }
  std::uint8_t u8 = 0;
  std::int8_t i8 = 0;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  double dbl = 0;
  bool flag = false;
  Platform::MemoryStream data;
};

std::string Utf8Of(const Platform::MemoryStream& stream) {
  const auto& bytes = stream.Bytes();
  // Guards the subtraction below: with fewer than two bytes it would wrap to a huge unsigned
  // length. The two skipped bytes are the byte order mark, which is not checked here.
  if (bytes.size() < 2) return std::string();
  return Platform::ToUtf8(Platform::FromUtf16LE(bytes.data() + 2, bytes.size() - 2));
}

// Looks at direct children only and takes the first match. The special text for an absent element
// keeps it apart from one that is present but empty, and a null parent counts as absent, so calls
// can be nested.
std::string ChildText(xmlNode* parent, const char* name) {
  for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE &&
        std::string(reinterpret_cast<const char*>(child->name)) == name) {
      xmlChar* content = xmlNodeGetContent(child);
      std::string text = content ? reinterpret_cast<const char*>(content) : "";
      xmlFree(content);
      return text;
    }
  }
  return "<missing>";
}

std::vector<std::string> ElementNames(xmlNode* parent) {
  std::vector<std::string> names;
  for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE)
      names.emplace_back(reinterpret_cast<const char*>(child->name));
  return names;
}

// The document as written, parsed back from the stream's bytes: the writer keeps no tree.
class TWrittenDocument {
 public:
  // The text is UTF-8 by now, but its declaration still says UTF-16; XML_PARSE_IGNORE_ENC keeps
  // the parser from following it. If parsing fails the document stays null and Root returns null.
  explicit TWrittenDocument(const Platform::MemoryStream& stream) {
    const std::string text = Utf8Of(stream);
    document_ = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
  }
  ~TWrittenDocument() {
    if (document_) xmlFreeDoc(document_);
  }
  TWrittenDocument(const TWrittenDocument&) = delete;
  TWrittenDocument& operator=(const TWrittenDocument&) = delete;
  xmlDoc* Get() const { return document_; }
  xmlNode* Root() const { return document_ ? xmlDocGetRootElement(document_) : nullptr; }

 private:
  xmlDoc* document_ = nullptr;
};

xmlNode* Child(xmlNode* parent, const char* name) {
  for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE &&
        std::string(reinterpret_cast<const char*>(child->name)) == name)
      return child;
  return nullptr;
}

// The string's bytes go to the filter as they are, without a byte order mark. The stream and
// filter end with the call, so only the status and the object's values can be examined afterwards.
std::int16_t ReadText(const std::string& xml, TBlockObject& object, const wchar_t* name,
                      std::uint32_t flags = 0x01) {
  Platform::MemoryStream stream(std::vector<std::uint8_t>(xml.begin(), xml.end()));
  TXMLFilter filter(&stream, flags, nullptr);
  return filter.Read(name, &object);
}

TEST(XMLFilterTest, TestTreeRoundTripsAndComparesEqual) {
  for (std::uint32_t flags : {0x00u, 0x01u, 0x09u}) {
    SCOPED_TRACE(flags);
    TBinaryTestTree original;
    original.Fill(4);
    Platform::MemoryStream stream;
    TXMLFilter writer(&stream, flags, nullptr);
    ASSERT_LT(writer.Write(L"TRE", &original), BF_FIRST_ERROR);
    ASSERT_GE(stream.Size(), 2);
    EXPECT_EQ(stream.Bytes()[0], 0xFF);
    EXPECT_EQ(stream.Bytes()[1], 0xFE);
    EXPECT_EQ(Utf8Of(stream).rfind("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<QRB>\n", 0), 0u);

    TBinaryTestTree copy;
    // The writer has left the position at the end and nobody moves it back: the filter starts
    // reading at the front by itself.
    TXMLFilter reader(&stream, flags, nullptr);
    EXPECT_EQ(reader.Read(L"TRE", &copy), 0);
    EXPECT_EQ(copy.Diff(original), L"");
  }
}

TEST(XMLFilterTest, DebugDumpHasOneRootElementWithBlockInfoFirst) {
  TBinaryTestTree tree;
  tree.Fill(1);
  Platform::MemoryStream stream;
  TXMLFilter writer(&stream, 0x09, nullptr);
  ASSERT_EQ(writer.Write(L"DebugObject", &tree), 0);
  EXPECT_EQ(writer.GetDocument(), nullptr);
  const TWrittenDocument written(stream);
  xmlNode* qrb = written.Root();
  ASSERT_NE(qrb, nullptr);
  EXPECT_EQ(ElementNames(qrb), std::vector<std::string>{"DebugObject"});
  xmlNode* root = Child(qrb, "DebugObject");
  ASSERT_FALSE(ElementNames(root).empty());
  EXPECT_EQ(ElementNames(root)[0], "BlockInfo");
  EXPECT_EQ(ChildText(Child(root, "BlockInfo"), "ID"), "0x00000007");
  EXPECT_EQ(ChildText(Child(root, "BlockInfo"), "BlockOption"), "0x00000000");
  // Child lists lose their "&"; four blanks per level.
  EXPECT_NE(Child(root, "Nodes"), nullptr);
  EXPECT_NE(Utf8Of(stream).find("\n    <DebugObject>\n        <BlockInfo>\n"), std::string::npos);
}

TEST(XMLFilterTest, FileHeaderValuesComeFirstUnderQRB) {
  TBinaryTestTree tree;
  Platform::MemoryStream stream;
  TBlockFilterVersion versions;
  versions.fileVersion = 0x09016400;
  TXMLFilter writer(&stream, 0x02, &versions);
  ASSERT_EQ(writer.Write(L"HWI", &tree), 0);
  const TWrittenDocument written(stream);
  xmlNode* qrb = written.Root();
  EXPECT_EQ(ElementNames(qrb),
            (std::vector<std::string>{"FileID", "FileVersion", "WriteTime", "LowestSoftwareVersion",
                                      "LowestFirmwareVersion", "HWI"}));
  EXPECT_EQ(ChildText(qrb, "FileID"), "HWI");
  EXPECT_EQ(ChildText(qrb, "FileVersion"), "0x09016400");
}

TEST(XMLFilterTest, ValueTextsAsWritten) {
  TValueProbe probe;
  probe.u8 = 255;
  probe.i8 = -1;
  probe.i16 = -2;
  probe.i32 = -1;
  probe.i64 = std::int64_t{1} << 32;
  probe.dbl = 1.5;
  probe.flag = true;
  // 300 bytes are more than one byte can count and give DataSize 0x12c. Each byte is written as
  // two hexadecimal digits, hence the 600 characters expected below.
  std::vector<std::uint8_t> bytes(300);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  probe.data.Write(bytes.data(), bytes.size());
  probe.data.SetPosition(0);
  // A decimal comma locale must not leak into the file.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string at once, because a later setlocale call may overwrite the text behind the
  // pointer.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

  Platform::MemoryStream stream;
  TXMLFilter writer(&stream, 0x09, nullptr);
  ASSERT_EQ(writer.Write(L"Probe", &probe), 0);
  std::setlocale(LC_NUMERIC, saved.c_str());
  const TWrittenDocument written(stream);
  xmlNode* element = Child(written.Root(), "Probe");
  // Integers are written in hexadecimal at the full width of their type, negative ones as two's
  // complement: -1 is 0xff in eight bits and 0xffffffff in 32. 2 to the power of 32 needs nine
  // digits and shows that the upper half of the I64 is kept.
  const std::vector<std::pair<const char*, std::string>> expected = {
      {"U8", "0xff"},
      {"I8", "0xff"},
      {"I16", "0xfffe"},
      {"I32", "0xffffffff"},
      {"I64", "0x0000000100000000"},
      {"ValuedB", "1.5"},
      {"Flag", "true"},
      {"DataSize", "0x0000012c"},
  };
  for (const auto& [name, text] : expected) EXPECT_EQ(ChildText(element, name), text) << name;
  EXPECT_EQ(ChildText(element, "Data").size(), 600u);

  TValueProbe copy;
  TXMLFilter reader(&stream, 0x09, nullptr);
  ASSERT_EQ(reader.Read(L"Probe", &copy), 0);
  EXPECT_EQ(copy.u8, 255);
  EXPECT_EQ(copy.i8, -1);
  EXPECT_EQ(copy.i16, -2);
  EXPECT_EQ(copy.i64, std::int64_t{1} << 32);
  EXPECT_EQ(copy.dbl, 1.5);
  EXPECT_TRUE(copy.flag);
  EXPECT_EQ(copy.data.Bytes(), bytes);
}

class TTextHolder : public TBlockObject {
 public:
  TTextHolder() : TBlockObject(nullptr, 1, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"TTextHolder"; }
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOValue(L"Text", &text); }
  TBVarString<255> text;
};

TEST(XMLFilterTest, DocumentIsSavedAsUtf16LEWithItsMarkAndEntities) {
  TTextHolder holder;
  // Holds letters beyond ASCII, the three markup characters, a carriage return, a character past
  // U+FFFF and a check mark. The carriage return has to be written as a character reference, since
  // an XML parser turns a bare one into a line feed and the text would come back changed.
  const std::wstring text = L"Gr\u00FC\u00DFe <&> a\rb \U0001D11E \u2713 end";
  holder.text.SetText(text);
  Platform::MemoryStream stream;
  TXMLFilter writer(&stream, 0x01, nullptr);
  ASSERT_EQ(writer.Write(L"Holder", &holder), 0);
  const auto& bytes = stream.Bytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  ASSERT_EQ(bytes.size() % 2, 0u);
  const std::wstring saved = Platform::FromUtf16LE(bytes.data() + 2, bytes.size() - 2);
  EXPECT_EQ(saved.rfind(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<QRB>\n", 0), 0u);
  EXPECT_NE(saved.find(L">Gr\u00FC\u00DFe &lt;&amp;&gt; a&#13;b \U0001D11E \u2713 end</"),
            std::wstring::npos);
  // The character beyond the 16-bit range is one surrogate pair.
  const std::string raw(bytes.begin(), bytes.end());
  // U+1D11E splits into the units D834 and DD1E; with the low byte first that is 34 D8 1E DD.
  EXPECT_NE(raw.find("\x34\xD8\x1E\xDD"), std::string::npos);

  TTextHolder copy;
  TXMLFilter reader(&stream, 0x01, nullptr);
  ASSERT_EQ(reader.Read(L"Holder", &copy), 0);
  EXPECT_EQ(copy.text.GetText(), text);
}

TEST(XMLFilterTest, BlankValueTextsSurviveWhileLayoutBlanksGo) {
  for (const std::wstring text : {L"   ", L"\n\t ", L" a ", L""}) {
    SCOPED_TRACE(Platform::ToUtf8(text));
    TTextHolder holder;
    holder.text.SetText(text);
    Platform::MemoryStream stream;
    TXMLFilter writer(&stream, 0x01, nullptr);
    ASSERT_EQ(writer.Write(L"Holder", &holder), 0);
    TTextHolder copy;
    // A start value different from each of the four texts: without it, an empty text that was
    // never stored would look like a correct read.
    copy.text.SetText(L"x");
    TXMLFilter reader(&stream, 0x01, nullptr);
    ASSERT_EQ(reader.Read(L"Holder", &copy), 0);
    EXPECT_EQ(copy.text.GetText(), text);
    // The indentation among the elements leaves no text nodes in the document read.
    xmlNode* element = Child(xmlDocGetRootElement(reader.GetDocument()), "Holder");
    ASSERT_NE(element, nullptr);
    for (xmlNode* child = element->children; child; child = child->next)
      EXPECT_EQ(child->type, XML_ELEMENT_NODE);
  }
  // Blanks beside a comment in a value are text, as they always were.
  TTextHolder commented;
  EXPECT_EQ(ReadText("<QRB>\n  <Holder>\n    <BlockInfo><ID>1</ID><BlockOption>0</BlockOption>"
                     "</BlockInfo>\n    <Text> <!-- c --> </Text>\n  </Holder>\n</QRB>",
                     commented, L"Holder"),
            0);
  // One blank before the comment and one after it make two; the comment itself adds nothing.
  EXPECT_EQ(commented.text.GetText(), L"  ");
}

TEST(XMLFilterTest, LargeDocumentReadsFromAFileAsFromMemory) {
  TBinaryTestTree original;
  original.Fill(100);
  Platform::MemoryStream stream;
  TXMLFilter writer(&stream, 0x00, nullptr);
  ASSERT_EQ(writer.Write(L"TRE", &original), 0);
  // Many pieces of the parser's reads.
  ASSERT_GT(stream.Size(), 1 << 16);
  QrbTest::ScratchFolder scratch;
  stream.SaveToFile(scratch.Path() / "tree.xml");
  TBinaryTestTree fromFile;
  TXMLFilter fileReader(scratch.WPath() + L"/tree.xml", 0x00, nullptr);
  EXPECT_EQ(fileReader.Read(L"TRE", &fromFile), 0);
  EXPECT_EQ(fromFile.Diff(original), L"");
  TBinaryTestTree fromMemory;
  TXMLFilter memoryReader(&stream, 0x00, nullptr);
  EXPECT_EQ(memoryReader.Read(L"TRE", &fromMemory), 0);
  EXPECT_EQ(fromMemory.Diff(original), L"");
  // The whole stream was taken.
  EXPECT_EQ(stream.Position(), stream.Size());
}

// A memory stream gets a large document's pieces at the end, in one growth: the bytes are
// those a file gets piece by piece, and bytes of the stream past the document stay.
TEST(XMLFilterTest, LargeDocumentWritesTheSameBytesToMemoryAndToAFile) {
  TBinaryTestTree original;
  original.Fill(200);
  QrbTest::ScratchFolder scratch;
  // Without the header: its write time may tick over between the runs.
  const std::uint32_t flags = BF_MODE_NO_FILE_HEADER;
  {
    // The inner block ends the writer before the file is loaded, so the load sees everything it
    // wrote.
    TXMLFilter fileWriter(scratch.WPath() + L"/tree.xml", flags, nullptr);
    ASSERT_EQ(fileWriter.Write(L"TRE", &original), 0);
  }
  Platform::MemoryStream fromFile;
  fromFile.LoadFromFile(scratch.Path() / "tree.xml");
  ASSERT_GT(fromFile.Size(), 3 << 16);
  Platform::MemoryStream memory;
  TXMLFilter writer(&memory, flags, nullptr);
  ASSERT_EQ(writer.Write(L"TRE", &original), 0);
  EXPECT_TRUE(memory.Bytes() == fromFile.Bytes());
  EXPECT_EQ(memory.Position(), memory.Size());

  // Written over a longer stream (from its start): the tail beyond the document is kept.
  const std::size_t size = fromFile.Bytes().size();
  Platform::MemoryStream longer;
  std::vector<std::uint8_t> filler(size + 100, 0x5A);
  longer.Write(filler.data(), filler.size());
  TXMLFilter overWriter(&longer, flags, nullptr);
  ASSERT_EQ(overWriter.Write(L"TRE", &original), 0);
  ASSERT_EQ(longer.Bytes().size(), size + 100);
  // The position stops right behind the document and not at the end of the longer stream.
  EXPECT_EQ(longer.Position(), static_cast<std::int64_t>(size));
  EXPECT_TRUE(std::equal(fromFile.Bytes().begin(), fromFile.Bytes().end(), longer.Bytes().begin()));
  EXPECT_EQ(longer.Bytes().back(), 0x5A);
}

TEST(XMLFilterTest, ValueTextsAsRead) {
  // Each row sets three elements at once; the texts of one row have nothing to do with each other.
  // Start values are 77, 9.0 and true, so a row expecting one of the first two says the text was
  // rejected and the old value kept.
  struct Case {
    const char* i32Text;
    std::int32_t i32;
    const char* dblText;
    double dbl;
    const char* flagText;
    bool flag;
  };
  // Integers take leading blanks and the hexadecimal prefixes $, 0X and x; 99999999999 exceeds 32
  // bits and is rejected. Doubles accept a comma and outer blanks, but 1.5x fails as a whole. For
  // flags only the exact text true is true: True, 1, yes and an empty text store false.
  const Case cases[] = {
      {"  -5", -5, "1,25", 1.25, "True", false},
      {"$1F", 0x1F, "-2.5e-3", -2.5e-3, "true", true},
      {"0X10", 16, "junk", 9.0, "1", false},
      {"x7fffffff", 0x7FFFFFFF, "", 9.0, "false", false},
      {"99999999999", 77, "1.5x", 9.0, "", false},
      {"no number", 77, " 3 ", 3.0, "yes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i32Text);
    const std::string xml = std::string(
                                "<QRB><Probe><BlockInfo><ID>1</ID><BlockOption>0</BlockOption>"
                                "</BlockInfo><I32>") +
                            c.i32Text + "</I32><ValuedB>" + c.dblText + "</ValuedB><Flag>" +
                            c.flagText + "</Flag></Probe></QRB>";
    TValueProbe probe;
    probe.i32 = 77;
    probe.dbl = 9.0;
    probe.flag = true;
    // Values without an element raise 100 and stay as they are.
    EXPECT_EQ(ReadText(xml, probe, L"Probe"), BF_MISSING);
    EXPECT_EQ(probe.i32, c.i32);
    EXPECT_EQ(probe.dbl, c.dbl);
    EXPECT_EQ(probe.flag, c.flag);
  }
}

TEST(XMLFilterTest, ElementWithElementsInsteadOfTextFails) {
  TValueProbe probe;
  probe.i32 = 5;
  // I32 holds an element where text belongs. The probe's other values are missing too, but the
  // status returned is the one for I32, and its old value stays.
  EXPECT_EQ(ReadText("<QRB><Probe><BlockInfo><ID>1</ID><BlockOption>0</BlockOption></BlockInfo>"
                     "<I32><x/></I32></Probe></QRB>",
                     probe, L"Probe"),
            BF_XML_NO_TEXT);
  EXPECT_EQ(probe.i32, 5);
}

TEST(XMLFilterTest, BrokenDocumentsBecomeAFailureStatus) {
  const std::vector<std::string> documents = {
      "",
      "<QRB><Probe></QRB>",
      "not xml at all",
      // An external entity is neither fetched nor substituted.
      "<!DOCTYPE QRB [<!ENTITY e SYSTEM \"/etc/passwd\">]><QRB><Probe><I32>&e;</I32></Probe></QRB>",
  };
  for (const std::string& xml : documents) {
    SCOPED_TRACE(xml);
    TValueProbe probe;
    probe.i32 = 5;
    std::int16_t result = 0;
    // Parse failures must arrive as a status and not as an exception. For the document with the
    // external entity only that and the unchanged value are checked, not the exact status.
    EXPECT_NO_THROW(result = ReadText(xml, probe, L"Probe"));
    if (xml.find("ENTITY") == std::string::npos) {
      EXPECT_EQ(result, BF_GENERAL_ERROR);
    }
    EXPECT_EQ(probe.i32, 5);
  }
}

TEST(XMLFilterTest, ListReadingWalksSiblingsAndEndsQuietly) {
  TBinaryTestTree original;
  original.Fill(3);
  Platform::MemoryStream stream;
  TXMLFilter writer(&stream, 0x01, nullptr);
  ASSERT_EQ(writer.Write(L"T", &original), 0);
  // A missing optional child leaves the run clean; the numbers vector is simply empty.
  const TWrittenDocument written(stream);
  xmlNode* root = Child(written.Root(), "T");
  xmlNode* numbers = Child(root, "Numbers");
  ASSERT_NE(numbers, nullptr);
  // Unlinking takes the node out of the tree, after which the document no longer frees it, so it
  // is freed by hand.
  xmlUnlinkNode(numbers);
  xmlFreeNode(numbers);
  Platform::MemoryStream edited;
  {
    // xmlDocDumpMemory allocates the buffer and leaves it to the caller, who frees it once it has
    // been copied into the stream.
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemory(written.Get(), &mem, &size);
    edited.Write(mem, static_cast<std::size_t>(size));
    xmlFree(mem);
  }
  TBinaryTestTree copy;
  // Gives the target one number beforehand, so the size of 0 checked below shows that the missing
  // list emptied it.
  copy.numbers.Insert(static_cast<std::uint32_t>(-1), &original.u32);
  TXMLFilter reader(&edited, 0x01, nullptr);
  EXPECT_EQ(reader.Read(L"T", &copy), 0);
  EXPECT_EQ(copy.nodes.Size(), 3u);
  EXPECT_EQ(copy.numbers.Size(), 0u);
  ASSERT_NE(reader.GetWorstMessage(), nullptr);
  EXPECT_EQ(reader.GetWorstMessage()->IOState, 0);
}

}  // namespace

TEST(XMLFilterTest, EntityDeclarationsAreRefusedBeforeAnythingExpands) {
  // Nine levels of ten references each, used from an attribute: 10^9 characters if expanded.
  std::string dtd = "<!DOCTYPE QRB [<!ENTITY e0 \"xxxxxxxxxx\">";
  // e1 stands for ten times the ten characters of e0, and each level multiplies by ten again, so
  // e9 alone stands for 10^9 copies of e0. The text declaring all this stays below a kilobyte.
  for (int level = 1; level < 10; ++level) {
    dtd += "<!ENTITY e" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) dtd += "&e" + std::to_string(level - 1) + ";";
    dtd += "\">";
  }
  dtd += "]>";
  // The third document declares one entity of a single character and is refused too: the
  // declaration decides, not the size it would grow to.
  const std::vector<std::string> documents = {
      dtd + "<QRB a=\"&e9;\"><Probe><I32>1</I32></Probe></QRB>",
      dtd + "<QRB><Probe><I32>&e9;</I32></Probe></QRB>",
      "<!DOCTYPE QRB [<!ENTITY one \"1\">]><QRB><Probe><I32>&one;</I32></Probe></QRB>",
  };
  for (const std::string& xml : documents) {
    SCOPED_TRACE(xml.size() > dtd.size() ? xml.substr(dtd.size()) : xml);
    TValueProbe probe;
    probe.i32 = 5;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadText(xml, probe, L"Probe"), BF_GENERAL_ERROR);
    // Expanding e9 would take far longer than a second, so the time limit shows that the refusal
    // came first.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(probe.i32, 5);
  }
}

// A child that keeps writing into its own block after a value went into an enclosing one: the
// document goes out as it is written, so the late value cannot go back into the closed element.
class TLateInner : public TBlockObject {
 public:
  TLateInner() : TBlockObject(nullptr, 2, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"TLateInner"; }
  // Begins the block Inner, writes A into it, then B through the outer filter, then C into Inner
  // again. Writing B closes Inner's element, because the text goes out in order, so C has no place
  // left.
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* inner = filter;
    BeginIO(inner, L"Inner", 3, 0, -1, false);
    inner->DoIOInt32(L"A", &value);
    outer->DoIOInt32(L"B", &value);
    inner->DoIOInt32(L"C", &value);
    EndIO(inner);
  }
  // Borrowed from TLateOuter, which sets it before streaming this child; DoIOObject dereferences
  // it without a check.
  TBlockFilter* outer = nullptr;
  std::int32_t value = 7;
};

class TLateOuter : public TBlockObject {
 public:
  TLateOuter() : TBlockObject(nullptr, 1, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"TLateOuter"; }
  void DoIOObject(TBlockFilter* filter) override {
    // Has to come before DoIONamedBO, which runs the child's DoIOObject and there uses the
    // pointer.
    child.outer = filter;
    IBlockObject* object = &child;
    filter->DoIONamedBO(L"Child", &object, 0);
  }
  TLateInner child;
};

TEST(XMLFilterTest, AValueAfterTheEndOfItsBlockFailsTheWrite) {
  TLateOuter outer;
  Platform::MemoryStream stream;
  TXMLFilter writer(&stream, BF_MODE_NO_FILE_HEADER, nullptr);
  EXPECT_EQ(writer.Write(L"Late", &outer), BF_GENERAL_ERROR);
  std::wstring messages;
  writer.GetMessagesText(messages);
  EXPECT_NE(messages.find(L"\"C\" was written after the end of its block"), std::wstring::npos)
      << Platform::ToUtf8(messages);
  // What came in order is in the document, which still parses.
  const TWrittenDocument written(stream);
  // The failed write still leaves well-formed XML. B stands in Child beside Inner, and C is absent
  // from Inner.
  xmlNode* child = Child(Child(written.Root(), "Late"), "Child");
  EXPECT_EQ(ChildText(Child(child, "Inner"), "A"), "0x00000007");
  EXPECT_EQ(ChildText(child, "B"), "0x00000007");
  EXPECT_EQ(ChildText(Child(child, "Inner"), "C"), "<missing>");
}

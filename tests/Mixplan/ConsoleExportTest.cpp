// The console export: the hardware-view writer on recorded commands and on the sample console,
// the document's fragments, the output folder and style-sheet precedence, hostile style sheets,
// and the whole export of the sample console through its entry point.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MPUtil/ConsoleExport.h"
#include "Mixplan/MPUtil/QrbHWViewVisiter.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScratchFolder.h"
#include "support/SampleNetDevice.h"

namespace {

namespace fs = std::filesystem;
using Mixplan::TQrbHWViewVisiter;
using Unitpainter_ns::TEmbedOffsets;
using Unitpainter_ns::TPaintCmd;

// Turns the exporter's wide text into UTF-8, so that it can be searched with narrow literals and
// streamed into failure messages.
std::string CENarrow(const std::wstring& text) { return Platform::ToUtf8(text); }

// A view drawing without data: the writer reads its box through its info, which it has none of.
struct CEBareView : Hwinfo_ns::IHWPartView {
  // The null info is what gives the recorded walk its zero ids, empty labels and 0 x 0 box; the
  // position still comes from the offset handed to VisitView.
  Hwinfo_ns::IHWInfo* GetInfo() override { return nullptr; }
  const Hwinfo_ns::IHWInfo* GetInfoConst() const override { return nullptr; }
  bool IsSubPartHidden(int) override { return false; }
  Hwinfo_ns::IHWPartInfo* GetPartInfo() override { return nullptr; }
  Hwinfo_ns::IHWPaintCmd* GetPaintCmd(int) override { return nullptr; }
};

// An environment variable set for the test's time, the old value back at its end.
class CEEnv {
 public:
  // A null value unsets the variable for the object's lifetime, which lets a test shut out
  // whatever the surrounding environment has set.
  CEEnv(const char* name, const std::string* value) : name_(name) {
    // The old value is copied before the change, because the text getenv points at may be gone
    // once setenv or unsetenv has run.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // Two objects on the same variable must end in the reverse order of their making, as nested
  // scopes do, or the older value would be overwritten by the newer one.
  ~CEEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // The pointer is kept, not the text, so the name has to outlive the object; the tests pass
  // literals.
  const char* name_;
  std::string old_;
  // Tells a variable that was unset from one that was set to an empty text, since old_ is empty in
  // both cases.
  bool had_ = false;
};

// Answers whether the text is a well-formed document. libxml2 gives no document for a malformed
// one unless it is asked to recover, and its own messages are switched off so that the caller's
// failure text stands alone. A fragment needs a root element put round it first.
bool CEXmlParses(const std::wstring& text) {
  const std::string bytes = Platform::ToUtf8(text);
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "t.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc) xmlFreeDoc(doc);
  return doc != nullptr;
}

// The errors libxml2's HTML parser reports on the page, but for ids that repeat: the style
// sheet gives both top bars the id "panel_top_1" and each module's encoders their own numbers.
void CECollectError(void* context, const xmlError* error) {
  // Warnings fall below this level and are dropped. The context is the vector CEHtmlErrors
  // registers together with this function.
  if (error && error->level >= XML_ERR_ERROR && error->code != XML_DTD_ID_REDEFINED)
    static_cast<std::vector<std::string>*>(context)->push_back(
        "line " + std::to_string(error->line) + ": " + (error->message ? error->message : ""));
}

// Parses the page and returns the number of errors collected, adding a test failure for each, so
// that a caller's comparison with 0 comes with the lines and messages behind the number.
int CEHtmlErrors(const fs::path& file) {
  std::vector<std::string> errors;
  htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
  // The handler stays registered with libxml2 after the parse and points at a local vector, so it
  // must be taken off again before this function returns. The cast lets the callback fit where
  // libxml2 declares the error parameter without const.
  xmlSetStructuredErrorFunc(&errors, reinterpret_cast<xmlStructuredErrorFunc>(CECollectError));
  htmlDocPtr doc = htmlCtxtReadFile(ctxt, file.string().c_str(), "UTF-8", HTML_PARSE_NONET);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  // A parse that yields no document counts as an error even when the handler was not called, so
  // the result cannot be 0 for it.
  if (!doc) errors.push_back("no document");
  if (doc) xmlFreeDoc(doc);
  htmlFreeParserCtxt(ctxt);
  for (const std::string& e : errors) ADD_FAILURE() << e;
  return static_cast<int>(errors.size());
}

std::string CEReadFile(const fs::path& file) { return QrbTest::ReadWholeFile(file); }

// Replaces a file that exists. Binary mode keeps the bytes as given, and the stream closes on
// return, so the file is complete before the exporter reads it.
void CEWriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// The body goes in unescaped, so it may hold markup and XSLT instructions. The template matches
// the document root and applies no others, so the page shows nothing but the body. The exsl prefix
// is declared as an extension so that exsl:document acts as an instruction and is not copied as
// plain output.
std::string CEMinimalSheet(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
         "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
         "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">\n"
         "<xsl:output method=\"html\"/>\n<xsl:template match=\"/\">" +
         body + "</xsl:template>\n</xsl:stylesheet>\n";
}

// The page's name is made from the ids in here: device 1, mixer 2 and iounit 17 give
// "D1_M2_U17_Console.html", the name the tests below look for.
const std::wstring kCESmallDocument =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qrb>\n<project>\n"
    L"\n<hw_view id=\"17\" label=\"C\" type=\"1\" class=\"uctConsole\" top=\"0\" left=\"0\" "
    L"BBoxWidth=\"10\" BBoxHeight=\"10\">\n<device label=\"D\" id=\"1\"/>\n<mixer label=\"M\" "
    L"id=\"2\" />\n<iounit id=\"17\" label=\"U\" stripe=\"0\" id_ctrl=\"17\"/>\n</hw_view>"
    L"\n</project>\n</qrb>";

}  // namespace

// ---- the writer

TEST(ConsoleExportWriter, TheTablesNameKindsClassesPotsAndAlignmentsAndMarkTheRest) {
  // The rows stand on both sides of each change: 28 still has a name, 29 and 100 answer "_NO_",
  // 101 and the largest value answer "UNKNOWN".
  struct Row { std::uint32_t kind; const wchar_t* name; };
  for (const Row& row : {Row{0, L"NoCmd"}, Row{11, L"Key"}, Row{28, L"FaderLevel"}, Row{29, L"_NO_"},
                         Row{100, L"_NO_"}, Row{101, L"UNKNOWN"}, Row{0xFFFFFFFF, L"UNKNOWN"}})
    EXPECT_STREQ(Mixplan::HWViewKindName(row.kind), row.name) << row.kind;
  // The unit class, pot and alignment tables are checked at their last entry and one past it: 14
  // and 15, 16 and 17, 2 and 3. An index past the end has to answer a marker text.
  EXPECT_STREQ(Mixplan::HWViewUnitClassName(0), L"uctUnkown");
  EXPECT_STREQ(Mixplan::HWViewUnitClassName(14), L"uctMUICommon");
  EXPECT_STREQ(Mixplan::HWViewUnitClassName(15), L"UNKNOWN");
  EXPECT_STREQ(Mixplan::HWViewPotKindName(16), L"ptLFader");
  EXPECT_STREQ(Mixplan::HWViewPotKindName(17), L"UNKNOWN_POT");
  EXPECT_STREQ(Mixplan::HWViewAlignName(2), L"Right");
  EXPECT_STREQ(Mixplan::HWViewAlignName(3), L"UNKNOWN_ALIGN");
  EXPECT_EQ(Mixplan::HWViewDisplayWidth(4), 840u);
  EXPECT_EQ(Mixplan::HWViewDisplayHeight(1), 190u);
  EXPECT_EQ(Mixplan::HWViewEncoderSize(2), 85u);
  EXPECT_EQ(Mixplan::HWViewEncoderInnerWidth(6), 200u);
  // Index 5 is the one the next test packs into an encoder's options, where this colour comes back
  // as bcolor "ffff80ff".
  EXPECT_EQ(Mixplan::HWViewEncoderColor(5), 0xFFFF80FFu);
  EXPECT_EQ(Mixplan::HWViewEncoderColor(0), 0xFF0000FFu);
  // XML 1.0 does not allow the character 1 even as a reference, so it turns into a blank. The line
  // feed is written as a reference because a parser would turn a raw one in an attribute into a
  // blank.
  EXPECT_EQ(Mixplan::XmlAttrEscape(L"a\"<&>\x01\n"), L"a&quot;&lt;&amp;&gt; &#10;");
}

// Feeds the writer by hand, without a painter, so each attribute can be worked out from the
// numbers set here. Both settings of the flag must give the same text, since the TFT belongs to no
// unit.
TEST(ConsoleExportWriter, ARecordedWalkWritesKeysEncodersTFTsAndTheOtherKindsScaled) {
  CEBareView view;
  TEmbedOffsets bases;
  bases.KeyOffset = 10;
  for (bool withTFT : {false, true}) {
    TQrbHWViewVisiter writer(withTFT);
    // Positions and sizes are multiplied by this factor and cut to whole numbers: 1000 gives
    // 377.95 and is written as 377, 500 gives 188.98 and is written as 188.
    EXPECT_FLOAT_EQ(writer.GetScale(), 0.3779528f);
    // A null view, here and at the end of the walk, has to be taken without a crash and must leave
    // the text well-formed.
    writer.VisitView(nullptr, nullptr, nullptr, nullptr, 1, {0, 0});
    writer.VisitView(&view, nullptr, nullptr, nullptr, 1, {1000, 500});
    TPaintCmd key(Unitpainter_ns::PCT_KEY);
    key.Command = 11;
    key.ItemIdent.port = 3;
    // The key's box is centred on this point. Its left edge is (1000 - 95) * 0.3779528 = 342.05,
    // written 342, its top (500 - 95) * 0.3779528 = 153.07, written 153, and its 190 units of
    // width become 71.
    key.X1 = 1000;
    key.Y1 = 500;
    key.KeyDrawInfo = new Unitpainter_ns::TKeyDrawInfo();
    // The backslash is the line separator here, so the text makes three lines. It appears whole in
    // the key's label and once more as a KeyTextLine item for each line.
    key.KeyDrawInfo->Text.SetText(L"ON\\AIR\\\"1\"", L'\\');
    writer.VisitCmd(&view, nullptr, &key, &bases, 0);
    TPaintCmd encoder(Unitpainter_ns::PCT_ENCODER);
    encoder.Command = 15;
    encoder.ItemIdent.port = 1;
    // The 5 in the second byte selects the encoder's own colour, ffff80ff. The BColor set below is
    // written for the inner part instead, as ff123456.
    encoder.Options = 1 | (5 << 8);
    encoder.X1 = 1000;
    encoder.Y1 = 500;
    encoder.BColor = 0xFF123456;
    // Without offsets the hw_id is 0 although the port is 1; the key above had offsets and gets
    // 12.
    writer.VisitCmd(&view, nullptr, &encoder, nullptr, 0);
    TPaintCmd tft(Unitpainter_ns::PCT_DRAWING);
    tft.Command = 19;
    // The TFT has no size here, so its corner is the scaled point itself: 100 becomes 37 and 200
    // becomes 75.
    tft.X1 = 100;
    tft.Y1 = 200;
    writer.VisitCmd(&view, nullptr, &tft, nullptr, 0);
    TPaintCmd odd(Unitpainter_ns::PCT_DRAWING);
    // Kinds without a drawing of their own are still written, under the marker name from the
    // table, so an unexpected command leaves a trace in the text.
    for (std::uint32_t kind : {29u, 100u, 101u}) {
      odd.Command = kind;
      writer.VisitCmd(&view, nullptr, &odd, nullptr, 0);
    }
    writer.VisitView(&view, nullptr, nullptr, nullptr, 4, {0, 0});
    writer.VisitView(nullptr, nullptr, nullptr, nullptr, 4, {0, 0});
    const std::string text = CENarrow(writer.GetText());
    // The writer's text is a fragment, so it gets a root element before it is parsed.
    EXPECT_TRUE(CEXmlParses(L"<r>" + writer.GetText() + L"</r>")) << text;
    EXPECT_NE(text.find("<hw_view id=\"0\" label=\"\" type=\"0\" class=\"\" top=\"188\" left=\"377\" "
                        "BBoxWidth=\"0\" BBoxHeight=\"0\">\n<device label=\"\" id=\"0\"/>\n"
                        "<mixer label=\"\" id=\"0\" />\n<iounit id=\"0\" label=\"\" stripe=\"0\" id_ctrl=\"0\"/>"),
              std::string::npos) << text;
    // A key of 190 x 190 centred at (1000, 500): its three lines joined, hw_id 3 - 1 + 10.
    EXPECT_NE(text.find("<draw_item type=\"Key\" id=\"3\" label=\"ON\\AIR\\&quot;1&quot;\" top=\"153\" "
                        "left=\"342\" width=\"71\" height=\"71\" bcolor=\"00000000\" pcolor=\"00000000\" hw_id=\"12\">\n"
                        "<draw_item type=\"KeyTextLine\" label=\"ON\"/>\n<draw_item type=\"KeyTextLine\" "
                        "label=\"AIR\"/>\n<draw_item type=\"KeyTextLine\" label=\"&quot;1&quot;\"/>\n</draw_item>"),
              std::string::npos) << text;
    // The corner lies about 110 units left of and above (1000, 500), and the width of 41 is also
    // about 110 units: an encoder is set off by its whole width, where the key is set off by half.
    EXPECT_NE(text.find("<draw_item type=\"Encoder\" id=\"1\" pot=\"ptModule\" label=\"\" top=\"147\" "
                        "left=\"336\" width=\"41\" height=\"41\" bcolor=\"ffff80ff\" pcolor=\"00000000\" hw_id=\"0\">\n"
                        "<draw_item type=\"EncoderInner\" width=\"41\" bcolor=\"ff123456\"/>"),
              std::string::npos) << text;
    EXPECT_NE(text.find("<draw_item type=\"TFT\" id=\"0\" id_unit=\"0\" pfader=\"0\" label=\"\" top=\"75\" "
                        "left=\"37\" width=\"0\" height=\"0\" grid_width=\"250\" grid_height=\"150\""),
              std::string::npos) << text;
    EXPECT_EQ(text.find("draw_tft_elem"), std::string::npos) << "a TFT of no unit lists no elements";
    EXPECT_NE(text.find("<draw_item type=\"_NO_\" id=\"0\""), std::string::npos);
    EXPECT_NE(text.find("<draw_item type=\"UNKNOWN\" id=\"0\""), std::string::npos);
    // Closing the view must be the last thing written: the null view visited after it adds nothing
    // behind the closing tag.
    EXPECT_EQ(text.substr(text.size() - 11), "\n</hw_view>");
  }
}

// ---- fragments

TEST(ConsoleExportDocument, ProjectIDsTurnIntoTextAndUnknownDevicesGetNoAddress) {
  // The four bytes are read from the highest down as characters. Zero bytes at either end are
  // dropped and those in between become blanks: 0x41000042 gives A, two blanks and B, while
  // 0x00414200 gives just "AB".
  struct Row { std::uint32_t id; const wchar_t* text; };
  for (const Row& row : {Row{0x41420000, L"AB"}, Row{0x41424344, L"ABCD"}, Row{0x00414200, L"AB"},
                         Row{0x41000042, L"A  B"}, Row{0, L""}})
    EXPECT_EQ(Mixplan::ConsoleProjectIDText(row.id), row.text) << std::hex << row.id;

  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* hall = s.AddSampleDevice(L"Hall");
  Mpd_ns::TNetDevice* foyer = s.AddSampleDevice(L"Foyer");
  ASSERT_TRUE(hall && foyer);
  Mpd_ns::IMPProject* project = s.Project();
  project->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRBX");
  const std::uint32_t hallID = hall->GetID(), foyerID = foyer->GetID();
  std::vector<std::uint32_t> asked;
  const Mixplan::TConsoleDeviceLookup lookup = [&](std::uint32_t pid, std::uint32_t did,
                                                   Qrbcslib_ns::TDeviceAddr& addr) {
    EXPECT_EQ(pid, project->GetProjectIDNumber());
    asked.push_back(did);
    if (did != foyerID) return false;
    addr.DID = did;
    // The highest byte comes first: 0A, 00, 01, 05 is written as 10.0.1.5. The id below is read
    // the same way, 58 and 59 giving "XY".
    addr.IP = 0x0A000105;
    addr.PID = 0x58590000;
    // The markup in the name shows that the label comes from the answer, not from the project's
    // "Foyer", and that it is escaped.
    addr.Name.SetText(L"Foyer <1>");
    return true;
  };
  const std::wstring document = Mixplan::ConsoleExportDocument(project, lookup, L"");
  const std::string text = CENarrow(document);
  EXPECT_TRUE(CEXmlParses(document)) << text;
  // Each device is asked for once, in the order in which the devices were added.
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{hallID, foyerID}));
  // Searching backwards from position 0 can match at the very start alone, so this checks the
  // beginning of the document.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qrb>\n<project>\n\n<project_info pid=\"QRBX\" label=\"", 0), 0u) << text;
  EXPECT_NE(text.find("\n<device_online id=\"" + std::to_string(hallID) +
                      "\" label=\"Hall\" ip=\"0.0.0.0\" pid=\"QRBX\" />"),
            std::string::npos) << text;
  EXPECT_NE(text.find("\n<device_online id=\"" + std::to_string(foyerID) +
                      "\" label=\"Foyer &lt;1&gt;\" ip=\"10.0.1.5\" pid=\"XY\" />"),
            std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\n</device_online_info>\n</project>\n</qrb>")) << text;
}

// ---- places

TEST(ConsoleExportPlaces, TheSwitchBeatsTheVariableAndMissingFoldersAreIgnored) {
  QrbTest::ScratchFolder scratch;
  const fs::path a = scratch.Path() / "a", b = scratch.Path() / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  const std::wstring sw = L"-console_html_dir:";
  // This folder is named but not created, which is what makes it missing.
  const std::string aText = a.string(), missing = (scratch.Path() / "none").string();
  const std::string viaHome = "${QRB_CE_TEST_HOME}/a";
  const std::string homeText = scratch.Path().string();
  const CEEnv home("QRB_CE_TEST_HOME", &homeText);
  // A null variable means unset. The arguments are those of the command line, in their order.
  struct Row {
    const std::string* variable;
    std::vector<std::wstring> arguments;
    fs::path expected;
  };
  // The expected "." is the fallback when nothing usable is named. In the sixth row the first
  // switch names a missing folder and the second a good one, yet the variable's folder a is the
  // answer: a later switch is not tried. An argument that is no such switch is passed over,
  // variables are replaced in both spellings, with and without braces, and a switch without a
  // folder counts as none.
  const std::vector<Row> rows = {
      {nullptr, {}, "."},
      {&missing, {}, "."},
      {&aText, {}, a},
      {&viaHome, {}, a},
      {&aText, {L"x", sw + Platform::FromUtf8(b.string())}, b},
      {&aText, {sw + Platform::FromUtf8(missing), sw + Platform::FromUtf8(b.string())}, a},
      {nullptr, {sw + L"$QRB_CE_TEST_HOME/b"}, b},
      {nullptr, {sw}, "."},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Set anew for each row and put back at the end of the round, so no row sees the variable of
    // the row before.
    const CEEnv env("QRB_MP_CONSOLE_EXPORT_HTML_DIR", rows[i].variable);
    EXPECT_EQ(Mixplan::ConsoleExportOutputFolder(rows[i].arguments), rows[i].expected) << "row " << i;
  }
}

TEST(ConsoleExportPlaces, OnlyTheNamedSheetOrTheProgramFoldersOneIsTakenNeverTheCurrentFolders) {
  QrbTest::ScratchFolder scratch;
  const fs::path program = scratch.Path() / "program", current = scratch.Path() / "current",
                 out = scratch.Path() / "out";
  for (const fs::path& p : {program, current, out}) fs::create_directories(p);
  const fs::path named = scratch.Path() / "named.xsl";
  const std::string marked = CEMinimalSheet("<p>named</p>");
  CEWriteFile(named, marked);
  CEWriteFile(current / "HwViewToConsoleHTML.xsl", CEMinimalSheet("<p>planted</p>"));
  const fs::path previous = fs::current_path();
  // The planted sheet now lies where a bare file name would find it, so a lookup relative to the
  // current folder would show up below.
  fs::current_path(current);
  fs::path found;
  {
    // The inner scope puts the old value back before the variable is set to the named sheet.
    const CEEnv env("QRB_MP_CONSOLE_EXPORT_XSL", nullptr);
    EXPECT_FALSE(Mixplan::ConsoleExportExternalStyleSheet(found, program)) << "the current folder's sheet";
  }
  const std::string namedText = named.string();
  const CEEnv env("QRB_MP_CONSOLE_EXPORT_XSL", &namedText);
  EXPECT_TRUE(Mixplan::ConsoleExportExternalStyleSheet(found, program));
  EXPECT_EQ(found, named);
  std::vector<std::wstring> said;
  const Mixplan::TConsoleExportMessage messages = [&](std::uint32_t, const std::wstring& t) { said.push_back(t); };
  Mixplan::TConsoleExportResult r = Mixplan::ConsoleExportTransform(out, kCESmallDocument, program, messages);
  ASSERT_FALSE(r.Path.empty()) << CENarrow(r.Error);
  EXPECT_EQ(fs::path(CENarrow(r.Path)), out / "D1_M2_U17_Console.html");
  // Each sheet writes a word of its own, so the page itself tells which sheet was used.
  EXPECT_NE(CEReadFile(out / "D1_M2_U17_Console.html").find("named"), std::string::npos);
  // The input of the transformation is kept beside the page, byte for byte.
  EXPECT_EQ(CEReadFile(out / "Console_Export.xml"), Platform::ToUtf8(kCESmallDocument));
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(CENarrow(said.front()), "Console HTML Export -> use external XSL for xml-transformation. Path: " + named.string());
  // The program folder's sheet overrides the named one.
  CEWriteFile(program / "HwViewToConsoleHTML.xsl", CEMinimalSheet("<p>beside</p>"));
  // The variable is still set here, so this is a matter of precedence and not of the other sheet
  // being absent.
  EXPECT_TRUE(Mixplan::ConsoleExportExternalStyleSheet(found, program));
  EXPECT_EQ(found, program / "HwViewToConsoleHTML.xsl");
  // An empty message function is allowed. The page has the same name as before and is replaced.
  r = Mixplan::ConsoleExportTransform(out, kCESmallDocument, program, {});
  EXPECT_NE(CEReadFile(out / "D1_M2_U17_Console.html").find("beside"), std::string::npos);
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  fs::current_path(previous);
}

// ---- the transformation

TEST(ConsoleExportTransform, HostileSheetsAndBrokenInputsFailWithoutWritingAndKeepTheOldPage) {
  QrbTest::ScratchFolder scratch;
  const fs::path program = scratch.Path() / "program", out = scratch.Path() / "out";
  fs::create_directories(program);
  fs::create_directories(out);
  const fs::path page = out / "D1_M2_U17_Console.html";
  // The page lies under the very name the small document leads to, so an export that opened its
  // output too early would damage it.
  CEWriteFile(page, "old page");
  const fs::path planted = scratch.Path() / "planted.txt";
  // With the variable unset, the sheet in the program folder is the one each row tests.
  const CEEnv env("QRB_MP_CONSOLE_EXPORT_XSL", nullptr);
  // The start of the logged message tells the stages apart: the first two rows fail while
  // transforming, the third while loading the sheet, the last while reading the document.
  struct Row {
    const char* what;
    std::string sheet;
    std::wstring document;
    const char* logged;
  };
  // The first two sheets are well-formed and load, so they must be stopped while they run: one
  // tries to write a second file, the other to read over the network.
  const std::vector<Row> rows = {
      {"a file write", CEMinimalSheet("<exsl:document href=\"" + planted.string() + "\">x</exsl:document><p/>"),
       kCESmallDocument, "Console-HTML Export - Exception occured on transform: Msg: "},
      {"a network read", CEMinimalSheet("<p><xsl:value-of select=\"document('http://127.0.0.1:9/x.xml')\"/></p>"),
       kCESmallDocument, "Console-HTML Export - Exception occured on transform: Msg: "},
      {"a broken sheet", "<xsl:stylesheet", kCESmallDocument,
       "Failed to load XSLT for Console-Xml2Html convert, error("},
      {"a broken document", CEMinimalSheet("<p/>"), L"<qrb><project>",
       "Failed to export Console-HtmlView, error("},
  };
  for (const Row& row : rows) {
    CEWriteFile(program / "HwViewToConsoleHTML.xsl", row.sheet);
    std::vector<std::wstring> said;
    const auto messages = [&](std::uint32_t level, const std::wstring& t) {
      // Messages of other levels are left out, so that the check for exactly one failure message
      // is not disturbed by notes on the way.
      if ((level & 0xF) == 2) said.push_back(t);
    };
    const Mixplan::TConsoleExportResult r = Mixplan::ConsoleExportTransform(out, row.document, program, messages);
    EXPECT_TRUE(r.Path.empty()) << row.what;
    EXPECT_FALSE(r.Error.empty()) << row.what;
    ASSERT_EQ(said.size(), 1u) << row.what;
    EXPECT_EQ(CENarrow(said[0]).rfind(row.logged, 0), 0u) << row.what << ": " << CENarrow(said[0]);
    EXPECT_EQ(CEReadFile(page), "old page") << row.what;
    // Checked after each row, though the first sheet alone names this file, so a late write would
    // be seen as well.
    EXPECT_FALSE(fs::exists(planted)) << row.what;
  }
  // An empty path selects the text that points to the log; the flag adds the words on TFT
  // elements.
  EXPECT_EQ(Mixplan::ConsoleExportDoneText(false, {}), L"Export HTML-Console done.\n\nPath: (failed, see the log)");
  EXPECT_EQ(Mixplan::ConsoleExportDoneText(true, {L"/x/y.html", L""}),
            L"Export HTML-Console (incl. TFT Elements) done.\n\nPath: /x/y.html");
}

// ---- the whole export of the sample console

namespace {

// A console, unit 20, with modules 21 and 22 connected to it. GoogleTest's fatal assertions cannot
// be used in a constructor, so a failed set-up leaves console null and each test checks that
// first.
struct CESampleConsole {
  CESampleConsole() {
    device = s.AddSampleDevice(L"Hall");
    console = device ? device->GetIOUnit(20) : nullptr;
    if (!console) return;
    console->ConnectPart(1, device->GetIOUnit(21), 1, false);
    console->ConnectPart(3, device->GetIOUnit(22), 1, false);
  }
  // The scope comes first because the constructor body uses it; the two pointers refer to objects
  // of its project and are not to be used beyond its life.
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* console = nullptr;
};

const Mixplan::TConsoleDeviceLookup kCENoServer = [](std::uint32_t, std::uint32_t, Qrbcslib_ns::TDeviceAddr&) {
  return false;
};

}  // namespace

TEST(ConsoleExportSample, TheSampleConsoleWalkNestsItsModulesAndTheirKeysInAValidDocument) {
  CESampleConsole sample;
  ASSERT_NE(sample.console, nullptr);
  TQrbHWViewVisiter writer(false);
  Unitpainter_ns::TQRBUnitPainter painter;
  // The painter walks the console and its connected modules and reports views and commands to the
  // writer, whose text then goes into the document as the hardware view.
  painter.VisitUnitHWView(sample.console->AsMPO()->AsBO(), 1, &writer);
  const std::wstring document = Mixplan::ConsoleExportDocument(sample.s.Project(), kCENoServer, writer.GetText());
  const std::string text = CENarrow(document);
  ASSERT_TRUE(CEXmlParses(document)) << text;
  EXPECT_NE(text.find("<hw_view id=\"20\""), std::string::npos) << text;
  EXPECT_NE(text.find("class=\"uctConsole\""), std::string::npos) << text;
  EXPECT_NE(text.find("<hw_view id=\"21\""), std::string::npos) << text;
  EXPECT_NE(text.find("label=\"Hall fader A\""), std::string::npos) << text;
  EXPECT_NE(text.find("<draw_item type=\"Key\""), std::string::npos) << text;
  // The console must open before its module does; together with the parse above this covers the
  // order of the walk.
  EXPECT_LT(text.find("<hw_view id=\"20\""), text.find("<hw_view id=\"21\""));
}

TEST(ConsoleExportSample, TheEntryPointWritesAPageThatParsesEvenWithMarkupInLabels) {
  CESampleConsole sample;
  ASSERT_NE(sample.console, nullptr);
  QrbTest::ScratchFolder scratch;
  // With both variables unset, the folder comes from the switch and no sheet is named from
  // outside.
  const CEEnv xsl("QRB_MP_CONSOLE_EXPORT_XSL", nullptr);
  const CEEnv dir("QRB_MP_CONSOLE_EXPORT_HTML_DIR", nullptr);
  Mixplan::TConsoleExportPlaces places;
  places.Arguments = {L"-console_html_dir:" + scratch.WPath()};
  // This folder is not created, so no sheet can lie in it, and the page has to come from the sheet
  // built into the program.
  places.ProgramFolder = scratch.Path() / "no-program";
  // Quotes, angle brackets and ampersands pass through two documents, the XML and the page made
  // from it, and each has to escape them properly.
  sample.console->AsMPO()->AsEO()->SetLabel(L"F \"1\" <&>");
  sample.device->GetIOUnit(21)->AsMPO()->AsEO()->SetLabel(L"A&B \"x\"");
  std::vector<std::wstring> said;
  const auto messages = [&](std::uint32_t, const std::wstring& t) { said.push_back(t); };
  for (bool withTFT : {false, true}) {
    said.clear();
    // The last two arguments replace the server and the program's own command line and folder, so
    // the test controls where the page goes.
    const Mixplan::TConsoleExportResult r = Mixplan::ExportConsoleHTML(
        sample.s.Project(), sample.device->GetID(), 20, withTFT, messages, &kCENoServer, &places);
    ASSERT_FALSE(r.Path.empty()) << CENarrow(r.Error);
    const fs::path file(CENarrow(r.Path));
    EXPECT_EQ(file.parent_path(), scratch.Path());
    EXPECT_EQ(file.filename().string().rfind("D" + std::to_string(sample.device->GetID()) + "_M", 0), 0u);
    EXPECT_NE(file.filename().string().find("_U20_Console.html"), std::string::npos);
    EXPECT_EQ(CEHtmlErrors(file), 0);
    const std::string html = CEReadFile(file);
    EXPECT_NE(html.rfind("\xEF\xBB\xBF", 0), 0u) << "no byte-order mark";
    EXPECT_NE(html.find("id=\"console20\""), std::string::npos);
    EXPECT_NE(html.find("id=\"module21\""), std::string::npos);
    EXPECT_NE(html.find("class=\"qrb-hw-element\" title=\"0.0.0.0;"), std::string::npos) << "a device not online";
    // The title joins the device's and the console's labels with an underscore. Quotes may stand
    // as they are in element text, while the other three characters are escaped.
    EXPECT_NE(html.find("<title>Hall_F \"1\" &lt;&amp;&gt;</title>"), std::string::npos) << html.substr(0, 600);
    bool converted = false;
    for (const std::wstring& t : said) converted |= t.find(L"Convert XML to HTML for:  ") != std::wstring::npos;
    std::string all;
    for (const std::wstring& t : said) all += CENarrow(t) + "\n";
    EXPECT_TRUE(converted) << all;
  }
  // A unit the device does not have gives an empty path, also without a message function.
  EXPECT_EQ(Mixplan::ExportConsoleHTML(sample.s.Project(), sample.device->GetID(), 999, false, {}, &kCENoServer, &places).Path,
            L"");
}

TEST(ConsoleExportSample, TheCommandShowsItsBoxWithThePath) {
  CESampleConsole sample;
  ASSERT_NE(sample.console, nullptr);
  QrbTest::ScratchFolder scratch;
  const std::string folder = scratch.Path().string();
  // The command takes no places from its caller, so the folder is handed over through the
  // variable.
  const CEEnv dir("QRB_MP_CONSOLE_EXPORT_HTML_DIR", &folder);
  const CEEnv xsl("QRB_MP_CONSOLE_EXPORT_XSL", nullptr);
  // Must exist before the command runs, so that its box is recorded.
  QrbTest::MessageBoxRecorder boxes;
  const Mixplan::TConsoleExportResult r =
      Mixplan::RunConsoleExportCommand(sample.s.Project(), sample.device->GetID(), 20, true);
  ASSERT_FALSE(r.Path.empty()) << CENarrow(r.Error);
  ASSERT_EQ(boxes.codes.size(), 1u);
  EXPECT_EQ(boxes.codes[0], 0x80020000u);
  EXPECT_EQ(boxes.texts[0], L"Export HTML-Console (incl. TFT Elements) done.\n\nPath: " + r.Path);
}

// ---- the running program

namespace {

// The first device of the active project, or null without a project. The pointer holds for that
// project alone and has to be fetched again after another one is opened.
Mpd_ns::IBaseDevice* CEProgramDevice(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

}  // namespace

// The program started with "-console_html_dir:": a console of sample modules is saved, its
// module's label changed, undone and set again, saved and reopened; the export command writes
// its page into the folder of the switch and shows its box with the path.
TEST(ConsoleExportSample, TheRunningProgramExportsTheReopenedConsoleIntoTheSwitchsFolder) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerOk);
  QrbTest::ScriptedDialogs dialogs;
  const fs::path out = folders.File("html");
  fs::create_directories(out);
  const CEEnv xsl("QRB_MP_CONSOLE_EXPORT_XSL", nullptr);
  const CEEnv dir("QRB_MP_CONSOLE_EXPORT_HTML_DIR", nullptr);
  const std::wstring file = Platform::FromUtf8(folders.File("console-export.qp9").string());
  // A fatal assertion inside the function given here leaves that function alone; the test then
  // goes on to the check of the exit code.
  const int exitCode = QrbTest::RunProgram({"-console_html_dir:" + out.string()}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 3));
    Mpd_ns::IBaseDevice* device = CEProgramDevice(form);
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* console = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 17, L"Desk");
    Mpd_ns::IIOUnit* module = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 21, L"Faders");
    ASSERT_TRUE(console && module && console->ConnectPart(1, module, 1, false));
    form.TreeFrame()->Refresh();
    form.resize(1100, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    // The bracket of BeginEdit and EndEdit makes the change one undo step, so the single Undo
    // below brings back "Faders". Both pointers are captured by reference and must belong to the
    // open project when this is called.
    const auto relabel = [&](const std::wstring& text) {
      project->GetUndoManager()->BeginEdit();
      device->GetIOUnit(21)->AsMPO()->AsEO()->SetLabel(text);
      project->GetUndoManager()->EndEdit(L"Label");
    };
    relabel(L"A&B \"x\"");
    project->GetUndoManager()->Undo();
    EXPECT_EQ(device->GetIOUnit(21)->AsMPO()->AsEO()->GetName(), L"Faders");
    relabel(L"A&B \"x\"");
    // The scripted dialog needs its answer before the action is triggered, since the action asks
    // for the file name while it runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Puts another project in place of the saved one, so what is opened next has come from the
    // file.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // New and open have replaced the project, so the earlier pointers are of no use and both are
    // fetched again.
    project = form.App()->GetProjManager()->GetActiveProject();
    device = CEProgramDevice(form);
    ASSERT_TRUE(device && device->GetIOUnit(17) && device->GetIOUnit(21));
    EXPECT_EQ(device->GetIOUnit(21)->AsMPO()->AsEO()->GetName(), L"A&B \"x\"");
    // Drops the boxes of saving and opening, so the last box below belongs to the export.
    boxes.Clear();
    const Mixplan::TConsoleExportResult r =
        Mixplan::RunConsoleExportCommand(project, device->AsMPO()->AsBO()->GetID(), 17, false);
    ASSERT_FALSE(r.Path.empty()) << CENarrow(r.Error);
    const fs::path page(CENarrow(r.Path));
    EXPECT_EQ(page.parent_path(), out);
    EXPECT_NE(page.filename().string().find("_U17_Console.html"), std::string::npos);
    EXPECT_EQ(CEHtmlErrors(page), 0);
    EXPECT_NE(CEReadFile(page).find("id=\"module21\""), std::string::npos);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.codes.back(), 0x80020000u);
    EXPECT_EQ(boxes.texts.back(), L"Export HTML-Console done.\n\nPath: " + r.Path);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/console-export-program.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// A TFT of a real module whose "DefaultView" names a TFT view of its device lists that view's
// elements only when the writer was made to include them.
TEST(ConsoleExportSample, ATFTListsItsDefaultViewsElementsOnlyWithTheFlag) {
  CESampleConsole sample;
  ASSERT_NE(sample.console, nullptr);
  Mpd_ns::IIOUnit* module = sample.device->GetIOUnit(21);
  ASSERT_NE(module, nullptr);
  auto* view = dynamic_cast<Mpd_ns::TTFTView*>(sample.device->AddTFTView(5));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{2, 3, 22, 13}, -1), nullptr);
  // Makes sure the module has the property before it is set, so a missing one fails here and not
  // as a missing element later.
  ASSERT_TRUE(module->AsMPO()->AsPM()->HasProperty(L"DefaultView", false));
  module->AsMPO()->AsPM()->SetPropertyUInt32(L"DefaultView", view->GetID());
  CEBareView bare;
  for (bool withTFT : {false, true}) {
    TQrbHWViewVisiter writer(withTFT);
    TPaintCmd tft(Unitpainter_ns::PCT_DRAWING);
    tft.Command = 19;
    // The bare view has no info, so the unit id 21 in the text comes from the module passed beside
    // it, and so does the way to its default view.
    writer.VisitCmd(&bare, module->AsMPO()->AsBO(), &tft, nullptr, 0);
    const std::string text = CENarrow(writer.GetText());
    EXPECT_TRUE(CEXmlParses(writer.GetText())) << text;
    EXPECT_NE(text.find("id_unit=\"21\""), std::string::npos) << text;
    // Compares presence with the flag, so it fails both when the elements are missing with the
    // flag and when they appear without it.
    EXPECT_EQ(text.find("<draw_tft_elem ") != std::string::npos, withTFT) << text;
  }
}

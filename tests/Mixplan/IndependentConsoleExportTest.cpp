// The console export seen from outside: the hardware-view writer's element per command kind,
// the document's project and network fragments, the output folder, the parameters the style
// sheet receives, the embedded style sheet's controls, and the running program's export of a
// saved and reopened console.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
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
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/ScratchFolder.h"
#include "support/SampleNetDevice.h"

namespace {

namespace fs = std::filesystem;
using Mixplan::TQrbHWViewVisiter;
using Unitpainter_ns::TEmbedOffsets;
using Unitpainter_ns::TPaintCmd;

// Exported text arrives as wide strings, while libxml2 and the std::string comparisons work on
// UTF-8, so results pass through here before they are parsed, compared or printed.
std::string ICNarrow(const std::wstring& text) { return Platform::ToUtf8(text); }

// A view that knows nothing about its hardware: its pointers are null and no part is hidden. What
// the writer test reads back therefore comes from the paint commands and the embed offsets alone.
struct ICNoDataView : Hwinfo_ns::IHWPartView {
  Hwinfo_ns::IHWInfo* GetInfo() override { return nullptr; }
  const Hwinfo_ns::IHWInfo* GetInfoConst() const override { return nullptr; }
  bool IsSubPartHidden(int) override { return false; }
  Hwinfo_ns::IHWPartInfo* GetPartInfo() override { return nullptr; }
  Hwinfo_ns::IHWPaintCmd* GetPaintCmd(int) override { return nullptr; }
};

// Sets or removes one environment variable for a scope and puts the earlier state back at its end,
// so one test's setting does not reach the next. The name is kept as a pointer, not copied, and
// must outlive the object; the callers pass string literals.
class ICEnv {
 public:
  // A null value removes the variable, which differs from setting it to an empty string.
  ICEnv(const char* name, const std::string* value) : name_(name) {
    // The old value is copied before the variable changes, because getenv returns a pointer into
    // the environment that setenv may invalidate. had_ separates a variable that was set but empty
    // from one that did not exist.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ICEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// A parsed XML or HTML document answering XPath string expressions.
class ICDoc {
 public:
  // No recovery option is given, so malformed XML yields a null document that Ok() reports. The
  // flags forbid network access and silence the parser's own printing; the tests print the
  // offending text themselves.
  static ICDoc Xml(const std::string& bytes) {
    return ICDoc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "d.xml", nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  }
  // Parses a page as UTF-8 and turns each collected parser error into a test failure. ADD_FAILURE
  // does not return from the function, which lets it be used here and still hand back a document.
  // The optional count lets the caller assert on the total as well.
  static ICDoc Html(const std::string& bytes, int* errors = nullptr) {
    std::vector<std::string> found;
    htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
    // The handler is installed outside the parser context and receives the address of found. The
    // cast lets Collect take a const error whichever constness the library's callback type
    // declares.
    xmlSetStructuredErrorFunc(&found, reinterpret_cast<xmlStructuredErrorFunc>(&ICDoc::Collect));
    htmlDocPtr doc = htmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), "p.html",
                                        "UTF-8", HTML_PARSE_NONET);
    // Removed before found goes out of scope; a later parse would otherwise report into a
    // destroyed vector.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // Freeing the context leaves the parsed tree alive, and ICDoc takes ownership of it.
    htmlFreeParserCtxt(ctxt);
    if (errors) *errors = static_cast<int>(found.size());
    for (const std::string& e : found) ADD_FAILURE() << "HTML parser: " << e;
    return ICDoc(doc);
  }
  // The source gives up its pointer so the tree is freed once. Declaring the move constructor also
  // removes the implicit copy, which would leave two owners of the same tree.
  ICDoc(ICDoc&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }
  ~ICDoc() {
    if (doc_) xmlFreeDoc(doc_);
  }
  bool Ok() const { return doc_ != nullptr; }
  // Wraps the expression in string(), so a node set gives the text of its first node in document
  // order. A missing attribute and an empty one both give an empty string; where the difference
  // matters the tests count nodes with Num().
  std::string Str(const std::string& xpath) const {
    if (!doc_) return "<no document>";
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc_);
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST ("string(" + xpath + ")").c_str(), ctx);
    // The text is copied out before the XPath object that owns it is freed.
    std::string out = r && r->stringval ? reinterpret_cast<const char*>(r->stringval) : "<bad xpath>";
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    return out;
  }
  // Counts matching nodes by way of Str(). The marker texts for a missing document or a bad
  // expression convert to 0, so a check for zero nodes means something only after Ok() has been
  // asserted.
  double Num(const std::string& xpath) const {
    return std::atof(Str("count(" + xpath + ")").c_str());
  }

 private:
  explicit ICDoc(xmlDocPtr doc) : doc_(doc) {}
  // Runs inside the parser for each report. Warnings are dropped by the level test, and the one
  // tolerated error is a repeated id; anything else is stored with its line in the page for Html()
  // to report.
  static void Collect(void* context, const xmlError* error) {
    // Both top bars of the page carry the same id by design.
    if (error && error->level >= XML_ERR_ERROR && error->code != XML_DTD_ID_REDEFINED)
      static_cast<std::vector<std::string>*>(context)->push_back(
          "line " + std::to_string(error->line) + ": " + (error->message ? error->message : ""));
  }
  xmlDocPtr doc_;
};

std::string ICRead(const fs::path& file) { return QrbTest::ReadWholeFile(file); }

// Binary mode keeps the line ends as given. The stream closes on return, so the file is complete
// before the export reads it.
void ICWrite(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

}  // namespace

// ---- the writer: one element per command kind, scaled and truncated

TEST(IndependentConsoleWriter, EachCommandKindWritesItsOwnElementWithScaledGeometryAndNumbers) {
  ICNoDataView view;
  TEmbedOffsets bases;
  // Three distinct bases show which one a command uses. The hardware number is base plus item
  // minus one: the display with item 4 gives 300 + 4 - 1 = 303, where the key base would have
  // given 103.
  bases.KeyOffset = 100;
  bases.EncoderOffset = 200;
  bases.DisplayOffset = 300;
  TQrbHWViewVisiter writer(false);
  writer.VisitView(nullptr, nullptr, nullptr, nullptr, 1, {0, 0});
  // Opens the hw_view element that the later call with 4 closes. The VisitCmd calls have to lie
  // between the two for their draw_item elements to become its children, which the XPath
  // expressions below rely on.
  writer.VisitView(&view, nullptr, nullptr, nullptr, 1, {0, 0});

  // Display of size 1 (275 x 190) centred at (1000, 500), item 4.
  TPaintCmd display(Unitpainter_ns::PCT_DISPLAY);
  display.Command = 12;
  display.ItemIdent.port = 4;
  display.X1 = 1000;
  display.Y1 = 500;
  // For a display the size comes from this option and not from X2 and Y2, which stay unset here.
  display.Options = 1;
  display.Text = L"Disp";
  // Colours are written as eight lowercase hex digits. The second value begins with zeros to show
  // that they are kept: 0x00000A0B becomes 00000a0b.
  display.BColor = 0xABCDEF01;
  display.PColor = 0x00000A0B;
  writer.VisitCmd(&view, nullptr, &display, &bases, 0);
  // Speaker of 300 x 200 centred at (2000, 1000), item 5.
  TPaintCmd speaker(Unitpainter_ns::PCT_DRAWING);
  // The speaker, fader, text export and fader LED share the type PCT_DRAWING, so the command
  // number decides which element is written.
  speaker.Command = 13;
  speaker.ItemIdent.port = 5;
  speaker.X1 = 2000;
  speaker.Y1 = 1000;
  speaker.X2 = 300;
  speaker.Y2 = 200;
  writer.VisitCmd(&view, nullptr, &speaker, &bases, 0);
  // Encoder of kind 3 (size 90, inner 90, "ptChannel"), colour index 1 (red), item 2.
  TPaintCmd encoder(Unitpainter_ns::PCT_ENCODER);
  encoder.Command = 15;
  encoder.ItemIdent.port = 2;
  encoder.X1 = 1000;
  encoder.Y1 = 1000;
  // The low byte holds the encoder kind and the next byte the colour index: 3 | (1 << 8) is 259,
  // which splits back into kind 3 and colour 1.
  encoder.Options = 3 | (1 << 8);
  // This colour ends up on the nested EncoderInner element. The outer ring takes its colour from
  // the index in Options, hence ffff0000 there and 11223344 inside.
  encoder.BColor = 0x11223344;
  writer.VisitCmd(&view, nullptr, &encoder, &bases, 0);
  // Fader at (400, 800), 100 x 1000, without a unit.
  TPaintCmd fader(Unitpainter_ns::PCT_DRAWING);
  fader.Command = 25;
  // The item number is left untouched, and the element is then expected to carry id 0.
  fader.X1 = 400;
  fader.Y1 = 800;
  fader.X2 = 100;
  fader.Y2 = 1000;
  writer.VisitCmd(&view, nullptr, &fader, &bases, 0);
  // Text export of two lines, aligned left.
  TPaintCmd textExport(Unitpainter_ns::PCT_DRAWING);
  textExport.Command = 26;
  textExport.ItemIdent.port = 7;
  textExport.X1 = 100;
  textExport.Y1 = 200;
  textExport.X2 = 500;
  textExport.Y2 = 100;
  textExport.Facing = 1;
  // The newline splits the text into two nested TextLine elements. The angle brackets must be
  // escaped on the way out, or the fragment would not parse; XPath returns them in plain form.
  textExport.Text = L"Line one\nLine <two>";
  writer.VisitCmd(&view, nullptr, &textExport, &bases, 0);
  // Fader LED of colour index 6.
  TPaintCmd led(Unitpainter_ns::PCT_DRAWING);
  led.Command = 27;
  // Item 9 and colour index 6 differ on purpose of the check: the element's id is expected to be
  // 6, so it follows the index in Options and not the item.
  led.ItemIdent.port = 9;
  led.Options = 6 << 8;
  writer.VisitCmd(&view, nullptr, &led, &bases, 0);
  // A text export with an alignment outside the table, and a pot kind past the table.
  TPaintCmd oddText(Unitpainter_ns::PCT_DRAWING);
  oddText.Command = 26;
  oddText.Facing = 7;
  writer.VisitCmd(&view, nullptr, &oddText, &bases, 0);
  TPaintCmd oddEncoder(Unitpainter_ns::PCT_ENCODER);
  oddEncoder.Command = 15;
  // 17 fits in the low byte, so the colour index is 0 and only the kind is out of range. Both odd
  // commands still write an element, with a placeholder name instead of a table entry.
  oddEncoder.Options = 17;
  writer.VisitCmd(&view, nullptr, &oddEncoder, &bases, 0);
  writer.VisitView(&view, nullptr, nullptr, nullptr, 4, {0, 0});
  writer.VisitView(nullptr, nullptr, nullptr, nullptr, 4, {0, 0});

  const std::string text = ICNarrow(writer.GetText());
  // The writer gives a fragment, while an XML document needs a single root, so one is wrapped
  // around it. Parsing also proves that the elements are balanced and the attribute values
  // escaped.
  const ICDoc doc = ICDoc::Xml("<r>" + text + "</r>");
  ASSERT_TRUE(doc.Ok()) << text;
  // Centre minus half the size, scaled as one value: (1000 - 137.5) x 0.3779528 = 325.99.
  const std::string d = "/r/hw_view/draw_item[@type='Display']";
  EXPECT_EQ(doc.Str(d + "/@left"), "325") << text;
  EXPECT_EQ(doc.Str(d + "/@top"), "153") << text;  // (500 - 95) x 0.378 = 153.07
  // Sizes are scaled and cut, not rounded: 275 x 0.3779528 is 103.9 and gives 103, and 190 gives
  // 71.8 and so 71.
  EXPECT_EQ(doc.Str(d + "/@width"), "103") << text;
  EXPECT_EQ(doc.Str(d + "/@height"), "71") << text;
  EXPECT_EQ(doc.Str(d + "/@hw_id"), "303") << text;
  EXPECT_EQ(doc.Str(d + "/@label"), "Disp") << text;
  EXPECT_EQ(doc.Str(d + "/@bcolor"), "abcdef01") << text;
  EXPECT_EQ(doc.Str(d + "/@pcolor"), "00000a0b") << text;

  const std::string s = "/r/hw_view/draw_item[@type='Speaker']";
  EXPECT_EQ(doc.Str(s + "/@id"), "5") << text;
  EXPECT_EQ(doc.Str(s + "/@left"), "699") << text;  // 1850 x 0.378 = 699.2
  EXPECT_EQ(doc.Str(s + "/@top"), "340") << text;   // 900 x 0.378 = 340.16
  EXPECT_EQ(doc.Str(s + "/@width"), "113") << text;
  EXPECT_EQ(doc.Str(s + "/@height"), "75") << text;
  EXPECT_EQ(doc.Num(s + "/@hw_id"), 0) << "a speaker has no hardware number";

  const std::string e = "/r/hw_view/draw_item[@type='Encoder'][1]";
  EXPECT_EQ(doc.Str(e + "/@pot"), "ptChannel") << text;
  // An encoder is moved by its whole size and not by half of it as the display is: 1000 - 90 =
  // 910. Half the size would give 955 x 0.378 = 360.9 and thus 360.
  EXPECT_EQ(doc.Str(e + "/@left"), "343") << text;  // 910 x 0.378 = 343.9
  EXPECT_EQ(doc.Str(e + "/@width"), "34") << text;  // 90 x 0.378 = 34.0
  EXPECT_EQ(doc.Str(e + "/@bcolor"), "ffff0000") << text;
  EXPECT_EQ(doc.Str(e + "/@hw_id"), "201") << text;
  EXPECT_EQ(doc.Str(e + "/draw_item[@type='EncoderInner']/@width"), "34") << text;
  EXPECT_EQ(doc.Str(e + "/draw_item[@type='EncoderInner']/@bcolor"), "11223344") << text;
  EXPECT_EQ(doc.Str("/r/hw_view/draw_item[@type='Encoder'][2]/@pot"), "UNKNOWN_POT") << text;

  const std::string f = "/r/hw_view/draw_item[@type='Fader']";
  EXPECT_EQ(doc.Str(f + "/@left"), "151") << text;  // no centring: 400 x 0.378
  EXPECT_EQ(doc.Str(f + "/@top"), "302") << text;
  EXPECT_EQ(doc.Str(f + "/@height"), "377") << text;
  EXPECT_EQ(doc.Str(f + "/@id"), "0") << text;

  const std::string t = "/r/hw_view/draw_item[@type='TextExport'][1]";
  EXPECT_EQ(doc.Str(t + "/@align"), "Left") << text;
  EXPECT_EQ(doc.Str(t + "/@left"), "37") << text;
  EXPECT_EQ(doc.Num(t + "/draw_item[@type='TextLine']"), 2) << text;
  EXPECT_EQ(doc.Str(t + "/draw_item[@type='TextLine'][2]/@label"), "Line <two>") << text;
  EXPECT_EQ(doc.Str("/r/hw_view/draw_item[@type='TextExport'][2]/@align"), "UNKNOWN_ALIGN") << text;

  EXPECT_EQ(doc.Str("/r/hw_view/draw_item[@type='FaderLED']/@id"), "6") << text;
  EXPECT_EQ(doc.Num("/r/hw_view"), 1) << text;
  // The reset and the closing call without a view write nothing of their own.
  EXPECT_TRUE(text.ends_with("</draw_item>\n</hw_view>")) << text;
  // The closing tag is ten characters long, so finding its first occurrence exactly ten from the
  // end shows that it is written once and comes last.
  EXPECT_EQ(text.find("</hw_view>"), text.size() - 10) << text;
}

// ---- the document's fragments

TEST(IndependentConsoleDocument, AnnouncedDevicesGiveTheirAddressAndOthersTheProjectsID) {
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* stage = s.AddSampleDevice(L"Stage");
  Mpd_ns::TNetDevice* studio = s.AddSampleDevice(L"Studio");
  ASSERT_TRUE(stage && studio);
  Mpd_ns::IMPProject* project = s.Project();
  project->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"AB");
  project->AsMPO()->AsEO()->SetLabel(L"Show \"A\" & <B>");
  stage->AsMPO()->AsEO()->SetLabel(L"St\"a<g>e&");
  // Read before the lookup is built, since the lambda recognises the announced device by this ID.
  const std::uint32_t studioID = studio->GetID();
  // Stands in for the network. Returning false means nobody announced the device: Stage then keeps
  // its own ID and label, takes the project's ID text and gets the address 0.0.0.0. Returning true
  // makes the filled-in address replace Studio's own ID and label.
  const Mixplan::TConsoleDeviceLookup lookup = [&](std::uint32_t, std::uint32_t did,
                                                   Qrbcslib_ns::TDeviceAddr& addr) {
    if (did != studioID) return false;
    addr.DID = 77;
    // The highest byte is the first part of the address: C0, A8, 0A and 14 are 192, 168, 10 and
    // 20.
    addr.IP = 0xC0A80A14;
    addr.PID = 0x41420000;  // "AB" and two zero bytes
    // Quotes, angle brackets and ampersands appear in the project's label and in both device
    // labels, so each of the three sources has to be escaped for the document to parse.
    addr.Name.SetText(L"S\"<&>");
    return true;
  };
  const std::wstring document = Mixplan::ConsoleExportDocument(project, lookup, L"");
  const ICDoc doc = ICDoc::Xml(ICNarrow(document));
  ASSERT_TRUE(doc.Ok()) << ICNarrow(document);
  EXPECT_EQ(doc.Str("/qrb/project/project_info/@pid"), "AB");
  EXPECT_EQ(doc.Str("/qrb/project/project_info/@label"), "Show \"A\" & <B>");
  EXPECT_EQ(doc.Num("/qrb/project/device_online_info/device_online"), 2);
  const std::string first = "/qrb/project/device_online_info/device_online[1]";
  EXPECT_EQ(doc.Str(first + "/@id"), std::to_string(stage->GetID()));
  EXPECT_EQ(doc.Str(first + "/@label"), "St\"a<g>e&");
  EXPECT_EQ(doc.Str(first + "/@ip"), "0.0.0.0");
  EXPECT_EQ(doc.Str(first + "/@pid"), "AB");
  const std::string second = "/qrb/project/device_online_info/device_online[2]";
  EXPECT_EQ(doc.Str(second + "/@id"), "77");
  EXPECT_EQ(doc.Str(second + "/@label"), "S\"<&>");
  EXPECT_EQ(doc.Str(second + "/@ip"), "192.168.10.20");
  EXPECT_EQ(doc.Str(second + "/@pid"), "AB");
}

// ---- where the page goes

TEST(IndependentConsoleExportPlaces, OutputFolderFollowsVariableThenFirstSwitchAndIsWrittenAsAFullPath) {
  QrbTest::ScratchFolder scratch;
  const fs::path previous = fs::current_path();
  // Relative folders are resolved against the process-wide working directory, so the test moves
  // into the scratch folder and must move back at the end.
  fs::current_path(scratch.Path());
  fs::create_directories(scratch.Path() / "env");
  fs::create_directories(scratch.Path() / "sw");
  fs::create_directories(scratch.Path() / "late");
  const std::wstring sw = L"-console_html_dir:";
  // The long value is 2 + 2,100 = 2,102 characters, just over the limit. The rows keep pointers to
  // both strings, so these have to outlive the loop.
  const std::string rel = "env", tooLong = "./" + std::string(2100, 'x');
  const std::wstring swDir = sw + scratch.WPath() + L"/sw";
  struct Row {
    const std::string* variable;
    std::vector<std::wstring> arguments;
    fs::path expected;
  };
  const std::vector<Row> rows = {
      // A relative variable is made a full path.
      {&rel, {}, scratch.Path() / "env"},
      // A value past 2,048 characters is not taken.
      {&tooLong, {}, "."},
      // The first switch names a missing folder: the variable stays, a later switch is not read.
      {&rel, {sw + scratch.WPath() + L"/missing", swDir}, scratch.Path() / "env"},
      // The first switch wins over the variable and over later switches.
      {&rel, {L"-x", swDir, sw + scratch.WPath() + L"/late"}, scratch.Path() / "sw"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Declared inside the loop so that each row starts from the surrounding environment and not
    // from the previous row's value.
    const ICEnv env("QRB_MP_CONSOLE_EXPORT_HTML_DIR", rows[i].variable);
    const fs::path got = Mixplan::ConsoleExportOutputFolder(rows[i].arguments);
    // The fallback is compared as a path text, because the literal dot itself is expected. The
    // other rows ask whether both paths lead to the same existing folder, which tolerates a
    // different spelling such as a symbolic link.
    if (rows[i].expected == ".") {
      EXPECT_EQ(got, fs::path(".")) << "row " << i;
    } else {
      // With an error code a missing folder makes the comparison fail as an ordinary expectation
      // instead of throwing out of the test.
      std::error_code ec;
      EXPECT_TRUE(fs::equivalent(got, rows[i].expected, ec)) << "row " << i << ": " << got;
      if (i == 0) {
        EXPECT_TRUE(got.is_absolute()) << got;
      }
    }
  }

  // The page's path: the folder made full, one delimiter, the name.
  const ICEnv xsl("QRB_MP_CONSOLE_EXPORT_XSL", nullptr);
  const std::wstring document =
      L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qrb>\n<project>\n"
      L"\n<hw_view id=\"17\" label=\"C\" type=\"1\" class=\"uctConsole\" top=\"0\" left=\"0\" "
      L"BBoxWidth=\"100\" BBoxHeight=\"100\">\n<device label=\"D\" id=\"1\"/>\n<mixer label=\"M\" "
      L"id=\"2\" />\n<iounit id=\"17\" label=\"U\" stripe=\"0\" id_ctrl=\"17\"/>\n</hw_view>"
      L"\n</project>\n</qrb>";
  const Mixplan::TConsoleExportResult r =
      Mixplan::ConsoleExportTransform("sw/", document, scratch.Path() / "noprogram", {});
  const std::string got = ICNarrow(r.Path);
  // The folder was passed as "sw/", relative and with its delimiter, yet the result is expected as
  // a full path with a single one. The file name is put together from the device's id 1, the
  // mixer's id 2 and the console's id 17.
  EXPECT_EQ(got, (scratch.Path() / "sw" / "D1_M2_U17_Console.html").string()) << ICNarrow(r.Error);
  EXPECT_TRUE(fs::exists(scratch.Path() / "sw" / "D1_M2_U17_Console.html"));
  // Reached even when a check fails, because this test uses only EXPECT checks, which do not
  // return early.
  fs::current_path(previous);
}

// ---- what the style sheet receives

TEST(IndependentConsoleExportTransform, TheSheetGetsScaleAndTheThreeIDsAndAViewlessDocumentWritesNothing) {
  QrbTest::ScratchFolder scratch;
  const fs::path out = scratch.Path() / "out", program = scratch.Path() / "program";
  fs::create_directories(out);
  fs::create_directories(program);
  const fs::path sheet = scratch.Path() / "params.xsl";
  // A sheet that prints its five parameters between brackets and nothing else, so the page's text
  // shows directly what the transformation passed in and in which parameter.
  ICWrite(sheet,
          "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
          "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n<xsl:output method=\"html\"/>\n"
          "<xsl:param name=\"Scale\"/><xsl:param name=\"ScaleKey\"/><xsl:param name=\"DeviceID\"/>"
          "<xsl:param name=\"MixerID\"/><xsl:param name=\"ConsoleID\"/>\n"
          "<xsl:template match=\"/\"><p>[<xsl:value-of select=\"$Scale\"/>|<xsl:value-of "
          "select=\"$ScaleKey\"/>|<xsl:value-of select=\"$DeviceID\"/>|<xsl:value-of "
          "select=\"$MixerID\"/>|<xsl:value-of select=\"$ConsoleID\"/>]</p></xsl:template>\n"
          "</xsl:stylesheet>\n");
  const std::string sheetText = sheet.string();
  const ICEnv xsl("QRB_MP_CONSOLE_EXPORT_XSL", &sheetText);
  const std::wstring head = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qrb>\n<project>\n";
  const std::wstring tail = L"\n</project>\n</qrb>";
  struct Row {
    std::wstring body;
    const char* file;
    const char* params;
  };
  const std::vector<Row> rows = {
      {L"<hw_view id=\"55\"><device label=\"D\" id=\"3\"/><mixer label=\"M\" id=\"4\" />"
       L"<iounit id=\"55\" label=\"U\" stripe=\"0\" id_ctrl=\"55\"/></hw_view>",
       "D3_M4_U55_Console.html", "[0.47|0.47|3|4|55]"},
      {L"<hw_view id=\"56\"><device label=\"D\" id=\"3\"/><iounit id=\"56\" label=\"U\"/></hw_view>",
       "D3_M0_U56_Console.html", "[0.47|0.47|3|0|56]"},
  };
  for (const Row& row : rows) {
    const std::wstring document = head + row.body + tail;
    const Mixplan::TConsoleExportResult r = Mixplan::ConsoleExportTransform(out, document, program, {});
    // Fatal, since the following checks read the file this path names.
    ASSERT_FALSE(r.Path.empty()) << row.file << ": " << ICNarrow(r.Error);
    EXPECT_EQ(fs::path(ICNarrow(r.Path)), out / row.file);
    EXPECT_NE(ICRead(out / row.file).find(row.params), std::string::npos) << ICRead(out / row.file);
    // The copy keeps one fixed name, so the second row overwrites the first row's copy. It
    // therefore has to be compared inside the loop, right after its own export.
    EXPECT_EQ(ICRead(out / "Console_Export.xml"), ICNarrow(document)) << "the copy beside the page";
  }
  // Without a console view nothing is written and nothing is logged as an error.
  std::vector<std::wstring> errors;
  const auto messages = [&](std::uint32_t level, const std::wstring& t) {
    // Only the low four bits of the level are compared, so flags in the higher bits do not hide an
    // error.
    if ((level & 0xF) == 2) errors.push_back(t);
  };
  // Counted after the two exports above, so their pages and the XML copy belong to the starting
  // number and only a new file would change it.
  const std::size_t before = std::distance(fs::directory_iterator(out), fs::directory_iterator());
  const Mixplan::TConsoleExportResult r =
      Mixplan::ConsoleExportTransform(out, head + L"<project_info pid=\"\" label=\"\"/>" + tail, program, messages);
  EXPECT_TRUE(r.Path.empty());
  // Taking front() of the list is harmless when the list is empty, because the message is built
  // only when the check fails.
  EXPECT_TRUE(errors.empty()) << ICNarrow(errors.front());
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), static_cast<long>(before));
}

// ---- the embedded style sheet

TEST(IndependentConsoleStyleSheet, TheBuiltInSheetWritesEachControlWithItsIdTitleAndBox) {
  QrbTest::ScratchFolder scratch;
  const ICEnv xsl("QRB_MP_CONSOLE_EXPORT_XSL", nullptr);
  // One console holding one module with a sample of each control. Numbers that could be mistaken
  // for each other differ on purpose of the checks: the module is unit 21 but its id_ctrl is 20,
  // and the display has id 1 but hw_id 8.
  const std::wstring document =
      L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qrb>\n<project>\n"
      L"\n<project_info pid=\"AB\" label=\"P\"/>"
      L"\n<device_online_info>\n<device_online id=\"1\" label=\"Hall\" ip=\"10.1.2.3\" pid=\"AB\" />"
      L"\n</device_online_info>"
      L"\n<hw_view id=\"20\" label=\"Frame4\" type=\"2001\" class=\"uctConsole\" top=\"0\" left=\"0\" "
      L"BBoxWidth=\"1000\" BBoxHeight=\"800\">\n<device label=\"Hall\" id=\"1\"/>\n"
      L"<mixer label=\"M\" id=\"2\" />\n<iounit id=\"20\" label=\"Desk\" stripe=\"0\" id_ctrl=\"20\"/>"
      L"\n<hw_view id=\"21\" label=\"Fader4\" type=\"2101\" class=\"uctMUIFader\" top=\"100\" left=\"200\" "
      L"BBoxWidth=\"300\" BBoxHeight=\"400\">\n<device label=\"Hall\" id=\"1\"/>\n"
      L"<mixer label=\"M\" id=\"2\" />\n<iounit id=\"21\" label=\"Mod\" stripe=\"3\" id_ctrl=\"20\"/>"
      L"\n<draw_item type=\"Key\" id=\"7\" label=\"ON\\AIR\" top=\"100\" left=\"200\" width=\"100\" "
      L"height=\"100\" bcolor=\"00000000\" pcolor=\"00000000\" hw_id=\"7\">"
      L"\n<draw_item type=\"KeyTextLine\" label=\"KTLINE\"/>\n</draw_item>"
      L"\n<draw_item type=\"Display\" id=\"1\" label=\"D\" top=\"100\" left=\"100\" width=\"200\" "
      L"height=\"400\" bcolor=\"00000000\" pcolor=\"00000000\" hw_id=\"8\" />"
      L"\n<draw_item type=\"Encoder\" id=\"5\" pot=\"ptChannel\" label=\"E\" top=\"100\" left=\"100\" "
      L"width=\"100\" height=\"100\" bcolor=\"ffff0000\" pcolor=\"00000000\" hw_id=\"5\">"
      L"\n<draw_item type=\"EncoderInner\" width=\"34\" bcolor=\"11223344\"/>\n</draw_item>"
      L"\n<draw_item type=\"Encoder\" id=\"6\" pot=\"ptModule\" label=\"EM\" top=\"100\" left=\"100\" "
      L"width=\"100\" height=\"100\" bcolor=\"ffff0000\" pcolor=\"00000000\" hw_id=\"6\">"
      L"\n<draw_item type=\"EncoderInner\" width=\"34\" bcolor=\"11223344\"/>\n</draw_item>"
      L"\n<draw_item type=\"Speaker\" id=\"9\" label=\"S\" top=\"100\" left=\"100\" width=\"100\" "
      L"height=\"100\" bcolor=\"00000000\" pcolor=\"00000000\" />"
      L"\n<draw_item type=\"Fader\" id=\"4\" label=\"F\" top=\"100\" left=\"100\" width=\"100\" "
      L"height=\"1000\" bcolor=\"00000000\" pcolor=\"00000000\" />"
      L"\n<draw_item type=\"FaderLED\" id=\"2\" label=\"\" top=\"100\" left=\"100\" width=\"10\" "
      L"height=\"20\" bcolor=\"aabbccdd\" pcolor=\"01020304\" />"
      L"\n<draw_item type=\"FaderLevel\" id=\"3\" label=\"\" top=\"100\" left=\"100\" width=\"100\" "
      L"height=\"200\" bcolor=\"00000000\" pcolor=\"00000000\" />"
      L"\n<draw_item type=\"TextExport\" id=\"11\" align=\"Right\" top=\"100\" left=\"100\" width=\"100\" "
      L"height=\"100\" bcolor=\"00000000\" pcolor=\"00000000\">"
      L"\n<draw_item type=\"TextLine\" label=\"Hello\"/>\n</draw_item>"
      L"\n<draw_item type=\"TextExport\" id=\"12\" align=\"Center\" top=\"100\" left=\"100\" width=\"100\" "
      L"height=\"100\" bcolor=\"00000000\" pcolor=\"00000000\">\n</draw_item>"
      L"\n<draw_item type=\"TFT\" id=\"0\" id_unit=\"21\" pfader=\"0\" label=\"T\" top=\"100\" left=\"100\" "
      L"width=\"400\" height=\"200\" grid_width=\"250\" grid_height=\"150\" bcolor=\"00000000\" "
      L"pcolor=\"00000000\">\n<draw_tft_elem type=\"Button\" id=\"1\" label=\"TFTELEM\" top=\"1\" "
      L"left=\"2\" width=\"3\" height=\"4\" />\n</draw_item>"
      L"\n</hw_view>\n</hw_view>\n</project>\n</qrb>";
  std::vector<std::wstring> said;
  // Keeps the messages of every level, as the conversion notice looked for at the end is not an
  // error.
  const auto messages = [&](std::uint32_t, const std::wstring& t) { said.push_back(t); };
  const Mixplan::TConsoleExportResult r =
      Mixplan::ConsoleExportTransform(scratch.Path(), document, scratch.Path() / "noprogram", messages);
  ASSERT_FALSE(r.Path.empty()) << ICNarrow(r.Error);
  const std::string html = ICRead(scratch.Path() / "D1_M2_U20_Console.html");
  int errors = 0;
  const ICDoc doc = ICDoc::Html(html, &errors);
  ASSERT_TRUE(doc.Ok());
  // The repeated id of the two bars is filtered out by Collect and does not count here.
  EXPECT_EQ(errors, 0);

  // The title joins the device's label and the unit's label, not the view's own label Frame4.
  EXPECT_EQ(doc.Str("//title"), "Hall_Desk");
  EXPECT_EQ(doc.Num("//div[@id='panel_top_1']"), 2);
  EXPECT_EQ(doc.Str("//div[@id='console20']/@class"), "console");
  // The module's box is empty; its controls follow it inside the second bar.
  EXPECT_EQ(doc.Str("//div[@id='module21']/@class"), "module");
  EXPECT_EQ(doc.Num("//div[@id='module21']/*"), 0);
  // Positions and sizes are multiplied by 0.47: top 100 gives 47, left 200 gives 94, width 300
  // gives 141 and height 400 gives 188.
  EXPECT_NE(doc.Str("//div[@id='module21']/@style").find("top:47px;left:94px;width:141px;height:188px"),
            std::string::npos) << doc.Str("//div[@id='module21']/@style");
  const std::string key = "//div[@id='button_D1_Mod20_S3_7']";
  // Dropping the first slash turns the search through all descendants into a step to a direct
  // child, so the key must sit immediately inside the second bar.
  EXPECT_EQ(doc.Num("//div[@id='panel_top_1'][2]" + key.substr(1)), 1) << "key inside the second bar";
  EXPECT_EQ(doc.Num("//div[@id='module21']/following-sibling::div[@id='button_D1_Mod20_S3_7']"), 1);
  EXPECT_EQ(doc.Str(key + "/@class"), "qrb-hw-element");
  // The second field is the module's id_ctrl 20 and the fourth its stripe 3; the element's id
  // above is built from the same two numbers.
  EXPECT_EQ(doc.Str(key + "/@title"), "10.1.2.3;20;7394;3;Key;7;ON\\AIR;#FFFF00;#FF0000");
  EXPECT_NE(doc.Str(key + "/@style").find("position:absolute;top:47px;left:94px;;width:47px;height:47px"),
            std::string::npos) << doc.Str(key + "/@style");
  EXPECT_NE(doc.Str(key + "/@style").find("background-color:Silver;"), std::string::npos);

  // The id ends in 8, the hw_id, and not in the display's own id 1.
  const std::string disp = "//div[@id='display_D1_Mod20_S3_8']";
  EXPECT_EQ(doc.Str(disp + "/@title"), "10.1.2.3;20;7394;3;Display;0;D");
  EXPECT_EQ(doc.Str(disp + "/@class"), "display qrb-hw-element");
  // The display's height of 400 scales to 188 pixels, shared by four lines of 188 / 4 = 47 each.
  for (const char* line : {"L1_", "L2_", "L3_", "L4_"})
    EXPECT_EQ(doc.Str(disp + "/div[@id='" + std::string(line) + "D1_Mod20_S3_8']/@style"),
              "width:100%;min-height:47px;") << line;

  const std::string enc = "//div[@id='encoder_D1_Mod20_S3_5']";
  EXPECT_EQ(doc.Str(enc + "/@class"), "QRBEncoderColoredOuter qrb-hw-element");
  EXPECT_EQ(doc.Str(enc + "/@title"), "10.1.2.3;20;7394;3;Encoder;5;E");
  EXPECT_NE(doc.Str(enc + "/@style").find("background-color:#ffff0000;"), std::string::npos);
  EXPECT_EQ(doc.Str(enc + "/div[@id='InnerEncoder5']/@class"), "QRBEncoderColoredInner");
  EXPECT_EQ(doc.Num("//div[@id='encoder_D1_Mod20_S3_6']"), 0) << "a module encoder writes nothing";

  EXPECT_EQ(doc.Str("//div[@id='Speaker9']/@class"), "Speaker");
  EXPECT_EQ(doc.Str("//div[@id='Fader_D1_Ctrl20_S3_4']/@title"), "10.1.2.3;20;7394;3;Fader;0;F;#FFFF00;#FF0000");
  // The LED's title carries its width and height unscaled, 10 and 20, whereas the fader level's
  // title below has them scaled: 100 and 200 become 47 and 94.
  EXPECT_EQ(doc.Str("//div[@id='FaderLED_D1_Ctrl20_S3_2']/@title"),
            "10.1.2.3;20;7394;3;FaderLED;2;10;20;0xaabbccdd;0x01020304");
  EXPECT_EQ(doc.Str("//div[@id='FaderLevel_D1_Ctrl20_S3']/@title"), "10.1.2.3;20;7394;3;FaderLevel;0;47;94");
  EXPECT_EQ(doc.Str("//div[@id='TextExport_D1_Ctrl20_S3_11']/@class"), "QRBText");
  EXPECT_NE(doc.Str("//div[@id='TextExport_D1_Ctrl20_S3_11']/@style").find("text-align:Right;"), std::string::npos);
  EXPECT_EQ(doc.Str("//div[@id='TextExport_D1_Ctrl20_S3_11']/div[@class='QRBTextLine']"), "Hello");
  EXPECT_EQ(doc.Num("//div[@id='TextExport_D1_Ctrl20_S3_12']/br"), 1) << "an empty text holds a line break";
  const std::string tft = "//div[@id='TFT_D1_21']";
  // Here the second field is 21, the element's id_unit, where the other controls show the module's
  // id_ctrl 20. The last two numbers are the grid's width and height, also unscaled.
  EXPECT_EQ(doc.Str(tft + "/@title"), "10.1.2.3;21;1844;0;Tft;0;T;250;150");
  EXPECT_EQ(doc.Str(tft + "/@class"), "TFTDisplay qrb-hw-element");
  EXPECT_EQ(doc.Str(tft + "/@style"), "width:100%;height:100%;border:none;");
  // The raw page is searched instead of the parsed tree, so the label would be found in any
  // attribute, style or text.
  EXPECT_EQ(html.find("TFTELEM"), std::string::npos) << "TFT elements write nothing";
  EXPECT_EQ(html.find("KTLINE"), std::string::npos) << "key text lines write nothing";

  bool converted = false;
  for (const std::wstring& t : said) converted |= t.find(L"Convert XML to HTML for:  Frame4") != std::wstring::npos;
  EXPECT_TRUE(converted);
}

// ---- the running program

namespace {

// Gives null without an active project or when the first entry is not an IBaseDevice. The
// running-program test calls it again after each reopen, because the device objects belong to the
// project that was open before.
Mpd_ns::IBaseDevice* ICFirstDevice(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

}  // namespace

// A console whose label carries markup characters, changed in one undo step, undone and set
// again, saved and reopened, exports its page into the switch's folder, and the same page
// after one more save and reopen.
TEST(IndependentConsoleExportProgram, AReopenedConsoleExportsTheSamePageIntoTheSwitchsFolder) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerOk);
  QrbTest::ScriptedDialogs dialogs;
  const fs::path out = folders.File("pages");
  fs::create_directories(out);
  const ICEnv xsl("QRB_MP_CONSOLE_EXPORT_XSL", nullptr);
  // Removed so that the folder can only come from the command line switch passed to the program.
  const ICEnv dir("QRB_MP_CONSOLE_EXPORT_HTML_DIR", nullptr);
  const std::wstring file = Platform::FromUtf8(folders.File("reopen.qp9").string());
  const std::wstring label = L"Mix \"1\" <&>";
  // The body runs inside the program with its main form. A failing ASSERT leaves only this lambda,
  // after which the exit code is still checked.
  const int exitCode = QrbTest::RunProgram({"-console_html_dir:" + out.string()}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 2));
    Mpd_ns::IBaseDevice* device = ICFirstDevice(form);
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* console = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 17, L"Desk");
    Mpd_ns::IIOUnit* module = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 21, L"Faders");
    // The module has to be connected to the console to appear on its page; the page is later
    // checked for module21 and its keys.
    ASSERT_TRUE(console && module && console->ConnectPart(1, module, 1, false));
    form.TreeFrame()->Refresh();
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    // BeginEdit and EndEdit bracket the change so that a single Undo takes it back, which the
    // check for the name Desk confirms. The unit is looked up on each call instead of being held
    // across the undo.
    const auto relabel = [&](const std::wstring& text) {
      project->GetUndoManager()->BeginEdit();
      device->GetIOUnit(17)->AsMPO()->AsEO()->SetLabel(text);
      project->GetUndoManager()->EndEdit(L"Label");
    };
    relabel(label);
    project->GetUndoManager()->Undo();
    EXPECT_EQ(device->GetIOUnit(17)->AsMPO()->AsEO()->GetName(), L"Desk");
    relabel(label);

    // Saves, starts an empty project and opens the file again, so what is exported afterwards was
    // rebuilt from the file and not left over in memory.
    const auto reopen = [&] {
      // The scripted dialog takes its answer from this list, so the name must be queued before the
      // action opens the dialog; the save and the open each need one.
      dialogs.names.push_back(file);
      form.Action("FileSaveAs")->trigger();
      QrbTest::Pump();
      form.Action("FileNew")->trigger();
      QrbTest::Pump();
      dialogs.names.push_back(file);
      form.Action("FileOpen")->trigger();
      QrbTest::Pump();
      // Both variables still refer to the project that was replaced and have to be fetched anew.
      // They are captured by reference, so the code after the call sees the new ones.
      project = form.App()->GetProjManager()->GetActiveProject();
      device = ICFirstDevice(form);
    };
    reopen();
    ASSERT_TRUE(device && device->GetIOUnit(17));
    EXPECT_EQ(device->GetIOUnit(17)->AsMPO()->AsEO()->GetName(), label);
    const std::uint32_t deviceID = device->AsMPO()->AsBO()->GetID();
    // Cleared so that the single box expected below is the export's own and not one shown while
    // saving or opening.
    boxes.Clear();
    const Mixplan::TConsoleExportResult before = Mixplan::RunConsoleExportCommand(project, deviceID, 17, false);
    ASSERT_FALSE(before.Path.empty()) << ICNarrow(before.Error);
    const fs::path page(ICNarrow(before.Path));
    EXPECT_EQ(page.parent_path(), out);
    const std::string name = page.filename().string();
    // A match at position 0 means the name starts this way. The mixer's number is left open, and
    // the ending is checked separately.
    EXPECT_EQ(name.rfind("D" + std::to_string(deviceID) + "_M", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with("_U17_Console.html")) << name;
    const std::string first = ICRead(page);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0x80020000u);
    EXPECT_EQ(boxes.texts[0], L"Export HTML-Console done.\n\nPath: " + before.Path);

    // Saved and reopened once more, the console gives the same page again.
    fs::remove(page);
    reopen();
    ASSERT_TRUE(device && device->GetIOUnit(17));
    boxes.Clear();
    const Mixplan::TConsoleExportResult after =
        Mixplan::RunConsoleExportCommand(project, device->AsMPO()->AsBO()->GetID(), 17, false);
    ASSERT_EQ(after.Path, before.Path) << ICNarrow(after.Error);
    // The old path may be used because the assertion just before proved both exports name the same
    // file.
    const std::string second = ICRead(page);
    EXPECT_EQ(second, first) << "the reopened console gives the same page";
    int errors = 0;
    const ICDoc doc = ICDoc::Html(second, &errors);
    ASSERT_TRUE(doc.Ok());
    EXPECT_EQ(errors, 0);
    const std::string deviceLabel = doc.Str("//title");
    // The parser has decoded the entities, so the label is compared in its plain form with quotes,
    // brackets and ampersand. The part before the underscore is the device's label and is not
    // checked.
    EXPECT_TRUE(deviceLabel.ends_with("_" + ICNarrow(label))) << deviceLabel;
    EXPECT_EQ(doc.Num("//div[@id='console17']"), 1);
    EXPECT_EQ(doc.Num("//div[@id='module21']"), 1);
    EXPECT_GT(doc.Num("//div[starts-with(@id,'button_D')]"), 0) << "the module's keys";
    EXPECT_EQ(doc.Str("//div[starts-with(@id,'button_D')][1]/@title").rfind("0.0.0.0;", 0), 0u)
        << "a device nobody announced";
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), L"Export HTML-Console done.\n\nPath: " + after.Path);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-console-export.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

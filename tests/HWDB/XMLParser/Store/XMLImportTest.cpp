// The XML import: a fixture data set with an include, defines, strings, relations and change
// notes; misplaced elements, versions, includes and the attribute readers.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Store/HWChangeMessage.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "QRBData/ObjectsList.h"
#include "support/ProtocolLog.h"
#include "support/ValueBytes.h"

using namespace Hwinfo_ns;
using QrbTest::AnyContains;
using QrbTest::CaptureLog;
using QrbTest::ScopedHWDB;

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(QRB_FIXTURES_DIR) / "hwdb-import";

// The XML folder of the test's data folder, with the given files.
fs::path XMLFolder(ScopedHWDB& db) {
  const fs::path folder = db.Folder() / "xml";
  // Asking for the folder again is harmless, because create_directories accepts one that exists.
  // MasterTestIsPreferred depends on that: it puts a file there first, and ImportText then asks
  // for the same folder.
  fs::create_directories(folder);
  return folder;
}

// Opening the stream truncates an existing file, so a second Put under the same name replaces the
// document. Binary mode writes the bytes without newline translation. The temporary stream closes
// at the end of its statement, so the file is complete before an import opens it.
void Put(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Flattens the database's message list into plain captions, so that tests can compare, count and
// index them. The list is local, so the returned strings do not depend on it.
std::vector<std::wstring> Messages(THWInfoDBImpl& db) {
  Bo_ns::TObjectsList list;
  db.GetMessages(list);
  return QrbTest::Captions(list);
}

// Counts lines, not occurrences: the comparison adds 0 or 1 per line, so a line that holds the
// part twice still counts once.
std::size_t CountContaining(const std::vector<std::wstring>& lines, const std::wstring& part) {
  std::size_t n = 0;
  for (const auto& line : lines) n += line.find(part) != std::wstring::npos;
  return n;
}

// Imports a master document (and further files) given as text; the import's result.
bool ImportText(ScopedHWDB& db, const std::string& master,
                std::initializer_list<std::pair<const char*, std::string>> others = {}) {
  const fs::path folder = XMLFolder(db);
  Put(folder / "master.xml", "<?xml version=\"1.0\"?>\n" + master);
  for (const auto& [name, text] : others) Put(folder / name, "<?xml version=\"1.0\"?>\n" + text);
  return db->InitXML();
}

}  // namespace

TEST(XMLImport, TheFixtureGivesAnActiveDataSetWithMergedTerms) {
  ScopedHWDB db;
  const fs::path folder = XMLFolder(db);
  // The import works on copies in the database's own folder. Both files have to be there before
  // InitXML runs, side by side.
  fs::copy_file(kFixtures / "master.xml", folder / "master.xml");
  fs::copy_file(kFixtures / "strings.xml", folder / "strings.xml");
  ASSERT_TRUE(db->InitXML());
  // An empty message list is a stronger check than the result alone: unknown elements and
  // duplicate defines leave a warning while the import still succeeds.
  EXPECT_EQ(Messages(*db), std::vector<std::wstring>());
  IHWInfoRoot* root = db->GetDSRoot();
  ASSERT_NE(root, nullptr);
  // The data set takes its version as its ID. The same number is the upper version in the change
  // note queries below.
  EXPECT_EQ(db->GetActiveDataSetID(), 0x00030201u);
  EXPECT_EQ(root->GetRootInfo().DataSource, HWDB_SOURCE_XML);
  EXPECT_EQ(root->GetRootInfo().Comment, L"Fixture database");
  EXPECT_EQ(db->GetDefineByName(L"PARTTYPE.QUILL16"), TConstValue(4712, 4));
  EXPECT_EQ(db->GetDefineByName(L"MAX_FADERS").Value, 24);
  // Both RELATION elements of the key build one relation; terms resolve through the defines.
  Bo_ns::TObjectsList terms;
  // The result is the number of terms. PARTTYPE.ZEPHYR8 counts twice, so merging the elements must
  // keep both order and repeats: 4711, 4712, 4711.
  EXPECT_EQ(db->ListKeyTerms(L"WIZMODE1_FRAME", terms, nullptr), 3);
  const std::pair<const wchar_t*, std::int32_t> expected[] = {
      {L"PARTTYPE.ZEPHYR8", 4711}, {L"PARTTYPE.QUILL16", 4712}, {L"PARTTYPE.ZEPHYR8", 4711}};
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::wstring(terms.GetItemConst(i).GetCaption()), expected[i].first);
    EXPECT_EQ(terms.GetItemConst(i).GetValue(), expected[i].second);
  }
  // The key is found in lower case too. Of its three terms the answer is 4711, the value of the
  // first and the third.
  EXPECT_EQ(db->GetKeyTermValue(L"wizmode1_frame"), 4711u);
  // Change notes between two versions.
  Bo_ns::TObjectsList notes;
  // The lower version narrows the answer: starting at 0x00030200 one note remains, while starting
  // at 0 gives two. The return value is the count, so the second call can pass no list.
  EXPECT_EQ(db->ListChangeMessages(0x00030201, 0x00030200, 0, &notes), 1u);
  EXPECT_EQ(std::wstring(notes.GetItemConst(0).GetCaption()), L"Quill16 added");
  EXPECT_EQ(db->ListChangeMessages(0x00030201, 0, 0, nullptr), 2u);
  // The change notes are reached through the concrete root class, hence the cast. Their SEVERITY
  // and ACTION are read back as properties of the list's entries.
  auto& list = dynamic_cast<THWInfoRoot*>(root)->GetChangeMessageList();
  EXPECT_EQ(list.GetInfoAt(1)->GetPropertyManager()->GetPropertyUInt32(L"SEVERITY"), 4u);
  EXPECT_EQ(list.GetInfoAt(0)->GetPropertyManager()->GetPropertyUInt32(L"ACTION"), 2u);
  // Strings: escapes, references, and one list per language whatever its case.
  EXPECT_EQ(db->GetStringLists().Size(), 2u);
  EXPECT_EQ(db->GetText(L"ZEPHYR8"), L"Zephyr 8\nfader frame");
  // The leading $ and the lower case do not hinder the lookup. The text that comes back is that of
  // ZEPHYR8, line break included.
  EXPECT_EQ(db->GetText(L"$quill16"), L"Zephyr 8\nfader frame");
  EXPECT_EQ(db->GetText(L"LINES"), L"one\ntwo\tthree");
  // The language is a state of the database object: the same name QUILL16 gave ZEPHYR8's text
  // before this call and gives its own text after it.
  db->SwitchLanguage(L"de");
  EXPECT_EQ(db->GetText(L"QUILL16"), L"Quill 16");
  // The namespace index was built after parsing.
  EXPECT_EQ(db->GetDefineName(L"PartType", 4712), L"PARTTYPE.QUILL16");
}

TEST(XMLImport, AMisplacedElementEndsTheImportWithOneReportPerLevel) {
  ScopedHWDB db;
  // Starts as the opposite of the expected result, so the check below fails if the lambda did not
  // run or did not assign it. The tables further down do the same with !c.imported.
  bool imported = true;
  const auto log = CaptureLog([&] {
    imported =
        ImportText(db,
                   "<HARDWARE><INFO Version=\"7\">x</INFO><DEFINES><STRING NAME=\"k\">v</STRING>"
                   "</DEFINES></HARDWARE>");
  });
  EXPECT_FALSE(imported);
  EXPECT_TRUE(AnyContains(log, L"InitXML error: failed to import. Error: hisXMLStructError"));
  const auto lines = Messages(*db);
  // The cause is reported once, at the element where it is found, and the error state again on the
  // way up.
  EXPECT_EQ(CountContaining(lines, L"<STRING> is only valid in <STRINGLIST>"), 1u);
  // DEFINES, HARDWARE and the document each report the failing child.
  EXPECT_EQ(CountContaining(lines, L"XML Import error hisXMLStructError at:"), 3u);
  // rfind with position 0 can match at index 0 alone, so this tests for a prefix: the first
  // message has to begin with the file's name.
  EXPECT_EQ(lines[0].rfind(L"File master.xml ", 0), 0u);
  // INFO with version 7 was read before the misplaced STRING, so the import had already got past
  // its version check. The failure must still leave neither a data set nor an active root.
  EXPECT_EQ(db->GetDataSets().Size(), 0u);
  EXPECT_EQ(db->GetDSRoot(), nullptr);
}

TEST(XMLImport, StatesOfTheImport) {
  struct Case {
    const char* name;
    std::string master;
    bool imported;
    // Part of a log line that has to appear, or null where the log is not checked.
    const wchar_t* logged;
  };
  // The first two cases end in the same state: an INFO without a Version counts like an INFO that
  // has not come yet. The next two have their version and fail on nesting instead. For the include
  // outside the folder the state is left open and just the error prefix is checked.
  const Case cases[] = {
      {"no version", "<HARDWARE><INFO>x</INFO></HARDWARE>", false, L"hisVersionInfoRequired"},
      {"element before INFO",
       "<HARDWARE><STRINGLIST NAME=\"\"><STRING NAME=\"a\">b</STRING></STRINGLIST></HARDWARE>",
       false, L"hisVersionInfoRequired"},
      {"INFO not at the top",
       "<HARDWARE><INFO Version=\"5\"/><STRINGLIST><INFO Version=\"6\"/></STRINGLIST></HARDWARE>",
       false, L"hisXMLStructError"},
      {"DEFINE in a string list",
       "<HARDWARE><INFO Version=\"5\"/><STRINGLIST><DEFINE Name=\"A\" "
       "Value=\"1\"/></STRINGLIST></HARDWARE>",
       false, L"hisXMLStructError"},
      {"unknown elements warn only", "<HARDWARE><INFO Version=\"5\"/><FOO/><DRAWING/></HARDWARE>",
       true, nullptr},
      {"include that leaves the folder",
       "<HARDWARE><INFO Version=\"5\"/><include>../outside.xml</include></HARDWARE>", false,
       L"Error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh database per case keeps the data set count to this case alone. It also lets several
    // cases use version 5 without running into the already imported state.
    ScopedHWDB db;
    bool imported = !c.imported;
    const auto log = CaptureLog([&] { imported = ImportText(db, c.master); });
    EXPECT_EQ(imported, c.imported);
    if (c.logged) {
      EXPECT_TRUE(AnyContains(log, c.logged));
    }
    EXPECT_EQ(db->GetDataSets().Size(), c.imported ? 1u : 0u);
  }
}

TEST(XMLImport, UnknownElementsSetPropertiesOrWarn) {
  ScopedHWDB db;
  ASSERT_TRUE(
      ImportText(db, "<HARDWARE><INFO Version=\"5\"/><FOO/><DRAWING/><COMPONENTS/></HARDWARE>"));
  const auto lines = Messages(*db);
  // Three elements, one message: FOO is reported, while DRAWING and COMPONENTS pass in silence.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(
      lines[0].find(
          L"XML Import warning: invalid key word or no known property of class '(none)': 'FOO'"),
      std::wstring::npos);
}

TEST(XMLImport, TheSameVersionTwiceIsAlreadyImported) {
  ScopedHWDB db;
  ASSERT_TRUE(ImportText(db, "<HARDWARE><INFO Version=\"9\">first</INFO></HARDWARE>"));
  std::vector<std::wstring> log;
  bool again = true;
  // InitXML reads the unchanged master.xml a second time. Version 9 is already present, so the
  // result is false although the document itself is in order.
  log = CaptureLog([&] { again = db->InitXML(); });
  EXPECT_FALSE(again);
  EXPECT_TRUE(AnyContains(log, L"hisAlreadyImported!"));
  EXPECT_EQ(db->GetDataSets().Size(), 1u);
  // The refusal goes to the log and leaves the message list empty, unlike the structure errors
  // above.
  EXPECT_EQ(Messages(*db).size(), 0u);
  // A re-import adds its data set beside the existing one, one version above.
  EXPECT_TRUE(db->ReimportXML());
  EXPECT_EQ(db->GetDataSets().Size(), 2u);
  // Version 9 is taken, so the new data set gets 9 + 1 = 10 and becomes the active one.
  EXPECT_EQ(db->GetActiveDataSetID(), 10u);
  EXPECT_EQ(db->GetDSRoot()->GetRootInfo().DataSource, HWDB_SOURCE_XML);
  // Purging removes the imported data sets that are not active.
  EXPECT_TRUE(db->PurgeDataSets());
  // Set 10 is active and stays, set 9 goes: 2 - 1 = 1.
  EXPECT_EQ(db->GetDataSets().Size(), 1u);
  // The result tells whether anything was removed, so a second purge with just the active set left
  // returns false.
  EXPECT_FALSE(db->PurgeDataSets());
}

TEST(XMLImport, MasterTestIsPreferred) {
  ScopedHWDB db;
  // Has to be written before ImportText, which starts the import itself. The versions differ so
  // that the active ID shows which document was read: 12 from this file, 11 from master.xml.
  Put(XMLFolder(db) / "master_test.xml", "<HARDWARE><INFO Version=\"12\">test</INFO></HARDWARE>");
  ASSERT_TRUE(ImportText(db, "<HARDWARE><INFO Version=\"11\">main</INFO></HARDWARE>"));
  EXPECT_EQ(db->GetActiveDataSetID(), 12u);
}

TEST(XMLImport, DefinesFromElements) {
  ScopedHWDB db;
  ASSERT_TRUE(
      ImportText(db,
                 "<HARDWARE><INFO Version=\"5\"/><DEFINE type=\"A\" Name=\"$$x\" Value=\"1\"/>"
                 "<DEFINE Name=\"$$x\" Value=\"2\"/><DEFINE Name=\"NOVALUE\"/>"
                 "<DEFINE Name=\"x\" Value=\"3\"/></HARDWARE>"));
  auto* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  THWDefines& defines = root->GetConsts();
  EXPECT_TRUE(defines.Exists(L"A.$$X") || defines.FindByID(HWTextCRC(L"A.$$X")) != nullptr);
  // With a type, the type becomes the prefix, the name turns to upper case and the $$ stays: type
  // A and name $$x give A.$$X. The define's ID is the CRC of that full name.
  EXPECT_NE(defines.FindByID(HWTextCRC(L"A.$$X")), nullptr);
  // A DEFINE without a Value is kept, and its value reads 0x7FFFFFFF.
  EXPECT_EQ(defines.FindByName(L"NOVALUE")->Value, 0x7FFFFFFF);
  EXPECT_EQ(defines.Size(), 4u);  // the duplicate stays
  // Without a type, $$x loses its $$ and ends as the global X, the same as plain x. The second one
  // adds this message but is stored as well, which makes four entries for four elements.
  EXPECT_EQ(CountContaining(Messages(*db), L"multiple defines for global X"), 1u);
}

TEST(XMLImport, IncludeVariablesLiveWhileTheIncludedDocumentImports) {
  ScopedHWDB db;
  // In inner.xml the STRING stands directly under HARDWARE. It is accepted because the included
  // content is read in the place of the include, here inside a STRINGLIST.
  ASSERT_TRUE(
      ImportText(db,
                 "<HARDWARE><INFO Version=\"5\"/><STRINGLIST NAME=\"\">"
                 "<include A=\"1\" b=\"two\">inner.xml</include></STRINGLIST></HARDWARE>",
                 {{"inner.xml", "<HARDWARE><STRING NAME=\"$B\">from b</STRING></HARDWARE>"}}));
  // The include's attribute b="two" defines the variable B, so the name $B in inner.xml becomes
  // two. The lookup finds it as TWO.
  EXPECT_EQ(db->GetText(L"TWO"), L"from b");
  auto* list = dynamic_cast<THWStringList*>(db->GetStringLists().GetInfoAt(0));
  // Neither variable may remain as a property of the list around the include. A leftover B could
  // be picked up by a later $B in the same list.
  EXPECT_FALSE(list->HasProperty(L"B", false));
  EXPECT_FALSE(list->HasProperty(L"A", false));
}

// An include that is already open is a loop: refused with the chain of open includes, and
// nothing of the data set stays. The same file included twice side by side is no loop.
TEST(XMLImport, IncludeLoopsAreRefusedWithTheirChain) {
  struct Case {
    const char* name;
    std::string master;
    std::vector<std::pair<const char*, std::string>> others;
    bool imported;
    const wchar_t* message;
  };
  // HARDWARE is left open here; each case adds its includes and the closing tag.
  const std::string info = "<HARDWARE><INFO Version=\"5\"/>";
  const Case cases[] = {
      {"two files", info + "<include>a.xml</include></HARDWARE>",
       {{"a.xml", "<HARDWARE><include>b.xml</include></HARDWARE>"},
        {"b.xml", "<HARDWARE><include>A.XML</include></HARDWARE>"}},
       false, L"Include loop refused: MASTER.XML > A.XML > B.XML > A.XML"},
      {"the master itself", info + "<include>./master.xml</include></HARDWARE>", {}, false,
       L"Include loop refused: MASTER.XML > MASTER.XML"},
      {"side by side", info + "<include>a.xml</include><include>a.xml</include></HARDWARE>",
       {{"a.xml", "<HARDWARE><DEFINE Name=\"X\" Value=\"1\"/></HARDWARE>"}}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedHWDB db;
    const fs::path folder = XMLFolder(db);
    // The files are written here and not through ImportText, whose list of further files is an
    // initializer_list and cannot be built from the case's vector.
    Put(folder / "master.xml", "<?xml version=\"1.0\"?>\n" + c.master);
    for (const auto& [name, text] : c.others) Put(folder / name, "<?xml version=\"1.0\"?>\n" + text);
    bool imported = !c.imported;
    CaptureLog([&] { imported = db->InitXML(); });
    EXPECT_EQ(imported, c.imported);
    if (c.message) {
      // The chain appears once, although in the first case three documents are open when the loop
      // is found.
      EXPECT_EQ(CountContaining(Messages(*db), c.message), 1u);
      EXPECT_EQ(db->GetDataSets().Size(), 0u);
    }
  }
}

// Seven files, each including the next ten times, would expand to ten million includes: the
// import stops at its bound with a message and keeps nothing.
TEST(XMLImport, IncludeFanOutIsBounded) {
  ScopedHWDB db;
  const fs::path folder = XMLFolder(db);
  // Builds a document that includes f<next>.xml ten times: tenTimes(2) is the text of f1.xml.
  auto tenTimes = [](int next) {
    std::string text = "<?xml version=\"1.0\"?>\n<HARDWARE>";
    for (int i = 0; i < 10; ++i) text += "<include>f" + std::to_string(next) + ".xml</include>";
    return text + "</HARDWARE>";
  };
  Put(folder / "master.xml", "<?xml version=\"1.0\"?>\n<HARDWARE><INFO Version=\"5\"/>"
                             "<include>f1.xml</include></HARDWARE>");
  // The reach grows tenfold per file: f1 is opened once, f2 10 times, f3 100 times and f7 would be
  // opened 1000000 times, well past the bound of 100000. No file is included while it is still
  // open, so the loop check does not end this.
  for (int i = 1; i < 7; ++i) Put(folder / ("f" + std::to_string(i) + ".xml"), tenTimes(i + 1));
  // The last file has no include, so the nesting is finite and it is the number of elements that
  // trips the bound.
  Put(folder / "f7.xml", "<?xml version=\"1.0\"?>\n<HARDWARE><CONSTANTS/></HARDWARE>");
  bool imported = true;
  CaptureLog([&] { imported = db->InitXML(); });
  EXPECT_FALSE(imported);
  EXPECT_EQ(CountContaining(Messages(*db),
                            L"XML import refused: the includes expand to more than 100000 elements"),
            1u);
  EXPECT_EQ(db->GetDataSets().Size(), 0u);
}

TEST(XMLImport, AttributeReaders) {
  ScopedHWDB db;
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 5, L"x");
  QrbTest::AddDefine(*root, L"PARTTYPE.ZEPHYR8", 4711);
  // The define was added by hand and not by an import, so the namespace index has to be built here
  // before the reads that name PartType.
  root->GetConsts().BuildNamespaces();
  db->SelectDataSet(5);
  const std::string xml =
      "<E star=\"*\" slash=\"/\" n=\"12\" e=\"2*3\" list=\"1;2+2;$PARTTYPE.ZEPHYR8\" "
      "t=\"$$Zephyr8\" bad=\"Quill\" typ=\"4711\" un=\"13\"/>";
  // The test owns the parsed document. The element e points into it, so the reads have to come
  // before xmlFreeDoc.
  xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "attr.xml", nullptr, 0);
  ASSERT_NE(doc, nullptr);
  xmlNode* e = xmlDocGetRootElement(doc);
  // STAR finds the attribute star, as names match whatever their case. A lone * gives 0x7FFFFFFE
  // and a lone / gives 0x7FFFFFFA, not the default 0.
  EXPECT_EQ(GetXMLAttributeInt(root, e, L"STAR", 0, L""), 0x7FFFFFFE);
  EXPECT_EQ(GetXMLAttributeInt(root, e, L"slash", 0, L""), 0x7FFFFFFA);
  // The fourth argument comes back when the attribute is missing.
  EXPECT_EQ(GetXMLAttributeInt(root, e, L"missing", 42, L""), 42);
  // The value is evaluated as an expression: 2*3 gives 6.
  EXPECT_EQ(GetXMLAttributeInt(root, e, L"E", 0, L""), 6);
  EXPECT_EQ(GetXMLAttributeInt(root, e, L"typ", 0, L"PartType"), 4711);
  // No PartType define has the value 13, yet the number is returned unchanged. The namespace check
  // just adds the warning counted below; 4711 is known and adds none.
  EXPECT_EQ(GetXMLAttributeInt(root, e, L"un", 0, L"PartType"), 13);
  std::vector<std::int32_t> values;
  // The text is split at the semicolons and the parts are evaluated one by one: 1, then 2+2 = 4,
  // then the define's value 4711. The return value is the number of parts read.
  EXPECT_EQ(GetXMLAttributeIntList(root, e, L"list", values, L";", L""), 3u);
  EXPECT_EQ(values, std::vector<std::int32_t>({1, 4, 4711}));
  // The $$ gives way to the namespace and a dot, and the rest keeps its case. The result matches
  // the define added above, so no warning is expected for it.
  EXPECT_EQ(GetXMLAttributeText(root, e, L"t", L"PARTTYPE", 0), L"PARTTYPE.Zephyr8");
  // A plain word gets the namespace in front too. No define has that name, so the text is returned
  // all the same and a warning is added.
  EXPECT_EQ(GetXMLAttributeText(root, e, L"bad", L"PARTTYPE", 0), L"PARTTYPE.Quill");
  EXPECT_EQ(GetXMLAttributeText(root, e, L"missing", L"", 0), L"");
  const auto lines = Messages(*db);
  EXPECT_EQ(CountContaining(lines, L"WARNING: Value not in namespace: PartType.13"), 1u);
  EXPECT_EQ(
      CountContaining(lines,
                      L"Warning: Attribute 'bad' Unknown element referenced:  \"PARTTYPE.Quill\" "),
      1u);
  xmlFreeDoc(doc);
  EXPECT_EQ(TXMLImport::GetStateName(101), L"hisAlreadyImported");
  // A number without a state name gives an empty text.
  EXPECT_EQ(TXMLImport::GetStateName(6), L"");
}

TEST(XMLImport, ReImportByNameAddsASetAndRemovesTheInactiveXMLSets) {
  ScopedHWDB db;
  ASSERT_TRUE(ImportText(db, "<HARDWARE><INFO Version=\"9\">first</INFO></HARDWARE>"));
  Hwinfo_ns::IHWInfoDB& database = *db;
  // Each of the two calls imports the same master.xml under the next version, 10 and then 11, and
  // makes the new set active.
  EXPECT_TRUE(database.ReImportXML());
  EXPECT_TRUE(database.ReImportXML());
  EXPECT_EQ(db->GetDataSets().Size(), 3u);
  const std::uint32_t active = database.GetActiveDataSetID();
  EXPECT_EQ(active, 11u);
  // Sets 9 and 10 go. The active set must keep its ID and still be found by it.
  database.RemoveInactiveXMLDataSets();
  EXPECT_EQ(db->GetDataSets().Size(), 1u);
  EXPECT_EQ(database.GetActiveDataSetID(), active);
  EXPECT_NE(database.GetDataSet(active), nullptr);
}

TEST(XMLImport, AFailedReImportRemovesItsSetAndKeepsItsMessagesUntilSaved) {
  ScopedHWDB db;
  ASSERT_TRUE(ImportText(db, "<HARDWARE><INFO Version=\"9\">first</INFO></HARDWARE>"));
  // Replaces the good master with one cut off inside the Version attribute, so it is no longer
  // well-formed XML.
  Put(XMLFolder(db) / "master.xml", "<?xml version=\"1.0\"?>\n<HARDWARE><INFO Version=");
  Hwinfo_ns::IHWInfoDB& database = *db;
  EXPECT_FALSE(database.ReImportXML());
  EXPECT_EQ(db->GetDataSets().Size(), 1u) << "the new set is removed again";
  EXPECT_EQ(database.GetActiveDataSetID(), 9u);
  Bo_ns::TObjectsList messages;
  // The messages outlive the removed data set and can be read more than once: reading does not
  // drop them, as the save below still has something to write.
  EXPECT_TRUE(database.GetImportMessages(messages));
  ASSERT_GT(messages.Count(), 0u);
  const fs::path log = db.Folder() / "xml_reimport.log";
  EXPECT_TRUE(database.SaveImportMessages(log.wstring()));
  EXPECT_TRUE(fs::exists(log));
  EXPECT_GT(fs::file_size(log), 0u);
  Bo_ns::TObjectsList after;
  EXPECT_FALSE(database.GetImportMessages(after)) << "forgotten once written";
  // Saving emptied the messages, so a second save has nothing to write and reports false.
  EXPECT_FALSE(database.SaveImportMessages(log.wstring()));
}

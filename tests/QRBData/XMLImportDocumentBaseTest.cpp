/*
 * Checks how a tree of XML documents is loaded through its includes, with real files in a
 * temporary folder. A test writes the files, hands the folder to the root document through a
 * recording context, and starts the load with PreloadIncludes. It then compares the returned state
 * with the reports the context collected and, where a counting subclass is used, with the loads
 * per file. InitDocument has to come before the load, because it gives the root its file name and
 * context. The cases cover shared and cyclic includes, missing or refused files, syntax errors,
 * external entities and reuse after Reset.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/XMLImportDocumentBase.h"

namespace {

using namespace Bo_ns;
namespace fs = std::filesystem;

class TempFolder {
 public:
  // Process ID and counter together keep folders apart, both between test processes running at
  // once and between several folders in one process. The xml subfolder is the import folder, so a
  // test can also place a file beside it, outside the reach of includes.
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("xmlimport-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(path_ / "xml");
  }
  ~TempFolder() { fs::remove_all(path_); }
  void Write(const std::string& relative, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // document tries to read it. Binary mode keeps line ends as written.
    std::ofstream(path_ / relative, std::ios::binary) << text;
  }
  // The trailing slash matters: tests build the expected path in a report by appending the file
  // name directly.
  std::wstring XmlFolder() const { return Platform::FromUtf8((path_ / "xml").string() + "/"); }
  const fs::path& Path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// Stands in for the importer's side of the load: it supplies the folder and keeps each report in
// order of arrival, so tests can check the number as well as the text.
class RecordingContext : public IQRBXMLImportContext {
 public:
  explicit RecordingContext(std::wstring folder) : folder_(std::move(folder)) {}
  void ReportError(const std::wstring& text) override { reports.push_back(text); }
  std::wstring GetFolder() override { return folder_; }
  std::vector<std::wstring> reports;

 private:
  std::wstring folder_;
};

// Counts the loads of each file, as an importer's subclass would see them.
class CountingDocument : public TQRBXMLImportDocumentBase {
 public:
  // The map is borrowed and handed on to each document created below, so the whole tree counts
  // into one place. It must outlive the root.
  explicit CountingDocument(std::map<std::wstring, int>* loads) : loads_(loads) {}
  TQRBXMLImportDocumentBase* CreateDocument(const std::wstring& fileName) override {
    auto* document = new CountingDocument(loads_);
    // Registering under the requested name is what lets the tree find this document again instead
    // of loading the file twice.
    RegisterDocument(fileName, document);
    return document;
  }
  // Lower-casing the key puts a.xml and A.XML on one counter, so a second load under another
  // spelling would show up as 2.
  void OnDocumentLoaded() override { ++(*loads_)[Platform::ToLower(GetFileName())]; }

 private:
  std::map<std::wstring, int>* loads_;
};

std::string Doc(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n" + body + "</data>\n";
}

TEST(XMLImportDocTest, TreeWithDuplicateAndCyclicIncludesLoadsEachFileOnce) {
  TempFolder folder;
  folder.Write("xml/master.xml", Doc("  <include>a.xml</include>\n  <include>b.xml</include>\n"));
  folder.Write("xml/a.xml", Doc("  <part>A</part>\n"));
  // The second include names the first again in capitals and closes a cycle to the main file.
  folder.Write("xml/b.xml", Doc("  <include>A.XML</include>\n  <include> master.xml </include>\n"));
  RecordingContext context(folder.XmlFolder());
  std::map<std::wstring, int> loads;
  CountingDocument root(&loads);
  root.Reset();
  root.InitDocument(L"master.xml", nullptr, &context);

  EXPECT_EQ(root.PreloadIncludes(), XID_STATE_ALL_LOADED);
  EXPECT_EQ(root.CountDocuments(), 3);
  ASSERT_NE(root.GetDocuments(), nullptr);
  // The vector comparison is order-sensitive and also pins the keys: lower case, with the blanks
  // around master.xml in b.xml gone.
  std::vector<std::wstring> names;
  for (auto& entry : *root.GetDocuments()) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"a.xml", L"b.xml", L"master.xml"}));
  EXPECT_EQ(loads, (std::map<std::wstring, int>{{L"a.xml", 1}, {L"b.xml", 1}, {L"master.xml", 1}}));
  EXPECT_TRUE(context.reports.empty());
  // Each occurrence counts, and so does what a shared file had counted by then.
  EXPECT_EQ(root.GetIncludeCount(), 6);

  TQRBXMLImportDocumentBase* b = root.FindDocument(L"B.xml");
  ASSERT_NE(b, nullptr);
  xmlNode* element = b->GetDocumentElement();
  ASSERT_NE(element, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(element->name), "data");
  // Layout blanks between elements are not nodes of their own.
  ASSERT_NE(element->children, nullptr);
  EXPECT_EQ(element->children->type, XML_ELEMENT_NODE);
  // Releasing gives up the parsed tree but not the document's setup: the state falls back to
  // initialised, not to reset. The element pointer fetched above must not be used from here on.
  b->ReleaseDocument();
  EXPECT_EQ(b->GetDocumentElement(), nullptr);
  EXPECT_EQ(b->GetState(), XID_STATE_INITIALISED);
}

TEST(XMLImportDocTest, FailuresEndTheLoadWithTheirState) {
  struct Case {
    const char* what;
    std::string master;
    std::int32_t result;
    bool reported;
    const wchar_t* reportPart;
  };
  // Each row gives the main file, the state PreloadIncludes must return, and whether a report is
  // due. An empty include ends the load silently, so its reportPart is not looked at.
  const std::vector<Case> cases = {
      {"empty include second of three",
       Doc("<include>a.xml</include><include/><include>c.xml</include>"), XID_STATE_EMPTY_INCLUDE,
       false, L""},
      {"missing include", Doc("<include>nothere.xml</include>"), XID_STATE_NOT_FOUND, true,
       L"ImportXML error: File not found: "},
      {"climbing include", Doc("<include>../secret.xml</include>"), XID_STATE_FAILED, true,
       L"refused"},
      {"absolute include", Doc("<include>/etc/hostname</include>"), XID_STATE_FAILED, true,
       L"refused"},
      {"windows absolute include", Doc("<include>C:\\data\\a.xml</include>"), XID_STATE_FAILED,
       true, L"refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("xml/master.xml", c.master);
    folder.Write("xml/a.xml", Doc(""));
    folder.Write("xml/c.xml", Doc(""));
    // This file really exists one level above the import folder. For ../secret.xml the failed
    // state therefore comes from the refusal; a plain lookup miss would give the not-found state
    // instead.
    folder.Write("secret.xml", Doc(""));
    RecordingContext context(folder.XmlFolder());
    std::map<std::wstring, int> loads;
    CountingDocument root(&loads);
    root.InitDocument(L"master.xml", nullptr, &context);
    EXPECT_EQ(root.PreloadIncludes(), c.result);
    // In the first row c.xml follows the empty include, so a count of 0 shows that the load
    // stopped there. Using count avoids the entry that operator[] would insert.
    EXPECT_EQ(loads.count(L"c.xml"), 0u);
    EXPECT_EQ(loads.count(L"secret.xml"), 0u);
    ASSERT_EQ(context.reports.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_NE(context.reports[0].find(c.reportPart), std::wstring::npos);
    }
  }
}

TEST(XMLImportDocTest, MissingMainFileIsStateTwoWithOneReport) {
  TempFolder folder;
  RecordingContext context(folder.XmlFolder());
  TQRBXMLImportDocumentBase root;
  root.InitDocument(L"master.xml", nullptr, &context);
  // Asking for the element already attempts the load, and PreloadIncludes follows on the same
  // missing file. The single report expected below shows that the failure is not reported a second
  // time.
  EXPECT_EQ(root.GetDocumentElement(), nullptr);
  EXPECT_EQ(root.PreloadIncludes(), XID_STATE_NOT_FOUND);
  EXPECT_EQ(root.GetState(), XID_STATE_NOT_FOUND);
  ASSERT_EQ(context.reports.size(), 1u);
  EXPECT_EQ(context.reports[0],
            L"ImportXML error: File not found: " + folder.XmlFolder() + L"master.xml");
}

TEST(XMLImportDocTest, SyntaxErrorNamesLineColumnAndSourceLine) {
  TempFolder folder;
  std::string text = "<?xml version=\"1.0\"?>\n<data>\n";
  for (int line = 3; line <= 11; ++line) text += "  <item>" + std::to_string(line) + "</item>\n";
  text += "  <item>12</itme>\n</data>\n";  // line 12
  folder.Write("xml/master.xml", text);
  RecordingContext context(folder.XmlFolder());
  TQRBXMLImportDocumentBase root;
  root.InitDocument(L"master.xml", nullptr, &context);
  EXPECT_EQ(root.PreloadIncludes(), XID_STATE_FAILED);
  EXPECT_EQ(root.GetState(), XID_STATE_FAILED);
  ASSERT_EQ(context.reports.size(), 1u);
  const std::wstring& report = context.reports[0];
  EXPECT_NE(report.find(L"ImportXML - failed to load file(" + folder.XmlFolder() + L"master.xml)"),
            std::wstring::npos);
  EXPECT_NE(report.find(L"line(12) column("), std::wstring::npos) << report;
  // The exact column is left to the parser; the test only requires that it is not 0.
  EXPECT_EQ(report.find(L"column(0)"), std::wstring::npos) << report;
  EXPECT_NE(report.find(L"\nerr-source:\n  <item>12</itme>"), std::wstring::npos) << report;
}

TEST(XMLImportDocTest, ExternalEntitiesAndDtdsAreNotFetched) {
  TempFolder folder;
  folder.Write("xml/secret.txt", "TOPSECRET");
  folder.Write("xml/entity.xml",
               "<?xml version=\"1.0\"?>\n<!DOCTYPE data [<!ENTITY leak SYSTEM \"secret.txt\">]>\n"
               "<data><value>&leak;</value></data>\n");
  // A port nothing listens on: a fetch would fail the load or hang, a skipped one does not.
  folder.Write("xml/dtd.xml",
               "<?xml version=\"1.0\"?>\n<!DOCTYPE data SYSTEM \"http://127.0.0.1:9/data.dtd\">\n"
               "<data><value>plain</value></data>\n");
  for (const wchar_t* name : {L"entity.xml", L"dtd.xml"}) {
    RecordingContext context(folder.XmlFolder());
    TQRBXMLImportDocumentBase root;
    root.InitDocument(name, nullptr, &context);
    // The load must succeed, not merely avoid the secret: a document with an unresolved entity or
    // an external DTD is still accepted.
    ASSERT_EQ(root.PreloadIncludes(), XID_STATE_ALL_LOADED) << Platform::ToUtf8(name);
    xmlNode* element = root.GetDocumentElement();
    ASSERT_NE(element, nullptr);
    // libxml returns an allocated copy that the caller must free, so the text is moved into a
    // string first. A null result becomes an empty string.
    xmlChar* content = xmlNodeGetContent(element);
    const std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    EXPECT_EQ(text.find("TOPSECRET"), std::string::npos);
  }
}

TEST(XMLImportDocTest, ResetReturnsToTheConstructedState) {
  TempFolder folder;
  folder.Write("xml/master.xml", Doc("<include>a.xml</include>"));
  folder.Write("xml/a.xml", Doc(""));
  RecordingContext context(folder.XmlFolder());
  TQRBXMLImportDocumentBase root;
  root.InitDocument(L"master.xml", nullptr, &context);
  ASSERT_EQ(root.PreloadIncludes(), XID_STATE_ALL_LOADED);
  TQRBXMLImportDocumentBase* a = root.FindDocument(L"a.xml");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->CountDocuments(), 1);
  // Reset drops the included documents, so the pointer a is not used after this. The root needs a
  // new InitDocument before it can load again.
  root.Reset();
  EXPECT_EQ(root.GetState(), XID_STATE_RESET);
  EXPECT_EQ(root.GetDocuments(), nullptr);
  EXPECT_EQ(root.FindDocument(L"a.xml"), nullptr);
  // A second load of the same tree works from scratch.
  root.InitDocument(L"master.xml", nullptr, &context);
  EXPECT_EQ(root.PreloadIncludes(), XID_STATE_ALL_LOADED);
  EXPECT_EQ(root.CountDocuments(), 2);
}

}  // namespace

// Although placed after the unnamed namespace, this test can use its helpers, since those names
// stay visible in the rest of the file.
TEST(XMLImportDocTest, AnIncludeThatLinksOutOfTheFolderIsRefusedUnread) {
  struct Case {
    const char* link;
    const char* target;
    std::int32_t result;
  };
  // Link targets are resolved from the folder holding the link. So out.xml leads to secret.xml
  // above the import folder, and sub/secret.xml reaches the same file through "..". The alias
  // stays inside and must load, which shows that the destination decides, not the mere use of a
  // link.
  const Case cases[] = {
      {"xml/out.xml", "../secret.xml", XID_STATE_FAILED},
      {"xml/sub", "..", XID_STATE_FAILED},  // include sub/secret.xml through a linked folder
      {"xml/alias.xml", "a.xml", XID_STATE_ALL_LOADED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    TempFolder folder;
    const std::string name =
        std::string(c.link) == "xml/sub" ? "sub/secret.xml" : fs::path(c.link).filename().string();
    folder.Write("xml/master.xml", Doc("<include>" + name + "</include>"));
    folder.Write("xml/a.xml", Doc(""));
    // Not XML at all: a failure report of a file read would quote its first line.
    folder.Write("secret.xml", "TOP-SECRET first line\n");
    fs::create_symlink(c.target, folder.Path() / c.link);
    RecordingContext context(folder.XmlFolder());
    std::map<std::wstring, int> loads;
    CountingDocument root(&loads);
    root.InitDocument(L"master.xml", nullptr, &context);
    EXPECT_EQ(root.PreloadIncludes(), c.result);
    for (const std::wstring& report : context.reports) {
      EXPECT_EQ(report.find(L"TOP-SECRET"), std::wstring::npos) << Platform::ToUtf8(report);
      EXPECT_NE(report.find(L"refused"), std::wstring::npos) << Platform::ToUtf8(report);
    }
    EXPECT_EQ(context.reports.size(), c.result == XID_STATE_ALL_LOADED ? 0u : 1u);
  }
}

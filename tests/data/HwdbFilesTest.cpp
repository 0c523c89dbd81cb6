// The files of the sample hardware database: each one is well-formed XML, every include
// stays inside the folder, master.xml reaches every file, and the tree loader of the
// import accepts the whole set.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HwdbTree.h"
#include "Platform/Text.h"
#include "QRBData/XMLImportDocumentBase.h"

namespace {

using namespace hwdb_test;
namespace fs = std::filesystem;

TEST(HwdbSampleFiles, EveryFileIsWellFormedXml) {
  const std::vector<std::string> files = SampleXmlFiles();
  // Without this floor, an empty file listing would skip the loop and the test would pass having
  // checked nothing.
  ASSERT_GE(files.size(), 10u);
  for (const std::string& file : files) {
    const fs::path path = SampleFolder() / file;
    // The two suppressing flags silence libxml2's own messages, so a parse failure shows up only
    // as the null result, and NONET forbids network fetches.
    xmlDoc* document = xmlReadFile(path.string().c_str(), nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    EXPECT_NE(document, nullptr) << file << " is not well-formed";
    // xmlFreeDoc accepts null, so a file that failed to parse needs no branch and the loop goes on
    // to report the remaining ones.
    xmlFreeDoc(document);
  }
}

TEST(HwdbSampleFiles, IncludesResolveInsideTheFolderAndReachEveryFile) {
  const SampleTree& tree = Sample();
  for (const std::string& error : tree.Errors()) ADD_FAILURE() << error;
  const fs::path folder = fs::canonical(SampleFolder());
  for (const std::string& file : tree.ReachedFiles()) {
    const fs::path path = SampleFolder() / file;
    // This has to be fatal and come before fs::canonical, which throws for a path that doesn't
    // exist.
    ASSERT_TRUE(fs::exists(path)) << "include of a missing file: " << file;
    const std::string real = fs::canonical(path).string();
    // rfind with position 0 is a prefix test. Both paths are canonical, so symbolic links and ".."
    // are already resolved, and the added "/" keeps a sibling folder such as "/data/xml2" from
    // matching "/data/xml".
    EXPECT_EQ(real.rfind(folder.string() + "/", 0), 0u) << file << " lies outside the folder";
  }
  // The reverse direction: a file lying in the folder that no include leads to fails here.
  for (const std::string& file : SampleXmlFiles())
    EXPECT_TRUE(tree.ReachedFiles().count(file)) << file << " is included by no document";
}

// An INCLUDE element only imports a document that an include element (exact lower case)
// named, since only those are loaded before the import.
TEST(HwdbSampleFiles, EveryImportedDocumentIsPreloaded) {
  for (const std::string& file : SampleXmlFiles()) {
    const fs::path path = SampleFolder() / file;
    xmlDoc* document = xmlReadFile(path.string().c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(document, nullptr);
    // An explicit stack replaces recursion. Siblings come off in reverse order, which doesn't
    // matter because each element is judged on its own.
    std::vector<const xmlNode*> pending{xmlDocGetRootElement(document)};
    while (!pending.empty()) {
      const xmlNode* node = pending.back();
      pending.pop_back();
      const std::string name = reinterpret_cast<const char*>(node->name);
      // The case-insensitive match selects the candidates and the exact comparison then judges
      // them, so "Include" gets in here and fails below.
      if (Upper(name) == "INCLUDE") {
        EXPECT_EQ(name, "include") << file << ":" << xmlGetLineNo(node)
                                   << ": a document named only by " << name << " is never loaded";
      }
      for (const xmlNode* child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
    }
    // The stack holds pointers into this document, so it may be freed only once the walk is over.
    xmlFreeDoc(document);
  }
}

// The import's progress counts the elements named exactly "part" before it starts.
TEST(HwdbSampleFiles, PartsAreWrittenSoThatTheProgressCountsThem) {
  std::size_t lowerCase = 0;
  for (const std::string& file : SampleXmlFiles()) {
    xmlDoc* document =
        xmlReadFile((SampleFolder() / file).string().c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(document, nullptr);
    std::vector<const xmlNode*> pending{xmlDocGetRootElement(document)};
    while (!pending.empty()) {
      const xmlNode* node = pending.back();
      pending.pop_back();
      if (std::string(reinterpret_cast<const char*>(node->name)) == "part") ++lowerCase;
      for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
      }
    }
    xmlFreeDoc(document);
  }
  // A part spelled "Part" or "PART" is missed by the exact count, so any such spelling makes the
  // two numbers differ.
  EXPECT_EQ(lowerCase, Sample().AllNamed("PART").size());
  // Keeps the equality above from being satisfied by zero on both sides.
  EXPECT_GE(lowerCase, 22u);
}

// Stores the loader's reports instead of failing inside the callback, so the test can print them
// all after loading.
class FolderContext : public Bo_ns::IQRBXMLImportContext {
 public:
  void ReportError(const std::wstring& text) override { reports.push_back(text); }
  std::wstring GetFolder() override { return Platform::FromUtf8(SampleFolder().string() + "/"); }
  std::vector<std::wstring> reports;
};

TEST(HwdbSampleFiles, TheImportDocumentLoaderLoadsEveryFileOnce) {
  // Declared before the document that receives its address, so it is destroyed after it.
  FolderContext context;
  Bo_ns::TQRBXMLImportDocumentBase master;
  master.InitDocument(L"master.xml", nullptr, &context);
  // Not fatal, so that the collected reports are still printed when the state is wrong.
  EXPECT_EQ(master.PreloadIncludes(), Bo_ns::XID_STATE_ALL_LOADED);
  for (const std::wstring& report : context.reports) ADD_FAILURE() << Platform::ToUtf8(report);
  EXPECT_EQ(master.CountDocuments(), static_cast<std::int32_t>(SampleXmlFiles().size()));
}

TEST(HwdbSampleFiles, TheDataSetVersionComesFirst) {
  const Node& root = Sample().Root();
  ASSERT_FALSE(root.children.empty());
  const Node& first = *root.children.front();
  ASSERT_EQ(first.upper, "INFO");
  // Attr gives a null pointer for a missing attribute, hence the check before dereferencing.
  const auto version = ParseNumber(first.Attr("VERSION") ? *first.Attr("VERSION") : "");
  ASSERT_TRUE(version);
  // 9.x, an official database (the low 16 bits are not 0xFFFF).
  EXPECT_GE(*version, 0x09000000);
  // For example, 0x09010002 leaves 0x0002 after the mask and passes, while 0x0901FFFF fails.
  EXPECT_NE(*version & 0xFFFF, 0xFFFF);
  EXPECT_EQ(Sample().AllNamed("INFO").size(), 1u);
}

TEST(HwdbSampleFiles, PicturesOfTheViewsAreShippedWithTheSample) {
  int pictures = 0;
  for (const Node* draw : Sample().AllNamed("DRAW")) {
    const std::string* type = draw->Attr("TYPE");
    // Drawings of other types, or with no type, name no picture file and are not counted.
    if (!type || (Upper(*type) != "$IMAGE" && Upper(*type) != "$METAFILE")) continue;
    ++pictures;
    const std::string* text = draw->Attr("TEXT");
    ASSERT_NE(text, nullptr) << draw->Where();
    // Picture names are relative to the working directory, whose "xml" folder is this one.
    ASSERT_EQ(text->rfind("xml/", 0), 0u) << draw->Where() << ": " << *text;
    // substr(4) drops the "xml/" prefix checked above, so "xml/a.bmp" is looked up as "a.bmp" in
    // the sample folder.
    EXPECT_TRUE(fs::is_regular_file(SampleFolder() / text->substr(4))) << draw->Where();
    // A name like "xml/../a.bmp" could still find an existing file outside the folder, so ".." is
    // rejected separately.
    EXPECT_EQ(text->find(".."), std::string::npos) << draw->Where();
  }
  EXPECT_GT(pictures, 0);
}

}  // namespace

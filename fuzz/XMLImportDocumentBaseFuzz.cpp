// Feeds arbitrary bytes to the XML import document as a tree of files: the input, split at zero
// bytes, becomes master.xml, a.xml, b.xml and c.xml of a data folder of its own, which also
// holds a link that leads out of the folder. The main file is loaded with its includes and its
// element tree walked.
#include <libxml/tree.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "Platform/Text.h"
#include "QRBData/XMLImportDocumentBase.h"

namespace {

namespace fs = std::filesystem;

class FuzzContext : public Bo_ns::IQRBXMLImportContext {
 public:
  explicit FuzzContext(std::wstring folder) : folder_(std::move(folder)) {}
  void ReportError(const std::wstring& text) override {
    // A refused file is never read: nothing of it may reach a report.
    FuzzCheck(text.find(L"OUTSIDE-CONTENT") == std::wstring::npos);
  }
  std::wstring GetFolder() override { return folder_; }

 private:
  std::wstring folder_;
};

const fs::path& DataFolder() {
  static const fs::path folder = [] {
    const fs::path base = FuzzTempFolder();
    fs::create_directories(base / "xml");
    std::ofstream(base / "outside.xml") << "OUTSIDE-CONTENT <broken\n";
    fs::create_symlink("../outside.xml", base / "xml" / "link.xml");
    return base / "xml";
  }();
  return folder;
}

int CountElements(xmlNode* node, int depth) {
  int count = 0;
  for (; node; node = node->next)
    if (node->type == XML_ELEMENT_NODE)
      count += 1 + (depth < 64 ? CountElements(node->children, depth + 1) : 0);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = DataFolder();
  const char* const names[] = {"master.xml", "a.xml", "b.xml", "c.xml"};
  FuzzWriteParts(folder, names, data, size);
  FuzzContext context(Platform::FromUtf8(folder.string() + "/"));
  Bo_ns::TQRBXMLImportDocumentBase root;
  root.InitDocument(L"master.xml", nullptr, &context);
  if (root.PreloadIncludes() == Bo_ns::XID_STATE_ALL_LOADED)
    CountElements(root.GetDocumentElement(), 0);
  return 0;
}

// Import data is written by hand; these are shaped like the data sets.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  return {
      {"seed-tree",
       head + "<data><include>a.xml</include><include> b.xml </include><item n=\"1\"/></data>" +
           std::string(1, '\0') + head + "<data><include>c.xml</include><x>1</x></data>" +
           std::string(1, '\0') + head + "<data><include>a.xml</include></data>" +
           std::string(1, '\0') + head + "<data><y a=\"&amp;\">text</y></data>"},
      {"seed-refused",
       head + "<data><include>link.xml</include><include>../outside.xml</include></data>"},
      {"seed-empty-include", head + "<data><include/></data>"},
  };
}

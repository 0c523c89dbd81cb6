#pragma once
// The sample hardware database as the import will meet it: master.xml with every include
// element replaced by the elements of the document it names, plus the defines found in it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hwdb_test {

struct Node {
  std::string name;                          // as written
  std::string upper;                         // upper-cased, for dispatch
  std::map<std::string, std::string> attrs;  // keys upper-cased, values as written
  std::string text;                          // the element's own text, trimmed
  std::string file;                          // document the element stands in
  int line = 0;
  // Attributes of the include elements around this element (upper-cased names): the
  // variables an expression of an included document may refer to.
  std::map<std::string, std::string> vars;
  std::vector<std::unique_ptr<Node>> children;
  Node* parent = nullptr;

  const std::string* Attr(const std::string& upperName) const;
  std::string Where() const { return file + ":" + std::to_string(line); }
  std::vector<const Node*> Children(const std::string& upperName) const;
};

std::string Upper(std::string text);
// Resolves to the folder of the sample's XML sources in the source tree.
std::filesystem::path SampleFolder();
// Every .xml file below the folder, relative, with '/' separators.
std::vector<std::string> SampleXmlFiles();

class SampleTree {
 public:
  // Loads master.xml and expands its includes; problems go to Errors().
  SampleTree();

  const Node& Root() const { return *root_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  // Files that were reached through include elements, master.xml included.
  const std::set<std::string>& ReachedFiles() const { return reached_; }

  // Top-level defines by full upper-case name; a define without value maps to nothing.
  const std::map<std::string, std::optional<std::int64_t>>& Defines() const { return defines_; }
  bool HasDefine(const std::string& fullName) const;
  std::optional<std::int64_t> DefineValue(const std::string& fullName) const;

  // Every element of the expanded tree, in document order.
  const std::vector<const Node*>& All() const { return all_; }
  std::vector<const Node*> AllNamed(const std::string& upperName) const;
  // The parts with their type ID resolved through the defines (nullopt when it is not).
  std::vector<std::pair<const Node*, std::optional<std::int64_t>>> Parts() const;
  const Node* PartOfType(std::int64_t type) const;

 private:
  void Expand(const std::string& file, Node& into, const std::map<std::string, std::string>& vars,
              int depth);

  std::unique_ptr<Node> root_;
  std::vector<std::string> errors_;
  std::set<std::string> reached_;
  std::map<std::string, std::optional<std::int64_t>> defines_;
  std::vector<const Node*> all_;
};

// The one tree of a test program: loading it takes a moment.
const SampleTree& Sample();

// A plain decimal or 0x-hexadecimal number, as the sample writes its values.
std::optional<std::int64_t> ParseNumber(const std::string& text);

}  // namespace hwdb_test

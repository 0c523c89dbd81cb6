/*
 * Reads the sample's XML documents with libxml2 into one tree of Node objects and answers look-ups
 * on it. The SampleTree constructor starts Expand on master.xml, which copies elements into nodes
 * and calls itself for each include element, so included elements land where the include stood.
 * Only then is the tree flattened into all_, and the defines are collected from that list, so this
 * order matters. Look-ups by name, define or part type then read all_ and defines_. Loading
 * problems are gathered in errors_ rather than thrown, and the load goes on with what remains.
 */
#include "HwdbTree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace hwdb_test {

namespace fs = std::filesystem;

namespace {

// Text of nothing but blanks gives an empty string. Once a first non-blank is found, the search
// from the end must succeed as well, so last needs no check.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string NodeName(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// The text directly inside an element (not that of its child elements).
std::string OwnText(const xmlNode* element) {
  // Pieces before, between and after child elements are joined first and trimmed only at the outer
  // ends: " x <b/> y " gives "x  y", with both inner blanks kept.
  std::string text;
  for (const xmlNode* child = element->children; child; child = child->next)
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
      text += reinterpret_cast<const char*>(child->content);
  return Trim(text);
}

// Names of the wrapper elements a document may use as its root: the import passes them on.
bool IsWrapperName(const std::string& upper) {
  return upper == "XML" || upper == "HARDWARE" || upper == "CONSTANTS" || upper == "PARTLIST";
}

}  // namespace

// The keys are stored upper-cased, so a lower-case argument finds nothing. Null means the
// attribute is absent, while an attribute written empty gives a pointer to an empty string. The
// pointer refers into this node.
const std::string* Node::Attr(const std::string& upperName) const {
  const auto found = attrs.find(upperName);
  return found == attrs.end() ? nullptr : &found->second;
}

// Looks at direct children only, in document order. The pointers stay owned by this node.
std::vector<const Node*> Node::Children(const std::string& upperName) const {
  std::vector<const Node*> found;
  for (const auto& child : children)
    if (child->upper == upperName) found.push_back(child.get());
  return found;
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 0x7F have where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

fs::path SampleFolder() { return fs::path(QRB_HWDB_DIR); }

std::vector<std::string> SampleXmlFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(SampleFolder()))
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      files.push_back(entry.path().lexically_relative(SampleFolder()).generic_string());
  // Directory iteration has no specified order; sorting makes the list the same on each run.
  std::sort(files.begin(), files.end());
  return files;
}

// Accepts a number only if it fills the whole trimmed text: " 0x1F " gives 31, "12 dB" gives
// nothing. A leading zero does not mean octal, so "010" is 10.
std::optional<std::int64_t> ParseNumber(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    std::int64_t value = 0;
    // The digits are parsed without their prefix, so 2 is added back to used before it is compared
    // with the full length: for "0x1F", 2 + 2 = 4. A bare "0x" takes the decimal branch, stops
    // after the "0" and is refused.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
      value = std::stoll(t.substr(2), &used, 16), used += 2;
    else value = std::stoll(t, &used, 10);
    if (used != t.size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    // stoll throws both for text without a leading number and for values beyond 64 bits; either
    // counts as no number.
    return std::nullopt;
  }
}

SampleTree::SampleTree() {
  root_ = std::make_unique<Node>();
  root_->name = root_->upper = "#DOCUMENT";
  root_->file = "master.xml";
  Expand("master.xml", *root_, {}, 0);

  // Lists a node before its children, which gives document order. The artificial root is not
  // listed itself.
  std::function<void(const Node&)> walk = [&](const Node& node) {
    for (const auto& child : node.children) {
      all_.push_back(child.get());
      walk(*child);
    }
  };
  walk(*root_);

  for (const Node* node : AllNamed("DEFINE")) {
    const std::string* type = node->Attr("TYPE");
    const std::string* name = node->Attr("NAME");
    // TYPE and NAME are joined with a dot, then leading '$' signs go: TYPE "$PartType" and NAME
    // "Amp" are stored as "PARTTYPE.AMP". Without a TYPE the name stands alone.
    std::string full = (type && !type->empty() ? *type + "." : "") + (name ? *name : "");
    full.erase(0, full.find_first_not_of('$'));
    const std::string* value = node->Attr("VALUE");
    // When a name is defined twice, the later one in document order wins. A missing VALUE and one
    // that is no number both store nullopt, so the name exists but has no value.
    defines_[Upper(full)] = value ? ParseNumber(*value) : std::nullopt;
  }
}

void SampleTree::Expand(const std::string& file, Node& into,
                        const std::map<std::string, std::string>& vars, int depth) {
  // Stops documents that include each other in a circle. master.xml has depth 0, so a file at
  // depth 17 is the first to be refused.
  if (depth > 16) {
    errors_.push_back(file + ": includes nest too deep");
    return;
  }
  // The test for ".." is a plain substring search, so a name such as "a..b.xml" is refused too.
  if (file.empty() || fs::path(file).is_absolute() || file.find("..") != std::string::npos) {
    errors_.push_back("include names a file outside the folder: \"" + file + "\"");
    return;
  }
  // Noted before the file is read, so a file that is missing or malformed still counts as reached.
  reached_.insert(file);
  const fs::path path = SampleFolder() / file;
  // The parser may not use the network and prints no messages; a failure shows up as a null
  // document and is recorded below.
  xmlDoc* document = xmlReadFile(path.string().c_str(), nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!document) {
    errors_.push_back(file + ": cannot be read as XML");
    return;
  }
  const xmlNode* top = xmlDocGetRootElement(document);
  // An unexpected root is only recorded: its children are still converted below. The root element
  // itself gets no node, whatever its name.
  if (!top || !IsWrapperName(Upper(NodeName(top))))
    errors_.push_back(file + ": the root element is no wrapper the import passes on");

  std::function<void(const xmlNode*, Node&, const std::map<std::string, std::string>&)> convert =
      [&](const xmlNode* element, Node& parent, const std::map<std::string, std::string>& inScope) {
        const std::string name = NodeName(element);
        if (Upper(name) == "INCLUDE") {
          // The include's attributes are laid over a copy of the variables in scope, so an inner
          // one replaces an outer one of the same name, and siblings after the include don't see
          // them.
          std::map<std::string, std::string> inner = inScope;
          for (const xmlAttr* a = element->properties; a; a = a->next) {
            // libxml2 hands over an allocated string here, which has to be released with xmlFree
            // once it is copied.
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
            inner[Upper(reinterpret_cast<const char*>(a->name))] =
                value ? reinterpret_cast<const char*>(value) : "";
            xmlFree(value);
          }
          // Passing parent, not a new node, makes the include element vanish from the tree and
          // keeps its contents in place among its siblings.
          Expand(OwnText(element), parent, inner, depth + 1);
          return;
        }
        auto node = std::make_unique<Node>();
        node->name = name;
        node->upper = Upper(name);
        node->file = file;
        node->line = static_cast<int>(xmlGetLineNo(element));
        node->text = OwnText(element);
        node->vars = inScope;
        node->parent = &parent;
        for (const xmlAttr* a = element->properties; a; a = a->next) {
          xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
          node->attrs[Upper(reinterpret_cast<const char*>(a->name))] =
              value ? reinterpret_cast<const char*>(value) : "";
          xmlFree(value);
        }
        // The reference is taken before node is moved from. It stays valid, as do the parent
        // pointers, because the vector holds unique_ptrs: when it grows, the nodes themselves
        // don't move.
        Node& added = *node;
        parent.children.push_back(std::move(node));
        for (const xmlNode* child = element->children; child; child = child->next)
          if (child->type == XML_ELEMENT_NODE) convert(child, added, inScope);
      };
  if (top)
    for (const xmlNode* child = top->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE) convert(child, into, vars);
  // Nodes hold copies of names, texts and attributes, so nothing in the tree refers to the
  // document any more.
  xmlFreeDoc(document);
}

bool SampleTree::HasDefine(const std::string& fullName) const {
  return defines_.count(Upper(fullName)) != 0;
}

// Gives nullopt both for an unknown name and for a define without a number; HasDefine tells the
// two apart.
std::optional<std::int64_t> SampleTree::DefineValue(const std::string& fullName) const {
  const auto found = defines_.find(Upper(fullName));
  return found == defines_.end() ? std::nullopt : found->second;
}

std::vector<const Node*> SampleTree::AllNamed(const std::string& upperName) const {
  std::vector<const Node*> found;
  for (const Node* node : all_)
    if (node->upper == upperName) found.push_back(node);
  return found;
}

std::vector<std::pair<const Node*, std::optional<std::int64_t>>> SampleTree::Parts() const {
  std::vector<std::pair<const Node*, std::optional<std::int64_t>>> parts;
  for (const Node* part : AllNamed("PART")) {
    std::optional<std::int64_t> type;
    // Only a reference such as "$Amp" is resolved, through the define "PARTTYPE.AMP". A part with
    // a literal, empty or absent TYPEID stays in the list with nullopt.
    if (const std::string* id = part->Attr("TYPEID"); id && !id->empty() && (*id)[0] == '$')
      type = DefineValue("PARTTYPE." + id->substr(1));
    parts.emplace_back(part, type);
  }
  return parts;
}

// The first match in document order wins. The list of parts is built anew on each call, but the
// returned node belongs to the tree and outlives that list.
const Node* SampleTree::PartOfType(std::int64_t type) const {
  for (const auto& [part, id] : Parts())
    if (id && *id == type) return part;
  return nullptr;
}

const SampleTree& Sample() {
  // Built on the first call and kept until the process ends, so node pointers taken from it stay
  // valid across tests.
  static const SampleTree tree;
  return tree;
}

}  // namespace hwdb_test

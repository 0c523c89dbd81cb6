// Feeds arbitrary text to the XML tree's parse with the namespace wrapping, with and without
// configured prefixes, and reads every node's name, text and XML of whatever parses. Nothing may
// crash, hang or reach another file; a document's text given back must parse again.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/XMLTreeDocument.h"
#include "FuzzTarget.h"
#include "Platform/Text.h"

namespace {

// Walks the tree with a list of its own instead of recursion, so deep nesting cannot use up the
// call stack. Nodes are taken from the back, so the last sibling is read first. The count stops
// the walk after 99999 nodes, which bounds the time for one input.
void ReadAll(const VTControls::TXMLDocument& document) {
  std::vector<xmlNodePtr> pending;
  for (xmlNodePtr child = document->children; child; child = child->next) pending.push_back(child);
  std::size_t visited = 0;
  while (!pending.empty() && ++visited < 100000) {
    xmlNodePtr node = pending.back();
    pending.pop_back();
    VTControls::NodeName(node);
    VTControls::NodeTextContent(node);
    // Only elements are entered. The children of an entity reference lead to the entity's
    // declaration in libxml2, not to nodes of this tree.
    if (node->type == XML_ELEMENT_NODE) {
      // Attributes hang on their own chain and never appear among the children. The casts work
      // because libxml2 gives attributes and nodes the same leading fields.
      for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        VTControls::NodeXml(reinterpret_cast<xmlNodePtr>(attr));
        VTControls::NodeTextContent(reinterpret_cast<xmlNodePtr>(attr));
      }
      for (xmlNodePtr child = node->children; child; child = child->next) pending.push_back(child);
    }
  }
}

void ParseWith(const std::wstring& text, const std::vector<std::wstring>& prefixes) {
  VTControls::TXMLParseResult result = VTControls::ParseXmlDocument(text, prefixes);
  if (!result.Document) return;
  ReadAll(result.Document);
  // The unwrapping gets the same prefixes as the parse, and so does the parse that follows; with
  // another list the round trip would not be comparable.
  const std::wstring back =
      VTControls::UnwrapDocumentXml(VTControls::DocumentXml(result.Document), prefixes);
  FuzzCheck(VTControls::ParseXmlDocument(back, prefixes).Document != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text =
      Platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  // The same text is parsed once without prefixes and once with a and b, the two that the first
  // seed uses.
  ParseWith(text, {});
  ParseWith(text, {L"a", L"b"});
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  // In the entity seed f stands for e twice and e for "text", so the element's content expands to
  // "texttext".
  return {
      {"seed-prefixed", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a:x b:k=\"1\"><b:y/></a:x>"},
      {"seed-document",
       "<!-- head --><list id=\"7\"><item>one</item><!--c--><item><![CDATA[<two>]]></item>"
       "<?pi data?><item xmlns:a=\"dummy\">x &amp; y</item></list>"},
      {"seed-entities",
       "<!DOCTYPE r [<!ENTITY e \"text\"><!ENTITY f \"&e;&e;\">]><r a=\"&e;\">&f;</r>"},
      {"seed-external", "<!DOCTYPE r SYSTEM \"r.dtd\"><r/>"},
      {"seed-broken", "<r><open></r>"},
  };
}

#pragma once
// The XML tree's document on libxml2, Qt-free: parsing with the namespace wrapping (every
// configured prefix declared on the first start tag with the dummy value "dummy", so that
// prefixed names parse without their declarations) and the texts that take the wrapping away.
#include <memory>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace VTControls {

using TXMLDocument = std::shared_ptr<_xmlDoc>;
using TXMLNode = _xmlNode*;

// A failed parse: the reason, its line and column.
struct TXMLParseResult {
  TXMLDocument Document;
  std::wstring Reason;
  int Line = 0;
  int Column = 0;
  int Code = 0;
};

// " xmlns:p=\"dummy\"" for the trimmed prefix p.
std::wstring DummyDeclaration(const std::wstring& prefix);
// The text as it is parsed: its leading XML declaration replaced by "<?xml version=\"1.0\"?>\r\n"
// and one dummy declaration per prefix on the first start tag. Without prefixes, the text itself.
std::wstring WrapNamespaces(const std::wstring& text, const std::vector<std::wstring>& prefixes);
// A document's text without its XML declaration and the first start tag's dummy declarations.
std::wstring UnwrapDocumentXml(const std::wstring& text, const std::vector<std::wstring>& prefixes);
// A node's text without any dummy declaration of the prefixes.
std::wstring RemoveDummyDeclarations(std::wstring text, const std::vector<std::wstring>& prefixes);

// Parses the wrapped text without network access, without loading external DTDs and without
// entity substitution; a document that refers to an external DTD or entity fails.
TXMLParseResult ParseXmlDocument(const std::wstring& text, const std::vector<std::wstring>& prefixes);
TXMLDocument NewXmlDocument();

// The document's or a node's XML text.
std::wstring DocumentXml(const TXMLDocument& document);
std::wstring NodeXml(TXMLNode node);
// A node's name as the DOM gives it ("#text", "#comment", "#document", "p:name").
std::wstring NodeName(TXMLNode node);
// The text content of a node, with entity references left unexpanded (their literal text).
std::wstring NodeTextContent(TXMLNode node);

}  // namespace VTControls

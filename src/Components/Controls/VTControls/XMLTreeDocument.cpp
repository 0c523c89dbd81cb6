/*
 * Parses XML text into a libxml2 document and writes documents and nodes back as text, for input
 * whose prefixes may lack declarations. ParseXmlDocument sends the text through WrapNamespaces,
 * which puts one dummy declaration per configured prefix into the first start tag;
 * UnwrapDocumentXml and RemoveDummyDeclarations take them out of serialised text. Both directions
 * match on the exact string that DummyDeclaration builds, so its format must not change on one
 * side only. Nodes are raw pointers into the document and live no longer than it does.
 */
#include "Components/Controls/VTControls/XMLTreeDocument.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cwctype>

#include "Platform/Text.h"

namespace VTControls {

namespace {

const wchar_t kDeclaration[] = L"<?xml version=\"1.0\"?>\r\n";

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n'; }

// Removes a leading XML declaration (a first tag ending in a question mark) and the white space
// behind it.
std::wstring RemoveLeadingDeclaration(const std::wstring& text) {
  // A byte order mark is skipped along with the white space, so a declaration behind it is still
  // found. When nothing is removed, the text comes back whole, mark included.
  std::size_t start = 0;
  while (start < text.size() && (IsBlank(text[start]) || text[start] == 0xFEFF)) ++start;
  if (text.compare(start, 2, L"<?") != 0) return text;
  const std::size_t end = text.find(L'>', start);
  if (end == std::wstring::npos || end == 0 || text[end - 1] != L'?') return text;
  std::size_t rest = end + 1;
  while (rest < text.size() && IsBlank(text[rest])) ++rest;
  return text.substr(rest);
}

// The first start tag: where its name ends and where its closing '>' is.
bool FindFirstStartTag(const std::wstring& text, std::size_t& nameEnd, std::size_t& tagEnd) {
  // Comments, processing instructions and the document type are skipped, because a '<' inside them
  // starts no element. For <a:b c="1>2"> the result is nameEnd = 4, the blank behind the name, and
  // tagEnd = 12, the last character. Use the two positions only when the function returns true:
  // nameEnd may be set on a failure too.
  std::size_t pos = 0;
  while ((pos = text.find(L'<', pos)) != std::wstring::npos) {
    if (pos + 1 >= text.size()) return false;
    const wchar_t next = text[pos + 1];
    if (text.compare(pos, 4, L"<!--") == 0) {
      pos = text.find(L"-->", pos + 4);
      if (pos == std::wstring::npos) return false;
      pos += 3;
    } else if (next == L'?') {
      pos = text.find(L"?>", pos + 2);
      if (pos == std::wstring::npos) return false;
      pos += 2;
    } else if (next == L'!') {
      // A document type declaration, with its internal subset in brackets.
      int depth = 0;
      std::size_t i = pos + 2;
      for (; i < text.size(); ++i) {
        if (text[i] == L'[') ++depth;
        else if (text[i] == L']') --depth;
        else if (text[i] == L'>' && depth <= 0) break;
      }
      if (i >= text.size()) return false;
      pos = i + 1;
    } else if (next == L'/') {
      pos += 2;
    } else {
      nameEnd = pos + 1;
      while (nameEnd < text.size() && !IsBlank(text[nameEnd]) && text[nameEnd] != L'/' &&
             text[nameEnd] != L'>')
        ++nameEnd;
      // A '>' inside a quoted attribute value does not end the tag, so the scan remembers which
      // quote character is open and ignores everything up to its match.
      wchar_t quote = 0;
      for (std::size_t i = nameEnd; i < text.size(); ++i) {
        if (quote) {
          if (text[i] == quote) quote = 0;
        } else if (text[i] == L'"' || text[i] == L'\'') {
          quote = text[i];
        } else if (text[i] == L'>') {
          tagEnd = i;
          return true;
        }
      }
      return false;
    }
  }
  return false;
}

// Erases each occurrence that lies wholly between from and to. The end moves back with each
// removal so that it keeps marking the same character: with to = 30 and the 16 characters of the
// declaration for prefix p, one removal leaves to = 14.
void EraseAll(std::wstring& text, const std::wstring& what, std::size_t from, std::size_t& to) {
  if (what.empty()) return;
  std::size_t pos = from;
  while ((pos = text.find(what, pos)) != std::wstring::npos && pos + what.size() <= to) {
    text.erase(pos, what.size());
    to -= what.size();
  }
}

std::wstring RemoveFirstTagDeclarations(std::wstring text, const std::vector<std::wstring>& prefixes) {
  std::size_t nameEnd = 0, tagEnd = 0;
  if (!FindFirstStartTag(text, nameEnd, tagEnd)) return text;
  // The range stops at the end of the first start tag, so the same characters in later elements or
  // in text content stay.
  for (const std::wstring& prefix : prefixes) EraseAll(text, DummyDeclaration(prefix), nameEnd, tagEnd);
  return text;
}

std::wstring FromXmlChars(const xmlChar* text) {
  return text ? Platform::FromUtf8(reinterpret_cast<const char*>(text)) : std::wstring();
}

struct TExternalScan {
  bool Found = false;
};

// Hash callback that raises the flag for an entity that is not one of the three internal kinds. It
// sees declarations, so an external entity counts even if the document never refers to it.
void ScanEntity(void* payload, void* data, const xmlChar*) {
  auto* entity = static_cast<xmlEntityPtr>(payload);
  if (entity->etype != XML_INTERNAL_GENERAL_ENTITY && entity->etype != XML_INTERNAL_PARAMETER_ENTITY &&
      entity->etype != XML_INTERNAL_PREDEFINED_ENTITY)
    static_cast<TExternalScan*>(data)->Found = true;
}

// Lines count from 1. An offset beyond the text, npos included, gives the last line.
int LineOf(const std::string& text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

}  // namespace

std::wstring DummyDeclaration(const std::wstring& prefix) {
  // The leading blank is part of the string: it separates the declaration from the tag name or
  // from the declaration before it, so it can be inserted right at nameEnd.
  return L" xmlns:" + Platform::Trim(prefix) + L"=\"dummy\"";
}

std::wstring WrapNamespaces(const std::wstring& text, const std::vector<std::wstring>& prefixes) {
  if (prefixes.empty()) return text;
  // Dummy declarations already present are taken out first. Wrapping a wrapped text would
  // otherwise declare the same prefix twice in one tag, which is not well-formed. With prefix p,
  // <p:a/> becomes <p:a xmlns:p="dummy"/>.
  std::wstring result = RemoveFirstTagDeclarations(RemoveLeadingDeclaration(text), prefixes);
  std::size_t nameEnd = 0, tagEnd = 0;
  if (FindFirstStartTag(result, nameEnd, tagEnd)) {
    std::wstring declarations;
    for (const std::wstring& prefix : prefixes) declarations += DummyDeclaration(prefix);
    result.insert(nameEnd, declarations);
  }
  return kDeclaration + result;
}

std::wstring UnwrapDocumentXml(const std::wstring& text, const std::vector<std::wstring>& prefixes) {
  if (prefixes.empty()) return text;
  return RemoveFirstTagDeclarations(RemoveLeadingDeclaration(text), prefixes);
}

std::wstring RemoveDummyDeclarations(std::wstring text, const std::vector<std::wstring>& prefixes) {
  for (const std::wstring& prefix : prefixes) {
    // The range covers the whole text here, not just the first start tag as in UnwrapDocumentXml.
    std::size_t to = text.size();
    EraseAll(text, DummyDeclaration(prefix), 0, to);
  }
  return text;
}

TXMLParseResult ParseXmlDocument(const std::wstring& text, const std::vector<std::wstring>& prefixes) {
  TXMLParseResult result;
  // Empty text gives no document but also no reason and code 0, which tells it apart from a failed
  // parse.
  if (text.empty()) return result;
  const std::string bytes = Platform::ToUtf8(WrapNamespaces(text, prefixes));
  std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(),
                                                                     xmlFreeParserCtxt);
  if (!context) {
    result.Reason = L"Out of memory";
    return result;
  }
  // The text is handed over as UTF-8 whatever its declaration says. No network, no external
  // DTD, no entity substitution: the document reaches no other file and cannot blow up.
  xmlDocPtr doc = xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, "UTF-8",
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // The parser context does not own the document, so a tree that is not well-formed has to be
  // freed here.
  if (!doc || !context->wellFormed) {
    if (doc) xmlFreeDoc(doc);
    const xmlError* error = xmlCtxtGetLastError(context.get());
    result.Reason = error && error->message ? Platform::Trim(Platform::FromUtf8(error->message))
                                            : std::wstring(L"Unknown error");
    result.Line = error ? error->line : 0;
    // libxml2 keeps the column of a parser error in int2, counted from 1; the result counts from
    // 0, so 5 becomes 4.
    result.Column = error ? error->int2 - 1 : 0;
    result.Code = error ? error->code : -1;
    return result;
  }
  // From here the shared pointer owns the document, and the early return below frees it.
  TXMLDocument document(doc, xmlFreeDoc);
  // The text was UTF-8 only on its way in: the document's own text has no encoding to declare.
  if (doc->encoding) {
    // The string is freed and the field set to null, because xmlFreeDoc would otherwise free it a
    // second time.
    xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = nullptr;
  }
  TExternalScan scan;
  if (xmlDtdPtr dtd = doc->intSubset) {
    // A document type with a public or system identifier is refused even if nothing in the
    // document uses it; an internal subset passes unless it declares an external entity.
    if (dtd->ExternalID || dtd->SystemID) scan.Found = true;
    if (dtd->entities) xmlHashScan(static_cast<xmlHashTablePtr>(dtd->entities), ScanEntity, &scan);
    if (dtd->pentities) xmlHashScan(static_cast<xmlHashTablePtr>(dtd->pentities), ScanEntity, &scan);
  }
  if (scan.Found) {
    result.Reason = L"External DTD and entity references are not allowed.";
    result.Line = LineOf(bytes, bytes.find("<!DOCTYPE"));
    result.Column = 0;
    result.Code = XML_IO_NETWORK_ATTEMPT;
    return result;
  }
  // The document is handed out only on this path, so a null Document means that there is nothing
  // to show.
  result.Document = std::move(document);
  return result;
}

TXMLDocument NewXmlDocument() {
  return TXMLDocument(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")), xmlFreeDoc);
}

std::wstring DocumentXml(const TXMLDocument& document) {
  if (!document) return {};
  xmlChar* memory = nullptr;
  int size = 0;
  xmlDocDumpMemory(document.get(), &memory, &size);
  std::wstring text = memory ? Platform::FromUtf8(std::string_view(reinterpret_cast<char*>(memory),
                                                                   static_cast<std::size_t>(size)))
                             : std::wstring();
  // The dump buffer is allocated by libxml2 and must be released with xmlFree, after its text has
  // been converted.
  xmlFree(memory);
  return text;
}

std::wstring NodeXml(TXMLNode node) {
  if (!node) return {};
  if (node->type == XML_DOCUMENT_NODE) {
    xmlChar* memory = nullptr;
    int size = 0;
    xmlDocDumpMemory(reinterpret_cast<xmlDocPtr>(node), &memory, &size);
    std::wstring text = memory ? Platform::FromUtf8(reinterpret_cast<char*>(memory)) : std::wstring();
    xmlFree(memory);
    return text;
  }
  // Attributes are written by hand as name="value". The value is escaped for double quotes: a<"b"
  // becomes a&lt;&quot;b&quot;.
  if (node->type == XML_ATTRIBUTE_NODE) {
    std::wstring value;
    for (wchar_t ch : NodeTextContent(node)) {
      if (ch == L'&') value += L"&amp;";
      else if (ch == L'<') value += L"&lt;";
      else if (ch == L'"') value += L"&quot;";
      else value += ch;
    }
    return NodeName(node) + L"=\"" + value + L"\"";
  }
  std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
  if (!buffer) return {};
  // Level 0 and format 0 add no indentation, so the node keeps the white space it has in the
  // document.
  xmlNodeDump(buffer.get(), node->doc, node, 0, 0);
  return Platform::FromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())));
}

std::wstring NodeName(TXMLNode node) {
  if (!node) return {};
  switch (node->type) {
    case XML_TEXT_NODE: return L"#text";
    case XML_CDATA_SECTION_NODE: return L"#cdata-section";
    case XML_COMMENT_NODE: return L"#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return L"#document";
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
      std::wstring name = FromXmlChars(node->name);
      // libxml2 stores the local name and the namespace prefix apart; joined they give the name as
      // written, such as p:name.
      if (node->ns && node->ns->prefix) name = FromXmlChars(node->ns->prefix) + L":" + name;
      return name;
    }
    default: return FromXmlChars(node->name);
  }
}

std::wstring NodeTextContent(TXMLNode node) {
  if (!node) return {};
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return FromXmlChars(node->content);
    case XML_ENTITY_REF_NODE: {
      // One level of the entity's own text: nested references are not expanded.
      xmlEntityPtr entity = xmlGetDocEntity(node->doc, node->name);
      return entity ? FromXmlChars(entity->content) : std::wstring();
    }
    default: break;
  }
  std::wstring text;
  // Entity references are leaves here, so the walk never runs into an entity's own nodes.
  std::vector<xmlNodePtr> pending;
  // Children go on the stack from last to first, so they come off in document order:
  // <a>1<b>2</b>3</a> gives "123". The explicit stack also keeps deep nesting from using up the
  // call stack.
  for (xmlNodePtr child = node->last; child; child = child->prev) pending.push_back(child);
  while (!pending.empty()) {
    xmlNodePtr current = pending.back();
    pending.pop_back();
    if (current->type == XML_ELEMENT_NODE) {
      for (xmlNodePtr child = current->last; child; child = child->prev) pending.push_back(child);
    } else if (current->type == XML_TEXT_NODE || current->type == XML_CDATA_SECTION_NODE ||
               current->type == XML_ENTITY_REF_NODE) {
      // This recursion is one level deep, because the three node kinds let through here return
      // from the switch above. Comments and processing instructions inside an element add nothing.
      text += NodeTextContent(current);
    }
  }
  return text;
}

}  // namespace VTControls

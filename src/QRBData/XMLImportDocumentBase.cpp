/*
 * Loads an XML document and, depth first, the documents its include elements name, into one tree
 * under a root document. InitDocument comes first: it makes a document the root of its own tree or
 * joins it to the tree of the document that includes it. PreloadIncludes then parses the file
 * through LoadDocument, checks the include names, and gets a document for each from the root
 * before descending into it. The root's registry is shared by the tree and owns the included
 * documents, which end with the root's Reset. Failures are kept in the state and passed back up as
 * return codes.
 */
#include "QRBData/XMLImportDocumentBase.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

// The names in the data use either delimiter; the file system wants its own.
std::filesystem::path NativePath(const std::wstring& text) {
  std::wstring native = text;
  for (wchar_t& ch : native)
    if (ch == L'\\') ch = L'/';
  return std::filesystem::path(Platform::ToUtf8(native));
}

// True when the file's real path, links resolved, lies below the folder's real path.
bool ResolvesInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  // The error-code overloads keep a missing file or folder from throwing; either one counts as not
  // inside.
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) return false;
  // An empty folder stands for the working directory; canonical would fail on an empty path.
  const std::filesystem::path base =
      std::filesystem::canonical(folder.empty() ? std::filesystem::path(".") : folder, ec);
  if (ec) return false;
  auto r = real.begin();
  // Compares whole path components, not characters, so "/data/xml2/a.xml" does not pass as lying
  // below "/data/xml".
  for (auto b = base.begin(); b != base.end(); ++b, ++r) {
    if (b->empty()) continue;  // the trailing separator of "dir/"
    if (r == real.end() || *r != *b) return false;
  }
  // At least one component must be left over: the folder itself is not inside itself.
  return r != real.end();
}

// The bytes FF FE at the start select UTF-16LE; everything else is taken as UTF-8, with its
// byte-order mark dropped if present.
std::wstring DecodeText(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    return Platform::FromUtf16LE(bytes.data() + 2, bytes.size() - 2);
  std::string_view view(bytes);
  if (view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  return Platform::FromUtf8(view);
}

// Line (1-based) of the file's text, without its line end.
std::wstring SourceLine(const std::string& bytes, int line) {
  const std::wstring text = DecodeText(bytes);
  int current = 1;
  std::size_t start = 0;
  while (current < line) {
    const std::size_t next = text.find(L'\n', start);
    if (next == std::wstring::npos) return std::wstring();
    start = next + 1;
    ++current;
  }
  std::size_t end = text.find(L'\n', start);
  if (end == std::wstring::npos) end = text.size();
  if (end > start && text[end - 1] == L'\r') --end;
  return text.substr(start, end - start);
}

// Visits node, its following siblings and all their descendants, parents before children, so
// includes come out in document order. The recursion goes as deep as the elements are nested, and
// a null node ends it.
void CollectIncludes(xmlNode* node, std::vector<xmlNode*>& found) {
  for (xmlNode* child = node; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (xmlStrEqual(child->name, BAD_CAST "include")) found.push_back(child);
    CollectIncludes(child->children, found);
  }
}

// The node value of an include element's first child: its text for a text node, else empty.
std::wstring FirstChildValue(xmlNode* element) {
  // The element must have a child: first is used unchecked, and PreloadIncludes turns childless
  // includes away before calling.
  xmlNode* first = element->children;
  if (first->type != XML_TEXT_NODE && first->type != XML_CDATA_SECTION_NODE) return std::wstring();
  const xmlChar* content = first->content;
  return content ? Platform::FromUtf8(reinterpret_cast<const char*>(content)) : std::wstring();
}

}  // namespace

TQRBXMLImportDocumentBase::TQRBXMLImportDocumentBase() = default;

// Destroying the root also deletes the other documents in its registry, so pointers obtained from
// FindDocument or GetOrCreateDocument end with it.
TQRBXMLImportDocumentBase::~TQRBXMLImportDocumentBase() {
  Reset();
  if (document_) xmlFreeDoc(document_);
}

// The new document is registered before it is initialised, and from then on the registry owns it.
// Without a registry, as after Reset, registration fails, the new object is deleted and the result
// is null.
TQRBXMLImportDocumentBase* TQRBXMLImportDocumentBase::CreateDocument(const std::wstring& fileName) {
  auto* document = new TQRBXMLImportDocumentBase();
  if (!RegisterDocument(fileName, document)) {
    // Only reached when a subclass asks for a name twice; the registered one stays.
    delete document;
    return FindDocument(fileName);
  }
  return document;
}

void TQRBXMLImportDocumentBase::ReleaseDocument() {
  // The cached element points into the tree freed below, so it must go too.
  documentElement_ = nullptr;
  if (document_) {
    xmlFreeDoc(document_);
    document_ = nullptr;
  }
  // Only a loaded document returns to the initialised state, from which LoadDocument parses again;
  // a failed one keeps its failure. The includesLoaded_ flag is untouched, so PreloadIncludes
  // alone would not parse again.
  if (state_ == XID_STATE_LOADED) state_ = XID_STATE_INITIALISED;
}

void TQRBXMLImportDocumentBase::InitDocument(const std::wstring& fileName,
                                             TQRBXMLImportDocumentBase* including,
                                             IQRBXMLImportContext* context) {
  fileName_ = fileName;
  context_ = context;
  if (context_) folder_ = context_->GetFolder();
  if (including) {
    // Takes the includer's root, not the includer, so every lookup reaches the registry in one
    // step however deep the nesting.
    root_ = including->root_;
    AddParentDocument(including);
  } else {
    root_ = this;
    delete registry_;
    registry_ = new TQRBImportDocs();
    // The root registers itself as well, so an include that names the root's file finds this
    // document instead of loading it a second time.
    RegisterDocument(fileName_, this);
  }
  state_ = XID_STATE_INITIALISED;
}

TQRBImportDocs* TQRBXMLImportDocumentBase::GetDocuments() const {
  if (registry_) return registry_;
  return root_ && root_ != this ? root_->registry_ : nullptr;
}

bool TQRBXMLImportDocumentBase::RegisterDocument(const std::wstring& fileName,
                                                 TQRBXMLImportDocumentBase* document) {
  // A document without a registry of its own hands the call to the root.
  if (!registry_ && root_ && root_ != this) return root_->RegisterDocument(fileName, document);
  if (!registry_) return false;
  // Keys are lower case, so "A.xml" and "a.xml" are one document. FindDocument has to fold names
  // the same way.
  const std::wstring key = Platform::ToLower(fileName);
  // A taken name is refused and its entry kept; the caller still owns the document it passed.
  if (registry_->count(key)) return false;
  (*registry_)[key] = document;
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x104, L"ImportXML - added import document(%s)",
                                           key.c_str());
  return true;
}

TQRBXMLImportDocumentBase* TQRBXMLImportDocumentBase::FindDocument(const std::wstring& fileName) {
  if (!registry_) return root_ && root_ != this ? root_->FindDocument(fileName) : nullptr;
  auto it = registry_->find(Platform::ToLower(fileName));
  return it == registry_->end() ? nullptr : it->second;
}

TQRBXMLImportDocumentBase* TQRBXMLImportDocumentBase::GetOrCreateDocument(
    const std::wstring& fileName, TQRBXMLImportDocumentBase* including) {
  // A document already in the registry is returned as it is; the link to including is made only
  // for one that comes from CreateDocument below.
  if (TQRBXMLImportDocumentBase* found = FindDocument(fileName)) return found;
  TQRBXMLImportDocumentBase* document = CreateDocument(fileName);
  if (!document) return nullptr;
  // A document that already has a root and a name only gains a parent; a fresh one is initialised
  // in full, with the root's context.
  if (document->root_ && !document->fileName_.empty()) document->AddParentDocument(including);
  else document->InitDocument(fileName, including, root_ ? root_->context_ : context_);
  return document;
}

void TQRBXMLImportDocumentBase::AddParentDocument(TQRBXMLImportDocumentBase* including) {
  if (!including) return;
  ++parents_[including];
  // If A already has B as a child and B then includes A, A is not entered as a child of B, so the
  // pair forms no loop in children_.
  if (!children_.count(including)) ++including->children_[this];
}

void TQRBXMLImportDocumentBase::Report(const std::wstring& text) {
  if (context_) context_->ReportError(text);
}

std::int32_t TQRBXMLImportDocumentBase::LoadDocument(xmlDoc** out) {
  // An already parsed tree is reused. It still belongs to this document, so callers must not free
  // what out receives.
  if (document_) {
    if (state_ == XID_STATE_LOADED && out) *out = document_;
    return state_;
  }
  // A load that failed is not tried again: its state is returned until InitDocument sets a new
  // one, and out stays unwritten.
  if (state_ != XID_STATE_INITIALISED) return state_;
  auto& log = Qrbinfo_ns::InfoFormatter();
  // The two are joined without a separator, so a non-empty folder_ has to end with one.
  const std::wstring path = folder_ + fileName_;
  const std::filesystem::path native = NativePath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(native, ec)) {
    state_ = XID_STATE_NOT_FOUND;
    const std::wstring text =
        Platform::FormatW(L"ImportXML error: File not found: %s", path.c_str());
    log.PrintMessage(0x2002, L"%s", text.c_str());
    Report(text);
    return state_;
  }
  // A name inside the folder can still lead out of it through a link: the real path decides,
  // and nothing of a refused file is read.
  if (!ResolvesInsideFolder(native, NativePath(folder_))) {
    state_ = XID_STATE_FAILED;
    const std::wstring text = Platform::FormatW(
        L"ImportXML error: file(%s) refused: it lies outside the data folder", path.c_str());
    log.PrintMessage(0x2002, L"%s", text.c_str());
    Report(text);
    return state_;
  }
  std::string bytes;
  {
    // Binary mode keeps the bytes as stored, since the parser detects the encoding itself and
    // UTF-16 text must not be altered by line-end conversion.
    std::ifstream in(native, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without end-of-file and ends here. An empty file passes and
    // fails in the parser instead.
    if (!in.good() && !in.eof()) {
      state_ = XID_STATE_FAILED;
      Report(Platform::FormatW(L"ImportXML - failed to read file(%s)", path.c_str()));
      return state_;
    }
  }
  // No network, no external DTD and no substitution of external entities: a data file names
  // nothing outside itself but its includes.
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    state_ = XID_STATE_FAILED;
    Report(Platform::FormatW(L"ImportXML - failed to load file(%s), out of memory", path.c_str()));
    return state_;
  }
  // Blank nodes between elements are dropped and CDATA becomes plain text. The parser's own
  // printing is off because the error is taken from the context below.
  const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                      XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  const std::string url = native.string();
  xmlDoc* doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url.c_str(),
                                  nullptr, options);
  const xmlError* error = xmlCtxtGetLastError(ctxt);
  // Warnings are tolerated, but an error is not, even in a well-formed document, such as an
  // undeclared namespace prefix.
  const bool parsed = doc && ctxt->wellFormed && (!error || error->level < XML_ERR_ERROR);
  if (parsed) {
    xmlFreeParserCtxt(ctxt);
    document_ = doc;
    if (out) *out = document_;
    state_ = XID_STATE_LOADED;
    // Called only once document_ and state_ are set, so the hook can already use
    // GetDocumentElement.
    OnDocumentLoaded();
    return state_;
  }
  // The error record belongs to the parser context, so its code, position and message are copied
  // before xmlFreeParserCtxt.
  const int code = error && error->code ? error->code : XML_ERR_INTERNAL_ERROR;
  const int line = error ? error->line : 0;
  // libxml2 keeps the column of a parser error in int2.
  const int column = error ? error->int2 : 0;
  std::wstring reason = error && error->message ? Platform::FromUtf8(error->message) : L"unknown";
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) reason.pop_back();
  const std::wstring source = SourceLine(bytes, line);
  xmlFreeParserCtxt(ctxt);
  // A tree can exist even though it was rejected, for instance after a namespace error.
  if (doc) xmlFreeDoc(doc);
  const std::wstring text = Platform::FormatW(
      L"ImportXML - failed to load file(%s), error(%s) err-code(0x%08X) line(%i) column(%i)\n"
      L"err-source:\n%s",
      path.c_str(), reason.c_str(), static_cast<unsigned>(code), line, column, source.c_str());
  log.PrintMessage(0x2002, L"%s", text.c_str());
  state_ = XID_STATE_FAILED;
  Report(text);
  return state_;
}

bool TQRBXMLImportDocumentBase::IsNameInsideFolder(const std::wstring& fileName,
                                                   std::wstring& message) {
  // Catches a leading separator and a drive prefix, including the drive-relative form "C:a.xml".
  const bool absolute = (!fileName.empty() && (fileName[0] == L'/' || fileName[0] == L'\\')) ||
                        (fileName.size() >= 2 && fileName[1] == L':');
  if (absolute) {
    message = L"an absolute path is not allowed";
    return false;
  }
  std::size_t start = 0;
  while (start <= fileName.size()) {
    std::size_t end = fileName.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = fileName.size();
    // Only a whole component equal to ".." is refused: "a..b.xml" passes, while "sub/../a.xml"
    // fails at its second part although it would stay inside. This looks at the text alone; links
    // are checked by LoadDocument.
    if (fileName.compare(start, end - start, L"..") == 0) {
      message = L"a path that leaves the folder (\"..\") is not allowed";
      return false;
    }
    start = end + 1;
  }
  return true;
}

std::int32_t TQRBXMLImportDocumentBase::PreloadIncludes() {
  if (includesLoaded_) return XID_STATE_ALL_LOADED;
  includeCount_ = 0;
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (LoadDocument(nullptr) != XID_STATE_LOADED) {
    log.PrintMessage(0x103, L"ImportXML error: Failed to preload document .\\xml\\%s",
                     fileName_.c_str());
    return state_;
  }
  // Set before the includes are followed, so documents that include each other end the recursion:
  // the second visit returns at once.
  includesLoaded_ = true;
  std::vector<xmlNode*> includes;
  CollectIncludes(xmlDocGetRootElement(document_), includes);
  std::int32_t result = XID_STATE_ALL_LOADED;
  for (xmlNode* include : includes) {
    // The first failure stops the walk, and its code travels up through every including document.
    if (result != XID_STATE_ALL_LOADED) break;
    if (!include->children) {
      log.PrintMessage(
          0x102, L"ImportXML error: Got NO value from <include> element in document(.\\xml\\%s)",
          fileName_.c_str());
      result = XID_STATE_EMPTY_INCLUDE;
      break;
    }
    // Blanks around the name come from the layout of the file, not from the name.
    const std::wstring name = Platform::Trim(FirstChildValue(include));
    std::wstring why;
    if (!IsNameInsideFolder(name, why)) {
      const std::wstring text =
          Platform::FormatW(L"ImportXML error: include(%s) in document(%s) refused: %s",
                            name.c_str(), fileName_.c_str(), why.c_str());
      log.PrintMessage(0x2002, L"%s", text.c_str());
      Report(text);
      result = XID_STATE_FAILED;
      break;
    }
    // The root creates the document, so that it lands in the shared registry, while this one is
    // passed as the includer.
    TQRBXMLImportDocumentBase* root = root_ ? root_ : this;
    TQRBXMLImportDocumentBase* document = root->GetOrCreateDocument(name, this);
    if (!document) {
      result = XID_STATE_FAILED;
      break;
    }
    // Counts include elements, not distinct documents. If the root includes a and b, and both
    // include c, a and b each count 1 and the root gets (1 + 1) + (1 + 1) = 4, though only three
    // documents are included.
    ++includeCount_;
    result = document->PreloadIncludes();
    if (result == XID_STATE_ALL_LOADED) includeCount_ += document->includeCount_;
  }
  return result;
}

xmlNode* TQRBXMLImportDocumentBase::GetDocumentElement() {
  if (state_ != XID_STATE_LOADED || !document_) return nullptr;
  if (!documentElement_) documentElement_ = xmlDocGetRootElement(document_);
  return documentElement_;
}

std::int32_t TQRBXMLImportDocumentBase::CountDocuments() {
  // For the root the registry is the whole tree, itself included.
  if (registry_) return static_cast<std::int32_t>(registry_->size());
  std::set<TQRBXMLImportDocumentBase*> below;
  std::vector<TQRBXMLImportDocumentBase*> pending;
  for (auto& child : children_)
    for (auto& grandChild : child.first->children_) pending.push_back(grandChild.first);
  while (!pending.empty()) {
    TQRBXMLImportDocumentBase* document = pending.back();
    pending.pop_back();
    // A document reached by several paths is expanded once, which also ends the walk if the links
    // form a loop.
    if (!below.insert(document).second) continue;
    for (auto& next : document->children_) pending.push_back(next.first);
  }
  return 1 + static_cast<std::int32_t>(children_.size()) + static_cast<std::int32_t>(below.size());
}

void TQRBXMLImportDocumentBase::Reset() {
  if (registry_) {
    TQRBImportDocs* registry = registry_;
    // Detached before the deletions: each deleted document runs Reset too, and a lookup through
    // the root then finds no registry instead of a half-deleted one.
    registry_ = nullptr;
    for (auto& entry : *registry)
      if (entry.second != this) delete entry.second;
    delete registry;
  }
  ReleaseDocument();
  includesLoaded_ = false;
  includeCount_ = 0;
  context_ = nullptr;
  parents_.clear();
  root_ = nullptr;
  // Has to follow ReleaseDocument, which can set the state back to initialised. From here
  // LoadDocument does nothing until InitDocument runs again.
  state_ = XID_STATE_RESET;
  children_.clear();
}

}  // namespace Bo_ns

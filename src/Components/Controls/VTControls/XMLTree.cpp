/*
 * Shows a libxml2 document as a tree with a name and a value column and writes edits back into it.
 * SetXml parses text and passes the document to SetXmlDoc, which builds the upper levels through
 * AddChildren; deeper ones are added by DoInitNode when a node is initialised. A tree node's
 * record points into the document, so it must not be followed once that XML is freed. DoNewText
 * and NewNode therefore change the document first and then rebuild the tree nodes concerned.
 * Paths, built alike in AddChildren and GetXmlPath, let FindNode and the saved expanded state find
 * nodes again after a rebuild.
 */
#include "Components/Controls/VTControls/XMLTree.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QInputDialog>
#include <QPainter>
#include <algorithm>
#include <map>

#include "Platform/Format.h"
#include "Platform/Text.h"

namespace VTControls {

namespace {

// Hangs on a tree node's Data and is deleted by DoFreeNode. XmlNode is borrowed from the document,
// Path uses the tree's own notation and not XPath, and Kind follows KindOf unless an OnCheckNode
// handler chose another.
struct TXMLNodeData {
  TXMLNode XmlNode = nullptr;
  std::wstring Path;
  int Kind = 0;
};

TXMLNodeData* DataOf(PVirtualNode node) {
  return node ? static_cast<TXMLNodeData*>(node->Data) : nullptr;
}

const xmlChar* Chars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// Text and comments do not count, so an element holding only text is still a leaf.
bool HasElementChild(TXMLNode node) {
  for (xmlNodePtr child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return true;
  return false;
}

// libxml2 keeps an attribute's value as text nodes below the attribute. Without this test those
// would turn up as child rows.
bool CanHaveChildren(TXMLNode node) {
  switch (node->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE: return false;
    default: return true;
  }
}

// Replaces libxml2's default handler, which prints to stderr. A malformed query then shows only as
// a null result in FindNode.
void NoXPathError(void*, xmlErrorPtr) {}

}  // namespace

// The base is initialised before message_, so the text is converted to UTF-8 before it is moved
// from.
EXMLTreeParseError::EXMLTreeParseError(std::wstring message)
    : std::runtime_error(Platform::ToUtf8(message)), message_(std::move(message)) {}

TXMLTree::TXMLTree(QWidget* owner) : TVTFilterableStringTree(owner) {
  SetColumns({QStringLiteral("Tree"), QStringLiteral("Value")});
  header()->resizeSection(0, 150);
  header()->resizeSection(1, 150);
  header()->setStretchLastSection(true);
  SetHeaderVisible(true);
  SetGridMode(gmBands);
}

TXMLTree::~TXMLTree() {
  // The nodes refer into the document: they go first.
  TVTFilterableStringTree::Clear();
}

void TXMLTree::SetValueColumn(int value) {
  FValueColumn = value;
  viewport()->update();
}

void TXMLTree::SetGridMode(TGridMode value) {
  FGridMode = value;
  // Only gmCustom leaves Qt's alternating row colours as they were set; the other modes turn them
  // off.
  if (value != gmCustom) setAlternatingRowColors(false);
  viewport()->update();
}

// The kinds are 1 for the document, its top element and processing instructions, 2 for comments, 3
// for text and CDATA, 4 for attributes, 5 for an element without element children, 6 for one with
// them, and 0 for the rest. The parent test comes first, so a top element is 1 whatever it
// contains.
int TXMLTree::KindOf(TXMLNode node) {
  if (!node) return 0;
  switch (node->type) {
    case XML_ELEMENT_NODE:
      if (node->parent && node->parent->type == XML_DOCUMENT_NODE) return 1;
      return HasElementChild(node) ? 6 : 5;
    case XML_PI_NODE:
    case XML_DOCUMENT_NODE: return 1;
    case XML_COMMENT_NODE: return 2;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: return 3;
    case XML_ATTRIBUTE_NODE: return 4;
    default: return 0;
  }
}

// --- the document ---

TXMLDocument TXMLTree::ParseXml(const std::wstring& text) {
  // Empty text is no error: it gives a null document, which SetXmlDoc takes as a request to clear.
  if (text.empty()) return nullptr;
  TXMLParseResult result = ParseXmlDocument(text, FXmlNamespaces);
  if (!result.Document) {
    // The position is stored as x = column and y = line before the throw, so a caller can still
    // read it after catching the exception.
    FLastParseErrorPos = QPoint(result.Column, result.Line);
    FLastParseErrorCode = result.Code;
    throw EXMLTreeParseError(Platform::FormatW(L"Parse Error: %s(Line: %d, Pos: %d)",
                                               result.Reason.c_str(), result.Line, result.Column));
  }
  return result.Document;
}

// Parsing comes first, so a parse error leaves the current document and its tree as they were.
void TXMLTree::SetXml(const std::wstring& text) { SetXmlDoc(ParseXml(text)); }

std::wstring TXMLTree::GetXml() {
  if (!FXmlDoc) return {};
  return UnwrapDocumentXml(DocumentXml(FXmlDoc), FXmlNamespaces);
}

TXMLDocument TXMLTree::GetXmlDoc() {
  // The document is created on first demand, so a caller gets one to fill even while the tree is
  // empty.
  if (!FXmlDoc) FXmlDoc = NewXmlDocument();
  return FXmlDoc;
}

void TXMLTree::Clear() {
  // The tree nodes go before the document they point into.
  TVTFilterableStringTree::Clear();
  FXmlDoc.reset();
}

void TXMLTree::SetXmlDoc(TXMLDocument document) {
  if (!document) {
    Clear();
    return;
  }
  const bool wasEmpty = RootNode()->Children.empty();
  BeginUpdate();
  // The state is read from the old nodes and their paths, so it has to be saved before they are
  // cleared.
  if (!wasEmpty) ExpandedStateSave();
  // The base class's Clear is named on purpose: this class's own would also drop FXmlDoc. The old
  // document thus lives until its tree nodes are gone.
  TVTFilterableStringTree::Clear();
  FXmlDoc = std::move(document);
  TXMLNode top = reinterpret_cast<TXMLNode>(FXmlDoc.get());
  // With the document element hidden, its attributes and children become the top level and their
  // paths start below it. FindNode drops the first path segment to match.
  if (FHideDocumentElement) {
    if (xmlNodePtr element = xmlDocGetRootElement(FXmlDoc.get())) top = element;
  }
  AddChildren(RootNode(), top);
  for (auto& child : RootNode()->Children) {
    InitNode(child.get());
    if (FAutoExpand != aeDisabled) SetExpanded(child.get(), true);
  }
  // A tree that already had rows gets its former state back, which takes precedence over
  // aeFullExpand. That mode opens everything only when the tree was empty before.
  if (!wasEmpty)
    ExpandedStateRestore();
  else if (FAutoExpand == aeFullExpand)
    FullExpand();
  EndUpdate();
  ExpandedStateClear();
}

// Adds a row for each attribute and child of xmlNode that passes the filter and returns how many
// were added. Attributes come first, then children in document order.
int TXMLTree::AddChildren(PVirtualNode parent, TXMLNode xmlNode) {
  if (!xmlNode || !CanHaveChildren(xmlNode)) return 0;
  InAddChildren = true;
  BeginUpdate();
  const TXMLNodeData* parentData = DataOf(parent);
  const std::wstring base = parentData ? parentData->Path + L"/" : std::wstring();
  std::vector<TXMLNode> candidates;
  if (xmlNode->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr attr = xmlNode->properties; attr; attr = attr->next)
      candidates.push_back(reinterpret_cast<TXMLNode>(attr));
  for (xmlNodePtr child = xmlNode->children; child; child = child->next) candidates.push_back(child);
  std::map<std::wstring, int> seen;  // elements of each name so far
  int added = 0;
  for (TXMLNode candidate : candidates) {
    if ((candidate->type == XML_TEXT_NODE) && !FUseTextNodes) continue;
    // Elements, attributes and comments are added by default. Text nodes let through by
    // FUseTextNodes, CDATA sections and processing instructions appear only if an OnCheckNode
    // handler sets add.
    bool add = candidate->type == XML_ELEMENT_NODE || candidate->type == XML_ATTRIBUTE_NODE ||
               candidate->type == XML_COMMENT_NODE;
    int kind = KindOf(candidate);
    TXMLNode node = candidate;
    if (OnCheckNode) {
      OnCheckNode(this, parent == RootNode() ? nullptr : parent, node, kind, add);
      // A negative kind from the handler asks for the default one, worked out for the node it may
      // have put in place of the candidate.
      if (kind < 0) kind = KindOf(node);
    }
    std::wstring path;
    if (candidate->type == XML_ELEMENT_NODE) {
      const std::wstring name = NodeName(candidate);
      // Counted before the add test, so rejected elements still use up a number and the paths
      // agree with GetXmlPath. Children a, b, a get the paths a, b and a[1]: the first of a name
      // has no suffix and the second has [1].
      const int before = seen[name]++;
      path = base + name;
      if (before > 0) path += L"[" + std::to_wstring(before) + L"]";
    } else if (candidate->type == XML_ATTRIBUTE_NODE) {
      path = base + L"@" + NodeName(candidate);
    } else {
      // Comments and text below one parent share a single path, so a path does not tell them
      // apart.
      path = base + L"!";
    }
    if (!add || !node) continue;
    auto* data = new TXMLNodeData{node, path, kind};
    PVirtualNode child = TVTFilterableStringTree::AddChild(parent);
    child->Data = data;
    // Only a first guess: an element holding nothing but text gets an expander here even when text
    // nodes are not shown. DoInitNode corrects it.
    child->MayHaveChildren =
        CanHaveChildren(node) && (node->children || (node->type == XML_ELEMENT_NODE && node->properties));
    ++added;
  }
  EndUpdate();
  InAddChildren = false;
  return added;
}

void TXMLTree::DoInitNode(PVirtualNode node) {
  if (TXMLNodeData* data = DataOf(node)) AddChildren(node, data->XmlNode);
  // Once the children were asked for, the flag follows what was really added, so a node whose
  // content was all filtered out loses its expander.
  node->MayHaveChildren = !node->Children.empty();
}

void TXMLTree::DoFreeNode(PVirtualNode node) {
  // Deletes the record alone and never follows XmlNode, so it also works when that XML has already
  // been freed.
  delete DataOf(node);
  node->Data = nullptr;
}

// Makes the rows below node anew from the XML as it is now. Null or the root rebuilds the whole
// tree through SetXmlDoc, which saves and restores the expanded state itself.
void TXMLTree::RebuildChildren(PVirtualNode node) {
  if (!node || node == RootNode()) {
    SetXmlDoc(FXmlDoc);
    return;
  }
  const bool expanded = IsExpanded(node);
  BeginUpdate();
  DeleteChildren(node);
  // An element turns from leaf to parent and back as its children change.
  if (TXMLNodeData* data = DataOf(node); data && (data->Kind == 5 || data->Kind == 6))
    data->Kind = KindOf(data->XmlNode);
  // DeleteChildren leaves the flag as it was, so it is reset here to have the children asked for
  // again.
  node->Initialized = false;
  InitNode(node);
  if (expanded) SetExpanded(node, true);
  EndUpdate();
  InvalidateNode(node);
}

// --- texts ---

TXMLNode TXMLTree::XmlNode(PVirtualNode node) const {
  const TXMLNodeData* data = DataOf(node);
  return data ? data->XmlNode : nullptr;
}

int TXMLTree::NodeKind(PVirtualNode node) const {
  const TXMLNodeData* data = DataOf(node);
  return data ? data->Kind : 0;
}

std::wstring TXMLTree::NodePath(PVirtualNode node) const {
  const TXMLNodeData* data = DataOf(node);
  return data ? data->Path : std::wstring();
}

std::wstring TXMLTree::DoGetText(PVirtualNode node, int column, TVSTTextType) const {
  TXMLNode xml = XmlNode(node);
  if (!xml) return {};
  if (column <= 0) {
    if (xml->type == XML_COMMENT_NODE) return Platform::Trim(NodeTextContent(xml));
    std::wstring text = NodeName(xml);
    const bool withAttributes = xml->type == XML_ELEMENT_NODE || xml->type == XML_PI_NODE ||
                                xml->type == XML_DOCUMENT_NODE;
    // Attributes are listed beside the name only while the element is collapsed; once it is open
    // they have rows of their own.
    if (withAttributes && !IsExpanded(node) && xml->type == XML_ELEMENT_NODE)
      for (xmlAttrPtr attr = xml->properties; attr; attr = attr->next)
        text += L" " + NodeXml(reinterpret_cast<TXMLNode>(attr));
    return text;
  }
  if (column != FValueColumn) return {};
  if (xml->type == XML_COMMENT_NODE) return {};
  if (xml->type != XML_TEXT_NODE && xml->type != XML_CDATA_SECTION_NODE && !xml->children) return {};
  // Worked out from the XML and not taken from the stored Kind, so a kind chosen by a handler does
  // not change the text shown.
  const int kind = KindOf(xml);
  if (kind == 3 || kind == 4 || kind == 5) return Platform::Trim(NodeTextContent(xml));
  // For mixed content only the element's own text is joined: "one", a child element and "two" give
  // "one two", while the child's text is left to its own row. Blank pieces are skipped so no stray
  // spaces appear.
  if (HasElementChild(xml)) {
    std::wstring joined;
    for (xmlNodePtr child = xml->children; child; child = child->next) {
      if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE) continue;
      const std::wstring part = Platform::Trim(NodeTextContent(child));
      if (part.empty()) continue;
      if (!joined.empty()) joined += L" ";
      joined += part;
    }
    return joined;
  }
  // Reached for example by a top element that holds only text, since its kind is 1 and not 5.
  return Platform::Trim(NodeTextContent(xml));
}

QColor TXMLTree::NodeBackColor(PVirtualNode node) const {
  const QPalette palette = QApplication::palette();
  const int kind = NodeKind(node);
  QColor color;
  switch (kind) {
    case 0: color = palette.color(QPalette::Disabled, QPalette::Text); break;
    case 1: color = palette.color(QPalette::Base); break;
    // Comments on the button face: in the button-text colour their text could not be read.
    case 2: color = palette.color(QPalette::Button); break;
    case 3: color = palette.color(QPalette::Active, QPalette::Highlight); break;
    case 4: color = palette.color(QPalette::Inactive, QPalette::Highlight).lighter(160); break;
    case 5: color = palette.color(QPalette::Active, QPalette::Highlight); break;
    case 6: color = palette.color(QPalette::Base); break;
    default: color = palette.color(QPalette::Base); break;
  }
  PVirtualNode parent = node && node->Parent != RootNode() ? node->Parent : nullptr;
  auto* self = const_cast<TXMLTree*>(this);
  // The palette colour is a default that a handler may replace. OnGetBackColorSimple wins if both
  // are set, and a top-level node passes null as parent so the hidden root stays out of sight.
  if (OnGetBackColorSimple)
    OnGetBackColorSimple(self, parent, kind, color);
  else if (OnGetBackColor)
    OnGetBackColor(self, parent, XmlNode(node), kind, color);
  return color;
}

QVariant TXMLTree::DoGetNodeData(PVirtualNode node, int column, int role) const {
  switch (role) {
    case Qt::BackgroundRole: {
      const QColor color = NodeBackColor(node);
      // Outside gmBands a plain base colour is reported as no colour, which leaves the row's
      // background to the view.
      if (FGridMode == gmBands || color != palette().color(QPalette::Base)) return color;
      return {};
    }
    case Qt::FontRole:
      if (NodeKind(node) == 2) {
        QFont font = this->font();
        font.setItalic(true);
        return font;
      }
      return {};
    case Qt::ToolTipRole:
      if (column <= 0) return QString::fromStdWString(NodePath(node));
      return {};
    default: return {};
  }
}

void TXMLTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  if (FGridMode == gmBands) {
    // Each level of the indentation in the colour of that level's node.
    std::vector<PVirtualNode> chain;
    for (PVirtualNode node = NodeFromIndex(index); node && node != RootNode(); node = node->Parent)
      chain.push_back(node);
    // The chain was gathered from the node upwards, while the strips are painted from the
    // outermost level inwards. At the third level, with an indentation of 20 and left at 0, they
    // start at 0, 20 and 40.
    std::reverse(chain.begin(), chain.end());
    const int step = indentation();
    int left = rect.left();
    for (PVirtualNode level : chain) {
      painter->fillRect(QRect(left, rect.top(), step, rect.height()), NodeBackColor(level));
      left += step;
    }
  }
  // Drawn after the strips, or they would cover the branch lines and expanders.
  TVTFilterableStringTree::drawBranches(painter, rect, index);
}

void TXMLTree::DoExpandedChanged(PVirtualNode node, bool) {
  // The main column lists the attributes of collapsed nodes only.
  InvalidateNode(node);
}

// --- editing ---

bool TXMLTree::DoCanEdit(PVirtualNode node, int column) const {
  // Comments are edited in the main column, where their text is shown. Text, attributes and leaf
  // elements are edited in the value column; an element with element children is not, since
  // DoNewText would replace them all.
  const int kind = NodeKind(node);
  if (column <= 0) return kind == 2;
  return column == FValueColumn && (kind == 3 || kind == 4 || kind == 5);
}

void TXMLTree::DoNewText(PVirtualNode node, int column, const std::wstring& text) {
  TXMLNode xml = XmlNode(node);
  // Unchanged text returns early, so closing an editor without a change does not rebuild the
  // children.
  if (!xml || text == Text(node, column)) return;
  const std::string bytes = Platform::ToUtf8(text);
  switch (xml->type) {
    case XML_ATTRIBUTE_NODE: {
      auto* attr = reinterpret_cast<xmlAttrPtr>(xml);
      // xmlSetNsProp finds the existing attribute by name and namespace and replaces its value in
      // place, so the pointer held by the tree node stays valid.
      if (attr->parent) xmlSetNsProp(attr->parent, attr->ns, attr->name, Chars(bytes));
      break;
    }
    case XML_ELEMENT_NODE: {
      // The element's children give way to the one text.
      while (xmlNodePtr child = xml->children) {
        // xmlFreeNode does not detach a node, so without unlinking first the element would keep a
        // pointer to freed memory.
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      }
      // xmlNodeAddContent takes the text literally. On an element xmlNodeSetContent would read
      // entity references in it, so a typed ampersand could be misread.
      if (!bytes.empty()) xmlNodeAddContent(xml, Chars(bytes));
      break;
    }
    default: xmlNodeSetContent(xml, Chars(bytes)); break;
  }
  // Emptied nodes keep no empty text child, so DoGetText sees no children and shows nothing.
  // Comments hold their text directly and need no such step.
  if (xml->type != XML_COMMENT_NODE && text.empty()) {
    while (xmlNodePtr child = xml->children) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    }
  }
  // Tree nodes below may point at the freed children: the node's children are made anew.
  RebuildChildren(node);
  viewport()->update();
}

// --- paths and look-up ---

std::wstring TXMLTree::GetXmlPath(TXMLNode xmlNode) const {
  // Climbs from the node to the document, so the segments come out innermost first and are joined
  // in reverse. The second item below root/list gives root/list/item[1]. A node that is neither
  // element nor attribute gives an empty path.
  std::vector<std::wstring> segments;
  TXMLNode node = xmlNode;
  if (node && node->type == XML_ATTRIBUTE_NODE) {
    segments.push_back(L"@" + NodeName(node));
    node = node->parent;
  }
  for (; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
    const std::wstring name = NodeName(node);
    int before = 0;
    for (xmlNodePtr sibling = node->prev; sibling; sibling = sibling->prev)
      if (sibling->type == XML_ELEMENT_NODE && NodeName(sibling) == name) ++before;
    segments.push_back(before > 0 ? name + L"[" + std::to_wstring(before) + L"]" : name);
  }
  std::wstring path;
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
    if (!path.empty()) path += L"/";
    path += *it;
  }
  return path;
}

// Evaluates query as XPath and returns the tree node for the first hit, or null. DoInit creates
// missing children on the way without opening them, and DoExpand also opens each ancestor. With
// neither, only branches that are already open are searched.
PVirtualNode TXMLTree::FindNode(const std::wstring& query, bool DoInit, bool DoExpand) {
  if (!FXmlDoc || query.empty()) return nullptr;
  std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(
      xmlXPathNewContext(FXmlDoc.get()), xmlXPathFreeContext);
  if (!context) return nullptr;
  context->error = NoXPathError;
  // XPath fails on a prefix it does not know, so the prefixes in FXmlNamespaces are registered
  // before the query is evaluated.
  for (const std::wstring& prefix : FXmlNamespaces)
    xmlXPathRegisterNs(context.get(), Chars(Platform::ToUtf8(Platform::Trim(prefix))),
                       reinterpret_cast<const xmlChar*>("dummy"));
  std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> found(
      xmlXPathEvalExpression(Chars(Platform::ToUtf8(query)), context.get()), xmlXPathFreeObject);
  if (!found || found->type != XPATH_NODESET || !found->nodesetval ||
      found->nodesetval->nodeNr == 0)
    return nullptr;
  std::vector<std::wstring> segments =
      Platform::SplitDelimitedText(GetXmlPath(found->nodesetval->nodeTab[0]), L'/', false);
  if (FHideDocumentElement && !segments.empty()) segments.erase(segments.begin());
  if (segments.empty()) return nullptr;
  // From here on the loop is left by break and not by return, so the matching EndUpdate is
  // reached.
  if (DoExpand) BeginUpdate();
  PVirtualNode parent = RootNode();
  PVirtualNode result = nullptr;
  std::wstring path;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // Grows the path a level at a time, a and then a/b, and compares it with the full paths kept
    // on the tree nodes.
    path += (i ? L"/" : L"") + segments[i];
    PVirtualNode match = nullptr;
    for (auto& child : parent->Children)
      if (NodePath(child.get()) == path) match = child.get();
    if (!match) break;
    // The node looked for is returned as it is; only its ancestors are initialised or expanded.
    if (i + 1 == segments.size()) {
      result = match;
      break;
    }
    if (!match->Initialized) {
      if (!DoInit && !DoExpand) break;
      InitNode(match);
    }
    if (!IsExpanded(match)) {
      if (DoExpand)
        SetExpanded(match, true);
      else if (!DoInit)
        break;
    }
    parent = match;
  }
  if (DoExpand) EndUpdate();
  return result;
}

std::wstring TXMLTree::GetXmlStr(TXMLNode xmlNode) const {
  return RemoveDummyDeclarations(NodeXml(xmlNode), FXmlNamespaces);
}

std::wstring TXMLTree::NodeXmlText(PVirtualNode node) const { return GetXmlStr(XmlNode(node)); }

// --- expanded state ---

void TXMLTree::ExpandedStateClear() {
  FExpandedState.Paths.clear();
  FExpandedState.InUse = false;
  FExpandedState.TopPath.clear();
  FExpandedState.FocPath.clear();
  FExpandedState.TopFound = nullptr;
  FExpandedState.FocFound = nullptr;
}

// Records the collapsed nodes and not the open ones, so a node that is new after a rebuild comes
// up expanded. The top and focused rows are kept by path too, because their pointers do not
// outlive the rebuild.
void TXMLTree::ExpandedStateSave() {
  ExpandedStateClear();
  if (!FXmlDoc) return;
  FExpandedState.InUse = true;
  FExpandedState.TopPath = NodePath(TopNode());
  FExpandedState.FocPath = NodePath(FocusedNode());
  std::vector<PVirtualNode> pending{RootNode()};
  while (!pending.empty()) {
    PVirtualNode node = pending.back();
    pending.pop_back();
    for (auto& child : node->Children) {
      PVirtualNode current = child.get();
      const bool hasChildren = !current->Children.empty() || current->MayHaveChildren;
      if (IsVisibleNode(current) && hasChildren && !IsExpanded(current))
        FExpandedState.Paths.push_back(NodePath(current));
      pending.push_back(current);
    }
  }
  // RestoreExpanded looks paths up with binary_search, which needs them sorted.
  std::sort(FExpandedState.Paths.begin(), FExpandedState.Paths.end());
}

void TXMLTree::RestoreExpanded(PVirtualNode node) {
  InitNode(node);
  for (auto& child : node->Children) {
    PVirtualNode current = child.get();
    const std::wstring& path = NodePath(current);
    if (!FExpandedState.TopPath.empty() && path == FExpandedState.TopPath)
      FExpandedState.TopFound = current;
    if (!FExpandedState.FocPath.empty() && path == FExpandedState.FocPath)
      FExpandedState.FocFound = current;
    // The children must exist before the next line can tell a leaf from a node to open or close.
    InitNode(current);
    if (current->Children.empty()) continue;
    if (std::binary_search(FExpandedState.Paths.begin(), FExpandedState.Paths.end(), path)) {
      // Does not descend into a collapsed node, so its deeper levels stay uninitialised. A focused
      // or top row inside it is not looked for either.
      SetExpanded(current, false);
      continue;
    }
    SetExpanded(current, true);
    RestoreExpanded(current);
  }
}

void TXMLTree::ExpandedStateRestore() {
  if (!FExpandedState.InUse) return;
  RestoreExpanded(RootNode());
  // Copied out first, because ExpandedStateClear resets both pointers.
  PVirtualNode top = FExpandedState.TopFound;
  PVirtualNode focused = FExpandedState.FocFound;
  ExpandedStateClear();
  // The view lays the expanded rows out before it can scroll to one of them.
  executeDelayedItemsLayout();
  if (top) SetTopNode(top);
  if (focused) {
    SetFocusedNode(focused);
    SetSelected(focused, true);
  }
}

void TXMLTree::RefreshNode(PVirtualNode node, bool Parent) {
  ExpandedStateSave();
  // Must follow the save, which needs the focused node's path, and precede the rebuild, which may
  // delete that node.
  SetFocusedNode(nullptr);
  if (Parent && node && node->Parent && node->Parent != RootNode()) node = node->Parent;
  BeginUpdate();
  RebuildChildren(node);
  EndUpdate();
  // Does nothing after a rebuild of the whole tree: SetXmlDoc has by then restored and cleared the
  // state, so InUse is false.
  ExpandedStateRestore();
}

// --- new nodes ---

bool TXMLTree::AskNodeName(const std::wstring& caption, const std::wstring& prompt,
                           std::wstring& name) {
  bool ok = false;
  const QString answer = QInputDialog::getText(this, QString::fromStdWString(caption),
                                               QString::fromStdWString(prompt), QLineEdit::Normal,
                                               QString::fromStdWString(name), &ok);
  if (ok) name = answer.toStdWString();
  return ok;
}

// Creates a node of kind newNodeType inside xmlNode, or ahead of it with Before, and refreshes the
// tree. False means nothing was added: no target or document, a cancelled or refused name, an
// unsupported kind or a failed insertion.
bool TXMLTree::NewNode(PVirtualNode node, int newNodeType, TXMLNode xmlNode, bool AddBreak,
                       bool Before, const std::wstring& value, std::wstring name) {
  if (!xmlNode) xmlNode = XmlNode(node);
  if (!xmlNode || !FXmlDoc) return false;
  // Kind 6 is an element that already has element children. A new one starts without any, so it is
  // created as 5.
  if (newNodeType == 6) newNodeType = 5;
  // An attribute has no place among the siblings, so neither the position nor a line break
  // applies.
  if (newNodeType == 4) {
    Before = false;
    AddBreak = false;
  }
  if ((newNodeType == 4 || newNodeType == 5) && name.empty()) {
    const std::wstring word = newNodeType == 4 ? L"Attribute" : L"Element";
    if (!AskNodeName(L"Create new " + word, L"Please enter the name for this " + word + L":", name))
      return false;
    if (name.empty()) return false;
  }
  const std::string nameBytes = Platform::ToUtf8(name);
  // A name the document could not be read back with is refused.
  if ((newNodeType == 4 || newNodeType == 5) && xmlValidateQName(Chars(nameBytes), 0) != 0)
    return false;
  const std::string valueBytes = Platform::ToUtf8(value);
  xmlDocPtr doc = FXmlDoc.get();
  xmlNodePtr created = nullptr;
  switch (newNodeType) {
    case 2: created = xmlNewDocComment(doc, Chars(valueBytes)); break;
    case 3: created = xmlNewDocText(doc, Chars(valueBytes)); break;
    case 4:
      if (xmlNode->type != XML_ELEMENT_NODE) return false;
      // An attribute of the same name has its value replaced. created stays null, so the placing
      // below is skipped.
      xmlSetProp(xmlNode, Chars(nameBytes), Chars(valueBytes));
      break;
    case 5:
      created = xmlNewDocNode(doc, nullptr, Chars(nameBytes), nullptr);
      if (created && !valueBytes.empty()) xmlNodeAddContent(created, Chars(valueBytes));
      break;
    default: return false;
  }
  if (created) {
    // libxml2 may merge a new text node into a neighbouring one and free it, so from here only
    // placed may be used, not created.
    xmlNodePtr placed = Before ? xmlAddPrevSibling(xmlNode, created) : xmlAddChild(xmlNode, created);
    if (!placed) {
      // Until it is linked in, the new node belongs to this method and not to the document, so a
      // failed insertion has to free it.
      xmlFreeNode(created);
      return false;
    }
    if (AddBreak) {
      xmlNodePtr lineBreak = xmlNewDocText(doc, reinterpret_cast<const xmlChar*>("\r\n"));
      if (!xmlAddNextSibling(placed, lineBreak)) xmlFreeNode(lineBreak);
    }
  }
  // Expanded before RefreshNode saves the state, so the node is not recorded as collapsed and the
  // new child is in view afterwards.
  if (!Before) SetExpanded(node, true);
  RefreshNode(node, true);
  return true;
}

}  // namespace VTControls

/*
 * Imports a data set from a master XML file and the files it includes. Import loads the documents
 * first, then ImportNode walks them recursively and looks up each element's name in a table of
 * rows, where the class of the current object decides which handler runs. The object a handler
 * creates can become the current object for the element's children, and an include carries the
 * current object into another file. One state value is passed by reference through the whole walk,
 * and the first value other than hisOk stops it. The element table and the nesting counter are
 * shared by all importers, while the include chain and the node count belong to one. After the
 * walk, AfterParsing completes the parts and builds the namespaces.
 */
#include "HWDB/XMLParser/Store/XMLImport.h"

#include <libxml/tree.h>

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <map>
#include <ostream>
#include <string_view>

#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Store/HWChangeMessage.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/HWStringList.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "HWDB/XMLParser/Store/XMLClass.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/PropertyDescription.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

// ImportUnknown searches this text as a whole for the upper-cased element name, so entries have to
// be in upper case and the separators have no meaning.
const wchar_t* const kIgnoredElementNames =
    L"XML, #DOCUMENT, CONSTANTS, PARTLIST, WIZARDS, RELATIONS, REQUIRES, PROVIDES, DEFINES, "
    L"CONFLICTS, DRAWING "
    L"SUBPARTS, OPERATIONMODE, COMPONENT, DEFAULTS, OPTION, LOGICS, COMPONENTS, VIEWASSISTANTS, "
    L"VIEWTEMPLATES, "
    L"HARDWARE";

// The number of ImportNode calls now open. ImportInclude makes the name and number of its
// temporary property group from it, so an include inside another one gets a group of its own.
std::uint32_t importNestingCounter = 0;

auto& Log() { return Qrbinfo_ns::InfoFormatter(); }

THWInfoDBImpl* Database() { return dynamic_cast<THWInfoDBImpl*>(GetHWInfoDB()); }

// The node goes along so that the message can be tied to its place in the XML. Without a database
// the message is dropped.
void Report(const std::wstring& text, xmlNode* node) {
  if (IHWInfoDB* db = GetHWInfoDB()) db->AddMessage(text, node);
}

std::wstring FromXml(const xmlChar* text) {
  return text ? Platform::FromUtf8(reinterpret_cast<const char*>(text)) : std::wstring();
}

// The attribute of that name, compared upper-cased; null when missing.
xmlAttr* FindAttribute(xmlNode* node, const std::wstring& name) {
  if (!node || node->type != XML_ELEMENT_NODE) return nullptr;
  const std::wstring wanted = Platform::ToUpper(name);
  // The first match in document order wins, so of two attributes that differ only in case the
  // earlier one is read.
  for (xmlAttr* attr = node->properties; attr; attr = attr->next)
    if (Platform::ToUpper(FromXml(attr->name)) == wanted) return attr;
  return nullptr;
}

std::wstring AttributeValue(xmlAttr* attr) {
  // xmlNodeGetContent returns a copy that the caller owns, so it is converted first and then
  // freed. The cast works because libxml2 gives attributes and nodes the same leading fields.
  xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr));
  std::wstring text = FromXml(value);
  xmlFree(value);
  return text;
}

Bo_ns::IQRBClass* ContextOf(IHWInfo* object) { return object ? object->GetInfoObject() : nullptr; }

IHWDefines* DefinesOf(IHWInfo* object) {
  IHWInfoRoot* root = object ? object->GetDSRoot() : nullptr;
  return root ? root->GetDefines() : nullptr;
}

// A plain decimal integer: an optional sign and digits only.
bool IsPlainDecimal(const std::wstring& text, std::int32_t& value) {
  const std::wstring t = Platform::Trim(text);
  std::size_t i = (!t.empty() && (t[0] == L'-' || t[0] == L'+')) ? 1 : 0;
  // An empty text and a lone sign both stop here: for "-" the digits would start at 1, which is
  // also the size.
  if (i >= t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k)
    if (t[k] < L'0' || t[k] > L'9') return false;
  std::int32_t number = 0;
  // One number is refused although it consists of digits. On any refusal value stays as it was,
  // and the caller goes on to the expression evaluator.
  if (!Platform::TextToInt32(t, number) || static_cast<std::uint32_t>(number) == 0xABE5DEADu)
    return false;
  value = number;
  return true;
}

// The element's place in its document: the names of its ancestors and its own, from the top.
std::wstring NodePath(xmlNode* node) {
  std::wstring path;
  // The walk goes upwards and puts each name in front, so C inside B inside A gives "/A/B/C". It
  // ends at the document node, which is not an element.
  for (xmlNode* n = node; n && n->type == XML_ELEMENT_NODE; n = n->parent)
    path = L"/" + FromXml(n->name) + path;
  return path;
}

std::wstring NodeXMLText(xmlNode* node) {
  if (!node) return std::wstring();
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return std::wstring();
  // A document is written as its top-level children one after another, since xmlNodeDump appends
  // to the buffer.
  if (node->type == XML_DOCUMENT_NODE) {
    for (xmlNode* child = node->children; child; child = child->next)
      xmlNodeDump(buffer, node->doc, child, 0, 0);
  } else {
    xmlNodeDump(buffer, node->doc, node, 0, 0);
  }
  // The content still belongs to the buffer, so it has to be copied before the buffer is freed.
  std::wstring text = FromXml(xmlBufferContent(buffer));
  xmlBufferFree(buffer);
  return text;
}

// An include's name as the chain of open includes compares it.
std::wstring IncludeKey(const std::wstring& fileName) {
  std::wstring key = Platform::ToUpper(fileName);
  // The slashes are unified before the leading "./" is removed, so both spellings of it are
  // caught: ".\sub\a.xml" ends as "SUB/A.XML".
  std::replace(key.begin(), key.end(), L'\\', L'/');
  while (key.rfind(L"./", 0) == 0) key.erase(0, 2);
  return key;
}

// The moment of the import as a DOS file date and time; a fixed moment is taken in UTC, so
// that the same sources give the same data set wherever they are imported.
std::uint32_t DosNow() {
  // A fixed time of 0 means that none is set, and the clock is read.
  const std::uint32_t fixed = GetHWDBFixedTime();
  const std::time_t now = fixed ? static_cast<std::time_t>(fixed) : std::time(nullptr);
  std::tm local{};
  if (fixed) gmtime_r(&now, &local);
  else localtime_r(&now, &local);
  // The year is stored from 1980 in seven bits; tm_year counts from 1900 and tm_mon from 0, hence
  // the two corrections.
  const std::uint32_t date = static_cast<std::uint32_t>(((local.tm_year - 80) & 0x7F) << 9 |
                                                        (local.tm_mon + 1) << 5 | local.tm_mday);
  // Seconds are halved to fit five bits, so the time is exact to two seconds: 13:45:30 gives
  // 13<<11 | 45<<5 | 15, which is 0x6DAF.
  const std::uint32_t time =
      static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | (local.tm_sec / 2));
  return date << 16 | time;
}

// ---- the element handlers of the store

TXMLElementAction OnInfo(TXMLImport& import, xmlNode* element, IHWInfo*) {
  TXMLElementAction action;
  const std::int32_t version = GetXMLAttributeInt(&import, element, L"Version", HWI_UNDEFINED, L"");
  // Without a version the data set would carry the undefined marker as the newest version.
  if (version == HWI_UNDEFINED || version == 0) {
    Report(L"<INFO> requires a 'Version' attribute", element);
    action.state = hisVersionInfoRequired;
    return action;
  }
  THWInfoRootInfo info;
  info.Version = static_cast<std::uint32_t>(version);
  info.Timestamp = DosNow();
  info.DataSource = HWDB_SOURCE_XML;
  info.Comment = GetXMLElementText(element);
  IHWInfoDB* db = GetHWInfoDB();
  auto* root = dynamic_cast<THWInfoRoot*>(import.GetDataSetRoot());
  if (!db || !root) {
    action.state = hisInvalidSetPointer;
    return action;
  }
  // A version that is already stored ends the import before the root is given any info. ImportNode
  // passes this state up without reporting it as an error.
  if (db->DataSetExists(info.Version, &info.Version)) {
    action.state = hisAlreadyImported;
    return action;
  }
  // ImportNode refuses nodes below a current object while the root's version is 0, so the INFO
  // element has to come before elements that have child elements of their own.
  root->SetRootInfo(info);
  db->SelectDataSet(info.Version);
  return action;
}

TXMLElementAction OnStringList(TXMLImport&, xmlNode* element, IHWInfo*) {
  THWInfoDBImpl* db = Database();
  return XMLElementInto(db ? db->AddStringList(element) : nullptr);
}

TXMLElementAction OnString(TXMLImport&, xmlNode* element, IHWInfo* current) {
  // The cast is not checked here. The table row's XMLCurrentIs test has already made sure of the
  // class, so this handler may be entered only in rows with that test.
  dynamic_cast<THWStringList*>(current)->AddString(element);
  return TXMLElementAction();
}

TXMLElementAction OnDefine(TXMLImport& import, xmlNode* element, IHWInfo*) {
  auto* root = dynamic_cast<THWInfoRoot*>(import.GetDataSetRoot());
  return XMLElementInto(root ? root->AddDefine(element) : nullptr);
}

TXMLElementAction OnRelation(TXMLImport& import, xmlNode* element, IHWInfo*) {
  // No new current object is named, so any child elements are read against the object that was
  // current before.
  if (auto* root = dynamic_cast<THWInfoRoot*>(import.GetDataSetRoot())) root->AddRelation(element);
  return TXMLElementAction();
}

TXMLElementAction OnMessage(TXMLImport& import, xmlNode* element, IHWInfo*) {
  if (auto* root = dynamic_cast<THWInfoRoot*>(import.GetDataSetRoot()))
    root->AddChangeMessage(element);
  return TXMLElementAction();
}

TXMLElementAction OnXMLClass(TXMLImport& import, xmlNode* element, IHWInfo*) {
  auto* root = dynamic_cast<THWInfoRoot*>(import.GetDataSetRoot());
  return XMLElementInto(root ? root->AddXMLClass(element) : nullptr);
}

TXMLElementAction OnSubBlock(TXMLImport&, xmlNode* element, IHWInfo* current) {
  // This relies on the row's TXMLClass test, as OnGUIFrame does; OnXMLProperty relies in the same
  // way on the test for TXMLPropertyGroup.
  return XMLElementInto(dynamic_cast<TXMLClass*>(current)->AddPropertyGroup(element));
}

TXMLElementAction OnXMLProperty(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return XMLElementInto(dynamic_cast<TXMLPropertyGroup*>(current)->AddProperty(element));
}

TXMLElementAction OnGUIFrame(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return XMLElementInto(dynamic_cast<TXMLClass*>(current)->AddGUIFrame(element));
}

TXMLElementAction OnEditor(TXMLImport&, xmlNode* element, IHWInfo* current) {
  auto* enclosing = dynamic_cast<TXMLGUIControlDef*>(current);
  auto* frame = dynamic_cast<TXMLGUIFrameDef*>(current);
  // Nested controls sit in the frame's one list and not inside each other, so two steps up from
  // any control lead to the frame, however deep the EDITOR elements are nested.
  if (enclosing) {
    // control, its list, the frame
    Bo_ns::IBlockObject* list = enclosing->GetParent();
    frame = dynamic_cast<TXMLGUIFrameDef*>(list ? list->GetParent() : nullptr);
  }
  if (!frame) return XMLElementRefused(L"<EDITOR> is only valid in <XMLCLASS> or <EDITOR>");
  return XMLElementInto(frame->AddControl(element, enclosing));
}

TXMLElementAction OnConfigAction(TXMLImport& import, xmlNode* element, IHWInfo*) {
  if (auto* root = dynamic_cast<THWInfoRoot*>(import.GetDataSetRoot()))
    root->AddConfigControlAction(element);
  return TXMLElementAction();
}

constexpr const wchar_t* kTop = L"(top level)";
constexpr const wchar_t* kElsewhere = L"(elsewhere)";

// Names have to be upper case, because they become table keys unchanged while every lookup
// upper-cases its name. Within a name the rows are tried from top to bottom, so the row without a
// test has to come last. A row without a handler refuses the element, and its last text is then
// the message that is reported.
const TXMLElementRow kStoreElements[] = {
    {L"INFO", kTop, &XMLAtTopLevel, &OnInfo, L"the data set's version and comment"},
    {L"STRINGLIST", L"(any)", nullptr, &OnStringList, L"THWInfoDBImpl::AddStringList"},
    {L"STRING", L"THWStringList", &XMLCurrentIs<THWStringList>, &OnString,
     L"THWStringList::AddString"},
    {L"STRING", kElsewhere, nullptr, nullptr, L"<STRING> is only valid in <STRINGLIST>"},
    {L"DEFINE", kTop, &XMLAtTopLevel, &OnDefine, L"THWInfoRoot::AddDefine"},
    {L"RELATION", kTop, &XMLAtTopLevel, &OnRelation, L"THWInfoRoot::AddRelation"},
    {L"RELATION", kElsewhere, nullptr, nullptr,
     L"<RELATION> is only valid in part definition, view or XMLClass"},
    {L"MESSAGE", kTop, &XMLAtTopLevel, &OnMessage, L"THWInfoRoot::AddChangeMessage"},
    {L"MESSAGE", kElsewhere, nullptr, nullptr,
     L"<MESSAGE> is only valid in <DATASET>, <PARTINFO> or <FCTBLOCK>"},
    {L"XMLCLASS", kTop, &XMLAtTopLevel, &OnXMLClass, L"THWInfoRoot::AddXMLClass"},
    {L"XMLCLASS", kElsewhere, nullptr, nullptr, L"<XMLClass> is only valid in <ROOT>"},
    {L"SUBBLOCK", L"TXMLClass", &XMLCurrentIs<TXMLClass>, &OnSubBlock,
     L"TXMLClass::AddPropertyGroup"},
    {L"SUBBLOCK", kElsewhere, nullptr, nullptr, L"<SUBBLOCK> is only valid in <XMLCLASS>"},
    {L"PROPERTY", L"TXMLPropertyGroup", &XMLCurrentIs<TXMLPropertyGroup>, &OnXMLProperty,
     L"TXMLPropertyGroup::AddProperty"},
    {L"PROPERTY", kElsewhere, nullptr, nullptr,
     L"<PROPERTY> is only valid in part definition or XMLClass"},
    {L"GUIFRAME", L"TXMLClass", &XMLCurrentIs<TXMLClass>, &OnGUIFrame, L"TXMLClass::AddGUIFrame"},
    {L"GUIFRAME", kElsewhere, nullptr, nullptr, L"<GUIFRAME> is only valid in XMLClass"},
    {L"EDITOR", L"TXMLGUIFrameDef", &XMLCurrentIs<TXMLGUIFrameDef>, &OnEditor,
     L"TXMLGUIFrameDef::AddControl"},
    {L"EDITOR", L"TXMLGUIControlDef", &XMLCurrentIs<TXMLGUIControlDef>, &OnEditor,
     L"TXMLGUIFrameDef::AddControl of the control's frame"},
    {L"EDITOR", kElsewhere, nullptr, nullptr, L"<EDITOR> is only valid in <XMLCLASS> or <EDITOR>"},
    {L"CONFIGACTION", kTop, &XMLAtTopLevel, &OnConfigAction,
     L"THWInfoRoot::AddConfigControlAction"},
    {L"CONFIGACTION", kElsewhere, nullptr, nullptr,
     L"<CONFIGACTION> is only valid at the top level"},
};

// The rows of each element name in the order they are tried: rows of a class first, in the
// order they were added, and the one row without a test last.
std::map<std::wstring, std::vector<TXMLElementRow>>& ElementTable() {
  // The table is filled from kStoreElements at first use. Rows registered later stay for every
  // importer that follows, until they are replaced or unregistered.
  static std::map<std::wstring, std::vector<TXMLElementRow>> table = [] {
    std::map<std::wstring, std::vector<TXMLElementRow>> rows;
    for (const TXMLElementRow& row : kStoreElements) rows[row.element].push_back(row);
    return rows;
  }();
  return table;
}

}  // namespace

// ---- attribute readers

std::wstring GetXMLElementText(xmlNode* node) {
  if (!node) return std::wstring();
  // The content includes the text of nested elements: x followed by a child element holding y
  // gives "xy".
  xmlChar* content = xmlNodeGetContent(node);
  std::wstring text = FromXml(content);
  xmlFree(content);
  return text;
}

std::wstring GetXMLNodeText(xmlNode* node) { return NodeXMLText(node); }

std::wstring GetXMLNodeName(xmlNode* node) {
  if (!node) return std::wstring();
  // The name begins with a character no element name can have, so it cannot be mistaken for one.
  // ImportNode finds no handler for it and goes straight on to the document's children.
  if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE) return L"#DOCUMENT";
  return Platform::ToUpper(FromXml(node->name));
}

// The default is for a missing attribute only; an empty one goes on to the evaluator. The text is
// expanded in the context of object first, then checked for the two markers, then taken as a plain
// number if a namespace is given, and otherwise evaluated as an expression.
std::int32_t GetXMLAttributeInt(IHWInfo* object, xmlNode* node, const std::wstring& name,
                                std::int32_t defaultValue, const std::wstring& nameSpace) {
  xmlAttr* attr = FindAttribute(node, name);
  if (!attr) return defaultValue;
  const std::wstring text =
      TStringParser::ExpandString(ContextOf(object), AttributeValue(attr), L"", 0);
  // The markers are compared after expansion, so a variable set by an include can supply them as
  // well.
  if (text == L"*") return HWI_ANY_VALUE;
  if (text == L"/") return HWI_UNDEFINED;
  std::int32_t number = 0;
  // With a namespace, a number is taken as it stands and not looked up by name. One that the
  // namespace does not hold brings a warning but is still returned.
  if (!nameSpace.empty() && IsPlainDecimal(text, number)) {
    IHWDefines* defines = DefinesOf(object);
    if (defines && !defines->IsValueInNamespace(nameSpace, static_cast<std::uint32_t>(number)))
      Report(
          Platform::FormatW(L"WARNING: Value not in namespace: %s.%d\n", nameSpace.c_str(), number),
          node);
    return number;
  }
  return TStringParser::Evaluate(ContextOf(object), text, Platform::ToUpper(nameSpace), 0);
}

// Replaces the contents of values and returns their number, which is 0 for a missing or empty
// attribute. The whole text is expanded before it is cut, so one variable can supply several
// entries.
std::uint32_t GetXMLAttributeIntList(IHWInfo* object, xmlNode* node, const std::wstring& name,
                                     std::vector<std::int32_t>& values,
                                     const std::wstring& delimiter, const std::wstring& nameSpace) {
  values.clear();
  xmlAttr* attr = FindAttribute(node, name);
  if (!attr) return 0;
  std::wstring text = TStringParser::ExpandString(ContextOf(object), AttributeValue(attr), L"", 0);
  const std::wstring ns = Platform::ToUpper(nameSpace);
  while (!text.empty()) {
    // An empty delimiter makes the whole text one value. With "," the text "1,,3" gives three
    // pieces, the middle one empty, while "1,2," gives two, because nothing is left after the last
    // comma.
    const std::size_t at = delimiter.empty() ? std::wstring::npos : text.find(delimiter);
    const std::wstring piece = at == std::wstring::npos ? text : text.substr(0, at);
    values.push_back(TStringParser::Evaluate(ContextOf(object), piece, ns, 0));
    // The last piece is not erased from text, so without this exit the loop would go on evaluating
    // it forever.
    if (at == std::wstring::npos) break;
    text.erase(0, at + delimiter.size());
  }
  return static_cast<std::uint32_t>(values.size());
}

// With a namespace the result is a qualified name: "CPU" in "PartType" becomes "PartType.CPU". A
// missing attribute gives an empty text without that prefix, so callers can still tell it apart.
std::wstring GetXMLAttributeText(IHWInfo* object, xmlNode* node, const std::wstring& name,
                                 const std::wstring& nameSpace, std::uint32_t flags) {
  xmlAttr* attr = FindAttribute(node, name);
  if (!attr) return std::wstring();
  std::wstring text =
      TStringParser::ExpandString(ContextOf(object), AttributeValue(attr), L"", flags);
  if (!nameSpace.empty()) {
    text = nameSpace + L"." + StripDollars(text);
    IHWDefines* defines = DefinesOf(object);
    // An unknown name is only reported; the caller gets the text all the same.
    if (defines && !defines->Exists(text))
      Report(Platform::FormatW(L"Warning: Attribute '%s' Unknown element referenced:  \"%s\" ",
                               name.c_str(), text.c_str()),
             node);
  }
  return text;
}

// ---- the documents

Bo_ns::TQRBXMLImportDocumentBase* TXMLImport::TXMLImportDocumentHWDB::CreateDocument(
    const std::wstring& fileName) {
  auto* document = new TXMLImportDocumentHWDB();
  // When the registration is refused, the new document is still owned here and has to be deleted.
  // The caller then gets the one found under that name.
  if (!RegisterDocument(fileName, document)) {
    delete document;
    return FindDocument(fileName);
  }
  return document;
}

std::uint32_t TXMLImport::TXMLImportDocumentHWDB::GetPartCount() {
  // Before the document is loaded the flag stays unset, so a later call can still count. Once
  // counted, the numbers are kept and not brought up to date.
  if (partsCounted_ || GetState() != Bo_ns::XID_STATE_LOADED) return partCount_;
  partsCounted_ = true;
  // The stack holds the first node of each sibling list still to be visited. Using it in place of
  // recursion keeps deeply nested documents from using up the call stack.
  std::vector<xmlNode*> stack;
  if (xmlNode* element = GetDocumentElement()) stack.push_back(element);
  while (!stack.empty()) {
    xmlNode* node = stack.back();
    stack.pop_back();
    for (; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      ++elementCount_;
      if (xmlStrEqual(node->name, BAD_CAST "part")) ++partCount_;
      if (node->children) stack.push_back(node->children);
    }
  }
  return partCount_;
}

std::uint32_t TXMLImport::TXMLImportDocumentHWDB::GetElementCount() {
  // Called for its side effect: both numbers come from the same pass, and the part count itself is
  // not needed here.
  GetPartCount();
  return elementCount_;
}

// ---- the importer

TXMLImport::TXMLImport(IHWInfoRoot* root, const std::filesystem::path& folder)
    : THWInfo(nullptr, 0), root_(root), master_(std::make_unique<TXMLImportDocumentHWDB>()) {
  Qrbinfo_ns::TQRBFI trace(L"TXMLImport::TXMLImport");
  folder_ = folder.wstring();
  // An empty folder stays empty and so means the current directory; with a slash added it would
  // become the root of the file system.
  if (!folder_.empty() && folder_.back() != L'/') folder_ += L'/';
}

TXMLImport::~TXMLImport() {
  Qrbinfo_ns::TQRBFI trace(L"~TXMLImport::TXMLImport");
  // The documents are released inside the body, while the importer that was handed to them in
  // PreloadXML is still whole and the trace is open.
  master_.reset();
}

// For rows whose element stores nothing itself: the default action lets ImportNode go on to the
// children with the current object unchanged.
TXMLElementAction XMLElementPassed(TXMLImport&, xmlNode*, IHWInfo*) { return TXMLElementAction(); }

// Adds rows or replaces existing ones while keeping the row without a test last. If the list is
// THWStringList, (elsewhere), a row for a new class X goes between the two; behind the second it
// would not be reached.
void TXMLImport::RegisterElements(const TXMLElementRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const TXMLElementRow& row = rows[i];
    std::vector<TXMLElementRow>& list = ElementTable()[Platform::ToUpper(row.element)];
    auto same = std::find_if(list.begin(), list.end(), [&](const TXMLElementRow& there) {
      // Two rows without a test count as the same even if their class texts differ, so a name has
      // at most one such row.
      return std::wstring_view(there.inClass) == row.inClass || (!there.test && !row.test);
    });
    if (same != list.end()) *same = row;
    else if (!row.test || list.empty() || list.back().test) list.push_back(row);
    else list.insert(list.end() - 1, row);
  }
}

// Removing a name's last row removes the name too. HasElementRows then says false and the element
// goes to ImportUnknown; an empty list left behind would make ImportNode refuse it.
void TXMLImport::UnregisterElement(const std::wstring& element, const std::wstring& inClass) {
  auto it = ElementTable().find(Platform::ToUpper(element));
  if (it == ElementTable().end()) return;
  std::erase_if(it->second, [&](const TXMLElementRow& row) { return row.inClass == inClass; });
  if (it->second.empty()) ElementTable().erase(it);
}

// The pointer leads into the table's own vector, so it holds only until rows of that name are
// added or removed. Null means that the name is unknown or that no row accepts the current object.
const TXMLElementRow* TXMLImport::FindElementRow(const std::wstring& element, IHWInfo* current) {
  auto it = ElementTable().find(Platform::ToUpper(element));
  if (it == ElementTable().end()) return nullptr;
  for (const TXMLElementRow& row : it->second)
    if (!row.test || row.test(current)) return &row;
  return nullptr;
}

bool TXMLImport::HasElementRows(const std::wstring& element) {
  return ElementTable().count(Platform::ToUpper(element)) != 0;
}

// Names come out in the sorted order of the map, and the rows of one name in the order in which
// they are tried.
void TXMLImport::WriteElementTable(std::wostream& out) {
  for (const auto& [element, rows] : ElementTable())
    for (const TXMLElementRow& row : rows)
      out << std::left << std::setw(16) << element << L' ' << std::setw(20) << row.inClass
          << (row.handler ? L" " : L" refused: ") << row.does << L'\n';
}

void TXMLImport::ReportError(const std::wstring& text) { Report(text, nullptr); }

std::wstring TXMLImport::GetFolder() { return folder_; }

std::wstring TXMLImport::GetStateName(HWInfoState state) {
  switch (state) {
    case hisGeneralFailure: return L"hisGeneralFailure";
    case hisFileMissing: return L"hisFileMissing";
    case hisInvalidSetPointer: return L"hisInvalidSetPointer";
    case hisXMLStructError: return L"hisXMLStructError";
    case hisVersionInfoRequired: return L"hisVersionInfoRequired";
    case hisOk: return L"hisOk";
    case hisAlreadyImported: return L"hisAlreadyImported";
    case hisNotAvailable: return L"hisNotAvailable";
    default:
      Log().PrintMessage(0x102, L"Got unknown HWInfoState(%i)", state);
      return std::wstring();
  }
}

// Count is a pointer to a member function, so one loop serves both parts and elements. Documents
// of another class are passed over, and the sum is 0 when there is no document map.
template <class Count>
std::uint64_t TXMLImport::SumOverDocuments(Count count) {
  std::uint64_t sum = 0;
  if (Bo_ns::TQRBImportDocs* documents = master_->GetDocuments())
    for (auto& [name, document] : *documents)
      if (auto* hwdb = dynamic_cast<TXMLImportDocumentHWDB*>(document)) sum += (hwdb->*count)();
  return sum;
}

std::uint32_t TXMLImport::GetPartCount() {
  return static_cast<std::uint32_t>(SumOverDocuments(&TXMLImportDocumentHWDB::GetPartCount));
}

// The steps depend on each other: the documents are loaded, then counted for the progress display
// and the node bound, then walked, and only after a walk that ends with hisOk are the parts and
// class definitions completed.
HWInfoState TXMLImport::Import() {
  Qrbinfo_ns::TQRBFI trace(L"TXMLImport::Import");
  Bo_ns::IBlockObject* rootObject = root_ ? BlockOf(root_->GetHWInfo()) : nullptr;
  if (!rootObject || !Bo_ns::IBlockObject::IsBlockObject(rootObject, "TXMLImport::Import")) {
    Log().PrintMessage(0x2002, L"ImportXML error: No valid data set");
    return hisInvalidSetPointer;
  }
  // The file checks are given an error code, so that a path that cannot be read counts as missing
  // and does not throw.
  std::error_code error;
  std::wstring name = L"master.xml";
  // A master_test.xml in the folder takes precedence over master.xml.
  if (std::filesystem::is_regular_file(std::filesystem::path(folder_) / "master_test.xml", error))
    name = L"master_test.xml";
  const std::filesystem::path full =
      std::filesystem::absolute(std::filesystem::path(folder_) / name, error);
  if (!std::filesystem::is_regular_file(full, error)) {
    Log().PrintMessage(0x2002, L"ImportXML error: File does not exist: %s", full.wstring().c_str());
    return hisFileMissing;
  }
  std::int32_t documentCount = 0;
  const HWInfoState preloaded = PreloadXML(name, documentCount);
  if (preloaded != hisOk) return preloaded;
  progress_.Start(L"Load parts from XML", static_cast<std::int32_t>(GetPartCount()));
  // The chain starts with the master file itself, so an include that leads back to it is
  // recognised as a loop.
  includeChain_.assign(1, IncludeKey(name));
  importedNodes_ = 0;
  const std::uint64_t elements = SumOverDocuments(&TXMLImportDocumentHWDB::GetElementCount);
  // A file is walked again each time it is included, so more nodes can be visited than the
  // documents hold. The bound grows with the number of loaded elements but does not go below the
  // floor, which leaves small sets enough room.
  maxImportedNodes_ = std::max(kXMLImportNodesFloor, kXMLImportExpansion * elements);
  const HWInfoState state = ImportXMLFile(name, nullptr);
  // After a failed walk neither AfterParsing nor the caching of class definitions runs; what was
  // read up to then stays in the root.
  if (state != hisOk) {
    progress_.Finish(false);
    return state;
  }
  progress_.Finish(true);
  progress_.Start(L"After XMLParsing", 3);
  AfterParsing();
  progress_.Step(1);
  if (auto* root = dynamic_cast<THWInfoRoot*>(root_)) root->DoCacheXMLClassDefs();
  progress_.Step(1);
  progress_.Finish(true);
  return hisOk;
}

// Loads the file and everything it includes before anything is stored. Unless all of them load,
// the import ends here and documentCount stays 0.
HWInfoState TXMLImport::PreloadXML(const std::wstring& fileName, std::int32_t& documentCount) {
  Qrbinfo_ns::TQRBFI trace(L"TXMLImport::PreloadXML");
  documentCount = 0;
  master_->Reset();
  master_->InitDocument(fileName, nullptr, this);
  if (master_->PreloadIncludes() != Bo_ns::XID_STATE_ALL_LOADED) return hisPreloadFailed;
  documentCount = master_->CountDocuments();
  return hisOk;
}

// Walks a document that PreloadXML has brought in. A name that is not among the documents, or does
// not load, adds nothing and returns hisOk.
HWInfoState TXMLImport::ImportXMLFile(const std::wstring& fileName, IHWInfo* current) {
  HWInfoState state = hisOk;
  Bo_ns::TQRBXMLImportDocumentBase* document = master_->FindDocument(fileName);
  if (!document) return state;
  xmlDoc* dom = nullptr;
  if (document->LoadDocument(&dom) != Bo_ns::XID_STATE_LOADED || !dom) return state;
  // libxml2 gives documents and nodes the same leading fields, so the walk can start at the
  // document and read its type and children.
  return ImportNode(reinterpret_cast<xmlNode*>(dom), current, state);
}

// The attributes of the include serve as variables for the included file: they become temporary
// properties of the current object, where text expansion can find them, and are removed
// afterwards. Without a current object they are not set. The outcome goes back through state;
// ImportNode does not look at the returned action.
TXMLElementAction TXMLImport::ImportInclude(xmlNode* element, IHWInfo* current,
                                            HWInfoState& state) {
  const std::wstring group = Platform::FormatW(L"__TEMPORARY__XML_IMPORT_%u", importNestingCounter);
  // At depth 3 the group is __TEMPORARY__XML_IMPORT_3 with number 1006. An include inside the
  // included file is deeper and so gets another pair.
  const auto groupNumber = static_cast<std::uint16_t>(importNestingCounter + 1003);
  Bo_ns::TQRBPropertyManager* pm = current ? current->GetPropertyManager() : nullptr;
  if (pm) {
    pm->SetGroupNumber(group.c_str(), groupNumber);
    for (xmlAttr* attr = element->properties; attr; attr = attr->next) {
      // The names are stored in upper case, the values just as they are written, without
      // expansion.
      const std::wstring name = Platform::ToUpper(FromXml(attr->name));
      const Bo_ns::ttyp type(&Bo_ns::VarString2ClassID,
                             Bo_ns::TQRBVarParam(Bo_ns::TQRBPropertyData(AttributeValue(attr)),
                                                 Bo_ns::TQRBPropertyData(std::uint32_t{255})));
      Bo_ns::TQRBPropertyInfoTypesEx description(name.c_str(), type, Bo_ns::tstorValue,
                                                 Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
      pm->AddProperty(description, group.c_str());
    }
  }
  // The file name is the element's text, which may stand on a line of its own, so the white space
  // around it is cut off.
  const std::wstring fileName = Platform::Trim(GetXMLElementText(element));
  Log().PrintMessage(0x2005, L"XML INCLUDE %s, Vars=%s", NodeXMLText(element).c_str(),
                     pm ? pm->GetValuesText().c_str() : L"(none)");
  const std::wstring key = IncludeKey(fileName);
  // Only files that are still open count as a loop. Two includes of one file in a row are allowed,
  // but if A includes B and B includes A, the second A is refused and reported as A > B > A.
  if (std::find(includeChain_.begin(), includeChain_.end(), key) != includeChain_.end()) {
    std::wstring chain;
    for (const std::wstring& open : includeChain_) chain += open + L" > ";
    Report(Platform::FormatW(L"Include loop refused: %s%s", chain.c_str(), key.c_str()), element);
    state = hisXMLStructError;
  } else {
    includeChain_.push_back(key);
    state = ImportXMLFile(fileName, current);
    // The entry has to go even after a failure, or a later include of the same file would look
    // like a loop.
    includeChain_.pop_back();
  }
  // This is reached after a refused or failed include too. If the group stayed, its variables
  // would still apply to the elements after the include.
  if (pm) pm->RemoveGroup(group.c_str());
  if (state != hisOk)
    Report(Platform::FormatW(L"File import failed %s\n", fileName.c_str()), element);
  return TXMLElementAction();
}

// Handles an element without table rows. It can set a property of the current object, be passed
// over in silence or bring a warning, and none of these stops the import. The returned word is
// what ImportNode records in dispatched_.
const wchar_t* TXMLImport::ImportUnknown(const std::wstring& name, xmlNode* element,
                                         IHWInfo* current) {
  Bo_ns::TQRBPropertyManager* pm = current ? current->GetPropertyManager() : nullptr;
  // This test comes before the list of ignored names, so a class with a property of such a name
  // still receives the text.
  if (pm && pm->HasProperty(name.c_str(), false)) {
    pm->SetPropertyText(name, GetXMLElementText(element));
    return L"(property)";
  }
  if (std::wstring(kIgnoredElementNames).find(name) != std::wstring::npos) return L"(ignored)";
  const std::wstring className = current ? current->GetBlockObject()->GetClassName() : L"(none)";
  Report(Platform::FormatW(
             L"XML Import warning: invalid key word or no known property of class '%s': '%s'\n",
             className.c_str(), name.c_str()),
         element);
  return L"(unknown)";
}

// Handles one node and then its children, depth first. The parameter state and the return value
// carry the same result; once it is not hisOk, the calls still open return without visiting
// further nodes.
HWInfoState TXMLImport::ImportNode(xmlNode* node, IHWInfo* current, HWInfoState& state) {
  if (!node || state != hisOk) return state;
  // The top level has no current object and is exempt, since the version itself is read there.
  if (current && root_ && root_->GetRootInfo().Version == 0) {
    state = hisVersionInfoRequired;
    return state;
  }
  // An import called without Import (a single file) has no bound set.
  if (maxImportedNodes_ && ++importedNodes_ > maxImportedNodes_) {
    if (importedNodes_ == maxImportedNodes_ + 1)
      Report(Platform::FormatW(L"XML import refused: the includes expand to more than %s elements",
                               std::to_wstring(maxImportedNodes_).c_str()),
             node);
    state = hisXMLStructError;
    return state;
  }
  ++importNestingCounter;
  // The destructor lowers the counter on every way out, including the early returns below.
  struct Leave {
    ~Leave() { --importNestingCounter; }
  } leave;
  const std::wstring name = GetXMLNodeName(node);
  if (Log().GetMessageLevel() > 5) Log().PrintMessage(0x2006, L"READING NODE %s", name.c_str());

  IHWInfo* childCurrent = current;
  if (name == L"INCLUDE") {
    dispatched_[name].insert(L"(include)");
    // The included file is walked in full at this point, with the same current object, so its
    // elements act as if they stood in place of the include.
    ImportInclude(node, current, state);
    if (state != hisOk) return state;
  } else if (node->type == XML_ELEMENT_NODE && HasElementRows(name)) {
    // A null row means that the name is registered but nothing accepts it here. That is refused
    // like a row without a handler, only with no message text.
    const TXMLElementRow* row = FindElementRow(name, current);
    dispatched_[name].insert(row ? row->inClass : L"(refused)");
    const TXMLElementAction action =
        row && row->handler ? row->handler(*this, node, current)
                            : XMLElementRefused(row ? row->does : L"");
    // Unlike an unknown name, a known element in the wrong place ends the whole import.
    if (action.refused) {
      if (!action.message.empty()) Report(action.message, node);
      state = hisXMLStructError;
      return state;
    }
    if (action.state != hisOk) {
      state = action.state;
      return state;
    }
    // The new object is current for the children only; the element's own siblings go on with the
    // caller's.
    if (action.setsCurrent) childCurrent = action.result;
    // For a handler whose element needs no further walk of its children.
    if (action.skipChildren) return state;
  } else if (node->type == XML_ELEMENT_NODE) {
    dispatched_[name].insert(ImportUnknown(name, node, current));
  }

  // Text, comments and processing instructions fall to the default case. Handlers that need the
  // text read it from their element.
  for (xmlNode* child = node->children; child && state == hisOk; child = child->next) {
    switch (child->type) {
      case XML_ELEMENT_NODE:
      case XML_ENTITY_REF_NODE:
      case XML_ENTITY_NODE:
      case XML_DOCUMENT_NODE:
      case XML_DOCUMENT_TYPE_NODE:
      case XML_DOCUMENT_FRAG_NODE:
      case XML_NOTATION_NODE:
        state = ImportNode(child, childCurrent, state);
        // Each level reports as the error travels up, so one failure gives a message per enclosing
        // node, each with a larger piece of the XML. A set that is already imported ends the walk
        // without these messages.
        if (state != hisOk && state != hisAlreadyImported)
          Report(Platform::FormatW(L"XML Import error %s at: %s\n", GetStateName(state).c_str(),
                                   NodeXMLText(child).c_str()),
                 node);
        break;
      default: break;
    }
  }
  return state;
}

void TXMLImport::AfterParsing() {
  Qrbinfo_ns::TQRBFI trace(L"TXMLImport::AfterParsing");
  auto* root = dynamic_cast<THWInfoRoot*>(root_);
  if (!root) return;
  THWDBObjectVector& parts = root->GetParts();
  // The size is taken once, so parts added during AfterImport would not be visited.
  const std::uint32_t n = parts.Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (auto* part = dynamic_cast<THWPartInfo*>(parts.GetInfoAt(i))) part->AfterImport();
  // This comes after the walk because defines may stand in any file; built earlier, the namespaces
  // would lack the later ones.
  root->GetConsts().BuildNamespaces();
}

// ---- the handlers of the store's own classes

IHWInfo* THWInfoRoot::AddDefine(xmlNode* element) {
  auto* define = dynamic_cast<THWDefine*>(consts_->InsertNewInfo(-1));
  if (!define) return nullptr;
  std::wstring name = GetXMLAttributeText(this, element, L"Name", L"", 0);
  const std::wstring type = GetXMLAttributeText(this, element, L"type", L"", 0);
  // With type Color and name Red the define is called Color.Red, the same qualified form
  // GetXMLAttributeText builds for its check. HWNameKey then turns it into the key that is hashed.
  if (!type.empty()) name = type + L"." + name;
  name = HWNameKey(name);
  define->ValName.SetText(name);
  define->Value = GetXMLAttributeInt(this, element, L"Value", HWI_NO_VALUE, L"");
  const std::uint32_t id = HWTextCRC(name);
  // The search has to come before SetID, since the new define is already in the list and would
  // otherwise find itself. A duplicate is reported but kept.
  if (consts_->FindByID(id))
    Report(Platform::FormatW(L"multiple defines for global %s", name.c_str()), element);
  define->SetID(id, 0);
  Log().PrintMessage(0x2006, L"HWInfo: Added Define %s Value=%08xh", name.c_str(), define->Value);
  return define;
}

IHWInfo* THWInfoRoot::AddPart(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoRoot::AddPart");
  // The type is resolved before a part is inserted, so a bad typeid leaves no empty part in the
  // list.
  const std::int32_t typeID =
      GetXMLAttributeInt(this, element, L"typeid", HWI_UNDEFINED, L"PartType");
  if (typeID == HWI_UNDEFINED) {
    Report(Platform::FormatW(L"Invalid Part TypeID at %s", NodePath(element).c_str()), element);
    return nullptr;
  }
  auto* part = dynamic_cast<THWPartInfo*>(parts_->InsertNewInfo(-1));
  if (!part) return nullptr;
  // The type number also serves as the part's ID in the list.
  part->SetID(static_cast<std::uint32_t>(typeID), 0);
  part->SetTypeID(static_cast<std::uint32_t>(typeID));
  part->SetName(GetXMLAttributeText(this, element, L"name", L"", 0));
  part->SetDefaultLabel(GetXMLAttributeText(this, element, L"defaultlabel", L"", 0));
  const std::int32_t unitClass =
      GetXMLAttributeInt(this, element, L"class", HWI_UNDEFINED, L"UnitClassType");
  // A missing class attribute is stored as the undefined marker and does not stop the part.
  part->SetClass(static_cast<std::uint32_t>(unitClass));
  Log().PrintMessage(0x2005, L"HWInfo: Added Part %s (%s) TypeiD=%d", part->GetName().c_str(),
                     GetText(std::to_wstring(unitClass)).c_str(), typeID);
  return part;
}

IHWInfo* THWInfoRoot::AddChangeMessage(xmlNode* element) {
  auto* message = dynamic_cast<THWChangeMessage*>(changeMessages_->InsertNewInfo(-1));
  if (message) message->ImportXML(element);
  return message;
}

void THWInfoRoot::AddRelation(xmlNode* element) { relations_->ImportRelation(element); }

bool THWChangeMessage::ImportXML(xmlNode* element) {
  // The message's ID is the version it belongs to. A missing severity becomes 4, while a missing
  // version or action becomes the undefined marker.
  SetID(
      static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"Version", HWI_UNDEFINED, L"")),
      0);
  SetPropertyText(L"MESSAGE", GetXMLElementText(element));
  SetPropertyUInt32(L"ACTION", static_cast<std::uint32_t>(GetXMLAttributeInt(
                                   this, element, L"Action", HWI_UNDEFINED, L"")));
  SetPropertyUInt32(L"SEVERITY", static_cast<std::uint32_t>(
                                     GetXMLAttributeInt(this, element, L"Severity", 4, L"")));
  return true;
}

void THWRelations::ImportRelation(xmlNode* element) {
  // The relations have no attributes' context of their own, so the object that holds them supplies
  // the variables for expansion.
  IHWInfo* owner = dynamic_cast<IHWInfo*>(GetParent());
  const std::wstring nameSpace =
      Platform::ToUpper(GetXMLAttributeText(owner, element, L"namespace", L"", 0));
  const std::wstring key = Platform::ToUpper(GetXMLAttributeText(owner, element, L"key", L"", 0));
  const std::wstring terms =
      Platform::ToUpper(GetXMLAttributeText(owner, element, L"terms", L"", SP_FLAG_NO_FUNCTIONS));
  AddTerms(key, nameSpace, terms);
}

// Stores one text under its normalised name. ReferTo copies the text the other string has at this
// moment, so that string has to be in the list already; if it is not, a line goes to standard
// output and the element's own text is kept.
void THWStringList::AddString(xmlNode* element) {
  const std::wstring key = HWNameKey(GetXMLAttributeText(this, element, L"NAME", L"", 0));
  std::wstring text = GetXMLElementText(element);
  const std::wstring reference =
      Platform::ToUpper(GetXMLAttributeText(this, element, L"ReferTo", L"", 0));
  if (!reference.empty()) {
    if (auto* string = dynamic_cast<THWStringInfo*>(Strings.GetByID(HWTextCRC(reference)))) {
      text = string->Text.GetText();
    } else {
      std::fputs(Platform::ToUtf8(Platform::FormatW(L"STR %s refers to non-existent %s\n",
                                                    key.c_str(), reference.c_str()))
                     .c_str(),
                 stdout);
    }
  }
  const std::pair<const wchar_t*, const wchar_t*> escapes[] = {
      {L"\\n", L"\n"}, {L"\\t", L"\t"}, {L"<br>", L"\n"}};
  for (const auto& [from, to] : escapes) {
    const std::wstring f = from;
    // Each search starts again at the front, and it ends because every replacement makes the text
    // shorter: a backslash followed by n, two characters, becomes one line break.
    for (std::size_t at = text.find(f); at != std::wstring::npos; at = text.find(f))
      text.replace(at, f.size(), to);
  }
  SetString(key, text);
}

}  // namespace Hwinfo_ns

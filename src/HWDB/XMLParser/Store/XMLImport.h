#pragma once
// The XML import: builds one data set from the database's XML sources (the master document
// and its includes), element by element through the classes' handlers.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/XMLImportDocumentBase.h"
#include "QRBUtil/ProgressMonitor.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class IHWInfoRoot;

// Import states.
using HWInfoState = std::int32_t;
constexpr HWInfoState hisGeneralFailure = 0;
constexpr HWInfoState hisFileMissing = 1;
constexpr HWInfoState hisInvalidSetPointer = 2;
constexpr HWInfoState hisXMLStructError = 3;
constexpr HWInfoState hisVersionInfoRequired = 4;
constexpr HWInfoState hisOk = 100;
constexpr HWInfoState hisAlreadyImported = 101;
constexpr HWInfoState hisNotAvailable = 102;
// What PreloadXML answers when the documents cannot be loaded.
constexpr HWInfoState hisPreloadFailed = 6;

class TXMLImport;

// What an element handler did with an element under the current object.
struct TXMLElementAction {
  // The element is not valid here: the import ends with state 3 (message, when given, reported).
  bool refused = false;
  std::wstring message;
  // A state other than 100 ends the import (INFO: 101, 4).
  HWInfoState state = hisOk;
  // The handler's result becomes the current object of the children (null: none).
  bool setsCurrent = false;
  IHWInfo* result = nullptr;
  // The element's children are not imported (a handler that refused to build the element
  // without ending the import).
  bool skipChildren = false;
};
// A refusal of the element (its message reported when given).
inline TXMLElementAction XMLElementRefused(const std::wstring& message = std::wstring()) {
  TXMLElementAction action;
  action.refused = true;
  action.message = message;
  return action;
}
// The result becomes the current object of the element's children.
inline TXMLElementAction XMLElementInto(IHWInfo* result) {
  TXMLElementAction action;
  action.setsCurrent = true;
  action.result = result;
  return action;
}

using TXMLElementHandler = TXMLElementAction (*)(TXMLImport& import, xmlNode* element,
                                                 IHWInfo* current);

// Whether the current object is of the class a row of the element table takes.
using TXMLCurrentTest = bool (*)(IHWInfo* current);

// One row of the import's element table: an element under a current object of one class, and
// what is done with it there. A row without a test takes the element under any current object
// that no other row of its name takes; a row without a handler refuses it with its message.
struct TXMLElementRow {
  const wchar_t* element;  // upper case
  const wchar_t* inClass;  // the class as printed: "THWPartInfo", "(top level)", "(elsewhere)"
  TXMLCurrentTest test;
  TXMLElementHandler handler;
  const wchar_t* does;  // what the handler does, or the refusal's message
};

template <class T>
bool XMLCurrentIs(IHWInfo* current) {
  return dynamic_cast<T*>(current) != nullptr;
}
// The data set itself: no object around the element.
inline bool XMLAtTopLevel(IHWInfo* current) { return current == nullptr; }
// Leaves the element's children with the current object.
TXMLElementAction XMLElementPassed(TXMLImport& import, xmlNode* element, IHWInfo* current);

class TXMLImport : public THWInfo, public Bo_ns::IQRBXMLImportContext {
 public:
  class TXMLImportDocumentHWDB : public Bo_ns::TQRBXMLImportDocumentBase {
   public:
    TQRBXMLImportDocumentBase* CreateDocument(const std::wstring& fileName) override;
    // The "part" elements of the document (0 unless it is loaded), counted once.
    std::uint32_t GetPartCount();
    // All its elements, counted with the parts.
    std::uint32_t GetElementCount();

   private:
    bool partsCounted_ = false;
    std::uint32_t partCount_ = 0;
    std::uint32_t elementCount_ = 0;
  };

  // folder: where the master document and its includes are; the import never leaves it.
  TXMLImport(IHWInfoRoot* root, const std::filesystem::path& folder);
  ~TXMLImport() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::TXMLImport"; }
  std::wstring GetClassName() override { return L"XMLParser"; }

  HWInfoState Import();
  HWInfoState PreloadXML(const std::wstring& fileName, std::int32_t& documentCount);
  HWInfoState ImportXMLFile(const std::wstring& fileName, IHWInfo* current);
  HWInfoState ImportNode(xmlNode* node, IHWInfo* current, HWInfoState& state);
  void AfterParsing();
  static std::wstring GetStateName(HWInfoState state);

  // IQRBXMLImportContext
  void ReportError(const std::wstring& text) override;
  std::wstring GetFolder() override;

  IHWInfoRoot* GetDataSetRoot() { return root_; }
  // One part more of the parts counted before the import.
  void StepPartProgress() { progress_.Step(1); }
  // Adds the rows to the element table; a row of the same element and class replaces the one
  // there. The store, the parts, their members and the drawings each add theirs at start-up.
  static void RegisterElements(const TXMLElementRow* rows, std::size_t count);
  template <std::size_t N>
  static void RegisterElements(const TXMLElementRow (&rows)[N]) {
    RegisterElements(rows, N);
  }
  static void UnregisterElement(const std::wstring& element, const std::wstring& inClass);
  // The row that takes the element (a name in any case) under the current object; null when
  // the table has none, which refuses an element of a name that has rows.
  static const TXMLElementRow* FindElementRow(const std::wstring& element, IHWInfo* current);
  static bool HasElementRows(const std::wstring& element);
  // The table, one row a line, by element name and in the order the rows are tried.
  static void WriteElementTable(std::wostream& out);
  // Each element name this import met, with how it was taken: the class of the table's row,
  // "(property)" of the current object, "(ignored)", "(include)" or "(unknown)".
  const std::map<std::wstring, std::set<std::wstring>>& GetDispatchedElements() const {
    return dispatched_;
  }

 private:
  std::uint32_t GetPartCount();
  // The sum of a count over every loaded document.
  template <class Count>
  std::uint64_t SumOverDocuments(Count count);
  TXMLElementAction ImportInclude(xmlNode* element, IHWInfo* current, HWInfoState& state);
  // How the element was taken, as GetDispatchedElements names it.
  const wchar_t* ImportUnknown(const std::wstring& name, xmlNode* element, IHWInfo* current);

  Qrbinfo_ns::TOPMRunable progress_;
  IHWInfoRoot* root_;
  std::wstring folder_;
  std::unique_ptr<TXMLImportDocumentHWDB> master_;
  std::map<std::wstring, std::set<std::wstring>> dispatched_;
  // The documents being imported, from the master down to the current include.
  std::vector<std::wstring> includeChain_;
  // Elements imported so far, counting each include every time it is expanded, and the most
  // that the sources may expand to.
  std::uint64_t importedNodes_ = 0;
  std::uint64_t maxImportedNodes_ = 0;
};

// How far the includes may expand the sources: an import takes at most this many times the
// elements of all its documents (and at least the floor); sources whose includes repeat each
// other beyond it are refused.
constexpr std::uint64_t kXMLImportExpansion = 64;
constexpr std::uint64_t kXMLImportNodesFloor = 100000;

// The attribute readers of every XML handler. object is the object being built (or the data
// set), the context of the expressions in the attribute; names compare without regard to case.
std::int32_t GetXMLAttributeInt(IHWInfo* object, xmlNode* node, const std::wstring& name,
                                std::int32_t defaultValue, const std::wstring& nameSpace);
std::uint32_t GetXMLAttributeIntList(IHWInfo* object, xmlNode* node, const std::wstring& name,
                                     std::vector<std::int32_t>& values,
                                     const std::wstring& delimiter, const std::wstring& nameSpace);
std::wstring GetXMLAttributeText(IHWInfo* object, xmlNode* node, const std::wstring& name,
                                 const std::wstring& nameSpace, std::uint32_t flags);
// The element's text content.
std::wstring GetXMLElementText(xmlNode* node);
// The upper-cased node name ("#DOCUMENT" for a document).
std::wstring GetXMLNodeName(xmlNode* node);
// The node's XML text (a document: its children's).
std::wstring GetXMLNodeText(xmlNode* node);

}  // namespace Hwinfo_ns

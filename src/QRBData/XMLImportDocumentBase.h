#pragma once
// A data set stored as a tree of XML files: a main file names further files in <include>
// elements. One document object stands for one file; the root loads the whole tree, each
// file once, and keeps the registry of all documents by lower-case file name.
#include <cstdint>
#include <map>
#include <string>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace Bo_ns {

// Document states (GetState; LoadDocument and PreloadIncludes return them).
constexpr std::int32_t XID_STATE_RESET = -1;
constexpr std::int32_t XID_STATE_INITIALISED = 1;
constexpr std::int32_t XID_STATE_NOT_FOUND = 2;
constexpr std::int32_t XID_STATE_LOADED = 3;
constexpr std::int32_t XID_STATE_EMPTY_INCLUDE = 4;
constexpr std::int32_t XID_STATE_FAILED = 5;
constexpr std::int32_t XID_STATE_ALL_LOADED = 6;

// How a document reaches its importer.
class IQRBXMLImportContext {
 public:
  // Receives the message of each load failure.
  virtual void ReportError(const std::wstring& text) = 0;
  // The folder of the XML files, ending in a path delimiter.
  virtual std::wstring GetFolder() = 0;

 protected:
  ~IQRBXMLImportContext() = default;
};

class TQRBXMLImportDocumentBase;
// Lower-case file name -> document, in ascending order of the names' character codes.
using TQRBImportDocs = std::map<std::wstring, TQRBXMLImportDocumentBase*>;

class TQRBXMLImportDocumentBase {
 public:
  TQRBXMLImportDocumentBase();
  virtual ~TQRBXMLImportDocumentBase();
  TQRBXMLImportDocumentBase(const TQRBXMLImportDocumentBase&) = delete;
  TQRBXMLImportDocumentBase& operator=(const TQRBXMLImportDocumentBase&) = delete;

  // Makes (and registers in the root's registry) the document of an included file; an
  // importer's subclass makes one of its own class.
  virtual TQRBXMLImportDocumentBase* CreateDocument(const std::wstring& fileName);
  // Right after a successful load.
  virtual void OnDocumentLoaded() {}
  // Drops the parsed document; a loaded document goes back to state 1.
  virtual void ReleaseDocument();

  // The root is initialised with a null including document.
  void InitDocument(const std::wstring& fileName, TQRBXMLImportDocumentBase* including,
                    IQRBXMLImportContext* context);
  // Loads this document and every document it includes; 6 on success.
  std::int32_t PreloadIncludes();
  // Loads the file (or gives the loaded document through document) and returns the state.
  std::int32_t LoadDocument(xmlDoc** document);
  // The document element of a loaded document, null otherwise.
  xmlNode* GetDocumentElement();
  TQRBXMLImportDocumentBase* FindDocument(const std::wstring& fileName);
  bool RegisterDocument(const std::wstring& fileName, TQRBXMLImportDocumentBase* document);
  TQRBXMLImportDocumentBase* GetOrCreateDocument(const std::wstring& fileName,
                                                 TQRBXMLImportDocumentBase* including);
  std::int32_t CountDocuments();
  void Reset();

  const std::wstring& GetFileName() const { return fileName_; }
  std::int32_t GetState() const { return state_; }
  std::int32_t GetIncludeCount() const { return includeCount_; }
  TQRBXMLImportDocumentBase* GetRootDocument() const { return root_; }
  // The root's registry (null before InitDocument of the root).
  TQRBImportDocs* GetDocuments() const;
  const std::wstring& GetFolder() const { return folder_; }

 protected:
  IQRBXMLImportContext* GetContext() const { return context_; }

 private:
  void AddParentDocument(TQRBXMLImportDocumentBase* including);
  void Report(const std::wstring& text);
  // Refuses names that would leave the folder of the tree; the reason is in message.
  static bool IsNameInsideFolder(const std::wstring& fileName, std::wstring& message);

  std::wstring fileName_;
  std::int32_t state_ = XID_STATE_RESET;
  bool includesLoaded_ = false;
  std::int32_t includeCount_ = 0;
  IQRBXMLImportContext* context_ = nullptr;
  std::map<TQRBXMLImportDocumentBase*, int> parents_;
  std::map<TQRBXMLImportDocumentBase*, int> children_;
  TQRBXMLImportDocumentBase* root_ = nullptr;
  std::wstring folder_;
  TQRBImportDocs* registry_ = nullptr;  // the root's, owned
  xmlDoc* document_ = nullptr;
  xmlNode* documentElement_ = nullptr;
};

}  // namespace Bo_ns

#include "QRBInstaller/InstallerConfigImport.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <filesystem>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBInstaller/InstallerDB.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/StrUtils.h"

namespace Inst_ns {

namespace fs = std::filesystem;

namespace {

std::wstring NodeText(xmlNode* node) {
  if (!node) return {};
  xmlChar* content = xmlNodeGetContent(node);
  if (!content) return {};
  std::wstring text = Platform::FromUtf8(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

xmlNode* ChildElement(xmlNode* parent, const char* name) {
  if (!parent) return nullptr;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE &&
        xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>(name)) == 0)
      return child;
  return nullptr;
}

// Decimal text as a number; text that is none gives 0.
std::int32_t DecimalOrZero(const std::wstring& text) {
  std::int32_t value = 0;
  return Platform::TextToInt32(Platform::Trim(text), value) ? value : 0;
}

std::vector<xmlNode*> SelectNodes(xmlDoc* document, const char* expression) {
  std::vector<xmlNode*> nodes;
  if (!document) return nodes;
  xmlXPathContextPtr context = xmlXPathNewContext(document);
  if (!context) return nodes;
  xmlXPathObjectPtr result =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context);
  if (result && result->nodesetval) {
    for (int i = 0; i < result->nodesetval->nodeNr; ++i)
      nodes.push_back(result->nodesetval->nodeTab[i]);
  }
  if (result) xmlXPathFreeObject(result);
  xmlXPathFreeContext(context);
  return nodes;
}

}  // namespace

std::uint32_t ParseVersionText(const std::wstring& text) {
  std::uint32_t version = 0;
  const std::int32_t count = Qrbutil_ns::StrTokenCount(L'.', text, nullptr);
  for (std::uint32_t i = 0; i < 4; ++i) {
    std::wstring field;
    std::uint32_t part = 0;
    if (static_cast<std::int32_t>(i) < count && Qrbutil_ns::StrGetToken(L'.', text, i, field))
      part = static_cast<std::uint32_t>(DecimalOrZero(field)) & 0xFFu;
    version |= part << (24 - 8 * i);
  }
  return version;
}

// ---- TXMLQRBInstallerConfigDoc ----

Bo_ns::TQRBXMLImportDocumentBase* TXMLQRBInstallerConfigDoc::CreateDocument(
    const std::wstring& fileName) {
  auto* document = new TXMLQRBInstallerConfigDoc();
  if (!RegisterDocument(fileName, document)) {
    delete document;
    return FindDocument(fileName);
  }
  return document;
}

void TXMLQRBInstallerConfigDoc::OnDocumentLoaded() {
  xmlNode* root = GetDocumentElement();
  installItems_ = SelectNodes(root ? root->doc : nullptr, "//install_item");
}

void TXMLQRBInstallerConfigDoc::ReleaseDocument() {
  installItems_.clear();
  TQRBXMLImportDocumentBase::ReleaseDocument();
}

// ---- TQRBInstallerConfigImport ----

TQRBInstallerConfigImport::TQRBInstallerConfigImport()
    : document_(new TXMLQRBInstallerConfigDoc()) {}

// The main document owns the included ones.
TQRBInstallerConfigImport::~TQRBInstallerConfigImport() { delete document_; }

void TQRBInstallerConfigImport::Import(const std::wstring& path, TQRBInstallerDataSet* dataSet) {
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
  const std::wstring fullText = full.wstring();
  baseFolder_ = full.parent_path().wstring();
  if (baseFolder_.empty() || baseFolder_.back() != L'/') baseFolder_ += L'/';
  if (ec || !fs::is_regular_file(full, ec))
    throw Qrbutil_ns::Exception(
        Platform::FormatW(L"TQRBInstallerConfigImport::Import - FAILED to open QRB Installer "
                          L"config, file(%s) does NOT exist!!",
                          fullText.c_str()));
  dataSet_ = dataSet;
  dataSet_->Clear();

  document_->Reset();
  document_->InitDocument(full.filename().wstring(), nullptr, this);
  const std::int32_t result = document_->PreloadIncludes();
  if (result != Bo_ns::XID_STATE_ALL_LOADED)
    throw Qrbutil_ns::Exception(
        Platform::FormatW(L"TQRBInstallerConfigImport::Import - import(%s) res(%d) failed, any "
                          L"error occurred on preload included "
                          L"sub/documents!!!",
                          fullText.c_str(), result));

  xmlNode* root = document_->GetDocumentElement();
  const std::vector<xmlNode*> descriptions =
      SelectNodes(root ? root->doc : nullptr, "//description");
  if (!descriptions.empty()) dataSet_->SetDescription(NodeText(descriptions.front()));

  for (auto& [name, base] : *document_->GetDocuments()) {
    auto* doc = dynamic_cast<TXMLQRBInstallerConfigDoc*>(base);
    if (!doc || !doc->HasInstallItems()) continue;
    for (xmlNode* node : doc->GetInstallItems()) {
      xmlChar* idText = xmlGetProp(node, reinterpret_cast<const xmlChar*>("id"));
      if (!idText) continue;
      const std::wstring id = Platform::FromUtf8(reinterpret_cast<const char*>(idText));
      xmlFree(idText);
      TQRBInstallItem* item = dataSet_->GetOrAddItem(static_cast<std::uint32_t>(DecimalOrZero(id)));
      if (!item) continue;
      if (xmlNode* n = ChildElement(node, "description")) item->SetDescription(NodeText(n));
      if (xmlNode* n = ChildElement(node, "name")) item->SetLabel(NodeText(n));
      if (xmlNode* n = ChildElement(node, "version"))
        item->SetVersion(ParseVersionText(NodeText(n)));
      if (xmlNode* file = ChildElement(node, "file")) {
        if (xmlNode* n = ChildElement(file, "path")) item->LoadFile(Platform::Trim(NodeText(n)));
        if (xmlNode* n = ChildElement(file, "destination")) item->SetDestination(NodeText(n));
        if (xmlNode* n = ChildElement(file, "type")) item->SetFileType(DecimalOrZero(NodeText(n)));
      }
    }
  }
}

}  // namespace Inst_ns

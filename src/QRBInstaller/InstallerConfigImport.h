#pragma once
// The import of an XML install configuration (a main file and the files it includes) into an
// install data set: one install item per "install_item" element, the package's description
// from the first "description" of the main file.
#include <string>
#include <vector>

#include "QRBData/XMLImportDocumentBase.h"

namespace Inst_ns {

class TQRBInstallerDataSet;

class TXMLQRBInstallerConfigDoc : public Bo_ns::TQRBXMLImportDocumentBase {
 public:
  TXMLQRBInstallerConfigDoc() = default;

  Bo_ns::TQRBXMLImportDocumentBase* CreateDocument(const std::wstring& fileName) override;
  void OnDocumentLoaded() override;
  void ReleaseDocument() override;

  bool HasInstallItems() const { return !installItems_.empty(); }
  const std::vector<xmlNode*>& GetInstallItems() const { return installItems_; }

 private:
  std::vector<xmlNode*> installItems_;
};

class TQRBInstallerConfigImport : public Bo_ns::IQRBXMLImportContext {
 public:
  TQRBInstallerConfigImport();
  ~TQRBInstallerConfigImport();
  TQRBInstallerConfigImport(const TQRBInstallerConfigImport&) = delete;
  TQRBInstallerConfigImport& operator=(const TQRBInstallerConfigImport&) = delete;

  void ReportError(const std::wstring&) override {}
  std::wstring GetFolder() override { return baseFolder_; }

  // Fills the data set from the configuration at path; throws Qrbutil_ns::Exception when the
  // file is missing or a document fails to load, EQRBInstallItemErr when a file cannot be loaded.
  void Import(const std::wstring& path, TQRBInstallerDataSet* dataSet);

 private:
  std::wstring baseFolder_;
  TQRBInstallerDataSet* dataSet_ = nullptr;
  TXMLQRBInstallerConfigDoc* document_;
};

// "3.0.17.1" as a version word (major in the top byte); fields that are no number give 0,
// only the low 8 bits of each field count, fields beyond the fourth are ignored.
std::uint32_t ParseVersionText(const std::wstring& text);

}  // namespace Inst_ns

#include "QRBInstaller/InstallerDB.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBInstaller/InstallerConfigImport.h"
#include "QRBInstaller/InstallerLog.h"
#include "QRBUtil/InfoFormatter.h"

// The generated package source defines this; a program built without it carries no package.
extern "C" const std::uint8_t* QRBInstallPackageData(std::size_t* size) __attribute__((weak));

namespace Bo_ns {
template class TBOVector<Inst_ns::TQRBInstallItem, 0, 0>;
}

namespace Inst_ns {

namespace {

constexpr std::uint32_t kPackageMode = Bo_ns::BF_MODE_CRC | Bo_ns::BF_MODE_UTF16;
constexpr const wchar_t* kRootName = L"IST";

}  // namespace

const std::uint8_t* FindPackageResource(std::size_t& size) {
  size = 0;
  if (!QRBInstallPackageData) return nullptr;
  const std::uint8_t* data = QRBInstallPackageData(&size);
  if (!data) size = 0;
  return data;
}

// ---- TQRBInstallerDataSet ----

TQRBInstallerDataSet::TQRBInstallerDataSet()
    : TBlockObject(nullptr, 0, false, 0),
      description_(this, 1024, L"", Bo_ns::VS_BIG_SIZE, nullptr),
      files_(this, 2, L"QRB InstallDB DataSet", 0) {}

TQRBInstallerDataSet::~TQRBInstallerDataSet() { files_.Clear(); }

void TQRBInstallerDataSet::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"Description", &description_);
  EndIO(values);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* files = &files_;
  filter->DoIONamedBO(L"&Files", &files, 2);
}

Bo_ns::IBOBaseVector* TQRBInstallerDataSet::GetItems() { return &files_; }

void TQRBInstallerDataSet::Clear() {
  files_.Clear();
  description_.SetText(L"");
}

TQRBInstallItem* TQRBInstallerDataSet::GetItem(std::uint32_t id) {
  return dynamic_cast<TQRBInstallItem*>(files_.TBOBaseVector::GetByID(id));
}

TQRBInstallItem* TQRBInstallerDataSet::GetOrAddItem(std::uint32_t id) {
  if (TQRBInstallItem* found = GetItem(id)) return found;
  auto* item = dynamic_cast<TQRBInstallItem*>(files_.InsertNew(-1));
  if (item) item->SetID(id, 0);
  return item;
}

// ---- TQRBInstallerDB ----

const Bo_ns::TBlockFilterVersion* TQRBInstallerDB::GetVersions() {
  static const Bo_ns::TBlockFilterVersion versions = [] {
    Bo_ns::TBlockFilterVersion v;
    v.fileVersion = 0x01000000;
    v.lowestSoftwareVersion = 0x01000000;
    v.lowestFirmwareVersion = 0;
    v.lowestReadableVersion = 0x01000000;
    return v;
  }();
  return &versions;
}

TQRBInstallerDB::TQRBInstallerDB() : dataSet_(new TQRBInstallerDataSet()) {}

TQRBInstallerDB::~TQRBInstallerDB() {
  Bo_ns::AnnounceDelete(dataSet_);
  delete dataSet_;
}

void TQRBInstallerDB::ImportConfig(const std::wstring& path) {
  TQRBInstallerConfigImport importer;
  importer.Import(path, dataSet_);
}

std::int16_t TQRBInstallerDB::WritePackage(Platform::Stream& stream) {
  Bo_ns::TBinaryFilter32 filter(&stream, kPackageMode, GetVersions());
  return filter.Write(kRootName, dataSet_);
}

void TQRBInstallerDB::SaveInstallFile(const std::wstring& path) {
  Platform::MemoryStream stream;
  if (WritePackage(stream) >= Bo_ns::BF_FIRST_ERROR) return;
  stream.SaveToFile(path);
}

TPackageReadResult TQRBInstallerDB::ReadPackage(Platform::Stream& stream) {
  Clear();
  if (stream.Size() == 0) return TPackageReadResult::Missing;
  stream.SetPosition(0);
  std::int16_t result = Bo_ns::BF_GENERAL_ERROR;
  {
    Bo_ns::TBinaryFilter32 filter(&stream, kPackageMode, GetVersions());
    result = filter.Read(kRootName, dataSet_);
  }
  std::wstring reason;
  if (result >= Bo_ns::BF_FIRST_ERROR) {
    reason = L"the package is damaged (" + std::wstring(Bo_ns::BlockFilterCodeText(result)) + L")";
  } else {
    for (std::uint32_t i = 0; i < dataSet_->Items().Size(); ++i) {
      TQRBInstallItem* item = dataSet_->Items()[i];
      if (item && item->CalcDataCRC() != item->GetCRC()) {
        reason = L"the data of item " + std::to_wstring(item->GetID()) + L" does not match its CRC";
        break;
      }
    }
  }
  if (reason.empty()) return TPackageReadResult::Ok;
  // A damaged package is never used in part.
  Clear();
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kLogWarning, L"TQRBInstallerDB::ReadPackage - Package refused: %s", reason.c_str());
  return TPackageReadResult::Damaged;
}

void TQRBInstallerDB::LoadFromResource() {
  Clear();
  std::size_t size = 0;
  const std::uint8_t* data = FindPackageResource(size);
  if (!data || size == 0) {
    lastRead_ = TPackageReadResult::Missing;
    return;
  }
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  lastRead_ = ReadPackage(stream);
}

void TQRBInstallerDB::Clear() { dataSet_->Clear(); }

std::wstring TQRBInstallerDB::GetSourceFileList() {
  std::vector<std::wstring> paths;
  for (std::uint32_t i = 0; i < dataSet_->Items().Size(); ++i) {
    TQRBInstallItem* item = dataSet_->Items()[i];
    if (item && !item->GetSourcePath().empty()) paths.push_back(item->GetSourcePath());
  }
  std::sort(paths.begin(), paths.end(), [](const std::wstring& a, const std::wstring& b) {
    return Platform::CompareNoCase(a, b) < 0;
  });
  paths.erase(std::unique(paths.begin(), paths.end(),
                          [](const std::wstring& a, const std::wstring& b) {
                            return Platform::CompareNoCase(a, b) == 0;
                          }),
              paths.end());
  std::wstring text;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i) text += L'\n';
    text += paths[i];
  }
  return text;
}

}  // namespace Inst_ns

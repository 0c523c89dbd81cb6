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
// The package's file header before the root block, a block header, and the CRC trailer.
constexpr std::size_t kFileHeaderBytes = 20;
constexpr std::size_t kBlockHeaderBytes = 12;
constexpr std::size_t kTrailerBytes = 4;
constexpr std::uint32_t kValuesBlockID = 1;
constexpr std::uint32_t kFilesBlockID = 2;

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

struct TBlockHeader {
  std::uint32_t id = 0;
  std::uint32_t option = 0;
  std::size_t begin = 0;  // of the content
  std::size_t end = 0;
};

// The blocks that follow each other from begin to end; false unless they fill it exactly.
bool ListBlocks(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end,
                std::vector<TBlockHeader>& blocks) {
  blocks.clear();
  std::size_t at = begin;
  while (at < end) {
    if (end - at < kBlockHeaderBytes) return false;
    TBlockHeader block;
    block.id = BigEndian32(bytes, at);
    block.option = BigEndian32(bytes, at + 4);
    const std::size_t size = BigEndian32(bytes, at + 8);
    block.begin = at + kBlockHeaderBytes;
    if (size > end - block.begin) return false;
    block.end = block.begin + size;
    blocks.push_back(block);
    at = block.end;
  }
  return true;
}

// The item IDs that the package's own blocks hold, in their order: the filter reads past blocks
// it does not know, so a package whose CRC holds can still lose items that way. Empty text when
// the layout holds, else what is wrong with it.
std::wstring CheckPackageLayout(Platform::Stream& stream, std::vector<std::uint32_t>& itemIDs) {
  itemIDs.clear();
  const std::int64_t size = stream.Size();
  if (size < static_cast<std::int64_t>(kFileHeaderBytes + kBlockHeaderBytes + kTrailerBytes))
    return L"the package is too short";
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  stream.SetPosition(0);
  if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) return L"the package cannot be read";
  std::vector<TBlockHeader> root;
  if (!ListBlocks(bytes, kFileHeaderBytes, bytes.size() - kTrailerBytes, root) || root.size() != 1)
    return L"the package holds no single data set";
  std::vector<TBlockHeader> children;
  if (!ListBlocks(bytes, root[0].begin, root[0].end, children))
    return L"the data set's blocks do not fill it";
  for (const TBlockHeader& child : children) {
    if (child.id == kValuesBlockID) continue;
    if (child.id != kFilesBlockID || child.option != 0)
      return L"the data set holds a block of ID " + std::to_wstring(child.id);
    std::vector<TBlockHeader> items;
    if (!ListBlocks(bytes, child.begin, child.end, items))
      return L"the item blocks do not fill the file list";
    for (const TBlockHeader& item : items) itemIDs.push_back(item.id);
  }
  return std::wstring();
}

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
    std::vector<std::uint32_t> blockIDs;
    reason = CheckPackageLayout(stream, blockIDs);
    std::vector<std::uint32_t> itemIDs;
    for (std::uint32_t i = 0; i < dataSet_->Items().Size(); ++i)
      if (TQRBInstallItem* item = dataSet_->Items()[i]) itemIDs.push_back(item->GetID());
    if (reason.empty() && blockIDs != itemIDs)
      reason = L"its " + std::to_wstring(blockIDs.size()) + L" item blocks and the " +
               std::to_wstring(itemIDs.size()) + L" items read disagree";
  }
  if (reason.empty()) {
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

#pragma once
// The install database: one data set of install items, read from the support-file package that
// the program carries, filled from an XML install configuration, or written as a package
// (file kind "IST", 32-bit binary block format with CRC trailer and UTF-16 texts).
#include <cstdint>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"
#include "QRBInstaller/InstallItem.h"

namespace Platform {
class Stream;
}

namespace Bo_ns {
struct TBlockFilterVersion;
}

namespace Inst_ns {

using TQRBInstallItems = Bo_ns::TBOVector<TQRBInstallItem, 0, 0>;

class IQRBInstallerDataSet {
 public:
  virtual Bo_ns::IBOBaseVector* GetItems() = 0;

 protected:
  ~IQRBInstallerDataSet() = default;
};

class TQRBInstallerDataSet : public Bo_ns::TBlockObject, public IQRBInstallerDataSet {
 public:
  TQRBInstallerDataSet();
  ~TQRBInstallerDataSet() override;
  TQRBInstallerDataSet(const TQRBInstallerDataSet&) = delete;
  TQRBInstallerDataSet& operator=(const TQRBInstallerDataSet&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Inst_ns::TQRBInstallerDataSet"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  Bo_ns::IBOBaseVector* GetItems() override;
  // Empties the items and the Description.
  void Clear();
  // The item with that ID, or a new one appended with that ID.
  TQRBInstallItem* GetOrAddItem(std::uint32_t id);
  TQRBInstallItem* GetItem(std::uint32_t id);
  TQRBInstallItems& Items() { return files_; }
  std::wstring GetDescription() { return description_.GetText(); }
  bool SetDescription(const std::wstring& text) { return description_.SetText(text); }

 private:
  Bo_ns::TBVarString2 description_;
  TQRBInstallItems files_;
};

class IQRBInstallerDB {
 public:
  virtual ~IQRBInstallerDB() = default;
  virtual void ImportConfig(const std::wstring& path) = 0;
  virtual void SaveInstallFile(const std::wstring& path) = 0;
  virtual void LoadFromResource() = 0;
  virtual void Clear() = 0;
  virtual IQRBInstallerDataSet* GetDataSet() = 0;
  virtual std::wstring GetSourceFileList() = 0;
};

// Outcome of reading a package.
enum class TPackageReadResult { Ok, Missing, Damaged };

class TQRBInstallerDB : public IQRBInstallerDB {
 public:
  TQRBInstallerDB();
  ~TQRBInstallerDB() override;
  TQRBInstallerDB(const TQRBInstallerDB&) = delete;
  TQRBInstallerDB& operator=(const TQRBInstallerDB&) = delete;

  void ImportConfig(const std::wstring& path) override;
  void SaveInstallFile(const std::wstring& path) override;
  void LoadFromResource() override;
  void Clear() override;
  IQRBInstallerDataSet* GetDataSet() override { return dataSet_; }
  std::wstring GetSourceFileList() override;

  TQRBInstallerDataSet* GetDataSetImpl() { return dataSet_; }
  // Writes the data set as a package into the stream; the filter's result (below 999: success).
  std::int16_t WritePackage(Platform::Stream& stream);
  // Reads a package. A package whose header or CRC trailer fails, or one of whose items does
  // not match its own CRC, is refused as a whole: the data set is then empty.
  TPackageReadResult ReadPackage(Platform::Stream& stream);
  // The result of the last LoadFromResource.
  TPackageReadResult GetLastReadResult() const { return lastRead_; }

  // The version record shared by all install databases.
  static const Bo_ns::TBlockFilterVersion* GetVersions();

 private:
  TQRBInstallerDataSet* dataSet_;
  TPackageReadResult lastRead_ = TPackageReadResult::Missing;
};

// The package the program carries; null (and size 0) when the build has none.
const std::uint8_t* FindPackageResource(std::size_t& size);

}  // namespace Inst_ns

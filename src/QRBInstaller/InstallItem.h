#pragma once
// One support file of the install database: its bytes, CRC-32, version, type, label and the
// destination template, whose placeholders ("${v1}" ...) read the item's version properties.
#include <cstdint>
#include <string>

#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/Assert.h"

namespace Bo_ns {
class TBlockStream;
class TQRBMemoryStream;
}  // namespace Bo_ns

namespace Inst_ns {

// Kinds of carried files.
enum TQRBInstallFileType : std::int32_t {
  dft_ProgrammDLL = 1,
  dft_InnoSetupExe = 2,
  dft_Exe = 3,
  dft_COMSvrExe = 4,
  dft_BinRessource = 5,
  dft_OCX = 6,
};

// "dft_ProgrammDLL" ... for the six kinds, "<UNKNOWN enum value>" for any other value.
const wchar_t* GetFileTypeName(std::int32_t type);
const wchar_t* GetFileTypeDescription(std::int32_t type);

class EQRBInstallItemErr : public Qrbutil_ns::Exception {
 public:
  using Exception::Exception;
};

class TQRBInstallItem;

// The property set of an item: its Version word as "Version" and its four bytes "V1" (major)
// to "V4" (build), the context in which a destination template is evaluated.
class TQRBInstallItemPM : public Bo_ns::IQRBClass, public Bo_ns::TQRBPropertyManager {
 public:
  TQRBInstallItemPM(TQRBInstallItem* item, std::uint32_t* version);
  TQRBInstallItem* GetItem() const { return item_; }

 private:
  TQRBInstallItem* item_;
};

class IQRBInstallItem {
 public:
  virtual void CreateInstallFile(const std::wstring& path) = 0;
  virtual std::wstring GetFileName() = 0;
  virtual std::wstring GetSourcePath() = 0;
  virtual std::wstring GetDestination(bool expand) = 0;
  virtual std::uint32_t GetVersion() = 0;
  virtual std::uint32_t GetCRC() = 0;
  virtual std::uint32_t GetID() = 0;
  virtual std::int32_t GetFileType() = 0;
  virtual bool SetFileType(std::int32_t type) = 0;
  virtual Bo_ns::TQRBMemoryStream* GetFileData() = 0;
  virtual std::wstring GetDescription() = 0;
  virtual Bo_ns::IQRBPropertyManager* GetPropertyManager() = 0;

 protected:
  ~IQRBInstallItem() = default;
};

class TQRBInstallItem : public Bo_ns::TBlockObject, public IQRBInstallItem {
 public:
  TQRBInstallItem(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~TQRBInstallItem() override;
  TQRBInstallItem(const TQRBInstallItem&) = delete;
  TQRBInstallItem& operator=(const TQRBInstallItem&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Inst_ns::TQRBInstallItem"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // IQRBInstallItem
  void CreateInstallFile(const std::wstring& path) override;
  std::wstring GetFileName() override { return fileName_.GetText(); }
  std::wstring GetSourcePath() override { return sourcePath_; }
  std::wstring GetDestination(bool expand) override;
  std::uint32_t GetVersion() override { return version_; }
  std::uint32_t GetCRC() override { return crc_; }
  std::uint32_t GetID() override { return TBlockObject::GetID(); }
  std::int32_t GetFileType() override { return fileType_; }
  bool SetFileType(std::int32_t type) override;
  Bo_ns::TQRBMemoryStream* GetFileData() override;
  std::wstring GetDescription() override { return description_.GetText(); }
  Bo_ns::IQRBPropertyManager* GetPropertyManager() override { return properties_; }

  // Loads the file's bytes, name, CRC and (while Version is 0) its version; throws
  // EQRBInstallItemErr.
  void LoadFile(const std::wstring& path);
  // True when the value changed.
  bool SetVersion(std::uint32_t version);
  bool SetLabel(const std::wstring& label);
  bool SetDescription(const std::wstring& description);
  bool SetDestination(const std::wstring& destination);
  std::wstring GetLabel() { return label_.GetText(); }
  std::wstring GetDestinationTemplate() { return destination_.GetText(); }
  // CRC-32 of the carried bytes as they are now.
  std::uint32_t CalcDataCRC();

 private:
  Bo_ns::TBVarString2 description_;
  Bo_ns::TBVarString2 label_;
  std::uint32_t version_ = 0;
  Bo_ns::TBlockStream* fileData_;
  Bo_ns::TBVarString2 fileName_;
  Bo_ns::TBVarString2 destination_;
  std::wstring sourcePath_;
  std::uint32_t crc_ = 0;
  std::int32_t fileType_ = 0;
  TQRBInstallItemPM* properties_;
};

// Replaces "${expression}" in a text: through the application's expression evaluator with the
// item as context where one is installed, else by the value of the property of that name; a
// placeholder that resolves to nothing stays as it is.
std::wstring EvaluateTextTemplate(const std::wstring& text, Bo_ns::IQRBPropertyManager* properties,
                                  Bo_ns::IBlockObject* context);

// Expands "%NAME%" environment references ("%QRB_SUPPORT_DIR%" is the private support folder);
// a reference to an undefined variable stays as it is. False, with result unchanged, when the
// expanded text would be longer than maxChars (terminator included); length is its length.
bool ExpandEnvironmentText(const std::wstring& text, std::size_t maxChars, std::wstring& result,
                           std::int32_t& length);

}  // namespace Inst_ns

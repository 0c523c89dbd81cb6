#pragma once
// The support-file installer service "QRBInstaller": it owns the install database read from
// the package the program carries and puts single support files in place in the user's private
// support folder when another part needs them. A file is replaced only when the installed copy
// is older or not identical, never while a process has it loaded, and only after the item's own
// CRC has been checked. Setup programs, COM servers, ActiveX controls and Windows libraries
// cannot run here: they are reported as unsupported, once each, in the log.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "QRBUtil/Assert.h"
#include "services/QRBAppServiceBase.h"

namespace Bo_ns {
class TQRBMemoryStream;
}

namespace Platform {
class Stream;
}

namespace Inst_ns {

class IQRBInstallerDB;
class TQRBInstallerDB;
class TQRBInstallItem;

class EQRBInstallerErr : public Qrbutil_ns::Exception {
 public:
  using Exception::Exception;
};
class EQRBInstallerDllLoadedErr : public EQRBInstallerErr {
 public:
  using EQRBInstallerErr::EQRBInstallerErr;
};
class EQRBInstallDataLoadErr : public Qrbutil_ns::Exception {
 public:
  using Exception::Exception;
};
class EQRBInstallDataFileErr : public Qrbutil_ns::Exception {
 public:
  using Exception::Exception;
};

class IQRBInstaller {
 public:
  static IQRBInstaller* Create(Qrbapp::IQRBApp* owner);
  static const Qrbapp::TQRBClassID& GetServiceID();

  virtual Qrbapp::IQRBAppService* AsService() = 0;
  virtual IQRBInstallerDB* GetInstallerDB() = 0;
  virtual void Install() = 0;
  virtual Bo_ns::TQRBMemoryStream* GetItemData(std::uint32_t id) = 0;
  virtual bool CopyItemData(std::uint32_t id, Platform::Stream* stream) = 0;
  virtual bool GetItemVersion(std::uint32_t id, std::uint32_t& version) = 0;
  virtual bool InstallItem(std::uint32_t id) = 0;
  virtual bool GetItemDestination(std::uint32_t id, std::wstring& text) = 0;

 protected:
  virtual ~IQRBInstaller() = default;
};

class TQRBInstaller : public Qrbapp::TQRBAppServiceBase, public IQRBInstaller {
 public:
  explicit TQRBInstaller(Qrbapp::IQRBApp* owner = nullptr);
  ~TQRBInstaller() override;

  bool Start(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;
  bool Stop(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;

  Qrbapp::IQRBAppService* AsService() override { return this; }
  IQRBInstallerDB* GetInstallerDB() override;
  void Install() override;
  Bo_ns::TQRBMemoryStream* GetItemData(std::uint32_t id) override;
  bool CopyItemData(std::uint32_t id, Platform::Stream* stream) override;
  bool GetItemVersion(std::uint32_t id, std::uint32_t& version) override;
  bool InstallItem(std::uint32_t id) override;
  bool GetItemDestination(std::uint32_t id, std::wstring& text) override;

  // The absolute path of an installed item whose file matches the item's CRC, so that it can
  // be loaded; false for an item that is not installed, not supported here or altered.
  bool GetVerifiedItemPath(std::uint32_t id, std::filesystem::path& path);

  // Start without an application object (tests, tools).
  bool Init();
  // The private support folder, created when missing, with a trailing separator; throws
  // EQRBInstallerErr when it cannot be made or written.
  static std::wstring GetQRBTempDir();

  // Installs data at destination unless an equal or newer file is there; true when the file
  // was written now. Throws EQRBInstallerErr or EQRBInstallerDllLoadedErr.
  bool InstallUpdateDll(Bo_ns::TQRBMemoryStream* data, const std::wstring& destination,
                        std::uint32_t version, std::uint32_t crc);

 protected:
  // The version word of an installed file; files without version data answer the item's
  // version when their bytes are the item's own (same CRC-32), else 0.
  virtual std::uint32_t GetFileVersionWord(const std::filesystem::path& path, std::uint32_t version,
                                           std::uint32_t crc);

 private:
  TQRBInstallItem* FindItem(std::uint32_t id);
  // Whether the item can be installed on this platform; logs the reason once per item.
  bool IsSupportedHere(TQRBInstallItem* item);

  std::unique_ptr<TQRBInstallerDB> db_;
};

// The CRC-32 of a whole file; 0 when it cannot be read.
std::uint32_t FileCRC32(const std::filesystem::path& path);

}  // namespace Inst_ns

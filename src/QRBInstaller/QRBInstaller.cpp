#include "QRBInstaller/QRBInstaller.h"

#include <fstream>
#include <mutex>
#include <set>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockStream.h"
#include "QRBInstaller/InstallerDB.h"
#include "QRBInstaller/InstallerLog.h"
#include "services/QRBAppBase.h"
#include "QRBInstaller/SupportFolder.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProcessTools.h"
#include "QRBUtil/IQRBApp.h"

namespace Inst_ns {

namespace fs = std::filesystem;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& Log() { return Qrbinfo_ns::InfoFormatter(); }

std::wstring ExceptionText(const std::exception& e) {
  if (auto* own = dynamic_cast<const Qrbutil_ns::Exception*>(&e)) return own->Message();
  return Platform::FromUtf8(e.what());
}

// Each unsupported item is named once per process, not at every request.
bool FirstReport(std::uint32_t id) {
  static std::mutex lock;
  static std::set<std::uint32_t> reported;
  std::lock_guard<std::mutex> guard(lock);
  return reported.insert(id).second;
}

bool EndsWithNoCase(const std::wstring& text, const wchar_t* suffix) {
  const std::wstring tail(suffix);
  return text.size() >= tail.size() &&
         Platform::CompareNoCase(text.substr(text.size() - tail.size()), tail) == 0;
}

// "still" for a file left in place, "new" for one just written.
void VersionWarning(const wchar_t* which, const std::wstring& destination, std::uint32_t version,
                    std::uint32_t installed) {
  const std::wstring text = Platform::FormatW(
      L"Found different Version for %s installed Module(%s) -> Version "
      L"DB-Item/Installed(0x%08x/0x%08x)!",
      which, destination.c_str(), version, installed);
  Log().PrintMessage(kLogWarning, L"TQRBInstaller::InstallUpdateDll%s", text.c_str());
}

}  // namespace

std::uint32_t FileCRC32(const fs::path& path) {
  try {
    Platform::FileStream file(path, Platform::FileStream::Mode::Read);
    if (file.Size() == 0) return 0;
    return Qrbutil_ns::CalcStreamCRC32(file, 0);
  } catch (const std::exception&) {
    return 0;
  }
}

IQRBInstaller* IQRBInstaller::Create(Qrbapp::IQRBApp* owner) {
  try {
    return new TQRBInstaller(owner);
  } catch (const std::exception& e) {
    Log().PrintMessage(kLogError, L"Could not create TQRBInstaller: %s", ExceptionText(e).c_str());
    return nullptr;
  }
}

const Qrbapp::TQRBClassID& IQRBInstaller::GetServiceID() { return Qrbapp::IID_IQRBInstaller; }

TQRBInstaller::TQRBInstaller(Qrbapp::IQRBApp*) {}

TQRBInstaller::~TQRBInstaller() = default;

bool TQRBInstaller::Init() {
  try {
    auto db = std::make_unique<TQRBInstallerDB>();
    db->LoadFromResource();
    db_ = std::move(db);
    AddInterface(GetServiceID());
    Qrbapp::SetInstallerOfService([](Qrbapp::IQRBAppService* service) -> IQRBInstaller* {
      return dynamic_cast<IQRBInstaller*>(service);
    });
    return true;
  } catch (const EQRBInstallDataLoadErr& e) {
    Log().PrintMessage(kLogError, L"TQRBInstaller::Init - %s", e.Message().c_str());
  } catch (...) {
    Log().PrintMessage(kLogError, L"TQRBInstaller::Init - UNKNOWN ERROR(Exception)!");
  }
  return false;
}

bool TQRBInstaller::Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != GetServiceID()) return false;
  return Init();
}

bool TQRBInstaller::Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != GetServiceID()) return false;
  if (db_) db_->Clear();
  db_.reset();
  return true;
}

IQRBInstallerDB* TQRBInstaller::GetInstallerDB() { return db_.get(); }

TQRBInstallItem* TQRBInstaller::FindItem(std::uint32_t id) {
  if (!db_) return nullptr;
  return db_->GetDataSetImpl()->GetItem(id);
}

Bo_ns::TQRBMemoryStream* TQRBInstaller::GetItemData(std::uint32_t id) {
  TQRBInstallItem* item = FindItem(id);
  return item ? item->GetFileData() : nullptr;
}

bool TQRBInstaller::CopyItemData(std::uint32_t id, Platform::Stream* stream) {
  if (!stream) return false;
  Bo_ns::TQRBMemoryStream* data = GetItemData(id);
  if (!data) return false;
  data->SetPosition(0);
  if (data->Size() > 0) stream->CopyFrom(*data, data->Size());
  return true;
}

bool TQRBInstaller::GetItemVersion(std::uint32_t id, std::uint32_t& version) {
  TQRBInstallItem* item = FindItem(id);
  if (!item) return false;
  version = item->GetVersion();
  return true;
}

bool TQRBInstaller::GetItemDestination(std::uint32_t id, std::wstring& text) {
  TQRBInstallItem* item = FindItem(id);
  if (!item) return false;
  text = item->GetDestination(true);
  return true;
}

bool TQRBInstaller::IsSupportedHere(TQRBInstallItem* item) {
  const std::int32_t type = item->GetFileType();
  const std::wstring name = item->GetFileName();
  std::wstring reason;
  if (type == dft_InnoSetupExe || type == dft_COMSvrExe ||
      (type != dft_ProgrammDLL && type != dft_Exe && type != dft_BinRessource && type != dft_OCX)) {
    if (FirstReport(item->GetID()))
      Log().PrintMessage(kLogWarning, L"TQRBInstaller::Install - FileType(%s/%i) NOT supported!",
                         GetFileTypeName(type), type);
    return false;
  }
  const std::wstring destination = item->GetDestinationTemplate();
  auto windowsFile = [](const std::wstring& text) {
    return EndsWithNoCase(text, L".dll") || EndsWithNoCase(text, L".exe") ||
           EndsWithNoCase(text, L".ocx");
  };
  if (type == dft_OCX) reason = L"ActiveX controls are not supported on this platform";
  else if (windowsFile(name) || windowsFile(destination))
    reason = L"a Windows program file cannot be used on this platform";
  else if (name.empty() && item->GetFileData()->Size() == 0)
    reason = L"the package carries no file for this platform";
  if (reason.empty()) return true;
  if (FirstReport(item->GetID()))
    Log().PrintMessage(kLogWarning,
                       L"TQRBInstaller::InstallItem - Item(%s/%u) file(%s) NOT supported: %s",
                       item->GetLabel().c_str(), item->GetID(), name.c_str(), reason.c_str());
  return false;
}

bool TQRBInstaller::InstallItem(std::uint32_t id) {
  TQRBInstallItem* item = FindItem(id);
  if (!item) return false;
  if (!IsSupportedHere(item)) return false;
  // A damaged item is never installed, even from a package that passed its own check.
  if (item->CalcDataCRC() != item->GetCRC())
    throw EQRBInstallerErr(
        Platform::FormatW(L"TQRBInstaller::InstallItem - Item(%s/%u) data does not match its CRC!",
                          item->GetLabel().c_str(), id));
  return InstallUpdateDll(item->GetFileData(), item->GetDestination(true), item->GetVersion(),
                          item->GetCRC());
}

std::uint32_t TQRBInstaller::GetFileVersionWord(const fs::path& path, std::uint32_t version,
                                                std::uint32_t crc) {
  const std::uint32_t own = Qrbutil_ns::GetFileVersionValue(path.wstring());
  if (own != 0) return own;
  return FileCRC32(path) == crc ? version : 0;
}

bool TQRBInstaller::InstallUpdateDll(Bo_ns::TQRBMemoryStream* data, const std::wstring& destination,
                                     std::uint32_t version, std::uint32_t crc) {
  if (!data)
    throw EQRBInstallerErr(
        Platform::FormatW(L"Got no FileData to install for: %s", destination.c_str()));
  const fs::path target = DestinationToPath(destination);
  const fs::path folder = SupportFolderPath();
  std::wstring reason;
  if (!target.is_absolute() || !EnsurePrivateFolder(folder, reason) ||
      !IsInsideFolder(target, folder))
    throw EQRBInstallerErr(Platform::FormatW(L"Destination outside the support folder %s: %s",
                                             folder.wstring().c_str(), destination.c_str()));
  std::error_code ec;
  const bool exists = fs::exists(fs::symlink_status(target, ec));
  bool needed = false;
  std::uint32_t installed = 0;
  if (exists) {
    installed = GetFileVersionWord(target, version, crc);
    needed = installed < version || (installed == version && FileCRC32(target) != crc);
  } else {
    const fs::path directory = target.parent_path();
    if (!fs::is_directory(directory, ec)) {
      fs::create_directories(directory, ec);
      if (!fs::is_directory(directory, ec))
        throw EQRBInstallerErr(Platform::FormatW(L"Failed to create destination directory for: %s",
                                                 destination.c_str()));
    }
    needed = true;
  }
  if (!needed) {
    if (installed != version) VersionWarning(L"still", destination, version, installed);
    return false;
  }
  if (!Qrbutil_ns::CanWriteDirectory(target.wstring()))
    throw EQRBInstallerErr(
        Platform::FormatW(L"Can NOT write directory to install : %s", destination.c_str()));
  if (exists) {
    std::vector<std::wstring> users;
    const std::int32_t count =
        Qrbutil_ns::TQRBProcessInfo::CountModuleLoaded(target.wstring(), &users);
    if (count > 0) {
      std::wstring names;
      for (std::size_t i = 0; i < users.size(); ++i) names += (i ? L"\n" : L"") + users[i];
      throw EQRBInstallerDllLoadedErr(Platform::FormatW(
          L"Can NOT install. Module(%s) is loaded by a process:\n%s\nCount loaded Act/Thr: %i/0",
          destination.c_str(), names.c_str(), count));
    }
    fs::remove(target, ec);
    if (fs::exists(fs::symlink_status(target, ec)))
      throw EQRBInstallerErr(
          Platform::FormatW(L"Failed to delete old File - Version: %s", destination.c_str()));
  }
  {
    // Written beside the target and renamed over it, so that a reader never sees half a file.
    const fs::path partial = target.parent_path() / (L"." + target.filename().wstring() + L".part");
    try {
      Platform::FileStream file(partial, Platform::FileStream::Mode::Create);
      if (data->Size() > 0)
        file.WriteBuffer(data->Memory(), static_cast<std::size_t>(data->Size()));
    } catch (const std::exception& e) {
      fs::remove(partial, ec);
      throw EQRBInstallerErr(Platform::FormatW(L"Failed to write %s: %s", destination.c_str(),
                                               ExceptionText(e).c_str()));
    }
    fs::rename(partial, target, ec);
    if (ec) {
      fs::remove(partial, ec);
      throw EQRBInstallerErr(Platform::FormatW(L"Failed to write %s", destination.c_str()));
    }
  }
  const std::uint32_t now = GetFileVersionWord(target, version, crc);
  if (now == version) return true;
  VersionWarning(L"new", destination, version, now);
  return false;
}

bool TQRBInstaller::GetVerifiedItemPath(std::uint32_t id, fs::path& path) {
  TQRBInstallItem* item = FindItem(id);
  if (!item || !IsSupportedHere(item)) return false;
  const fs::path target = DestinationToPath(item->GetDestination(true));
  std::error_code ec;
  if (!target.is_absolute() || !IsInsideFolder(target, SupportFolderPath()) ||
      !fs::is_regular_file(target, ec))
    return false;
  if (FileCRC32(target) != item->GetCRC()) return false;
  path = fs::weakly_canonical(target, ec);
  return !ec;
}

void TQRBInstaller::Install() {
  // Setup programs would run silently with the user's rights: not on this platform.
  if (!db_) return;
  auto& items = db_->GetDataSetImpl()->Items();
  for (std::uint32_t i = 0; i < items.Size(); ++i) {
    TQRBInstallItem* item = items[i];
    if (item && FirstReport(item->GetID()))
      Log().PrintMessage(
          kLogWarning,
          L"TQRBInstaller::Install - Item(%s/%u): running setup programs is NOT supported!",
          item->GetLabel().c_str(), item->GetID());
  }
}

std::wstring TQRBInstaller::GetQRBTempDir() {
  const fs::path folder = SupportFolderPath();
  std::wstring reason;
  if (!EnsurePrivateFolder(folder, reason))
    throw EQRBInstallerErr(
        L"TQRBInstaller::GetQRBTempDir - Failed to create temporary directory, needed for "
        L"expanding of installfiles! " +
        reason);
  const fs::path test = folder / "TEST_QRB_INSTALLER.tmp";
  bool written = false;
  {
    std::ofstream out(test, std::ios::binary | std::ios::trunc);
    out << "WRITE TEST";
    written = static_cast<bool>(out);
  }
  std::error_code ec;
  fs::remove(test, ec);
  if (!written)
    throw EQRBInstallerErr(
        L"TQRBInstaller::GetQRBTempDir - NO access to temporary directory, needed for expanding of "
        L"installfiles!");
  std::wstring text = folder.wstring();
  if (text.empty() || text.back() != L'/') text += L'/';
  return text;
}

}  // namespace Inst_ns

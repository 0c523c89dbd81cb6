/*
 * Finds, installs, updates and stops the device server for the communication client. ConnectServer
 * is the entry: it takes a per-user file lock so that one program at a time does this work, then
 * runs CheckAndEnsureInstalledVersion, which connects, compares versions and calls InstallServer
 * or UpdateServer when needed. Both start the server's program through StartServerProgram and take
 * its registered process ID as the sign of success. Failures inside the check become log entries
 * and the state dcsCOMInitializationFailed, which ConnectServer reads afterwards instead of the
 * check's return value. The time limits are shared by all threads and kept under a mutex.
 */
#include "QRBClientComponent/QRBCSUpdate.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/Format.h"
#include "Platform/Process.h"
#include "Platform/Text.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSPathToInstall.h"
#include "QRBCSLib/CSRegistration.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProcessTools.h"

using namespace Qrbcslib_ns;
using Qrbinfo_ns::InfoFormatter;

namespace {

// Severities in bits 0-3, in the communication category.
constexpr std::uint32_t kUpdateLogCategory = 0x00100000u;
constexpr std::uint32_t kUpdateLogError = kUpdateLogCategory | 2;
constexpr std::uint32_t kUpdateLogWarning = kUpdateLogCategory | 3;
constexpr std::uint32_t kUpdateLogInfo = kUpdateLogCategory | 4;

constexpr std::uint32_t kVersionIgnoredBit = 0x40u;
// File name of the lock inside QRBCSRuntimeFolder. Programs exclude each other only while they use
// the same name in the same folder.
constexpr const char* kLockName = "GlobalQRBCSUpdateinProgress";
constexpr const wchar_t* kRegisterSwitch = L"/regserver";

// The lock is this thread's already when a check reconnects from inside itself.
thread_local int t_lockDepth = 0;

// Guards g_bounds, which is copied whole in both directions, so no thread sees a half-written set
// of limits.
std::mutex g_boundsMutex;
TQRBCSUpdateBounds g_bounds;

const wchar_t* UpperYesNo(bool value) { return value ? L"YES" : L"NO"; }
const wchar_t* LowerYesNo(bool value) { return value ? L"yes" : L"no"; }

void Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A folder of this user's that no one else can write into.
bool IsPrivateFolder(const std::filesystem::path& folder) {
  // lstat does not follow a link, so a symbolic link to a folder fails the S_ISDIR test even when
  // its target would pass.
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Only write permission for group and others is refused: 0700 and 0755 pass, 0770 and 0702 do
  // not.
  return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the program has an installer service to take the server from.
bool HasInstallerService() {
  // The service is fetched only to learn that it exists and is given back at once under the same
  // ID, so no reference is kept.
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  if (!app) return false;
  Qrbapp::IQRBAppService* service = app->GetService(Qrbapp::IID_IQRBInstaller, false);
  if (!service) return false;
  app->ReleaseService(service, Qrbapp::IID_IQRBInstaller);
  return true;
}

bool SamePath(const std::wstring& a, const std::wstring& b) { return Platform::ToUpper(a) == Platform::ToUpper(b); }

// The full, normalised form of a path the caller gives, as the process list shows paths.
std::wstring NormalPath(const std::wstring& path) {
  // An empty path must stay empty, because StopQRBCS takes it to mean every instance.
  if (path.empty()) return path;
  std::error_code error;
  // weakly_canonical resolves links and dots in the part of the path that exists and accepts a
  // missing rest, so a program file that is gone can still be compared. On an error the caller's
  // text is used unchanged.
  const std::filesystem::path normal = std::filesystem::weakly_canonical(Platform::ToUtf8(path), error);
  return error ? path : Platform::FromUtf8(normal.string());
}

// Starts the server's program with its registration switch, as the user and without a shell,
// and waits until it has registered itself (its process ID in the settings store) or ended.
bool StartServerProgram(const std::wstring& path) {
  auto& log = InfoFormatter();
  if (path.empty()) return false;
  const std::string program = Platform::ToUtf8(path);
  std::error_code error;
  // The execute test alone would let a folder through, since folders usually carry that permission
  // too; hence the test for a regular file first.
  if (!std::filesystem::is_regular_file(program, error) || ::access(program.c_str(), X_OK) != 0) {
    log.PrintMessage(kUpdateLogWarning, L"QRBCC: no QRBCS program at %s", path.c_str());
    return false;
  }
  int spawnError = 0;
  const int pid = Platform::SpawnDetachedProcess(program, {Platform::ToUtf8(kRegisterSwitch)}, &spawnError);
  if (pid < 0) {
    log.PrintMessage(kUpdateLogWarning, L"QRBCC: start of %s %s failed, error(%i)", path.c_str(), kRegisterSwitch, spawnError);
    return false;
  }
  // The limit is read once, after the start, so a later SetQRBCSUpdateBounds does not move a
  // deadline that is already running.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(GetQRBCSUpdateBounds().registrationMs);
  for (;;) {
    // Only the child's own process ID counts; an entry left by an earlier server does not end the
    // wait. The program goes on running as the server, so its exit status still has to be
    // collected later, or it would stay as a zombie once it ends.
    if (ReadRegisteredCSProcessId() == static_cast<std::uint32_t>(pid)) {
      Platform::ReapInBackground(pid);
      return true;
    }
    int exitCode = 0;
    // This short wait is also the loop's only pause between two looks at the registration. A
    // program that ends here has failed whatever its exit code, even 0.
    if (Platform::WaitChild(pid, 10, &exitCode) == Platform::WaitResult::Ended) {
      log.PrintMessage(kUpdateLogWarning, L"QRBCC: %s %s ended with exit code %i before it registered", path.c_str(),
                       kRegisterSwitch, exitCode);
      return false;
    }
    // Tested last, so the registration and the child are each looked at once even with a limit of
    // 0 ms.
    if (std::chrono::steady_clock::now() >= deadline) break;
  }
  log.PrintMessage(kUpdateLogWarning, L"QRBCC: %s %s did not register in time, ended", path.c_str(), kRegisterSwitch);
  ::kill(pid, SIGKILL);
  // The killed child is still waited for, so that it does not stay as a zombie. The outcome makes
  // no difference: the start has failed either way.
  int exitCode = 0;
  Platform::WaitChild(pid, 5000, &exitCode);
  return false;
}

// The instances of this user still running after the wait, at most so long.
std::size_t WaitForInstancesToEnd(std::uint32_t timeoutMs) {
  // Counts at least once, even with a time-out of 0, then every 20 ms. The answer is 0 as soon as
  // no instance is left, otherwise the count at the deadline. Instances started by other programs
  // of the same user are counted too.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const std::size_t count = ListQRBCSInstances().size();
    if (count == 0 || std::chrono::steady_clock::now() >= deadline) return count;
    Sleep(20);
  }
}

}  // namespace

// The bytes run from the major number down, so a plain unsigned comparison orders versions. Bit
// 0x40 of the lowest byte is cleared on both sides first: 0x03000045 counts as 0x03000005 and
// meets a requirement of 0x03000005, while 0x03000004 does not.
bool IsQRBCSVersionAtLeast(std::uint32_t installed, std::uint32_t required) {
  return (installed & ~kVersionIgnoredBit) >= (required & ~kVersionIgnoredBit);
}

bool IsQRBCSForceKillVersion(std::uint32_t installed) { return installed >= 0x03000000u && installed <= 0x03000004u; }

// Gives a copy, so the caller can use the values after the mutex is free again.
TQRBCSUpdateBounds GetQRBCSUpdateBounds() {
  std::lock_guard lock(g_boundsMutex);
  return g_bounds;
}

void SetQRBCSUpdateBounds(const TQRBCSUpdateBounds& bounds) {
  std::lock_guard lock(g_boundsMutex);
  g_bounds = bounds;
}

std::wstring QRBCSRuntimeFolder() {
  // The variable is used only when it holds an absolute path to a folder that passes
  // IsPrivateFolder; otherwise the folder below the temporary directory is taken.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
    return Platform::FromUtf8(runtime);
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) temporary = "/tmp";
  // The user ID keeps users apart in the shared temporary directory, for example "/tmp/qrb-1000"
  // for user 1000. The result of mkdir is not looked at, because the folder normally exists from
  // an earlier run; the check after it decides.
  const std::filesystem::path folder = temporary / ("qrb-" + std::to_string(::geteuid()));
  ::mkdir(folder.c_str(), 0700);
  // A folder someone else made (or a link in its place) is not ours to use.
  if (!IsPrivateFolder(folder)) return {};
  return Platform::FromUtf8(folder.string());
}

// Only opens the lock file; the lock itself is taken in Acquire. The first open, with O_EXCL,
// succeeds for exactly one program when the file is new, which is how Created is told from Opened.
// O_CLOEXEC keeps the descriptor out of the server started later: an flock belongs to the open
// file, so an inherited descriptor could hold the lock after this program has died.
TQRBCSUpdateLock::TQRBCSUpdateLock() {
  const std::wstring folder = QRBCSRuntimeFolder();
  if (folder.empty()) return;
  const std::string path = (std::filesystem::path(Platform::ToUtf8(folder)) / kLockName).string();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ >= 0) {
    created_ = true;
    return;
  }
  // Only an existing file is worth a second try. After any other error fd_ stays negative and
  // Acquire answers false.
  if (errno == EEXIST) fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
}

// The file is left in place on purpose of the locking: if it were deleted, one program could hold
// the old file while another locks a new one of the same name.
TQRBCSUpdateLock::~TQRBCSUpdateLock() {
  Release();
  if (fd_ >= 0) ::close(fd_);
}

// flock has no time-out of its own, so it is tried without blocking every 5 ms until the deadline,
// and at least once even with a time-out of 0.
bool TQRBCSUpdateLock::Acquire(std::uint32_t timeoutMs) {
  if (fd_ < 0) return false;
  // Repeated calls are not counted: after two calls a single Release frees the lock.
  if (held_) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return true;
    }
    // Held by someone else or interrupted by a signal means try again; any other error would not
    // go away by waiting.
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Sleep(5);
  }
}

// Does nothing unless the lock is held, so the destructor can call it after an explicit Release.
void TQRBCSUpdateLock::Release() {
  if (!held_) return;
  ::flock(fd_, LOCK_UN);
  held_ = false;
}

// Finds instances by the file name of their program, in whatever folder it lies and ignoring case.
// StopQRBCS narrows the list to one path afterwards.
std::vector<TQRBCSInstance> ListQRBCSInstances() {
  std::vector<TQRBCSInstance> instances;
  const std::wstring name = Platform::ToUpper(kCSExecutableName);
  const uid_t user = ::geteuid();
  for (std::uint32_t pid : Platform::ListProcessIds()) {
    struct stat st {};
    // The owner of the process's folder is the user it runs as. A process that ended since the
    // listing fails the stat and is passed over.
    if (::stat((Platform::ProcRoot() / std::to_string(pid)).c_str(), &st) != 0 || st.st_uid != user) continue;
    const std::filesystem::path image = Platform::ProcessImagePath(pid);
    if (image.empty() || Platform::ToUpper(Platform::FromUtf8(image.filename().string())) != name) continue;
    instances.push_back({pid, Platform::FromUtf8(image.string())});
  }
  return instances;
}

// ---- the client's part

bool TQRBCommunicationClient::CheckCOMAccessDenied(std::int32_t result) {
  // The answer is true when access was not denied, so callers treat false as the refusal. By then
  // the state is set and the user has been told, and they only throw.
  if (result != CS_E_ACCESSDENIED) return true;
  Log(kUpdateLogError, L"QRBCC: (2) COM access denied");
  SetStatus(dcsCOMInitializationFailed);
  InfoFormatter().ShowMessageID(QRBCC_MSG_ACCESS_DENIED, L"");
  return false;
}

void TQRBCommunicationClient::ConnectServer() {
  // One program at a time installs or updates the server; an internal client installs nothing.
  std::unique_ptr<TQRBCSUpdateLock> lock;
  // Stays true for an internal client, for a nested call and when no lock file could be opened;
  // only a wait that ends without the lock prevents the check.
  bool locked = true;
  if (!internal_) {
    lock = std::make_unique<TQRBCSUpdateLock>();
    // The outer call on this thread holds the lock through another descriptor. flock treats the
    // two as rivals even within one process, so an Acquire here would wait out its whole limit and
    // fail.
    if (t_lockDepth > 0) {
      lock.reset();
    } else if (lock->IsOpen()) {
      Log(kUpdateLogInfo, Platform::FormatW(L"QRBCC: ConnectServer (Mutex %s)", lock->Created() ? L"Created" : L"Opened"));
      locked = lock->Acquire(GetQRBCSUpdateBounds().lockWaitMs);
    } else {
      Log(kUpdateLogWarning, L"QRBCC: ConnectServer - the lock GlobalQRBCSUpdateinProgress cannot be made, going on without it");
    }
  }
  Log(kUpdateLogInfo, L"QRBCC: ConnectServer Begin");
  // The check always works with the server on this computer.
  serverMachine_.clear();
  if (locked) {
    // Raised for the length of the check, and lowered on an exception too; otherwise later calls
    // on this thread would go on without the lock.
    ++t_lockDepth;
    try {
      CheckAndEnsureInstalledVersion();
    } catch (...) {
      --t_lockDepth;
      throw;
    }
    --t_lockDepth;
  } else {
    Log(kUpdateLogError, Platform::FormatW(L"QRBCC: ConnectServer - another program held GlobalQRBCSUpdateinProgress for more "
                                     L"than %u ms, no connection to QRBCS",
                                     GetQRBCSUpdateBounds().lockWaitMs));
    DisconnectServer();
    InfoFormatter().ShowMessageID(QRBCC_MSG_GENERAL_ERROR, L"");
    SetStatus(dcsCOMInitializationFailed);
  }
  if (!internal_) {
    // The lock is null in a nested call, which leaves the outer call's lock untouched until the
    // outer check is done.
    if (lock) lock->Release();
    Log(kUpdateLogInfo, L"QRBCC: ConnectServer Finished");
    if (lock && lock->Created()) Log(kUpdateLogInfo, L"QRBCC: ConnectServer Closing Mutex");
    lock.reset();
  } else {
    Log(kUpdateLogInfo, L"QRBCC: ConnectServer, intern, Finished");
  }
  // Reads from the server make sense only after a usable check. Both messages below are locals
  // whose contents are dropped.
  if (status_ == dcsCOMInitializationFailed) return;
  reconnectCounter_ = 0;
  TUDPMsgV6 message(nullptr);
  ReadUDPV6(message);
  TUDPMsg record;
  ReadUDPBroadCast(record);
}

// Returns true only when the V5 interface exists and the server has told its location. No
// exception leaves the method, so callers have to look at the result or the state.
bool TQRBCommunicationClient::CheckAndEnsureInstalledVersion() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::CheckAndEnsureInstalledVersion");
  bool result = false;
  try {
    std::int32_t created = CreateQRBCSIntfV4(intfV4_);
    Log(kUpdateLogInfo, L"QRBCC: CoQRBCSIntf4::Create() (FirstTry) " +
                      InfoFormatter().GetWin32ErrorText(static_cast<std::uint32_t>(created)));
    // An internal client skips the installation; its failed creation leaves the pointer empty and
    // ends at the test for intfV4_ below.
    if (created < 0 && !internal_) {
      Log(kUpdateLogWarning, L"QRBCC: (1) CoQRBCSIntfV4::Create() failed");
      // A refusal comes from a server that is there, so it ends the check before InstallServer is
      // tried.
      if (!CheckCOMAccessDenied(created))
        throw Qrbutil_ns::Exception(L"A COM access error occurred on QRBCS creation!\nNo connection to QRBCS possible.");
      DisconnectServer();
      if (!InstallServer())
        throw Qrbutil_ns::Exception(L"The QRBCS could not be installed!\nNo connection to QRBCS possible.");
      created = CreateQRBCSIntfV4(intfV4_);
      Log(kUpdateLogInfo, L"QRBCC: CoQRBCSIntf4::Create() (AfterInstall) " +
                        InfoFormatter().GetWin32ErrorText(static_cast<std::uint32_t>(created)));
      if (created < 0) {
        if (!CheckCOMAccessDenied(created))
          throw Qrbutil_ns::Exception(L"The QRBCS was installed or updated but is not accessible!");
        InfoFormatter().ShowMessageID(QRBCC_MSG_NOT_INSTALLED, L"");
        throw Qrbutil_ns::Exception(L"Got no valid interface for QRBCS for some, unkown reason!");
      }
    }
    if (!intfV4_)
      throw Qrbutil_ns::Exception(
          L"Unexpected error on prepare of QRBCS interface! Got invalid interface!\nNo connection to QRBCS possible.");

    Log(kUpdateLogInfo, L"QRBCC: (8) Trying to get QRBCS version");
    std::uint32_t version = 0;
    std::int32_t versionResult = 0;
    // Result 0 with version 0 means the server is still starting, so only that case is asked
    // again: at most three calls with 100 ms between them. An error or a real version ends the
    // loop at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt) Sleep(100);
      versionResult = intfV4_->GetVersion(version);
      if (versionResult != 0 || version != 0) break;
    }
    Log(kUpdateLogInfo, Platform::FormatW(
                      L"QRBCC: (9) QRBCS version is %08x, required is %08x; COM-result(0x%08x) any COM-error(%s)",
                      version, requiredVersion_, static_cast<std::uint32_t>(versionResult),
                      LowerYesNo(versionResult < 0)));
    if (versionResult < 0) {
      if (!CheckCOMAccessDenied(versionResult))
        throw Qrbutil_ns::Exception(L"QRBCC: (9) QRBCS get version failed, COM access error!");
      throw EQRBCSErrCom(L"QRBCC: (9) QRBCS get version failed");
    }

    // Becomes false only where the failed state has already been set without a throw, so that the
    // end of the block does not overwrite it with dcsDisconnected.
    bool usable = true;
    if (IsQRBCSVersionAtLeast(version, requiredVersion_)) {
      const std::int32_t createdV5 = CreateQRBCSIntfV5(intfV5_);
      Log(kUpdateLogInfo, L"QRBCC: (17) CoQRBCSIntfV5::Create()");
      if (createdV5 < 0) {
        if (!CheckCOMAccessDenied(createdV5))
          throw Qrbutil_ns::Exception(L"QRBCC: (17) Get QRBCS V5 interface version failed, COM access error!");
        throw EQRBCSErrCom(L"QRBCC: (17) Get QRBCS V5 interface version failed!");
      }
      // The location is asked before the state says the server is usable.
      std::wstring path;
      if (!GetServerLocation(path)) throw Qrbutil_ns::Exception(L"QRBCC: (17) Call CSCommand for location request failed!");
      Log(kUpdateLogInfo, Platform::FormatW(L"QRBCC: (17) handle(0x%08x)connected to server path(%s)", handle_, path.c_str()));
      result = true;
    } else {
      Log(kUpdateLogInfo, Platform::FormatW(
                        L"QRBCC: Enter Update : QRBCS version is %08x, required is %08x, CCIntern(%s) CS-StandaloneUpdt(%s)",
                        version, requiredVersion_, UpperYesNo(internal_), L"NO"));
      // Our own connection must go first: the server lives as long as it has a client, so the wait
      // below would otherwise run into its limit because of us.
      DisconnectServer();
      // A server ends with its last client; one that another program still uses goes on.
      if (const std::size_t left = WaitForInstancesToEnd(GetQRBCSUpdateBounds().instancesEndMs))
        Log(kUpdateLogWarning, Platform::FormatW(L"QRBCC: (9) Update warn.: there is an unwanted QRBCS instance count(%i) running",
                                           static_cast<int>(left)));
      if (!UpdateServer(IsQRBCSForceKillVersion(version))) throw EQRBCSUpdateErr(L"Update of QRBCS failed for some reason!");
      const std::int32_t again = CreateQRBCSIntfV4(intfV4_);
      Log(kUpdateLogInfo, L"QRBCC: (10) CoQRBCSIntf4::Create() (AfterUpdate) " +
                        InfoFormatter().GetWin32ErrorText(static_cast<std::uint32_t>(again)));
      if (again < 0) {
        if (!CheckCOMAccessDenied(again))
          throw Qrbutil_ns::Exception(
              L"QRBCC: (15) QRBCS update failed! Failed to create COM interface for QRBCS access after update of QRBCS!");
        throw EQRBCSErrCom(L"QRBCC: Got no COM-interface after update of QRBCS!");
      }
      // Cleared so that the old server's version cannot pass for the new one's. A version of 0 is
      // asked for again after 500 ms, with three calls at most.
      version = 0;
      for (int attempt = 0; attempt < 3 && version == 0; ++attempt) {
        if (attempt) Sleep(500);
        if (intfV4_->GetVersion(version) < 0) break;
      }
      if (!IsQRBCSVersionAtLeast(version, requiredVersion_)) {
        Log(kUpdateLogError, Platform::FormatW(L"QRBCC: (10) Update failed.: QRBCS version is %08x, required is %08x",
                                         version, requiredVersion_));
        throw EQRBCSUpdateVersionErr(L"Got still wrong QRBCS version after seemingly update of QRBCS!");
      }
      const std::int32_t againV5 = CreateQRBCSIntfV5(intfV5_);
      Log(kUpdateLogInfo, L"QRBCC: (10) CoQRBCSIntfV5::Create()");
      if (againV5 < 0) {
        if (!CheckCOMAccessDenied(againV5))
          throw Qrbutil_ns::Exception(
              L"QRBCC: (16) Got no COM-interface V5 after update of QRBCS, COM  access error occurred!");
        throw EQRBCSErrCom(
            L"QRBCC: (16) QRBCS update failed! Failed to create COM interface V5 for QRBCS access after update of QRBCS!");
      }
      // The message itself is not used. The state is looked at after this read, and a failed state
      // skips the request for the location.
      TUDPMsgV6 discarded(nullptr);
      ReadUDPV6(discarded);
      std::wstring path;
      if (status_ != dcsCOMInitializationFailed && GetServerLocation(path)) {
        Log(kUpdateLogInfo, Platform::FormatW(L"QRBCC: (10) handle(0x%08x)connected to server path(%s)", handle_, path.c_str()));
        InfoFormatter().ShowMessageID(QRBCC_MSG_UPDATED, L"");
        result = true;
      } else {
        // The server was updated but cannot be reached: the user restarts when it suits, and
        // unsaved work stays open meanwhile.
        Log(kUpdateLogError, L"QRBCS: (10) Access QRBCS via V5 failed. Call CSCommand for location request failed!");
        DisconnectServer();
        InfoFormatter().ShowMessageID(QRBCC_MSG_RESTART, L"");
        SetStatus(dcsCOMInitializationFailed);
        usable = false;
      }
    }
    // Disconnected is the good outcome here: the server is ready, and ConnectServer goes on
    // because the state is not the failed one.
    if (usable) SetStatus(dcsDisconnected);
  } catch (const EQRBCSUpdateVersionErr& error) {
    // Handlers are tried from top to bottom, so the specific errors must stay above
    // Qrbutil_ns::Exception and the catch-all. Each one disconnects before it sets the failed
    // state, so no interface from a half-finished check is kept in use.
    DisconnectServer();
    Log(kUpdateLogError, Platform::FormatW(L"QRBCC: Version error(%s) on QRBCS update", error.Message().c_str()));
    InfoFormatter().ShowMessageID(QRBCC_MSG_UPDATE_FAILED, L"");
    SetStatus(dcsCOMInitializationFailed);
  } catch (const EQRBCSUpdateErrInstRunnig& error) {
    DisconnectServer();
    Log(kUpdateLogWarning, Platform::FormatW(L"QRBCC: Runnig instance error(%s) on QRBCS update", error.Message().c_str()));
    InfoFormatter().ShowMessageID(QRBCC_MSG_INSTANCE_RUNNING, L"");
    SetStatus(dcsCOMInitializationFailed);
  } catch (const EQRBCSUpdateErr& error) {
    DisconnectServer();
    Log(kUpdateLogWarning, Platform::FormatW(L"QRBCC: Update failed! Error(%s)", error.Message().c_str()));
    InfoFormatter().ShowMessageID(QRBCC_MSG_UPDATE_FAILED, L"");
    SetStatus(dcsCOMInitializationFailed);
  } catch (const EQRBCSErrCom& error) {
    DisconnectServer();
    Log(kUpdateLogError, Platform::FormatW(L"QRBCC: Error(%s) during interface use!", error.Message().c_str()));
    InfoFormatter().ShowMessageID(QRBCC_MSG_COM_ERROR, L"");
    SetStatus(dcsCOMInitializationFailed);
  } catch (const Qrbutil_ns::Exception& error) {
    // Refused access and a failed installation arrive here with their message already shown, so
    // this handler only logs.
    DisconnectServer();
    Log(kUpdateLogError, Platform::FormatW(L"QRBCC: (7) Error(%s) during init", error.Message().c_str()));
    SetStatus(dcsCOMInitializationFailed);
  } catch (...) {
    DisconnectServer();
    Log(kUpdateLogError, L"QRBCC: (7) Any Error during init");
    SetStatus(dcsCOMInitializationFailed);
  }
  Log(kUpdateLogInfo, Platform::FormatW(L"QRBCC: CheckAndEnsure server version done, ret(%s) state(%s)",
                                  result ? L"True" : L"False", GetStatusText().c_str()));
  return result;
}

// On success the state is left alone and the caller has to create the interface again. Every
// failure shows one message and ends in the failed state.
bool TQRBCommunicationClient::InstallServer() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::InstallServer");
  auto& log = InfoFormatter();
  std::wstring target = internal_ ? GetCSPathToInstall(csi_AppDirectory, -1)
                                  : GetCSPathToInstall(csi_RegLocalSeverV4, csi_AppDirectory);
  try {
    if (!internal_) {
      Log(kUpdateLogInfo, Platform::FormatW(L"QRBCC: (3) Trying to install QRBCS to %s", target.c_str()));
      // The package names the server but carries no file of it: the server is our own
      // program, found where it was registered or beside this one.
      if (!HasInstallerService())
        throw EQRBCSUpdateErrInstRunnig(L"QRBCS update not possible! Got no Installer/Filemanager instance.");
    }
    // True means that the new process has registered itself, not merely that it was started.
    if (StartServerProgram(target)) {
      Log(kUpdateLogInfo, Platform::FormatW(L"QRBCC: Install QRBCS succeeded to %s", target.c_str()));
      Log(kUpdateLogInfo, L"QRBCC: (5) InstallServer ok");
      return true;
    }
    Log(kUpdateLogWarning, L"Faild to install new QRBCS on it's predecessor location, generate second chance!");
    // The second chance would be the temporary folder, where anyone could put a program of
    // their own in the server's place: it is not used.
    if (internal_)
      Log(kUpdateLogWarning, Platform::FormatW(L"QRBCC::InstallServer (4) -> Faild to register selfcontained QRBCS(%s)",
                                         target.c_str()));
    Log(kUpdateLogError, L"QRBCS install -> general error installation failed!");
    log.ShowMessageID(QRBCC_MSG_NOT_CREATED, L"");
  } catch (const EQRBCSUpdateErrInstRunnig& error) {
    Log(kUpdateLogWarning, error.Message());
    log.ShowMessageID(QRBCC_MSG_UPDATE_BLOCKED, L"");
  } catch (const std::exception& error) {
    Log(kUpdateLogError, Platform::FormatW(L"QRBCC::InstallServer -> failed, msg(%s)", Platform::FromUtf8(error.what()).c_str()));
    log.ShowMessageID(QRBCC_MSG_NOT_CREATED, L"");
  }
  // Reached from the handlers as well as from a failed start, so all failures share this state and
  // result.
  SetStatus(dcsCOMInitializationFailed);
  return false;
}

// Tries the server's usual place first and the application's folder second. With forceKill, the
// instances at the first place are stopped beforehand; the outcome of that stop does not hold up
// the update.
bool TQRBCommunicationClient::UpdateServer(bool forceKill) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::UpdateServer");
  auto& log = InfoFormatter();
  DisconnectServer();
  // Gives a server that ends with its last client a moment to go before the next one is started.
  Sleep(250);
  std::wstring target = internal_ ? GetCSPathToInstall(csi_AppDirectory, -1)
                                  : GetCSPathToInstall(csi_RegLocalSeverV4, csi_AppDirectory);
  Log(kUpdateLogInfo, Platform::FormatW(L"QRBCC: (10) Trying to update QRBCS at %s, ForceKill(%s)", target.c_str(),
                                  UpperYesNo(forceKill)));
  try {
    // Without a place there is nothing of that place to stop; an empty path would stop all.
    if (forceKill && !target.empty()) StopQRBCS(target);
    if (!internal_ && !HasInstallerService())
      throw EQRBCSUpdateErrInstRunnig(L"QRBCS update not possible! Got no Installer/Filemanager instance.");
    bool started = StartServerProgram(target);
    if (!started) {
      Log(kUpdateLogWarning, L"Faild to update new QRBCS on it's predecessor location, generate second chance!");
      // From here on target names the second place, so a later message about missing write access
      // shows this path and not the first. For an internal client both places come from the same
      // request.
      target = GetCSPathToInstall(csi_AppDirectory, -1);
      Log(kUpdateLogInfo, Platform::FormatW(L"QRBCC: (11) Trying to update QRBCS to %s", target.c_str()));
      started = StartServerProgram(target);
      // The third chance would be the temporary folder: it is not used.
      if (!started) Log(kUpdateLogWarning, L"Faild to update new QRBCS on this application image directory, generate third chance!");
    }
    if (started) {
      Log(kUpdateLogInfo, L"QRBCC: (13) UpdateServer ok");
      return true;
    }
    log.ShowMessageID(QRBCC_MSG_NO_WRITE_ACCESS, L"", target.c_str());
  } catch (const EQRBCSUpdateErrInstRunnig& error) {
    Log(kUpdateLogWarning, error.Message());
    log.ShowMessageID(QRBCC_MSG_UPDATE_BLOCKED, L"");
  } catch (const std::exception& error) {
    Log(kUpdateLogError, Platform::FormatW(L"QRBCC::UpdateServer -> failed, msg(%s)", Platform::FromUtf8(error.what()).c_str()));
    log.ShowMessageID(QRBCC_MSG_NO_WRITE_ACCESS, L"", target.c_str());
  }
  SetStatus(dcsCOMInitializationFailed);
  return false;
}

// An empty path stands for every instance of this user. True means that none is left, which
// includes the case that none was found.
bool TQRBCommunicationClient::StopQRBCS(const std::wstring& path) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::StopQRBCS");
  // The process list shows resolved paths, so a path given through a link would match nothing
  // without this step.
  const std::wstring wanted = NormalPath(path);
  // Lists the processes afresh on each call; it serves once to find the instances and once more to
  // confirm that they are gone.
  auto matching = [&wanted] {
    std::vector<TQRBCSInstance> found;
    for (TQRBCSInstance& instance : ListQRBCSInstances())
      if (wanted.empty() || SamePath(instance.path, wanted)) found.push_back(std::move(instance));
    return found;
  };
  const std::vector<TQRBCSInstance> instances = matching();
  Log(kUpdateLogInfo, Platform::FormatW(L"TQRBCommunicationClient::StopQRBCS - Try to close still running QRBCS, path(%s), "
                                  L"found instances(%i)",
                                  path.c_str(), static_cast<int>(instances.size())));
  if (instances.empty()) return true;
  Log(kUpdateLogWarning, Platform::FormatW(L"Try to close still running QRBCS instances, path(%s)",
                                     path.empty() ? L"ALL" : path.c_str()));
  const std::uint32_t closeMs = GetQRBCSUpdateBounds().closeMs;
  bool closed = true;
  // Close stands to the left of && so that it runs for each instance. With the operands swapped,
  // the first failure would leave the remaining instances running.
  for (const TQRBCSInstance& instance : instances)
    closed = Qrbutil_ns::TQRBProcessInfo::Close(instance.processId, closeMs, true) && closed;
  // The second listing also catches an instance that was started at this path while the others
  // were being closed.
  return closed && matching().empty();
}

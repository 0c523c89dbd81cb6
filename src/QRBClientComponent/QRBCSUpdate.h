#pragma once
// Starting, checking and updating the device server (the unit "QRBCC_QRBCSUpdate"): the
// exceptions the check raises and catches, the version rule, the bounds of its waits and the
// lock that lets one program at a time install or update the server.
#include <cstdint>
#include <string>
#include <vector>

#include "QRBUtil/Assert.h"

// A server call failed.
class EQRBCSErrCom : public Qrbutil_ns::Exception {
 public:
  using Exception::Exception;
};
// The update failed.
class EQRBCSUpdateErr : public Qrbutil_ns::Exception {
 public:
  using Exception::Exception;
};
// Still a wrong version after the update.
class EQRBCSUpdateVersionErr : public Qrbutil_ns::Exception {
 public:
  using Exception::Exception;
};
// The update is blocked: a running instance, or no installer service.
class EQRBCSUpdateErrInstRunnig : public Qrbutil_ns::Exception {
 public:
  using Exception::Exception;
};

// The messages of installing and updating the server.
inline constexpr std::uint32_t QRBCC_MSG_NOT_INSTALLED = 0xA1010005u;
inline constexpr std::uint32_t QRBCC_MSG_INSTANCE_RUNNING = 0xA1010006u;
inline constexpr std::uint32_t QRBCC_MSG_UPDATED = 0x81010004u;
inline constexpr std::uint32_t QRBCC_MSG_NO_WRITE_ACCESS = 0xA1010009u;
inline constexpr std::uint32_t QRBCC_MSG_NOT_CREATED = 0xA101000Au;
inline constexpr std::uint32_t QRBCC_MSG_RESTART = 0x21010010u;
inline constexpr std::uint32_t QRBCC_MSG_GENERAL_ERROR = 0xA1010011u;
inline constexpr std::uint32_t QRBCC_MSG_UPDATE_BLOCKED = 0xA1010012u;

// Versions hold one byte per number, major first; bit 6 (0x40) takes no part in a comparison.
bool IsQRBCSVersionAtLeast(std::uint32_t installed, std::uint32_t required);
// Servers 3.0.0.0 to 3.0.0.4 are ended by force before an update.
bool IsQRBCSForceKillVersion(std::uint32_t installed);

// How long the check waits; tests shorten them.
struct TQRBCSUpdateBounds {
  std::uint32_t lockWaitMs = 60000;       // for the lock between programs
  std::uint32_t instancesEndMs = 5000;    // for old instances to end before an update
  std::uint32_t registrationMs = 15000;   // for a started server to register itself
  std::uint32_t closeMs = 2000;           // for each instance that StopQRBCS closes
};
TQRBCSUpdateBounds GetQRBCSUpdateBounds();
void SetQRBCSUpdateBounds(const TQRBCSUpdateBounds& bounds);

// The user's runtime folder, which holds the lock file: $XDG_RUNTIME_DIR when it is a folder
// of this user's that only the user can write, else "qrb-<uid>" in the temporary folder,
// created for the user alone. Empty when neither can be had.
std::wstring QRBCSRuntimeFolder();

// The lock "GlobalQRBCSUpdateinProgress" between programs: an advisory lock on a file of that
// name in the user's runtime folder. Each object opens the file for itself, so two objects
// exclude each other in one process as in two.
class TQRBCSUpdateLock {
 public:
  TQRBCSUpdateLock();
  ~TQRBCSUpdateLock();
  TQRBCSUpdateLock(const TQRBCSUpdateLock&) = delete;
  TQRBCSUpdateLock& operator=(const TQRBCSUpdateLock&) = delete;

  // False when the file cannot be opened or made.
  bool IsOpen() const { return fd_ >= 0; }
  // This object made the file (else it opened one that was there).
  bool Created() const { return created_; }
  // Waits at most so long for the lock; true when it is held.
  bool Acquire(std::uint32_t timeoutMs);
  void Release();

 private:
  int fd_ = -1;
  bool created_ = false;
  bool held_ = false;
};

// The running server instances of this user: their process IDs and program paths.
struct TQRBCSInstance {
  std::uint32_t processId = 0;
  std::wstring path;
};
std::vector<TQRBCSInstance> ListQRBCSInstances();

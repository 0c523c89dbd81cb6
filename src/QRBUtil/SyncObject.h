#pragma once
// The lock of every block object and of many services. Read and write are separate operations
// of the interface but act on one recursive mutex: readers exclude each other as well, and a
// thread that holds the lock may take it again in either mode.
#include <mutex>

namespace Qrbutil_ns {

class IQRBSyncObject {
 public:
  virtual void ReadLock(const char* label) = 0;
  virtual void ReadUnlock() = 0;
  virtual void WriteLock(const char* label) = 0;
  virtual void WriteUnlock() = 0;
  virtual ~IQRBSyncObject() = default;
};

class TQRBSyncObject : public IQRBSyncObject {
 public:
  TQRBSyncObject() = default;
  // A copy gets a fresh, unlocked lock of its own.
  TQRBSyncObject(const TQRBSyncObject&) : IQRBSyncObject() {}
  TQRBSyncObject& operator=(const TQRBSyncObject&) { return *this; }
  ~TQRBSyncObject() override = default;

  void ReadLock(const char*) override { mutex_.lock(); }
  void ReadUnlock() override { mutex_.unlock(); }
  void WriteLock(const char*) override { mutex_.lock(); }
  void WriteUnlock() override { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

// Scoped guard: holds the lock from the end of its construction to the start of its
// destruction. A null sync object takes nothing.
class TBAutoLock {
 public:
  // Label "no debug".
  TBAutoLock(IQRBSyncObject* sync, bool write) : TBAutoLock(sync, write, "no debug") {}
  // The usual form, with the lock-site label.
  TBAutoLock(IQRBSyncObject* sync, bool write, const char* label)
      : label_(label), sync_(sync), write_(write) {
    if (sync_) {
      if (write_) sync_->WriteLock(label_);
      else sync_->ReadLock(label_);
    }
  }
  TBAutoLock(IQRBSyncObject& sync, bool write, const char* label)
      : TBAutoLock(&sync, write, label) {}
  // Without a label: the label stays null.
  TBAutoLock(IQRBSyncObject& sync, bool write) : TBAutoLock(&sync, write, nullptr) {}
  ~TBAutoLock() {
    if (sync_) {
      if (write_) sync_->WriteUnlock();
      else sync_->ReadUnlock();
    }
  }
  TBAutoLock(const TBAutoLock&) = delete;
  TBAutoLock& operator=(const TBAutoLock&) = delete;

  const char* Label() const { return label_; }

 private:
  const char* label_;
  IQRBSyncObject* sync_;
  bool write_;
};

}  // namespace Qrbutil_ns

// Lock-site label: source file, (function) and line, as every lock of the system names its place.
#define QRB_LOCK_STR2(x) #x
#define QRB_LOCK_STR(x) QRB_LOCK_STR2(x)
#define QRB_LOCK_SITE(fn) (__FILE__ " (" fn ") line: " QRB_LOCK_STR(__LINE__))

#pragma once
// Per-thread call stacks, the scoped function trace and scope profiling of the runtime
// protocol. Functions announce themselves with a TQRBFI; while call tracing (mask 0x200) is on
// the protocol records them, writes entry and exit lines at message level 5 or more, and warns
// about calls of 200 ms or more.
#include <cstdint>
#include <mutex>
#include <vector>

namespace Qrbinfo_ns {

class TQRBInfoFormatter;

// One open call. The name is not copied: callers pass texts that outlive the call.
struct TQRBStackItem {
  const wchar_t* name = nullptr;
  std::int64_t start = 0;  // counter value at entry
};

// Open calls of one thread, the oldest first.
using TQRBStackItems = std::vector<TQRBStackItem>;

class TQRBThreadStack : public TQRBStackItems {
 public:
  // Announced calls not yet ended, including those beyond the maximum depth (not recorded).
  std::uint32_t depth = 0;
};

// Scoped call trace: enters the function on construction, leaves it on destruction.
class TQRBFI {
 public:
  explicit TQRBFI(const wchar_t* name);
  // The same on a formatter of one's own.
  TQRBFI(TQRBInfoFormatter& formatter, const wchar_t* name);
  ~TQRBFI();
  TQRBFI(const TQRBFI&) = delete;
  TQRBFI& operator=(const TQRBFI&) = delete;

 private:
  TQRBInfoFormatter* formatter_;
};

// Measures one scope with up to 31 named checkpoints and logs one line at its end when
// profiling (mask 0x400000) is on.
class TFunctionProf {
 public:
  TFunctionProf(const wchar_t* name, void* contextPointer, std::uint32_t contextValue,
                bool enabled);
  TFunctionProf(TQRBInfoFormatter& formatter, const wchar_t* name, void* contextPointer,
                std::uint32_t contextValue, bool enabled);
  ~TFunctionProf();
  TFunctionProf(const TFunctionProf&) = delete;
  TFunctionProf& operator=(const TFunctionProf&) = delete;

  // withHeap adds the allocated heap in kilobytes to the checkpoint.
  void AddCheckpoint(const wchar_t* name, bool withHeap);

 private:
  struct Checkpoint {
    std::int64_t time = 0;  // microseconds
    std::int64_t heap = 0;  // kilobytes, 0 = not taken
    const wchar_t* name = nullptr;
  };
  static constexpr std::uint32_t kCheckpoints = 32;

  TQRBInfoFormatter* formatter_;
  std::uint32_t count_ = 0;
  std::int64_t start_ = 0;
  const wchar_t* name_;
  void* contextPointer_;
  std::uint32_t contextValue_;
  bool enabled_;
  Checkpoint checkpoints_[kCheckpoints];
};

// Scoped critical section; the label only identifies the site.
class TQRBInfoCS {
 public:
  TQRBInfoCS(std::recursive_mutex* section, const wchar_t* label)
      : section_(section), label_(label) {
    section_->lock();
  }
  ~TQRBInfoCS() { section_->unlock(); }
  TQRBInfoCS(const TQRBInfoCS&) = delete;
  TQRBInfoCS& operator=(const TQRBInfoCS&) = delete;

  const wchar_t* Label() const { return label_; }

 private:
  std::recursive_mutex* section_;
  const wchar_t* label_;
};

}  // namespace Qrbinfo_ns

/*
 * Keeps a stack of open calls for each thread and times single scopes. A TQRBFI calls
 * EnterFunction when built and LeaveFunction when destroyed; these push and pop items on the
 * calling thread's stack in the formatter's state, under mainLock, and PrintThreadStates reads the
 * same stacks under that lock. TFunctionProf shares none of this: it gathers checkpoints in itself
 * and hands its formatter one finished line at the end of the scope.
 */
#include "QRBUtil/CallTrace.h"

#include <malloc.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/InfoFormatterState.h"

namespace Qrbinfo_ns {

namespace {
constexpr std::uint32_t kCallTrace = 0x200;
constexpr std::uint32_t kProfiling = 0x400000;
}  // namespace

void TQRBInfoFormatter::EnterFunction(const wchar_t* name) {
  if (!(messageMask_ & kCallTrace)) return;
  State& st = *state_;
  std::lock_guard lock(st.mainLock);
  TQRBThreadStack& stack = st.threadStacks[Platform::CurrentThreadId()];
  // The depth also counts calls too deep to record, so that each leave can tell whether its enter
  // pushed an item. With a maximum of 2, the third enter finds 2 and pushes nothing; its leave
  // finds 3 and pops nothing.
  const std::uint32_t old = stack.depth;
  stack.depth = old + 1;
  if (old < static_cast<std::uint32_t>(st.maxCallDepth)) {
    stack.push_back(TQRBStackItem{name, Counter()});
    if ((messageMask_ & 0xFF) >= 5) {
      const std::wstring line = GetThreadPrefix(L'>', L"STACK") + L" " + (name ? name : L"");
      OutputMessage(messageMask_, line.c_str());
    }
  }
}

void TQRBInfoFormatter::LeaveFunction() {
  if (!(messageMask_ & kCallTrace)) return;
  State& st = *state_;
  std::lock_guard lock(st.mainLock);
  TQRBThreadStack& stack = st.threadStacks[Platform::CurrentThreadId()];
  const std::uint32_t old = stack.depth;
  // A leave without its enter (the mask was changed meanwhile) must not wrap the depth.
  if (old == 0) return;
  stack.depth = old - 1;
  if (old > static_cast<std::uint32_t>(st.maxCallDepth)) return;
  if (!stack.empty()) {
    if ((messageMask_ & 0xFF) >= 5) {
      const TQRBStackItem& item = stack.back();
      // Until the tick rate is known it is 0, and durations are given as 0 instead of dividing by
      // it.
      const std::int64_t perMs = st.ticksPerMs.load();
      const long long ms = perMs ? (Counter() - item.start) / perMs : 0;
      const std::wstring line = GetThreadPrefix(L'<', L"STACK") + L" " +
                                (item.name ? item.name : L"") + L" " + L" (" + std::to_wstring(ms) +
                                L"ms)";
      OutputMessage(messageMask_, line.c_str());
      // Inside the level test, so a long call is not warned about below level 5.
      if (ms >= 200) PrintMessage(0x10003, L"!!!! LONG TERM call (%lli ms)", ms);
    }
    // Popped last, because item above refers to this element.
    stack.pop_back();
  }
}

void TQRBInfoFormatter::PrintThreadStates() {
  PrintMessage(0x101, L"current thread states:");
  State& st = *state_;
  std::lock_guard lock(st.mainLock);
  const std::int64_t perMs = st.ticksPerMs.load();
  for (const auto& [tid, stack] : st.threadStacks) {
    if (stack.empty()) continue;
    // Read once per thread, so that all durations in one line refer to the same moment.
    const std::int64_t counter = Counter();
    std::wstring line = Platform::FormatW(L"ThreadID: %04x - ", tid & 0xFFFF);
    for (const TQRBStackItem& item : stack) {
      const long long ms = perMs ? (counter - item.start) / perMs : 0;
      line += item.name ? item.name : L"";
      line += L"(" + std::to_wstring(ms) + L"ms) ->";
    }
    PrintMessage(0x101, L"%s", line.c_str());
  }
}

// ---------------------------------------------------------------- TQRBFI

TQRBFI::TQRBFI(const wchar_t* name) : TQRBFI(InfoFormatter(), name) {}

// The formatter is kept as a pointer and used again by the destructor, so it must outlive this
// object.
TQRBFI::TQRBFI(TQRBInfoFormatter& formatter, const wchar_t* name) : formatter_(&formatter) {
  formatter_->EnterFunction(name);
}

TQRBFI::~TQRBFI() { formatter_->LeaveFunction(); }

// ---------------------------------------------------------------- TFunctionProf

TFunctionProf::TFunctionProf(const wchar_t* name, void* contextPointer, std::uint32_t contextValue,
                             bool enabled)
    : TFunctionProf(InfoFormatter(), name, contextPointer, contextValue, enabled) {}

TFunctionProf::TFunctionProf(TQRBInfoFormatter& formatter, const wchar_t* name,
                             void* contextPointer, std::uint32_t contextValue, bool enabled)
    : formatter_(&formatter),
      name_(name),
      contextPointer_(contextPointer),
      contextValue_(contextValue),
      enabled_(enabled) {
  start_ = formatter_->GetTimeUs();
}

void TFunctionProf::AddCheckpoint(const wchar_t* name, bool withHeap) {
  if (!enabled_) return;
  // Taken before the heap query, whose cost thus falls into the next interval.
  const std::int64_t now = formatter_->GetTimeUs();
  // At 31 stored checkpoints further ones are dropped without notice.
  if (count_ + 1 >= kCheckpoints) return;
  Checkpoint& point = checkpoints_[count_];
  point.time = now;
  point.name = name;
  point.heap = withHeap ? static_cast<std::int64_t>(::mallinfo2().uordblks / 1024) : 0;
  ++count_;
}

TFunctionProf::~TFunctionProf() {
  // The mask is tested only here, so profiling switched on while the scope runs still yields a
  // line.
  if (!enabled_ || !(*formatter_->GetMessageMask() & kProfiling)) return;
  try {
    const std::int64_t now = formatter_->GetTimeUs();
    if (now < start_) return;
    const wchar_t* name = name_ ? name_ : L"";
    std::wstring line =
        contextValue_ != 0
            ? Platform::FormatW(
                  L"%s(0x%08x -> 0x%08x):%6lldus|", name,
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(contextPointer_)),
                  contextValue_, static_cast<long long>(now - start_))
            : Platform::FormatW(L"%s:%6lldus|", name, static_cast<long long>(now - start_));
    std::int64_t previous = start_;
    for (std::uint32_t i = 0; i < count_; ++i) {
      const Checkpoint& point = checkpoints_[i];
      const wchar_t* pointName = point.name ? point.name : L"";
      // Time since the checkpoint before, not since the start: points at 100 and 250 us print 100
      // and 150. What follows the last point shows only in the total.
      const long long delta = point.time - previous;
      line += point.heap == 0 ? Platform::FormatW(L" %s:%6lldus,", pointName, delta)
                              : Platform::FormatW(L" %s:%6lldus %lldK Heap,", pointName, delta,
                                                  static_cast<long long>(point.heap));
      previous = point.time;
    }
    formatter_->OutputMessage(0x400004, line.c_str());
  } catch (...) {
    // A destructor must not throw; a profiling line is not worth it.
  }
}

}  // namespace Qrbinfo_ns

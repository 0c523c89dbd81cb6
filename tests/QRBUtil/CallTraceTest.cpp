/*
 * Checks the call trace, the thread states, the profiling lines and the scoped lock by comparing
 * logged text with expected text. A formatter gets a category mask and a fake clock; scoped
 * objects log when they are created or destroyed, and LogCapture collects the result. Moving the
 * clock by hand makes the durations exact. Many checks therefore stand after an inner block, whose
 * end destroys the scoped objects and writes their last lines.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <regex>
#include <thread>

#include "Platform/Format.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"

using namespace Qrbinfo_ns;
using QrbTest::FakeClock;
using QrbTest::LogCapture;

namespace {

// Time stamp and the two blanks of a line without log file.
const std::wregex kStamp(LR"(^2021-03-04 10:15:02\.\d{6}  )");

// Low 16 bits of the thread id as four hex digits. It must be called on the thread that logged the
// lines.
std::wstring Tag() { return Platform::FormatW(L"<%04x>", Platform::CurrentThreadId() & 0xFFFF); }

// The texts as logged, without the time stamp.
std::vector<std::wstring> Lines(LogCapture& capture) {
  std::vector<std::wstring> lines;
  // The pattern is anchored and fixes the date down to the second, so a test has to keep the clock
  // within that second; otherwise the stamp stays in the text and the comparison fails.
  for (const auto& text : capture.Texts()) lines.push_back(std::regex_replace(text, kStamp, L""));
  return lines;
}

// The settings take the clock's address, so the tests declare the clock before the formatter and
// it is destroyed after it.
InfoFormatterSettings TraceSettings(std::uint32_t mask, FakeClock& clock, int depth = 50) {
  auto settings = QrbTest::Settings(mask, &clock);
  settings.maxCallDepth = depth;
  return settings;
}

}  // namespace

TEST(CallTraceTest, NestedCallsWriteIndentedEntryAndExitLines) {
  FakeClock clock;
  TQRBInfoFormatter formatter(TraceSettings(0x205, clock));
  LogCapture capture;
  {
    TQRBFI a(formatter, L"TFoo::A");
    {
      TQRBFI b(formatter, L"TFoo::B");
      // These 12 ms count for both open calls and the 3 ms further down for A alone, which gives
      // 12 for B and 12 + 3 = 15 for A.
      clock.AdvanceUs(12000);
      formatter.PrintMessage(0x204, L"inside");
    }
    clock.AdvanceUs(3000);
  }
  formatter.PrintMessage(0x204, L"outside");
  const std::wstring t = Tag();
  // The number of arrows is the call depth. A message inside the calls is indented, while the one
  // after them is not.
  EXPECT_EQ(Lines(capture), (std::vector<std::wstring>{
                                t + L" STACK >  TFoo::A",
                                t + L" STACK >>  TFoo::B",
                                t + L" INFO   " + L"   inside",
                                t + L" STACK <<  TFoo::B  (12ms)",
                                t + L" STACK <  TFoo::A  (15ms)",
                                t + L" INFO   outside",
                            }));
}

TEST(CallTraceTest, LongCallWarningNeedsTheThreadCategory) {
  // The warning needs bit 0x10000 together with level 5 in the last digit; the first and last case
  // lack one of the two.
  struct Case {
    std::uint32_t mask;
    bool warned;
  } cases[] = {{0x205, false}, {0x10205, true}, {0x10204, false}};
  for (const Case& c : cases) {
    FakeClock clock;
    TQRBInfoFormatter formatter(TraceSettings(c.mask, clock));
    LogCapture capture;
    {
      TQRBFI slow(formatter, L"TFoo::Slow");
      clock.AdvanceUs(250000);
    }
    EXPECT_EQ(capture.Contains(L"!!!! LONG TERM call (250 ms)"), c.warned) << std::hex << c.mask;
  }
}

TEST(CallTraceTest, BelowLevelFiveStacksAreKeptButNotTraced) {
  FakeClock clock;
  TQRBInfoFormatter formatter(TraceSettings(0x304, clock));
  LogCapture capture;
  // Both calls stay open to the end of the test, since the thread states list calls still running.
  // A has then run 20 + 10 = 30 ms and B 10 ms.
  TQRBFI a(formatter, L"TFoo::A");
  clock.AdvanceUs(20000);
  TQRBFI b(formatter, L"TFoo::B");
  clock.AdvanceUs(10000);
  formatter.PrintThreadStates();
  const std::wstring t = Tag();
  const std::wstring id = Platform::FormatW(L"%04x", Platform::CurrentThreadId() & 0xFFFF);
  EXPECT_EQ(Lines(capture),
            (std::vector<std::wstring>{
                t + L" CRIT   " + L"   current thread states:",
                t + L" CRIT   " + L"   ThreadID: " + id + L" - TFoo::A(30ms) ->TFoo::B(10ms) ->",
            }));
}

TEST(CallTraceTest, MaximumDepthLimitsWhatIsRecordedNotTheDepthCount) {
  // A recorded call writes two lines, entry and exit. Depth 1 records A alone and depth 2 also B,
  // while 0 and 256 record nothing at all.
  struct Case {
    int depth;
    std::size_t lines;
  } cases[] = {{1, 2}, {2, 4}, {0, 0}, {256, 0}};
  for (const Case& c : cases) {
    FakeClock clock;
    TQRBInfoFormatter formatter(TraceSettings(0x205, clock, c.depth));
    LogCapture capture;
    {
      TQRBFI a(formatter, L"A");
      TQRBFI b(formatter, L"B");
      TQRBFI cc(formatter, L"C");
    }
    { TQRBFI again(formatter, L"Again"); }
    // Again can be recorded at depth 1 only if the depth went back to zero, so calls beyond the
    // limit must be counted on entry and on exit.
    const std::size_t again = c.depth == 0 || c.depth == 256 ? 0 : 2;
    EXPECT_EQ(Lines(capture).size(), c.lines + again) << c.depth;
  }
}

TEST(CallTraceTest, WithoutTheTraceCategoryNothingIsRecorded) {
  FakeClock clock;
  TQRBInfoFormatter formatter(TraceSettings(0x106, clock));
  LogCapture capture;
  {
    // No stack is kept with this mask, so the message is not indented and the state list has a
    // heading but no thread.
    TQRBFI a(formatter, L"TFoo::A");
    formatter.PrintMessage(0x104, L"flat");
    formatter.PrintThreadStates();
  }
  const std::wstring t = Tag();
  EXPECT_EQ(Lines(capture), (std::vector<std::wstring>{t + L" INFO   flat",
                                                       t + L" CRIT   current thread states:"}));
  // This constructor takes no formatter and uses the process-wide one. The log was compared
  // before, so it just has to run without failing.
  TQRBFI onTheQuietProcessWideFormatter(L"TFoo::Quiet");
}

TEST(CallTraceTest, LeaveWithoutEnterDoesNotUpsetTheDepth) {
  FakeClock clock;
  TQRBInfoFormatter formatter(TraceSettings(0x205, clock));
  LogCapture capture;
  // Nothing is open here, so the call must be ignored; a depth below zero would spoil the single
  // arrow expected for A.
  formatter.LeaveFunction();
  { TQRBFI a(formatter, L"A"); }
  const std::wstring t = Tag();
  EXPECT_EQ(Lines(capture),
            (std::vector<std::wstring>{t + L" STACK >  A", t + L" STACK <  A  (0ms)"}));
}

TEST(CallTraceTest, ProfileLineListsCheckpointsRelativeToTheOneBefore) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0x400004, &clock));
  LogCapture capture;
  {
    // The line is written on destruction. Its total is 100 + 200 + 300 + 50 = 650 us, and the last
    // 50 belong to no checkpoint.
    TFunctionProf prof(formatter, L"TFoo::Load", nullptr, 0, true);
    clock.AdvanceUs(100);
    prof.AddCheckpoint(L"read", false);
    clock.AdvanceUs(200);
    prof.AddCheckpoint(L"parse", true);
    clock.AdvanceUs(300);
    prof.AddCheckpoint(L"done", false);
    clock.AdvanceUs(50);
  }
  { TFunctionProf prof(formatter, L"TFoo::Ctx", reinterpret_cast<void*>(0x1234), 7, true); }
  auto lines = Lines(capture);
  ASSERT_EQ(lines.size(), 2u);
  const std::wstring head = Tag() + L" INFO   TFoo::Load:   650us| read:   100us, parse:   200us";
  // Compared only up to the parse time, because the heap figure that follows varies from run to
  // run.
  EXPECT_EQ(lines[0].substr(0, head.size()), head);
  // A heap of 0 KB reads as "not taken" (so under a sanitizer's own allocator).
  if (::mallinfo2().uordblks >= 1024) {
    EXPECT_NE(lines[0].find(L"K Heap, done:   300us,"), std::wstring::npos);
  }
  // The expected ending is 16 characters long and holds with or without a heap figure before it.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 16), L", done:   300us,");
  // A pointer and number given to the constructor appear in brackets after the name; the first
  // profile passed null and 0 and has no brackets.
  EXPECT_EQ(lines[1], Tag() + L" INFO   TFoo::Ctx(0x00001234 -> 0x00000007):     0us|");
}

TEST(CallTraceTest, ProfileWritesNothingWhenDisabledOrNotProfiling) {
  // Each case misses one condition: the enabled flag, the 0x400000 category, or a level of at
  // least 4.
  struct Case {
    std::uint32_t mask;
    bool enabled;
  } cases[] = {{0x400004, false}, {0x104, true}, {0x400003, true}};
  for (const Case& c : cases) {
    FakeClock clock;
    TQRBInfoFormatter formatter(QrbTest::Settings(c.mask, &clock));
    LogCapture capture;
    {
      TFunctionProf prof(formatter, L"TFoo::Quiet", nullptr, 0, c.enabled);
      prof.AddCheckpoint(L"x", true);
    }
    EXPECT_TRUE(capture.Texts().empty()) << std::hex << c.mask;
  }
}

TEST(CallTraceTest, ProfileKeepsAtMost31Checkpoints) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0x400004, &clock));
  LogCapture capture;
  {
    TFunctionProf prof(formatter, L"P", nullptr, 0, true);
    for (int i = 0; i < 40; ++i) prof.AddCheckpoint(L"cp", false);
  }
  ASSERT_EQ(capture.Texts().size(), 1u);
  const std::wstring line = capture.Texts()[0];
  std::size_t count = 0;
  // Each search starts one character after the last match, so every label is counted once.
  for (std::size_t at = line.find(L" cp:"); at != std::wstring::npos;
       at = line.find(L" cp:", at + 1))
    ++count;
  EXPECT_EQ(count, 31u);
}

TEST(CallTraceTest, ScopedSectionHoldsTheLockForItsScope) {
  std::recursive_mutex section;
  {
    TQRBInfoCS cs(&section, L"OptionsCS");
    EXPECT_STREQ(cs.Label(), L"OptionsCS");
    // A recursive mutex lets its owner lock it again, so only another thread can tell that it is
    // held. The join must come before the scope ends.
    std::thread other([&] { EXPECT_FALSE(section.try_lock()); });
    other.join();
  }
  std::thread other([&] {
    EXPECT_TRUE(section.try_lock());
    // Unlocked by the thread that locked it, as the mutex must be free when it is destroyed.
    section.unlock();
  });
  other.join();
}

/*
 * Checks the runtime protocol: which messages pass the mask, how a line is put together, how time
 * stamps are derived, and how lines reach the debug output and the log file. Most tests build
 * their own TQRBInfoFormatter from injected settings, often with a clock moved by hand, and read
 * the lines back through a LogCapture. Where the two are created matters: a capture made after the
 * formatter misses the start banner, so exact line counts hold, while one made before it sees the
 * banner. The last tests use the process-wide instance, also through the exported QIFF functions
 * and at process exit.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include "Platform/Format.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/QIFF.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

using namespace Qrbinfo_ns;
using QrbTest::FakeClock;
using QrbTest::LogCapture;

namespace {

// Holds the low 16 bits of the calling thread's id as four hex digits, so it matches a line only
// when called on the thread that logged it.
std::wstring ThreadTag() {
  return Platform::FormatW(L"<%04x>", Platform::CurrentThreadId() & 0xFFFF);
}

}  // namespace

// The upper bits of mask and level are categories, of which one must be shared; the low bits are a
// severity that may not exceed the mask's. Mask 0x104 passes 0x102 since 2 <= 4, refuses 0x105
// since 5 > 4, and refuses 0x2002 because 0x2000 and 0x100 have no bit in common.
TEST(InfoFormatterTest, PassTestNeedsACommonCategoryAndASeverityWithinTheMaskLevel) {
  struct Case {
    std::uint32_t mask, level;
    bool passes;
  } cases[] = {
      {0x104, 0x102, true},     {0x104, 0x104, true},  {0x104, 0x105, false},
      {0x104, 0x2002, false},   {0x104, 0x100, true},  {0x2104, 0x10002, false},
      {0x20104, 0x30002, true}, {0, 0x100, false},     {0, 0xFFFFFF00, false},
      {0x108, 0x108, true},     {0x107, 0x108, false}, {0xFFFFFF06, 0x80000006, true},
  };
  for (const Case& c : cases) {
    TQRBInfoFormatter formatter(QrbTest::Settings(c.mask));
    EXPECT_EQ(formatter.Passes(c.level), c.passes)
        << std::hex << "mask " << c.mask << " level " << c.level;
    // Each case is also sent as a real message, so the answer of Passes and the actual output
    // cannot drift apart.
    LogCapture capture;
    formatter.PrintMessage(c.level, L"probe");
    EXPECT_EQ(capture.Contains(L"probe"), c.passes)
        << std::hex << "mask " << c.mask << " level " << c.level;
  }
}

TEST(InfoFormatterTest, MaskZeroWritesNothingNotEvenTheBanner) {
  // Created before the formatter on purpose: a banner written by the constructor would show up
  // here.
  LogCapture capture;
  TQRBInfoFormatter formatter(QrbTest::Settings(0));
  formatter.PrintMessage(0xFFFFFF00, L"never");
  formatter.OutputMessage(0xFFFFFF00, L"never");
  EXPECT_TRUE(capture.Texts().empty());
  EXPECT_EQ(formatter.GetMessageLevel(), 0u);
}

TEST(InfoFormatterTest, DebugOutputLineHasStampTwoBlanksThreadSeverityAndText) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0x106, &clock));
  LogCapture capture;
  struct Case {
    std::uint32_t level;
    const wchar_t* severity;
  } cases[] = {{0x100, L"COMMON"}, {0x101, L"CRIT  "}, {0x102, L"ERROR "}, {0x103, L"WARN  "},
               {0x104, L"INFO  "}, {0x105, L"DEBUG "}, {0x106, L"DEBUG "}};
  // The severity names are padded to six characters, so the text starts in the same column for
  // each level.
  for (const Case& c : cases) formatter.PrintMessage(c.level, L"TTest::Run - value %d", 42);
  auto texts = capture.Texts();
  // Stops the test on a wrong count, since the loop below uses the same index for cases.
  ASSERT_EQ(texts.size(), std::size(cases));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The two blanks after the stamp surround the module prefix, which is empty here; with a
    // prefix it stands between them.
    EXPECT_EQ(texts[i], L"2021-03-04 10:15:02.123456  " + ThreadTag() + L" " + cases[i].severity +
                            L" TTest::Run - value 42");
  }
}

TEST(InfoFormatterTest, SeverityTextIsChosenByTheLowThreeBits) {
  FakeClock clock;
  // The severity 15 in this mask lets both 7 and 8 through. The filter compares 8 as a number
  // above 7, but the name uses only the low three bits, so 0x108 reads COMMON, as severity 0 does.
  TQRBInfoFormatter formatter(QrbTest::Settings(0x10F, &clock));
  LogCapture capture;
  formatter.PrintMessage(0x107, L"seven");
  formatter.PrintMessage(0x108, L"eight");
  auto texts = capture.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find(L" DEBUG  seven"), std::wstring::npos);
  EXPECT_NE(texts[1].find(L" COMMON eight"), std::wstring::npos);
}

TEST(InfoFormatterTest, ModulePrefixStandsBetweenStampAndLine) {
  FakeClock clock;
  auto settings = QrbTest::Settings(0x104, &clock);
  settings.modulePrefix = L"plugin.so:";
  TQRBInfoFormatter formatter(settings);
  LogCapture capture;
  formatter.PrintMessage(0x104, L"hello");
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0],
            L"2021-03-04 10:15:02.123456 plugin.so: " + ThreadTag() + L" INFO   hello");
}

TEST(InfoFormatterTest, TextWithItsOwnPrefixGetsNoSecondOne) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0x104, &clock));
  LogCapture capture;
  // A text that already opens with a thread tag gets only the stamp: neither the current thread's
  // tag nor a severity is added. The third text contains a '>' but no tag, so it is completed as
  // usual.
  formatter.OutputMessage(0x104, L"<0a1c> STACK > TFoo::Bar");
  formatter.OutputMessage(0x104, L"<0a1c> STACK < TFoo::Bar");
  formatter.OutputMessage(0x104, L"short>");
  auto texts = capture.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], L"2021-03-04 10:15:02.123456  <0a1c> STACK > TFoo::Bar");
  EXPECT_EQ(texts[1], L"2021-03-04 10:15:02.123456  <0a1c> STACK < TFoo::Bar");
  EXPECT_EQ(texts[2], L"2021-03-04 10:15:02.123456  " + ThreadTag() + L" INFO   short>");
}

TEST(InfoFormatterTest, LongTextIsCutTo4095Characters) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0x104, &clock));
  LogCapture capture;
  const std::wstring longText(5000, L'x');
  formatter.PrintMessage(0x104, L"%s", longText.c_str());
  ASSERT_EQ(capture.Texts().size(), 1u);
  const std::wstring line = capture.Texts()[0];
  // Neither the stamp, the hex tag nor INFO contains an x, so the first one marks where the text
  // begins. The limit of 4095 applies to the text alone, not to the whole line.
  const std::size_t start = line.find(L'x');
  ASSERT_NE(start, std::wstring::npos);
  EXPECT_EQ(line.size() - start, 4095u);
}

TEST(InfoFormatterTest, StartBannerListsMaskAndTraceSettings) {
  LogCapture capture;
  FakeClock clock;
  auto settings = QrbTest::Settings(0x304, &clock);
  // A depth of 300 comes back as 44, the value of its low eight bits (300 - 256), and the banner
  // shows that same number.
  settings.maxCallDepth = 300;
  TQRBInfoFormatter formatter(settings);
  EXPECT_EQ(formatter.GetMaxCallDepth(), 44);
  EXPECT_TRUE(capture.Contains(L"COMMON RUNTIME PROTOCOL STARTET"));
  EXPECT_TRUE(capture.Contains(L"PROGRAM = QRB Mixplan 9, VERSION = 9.2.1.0, Is-Elevated = "));
  EXPECT_TRUE(capture.Contains(L"MessageLevel = <00000304>"));
  EXPECT_TRUE(capture.Contains(L"Trace calls enabled."));
  EXPECT_TRUE(capture.Contains(L"Timer accuracy = 1.000 \u00b5s"));
  EXPECT_TRUE(capture.Contains(L"Max. depth: 44"));
}

TEST(InfoFormatterTest, TimeStampTakesTheFractionFromTheCounter) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0, &clock));
  // Base: counter 1,000,000 at microsecond 123456 of its second.
  struct Case {
    std::int64_t advanceUs;
    const wchar_t* us;
    const wchar_t* ms;
  } cases[] = {{0, L"123456", L"123"},
               {2500000, L"623456", L"623"},
               {376544, L"000000", L"000"},
               {1, L"000001", L"000"}};
  std::int64_t counter = clock.counter;
  for (const Case& c : cases) {
    // The advances add up: 123456 + 2500000 leaves the fraction 623456, another 376544 completes
    // the second to 000000, and 1 more gives 000001. Milliseconds are cut, not rounded.
    counter += c.advanceUs;
    EXPECT_EQ(formatter.GetTimeStamp(counter, true), std::wstring(L"2021-03-04 10:15:02.") + c.us);
    EXPECT_EQ(formatter.GetTimeStamp(counter, false), std::wstring(L"2021-03-04 10:15:02.") + c.ms);
  }
  // The loop moved only its own copy of the counter. A counter argument of 0 makes the formatter
  // read the clock itself, which now stands 42 after the base: 123456 + 42 = 123498.
  clock.AdvanceUs(42);
  EXPECT_EQ(formatter.GetTimeStamp(0, true), L"2021-03-04 10:15:02.123498");
  EXPECT_EQ(formatter.GetTimeMs(), clock.counter / 1000);
  EXPECT_EQ(formatter.GetTimeUs(), clock.counter);
}

TEST(InfoFormatterTest, TimeChangeReadsTheTimeBaseAgain) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0, &clock));
  // Changing the wall clock alone has no effect on the fraction: the old base still counts, 123456
  // + 1000 = 124456. Only the time change message makes the formatter take 500000 as its new base.
  clock.now.microsecond = 500000;
  clock.AdvanceUs(1000);
  EXPECT_EQ(formatter.GetTimeStamp(0, true), L"2021-03-04 10:15:02.124456");
  EXPECT_EQ(formatter.WndProc(kWmTimeChange, 0, 0), 0);
  EXPECT_EQ(formatter.GetTimeStamp(0, true), L"2021-03-04 10:15:02.500000");
}

TEST(InfoFormatterTest, GetTextStoresTheObjectNameCutToTheBuffer) {
  TQRBInfoFormatter formatter;
  const std::wstring name =
      Platform::FormatW(L"TQRBInfoFormatter(0x%08x)",
                        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&formatter)));
  wchar_t small[8];
  // A name that does not fit is cut to 7 characters plus the terminator, yet the call returns the
  // full buffer size 8. A name that fits returns its length without the terminator.
  EXPECT_EQ(formatter.WndProc(kWmGetText, 8, reinterpret_cast<std::intptr_t>(small)), 8);
  EXPECT_EQ(std::wstring(small), name.substr(0, 7));
  wchar_t large[64];
  EXPECT_EQ(formatter.WndProc(kWmGetText, 64, reinterpret_cast<std::intptr_t>(large)),
            static_cast<std::intptr_t>(name.size()));
  EXPECT_EQ(std::wstring(large), name);
  // A null buffer stores nothing and returns 0, as does a message that the procedure does not
  // handle.
  EXPECT_EQ(formatter.WndProc(kWmGetText, 8, 0), 0);
  EXPECT_EQ(formatter.WndProc(0x0400, 1, 2), 0);
}

TEST(InfoFormatterTest, SystemErrorTextsFallBackForUnknownCodes) {
  FakeClock clock;
  TQRBInfoFormatter formatter(QrbTest::Settings(0x104, &clock));
  LogCapture capture;
  EXPECT_EQ(formatter.GetWin32ErrorText(ENOENT), L"No such file or directory");
  EXPECT_EQ(formatter.GetWin32ErrorText(0x7FFFFFF0),
            L"Win32 ErrMsg Format Failed. Orig. ErrCode: 0x7FFFFFF0");
  formatter.PrintWin32Error(0x102, L"TFoo::Open", ENOENT);
  formatter.PrintWin32ErrorText(0x104, EACCES);
  auto texts = capture.Texts();
  // Four calls give six lines: the two lookups log one each, and the two print calls log the bare
  // text first and then the formatted line. Hence the formatted ones are at index 3 and 5.
  ASSERT_EQ(texts.size(), 6u);  // each text also goes to the debug output on its own
  EXPECT_EQ(texts[0], L"No such file or directory");
  EXPECT_NE(texts[3].find(L"ERROR  TFoo::Open : Error(0x00000002): No such file or directory, "),
            std::wstring::npos);
  EXPECT_NE(texts[5].find(L"INFO   Permission denied"), std::wstring::npos);
}

// Each character that is not allowed becomes one underscore, so the length stays the same: the six
// characters "../../" turn into six underscores. With no dots or slashes left, the name cannot
// lead out of the log folder.
TEST(InfoFormatterTest, LogBaseNameKeepsOnlyItsAllowedCharacters) {
  struct Case {
    const wchar_t* given;
    const wchar_t* kept;
  } cases[] = {{L"my log.txt", L"my_log_txt"},
               {L"../../etc/passwd", L"______etc_passwd"},
               {L"trace-#~$!09AZaz", L"trace-#~$!09AZaz"},
               {L"C:\\temp\\x", L"C__temp_x"},
               {L"", L""}};
  for (const Case& c : cases) {
    EXPECT_EQ(FilterLogBaseName(c.given), c.kept);
    auto settings = QrbTest::Settings(0);
    settings.logBaseName = c.given;
    TQRBInfoFormatter formatter(settings);
    EXPECT_EQ(formatter.GetLogBaseName(), c.kept);
  }
}

TEST(InfoFormatterTest, LinesOfSeveralThreadsLandWholeAndInTheirOrder) {
  QrbTest::ScratchFolder folder;
  auto settings = QrbTest::Settings(0x104);
  settings.logBaseName = L"threads";
  settings.logFolder = folder.WPath();
  settings.startWriterThread = true;
  constexpr int kThreads = 6;
  constexpr int kLines = 3000;
  {
    // The inner scope ends the formatter before the file is read, so its lines must be complete by
    // then. The threads hold a reference to it and are joined first.
    TQRBInfoFormatter formatter(settings);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&formatter, t] {
        for (int i = 0; i < kLines; ++i)
          formatter.PrintMessage(0x104, L"thread %d line %d of a longer text", t, i);
      });
    }
    for (auto& thread : threads) thread.join();
    // Category 0x2000 is not in the mask 0x104, so this text must not reach the file.
    formatter.PrintMessage(0x2004, L"filtered away");
  }
  auto files = folder.Files();
  ASSERT_EQ(files.size(), 1u);
  // Drops the three bytes of the UTF-8 mark, which would otherwise be part of the first line.
  const std::wstring text = Platform::FromUtf8(QrbTest::ReadWholeFile(files[0]).substr(3));
  const std::wregex line(
      LR"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6} <[0-9a-f]{4}> INFO   thread (\d) line (\d+) of a longer text$)");
  std::vector<int> next(kThreads, 0);
  std::size_t start = 0, matched = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(L'\n', start);
    ASSERT_NE(end, std::wstring::npos);
    const std::wstring one = text.substr(start, end - start);
    start = end + 1;
    std::wsmatch m;
    // Other lines, such as the banner, are skipped, but none of them may hold the filtered text. A
    // line torn apart by another thread would not match either and would be missing from the
    // count.
    if (!std::regex_match(one, m, line)) {
      EXPECT_TRUE(one.find(L"filtered away") == std::wstring::npos);
      continue;
    }
    const int t = std::stoi(m[1].str());
    EXPECT_EQ(std::stoi(m[2].str()), next[t]) << "thread " << t;
    // Continues from the number just read, so one gap is reported once and not again for each
    // later line.
    next[t] = std::stoi(m[2].str()) + 1;
    ++matched;
  }
  // The order check cannot notice lines missing at the end of a thread; the total of 6 * 3000 =
  // 18000 does.
  EXPECT_EQ(matched, static_cast<std::size_t>(kThreads * kLines));
}

TEST(InfoFormatterTest, ProcessWideInstanceIsOneAndQuietByDefault) {
  TQRBInfoFormatter& formatter = InfoFormatter();
  EXPECT_EQ(&formatter, &InfoFormatter());
  EXPECT_TRUE(InfoFormatterActive());
  // Tested as a flag it answers the same, not the truth of an address.
  EXPECT_TRUE(static_cast<bool>(InfoFormatterActive));
  EXPECT_EQ(*formatter.GetMessageMask(), 0u);
  EXPECT_EQ(QIFF_GetMsgFilter(), 0u);
  // A second thread must reach the same object, so the instance belongs to the process and not to
  // a thread.
  std::thread other([&] { EXPECT_EQ(&InfoFormatter(), &formatter); });
  other.join();
}

TEST(InfoFormatterTest, ExportedLogJoinsModuleAndTextAndAppliesTheFilter) {
  QrbTest::ProtocolMask mask(0x104);
  LogCapture capture;
  // The text is plain data and no format: %s has no argument and must appear unchanged in the
  // line. Module and text are joined by one blank.
  QIFF_Log(L"plugin", 0x104, L"loaded %s");
  QIFF_Log(L"plugin", 0x105, L"too chatty");
  EXPECT_EQ(QIFF_GetMsgFilter(), 0x104u);
  auto texts = capture.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(ThreadTag() + L" INFO   plugin loaded %s"), std::wstring::npos);
}

TEST(InfoFormatterTest, ProcessExitStopsTheWriterThreadAfterTheStaticsOfTheProgramLogged) {
  // In this style the child process starts the test program anew instead of continuing from a fork
  // of a process that may have threads. std::exit then runs the destructors of statics, so Late
  // logs during shutdown, and the expected output requires the protocol to be active at that
  // moment.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The protocol is built while the program starts, so the statics of the program are
        // destroyed before it stops, and their last lines still reach it.
        static struct Late {
          ~Late() {
            InfoFormatter().PrintMessage(0x104, L"from a late destructor");
            std::fputs(InfoFormatterActive() ? "still active\n" : "stopped\n", stderr);
          }
        } late;
        (void)late;
        InfoFormatter().PrintMessage(0x104, L"running");
        std::fputs(InfoFormatter().HasWriterThread() ? "writer\n" : "no writer\n", stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "writer\nstill active\n");
}

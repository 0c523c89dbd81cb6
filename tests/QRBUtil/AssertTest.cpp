/*
 * Checks what assertions, guarded blocks and fault signals leave behind in report files, log texts
 * and raised exceptions. The fixture points the reports at a scratch folder, a test provokes a
 * failure, and Reports() reads the .DMP files back for comparison. Real memory faults would end
 * the test program, so they happen in a child process: a death test or a separate probe program.
 * The remaining tests call the formatting, signal mapping and stack dump functions directly with
 * made-up input.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/Assert.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace Qrbutil_ns;

// Outside the anonymous namespace, so that the call stack can name it.
[[noreturn]] __attribute__((noinline)) void QrbTestWriteToLowAddress() {
  // Being volatile, the variable keeps the compiler from seeing a constant bad address and
  // dropping the write. The value comes back in the report as 0x00000010.
  volatile std::uintptr_t address = 0x10;
  *reinterpret_cast<volatile int*>(address) = 1;
  // A noreturn function must not come back, so this ends the process should the write not fault.
  std::abort();
}

namespace {

// Carries the parent's report folder to a death test's child, which inherits the environment but
// not the fixture's members.
constexpr const char* kReportDirVar = "QRB_TEST_REPORT_DIR";

// SetUp and TearDown must stay a pair, because the environment variable and the report folder
// setting both outlive the fixture object.
class AssertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In this style the child starts the test program afresh and runs the test up to its death
    // statement, so SetUp runs a second time there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Assertion kind 2 returns on the main thread but raises on others, so the thread running the
    // test has to be registered first.
    Platform::Dispatcher::Instance().SetMainThread();
    // A death test's child runs the test again: it must write where the parent looks.
    if (const char* inherited = std::getenv(kReportDirVar)) {
      folder_ = inherited;
    } else {
      // With no inherited value this is the parent: it uses its own scratch folder and publishes
      // the path before a child can be started.
      folder_ = scratch_.Path();
      ::setenv(kReportDirVar, folder_.c_str(), 1);
    }
    QRBDebug_SetReportFolder(Platform::FromUtf8(folder_.string()));
  }
  // Left set, the variable would make the next test's SetUp take this test's folder for an
  // inherited one.
  void TearDown() override {
    ::unsetenv(kReportDirVar);
    QRBDebug_SetReportFolder(L"");
  }
  // Returns the whole text of each .DMP file in the folder. Directory order is unspecified, so
  // callers assert that there is exactly one before they index the result.
  std::vector<std::string> Reports() const {
    std::vector<std::string> texts;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().extension() == ".DMP") texts.push_back(QrbTest::ReadWholeFile(entry.path()));
    }
    return texts;
  }
  // A death test's child has one of its own too, but its reports go to folder_, which then holds
  // the parent's path.
  QrbTest::ScratchFolder scratch_;
  fs::path folder_;
};

TEST_F(AssertTest, AFaultInsideAGuardedBlockLeavesAReportWithTheCallStack) {
  // The guarded block runs in the child, and the parent judges its exit status. Death by a signal
  // or a nonzero exit code passes; a normal exit with code 0 does not.
  EXPECT_EXIT(
      QRB_GUARDED(L"Application->Run()", [] { QrbTestWriteToLowAddress(); }),
      [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "");
  // The child is gone by now; its report file is what remains for the parent to read.
  std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  const std::string& report = reports[0];
  EXPECT_NE(report.find("An exception occured: Access Violation at 0x"), std::string::npos)
      << report;
  EXPECT_NE(report.find(": WRITE to address 0x00000010"), std::string::npos) << report;
  EXPECT_NE(report.find("File:" __FILE__), std::string::npos) << report;
  EXPECT_NE(report.find("\nFunction: "), std::string::npos) << report;
  // One search string spans the line breaks, so it also proves that the process id line follows
  // the condition directly.
  EXPECT_NE(report.find("\nCondition:Application->Run()\nPID = "), std::string::npos) << report;
  // The stack starts at the faulting function, named.
  EXPECT_NE(report.find("CallStack 00: "), std::string::npos) << report;
  std::string first = report.substr(report.find("CallStack 00: "));
  // Cutting at the line end ties the name to frame 00; found in a deeper frame, it would not
  // count.
  EXPECT_NE(first.substr(0, first.find('\n')).find(" - QrbTestWriteToLowAddress()"),
            std::string::npos)
      << report;
  // Frames count from 00, so 00 to 16 make the 17 that are allowed.
  EXPECT_EQ(report.find("CallStack 17: "), std::string::npos) << "at most 17 frames";
}

// Needs no fixture, because the probe is a program of its own that gets the report folder as its
// argument.
TEST(AssertFaultHandler, ReportsAFaultWithoutAllocatingAndEndsWithTheSignal) {
  QrbTest::ScratchFolder scratch;
  const QrbTest::ChildResult run =
      QrbTest::RunChild(QRB_HELPER_FAULT_PROBE, {scratch.Path().string()}, scratch.Path());
  // The fault ends the program: with the signal, or through the address sanitizer's own
  // handler, which our handler passes the fault on to.
  EXPECT_TRUE(run.signal == SIGSEGV || run.exitCode > 0) << run.err;
  EXPECT_EQ(run.err.find("allocation while reporting a fault"), std::string::npos) << run.err;
  // Stays empty if the probe left no report, and the searches below then fail.
  std::string report;
  for (const auto& entry : fs::directory_iterator(scratch.Path())) {
    if (entry.path().extension() == ".DMP") report = QrbTest::ReadWholeFile(entry.path());
  }
  EXPECT_NE(report.find("An exception occured: Access Violation at 0x"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\nCondition:FaultProbe\nPID = "), std::string::npos) << report;
  EXPECT_NE(report.find("CallStack 00: "), std::string::npos) << report;
}

// The guard reports an exception and throws it again with its type unchanged; without an exception
// it passes on the block's result.
TEST_F(AssertTest, AnExceptionLeavingAGuardedBlockIsReportedAndGoesOn) {
  QrbTest::LogCapture capture;
  EXPECT_THROW(QRB_GUARDED(L"Load 100%s", [] { throw std::runtime_error("boom"); }),
               std::runtime_error);
  EXPECT_THROW(QRB_GUARDED(L"odd", [] { throw 42; }), int);
  EXPECT_EQ(QRB_GUARDED(L"value", [] { return 7; }), 7);
  std::vector<std::string> reports = Reports();
  // Two exceptions were reported but one file is expected, so later reports are added to the same
  // file.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(
                "An exception occured: ExceptionCode 0x0EEDFADE at 0x00000000:\n\nboom\nFile:"),
            std::string::npos)
      << reports[0];
  // A percent sign in the report is not taken as a format.
  EXPECT_NE(reports[0].find("Condition:Load 100%s\n"), std::string::npos);
  // An exception of no known type has no description, but its report has every other line.
  EXPECT_NE(reports[0].find("An exception occured: \nFile:"), std::string::npos);
  EXPECT_NE(reports[0].find("Condition:odd\n"), std::string::npos);
  // The log receives the report text as well, with the percent sign equally untouched.
  EXPECT_TRUE(capture.Contains(L"Condition:Load 100%s\n"));
}

TEST_F(AssertTest, EachAssertionKindDoesWhatItSays) {
  QrbTest::LogCapture capture;
  // Kind 0 only reports, without a message line when there is no message.
  QRBDebug_AssertFailed("Vec.cpp", "GetClassID", 12, L"1", nullptr, 0);
  // Calling back() on an empty list is undefined, so this check has to stop the test.
  ASSERT_FALSE(capture.Texts().empty());
  // Copied at once, since the later assertions add further texts to the capture.
  const std::wstring recorded = capture.Texts().back();
  EXPECT_EQ(
      recorded,
      L"\n\nAssertion failed:\nFile: Vec.cpp\nFunction: GetClassID\nLine: 12\nCondition: 1\n\n");
  QRBDebug_AssertFailed("Vec.cpp", "GetClassID", 12, L"1", nullptr, 3);  // as kind 0

  // Kind 1 without a debugger raises the report.
  try {
    QRBDebug_AssertFailed("Vec.cpp", "GetClassID", 12, L"1",
                          L"Should NOT be used with template-vectors!", 1);
    // Reached only if the call returned instead of raising.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    // With a message given, a Message line framed by blank lines comes before the File line; kind
    // 0 above had none.
    EXPECT_EQ(e.Message(),
              L"\n\nAssertion failed:\n\nMessage: Should NOT be used with "
              L"template-vectors!\n\nFile: Vec.cpp\n"
              L"Function: GetClassID\nLine: 12\nCondition: 1\n\n");
  }

  // Kind 2 on another thread raises the report with the stack.
  std::wstring fromThread;
  // The exception must be caught inside the thread, as one that leaves a thread function ends the
  // program. Joining before fromThread is read makes a lock unnecessary.
  std::thread([&] {
    try {
      QRBDebug_AssertFailed("Worker.cpp", "Run", 5, L"ok", nullptr, 2);
    } catch (const Exception& e) {
      fromThread = e.Message();
    }
  }).join();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(fromThread.rfind(L"\n\nAssertion failed:\n", 0), 0u);
  EXPECT_NE(fromThread.find(L"Condition: ok\n\nStack: \n\n"), std::wstring::npos) << fromThread;
  EXPECT_NE(fromThread.find(L"Stack trace for thread("), std::wstring::npos);

  // Kind 2 on the main thread shows it and returns.
  EXPECT_NO_THROW(QRBDebug_AssertFailed("Main.cpp", "Run", 6, L"ok", nullptr, 2));

  // The report file holds the reports without their stacks.
  std::vector<std::string> reports = Reports();
  // All five direct calls above, whatever their kind, are expected in one file.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Message: Should NOT be used with template-vectors!"),
            std::string::npos);
  EXPECT_EQ(reports[0].find("Stack: "), std::string::npos);

  // The macro reports only a condition that fails, with its text.
  int failures = 0;
  // The first condition holds and passes silently. The second sees failures at 0, so it raises,
  // and the handler counts it to 1.
  try {
    QRB_ASSERT(1 + 1 == 2, nullptr, 1);
    QRB_ASSERT(failures > 0, L"none yet", 1);
  } catch (const Exception& e) {
    ++failures;
    EXPECT_NE(e.Message().find(L"Condition: failures > 0\n"), std::wstring::npos) << e.Message();
  }
  EXPECT_EQ(failures, 1);
}

TEST_F(AssertTest, ExceptionCodesAreDescribed) {
  // operation and address fill ExceptionInformation[0] and [1]. For an access violation, operation
  // 1 reads as WRITE, 0 as READ, 8 as a DEP violation and 3 as unknown.
  struct Case {
    std::uint32_t code;
    std::uintptr_t operation, address;
    const wchar_t* text;
  };
  const Case cases[] = {
      {kExcAccessViolation, 1, 0, L"Access Violation at 0x00401000: WRITE to address 0x00000000"},
      {kExcAccessViolation, 0, 0x1234,
       L"Access Violation at 0x00401000: READ from address 0x00001234"},
      {kExcAccessViolation, 8, 0x1234,
       L"Access Violation at 0x00401000: User mode DEP violation on address 0x00001234"},
      {kExcAccessViolation, 3, 0x1234,
       L"Access Violation at 0x00401000: UNKNOWN operation type on address 0x00001234"},
      {kExcDatatypeMisalignment, 0, 0, L"Datatype misaligned"},
      {kExcInPageError, 0, 0, L"Memory page error"},
      {kExcIllegalInstruction, 0, 0, L"Illegal instruction"},
      {kExcArrayBoundsExceeded, 0, 0, L"Array bounds exceeded"},
      {kExcFltDenormalOperand, 0, 0, L"Invalid floating point operand"},
      {kExcFltDivideByZero, 0, 0, L"Floating point division by zero"},
      {kExcFltInexactResult, 0, 0,
       L"Result of floating point operation cannot be mapped to decimal fraction"},
      {kExcFltInvalidOperation, 0, 0, L"Invalid floating point operation"},
      {kExcFltOverflow, 0, 0, L"Floating point overflow"},
      {kExcIntDivideByZero, 0, 0, L"Integer division by zero"},
      {kExcPrivInstruction, 0, 0, L"Privileged instruction"},
      {kExcStackOverflow, 0, 0, L"Stack overflow"},
      {kExcLanguageAlt, 0x500, 0, L""},  // no exception object
      {0x12345678, 0, 0, L"UNKNOWN exception code 0x12345678!"},
  };
  for (const auto& c : cases) {
    TQRBExceptionStruct report("f.cpp", "fn", 1, L"c");
    report.exceptionRecord.ExceptionCode = c.code;
    report.exceptionRecord.ExceptionAddress = 0x401000;
    report.exceptionRecord.ExceptionInformation[0] = c.operation;
    report.exceptionRecord.ExceptionInformation[1] = c.address;
    wchar_t buffer[512];
    std::int32_t n = QRBDebug_FormatExceptionCode(&report, buffer, 512);
    EXPECT_EQ(std::wstring(buffer), c.text);
    // The returned length leaves out the terminator, so an empty description gives 0.
    EXPECT_EQ(n, static_cast<std::int32_t>(std::wcslen(c.text)));
  }
  TQRBExceptionStruct report("f.cpp", "fn", 1, L"c");
  std::wstring message = L"list index out of bounds";
  report.exceptionRecord.ExceptionCode = kExcLanguage;
  report.exceptionRecord.ExceptionInformation[0] = 0xABC;
  // The record holds just the address of the message, so the string must live until the formatting
  // is done.
  report.exceptionRecord.ExceptionInformation[1] = reinterpret_cast<std::uintptr_t>(&message);
  wchar_t buffer[512];
  QRBDebug_FormatExceptionCode(&report, buffer, 512);
  EXPECT_EQ(std::wstring(buffer),
            L"ExceptionCode 0x0EEDFADE at 0x00000abc:\n\nlist index out of bounds");
  // A small buffer cuts the text and stays terminated.
  wchar_t small[6];
  // Six characters of room take five letters and the terminator; the result counts the letters.
  EXPECT_EQ(QRBDebug_FormatExceptionCode(&report, small, 6), 5);
  EXPECT_EQ(std::wstring(small), L"Excep");
}

TEST_F(AssertTest, FaultSignalsMapToTheirExceptionCodes) {
  struct Case {
    // The signal alone does not settle the code: SIGBUS gives a misalignment with BUS_ADRALN but a
    // page error with BUS_ADRERR.
    int signal, siCode;
    std::uint32_t code;
  };
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, kExcAccessViolation},   {SIGBUS, BUS_ADRALN, kExcDatatypeMisalignment},
      {SIGBUS, BUS_ADRERR, kExcInPageError},         {SIGILL, ILL_ILLOPC, kExcIllegalInstruction},
      {SIGILL, ILL_PRVOPC, kExcPrivInstruction},     {SIGFPE, FPE_INTDIV, kExcIntDivideByZero},
      {SIGFPE, FPE_FLTDIV, kExcFltDivideByZero},     {SIGFPE, FPE_FLTOVF, kExcFltOverflow},
      {SIGFPE, FPE_FLTRES, kExcFltInexactResult},    {SIGFPE, FPE_FLTINV, kExcFltInvalidOperation},
      {SIGFPE, FPE_FLTSUB, kExcArrayBoundsExceeded},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QRBDebug_SignalExceptionCode(c.signal, c.siCode), c.code) << c.signal;
}

TEST_F(AssertTest, TheStackDumpCoversTheCallingThreadOnly) {
  std::wstring dump;
  // Thread id 0 stands for the calling thread, as the header compared below shows.
  QRBDebug_GetStackDump(dump, 0, false);
  std::wstring head =
      Platform::FormatW(L" Stack trace for thread(%u,0x%04hx)\n", Platform::CurrentThreadId(),
                        static_cast<unsigned>(Platform::CurrentThreadId() & 0xFFFF));
  EXPECT_EQ(dump.rfind(head, 0), 0u) << dump;
  EXPECT_NE(dump.find(L"CallStack 00: "), std::wstring::npos);
  // Frame 64 is the last one allowed, which makes at most 65 frames.
  EXPECT_EQ(dump.find(L"CallStack 65: "), std::wstring::npos);

  QRBDebug_GetStackDump(dump, 0, true);
  EXPECT_NE(dump.find(L" Stack trace for thread("), std::wstring::npos);
  EXPECT_NE(dump.rfind(L" Stack trace", 0), 0u) << "a time stamp comes first";

  // Any id but the caller's own will do here. The failure text replaces the earlier dump instead
  // of being added to it.
  QRBDebug_GetStackDump(dump, Platform::CurrentThreadId() + 1, true);
  EXPECT_EQ(dump, L"QRBDebug_GetStackDump - OpenThread failed!");

  std::wstring text;
  // Without a context the walk returns false but still fills the text with a notice.
  EXPECT_FALSE(GetStackWalk(nullptr, 0, 16, text));
  EXPECT_EQ(text, L"!!! Debughelper not availabel !!!");
}

}  // namespace

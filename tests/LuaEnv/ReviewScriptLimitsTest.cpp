// The deadline of a Lua run holds for chunks that spend their time inside the library's own
// functions (patterns, repetition, plain search, table moves, a message handler that loops, a
// comparator that loops): the run answers the time-out by its deadline, and the process goes
// on working with nothing left running. Each chunk runs in a child process, which the test ends
// when it does not report in time.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "LuaEnv/LUAExecEnv.h"
#include "QRBUtil/Sanitizers.h"

namespace review_script_limits {

using namespace Luaenv_ns;
using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

long long CpuMs() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// What the child reports of one run.
struct TRunReport {
  bool reported = false;
  std::string endedFor;  // why the parent ended the child, when it did
  int code = -1;
  long long tookMs = -1;
  int quickCode = -1;         // an ordinary chunk run afterwards
  long long quickMs = -1;
  long long cpuAfterMs = -1;  // CPU the process spent in the 300 ms after the run's end
  std::string status;
};

constexpr std::uint32_t kDeadlineMs = 300;
constexpr long long kChildLimitMs = 3000;

// The chunk in a child process: the child measures its run, a quick chunk after it and the CPU
// the process still spends once both ended, and reports through a pipe; the parent ends a child
// that has not reported within the limit, and the child's own alarm ends it as a last resort.
TRunReport RunChunkInChild(const std::string& chunk) {
  TRunReport report;
  int fds[2];
  if (::pipe(fds) != 0) {
    report.endedFor = "no pipe";
    return report;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::alarm(static_cast<unsigned>(kChildLimitMs / 1000 + 2));
    int code = -1;
    long long took = -1;
    std::string status;
    {
      TLUAExecEnv env(chunk);
      const auto start = Clock::now();
      code = env.Run(kDeadlineMs);
      took = MsSince(start);
      status = env.GetStatusText();
    }
    int quickCode = -1;
    long long quickMs = -1;
    {
      TLUAExecEnv quick("x = 1 + 1");
      const auto start = Clock::now();
      quickCode = quick.Run(1000);
      quickMs = MsSince(start);
    }
    const long long cpuBefore = CpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long long cpuAfter = CpuMs() - cpuBefore;
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "%d %lld %d %lld %lld|%s", code, took, quickCode,
                      quickMs, cpuAfter, status.substr(0, 200).c_str());
    if (length > 0) {
      const ssize_t written = ::write(fds[1], line, static_cast<std::size_t>(length));
      (void)written;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    report.endedFor = "no child";
    return report;
  }
  std::string text;
  bool ended = false;
  const auto start = Clock::now();
  while (!ended && MsSince(start) < kChildLimitMs) {
    pollfd pfd{fds[0], POLLIN, 0};
    if (::poll(&pfd, 1, 10) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    if (n <= 0) ended = true;
  }
  if (!ended) {
    report.endedFor = "Run had not returned after " + std::to_string(MsSince(start)) + " ms";
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  if (ended && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    report.endedFor = WIFSIGNALED(status) ? "the child died of signal " + std::to_string(WTERMSIG(status))
                                          : "the child exited with " + std::to_string(WEXITSTATUS(status));
  if (!ended || !report.endedFor.empty()) return report;
  if (std::sscanf(text.c_str(), "%d %lld %d %lld %lld", &report.code, &report.tookMs,
                  &report.quickCode, &report.quickMs, &report.cpuAfterMs) == 5) {
    report.reported = true;
    const std::size_t bar = text.find('|');
    if (bar != std::string::npos) report.status = text.substr(bar + 1);
  } else {
    report.endedFor = "unreadable report: " + text;
  }
  return report;
}

// The sanitizer builds run every chunk several times slower.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr long long kSlack = 4;
#else
constexpr long long kSlack = 1;
#endif

TEST(ReviewLuaDeadline, ChunksThatSpendTheirTimeInLibraryFunctionsEndAtTheDeadline) {
  // A chunk whose work ends long before the deadline (an empty text repeated, a plain find
  // that runs in linear time) may answer its result instead of the time-out.
  struct TCase {
    const char* name;
    std::string chunk;
    bool mayFinish = false;
  };
  const TCase cases[] = {
      {"a backtracking pattern", "return string.rep('a', 40000):find('.-.-.-.-.-b')"},
      {"an empty string repeated 1e15 times", "return string.rep('', 1e15)", true},
      {"a plain find of an 8 MB near-miss in 16 MB",
       "local s = string.rep('a', 16 * 1024 * 1024)\n"
       "local p = string.rep('a', 8 * 1024 * 1024) .. 'b'\n"
       "return s:find(p, 1, true)", true},
      {"a table move over 1e15 places", "table.move({}, 1, 1e15, 2)"},
      {"a message handler that loops",
       "xpcall(function() while true do end end,\n function() while true do end end)"},
      {"a comparator that loops inside table.sort",
       "local t = {}\nfor i = 1, 100 do t[i] = 101 - i end\n"
       "table.sort(t, function(a, b)\n  while true do end\nend)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TRunReport report = RunChunkInChild(c.chunk);
    if (!report.reported) {
      ADD_FAILURE() << report.endedFor;
      continue;
    }
    EXPECT_LE(report.tookMs, (kDeadlineMs + 100) * kSlack)
        << "Run(" << kDeadlineMs << ") returned after " << report.tookMs << " ms";
    if (!(c.mayFinish && report.code == LUA_RUN_OK)) {
      EXPECT_EQ(report.code, LUA_RUN_TIMEOUT) << report.status;
      EXPECT_NE(report.status.find("Script may be stuck in a loop"), std::string::npos)
          << report.status;
    }
    EXPECT_EQ(report.quickCode, LUA_RUN_OK);
    EXPECT_LE(report.quickMs, 100 * kSlack) << "an ordinary chunk after it took " << report.quickMs << " ms";
    EXPECT_LE(report.cpuAfterMs, 60 * kSlack)
        << "something still runs after the run ended: " << report.cpuAfterMs
        << " ms of CPU in 300 ms";
  }
}

}  // namespace review_script_limits

// The program's start to its main window shown, against a bare Qt program showing one window,
// offscreen. Each start is a process of its own (this program again, with --program or --bare),
// so that neither finds what the other loaded: the time runs from the spawn to the moment the
// started process sees its window shown, on the monotonic clock both share. The program's starts
// share one set of settings and data folders, which an untimed first start fills, as a user's
// second start finds them. Goal: within 5x.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "MixplanTestSupport.h"

extern char** environ;

namespace {

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The child's report on its standard output: the time its window was shown.
void Report() {
  std::printf("shown %lld\n", static_cast<long long>(NowNs()));
  std::fflush(stdout);
}

int RunBare(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.resize(800, 600);
  window.show();
  QApplication::processEvents();
  Report();
  return 0;
}

// In the folders the parent set.
int RunProgram() {
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    Report();
    started.FileExitExecute(nullptr);
  };
  return Mixplan::wWinMain(1, programArgv, hooks);
}

// Seconds from the spawn of this program with the mode to the window shown; negative when the
// child did not report.
double StartOnce(const char* mode) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  char self[] = "/proc/self/exe";
  std::string modeText = mode;
  char* argv[] = {self, modeText.data(), nullptr};
  pid_t child = -1;
  const std::int64_t spawned = NowNs();
  const int failed = posix_spawn(&child, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; !failed && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  ::close(pipeFds[0]);
  if (failed) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::size_t at = output.find("shown ");
  if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(std::atoll(output.c_str() + at + 6) - spawned) / 1e9;
}

void Start(benchmark::State& state, const char* mode) {
  for (auto _ : state) {
    const double seconds = StartOnce(mode);
    if (seconds < 0) {
      state.SkipWithError("the started process did not show its window");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_ProgramStartToMainWindow(benchmark::State& state) { Start(state, "--program"); }
void BM_BareQtWindow(benchmark::State& state) { Start(state, "--bare"); }

BENCHMARK(BM_ProgramStartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The least time of one start over the runs.
class TLeastReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
      double& least = run.run_name.function_name == "BM_BareQtWindow" ? bare : program;
      const double time = run.real_accumulated_time / static_cast<double>(run.iterations);
      least = least < 0 ? time : std::min(least, time);
    }
  }
  double program = -1;
  double bare = -1;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc == 2 && std::strcmp(argv[1], "--program") == 0) return RunProgram();
  if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) return RunBare(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QrbTest::ProgramFolders folders;
  if (StartOnce("--program") < 0) std::fprintf(stderr, "the first start did not show its window\n");
  TLeastReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.program > 0 && reporter.bare > 0) {
    const double ratio = reporter.program / reporter.bare;
    std::printf("\nStart to the window shown (mean of a run's starts, least of the repetitions):\n"
                "  the program %.1f ms against a bare Qt program %.1f ms: %.1fx (goal: within 5x)%s\n",
                reporter.program * 1e3, reporter.bare * 1e3, ratio, ratio <= 5 ? "" : "  MISSED");
  }
  benchmark::Shutdown();
  return 0;
}

#pragma once
// A console reporter that keeps each run's CPU time, so that a program can print its ratios
// after the runs: with --benchmark_repetitions=N the least time of the repetitions counts, which
// is the figure that holds on a loaded machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <initializer_list>
#include <string>
#include <vector>

namespace BenchRatios {

class TReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double time = run.GetAdjustedCPUTime();
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      auto [at, added] = times_.emplace(name, time);
      if (!added) at->second = std::min(at->second, time);
      if (run.iterations > 0) {
        const double wall = run.real_accumulated_time / static_cast<double>(run.iterations);
        auto [wallAt, wallAdded] = wallSeconds_.emplace(name, wall);
        if (!wallAdded) wallAt->second = std::min(wallAt->second, wall);
        const double cpu = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        auto [cpuAt, cpuAdded] = cpuSeconds_.emplace(name, cpu);
        if (!cpuAdded) cpuAt->second = std::min(cpuAt->second, cpu);
      }
    }
  }
  // The least CPU time of one iteration of the named run in seconds; negative if it did not run.
  double CpuSeconds(const std::string& name) const {
    const auto found = cpuSeconds_.find(name);
    return found == cpuSeconds_.end() ? -1 : found->second;
  }
  // The least wall-clock time (or the manual time) of one iteration of the named run in seconds, whatever the run's
  // unit (for work that waits on other threads); negative if it did not run.
  double WallSeconds(const std::string& name) const {
    const auto found = wallSeconds_.find(name);
    return found == wallSeconds_.end() ? -1 : found->second;
  }
  // The least CPU time of the named run ("BM_Name/arg") in its own unit, or a negative number if it did not run.
  double Time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? -1 : found->second;
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> wallSeconds_;
  std::map<std::string, double> cpuSeconds_;
};

// The cost per item of runs named name + "/" + size, each with its growth from the size before
// (1 when the cost per item stays the same).
inline void PrintPerItem(const TReporter& reporter, const char* title, const std::string& name,
                         std::initializer_list<int> sizes, const char* item) {
  std::printf("\n%s, CPU time per %s (least of the repetitions):\n", title, item);
  double previous = -1;
  int previousSize = 0;
  for (int size : sizes) {
    const double time = reporter.Time(name + "/" + std::to_string(size));
    if (time < 0) continue;
    const double per = time / size;
    std::printf("  %6d: %12.4g per %s", size, per, item);
    if (previous > 0) std::printf(", %.2fx the cost per %s at %d", per / previous, item, previousSize);
    std::printf("\n");
    previous = per;
    previousSize = size;
  }
}

// Runs the benchmarks the command line selects, then hands the reporter to report.
template <typename Report>
int Main(int argc, char** argv, Report report) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace BenchRatios

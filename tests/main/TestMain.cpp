// The main of every test program: like every entry point of the system it fixes the main
// thread first, so that no worker a test starts can be taken for it. What the tests write of
// settings, data and state stays in the program's own temporary folders.
//
// The ThreadSanitizer suite runs only the cases that start threads or processes (CTest label
// "threads", the patterns of tests/threaded.txt). So that no such case can miss the list, the
// plain build counts every thread and process a case starts and fails the program when a case
// that started one matches none of the patterns.
#include <fnmatch.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBUtil/Sanitizers.h"
#include "support/ProgramFolders.h"
#include "main/ThreadWatch.h"

#if defined(QRB_ASAN)
// A case frees what it made within moments: a quarantine of 32 MB still holds every freed block
// long past its last use there, where the default 256 MB only made each case touch (and the
// kernel fault in) that much fresh memory, a tenth of the suite's time. ASAN_OPTIONS overrides it.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
#endif

namespace {

// The patterns of the threaded-case list: one Suite.Case pattern a line ('*' and '?' as in a
// shell), '#' starts a comment.
std::vector<std::string> ThreadedPatterns() {
  std::vector<std::string> patterns;
  std::ifstream in(QRB_THREADED_LIST);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.erase(0, 1);
    if (!line.empty()) patterns.push_back(line);
  }
  return patterns;
}

class ThreadWatchListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { before_ = QrbTest::ThreadsAndProcessesStarted(); }

  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (QrbTest::ThreadsAndProcessesStarted() == before_) return;
    const std::string name = std::string(info.test_suite_name()) + "." + info.name();
    if (patterns_.empty()) patterns_ = ThreadedPatterns();
    for (const std::string& pattern : patterns_)
      if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return;
    missing_.push_back(name);
  }

  // The cases that started a thread or a process without a pattern of the list.
  const std::vector<std::string>& Missing() const { return missing_; }

 private:
  unsigned long before_ = 0;
  std::vector<std::string> patterns_;
  std::vector<std::string> missing_;
};

}  // namespace

int main(int argc, char** argv) {
  const QrbTest::TestProgramFolders folders;
  Platform::Dispatcher::Instance().SetMainThread();
  ::testing::InitGoogleMock(&argc, argv);
  ThreadWatchListener* watch = nullptr;
  if (QrbTest::ThreadWatchActive()) {
    watch = new ThreadWatchListener;
    ::testing::UnitTest::GetInstance()->listeners().Append(watch);
  }
  int result = RUN_ALL_TESTS();
  if (watch && !watch->Missing().empty()) {
    for (const std::string& name : watch->Missing())
      std::cerr << name << " starts a thread or a process but matches no pattern of "
                << QRB_THREADED_LIST << ": add it there, so that the ThreadSanitizer suite runs it\n";
    result = 1;
  }
  return result;
}

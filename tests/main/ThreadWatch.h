// Counts the threads and processes the test program starts, where it can: in the plain build,
// where the program's own pthread_create and posix_spawn stand before the C library's. Under a
// sanitizer, whose runtime takes those calls itself, the watch is off.
#pragma once

namespace QrbTest {

// Whether the count below sees every thread and process started.
bool ThreadWatchActive();

// Threads (pthread_create, and with it std::thread and QThread) and processes (posix_spawn,
// posix_spawnp) started so far by this process.
unsigned long ThreadsAndProcessesStarted();

}  // namespace QrbTest

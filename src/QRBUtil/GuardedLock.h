#pragma once
// A lock that is only ever taken while its guard is held (a unit's own lock, taken right after
// its unit list's) never waits for another thread: a thread that wants it waits for the guard
// first. The lock-order checker records such a lock without comparing it with the locks held, as
// an inversion through it already shows where the guard is taken (SyncObject.h).

namespace Qrbutil_ns::LockOrder {

// The calling thread's next lock is taken under its guard, which this thread holds. Only while
// the checker is on.
void NextUnderGuard();

}  // namespace Qrbutil_ns::LockOrder

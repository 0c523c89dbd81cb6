#pragma once
// Whether an undo step is being put back on this thread.

namespace Bo_ns {

// True while the undo manager puts a step back: the objects it takes out and puts in come back
// as they were recorded, so their own insert and delete rules do not run again.
bool IsUndoRestoring();

}  // namespace Bo_ns

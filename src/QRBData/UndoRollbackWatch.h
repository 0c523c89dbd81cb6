#pragma once
// Holders of pointers into a project (the edit controllers) hear of every rollback of an undo
// step: it destroys the objects the step made and reads the changed ones again, so that a
// pointer taken before the rollback may point at freed memory after it. Those who show project
// data (the TFT view designer) also hear of every edit step that ends with recorded changes, so
// that they draw the changed data again.
namespace Bo_ns {

class IBlockObject;
class IUndoManager;

class IUndoRollbackWatcher {
 public:
  // On the thread that runs the rollback, before the first recorded object is put back. The
  // owner is the object whose tree the manager records (null for a manager without one).
  virtual void UndoRollbackBegins(IUndoManager* manager, IBlockObject* owner) = 0;
  // After the last recorded object is put back, also when the rollback failed.
  virtual void UndoRollbackEnded(IUndoManager* manager, IBlockObject* owner) = 0;
  // On the thread that ends it, after the outermost edit of a step that recorded objects has
  // ended; nothing by default.
  virtual void UndoStepCompleted(IUndoManager* /*manager*/, IBlockObject* /*owner*/) {}

 protected:
  ~IUndoRollbackWatcher() = default;
};

// A watcher stays entered until it is removed; it must be removed before it goes.
void AddUndoRollbackWatcher(IUndoRollbackWatcher* watcher);
void RemoveUndoRollbackWatcher(IUndoRollbackWatcher* watcher);

}  // namespace Bo_ns

#pragma once
// Holders of pointers into a project (the edit controllers) hear of every rollback of an undo
// step: it destroys the objects the step made and reads the changed ones again, so that a
// pointer taken before the rollback may point at freed memory after it.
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

 protected:
  ~IUndoRollbackWatcher() = default;
};

// A watcher stays entered until it is removed; it must be removed before it goes.
void AddUndoRollbackWatcher(IUndoRollbackWatcher* watcher);
void RemoveUndoRollbackWatcher(IUndoRollbackWatcher* watcher);

}  // namespace Bo_ns

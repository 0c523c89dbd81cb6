#pragma once
// The journal of the edit operations made on one project. Changing code opens an operation,
// records each object before it changes and closes the operation with a caption; the outermost
// close makes a named step. A record keeps the object's stream form, so that rolling a step back
// puts the recorded objects back as they were.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QRBData/Property.h"
#include "QRBData/UID.h"

namespace Platform {
class MemoryStream;
}

namespace Bo_ns {

class IBlockObject;
class IUndoManager;

using TUndoEvent =
    std::function<void(IUndoManager* sender, const std::wstring& text, std::int16_t kind)>;

class IUndoStep {
 public:
  virtual std::int32_t CountObjectSaved(IBlockObject* object) = 0;
  virtual std::int32_t CountObjectOrChildSaved(IBlockObject* object) = 0;

 protected:
  ~IUndoStep() = default;
};

class TUndoObject {
 public:
  TUndoObject() = default;
  TUndoObject(const TUndoObject&) = delete;
  TUndoObject& operator=(const TUndoObject&) = delete;

  std::wstring path;
  std::wstring label;
  TUID uid;
  // The object's stream form at the time of saving; null for a container, whose elements are
  // kept one by one so that undo can put them back in place.
  std::unique_ptr<Platform::MemoryStream> savedState;
  std::int32_t level = 0;
  // Where the object sat, to find it again after its own ID changed: its parent, its place
  // there, and its address, compared only, never followed.
  TUID parentUid;
  std::int32_t index = -1;
  const void* address = nullptr;
  // A container's elements in order: their IDs and stream forms.
  bool container = false;
  std::vector<std::pair<std::uint32_t, std::unique_ptr<Platform::MemoryStream>>> elements;
};

using TUnDoObjPts = std::deque<TUndoObject*>;

class TUndoStep : public IUndoStep {
 public:
  TUndoStep();
  virtual ~TUndoStep();
  TUndoStep(const TUndoStep&) = delete;
  TUndoStep& operator=(const TUndoStep&) = delete;

  std::int32_t CountObjectSaved(IBlockObject* object) override;
  std::int32_t CountObjectOrChildSaved(IBlockObject* object) override;

  const std::wstring& GetName() const { return name; }
  std::int32_t GetRecordCount() const { return static_cast<std::int32_t>(records.size()); }
  std::int32_t GetSize() const { return size; }
  std::int32_t GetCreationTime() const { return creationTime; }

  TUnDoObjPts records;
  std::wstring name;
  std::int32_t size = 0;
  std::int32_t creationTime = 0;
  std::int32_t nesting = 0;
};

using TUndoSteps = std::deque<TUndoStep*>;
// In place of a VCL string list: one line per step with the step attached.
using TUndoStepList = std::vector<std::pair<std::wstring, TUndoStep*>>;

class IUndoManager : public IQRBUndoRecorder {
 public:
  virtual void ClearHistory() = 0;
  virtual void BeginEdit() = 0;
  void SaveObject(IBlockObject* object, const wchar_t* caption, const std::wstring& propertyName,
                  const std::wstring& value) override = 0;
  virtual void DiscardSaved() = 0;
  virtual bool CancelEdit(const std::wstring& caption) = 0;
  virtual void EndEdit(const std::wstring& caption) = 0;
  virtual void Undo() = 0;
  virtual void FillStepList(TUndoStepList* list, std::int32_t since) = 0;
  virtual void GetHistoryText(std::wstring& text, std::int32_t since) = 0;
  virtual IUndoStep* GetLastStep() = 0;
  virtual std::wstring GetStatusText() = 0;
  virtual void SetProgressCallback(TUndoEvent callback) = 0;
  virtual void SetRestoredCallback(TUndoEvent callback) = 0;
  virtual std::int32_t CountObjectSaved(IBlockObject* object) = 0;
  virtual std::int32_t GetSavedObjectCount(bool allSteps) = 0;
  virtual bool IsIdle() = 0;
  virtual std::wstring GetLastError() = 0;

 protected:
  ~IUndoManager() = default;
};

class TUndoManager : public IUndoManager {
 public:
  explicit TUndoManager(IBlockObject* owner);
  virtual ~TUndoManager();
  TUndoManager(const TUndoManager&) = delete;
  TUndoManager& operator=(const TUndoManager&) = delete;

  void ClearHistory() override;
  void BeginEdit() override;
  void SaveObject(IBlockObject* object, const wchar_t* caption, const std::wstring& propertyName,
                  const std::wstring& value) override;
  void DiscardSaved() override;
  bool CancelEdit(const std::wstring& caption) override;
  void EndEdit(const std::wstring& caption) override;
  void Undo() override;
  void FillStepList(TUndoStepList* list, std::int32_t since) override;
  void GetHistoryText(std::wstring& text, std::int32_t since) override;
  IUndoStep* GetLastStep() override;
  std::wstring GetStatusText() override;
  void SetProgressCallback(TUndoEvent callback) override { progress_ = std::move(callback); }
  void SetRestoredCallback(TUndoEvent callback) override { restored_ = std::move(callback); }
  std::int32_t CountObjectSaved(IBlockObject* object) override;
  std::int32_t GetSavedObjectCount(bool allSteps) override;
  bool IsIdle() override;
  std::wstring GetLastError() override { return lastError_; }

  TUndoStep* GetLastUndoStep();
  // Whether the UID path begins with the prefix (or is it); an empty prefix names no object
  // and begins nothing.
  static bool UndoPathIsPrefix(const TUID& prefix, const TUID& path);
  // Whether a record earlier in the step kept the state of the record's object or of one of
  // its ancestors: that record, put back after this one, brings the object back as it was.
  static bool UndoCoveredWithinStep(const TUndoStep& step, std::size_t index);
  std::size_t GetStepCount() const;
  std::int32_t GetTotalMemory() const;

 private:
  bool Rollback(TUndoStep* step, const std::wstring& text, std::int16_t kind);
  bool Restore(TUndoObject* record);
  static bool MadeWithinStep(const TUndoStep& step, std::size_t index);
  IBlockObject* FindRecorded(TUndoObject* record);
  bool InOwnersTree(IBlockObject* object);
  void Notify(const std::wstring& text, std::int16_t kind);

  IBlockObject* owner_;
  // Guards the journal (the steps, the open step, the totals), and is held only while they are
  // read or changed: never while an object is saved or read back, nor while a callback runs.
  mutable std::mutex journal_;
  TUndoSteps history_;
  TUndoStep* current_ = nullptr;
  // The thread that opened the current step: the step holds that thread's edits only.
  std::thread::id editThread_;
  std::int64_t timer_ = 0;
  std::int32_t totalMemory_ = 0;
  std::wstring lastError_;
  TUndoEvent progress_;
  TUndoEvent restored_;
};

}  // namespace Bo_ns

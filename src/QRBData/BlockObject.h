#pragma once
// The base of every persistent object: its own lock, a place in a tree of children, an ID, an
// options word and flags, a unique name and path, membership in the registry of live
// instances, and one description of its fields (DoIOObject) that every block filter walks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>

#include "QRBData/BaseObject.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBUtil/SyncObject.h"

namespace Platform {
class Stream;
}

namespace Bo_ns {

class IUID;
class TUID;
class TBOBaseVector;
class ITreeObject;
class TObjectsList;
struct TBlockFilterVersion;

class TBlockObject : public Qrbutil_ns::TQRBSyncObject,
                     public IBlockObject,
                     public IBlockObjectChild {
 public:
  TBlockObject(IBlockObject* parent, std::uint32_t id, bool mark, std::uint16_t options);
  TBlockObject(const TBlockObject& other);
  TBlockObject& operator=(const TBlockObject& other);
  ~TBlockObject() override;

  // Every block object comes from the pool of its size class (BlockObjectPool.h); the sized
  // delete of the virtual destructor hands back the complete object's size.
  static void* operator new(std::size_t size) { return AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    FreeBlockObject(memory, size);
  }
  // Over-aligned classes keep the heap's aligned forms.
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  // The unsized global form: every compiler declares it, with or without sized deallocation.
  static void operator delete(void* memory, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(memory, align);
  }

  // The namespace-qualified class name, stated by every class ("Bo_ns::TObjectTag"); the
  // class name in texts, logs and unique names is derived from it, never from the compiler.
  virtual const wchar_t* GetQualifiedClassName() = 0;

  std::wstring GetClassName() override;
  void InitAfterInsert() override {}
  void InitAfterAdd() override {}
  void BeforeDelete() override;
  void BeforeDeleteByUID() override {}
  bool GetNotifyParent() override;
  bool SetNotifyParent(bool notify) override;
  void DoDataUpgrade(TBlockFilter*) override {}
  Qrbutil_ns::IQRBSyncObject* GetLockObject() override { return this; }
  Qrbutil_ns::IQRBSyncObject* GetOuterLock() override {
    return parent_ ? parent_->GetLockObject() : nullptr;
  }
  IBlockObject* GetParent() override { return parent_; }
  bool SetParent(IBlockObject* parent) override;
  bool IsSelfOrAncestor(IBlockObject* object) override;
  void AddChild(IBlockObject* child) override;
  void RemoveChild(IBlockObject* child) override;
  TBoPtrQueue* GetChildList() override { return children_; }
  TBoPtrQueue* GetChildren() { return children_; }
  bool HasChilds() override;
  bool IsRelatedTo(IBlockObject* other) override;
  IBlockObject* GetChildByID(std::uint32_t id) override;
  IBOBaseVector* GetChildByElemName(const std::wstring& name) override;
  IBlockObject* GetRoot() override;
  void SetOptionsWord(std::uint16_t options) override { options_ = options; }
  std::uint32_t* GetBlockOptionRef() override { return &blockOption_; }
  void SetBlockOption(const std::uint32_t& option) override { blockOption_ = option & 0xFFFFu; }
  void SetBinaryFormat(std::uint8_t format) override;
  std::uint8_t GetBinaryFormat() override { return binaryFormat_; }
  const wchar_t* GetValuesTag() override;
  void InvalidateID() override;
  void SetFlag4() override { flags_ |= BO_FLAG_MARK; }
  bool SetID(std::uint32_t id, int mode) override;
  void BeforeIDChange(std::uint32_t, std::uint32_t*) override {}
  void AfterIDChange(std::uint32_t, std::uint32_t) override {}
  bool SetUniqueName() override;
  std::wstring GetUniqueName() override;
  std::wstring GetUniquePath() override;
  bool CanUnregisterNames() override { return true; }
  bool UnRegisterAllUniqueNames() override;
  bool UpdateAllUniqueNames() override;
  int GetIndexInParent() override;
  int GetFixedBlockSize() override { return -1; }
  IBlockObject* SetFlag8() override;
  bool GetFlag8() override { return (flags_ & BO_FLAG_LARGE_BLOCK) != 0; }
  void BeforeDoIO(TBlockFilter*) override {}
  void DoIOObject(TBlockFilter* filter) override = 0;
  IBlockObject* GetExtraCount(std::uint32_t) override { return nullptr; }
  void DeleteSubBO(std::uint32_t) override {}
  void BeginIO(TBlockFilter*& filter, const wchar_t* blockName, std::uint32_t id,
               std::uint32_t option, std::int32_t blockSize, bool largeBlock) override;
  void EndIO(TBlockFilter*& filter) override;
  void ClearWithoutNotify() override {}
  std::uint32_t GetID() override { return id_; }
  bool NotifyChanging(IBlockObject* changed) override;
  bool NotifyChanged(IBlockObject* changed) override;
  // The filter this object's block is streamed under while this thread streams it; null
  // otherwise.
  TBlockFilter* GetCurrentFilter() override;
  bool IsDetached() override { return (options_ & BO_OPT_DETACHED) != 0; }
  std::uint16_t GetOptions() override { return options_; }
  void SetOptions(std::uint16_t options) override { options_ = options; }
  bool IsIDValid() override { return (flags_ & BO_FLAG_ID_VALID) != 0; }
  bool UnRegisterObject() override;
  bool RegisterObject() override;
  void ClearValues();
  void ReleaseOwnedObjects();
  void SetUniqueNamePrefix(const wchar_t* prefix);
  const wchar_t* GetUniqueNamePrefix() override { return Prefix(); }
  void DoAfterLoading(TBlockFilter* filter) override;

 protected:
  // The object keeps its unique name but no entry of the name map: it is listed, without its
  // path, under its nearest named ancestor, and a look-up of its path finds it through that
  // ancestor's entry. For the classes a project holds by the thousand, whose entries cost more
  // than the rare look-up of one of them. Set before the object takes its first ID.
  void SetFoundThroughAncestor() { flags_ |= kFlagFoundThroughAncestor; }

 public:

  std::uint8_t GetFlags() const { return flags_; }
  // Under the name map's lock: the object named name among those kept out of the map
  // (SetFoundThroughAncestor) whose nearest named ancestor is ancestor; the one listed last
  // where two have the name. Null when none is.
  static TBlockObject* FindListedBelow(const TBlockObject* ancestor, std::string_view name);
  // RemoveChild that looks for the child from position hint outwards: a container that knows
  // where the element stood in its own sequence finds it at once in the child list too.
  void RemoveChildNear(IBlockObject* child, std::size_t hint);

  // Addressing by UID (UIDNavigation.cpp).
  bool GetUID(IUID* uid) override;
  bool GetUIDAsTUID(TUID* uid) override;
  IBlockObject* GetByUID(TUID* uid) override;
  IBlockObject* AddByUID(TUID* uid) override;
  IBlockObject* AddByParent(TBOBaseVector* vector) override;
  IBlockObject* UpdateByUIDFromStream(TUID* uid, Platform::Stream* stream,
                                      const TBlockFilterVersion* versions) override;
  IBlockObject* UpdateOrAddObject(IBlockObject* source,
                                  const TBlockFilterVersion* versions) override;
  bool DeleteByUID(TUID* uid) override;

  // Streams, copies and comparison (ObjectStreams.cpp).
  bool FromBinaryStream(Platform::Stream* stream, bool keepPosition,
                        const TBlockFilterVersion* versions, std::uint32_t extraMode) override;
  bool ToBinaryStream(Platform::Stream* stream, bool keepPosition,
                      const TBlockFilterVersion* versions) override;
  std::int16_t FromBuffer(const void* buffer, std::size_t count,
                          const TBlockFilterVersion* versions) override;
  void CopyFrom(IBlockObject* source, const TBlockFilterVersion* versions = nullptr) override;
  bool IsEqualTo(IBlockObject* other, const TBlockFilterVersion* versions = nullptr) override;
  std::wstring GetDebugText(const TBlockFilterVersion* versions = nullptr) override;
  void DebugToFile(const std::wstring& fileName,
                   const TBlockFilterVersion* versions = nullptr) override;
  bool ValidateChildIDs() override;

 private:
  // A flag of flags_ beside the BO_FLAG_ ones: the object registers no entry of the name map.
  static constexpr std::uint8_t kFlagFoundThroughAncestor = 0x10;
  bool FoundThroughAncestor() const { return (flags_ & kFlagFoundThroughAncestor) != 0; }
  // The unique name and its prefix, made on first use: most objects never have either, and two
  // empty texts in every object cost 64 bytes each. An object with a prefix gets a unique name.
  struct TNames {
    // In UTF-8, as the name map keeps it: a name of a prefix and an ID holds no heap of its own.
    std::string uniqueName;
    // A literal of the class, or for an element of an object vector its class name, kept for
    // the process.
    const wchar_t* prefix = nullptr;
    // Under the name map's lock: the map's entry this object registered last and still holds.
    // Its removal needs neither its path nor a search; a table of them beside the map took a
    // node and a bucket for every named object.
    union {
      std::map<std::string, TBlockObject*>::iterator entry{};
      // Under the name map's lock, for an object found through its ancestor while holdsEntry
      // says it is listed: the ancestor whose list holds it.
      TBlockObject* listedIn;
    };
    bool holdsEntry = false;
  };
  // Under the name map's lock: an object found through its ancestor joins the list of its
  // nearest named ancestor, leaving the one it was in.
  void ListUnderAncestorLocked();
  // Under the name map's lock: it leaves the list it is in.
  void UnlistLocked();
  // The objects listed under this one, which goes, are listed nowhere.
  void ForgetListedBelow();
  // Under the name map's lock: entry becomes object's own; the object that held its path loses
  // it, and a later removal of that one's own leaves the entry.
  static void TakeNameEntry(std::map<std::string, TBlockObject*>::iterator entry,
                            TBlockObject* object);
  // Under the name map's lock: whether the object holds an entry of the map.
  bool HoldsNameEntry() const { return names_ && names_->holdsEntry; }
  bool HasUniqueName() const { return names_ && !names_->uniqueName.empty(); }
  // The path GetUniquePath gives, in UTF-8.
  std::string UniquePathText();
  // The caller holds this object's lock and gave up the names of its whole subtree.
  bool NameUnregisteredSubtree();
  // A registered root's new ID: its own name follows it and the entries of its tree move to
  // paths under that name; false where the root's name is not registered.
  bool MoveRootPaths();
  TNames& Names();
  const wchar_t* Prefix() const { return names_ ? names_->prefix : nullptr; }
  // The caller holds this object's lock.
  void AppendChild(IBlockObject* child);
  // Out of line, so that the usual paths need no frame for them.
  __attribute__((noinline)) void AddChildLocking(IBlockObject* child);
  __attribute__((noinline)) void ShowLoadedProgress();
  __attribute__((noinline)) void ChildrenAfterLoading(TBlockFilter* filter);

  // What every block's header reads lies first, beside the lock and the interface pointers: a
  // save touches these lines of each object and no more of this part.
  std::uint32_t id_ = 0;
  std::uint32_t blockOption_ = 0;
  std::uint16_t options_ = 0;
  std::uint8_t binaryFormat_ = 0;
  std::uint8_t flags_ = 0;
  std::unique_ptr<TNames> names_;
  // Set under the object's lock, at the first child or by an assignment; its absence is read
  // without the lock (a leaf's after-load walk takes none).
  std::atomic<TBoPtrQueue*> children_{nullptr};
  IBlockObject* parent_ = nullptr;
};

// A filter that goes away is no longer the one any object streams under: the streaming thread's
// record of the blocks it opened under it ends (they are left open only by an exception).
void ForgetBlocksOpenedUnder(const TBlockFilter* filter) noexcept;

// Asks for the cache lines of the bytes from object on, so that a walk that reaches them soon
// finds them arrived: a save runs over objects that are long out of the caches.
inline void PrefetchObjectLines(const void* object, std::size_t bytes) {
  const char* at = static_cast<const char*>(object);
  for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(at + offset);
}

// The entry equal to object nearest to position hint (searched outwards from there), else end;
// a hint past the end looks at the front first, then from the back.
TBoPtrQueue::iterator FindNearest(TBoPtrQueue& list, const IBlockObject* object, std::size_t hint);

// "[" then "<id>-" for each ID in ascending order, then "]".
std::wstring IDSetToText(const std::set<std::uint32_t>& ids);
// Appends an item for each tree child of node that is an edit object (the edit object alone,
// not owned); the number appended.
unsigned FillListWithEditObjects(ITreeObject* node, TObjectsList* list);

}  // namespace Bo_ns

#pragma once
// The interfaces through which the rest of the system holds block objects, and the container
// views that the block object itself asks its parent for. Kept free of implementation so that
// every model header can include it cheaply. Chief among them IBlockObject, IUID, IBlockValue,
// IBOBaseVector, IBVBaseVector, IBBaseContainer and IQRBDataObjects.
#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/BlockObjectPool.h"

namespace Qrbutil_ns {
class IQRBSyncObject;
class TQRBSyncObject;
}  // namespace Qrbutil_ns

namespace Platform {
class Stream;
}

namespace Bo_ns {

class TBlockFilter;
class IBlockObject;
class IBBaseContainer;
class IBOBaseVector;
class IUID;
class TUID;
class TBOBaseVector;
struct TBlockFilterVersion;

// The child list of a block object (and an object vector's elements), in insertion order; the
// children are not owned by it. A vector: a double-ended queue took a 512-byte node and its map
// for every list, even an empty one, which was a fifth of a loaded unit's heap. On the block
// objects' pool, beside the objects it lists: a save reads the element list of every vector it
// streams, and a short list alone in the heap was a page of its own. Nothing keeps a reference
// into a list across an addition; walks that may add or remove children go by index.
using TBoPtrQueue = std::vector<IBlockObject*, TBlockObjectAllocator<IBlockObject*>>;

// The marker of an undefined value or ID.
constexpr std::uint32_t QRB_UNDEFINED_ID = 0x7FFFFFFA;

// Options word of a block object.
constexpr std::uint16_t BO_OPT_DETACHED = 0x0001;
constexpr std::uint16_t BO_OPT_UNIQUE_NAMING = 0x0002;
constexpr std::uint16_t BO_OPT_UID_REF_TARGET = 0x0008;
constexpr std::uint16_t BO_OPT_REGISTERED_ROOT = 0x0010;
constexpr std::uint16_t BO_OPT_KEEP_ID_ON_READ = 0x0040;
constexpr std::uint16_t BO_OPT_NUMBER_BY_ID = 0x0080;
constexpr std::uint16_t BO_OPT_COPY_IN_PROGRESS = 0x0100;

// Flag byte of a block object.
constexpr std::uint8_t BO_FLAG_ID_VALID = 0x01;
constexpr std::uint8_t BO_FLAG_NOTIFY_PARENT = 0x02;
constexpr std::uint8_t BO_FLAG_MARK = 0x04;
constexpr std::uint8_t BO_FLAG_LARGE_BLOCK = 0x08;

// Highest ID of each binary format (8-, 16- and 32-bit IDs).
constexpr std::uint32_t BO_MAX_ID_BY_FORMAT[3] = {0xFFu, 0xFFFFu, 0xFFFFFFFFu};

class IBlockObjectChild {
 public:
  virtual IBlockObject* GetParent() = 0;
  virtual bool SetParent(IBlockObject* parent) = 0;

 protected:
  ~IBlockObjectChild() = default;
};

// What identifies a data object anywhere in the application: the path of IDs from its root.
class IDataID {
 public:
  virtual bool GetUID(IUID* uid) = 0;
  virtual bool GetUIDAsTUID(TUID* uid) = 0;

 protected:
  ~IDataID() = default;
};

class IBlockObject : public IDataID {
 public:
  // Owners destroy their elements through this interface, so the destructor must be virtual.
  virtual ~IBlockObject() = default;

  virtual std::uint32_t GetID() = 0;
  virtual bool SetID(std::uint32_t id, int mode) = 0;
  virtual void InitAfterInsert() = 0;
  virtual void InitAfterAdd() = 0;
  virtual void BeforeDelete() = 0;
  virtual void BeforeDeleteByUID() = 0;
  virtual bool GetNotifyParent() = 0;
  virtual bool SetNotifyParent(bool notify) = 0;
  virtual void DoDataUpgrade(TBlockFilter* filter) = 0;
  virtual IBlockObject* GetParent() = 0;
  virtual bool SetParent(IBlockObject* parent) = 0;
  virtual bool IsSelfOrAncestor(IBlockObject* object) = 0;
  virtual void AddChild(IBlockObject* child) = 0;
  virtual void RemoveChild(IBlockObject* child) = 0;
  virtual TBoPtrQueue* GetChildList() = 0;
  virtual const wchar_t* GetUniqueNamePrefix() = 0;
  virtual bool HasChilds() = 0;
  virtual bool IsRelatedTo(IBlockObject* other) = 0;
  virtual bool IsDetached() = 0;
  virtual bool IsIDValid() = 0;
  virtual IBlockObject* GetChildByID(std::uint32_t id) = 0;
  virtual IBOBaseVector* GetChildByElemName(const std::wstring& name) = 0;
  virtual IBlockObject* GetRoot() = 0;
  virtual void SetOptionsWord(std::uint16_t options) = 0;
  virtual std::uint32_t* GetBlockOptionRef() = 0;
  virtual void SetBlockOption(const std::uint32_t& option) = 0;
  virtual void SetBinaryFormat(std::uint8_t format) = 0;
  virtual std::uint8_t GetBinaryFormat() = 0;
  virtual const wchar_t* GetValuesTag() = 0;
  virtual void InvalidateID() = 0;
  virtual void SetFlag4() = 0;
  virtual void BeforeIDChange(std::uint32_t oldID, std::uint32_t* newID) = 0;
  virtual void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) = 0;
  virtual bool SetUniqueName() = 0;
  virtual std::wstring GetUniqueName() = 0;
  virtual std::wstring GetUniquePath() = 0;
  virtual bool CanUnregisterNames() = 0;
  virtual bool UnRegisterAllUniqueNames() = 0;
  virtual bool UpdateAllUniqueNames() = 0;
  virtual int GetIndexInParent() = 0;
  virtual int GetFixedBlockSize() = 0;
  virtual IBlockObject* SetFlag8() = 0;
  virtual bool GetFlag8() = 0;
  virtual void BeforeDoIO(TBlockFilter* filter) = 0;
  virtual void DoIOObject(TBlockFilter* filter) = 0;
  // A filter that reads a child block without an object asks the block's owner for one.
  virtual IBlockObject* GetExtraCount(std::uint32_t id) = 0;
  virtual void DeleteSubBO(std::uint32_t id) = 0;
  virtual void BeginIO(TBlockFilter*& filter, const wchar_t* blockName, std::uint32_t id,
                       std::uint32_t option, std::int32_t blockSize, bool largeBlock) = 0;
  virtual void EndIO(TBlockFilter*& filter) = 0;
  virtual void ClearWithoutNotify() = 0;
  // Copies through memory in the 32-bit binary format (see the static CopyFrom).
  virtual void CopyFrom(IBlockObject* source, const TBlockFilterVersion* versions = nullptr) = 0;
  // Whether both stream to the same bytes.
  virtual bool IsEqualTo(IBlockObject* other, const TBlockFilterVersion* versions = nullptr) = 0;
  // The object as an XML text (element "DebugObject"), or written to a file in that form.
  virtual std::wstring GetDebugText(const TBlockFilterVersion* versions = nullptr) = 0;
  virtual void DebugToFile(const std::wstring& fileName,
                           const TBlockFilterVersion* versions = nullptr) = 0;
  virtual std::int16_t FromBuffer(const void* buffer, std::size_t count,
                                  const TBlockFilterVersion* versions) = 0;
  virtual bool FromBinaryStream(Platform::Stream* stream, bool keepPosition,
                                const TBlockFilterVersion* versions, std::uint32_t extraMode) = 0;
  virtual bool ToBinaryStream(Platform::Stream* stream, bool keepPosition,
                              const TBlockFilterVersion* versions) = 0;
  virtual std::wstring GetClassName() = 0;
  // Addressing by UID: asked of the object whose ID is the UID's first ID.
  virtual IBlockObject* GetByUID(TUID* uid) = 0;
  virtual IBlockObject* AddByUID(TUID* uid) = 0;
  virtual IBlockObject* AddByParent(TBOBaseVector* vector) = 0;
  virtual IBlockObject* UpdateByUIDFromStream(TUID* uid, Platform::Stream* stream,
                                              const TBlockFilterVersion* versions) = 0;
  virtual IBlockObject* UpdateOrAddObject(IBlockObject* source,
                                          const TBlockFilterVersion* versions) = 0;
  virtual bool DeleteByUID(TUID* uid) = 0;
  virtual bool NotifyChanging(IBlockObject* changed) = 0;
  virtual bool NotifyChanged(IBlockObject* changed) = 0;
  virtual TBlockFilter* GetCurrentFilter() = 0;
  virtual bool ValidateChildIDs() = 0;
  virtual std::uint16_t GetOptions() = 0;
  virtual void SetOptions(std::uint16_t options) = 0;
  virtual bool UnRegisterObject() = 0;
  virtual bool RegisterObject() = 0;
  virtual void DoAfterLoading(TBlockFilter* filter) = 0;
  // The container view of a block container, null for any other object. Every ID change asks
  // it of the parent; the object vectors answer without the dynamic_cast of the default, which
  // cost more than the rest of the change.
  virtual IBBaseContainer* GetBaseContainer();
  // Whether the object is a container that holds nothing, which a write leaves out where its
  // block is asked for by ID. The containers answer through the object's first table, which a
  // block's header reads anyway, not through the line of their container view.
  virtual bool IsEmptyContainer();
  // The object's own lock, null for an object without one; asked on every block a filter
  // streams, so the block objects answer without a dynamic_cast.
  virtual Qrbutil_ns::IQRBSyncObject* GetLockObject();

  // Whether the pointer is a live block object; location names the calling line for diagnosis.
  // Typed, so that a pointer to a derived class is adjusted to its interface part first.
  static bool IsBlockObject(const IBlockObject* object, const char* location);
  static unsigned GetInstancesCount();
  // Finds the object a UID names anywhere in the application; any thread, answered on the main one.
  static IBlockObject* GetObjectByUID(IUID* uid);
  // Copies through memory in the 32-bit binary format, whatever the objects' own formats.
  static void CopyFrom(IBlockObject* destination, IBlockObject* source,
                       const TBlockFilterVersion* versions);
};

// The container views: what a block object asks of its parent, and what generic code (the
// UID operations, edit controllers, item-ID providers, filters) uses of any container. The
// operations beyond the first ones answer neutrally here, so that a small stand-in container
// need only give what it is asked for; the real containers give them all.
class IIDSpace;
class IBlockObjectPredicate;

using TBOIterator = TBoPtrQueue::iterator;
using TBOConstIterator = TBoPtrQueue::const_iterator;
using TBOReverseIterator = TBoPtrQueue::reverse_iterator;

// A container that has just made an element on this thread, while it holds its own lock, names
// it here before the element is streamed: no other thread can reach the element yet, so the
// binary filters need not lock it around its DoIOObject. TakeUnpublished answers whether the
// object is the one named, and forgets it either way.
extern constinit thread_local IBlockObject* t_unpublishedElement;
inline void MarkUnpublished(IBlockObject* element) { t_unpublishedElement = element; }
inline bool TakeUnpublished(const IBlockObject* object) {
  IBlockObject* named = t_unpublishedElement;
  t_unpublishedElement = nullptr;
  return object && named == object;
}

// A container that streams its elements in while it holds its own lock names itself for that
// time: the element constructors' AddChild and its own insertions need not take again the lock
// this thread already holds (a lock pair per element and call on a load).
class THeldLockScope {
 public:
  explicit THeldLockScope(IBlockObject* holder);
  ~THeldLockScope();
  THeldLockScope(const THeldLockScope&) = delete;
  THeldLockScope& operator=(const THeldLockScope&) = delete;

 private:
  IBlockObject* previous_;
};
// The object this thread holds the lock of under the innermost THeldLockScope, or null.
extern constinit thread_local IBlockObject* t_heldLockHolder;
inline bool IsLockHeldByScope(const IBlockObject* object) { return t_heldLockHolder == object; }

// While one lives on a thread, block objects made there before the framework starts raise no
// warning: the framework's own bookkeeping (a filter's messages) exists with or without it.
class TFrameworkObjectScope {
 public:
  TFrameworkObjectScope();
  ~TFrameworkObjectScope();
  TFrameworkObjectScope(const TFrameworkObjectScope&) = delete;
  TFrameworkObjectScope& operator=(const TFrameworkObjectScope&) = delete;
};

class IBBaseContainer {
 public:
  virtual const wchar_t* GetElemName() = 0;
  virtual void ReserveID(IBlockObject* element, std::uint32_t oldID) = 0;

  virtual IBlockObject* GetBlockObjectIntf2() { return nullptr; }
  virtual bool Move(std::uint32_t, std::uint32_t, std::uint32_t) { return false; }
  virtual void Sort(int) {}
  virtual IBlockObject* GetBlockObject() { return nullptr; }
  virtual Qrbutil_ns::TQRBSyncObject* GetSyncObject() { return nullptr; }
  virtual std::uint32_t Size() { return 0; }
  virtual void Clear() {}
  virtual void RecalcIDs(std::uint32_t) {}
  virtual void Delete(int) {}
  virtual IBBaseContainer* GetBOBaseVectorIntf2() { return this; }

 protected:
  ~IBBaseContainer() = default;
};

class TObjectsList;
// Whether FillObjectsListIf takes the element at index.
using TBOAcceptFunction = bool (*)(IBlockObject* element, int index, void* userData);


class IBOBaseVector : public IBBaseContainer {
 public:
  virtual int GetIndexOf(IBlockObject* element) = 0;

  // One item per element (value the ID, caption the unique name), appended to the list.
  virtual void FillObjectsList(TObjectsList*) {}
  virtual bool AddToObjectsList(TObjectsList*, std::uint32_t) { return false; }
  virtual void FillObjectsListIf(TObjectsList*, TBOAcceptFunction, void*) {}

  virtual IBlockObject* GetByID(std::uint32_t) { return nullptr; }
  virtual IBOBaseVector* GetBOBaseVectorIntf3() { return this; }
  virtual IBlockObject* GetBlockObjectIntf() { return nullptr; }
  virtual IIDSpace* GetIDSpace() { return nullptr; }
  virtual IBlockObject* InsertNew(int) { return nullptr; }
  virtual IBlockObject* InsertElem(std::uint32_t, IBlockObject* element, bool) { return element; }
  virtual std::uint32_t Count(std::uint32_t, bool) { return 0; }
  virtual void DeleteObject(IBlockObject*) {}
  virtual TBOIterator RemoveAt(int) { return TBOIterator(); }
  virtual IBlockObject* CreateElem() { return nullptr; }
  virtual IBlockObject* GetByIndex(std::uint32_t) { return nullptr; }
  virtual int GetIndexByID(std::uint32_t) { return -1; }
  virtual void Resize(std::uint32_t) {}
  virtual IBlockObject* FindIf(IBlockObjectPredicate&) { return nullptr; }
  virtual TBOIterator Begin() { return TBOIterator(); }
  virtual TBOConstIterator BeginConst() { return TBOConstIterator(); }
  virtual TBOReverseIterator RBegin() { return TBOReverseIterator(); }
  virtual TBOIterator End() { return TBOIterator(); }
  virtual TBOReverseIterator REnd() { return TBOReverseIterator(); }
  virtual TBOIterator Delete(TBOIterator position) { return position; }
  using IBBaseContainer::Delete;

 protected:
  ~IBOBaseVector() = default;
};

class IBlockValue;

class IBVBaseVector : public IBBaseContainer {
 public:
  virtual IBlockObject* GetBlockObjectIntf() { return nullptr; }
  virtual IBlockValue* InsertNewValue(std::uint32_t) { return nullptr; }
  virtual IBlockValue* InsertValue(std::uint32_t, IBlockValue*) { return nullptr; }
  virtual IBlockValue* GetValueObject(std::uint32_t) { return nullptr; }
  virtual std::uint32_t GetValueAt(std::uint32_t) { return 0; }
  virtual std::uint32_t GetValueAt(std::uint32_t) const { return 0; }
  virtual IBlockValue* GetByID(std::uint32_t) { return nullptr; }
  virtual const IBlockValue* GetByID(std::uint32_t) const { return nullptr; }
  virtual bool DeleteValue(IBlockValue*) { return false; }

 protected:
  ~IBVBaseVector() = default;
};

// The shared default element names. Containers built with a default name point at these very
// texts; unique naming tells them apart by address, not by letters.
extern const wchar_t* const QRB_ELEMNAME_ELEM;
extern const wchar_t* const QRB_ELEMNAME_IVECTOR;
extern const wchar_t* const QRB_ELEMNAME_BVVECTOR;
extern const wchar_t* const QRB_ELEMNAME_VECTOR;
extern const wchar_t* const QRB_ELEMNAME_SORTEDBASEVECTOR;
extern const wchar_t* const QRB_ELEMNAME_BASEVECTOR;
bool IsDefaultElemName(const wchar_t* name);

// The process-wide observer of block objects (the data-objects provider installs itself).
class IQRBDataObjects {
 public:
  virtual void ObjectDestroyed(IBlockObject* object) = 0;
  virtual void ObjectDeleted(IBlockObject* object) = 0;
  virtual void ObjectIDChanged(IBlockObject* object, std::uint32_t oldID, std::uint32_t newID) = 0;

 protected:
  ~IQRBDataObjects() = default;
};

IQRBDataObjects* GetDataObjectsObserver();
// Returns the observer that was installed before; null removes it.
IQRBDataObjects* SetDataObjectsObserver(IQRBDataObjects* observer);

// Every owner calls this before it destroys a block object: hooks run, owned objects are
// released and the observer learns that the object goes. Null is ignored.
void AnnounceDelete(IBlockObject* object);

}  // namespace Bo_ns

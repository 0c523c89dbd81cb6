#pragma once
// Object vectors: ordered lists of child block objects with an index by ID. TBOBaseVector
// holds and edits the elements, TBOSortedBaseVector streams them through a block filter and
// keeps the ID index current, TBOVector creates and hands out elements of one concrete class.
// The member bodies of the templates are in QRBDataTImpl.h.
#include <atomic>
#include <cstdint>
#include <string>

#include "QRBData/BlockContainer.h"
#include "QRBData/IDIndex.h"

namespace Bo_ns {

class TBOBaseVector : public TBBaseContainer,
                      public IBaseObjectVector,
                      public IBOBaseVector,
                      public IIDSpace {
 public:
  TBOBaseVector(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                std::uint16_t options);
  ~TBOBaseVector() override;
  TBOBaseVector(const TBOBaseVector&) = delete;
  TBOBaseVector& operator=(const TBOBaseVector&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TBOBaseVector"; }
  std::wstring GetClassName() override { return TBBaseContainer::GetClassName(); }

  void ReserveID(IBlockObject*, std::uint32_t) override {}
  IBBaseContainer* GetBaseContainer() override { return static_cast<IBOBaseVector*>(this); }
  // Without the lock: a save asks it of every child list, most of them empty, and needs no walk
  // that agrees with it (the block it then writes takes the lock).
  bool IsEmptyContainer() override { return elementCount_.load(std::memory_order_relaxed) == 0; }
  IBlockObject* CreateElem() override = 0;
  const wchar_t* GetElemName() override { return ElemName; }
  IBlockObject* GetBlockObject() override { return this; }
  IBlockObject* GetBlockObjectIntf() override { return this; }
  Qrbutil_ns::TQRBSyncObject* GetSyncObject() override { return this; }
  IBOBaseVector* GetBOBaseVector() override { return this; }
  IBOBaseVector* GetBOBaseVectorIntf() override { return this; }
  IQRBClass* GetContainer() override { return this; }
  TBOBaseVector* GetVectorImpl() { return this; }
  // Asks for the first bytes of each element (and the line before, where the object starts): a
  // write reaches the elements one after the other, and in a large save each is out of the caches.
  void PrefetchElements(std::size_t bytes);
  TBOIterator Begin() override { return Elements.begin(); }
  TBOConstIterator BeginConst() override { return Elements.cbegin(); }
  TBOReverseIterator RBegin() override { return Elements.rbegin(); }
  TBOIterator End() override { return Elements.end(); }
  TBOReverseIterator REnd() override { return Elements.rend(); }
  std::uint32_t Size() override;
  void Resize(std::uint32_t n) override;
  IBlockObject* InsertNew(int index) override;
  IBlockObject* InsertElem(std::uint32_t index, IBlockObject* element, bool setParent) override;
  std::uint32_t Count(std::uint32_t id, bool onlyValid) override;
  TBOIterator RemoveAt(int index) override;
  void Delete(int index) override;
  void DeleteObject(IBlockObject* element) override;
  TBOIterator Delete(TBOIterator position) override;
  IBlockObject* GetChildByID(std::uint32_t id) override { return GetByID(id); }
  IBlockObject* GetByID(std::uint32_t id) override;
  IBlockObject* GetByIndex(std::uint32_t index) override;
  void BeforeDelete() override { Clear(); }
  // An element that leaves (it is destroyed) takes its ID-index entry along, also when it was
  // built with this vector as parent and never inserted.
  void RemoveChild(IBlockObject* child) override;
  int GetIndexOf(IBlockObject* element) override;
  int GetIndexByID(std::uint32_t id) override;
  void DeleteSubBO(std::uint32_t id) override;
  void Clear() override;
  void ClearWithoutNotify() override;
  int GetFreeIDCount(std::uint32_t lower, std::uint32_t upper) override;
  using IIDSpace::GetFreeIDCount;
  std::uint32_t GetHighestUniqueID(const std::uint32_t& lower, const std::uint32_t& upper) override;
  std::uint32_t GetLowestUniqueID(const std::uint32_t& lower) override;
  bool ExistsID(const std::uint32_t& id) override { return GetByID(id) != nullptr; }
  void RecalcIDs(std::uint32_t start) override;
  virtual bool IsSorted() { return false; }
  IIDSpace* GetIDSpace() override { return this; }
  IBOBaseVector* GetBOBaseVectorIntf3() override { return this; }
  void Sort(int kind) override;
  IBOBaseVector* GetBOBaseVectorIntf2() override { return this; }
  IBlockObject* GetBlockObjectIntf2() override { return this; }
  bool Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) override;
  IBlockObject* FindIf(IBlockObjectPredicate& predicate) override;
  void FillObjectsList(TObjectsList* list) override;
  void FillObjectsListIf(TObjectsList* list, TBOAcceptFunction accept, void* userData) override;
  bool AddToObjectsList(TObjectsList* list, std::uint32_t index) override;
  void DoIOObject(TBlockFilter* filter) override = 0;

  // Appends a copy of each of the other's elements (nothing for itself or null).
  void Append(const IBOBaseVector* other);

  // Each element after the first of a repeated ID (a JSON read leaves every element at ID 0)
  // gets a free ID, as AddByParent gives a new element; the first of each ID keeps it. Returns
  // how many elements got a new ID.
  std::uint32_t AssignMissingIDs();
  // Gives an element of the list the next free ID when it has no valid ID or another element
  // has its ID; false when none is left. Called with the vector's lock held.
  bool GiveFreeID(IBlockObject* element);
  // InsertNew with the next free ID: an element left without a valid ID of its own, or with one
  // that another element has, gets one above the highest ID in use (the lowest free one past
  // the format's bound).
  IBlockObject* InsertNewNumbered(int index);

  TBOIterator GetIteratorByID(std::uint32_t id);
  TBOIterator Remove(TBOIterator position);
  TBOIterator Remove(IBlockObject* element);
  // The number of entries in the ID index (for diagnosis and tests).
  std::size_t IDMapSize() const { return IDMap.size(); }
  IBlockObject* IDMapEntry(std::uint32_t id) const;
  // The ID index while it holds every element, each under its present ID; null while an element
  // has none (ID 0, a repeated ID, a detached element, one owned by another object). Read with
  // the vector's lock held.
  const TBoIDIndex* CompleteIDIndex() const {
    return IDMap.size() == Elements.size() ? &IDMap : nullptr;
  }
  // The lowest ID from 1 that no element has, from the ID index while it holds every element;
  // 0 while it does not. Asked with the vector's lock held.
  std::uint32_t LowestFreeIndexedID() {
    return IDMap.size() == Elements.size() ? IDMap.LowestFreeID() : 0;
  }

 protected:
  TBOIterator FindAfterAnnounce(std::size_t index, IBlockObject* element);
  // The list item of one element; typed vectors hand their elements out as edit objects.
  virtual void AddListItem(TObjectsList* list, IBlockObject* element);
  // Moves the index entry of an element whose ID changed from oldID.
  void RekeyElement(IBlockObject* element, std::uint32_t oldID);

  TBoPtrQueue Elements;
  // Elements.size(), stored under the lock wherever an element enters or leaves, for the
  // questions that take no lock.
  std::atomic<std::uint32_t> elementCount_{0};
  // Set while the whole vector is numbered anew: the index is built once when that is done.
  // Beside the count, where it takes no room of its own.
  bool renumbering_ = false;
  void NoteElementCount() {
    elementCount_.store(static_cast<std::uint32_t>(Elements.size()), std::memory_order_relaxed);
  }
  // Hashed: a look-up costs the same at every size.
  TBoIDIndex IDMap;

 private:
  // Where the element that is being destroyed stood in Elements, for its removal from the child
  // list (which holds the elements in the same order as a rule); none: from the back.
  // 32 bits, so that a sorted vector's suspension count fits beside it.
  std::uint32_t removalHint_ = kNoRemovalHint;
  static constexpr std::uint32_t kNoRemovalHint = UINT32_MAX;
  // InsertElem with this vector's lock held, and the one that takes it (out of line, so that a
  // load's insertions need no frame for the lock).
  IBlockObject* InsertElemLocked(std::uint32_t index, IBlockObject* element, bool setParent);
  __attribute__((noinline)) IBlockObject* InsertElemLocking(std::uint32_t index,
                                                            IBlockObject* element, bool setParent);
  // Destroys an element that stood at index, finding it in the child list from there.
  void DestroyElement(IBlockObject* element, std::size_t index);
  // Announces the deletion of the element that stood at index, with this vector's lock let go,
  // then takes it out and destroys it under the lock.
  void DeleteAnnounced(std::size_t index, IBlockObject* element);
  // Whether the index takes the element: one of this vector's own, attached, with an ID. An
  // element owned by another object tells that owner of its ID changes, not this vector.
  bool Indexable(IBlockObject* element);
  void RebuildIDIndex();
  class TRenumbering;
};

template <int Sorted>
class TBOSortedBaseVector : public TBOBaseVector {
 public:
  TBOSortedBaseVector(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                      std::uint16_t options)
      : TBOBaseVector(parent, id, elemName, options) {}

  const wchar_t* GetQualifiedClassName() override;
  void ReserveID(IBlockObject* element, std::uint32_t oldID) override;
  void RecalcIDs(std::uint32_t start) override;
  void DoIOObject(TBlockFilter* filter) override;

  void SuspendSort() { ++SortSuspendCount; }
  void ResumeSort() { --SortSuspendCount; }
  bool IsSortSuspended() const { return SortSuspendCount != 0; }

 protected:
  std::int32_t SortSuspendCount = 0;
};

extern template class TBOSortedBaseVector<0>;

// T is a concrete element class (created with the vector as parent) or an interface, in which
// case the vector is always the base of a TBaseObjectVector<T> that creates through the broker.
template <typename T, int ID_T = 0, int Sorted = 0>
class TBOVector : public TBOSortedBaseVector<Sorted> {
 public:
  TBOVector(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName, std::uint16_t options)
      : TBOSortedBaseVector<Sorted>(parent, id, elemName, options) {}

  // "Bo_ns::TBOVector<Bo_ns::TBlockMsg,0,0>": the element type is part of the class text.
  const wchar_t* GetQualifiedClassName() override;
  IBlockObject* CreateElem() override;
  const TQRBClassID* GetClassID() override;

  // Through the ID index, falling back to a search when the index may be incomplete.
  T* GetByID(const std::uint32_t& id);
  T* operator[](std::uint32_t index);
  T* operator[](std::uint32_t index) const;
};

}  // namespace Bo_ns

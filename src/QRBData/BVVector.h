#pragma once
// Value vectors: block objects that hold an ordered list of plain values (numbers or small
// self-streaming values) and stream each of them under the vector's element name; value sets
// keep theirs ascending and without duplicates. Classes: TBVBaseVector, TBVVector, TBVIVector,
// TBVSet; the member bodies are in QRBDataTImpl.h.
#include <cstdint>
#include <set>
#include <string>

#include "QRBData/BString.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBUtil/LazyDeque.h"

namespace Bo_ns {

class IRegisteredValue;

template <typename T>
class TBVBaseVector : public TBBaseContainer, public IBVBaseVector {
 public:
  // The values lie on the pool beside the vector that holds them: a save walks both. Most
  // vectors stay empty and take no memory for values.
  using TStore = Qrbutil_ns::TLazyDeque<T, TBlockObjectAllocator<T>>;
  using iterator = typename TStore::iterator;

  TBVBaseVector(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                std::uint16_t options)
      : TBBaseContainer(parent, id, elemName, options) {}
  TBVBaseVector(IBlockObject* parent, TQRBClassInfo* info) : TBBaseContainer(parent, info) {}
  TBVBaseVector(const TBVBaseVector&) = delete;
  TBVBaseVector& operator=(const TBVBaseVector&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TBVBaseVector"; }
  // "TBVVector<type name/element name>".
  std::wstring GetClassName() override;
  // Copies the values of another value vector; false, and nothing changed, when they cannot be.
  bool Assign(IQRBClass* other) override;

  const wchar_t* GetElemName() override { return ElemName; }
  IBlockObject* GetBlockObject() override { return this; }
  IBlockObject* GetBlockObjectIntf() override { return this; }
  Qrbutil_ns::TQRBSyncObject* GetSyncObject() override { return this; }
  IBVBaseVector* GetBOBaseVectorIntf2() override { return this; }
  void Sort(int) override {}
  void DoIOObject(TBlockFilter* filter) override = 0;
  IBlockValue* GetValueObject(std::uint32_t index) override;
  std::uint32_t GetValueAt(std::uint32_t index) override;
  std::uint32_t GetValueAt(std::uint32_t index) const override;
  std::uint32_t Size() override;
  bool IsEmptyContainer() override { return Size() == 0; }
  virtual void Resize(std::uint32_t count, const T* fill) = 0;
  virtual T* Insert(std::uint32_t index, const T* value) = 0;
  virtual T* Insert(iterator position, const T* value) = 0;
  IBlockValue* InsertNewValue(std::uint32_t index) override;
  IBlockValue* InsertValue(std::uint32_t index, IBlockValue* value) override;
  void Delete(int index) override;
  iterator Delete(iterator position);
  bool DeleteValue(IBlockValue* value) override;
  void Clear() override;
  void ClearWithoutNotify() override;
  IBlockObject* GetBlockObjectIntf2() override { return this; }
  bool Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) override;
  void BeforeDelete() override { Clear(); }
  IBlockValue* GetByID(std::uint32_t id) override;
  const IBlockValue* GetByID(std::uint32_t id) const override;
  void RecalcIDs(std::uint32_t) override {}
  virtual T GetDefaultValue() = 0;
  void ReserveID(IBlockObject*, std::uint32_t) override {}

  // An index at or beyond Size is logged and index 0 used.
  T& operator[](std::uint32_t index);
  // An index at or beyond Size silently uses index 0.
  const T& operator[](std::uint32_t index) const;
  // No lock: callers hold the vector's lock or stay on one thread.
  bool Contains(const T& value) const;
  // The position of the element stored at that address (not an equal value), or the end.
  iterator GetIterator(const T* element);
  iterator begin() { return Store.begin(); }
  iterator end() { return Store.end(); }

 protected:
  TStore Store;
};

template <typename T>
class TBVVector : public TBVBaseVector<T> {
 public:
  using typename TBVBaseVector<T>::iterator;

  explicit TBVVector(IBlockObject* parent = nullptr, std::uint32_t id = 0,
                     const wchar_t* elemName = QRB_ELEMNAME_BVVECTOR, std::uint16_t options = 0)
      : TBVBaseVector<T>(parent, id, elemName, options) {}
  TBVVector(IBlockObject* parent, TQRBClassInfo* info) : TBVBaseVector<T>(parent, info) {}

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TBVVector"; }
  void DoIOObject(TBlockFilter* filter) override;
  void Resize(std::uint32_t count, const T* fill) override;
  T* Insert(std::uint32_t index, const T* value) override;
  T* Insert(iterator position, const T* value) override;
  T GetDefaultValue() override { return T(); }
  // Null: nothing changes.
  virtual void CopyFrom(const TBVVector<T>* source);
  // The generic copy through a stream stays reachable beside the value copy.
  using TBlockObject::CopyFrom;
};

using THexUint = THexNum<std::uint32_t>;
using TBVVecByte = TBVVector<std::uint8_t>;

extern template class TBVBaseVector<std::uint8_t>;
extern template class TBVBaseVector<std::uint16_t>;
extern template class TBVBaseVector<std::uint32_t>;
extern template class TBVBaseVector<THexUint>;
extern template class TBVVector<std::uint8_t>;
extern template class TBVVector<std::uint16_t>;
extern template class TBVVector<std::uint32_t>;
extern template class TBVVector<THexUint>;

// Identifier vectors: their elements are entered in the register of their ID schema.
template <typename T>
class TBVIVector : public TBVBaseVector<T> {
 public:
  using typename TBVBaseVector<T>::iterator;
  using TRegister = std::set<IRegisteredValue*>;

  TBVIVector(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName, std::uint16_t options,
             TRegister* registry)
      : TBVBaseVector<T>(parent, id, elemName, options), Register(registry) {}

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TBVIVector"; }
  void DoIOObject(TBlockFilter* filter) override;
  void Resize(std::uint32_t count, const T* fill) override;
  T* Insert(std::uint32_t index, const T* value) override;
  T* Insert(iterator position, const T* value) override;
  T GetDefaultValue() override { return T(); }
  TRegister* GetRegister() const { return Register; }

 protected:
  TRegister* Register;
};

// An ordered set of values, ascending by the unsigned value, without duplicates.
template <typename T>
class TBVSet : public TBBaseContainer, public IBBaseContainer {
 public:
  explicit TBVSet(IBlockObject* parent = nullptr, std::uint32_t id = 0,
                  const wchar_t* elemName = QRB_ELEMNAME_BVVECTOR, std::uint16_t options = 0)
      : TBBaseContainer(parent, id, elemName, options) {}

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TBVSet"; }
  // "TBVSet<type name/element name>".
  std::wstring GetClassName() override;
  const wchar_t* GetElemName() override { return ElemName; }
  void ReserveID(IBlockObject*, std::uint32_t) override {}
  IBlockObject* GetBlockObject() override { return this; }
  IBlockObject* GetBlockObjectIntf2() override { return this; }
  Qrbutil_ns::TQRBSyncObject* GetSyncObject() override { return this; }
  std::uint32_t Size() override;
  void Clear() override;
  void ClearWithoutNotify() override;
  void BeforeDelete() override { Clear(); }
  void DoIOObject(TBlockFilter* filter) override;

  // False when the value was there already.
  bool Insert(const T& value);
  bool Contains(const T& value);
  bool Erase(const T& value);
  const std::set<T>& Values() const { return Values_; }

 private:
  std::set<T> Values_;
};

extern template class TBVSet<std::uint32_t>;

}  // namespace Bo_ns

#pragma once
// The member bodies of the container templates. Included only by the units that instantiate
// them, so that the widely included headers stay light.
#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BVVector.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

// ---- the element-type hooks of the value vectors ----

template <typename T, int N>
class TIBString;

namespace vvimpl {

template <typename T>
inline const char* TypeName() {
  return typeid(T).name();
}
template <>
inline const char* TypeName<std::uint8_t>() {
  return "unsigned char";
}
template <>
inline const char* TypeName<std::uint16_t>() {
  return "unsigned short";
}
template <>
inline const char* TypeName<std::uint32_t>() {
  return "unsigned int";
}
template <>
inline const char* TypeName<THexNum<std::uint32_t>>() {
  return "Bo_ns::THexNum<unsigned int>";
}
template <>
inline const char* TypeName<THexNum<std::uint16_t>>() {
  return "Bo_ns::THexNum<unsigned short>";
}
template <>
inline const char* TypeName<TIBString<std::uint16_t, 16>>() {
  return "Bo_ns::TIBString<unsigned short,16>";
}
template <>
inline const char* TypeName<TIBString<std::uint32_t, 16>>() {
  return "Bo_ns::TIBString<unsigned int,16>";
}
template <>
inline const char* TypeName<TIBString<std::uint32_t, 32>>() {
  return "Bo_ns::TIBString<unsigned int,32>";
}

inline std::int16_t DoIOElement(TBlockFilter* f, const wchar_t* name, std::uint8_t& v) {
  return f->DoIOUInt8(name, &v);
}
inline std::int16_t DoIOElement(TBlockFilter* f, const wchar_t* name, std::uint16_t& v) {
  return f->DoIOUInt16(name, &v);
}
inline std::int16_t DoIOElement(TBlockFilter* f, const wchar_t* name, std::uint32_t& v) {
  return f->DoIOUInt32(name, &v);
}
template <typename T>
requires std::is_base_of_v<IBlockValue, T>
inline std::int16_t DoIOElement(TBlockFilter* f, const wchar_t* name, T& v) {
  return f->DoIOValue(name, &v, nullptr);
}

template <typename T>
constexpr bool IsValueObject = std::is_base_of_v<IBlockValue, T>;

template <typename T>
std::uint32_t ValueOf(T& v) {
  if constexpr (std::is_integral_v<T>) return static_cast<std::uint32_t>(v);
  else if constexpr (requires { v.GetValue(); }) return static_cast<std::uint32_t>(v.GetValue());
  else return 0;
}

inline std::wstring ContainerText(const wchar_t* kind, const char* typeName,
                                  const wchar_t* elemName) {
  return std::wstring(kind) + L"<" + Platform::FromUtf8(typeName) + L"/" +
         (elemName ? elemName : L"") + L">";
}

// A copy of a vector's values taken under its own lock alone: a copy between two vectors then
// never holds both locks, so vectors copied into each other in turn cannot deadlock.
template <typename V, typename S>
S StoreSnapshot(V& vector, const S& store) {
  Qrbutil_ns::TBAutoLock lock(&vector, false, QRB_LOCK_SITE("vvimpl::StoreSnapshot"));
  return store;
}

// The streaming shared by value vectors and identifier vectors.
template <typename T, typename V>
void StreamValues(V& vector, TBlockFilter* filter, typename V::TStore& store) {
  filter->BeginValueList();
  const wchar_t* name = vector.GetElemName();
  if (filter->GetDirection() == BF_DIR_WRITE) {
    Qrbutil_ns::TBAutoLock lock(&vector, false, QRB_LOCK_SITE("TBVVector<T>::DoIOObject"));
    for (T& element : store) DoIOElement(filter, name, element);
    return;
  }
  Qrbutil_ns::TBAutoLock lock(&vector, true, QRB_LOCK_SITE("TBVVector<T>::DoIOObject"));
  vector.Clear();
  if (filter->GetDirection() == BF_DIR_RELEASE_OWNED) return;
  std::int16_t status = 0;
  T local{};
  do {
    if constexpr (IsValueObject<T>) {
      T fresh;
      status = DoIOElement(filter, name, fresh);
      if (status < BF_END_OF_LIST) vector.Insert(static_cast<std::uint32_t>(-1), &fresh);
    } else {
      status = DoIOElement(filter, name, local);
      if (status < BF_END_OF_LIST) vector.Insert(static_cast<std::uint32_t>(-1), &local);
    }
  } while (status <= 0);
}

// Resizing and insertion shared by value vectors and identifier vectors; the caller holds the
// write lock. An index of -1 or past the end appends.
template <typename S, typename T>
void ResizeStore(S& store, std::uint32_t count, const T& value) {
  while (store.size() < count) store.push_back(value);
  while (store.size() > count) store.pop_back();
}

template <typename S, typename T>
T* InsertIntoStore(S& store, std::uint32_t index, const T& copy) {
  if (index == static_cast<std::uint32_t>(-1) || index >= store.size()) {
    store.push_back(copy);
    return &store.back();
  }
  return &*store.insert(store.begin() + static_cast<std::ptrdiff_t>(index), copy);
}

// What the index operator answers on an empty vector: a default value, fresh on every call,
// so that a caller writing through it changes no element and no other caller's answer.
template <typename T>
T& EmptyFallback() {
  static thread_local T fallback;
  fallback = T();
  return fallback;
}

// An element as the vector's element class. The elements a vector made itself are of exactly
// that class, which a type compare tells without the dynamic_cast's walk of the class tree.
template <typename T>
T* ElementAs(IBlockObject* object) {
  if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<IBlockObject, T>) {
    if (object && typeid(*object) == typeid(T)) return static_cast<T*>(object);
  }
  return Qrbutil_ns::InterfaceCast<T>(object);
}

}  // namespace vvimpl

// ---- TBOSortedBaseVector ----

template <int Sorted>
const wchar_t* TBOSortedBaseVector<Sorted>::GetQualifiedClassName() {
  static const std::wstring name = L"Bo_ns::TBOSortedBaseVector<" + std::to_wstring(Sorted) + L">";
  return name.c_str();
}

template <int Sorted>
void TBOSortedBaseVector<Sorted>::ReserveID(IBlockObject* element, std::uint32_t oldID) {
  this->RekeyElement(element, oldID);
}

template <int Sorted>
void TBOSortedBaseVector<Sorted>::RecalcIDs(std::uint32_t start) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBOSortedBaseVector<Sorted>::RecalcIDs"));
  SuspendSort();
  struct Resume {
    TBOSortedBaseVector* v;
    ~Resume() { v->ResumeSort(); }
  } resume{this};
  TBOBaseVector::RecalcIDs(start);
}

template <int Sorted>
void TBOSortedBaseVector<Sorted>::DoIOObject(TBlockFilter* filter) {
  const std::int32_t direction = filter->GetDirection();
  Qrbutil_ns::TBAutoLock lock(this, direction != BF_DIR_READ,
                              QRB_LOCK_SITE("TBOSortedBaseVector<Sorted>::DoIOObject"));
  filter->BeginValueList();
  if (direction == BF_DIR_WRITE) {
    // A long vector's elements are out of the cache by the time they are written: the
    // element two places on is asked for while this one is written, so that the wait for its
    // memory overlaps the work on this one. Its first kPrefetchedLines lines hold the object and
    // the members its block starts with.
    constexpr int kPrefetchedLines = 18;
    const std::size_t count = this->Elements.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + 2 < count) {
        const char* ahead = reinterpret_cast<const char*>(this->Elements[i + 2]);
        // The interface lies a few words into the object: one line before it too.
        for (int line = -1; line < kPrefetchedLines; ++line) __builtin_prefetch(ahead + 64 * line);
      }
      IBlockObject* object = this->Elements[i];
      filter->DoIONamedBO(this->ElemName, &object, 0);
    }
    return;
  }
  this->ClearWithoutNotify();
  SuspendSort();
  struct Resume {
    TBOSortedBaseVector* v;
    ~Resume() { v->ResumeSort(); }
  } resume{this};
  // The elements' constructors and insertions find the lock held.
  THeldLockScope held(this);
  std::int16_t status = 0;
  while (status < BF_END_OF_BLOCK) {
    IBlockObject* element = this->CreateElem();
    if (!element) {
      // A vector that cannot make elements (their class is not there) reads none: each element
      // block is read past by its own header with a warning, and the rest of the data reads.
      // A pass has no element blocks to pass over.
      if (direction != BF_DIR_READ) break;
      IBlockObject* none = nullptr;
      status = filter->DoIONamedBO(this->ElemName, &none, 0);
      // Whatever the filter found for the block is not this vector's.
      if (none) break;
      continue;
    }
    this->InsertElem(static_cast<std::uint32_t>(-1), element, false);
    IBlockObject* object = element;
    // Only this thread, inside this vector's lock, knows the new element yet.
    MarkUnpublished(element);
    status = filter->DoIONamedBO(this->ElemName, &object, 0);
    TakeUnpublished(nullptr);
    if (status >= BF_END_OF_LIST) {
      this->Remove(element);
      delete element;
    }
  }
  // The JSON form carries no block IDs, and references, deletions and undo find elements by
  // them: its elements must not all answer to ID 0. The binary and XML forms keep what they read.
  if (direction == BF_DIR_READ && filter->GetFilterType() == BF_TYPE_JSON)
    this->AssignMissingIDs();
}

// ---- TBOVector ----

template <typename T, int ID_T, int Sorted>
IBlockObject* TBOVector<T, ID_T, Sorted>::CreateElem() {
  IBlockObject* self = this;
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (std::is_constructible_v<T, IBlockObject*>) {
    return static_cast<IBlockObject*>(new T(self));
  } else if constexpr (std::is_constructible_v<T, IBlockObject*, std::uint32_t>) {
    // Element classes whose constructor also takes the ID start with none.
    return static_cast<IBlockObject*>(new T(self, 0u));
  } else {
    return nullptr;
  }
}

template <typename T, int ID_T, int Sorted>
const TQRBClassID* TBOVector<T, ID_T, Sorted>::GetClassID() {
  Qrbutil_ns::QRBDebug_AssertFailed("BOVector", "TBOVector<T,ID_T,Sorted>::GetClassID", __LINE__,
                                    L"1", L"Should NOT be used with template-vectors!", 1);
  return nullptr;
}

template <typename T, int ID_T, int Sorted>
T* TBOVector<T, ID_T, Sorted>::GetByID(const std::uint32_t& id) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOVector<T,ID_T,Sorted>::GetByID"));
  if (id != 0) {
    if (IBlockObject* indexed = this->IDMap.Find(id)) {
      if (T* found = vvimpl::ElementAs<T>(indexed)) return found;
    }
    // Every element is in the index: a miss there is a miss.
    if (this->Elements.size() == this->IDMap.size()) return nullptr;
  }
  return dynamic_cast<T*>(TBOBaseVector::GetByID(id));
}

template <typename T, int ID_T, int Sorted>
T* TBOVector<T, ID_T, Sorted>::operator[](std::uint32_t index) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBOVector<T,ID_T,Sorted>::operator[]"));
  if (index < this->Elements.size()) return dynamic_cast<T*>(this->Elements[index]);
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2001, L"Index out of range while accessing %s (Class: %s)", this->GetUniquePath().c_str(),
      this->GetClassName().c_str());
  return nullptr;
}

template <typename T, int ID_T, int Sorted>
T* TBOVector<T, ID_T, Sorted>::operator[](std::uint32_t index) const {
  return (*const_cast<TBOVector*>(this))[index];
}

template <typename T, int ID_T, int Sorted>
const wchar_t* TBOVector<T, ID_T, Sorted>::GetQualifiedClassName() {
  static const std::wstring name = L"Bo_ns::TBOVector<" + SourceTypeName(typeid(T)) + L"," +
                                   std::to_wstring(ID_T) + L"," + std::to_wstring(Sorted) + L">";
  return name.c_str();
}

// ---- TBaseObjectVector ----

template <typename T>
const wchar_t* TBaseObjectVector<T>::GetQualifiedClassName() {
  static const std::wstring name = L"Bo_ns::TBaseObjectVector<" + SourceTypeName(typeid(T)) + L">";
  return name.c_str();
}

template <typename T>
IBlockObject* TBaseObjectVector<T>::CreateElem() {
  // A class that is not registered makes no element: a read passes its blocks over.
  if (!GetQRBClassBroker()->IsRegistered(ElemClassID)) return nullptr;
  TQRBClassInfo* info = nullptr;
  IQRBClass* created = GetQRBClassBroker()->Create(ElemClassID, this, info, false);
  auto* element = Qrbutil_ns::InterfaceCast<IBlockObject>(created);
  if (element) element->SetParent(this);
  return element;
}

template <typename T>
void TBaseObjectVector<T>::AddListItem(TObjectsList* list, IBlockObject* element) {
  const std::wstring name = element ? element->GetUniqueName() : std::wstring();
  list->Add(TListObject(dynamic_cast<IQRBEditObject*>(element),
                        element ? static_cast<std::int32_t>(element->GetID()) : 0, name.c_str(),
                        0));
}

template <typename T>
void TBaseObjectVector<T>::AddFromObjectsList(const TObjectsList* list) {
  if (!list) return;
  for (std::uint32_t i = 0; i < list->Count(); ++i)
    if (IBlockObject* element = this->InsertNew(-1))
      element->SetID(static_cast<std::uint32_t>(list->GetItemConst(i).GetValue()), 0);
}

template <typename T>
void TBaseObjectVector<T>::Sort(int kind) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBaseObjectVector<T>::Sort"));
  if (this->SortSuspendCount != 0) return;
  if (kind != 2 && kind != 3) {
    TBOBaseVector::Sort(kind);
    return;
  }
  // Each element's key is taken once. Elements without an edit object have no name; they keep
  // their order behind the named ones, so that the order is a valid one for every pair.
  struct Keyed {
    bool named;
    std::wstring name;
    IBlockObject* element;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(this->Elements.size());
  for (IBlockObject* element : this->Elements) {
    auto* edit = dynamic_cast<IQRBEditObject*>(element);
    keyed.push_back({edit != nullptr, edit ? edit->GetName() : std::wstring(), element});
  }
  const bool descending = kind == 3;
  std::stable_sort(keyed.begin(), keyed.end(), [descending](const Keyed& a, const Keyed& b) {
    if (a.named != b.named) return a.named;
    if (!a.named) return false;
    return descending ? b.name < a.name : a.name < b.name;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) this->Elements[i] = keyed[i].element;
}

// ---- TBVBaseVector ----

template <typename T>
std::wstring TBVBaseVector<T>::GetClassName() {
  return vvimpl::ContainerText(L"TBVVector", vvimpl::TypeName<T>(), ElemName);
}

template <typename T>
bool TBVBaseVector<T>::Assign(IQRBClass* other) {
  if (other == static_cast<IQRBClass*>(this)) return true;
  if (auto* same = dynamic_cast<TBVBaseVector<T>*>(other)) {
    TStore values = vvimpl::StoreSnapshot(*same, same->Store);
    Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVBaseVector<T>::Assign"));
    Store = std::move(values);
    return true;
  }
  auto* source = dynamic_cast<IBVBaseVector*>(other);
  if (!source) return false;
  if constexpr (vvimpl::IsValueObject<T>) {
    // Only when every value fits: a copy that would come out empty or partial changes nothing.
    const std::uint32_t n = source->Size();
    for (std::uint32_t i = 0; i < n; ++i)
      if (!dynamic_cast<T*>(source->GetValueObject(i))) return false;
    Clear();
    for (std::uint32_t i = 0; i < n; ++i)
      InsertValue(static_cast<std::uint32_t>(-1), source->GetValueObject(i));
    return true;
  } else {
    return false;
  }
}

template <typename T>
IBlockValue* TBVBaseVector<T>::GetValueObject(std::uint32_t index) {
  if constexpr (vvimpl::IsValueObject<T>) {
    const auto& self = *this;
    return const_cast<T*>(&self[index]);
  } else {
    (void)index;
    return nullptr;
  }
}

template <typename T>
std::uint32_t TBVBaseVector<T>::GetValueAt(std::uint32_t index) {
  return vvimpl::ValueOf(Store.at(index));
}

template <typename T>
std::uint32_t TBVBaseVector<T>::GetValueAt(std::uint32_t index) const {
  return vvimpl::ValueOf(const_cast<T&>(Store.at(index)));
}

template <typename T>
std::uint32_t TBVBaseVector<T>::Size() {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBVBaseVector<T>::Size"));
  return static_cast<std::uint32_t>(Store.size());
}

template <typename T>
IBlockValue* TBVBaseVector<T>::InsertNewValue(std::uint32_t index) {
  if constexpr (vvimpl::IsValueObject<T>) {
    T value = GetDefaultValue();
    return Insert(index, &value);
  } else {
    (void)index;
    return nullptr;
  }
}

template <typename T>
IBlockValue* TBVBaseVector<T>::InsertValue(std::uint32_t index, IBlockValue* value) {
  if constexpr (vvimpl::IsValueObject<T>) {
    // A value of another type has no place here.
    auto* typed = dynamic_cast<T*>(value);
    if (!typed) return nullptr;
    return Insert(index, typed);
  } else {
    (void)index;
    (void)value;
    return nullptr;
  }
}

template <typename T>
void TBVBaseVector<T>::Delete(int index) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVBaseVector<T>::Delete"));
  // -1 on an empty vector and any index past the end name no element: nothing is removed.
  if (Store.empty() || (index != -1 && static_cast<std::uint32_t>(index) >= Store.size())) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2001,
                                             L"Index out of range while accessing %s (Class: %s)",
                                             GetUniquePath().c_str(), GetClassName().c_str());
    return;
  }
  std::size_t at =
      index == -1 ? Store.size() - 1 : static_cast<std::size_t>(static_cast<std::uint32_t>(index));
  Delete(Store.begin() + static_cast<std::ptrdiff_t>(at));
}

template <typename T>
typename TBVBaseVector<T>::iterator TBVBaseVector<T>::Delete(iterator position) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVBaseVector<T>::Delete"));
  return Store.erase(position);
}

template <typename T>
bool TBVBaseVector<T>::DeleteValue(IBlockValue* value) {
  if constexpr (vvimpl::IsValueObject<T>) {
    auto* typed = dynamic_cast<T*>(value);
    if (!typed) return false;
    auto it = GetIterator(typed);
    if (it == Store.end()) return false;
    Delete(it);
    return true;
  } else {
    (void)value;
    return false;
  }
}

template <typename T>
void TBVBaseVector<T>::Clear() {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVBaseVector<T>::Clear"));
  Store.clear();
}

template <typename T>
void TBVBaseVector<T>::ClearWithoutNotify() {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVBaseVector<T>::ClearWithoutNotify"));
  Store.clear();
}

template <typename T>
bool TBVBaseVector<T>::Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVBaseVector<T>::Move"));
  if (from == to) return false;
  // Towards the back the element at from is taken count times: a run longer than the elements
  // from there on would only cycle them (and a huge count would never end).
  if (from < to && from < Store.size())
    count = static_cast<std::uint32_t>(std::min<std::size_t>(count, Store.size() - from));
  for (std::uint32_t i = 0; i < count; ++i) {
    if (from > to) {
      T value = Store.at(from + i);
      Delete(static_cast<int>(from + i));
      Insert(to + i, &value);
    } else {
      T value = Store.at(from);
      Delete(static_cast<int>(from));
      Insert(to, &value);
    }
  }
  return true;
}

template <typename T>
IBlockValue* TBVBaseVector<T>::GetByID(std::uint32_t) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBVBaseVector<T>::GetByID"));
  return nullptr;
}

template <typename T>
const IBlockValue* TBVBaseVector<T>::GetByID(std::uint32_t) const {
  return nullptr;
}

template <typename T>
T& TBVBaseVector<T>::operator[](std::uint32_t index) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("operator Bo_ns::TBVBaseVector<T>::[]"));
  if (index >= Store.size()) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2001,
                                             L"Index out of range while accessing %s (Class: %s)",
                                             GetUniquePath().c_str(), GetClassName().c_str());
    index = 0;
  }
  if (Store.empty()) return vvimpl::EmptyFallback<T>();
  return Store[index];
}

template <typename T>
const T& TBVBaseVector<T>::operator[](std::uint32_t index) const {
  auto* self = const_cast<TBVBaseVector*>(this);
  Qrbutil_ns::TBAutoLock lock(self, false, QRB_LOCK_SITE("operator Bo_ns::TBVBaseVector<T>::[]"));
  if (index >= Store.size()) index = 0;
  if (Store.empty()) return vvimpl::EmptyFallback<T>();
  return Store[index];
}

template <typename T>
bool TBVBaseVector<T>::Contains(const T& value) const {
  if constexpr (vvimpl::IsValueObject<T>) {
    for (const T& v : Store)
      if (const_cast<T&>(v).IsEqual(const_cast<T*>(&value))) return true;
    return false;
  } else {
    return std::find(Store.begin(), Store.end(), value) != Store.end();
  }
}

template <typename T>
typename TBVBaseVector<T>::iterator TBVBaseVector<T>::GetIterator(const T* element) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBVBaseVector<T>::GetIterator"));
  for (auto it = Store.begin(); it != Store.end(); ++it)
    if (&*it == element) return it;
  return Store.end();
}

// ---- TBVVector ----

template <typename T>
void TBVVector<T>::DoIOObject(TBlockFilter* filter) {
  vvimpl::StreamValues<T>(*this, filter, this->Store);
}

template <typename T>
void TBVVector<T>::Resize(std::uint32_t count, const T* fill) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVVector<T>::Resize"));
  vvimpl::ResizeStore(this->Store, count, fill ? *fill : GetDefaultValue());
}

template <typename T>
T* TBVVector<T>::Insert(std::uint32_t index, const T* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVVector<T>::Insert"));
  return vvimpl::InsertIntoStore(this->Store, index, value ? *value : GetDefaultValue());
}

template <typename T>
T* TBVVector<T>::Insert(iterator position, const T* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVVector<T>::Insert"));
  const T copy = value ? *value : GetDefaultValue();
  return &*this->Store.insert(position, copy);
}

template <typename T>
void TBVVector<T>::CopyFrom(const TBVVector<T>* source) {
  if (!source) return;
  auto* from = const_cast<TBVVector<T>*>(source);
  if (from == this) return;
  typename TBVVector<T>::TStore values = vvimpl::StoreSnapshot(*from, from->Store);
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVVector<T>::CopyFrom"));
  this->Store = std::move(values);
}

// ---- TBVIVector ----

template <typename T>
void TBVIVector<T>::DoIOObject(TBlockFilter* filter) {
  vvimpl::StreamValues<T>(*this, filter, this->Store);
}

template <typename T>
void TBVIVector<T>::Resize(std::uint32_t count, const T* fill) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVIVector<T>::Resize"));
  vvimpl::ResizeStore(this->Store, count, fill ? *fill : GetDefaultValue());
}

template <typename T>
T* TBVIVector<T>::Insert(std::uint32_t index, const T* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVIVector<T>::Insert"));
  return vvimpl::InsertIntoStore(this->Store, index, value ? *value : GetDefaultValue());
}

template <typename T>
T* TBVIVector<T>::Insert(iterator position, const T* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVIVector<T>::Insert"));
  const T copy = value ? *value : GetDefaultValue();
  return &*this->Store.insert(position, copy);
}

// ---- TBVSet ----

template <typename T>
std::wstring TBVSet<T>::GetClassName() {
  return vvimpl::ContainerText(L"TBVSet", vvimpl::TypeName<T>(), ElemName);
}

template <typename T>
std::uint32_t TBVSet<T>::Size() {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBVSet<T>::Size"));
  return static_cast<std::uint32_t>(Values_.size());
}

template <typename T>
void TBVSet<T>::Clear() {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVSet<T>::Clear"));
  Values_.clear();
}

template <typename T>
void TBVSet<T>::ClearWithoutNotify() {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVSet<T>::ClearWithoutNotify"));
  Values_.clear();
}

template <typename T>
bool TBVSet<T>::Insert(const T& value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVSet<T>::Insert"));
  return Values_.insert(value).second;
}

template <typename T>
bool TBVSet<T>::Contains(const T& value) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBVSet<T>::Contains"));
  return Values_.count(value) != 0;
}

template <typename T>
bool TBVSet<T>::Erase(const T& value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVSet<T>::Erase"));
  return Values_.erase(value) != 0;
}

template <typename T>
void TBVSet<T>::DoIOObject(TBlockFilter* filter) {
  filter->BeginValueList();
  if (filter->GetDirection() == BF_DIR_WRITE) {
    Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBVSet<T>::DoIOObject"));
    for (T value : Values_) vvimpl::DoIOElement(filter, ElemName, value);
    return;
  }
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBVSet<T>::DoIOObject"));
  Clear();
  if (filter->GetDirection() == BF_DIR_RELEASE_OWNED) return;
  std::int16_t status = 0;
  T value{};
  do {
    status = vvimpl::DoIOElement(filter, ElemName, value);
    if (status < BF_END_OF_LIST) Values_.insert(value);
  } while (status <= 0);
}

}  // namespace Bo_ns

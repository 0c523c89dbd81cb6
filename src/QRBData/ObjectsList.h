#pragma once
// Typed object lists: ordered items that carry objects between the model and its users
// (editors, the hardware database, object vectors). Each item holds a value, a sub-value, a
// caption and optionally one object, kept as the interface it was added as together with that
// interface's type, so that a reader takes it out as that interface without knowing its class.
// An item either refers to its object or owns a private copy that it deletes when it lets go.
#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/LazyDeque.h"

// Interfaces of the project model and the hardware database that items carry; their headers
// live with their subsystems, above this library.
namespace Mpd_ns {
class IMPObject;
class IQRBTaggableObject;
}  // namespace Mpd_ns
namespace Hwinfo_ns {
class IHWInfo;
}  // namespace Hwinfo_ns

namespace Bo_ns {

class IQRBProperty;
class IQRBItemIDDef;
class IItemIDProvider;
class TBlockStream;
class TObjectsList;

// The type of an item without object.
class NO_TYPE {};

using TListToClass = IQRBClass* (*)(void* object);
using TListFromClass = void* (*)(IQRBClass* object);

// The conversions an item keeps for an object added as T: to its class part and back.
template <class T>
struct TListObjectConversion {
  static IQRBClass* ToClass(void* object) {
    return dynamic_cast<IQRBClass*>(static_cast<T*>(object));
  }
  static void* FromClass(IQRBClass* object) { return dynamic_cast<T*>(object); }
};

template <>
struct TListObjectConversion<IQRBClass> {
  static IQRBClass* ToClass(void* object) { return static_cast<IQRBClass*>(object); }
  static void* FromClass(IQRBClass* object) { return object; }
};

// A list has no class part: an item holding one can neither clone nor convert it.
template <>
struct TListObjectConversion<TObjectsList> {
  static constexpr TListToClass ToClass = nullptr;
  static constexpr TListFromClass FromClass = nullptr;
};

class TListObject {
 public:
  static constexpr std::uint8_t FLAG_OWNED = 0x01;

  TListObject() = default;
  explicit TListObject(const std::wstring& caption) : caption_(caption) {}
  explicit TListObject(const wchar_t* caption) : caption_(caption ? caption : L"") {}
  TListObject(std::int32_t value, const std::wstring& caption, std::int32_t subValue = 0)
      : value_(value), subValue_(subValue), caption_(caption) {}
  TListObject(std::int32_t value, const wchar_t* caption, std::int32_t subValue = 0)
      : value_(value), subValue_(subValue), caption_(caption ? caption : L"") {}
  // The object as T, not owned; the item takes T's type also for a null object.
  template <class T>
  TListObject(T* object, std::int32_t value, const wchar_t* caption, std::int32_t subValue = 0)
      : value_(value), subValue_(subValue), caption_(caption ? caption : L"") {
    Refer<T>(object);
  }
  explicit TListObject(IQRBEditObject* object) { Refer<IQRBEditObject>(object); }
  // Value, sub-value and caption of source (none when null), then the edit object.
  TListObject(IQRBEditObject* object, const TListObject* source, bool clone);
  TListObject(const TListObject& other) { *this = other; }
  // Moving hands the object (and its ownership) over.
  TListObject(TListObject&& other) noexcept { MoveFrom(other); }
  ~TListObject() { ReleaseObject(); }

  // Copies the fields; an owned object is cloned, so the copy owns one of its own.
  TListObject& operator=(const TListObject& other);
  TListObject& operator=(TListObject&& other) noexcept;
  // Value, sub-value and object pointer.
  bool operator==(const TListObject& other) const;
  // Greatest value first, then caption (ignoring case), sub-value, object and address.
  bool operator<(const TListObject& other) const;

  std::int32_t GetValue() const { return value_; }
  void SetValue(std::int32_t value) { value_ = value; }
  std::int32_t GetSubValue() const { return subValue_; }
  void SetSubValue(std::int32_t subValue) { subValue_ = subValue; }
  const wchar_t* GetCaption() const { return caption_.c_str(); }
  void SetCaption(const wchar_t* caption) { caption_ = caption ? caption : L""; }
  // The stored pointer, of the added-as interface.
  void* GetObjectPointer() const { return object_; }
  bool IsOwned() const { return (flags_ & FLAG_OWNED) != 0; }
  std::uint8_t GetFlags() const { return flags_; }

  const std::type_info& GetAddedType() const { return type_ ? *type_ : typeid(NO_TYPE); }
  bool IsAddedAs(const std::type_info& type) const { return GetAddedType() == type; }
  IQRBEditObject* TryGetEditObject() const;

  // Lets go of the object (deleting it when owned); value, sub-value and caption stay.
  void ReleaseObject();
  // Takes an owned copy of the object through its class part; nothing when it has none.
  void TakeClone(void* object, TListToClass toClass, TListFromClass fromClass);

  // The generic family: the object as T, referred to or (clone) copied and owned.
  template <class T>
  void SetObject(T* object, bool clone) {
    ReleaseObject();
    if (!object) return;
    type_ = &typeid(T);
    if (clone)
      TakeClone(object, TListObjectConversion<T>::ToClass, TListObjectConversion<T>::FromClass);
    else Refer<T>(object);
  }
  // The object as T; an item filled as another interface logs that and answers the object
  // only when its class part has T.
  template <class T>
  T* GetObject() const {
    if (!object_) return nullptr;
    if (GetAddedType() == typeid(T)) return static_cast<T*>(object_);
    ReportReadAsOtherType(typeid(T));
    TListFromClass fromClass = TListObjectConversion<T>::FromClass;
    if (!toClass_ || !fromClass) return nullptr;
    IQRBClass* classPart = toClass_(object_);
    return classPart ? static_cast<T*>(fromClass(classPart)) : nullptr;
  }

  void SetBlockObject(IBlockObject* object, bool clone) { SetObject(object, clone); }
  IBlockObject* GetBlockObject() const { return GetObject<IBlockObject>(); }
  void SetEditObject(IQRBEditObject* object, bool clone) { SetObject(object, clone); }
  IQRBEditObject* GetEditObject() const { return GetObject<IQRBEditObject>(); }
  void SetQRBClass(IQRBClass* object, bool clone) { SetObject(object, clone); }
  IQRBClass* GetQRBClass() const { return GetObject<IQRBClass>(); }
  void SetObjectsList(TObjectsList* list, bool clone) { SetObject(list, clone); }
  TObjectsList* GetObjectsList() const { return GetObject<TObjectsList>(); }
  // Templates only so that they compile where the caller has included the interface's header.
  template <class T = Mpd_ns::IQRBTaggableObject>
  T* GetTaggableObject() const {
    return GetObject<T>();
  }
  template <class T = Hwinfo_ns::IHWInfo>
  T* GetHWInfo() const {
    return GetObject<T>();
  }
  template <class T = Mpd_ns::IMPObject>
  T* GetMPObject() const {
    return GetObject<T>();
  }
  // The interfaces of the property and identifier code are completed there; these are
  // instantiated where they are.
  template <class P = IQRBProperty>
  P* GetProperty() const {
    return GetObject<P>();
  }
  template <class P = IQRBItemIDDef>
  P* GetItemIDDef() const {
    return GetObject<P>();
  }
  template <class P = IItemIDProvider>
  void SetItemIDProvider(P* provider, bool clone) {
    SetObject(provider, clone);
  }
  template <class P = IItemIDProvider>
  P* GetItemIDProvider() const {
    return GetObject<P>();
  }
  template <class S = TBlockStream>
  void SetBlockStream(S* stream, bool clone) {
    SetObject(stream, clone);
  }
  template <class S = TBlockStream>
  S* GetBlockStream() const {
    return GetObject<S>();
  }

 private:
  template <class T>
  void Refer(T* object) {
    type_ = &typeid(T);
    object_ = object;
    toClass_ = object ? TListObjectConversion<T>::ToClass : nullptr;
    fromClass_ = object ? TListObjectConversion<T>::FromClass : nullptr;
  }
  void MoveFrom(TListObject& other) noexcept;
  void ReportReadAsOtherType(const std::type_info& requested) const;

  std::int32_t value_ = 0;
  std::int32_t subValue_ = 0;
  std::wstring caption_;
  void* object_ = nullptr;
  TListToClass toClass_ = nullptr;
  TListFromClass fromClass_ = nullptr;
  const std::type_info* type_ = nullptr;  // null reads as NO_TYPE
  std::uint8_t flags_ = 0;
};

class TObjectsList {
 public:
  // Most lists made in passing stay empty and take no memory for items.
  using TItems = Qrbutil_ns::TLazyDeque<TListObject>;
  using iterator = TItems::iterator;
  using const_iterator = TItems::const_iterator;

  TObjectsList() = default;
  TObjectsList(const void* owner, const std::wstring& name) : name_(name), owner_(owner) {}
  // Items (owned objects cloned), name, owner and text; options and user pointer start anew.
  TObjectsList(const TObjectsList& other);
  TObjectsList& operator=(const TObjectsList& other) { return Assign(other); }
  ~TObjectsList();

  // Replaces the items by copies of the other's; takes its name when this one has none.
  TObjectsList& Assign(const TObjectsList& other);
  void SetOwner(const void* owner) { owner_ = owner; }
  const void* GetOwner() const { return owner_; }
  void SetName(const std::wstring& name) { name_ = name; }
  const std::wstring& GetName() const { return name_; }
  void SetOptions(std::int32_t options) { options_ = options; }
  std::int32_t GetOptions() const { return options_; }
  void SetUserPointer(void* pointer) { userPointer_ = pointer; }
  void* GetUserPointer() const { return userPointer_; }

  std::uint32_t Count() const { return static_cast<std::uint32_t>(items_.size()); }
  // No range test: callers keep the index below Count.
  TListObject& GetItem(std::uint32_t index) { return items_[index]; }
  const TListObject& GetItemConst(std::uint32_t index) const { return items_[index]; }
  TListObject& Last() { return items_.back(); }
  iterator Begin() { return items_.begin(); }
  iterator End() { return items_.end(); }
  const_iterator BeginConst() const { return items_.cbegin(); }
  const_iterator EndConst() const { return items_.cend(); }

  void Add(const TListObject& item) { items_.push_back(item); }
  iterator Insert(iterator position, const TListObject& item) {
    return items_.insert(position, item);
  }
  void InsertRange(iterator position, const_iterator first, const_iterator last) {
    items_.insert(position, first, last);
  }
  // Releases the item's object and removes the item; answers the position behind it.
  iterator Erase(iterator position);
  void Resize(std::uint32_t count) { items_.resize(count); }
  void Clear();
  // Releases every edit object the items hold, then clears.
  void FreeEditObjects();
  void PrepareFill(std::uint32_t) {}

  bool ContainsValue(std::int32_t value) const { return IndexOfValue(value) != -1; }
  // Counted in 8 bits, as callers store it.
  std::uint8_t CountValue(std::int32_t value) const;
  bool FindByValue(std::int32_t value, TListObject& out) const;
  bool FindBySubValue(std::int32_t subValue, TListObject& out) const;
  // Ignoring case.
  bool ContainsCaption(const wchar_t* caption) const;
  bool ContainsObject(const void* object) const { return IndexOfObject(object) != -1; }
  template <class T>
  bool ContainsInterface(T* object) const {
    return ContainsObject(static_cast<const void*>(object));
  }
  bool ContainsEditObject(IQRBEditObject* object) const;
  bool ContainsItem(const TListObject& item) const;
  bool EraseObject(const void* object);
  bool EraseEditObject(IQRBEditObject* object, bool release);
  // Erases every item that the other list contains (value, sub-value and object).
  TObjectsList& EraseItems(const TObjectsList& other);
  // Erases every item whose value and sub-value occur together in the other list.
  void EraseValuePairs(const TObjectsList& other);
  std::int32_t IndexOfObject(const void* object) const;
  std::int32_t IndexOfValue(std::int32_t value) const;
  std::int32_t IndexOfValuePair(std::int32_t value, std::int32_t subValue) const;

  // "<value>:<caption><separator>" per item; the text stays valid until the next call,
  // Assign or the end of the list.
  const wchar_t* GetAsText(const wchar_t* separator);
  // One item per comma-separated token: a number as the value, anything else as the caption
  // with the value 0x7FFFFFFA.
  void FromCommaText(const std::wstring& text);
  // Ascending by value, compared unsigned.
  void Sort();
  template <class Compare>
  void Sort(Compare compare) {
    std::stable_sort(items_.begin(), items_.end(), compare);
  }

 private:
  TItems items_;
  std::wstring text_;
  std::wstring name_;
  const void* owner_ = nullptr;
  void* userPointer_ = nullptr;
  std::int32_t options_ = 5;
};

// ---- comparison objects for searching and sorting

struct ListObject_FindIF_Caption {
  ListObject_FindIF_Caption(const std::wstring& caption, bool ignoreCase)
      : caption(caption), ignoreCase(ignoreCase) {}
  bool operator()(const TListObject& item) const;
  std::wstring caption;
  bool ignoreCase;
};

struct MatchValuePair {
  MatchValuePair(std::int32_t value, std::int32_t subValue) : value(value), subValue(subValue) {}
  bool operator()(const TListObject& item) const {
    return item.GetValue() == value && item.GetSubValue() == subValue;
  }
  std::int32_t value;
  std::int32_t subValue;
};

// By the text of one property of each item's edit object (exact code-unit order); an item
// without edit object or property manager has the empty text.
struct CompareByPropertyText {
  CompareByPropertyText(const std::wstring& propertyName, bool descending)
      : propertyName(propertyName), descending(descending) {}
  bool operator()(const TListObject& a, const TListObject& b) const;
  std::wstring propertyName;
  bool descending;
};

// By the position of each value in a reference list; values it lacks come last.
struct CompareByReferenceOrder {
  explicit CompareByReferenceOrder(const TObjectsList& reference) : reference(&reference) {}
  bool operator()(const TListObject& a, const TListObject& b) const {
    return static_cast<std::uint32_t>(reference->IndexOfValue(a.GetValue())) <
           static_cast<std::uint32_t>(reference->IndexOfValue(b.GetValue()));
  }
  const TObjectsList* reference;
};

// By value, then sub-value, both unsigned.
struct CompareByValuePair {
  bool operator()(const TListObject& a, const TListObject& b) const {
    auto av = static_cast<std::uint32_t>(a.GetValue()),
         bv = static_cast<std::uint32_t>(b.GetValue());
    if (av != bv) return av < bv;
    return static_cast<std::uint32_t>(a.GetSubValue()) <
           static_cast<std::uint32_t>(b.GetSubValue());
  }
};

}  // namespace Bo_ns

#pragma once
// One registered property of one object: its description, a cached value and its place in the
// property manager. Reads the value from where the description says it lives and writes it
// back with change detection, fit check, undo record, log line and change callbacks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "QRBData/BlockObjectPool.h"
#include "QRBData/PropertyDescription.h"

namespace Bo_ns {

class IDataUpgradeInfo;
class IQRBPropertyManager;
class TQRBPropertyBase;

// Set results.
constexpr int PROP_SET_CHANGED = 1;
constexpr int PROP_SET_UNCHANGED = 0;
constexpr int PROP_SET_NOT_FOUND = -1;
constexpr int PROP_SET_DOES_NOT_FIT = -2;
constexpr int PROP_SET_READ_ONLY = -3;
constexpr int PROP_SET_UNSUPPORTED = -4;
constexpr int PROP_SET_NOT_A_NUMBER_OBJECT = -5;

// Options.
constexpr std::uint16_t PROP_OPT_REFRESH_ALL_AFTER_STORE = 0x0002;

// What a property needs of the project's undo history: one call that records a change.
class IQRBUndoRecorder {
 public:
  virtual void SaveObject(IBlockObject* object, const wchar_t* label,
                          const std::wstring& propertyName, const std::wstring& valueText) = 0;

 protected:
  ~IQRBUndoRecorder() = default;
};

class IQRBProperty {
 public:
  virtual IQRBPropertyManager* GetOwner() = 0;
  virtual bool SetOwner(IQRBPropertyManager* owner) = 0;
  virtual bool GetValue(TQRBPropertyData& out) = 0;
  virtual bool ReadValue(TQRBPropertyData& out, bool clone) = 0;
  virtual int SetValue(const TQRBPropertyData& value) = 0;
  virtual bool GetText(std::wstring& text, const TQRBPropertyData* value = nullptr) = 0;
  virtual void RefreshCache() = 0;
  // Whether reading the value can change the value object a stream of it then writes (a getter
  // delivers it, a bit field loads it): a stream reads those first. Unknown kinds say yes.
  virtual bool ReadRefreshesValueObject() { return true; }
  virtual TQRBPropertyData& GetCachedValue() = 0;
  virtual const TQRBPropertyData& GetCachedValue() const = 0;
  virtual std::uint16_t GetGroup() const = 0;
  virtual void SetGroup(std::uint16_t group) = 0;
  virtual std::uint16_t GetIndex() const = 0;
  virtual void SetIndex(std::uint16_t index) = 0;
  virtual TQRBPropertyInfoTypesEx& GetDescription() = 0;
  // The description's name and type, and its access's write mode (0 without an access), read
  // without the whole description (a property of a class's shared table makes its own when
  // GetDescription is asked).
  virtual const std::wstring& GetName() { return GetDescription().GetName(); }
  virtual ttyp* GetType() { return GetDescription().GetType(); }
  virtual std::uint8_t GetWriteMode();
  // Where the value lives for this object (scratch may hold it); null for none.
  virtual const tstor* GetStorage(tstor& scratch) {
    (void)scratch;
    return GetDescription().GetStorage();
  }
  // The property as the base of the model's properties, or null for another kind.
  virtual TQRBPropertyBase* AsPropertyBase() { return nullptr; }
  virtual std::uint32_t GetTag() const = 0;
  virtual void SetTag(std::uint32_t tag) = 0;
  virtual std::uint32_t GetHash(std::uint32_t flags) = 0;
  virtual void SetOptions(std::uint16_t options) = 0;
  virtual std::uint16_t GetOptions() const = 0;
  virtual void BeforeValueUpdate(const TQRBPropertyData* trigger, TQRBPropertyData& out) = 0;
  virtual void AfterValueUpdate(const TQRBPropertyData& oldValue) = 0;
  virtual void Upgrade(IDataUpgradeInfo* info) = 0;
  virtual ~IQRBProperty() = default;
};

// Implemented by value objects that live in a property and tell it about their changes.
class IQRBPropertyCache {
 public:
  virtual void AttachProperty(IQRBProperty* property) = 0;

 protected:
  ~IQRBPropertyCache() = default;
};

// One description that a class gives each of its objects, made for the first of them (origin, its
// property table): another object's property finds its storage and callbacks at that object's
// distance from the origin. A description whose parts name no object at all has no origin.
struct TQRBSharedDescription {
  TQRBPropertyInfoTypesEx description;
  const IQRBPropertyManager* origin;
};

class TQRBPropertyBase : public IQRBProperty {
 public:
  TQRBPropertyBase(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx& description);
  // A property of one of the class's objects, on the class's shared description.
  TQRBPropertyBase(IQRBPropertyManager* owner, const TQRBSharedDescription& shared);
  ~TQRBPropertyBase() override;
  // From the block objects' pool, as the objects they belong to: an object makes many, a
  // project's deletion frees them together.
  static void* operator new(std::size_t size) { return AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    FreeBlockObject(memory, size);
  }

  IQRBPropertyManager* GetOwner() override { return owner_; }
  bool SetOwner(IQRBPropertyManager* owner) override;
  TQRBPropertyData& GetCachedValue() override { return cache_; }
  const TQRBPropertyData& GetCachedValue() const override { return cache_; }
  std::uint16_t GetGroup() const override { return group_; }
  void SetGroup(std::uint16_t group) override { group_ = group; }
  std::uint16_t GetIndex() const override { return index_; }
  void SetIndex(std::uint16_t index) override;
  // For a shared description: this object's own copy, made when first asked for, which the
  // property then uses for everything.
  TQRBPropertyInfoTypesEx& GetDescription() override;
  const std::wstring& GetName() override { return Described().GetName(); }
  ttyp* GetType() override { return Described().GetType(); }
  std::uint8_t GetWriteMode() override;
  const tstor* GetStorage(tstor& scratch) override { return StorageOf(scratch); }
  TQRBPropertyBase* AsPropertyBase() override { return this; }
  std::uint32_t GetTag() const override { return tag_; }
  void SetTag(std::uint32_t tag) override { tag_ = tag; }
  std::uint32_t GetHash(std::uint32_t flags) override;
  void SetOptions(std::uint16_t options) override { options_ = options; }
  std::uint16_t GetOptions() const override { return options_; }
  void Upgrade(IDataUpgradeInfo* info) override;

  static unsigned GetInstancesCount();

  // The description as far as it is the same for every object of a shared table: its name,
  // type and presentation are this property's; its storage and access are those of the origin,
  // Shift() bytes away.
  const TQRBPropertyInfoTypesEx& Described() const { return *Snapshot().description; }
  bool SharesDescription() const {
    return (description_.load(std::memory_order_acquire) & kSharedDescription) != 0;
  }
  // Where this object keeps the value: the description's storage, moved into scratch for a shared
  // one; null for none.
  const tstor* StorageOf(tstor& scratch) const { return Snapshot().Storage(scratch); }
  // The access, and the shift its calls take (tacc's ...At), read together.
  const tacc* AccessOf(std::ptrdiff_t& shift) const {
    const TDescribed at = Snapshot();
    shift = at.shift;
    return at.description->GetAccess();
  }

  // The description and this object's distance from its origin (0 for its own), read together:
  // another thread may meanwhile give the property its own copy.
  struct TDescribed {
    const TQRBPropertyInfoTypesEx* description;
    std::ptrdiff_t shift;
    const tstor* Storage(tstor& scratch) const {
      const tstor* storage = description->GetStorage();
      if (!storage || shift == 0) return storage;
      scratch = storage->Shifted(shift);
      return &scratch;
    }
  };
  TDescribed Snapshot() const {
    const std::uintptr_t d = description_.load(std::memory_order_acquire);
    const std::uintptr_t address = d & ~kDescriptionTags;
    if (!(d & kSharedDescription))
      return {reinterpret_cast<const TQRBPropertyInfoTypesEx*>(address), 0};
    const auto* shared = reinterpret_cast<const TQRBSharedDescription*>(address);
    if (!shared->origin) return {&shared->description, 0};
    return {&shared->description, reinterpret_cast<const char*>(owner_) -
                                      reinterpret_cast<const char*>(shared->origin)};
  }

 protected:
  // Tags in the low bits of description_ (a description's address is 8-byte aligned).
  static constexpr std::uintptr_t kSharedDescription = 1;  // a TQRBSharedDescription
  static constexpr std::uintptr_t kOwnedDescription = 2;   // own, freed with the property
  static constexpr std::uintptr_t kDescriptionTags = 7;
  // description lives as long as the property and is not freed by it.
  TQRBPropertyBase(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx* description);

  std::atomic<std::uintptr_t> description_;
  TQRBPropertyData cache_;
  IQRBPropertyManager* owner_;
  std::uint32_t tag_ = 0;
  std::uint32_t hash_ = 0;
  std::uint16_t options_ = 0;
  std::uint16_t index_ = 0xFFFF;
  std::uint16_t group_ = 0;
};

class TQRBMProperty : public TQRBPropertyBase {
 public:
  TQRBMProperty(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx& description);
  TQRBMProperty(IQRBPropertyManager* owner, const TQRBSharedDescription& shared);
  // A property with its description inside the same block of memory, as a table makes them.
  static TQRBMProperty* MakeWithDescription(IQRBPropertyManager* owner,
                                            TQRBPropertyInfoTypesEx& description);
  // Asks for the lines of the property and of a description made with it, which lies just before
  // it in that block: a save reads both, and in a large one they are out of the caches.
  static void PrefetchWithDescription(const IQRBProperty* property) {
    const auto at = reinterpret_cast<std::uintptr_t>(property);
    const std::uintptr_t end = at + sizeof(TQRBMProperty);
    for (std::uintptr_t line = (at - sizeof(TQRBPropertyInfoTypesEx)) & ~std::uintptr_t{63};
         line < end; line += 64)
      __builtin_prefetch(reinterpret_cast<const void*>(line));
  }

  bool GetValue(TQRBPropertyData& out) override;
  bool ReadValue(TQRBPropertyData& out, bool clone) override;
  int SetValue(const TQRBPropertyData& value) override;
  bool GetText(std::wstring& text, const TQRBPropertyData* value = nullptr) override;
  void RefreshCache() override;
  bool ReadRefreshesValueObject() override;
  void BeforeValueUpdate(const TQRBPropertyData* trigger, TQRBPropertyData& out) override;
  void AfterValueUpdate(const TQRBPropertyData& oldValue) override;

  int Set(const TQRBPropertyData& value);
  int Store(const TQRBPropertyData& value);
  void SaveUndoState(const TQRBPropertyData& value);

 protected:
  TQRBMProperty(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx* description);

 private:
  void Init();
  void InitCache();
  void MakeValueObject();
  bool ReadStorage(TQRBPropertyData& out, bool clone);
  bool ReadGetter(TQRBPropertyData& out, bool clone);
  // Whether a number value fits the field of a bit-field or vector-element storage.
  bool FitsField(const TQRBPropertyData& value) const;
  std::uint32_t* FindVectorElement(bool grow);
  void CallChange(bool before, const TQRBPropertyData& oldValue, TQRBPropertyData& newValue);
  // Loads a bit field into the cached item-ID object, without telling anyone.
  void LoadFieldIntoObject();

  // While Set stores, the value object's change reports are Set's own: Set records the undo
  // state and calls the callbacks once.
  bool inSet_ = false;
};

// The value bytes a number takes in the cache of a property of the given type: a float
// property holds a double and an integer property an integer, whichever kind of number came.
std::uint64_t CacheBits(std::uint16_t code, const TQRBPropertyData& value);

// While one lives on a thread, a field property registered there keeps what its field holds
// rather than storing its type's default: a table made on first use finds its object's values
// already set, read from a stream or edited.
class TKeepFieldValues {
 public:
  TKeepFieldValues();
  ~TKeepFieldValues();
  TKeepFieldValues(const TKeepFieldValues&) = delete;
  TKeepFieldValues& operator=(const TKeepFieldValues&) = delete;

 private:
  bool was_;
};

}  // namespace Bo_ns

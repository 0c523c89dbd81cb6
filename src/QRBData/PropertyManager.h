#pragma once
// The property table of one object: owns its property objects, sorts them into numbered
// groups, finds them by name (ignoring case, through dotted paths and the enclosing object's
// manager) and offers typed shortcuts and text listings.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QRBData/BlockObjectPool.h"
#include "QRBData/Property.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

class IBlockObject;
class IDataUpgradeInfo;
class IQRBClass;
class TObjectsList;

constexpr std::uint16_t PROP_GROUP_FIXED = 0xFFFE;
constexpr std::uint16_t PROP_GROUP_NONE = 0xFFFF;
extern const wchar_t* const PROP_GROUP_FIXED_NAME;  // "__FIXED_PROP__"

class IQRBPropertyManager {
 public:
  virtual void AddPropertyObject(IQRBProperty* property) = 0;
  virtual void RemovePropertyObject(IQRBProperty* property) = 0;
  virtual IQRBPropertyManager* GetParentManager() = 0;
  virtual IQRBUndoRecorder* GetUndoManager() = 0;
  virtual void RefreshCachedValues() = 0;
  // After a store into the bytes [word, word + bytes): the properties whose fields lie there.
  virtual void RefreshCachedValuesAt(const void* word, std::size_t bytes) {
    (void)word;
    (void)bytes;
    RefreshCachedValues();
  }
  virtual void UpgradeProperties(IDataUpgradeInfo* info) = 0;
  // The properties a stream goes through, in table order, each value read once as a listing
  // reads it.
  virtual void ListStreamedProperties(std::vector<IQRBProperty*>& properties);
  virtual IQRBProperty* GetProperty(const wchar_t* name, bool searchParents) = 0;
  virtual std::wstring GetPropertyText(const wchar_t* name, const TQRBPropertyData* value,
                                       const std::wstring& defaultText) = 0;
  virtual std::wstring GetPropertyText(IQRBProperty* property, const TQRBPropertyData* value,
                                       const std::wstring& defaultText) = 0;
  virtual bool GetPropertyValue(const wchar_t* name, TQRBPropertyData& data) = 0;
  virtual std::uint32_t CopyValuesFrom(IQRBPropertyManager* other) = 0;
  virtual bool CopyValuesByName(IQRBPropertyManager* other, TObjectsList& names, bool notify,
                                bool stop) = 0;
  virtual std::wstring GetDumpText() = 0;
  virtual IQRBProperty* AddProperty(TQRBPropertyInfoTypesEx& description,
                                    const wchar_t* groupName) = 0;
  virtual IQRBProperty* CreateProperty(TQRBPropertyInfoTypesEx& description, std::uint16_t group,
                                       bool reuse) = 0;
  virtual bool InsertProperty(std::uint16_t group, IQRBProperty* property) = 0;
  virtual void AddProperties(TQRBPropertyInfoTypesEx* descriptions, std::uint32_t count,
                             const wchar_t* groupName) = 0;
  virtual bool RemoveProperty(IQRBProperty* property) = 0;
  virtual bool RemovePropertyByName(const wchar_t* name) = 0;
  virtual IQRBProperty* GetGroupPropertyByIndex(std::uint32_t index, const wchar_t* groupName) = 0;
  virtual IQRBProperty* GetGroupPropertyByIndex(std::uint32_t index, std::uint16_t group) = 0;
  virtual std::uint32_t CountProperties(const wchar_t* groupName) = 0;
  virtual std::uint32_t CountGroupProperties(std::uint16_t group) = 0;
  virtual void ListGroupProperties(TObjectsList& list, const wchar_t* groupName) = 0;
  virtual void PropertyIndexChanged(IQRBProperty* property) = 0;
  virtual std::uint8_t GetPropertyUInt8(const std::wstring& name, bool strict = false) = 0;
  virtual std::int8_t GetPropertyInt8(const std::wstring& name, bool strict = false) = 0;
  virtual std::uint16_t GetPropertyUInt16(const std::wstring& name, bool strict = false) = 0;
  virtual std::int16_t GetPropertyInt16(const std::wstring& name, bool strict = false) = 0;
  virtual std::uint32_t GetPropertyUInt32(const std::wstring& name, bool strict = false) = 0;
  virtual std::int32_t GetPropertyInt32(const std::wstring& name, bool strict = false) = 0;
  virtual std::int32_t GetPropertyInt32(IQRBProperty* property, bool strict = false) = 0;
  virtual bool GetPropertyBool(const std::wstring& name, bool strict = false) = 0;
  virtual double GetPropertyDouble(const std::wstring& name, bool strict = false) = 0;
  virtual IQRBClass* GetPropertyObject(const std::wstring& name, bool strict = false) = 0;
  virtual int SetPropertyUInt8(const std::wstring& name, std::uint8_t value) = 0;
  virtual int SetPropertyInt8(const std::wstring& name, std::int8_t value) = 0;
  virtual int SetPropertyUInt16(const std::wstring& name, std::uint16_t value) = 0;
  virtual int SetPropertyInt16(const std::wstring& name, std::int16_t value) = 0;
  virtual int SetPropertyUInt32(const std::wstring& name, std::uint32_t value) = 0;
  virtual int SetPropertyInt32(const std::wstring& name, std::int32_t value) = 0;
  virtual int SetPropertyBool(const std::wstring& name, bool value) = 0;
  virtual int SetPropertyText(const std::wstring& name, const std::wstring& text) = 0;
  virtual int SetPropertyText(const std::wstring& name, const wchar_t* text) = 0;
  virtual int SetPropertyObject(const std::wstring& name, IQRBClass* object) = 0;
  virtual void ListProperties(TObjectsList& list, bool recursive, const std::wstring& prefix) = 0;
  virtual void GetPropertyNames(std::wstring& text) = 0;
  virtual bool HasProperty(const wchar_t* name, bool searchParents) = 0;
  virtual int SetPropertyValue(const wchar_t* name, const TQRBPropertyData& data) = 0;
  virtual bool RemoveGroupChecked(const wchar_t* groupName) = 0;
  virtual std::wstring GetValuesText() = 0;
  virtual std::uint32_t GetHash(std::uint32_t flags) = 0;
  virtual std::uint16_t SetGroupNumber(const wchar_t* groupName, std::uint16_t number) = 0;
  virtual std::uint16_t GetGroupNumber(const wchar_t* groupName) = 0;
  virtual void RemoveGroupProperties(const wchar_t* groupName) = 0;
  virtual bool RemoveGroup(const wchar_t* groupName) = 0;
  virtual std::uint32_t GetChangeNotifyMask(IQRBProperty* property) = 0;
  virtual void ChildPropertyChanged(IQRBProperty* property, std::uint32_t changeKinds) = 0;
  // The text of the named property's current value; the default when there is no such property.
  virtual std::wstring GetPropertyValueText(const wchar_t* name, std::int32_t flags,
                                            const std::wstring& defaultText) = 0;
  virtual ~IQRBPropertyManager() = default;
};

using TQRBGroupTable = std::map<std::wstring, std::uint16_t, std::less<>>;
class TQRBPropertyManager;

// What the objects of a class register: the same descriptions for every object but the object.
// Made once, from the class's first object (its table firstTable), and shared by every object's
// properties, each reaching its own storage and callbacks. The descriptions of makeOwn, a part of
// make's in the same order, are made by each object for itself (their types belong to one
// object); where any other description cannot be shared, each object makes all of its own.
// True when no two of the names are alike without regard to case: a batch of such names into an
// empty table needs no look-up of each name.
bool NamesDistinct(const wchar_t* const* names, std::size_t count);

class TQRBClassDescriptions {
 public:
  using TMake = std::vector<TQRBPropertyInfoTypesEx> (*)(void* object);

  TQRBClassDescriptions(IQRBPropertyManager* firstTable, void* first, TMake make,
                        TMake makeOwn = nullptr);
  // A class whose tables register their properties themselves: makeInto registers them into
  // the table and gives them the values the object holds. Only for AddOnDemandTo.
  using TMakeInto = void (*)(TQRBPropertyManager& table);
  explicit TQRBClassDescriptions(TMakeInto makeInto) : makeInto_(makeInto) {}

  // Registers the class's properties with the object's table in their order (AddProperties).
  void AddTo(TQRBPropertyManager& table, void* object, const wchar_t* groupName) const;
  // The same into the fixed group, made when the table is first used: until then the table
  // holds no property and keeps only these descriptions. The object sets its fields' starting
  // values itself; the table made later keeps what the fields hold then. Descriptions that an
  // object makes for itself are registered at once.
  void AddOnDemandTo(TQRBPropertyManager& table, void* object) const;
  // The names of the registered properties, in their order.
  const std::vector<const wchar_t*>& Names() const { return names_; }
  // Whether every description is shared (none made per object, none that cannot be shared):
  // the registration is then Shared() in its order.
  bool SharedWhole() const { return usable_ && ownAt_.empty() && make_ && !makeInto_; }
  // The shared descriptions, bound to the class's first object.
  const std::vector<TQRBSharedDescription>& Shared() const { return shared_; }
  // Whether a data upgrade has anything to do for these properties: one of their types converts
  // old values.
  bool Upgrades() const { return upgrades_; }

 private:
  std::vector<TQRBSharedDescription> shared_;
  // The places makeOwn fills, one per property; empty where every place is shared.
  std::vector<bool> ownAt_;
  std::vector<const wchar_t*> names_;
  TMake make_ = nullptr;
  TMake makeOwn_ = nullptr;
  TMakeInto makeInto_ = nullptr;
  bool usable_ = true;
  // No two names alike, checked once for the class rather than at every object's registration.
  bool namesDistinct_ = true;
  bool upgrades_ = false;
};
class TQRBPropertyLayout;

class TQRBPropertyManager : public IQRBPropertyManager {
  friend class TQRBClassDescriptions;

 public:
  explicit TQRBPropertyManager(IBlockObject* owner);
  TQRBPropertyManager(const TQRBPropertyManager&) = delete;
  TQRBPropertyManager& operator=(const TQRBPropertyManager&) = delete;
  ~TQRBPropertyManager() override;

  void AddPropertyObject(IQRBProperty* property) override;
  void RemovePropertyObject(IQRBProperty* property) override;
  IQRBPropertyManager* GetParentManager() override { return parent_; }
  IQRBUndoRecorder* GetUndoManager() override { return nullptr; }
  void RefreshCachedValues() override;
  void RefreshCachedValuesAt(const void* word, std::size_t bytes) override;
  void UpgradeProperties(IDataUpgradeInfo* info) override;
  void ListStreamedProperties(std::vector<IQRBProperty*>& properties) override;
  IQRBProperty* GetProperty(const wchar_t* name, bool searchParents) override;
  std::wstring GetPropertyText(const wchar_t* name, const TQRBPropertyData* value,
                               const std::wstring& defaultText) override;
  std::wstring GetPropertyText(IQRBProperty* property, const TQRBPropertyData* value,
                               const std::wstring& defaultText) override;
  bool GetPropertyValue(const wchar_t* name, TQRBPropertyData& data) override;
  std::uint32_t CopyValuesFrom(IQRBPropertyManager* other) override;
  bool CopyValuesByName(IQRBPropertyManager* other, TObjectsList& names, bool notify,
                        bool stop) override;
  std::wstring GetDumpText() override;
  IQRBProperty* AddProperty(TQRBPropertyInfoTypesEx& description,
                            const wchar_t* groupName) override;
  IQRBProperty* CreateProperty(TQRBPropertyInfoTypesEx& description, std::uint16_t group,
                               bool reuse) override;
  bool InsertProperty(std::uint16_t group, IQRBProperty* property) override;
  void AddProperties(TQRBPropertyInfoTypesEx* descriptions, std::uint32_t count,
                     const wchar_t* groupName) override;
  bool RemoveProperty(IQRBProperty* property) override;
  bool RemovePropertyByName(const wchar_t* name) override;
  IQRBProperty* GetGroupPropertyByIndex(std::uint32_t index, const wchar_t* groupName) override;
  IQRBProperty* GetGroupPropertyByIndex(std::uint32_t index, std::uint16_t group) override;
  std::uint32_t CountProperties(const wchar_t* groupName) override;
  std::uint32_t CountGroupProperties(std::uint16_t group) override;
  void ListGroupProperties(TObjectsList& list, const wchar_t* groupName) override;
  void PropertyIndexChanged(IQRBProperty* property) override;
  std::uint8_t GetPropertyUInt8(const std::wstring& name, bool strict = false) override;
  std::int8_t GetPropertyInt8(const std::wstring& name, bool strict = false) override;
  std::uint16_t GetPropertyUInt16(const std::wstring& name, bool strict = false) override;
  std::int16_t GetPropertyInt16(const std::wstring& name, bool strict = false) override;
  std::uint32_t GetPropertyUInt32(const std::wstring& name, bool strict = false) override;
  std::int32_t GetPropertyInt32(const std::wstring& name, bool strict = false) override;
  std::int32_t GetPropertyInt32(IQRBProperty* property, bool strict = false) override;
  bool GetPropertyBool(const std::wstring& name, bool strict = false) override;
  double GetPropertyDouble(const std::wstring& name, bool strict = false) override;
  IQRBClass* GetPropertyObject(const std::wstring& name, bool strict = false) override;
  int SetPropertyUInt8(const std::wstring& name, std::uint8_t value) override;
  int SetPropertyInt8(const std::wstring& name, std::int8_t value) override;
  int SetPropertyUInt16(const std::wstring& name, std::uint16_t value) override;
  int SetPropertyInt16(const std::wstring& name, std::int16_t value) override;
  int SetPropertyUInt32(const std::wstring& name, std::uint32_t value) override;
  int SetPropertyInt32(const std::wstring& name, std::int32_t value) override;
  int SetPropertyBool(const std::wstring& name, bool value) override;
  int SetPropertyText(const std::wstring& name, const std::wstring& text) override;
  int SetPropertyText(const std::wstring& name, const wchar_t* text) override;
  int SetPropertyObject(const std::wstring& name, IQRBClass* object) override;
  void ListProperties(TObjectsList& list, bool recursive, const std::wstring& prefix) override;
  void GetPropertyNames(std::wstring& text) override;
  bool HasProperty(const wchar_t* name, bool searchParents) override;
  int SetPropertyValue(const wchar_t* name, const TQRBPropertyData& data) override;
  bool RemoveGroupChecked(const wchar_t* groupName) override { return RemoveGroup(groupName); }
  std::wstring GetValuesText() override;
  std::uint32_t GetHash(std::uint32_t flags) override;
  std::uint16_t SetGroupNumber(const wchar_t* groupName, std::uint16_t number) override;
  std::uint16_t GetGroupNumber(const wchar_t* groupName) override;
  void RemoveGroupProperties(const wchar_t* groupName) override;
  bool RemoveGroup(const wchar_t* groupName) override;
  std::uint32_t GetChangeNotifyMask(IQRBProperty*) override { return 0; }
  void ChildPropertyChanged(IQRBProperty*, std::uint32_t) override {}
  std::wstring GetPropertyValueText(const wchar_t* name, std::int32_t flags,
                                    const std::wstring& defaultText) override;

  virtual TQRBPropertyManager* FindPropertyManager(IBlockObject* object);

  bool GetPropertyValue(IQRBProperty* property, TQRBPropertyData& data);
  bool GetPropertyText(const wchar_t* name, std::wstring& text, const TQRBPropertyData* value);
  IQRBProperty* TakeProperty(IQRBProperty* property, const wchar_t* groupName);
  // As AddProperties, from descriptions that a class shares by all its objects (made for the
  // first of them, the origin): each property holds only this object's value and reaches its
  // storage and callbacks at this object's distance from the origin. A name the table has
  // already keeps its property, as CreateProperty's reuse keeps it.
  // namesDistinct: the caller checked once that no two of the names are alike, so a batch into
  // an empty table compares none of them.
  void AddSharedProperties(const TQRBSharedDescription* shared, std::uint32_t count,
                           const wchar_t* groupName, bool namesDistinct = false);
  // The same with some places described by the object itself: ownAt marks them (its size is the
  // number of properties), own holds their descriptions and shared the others, each in order.
  void AddSharedProperties(const TQRBSharedDescription* shared, TQRBPropertyInfoTypesEx* own,
                           const std::vector<bool>& ownAt, const wchar_t* groupName,
                           bool namesDistinct = false);
  int SetPropertyDouble(const std::wstring& name, double value);

  // The typed getters' common form (PropertyAccess.h).
  template <typename T>
  T GetPropertyAs(const wchar_t* name, bool strict);
  // The table's own property of that name (no parent is asked), read and converted as the typed
  // getters do; fallback when the table has none. One look-up where HasProperty and a typed
  // getter take two.
  std::uint8_t GetOwnPropertyUInt8(const wchar_t* name, std::uint8_t fallback);
  std::uint16_t GetOwnPropertyUInt16(const wchar_t* name, std::uint16_t fallback);
  std::uint32_t GetOwnPropertyUInt32(const wchar_t* name, std::uint32_t fallback);

  std::uint32_t GetPropertyCount() const {
    Made();
    return static_cast<std::uint32_t>(table_.size());
  }
  IQRBProperty* GetPropertyAt(std::uint32_t index) const {
    Made();
    return table_[index];
  }
  // Makes the properties registered on demand, if they are not made yet.
  void Made() const {
    if (onDemand_.load(std::memory_order_acquire)) [[unlikely]]
      const_cast<TQRBPropertyManager*>(this)->MakeOnDemand();
  }
  // Whether properties registered on demand still wait to be made.
  bool MadeOnDemand() const { return onDemand_.load(std::memory_order_acquire) == nullptr; }
  // Forgets the properties registered on demand and not made yet: an object that goes away
  // has no use for them, and they could no longer reach its members.
  void DropOnDemand() { onDemand_.store(nullptr, std::memory_order_release); }
  Qrbutil_ns::TQRBSyncObject& GetPropertyLock() { return lock_; }
  // The lock of the block object this manager is part of (null for none): edits take it before
  // the property lock, as a save does.
  Qrbutil_ns::IQRBSyncObject* EditObjectLock();
  // A lock taken before every other lock of this manager, or null. An object whose computed
  // properties look at its siblings names its container's lock here: a walk over the container
  // holds that lock while it reaches the object's locks, so a getter must find it already held.
  virtual Qrbutil_ns::IQRBSyncObject* PropertyOuterLock() { return nullptr; }

  // The manager's locks in their one order: the outer lock, for edits the object's lock, then
  // the property lock.
  class TLock {
   public:
    TLock(TQRBPropertyManager& manager, bool write, const char* site, bool edit = false)
        : made_(manager),
          outer_(manager.PropertyOuterLock(), write, site),
          object_(edit ? manager.EditObjectLock() : nullptr, write, site),
          own_(manager.lock_, write, site) {}

   private:
    // A table made on demand is made before its locks are taken: the making takes them all.
    struct TMade {
      explicit TMade(TQRBPropertyManager& manager) { manager.Made(); }
    } made_;
    Qrbutil_ns::TBAutoLock outer_;
    Qrbutil_ns::TBAutoLock object_;
    Qrbutil_ns::TBAutoLock own_;
  };

  // Several edits as one: the outer lock and the object's lock, without the property lock, which
  // each value takes only while it is read or stored.
  class TEditLock {
   public:
    TEditLock(TQRBPropertyManager& manager, const char* site)
        : outer_(manager.PropertyOuterLock(), true, site),
          object_(manager.EditObjectLock(), true, site) {}

   private:
    Qrbutil_ns::TBAutoLock outer_;
    Qrbutil_ns::TBAutoLock object_;
  };

  // The table as it stands, taken under its lock, for a walk that reads values: a getter runs
  // without the lock.
  std::vector<IQRBProperty*> TableCopy();

 private:
  IQRBProperty* FindOwn(const wchar_t* name, std::size_t length);
  // AddSharedProperties' body: ownAt null for every place shared.
  void AddSharedPlaces(const TQRBSharedDescription* shared, TQRBPropertyInfoTypesEx* own,
                       const std::vector<bool>* ownAt, std::uint32_t count,
                       const wchar_t* groupName, bool namesDistinct);
  // The shared layout of the names the table holds now, for a table that lost a property from
  // the middle. The caller holds the table's lock.
  void RebuildLayout();
  void MakeOnDemand();
  std::uint16_t GroupNumberForAdd(const wchar_t* groupName);
  int SetTyped(const std::wstring& name, const TQRBPropertyData& data);
  void SortGroupCache();

  Qrbutil_ns::TQRBOrderedSyncObject<Qrbutil_ns::TLockLevel::Property> lock_;
  // The group names and numbers: one immutable table for every manager with the same groups.
  const TQRBGroupTable* groups_;
  // On the block objects' pool, beside the properties: a save reads the table of each object
  // it streams, and an array alone in the heap was a page of its own.
  std::vector<IQRBProperty*, TBlockObjectAllocator<IQRBProperty*>> table_;
  // The names of the table in its order, shared by every manager whose properties were
  // registered in that order; null once a property left from the middle, until a name is asked
  // for and the layout of what the table holds then is found.
  const TQRBPropertyLayout* layout_;
  // The bit-field properties by the 8-byte blocks their words touch, made when first needed
  // after the table changed and dropped at each change (under the table's lock): a store into a
  // word refreshes only the fields that share it. Most tables never need it.
  using TFieldsByBlock = std::unordered_multimap<std::uintptr_t, IQRBProperty*>;
  std::unique_ptr<TFieldsByBlock> fieldsByBlock_;
  // The class's descriptions registered on demand and not made yet; null when none wait.
  std::atomic<const TQRBClassDescriptions*> onDemand_{nullptr};
  IQRBPropertyManager* parent_ = nullptr;
  std::uint32_t hash_ = 0;
  // The stamp of the bit-field list that a thread made of this table for RefreshCachedValuesAt,
  // unique in the process; 0 once the table changed. A read refreshes after each word of one
  // object in turn, and the list spares a walk over every property for each word.
  std::uint32_t fieldsStamp_ = 0;
  struct GroupCache {
    std::uint16_t group = PROP_GROUP_NONE;
    std::vector<IQRBProperty*> properties;
  };
  GroupCache* groupCache_ = nullptr;
};

}  // namespace Bo_ns

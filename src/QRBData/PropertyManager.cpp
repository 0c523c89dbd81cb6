#include "QRBData/PropertyManager.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <iterator>
#include <mutex>
#include <set>
#include <utility>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyAccess.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

const wchar_t* const PROP_GROUP_FIXED_NAME = L"__FIXED_PROP__";

namespace {

const char* LockSite() { return "TQRBPropertyManager"; }

// Property names are ASCII nearly always: those characters are upper-cased here, the rest by the
// full table.
inline wchar_t UpperNameChar(wchar_t ch) {
  if (static_cast<std::uint32_t>(ch) < 0x80)
    return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - 0x20) : ch;
  return Platform::ToUpperChar(ch);
}

// FNV-1a over the upper-case characters, so that any spelling of a name hashes alike.
std::size_t HashNoCase(std::wstring_view name) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (wchar_t ch : name) {
    h ^= static_cast<std::uint32_t>(UpperNameChar(ch));
    h *= 0x100000001B3ull;
  }
  return static_cast<std::size_t>(h);
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperNameChar(a[i]) != UpperNameChar(b[i])) return false;
  return true;
}

}  // namespace

// One sequence of registered names (the names are the descriptions' shared ones): its last name
// and the sequence without it. Every manager whose table holds these names in this order points
// at the same layout, whose index gives each name's first position.
class TQRBPropertyLayout {
 public:
  struct TNoCaseHash {
    std::size_t operator()(std::wstring_view name) const;
  };
  struct TNoCaseEqual {
    bool operator()(std::wstring_view a, std::wstring_view b) const;
  };
  using TIndex = std::unordered_map<std::wstring_view, std::uint32_t, TNoCaseHash, TNoCaseEqual>;

  const TQRBPropertyLayout* parent = nullptr;
  const std::wstring* name = nullptr;
  std::size_t size = 0;
  // Under the registry's lock.
  std::unordered_map<const std::wstring*, TQRBPropertyLayout*> next;
  // The layout last reached from this one: the objects of a class register the same names in
  // the same order, and find it without the registry's lock. A layout's name never changes.
  mutable std::atomic<const TQRBPropertyLayout*> lastNext{nullptr};
  // Made when first asked, then never changed.
  mutable std::atomic<const TIndex*> index{nullptr};
};

std::size_t TQRBPropertyLayout::TNoCaseHash::operator()(std::wstring_view name) const {
  return HashNoCase(name);
}

bool TQRBPropertyLayout::TNoCaseEqual::operator()(std::wstring_view a, std::wstring_view b) const {
  return EqualNoCase(a, b);
}

namespace {

// Layouts and group tables live as long as the process: managers of every thread share them.
struct TTableRegistry {
  std::mutex lock;
  TQRBPropertyLayout root;
  std::set<TQRBGroupTable> groupTables;
  // Adding one group to a table: (table, number) -> name -> the table with it.
  std::map<std::pair<const TQRBGroupTable*, std::uint16_t>,
           std::map<std::wstring, const TQRBGroupTable*, std::less<>>>
      groupsWith;
  const TQRBGroupTable* noGroups = nullptr;
};

TTableRegistry& Registry() {
  static auto* registry = [] {
    auto* made = new TTableRegistry;
    made->noGroups = &*made->groupTables.emplace().first;
    return made;
  }();
  return *registry;
}

const TQRBPropertyLayout* NextLayout(const TQRBPropertyLayout* layout, const std::wstring* name) {
  if (const TQRBPropertyLayout* last = layout->lastNext.load(std::memory_order_acquire);
      last && last->name == name)
    return last;
  TTableRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  TQRBPropertyLayout*& slot = const_cast<TQRBPropertyLayout*>(layout)->next[name];
  if (!slot) {
    slot = new TQRBPropertyLayout;
    slot->parent = layout;
    slot->name = name;
    slot->size = layout->size + 1;
  }
  layout->lastNext.store(slot, std::memory_order_release);
  return slot;
}

const TQRBPropertyLayout::TIndex& LayoutIndex(const TQRBPropertyLayout* layout) {
  if (const auto* index = layout->index.load(std::memory_order_acquire)) return *index;
  TTableRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  if (const auto* index = layout->index.load(std::memory_order_acquire)) return *index;
  std::vector<const std::wstring*> names(layout->size);
  for (const TQRBPropertyLayout* at = layout; at->parent; at = at->parent)
    names[at->size - 1] = at->name;
  auto* made = new TQRBPropertyLayout::TIndex;
  made->reserve(names.size());
  for (std::uint32_t position = 0; position < names.size(); ++position)
    made->emplace(*names[position], position);
  layout->index.store(made, std::memory_order_release);
  return *made;
}

const TQRBGroupTable* SharedGroups(TQRBGroupTable table) {
  TTableRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  return &*registry.groupTables.insert(std::move(table)).first;
}

const TQRBGroupTable* GroupsWith(const TQRBGroupTable* groups, std::wstring_view name,
                                 std::uint16_t number) {
  TTableRegistry& registry = Registry();
  {
    std::lock_guard<std::mutex> guard(registry.lock);
    auto& byName = registry.groupsWith[{groups, number}];
    auto it = byName.find(name);
    if (it != byName.end()) return it->second;
  }
  TQRBGroupTable table(*groups);
  table.insert_or_assign(std::wstring(name), number);
  const TQRBGroupTable* made = SharedGroups(std::move(table));
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.groupsWith[{groups, number}].emplace(std::wstring(name), made);
  return made;
}

}  // namespace

TQRBPropertyManager::TQRBPropertyManager(IBlockObject* owner)
    : groups_(Registry().noGroups), layout_(&Registry().root) {
  parent_ = FindPropertyManager(owner);
}

TQRBPropertyManager::~TQRBPropertyManager() {
  delete groupCache_;
  groupCache_ = nullptr;
  while (!table_.empty()) {
    IQRBProperty* property = table_.front();
    RemovePropertyObject(property);
    if (property->GetOwner() == this) delete property;
  }
  groups_ = Registry().noGroups;
}

TQRBPropertyManager* TQRBPropertyManager::FindPropertyManager(IBlockObject* object) {
  for (IBlockObject* current = object; current; current = current->GetParent()) {
    if (auto* manager = Qrbutil_ns::InterfaceCast<TQRBPropertyManager>(current)) return manager;
  }
  return nullptr;
}

// ---- table -----------------------------------------------------------------------------------

void TQRBPropertyManager::AddPropertyObject(IQRBProperty* property) {
  if (!property) return;
  TLock lock(*this, true, LockSite());
  table_.push_back(property);
  fieldsByBlock_.reset();
  fieldsStamp_ = 0;
  const std::wstring& name = property->GetName();
  if (layout_) layout_ = NextLayout(layout_, &name);
  if (groupCache_ && groupCache_->group == property->GetGroup()) {
    groupCache_->properties.push_back(property);
    if (groupCache_->properties.size() > 1 && property->GetIndex() != 0xFFFF) SortGroupCache();
  }
}

void TQRBPropertyManager::RemovePropertyObject(IQRBProperty* property) {
  if (!property) return;
  TLock lock(*this, true, LockSite());
  // By pointer: with two properties of one name the other one stays reachable.
  auto it = std::find(table_.begin(), table_.end(), property);
  if (it == table_.end()) return;
  if (groupCache_ && groupCache_->group == property->GetGroup()) {
    auto& cached = groupCache_->properties;
    cached.erase(std::remove(cached.begin(), cached.end(), property), cached.end());
  }
  const bool last = it + 1 == table_.end();
  table_.erase(it);
  fieldsByBlock_.reset();
  fieldsStamp_ = 0;
  // A table that loses its last property keeps a shared layout; after any other removal the
  // layout of what it holds is found again when a name is first asked for.
  if (layout_) layout_ = last ? layout_->parent : nullptr;
}

void TQRBPropertyManager::RebuildLayout() {
  const TQRBPropertyLayout* layout = &Registry().root;
  for (IQRBProperty* property : table_) layout = NextLayout(layout, &property->GetName());
  layout_ = layout;
}

namespace {

// The places names were last found at, per thread, by a few of their characters: a lookup
// names the same property again and again. A hit is checked against the name at that place, and
// since that is where the index put the name, the index would answer the same place again.
struct TNamePlace {
  const TQRBPropertyLayout::TIndex* index = nullptr;
  std::uint32_t position = 0;
};
constexpr std::size_t kNamePlaces = 512;
thread_local TNamePlace namePlaces[kNamePlaces];

TNamePlace& NamePlaceFor(const TQRBPropertyLayout::TIndex* index, std::wstring_view name) {
  std::uintptr_t mixed = (reinterpret_cast<std::uintptr_t>(index) >> 4) ^ (name.size() * 31);
  if (!name.empty())
    mixed ^= static_cast<std::uintptr_t>(name.front()) * 0x9E37u ^
             static_cast<std::uintptr_t>(name[name.size() / 2]) * 0x85EBu ^
             static_cast<std::uintptr_t>(name.back()) * 0xC2B3u;
  return namePlaces[(mixed ^ (mixed >> 11)) % kNamePlaces];
}

}  // namespace

IQRBProperty* TQRBPropertyManager::FindOwn(const wchar_t* name, std::size_t length) {
  const std::wstring_view key(name, length);
  if (!layout_) RebuildLayout();
  const TQRBPropertyLayout::TIndex& index = LayoutIndex(layout_);
  TNamePlace& place = NamePlaceFor(&index, key);
  if (place.index == &index && place.position < table_.size()) {
    IQRBProperty* property = table_[place.position];
    if (EqualNoCase(key, property->GetName())) return property;
  }
  auto it = index.find(key);
  if (it == index.end()) return nullptr;
  place = {&index, it->second};
  return table_[it->second];
}

namespace {

bool ClassRegistersPropertyName(const TQRBClassDescriptions& descriptions, const wchar_t* name) {
  const std::wstring_view key(name);
  for (const wchar_t* registered : descriptions.Names())
    if (EqualNoCase(key, registered)) return true;
  return false;
}

}  // namespace

IQRBProperty* TQRBPropertyManager::GetProperty(const wchar_t* name, bool searchParents) {
  if (!name) return nullptr;
  IQRBProperty* found = nullptr;
  const wchar_t* dot = std::wcschr(name, L'.');
  if (!dot) {
    // A table still waiting to be made holds a property only under a name its class
    // registers: asking for any other name does not make it (a channel of a new unit is asked
    // for the values of its part's options, which most channels do not have).
    const TQRBClassDescriptions* waiting = onDemand_.load(std::memory_order_acquire);
    if (!waiting || !waiting->SharedWhole() || ClassRegistersPropertyName(*waiting, name)) {
      TLock lock(*this, false, LockSite());
      found = FindOwn(name, std::wcslen(name));
    }
  } else {
    // The head's value may come from a getter, which runs without this table's lock.
    std::wstring head(name, dot);
    TQRBPropertyData value;
    if (GetPropertyValue(head.c_str(), value)) {
      // An inner manager that lacks the rest leaves the whole name to the parent (below).
      if (auto* inner = dynamic_cast<IQRBPropertyManager*>(value.GetObject()))
        found = inner->GetProperty(dot + 1, searchParents);
    }
  }
  if (!found && searchParents && parent_) return parent_->GetProperty(name, true);
  return found;
}

// A property reads a stored value under its table's lock and calls a getter without it: a getter
// may reach the object's list or device, whose locks come before the table's.
bool TQRBPropertyManager::GetPropertyValue(const wchar_t* name, TQRBPropertyData& data) {
  IQRBProperty* property = GetProperty(name, true);
  if (!property) return false;
  property->GetValue(data);
  return true;
}

bool TQRBPropertyManager::GetPropertyValue(IQRBProperty* property, TQRBPropertyData& data) {
  if (!property) return false;
  property->GetValue(data);
  return true;
}

Qrbutil_ns::IQRBSyncObject* TQRBPropertyManager::EditObjectLock() {
  auto* object = Qrbutil_ns::InterfaceCast<IBlockObject>(this);
  return object ? object->GetLockObject() : nullptr;
}

int TQRBPropertyManager::SetPropertyValue(const wchar_t* name, const TQRBPropertyData& data) {
  // A stored value takes the object's lock and this one while it is read and stored (as a save
  // takes them), not while its change handlers and its undo record reach other objects. A value
  // written through a setter is edited under both as a whole.
  IQRBProperty* property = GetProperty(name, true);
  if (!property) return PROP_SET_NOT_FOUND;
  if (property->GetWriteMode() == 1) return property->SetValue(data);
  TLock lock(*this, true, LockSite(), true);
  return property->SetValue(data);
}

bool TQRBPropertyManager::HasProperty(const wchar_t* name, bool searchParents) {
  TLock lock(*this, false, LockSite());
  return GetProperty(name, searchParents) != nullptr;
}

std::wstring TQRBPropertyManager::GetPropertyText(const wchar_t* name,
                                                  const TQRBPropertyData* value,
                                                  const std::wstring& defaultText) {
  return GetPropertyText(GetProperty(name, true), value, defaultText);
}

std::wstring TQRBPropertyManager::GetPropertyText(IQRBProperty* property,
                                                  const TQRBPropertyData* value,
                                                  const std::wstring& defaultText) {
  std::wstring text;
  if (property && property->GetText(text, value)) return text;
  return defaultText;
}

// No flag has a meaning of its own yet; callers pass 0.
std::wstring TQRBPropertyManager::GetPropertyValueText(const wchar_t* name, std::int32_t,
                                                       const std::wstring& defaultText) {
  return GetPropertyText(name, nullptr, defaultText);
}

bool TQRBPropertyManager::GetPropertyText(const wchar_t* name, std::wstring& text,
                                          const TQRBPropertyData* value) {
  IQRBProperty* property = GetProperty(name, true);
  return property ? property->GetText(text, value) : false;
}

// ---- registration ----------------------------------------------------------------------------

std::uint16_t TQRBPropertyManager::GroupNumberForAdd(const wchar_t* groupName) {
  if (groupName && std::wcscmp(groupName, PROP_GROUP_FIXED_NAME) == 0) {
    SetGroupNumber(PROP_GROUP_FIXED_NAME, PROP_GROUP_FIXED);
    return PROP_GROUP_FIXED;
  }
  return GetGroupNumber(groupName);
}

void TQRBPropertyManager::AddProperties(TQRBPropertyInfoTypesEx* descriptions, std::uint32_t count,
                                        const wchar_t* groupName) {
  // The table grows under the lock: a reserve moves it under a reader's feet. A field in a child
  // vector takes its default through the object's child list, and a value object may be a child
  // of the object: both under the object's lock, which comes before this one.
  TLock lock(*this, true, LockSite(), true);
  std::uint16_t group = GroupNumberForAdd(groupName);
  if (group == PROP_GROUP_NONE || !descriptions) return;
  // Into an empty table a batch of distinct names finds no property of its name: the look-up
  // for one to reuse is left out. Names are shared per upper-case text, so equal names are one;
  // a long batch keeps the look-ups rather than compare every pair.
  constexpr std::uint32_t kComparedBatch = 64;
  bool reuse = !table_.empty() || count > kComparedBatch;
  for (std::uint32_t i = 0; i < count && !reuse; ++i)
    for (std::uint32_t j = 0; j < i && !reuse; ++j)
      reuse = &descriptions[i].GetName() == &descriptions[j].GetName();
  table_.reserve(table_.size() + count);
  for (std::uint32_t i = 0; i < count; ++i) {
    IQRBProperty* property = CreateProperty(descriptions[i], group, reuse);
    if (property) property->SetIndex(static_cast<std::uint16_t>(i));
  }
}

void TQRBPropertyManager::AddSharedProperties(const TQRBSharedDescription* shared,
                                              std::uint32_t count, const wchar_t* groupName,
                                              bool namesDistinct) {
  AddSharedPlaces(shared, nullptr, nullptr, count, groupName, namesDistinct);
}

void TQRBPropertyManager::AddSharedProperties(const TQRBSharedDescription* shared,
                                              TQRBPropertyInfoTypesEx* own,
                                              const std::vector<bool>& ownAt,
                                              const wchar_t* groupName, bool namesDistinct) {
  AddSharedPlaces(shared, own, &ownAt, static_cast<std::uint32_t>(ownAt.size()), groupName,
                  namesDistinct);
}

void TQRBPropertyManager::AddSharedPlaces(const TQRBSharedDescription* shared,
                                          TQRBPropertyInfoTypesEx* own,
                                          const std::vector<bool>* ownAt, std::uint32_t count,
                                          const wchar_t* groupName, bool namesDistinct) {
  TLock lock(*this, true, LockSite(), true);
  std::uint16_t group = GroupNumberForAdd(groupName);
  if (group == PROP_GROUP_NONE || !shared) return;
  const auto isOwn = [ownAt](std::uint32_t i) { return ownAt && (*ownAt)[i]; };
  // As AddProperties: a batch of distinct names into an empty table looks for no property of
  // its name.
  constexpr std::uint32_t kComparedBatch = 64;
  std::uint32_t sharedCount = 0;
  for (std::uint32_t i = 0; i < count; ++i) sharedCount += isOwn(i) ? 0 : 1;
  bool reuse = !table_.empty() || (count > kComparedBatch && !namesDistinct);
  for (std::uint32_t i = 0; i < sharedCount && !reuse && !namesDistinct; ++i)
    for (std::uint32_t j = 0; j < i && !reuse; ++j)
      reuse = &shared[i].description.GetName() == &shared[j].description.GetName();
  const std::ptrdiff_t shift =
      shared->origin ? reinterpret_cast<const char*>(static_cast<IQRBPropertyManager*>(this)) -
                           reinterpret_cast<const char*>(shared->origin)
                     : 0;
  table_.reserve(table_.size() + count);
  std::uint32_t nextShared = 0;
  std::uint32_t nextOwn = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    IQRBProperty* property = nullptr;
    if (isOwn(i)) {
      property = CreateProperty(own[nextOwn++], group, reuse);
    } else {
      const TQRBSharedDescription& entry = shared[nextShared++];
      const TQRBPropertyInfoTypesEx& description = entry.description;
      // A name the table has already, or a value its storage cannot hold, takes the way of a
      // description of the object's own.
      if ((reuse && GetProperty(description.GetName().c_str(), false)) ||
          !description.FitsStorage()) {
        TQRBPropertyInfoTypesEx bound(description, shift);
        property = CreateProperty(bound, group, reuse);
      } else {
        property = new TQRBMProperty(this, entry);
        InsertProperty(group, property);
      }
    }
    if (property) property->SetIndex(static_cast<std::uint16_t>(i));
  }
}

// ---- a class's descriptions

bool NamesDistinct(const wchar_t* const* names, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (EqualNoCase(names[i], names[j])) return false;
  return true;
}

TQRBClassDescriptions::TQRBClassDescriptions(IQRBPropertyManager* firstTable, void* first,
                                             TMake make, TMake makeOwn)
    : make_(make), makeOwn_(makeOwn) {
  std::vector<TQRBPropertyInfoTypesEx> all = make(first);
  const std::vector<TQRBPropertyInfoTypesEx> own =
      makeOwn ? makeOwn(first) : std::vector<TQRBPropertyInfoTypesEx>();
  std::size_t next = 0;
  for (TQRBPropertyInfoTypesEx& description : all) {
    names_.push_back(description.GetName().c_str());  // shared texts, kept for the process
    const bool mine = !description.CanBindAnew();
    // Only makeOwn's descriptions may need making per object, in their order.
    if (mine && (next >= own.size() || &own[next].GetName() != &description.GetName()))
      usable_ = false;
    ownAt_.push_back(mine);
    if (mine) ++next;
    else shared_.push_back({std::move(description), firstTable});
  }
  usable_ = usable_ && next == own.size();
  if (next == 0) ownAt_.clear();
  namesDistinct_ = NamesDistinct(names_.data(), names_.size());
  for (const TQRBSharedDescription& entry : shared_) {
    const ttyp* type = entry.description.GetType();
    upgrades_ = upgrades_ || (type && type->GetConverter());
  }
}

void TQRBClassDescriptions::AddTo(TQRBPropertyManager& table, void* object,
                                  const wchar_t* groupName) const {
  if (makeInto_) {
    makeInto_(table);
    return;
  }
  if (!usable_) {
    std::vector<TQRBPropertyInfoTypesEx> all = make_(object);
    table.AddProperties(all.data(), static_cast<std::uint32_t>(all.size()), groupName);
    return;
  }
  if (ownAt_.empty()) {
    table.AddSharedProperties(shared_.data(), static_cast<std::uint32_t>(shared_.size()),
                              groupName, namesDistinct_);
    return;
  }
  std::vector<TQRBPropertyInfoTypesEx> own = makeOwn_(object);
  table.AddSharedProperties(shared_.data(), own.data(), ownAt_, groupName, namesDistinct_);
}

void TQRBClassDescriptions::AddOnDemandTo(TQRBPropertyManager& table, void* object) const {
  // Only descriptions shared whole wait: the others are bound to the object as it is now.
  if (!usable_ || !ownAt_.empty() || table.GetPropertyCount() != 0) {
    AddTo(table, object, PROP_GROUP_FIXED_NAME);
    return;
  }
  table.onDemand_.store(this, std::memory_order_release);
}

void TQRBPropertyManager::MakeOnDemand() {
  // The making registers through this table's own calls, which come back here on this thread.
  thread_local const TQRBPropertyManager* t_making = nullptr;
  if (t_making == this) return;
  struct TMaking {
    const TQRBPropertyManager* outer = t_making;
    explicit TMaking(const TQRBPropertyManager* table) { t_making = table; }
    ~TMaking() { t_making = outer; }
  } making(this);
  // The locks a registration takes: a second thread that finds the table waiting waits here.
  TLock lock(*this, true, LockSite(), true);
  const TQRBClassDescriptions* waiting = onDemand_.load(std::memory_order_acquire);
  if (!waiting) return;
  struct TDone {
    std::atomic<const TQRBClassDescriptions*>& slot;
    ~TDone() { slot.store(nullptr, std::memory_order_release); }
  } done{onDemand_};
  TKeepFieldValues keep;
  waiting->AddTo(*this, nullptr, PROP_GROUP_FIXED_NAME);
}

IQRBProperty* TQRBPropertyManager::AddProperty(TQRBPropertyInfoTypesEx& description,
                                               const wchar_t* groupName) {
  Made();
  std::uint16_t group = GroupNumberForAdd(groupName);
  if (group == PROP_GROUP_NONE) return nullptr;
  return CreateProperty(description, group, true);
}

IQRBProperty* TQRBPropertyManager::CreateProperty(TQRBPropertyInfoTypesEx& description,
                                                  std::uint16_t group, bool reuse) {
  Made();
  if (reuse) {
    IQRBProperty* existing = GetProperty(description.GetName().c_str(), false);
    if (existing)
      return existing->GetDescription().IsSameDescription(description) ? existing : nullptr;
  }
  if (!description.FitsStorage()) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002,
        L"TQRBPropertyManager::CreateProperty - %s: a %s value cannot live in storage kind %d",
        description.GetName().c_str(),
        GetPropertyTypeName(description.GetType()->GetTypeCode()).c_str(),
        static_cast<int>(description.GetStorage()->GetKind()));
    return nullptr;
  }
  auto* property = TQRBMProperty::MakeWithDescription(this, description);
  InsertProperty(group, property);
  return property;
}

bool TQRBPropertyManager::InsertProperty(std::uint16_t group, IQRBProperty* property) {
  Made();
  hash_ = 0;
  property->SetGroup(group);
  AddPropertyObject(property);
  return true;
}

bool TQRBPropertyManager::RemoveProperty(IQRBProperty* property) {
  // A property's value object may be a child of this object, whose end takes the object's lock:
  // that lock comes first.
  TLock lock(*this, true, LockSite(), true);
  bool found = std::find(table_.begin(), table_.end(), property) != table_.end();
  if (found) {
    hash_ = 0;
    RemovePropertyObject(property);
    if (property->GetOwner() == this) delete property;
  }
  return found;
}

bool TQRBPropertyManager::RemovePropertyByName(const wchar_t* name) {
  IQRBProperty* property = GetProperty(name, false);
  return property ? RemoveProperty(property) : false;
}

void TQRBPropertyManager::RemoveGroupProperties(const wchar_t* groupName) {
  Made();
  if (!groupName) return;
  auto it = groups_->find(groupName);
  if (it == groups_->end()) return;
  std::vector<IQRBProperty*> members;
  for (IQRBProperty* property : table_)
    if (property->GetGroup() == it->second) members.push_back(property);
  // Last first: a group at the end of the table leaves the rest on its shared layout.
  for (auto member = members.rbegin(); member != members.rend(); ++member) RemoveProperty(*member);
}

bool TQRBPropertyManager::RemoveGroup(const wchar_t* groupName) {
  Made();
  if (!groupName || groups_->find(groupName) == groups_->end()) return false;
  RemoveGroupProperties(groupName);
  TQRBGroupTable rest(*groups_);
  rest.erase(rest.find(groupName));
  groups_ = SharedGroups(std::move(rest));
  return true;
}

IQRBProperty* TQRBPropertyManager::TakeProperty(IQRBProperty* property, const wchar_t* groupName) {
  if (!property) return property;
  auto* oldOwner = dynamic_cast<TQRBPropertyManager*>(property->GetOwner());
  if (!oldOwner || oldOwner == this) return property;
  std::uint16_t group = oldOwner->GetGroupNumber(groupName);
  oldOwner->hash_ = 0;
  oldOwner->RemovePropertyObject(property);
  InsertProperty(group, property);
  property->SetOwner(this);
  return property;
}

// ---- groups ----------------------------------------------------------------------------------

std::uint16_t TQRBPropertyManager::SetGroupNumber(const wchar_t* groupName, std::uint16_t number) {
  Made();
  if (!groupName) return PROP_GROUP_NONE;
  auto it = groups_->find(groupName);
  if (it == groups_->end() || it->second != number)
    groups_ = GroupsWith(groups_, groupName, number);
  return number;
}

std::uint16_t TQRBPropertyManager::GetGroupNumber(const wchar_t* groupName) {
  Made();
  if (!groupName) return PROP_GROUP_NONE;
  auto it = groups_->find(groupName);
  return it == groups_->end() ? PROP_GROUP_NONE : it->second;
}

std::uint32_t TQRBPropertyManager::CountProperties(const wchar_t* groupName) {
  Made();
  if (!groupName) return static_cast<std::uint32_t>(table_.size());
  std::uint16_t group = GetGroupNumber(groupName);
  return static_cast<std::uint32_t>(std::count_if(
      table_.begin(), table_.end(), [group](IQRBProperty* p) { return p->GetGroup() == group; }));
}

std::uint32_t TQRBPropertyManager::CountGroupProperties(std::uint16_t group) {
  Made();
  if (group == 0) return static_cast<std::uint32_t>(table_.size());
  return static_cast<std::uint32_t>(std::count_if(
      table_.begin(), table_.end(), [group](IQRBProperty* p) { return p->GetGroup() == group; }));
}

void TQRBPropertyManager::SortGroupCache() {
  std::stable_sort(groupCache_->properties.begin(), groupCache_->properties.end(),
                   [](IQRBProperty* a, IQRBProperty* b) { return a->GetIndex() < b->GetIndex(); });
}

IQRBProperty* TQRBPropertyManager::GetGroupPropertyByIndex(std::uint32_t index,
                                                           std::uint16_t group) {
  Made();
  if (!groupCache_ || groupCache_->group != group) {
    delete groupCache_;
    groupCache_ = new GroupCache;
    groupCache_->group = group;
    for (IQRBProperty* property : table_)
      if (property->GetGroup() == group) groupCache_->properties.push_back(property);
    if (groupCache_->properties.size() > 1) SortGroupCache();
  }
  return index < groupCache_->properties.size() ? groupCache_->properties[index] : nullptr;
}

IQRBProperty* TQRBPropertyManager::GetGroupPropertyByIndex(std::uint32_t index,
                                                           const wchar_t* groupName) {
  return GetGroupPropertyByIndex(index, GetGroupNumber(groupName));
}

void TQRBPropertyManager::PropertyIndexChanged(IQRBProperty* property) {
  if (groupCache_ && property && groupCache_->group == property->GetGroup() &&
      groupCache_->properties.size() > 1 && property->GetIndex() != 0xFFFF)
    SortGroupCache();
}

void TQRBPropertyManager::ListGroupProperties(TObjectsList& list, const wchar_t* groupName) {
  Made();
  std::uint16_t group = GetGroupNumber(groupName);
  for (IQRBProperty* property : table_) {
    if (property->GetGroup() != group) continue;
    list.Add(TListObject(property, static_cast<std::int32_t>(property->GetTag()),
                         property->GetName().c_str(), property->GetIndex()));
  }
}

// ---- value copies and maintenance ------------------------------------------------------------

std::vector<IQRBProperty*> TQRBPropertyManager::TableCopy() {
  TLock lock(*this, false, LockSite());
  return {table_.begin(), table_.end()};
}

// A copy of many values edits them as one, under the object's locks; each value's undo record
// and change handlers reach the object's outer objects, whose locks come first.
std::uint32_t TQRBPropertyManager::CopyValuesFrom(IQRBPropertyManager* other) {
  Made();
  Qrbutil_ns::TOuterLocks outer(EditObjectLock(), true, LockSite());
  TEditLock lock(*this, LockSite());
  const std::vector<IQRBProperty*> own = TableCopy();
  for (IQRBProperty* property : own) {
    TQRBPropertyData data(std::int32_t{0});
    const wchar_t* name = property->GetName().c_str();
    if (other) other->GetPropertyValue(name, data);
    SetPropertyValue(name, data);
  }
  return static_cast<std::uint32_t>(own.size());
}

bool TQRBPropertyManager::CopyValuesByName(IQRBPropertyManager* other, TObjectsList& names,
                                           bool notify, bool stop) {
  // A table waiting to be made is made only when one of the names is its class's.
  const TQRBClassDescriptions* waiting = onDemand_.load(std::memory_order_acquire);
  bool anyRegistered = !waiting || !waiting->SharedWhole();
  for (auto it = names.Begin(); !anyRegistered && it != names.End(); ++it)
    anyRegistered = ClassRegistersPropertyName(*waiting, it->GetCaption());
  if (anyRegistered) Made();
  Qrbutil_ns::TOuterLocks outer(EditObjectLock(), true, LockSite());
  TEditLock lock(*this, LockSite());
  bool answer = true;
  for (auto it = names.Begin(); it != names.End(); ++it) {
    TQRBPropertyData data;
    const wchar_t* name = it->GetCaption();
    if (other && other->GetPropertyValue(name, data)) {
      if (!notify) data.SetFlag(PD_FLAG_SILENT, true);
      answer = SetPropertyValue(name, data) != PROP_SET_NOT_FOUND;
    } else {
      answer = false;
    }
    if (!answer && stop) break;
  }
  return answer;
}

void TQRBPropertyManager::RefreshCachedValues() {
  TLock lock(*this, true, LockSite());
  for (IQRBProperty* property : table_) property->RefreshCache();
}

namespace {

// The bytes of a bit-field property's word, or 0 for any other property.
std::size_t FieldWordBytes(IQRBProperty* property, std::uintptr_t* start) {
  // Asked of every field of a table after each word a stream reads: no storage is copied.
  const tstor* storage = nullptr;
  std::ptrdiff_t shift = 0;
  if (TQRBPropertyBase* base = property->AsPropertyBase()) {
    const TQRBPropertyBase::TDescribed at = base->Snapshot();
    storage = at.description->GetStorage();
    shift = at.shift;
  } else {
    storage = property->GetDescription().GetStorage();
  }
  if (!storage || !storage->GetBase()) return 0;
  const std::uint8_t kind = storage->GetKind();
  if (kind != TSTOR_BITS8 && kind != TSTOR_BITS16 && kind != TSTOR_BITS32) return 0;
  *start = reinterpret_cast<std::uintptr_t>(storage->GetBase()) + static_cast<std::uintptr_t>(shift);
  return static_cast<std::size_t>(storage->GetWordBits() / 8);
}

// The bit fields of the last small table a thread refreshed by word, with the table's stamp.
struct TThreadFields {
  struct TField {
    std::uintptr_t start;
    std::size_t bytes;
    IQRBProperty* property;
  };
  const TQRBPropertyManager* table = nullptr;
  std::uint32_t stamp = 0;
  std::vector<TField> fields;
};
thread_local TThreadFields t_fields;
std::atomic<std::uint32_t> g_fieldStamps{0};

}  // namespace

void TQRBPropertyManager::RefreshCachedValuesAt(const void* word, std::size_t bytes) {
  // A table not made yet caches nothing: when it is made, each field is read as it is then.
  if (!MadeOnDemand()) return;
  TLock lock(*this, true, LockSite());
  if (!word || bytes == 0) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(word);
  const std::uintptr_t end = begin + bytes;
  // A small table keeps no index of its own: the thread keeps the bit fields of the last table
  // it refreshed, as long as that table stays as it was.
  if (table_.size() <= 64) {
    TThreadFields& fields = t_fields;
    if (fields.table != this || fieldsStamp_ == 0 || fields.stamp != fieldsStamp_) {
      fields.fields.clear();
      for (IQRBProperty* property : table_) {
        std::uintptr_t start = 0;
        const std::size_t n = FieldWordBytes(property, &start);
        if (n != 0) fields.fields.push_back({start, n, property});
      }
      std::uint32_t stamp = g_fieldStamps.fetch_add(1, std::memory_order_relaxed) + 1;
      if (stamp == 0) stamp = g_fieldStamps.fetch_add(1, std::memory_order_relaxed) + 1;
      fieldsStamp_ = stamp;
      fields.table = this;
      fields.stamp = stamp;
    }
    // Found first, refreshed after, in the table's order: a refresh may refresh another table
    // on this thread, which makes the thread's list anew.
    IQRBProperty* found[16];
    std::size_t count = 0;
    std::vector<IQRBProperty*> more;
    for (const TThreadFields::TField& field : fields.fields) {
      if (field.start >= end || field.start + field.bytes <= begin) continue;
      if (count < std::size(found)) found[count++] = field.property;
      else more.push_back(field.property);
    }
    for (std::size_t i = 0; i < count; ++i) found[i]->RefreshCache();
    for (IQRBProperty* property : more) property->RefreshCache();
    return;
  }
  if (!fieldsByBlock_) {
    auto made = std::make_unique<TFieldsByBlock>();
    for (IQRBProperty* property : table_) {
      std::uintptr_t start = 0;
      const std::size_t n = FieldWordBytes(property, &start);
      for (std::uintptr_t block = start >> 3; n != 0 && block <= (start + n - 1) >> 3; ++block)
        made->emplace(block, property);
    }
    fieldsByBlock_ = std::move(made);
  }
  std::vector<IQRBProperty*> done;
  for (std::uintptr_t block = begin >> 3; block <= (end - 1) >> 3; ++block) {
    auto [first, last] = fieldsByBlock_->equal_range(block);
    for (auto it = first; it != last; ++it) {
      std::uintptr_t start = 0;
      const std::size_t n = FieldWordBytes(it->second, &start);
      if (start >= end || start + n <= begin) continue;
      // A word that straddles two blocks is listed under both; it is refreshed once.
      if (std::find(done.begin(), done.end(), it->second) != done.end()) continue;
      done.push_back(it->second);
      it->second->RefreshCache();
    }
  }
}

void TQRBPropertyManager::UpgradeProperties(IDataUpgradeInfo* info) {
  // A table not made yet whose types convert nothing has nothing to upgrade.
  if (const TQRBClassDescriptions* waiting = onDemand_.load(std::memory_order_acquire))
    if (!waiting->Upgrades()) return;
  Made();
  for (IQRBProperty* property : table_) property->Upgrade(info);
}

std::uint32_t TQRBPropertyManager::GetHash(std::uint32_t flags) {
  Made();
  if (hash_ == 0 && !table_.empty()) {
    std::string text;
    for (IQRBProperty* property : table_) {
      char part[16];
      std::snprintf(part, sizeof part, "_%X", property->GetHash(flags));
      text += part;
    }
    hash_ = Qrbutil_ns::CalcCrc32(text.data(), text.size());
  }
  return hash_;
}

// ---- typed shortcuts -------------------------------------------------------------------------

std::uint8_t TQRBPropertyManager::GetPropertyUInt8(const std::wstring& name, bool strict) {
  return GetPropertyAs<std::uint8_t>(name.c_str(), strict);
}
std::int8_t TQRBPropertyManager::GetPropertyInt8(const std::wstring& name, bool strict) {
  return GetPropertyAs<std::int8_t>(name.c_str(), strict);
}
std::uint16_t TQRBPropertyManager::GetPropertyUInt16(const std::wstring& name, bool strict) {
  return GetPropertyAs<std::uint16_t>(name.c_str(), strict);
}
std::int16_t TQRBPropertyManager::GetPropertyInt16(const std::wstring& name, bool strict) {
  return GetPropertyAs<std::int16_t>(name.c_str(), strict);
}
std::uint32_t TQRBPropertyManager::GetPropertyUInt32(const std::wstring& name, bool strict) {
  return GetPropertyAs<std::uint32_t>(name.c_str(), strict);
}
std::int32_t TQRBPropertyManager::GetPropertyInt32(const std::wstring& name, bool strict) {
  return GetPropertyAs<std::int32_t>(name.c_str(), strict);
}
namespace {

template <typename T>
T OwnPropertyAs(TQRBPropertyManager& manager, const wchar_t* name, T fallback) {
  IQRBProperty* property = manager.GetProperty(name, false);
  if (!property) return fallback;
  TQRBPropertyData data;
  property->GetValue(data);
  return ConvertPropertyDataTo<T>(data);
}

}  // namespace

std::uint8_t TQRBPropertyManager::GetOwnPropertyUInt8(const wchar_t* name, std::uint8_t fallback) {
  return OwnPropertyAs(*this, name, fallback);
}
std::uint16_t TQRBPropertyManager::GetOwnPropertyUInt16(const wchar_t* name,
                                                        std::uint16_t fallback) {
  return OwnPropertyAs(*this, name, fallback);
}
std::uint32_t TQRBPropertyManager::GetOwnPropertyUInt32(const wchar_t* name,
                                                        std::uint32_t fallback) {
  return OwnPropertyAs(*this, name, fallback);
}

std::int32_t TQRBPropertyManager::GetPropertyInt32(IQRBProperty* property, bool strict) {
  TQRBPropertyData data;
  if (strict) data.SetFlag(PD_FLAG_TYPE_LOCK, true);
  if (GetPropertyValue(property, data)) return data.ToInt32();
  return 0x7FFFFFFF;
}
bool TQRBPropertyManager::GetPropertyBool(const std::wstring& name, bool strict) {
  return GetPropertyAs<bool>(name.c_str(), strict);
}
double TQRBPropertyManager::GetPropertyDouble(const std::wstring& name, bool strict) {
  return GetPropertyAs<double>(name.c_str(), strict);
}
IQRBClass* TQRBPropertyManager::GetPropertyObject(const std::wstring& name, bool strict) {
  return GetPropertyAs<IQRBClass*>(name.c_str(), strict);
}

int TQRBPropertyManager::SetTyped(const std::wstring& name, const TQRBPropertyData& data) {
  IQRBProperty* property = GetProperty(name.c_str(), false);
  if (!property) return PROP_SET_NOT_FOUND;
  return property->SetValue(data);
}

int TQRBPropertyManager::SetPropertyUInt8(const std::wstring& name, std::uint8_t value) {
  return SetTyped(name, TQRBPropertyData(value));
}
int TQRBPropertyManager::SetPropertyInt8(const std::wstring& name, std::int8_t value) {
  return SetTyped(name, TQRBPropertyData(value));
}
int TQRBPropertyManager::SetPropertyUInt16(const std::wstring& name, std::uint16_t value) {
  return SetTyped(name, TQRBPropertyData(value));
}
int TQRBPropertyManager::SetPropertyInt16(const std::wstring& name, std::int16_t value) {
  return SetTyped(name, TQRBPropertyData(value));
}
int TQRBPropertyManager::SetPropertyUInt32(const std::wstring& name, std::uint32_t value) {
  return SetTyped(name, TQRBPropertyData(value));
}
int TQRBPropertyManager::SetPropertyInt32(const std::wstring& name, std::int32_t value) {
  return SetTyped(name, TQRBPropertyData(value));
}
int TQRBPropertyManager::SetPropertyBool(const std::wstring& name, bool value) {
  return SetTyped(name, TQRBPropertyData(value));
}
int TQRBPropertyManager::SetPropertyText(const std::wstring& name, const std::wstring& text) {
  return SetTyped(name, TQRBPropertyData(text));
}
int TQRBPropertyManager::SetPropertyText(const std::wstring& name, const wchar_t* text) {
  return SetTyped(name, TQRBPropertyData(text ? text : L""));
}
int TQRBPropertyManager::SetPropertyObject(const std::wstring& name, IQRBClass* object) {
  return SetTyped(name, TQRBPropertyData(object));
}
int TQRBPropertyManager::SetPropertyDouble(const std::wstring& name, double value) {
  return SetTyped(name, TQRBPropertyData(value));
}

}  // namespace Bo_ns

#include "QRBData/ObjectRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBData/BlockStream.h"
#include "QRBData/EditObject.h"
#include "QRBData/HexUintIDs.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Password.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UID.h"
#include "QRBData/UIDAuto.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

using Qrbutil_ns::TBAutoLock;

TBoPtrSet* AllInstances = nullptr;

// ---- the set of live instances ----

namespace {

// Live objects are recorded per 4 KB page, one bit per 8-byte word: objects built one after
// another lie in the same page, so a load of many objects touches a few hot records instead of a
// cache line per object. Object pointers are 8-byte aligned; any other pointer is kept apart.
constexpr unsigned kPageBits = 12;
constexpr unsigned kWordBits = 3;
constexpr std::size_t kBitsPerPage = std::size_t{1} << (kPageBits - kWordBits);
constexpr std::size_t kMaskWords = kBitsPerPage / 64;

std::uintptr_t PageOf(const IBlockObject* object) {
  return reinterpret_cast<std::uintptr_t>(object) >> kPageBits;
}

std::size_t SlotInPage(const IBlockObject* object) {
  return (reinterpret_cast<std::uintptr_t>(object) >> kWordBits) & (kBitsPerPage - 1);
}

bool IsWordAligned(const IBlockObject* object) {
  return (reinterpret_cast<std::uintptr_t>(object) & ((std::uintptr_t{1} << kWordBits) - 1)) == 0;
}

// The pool chunk an object lies in, or -1 when it is no pool block (the shards hold it).
std::int32_t PoolChunkOf(const IBlockObject* object) {
  return IsWordAligned(object) ? PoolChunkIndex(object) : -1;
}

std::uint64_t PageHash(std::uintptr_t page) {
  return static_cast<std::uint64_t>(page) * 0x9E3779B97F4A7C15ull;
}

}  // namespace

// Open addressing over the pages, linear probing with backward-shift deletion, so that no
// tombstones build up over a long run; a page's record goes when its last object does.
struct TBoPtrSet::Shard {
  struct Page {
    std::uintptr_t key = 0;  // page number + 1; 0 marks a free record
    std::uint32_t live = 0;
    std::uint64_t bits[kMaskWords] = {};
  };

  mutable std::mutex mutex;
  std::vector<Page> pages;
  std::size_t usedPages = 0;
  std::size_t members = 0;
  // Pointers that are not word-aligned (never a real object, but the set answers for any).
  std::set<IBlockObject*> odd;

  std::size_t Home(std::uintptr_t key) const { return (PageHash(key) >> 16) & (pages.size() - 1); }

  Page* FindPage(std::uintptr_t key) {
    if (pages.empty()) return nullptr;
    const std::size_t mask = pages.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
      if (pages[i].key == key) return &pages[i];
      if (pages[i].key == 0) return nullptr;
    }
  }
  const Page* FindPage(std::uintptr_t key) const { return const_cast<Shard*>(this)->FindPage(key); }

  Page& Place(Page&& page) {
    const std::size_t mask = pages.size() - 1;
    std::size_t i = Home(page.key);
    while (pages[i].key != 0) i = (i + 1) & mask;
    pages[i] = std::move(page);
    return pages[i];
  }

  void Grow() {
    std::vector<Page> old(pages.empty() ? 8 : pages.size() * 2);
    old.swap(pages);
    for (Page& page : old)
      if (page.key != 0) Place(std::move(page));
  }

  Page& FindOrAddPage(std::uintptr_t key) {
    if (Page* page = FindPage(key)) return *page;
    if ((usedPages + 1) * 10 > pages.size() * 7) Grow();
    ++usedPages;
    Page fresh;
    fresh.key = key;
    return Place(std::move(fresh));
  }

  void RemovePage(Page* page) {
    std::size_t hole = static_cast<std::size_t>(page - pages.data());
    const std::size_t mask = pages.size() - 1;
    for (std::size_t j = (hole + 1) & mask; pages[j].key != 0; j = (j + 1) & mask) {
      const std::size_t home = Home(pages[j].key);
      // The record at j may fill the hole unless its home lies cyclically in (hole, j].
      const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (!stays) {
        pages[hole] = pages[j];
        hole = j;
      }
    }
    pages[hole] = Page();
    --usedPages;
  }

  bool Contains(const IBlockObject* object) const {
    if (!IsWordAligned(object)) return odd.count(const_cast<IBlockObject*>(object)) != 0;
    const Page* page = FindPage(PageOf(object) + 1);
    if (!page) return false;
    const std::size_t slot = SlotInPage(object);
    return (page->bits[slot / 64] >> (slot % 64)) & 1u;
  }

  bool Insert(IBlockObject* object) {
    if (!IsWordAligned(object)) {
      if (!odd.insert(object).second) return false;
      ++members;
      return true;
    }
    Page& page = FindOrAddPage(PageOf(object) + 1);
    const std::size_t slot = SlotInPage(object);
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    if (page.bits[slot / 64] & bit) return false;
    page.bits[slot / 64] |= bit;
    ++page.live;
    ++members;
    return true;
  }

  bool Erase(const IBlockObject* object) {
    if (!IsWordAligned(object)) {
      if (odd.erase(const_cast<IBlockObject*>(object)) == 0) return false;
      --members;
      return true;
    }
    Page* page = FindPage(PageOf(object) + 1);
    if (!page) return false;
    const std::size_t slot = SlotInPage(object);
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    if (!(page->bits[slot / 64] & bit)) return false;
    page->bits[slot / 64] &= ~bit;
    --members;
    if (--page->live == 0) RemovePage(page);
    return true;
  }

  // Out of line, so that the pool's objects pass without the frame of the locked path.
  __attribute__((noinline)) bool LockedInsert(IBlockObject* object) {
    std::lock_guard<std::mutex> lock(mutex);
    return Insert(object);
  }
  __attribute__((noinline)) bool LockedErase(const IBlockObject* object) {
    std::lock_guard<std::mutex> lock(mutex);
    return Erase(object);
  }
  __attribute__((noinline)) bool LockedContains(const IBlockObject* object) const {
    std::lock_guard<std::mutex> lock(mutex);
    return Contains(object);
  }

  void AppendTo(std::vector<IBlockObject*>& all) const {
    for (const Page& page : pages) {
      if (page.key == 0) continue;
      const std::uintptr_t base = (page.key - 1) << kPageBits;
      for (std::size_t w = 0; w < kMaskWords; ++w)
        for (std::uint64_t bits = page.bits[w]; bits != 0; bits &= bits - 1) {
          const std::size_t slot = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
          all.push_back(reinterpret_cast<IBlockObject*>(base + (slot << kWordBits)));
        }
    }
    all.insert(all.end(), odd.begin(), odd.end());
  }
};

// One bit per 8-byte word of a pool chunk. The members are counted only when asked (for
// diagnosis): a count kept up to date cost an atomic operation per construction and destruction.
struct TBoPtrSet::ChunkMarks {
  static constexpr std::size_t kWords = kPoolChunkBytes / 8 / 64;
  std::atomic<std::uint64_t> bits[kWords] = {};
};

TBoPtrSet::TBoPtrSet()
    : shards_(new Shard[std::size_t{1} << kShardBits]),
      chunkMarks_(new std::atomic<ChunkMarks*>[kMaxPoolChunks]()) {}

TBoPtrSet::~TBoPtrSet() {
  for (std::int32_t i = 0; i < kMaxPoolChunks; ++i) delete chunkMarks_[i].load();
}

TBoPtrSet::ChunkMarks* TBoPtrSet::MakeMarks(std::int32_t index) {
  std::atomic<ChunkMarks*>& slot = chunkMarks_[static_cast<std::size_t>(index)];
  ChunkMarks* marks = slot.load(std::memory_order_acquire);
  if (marks) return marks;
  auto* fresh = new ChunkMarks;
  if (slot.compare_exchange_strong(marks, fresh, std::memory_order_acq_rel)) return fresh;
  delete fresh;  // another thread made them first
  return marks;
}

namespace {

std::size_t MarkWord(const void* object) {
  return (reinterpret_cast<std::uintptr_t>(object) & (kPoolChunkBytes - 1)) >> kWordBits;
}

}  // namespace

// By page, so that the objects of one page share a shard and its lock stays in the cache.
TBoPtrSet::Shard& TBoPtrSet::ShardOf(const std::unique_ptr<Shard[]>& shards, IBlockObject* object) {
  return shards[PageHash(PageOf(object)) >> (64 - kShardBits)];
}

bool TBoPtrSet::insert(IBlockObject* object) {
  if (const std::int32_t index = PoolChunkOf(object); index >= 0) [[likely]] {
    ChunkMarks* marks =
        chunkMarks_[static_cast<std::size_t>(index)].load(std::memory_order_acquire);
    if (!marks) [[unlikely]]
      marks = MakeMarks(index);
    const std::size_t word = MarkWord(object);
    const std::uint64_t bit = std::uint64_t{1} << (word % 64);
    return !(marks->bits[word / 64].fetch_or(bit, std::memory_order_acq_rel) & bit);
  }
  return ShardOf(shards_, object).LockedInsert(object);
}

std::size_t TBoPtrSet::erase(IBlockObject* object) {
  if (const std::int32_t index = PoolChunkOf(object); index >= 0) [[likely]] {
    ChunkMarks* marks =
        chunkMarks_[static_cast<std::size_t>(index)].load(std::memory_order_acquire);
    if (!marks) return 0;
    const std::size_t word = MarkWord(object);
    const std::uint64_t bit = std::uint64_t{1} << (word % 64);
    return (marks->bits[word / 64].fetch_and(~bit, std::memory_order_acq_rel) & bit) ? 1 : 0;
  }
  return ShardOf(shards_, object).LockedErase(object) ? 1 : 0;
}

std::size_t TBoPtrSet::count(IBlockObject* object) const {
  if (const std::int32_t index = PoolChunkOf(object); index >= 0) [[likely]] {
    const ChunkMarks* marks =
        chunkMarks_[static_cast<std::size_t>(index)].load(std::memory_order_acquire);
    if (!marks) return 0;
    const std::size_t word = MarkWord(object);
    return (marks->bits[word / 64].load(std::memory_order_acquire) >> (word % 64)) & 1u;
  }
  return ShardOf(shards_, object).LockedContains(object) ? 1 : 0;
}

std::size_t TBoPtrSet::size() const {
  std::size_t n = 0;
  for (std::size_t s = 0; s < (std::size_t{1} << kShardBits); ++s) {
    std::lock_guard<std::mutex> lock(shards_[s].mutex);
    n += shards_[s].members;
  }
  for (std::int32_t i = 0; i < kMaxPoolChunks; ++i)
    if (const ChunkMarks* marks = chunkMarks_[i].load(std::memory_order_acquire))
      for (const auto& word : marks->bits)
        n += static_cast<std::size_t>(__builtin_popcountll(word.load(std::memory_order_relaxed)));
  return n;
}

std::vector<IBlockObject*> TBoPtrSet::Sorted() const {
  std::vector<IBlockObject*> all;
  for (std::size_t s = 0; s < (std::size_t{1} << kShardBits); ++s) {
    std::lock_guard<std::mutex> lock(shards_[s].mutex);
    shards_[s].AppendTo(all);
  }
  for (std::int32_t i = 0; i < kMaxPoolChunks; ++i) {
    const ChunkMarks* marks = chunkMarks_[i].load(std::memory_order_acquire);
    if (!marks) continue;
    const std::uintptr_t base = PoolChunkBase(i);
    for (std::size_t w = 0; w < ChunkMarks::kWords; ++w)
      for (std::uint64_t bits = marks->bits[w].load(std::memory_order_acquire); bits != 0;
           bits &= bits - 1) {
        const std::size_t word = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        all.push_back(reinterpret_cast<IBlockObject*>(base + (word << kWordBits)));
      }
  }
  std::sort(all.begin(), all.end(), std::less<IBlockObject*>());
  return all;
}

namespace {

bool g_initialized = false;

std::wstring NameKey(const std::wstring& name) {
  std::size_t start = name.find_first_not_of(L'$');
  return Platform::ToUpper(start == std::wstring::npos ? std::wstring() : name.substr(start));
}

IQRBClass* CreateEditObjectDummy(IBlockObject* parent, TQRBClassInfo*&) {
  return new TQRBEditObjectDummy(parent);
}

void RegisterBuiltInClasses(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TQRBEditObjectDummy))
    broker.Register(&ClassID_TQRBEditObjectDummy, &CreateEditObjectDummy,
                    "Bo_ns::TQRBEditObjectDummy");
  RegisterVarString2Class(broker);
  RegisterBlockMsgClass(broker);
  RegisterHexUintIDsClass(broker);
  RegisterBlockStreamClass(broker);
  RegisterUIDClass(broker);
  RegisterUIDAutoClass(broker);
  RegisterItemIDProviderClass(broker);
  RegisterItemIDClasses(broker);
  RegisterNativeTypeDefs(broker);
  RegisterPasswordClass(broker);
  RegisterResultInfoClass(broker);
  RegisterObjectTagClasses(broker);
}

}  // namespace

// The locks and the map are built on first use and never destroyed, so that objects that die
// during process exit still find them.
Qrbutil_ns::TQRBSyncObject& RegistryLock() {
  static auto* lock = new Qrbutil_ns::TQRBSyncObject;
  return *lock;
}

Qrbutil_ns::TQRBSyncObject& NameMapLock() {
  static auto* lock = new Qrbutil_ns::TQRBSyncObject;
  return *lock;
}

TBoNameMap& UniqueNames() {
  static auto* names = new TBoNameMap;
  return *names;
}

void TBlockObject::TakeNameEntry(TBoNameMap::iterator entry, TBlockObject* object) {
  if (entry->second != object) {
    // The holder is asked only while it lives: a path may outlast an object that registered
    // another one after it.
    TBlockObject* holder = entry->second;
    if (holder && IBlockObject::IsBlockObject(holder, "TBlockObject::TakeNameEntry") &&
        holder->HoldsNameEntry() && holder->names_->entry == entry)
      holder->names_->holdsEntry = false;
    entry->second = object;
  }
  TNames& names = object->Names();
  names.entry = entry;
  names.holdsEntry = true;
}

// The set locks its own shard; the registry lock only guards the set's creation and end.
bool IBlockObject::IsBlockObject(const IBlockObject* object, const char*) {
  if (!object) return false;
  TBoPtrSet* all = AllInstances;
  return all && all->count(const_cast<IBlockObject*>(object)) != 0;
}

unsigned IBlockObject::GetInstancesCount() {
  TBAutoLock lock(RegistryLock(), false, QRB_LOCK_SITE("IBlockObject::GetInstancesCount"));
  return AllInstances ? static_cast<unsigned>(AllInstances->size()) : 0u;
}

IBlockObject* GetBlockObjectByUniqueName(const std::wstring& name) {
  const std::string key = Platform::ToUtf8(NameKey(name));
  TBAutoLock lock(NameMapLock(), false, QRB_LOCK_SITE("GetBlockObjectByUniqueName"));
  const TBoNameMap& names = UniqueNames();
  if (auto it = names.find(key); it != names.end()) return static_cast<IBlockObject*>(it->second);
  // An object kept out of the map lies below the nearest ancestor that holds an entry, the
  // longest leading part of the path that the map holds, and is found through the lists of
  // the named objects from there down. Only the map's lock is taken: a look-up may come from a
  // thread that holds locks of the tree.
  for (std::size_t dot = key.rfind('.'); dot != std::string::npos && dot > 0;
       dot = key.rfind('.', dot - 1)) {
    const auto it = names.find(key.substr(0, dot));
    if (it == names.end()) continue;
    const TBlockObject* at = it->second;
    if (!at || !IBlockObject::IsBlockObject(at, "GetBlockObjectByUniqueName")) return nullptr;
    TBlockObject* found = nullptr;
    for (std::size_t from = dot + 1; at && from <= key.size();) {
      std::size_t next = key.find('.', from);
      if (next == std::string::npos) next = key.size();
      found = TBlockObject::FindListedBelow(at, std::string_view(key).substr(from, next - from));
      at = found;
      from = next + 1;
    }
    // A path may outlast the object that registered it: the object found must have the path.
    return found && Platform::ToUtf8(found->GetUniquePath()) == key ? found : nullptr;
  }
  return nullptr;
}

unsigned FillObjectsListByUniqueName(IBlockObject* root, TObjectsList* list,
                                     const std::wstring& name) {
  IBlockObject* target = NameKey(name).empty() ? root : GetBlockObjectByUniqueName(name);
  auto* vector = dynamic_cast<IBOBaseVector*>(target);
  if (!vector) return 0;
  if (!list) return vector->Size();
  vector->FillObjectsList(list);
  return list->Count();
}

bool IsQRBDataInitialized() { return g_initialized; }

void InitQRBData() {
  if (g_initialized) return;
  CreateQRBClassBroker();
  g_initialized = true;
  {
    TBAutoLock lock(RegistryLock(), true, QRB_LOCK_SITE("InitQRBData"));
    AllInstances = new TBoPtrSet;
  }
  RegisterBuiltInClasses(*FindQRBClassBroker());
}

void DeinitQRBData() {
  if (!g_initialized) return;
  std::wstring report;
  {
    TBAutoLock lock(RegistryLock(), false, QRB_LOCK_SITE("DeinitQRBData"));
    if (AllInstances && !AllInstances->empty()) {
      report = Platform::FormatW(
          L"!!!!!!! DeinitQRBData -> Found registered TBlockObject instances, count(%u) !!!!\n",
          static_cast<unsigned>(AllInstances->size()));
      for (IBlockObject* object : AllInstances->Sorted()) {
        report += L"\n";
        report += Platform::FormatW(L"Object at adress %p not freed (Type: %s).",
                                    static_cast<void*>(object), object->GetClassName().c_str());
      }
    }
  }
  if (!report.empty()) {
    Platform::DebugOutput(report);
    if (Qrbinfo_ns::InfoFormatterActive()) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002, L"%s", report.c_str());
      Qrbinfo_ns::InfoFormatter().Flush();
    }
  }
  {
    TBAutoLock lock(RegistryLock(), true, QRB_LOCK_SITE("DeinitQRBData"));
    delete AllInstances;
    AllInstances = nullptr;
  }
  g_initialized = false;
  if (TQRBClassBroker* broker = FindQRBClassBroker(); broker && broker->GetClassObjectCount() == 0)
    FreeQRBClassBroker();
  ReleaseBinaryFilter32Cache();
  ReleaseBigBinaryFilterCache();
  ReleaseXMLFilterCache();
}

// ---- unique names of a block object ----

namespace {

// The object's address in eight upper-case hex digits (its low 32 bits).
std::string PlaceholderName(const void* object) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object));
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return text;
}

// name becomes base in upper case followed by id in decimal, in UTF-8; its storage is reused.
void AssignUpperName(std::string& name, const wchar_t* base, std::uint32_t id) {
  name.clear();
  bool ascii = true;
  for (const wchar_t* at = base; *at && ascii; ++at) ascii = static_cast<std::uint32_t>(*at) < 0x80;
  if (ascii) {
    for (const wchar_t* at = base; *at; ++at)
      name += static_cast<char>(Platform::ToUpperChar(*at));
  } else {
    std::wstring upper(base);
    for (wchar_t& ch : upper) ch = Platform::ToUpperChar(ch);
    name = Platform::ToUtf8(upper);
  }
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + id % 10);
    id /= 10;
  } while (id != 0);
  while (count > 0) name += digits[--count];
}

}  // namespace

bool TBlockObject::SetUniqueName() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBlockObject::SetUniqueName"));
  UnRegisterAllUniqueNames();
  return NameUnregisteredSubtree();
}

// The subtree's names were all given up: each object names itself and then its children, which
// need not give up theirs again (a walk of every subtree per level of a deep tree).
bool TBlockObject::NameUnregisteredSubtree() {
  bool result = false;
  if (const wchar_t* prefix = Prefix()) {
    if (!IsIDValid()) {
      // Not registered: only a placeholder so that the paths of the children stay distinct.
      Names().uniqueName = PlaceholderName(this);
    } else {
      const wchar_t* base = prefix;
      if (IBBaseContainer* container = parent_ ? parent_->GetBaseContainer() : nullptr) {
        const wchar_t* elemName = container->GetElemName();
        if (elemName && !IsDefaultElemName(elemName)) base = elemName;
      }
      // Built in place, without a formatter: a vector's renumbering names every element.
      AssignUpperName(Names().uniqueName, base, id_);
      if (FoundThroughAncestor()) {
        // The subtree gave up its names first: the object is listed nowhere while its name
        // changes.
        TBAutoLock mapLock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::RegisterObject"));
        ListUnderAncestorLocked();
      } else {
        RegisterObject();
      }
      result = true;
    }
  }
  if (children_) {
    for (IBlockObject* child : *children_) {
      auto* node = static_cast<TBlockObject*>(child);
      TBAutoLock childLock(node, true, QRB_LOCK_SITE("TBlockObject::SetUniqueName"));
      node->NameUnregisteredSubtree();
    }
  }
  return result;
}

std::wstring TBlockObject::GetUniquePath() { return Platform::FromUtf8(UniquePathText()); }

// The non-empty names from the root down, joined by ".". TBlockObject is the one implementation
// of IBlockObject, so the walk up reads each ancestor's name in place and the path takes one
// allocation: renaming the elements of a list asks for two paths per element.
std::string TBlockObject::UniquePathText() {
  constexpr std::size_t kNamesInPlace = 24;
  const std::string* names[kNamesInPlace];
  std::size_t count = 0;
  std::size_t length = 0;
  TBlockObject* node = this;
  for (; node && count < kNamesInPlace;
       node = node->parent_ ? static_cast<TBlockObject*>(node->parent_) : nullptr) {
    if (!node->HasUniqueName()) continue;
    const std::string& name = node->names_->uniqueName;
    names[count++] = &name;
    length += name.size() + 1;
  }
  // A tree deeper than the names in place gets the rest of its path the long way.
  std::string path = node ? node->UniquePathText() : std::string();
  path.reserve(path.size() + length);
  while (count > 0) {
    if (!path.empty()) path += '.';
    path += *names[--count];
  }
  return path;
}

bool TBlockObject::RegisterObject() {
  // Found through its ancestor, the object holds no entry of the map.
  if (FoundThroughAncestor()) return false;
  std::string path = UniquePathText();
  TBAutoLock lock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::RegisterObject"));
  TakeNameEntry(UniqueNames().try_emplace(std::move(path), this).first, this);
  return true;
}

// Below a root no name holds its ID, so a root's new ID changes its own name only. The paths of
// its tree keep their order when their first name changes: they move in one ordered pass over
// the map, each entry taken out and put back under its new key without a copy. A walk then
// names the tree as SetUniqueName would and touches the map only where an object's entry is not
// the one it would register (an object named only through its parent, a stale path), so the
// map ends as after giving up and registering every name again.
bool TBlockObject::MoveRootPaths() {
  const wchar_t* prefix = Prefix();
  if (parent_ || !prefix || !IsIDValid()) return false;
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBlockObject::SetUniqueName"));
  std::string newPath;
  AssignUpperName(newPath, prefix, id_);
  {
    TBAutoLock mapLock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::RegisterObject"));
    if (!HoldsNameEntry()) return false;
    TBoNameMap& names = UniqueNames();
    const TBoNameMap::iterator mine = names_->entry;
    const std::string oldPath = mine->first;
    const auto inTree = [this](IBlockObject* object) {
      for (auto* node = static_cast<TBlockObject*>(object); node;
           node = static_cast<TBlockObject*>(node->parent_))
        if (node == this) return true;
      return false;
    };
    // All are taken out before any goes back, so no iterator kept for a hint is taken out.
    std::vector<TBoNameMap::node_type> moving;
    if (oldPath != newPath) {
      moving.push_back(names.extract(mine));
      const auto end = names.lower_bound(oldPath + '/');
      for (auto entry = names.lower_bound(oldPath + '.'); entry != end;) {
        const auto next = std::next(entry);
        // A path may outlast an object that registered another one after it: its holder is
        // looked at only while it lives.
        TBlockObject* holder = entry->second;
        if (holder && IBlockObject::IsBlockObject(holder, "TBlockObject::MoveRootPaths") &&
            holder->HoldsNameEntry() && holder->names_->entry == entry && inTree(holder))
          moving.push_back(names.extract(entry));
        entry = next;
      }
    }
    auto hint = names.lower_bound(newPath);
    for (TBoNameMap::node_type& node : moving) {
      TBlockObject* object = node.mapped();
      node.key().replace(0, oldPath.size(), newPath);
      // A path held by an object outside this tree is taken from it.
      const auto placed = names.insert(hint, std::move(node));
      TakeNameEntry(placed, object);
      hint = std::next(placed);
    }
  }
  // Each object in the order of NameUnregisteredSubtree, under its own lock; path is that of
  // the nearest ancestor with a name, as the map keeps it.
  std::string path;
  const auto confirm = [&path](auto& self, TBlockObject* node) -> void {
    const std::size_t outer = path.size();
    if (const wchar_t* base = node->Prefix()) {
      if (!node->IsIDValid()) {
        node->UnRegisterObject();
        node->Names().uniqueName = PlaceholderName(node);
      } else {
        IBBaseContainer* container = node->parent_ ? node->parent_->GetBaseContainer() : nullptr;
        const wchar_t* elemName = container ? container->GetElemName() : nullptr;
        if (elemName && !IsDefaultElemName(elemName)) base = elemName;
        if (node->FoundThroughAncestor()) {
          // Listed, its name is read by look-ups under the map's lock.
          TBAutoLock mapLock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::RegisterObject"));
          AssignUpperName(node->Names().uniqueName, base, node->id_);
          node->ListUnderAncestorLocked();
        } else {
          AssignUpperName(node->Names().uniqueName, base, node->id_);
        }
      }
    } else if (node->HasUniqueName()) {
      node->UnRegisterObject();
    }
    if (node->HasUniqueName()) {
      if (!path.empty()) path += '.';
      path += node->names_->uniqueName;
    }
    if (node->Prefix() && node->IsIDValid() && !node->FoundThroughAncestor()) {
      TBAutoLock mapLock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::RegisterObject"));
      const bool holds = node->HoldsNameEntry();
      if (!holds || node->names_->entry->first != path) {
        if (holds) {
          UniqueNames().erase(node->names_->entry);
          node->names_->holdsEntry = false;
        }
        TakeNameEntry(UniqueNames().try_emplace(path, node).first, node);
      }
    }
    if (node->children_) {
      for (IBlockObject* child : *node->children_) {
        auto* next = static_cast<TBlockObject*>(child);
        TBAutoLock childLock(next, true, QRB_LOCK_SITE("TBlockObject::SetUniqueName"));
        self(self, next);
      }
    }
    path.resize(outer);
  };
  confirm(confirm, this);
  return true;
}

namespace {

// Under the name map's lock: the objects found through their ancestor, by the nearest named
// ancestor whose list holds them, in the order they were listed. A project's unit holds its
// channels' list of a few dozen.
using TListedBelow = std::unordered_map<const TBlockObject*, std::vector<TBlockObject*>>;
TListedBelow& ListedBelow() {
  static auto* lists = new TListedBelow;
  return *lists;
}
// The lists' count, read without the lock by every named object that goes.
std::atomic<std::size_t> g_listsOfListed{0};

}  // namespace

TBlockObject* TBlockObject::FindListedBelow(const TBlockObject* ancestor, std::string_view name) {
  const TListedBelow& lists = ListedBelow();
  const auto list = lists.find(ancestor);
  if (list == lists.end()) return nullptr;
  for (auto at = list->second.rbegin(); at != list->second.rend(); ++at)
    if ((*at)->names_ && (*at)->names_->uniqueName == name) return *at;
  return nullptr;
}

void TBlockObject::ListUnderAncestorLocked() {
  // The walk up reads the ancestors' names as a path is made (UniquePathText).
  TBlockObject* ancestor = nullptr;
  for (IBlockObject* at = parent_; at && !ancestor; at = static_cast<TBlockObject*>(at)->parent_)
    if (static_cast<TBlockObject*>(at)->HasUniqueName()) ancestor = static_cast<TBlockObject*>(at);
  TNames& names = Names();
  if (names.holdsEntry && names.listedIn == ancestor) return;
  UnlistLocked();
  if (!ancestor) return;
  TListedBelow& lists = ListedBelow();
  auto [list, made] = lists.try_emplace(ancestor);
  if (made) g_listsOfListed.store(lists.size(), std::memory_order_relaxed);
  list->second.push_back(this);
  names.listedIn = ancestor;
  names.holdsEntry = true;
}

void TBlockObject::UnlistLocked() {
  if (!names_ || !names_->holdsEntry) return;
  names_->holdsEntry = false;
  TListedBelow& lists = ListedBelow();
  const auto list = lists.find(names_->listedIn);
  if (list == lists.end()) return;
  std::vector<TBlockObject*>& listed = list->second;
  // From the back: the objects of a list mostly go in the reverse order of their coming.
  for (auto at = listed.rbegin(); at != listed.rend(); ++at) {
    if (*at != this) continue;
    listed.erase(std::next(at).base());
    break;
  }
  if (listed.empty()) {
    lists.erase(list);
    g_listsOfListed.store(lists.size(), std::memory_order_relaxed);
  }
}

void TBlockObject::ForgetListedBelow() {
  if (g_listsOfListed.load(std::memory_order_relaxed) == 0) return;
  TBAutoLock lock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::UnRegisterObject"));
  TListedBelow& lists = ListedBelow();
  const auto list = lists.find(this);
  if (list == lists.end()) return;
  for (TBlockObject* listed : list->second) listed->names_->holdsEntry = false;
  lists.erase(list);
  g_listsOfListed.store(lists.size(), std::memory_order_relaxed);
}

bool TBlockObject::UnRegisterObject() {
  if (!HasUniqueName()) return false;
  if (FoundThroughAncestor()) {
    TBAutoLock lock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::UnRegisterObject"));
    const bool listed = names_->holdsEntry;
    UnlistLocked();
    return listed;
  }
  TBAutoLock lock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::UnRegisterObject"));
  // Only the own entry goes: a newer object registered under the same path stays findable.
  if (!HoldsNameEntry()) return false;
  UniqueNames().erase(names_->entry);
  names_->holdsEntry = false;
  return true;
}

bool TBlockObject::UnRegisterAllUniqueNames() {
  if (HasUniqueName()) UnRegisterObject();
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::UnRegisterAllUniqueNames"));
  if (children_)
    for (IBlockObject* child : *children_) child->UnRegisterAllUniqueNames();
  return true;
}

bool TBlockObject::UpdateAllUniqueNames() {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::UpdateAllUniqueNames"));
  if (children_)
    for (IBlockObject* child : *children_) child->SetUniqueName();
  return true;
}

namespace {

// The class names elements of object vectors take as their prefix, one text per name for the
// process: a project's many channels name a handful of classes. Each thread first looks among
// the few it found last.
const wchar_t* InternedClassName(const std::wstring& name) {
  constexpr std::size_t kRecent = 8;
  thread_local const std::wstring* recent[kRecent] = {};
  thread_local std::size_t next = 0;
  for (const std::wstring* known : recent)
    if (known && *known == name) return known->c_str();
  static std::mutex* lock = new std::mutex;
  static auto* names = new std::unordered_set<std::wstring>;
  const std::wstring* interned = nullptr;
  {
    std::lock_guard<std::mutex> guard(*lock);
    interned = &*names->insert(name).first;
  }
  recent[next++ % kRecent] = interned;
  return interned->c_str();
}

}  // namespace

void TBlockObject::SetUniqueNamePrefix(const wchar_t* prefix) {
  if (parent_ && Qrbutil_ns::InterfaceCast<IBOBaseVector>(parent_)) {
    Names().prefix = InternedClassName(GetClassName());
    return;
  }
  if (prefix || names_) Names().prefix = prefix;
  SetID(id_, 0);
}

}  // namespace Bo_ns

#include "QRBData/IDIndex.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "QRBUtil/Sanitizers.h"

namespace Bo_ns {

namespace {

constexpr std::size_t kFirstCapacity = 16;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

#if defined(QRB_ASAN)
// AddressSanitizer sees a look-up in a freed array only when the heap frees it.
constexpr bool kKeepFreedSlots = false;
#else
constexpr bool kKeepFreedSlots = true;
#endif

// Tables of 64 KB and more are kept when freed and handed to the next index of the same size:
// the heap gave them back to the system, and the next large load faulted in every page of its
// index afresh, the most of its time. A few of each size, 64 MB at most in all.
constexpr unsigned kFirstKeptLog = 16;
constexpr unsigned kLogs = 40;
constexpr std::size_t kKeptPerSize = 4;
constexpr std::size_t kMaxKeptBytes = std::size_t{64} << 20;

unsigned Log2(std::size_t bytes) { return static_cast<unsigned>(__builtin_ctzll(bytes)); }

struct TableStore {
  std::mutex mutex;
  std::vector<void*> kept[kLogs];
  std::size_t keptBytes = 0;
};

// Never destroyed: indexes of static objects are freed at the end of the process.
TableStore& TheTableStore() {
  static TableStore* store = new TableStore;
  return *store;
}

void* TakeKept(std::size_t bytes) {
  const unsigned log = Log2(bytes);
  if (!kKeepFreedSlots || log < kFirstKeptLog || log >= kLogs) return nullptr;
  TableStore& store = TheTableStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  if (store.kept[log].empty()) return nullptr;
  void* memory = store.kept[log].back();
  store.kept[log].pop_back();
  store.keptBytes -= bytes;
  return memory;
}

bool Keep(void* memory, std::size_t bytes) {
  const unsigned log = Log2(bytes);
  if (!kKeepFreedSlots || log < kFirstKeptLog || log >= kLogs) return false;
  TableStore& store = TheTableStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  if (store.kept[log].size() >= kKeptPerSize || store.keptBytes + bytes > kMaxKeptBytes)
    return false;
  store.kept[log].push_back(memory);
  store.keptBytes += bytes;
  return true;
}

std::size_t RoundUpPow2(std::size_t n) {
  std::size_t p = 1;
  while (p < n) p *= 2;
  return p;
}

// The array by ID stays while it is at most this many times the entries (plus a small start).
constexpr std::uint64_t kDenseFactor = 4;
constexpr std::uint64_t kDenseSlack = 64;
// Two slots take the heap's smallest block, as one does: most vectors of a model hold an element
// or two (a channel's one range), and their arrays grow by doubling from there.
constexpr std::uint64_t kFirstSpan = 2;
constexpr std::uint64_t kMaxDenseSpan = std::uint64_t{1} << 31;
// Up to this many spread entries lie in ID order in an array of their own size (doubling from
// kFirstSmall): the table, at most half full, took twice the room.
constexpr std::uint32_t kSmallMax = 32;
constexpr std::uint32_t kFirstSmall = 4;

}  // namespace

void* TBoIDIndex::AllocateTable(std::size_t bytes, bool zeroed) {
  void* memory = TakeKept(bytes);
  if (!memory) memory = ::operator new(bytes);
  // All bits zero is a free slot (ID 0, no element).
  if (zeroed) std::memset(memory, 0, bytes);
  return memory;
}

void TBoIDIndex::FreeTable(void* table, std::size_t bytes) noexcept {
  if (!table) return;
  if (!Keep(table, bytes)) ::operator delete(table);
}

TBoIDIndex::~TBoIDIndex() { clear(); }

std::size_t TBoIDIndex::Locate(std::uint32_t id) const {
  if (id == 0 || count_ == 0 || !slots_) return kNone;
  if (small_) {
    for (std::uint32_t i = 0; i < count_ && slots_[i].id <= id; ++i)
      if (slots_[i].id == id) return i;
    return kNone;
  }
  for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
    if (slots_[i].id == id) return i;
    if (slots_[i].id == 0) return kNone;
  }
}

void TBoIDIndex::SetOutsideWindow(std::uint32_t id, IBlockObject* element) {
  if (id == 0) return;
  // A null element would be no entry in the array but one in the table.
  if (!slots_ && element && SetDense(id, element)) {
    if (id == lowestFree_) AdvanceLowestFree();
    return;
  }
  if (dense_) MoveDenseToHashed();
  SetHashed(id, element);
  if (id == lowestFree_) AdvanceLowestFree();
}

bool TBoIDIndex::SetDense(std::uint32_t id, IBlockObject* element) {
  if (dense_) {
    const std::uint32_t offset = id - base_;
    if (id >= base_ && offset < span_) {
      if (!dense_[offset]) ++count_;
      dense_[offset] = element;
      return true;
    }
  }
  // The most slots the array may have for one more entry.
  const std::uint64_t limit = kDenseFactor * (std::uint64_t{count_} + 1) + kDenseSlack;
  std::uint64_t low = id, high = std::uint64_t{id} + 1;
  if (dense_) {
    low = std::min<std::uint64_t>(base_, id);
    high = std::max<std::uint64_t>(std::uint64_t{base_} + span_, high);
  }
  const std::uint64_t needed = high - low;
  if (needed > limit || needed > kMaxDenseSpan) return false;
  // Twice the old span (the first span at the start) while that stays dense enough, so that a
  // vector filled in ID order copies its array a logarithmic number of times.
  std::uint64_t span = RoundUpPow2(static_cast<std::size_t>(needed));
  const std::uint64_t grown = dense_ ? std::uint64_t{span_} * 2 : kFirstSpan;
  if (grown > span && grown <= limit && grown <= kMaxDenseSpan) span = grown;
  // The window grows on the side where id lies, and stays within the 32-bit IDs; either way it
  // holds [low, high), as span is at least high - low.
  constexpr std::uint64_t kIDs = std::uint64_t{1} << 32;
  std::uint64_t base = low;
  if (dense_ && id < base_) base = high > span ? high - span : 0;
  if (base + span > kIDs) base = kIDs - span;
  auto** fresh =
      static_cast<IBlockObject**>(AllocateTable(span * sizeof(IBlockObject*), dense_ == nullptr));
  if (dense_) {
    // The old window moves as a whole; only the slots around it are cleared.
    const std::size_t at = static_cast<std::size_t>(std::uint64_t{base_} - base);
    const std::size_t after = static_cast<std::size_t>(span) - at - span_;
    std::memset(fresh, 0, at * sizeof(IBlockObject*));
    std::memcpy(fresh + at, dense_, std::size_t{span_} * sizeof(IBlockObject*));
    std::memset(fresh + at + span_, 0, after * sizeof(IBlockObject*));
    FreeTable(dense_, std::size_t{span_} * sizeof(IBlockObject*));
  }
  dense_ = fresh;
  base_ = static_cast<std::uint32_t>(base);
  span_ = static_cast<std::uint32_t>(span);
  if (!dense_[id - base_]) ++count_;
  dense_[id - base_] = element;
  return true;
}

void TBoIDIndex::MoveDenseToHashed() {
  IBlockObject** dense = dense_;
  const std::uint32_t base = base_, span = span_;
  dense_ = nullptr;
  base_ = span_ = 0;
  count_ = 0;
  for (std::uint32_t k = 0; k < span; ++k)
    if (dense[k]) SetHashed(base + k, dense[k]);
  FreeTable(dense, std::size_t{span} * sizeof(IBlockObject*));
}

void TBoIDIndex::SetHashed(std::uint32_t id, IBlockObject* element) {
  if (!slots_ || small_) {
    if (count_ < kSmallMax || (small_ && Locate(id) != kNone)) {
      SetSmall(id, element);
      return;
    }
    if (small_) MoveSmallToHashed();
  }
  InsertHashed(id, element);
}

void TBoIDIndex::SetSmall(std::uint32_t id, IBlockObject* element) {
  std::uint32_t at = count_;
  while (at > 0 && slots_[at - 1].id > id) --at;
  if (at > 0 && slots_[at - 1].id == id) {
    slots_[at - 1].element = element;
    return;
  }
  const std::uint32_t capacity = slots_ ? mask_ + 1 : 0;
  if (count_ == capacity) {
    const std::uint32_t grown = capacity == 0 ? kFirstSmall : capacity * 2;
    auto* fresh = static_cast<Slot*>(AllocateTable(std::size_t{grown} * sizeof(Slot), false));
    if (slots_) {
      std::memcpy(static_cast<void*>(fresh), slots_, std::size_t{count_} * sizeof(Slot));
      FreeTable(slots_, std::size_t{capacity} * sizeof(Slot));
    }
    slots_ = fresh;
    mask_ = grown - 1;
    small_ = true;
  }
  std::memmove(static_cast<void*>(slots_ + at + 1), slots_ + at,
               std::size_t{count_ - at} * sizeof(Slot));
  slots_[at].id = id;
  slots_[at].element = element;
  ++count_;
}

void TBoIDIndex::MoveSmallToHashed() {
  Slot* old = slots_;
  const std::uint32_t count = count_;
  const std::size_t capacity = std::size_t{mask_} + 1;
  slots_ = nullptr;
  mask_ = 0;
  count_ = 0;
  small_ = false;
  for (std::uint32_t k = 0; k < count; ++k) InsertHashed(old[k].id, old[k].element);
  FreeTable(old, capacity * sizeof(Slot));
}

void TBoIDIndex::RemoveSmallAt(std::size_t at) {
  std::memmove(static_cast<void*>(slots_ + at), slots_ + at + 1,
               (std::size_t{count_} - at - 1) * sizeof(Slot));
  --count_;
}

void TBoIDIndex::InsertHashed(std::uint32_t id, IBlockObject* element) {
  // At most half full, so that a probe rarely passes more than a slot or two.
  if (!slots_ || (std::uint64_t{count_} + 1) * 2 > std::uint64_t{mask_} + 1) Grow();
  std::size_t i = Home(id);
  for (; slots_[i].id != 0; i = (i + 1) & mask_) {
    if (slots_[i].id == id) {
      slots_[i].element = element;
      return;
    }
  }
  slots_[i].id = id;
  slots_[i].element = element;
  ++count_;
}

bool TBoIDIndex::Erase(std::uint32_t id) {
  if (dense_) {
    IBlockObject** slot = DenseSlot(id);
    if (!slot || !*slot) return false;
    *slot = nullptr;
    --count_;
    Freed(id);
    return true;
  }
  const std::size_t at = Locate(id);
  if (at == kNone) return false;
  small_ ? RemoveSmallAt(at) : RemoveAt(at);
  Freed(id);
  return true;
}

bool TBoIDIndex::EraseIf(std::uint32_t id, const IBlockObject* element) {
  if (dense_) {
    IBlockObject** slot = DenseSlot(id);
    if (!slot || !*slot || *slot != element) return false;
    *slot = nullptr;
    --count_;
    Freed(id);
    return true;
  }
  const std::size_t at = Locate(id);
  if (at == kNone || slots_[at].element != element) return false;
  small_ ? RemoveSmallAt(at) : RemoveAt(at);
  Freed(id);
  return true;
}

void TBoIDIndex::clear() {
  FreeTable(dense_, std::size_t{span_} * sizeof(IBlockObject*));
  dense_ = nullptr;
  base_ = span_ = 0;
  if (slots_) FreeTable(slots_, (std::size_t{mask_} + 1) * sizeof(Slot));
  slots_ = nullptr;
  mask_ = 0;
  count_ = 0;
  small_ = false;
  if (lowestFree_ != 0) lowestFree_ = 1;
}

// Backward-shift deletion: no tombstones, so look-ups stay short over any run of changes.
void TBoIDIndex::RemoveAt(std::size_t hole) {
  for (std::size_t j = (hole + 1) & mask_; slots_[j].id != 0; j = (j + 1) & mask_) {
    const std::size_t home = Home(slots_[j].id);
    // The entry at j may fill the hole unless its home lies cyclically in (hole, j].
    const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (!stays) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot();
  --count_;
}

void TBoIDIndex::Grow() {
  const std::size_t capacity = slots_ ? (std::size_t{mask_} + 1) * 2 : kFirstCapacity;
  if (capacity - 1 > UINT32_MAX) throw std::bad_alloc();
  Slot* old = slots_;
  const std::size_t oldCapacity = old ? std::size_t{mask_} + 1 : 0;
  slots_ = static_cast<Slot*>(AllocateTable(capacity * sizeof(Slot), true));
  mask_ = static_cast<std::uint32_t>(capacity - 1);
  for (std::size_t k = 0; k < oldCapacity; ++k) {
    if (old[k].id == 0) continue;
    std::size_t i = Home(old[k].id);
    while (slots_[i].id != 0) i = (i + 1) & mask_;
    slots_[i] = old[k];
  }
  if (old) FreeTable(old, oldCapacity * sizeof(Slot));
}

}  // namespace Bo_ns

#include "QRBData/IDIndex.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace Bo_ns {

namespace {

constexpr std::size_t kFirstCapacity = 16;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer sees a look-up in a freed array only when the heap frees it.
constexpr bool kKeepFreedSlots = false;
#else
constexpr bool kKeepFreedSlots = true;
#endif

// Arrays of 4,096 slots (64 KB) and more are kept when freed and handed to the next index of the
// same capacity: the heap gave them back to the system, and the next large load faulted in every
// page of its index afresh, the most of its time. A few of each size, 64 MB at most in all.
constexpr unsigned kFirstKeptLog = 12;
constexpr unsigned kLogs = 33;
constexpr std::size_t kKeptPerSize = 4;
constexpr std::size_t kMaxKeptBytes = std::size_t{64} << 20;

unsigned Log2(std::size_t capacity) { return static_cast<unsigned>(__builtin_ctzll(capacity)); }

struct SlotStore {
  std::mutex mutex;
  std::vector<void*> kept[kLogs];
  std::size_t keptBytes = 0;
};

// Never destroyed: indexes of static objects are freed at the end of the process.
SlotStore& TheSlotStore() {
  static SlotStore* store = new SlotStore;
  return *store;
}

void* TakeKept(std::size_t capacity, std::size_t bytesPerSlot) {
  const unsigned log = Log2(capacity);
  if (!kKeepFreedSlots || log < kFirstKeptLog || log >= kLogs) return nullptr;
  SlotStore& store = TheSlotStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  if (store.kept[log].empty()) return nullptr;
  void* memory = store.kept[log].back();
  store.kept[log].pop_back();
  store.keptBytes -= capacity * bytesPerSlot;
  return memory;
}

bool Keep(void* memory, std::size_t capacity, std::size_t bytes) {
  const unsigned log = Log2(capacity);
  if (!kKeepFreedSlots || log < kFirstKeptLog || log >= kLogs) return false;
  SlotStore& store = TheSlotStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  if (store.kept[log].size() >= kKeptPerSize || store.keptBytes + bytes > kMaxKeptBytes)
    return false;
  store.kept[log].push_back(memory);
  store.keptBytes += bytes;
  return true;
}

}  // namespace

TBoIDIndex::Slot* TBoIDIndex::AllocateSlots(std::size_t capacity) {
  const std::size_t bytes = capacity * sizeof(Slot);
  void* memory = TakeKept(capacity, sizeof(Slot));
  if (!memory) memory = ::operator new(bytes);
  // All bits zero is a free slot (ID 0, no element).
  std::memset(memory, 0, bytes);
  return static_cast<Slot*>(memory);
}

void TBoIDIndex::FreeSlots(Slot* slots, std::size_t capacity) noexcept {
  if (!slots) return;
  const std::size_t bytes = capacity * sizeof(Slot);
  if (!Keep(slots, capacity, bytes)) ::operator delete(slots);
}

TBoIDIndex::~TBoIDIndex() { FreeSlots(slots_, mask_ + 1); }

std::size_t TBoIDIndex::Locate(std::uint32_t id) const {
  if (id == 0 || count_ == 0) return kNone;
  for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
    if (slots_[i].id == id) return i;
    if (slots_[i].id == 0) return kNone;
  }
}

void TBoIDIndex::Set(std::uint32_t id, IBlockObject* element) {
  if (id == 0) return;
  // At most half full, so that a probe rarely passes more than a slot or two.
  if (!slots_ || (count_ + 1) * 2 > mask_ + 1) Grow();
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
  const std::size_t at = Locate(id);
  if (at == kNone) return false;
  RemoveAt(at);
  return true;
}

bool TBoIDIndex::EraseIf(std::uint32_t id, const IBlockObject* element) {
  const std::size_t at = Locate(id);
  if (at == kNone || slots_[at].element != element) return false;
  RemoveAt(at);
  return true;
}

void TBoIDIndex::clear() {
  FreeSlots(slots_, mask_ + 1);
  slots_ = nullptr;
  mask_ = 0;
  count_ = 0;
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
  const std::size_t capacity = slots_ ? (mask_ + 1) * 2 : kFirstCapacity;
  Slot* old = slots_;
  const std::size_t oldCapacity = old ? mask_ + 1 : 0;
  slots_ = AllocateSlots(capacity);
  mask_ = capacity - 1;
  for (std::size_t k = 0; k < oldCapacity; ++k) {
    if (old[k].id == 0) continue;
    std::size_t i = Home(old[k].id);
    while (slots_[i].id != 0) i = (i + 1) & mask_;
    slots_[i] = old[k];
  }
  FreeSlots(old, oldCapacity);
}

}  // namespace Bo_ns

#pragma once
// The ID index of an object vector: element ID to element. While the IDs lie close together (a
// vector's IDs as a rule) it is an array by ID, 8 bytes an ID and one load a look-up; once they
// spread, a short array of entries in ID order while they are few (a unit's channels, a fitted
// part's conditions), then one flat open-addressed table. A load inserts one entry per element;
// a node-based map paid an allocation for each of them and a cache miss on every look-up.
#include <cstddef>
#include <cstdint>

namespace Bo_ns {

class IBlockObject;

class TBoIDIndex {
 public:
  TBoIDIndex() = default;
  ~TBoIDIndex();
  TBoIDIndex(const TBoIDIndex&) = delete;
  TBoIDIndex& operator=(const TBoIDIndex&) = delete;

  // The element under id, null when there is none.
  IBlockObject* Find(std::uint32_t id) const {
    if (id == 0 || count_ == 0) return nullptr;
    if (dense_) {
      const std::uint32_t offset = id - base_;
      return id >= base_ && offset < span_ ? dense_[offset] : nullptr;
    }
    if (small_) return FindSmall(id);
    for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
      if (slots_[i].id == id) return slots_[i].element;
      if (slots_[i].id == 0) return nullptr;
    }
  }
  // Enters or replaces the element under id; ID 0 is never indexed.
  void Set(std::uint32_t id, IBlockObject* element) {
    // Within the array's window (a vector filled in ID order, once the array has grown) the
    // entry is one store.
    const std::uint32_t offset = id - base_;
    if (dense_ && element && id != 0 && id >= base_ && offset < span_) [[likely]] {
      if (!dense_[offset]) ++count_;
      dense_[offset] = element;
      if (id == lowestFree_) [[unlikely]]
        AdvanceLowestFree();
      return;
    }
    SetOutsideWindow(id, element);
  }
  // The lowest ID from 1 under which no element is entered. Kept from the first question on
  // as entries come and go, so that a vector numbering each new element the lowest free ID
  // does not walk its every element for it.
  std::uint32_t LowestFreeID() {
    if (lowestFree_ == 0) {
      lowestFree_ = 1;
      AdvanceLowestFree();
    }
    return lowestFree_;
  }
  // Removes the entry under id; false when there was none.
  bool Erase(std::uint32_t id);
  // Removes the entry under id only when it is that element.
  bool EraseIf(std::uint32_t id, const IBlockObject* element);
  std::size_t size() const { return count_; }
  void clear();
  // Calls visit(id, element) for every entry: in ascending ID order while the index is an
  // array or holds few entries, in table order once hashed. The index must not change
  // meanwhile.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    if (dense_) {
      for (std::uint32_t k = 0; k < span_; ++k)
        if (dense_[k]) visit(base_ + k, dense_[k]);
      return;
    }
    if (!slots_) return;
    if (small_) {
      for (std::uint32_t i = 0; i < count_; ++i) visit(slots_[i].id, slots_[i].element);
      return;
    }
    for (std::size_t i = 0; i <= mask_; ++i)
      if (slots_[i].id != 0) visit(slots_[i].id, slots_[i].element);
  }

 private:
  struct Slot {
    std::uint32_t id = 0;  // 0 marks a free slot
    IBlockObject* element = nullptr;
  };

  // Runs of 64 consecutive IDs keep their order in one stretch of slots, so that filling or
  // walking a vector in ID order stays in the cache; the runs themselves are scattered, so that
  // patterned IDs do not pile up on one home.
  std::size_t Home(std::uint32_t id) const {
    const std::uint64_t run = (std::uint64_t{id >> 6} * 0x9E3779B97F4A7C15ull) >> 32;
    return static_cast<std::size_t>((run << 6) | (id & 63u)) & mask_;
  }
  std::size_t Locate(std::uint32_t id) const;
  IBlockObject* FindSmall(std::uint32_t id) const {
    for (std::uint32_t i = 0; i < count_ && slots_[i].id <= id; ++i)
      if (slots_[i].id == id) return slots_[i].element;
    return nullptr;
  }
  void SetSmall(std::uint32_t id, IBlockObject* element);
  void MoveSmallToHashed();
  void InsertHashed(std::uint32_t id, IBlockObject* element);
  void RemoveSmallAt(std::size_t at);
  void SetOutsideWindow(std::uint32_t id, IBlockObject* element);
  void RemoveAt(std::size_t hole);
  void Grow();
  void AdvanceLowestFree() {
    while (Find(lowestFree_)) ++lowestFree_;
  }
  void Freed(std::uint32_t id) {
    if (id < lowestFree_) lowestFree_ = id;
  }
  void SetHashed(std::uint32_t id, IBlockObject* element);
  // False when id lies too far from the others for the array; the caller then hashes.
  bool SetDense(std::uint32_t id, IBlockObject* element);
  void MoveDenseToHashed();
  // The array's slot of id, null outside the window (or for ID 0).
  IBlockObject** DenseSlot(std::uint32_t id) const {
    const std::uint32_t offset = id - base_;
    return id != 0 && id >= base_ && offset < span_ ? &dense_[offset] : nullptr;
  }

  // Large arrays come from a process-wide store of freed ones (IDIndex.cpp); bytes is a power
  // of two. Zeroed: every slot free, else the caller fills all of them.
  static void* AllocateTable(std::size_t bytes, bool zeroed);
  static void FreeTable(void* table, std::size_t bytes) noexcept;

  // The array by ID: dense_[id - base_] for IDs in [base_, base_ + span_), null for none.
  IBlockObject** dense_ = nullptr;
  std::uint32_t base_ = 0;
  std::uint32_t span_ = 0;
  // The hashed table, once the IDs spread (dense_ is null then). 32 bits each: the index is a
  // member of every vector, and no table holds more entries than there are 32-bit IDs.
  Slot* slots_ = nullptr;
  std::uint32_t mask_ = 0;
  std::uint32_t count_ = 0;
  // 0 while nobody asked for it.
  std::uint32_t lowestFree_ = 0;
  // slots_ holds count_ entries in ascending ID order, mask_ + 1 of them room.
  bool small_ = false;
};

}  // namespace Bo_ns

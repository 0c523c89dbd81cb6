#include "QRBData/IDIndex.h"

namespace Bo_ns {

namespace {
constexpr std::size_t kFirstCapacity = 16;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}  // namespace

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
  slots_.reset();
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
  std::unique_ptr<Slot[]> old = std::move(slots_);
  const std::size_t oldCapacity = old ? mask_ + 1 : 0;
  slots_ = std::make_unique<Slot[]>(capacity);
  mask_ = capacity - 1;
  for (std::size_t k = 0; k < oldCapacity; ++k) {
    if (old[k].id == 0) continue;
    std::size_t i = Home(old[k].id);
    while (slots_[i].id != 0) i = (i + 1) & mask_;
    slots_[i] = old[k];
  }
}

}  // namespace Bo_ns

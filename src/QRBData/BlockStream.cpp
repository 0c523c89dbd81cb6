#include "QRBData/BlockStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Platform/HugePages.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"

namespace Bo_ns {

namespace {

// A buffer of megabytes is asked for in whole huge pages, so that filling it costs a fault per
// 2 MB rather than per 4 KB; the capacity stays the policy's.
std::size_t AllocationSize(std::uint32_t capacity) {
  return Platform::HugePageAllocationSize(capacity);
}

}  // namespace

// ---- TQRBMemoryStream ----

TQRBMemoryStream::TQRBMemoryStream(std::uint32_t capacityStep, IQRBMemoryStreamCB* owner)
    : step_(capacityStep ? capacityStep : 1), owner_(owner) {}

TQRBMemoryStream::~TQRBMemoryStream() { std::free(memory_); }

void TQRBMemoryStream::Realloc(std::uint32_t& newCapacity) {
  if (newCapacity > 0 && newCapacity != static_cast<std::uint32_t>(size_))
    newCapacity = (newCapacity + (step_ - 1)) & ~(step_ - 1);
  if (newCapacity == capacity_) return;
  if (newCapacity == 0) {
    std::free(memory_);
    memory_ = nullptr;
    return;
  }
  if (capacity_ == 0 || !memory_) {
    auto* block = static_cast<std::uint8_t*>(std::malloc(AllocationSize(newCapacity)));
    if (!block) throw Platform::StreamError("SMemoryStreamError");
    Platform::AdviseHugePages(block, AllocationSize(newCapacity));
    memory_ = block;
    return;
  }
  auto* block = static_cast<std::uint8_t*>(std::realloc(memory_, AllocationSize(newCapacity)));
  if (!block) throw Platform::StreamError("SMemoryStreamError");
  if (newCapacity > capacity_) Platform::AdviseHugePages(block, AllocationSize(newCapacity));
  memory_ = block;
  if (owner_) owner_->CapacityChanged(newCapacity, capacity_);
}

void TQRBMemoryStream::SetCapacity(std::uint32_t newCapacity) {
  Realloc(newCapacity);
  capacity_ = newCapacity;
}

std::int64_t TQRBMemoryStream::Seek(std::int64_t offset, Platform::SeekOrigin origin) {
  std::int64_t base = origin == Platform::SeekOrigin::Begin     ? 0
                      : origin == Platform::SeekOrigin::Current ? position_
                                                                : size_;
  position_ = std::max<std::int64_t>(0, base + offset);
  return position_;
}

std::size_t TQRBMemoryStream::Read(void* buffer, std::size_t count) {
  if (position_ >= size_ || count == 0) return 0;
  const auto n = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(count), size_ - position_));
  std::memcpy(buffer, memory_ + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

std::size_t TQRBMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  const std::int64_t end = position_ + static_cast<std::int64_t>(count);
  if (end > 0xFFFFFFFFll) throw Platform::StreamError("SMemoryStreamError");
  if (end > size_) {
    if (end > capacity_) SetCapacity(static_cast<std::uint32_t>(end));
    // A write after a seek beyond the end leaves zeros in the gap.
    if (position_ > size_)
      std::memset(memory_ + size_, 0, static_cast<std::size_t>(position_ - size_));
    size_ = end;
  }
  std::memcpy(memory_ + position_, buffer, count);
  position_ = end;
  return count;
}

void TQRBMemoryStream::SetSize(std::int64_t newSize) {
  if (newSize < 0 || newSize > 0xFFFFFFFFll) throw Platform::StreamError("SMemoryStreamError");
  const std::int64_t oldPosition = position_;
  const std::int64_t oldSize = size_;
  SetCapacity(static_cast<std::uint32_t>(newSize));
  if (newSize > oldSize)
    std::memset(memory_ + oldSize, 0, static_cast<std::size_t>(newSize - oldSize));
  size_ = newSize;
  if (oldPosition > newSize) position_ = newSize;
}

void TQRBMemoryStream::Clear() {
  SetCapacity(0);
  size_ = 0;
  position_ = 0;
}

// ---- TBlockStream ----

namespace {

IQRBClass* CreateBlockStream(IBlockObject* parent, TQRBClassInfo*&) {
  return new TBlockStream(parent, 0, 0);
}

std::uint16_t WithParentOptions(IBlockObject* parent, std::uint16_t options) {
  return parent ? static_cast<std::uint16_t>(options | parent->GetOptions()) : options;
}

}  // namespace

TBlockStream::TBlockStream(IBlockObject* parent, std::uint32_t id, std::uint16_t options)
    : IQRBClass(&ClassID_TBlockStream),
      TBlockObject(parent, id, false, WithParentOptions(parent, options)) {
  // Marked as a large block, so that a blob is not limited by the ordinary block-size field.
  SetFlag8();
  stream_ = new TQRBMemoryStream(256, dynamic_cast<IQRBMemoryStreamCB*>(parent));
}

TBlockStream::~TBlockStream() { delete stream_; }

void TBlockStream::DoIOObject(TBlockFilter* filter) {
  if (filter->GetDirection() == BF_DIR_WRITE) stream_->SetPosition(0);
  else if (filter->GetDirection() == BF_DIR_READ) stream_->Clear();
  filter->DoIOStream(L"*Stream", stream_);
}

void TBlockStream::ClearWithoutNotify() { stream_->Clear(); }

bool TBlockStream::Assign(IQRBClass* other) {
  auto* source = dynamic_cast<TBlockStream*>(other);
  if (!source) return false;
  if (source == this) return true;
  TQRBMemoryStream* from = source->GetStream();
  from->SetPosition(0);
  stream_->SetPosition(0);
  stream_->SetSize(from->Size());
  stream_->CopyFrom(*from, from->Size());
  return true;
}

IQRBClass* TBlockStream::Clone() {
  TQRBClassInfo* info = new TQRBClassInfo(*GetClassInfo());
  IQRBClass* copy = GetQRBClassBroker()->Create(info->GetClassID(), nullptr, info, false);
  delete info;
  if (copy) copy->Assign(this);
  return copy;
}

void RegisterBlockStreamClass(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TBlockStream))
    broker.Register(&ClassID_TBlockStream, &CreateBlockStream, "Bo_ns::TBlockStream");
}

}  // namespace Bo_ns

#pragma once
// A block object whose value is a run of raw bytes, saved and read with the object tree, and
// the growable memory stream that holds them.
#include <cstdint>

#include "Platform/Streams.h"
#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IQRBMemoryStreamCB {
 public:
  virtual void CapacityChanged(std::uint32_t newCapacity, std::uint32_t oldCapacity) = 0;

 protected:
  ~IQRBMemoryStreamCB() = default;
};

// An in-memory byte stream whose buffer grows in multiples of a capacity step (a power of two)
// and that tells an owner about every reallocation of an existing buffer.
class TQRBMemoryStream : public Platform::Stream {
 public:
  explicit TQRBMemoryStream(std::uint32_t capacityStep = 8192, IQRBMemoryStreamCB* owner = nullptr);
  ~TQRBMemoryStream() override;
  TQRBMemoryStream(const TQRBMemoryStream&) = delete;
  TQRBMemoryStream& operator=(const TQRBMemoryStream&) = delete;

  std::int64_t Size() const override { return size_; }
  std::int64_t Position() const override { return position_; }
  std::int64_t Seek(std::int64_t offset, Platform::SeekOrigin origin) override;
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  void SetSize(std::int64_t newSize) override;

  // Size 0, buffer freed.
  void Clear();
  std::uint32_t Capacity() const { return capacity_; }
  std::uint8_t* Memory() { return memory_; }
  const std::uint8_t* Memory() const { return memory_; }

 protected:
  // Brings the buffer to the policy's capacity for the request; throws Platform::StreamError
  // ("SMemoryStreamError") when memory runs out.
  virtual void Realloc(std::uint32_t& newCapacity);

 private:
  void SetCapacity(std::uint32_t newCapacity);

  std::uint8_t* memory_ = nullptr;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t step_;
  IQRBMemoryStreamCB* owner_;
};

class TBlockStream : public IQRBClass, public TBlockObject {
 public:
  explicit TBlockStream(IBlockObject* parent, std::uint32_t id = 0, std::uint16_t options = 0);
  ~TBlockStream() override;
  TBlockStream(const TBlockStream&) = delete;
  TBlockStream& operator=(const TBlockStream&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TBlockStream"; }
  bool Assign(IQRBClass* other) override;
  IQRBClass* Clone() override;
  void DoIOObject(TBlockFilter* filter) override;
  void ClearWithoutNotify() override;

  // Callers read and write the bytes through it directly.
  TQRBMemoryStream* GetStream() { return stream_; }

 private:
  TQRBMemoryStream* stream_;
};

// Registers the class with the broker under its class ID (once).
void RegisterBlockStreamClass(TQRBClassBroker& broker);

}  // namespace Bo_ns

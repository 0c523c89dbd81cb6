#pragma once
// A stream whose bytes are not a memory stream as far as a reader can tell: readers that take a
// memory stream's bytes in place read this one in pieces, as they read a file.
#include <cstdint>
#include <utility>

#include "Platform/Streams.h"

namespace QrbTest {

class TPieceStream final : public Platform::Stream {
 public:
  explicit TPieceStream(Platform::MemoryStream inner) : inner_(std::move(inner)) {}
  std::int64_t Size() const override { return inner_.Size(); }
  std::int64_t Position() const override { return inner_.Position(); }
  std::int64_t Seek(std::int64_t offset, Platform::SeekOrigin origin) override {
    return inner_.Seek(offset, origin);
  }
  std::size_t Read(void* buffer, std::size_t count) override { return inner_.Read(buffer, count); }
  std::size_t Write(const void* buffer, std::size_t count) override {
    return inner_.Write(buffer, count);
  }
  void SetSize(std::int64_t size) override { inner_.SetSize(size); }

 private:
  Platform::MemoryStream inner_;
};

}  // namespace QrbTest

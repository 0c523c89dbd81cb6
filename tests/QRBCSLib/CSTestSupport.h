/*
 * Shared by the record tests of this folder. A test chains calls on Payload to lay out the bytes,
 * then hands them to a record's FromPayload or, through SetPayload, to a message. WriteBlock and
 * ReadBlock must agree on the format, the block name and the mode without a file header, or the
 * bytes of one cannot be read by the other.
 */
#pragma once
// Payloads built byte by byte, messages made from them, and the trip of a record through a
// binary block format and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BlockFilter.h"
#include "support/BlockFormats.h"

namespace CsTest {

// Numbers go in with their high byte first: U32(0x51524239) appends 51 52 42 39. The appending
// calls return the object itself so that they can be chained.
class Payload {
 public:
  Payload& U32(std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    return *this;
  }
  Payload& U16(std::uint16_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Payload& U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  // Appends exactly width bytes: "Desk" in 10 gives four letters and six zeros, and a longer text
  // is cut without a closing zero.
  Payload& Text(const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      bytes_.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    return *this;
  }
  // The bytes must not be this object's own, since a vector cannot insert a range of itself.
  Payload& Raw(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // The first n bytes only.
  Payload Cut(std::size_t n) const {
    Payload cut;
    // Asking for more than there is gives a full copy.
    cut.bytes_.assign(bytes_.begin(), bytes_.begin() + std::min(n, bytes_.size()));
    return cut;
  }
  // Refers into the object: at the end of a chain on a temporary, copy the result into a vector,
  // do not keep a reference.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Puts the bytes into the message's data stream, as the client does with what it received.
inline void SetPayload(Qrbcslib_ns::TUDPMsgV6& message, const std::vector<std::uint8_t>& bytes) {
  Bo_ns::TQRBMemoryStream* stream = message.GetDataStream();
  // Drops an earlier payload, whose tail would otherwise remain behind a shorter one.
  stream->SetSize(0);
  stream->Seek(0, Platform::SeekOrigin::Begin);
  if (!bytes.empty()) stream->Write(bytes.data(), bytes.size());
}

// BCDeviceTest indexes this array with a fixed bound of 2, so a format added here needs a change
// there.
inline constexpr QrbTest::BlockFormat kBinaryFormats[] = {QrbTest::BlockFormat::Binary,
                                                          QrbTest::BlockFormat::Binary32};

// A failed write is recorded in the running test, and the bytes written so far are still returned.
inline std::vector<std::uint8_t> WriteBlock(QrbTest::BlockFormat format, Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream;
  auto filter = QrbTest::MakeBlockFilter(format, &stream, Bo_ns::BF_MODE_NO_FILE_HEADER);
  EXPECT_LT(filter->Write(L"BO", object), Bo_ns::BF_FIRST_ERROR);
  return stream.Bytes();
}

// Hands the filter's result to the caller, where a value below BF_FIRST_ERROR means success.
inline std::int16_t ReadBlock(QrbTest::BlockFormat format, const std::vector<std::uint8_t>& bytes,
                              Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  auto filter = QrbTest::MakeBlockFilter(format, &stream, Bo_ns::BF_MODE_NO_FILE_HEADER);
  return filter->Read(L"BO", object);
}

}  // namespace CsTest

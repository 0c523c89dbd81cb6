#pragma once
// The five block formats side by side, for tests and fuzz targets that stream one object in
// each (link QRBJson for the JSON filter).
//
//   for (QrbTest::BlockFormat format : QrbTest::kBlockFormats)
//     QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"QX9", &object);
#include <cstdint>
#include <memory>

#include "JSON/QRB/JSONFilter.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/XMLFilter.h"

namespace QrbTest {

enum class BlockFormat { Binary, Binary32, BigBinary, XML, JSON };

inline constexpr BlockFormat kBlockFormats[] = {BlockFormat::Binary, BlockFormat::Binary32,
                                                BlockFormat::BigBinary, BlockFormat::XML,
                                                BlockFormat::JSON};

inline std::unique_ptr<Bo_ns::TBlockFilter> MakeBlockFilter(BlockFormat format,
                                                            Platform::Stream* stream,
                                                            std::uint32_t flags) {
  switch (format) {
    case BlockFormat::Binary: return std::make_unique<Bo_ns::TBinaryFilter>(stream, flags, nullptr);
    case BlockFormat::Binary32:
      return std::make_unique<Bo_ns::TBinaryFilter32>(stream, flags, nullptr);
    case BlockFormat::BigBinary:
      return std::make_unique<Bo_ns::TBigBinaryFilter>(stream, flags, nullptr);
    case BlockFormat::XML: return std::make_unique<Bo_ns::TXMLFilter>(stream, flags, nullptr);
    case BlockFormat::JSON: return std::make_unique<Bo_ns::TJSONFilter>(stream, flags, nullptr);
  }
  return nullptr;
}

// The block ID that an object of ID id has after a round trip through the format: the 8-bit
// binary format keeps the low byte, the JSON form no ID.
inline std::uint32_t StoredBlockID(BlockFormat format, std::uint32_t id) {
  if (format == BlockFormat::Binary) return id & 0xFFu;
  if (format == BlockFormat::JSON) return 0;
  return format == BlockFormat::BigBinary ? id & 0xFFFFu : id;
}

// The same for the index-th element of a list: a JSON read numbers the elements of a list that
// come back without IDs in their order.
inline std::uint32_t StoredElementID(BlockFormat format, std::uint32_t id, std::uint32_t index) {
  return format == BlockFormat::JSON ? index : StoredBlockID(format, id);
}

}  // namespace QrbTest

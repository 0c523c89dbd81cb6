#pragma once
// Moves one block value the way the binary filters do (stream data, then a fixed size or a
// length prefix, then back into the value).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Bo_ns {
class IBlockValue;
}

namespace QrbTest {

using Bytes = std::vector<std::uint8_t>;

Bytes WriteBytes(Bo_ns::IBlockValue& value, bool wide, std::int32_t scratchSize = 65535);
// Returns how many of the bytes the value took.
std::size_t ReadBytes(Bo_ns::IBlockValue& value, bool wide, const Bytes& bytes,
                      std::int32_t scratchSize = 65535);
Bytes Concat(Bytes head, std::size_t zeros);

}  // namespace QrbTest

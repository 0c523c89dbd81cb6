#pragma once
// The compressed blocks of a stored file, as the yardstick of a reader: each is a 4-byte
// big-endian size, then a zlib stream that inflates to exactly that size. Found once, outside
// any timing; inflating them is what any reader of the file must do first.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZlibBlocks {

struct TBlockAt {
  std::size_t offset = 0;  // of the zlib stream, after its size
  std::uint32_t size = 0;  // inflated
  std::size_t stored = 0;  // bytes of the zlib stream
};

// Inflates the stream at data into out, which holds its inflated size; true when it fills out exactly.
inline bool Inflate(const std::uint8_t* data, std::size_t available, std::vector<std::uint8_t>& out,
                    std::size_t* consumed) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(available);
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&zs, Z_FINISH);
  const bool whole = rc == Z_STREAM_END && zs.avail_out == 0;
  if (consumed) *consumed = zs.total_in;
  inflateEnd(&zs);
  return whole;
}

// Every block that is not inside another one, in file order.
inline std::vector<TBlockAt> FindBlocks(const std::uint8_t* data, std::size_t size) {
  std::vector<TBlockAt> blocks;
  for (std::size_t i = 0; i + 6 < size; ++i) {
    const std::uint8_t cmf = data[i + 4];
    const std::uint8_t flg = data[i + 5];
    if (cmf != 0x78 || (cmf * 256 + flg) % 31 != 0) continue;
    const std::uint32_t count = std::uint32_t{data[i]} << 24 | std::uint32_t{data[i + 1]} << 16 |
                                std::uint32_t{data[i + 2]} << 8 | data[i + 3];
    if (count == 0 || count > 256u * 1024 * 1024) continue;
    std::vector<std::uint8_t> out(count);
    std::size_t consumed = 0;
    if (!Inflate(data + i + 4, size - i - 4, out, &consumed)) continue;
    blocks.push_back({i + 4, count, consumed});
    i += 4 + consumed - 1;
  }
  return blocks;
}

// The block that inflates to the most bytes; size 0 when there is none.
inline TBlockAt FindLargestBlock(const std::uint8_t* data, std::size_t size) {
  TBlockAt best;
  for (const TBlockAt& block : FindBlocks(data, size))
    if (block.size > best.size) best = block;
  return best;
}

}  // namespace ZlibBlocks

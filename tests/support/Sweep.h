// The positions a sweep tries, one operation repeated at every position of its input (every
// byte of a file flipped, every length of a cut): all of them in the plain build; under a
// sanitizer, which runs each try many times slower, a fixed sample: the first and the last
// `edge` positions, where headers and trailers lie, and an even spread between them, the same
// positions at every run.
#pragma once

#include <cstddef>
#include <vector>

#include "QRBUtil/Sanitizers.h"

namespace QrbTest {

#if defined(QRB_ASAN) || defined(QRB_TSAN)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif

// Positions 0 .. count-1, ascending; under a sanitizer at most 2 * edge + spread of them.
inline std::vector<std::size_t> SweepPositions(std::size_t count, std::size_t edge = 64,
                                               std::size_t spread = 192) {
  std::vector<std::size_t> positions;
  if (!kUnderSanitizer || count <= 2 * edge + spread) {
    positions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) positions.push_back(i);
    return positions;
  }
  for (std::size_t i = 0; i < edge; ++i) positions.push_back(i);
  const std::size_t middle = count - 2 * edge;
  for (std::size_t k = 0; k < spread; ++k) positions.push_back(edge + k * middle / spread);
  for (std::size_t i = count - edge; i < count; ++i) positions.push_back(i);
  return positions;
}

}  // namespace QrbTest

#pragma once
// The level words with which the installer's units log.
#include <cstdint>

namespace Inst_ns {

inline constexpr std::uint32_t kLogError = 0x2002;
inline constexpr std::uint32_t kLogWarning = 0x2003;
inline constexpr std::uint32_t kLogInfo = 0x2004;
inline constexpr std::uint32_t kLogDebug = 0x2005;

}  // namespace Inst_ns

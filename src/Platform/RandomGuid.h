#pragma once
// Random version-4 GUIDs from the system's cryptographic source, for identities that must not
// be guessable (API tokens of the device users).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Platform/Guid.h"

namespace Platform {

// A fresh random GUID with the version and variant bits of version 4; nullopt when the source
// fails.
std::optional<Guid> NewRandomGuid();

// Fills the buffer with random bytes; false when it cannot.
using RandomByteSource = bool (*)(std::uint8_t* buffer, std::size_t length);
// Replaces the byte source (null restores the system's); answers the one used before. Tests
// use it to see a failing source.
RandomByteSource SetRandomByteSource(RandomByteSource source);

}  // namespace Platform

/*
 * Fills a GUID from a replaceable byte source, getrandom by default, then overwrites its version
 * and variant bits.
 */
#include "Platform/RandomGuid.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>

namespace Platform {

namespace {

bool SystemRandomBytes(std::uint8_t* buffer, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    // getrandom may return fewer bytes than asked, so each pass requests the rest.
    const ssize_t got = getrandom(buffer + done, length - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::atomic<RandomByteSource> randomSource{&SystemRandomBytes};

}  // namespace

std::optional<Guid> NewRandomGuid() {
  Guid guid;
  if (!randomSource.load()(guid.bytes.data(), guid.bytes.size())) return std::nullopt;
  // Data3 lies little-endian in bytes 6 and 7: its high nibble, the version, is in byte 7.
  guid.bytes[7] = static_cast<std::uint8_t>((guid.bytes[7] & 0x0F) | 0x40);
  // Keeps the low six bits and sets the top two to 10: 0xFF becomes 0xBF.
  guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
  return guid;
}

RandomByteSource SetRandomByteSource(RandomByteSource source) {
  // Storing the default for null keeps the pointer callable in NewRandomGuid.
  return randomSource.exchange(source ? source : &SystemRandomBytes);
}

}  // namespace Platform

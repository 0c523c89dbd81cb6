#pragma once
// The older UDP message record that the client hands to its broadcast event.
#include <cstdint>

namespace Qrbcslib_ns {

#pragma pack(push, 1)
struct TUDPMsg {
  std::uint32_t Marker;  // senders put 0xFFFFFFFF here
  std::uint32_t Word1;
  std::uint8_t Data[160];
  std::uint32_t Word3;
  std::uint32_t DataLen;  // data bytes in use
  std::uint8_t Tail;
};
#pragma pack(pop)

static_assert(sizeof(TUDPMsg) == 177, "the server passes UDP records as 177 bytes");

}  // namespace Qrbcslib_ns

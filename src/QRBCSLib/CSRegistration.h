#pragma once
// The device server's registration in the user's settings store, under the key of its class
// (kCSLocalServerKey): its program's full path (the key's unnamed value), the loopback port it
// listens on and its process ID. The server writes them when it starts with "/regserver"; the
// client reads the port to reach it and the process ID to know that a server it started is up.
#include <cstdint>
#include <string>

namespace Qrbcslib_ns {

inline constexpr const wchar_t* kCSPortValue = L"Port";
inline constexpr const wchar_t* kCSProcessIdValue = L"ProcessId";

// The registered port (user scope, then machine); false when none is registered.
bool ReadRegisteredCSPort(std::uint16_t& port);
// The process ID of the server that registered last; 0 when none.
std::uint32_t ReadRegisteredCSProcessId();
// Written port first and process ID last, so that a reader who sees the ID sees the rest.
bool RegisterCSServer(const std::wstring& path, std::uint16_t port, std::uint32_t processId);
// Takes back the port and process ID when they are still this process's.
void UnregisterCSServer(std::uint32_t processId);

}  // namespace Qrbcslib_ns

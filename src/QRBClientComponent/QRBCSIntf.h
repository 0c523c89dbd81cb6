#pragma once
// The two interfaces of the device server that the communication client uses, in place of the
// server's COM interfaces: every method answers a COM-style result (negative is a failure) and
// most give a server state (0 = success) through their last argument. The objects reach the
// server over one loopback connection each; creating one connects, a broken connection or a
// missed deadline is a negative result.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Variant.h"

class IQRBCSIntfV4 {
 public:
  virtual ~IQRBCSIntfV4() = default;
  // The server's version, one byte per number, major first; 0 while the server still starts.
  virtual std::int32_t GetVersion(std::uint32_t& version) = 0;
};

class IQRBCSIntfV5 {
 public:
  virtual ~IQRBCSIntfV5() = default;
  virtual std::int32_t CloseConnection(std::uint32_t handle, std::int32_t& state) = 0;
  virtual std::int32_t ReadUDPBroadCast(std::uint32_t handle, Platform::Variant& message,
                                        std::int32_t& state) = 0;
  virtual std::int32_t SendBlock(std::uint32_t handle, const Platform::Variant& block,
                                 std::int32_t& state) = 0;
  // SendBlock of each block in turn, the requests going out without waiting for the answers in
  // between: one result and one state per block, in order. Once the connection fails, the
  // blocks not answered get its failure.
  virtual void SendBlocks(std::uint32_t handle, const std::vector<Platform::Variant>& blocks,
                          std::vector<std::int32_t>& results, std::vector<std::int32_t>& states) = 0;
  virtual std::int32_t SendUDPMsg(std::uint32_t handle, const Platform::Variant& message,
                                  std::int32_t& state) = 0;
  virtual std::int32_t SetFilter(std::uint32_t handle, std::uint32_t filter, std::uint32_t mask,
                                 std::int32_t& state) = 0;
  virtual std::int32_t ReadUDPBroadCasts(std::uint32_t zero, Platform::Variant& messages,
                                         std::int32_t& state) = 0;
  virtual std::int32_t OpenConnection(std::uint32_t handle, const Platform::Variant& address,
                                      std::int32_t& state) = 0;
  virtual std::int32_t ReadBlock2(std::uint32_t handle, Platform::Variant& block,
                                  std::int32_t& state) = 0;
  virtual std::int32_t ReadBlockEx(std::uint32_t handle, std::uint32_t timeoutMs,
                                   Platform::Variant& block, std::int32_t& state) = 0;
  virtual std::int32_t ReadUDPV6(std::uint32_t handle, Platform::Variant& message,
                                 std::int32_t& state) = 0;
  virtual std::int32_t SendUDPV6(std::uint32_t handle, const Platform::Variant& message,
                                 std::int32_t& state) = 0;
  virtual std::int32_t ReadUDPBroadCastsV6(std::uint32_t zero, Platform::Variant& messages,
                                           std::int32_t& state) = 0;
  virtual std::int32_t CSCommand(std::uint32_t command, std::uint32_t handle, Platform::Variant& data,
                                 std::int32_t& state) = 0;
};

// Where the local server listens: the port set here, else the one the server registered,
// else the environment variable "QRBCS_PORT", else 47470. Only 127.0.0.1 is ever reached.
void SetQRBCSServerPort(std::uint16_t port);
std::uint16_t GetQRBCSServerPort();
// The time a call may take beyond its own waiting time (ReadBlockEx's time-out).
void SetQRBCSCallTimeout(std::uint32_t milliseconds);
std::uint32_t GetQRBCSCallTimeout();

// Empty, "127.0.0.1" or "localhost" (in any case): the server on this computer.
bool IsLocalServerMachine(const std::wstring& machine);

// Connect to the server on this computer. A failure leaves the pointer empty and answers why:
// CS_E_SERVER_EXEC_FAILURE when nothing answers, CS_E_ACCESSDENIED when the server refuses
// this user, CS_E_DISCONNECTED or CS_E_TIMEOUT when the greeting breaks off.
std::int32_t CreateQRBCSIntfV4(std::shared_ptr<IQRBCSIntfV4>& intf);
std::int32_t CreateQRBCSIntfV5(std::shared_ptr<IQRBCSIntfV5>& intf);

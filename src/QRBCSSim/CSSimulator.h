#pragma once
// The device server the simulator plays: it answers one request frame at a time from its
// scenario, for any number of connections at once, and keeps the names of the calls it
// received. Faults of the scenario (or set through the control channel, when that is on) make
// it refuse, deny access, answer version 0, fail reads or drop a connection.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "QRBCSSim/CSSimScenario.h"

namespace Qrbcssim_ns {

// What the server knows of one connection.
struct TSimConnection {
  std::uint32_t Kind = 0;  // 4 or 5 after the greeting; 0 before it (or a control connection)
  bool Greeted = false;
  bool Control = false;
};

class TCSSimulator {
 public:
  TCSSimulator(TSimScenario scenario, bool controlChannel);

  // Whether a new connection is closed at once.
  bool RefusesConnections();
  // The answer to one request; false when the connection is to be closed without one.
  bool Handle(TSimConnection& connection, const std::vector<std::uint8_t>& request,
              std::vector<std::uint8_t>& answer);

  // The names of the calls received, one a line.
  std::wstring ReceivedText();
  std::uint32_t ReceivedCount();

 private:
  bool HandleLocked(TSimConnection& connection, const std::vector<std::uint8_t>& request,
                    std::vector<std::uint8_t>& answer);
  void BuildBroadcastLists();
  const TSimDevice* FindDevice(const std::vector<std::uint8_t>& address);

  std::mutex mutex_;
  TSimScenario scenario_;
  bool controlChannel_;
  std::vector<std::wstring> received_;
  std::uint32_t calls_ = 0;
  std::uint32_t reads_ = 0;
  std::uint32_t versionQueries_ = 0;
  std::map<std::uint32_t, std::uint32_t> connected_;  // handle -> index of the device
  std::vector<std::uint8_t> listV6_;
  std::vector<std::uint8_t> listLegacy_;
};

// The bytes of a device's V6 broadcast message (serialised as the server lists it).
std::vector<std::uint8_t> DeviceMessageBytes(const TSimDevice& device);

}  // namespace Qrbcssim_ns

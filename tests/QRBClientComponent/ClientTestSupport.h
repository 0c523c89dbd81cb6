#pragma once
// What the block-exchange and polling tests of the client share: one broadcasting device with
// its answers, blocks made in one line, and a connected client.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimScenario.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBUtil/Util.h"

namespace CcTest {

inline const std::uint32_t kQRB9 = 0x51524239u;

// One device (serial number 5, so a COM-type connection on port 5) with a table of answers:
// data 1 is answered at once, data 2 never, data 3 after a block of another kind.
inline const char* const kDeviceScenario = R"({
  "version": "5.2.0.0",
  "devices": [{"pid": "QRB9", "did": 7, "mac": 5, "hardwareName": "CORE-X", "deviceName": "Studio 4",
               "firmware": "9.2.1.0", "type": 13, "ip": "10.0.0.5", "ts": 4711}],
  "blocks": {"answers": [
    {"id": "0x12340000", "data": [1], "reply": [{"id": "0x12350000", "data": [1, 2, 3]}]},
    {"id": "0x12340000", "data": [2], "drop": true},
    {"id": "0x12340000", "data": [3], "reply": [{"id": "0x22220000", "data": [9]},
                                                {"id": "0x12350000", "data": [3, 4], "delay": 30}]}
  ]}
})";

inline Qrbcslib_ns::QRBCANBlock Block(std::uint32_t id, std::initializer_list<std::uint8_t> data, int length = -1,
                                      std::uint8_t tag = 0) {
  Qrbcslib_ns::QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = id;
  std::size_t i = 0;
  for (std::uint8_t byte : data) block.Data[i++] = byte;
  block.Len = static_cast<std::uint8_t>(length >= 0 ? length : static_cast<int>(data.size()));
  block.H = tag;
  return block;
}

inline Qrbcssim_ns::TSimBlock SimBlock(std::uint32_t id, std::vector<std::uint8_t> data, int tag = -1,
                                       std::uint32_t delay = 0, int length = -1) {
  Qrbcssim_ns::TSimBlock block;
  block.ID = id;
  block.Data = std::move(data);
  block.Tag = tag;
  block.Delay = delay;
  block.Len = length;
  return block;
}

// A client connected to the scenario's device; internal ones have no polling timer, so that
// a test runs each polling round itself.
inline std::unique_ptr<TQRBCommunicationClient> ConnectedClient(bool internal = true) {
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  auto client = std::make_unique<TQRBCommunicationClient>(nullptr, internal);
  Qrbcslib_ns::TDeviceAddr address;
  EXPECT_TRUE(client->FindBroadcastDevice(kQRB9, 7, address));
  EXPECT_TRUE(client->OpenConnection(address));
  EXPECT_EQ(client->GetStatus(), dcsConnected);
  client->SetTicksSend(0);
  return client;
}

}  // namespace CcTest

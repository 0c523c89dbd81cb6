/*
 * Checks the address under which a client reaches a device: by broadcast, fixed IP, serial port or
 * not at all. Announced builds the message from which TDeviceAddr derives the kind and keeps the
 * fields belonging to it. The other tests cover the sharing of the MAC with the serial port number
 * and the trip through the binary block formats.
 */
#include <gtest/gtest.h>

#include "CSTestSupport.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;
using CsTest::Payload;

namespace {

// A legacy announcement of the device, sent from the address.
std::unique_ptr<TUDPMsgV6> Announced(std::uint32_t mac, std::uint8_t did, std::uint32_t pid,
                                     std::uint32_t fromIP) {
  // The payload is 32 bytes: five 32-bit words, a name of ten bytes and a 16-bit zero. The DID
  // takes a whole word here, although it is passed as one byte.
  auto message = std::make_unique<TUDPMsgV6>(nullptr);
  message->FromIP = fromIP;
  CsTest::SetPayload(*message, Payload()
                                   .U32(UDPID_LegacyAnnouncement)
                                   .U32(mac)
                                   .U32(did)
                                   .U32(pid)
                                   .U32(0)
                                   .Text("Desk", 10)
                                   .U16(0)
                                   .Bytes());
  return message;
}

}  // namespace

TEST(DeviceAddr, FromAMessageTakesTheWayTheDeviceIsReached) {
  QrbTest::TFrameworkScope scope;
  // With DID 5 the kind is broadcast and DID and PID are kept. With DID 0 and a sender's IP it is
  // fixed IP, and the announced PID is dropped. Without an IP a MAC of 3 means serial port 3,
  // whereas 0xFF is no port, and the MAC is cleared.
  const struct {
    const char* name;
    std::uint32_t mac;
    std::uint8_t did;
    std::uint32_t pid;
    std::uint32_t fromIP;
    std::int32_t ck;
    std::uint32_t ip, macOut, pidOut, didOut;
    std::uint8_t port;
  } cases[] = {
      {"broadcast", 0x00123456, 5, 0x51524239, 0x0A000002, dckBroadcast, 0x0A000002, 0x00123456,
       0x51524239, 5, 0},
      {"fixed IP", 0x00123456, 0, 0x51524239, 0x0A000002, dckFixedIP, 0x0A000002, 0x00123456, 0, 0, 0},
      {"serial port", 3, 0, 0, 0, dckCOMPort, 0, 3, 0, 0, 3},
      {"none", 0x000000FF, 0, 0, 0, dckNone, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto message = Announced(c.mac, c.did, c.pid, c.fromIP);
    TDeviceAddr address(message.get(), L"MPX");
    EXPECT_EQ(address.CK, c.ck);
    EXPECT_EQ(address.IP, c.ip);
    EXPECT_EQ(address.MAC, c.macOut);
    EXPECT_EQ(address.PID, c.pidOut);
    EXPECT_EQ(address.DID, c.didOut);
    EXPECT_EQ(address.COMPort, c.port);
    EXPECT_EQ(address.Client.GetText(), L"MPX");
    // The announced name "Desk" is not taken over.
    EXPECT_EQ(address.Name.GetText(), L"");
  }
  // Without a device only the client name is set.
  TUDPMsgV6 empty(nullptr);
  TDeviceAddr none(&empty, L"ABCDE");
  EXPECT_EQ(none.CK, dckNone);
  // The client name has room for three characters.
  EXPECT_EQ(none.Client.GetText(), L"ABC");
}

TEST(DeviceAddr, SerialPortsLiveInTheMACUnlessItHoldsAnAddress) {
  TDeviceAddr address;
  // The MAC is still zero, so it takes the port number.
  address.SetCOMPort(7);
  EXPECT_EQ(address.MAC, 7u);
  EXPECT_EQ(address.GetCOMPort(), 7);
  address.MAC = 0x00ABCDEF;
  // The MAC now holds a hardware address, which setting a port must not overwrite.
  address.SetCOMPort(255);
  EXPECT_EQ(address.MAC, 0x00ABCDEFu);
  EXPECT_EQ(address.GetCOMPort(), 255);
  // Written past SetCOMPort, a small MAC still decides the port: 254 is answered, not the 255 set
  // before.
  address.MAC = 254;
  EXPECT_EQ(address.GetCOMPort(), 254);
}

TEST(DeviceAddr, RoundTripsWithFixedNameAndClient) {
  QrbTest::TFrameworkScope scope;
  TDeviceAddr defaults;
  EXPECT_EQ(defaults.CK, dckNone);
  EXPECT_EQ(defaults.Client.GetText(), L"UKN");
  for (QrbTest::BlockFormat format : CsTest::kBinaryFormats) {
    // Size of a record with an empty server name, measured for each format as the base for the
    // comparison below.
    const std::size_t base = CsTest::WriteBlock(format, &defaults).size();
    TDeviceAddr address;
    address.CK = dckFixedIP;
    address.IP = 0xC0A80101;
    address.Name.SetText(L"Desk");
    address.Client.SetText(L"A");
    address.Server.SetText(L"host-a");
    address.FirmwareVersion = 0x09020100;
    address.SetCOMPort(4);
    const std::vector<std::uint8_t> bytes = CsTest::WriteBlock(format, &address);
    // Name and Client keep their sizes; only the server's name adds its characters.
    EXPECT_EQ(bytes.size(), base + 6);
    TDeviceAddr copy;
    EXPECT_LT(CsTest::ReadBlock(format, bytes, &copy), Bo_ns::BF_FIRST_ERROR);
    EXPECT_TRUE(copy.IsEqualTo(&address));
    EXPECT_EQ(copy.CK, dckFixedIP);
    EXPECT_EQ(copy.Server.GetText(), L"host-a");
    EXPECT_EQ(copy.Client.GetText(), L"A");
    EXPECT_EQ(copy.GetCOMPort(), 4);
    // An untouched record must make the trip as well and keep its default client name.
    TDeviceAddr fresh;
    EXPECT_LT(CsTest::ReadBlock(format, CsTest::WriteBlock(format, &defaults), &fresh),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(fresh.Client.GetText(), L"UKN");
  }
}

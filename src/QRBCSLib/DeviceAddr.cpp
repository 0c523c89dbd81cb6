/*
 * Builds and stores the address of one device. The constructor from a message picks the connection
 * kind from what the decoded device and the sender's IP offer, and the serial port number shares
 * the MAC field with network devices. DoIOObject passes the fields through the filter one by one.
 */
#include "QRBCSLib/DeviceAddr.h"

#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BlockFilter.h"

namespace Qrbcslib_ns {

namespace {
constexpr const wchar_t* kUnknownClient = L"UKN";
constexpr std::uint8_t kNoPort = 255;
}  // namespace

TDeviceAddr::TDeviceAddr()
    : TBlockObject(nullptr, 0, false, 0),
      Name(this, 10, L"", Bo_ns::VS_FIXED_SIZE, nullptr),
      Server(this, 50, L"", 0, nullptr),
      Client(this, 3, kUnknownClient, Bo_ns::VS_FIXED_SIZE, nullptr) {
  ClearValues();
  Client.SetText(kUnknownClient);
  CK = dckNone;
}

// The cases run from the richest identity to the poorest: PID and DID together, then a sender IP,
// then a MAC whose low 24 bits are a port number under 255. If none fits, CK stays dckNone, but
// the firmware version is still taken.
TDeviceAddr::TDeviceAddr(IUDPMsgV6* message, const std::wstring& client) : TDeviceAddr() {
  Client.SetText(client);
  IBCDevice* device = message ? message->GetDevice() : nullptr;
  if (!device) return;
  const std::uint32_t fromIP = message->GetFromIP();
  if (device->GetPID() != 0 && device->GetDID() != 0) {
    CK = dckBroadcast;
    PID = device->GetPID();
    DID = device->GetDID();
    MAC = device->GetMAC();
    IP = fromIP;
  } else if (fromIP != 0) {
    CK = dckFixedIP;
    IP = fromIP;
    MAC = device->GetMAC();
  } else if (device->GetMACLow24() < kNoPort) {
    CK = dckCOMPort;
    SetCOMPort(static_cast<std::uint8_t>(device->GetMACLow24()));
  }
  FirmwareVersion = device->GetFirmwareVersion();
}

TDeviceAddr::~TDeviceAddr() = default;

void TDeviceAddr::DoIOObject(Bo_ns::TBlockFilter* filter) {
  filter->DoIOUInt32(L"IP", &IP);
  filter->DoIOUInt32(L"MAC", &MAC);
  filter->DoIOUInt32(L"PID", &PID);
  filter->DoIOUInt32(L"DID", &DID);
  filter->DoIOValue(L"Name", &Name);
  filter->DoIOInt32(L"CK", &CK);
  filter->DoIOUInt8(L"COMPort", &COMPort);
  filter->DoIOValue(L"Server", &Server);
  filter->DoIOValue(L"Client", &Client);
  filter->DoIOUInt32(L"FirmwareVersion", &FirmwareVersion);
}

// MAC goes before COMPort: 0x01000007 gives 7, while 0x00123456 is over 254 in its low 24 bits and
// gives COMPort.
std::uint8_t TDeviceAddr::GetCOMPort() {
  const std::uint32_t low = MAC & 0x00FFFFFFu;
  return low <= 254 ? static_cast<std::uint8_t>(low) : COMPort;
}

void TDeviceAddr::SetCOMPort(std::uint8_t port) {
  COMPort = port;
  // 255 stands for no port, so it must not overwrite a MAC.
  if (port != kNoPort) MAC = port;
}

}  // namespace Qrbcslib_ns

#pragma once
// How to reach one device: through the device network's broadcast identity, a fixed IP address
// or a serial port, with the names and the firmware version that belong to it.
#include <cstdint>
#include <string>

#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"

namespace Qrbcslib_ns {

class IUDPMsgV6;

enum TQRBConnectionKind : std::int32_t {
  dckNone = 0,
  dckBroadcast = 1,
  dckFixedIP = 2,
  dckCOMPort = 3,
  dckUSB = 4,
};

class TDeviceAddr : public Bo_ns::TBlockObject {
 public:
  TDeviceAddr();
  // The address of the device the message describes; without a device only the client name.
  TDeviceAddr(IUDPMsgV6* message, const std::wstring& client);
  ~TDeviceAddr() override;

  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TDeviceAddr"; }
  // Without a "Values" group: IP, MAC, PID, DID, Name, CK, COMPort, Server, Client,
  // FirmwareVersion.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // The low 24 bits of MAC when they are 254 or less, else COMPort.
  std::uint8_t GetCOMPort();
  // Into COMPort, and unless it is 255 into MAC too.
  void SetCOMPort(std::uint8_t port);

  std::int32_t CK = dckNone;
  std::uint32_t IP = 0;
  std::uint32_t MAC = 0;
  std::uint32_t PID = 0;
  std::uint32_t DID = 0;
  Bo_ns::TBVarString2 Name;
  Bo_ns::TBVarString2 Server;
  Bo_ns::TBVarString2 Client;
  std::uint32_t FirmwareVersion = 0;
  std::uint8_t COMPort = 0;
};

}  // namespace Qrbcslib_ns

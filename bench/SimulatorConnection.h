#pragma once
// One communication client connected to one device of an in-process device-server simulator on
// loopback, with the periodic broadcast and time-stamp reads off, for the client's benchmarks.
#include <memory>

#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimServer.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/ObjectRegistry.h"

namespace QrbBench {

struct TSimulatorConnection {
  TSimulatorConnection() {
    Bo_ns::InitQRBData();
    Qrbcslib_ns::TUDPMsgV6::RegisterClass();
    Qrbcssim_ns::TSimScenario scenario;
    Qrbcssim_ns::TSimDevice device;
    device.PID = 0x51524239u;
    device.DID = 7;
    device.MAC = 5;
    device.IP = 0x0A000005u;
    scenario.Devices.push_back(device);
    simulator = std::make_unique<Qrbcssim_ns::TCSSimulator>(std::move(scenario), false);
    server = std::make_unique<Qrbcssim_ns::TCSSimServer>(*simulator);
    server->Start(0);
    SetQRBCSServerPort(server->Port());
    client = std::make_unique<TQRBCommunicationClient>(nullptr, true);
    Qrbcslib_ns::TDeviceAddr address;
    ok = client->FindBroadcastDevice(device.PID, device.DID, address) &&
         client->OpenConnection(address);
    client->SetPeriodicReadBroadcasts(false);
    client->SetPeriodicReadTimestamps(false);
  }
  std::unique_ptr<Qrbcssim_ns::TCSSimulator> simulator;
  std::unique_ptr<Qrbcssim_ns::TCSSimServer> server;
  std::unique_ptr<TQRBCommunicationClient> client;
  bool ok = false;
};

}  // namespace QrbBench

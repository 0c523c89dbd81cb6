#pragma once
// The device-selection dialog of the newer device generation: the devices that announce
// themselves by V6 messages, without those the client's connection category leaves out, or a
// fixed IP address.
#include <memory>

#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponentGui/QRBConnectionDlgBase.h"

class TQRBConnectionDlgV6 : public TQRBConnectionDlgBase {
  Q_OBJECT

 public:
  explicit TQRBConnectionDlgV6(TQRBCommunicationClient* owner, QWidget* parent = nullptr);
  ~TQRBConnectionDlgV6() override;

  bool SetDeviceAddr(Qrbcslib_ns::TDeviceAddr& addr) override;
  bool GetDeviceAddr(Qrbcslib_ns::TDeviceAddr& addr) override;

  // The devices shown, in the order of the rows.
  Qrbcslib_ns::TUDPMsgsV6& Devices() { return *devices_; }

 protected:
  int ReadDevices() override;
  QStringList RowTexts(int index) override;
  TRowDevice RowDevice(int index) override;

 private:
  std::unique_ptr<Qrbcslib_ns::TUDPMsgsV6> devices_;
};

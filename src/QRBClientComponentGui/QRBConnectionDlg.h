#pragma once
// The device-selection dialog of the older device generation: the devices from the server's
// older broadcast records (a serial number below 255 is a device on that serial port), a
// fixed IP address or a serial port COM1 to COM8.
#include <vector>

#include "QRBCSLib/UDPMsg.h"
#include "QRBClientComponentGui/QRBConnectionDlgBase.h"

class TQRBConnectionDlg : public TQRBConnectionDlgBase {
  Q_OBJECT

 public:
  explicit TQRBConnectionDlg(TQRBCommunicationClient* owner, QWidget* parent = nullptr);

  bool SetDeviceAddr(Qrbcslib_ns::TDeviceAddr& addr) override;
  bool GetDeviceAddr(Qrbcslib_ns::TDeviceAddr& addr) override;
  void COMPortComboClick() override;

  // The devices shown, in the order of the rows.
  const std::vector<Qrbcslib_ns::TUDPMsg>& Devices() const { return devices_; }

 protected:
  int ReadDevices() override;
  QStringList RowTexts(int index) override;
  TRowDevice RowDevice(int index) override;

 private:
  std::vector<Qrbcslib_ns::TUDPMsg> devices_;
};

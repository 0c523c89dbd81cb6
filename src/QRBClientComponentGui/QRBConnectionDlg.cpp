#include "QRBClientComponentGui/QRBConnectionDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstring>

#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBUtil/Util.h"

using namespace Qrbcslib_ns;

namespace {

// The announcement's valid flag, 16 bits after its name.
constexpr std::size_t kValidOffset = 30;
constexpr std::uint32_t kSerialPortBelow = 255;

bool IsValidRecord(const TUDPMsg& record) {
  std::uint16_t valid = 0;
  std::memcpy(&valid, record.Data + kValidOffset, sizeof valid);
  return valid != 0;
}

struct TAnnouncement {
  std::uint32_t IP = 0;
  std::uint32_t serial = 0;
  std::uint32_t DID = 0;
  std::uint32_t PID = 0;
  std::wstring name;
};

TAnnouncement Announcement(const TUDPMsg& record) {
  TBCDevice device(nullptr);
  LegacyRecordToDevice(record, device);
  TAnnouncement announcement;
  announcement.IP = LegacyRecordSenderIP(record);
  announcement.serial = device.MAC;
  announcement.DID = device.DID;
  announcement.PID = device.PID;
  announcement.name = LegacyRecordName(record);
  return announcement;
}

}  // namespace

TQRBConnectionDlg::TQRBConnectionDlg(TQRBCommunicationClient* owner, QWidget* parent)
    : TQRBConnectionDlgBase(owner, true,
                            {{QStringLiteral("Project ID"), 70},
                             {QStringLiteral("Device ID"), 70},
                             {QStringLiteral("Device Name"), 85},
                             {QStringLiteral("IP Addr/COM Port"), 110},
                             {QStringLiteral("Serial No"), 80}},
                            parent) {
  resize(552, 401);
  setMinimumSize(552, 401);
  Initialise();
}

int TQRBConnectionDlg::ReadDevices() {
  std::vector<TUDPMsg> records;
  devices_.clear();
  if (GetOwnerClient()->ReadUDPBroadCasts(records))
    for (const TUDPMsg& record : records)
      if (IsValidRecord(record)) devices_.push_back(record);
  return static_cast<int>(devices_.size());
}

QStringList TQRBConnectionDlg::RowTexts(int index) {
  const TAnnouncement device = Announcement(devices_[static_cast<std::size_t>(index)]);
  QStringList texts;
  texts << PIDAsCharacters(device.PID) << QStringLiteral("%1").arg(device.DID, 8, 16, QChar(u'0')).toUpper()
        << QString::fromStdWString(device.name.substr(0, 10));
  if (device.serial < kSerialPortBelow) {
    texts << QStringLiteral("COM%1").arg(device.serial) << QString();
  } else {
    texts << QString::fromStdWString(Qrbutil_ns::FormatIPAddress(device.IP))
          << QStringLiteral("%1").arg(device.serial & 0xFFFFFFu, 6, 16, QChar(u'0')).toUpper();
  }
  return texts;
}

TQRBConnectionDlgBase::TRowDevice TQRBConnectionDlg::RowDevice(int index) {
  const TAnnouncement device = Announcement(devices_[static_cast<std::size_t>(index)]);
  return {device.PID, device.DID, device.serial};
}

bool TQRBConnectionDlg::SetDeviceAddr(TDeviceAddr& addr) {
  switch (addr.CK) {
    case dckBroadcast:
      return ShowBroadcast(addr);
    case dckFixedIP:
      return ShowFixedIP(addr);
    case dckCOMPort:
      COMPortRadio->setChecked(true);
      COMPortCombo->setCurrentIndex(static_cast<int>(addr.GetCOMPort()) - 1);
      return true;
    default:
      return false;
  }
}

bool TQRBConnectionDlg::GetDeviceAddr(TDeviceAddr& addr) {
  if (SelectionRadio->isChecked()) {
    const int row = SelectedRow();
    if (!GetOwnerClient() || row < 0 || row >= static_cast<int>(devices_.size())) return false;
    const TAnnouncement device = Announcement(devices_[static_cast<std::size_t>(row)]);
    addr.CK = dckBroadcast;
    addr.PID = device.PID;
    addr.DID = device.DID;
    addr.IP = device.IP;
    addr.MAC = device.serial;
    addr.Name.SetText(device.name);
    return true;
  }
  if (FixedIPRadio->isChecked()) return ChooseFixedIP(addr);
  if (COMPortRadio->isChecked()) {
    addr.CK = dckCOMPort;
    addr.SetCOMPort(static_cast<std::uint8_t>(COMPortCombo->currentIndex() + 1));
    return true;
  }
  return false;
}

void TQRBConnectionDlg::COMPortComboClick() {
  COMPortRadio->setChecked(true);
  TQRBConnectionDlgBase::COMPortComboClick();
}

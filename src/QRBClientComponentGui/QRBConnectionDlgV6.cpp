/*
 * Fills the shared device form from V6 messages and turns the selected row into a device address.
 * ReadDevices drops unusable messages before the base class asks for row texts or matching data,
 * so the row functions index devices_ directly and expect a device in every message.
 */
#include "QRBClientComponentGui/QRBConnectionDlgV6.h"

#include <QLineEdit>
#include <QRadioButton>

#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBUtil/Util.h"

using namespace Qrbcslib_ns;

// The order of the columns must match the order of the texts in RowTexts. Initialise comes last
// because it reads into devices_.
TQRBConnectionDlgV6::TQRBConnectionDlgV6(TQRBCommunicationClient* owner, QWidget* parent)
    : TQRBConnectionDlgBase(owner, false,
                            {{QStringLiteral("Project ID"), 60},
                             {QStringLiteral("Device ID"), 60},
                             {QStringLiteral("Hardware Name"), 90},
                             {QStringLiteral("Device Name"), 90},
                             {QStringLiteral("IP Addr"), 90},
                             {QStringLiteral("Serial No"), 60}},
                            parent),
      devices_(std::make_unique<TUDPMsgsV6>(nullptr, 0, L"Vector", 0)) {
  resize(591, 408);
  setMinimumSize(591, 408);
  Initialise();
}

TQRBConnectionDlgV6::~TQRBConnectionDlgV6() = default;

int TQRBConnectionDlgV6::ReadDevices() {
  devices_->Clear();
  TQRBCommunicationClient* client = GetOwnerClient();
  // A failed read may leave some messages behind; they are not shown.
  if (!client->ReadUDPBroadCastsV6(*devices_)) devices_->Clear();
  // Goes from the end down, so a deletion cannot shift an entry that is still to be checked.
  for (int i = static_cast<int>(devices_->Size()) - 1; i >= 0; --i) {
    TUDPMsgV6* message = (*devices_)[static_cast<std::uint32_t>(i)];
    IBCDevice* device = message ? message->GetDevice() : nullptr;
    if (!device || client->IsDeviceTypeExcluded(static_cast<std::uint8_t>(device->GetDeviceType())))
      devices_->Delete(i);
  }
  return static_cast<int>(devices_->Size());
}

// The serial number is the low 24 bits of the MAC as six hexadecimal digits: 0x12000A1B shows as
// "000A1B".
QStringList TQRBConnectionDlgV6::RowTexts(int index) {
  TUDPMsgV6* message = (*devices_)[static_cast<std::uint32_t>(index)];
  IBCDevice* device = message->GetDevice();
  QStringList texts;
  texts << PIDAsCharacters(device->GetPID()) << QString::number(device->GetDID())
        << QString::fromStdWString(device->GetHardwareName()) << QString::fromStdWString(device->GetDeviceName())
        << QString::fromStdWString(Qrbutil_ns::FormatIPAddress(message->GetFromIP()))
        << QStringLiteral("%1").arg(device->GetMAC() & 0xFFFFFFu, 6, 16, QChar(u'0')).toUpper();
  return texts;
}

TQRBConnectionDlgBase::TRowDevice TQRBConnectionDlgV6::RowDevice(int index) {
  IBCDevice* device = (*devices_)[static_cast<std::uint32_t>(index)]->GetDevice();
  return {device->GetPID(), device->GetDID(), device->GetMAC()};
}

// Other address kinds answer false and leave the form as it was.
bool TQRBConnectionDlgV6::SetDeviceAddr(TDeviceAddr& addr) {
  switch (addr.CK) {
    case dckBroadcast:
      return ShowBroadcast(addr);
    case dckFixedIP:
      return ShowFixedIP(addr);
    default:
      return false;
  }
}

// On false the address is untouched: no client, no selected row or no kind checked.
bool TQRBConnectionDlgV6::GetDeviceAddr(TDeviceAddr& addr) {
  if (SelectionRadio->isChecked()) {
    const int row = SelectedRow();
    if (!GetOwnerClient() || row < 0 || row >= static_cast<int>(devices_->Size())) return false;
    // Built from the whole message in a temporary, then copied into the caller's object.
    TDeviceAddr chosen((*devices_)[static_cast<std::uint32_t>(row)], GetOwnerClient()->GetShortClient());
    addr.CopyFrom(&chosen, nullptr);
    return true;
  }
  if (FixedIPRadio->isChecked()) return ChooseFixedIP(addr);
  return false;
}

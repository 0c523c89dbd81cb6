#pragma once
// The device-selection dialog's shared form: the communication server panel (local or a named
// remote computer) and the device panel (a device from the list of broadcasting devices, a
// fixed IP address or, for the older generation, a serial port). The list refreshes on every
// tick of its timer and keeps the selected row by its index. The owner client may be null: the
// list then stays empty and a listed device can be neither shown nor chosen.
#include <QDialog>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "QRBClientComponent/QRBCommunicationClient.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QWidget;

class TQRBConnectionDlgBase : public QDialog, public IQRBConnectionDialog {
  Q_OBJECT

 public:
  // Shows the address in the dialog.
  bool SetDeviceAddr(Qrbcslib_ns::TDeviceAddr& addr) override = 0;
  // Stores the dialog's choice into the address.
  bool GetDeviceAddr(Qrbcslib_ns::TDeviceAddr& addr) override = 0;
  void SetCaption(const std::wstring& caption) override;
  int ShowModal() override;

  TQRBCommunicationClient* GetOwnerClient() const { return client_; }

  // ---- the form's event handlers
  void FormShow();
  void LocalServerClick();
  void RemoteServerNameClick();
  void ConnectBtnClick();
  void IPEditChange();
  void DeviceListClick();
  void DeviceListDblClick();
  virtual void COMPortComboClick();
  void BroadCastRefreshTimerTimer();
  // Reads the devices anew and shows them, the selected row kept by its index.
  void RefreshList();

 protected:
  using TColumns = std::vector<std::pair<QString, int>>;  // caption, width
  // withCOMPort adds the serial-port choice.
  TQRBConnectionDlgBase(TQRBCommunicationClient* owner, bool withCOMPort, const TColumns& columns,
                        QWidget* parent);
  // What both dialogs do once their own parts are there: the list read once and the server
  // choice shown.
  void Initialise();
  // Reads the devices into the dialog's own list; answers how many there are.
  virtual int ReadDevices() = 0;
  virtual QStringList RowTexts(int index) = 0;
  // What a broadcast address is matched with: the row's project ID, device ID, serial number.
  struct TRowDevice {
    std::uint32_t PID = 0;
    std::uint32_t DID = 0;
    std::uint32_t serial = 0;
  };
  virtual TRowDevice RowDevice(int index) = 0;
  // The address kinds both dialogs show and choose alike.
  bool ShowBroadcast(const Qrbcslib_ns::TDeviceAddr& addr);
  bool ShowFixedIP(const Qrbcslib_ns::TDeviceAddr& addr);
  bool ChooseFixedIP(Qrbcslib_ns::TDeviceAddr& addr);
  // The selected row, -1 none; selecting -1 clears the selection.
  int SelectedRow() const;
  void SelectRow(int index);

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWidget* PanelServer = nullptr;
  QGroupBox* GBServer = nullptr;
  QRadioButton* LocalServer = nullptr;
  QRadioButton* RemoteServer = nullptr;
  QLineEdit* RemoteServerName = nullptr;
  QPushButton* ConnectBtn = nullptr;
  QWidget* PanelDevice = nullptr;
  QGroupBox* GBDevice = nullptr;
  QRadioButton* SelectionRadio = nullptr;
  QRadioButton* FixedIPRadio = nullptr;
  QRadioButton* COMPortRadio = nullptr;  // null in the dialog without serial ports
  QLineEdit* IPEdit = nullptr;
  QComboBox* COMPortCombo = nullptr;     // null in the dialog without serial ports
  QTreeWidget* DeviceList = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QTimer* BroadCastRefreshTimer = nullptr;

 private:
  TQRBCommunicationClient* client_;
};

// A project ID as four characters, the most significant byte first, zero bytes as blanks.
QString PIDAsCharacters(std::uint32_t PID);
// Installs the factory through which the communication client shows these dialogs.
void InstallQRBConnectionDialogs();

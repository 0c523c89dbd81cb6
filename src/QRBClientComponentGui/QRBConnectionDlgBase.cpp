/*
 * Builds and drives the form that the device dialogs share. The derived constructor calls
 * Initialise once its own device store exists, which fills the list and shows the server choice.
 * While the dialog is visible, a timer runs RefreshList: the derived class rereads its devices and
 * the rows are rewritten in place, so a row's index is also the device's index. The radio buttons
 * hold the kind of choice and the list selection holds the device, and the click handlers keep the
 * two in step. The Show and Choose helpers carry this state from and to a device address.
 */
#include "QRBClientComponentGui/QRBConnectionDlgBase.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Platform/Text.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/Util.h"

namespace {

constexpr int kPanelBorder = 6;
constexpr int kServerPanelHeight = 81;
constexpr int kComPorts = 8;

QWidget* Panel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

// The wait cursor while the server is looked for, whatever the lookup does.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor twice for one override and so upset Qt's stack of override
  // cursors.
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

// Takes the bytes from the top down, each as one Latin-1 character, so the text has four
// characters for any ID: 0x41420043 gives "AB C".
QString PIDAsCharacters(std::uint32_t PID) {
  QString text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<char>((PID >> shift) & 0xFF);
    text += byte == 0 ? QChar(u' ') : QChar::fromLatin1(byte);
  }
  return text;
}

// Builds and connects the widgets but reads no device: ReadDevices is pure virtual and the derived
// part does not exist yet. The widgets belong to their Qt parents and go with the dialog; the
// client is merely referred to.
TQRBConnectionDlgBase::TQRBConnectionDlgBase(TQRBCommunicationClient* owner, bool withCOMPort,
                                             const TColumns& columns, QWidget* parent)
    : QDialog(parent), client_(owner) {
  setWindowTitle(QStringLiteral("QRB Connection Dialog"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);

  PanelServer = Panel(this, "PanelServer");
  PanelServer->setFixedHeight(kServerPanelHeight);
  auto* serverLayout = new QVBoxLayout(PanelServer);
  serverLayout->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
  GBServer = new QGroupBox(QStringLiteral("QRB Communication Server"), PanelServer);
  GBServer->setObjectName(QStringLiteral("GBServer"));
  serverLayout->addWidget(GBServer);
  auto* serverGrid = new QGridLayout(GBServer);
  // Radio buttons exclude each other within one parent, so the server pair here and the device
  // choices in GBDevice stay independent.
  LocalServer = new QRadioButton(QStringLiteral("Local"), GBServer);
  LocalServer->setObjectName(QStringLiteral("LocalServer"));
  LocalServer->setChecked(true);
  RemoteServer = new QRadioButton(QStringLiteral("Remote:"), GBServer);
  RemoteServer->setObjectName(QStringLiteral("RemoteServer"));
  RemoteServerName = new QLineEdit(GBServer);
  RemoteServerName->setObjectName(QStringLiteral("RemoteServerName"));
  ConnectBtn = new QPushButton(QStringLiteral("Connect"), GBServer);
  ConnectBtn->setObjectName(QStringLiteral("ConnectBtn"));
  // Push buttons in a QDialog are auto-default; left so, Connect could take the Enter key from OK.
  ConnectBtn->setAutoDefault(false);
  serverGrid->addWidget(LocalServer, 0, 0);
  serverGrid->addWidget(RemoteServer, 0, 1);
  serverGrid->addWidget(RemoteServerName, 0, 2);
  serverGrid->addWidget(ConnectBtn, 0, 3);
  serverGrid->setColumnStretch(2, 1);
  form->addWidget(PanelServer);

  PanelDevice = Panel(this, "PanelDevice");
  auto* deviceLayout = new QVBoxLayout(PanelDevice);
  deviceLayout->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
  GBDevice = new QGroupBox(QStringLiteral("Device Selection"), PanelDevice);
  GBDevice->setObjectName(QStringLiteral("GBDevice"));
  deviceLayout->addWidget(GBDevice, 1);
  auto* deviceGrid = new QGridLayout(GBDevice);
  SelectionRadio = new QRadioButton(QStringLiteral("Select:"), GBDevice);
  SelectionRadio->setObjectName(QStringLiteral("SelectionRadio"));
  SelectionRadio->setChecked(true);
  DeviceList = new QTreeWidget(GBDevice);
  DeviceList->setObjectName(QStringLiteral("DeviceList"));
  DeviceList->setRootIsDecorated(false);
  DeviceList->setItemsExpandable(false);
  DeviceList->setUniformRowHeights(true);
  DeviceList->setSelectionBehavior(QAbstractItemView::SelectRows);
  // SelectedRow takes the first selected item, so no more than one may be selected.
  DeviceList->setSelectionMode(QAbstractItemView::SingleSelection);
  DeviceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DeviceList->setAllColumnsShowFocus(true);
  DeviceList->header()->setSectionsClickable(false);
  DeviceList->header()->setSectionsMovable(false);
  DeviceList->header()->setStretchLastSection(false);
  QStringList captions;
  for (const auto& column : columns) captions << column.first;
  DeviceList->setColumnCount(static_cast<int>(columns.size()));
  DeviceList->setHeaderLabels(captions);
  for (std::size_t i = 0; i < columns.size(); ++i) DeviceList->setColumnWidth(static_cast<int>(i), columns[i].second);
  FixedIPRadio = new QRadioButton(QStringLiteral("Fixed IP:"), GBDevice);
  FixedIPRadio->setObjectName(QStringLiteral("FixedIPRadio"));
  IPEdit = new QLineEdit(GBDevice);
  IPEdit->setObjectName(QStringLiteral("IPEdit"));
  deviceGrid->addWidget(SelectionRadio, 0, 0);
  deviceGrid->addWidget(DeviceList, 1, 0, 1, 2);
  deviceGrid->addWidget(FixedIPRadio, 2, 0);
  deviceGrid->addWidget(IPEdit, 2, 1);
  if (withCOMPort) {
    COMPortRadio = new QRadioButton(QStringLiteral("COM Port:"), GBDevice);
    COMPortRadio->setObjectName(QStringLiteral("COMPortRadio"));
    COMPortCombo = new QComboBox(GBDevice);
    COMPortCombo->setObjectName(QStringLiteral("COMPortCombo"));
    COMPortCombo->setEditable(false);
    // Index 0 is COM1 and index 7 is COM8: the port number is the index plus one.
    for (int port = 1; port <= kComPorts; ++port) COMPortCombo->addItem(QStringLiteral("COM%1").arg(port));
    deviceGrid->addWidget(COMPortRadio, 3, 0);
    deviceGrid->addWidget(COMPortCombo, 3, 1, Qt::AlignLeft);
  }
  deviceGrid->setRowStretch(1, 1);
  deviceGrid->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  OkBtn = new QPushButton(QStringLiteral("OK"), PanelDevice);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), PanelDevice);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  deviceLayout->addLayout(buttons);
  form->addWidget(PanelDevice, 1);

  BroadCastRefreshTimer = new QTimer(this);
  BroadCastRefreshTimer->setObjectName(QStringLiteral("BroadCastRefreshTimer"));
  // Started by showEvent, so a dialog that is not shown does not poll the client.
  BroadCastRefreshTimer->setInterval(1000);

  // The clicked and activated signals come from the user alone, so Initialise can check a button
  // or set the combo without running a handler. The exception is textChanged, which setText raises
  // too.
  connect(LocalServer, &QRadioButton::clicked, this, [this] { LocalServerClick(); });
  connect(ConnectBtn, &QPushButton::clicked, this, [this] { ConnectBtnClick(); });
  connect(FixedIPRadio, &QRadioButton::clicked, this, [this] { IPEditChange(); });
  connect(IPEdit, &QLineEdit::textChanged, this, [this] { IPEditChange(); });
  connect(DeviceList, &QTreeWidget::itemDoubleClicked, this, [this] { DeviceListDblClick(); });
  connect(BroadCastRefreshTimer, &QTimer::timeout, this, [this] { BroadCastRefreshTimerTimer(); });
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The combo and its radio button are made together, so one test covers both.
  if (COMPortCombo) {
    connect(COMPortCombo, &QComboBox::activated, this, [this] { COMPortComboClick(); });
    connect(COMPortRadio, &QRadioButton::clicked, this, [this] { COMPortComboClick(); });
    COMPortCombo->installEventFilter(this);
  }
  // The line edits and the list have no click signal of their own.
  RemoteServerName->installEventFilter(this);
  IPEdit->installEventFilter(this);
  // Mouse events of a scroll area arrive at its viewport, not at the list itself.
  DeviceList->viewport()->installEventFilter(this);
}

// Must run in the derived constructor, not in this class's own, because RefreshList calls the
// derived ReadDevices and RowTexts. An empty machine name, or no client, means the local server.
void TQRBConnectionDlgBase::Initialise() {
  RefreshList();
  const std::wstring machine = client_ ? client_->GetServerMachine() : std::wstring();
  RemoteServerName->setText(QString::fromStdWString(machine));
  (machine.empty() ? LocalServer : RemoteServer)->setChecked(true);
  if (COMPortCombo) COMPortCombo->setCurrentIndex(0);
}

void TQRBConnectionDlgBase::SetCaption(const std::wstring& caption) {
  setWindowTitle(QString::fromStdWString(caption));
}

// 1 after OK or a double click in the list, 2 after Cancel, Escape or closing the window.
int TQRBConnectionDlgBase::ShowModal() { return exec() == QDialog::Accepted ? 1 : 2; }

// Asks for the selection, not the current item, because clearSelection leaves the current item in
// place.
int TQRBConnectionDlgBase::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = DeviceList->selectedItems();
  return selected.isEmpty() ? -1 : DeviceList->indexOfTopLevelItem(selected.front());
}

// An index past the last row finds no item and clears the selection just as -1 does.
void TQRBConnectionDlgBase::SelectRow(int index) {
  QTreeWidgetItem* item = index >= 0 ? DeviceList->topLevelItem(index) : nullptr;
  if (!item) {
    DeviceList->clearSelection();
    return;
  }
  DeviceList->setCurrentItem(item);
  item->setSelected(true);
}

// Returns before ReadDevices when there is no client, so the derived versions may use the client
// unchecked. Rows are reused, added or removed at the end instead of the list being cleared, which
// would lose the selection and the scroll position on every tick.
void TQRBConnectionDlgBase::RefreshList() {
  if (!client_) return;
  const int selected = SelectedRow();
  const int count = ReadDevices();
  // Keeps the list's own signals quiet while the rows are rewritten.
  const QSignalBlocker blocker(DeviceList);
  while (DeviceList->topLevelItemCount() < count) {
    auto* item = new QTreeWidgetItem();
    for (int column = 0; column < DeviceList->columnCount(); ++column) item->setText(column, QString());
    DeviceList->addTopLevelItem(item);
  }
  for (int row = 0; row < count; ++row) {
    // A row with fewer texts than columns gets blanks in the rest, so no old text stays in a
    // reused row.
    const QStringList texts = RowTexts(row);
    QTreeWidgetItem* item = DeviceList->topLevelItem(row);
    for (int column = 0; column < DeviceList->columnCount(); ++column)
      item->setText(column, column < texts.size() ? texts[column] : QString());
  }
  while (DeviceList->topLevelItemCount() > count) delete DeviceList->takeTopLevelItem(count);
  // With row 4 selected and the list shrunk to 3 devices, 4 < 3 fails and nothing stays selected.
  SelectRow(selected < count ? selected : -1);
  DeviceList->viewport()->update();
}

// Selects the row that matches the address. When none does, the answer is false, but the list
// remains the chosen kind with no row selected.
bool TQRBConnectionDlgBase::ShowBroadcast(const Qrbcslib_ns::TDeviceAddr& addr) {
  SelectionRadio->setChecked(true);
  if (!client_) return false;
  // The first device of the address; serial number 0 stands for any.
  for (int row = 0; row < DeviceList->topLevelItemCount(); ++row) {
    const TRowDevice device = RowDevice(row);
    if (device.PID != addr.PID || device.DID != addr.DID) continue;
    // Just the low 24 bits count, so 0x01A2B3C4 and 0x00A2B3C4 are the same serial number.
    if (addr.MAC != 0 && (device.serial & 0xFFFFFFu) != (addr.MAC & 0xFFFFFFu)) continue;
    SelectRow(row);
    return true;
  }
  SelectRow(-1);
  return false;
}

// A changed text also runs IPEditChange through textChanged, which clears the list selection; with
// an unchanged text FormShow clears it later.
bool TQRBConnectionDlgBase::ShowFixedIP(const Qrbcslib_ns::TDeviceAddr& addr) {
  FixedIPRadio->setChecked(true);
  IPEdit->setText(QString::fromStdWString(Qrbutil_ns::FormatIPAddress(addr.IP)));
  return true;
}

// Sets the kind and the IP address; the other fields of the address keep what the caller had in
// them.
bool TQRBConnectionDlgBase::ChooseFixedIP(Qrbcslib_ns::TDeviceAddr& addr) {
  addr.CK = Qrbcslib_ns::dckFixedIP;
  addr.IP = Qrbutil_ns::ParseIPAddress(IPEdit->text().toStdWString());
  return true;
}

void TQRBConnectionDlgBase::FormShow() {
  const bool remote = client_ && client_->GetOptions().count(dcoRemoteServerAllowed) != 0;
  // The device panel fills what the server panel leaves.
  PanelServer->setVisible(remote);
  if (layout()) layout()->activate();
  // A row selected by an earlier refresh or choice must not look chosen while another kind is
  // checked.
  if (!SelectionRadio->isChecked()) SelectRow(-1);
}

// The empty name stands for the local server, as in Initialise and ConnectBtnClick.
void TQRBConnectionDlgBase::LocalServerClick() {
  if (client_) client_->SetServerMachine(L"");
}

void TQRBConnectionDlgBase::RemoteServerNameClick() { RemoteServer->setChecked(true); }

void TQRBConnectionDlgBase::ConnectBtnClick() {
  RemoteServer->setChecked(true);
  if (!client_) return;
  {
    // The inner block ends the wait cursor before the failure message can appear.
    TWaitCursor wait;
    client_->SetServerMachine(RemoteServerName->text().toStdWString());
  }
  // The client takes no remote server and falls back to the local one.
  if (client_->GetServerMachine().empty()) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(QRBCC_MSG_REMOTE_FAILED, L"");
    LocalServer->setChecked(true);
  }
}

// Reached by the radio button, by a changed text and by a mouse press in the edit, so touching the
// address is enough to choose it.
void TQRBConnectionDlgBase::IPEditChange() {
  FixedIPRadio->setChecked(true);
  SelectRow(-1);
}

void TQRBConnectionDlgBase::DeviceListClick() { SelectionRadio->setChecked(true); }

// The first press of the double click has already checked SelectionRadio through the event filter,
// so GetDeviceAddr will take the row.
void TQRBConnectionDlgBase::DeviceListDblClick() { done(QDialog::Accepted); }

void TQRBConnectionDlgBase::COMPortComboClick() { SelectRow(-1); }

void TQRBConnectionDlgBase::BroadCastRefreshTimerTimer() { RefreshList(); }

// Can run more than once for one dialog, so FormShow and the timer start must bear repeating.
void TQRBConnectionDlgBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  BroadCastRefreshTimer->start();
}

void TQRBConnectionDlgBase::hideEvent(QHideEvent* event) {
  // With the timer stopped, the device list stands still between ShowModal's return and the
  // caller's GetDeviceAddr.
  BroadCastRefreshTimer->stop();
  QDialog::hideEvent(event);
}

// Only watches: the press goes on to its widget, which then moves the cursor, opens the combo or
// selects the row as usual.
bool TQRBConnectionDlgBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == RemoteServerName) RemoteServerNameClick();
    else if (watched == IPEdit) IPEditChange();
    else if (watched == COMPortCombo) COMPortComboClick();
    else if (watched == DeviceList->viewport()) DeviceListClick();
  }
  return QDialog::eventFilter(watched, event);
}
